// The frame's side of the bars menu: the dock manager's list shown in a
// popup of the frame (a context menu, or the popup of the bars-menu
// command), its commands routed back after the class library's, and the
// accessibility events of the frame's popups.
#include <afx.h>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/user/WinEvent.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/toolbars/KTDowncast.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

namespace {

BOOL PopupHoldsCommand(CKTPopupMenu& popup, UINT command)
{
    return command != 0 && popup.GetMenuBar()->CommandToIndex(command) >= 0;
}

// The popup was opened by an item of a menu bar (not of another popup).
BOOL IsRootOfMenuBar(CKTPopupMenu& popup)
{
    if (CKTPopupMenu::GetParentPopupMenu(&popup) != nullptr) return FALSE;
    CKTToolbarMenuButton* button = popup.GetParentButton();
    return button != nullptr && DYNAMIC_DOWNCAST(CKTMenuBar, button->m_pWndParent) != nullptr;
}

}  // namespace

BOOL CKTFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return pHandlerInfo == nullptr && m_dockManager.RouteBarCommand(nID, nCode, pExtra);
}

BOOL CKTFrameImpl::FillBarsOrWindowMenu(CKTPopupMenu* popup)
{
    if (popup == nullptr) return TRUE;
    const BOOL customizing = KTToolBarClass::IsCustomizeMode();
    if (PopupHoldsCommand(*popup, m_nBarsMenuCommand)) {
        if (customizing) return FALSE;
        if (m_pDockManager == nullptr) return TRUE;
        HMENU bars = ::CreatePopupMenu();
        m_pDockManager->BuildBarsMenu(bars, m_bBarsMenuToolbarsOnly);
        CKTPopupMenuBar* bar = popup->GetMenuBar();
        bar->RemoveAllButtons();
        bar->ImportFromMenu(bars);
        ::DestroyMenu(bars);
        m_pDockManager->SetBarsMenuShown();
        return TRUE;
    }
    // The application supplies no window menu of its own: the popup keeps
    // its items.
    return !(customizing && PopupHoldsCommand(*popup, m_nWindowMenuCommand));
}

void CKTFrameImpl::NotifyPopupShown(CKTPopupMenu* popup)
{
    // A shown popup that becomes active again (its sub-menu closed) did
    // not start.
    if (popup == nullptr || popup->IsWindowVisible()) return;
    if (IsRootOfMenuBar(*popup)) m_hMenuBarPopup = popup->GetSafeHwnd();
    if (!globalData.bAccessibility) return;
    globalData.NotifyWinEvent(EVENT_SYSTEM_MENUPOPUPSTART, popup->GetSafeHwnd(), OBJID_WINDOW, CHILDID_SELF);
}

void CKTFrameImpl::NotifyPopupClosed(CKTPopupMenu* popup)
{
    if (popup == nullptr) return;
    const HWND window = popup->GetSafeHwnd();
    const BOOL menuBarRoot = window != nullptr && window == m_hMenuBarPopup;
    if (menuBarRoot) m_hMenuBarPopup = nullptr;
    if (!globalData.bAccessibility) return;
    if (menuBarRoot) globalData.NotifyWinEvent(EVENT_SYSTEM_MENUEND, window, OBJID_WINDOW, CHILDID_SELF);
    globalData.NotifyWinEvent(EVENT_SYSTEM_MENUPOPUPEND, window, OBJID_WINDOW, CHILDID_SELF);
    CKTMenuBar* bar = LiveMenuBar();
    if (bar != nullptr && ::GetFocus() == bar->GetSafeHwnd())
        globalData.NotifyWinEvent(EVENT_OBJECT_FOCUS, bar->GetSafeHwnd(), OBJID_CLIENT, CHILDID_SELF);
}
