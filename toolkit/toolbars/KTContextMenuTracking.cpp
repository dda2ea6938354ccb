// Context menus shown through the toolkit's popup menus, and the modal
// tracking that hands the chosen command back instead of sending it.
#include "toolkit/toolbars/KTContextMenuManager.h"

#include "platform/afxwin/CWinThread.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace {

// The owner's first ancestor that is no child window.
CWnd* TopLevelOf(CWnd* window)
{
    while (window != nullptr && (window->GetStyle() & WS_CHILD) != 0 && window->GetParent() != nullptr)
        window = window->GetParent();
    return window;
}

}  // namespace

CKTPopupMenu* CKTContextMenuManager::ShowPopupMenuHandle(HMENU menu, int x, int y, CWnd* owner, BOOL ownMessage,
                                                         BOOL /*autoDestroy*/, BOOL rightAlign)
{
    if (owner == nullptr || owner->GetSafeHwnd() == nullptr) return nullptr;
    if (m_trackCreation) ownMessage = TRUE;
    CWnd* receiver = ownMessage ? owner : TopLevelOf(owner);
    auto* popup = new CKTPopupMenu;
    popup->KeepMenuHandle();
    popup->m_bTrackMode = m_trackCreation;
    popup->m_bRightAlign = rightAlign;
    if (!m_keepActiveMenu)
        if (CKTPopupMenu* active = CKTPopupMenu::ActivePopup()) active->SendMessage(WM_CLOSE);
    if (!popup->CreatePopup(receiver, x, y, menu, FALSE, TRUE)) {
        delete popup;
        return nullptr;
    }
    return popup;
}

BOOL CKTContextMenuManager::ShowPopupMenu(UINT resourceId, int x, int y, CWnd* owner, BOOL ownMessage, BOOL rightAlign)
{
    HMENU menu = GetMenuById(resourceId);
    HMENU sub = menu != nullptr ? ::GetSubMenu(menu, 0) : nullptr;
    if (sub == nullptr) return FALSE;
    if (x == -1 && y == -1 && owner != nullptr && owner->GetSafeHwnd() != nullptr) {
        CPoint origin(0, 0);
        owner->ClientToScreen(&origin);
        x = origin.x + 5;
        y = origin.y + 5;
    }
    return ShowPopupMenuHandle(sub, x, y, owner, ownMessage, TRUE, rightAlign) != nullptr;
}

UINT CKTContextMenuManager::TrackPopupMenu(HMENU menu, int x, int y, CWnd* owner, BOOL rightAlign)
{
    m_result = 0;
    CKTPopupMenuBar::TrackedCommand() = 0;
    m_trackCreation = TRUE;
    m_tracking = TRUE;
    m_cancelRequested = FALSE;
    CKTPopupMenu* popup = ShowPopupMenuHandle(menu, x, y, owner, TRUE, TRUE, rightAlign);
    m_trackCreation = FALSE;
    // The popup deletes itself: the loop knows it by its window only.
    const HWND popupWindow = popup != nullptr ? popup->GetSafeHwnd() : nullptr;
    const HWND ownerWindow = owner != nullptr ? owner->GetSafeHwnd() : nullptr;
    BOOL quit = FALSE;
    WPARAM quitCode = 0;
    MSG message{};
    while (::IsWindow(popupWindow)) {
        if (m_cancelRequested || (m_watchOwner && !::IsWindow(ownerWindow))) {
            ::DestroyWindow(popupWindow);
            break;
        }
        if (!::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::WaitMessage();
            continue;
        }
        if (message.message == WM_QUIT) {
            quit = TRUE;
            quitCode = message.wParam;
            break;
        }
        const BOOL closingPress =
            message.message == WM_NCLBUTTONDOWN || (message.message == WM_RBUTTONDOWN && m_closeOnRightPress);
        if (closingPress && message.hwnd != popupWindow && !::IsChild(popupWindow, message.hwnd)) {
            ::DestroyWindow(popupWindow);
            ::PostMessage(message.hwnd, message.message, message.wParam, message.lParam);
            break;
        }
        if (!AfxPreTranslateMessage(&message)) {
            ::TranslateMessage(&message);
            ::DispatchMessage(&message);
        }
    }
    // Every way out ends the same: the popup gone, the flags clear.
    if (::IsWindow(popupWindow)) ::DestroyWindow(popupWindow);
    m_result = quit ? 0 : CKTPopupMenuBar::TrackedCommand();
    CKTPopupMenuBar::TrackedCommand() = 0;
    m_tracking = FALSE;
    m_cancelRequested = FALSE;
    if (quit) ::PostQuitMessage(static_cast<int>(quitCode));
    return m_result;
}
