#include "toolkit/ribbon/KTRibbonMinimizeButton.h"

#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTRibbonMinimizeButton, CKTRibbonButton)

CKTRibbonMinimizeButton::CKTRibbonMinimizeButton(CKTRibbonBar* bar)
{
    SetParentWnd(bar);
    m_nID = static_cast<UINT>(-1);
    if (bar != nullptr) m_bMinimizedImage = bar->IsMinimized();
}

namespace {

CKTRibbonBar* BarOf(const CKTBaseRibbonElement& element) { return dynamic_cast<CKTRibbonBar*>(element.GetParentWnd()); }

}  // namespace

CSize CKTRibbonMinimizeButton::GetImageSize(BOOL) const
{
    return CKTVisualManager::Current()->GetRibbonMinimizeButtonImageSize();
}

CSize CKTRibbonMinimizeButton::GetRegularSize(CDC* dc)
{
    CKTRibbonBar* bar = BarOf(*this);
    if (bar != nullptr && bar->IsAutoHideMode()) {
        m_bIsDisabled = TRUE;
        return CSize(0, 0);
    }
    m_bIsDisabled = FALSE;
    return CKTRibbonButton::GetRegularSize(dc);
}

void CKTRibbonMinimizeButton::DrawImage(CDC* dc, BOOL, CRect rect)
{
    if (dc == nullptr || rect.IsRectEmpty()) return;
    CKTRibbonBar* bar = BarOf(*this);
    CKTVisualManager::Current()->DrawRibbonMinimizeButton(dc, this, bar != nullptr && bar->IsMinimized());
}

void CKTRibbonMinimizeButton::OnClick(CPoint)
{
    CKTRibbonBar* bar = BarOf(*this);
    if (bar == nullptr || bar->IsAutoHideMode()) return;
    bar->ToggleMinimizeState();
    Redraw();
}
