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
    // Outside the tab row the button follows the mouse itself (the tooltip goes when that changes).
    void OnMouseMove(CPoint point) override;
    // The image and the tooltip follow the state: "Pin the Ribbon" while
    // minimised, else "Minimize the Ribbon", each with " (Ctrl+F1)".
    void SetMinimizedState(BOOL minimized);
    // In the tab row the element's own parent; on a category, the category.
    HRESULT get_accParent(IDispatch** parent) override;

    BOOL m_bSecondMode = FALSE;
    // The image shows the minimised ribbon.
    BOOL m_bMinimizedImage = FALSE;
    // The first element of the tab row (else each category shows its own).
    BOOL m_bInTabRowGroup = TRUE;
};
