// Column widths: the visible columns fitted into the grid's width in stretch
// mode, the total width with the zoom, and the frozen width.
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "GridFixtures.h"
#include "platform/testkit/MessageSpy.h"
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

// Collects the widths by column index, not in display order, so a hidden column keeps its place in
// the result with a width of 0.
std::vector<int> Widths(const CKTGridCtrl& grid)
{
    std::vector<int> widths;
    for (int c = 0; c < grid.GetColumnCount(); ++c) widths.push_back(grid.GetColumnWidth(c));
    return widths;
}

// Each row fits its stored widths into the available width of a new grid. Fixed and automatic
// columns take their part first and the others share the rest: 350 less the fixed 50 leaves 150
// each, and so does 380 less the automatic 80.
TEST(GridWidths, StretchFittingTable)
{
    // Shares are whole pixels: 200 / 3 is 66 with 2 over, giving 68, 66, 66 when shrinking; 400 /
    // 3 is 133 with 1 over, giving 133, 133, 134 when growing. In the last row the 10 is raised to
    // 50 while the others come to about 146 each, 342 in all, so one of them gives up 42 and ends
    // at 104.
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
        // Set after the inserts, so that the fit and not the insertion raises a narrow column: the
        // last row's 10 must still be 10 when the fit begins.
        grid.minWidth = c.minWidth;
        if (c.fixedSize >= 0) columns.SetColumnFixedSize(c.fixedSize, TRUE);
        if (c.automatic >= 0) {
            // Without an explicit width the column takes the 80 from GetColumnAutoWidth in place
            // of its stored 100.
            columns.SetColumnExplicitWidth(c.automatic, FALSE);
            grid.autoWidths[c.automatic] = 80;
        }
        columns.SetStretchMode(TRUE);
        columns.RecalcStretchedWidths(c.available, c.fixedColumn);
        EXPECT_EQ(Widths(grid), c.widths);
        // In stretch mode the total is the width offered, even in the row whose minimums add up to
        // 600 for 450.
        EXPECT_EQ(columns.GetTotalWidth(), c.available);
        int sum = 0;
        for (int w : c.widths) sum += w;
        // Three minimums of 200 can't fit into 450, so that row skips the sum; the others need at
        // most 3 * 50 = 150 and must fill the width.
        if (c.minWidth * 3 < c.available) EXPECT_EQ(sum, c.available) << "the columns fill the width exactly";
    }
}

TEST(GridWidths, TotalWidthWithZoomHiddenColumnsAndFrozenWidth)
{
    WidthGrid grid;
    gridtest::AddColumns(grid, {"A", "B", "C"});
    CKTGridColumnsInfo& columns = grid.GetColumnsInfo();
    grid.SetScale(1.5);
    // Stretch mode is not on yet, so the 0 offered plays no part: three stored widths of 100 at a
    // zoom of 1.5 give 450.
    columns.RecalcWidths(0, -1);
    EXPECT_EQ(columns.GetTotalWidth(), 450) << "each stored width zoomed";
    grid.SetScale(1.0);

    columns.SetColumnVisible(1, FALSE);
    columns.SetFrozenColumns(1);
    columns.SetStretchMode(TRUE);
    columns.RecalcStretchedWidths(300);
    EXPECT_EQ(Widths(grid), (std::vector<int>{150, 0, 150})) << "a hidden column takes no room";
    // The frozen width follows the first column's fitted 150, not its stored 100.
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
    // Zero and negative widths are stored untouched, 1 to 19 are lifted to the minimum of 20, and
    // larger ones stay as asked.
    for (const auto& c : cases) {
        EXPECT_TRUE(grid.SetColumnWidthQuiet(1, c.asked));
        int width = 0;
        BOOL automatic = FALSE;
        grid.GetColumnsInfo().QueryColumnWidth(1, width, automatic);
        EXPECT_EQ(width, c.stored) << c.asked;
    }
    EXPECT_FALSE(grid.SetColumnWidthQuiet(2, 50)) << "no such column";
}

TEST(GridWidths, SettersStoreFitAndKeepTheDisplayOrder)
{
    WidthGrid grid;
    gridtest::AddColumns(grid, {"A", "B", "C"});
    CKTGridColumnsInfo& columns = grid.GetColumnsInfo();
    EXPECT_FALSE(columns.SetColumnWidth(7, 10));
    grid.SetScale(2.0);
    // The width is given in zoomed pixels. Storing it in whole units loses the odd one, so the
    // column shows 51 * 2 = 102.
    ASSERT_TRUE(columns.SetColumnWidth(0, 101));
    EXPECT_EQ(grid.GetColumnWidth(0), 102);
    grid.SetScale(1.0);
    EXPECT_EQ(grid.GetColumnWidth(0), 51) << "stored unzoomed as ceil(101 / 2)";

    columns.SetStretchMode(TRUE);
    columns.RecalcWidths(300, -1);
    ASSERT_EQ(grid.GetColumnWidth(0) + grid.GetColumnWidth(1) + grid.GetColumnWidth(2), 300);
    // Kept to show that neither hiding column 2 nor setting its width refits the two others.
    const std::vector<int> fitted = Widths(grid);
    columns.SetColumnVisible(2, FALSE);
    ASSERT_TRUE(columns.SetColumnWidth(2, 40));
    int stored = 0;
    BOOL automatic = FALSE;
    columns.QueryColumnWidth(2, stored, automatic);
    EXPECT_EQ(stored, 40) << "a hidden column's width is stored without fitting";
    EXPECT_EQ(grid.GetColumnWidth(0), fitted[0]);
    EXPECT_EQ(grid.GetColumnWidth(1), fitted[1]);
    columns.SetColumnVisible(2, TRUE);
    columns.RecalcWidths(300, -1);
    ASSERT_TRUE(columns.SetColumnWidth(0, 150));
    EXPECT_EQ(grid.GetColumnWidth(0), 150) << "the columns right of it absorb the change";
    EXPECT_EQ(grid.GetColumnWidth(1) + grid.GetColumnWidth(2), 150);

    // The order is set by hand to 2, 0, 1. Hiding column 0 takes it out, leaving 2, 1, and showing
    // it appends it: 2, 1, 0.
    columns.ColumnOrder().RemoveAll();
    for (int c : {2, 0, 1}) columns.ColumnOrder().Add(c);
    EXPECT_TRUE(columns.SetColumnVisible(0, FALSE));
    EXPECT_EQ(columns.ColumnOrder().GetSize(), 2);
    EXPECT_TRUE(columns.SetColumnVisible(0, TRUE));
    EXPECT_EQ(columns.GetDisplayedColumnAt(2), 0) << "shown again at the end";
    EXPECT_FALSE(columns.SetColumnVisible(3, TRUE));
}

TEST(GridWidths, TheTrackingLineLeavesThePixelsAsTheyWere)
{
    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    HWND parent = spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
    CKTGridCtrl grid;
    ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), CWnd::FromHandle(parent), 7));
    gridtest::AddColumns(grid, {"A", "B"});
    for (int i = 0; i < 4; ++i) grid.AppendRow(grid.CreateRow(2), FALSE);
    grid.AdjustLayout();
    // Samples every third line of the screen at full width; a vertical line three or more pixels
    // high can't slip between the samples.
    auto picture = [&]() {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 200; y += 3)
            for (int x = 0; x < 300; ++x) pixels.push_back(marlevo::testkit::HeadlessDesktop::Pixel(x, y));
        return pixels;
    };
    const std::vector<COLORREF> before = picture();
    grid.m_nResizeColumn = 1;
    grid.TrackResizeLine(250);
    EXPECT_FALSE(grid.m_rectColumnStartLine.IsRectEmpty());
    EXPECT_NE(picture(), before) << "the lines are drawn";
    grid.TrackResizeLine(260);
    // The -1 ends the tracking and takes off the line at 260; the one at 250 must have gone when
    // the line moved.
    grid.TrackResizeLine(-1);
    EXPECT_TRUE(grid.m_rectTrackLine.IsRectEmpty());
    EXPECT_EQ(picture(), before);

    grid.m_bLiveResize = TRUE;
    // Aims 3 pixels right of where column 1 begins, which would make it 3 wide; the grid holds it
    // at m_nBaseHeight.
    grid.TrackResizeLine(grid.m_rectHeader.left + grid.GetColumnWidth(0) + grid.GetExtraLeftOffset() + 3);
    EXPECT_EQ(grid.GetColumnWidth(1), grid.m_nBaseHeight) << "live resizing keeps the minimum";
    grid.DestroyWindow();
}

}  // namespace kt_grid_widths_test
