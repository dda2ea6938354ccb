// A tab window's mouse and keyboard: pressing and releasing tabs and their
// close buttons, reordering by dragging, Ctrl and Shift selection, renaming
// a tab in place and Ctrl+Page Up/Down.
#include <algorithm>
#include <cstdlib>

#include "platform/afxwin/CEdit.h"
#include "platform/controls/CommCtrl.h"
#include "platform/base/Sound.h"
#include "toolkit/core/KTDragDistance.h"
#include "toolkit/docking/KTBaseTabbedBar.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/docking/KTTabButton.h"
#include "toolkit/docking/KTTabWnd.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTTabbedToolbar.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace {

// Turns mouse and key messages into tab actions. A press picks one of several paths: splitter or
// group strip drag, close button, selection change, activation at once or on release, or the start
// of a tab drag. The move and release handlers carry on from the state the press left in
// m_pressedTab, m_dragging and m_dragStartTab. The mouse capture is shared by hot tracking, close
// presses, dragging and renaming, so each of them checks that this window holds it before letting
// go. OnCancelMode unwinds all of them.
constexpr UINT kRenameEditId = 1;

// GetKeyState reports the key as it was when the current message was queued, and its high bit
// means down. The low toggle bit is masked out.
BOOL KeyDown(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

// The input the tooltips watch to know when to show and hide.
BOOL IsRelayedToTooltips(UINT message)
{
    switch (message) {
    case WM_KEYDOWN: case WM_SYSKEYDOWN: case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_RBUTTONDOWN: case WM_RBUTTONUP:
    case WM_MBUTTONDOWN: case WM_MBUTTONUP:
    case WM_NCMOUSEMOVE: case WM_NCLBUTTONDOWN: case WM_NCLBUTTONUP: case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP: case WM_NCMBUTTONDOWN: case WM_NCMBUTTONUP:
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

// ---- pressing and releasing ----

void CKTTabWnd::OnLButtonDown(UINT flags, CPoint point)
{
    // Checked before the splitter and the group strip, so with this flag set a lone tab's window
    // ignores the left press altogether.
    if (m_ignoreSingleTabPress && GetTabsNum() == 1) return;
    if (StartSplitterDrag(point) || StartGroupStripDrag(point)) return;
    CKTBaseTabWnd::OnLButtonDown(flags, point);
    // Applies the typed name before the press is interpreted. A refused name leaves the edit open,
    // and the press still goes on.
    if (m_renameEdit != nullptr) FinishRenameTab();
    const int tab = TabFromPoint(point);
    // Stored even when it is -1, because OnLButtonUp and OnMouseMove read it to tell whether a tab
    // is being held.
    m_pressedTab = tab;
    if (tab < 0) {
        CWnd* parent = TabInRowAtPoint(point);
        if (parent != nullptr) {
            // The parent gets the press in its own client coordinates, as if the empty part of the
            // row belonged to it.
            CPoint inParent = point;
            MapWindowPoints(parent, &inParent, 1);
            parent->SendMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(inParent.x, inParent.y));
        }
        return;
    }
    const CRect close = m_tabs[tab]->m_closeRect;
    if (!close.IsRectEmpty() && close.PtInRect(point)) {
        // Only marks the press. OnLButtonUp closes the tab if the cursor is still on the button,
        // and the capture makes sure that release arrives here even from outside the window.
        m_tabs[tab]->m_closePressed = TRUE;
        SetCapture();
        InvalidateRect(&close);
        return;
    }
    if (m_multiSelection && IsMultiSelectAllowed() && !m_tabs[tab]->m_newTabPseudoTab) {
        const BOOL ctrl = (flags & MK_CONTROL) != 0, shift = (flags & MK_SHIFT) != 0;
        if (ctrl) {
            ToggleTabSelection(tab, TRUE);
            FireChangeTabSelection();
            return;
        }
        if (shift) {
            if (SelectTabRange(tab)) FireChangeTabSelection();
            return;
        }
        // A plain press on a tab outside the selection drops the selection. A press on a selected
        // tab keeps it, and the change is announced only if some highlight was really cleared.
        if (!IsTabSelected(tab) && ClearTabHighlights() > 0) FireChangeTabSelection();
    }
    if (m_activateOnRelease) {
        SetCapture();  // the release decides
        return;
    }
    if (tab != m_active) {
        // The pseudo tab cannot become active: a press on it asks for a new tab and starts no
        // drag.
        if (m_tabs[tab]->m_newTabPseudoTab) {
            FireNewTab();
            return;
        }
        m_previousActive = m_active;
        // While this is set ClearTabHighlights returns 0 at once, so activating a tab of a
        // multiple selection does not undo that selection.
        m_suppressClearing = TRUE;
        m_animateNext = TRUE;  // the marker follows a click
        const BOOL activated = ActivateTab(tab);
        m_animateNext = FALSE;
        m_suppressClearing = FALSE;
        if (!activated) return;
        if (TabFromPoint(point) != tab) return;  // the layout moved under the cursor
    } else if (IsMDITabs()) {
        ActivateMDITab(m_active);
    } else {
        if (FocusOnActivate) SetFocusToTabWnd(GetActiveTabWnd());
    }
    // The drag is measured in screen coordinates, since DetachTab compares the press with
    // GetCursorPos.
    CPoint screen = point;
    ClientToScreen(&screen);
    StartTabDrag(screen);
}

void CKTTabWnd::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_splitterDragging) {
        StopSplitterDrag();
        return;
    }
    if (m_stripDragging) {
        FinishGroupStripDrag(FALSE);
        return;
    }
    if (OnGroupTabRelease(point)) return;
    CKTBaseTabWnd::OnLButtonUp(flags, point);
    m_waitForCursor = FALSE;
    const int tab = m_pressedTab;
    // Reset before anything below can close or activate a tab, so later mouse moves no longer
    // treat the tab as held. The local copy serves the rest of this method.
    m_pressedTab = -1;
    if (IsValidTab(tab) && m_tabs[tab]->m_closePressed) {
        m_tabs[tab]->m_closePressed = FALSE;
        if (GetCapture() == this) ::ReleaseCapture();
        InvalidateRect(&m_tabs[tab]->m_closeRect);
        // The close button acts only when released over it.
        if (m_tabs[tab]->m_closeRect.PtInRect(point)) CloseTabWindow(tab);
        return;
    }
    if (m_activateOnRelease && IsValidTab(tab)) {
        if (GetCapture() == this) ::ReleaseCapture();
        // Activation needs press and release on the same tab. Sliding off before letting go
        // cancels it, and the active tab needs no second activation.
        if (TabFromPoint(point) != tab || tab == m_active) return;
        if (m_tabs[tab]->m_newTabPseudoTab) {
            FireNewTab();
            return;
        }
        m_previousActive = m_active;
        m_animateNext = TRUE;
        ActivateTab(tab);
        m_animateNext = FALSE;
        return;
    }
    // Swaps during the drag have moved the active tab away from the index where it started. The
    // notice must go out before StopTabDrag, which sets m_dragStartTab to -1.
    if (m_dragging && m_dragStartTab >= 0 && m_dragStartTab != m_active) {
        NotifyTabMoved();
    }
    StopTabDrag();
}

void CKTTabWnd::OnLButtonDblClk(UINT flags, CPoint point)
{
    // Off the tabs in the row the double click is the parent's.
    if (CWnd* parent = TabInRowAtPoint(point)) {
        CPoint there = point;
        MapWindowPoints(parent, &there, 1);
        parent->SendMessage(WM_LBUTTONDBLCLK, flags, MAKELPARAM(there.x, there.y));
        return;
    }
    CKTBaseTabWnd::OnLButtonDblClk(flags, point);
    // Renaming and floating share the double click. With renaming enabled the tab is not detached,
    // even when the click misses the active tab.
    if (m_renameEnabled) {
        if (TabFromPoint(point) == m_active) StartRenameTab(m_active);
        return;
    }
    if (TabInRowAtPoint(point) == nullptr && TabFromPoint(point) >= 0) DetachTab(kDetachByDoubleClick, -1, FALSE);
}

void CKTTabWnd::OnRButtonDown(UINT flags, CPoint point)
{
    CKTBaseTabWnd::OnRButtonDown(flags, point);
    if (!m_activateOnRightClick) return;
    // The right press activates on the way down, whatever m_activateOnRelease says. On the tab
    // that is already active it only moves the focus into the window.
    const int tab = TabFromPoint(point);
    if (!IsValidTab(tab) || m_tabs[tab]->m_newTabPseudoTab) return;
    if (tab == m_active) {
        CWnd* window = GetActiveTabWnd();
        if (window != nullptr && window->GetSafeHwnd() != nullptr) window->SetFocus();
        return;
    }
    m_previousActive = m_active;
    ActivateTab(tab);
}

void CKTTabWnd::OnMouseMove(UINT flags, CPoint point)
{
    // The handlers are tried in order of who owns the mouse: splitter, group strip, group tab
    // move, then this window's own tab drag. Hot tracking runs only when none of them took the
    // move.
    if (m_splitterDragging) {
        ContinueSplitterDrag(point);
        return;
    }
    if (m_stripDragging) {
        ContinueGroupStripDrag();
        return;
    }
    if (OnGroupTabMove(flags, point)) return;
    UpdateHotTracking();
    CKTBaseTabWnd::OnMouseMove(flags, point);
    // ContinueTabDrag sets this after it has moved the cursor. Moves that still carry an old
    // position are dropped until one lands on the active tab, otherwise they would swap the two
    // tabs back again.
    if (m_waitForCursor) {
        if (TabFromPoint(point) != m_active) return;
        m_waitForCursor = FALSE;
    }
    if (m_dragging) {
        ContinueTabDrag(point);
        return;
    }
    // The hot tab's close button lights while the cursor is over it.
    if (HasTabCloseButtons() && IsValidTab(m_hotTab)) {
        CKTTabInfo* info = m_tabs[m_hotTab];
        const BOOL over = info->m_closeRect.PtInRect(point);
        if (over != info->m_closeHot) {
            info->m_closeHot = over;
            InvalidateRect(&info->m_closeRect);
        }
    }
    // The cursor left for another window: the hot tab goes cold.
    if (m_hotTab >= 0 && m_pressedTab < 0) {
        CPoint screen = point;
        ClientToScreen(&screen);
        if (::WindowFromPoint(screen) != GetSafeHwnd()) {
            ReleaseHotTab();
            return;
        }
    }
    int hot = TabFromPoint(point);
    if (m_pressedTab >= 0 && hot != m_pressedTab) hot = -1;  // only the pressed tab can be hot
    if (!m_hotTracking && !HasTabCloseButtons()) hot = -1;
    if (hot == m_hotTab) return;
    const int old = m_hotTab;
    m_hotTab = hot;
    // Held while a tab is hot, so that leaving the window is seen.
    if (old < 0 && hot >= 0 && GetCapture() != this) SetCapture();
    // The capture taken for hot tracking is given back once no tab is hot, but not while a tab is
    // pressed, as the release must still come here.
    if (hot < 0 && m_pressedTab < 0 && GetCapture() == this) ::ReleaseCapture();
    OnHotTabChanged(old);
    // Read after OnHotTabChanged, which may just have laid out the close rectangle of this tab.
    // Before that call the rectangle could still be empty.
    if (IsValidTab(hot)) m_tabs[hot]->m_closeHot = m_tabs[hot]->m_closeRect.PtInRect(point);
    for (int tab : {old, hot}) {
        if (!IsValidTab(tab)) continue;
        CRect rect = m_tabs[tab]->m_rect;
        rect.InflateRect(Scaled(2), Scaled(4));
        InvalidateRect(&rect);
    }
    UpdateWindow();
}

void CKTTabWnd::UpdateHotTracking()
{
    // Flat tabs keep whatever m_hotTracking was. For the other styles it is worked out afresh on
    // every move, so a change of visual manager takes effect without a notice.
    if (IsFlatTab()) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    m_hotTracking = look->IsTabHotTrackingWanted() || IsButtonsStyle() ||
                    (IsSlantedStyle() && look->IsSlantedTabHotTracked());
}

void CKTTabWnd::OnMButtonUp(UINT flags, CPoint point)
{
    CKTBaseTabWnd::OnMButtonUp(flags, point);
    if (!IsMDITabs() || !m_closeOnMiddleClick) return;
    const int tab = TabFromPoint(point);
    if (IsValidTab(tab) && !m_tabs[tab]->m_newTabPseudoTab) CloseTabWindow(tab);
}

void CKTTabWnd::ReleaseHotTab()
{
    // Both indices are cleared before OnHotTabChanged runs, because that method compares the old
    // index with m_hotTab to decide whether to take the old tab's button away. A running tab or
    // splitter drag keeps the capture, and its own stop method releases it.
    const int old = m_hotTab;
    if (IsValidTab(m_pressedTab)) m_tabs[m_pressedTab]->m_closePressed = FALSE;
    m_hotTab = -1;
    m_pressedTab = -1;
    if (GetCapture() == this && !m_dragging && !m_splitterDragging) ::ReleaseCapture();
    if (old < 0) return;
    OnHotTabChanged(old);
    if (IsValidTab(old)) {
        CRect rect = m_tabs[old]->m_rect;
        rect.InflateRect(Scaled(2), Scaled(4));
        InvalidateRect(&rect);
    }
}

void CKTTabWnd::OnHotTabChanged(int oldHot)
{
    if (!HasTabCloseButtons()) return;
    // Flat tabs show the button on the active tab only.
    const BOOL hotButtons = (m_closeMode == 2 || m_closeMode == 3) && !IsFlatTab();
    if (IsValidTab(oldHot) && oldHot != m_hotTab) {
        CKTTabInfo* info = m_tabs[oldHot];
        info->m_closeHot = FALSE;
        info->m_closePressed = FALSE;
        // In modes 1 to 3 an inactive tab loses its button when it goes cold. In mode 4 every tab
        // keeps one, so the rectangle stays.
        if (m_closeMode >= 1 && m_closeMode <= 3 && oldHot != m_active) info->m_closeRect.SetRectEmpty();
        InvalidateRect(&info->m_rect);
    }
    if (hotButtons && IsValidTab(m_hotTab) && !m_tabs[m_hotTab]->m_newTabPseudoTab) {
        LayoutTabCloseButton(m_tabs[m_hotTab], m_hotTab);
        InvalidateRect(&m_tabs[m_hotTab]->m_rect);
    }
    UpdateTooltipRects();
}

void CKTTabWnd::OnCancelMode()
{
    // A tab on its way to another group stays where it is.
    const BOOL groupMove = IsMDITabs() && GetCapture() == this && !m_stripDragging;
    FinishGroupStripDrag(TRUE);
    // Ended here, the drag is not ended again by the capture it lets go.
    if (groupMove) StopTabDrag();
    if (groupMove) {
        if (CWnd* parent = GetParent()) parent->SendMessage(VIVI_ON_CANCELTABMOVE, 0, 0);
    }
    CKTBaseTabWnd::OnCancelMode();
    ReleaseHotTab();
    EndRename();
    StopTabDrag();
    StopSplitterDrag();
    m_waitForCursor = FALSE;
}

void CKTTabWnd::OnSetFocus(CWnd* previous)
{
    CKTBaseTabWnd::OnSetFocus(previous);
    // The tab window does not keep the focus for itself but hands it to the active tab's window,
    // if that one exists.
    CWnd* window = GetActiveTabWnd();
    if (window != nullptr && window->GetSafeHwnd() != nullptr) window->SetFocus();
}

// ---- reordering ----

void CKTTabWnd::StartTabDrag(CPoint screenPoint)
{
    if (!IsValidTab(m_active)) return;
    m_dragging = TRUE;
    SetCapture();
    // Kept for DetachTab, which refuses a detach by drag until the cursor has moved far enough
    // from here.
    m_pressPoint = screenPoint;
    m_dragStartTab = m_active;
    CRect rect = m_tabs[m_active]->m_rect;
    ClientToScreen(&rect);
    // The distance from the tab's left edge to the press. A tab starting at screen x 200 and
    // pressed at 230 gives 30, and ContinueTabDrag puts the cursor back at that offset after a
    // swap.
    m_pressOffset = screenPoint.x - rect.left;
}

void CKTTabWnd::StopTabDrag()
{
    // The flags are cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once, so a
    // handler of that message already sees the drag as over. Without a drag the capture is left to
    // its holder.
    const BOOL wasDragging = m_dragging;
    m_dragging = FALSE;
    m_dragStartTab = -1;
    if (wasDragging && GetCapture() == this) ::ReleaseCapture();
}

// Handles one move of a drag. Outside the tab area it tries to float the tab, inside it swaps the
// dragged tab with the one under the cursor. A refused detach keeps the drag going, so the tab can
// still come back to the row.
void CKTTabWnd::ContinueTabDrag(CPoint point)
{
    if (!IsPointInTabArea(point)) {
        const int before = GetTabsNum();
        // DetachTab has already cleared m_dragging, so StopTabDrag only resets the start index
        // here and leaves the capture alone. With two tabs or fewer no member is touched after the
        // detach, which may have ended in DissolveIntoLastTab.
        if (DetachTab(kDetachByDrag, m_active, FALSE) && before > 2) {
            StopTabDrag();
            m_waitForCursor = FALSE;
        }
        return;
    }
    if (GetTabsNum() < 2 || !m_swapEnabled) return;
    const int under = TabFromPoint(point);
    if (under < 0 || under == m_active || m_tabs[under]->m_newTabPseudoTab) return;
    SwapTabs(under, m_active);
    RecalcTabLayout();
    ActivateTab(under);
    // Tabs of unequal width can leave the cursor over the neighbour after a swap. Take a dragged
    // tab at 0 to 60 and a neighbour at 60 to 200, gaps ignored: a cursor at 70 swaps them, the
    // neighbour now covers 0 to 140, and the next move would swap them back. The cursor is
    // therefore put on the dragged tab at its old press offset.
    if (TabFromPoint(point) != m_active) {
        CPoint screen(m_tabs[m_active]->m_rect.left, point.y);
        ClientToScreen(&screen);
        ::SetCursorPos(screen.x + m_pressOffset, screen.y);
        m_waitForCursor = TRUE;
    }
    Invalidate();
}

// Floats a tab out of its tabbed pane and returns TRUE only if it left. A tab of -1 means the
// active one. Only a detachable tab whose window is a control bar that can float qualifies, and
// all refusals come before anything is changed except for showing an inactive tab. The last
// parameter is ignored.
BOOL CKTTabWnd::DetachTab(int method, int tab, BOOL)
{
    if (tab == -1) tab = m_active;
    if (m_selectorMode || !IsValidTab(tab) || !m_tabs[tab]->m_detachable) return FALSE;
    auto* bar = dynamic_cast<CKTControlBar*>(m_tabs[tab]->m_window);
    if (bar == nullptr || bar->GetSafeHwnd() == nullptr || !bar->CanFloat()) return FALSE;
    if (method == kDetachByDrag) {
        // Still within the system's drag rectangle of the press: no detach.
        CPoint cursor;
        ::GetCursorPos(&cursor);
        const SIZE distance = KTGetDragDistance();
        // Both axes must stay within the limit to refuse. With a distance of 4 by 4, a move of 3
        // and 3 is still a click, while 4 and 0 detaches.
        if (std::abs(cursor.x - m_pressPoint.x) < distance.cx && std::abs(cursor.y - m_pressPoint.y) < distance.cy) {
            return FALSE;
        }
    }
    // Tabs float out of the tabbed pane that holds this window.
    auto* owner = dynamic_cast<CKTBaseTabbedBar*>(GetParent());
    // Taking the only visible tab out amounts to floating the whole pane, so then the pane itself
    // must be able to float too.
    if (owner == nullptr || (!owner->CanFloat() && GetVisibleTabCount() == 1)) return FALSE;
    if (tab != m_active) ShowTabWindow(bar, TRUE);
    if (!owner->FloatTab(bar, tab, method, FALSE)) return FALSE;
    m_dragging = FALSE;
    // A tab dragged out goes on being dragged in its floating frame: with
    // an outline drawn at once in standard mode, the frame focused in
    // immediate mode.
    CKTMiniFrameWnd* frame = bar->GetParentMiniFrame();
    if (method == kDetachByDrag && frame != nullptr) {
        const DWORD mode = bar->GetDockingMode();
        if ((mode & kDockModeStandard) != 0) {
            if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
            frame->SetFocus();
            if (CWnd* parent = GetParent()) parent->SendMessage(WM_IDLEUPDATECMDUI);
        }
        if (!frame->IsCaptured()) frame->EnterDragMode();
        if ((mode & kDockModeStandard) != 0)
            frame->MoveDragFrameNow();
        else if ((mode & kDockModeImmediate) != 0)
            frame->SetFocus();
    }
    // When the pane dissolves, nothing more is done to this window, so the hiding and the new
    // layout below are for panes that remain.
    if (owner->DissolveIntoLastTab()) return TRUE;
    if (GetTabsNum() == 0) ShowWindow(SW_HIDE);
    else if (GetVisibleTabCount() == 0) owner->ShowBar(FALSE, FALSE, FALSE);
    RecalcTabLayout();
    return TRUE;
}

// ---- multi-selection ----

BOOL CKTTabWnd::IsMultiSelectAllowed() const
{
    if (IsClassicStyle() || IsButtonsStyle()) return TRUE;
    return IsFlatTab() && !m_autoColours && !HasColouredTabs();
}

std::vector<int> CKTTabWnd::CollectSelectedTabs() const
{
    // The active tab counts as selected whether or not its flag is set, and indices come out in
    // ascending order. With tab 2 active and tab 4 flagged the result is 2 and 4. The active tab
    // on its own is no multiple selection and gives an empty list.
    std::vector<int> selected;
    for (int tab = 0; tab < GetTabsNum(); ++tab) {
        if (m_tabs[tab]->m_selected || tab == m_active) selected.push_back(tab);
    }
    if (selected.size() == 1 && selected.front() == m_active) selected.clear();
    return selected;
}

BOOL CKTTabWnd::IsTabSelected(int tab) const
{
    if (!IsValidTab(tab)) return FALSE;
    if (tab == m_active) return CollectSelectedTabs().size() > 1;
    return m_tabs[tab]->m_selected;
}

BOOL CKTTabWnd::SelectTabRange(int tab)
{
    if (!IsValidTab(tab)) return FALSE;
    std::vector<int> collected = CollectSelectedTabs();
    if (collected.empty() && tab == m_active) return FALSE;
    if (collected.empty()) collected.push_back(m_active);
    int first = tab, last = tab;
    // Extends the range from the far end of the old selection. With 1 and 3 selected, Shift on 5
    // gives 1 to 5 and Shift on 0 gives 0 to 3. On the active tab both ends stay equal, so the
    // selection shrinks to that tab. The active tab itself does not change.
    if (tab != m_active) {
        if (collected.front() < tab) first = collected.front();
        else last = collected.back();
    }
    for (int i = 0; i < GetTabsNum(); ++i) m_tabs[i]->m_selected = i >= first && i <= last;
    Invalidate();
    return TRUE;
}

BOOL CKTTabWnd::ToggleTabSelection(int tab, BOOL redraw)
{
    if (!IsValidTab(tab)) return FALSE;
    // The activations below must not wipe the flags being built up, so clearing is held off until
    // the toggle is done.
    m_suppressClearing = TRUE;
    CKTTabInfo* info = m_tabs[tab];
    // A tab being added becomes active, and the former active tab gets its flag so that it stays
    // in the selection. If the active tab is taken out, the first other selected tab is activated
    // in its place. With tab 1 active, Ctrl on 3 selects both and activates 3, and Ctrl on 3 again
    // activates 1 and unflags 3.
    if (!info->m_selected && tab != m_active) {
        if (IsValidTab(m_active)) m_tabs[m_active]->m_selected = TRUE;
        ActivateTab(tab);
    } else if (tab == m_active) {
        for (int other = 0; other < GetTabsNum(); ++other) {
            if (other != tab && m_tabs[other]->m_selected) {
                ActivateTab(other);
                break;
            }
        }
    }
    info->m_selected = !info->m_selected;
    m_suppressClearing = FALSE;
    if (redraw) Invalidate();
    return info->m_selected;
}

void CKTTabWnd::EnableTabHighlights(BOOL enable)
{
    m_multiSelection = enable;
    if (!enable) ClearTabHighlights();
}

void CKTTabWnd::InvalidateTab(int tab)
{
    if (!IsValidTab(tab) || GetSafeHwnd() == nullptr) return;
    CRect rect = m_tabs[tab]->m_rect;
    rect.InflateRect(2, 2);
    InvalidateRect(&rect);
    UpdateWindow();
}

void CKTTabWnd::SetFocusToTabWnd(CWnd* window)
{
    if (window == nullptr || window->GetSafeHwnd() == nullptr) return;
    const HWND focus = ::GetFocus();
    // The focus may already be on a control inside the window, and setting it again would take it
    // away from that control.
    if (focus != window->GetSafeHwnd() && !::IsChild(window->GetSafeHwnd(), focus)) window->SetFocus();
}

void CKTTabWnd::NotifyTabMoved()
{
    CWnd* parent = GetParent();
    if (parent == nullptr) return;
    const WPARAM from = static_cast<WPARAM>(m_dragStartTab);
    const LPARAM to = static_cast<LPARAM>(m_active);
    // The handle is copied before sending, because the parent's handler may destroy this window
    // and the member could then no longer be read.
    const HWND self = GetSafeHwnd();
    parent->SendMessage(VIVI_ON_MOVE_TAB, from, to);
    // The frame of a tabbed pane or of the MDI client area hears of it too.
    if (!::IsWindow(self) || !::IsWindow(parent->GetSafeHwnd())) return;
    if (!parent->IsKindOf(RUNTIME_CLASS(CKTBaseTabbedBar)) && !IsMDITabs()) return;
    if (CFrameWnd* frame = parent->GetParentFrame()) frame->SendMessage(VIVI_ON_MOVE_TAB, from, to);
}

void CKTTabWnd::CloseTabWindow(int tab)
{
    if (!IsValidTab(tab)) return;
    CWnd* window = m_tabs[tab]->m_window;
    // WM_CLOSE lets the window refuse or ask the user first. If it does close, tab indices held by
    // the caller may be out of date, so callers return straight after this call.
    if (window != nullptr && window->GetSafeHwnd() != nullptr) window->SendMessage(WM_CLOSE);
}

int CKTTabWnd::ClearTabHighlights()
{
    // Returns how many flags were cleared, so that callers announce a change only when there was
    // one. Under suppression it returns 0 and leaves the flags as they are.
    if (m_suppressClearing) return 0;
    int cleared = 0;
    for (CKTTabInfo* info : m_tabs) {
        if (info->m_selected) ++cleared;
        info->m_selected = FALSE;
    }
    if (cleared > 0) Invalidate();
    return cleared;
}

// ---- renaming ----

CRect CKTTabWnd::AdjustRenameEditRect(int tab) const
{
    // An empty rectangle means that the tab cannot be renamed in place, and StartRenameTab then
    // refuses. Otherwise the edit covers the label only, leaving out the image, the close button
    // and the sloping left edge. A flat tab in an area 20 high moves the left edge by 8, a slanted
    // one by the full 20.
    if (IsButtonsStyle() || !IsValidTab(tab)) return CRect();
    CRect rect = m_tabs[tab]->m_rect;
    if (tab == m_active && HasTabImage(tab)) rect.left += Scaled(TabTextMargin) + GetImageSize().cx;
    if (!m_tabs[tab]->m_closeRect.IsRectEmpty()) rect.right = m_tabs[tab]->m_closeRect.left - Scaled(TabImageMargin);
    rect.DeflateRect(1, 2);
    if (IsFlatTab() || IsOverlappedStyle()) rect.left += m_tabArea.Height() / 2 - 2;
    if (IsSlantedStyle() || IsSlantedCompactStyle()) rect.left += m_tabArea.Height();
    return rect;
}

BOOL CKTTabWnd::StartRenameTab(int tab)
{
    if (!m_renameEnabled || !IsValidTab(tab) || m_tabs[tab]->m_rect.IsRectEmpty()) return FALSE;
    // An edit still open is dropped without applying its text.
    EndRename();
    const CRect rect = AdjustRenameEditRect(tab);
    if (rect.IsRectEmpty()) return FALSE;
    auto* edit = new CEdit;
    if (!edit->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, rect, this, kRenameEditId)) {
        delete edit;
        return FALSE;
    }
    m_renameEdit = edit;
    m_renamedTab = tab;
    edit->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetTabFont()), FALSE);
    edit->SetWindowText(m_tabs[tab]->m_label);
    edit->SetSel(0, -1);
    edit->SetFocus();
    // With the capture held, clicks anywhere reach this thread's queue through this window, and
    // PreTranslateMessage can end the renaming on a click outside the edit.
    SetCapture();
    return TRUE;
}

BOOL CKTTabWnd::FinishRenameTab()
{
    if (m_renameEdit == nullptr || !IsValidTab(m_renamedTab)) return FALSE;
    CString text;
    m_renameEdit->GetWindowText(text);
    BOOL applied = FALSE;
    if (!text.IsEmpty() && CanRenameTab(m_renamedTab)) {
        // A nonzero answer vetoes the name. The text is passed as a pointer into a local string,
        // so a receiver that wants to keep it has to copy it.
        const LRESULT veto = Notify(VIVI_ON_RENAME_TAB, static_cast<WPARAM>(m_renamedTab),
                                    reinterpret_cast<LPARAM>(static_cast<LPCSTR>(text)), FALSE, TRUE);
        if (veto == 0) applied = SetTabLabel(m_renamedTab, text);
    }
    // An empty, forbidden or vetoed name beeps and leaves the edit open for another try. Only an
    // applied name closes it.
    if (!applied) {
        ::MessageBeep(static_cast<UINT>(-1));
        return FALSE;
    }
    EndRename();
    return TRUE;
}

BOOL CKTTabWnd::EndRename()
{
    if (m_renameEdit == nullptr) return FALSE;
    CEdit* edit = m_renameEdit;
    // Cleared before DestroyWindow, since destroying the edit moves the focus and can lead back
    // here. A nested call then finds null and returns instead of deleting the edit twice.
    m_renameEdit = nullptr;
    m_renamedTab = -1;
    if (edit->GetSafeHwnd() != nullptr) edit->DestroyWindow();
    delete edit;
    if (GetCapture() == this) ::ReleaseCapture();
    return TRUE;
}

// ---- keyboard ----

void CKTTabWnd::ActivateNeighbour(BOOL forward)
{
    const int count = GetTabsNum();
    for (int step = 1; step < count; ++step) {
        // Adding count minus step goes backwards without a negative operand. With 5 tabs and tab 3
        // active, forward tries 4, 0, 1, 2 and backward tries 2, 1, 0, 4. The active index must
        // not be negative, which PreTranslateMessage checks.
        const int tab = (m_active + (forward ? step : count - step)) % count;
        if (m_tabs[tab]->m_visible && !m_tabs[tab]->m_newTabPseudoTab) {
            ActivateTab(tab);
            break;
        }
    }
    CWnd* window = GetActiveTabWnd();
    if (window != nullptr && window->GetSafeHwnd() != nullptr) window->SetFocus();
    FireChangeActiveTab(m_active);
}

// While a tab is being renamed this routes input to the edit. Enter and Tab apply the name, Escape
// drops it, and other keys go on without reaching the tab shortcuts below. Otherwise it handles
// Ctrl+Page Up and Down, feeds the tooltips and swallows double clicks on buttons.
BOOL CKTTabWnd::PreTranslateMessage(MSG* message)
{
    if (m_renameEdit != nullptr && m_renameEdit->GetSafeHwnd() != nullptr) {
        if (message->message == WM_KEYDOWN) {
            switch (message->wParam) {
            case VK_ESCAPE: EndRename(); return TRUE;
            case VK_RETURN:
            case VK_TAB: FinishRenameTab(); return TRUE;
            default: return FALSE;
            }
        }
        if (message->message >= WM_MOUSEFIRST && message->message <= WM_MOUSELAST) {
            CPoint point(GET_X_LPARAM(message->lParam), GET_Y_LPARAM(message->lParam));
            ::MapWindowPoints(message->hwnd, m_renameEdit->GetSafeHwnd(), &point, 1);
            CRect edit;
            m_renameEdit->GetClientRect(&edit);
            if (edit.PtInRect(point)) {
                // Because of the capture, the edit's mouse messages arrive addressed to the tab
                // window. They are passed on in the edit's own coordinates, while those already
                // addressed to it take the normal way.
                if (message->hwnd != m_renameEdit->GetSafeHwnd()) {
                    m_renameEdit->SendMessage(message->message, message->wParam, MAKELPARAM(point.x, point.y));
                    return TRUE;
                }
                return FALSE;
            }
            // Plain movement outside the edit must not end the renaming. Other mouse messages
            // there try to apply the name and are used up.
            if (message->message == WM_MOUSEMOVE) return TRUE;
            FinishRenameTab();
            return TRUE;
        }
    }
    if (message->message == WM_KEYDOWN && m_active >= 0 && KeyDown(VK_CONTROL) &&
        (message->wParam == VK_PRIOR || message->wParam == VK_NEXT)) {
        ActivateNeighbour(message->wParam == VK_NEXT);
        return TRUE;
    }
    if (IsRelayedToTooltips(message->message)) {
        for (HWND tooltip : {m_closeTooltip, m_tabTooltip}) {
            if (tooltip != nullptr) ::SendMessage(tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(message));
        }
    }
    // A double click on a button of the row is two clicks, not one double.
    if (message->message == WM_LBUTTONDBLCLK &&
        std::any_of(m_buttons.begin(), m_buttons.end(),
                    [message](CKTTabButton* button) { return button->GetSafeHwnd() == message->hwnd; }))
        return TRUE;
    if (message->message == WM_LBUTTONDBLCLK && message->hwnd == GetSafeHwnd()) {
        const CPoint point(GET_X_LPARAM(message->lParam), GET_Y_LPARAM(message->lParam));
        const int tab = TabFromPoint(point);
        if (IsValidTab(tab) && m_tabs[tab]->m_closeRect.PtInRect(point)) return TRUE;  // no double click on a close button
    }
    return CKTBaseTabWnd::PreTranslateMessage(message);
}

// ---- toolbar buttons dropped on a tabbed toolbar ----

DWORD CKTTabWnd::OnTabDragEnter(COleDataObject* data, DWORD keyState, CPoint point)
{
    return OnTabDragOver(data, keyState, point);
}

DWORD CKTTabWnd::OnTabDragOver(COleDataObject* data, DWORD keyState, CPoint point)
{
    if (data == nullptr || dynamic_cast<CKTTabbedToolbar*>(GetParent()) == nullptr) return DROPEFFECT_NONE;
    // The button is built only to learn whether the data holds one, and is deleted again at once.
    CKTToolbarButton* button = CKTToolbarButton::CreateFromOleData(*data);
    const BOOL isButton = button != nullptr;
    delete button;
    if (!isButton) return DROPEFFECT_NONE;
    const int tab = TabFromPoint(point);
    if (tab < 0) return DROPEFFECT_NONE;
    // Hovering over a tab brings its toolbar to the front while the drag is still going on, so the
    // user can drop on a page that was hidden before.
    ActivateTab(tab);
    return (keyState & MK_CONTROL) != 0 ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}
