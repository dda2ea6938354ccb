// The button that minimises the ribbon and brings it back.
#pragma once

#include "toolkit/ribbon/KTRibbonButton.h"

class CKTRibbonBar;

class CKTRibbonMinimizeButton : public CKTRibbonButton {
    DECLARE_DYNCREATE(CKTRibbonMinimizeButton)
public:
    CKTRibbonMinimizeButton() = default;
    explicit CKTRibbonMinimizeButton(CKTRibbonBar* bar);

    // The second mode shows a chevron instead of the pin while minimised.
    BOOL IsSecondMode() const { return m_bSecondMode; }

    // The look's image, as large as it asks; nothing and 0 x 0 in auto-hide mode.
    CSize GetImageSize(BOOL small) const override;
    CSize GetRegularSize(CDC* dc) override;
    void DrawImage(CDC* dc, BOOL small, CRect rect) override;
    // Minimises or expands the ribbon (not in auto-hide mode).
    void OnClick(CPoint point) override;

    BOOL m_bSecondMode = FALSE;
    // The image shows the minimised ribbon.
    BOOL m_bMinimizedImage = FALSE;
};
