// Column widths: the visible columns fitted into the grid's width in stretch
// mode, the total width with the zoom, and the frozen width.
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "GridFixtures.h"
#include "toolkit/grid/KTGridColumnsInfo.h"

namespace kt_grid_widths_test {

// A grid whose minimum and automatic column widths the test chooses.
class WidthGrid : public CKTGridCtrl {
public:
    int minWidth = 20;
    std::map<int, int> autoWidths;
    int GetColumnMinWidth(int) const override { return minWidth; }
    int GetColumnAutoWidth(int column) const override
    {
        const auto found = autoWidths.find(column);
        return found != autoWidths.end() ? found->second : -1;
    }
};

std::vector<int> Widths(const CKTGridCtrl& grid)
{
    std::vector<int> widths;
    for (int c = 0; c < grid.GetColumnCount(); ++c) widths.push_back(grid.GetColumnWidth(c));
    return widths;
}

TEST(GridWidths, StretchFittingTable)
{
    const struct {
        const char* why;
        std::vector<int> stored;
        int minWidth;
        int fixedSize;   // a column with a fixed width, -1 none
        int automatic;   // a column with an automatic width of 80, -1 none
        int fixedColumn; // columns up to this one keep their widths
        int available;
        std::vector<int> widths;
    } cases[] = {
        {"equal columns grow alike", {100, 100, 100}, 20, -1, -1, -1, 450, {150, 150, 150}},
        {"minimums above the target", {100, 100, 100}, 200, -1, -1, -1, 450, {200, 200, 200}},
        {"a fixed column in the middle keeps its width", {100, 50, 100}, 20, 1, -1, -1, 350, {150, 50, 150}},
        {"an automatic width is not stretched", {100, 100, 100}, 20, -1, 1, -1, 380, {150, 80, 150}},
        {"shrinking: the leftover goes to the first", {100, 100, 100}, 20, -1, -1, -1, 200, {68, 66, 66}},
        {"growing: the leftover goes to the last", {100, 100, 100}, 20, -1, -1, -1, 400, {133, 133, 134}},
        {"columns left of the fixed one keep theirs", {100, 100, 100}, 20, -1, -1, 1, 400, {100, 100, 200}},
        {"a column raised to its minimum: the widest gives back", {10, 200, 200}, 50, -1, -1, -1, 300,
         {50, 104, 146}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        WidthGrid grid;
        CKTGridColumnsInfo& columns = grid.GetColumnsInfo();
        grid.minWidth = 0;  // stored as given
        for (size_t i = 0; i < c.stored.size(); ++i) grid.InsertColumn(static_cast<int>(i), "C", c.stored[i]);
        grid.minWidth = c.minWidth;
        if (c.fixedSize >= 0) columns.SetColumnFixedSize(c.fixedSize, TRUE);
        if (c.automatic >= 0) {
            columns.SetColumnExplicitWidth(c.automatic, FALSE);
            grid.autoWidths[c.automatic] = 80;
        }
        columns.SetStretchMode(TRUE);
        columns.RecalcStretchedWidths(c.available, c.fixedColumn);
        EXPECT_EQ(Widths(grid), c.widths);
        EXPECT_EQ(columns.GetTotalWidth(), c.available);
        int sum = 0;
        for (int w : c.widths) sum += w;
        if (c.minWidth * 3 < c.available) EXPECT_EQ(sum, c.available) << "the columns fill the width exactly";
    }
}

TEST(GridWidths, TotalWidthWithZoomHiddenColumnsAndFrozenWidth)
{
    WidthGrid grid;
    gridtest::AddColumns(grid, {"A", "B", "C"});
    CKTGridColumnsInfo& columns = grid.GetColumnsInfo();
    grid.SetScale(1.5);
    columns.RecalcWidths(0, -1);
    EXPECT_EQ(columns.GetTotalWidth(), 450) << "each stored width zoomed";
    grid.SetScale(1.0);

    columns.SetColumnVisible(1, FALSE);
    columns.SetFrozenColumns(1);
    columns.SetStretchMode(TRUE);
    columns.RecalcStretchedWidths(300);
    EXPECT_EQ(Widths(grid), (std::vector<int>{150, 0, 150})) << "a hidden column takes no room";
    EXPECT_EQ(columns.GetFrozenWidth(), 150);
}

TEST(GridWidths, QuietWidthsKeepZeroAndRaiseSmallOnesToTheMinimum)
{
    WidthGrid grid;
    gridtest::AddColumns(grid, {"A", "B"});
    grid.minWidth = 20;
    const struct {
        int asked, stored;
    } cases[] = {{0, 0}, {-5, -5}, {1, 20}, {19, 20}, {20, 20}, {75, 75}};
    for (const auto& c : cases) {
        EXPECT_TRUE(grid.SetColumnWidthQuiet(1, c.asked));
        int width = 0;
        BOOL automatic = FALSE;
        grid.GetColumnsInfo().QueryColumnWidth(1, width, automatic);
        EXPECT_EQ(width, c.stored) << c.asked;
    }
    EXPECT_FALSE(grid.SetColumnWidthQuiet(2, 50)) << "no such column";
}

}  // namespace kt_grid_widths_test
