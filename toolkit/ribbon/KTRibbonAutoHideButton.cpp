/*
 * Leaves drawing to the visual manager and turns a completed click into the ribbon popup, with
 * OnLButtonUp as the test and OnClick as the action.
 */
#include "toolkit/ribbon/KTRibbonAutoHideButton.h"

#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTRibbonAutoHideButton, CKTRibbonCaptionButton)

void CKTRibbonAutoHideButton::OnDraw(CDC* dc)
{
    if (dc == nullptr || m_rect.IsRectEmpty()) return;
    CKTVisualManager::Current()->DrawRibbonAutoHideButton(dc, m_rect, m_bIsHighlighted, CLR_DEFAULT, CLR_DEFAULT);
}

void CKTRibbonAutoHideButton::OnLButtonUp(CPoint point)
{
    if (IsDisabled() || !m_bIsHighlighted || !m_bIsPressed) return;
    OnClick(point);
}

void CKTRibbonAutoHideButton::OnClick(CPoint)
{
    // Both states are cleared before the popup is asked for.
    m_bIsHighlighted = m_bIsPressed = FALSE;
    if (auto* bar = dynamic_cast<CKTRibbonBar*>(GetParentWnd())) bar->ShowRibbonPopup(TRUE);
}
