// The text library's objects: factory, text formats, text layouts, the
// ellipsis trimming sign, and the GDI interop with its fonts, families and
// names; the module "DWrite.dll".
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "platform/base/CodePage.h"
#include "platform/d2d/D2DObjects.h"
#include "platform/d2d/DWriteText.h"

// Callers ask QueryInterface for these values and the classes below list them in Ids(). A changed
// digit would make a caller that carries its own copy of the ID miss the interface.
const IID IID_IDWriteFactory = {0xb859ee5a, 0xd838, 0x4b5b, {0xa2, 0xe8, 0x1a, 0xdc, 0x7d, 0x93, 0xdb, 0x48}};
const IID IID_IDWriteTextFormat = {0x9c906818, 0x31d7, 0x4fd3, {0xa1, 0x51, 0x7c, 0x5e, 0x22, 0x5d, 0xb5, 0x5a}};
const IID IID_IDWriteTextLayout = {0x53737037, 0x6d14, 0x410b, {0x9b, 0xfe, 0x0b, 0x18, 0x2b, 0xb7, 0x09, 0x61}};
const IID IID_IDWriteInlineObject = {0x8339fde3, 0x106f, 0x47ab, {0x83, 0x73, 0x1c, 0x62, 0x95, 0xeb, 0x10, 0xb3}};
const IID IID_IDWriteGdiInterop = {0x1edd9491, 0x9853, 0x4299, {0x89, 0x8f, 0x64, 0x32, 0x98, 0x3b, 0x6f, 0x3a}};
const IID IID_IDWriteFont = {0xacd16696, 0x8c14, 0x4f5d, {0x87, 0x7e, 0xfe, 0x3f, 0xc1, 0xd3, 0x27, 0x37}};
const IID IID_IDWriteFontFamily = {0xda20d8ef, 0x812a, 0x4c43, {0x98, 0x02, 0x62, 0xec, 0x4a, 0xbd, 0x7a, 0xdd}};
const IID IID_IDWriteLocalizedStrings = {0x08256209, 0x099a, 0x4b34, {0xb8, 0x6d, 0xc2, 0x2b, 0x11, 0x0e, 0x77, 0x71}};

namespace marlevo::d2d {

namespace {

// Stops at the first zero or after `limit` units, so a longer string is cut without an error. A
// null pointer gives an empty string.
std::u16string Text16(const WCHAR* text, size_t limit = 4096)
{
    std::u16string out;
    for (size_t i = 0; text != nullptr && text[i] != 0 && i < limit; ++i) out.push_back(text[i]);
    return out;
}

// `size` counts the terminating zero: a name of 5 units needs a size of 6, and 5 fails. On failure
// nothing is written, so the caller's buffer keeps its old content.
HRESULT CopyText(const std::u16string& text, WCHAR* out, UINT32 size)
{
    if (out == nullptr || size <= text.size()) return E_NOT_SUFFICIENT_BUFFER;
    std::copy(text.begin(), text.end(), out);
    out[text.size()] = 0;
    return S_OK;
}

// ---- the trimming sign ----

class EllipsisSign final : public Object<IDWriteInlineObject> {
private:
    // The sign carries no state; its type alone is what IsEllipsisSign tests for.
    std::vector<const IID*> Ids() const override { return {&IID_IDWriteInlineObject}; }
};

// Relies on run-time type information: an inline object implemented elsewhere is not an
// EllipsisSign and gives false, as does null.
bool IsEllipsisSign(IDWriteInlineObject* sign) { return sign != nullptr && dynamic_cast<EllipsisSign*>(sign) != nullptr; }

// ---- formats and layouts ----

class FormatHolder {
public:
    virtual ~FormatHolder() = default;
    // Kept outside the Format template so that FormatStateOf and CreateTextLayout can reach the
    // settings of a format and of a layout with the same dynamic_cast, whatever the interface.
    TextFormatState state;
    // An owned reference or null. SetTrimming keeps state.ellipsis in step with it, because
    // LayOutText is given the state but not this pointer.
    IDWriteInlineObject* sign = nullptr;
};

// The settings shared by both interfaces are implemented once here. Setters check their arguments
// before storing anything, so a refused call leaves the old settings in force.
template <class Interface>
class Format : public Object<Interface>, public FormatHolder {
public:
    ~Format() override
    {
        if (sign != nullptr) sign->Release();
    }
    STDMETHODIMP SetTextAlignment(DWRITE_TEXT_ALIGNMENT alignment) override
    {
        // An enum parameter can carry any cast integer, so the range is checked before the value
        // reaches the state.
        if (alignment < DWRITE_TEXT_ALIGNMENT_LEADING || alignment > DWRITE_TEXT_ALIGNMENT_JUSTIFIED) return E_INVALIDARG;
        state.textAlignment = alignment;
        return S_OK;
    }
    STDMETHODIMP SetParagraphAlignment(DWRITE_PARAGRAPH_ALIGNMENT alignment) override
    {
        if (alignment < DWRITE_PARAGRAPH_ALIGNMENT_NEAR || alignment > DWRITE_PARAGRAPH_ALIGNMENT_CENTER)
            return E_INVALIDARG;
        state.paragraphAlignment = alignment;
        return S_OK;
    }
    STDMETHODIMP SetWordWrapping(DWRITE_WORD_WRAPPING wrapping) override
    {
        if (wrapping != DWRITE_WORD_WRAPPING_WRAP && wrapping != DWRITE_WORD_WRAPPING_NO_WRAP) return E_INVALIDARG;
        state.wrapping = wrapping;
        return S_OK;
    }
    STDMETHODIMP SetTrimming(const DWRITE_TRIMMING* trimming, IDWriteInlineObject* newSign) override
    {
        if (trimming == nullptr || trimming->granularity < DWRITE_TRIMMING_GRANULARITY_NONE ||
            trimming->granularity > DWRITE_TRIMMING_GRANULARITY_WORD)
            return E_INVALIDARG;
        // Refused before any reference count or field is touched, so the previous sign and
        // trimming stay in force.
        if (newSign != nullptr && !IsEllipsisSign(newSign)) return E_INVALIDARG;
        // The new sign gains its reference before the old one is released. If both are the same
        // object, releasing first could drop its last reference and leave `sign` dangling.
        if (newSign != nullptr) newSign->AddRef();
        if (sign != nullptr) sign->Release();
        sign = newSign;
        state.trimming = *trimming;
        // Follows the sign and not the granularity: passing a null sign switches the ellipsis off
        // even when a trimming granularity is set.
        state.ellipsis = sign != nullptr;
        return S_OK;
    }
    STDMETHODIMP SetLineSpacing(DWRITE_LINE_SPACING_METHOD method, FLOAT spacing, FLOAT baseline) override
    {
        if (method != DWRITE_LINE_SPACING_METHOD_DEFAULT && method != DWRITE_LINE_SPACING_METHOD_UNIFORM)
            return E_INVALIDARG;
        // A spacing of 0 stacks the lines on one baseline: bottom-aligned text then
        // sits with its baseline on the layout's bottom edge.
        if (method == DWRITE_LINE_SPACING_METHOD_UNIFORM && (!(spacing >= 0) || !(baseline >= 0))) return E_INVALIDARG;
        // With the default method the two numbers are stored unchecked, negatives included, and
        // GetLineSpacing returns them. For uniform spacing the tests are written as !(x >= 0) so
        // that NaN, which fails every comparison, is refused as well.
        state.spacingMethod = method;
        state.spacing = spacing;
        state.baseline = baseline;
        return S_OK;
    }
    STDMETHODIMP_(DWRITE_TEXT_ALIGNMENT) GetTextAlignment() override { return state.textAlignment; }
    STDMETHODIMP_(DWRITE_PARAGRAPH_ALIGNMENT) GetParagraphAlignment() override { return state.paragraphAlignment; }
    STDMETHODIMP_(DWRITE_WORD_WRAPPING) GetWordWrapping() override { return state.wrapping; }
    STDMETHODIMP GetTrimming(DWRITE_TRIMMING* trimming, IDWriteInlineObject** signOut) override
    {
        if (trimming == nullptr || signOut == nullptr) return E_INVALIDARG;
        *trimming = state.trimming;
        // The caller gets a reference of its own, so the sign outlives a later SetTrimming or the
        // end of this format.
        if (sign != nullptr) sign->AddRef();
        *signOut = sign;
        return S_OK;
    }
    STDMETHODIMP GetLineSpacing(DWRITE_LINE_SPACING_METHOD* method, FLOAT* spacing, FLOAT* baseline) override
    {
        if (method == nullptr || spacing == nullptr || baseline == nullptr) return E_INVALIDARG;
        *method = state.spacingMethod;
        *spacing = state.spacing;
        *baseline = state.baseline;
        return S_OK;
    }
    STDMETHODIMP_(UINT32) GetFontFamilyNameLength() override { return UINT32(state.family.size()); }
    STDMETHODIMP GetFontFamilyName(WCHAR* name, UINT32 size) override { return CopyText(state.family, name, size); }
    STDMETHODIMP_(DWRITE_FONT_WEIGHT) GetFontWeight() override { return state.weight; }
    STDMETHODIMP_(DWRITE_FONT_STYLE) GetFontStyle() override { return state.style; }
    STDMETHODIMP_(DWRITE_FONT_STRETCH) GetFontStretch() override { return state.stretch; }
    STDMETHODIMP_(FLOAT) GetFontSize() override { return state.size; }
    STDMETHODIMP GetLocaleName(WCHAR* name, UINT32 size) override { return CopyText(state.locale, name, size); }

protected:
    // Overwrites `sign` without releasing it, so it must run on a freshly built object whose sign
    // is still null, as in the TextLayout constructor. The sign object is shared, with a reference
    // for each holder.
    void CopyFrom(const FormatHolder& other)
    {
        state = other.state;
        sign = other.sign;
        if (sign != nullptr) sign->AddRef();
    }
};

class TextFormat final : public Format<IDWriteTextFormat> {
private:
    std::vector<const IID*> Ids() const override { return {&IID_IDWriteTextFormat}; }
};

// Keeps the text, the limits and the marks, but no computed lines. The metrics getters run
// LayOutText again on each call, so setters have nothing to invalidate, while repeated queries
// repeat the work.
class TextLayout final : public Format<IDWriteTextLayout> {
public:
    // The limits are not checked here; CreateTextLayout has already refused negative values and
    // NaN. The settings are copied in the body, after the bases have been constructed with a null
    // sign.
    TextLayout(const FormatHolder& format, std::u16string text, FLOAT maxWidth, FLOAT maxHeight)
        : m_text(std::move(text)), m_maxWidth(maxWidth), m_maxHeight(maxHeight)
    {
        CopyFrom(format);
    }
    STDMETHODIMP SetMaxWidth(FLOAT width) override
    {
        // Refuses negative values and NaN; 0 and infinity pass.
        if (!(width >= 0)) return E_INVALIDARG;
        m_maxWidth = width;
        return S_OK;
    }
    STDMETHODIMP SetMaxHeight(FLOAT height) override
    {
        if (!(height >= 0)) return E_INVALIDARG;
        m_maxHeight = height;
        return S_OK;
    }
    // Underline and strikethrough use separate lists with the same rules, so a mark in one never
    // affects the other.
    STDMETHODIMP SetUnderline(BOOL on, DWRITE_TEXT_RANGE range) override { return Mark(m_underline, on, range); }
    STDMETHODIMP SetStrikethrough(BOOL on, DWRITE_TEXT_RANGE range) override { return Mark(m_strike, on, range); }
    STDMETHODIMP GetUnderline(UINT32 position, BOOL* on, DWRITE_TEXT_RANGE* range) override
    {
        return MarkAt(m_underline, position, on, range);
    }
    STDMETHODIMP GetStrikethrough(UINT32 position, BOOL* on, DWRITE_TEXT_RANGE* range) override
    {
        return MarkAt(m_strike, position, on, range);
    }
    STDMETHODIMP_(FLOAT) GetMaxWidth() override { return m_maxWidth; }
    STDMETHODIMP_(FLOAT) GetMaxHeight() override { return m_maxHeight; }
    STDMETHODIMP GetMetrics(DWRITE_TEXT_METRICS* metrics) override
    {
        if (metrics == nullptr) return E_INVALIDARG;
        *metrics = LayOutText(state, m_text, m_maxWidth, m_maxHeight).metrics;
        return S_OK;
    }
    STDMETHODIMP GetLineMetrics(DWRITE_LINE_METRICS* lines, UINT32 count, UINT32* actual) override
    {
        if (actual == nullptr) return E_INVALIDARG;
        // Callers often ask twice: first with null lines to learn the count, then with an array of
        // that size. Both calls lay the text out afresh, so the counts agree as long as no setter
        // runs in between.
        const LaidOutText laid = LayOutText(state, m_text, m_maxWidth, m_maxHeight);
        *actual = UINT32(laid.lines.size());
        // The count has been written by now, so the caller can allocate and retry. Null `lines`
        // takes this path too, whatever `count` says.
        if (lines == nullptr || count < laid.lines.size()) return E_NOT_SUFFICIENT_BUFFER;
        std::copy(laid.lines.begin(), laid.lines.end(), lines);
        return S_OK;
    }

    // These three return references into the layout, valid while it lives; MarksOf copies from
    // them.
    const std::u16string& Text() const { return m_text; }
    const std::vector<TextRangeMark>& Underline() const { return m_underline; }
    const std::vector<TextRangeMark>& Strike() const { return m_strike; }

private:
    // A layout also answers to the format's ID, since its interface derives from
    // IDWriteTextFormat.
    std::vector<const IID*> Ids() const override { return {&IID_IDWriteTextFormat, &IID_IDWriteTextLayout}; }
    // Later marks win where they overlap earlier ones.
    static HRESULT Mark(std::vector<TextRangeMark>& marks, BOOL on, DWRITE_TEXT_RANGE range)
    {
        // An empty range marks nothing and succeeds, before the position is looked at.
        if (range.length == 0) return S_OK;
        // With both values at most 0x7FFFFFFF, start plus length is at most 0xFFFFFFFE, so the end
        // of a stored mark fits in a UINT32 without wrapping.
        if (range.startPosition > UINT32(0x7FFFFFFF) || range.length > UINT32(0x7FFFFFFF)) return E_INVALIDARG;
        // Switching off is stored as a mark as well, not by editing earlier ones. On for {0, 10}
        // followed by off for {3, 2} leaves two entries, and positions 3 and 4 end up off. The
        // list grows with each call.
        marks.push_back({range, on != FALSE});
        return S_OK;
    }
    static HRESULT MarkAt(const std::vector<TextRangeMark>& marks, UINT32 position, BOOL* on, DWRITE_TEXT_RANGE* range)
    {
        if (on == nullptr) return E_INVALIDARG;
        *on = FALSE;
        // A position no mark covers reports off with the empty range {0, 0}, and still succeeds.
        if (range != nullptr) *range = {0, 0};
        // Searched from the newest mark back, so the first hit is the one that wins. After on {0,
        // 10} and off {3, 2}, position 4 gives off with {3, 2}, while position 5 gives on with {0,
        // 10}.
        for (auto mark = marks.rbegin(); mark != marks.rend(); ++mark) {
            // The start is compared first because the subtraction is unsigned: position 2 minus
            // start 3 would wrap to a huge number. Comparing the offset with the length avoids
            // computing the end.
            if (position >= mark->range.startPosition && position - mark->range.startPosition < mark->range.length) {
                *on = mark->on ? TRUE : FALSE;
                if (range != nullptr) *range = mark->range;
                return S_OK;
            }
        }
        return S_OK;
    }

    std::u16string m_text;
    FLOAT m_maxWidth;
    FLOAT m_maxHeight;
    // In the order of the calls. Sorting or merging the entries would lose which one overrides
    // which.
    std::vector<TextRangeMark> m_underline;
    std::vector<TextRangeMark> m_strike;
};

// ---- GDI interop ----

class LocalizedStrings final : public Object<IDWriteLocalizedStrings> {
public:
    explicit LocalizedStrings(std::u16string name) : m_name(std::move(name)) {}
    STDMETHODIMP_(UINT32) GetCount() override { return 1; }
    STDMETHODIMP GetStringLength(UINT32 index, UINT32* length) override
    {
        // Index 0 is the only one, matching the count of 1. The length leaves out the terminating
        // zero, so GetString needs one unit more.
        if (length == nullptr || index != 0) return E_INVALIDARG;
        *length = UINT32(m_name.size());
        return S_OK;
    }
    STDMETHODIMP GetString(UINT32 index, WCHAR* text, UINT32 size) override
    {
        if (index != 0) return E_INVALIDARG;
        return CopyText(m_name, text, size);
    }

private:
    std::vector<const IID*> Ids() const override { return {&IID_IDWriteLocalizedStrings}; }
    std::u16string m_name;
};

class FontFamily final : public Object<IDWriteFontFamily> {
public:
    explicit FontFamily(std::u16string name) : m_name(std::move(name)) {}
    STDMETHODIMP GetFamilyNames(IDWriteLocalizedStrings** names) override
    {
        // Makes a new strings object with its own copy of the name for each call; the caller
        // releases it, and it does not depend on the family staying alive.
        if (names == nullptr) return E_INVALIDARG;
        *names = new LocalizedStrings(m_name);
        return S_OK;
    }

private:
    std::vector<const IID*> Ids() const override { return {&IID_IDWriteFontFamily}; }
    std::u16string m_name;
};

class Font final : public Object<IDWriteFont> {
public:
    // Keeps the LOGFONT next to the resolved family, weight and style: GetMetrics uses the
    // resolved values for the vector face and the LOGFONT to measure through GDI.
    Font(std::u16string family, DWRITE_FONT_WEIGHT weight, DWRITE_FONT_STYLE style, const LOGFONTW& logFont)
        : m_family(std::move(family)), m_weight(weight), m_style(style), m_logFont(logFont)
    {
    }
    STDMETHODIMP GetFontFamily(IDWriteFontFamily** family) override
    {
        if (family == nullptr) return E_INVALIDARG;
        *family = new FontFamily(m_family);
        return S_OK;
    }
    STDMETHODIMP_(DWRITE_FONT_WEIGHT) GetWeight() override { return m_weight; }
    STDMETHODIMP_(DWRITE_FONT_STYLE) GetStyle() override { return m_style; }
    STDMETHODIMP_(void) GetMetrics(DWRITE_FONT_METRICS* metrics) override
    {
        if (metrics == nullptr) return;
        // The vector core supplies the em height, which sets the scale for the GDI measurement
        // below, and the fallback metrics should that measurement fail.
        vector::FontSpec spec;
        spec.face = Utf16ToUtf8(m_family);
        spec.weight = int(m_weight);
        spec.italic = m_style != DWRITE_FONT_STYLE_NORMAL;
        const vector::FaceMetrics face = vector::MetricsOf(spec);
        *metrics = {};
        metrics->designUnitsPerEm = uint16_t(face.emHeight);
        // Ascent and descent of the face GDI picks, at one pixel per design unit.
        LOGFONTW sized = m_logFont;
        // A negative lfHeight asks GDI for an em height, a positive one for a cell height. With an
        // em of 2048 the request is -2048, so a measured pixel equals a design unit and needs no
        // scaling.
        sized.lfHeight = -LONG(face.emHeight);
        // Zero lets GDI choose the natural width; a width made for the original height would
        // distort the enlarged font.
        sized.lfWidth = 0;
        HFONT font = CreateFontIndirectW(&sized);
        HDC dc = CreateCompatibleDC(nullptr);
        // The previous font is kept because GDI does not delete a font that is still selected: it
        // has to be put back before DeleteObject.
        HGDIOBJ previous = SelectObject(dc, font);
        TEXTMETRICA gdi{};
        // When this fails, the three values below come from the vector face instead.
        const bool measured = GetTextMetricsA(dc, &gdi) != FALSE;
        SelectObject(dc, previous);
        DeleteObject(font);
        DeleteDC(dc);
        metrics->ascent = uint16_t(measured ? gdi.tmAscent : face.cellAscent);
        metrics->descent = uint16_t(measured ? gdi.tmDescent : face.cellDescent);
        // The fallback is what the line spacing leaves over: a spacing of 2400 with an ascent of
        // 1900 and a descent of 400 gives a gap of 100.
        metrics->lineGap = int16_t(measured ? gdi.tmExternalLeading : face.lineSpacing - face.cellAscent - face.cellDescent);
        // This and the lines below are fixed fractions of the em in integer arithmetic, not values
        // read from the font. An em of 2048 gives position -204, thickness 146 and strikethrough
        // position 614.
        metrics->underlinePosition = int16_t(-face.emHeight / 10);
        // At least 1, so that an em below 14 units does not round down to an invisible line.
        metrics->underlineThickness = uint16_t(std::max(1, face.emHeight / 14));
        // Multiplied before dividing, so rounding down happens once, at the end.
        metrics->strikethroughPosition = int16_t(face.emHeight * 3 / 10);
        metrics->strikethroughThickness = metrics->underlineThickness;
    }

private:
    std::vector<const IID*> Ids() const override { return {&IID_IDWriteFont}; }
    std::u16string m_family;
    DWRITE_FONT_WEIGHT m_weight;
    DWRITE_FONT_STYLE m_style;
    LOGFONTW m_logFont;
};

class GdiInterop final : public Object<IDWriteGdiInterop> {
public:
    // The family is named by the LOGFONT's face, which the text engine's face table
    // resolves to the face GDI itself picks for it.
    STDMETHODIMP CreateFontFromLOGFONT(const LOGFONTW* logFont, IDWriteFont** font) override
    {
        if (font == nullptr) return E_INVALIDARG;
        *font = nullptr;
        if (logFont == nullptr) return E_INVALIDARG;
        std::u16string face = Text16(reinterpret_cast<const WCHAR*>(logFont->lfFaceName), LF_FACESIZE);
        // This name becomes the family that GetFontFamily reports; the LOGFONT stored in the font
        // keeps its empty face name.
        if (face.empty()) face = u"DejaVu Sans";
        // Zero means "don't care" in a LOGFONT and becomes normal weight. Other values are
        // clamped, not refused: 1200 becomes 999 and -5 becomes 1.
        const LONG weight = logFont->lfWeight == 0 ? 400 : std::clamp<LONG>(logFont->lfWeight, 1, 999);
        *font = new Font(face, DWRITE_FONT_WEIGHT(weight),
                         logFont->lfItalic ? DWRITE_FONT_STYLE_ITALIC : DWRITE_FONT_STYLE_NORMAL, *logFont);
        return S_OK;
    }

private:
    std::vector<const IID*> Ids() const override { return {&IID_IDWriteGdiInterop}; }
};

// ---- the factory ----

class WriteFactory final : public Object<IDWriteFactory> {
public:
    STDMETHODIMP CreateTextFormat(const WCHAR* family, IDWriteFontCollection*, DWRITE_FONT_WEIGHT weight,
                                  DWRITE_FONT_STYLE style, DWRITE_FONT_STRETCH stretch, FLOAT size,
                                  const WCHAR* locale, IDWriteTextFormat** format) override
    {
        if (format == nullptr) return E_INVALIDARG;
        *format = nullptr;
        // The size test is written as !(size > 0) so that NaN is refused together with zero and
        // negatives. The family is not looked up here, so an unknown name still makes a format.
        if (family == nullptr || locale == nullptr || !(size > 0) || weight < 1 || weight > 999 ||
            style < DWRITE_FONT_STYLE_NORMAL || style > DWRITE_FONT_STYLE_ITALIC || stretch < 0 || stretch > 9)
            return E_INVALIDARG;
        // Alignment, wrapping, trimming and line spacing are not arguments, so they keep the
        // initial values of TextFormatState until a setter runs.
        auto* made = new TextFormat;
        made->state.family = Text16(family);
        made->state.weight = weight;
        made->state.style = style;
        made->state.stretch = stretch;
        made->state.size = size;
        made->state.locale = Text16(locale);
        *format = made;
        return S_OK;
    }
    STDMETHODIMP CreateTextLayout(const WCHAR* text, UINT32 length, IDWriteTextFormat* format, FLOAT maxWidth,
                                  FLOAT maxHeight, IDWriteTextLayout** layout) override
    {
        if (layout == nullptr) return E_INVALIDARG;
        *layout = nullptr;
        // A cross-cast from the interface to the holder beside it in the same object. It gives
        // null for a format implemented elsewhere, and it also accepts a layout, whose settings
        // then serve as the format.
        const auto* holder = format != nullptr ? dynamic_cast<const FormatHolder*>(format) : nullptr;
        // Null text is allowed with a length of 0 and gives an empty layout. A limit of 0 is
        // accepted; a negative or NaN limit is not.
        if (holder == nullptr || (text == nullptr && length > 0) || !(maxWidth >= 0) || !(maxHeight >= 0))
            return E_INVALIDARG;
        *layout = new TextLayout(*holder, std::u16string(text, text + length), maxWidth, maxHeight);
        return S_OK;
    }
    STDMETHODIMP CreateEllipsisTrimmingSign(IDWriteTextFormat* format, IDWriteInlineObject** sign) override
    {
        if (sign == nullptr) return E_INVALIDARG;
        *sign = nullptr;
        // Checked for null and otherwise unused: the sign is the same for all formats.
        if (format == nullptr) return E_INVALIDARG;
        *sign = new EllipsisSign;
        return S_OK;
    }
    STDMETHODIMP GetGdiInterop(IDWriteGdiInterop** interop) override
    {
        // A new interop object per call; it holds no state, so it does not matter which one a
        // caller uses.
        if (interop == nullptr) return E_INVALIDARG;
        *interop = new GdiInterop;
        return S_OK;
    }

private:
    std::vector<const IID*> Ids() const override { return {&IID_IDWriteFactory}; }
};

}  // namespace

// The pointer leads into the format itself: it shows later setter calls and is valid only while
// the caller keeps the format alive. Null or a foreign format gives null.
const TextFormatState* FormatStateOf(IDWriteTextFormat* format)
{
    const auto* holder = format != nullptr ? dynamic_cast<const FormatHolder*>(format) : nullptr;
    return holder != nullptr ? &holder->state : nullptr;
}

// For null or a foreign layout the outputs are left as they were, so callers should initialise
// them. Otherwise none of the five may be null. The marks keep their call order, and a reader has
// to let later ones override earlier ones.
void MarksOf(IDWriteTextLayout* layout, std::vector<TextRangeMark>* underline, std::vector<TextRangeMark>* strike,
             std::u16string* text, FLOAT* maxWidth, FLOAT* maxHeight)
{
    const auto* ours = layout != nullptr ? dynamic_cast<const TextLayout*>(layout) : nullptr;
    if (ours == nullptr) return;
    *underline = ours->Underline();
    *strike = ours->Strike();
    *text = ours->Text();
    *maxWidth = layout->GetMaxWidth();
    *maxHeight = layout->GetMaxHeight();
}

}  // namespace marlevo::d2d

HRESULT DWriteCreateFactory(DWRITE_FACTORY_TYPE type, REFIID iid, IUnknown** factory)
{
    if (factory == nullptr) return E_INVALIDARG;
    *factory = nullptr;
    if (type != DWRITE_FACTORY_TYPE_SHARED && type != DWRITE_FACTORY_TYPE_ISOLATED) return E_INVALIDARG;
    // A new object starts with one reference, held here for the creator.
    auto* made = new marlevo::d2d::WriteFactory;
    // On success this adds the caller's reference and fills `factory`. The answer is kept because
    // the object may be gone after the next line.
    const HRESULT answer = made->QueryInterface(iid, reinterpret_cast<void**>(factory));
    // Gives up the creator's reference. After a successful query the caller's remains; after an
    // unknown interface ID this was the last one, and the factory is destroyed.
    made->Release();
    return answer;
}
