/*
 * Fills a combo box with the standard sizes and orders its items by numeric value. Both
 * constructors choose the ascending sort mode, which goes with CompareItems; that reads the two
 * texts as numbers through ReadSize.
 */
#include "toolkit/ribbon/elements/KTRibbonFontSizeComboBox.h"

#include "toolkit/ribbon/description/KTTagManager.h"

IMPLEMENT_DYNCREATE(CKTRibbonFontSizeComboBox, CKTRibbonComboBox)

namespace {

constexpr int kStandardSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// A size written as a number (the tag manager reads any text, a word as 0).
BOOL ReadSize(const CString& text, double& value)
{
    CString trimmed = text;
    trimmed.Trim();
    // Only number characters with at least one digit among them pass: "1e1" does, "12 pt" and "-"
    // do not.
    if (trimmed.IsEmpty() || trimmed.SpanIncluding("0123456789.+-eE") != trimmed ||
        trimmed.FindOneOf("0123456789") < 0)
        return FALSE;
    return CKTTagManager::ParseDouble(trimmed, value);
}

}  // namespace

CKTRibbonFontSizeComboBox::CKTRibbonFontSizeComboBox() { m_nSortMode = kAscending; }

CKTRibbonFontSizeComboBox::CKTRibbonFontSizeComboBox(UINT id, BOOL hasEditBox, int width, int simplifiedStyle,
                                                     BOOL hiddenInNormalMode)
    : CKTRibbonComboBox(id, hasEditBox, width, nullptr, -1, kAscending, simplifiedStyle, hiddenInNormalMode)
{
    FillStandardSizes();
}

void CKTRibbonFontSizeComboBox::FillStandardSizes()
{
    for (const int size : kStandardSizes) {
        CString text;
        text.Format("%d", size);
        AddItem(text);
    }
}

int CKTRibbonFontSizeComboBox::CompareItems(const CString& a, const CString& b) const
{
    double first = 0.0, second = 0.0;
    if (!ReadSize(a, first) || !ReadSize(b, second)) return 0;
    // Values decide, not letters: "10" against "9" gives 1, where a text comparison would put "10"
    // first.
    if (second > first) return -1;
    return second < first ? 1 : 0;
}
