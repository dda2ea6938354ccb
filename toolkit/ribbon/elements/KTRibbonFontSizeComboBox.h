// The ribbon's font size box: the standard point sizes, kept in numeric
// order; a text that is no number goes to the end.
#pragma once

#include "toolkit/ribbon/elements/KTRibbonComboBox.h"

class CKTRibbonFontSizeComboBox : public CKTRibbonComboBox {
    DECLARE_DYNCREATE(CKTRibbonFontSizeComboBox)
public:
    CKTRibbonFontSizeComboBox();
    CKTRibbonFontSizeComboBox(UINT id, BOOL hasEditBox = TRUE, int width = -1, int simplifiedStyle = 1,
                              BOOL hiddenInNormalMode = FALSE);

    // Adds 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48 and 72.
    void FillStandardSizes();
    // By value: -1 when b is greater, 1 when smaller, 0 when equal or either is no number.
    int CompareItems(const CString& a, const CString& b) const override;
};
