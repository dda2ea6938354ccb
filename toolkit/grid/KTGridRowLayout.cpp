// Where rows and their items lie: a row's rectangle and its items' in
// column display order with the tree indent on the first column, the parts
// of a row (indent, expand box, check box, content), replacing an item and
// the in-cell buttons of the current row.
#include <algorithm>

#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridMergedCells.h"
#include "toolkit/grid/KTGridRow.h"

namespace {

// The running x values of one row's walk over the displayed columns.
struct ColumnWalk {
    // The unscrolled value starts at the list's left edge and serves frozen columns; the scrolled
    // one starts at the row's left edge, which includes the horizontal scroll.
    int unscrolled;
    int scrolled;
};

// Calls visit(row, absolute index) for every row in the cache's pages.
template <class Visit>
void ForEachCachedRow(const CKTGridCache& cache, Visit visit)
{
    // GetNext moves p on before the page is visited. Empty slots are skipped but still count: slot
    // 3 of a page whose nFirst is 40 is row 43.
    for (POSITION p = cache.Pages().GetHeadPosition(); p != nullptr;) {
        const CKTGridCachePageInfo* page = cache.Pages().GetNext(p);
        for (int i = 0; i < page->nSize; ++i)
            if (CKTGridRow* row = page->pArrCachePage->GetAt(i)) visit(row, page->nFirst + i);
    }
}

// Screen values, or printer values scaled from the window's DPI.
struct RowScale {
    int numerator = 1;
    int denominator = 1;
    BOOL printing = FALSE;
    // On paper 20 pixels at 96 DPI become 125 on a 600 DPI printer (20 * 600 / 96); on screen the
    // value passes unchanged.
    int operator()(int value) const { return printing ? ::MulDiv(value, numerator, denominator) : value; }
};

RowScale RowScaleOf(const CKTGridCtrl& grid)
{
    RowScale scale;
    if (!grid.m_bIsPrinting || grid.m_pPrintDC == nullptr) return scale;
    scale.printing = TRUE;
    scale.numerator = grid.m_pPrintDC->GetDeviceCaps(LOGPIXELSX);
    scale.denominator = grid.GetWindowDpi();
    return scale;
}

}  // namespace

// Places the row at y and moves y down by the row's stored height, so a caller can chain rows with
// one variable. A hidden row gets an empty rectangle and leaves y alone.
void CKTGridRow::Reposition(int& y)
{
    CKTGridCtrl* grid = m_pWndList;
    if (grid == nullptr) {
        m_Rect.SetRectEmpty();
        return;
    }
    const RowScale scale = RowScaleOf(*grid);
    // The number is taken before the visibility test, so hidden rows use one up too and numbers
    // match places in the list. Printing counts separately and leaves the screen's counter
    // untouched.
    m_nIdRow = scale.printing ? grid->m_nNextPrintRowId++ : grid->m_nNextRowId++;
    const CRect oldRect = m_Rect;
    if (!IsItemVisible()) {
        m_Rect.SetRectEmpty();
        OnPosSizeChanged(oldRect);
        return;
    }
    int lineHeight = m_bGroup ? grid->m_nGroupRowHeight : grid->m_nRowHeight;
    if (scale.printing) lineHeight = m_bGroup ? grid->m_nPrintGroupRowHeight : grid->m_nPrintRowHeight;
    const int margin = scale(grid->ScaleForWindow(grid->GetTextMargin()));
    // Extra lines add the line height without its two margins: height 20, margin 2 and 3 lines
    // give 20 + 16 * 2 = 52.
    const int height = lineHeight + (lineHeight - 2 * margin) * (m_nLines - 1);
    CKTGridColumnsInfo& columns = grid->GetColumnsInfo();
    const int listLeft = scale.printing ? grid->m_rectPrintList.left : grid->m_rectList.left;
    CRect rect;
    rect.left = listLeft - (scale.printing ? grid->m_nPrintHorzOffset : grid->m_nHorzScrollOffset);
    rect.right = rect.left + scale(columns.GetTotalWidth());
    rect.top = y;
    rect.bottom = y + height;
    AdjustRowRect(rect);
    m_Rect = rect;

    // All items are cleared first, because the column walk below reaches displayed columns only;
    // an item in a hidden column would otherwise keep its old place.
    for (INT_PTR i = 0; i < m_arrRowItems.GetSize(); ++i) {
        CKTGridItem* item = m_arrRowItems[i];
        if (item == nullptr) continue;
        item->m_Rect.SetRectEmpty();
        item->EmptyButtonRect();
    }
    const int indent = scale(grid->GetRowIndent(this));
    const int expandArea = grid->GetExtraLeftOffset();
    const int frozenColumns = columns.GetFrozenColumnCount();
    ColumnWalk x{listLeft, m_Rect.left};
    int position = 0, p = 0;
    for (int c = columns.GetNextDisplayedColumn(position); c != -1; c = columns.GetNextDisplayedColumn(position), ++p) {
        int w = scale(columns.GetColumnWidth(c));
        // With no tree column set, the indent goes to the first displayed column, whatever its
        // index.
        const BOOL first = grid->m_nTreeColumn == -1 ? p == 0 : c == grid->m_nTreeColumn;
        int extraOffset = 0;
        if (first) {
            // The cell starts after the row's own expand box, as the row's
            // check box and content do.
            const int lead = std::max(HasExpandBox() ? grid->m_nBoxSize : 0, expandArea);
            const int checkBoxColumn = grid->m_bShowRowCheckBoxes && HasCheckBox() ? grid->m_nBaseHeight : 0;
            extraOffset = scale(lead) + indent + scale(checkBoxColumn);
            // The offset moves only the cell's left edge, while the added width moves its right
            // edge and every later column. With an expand area of 20, one group level of 20 and a
            // column of 100, w becomes 140.
            w += scale(expandArea + grid->GetGroupIndent());
        }
        CKTGridItem* item = GetItem(c);
        if (item != nullptr) {
            const CRect oldItemRect = item->m_Rect;
            if (w >= 1) {
                // On screen the cell starts one pixel inside the column, and the right edge below
                // takes that pixel off again, so it ends at x + w. The right edge is also held
                // within the row.
                const int leftBase = scale.printing ? x.scrolled : (p < frozenColumns ? x.unscrolled : x.scrolled) + 1;
                CRect itemRect(leftBase + extraOffset, y, std::min(leftBase - 1 + w, m_Rect.right), y + height);
                AdjustItemRect(item, itemRect);
                item->m_Rect = itemRect;
                if (!item->GetButtonRect().IsRectEmpty()) {
                    CRect& button = item->Extras().m_rectButton;
                    button.top = itemRect.top + 1;
                    button.bottom = itemRect.bottom;
                }
            }
            // A merged item only adds its part here; its block is finished in UpdateMergedItems
            // once the other rows are placed.
            if (item->GetMergedCells() != nullptr)
                item->UpdateMergedRange();
            else
                item->OnPosSizeChanged(oldItemRect);
        }
        // Both values advance even for a column without an item, so the columns after it keep
        // their places.
        x.unscrolled += w;
        x.scrolled += w;
    }
    y += m_Rect.Height();
    OnPosSizeChanged(oldRect);
}

// Shifts existing rectangles without measuring anew or renumbering, which is enough for a scroll.
// Items with an empty rectangle are left out.
void CKTGridRow::OffsetRow(int dx, int dy)
{
    CKTGridCtrl* grid = m_pWndList;
    if (grid == nullptr) return;
    const CKTGridColumnsInfo& columns = grid->GetColumnsInfo();
    const BOOL frozenColumns = columns.GetFrozenColumnCount() > 0;
    const BOOL window = grid->GetSafeHwnd() != nullptr;
    for (INT_PTR i = 0; i < m_arrRowItems.GetSize(); ++i) {
        CKTGridItem* item = m_arrRowItems[i];
        if (item == nullptr || item->m_Rect.IsRectEmpty()) continue;
        // In a purely horizontal scroll an item in a frozen column keeps its rectangle and is only
        // repainted, two pixels wider than its cell.
        if (!frozenColumns || !columns.IsColumnFrozen(item->GetColumnId()) || dy != 0) {
            const CRect old = item->m_Rect;
            item->m_Rect.OffsetRect(dx, dy);
            if (!item->GetButtonRect().IsRectEmpty()) item->Extras().m_rectButton.OffsetRect(dx, dy);
            if (item->GetMergedCells() != nullptr)
                item->UpdateMergedRange();
            else
                item->OnPosSizeChanged(old);
        } else if (window) {
            CRect stay = item->m_Rect;
            stay.right += 2;
            grid->InvalidateRect(stay, TRUE);
        }
    }
    // A group row's part over the frozen columns is repainted as well when the scroll is
    // horizontal.
    if (window && m_bGroup && frozenColumns && dy == 0)
        grid->InvalidateRect(CRect(m_Rect.left, m_Rect.top, grid->m_rectList.left + columns.GetFrozenWidth(), m_Rect.bottom),
                             TRUE);
    if (window && grid->m_nFrozenRows > 0 && dx == 0) grid->InvalidateRect(grid->m_rectFrozenRows, TRUE);
    if (!m_Rect.IsRectEmpty()) {
        const CRect old = m_Rect;
        m_Rect.OffsetRect(dx, dy);
        OnPosSizeChanged(old);
    }
}

void CKTGridRow::AdjustItemButtons()
{
    for (INT_PTR i = 0; i < m_arrRowItems.GetSize(); ++i) {
        CKTGridItem* item = m_arrRowItems[i];
        if (item == nullptr || item->m_Rect.IsRectEmpty() || !item->HasButton()) continue;
        item->AdjustButtonRect();
        if (m_pWndList != nullptr && m_pWndList->GetSafeHwnd() != nullptr)
            m_pWndList->InvalidateRect(item->m_Rect, TRUE);
    }
}

// On TRUE the row owns the new item and has deleted the old one; on FALSE nothing has changed and
// the new item still belongs to the caller.
BOOL CKTGridRow::ReplaceItem(int column, CKTGridItem* newItem, BOOL redraw, BOOL reposition)
{
    if (newItem == nullptr || column < 0 || column >= m_arrRowItems.GetSize()) return FALSE;
    CKTGridItem* old = m_arrRowItems[column];
    newItem->SetOwnerRow(this);
    newItem->SetColumnId(column);
    if (old != nullptr) {
        newItem->m_Rect = old->m_Rect;
        newItem->m_bSelected = old->m_bSelected;
    }
    m_arrRowItems[column] = newItem;
    if (m_pWndList != nullptr && old != nullptr) {
        // The grid's selected item must be moved to the new item before the old one is deleted, or
        // the pointer would dangle.
        if (m_pWndList->m_pSelItem == old) m_pWndList->m_pSelItem = newItem;
    }
    delete old;
    if (m_pWndList != nullptr) {
        // Reposition takes its number from this counter, so the counter is set back for the row to
        // keep its own: row 7 is numbered 7 again.
        m_pWndList->m_nNextRowId = m_nIdRow;
        if (reposition) {
            // Reposition advances its argument, so it gets a copy of the top and not the
            // rectangle's own member.
            int top = m_Rect.top;
            Reposition(top);
        }
    }
    if (redraw) newItem->Redraw();
    return TRUE;
}

// ---- parts of a row ----

void CKTGridRow::GetIndentRect(CRect& rect, int indent) const
{
    rect = m_Rect;
    if (m_pWndList == nullptr) return;
    rect.top += 1;
    rect.bottom += 1;
    rect.right = rect.left + m_pWndList->GetExtraLeftOffset() + indent;
}

void CKTGridRow::GetExpandBoxRect(CRect& rect, int indent) const
{
    rect = m_Rect;
    if (m_pWndList == nullptr) return;
    rect.left += indent;
    // The box area is at least as wide as the left offset, and it is cut at the row's right edge
    // when the indent is deep.
    rect.right = std::min(rect.left + std::max(m_pWndList->m_nBoxSize, m_pWndList->GetExtraLeftOffset()), m_Rect.right);
}

namespace {

// The room before a row's check box: its expand box or the left offset.
int CheckBoxLead(const CKTGridRow& row, const CKTGridCtrl& grid)
{
    // Reposition works out the same lead for the first cell; the two must change together, or the
    // check box and the cell beside it drift apart.
    return std::max(row.HasExpandBox() ? grid.m_nBoxSize : 0, grid.GetExtraLeftOffset());
}

}  // namespace

void CKTGridRow::GetCheckBoxRect(CRect& rect, int indent) const
{
    rect = m_Rect;
    if (m_pWndList == nullptr) return;
    rect.left += indent + CheckBoxLead(*this, *m_pWndList);
    rect.right = std::min(rect.left + m_pWndList->m_nBoxSize, m_Rect.right);
}

void CKTGridRow::GetContentRect(CRect& rect, int indent) const
{
    rect = m_Rect;
    if (m_pWndList == nullptr) return;
    // The content starts at the same x as the check box, so a row showing both has to make room
    // itself.
    rect.left += indent + CheckBoxLead(*this, *m_pWndList);
}

// ---- the grid's side ----

int CKTGridCtrl::GetGroupIndent() const { return GetColumnsInfo().GetGroupColumnCount() * m_nBaseHeight; }

// The offset is dropped only when no grouping is active and the row header is on.
int CKTGridCtrl::GetExtraLeftOffset() const { return IsGroupingActive() || !m_bRowHeader ? m_nBaseHeight : 0; }

int CKTGridCtrl::GetRowIndent(const CKTGridRow* row) const { return row->GetDepth() * m_nBaseHeight; }

// Gives each row its number and place and finds the first and last rows in view. In virtual mode
// only cached rows are placed; otherwise the sorted or plain list is walked, after a rebuild if
// one is due.
void CKTGridCtrl::RepositionRows(BOOL frozenOnly)
{
    m_bHotTrackedItems = FALSE;
    m_idHot.SetNull();
    m_nFirstVisibleRow = m_nLastVisibleRow = -1;
    m_posFirstVisibleRow = nullptr;
    // A limit of 0 or less means the whole list.
    const int limit = frozenOnly ? m_nFrozenRows : m_nMaxRowsToReposition;
    if (m_bVirtualMode) {
        ForEachCachedRow(m_Cache, [this](CKTGridRow* row, int index) {
            // The top comes straight from the index, as uncached rows leave gaps: list top 10, row
            // height 20, index 5 and scroll offset 30 give 10 + 100 - 30 = 80.
            int top = m_rectList.top + index * m_nRowHeight - (index < m_nFrozenRows ? 0 : m_nVertScrollOffset);
            // The counter is set for each row so that its number equals its absolute index.
            m_nNextRowId = index;
            row->Reposition(top);
            TrackShownRow(row, index);
        });
        UpdateMergedItems();
        return;
    }
    const BOOL ordered = IsSortingActive() || IsGroupingActive();
    if (m_bRebuildSortedRows) {
        ClearSelection();
        CleanUpGroupRows(1);
        m_lstSortedRows.RemoveAll();
        if (ordered) RebuildSortedRows();
        CleanUpGroupRows(2);
    }
    m_bRebuildSortedRows = FALSE;
    // Under grouping or a filter bar no match is assumed until a row turns out to have a
    // rectangle.
    m_bNoMatch = IsGroupingActive() || m_bFilterBar;
    m_nNextRowId = 0;
    const RowList& rows = ordered ? m_lstSortedRows : m_lstRows;
    m_pFirstVisibleRowList = &rows;
    // The place table is refilled only by a full screen pass. A limited pass would cut it short,
    // and printing numbers rows from another counter.
    const bool numberAll = limit <= 0 && !m_bIsPrinting;
    if (numberAll) {
        m_rowsByPlace.clear();
        m_rowsByPlace.reserve(static_cast<size_t>(rows.GetCount()));
    }
    int frozenTop = m_rectFrozenRows.top;
    // Other rows start below the frozen block, less the scroll: list top 0, frozen height 40 and
    // offset 100 put the first at -60.
    int top = m_rectList.top + m_rectFrozenRows.Height() - m_nVertScrollOffset;
    int index = 0;
    for (POSITION p = rows.GetHeadPosition(); p != nullptr; ++index) {
        if (limit > 0 && index >= limit) break;
        // The position is kept before GetNext moves p to the following row.
        const POSITION at = p;
        CKTGridRow* row = rows.GetNext(p);
        row->Reposition(index < m_nFrozenRows ? frozenTop : top);
        if (numberAll) m_rowsByPlace.push_back(row);
        TrackShownRow(row, index, at);
        if (!row->GetRect().IsRectEmpty()) m_bNoMatch = FALSE;
    }
    // Merged blocks wait until here because their parts may lie in several rows.
    UpdateMergedItems();
}

// Callers reset the first and last numbers to -1 before a pass, then pass each row once it is
// placed.
void CKTGridCtrl::TrackShownRow(CKTGridRow* row, int index, POSITION at)
{
    const CRect& rect = row->GetRect();
    if (rect.IsRectEmpty() || rect.bottom < m_rectList.top || rect.top >= m_rectList.bottom) return;
    if (m_nFirstVisibleRow == -1) {
        const BOOL frozenScrolled = m_nFrozenRows > 0 && m_nVertScrollOffset >= 1;
        // While scrolled, frozen rows and rows hidden behind them cannot be the first visible one.
        // With list top 0 and a frozen height of 40, a row's bottom must reach 41.
        if (!frozenScrolled ||
            (index >= m_nFrozenRows && rect.bottom >= m_rectList.top + m_rectFrozenRows.Height() + 1)) {
            m_nFirstVisibleRow = index;
            m_posFirstVisibleRow = at;
        }
    }
    // This is the last shown row passed in, not the highest index, so the order of calls matters.
    m_nLastVisibleRow = index;
    if (m_bHotTrack && !m_bHotTrackedItems && row->HasHotTrackedItems()) m_bHotTrackedItems = TRUE;
}

// Frozen rows count as shown, and an unknown bound of -1 rules nothing out. With rows 10 to 20
// shown and none frozen, the range 5 to 9 fails and 18 to 25 passes.
BOOL CKTGridCtrl::IsRangeInShownRows(const CKTGridRange& range) const
{
    if (m_nFrozenRows > 0 && range.m_nTop < m_nFrozenRows) return TRUE;
    if (m_nFirstVisibleRow != -1 && range.m_nBottom < m_nFirstVisibleRow) return FALSE;
    return m_nLastVisibleRow == -1 || m_nLastVisibleRow >= range.m_nTop;
}

// The saved position and row pointers are valid only while the list and its rows last, so they are
// dropped together.
void CKTGridCtrl::ForgetPlacedRows()
{
    m_posFirstVisibleRow = nullptr;
    m_rowsByPlace.clear();
}

CKTGridRow* CKTGridCtrl::PlacedRow(int id) const
{
    if (m_bRebuildSortedRows || id < 0 || static_cast<size_t>(id) >= m_rowsByPlace.size()) return nullptr;
    CKTGridRow* row = m_rowsByPlace[static_cast<size_t>(id)];
    // The row's own number is checked against the place, since a row may have been renumbered
    // after the table was filled. The row is read here, so the table must not hold freed rows.
    return row->m_nIdRow == id ? row : nullptr;
}

POSITION CKTGridCtrl::FirstShownRowPosition(const RowList& rows) const
{
    if (m_nFirstVisibleRow < 0) return nullptr;
    // The saved position belongs to one list and is used for that list alone; for another, or when
    // a rebuild is due, the row is looked up by index.
    if (!m_bRebuildSortedRows && m_posFirstVisibleRow != nullptr && m_pFirstVisibleRowList == &rows)
        return m_posFirstVisibleRow;
    return rows.FindIndex(m_nFirstVisibleRow);
}

// Follows the same path as RepositionRows but only shifts the rows, so their numbers and the place
// table stay as they are. Frozen rows take the horizontal part only.
void CKTGridCtrl::ScrollRowsBy(int dx, int dy)
{
    m_bHotTrackedItems = FALSE;
    m_idHot.SetNull();
    m_nFirstVisibleRow = m_nLastVisibleRow = -1;
    m_posFirstVisibleRow = nullptr;
    if (m_bVirtualMode) {
        ForEachCachedRow(m_Cache, [&](CKTGridRow* row, int index) {
            row->OffsetRow(dx, index < m_nFrozenRows ? 0 : dy);
            TrackShownRow(row, index);
        });
    } else {
        const RowList& rows = GetDisplayRows();
        m_pFirstVisibleRowList = &rows;
        int index = 0;
        for (POSITION p = rows.GetHeadPosition(); p != nullptr; ++index) {
            const POSITION at = p;
            CKTGridRow* row = rows.GetNext(p);
            row->OffsetRow(dx, index < m_nFrozenRows ? 0 : dy);
            TrackShownRow(row, index, at);
        }
    }
    UpdateMergedItems();
}

BOOL CKTGridCtrl::ReplaceItem(CRuntimeClass* kind, CKTGridRow* row, int column, BOOL testOnly)
{
    if (kind == nullptr || row == nullptr) return FALSE;
    // The cast is unchecked, so kind must describe a class derived from CKTGridItem.
    auto* item = static_cast<CKTGridItem*>(kind->CreateObject());
    if (item != nullptr && !InitItem(item, row->GetRowId(), column)) {
        delete item;
        item = nullptr;
    }
    // A test goes as far as creating and initialising a real item, because the row judges the item
    // itself; that item is then deleted.
    const BOOL allowed = item != nullptr && row->CanReplaceItem(column, item);
    if (testOnly || !allowed) {
        delete item;
        return allowed;
    }
    if (!row->ReplaceItem(column, item, FALSE, TRUE)) {
        delete item;
        return FALSE;
    }
    // The row may just have pointed this at the new item; it is cleared before the item reports
    // its change.
    m_pSelItem = nullptr;
    item->OnItemChanged();
    if (GetSafeHwnd() != nullptr) InvalidateRect(item->GetRect(), TRUE);
    return TRUE;
}

// ---- merged blocks ----

void CKTGridItem::UpdateMergedRange()
{
    CKTGridCtrl* grid = GetOwnerList();
    CKTGridMergedCells* merged = MergedBlock();
    if (merged == nullptr || grid == nullptr) return;
    // Only an item within the list's height joins the block, so the collected rectangle covers the
    // parts in view.
    if (!m_Rect.IsRectEmpty() && m_Rect.bottom > grid->m_rectList.top && m_Rect.top < grid->m_rectList.bottom)
        grid->OnMergedItemPlaced(this, m_Rect);
    // If the anchor item is out of view and no part has been placed in this pass, the block's old
    // rectangle is emptied.
    if (merged->GetAnchor() == GetGridItemID() && !merged->IsRectPending()) merged->SetRect(CRect());
}

void CKTGridCtrl::OnMergedItemPlaced(CKTGridItem* item, const CRect& rect)
{
    CKTGridMergedCells* merged = item->GetMergedCells();
    if (merged == nullptr) return;
    // The first part placed in a pass becomes the anchor and starts the rectangle afresh; later
    // parts widen it. Parts spanning x 0 to 50 and 50 to 120 give 0 to 120.
    if (!merged->IsRectPending()) {
        merged->SetRect(rect);
        merged->SetAnchor(item->GetGridItemID());
        merged->SetRectPending(TRUE);
        m_lstMergedPending.AddTail(item);
        return;
    }
    CRect united;
    united.UnionRect(merged->GetRect(), rect);
    merged->SetRect(united);
}

void CKTGridCtrl::UpdateMergedItems()
{
    while (!m_lstMergedPending.IsEmpty()) {
        CKTGridItem* item = m_lstMergedPending.RemoveHead();
        CKTGridMergedCells* merged = item->GetMergedCells();
        if (merged == nullptr || !merged->IsRectPending()) continue;
        const CKTGridItemID anchor = merged->GetAnchor();
        // Both parts of the anchor must be zero or more, or both -2; a mix such as row 3 with
        // column -1 is passed over.
        const BOOL valid = (anchor.m_nRow >= 0 && anchor.m_nColumn >= 0) || (anchor.m_nRow == -2 && anchor.m_nColumn == -2);
        if (!valid) continue;
        const CRect before = item->GetRect();
        // The collected union is replaced by the rectangle worked out for the whole range.
        // Clearing the pending mark lets the next pass start a new block.
        merged->SetRect(GetMergedItemRect(merged->GetRange(), anchor));
        merged->SetRectPending(FALSE);
        item->OnPosSizeChanged(before);
    }
}

// ---- item selection and buttons ----

void CKTGridItem::Select(BOOL select)
{
    m_bSelected = select;
    CKTGridCtrl* grid = GetOwnerList();
    // Being selected is not enough for a button: the item must also be the grid's current one, so
    // several selected items do not each show theirs.
    if (select && HasButton() && grid != nullptr && grid->GetCurSelItemID() == GetGridItemID())
        AdjustButtonRect();
    else
        EmptyButtonRect();
}

void CKTGridItem::AdjustButtonRect()
{
    CRect button = m_Rect;
    // The button is square at the cell's right end: a cell 20 high ending at 200 gets left 181, so
    // 19 wide and, with the top moved down, 19 high. In a narrow cell it stops at the left edge.
    button.left = std::max(m_Rect.left, m_Rect.right - m_Rect.Height() + 1);
    button.top += 1;
    SetExtra(&CKTGridItemExtras::m_rectButton, button);
}
