// Context menus shown through the toolkit's popup menus, and the modal
// tracking that hands the chosen command back instead of sending it.
#include "toolkit/toolbars/KTContextMenuManager.h"

#include "platform/afxwin/CWinThread.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/dialogs/sheet/KTPropertyPage.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace {

// The owner's first ancestor that is no child window.
CWnd* TopLevelOf(CWnd* window)
{
    while (window != nullptr && (window->GetStyle() & WS_CHILD) != 0 && window->GetParent() != nullptr)
        window = window->GetParent();
    return window;
}

bool IsDialogOrPage(const CWnd* window)
{
    return dynamic_cast<const CKTDialog*>(window) != nullptr || dynamic_cast<const CKTPropertyPage*>(window) != nullptr;
}

// The dialog or property page that holds the owner (known by its window,
// which may go while the menu is open) hears which popup menu is open, null
// when it closes, so its own keys leave the menu alone.
void TellHoldingDialog(HWND holder, CKTPopupMenu* menu)
{
    CWnd* parent = ::IsWindow(holder) ? CWnd::FromHandlePermanent(holder) : nullptr;
    if (auto* dialog = dynamic_cast<CKTDialog*>(parent))
        dialog->SetActivePopupMenu(menu);
    else if (auto* page = dynamic_cast<CKTPropertyPage*>(parent))
        page->SetActivePopupMenu(menu);
}

}  // namespace

CKTPopupMenu* CKTContextMenuManager::ShowPopupMenuHandle(HMENU menu, int x, int y, CWnd* owner, BOOL ownMessage,
                                                         BOOL /*autoDestroy*/, BOOL rightAlign)
{
    if (owner == nullptr || owner->GetSafeHwnd() == nullptr) return nullptr;
    if (m_trackCreation) ownMessage = TRUE;
    // A dialog's commands would go to the window above it: its menus send
    // their commands to the dialog itself or are not shown.
    if (!ownMessage && IsDialogOrPage(owner)) return nullptr;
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
    // Without an application object the menu is still tracked; only the
    // idle work that keeps command states current needs the thread object.
    CWinThread* thread = AfxGetThread();
    CKTPopupMenuBar::TrackedCommand() = 0;
    m_trackCreation = TRUE;
    m_tracking = TRUE;
    m_cancelRequested = FALSE;
    CKTPopupMenu* popup = ShowPopupMenuHandle(menu, x, y, owner, TRUE, TRUE, rightAlign);
    CWnd* ownerParent = owner != nullptr && owner->GetSafeHwnd() != nullptr ? owner->GetParent() : nullptr;
    const HWND holder = ownerParent != nullptr ? ownerParent->GetSafeHwnd() : nullptr;
    TellHoldingDialog(holder, popup);
    m_trackCreation = FALSE;
    // The popup deletes itself: the loop knows it by its window only.
    const HWND popupWindow = popup != nullptr ? popup->GetSafeHwnd() : nullptr;
    const HWND ownerWindow = owner != nullptr ? owner->GetSafeHwnd() : nullptr;
    CKTWorkspace* workspace = CurrentWorkspace();
    const BOOL loopTakenOver = popup != nullptr && workspace != nullptr && workspace->OnPopupMenuShowing(popup);
    BOOL quit = FALSE;
    WPARAM quitCode = 0;
    LONG idleCount = 0;
    MSG message{};
    while (!loopTakenOver && ::IsWindow(popupWindow)) {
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
        // Command states stay current while the menu is open, once it has unfolded.
        if (thread == nullptr) continue;
        if (thread->IsIdleMessage(&message)) idleCount = 0;
        auto* shown = dynamic_cast<CKTPopupMenu*>(CWnd::FromHandlePermanent(popupWindow));
        if (::IsWindow(popupWindow) && shown != nullptr && shown->IsAnimationDone()) thread->OnIdle(idleCount++);
    }
    // Every way out ends the same: the popup gone, the flags clear.
    if (!loopTakenOver && ::IsWindow(popupWindow)) ::DestroyWindow(popupWindow);
    TellHoldingDialog(holder, nullptr);
    m_result = quit ? 0 : CKTPopupMenuBar::TrackedCommand();
    CKTPopupMenuBar::TrackedCommand() = 0;
    m_tracking = FALSE;
    m_cancelRequested = FALSE;
    if (quit) ::PostQuitMessage(static_cast<int>(quitCode));
    return m_result;
}
