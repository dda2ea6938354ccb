#include "toolkit/ribbon/KTRibbonLaunchButton.h"

IMPLEMENT_DYNCREATE(CKTRibbonLaunchButton, CKTRibbonButton)

CSize CKTRibbonLaunchButton::GetRegularSize(CDC* dc)
{
    if (m_pPanel != nullptr) return CSize(0, 0);
    return CKTRibbonButton::GetRegularSize(dc);
}

void CKTRibbonLaunchButton::FillAccessibilityData(CWnd* host, CKTAccessibilityData& data)
{
    CKTRibbonButton::FillAccessibilityData(host, data);
    data.m_bAccState |= STATE_SYSTEM_HASPOPUP;
}
