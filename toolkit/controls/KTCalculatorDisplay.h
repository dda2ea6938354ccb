// The calculator's display: a toolbar button whose label is the shown text,
// with the memory indicator.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/toolbars/KTToolbarButton.h"

class CKTCalculator;

class CCalculatorDisplay : public CKTToolbarButton {
    DECLARE_SERIAL(CCalculatorDisplay)
public:
    CCalculatorDisplay();

    void Paint(CDC* dc, const CRect& rect, CKTToolBarImages* images, BOOL horizontal = TRUE, BOOL customizing = FALSE,
               BOOL highlighted = FALSE, BOOL drawBorder = TRUE, BOOL grayDisabledButtons = TRUE) override;
    void OnAttachToParent(CWnd* parent) override;
    // Role 42 (text), "CalcEditbox", "Edit", the label as the value.
    BOOL FillAccData(CWnd* window, CKTAccessibilityData& data) const override;

    BOOL memorySet = FALSE;                // the memory holds a value: "M" is shown
    CKTCalculator* calculator = nullptr;  // the bar, once attached
};
