// What the frame does when it gains or loses the activation, and its help
// command: an open menu closes when the frame is left (not for one of the
// toolkit's popup windows, which never keep the activation); help asked
// over a ribbon element goes to that element's command; an open backstage
// view over the frame takes the focus when the frame is activated, follows
// the frame's size and closes on request.
#include <afx.h>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/AfxMsg.h"
#include "toolkit/controls/KTPopupWindow.h"
#include "toolkit/frames/KTFrameForwarding.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageView.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

void CKTFrameImpl::OnDeactivate()
{
    if (CKTRibbonBar* ribbon = LiveRibbonBar()) ribbon->ExitKeyTipMode(FALSE);
    if (KTToolBarClass::IsCustomizeMode() || CKTPopupMenu::ActivePopup() == nullptr) return;
    if (CKTMenuBar* bar = LiveMenuBar())
        if (CKTToolbarMenuButton* item = bar->OpenItem()) item->OnCancelMode();
}

void CKTFrameImpl::SetBackstageView(CKTRibbonBackstageView* view)
{
    m_pBackstageView = view;
    m_hBackstageView = view != nullptr ? view->GetSafeHwnd() : nullptr;
    if (view == nullptr && m_pRibbonBar != nullptr && ::IsWindow(m_pRibbonBar->GetSafeHwnd()))
        m_pRibbonBar->PostMessage(WM_IDLEUPDATECMDUI);
}

CKTRibbonBackstageView* CKTFrameImpl::GetBackstageView() const
{
    // A view destroyed without saying so is gone with its window.
    if (m_pBackstageView == nullptr || !::IsWindow(m_hBackstageView) ||
        CWnd::FromHandlePermanent(m_hBackstageView) != m_pBackstageView)
        return nullptr;
    return m_pBackstageView;
}

void CKTFrameImpl::CancelBackstageMode()
{
    if (CKTRibbonBackstageView* view = GetBackstageView()) view->SendMessage(WM_CANCELMODE);
}

void CKTFrameImpl::FocusBackstage()
{
    if (CKTRibbonBackstageView* view = GetBackstageView()) view->SetFocus();
}

BOOL CKTFrameImpl::CloseBackstage(BOOL post)
{
    CKTRibbonBackstageView* view = GetBackstageView();
    if (view == nullptr) return FALSE;
    if (post)
        view->PostMessage(WM_CLOSE);
    else
        view->SendMessage(WM_CLOSE);
    return TRUE;
}

void CKTFrameImpl::RepositionBackstage()
{
    CKTRibbonBackstageView* view = GetBackstageView();
    CRect rect;
    if (view == nullptr || m_pRibbonBar == nullptr || !view->GetPlacementRect(rect)) return;
    view->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
}

BOOL CKTFrameImpl::OnHelpCommand()
{
    // F1 over a ribbon element whose tooltip offered help asks help for its command.
    if (m_pRibbonBar == nullptr || !::IsWindow(m_pRibbonBar->GetSafeHwnd())) return FALSE;
    const UINT command = m_pRibbonBar->GetHelpTarget();
    if (command == 0) return FALSE;
    m_pRibbonBar->CloseBackstageOrPopup();
    m_pFrame->PostMessage(WM_COMMANDHELP, 0, LPARAM(0x10000 + command));
    return TRUE;
}

void CKTFrameWnd::OnActivate(UINT state, CWnd* other, BOOL minimized)
{
    KTFrameForward::TakeActivation(m_Impl, state, other, minimized,
                                   [&] { CFrameWnd::OnActivate(state, other, minimized); });
}
