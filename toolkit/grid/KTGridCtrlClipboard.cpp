// Copy, cut and clearing of the grid, the clipboard blocks, and the reading
// of rows and items the serialise manager pastes.
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "platform/afxole/COleDataObject.h"
#include "platform/base/GlobalMemory.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/CSharedFile.h"
#include "platform/user/Clipboard.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridRow.h"
#include "toolkit/grid/KTGridSerializeManager.h"

namespace {

// The fragment's start offset is taken after the full length of this text, so the marker comment
// stays outside the fragment. The end marker opens the suffix for the same reason.
const char kHtmlPrefix[] = "<HTML>\r\n<BODY>\r\n<!--StartFragment -->\r\n";
const char kHtmlSuffix[] = "<!--EndFragment -->\r\n</BODY>\r\n</HTML>\r\n";

// The numbers are written without padding, so the header grows with their digits.
// BuildClipboardHtml depends on that when it searches for the final length.
CString HtmlHeader(int start, int end, int fragmentStart, int fragmentEnd)
{
    CString header;
    header.Format("Version:0.9\r\nStartHTML:%d\r\nEndHTML:%d\r\nStartFragment:%d\r\nEndFragment:%d\r\n", start, end,
                  fragmentStart, fragmentEnd);
    return header;
}

// A zero-terminated copy of the bytes in a clipboard block; null on failure.
HGLOBAL BlockOf(LPCSTR bytes, int length)
{
    if (length < 0) return nullptr;
    // One byte more than asked for holds the terminator, so a length of 0 still gives a valid
    // block with an empty string. The clipboard needs memory allocated as moveable.
    HGLOBAL block = ::GlobalAlloc(GMEM_DDESHARE | GMEM_MOVEABLE, static_cast<SIZE_T>(length) + 1);
    if (block == nullptr) return nullptr;
    auto* target = static_cast<char*>(::GlobalLock(block));
    if (target == nullptr) {
        ::GlobalFree(block);
        return nullptr;
    }
    std::memcpy(target, bytes, static_cast<size_t>(length));
    target[length] = '\0';
    ::GlobalUnlock(block);
    return block;
}

// Hands the block to the open clipboard; frees it when the clipboard refuses.
HGLOBAL Hand(UINT format, HGLOBAL block)
{
    // A null block passes straight through, which lets callers nest the allocation in this call
    // and test a single result. Once the clipboard accepts the block, the system owns it and the
    // caller must not free it; the returned handle then serves as the sign of success.
    if (block == nullptr) return nullptr;
    if (::SetClipboardData(format, block) == nullptr) {
        ::GlobalFree(block);
        return nullptr;
    }
    return block;
}

}  // namespace

// ---- the manager and the command states ----

BOOL CKTGridCtrl::CreateSerializeManager()
{
    // A second call keeps the manager already there, so its state survives.
    if (m_pSerializeManager == nullptr) m_pSerializeManager = new CKTGridSerializeManager(this);
    return m_pSerializeManager != nullptr;
}

// The pair (-2, -2) stands for everything selected. Otherwise one coordinate of the active id must
// be 0 or more: (3, -1) is a whole row and passes, (-1, -1) is no selection and fails.
BOOL CKTGridCtrl::CanCopy()
{
    if (m_pSerializeManager == nullptr) return FALSE;
    const CKTGridItemID id = m_idActive;
    return (id.m_nRow == -2 && id.m_nColumn == -2) || id.m_nRow >= 0 || id.m_nColumn >= 0;
}

BOOL CKTGridCtrl::CanCut() { return CanCopy() && !m_bReadOnly; }

// Unlike CanCut this asks for no serialise manager, since clearing puts nothing on the clipboard.
BOOL CKTGridCtrl::CanClear()
{
    const CKTGridItemID id = m_idActive;
    return !m_bReadOnly && ((id.m_nRow == -2 && id.m_nColumn == -2) || id.m_nRow >= 0 || id.m_nColumn >= 0);
}

BOOL CKTGridCtrl::CanPaste()
{
    if (m_pSerializeManager == nullptr || m_bReadOnly) return FALSE;
    // The grid's own format is enough by itself. Plain text counts just when bit 0x1 of the drop
    // formats is set.
    return ::IsClipboardFormatAvailable(m_pSerializeManager->GetClipboardFormat()) ||
           ((m_dwDropFormats & 0x1) != 0 && ::IsClipboardFormatAvailable(CF_TEXT));
}

// ---- copy and cut ----

BOOL CKTGridCtrl::Copy(DWORD format) { return CopyToClipboard(format, FALSE); }

BOOL CKTGridCtrl::CopyToClipboard(DWORD format, BOOL cut)
{
    // The active id and the range list are tested apart because SetCurSel with flag 0x10 moves the
    // active id without adding a range.
    if (!CanCopy() || m_lstSel.IsEmpty()) return FALSE;
    // -1 asks for the default: the HTML export flags plus 0x10 for HTML and 0x2 for text. With
    // several ranges selected, the last in the list is the one exported as HTML and text.
    if (format == static_cast<DWORD>(-1)) format = m_dwHtmlExportFlags | 0x12;
    const CKTGridRange range = *m_lstSel.GetTail();
    CString html, text;
    // Both exports run before the clipboard is opened, so an empty result returns while the
    // clipboard still holds what it had.
    if (format & 0x10) {
        ExportToHTML(html, range, format);
        if (html.IsEmpty()) return FALSE;
    }
    if (format & 0x3) {
        ExportToText(text, range, format);
        if (text.IsEmpty()) return FALSE;
    }
    if (!::OpenClipboard(GetSafeHwnd())) return FALSE;
    BOOL done = ::EmptyClipboard();
    if (done && (format & 0x10)) done = SetClipboardHtml(html, html.GetLength()) != nullptr;
    // When HTML is asked for without text, the HTML source itself goes out as plain text, so
    // programs that read just text still get something.
    const CString& plain = (format & 0x3) ? text : html;
    if (done) done = SetClipboardText(plain, plain.GetLength()) != nullptr;
    // Each step runs if the one before succeeded, so TRUE means all the formats were placed. The
    // private block goes last and carries the cut serial when cutting.
    if (done) done = SetClipboardPrivate(cut) != nullptr;
    ::CloseClipboard();
    return done;
}

BOOL CKTGridCtrl::Cut(DWORD format)
{
    // The copy has to succeed before anything is removed; otherwise the cells would be lost.
    // CanCut includes CanCopy, which also makes the manager pointer valid for the line below.
    if (!CanCut() || !CopyToClipboard(format, TRUE)) return FALSE;
    if (m_pSerializeManager->GetFormatMode() == 1) {
        // The rows go now; a paste of them inserts them and removes nothing.
        m_nPendingCut = 0;
        DeleteSelectedRows();
    } else {
        // In the other modes the serial stored by SetClipboardPrivate stays in m_nPendingCut, and
        // the cells are emptied without asking the user.
        ClearSelection(FALSE);
    }
    return TRUE;
}

BOOL CKTGridCtrl::CopyHtml()
{
    CKTGridRange range;
    // Without a selection the whole displayed grid is used. With one, the comma expression assigns
    // the last range and yields FALSE, so the method goes on.
    if (m_lstSel.IsEmpty() ? !GetWholeRange(range) : (range = *m_lstSel.GetTail(), FALSE)) return FALSE;
    CString html;
    ExportToHTML(html, range, m_dwHtmlExportFlags);
    if (html.IsEmpty() || !::OpenClipboard(GetSafeHwnd())) return FALSE;
    const BOOL done = ::EmptyClipboard() && SetClipboardHtml(html, html.GetLength()) != nullptr &&
                      SetClipboardText(html, html.GetLength()) != nullptr;
    ::CloseClipboard();
    return done;
}

BOOL CKTGridCtrl::CopyText()
{
    CKTGridRange range;
    if (m_lstSel.IsEmpty() ? !GetWholeRange(range) : (range = *m_lstSel.GetTail(), FALSE)) return FALSE;
    CString text;
    // Bit 0x1 is added whatever the stored flags say, so the export is asked for text even when
    // they are 0.
    ExportToText(text, range, m_dwTextExportFlags | 0x1);
    if (text.IsEmpty() || !::OpenClipboard(GetSafeHwnd())) return FALSE;
    const BOOL done = ::EmptyClipboard() && SetClipboardText(text, text.GetLength()) != nullptr;
    ::CloseClipboard();
    return done;
}

// ---- the clipboard blocks ----

CString CKTGridCtrl::BuildClipboardHtml(const CString& fragment)
{
    // The ANSI code page is UTF-8: the parts are measured as they stand.
    const int p = static_cast<int>(std::strlen(kHtmlPrefix));
    const int f = fragment.GetLength();
    const int s = static_cast<int>(std::strlen(kHtmlSuffix));
    // The header's length depends on its own numbers: start from none and
    // repeat until the length the numbers assume is the length written.
    int start = 0;
    // Worked example with a fragment of 10 bytes; prefix and suffix are 39 bytes each and the
    // header has 65 fixed bytes. Starting from 0 the numbers are 0, 88, 39 and 49, seven digits,
    // so 72. From 72 they are 72, 160, 111 and 121, eleven digits, so 76. From 76 there are again
    // eleven digits and the loop ends. A larger start never shortens the header, so the search
    // climbs and settles.
    for (;;) {
        const int length = HtmlHeader(start, start + p + f + s, start + p, start + p + f).GetLength();
        if (length == start) break;
        start = length;
    }
    // One block, reserved at its final length: the fragment is copied once.
    const CString header = HtmlHeader(start, start + p + f + s, start + p, start + p + f);
    std::string block;
    block.reserve(static_cast<size_t>(start + p + f + s));
    block.append(header.str()).append(kHtmlPrefix, static_cast<size_t>(p)).append(fragment.str());
    block.append(kHtmlSuffix, static_cast<size_t>(s));
    return CString(std::move(block));
}

HGLOBAL CKTGridCtrl::SetClipboardHtml(LPCSTR text, int length)
{
    // The format is registered on the first call and the id is kept for the later ones.
    static const UINT format = ::RegisterClipboardFormatA("HTML Format");
    if (text == nullptr || length < 0) return nullptr;
    const CString block = BuildClipboardHtml(CString(text, length));
    return Hand(format, BlockOf(block, block.GetLength()));
}

// A negative length needs no test here: BlockOf turns it into null and Hand passes that on.
HGLOBAL CKTGridCtrl::SetClipboardText(LPCSTR text, int length)
{
    if (text == nullptr) return nullptr;
    return Hand(CF_TEXT, BlockOf(text, length));
}

HGLOBAL CKTGridCtrl::SetClipboardPrivate(BOOL cut)
{
    if (m_pSerializeManager == nullptr) return nullptr;
    HGLOBAL block = nullptr;
    try {
        if (m_pSerializeManager->PrepareCopy()) {
            // A plain copy carries serial 0. A cut gets a new serial, which the grid also
            // remembers, so that the block and the pending cut can be matched.
            const int serial = cut ? CKTGridSerializeManager::NewCutSerial() : 0;
            CSharedFile file(GMEM_MOVEABLE, 4096);
            if (m_pSerializeManager->SerializeToFile(file, serial)) {
                // Detach takes the memory away from the file, whose destructor would otherwise
                // free it. From here Hand either gives it to the clipboard or frees it.
                block = Hand(m_pSerializeManager->GetClipboardFormat(), file.Detach());
                // The pending cut changes when the clipboard has really taken the block; a failed
                // cut leaves the earlier value alone.
                if (block != nullptr && cut) m_nPendingCut = serial;
            }
        }
    } catch (CException* error) {
        // The exception arrives as a pointer and has to be released with Delete. It goes no
        // further, so CleanUp below also runs after a failed serialisation.
        error->Delete();
        block = nullptr;
    }
    m_pSerializeManager->CleanUp();
    return block;
}

// ---- clearing ----

BOOL CKTGridCtrl::ClearSelection(BOOL confirm)
{
    if (m_bReadOnly) return FALSE;
    if (CKTGridRow* row = GetCurrentRow(); row != nullptr && IsRowInEditMode(row)) return FALSE;
    // One flag is shared by all the ranges, so a yes given for the first is not asked for again in
    // the next. The loop stops at the first range that is not cleared.
    BOOL confirmed = FALSE, cleared = TRUE;
    for (POSITION p = m_lstSel.GetHeadPosition(); p != nullptr && cleared;)
        cleared = ClearRange(*m_lstSel.GetNext(p), FALSE, confirm, confirmed);
    if (GetSafeHwnd() != nullptr) UpdateWindow();
    return cleared && !m_lstSel.IsEmpty();
}

// The common walk behind ClearRange and CanReplaceRange; the context decides whether items are
// emptied or merely tested. FALSE means the walk never began, because of a read-only grid or
// merged cells in the range outside virtual mode.
BOOL CKTGridCtrl::WalkClearing(const CKTGridRange& range, DAVI_GRID_CLEAR_CONTEXT& context, BOOL& confirmed)
{
    if (m_bReadOnly) return FALSE;
    CList<CKTGridRange, const CKTGridRange&> blocks;
    if (!m_bVirtualMode && GetMergedRangesIn(range, blocks) > 0) return FALSE;
    // An earlier yes switches the question off and is entered as answer 1. After the walk an
    // answer of 1 goes back through the reference for the caller's next range.
    context.bAsk = context.bAsk && !confirmed;
    if (confirmed) context.nAnswer = 1;
    WalkRange(range, [&](CKTGridRow* row, const std::vector<int>& columns) {
        for (int column : columns)
            if (CKTGridItem* item = row->GetItem(column)) ClearItemCallback(item, &context);
    });
    if (context.nAnswer == 1) confirmed = TRUE;
    return TRUE;
}

BOOL CKTGridCtrl::ClearRange(const CKTGridRange& range, BOOL updateWindow, BOOL ask, BOOL& confirmed)
{
    DAVI_GRID_CLEAR_CONTEXT context;
    context.bAsk = ask;
    if (!WalkClearing(range, context, confirmed)) return FALSE;
    if (updateWindow && GetSafeHwnd() != nullptr) UpdateWindow();
    return context.Cleared();
}

// Runs the same walk as ClearRange, but as a test. A caller that passes the same confirmed flag on
// to ClearRange spares the user a second question.
BOOL CKTGridCtrl::CanReplaceRange(const CKTGridRange& range, BOOL ask, BOOL& confirmed, int question)
{
    DAVI_GRID_CLEAR_CONTEXT context;
    context.bTestOnly = TRUE;
    context.nQuestion = question;
    context.bAsk = ask;
    return WalkClearing(range, context, confirmed) && context.nState != 1 && context.nAnswer != 0;
}

// TRUE needs at least one row removed; nothing is touched while the current row is being edited.
BOOL CKTGridCtrl::DeleteSelectedRows()
{
    if (m_pSerializeManager == nullptr || m_bReadOnly) return FALSE;
    if (CKTGridRow* row = GetCurrentRow(); row != nullptr && IsRowInEditMode(row)) return FALSE;
    return RemoveSelectedRows(TRUE) > 0;
}

// ---- the range walk ----

BOOL CKTGridCtrl::GetWholeRange(CKTGridRange& range) const
{
    const int first = m_Columns.GetFirstDisplayedColumn();
    const int last = m_Columns.GetLastDisplayedColumn();
    // In virtual mode the row count is a plain number, as the display list does not hold the rows.
    const int rows = m_bVirtualMode ? m_nVirtualRows : static_cast<int>(GetDisplayRows().GetCount());
    if (first < 0 || last < 0 || rows <= 0) return FALSE;
    range = CKTGridRange(first, 0, last, rows - 1);
    return TRUE;
}

// Collects the columns between the two edges in display order, so the edges may come in either
// order. With the order 3, 0, 2, 1 and edges 2 and 3, column 3 raises met to 1, 0 is taken along,
// 2 raises met to 2 and the loop ends with 3, 0, 2. Equal edges add 2 at once, giving a single
// column.
std::vector<int> CKTGridCtrl::GetRangeColumns(const CKTGridRange& range) const
{
    std::vector<int> columns;
    int position = 0, met = 0;
    for (int c = m_Columns.GetNextDisplayedColumn(position); c != -1 && met < 2;
         c = m_Columns.GetNextDisplayedColumn(position)) {
        if (c == range.m_nLeft || c == range.m_nRight) met += range.m_nLeft == range.m_nRight ? 2 : 1;
        if (met > 0) columns.push_back(c);
    }
    return columns;
}

void CKTGridCtrl::WalkRange(const CKTGridRange& range,
                            const std::function<void(CKTGridRow*, const std::vector<int>&)>& visit)
{
    const std::vector<int> columns = GetRangeColumns(range);
    if (columns.empty()) return;
    // A range drawn upwards has its top below its bottom, so the two are put in order first.
    const int top = std::min(range.m_nTop, range.m_nBottom);
    const int bottom = std::max(range.m_nTop, range.m_nBottom);
    if (m_bVirtualMode) {
        // Just the rows the cache returns are visited; the others are skipped.
        for (int index = std::max(top, 0); index <= bottom; ++index)
            if (CKTGridRow* row = m_Cache.FindRow(index); row != nullptr && !IsRowFilteredOut(row)) visit(row, columns);
        return;
    }
    const RowList& rows = GetDisplayRows();
    POSITION p = top >= 0 ? rows.FindIndex(top) : nullptr;
    for (int index = top; p != nullptr && index <= bottom; ++index) {
        CKTGridRow* row = rows.GetNext(p);
        // The index counts hidden rows too, because a range's rows are positions in the display
        // list, not among the shown rows.
        if (row->IsShown()) visit(row, columns);
    }
}

// ---- rows and items read back ----

CKTGridRow* CKTGridCtrl::ReadRow(CArchive& archive, int rowId)
{
    CObject* read = archive.ReadNewObject(RUNTIME_CLASS(CKTGridRow));
    auto* row = dynamic_cast<CKTGridRow*>(read);
    // An object of another class is deleted here, and deleting null is harmless. A row that is
    // returned belongs to the caller.
    if (row == nullptr) {
        delete read;
        return nullptr;
    }
    // The caller's id replaces whatever the archive gave the row.
    row->m_nIdRow = rowId;
    return row;
}

BOOL CKTGridCtrl::ReplaceItem(CArchive& archive, CKTGridRow* row, int column, BOOL testOnly, BOOL keepData)
{
    // The pointer owns the item on each early return. Even a test reads the item, so the archive
    // moves past it just as in a real replacement.
    std::unique_ptr<CObject> read(archive.ReadNewObject(RUNTIME_CLASS(CKTGridItem)));
    auto* item = dynamic_cast<CKTGridItem*>(read.get());
    if (item == nullptr || row == nullptr || !InitItem(item, row->GetRowId(), column)) return FALSE;
    if (!keepData) item->SetData(0);
    if (!row->CanReplaceItem(column, item)) return FALSE;
    if (testOnly) return TRUE;
    if (!row->ReplaceItem(column, item, FALSE, TRUE)) return FALSE;
    // The row has taken the item, so ownership is given up now; releasing earlier would leak the
    // item when the replacement fails.
    read.release();
    // The selected-item pointer may still refer to the item just replaced, so it is dropped before
    // anything can use it.
    m_pSelItem = nullptr;
    item->OnItemChanged();
    if (GetSafeHwnd() != nullptr) InvalidateRect(item->GetRect(), TRUE);
    return TRUE;
}
