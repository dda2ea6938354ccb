// What a shown popup menu does with input of its own: the keys that move
// between menus, scrolling by its buttons, the user's resize gripper and
// the tear-off strip.
#include <algorithm>
#include <cstdlib>

#include "platform/afxwin/CWeakWnd.h"
#include "platform/user/Input.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/toolbars/KTDowncast.h"
#include "toolkit/toolbars/KTMenuAnimationOff.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTMenuSound.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTShadowWnd.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"
#include "toolkit/graphics/MenuGlyphs.h"

namespace {

// Keys, the wheel, the scroll buttons and the list scroll bar all end in one shared value, the
// bar's m_iOffset, which is the index of the first row shown. Code that changes it then calls
// LayoutButtons and RecalcScrollLayout, in that order, because the second measures the button
// rectangles the first has placed. RecalcScrollLayout cuts the client area into strip, gripper,
// scroll buttons and bar. Dragging the gripper runs a message loop of its own that changes
// m_sizeCurrent, and a drag that leaves the tear-off strip hands over to TearOff. Several of these
// steps can destroy the popup, so they keep a window handle or a weak reference.
BOOL IsKeyDown(int key) { return (::GetAsyncKeyState(key) & 0x8000) != 0; }

}  // namespace

// ---- keys ----

CKTToolBar* CKTPopupMenu::OwningToolBar() const
{
    // A parent bar that is itself the inside of another popup does not count. For a sub-menu the
    // answer is therefore null, and the arrow keys go on to their sub-menu handling.
    CKTToolBar* owner = GetParentToolBar();
    return owner != nullptr && DYNAMIC_DOWNCAST(CKTPopupMenuBar, owner) == nullptr ? owner : nullptr;
}

void CKTPopupMenu::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    CKTPopupMenuBar* bar = GetMenuBar();
    // In a right-to-left menu the two arrows are swapped here once, so the cases below can read
    // VK_LEFT as "back" and VK_RIGHT as "onward".
    if (IsRightToLeft() && (key == VK_LEFT || key == VK_RIGHT)) key = key == VK_LEFT ? VK_RIGHT : VK_LEFT;
    switch (key) {
    case VK_ESCAPE:
        m_bClosedByEscape = TRUE;
        // The second argument is TRUE only for a popup without a parent popup; Escape in a
        // sub-menu passes FALSE.
        CloseMenu(this, GetParentPopupMenu(this) == nullptr);
        return;
    case VK_LEFT:
        // A menu of the menu bar gives way to the previous one; a sub-menu closes alone.
        if (auto* menuBar = DYNAMIC_DOWNCAST(CKTMenuBar, GetParentToolBar())) {
            menuBar->MoveToMenu(-1, TRUE);
            return;
        }
        if (CKTToolBar* owner = OwningToolBar()) {
            owner->HighlightPrevMenuButton();
            return;
        }
        // The popup closes only while its parent button still names it as its own popup.
        if (m_pParentBtn != nullptr && m_pParentBtn->GetPopupMenu() == this) CloseMenu(this, FALSE);
        return;
    case VK_RIGHT: {
        // A menu opened by this key shows at once. The setting found is put back as it was.
        KTMenuAnimationOff still;
        const int hot = bar->GetHot();
        auto* item = hot >= 0 ? DYNAMIC_DOWNCAST(CKTToolbarMenuButton, bar->GetButton(hot)) : nullptr;
        // Three things make an item one that opens: command id 0, the sub-menu command id, or its
        // own answer from OpensPopup.
        const BOOL opens = item != nullptr && (item->m_nID == 0 || item->m_nID == CKTToolbarButton::kSubMenuCommand ||
                                               item->OpensPopup());
        // A popup that is already open is used again, and OpenPopupMenu runs only when there is
        // none. If opening fails, the key goes on to move to the next menu as for a plain item.
        if (opens && (item->GetPopupMenu() != nullptr || item->OpenPopupMenu())) {
            // Opening may have moved the highlight: only the hot item's own popup takes the key.
            CKTPopupMenu* sub = item->GetPopupMenu();
            if (sub != nullptr && bar->GetHot() == hot && bar->GetButton(hot) == item)
                sub->SendMessage(WM_KEYDOWN, VK_HOME, 0);
            return;
        }
        if (auto* menuBar = DYNAMIC_DOWNCAST(CKTMenuBar, GetParentToolBar())) {
            menuBar->MoveToMenu(1, TRUE);
            return;
        }
        if (CKTToolBar* owner = OwningToolBar()) {
            owner->HighlightNextMenuButton();
            return;
        }
        CKTPopupMenu* parent = GetParentPopupMenu(this);
        // The key is mirrored again before it is sent, because the parent's OnKeyDown swaps it
        // too. In a right-to-left menu a pressed Left becomes Right here, is sent as Left, and is
        // Right again in a parent that also runs right to left.
        if (parent != nullptr) parent->SendMessage(WM_KEYDOWN, IsRightToLeft() ? VK_LEFT : VK_RIGHT, 0);
        return;
    }
    case VK_DOWN:
        // Ctrl+Down unfolds the menu only while some commands are hidden; otherwise it moves the
        // highlight as plain Down does.
        if (IsKeyDown(VK_CONTROL) && !bar->AreAllCommandsShown()) {
            ShowAllCommands();
            return;
        }
        [[fallthrough]];
    case VK_UP:
    case VK_HOME:
    case VK_END:
        // The bar's answer is ignored, so these keys do not reach the base class even when the
        // highlight cannot move. While customising, the highlight stays and only the scrolling to
        // it is done.
        if (!KTToolBarClass::IsCustomizeMode()) bar->ProcessKey(key);
        ShowHotRow();
        return;
    case VK_RETURN:
        // While customising Enter chooses nothing.
        if (KTToolBarClass::IsCustomizeMode()) {
            CMiniFrameWnd::OnKeyDown(key, repeat, flags);
            return;
        }
        break;
    case VK_PRIOR:
    case VK_NEXT:
        // Outside list mode the page keys take the common path at the end: the bar is asked first,
        // and the base class gets what it refuses.
        if (bar->m_bListMode) {
            bar->ProcessKey(key);
            ShowHotRow();
            return;
        }
        break;
    default:
        break;
    }
    if (!bar->ProcessKey(key)) CMiniFrameWnd::OnKeyDown(key, repeat, flags);
}

void CKTPopupMenu::TellHotChange()
{
    CKTPopupMenuBar* bar = GetMenuBar();
    if (bar == nullptr || !bar->m_bListMode) return;
    // The handle is copied before the hook runs, because afterwards the members may be read only
    // if that window still exists.
    const HWND window = GetSafeHwnd();
    m_bInHotChange = TRUE;
    OnChangeHot(bar->GetHot());
    if (::IsWindow(window)) m_bInHotChange = FALSE;  // the hook may close the popup
}

void CKTPopupMenu::ShowHotRow()
{
    CKTPopupMenuBar* bar = GetMenuBar();
    const int hot = bar->GetHot();
    // Nothing is done for a menu that cannot scroll, for no highlight (a negative index) or for a
    // bar without a window.
    if (!m_bScrollable || hot < 0 || bar->GetSafeHwnd() == nullptr) return;
    const int row = std::max(bar->GetRowHeight(), 1);
    CRect client;
    bar->GetClientRect(client);
    const CRect item = bar->GetButton(hot)->Rect();
    int first = bar->m_iOffset;
    // Pixels out of view become whole rows, plus one. With rows of 20, an item 10 above the top
    // moves the list 10 / 20 + 1 = 1 row, and one whose bottom is 30 too low moves it 2. An exact
    // multiple moves one row more than needed: 20 gives 2.
    if (item.top < client.top) first -= (client.top - item.top) / row + 1;
    else if (item.bottom > client.bottom) first += (item.bottom - client.bottom) / row + 1;
    // LastFirstRow answers -1 when it cannot tell. The inner max keeps the upper bound at 0 or
    // above, since std::clamp is undefined when its bounds are reversed.
    first = std::clamp(first, 0, std::max(LastFirstRow(), 0));
    if (first == bar->m_iOffset) return;
    bar->m_iOffset = first;
    bar->LayoutButtons();
    // The first call may show or remove a scroll button, which changes the bar's height. Only then
    // is a second call made, to settle the layout against the new height.
    if (RecalcScrollLayout()) RecalcScrollLayout();
    if (IsListMode() && m_wndScrollBar.GetSafeHwnd() != nullptr) m_wndScrollBar.SetScrollPos(first);
    bar->Invalidate();
}

void CKTPopupMenu::ShowAllCommands()
{
    if (m_pParentBtn == nullptr) return;
    GetMenuBar()->SetHot(-1);
    // This writes the setting shared through KTMenuOptions, so it is not limited to this popup.
    // ShowAllItems differs in that it sets only the popup's own flag.
    KTMenuOptions::ShowAllCommands() = TRUE;
    PlayMenuSound(2);
    RebuildShownItems();
    if (CWnd* window = m_pParentBtn->m_pWndParent; window != nullptr && window->GetSafeHwnd() != nullptr) {
        window->InvalidateRect(m_pParentBtn->Rect());
        window->UpdateWindow();
    }
}

void CKTPopupMenu::ShowAllItems()
{
    m_bShowAllItems = TRUE;
    // Before the window exists the flag alone is recorded; a menu that already shows everything is
    // not rebuilt.
    if (GetSafeHwnd() == nullptr || GetMenuBar()->AreAllCommandsShown()) return;
    // The highlight is an index into the rows, and after the rebuild the same index could name
    // another item, so it is cleared first.
    GetMenuBar()->SetHot(-1);
    RebuildShownItems();
}

void CKTPopupMenu::RebuildShownItems()
{
    // The popup stays hidden while its rows, place and size change, and the last call of this
    // method shows it again.
    ShowWindow(SW_HIDE);
    m_bmpShadowBottom.DeleteObject();
    m_bmpShadowRight.DeleteObject();
    // Placement starts again from the point first asked for, not from where the shorter menu ended
    // up.
    m_ptLocation = m_ptLocationInitial;
    m_bCreating = TRUE;  // a refusal leaves the popup to its creator's rules
    BuildItems();
    m_bCreating = FALSE;
    // The rebuilt rows need the bar placed anew even when the scroll buttons come out the same,
    // hence the forced call.
    if (m_bScrollable) RecalcScrollLayout(TRUE);
    // The longer menu may now reach past the frame its shadow must stay in.
    FitShadowToFrame();
    // Size, place and order are left alone: the call only shows the window, and without activating
    // it.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// ---- scrolling ----

BOOL CKTPopupMenu::IsScrollUpAvailable() const { return GetMenuBar()->m_iOffset > 0; }

BOOL CKTPopupMenu::CanScrollFurtherDown() const
{
    if (!IsScrollDnAvailable()) return FALSE;
    const int last = LastFirstRow();
    // A negative last row means it is unknown, and then the test above, that something lies below,
    // decides alone.
    return last < 0 || GetMenuBar()->m_iOffset < last;
}

BOOL CKTPopupMenu::IsScrollDnAvailable() const
{
    const CKTPopupMenuBar* bar = GetMenuBar();
    // With a visible scroll bar the offset is compared with the bar's range. Otherwise the last
    // button's bottom edge is compared with the client area, so the answer is right only after
    // LayoutButtons has run for the current offset.
    if (IsListMode() && m_wndScrollBar.GetSafeHwnd() != nullptr && m_wndScrollBar.IsWindowVisible())
        return bar->m_iOffset < const_cast<CKTPopupMenu*>(this)->ScrollMaximum();
    if (bar->GetCount() == 0 || bar->GetSafeHwnd() == nullptr) return FALSE;
    CRect client;
    bar->GetClientRect(client);
    return bar->GetButton(bar->GetCount() - 1)->Rect().bottom > client.bottom;
}

// Gives the offset at which the last row is fully in view: 0 when everything fits, -1 when the bar
// is empty or has no window. Callers must treat -1 as "unknown" and not as a row.
int CKTPopupMenu::LastFirstRow() const
{
    const CKTPopupMenuBar* bar = GetMenuBar();
    if (IsListMode() && m_wndScrollBar.GetSafeHwnd() != nullptr)
        return const_cast<CKTPopupMenu*>(this)->ScrollMaximum();
    if (bar->GetCount() == 0 || bar->GetSafeHwnd() == nullptr) return -1;
    const int row = std::max(bar->GetRowHeight(), 1);
    CRect client;
    bar->GetClientRect(client);
    // The bar's room without scroll buttons; once scrolled to the end the up
    // button shows and the down button is gone.
    const int buttonRoom = 3 * GetBorderSize() + CMenuGlyphs::GlyphSize().cy;
    // The room of the scroll buttons now showing is added back, so the result does not depend on
    // which of them are visible.
    const int area = client.Height() + (m_rectScrollUp.IsRectEmpty() ? 0 : buttonRoom) +
                     (m_rectScrollDn.IsRectEmpty() ? 0 : buttonRoom);
    // The rectangles are already shifted by the scrolling; adding row * m_iOffset gives the bottom
    // edge as it would be with nothing scrolled.
    const int bottom = bar->GetButton(bar->GetCount() - 1)->Rect().bottom - client.top + row * bar->m_iOffset;
    if (bottom <= area) return 0;
    // At the end only one scroll button remains, so one button's room is taken off and the rest is
    // rounded up to whole rows. With rows of 20, a bottom of 400, an area of 200 and a button room
    // of 15 this is (400 - 185 + 19) / 20 = 11, and the 9 rows from there need 180 of the 185.
    return std::max((bottom - (area - buttonRoom) + row - 1) / row, 0);
}

// Returns TRUE when a scroll button appeared, vanished or moved. With force set, the bar is placed
// in the first pass even if the buttons did not change.
BOOL CKTPopupMenu::RecalcScrollLayout(BOOL force)
{
    // A bar that learns only from its own layout what lies below it (a ribbon
    // panel) gets its down button at once, not at the next scroll: a second
    // pass when the first one's answer no longer holds.
    BOOL moved = FALSE;
    for (int pass = 0; pass < 2; ++pass) {
        // A menu of buttons shows its down button until the last first row:
        // the keys, the wheel and the button stop there alike.
        const int lastFirst = m_bScrollable && !IsListMode() && GetSafeHwnd() != nullptr ? LastFirstRow() : -1;
        // The second pass runs only when the last first row is unknown and the down button
        // disagrees with the layout just made: rows below but no button, or a button with nothing
        // below.
        if (pass == 1 && !(lastFirst < 0 && m_bScrollable && !IsListMode() && GetSafeHwnd() != nullptr &&
                           (IsScrollDnAvailable() != FALSE) == m_rectScrollDn.IsRectEmpty()))
            break;
        CKTPopupMenuBar& bar = *GetMenuBar();
        if (GetSafeHwnd() == nullptr || bar.GetSafeHwnd() == nullptr) return moved;
        const int border = GetBorderSize();
        CRect area;
        GetClientRect(area);
        if (!KTToolBarClass::IsCustomizeMode()) {
            // The shadow lies inside the popup's own window, at the bottom and at the right, or at
            // the left for right-to-left menus. It is left out of account while customising.
            area.bottom -= m_iShadowSize;
            if (IsRightToLeft())
                area.left += m_iShadowSize;
            else
                area.right -= m_iShadowSize;
        }
        area.DeflateRect(border, border);
        switch (m_iSideStripSide) {
        case kStripLeft: area.left += m_iSideStripWidth; break;
        case kStripRight: area.right -= m_iSideStripWidth; break;
        case kStripTop: area.top += m_iSideStripWidth; break;
        default: area.bottom -= m_iSideStripWidth; break;
        }
        area.top += m_rectTearOffCaption.Height();
        if (m_bResizeTop)
            area.top += m_rectResize.Height();
        else
            area.bottom -= m_rectResize.Height();

        // LastFirstRow reads these two rectangles, so it has to be called above, before they are
        // emptied. The old values show afterwards whether anything moved.
        const CRect oldUp = m_rectScrollUp, oldDown = m_rectScrollDn;
        m_rectScrollUp.SetRectEmpty();
        m_rectScrollDn.SetRectEmpty();
        const int buttonHeight = 2 * border + CMenuGlyphs::GlyphSize().cy;
        if (m_bScrollable && IsListMode()) {
            area.right -= ::GetSystemMetrics(SM_CXVSCROLL);
        } else if (m_bScrollable) {
            // The up button is settled first and takes its room from the top. With a border of 2
            // and a glyph height of 9 a button is 13 high; an area starting at 4 puts it at 6 to
            // 19, and the bar begins at 19.
            if (IsScrollUpAvailable()) {
                m_rectScrollUp = CRect(area.left, area.top + border, area.right, area.top + border + buttonHeight);
                area.top = m_rectScrollUp.bottom;
            }
            if (lastFirst >= 0 ? bar.m_iOffset < lastFirst : IsScrollDnAvailable() != FALSE) {
                m_rectScrollDn = CRect(area.left, area.bottom - buttonHeight, area.right, area.bottom);
                // The bar ends one border above the down button. That makes 3 borders and a glyph
                // for each button, the same sum LastFirstRow uses; the two must be changed
                // together.
                area.bottom -= border + buttonHeight;
            }
        }
        // While the popup still unfolds nothing scrolls, and the bar is
        // placed without drawing over the animation's frames.
        UINT redraw = 0;
        if (!m_bScrollable && !m_bAnimationIsDone) {
            KillTimer(kScrollTimer);
            // OnMouseMove starts scrolling only from mode 0, so the mode is cleared together with
            // the timer.
            m_iScrollMode = 0;
            redraw = SWP_NOREDRAW;
        }
        const BOOL changed = oldUp != m_rectScrollUp || oldDown != m_rectScrollDn;
        // With the buttons unchanged the bar's window stays where it is and only its rows are laid
        // out. The continue leads to the test for the second pass, not out of the method.
        if ((!force || pass > 0) && !changed) {
            bar.LayoutButtons();
            if (m_bScrollable && IsListMode()) UpdateScrollBar();
            continue;
        }
        // A single column narrower than the bar's minimum gives way to the room there is.
        if (area.Width() < bar.m_iMinWidth && bar.ColumnEdges().size() <= 1) {
            bar.ClearColumnEdges();
            bar.m_iMinWidth = area.Width() + (IsListMode() ? ::GetSystemMetrics(SM_CXVSCROLL) : 0);
        }
        CRect before;
        bar.GetClientRect(before);
        // A popup smaller than its borders, strip and buttons would give a negative size, which is
        // raised to 0 here.
        bar.SetWindowPos(nullptr, area.left, area.top, std::max<int>(area.Width(), 0), std::max<int>(area.Height(), 0),
                         SWP_NOZORDER | SWP_NOACTIVATE | redraw);
        // A new size has laid the bar out already (its WM_SIZE): a tall
        // ribbon menu would measure every row twice.
        CRect after;
        bar.GetClientRect(after);
        if (after.Size() == before.Size()) bar.LayoutButtons();
        if (m_bScrollable && IsListMode()) UpdateScrollBar();
        if (changed) Invalidate();
        moved = moved || changed;
    }
    return moved;
}

// ---- the list mode's scroll bar ----

void CKTPopupMenu::UpdateScrollBar()
{
    CKTPopupMenuBar& bar = *GetMenuBar();
    if (!m_bScrollable || !IsListMode() || GetSafeHwnd() == nullptr || bar.GetSafeHwnd() == nullptr) return;
    CRect column;
    bar.GetWindowRect(column);
    ScreenToClient(column);
    // The scroll bar takes the column directly right of the bar, which RecalcScrollLayout has kept
    // free by narrowing the bar. It is created on first use and only moved after that.
    column.left = column.right;
    column.right += ::GetSystemMetrics(SM_CXVSCROLL);
    if (m_wndScrollBar.GetSafeHwnd() == nullptr) {
        if (!m_wndScrollBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, column, this, kScrollBarId)) return;
    } else {
        m_wndScrollBar.SetWindowPos(nullptr, column.left, column.top, column.Width(), column.Height(),
                                    SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const int row = std::max(bar.GetRowHeight(), 1);
    CRect client;
    bar.GetClientRect(client);
    int total = 0;
    for (int index = 0; index < bar.GetCount(); ++index) {
        const CKTToolbarButton* item = bar.GetButton(index);
        // Separators count by their real height and other items as one full row.
        total += item->IsSeparator() ? item->Rect().Height() : row;
    }
    // The range counts the rows (separators by their share of a row) and the
    // page the rows that show: the last first row, range - page + 1, shows
    // the last row at the bottom.
    const int rows = (total + row - 1) / row;
    // The positions run from 0 to rows - 1. With 30 rows of 20 in a client height of 200 the
    // maximum is 29 and the page 10, so ScrollMaximum gives 29 + 1 - 10 = 20 and rows 20 to 29
    // show at the end.
    const int maximum = std::max(rows - 1, 0);
    const int page = std::max(client.Height() / row, 1);
    bar.m_nPageSize = page;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, maximum, UINT(std::max(page, 0)),
                    bar.m_iOffset, 0};
    m_wndScrollBar.SetScrollInfo(&info, TRUE);
    // When all rows fit, the arrows are disabled but the scroll bar stays in its column, so the
    // width of the rows does not change.
    m_wndScrollBar.EnableScrollBar(rows <= page ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
    m_wndScrollBar.ShowScrollBar(TRUE);
}

int CKTPopupMenu::ScrollMaximum()
{
    // The range is read back from the control, so it is as fresh as the last UpdateScrollBar;
    // before the control exists the answer is 0.
    if (m_wndScrollBar.GetSafeHwnd() == nullptr) return 0;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    m_wndScrollBar.GetScrollInfo(&info, SIF_RANGE | SIF_PAGE);
    return std::max(info.nMax + 1 - int(info.nPage), 0);
}

void CKTPopupMenu::OnVScroll(UINT code, UINT position, CScrollBar* scrollBar)
{
    if (scrollBar == nullptr || scrollBar->GetSafeHwnd() != m_wndScrollBar.GetSafeHwnd() ||
        m_wndScrollBar.GetSafeHwnd() == nullptr) {
        CMiniFrameWnd::OnVScroll(code, position, scrollBar);
        return;
    }
    // SB_ENDSCROLL, which follows SB_BOTTOM, ends a scroll and carries no position. In the switch
    // it would fall to the default case and its position would be taken as an offset.
    if (code > SB_BOTTOM) return;
    CKTPopupMenuBar& bar = *GetMenuBar();
    const int maximum = ScrollMaximum();
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_PAGE, 0, 0, 0, 0, 0};
    m_wndScrollBar.GetScrollInfo(&info, SIF_PAGE);
    const int page = int(info.nPage);
    int offset = bar.m_iOffset;
    switch (code) {
    case SB_LINEUP: --offset; break;
    case SB_LINEDOWN: ++offset; break;
    case SB_PAGEUP: offset -= page; break;
    case SB_PAGEDOWN: offset += page; break;
    case SB_TOP: offset = 0; break;
    case SB_BOTTOM: offset = maximum; break;
    default: offset = int(position); break;  // thumb position and thumb track
    }
    offset = std::max(0, std::min(offset, maximum));
    // Past either end the clamped offset equals the present one, and nothing is laid out or
    // redrawn.
    if (offset == bar.m_iOffset) return;
    bar.m_iOffset = offset;
    bar.LayoutButtons();
    m_wndScrollBar.SetScrollPos(offset);
    RecalcScrollLayout();
    bar.Invalidate();
}

// Moves one row for as long as the cursor stays on the button the scrolling began with and there
// is more to show. Otherwise it stops the timer.
void CKTPopupMenu::ScrollStep()
{
    CKTPopupMenuBar& bar = *GetMenuBar();
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    const int hot = bar.GetHot();
    if (auto* item = hot >= 0 ? DYNAMIC_DOWNCAST(CKTToolbarMenuButton, bar.GetButton(hot)) : nullptr;
        item != nullptr && item->GetPopupMenu() != nullptr)
        item->OnCancelMode();
    int first = bar.m_iOffset;
    if (m_iScrollMode < 0 && m_rectScrollUp.PtInRect(cursor) && IsScrollUpAvailable())
        --first;
    else if (m_iScrollMode > 0 && m_rectScrollDn.PtInRect(cursor) && CanScrollFurtherDown())
        ++first;
    else {
        KillTimer(kScrollTimer);
        // Back at mode 0, the next mouse move over a button can start scrolling again.
        m_iScrollMode = 0;
        InvalidateRect(m_rectScrollUp);
        InvalidateRect(m_rectScrollDn);
        return;
    }
    bar.m_iOffset = first;
    bar.LayoutButtons();
    RecalcScrollLayout();
    bar.Invalidate();
}

BOOL CKTPopupMenu::OnMouseWheel(UINT /*flags*/, short delta, CPoint /*point*/)
{
    // The wheel message counts as handled even when this popup is not the active one or cannot
    // scroll.
    if (ActivePopup() != this || !m_bScrollable) return TRUE;
    CKTPopupMenuBar& bar = *GetMenuBar();
    const int lines = std::abs(m_wheel.Take(delta));
    for (int line = 0; line < lines; ++line) {
        // The end is tested before each line, since the previous one has changed the layout. A
        // turn of 3 lines with 1 row left moves 1 row.
        if (delta > 0 ? !IsScrollUpAvailable() : !CanScrollFurtherDown()) break;
        bar.m_iOffset += delta > 0 ? -1 : 1;
        bar.LayoutButtons();
        RecalcScrollLayout();
    }
    if (IsListMode() && m_wndScrollBar.GetSafeHwnd() != nullptr) m_wndScrollBar.SetScrollPos(bar.m_iOffset);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return TRUE;
}

void CKTPopupMenu::OnActivateApp(BOOL active, DWORD thread)
{
    CMiniFrameWnd::OnActivateApp(active, thread);
    if (active || KTToolBarClass::IsCustomizeMode() || IsBarKeptOpen()) return;
    if (m_bTrackMode) m_bIsClosing = TRUE;
    // The close is posted, so the popup is not destroyed while the activation message is still
    // being handled.
    PostMessage(WM_CLOSE);
}

// ---- mouse: scroll buttons, tear-off strip ----

void CKTPopupMenu::OnMouseMove(UINT flags, CPoint point)
{
    // The base handler may destroy the popup, and then no member may be touched.
    const CWeakWnd self(this);
    CMiniFrameWnd::OnMouseMove(flags, point);
    if (!self) return;
    if (m_bTearOffTracking) {
        // While the cursor is still on the strip this is only a click; the tear-off starts when it
        // leaves.
        if (m_rectTearOffCaption.PtInRect(point)) return;
        ReleaseCapture();
        m_bTearOffTracking = FALSE;
        CPoint screen = point;
        // The point is converted while the window still exists, as TearOff takes screen
        // coordinates.
        ClientToScreen(&screen);
        // A finished tear-off closes this popup.
        const CWeakWnd self(this);
        const BOOL tornOff = TearOff(screen);
        if (tornOff && self.IsAlive()) m_bTornOff = TRUE;
        return;
    }
    // A scroll already running keeps its direction and timer until ScrollStep ends it.
    if (!m_bScrollable || m_iScrollMode != 0) return;
    if (m_rectScrollUp.PtInRect(point) && IsScrollUpAvailable())
        m_iScrollMode = -1;
    else if (m_rectScrollDn.PtInRect(point) && IsScrollDnAvailable())
        m_iScrollMode = 1;
    if (m_iScrollMode != 0) {
        InvalidateRect(m_iScrollMode < 0 ? m_rectScrollUp : m_rectScrollDn);
        SetTimer(kScrollTimer, kScrollDelay, nullptr);
    }
}

void CKTPopupMenu::OnLButtonDown(UINT flags, CPoint point)
{
    if (!KTToolBarClass::IsCustomizeMode() && m_rectTearOffCaption.PtInRect(point)) {
        m_bTearOffHot = TRUE;
        InvalidateRect(m_rectTearOffCaption);
        m_bTearOffTracking = TRUE;
        // With the mouse captured, moves outside the popup still arrive, so OnMouseMove sees the
        // cursor leave the strip.
        SetCapture();
        return;
    }
    CMiniFrameWnd::OnLButtonDown(flags, point);
}

void CKTPopupMenu::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_bTearOffTracking) {
        // A button released while tracking gives the drag up, and nothing is torn off.
        m_bTearOffTracking = FALSE;
        ReleaseCapture();
        m_bTearOffHot = FALSE;
        InvalidateRect(m_rectTearOffCaption);
        return;
    }
    CMiniFrameWnd::OnLButtonUp(flags, point);
}

BOOL CKTPopupMenu::OnSetCursor(CWnd* window, UINT hitTest, UINT message)
{
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // The message carries no cursor position, so it is asked for and converted to client
    // coordinates before the strip is tested.
    ScreenToClient(&cursor);
    if (hitTest == HTCLIENT && !m_rectTearOffCaption.IsRectEmpty() && m_rectTearOffCaption.PtInRect(cursor)) {
        ::SetCursor(KTGetGlobalUtils().GetSizeAllCursor(GetSafeHwnd()));
        return TRUE;
    }
    return CMiniFrameWnd::OnSetCursor(window, hitTest, message);
}

// Answers 0 for the menu itself, 1 for the shadow at the right, 2 for the shadow below, 3 for the
// side strip, 4 for outside and 5 for the tear-off strip. The order of the tests settles overlaps:
// the corner where both shadows meet gives 1.
int CKTPopupMenu::HitTestArea(CPoint screen) const
{
    CRect client;
    GetClientRect(client);
    CPoint point = screen;
    ScreenToClient(&point);
    // A derived popup may claim points beyond its window.
    if (!client.PtInRect(point)) return IsPointInCustomArea(screen) ? 0 : 4;
    if (!m_rectTearOffCaption.IsRectEmpty() && m_rectTearOffCaption.PtInRect(point)) return 5;
    if (m_iShadowSize > 0 && point.x > client.right - m_iShadowSize) return 1;
    if (m_iShadowSize > 0 && point.y > client.bottom - m_iShadowSize) return 2;
    if (SideStripRect().PtInRect(point)) return 3;
    return 0;
}

// ---- resizing ----

void CKTPopupMenu::SetVerticalResizable(int minimumHeight)
{
    // The height given is the whole minimum: the gripper is not added.
    m_bIsResizable = minimumHeight > 0;
    // A minimum width of 0 marks a popup that changes only its height; OnNcHitTest and ResizeLoop
    // both test for it.
    m_sizeMinResize = m_bIsResizable ? CSize(0, minimumHeight) : CSize(0, 0);
    if (m_bIsResizable)
        m_bScrollable = TRUE;
    else
        m_rectResize.SetRectEmpty();
}

void CKTPopupMenu::SetResizable(CSize minimum)
{
    m_bIsResizable = minimum != CSize(0, 0);
    m_sizeMinResize = CSize(0, 0);
    if (!m_bIsResizable) {
        m_rectResize.SetRectEmpty();
        return;
    }
    // The user can make the popup shorter than its rows, so it has to be able to scroll.
    m_bScrollable = TRUE;
    m_sizeMinResize = minimum;
    // Here the minimum given is for the content alone, and the gripper's height is added: a height
    // of 100 with a gripper of 10 becomes 110.
    m_sizeMinResize.cy += GripperHeight();
}

LRESULT CKTPopupMenu::OnNcHitTest(CPoint point)
{
    if (!m_rectResize.IsRectEmpty()) {
        CPoint client = point;
        ScreenToClient(&client);
        CRect grip = m_rectResize;
        // When the width can change too, only a square at the gripper's outer end takes hold. A
        // gripper 10 high that ends at 200 answers from 190 on; the rest of it goes to the base
        // class.
        if (m_sizeMinResize.cx > 0) {
            if (IsRightToLeft())
                grip.right = grip.left + grip.Height();
            else
                grip.left = grip.right - grip.Height();
            if (grip.PtInRect(client)) {
                if (IsRightToLeft()) return m_bResizeTop ? HTTOPLEFT : HTBOTTOMLEFT;
                return m_bResizeTop ? HTTOPRIGHT : HTBOTTOMRIGHT;
            }
        } else if (grip.PtInRect(client)) {
            return m_bResizeTop ? HTTOP : HTBOTTOM;
        }
    }
    return CMiniFrameWnd::OnNcHitTest(point);
}

void CKTPopupMenu::OnNcLButtonDown(UINT hitTest, CPoint point)
{
    // Windows numbers the three top codes in a row and the three bottom codes after them, so two
    // range tests cover edges and corners.
    const BOOL top = hitTest >= HTTOP && hitTest <= HTTOPRIGHT;
    const BOOL bottom = hitTest >= HTBOTTOM && hitTest <= HTBOTTOMRIGHT;
    // Only the edge that carries the gripper starts the popup's own loop; other hits go to the
    // base class.
    if (m_bIsResizable && ((m_bResizeTop && top) || (!m_bResizeTop && bottom))) {
        ResizeLoop();
        return;
    }
    CMiniFrameWnd::OnNcLButtonDown(hitTest, point);
}

void CKTPopupMenu::ResizeLoop()
{
    // What waits to be painted is painted before the mouse is taken.
    for (MSG paint{}; ::PeekMessage(&paint, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE);) ::DispatchMessage(&paint);
    if (::GetCapture() != nullptr) return;
    // Messages dispatched in the loop can destroy the popup, so the handle is kept for the test
    // made after it.
    const HWND self = GetSafeHwnd();
    SetCapture();
    CRect start;
    GetWindowRect(start);
    const int border = GetBorderSize();
    const int depth = m_iShadowSize;
    // During the drag the popup is laid out without its shadow. The depth is kept aside and put
    // back after the loop.
    m_iShadowSize = 0;
    m_bIsResizing = TRUE;
    if (m_pShadowWnd != nullptr && m_pShadowWnd->GetSafeHwnd() != nullptr) m_pShadowWnd->ShowWindow(SW_HIDE);
    const CSize before = m_sizeCurrent;
    auto resizeTo = [&](CPoint cursor) {
        // A gripper at the top drags the top edge: the cursor stays on the
        // gripper and the bottom edge where it was.
        const int top = cursor.y - GripperHeight() - border - 1;
        // With the bottom at 500, the cursor at 220, a gripper of 10 and a border of 2, the top is
        // 207 and the height 293.
        int height = m_bResizeTop ? start.bottom - top : cursor.y - start.top;
        height = std::max<int>(height, m_sizeMinResize.cy);
        int width = start.Width() - depth;
        if (m_sizeMinResize.cx > 0) {
            const int distance = IsRightToLeft() ? start.right - cursor.x : cursor.x - start.left;
            // The width is measured from the edge that stays fixed: the left one, or the right one
            // in a right-to-left menu.
            width = std::max<int>(m_sizeMinResize.cx, distance + 2 * border + depth);
        }
        if (CSize(width, height) == m_sizeCurrent) return;
        m_sizeCurrent = CSize(width, height);
        // The top is worked out from the limited height, so the bottom edge stays put even when
        // the minimum is reached.
        if (m_bResizeTop) m_ptLocation.y = start.bottom - height;
        LayoutAndPosition();
        CKTPopupMenuBar* bar = GetMenuBar();
        bar->LayoutButtons();
        if (IsListMode() && m_wndScrollBar.GetSafeHwnd() != nullptr) m_wndScrollBar.SetScrollPos(bar->m_iOffset);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        FitShadowToFrame();
        m_bWasResized = TRUE;
    };
    MSG message{};
    // The capture is tested before GetMessage, so losing it ends the loop without waiting for
    // another message.
    while (::GetCapture() == self && ::GetMessage(&message, nullptr, 0, 0)) {
        if (message.message == WM_MOUSEMOVE) {
            // The cursor is read afresh and not from the message, so the popup follows where the
            // mouse is now.
            CPoint cursor;
            ::GetCursorPos(&cursor);
            resizeTo(cursor);
        } else if (message.message == WM_LBUTTONUP) {
            break;
        } else {
            ::TranslateMessage(&message);
            ::DispatchMessage(&message);
        }
    }
    // GetMessage has taken WM_QUIT off the queue; it is posted again so that the outer message
    // loop ends too.
    if (message.message == WM_QUIT) ::PostQuitMessage(static_cast<int>(message.wParam));
    if (::GetCapture() == self) ::ReleaseCapture();
    // If the window died during the loop, the members below are no longer touched.
    if (!::IsWindow(self)) return;
    m_iShadowSize = depth;
    if (m_bWasResized && m_sizeCurrent != before) {
        // The shadow saved under the old size no longer fits.
        m_bmpShadowBottom.DeleteObject();
        m_bmpShadowRight.DeleteObject();
        // This layout runs with the shadow depth restored, so the window gets its room for the
        // shadow back.
        LayoutAndPosition();
        FitShadowToFrame();
        if (m_pShadowWnd != nullptr && m_pShadowWnd->GetSafeHwnd() != nullptr) {
            m_pShadowWnd->UpdatePosition();
            m_pShadowWnd->ShowWindow(SW_SHOWNOACTIVATE);
        }
        ShowWindow(SW_SHOWNOACTIVATE);
    } else if (m_pShadowWnd != nullptr && m_pShadowWnd->GetSafeHwnd() != nullptr) {
        m_pShadowWnd->ShowWindow(SW_SHOWNOACTIVATE);
    }
    m_bIsResizing = FALSE;
}
