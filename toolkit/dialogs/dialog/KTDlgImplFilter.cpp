// What reaches a themed dialog from the keyboard and the mouse before the
// window sees it: activation, accelerator commands, keyboard cues, the
// pre-translate filter with its popup-menu handling, the thread mouse hook
// that closes a popup menu open over a dialog, the scroll-to-focus query and
// the clipboard keys of edits on child dialogs.
#include "platform/afxwin/CWinApp.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/dialog/KTDlgImpl.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/toolbars/CmdUsageCount.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTUserToolsManager.h"

// Keyboard and mouse messages of a dialog pass through FilterMessage, which relays some to the
// info tooltip and then decides whether they are eaten (TRUE) or go on to the window (FALSE).
// While a popup menu is open, keys and wheel turns are redirected to it, and clicks outside it
// close it. The popup and the mouse hook are static, so the dialogs share one popup at a time,
// registered through SetActivePopupMenu. The hook covers clicks outside the hooked dialog, and the
// filter covers those that reach the dialog itself.
CKTPopupMenu* CKTDlgImpl::s_pActivePopupMenu = nullptr;
HWND CKTDlgImpl::s_hActivePopupMenu = nullptr;
CKTDlgImpl* CKTDlgImpl::s_pHookedDialog = nullptr;
HHOOK CKTDlgImpl::s_hMouseHook = nullptr;

namespace {

// Compared one by one with the result of HitTestArea, so these values have to agree with what that
// method returns.
enum FilterPopupArea { kFilterAreaInside = 0, kFilterAreaRightShadow = 1, kFilterAreaBottomShadow = 2, kFilterAreaOutside = 4 };

constexpr UINT kFilterAcceleratorCode = 1;

// The cast to short keeps the sign: on a monitor left of the primary one a low word of 0xFFF6
// means x = -10, not 65526.
CPoint FilterPointOf(LPARAM lParam) { return CPoint(short(LOWORD(lParam)), short(HIWORD(lParam))); }

bool FilterIsDescendant(HWND window, HWND ancestor)
{
    // IsChild is false for the ancestor itself, so a window does not count as its own descendant.
    return window != nullptr && ancestor != nullptr && ::IsChild(ancestor, window) != FALSE;
}

CString FilterClassName(HWND window)
{
    // Zeroed first, so that a failed call yields an empty string that matches no class name.
    char name[256] = {};
    ::GetClassNameA(window, name, int(sizeof name));
    return CString(name);
}

bool FilterIsCustomizing() { return KTToolBarClass::IsCustomizeMode() != FALSE; }

}  // namespace

// ---------------------------------------------------------------- popup menu over dialogs

CKTPopupMenu* CKTDlgImpl::GetActivePopupMenu() { return s_pActivePopupMenu; }

// The pointer alone may outlive its window, so other methods ask here and treat null as "no popup
// open".
CKTPopupMenu* CKTDlgImpl::GetAlivePopupMenu()
{
    // The popup is only used while the window it had when set still exists.
    if (s_pActivePopupMenu == nullptr || s_hActivePopupMenu == nullptr || !::IsWindow(s_hActivePopupMenu))
        return nullptr;
    // Window handles are reused by the system. The handle must still map to the same object, or a
    // new window with the old handle would pass for the popup.
    if (CWnd::FromHandlePermanent(s_hActivePopupMenu) != s_pActivePopupMenu) return nullptr;
    return s_pActivePopupMenu;
}

// Registers the open popup with this dialog as the hook's target, or with null ends the state and
// removes the hook. A second popup reuses the installed hook and only moves the target to the
// latest dialog.
void CKTDlgImpl::SetActivePopupMenu(CKTPopupMenu* menu)
{
    s_pActivePopupMenu = menu;
    // Taken now, so the menu's window has to exist before this call. With a null handle
    // GetAlivePopupMenu reports no popup.
    s_hActivePopupMenu = menu != nullptr ? menu->GetSafeHwnd() : nullptr;
    if (menu != nullptr) {
        if (s_hMouseHook == nullptr)
            s_hMouseHook = ::SetWindowsHookExA(WH_MOUSE, &CKTDlgImpl::MouseHookProc, nullptr, ::GetCurrentThreadId());
        s_pHookedDialog = this;
        return;
    }
    if (s_hMouseHook != nullptr) ::UnhookWindowsHookEx(s_hMouseHook);
    s_hMouseHook = nullptr;
    s_pHookedDialog = nullptr;
}

LRESULT CALLBACK CKTDlgImpl::MouseHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    // Copied before the click is handled: a SetActivePopupMenu(nullptr) made in the meantime
    // clears the static.
    const HHOOK hook = s_hMouseHook;
    // A hook must pass negative codes on without acting on them.
    if (code >= 0 && s_pHookedDialog != nullptr && s_pHookedDialog->IsOwnerAlive()) {
        switch (wParam) {
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
        case WM_NCMBUTTONDOWN:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: {
            CPoint cursor;
            ::GetCursorPos(&cursor);
            CRect window;
            s_pHookedDialog->m_owner.GetWindowRect(window);
            // Clicks inside the dialog's rectangle are left to the filter. The result is ignored
            // here, so the hook closes the popup but does not swallow the click.
            if (!window.PtInRect(cursor)) s_pHookedDialog->ProcessPopupClick(cursor, 0);
            break;
        }
        default: break;
        }
    }
    return ::CallNextHookEx(hook, code, wParam, lParam);
}

// Closes the popup for a click outside it. TRUE tells the filter to eat the click, which happens
// only on the popup's shadow. A click further away closes the popup and still acts on whatever it
// hit.
BOOL CKTDlgImpl::ProcessPopupClick(CPoint screen, UINT message)
{
    CKTPopupMenu* popup = FilterIsCustomizing() ? nullptr : GetAlivePopupMenu();
    if (popup != nullptr) {
        const int area = popup->HitTestArea(screen);
        if (area == kFilterAreaOutside) {
            if (!popup->IsBarKeptOpen()) {
                popup->SendMessage(WM_CLOSE);
                // Focus left on a toolbar goes back to the dialog. Focus that the closing popup
                // left on another kind of window stays there.
                if (auto* bar = dynamic_cast<CKTToolBar*>(CWnd::FromHandlePermanent(::GetFocus())); bar != nullptr)
                    m_owner.SetFocus();
            }
        } else if (area == kFilterAreaRightShadow || area == kFilterAreaBottomShadow) {
            popup->SendMessage(WM_CLOSE);
            m_owner.SetFocus();
            return TRUE;
        }
    }
    (void)message;  // the caption buttons' clicks come with the dialog frame
    return FALSE;
}

// TRUE eats the move, so that controls beneath an open popup do not react to a pointer outside it.
// Moves over the popup, or over a menu bar in its chain of parents, go through.
BOOL CKTDlgImpl::ProcessPopupMouseMove(CPoint screen)
{
    if (m_bBackstageMode && !s_bKeepBackstageHover) {
        // Both words of the parameter read as -1, a point outside the parent's client area.
        if (CWnd* parent = m_owner.GetParent()) parent->SendMessage(WM_MOUSEMOVE, 0, LPARAM(-1));
    }
    if (FilterIsCustomizing()) return FALSE;
    CKTPopupMenu* popup = GetAlivePopupMenu();
    if (popup == nullptr) return FALSE;
    CRect window;
    popup->GetWindowRect(window);
    if (window.PtInRect(screen)) return FALSE;
    // Starts with the popup itself and climbs through its parents, so the pointer can travel back
    // to the bar a submenu was opened from.
    for (CKTPopupMenu* chain = popup; chain != nullptr; chain = CKTPopupMenu::GetParentPopupMenu(chain)) {
        if (CKTPopupMenu::FindMenuBarAtPoint(chain->GetMenuBar(), screen) != nullptr) return FALSE;
    }
    return TRUE;
}

// ---------------------------------------------------------------- activation and commands

void CKTDlgImpl::HandleActivate(UINT state, CWnd* other)
{
    // Cleared first and set again only if one of the cases below asks for it.
    m_owner.m_nFlags &= ~WF_STAYACTIVE;
    if (state != WA_INACTIVE) other = &m_owner;
    if (other == &m_owner) {
        m_owner.m_nFlags |= WF_STAYACTIVE;
    } else if (other != nullptr && other->GetSafeHwnd() != nullptr) {
        // The window that takes over the activation is asked whether this one should go on looking
        // active.
        if ((other->SendMessage(WM_FLOATSTATUS, FS_SYNCACTIVE) & FS_SYNCACTIVE) != 0) m_owner.m_nFlags |= WF_STAYACTIVE;
    } else {
        m_owner.SendMessage(WM_NCPAINT, 1);
    }
    if (state != WA_INACTIVE) return;
    BroadcastToChildren(0, 1);  // the keyboard cues go with the focus
}

BOOL CKTDlgImpl::HandleCommand(WPARAM wParam, LPARAM lParam)
{
    // A high word of 1 with no control handle marks an accelerator: 0x00010064 is command 100.
    // Menu and control notifications are left alone.
    if (HIWORD(wParam) != kFilterAcceleratorCode || lParam != 0) return FALSE;
    const UINT command = LOWORD(wParam);
    CKTToolBar::UsageCounter().AddCommand(command);
    CKTPopupMenu* popup = GetAlivePopupMenu();
    // With a popup open the accelerator only sends it Escape and the command is dropped, unless
    // this dialog sits inside the popup.
    if (popup != nullptr && m_owner.GetParent() != popup) {
        popup->SendMessage(WM_KEYDOWN, VK_ESCAPE);
        return TRUE;
    }
    return g_pUserToolsManager != nullptr && g_pUserToolsManager->InvokeToolByCommand(command);
}

// ---------------------------------------------------------------- the filter

BOOL CKTDlgImpl::FilterKeyDown(MSG* msg)
{
    CKTPopupMenu* popup = FilterIsCustomizing() ? nullptr : GetAlivePopupMenu();
    if (popup != nullptr && popup->IsWindowVisible()) {
        if (m_owner.GetParent() != popup) {
            CKTPopupMenuBar* bar = popup->GetMenuBar();
            const bool focusedItem = bar != nullptr && bar->GetSafeHwnd() != nullptr && bar->GetHot() >= 0;
            const bool arrow = msg->wParam == VK_UP || msg->wParam == VK_DOWN;
            if (focusedItem && !arrow && KTIsWindowOfClass(popup, "CKTDropDownList") &&
                FilterIsDescendant(::GetFocus(), popup->GetSafeHwnd()) && FilterClassName(::GetFocus()) == "Edit")
                return FALSE;  // the key reaches the drop-down list's edit
            // Sent to the popup in place of the focused control, which never sees the key because
            // TRUE stops the dispatch.
            popup->SendMessage(WM_KEYDOWN, msg->wParam, 0);
            return TRUE;
        }
        if (ProcessChildEditClipboardKeys(UINT(msg->wParam))) return TRUE;
    }
    if (m_bBackstageMode && (msg->wParam == VK_HOME || msg->wParam == VK_ESCAPE)) {
        CWnd* view = m_owner.GetParent();
        while (view != nullptr && !KTIsWindowOfClass(view, "CKTRibbonBackstageView")) view = view->GetParent();
        if (msg->wParam == VK_ESCAPE) {
            if (view != nullptr) view->SendMessage(WM_CLOSE);
        } else {
            // Home belongs to the caret while an edit has the focus. Escape is not exempt and
            // closes the view even from an edit.
            if (FilterClassName(::GetFocus()) == "Edit") return FALSE;
            if (view != nullptr) view->SetFocus();
        }
        return TRUE;
    }
    return FALSE;
}

BOOL CKTDlgImpl::FilterMouseWheel(MSG* msg)
{
    CKTPopupMenu* popup = GetAlivePopupMenu();
    if (popup == nullptr) {
        CKTWorkspace* workspace = CurrentWorkspace();
        if (!m_owner.IsWindowEnabled() || workspace == nullptr || !workspace->m_wheelToWindowUnderPointer) return FALSE;
        return CKTGlobalUtils::ProcessMouseWheel(msg->wParam, msg->lParam);
    }
    if (KTIsWindowOfClass(popup, "CKTDlgPopupMenu")) {
        const CPoint screen = FilterPointOf(msg->lParam);
        // The wheel is delivered here by hand, since the TRUE below stops the normal dispatch, and
        // only if the target really lies under the pointer.
        if (msg->hwnd != nullptr && ::IsWindow(msg->hwnd) && ::WindowFromPoint(screen) == msg->hwnd)
            ::SendMessageA(msg->hwnd, WM_MOUSEWHEEL, msg->wParam, msg->lParam);
    } else if (popup->IsScrollable()) {
        popup->SendMessage(WM_MOUSEWHEEL, msg->wParam, msg->lParam);
    }
    // Eaten even if the popup did not scroll, so that the dialog behind it stays still.
    return TRUE;
}

BOOL CKTDlgImpl::FilterMessage(MSG* msg)
{
    if (msg == nullptr) return FALSE;
    const UINT message = msg->message;
    // This first pass only feeds the tooltip and consumes nothing. The second switch decides the
    // result.
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        // Onto another glyph: the tooltip goes first, to come back with the new tip.
        if (message == WM_MOUSEMOVE && msg->hwnd == m_owner.GetSafeHwnd()) TrackInfoTip(FilterPointOf(msg->lParam));
        if (m_pInfoTipTooltip != nullptr && m_pInfoTipTooltip->GetSafeHwnd() != nullptr)
            m_pInfoTipTooltip->SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
        break;
    default: break;
    }

    // A key may move the focus (Tab, arrows, a mnemonic): once it has, a
    // scrolled window brings the focused control into view.
    if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && s_nScrollingWindows > 0 && IsOwnerAlive())
        m_owner.PostMessage(VIVI_SCROLLONCHANGEFOCUS, kFollowFocus);

    switch (message) {
    case WM_CONTEXTMENU:
    case WM_SYSKEYDOWN:
        if (CKTPopupMenu* popup = GetAlivePopupMenu(); popup != nullptr && msg->wParam == VK_MENU) {
            popup->SendMessage(WM_CLOSE);
            return TRUE;
        }
        BroadcastToChildren(1, 1);
        return FALSE;
    case WM_SYSKEYUP: return GetAlivePopupMenu() != nullptr;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP: {
        // Non-client messages carry screen coordinates already. The client messages below need
        // ClientToScreen first.
        const CPoint screen = FilterPointOf(msg->lParam);
        if (ProcessPopupClick(screen, message)) return TRUE;
        // A press or release on one of the themed caption's buttons.
        if ((message == WM_NCLBUTTONDOWN || message == WM_NCLBUTTONUP) && msg->hwnd == m_owner.GetSafeHwnd())
            return ClickCaptionButton(screen, message == WM_NCLBUTTONUP);
        return FALSE;
    }
    case WM_KEYDOWN: return FilterKeyDown(msg);
    case WM_MOUSEMOVE: {
        CPoint point = FilterPointOf(msg->lParam);
        ::ClientToScreen(msg->hwnd, &point);
        return ProcessPopupMouseMove(point);
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: {
        // The target was destroyed while the message waited in the queue, so there is nothing to
        // dispatch to.
        if (!::IsWindow(msg->hwnd)) return TRUE;
        CPoint point = FilterPointOf(msg->lParam);
        ::ClientToScreen(msg->hwnd, &point);
        return ProcessPopupClick(point, message);
    }
    case WM_MOUSEWHEEL: return FilterMouseWheel(msg);
    default: return FALSE;
    }
}

// ---------------------------------------------------------------- focus scrolling and edit keys

CSize CKTDlgImpl::GetScrollToFocusDelta()
{
    const HWND focus = ::GetFocus();
    if (focus == nullptr || ::GetParent(focus) != m_owner.GetSafeHwnd() || focus == m_hLastFocusedChild)
        return CSize(0, 0);
    // Remembered so that one focus change yields one scroll. Without it a user scrolling away
    // would be pulled back to the same control.
    m_hLastFocusedChild = focus;
    CRect child;
    ::GetWindowRect(focus, &child);
    m_owner.ScreenToClient(&child);
    CRect client;
    m_owner.GetClientRect(client);
    // For a view of 0 to 200, a control at 180 to 220 gives 20, just enough to show its end. One
    // at 250 to 270 gives 250 and lands at the start, and one at 50 to 250 gives 0, since it
    // begins in the first half.
    auto axis = [](int start, int end, int viewStart, int viewEnd) {
        const int size = end - start;
        const int view = viewEnd - viewStart;
        if (start < viewStart || (start > viewEnd && size < view)) return start - viewStart;
        if (end > viewEnd && start > viewStart + view / 2) return end - viewEnd;
        return 0;
    };
    return CSize(axis(child.left, child.right, client.left, client.right),
                 axis(child.top, child.bottom, client.top, client.bottom));
}

BOOL CKTDlgImpl::ProcessChildEditClipboardKeys(UINT key)
{
    // Only for child dialogs, and only when the focus is in an edit somewhere below this one.
    if ((m_owner.GetStyle() & WS_CHILD) == 0) return FALSE;
    const HWND focus = ::GetFocus();
    if (!FilterIsDescendant(focus, m_owner.GetSafeHwnd()) || FilterClassName(focus) != "Edit") return FALSE;
    // A read-only edit is passed on as not editable, so the helper can tell it from one whose text
    // may change.
    const BOOL editable = (::GetWindowLongA(focus, GWL_STYLE) & ES_READONLY) == 0;
    return CKTGlobalUtils::ProcessEditClipboardKeys(focus, key, editable);
}
