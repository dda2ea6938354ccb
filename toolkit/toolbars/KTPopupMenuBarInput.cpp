// What a popup menu bar does while its menu is open: the mouse across the
// chain of popups, sub-menus opened and closed after the user's delay, the
// keys, and running the chosen command.
#include "toolkit/toolbars/KTPopupMenuBar.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/afxwin/AfxMsg.h"
#include "platform/afxwin/AfxRes.h"
#include "platform/afxwin/CToolTipCtrl.h"
#include "platform/registry/Registry.h"
#include "platform/user/Input.h"
#include "toolkit/toolbars/KTDowncast.h"
#include "toolkit/toolbars/KTKeyboardManager.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTMenuSound.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"
#include "toolkit/toolbars/KTUserToolsManager.h"

// Turns mouse, timer and key input on an open popup menu into a highlighted row, an open sub-menu
// or a command. Mouse and keys both end in SetHot, which starts or cancels the delayed closing of
// sub-menus, while the timers do the delayed work later. Input outside the bar is passed up the
// chain of parent popups to the bar or toolbar under the cursor. OnSendCommand filters the chosen
// row and ExecuteCommand routes its command and closes the popup. Since a command or a forwarded
// click may destroy windows, code that runs afterwards checks saved window handles first.
BEGIN_MESSAGE_MAP(CKTPopupMenuBar, CKTToolBar)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_NCCALCSIZE()
ON_WM_NCPAINT()
END_MESSAGE_MAP()

int CKTPopupMenuBar::s_lastChosenIndex = -1;

namespace {

constexpr int kDefaultDelay = 500, kMaximumDelay = 5000;
constexpr UINT kFirstSystemCommand = 0xF000, kLastSystemCommand = 0xF1EF;
// A negative value means the delay has not been read yet; zero is a valid delay.
int g_subMenuDelay = -1;
// Set while PageUp or PageDown repeats single moves (UI thread only).
BOOL g_paging = FALSE;

int ReadSubMenuDelay()
{
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return kDefaultDelay;
    char text[32] = {};
    // One byte is held back so that the zero-filled buffer stays terminated even if the stored
    // string has no terminator.
    DWORD size = sizeof(text) - 1;
    DWORD type = 0;
    const LSTATUS status = ::RegQueryValueExA(key, "MenuShowDelay", nullptr, &type, reinterpret_cast<LPBYTE>(text), &size);
    ::RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_SZ) return kDefaultDelay;
    // The unsigned cast lets one comparison cover both ends: "-1" becomes a huge number and is cut
    // to 5000, "400" stays 400, and text that is not a number gives 0.
    const unsigned delay = static_cast<unsigned>(std::atoi(text));
    return delay > static_cast<unsigned>(kMaximumDelay) ? kMaximumDelay : static_cast<int>(delay);
}

BOOL IsSelectable(const CKTToolbarButton& item)
{
    return !item.IsSeparator() && !item.Rect().IsRectEmpty() && item.m_nID != CKTToolbarButton::kMenuTitleCommand;
}

// Whether the item opens a menu rather than running a command.
BOOL OpensMenu(const CKTToolbarButton& item)
{
    if (item.m_nID == CKTToolbarButton::kSubMenuCommand) return TRUE;
    const auto* menu = DYNAMIC_DOWNCAST(CKTToolbarMenuButton, const_cast<CKTToolbarButton*>(&item));
    // A button with a command of its own counts as a menu only when m_bMenuOnly is set; one with
    // command 0 counts when it has entries to show.
    return menu != nullptr && (menu->m_bMenuOnly || (item.m_nID == 0 && !menu->GetCommands().IsEmpty()));
}

// The bar of the popup above this bar's popup, or null.
CKTPopupMenuBar* ParentBarOf(const CKTPopupMenuBar* bar)
{
    CKTPopupMenu* popup = bar->GetPopupMenu();
    CKTPopupMenu* parent = popup != nullptr ? CKTPopupMenu::GetParentPopupMenu(popup) : nullptr;
    return parent != nullptr ? parent->GetMenuBar() : nullptr;
}

// The bar behind a window handle that still exists, or null.
CKTPopupMenuBar* LiveBar(HWND window)
{
    if (!::IsWindow(window)) return nullptr;
    // The permanent map yields only objects attached to the handle, never a temporary wrapper, and
    // the downcast rejects windows of other classes.
    return DYNAMIC_DOWNCAST(CKTPopupMenuBar, CWnd::FromHandlePermanent(window));
}

}  // namespace

int CKTPopupMenuBar::SubMenuDelay()
{
    if (g_subMenuDelay < 0) g_subMenuDelay = ReadSubMenuDelay();
    return g_subMenuDelay;
}

// The next SubMenuDelay call reads the registry again.
void CKTPopupMenuBar::ForgetSubMenuDelay() { g_subMenuDelay = -1; }

// One value shared by all bars: in track mode ExecuteCommand stores the chosen command here
// instead of sending it.
UINT& CKTPopupMenuBar::TrackedCommand()
{
    static UINT command = 0;
    return command;
}

// ---- life ----

int CKTPopupMenuBar::OnCreate(LPCREATESTRUCT create)
{
    if (CKTToolBar::OnCreate(create) == -1) return -1;
    SubMenuDelay();
    ::GetCursorPos(&m_ptCursorAtCreation);
    return 0;
}

void CKTPopupMenuBar::OnDestroy()
{
    // Timers and pending pointers go first, so no delayed open or close remains for a bar that is
    // going away.
    KillTimer(kOpenTimer);
    KillTimer(kCloseTimer);
    m_pDelayedPopupMenuButton = nullptr;
    m_pDelayedClosePopupMenuButton = nullptr;
    for (POSITION at = Buttons().GetHeadPosition(); at != nullptr;) {
        auto* item = DYNAMIC_DOWNCAST(CKTToolbarMenuButton, Buttons().GetNext(at));
        CKTPopupMenu* popup = item != nullptr ? item->GetPopupMenu() : nullptr;
        if (popup != nullptr && popup->GetSafeHwnd() != nullptr) {
            popup->UpdateParentButtonItems();
            // The close is posted, not sent, so each sub-menu closes later from the message queue
            // and not inside this loop.
            popup->PostMessage(WM_CLOSE);
        }
    }
    CKTToolBar::OnDestroy();
}

// ---- mouse ----

int CKTPopupMenuBar::HitTest(CPoint point) const
{
    int index = 0;
    for (POSITION at = Buttons().GetHeadPosition(); at != nullptr; ++index) {
        const auto* item = static_cast<const CKTToolbarButton*>(Buttons().GetNext(at));
        if (!item->IsSeparator() && item->Rect().PtInRect(point)) return index;
    }
    return -1;
}

// The search starts above the given bar, which itself is not tested. For a toolbar that opened A,
// which opened B, which opened C, a call from C tests B, then A, then the toolbar. The toolbar is
// tested only at the top popup, the one without a parent popup.
CWnd* CKTPopupMenu::FindMenuBarAtPoint(CKTPopupMenuBar* bar, CPoint screen)
{
    for (CKTPopupMenu* popup = bar != nullptr ? bar->GetPopupMenu() : nullptr; popup != nullptr;) {
        CKTPopupMenu* parent = GetParentPopupMenu(popup);
        if (parent == nullptr) {
            CKTToolBar* toolbar = popup->GetParentToolBar();
            if (toolbar != nullptr && toolbar->GetSafeHwnd() != nullptr) {
                CRect rect;
                toolbar->GetWindowRect(rect);
                if (rect.PtInRect(screen)) return toolbar;
            }
            return nullptr;
        }
        CKTPopupMenuBar* parentBar = parent->GetMenuBar();
        CRect rect;
        parentBar->GetWindowRect(rect);
        if (rect.PtInRect(screen)) return parentBar;
        popup = parent;
    }
    return nullptr;
}

BOOL CKTPopupMenuBar::ForwardToChain(UINT message, UINT flags, CPoint point)
{
    CPoint screen = point;
    ClientToScreen(&screen);
    CWnd* target = CKTPopupMenu::FindMenuBarAtPoint(this, screen);
    if (target == nullptr) return FALSE;
    target->ScreenToClient(&screen);
    // The message is sent at once with the point in the target's client coordinates. The target
    // may destroy windows before this returns, this bar's among them.
    target->SendMessage(message, flags, MAKELPARAM(screen.x, screen.y));
    return TRUE;
}

void CKTPopupMenuBar::OnMouseMove(UINT flags, CPoint point)
{
    // The first move message is dropped whatever its position.
    if (m_bFirstMove) {
        m_bFirstMove = FALSE;
        return;
    }
    CPoint screen = point;
    ClientToScreen(&screen);
    if (m_ptCursorAtCreation != CPoint(-1, -1)) {
        // Until the cursor leaves the place it had when the bar was created, moves are ignored, so
        // a menu that opens under a resting mouse does not highlight a row. (-1, -1) marks the
        // check as done.
        if (screen == m_ptCursorAtCreation) return;
        m_ptCursorAtCreation = CPoint(-1, -1);
    }
    CRect client;
    GetClientRect(client);
    if (!client.PtInRect(point) && !KTToolBarClass::IsCustomizeMode()) {
        ForwardToChain(WM_MOUSEMOVE, flags, point);
        return;
    }
    const int index = HitTest(point);
    // An index of -1 is let through to clear the highlight, but a separator or title row leaves
    // the present highlight alone.
    if (index != m_iHighlighted && (index < 0 || IsSelectable(*GetButton(index)))) {
        const int previous = m_iHighlighted;
        RestartHoverTimer(index);
        SetHot(index);
        if (previous >= 0) InvalidateButton(previous);
        if (index >= 0) InvalidateButton(index);
        ShowCommandMessage(index >= 0 ? GetButton(index)->m_nID : 0);
    }
}

void CKTPopupMenuBar::OnLButtonDown(UINT flags, CPoint point)
{
    // A press inside the menu makes the next release count: OnLButtonUp acts only when
    // m_bFirstClick is clear and m_bPressMayAct is set.
    m_bFirstClick = FALSE;
    m_bPressMayAct = TRUE;
    CRect client;
    GetClientRect(client);
    if (!KTToolBarClass::IsCustomizeMode() && !client.PtInRect(point)) ForwardToChain(WM_LBUTTONDOWN, flags, point);
    m_iButtonCapture = HitTest(point);
}

void CKTPopupMenuBar::OnLButtonUp(UINT flags, CPoint point)
{
    CRect client;
    GetClientRect(client);
    if (!m_bFirstClick && !client.PtInRect(point) && !KTToolBarClass::IsCustomizeMode()) {
        // The release may run a command of a parent menu that closes this one too.
        CKTPopupMenu* popup = GetPopupMenu();
        // The handle is taken before forwarding, because the popup object may be gone afterwards.
        // Past that point only the handle is used and no member is touched.
        const HWND popupWindow = popup != nullptr ? popup->GetSafeHwnd() : nullptr;
        ForwardToChain(WM_LBUTTONUP, flags, point);
        if (::IsWindow(popupWindow)) ::DestroyWindow(popupWindow);
        return;
    }
    // The release of the click that opened the menu chooses nothing.
    const BOOL act = !m_bFirstClick && m_bPressMayAct;
    m_bFirstClick = FALSE;
    const int index = HitTest(point);
    m_iButtonCapture = -1;
    if (!act || index < 0) return;
    CKTToolbarButton* item = GetButton(index);
    if (auto* menu = DYNAMIC_DOWNCAST(CKTToolbarMenuButton, item); menu != nullptr && OpensMenu(*item)) {
        // A release on a row whose sub-menu is already open leaves it open.
        if (menu->GetPopupMenu() == nullptr) menu->OpenPopupMenu();
        return;
    }
    OnSendCommand(item);
}

// ---- hot item and sub-menu timers ----

CKTToolbarMenuButton* CKTPopupMenuBar::OpenItem() const
{
    for (POSITION at = Buttons().GetHeadPosition(); at != nullptr;) {
        auto* item = DYNAMIC_DOWNCAST(CKTToolbarMenuButton, Buttons().GetNext(at));
        if (item != nullptr && item->GetPopupMenu() != nullptr) return item;
    }
    return nullptr;
}

// After the sub-menu is cancelled, this bar's own popup is made the active one again.
void CKTPopupMenuBar::CloseSubMenuOf(CKTToolbarMenuButton* item)
{
    if (item == nullptr) return;
    item->OnCancelMode();
    if (CKTPopupMenu* popup = GetPopupMenu()) CKTPopupMenu::ActivatePopupMenu(nullptr, popup);
}

// Makes a row hot, or none for a negative index, and settles what happens to the sub-menu that is
// open. Callers that repaint must save the old index first, since m_iHighlighted changes here.
void CKTPopupMenuBar::SetHot(int index)
{
    if (index >= GetCount()) return;
    // The row under the mouse stays hot when the highlight is cleared.
    if (index < 0 && m_iHighlighted >= 0 && GetSafeHwnd() != nullptr) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        if (HitTest(cursor) == m_iHighlighted) return;
    }
    CKTToolbarMenuButton* open = OpenItem();
    CKTToolbarMenuButton* next = index >= 0 ? DYNAMIC_DOWNCAST(CKTToolbarMenuButton, GetButton(index)) : nullptr;
    if (open != next) {
        if (open != nullptr) {
            const MSG* current = CWnd::GetCurrentMessage();
            // A key, or any change while customising, closes the old sub-menu at once. The mouse
            // only arms the close timer, which gives the user time to cross other rows on the way
            // into the sub-menu.
            const BOOL byKey = current != nullptr && current->message == WM_KEYDOWN;
            if (KTToolBarClass::IsCustomizeMode() || byKey) {
                KillTimer(kCloseTimer);
                m_pDelayedClosePopupMenuButton = nullptr;
                CloseSubMenuOf(open);
            } else if (m_pDelayedClosePopupMenuButton != open) {
                m_pDelayedClosePopupMenuButton = open;
                // One millisecond less than the plain delay: with a delay of 400 the close is due
                // after 399, before an opening scheduled with factor 1 at 400. The lower bound
                // keeps a delay of 0 from becoming -1 and then a huge unsigned time.
                SetTimer(kCloseTimer, static_cast<UINT>(std::max(SubMenuDelay() - 1, 0)), nullptr);
            }
        }
        if (next != nullptr && OpensMenu(*next)) next->OnClick(this, TRUE);
        // The mouse has reached this sub-menu, so a close its parent had pending for it is
        // dropped. Without this the menu would vanish under the cursor.
        if (CKTPopupMenuBar* parent = ParentBarOf(this)) {
            CKTPopupMenu* popup = GetPopupMenu();
            if (popup != nullptr && parent->m_pDelayedClosePopupMenuButton == popup->GetParentButton())
                parent->CancelPendingClose();
        }
    } else if (open != nullptr && open == m_pDelayedClosePopupMenuButton) {
        m_pDelayedClosePopupMenuButton = nullptr;
        KillTimer(kCloseTimer);
    }
    const BOOL changed = m_iHighlighted != index;
    m_iHighlighted = index;
    // A drop-down list's owner hears of every change of the hot row, by key
    // or mouse; a page's single steps tell it once, at the end.
    if (changed && m_bListMode && !g_paging)
        if (CKTPopupMenu* popup = GetPopupMenu()) popup->TellHotChange();
}

// Replaces any earlier pending opening; null just cancels it. The wait is the factor times the
// delay, so factor 2 with 400 ms waits 800. If the button's own sub-menu is waiting to close, that
// close is cancelled instead, as the sub-menu is still open.
void CKTPopupMenuBar::ScheduleSubMenu(CKTToolbarMenuButton* button, int factor)
{
    if (m_pDelayedPopupMenuButton != nullptr) KillTimer(kOpenTimer);
    m_pDelayedPopupMenuButton = button;
    if (button == nullptr) return;
    if (button == m_pDelayedClosePopupMenuButton) {
        CancelPendingClose();
        m_pDelayedPopupMenuButton = nullptr;
        return;
    }
    SetTimer(kOpenTimer, static_cast<UINT>(factor * SubMenuDelay()), nullptr);
}

void CKTPopupMenuBar::CloseStaleSubMenu()
{
    if (m_pDelayedClosePopupMenuButton == nullptr) return;
    KillTimer(kCloseTimer);
    CKTToolbarMenuButton* item = m_pDelayedClosePopupMenuButton;
    // The pointer is cleared before closing, so code that runs during the close finds nothing
    // pending.
    m_pDelayedClosePopupMenuButton = nullptr;
    CloseSubMenuOf(item);
}

// Keeps the sub-menu open and moves the highlight back to its row. If row 5 was hot and the
// sub-menu belongs to row 2, row 2 becomes hot and both are repainted. The flag stops a nested
// call.
void CKTPopupMenuBar::CancelPendingClose()
{
    if (m_bInCancelClose || m_pDelayedClosePopupMenuButton == nullptr) return;
    m_bInCancelClose = TRUE;
    const int previous = m_iHighlighted;
    int index = 0;
    for (POSITION at = Buttons().GetHeadPosition(); at != nullptr; ++index)
        if (Buttons().GetNext(at) == m_pDelayedClosePopupMenuButton) m_iHighlighted = index;
    m_pDelayedClosePopupMenuButton = nullptr;
    if (previous != m_iHighlighted) {
        if (previous >= 0) InvalidateButton(previous);
        InvalidateButton(m_iHighlighted);
    }
    KillTimer(kCloseTimer);
    m_bInCancelClose = FALSE;
}

LRESULT CKTPopupMenuBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A double click on a row that opens a sub-menu, or whose sub-menu is
    // open, is not a press: the sub-menu stays as it is.
    if (message == WM_LBUTTONDBLCLK && !KTToolBarClass::IsCustomizeMode()) {
        const int hit = HitTest(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        const auto* item = hit >= 0 ? DYNAMIC_DOWNCAST(CKTToolbarMenuButton, GetButton(hit)) : nullptr;
        if (item != nullptr && (item->m_nID == CKTToolbarButton::kSubMenuCommand || item->GetPopupMenu() != nullptr))
            return DefWindowProc(message, wParam, lParam);
    }
    return CKTToolBar::WindowProc(message, wParam, lParam);
}

void CKTPopupMenuBar::OnTimer(UINT_PTR id)
{
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    if (id == kOpenTimer) {
        KillTimer(kOpenTimer);
        if (CToolTipCtrl* tip = GetToolTip(); tip != nullptr && tip->GetSafeHwnd() != nullptr) tip->ShowWindow(SW_HIDE);
        // The mouse is back on the row whose sub-menu was about to close, so that sub-menu stays
        // and nothing else opens.
        if (m_pDelayedClosePopupMenuButton != nullptr && m_pDelayedClosePopupMenuButton->Rect().PtInRect(cursor)) return;
        CloseStaleSubMenu();
        CKTToolbarMenuButton* pending = m_pDelayedPopupMenuButton;
        m_pDelayedPopupMenuButton = nullptr;
        // The highlight may have moved since the timer was set; the sub-menu opens only if its row
        // is still the hot one and it is not open already.
        if (pending != nullptr && m_iHighlighted >= 0 && GetButton(m_iHighlighted) == pending &&
            pending->GetPopupMenu() == nullptr)
            pending->OpenPopupMenu();
    } else if (id == kCloseTimer) {
        KillTimer(kCloseTimer);
        // With the cursor still over the row, the sub-menu stays open.
        if (m_pDelayedClosePopupMenuButton != nullptr && !m_pDelayedClosePopupMenuButton->Rect().PtInRect(cursor)) {
            CKTToolbarMenuButton* item = m_pDelayedClosePopupMenuButton;
            m_pDelayedClosePopupMenuButton = nullptr;
            CloseSubMenuOf(item);
        }
    } else if (id == kHoverTimer) {
        KillTimer(kHoverTimer);
        // The mouse still rests on the item the timer was armed for.
        CRect client;
        GetClientRect(client);
        const int hover = LastHoverIndex();
        if (client.PtInRect(cursor) && hover >= 0 && HitTest(cursor) == hover) NotifyAccessibleFocus(hover);
    } else {
        CKTToolBar::OnTimer(id);
    }
}

// ---- keys ----

int CKTPopupMenuBar::NextSelectable(int index, int step, BOOL wrap) const
{
    const int count = GetCount();
    if (count == 0) return -1;
    int at = index;
    for (int tries = 0; tries < count; ++tries) {
        at += step;
        if (at < 0 || at >= count) {
            if (!wrap) return -1;
            at = at < 0 ? count - 1 : 0;
        }
        if (IsSelectable(*GetButton(at))) return at;
    }
    return index >= 0 && IsSelectable(*GetButton(index)) ? index : -1;
}

// The keyboard's way to change the hot row; a negative or unchanged index does nothing. Paging and
// mnemonics pass FALSE for notify: paging reports the final row itself.
void CKTPopupMenuBar::MoveHot(int index, BOOL notify)
{
    if (index < 0 || index == m_iHighlighted) return;
    const int previous = m_iHighlighted;
    if (notify) NotifyAccessibleFocus(index);
    if (KTToolBarClass::IsCustomizeMode()) m_iSelected = index;
    SetHot(index);
    CRect client;
    GetClientRect(client);
    // Rows outside the client area are not repainted.
    if (GetSafeHwnd() != nullptr && CRect().IntersectRect(client, GetButton(index)->Rect())) {
        if (previous >= 0) InvalidateButton(previous);
        InvalidateButton(index);
    }
    const UINT command = GetButton(index)->m_nID;
    if (command != 0 && command != CKTToolbarButton::kSubMenuCommand) ShowCommandMessage(command);
}

// Returns TRUE when the key was used up. Tab acts as Down and Shift+Tab as Up. Up and Down wrap
// round in a menu but stop at the ends of a list.
BOOL CKTPopupMenuBar::ProcessKey(UINT key)
{
    const BOOL wrap = !m_bListMode;
    const BOOL shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    if (key == VK_TAB) key = shift ? VK_UP : VK_DOWN;
    switch (key) {
    case VK_UP:
    case VK_DOWN: {
        // With no hot row, Up starts past the end and lands on the last selectable row, while Down
        // starts before the first.
        const int start = m_iHighlighted >= 0 ? m_iHighlighted : (key == VK_UP ? GetCount() : -1);
        MoveHot(NextSelectable(start, key == VK_UP ? -1 : 1, wrap), TRUE);
        return TRUE;
    }
    case VK_HOME:
        MoveHot(NextSelectable(-1, 1, FALSE), TRUE);
        return TRUE;
    case VK_END:
        MoveHot(NextSelectable(GetCount(), -1, FALSE), TRUE);
        return TRUE;
    case VK_PRIOR:
    case VK_NEXT: {
        if (!m_bListMode || m_nPageSize < 1) return FALSE;
        const int before = m_iHighlighted;
        // While this is set, SetHot does not report to the list's owner, so a page of 10 steps
        // gives one report, not 10. From row 3 of 8 selectable rows a page down stops at row 7,
        // because further steps find nothing.
        g_paging = TRUE;
        for (int i = 0; i < m_nPageSize; ++i) {
            const int start = m_iHighlighted >= 0 ? m_iHighlighted : -1;
            MoveHot(NextSelectable(start, key == VK_PRIOR ? -1 : 1, FALSE), FALSE);
        }
        g_paging = FALSE;
        if (m_iHighlighted != before) {
            NotifyAccessibleFocus(m_iHighlighted);
            if (CKTPopupMenu* popup = GetPopupMenu()) popup->TellHotChange();
        }
        return TRUE;
    }
    case VK_RETURN: {
        if (m_iHighlighted < 0) return TRUE;
        CKTToolbarButton* item = GetButton(m_iHighlighted);
        auto* menu = DYNAMIC_DOWNCAST(CKTToolbarMenuButton, item);
        if (menu != nullptr && OpensMenu(*item)) {
            // Enter on a row with an open sub-menu leaves it open and is still used up.
            if (menu->GetPopupMenu() == nullptr) menu->OpenPopupMenu();
            return TRUE;
        }
        ShowIdlePrompt();
        OnSendCommand(item);
        return TRUE;
    }
    default:
        return ProcessMnemonic(key);
    }
}

// The first row with a matching letter wins, even when several share it. FALSE does not mean that
// nothing happened: it is also returned after a sub-menu was opened or a row that is not a menu
// button was highlighted.
BOOL CKTPopupMenuBar::ProcessMnemonic(UINT key)
{
    if (KTToolBarClass::IsCustomizeMode() || (::GetKeyState(VK_CONTROL) & 0x8000) != 0) return FALSE;
    // Whatever character the key gives in the current layout (the keypad's
    // digits too), in upper case.
    if (!CKTKeyboardManager::IsPrintableKey(key)) return FALSE;
    const UINT character = CKTKeyboardManager::KeyToUpperChar(key);
    // The comparison is by single char, so characters above 0xFF are refused before the cast.
    if (character == 0 || character > 0xFF) return FALSE;
    const char upper = static_cast<char>(character);
    int index = -1, at = 0;
    for (POSITION pos = Buttons().GetHeadPosition(); pos != nullptr && index < 0; ++at) {
        const auto* item = static_cast<const CKTToolbarButton*>(Buttons().GetNext(pos));
        if (!item->IsSeparator() && CKTToolbarButton::GetMnemonicChar(item->m_strText) == upper) index = at;
    }
    if (index < 0) {
        const UINT hidden = HiddenItemCommand(upper);
        // A letter that matches no visible row can still run a command the menu is holding back,
        // but only with recently used menus on and not all commands shown.
        if (KTMenuOptions::RecentlyUsedMenus() && !m_bAreAllCommandsShown && hidden != 0) {
            ExecuteCommand(hidden, nullptr);
            return TRUE;
        }
        return FALSE;
    }
    CKTToolbarButton* item = GetButton(index);
    auto* menu = DYNAMIC_DOWNCAST(CKTToolbarMenuButton, item);
    if (menu != nullptr && OpensMenu(*item)) {
        MoveHot(index, FALSE);
        if (menu->GetPopupMenu() == nullptr) menu->OpenPopupMenu();
        // The new popup gets a Home key so that its first selectable row is highlighted for the
        // keyboard user.
        if (CKTPopupMenu* popup = menu->GetPopupMenu()) popup->SendMessage(WM_KEYDOWN, VK_HOME, 0);
        return FALSE;
    }
    if (menu == nullptr) {
        MoveHot(index, FALSE);
        return FALSE;
    }
    if ((item->GetStyle() & CKTToolbarButton::kDisabled) != 0) {
        // Command 0 sends nothing, but ExecuteCommand still closes the popup, so the letter of a
        // disabled row shuts the menu.
        ExecuteCommand(0, nullptr);
        return TRUE;
    }
    // If the row refused to run, for instance because its sub-menu is open, it is only
    // highlighted.
    if (!OnSendCommand(item)) MoveHot(index, FALSE);
    return TRUE;
}

// ---- commands ----

void CKTPopupMenuBar::ShowIdlePrompt()
{
    CKTPopupMenu* popup = GetPopupMenu();
    CWnd* target = popup != nullptr && popup->GetMessageWnd() != nullptr ? popup->GetMessageWnd() : GetOwner();
    if (target != nullptr && target->GetSafeHwnd() != nullptr) target->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
}

void CKTPopupMenuBar::ShowCommandMessage(UINT command)
{
    if (m_bListMode)
        ShowIdlePrompt();
    else
        CKTToolBar::ShowCommandMessage(command);
}

// TRUE means the click was dealt with, which includes a title row, where nothing runs. Disabled
// rows, sub-menu rows and rows whose popup is open give FALSE. A menu button may handle the click
// itself in OnClickInMenu, and then ExecuteCommand is not called.
BOOL CKTPopupMenuBar::OnSendCommand(const CKTToolbarButton* button)
{
    if (button == nullptr) return FALSE;
    if (button->m_nID == CKTToolbarButton::kMenuTitleCommand) return TRUE;
    if ((button->GetStyle() & CKTToolbarButton::kDisabled) != 0) return FALSE;
    if (button->m_nID == CKTToolbarButton::kSubMenuCommand) return FALSE;
    if (auto* menu = DYNAMIC_DOWNCAST(CKTToolbarMenuButton, const_cast<CKTToolbarButton*>(button))) {
        if (menu->GetPopupMenu() != nullptr) return FALSE;
        if (menu->OnClickInMenu()) return TRUE;
    }
    ExecuteCommand(button->m_nID, button);
    return TRUE;
}

// Works in a fixed order: save the handles and the row's index, run or hand over the command, then
// close the popup. Command 0 skips the middle step and only closes. The button may be null, for a
// hidden item or a disabled row, and the saved index is then -1.
void CKTPopupMenuBar::ExecuteCommand(UINT command, const CKTToolbarButton* button)
{
    // The command may destroy any window of the chain: remember them by handle
    // and touch only those that are still there afterwards.
    std::vector<HWND> chain;
    for (const CKTPopupMenuBar* bar = this; bar != nullptr; bar = ParentBarOf(bar)) chain.push_back(bar->GetSafeHwnd());
    auto setInCommand = [&chain](BOOL on) {
        for (HWND window : chain)
            if (CKTPopupMenuBar* bar = LiveBar(window)) bar->SetInCommand(on);
    };
    int index = -1;
    if (button != nullptr) {
        int at = 0;
        for (POSITION pos = Buttons().GetHeadPosition(); pos != nullptr; ++at)
            if (Buttons().GetNext(pos) == button) index = at;
    }
    CKTPopupMenu* popup = GetPopupMenu();
    const HWND popupWindow = popup != nullptr ? popup->GetSafeHwnd() : nullptr;
    ShowIdlePrompt();

    if (command != 0) {
        setInCommand(TRUE);
        PlayMenuSound(1);
        // System commands need their own message: 0xF060 goes out as WM_SYSCOMMAND, while 0xF1F0,
        // just past the range, goes as WM_COMMAND.
        const UINT message = command >= kFirstSystemCommand && command <= kLastSystemCommand ? WM_SYSCOMMAND : WM_COMMAND;
        // Exactly one receiver gets the command, tried in this order: the list's popup, the
        // tracking caller through TrackedCommand, the button that opened the popup, and last a
        // user tool or the target window. Only the last case records the use of the command here.
        if (m_bListMode && popup != nullptr) {
            popup->OnChooseItem(command);
        } else if (m_bTrackMode) {
            TrackedCommand() = command;
        } else if (popup != nullptr && popup->GetParentButton() != nullptr &&
                   popup->GetParentButton()->OnMenuItemChosen(this, button)) {
            // the button that opened the popup ran it
        } else {
            CKTToolBar::RecordCommandUse(command);
            CWnd* messageWindow = popup != nullptr ? popup->GetMessageWnd() : nullptr;
            CWnd* target = messageWindow != nullptr ? messageWindow : GetOwner();
            // User tools are tried only if the popup names no message window; otherwise the
            // command goes to that window.
            const BOOL ranTool = messageWindow == nullptr && g_pUserToolsManager != nullptr &&
                                 g_pUserToolsManager->InvokeToolByCommand(command);
            // Posted, so the target handles it after this function has closed the popup.
            if (!ranTool && target != nullptr && target->GetSafeHwnd() != nullptr) target->PostMessage(message, command, 0);
        }
    }
    CKTPopupMenuBar* self = LiveBar(chain.front());
    // This bar did not survive the command, so no member may be read from here on. The lambda is
    // still usable because it works from the local list of handles.
    if (self != this) {
        s_lastChosenIndex = -1;
        setInCommand(FALSE);
        return;
    }
    s_lastChosenIndex = index;
    // In a palette the opening button takes over the chosen command, so it stands for the last
    // choice from then on.
    if (m_bPaletteMode && popup != nullptr && command != 0) {
        if (CKTToolbarMenuButton* opener = popup->GetParentButton()) {
            opener->m_nID = command;
            opener->SetImageIndex(-1);
            if (opener->m_pWndParent != nullptr && opener->m_pWndParent->GetSafeHwnd() != nullptr)
                opener->m_pWndParent->InvalidateRect(opener->Rect());
        }
    }
    // The handle is checked first because the command may have closed the popup already.
    // Destroying it can end this bar too, so only the local handle list is used afterwards.
    if (::IsWindow(popupWindow)) popup->DestroyWindow();
    setInCommand(FALSE);
}
