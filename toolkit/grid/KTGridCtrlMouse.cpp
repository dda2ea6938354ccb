// The grid's mouse buttons: a press is hit-tested against the areas in a
// fixed order (group-by box, column borders, selection frame, header,
// select-all corner, row header, rows) and becomes a header drag, a column
// resize, a drag candidate, a header click, select-all or a selection; the
// release finishes what the press started.
#include <algorithm>

#include "platform/afxwin/CWeakWnd.h"
#include "toolkit/grid/KTGridCaptionRow.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridMessages.h"

namespace {

// Turns mouse messages into gestures whose state lives in the grid's members between press and
// release. OnLButtonDown starts at most one of them: a header drag (m_nDraggedColumn), a column
// resize (m_bResizing), a tracked selection (m_bSelecting) or a drag candidate (m_bDragPending),
// and OnLButtonUp tests these in that order to finish it. A press in a cell selects first and
// starts the edit afterwards, at once or after a short delay that the release can cut short. Rows
// pass clicks on to the item under the point, and a right release cancels a drag, resize or
// selection still running.
constexpr UINT_PTR kClickDelayTimer = 1;
constexpr UINT kClickDelayMs = 200;

// GetKeyState gives the key's state as of the message being handled, not the state at this
// instant.
BOOL IsKeyDown(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

// An id is none when row and column are both negative, as in (-1, -1). (5, -1) names a whole row
// and (-1, 3) a whole column, so neither is none, and (-2, -2) is set apart as a value of its own.
BOOL IsNoneId(CKTGridItemID id) { return id.m_nRow < 0 && id.m_nColumn < 0 && !(id.m_nRow == -2 && id.m_nColumn == -2); }

}  // namespace

// ---- helpers of the handlers ----

BOOL CKTGridCtrl::IsPrimaryButtonDown()
{
    // GetAsyncKeyState reports the physical buttons, so the swap setting must be looked up. It
    // also tells whether the button is still held now, which a press message that waited in the
    // queue does not.
    return (::GetAsyncKeyState(::GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON) & 0x8000) != 0;
}

// Ctrl wins over Shift: with both held, several rows allowed and m_bCtrlAddMode off, the result is
// 0x220. In single selection Shift has no effect.
DWORD CKTGridCtrl::GetPressSelectionFlags(BOOL shift, BOOL ctrl) const
{
    if (m_bSingleSel) return ctrl && m_bCtrlAddMode ? 0x4A0 : 0xA0;
    if (ctrl) return m_bCtrlAddMode ? 0x620 : 0x220;
    if (shift) return 0x120;
    return 0xA0;
}

BOOL CKTGridCtrl::CanResizeColumn(int column) const
{
    return GetColumnsInfo().IsColumnResizable(column) && GetColumnWidth(column) > 0;
}

BOOL CKTGridCtrl::BeginDragPending(CPoint point)
{
    // When the button is already up, no release would follow to end the gesture, so neither the
    // flag nor the capture is taken. The presses on the selection frame and in the rows area then
    // carry on as ordinary clicks.
    if (!IsPrimaryButtonDown()) return FALSE;
    m_bDragPending = TRUE;
    m_ptPress = point;
    SetCapture();
    return TRUE;
}

void CKTGridCtrl::EndDragDrop()
{
    m_bDragPending = FALSE;
    m_ptPress = CPoint(0, 0);
    // The capture is released only if this window holds it, so another window's capture is left
    // alone.
    if (GetSafeHwnd() != nullptr && ::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
}

void CKTGridCtrl::OnHeaderClick(int column, CPoint point, int area)
{
    if (area == 3) {
        OnHeaderCheckBoxClick(column);
        return;
    }
    if (area == 2) {
        CRect cell;
        GetColumnRect(column, cell);
        OnColumnButtonClick(column, GetColumnsInfo().GetColumnButtonRect(cell));
        return;
    }
    if (area == 1) return;
    const BOOL shift = !m_bIgnoreShift && (::GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
    const BOOL ctrl = !m_bIgnoreCtrl && (::GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
    // Decides between dragging the header and selecting the column. Without 0x8 in
    // m_dwHeaderFlags, or with whole-row selection, a press drags. With 0x8 alone it selects; with
    // 0x8 and 0x1 a plain press drags, while Shift or Ctrl selects unless only single selection is
    // allowed.
    if ((m_dwHeaderFlags & 0x8) == 0 || ((m_dwHeaderFlags & 0x1) != 0 && ((!shift && !ctrl) || m_bSingleSel)) ||
        m_bWholeRowSel) {
        m_ptPress = point;
        CRect cell;
        GetColumnRect(column, cell);
        BeginHeaderDrag(column, cell, FALSE, FALSE);
        return;
    }
    DWORD flags = ctrl ? (m_bCtrlAddMode ? 0x620 : 0x220) : shift ? 0x120 : 0xA0;
    if (column < 0) flags = 0;
    // The flag is up only for the length of SetCurSel. Row -1 with a valid column stands for the
    // whole column.
    m_bSelectionInProgress = TRUE;
    SetCurSel(CKTGridItemID(-1, column), flags, TRUE);
    m_bSelectionInProgress = FALSE;
    // The mode is noted only when tracking really started, since the release clears it along with
    // m_bSelecting.
    if (StartSelectTracking()) m_bHeaderSelecting = TRUE;
}

void CKTGridCtrl::OnRowHeaderClick(CKTGridRow* row, CPoint point, const CRect& rect)
{
    if (row == nullptr) return;
    // A press on a row that is already selected may be the start of a drag, so the selection is
    // kept. If no drag follows, OnDragPendingRelease selects the row.
    if ((m_dwRowHeaderFlags & 0x1) != 0 && IsRowSelected(row->GetRowId(), TRUE)) {
        OnRowHeaderPress(row, point);
        BeginDragPending(point);
        return;
    }
    if ((m_dwRowHeaderFlags & 0x8) != 0)
        SelectRowByHeader(row, point, rect);
    else
        OnRowHeaderPress(row, point);
}

void CKTGridCtrl::SelectRowByHeader(CKTGridRow* row, CPoint point, const CRect& /*rect*/)
{
    if (row == nullptr) return;
    const CKTGridItemID id(row->GetRowId(), -1);
    if (m_bSingleSel) {
        OnRowHeaderPress(row, point);
        SetCurSel(id, 0xA0, TRUE);
        return;
    }
    const BOOL shift = !m_bIgnoreShift && IsKeyDown(VK_SHIFT);
    const BOOL ctrl = !m_bIgnoreCtrl && IsKeyDown(VK_CONTROL);
    DWORD flags = ctrl ? (m_bCtrlAddMode ? 0x620 : 0x220) : shift ? 0x120 : 0xA0;
    if (id.m_nRow < 0) flags = 0;
    m_bSelectionInProgress = TRUE;
    SetCurSel(id, flags, TRUE);
    m_bSelectionInProgress = FALSE;
    m_ptPress = point;
    if (StartSelectTracking()) m_bRowHeaderSelecting = TRUE;
}

LRESULT CKTGridCtrl::OnColumnClick(int column)
{
    // The control id can be asked only of an existing window; without one the notification carries
    // 0.
    const WPARAM id = GetSafeHwnd() != nullptr ? static_cast<WPARAM>(GetDlgCtrlID()) : 0;
    return NotifyOwner(VIVI_GRID_COLUMN_CLICK, id, static_cast<LPARAM>(column));
}

void CKTGridCtrl::OnRowCheckBoxClick(CKTGridRow* row)
{
    if (row == nullptr) return;
    const WPARAM id = GetSafeHwnd() != nullptr ? static_cast<WPARAM>(GetDlgCtrlID()) : 0;
    // The owner hears of the click before the box changes and can refuse it with a nonzero answer.
    // It is told of clicks on disabled rows too, but those are not toggled.
    if (NotifyOwner(VIVI_GRID_ROW_CHECKBOX_CLICK, id, reinterpret_cast<LPARAM>(row)) != 0 || !row->IsEnabled()) return;
    // Any state other than 1 becomes 1, so a box in a third state is checked first.
    row->SetCheck(row->GetCheck() == 1 ? 0 : 1);
    if (GetSafeHwnd() != nullptr) RedrawWindow(row->GetRect(), nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CKTGridCtrl::OnRowHeaderDblClick(CKTGridRow* row, CPoint point, const CRect& /*rect*/)
{
    if (row != nullptr) row->OnDblClk(point);
}

BOOL CKTGridRow::OnClickValue(UINT message, CPoint point)
{
    for (int i = 0; i < GetItemCount(); ++i) {
        CKTGridItem* item = GetItem(i);
        // The first item hit decides the result; later items are not asked, even if it returns
        // FALSE.
        if (item != nullptr && item->HitTest(point) != nullptr) return item->OnClickValue(message, point);
    }
    return FALSE;
}

void CKTGridRow::OnRClickValue(CPoint point, BOOL itemChanged)
{
    if (m_pWndList != nullptr && m_pWndList->IsRowInEditMode(this)) return;
    for (int i = 0; i < GetItemCount(); ++i) {
        CKTGridItem* item = GetItem(i);
        if (item == nullptr) continue;
        CRect rect;
        // The rectangle includes merged cells, so a click anywhere in a merged area reaches its
        // item. Without m_pWndList it stays empty and no item matches.
        if (m_pWndList != nullptr) m_pWndList->GetItemRectWithMerge(this, rect, item);
        if (rect.PtInRect(point)) {
            item->OnRClickValue(point, itemChanged);
            return;
        }
    }
}

BOOL CKTGridRow::OnDblClk(CPoint point)
{
    if (m_pWndList == nullptr) return FALSE;
    CKTGridItem* item = nullptr;
    for (int i = 0; i < GetItemCount() && item == nullptr; ++i)
        if (CKTGridItem* candidate = GetItem(i); candidate != nullptr && candidate->HitTest(point) != nullptr) item = candidate;
    // The info lives on the stack, so the owner must not keep its address after the call. A double
    // click beside the items is still reported, with a null item and column -1.
    DAVI_GRID_ITEM_INFO info;
    info.pItem = item;
    info.nRow = m_nIdRow;
    info.nCol = item != nullptr ? item->GetColumnId() : -1;
    // A nonzero answer means the owner has handled the double click, and the item is not asked.
    if (m_pWndList->NotifyOwner(VIVI_GRID_ITEM_DBLCLICK, 0, reinterpret_cast<LPARAM>(&info)) != 0) return TRUE;
    return item != nullptr ? item->OnDblClk(point) : FALSE;
}

// ---- left press ----

void CKTGridCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    // Tells whether the window still exists after calls that can run other code. Once it tests
    // false, no member may be touched.
    const CWeakWnd self(this);
    CKTWnd::OnLButtonDown(flags, point);
    if (!self) return;
    m_nFilterBarFocusColumn = -1;
    SetFocus();  // the window losing the focus may close this one
    if (!self) return;
    CRect rect;
    const int grouped = HitTestGroupByBox(point, &rect);
    if (grouped >= 0) {
        m_ptPress = point;
        BeginHeaderDrag(grouped, rect, TRUE, FALSE);
        return;
    }
    CKTGridColumnsInfo& columns = GetColumnsInfo();
    CPoint border = point;
    // A press among the rows is tested as if it were made at the header's top edge: with the
    // header at y 20, (120, 300) is tested as (120, 20). This lets a column border be caught
    // anywhere along its length.
    if (CanResizeInRowsArea() && m_rectList.PtInRect(point)) border.y = m_rectHeader.top;
    const int resized = columns.HitTestColumn(border, TRUE, m_nColumnBorderTolerance);
    if (resized >= 0) {
        // A press on a border whose button is already up is dropped, because no release would come
        // to end the resize. A column that may not be resized falls through to the tests below
        // instead.
        if (!IsPrimaryButtonDown()) return;
        if (CanResizeColumn(resized)) {
            CRect column;
            columns.GetColumnRect(resized, column);
            // The capture makes sure the release arrives here even outside the window.
            // m_nResizeColumn is what EndColumnResize works on.
            SetCapture();
            m_nResizeColumn = resized;
            TrackResizeLine(column.right);
            m_bResizing = TRUE;
            return;
        }
    }
    if (m_bDragByFrame && IsOnSelectionFrame(point) && BeginDragPending(point)) return;
    int area = 0;
    const int header = columns.HitTestColumn(point, FALSE, m_nColumnBorderTolerance, &area);
    if (header >= 0) {
        OnHeaderClick(header, point, area);
        return;
    }
    if (m_rectSelectAll.PtInRect(point)) {
        SelectAll();
        return;
    }
    CKTGridRow* headerRow = HitTestRowHeader(point, &rect);
    if (headerRow != nullptr) {
        // In single selection a press on a caption row's header is swallowed.
        if (!(m_bSingleSel && headerRow->IsKindOf(RUNTIME_CLASS(CKTGridCaptionRow))))
            OnRowHeaderClick(headerRow, point, rect);
        return;
    }
    OnRowsAreaLButtonDown(point);
}

// Handles a press in the rows in two stages: the selection is updated first, then the click acts
// on the cell only if it became the active one. Check boxes are the exception and work without
// becoming active.
void CKTGridCtrl::OnRowsAreaLButtonDown(CPoint point)
{
    CKTGridItemID id;
    CKTGridItem* item = nullptr;
    int area = -1;
    CKTGridRow* row = HitTestRowItem(point, id, item, &area);
    if (m_bSingleSel && row != nullptr && row->IsKindOf(RUNTIME_CLASS(CKTGridCaptionRow))) return;
    // Two presses leave the selection alone: one in the empty area while m_bEmptyAreaClears is
    // off, and one on a check box while m_bCheckBoxSelects is off.
    const BOOL skip = (IsNoneId(id) && !m_bEmptyAreaClears) || (area == 4 && !m_bCheckBoxSelects);
    // Compared before SetCurSel, while m_idLastSel still belongs to the previous selection.
    const BOOL itemChanged = !(id == m_idLastSel);
    const BOOL onButton = item != nullptr && item->GetButtonRect().PtInRect(point);
    const BOOL shift = IsKeyDown(VK_SHIFT) && !m_bIgnoreShift;
    const BOOL ctrl = IsKeyDown(VK_CONTROL) && !m_bIgnoreCtrl;
    const BOOL candidate = m_bDragDropSelection && !(ctrl && m_bCtrlAddMode) && !onButton && area != 0 && area != 4;
    // When only selected cells can be dragged, a press on one of them must not reduce the
    // selection, or several rows could not be dragged together. The normal selection is made up
    // for in OnDragPendingRelease.
    if (candidate && DragNeedsSelection() && IsItemIdSelected(id) && BeginDragPending(point)) return;
    if (!skip) {
        DWORD flags = IsNoneId(id) ? 0 : GetPressSelectionFlags(shift, ctrl);
        // Row-only and column-only ids get an extra bit: a plain press giving (5, -1) turns 0xA0
        // into 0xA2, and (-1, 3) turns it into 0xA4. An id of none keeps flags 0.
        if (flags != 0 && row != nullptr && id.m_nRow >= 0 && id.m_nColumn == -1) flags |= 0x2;
        if (flags != 0 && id.m_nRow == -1 && id.m_nColumn >= 0) flags |= 0x4;
        m_bSelectionInProgress = TRUE;
        // m_pClickedItem is set only around SetCurSel and cleared right after, so it never
        // outlives the press. In virtual mode it stays null.
        m_pClickedItem = m_bVirtualMode ? nullptr : item;
        SetCurSel(id, flags, TRUE);
        m_pClickedItem = nullptr;
        m_bSelectionInProgress = FALSE;
        // When unselected cells may be dragged as well, the press selects first and the drag
        // candidate begins afterwards. With several rows allowed, Shift or Ctrl rules the drag
        // out, as they extend the selection.
        if (candidate && !DragNeedsSelection() && IsItemIdSelected(id) && (m_bSingleSel || (!shift && !ctrl)) &&
            BeginDragPending(point))
            return;
    }
    if (IsNoneId(id) || row == nullptr) return;
    EnsureVisible(row, FALSE);
    if (area == 4) {
        OnRowCheckBoxClick(row);
        return;
    }
    CKTGridRow* current = GetCurSel();
    // The selection need not have moved to the pressed cell; in that case expanding, clicking and
    // editing must not hit whichever row is current.
    if (!(id == m_idActive) || current == nullptr) return;
    CKTGridItem* currentItem = GetCurSelItem();
    if (area == 0) {
        ExpandRow(current, !current->IsExpanded());
    } else if (area == 1) {
        current->OnClickName(point);
        StartSelectTracking();
    } else if (area == 2 && currentItem == nullptr) {
        current->OnClickValue(WM_LBUTTONDOWN, point);
    } else if (area == 2 && current->IsEnabled() && currentItem->IsEnabled()) {
        // A button or a single-selection grid has no drag selection to wait for, so the edit
        // starts at once.
        if (onButton || m_bSingleSel) {
            BeginEditByClick(currentItem, WM_LBUTTONDOWN, point, itemChanged, onButton);
            return;
        }
        // With several rows allowed the press may still grow into a drag selection, so the edit is
        // put off by 200 ms. A release within that time goes through OnClickDelayRelease, which
        // needs the press point and the flags saved here.
        SetTimer(kClickDelayTimer, kClickDelayMs, nullptr);
        m_bClickDelay = TRUE;
        m_ptPress = point;
        m_bPressItemChanged = itemChanged;
        m_bPressOnButton = FALSE;
        m_bHeaderPress = m_bRowHeaderPress = FALSE;
        StartSelectTracking();
    }
}

// ---- left release ----

void CKTGridCtrl::OnLButtonUp(UINT flags, CPoint point)
{
    const CWeakWnd self(this);
    CKTWnd::OnLButtonUp(flags, point);
    if (!self) return;
    if (m_nDraggedColumn >= 0) {
        EndHeaderDrag(&point, TRUE);
        return;
    }
    if (m_bResizing) {
        EndColumnResize(point);
        return;
    }
    if (m_bSelecting) {
        StopSelectTracking();
        m_bHeaderSelecting = m_bRowHeaderSelecting = FALSE;
        // The pending delay is cancelled before the click is carried out, so the timer cannot
        // start the same edit a second time.
        if (m_bClickDelay) {
            KillTimer(kClickDelayTimer);
            m_bClickDelay = FALSE;
            OnClickDelayRelease(point);
        }
        // Cleared only now, because OnClickDelayRelease opens the edit at the press point.
        m_ptPress = CPoint(0, 0);
        return;
    }
    if (m_bDragPending) OnDragPendingRelease(point);
}

// Ends a resize without touching the column's width; when none is running it does nothing, so
// OnRButtonUp can call it unconditionally.
void CKTGridCtrl::CancelColumnResize()
{
    if (!m_bResizing) return;
    TrackResizeLine(-1);
    m_bResizing = FALSE;
    if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
}

void CKTGridCtrl::EndColumnResize(CPoint point)
{
    TrackResizeLine(-1);
    // Cleared before the capture is released, since ReleaseCapture sends WM_CAPTURECHANGED at once
    // and its handling should find the resize already over.
    m_bResizing = FALSE;
    if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    // The width from the column's left edge, wherever the release comes:
    // a release away from the last tracked line still resizes to it.
    CKTGridColumnsInfo& columns = GetColumnsInfo();
    const int column = m_nResizeColumn;
    // The indent belongs to the first displayed column and must be counted exactly once: the loop
    // adds it after that column, or the test below adds it when the first column is itself the one
    // resized.
    const int extra = GetGroupIndent() + GetExtraLeftOffset();
    int left = m_rectList.left, position = 0;
    BOOL first = TRUE;
    for (int c = columns.GetNextDisplayedColumn(position); c != -1 && c != column;
         c = columns.GetNextDisplayedColumn(position), first = FALSE)
        left += columns.GetColumnWidth(c) + (first ? extra : 0);
    // Frozen columns do not scroll. For a scrolling third column with list left 30, indent 20,
    // widths 100 and 80 and scroll offset 50, left is 180, and a release at x 300 gives a width of
    // 120.
    if (!columns.IsColumnFrozen(column)) left -= m_nHorzScrollOffset;
    if (column == columns.GetFirstDisplayedColumn()) left += extra;
    // The base row height is the smallest width, so a release left of the column's edge cannot
    // make it zero or negative.
    const int width = std::max(m_nBaseHeight, point.x - left);
    SetColumnWidth(column, width);
    // Skipped while a layout pass is already running, which keeps that pass from being entered
    // again.
    if (!m_bInAdjustLayout) {
        AdjustLayout();
        CalcSelectionRect();
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    OnColumnWidthChanged(column, width);
}

void CKTGridCtrl::OnClickDelayRelease(CPoint point)
{
    CRect rect;
    if (m_bRowHeaderPress) {
        m_bRowHeaderPress = FALSE;
        // A header press counts as a click only if the release is on a header too; released
        // elsewhere it has no effect. The header reported is the one under the release.
        if (CKTGridRow* row = HitTestRowHeader(point, &rect)) OnRowHeaderClicked(row, rect);
        return;
    }
    if (m_bHeaderPress) {
        m_bHeaderPress = FALSE;
        const int column = GetColumnsInfo().HitTestColumn(point, FALSE, m_nColumnBorderTolerance);
        if (column >= 0) OnColumnClick(column);
        return;
    }
    CKTGridItem* item = GetCurSelItem();
    if (item == nullptr) return;
    // The item gets its button-down message only now, at the press point, followed by the
    // button-up at the release point. A press on the item's button gets no separate button-up.
    BeginEditByClick(item, WM_LBUTTONDOWN, m_ptPress, m_bPressItemChanged, m_bPressOnButton);
    if (!m_bPressOnButton) item->OnClickValue(WM_LBUTTONUP, point);
}

// Finishes a press that never became a drag: the selection that was held back to protect a
// possible drag is made now, and the cell is opened for editing like after an ordinary click.
void CKTGridCtrl::OnDragPendingRelease(CPoint point)
{
    m_bDragPending = FALSE;
    CRect rect;
    if (CKTGridRow* row = HitTestRowHeader(point, &rect)) {
        OnRowHeaderClicked(row, rect);
        SelectRow(row);
    } else {
        CKTGridItemID id;
        CKTGridItem* item = nullptr;
        HitTestRowItem(point, id, item);
        m_bSelectionInProgress = TRUE;
        m_pClickedItem = m_bVirtualMode ? nullptr : item;
        SetCurSel(id, 0xA0, TRUE);
        m_pClickedItem = nullptr;
        m_bSelectionInProgress = FALSE;
        CKTGridItem* current = GetCurSelItem();
        if (current != nullptr && current->IsEnabled()) {
            BeginEditByClick(current, WM_LBUTTONDOWN, m_ptPress, m_bPressItemChanged, m_bPressOnButton);
            if (!m_bPressOnButton) current->OnClickValue(WM_LBUTTONUP, point);
        }
    }
    // Must come last: it resets m_ptPress, which the edit above still uses, and gives back the
    // capture.
    EndDragDrop();
}

// ---- double click ----

void CKTGridCtrl::OnLButtonDblClk(UINT flags, CPoint point)
{
    CKTWnd::OnLButtonDblClk(flags, point);
    if (m_rectHeader.PtInRect(point)) {
        // In the header only a column border reacts to a double click, and only while no drag,
        // resize or selection is running.
        if (m_nDraggedColumn < 0 && !m_bResizing && !m_bSelecting) {
            const int column = GetColumnsInfo().HitTestColumn(point, TRUE, m_nColumnBorderTolerance);
            if (column >= 0) OnColumnBorderDblClick(column);
        }
        return;
    }
    CRect rect;
    if (CKTGridRow* row = HitTestRowHeader(point, &rect)) {
        OnRowHeaderDblClick(row, point, rect);
        return;
    }
    CKTGridRow* current = GetCurSel();
    // The first click of the pair normally made the row current; if the point lies outside the
    // current row, the double click belongs to no row and is ignored.
    if (current == nullptr || !current->GetRect().PtInRect(point)) return;
    if (current->IsGroup()) {
        CKTGridItemID id;
        CKTGridItem* item = nullptr;
        int area = -1;
        HitTestRowItem(point, id, item, &area);
        // The first click of the pair already toggled the box.
        if (area != 0 && area != 4) ExpandRow(current, !current->IsExpanded());
    } else if (current->IsEnabled()) {
        SetBeginEditReason(0x18000, IsKeyDown(VK_SHIFT), IsKeyDown(VK_CONTROL));
        EditItem(current, nullptr);
        current->OnDblClk(point);
    }
}

// ---- right button ----

void CKTGridCtrl::OnRButtonDown(UINT flags, CPoint point)
{
    CKTWnd::OnRButtonDown(flags, point);
    // A right press during a left-button gesture does nothing itself; the right release then
    // cancels the gesture.
    if (m_nDraggedColumn >= 0 || m_bResizing || m_bSelecting) return;
    SetFocus();
    CKTGridColumnsInfo& columns = GetColumnsInfo();
    // Column borders reach down through the rows for resizing, so a right press on one is not
    // taken as a press on the cell beside it.
    if (CanResizeInRowsArea() && point.y >= m_rectList.top &&
        columns.HitTestColumn(CPoint(point.x, m_rectHeader.top), TRUE, m_nColumnBorderTolerance) >= 0)
        return;
    const int header = columns.HitTestColumn(point, FALSE, m_nColumnBorderTolerance);
    if (header >= 0) {
        OnHeaderRClick(header);
        return;
    }
    if (m_rectSelectAll.PtInRect(point) || (m_bRowHeader && m_rectRowHeader.PtInRect(point))) return;
    CKTGridItemID id;
    CKTGridItem* item = nullptr;
    int area = -1;
    CKTGridRow* row = HitTestRowItem(point, id, item, &area);
    if (row != nullptr && row->IsKindOf(RUNTIME_CLASS(CKTGridCaptionRow))) return;
    // A right press on a cell or row that is already selected keeps the whole selection, so
    // several selected rows stay selected. Without an item under the point, the row decides.
    const BOOL keep = (IsNoneId(id) && !m_bEmptyAreaClears) ||
                      (row != nullptr && (item != nullptr ? IsItemSelected(id) : IsRowSelected(id.m_nRow)));
    const BOOL itemChanged = !(id == m_idLastSel);
    const BOOL shift = IsKeyDown(VK_SHIFT) && !m_bIgnoreShift;
    const BOOL ctrl = IsKeyDown(VK_CONTROL) && !m_bIgnoreCtrl;
    if (!keep) {
        m_pClickedItem = m_bVirtualMode ? nullptr : item;
        SetCurSel(id, IsNoneId(id) ? 0 : GetPressSelectionFlags(shift, ctrl), TRUE);
        m_pClickedItem = nullptr;
    }
    if (IsNoneId(id) || row == nullptr) return;
    EnsureVisible(row, FALSE);
    CKTGridRow* current = GetCurSel();
    CKTGridItem* currentItem = GetCurSelItem();
    if (!(id == m_idActive) || current == nullptr || currentItem == nullptr) return;
    if (area == 1) {
        current->OnRClickName(point);
    } else if (area == 2) {
        current->OnRClickValue(point, itemChanged);
        if (current->IsEnabled() && !itemChanged && !keep) {
            SetBeginEditReason(0x8000, shift, ctrl);
            // The click is passed on only when the edit really started, and not when it fell on
            // the item's button.
            if (EditItem(current, &point) && IsRowInEditMode(current) &&
                !currentItem->GetButtonRect().PtInRect(point))
                currentItem->OnClickValue(WM_RBUTTONDOWN, point);
        }
    }
}

void CKTGridCtrl::OnRButtonUp(UINT flags, CPoint point)
{
    CKTWnd::OnRButtonUp(flags, point);
    // Here the header drag is ended without a drop point, unlike in OnLButtonUp, which passes the
    // release point.
    if (m_nDraggedColumn >= 0) EndHeaderDrag(nullptr, FALSE);
    CancelColumnResize();
    if (m_bSelecting) {
        // The delayed click is dropped along with the selection tracking, so no edit opens after
        // the gesture was cancelled.
        KillTimer(kClickDelayTimer);
        m_bClickDelay = FALSE;
        m_ptPress = CPoint(0, 0);
        StopSelectTracking();
        m_bHeaderSelecting = m_bRowHeaderSelecting = FALSE;
    }
}
