/*
 * Keeps a grid's columns and answers which are shown, in what order, how wide they are, where they
 * lie and how they sort and group. Columns are identified by their index in m_arrColumns; the
 * display order, sort map, sorting priority and grouping list hold such indexes and are renumbered
 * together on insertion. Layout runs from CollectWidths through FitStretchedWidths to the stored
 * widths, then to the frozen width, and GetColumnRect reads the result. The attached grid supplies
 * scale, minimum and automatic widths and scroll offset, and is told of changes through
 * OnColumnsChanged.
 */
#include "toolkit/grid/KTGridColumnsInfo.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "toolkit/grid/KTGridColumnsItem.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridMessages.h"

IMPLEMENT_DYNAMIC(CKTGridColumnsInfo, CObject)

CKTGridColumnsInfo::CKTGridColumnsInfo() = default;

CKTGridColumnsInfo::~CKTGridColumnsInfo()
{
    // The column objects are owned here: InsertColumnItem creates them, and this destructor and
    // DeleteAllColumns delete them.
    for (INT_PTR i = m_arrColumns.GetSize() - 1; i >= 0; --i) delete m_arrColumns[i];
}

// ---- counts and the display-order walk ----

int CKTGridColumnsInfo::GetColumnCount(BOOL shownOnly) const
{
    if (!shownOnly) return static_cast<int>(m_arrColumns.GetSize());
    int count = 0;
    for (INT_PTR i = 0; i < m_arrColumns.GetSize(); ++i)
        if (m_arrColumns[i]->m_bVisible) ++count;
    return count;
}

int CKTGridColumnsInfo::GetColumnOrderEnd() const
{
    // An empty order array means model order, so the walk then ends at the column count. Positions
    // used with GetNextDisplayedColumn lie below this value.
    return m_arrColumnOrder.IsEmpty() ? GetColumnCount() : static_cast<int>(m_arrColumnOrder.GetSize());
}

// Start with position 0 and call again until -1 comes back; position is moved past the returned
// column. An explicit order is returned as stored, without a visibility check, and relies on
// SetColumnVisible taking hidden columns out. Without one, hidden columns are skipped here.
int CKTGridColumnsInfo::GetNextDisplayedColumn(int& position) const
{
    if (!m_arrColumnOrder.IsEmpty()) {
        if (position < 0 || position >= m_arrColumnOrder.GetSize()) return -1;
        return m_arrColumnOrder[position++];
    }
    while (position >= 0 && position < m_arrColumns.GetSize()) {
        const int column = position++;
        if (m_arrColumns[column]->m_bVisible) return column;
    }
    return -1;
}

int CKTGridColumnsInfo::GetFirstDisplayedColumn() const
{
    int position = 0;
    return GetNextDisplayedColumn(position);
}

int CKTGridColumnsInfo::GetLastDisplayedColumn() const
{
    int position = 0, last = -1;
    for (int column = GetNextDisplayedColumn(position); column != -1; column = GetNextDisplayedColumn(position))
        last = column;
    return last;
}

int CKTGridColumnsInfo::GetDisplayedColumnAt(int wanted) const
{
    int position = 0;
    for (int index = 0, column = GetNextDisplayedColumn(position); column != -1;
         ++index, column = GetNextDisplayedColumn(position))
        if (index == wanted) return column;
    return -1;
}

// Counts shown columns only, so it differs from the column id. In model order with column 1
// hidden, column 2 is at position 1. Hidden and invalid columns give -1.
int CKTGridColumnsInfo::GetColumnPosition(int column) const
{
    if (!IsValidColumn(column) || !m_arrColumns[column]->m_bVisible) return -1;
    int position = 0;
    for (int index = 0, c = GetNextDisplayedColumn(position); c != -1; ++index, c = GetNextDisplayedColumn(position))
        if (c == column) return index;
    return -1;
}

BOOL CKTGridColumnsInfo::IsColumnFrozen(int column) const
{
    const int position = GetColumnPosition(column);
    // Frozen columns are the first m_nFrozenColumns shown ones, so moving or hiding a column can
    // change which are frozen.
    return position >= 0 && position < m_nFrozenColumns;
}

int CKTGridColumnsInfo::GetShownColumns(CArray<int, int>& columns) const
{
    columns.RemoveAll();
    const int count = GetColumnCount();
    std::vector<int> buffer(static_cast<size_t>(count));
    const int shown = count > 0 ? GetShownColumnsArray(buffer.data(), count) : 0;
    for (int i = 0; i < shown; ++i) columns.Add(buffer[static_cast<size_t>(i)]);
    return shown;
}

int CKTGridColumnsInfo::GetShownColumnsArray(int* columns, int capacity) const
{
    // A capacity of -1 means room for all columns, so the caller's buffer must then hold
    // GetColumnCount() entries.
    if (capacity == -1) capacity = GetColumnCount();
    if (columns == nullptr || capacity <= 0) return 0;
    int count = 0;
    auto take = [&](int column) {
        if (count < capacity && IsValidColumn(column) && m_arrColumns[column]->m_bVisible) columns[count++] = column;
    };
    if (!m_arrColumnOrder.IsEmpty())
        for (INT_PTR i = 0; i < m_arrColumnOrder.GetSize(); ++i) take(m_arrColumnOrder[i]);
    else
        for (int column = 0; column < GetColumnCount(); ++column) take(column);
    return count;
}

// ---- attributes ----

LPCSTR CKTGridColumnsInfo::GetColumnName(int column) const
{
    // The pointer leads into the column's own string and must not outlive a change to it. An
    // invalid column gives null.
    return IsValidColumn(column) ? m_arrColumns[column]->m_strName.GetString() : nullptr;
}

BOOL CKTGridColumnsInfo::GetColumnHeaderTooltip(int column, CString& text) const
{
    // Only a caption cut short in the header needs a tooltip; for the rest text is emptied and
    // FALSE returned.
    text = IsColumnTruncated(column) ? CString(GetColumnName(column)) : CString();
    return !text.IsEmpty();
}

CString CKTGridColumnsInfo::GetColumnToolTip(int column, CPoint /*point*/) const
{
    CString text;
    GetColumnHeaderTooltip(column, text);
    return text;
}

int CKTGridColumnsInfo::GetColumnImage(int column) const
{
    return IsValidColumn(column) ? m_arrColumns[column]->m_iImage : -1;
}

BOOL CKTGridColumnsInfo::IsColumnImageOnly(int column) const
{
    return IsValidColumn(column) ? m_arrColumns[column]->m_bImageOnly : FALSE;
}

int CKTGridColumnsInfo::GetColumnDataAlign(int column) const
{
    return IsValidColumn(column) ? m_arrColumns[column]->m_nDataAlign : 0;
}

int CKTGridColumnsInfo::GetHeaderAlign(int column) const
{
    return IsValidColumn(column) ? m_arrColumns[column]->m_nHeaderAlign : 0;
}

BOOL CKTGridColumnsInfo::GetColumnVisible(int column) const
{
    return IsValidColumn(column) ? m_arrColumns[column]->m_bVisible : FALSE;
}

BOOL CKTGridColumnsInfo::IsColumnFixedSize(int column) const
{
    // An invalid column counts as fixed, so no caller takes it for one that can be resized.
    return IsValidColumn(column) ? m_arrColumns[column]->m_bFixedSize : TRUE;
}

BOOL CKTGridColumnsInfo::IsColumnTextWrap(int column) const
{
    return IsValidColumn(column) ? m_arrColumns[column]->m_bTextWrap : FALSE;
}

BOOL CKTGridColumnsInfo::IsColumnTruncated(int column) const
{
    return IsValidColumn(column) ? m_arrColumns[column]->m_bTruncated : FALSE;
}

CWnd* CKTGridColumnsInfo::GetColumnFilterWnd(int column) const
{
    return IsValidColumn(column) ? m_arrColumns[column]->m_pFilterWnd : nullptr;
}

BOOL CKTGridColumnsInfo::SetColumnVisible(int column, BOOL visible)
{
    if (!IsValidColumn(column)) return FALSE;
    visible = visible ? TRUE : FALSE;
    // The explicit order follows only a real change of state; showing a shown column again would
    // otherwise list it twice. With an order of 2, 0, 1, hiding 0 leaves 2, 1 and showing it again
    // gives 2, 1, 0, so its old place is not kept. An empty order needs no upkeep.
    if (m_arrColumns[column]->m_bVisible != visible && m_arrColumnOrder.GetSize() > 0) {
        if (visible) {
            m_arrColumnOrder.Add(column);
        } else {
            for (INT_PTR i = 0; i < m_arrColumnOrder.GetSize(); ++i)
                if (m_arrColumnOrder[i] == column) {
                    m_arrColumnOrder.RemoveAt(i);
                    break;
                }
        }
    }
    m_arrColumns[column]->m_bVisible = visible;
    OnColumnsChanged();
    return TRUE;
}

BOOL CKTGridColumnsInfo::SetColumnDrawResult(int column, int value)
{
    if (!IsValidColumn(column)) return FALSE;
    m_arrColumns[column]->m_nDrawResult = value;
    return TRUE;
}

void CKTGridColumnsInfo::SetHeaderCheckState(int state)
{
    m_nHeaderCheckState = state;
    if (m_pWndList != nullptr && m_pWndList->GetSafeHwnd() != nullptr) m_pWndList->InvalidateRect(nullptr, TRUE);
}

BOOL CKTGridColumnsInfo::SetColumnWidth(int column, int width)
{
    if (!IsValidColumn(column)) return FALSE;
    const double scale = GridScale();
    if (!m_bStretchMode) {
        // Outside stretch mode the width comes in zoomed pixels and is stored unzoomed: 100 at a
        // scale of 1.25 is stored as 80, which GetColumnWidth turns back into 100.
        m_arrColumns[column]->m_nDefaultSize = scale != 1.0 ? static_cast<int>(std::ceil(width / scale)) : width;
        return TRUE;
    }
    // Copies the widths now on screen into the stored sizes, because CollectWidths starts from the
    // stored sizes. Without this, the other columns would jump back to older proportions.
    auto keepEffective = [this]() {
        for (INT_PTR c = 0; c < m_arrColumns.GetSize(); ++c)
            if (m_arrColumns[c]->m_bVisible) m_arrColumns[c]->m_nDefaultSize = static_cast<int>(m_arrColumns[c]->m_nStretchedWidth);
    };
    keepEffective();
    m_arrColumns[column]->m_nDefaultSize = width;
    if (m_arrColumns[column]->m_bVisible) {
        // Passing the column as the fixed one leaves it and those before it unchanged, so only
        // columns after it make up the difference. The second copy then stores what came out.
        RecalcWidths(m_nTotalWidth, column);
        keepEffective();
    }
    return TRUE;
}

void CKTGridColumnsInfo::SetColumnDataAlign(int column, int align)
{
    if (IsValidColumn(column)) m_arrColumns[column]->m_nDataAlign = align;
}

void CKTGridColumnsInfo::SetColumnFixedSize(int column, BOOL fixed)
{
    if (IsValidColumn(column)) m_arrColumns[column]->m_bFixedSize = fixed;
}

void CKTGridColumnsInfo::SetColumnExplicitWidth(int column, BOOL explicitWidth)
{
    if (IsValidColumn(column)) m_arrColumns[column]->m_bExplicitWidth = explicitWidth;
}

BOOL CKTGridColumnsInfo::SetColumnWidthRaw(int column, int width)
{
    if (!IsValidColumn(column)) return FALSE;
    // Stored as given, with no scaling and no refitting, unlike SetColumnWidth.
    m_arrColumns[column]->m_nDefaultSize = width;
    return TRUE;
}

// ---- widths ----

double CKTGridColumnsInfo::GridScale() const
{
    return m_pWndList != nullptr ? m_pWndList->GetScale() : 1.0;
}

int CKTGridColumnsInfo::ZoomedWidth(int width, double scale)
{
    if (scale == 1.0) return width;
    // The small subtraction keeps floating-point noise from adding a pixel: 100 * 1.1 comes out
    // slightly above 110 and would otherwise round up to 111.
    return static_cast<int>(std::ceil(width * scale - 1e-9));
}

int CKTGridColumnsInfo::MinWidth(int column) const
{
    return m_pWndList != nullptr ? m_pWndList->GetColumnMinWidth(column) : 0;
}

int CKTGridColumnsInfo::GetColumnWidth(int column) const
{
    if (!IsValidColumn(column)) return 0;
    // Stretched widths are already final and are not zoomed; RecalcWidths sets those of hidden
    // columns to 0. Without a grid the other mode gives 0 too, since QueryColumnWidth leaves width
    // unset.
    if (m_bStretchMode) return static_cast<int>(m_arrColumns[column]->m_nStretchedWidth);
    if (!m_arrColumns[column]->m_bVisible) return 0;
    int width = 0;
    BOOL automatic = FALSE;
    QueryColumnWidth(column, width, automatic);
    return ZoomedWidth(width, GridScale());
}

BOOL CKTGridColumnsInfo::QueryColumnWidth(int column, int& width, BOOL& automatic) const
{
    if (m_pWndList == nullptr || !IsValidColumn(column)) return FALSE;
    const CKTGridColumnsItem* item = m_arrColumns[column];
    // Only a column that is neither explicitly sized nor fixed may take the grid's automatic
    // width, and a negative answer means there is none. The width returned is unzoomed.
    if (!item->m_bExplicitWidth && !item->m_bFixedSize) {
        const int autoWidth = m_pWndList->GetColumnAutoWidth(column);
        if (autoWidth >= 0) {
            width = autoWidth;
            automatic = TRUE;
            return TRUE;
        }
    }
    width = item->m_nDefaultSize;
    automatic = FALSE;
    return TRUE;
}

// Finds how wide a column may grow in stretch mode. Resizable columns after it can shrink to their
// minimum, while the rest keep their stored size. With 400 available, 100 before it, a later
// resizable column with minimum 30 and a later fixed one of 50, the limit is 400 - 180 = 220. TRUE
// means there is room above the minimum.
BOOL CKTGridColumnsInfo::GetStretchedWidth(int column, int& minWidth, int& width) const
{
    if (!m_bStretchMode || !IsValidColumn(column)) return FALSE;
    if (m_arrColumns[column]->m_bFixedSize) {
        minWidth = width = m_arrColumns[column]->m_nDefaultSize;
        return FALSE;
    }
    const int position = GetColumnPosition(column);
    int others = 0;
    for (int c = 0; c < GetColumnCount(); ++c) {
        if (c == column || !m_arrColumns[c]->m_bVisible) continue;
        if (!m_arrColumns[c]->m_bFixedSize && GetColumnPosition(c) > position)
            others += MinWidth(c);
        else
            others += m_arrColumns[c]->m_nDefaultSize;
    }
    minWidth = MinWidth(column);
    width = m_nAvailableWidth - others;
    if (minWidth < width) return TRUE;
    width = minWidth;
    return FALSE;
}

BOOL CKTGridColumnsInfo::ClampColumnWidth(int column, int& width) const
{
    if (!m_bStretchMode) {
        // Without stretching there is no upper limit, as the total width may grow.
        width = std::max(width, MinWidth(column));
        return TRUE;
    }
    int minWidth = 0, stretched = 0;
    // FALSE means the column cannot be resized now, and width is left as it was.
    if (!GetStretchedWidth(column, minWidth, stretched)) return FALSE;
    width = std::max(minWidth, std::min(width, stretched));
    return TRUE;
}

void CKTGridColumnsInfo::RecalcStretchedWidths(int availableWidth, int fixedColumn)
{
    // Kept for GetStretchedWidth, which needs the limit later, when a column is being resized.
    m_nAvailableWidth = availableWidth;
    RecalcWidths(availableWidth, fixedColumn);
}

int CKTGridColumnsInfo::ExtraAreasWidth() const
{
    // The space before the first column's own content. The total and frozen widths include it, and
    // GetColumnRect adds the same two parts to the first shown column, so these must change
    // together.
    return m_pWndList != nullptr ? m_pWndList->GetGroupIndent() + m_pWndList->GetExtraLeftOffset() : 0;
}

std::vector<CKTGridColumnsInfo::WidthEntry> CKTGridColumnsInfo::CollectWidths(int fixedColumn) const
{
    const int fixedPosition =
        IsValidColumn(fixedColumn) && m_arrColumns[fixedColumn]->m_bVisible ? GetColumnPosition(fixedColumn) : -1;
    std::vector<WidthEntry> entries;
    int position = 0;
    for (int c = GetNextDisplayedColumn(position), i = 0; c != -1; c = GetNextDisplayedColumn(position), ++i) {
        WidthEntry entry;
        entry.column = c;
        BOOL automatic = FALSE;
        QueryColumnWidth(c, entry.width, automatic);
        entry.stretchable = IsColumnResizable(c) && fixedPosition < i && !automatic;
        // A column that cannot stretch has its full width as its minimum, so the sum of the
        // minimums is the least width the whole row can take.
        entry.minWidth = entry.stretchable ? MinWidth(c) : entry.width;
        entries.push_back(entry);
    }
    return entries;
}

void CKTGridColumnsInfo::FitStretchedWidths(std::vector<WidthEntry>& entries, int target)
{
    int allSum = 0, fixedSum = 0, minSum = 0;
    for (const WidthEntry& e : entries) {
        allSum += e.width;
        minSum += e.minWidth;
        if (!e.stretchable) fixedSum += e.width;
    }
    // The target cannot be met above the minimums, or the stored widths add up to less than them.
    // Stretchable columns go to their minimum and the row may end up wider or narrower than the
    // target.
    if (minSum >= target || allSum < minSum) {
        for (WidthEntry& e : entries) e.fitted = e.stretchable ? e.minWidth : e.width;
        return;
    }
    // Nothing stretchable has any width to scale, and the ratio below would divide by zero.
    if (fixedSum == allSum) {
        for (WidthEntry& e : entries) e.fitted = e.width;
        return;
    }
    // The space left by the fixed columns is shared in proportion. With 50 fixed, stretchable
    // widths of 100 and 200 and a target of 500, the ratio is 450 / 300 = 1.5, giving 150 and 300.
    const float ratio = static_cast<float>(target - fixedSum) / static_cast<float>(allSum - fixedSum);
    int sum = 0;
    for (WidthEntry& e : entries) {
        e.fitted = e.width;
        if (e.stretchable)
            e.fitted = std::max(e.minWidth, static_cast<int>(std::max(e.minWidth, e.width) * ratio));
        sum += e.fitted;
    }
    int leftover = target - sum;
    auto first = std::find_if(entries.begin(), entries.end(), [](const WidthEntry& e) { return e.stretchable; });
    auto last = std::find_if(entries.rbegin(), entries.rend(), [](const WidthEntry& e) { return e.stretchable; });
    // Pixels lost by cutting off fractions go to a single column, the first when shrinking and the
    // last when growing. Three columns of 100 fitted to 200 become 66 each, and the first gets the
    // missing 2. Both searches succeed because a stretchable column with a width exists here.
    if (leftover > 0) (target < allSum ? first->fitted : last->fitted) += leftover;
    // Columns raised to their minimum can overrun the target: the widest
    // stretchable columns above their minimum give the excess back.
    while (leftover < 0) {
        WidthEntry* widest = nullptr;
        for (WidthEntry& e : entries)
            if (e.stretchable && e.fitted > e.minWidth && (widest == nullptr || e.fitted > widest->fitted)) widest = &e;
        if (widest == nullptr) break;
        // Widths 100 (minimum 80) and 200 (minimum 20) fitted to 150 first become 80 and 100; the
        // second gives back 30 and ends at 70. Each pass either clears the excess or brings one
        // column down to its minimum, so the loop ends.
        const int give = std::min(-leftover, widest->fitted - widest->minWidth);
        widest->fitted -= give;
        leftover += give;
    }
}

void CKTGridColumnsInfo::RecalcWidths(int availableWidth, int fixedColumn)
{
    std::vector<WidthEntry> entries = CollectWidths(fixedColumn);
    const int extra = ExtraAreasWidth();
    if (!m_bStretchMode) {
        const double scale = GridScale();
        int zoomedSum = 0;
        // Each column is rounded on its own, as in GetColumnWidth, so the total matches the
        // columns as laid out: two of 33 at 1.5 take 50 each, 100 in all and not 99.
        for (const WidthEntry& e : entries) zoomedSum += ZoomedWidth(e.width, scale);
        m_nTotalWidth = extra + zoomedSum;
    } else {
        const int target = availableWidth - extra;
        for (WidthEntry& e : entries) e.fitted = static_cast<int>(m_arrColumns[e.column]->m_nStretchedWidth);
        FitStretchedWidths(entries, target);
        for (int c = 0; c < GetColumnCount(); ++c)
            if (!m_arrColumns[c]->m_bVisible) m_arrColumns[c]->m_nStretchedWidth = 0;
        for (const WidthEntry& e : entries) m_arrColumns[e.column]->m_nStretchedWidth = e.fitted;
        // Equals availableWidth again, which lets SetColumnWidth pass m_nTotalWidth back in as the
        // width to fill.
        m_nTotalWidth = target + extra;
    }
    // Comes last because it reads the widths just stored.
    RecalcFrozenWidth();
}

void CKTGridColumnsInfo::RecalcFrozenWidth()
{
    m_nFrozenWidth = 0;
    if (m_pWndList == nullptr || m_nFrozenColumns <= 0) return;
    int position = 0;
    for (int c = GetNextDisplayedColumn(position), i = 0; c != -1 && i < m_nFrozenColumns;
         c = GetNextDisplayedColumn(position), ++i)
        m_nFrozenWidth += GetColumnWidth(c);
    m_nFrozenWidth += ExtraAreasWidth();
}

// Gives the column's place in the header. A hidden column gets an empty rectangle, and an invalid
// id gets the area after the last column. With the header at 0, no custom line colour, an indent
// of 15, widths of 100 and 80 and a scroll of 30, unfrozen columns lie at -30 to 85 and 85 to 165,
// and the area after them starts at 165.
void CKTGridColumnsInfo::GetColumnRect(int column, CRect& rect) const
{
    rect.SetRectEmpty();
    if (m_pWndList == nullptr) return;
    if (IsValidColumn(column) && !m_arrColumns[column]->m_bVisible) return;
    const CRect& header = m_pWndList->m_rectHeader;
    const int scroll = m_pWndList->m_nHorzScrollOffset;
    int x = header.left + (m_pWndList->HasCustomGridLineColor() ? 1 : 0);
    int position = 0;
    BOOL first = TRUE;
    for (int c = GetNextDisplayedColumn(position); c != -1; c = GetNextDisplayedColumn(position)) {
        int width = GetColumnWidth(c);
        if (first) width += m_pWndList->GetGroupIndent() + m_pWndList->GetExtraLeftOffset();
        first = FALSE;
        if (c == column) {
            rect.SetRect(x, header.top, x + width, header.bottom);
            // Frozen columns stay put while the others scroll under them.
            if (!IsColumnFrozen(c)) rect.OffsetRect(-scroll, 0);
            return;
        }
        x += width;
    }
    rect.SetRect(x - scroll, header.top, header.right + 2, header.bottom);
}

// ---- sorting and grouping ----

int CKTGridColumnsInfo::GetSortState(int column) const
{
    int state = 0;
    return m_mapSortColumn.Lookup(column, state) ? state : 0;
}

int CKTGridColumnsInfo::GetSortColumn() const
{
    // With multiple sorting on there is no single sort column, so -1 is returned even if just one
    // is set.
    if (m_bMultipleSort) return -1;
    POSITION position = m_mapSortColumn.GetStartPosition();
    while (position != nullptr) {
        int column = 0, state = 0;
        m_mapSortColumn.GetNextAssoc(position, column, state);
        if (state != 0) return column;
    }
    return -1;
}

int CKTGridColumnsInfo::GetSortColumnCount() const
{
    int count = 0;
    POSITION position = m_mapSortColumn.GetStartPosition();
    while (position != nullptr) {
        int column = 0, state = 0;
        m_mapSortColumn.GetNextAssoc(position, column, state);
        if (state != 0) ++count;
    }
    return count;
}

int CKTGridColumnsInfo::GetSortColumns(int* columns, int capacity) const
{
    // Grouping columns are output as well, so room for them is added. As before, -1 requires the
    // caller's buffer to be large enough.
    if (capacity == -1) capacity = GetSortColumnCount() + GetGroupColumnCount();
    if (columns == nullptr || capacity <= 0) return 0;
    CMap<int, int, int, int> remaining;
    POSITION position = m_mapSortColumn.GetStartPosition();
    while (position != nullptr) {
        int column = 0, state = 0;
        m_mapSortColumn.GetNextAssoc(position, column, state);
        remaining.SetAt(column, state);
    }
    int count = 0;
    for (POSITION p = m_lstGroupingColumns.GetHeadPosition(); p != nullptr && count < capacity;)
        columns[count++] = m_lstGroupingColumns.GetNext(p);
    // Outputs a sorted column and takes it off the copied map, so the passes below cannot output
    // it a second time. Their order sets the rank: the explicit priority, then the display order,
    // then the model order.
    auto takeSorted = [&](int column) {
        int state = 0;
        if (count < capacity && remaining.Lookup(column, state) && state != 0) {
            columns[count++] = column;
            remaining.RemoveKey(column);
        }
    };
    for (INT_PTR i = 0; i < m_arrSortingPriority.GetSize(); ++i) takeSorted(m_arrSortingPriority[i]);
    for (INT_PTR i = 0; i < m_arrColumnOrder.GetSize(); ++i) takeSorted(m_arrColumnOrder[i]);
    for (int column = 0; column < GetColumnCount(); ++column) takeSorted(column);
    return count;
}

void CKTGridColumnsInfo::SetSortColumn(int column, BOOL ascending, BOOL add)
{
    // The earlier sorting survives only when adding is asked for and multiple sorting is on. The
    // stored state is 1 for ascending and -1 for descending.
    if (!(add && m_bMultipleSort)) m_mapSortColumn.RemoveAll();
    m_mapSortColumn.SetAt(column, ascending ? 1 : -1);
}

void CKTGridColumnsInfo::RemoveSortColumn(int column)
{
    m_mapSortColumn.RemoveKey(column);
}

void CKTGridColumnsInfo::RemoveAllSortColumns()
{
    m_mapSortColumn.RemoveAll();
}

int CKTGridColumnsInfo::GetGroupColumnAt(int wanted) const
{
    POSITION position = m_lstGroupingColumns.FindIndex(wanted);
    return position != nullptr ? m_lstGroupingColumns.GetAt(position) : -1;
}

int CKTGridColumnsInfo::GetGroupPosition(int column) const
{
    int index = 0;
    for (POSITION p = m_lstGroupingColumns.GetHeadPosition(); p != nullptr; ++index)
        if (m_lstGroupingColumns.GetNext(p) == column) return index;
    return -1;
}

// ---- changes ----

int CKTGridColumnsInfo::InsertColumnItem(int position, LPCSTR caption, int width, int image, BOOL imageOnly)
{
    const int count = GetColumnCount();
    if (position < 0 || position > count) return -1;
    auto* item = new CKTGridColumnsItem(caption, width, image, imageOnly);
    m_arrColumns.InsertAt(position, item);
    // Columns at or after the insertion point move up by one, so ids kept elsewhere must follow.
    // Map keys cannot be changed in place, so the entries are copied out and entered again:
    // inserting at 2 turns sort columns 1 and 3 into 1 and 4.
    if (!m_mapSortColumn.IsEmpty()) {
        std::vector<std::pair<int, int>> moved;
        POSITION p = m_mapSortColumn.GetStartPosition();
        while (p != nullptr) {
            int column = 0, state = 0;
            m_mapSortColumn.GetNextAssoc(p, column, state);
            moved.emplace_back(column, state);
        }
        std::sort(moved.rbegin(), moved.rend());  // from the highest key down
        m_mapSortColumn.RemoveAll();
        for (auto& [column, state] : moved) m_mapSortColumn.SetAt(column >= position ? column + 1 : column, state);
    }
    for (POSITION p = m_lstGroupingColumns.GetHeadPosition(); p != nullptr;) {
        // GetNext returns a reference here, so the increment changes the list itself.
        int& column = m_lstGroupingColumns.GetNext(p);
        if (column >= position) ++column;
    }
    for (INT_PTR i = 0; i < m_arrColumnOrder.GetSize(); ++i)
        if (m_arrColumnOrder[i] >= position) ++m_arrColumnOrder[i];
    for (INT_PTR i = 0; i < m_arrSortingPriority.GetSize(); ++i)
        if (m_arrSortingPriority[i] >= position) ++m_arrSortingPriority[i];
    // Added only after the renumbering, which would otherwise shift the new id too. With an
    // explicit order, the new column appears last whatever its position.
    if (!m_arrColumnOrder.IsEmpty()) m_arrColumnOrder.Add(position);
    return position;
}

BOOL CKTGridColumnsInfo::RemoveGroupColumn(int column)
{
    POSITION position = m_lstGroupingColumns.Find(column);
    if (position == nullptr) return FALSE;
    m_lstGroupingColumns.RemoveAt(position);
    return TRUE;
}

int CKTGridColumnsInfo::InsertGroupColumn(int position, int column)
{
    // Taken out first, so position counts the groups without this column: moving 4 to position 2
    // in 4, 7, 2 leaves 7, 2 and then appends it, giving 7, 2, 4.
    RemoveGroupColumn(column);
    const int length = GetGroupColumnCount();
    if (position == length) {
        m_lstGroupingColumns.AddTail(column);
        return position;
    }
    POSITION before = m_lstGroupingColumns.FindIndex(position);
    if (before == nullptr) return -1;
    m_lstGroupingColumns.InsertBefore(before, column);
    return position;
}

BOOL CKTGridColumnsInfo::MoveColumn(int newPosition, int column)
{
    if (!GetColumnVisible(column)) return FALSE;
    CArray<int, int> shown;
    if (GetShownColumns(shown) == 0) return FALSE;
    std::vector<int> others;
    for (INT_PTR i = 0; i < shown.GetSize(); ++i)
        if (shown[i] != column) others.push_back(shown[i]);
    // The position counts the other shown columns and is held within range. With 0, 1, 2, 3 shown,
    // moving column 0 to position 2 gives 1, 2, 0, 3.
    newPosition = std::clamp<int>(newPosition, 0, static_cast<int>(others.size()));
    others.insert(others.begin() + newPosition, column);
    // From here on the order is explicit, even if it was model order before, and it holds only
    // shown columns.
    m_arrColumnOrder.RemoveAll();
    for (int c : others) m_arrColumnOrder.Add(c);
    OnColumnsChanged();
    return TRUE;
}

void CKTGridColumnsInfo::DeleteAllColumns()
{
    for (INT_PTR i = m_arrColumns.GetSize() - 1; i >= 0; --i) delete m_arrColumns[i];
    // The pointers just deleted and the lists of column ids are all cleared before the grid is
    // told, so its handler finds no stale entry.
    m_arrColumns.RemoveAll();
    m_mapSortColumn.RemoveAll();
    m_lstGroupingColumns.RemoveAll();
    m_arrColumnOrder.RemoveAll();
    m_arrSortingPriority.RemoveAll();
    OnColumnsChanged();
}

void CKTGridColumnsInfo::OnColumnsChanged()
{
    // Turning m_bEnableChangeHook off silences the grid, for instance around a series of changes.
    if (m_bEnableChangeHook && m_pWndList != nullptr) m_pWndList->OnHeaderChanged();
}
