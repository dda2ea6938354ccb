/*
 * Draws the ribbon's minimise toggle and passes its clicks to the ribbon bar that is its parent
 * window. The bar is found by a cast at each use, so a button without one draws the expanded state
 * and ignores clicks. The drawing asks the bar for its state, while the tooltip follows what
 * SetMinimizedState was last told. The placement read in the constructor decides how the mouse is
 * tracked and which accessible parent is reported.
 */
#include "toolkit/ribbon/KTRibbonMinimizeButton.h"

#include "platform/a11y/Accessible.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButtonsGroup.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/ribbon/KTRibbonStrings.h"
#include "toolkit/ribbon/customize/KTKeyHelper.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTRibbonMinimizeButton, CKTRibbonButton)

CKTRibbonMinimizeButton::CKTRibbonMinimizeButton(CKTRibbonBar* bar)
{
    SetParentWnd(bar);
    m_nID = static_cast<UINT>(-1);
    m_bInTabRowGroup = bar == nullptr || bar->m_nMinimizeButtonPlacement == 0;
    SetMinimizedState(bar != nullptr && bar->IsMinimized());
}

void CKTRibbonMinimizeButton::SetMinimizedState(BOOL minimized)
{
    m_bMinimizedImage = minimized;
    // The accelerator is filled in just to have its key text formatted; nothing is bound to the
    // key here.
    ACCEL accel{FVIRTKEY | FCONTROL, VK_F1, 0};
    CString keys;
    CKTKeyHelper(&accel).FormatKeyText(keys);
    const CString text = KTLoadToolkitString(minimized ? ktribbon_strings::kPinRibbon : ktribbon_strings::kMinimizeRibbon);
    SetToolTipText(text + " (" + keys + ")");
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
        // Each measuring sets the flag anew, so leaving auto-hide mode enables the button again at
        // the next layout.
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

HRESULT CKTRibbonMinimizeButton::get_accParent(IDispatch** parent)
{
    // A null out pointer goes to the base as well, which keeps the write below valid.
    if (m_bInTabRowGroup || parent == nullptr) return CKTRibbonButton::get_accParent(parent);
    *parent = nullptr;
    VARIANT end;
    ::VariantInit(&end);
    // On failure the caller gets S_FALSE with the parent already set to null.
    if (CKTRibbonButtonsGroup::NavigateToObject(GetParentCategory(), &end) != S_OK) return S_FALSE;
    *parent = end.pdispVal;
    return S_OK;
}

void CKTRibbonMinimizeButton::OnMouseMove(CPoint point)
{
    CKTRibbonButton::OnMouseMove(point);
    if (m_bInTabRowGroup) return;
    const BOOL hot = !m_rect.IsRectEmpty() && m_rect.PtInRect(point);
    // Going on only when the state flips keeps the tooltip from being dismissed at every mouse
    // move over the button.
    if (hot == m_bIsHighlighted) return;
    m_bIsHighlighted = hot;
    // The tip of the window that holds the button goes: a popup's, else the bar's.
    if (CKTRibbonPanelMenuBar* holder = GetParentMenuBar(); holder != nullptr && holder->GetSafeHwnd() != nullptr)
        holder->PopToolTip();
    else if (CKTRibbonBar* bar = GetOwnerRibbonBar(); bar != nullptr && bar->GetSafeHwnd() != nullptr)
        bar->PopToolTip();
    Redraw();
}
