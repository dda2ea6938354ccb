// The grid's row lists: adding, inserting and removing rows, the display
// list rebuilt in sort order with generated group rows, the comparisons
// and the clean-ups.
#include "toolkit/grid/KTGridCtrl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/base/CodePage.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridRow.h"
#include "toolkit/grid/KTGridRowHold.h"

namespace {

// Only the floating-point types, dates among them, can hold a NaN; every other type answers false
// without its value being read.
bool IsGridNaN(const VARIANT& v)
{
    switch (v.vt) {
    case VT_R4: return std::isnan(v.fltVal);
    case VT_R8:
    case VT_DATE: return std::isnan(v.dblVal);
    default: return false;
    }
}

// Built on < and == alone, so a NaN would give 1 whichever side it stands on. Callers have to deal
// with NaN before they get here.
template <class T>
int GridOrder(T a, T b)
{
    return a < b ? -1 : (a == b ? 0 : 1);
}

// NaN ranks after every number and equal to NaN.
template <class T>
int GridOrderReal(T a, T b)
{
    const bool nanA = std::isnan(a), nanB = std::isnan(b);
    if (nanA || nanB) return nanA == nanB ? 0 : (nanA ? 1 : -1);
    return GridOrder(a, b);
}

// A null string counts as empty, and the length comes from the BSTR itself, so embedded zeros take
// part. The order is by code unit without regard to language: "Z" comes before "a".
int GridCompareStrings(BSTR a, BSTR b)
{
    const std::u16string_view left(a != nullptr ? a : u"", a != nullptr ? SysStringLen(a) : 0);
    const std::u16string_view right(b != nullptr ? b : u"", b != nullptr ? SysStringLen(b) : 0);
    const int order = left.compare(right);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// The same-type comparison; 2 when the type has none.
int GridCompareValues(const VARIANT& a, const VARIANT& b)
{
    // Only a's type is looked at, and b is read through the same member, so the caller must have
    // checked that both types are equal.
    switch (a.vt) {
    case VT_I2: return GridOrder(a.iVal, b.iVal);
    case VT_I4:
    case VT_INT: return GridOrder(a.lVal, b.lVal);
    case VT_UI4:
    case VT_UINT: return GridOrder(a.ulVal, b.ulVal);
    case VT_R4: return GridOrderReal(a.fltVal, b.fltVal);
    case VT_R8:
    case VT_DATE: return GridOrderReal(a.dblVal, b.dblVal);
    case VT_BSTR: return GridCompareStrings(a.bstrVal, b.bstrVal);
    // VARIANT_TRUE is -1, so comparing the raw values would put true before false. Mapping them to
    // 1 and 0 puts false first and treats any nonzero value as true.
    case VT_BOOL: return GridOrder(a.boolVal != VARIANT_FALSE ? 1 : 0, b.boolVal != VARIANT_FALSE ? 1 : 0);
    case VT_UI1: return GridOrder(a.bVal, b.bVal);
    case VT_UI2: return GridOrder(a.uiVal, b.uiVal);
    case VT_I8: return GridOrder(a.llVal, b.llVal);
    case VT_UI8: return GridOrder(a.ullVal, b.ullVal);
    default: return 2;
    }
}

// A stable merge sort that stays inside its array whatever the comparison
// answers (items of different types compare by text, so three values can
// compare in a circle).
template <class Before>
void GridStableSort(std::vector<CKTGridRow*>& rows, Before before)
{
    const size_t count = rows.size();
    std::vector<CKTGridRow*> buffer(count);
    for (size_t width = 1; width < count; width *= 2) {
        for (size_t left = 0; left < count; left += 2 * width) {
            // Both ends are capped at the count, so a short last run is merged or just copied.
            // With 5 rows and width 2, the run at 4 has middle and right both at 5, and its single
            // row is copied across. A row from the right run goes first only if it is strictly
            // before the left one, which keeps ties in their old order.
            const size_t middle = std::min(left + width, count), right = std::min(left + 2 * width, count);
            size_t i = left, j = middle, out = left;
            while (i < middle && j < right) buffer[out++] = before(rows[j], rows[i]) ? rows[j++] : rows[i++];
            while (i < middle) buffer[out++] = rows[i++];
            while (j < right) buffer[out++] = rows[j++];
        }
        // Each pass writes into the buffer and then swaps, so the latest order is in rows whatever
        // the number of passes.
        rows.swap(buffer);
    }
}

// One row's value in one sort column, copied out of its item so that
// sorting compares a compact array instead of reading scattered rows and
// items (each comparison of those was a handful of cache misses).
struct GridSortCell {
    int rank = 0;  // 0 no item, 1 a value, 2 not a number: ranked so whatever the direction
    int64_t whole = 0;
    uint64_t unsignedWhole = 0;
    double real = 0;
    // A view into the item's own string, not a copy: the items' values must stay unchanged until
    // the sort is over.
    std::u16string_view text;
};

enum class GridKeyKind { kWhole, kUnsigned, kReal, kText };

// The key kind of a value type with a same-type order; false for the others.
bool GridKeyOf(const VARIANT& v, GridKeyKind& kind, GridSortCell& cell)
{
    // Each value is widened without loss, signed to int64_t, unsigned to uint64_t and float to
    // double, so the keys order as GridCompareValues does. Unsigned values have a field of their
    // own because a large VT_UI8 does not fit into int64_t.
    switch (v.vt) {
    case VT_I2: kind = GridKeyKind::kWhole; cell.whole = v.iVal; return true;
    case VT_I4:
    case VT_INT: kind = GridKeyKind::kWhole; cell.whole = v.lVal; return true;
    case VT_I8: kind = GridKeyKind::kWhole; cell.whole = v.llVal; return true;
    case VT_BOOL: kind = GridKeyKind::kWhole; cell.whole = v.boolVal != VARIANT_FALSE ? 1 : 0; return true;
    case VT_UI1: kind = GridKeyKind::kUnsigned; cell.unsignedWhole = v.bVal; return true;
    case VT_UI2: kind = GridKeyKind::kUnsigned; cell.unsignedWhole = v.uiVal; return true;
    case VT_UI4:
    case VT_UINT: kind = GridKeyKind::kUnsigned; cell.unsignedWhole = v.ulVal; return true;
    case VT_UI8: kind = GridKeyKind::kUnsigned; cell.unsignedWhole = v.ullVal; return true;
    case VT_R4: kind = GridKeyKind::kReal; cell.real = v.fltVal; return true;
    case VT_R8:
    case VT_DATE: kind = GridKeyKind::kReal; cell.real = v.dblVal; return true;
    case VT_BSTR:
        kind = GridKeyKind::kText;
        cell.text = std::u16string_view(v.bstrVal != nullptr ? v.bstrVal : u"", v.bstrVal != nullptr ? SysStringLen(v.bstrVal) : 0);
        return true;
    default: return false;
    }
}

// One sort key with its values for all the rows. The cells stay where they are during the sort;
// only the row indexes move.
struct GridSortColumn {
    GridKeyKind kind = GridKeyKind::kWhole;
    int sign = 1;
    std::vector<GridSortCell> cells;  // by the rows' places in the array sorted

    int Compare(uint32_t a, uint32_t b) const
    {
        const GridSortCell& x = cells[a];
        const GridSortCell& y = cells[b];
        // Ranks are compared without the sign, so direction does not touch them: sorting 5, NaN, a
        // missing item and 7 in descending order gives the missing item, 7, 5, NaN.
        if (x.rank != 1 || y.rank != 1) return GridOrder(x.rank, y.rank);
        int order = 0;
        switch (kind) {
        case GridKeyKind::kWhole: order = GridOrder(x.whole, y.whole); break;
        case GridKeyKind::kUnsigned: order = GridOrder(x.unsignedWhole, y.unsignedWhole); break;
        case GridKeyKind::kReal: order = GridOrder(x.real, y.real); break;
        case GridKeyKind::kText: {
            const int compared = x.text.compare(y.text);
            order = compared < 0 ? -1 : (compared > 0 ? 1 : 0);
            break;
        }
        }
        return sign * order;
    }
};

}  // namespace

// The quick way to sort, for columns whose values can be reduced to plain keys. On FALSE the rows
// are left in their original order and the callers fall back on GridStableSort with the full
// comparison.
BOOL CKTGridCtrl::SortByKeyColumns(std::vector<CKTGridRow*>& rows) const
{
    // Row places are kept as uint32_t, which sets the upper limit. Fewer than two rows also answer
    // FALSE, and the fallback then has nothing to move.
    if (m_pSortKeys == nullptr || rows.size() < 2 || rows.size() > UINT32_MAX) return FALSE;
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    for (const CKTGridRow* row : rows)
        if (!IsSortableRow(row)) return FALSE;  // such a row ties with every other: no key for that
    std::vector<GridSortColumn> keys;
    for (int k = 0; k < m_nSortKeys; ++k) {
        const int column = m_pSortKeys[k];
        const int state = columns.GetSortState(column);
        if (state == 0 && !columns.IsColumnGrouped(column)) continue;  // orders nothing
        GridSortColumn key;
        // A grouped column with no sort direction of its own has state 0 and is ordered ascending.
        key.sign = state < 0 ? -1 : 1;
        key.cells.resize(rows.size());
        VARTYPE columnType = VT_EMPTY;  // one value type per column: items of two types compare by their texts
        bool typed = false;
        for (size_t i = 0; i < rows.size(); ++i) {
            // Group numbers and mixed value types order by other rules: the rows keep the full comparison.
            if (k < m_nGroupKeys && GetGroupNumber(rows[i], column) != -1) return FALSE;
            const CKTGridItem* item = rows[i]->GetItem(column);
            GridSortCell& cell = key.cells[i];
            // A row without an item keeps rank 0 and does not count towards the column's type.
            if (item == nullptr) continue;
            // NaN is tested before the type, as in CompareRows, so a NaN of another type does not
            // send the whole sort to the fallback.
            if (IsGridNaN(item->GetValue())) {
                cell.rank = 2;
                continue;
            }
            GridKeyKind kind = GridKeyKind::kWhole;
            if (!GridKeyOf(item->GetValue(), kind, cell)) return FALSE;
            // The exact type must match, not just the key kind. VT_I2 and VT_I4 are both whole
            // numbers here, but CompareItems orders such a pair by label, where "10" comes before
            // "9".
            if (typed && item->GetValue().vt != columnType) return FALSE;
            key.kind = kind;
            columnType = item->GetValue().vt;
            typed = true;
            cell.rank = 1;
        }
        keys.push_back(std::move(key));
    }
    // Indexes are sorted instead of rows, because each key finds its cell by the row's original
    // place.
    std::vector<uint32_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
    // std::stable_sort needs a consistent order. Ranks plus a single value type per column provide
    // one, and the row id settles ties as it does in CompareBySortKeys.
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        for (const GridSortColumn& key : keys)
            if (const int compared = key.Compare(a, b)) return compared < 0;
        return rows[a]->m_nIdRow < rows[b]->m_nIdRow;
    });
    // The result is built beside the original, so that the check below can still refuse it and
    // leave rows as they were. That check needs one full comparison for each neighbouring pair.
    std::vector<CKTGridRow*> sorted(rows.size());
    for (size_t i = 0; i < order.size(); ++i) sorted[i] = rows[order[i]];
    // The keys follow the grid's own comparisons; a grid that orders by
    // other rules shows it here, and the rows keep the full comparison.
    for (size_t i = 1; i < sorted.size(); ++i)
        if (CompareBySortKeys(sorted[i], sorted[i - 1]) < 0) return FALSE;
    rows.swap(sorted);
    return TRUE;
}

// ---- appending and inserting ----

void CKTGridCtrl::BindRow(CKTGridRow* row)
{
    row->SetOwnerList(this);
}

// With no position the row goes to the tail or the head, and the id passed in is replaced by the
// real one. From here the grid owns the row and frees it through FreeRow.
int CKTGridCtrl::AddRowAt(POSITION where, BOOL after, CKTGridRow* row, int id, BOOL recalc)
{
    BindRow(row);
    if (where == nullptr) {
        if (after) {
            m_lstRows.AddTail(row);
            id = static_cast<int>(m_lstRows.GetCount()) - 1;
        } else {
            m_lstRows.AddHead(row);
            id = 0;
        }
    } else if (after) {
        m_lstRows.InsertAfter(where, row);
    } else {
        m_lstRows.InsertBefore(where, row);
    }
    row->m_nIdRow = id;
    m_bRebuildSortedRows = TRUE;
    if (recalc) PostAdjustLayout();
    return id;
}

int CKTGridCtrl::AppendRow(CKTGridRow* row, BOOL recalc)
{
    if (row == nullptr) return -1;
    // The -1 is a placeholder: a null position with TRUE means the tail, where AddRowAt works out
    // the id from the new count.
    return AddRowAt(nullptr, TRUE, row, -1, recalc);
}

int CKTGridCtrl::AppendNamedRow(LPCSTR caption, BOOL recalc)
{
    CKTGridRow* row = CreateCaptionRow(caption);
    row->SetOwnerList(this);
    return AppendRow(row, recalc);
}

int CKTGridCtrl::InsertRowAfter(int position, CKTGridRow* row, BOOL recalc)
{
    if (m_bVirtualMode || row == nullptr) return -1;
    // FindIndex gives null for a position past the end, which turns the insertion into an append:
    // position 10 in a list of three rows yields id 3.
    return AddRowAt(m_lstRows.FindIndex(position), TRUE, row, position + 1, recalc);
}

int CKTGridCtrl::InsertRowBefore(int position, CKTGridRow* row, BOOL recalc)
{
    if (m_bVirtualMode || row == nullptr) return -1;
    return AddRowAt(m_lstRows.FindIndex(position), FALSE, row, position, recalc);
}

// Inserts after the row that lies skip places beyond the anchor. With rows A, B, C, D, anchor B
// and skip 1, the walk stops at C with index 2, and the new row gets id 3. If the anchor is not in
// the list, the row is appended.
int CKTGridCtrl::InsertRowBehind(const CKTGridRow* anchor, int skip, CKTGridRow* row, BOOL recalc)
{
    if (m_bVirtualMode) return -1;
    int index = 0;
    POSITION position = m_lstRows.GetHeadPosition();
    while (position != nullptr && m_lstRows.GetAt(position) != anchor) {
        m_lstRows.GetNext(position);
        ++index;
    }
    for (int i = 0; i < skip && position != nullptr; ++i) {
        POSITION next = position;
        m_lstRows.GetNext(next);
        // Stops on the last row, however large skip is. Moving on would make the position null and
        // lose the place.
        if (next == nullptr) break;
        position = next;
        ++index;
    }
    return AddRowAt(position, TRUE, row, index + 1, recalc);
}

void CKTGridCtrl::SetupRowItems(CKTGridRow* row, int columns, int rowId)
{
    row->SetOwnerList(this);
    for (int i = 0; i < columns; ++i) row->AddItem(CreateItem(rowId, i));
}

BOOL CKTGridCtrl::CanReplaceItem(int /*row*/, int /*column*/, CRuntimeClass* /*newClass*/)
{
    return TRUE;
}

// ---- removing ----

BOOL CKTGridCtrl::RemoveRowAtPosition(POSITION position, BOOL recalc)
{
    if (position == nullptr) return FALSE;
    CKTGridRow* row = m_lstRows.GetAt(position);
    // The selection is dropped while the row still exists, since the steps below take it out of
    // the lists and free it.
    if (row->IsCurrentOrMarked() || row == m_pSelRow) {
        m_idActive.SetNull();
        m_idLastSel.SetNull();
        SetCurSel(CKTGridItemID(), 0);
    }
    // Links are undone in both directions before the row is freed. Its children stay in the plain
    // list without a parent, so the next rebuild treats them as top-level rows.
    if (CKTGridRow* parent = row->m_pParent) {
        if (POSITION at = parent->m_lstSubRows.Find(row)) parent->m_lstSubRows.RemoveAt(at);
        row->SetParent(nullptr);
    }
    while (!row->m_lstSubRows.IsEmpty()) row->m_lstSubRows.RemoveHead()->SetParent(nullptr);
    ForgetPlacedRows();
    if (POSITION shown = m_lstSortedRows.Find(row)) m_lstSortedRows.RemoveAt(shown);
    m_lstRows.RemoveAt(position);
    FreeRow(row);
    m_bRebuildSortedRows = TRUE;
    if (recalc) PostAdjustLayout();
    return TRUE;
}

BOOL CKTGridCtrl::RemoveRow(CKTGridRow* row, BOOL recalc)
{
    // Generated group rows live outside the plain list and go with the grouping. A row that the
    // list does not hold gives a null position, and so FALSE as well.
    if (row == nullptr || row->IsGeneratedGroup()) return FALSE;
    return RemoveRowAtPosition(m_lstRows.Find(row), recalc);
}

int CKTGridCtrl::RemoveRows(const CList<POSITION, POSITION>& positions, const RowList& rows)
{
    if (m_bVirtualMode) return 0;
    // The rows that go: those at the positions and those listed that the
    // plain list holds (group rows made by grouping stay). Each list is
    // walked once, so that removing many rows costs no more than a pass.
    std::unordered_set<const CKTGridRow*> going;
    for (POSITION p = positions.GetHeadPosition(); p != nullptr;)
        if (POSITION at = positions.GetNext(p)) going.insert(m_lstRows.GetAt(at));
    for (POSITION p = rows.GetHeadPosition(); p != nullptr;)
        if (const CKTGridRow* row = rows.GetNext(p); row != nullptr && !row->IsGeneratedGroup()) going.insert(row);
    // The nodes come from walking the plain list, so a listed row that is not in it is merely
    // compared by address and then ignored. Their number is also the result.
    std::vector<POSITION> nodes;
    BOOL clearSelection = FALSE;
    for (POSITION p = m_lstRows.GetHeadPosition(); p != nullptr;) {
        const POSITION at = p;
        const CKTGridRow* row = m_lstRows.GetNext(p);
        if (going.count(row) == 0) continue;
        nodes.push_back(at);
        clearSelection = clearSelection || row->IsCurrentOrMarked() || row == m_pSelRow;
    }
    if (nodes.empty()) return 0;
    // The selection is reset once for the whole batch, before any row is freed.
    if (clearSelection) {
        m_idActive.SetNull();
        m_idLastSel.SetNull();
        SetCurSel(CKTGridItemID(), 0);
    }
    ForgetPlacedRows();
    auto dropGoing = [&going](RowList& list) {
        for (POSITION p = list.GetHeadPosition(); p != nullptr;) {
            // GetNext has already moved p on when the node is removed, so the walk is not broken.
            const POSITION at = p;
            if (going.count(list.GetNext(p)) != 0) list.RemoveAt(at);
        }
    };
    // Parents that stay lose their going children, each parent's list once.
    std::unordered_set<CKTGridRow*> parents;
    // A parent that goes too is left out, because its whole child list is emptied in the next
    // loop.
    for (POSITION at : nodes)
        if (CKTGridRow* parent = m_lstRows.GetAt(at)->m_pParent; parent != nullptr && going.count(parent) == 0)
            parents.insert(parent);
    for (CKTGridRow* parent : parents) dropGoing(parent->m_lstSubRows);
    // All the links are undone before the first row is freed. Mixed with the freeing, SetParent
    // could be called on a child that is already gone.
    for (POSITION at : nodes) {
        CKTGridRow* row = m_lstRows.GetAt(at);
        row->SetParent(nullptr);
        while (!row->m_lstSubRows.IsEmpty()) row->m_lstSubRows.RemoveHead()->SetParent(nullptr);
    }
    dropGoing(m_lstSortedRows);
    // Freeing comes last, when no parent's list and no sorted list refers to these rows any more.
    // Laying out again is the caller's task.
    for (POSITION at : nodes) {
        CKTGridRow* row = m_lstRows.GetAt(at);
        m_lstRows.RemoveAt(at);
        FreeRow(row);
    }
    m_bRebuildSortedRows = TRUE;
    return static_cast<int>(nodes.size());
}

void CKTGridCtrl::RemoveAll()
{
    m_idActive.SetNull();
    m_idLastSel.SetNull();
    SetCurSel(CKTGridItemID(), 0, FALSE);
    m_nVertScrollOffset = 0;
    // Group rows go first, while the rows they point to still exist. The sorted list holds the
    // same pointers as the plain one, so it is emptied before the rows are freed.
    CleanUpGroupRows(0);
    ForgetPlacedRows();
    m_lstSortedRows.RemoveAll();
    while (!m_lstRows.IsEmpty()) FreeRow(m_lstRows.RemoveTail());
    if (m_ToolTip.GetSafeHwnd() != nullptr) m_ToolTip.Deactivate();
    m_pClickedItem = nullptr;
    m_pSelRow = m_pLastSelRow = nullptr;
    m_pSelItem = m_pLastSelItem = nullptr;
    m_bRebuildSortedRows = TRUE;
    m_Cache.CleanUp();
    if (GetSafeHwnd() != nullptr) AdjustLayout();
}

// Drops the grid's own pointers to the row and its items, then deletes the row or sets it aside.
// The tests ask the items for their parent row, so they must run before the delete. The caller has
// to take the row out of the lists.
void CKTGridCtrl::FreeRow(CKTGridRow* row)
{
    if (row == nullptr) return;
    if (row == m_pSelRow || (m_pSelItem != nullptr && m_pSelItem->GetParentRow() == row)) {
        m_pSelRow = nullptr;
        m_pSelItem = nullptr;
    }
    if (row == m_pLastSelRow || (m_pLastSelItem != nullptr && m_pLastSelItem->GetParentRow() == row)) {
        m_pLastSelRow = nullptr;
        m_pLastSelItem = nullptr;
    }
    if (m_pClickedItem != nullptr && m_pClickedItem->GetParentRow() == row) m_pClickedItem = nullptr;
    if (!m_bVirtualMode) ForgetPlacedRows();
    // While a hold is in force the row is only queued, so code further up the call stack can go on
    // using it.
    if (m_nRowHolds > 0) {
        m_deferredRows.push_back(row);
        return;
    }
    delete row;
}

LRESULT CKTGridCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The hold lasts until the message has been handled, so a handler may remove the very row it
    // is working on and still touch it before returning.
    const CKTGridRowHold hold(*this);
    return CKTWnd::WindowProc(message, wParam, lParam);
}

void CKTGridCtrl::ReleaseRows()
{
    // Holds nest: going from 2 to 1 frees nothing, and the step from 1 to 0 frees all the queued
    // rows.
    if (--m_nRowHolds == 0) FreeDeferredRows();
}

void CKTGridCtrl::FreeDeferredRows()
{
    std::vector<CKTGridRow*> rows;
    // The queue is emptied by the swap before any row is deleted, so a change to the member during
    // the deletes cannot disturb this loop.
    rows.swap(m_deferredRows);
    for (CKTGridRow* row : rows) delete row;
}

// ---- group rows and the clean-up ----

void CKTGridCtrl::CleanUpGroupRows(int mode)
{
    // Mode 1 sets the current group rows aside for the next rebuild, mode 2 frees those set aside,
    // and mode 0 frees both sets.
    if (mode == 1) {
        for (POSITION p = m_lstGroupRows.GetHeadPosition(); p != nullptr;) {
            CKTGridRow* group = m_lstGroupRows.GetNext(p);
            for (POSITION c = group->m_lstSubRows.GetHeadPosition(); c != nullptr;) {
                CKTGridRow* child = group->m_lstSubRows.GetNext(c);
                // Ordinary rows lose their parent so that the rebuild counts them as top-level
                // again. Generated groups keep theirs, because GenerateGroupRows climbs those
                // links to find the old expanded states.
                if (!child->IsGeneratedGroup()) child->SetParent(nullptr);
            }
            m_lstOldGroupRows.AddTail(group);
        }
        m_lstGroupRows.RemoveAll();
        return;
    }
    while (!m_lstOldGroupRows.IsEmpty()) {
        CKTGridRow* group = m_lstOldGroupRows.RemoveHead();
        // Only the list is emptied. The rows in it may already belong to new groups, so their
        // parent links are left alone.
        group->m_lstSubRows.RemoveAll();
        group->m_pParent = nullptr;
        FreeRow(group);
    }
    if (mode != 0) return;
    for (POSITION p = m_lstGroupRows.GetHeadPosition(); p != nullptr;) {
        CKTGridRow* group = m_lstGroupRows.GetNext(p);
        for (POSITION c = group->m_lstSubRows.GetHeadPosition(); c != nullptr;) {
            CKTGridRow* child = group->m_lstSubRows.GetNext(c);
            // The test spares a child that has another parent by now. All the groups are unlinked
            // here before the first one is freed.
            if (child->m_pParent == group) child->m_pParent = nullptr;
        }
        group->m_lstSubRows.RemoveAll();
        group->m_pParent = nullptr;
    }
    while (!m_lstGroupRows.IsEmpty()) FreeRow(m_lstGroupRows.RemoveHead());
}

void CKTGridCtrl::CleanUp()
{
    ClearSelection();
    m_pSelRow = nullptr;
    m_pSelItem = nullptr;
    CleanUpGroupRows(0);
    ForgetPlacedRows();
    m_lstSortedRows.RemoveAll();
    while (!m_lstRows.IsEmpty()) FreeRow(m_lstRows.RemoveTail());
    DeleteFonts();
    DeleteColorObjects();
}

int CKTGridCtrl::GetExtraRowsHeight() const
{
    if (!m_bVariableRowHeight || m_bVirtualMode) return 0;
    int extra = 0;
    const RowList& rows = GetDisplayRows();
    for (POSITION p = rows.GetHeadPosition(); p != nullptr;) {
        const CKTGridRow* row = rows.GetNext(p);
        if (!row->IsShown()) continue;
        const int standard = row->m_bGroup ? m_nGroupRowHeight : m_nRowHeight;
        // Counts just the height beyond one line: three lines at a height of 20 add 40. The max
        // keeps a line count of 0 from taking 20 away.
        extra += std::max(0, standard * row->m_nLines - standard);
    }
    return extra;
}

const CKTGridCtrl::RowList& CKTGridCtrl::GetDisplayRows() const
{
    // CollectRowsToRemove picks its list by the same test, so both read a row index in the same
    // way.
    return IsSortingActive() || IsGroupingActive() ? m_lstSortedRows : m_lstRows;
}

// ---- copying ----

CKTGridRow* CKTGridCtrl::CopyRow(CKTGridRow* source)
{
    if (source == nullptr) return nullptr;
    // The copy is in no list yet and belongs to the caller. It gets as many items as the source
    // has before CopyTo fills it.
    CKTGridRow* copy = CreateRow();
    SetupRowItems(copy, source->GetItemCount(), source->m_nIdRow);
    source->CopyTo(*copy);
    return copy;
}

// Copies the whole subtree and returns the number of rows at all depths: two children, one of them
// with three of its own, give 5. The copies are linked to their parents but not entered in the
// plain list.
int CKTGridCtrl::CopySubRows(CKTGridRow* source, CKTGridRow* target)
{
    if (source == nullptr || target == nullptr || source->m_lstSubRows.IsEmpty()) return 0;
    int copied = 0;
    for (POSITION p = source->m_lstSubRows.GetHeadPosition(); p != nullptr;) {
        CKTGridRow* child = source->m_lstSubRows.GetNext(p);
        CKTGridRow* copy = CopyRow(child);
        copy->SetParent(target);
        target->m_lstSubRows.AddTail(copy);
        copied += 1 + CopySubRows(child, copy);
    }
    return copied;
}

// ---- comparisons ----

int CKTGridCtrl::CompareItems(const CKTGridItem* a, const CKTGridItem* b) const
{
    const VARIANT& va = a->GetValue();
    const VARIANT& vb = b->GetValue();
    if (va.vt == vb.vt) {
        const int order = GridCompareValues(va, vb);
        // An order of 2 means that the type has no comparison of its own, so the pair goes on to
        // the labels just as two different types do.
        if (order != 2) return order;
    }
    const CString ta = const_cast<CKTGridItem*>(a)->GetLabel();
    const CString tb = const_cast<CKTGridItem*>(b)->GetLabel();
    // Items without any text, such as those showing just an image, are told apart by their image
    // numbers.
    if (ta.IsEmpty() && tb.IsEmpty()) return GridOrder(a->GetImage(), b->GetImage());
    const int order = std::strcmp(ta.GetString(), tb.GetString());
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int CKTGridCtrl::CompareRows(const CKTGridRow* a, const CKTGridRow* b, int column) const
{
    if (!IsSortableRow(a) || !IsSortableRow(b)) return 0;
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    const int state = columns.GetSortState(column);
    if (state == 0 && !columns.IsColumnGrouped(column)) return 0;
    const CKTGridItem* ia = a->GetItem(column);
    const CKTGridItem* ib = b->GetItem(column);
    // These early answers skip the direction below, so a missing item comes first and a NaN last
    // in descending order too.
    if (ia == nullptr || ib == nullptr) return ia == ib ? 0 : (ia == nullptr ? -1 : 1);
    const bool nanA = IsGridNaN(ia->GetValue()), nanB = IsGridNaN(ib->GetValue());
    if (nanA || nanB) return nanA == nanB ? 0 : (nanA ? 1 : -1);
    const int order = CompareItems(ia, ib);
    return state < 0 ? -order : order;
}

int CKTGridCtrl::CompareGroups(const CKTGridRow* a, const CKTGridRow* b, int column) const
{
    const int groupA = GetGroupNumber(a, column);
    const int groupB = GetGroupNumber(b, column);
    // Without group numbers the values decide. If just one row has a number, the other's -1 takes
    // part as a number and comes first in ascending order.
    if (groupA == -1 && groupB == -1) return CompareRows(a, b, column);
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    const int state = columns.GetSortState(column);
    if (state == 0 && !columns.IsColumnGrouped(column)) return 0;
    return state < 0 ? groupB - groupA : groupA - groupB;
}

// The first m_nGroupKeys keys compare by group, the rest by value, and the first difference
// decides. Rows equal in all keys follow their ids, which keeps the result the same from one
// rebuild to the next.
int CKTGridCtrl::CompareBySortKeys(const CKTGridRow* a, const CKTGridRow* b) const
{
    if (m_pSortKeys == nullptr) return 0;
    for (int i = 0; i < m_nSortKeys; ++i) {
        const int order = i < m_nGroupKeys ? CompareGroups(a, b, m_pSortKeys[i]) : CompareRows(a, b, m_pSortKeys[i]);
        if (order != 0) return order;
    }
    return GridOrder(a->m_nIdRow, b->m_nIdRow);
}

// The array is borrowed, not copied, so it must outlive the sort. RebuildSortedRows passes its
// local array and clears the context before returning; with no keys set, every comparison is a
// tie.
void CKTGridCtrl::SetSortContext(const int* keys, int count, int groupKeys)
{
    m_pSortKeys = keys;
    m_nSortKeys = keys != nullptr ? count : 0;
    m_nGroupKeys = keys != nullptr ? groupKeys : 0;
}

// ---- the display-list rebuild ----

BOOL CKTGridCtrl::SortKeys(CArray<int, int>& keys, int& groupKeys) const
{
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    // The sum is an upper limit for the buffer; the array is then cut to the number of columns
    // really returned. The group columns are taken to lead that list, so they form the first
    // groupKeys entries.
    const int capacity = columns.GetSortColumnCount() + columns.GetGroupColumnCount();
    keys.SetSize(capacity);
    const int count = capacity > 0 ? columns.GetSortColumns(keys.GetData(), capacity) : 0;
    if (count <= 0) return FALSE;
    keys.SetSize(count);
    groupKeys = std::min(count, columns.GetGroupColumnCount());
    return TRUE;
}

std::vector<CKTGridRow*> CKTGridCtrl::SortedChildren(const CKTGridRow* row) const
{
    std::vector<CKTGridRow*> children;
    for (POSITION p = row->m_lstSubRows.GetHeadPosition(); p != nullptr;) {
        CKTGridRow* child = row->m_lstSubRows.GetNext(p);
        // A listed child counts only if it belongs to this grid and names this row as its parent;
        // others are left out of the display list.
        if (child->m_pWndList == this && child->m_pParent == row) children.push_back(child);
    }
    auto before = [this](const CKTGridRow* a, const CKTGridRow* b) { return CompareBySortKeys(a, b) < 0; };
    if (m_bQuickSort) {
        if (!SortByKeyColumns(children)) GridStableSort(children, before);
        return children;
    }
    std::vector<CKTGridRow*> ordered;
    for (CKTGridRow* child : children) {
        // The child goes in front of the first row it precedes, and so behind its equals, which
        // keeps ties in list order.
        auto at = std::find_if(ordered.begin(), ordered.end(), [&](const CKTGridRow* r) { return before(child, r); });
        ordered.insert(at, child);
    }
    return ordered;
}

// Each child is followed at once by its own descendants: if A has children B and D, and B has C,
// the order after A is B, C, D. Collapsed rows are emitted too.
void CKTGridCtrl::EmitDescendants(CKTGridRow* row)
{
    if (row->m_lstSubRows.IsEmpty()) return;
    for (CKTGridRow* child : SortedChildren(row)) {
        m_lstSortedRows.AddTail(child);
        EmitDescendants(child);
    }
}

void CKTGridCtrl::GenerateGroupRows(CKTGridRow* row, int from, CArray<CKTGridRow*, CKTGridRow*>& levels)
{
    // The previous pass's group rows that held the row, deepest first.
    const auto held = m_mapOldGroupOf.find(row);
    CKTGridRow* old = held != m_mapOldGroupOf.end() ? held->second : nullptr;
    std::vector<CKTGridRow*> oldLevels(static_cast<size_t>(levels.GetSize()), nullptr);
    // The map gives the deepest old group of the row, and the parent links lead up from there, so
    // the levels are filled from last to first. They stay null for a row that was in no group.
    for (INT_PTR level = levels.GetSize() - 1; level >= 0 && old != nullptr; --level, old = old->m_pParent)
        oldLevels[static_cast<size_t>(level)] = old;
    // Levels above from keep their current group rows. Working downwards means that the parent of
    // each new group is already in place.
    for (INT_PTR level = from; level < levels.GetSize(); ++level) {
        const int column = m_nSortKeys > level ? m_pSortKeys[level] : -1;
        CString caption;
        const int number = GetGroupNumber(row, column);
        if (!(number != -1 && GetGroupCaptionByNumber(column, number, caption)))
            if (CKTGridItem* item = row->GetItem(column)) caption = GetGroupCaptionText(column, item);
        CKTGridRow* group = CreateGroupRow(caption);
        group->m_dwFlags |= CKTGridRow::kFlagGeneratedGroup;
        const CKTGridRow* previous = oldLevels[static_cast<size_t>(level)];
        // A group takes over the state of the old group that held its first row at the same level;
        // one with no predecessor starts expanded.
        group->m_bExpanded = previous != nullptr ? previous->m_bExpanded : TRUE;
        m_lstGroupRows.AddTail(group);
        m_lstSortedRows.AddTail(group);
        group->SetOwnerList(this);
        if (level > 0 && levels[level - 1] != nullptr) {
            group->SetParent(levels[level - 1]);
            levels[level - 1]->m_lstSubRows.AddTail(group);
        }
        levels[level] = group;
    }
}

void CKTGridCtrl::EmitSortedRows(const std::vector<CKTGridRow*>& topLevel)
{
    CArray<CKTGridRow*, CKTGridRow*> levels;
    levels.SetSize(m_nGroupKeys);
    const CKTGridRow* previous = nullptr;
    for (CKTGridRow* row : topLevel) {
        if (m_nGroupKeys > 0) {
            // Finds the first group key in which the row differs from the one before. With two
            // keys, where the first is equal and the second differs, from is 1: the outer group
            // goes on and just the inner one is new. If none differs, no group row is made.
            int from = 0;
            if (previous != nullptr)
                for (from = 0; from < m_nGroupKeys; ++from)
                    if (CompareGroups(previous, row, m_pSortKeys[from]) != 0) break;
            if (from < m_nGroupKeys) GenerateGroupRows(row, from, levels);
        }
        m_lstSortedRows.AddTail(row);
        if (m_nGroupKeys > 0) {
            CKTGridRow* deepest = levels[m_nGroupKeys - 1];
            // The top-level row becomes a child of the innermost group. CleanUpGroupRows(1) takes
            // this link back at the start of the next rebuild.
            row->SetParent(deepest);
            deepest->m_lstSubRows.AddTail(row);
        }
        EmitDescendants(row);
        previous = row;
    }
}

void CKTGridCtrl::RebuildSortedRows()
{
    if (!IsSortingActive() && !IsGroupingActive()) return;
    // Must come before the top-level rows are gathered: rows still tied to a group of the last
    // pass would not be counted as top-level.
    if (!m_lstGroupRows.IsEmpty()) CleanUpGroupRows(1);
    ForgetPlacedRows();
    m_lstSortedRows.RemoveAll();
    CArray<int, int> keys;
    int groupKeys = 0;
    if (!SortKeys(keys, groupKeys)) return;

    // The top-level rows; child rows follow their parent, siblings in key order.
    std::vector<CKTGridRow*> topLevel;
    topLevel.reserve(static_cast<size_t>(m_lstRows.GetCount()));
    for (POSITION p = m_lstRows.GetHeadPosition(); p != nullptr;) {
        CKTGridRow* row = m_lstRows.GetNext(p);
        // A row whose parent belongs to another list has no parent here to follow, so it stands at
        // the top level.
        if (row->m_pParent == nullptr || row->m_pParent->m_pWndList != this) topLevel.push_back(row);
    }
    // Leads from each child, inner group rows included, to the old group that held it, so that
    // expanded states can be looked up by row.
    m_mapOldGroupOf.clear();
    for (POSITION p = m_lstOldGroupRows.GetHeadPosition(); p != nullptr;) {
        CKTGridRow* group = m_lstOldGroupRows.GetNext(p);
        for (POSITION c = group->m_lstSubRows.GetHeadPosition(); c != nullptr;)
            m_mapOldGroupOf[group->m_lstSubRows.GetNext(c)] = group;
    }
    SetSortContext(keys.GetData(), static_cast<int>(keys.GetSize()), groupKeys);
    auto before = [this](const CKTGridRow* a, const CKTGridRow* b) { return CompareBySortKeys(a, b) < 0; };
    if (m_bQuickSort) {
        if (!SortByKeyColumns(topLevel)) GridStableSort(topLevel, before);
    } else {
        std::vector<CKTGridRow*> ordered;
        ordered.reserve(topLevel.size());
        for (CKTGridRow* row : topLevel) {
            if (row->m_bGroup && !IsSortableRow(row)) {
                row->m_Rect.SetRectEmpty();  // a group row the grid does not sort is left out
                continue;
            }
            // upper_bound places a row behind its equals, so rows that tie keep the order of the
            // plain list.
            auto at = std::upper_bound(ordered.begin(), ordered.end(), row, before);
            ordered.insert(at, row);
        }
        topLevel.swap(ordered);
    }
    // The sort context must still be set here, because the group boundaries and the order of the
    // children are found with the same keys.
    EmitSortedRows(topLevel);
    SetSortContext(nullptr, 0, 0);
    m_mapOldGroupOf.clear();
    // The old group rows are freed last, since their expanded states were still being read while
    // the new groups were made.
    CleanUpGroupRows(2);
}

// ---- placement ----

