// Dragging header cells: the start from the header, the group-by box or the
// column chooser, each step with its drag window, drop marker and cursor,
// the drop that moves, shows, hides, groups or ungroups the column (or is
// a click), and the column chooser shown, refreshed and destroyed.
#include <cstdlib>

#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridWaitCursor.h"

namespace {

// The toolkit's drag threshold: more than 5 pixels either way.
BOOL HeaderDragBeyondThreshold(CPoint point, CPoint from)
{
    // A move of exactly 5 pixels is still a click: (5, 5) is not enough, (6, 0) is.
    return std::abs(point.x - from.x) > 5 || std::abs(point.y - from.y) > 5;
}

void SetHeaderDragCursor(HCURSOR cursor) { ::SetCursor(cursor != nullptr ? cursor : ::LoadCursor(nullptr, IDC_ARROW)); }

}  // namespace

// ---- start ----

BOOL CKTGridCtrl::BeginHeaderDrag(int column, const CRect& rect, BOOL fromGroupBox, BOOL fromChooser)
{
    // The button may already be up again when this is called, and a drag begun then would have no
    // release to end it.
    if (!IsPrimaryButtonDown() || GetSafeHwnd() == nullptr) return FALSE;
    const BOOL plain = !fromGroupBox && !fromChooser;
    // A press on the header itself passes with flag 0x4 alone, since it may turn out to be a click
    // that sorts. Everything else, the group-by box and the chooser included, needs 0x1.
    if (!(plain && (m_dwHeaderFlags & 0x4) != 0) && (m_dwHeaderFlags & 0x1) == 0) return FALSE;
    m_bHeaderDragFromChooser = fromChooser;
    m_bHeaderDragFromGroupBox = fromGroupBox;
    m_bHeaderDragAtEdge = m_bHeaderDragOverGroupBox = m_bHeaderDragForbidden = FALSE;
    // Set before the immediate redraw, so the cell is painted with the drag already known.
    m_nDraggedColumn = column;
    RedrawWindow(rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    m_rectHeaderDragStart = rect;
    ClientToScreen(m_rectHeaderDragStart);
    // With the capture, moves and the release outside the grid still arrive. EndHeaderDrag gives
    // it back.
    SetCapture();
    return TRUE;
}

// ---- each step ----

int CKTGridCtrl::GetHeaderInsertPos(int column, CPoint client, int& markerX) const
{
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    const int under = columns.HitTestColumn(client, FALSE, 0);
    if (under < 0) {
        markerX = m_rectHeader.left;
        return columns.GetColumnCount(TRUE) == 0 ? 0 : -1;
    }
    CRect cell;
    columns.GetColumnRect(under, cell);
    const int h = columns.GetColumnVisible(column) ? columns.GetColumnPosition(column) : -1;
    const int a = columns.GetColumnPosition(under);
    // Moving right goes after the column under the cursor, moving left goes before it. From
    // position 1 over position 3 gives 4, from 3 over 1 gives 1. A hidden column, or the dragged
    // one itself, has no direction, so the half of the cell under the cursor decides.
    BOOL after = h < a;
    if (h == a || h == -1) after = client.x >= cell.CenterPoint().x;
    markerX = after ? cell.right : cell.left;
    return after ? a + 1 : a;
}

void CKTGridCtrl::ShowDropMarker(CPoint screen)
{
    // Made on the first use in a drag, then only moved or hidden until EndHeaderDrag destroys it.
    if (m_pHeaderDropWnd == nullptr) {
        auto* marker = new CKTHeaderItemDropWnd;
        if (!marker->Create(m_rectHeader.Height(), GetWindowDpi())) {
            delete marker;
            return;
        }
        m_pHeaderDropWnd = marker;
    }
    CRect client;
    m_pHeaderDropWnd->GetClientRect(client);
    // The marker is centred on the point and is not activated, so the grid stays the active
    // window.
    m_pHeaderDropWnd->SetWindowPos(&CWnd::wndTop, screen.x - client.Width() / 2, screen.y - client.Height() / 2, 0, 0,
                                   SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CKTGridCtrl::HideDropMarker()
{
    if (m_pHeaderDropWnd != nullptr && m_pHeaderDropWnd->GetSafeHwnd() != nullptr) m_pHeaderDropWnd->ShowWindow(SW_HIDE);
}

// One step of the drag. It returns TRUE once there is a drag window, and FALSE while the press can
// still be a click.
BOOL CKTGridCtrl::DragColumn(CPoint screen)
{
    if (m_nDraggedColumn < 0) return FALSE;
    CPoint client = screen;
    ScreenToClient(&client);
    const BOOL far = HeaderDragBeyondThreshold(client, m_ptPress);
    if (!m_bHeaderDragDrop) {
        SetHeaderDragCursor(nullptr);
        return FALSE;
    }
    const BOOL chooserShown = m_pColumnChooser != nullptr && m_pColumnChooser->GetSafeHwnd() != nullptr &&
                              m_pColumnChooser->IsWindowVisible();
    BOOL overChooser = FALSE;
    // The first step past the threshold only makes the window. Placing it and judging the drop
    // start with the next step.
    if (m_pHeaderDragWnd == nullptr) {
        if (!far) {
            SetHeaderDragCursor(nullptr);
            return FALSE;
        }
        auto* window = new CKTHeaderItemDragWnd;
        if (!window->Create(this, m_nDraggedColumn)) {
            delete window;
            if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
            return FALSE;
        }
        m_pHeaderDragWnd = window;
    } else {
        // The verdict is worked out anew at each step. The old one is kept only to see whether the
        // window must be repainted.
        const BOOL wasValid = m_pHeaderDragWnd->m_bValidDrop;
        BOOL valid = FALSE;
        m_bHeaderDragForbidden = m_bHeaderDragOverGroupBox = FALSE;
        CRect chooser;
        if (chooserShown) m_pColumnChooser->GetWindowRect(chooser);
        const CKTGridColumnsInfo& columns = GetColumnsInfo();
        // The chooser is tested first because it is a window of its own and may lie over the
        // header.
        if (chooserShown && chooser.PtInRect(screen)) {
            HideDropMarker();
            valid = overChooser = TRUE;
        } else if (m_rectHeader.PtInRect(client) &&
                   (columns.HitTestColumn(client, FALSE, 0) >= 0 || columns.GetColumnCount(TRUE) == 0)) {
            // Within one row height of either side of the list the header scrolls instead of
            // taking the drop. With a row height of 18, a point 10 pixels from the left edge
            // scrolls left.
            m_bHeaderDragAtEdge = client.x - m_rectList.left < m_nRowHeight || m_rectList.right - client.x < m_nRowHeight;
            if (m_bHeaderDragAtEdge && !columns.IsStretchMode())
                OnHScroll(client.x - m_rectList.left < m_nRowHeight ? SB_LINELEFT : SB_LINERIGHT, 0, nullptr);
            int markerX = 0;
            const int h = columns.GetColumnVisible(m_nDraggedColumn) ? columns.GetColumnPosition(m_nDraggedColumn) : -1;
            const int target = GetHeaderInsertPos(m_nDraggedColumn, client, markerX);
            // The column's own place is no move, except for one from the group-by box, whose drop
            // on the header also ungroups it.
            if (target != h || m_bHeaderDragFromGroupBox) {
                if (!CanMoveColumn(target, h) || m_bHeaderDragAtEdge) {
                    HideDropMarker();
                    m_bHeaderDragForbidden = TRUE;
                } else {
                    CPoint marker(markerX, m_rectHeader.CenterPoint().y);
                    ClientToScreen(&marker);
                    ShowDropMarker(marker);
                    valid = TRUE;
                }
            } else {
                // Back over its own place the drop is valid but changes nothing, so no marker is
                // shown.
                HideDropMarker();
                valid = TRUE;
            }
        } else {
            CPoint marker;
            const int position = GetGroupByBoxInsertPos(client, &marker);
            if (position >= 0) {
                const int g = columns.GetGroupPosition(m_nDraggedColumn);
                // Dropping just before or just after itself changes nothing: for group position 2
                // both 2 and 3 are no move.
                const BOOL real = g < 0 || (position != g && position != g + 1);
                if ((m_bHeaderDragFromGroupBox || g < 0) && CanGroupByColumn(m_nDraggedColumn) && real) {
                    ClientToScreen(&marker);
                    ShowDropMarker(marker);
                } else {
                    HideDropMarker();
                }
                valid = m_bHeaderDragOverGroupBox = TRUE;
            } else {
                HideDropMarker();
            }
        }
        m_pHeaderDragWnd->m_bValidDrop = valid;
        CRect window;
        m_pHeaderDragWnd->GetWindowRect(window);
        // The window is centred on the cursor sideways, with its bottom edge 6 pixels below it.
        m_pHeaderDragWnd->SetWindowPos(nullptr, screen.x - window.Width() / 2, screen.y - window.Height() + 6, 0, 0,
                                       SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        if (valid != wasValid) m_pHeaderDragWnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    // The cursor.
    const BOOL valid = m_pHeaderDragWnd->m_bValidDrop;
    if (m_bHeaderDragFromChooser && !chooserShown) {
        SetHeaderDragCursor(GetNoDropCursor());
    } else if (valid && m_bHeaderDragOverGroupBox && !chooserShown && !m_bHeaderDragFromGroupBox) {
        SetHeaderDragCursor(GetNoDropCursor());
    } else if (m_bHeaderDragForbidden) {
        // A place in the header the grid refuses: no drop (not a hiding).
        SetHeaderDragCursor(GetNoDropCursor());
    } else if (!valid) {
        // Outside all targets a drop hides the column, so the cursor shows removal if that is
        // allowed.
        SetHeaderDragCursor(CanHideColumnByDrag(m_nDraggedColumn) ? GetRemoveColumnCursor() : GetNoDropCursor());
    } else if (overChooser && !CanShowInChooser(m_nDraggedColumn)) {
        SetHeaderDragCursor(GetNoDropCursor());
    } else {
        SetHeaderDragCursor(nullptr);
    }
    return TRUE;
}

// ---- the drop ----

BOOL CKTGridCtrl::EndHeaderDrag(CPoint* point, BOOL drop)
{
    if (m_nDraggedColumn < 0) return FALSE;
    // Only a drop can take long, so a cancelled drag shows no wait cursor.
    const CKTGridWaitCursor wait(m_bWaitCursor && drop);
    const int column = m_nDraggedColumn;
    // Remembered before the windows go, as it tells the drop whether the mouse really moved or
    // this was a click.
    const BOOL windowShown = m_pHeaderDragWnd != nullptr;
    for (CWnd* window : {static_cast<CWnd*>(m_pHeaderDragWnd), static_cast<CWnd*>(m_pHeaderDropWnd)})
        if (window != nullptr) window->DestroyWindow();
    m_pHeaderDragWnd = nullptr;
    m_pHeaderDropWnd = nullptr;
    CRect cell;
    GetColumnRect(column, cell);
    InvalidateRect(cell);
    // Cleared before UpdateWindow, so the cell is painted as no longer dragged, and before
    // ReleaseCapture, which sends WM_CAPTURECHANGED at once: a nested call then returns at the
    // first test.
    m_nDraggedColumn = -1;
    UpdateWindow();
    if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    BOOL result = TRUE;
    if (drop && point != nullptr) result = DropHeaderColumn(column, *point, windowShown);
    return result;
}

void CKTGridCtrl::HeaderColumnClicked(int column)
{
    OnColumnClick(column);
    // Sorting goes before selecting when both flags are set. OnColumnClick is called in any case.
    if ((m_dwHeaderFlags & 0x4) != 0)
        ToggleSortColumn(column);
    else if ((m_dwHeaderFlags & 0x8) != 0)
        SelectColumn(column);
}

void CKTGridCtrl::HideColumnAfterDrop(int column)
{
    GetColumnsInfo().SetColumnVisible(column, FALSE);
    SetCurSel(m_idActive, 0x88, TRUE);
    AdjustLayout();
    RefreshColumnChooser();
}

// The targets are tried in turn: the chooser, the group-by box, the header, and last anywhere
// else, where the column is hidden or ungrouped. FALSE means that the drop was refused or had no
// effect there.
BOOL CKTGridCtrl::DropHeaderColumn(int column, CPoint point, BOOL windowShown)
{
    CKTGridColumnsInfo& columns = GetColumnsInfo();
    const BOOL plain = !m_bHeaderDragFromGroupBox && !m_bHeaderDragFromChooser;
    // With dragging off, a press counts as a click at once, except on the header itself with flag
    // 0x4 set and 0x1 clear, which goes on to the tests below.
    if (!m_bHeaderDragDrop && !(plain && (m_dwHeaderFlags & 0x5) == 0x4)) {
        OnColumnClick(column);
        ToggleSortColumn(column);
        return TRUE;
    }
    CPoint screen = point;
    ClientToScreen(&screen);
    CRect chooser;
    const BOOL chooserShown = m_pColumnChooser != nullptr && m_pColumnChooser->GetSafeHwnd() != nullptr &&
                              m_pColumnChooser->IsWindowVisible();
    if (chooserShown) m_pColumnChooser->GetWindowRect(chooser);
    if (chooserShown && m_bHeaderDragDrop && CanHideColumnByChooser(column) && chooser.PtInRect(screen)) {
        // From the header the column is hidden, from the group-by box it is ungrouped. One that
        // came from the chooser is simply back where it was.
        if (plain) {
            columns.SetColumnVisible(column, FALSE);
            AdjustLayout();
            RefreshColumnChooser();
        } else if (m_bHeaderDragFromGroupBox) {
            RemoveGroupColumn(column);
        }
        return TRUE;
    }
    const int position = GetGroupByBoxInsertPos(point);
    if (position >= 0) {
        if (!m_bHeaderDragDrop) return TRUE;
        const int current = columns.GetGroupPosition(column);
        const BOOL moved = current < 0 || (position != current && position != current + 1);
        if ((m_bHeaderDragFromGroupBox || current < 0) && CanGroupByColumn(column)) {
            if (moved) {
                // A column grouped from the header may leave it at the same time, if the grid
                // allows that.
                if (plain && CanHideGroupedColumn(column)) {
                    columns.SetColumnVisible(column, FALSE);
                    RefreshColumnChooser();
                }
                // The position is counted with the column still in its old place. A group at 0
                // dropped at 2 therefore goes in at 1.
                InsertGroupColumn(current >= 0 && position > current ? position - 1 : position, column);
                SetCurSel(m_idActive, 0x88, TRUE);
                AdjustLayout();
            } else if (m_bHeaderDragFromGroupBox && !windowShown) {
                OnColumnClick(column);
                ToggleSortColumn(column);
            }
        }
        return TRUE;
    }
    if (m_rectHeader.PtInRect(point)) {
        const int target = columns.HitTestColumn(point, FALSE, 0);
        if (target >= 0 || columns.GetColumnCount(TRUE) == 0) return DropOnHeader(column, target, point, windowShown);
    }
    // A column taken from the chooser is already outside the header, so there is nothing to undo.
    if (!m_bHeaderDragDrop || m_bHeaderDragFromChooser || !CanHideColumnByDrag(column)) return FALSE;
    if (m_bHeaderDragFromGroupBox)
        RemoveGroupColumn(column);
    else
        HideColumnAfterDrop(column);
    return TRUE;
}

BOOL CKTGridCtrl::DropOnHeader(int column, int target, CPoint point, BOOL windowShown)
{
    CKTGridColumnsInfo& columns = GetColumnsInfo();
    // Near the edge the header was scrolling under the cursor, so a release there is not taken as
    // a drop.
    if (m_bHeaderDragAtEdge) return FALSE;
    const BOOL plain = !m_bHeaderDragFromGroupBox && !m_bHeaderDragFromChooser;
    const BOOL hidden = !columns.GetColumnVisible(column);
    const int from = hidden ? -1 : columns.GetColumnPosition(column);
    int to = 0;
    // A hidden column dropped on an empty header has no target and keeps position 0.
    if (!hidden || target >= 0) {
        to = target >= 0 ? columns.GetColumnPosition(target) : -1;
        if (target >= 0 && !plain && hidden) {
            CRect cell;
            columns.GetColumnRect(target, cell);
            // A hidden column dropped on the right half goes after the target: over position 2 it
            // gets 3.
            if (point.x > cell.CenterPoint().x) ++to;
        }
    }
    // Asked before anything is changed, so a refused move leaves the grouping as it was.
    if (m_bHeaderDragDrop && to >= 0 && !CanMoveColumn(to, from)) return FALSE;
    if (m_bHeaderDragFromGroupBox) RemoveGroupColumn(column);
    if (target == column) {
        // Back on itself without a drag window, the press was a click on the header.
        if (plain && !windowShown) HeaderColumnClicked(column);
        return TRUE;
    }
    if (to < 0 || !m_bHeaderDragDrop) return TRUE;
    if (hidden) {
        columns.SetColumnVisible(column, TRUE);
        RefreshColumnChooser();
    }
    SetCurSel(m_idActive, 0x88, TRUE);
    // A hidden column is made visible before this, so after a failed move it stays shown.
    if (!columns.MoveColumn(to, column)) return FALSE;
    m_bRebuildSortedRows = TRUE;
    RepositionRows();
    AdjustLayout();
    return TRUE;
}

// ---- the column chooser ----

void CKTGridCtrl::ShowColumnChooser(BOOL show, BOOL themed)
{
    if (!show) {
        // The chooser is only hidden, and the next call shows the same window again.
        if (m_pColumnChooser != nullptr && m_pColumnChooser->GetSafeHwnd() != nullptr) m_pColumnChooser->ShowWindow(SW_HIDE);
        m_bColumnChooserVisible = FALSE;
        return;
    }
    if (GetSafeHwnd() == nullptr) return;
    if (m_pColumnChooser == nullptr) {
        if (m_rectColumnChooser.IsRectEmpty()) {
            CRect grid;
            GetWindowRect(grid);
            // The default place is in screen coordinates, 100 by 100 pixels at the grid's right
            // side. For a grid with right 800 and top 200 it is (700, 250) to (800, 350).
            m_rectColumnChooser = CRect(grid.right - 100, grid.top + 50, grid.right, grid.top + 150);
        }
        auto* chooser = new CKTGridColumnChooser(GetColumnsInfo());
        // Set before Create, so calls reaching the grid meanwhile find the chooser, and taken back
        // on failure. The object is deleted here only if it has no window, since a window's end
        // deletes it.
        m_pColumnChooser = chooser;
        if (!chooser->Create(this, CRect(m_rectColumnChooser), this, themed)) {
            m_pColumnChooser = nullptr;
            if (chooser->GetSafeHwnd() == nullptr) delete chooser;
            return;
        }
        m_bColumnChooserThemed = themed;
    }
    // An existing chooser is switched to the other look rather than made again, and repainted at
    // once only if it can be seen.
    if (themed != m_pColumnChooser->IsThemed()) {
        m_bColumnChooserThemed = themed;
        m_pColumnChooser->SetThemed(themed);
        if (m_pColumnChooser->IsWindowVisible())
            m_pColumnChooser->RedrawWindow(nullptr, nullptr,
                                           RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    }
    // Shown without activation, so the focus and a cell in edit are left alone.
    m_pColumnChooser->ShowWindow(SW_SHOWNOACTIVATE);
    m_bColumnChooserVisible = TRUE;
}

void CKTGridCtrl::RefreshColumnChooser()
{
    if (m_pColumnChooser != nullptr) m_pColumnChooser->RefreshList();
}

void CKTGridCtrl::DestroyColumnChooser()
{
    CKTGridColumnChooser* chooser = m_pColumnChooser;
    // Forgotten before the window goes, so calls made during its destruction find no chooser.
    m_pColumnChooser = nullptr;
    if (chooser == nullptr) return;
    if (chooser->GetSafeHwnd() != nullptr)
        chooser->DestroyWindow();  // deletes itself with its window
    else
        delete chooser;
}

BOOL CKTGridCtrl::IsColumnChooserWindow(HWND window) const
{
    // The null test comes first, as a chooser without a window has a null handle too and would
    // match. OnKillFocus relies on this to keep an edit when the focus goes to the chooser.
    return window != nullptr && m_pColumnChooser != nullptr && m_pColumnChooser->GetSafeHwnd() == window;
}
