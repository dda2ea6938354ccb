/*
 * Keeps the description of a brush in step with the native brush that a manager made from it. The
 * setters that replace colours, stops, image or bevel width first compare with what is stored, so
 * a repeated call costs nothing, and release the native brush only on a real change. The colour
 * operations edit both colours and the explicit stops in place through one helper, ForEachColor.
 * Copying transfers the description alone: the image list stays with the brush it was made for.
 * The image and stops sit in an optional block that is read through shared defaults and created on
 * the first write.
 */
#include "toolkit/core/KTBrush.h"

#include <algorithm>

#include "platform/mfc/Archive.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/graphics/KTToolBarImages.h"

IMPLEMENT_DYNAMIC(CKTBrush, CKTGraphicsResource)

namespace {

const CKTColor kOpaqueWhite(1.0, 1.0, 1.0, 1.0);
constexpr COLORREF kWhiteColorRef = 0xFFFFFF;
// Used by GetBandMiddleColor when colour 2 is white. The two middles below are stop positions
// between 0 and 1, so 0.7 puts the band's middle colour at 70% of the gradient.
constexpr double kBandMiddleDarkening = 0.5;
constexpr double kHorizontalBandMiddle = 0.7;
constexpr double kVerticalBandMiddle = 0.3;
constexpr double kBevelDarkening = 0.1;
constexpr double kBevelPaleLightness = 0.97;

}  // namespace

// The colour must not be the same object as the dark result, because the pale shade is copied from
// it after the dark one has been changed. An empty colour gives two empty shades, since both
// operations leave it as it is.
void MakeGradientColorPair(const CKTColor& color, CKTColor& dark, CKTColor& pale)
{
    dark = color;
    dark.MakeDarker(kBevelDarkening);
    pale = color;
    pale.SetLightness(kBevelPaleLightness);
}

CKTBrush::CKTBrush(const CKTColor& color, double opacity) : m_opacity(opacity), m_color1(color) {}

CKTBrush::CKTBrush(const CKTColor& color1, const CKTColor& color2, int type, double opacity)
    : m_opacity(opacity), m_color1(color1), m_color2(color2), m_type(type)
{
}

// The base is default-constructed on purpose, not copied: the copy starts with its own resource
// state and a null image list, and takes only the description.
CKTBrush::CKTBrush(const CKTBrush& other) : CKTGraphicsResource()
{
    CopyDescription(other);
}

CKTBrush& CKTBrush::operator=(const CKTBrush& other)
{
    CopyFrom(other, FALSE, FALSE);
    return *this;
}

// Destroy comes first because the back end that releases the native objects may delete the image
// list too. DeleteImageList nulls the pointer, so the second call then has nothing to do.
CKTBrush::~CKTBrush()
{
    Destroy(TRUE);
    DeleteImageList();
}

// Creates the block even if nothing is then stored in it, so code that only reads should use
// ReadExtras.
CKTBrush::Extras& CKTBrush::WriteExtras()
{
    if (m_pExtras == nullptr) m_pExtras = std::make_unique<Extras>();
    return *m_pExtras;
}

// One constant block serves every brush without its own, which lets the getters return references
// that stay valid. It must never be modified.
const CKTBrush::Extras& CKTBrush::NoExtras()
{
    static const Extras kNone;
    return kNone;
}

CKTToolBarImages* CKTBrush::EnsureImageList()
{
    if (m_imageList == nullptr) m_imageList = new CKTToolBarImages;
    return m_imageList;
}

void CKTBrush::DeleteImageList()
{
    delete m_imageList;
    m_imageList = nullptr;
}

// White as colour 2 also makes GetBandMiddleColor derive the middle of a band from colour 1.
CKTBrush CKTBrush::ForGradientStops(const CKTColor& color, int type, double opacity)
{
    return CKTBrush(color, kOpaqueWhite, type, opacity);
}

// Opacity plays no part: a red brush at opacity 0 is not empty.
BOOL CKTBrush::IsEmpty() const
{
    const Extras& extras = ReadExtras();
    return (m_color1.IsEmpty() && m_color2.IsEmpty() && extras.image.IsEmpty() && extras.stops.empty()) ? TRUE : FALSE;
}

// The description survives; only the native side goes. The transforms flag is cleared because the
// next native brush has not had them applied yet. Without a manager to destroy with, that is all
// that happens.
void CKTBrush::Destroy(BOOL unregister)
{
    m_transformsApplied = FALSE;
    if (CKTGraphicsManager* manager = ManagerToDestroyWith(unregister)) manager->DestroyBrush(*this);
}

// Releases no native brush of its own, so a caller whose brush may have one must call Destroy
// first, as CopyFrom does. A source without a block removes the block here as well, so that no old
// stops or image remain.
void CKTBrush::CopyDescription(const CKTBrush& other)
{
    m_opacity = other.m_opacity;
    m_color1 = other.m_color1;
    m_color2 = other.m_color2;
    m_type = other.m_type;
    m_penWidth = other.m_penWidth;
    m_penStyle = other.m_penStyle;
    m_bevelWidth = other.m_bevelWidth;
    if (other.m_pExtras != nullptr) {
        Extras& extras = WriteExtras();
        extras = *other.m_pExtras;
        extras.image.Destroy(TRUE);
    } else {
        m_pExtras.reset();
    }
    m_transformsApplied = FALSE;
}

void CKTBrush::SetColors(const CKTColor& color1, const CKTColor& color2, int type, double opacity)
{
    const bool sameColors = color1 == m_color1 && color2 == m_color2;
    if (sameColors && type == m_type && opacity == m_opacity) return;
    if (!GetImage().IsEmpty()) {
        // An image brush whose colours stay: only its opacity changes.
        if (sameColors) {
            // The type passed in is ignored on this path: the image keeps the type it has.
            SetOpacity(opacity);
            return;
        }
        // The block exists here, because a brush without one reports the empty default image.
        m_pExtras->image.Clear();
    }
    ReleaseBackEnd();
    m_opacity = opacity;
    m_type = type;
    m_color1 = color1;
    m_color2 = color2;
    // Left in place, the old stops would still belong to the description and be returned by
    // GetGradientStops. The block itself is kept.
    if (m_pExtras != nullptr) m_pExtras->stops.clear();
    m_transformsApplied = FALSE;
}

void CKTBrush::SetColor(const CKTColor& color, double opacity)
{
    SetColors(color, CKTColor(), kSolid, opacity);
}

void CKTBrush::SetGradientStops(const std::vector<CKTBrushGradientStop>& stops, const CKTBrushGradientPoint& start,
                                const CKTBrushGradientPoint& end, const std::vector<CKTTransformMatrix>& transforms,
                                int extendMode)
{
    // The radii passed are the brush's own, so they never count as a change and are stored back
    // unchanged. For a brush without a block they are the zero radii of the shared defaults.
    StoreGradientStops(kRightToLeft, stops, start, end, GetGradientRadii(), transforms, extendMode);
}

void CKTBrush::SetRadialGradientStops(const std::vector<CKTBrushGradientStop>& stops,
                                      const CKTBrushGradientPoint& centre, const CKTBrushGradientPoint& radii,
                                      const CKTBrushGradientPoint& origin,
                                      const std::vector<CKTTransformMatrix>& transforms, int extendMode)
{
    // The argument order changes here: the origin goes into the end slot, ahead of the radii.
    StoreGradientStops(kRadialCentre, stops, centre, origin, radii, transforms, extendMode);
}

void CKTBrush::StoreGradientStops(int type, const std::vector<CKTBrushGradientStop>& stops,
                                  const CKTBrushGradientPoint& start, const CKTBrushGradientPoint& end,
                                  const CKTBrushGradientPoint& radii,
                                  const std::vector<CKTTransformMatrix>& transforms, int extendMode)
{
    // Without a block this refers to the shared defaults, and still does after WriteExtras has
    // made one, so it serves only for the comparison.
    const Extras& now = ReadExtras();
    const bool same = m_type == type && now.stops == stops && now.start == start && now.end == end &&
                      now.radii == radii && now.transforms == transforms && now.extendMode == extendMode;
    if (same) return;
    ReleaseBackEnd();
    m_type = type;
    Extras& extras = WriteExtras();
    extras.stops = stops;
    extras.start = start;
    extras.end = end;
    extras.radii = radii;
    extras.transforms = transforms;
    extras.extendMode = extendMode;
    m_transformsApplied = FALSE;
}

// Colour 2, the type and the stops are reset so that no gradient remains beside the image. The
// opacity is left alone.
void CKTBrush::SetImage(const CKTImage& image, const CKTColor& color, int mode)
{
    if (image == GetImage() && color == m_color1 && mode == GetImageMode()) return;
    ReleaseBackEnd();
    m_color1 = color;
    m_color2 = CKTColor();
    m_type = kSolid;
    Extras& extras = WriteExtras();
    extras.stops.clear();
    extras.image = image;
    extras.image.Destroy(TRUE);
    extras.imageMode = mode;
    m_transformsApplied = FALSE;
}

void CKTBrush::SetOpacity(double opacity)
{
    if (opacity == m_opacity) return;
    // Stored before the manager is called, because the manager receives only the brush and has to
    // find the new value in it. Without a manager the value simply waits for the first draw.
    m_opacity = opacity;
    if (GetManager() != nullptr) GetManager()->SetBrushOpacity(*this);
}

void CKTBrush::SetGradientParams(int penWidth, int penStyle)
{
    m_penWidth = penWidth;
    m_penStyle = penStyle;
}

void CKTBrush::SetBevelWidth(int width)
{
    if (width == m_bevelWidth) return;
    ReleaseBackEnd();
    m_bevelWidth = width;
}

// Opacities are compared exactly, so two that differ only by a rounding error make the brushes
// unequal.
BOOL CKTBrush::IsEqual(const CKTBrush& other) const
{
    const Extras& mine = ReadExtras();
    const Extras& theirs = other.ReadExtras();
    if (!mine.stops.empty() && mine.stops != theirs.stops) return FALSE;
    const bool same = m_type == other.m_type && m_opacity == other.m_opacity && m_color1 == other.m_color1 &&
                      m_color2 == other.m_color2 && m_penWidth == other.m_penWidth &&
                      m_penStyle == other.m_penStyle && m_bevelWidth == other.m_bevelWidth &&
                      mine.image == theirs.image && mine.imageMode == theirs.imageMode &&
                      mine.extendMode == theirs.extendMode;
    return same ? TRUE : FALSE;
}

// The two flags protect a brush from a pointless or unwanted overwrite: one keeps its colours when
// the source is empty, the other keeps an empty brush empty. An equal source returns before
// Destroy, so the native brush lives on.
void CKTBrush::CopyFrom(const CKTBrush& other, BOOL skipIfSourceEmpty, BOOL skipIfTargetEmpty)
{
    if (&other == this) return;
    if (skipIfTargetEmpty && IsEmpty()) return;
    if (skipIfSourceEmpty && other.IsEmpty()) return;
    if (IsEqual(other)) return;
    Destroy(TRUE);
    CopyDescription(other);
}

// The operation returns whether it changed the colour, and the result is true if at least one did.
// It does not stop at the first change, and releasing the native brush is left to the caller.
template <class Operation>
bool CKTBrush::ForEachColor(Operation operation, bool skipEmpty)
{
    bool changed = false;
    auto apply = [&](CKTColor& color) {
        if (skipEmpty && color.IsEmpty()) return;
        if (operation(color)) changed = true;
    };
    apply(m_color1);
    apply(m_color2);
    if (m_pExtras != nullptr)
        for (CKTBrushGradientStop& stop : m_pExtras->stops) apply(stop.color);
    return changed;
}

// The native brush goes unconditionally, because the image's effect can change even when no colour
// does. With a negative ratio the colours get darker instead.
void CKTBrush::MakeLighter(double ratio)
{
    Destroy(TRUE);
    ForEachColor([ratio](CKTColor& c) { return c.MakeLighter(ratio) != FALSE; }, false);
    if (m_pExtras != nullptr) m_pExtras->image.SetLightenEffect(ratio);
}

void CKTBrush::MakeDarker(double ratio)
{
    Destroy(TRUE);
    ForEachColor([ratio](CKTColor& c) { return c.MakeDarker(ratio) != FALSE; }, false);
    if (m_pExtras != nullptr) m_pExtras->image.SetDarkenEffect(ratio);
}

void CKTBrush::SetLightness(double lightness)
{
    Destroy(TRUE);
    ForEachColor([lightness](CKTColor& c) { return c.SetLightness(lightness) != FALSE; }, false);
    if (m_pExtras != nullptr) m_pExtras->image.SetLightnessEffect(lightness);
}

// Here the native brush is released only if a colour reports a change, and the image is not
// touched. CKTColor reports one for each colour that is not empty, even if it was grey already.
void CKTBrush::Desaturate(double amount)
{
    if (ForEachColor([amount](CKTColor& c) { return c.Desaturate(amount) != FALSE; }, true)) Destroy(TRUE);
}

void CKTBrush::Invert()
{
    if (ForEachColor([](CKTColor& c) { return c.Invert() != FALSE; }, true)) Destroy(TRUE);
}

void CKTBrush::MakeGrayscale()
{
    if (ForEachColor([](CKTColor& c) { return c.MakeGrayscale() != FALSE; }, true)) Destroy(TRUE);
}

// Replaces all matching colours, not just the first; the answer tells whether there was one.
BOOL CKTBrush::ReplaceColor(const CKTColor& from, const CKTColor& to)
{
    const bool any = ForEachColor([&](CKTColor& c) { return c.ReplaceColor(from, to) != FALSE; }, true);
    if (any) Destroy(TRUE);
    return any ? TRUE : FALSE;
}

BOOL CKTBrush::Recolor(const CKTColor& from, const CKTColor& to, BOOL keepLightness)
{
    const bool any = ForEachColor([&](CKTColor& c) { return c.Recolor(from, to, keepLightness) != FALSE; }, true);
    if (any) Destroy(TRUE);
    return any ? TRUE : FALSE;
}

// Works on the two colours and the opacity; type, stops and image stay this brush's own. With
// opacity 1.0 here, 0.5 in the other and ratio 0.25, the result is 0.5 * 0.75 + 1.0 * 0.25 =
// 0.625.
void CKTBrush::BlendWith(const CKTBrush& other, double ratio)
{
    ratio = std::clamp(ratio, 0.0, 1.0);
    const CKTColor color1 = m_color1, color2 = m_color2;
    const double opacity = m_opacity;
    m_color1.BlendWith(other.m_color1, ratio);
    m_color2.BlendWith(other.m_color2, ratio);
    m_opacity = other.m_opacity * (1.0 - ratio) + m_opacity * ratio;
    // A native brush made before would keep painting the old colours.
    if (!(color1 == m_color1 && color2 == m_color2 && opacity == m_opacity)) ReleaseBackEnd();
}

void CKTBrush::ApplyOpacityToStops(double opacity)
{
    if (opacity < 0.0) opacity = m_opacity;
    auto partial = [](double alpha) { return alpha >= 0.0 && alpha < 1.0; };
    if (m_pExtras != nullptr && !m_pExtras->stops.empty()) {
        for (CKTBrushGradientStop& stop : m_pExtras->stops) {
            // An alpha from 0 up to but not including 1 is multiplied, any other is replaced. At
            // opacity 0.5, a stop with alpha 0.4 ends at 0.2 and an opaque one at 0.5.
            const double alpha = partial(stop.color.a) ? stop.color.a * opacity : opacity;
            stop.color = CKTColor(1.0, 1.0, 1.0, alpha);
        }
        // The native brush painted the old stop colours.
        ReleaseBackEnd();
        return;
    }
    // Without stops, the alpha of colour 1 is folded into the opacity, since SetColor is about to
    // replace that colour with opaque white.
    if (partial(m_color1.a)) opacity *= m_color1.a;
    SetColor(kOpaqueWhite, opacity);
}

CKTColor CKTBrush::GetBandMiddleColor() const
{
    // Compared as 8-bit values without alpha, so a component of 0.999 (254.7, rounded to 255)
    // still counts as white.
    if (m_color2.ToColorRef() != kWhiteColorRef) return m_color2;
    CKTColor middle = m_color1;
    middle.MakeDarker(kBandMiddleDarkening);
    return middle;
}

// Built from the type and the two colours alone; explicit stops are not looked at. Colour 2 comes
// first in the plain gradients, while the centre types place colour 1 in the middle and the bands
// place it at both ends.
std::vector<CKTBrushGradientStop> CKTBrush::GetDefaultStops() const
{
    switch (m_type) {
    case kVerticalCentre:
    case kHorizontalCentre: return {{m_color2, 0.0}, {m_color1, 0.5}, {m_color2, 1.0}};
    case kHorizontalBand: return {{m_color1, 0.0}, {GetBandMiddleColor(), kHorizontalBandMiddle}, {m_color1, 1.0}};
    case kVerticalBand: return {{m_color1, 0.0}, {GetBandMiddleColor(), kVerticalBandMiddle}, {m_color1, 1.0}};
    case kSolid:
    case kBevel: return {};
    default:
        // Reached by the remaining gradient types and by unknown numbers: -1 or 19 gives no stops.
        if (m_type < kSolid || m_type > kLastGradientType) return {};
        return {{m_color2, 0.0}, {m_color1, 1.0}};
    }
}

void CKTBrush::SerializeFromArchive(CArchive& archive)
{
    if (archive.IsStoring()) {
        // Order and widths form the stored format, so the loading half below must match them
        // exactly. The image, stops and gradient points are not written.
        m_color1.Serialize(archive);
        m_color2.Serialize(archive);
        archive << m_opacity << static_cast<LONG>(m_type) << static_cast<LONG>(m_penWidth)
                << static_cast<LONG>(m_penStyle) << static_cast<LONG>(m_bevelWidth);
        return;
    }
    // Read everything first: a short archive leaves the brush as it was.
    CKTColor color1, color2;
    double opacity = 0.0;
    LONG type = 0, penWidth = 0, penStyle = 0, bevelWidth = 0;
    color1.Serialize(archive);
    color2.Serialize(archive);
    archive >> opacity >> type >> penWidth >> penStyle >> bevelWidth;
    Destroy(TRUE);
    m_color1 = color1;
    m_color2 = color2;
    m_opacity = opacity;
    m_type = type;
    m_penWidth = penWidth;
    m_penStyle = penStyle;
    m_bevelWidth = bevelWidth;
    if (m_pExtras != nullptr) m_pExtras->imageMode = 0;
}
