// Removing rows with their descendants and the selected rows, one posted
// layout for many removals, display positions to columns and the width of
// the frozen columns.
#include <gtest/gtest.h>

#include "GridPaintFixture.h"
#include "toolkit/grid/KTGridMessages.h"

using namespace gridtest;

namespace {

// Taking the messages off with PM_REMOVE makes each call count only what was posted since the one
// before. The filter admits a single message, so other messages stay queued.
int PostedLayouts(HWND window)
{
    int count = 0;
    MSG message;
    while (::PeekMessageA(&message, window, VIVI_GRID_ADJUST_LAYOUT, VIVI_GRID_ADJUST_LAYOUT, PM_REMOVE)) ++count;
    return count;
}

}  // namespace

TEST(GridRowRemoval, ARowGoesWithItsDescendants)
{
    CKTGridCtrl grid;
    AddColumns(grid, {"A"});
    grid.AppendRow(NewRow(grid, 0), FALSE);
    CKTGridRow* parent = grid.CreateGroupRow("p");
    // The data values are numbered in display order, so the lists compared below show at once
    // which rows are left.
    parent->SetData(1);
    grid.AppendRow(parent, FALSE);
    parent->AppendSubRow(NewRow(grid, 2), FALSE);
    CKTGridRow* second = grid.CreateGroupRow("c2");
    second->SetData(3);
    parent->AppendSubRow(second, FALSE);
    second->AppendSubRow(NewRow(grid, 4), FALSE);
    grid.AppendRow(NewRow(grid, 5), FALSE);
    // The rows were added with FALSE, so the test repositions them itself before it reads the
    // display order; the same holds after the removal.
    grid.RepositionRows();
    ASSERT_EQ(DisplayData(grid), (std::vector<long>{0, 1, 2, 3, 4, 5}));
    // Display row 1 is the group row with data 1. Rows 2 and 3 are its children and row 4 its
    // grandchild, so four rows go in one call.
    EXPECT_EQ(grid.RemoveRowAt(1, FALSE), 4);
    grid.RepositionRows();
    EXPECT_EQ(DisplayData(grid), (std::vector<long>{0, 5}));
    EXPECT_EQ(grid.RemoveRowAt(7, FALSE), 0) << "past the list";
    EXPECT_EQ(grid.RemoveRowAt(-1, FALSE), 0);
}

TEST(GridRowRemoval, ChildrenRemovedUnderAParentThatStaysLeaveItsOtherChildrenAndLineCounts)
{
    CKTGridCtrl grid;
    AddColumns(grid, {"A"});
    CKTGridRow* parent = grid.CreateGroupRow("p");
    parent->SetData(1);
    grid.AppendRow(parent, FALSE);
    CKTGridRow* tall = NewRow(grid, 2);
    parent->AppendSubRow(tall, FALSE);
    parent->AppendSubRow(NewRow(grid, 3), FALSE);
    CKTGridRow* kept = NewRow(grid, 4);
    kept->SetLinesNumber(2);
    parent->AppendSubRow(kept, FALSE);
    // One child gets its line count before it joins the parent and this one after. Both must reach
    // the grid's total: (2 - 1) + (3 - 1) = 3 extra lines.
    tall->SetLinesNumber(3);
    grid.RepositionRows();
    ASSERT_EQ(grid.m_nTotalExtraLines, 3);
    ASSERT_EQ(parent->GetSubRowCount(FALSE), 3);
    // The parent is display row 0, so the range from 1 to 2 covers just the children with data 2
    // and 3.
    grid.SetCurSel(CKTGridItemID(1, 0), 0x88);
    grid.SetCurSel(CKTGridItemID(2, 0), 0x120);
    EXPECT_EQ(grid.RemoveSelectedRows(FALSE), 2);
    grid.RepositionRows();
    EXPECT_EQ(DisplayData(grid), (std::vector<long>{1, 4}));
    ASSERT_EQ(parent->GetSubRowCount(FALSE), 1);
    // The surviving child moves from sub-row index 2 to 0 and keeps its link to the parent.
    EXPECT_EQ(parent->GetSubRow(0), kept);
    EXPECT_EQ(kept->GetParent(), parent);
    EXPECT_EQ(grid.m_nTotalExtraLines, 1) << "the three-line child took its two extra lines with it";
}

TEST(GridRowRemoval, OverlappingSelectedRangesRemoveEachRowOnce)
{
    CKTGridCtrl grid;
    AddColumns(grid, {"A", "B"});
    for (int i = 0; i < 12; ++i) grid.AppendRow(NewRow(grid, i), FALSE);
    grid.RepositionRows();
    // The first range covers rows 2 to 5 in column 0, the second rows 4 to 8 in column 1. That is
    // 4 + 5 cells, but rows 4 and 5 are in both, so seven rows go.
    grid.SetCurSel(CKTGridItemID(2, 0), 0x88);
    grid.SetCurSel(CKTGridItemID(5, 0), 0x120);
    grid.SetCurSel(CKTGridItemID(4, 1), 0x220);
    grid.SetCurSel(CKTGridItemID(8, 1), 0x140);
    ASSERT_EQ(grid.GetSelectionCount(), 2);
    EXPECT_EQ(grid.RemoveSelectedRows(FALSE), 7);
    grid.RepositionRows();
    EXPECT_EQ(DisplayData(grid), (std::vector<long>{0, 1, 9, 10, 11}));
    EXPECT_EQ(grid.GetSelectionCount(), 0);
}

TEST(GridRowRemoval, AGroupedGridKeepsItsGeneratedGroupRows)
{
    CKTGridCtrl grid;
    AddColumns(grid, {"A"});
    // The cell values i / 2 are 0, 0, 1, 1, so grouping by the column gives two groups of two
    // rows.
    for (int i = 0; i < 4; ++i) AppendI4(grid, i, i / 2);
    grid.InsertGroupColumn(0, 0);
    grid.RepositionRows();
    // The -1 entries are the generated group rows.
    ASSERT_EQ(DisplayData(grid), (std::vector<long>{-1, 0, 1, -1, 2, 3}));
    EXPECT_EQ(grid.RemoveRowAt(0, FALSE), 2) << "the rows under the group row, not the group row";
    grid.RepositionRows();
    // The emptied group shows no group row any more, although the returned count left it out.
    EXPECT_EQ(DisplayData(grid), (std::vector<long>{-1, 2, 3}));
    // No RepositionRows follows here: ungrouping has to bring the display order up to date by
    // itself.
    EXPECT_TRUE(grid.RemoveGroupColumn(0));
    EXPECT_EQ(DisplayData(grid), (std::vector<long>{2, 3}));
    EXPECT_TRUE(grid.RemoveGroupColumn(0)) << "a column that is not grouped";
}

TEST(GridRowRemoval, ManyRemovalsPostOneLayout)
{
    Painted<> p(10);
    CKTGridCtrl& grid = p.grid;
    // Clears out layouts posted while the fixture was set up. They are taken without being
    // dispatched, so the grid's flag has to be reset by hand to agree with the empty queue.
    PostedLayouts(grid.GetSafeHwnd());
    grid.m_bAdjustLayoutPosted = FALSE;
    EXPECT_EQ(grid.RemoveRowAt(0), 1);
    EXPECT_EQ(grid.RemoveRowAt(0), 1);
    EXPECT_EQ(PostedLayouts(grid.GetSafeHwnd()), 1);
    // The counted message was peeked and never dispatched, so the flag still stands.
    EXPECT_TRUE(grid.m_bAdjustLayoutPosted);
}

TEST(GridColumnPositions, OrderToIndex)
{
    CKTGridCtrl grid;
    AddColumns(grid, {"A", "B", "C", "D"});
    CKTGridColumnsInfo& columns = grid.GetColumnsInfo();
    // Hidden columns take no display position: with B hidden, position 1 is C (index 2), and
    // position 3 is already past the end.
    columns.SetColumnVisible(1, FALSE);
    struct Case {
        int position, column;
    } plain[] = {{0, 0}, {1, 2}, {2, 3}, {3, -1}, {-1, -1}};
    for (const Case& c : plain) EXPECT_EQ(columns.OrderToIndex(c.position), c.column) << c.position;
    // Column 3 goes to the front, giving D, A, B, C. B is still hidden, so position 2 is C.
    columns.MoveColumn(0, 3);
    const Case moved[] = {{0, 3}, {1, 0}, {2, 2}, {3, -1}};
    for (const Case& c : moved) EXPECT_EQ(columns.OrderToIndex(c.position), c.column) << "moved " << c.position;
}

TEST(GridColumnPositions, FrozenWidth)
{
    Painted<> p(2);
    CKTGridCtrl& grid = p.grid;
    CKTGridColumnsInfo& columns = grid.GetColumnsInfo();
    grid.SetColumnWidth(1, 60);
    // The indent and the left offset are part of the frozen width only when some column is frozen;
    // with none frozen the width is plain 0.
    const int extras = grid.GetGroupIndent() + grid.GetExtraLeftOffset();
    const int all = grid.GetColumnWidth(0) + grid.GetColumnWidth(1) + grid.GetColumnWidth(2);
    struct Case {
        // A frozen count of 5 exceeds the three columns and gives the width of all of them.
        int frozen, width;
    } cases[] = {{0, 0}, {2, grid.GetColumnWidth(0) + grid.GetColumnWidth(1) + extras}, {5, all + extras}};
    for (const Case& c : cases) {
        columns.SetFrozenColumns(c.frozen);
        columns.RecalcFrozenWidth();
        EXPECT_EQ(columns.GetFrozenWidth(), c.width) << c.frozen;
    }
}
