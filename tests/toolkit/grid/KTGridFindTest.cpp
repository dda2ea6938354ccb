// The grid's search and the filter bar's matching: one cell against a
// request, the walk over the cells in every order and direction, the find
// dialog's life, the filter's match marks, rows kept by their parents, the
// owner's own row filter and the distinct values of a column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GridPaintFixture.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/commdlg/FindReplace.h"
#include "platform/testkit/InputScript.h"
#include "toolkit/dialogs/KTBaseFindDlg.h"
#include "toolkit/grid/KTGridMessages.h"

using namespace gridtest;
namespace script = marlevo::testkit;

namespace grid_find {

// Only these five fields are set here. Direction, order, column and scope keep the structure's own
// defaults, so a test that depends on one of them must set it on the returned request.
DAVI_GRID_FINDREPLACE_PARAM Request(const char* text, int matchCase, int wholeWord, int wholeCell, int start = 0)
{
    DAVI_GRID_FINDREPLACE_PARAM request;
    request.lpszFind = text;
    request.bCase = matchCase;
    request.bWholeWord = wholeWord;
    request.bWholeCell = wholeCell;
    request.bStart = start;
    return request;
}

// Each row of the table runs the matcher alone, with no grid behind it. Whole cell demands equal
// texts, so "Stream PID 2" fails against "stream pid", while start demands only a matching
// beginning, so "stream" passes and "pid" does not.
TEST(GridFind, OneCellAgainstTheRequest)
{
    struct Case {
        const char* cell;
        const char* find;
        int matchCase, wholeWord, wholeCell, start;
        BOOL expected;
    };
    // After the two texts come case, whole word, whole cell and start. In "xa-a-a" the hit at
    // offset 1 fails because "x" stands before it, and the one at offset 3 passes because "-"
    // does. A search resumed behind the rejected hit, at offset 4, would miss it. Ignoring case
    // reaches accented Latin and Cyrillic letters, but accents still count: "ά" does not match a
    // plain "Α".
    const Case cases[] = {
        {"Stream PID", "pid", 1, 0, 0, 0, FALSE},
        {"Stream PID", "pid", 0, 0, 0, 0, TRUE},
        {"Stream PID", "stream pid", 0, 0, 1, 0, TRUE},
        {"Stream PID 2", "stream pid", 0, 0, 1, 0, FALSE},
        {"Stream PID", "stream", 0, 0, 0, 1, TRUE},
        {"Stream PID", "pid", 0, 0, 0, 1, FALSE},
        {"ab,cd", "ab", 1, 1, 0, 0, TRUE},
        {"abc", "ab", 1, 1, 0, 0, FALSE},
        {"xab ab", "ab", 1, 1, 0, 0, TRUE},
        // An occurrence rejected as a word part: the next one may overlap it.
        {"xa-a-a", "a-a", 1, 1, 0, 0, TRUE},
        {"xa-a", "a-a", 1, 1, 0, 0, FALSE},
        {"anything", "", 1, 0, 0, 0, TRUE},
        {"", "", 0, 0, 1, 0, TRUE},
        {"", "a", 0, 0, 0, 0, FALSE},
        {"ÉTÉ À PARIS", "été", 0, 0, 0, 0, TRUE},
        {"ΑΛΦΑ", "άλφα", 0, 0, 0, 0, FALSE},
        {"ПОТОК", "поток", 0, 1, 0, 0, TRUE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CKTGridCtrl::IsTextMatch(c.cell, Request(c.find, c.matchCase, c.wholeWord, c.wholeCell, c.start)),
                  c.expected)
            << c.cell << " / " << c.find;
    // A null text differs from an empty one: the empty text matches in the table above, a null one
    // matches nothing.
    DAVI_GRID_FINDREPLACE_PARAM none = Request(nullptr, 1, 0, 0);
    EXPECT_FALSE(CKTGridCtrl::IsTextMatch("text", none));
}

// Hides the rows whose owner data is listed.
class HidingGrid : public CKTGridCtrl {
public:
    // The listed rows are decided first and the rest go on to the base class, so the filter bar
    // and the owner's callback still work in grids built on this class.
    BOOL IsRowFilteredOut(const CKTGridRow* row) const override
    {
        for (DWORD_PTR data : hidden)
            if (row->GetData() == data) return TRUE;
        return CKTGridCtrl::IsRowFilteredOut(row);
    }
    // These are owner data values, not row ids. The two coincide in Cells only because row r is
    // created with data r.
    std::vector<DWORD_PTR> hidden;
};

// Four rows of three cells; cell (r, c) reads "r<r>c<c>", and "hit" where listed.
struct Cells {
    HidingGrid grid;
    // The rows are all appended first and positioned by one call after the loop. Tests may then
    // address the cells by row id and column, from (0, 0) to (3, 2).
    Cells()
    {
        AddColumns(grid, {"A", "B", "C"});
        for (int r = 0; r < 4; ++r) {
            CKTGridRow* row = NewRow(grid, static_cast<DWORD_PTR>(r));
            for (int c = 0; c < 3; ++c) {
                Value v;
                // Adding to '0' gives one digit, so this holds for indexes 0 to 9 only; row 2,
                // column 1 reads "r2c1".
                MakeText(v, (std::string("r") + char('0' + r) + "c" + char('0' + c)).c_str());
                SetCell(row, c, v);
            }
            grid.AppendRow(row, FALSE);
        }
        grid.RepositionRows();
    }
    // Replaces the cell's text altogether, so a marked cell can be found by a whole-cell search
    // for "hit" and no longer by its "r<r>c<c>" name.
    void Mark(int row, int column)
    {
        Value v;
        MakeText(v, "hit");
        grid.GetRowById(row)->GetItem(column)->SetValue(v, FALSE);
    }
};

// The same hits give different answers by order. From (0, 0) with hits at (1, 0) and (0, 2), row
// order passes (0, 1) and meets (0, 2) first, while column order steps down to (1, 0) at once.
// Backward by columns from (2, 2), the walk goes (1, 2), (0, 2), then to the bottom of the column
// before, (3, 1).
TEST(GridFind, TheWalkInEveryOrderAndDirection)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> hits;
        CKTGridItemID start;
        // A column of -1 searches all columns; otherwise the walk is held to that one, as in the
        // last case, where the nearer hit at (0, 1) is passed over for (2, 2).
        int forward, byColumns, column;
        std::vector<DWORD_PTR> hiddenRows;
        // The value -1 hides no column.
        int hiddenColumn;
        BOOL found;
        // Compared only when a hit is expected; the cases without one leave it at its default.
        CKTGridItemID expected;
    };
    const Case cases[] = {
        {"rows, forward: the next hit in row order", {{1, 0}, {0, 2}}, {0, 0}, 1, 0, -1, {}, -1, TRUE, {0, 2}},
        {"columns, forward: down the column first", {{1, 0}, {0, 2}}, {0, 0}, 1, 1, -1, {}, -1, TRUE, {1, 0}},
        {"rows, backward", {{1, 0}, {0, 2}}, {2, 1}, 0, 0, -1, {}, -1, TRUE, {1, 0}},
        {"columns, backward", {{1, 0}, {3, 1}}, {2, 2}, 0, 1, -1, {}, -1, TRUE, {3, 1}},
        {"the start cell itself is not searched", {{0, 1}}, {0, 1}, 1, 0, -1, {}, -1, FALSE, {}},
        {"a hidden row is skipped", {{1, 0}, {2, 0}}, {0, 0}, 1, 0, -1, {1}, -1, TRUE, {2, 0}},
        {"a hidden column is skipped", {{0, 1}, {1, 0}}, {0, 0}, 1, 0, -1, {}, 1, TRUE, {1, 0}},
        {"no wrap from a middle cell", {{0, 0}}, {2, 1}, 1, 0, -1, {}, -1, FALSE, {}},
        {"the last cell wraps to the first", {{0, 0}}, {3, 2}, 1, 0, -1, {}, -1, TRUE, {0, 0}},
        {"backward from the first cell wraps to the last", {{3, 2}}, {0, 0}, 0, 0, -1, {}, -1, TRUE, {3, 2}},
        {"no wrap backward from a middle cell", {{3, 2}}, {1, 1}, 0, 0, -1, {}, -1, FALSE, {}},
        {"restricted to one column", {{0, 1}, {2, 2}}, {0, 0}, 1, 0, 2, {}, -1, TRUE, {2, 2}},
    };
    for (const Case& c : cases) {
        // Built anew for each case, because marks and hidden columns are not undone and would leak
        // into the next one.
        Cells cells;
        for (auto [r, col] : c.hits) cells.Mark(r, col);
        cells.grid.hidden = c.hiddenRows;
        if (c.hiddenColumn >= 0) cells.grid.GetColumnsInfo().SetColumnVisible(c.hiddenColumn, FALSE);
        // Whole cell with case kept, so the unmarked "r<r>c<c>" texts cannot match by accident.
        DAVI_GRID_FINDREPLACE_PARAM request = Request("hit", 1, 0, 1);
        request.bNext = c.forward;
        request.nOrder = c.byColumns;
        request.nColumn = c.column;
        CKTGridItemID found;
        EXPECT_EQ(cells.grid.Find(found, c.start, request), c.found) << c.name;
        if (c.found) EXPECT_EQ(found, c.expected) << c.name;
    }
}

// The two flags after the id are forward and by columns. The grid is four rows by three columns:
// forward by columns from (3, 0), the bottom of column 0, leads to the top of column 1, and
// backward from (0, 1) leads back to (3, 0).
TEST(GridFind, TheNextIdWalksRowsOrColumnsAndWrapsOnlyAtTheEnds)
{
    Cells cells;
    CKTGridCtrl& grid = cells.grid;
    EXPECT_EQ(grid.GetNextItemId({0, 2}, TRUE, FALSE), CKTGridItemID(1, 0));
    EXPECT_EQ(grid.GetNextItemId({3, 2}, TRUE, FALSE), CKTGridItemID(0, 0));
    EXPECT_EQ(grid.GetNextItemId({1, 0}, FALSE, FALSE), CKTGridItemID(0, 2));
    EXPECT_EQ(grid.GetNextItemId({0, 0}, FALSE, FALSE), CKTGridItemID(3, 2));
    EXPECT_EQ(grid.GetNextItemId({3, 0}, TRUE, TRUE), CKTGridItemID(0, 1));
    EXPECT_EQ(grid.GetNextItemId({3, 2}, TRUE, TRUE), CKTGridItemID(0, 0));
    EXPECT_EQ(grid.GetNextItemId({0, 1}, FALSE, TRUE), CKTGridItemID(3, 0));
    // An id outside the grid comes back as (-1, -1) and is not turned into the first cell, so a
    // caller without a current cell has to pick its own start.
    EXPECT_EQ(grid.GetNextItemId({-1, -1}, TRUE, FALSE), CKTGridItemID(-1, -1));
    EXPECT_FALSE(grid.IsValidItemId({4, 0}));
    EXPECT_FALSE(grid.IsValidItemId({0, 3}));
    EXPECT_TRUE(grid.IsValidItemId({3, 2}));
}

// A row whose own text is searched with scope 0x20.
class NamedRow : public CKTGridRow {
public:
    explicit NamedRow(const char* name) : CKTGridRow(1), m_name(name) {}
    // The row search gets its text through this virtual method. The rows in the test below have no
    // cell text set, so a hit can come only from here.
    void GetName(CString& name) const override { name = m_name; }
    CString m_name;
};

// The search starts at row 0, whose name "video" does not match, and goes on to row 1. A hit in a
// row's own text belongs to no cell, hence column -1 in the result; code that takes the column
// from a found id must allow for that.
TEST(GridFind, RowTextsAreFoundWithTheRowScopeAndReportNoColumn)
{
    CKTGridCtrl grid;
    AddColumns(grid, {"A"});
    grid.AppendRow(new NamedRow("video"), FALSE);
    grid.AppendRow(new NamedRow("Audio track"), FALSE);
    grid.RepositionRows();
    DAVI_GRID_FINDREPLACE_PARAM request = Request("audio", 0, 0, 0);
    request.nScope = 0x20;
    CKTGridItemID found;
    ASSERT_TRUE(grid.Find(found, CKTGridItemID(0, 0), request));
    EXPECT_EQ(found, CKTGridItemID(1, -1));
    // With case kept, "audio" no longer matches "Audio track", so the same search from the same
    // start finds nothing.
    request.bCase = 1;
    EXPECT_FALSE(grid.Find(found, CKTGridItemID(0, 0), request));
}

// ---- the dialog's life and the search it runs ----

struct FindApp : CWinApp {};

struct Window : Painted<CKTGridCtrl> {
    Window() : Painted<CKTGridCtrl>(4)
    {
        spy.SetHandler([this](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT&) {
            // The record is copied while the message is being handled, because the pointer in
            // lParam belongs to the sender and need not outlive the call.
            if (message == VIVI_GRID_FIND_RESULT) results.push_back(*reinterpret_cast<DAVI_GRID_FIND_RESULT*>(lParam));
            return false;
        });
    }
    // The handler captures this object. The results vector is destroyed before the base class, so
    // a message sent while the base tears down its windows would otherwise be written into a dead
    // vector.
    ~Window() { spy.SetHandler(nullptr); }
    const std::vector<DAVI_GRID_FIND_RESULT>& Results() const { return results; }
    std::vector<DAVI_GRID_FIND_RESULT> results;
};

TEST(GridFind, TheFirstDialogSearchesDownWithAnEmptyTextThenTheLastSearch)
{
    // Last text and flags are static and shared by all grids. They are set to a known state first,
    // or a search from another test would show up in the dialog.
    CKTGridCtrl::LastFindText().Empty();
    CKTGridCtrl::LastFindFlags() = FR_DOWN;
    Window w;
    ASSERT_TRUE(w.grid.ShowFindDialog(TRUE));
    CKTBaseFindDlg* dialog = w.grid.GetFindDialog();
    EXPECT_TRUE(dialog->GetFindString().IsEmpty());
    EXPECT_NE(dialog->GetFlags() & FR_DOWN, 0);
    EXPECT_TRUE(w.grid.ShowFindDialog(TRUE));
    EXPECT_EQ(w.grid.GetFindDialog(), dialog) << "a second open only focuses the first";
    w.grid.CloseFindDialog();
    // Closing does not finish the dialog's window at once; the pump lets the pending messages run
    // before the next dialog is opened.
    script::PumpUntilIdle();
    // A search run: the text and flags outlive the dialog.
    CKTGridCtrl::LastFindText() = "2";
    // Stored without FR_DOWN on purpose: the reopened dialog must keep an upward search and not
    // fall back to the default direction.
    CKTGridCtrl::LastFindFlags() = FR_MATCHCASE;
    ASSERT_TRUE(w.grid.ShowFindDialog(TRUE));
    EXPECT_EQ(std::string(w.grid.GetFindDialog()->GetFindString().GetString()), "2");
    // The mask covers both flags, so this checks that FR_MATCHCASE is set and that FR_DOWN is
    // clear.
    EXPECT_EQ(w.grid.GetFindDialog()->GetFlags() & (FR_DOWN | FR_MATCHCASE), FR_MATCHCASE);
    w.grid.CloseFindDialog();
    script::PumpUntilIdle();
    // The shared search state is put back for the tests that run after this one.
    CKTGridCtrl::LastFindText().Empty();
    CKTGridCtrl::LastFindFlags() = FR_DOWN;
}

TEST(GridFind, FindItemSelectsTheHitTellsTheOwnerAndRefusesReplacing)
{
    Window w;
    // The selection gives the search a known start above the row to be found.
    w.grid.SetCurSel(CKTGridItemID(0, 0), 0x88);
    // Cells hold their row numbers; whole-cell search (scope 0x12) finds row 2.
    ASSERT_TRUE(w.grid.FindItem("2", FR_DOWN, 0x12));
    EXPECT_EQ(w.grid.GetCurSelItemID(), CKTGridItemID(2, 0));
    ASSERT_EQ(w.Results().size(), 1u);
    EXPECT_EQ(w.Results()[0].nRow, 2);
    // Row 3 exists and a plain search could reach it, so the failure comes from the replace flag
    // and not from a missing text.
    EXPECT_FALSE(w.grid.FindItem("3", FR_DOWN | FR_REPLACE, 0x12));
    EXPECT_FALSE(w.grid.FindItem("3", FR_DOWN | FR_REPLACEALL, 0x12));
    EXPECT_EQ(w.grid.GetCurSelItemID(), CKTGridItemID(2, 0)) << "a replace request finds nothing";
    // Virtual mode is on for this one call only and is switched off again before the grid is
    // destroyed.
    w.grid.m_bVirtualMode = TRUE;
    EXPECT_FALSE(w.grid.FindItem("3", FR_DOWN, 0x12));
    w.grid.m_bVirtualMode = FALSE;
}

// The order matters on Windows: if the owner is still disabled when a modal dialog's window goes,
// activation passes to some other window. The main window must therefore be enabled before the
// pump lets the dialog disappear.
TEST(GridFind, AModalFindClosedByTheGridEnablesTheMainWindowAtOnce)
{
    FindApp app;
    Window w;
    CWnd* main = w.grid.GetParent();
    // The grid's parent acts as the application's main window, the one a modal find has to
    // disable.
    app.m_pMainWnd = main;
    w.grid.m_bModalFindDialog = TRUE;
    ASSERT_TRUE(w.grid.ShowFindDialog(TRUE));
    // The handle is taken now because the grid returns no dialog after closing, and the test still
    // has to see the window go.
    const HWND dialog = w.grid.GetFindDialog()->GetDialog()->GetSafeHwnd();
    EXPECT_FALSE(main->IsWindowEnabled());
    w.grid.CloseFindDialog();
    EXPECT_EQ(w.grid.GetFindDialog(), nullptr) << "forgotten at once";
    EXPECT_TRUE(main->IsWindowEnabled()) << "enabled before the dialog has gone";
    script::PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(dialog));
    EXPECT_TRUE(main->IsWindowEnabled());
    // The window is destroyed before the application object, which would otherwise keep a pointer
    // to a dead main window.
    app.m_pMainWnd = nullptr;
}

// ---- the filter bar's matching ----

TEST(GridFilterMatch, AMatchIsMarkedWithItsLengthAndOffsetWhenHighlighting)
{
    Cells cells;
    CKTGridCtrl& grid = cells.grid;
    // This cell reads "r1c2".
    CKTGridItem* item = grid.GetRowById(1)->GetItem(2);
    // The result is 0 for a match and 1 for a miss, so it must not be read as a yes-or-no value.
    EXPECT_EQ(grid.MatchFilterText(item, 2, "c2"), 0);
    EXPECT_EQ(item->GetFilterMatch(), 0u) << "no highlight colour: no mark";
    grid.m_clrFilterHighlight = RGB(255, 255, 0);
    EXPECT_EQ(grid.MatchFilterText(item, 2, "c2"), 0);
    // "c2" is two characters long and starts at offset 2, so both halves of the mark are 2. For
    // "foo" in "pidFOO" below, both are 3.
    EXPECT_EQ(item->GetFilterMatch(), (2u << 16) | 2u);
    Value upper;
    MakeText(upper, "pidFOO");
    item->SetValue(upper, FALSE);
    grid.m_bFilterCaseInsensitive = FALSE;
    EXPECT_EQ(grid.MatchFilterText(item, 2, "foo"), 1) << "case kept";
    grid.m_bFilterCaseInsensitive = TRUE;
    EXPECT_EQ(grid.MatchFilterText(item, 2, "foo"), 0);
    EXPECT_EQ(item->GetFilterMatch(), (3u << 16) | 3u);
}

// group ── child 1 ("keep")
//       └─ child 2 ("other")
TEST(GridFilterMatch, RowsKeptByTheirParentsAndGroupsByTheirChildren)
{
    struct Case {
        BOOL byParents;
        const char* filter;
        BOOL groupOut, child1Out, child2Out;
    };
    // By children, "keep" holds the group although its own text does not match, because child 1
    // does. By parents, "group" holds both children through the group's own match. In the last
    // case the group stays only for child 1, and that does not carry over to child 2.
    const Case cases[] = {
        {FALSE, "keep", FALSE, FALSE, TRUE},
        {FALSE, "nothing", TRUE, TRUE, TRUE},
        {TRUE, "group", FALSE, FALSE, FALSE},
        {TRUE, "keep", FALSE, FALSE, TRUE},
    };
    for (const Case& c : cases) {
        CKTGridCtrl grid;
        AddColumns(grid, {"A"});
        CKTGridRow* group = grid.CreateGroupRow("group");
        grid.AppendRow(group, FALSE);
        // A group row may come without a cell for the column. Its text is then not set, and the
        // check on the group itself is skipped below.
        if (group->GetItem(0) != nullptr) {
            Value v;
            MakeText(v, "group");
            group->GetItem(0)->SetValue(v, FALSE);
        }
        CKTGridRow* children[2];
        int i = 0;
        for (const char* text : {"keep", "other"}) {
            children[i] = NewRow(grid, static_cast<DWORD_PTR>(i));
            Value v;
            MakeText(v, text);
            SetCell(children[i], 0, v);
            group->AppendSubRow(children[i++], FALSE);
        }
        // The filter is put straight into the grid's members and each row is asked directly, so
        // the answers do not depend on any relayout.
        grid.m_bFilterBar = TRUE;
        grid.m_bFilterByParents = c.byParents;
        DAVI_GRID_FILTER_PARAM param;
        param.nColumn = 0;
        param.strFilter = c.filter;
        grid.m_lstFilterParams.AddTail(param);
        EXPECT_EQ(grid.IsRowFilteredOut(children[0]), c.child1Out) << c.filter << c.byParents;
        EXPECT_EQ(grid.IsRowFilteredOut(children[1]), c.child2Out) << c.filter << c.byParents;
        if (group->GetItem(0) != nullptr) EXPECT_EQ(grid.IsRowFilteredOut(group), c.groupOut) << c.filter << c.byParents;
    }
}

// The row arrives as the first parameter and the owner's own value as the second, here a pointer
// to a call counter. A true result drops the row.
BOOL CALLBACK DropOddRows(WPARAM row, LPARAM param)
{
    ++*reinterpret_cast<int*>(param);
    return reinterpret_cast<const CKTGridRow*>(row)->GetData() % 2 == 1;
}

TEST(GridFilterMatch, TheOwnersCallbackDecidesAfterTheBarOnlyWithTheColumnFilter)
{
    Cells cells;
    CKTGridCtrl& grid = cells.grid;
    int calls = 0;
    grid.m_pfnFilterCallback = DropOddRows;
    grid.m_lFilterCallbackParam = reinterpret_cast<LPARAM>(&calls);
    // Row 1 has odd data and the callback would drop it, but without the column filter it stays.
    EXPECT_FALSE(grid.IsRowFilteredOut(grid.GetRowById(1))) << "column filter off";
    grid.m_bColumnFilter = TRUE;
    EXPECT_TRUE(grid.IsRowFilteredOut(grid.GetRowById(1)));
    EXPECT_FALSE(grid.IsRowFilteredOut(grid.GetRowById(2)));
    grid.m_bFilterBar = TRUE;
    // Row 2 reads "r2c0" in column 0 and fails "r0". Its data is even, so the callback would have
    // kept it: the row is dropped by the bar alone, and the call count must not move.
    grid.m_lstFilterParams.AddTail(DAVI_GRID_FILTER_PARAM{0, "r0"});
    const int before = calls;
    EXPECT_TRUE(grid.IsRowFilteredOut(grid.GetRowById(2)));
    EXPECT_EQ(calls, before) << "the bar filtered it: the callback is not asked";
}

TEST(GridFilterMatch, ColumnValuesAreDistinctAndSortedOnRequest)
{
    CKTGridCtrl grid;
    AddColumns(grid, {"A"});
    for (const char* text : {"b", "a", "c", "a"}) AppendText(grid, 0, text);
    grid.RepositionRows();
    CStringList values;
    ASSERT_EQ(grid.GetColumnValues(0, values, TRUE, FALSE), 3);
    std::vector<std::string> read;
    for (POSITION p = values.GetHeadPosition(); p != nullptr;) read.push_back(values.GetNext(p).GetString());
    EXPECT_EQ(read, (std::vector<std::string>{"a", "b", "c"}));
    // The list still holds the sorted values from the first call. A count of 3 with "b" at the
    // head shows that the call replaces the contents and does not append to them.
    ASSERT_EQ(grid.GetColumnValues(0, values, FALSE, FALSE), 3);
    EXPECT_EQ(std::string(values.GetHead().GetString()), "b") << "unsorted: first seen first";
    EXPECT_EQ(grid.GetColumnValues(3, values, TRUE, FALSE), 0) << "no such column";
}

}  // namespace grid_find
