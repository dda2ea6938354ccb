// The grid's value filter (records, single-column mode, the row test and
// the grid hiding rows by it), colour themes with the scroll bars, the
// look change told to the host, the
// data request of a virtual grid with a callback, and clearing cells item
// by item.
#include <gtest/gtest.h>

#include <vector>

#include "GridPaintFixture.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "toolkit/grid/KTGridFilter.h"

using namespace gridtest;

namespace grid_column_filter {

TEST(GridColumnFilter, TheRowTest)
{
    CKTGridCtrl grid;
    AddColumns(grid, {"A", "B"});
    CKTGridRow* row = NewRow(grid, 1);
    Value abc;
    MakeText(abc, "ABC");
    SetCell(row, 1, abc);
    grid.AppendRow(row, FALSE);
    CKTGridRow* group = grid.CreateGroupRow("g");
    grid.AppendRow(group, FALSE);
    struct Case {
        const char* name;
        CKTGridRow* row;
        int column;
        BOOL all;
        std::vector<const char*> values;
        // Only an ordinary row with an item in that column can be hidden. Groups and missing
        // columns stay even with an empty list, and values are compared with regard to case.
        BOOL hidden;
    };
    const Case cases[] = {
        {"a group row stays", group, 1, FALSE, {}, FALSE},
        {"a column beyond the items", row, 5, FALSE, {}, FALSE},
        {"all values pass", row, 1, TRUE, {}, FALSE},
        {"an empty checked list hides", row, 1, FALSE, {}, TRUE},
        {"abc does not pass ABC", row, 1, FALSE, {"abc"}, TRUE},
        {"ABC passes", row, 1, FALSE, {"x", "ABC"}, FALSE},
    };
    CKTGridFilter filter;
    for (const Case& c : cases) {
        // The record is a local one handed to the row test; it is never stored in the filter,
        // which therefore does not take it over.
        DAVI_FILTER_COLUMN_INFO info;
        info.nColumn = c.column;
        info.bAll = c.all;
        for (const char* value : c.values) info.lstValues.AddTail(value);
        EXPECT_EQ(filter.IsRowFilteredOut(c.row, &info), c.hidden) << c.name;
    }
}

TEST(GridColumnFilter, RecordsAreMadeOnDemandAndSingleColumnModeKeepsOne)
{
    // The same steps run in both modes, so the difference in the last two checks comes from
    // m_bSingleColumn alone.
    for (const BOOL single : {FALSE, TRUE}) {
        CKTGridFilter filter;
        filter.m_bSingleColumn = single;
        DAVI_FILTER_COLUMN_INFO* first = filter.GetColumnInfo(1);
        ASSERT_NE(first, nullptr);
        // A new record lets everything through, so merely asking for one hides no row.
        EXPECT_TRUE(first->bAll);
        EXPECT_TRUE(first->lstValues.IsEmpty());
        EXPECT_EQ(first->nColumn, 1);
        EXPECT_EQ(filter.GetColumnInfo(1), first) << "the same record again";
        // In single-column mode this request drops the record of column 1, so the pointer in first
        // is not used after this line.
        filter.GetColumnInfo(3);
        EXPECT_EQ(filter.GetCount(), single ? 1 : 2);
        EXPECT_EQ(filter.FindColumnInfo(1) == nullptr, single);
    }
}

TEST(GridColumnFilter, TheFilterKnowsItsOwnClass)
{
    CKTGridFilter filter;
    EXPECT_STREQ(filter.GetRuntimeClass()->m_lpszClassName, "CKTGridFilter");
    EXPECT_TRUE(filter.IsKindOf(RUNTIME_CLASS(CKTGridFilter)));
}

TEST(GridColumnFilter, SetColumnInfoWithTheStoredRecordChangesNothingAndARecordTakesItsColumn)
{
    CKTGridFilter filter;
    DAVI_FILTER_COLUMN_INFO* info = filter.GetColumnInfo(2);
    info->bAll = FALSE;
    info->lstValues.AddTail("a");
    filter.SetColumnInfo(2, info);  // freed and kept before: ASan would stop here
    ASSERT_EQ(filter.FindColumnInfo(2), info);
    EXPECT_FALSE(info->bAll);
    EXPECT_EQ(info->lstValues.GetCount(), 1);
    // The record is made with new because SetColumnInfo takes it over; the filter frees it later.
    auto* moved = new DAVI_FILTER_COLUMN_INFO;
    moved->nColumn = 7;
    filter.SetColumnInfo(4, moved);
    // The key wins over the column written in the record: 7 is replaced by 4.
    EXPECT_EQ(moved->nColumn, 4);
    // Storing a record under a second key has to remove the first, or the filter would hold one
    // pointer twice and free it twice.
    filter.SetColumnInfo(5, moved);
    EXPECT_EQ(filter.FindColumnInfo(4), nullptr) << "one key per record";
    EXPECT_EQ(filter.FindColumnInfo(5), moved);
    EXPECT_EQ(moved->nColumn, 5);
    // A null record is replaced by a fresh one, so a lookup after SetColumnInfo does not come back
    // empty.
    filter.SetColumnInfo(6, nullptr);
    ASSERT_NE(filter.FindColumnInfo(6), nullptr);
    EXPECT_EQ(filter.FindColumnInfo(6)->nColumn, 6);
}

TEST(GridColumnFilter, TheGridHidesTheRowsItsFilterHidesOnlyWithTheColumnFilterOn)
{
    Painted<CKTGridCtrl> p(4);
    DAVI_FILTER_COLUMN_INFO* info = p.grid.GetFilter()->GetColumnInfo(0);
    info->bAll = FALSE;
    info->lstValues.AddTail("1");
    info->lstValues.AddTail("3");
    // The record for column 0 already exists, but it has no effect while m_bColumnFilter is off.
    EXPECT_FALSE(p.grid.IsRowFilteredOut(p.grid.GetRowById(0)));
    p.grid.m_bColumnFilter = TRUE;
    p.grid.SendMessage(WM_COMMAND, 102);
    std::vector<long> shown;
    // IsShown is asked for each row as well, since being in the display list does not by itself
    // mean that the row is visible.
    for (POSITION pos = p.grid.GetDisplayRows().GetHeadPosition(); pos != nullptr;)
        if (const CKTGridRow* row = p.grid.GetDisplayRows().GetNext(pos); row->IsShown()) shown.push_back(long(row->GetData()));
    EXPECT_EQ(shown, (std::vector<long>{1, 3}));
}

// ---- colour themes ----

TEST(GridThemes, ASetWithoutScrollBarColoursLeavesTheBarsInTheGridsStyle)
{
    Painted<CKTGridCtrl> p(40);
    p.grid.m_nScrollBarsStyle = CKTScrollBar::kStyleSystem;
    // A default set names no scroll bar colours, and the bars then follow m_nScrollBarsStyle.
    CKTGridColorData plain;
    p.grid.SetColorTheme(plain);
    EXPECT_EQ(p.grid.m_wndScrollVert.m_nStyle, CKTScrollBar::kStyleSystem);
    EXPECT_EQ(p.grid.m_wndScrollHorz.m_nStyle, CKTScrollBar::kStyleSystem);
    CKTGridColorData custom;
    // One scroll bar colour is enough to switch the bars to custom colours.
    custom.scrollBarColors.faceColor = RGB(10, 20, 30);
    custom.backgroundColor = RGB(1, 2, 3);
    p.grid.SetColorTheme(custom);
    EXPECT_EQ(p.grid.m_wndScrollVert.m_nStyle, CKTScrollBar::kStyleCustomColors);
    EXPECT_EQ(p.grid.m_wndScrollVert.m_clrThumb, RGB(10, 20, 30));
    EXPECT_EQ(p.grid.m_ColorData.backgroundColor, RGB(1, 2, 3));
    // Going back to the plain set must undo the custom style, not just leave the last colours
    // standing.
    p.grid.SetColorTheme(plain);
    EXPECT_EQ(p.grid.m_wndScrollVert.m_nStyle, CKTScrollBar::kStyleSystem);
}

TEST(GridThemes, ALookChangeIsToldToTheHostWhichIsRedrawnWithItsChildren)
{
    Painted<CKTGridCtrl> p(3);
    p.grid.NotifyHostLookChanged();  // no host: nothing to tell
    HWND host = p.spy.Create("host", WS_POPUP | WS_VISIBLE, 300, 0, 100, 100);
    p.spy.Create("hosted", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, host);
    // The new windows paint themselves first, and the record is cleared afterwards, so the counts
    // below belong to the look change alone.
    marlevo::testkit::PumpUntilIdle();
    p.grid.SetHostWnd(host);
    p.spy.Clear();
    p.grid.NotifyHostLookChanged();
    EXPECT_EQ(p.spy.Count("host", VIVI_CHANGEVISUALMANAGER), 1);
    EXPECT_EQ(p.spy.Count("host", WM_PAINT), 1);
    EXPECT_EQ(p.spy.Count("hosted", WM_PAINT), 1) << "the host's children are redrawn too";
    // The message goes to the host set with SetHostWnd, not to the grid's parent.
    EXPECT_EQ(p.spy.Count("parent", VIVI_CHANGEVISUALMANAGER), 0);
    ::DestroyWindow(host);
    p.spy.Clear();
    // The grid was not told that the window is gone and still has the old handle, so it must cope
    // with one that is no longer valid.
    p.grid.NotifyHostLookChanged();  // a host gone is not told
    EXPECT_EQ(p.spy.Count("host", VIVI_CHANGEVISUALMANAGER), 0);
}

// ---- data requests ----

BOOL CALLBACK AnswerFromCallback(DAVI_GRID_DISPINFO* info, LPARAM param)
{
    // The parameter given to EnableVirtualMode comes back unchanged and carries the address of the
    // test's counter.
    ++*reinterpret_cast<int*>(param);
    // The value names its cell: row 3, column 2 gives 32.
    VariantSetLong(&info->value, info->item.m_nRow * 10 + info->item.m_nColumn, VT_I4);
    return TRUE;
}

TEST(GridDataRequests, AVirtualGridWithACallbackNeverSendsWmNotifyForData)
{
    Painted<CKTGridCtrl> p(0);
    int calls = 0;
    p.grid.EnableVirtualMode(AnswerFromCallback, reinterpret_cast<LPARAM>(&calls));
    p.grid.SetVirtualRows(20);
    p.grid.AdjustLayout();
    // Notifications sent while the grid was set up are dropped, so only the row request and the
    // painting are judged.
    p.spy.Clear();
    ASSERT_NE(p.grid.GetRowById(3), nullptr);
    p.grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // Without this check a grid that asked for no data at all would pass the next line too.
    EXPECT_GT(calls, 0);
    EXPECT_EQ(p.spy.Count("parent", WM_NOTIFY), 0);
}

// ---- clearing item by item ----

// Answers the clear question from a script and counts the questions.
class AnsweringGrid : public CKTGridCtrl {
public:
    BOOL ConfirmClearCells(CWnd* /*parent*/) override
    {
        // Counts every question, so the test can tell an answer that is remembered from one that
        // is asked for again.
        ++asked;
        return answer;
    }
    BOOL answer = TRUE;
    int asked = 0;
};

TEST(GridClearing, WithoutTheQuestionCellsAreClearedAndTheFirstRefusalStopsTheWalk)
{
    struct Case {
        const char* name;
        BOOL ask;
        BOOL answer;
        // The index of the item that may not be edited, or -1 for none.
        int readOnlyAt;
        std::vector<BOOL> cleared;
        BOOL result;
    };
    // The first case has the answer set to FALSE and still clears everything, because without bAsk
    // the question is not put.
    const Case cases[] = {
        {"no question: a cut clears", FALSE, FALSE, -1, {TRUE, TRUE, TRUE}, TRUE},
        {"asked, Yes", TRUE, TRUE, -1, {TRUE, TRUE, TRUE}, TRUE},
        {"asked, No", TRUE, FALSE, -1, {FALSE, FALSE, FALSE}, FALSE},
        {"a read-only item stops the walk", FALSE, FALSE, 1, {TRUE, FALSE, FALSE}, FALSE},
        {"the first item read-only", FALSE, FALSE, 0, {FALSE, FALSE, FALSE}, FALSE},
    };
    for (const Case& c : cases) {
        Painted<AnsweringGrid> p(3);
        p.grid.answer = c.answer;
        std::vector<CKTGridItem*> items;
        for (int r = 0; r < 3; ++r) items.push_back(p.grid.GetRowById(r)->GetItem(0));
        if (c.readOnlyAt >= 0) items[c.readOnlyAt]->AllowEdit(FALSE);
        CKTGridCtrl::DAVI_GRID_CLEAR_CONTEXT context;
        context.bAsk = c.ask;
        // The callback runs for all three items, even after a refusal. The stop is remembered in
        // the context, which is why the editable row 2 stays full when row 1 refuses.
        for (CKTGridItem* item : items) p.grid.ClearItemCallback(item, &context);
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(items[r]->GetLabel().IsEmpty(), c.cleared[r]) << c.name << " row " << r;
        // A partly done clearing counts as failed: one cleared row before the refusal still gives
        // FALSE.
        EXPECT_EQ(context.Cleared(), c.result) << c.name;
        // Three items share one context, so a single answer holds for the whole walk.
        EXPECT_EQ(p.grid.asked, c.ask ? 1 : 0) << c.name << ": asked once at most";
    }
}

}  // namespace grid_column_filter
