// The grid's selection ranges: adding, extending, cutting and normalising
// them, marking the items of their rows, the queries on the selection and
// the merged blocks that act as one cell. Ranges keep column ids; columns
// are compared by their display positions.
#include <algorithm>
#include <vector>

#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridMergedCells.h"

namespace {

// A range in display positions, corners ordered.
struct PositionRange {
    int left = -1, top = -1, right = -1, bottom = -1;
    bool Meets(const PositionRange& other) const
    {
        return left <= other.right && other.left <= right && top <= other.bottom && other.top <= bottom;
    }
};

// Fails, with `out` untouched, when either column has no display position. Row numbers are passed
// through unchecked, so a caller that needs a non-negative top tests it itself, as
// GetMergedRangesIn does.
BOOL ToPositions(const CKTGridColumnsInfo& columns, const CKTGridRange& range, PositionRange& out)
{
    const int a = columns.GetColumnPosition(range.m_nLeft), b = columns.GetColumnPosition(range.m_nRight);
    if (a < 0 || b < 0) return FALSE;
    out = {std::min(a, b), std::min(range.m_nTop, range.m_nBottom), std::max(a, b),
           std::max(range.m_nTop, range.m_nBottom)};
    return TRUE;
}

CKTGridRange FromPositions(const CKTGridColumnsInfo& columns, const PositionRange& range)
{
    // The left and right ids follow display order, not number order. With columns displayed as 3,
    // 1, 2, positions 0 to 1 come back as left 3, right 1, so code that compares these ids as
    // numbers has to sort them first.
    return CKTGridRange(columns.GetDisplayedColumnAt(range.left), range.top, columns.GetDisplayedColumnAt(range.right),
                        range.bottom);
}

// The smaller corner first: rows by number, columns by display position.
void OrderRange(const CKTGridColumnsInfo& columns, CKTGridRange& range)
{
    if (range.m_nTop > range.m_nBottom) std::swap(range.m_nTop, range.m_nBottom);
    const int a = columns.GetColumnPosition(range.m_nLeft), b = columns.GetColumnPosition(range.m_nRight);
    // Display positions decide when both columns have one; otherwise the raw ids are compared, so
    // that a range with an undisplayed column still gets a fixed order.
    if (a >= 0 && b >= 0 ? a > b : range.m_nLeft > range.m_nRight) std::swap(range.m_nLeft, range.m_nRight);
}

}  // namespace

// ---- building ranges ----

int CKTGridCtrl::AddSelRange(CKTGridItemID id, DWORD flags, BOOL newRange, BOOL redraw, int boundLeft, int boundTop,
                             int boundRight, int boundBottom)
{
    // Bit 0x2 asks for whole rows and bit 0x4 for whole columns. An id with a row but column -1
    // means the same as 0x2, and one with row -1 and a column the same as 0x4.
    const BOOL wholeRow = (flags & 0x2) != 0 || (id.m_nRow >= 0 && id.m_nColumn == -1) || m_bWholeRowSel;
    const BOOL wholeColumn = (flags & 0x4) != 0 || (id.m_nRow == -1 && id.m_nColumn >= 0);
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    // Builds the range for one cell. The bounds replace the sides first, so that merged blocks are
    // looked up over the full row or column, and ordering comes last because ExtendRangeToMerged
    // leaves the corners as they were when nothing grows.
    auto rangeOf = [&](CKTGridItemID from) {
        CKTGridRange range(from.m_nColumn, from.m_nRow, from.m_nColumn, from.m_nRow);
        if (wholeRow) range.m_nLeft = boundLeft, range.m_nRight = boundRight;
        if (wholeColumn) range.m_nTop = boundTop, range.m_nBottom = boundBottom;
        ExtendRangeToMerged(range);
        OrderRange(columns, range);
        return range;
    };
    if (newRange) {
        // The anchor and the last cell move even if the range turns out to be in the list already
        // and 0 is returned. The rows of a new range are not marked here.
        m_idActive = m_idLastSel = id;
        const CKTGridRange range = rangeOf(id);
        for (POSITION p = m_lstSel.GetHeadPosition(); p != nullptr;)
            if (*m_lstSel.GetNext(p) == range) return 0;
        m_lstSel.AddTail(new CKTGridRange(range));
        return 1;
    }
    // From here on the last range is extended. The anchor m_idActive stays put and only
    // m_idLastSel follows `id`, so repeated extensions pivot on the same cell; without an anchor
    // `id` becomes one.
    if (m_idActive.IsNull()) m_idActive = id;
    // An anchor of (-2, -2) names no cell. It is replaced from the bounds, or the minimum below
    // would pull row -2 into the range.
    if (m_idActive == CKTGridItemID(-2, -2)) m_idActive = CKTGridItemID(boundTop, boundLeft);
    m_idLastSel = id;
    if (m_lstSel.IsEmpty()) m_lstSel.AddTail(new CKTGridRange(rangeOf(m_idActive)));
    CKTGridRange* range = m_lstSel.GetTail();
    // The old extent is unmarked before it is overwritten, since afterwards nothing would tell
    // which rows have dropped out of the range. Marking the new extent is not done here.
    SelectRangeRows(*range, FALSE, redraw);
    CKTGridRange extended;
    if (wholeRow) {
        extended.m_nLeft = boundLeft, extended.m_nRight = boundRight;
    } else {
        extended.m_nLeft = m_idActive.m_nColumn, extended.m_nRight = id.m_nColumn;
    }
    if (wholeColumn) {
        extended.m_nTop = boundTop, extended.m_nBottom = boundBottom;
    } else {
        // With the anchor in row 5, extending to row 2 gives rows 2 to 5, and a following
        // extension to row 8 gives 5 to 8, not 2 to 8.
        extended.m_nTop = std::min(m_idActive.m_nRow, id.m_nRow);
        extended.m_nBottom = std::max(m_idActive.m_nRow, id.m_nRow);
    }
    OrderRange(columns, extended);
    ExtendRangeToMerged(extended);
    *range = extended;
    return 1;
}

int CKTGridCtrl::RemoveItemFromSel(CKTGridItemID id, DWORD flags, BOOL redraw, int boundLeft, int boundTop,
                                   int boundRight, int boundBottom)
{
    // Cuts one cell, or one row when wholeRow holds, out of every range that contains it. A range
    // is replaced by up to four parts: the rows above, the cells to the left, the cells to the
    // right and the rows below.
    const BOOL wholeRow = (flags & 0x2) != 0 || (id.m_nRow >= 0 && id.m_nColumn == -1) || m_bWholeRowSel;
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    const int at = columns.GetColumnPosition(id.m_nColumn);
    const int row = id.m_nRow;
    for (POSITION p = m_lstSel.GetHeadPosition(); p != nullptr;) {
        // GetNext has already moved `p` on, so removing `current` does not break the walk. The
        // parts go in before `current` and are therefore not visited again.
        const POSITION current = p;
        CKTGridRange* range = m_lstSel.GetNext(p);
        PositionRange r;
        if (!ToPositions(columns, *range, r) || row < r.top || row > r.bottom) continue;
        // For a whole row the column is ignored, which matters because `at` may then be the
        // position of column -1.
        if (!wholeRow && (at < r.left || at > r.right)) continue;
        // Clears the marks over the whole old range, including the parts that survive; these are
        // not marked again here.
        SelectRangeRows(*range, FALSE, redraw);
        std::vector<PositionRange> parts;
        // Taking row 4, position 2 out of rows 2 to 6, positions 0 to 4 leaves rows 2 to 3 in
        // full, row 4 at positions 0 to 1, row 4 at positions 3 to 4, and rows 5 to 6 in full. The
        // bound tests drop a part that would lie wholly outside the allowed rows.
        if (r.top < row && row - 1 >= boundTop) parts.push_back({r.left, r.top, r.right, row - 1});
        if (!wholeRow && r.left < at) parts.push_back({r.left, row, at - 1, row});
        if (!wholeRow && at < r.right) parts.push_back({at + 1, row, r.right, row});
        if (row < r.bottom && row + 1 <= boundBottom) parts.push_back({r.left, row + 1, r.right, r.bottom});
        for (const PositionRange& part : parts) m_lstSel.InsertBefore(current, new CKTGridRange(FromPositions(columns, part)));
        // The list holds plain pointers to ranges made with new, so taking out the node does not
        // free the range; it is deleted separately.
        m_lstSel.RemoveAt(current);
        delete range;
    }
    (void)boundLeft;
    (void)boundRight;
    return 1;
}

void CKTGridCtrl::UnionRange(CKTGridRange* destination, const CKTGridRange* source)
{
    if (destination == nullptr || source == nullptr) return;
    // A destination with a negative side counts as empty and takes over the source as it is,
    // corner order included.
    if (destination->m_nLeft < 0 || destination->m_nTop < 0 || destination->m_nRight < 0 || destination->m_nBottom < 0) {
        *destination = *source;
        return;
    }
    // A source without columns adds only its rows. Columns are compared here by id, not by display
    // position: a destination of 2 to 4 joined with a source running from 6 to 1 becomes 1 to 6.
    if (source->m_nLeft != -1 && source->m_nRight != -1) {
        // The smaller and the larger column of the source, whichever way it runs.
        const int low = std::min(source->m_nLeft, source->m_nRight), high = std::max(source->m_nLeft, source->m_nRight);
        if (destination->m_nLeft != -1 && low < destination->m_nLeft) destination->m_nLeft = low;
        if (destination->m_nRight != -1 && high > destination->m_nRight) destination->m_nRight = high;
    }
    destination->m_nTop = std::min({destination->m_nTop, source->m_nTop, source->m_nBottom});
    destination->m_nBottom = std::max({destination->m_nBottom, source->m_nTop, source->m_nBottom});
}

// ---- marking rows ----

void CKTGridCtrl::SelectRowItems(CKTGridRow* row, const CKTGridRange& range, BOOL select, BOOL redraw)
{
    if (row == nullptr) return;
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    int from = columns.GetColumnPosition(range.m_nLeft), to = columns.GetColumnPosition(range.m_nRight);
    if (from > to) std::swap(from, to);
    const BOOL window = redraw && GetSafeHwnd() != nullptr;
    // If either column is not displayed, `from` is negative after the swap and no item is touched,
    // yet the row itself is still marked or unmarked below.
    for (int position = std::max(from, 0); from >= 0 && position <= to; ++position) {
        CKTGridItem* item = row->GetItem(columns.GetDisplayedColumnAt(position));
        if (item == nullptr) continue;
        item->Select(select);
        if (window) {
            CRect rect = item->GetRect();
            // One pixel more on each side, so that the repaint includes the edge around the item.
            rect.InflateRect(1, 1);
            InvalidateRect(rect);
        }
    }
    // Unmarking always goes through, while marking needs the row's consent. The items above have
    // been selected either way.
    if (!select || row->CanBeMarked()) row->SetMarked(select);
    if (!window) return;
    CRect rect = row->GetRect();
    if (row->IsGroup()) rect.InflateRect(1, 1);
    InvalidateRect(rect);
    if (m_bRowMarker) {
        // The marker takes its top and bottom from the row. Its sides come from the header column
        // if that is shown and may hold the marker, otherwise from the row's indent.
        CRect marker = rect;
        if (m_bRowHeader && !m_bRowMarkerInIndentOnly) {
            marker.left = m_rectRowHeader.left;
            marker.right = m_rectRowHeader.right;
        } else {
            row->GetIndentRect(marker, GetRowIndent(row));
        }
        InvalidateRect(marker);
    }
}

void CKTGridCtrl::SelectRangeRows(const CKTGridRange& range, BOOL select, BOOL redraw)
{
    // The start and end calls come as a pair even for an invalid range, for which no row is
    // touched in between.
    OnSelectRangeStart(range, select);
    if (range.IsValid()) MarkRangeRows(range, select, redraw);
    OnSelectRangeEnd(range, select);
}

void CKTGridCtrl::MarkRangeRows(const CKTGridRange& range, BOOL select, BOOL redraw)
{
    const int top = std::min(range.m_nTop, range.m_nBottom), bottom = std::max(range.m_nTop, range.m_nBottom);
    // In virtual mode only rows present in the cache have an object to mark; the others are passed
    // over, so the ranges in m_lstSel remain the full record of the selection.
    if (m_bVirtualMode) {
        for (int index = top; index <= bottom; ++index)
            if (CKTGridRow* row = m_Cache.FindRow(index)) SelectRowItems(row, range, select, redraw);
        return;
    }
    const RowList& rows = GetDisplayRows();
    // The top row number serves as an index into the display list, and the walk stops at the first
    // id past the bottom. This relies on row ids rising along the list.
    for (POSITION p = rows.FindIndex(top); p != nullptr;) {
        CKTGridRow* row = rows.GetNext(p);
        if (row->GetRowId() > bottom) break;
        if (row->GetRowId() >= top) SelectRowItems(row, range, select, redraw);
    }
}

void CKTGridCtrl::GetRowRangeRect(CKTGridRow* row, const CKTGridRange& range, CRect& rect, BOOL cellsOnly)
{
    // `rect` is joined to, not reset, so a caller can gather several rows into one rectangle and
    // has to start it off itself.
    if (row == nullptr) return;
    if (!row->IsGroup() || cellsOnly) {
        // The two outer cells are enough, because their union covers what lies between them. It
        // makes no difference which of the two is further left.
        for (int column : {range.m_nLeft, range.m_nRight})
            if (CKTGridItem* item = row->GetItem(column)) UnionRectNormalized(rect, item->GetRect());
        if (cellsOnly) return;
    } else {
        UnionRectNormalized(rect, row->GetRect());
    }
    const int offset = GetExtraLeftOffset();
    if (!row->IsGroup() && m_bRowMarker && offset > 0) {
        CRect marker = row->GetRect();
        // With an indent of 20 and an extra offset of 18, the strip added for the marker is 38
        // pixels wide from the row's left edge.
        marker.right = marker.left + GetRowIndent(row) + offset;
        UnionRectNormalized(rect, marker);
    }
}

// ---- normalising ----

BOOL CKTGridCtrl::NormalizeSelection()
{
    // Newest first: every older range loses the rows of the newer ones.
    std::vector<std::vector<CKTGridRange>> kept;
    std::vector<CKTGridRange> newer;
    for (POSITION p = m_lstSel.GetTailPosition(); p != nullptr;) {
        const CKTGridRange* range = m_lstSel.GetPrev(p);
        // Rows must be ordered here. A bad range ends the method before m_lstSel has been changed,
        // since the new ranges are only collected until ClearSelection.
        if (range == nullptr || range->m_nTop < 0 || range->m_nBottom < range->m_nTop) return FALSE;
        std::vector<CKTGridRange> pieces{*range};
        // Cuts go by rows alone, whatever the columns. An older range of rows 2 to 8 against a
        // newer one of 4 to 5 leaves 2 to 3 and 6 to 8; against 0 to 9 nothing is left.
        for (const CKTGridRange& cut : newer) {
            std::vector<CKTGridRange> next;
            for (const CKTGridRange& piece : pieces) {
                if (piece.m_nBottom < cut.m_nTop || piece.m_nTop > cut.m_nBottom) {
                    next.push_back(piece);
                    continue;
                }
                if (piece.m_nTop < cut.m_nTop)
                    next.emplace_back(piece.m_nLeft, piece.m_nTop, piece.m_nRight, cut.m_nTop - 1);
                if (piece.m_nBottom > cut.m_nBottom)
                    next.emplace_back(piece.m_nLeft, cut.m_nBottom + 1, piece.m_nRight, piece.m_nBottom);
            }
            pieces.swap(next);
        }
        // Cutting can leave the pieces out of row order, so each range's pieces are sorted from
        // top to bottom.
        std::sort(pieces.begin(), pieces.end(),
                  [](const CKTGridRange& a, const CKTGridRange& b) { return a.m_nTop < b.m_nTop; });
        kept.push_back(pieces);
        // The uncut range is enough as a cutter: the rows it lost belong to newer ranges, which
        // are in `newer` too.
        newer.push_back(*range);
    }
    // `kept` holds copies, so clearing the list loses nothing. It is then refilled from oldest to
    // newest, which puts the newest range, cut by no other, back at the tail where AddSelRange
    // extends it.
    ClearSelection();
    for (auto it = kept.rbegin(); it != kept.rend(); ++it)
        for (const CKTGridRange& piece : *it) m_lstSel.AddTail(new CKTGridRange(piece));
    return TRUE;
}

// ---- queries ----

BOOL CKTGridCtrl::GetSelectionRange(int index, CKTGridRange& range) const
{
    const CKTGridRange* found = GetSelection(index);
    if (found == nullptr) return FALSE;
    range = *found;
    return TRUE;
}

BOOL CKTGridCtrl::RangeToPositions(CKTGridRange& range) const
{
    // Replaces the column ids by ordered display positions in place. After success the range no
    // longer holds ids, so a caller that still needs them passes a copy; on failure it is
    // unchanged.
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    const int a = columns.GetColumnPosition(range.m_nLeft), b = columns.GetColumnPosition(range.m_nRight);
    if (a < 0 || b < 0) return FALSE;
    range.m_nLeft = std::min(a, b);
    range.m_nRight = std::max(a, b);
    return TRUE;
}

BOOL CKTGridCtrl::IsIdInRange(const CKTGridRange& range, CKTGridItemID id) const
{
    // An id without row and column is in no range. The row is tested next, before any column
    // lookup.
    if (id.m_nRow < 0 && id.m_nColumn < 0) return FALSE;
    if (!range.ContainsRow(id.m_nRow)) return FALSE;
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    if (id.m_nRow >= 0 && id.m_nColumn == -1) {
        const int low = std::min(range.m_nLeft, range.m_nRight), high = std::max(range.m_nLeft, range.m_nRight);
        const int first = columns.GetFirstDisplayedColumn(), last = columns.GetLastDisplayedColumn();
        return low <= first && first <= high && low <= last && last <= high;
    }
    const int at = columns.GetColumnPosition(id.m_nColumn);
    CKTGridRange positions = range;
    if (at < 0 || !RangeToPositions(positions)) return FALSE;
    return positions.m_nLeft <= at && at <= positions.m_nRight;
}

BOOL CKTGridCtrl::IsItemSelected(CKTGridItemID id) const
{
    for (POSITION p = m_lstSel.GetHeadPosition(); p != nullptr;)
        if (IsIdInRange(*m_lstSel.GetNext(p), id)) return TRUE;
    return FALSE;
}

namespace {

// The range runs from the first to the last displayed column.
BOOL SpansAllColumns(const CKTGridColumnsInfo& columns, const CKTGridRange& range)
{
    PositionRange r;
    // With five displayed columns the range has to cover positions 0 to 4. A range with an
    // undisplayed corner column does not count.
    return ToPositions(columns, range, r) && r.left == 0 && r.right == columns.GetColumnCount(TRUE) - 1;
}

}  // namespace

BOOL CKTGridCtrl::IsRowSelected(int rowId, BOOL wholeRow) const
{
    // A single range has to meet the whole test. Two ranges that each hold half of the row do not
    // make it selected when wholeRow is set.
    for (POSITION p = m_lstSel.GetHeadPosition(); p != nullptr;) {
        const CKTGridRange* range = m_lstSel.GetNext(p);
        if (range->ContainsRow(rowId) && (!wholeRow || SpansAllColumns(GetColumnsInfo(), *range))) return TRUE;
    }
    return FALSE;
}

BOOL CKTGridCtrl::IsColumnSelected(int column, BOOL wholeColumn) const
{
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    const int at = columns.GetColumnPosition(column);
    if (at < 0) return FALSE;
    const int lastRow = static_cast<int>(GetDisplayRows().GetCount()) - 1;
    for (POSITION p = m_lstSel.GetHeadPosition(); p != nullptr;) {
        const CKTGridRange* range = m_lstSel.GetNext(p);
        PositionRange r;
        if (!ToPositions(columns, *range, r) || at < r.left || at > r.right) continue;
        // For a whole column one range must run from row 0 to the last display row; ranges that
        // only cover the column together do not count.
        if (!wholeColumn || (r.top == 0 && r.bottom == lastRow)) return TRUE;
    }
    return FALSE;
}

BOOL CKTGridCtrl::IsAllSelected() const
{
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    // The display list does not give the row count in virtual mode, so it comes from
    // m_nVirtualRows: 1000 rows make 999 the last row.
    const int lastRow = (m_bVirtualMode ? m_nVirtualRows : static_cast<int>(GetDisplayRows().GetCount())) - 1;
    for (POSITION p = m_lstSel.GetHeadPosition(); p != nullptr;) {
        const CKTGridRange* range = m_lstSel.GetNext(p);
        // The corners are compared as stored, without sorting, so this depends on ranges having
        // been put in display order, as AddSelRange does.
        if (range->m_nTop == 0 && range->m_nBottom == lastRow && range->m_nLeft == columns.GetFirstDisplayedColumn() &&
            range->m_nRight == columns.GetLastDisplayedColumn())
            return TRUE;
    }
    return FALSE;
}

BOOL CKTGridCtrl::IsWholeRowsSelection() const
{
    // One range over all columns is enough, whatever the other ranges cover.
    for (POSITION p = m_lstSel.GetHeadPosition(); p != nullptr;)
        if (SpansAllColumns(GetColumnsInfo(), *m_lstSel.GetNext(p))) return TRUE;
    return FALSE;
}

int CKTGridCtrl::GetSelectedItemCount()
{
    // Without a filter the count is worked out from the range corners. With one, hidden rows must
    // not count, so the items are collected instead. Virtual mode has to take the first way,
    // because GetSelectedItems returns nothing there.
    if (m_bVirtualMode || (!m_bColumnFilter && !m_bFilterBar)) {
        int count = 0;
        for (POSITION p = m_lstSel.GetHeadPosition(); p != nullptr;) {
            const CKTGridRange* range = m_lstSel.GetNext(p);
            count += (std::abs(range->m_nBottom - range->m_nTop) + 1) * (std::abs(range->m_nRight - range->m_nLeft) + 1);
            CList<CKTGridRange, const CKTGridRange&> blocks;
            GetMergedRangesIn(*range, blocks);
            for (POSITION b = blocks.GetHeadPosition(); b != nullptr;) {
                const CKTGridRange& block = blocks.GetNext(b);
                // A block counts as one cell, so all its cells but one are taken off. Rows 2 to 4
                // by columns 1 to 3 make 9; a block of two by two in them takes off 3 and leaves
                // 6.
                count -= (block.m_nBottom - block.m_nTop + 1) * (std::abs(block.m_nRight - block.m_nLeft) + 1) - 1;
            }
        }
        return count;
    }
    CList<CKTGridItem*, CKTGridItem*> items;
    GetSelectedItems(items);
    return static_cast<int>(items.GetCount());
}

void CKTGridCtrl::GetSelectedItems(CList<CKTGridItem*, CKTGridItem*>& items)
{
    if (m_bVirtualMode) return;
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    // Shared by all ranges, so a merged block is added once for the whole selection, through the
    // first of its items met.
    std::vector<const CKTGridMergedCells*> blocks;
    const RowList& rows = GetDisplayRows();
    for (POSITION s = m_lstSel.GetHeadPosition(); s != nullptr;) {
        const CKTGridRange* range = m_lstSel.GetNext(s);
        PositionRange r;
        if (!ToPositions(columns, *range, r)) continue;
        for (POSITION p = rows.FindIndex(r.top); p != nullptr;) {
            CKTGridRow* row = rows.GetNext(p);
            if (row->GetRowId() > r.bottom) break;
            // Rows hidden from view stay inside the range but add no items.
            if (!row->IsItemVisible()) continue;
            for (int position = r.left; position <= r.right; ++position) {
                CKTGridItem* item = row->GetItem(columns.GetDisplayedColumnAt(position));
                if (item == nullptr) continue;
                if (const CKTGridMergedCells* merged = item->GetMergedCells()) {
                    if (std::find(blocks.begin(), blocks.end(), merged) != blocks.end()) continue;
                    blocks.push_back(merged);
                }
                items.AddTail(item);
            }
        }
    }
}

// ---- merged blocks ----

int CKTGridCtrl::GetMergedRangesIn(const CKTGridRange& range, CList<CKTGridRange, const CKTGridRange&>& blocks)
{
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    PositionRange r;
    // A negative top cannot be used as a list index. Returning here leaves `blocks` as it was.
    if (!ToPositions(columns, range, r) || r.top < 0) return 0;
    // A block is met again at each of its cells, so it is recognised by its address and reported
    // once per call.
    std::vector<const CKTGridMergedCells*> seen;
    auto visit = [&](const CKTGridRow* row) {
        for (int position = r.left; position <= r.right; ++position) {
            CKTGridItem* item = row->GetItem(columns.GetDisplayedColumnAt(position));
            const CKTGridMergedCells* merged = item != nullptr ? item->GetMergedCells() : nullptr;
            if (merged == nullptr || std::find(seen.begin(), seen.end(), merged) != seen.end()) continue;
            seen.push_back(merged);
            blocks.AddTail(merged->GetRange());
        }
    };
    if (m_bVirtualMode) {
        // Rows that are not in the cache cannot report their blocks, so in virtual mode the result
        // depends on what is cached.
        for (int index = r.top; index <= r.bottom; ++index)
            if (const CKTGridRow* row = m_Cache.FindRow(index)) visit(row);
    } else {
        // One walk down the display list from the range's first row.
        const RowList& rows = GetDisplayRows();
        int index = r.top;
        for (POSITION p = rows.FindIndex(r.top); p != nullptr && index <= r.bottom; ++index) visit(rows.GetNext(p));
    }
    // This is the length of the list, including entries it held on entry, so the callers here pass
    // an empty one.
    return static_cast<int>(blocks.GetCount());
}

BOOL CKTGridCtrl::ExtendRangeToMerged(CKTGridRange& range)
{
    // Ranges with a -1 side, such as a whole row without bounds, are left alone.
    if (range.m_nLeft < 0 || range.m_nTop < 0 || range.m_nRight < 0 || range.m_nBottom < 0) return FALSE;
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    PositionRange result;
    if (!ToPositions(columns, range, result)) return FALSE;
    // `result` is the box found so far and `work` holds the areas not yet searched for blocks.
    // Growing the box can touch further blocks, so the search goes on until no new strip appears.
    // Only strips are searched again, not the whole box.
    std::vector<PositionRange> work{result};
    while (!work.empty()) {
        const PositionRange next = work.back();
        work.pop_back();
        CList<CKTGridRange, const CKTGridRange&> blocks;
        GetMergedRangesIn(FromPositions(columns, next), blocks);
        for (POSITION p = blocks.GetHeadPosition(); p != nullptr;) {
            PositionRange block;
            if (!ToPositions(columns, blocks.GetNext(p), block)) continue;
            // Each side the block sticks out adds the strip it uncovers.
            if (block.top < result.top) {
                work.push_back({result.left, block.top, result.right, result.top - 1});
                result.top = block.top;
            }
            if (block.bottom > result.bottom) {
                work.push_back({result.left, result.bottom + 1, result.right, block.bottom});
                result.bottom = block.bottom;
            }
            // The side strips use the top and bottom already updated above, so the new corners are
            // searched too. A single cell at position 1, row 2 with a block over positions 1 to 2,
            // rows 2 to 3 adds row 3 at position 1, then position 2 for rows 2 to 3.
            if (block.left < result.left) {
                work.push_back({block.left, result.top, result.left - 1, result.bottom});
                result.left = block.left;
            }
            if (block.right > result.right) {
                work.push_back({result.right + 1, result.top, block.right, result.bottom});
                result.right = block.right;
            }
        }
    }
    const CKTGridRange grown = FromPositions(columns, result);
    PositionRange before;
    // The comparison is made in positions, so a range that merely runs from right to left does not
    // count as grown: it keeps its corners and FALSE is returned.
    ToPositions(columns, range, before);
    if (before.left == result.left && before.right == result.right && before.top == result.top &&
        before.bottom == result.bottom)
        return FALSE;
    range = grown;
    return TRUE;
}

void CKTGridCtrl::InvalidateRange(const CKTGridRange& range)
{
    if (GetSafeHwnd() == nullptr) return;
    CRect rect = GetRangeRect(range, FALSE);
    rect.InflateRect(1, 1);
    InvalidateRect(rect, TRUE);
}

CKTGridItem* CKTGridCtrl::GetMainItem(CKTGridItem* item) const
{
    // An item outside any block is its own main item, and so is a merged one whose block yields no
    // main item; null comes back as null.
    if (item == nullptr || item->GetMergedCells() == nullptr) return item;
    CKTGridItem* main = item->GetMergedMainItem();
    return main != nullptr ? main : item;
}

CKTGridItem* CKTGridCtrl::GetItemById(CKTGridItemID id, CKTGridItem* item, CKTGridRange& range)
{
    // A given item spares the lookup, and `id` then only serves for the single-cell range.
    if (item == nullptr) {
        CKTGridRow* row = GetRowById(id.m_nRow);
        item = row != nullptr ? row->GetItem(id.m_nColumn) : nullptr;
    }
    // `range` is filled in every case: with the merged block if the item has one, otherwise with
    // the cell named by `id`, even when no item was found.
    if (item == nullptr || !item->GetMergedRange(range)) range = CKTGridRange(id.m_nColumn, id.m_nRow, id.m_nColumn, id.m_nRow);
    return item;
}

void CKTGridCtrl::GetItemRectWithMerge(CKTGridRow* /*row*/, CRect& rect, CKTGridItem* item)
{
    rect.SetRectEmpty();
    if (item == nullptr) return;
    const CKTGridMergedCells* merged = item->GetMergedCells();
    // A block whose rectangle is still empty falls back to the item's own rectangle.
    rect = merged != nullptr && !merged->GetRect().IsRectEmpty() ? merged->GetRect() : item->GetRect();
}

void CKTGridCtrl::CollectMergedItemToDraw(const CRect& clip, CKTGridItem* item)
{
    CKTGridMergedCells* merged = item != nullptr ? item->GetMergedCells() : nullptr;
    if (merged == nullptr) return;
    const CRect& area = m_bIsPrinting ? m_rectPrintList : m_rectList;
    const CRect& rect = item->GetRect();
    // Only the vertical extent is tested, and touching an edge counts as outside: with the area's
    // top at 20, an item whose bottom is 20 is skipped.
    if (rect.top >= area.bottom || rect.bottom <= area.top) return;
    // The first item met stands for its block, so the block is queued once however many of its
    // cells are passed in. The choice is kept in the block and not cleared here.
    if (merged->GetFirstMet() == nullptr && !clip.IsRectEmpty() && !item->GetGridItemID().IsNull())
        merged->SetFirstMet(item);
    // The same item may be passed in more than once, so the list is searched before adding it.
    if (merged->GetFirstMet() == item && m_lstMergedToDraw.Find(item) == nullptr) m_lstMergedToDraw.AddTail(item);
}
