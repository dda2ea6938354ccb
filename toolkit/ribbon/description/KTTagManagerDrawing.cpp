// The compound values of the tagged text that describe drawing objects:
// brushes, images, text formats, stroke styles, tooltip parameters and
// colour sets. Each is a sequence of items inside the item that holds it.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/core/KTStrokeStyle.h"
#include "toolkit/core/KTTextFormat.h"
#include "toolkit/visual/KTToolTipParams.h"
#include "toolkit/graphics/KTControlRenderer.h"
#include "toolkit/ribbon/description/KTTagManager.h"
#include "toolkit/visual/KTGridColorData.h"
#include "toolkit/graphics/KTToolBarImages.h"

namespace {

// A TYPE beyond this one is clamped down to it, so the brush always gets a gradient type CKTBrush
// knows.
constexpr int kLastBrushType = CKTBrush::kLastGradientType;
constexpr UINT kOpaque = 255;
// All bits set, the same -1 the class-wide theme colours use for "not set". A plain RGB colour
// leaves the top byte zero, so it can't be mistaken for this value.
constexpr COLORREF kNone = static_cast<COLORREF>(-1);
constexpr double kNeutralLightRatio = CKTImage::kNeutralEffect;

int OpacityByte(double opacity)
{
    // Adding a half before the floor rounds to the nearest byte: 0.5 gives 127.5, then 128, which
    // ParseBrush reads back as 128/255, about 0.502. The clamp keeps an opacity outside 0 to 1
    // within a byte.
    return std::clamp(static_cast<int>(std::floor(opacity * 255.0 + 0.5)), 0, 255);
}

// Images keep their resource type as a pointer they do not own: read type
// names live for the process, one copy each.
LPCSTR InternResourceType(const CString& type)
{
    // A set keeps its nodes in place when others are added, so a pointer handed out earlier stays
    // valid as long as nothing is erased here. A container that moves its strings would leave
    // images with dangling types. The set has no lock and relies on the single-thread contract.
    static std::set<std::string> names;
    // Inserting a name already held returns the existing entry, so equal type names share one
    // pointer.
    return names.insert(type.str()).first->c_str();
}

// The image's one effect number (up to 1 darkens, up to 2 lightens, above
// sets the lightness) as the ratio that "LIGHT_RATIO" reads back into it.
double LightRatioFromEffect(double effect)
{
    // Effects above 2 keep their number: 2.5 is written as 2.5, and ApplyLightRatio takes the 2
    // off again and passes 0.5 to SetLightnessEffect.
    if (effect > 2.0)
        return effect;
    // The two lower bands trade places in the text. An effect of 1.5 is written as 0.5, which
    // ApplyLightRatio hands to SetLightenEffect unchanged.
    if (effect > 1.0)
        return effect - 1.0;
    // An effect of 0.25 is written as 1.25, which comes back as SetDarkenEffect(0.25).
    return effect + 1.0;
}

// Reading side of LightRatioFromEffect; the band limits of the two must change together or saved
// images come back with another effect. ParseImage passes only ratios above zero.
void ApplyLightRatio(CKTImage& image, double ratio)
{
    // The upper limit belongs to each band: 1.0 still lightens and 2.0 still darkens, with a
    // strength of 1.0.
    if (ratio <= 1.0)
        image.SetLightenEffect(ratio);
    else if (ratio <= 2.0)
        image.SetDarkenEffect(ratio - 1.0);
    else
        image.SetLightnessEffect(ratio - 2.0);
}

// The named item wrapping the sub-items (nothing when they are empty).
CString Wrapped(LPCSTR name, const CString& items)
{
    // WriteItem is called without its always flag, so the Write functions that pass through here
    // can return the empty text a Format function gives for a default object.
    CString text;
    CKTTagManager::WriteItem(text, name, items);
    return text;
}

}  // namespace

// --- brush -----------------------------------------------------------------

BOOL CKTTagManager::ParseBrush(const CString& text, CKTBrush& value)
{
    // The manager works on its own copy of the text, so taking items out of it leaves the caller's
    // text whole.
    CKTTagManager manager(text);
    UINT type = 0;
    manager.ReadUInt("TYPE", type);
    // The cast comes before the clamp, so a value too large for an int turns negative and ends up
    // as 0, a solid brush; one just past the last type becomes the last type.
    const int kind = std::clamp(static_cast<int>(type), 0, kLastBrushType);
    // Starts fully opaque, the default FormatBrush passes when it writes the item, so a text
    // without OPACITY gives 1.0.
    UINT opacityValue = kOpaque;
    manager.ReadUInt("OPACITY", opacityValue);
    const double opacity = std::clamp(static_cast<double>(opacityValue) / 255.0, 0.0, 1.0);

    if (kind != 0) {
        CString colors;
        // Without COLORS a gradient brush text sets neither colours, type nor opacity, and the
        // target keeps what it had.
        if (manager.ExcludeTag("COLORS", colors)) {
            CKTTagManager colorManager(colors);
            CKTColor first, second;
            // Both colours carry the same name and are told apart by order alone: the first read
            // removes its item, so the second finds the next one. FormatBrush writes the main
            // colour first and the gradient colour second.
            colorManager.ReadColorF("COLOR", first);
            colorManager.ReadColorF("COLOR", second);
            value.SetColors(first, second, kind, opacity);
        }
    } else {
        CKTColor color;
        manager.ReadColorF("COLOR", color);
        value.SetColor(color, opacity);
    }

    CString texture;
    if (manager.ExcludeTag("TEXTURE", texture)) {
        CKTImage image;
        // A texture with neither a resource id nor a path is refused here, and the brush is left
        // with its colours only as set above.
        if (ParseImage(texture, image, -1)) {
            // WATERMARK belongs to the brush but sits among the image's items. ParseImage took
            // items from its own copy, so this text still holds it.
            CKTTagManager textureManager(texture);
            BOOL watermark = FALSE;
            textureManager.ReadBool("WATERMARK", watermark);
            // The colour goes back in with the image, so this must follow the colour step above;
            // before it, the target's former colour would be passed.
            value.SetImage(image, value.GetColor(), watermark);
        }
    }
    // There is no failing path, so ReadBrush returns false only when the item is absent.
    return TRUE;
}

BOOL CKTTagManager::ReadBrush(LPCSTR name, CKTBrush& value)
{
    return ReadParsed(name, value, &CKTTagManager::ParseBrush);
}

CString CKTTagManager::FormatBrush(const CKTBrush& brush, BOOL always)
{
    // A brush counts as empty only when colours, image, gradient stops and type are all unset; a
    // gradient type alone is enough to have it written.
    const bool empty = brush.GetColor().IsEmpty() && brush.GetGradientColor().IsEmpty() &&
                       brush.GetImage().IsEmpty() && brush.GetGradientStops().empty() &&
                       brush.GetGradientType() == 0;
    // With always set, even an empty brush yields its items, so the reader finds a brush and
    // resets its target instead of leaving it alone.
    if (!always && empty)
        return CString();
    CString text;
    AppendItem(text, WriteInt("TYPE", brush.GetGradientType(), 0));
    if (brush.GetGradientType() != 0) {
        CString colors;
        // The order of these two is what ParseBrush relies on to tell them apart.
        AppendItem(colors, WriteColorFTag("COLOR", brush.GetColor()));
        AppendItem(colors, WriteColorFTag("COLOR", brush.GetGradientColor()));
        WriteItem(text, "COLORS", colors);
    } else {
        AppendItem(text, WriteColorFTag("COLOR", brush.GetColor()));
    }
    AppendItem(text, WriteInt("OPACITY", OpacityByte(brush.GetOpacity()), kOpaque));
    if (!brush.GetImage().IsEmpty()) {
        CString texture = FormatImage(brush.GetImage(), TRUE, TRUE);
        // The image mode is reduced to a yes or no here, which is all ParseBrush reads back. The
        // item goes in before the texture is wrapped, so it lands beside the image's own items.
        AppendItem(texture, WriteBool("WATERMARK", brush.GetImageMode() != 0, FALSE));
        WriteItem(text, "TEXTURE", texture);
    }
    return text;
}

CString CKTTagManager::WriteBrush(LPCSTR name, const CKTBrush& brush, BOOL always)
{
    return Wrapped(name, FormatBrush(brush, always));
}

// --- image -----------------------------------------------------------------

BOOL CKTTagManager::ParseImage(const CString& text, CKTImage& value, int resourceId)
{
    CKTTagManager manager(text);
    int id = resourceId;
    // With an id given by the caller, a RESOURCE_ID in the text is not read at all. An absent one
    // leaves 0, which means the image comes from its path.
    if (id == -1) {
        id = 0;
        manager.ReadInt("RESOURCE_ID", id);
    }
    CString path;
    manager.ReadStringDecoded("PATH", path);
    // This is the only refusal, and it comes before anything is written to the target.
    if (id == 0 && path.IsEmpty())
        return FALSE;

    // Work starts from a copy of the target, so options the text doesn't mention keep the target's
    // values, and the target changes in one step at the end.
    CKTImage image(value);
    BOOL mapTo3D = FALSE;
    if (manager.ReadBool("MAPTO3D", mapTo3D))
        image.SetImageListOption(mapTo3D);
    double ratio = 0.0;
    // Zero or a negative ratio is ignored and leaves the effect the copy came with.
    if (manager.ReadDouble("LIGHT_RATIO", ratio) && ratio > 0.0)
        ApplyLightRatio(image, ratio);
    CKTColor theme;
    if (manager.ReadColorF("COLOR_THEME", theme) && !theme.IsEmpty())
        image.SetColorTheme(theme);
    double width = 0.0, height = 0.0;
    // One non-zero dimension is enough to count as a requested size; 0,0 keeps the size already in
    // the copy.
    if (manager.ReadSizeF("SIZE_DEST", width, height) && (width != 0.0 || height != 0.0))
        image.SetRequestedSize(CKTSize(width, height));
    // A resource id wins over a path when the text holds both.
    if (id != 0) {
        CString type;
        manager.ReadString("RESOURCE_TYPE", type);
        // The image stores the pointer only, and the local string dies with this block, hence the
        // interned copy. An empty type name becomes a null type.
        image.SetResource(static_cast<UINT>(id), type.IsEmpty() ? nullptr : InternResourceType(type));
    } else {
        image.SetPathString(path);
    }
    value.CopyFrom(image);
    return TRUE;
}

CString CKTTagManager::FormatImage(const CKTImage& image, BOOL always, BOOL withId)
{
    if (!always && image.IsEmpty())
        return CString();
    CString text;
    if (withId)
        AppendItem(text, WriteUInt("RESOURCE_ID", image.GetResourceId(), 0));
    const LPCSTR type = image.GetResourceType();
    // A resource type may be a small integer packed into the pointer, which must not be read as
    // characters. Such a type is left out of the text.
    if (IS_INTRESOURCE(type) == FALSE && type != nullptr)
        AppendItem(text, WriteRawTag("RESOURCE_TYPE", CString(type)));
    // The path is written with WriteString because ParseImage reads it with ReadStringDecoded; the
    // resource type above is raw on both sides. Mixing the pairs would corrupt names holding
    // markup characters.
    AppendItem(text, WriteString("PATH", image.GetPath()));
    AppendItem(text, WriteBool("MAPTO3D", image.GetImageListOption() != 0, FALSE));
    const double effect = image.GetEffectValue();
    // The test is on the effect, before it is converted, since an effect and its written ratio are
    // different numbers.
    if (effect != kNeutralLightRatio)
        AppendItem(text, WriteDouble("LIGHT_RATIO", LightRatioFromEffect(effect), kNeutralLightRatio));
    AppendItem(text, WriteColorF("COLOR_THEME", image.GetColorTheme(), CKTColor()));
    AppendItem(text, WritePointF("SIZE_DEST", image.GetRequestedSize().cx, image.GetRequestedSize().cy, 0.0, 0.0));
    return text;
}

// --- text format -----------------------------------------------------------

BOOL CKTTagManager::ParseTextFormat(const CString& text, CKTTextFormat& value)
{
    CKTTagManager manager(text);
    CString family;
    // Family and a non-zero size are the least a format needs. When either is missing the target
    // stays untouched, and ReadTextFormat reports a non-empty item as unreadable.
    if (!manager.ReadString("FAMILY", family) || family.IsEmpty())
        return FALSE;
    double size = 0.0;
    // The size, weight and angle names come through pointers set during start-up, so no text
    // format may be read or written before that has run.
    manager.ReadDouble(KTTagNameSize, size);
    if (size == 0.0)
        return FALSE;
    UINT weight = 0, style = 0;
    manager.ReadUInt(KTTagNameWeight, weight);
    manager.ReadUInt("STYLE", style);
    CString locale;
    manager.ReadString("LOCALE", locale);

    // Out-of-range numbers are pulled in rather than refused: a weight of 0, also the result of a
    // missing item, becomes 100, 1000 becomes 900, and a style of 7 becomes 2.
    CKTTextFormat format(family, static_cast<float>(size), static_cast<int>(std::clamp(weight, 100u, 900u)),
                         static_cast<int>(std::min(style, 2u)), locale, 1.0);
    UINT alignHorz = 0, alignVert = 0;
    manager.ReadUInt("ALIGN_HORZ", alignHorz);
    manager.ReadUInt("ALIGN_VERT", alignVert);
    format.SetTextAlignment(static_cast<int>(std::min(alignHorz, 2u)));
    format.SetParagraphAlignment(static_cast<int>(std::min(alignVert, 2u)));
    // These flags start off, and all four are set on the format below, so an absent item means off
    // whatever the target had before.
    BOOL underline = FALSE, strikethrough = FALSE, wordWrap = FALSE, clipping = FALSE;
    manager.ReadBool("UNDERLINE", underline);
    manager.ReadBool("STRIKETHROUGH", strikethrough);
    manager.ReadBool("WORD_WRAP", wordWrap);
    manager.ReadBool("CLIPPING", clipping);
    format.SetUnderline(underline);
    format.SetStrikethrough(strikethrough);
    format.SetWordWrap(wordWrap);
    format.SetClipText(clipping);
    double angle = 0.0;
    manager.ReadDouble(KTTagNameAngle, angle);
    // The angle is set only when it differs from the one a newly built format already has.
    if (angle != format.GetAngle())
        format.SetAngle(angle);
    // The target is replaced as a whole, so unlike ParseImage nothing of its earlier settings is
    // merged in.
    value.CopyFrom(format);
    return TRUE;
}

BOOL CKTTagManager::ReadTextFormat(LPCSTR name, CKTTextFormat& value)
{
    return ReadParsed(name, value, &CKTTagManager::ParseTextFormat);
}

CString CKTTagManager::FormatTextFormat(const CKTTextFormat& format)
{
    // These are the two cases ParseTextFormat refuses, so a format that could not be read back
    // gives no text.
    if (format.GetFamily().IsEmpty() || format.GetSize() == 0.0f)
        return CString();
    CString text;
    // Written raw because the family, like the locale below, is read with ReadString, which does
    // not decode entities.
    AppendItem(text, WriteRawTag("FAMILY", format.GetFamily()));
    AppendItem(text, WriteDouble(KTTagNameSize, format.GetSize(), 0.0));
    AppendItem(text, WriteInt(KTTagNameWeight, format.GetWeight(), 0));
    AppendItem(text, WriteInt("STYLE", format.GetStyle(), 0));
    AppendItem(text, WriteRawTag("LOCALE", format.GetLocale()));
    AppendItem(text, WriteInt("ALIGN_HORZ", format.GetTextAlignment(), 0));
    AppendItem(text, WriteInt("ALIGN_VERT", format.GetParagraphAlignment(), 0));
    AppendItem(text, WriteBool("UNDERLINE", format.IsUnderline(), FALSE));
    AppendItem(text, WriteBool("STRIKETHROUGH", format.IsStrikeOut(), FALSE));
    AppendItem(text, WriteBool("WORD_WRAP", format.IsWordWrap(), FALSE));
    AppendItem(text, WriteBool("CLIPPING", format.IsClipText(), FALSE));
    AppendItem(text, WriteDouble(KTTagNameAngle, format.GetAngle(), 0.0));
    return text;
}

CString CKTTagManager::WriteTextFormat(LPCSTR name, const CKTTextFormat& format)
{
    return Wrapped(name, FormatTextFormat(format));
}

// --- stroke style ----------------------------------------------------------

BOOL CKTTagManager::ParseStrokeStyle(const CString& text, CKTStrokeStyle& value)
{
    CKTTagManager manager(text);
    // Each of these starting values equals the default FormatStrokeStyle passes for the same item,
    // so an item missing from the text reads as that default. Change them in pairs.
    UINT startCap = 0, endCap = 0, dashCap = 0, lineJoin = 0, dashStyle = 0;
    double miterLimit = CKTStrokeStyle::kDefaultMiterLimit, dashOffset = 0.0;
    manager.ReadUInt("STARTCAP", startCap);
    manager.ReadUInt("ENDCAP", endCap);
    manager.ReadUInt("DASHCAP", dashCap);
    manager.ReadUInt("LINEJOIN", lineJoin);
    manager.ReadDouble("MITERLIMIT", miterLimit);
    manager.ReadUInt("DASHSTYLE", dashStyle);
    manager.ReadDouble("DASHOFFSET", dashOffset);
    const CKTStrokeStyle style(static_cast<int>(startCap), static_cast<int>(endCap), static_cast<int>(dashCap),
                               static_cast<int>(lineJoin), static_cast<float>(miterLimit),
                               static_cast<int>(dashStyle), static_cast<float>(dashOffset));
    value.CopyFrom(style);
    return TRUE;
}

BOOL CKTTagManager::ReadStrokeStyle(LPCSTR name, CKTStrokeStyle& value)
{
    return ReadParsed(name, value, &CKTTagManager::ParseStrokeStyle);
}

CString CKTTagManager::FormatStrokeStyle(const CKTStrokeStyle& style)
{
    // A style equal to a newly built one gives no text, and WriteStrokeStyle then has nothing to
    // wrap.
    if (style.IsEqual(CKTStrokeStyle()))
        return CString();
    CString text;
    AppendItem(text, WriteInt("STARTCAP", style.GetStartCap(), 0));
    AppendItem(text, WriteInt("ENDCAP", style.GetEndCap(), 0));
    AppendItem(text, WriteInt("DASHCAP", style.GetDashCap(), 0));
    AppendItem(text, WriteInt("LINEJOIN", style.GetLineJoin(), 0));
    AppendItem(text, WriteDouble("MITERLIMIT", style.GetMiterLimit(), CKTStrokeStyle::kDefaultMiterLimit));
    AppendItem(text, WriteInt("DASHSTYLE", style.GetDashStyle(), 0));
    AppendItem(text, WriteDouble("DASHOFFSET", style.GetDashOffset(), 0.0));
    return text;
}

CString CKTTagManager::WriteStrokeStyle(LPCSTR name, const CKTStrokeStyle& style)
{
    return Wrapped(name, FormatStrokeStyle(style));
}

// --- image lists ----------------------------------------------------------

BOOL CKTTagManager::ParseToolBarImages(const CString& text, CKTToolBarImages& images, LPCSTR resourceName)
{
    // Stands for "no transparent colour read". Its top byte is set, so no plain RGB colour equals
    // it.
    constexpr COLORREF kNoColorRead = 0xFF000000u;
    // Taken before the list is cleared, so the list's present image size serves when the text has
    // no SIZE.
    SIZE size = images.GetImageSize(TRUE);
    images.Clear();
    // A transparent colour left from an earlier load is dropped before the new bitmap arrives, and
    // the light and shadow strips are rebuilt to match.
    if (images.GetTransparentColor() != kNone) {
        images.SetTransparentColor(kNone);
        images.BuildDerivedBitmap(CKTToolBarImages::kLightStrip);
        images.BuildDerivedBitmap(CKTToolBarImages::kShadowStrip);
    }
    CKTTagManager manager(text);
    manager.ReadSize("SIZE", size);
    // Both switches default to on here and are handed to the list before LoadResource, so they are
    // in place while the bitmap loads.
    BOOL premultiplyCheck = TRUE;
    BOOL mapTo3D = TRUE;
    manager.ReadBool("PREMLTCHECK", premultiplyCheck);
    manager.ReadBool("MAPTO3D", mapTo3D);
    images.SetPreMultiplyAutoCheck(premultiplyCheck);
    images.SetMapTo3DColors(mapTo3D);

    // A size of 0,0 means the bitmap is one single image. Its size is then known only after
    // loading, so this case is settled after LoadResource, while a real size is set before it.
    const bool wholeBitmap = size.cx == 0 && size.cy == 0;
    if (!wholeBitmap)
        images.SetImageSize(size);
    images.LoadResource(resourceName);
    if (wholeBitmap)
        images.UseWholeBitmapAsOneImage();

    COLORREF transparent = kNoColorRead;
    const bool transparentRead = manager.ReadColor("TRANSPARENT", transparent) && transparent != kNoColorRead;
    // Setting the colour and rebuilding both derived strips go together, and both are skipped when
    // the list already has that colour.
    if (transparentRead && transparent != images.GetTransparentColor()) {
        images.SetTransparentColor(transparent);
        images.BuildDerivedBitmap(CKTToolBarImages::kLightStrip);
        images.BuildDerivedBitmap(CKTToolBarImages::kShadowStrip);
    }
    // Recolouring needs both ends of the shift, so one theme colour still at -1 turns it off.
    if (s_themeBaseColor != kNone && s_themeTargetColor != kNone)
        images.RecolorImages(s_themeBaseColor, s_themeTargetColor, TRUE);
    // Mirroring for right-to-left layouts is limited to valid 32-bit lists for which the text gave
    // no transparent colour.
    if (CKTToolBarImages::IsRightToLeft() && images.IsValid() && !transparentRead && images.GetBitsPerPixel() == 32)
        images.MirrorAll();
    return TRUE;
}

BOOL CKTTagManager::ReadToolBarImages(LPCSTR name, CKTToolBarImages& images, LPCSTR resourceName)
{
    // ReadParsed takes parsers with two arguments, and this one also needs the resource name, so
    // the item is taken out by hand.
    CString value;
    if (!ExcludeTag(name, value))
        return FALSE;
    return ParseToolBarImages(value, images, resourceName);
}

// --- skin renderers ---------------------------------------------------------

BOOL CKTTagManager::ParseControlRendererParams(const CString& text, CKTControlRendererParams& params)
{
    // Built from scratch: only the resource name is carried over from the target, and every item
    // the text leaves out falls back to the defaults of a new parameter set.
    CKTControlRendererParams read;
    read.SetResource(params.GetResourceName());
    read.SetExtraValues(s_themeBaseColor, s_themeTargetColor);
    CKTTagManager manager(text);
    RECT image{};
    // An absent or unreadable RECT falls through to SIZE, which places the image at the origin: a
    // size of 16,32 gives the rectangle 0,0,16,32.
    if (!manager.ReadRect("RECT", image)) {
        SIZE size{};
        if (manager.ReadSize("SIZE", size))
            image = RECT{0, 0, size.cx, size.cy};
    }
    // An empty or inverted rectangle, also what remains when both items are missing, is refused
    // before the target is touched.
    if (image.right <= image.left || image.bottom <= image.top)
        return FALSE;
    read.m_rectImage = image;
    manager.ReadRect("CORNERS", read.m_rectCorners);
    manager.ReadRect("SIDES", read.m_rectSides);
    manager.ReadRect("INTERIOR", read.m_rectInter);
    manager.ReadColor("TRANSPARENT", read.m_clrTransparent);
    manager.ReadBool("PREMLTCHECK", read.m_bPreMultiplyCheck);
    manager.ReadBool("MAPTO3D", read.m_bMapTo3DColors);
    params.CopyFrom(read);
    return TRUE;
}

BOOL CKTTagManager::ReadControlRendererParams(LPCSTR name, CKTControlRendererParams& params)
{
    return ReadParsed(name, params, &CKTTagManager::ParseControlRendererParams);
}

BOOL CKTTagManager::ParseControlRenderer(const CString& text, CKTControlRenderer& renderer, LPCSTR resourceName)
{
    // The renderer is cleaned up before the text is looked at, so a refused text leaves it cleaned
    // up and not with its former image.
    renderer.CleanUp();
    CKTControlRendererParams params;
    // Only the resource name set here survives the next call, which copies it into a new set; the
    // two empty rectangles are replaced by what the text gives.
    params.InitFromResourceName(resourceName, CRect(), CRect());
    if (!ParseControlRendererParams(text, params))
        return FALSE;
    return renderer.Create(params, FALSE);
}

BOOL CKTTagManager::ReadControlRenderer(LPCSTR name, CKTControlRenderer& renderer, LPCSTR resourceName)
{
    CString value;
    if (!ExcludeTag(name, value))
        return FALSE;
    return ParseControlRenderer(value, renderer, resourceName);
}

// --- tooltip parameters and colour sets --------------------------------------

BOOL CKTTagManager::ParseTooltipParams(const CString& text, CKTToolTipParams& value)
{
    CKTTagManager manager(text);
    CKTToolTipParams params;
    // Tag names are matched as spelled, so this spelling is part of the text format and must stay
    // as it is.
    manager.ReadBool("BALLON", params.balloon);
    manager.ReadBool("DRAW_ICON", params.drawIcon);
    manager.ReadBool("DRAW_DESCRIPTION", params.drawDescription);
    // The reader needs an unsigned target while the field is an int, so the number goes through a
    // temporary and is stored only when it was read.
    UINT width = static_cast<UINT>(params.maxDescWidth);
    if (manager.ReadUInt("MAX_DESC_WIDTH", width))
        params.maxDescWidth = static_cast<int>(width);
    manager.ReadBool("ROUNDED_CORNERS", params.roundedCorners);
    manager.ReadBool("BOLD_LABEL", params.boldLabel);
    manager.ReadColor("COLOR_FILL", params.fillColor);
    manager.ReadColor("COLOR_FILLGRADIENT", params.fillGradientColor);
    UINT angle = static_cast<UINT>(params.gradientAngle);
    if (manager.ReadUInt("GRADIENT_ANGLE", angle))
        params.gradientAngle = static_cast<int>(angle);
    manager.ReadColor("COLOR_TEXT", params.textColor);
    manager.ReadColor("COLOR_BORDER", params.borderColor);
    manager.ReadBool("DRAW_SEPARATOR", params.drawSeparator);
    // The whole structure is replaced, so an item missing from the text resets its field to the
    // default and does not keep the target's value.
    value = params;
    return TRUE;
}

BOOL CKTTagManager::ReadTooltipParams(LPCSTR name, CKTToolTipParams& value)
{
    return ReadParsed(name, value, &CKTTagManager::ParseTooltipParams);
}

BOOL CKTTagManager::ParseFillColors(const CString& text, CKTGridColorData::ColorData& value)
{
    CKTTagManager manager(text);
    // The target is reset first and then filled in place, so colours the text doesn't name end up
    // at their defaults.
    value = CKTGridColorData::ColorData();
    manager.ReadColor("COLOR_FILL", value.fillColor);
    manager.ReadColor("COLOR_TEXT", value.textColor);
    manager.ReadColor("COLOR_FILLGRADIENT", value.gradientColor);
    UINT angle = static_cast<UINT>(value.gradientAngle);
    if (manager.ReadUInt("GRADIENT_ANGLE", angle))
        value.gradientAngle = static_cast<int>(angle);
    manager.ReadColor("COLOR_BORDER", value.borderColor);
    return TRUE;
}

BOOL CKTTagManager::ReadFillColors(LPCSTR name, CKTGridColorData::ColorData& value)
{
    return ReadParsed(name, value, &CKTTagManager::ParseFillColors);
}

BOOL CKTTagManager::ParseGridColors(const CString& text, CKTGridColorData& value)
{
    CKTTagManager manager(text);
    CKTGridColorData colors;
    // The nested sets must be taken out before the plain colours below. Items are found at any
    // depth, and a set holds a COLOR_TEXT of its own: with EVEN_COLORS still in the buffer, the
    // read of the grid's COLOR_TEXT could take the one inside it. Once all eight sets are gone,
    // only the grid's own is left.
    manager.ReadFillColors("EVEN_COLORS", colors.evenColors);
    manager.ReadFillColors("ODD_COLORS", colors.oddColors);
    manager.ReadFillColors("GROUP_COLORS", colors.groupColors);
    manager.ReadFillColors("GROUP_SEL_COLORS", colors.groupSelColors);
    manager.ReadFillColors("SEL_COLORS", colors.selColors);
    manager.ReadFillColors("HEADER_COLORS", colors.headerColors);
    manager.ReadFillColors("HEADER_SEL_COLORS", colors.headerSelColors);
    manager.ReadFillColors("OFFSET_COLORS", colors.leftOffsetColors);
    manager.ReadColor("COLOR_BACKGROUND", colors.backgroundColor);
    manager.ReadColor("COLOR_TEXT", colors.textColor);
    manager.ReadColor("COLOR_HEADER", colors.headerColor);
    manager.ReadColor("COLOR_H_LINE", colors.horzLineColor);
    manager.ReadColor("COLOR_V_LINE", colors.vertLineColor);
    manager.ReadColor("COLOR_PREVIEW_TEXT", colors.previewTextColor);
    // The colours are gathered in a local set and handed over in one step, after the last item has
    // been read.
    value.CopyStyleColorsFrom(colors);
    return TRUE;
}

BOOL CKTTagManager::ReadGridColors(LPCSTR name, CKTGridColorData& value)
{
    return ReadParsed(name, value, &CKTTagManager::ParseGridColors);
}
