// The serialise manager's paste and drop: the text, cell and row pasters.
// A test runs the same code with nothing in the grid changed. An action
// checks everything first, writes the destination, and only then clears or
// removes the source of a move or a cut.
#include <algorithm>

#include "platform/com/ComSupport.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/CMemFile.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridRow.h"
#include "toolkit/grid/KTGridSerializeManager.h"

namespace {

const CKTGridItemID kNoOrigin(-1, -1);

// An origin is absent when row and column are both negative, except for the pair (-2, -2), which
// counts as present. So (-1, -1) gives FALSE, while (-1, 3), (4, -1) and (-2, -2) give TRUE.
BOOL HasOrigin(CKTGridItemID origin)
{
    return !(origin.m_nRow < 0 && origin.m_nColumn < 0) || (origin.m_nRow == -2 && origin.m_nColumn == -2);
}

// The count comes straight from the data, so the caller must check it before looping on it. A read
// past the end throws, which ReadCellRanges and PasteRows turn into FALSE.
LONG ReadPasteCount(CArchive& archive)
{
    LONG value = 0;
    archive >> value;
    return value;
}

BOOL RangesHold(const std::vector<CKTGridRange>& ranges, int row, int column)
{
    for (const CKTGridRange& r : ranges)
        if (r.ContainsRow(row) && r.ContainsColumn(column)) return TRUE;
    return FALSE;
}

}  // namespace

// ---- entry points ----

BOOL CKTGridSerializeManager::CanDrop(CKTGridItemID target, CKTGridItemID origin, BOOL move, BOOL insertBelow)
{
    // The mode is a member that the steps below Dispatch read, and it keeps its value after the
    // call, so each entry point sets it first.
    m_bCheckOnly = TRUE;
    return Dispatch(target, origin, move, insertBelow);
}

BOOL CKTGridSerializeManager::Drop(CKTGridItemID target, CKTGridItemID origin, BOOL move, BOOL insertBelow)
{
    m_bCheckOnly = FALSE;
    return Dispatch(target, origin, move, insertBelow);
}

BOOL CKTGridSerializeManager::CanPaste(CKTGridItemID target, BOOL cut, BOOL /*redraw*/)
{
    m_bCheckOnly = TRUE;
    return Dispatch(target, kNoOrigin, cut, FALSE);
}

BOOL CKTGridSerializeManager::Paste(CKTGridItemID target, BOOL cut, BOOL /*redraw*/)
{
    m_bCheckOnly = FALSE;
    return Dispatch(target, kNoOrigin, cut, FALSE);
}

// Chooses the paster from what was copied. A first range without data means plain text, and this
// is tested before the mode, so text goes to PasteText even when m_nMode is 1.
BOOL CKTGridSerializeManager::Dispatch(CKTGridItemID target, CKTGridItemID origin, BOOL move, BOOL insertBelow)
{
    if (m_ranges.empty()) return FALSE;
    if (m_ranges.front().data.empty()) return PasteText(target);
    if (m_nMode == 1) return PasteRows(target, origin, move, insertBelow);
    return PasteCells(target, origin, move);
}

// ---- shared steps ----

BOOL CKTGridSerializeManager::GetDropRange(CKTGridItemID target, CKTGridItemID origin, CKTGridRange& range)
{
    RefreshBounds();
    if (m_ranges.empty()) return FALSE;
    CKTGridItemID at;
    if (m_ranges.front().data.empty()) {
        at = CKTGridItemID(target.m_nRow, m_pGrid->GetColumnsInfo().GetColumnPosition(target.m_nColumn));
        if (at.m_nRow < 0 || at.m_nColumn < 0) return FALSE;
    } else {
        at = PasteOrigin(target, origin);
    }
    return GetTargetRange(range, at);
}

// Returns the offset to add to the copied ranges, which are stored relative to their block; the
// column is a display position, not an index. Without an origin the block starts at the target.
// With one it moves by the distance dragged: a block at row offset 4, grabbed at row 5 and dropped
// on row 9, goes to 4 + (9 - 5) = 8.
CKTGridItemID CKTGridSerializeManager::PasteOrigin(CKTGridItemID target, CKTGridItemID origin) const
{
    const CKTGridColumnsInfo& columns = m_pGrid->GetColumnsInfo();
    if (!HasOrigin(origin)) {
        const int position = columns.GetColumnPosition(target.m_nColumn);
        return CKTGridItemID(std::max(target.m_nRow, 0), std::max(position, 0));
    }
    int columnChange = 0, rowChange = 0;
    // A -1 on either side, or a block of whole rows, leaves the column where it was; the row test
    // below does the same for whole columns.
    if (target.m_nColumn != -1 && origin.m_nColumn != -1 && !m_bWholeRows) {
        const int to = columns.GetColumnPosition(target.m_nColumn);
        const int from = columns.GetColumnPosition(origin.m_nColumn);
        if (to >= 0 && from >= 0) columnChange = to - from;
    }
    if (target.m_nRow != -1 && origin.m_nRow != -1 && !m_bWholeColumns) rowChange = target.m_nRow - origin.m_nRow;
    return CKTGridItemID(std::max(m_nRowOffset + rowChange, 0), std::max(m_nColumnOffset + columnChange, 0));
}

// Tests every target range before a write. The moved ranges hold column positions, so ToIndexes
// comes before CanReplaceRange. confirmed lives outside the loop so that an answer given for one
// range carries over to the next. Both callers skip this step in a test, so a test puts no
// question.
BOOL CKTGridSerializeManager::CheckTargets(CKTGridItemID origin, BOOL ask)
{
    BOOL confirmed = FALSE;
    for (const SerializedRange& copied : m_ranges) {
        CKTGridRange range = Moved(copied.range, origin.m_nRow, origin.m_nColumn);
        if (!FitsGrid(range) || !ToIndexes(range)) return FALSE;
        if (!m_pGrid->CanReplaceRange(range, ask, confirmed, 1)) return FALSE;
    }
    return TRUE;
}

void CKTGridSerializeManager::InvalidateBlock(CKTGridItemID offset)
{
    CKTGridRange range;
    if (m_pGrid->GetSafeHwnd() == nullptr || !GetTargetRange(range, offset)) return;
    CRect rect = m_pGrid->GetRangeRect(range, FALSE);
    // This has to come before the rectangle grows: an empty one, once inflated, would invalidate
    // pixels the block does not occupy.
    if (rect.IsRectEmpty()) return;
    rect.InflateRect(2, 1, 2, 2);
    m_pGrid->InvalidateRect(rect, TRUE);
}

// ---- cells ----

BOOL CKTGridSerializeManager::PasteCells(CKTGridItemID target, CKTGridItemID origin, BOOL move)
{
    RefreshBounds();
    const CKTGridItemID at = PasteOrigin(target, origin);
    if (m_bCheckOnly) return ReadCellRanges(at, TRUE);
    std::vector<CKTGridRange> destination;
    for (const SerializedRange& copied : m_ranges) destination.push_back(Moved(copied.range, at.m_nRow, at.m_nColumn));
    // Everything is checked before anything changes: the targets (with the
    // one question), every image, and the source cells a move clears.
    if (!CheckTargets(at, TRUE) || !ReadCellRanges(at, TRUE)) return FALSE;
    if (move && !CanClearSources(destination)) return FALSE;
    // The images are read again from their start, this time to write them. A failure returns
    // before any source cell is cleared.
    if (!ReadCellRanges(at, FALSE)) return FALSE;
    // Only cells outside the destination are cleared. A block on rows 3 to 4 moved to rows 4 to 5
    // has row 3 cleared, since row 4 already holds pasted cells.
    const BOOL cleared = !move || ClearSourcesOutside(destination);
    InvalidateBlock(CKTGridItemID(m_nRowOffset, m_nColumnOffset));
    SelectPasted(destination);
    InvalidateBlock(at);
    return cleared;
}

// Opens a fresh archive on each range's bytes, so the same data can be read once to check and once
// to write. An exception from damaged data becomes FALSE. Ranges already written at that point
// stay written, which is why the checking pass has to come first.
BOOL CKTGridSerializeManager::ReadCellRanges(CKTGridItemID origin, BOOL checkOnly)
{
    for (SerializedRange& copied : m_ranges) {
        const CKTGridRange range = Moved(copied.range, origin.m_nRow, origin.m_nColumn);
        if (!FitsGrid(range) || copied.data.empty()) return FALSE;
        try {
            CMemFile file(copied.data.data(), static_cast<UINT>(copied.data.size()));
            CArchive archive(&file, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
            if (!ReadCellImage(archive, range, checkOnly)) return FALSE;
        } catch (CException* error) {
            error->Delete();
            return FALSE;
        } catch (const _com_error&) {
            return FALSE;
        }
    }
    return TRUE;
}

// Reads a count for each row, then that many items. Items are placed by display position and then
// mapped to a column index, so they follow the grid's present column order: with m_nLeft 2, the
// item for j = 1 goes to position 3. A row with fewer items than the block is wide leaves its
// remaining cells untouched.
BOOL CKTGridSerializeManager::ReadCellImage(CArchive& archive, const CKTGridRange& range, BOOL checkOnly)
{
    const CKTGridColumnsInfo& columns = m_pGrid->GetColumnsInfo();
    const int visible = columns.GetColumnCount(TRUE);
    const int width = range.m_nRight - range.m_nLeft + 1;
    if (width < 1) return FALSE;
    RowCursor rows = RowsFrom(range.m_nTop);
    for (int id = range.m_nTop; id <= range.m_nBottom; ++id) {
        const LONG count = ReadPasteCount(archive);
        // Never more cells than the checked block is wide.
        if (count < 0 || count > visible || count > width) return FALSE;
        CKTGridRow* row = rows.Next();
        if (id > m_nLastRow) row = nullptr;
        if (row == nullptr) return FALSE;
        for (int j = 0; j < count; ++j) {
            const int position = range.m_nLeft + j;
            const int column = position < visible ? columns.OrderToIndex(position) : -1;
            if (column < 0 || column >= row->GetItemCount() || row->GetItem(column) == nullptr) return FALSE;
            if (!m_pGrid->ReplaceItem(archive, row, column, checkOnly, m_bOwnData)) return FALSE;
        }
    }
    return TRUE;
}

// Each source cell a move leaves (not written by the paste) as one range.
static void CollectSourceCells(const std::vector<CKTGridSerializeManager::SerializedRange>& ranges, int rowOffset,
                               int columnOffset, const std::vector<CKTGridRange>& exclude,
                               std::vector<CKTGridItemID>& cells)
{
    for (const auto& copied : ranges)
        for (int row = copied.range.m_nTop + rowOffset; row <= copied.range.m_nBottom + rowOffset; ++row)
            for (int column = copied.range.m_nLeft + columnOffset; column <= copied.range.m_nRight + columnOffset;
                 ++column)
                if (!RangesHold(exclude, row, column)) cells.emplace_back(row, column);
}

BOOL CKTGridSerializeManager::CanClearSources(const std::vector<CKTGridRange>& exclude)
{
    // The cells are tested one at a time, because what is left of the source outside the
    // destination need not be a rectangle.
    std::vector<CKTGridItemID> cells;
    CollectSourceCells(m_ranges, m_nRowOffset, m_nColumnOffset, exclude, cells);
    BOOL confirmed = FALSE;
    for (const CKTGridItemID& cell : cells) {
        CKTGridRange range(cell.m_nColumn, cell.m_nRow, cell.m_nColumn, cell.m_nRow);
        if (!FitsGrid(range) || !ToIndexes(range) || !m_pGrid->CanReplaceRange(range, FALSE, confirmed, 0))
            return FALSE;
    }
    return TRUE;
}

// Goes on past a cell that refuses and reports it with FALSE at the end. The paste is already
// written by now, so stopping early would only leave more source cells uncleared.
BOOL CKTGridSerializeManager::ClearSourcesOutside(const std::vector<CKTGridRange>& exclude)
{
    std::vector<CKTGridItemID> cells;
    CollectSourceCells(m_ranges, m_nRowOffset, m_nColumnOffset, exclude, cells);
    BOOL confirmed = FALSE, all = TRUE;
    for (const CKTGridItemID& cell : cells) {
        CKTGridRange range(cell.m_nColumn, cell.m_nRow, cell.m_nColumn, cell.m_nRow);
        if (!FitsGrid(range) || !ToIndexes(range) || !m_pGrid->ClearRange(range, FALSE, FALSE, confirmed))
            all = FALSE;
    }
    if (m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->UpdateWindow();
    return all;
}

// Clears the whole block where it was copied from, with no destination left out. It stops at the
// first range that fails, and the ranges before it stay cleared.
BOOL CKTGridSerializeManager::ClearSourceRanges(BOOL confirm)
{
    RefreshBounds();
    BOOL confirmed = FALSE;
    for (const SerializedRange& copied : m_ranges) {
        CKTGridRange range = Moved(copied.range, m_nRowOffset, m_nColumnOffset);
        if (!FitsGrid(range) || !ToIndexes(range)) return FALSE;
        if (!m_pGrid->ClearRange(range, TRUE, confirm, confirmed)) return FALSE;
    }
    return TRUE;
}

void CKTGridSerializeManager::SelectPasted(const std::vector<CKTGridRange>& ranges)
{
    BOOL first = TRUE;
    for (CKTGridRange range : ranges) {
        if (!ToIndexes(range)) continue;
        m_pGrid->SetCurSel(CKTGridItemID(range.m_nTop, range.m_nLeft), first ? 0xA0 : 0x220, FALSE);
        m_pGrid->SetCurSel(CKTGridItemID(range.m_nBottom, range.m_nRight), 0x140, FALSE);
        // Set only after a range was selected, so a range that ToIndexes turns down does not use
        // up the first range's flags.
        first = FALSE;
    }
}

// ---- rows ----

BOOL CKTGridSerializeManager::PasteRows(CKTGridItemID target, CKTGridItemID origin, BOOL move, BOOL insertBelow)
{
    RefreshBounds();
    // With insertBelow, row 4 gives insertion row 5. targetRow keeps a negative value for the self
    // test below, while start is raised to 0.
    const int targetRow = target.m_nRow + (insertBelow ? 1 : 0);
    const int start = std::max(targetRow, 0);
    m_insertedRows = CMarkedGridRange();
    ClearPending();
    // A plain paste of a copy skips this block, so copied rows may be pasted among themselves.
    // Otherwise, for source rows 3 to 5, insertion rows 4 and 5 are refused while the edges 3 and
    // 6 are allowed.
    if (HasOrigin(origin) || move) {
        for (const SerializedRange& copied : m_ranges) {
            const CKTGridRange source = Moved(copied.range, m_nRowOffset, 0);
            // Rows cannot be put into themselves.
            if (source.m_nTop < targetRow && targetRow <= source.m_nBottom) {
                ClearPending();
                return FALSE;
            }
            m_markedRanges.push_back({source, 0, FALSE});
        }
    }
    for (SerializedRange& copied : m_ranges) {
        // Rows of earlier ranges are still pending, so their number is added: start 4 after a
        // range of 2 rows gives 6.
        const int destination = start + GetPendingRowCount();
        BOOL read = FALSE;
        try {
            CMemFile file(copied.data.data(), static_cast<UINT>(copied.data.size()));
            CArchive archive(&file, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
            // The range's rows are all its data holds: a row left unread
            // means the header does not describe the data.
            read = copied.range.m_nTop >= 0 && copied.range.m_nBottom >= copied.range.m_nTop &&
                   ReadRowImage(archive, copied.range, destination) && archive.GetBytesLeft() == 0;
        } catch (CException* error) {
            error->Delete();
        } catch (const _com_error&) {
        }
        if (!read) {
            ClearPending();
            return FALSE;
        }
    }
    // Even a test reads the rows in full and then drops them, so it meets the same data errors as
    // an action.
    if (m_bCheckOnly) {
        ClearPending();
        return TRUE;
    }
    m_pGrid->SetCurSel(CKTGridItemID(-1, -1), 0, FALSE);
    InsertPendingRows(start);
    // Removal follows insertion and relies on the shifts set by InsertPendingRows to find the
    // source rows at their new indexes.
    const BOOL removed = !move || RemoveSourceRows();
    m_pGrid->AdjustLayout();
    const CMarkedGridRange& inserted = m_insertedRows;
    if (inserted.range.IsValid()) {
        m_pGrid->SetCurSel(CKTGridItemID(inserted.range.m_nTop + inserted.shift, -1), 0xA0, FALSE);
        m_pGrid->SetCurSel(CKTGridItemID(inserted.range.m_nBottom + inserted.shift, -1), 0x140, TRUE);
    }
    ClearPending();
    return removed;
}

BOOL CKTGridSerializeManager::ReadRowImage(CArchive& archive, const CKTGridRange& range, int destination)
{
    const int total = m_pGrid->GetColumnsInfo().GetColumnCount(FALSE);
    if (total < 1) return FALSE;
    for (int i = 0; i <= range.m_nBottom - range.m_nTop; ++i) {
        // The pending count grows along with i, so this amounts to start <= m_nLastRow + 1. With
        // last row 9, rows may go in at 10, directly after it, but not at 11.
        if (destination + i > m_nLastRow + GetPendingRowCount() + 1) return FALSE;
        CKTGridRow* row = m_pGrid->ReadRow(archive, destination + i);
        if (row == nullptr) return FALSE;
        m_lstPendingRows.AddTail(row);  // owned from here on, even when what follows fails
        // A row carries an item for every column; a shorter one would stand
        // ragged in the grid.
        const LONG count = ReadPasteCount(archive);
        if (count != total) return FALSE;
        for (int j = 0; j < count; ++j)
            if (!m_pGrid->ReadRowItem(archive, row, j)) return FALSE;
        // Without m_bOwnData, the data values of the row and its items are reset to 0, so none
        // from the archive reaches the grid.
        if (!m_bOwnData) {
            row->SetData(0);
            for (int j = 0; j < row->GetItemCount(); ++j) row->GetItem(j)->SetData(0);
        }
    }
    return TRUE;
}

// Hands each pending row to the grid, before the row now at that index, or at the end when there
// is none. A refused row is deleted here, as the list no longer holds it, and leaves no gap
// because only rows that went in are counted.
int CKTGridSerializeManager::InsertPendingRows(int start)
{
    int inserted = 0;
    while (!m_lstPendingRows.IsEmpty()) {
        CKTGridRow* row = m_lstPendingRows.RemoveHead();
        const int at = start + inserted;
        const int id = at < static_cast<int>(m_pGrid->GetRows().GetCount()) ? m_pGrid->InsertRowBefore(at, row, FALSE)
                                                                             : m_pGrid->AppendRow(row, FALSE);
        if (id < 0) {
            delete row;
            continue;
        }
        ++inserted;
    }
    if (inserted > 0) {
        m_insertedRows = {CKTGridRange(0, start, 0, start + inserted - 1), 0, TRUE};
        // Marked ranges at or below the insertion move down: source rows 5 to 6, with 2 rows
        // inserted at 2, get shift 2 and are found at 7 to 8. PasteRows has refused an insertion
        // inside a marked range, so none is split.
        for (CMarkedGridRange& marked : m_markedRanges)
            if (marked.range.m_nTop + marked.shift >= start) marked.shift += inserted;
    }
    return inserted;
}

BOOL CKTGridSerializeManager::RemoveSourceRows()
{
    if (m_markedRanges.empty())
        for (const SerializedRange& copied : m_ranges)
            m_markedRanges.push_back({Moved(copied.range, m_nRowOffset, 0), 0, FALSE});
    BOOL any = FALSE;
    for (size_t i = 0; i < m_markedRanges.size(); ++i) {
        const CMarkedGridRange marked = m_markedRanges[i];
        const int first = marked.range.m_nTop + marked.shift;
        const int count = marked.range.m_nBottom - marked.range.m_nTop + 1;
        CList<POSITION, POSITION> positions(10);
        CKTGridCtrl::RowList rows(10);
        // The whole range is collected before any of its rows is removed, so the indexes stay
        // valid throughout this loop.
        for (int index = first; index < first + count; ++index) m_pGrid->CollectRowsToRemove(index, positions, rows);
        if (m_pGrid->RemoveRows(positions, rows) > 0) any = TRUE;
        AdjustMarked(first, count);
    }
    return any;
}

// Moves the marks up after a removal above them. When source rows 5 to 6 move to 9, the new rows
// stand at 9 to 10; removing 2 rows from 5 on gives them shift -2, so PasteRows selects 7 to 8.
// The inserted rows are compared by their top, source ranges by their bottom.
void CKTGridSerializeManager::AdjustMarked(int first, int removed)
{
    auto adjust = [first, removed](CMarkedGridRange& marked) {
        const int reference = marked.tracksTop ? marked.range.m_nTop : marked.range.m_nBottom;
        if (first < reference + marked.shift) marked.shift -= removed;
    };
    adjust(m_insertedRows);
    for (CMarkedGridRange& marked : m_markedRanges) adjust(marked);
}

// ---- text ----

BOOL CKTGridSerializeManager::PasteText(CKTGridItemID target)
{
    if (m_strText.IsEmpty()) return FALSE;
    RefreshBounds();
    if (target.m_nRow < 0 || target.m_nRow > m_nLastRow || target.m_nColumn < 0) return FALSE;
    const int start = m_pGrid->GetColumnsInfo().GetColumnPosition(target.m_nColumn);
    if (start < 0) return FALSE;
    if (!m_bCheckOnly && !CheckTargets(CKTGridItemID(target.m_nRow, start), TRUE)) return FALSE;
    const std::vector<std::vector<CString>> cells = SplitText(m_strText, m_chSeparator);
    int widest = 0;
    BOOL all = TRUE;
    for (size_t line = 0; line < cells.size(); ++line) {
        for (size_t column = 0; column < cells[line].size(); ++column) {
            const BOOL ok = WriteTextCell(target.m_nRow + static_cast<int>(line), start + static_cast<int>(column),
                                          cells[line][column]);
            if (!ok) all = FALSE;
            // A test ends at the first refusal, while an action goes on to the remaining cells and
            // remembers the failure in all.
            if (!ok && m_bCheckOnly) return FALSE;
        }
        widest = std::max(widest, static_cast<int>(cells[line].size()) - 1);
    }
    const int lines = std::max(0, static_cast<int>(cells.size()) - 1);
    if (m_bCheckOnly) return all;
    CKTGridRange block(start, target.m_nRow, start + widest, target.m_nRow + lines);
    if (!ToIndexes(block)) return FALSE;
    m_pGrid->SetCurSel(CKTGridItemID(block.m_nTop, block.m_nLeft), 0xA0, FALSE);
    m_pGrid->SetCurSel(CKTGridItemID(block.m_nBottom, block.m_nRight), 0x140, FALSE);
    if (m_pGrid->GetSafeHwnd() != nullptr) {
        CRect rect = m_pGrid->GetRangeRect(block, FALSE);
        rect.InflateRect(2, 1, 2, 2);
        m_pGrid->InvalidateRect(rect, TRUE);
    }
    // Any refused cell fails the paste; the cells written stay written.
    return all;
}

// Splits the text into lines of cells, which may differ in length. Carriage returns outside quotes
// are dropped, so a CR LF pair ends one line, not two. An empty line between others yields one
// empty cell.
std::vector<std::vector<CString>> CKTGridSerializeManager::SplitText(const CString& text, char separator)
{
    std::vector<std::vector<CString>> lines;
    std::vector<CString> line;
    CString cell;
    BOOL started = FALSE;  // the line holds something: a character, a quote or a separator
    const char* p = text.GetString();
    auto endsCell = [separator](char c) { return c == '\0' || c == separator || c == '\n' || c == '\r'; };
    while (*p != '\0') {
        // A quote opens a quoted cell only as its first character, and the cell may then hold
        // separators and line breaks. "a""b" before a separator gives a"b. In "ab"c no cell end
        // follows the closing quote, so the quotes stay as ordinary characters.
        if (*p == '"' && cell.IsEmpty()) {
            // The closing quote: one not doubled, followed by the cell's end.
            const char* close = p + 1;
            while (*close != '\0' && !(*close == '"' && close[1] != '"')) close += *close == '"' ? 2 : 1;
            if (*close == '"' && endsCell(close[1])) {
                for (const char* q = p + 1; q < close; ++q) {
                    cell += *q;
                    if (*q == '"') ++q;
                }
                started = TRUE;
                p = close + 1;
                continue;
            }
        }
        if (*p == separator) {
            line.push_back(cell);
            cell.Empty();
            started = TRUE;
        } else if (*p == '\n') {
            line.push_back(cell);
            lines.push_back(std::move(line));
            line.clear();
            cell.Empty();
            started = FALSE;
        } else if (*p != '\r') {
            cell += *p;
            started = TRUE;
        }
        ++p;
    }
    // A final line break adds no line. With a comma as separator, "a,b" and a break give one line,
    // while "a," gives two cells, the second empty.
    if (started) {
        line.push_back(cell);
        lines.push_back(std::move(line));
    }
    return lines;
}

BOOL CKTGridSerializeManager::WriteTextCell(int rowId, int position, const CString& text)
{
    if (m_pGrid->m_bReadOnly) return FALSE;
    CKTGridRow* row = m_pGrid->GetRowById(rowId);
    const CKTGridColumnsInfo& columns = m_pGrid->GetColumnsInfo();
    const int column = position < columns.GetColumnCount(TRUE) ? columns.OrderToIndex(position) : -1;
    if (row == nullptr || column < 0 || column >= row->GetItemCount()) return FALSE;
    CKTGridItem* item = row->GetItem(column);
    if (item == nullptr || item->IsReadOnly()) return FALSE;
    // The test stops before any conversion: it tells whether the cell may be written, not whether
    // TextToVar accepts the text.
    if (m_bCheckOnly) return TRUE;
    if (item->FormatItem() != text && !item->TextToVar(text)) return FALSE;
    item->OnItemChanged();
    return TRUE;
}
