// Removing rows with their descendants (one posted layout for many
// removals), removing the selected rows, taking a column out of the sort
// and repainting one row. Positions collected are nodes of the plain row
// list: they stay valid while other rows go.
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridMergedCells.h"
#include "toolkit/grid/KTGridMessages.h"

void CKTGridCtrl::CollectRowsToRemove(int index, CList<POSITION, POSITION>& positions, RowList& rows)
{
    if (m_bVirtualMode || index < 0) return;
    const BOOL ordered = IsSortingActive() || IsGroupingActive();
    const RowList& inUse = ordered ? m_lstSortedRows : m_lstRows;
    if (index >= inUse.GetCount()) return;
    POSITION at = inUse.FindIndex(index);
    if (at == nullptr) return;
    CKTGridRow* row = inUse.GetAt(at);
    if (ordered) {
        if (rows.Find(row) == nullptr) rows.AddTail(row);
    } else if (positions.Find(at) == nullptr) {
        positions.AddTail(at);
    }
    CList<CKTGridRow*, CKTGridRow*> descendants(10);
    row->GetSubRows(descendants, TRUE);
    for (POSITION p = descendants.GetHeadPosition(); p != nullptr;) {
        CKTGridRow* child = descendants.GetNext(p);
        if (ordered) {
            if (rows.Find(child) == nullptr) rows.AddTail(child);
            continue;
        }
        const int id = child->GetRowId();
        POSITION childAt = id >= 0 && id < m_lstRows.GetCount() ? m_lstRows.FindIndex(id) : nullptr;
        if (childAt != nullptr && positions.Find(childAt) == nullptr) positions.AddTail(childAt);
    }
}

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
    for (POSITION s = m_lstSel.GetHeadPosition(); s != nullptr;) {
        const CKTGridRange* range = m_lstSel.GetNext(s);
        for (int row = range->m_nTop; row <= range->m_nBottom; ++row) CollectRowsToRemove(row, positions, rows);
    }
    const int removed = RemoveRows(positions, rows);
    m_bRebuildSortedRows = TRUE;
    if (adjustLayout && GetSafeHwnd() != nullptr) AdjustLayout();
    return removed;
}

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
    auto fromRowHeader = [grid](CRect rect) {
        rect.left = grid->m_rectRowHeader.left;
        return rect;
    };
    grid->InvalidateRect(fromRowHeader(m_Rect), TRUE);
    for (int i = 0; i < GetItemCount(); ++i) {
        const CKTGridItem* item = GetItem(i);
        const CKTGridMergedCells* merged = item != nullptr ? item->GetMergedCells() : nullptr;
        if (merged != nullptr && merged->GetRange().m_nTop != m_nIdRow) grid->InvalidateRect(merged->GetRect(), TRUE);
    }
    for (POSITION p = m_lstSubRows.GetHeadPosition(); p != nullptr;)
        grid->InvalidateRect(fromRowHeader(m_lstSubRows.GetNext(p)->GetRect()), TRUE);
    if (!grid->m_bSelecting) grid->UpdateWindow();
}
