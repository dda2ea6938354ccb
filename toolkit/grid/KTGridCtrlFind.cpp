// The grid's search: the find dialog's requests, the walk over the cells
// row by row or column by column in either direction, and the comparison
// of one cell's display text with the searched text.
#include <cstring>

#include "platform/user/Keyboard.h"
#include "toolkit/dialogs/KTBaseFindDlg.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridWaitCursor.h"

namespace {

// The characters that end a word for whole-word matching.
constexpr char kWordSeparators[] = " \t\n,./?<>;:\"'{[}]~`%^&*()-+=!";

// strchr also finds the terminating null, so '\0' is ruled out first. FindWholeWord uses '\0' for
// either end of the text and tests it on its own. An underscore is not in the list, so "cat" in
// "cat_1" is no whole word.
BOOL IsWordSeparator(char c) { return c != '\0' && std::strchr(kWordSeparators, c) != nullptr; }

CString LowerCopy(const CString& text)
{
    // CharLowerA writes in place, so it works on the buffer of a copy and the caller's text keeps
    // its case.
    CString copy = text;
    CharLowerA(copy.GetBuffer());
    copy.ReleaseBuffer();
    return copy;
}

// An occurrence of `what` at or after `from` whose neighbours are word ends.
BOOL FindWholeWord(const CString& text, const CString& what)
{
    const int length = what.GetLength();
    for (int from = 0; from < text.GetLength() && length > 0;) {
        // For "cat" in "category cat" the first hit is at 0 and is followed by 'e', so the search
        // goes on from 1. The next hit is at 9, after a space and at the end of the text, and
        // counts.
        const int d = text.Find(what, from);
        if (d < 0) return FALSE;
        const char before = d > 0 ? text[d - 1] : '\0';
        const char after = d + length < text.GetLength() ? text[d + length] : '\0';
        if ((before == '\0' || IsWordSeparator(before)) && (after == '\0' || IsWordSeparator(after))) return TRUE;
        // Overlapping occurrences count: the next one may start inside this one.
        from = d + 1;
    }
    return FALSE;
}

}  // namespace

DWORD& CKTGridCtrl::LastFindScope()
{
    // One value for all grids of the process, as with the last text and flags, so a search can be
    // repeated from another grid. The initial 0x10 searches cells only, row by row.
    static DWORD scope = 0x10;
    return scope;
}

// ---- the dialog's requests ----

LRESULT CKTGridCtrl::OnFindReplace(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    // Without a dialog the request repeats the last search with the stored text, flags and scope,
    // then gives the focus back to the grid.
    if (m_pFindDialog == nullptr) {
        if (!FindItem(LastFindText(), LastFindFlags(), LastFindScope())) OnFindNotFound(LastFindText());
        SetFocus();
        return 0;
    }
    if (m_pFindDialog->IsTerminating()) return 0;
    LastFindText() = m_pFindDialog->GetFindString();
    LastFindFlags() = static_cast<DWORD>(m_pFindDialog->GetFlags());
    // Cells are searched each time. Row texts are added only where the grid allows it.
    LastFindScope() = 0x10 | (CanFindInRowTexts() ? 0x20 : 0);
    // The search notifies the owner, who may close the dialog meanwhile. The pointer is kept only
    // for comparing, and the dialog gets the focus back only if it is still the grid's.
    CKTBaseFindDlg* dialog = m_pFindDialog;
    if (!FindItem(LastFindText(), LastFindFlags(), LastFindScope())) OnFindNotFound(LastFindText());
    if (m_pFindDialog == dialog) dialog->FocusDialog();
    return 0;
}

BOOL CKTGridCtrl::FindItem(LPCSTR text, DWORD findFlags, DWORD scopeFlags)
{
    if (m_bVirtualMode) return FALSE;
    DAVI_GRID_FINDREPLACE_PARAM request;
    request.lpszFind = text;
    SetFindRequest(request, findFlags, scopeFlags);
    // Only searching is done here, so a request with a replace flag ends before the walk.
    if ((findFlags & (FR_REPLACE | FR_REPLACEALL)) != 0) return FALSE;
    CKTGridItemID found;
    BOOL hit = FALSE;
    {
        // The inner scope destroys the wait object before OnFindResult selects the cell and calls
        // the owner.
        const CKTGridWaitCursor wait(m_bWaitCursor);
        // A start of (-1, -1) lets Find begin from the active cell.
        hit = Find(found, CKTGridItemID(-1, -1), request);
    }
    if (hit) OnFindResult(text, found);
    return hit;
}

// ---- the walk ----

BOOL CKTGridCtrl::IsValidItemId(CKTGridItemID id) const
{
    // The column is checked against all columns, shown or not, and the row against the display
    // list.
    return id.m_nColumn >= 0 && id.m_nColumn < GetColumnCount() && id.m_nRow >= 0 &&
           id.m_nRow < static_cast<int>(GetDisplayRows().GetCount());
}

// Steps to the neighbouring cell in display order and wraps at both ends. With 10 rows and 3 shown
// columns, going forward by rows from row 9, position 2 gives position 3, then row 10, and both
// are past the end, so the result is row 0, position 0.
CKTGridItemID CKTGridCtrl::GetNextItemId(CKTGridItemID id, BOOL forward, BOOL byColumns)
{
    if (id.m_nRow < 0 && id.m_nColumn < 0) return id;
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    const int lastRow = (m_bVirtualMode ? m_nVirtualRows : static_cast<int>(GetDisplayRows().GetCount())) - 1;
    const int lastPosition = columns.GetColumnCount(TRUE) - 1;
    int row = id.m_nRow;
    int position = columns.GetColumnPosition(id.m_nColumn);
    // A column that is not displayed has no position. In row order the step below then lands on
    // the first displayed column going forward, or on the last going back.
    if (position < 0) position = forward ? -1 : lastPosition + 1;
    const int step = forward ? 1 : -1;
    if (byColumns) {
        row += step;
        if (row > lastRow || row < 0) {
            position += step;
            row = forward ? 0 : lastRow;
            if (position > lastPosition || position < 0) position = forward ? 0 : lastPosition;
        }
    } else {
        position += step;
        if (position > lastPosition || position < 0) {
            row += step;
            position = forward ? 0 : lastPosition;
            if (row > lastRow || row < 0) row = forward ? 0 : lastRow;
        }
    }
    return CKTGridItemID(row, columns.GetDisplayedColumnAt(position));
}

BOOL CKTGridCtrl::Find(CKTGridItemID& found, CKTGridItemID start, const DAVI_GRID_FINDREPLACE_PARAM& request)
{
    if (request.lpszFind == nullptr || *request.lpszFind == '\0' || m_bVirtualMode) return FALSE;
    const BOOL special = m_idActive.m_nRow == -2 && m_idActive.m_nColumn == -2;
    const CKTGridItemID base = special || m_idActive.m_nRow >= 0 || m_idActive.m_nColumn >= 0 ? m_idActive : CKTGridItemID(0, 0);
    if (start.m_nRow < 0 && start.m_nColumn < 0 && !(start.m_nRow == -2 && start.m_nColumn == -2)) start = base;
    const BOOL forward = request.bNext != 0;
    // Moving on by one cell keeps a repeated search from finding the active cell again.
    if (!request.bStartHere) start = GetNextItemId(start, forward, request.nOrder == 1);
    const RowList& rows = GetDisplayRows();
    const int lastRow = static_cast<int>(rows.GetCount()) - 1;
    found = start;
    if (found.m_nRow < 0) found.m_nRow = forward ? 0 : lastRow;
    if (!IsValidItemId(found)) return FALSE;
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    if (request.nOrder == 1) {
        // Column order looks at cells only, so a scope without them finds nothing.
        if ((request.nScope & 0x10) == 0) return FALSE;
        const int count = columns.GetColumnCount(TRUE);
        int startRow = found.m_nRow;
        for (int p = forward ? 0 : count - 1, seen = 0; p >= 0 && p < count; p += forward ? 1 : -1) {
            const int column = columns.GetDisplayedColumnAt(p);
            // Columns before the starting one are passed over until it is met. From row 5 of a
            // column, going forward, that column is searched from row 5 and the ones after it from
            // row 0.
            if (!seen && column != found.m_nColumn) continue;
            seen = 1;
            int row = -1;
            if (FindInColumn(column, row, startRow, request) != nullptr) {
                found = CKTGridItemID(row, column);
                return TRUE;
            }
            startRow = forward ? 0 : lastRow;
        }
        return FALSE;
    }
    if (request.nOrder != 0) return FALSE;
    int startColumn = found.m_nColumn;
    for (POSITION p = rows.FindIndex(found.m_nRow); p != nullptr;) {
        CKTGridRow* row = forward ? rows.GetNext(p) : rows.GetPrev(p);
        if (!row->IsShown()) continue;
        if ((request.nScope & 0x10) != 0) {
            // The id comes from the row itself rather than from a counter, as hidden rows are
            // skipped on the way.
            found.m_nRow = row->GetRowId();
            int column = -1;
            if (FindInRow(row, column, startColumn, request) != nullptr) {
                found.m_nColumn = column;
                return TRUE;
            }
            startColumn = forward ? 0 : columns.GetLastDisplayedColumn();
        }
        int position = 0;
        // A row's text is tried only after its cells have failed. Such a hit has column -1, which
        // tells OnFindResult that there is no column to scroll to.
        if ((request.nScope & 0x20) != 0 && FindInRowText(row, position, 0, request)) {
            found = CKTGridItemID(row->GetRowId(), -1);
            return TRUE;
        }
    }
    return FALSE;
}

// Searches the displayed columns from `start` in the direction of the request. `column` is written
// for each cell compared, so after a miss it holds the last one tried and only the returned item
// tells of a hit.
CKTGridItem* CKTGridCtrl::FindInRow(CKTGridRow* row, int& column, int start, const DAVI_GRID_FINDREPLACE_PARAM& request)
{
    if (row == nullptr || !row->HasItems()) return nullptr;
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    const int count = columns.GetColumnCount(TRUE);
    const BOOL forward = request.bNext != 0;
    BOOL started = FALSE;
    for (int p = forward ? 0 : count - 1; p >= 0 && p < count; p += forward ? 1 : -1) {
        const int c = columns.GetDisplayedColumnAt(p);
        started = started || c == start;
        // A request column of -1 means any column. Otherwise the other cells of the row are passed
        // over.
        if (!started || (request.nColumn != -1 && request.nColumn != c)) continue;
        CKTGridItem* item = row->GetItem(c);
        if (item == nullptr) continue;
        column = c;
        if (IsItemMatch(item, request)) return item;
    }
    return nullptr;
}

// Here `start` is an index into the display list, and one out of range gives a null position and
// so no hit. As in FindInRow, `row` may be written without a match.
CKTGridItem* CKTGridCtrl::FindInColumn(int column, int& row, int start, const DAVI_GRID_FINDREPLACE_PARAM& request)
{
    if (column < 0 || column >= GetColumnCount()) return nullptr;
    const RowList& rows = GetDisplayRows();
    const BOOL forward = request.bNext != 0;
    for (POSITION p = rows.FindIndex(start); p != nullptr;) {
        CKTGridRow* candidate = forward ? rows.GetNext(p) : rows.GetPrev(p);
        CKTGridItem* item = candidate->IsShown() ? candidate->GetItem(column) : nullptr;
        // Hidden rows and rows without a cell in this column are skipped alike.
        if (item == nullptr) continue;
        row = candidate->GetRowId();
        if (IsItemMatch(item, request)) return item;
    }
    return nullptr;
}

BOOL CKTGridCtrl::FindInRowText(CKTGridRow* row, int& position, int start, const DAVI_GRID_FINDREPLACE_PARAM& request)
{
    if (row == nullptr || request.lpszFind == nullptr) return FALSE;
    CString text;
    row->GetName(text);
    if (request.bCase) {
        position = text.Find(request.lpszFind, start);
        return position >= 0;
    }
    return LowerCopy(text).Find(LowerCopy(request.lpszFind)) >= 0;
}

// ---- one cell ----

BOOL CKTGridCtrl::IsItemMatch(CKTGridItem* item, const DAVI_GRID_FINDREPLACE_PARAM& request)
{
    return item != nullptr && IsTextMatch(item->GetLabel(), request);
}

BOOL CKTGridCtrl::IsTextMatch(const CString& label, const DAVI_GRID_FINDREPLACE_PARAM& request)
{
    if (request.lpszFind == nullptr) return FALSE;
    if (request.bCase && !request.bWholeWord && !request.bWholeCell) return label.Find(request.lpszFind) >= 0;
    const CString text = request.bCase ? label : LowerCopy(label);
    // Without case matching both sides are lower-cased, so the comparisons below can be exact.
    const CString what = request.bCase ? CString(request.lpszFind) : LowerCopy(request.lpszFind);
    // Whole cell is tested before whole word and wins when both are set.
    if (request.bWholeCell) return text == what;
    if (!request.bWholeWord || request.bStart) {
        const int at = text.Find(what);
        return request.bStart ? at == 0 : at >= 0;
    }
    return FindWholeWord(text, what);
}
