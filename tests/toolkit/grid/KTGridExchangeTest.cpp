// Copy, cut, paste and drop of cells, rows and text between grids: the
// scenarios read back cell by cell, through the serialise manager and
// through the platform clipboard.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "GridSheetFixture.h"
#include "platform/afxole/COleDataObject.h"
#include "platform/mfc/CMemFile.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "toolkit/grid/KTGridMergedCells.h"

using namespace gridtest;
namespace script = marlevo::testkit;

namespace {

// Answers the bytes the manager writes for the current selection, the data a drag would carry.
// PrepareCopy comes before the writing and CleanUp after it, so the manager is left ready for the
// next use.
std::vector<BYTE> Image(Sheet<>& s)
{
    CMemFile file;
    EXPECT_TRUE(s.Manager().PrepareCopy());
    EXPECT_TRUE(s.Manager().SerializeToFile(file));
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    // Writing has left the position at the end of the file; without going back, Read would deliver
    // nothing.
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    s.Manager().CleanUp();
    return bytes;
}

// Taken by value because CMemFile works directly on the buffer it is given and needs it writable.
// The vector outlives the file object and frees the memory.
BOOL ReadInto(Sheet<>& s, std::vector<BYTE> bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    return s.Manager().ReadFromFile(file, s.Manager().GetClipboardFormat(), '\t');
}

BOOL ReadText(Sheet<>& s, const char* text)
{
    // The closing zero of the string is left out, so the manager sees the text alone.
    std::vector<BYTE> bytes(text, text + std::strlen(text));
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    return s.Manager().ReadFromFile(file, CF_TEXT, '\t');
}

// Rows mode: whole rows selected, the manager in mode 1.
void RowsMode(Sheet<>& s)
{
    s.grid.m_bWholeRowSel = TRUE;
    s.Manager().SetFormatMode(1);
}

void MakeReadOnly(Sheet<>& s, int row, int column) { s.Item(row, column)->AllowEdit(FALSE); }

}  // namespace

// Each case runs on two fresh sheets of 8 rows and 6 columns whose cells hold their own names.
// Select, Block and ranges take left, top, right, bottom; item ids, Current and At take row, then
// column. So Select(1, 1, 2, 2) is B2:C3 and Current(4, 3) is D5.
TEST(GridExchange, Scenarios)
{
    struct Case {
        const char* what;
        // Acts on grid a (and b) and answers what the grid answered.
        std::function<BOOL(Sheet<>& a, Sheet<>& b)> act;
        BOOL result;
        std::function<void(Sheet<>& a, Sheet<>& b, const std::vector<std::string>& before)> check;
    };
    const std::vector<Case> cases = {
        {"B2:C3 pasted at D5",
         [](Sheet<>& a, Sheet<>&) {
             a.Select(1, 1, 2, 2);
             if (!a.grid.Copy()) return FALSE;
             a.Current(4, 3);
             return a.grid.Paste();
         },
         TRUE,
         [](Sheet<>& a, Sheet<>&, const std::vector<std::string>&) {
             EXPECT_EQ(a.Block(3, 4, 4, 5), Names(1, 1, 2, 2));
             EXPECT_EQ(a.Block(1, 1, 2, 2), Names(1, 1, 2, 2)) << "a copy keeps its source";
             CKTGridRange selected;
             ASSERT_TRUE(a.grid.GetSelectionRange(0, selected));
             EXPECT_EQ(selected, CKTGridRange(3, 4, 4, 5)) << "the pasted block is selected";
         }},
        {"B2:C3 cut and pasted at D5",
         [](Sheet<>& a, Sheet<>&) {
             a.Select(1, 1, 2, 2);
             if (!a.grid.Cut()) return FALSE;
             a.Current(4, 3);
             return a.grid.Paste();
         },
         TRUE,
         [](Sheet<>& a, Sheet<>&, const std::vector<std::string>&) {
             EXPECT_EQ(a.Block(3, 4, 4, 5), Names(1, 1, 2, 2));
             EXPECT_EQ(a.Block(1, 1, 2, 2), std::vector<std::string>(4, ""));
         }},
        {"a drag from B2 to C4 in one grid moves",
         [](Sheet<>& a, Sheet<>&) {
             a.Select(1, 1, 2, 2);
             // A drag without the mouse: the written block is read back into the manager, and Drop
             // then acts on what was read.
             ReadInto(a, Image(a));
             // Dropped on (3, 2) after being gripped at (1, 1), the block shifts by two rows and
             // one column, so B2:C3 lands on C4:D5. The TRUE makes it a move.
             return a.Manager().Drop(CKTGridItemID(3, 2), CKTGridItemID(1, 1), TRUE, FALSE);
         },
         TRUE,
         [](Sheet<>& a, Sheet<>&, const std::vector<std::string>&) {
             EXPECT_EQ(a.Block(2, 3, 3, 4), Names(1, 1, 2, 2)) << "one column right, two rows down";
             EXPECT_EQ(a.Block(1, 1, 2, 2), std::vector<std::string>(4, ""));
         }},
        {"an overlapping move keeps what it wrote",
         [](Sheet<>& a, Sheet<>&) {
             a.Select(1, 1, 2, 2);
             ReadInto(a, Image(a));
             // Shifted by one row and one column, the block lands on C3:D4, and C3 is both source
             // and destination. Clearing the source afterwards has to skip it.
             return a.Manager().Drop(CKTGridItemID(2, 2), CKTGridItemID(1, 1), TRUE, FALSE);
         },
         TRUE,
         [](Sheet<>& a, Sheet<>&, const std::vector<std::string>&) {
             EXPECT_EQ(a.Block(2, 2, 3, 3), Names(1, 1, 2, 2));
             // B2, C2 and B3 are the source cells outside the destination, and just these are
             // emptied.
             EXPECT_EQ(a.At(1, 1), "");
             EXPECT_EQ(a.At(1, 2), "");
             EXPECT_EQ(a.At(2, 1), "");
         }},
        {"a drag from B2 to C4 into another grid copies (Ctrl)",
         [](Sheet<>& a, Sheet<>& b) {
             a.Select(1, 1, 2, 2);
             ReadInto(b, Image(a));
             // A grip of (-1, -1) stands for a block from another grid. There is no place to
             // measure a shift from, so its corner goes straight to the target, C4.
             return b.Manager().Drop(CKTGridItemID(3, 2), CKTGridItemID(-1, -1), FALSE, FALSE);
         },
         TRUE,
         [](Sheet<>& a, Sheet<>& b, const std::vector<std::string>&) {
             EXPECT_EQ(b.Block(2, 3, 3, 4), Names(1, 1, 2, 2)) << "placed at the target cell";
             EXPECT_EQ(a.Block(1, 1, 2, 2), Names(1, 1, 2, 2));
         }},
        {"whole columns keep their rows",
         [](Sheet<>& a, Sheet<>&) {
             a.Select(1, 0, 1, 7);
             ReadInto(a, Image(a));
             // By the grip the block would also go down four rows, from row 1 to row 5. As the
             // selection covers all eight rows, only the column shift of two counts.
             return a.Manager().Drop(CKTGridItemID(5, 3), CKTGridItemID(1, 1), FALSE, FALSE);
         },
         TRUE,
         [](Sheet<>& a, Sheet<>&, const std::vector<std::string>&) {
             EXPECT_EQ(a.Block(3, 0, 3, 7), Names(1, 0, 1, 7)) << "column B into D, rows unchanged";
         }},
        {"rows 3-5 dropped on 4 are refused",
         [](Sheet<>& a, Sheet<>&) {
             RowsMode(a);
             a.Select(0, 2, 5, 4);
             ReadInto(a, Image(a));
             // Row index 3 lies inside the dragged rows 2 to 4, so the move has no meaningful
             // target.
             return a.Manager().Drop(CKTGridItemID(3, 0), CKTGridItemID(2, 0), TRUE, FALSE);
         },
         FALSE,
         [](Sheet<>& a, Sheet<>&, const std::vector<std::string>& before) {
             EXPECT_EQ(a.All(), before);
             EXPECT_EQ(a.Order(), (std::vector<long>{1, 2, 3, 4, 5, 6, 7, 8}));
         }},
        {"rows 3-5 moved onto row 1",
         [](Sheet<>& a, Sheet<>&) {
             RowsMode(a);
             a.Select(0, 2, 5, 4);
             ReadInto(a, Image(a));
             return a.Manager().Drop(CKTGridItemID(0, 0), CKTGridItemID(2, 0), TRUE, FALSE);
         },
         TRUE,
         [](Sheet<>& a, Sheet<>&, const std::vector<std::string>&) {
             // Order lists the rows by their original numbers from 1: the three moved rows come
             // first and the others close up behind them.
             EXPECT_EQ(a.Order(), (std::vector<long>{3, 4, 5, 1, 2, 6, 7, 8}));
             EXPECT_EQ(a.Block(0, 0, 1, 0), (std::vector<std::string>{"A3", "B3"}));
             // The selection follows the moved rows to indices 0 to 2 and ends there.
             EXPECT_TRUE(a.grid.IsRowSelected(0) && a.grid.IsRowSelected(2) && !a.grid.IsRowSelected(3));
         }},
        {"a block past the last row",
         [](Sheet<>& a, Sheet<>&) {
             a.Select(1, 1, 2, 2);
             if (!a.grid.Copy()) return FALSE;
             // Index 7 is the last row and the block has two, so its second row would fall
             // outside. The paste is refused as a whole and not cut short.
             a.Current(7, 1);
             return a.grid.Paste();
         },
         FALSE,
         [](Sheet<>& a, Sheet<>&, const std::vector<std::string>& before) { EXPECT_EQ(a.All(), before); }},
        {"a move onto a read-only cell",
         [](Sheet<>& a, Sheet<>&) {
             // D5 is the last cell of the destination C4:D5, so a check made while writing would
             // come too late to leave the first three untouched.
             MakeReadOnly(a, 4, 3);
             a.Select(1, 1, 2, 2);
             ReadInto(a, Image(a));
             return a.Manager().Drop(CKTGridItemID(3, 2), CKTGridItemID(1, 1), TRUE, FALSE);
         },
         FALSE,
         [](Sheet<>& a, Sheet<>&, const std::vector<std::string>& before) {
             EXPECT_EQ(a.All(), before) << "neither the source nor the destination changed";
         }},
        {"cut in A, copy in B, paste in A",
         [](Sheet<>& a, Sheet<>& b) {
             // A's cut is still pending when B puts its own D5 on the clipboard. A then pastes B's
             // cell, and must not mistake B's source place for one of its own to clear.
             a.Select(0, 0, 0, 0);
             if (!a.grid.Cut()) return FALSE;
             b.Select(3, 4, 3, 4);
             if (!b.grid.Copy()) return FALSE;
             a.Current(0, 5);
             return a.grid.Paste();
         },
         TRUE,
         [](Sheet<>& a, Sheet<>&, const std::vector<std::string>&) {
             EXPECT_EQ(a.At(0, 5), "D5");
             EXPECT_EQ(a.At(4, 3), "D5") << "the other grid's source place is left alone";
             EXPECT_EQ(a.At(0, 0), "") << "the cut cell";
         }},
        {"a cut is honoured once",
         [](Sheet<>& a, Sheet<>&) {
             a.Select(0, 0, 0, 0);
             if (!a.grid.Cut()) return FALSE;
             a.Current(1, 5);
             if (!a.grid.Paste()) return FALSE;
             Value v;
             MakeText(v, "new");
             // The source gets new text between the two pastes; on a cell left empty, a second
             // clearing could not be seen.
             a.Item(0, 0)->SetValue(v.v, FALSE);
             a.Current(2, 5);
             return a.grid.Paste();
         },
         TRUE,
         [](Sheet<>& a, Sheet<>&, const std::vector<std::string>&) {
             EXPECT_EQ(a.At(2, 5), "A1");
             EXPECT_EQ(a.At(0, 0), "new") << "the second paste clears nothing";
         }},
        {"text with a trailing line feed",
         [](Sheet<>& a, Sheet<>&) {
             ReadText(a, "x\ty\r\n");
             return a.Manager().Paste(CKTGridItemID(1, 1), FALSE);
         },
         TRUE,
         [](Sheet<>& a, Sheet<>&, const std::vector<std::string>&) {
             EXPECT_EQ(a.Block(1, 1, 2, 1), (std::vector<std::string>{"x", "y"}));
             EXPECT_EQ(a.At(2, 1), "B3") << "no extra line";
             CKTGridRange selected;
             ASSERT_TRUE(a.grid.GetSelectionRange(0, selected));
             // Two columns by one row: the closing line break counts for nothing in the selection
             // either.
             EXPECT_EQ(selected, CKTGridRange(1, 1, 2, 1));
         }},
        {"text over a read-only cell",
         [](Sheet<>& a, Sheet<>&) {
             // C2 lies under the "y". The paste has to be refused before "x" is written, so the
             // sheet must equal its earlier state.
             MakeReadOnly(a, 1, 2);
             ReadText(a, "x\ty\r\nz");
             EXPECT_FALSE(a.Manager().CanPaste(CKTGridItemID(1, 1), FALSE));
             return a.Manager().Paste(CKTGridItemID(1, 1), FALSE);
         },
         FALSE,
         [](Sheet<>& a, Sheet<>&, const std::vector<std::string>& before) { EXPECT_EQ(a.All(), before); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared first and so destroyed last: the sheets go before the spy they were built with
        // and before the desktop.
        ClipboardCleared cleared;
        marlevo::testkit::HeadlessDesktop desktop(900, 300);
        marlevo::testkit::MessageSpy spy;
        Sheet<> a(spy, 8, 6, 0, "a");
        Sheet<> b(spy, 8, 6, 420, "b");
        // Read before act runs; the refused cases compare the whole sheet with it.
        const std::vector<std::string> before = a.All();
        EXPECT_EQ(c.act(a, b), c.result);
        c.check(a, b, before);
    }
}

TEST(GridExchange, ATextPasteWithARefusedCellFailsAndKeepsTheOthers)
{
    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    Sheet<> a(spy);
    Value number;
    MakeI4(number, 5);
    a.grid.GetRowById(1)->ReplaceItem(2, new CKTGridItem(number.v), FALSE, FALSE);  // C2 takes numbers only
    ReadText(a, "x\tnot a number\ty");
    // CanPaste looks at whether the cells may be written, not at whether each text converts, so it
    // says yes here and the failure comes from Paste. Unlike a read-only cell, an unsuitable text
    // doesn't hold back its neighbours.
    EXPECT_TRUE(a.Manager().CanPaste(CKTGridItemID(1, 1), FALSE));
    EXPECT_FALSE(a.Manager().Paste(CKTGridItemID(1, 1), FALSE)) << "a refused cell fails the paste";
    EXPECT_EQ(a.Block(1, 1, 3, 1), (std::vector<std::string>{"x", "5", "y"})) << "the others are written";
}

TEST(GridExchange, TheClipboardHoldsAllThreeFormats)
{
    ClipboardCleared cleared;
    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    Sheet<> a(spy);
    a.Select(1, 1, 2, 2);
    ASSERT_TRUE(a.grid.Copy());
    ASSERT_TRUE(::OpenClipboard(nullptr));
    // Copies the text out while the memory is locked, as the pointer is valid only that long. A
    // format that isn't there gives an empty string, which fails the comparison.
    auto text = [](UINT format) {
        HANDLE data = ::GetClipboardData(format);
        if (data == nullptr) return std::string();
        std::string out(static_cast<const char*>(::GlobalLock(data)));
        ::GlobalUnlock(data);
        return out;
    };
    // Tabs part the cells and line breaks the rows, with no break after the last row.
    EXPECT_EQ(text(CF_TEXT), "B2\tC2\r\nB3\tC3");
    const std::string html = text(::RegisterClipboardFormatA("HTML Format"));
    EXPECT_NE(html.find("<TD>B2</TD>"), std::string::npos);
    EXPECT_NE(::GetClipboardData(::RegisterClipboardFormatA("DAVIGridCtrlFmt2")), nullptr);
    ::CloseClipboard();
    EXPECT_TRUE(a.grid.CanPaste());
}

TEST(GridExchange, CopyNeedsASelectionAndCopyHtmlTakesTheWholeGrid)
{
    ClipboardCleared cleared;
    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    Sheet<> a(spy, 2, 2);
    EXPECT_FALSE(a.grid.Copy()) << "no selection";
    ASSERT_TRUE(a.grid.CopyHtml());
    CString whole;
    // Exported again with the grid's own flags, so the string has to match the clipboard text in
    // full and not just in part.
    a.grid.ExportAllToHTML(whole, a.grid.m_dwHtmlExportFlags);
    ASSERT_TRUE(::OpenClipboard(nullptr));
    HANDLE data = ::GetClipboardData(CF_TEXT);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(::GlobalLock(data))), std::string(whole));
    ::GlobalUnlock(data);
    ::CloseClipboard();
}

TEST(GridExchange, ClearingAsksOnceStopsAtReadOnlyAndRefusesMergedBlocks)
{
    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    {
        Sheet<CKTGridCtrl> a(spy);
        a.Select(0, 0, 0, 1);
        // Adds D4 as a second range to A1:A2, since a question asked per range would show only
        // with more than one.
        a.grid.SetCurSel(CKTGridItemID(3, 3), 0x228, FALSE);
        ASSERT_EQ(a.grid.GetSelectionCount(), 2);
        script::ScriptedMessageBoxAnswerer answerer({{"clear the contents", {IDYES, 0}}});
        EXPECT_TRUE(a.grid.ClearSelection(TRUE));
        EXPECT_EQ(answerer.Presented().size(), 1u) << "one question across the ranges";
        EXPECT_EQ(a.At(0, 0), "");
        EXPECT_EQ(a.At(3, 3), "");
    }
    {
        Sheet<> a(spy);
        MakeReadOnly(a, 0, 2);
        BOOL confirmed = TRUE;
        // confirmed is already TRUE, so no message box comes up and none is scripted here.
        EXPECT_FALSE(a.grid.ClearRange(CKTGridRange(0, 0, 4, 0), FALSE, FALSE, confirmed)) << "it ends stopped";
        // A1 and B1 were cleared before the read-only C1 was reached and aren't restored, so FALSE
        // here doesn't mean that nothing changed.
        EXPECT_EQ(a.Block(0, 0, 4, 0), (std::vector<std::string>{"", "", "C1", "D1", "E1"}))
            << "clearing stops at the first read-only cell";
    }
    {
        Sheet<> a(spy);
        auto* merged = new CKTGridMergedCells(CKTGridRange(1, 1, 2, 2));
        for (int r = 1; r <= 2; ++r)
            for (int c = 1; c <= 2; ++c) a.Item(r, c)->SetMergedCells(merged);
        merged->Release();
        BOOL confirmed = TRUE;
        // The merged block B2:C3 lies inside A1:D4. Here the refusal comes before the first cell
        // is touched, and A1, outside the block, keeps its text.
        EXPECT_FALSE(a.grid.ClearRange(CKTGridRange(0, 0, 3, 3), FALSE, FALSE, confirmed));
        EXPECT_EQ(a.At(0, 0), "A1");
    }
}
