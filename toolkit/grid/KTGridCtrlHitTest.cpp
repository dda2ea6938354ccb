// What lies under a point of the grid: rows, items and their parts, header
// columns, the row header, the group-by box and the selection frame; and
// the geometry those questions share (row parts, counts, range and
// virtual-row rectangles).
#include <algorithm>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/grid/KTGridCaptionRow.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridSerializeManager.h"
#include "toolkit/grid/KTGridMergedCells.h"

// ---- the parts of a row ----

void CKTGridRow::GetTextRect(CRect& rect, int indent) const
{
    // A row with an empty rectangle yields an empty text part, whatever GetContentRect returned
    // for it.
    GetContentRect(rect, indent);
    if (m_Rect.IsRectEmpty()) {
        rect.SetRectEmpty();
        return;
    }
    // The check box takes its width from the left of the content. If nothing is left after that,
    // the next line turns the inverted rectangle into a plain empty one, so callers can rely on
    // IsRectEmpty.
    if (HasCheckBox() && m_pWndList != nullptr) rect.left += m_pWndList->m_nBoxSize;
    if (rect.left >= rect.right) rect.SetRectEmpty();
}

// Returns this item or null, and writes area (2) only on a hit, so a caller can try one item after
// another with the same variable.
CKTGridItem* CKTGridItem::HitTest(CPoint point, int* area)
{
    CKTGridCtrl* grid = GetOwnerList();
    CKTGridMergedCells* merged = MergedBlock();
    CRect rect = merged != nullptr && !merged->GetRect().IsRectEmpty() ? merged->GetRect() : m_Rect;
    // PtInRect leaves out the bottom edge, so the rectangle is grown by one line: an item from 20
    // to 40 is also hit at y = 40.
    rect.bottom += 1;
    if (!rect.PtInRect(point)) return nullptr;
    if (grid != nullptr) {
        const CKTGridColumnsInfo& columns = grid->GetColumnsInfo();
        // A scrolled column's rectangle can reach beneath the frozen columns. With a frozen width
        // of 100 and the list at 0, a point at x = 80 belongs to a frozen column, so an unfrozen
        // item declines it.
        if (columns.GetFrozenColumnCount() > 0 && grid->m_nHorzScrollOffset > 0 &&
            point.x < grid->m_rectList.left + columns.GetFrozenWidth() && !columns.IsColumnFrozen(m_nIdColumn))
            return nullptr;
        if (grid->IsItemHitVetoed(this, point)) return nullptr;
    }
    if (area != nullptr) *area = 2;
    return this;
}

// Tests the parts from the most specific to the least and reports the part in area: 0 expand box,
// 4 check box, 2 item, 1 the rest of the row. Box hits return the row with column -1 and no item,
// so callers must not take a returned row to mean that an item was found.
CKTGridRow* CKTGridRow::HitTest(CPoint point, int& column, CKTGridItem*& item, int* area)
{
    column = -1;
    item = nullptr;
    if (m_pWndList == nullptr || !m_Rect.PtInRect(point)) return nullptr;
    CKTGridCtrl* grid = m_pWndList;
    const int indent = grid->GetRowIndent(this);
    // Boxes are hit only left of the first column's right edge.
    BOOL rightOfFirst = FALSE;
    if (GetItemCount() > 0 && !IsGeneratedGroup()) {
        const int first = grid->GetColumnsInfo().GetFirstDisplayedColumn();
        if (CKTGridItem* firstItem = GetItem(first)) rightOfFirst = point.x >= firstItem->GetRect().right;
    }
    CRect box;
    if (!rightOfFirst && m_bGroup && grid->m_bShowExpandBoxes) {
        GetExpandBoxRect(box, indent);
        if (box.PtInRect(point)) {
            if (area != nullptr) *area = 0;
            return this;
        }
    }
    if (!rightOfFirst && grid->m_bShowRowCheckBoxes) {
        GetCheckBoxRect(box, indent);
        if (box.PtInRect(point)) {
            if (area != nullptr) *area = 4;
            return this;
        }
    }
    if (!IsGeneratedGroup()) {
        for (int i = 0; i < GetItemCount(); ++i) {
            CKTGridItem* candidate = GetItem(i);
            if (candidate == nullptr) continue;
            // A cell in a merged block is replaced by the block's main item, whose own HitTest
            // covers the whole block. A point on a covered cell therefore reports the main item's
            // column, not the covered one.
            CKTGridItem* tested = candidate->GetMergedCells() != nullptr ? grid->GetMainItem(candidate) : candidate;
            if (tested == nullptr) tested = candidate;
            if (tested->HitTest(point, area) != nullptr) {
                column = tested->GetColumnId();
                item = tested;
                return this;
            }
        }
    }
    // The area is written before the veto is asked, so it can hold 1 even when null is returned.
    // Test the returned row first.
    if (area != nullptr) *area = 1;
    return grid->IsRowHitVetoed(this, point) ? nullptr : this;
}

// ---- rows and items of the grid ----

CKTGridRow* CKTGridCtrl::HitTestRowItem(CPoint point, CKTGridItemID& id, CKTGridItem*& item, int* area,
                                        BOOL ignoreRowsArea)
{
    // Both outputs are cleared before the first exit, so a miss leaves a null id and no item.
    id.SetNull();
    item = nullptr;
    // HitTestRowHeader passes TRUE for ignoreRowsArea to look up a row by height alone, without
    // this bounds check.
    if (!ignoreRowsArea && !m_rectList.PtInRect(point)) return nullptr;
    // Virtual rows are found by arithmetic, and one is fetched only once its index is known. The
    // id then carries the row's index, whereas for stored rows it carries GetRowId().
    if (m_bVirtualMode) {
        const CKTGridItemID found = HitTestVirtualRow(point, area);
        if (found.m_nRow < 0) return nullptr;
        CKTGridRow* row = GetVirtualRow(found.m_nRow);
        if (row == nullptr) return nullptr;
        id = found;
        // A column of -1 (check box or blank part of the row) or one beyond the row's items leaves
        // item null, but the row still counts as hit.
        if (found.m_nColumn >= 0 && found.m_nColumn < row->GetItemCount()) item = row->GetItem(found.m_nColumn);
        return row;
    }
    const RowList& rows = GetDisplayRows();
    // Once the grid is scrolled, the frozen rows and the first visible row are no longer
    // neighbours in the list, so the walk has two stretches. With 2 frozen rows and first visible
    // row 50 it tests rows 0 and 1, then jumps to 50.
    const BOOL frozenWalk = m_nFrozenRows > 0 && m_nVertScrollOffset > 0;
    POSITION position = rows.GetHeadPosition();
    if (!frozenWalk && m_nFirstVisibleRow > 0) position = FirstShownRowPosition(rows);
    int index = frozenWalk ? 0 : std::max(m_nFirstVisibleRow, 0);
    int below = 0;
    while (position != nullptr) {
        // The jump is made only forwards. If the first visible row is not beyond the frozen ones,
        // the walk simply continues in order and tests no row twice.
        if (frozenWalk && index == m_nFrozenRows && m_nFirstVisibleRow > index) {
            position = FirstShownRowPosition(rows);
            index = m_nFirstVisibleRow;
            if (position == nullptr) break;
        }
        CKTGridRow* row = rows.GetNext(position);
        ++index;
        int column = -1;
        CKTGridItem* hit = nullptr;
        if (row->HitTest(point, column, hit, area) != nullptr) {
            id = CKTGridItemID(row->GetRowId(), row->IsGeneratedGroup() ? -1 : column);
            item = hit;
            return row;
        }
        // The walk ends at the second row that starts below the list, which keeps a miss in a long
        // grid from visiting the remaining rows.
        if (row->GetRect().top > m_rectList.bottom && ++below >= 2) break;
    }
    return nullptr;
}

// Inverts the placement done by GetVirtualRowRect, so the two must change together. A miss returns
// a default id, which HitTestRowItem recognises by its negative row.
CKTGridItemID CKTGridCtrl::HitTestVirtualRow(CPoint point, int* area)
{
    // The row height is a divisor below, so a grid without a usable height has no hit.
    if (m_nRowHeight <= 0) return CKTGridItemID();
    // Rows are placed from the top of the rows area on (as stored rows are),
    // so a row's first pixel line belongs to it.
    const BOOL inFrozen = m_nFrozenRows > 0 && m_rectFrozenRows.PtInRect(point);
    // With height 20, list top 30, two frozen rows (40 high) and scroll offset 60, y = 75 gives 75
    // + 60 - 40 - 30 = 65. That is scrolled row 65 / 20 = 3, and adding the frozen rows makes
    // index 5.
    int dividend = inFrozen ? point.y - m_rectList.top
                            : point.y + m_nVertScrollOffset - m_rectFrozenRows.Height() - m_rectList.top;
    // A negative distance is caught before dividing because integer division rounds towards zero:
    // -5 / 20 would be 0 and name a real row.
    int index = dividend < 0 ? -1 : dividend / m_nRowHeight + (inFrozen ? 0 : m_nFrozenRows);
    if (area != nullptr) *area = 1;
    // The rectangle check also rejects points beside the row, which the vertical arithmetic cannot
    // notice.
    if (index < 0 || index >= m_nVirtualRows || !GetVirtualRowRect(index).PtInRect(point)) return CKTGridItemID();
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    const BOOL frozenScrolled = columns.GetFrozenColumnCount() > 0 && m_nHorzScrollOffset > 0;
    int left = frozenScrolled ? m_rectList.left : m_rectList.left - m_nHorzScrollOffset;
    const int extra = GetExtraLeftOffset();
    if (m_bShowRowCheckBoxes && point.x >= left && point.x < left + std::max(m_nBoxSize, extra)) {
        if (area != nullptr) *area = 4;
        return CKTGridItemID(index, -1);
    }
    int position = 0, p = 0;
    for (int c = columns.GetNextDisplayedColumn(position); c != -1; c = columns.GetNextDisplayedColumn(position), ++p) {
        // The tree column, which is the first displayed one when m_nTreeColumn is -1, is widened
        // by the indents. Its first extra pixels belong to no column, so a point there ends with
        // column -1.
        const BOOL tree = m_nTreeColumn == -1 ? p == 0 : c == m_nTreeColumn;
        const int width = columns.GetColumnWidth(c) + (tree ? extra + GetGroupIndent() : 0);
        if (point.x < left + width && point.x >= left + (tree ? extra : 0)) {
            if (area != nullptr) *area = 2;
            return CKTGridItemID(index, c);
        }
        left += width;
    }
    return CKTGridItemID(index, -1);
}

CKTGridRow* CKTGridCtrl::HitTestRowHeader(CPoint point, CRect* rect)
{
    if (!m_bRowHeader || !m_rectRowHeader.PtInRect(point)) return nullptr;
    CKTGridItemID id;
    CKTGridItem* item = nullptr;
    // The row is looked up one pixel inside the list at the same height, since rows do not extend
    // into the row header. The id and item found there are discarded.
    CKTGridRow* row = HitTestRowItem(CPoint(m_rectList.left + 1, point.y), id, item, nullptr, TRUE);
    if (row != nullptr && rect != nullptr) {
        *rect = row->GetRect();
        // The result keeps the row's top and bottom but takes the header's sides, giving the row's
        // cell in the row header.
        rect->left = m_rectRowHeader.left;
        rect->right = m_rectRowHeader.right;
    }
    return row;
}

// ---- header columns ----

int CKTGridColumnsInfo::OrderToIndex(int wanted) const
{
    // Positions outside the displayed columns give -1 without reaching the lookup.
    if (wanted < 0 || wanted >= GetColumnCount(TRUE)) return -1;
    return GetDisplayedColumnAt(wanted);
}

// Returns the column, or -1, with area set to 0 for the caption, 1 for the resize edge, 2 for the
// column button and 3 for the header check box.
int CKTGridColumnsInfo::HitTestColumn(CPoint point, BOOL resizeOnly, int tolerance, int* area) const
{
    if (m_pWndList == nullptr || !m_pWndList->m_rectHeader.PtInRect(point)) return -1;
    const CKTGridCtrl& grid = *m_pWndList;
    const int extra = grid.GetGroupIndent() + grid.GetExtraLeftOffset();
    // Two running positions are kept, and both advance by every width. With a header at 0, offset
    // 50, one frozen column and widths of 100, the frozen column spans 0 to 100 and the next 50 to
    // 150. Frozen columns come first in the walk, so they win where the two overlap.
    int frozenX = grid.m_rectHeader.left;
    int scrolledX = grid.m_rectHeader.left - grid.m_nHorzScrollOffset;
    int position = 0, p = 0;
    for (int c = GetNextDisplayedColumn(position); c != -1; c = GetNextDisplayedColumn(position), ++p) {
        const int width = GetColumnWidth(c) + (p == 0 ? extra : 0);
        const int x = p < m_nFrozenColumns ? frozenX : scrolledX;
        const int right = x + width;
        frozenX += width;
        scrolledX += width;
        // The check box is tested before the resize edge, and only when the caller asks for the
        // area; otherwise the point is treated as an ordinary part of the column.
        if (p == 0 && area != nullptr && m_bHeaderCheckBox && point.x >= x + extra &&
            point.x <= x + extra + grid.m_nBoxSize && point.x < right) {
            *area = 3;
            return c;
        }
        // Columns ending too far left are skipped, so the first one left decides the result. With
        // a right edge at 100 and tolerance 3, x from 97 to 103 resizes this column, although the
        // last pixels lie over its neighbour.
        if (right + tolerance < point.x) continue;
        if (right - point.x > tolerance || point.x - right > tolerance) {
            if (resizeOnly) return -1;
            if (area != nullptr) {
                const CRect button = GetColumnButtonRect(CRect(x, grid.m_rectHeader.top, right, grid.m_rectHeader.bottom));
                *area = button.PtInRect(point) ? 2 : 0;
            }
            return c;
        }
        if (area != nullptr) *area = 1;
        return c;
    }
    return -1;
}

// ---- the group-by box ----

int CKTGridCtrl::GetGroupByBoxItemRect(int wanted, CRect& rect, CDC* dc)
{
    // Captions form a staircase in which each place depends on the widths before it, so every call
    // lays them out from the first. The callers here select the default font into dc beforehand,
    // so measurements agree between them.
    CRect box;
    GetClientRect(box);
    box.bottom = box.top + m_nGroupByBoxHeight;
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    const int margin = ScaleForWindow(3);
    int left = box.left + ScaleForWindow(9);
    int top = box.top + ScaleForWindow(7);
    for (int i = 0; i < columns.GetGroupColumnCount(); ++i) {
        const int column = columns.GetGroupColumnAt(i);
        const int width = columns.GetHeaderCaptionWidth(dc, column, 0) + ScaleForWindow(49) + margin;
        // Without scaling, a caption 60 wide gives 60 + 49 + 3 = 112, so the first item spans 9 to
        // 121 and the second starts at 125, ten pixels lower.
        const CRect item(left, top, left + width, top + m_nBaseHeight + margin);
        if (i == wanted) {
            rect = item;
            // Clipping applies to the returned copy only; the unclipped item places the next one.
            rect.right = std::min(rect.right, box.right);
            rect.bottom = std::min(rect.bottom, box.bottom);
            return column;
        }
        left = item.right + ScaleForWindow(4);
        top += ScaleForWindow(10);
    }
    rect.SetRectEmpty();
    return -1;
}

int CKTGridCtrl::HitTestGroupByBox(CPoint point, CRect* rect)
{
    if (GetSafeHwnd() == nullptr || m_nGroupByBoxHeight <= 0) return -1;
    CClientDC dc(this);
    // The previous font is kept so it can be selected back before the device context is destroyed.
    const HFONT old = SelectDefaultFont(&dc);
    int found = -1;
    for (int i = 0; i < GetColumnsInfo().GetGroupColumnCount() && found < 0; ++i) {
        CRect item;
        const int column = GetGroupByBoxItemRect(i, item, &dc);
        if (column >= 0 && item.PtInRect(point)) {
            found = column;
            if (rect != nullptr) *rect = item;
        }
    }
    ::SelectObject(dc.GetSafeHdc(), old);
    return found;
}

// Returns the index at which a dropped column would be inserted, or -1 outside the box less its
// left and top margins. The marker is left untouched on failure.
int CKTGridCtrl::GetGroupByBoxInsertPos(CPoint point, CPoint* marker)
{
    if (GetSafeHwnd() == nullptr) return -1;
    CRect box;
    GetClientRect(box);
    box.bottom = box.top + m_nGroupByBoxHeight;
    box.left += ScaleForWindow(9);
    box.top += ScaleForWindow(7);
    if (!box.PtInRect(point)) return -1;
    // With no group columns this starting point is the marker: the left margin, at mid height.
    CPoint at(box.left, box.CenterPoint().y);
    CClientDC dc(this);
    const HFONT old = SelectDefaultFont(&dc);
    const int count = GetColumnsInfo().GetGroupColumnCount();
    // A point right of every item's centre means appending, so the count is the default.
    int found = count;
    for (int i = 0; i < count; ++i) {
        CRect item;
        GetGroupByBoxItemRect(i, item, &dc);
        if (i == 0) at = CPoint(item.left, item.CenterPoint().y);
        // Centres divide the positions. With items at 9 to 121 and 125 to 237 the centres are 65
        // and 181, so x = 100 gives position 1 with the marker at 125.
        if (item.CenterPoint().x >= point.x) {
            at = CPoint(item.left, item.CenterPoint().y);
            found = i;
            break;
        }
        at = CPoint(item.right, item.CenterPoint().y);
    }
    ::SelectObject(dc.GetSafeHdc(), old);
    if (marker != nullptr) *marker = at;
    return found;
}

// ---- the selection frame and drops ----

BOOL CKTGridCtrl::IsPointOnSelectionBorder(CPoint point) const
{
    if (m_rectSelFrame.IsRectEmpty() || !m_rectSelFrame.PtInRect(point)) return FALSE;
    CRect inner = m_rectSelFrame;
    // The border is a band two pixels wide inside the frame: for a frame from 10 to 50, x = 10,
    // 11, 48 and 49 are on it. A frame under four pixels wide has no inside, so all of it counts
    // as border.
    inner.DeflateRect(2, 2);
    return !inner.PtInRect(point);
}

int CKTGridCtrl::GetDropRowHalf(CPoint point, const CKTGridRow* row) const
{
    // Row halves matter only to a serialise manager copying whole rows.
    if (m_pSerializeManager == nullptr || m_pSerializeManager->GetFormatMode() != 1 || row == nullptr) return 2;
    // 0 is the upper half and 1 the lower, while 2 above means halves do not apply. The middle
    // line counts as upper: for a row from 20 to 41, y = 30 gives 0 and y = 31 gives 1.
    const CRect& rect = row->GetRect();
    return point.y > rect.top + (rect.bottom - rect.top) / 2 ? 1 : 0;
}

// ---- strips, counts and spans ----

CRect CKTGridCtrl::GetTopAreaRect()
{
    if (m_bIsPrinting || GetSafeHwnd() == nullptr) return CRect();
    CRect rect;
    GetClientRect(rect);
    // The strip sits below the group-by box, filter bar and header, so their heights must be
    // current when this is called.
    rect.top += m_nGroupByBoxHeight + m_rectFilterBar.Height() + m_rectHeader.Height();
    rect.bottom = rect.top + m_nTopAreaHeight;
    return rect;
}

CRect CKTGridCtrl::GetBottomAreaRect()
{
    if (m_bIsPrinting || GetSafeHwnd() == nullptr) return CRect();
    CRect rect;
    GetClientRect(rect);
    if (m_nHorzScrollTotal > 0 || m_bAlwaysHorzScrollBar)
        rect.bottom -= globalData.GetSystemMetricsForDpi(SM_CYHSCROLL, GetWindowDpi());
    rect.top = m_rectList.bottom;
    // The strip keeps at least its own height even when the list leaves too little room, so it may
    // extend past the client area.
    rect.bottom = std::max(rect.bottom, rect.top + m_nBottomAreaHeight);
    return rect;
}

int CKTGridCtrl::GetStoredRowCount() const
{
    return m_bVirtualMode ? 0 : static_cast<int>(GetDisplayRows().GetCount());
}

// Besides counting, this resets m_nVisibleExtraLines on every call and fills it only for stored
// rows with shownOnly set. Visible rows of 1 and 3 lines give a count of 2 and 2 extra lines.
int CKTGridCtrl::GetVisibleRowCount(BOOL shownOnly)
{
    m_nVisibleExtraLines = 0;
    if (m_bVirtualMode) return m_nVirtualRows;
    const RowList& rows = GetDisplayRows();
    if (!shownOnly) return static_cast<int>(rows.GetCount());
    int count = 0;
    for (POSITION p = rows.GetHeadPosition(); p != nullptr;) {
        const CKTGridRow* row = rows.GetNext(p);
        if (!row->IsItemVisible()) continue;
        ++count;
        if (row->GetLinesNumber() > 1) m_nVisibleExtraLines += row->GetLinesNumber() - 1;
    }
    return count;
}

// Counts the half-open range from the smaller index up to, but not including, the larger: 8 and 3
// count rows 3 to 7. Virtual rows have no visibility test, and the limits are clamped to their
// number.
int CKTGridCtrl::CountRowsBetween(int from, int to, BOOL shownOnly) const
{
    if (from < 0 || to < 0) return 0;
    if (from > to) std::swap(from, to);
    if (m_bVirtualMode) return std::min(to, m_nVirtualRows) - std::min(from, m_nVirtualRows);
    const RowList& rows = GetDisplayRows();
    int count = 0, index = 0;
    for (POSITION p = rows.GetHeadPosition(); p != nullptr && index < to; ++index) {
        const CKTGridRow* row = rows.GetNext(p);
        if (index >= from && (!shownOnly || row->IsItemVisible())) ++count;
    }
    return count;
}

// Gives the first and last index on screen and returns how many rows were counted. That can be
// fewer than the span between them, because rows with empty rectangles are passed over.
int CKTGridCtrl::GetVisibleRowRange(int& first, int& last, int start)
{
    first = last = -1;
    int count = 0;
    auto visit = [&](const CKTGridRow* row, int index) {
        const CRect& rect = row->GetRect();
        if (rect.IsRectEmpty()) return true;
        // A row reaching the list's bottom edge ends the walk uncounted, while one cut by the top
        // edge still counts. With a list from 0 to 100 and rows 30 high, the first three are
        // counted and the fourth, ending at 120, stops it.
        if (rect.bottom >= m_rectList.bottom) return false;
        if (rect.bottom >= m_rectList.top) {
            if (first < 0) first = index;
            last = index;
            ++count;
        }
        return true;
    };
    if (m_bVirtualMode) {
        for (int index = std::max(start, 0); index < m_nVirtualRows; ++index) {
            CKTGridRow* row = GetVirtualRow(index);
            if (row == nullptr || !visit(row, index)) break;
        }
    } else {
        const RowList& rows = GetDisplayRows();
        int index = std::max(start, 0);
        for (POSITION p = rows.FindIndex(index); p != nullptr; ++index)
            if (!visit(rows.GetNext(p), index)) break;
    }
    if (count == 0) first = last = -1;
    return count;
}

int CKTGridCtrl::CountGroupRows(BOOL shownOnly) const
{
    return m_bVirtualMode ? 0 : CountGroupRowsBetween(0, static_cast<int>(GetDisplayRows().GetCount()), shownOnly);
}

// Uses the same half-open range as CountRowsBetween; virtual mode has no group rows to count.
int CKTGridCtrl::CountGroupRowsBetween(int from, int to, BOOL shownOnly) const
{
    if (m_bVirtualMode || from < 0 || to < 0) return 0;
    if (from > to) std::swap(from, to);
    const RowList& rows = GetDisplayRows();
    int count = 0, index = 0;
    for (POSITION p = rows.GetHeadPosition(); p != nullptr && index < to; ++index) {
        const CKTGridRow* row = rows.GetNext(p);
        if (index >= from && row->IsGroup() && (!shownOnly || row->IsItemVisible())) ++count;
    }
    return count;
}

// ---- rectangles of ranges ----

CRect CKTGridCtrl::GetRangeRect(const CKTGridRange& range, BOOL wholeRows)
{
    CRect rect;
    auto rowAt = [this](int index) -> CKTGridRow* {
        if (m_bVirtualMode) return GetVirtualRow(index);
        const RowList& rows = GetDisplayRows();
        POSITION position = index >= 0 ? rows.FindIndex(index) : nullptr;
        return position != nullptr ? rows.GetAt(position) : nullptr;
    };
    // Only the two boundary rows are measured, since the rows between them lie inside their span.
    // A boundary without a row is skipped, and if neither exists the result stays empty.
    if (CKTGridRow* top = rowAt(range.m_nTop)) GetRowRangeRect(top, range, rect, !wholeRows);
    if (CKTGridRow* bottom = rowAt(range.m_nBottom)) GetRowRangeRect(bottom, range, rect, !wholeRows);
    return rect;
}

// Works out the block's rectangle from one placed item, so it does not need the other rows to be
// placed. It assumes that they are all as high as this item.
CRect CKTGridCtrl::GetMergedItemRect(const CKTGridRange& range, CKTGridItemID id)
{
    CKTGridRow* row = m_bVirtualMode ? GetVirtualRow(id.m_nRow) : GetRowById(id.m_nRow);
    CKTGridItem* item = row != nullptr ? row->GetItem(id.m_nColumn) : nullptr;
    if (item == nullptr || item->GetRect().IsRectEmpty()) return CRect();
    CRect rect = item->GetRect();
    const int height = rect.Height();
    // For rows 2 to 5 and an item in row 3 spanning 100 to 120, the top moves up one height to 80
    // and the bottom down two to 160.
    rect.top -= (id.m_nRow - range.m_nTop) * height;
    rect.bottom += (range.m_nBottom - id.m_nRow) * height;
    // Columns between the range's boundary columns in display order: those
    // shown before the item's widen it to the left, those after to the right.
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    const int treeColumn = m_nTreeColumn == -1 ? 0 : m_nTreeColumn;
    auto width = [&](int column) {
        int w = columns.GetColumnWidth(column);
        if (column == treeColumn) w += GetGroupIndent() + GetExtraLeftOffset();
        // Column widths are in window pixels and must be converted for the printer: 100 at 96 dpi
        // becomes 625 at 600 dpi.
        if (m_bIsPrinting && m_pPrintDC != nullptr)
            w = ::MulDiv(w, m_pPrintDC->GetDeviceCaps(LOGPIXELSX), GetWindowDpi());
        return w;
    };
    int from = columns.GetColumnPosition(range.m_nLeft), to = columns.GetColumnPosition(range.m_nRight);
    const int at = columns.GetColumnPosition(id.m_nColumn);
    if (from > to) std::swap(from, to);
    // After the swap, from holds the smaller position, so this one test covers both boundaries. If
    // a position is negative, the item's own width is kept.
    if (from >= 0 && at >= 0) {
        for (int p = from; p < at; ++p) rect.left -= width(columns.GetDisplayedColumnAt(p));
        for (int p = at + 1; p <= to; ++p) rect.right += width(columns.GetDisplayedColumnAt(p));
    }
    // The block starts in the frozen rows, but the item it was measured from has been scrolled up.
    // Adding the offset back brings the top to the frozen row's fixed place: with rows 20 high,
    // one frozen and offset 40, row 2 lies at 0, the computed top is -40 and the shift returns it
    // to 0.
    if (m_nFrozenRows > 0 && m_nVertScrollOffset > 0 && range.m_nTop < m_nFrozenRows &&
        range.m_nBottom >= m_nFrozenRows && id.m_nRow >= m_nFrozenRows)
        rect.OffsetRect(0, m_nVertScrollOffset);
    // The same correction sideways, for a block with one boundary column frozen and the other not,
    // measured from an unfrozen item.
    if (columns.GetFrozenColumnCount() > 0 && m_nHorzScrollOffset > 0 &&
        columns.IsColumnFrozen(range.m_nLeft) != columns.IsColumnFrozen(range.m_nRight) &&
        !columns.IsColumnFrozen(id.m_nColumn))
        rect.OffsetRect(m_nHorzScrollOffset, 0);
    return rect;
}

CRect CKTGridCtrl::GetVirtualRowRect(int index) const
{
    if (index < 0 || index >= m_nVirtualRows) return CRect();
    // The rectangle is not clipped to the list, so a row scrolled out of view has a valid one
    // outside it. Frozen rows ignore the vertical offset; the others start below the frozen strip.
    const int left = m_rectList.left - m_nHorzScrollOffset;
    const int top = index >= m_nFrozenRows ? (index - m_nFrozenRows) * m_nRowHeight + m_rectFrozenRows.Height() +
                                                 m_rectList.top - m_nVertScrollOffset
                                           : index * m_nRowHeight + m_rectList.top;
    return CRect(left, top, left + GetColumnsInfo().GetTotalWidth(), top + m_nRowHeight);
}

int CKTGridCtrl::GetFrozenRowsBottom() const
{
    // Returns 0, not the list's top, when there is no frozen strip.
    return m_nFrozenRows > 0 && !m_rectFrozenRows.IsRectEmpty() ? m_rectFrozenRows.bottom : 0;
}

void CKTGridCtrl::UnionRectNormalized(CRect& rect, const CRect& other)
{
    // IsRectEmpty is also true for a rectangle whose left and right are reversed, so the second
    // condition lets those through to be swapped. Other empty rectangles leave rect unchanged.
    if (other.IsRectEmpty() && other.left <= other.right) return;
    CRect normal = other;
    if (normal.left > normal.right) std::swap(normal.left, normal.right);
    // Swapping the sides cannot help a rectangle without height, so emptiness is tested again.
    if (normal.IsRectEmpty()) return;
    if (rect.IsRectEmpty())
        rect = normal;
    else
        rect.UnionRect(rect, normal);
}
