// The serialise manager's model, formats, the collection of copied ranges
// and the readers of images and plain text.
#include "toolkit/grid/KTGridSerializeManager.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>

#include "platform/com/ComSupport.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/CMemFile.h"
#include "platform/user/Clipboard.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridRow.h"

// Turns the grid's selection into a binary image and reads such an image, or plain text, back into
// the same list of ranges. PrepareCopy fills the list with one archive stream per piece, and
// SerializeToFile then writes a header and those streams. ReadFromFile goes the other way,
// checking sizes but leaving the streams undecoded. Copying and reading share the list and the
// offsets, so each starts with CleanUp and discards what the other left. The mode selects both
// format and stream layout, and an image is accepted only by a manager in the mode that wrote it.
IMPLEMENT_DYNAMIC(CKTGridSerializeManager, CObject)

namespace {

const char kRowsFormatName[] = "DAVIGridCtrlFmt1";
const char kCellsFormatName[] = "DAVIGridCtrlFmt2";
// Both stay 0 until the first manager is constructed, and all managers share them.
CLIPFORMAT g_rowsFormat = 0;
CLIPFORMAT g_cellsFormat = 0;
int g_gridSerials = 0;
int g_cutSerials = 0;

// Offsets, corners and counts above this are refused when read, so that
// sums of a few of them stay within an int.
constexpr LONG kMaxCoordinate = INT_MAX / 4;
// The bytes a range's header takes in the image, and the least a range's
// data or a text line can take.
constexpr ULONGLONG kRangeHeaderBytes = 5 * 4;

// A memory file whose block grows by doubling, so that writing a large
// image costs time in proportion to its size.
class DoublingMemFile : public CMemFile {
public:
    DoublingMemFile() : CMemFile(1024) {}

protected:
    BYTE* Alloc(SIZE_T bytes) override
    {
        m_capacity = std::max<SIZE_T>(bytes, 1024);
        return CMemFile::Alloc(m_capacity);
    }
    // Keeps the block while the capacity covers the request. From 1024 bytes, a request for 2048
    // allocates 2048, one for 3072 allocates 4096, and one for 4096 then moves nothing.
    BYTE* Realloc(BYTE* block, SIZE_T bytes) override
    {
        if (bytes <= m_capacity) return block;
        m_capacity = std::max(bytes, 2 * m_capacity);
        return CMemFile::Realloc(block, m_capacity);
    }

private:
    SIZE_T m_capacity = 0;
};

// The archive throws when the data runs out, so this must be called inside a try block, as
// ReadImage does.
LONG ReadLong(CArchive& archive)
{
    LONG value = 0;
    archive >> value;
    return value;
}

BOOL InCoordinateRange(LONG value) { return value >= 0 && value <= kMaxCoordinate; }

}  // namespace

// The serial starts at 1 and differs for each manager in the process; ReadImage compares it to
// recognise the grid's own data.
CKTGridSerializeManager::CKTGridSerializeManager(CKTGridCtrl* grid) : m_pGrid(grid), m_nGridSerial(++g_gridSerials)
{
    if (g_rowsFormat == 0) g_rowsFormat = static_cast<CLIPFORMAT>(::RegisterClipboardFormatA(kRowsFormatName));
    if (g_cellsFormat == 0) g_cellsFormat = static_cast<CLIPFORMAT>(::RegisterClipboardFormatA(kCellsFormatName));
    m_insertedRows.range = CKTGridRange();
}

CKTGridSerializeManager::~CKTGridSerializeManager() { CleanUp(); }

// ---- formats ----

BOOL CKTGridSerializeManager::SetFormatMode(DWORD flags)
{
    if (flags & 0x1)
        m_nMode = 1;
    else if (flags & 0x2)
        m_nMode = 2;
    else
        return FALSE;
    return TRUE;
}

CLIPFORMAT CKTGridSerializeManager::GetClipboardFormat() const { return m_nMode == 1 ? g_rowsFormat : g_cellsFormat; }

LPCSTR CKTGridSerializeManager::GetFormatName() const { return m_nMode == 1 ? kRowsFormatName : kCellsFormatName; }

CLIPFORMAT CKTGridSerializeManager::GetRowsFormat() { return g_rowsFormat; }

CLIPFORMAT CKTGridSerializeManager::GetCellsFormat() { return g_cellsFormat; }

int CKTGridSerializeManager::NewCutSerial() { return ++g_cutSerials; }

// ---- ranges ----

BOOL CKTGridSerializeManager::GetRange(int index, CKTGridRange& range) const
{
    if (index < 0 || index >= GetRangeCount()) return FALSE;
    range = m_ranges[static_cast<size_t>(index)].range;
    return TRUE;
}

void CKTGridSerializeManager::AddRange(const CKTGridRange& range, std::vector<BYTE> data)
{
    m_ranges.push_back({range, std::move(data)});
}

// The pointer leads into the manager's own storage, so it must not be kept across CleanUp,
// PrepareCopy or another read. A bad index and a range without data, as text gives, both return
// null with length 0.
const BYTE* CKTGridSerializeManager::GetRangeData(int index, int& length) const
{
    length = 0;
    if (index < 0 || index >= GetRangeCount() || m_ranges[static_cast<size_t>(index)].data.empty()) return nullptr;
    const std::vector<BYTE>& data = m_ranges[static_cast<size_t>(index)].data;
    length = static_cast<int>(data.size());
    return data.data();
}

// Mode, separator and grid serial survive; everything tied to one copy or read goes.
void CKTGridSerializeManager::CleanUp()
{
    m_ranges.clear();
    m_strText.Empty();
    m_nRowOffset = m_nColumnOffset = 0;
    m_bWholeRows = m_bWholeColumns = FALSE;
    // These bounds are zeroed too, so RefreshBounds has to come after CleanUp, not before it.
    m_nLastColumn = m_nLastRow = 0;
    m_bOwnData = FALSE;
    m_nReadCutSerial = 0;
    ClearPending();
}

// Rows still waiting in the list belong to the manager, so they are deleted and not just unlinked.
void CKTGridSerializeManager::ClearPending()
{
    m_markedRanges.clear();
    while (!m_lstPendingRows.IsEmpty()) delete m_lstPendingRows.RemoveHead();
}

// Counts visible columns, because ranges here use display positions. An empty grid gives -1, which
// no range ending at 0 or beyond can fit.
void CKTGridSerializeManager::RefreshBounds()
{
    m_nLastColumn = m_pGrid->GetColumnsInfo().GetColumnCount(TRUE) - 1;
    m_nLastRow = static_cast<int>(m_pGrid->GetDisplayRows().GetCount()) - 1;
}

CKTGridSerializeManager::RowCursor CKTGridSerializeManager::RowsFrom(int top) const
{
    POSITION position = nullptr;
    // In virtual mode rows are looked up by id instead, so the position stays null; a negative top
    // has no place in the list either.
    if (!m_pGrid->m_bVirtualMode && top >= 0) position = m_pGrid->GetDisplayRows().FindIndex(top);
    return RowCursor{m_pGrid, position, top};
}

CKTGridRow* CKTGridSerializeManager::RowCursor::Next()
{
    // The id advances even when the step yields null, which keeps it level with the caller's own
    // counter.
    const int current = id++;
    if (grid->m_bVirtualMode) return grid->GetRowById(current);
    if (position == nullptr) return nullptr;
    CKTGridRow* row = grid->GetDisplayRows().GetNext(position);
    // A list place that does not hold the expected row id yields null, so the writers fail instead
    // of storing the wrong row.
    return row->GetRowId() == current ? row : nullptr;
}

BOOL CKTGridSerializeManager::IsFilterActive() const { return m_pGrid->m_bFilterBar || m_pGrid->m_bColumnFilter; }

// Fails when either edge column has no display position. Columns can be reordered, so the edges
// are sorted after conversion: indexes 2 and 5 shown at positions 4 and 1 become 1 to 4.
BOOL CKTGridSerializeManager::ToPositions(CKTGridRange& range) const
{
    const CKTGridColumnsInfo& columns = m_pGrid->GetColumnsInfo();
    const int left = columns.GetColumnPosition(range.m_nLeft);
    const int right = columns.GetColumnPosition(range.m_nRight);
    if (left < 0 || right < 0) return FALSE;
    range = CKTGridRange(std::min(left, right), std::min(range.m_nTop, range.m_nBottom), std::max(left, right),
                         std::max(range.m_nTop, range.m_nBottom));
    return TRUE;
}

// Converts the two edges only and does not sort them, so with reordered columns left can come back
// greater than right. On FALSE the range is unchanged.
BOOL CKTGridSerializeManager::ToIndexes(CKTGridRange& range) const
{
    const CKTGridColumnsInfo& columns = m_pGrid->GetColumnsInfo();
    const int left = columns.OrderToIndex(range.m_nLeft);
    const int right = columns.OrderToIndex(range.m_nRight);
    if (left < 0 || right < 0) return FALSE;
    range.m_nLeft = left;
    range.m_nRight = right;
    return TRUE;
}

BOOL CKTGridSerializeManager::FitsGrid(const CKTGridRange& range) const
{
    return range.m_nLeft >= 0 && range.m_nTop >= 0 && range.m_nRight <= m_nLastColumn && range.m_nBottom <= m_nLastRow;
}

CKTGridRange CKTGridSerializeManager::Moved(const CKTGridRange& range, int rows, int columns)
{
    return CKTGridRange(range.m_nLeft + columns, range.m_nTop + rows, range.m_nRight + columns, range.m_nBottom + rows);
}

// Needs current bounds from RefreshBounds when an offset is given. The range is overwritten before
// the checks, so its content means nothing after FALSE.
BOOL CKTGridSerializeManager::GetTargetRange(CKTGridRange& range, CKTGridItemID offset)
{
    if (m_ranges.empty()) return FALSE;
    range = m_ranges.front().range;
    for (const SerializedRange& copied : m_ranges) CKTGridCtrl::UnionRange(&range, &copied.range);
    if (offset.m_nRow != -1 && offset.m_nColumn != -1) {
        range = Moved(range, offset.m_nRow, offset.m_nColumn);
        if (range.m_nRight > m_nLastColumn || range.m_nBottom > m_nLastRow) return FALSE;
    }
    return ToIndexes(range);
}

// ---- copying ----

BOOL CKTGridSerializeManager::PrepareCopy()
{
    CleanUp();
    RefreshBounds();
    // Row mode demands whole-row selection, and the selection is normalised only in that mode.
    if (m_nMode == 1 && (!m_pGrid->m_bWholeRowSel || !m_pGrid->NormalizeSelection())) return FALSE;
    std::vector<CKTGridRange> selected;
    for (int i = 0; i < m_pGrid->GetSelectionCount(); ++i) {
        CKTGridRange range = *m_pGrid->GetSelection(i);
        // A selected range with an edge column that is not displayed is left out; the copy fails
        // only if none remain.
        if (ToPositions(range)) selected.push_back(range);
    }
    if (selected.empty()) return FALSE;
    // The offsets become the top left corner of all selected ranges together; the stored
    // rectangles are relative to it.
    m_nRowOffset = m_nColumnOffset = INT_MAX;
    for (const CKTGridRange& range : selected) {
        m_nRowOffset = std::min(m_nRowOffset, std::max(range.m_nTop, 0));
        m_nColumnOffset = std::min(m_nColumnOffset, std::max(range.m_nLeft, 0));
    }
    for (const CKTGridRange& range : selected) {
        std::vector<CKTGridRange> pieces;
        CollectPieces(range, pieces);
        for (size_t k = 0; k < pieces.size(); ++k) {
            const CKTGridRange& piece = pieces[k];
            const int left = range.m_nLeft - m_nColumnOffset;
            // Pieces are stacked without gaps: shown rows 3, 5 and 9 with row offset 3 are stored
            // at 0, 1 and 2, so hidden rows leave no holes.
            const int top = range.m_nTop - m_nRowOffset + static_cast<int>(k);
            std::vector<BYTE> data;
            if (!WritePiece(piece, data)) return FALSE;
            AddRange(CKTGridRange(left, top, left + piece.m_nRight - piece.m_nLeft, top + piece.m_nBottom - piece.m_nTop),
                     std::move(data));
        }
    }
    return TRUE;
}

// Under a filter, walks from shown row to shown row and makes one piece of each. If no row was
// skipped, the pieces are dropped for the single whole range.
BOOL CKTGridSerializeManager::CollectPieces(const CKTGridRange& range, std::vector<CKTGridRange>& pieces) const
{
    pieces.clear();
    if (IsFilterActive()) {
        BOOL gap = FALSE;
        int r = range.m_nTop;
        while (r <= range.m_nBottom) {
            pieces.emplace_back(range.m_nLeft, r, range.m_nRight, r);
            const int next = m_pGrid->GetShownRowIndexFrom(r, 1, TRUE);
            // An answer that does not move forward means there is no further row; without this the
            // walk would not end.
            if (next <= r) break;
            if (next != r + 1) gap = TRUE;
            r = next;
        }
        if (gap) return TRUE;
        pieces.clear();
    }
    pieces.push_back(range);
    return TRUE;
}

BOOL CKTGridSerializeManager::WritePiece(const CKTGridRange& piece, std::vector<BYTE>& data) const
{
    try {
        DoublingMemFile file;
        BOOL written = FALSE;
        {
            // The inner scope ends the archive before the file is measured, since up to 4096 bytes
            // wait in its buffer until Close. The flag keeps the destructor from flushing when an
            // exception unwinds.
            CArchive archive(&file, CArchive::store | CArchive::bNoFlushOnDelete, 4096);
            written = m_nMode == 1 ? WriteRowImage(archive, piece) : WriteCellImage(archive, piece);
            archive.Close();
        }
        const ULONGLONG length = file.GetLength();
        if (!written || length == 0) return FALSE;
        data.resize(static_cast<size_t>(length));
        file.SeekToBegin();
        return file.Read(data.data(), static_cast<UINT>(length)) == length;
    } catch (CException* error) {
        // MFC exceptions caught by pointer have to be released through Delete.
        error->Delete();
        return FALSE;
    }
}

// Writes, for each row, a count and then that many items in display order. Each piece has its own
// archive, so its stream can be decoded without the others. One missing row or item fails the
// whole piece.
BOOL CKTGridSerializeManager::WriteCellImage(CArchive& archive, const CKTGridRange& piece) const
{
    const CKTGridColumnsInfo& columns = m_pGrid->GetColumnsInfo();
    const int visible = columns.GetColumnCount(TRUE);
    RowCursor rows = RowsFrom(piece.m_nTop);
    for (int id = piece.m_nTop; id <= piece.m_nBottom; ++id) {
        CKTGridRow* row = rows.Next();
        if (row == nullptr) return FALSE;
        // A row may hold fewer items than the range is wide, so the count is stored per row.
        const int count = std::min(piece.m_nRight - piece.m_nLeft + 1, row->GetItemCount());
        archive << static_cast<LONG>(count);
        for (int j = 0; j < count; ++j) {
            // A negative left edge starts at the first displayed column.
            const int position = piece.m_nLeft < 0 ? j : piece.m_nLeft + j;
            if (position >= visible) return FALSE;
            const int column = columns.OrderToIndex(position);
            CKTGridItem* item = column >= 0 && column < row->GetItemCount() ? row->GetItem(column) : nullptr;
            if (item == nullptr) return FALSE;
            archive.WriteObject(item);
        }
    }
    return TRUE;
}

// Writes the row object, a count and the items by column index rather than display position, so
// hidden columns are included. A row without items is valid and writes a count of 0.
BOOL CKTGridSerializeManager::WriteRowImage(CArchive& archive, const CKTGridRange& piece) const
{
    const int total = m_pGrid->GetColumnsInfo().GetColumnCount(FALSE);
    if (total <= 0) return FALSE;
    // The cursor yields nothing from a negative top, so cursor and loop both start at 0 at the
    // least.
    RowCursor rows = RowsFrom(std::max(piece.m_nTop, 0));
    for (int id = std::max(piece.m_nTop, 0); id <= piece.m_nBottom; ++id) {
        CKTGridRow* row = rows.Next();
        if (row == nullptr) return FALSE;
        archive.WriteObject(row);
        const int count = std::min(total, row->GetItemCount());
        archive << static_cast<LONG>(count);
        for (int j = 0; j < count; ++j) {
            CKTGridItem* item = row->GetItem(j);
            if (item == nullptr) return FALSE;
            archive.WriteObject(item);
        }
    }
    return TRUE;
}

BOOL CKTGridSerializeManager::SerializeToFile(CFile& file, int cutSerial)
{
    if (m_ranges.empty()) return FALSE;
    try {
        // The file takes the image's whole size at once rather than block by block.
        ULONGLONG size = 7 * 4;
        // Seven 4-byte header fields, then 20 bytes and the data for each range: two ranges of 100
        // and 50 bytes make 28 + 40 + 150 = 218.
        for (const SerializedRange& copied : m_ranges) size += kRangeHeaderBytes + copied.data.size();
        if (file.GetLength() < file.GetPosition() + size) {
            const ULONGLONG start = file.GetPosition();
            file.SetLength(start + size);
            // SetLength can move the file position, so it is put back where the image begins.
            file.Seek(static_cast<LONGLONG>(start), CFile::begin);
        }
        CArchive archive(&file, CArchive::store | CArchive::bNoFlushOnDelete, 4096);
        // ReadImage reads these fields in exactly this order and width, so both must change
        // together.
        archive << static_cast<LONG>(m_nMode) << static_cast<DWORD>(::GetCurrentProcessId())
                << static_cast<LONG>(m_nGridSerial) << static_cast<LONG>(cutSerial);
        archive << static_cast<LONG>(m_nRowOffset) << static_cast<LONG>(m_nColumnOffset)
                << static_cast<LONG>(m_ranges.size());
        for (const SerializedRange& copied : m_ranges) {
            const CKTGridRange& r = copied.range;
            const int rows = r.m_nBottom - r.m_nTop + 1;
            const int columns = r.m_nRight - r.m_nLeft + 1;
            // A range without data is refused, so ranges read from text cannot be written as an
            // image. The file may already have been lengthened by then, so its content counts only
            // after TRUE.
            if (r.m_nTop < 0 || r.m_nLeft < 0 || rows <= 0 || columns <= 0 || copied.data.empty()) {
                archive.Abort();
                return FALSE;
            }
            archive << static_cast<LONG>(r.m_nTop) << static_cast<LONG>(r.m_nLeft) << static_cast<LONG>(rows)
                    << static_cast<LONG>(columns) << static_cast<LONG>(copied.data.size());
            archive.Write(copied.data.data(), static_cast<UINT>(copied.data.size()));
        }
        archive.Close();
        return TRUE;
    } catch (CException* error) {
        error->Delete();
        return FALSE;
    }
}

// ---- reading ----

BOOL CKTGridSerializeManager::ReadFromFile(CFile& file, CLIPFORMAT format, char separator)
{
    if (format == CF_TEXT) {
        m_chSeparator = separator;
        return ReadText(file);
    }
    return ReadImage(file);
}

// Rebuilds the range list from an image. Ranges read before a failure stay in the list until the
// next CleanUp, so callers must go by the result.
BOOL CKTGridSerializeManager::ReadImage(CFile& file)
{
    CleanUp();
    RefreshBounds();
    try {
        CArchive archive(&file, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
        if (ReadLong(archive) != m_nMode) return FALSE;
        DWORD process = 0;
        archive >> process;
        const LONG grid = ReadLong(archive);
        const LONG cut = ReadLong(archive);
        // Both parts are needed because grid serials start at 1 in every process.
        m_bOwnData = process == ::GetCurrentProcessId() && grid == m_nGridSerial;
        m_nReadCutSerial = cut;
        const LONG rowOffset = ReadLong(archive);
        const LONG columnOffset = ReadLong(archive);
        const LONG count = ReadLong(archive);
        if (!InCoordinateRange(rowOffset) || !InCoordinateRange(columnOffset) || count <= 0) return FALSE;
        // Each range needs its 20-byte header and at least one data byte, so a count of 10 needs
        // 210 bytes. The 64-bit product cannot overflow.
        if (static_cast<ULONGLONG>(count) * (kRangeHeaderBytes + 1) > archive.GetBytesLeft()) return FALSE;
        m_nRowOffset = rowOffset;
        m_nColumnOffset = columnOffset;
        for (LONG i = 0; i < count; ++i) {
            // Separate initialisers run from left to right, which fixes the reading order; as
            // arguments of a single call they could be read in any order.
            const LONG top = ReadLong(archive), left = ReadLong(archive);
            const LONG rows = ReadLong(archive), columns = ReadLong(archive);
            if (!InCoordinateRange(top) || !InCoordinateRange(left) || rows <= 0 || columns <= 0) return FALSE;
            if (rows > kMaxCoordinate || columns > kMaxCoordinate) return FALSE;
            // A cells block wider or taller than the grid can go nowhere.
            if (m_nMode == 2 && (columns > m_nLastColumn + 1 || rows > m_nLastRow + 1)) return FALSE;
            // Corners are inclusive: left 2 with 3 columns gives right 4. The limits checked above
            // keep these sums within an int.
            const CKTGridRange range(left, top, left + columns - 1, top + rows - 1);
            // One range that spans the full height or width is enough to set the flag, and later
            // ranges do not clear it.
            if (top == 0 && rows == m_nLastRow + 1) m_bWholeColumns = TRUE;
            if (left == 0 && columns - 1 == m_nLastColumn) m_bWholeRows = TRUE;
            const LONG length = ReadLong(archive);
            // Every row of a range takes at least its 4-byte item count.
            if (length <= 0 || static_cast<ULONGLONG>(length) > archive.GetBytesLeft() ||
                static_cast<ULONGLONG>(rows) * 4 > static_cast<ULONGLONG>(length))
                return FALSE;
            std::vector<BYTE> data(static_cast<size_t>(length));
            // A short read fails here instead of leaving zero bytes at the end of the range.
            if (archive.Read(data.data(), static_cast<UINT>(length)) != static_cast<UINT>(length)) return FALSE;
            AddRange(range, std::move(data));
        }
        return TRUE;
    } catch (CException* error) {
        error->Delete();
        return FALSE;
    }
}

BOOL CKTGridSerializeManager::ReadText(CFile& file)
{
    CleanUp();
    try {
        const ULONGLONG length = file.GetLength() - file.GetPosition();
        // The two extra zero bytes guarantee a terminator even when the text fills the whole
        // length.
        std::vector<char> buffer(static_cast<size_t>(length) + 2, '\0');
        const UINT read = file.Read(buffer.data(), static_cast<UINT>(length));
        // Text ends at its first NUL; anything but NULs after it means the
        // data is not plain text, and a paste of its first part would lose
        // the rest without a word.
        const auto end = buffer.begin() + static_cast<std::ptrdiff_t>(read);
        const auto nul = std::find(buffer.begin(), end, '\0');
        // So "ab" followed by two NULs is accepted, while "ab", a NUL and "c" is refused.
        if (std::find_if(nul, end, [](char c) { return c != '\0'; }) != end) return FALSE;
        m_strText = buffer.data();
    } catch (CException* error) {
        error->Delete();
        return FALSE;
    }
    const std::vector<std::vector<CString>> cells = SplitText(m_strText, m_chSeparator);
    int widest = 0;
    // Keeps the last column index of the longest line, not its cell count: three cells give 2.
    for (const std::vector<CString>& line : cells) widest = std::max(widest, static_cast<int>(line.size()) - 1);
    // The single range only gives the size of the block; the cells themselves stay in m_strText.
    // Empty text still makes a range of one cell.
    AddRange(CKTGridRange(0, 0, widest, std::max(0, static_cast<int>(cells.size()) - 1)), {});
    return TRUE;
}
