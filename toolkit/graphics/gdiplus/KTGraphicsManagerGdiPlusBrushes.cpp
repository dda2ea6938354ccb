// Brushes, gradients, their fitting to shapes, and pens of the GDI+ back end.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTStrokeStyle.h"
#include "toolkit/graphics/gdiplus/GdiPlusRuntime.h"
#include "toolkit/graphics/gdiplus/KTGraphicsManagerGdiPlus.h"

using namespace Gdiplus;

namespace {

// Turns a toolkit brush into a GDI+ brush in two steps. CreateBrush makes the native object once,
// in unit space: a linear gradient from (0,0) to (1,0), a radial one in the ellipse from -1 to 1,
// so it depends on no shape. For each drawing call MapBrushToBounds then appends a transform that
// carries the unit shape onto the bounds. Because it appends, a caller holds a SavedBrushTransform
// around the call and the old transform comes back afterwards. Opacity is part of the native
// colours, so a change of opacity means making the brush again.
constexpr double kCornerRadius = 0.7071067811865476;  // the ellipse through a rectangle's corners
constexpr double kBlendMiddle = 0.5;
constexpr double kBandDarkening = 0.5;
// Positions run along the gradient line. The horizontal band's line goes from right to left, so
// 0.7 lies 30% from the left edge; the vertical band's goes from top to bottom, so 0.3 lies 30%
// from the top.
constexpr float kHorizontalBandAt = 0.7f;
constexpr float kVerticalBandAt = 0.3f;
constexpr int kWhiteValue = 0xFFFFFF;
// Bits of a gradient point's units: a set bit means that axis is absolute, a clear one means a
// percentage. The two axes may differ.
constexpr int kUnitsAbsoluteX = 1;
constexpr int kUnitsAbsoluteY = 2;
const CKTColor kWhite(1.0, 1.0, 1.0, 1.0);

bool IsLinearType(int type)
{
    // The range test relies on the order of the enumerators; a type inserted between these two
    // counts as linear.
    return (type >= CKTBrush::kTopToBottom && type <= CKTBrush::kHorizontalCentre) ||
           type == CKTBrush::kHorizontalBand || type == CKTBrush::kVerticalBand;
}

bool IsRadialType(int type)
{
    return type >= CKTBrush::kRadialTop && type <= CKTBrush::kRadialBottomRight;
}

// The focus of a radial type in the unit ellipse.
PointF RadialFocus(int type)
{
    // One entry per radial type in enumerator order, since the type's distance from kRadialTop is
    // the index. There is no range check here: the caller has to pass IsRadialType first, as
    // CreateGradientBrush does.
    static const PointF kFoci[] = {{0, -0.5f}, {0, 0},        {0, 0.5f},     {-0.5f, 0}, {0.5f, 0},
                                   {-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
    return kFoci[type - CKTBrush::kRadialTop];
}

// The gradient's end points on the bounds by type (no stops).
void TypeEndPoints(int type, const CKTRect& b, PointF& start, PointF& end)
{
    const float cx = float((b.left + b.right) / 2), cy = float((b.top + b.bottom) / 2);
    const float l = float(b.left), r = float(b.right), t = float(b.top), bo = float(b.bottom);
    switch (type) {
    case CKTBrush::kRightToLeft:
    case CKTBrush::kHorizontalCentre:
    case CKTBrush::kHorizontalBand: start = {r, cy}, end = {l, cy}; return;
    case CKTBrush::kDiagonal: start = {l, t}, end = {r, bo}; return;
    case CKTBrush::kOtherDiagonal: start = {r, t}, end = {l, bo}; return;
    default: start = {cx, t}, end = {cx, bo}; return;
    }
}

// A gradient point on the bounds: absolute or a percentage per axis.
PointF GradientPoint(const CKTBrushGradientPoint& point, const CKTRect& b)
{
    // A percentage is measured from the bounds' left or top edge: 25 on bounds with left 10 and
    // width 200 gives 10 + 25 * 200 / 100 = 60. An absolute value is taken as it is, without
    // adding the edge.
    const double w = b.Width(), h = b.Height();
    const double x = (point.units & kUnitsAbsoluteX) ? point.x : b.left + point.x * w / 100.0;
    const double y = (point.units & kUnitsAbsoluteY) ? point.y : b.top + point.y * h / 100.0;
    return {float(x), float(y)};
}

// Stops as GDI+ takes them: offsets that are no number dropped, the rest held
// to 0..1 and put in order (stops of one offset keep theirs), and copies of the
// first and last put at the ends when missing. GDI+ would drop the inner
// colours of stops out of order, and draw nothing for an offset that is no number.
std::vector<CKTBrushGradientStop> CoveringStops(const std::vector<CKTBrushGradientStop>& given)
{
    std::vector<CKTBrushGradientStop> stops;
    // Room for the two end copies that may be added below.
    stops.reserve(given.size() + 2);
    for (const CKTBrushGradientStop& stop : given) {
        // This has to come before the sort: clamp passes such a value through, and it would break
        // the ordering the sort depends on.
        if (!std::isnan(stop.position))
            stops.push_back({stop.color, std::clamp(stop.position, 0.0, 1.0)});
    }
    std::stable_sort(stops.begin(), stops.end(),
                     [](const CKTBrushGradientStop& a, const CKTBrushGradientStop& b) { return a.position < b.position; });
    // An empty result tells the callers to do without stops; front and back below need at least
    // one. Stops at 0.2 and 0.7 come out as 0, 0.2, 0.7 and 1.
    if (stops.empty()) return stops;
    if (stops.front().position != 0.0) stops.insert(stops.begin(), {stops.front().color, 0.0});
    if (stops.back().position != 1.0) stops.push_back({stops.back().color, 1.0});
    return stops;
}

// A linear gradient with stops, fitted to the bounds. GDI+ repeats a linear
// gradient past its ends; a padded one (the default extend mode) is stretched
// to reach every corner of the bounds, its stops moved in and the end colours
// held outside them. A gradient whose ends meet has no direction: the shape
// takes the last stop's colour. Start and end come back as drawn.
void FitLinearStops(LinearGradientBrush& linear, const CKTBrush& brush, double opacity, const CKTRect& bounds,
                    PointF& start, PointF& end)
{
    const std::vector<CKTBrushGradientStop> stops = CoveringStops(brush.GetGradientStops());
    if (stops.empty()) return;
    const double dx = double(end.X) - start.X, dy = double(end.Y) - start.Y;
    const double squared = dx * dx + dy * dy;
    std::vector<Color> colors;
    std::vector<REAL> positions;
    // Written as a negation so that a length that is not a number lands here as well. The end is
    // moved one unit to the right because a zero length would make the caller's scale collapse the
    // brush.
    if (!(squared > 0.0)) {
        const Color last(CKTGraphicsManagerGdiPlus::ColorToArgb(stops.back().color, opacity));
        colors = {last, last};
        positions = {0.0f, 1.0f};
        end = {start.X + 1.0f, start.Y};
        linear.SetInterpolationColors(colors.data(), positions.data(), 2);
        return;
    }
    // Starting from 0 and 1 means the range can grow but not shrink: a gradient that already
    // reaches past the bounds keeps its length.
    double low = 0.0, high = 1.0;
    if (brush.GetExtendMode() == CKTBrush::kClamp) {
        for (const auto& [x, y] : {std::pair{bounds.left, bounds.top}, std::pair{bounds.right, bounds.top},
                                   std::pair{bounds.left, bounds.bottom}, std::pair{bounds.right, bounds.bottom}}) {
            // The corner's projection on the gradient line, 0 at the start and 1 at the end. For a
            // line from x = 25 to x = 75 on bounds from 0 to 100, the left corners give -25 * 50 /
            // 2500 = -0.5 and the right ones 75 * 50 / 2500 = 1.5.
            const double t = ((x - start.X) * dx + (y - start.Y) * dy) / squared;
            low = std::min(low, t);
            high = std::max(high, t);
        }
    }
    const double span = high - low;
    // GDI+ wants the positions to begin at 0 and end at 1. With low below 0 the first stop moves
    // inwards, so an extra copy takes position 0; with low at 0 the first stop is there itself.
    // The upper end works the same way.
    if (low < 0.0) {
        colors.emplace_back(CKTGraphicsManagerGdiPlus::ColorToArgb(stops.front().color, opacity));
        positions.push_back(0.0f);
    }
    for (const CKTBrushGradientStop& stop : stops) {
        colors.emplace_back(CKTGraphicsManagerGdiPlus::ColorToArgb(stop.color, opacity));
        // With low -0.5 and high 1.5 the span is 2, so a stop at 0 moves to 0.25 and one at 1 to
        // 0.75, which are x = 25 and x = 75 on the stretched line from 0 to 100.
        positions.push_back(REAL((stop.position - low) / span));
    }
    if (high > 1.0) {
        colors.emplace_back(CKTGraphicsManagerGdiPlus::ColorToArgb(stops.back().color, opacity));
        positions.push_back(1.0f);
    }
    // The colours are not covered by the saved transform. They are worked out afresh from the
    // toolkit brush's stops at each fitting, so an earlier fitting leaves no trace.
    linear.SetInterpolationColors(colors.data(), positions.data(), INT(colors.size()));
    // The end is also measured from the old start, which the next line overwrites.
    const PointF from = start;
    start = {float(from.X + dx * low), float(from.Y + dy * low)};
    end = {float(from.X + dx * high), float(from.Y + dy * high)};
}

// The transform calls differ by brush kind, so the type picks the flat function. False, for a
// solid brush or a failed call, means the matrix holds nothing to restore or extend.
bool GetBrushTransform(const Brush& brush, Matrix& matrix)
{
    GpBrush* native = brush.Native();
    switch (brush.GetType()) {
    case BrushTypeLinearGradient:
        return GdipGetLineTransform(reinterpret_cast<GpLineGradient*>(native), matrix.Native()) == Ok;
    case BrushTypePathGradient:
        return GdipGetPathGradientTransform(reinterpret_cast<GpPathGradient*>(native), matrix.Native()) == Ok;
    case BrushTypeTextureFill:
        return GdipGetTextureTransform(reinterpret_cast<GpTexture*>(native), matrix.Native()) == Ok;
    default: return false;
    }
}

// Replaces the whole transform. The cases must match those of GetBrushTransform, or a transform
// could be read but not put back.
void SetBrushTransform(Brush& brush, Matrix& matrix)
{
    GpBrush* native = brush.Native();
    switch (brush.GetType()) {
    case BrushTypeLinearGradient:
        GdipSetLineTransform(reinterpret_cast<GpLineGradient*>(native), matrix.Native());
        return;
    case BrushTypePathGradient:
        GdipSetPathGradientTransform(reinterpret_cast<GpPathGradient*>(native), matrix.Native());
        return;
    case BrushTypeTextureFill:
        GdipSetTextureTransform(reinterpret_cast<GpTexture*>(native), matrix.Native());
        return;
    default: return;
    }
}

// Appends a matrix to a brush's transform.
void AppendBrushTransform(Brush& brush, const Matrix& append)
{
    // Read, multiply, write back: the new matrix acts after what the brush already has, and
    // repeated calls add up. A brush without a transform is left alone.
    Matrix current;
    if (!GetBrushTransform(brush, current)) return;
    current.Multiply(&append, MatrixOrderAppend);
    SetBrushTransform(brush, current);
}

bool IsNoCentre(const CKTPoint& centre)
{
    // A missing centre comes in two forms: the point's own test, or both coordinates at -DBL_MAX
    // with z at 0. +DBL_MAX in x and y is given another meaning in MapBrushToBounds, the centre of
    // the bounds.
    return centre.IsNoPoint() || (centre.x == -DBL_MAX && centre.y == -DBL_MAX && centre.z == 0.0);
}

}  // namespace

// ---- the scope that keeps a brush transform ----

CKTGraphicsManagerGdiPlus::SavedBrushTransform::SavedBrushTransform(Brush* brush, Graphics* graphics)
    : m_brush(brush), m_graphics(graphics)
{
    // The brush takes precedence over the graphics object when both are given. Neither is owned,
    // so both must outlive this scope; a brush destroyed or remade inside it would leave a
    // dangling pointer for the destructor.
    if (m_brush != nullptr) m_saved = GetBrushTransform(*m_brush, m_matrix);
    else if (m_graphics != nullptr) m_saved = m_graphics->GetTransform(&m_matrix) == Ok;
}

CKTGraphicsManagerGdiPlus::SavedBrushTransform::~SavedBrushTransform()
{
    // Without a successful read the matrix is still the identity, and writing it would wipe the
    // real transform.
    if (!m_saved) return;
    if (m_brush != nullptr) SetBrushTransform(*m_brush, m_matrix);
    else m_graphics->SetTransform(&m_matrix);
}

ARGB CKTGraphicsManagerGdiPlus::ColorToArgb(const CKTColor& color, double opacity)
{
    // A product that is not above 0 (a value that is not a number too) gives 0.
    const auto channel = [](double value) {
        // The fraction is cut off, not rounded: 0.5 gives 127. The upper limit keeps a large value
        // from spilling into the neighbouring channel's bits.
        const double scaled = value * 255.0;
        return scaled > 0.0 ? ARGB(std::min(scaled, 255.0)) : ARGB(0);
    };
    // Opacity affects alpha alone. Colour (1, 0.5, 0) with alpha 1 at opacity 0.5 gives
    // 0x7FFF7F00.
    return (channel(color.a * opacity) << 24) | (channel(color.r) << 16) | (channel(color.g) << 8) | channel(color.b);
}

LPVOID CKTGraphicsManagerGdiPlus::CreateBrush(CKTBrush& brush)
{
    // Passed up until a manager without a parent is reached, so the native object is registered
    // there and outlives an off-screen manager.
    if (ParentGdiPlus() != nullptr) return ParentGdiPlus()->CreateBrush(brush);
    // In shadow mode the shadow brush is realised and returned, and the caller's brush stays
    // untouched.
    CKTBrush& wanted = IsShadowMode() ? const_cast<CKTBrush&>(GetShadowBrush()) : brush;
    // An existing object is reused, but one made by another family of managers gives null instead
    // of being shared or replaced.
    if (wanted.GetNativeObject() != nullptr) return SameFamily(wanted) ? wanted.GetNativeObject() : nullptr;
    if (!wanted.GetImage().IsEmpty()) {
        auto* bitmap = static_cast<Bitmap*>(CreateImage(const_cast<CKTImage&>(wanted.GetImage())));
        // When the image gives no bitmap, control falls through and the brush is made from its
        // gradient type and colours.
        if (bitmap != nullptr) {
            TextureBrush* texture = GdiPlusCreateTextureBrush(bitmap, WrapModeTile, float(wanted.GetOpacity()));
            // The pointer is converted to the base class before it is stored untyped, because
            // DestroyBrush casts it back to Brush and deletes it through that type.
            wanted.AttachToManager(this, static_cast<Brush*>(texture));
            return static_cast<Brush*>(texture);
        }
    }
    if (wanted.GetGradientType() == CKTBrush::kBevel) {
        CKTColor light, high;
        MakeGradientColorPair(wanted.GetColor(), light, high);
        const double opacity = wanted.GetOpacity();
        // The three temporary toolkit brushes serve as parameters for the colours; the native
        // objects made from them are attached to the real brush, which DestroyBrush later clears
        // of all three.
        Brush* outer = CreateGradientBrush(CKTBrush(wanted.GetColor(), kWhite, CKTBrush::kTopToBottom, opacity));
        Brush* middle = CreateGradientBrush(CKTBrush(light, wanted.GetColor(), CKTBrush::kTopToBottom, opacity));
        Brush* inner = CreateGradientBrush(CKTBrush(light, high, CKTBrush::kDiagonal, opacity));
        wanted.AttachToManager(this, outer, middle, inner);
        return outer;
    }
    Brush* native = CreateGradientBrush(wanted);
    // A null result is not attached, so the next call tries again.
    if (native != nullptr) wanted.AttachToManager(this, native);
    return native;
}

Brush* CKTGraphicsManagerGdiPlus::CreateGradientBrush(const CKTBrush& brush)
{
    const int type = brush.GetGradientType();
    if (type < CKTBrush::kSolid || type > CKTBrush::kLastGradientType) return nullptr;
    const double opacity = brush.GetOpacity();
    const std::vector<CKTBrushGradientStop> stops = CoveringStops(brush.GetGradientStops());
    // Without stops the gradient colour comes first and the brush's own colour last; with stops
    // the first and last stop take these places.
    const ARGB startColor = ColorToArgb(stops.empty() ? brush.GetGradientColor() : stops.front().color, opacity);
    const ARGB endColor = ColorToArgb(stops.empty() ? brush.GetColor() : stops.back().color, opacity);
    if (type == CKTBrush::kSolid) return new SolidBrush(Color(ColorToArgb(brush.GetColor(), opacity)));
    std::vector<Color> colors;
    std::vector<REAL> positions;
    if (IsLinearType(type)) {
        auto* linear = new LinearGradientBrush(PointF{0, 0}, PointF{1, 0}, Color(startColor), Color(endColor));
        if (!stops.empty()) {
            for (const CKTBrushGradientStop& stop : stops) {
                colors.emplace_back(ColorToArgb(stop.color, opacity));
                positions.push_back(REAL(stop.position));
            }
        } else if (type == CKTBrush::kVerticalCentre || type == CKTBrush::kHorizontalCentre) {
            // The gradient colour sits at both ends and the brush's own colour in the middle.
            colors = {Color(startColor), Color(endColor), Color(startColor)};
            positions = {0.0f, float(kBlendMiddle), 1.0f};
        } else if (type == CKTBrush::kHorizontalBand || type == CKTBrush::kVerticalBand) {
            CKTColor middle = brush.GetGradientColor();
            // The mask compares the colour bits alone. A white gradient colour is replaced by a
            // darker shade of the brush's own colour, so the band still shows.
            if ((middle.ToColorRef() & kWhiteValue) == kWhiteValue) {
                middle = brush.GetColor();
                middle.MakeDarker(kBandDarkening);
            }
            const Color c1(ColorToArgb(brush.GetColor(), opacity));
            colors = {c1, Color(ColorToArgb(middle, opacity)), c1};
            positions = {0.0f, type == CKTBrush::kHorizontalBand ? kHorizontalBandAt : kVerticalBandAt, 1.0f};
        }
        // The plain two-colour types leave the list empty and keep the pair given to the
        // constructor.
        if (!colors.empty()) linear->SetInterpolationColors(colors.data(), positions.data(), INT(colors.size()));
        // GDI+ does not accept the clamp mode for a linear gradient, so a padded brush tiles here
        // and FitLinearStops stretches it, when it has stops, until no repeat falls inside the
        // bounds.
        linear->SetWrapMode(brush.GetExtendMode() == CKTBrush::kMirror ? WrapModeTileFlipXY : WrapModeTile);
        return linear;
    }
    if (!IsRadialType(type)) return nullptr;
    GraphicsPath ellipse(FillModeAlternate);
    ellipse.AddEllipse(-1, -1, 2, 2);
    auto* radial = new PathGradientBrush(&ellipse);
    if (stops.empty()) {
        radial->SetCenterColor(Color(startColor));
        const Color surround(endColor);
        // GDI+ reads and writes the count through the pointer, hence a variable. A single colour
        // serves the whole rim.
        INT count = 1;
        radial->SetSurroundColors(&surround, &count);
    } else {
        // GDI+ measures a path gradient from the rim (0) to the centre (1), while stops run from
        // the centre outwards. Walking backwards with 1 - position keeps the positions rising:
        // stops at 0, 0.25 and 1 become 0, 0.75 and 1.
        for (auto stop = stops.rbegin(); stop != stops.rend(); ++stop) {
            colors.emplace_back(ColorToArgb(stop->color, opacity));
            positions.push_back(REAL(1.0 - stop->position));
        }
        radial->SetInterpolationColors(colors.data(), positions.data(), INT(colors.size()));
    }
    radial->SetCenterPoint(RadialFocus(type));
    // Clamp paints nothing outside the ellipse. MapBrushToBounds therefore sizes a type without
    // stops so that the ellipse passes through the corners of the bounds.
    radial->SetWrapMode(WrapModeClamp);
    return radial;
}

void CKTGraphicsManagerGdiPlus::DestroyBrush(CKTBrush& brush)
{
    // The second and third objects exist for a bevel; deleting null does nothing. Detaching
    // afterwards lets CreateBrush make a new object instead of returning a deleted one.
    delete static_cast<Brush*>(brush.GetNativeObject());
    delete static_cast<Brush*>(brush.GetSecondNativeObject());
    delete static_cast<Brush*>(brush.GetThirdNativeObject());
    brush.AttachToManager(nullptr, nullptr);
}

BOOL CKTGraphicsManagerGdiPlus::SetBrushOpacity(CKTBrush& brush)
{
    // A brush not yet realised needs no work, as it takes its opacity when it is made. Otherwise
    // the object is replaced, so native pointers fetched before this call are no longer valid.
    if (brush.GetNativeObject() == nullptr || !SameFamily(brush)) return TRUE;
    DestroyBrush(brush);
    CreateBrush(brush);
    return TRUE;
}

void CKTGraphicsManagerGdiPlus::MapBrushToBounds(const CKTBrush& brush, Brush* native, const CKTRect& given)
{
    const int type = brush.GetGradientType();
    const bool image = !brush.GetImage().IsEmpty();
    if (native == nullptr || IsShadowMode() || (!image && (type == CKTBrush::kSolid || type == CKTBrush::kBevel)))
        return;
    const CKTRect& fixed = GetFillBounds();
    // Fill bounds with an area override the shape's own, so several shapes can share one
    // continuous gradient.
    const CKTRect bounds = fixed.Width() != 0.0 && fixed.Height() != 0.0 ? fixed : given;
    const double w = bounds.Width(), h = bounds.Height();
    if (native->GetType() == BrushTypeTextureFill) {
        Matrix move;
        // A texture is moved so that its tiles start at the top-left corner of the bounds; it is
        // not stretched.
        move.Translate(float(bounds.left), float(bounds.top));
        AppendBrushTransform(*native, move);
        return;
    }
    const bool withStops = !brush.GetGradientStops().empty();
    PointF start, end;
    double radiusX = w * kCornerRadius, radiusY = h * kCornerRadius;
    PointF centre{float((bounds.left + bounds.right) / 2), float((bounds.top + bounds.bottom) / 2)};
    bool focusSet = false;
    PointF focus;
    if (!withStops) {
        TypeEndPoints(type, bounds, start, end);
    } else {
        start = GradientPoint(brush.GetGradientStart(), bounds);
        end = GradientPoint(brush.GetGradientEnd(), bounds);
        if (native->GetType() == BrushTypePathGradient) {
            const CKTBrushGradientPoint& radii = brush.GetGradientRadii();
            radiusX = (radii.units & kUnitsAbsoluteX) ? radii.x : radii.x * w / 100.0;
            radiusY = (radii.units & kUnitsAbsoluteY) ? radii.y : radii.y * h / 100.0;
            // A zero radius becomes half the bounds' size before it is used as a divisor for the
            // focus.
            if (radiusX == 0.0) radiusX = w / 2;
            if (radiusY == 0.0) radiusY = h / 2;
            centre = start;
            // With stops, the start is the ellipse's centre and the end its focus, turned into
            // unit coordinates: centre 50, focus 75 and radius 50 give 0.5.
            focus = {float((end.X - start.X) / radiusX), float((end.Y - start.Y) / radiusY)};
            focusSet = true;
        }
    }
    // The brush's own transforms, about their centres.
    Matrix transforms;
    for (const CKTTransformMatrix& record : brush.GetTransforms()) {
        CKTPoint about = record.GetCentre();
        // Tested on the recorded value, before the lines below may replace it.
        const bool none = IsNoCentre(about);
        if (about.x == DBL_MAX && about.y == DBL_MAX) about = bounds.CenterPoint();
        else if (std::abs(about.x) < 1 && std::abs(about.y) < 1 && about.x != 0 && about.y != 0)
            about = CKTPoint(about.x * w, about.y * h);
        Matrix step;
        TransformToMatrix(step, record, record.IsRelativeTranslation() ? CKTSize(w, h) : CKTSize());
        // Moves the centre to the origin, applies the step and moves back. Everything is appended,
        // so the records act in list order.
        if (!none) transforms.Translate(float(-about.x), float(-about.y), MatrixOrderAppend);
        transforms.Multiply(&step, MatrixOrderAppend);
        if (!none) transforms.Translate(float(about.x), float(about.y), MatrixOrderAppend);
    }
    Matrix fit;
    if (native->GetType() == BrushTypeLinearGradient) {
        if (withStops)
            FitLinearStops(*static_cast<LinearGradientBrush*>(native), brush, brush.GetOpacity(), bounds, start, end);
        // Measured after FitLinearStops, which may have moved both ends.
        const double dx = double(end.X) - start.X, dy = double(end.Y) - start.Y;
        const double length = std::sqrt(dx * dx + dy * dy);
        const double angle = dy == 0.0 ? (dx < 0 ? 180.0 : 0.0) : std::atan2(dy, dx) * 180.0 / std::numbers::pi;
        // Carries the unit line onto the real one. From (10,10) to (10,110) the angle is 90 and
        // the length 100, so (1,0) turns to (0,1), grows to (0,100) and lands on (10,110).
        fit.Rotate(float(angle), MatrixOrderAppend);
        fit.Scale(float(length), float(length), MatrixOrderAppend);
        fit.Translate(start.X, start.Y, MatrixOrderAppend);
        if (!transforms.IsIdentity()) fit.Multiply(&transforms, MatrixOrderAppend);
        AppendBrushTransform(*native, fit);
        return;
    }
    // Reached with a solid native brush when an image brush had no bitmap and was made from its
    // type.
    if (native->GetType() != BrushTypePathGradient) return;
    auto* radial = static_cast<PathGradientBrush*>(native);
    // The focus is not part of the transform and is not restored with it, so it is set again at
    // each mapping with stops.
    if (focusSet) radial->SetCenterPoint(focus);
    // The world transform's scale, at most 1 per axis.
    double sx = 1.0, sy = 1.0;
    if (m_graphics != nullptr) {
        Matrix world;
        m_graphics->GetTransform(&world);
        PointF points[3] = {{0, 0}, {1, 0}, {0, 1}};
        world.TransformPoints(points, 3);
        // Subtracting the mapped origin removes the translation, and the length ignores rotation.
        // A world scale of 0.5 gives 0.5; a scale of 2 is held to 1.
        sx = std::min(1.0, double(std::hypot(points[1].X - points[0].X, points[1].Y - points[0].Y)));
        sy = std::min(1.0, double(std::hypot(points[2].X - points[0].X, points[2].Y - points[0].Y)));
    }
    fit.Scale(float(radiusX), float(radiusY), MatrixOrderAppend);
    fit.Translate(float(centre.X * sx), float(centre.Y * sy), MatrixOrderAppend);
    REAL e[6];
    transforms.GetElements(e);
    // The brush transforms' translation gets the same factors as the centre above; their rotation
    // and scale stay as they are.
    Matrix scaled(e[0], e[1], e[2], e[3], float(e[4] * sx), float(e[5] * sy));
    fit.Multiply(&scaled, MatrixOrderAppend);
    AppendBrushTransform(*native, fit);
}

std::unique_ptr<Pen> CKTGraphicsManagerGdiPlus::CreatePen(const Brush* brush, double width,
                                                          const CKTStrokeStyle* style)
{
    if (brush == nullptr) return nullptr;
    auto pen = std::make_unique<Pen>(brush, float(width));
    // A default style needs no settings beyond the brush and width.
    if (style == nullptr || style->IsEqual(CKTStrokeStyle())) return pen;
    // The style's numbers are cast straight to the GDI+ enumerations, here and for the caps and
    // joins below, so the toolkit's values have to stay equal to those of GDI+.
    pen->SetDashStyle(DashStyle(style->GetDashStyle()));
    // GDI+ measures dash lengths in pen widths, so a dash of 3 on a pen of width 2 is 6 units
    // long.
    if (style->GetDashStyle() == CKTStrokeStyle::kCustomDash && !style->GetDashes().empty())
        pen->SetDashPattern(style->GetDashes().data(), INT(style->GetDashes().size()));
    pen->SetDashCap(DashCap(style->GetDashCap()));
    pen->SetDashOffset(style->GetDashOffset());
    pen->SetStartCap(LineCap(style->GetStartCap()));
    pen->SetEndCap(LineCap(style->GetEndCap()));
    pen->SetLineJoin(LineJoin(style->GetLineJoin()));
    pen->SetMiterLimit(style->GetMiterLimit());
    return pen;
}
