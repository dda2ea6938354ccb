// The text library offered as the built-in module "DWrite.dll" (export
// DWriteCreateFactory): text formats, text layouts within a maximum size,
// ellipsis trimming signs, and the GDI interop that maps a LOGFONT to a font
// with its family names and metrics. Text is laid out by the vector core's
// paragraph layout with the text engine's faces; sizes are in DIPs.
#pragma once

#include <cstdint>

#include "platform/base/Types.h"
#include "platform/com/ComBase.h"
#include "platform/gdi/Gdi.h"

#ifndef E_NOT_SUFFICIENT_BUFFER
// The Win32 error 122 (0x7A, insufficient buffer) wrapped as an HRESULT. The guard keeps this from
// clashing with system headers that define the same name.
#define E_NOT_SUFFICIENT_BUFFER ((HRESULT)0x8007007A)
#endif

// DWriteCreateFactory accepts both values and treats them alike: a call makes a new factory object
// even for SHARED.
enum DWRITE_FACTORY_TYPE { DWRITE_FACTORY_TYPE_SHARED = 0, DWRITE_FACTORY_TYPE_ISOLATED = 1 };
// The names are landmarks, not the full set. CreateTextFormat takes any weight from 1 to 999, and
// CreateFontFromLOGFONT casts a LOGFONT weight such as 450 straight to this type.
enum DWRITE_FONT_WEIGHT {
    DWRITE_FONT_WEIGHT_THIN = 100,
    DWRITE_FONT_WEIGHT_LIGHT = 300,
    DWRITE_FONT_WEIGHT_NORMAL = 400,
    DWRITE_FONT_WEIGHT_MEDIUM = 500,
    DWRITE_FONT_WEIGHT_SEMI_BOLD = 600,
    DWRITE_FONT_WEIGHT_BOLD = 700,
    DWRITE_FONT_WEIGHT_BLACK = 900
};
enum DWRITE_FONT_STYLE { DWRITE_FONT_STYLE_NORMAL = 0, DWRITE_FONT_STYLE_OBLIQUE = 1, DWRITE_FONT_STYLE_ITALIC = 2 };
// CreateTextFormat accepts 0 to 9, so the unnamed steps between these values are legal too.
enum DWRITE_FONT_STRETCH {
    DWRITE_FONT_STRETCH_UNDEFINED = 0,
    DWRITE_FONT_STRETCH_CONDENSED = 3,
    DWRITE_FONT_STRETCH_NORMAL = 5,
    DWRITE_FONT_STRETCH_EXPANDED = 7,
    DWRITE_FONT_STRETCH_ULTRA_EXPANDED = 9
};
// SetTextAlignment checks a value against the first and last entries, so a new entry has to stay
// between them or that check has to change.
enum DWRITE_TEXT_ALIGNMENT {
    DWRITE_TEXT_ALIGNMENT_LEADING = 0,
    DWRITE_TEXT_ALIGNMENT_TRAILING = 1,
    DWRITE_TEXT_ALIGNMENT_CENTER = 2,
    DWRITE_TEXT_ALIGNMENT_JUSTIFIED = 3
};
// CENTER is the highest value here, not the middle one, and SetParagraphAlignment uses it as its
// upper bound.
enum DWRITE_PARAGRAPH_ALIGNMENT {
    DWRITE_PARAGRAPH_ALIGNMENT_NEAR = 0,
    DWRITE_PARAGRAPH_ALIGNMENT_FAR = 1,
    DWRITE_PARAGRAPH_ALIGNMENT_CENTER = 2
};
enum DWRITE_WORD_WRAPPING { DWRITE_WORD_WRAPPING_WRAP = 0, DWRITE_WORD_WRAPPING_NO_WRAP = 1 };
enum DWRITE_TRIMMING_GRANULARITY {
    DWRITE_TRIMMING_GRANULARITY_NONE = 0,
    DWRITE_TRIMMING_GRANULARITY_CHARACTER = 1,
    DWRITE_TRIMMING_GRANULARITY_WORD = 2
};
enum DWRITE_LINE_SPACING_METHOD { DWRITE_LINE_SPACING_METHOD_DEFAULT = 0, DWRITE_LINE_SPACING_METHOD_UNIFORM = 1 };
// SetTrimming checks the granularity alone; the delimiter fields are stored and handed back as
// given.
struct DWRITE_TRIMMING {
    DWRITE_TRIMMING_GRANULARITY granularity;
    UINT32 delimiter;
    UINT32 delimiterCount;
};
// Counted in UTF-16 units and half-open: {3, 4} covers positions 3 to 6. A range may reach past
// the end of the text, since it is not checked against the text's length.
struct DWRITE_TEXT_RANGE {
    UINT32 startPosition;
    UINT32 length;
};
// A snapshot: the layout computes it anew for each GetMetrics call, so a copy goes stale once a
// setter changes the layout.
struct DWRITE_TEXT_METRICS {
    FLOAT left;
    FLOAT top;
    FLOAT width;
    FLOAT widthIncludingTrailingWhitespace;
    FLOAT height;
    FLOAT layoutWidth;
    FLOAT layoutHeight;
    UINT32 maxBidiReorderingDepth;
    UINT32 lineCount;
};
struct DWRITE_LINE_METRICS {
    UINT32 length;
    UINT32 trailingWhitespaceLength;
    UINT32 newlineLength;
    FLOAT height;
    FLOAT baseline;
    BOOL isTrimmed;
};
// Vertical measures are in design units. To scale one to a font size, multiply by the size and
// divide by designUnitsPerEm: 1900 units of 2048 at size 16 give about 14.8.
struct DWRITE_FONT_METRICS {
    uint16_t designUnitsPerEm;
    uint16_t ascent;
    uint16_t descent;
    int16_t lineGap;
    uint16_t capHeight;
    uint16_t xHeight;
    // Measured upwards from the baseline, so an underline below it has a negative position.
    int16_t underlinePosition;
    uint16_t underlineThickness;
    int16_t strikethroughPosition;
    uint16_t strikethroughThickness;
};

// Adds no methods of its own, so a caller can do no more than hold the sign and pass it to
// SetTrimming, which accepts just the kind made by CreateEllipsisTrimmingSign.
struct IDWriteInlineObject : public IUnknown {
protected:
    // Protected and not virtual, here and in the interfaces below, so that callers cannot delete
    // through an interface pointer and have to use Release.
    ~IDWriteInlineObject() = default;
};

// The order of the virtual methods fixes their vtable slots, so code calling through these
// interfaces has to be rebuilt after a method is moved or inserted.
struct IDWriteTextFormat : public IUnknown {
    STDMETHOD(SetTextAlignment)(DWRITE_TEXT_ALIGNMENT alignment) PURE;
    STDMETHOD(SetParagraphAlignment)(DWRITE_PARAGRAPH_ALIGNMENT alignment) PURE;
    STDMETHOD(SetWordWrapping)(DWRITE_WORD_WRAPPING wrapping) PURE;
    // With a sign (an ellipsis) the last line that fits ends in it.
    STDMETHOD(SetTrimming)(const DWRITE_TRIMMING* trimming, IDWriteInlineObject* sign) PURE;
    // Uniform: baselines `spacing` apart, `baseline` below each line's top (0 included).
    STDMETHOD(SetLineSpacing)(DWRITE_LINE_SPACING_METHOD method, FLOAT spacing, FLOAT baseline) PURE;
    STDMETHOD_(DWRITE_TEXT_ALIGNMENT, GetTextAlignment)() PURE;
    STDMETHOD_(DWRITE_PARAGRAPH_ALIGNMENT, GetParagraphAlignment)() PURE;
    STDMETHOD_(DWRITE_WORD_WRAPPING, GetWordWrapping)() PURE;
    // The sign comes back with a reference added for the caller, who releases it; it is null when
    // none is set.
    STDMETHOD(GetTrimming)(DWRITE_TRIMMING* trimming, IDWriteInlineObject** sign) PURE;
    STDMETHOD(GetLineSpacing)(DWRITE_LINE_SPACING_METHOD* method, FLOAT* spacing, FLOAT* baseline) PURE;
    // Leaves out the terminating zero, so GetFontFamilyName needs a buffer of at least this length
    // plus one.
    STDMETHOD_(UINT32, GetFontFamilyNameLength)() PURE;
    STDMETHOD(GetFontFamilyName)(WCHAR* name, UINT32 size) PURE;
    STDMETHOD_(DWRITE_FONT_WEIGHT, GetFontWeight)() PURE;
    STDMETHOD_(DWRITE_FONT_STYLE, GetFontStyle)() PURE;
    STDMETHOD_(DWRITE_FONT_STRETCH, GetFontStretch)() PURE;
    STDMETHOD_(FLOAT, GetFontSize)() PURE;
    STDMETHOD(GetLocaleName)(WCHAR* name, UINT32 size) PURE;

protected:
    ~IDWriteTextFormat() = default;
};

// A layout starts with a copy of the format's settings. The inherited setters change the layout's
// copy and leave the format alone.
struct IDWriteTextLayout : public IDWriteTextFormat {
    STDMETHOD(SetMaxWidth)(FLOAT maxWidth) PURE;
    STDMETHOD(SetMaxHeight)(FLOAT maxHeight) PURE;
    STDMETHOD(SetUnderline)(BOOL hasUnderline, DWRITE_TEXT_RANGE range) PURE;
    STDMETHOD(SetStrikethrough)(BOOL hasStrikethrough, DWRITE_TEXT_RANGE range) PURE;
    // Reports the latest mark covering the position, with the range that mark was set with. Later
    // marks may have overridden other parts of that range.
    STDMETHOD(GetUnderline)(UINT32 position, BOOL* hasUnderline, DWRITE_TEXT_RANGE* range) PURE;
    STDMETHOD(GetStrikethrough)(UINT32 position, BOOL* hasStrikethrough, DWRITE_TEXT_RANGE* range) PURE;
    STDMETHOD_(FLOAT, GetMaxWidth)() PURE;
    STDMETHOD_(FLOAT, GetMaxHeight)() PURE;
    STDMETHOD(GetMetrics)(DWRITE_TEXT_METRICS* metrics) PURE;
    // The lines' metrics; E_NOT_SUFFICIENT_BUFFER with the count when `count` is short.
    STDMETHOD(GetLineMetrics)(DWRITE_LINE_METRICS* lines, UINT32 count, UINT32* actualCount) PURE;

protected:
    ~IDWriteTextLayout() = default;
};

// Holds a single name in this library, so index 0 is the valid one.
struct IDWriteLocalizedStrings : public IUnknown {
    STDMETHOD_(UINT32, GetCount)() PURE;
    STDMETHOD(GetStringLength)(UINT32 index, UINT32* length) PURE;
    STDMETHOD(GetString)(UINT32 index, WCHAR* text, UINT32 size) PURE;

protected:
    ~IDWriteLocalizedStrings() = default;
};

struct IDWriteFontFamily : public IUnknown {
    STDMETHOD(GetFamilyNames)(IDWriteLocalizedStrings** names) PURE;

protected:
    ~IDWriteFontFamily() = default;
};

struct IDWriteFont : public IUnknown {
    STDMETHOD(GetFontFamily)(IDWriteFontFamily** family) PURE;
    STDMETHOD_(DWRITE_FONT_WEIGHT, GetWeight)() PURE;
    STDMETHOD_(DWRITE_FONT_STYLE, GetStyle)() PURE;
    // Has no result to report an error with: a null pointer is ignored.
    STDMETHOD_(void, GetMetrics)(DWRITE_FONT_METRICS* metrics) PURE;

protected:
    ~IDWriteFont() = default;
};

struct IDWriteGdiInterop : public IUnknown {
    // The face GDI picks for the LOGFONT; its family is named by the LOGFONT's face name.
    STDMETHOD(CreateFontFromLOGFONT)(const LOGFONTW* logFont, IDWriteFont** font) PURE;

protected:
    ~IDWriteGdiInterop() = default;
};

struct IDWriteFontCollection;

struct IDWriteFactory : public IUnknown {
    // A size not above 0 is E_INVALIDARG; an unknown family falls back as the text engine's face table does.
    STDMETHOD(CreateTextFormat)(const WCHAR* familyName, IDWriteFontCollection* collection, DWRITE_FONT_WEIGHT weight,
                                DWRITE_FONT_STYLE style, DWRITE_FONT_STRETCH stretch, FLOAT size,
                                const WCHAR* localeName, IDWriteTextFormat** format) PURE;
    // `length` decides how much text is taken, so no terminating zero is needed and zeros inside
    // the text are kept. `text` may be null when `length` is 0.
    STDMETHOD(CreateTextLayout)(const WCHAR* text, UINT32 length, IDWriteTextFormat* format, FLOAT maxWidth,
                                FLOAT maxHeight, IDWriteTextLayout** layout) PURE;
    // The format has to be non-null, but the sign takes nothing from it and can serve other
    // formats.
    STDMETHOD(CreateEllipsisTrimmingSign)(IDWriteTextFormat* format, IDWriteInlineObject** sign) PURE;
    STDMETHOD(GetGdiInterop)(IDWriteGdiInterop** interop) PURE;

protected:
    ~IDWriteFactory() = default;
};

// Defined in DWriteObjects.cpp, where the Ids() lists of the objects refer to them.
extern const IID IID_IDWriteFactory;
extern const IID IID_IDWriteTextFormat;
extern const IID IID_IDWriteTextLayout;
extern const IID IID_IDWriteInlineObject;
extern const IID IID_IDWriteGdiInterop;
extern const IID IID_IDWriteFont;
extern const IID IID_IDWriteFontFamily;
extern const IID IID_IDWriteLocalizedStrings;
MARLEVO_INTERFACE_ID(IDWriteFactory, IID_IDWriteFactory)
MARLEVO_INTERFACE_ID(IDWriteTextFormat, IID_IDWriteTextFormat)
MARLEVO_INTERFACE_ID(IDWriteTextLayout, IID_IDWriteTextLayout)
MARLEVO_INTERFACE_ID(IDWriteInlineObject, IID_IDWriteInlineObject)
MARLEVO_INTERFACE_ID(IDWriteGdiInterop, IID_IDWriteGdiInterop)
MARLEVO_INTERFACE_ID(IDWriteFont, IID_IDWriteFont)
MARLEVO_INTERFACE_ID(IDWriteFontFamily, IID_IDWriteFontFamily)
MARLEVO_INTERFACE_ID(IDWriteLocalizedStrings, IID_IDWriteLocalizedStrings)

HRESULT DWriteCreateFactory(DWRITE_FACTORY_TYPE type, REFIID iid, IUnknown** factory);
