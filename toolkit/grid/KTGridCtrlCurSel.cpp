// The grid's one entry that changes the selection (SetCurSel) with its
// wrappers, the animated move of the selection frame, drag selection with
// auto-scroll, the reasons of editing and scrolling a row into view.
#include <algorithm>

#include "platform/afxwin/CWeakWnd.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridMessages.h"
#include "toolkit/grid/KTGridRowHold.h"

namespace {

// The id for everything selected. SetCurSel sees to it that -2 occurs in both coordinates or in
// neither.
const CKTGridItemID kAll(-2, -2);

// Tells an empty id from a partial one: (-1, -1) counts, (3, -1) is a row and does not, and (-2,
// -2) is excluded as the id for everything.
BOOL BothNegative(CKTGridItemID id) { return id.m_nRow < 0 && id.m_nColumn < 0 && !(id == kAll); }

}  // namespace

// ---- the entry ----

BOOL CKTGridCtrl::SetCurSel(CKTGridItemID id, DWORD flags, BOOL redraw)
{
    // The owner hears of the change (an edit ended, the new selection) and
    // may remove rows then, or delete the grid; the old row, a virtual row
    // the cache lets go and the new one stay whole until this returns.
    const CKTGridRowHold hold(*this);
    BOOL animate = m_nFocusAnimationMs != 0 && (flags & 0x20) != 0 && !IsGroupingActive() && CanAnimateSelectionFrame();
    // A new move during an animation stops the old one and is itself done without animation, so
    // two frames never run together.
    if (IsAnimationRunning()) {
        StopAnimation(FALSE);
        m_rectSelFrameOld.SetRectEmpty();
        m_rectSelAnimationClip.SetRectEmpty();
        animate = FALSE;
    }
    // A lone -2 is turned into the first index: (-2, 3) becomes (0, 3) and (5, -2) becomes (5, 0).
    if (id.m_nRow == -2 && id.m_nColumn != -2) id.m_nRow = 0;
    if (id.m_nColumn == -2 && id.m_nRow != -2) id.m_nColumn = 0;

    CKTGridRow* oldRow = GetCurSel();
    // Choosing the last id again does nothing unless the flags hold a bit of 0x46F. So 0x80 alone
    // returns here, while 0x88 goes on because of 0x8. Flags of 0 always go on, since they clear
    // the selection.
    if (id == m_idLastSel && flags != 0 && (flags & 0x46F) == 0) return FALSE;
    if (oldRow != nullptr && IsRowInEditMode(oldRow)) {
        // The reason is set before the edit ends, and a reason already present is kept.
        SetEndEditReason(0x20002, FALSE, FALSE);
        EndEditItem(FALSE);
        if (!hold.GridAlive()) return FALSE;  // the owner deleted the grid when the edit ended
    }
    if (!ApplySelectionChange(id, flags, redraw)) return FALSE;
    FinishSelectionChange(oldRow, animate, redraw);
    return TRUE;
}

// Turns the flags into changes of the active id and the range list; the first matching branch
// wins. Painting and notices are left to FinishSelectionChange, which SetCurSel calls just when
// this returns TRUE.
BOOL CKTGridCtrl::ApplySelectionChange(CKTGridItemID id, DWORD flags, BOOL redraw)
{
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    const int first = columns.GetFirstDisplayedColumn(), last = columns.GetLastDisplayedColumn();
    const int lastRow = (m_bVirtualMode ? m_nVirtualRows : static_cast<int>(GetDisplayRows().GetCount())) - 1;
    OnSelChanging();
    // With no displayed column or no row there is nothing to select, so the request becomes a
    // clearing. The test for non-zero flags below keeps the select-all branch from running then.
    if (first < 0 || lastRow < 0) flags = 0;
    auto build = [&](BOOL newRange) { AddSelRange(id, flags, newRange, redraw, first, 0, last, lastRow); };
    // The list owns its ranges. Each is taken out and its rows are unmarked before it is deleted,
    // so no row stays marked for a range that is gone.
    auto clear = [&]() {
        while (!m_lstSel.IsEmpty()) {
            CKTGridRange* range = m_lstSel.RemoveHead();
            SelectRangeRows(*range, FALSE, redraw);
            delete range;
        }
    };
    if (((flags & 0x1) != 0 || id == kAll) && flags != 0) {
        // An active cell stays active when everything is selected; the id for everything is set
        // just where there was none.
        if (BothNegative(m_idActive)) m_idActive = kAll;
        m_idLastSel = kAll;
        ClearSelection();
        m_lstSel.AddTail(new CKTGridRange(first, 0, last, lastRow));
    } else if (flags == 0 || BothNegative(id)) {
        m_idActive.SetNull();
        m_idLastSel.SetNull();
        clear();
    } else if ((flags & 0x10) != 0) {
        // Flag 0x10 moves the active cell and leaves the ranges as they are. An id that does not
        // exist changes nothing but still counts as handled.
        if (IsExistingItemId(id)) m_idActive = id;
    } else if ((flags & 0x428) == 0) {
        // Without 0x400, 0x20 or 0x8 the flags must hold 0x40, which calls AddSelRange without
        // asking for a new range. The 0x140 of a mouse drag ends up here.
        if ((flags & 0x40) == 0) return FALSE;
        build(FALSE);
    } else if ((flags & 0x400) != 0 && IsExistingItemId(id)) {
        // Flag 0x400 toggles: a selected item leaves the selection, another gets a new range. An
        // id that does not exist falls through to the branches below.
        if (IsItemSelected(id))
            RemoveItemFromSel(id, flags, redraw, first, 0, last, lastRow);
        else
            build(TRUE);
    } else if ((flags & 0x80) != 0) {
        // This is the way of SelectColumn and SelectRowById with 0x88: old ranges go, then one new
        // range is built.
        clear();
        build(TRUE);
    } else if ((flags & 0x100) != 0) {
        build(FALSE);
    } else if ((flags & 0x200) != 0) {
        build(TRUE);
    } else {
        return FALSE;
    }
    if (m_bWholeRowSel && !m_lstSel.IsEmpty()) {
        // Whole-row selection widens the newest range to all displayed columns, whichever cell was
        // hit.
        m_lstSel.GetTail()->m_nLeft = first;
        m_lstSel.GetTail()->m_nRight = last;
    }
    return TRUE;
}

// -1 in one coordinate means a whole row or column, so (-1, 4) exists if column 4 has a position.
// Both negative, or a row at or past the count, does not.
BOOL CKTGridCtrl::IsExistingItemId(CKTGridItemID id) const
{
    if (BothNegative(id) || id == kAll) return FALSE;
    const int rows = m_bVirtualMode ? m_nVirtualRows : static_cast<int>(GetDisplayRows().GetCount());
    if (id.m_nRow < -1 || id.m_nRow >= rows) return FALSE;
    return id.m_nColumn == -1 || GetColumnsInfo().GetColumnPosition(id.m_nColumn) >= 0;
}

void CKTGridCtrl::RefreshSelectionPointers()
{
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    if (m_bVirtualMode) {
        // Virtual rows belong to a cache that may let them go, so no pointers to them are kept;
        // the ids alone carry the selection.
        m_pSelRow = m_pLastSelRow = nullptr;
        m_pSelItem = m_pLastSelItem = nullptr;
        return;
    }
    auto resolve = [&](CKTGridItemID id, BOOL end, CKTGridRow*& row, CKTGridItem*& item) {
        item = nullptr;
        // With everything selected, the active pointers take the first row and column and the last
        // pointers the last ones. Whole-row selection leaves the item null.
        if (id == kAll) {
            const RowList& rows = GetDisplayRows();
            row = rows.IsEmpty() ? nullptr : end ? rows.GetTail() : rows.GetHead();
            const int column = end ? columns.GetLastDisplayedColumn() : columns.GetFirstDisplayedColumn();
            if (row != nullptr && !m_bWholeRowSel) item = row->GetItem(column);
            return;
        }
        row = id.m_nRow >= 0 ? GetRowById(id.m_nRow) : nullptr;
        if (row != nullptr && id.m_nColumn >= 0 && id.m_nColumn < row->GetItemCount()) item = row->GetItem(id.m_nColumn);
    };
    resolve(m_idActive, FALSE, m_pSelRow, m_pSelItem);
    resolve(m_idLastSel, TRUE, m_pLastSelRow, m_pLastSelItem);
}

void CKTGridCtrl::FinishSelectionChange(CKTGridRow* oldRow, BOOL animate, BOOL redraw)
{
    const BOOL window = GetSafeHwnd() != nullptr;
    // Read before RefreshSelectionPointers overwrites it; the old item is needed further down to
    // remove its button.
    CKTGridItem* oldItem = m_bVirtualMode ? nullptr : m_pSelItem;
    RefreshSelectionPointers();
    CKTGridRow* newRow = GetCurSel();
    if (redraw && window && oldRow != nullptr && oldRow != newRow && !oldRow->IsCurrentOrMarked())
        InvalidateRect(oldRow->GetRect());

    // CalcSelectionRect replaces the frame, so the old one is saved first for the animation and
    // for repainting.
    const CRect oldFrame = m_rectSelFrame;
    CalcSelectionRect();
    if (redraw && window) {
        if (animate && CanAnimateFrameMove(oldFrame, m_rectSelFrame)) {
            CRect bounds;
            bounds.UnionRect(oldFrame, m_rectSelFrame);
            bounds.IntersectRect(bounds, m_rectList);
            // The bounds are cut to the list first and widened afterwards, which leaves a margin
            // around the frames on all sides.
            bounds.InflateRect(ScaleForWindow(10), ScaleForWindow(10));
            m_rectSelFrameOld = oldFrame;
            m_rectSelAnimationClip = bounds;
            // The time is passed in seconds, 200 ms as 0.2. Once the animation starts, the redraw
            // steps guarded by this flag below are left out.
            if (StartAnimation(0.0, 1.0, m_nFocusAnimationMs * 0.001, 4, nullptr)) redraw = FALSE;
        }
        if (redraw) {
            InvalidateRect(oldFrame, TRUE);
            InvalidateRect(m_rectSelFrame, TRUE);
        }
    }
    // The row notices belong to single whole-row selection and come when the row really changes:
    // the grid first, then the row losing the focus, then the one gaining it.
    if (m_bWholeRowSel && m_bSingleSel && newRow != oldRow) {
        OnRowSelChanged(newRow, oldRow);
        if (oldRow != nullptr) oldRow->OnLoseCurrent(newRow);
        if (newRow != nullptr) newRow->OnBecomeCurrent(oldRow);
        if (redraw && window) {
            if (oldRow != nullptr) InvalidateRect(oldRow->GetRect());
            if (newRow != nullptr) InvalidateRect(newRow->GetRect());
        }
    }
    for (POSITION p = m_lstSel.GetHeadPosition(); p != nullptr;) SelectRangeRows(*m_lstSel.GetNext(p), TRUE, redraw);
    CKTGridItem* newItem = GetCurSelItem();
    if (oldItem != nullptr && oldItem != newItem) {
        // The rectangle is copied before it is emptied; otherwise the place to repaint would be
        // lost.
        const CRect button = oldItem->GetButtonRect();
        oldItem->EmptyButtonRect();
        if (window) InvalidateRect(button);
    }
    if (newItem != nullptr && newItem->HasButton()) {
        newItem->AdjustButtonRect();
        if (window) InvalidateRect(newItem->GetButtonRect());
    }
    // Without a window the state is complete here, and neither the owner nor accessibility is
    // notified.
    if (!window) return;
    if (m_bRowHeader) InvalidateRect(m_rectRowHeader);
    if (redraw && !m_bNoUpdateWindow) UpdateWindow();
    const CWeakWnd self(this);
    NotifyOwner(VIVI_GRID_SEL_CHANGED, 0, reinterpret_cast<LPARAM>(this));
    if (!self.IsObjectAlive()) return;  // the owner deleted the grid on the notice
    // The owner may have removed the rows or moved the selection on the notice: what is current now.
    newRow = GetCurSel();
    newItem = GetCurSelItem();
    NotifyAccessibleFocus(newRow, newItem);
    OnSelChanged(newRow, newItem);
}

// Allows the animation for exactly one range and two different, non-empty frames. Frames touching
// frozen parts while scrolled, or reaching outside the list, are refused.
BOOL CKTGridCtrl::CanAnimateFrameMove(const CRect& oldFrame, const CRect& newFrame) const
{
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    const int frozenEdge = m_rectList.left + columns.GetFrozenWidth();
    if (columns.GetFrozenColumnCount() > 0 && m_nHorzScrollOffset > 0 &&
        (oldFrame.left < frozenEdge || newFrame.left < frozenEdge))
        return FALSE;
    if (m_nVertScrollOffset > 0 && newFrame.top < m_rectList.top) return FALSE;
    if (m_nFrozenRows > 0 && (oldFrame.top < m_rectFrozenRows.bottom || newFrame.top < m_rectFrozenRows.bottom))
        return FALSE;
    if ((m_nHorzScrollOffset > 0 && newFrame.left < m_rectList.left) || newFrame.right > m_rectList.right ||
        newFrame.bottom > m_rectList.bottom)
        return FALSE;
    return m_lstSel.GetCount() == 1 && !oldFrame.IsRectEmpty() && !newFrame.IsRectEmpty() && oldFrame != newFrame;
}

// ---- wrappers ----

BOOL CKTGridCtrl::SelectAllCells(BOOL redraw)
{
    // The selection is made without redrawing, as one repaint of the whole window follows.
    SetCurSel(CKTGridItemID(-1, -1), 0x1, FALSE);
    if (redraw && GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return TRUE;
}

BOOL CKTGridCtrl::SelectColumn(int column, BOOL redraw)
{
    SetCurSel(CKTGridItemID(-1, column), 0x88, redraw);
    return TRUE;
}

BOOL CKTGridCtrl::SelectRowById(int rowId, BOOL redraw)
{
    SetCurSel(CKTGridItemID(rowId, -1), 0x88, redraw);
    return TRUE;
}

void CKTGridCtrl::SelectRow(CKTGridRow* row, BOOL redraw)
{
    // A null row clears the selection; flags of 0 always get past the early return in SetCurSel.
    if (row == nullptr)
        SetCurSel(CKTGridItemID(), 0, redraw);
    else
        SetCurSel(CKTGridItemID(row->GetRowId(), -1), 0x8A, redraw);
}

// ---- drag selection ----

BOOL CKTGridCtrl::StartSelectTracking()
{
    if (!IsPrimaryButtonDown() || GetSafeHwnd() == nullptr) return FALSE;
    // With the capture the grid keeps getting mouse moves outside its window, which the drag needs
    // for scrolling.
    SetCapture();
    m_bSelecting = TRUE;
    return TRUE;
}

void CKTGridCtrl::StopSelectTracking()
{
    m_bSelecting = FALSE;
    if (GetSafeHwnd() == nullptr) return;
    KillTimer(2);
    // The capture is released just if this window still holds it, so another window's capture is
    // not disturbed.
    if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
}

void CKTGridCtrl::TrackSelection(CPoint point)
{
    if (m_rectList.Height() > m_nRowHeight && m_rectList.Width() > m_nRowHeight) {
        const CRect& area = m_bRowHeaderSelecting ? m_rectRowHeader : m_bHeaderSelecting ? m_rectHeader : m_rectList;
        // The point is pulled inside the area being dragged over: between 100 and 400, an x of 450
        // becomes 399. The inner maximum keeps the upper bound from falling below the lower one in
        // a very narrow area, which std::clamp requires.
        point.x = std::clamp<int>(point.x, area.left + 1, std::max<int>(area.left + 1, area.right - 1));
        point.y = std::clamp<int>(point.y, area.top + 1, std::max<int>(area.top + 1, area.bottom - 1));
    }
    CKTGridItemID id;
    CKTGridItem* item = nullptr;
    CKTGridRow* row = nullptr;
    if (m_bRowHeaderSelecting) {
        row = HitTestRowHeader(point);
        if (row != nullptr) id = CKTGridItemID(row->GetRowId(), -1);
    } else if (m_bHeaderSelecting) {
        const int column = GetColumnsInfo().HitTestColumn(point, FALSE, m_nColumnBorderTolerance);
        if (column >= 0) id = CKTGridItemID(-1, column);
    }
    // The item hit test also serves as the fallback when the header tests gave no id.
    if (id.IsNull()) row = HitTestRowItem(point, id, item);
    AutoScrollForSelection(point);
    // Moves within the same cell change nothing, and an empty id is ignored, so the selection is
    // not rebuilt for each mouse move.
    if (!(id == m_idLastSel) && (id == kAll || id.m_nRow >= 0 || id.m_nColumn >= 0)) {
        m_pClickedItem = m_bVirtualMode ? nullptr : item;
        SetCurSel(id, 0x140, TRUE);
        m_pClickedItem = nullptr;
        if (row != nullptr) EnsureVisible(row, FALSE);
    }
}

// Scrolls one line in at most one direction per call, tried in the order down, up, right, left.
// With a row height of 20 and the list's bottom at 500, a y of 485 scrolls down. Frozen rows and
// columns move the top and left edges inwards, and points beyond those edges do not scroll back.
void CKTGridCtrl::AutoScrollForSelection(CPoint point)
{
    const int step = m_nRowHeight;
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    const int top = m_nFrozenRows > 0 ? m_rectFrozenRows.bottom : m_rectList.top;
    const int leftEdge = columns.GetFrozenColumnCount() > 0 ? m_rectList.left + columns.GetFrozenWidth() : m_rectList.left;
    m_bAutoScrolling = TRUE;
    if (!m_bHeaderSelecting && m_rectList.bottom - point.y < step)
        OnVScroll(SB_LINEDOWN, 0, nullptr);
    else if (point.y >= top && point.y - top < step)
        OnVScroll(SB_LINEUP, 0, nullptr);
    else if (!m_bRowHeaderSelecting && m_rectList.right - point.x < step)
        OnHScroll(SB_LINERIGHT, 0, nullptr);
    else if (!m_bRowHeaderSelecting && point.x >= leftEdge && point.x - leftEdge < step)
        OnHScroll(SB_LINELEFT, 0, nullptr);
    m_bAutoScrolling = FALSE;
}

// ---- reasons ----

BOOL CKTGridCtrl::SetEndEditReason(DWORD code, BOOL shift, BOOL ctrl)
{
    CKTGridRow* row = GetCurSel();
    // The first reason wins: a later call fails while one is stored, or when the current row is
    // not being edited.
    if (row == nullptr || !IsRowInEditMode(row) || m_dwEndEditReason != 0) return FALSE;
    // The keys are added as bits, so code 0x20002 with both held is stored as 0x23002.
    m_dwEndEditReason = code | (shift ? 0x1000 : 0) | (ctrl ? 0x2000 : 0);
    return TRUE;
}

BOOL CKTGridCtrl::SetBeginEditReason(DWORD code, BOOL shift, BOOL ctrl)
{
    // Unlike the end reason, this one is overwritten on each call and needs no current row.
    m_dwBeginEditReason = code | (shift ? 0x1000 : 0) | (ctrl ? 0x2000 : 0);
    return TRUE;
}
