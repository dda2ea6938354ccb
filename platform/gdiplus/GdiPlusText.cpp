// Font families, fonts, string formats, and drawing and measuring strings.
#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/base/CodePage.h"
#include "platform/gdi/FontEngine.h"
#include "platform/gdi/Utf.h"
#include "platform/gdiplus/GdiPlusObjects.h"

namespace marlevo::gdiplus {
namespace {

constexpr const char* kGenericSans = "DejaVu Sans";
constexpr const char* kGenericSerif = "DejaVu Serif";
constexpr const char* kGenericMono = "DejaVu Sans Mono";

// Every call that gives out a family ends here: the name lookup, the generics, the clone and
// GdipGetFamily. Each gets a new object with its own copy of the name, so the caller has a handle
// of its own to delete. The name is not checked against the installed faces here;
// GdipCreateFontFamilyFromName does that before calling.
GpStatus NewFamily(const std::string& name, GpFontFamily** family)
{
    MARLEVO_GDIP_STARTED();
    if (family == nullptr) return InvalidParameter;
    auto object = std::make_unique<FamilyObject>();
    object->name = name;
    return Hand(std::move(object), family);
}

// Turns the style bits into a face request. The bits are independent, so FontStyleBold |
// FontStyleItalic gives weight 700 and italic with no underline. The size is left at the spec's
// default: Prepare fills it in, while the metric callers work without one.
vector::FontSpec SpecOf(const std::string& family, INT style)
{
    vector::FontSpec spec;
    spec.face = family;
    spec.weight = (style & FontStyleBold) != 0 ? 700 : 400;
    spec.italic = (style & FontStyleItalic) != 0;
    spec.underline = (style & FontStyleUnderline) != 0;
    spec.strikeout = (style & FontStyleStrikeout) != 0;
    return spec;
}

// The pointer to member picks the metric, so the four exported getters share one set of checks and
// differ only in the field they pass.
Status FamilyMetric(const GpFontFamily* handle, INT style, UINT16* out, int vector::FaceMetrics::*field)
{
    MARLEVO_GDIP_STARTED();
    FamilyObject* family = Get<FamilyObject>(handle);
    if (family == nullptr || out == nullptr) return InvalidParameter;
    *out = static_cast<UINT16>(vector::MetricsOf(SpecOf(family->name, style)).*field);
    return Ok;
}

// Fixes the object type for the string format getters and setters below, so that each of their
// lambdas holds only its own null or range check and the assignment.
Status WithFormat(const GpStringFormat* handle, const std::function<Status(FormatObject&)>& action)
{
    return With<FormatObject>(handle, action);
}

// The text up to the length, or the NUL, whichever comes first.
std::u32string TextOf(const WCHAR* text, INT length)
{
    int units = 0;
    // A negative length leaves only the NUL to stop the scan. The limit is tested before the unit
    // is read, so a buffer of exactly that length needs no NUL. Length 5 over "ab", NUL, "cd"
    // gives 2 units.
    const int limit = length < 0 ? INT32_MAX : length;
    while (units < limit && text[units] != 0) ++units;
    // From here on the text is counted in code points, no longer in the UTF-16 units the caller
    // counts in. GdipMeasureString has to convert back.
    return gdi::DecodeUtf16(text, units).text;
}

// Gives the em size in world units. A font in UnitWorld is already there; any other size goes to
// pixels and is then divided by the pixels in one page unit, because the page transform will
// multiply by that again. With 4/3 pixels per font unit, 1 pixel per page unit and a page scale of
// 2, size 12 becomes 12 * 4/3 / 2 = 8.
double EmInWorld(const GraphicsObject& graphics, const FontObject& font)
{
    if (font.unit == UnitWorld) return font.size;
    const double page = graphics.UnitToPixels(graphics.state.pageUnit) * graphics.state.pageScale;
    // A page factor that is not positive counts as 1, which keeps the division defined.
    return font.size * graphics.UnitToPixels(font.unit) / (page > 0 ? page : 1);
}

// Translates the stored flags into the layout engine's terms. A null format is legal and yields
// the engine's default TextFormat.
vector::TextFormat FormatOf(const FormatObject* format)
{
    vector::TextFormat out;
    if (format == nullptr) return out;
    const auto align = [](StringAlignment a) {
        return a == StringAlignmentCenter ? vector::TextAlign::Center
               : a == StringAlignmentFar  ? vector::TextAlign::Far
                                          : vector::TextAlign::Near;
    };
    // These two flags are negative ones, so they are inverted: flags of 0 mean that text wraps and
    // is clipped to the box.
    out.wrap = (format->flags & StringFormatFlagsNoWrap) == 0;
    out.clip = (format->flags & StringFormatFlagsNoClip) == 0;
    out.lineLimit = (format->flags & StringFormatFlagsLineLimit) != 0;
    out.align = align(format->align);
    out.lineAlign = align(format->lineAlign);
    // The cast relies on vector::Trimming numbering its values as StringTrimming does; the two
    // have to change together. The clamp keeps the number within 0 to 5.
    out.trimming = static_cast<vector::Trimming>(std::clamp<int>(format->trimming, 0, 5));
    return out;
}

// What drawing and measuring both need, resolved once. The three pointers own nothing, and the
// rest may be used only after Prepare has returned Ok; after a failure the spec, box and text are
// still at their defaults.
struct Prepared {
    GraphicsObject* graphics = nullptr;
    FontObject* font = nullptr;
    FormatObject* format = nullptr;
    vector::FontSpec spec;
    vector::TextFormat textFormat;
    vector::RectD box;
    std::u32string text;
};

// Validates and converts the arguments shared by GdipDrawString and GdipMeasureString, so that
// both lay out the same input in the same way.
Status Prepare(GpGraphics* graphics, const WCHAR* text, INT length, const GpFont* font, const RectF* layout,
               const GpStringFormat* format, Prepared* out)
{
    out->graphics = Get<GraphicsObject>(graphics);
    out->font = Get<FontObject>(font);
    out->format = format != nullptr ? Get<FormatObject>(format) : nullptr;
    // A null format means "use the defaults", but a non-null one that does not resolve is an
    // error, hence the test of both the handle and the object. A length of -1 reads up to the NUL;
    // anything lower is refused.
    if (out->graphics == nullptr || out->font == nullptr || text == nullptr || layout == nullptr ||
        (format != nullptr && out->format == nullptr) || length < -1)
        return InvalidParameter;
    out->spec = SpecOf(out->font->family, out->font->style);
    // Despite the field's name this is the em in world units, the same units as the layout box. It
    // depends on the page unit and scale at the time of the call, so it is worked out anew each
    // time and not kept in the font.
    out->spec.emPixels = EmInWorld(*out->graphics, *out->font);
    out->textFormat = FormatOf(out->format);
    out->box = {layout->X, layout->Y, layout->Width, layout->Height};
    out->text = TextOf(text, length);
    return Ok;
}

}  // namespace
}  // namespace marlevo::gdiplus

namespace Gdiplus::DllExports {

using namespace marlevo::gdiplus;
// The GDI has objects of the same names; these are the ones meant here.
using marlevo::gdiplus::BrushObject;
using marlevo::gdiplus::FontObject;
using marlevo::gdiplus::PenObject;
using marlevo::gdiplus::RegionObject;
namespace vector = marlevo::vector;

// The collection argument is ignored: names are looked up among the known faces only. The output
// is nulled before the lookup, so a caller that gets FontFamilyNotFound holds a null handle and
// not a stale one.
GpStatus WINAPI GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection*, GpFontFamily** family)
{
    MARLEVO_GDIP_STARTED();
    if (name == nullptr || family == nullptr) return InvalidParameter;
    *family = nullptr;
    // At most LF_FACESIZE (32) units count, so a name of 40 units is looked up by its first 32.
    int units = 0;
    while (name[units] != 0 && units < LF_FACESIZE) ++units;
    const std::string utf8 = Utf16ToUtf8(std::u16string_view(name, static_cast<size_t>(units)));
    if (!marlevo::gdi::IsKnownFaceName(utf8.c_str())) return FontFamilyNotFound;
    return NewFamily(utf8, family);
}

GpStatus WINAPI GdipGetGenericFontFamilySansSerif(GpFontFamily** family) { return NewFamily(kGenericSans, family); }
GpStatus WINAPI GdipGetGenericFontFamilySerif(GpFontFamily** family) { return NewFamily(kGenericSerif, family); }
GpStatus WINAPI GdipGetGenericFontFamilyMonospace(GpFontFamily** family) { return NewFamily(kGenericMono, family); }

GpStatus WINAPI GdipCloneFontFamily(GpFontFamily* family, GpFontFamily** clone)
{
    MARLEVO_GDIP_STARTED();
    FamilyObject* source = Get<FamilyObject>(family);
    if (source == nullptr) return InvalidParameter;
    return NewFamily(source->name, clone);
}

GpStatus WINAPI GdipDeleteFontFamily(GpFontFamily* family)
{
    MARLEVO_GDIP_STARTED();
    return Unregister(family, Kind::Family) ? Ok : InvalidParameter;
}

// The caller's buffer must have room for LF_FACESIZE units. The language argument is ignored, and
// the stored name is returned whatever it says.
GpStatus WINAPI GdipGetFamilyName(const GpFontFamily* family, WCHAR* name, LANGID)
{
    MARLEVO_GDIP_STARTED();
    FamilyObject* f = Get<FamilyObject>(family);
    if (f == nullptr || name == nullptr) return InvalidParameter;
    const std::u16string wide = Utf8ToUtf16(f->name);
    // One unit is kept back for the NUL: a 40-unit name is cut to 31 units, with the terminator at
    // index 31.
    const size_t count = std::min<size_t>(wide.size(), LF_FACESIZE - 1);
    std::copy_n(wide.begin(), count, name);
    name[count] = 0;
    return Ok;
}

GpStatus WINAPI GdipIsStyleAvailable(const GpFontFamily* family, INT, BOOL* available)
{
    MARLEVO_GDIP_STARTED();
    if (Get<FamilyObject>(family) == nullptr || available == nullptr) return InvalidParameter;
    *available = TRUE;  // bold and italic come from the family's faces or are made from the regular one
    return Ok;
}

GpStatus WINAPI GdipGetEmHeight(const GpFontFamily* family, INT style, UINT16* height)
{
    return FamilyMetric(family, style, height, &marlevo::vector::FaceMetrics::emHeight);
}
GpStatus WINAPI GdipGetCellAscent(const GpFontFamily* family, INT style, UINT16* ascent)
{
    return FamilyMetric(family, style, ascent, &marlevo::vector::FaceMetrics::cellAscent);
}
GpStatus WINAPI GdipGetCellDescent(const GpFontFamily* family, INT style, UINT16* descent)
{
    return FamilyMetric(family, style, descent, &marlevo::vector::FaceMetrics::cellDescent);
}
GpStatus WINAPI GdipGetLineSpacing(const GpFontFamily* family, INT style, UINT16* spacing)
{
    return FamilyMetric(family, style, spacing, &marlevo::vector::FaceMetrics::lineSpacing);
}

GpStatus WINAPI GdipCreateFont(const GpFontFamily* family, REAL size, INT style, Unit unit, GpFont** font)
{
    MARLEVO_GDIP_STARTED();
    FamilyObject* f = Get<FamilyObject>(family);
    // Written as !(size > 0) so that a NaN is refused along with zero and negative sizes; size <=
    // 0 would let it through. UnitDisplay lies inside the accepted range of units and so needs its
    // own test.
    if (f == nullptr || font == nullptr || !(size > 0) || unit == UnitDisplay || unit < UnitWorld ||
        unit > UnitMillimeter)
        return InvalidParameter;
    auto object = std::make_unique<FontObject>();
    // The font copies the family's name and keeps no link to the family object, so the family may
    // be deleted while the font is in use.
    object->family = f->name;
    object->size = size;
    object->style = style;
    object->unit = unit;
    return Hand(std::move(object), font);
}

GpStatus WINAPI GdipCloneFont(GpFont* font, GpFont** clone)
{
    MARLEVO_GDIP_STARTED();
    FontObject* source = Get<FontObject>(font);
    if (source == nullptr) return InvalidParameter;
    // The members are copied one by one; a member added to FontObject has to be added here too, or
    // clones will lose it.
    auto object = std::make_unique<FontObject>();
    object->family = source->family;
    object->size = source->size;
    object->style = source->style;
    object->unit = source->unit;
    return Hand(std::move(object), clone);
}

GpStatus WINAPI GdipDeleteFont(GpFont* font)
{
    MARLEVO_GDIP_STARTED();
    return Unregister(font, Kind::Font) ? Ok : InvalidParameter;
}

// The size comes back in the font's own unit, exactly as given at creation, so it means little
// without GdipGetFontUnit.
GpStatus WINAPI GdipGetFontSize(GpFont* font, REAL* size)
{
    MARLEVO_GDIP_STARTED();
    FontObject* f = Get<FontObject>(font);
    if (f == nullptr || size == nullptr) return InvalidParameter;
    *size = f->size;
    return Ok;
}

GpStatus WINAPI GdipGetFontStyle(GpFont* font, INT* style)
{
    MARLEVO_GDIP_STARTED();
    FontObject* f = Get<FontObject>(font);
    if (f == nullptr || style == nullptr) return InvalidParameter;
    *style = f->style;
    return Ok;
}

GpStatus WINAPI GdipGetFontUnit(GpFont* font, Unit* unit)
{
    MARLEVO_GDIP_STARTED();
    FontObject* f = Get<FontObject>(font);
    if (f == nullptr || unit == nullptr) return InvalidParameter;
    *unit = f->unit;
    return Ok;
}

// Builds a new family from the stored name, so this works even after the original family is gone.
// Each call makes another handle, which the caller has to delete.
GpStatus WINAPI GdipGetFamily(GpFont* font, GpFontFamily** family)
{
    MARLEVO_GDIP_STARTED();
    FontObject* f = Get<FontObject>(font);
    if (f == nullptr) return InvalidParameter;
    return NewFamily(f->family, family);
}

GpStatus WINAPI GdipGetFontHeight(const GpFont* font, const GpGraphics* graphics, REAL* height)
{
    MARLEVO_GDIP_STARTED();
    FontObject* f = Get<FontObject>(font);
    // A null graphics is allowed here, but a non-null handle that does not resolve is refused.
    GraphicsObject* g = graphics != nullptr ? Get<GraphicsObject>(graphics) : nullptr;
    if (f == nullptr || height == nullptr || (graphics != nullptr && g == nullptr)) return InvalidParameter;
    // The spec has no size, which is enough because only the ratio of two metrics is used below.
    // With an em of 16, a line spacing of 2400 and an em height of 2048, the height is 16 * 2400 /
    // 2048 = 18.75.
    const marlevo::vector::FaceMetrics m = marlevo::vector::MetricsOf(SpecOf(f->family, f->style));
    GraphicsObject pixels;  // without a graphics: pixels at the default resolution
    const double em = EmInWorld(g != nullptr ? *g : pixels, *f);
    *height = static_cast<REAL>(em * m.lineSpacing / m.emHeight);
    return Ok;
}

// Only the flags are set; alignment and trimming start at FormatObject's defaults. The language is
// ignored.
GpStatus WINAPI GdipCreateStringFormat(INT flags, LANGID, GpStringFormat** format)
{
    MARLEVO_GDIP_STARTED();
    auto object = std::make_unique<FormatObject>();
    object->flags = flags;
    return Hand(std::move(object), format);
}

GpStatus WINAPI GdipStringFormatGetGenericDefault(GpStringFormat** format) { return GdipCreateStringFormat(0, 0, format); }

// Through FormatOf these flags mean whole lines only and no clipping, while wrapping stays on.
GpStatus WINAPI GdipStringFormatGetGenericTypographic(GpStringFormat** format)
{
    const GpStatus status = GdipCreateStringFormat(
        StringFormatFlagsNoFitBlackBox | StringFormatFlagsLineLimit | StringFormatFlagsNoClip, 0, format);
    // The handle may be used only once creation has succeeded, hence the test. Trimming is not one
    // of the flags and needs this second call.
    if (status == Ok) GdipSetStringFormatTrimming(*format, StringTrimmingNone);
    return status;
}

GpStatus WINAPI GdipCloneStringFormat(const GpStringFormat* format, GpStringFormat** clone)
{
    MARLEVO_GDIP_STARTED();
    FormatObject* source = Get<FormatObject>(format);
    if (source == nullptr) return InvalidParameter;
    // Copied member by member, like a font: a new FormatObject setting must be added here as well.
    auto object = std::make_unique<FormatObject>();
    object->flags = source->flags;
    object->align = source->align;
    object->lineAlign = source->lineAlign;
    object->trimming = source->trimming;
    return Hand(std::move(object), clone);
}

GpStatus WINAPI GdipDeleteStringFormat(GpStringFormat* format)
{
    MARLEVO_GDIP_STARTED();
    return Unregister(format, Kind::Format) ? Ok : InvalidParameter;
}

// Replaces the whole set of flags and does not add to it. To change one flag, read the set with
// GdipGetStringFormatFlags first.
GpStatus WINAPI GdipSetStringFormatFlags(GpStringFormat* format, INT flags)
{
    return WithFormat(format, [&](FormatObject& f) {
        f.flags = flags;
        return Ok;
    });
}
GpStatus WINAPI GdipGetStringFormatFlags(const GpStringFormat* format, INT* flags)
{
    return WithFormat(format, [&](FormatObject& f) {
        if (flags == nullptr) return InvalidParameter;
        *flags = f.flags;
        return Ok;
    });
}
GpStatus WINAPI GdipSetStringFormatAlign(GpStringFormat* format, StringAlignment align)
{
    return WithFormat(format, [&](FormatObject& f) {
        // A value out of range leaves the old alignment in place, so the stored one stays among
        // Near, Center and Far, the three that FormatOf maps.
        if (align < StringAlignmentNear || align > StringAlignmentFar) return InvalidParameter;
        f.align = align;
        return Ok;
    });
}
GpStatus WINAPI GdipGetStringFormatAlign(const GpStringFormat* format, StringAlignment* align)
{
    return WithFormat(format, [&](FormatObject& f) {
        if (align == nullptr) return InvalidParameter;
        *align = f.align;
        return Ok;
    });
}
GpStatus WINAPI GdipSetStringFormatLineAlign(GpStringFormat* format, StringAlignment align)
{
    return WithFormat(format, [&](FormatObject& f) {
        if (align < StringAlignmentNear || align > StringAlignmentFar) return InvalidParameter;
        f.lineAlign = align;
        return Ok;
    });
}
GpStatus WINAPI GdipGetStringFormatLineAlign(const GpStringFormat* format, StringAlignment* align)
{
    return WithFormat(format, [&](FormatObject& f) {
        if (align == nullptr) return InvalidParameter;
        *align = f.lineAlign;
        return Ok;
    });
}
GpStatus WINAPI GdipSetStringFormatTrimming(GpStringFormat* format, StringTrimming trimming)
{
    return WithFormat(format, [&](FormatObject& f) {
        // Keeps the stored value within the range that FormatOf casts to the engine's enumeration.
        if (trimming < StringTrimmingNone || trimming > StringTrimmingEllipsisPath) return InvalidParameter;
        f.trimming = trimming;
        return Ok;
    });
}
GpStatus WINAPI GdipGetStringFormatTrimming(const GpStringFormat* format, StringTrimming* trimming)
{
    return WithFormat(format, [&](FormatObject& f) {
        if (trimming == nullptr) return InvalidParameter;
        *trimming = f.trimming;
        return Ok;
    });
}

// Validates, lays the text out in the box, then paints the layout. The layout is made afresh on
// each call and nothing is cached in the font or format.
GpStatus WINAPI GdipDrawString(GpGraphics* graphics, const WCHAR* text, INT length, const GpFont* font,
                               const RectF* layoutRect, const GpStringFormat* format, const GpBrush* brush)
{
    MARLEVO_GDIP_STARTED();
    Prepared p;
    const Status status = Prepare(graphics, text, length, font, layoutRect, format, &p);
    BrushObject* b = Get<BrushObject>(brush);
    if (status != Ok) return status;
    if (b == nullptr) return InvalidParameter;
    // Comes after the checks on purpose: an empty string draws nothing and succeeds, but a bad
    // brush or font is still reported.
    if (p.text.empty()) return Ok;
    const marlevo::vector::TextLayout layout = marlevo::vector::LayOutText(p.text, p.spec, p.textFormat, p.box);
    // The drawing gets the same spec, format and box that the layout was made with; different ones
    // would not match the positions already worked out.
    if (auto canvas = OpenCanvas(*p.graphics))
        marlevo::vector::DrawText(*canvas, layout, p.spec, p.textFormat, p.box, PaintOf(*b));
    return Ok;
}

// Uses the same preparation and layout as GdipDrawString, so the measured box describes what would
// be drawn. The bounding box is required; the two counts are optional.
GpStatus WINAPI GdipMeasureString(GpGraphics* graphics, const WCHAR* text, INT length, const GpFont* font,
                                  const RectF* layoutRect, const GpStringFormat* format, RectF* boundingBox,
                                  INT* codepointsFitted, INT* linesFilled)
{
    MARLEVO_GDIP_STARTED();
    Prepared p;
    const Status status = Prepare(graphics, text, length, font, layoutRect, format, &p);
    if (status != Ok) return status;
    if (boundingBox == nullptr) return InvalidParameter;
    const marlevo::vector::TextLayout layout = marlevo::vector::LayOutText(p.text, p.spec, p.textFormat, p.box);
    // With no lines the result is an empty box at the layout rectangle's corner, so the caller
    // still gets a usable position.
    if (layout.lines.empty()) {
        *boundingBox = {layoutRect->X, layoutRect->Y, 0, 0};
    } else {
        *boundingBox = {static_cast<REAL>(layout.bounds.x), static_cast<REAL>(layout.bounds.y),
                        static_cast<REAL>(layout.bounds.width), static_cast<REAL>(layout.bounds.height)};
    }
    // The layout counts code points but the caller expects UTF-16 units, and a code point above
    // 0xFFFF takes two. If 2 characters fit and the second is an emoji, the result is 1 + 2 = 3.
    if (codepointsFitted != nullptr) {
        INT units = 0;
        for (int i = 0; i < layout.charactersFitted && i < static_cast<int>(p.text.size()); ++i)
            units += p.text[static_cast<size_t>(i)] > 0xFFFF ? 2 : 1;
        *codepointsFitted = units;
    }
    if (linesFilled != nullptr) *linesFilled = static_cast<INT>(layout.lines.size());
    return Ok;
}

}  // namespace Gdiplus::DllExports
