// The grid's side of the column model: inserting columns and group
// columns, the sort setters and the header click's sort cycle, widths and
// the resize tracking line.
#include "toolkit/grid/KTGridCtrl.h"

#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "toolkit/grid/KTGridColumnsItem.h"
#include "toolkit/grid/KTGridWaitCursor.h"

CString CKTGridCtrl::GetColumnName(int column) const
{
    // A missing name comes back as an empty string, so callers need no null test.
    LPCSTR name = GetColumnsInfo().GetColumnName(column);
    return name != nullptr ? CString(name) : CString();
}

BOOL CKTGridCtrl::IsSortingActive() const
{
    return GetColumnsInfo().GetSortColumnCount() > 0;
}

BOOL CKTGridCtrl::IsGroupingActive() const
{
    return GetColumnsInfo().GetGroupColumnCount() > 0;
}

BOOL CKTGridCtrl::IsHeaderAreaReserved() const
{
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    // The area is given up when four things hold together: stretch mode, no header, at most one
    // column counted, and no group-by box. One of them failing keeps it reserved.
    return !(columns.IsStretchMode() && !m_bHeader && columns.GetColumnCount(TRUE) <= 1 && m_nGroupByBoxHeight <= 0);
}

int CKTGridCtrl::InsertColumn(int position, LPCSTR caption, int width, int image, BOOL imageOnly)
{
    const int minWidth = GetColumnMinWidth(position);
    // The minimum applies to positive widths. With a minimum of 20, a width of 5 becomes 20, while
    // 0 and negative values go through unchanged.
    if (width > 0 && width < minWidth) width = minWidth;
    m_bRebuildSortedRows = TRUE;
    return GetColumnsInfo().InsertColumnItem(position, caption, width, image, imageOnly);
}

int CKTGridCtrl::InsertGroupColumn(int position, int column)
{
    const int result = GetColumnsInfo().InsertGroupColumn(position, column);
    // The rows are marked for rebuilding even when the insert returned -1; the layout is redone
    // just on success and with a window.
    m_bRebuildSortedRows = TRUE;
    if (result != -1 && GetSafeHwnd() != nullptr) AdjustLayout();
    return result;
}

BOOL CKTGridCtrl::RemoveGroupColumn(int column)
{
    // A column that is not grouped changes nothing, and that is no failure.
    if (!GetColumnsInfo().RemoveGroupColumn(column)) return TRUE;
    // The mark is set before the rows are repositioned, so that step already knows the old order
    // no longer holds.
    m_bRebuildSortedRows = TRUE;
    RepositionRows();
    if (GetSafeHwnd() != nullptr) AdjustLayout();
    return TRUE;
}

void CKTGridCtrl::DeleteAllColumns()
{
    GetColumnsInfo().DeleteAllColumns();
    m_bRebuildSortedRows = TRUE;
}

// Records the sort and marks the rows, but leaves selection, row positions and layout alone.
// Callers can set several columns this way and reposition once afterwards; SetSortColumn does it
// all at once.
void CKTGridCtrl::MarkSortColumn(int column, BOOL ascending, BOOL add)
{
    GetColumnsInfo().SetSortColumn(column, ascending, add);
    m_bRebuildSortedRows = TRUE;
}

void CKTGridCtrl::SetSortColumn(int column, BOOL ascending, BOOL add)
{
    const CKTGridWaitCursor wait(m_bWaitCursor);
    // Ranges hold row positions in the display list, which would mean other rows after sorting, so
    // the selection is cleared first. This goes through SetCurSel and therefore also ends a
    // running edit.
    SelectRow(nullptr);
    GetColumnsInfo().SetSortColumn(column, ascending, add);
    m_bRebuildSortedRows = TRUE;
    // Without a window the mark is enough; there is no layout to bring up to date.
    if (GetSafeHwnd() == nullptr) return;
    RepositionRows();
    AdjustLayout();
}

void CKTGridCtrl::RemoveSortColumn(int column)
{
    GetColumnsInfo().RemoveSortColumn(column);
    m_bRebuildSortedRows = TRUE;
    if (GetSafeHwnd() == nullptr) return;
    RepositionRows();
    AdjustLayout();
}

void CKTGridCtrl::ToggleSortColumn(int column)
{
    constexpr DWORD kClickSorts = 0x4;
    if ((m_dwHeaderFlags & kClickSorts) == 0) return;
    const int state = GetColumnsInfo().GetSortState(column);
    if (IsMultipleSort() && state == -1) {
        RemoveSortColumn(column);
        return;
    }
    // State 0 sorts ascending and state 1 turns to descending. From -1 a single sort goes back to
    // ascending, while a multiple sort has already removed the column above. Repeated clicks thus
    // give up, down, up or up, down, none.
    SetSortColumn(column, state < 1, IsMultipleSort());
}

// Stores the width without OnHeaderChanged, so the caller has to see to the header and layout
// itself.
BOOL CKTGridCtrl::SetColumnWidthQuiet(int column, int width)
{
    if (column < 0 || column >= GetColumnCount()) return FALSE;
    const int minimum = GetColumnMinWidth(column);
    if (width > 0 && width < minimum) width = minimum;
    m_Columns.SetColumnWidthRaw(column, width);
    return TRUE;
}

BOOL CKTGridCtrl::SetColumnWidth(int column, int width)
{
    CKTGridColumnsInfo& columns = GetColumnsInfo();
    if (!columns.IsValidColumn(column) || !columns.ClampColumnWidth(column, width)) return FALSE;
    const BOOL done = columns.SetColumnWidth(column, width);
    // The header is told even when the columns report failure; just an invalid column or a refused
    // clamp returns before this.
    OnHeaderChanged();
    return done;
}

void CKTGridCtrl::TrackResizeLine(int x)
{
    if (GetSafeHwnd() == nullptr) return;
    CClientDC dc(this);
    CKTGridColumnsInfo& columns = GetColumnsInfo();
    const BOOL live = m_bLiveResize && !columns.IsStretchMode();
    // Lines are drawn by inverting pixels, so inverting the same rectangle again removes them. The
    // old line must go before its rectangle is overwritten. Live resizing draws none.
    if (!m_rectTrackLine.IsRectEmpty() && !live) dc.InvertRect(m_rectTrackLine);
    // A negative x ends the tracking: both lines are wiped and their rectangles emptied, so the
    // next call finds nothing to erase.
    if (x < 0) {
        m_rectTrackLine.SetRectEmpty();
        if (!m_rectColumnStartLine.IsRectEmpty()) dc.InvertRect(m_rectColumnStartLine);
        m_rectColumnStartLine.SetRectEmpty();
        return;
    }
    m_rectTrackLine.SetRect(x, m_rectList.top, x + 1, m_rectList.bottom);
    // The resized column's left edge.
    const int extra = GetGroupIndent() + GetExtraLeftOffset();
    int left = m_rectHeader.left, position = 0;
    BOOL first = TRUE;
    for (int c = columns.GetNextDisplayedColumn(position); c != -1 && c != m_nResizeColumn;
         c = columns.GetNextDisplayedColumn(position), first = FALSE)
        left += columns.GetColumnWidth(c) + (first ? extra : 0);
    // Frozen columns do not scroll, so the offset is taken off for the others alone.
    if (!columns.IsColumnFrozen(m_nResizeColumn)) left -= m_nHorzScrollOffset;
    if (live) {
        // The first displayed column also contains the indent, which is not part of its width.
        // With x 250, left 100 and an indent of 20 its width is 130; for a later column the loop
        // has already added the indent to left.
        int width = x - left - (m_nResizeColumn == columns.GetFirstDisplayedColumn() ? extra : 0);
        width = std::max(width, m_nBaseHeight);
        SetColumnWidth(m_nResizeColumn, width);
        AdjustLayout();
        return;
    }
    const CRect start(left, m_rectList.top, left + 1, m_rectList.bottom);
    // The start line is redrawn just when it has moved; inverting it again in the same place would
    // erase it.
    if (start != m_rectColumnStartLine) {
        if (!m_rectColumnStartLine.IsRectEmpty()) dc.InvertRect(m_rectColumnStartLine);
        m_rectColumnStartLine = start;
        dc.InvertRect(m_rectColumnStartLine);
    }
    dc.InvertRect(m_rectTrackLine);
}
