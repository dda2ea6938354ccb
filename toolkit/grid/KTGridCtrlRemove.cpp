// Removing rows with their descendants (one posted layout for many
// removals), removing the selected rows, taking a column out of the sort
// and repainting one row. Positions collected are nodes of the plain row
// list: they stay valid while other rows go.
#include <unordered_set>
#include <vector>

#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridMergedCells.h"
#include "toolkit/grid/KTGridMessages.h"

// Lets many calls of CollectRowsToRemove share one walk of the lists. It holds positions, so it is
// good only while the lists stay unchanged.
struct CKTGridCtrl::RemovalIndex {
    std::vector<POSITION> inUse;  // the list in use by index
    std::vector<POSITION> plain;  // the plain list by index (rows by id)
    // Holds row pointers when the grid is sorted or grouped and node positions otherwise, both as
    // plain addresses.
    std::unordered_set<const void*> taken;
};

namespace {

std::vector<POSITION> NodesOf(const CKTGridCtrl::RowList& rows)
{
    std::vector<POSITION> nodes;
    nodes.reserve(static_cast<size_t>(rows.GetCount()));
    for (POSITION p = rows.GetHeadPosition(); p != nullptr; rows.GetNext(p)) nodes.push_back(p);
    return nodes;
}

}  // namespace

// For a single call: whatever the two output lists already hold is marked as taken first, so
// nothing is added to them twice.
void CKTGridCtrl::CollectRowsToRemove(int index, CList<POSITION, POSITION>& positions, RowList& rows)
{
    RemovalIndex lookup;
    for (POSITION p = positions.GetHeadPosition(); p != nullptr;) lookup.taken.insert(positions.GetNext(p));
    for (POSITION p = rows.GetHeadPosition(); p != nullptr;) lookup.taken.insert(rows.GetNext(p));
    CollectRowsToRemove(index, positions, rows, lookup);
}

void CKTGridCtrl::CollectRowsToRemove(int index, CList<POSITION, POSITION>& positions, RowList& rows,
                                      RemovalIndex& lookup)
{
    if (m_bVirtualMode || index < 0) return;
    const BOOL ordered = IsSortingActive() || IsGroupingActive();
    const RowList& inUse = ordered ? m_lstSortedRows : m_lstRows;
    if (index >= inUse.GetCount()) return;
    if (lookup.inUse.empty()) lookup.inUse = NodesOf(inUse);
    if (!ordered && lookup.plain.empty()) lookup.plain = lookup.inUse;
    if (static_cast<size_t>(index) >= lookup.inUse.size()) return;
    const POSITION at = lookup.inUse[static_cast<size_t>(index)];
    CKTGridRow* row = inUse.GetAt(at);
    // In a sorted or grouped grid the index counts in the sorted list, whose positions mean
    // nothing to the plain list, so rows are collected by pointer. A generated group row may be
    // collected too; RemoveRows passes over it but still removes the sub-rows added below.
    if (ordered) {
        if (lookup.taken.insert(row).second) rows.AddTail(row);
    } else if (lookup.taken.insert(at).second) {
        positions.AddTail(at);
    }
    CList<CKTGridRow*, CKTGridRow*> descendants(10);
    row->GetSubRows(descendants, TRUE);
    for (POSITION p = descendants.GetHeadPosition(); p != nullptr;) {
        CKTGridRow* child = descendants.GetNext(p);
        if (ordered) {
            if (lookup.taken.insert(child).second) rows.AddTail(child);
            continue;
        }
        const int id = child->GetRowId();
        if (id < 0 || static_cast<size_t>(id) >= lookup.plain.size()) continue;
        // The id serves as an index into the plain list, which saves a search of the list for each
        // child.
        const POSITION childAt = lookup.plain[static_cast<size_t>(id)];
        if (lookup.taken.insert(childAt).second) positions.AddTail(childAt);
    }
}

// The result counts the sub-rows that went as well. The layout is posted even if the index matched
// no row.
int CKTGridCtrl::RemoveRowAt(int index, BOOL postLayout)
{
    if (m_bVirtualMode) return 0;
    CList<POSITION, POSITION> positions(10);
    RowList rows(10);
    CollectRowsToRemove(index, positions, rows);
    const int removed = RemoveRows(positions, rows);
    if (postLayout) PostAdjustLayout();
    return removed;
}

int CKTGridCtrl::RemoveSelectedRows(BOOL adjustLayout)
{
    if (m_bVirtualMode || !NormalizeSelectedRows()) return 0;
    CList<POSITION, POSITION> positions(10);
    RowList rows(10);
    RemovalIndex lookup;
    // Everything is collected before anything is removed, because the ranges are indexes that a
    // removal would shift. With rows 3 to 5 selected and 4 and 5 being children of 3, the shared
    // lookup yields three rows, not five.
    for (POSITION s = m_lstSel.GetHeadPosition(); s != nullptr;) {
        const CKTGridRange* range = m_lstSel.GetNext(s);
        for (int row = range->m_nTop; row <= range->m_nBottom; ++row) CollectRowsToRemove(row, positions, rows, lookup);
    }
    const int removed = RemoveRows(positions, rows);
    m_bRebuildSortedRows = TRUE;
    if (adjustLayout && GetSafeHwnd() != nullptr) AdjustLayout();
    return removed;
}

// The display list is merely marked as stale; laying out again is left to the caller.
void CKTGridCtrl::UnmarkSortColumn(int column)
{
    GetColumnsInfo().RemoveSortColumn(column);
    m_bRebuildSortedRows = TRUE;
}

void CKTGridCtrl::RedrawRow(CKTGridRow* row)
{
    if (row != nullptr) row->RedrawRow();
}

void CKTGridRow::RedrawRow()
{
    CKTGridCtrl* grid = m_pWndList;
    if (grid == nullptr || grid->GetSafeHwnd() == nullptr) return;
    // Stretches a row's rectangle to the left so that its row header is repainted with it.
    auto fromRowHeader = [grid](CRect rect) {
        rect.left = grid->m_rectRowHeader.left;
        return rect;
    };
    grid->InvalidateRect(fromRowHeader(m_Rect), TRUE);
    for (int i = 0; i < GetItemCount(); ++i) {
        const CKTGridItem* item = GetItem(i);
        const CKTGridMergedCells* merged = item != nullptr ? item->GetMergedCells() : nullptr;
        // A block that starts in another row reaches outside this row's rectangle, so its whole
        // area is invalidated separately.
        if (merged != nullptr && merged->GetRange().m_nTop != m_nIdRow) grid->InvalidateRect(merged->GetRect(), TRUE);
    }
    for (POSITION p = m_lstSubRows.GetHeadPosition(); p != nullptr;)
        grid->InvalidateRect(fromRowHeader(m_lstSubRows.GetNext(p)->GetRect()), TRUE);
    // While a selection is in progress the invalidated areas wait for a later paint instead of
    // being painted row by row.
    if (!grid->m_bSelecting) grid->UpdateWindow();
}
