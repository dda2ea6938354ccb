// The column model: the display walk, moving and inserting columns with
// their references, widths under zoom and stretching, the sort key list,
// header cell rectangles and the header click's sort cycle.
#include <gtest/gtest.h>

#include "GridFixtures.h"
#include "toolkit/grid/KTGridColumnsInfo.h"

using namespace gridtest;

namespace {

// Checks the grid's column model on small fixed layouts, each test starting from a fresh fixture
// grid with columns A to D. A test sets order, visibility, groups or sort keys through the grid or
// the CKTGridColumnsInfo it hands out, then reads the result back from either, since both work on
// the same state. Walk and Shown turn the order into vectors: the first follows the display
// iteration, the second asks for the visible list, and the two can differ. Column ids are indexes
// from 0, and as a returned id or position -1 means none or refused.
std::vector<int> Walk(const CKTGridColumnsInfo& columns)
{
    std::vector<int> order;
    int position = 0;
    // The walk keeps its place in the position argument, so that must start at 0 and go back into
    // the next call untouched; -1 ends the loop.
    for (int c = columns.GetNextDisplayedColumn(position); c != -1; c = columns.GetNextDisplayedColumn(position))
        order.push_back(c);
    return order;
}

std::vector<int> Shown(const CKTGridColumnsInfo& columns)
{
    CArray<int, int> shown;
    columns.GetShownColumns(shown);
    return std::vector<int>(shown.GetData(), shown.GetData() + shown.GetSize());
}

class GridColumns : public ::testing::Test {
protected:
    void SetUp() override { AddColumns(grid, {"A", "B", "C", "D"}); }
    CKTGridColumnsInfo& Columns() { return grid.GetColumnsInfo(); }
    CKTGridCtrl grid;
};

TEST_F(GridColumns, WalkWithAndWithoutOrder)
{
    Columns().SetColumnVisible(1, FALSE);
    EXPECT_EQ(Walk(Columns()), (std::vector<int>{0, 2, 3})) << "natural order skips hidden columns";
    // Positions count displayed columns only: with column 1 hidden, column 3 stands third, at
    // position 2.
    EXPECT_EQ(Columns().GetColumnPosition(3), 2);
    // The target position comes first, then the column id: column 3 goes to position 0, so 0, 2, 3
    // becomes 3, 0, 2.
    EXPECT_TRUE(Columns().MoveColumn(0, 3));
    EXPECT_EQ(Walk(Columns()), (std::vector<int>{3, 0, 2})) << "the moved column first, hidden ones left out";
    EXPECT_EQ(Columns().GetFirstDisplayedColumn(), 3);
    EXPECT_EQ(Columns().GetLastDisplayedColumn(), 2);
    EXPECT_EQ(Columns().GetDisplayedColumnAt(1), 0);
    EXPECT_FALSE(Columns().MoveColumn(0, 1)) << "a hidden column is not moved";

    // An order that lists a hidden column: the walk yields it, the shown list does not.
    Columns().SetColumnVisible(1, TRUE);
    EXPECT_TRUE(Columns().MoveColumn(2, 1));
    EXPECT_EQ(Walk(Columns()), (std::vector<int>{3, 0, 1, 2}));
    Columns().GetColumn(0)->m_bVisible = FALSE;  // hidden behind the setter's back
    EXPECT_EQ(Walk(Columns()), (std::vector<int>{3, 0, 1, 2}));
    EXPECT_EQ(Shown(Columns()), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(Columns().GetColumnPosition(0), -1) << "hidden even when the order lists it";
}

TEST_F(GridColumns, InsertionShiftsReferences)
{
    Columns().SetSortColumn(1, TRUE, FALSE);
    grid.InsertGroupColumn(0, 2);
    grid.InsertGroupColumn(1, 0);
    Columns().MoveColumn(0, 3);  // order 3, 0, 1, 2
    // Ids from the insert position up grow by one: sort key 1 becomes 2, group column 2 becomes 3,
    // and the order 3, 0, 1, 2 becomes 4, 0, 2, 3. The new column takes id 1 and goes last in that
    // order.
    EXPECT_EQ(grid.InsertColumn(1, "new", 50), 1);
    EXPECT_EQ(Columns().GetSortState(2), 1) << "the sort key moved up";
    EXPECT_EQ(Columns().GetSortState(1), 0);
    EXPECT_EQ(Columns().GetGroupColumnAt(0), 3);
    EXPECT_EQ(Columns().GetGroupColumnAt(1), 0) << "a column before the position keeps its id";
    EXPECT_EQ(Walk(Columns()), (std::vector<int>{4, 0, 2, 3, 1})) << "order entries shifted, the new column appended";
    EXPECT_EQ(grid.InsertColumn(grid.GetColumnCount(), "end", 50), 5) << "at the count: appended";
    // Six columns exist by now, so 6 would still append; 7 is refused and the count stays at 6.
    EXPECT_EQ(grid.InsertColumn(grid.GetColumnCount() + 1, "beyond", 50), -1);
    EXPECT_EQ(grid.GetColumnCount(), 6);
}

TEST_F(GridColumns, GroupColumnMovesWhenGroupedAgain)
{
    grid.InsertGroupColumn(0, 1);
    grid.InsertGroupColumn(1, 2);
    // Column 2 is already grouped at position 1, so it moves to 0 instead of being listed twice:
    // 1, 2 becomes 2, 1.
    EXPECT_EQ(grid.InsertGroupColumn(0, 2), 0);
    EXPECT_EQ(Columns().GetGroupColumnAt(0), 2);
    EXPECT_EQ(Columns().GetGroupColumnAt(1), 1);
    // Column 3 exists and is not grouped yet; it is position 5, past the two entries, that gets
    // the call refused.
    EXPECT_EQ(grid.InsertGroupColumn(5, 3), -1);
}

TEST_F(GridColumns, WidthsScaledOnce)
{
    // Fractions round up: 101 x 1.25 is 126.25 and gives 127. The scale flag must not change the
    // result, or a width would be zoomed twice.
    struct Case {
        int stored;
        double zoom;
        BOOL scaleFlag;
        int width;
    } cases[] = {{100, 1.25, FALSE, 125}, {101, 1.25, FALSE, 127}, {100, 1.25, TRUE, 125},
                 {101, 1.25, TRUE, 127},  {100, 1.0, TRUE, 100}};
    for (const Case& c : cases) {
        Columns().SetColumnWidthRaw(0, c.stored);
        Columns().SetScaleWidths(c.scaleFlag);
        grid.SetScale(c.zoom);
        EXPECT_EQ(grid.GetColumnWidth(0), c.width) << c.stored << " x " << c.zoom;
        int unscaled = 0;
        // Starts as TRUE so that the FALSE expected below shows that the call wrote it.
        BOOL automatic = TRUE;
        Columns().QueryColumnWidth(0, unscaled, automatic);
        EXPECT_EQ(unscaled, c.stored) << "the query answers unscaled widths";
        EXPECT_FALSE(automatic);
    }
    Columns().SetColumnVisible(1, FALSE);
    EXPECT_EQ(grid.GetColumnWidth(1), 0);
    EXPECT_EQ(grid.GetColumnWidth(9), 0);
}

TEST_F(GridColumns, StretchClamping)
{
    grid.m_nBaseHeight = 20;  // the minimum column width
    Columns().SetStretchMode(TRUE);
    Columns().SetAvailableWidth(400);
    Columns().SetColumnFixedSize(3, TRUE);  // D keeps 100
    struct Case {
        const char* why;
        int column;
        int wanted;
        BOOL ok;
        int width;
    } cases[] = {
        // B: A stores 100, C (right of B, not fixed) counts its minimum 20, D 100: 400 - 220 = 180.
        {"above the stretched width: cut", 1, 500, TRUE, 180},
        {"below the minimum: raised", 1, 5, TRUE, 20},
        {"inside: kept", 1, 90, TRUE, 90},
        {"a fixed column cannot be set", 3, 50, FALSE, 50},
    };
    for (const Case& c : cases) {
        // The clamp changes its argument in place, so each case passes a copy of the wanted width.
        // For the fixed column it returns FALSE and leaves the 50 as it was.
        int width = c.wanted;
        EXPECT_EQ(Columns().ClampColumnWidth(c.column, width), c.ok) << c.why;
        EXPECT_EQ(width, c.width) << c.why;
    }
    Columns().SetStretchMode(FALSE);
    int width = 5;
    EXPECT_TRUE(Columns().ClampColumnWidth(0, width));
    EXPECT_EQ(width, 20) << "without stretching: at least the minimum";
}

TEST_F(GridColumns, SortColumnsListGroupedFirst)
{
    grid.EnableMultipleSort(TRUE);
    Columns().SetSortColumn(2, TRUE, TRUE);
    Columns().SetSortColumn(0, FALSE, TRUE);
    // This list orders the keys that follow the grouped ones: 0 before 2, although 2 was given its
    // sort state first.
    Columns().SortingPriority().Add(0);
    Columns().SortingPriority().Add(2);
    grid.InsertGroupColumn(0, 2);
    int keys[8] = {};
    // A limit of -1 asks for all keys, so the buffer must have room for them. A column that is
    // both grouped and sorted takes two places; at most four are filled in this test.
    ASSERT_EQ(Columns().GetSortColumns(keys, -1), 3);
    EXPECT_EQ(std::vector<int>(keys, keys + 3), (std::vector<int>{2, 0, 2})) << "the grouped and sorted column twice";
    grid.InsertGroupColumn(1, 3);
    ASSERT_EQ(Columns().GetSortColumns(keys, -1), 4);
    EXPECT_EQ(std::vector<int>(keys, keys + 4), (std::vector<int>{2, 3, 0, 2})) << "a grouped column without sort state";
    EXPECT_EQ(Columns().GetSortColumns(keys, 2), 2);
    EXPECT_EQ(Columns().GetSortColumns(keys, 0), 0);
    EXPECT_EQ(Columns().GetSortColumn(), -1) << "multiple sort on";
}

TEST_F(GridColumns, ColumnRectsIncludeTheSpaceAfterTheLast)
{
    // The header starts at x 10 and the columns are 100 wide. Column 2 therefore lies at 10 + 200
    // - 30 = 180, while the frozen column 0 ignores the offset of 30 and stays at 10.
    grid.m_rectHeader.SetRect(10, 0, 600, 20);
    grid.m_nHorzScrollOffset = 30;
    Columns().SetFrozenColumns(1);
    CRect rect;
    grid.GetColumnRect(0, rect);
    EXPECT_EQ(rect, CRect(10, 0, 110, 20)) << "frozen: not scrolled";
    grid.GetColumnRect(2, rect);
    EXPECT_EQ(rect, CRect(180, 0, 280, 20)) << "scrolled by the offset";
    // Id 4 equals the column count and names the space after D: it begins at 10 + 400 - 30 = 380
    // and ends at 600 + 2 = 602.
    grid.GetColumnRect(4, rect);
    EXPECT_EQ(rect, CRect(380, 0, 602, 20)) << "past the last column up to the header's right + 2";
    Columns().SetColumnVisible(1, FALSE);
    // The rectangle still holds the previous answer, so the call itself has to empty it for a
    // hidden column.
    grid.GetColumnRect(1, rect);
    EXPECT_TRUE(rect.IsRectEmpty());
}

TEST_F(GridColumns, ToggleCycle)
{
    struct Case {
        const char* why;
        BOOL multiple;
        std::vector<int> states;  // column 0's state after each click
    } cases[] = {
        {"multiple sort: ascending, descending, unsorted", TRUE, {1, -1, 0, 1}},
        {"single sort: ascending, descending, ascending", FALSE, {1, -1, 1, -1}},
    };
    for (const Case& c : cases) {
        // Both cases share the fixture's grid, so sort states left by the first must go before the
        // second starts.
        Columns().RemoveAllSortColumns();
        grid.EnableMultipleSort(c.multiple);
        // Column 1 starts out ascending to show what clicks on column 0 do to another key: it
        // stays with multiple sort and is dropped with single sort.
        Columns().SetSortColumn(1, TRUE, FALSE);
        for (int expected : c.states) {
            grid.ToggleSortColumn(0);
            EXPECT_EQ(Columns().GetSortState(0), expected) << c.why;
        }
        EXPECT_EQ(Columns().GetSortState(1), c.multiple ? 1 : 0) << c.why << ": the other sort column";
    }
    grid.m_dwHeaderFlags &= ~0x4u;
    // Starting from no sort state, a working click would give 1, so the 0 below shows that the
    // click was ignored.
    Columns().RemoveAllSortColumns();
    grid.ToggleSortColumn(0);
    EXPECT_EQ(Columns().GetSortState(0), 0) << "flag 0x4 clear: no sorting by click";
}

TEST_F(GridColumns, MarkSortColumnTouchesNeitherSelectionNorLayout)
{
    CKTGridRow* row = grid.CreateRow(4);
    grid.AppendRow(row, FALSE);
    grid.RepositionRows();
    grid.SetCurSel(CKTGridItemID(0, 0));
    grid.MarkSortColumn(0, TRUE);
    EXPECT_EQ(grid.GetSelectionCount(), 1);
    EXPECT_TRUE(grid.m_bRebuildSortedRows);
    grid.SetSortColumn(1, TRUE);
    EXPECT_EQ(grid.GetSelectionCount(), 0) << "setting the sort column clears the selection";
}

}  // namespace
