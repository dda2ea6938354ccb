// The ribbon combo box; the commands combo keeps the colour its images were tinted for.
#pragma once

#include "toolkit/ribbon/KTRibbonEdit.h"

class CKTRibbonComboBox : public CKTRibbonEdit {
public:
    COLORREF m_clrCommandImages = COLORREF(-1);
    BOOL ClosesPopupOnTab() const override { return TRUE; }
};
