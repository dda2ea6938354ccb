/*
 * Gives a ribbon button that reports no size of its own and hangs its key tip from the panel's
 * edge while m_pPanel is set.
 */
#include "toolkit/ribbon/KTRibbonLaunchButton.h"

#include "toolkit/ribbon/KTRibbonPanel.h"

IMPLEMENT_DYNCREATE(CKTRibbonLaunchButton, CKTRibbonButton)

CSize CKTRibbonLaunchButton::GetRegularSize(CDC* dc)
{
    if (m_pPanel != nullptr) return CSize(0, 0);
    return CKTRibbonButton::GetRegularSize(dc);
}

void CKTRibbonLaunchButton::FillAccessibilityData(CWnd* host, CKTAccessibilityData& data)
{
    CKTRibbonButton::FillAccessibilityData(host, data);
    // Added after the base call, so the state bits set there are kept.
    data.m_bAccState |= STATE_SYSTEM_HASPOPUP;
}

CRect CKTRibbonLaunchButton::GetKeyTipRect(CDC* dc, BOOL forMenu)
{
    if (m_pPanel == nullptr) return CKTRibbonButton::GetKeyTipRect(dc, forMenu);
    const CSize size = GetKeyTipSize(dc);
    if (size.cx <= 0 || size.cy <= 0 || m_rect.IsRectEmpty()) return CRect();
    // With a panel ending at 300 and a tip 16 wide, the tip spans 284 to 300.
    const int right = m_pPanel->GetRect().right;
    return CRect(right - size.cx, m_rect.bottom, right, m_rect.bottom + size.cy);
}
