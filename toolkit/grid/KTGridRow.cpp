/*
 * Keeps a row's state, its items and its place in the tree of rows. The tree lives both in each
 * parent's child list and in the grid's flat list, where a row's descendants are expected to
 * follow it directly; sibling search and insertion count on that. Two running totals, the parent's
 * number of multi-line children and the grid's extra lines, are adjusted as rows change height,
 * parent, grid or expansion, or are destroyed. AddSubRow ties these together: it checks the
 * nesting, sets the parent, enters the row in both lists and hands it the grid.
 */
#include "toolkit/grid/KTGridRow.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridWaitCursor.h"

IMPLEMENT_SERIAL(CKTGridRow, CKTGridAccessibleElement, VERSIONABLE_SCHEMA | 1)

namespace {

// Levels of sub-rows below the row (0 without any), walked without recursion.
int SubtreeHeight(const CKTGridRow* row)
{
    int height = 0;
    // An explicit stack, because the subtree is measured before its depth has been accepted.
    std::vector<std::pair<const CKTGridRow*, int>> open{{row, 0}};
    while (!open.empty()) {
        // Taken by value: pop_back destroys the element the next line would otherwise refer to.
        const auto [at, level] = open.back();
        open.pop_back();
        height = std::max(height, level);
        for (POSITION p = at->SubRows().GetHeadPosition(); p != nullptr;) open.emplace_back(at->SubRows().GetNext(p), level + 1);
    }
    return height;
}

const char kGridNoItemsText[] = "There is no items in this row.";

}  // namespace

CKTGridRow::CKTGridRow(int /*columns*/, DWORD_PTR data, int blockSize) : m_dwData(data), m_lstSubRows(blockSize)
{
    ResetState();
}

CKTGridRow::CKTGridRow(LPCSTR /*caption*/, DWORD_PTR data, int blockSize) : m_dwData(data), m_lstSubRows(blockSize)
{
    ResetState();
    // Must follow ResetState, which clears the group flag.
    m_bGroup = TRUE;
}

// Resets state only: items, parent, grid, owner's data and child list keep their values.
void CKTGridRow::ResetState()
{
    m_nEditState = 0;
    m_bInPlaceEdit = FALSE;
    m_bGroup = FALSE;
    m_bExpanded = TRUE;
    m_bMarked = FALSE;
    m_nCheck = 0;
    m_bEnabled = TRUE;
    m_bStandardEditKeys = TRUE;
    m_bBoldItems = FALSE;
    ResetFlags();
    m_bNameIsTrimmed = FALSE;
    // While off, the destructor merely unlinks child rows and leaves freeing them to others.
    m_bOwnsSubRows = FALSE;
    m_nMultiLineSubRows = 0;
    m_nIdRow = -1;
    m_nLines = 1;
}

CKTGridRow::~CKTGridRow()
{
    // A child freed before its parent leaves the parent's list (rows are
    // freed from the tail of the grid's list, children first).
    if (m_pParent != nullptr) {
        CList<CKTGridRow*, CKTGridRow*>& siblings = m_pParent->m_lstSubRows;
        if (!siblings.IsEmpty() && siblings.GetTail() == this)
            siblings.RemoveTail();
        else if (POSITION at = siblings.Find(this))
            siblings.RemoveAt(at);
    }
    // Takes back what this row added to the totals: a row of 3 lines counts once in its parent and
    // as 2 extra lines in the grid.
    if (m_nLines > 1) {
        if (m_pParent != nullptr) --m_pParent->m_nMultiLineSubRows;
        if (m_pWndList != nullptr) m_pWndList->m_nTotalExtraLines += 1 - m_nLines;
    }
    while (!m_lstSubRows.IsEmpty()) {
        CKTGridRow* child = m_lstSubRows.RemoveHead();
        // Cleared before the child is freed, so the child's destructor does not reach back into
        // this list.
        if (child->m_pParent == this) child->m_pParent = nullptr;
        if (!m_bOwnsSubRows) continue;
        if (m_pWndList != nullptr)
            m_pWndList->FreeRow(child);
        else
            delete child;
    }
    for (INT_PTR i = m_arrRowItems.GetSize() - 1; i >= 0; --i) delete m_arrRowItems[i];
    m_arrRowItems.RemoveAll();
}

// ---- items ----

void CKTGridRow::AddItem(CKTGridItem* item)
{
    if (item == nullptr) return;
    item->SetOwnerRow(this);
    // Add returns the new index, which keeps column ids equal to positions; GetItem relies on
    // that.
    item->SetColumnId(static_cast<int>(m_arrRowItems.Add(item)));
}

CKTGridItem* CKTGridRow::GetItem(int column) const
{
    return column >= 0 && column < m_arrRowItems.GetSize() ? m_arrRowItems[column] : nullptr;
}

// A read-only item blocks its own replacement; otherwise the grid decides by the new item's class.
// A row without a grid refuses.
BOOL CKTGridRow::CanReplaceItem(int column, CKTGridItem* newItem)
{
    if (newItem == nullptr || m_pWndList == nullptr) return FALSE;
    if (CKTGridItem* present = GetItem(column); present != nullptr && present->IsReadOnly()) return FALSE;
    return m_pWndList->CanReplaceItem(m_nIdRow, column, newItem->GetRuntimeClass());
}

void CKTGridRow::OnItemChanged(CKTGridItem* item, int row, int column)
{
    if (m_pWndList != nullptr) m_pWndList->OnItemChanged(item, row, column);
}

void CKTGridRow::CopyTo(CKTGridRow& target) const
{
    // Rows of different width share only the leading columns; surplus items in the target keep
    // their values.
    const int count = std::min(GetItemCount(), target.GetItemCount());
    for (int i = 0; i < count; ++i) target.m_arrRowItems[i]->SetValue(m_arrRowItems[i]->GetValue(), FALSE);
    target.m_dwData = m_dwData;
    target.m_bGroup = m_bGroup;
    target.m_bExpanded = m_bExpanded;
    target.m_nCheck = m_nCheck;
    target.m_bEnabled = m_bEnabled;
    target.m_bStandardEditKeys = m_bStandardEditKeys;
    target.m_bBoldItems = m_bBoldItems;
    target.m_dwFlags = m_dwFlags;
    target.m_bOwnsSubRows = m_bOwnsSubRows;
    target.m_nMultiLineSubRows = m_nMultiLineSubRows;
    target.m_nLines = m_nLines;
    target.m_nIdRow = m_nIdRow;
}

// ---- identity and owner ----

void CKTGridRow::SetOwnerList(CKTGridCtrl* grid)
{
    // Moves the extra lines from the old grid's total to the new one's. Setting the same grid
    // again must not count them twice.
    if (m_pWndList != grid) {
        if (m_pWndList != nullptr) m_pWndList->m_nTotalExtraLines -= m_nLines - 1;
        m_pWndList = grid;
        if (grid != nullptr) grid->m_nTotalExtraLines += m_nLines - 1;
    }
    // Runs even when this row's grid is unchanged, since a child row may still lack it.
    for (POSITION p = m_lstSubRows.GetHeadPosition(); p != nullptr;) m_lstSubRows.GetNext(p)->SetOwnerList(grid);
}

void CKTGridRow::SetLinesNumber(int lines)
{
    // A row has at least one line, so 0 or a negative count becomes 1.
    lines = std::max(1, lines);
    if (lines == m_nLines) return;
    // Going from 1 line to 3 adds 1 to the parent's count and 2 to the grid's total; going from 3
    // to 2 leaves the parent's count alone and takes 1 from the grid's.
    if (m_pParent != nullptr) m_pParent->m_nMultiLineSubRows += (lines > 1 ? 1 : 0) - (m_nLines > 1 ? 1 : 0);
    if (m_pWndList != nullptr) m_pWndList->m_nTotalExtraLines += lines - m_nLines;
    m_nLines = lines;
}

// ---- check box and mark ----

BOOL CKTGridRow::SetCheck(int state)
{
    if (m_pWndList == nullptr || !m_pWndList->m_bShowRowCheckBoxes) return FALSE;
    m_nCheck = state;
    return TRUE;
}

BOOL CKTGridRow::ToggleCheck()
{
    // Any state other than 0 goes to 0, so a state of 2 is cleared rather than advanced.
    return SetCheck(m_nCheck == 0 ? 1 : 0);
}

// ---- tree ----

void CKTGridRow::SetParent(CKTGridRow* parent)
{
    // Changes only the link and the multi-line counts; the child lists of both parents are the
    // caller's to update.
    if (parent == m_pParent) return;
    if (m_nLines > 1) {
        if (m_pParent != nullptr) --m_pParent->m_nMultiLineSubRows;
        if (parent != nullptr) ++parent->m_nMultiLineSubRows;
    }
    m_pParent = parent;
}

BOOL CKTGridRow::AppendSubRow(CKTGridRow* child, BOOL recalc)
{
    return AddSubRow(child, nullptr, recalc, FALSE);
}

BOOL CKTGridRow::AddSubRow(CKTGridRow* child, CKTGridRow* after, BOOL recalc, BOOL atHead)
{
    // Refusing the row itself and its ancestors keeps the tree free of cycles, which the walks
    // here would never leave.
    if (!m_bGroup || child == nullptr || child == this || IsDescendantOf(child)) return FALSE;
    // Every walk of the tree goes down a level at a time: the nesting has a bound.
    if (GetDepth() + 1 + SubtreeHeight(child) > kMaxNesting) return FALSE;
    // The child of this row that holds the after-row (itself or an ancestor of it).
    POSITION afterChild = nullptr;
    // Stays this row when no child holds the after-row; the new child then goes to the head or the
    // tail.
    const CKTGridRow* anchor = this;
    if (after != nullptr) {
        for (POSITION p = m_lstSubRows.GetHeadPosition(); p != nullptr && afterChild == nullptr;) {
            POSITION here = p;
            CKTGridRow* sub = m_lstSubRows.GetNext(p);
            if (sub == after || sub->ContainsDescendant(after)) {
                afterChild = here;
                anchor = sub;
            }
        }
    }
    // Counts the flat-list rows to pass behind the anchor. If this row has child A with 2 sub-rows
    // and then child B, inserting after A skips 2 and appending skips 4. It must be counted before
    // the child joins m_lstSubRows, or the child would count itself.
    const int skip = afterChild == nullptr && atHead ? 0 : anchor->GetSubRowCount(TRUE);
    child->SetParent(this);
    if (m_pWndList != nullptr) m_pWndList->InsertRowBehind(anchor, skip, child, recalc);
    if (afterChild != nullptr)
        m_lstSubRows.InsertAfter(afterChild, child);
    else if (atHead)
        m_lstSubRows.AddHead(child);
    else
        m_lstSubRows.AddTail(child);
    // Also passes the grid down to the rows the child brings along.
    child->SetOwnerList(m_pWndList);
    return TRUE;
}

BOOL CKTGridRow::SetExpanded(BOOL expand)
{
    // Reduced to TRUE or FALSE because the next line compares it with the stored flag.
    expand = expand ? TRUE : FALSE;
    if (m_bExpanded == expand || m_lstSubRows.IsEmpty()) return FALSE;
    const CKTGridWaitCursor wait(m_pWndList == nullptr || m_pWndList->m_bWaitCursor);
    // The hook runs while the row still reports its old state.
    OnExpand(expand);
    m_bExpanded = expand;
    CKTGridCtrl* grid = m_pWndList;
    if (grid == nullptr) return TRUE;
    if (m_nMultiLineSubRows > 0) {
        int extra = 0;
        // Direct children only: children of 1, 3 and 2 lines give 0 + 2 + 1 = 3, added on
        // expanding and subtracted on collapsing.
        for (POSITION p = m_lstSubRows.GetHeadPosition(); p != nullptr;) extra += m_lstSubRows.GetNext(p)->m_nLines - 1;
        grid->m_nTotalExtraLines += expand ? extra : -extra;
    }
    if (grid->GetSafeHwnd() == nullptr) return TRUE;
    // Switched off for the layout passes below and then restored to the caller's setting.
    const BOOL rebuild = grid->m_bRebuildSortedRows;
    grid->m_bRebuildSortedRows = FALSE;
    grid->AdjustLayout();
    if (!grid->m_bVirtualMode && (grid->m_bVariableRowHeight || m_nLines > 1)) grid->AdjustLayout();
    grid->m_bRebuildSortedRows = rebuild;
    CRect below = grid->m_rectList;
    // Repaints from this row down; if the row starts above the list area, the area's own top is
    // used.
    below.top = std::max(below.top, m_Rect.top);
    grid->RedrawWindow(below, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return TRUE;
}

int CKTGridRow::GetDepth() const
{
    int depth = 0;
    for (const CKTGridRow* p = m_pParent; p != nullptr; p = p->m_pParent) ++depth;
    return depth;
}

BOOL CKTGridRow::HasExpandBox() const
{
    return m_pWndList != nullptr && m_pWndList->m_bShowExpandBoxes && m_bGroup && !m_lstSubRows.IsEmpty();
}

BOOL CKTGridRow::HasCheckBox() const
{
    return m_pWndList != nullptr && m_pWndList->m_bShowRowCheckBoxes;
}

BOOL CKTGridRow::AreAncestorsExpanded() const
{
    for (const CKTGridRow* p = m_pParent; p != nullptr; p = p->m_pParent)
        if (!p->m_bExpanded) return FALSE;
    return TRUE;
}

BOOL CKTGridRow::IsFilteredOut() const
{
    return m_pWndList != nullptr && m_pWndList->IsRowFilteredOut(this);
}

BOOL CKTGridRow::IsShown() const
{
    return AreAncestorsExpanded() && !IsFilteredOut();
}

// Climbs the parent links, so the cost is the depth, not the size of the subtree. A row is not its
// own descendant.
BOOL CKTGridRow::IsDescendantOf(const CKTGridRow* row) const
{
    if (row == nullptr) return FALSE;
    for (const CKTGridRow* p = m_pParent; p != nullptr; p = p->m_pParent)
        if (p == row) return TRUE;
    return FALSE;
}

BOOL CKTGridRow::ContainsDescendant(const CKTGridRow* row) const
{
    return row != nullptr && row != this && row->IsDescendantOf(this);
}

// Looks at the filter alone, so a collapsed row with an unfiltered child still answers TRUE.
BOOL CKTGridRow::HasShownChild() const
{
    for (POSITION p = m_lstSubRows.GetHeadPosition(); p != nullptr;)
        if (!m_lstSubRows.GetNext(p)->IsFilteredOut()) return TRUE;
    return FALSE;
}

BOOL CKTGridRow::HasNextSibling(BOOL shownOnly) const
{
    if (m_pWndList == nullptr) return FALSE;
    // The subtree takes consecutive ids, so row 4 with 3 descendants looks for its sibling at 4 +
    // 3 + 1 = 8. If row 8 has another parent, this row was the last child.
    int id = m_nIdRow + GetSubRowCount(TRUE) + 1;
    CKTGridRow* next = m_pWndList->GetRowById(id);
    // Steps over each hidden row together with its whole subtree.
    while (shownOnly && next != nullptr && !next->IsShown()) {
        id = next->m_nIdRow + next->GetSubRowCount(TRUE) + 1;
        next = m_pWndList->GetRowById(id);
    }
    return next != nullptr && next->m_pParent == m_pParent;
}

CKTGridRow* CKTGridRow::GetSubRow(int index) const
{
    POSITION position = m_lstSubRows.FindIndex(index);
    return position != nullptr ? m_lstSubRows.GetAt(position) : nullptr;
}

int CKTGridRow::GetSubRowCount(BOOL recursive) const
{
    int count = static_cast<int>(m_lstSubRows.GetCount());
    if (recursive)
        for (POSITION p = m_lstSubRows.GetHeadPosition(); p != nullptr;)
            count += m_lstSubRows.GetNext(p)->GetSubRowCount(TRUE);
    return count;
}

// Appends to rows without clearing it, each parent ahead of its own children.
void CKTGridRow::GetSubRows(CList<CKTGridRow*, CKTGridRow*>& rows, BOOL recursive) const
{
    for (POSITION p = m_lstSubRows.GetHeadPosition(); p != nullptr;) {
        CKTGridRow* child = m_lstSubRows.GetNext(p);
        rows.AddTail(child);
        if (recursive) child->GetSubRows(rows, TRUE);
    }
}

// Searches depth first, so among rows with equal data the first in tree order wins.
CKTGridRow* CKTGridRow::FindSubRowByData(DWORD_PTR data) const
{
    for (POSITION p = m_lstSubRows.GetHeadPosition(); p != nullptr;) {
        CKTGridRow* child = m_lstSubRows.GetNext(p);
        if (child->m_dwData == data) return child;
        if (CKTGridRow* found = child->FindSubRowByData(data)) return found;
    }
    return nullptr;
}

CKTGridRow* CKTGridRow::FindSubRowById(int id) const
{
    for (POSITION p = m_lstSubRows.GetHeadPosition(); p != nullptr;) {
        CKTGridRow* child = m_lstSubRows.GetNext(p);
        if (child->m_nIdRow == id) return child;
        if (CKTGridRow* found = child->FindSubRowById(id)) return found;
    }
    return nullptr;
}

BOOL CKTGridRow::IsCurrentOrMarked() const
{
    return m_bMarked || (m_pWndList != nullptr && m_pWndList->GetCurSel() == this);
}

// ---- texts ----

void CKTGridRow::GetName(CString& name) const
{
    name.Empty();
    // The grid's caption counts only if the call succeeds and the text is not empty; otherwise the
    // fixed text below is used.
    if (IsGeneratedGroup() && m_pWndList != nullptr && m_pWndList->GetGroupRowCaption(this, name) && !name.IsEmpty())
        return;
    name = m_bGroup ? "Group" : "";
}

void CKTGridRow::GetValueText(CString& text) const
{
    text.Empty();
    if (m_arrRowItems.IsEmpty()) {
        text = kGridNoItemsText;
        return;
    }
    // The separator and a blank as a terminated string: with ',' the labels A and B give "A, B".
    const char separator[] = {m_pWndList != nullptr ? m_pWndList->m_chRowTextSeparator : ',', ' ', '\0'};
    for (INT_PTR i = 0; i < m_arrRowItems.GetSize(); ++i) {
        if (i > 0) text += separator;
        text += m_arrRowItems[i]->GetLabel();
    }
}

// The name is offered only when drawing had to cut it short.
void CKTGridRow::GetToolTipText(CString& text) const
{
    if (m_bNameIsTrimmed)
        GetName(text);
    else
        text.Empty();
}
