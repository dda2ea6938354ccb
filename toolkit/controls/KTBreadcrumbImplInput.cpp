// The breadcrumb's keys, mouse buttons, hover timer and drop-down menus.
#include "platform/afxwin/CMenu.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/controls/KTBreadcrumbImpl.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/toolbars/KTContextMenuManager.h"
#include "toolkit/toolbars/KTToolBarClass.h"

namespace {

constexpr int kCrumbMenuOffset = 18;       // the item menu opens this far left of its arrow
constexpr int kCrumbOverflowItems = 19;  // hidden ancestors the overflow menu lists

}  // namespace

// ---------------------------------------------------------------- keys

LRESULT CKTBreadcrumbImpl::OnKeyDown(WPARAM key, LPARAM flags, BOOL* handled)
{
    NMKEY notify{};
    notify.nVKey = UINT(key);
    notify.uFlags = UINT(flags);
    // The receiver of NM_KEYDOWN sees the key first, and a nonzero answer swallows it. Keys that
    // return from inside the switch leave *handled as the caller set it; those that fall out of
    // the switch clear it to say the key was not used.
    if (SendNotify(notify.hdr, NM_KEYDOWN) != 0) return 0;
    switch (key) {
    case VK_RETURN: {
        SendSimpleNotify(NM_RETURN);
        // Looked up after NM_RETURN has gone out, since its receiver may have changed the layout.
        // With no hot crumb SelectItem gets null; a hot entry whose item is gone must not be
        // mistaken for that case, so it leaves early.
        const bool hotItem = (m_nHotPart == BCCHT_ITEM || m_nHotPart == BCCHT_ITEMARROW) && m_nHotIndex >= 0 &&
                             size_t(m_nHotIndex) < m_layout.size();
        _BREADCRUMBITEM* item = hotItem ? m_layout[size_t(m_nHotIndex)].item : nullptr;
        if (hotItem && item == nullptr) return 0;  // gone since the layout
        SelectItem(item);
        return 0;
    }
    case VK_SPACE:
    case VK_F2:
        if ((m_pWnd->GetStyle() & BCCS_EDITABLE) != 0 && !m_bMenuActive) {
            BeginEdit();
            return 0;
        }
        break;
    case VK_LEFT:
    case VK_RIGHT:
        if (m_layout.empty()) return 0;
        MoveFocus(key == VK_RIGHT);
        return 0;
    case VK_UP:
    case VK_DOWN:
        // Up and Down both open the menu of whatever is hot. With nothing hot no menu opens, but
        // the key still counts as used.
        if (m_nHotPart == BCCHT_OVERFLOW) {
            ShowOverflowMenu();
        } else if (m_nHotIndex >= 0 && size_t(m_nHotIndex) < m_layout.size() &&
                   m_layout[size_t(m_nHotIndex)].item != nullptr) {
            ShowItemMenu(m_layout[size_t(m_nHotIndex)].item);
        }
        return 0;
    default: break;
    }
    *handled = FALSE;
    return 0;
}

// Moves the hot mark with wrap-around. With three crumbs last is 2: Right from 2 goes to
// FocusFirst, which prefers the overflow button; Left from 0 goes to the overflow button when it
// is shown, else round to 2. The + 1 step leads from the overflow button to the first crumb only
// while kOverflowHot is one below 0.
void CKTBreadcrumbImpl::MoveFocus(BOOL right)
{
    const int last = int(m_layout.size()) - 1;
    const BOOL overflow = !m_rectOverflow.IsRectEmpty();
    if (right) {
        if (m_nHotIndex == kNoHot || m_nHotIndex >= last) {
            FocusFirst();
        } else {
            SetHot(m_nHotIndex + 1, BCCHT_ITEM);
        }
        return;
    }
    if (m_nHotIndex == 0 && overflow) {
        SetHot(kOverflowHot, BCCHT_OVERFLOW);
    } else if (m_nHotIndex <= 0 || m_nHotIndex > last) {
        SetHot(last, BCCHT_ITEM);
    } else {
        SetHot(m_nHotIndex - 1, BCCHT_ITEM);
    }
}

// Opens no edit control here: it drops the hot mark and leaves the rest to the receiver of
// BCCN_BEGINEDIT.
void CKTBreadcrumbImpl::BeginEdit()
{
    SetHot(kNoHot, BCCHT_CLIENT);
    Repaint();
    SendSimpleNotify(BCCN_BEGINEDIT);
}

// ---------------------------------------------------------------- mouse

BREADCRUMB_NMCLICK CKTBreadcrumbImpl::MakeClick(LPARAM lParam)
{
    BREADCRUMB_NMCLICK click{};
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    _BREADCRUMBITEM* item = nullptr;
    // The hit test needs client coordinates, while the notification carries screen ones, so the
    // conversion is made on a copy. Off the crumbs hItem is null and lParam is 0.
    click.uHitTest = HitTest(point, &item);
    click.hItem = item;
    click.lParam = item != nullptr ? item->data : 0;
    CPoint screen = point;
    m_pWnd->ClientToScreen(&screen);
    click.pt = screen;
    return click;
}

LRESULT CKTBreadcrumbImpl::OnButtonDown(UINT message, LPARAM lParam, BOOL* handled)
{
    BREADCRUMB_NMCLICK click = MakeClick(lParam);
    if (message == WM_RBUTTONDOWN) {
        SendNotify(click.hdr, NM_RDOWN);
        return 0;
    }
    // Remembered for OnButtonUp: a press made while a menu is open must not open a menu again on
    // release. It is taken before NM_LDOWN goes out, because the receiver may change
    // m_bMenuActive.
    m_bMenuAtButtonDown = m_bMenuActive;
    // Part and item are copied before the notification, so what follows depends on the hit found
    // here and not on what the receiver writes into the struct. The item may still be deleted
    // meanwhile, hence the FindLive checks below.
    const UINT part = click.uHitTest;
    _BREADCRUMBITEM* item = click.hItem;
    SendNotify(click.hdr, NM_LDOWN);
    if (part == BCCHT_OVERFLOW) {
        if (m_bMenuAtButtonDown) return 0;
        m_nOverflowState = kOverflowPressed;
        Repaint();
        return 0;
    }
    if (part == BCCHT_ITEM && item != nullptr && FindLive(item) != nullptr) {
        // The capture brings the button-up here even when the mouse is released outside the
        // window; without it m_pPressed could stay set.
        m_pWnd->SetCapture();
        m_pPressed = item;
        Repaint();
        return 0;
    }
    if (part == BCCHT_ITEMARROW && item != nullptr && FindLive(item) != nullptr && !m_bMenuAtButtonDown) {
        m_pPressed = item;
        Repaint();
        return 0;
    }
    UpdateHot();
    *handled = FALSE;
    return 0;
}

LRESULT CKTBreadcrumbImpl::OnButtonUp(UINT message, LPARAM lParam, BOOL* handled)
{
    BREADCRUMB_NMCLICK click = MakeClick(lParam);
    if (message == WM_RBUTTONUP) {
        SendNotify(click.hdr, NM_RCLICK);
        return 0;
    }
    // Gives back only a capture this window holds. m_pPressed itself is still needed below, to
    // tell whether the release is on the pressed crumb.
    if (m_pPressed != nullptr) {
        if (::GetCapture() == m_pWnd->GetSafeHwnd()) ::ReleaseCapture();
        Repaint();
    }
    const UINT part = click.uHitTest;
    _BREADCRUMBITEM* item = click.hItem;
    if (!m_bMenuActive) {
        // A nonzero answer to NM_CLICK means the receiver has dealt with the click, so neither
        // selection nor menu follows.
        if (SendNotify(click.hdr, NM_CLICK) != 0) {
            m_bMenuAtButtonDown = FALSE;
            return 0;
        }
        // A crumb is selected only if press and release hit the same one; dragging off it cancels.
        // m_pPressed is cleared before SelectItem runs, and FindLive is asked because the NM_CLICK
        // receiver may have removed the item.
        if (part == BCCHT_ITEM && item != nullptr && item == m_pPressed) {
            m_pPressed = nullptr;
            if (FindLive(item) != nullptr) SelectItem(item);
        } else if (part == BCCHT_OVERFLOW && !m_bMenuAtButtonDown) {
            // The menu branches return at once: TrackMenu runs until the menu is closed and resets
            // the pressed state itself.
            m_bMenuAtButtonDown = FALSE;
            ShowOverflowMenu();
            return 0;
        } else if (part == BCCHT_ITEMARROW && item != nullptr && !m_bMenuAtButtonDown && FindLive(item) != nullptr) {
            m_bMenuAtButtonDown = FALSE;
            ShowItemMenu(item);
            return 0;
        }
        m_nOverflowState = kOverflowNormal;
        m_pPressed = nullptr;
        Repaint();
    }
    // With no menu active the block above has already cleared m_pPressed, so a release in the edit
    // area starts editing. With a menu active it only takes the focus.
    if (part == BCCHT_EDITAREA) {
        if (m_pPressed != nullptr || m_bMenuActive) m_pWnd->SetFocus();
        else BeginEdit();
    }
    m_bMenuAtButtonDown = FALSE;
    UpdateHot();
    *handled = FALSE;
    return 0;
}

// ---------------------------------------------------------------- timer

void CKTBreadcrumbImpl::OnTimer()
{
    if (!m_pWnd->IsWindowEnabled()) return;
    // SetHot only cancels the old menu and raises this flag; the next menu is opened from a later
    // timer message, not inside the call that closes the old one. The flag is cleared first
    // because opening a menu runs a message loop in which the timer can fire again.
    if (m_bReopenMenu) {
        m_bReopenMenu = FALSE;
        OpenHotMenu();
        return;
    }
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // A resting cursor changes nothing, so a hot mark moved by the keyboard is not pulled back to
    // the mouse.
    if (cursor == m_ptLastCursor) return;
    m_ptLastCursor = cursor;
    UpdateHot();
}

void CKTBreadcrumbImpl::OpenHotMenu()
{
    // The icon has no menu of its own and shares the overflow button's.
    if (m_nHotPart == BCCHT_ICON || m_nHotPart == BCCHT_OVERFLOW) {
        ShowOverflowMenu();
    } else if ((m_nHotPart == BCCHT_ITEM || m_nHotPart == BCCHT_ITEMARROW) && m_nHotIndex >= 0 &&
               size_t(m_nHotIndex) < m_layout.size() && m_layout[size_t(m_nHotIndex)].item != nullptr) {
        ShowItemMenu(m_layout[size_t(m_nHotIndex)].item);
    }
}

// ---------------------------------------------------------------- menus

void CKTBreadcrumbImpl::AppendSubItems(CMenu& menu, _BREADCRUMBITEM* item)
{
    const int count = GetSubItemCount(item);
    // The separator divides these from entries already in the menu, so it is left out when the
    // menu is still empty.
    if (count > 0 && menu.GetMenuItemCount() > 0) menu.AppendMenu(MF_SEPARATOR);
    for (int i = 0; i < count; ++i) {
        _BREADCRUMBITEM* sub = GetSubItem(item, i);
        if (sub == nullptr) break;
        m_menuItems.push_back(sub);
        // A command number is the item's position in m_menuItems plus one: after three earlier
        // entries the first sub-item gets 4. Zero stays free to mean that nothing was chosen, and
        // OnMenuCommand subtracts the one again.
        const UINT command = UINT(m_menuItems.size());
        menu.AppendMenu(MF_STRING, command, sub->text);
        if (IsOnSelectedPath(sub)) ::SetMenuDefaultItem(menu.GetSafeHmenu(), command, FALSE);
    }
}

void CKTBreadcrumbImpl::ShowItemMenu(_BREADCRUMBITEM* item)
{
    // Command numbers are positions in this list, so it has to be emptied before a new menu is
    // built.
    m_menuItems.clear();
    CMenu menu;
    menu.CreatePopupMenu();
    _BREADCRUMBITEM* root = GetRoot();
    // The layout runs from the outermost crumb inwards, so the root can only be its first entry.
    // An entry whose text was clipped away counts as not shown, and the root is then offered in
    // the menu.
    const BOOL rootShown = !m_layout.empty() && m_layout.front().item == root && !m_layout.front().rectText.IsRectEmpty();
    if (item == root && !rootShown && ((m_pWnd->GetStyle() & BCCS_SHOWROOT) != 0 || !root->text.IsEmpty())) {
        m_menuItems.push_back(root);
        menu.AppendMenu(MF_STRING, 1, root->text);
    }
    AppendSubItems(menu, item);
    CRect arrow;
    for (const LAYOUT_ITEM& entry : m_layout)
        if (entry.item == item) arrow = entry.rectArrow;
    CRect window;
    m_pWnd->GetWindowRect(window);
    // With the window's left edge at 100, the arrow at 60 and no scaling, the menu opens at 100 +
    // 60 - 18 = 142, just below the window. In a right-to-left window client x grows from the
    // right edge, so the sum is mirrored.
    CPoint point(window.left + arrow.left - Scaled(kCrumbMenuOffset), window.bottom + 1);
    if ((m_pWnd->GetExStyle() & WS_EX_LAYOUTRTL) != 0) point.x = window.right - arrow.right + Scaled(kCrumbMenuOffset);
    // Keeps the crumb drawn as pressed while its menu is open; TrackMenu clears it afterwards.
    m_pPressed = item;
    TrackMenu(menu, point, FALSE);
}

void CKTBreadcrumbImpl::ShowOverflowMenu()
{
    m_menuItems.clear();
    CMenu menu;
    menu.CreatePopupMenu();
    _BREADCRUMBITEM* root = GetRoot();
    auto laidOut = [this](const _BREADCRUMBITEM* item) {
        for (const LAYOUT_ITEM& entry : m_layout)
            if (entry.item == item && !entry.rectText.IsRectEmpty()) return true;
        return false;
    };
    _BREADCRUMBITEM* item = m_pSelected;
    // Walks from the selection towards the root, so the nearest hidden ancestor comes first. The
    // counter also advances over crumbs that are visible: with three of them shown, at most 16
    // hidden ones are listed.
    for (int i = 0; item != nullptr && i < kCrumbOverflowItems; ++i, item = item->parent) {
        if (laidOut(item)) {
            if (item == root) break;
            continue;
        }
        if (item == root) {
            if ((m_pWnd->GetStyle() & BCCS_SHOWROOT) != 0 || !root->text.IsEmpty()) {
                m_menuItems.push_back(root);
                menu.AppendMenu(MF_STRING, UINT(m_menuItems.size()), root->text);
            }
            break;
        }
        m_menuItems.push_back(item);
        menu.AppendMenu(MF_STRING, UINT(m_menuItems.size()), item->text);
    }
    // The root's own sub-items follow below a separator, as a second way down from the top.
    AppendSubItems(menu, root);
    CRect window;
    m_pWnd->GetWindowRect(window);
    CPoint point(window.left + m_rectOverflow.left, window.bottom + 1);
    if ((m_pWnd->GetExStyle() & WS_EX_LAYOUTRTL) != 0) point.x = window.right - m_rectOverflow.left;
    m_nOverflowState = kOverflowPressed;
    TrackMenu(menu, point, TRUE);
}

// Runs one menu from opening to clean-up. m_bMenuActive stays set throughout, and the button,
// hover and paint code depends on it.
void CKTBreadcrumbImpl::TrackMenu(CMenu& menu, CPoint point, BOOL overflow)
{
    m_bMenuActive = TRUE;
    Repaint();
    BREADCRUMB_NMMENU notify{};
    notify.hMenu = menu.GetSafeHmenu();
    notify.pt = point;
    const HWND self = m_pWnd->GetSafeHwnd();
    // The receiver may veto with a nonzero answer, change the menu's entries or move notify.pt. It
    // may also destroy the window, which is why the handle is kept in a local and tested again
    // before members are touched.
    const BOOL vetoed = SendNotify(notify.hdr, BCCN_MENUOPENING) != 0;
    const BOOL shown = !vetoed && ::IsWindow(self) && menu.GetMenuItemCount() > 0;
    if (shown) {
        point = notify.pt;
        if (g_pContextMenuManager != nullptr && !KTToolBarClass::IsCustomizeMode()) {
            g_pContextMenuManager->SetUseOwnerImages(TRUE);
            const UINT command = g_pContextMenuManager->TrackPopupMenu(menu.GetSafeHmenu(), point.x, point.y, m_pWnd);
            // For a crumb's menu the owner images go off before the command is sent; for the
            // overflow menu they stay on until it has been handled.
            if (!overflow) g_pContextMenuManager->SetUseOwnerImages(FALSE);
            if (command != 0 && ::IsWindow(self)) m_pWnd->SendMessage(WM_COMMAND, LOWORD(command));
            g_pContextMenuManager->SetUseOwnerImages(FALSE);
        } else {
            CRect window;
            m_pWnd->GetWindowRect(window);
            TPMPARAMS params{};
            params.cbSize = sizeof params;
            // The excluded strip spans the screen's width from one pixel above the window to one
            // below, so a menu that does not fit underneath is not laid over the breadcrumb.
            // Windows itself posts the chosen command here, so it can arrive after this method
            // ends; m_menuItems is therefore not cleared here.
            params.rcExclude = CRect(0, window.top - 1, globalUtils.GetSystemMetricsForWindow(self, SM_CXSCREEN),
                                     window.bottom + 1);
            ::TrackPopupMenuEx(menu.GetSafeHmenu(), TPM_LEFTBUTTON, point.x, point.y, self, &params);
        }
    }
    if (!::IsWindow(self)) return;
    // BCCN_MENUCLOSED goes out only for a menu that was shown; a vetoed or empty one gets no
    // closing notice.
    if (shown) {
        NMHDR closed = notify.hdr;
        BREADCRUMB_NMMENU after = notify;
        after.hdr = closed;
        SendNotify(after.hdr, BCCN_MENUCLOSED);
    }
    m_bMenuActive = FALSE;
    if (overflow) m_nOverflowState = kOverflowNormal;
    else m_pPressed = nullptr;
    Repaint();
    menu.DestroyMenu();
}

void CKTBreadcrumbImpl::OnMenuCommand(UINT command)
{
    // The command must be a number given out while the last menu was built: 3 picks
    // m_menuItems[2].
    _BREADCRUMBITEM* item = m_menuItems[command - 1];
    m_menuItems.clear();
    // Only a live item is selected: the menu's loop may have let items go.
    if (item != nullptr && FindLive(item) != nullptr) SelectItem(item);
}
