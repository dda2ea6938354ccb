// A panel's dialog launcher: a small square in the caption's right corner
// whose rectangle the panel computes.
#pragma once

#include "toolkit/ribbon/KTRibbonButton.h"

class CKTRibbonPanel;

class CKTRibbonLaunchButton : public CKTRibbonButton {
    DECLARE_DYNCREATE(CKTRibbonLaunchButton)
public:
    CKTRibbonLaunchButton() = default;

    // Sized by its panel while it has one.
    CSize GetRegularSize(CDC* dc) override;
    // The button's record; it opens a dialog (has a popup).
    void FillAccessibilityData(CWnd* host, CKTAccessibilityData& data) override;
    // On a panel: right-aligned with the panel's right edge, just under the launcher.
    CRect GetKeyTipRect(CDC* dc, BOOL forMenu) override;
    CKTRibbonPanel* GetPanel() const { return m_pPanel; }

    CKTRibbonPanel* m_pPanel = nullptr;
};
