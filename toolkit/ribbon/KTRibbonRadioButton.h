// A ribbon check box with a radio mark.
#pragma once

#include "toolkit/ribbon/KTRibbonCheckBox.h"

class CKTRibbonRadioButton : public CKTRibbonCheckBox {
    DECLARE_DYNCREATE(CKTRibbonRadioButton)
public:
    // Dynamic creation needs a constructor without arguments; the side of the box then stays as
    // the base class sets it.
    CKTRibbonRadioButton() = default;
    CKTRibbonRadioButton(UINT id, LPCSTR text, BOOL boxOnLeft = TRUE);

    void DrawCheckMark(CDC* dc, CRect rect) override;
    void DrawMenuCheckMark(CDC* dc, CRect rect) override;
    void FillAccessibilityData(CWnd* host, CKTAccessibilityData& data) override;
};
