#include "toolkit/ribbon/KTRibbonLaunchButton.h"

IMPLEMENT_DYNCREATE(CKTRibbonLaunchButton, CKTRibbonButton)

CSize CKTRibbonLaunchButton::GetRegularSize(CDC* dc)
{
    if (m_pPanel != nullptr) return CSize(0, 0);
    return CKTRibbonButton::GetRegularSize(dc);
}
