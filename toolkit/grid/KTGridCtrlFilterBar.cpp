// The grid's filter bar: one edit per column and a clear button, their
// place in the bar, the texts they store, the focus moving along the bar
// and the filter applied to the rows.
#include <algorithm>

#include "platform/user/Keyboard.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridFilterEdit.h"
#include "toolkit/grid/KTGridMessages.h"

namespace {

CString FilterTextOf(LPCSTR text, BOOL lower)
{
    // Null is stored as an empty text, which SetFilterText takes as no filter.
    CString stored = text != nullptr ? text : "";
    if (lower && !stored.IsEmpty()) {
        // The letters are changed in place in the string's own buffer, and ReleaseBuffer must
        // follow before the string is used again.
        CharLowerA(stored.GetBuffer());
        stored.ReleaseBuffer();
    }
    return stored;
}

}  // namespace

CKTGridFilterEdit* CKTGridCtrl::GetFilterEdit(int column) const
{
    // A column without a filter window, or with one of another class, gives null.
    return dynamic_cast<CKTGridFilterEdit*>(GetColumnsInfo().GetColumnFilterWnd(column));
}

CKTGridFilterEdit* CKTGridCtrl::CreateFilterEdit(int column, LPCSTR prompt)
{
    auto* edit = new CKTGridFilterEdit(this, column);
    // Control ids follow the clear button's: column 0 gets kFilterClearId + 1. The edit starts
    // hidden and without size; LayoutFilterBar places and shows it.
    if (!edit->Create(WS_CHILD | ES_AUTOHSCROLL, CRect(), this, static_cast<UINT>(kFilterClearId + 1 + column))) {
        // On failure the column keeps a null window, so the next AdjustFilterBarEdits tries again.
        delete edit;
        return nullptr;
    }
    edit->SendMessage(WM_SETFONT, SendMessage(WM_GETFONT), FALSE);
    edit->EnableSearchMode(TRUE, prompt != nullptr ? prompt : "");
    edit->SetVerticalAlignment(6);
    const int margin = GetTextMargin();
    edit->SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                      MAKELONG(margin - m_nEditLeftMargin, margin - m_nEditRightMargin));
    return edit;
}

void CKTGridCtrl::AdjustFilterBarEdits()
{
    if (!m_bFilterBar || GetSafeHwnd() == nullptr) return;
    // The button and the edits are created only where they are missing, so this may run again
    // after columns are added.
    if (m_btnFilterClear.GetSafeHwnd() == nullptr)
        m_btnFilterClear.Create("", WS_CHILD | BS_PUSHBUTTON, CRect(), this, kFilterClearId);
    CKTGridColumnsInfo& columns = GetColumnsInfo();
    for (int c = 0; c < columns.GetColumnCount(); ++c) {
        CKTGridColumnsItem* item = columns.GetColumn(c);
        if (item->m_pFilterWnd == nullptr) item->m_pFilterWnd = CreateFilterEdit(c, m_strFilterPrompt);
    }
    UpdateFilterEditFonts();
}

void CKTGridCtrl::UpdateFilterEditFonts()
{
    if (!m_bFilterBar || GetSafeHwnd() == nullptr) return;
    const int margin = ScaleForWindow(3);
    // These margins replace the ones set at creation and are computed anew from the window's
    // scale. The low word is the left margin, the high word the right one.
    const LPARAM margins = MAKELONG(margin - m_nEditLeftMargin, margin - m_nEditRightMargin);
    const WPARAM font = static_cast<WPARAM>(SendMessage(WM_GETFONT));
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    for (int c = 0; c < columns.GetColumnCount(); ++c) {
        CWnd* edit = columns.GetColumnFilterWnd(c);
        if (edit == nullptr || edit->GetSafeHwnd() == nullptr) continue;
        edit->SendMessage(WM_SETFONT, font, TRUE);
        edit->SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, margins);
    }
}

// ---- placing ----

void CKTGridCtrl::LayoutFilterBar()
{
    if (!m_bFilterBar) return;
    const int dpi = GetWindowDpi();
    int right = m_rectFilterBar.right;
    // The vertical scroll bar covers the right end of the bar, so its width is taken off, except
    // in a list-like grid.
    if (m_wndScrollVert.GetSafeHwnd() != nullptr && m_bVertScrollBar && m_nVertScrollTotal >= 1 && !IsListLike())
        right -= globalData.GetSystemMetricsForDpi(SM_CXVSCROLL, dpi);
    const BOOL empty = m_rectFilterBar.IsRectEmpty();
    constexpr UINT kPlace = SWP_NOZORDER | SWP_NOACTIVATE;
    if (m_btnFilterClear.GetSafeHwnd() != nullptr) {
        const int width = std::min(m_rectRowHeader.Width(), right - m_rectFilterBar.left);
        // The clear button sits over the row header and shows only while some filter is stored and
        // the header is at least m_nBaseHeight wide.
        if (empty || width < m_nBaseHeight || m_lstFilterParams.IsEmpty()) {
            m_btnFilterClear.ShowWindow(SW_HIDE);
        } else {
            if (!m_btnFilterClear.IsWindowVisible()) m_btnFilterClear.ShowWindow(SW_SHOWNOACTIVATE);
            m_btnFilterClear.SetWindowPos(nullptr, m_rectFilterBar.left, m_rectFilterBar.top, width - 1,
                                          m_rectFilterBar.Height() - 1, kPlace);
            m_btnFilterClear.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
        }
    }
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    const int last = columns.GetLastDisplayedColumn();
    int position = 0;
    for (int c = columns.GetNextDisplayedColumn(position); c != -1; c = columns.GetNextDisplayedColumn(position)) {
        CWnd* edit = columns.GetColumnFilterWnd(c);
        if (edit == nullptr || edit->GetSafeHwnd() == nullptr) continue;
        CRect rect;
        columns.GetColumnRect(c, rect);
        rect.top = m_rectFilterBar.top;
        rect.bottom = m_rectFilterBar.bottom - 1;
        int left = m_rectFilterBar.left + m_rectRowHeader.Width();
        // Edits of scrolling columns are cut at the end of the frozen ones, which they would
        // otherwise cover while scrolled.
        if (!columns.IsColumnFrozen(c)) left += columns.GetFrozenWidth();
        // With the bar at 0, a row header of 30 and frozen columns of 60, a column at 50 to 150 is
        // cut to 90 to 149. At a base height of 20 its width of 59 passes the minimum of 40 below.
        rect.left = std::max<int>(rect.left, left);
        rect.right = std::min<int>(rect.right - 1, right);
        if (IsListLike() && c == last) rect.right = right;
        if (empty || rect.Width() < 2 * m_nBaseHeight) {
            // An edit too narrow to type in is hidden, and the focus step below is skipped for it.
            edit->ShowWindow(SW_HIDE);
            continue;
        }
        edit->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), kPlace | SWP_FRAMECHANGED);
        edit->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
        if (!edit->IsWindowVisible()) edit->ShowWindow(SW_SHOWNOACTIVATE);
        // An edit that was hidden while its column was out of view gets the focus back here, once
        // it is shown again.
        if (c == m_nFilterBarFocusColumn) edit->SetFocus();
    }
}

// ---- texts ----

void CKTGridCtrl::SetFilterText(int column, LPCSTR text)
{
    if (GetSafeHwnd() == nullptr || column < 0 || column >= GetColumnCount()) return;
    POSITION found = nullptr;
    for (POSITION p = m_lstFilterParams.GetTailPosition(); p != nullptr && found == nullptr;) {
        // GetPrev moves p on, so the position of the entry is kept before the call.
        const POSITION at = p;
        if (m_lstFilterParams.GetPrev(p).nColumn == column) found = at;
    }
    // The text is brought to its stored form before it is compared, so with case ignored, typing
    // ABC over abc is no change and does not filter again.
    const CString stored = FilterTextOf(text, m_bFilterCaseInsensitive);
    BOOL changed = FALSE;
    if (!stored.IsEmpty()) {
        if (found == nullptr) {
            m_lstFilterParams.AddTail(DAVI_GRID_FILTER_PARAM{column, stored});
            changed = TRUE;
        } else if (m_lstFilterParams.GetAt(found).strFilter != stored) {
            m_lstFilterParams.GetAt(found).strFilter = stored;
            changed = TRUE;
        }
    } else if (found != nullptr) {
        // An empty text removes the entry instead of storing it, which lets LayoutFilterBar hide
        // the clear button when the list is empty. The old text must be read before the entry
        // goes.
        changed = !m_lstFilterParams.GetAt(found).strFilter.IsEmpty();
        m_lstFilterParams.RemoveAt(found);
    }
    if (!changed) return;
    // The filter is applied before the owner is told, so the owner finds the rows already
    // filtered, unless the lock of ClearFilterBar holds the filter back.
    ApplyFilter(column);
    NotifyOwner(VIVI_GRID_FILTERBAR_CHANGED, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(this));
}

void CKTGridCtrl::ClearFilterBar()
{
    if (GetSafeHwnd() == nullptr) return;
    // While the lock is set ApplyFilter returns at once, so emptying many edits costs one filter
    // run at the end, not one for each edit.
    m_bFilterApplyLocked = TRUE;
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    for (int c = 0; c < columns.GetColumnCount(); ++c) {
        CWnd* edit = columns.GetColumnFilterWnd(c);
        if (edit != nullptr && edit->GetSafeHwnd() != nullptr) edit->SetWindowText("");
    }
    // Without this reset, the layout started by ApplyFilter would put the focus back into a filter
    // edit.
    m_nFilterBarFocusColumn = -1;
    m_bFilterApplyLocked = FALSE;
    ApplyFilter(-1);
    SetFocus();
}

// ---- focus ----

void CKTGridCtrl::SetFilterBarFocusColumn(int column)
{
    // The value -1 means no column; any other number outside the columns is ignored and the old
    // one stays.
    if (column == -1 || (column >= 0 && column < GetColumnCount())) m_nFilterBarFocusColumn = column;
}

void CKTGridCtrl::MoveFilterBarFocus(BOOL backwards)
{
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    if (m_nFilterBarFocusColumn < 0 || m_nFilterBarFocusColumn >= GetColumnCount()) return;
    // Moves go by displayed position, not by column number, so hidden columns are skipped and
    // reordered ones are met in the order shown. At either end the column stays: with three shown,
    // position 2 has no next one.
    const int p = columns.GetColumnPosition(m_nFilterBarFocusColumn);
    const int n = columns.GetColumnCount(TRUE);
    int column = m_nFilterBarFocusColumn;
    if (backwards && p > 0 && p <= n - 1)
        column = columns.GetDisplayedColumnAt(p - 1);
    else if (!backwards && p >= 0 && p < n - 1)
        column = columns.GetDisplayedColumnAt(p + 1);
    FocusFilterEdit(column);
}

void CKTGridCtrl::FocusFilterEdit(int column)
{
    if (!m_bFilterBar || GetSafeHwnd() == nullptr) return;
    CWnd* edit = GetColumnsInfo().GetColumnFilterWnd(column);
    if (edit == nullptr || edit->GetSafeHwnd() == nullptr) return;
    // The column is stored before scrolling, because a layout on the way uses it to decide which
    // edit gets the focus.
    m_nFilterBarFocusColumn = column;
    EnsureVisibleColumn(column, nullptr);
    // The edit may still be hidden as too narrow; the grid then takes the focus itself.
    if (edit->IsWindowVisible())
        edit->SetFocus();
    else
        SetFocus();
}

// ---- applying ----

void CKTGridCtrl::ApplyFilter(int column)
{
    if (m_bFilterApplyLocked) return;
    BOOL expanded = FALSE;
    const BOOL highlight = m_clrFilterHighlight != CKTGridColorData::kNoColor;
    // Old match marks are cleared before the new filter runs, in the given column or, for -1, in
    // all of them. Virtual mode skips this pass over the rows.
    if ((highlight || m_bFilterExpandGroups) && !m_bVirtualMode) {
        const RowList& rows = GetDisplayRows();
        for (POSITION p = rows.GetHeadPosition(); p != nullptr;) {
            CKTGridRow* row = rows.GetNext(p);
            for (int c = 0; highlight && c < row->GetItemCount(); ++c)
                if (CKTGridItem* item = row->GetItem(c); item != nullptr && (column == -1 || c == column))
                    item->SetFilterMatch(0);
            if (m_bFilterExpandGroups && row->IsGroup() && !row->IsExpanded()) {
                const BOOL inLayout = m_bInAdjustLayout;
                // ExpandRow runs as if a layout were already under way, and the layout calls after
                // the loop do the work once. The earlier value is put back, since this may itself
                // run inside a layout.
                m_bInAdjustLayout = TRUE;
                ExpandRow(row, TRUE);
                m_bInAdjustLayout = inLayout;
                expanded = TRUE;
            }
        }
    }
    // The selection is dropped before the layout, as the filter may hide the row it is on.
    SetCurSel(CKTGridItemID(), 0, TRUE);
    if (expanded) {
        const BOOL rebuild = m_bRebuildSortedRows;
        // Expanded groups need a layout of their own first, with the rebuilding of the sorted rows
        // held back; the flag is restored for the second layout, which runs in either case.
        m_bRebuildSortedRows = FALSE;
        AdjustLayout();
        m_bRebuildSortedRows = rebuild;
    }
    AdjustLayout();
    if (expanded && GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
