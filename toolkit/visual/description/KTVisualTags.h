// Reading and writing helpers shared by the visual description records.
// The reader sees only the top-level items of its text and is strict about
// values: booleans are "TRUE" in any case, doubles must be finite, colour
// components are clamped to 0..255; a value it refuses leaves the field
// as it was. The writer appends items to one output, leaving out values
// equal to the default it is given.
#pragma once

#include <afx.h>

#include "platform/mfc/Array.h"

#include "toolkit/core/KTColor.h"
#include "toolkit/ribbon/description/KTBaseInfo.h"
#include "toolkit/ribbon/description/KTTagManager.h"

class CKTBrush;
class CKTTextFormat;

class CKTVisualTagReader : public CKTTagManager {
public:
    explicit CKTVisualTagReader(const CString& text) : CKTTagManager(text, TRUE) {}

    BOOL Block(LPCSTR name, CString& value) { return ExcludeTag(name, value); }
    int List(LPCSTR name, CStringArray& values) { return ExcludeChildTags(name, values); }
    BOOL Flag(LPCSTR name, BOOL& value);
    // Decimal, the low 32 bits (values written unsigned come back signed).
    BOOL Integer(LPCSTR name, int& value);
    BOOL Finite(LPCSTR name, double& value);
    // A finite value of at least 0 (a negative one reads as 0).
    BOOL NonNegative(LPCSTR name, double& value);
    // The item parsed into a value that starts at start, clamped to low..high.
    int Ranged(LPCSTR name, int low, int high, int start = 0);
    BOOL Color(LPCSTR name, COLORREF& value);
    BOOL ColorF(LPCSTR name, CKTColor& value);
    BOOL Rectangle(LPCSTR name, CRect& value);
    BOOL Location(LPCSTR name, CPoint& value);
    BOOL Extent(LPCSTR name, CSize& value);
    BOOL ExtentF(LPCSTR name, double& width, double& height);
    BOOL Raw(LPCSTR name, CString& value) { return ExcludeTag(name, value); }
    BOOL Text(LPCSTR name, CString& value) { return ReadStringDecoded(name, value); }
    BOOL Brush(LPCSTR name, CKTBrush& value);
    BOOL Format(LPCSTR name, CKTTextFormat& value);
    // The "NAME" (raw) and "VALUE" (signed) of an id block.
    BOOL Id(LPCSTR name, CKTBaseInfo::XID& value);

    // Colour components clamped to 0..255.
    static BOOL ParseClampedColor(const CString& text, COLORREF& value);
};

class CKTVisualTagWriter {
public:
    explicit CKTVisualTagWriter(CString& text) : m_text(text) {}

    void Flag(LPCSTR name, BOOL value, BOOL defaultValue);
    void Integer(LPCSTR name, int value, int defaultValue);
    // Written as an unsigned number; read back signed.
    void Unsigned(LPCSTR name, int value, int defaultValue);
    void Finite(LPCSTR name, double value, double defaultValue);
    void Color(LPCSTR name, COLORREF value, COLORREF defaultValue = static_cast<COLORREF>(-1));
    void ColorF(LPCSTR name, const CKTColor& value, const CKTColor& defaultValue = CKTColor());
    void Rectangle(LPCSTR name, const CRect& value);
    void Location(LPCSTR name, const CPoint& value);
    void Extent(LPCSTR name, const CSize& value);
    void ExtentF(LPCSTR name, double width, double height);
    void Raw(LPCSTR name, const CString& value);
    void Text(LPCSTR name, const CString& value);
    void Brush(LPCSTR name, const CKTBrush& value);
    void Format(LPCSTR name, const CKTTextFormat& value);
    void Id(LPCSTR name, const CKTBaseInfo::XID& value);
    // A sub-block, left out when its inner text is empty unless always.
    void Block(LPCSTR name, const CString& inner, BOOL always = FALSE);

private:
    CString& m_text;
};

// Raises the invalid-argument exception for an index outside 0..count-1.
void CheckThemeIndex(int index, INT_PTR count);

// A number format given by a description: accepted only when it is literal
// text, "%%" and exactly one floating conversion with at most two digits of
// width and of precision.
BOOL IsSafeNumberFormat(const CString& format);

// Takes "VISUAL_THEMES" out of the reader's text and hands every
// "VISUAL_THEME" block in it, in order, to readTheme.
template <class ReadTheme>
void ReadThemeBlocks(CKTTagManager& manager, ReadTheme readTheme)
{
    CString themes;
    if (!manager.ExcludeTag("VISUAL_THEMES", themes))
        return;
    CKTTagManager reader(themes, TRUE);
    CStringArray items;
    reader.ExcludeChildTags("VISUAL_THEME", items);
    for (INT_PTR i = 0; i < items.GetSize(); ++i)
        readTheme(items[i]);
}

// "VISUAL_THEMES" with one "VISUAL_THEME" block per theme, each written even
// when empty; nothing without themes.
template <class WriteTheme>
void WriteThemeBlocks(CString& text, int count, WriteTheme writeTheme)
{
    if (count <= 0)
        return;
    CString themes;
    for (int i = 0; i < count; ++i) {
        CString theme;
        writeTheme(theme, i);
        CKTTagManager::WriteItem(themes, "VISUAL_THEME", theme, TRUE);
    }
    CKTTagManager::WriteItem(text, "VISUAL_THEMES", themes, TRUE);
}

// The theme operations of a record whose current colours and themes are one
// colour type, read into a record that starts at the type's start values.
template <class Colors>
struct CKTColorSetTags {
    BOOL (*read)(const CString&, Colors&);
    void (*write)(CString&, const Colors&);

    BOOL AddTheme(const CString& text, CArray<Colors, const Colors&>& themes) const
    {
        Colors colors;
        read(text, colors);
        themes.Add(colors);
        return TRUE;
    }

    void WriteTheme(CString& text, const CArray<Colors, const Colors&>& themes, int index) const
    {
        CheckThemeIndex(index, themes.GetSize());
        write(text, themes[index]);
    }
};
