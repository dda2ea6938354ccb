// The layout pass: area rectangles over client sizes and options, the
// scroll bars placed round the rows area, the rows shown, and where rows
// and items lie.
#include <gtest/gtest.h>

#include <functional>

#include "GridFixtures.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PrinterPage.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/grid/KTGridCache.h"
#include "toolkit/grid/KTGridCheckItem.h"
#include "toolkit/grid/KTGridDrawParts.h"

namespace kt_grid_layout_pass_test {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;

// A grid of three 100-pixel columns and 20-pixel rows filling a parent of
// the given client size.
struct Laid {
    // Members are destroyed in reverse order, so the grid goes first, then the spy with the parent
    // window, and the desktop last.
    HeadlessDesktop desktop;
    MessageSpy spy;
    CKTGridCtrl grid;
    // The options run after the three columns exist and before any row does, so a test can still
    // swap the columns or freeze rows. The pass at the end sees the finished grid.
    Laid(int width, int height, int rows, const std::function<void(CKTGridCtrl&)>& options = {})
    {
        HWND parent = spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, width, height);
        EXPECT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), CWnd::FromHandle(parent), 7));
        gridtest::AddColumns(grid, {"A", "B", "C"});
        // Fixed row heights let tests count rows in pixels. The header, filter bar and group-by
        // box still depend on m_nBaseHeight, which tests read back as b.
        grid.m_nCustomRowHeight = grid.m_nCustomGroupRowHeight = 20;
        if (options) options(grid);
        for (int i = 0; i < rows; ++i) grid.AppendRow(grid.CreateRow(3), FALSE);
        grid.AdjustLayout();
    }
    // The window is destroyed here, while the grid object, its parent and the desktop all still
    // exist.
    ~Laid() { grid.DestroyWindow(); }
    // Expected bar sizes are asked from the system metrics at 96 DPI instead of being written as
    // pixel numbers.
    int VScroll() const { return globalData.GetSystemMetricsForDpi(SM_CXVSCROLL, 96); }
    int HScroll() const { return globalData.GetSystemMetricsForDpi(SM_CYHSCROLL, 96); }
    // Turns the child's screen rectangle into the grid's client coordinates, so that it can be
    // compared with m_rectList and the other areas.
    CRect WindowRectOf(CWnd& child)
    {
        CRect rect;
        child.GetWindowRect(rect);
        grid.ScreenToClient(rect);
        return rect;
    }
};

TEST(GridLayoutPass, AreasOverOptions)
{
    // b: base height; r: row header width (30 at 96 DPI). Expected values
    // from the area rules: header b + 4 high, filter bar b + 2, group-by box
    // 16 + b with no grouped column.
    struct Case {
        const char* why;
        std::function<void(CKTGridCtrl&)> options;
        std::function<CRect(int b)> header, filter, rowHeader, selectAll, list;
    };
    const int w = 400, h = 300;
    // The expected rectangles are functions of b because the base height is known only once a grid
    // has been laid out. With the filter bar, for example, the list starts at (b + 4) + (b + 2) =
    // 2b + 6.
    const Case cases[] = {
        {"header only", {}, [&](int b) { return CRect(0, 0, w, b + 4); },
         [&](int b) { return CRect(0, b + 4, w, b + 4); }, [&](int b) { return CRect(0, b + 4, 0, h); },
         [&](int) { return CRect(0, 0, 0, 0); }, [&](int b) { return CRect(0, b + 4, w, h); }},
        {"row header", [](CKTGridCtrl& g) { g.m_bRowHeader = TRUE; }, [&](int b) { return CRect(30, 0, w, b + 4); },
         [&](int b) { return CRect(0, b + 4, w, b + 4); }, [&](int b) { return CRect(0, b + 4, 30, h); },
         [&](int b) { return CRect(0, 0, 30, b + 4); }, [&](int b) { return CRect(30, b + 4, w, h); }},
        {"group-by box", [](CKTGridCtrl& g) { g.m_bGroupByBox = TRUE; },
         [&](int b) { return CRect(0, 16 + b, w, 16 + b + b + 4); },
         [&](int b) { return CRect(0, 16 + 2 * b + 4, w, 16 + 2 * b + 4); },
         [&](int b) { return CRect(0, 16 + 2 * b + 4, 0, h); }, [&](int) { return CRect(0, 0, 0, 0); },
         [&](int b) { return CRect(0, 16 + 2 * b + 4, w, h); }},
        {"filter bar", [](CKTGridCtrl& g) { g.m_bFilterBar = TRUE; }, [&](int b) { return CRect(0, 0, w, b + 4); },
         [&](int b) { return CRect(0, b + 4, w, 2 * b + 6); }, [&](int b) { return CRect(0, 2 * b + 6, 0, h); },
         [&](int) { return CRect(0, 0, 0, 0); }, [&](int b) { return CRect(0, 2 * b + 6, w, h); }},
        {"no header", [](CKTGridCtrl& g) { g.m_bHeader = FALSE; }, [&](int) { return CRect(0, 0, w, 0); },
         [&](int) { return CRect(0, 0, w, 0); }, [&](int) { return CRect(0, 0, 0, h); },
         [&](int) { return CRect(0, 0, 0, 0); }, [&](int) { return CRect(0, 0, w, h); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case gets a new grid, so one case's options cannot carry over into the next.
        Laid laid(w, h, 3, c.options);
        const int b = laid.grid.m_nBaseHeight;
        ASSERT_GT(b, 0);
        EXPECT_EQ(laid.grid.m_rectHeader, c.header(b));
        // Only the top and the height of the filter bar are compared; the left and right given in
        // the table are not checked.
        EXPECT_EQ(laid.grid.m_rectFilterBar.top, c.filter(b).top);
        EXPECT_EQ(laid.grid.m_rectFilterBar.Height(), c.filter(b).Height());
        EXPECT_EQ(laid.grid.m_rectRowHeader, c.rowHeader(b));
        // An empty rectangle may have any position, so where no corner is expected the test asks
        // for emptiness and not for equality with (0, 0, 0, 0).
        if (c.selectAll(b).IsRectEmpty())
            EXPECT_TRUE(laid.grid.m_rectSelectAll.IsRectEmpty());
        else
            EXPECT_EQ(laid.grid.m_rectSelectAll, c.selectAll(b));
        EXPECT_EQ(laid.grid.m_rectList, c.list(b));
    }
}

TEST(GridLayoutPass, GroupByBoxGrowsTenPixelsPerFurtherGroupedColumn)
{
    Laid laid(400, 300, 3, [](CKTGridCtrl& g) { g.m_bGroupByBox = TRUE; });
    const int b = laid.grid.m_nBaseHeight;
    const CRect client(0, 0, 400, 300);
    // Indexed by the number of grouped columns. None and one share the height 16 + b; from two on
    // it is b + 10 * (n - 1) + 17, so two give b + 27 and three give b + 37.
    const int expected[] = {16 + b, 16 + b, b + 10 + 14 + 3, b + 20 + 14 + 3};
    for (int grouped = 0; grouped <= 3; ++grouped) {
        // The group list grows from one round to the next: round n adds column n - 1 at position n
        // - 1 and keeps the earlier ones.
        if (grouped > 0) laid.grid.InsertGroupColumn(grouped - 1, grouped - 1);
        EXPECT_EQ(laid.grid.GetGroupByBoxRect(nullptr, client).Height(), expected[grouped]) << grouped;
    }
}

TEST(GridLayoutPass, TheVerticalBarAppearsWhenRowsNoLongerFit)
{
    // Three rows take 60 pixels, far less than the client height, so no bar is needed yet.
    Laid laid(400, 300, 3);
    EXPECT_EQ(laid.grid.m_rectList.right, 400) << "rows that fit keep the full width";
    EXPECT_TRUE(laid.WindowRectOf(laid.grid.m_wndScrollVert).IsRectEmpty());
    // The bar may be idle in either of two ways, disabled or without a scroll range; the test
    // accepts both.
    EXPECT_FALSE(laid.grid.m_wndScrollVert.IsWindowEnabled() &&
                 laid.grid.m_wndScrollVert.GetScrollLimit() > 0);

    // This makes 33 rows, or 660 pixels in a client area 300 high.
    for (int i = 0; i < 30; ++i) laid.grid.AppendRow(laid.grid.CreateRow(3), FALSE);
    laid.grid.AdjustLayout();
    const int v = laid.VScroll();
    EXPECT_EQ(laid.grid.m_rectList.right, 400 - v);
    EXPECT_EQ(laid.grid.m_rectHeader.right, 400 - v) << "the header is narrowed the same";
    const CRect bar = laid.WindowRectOf(laid.grid.m_wndScrollVert);
    EXPECT_EQ(bar.left, laid.grid.m_rectList.right);
    EXPECT_EQ(bar.Width(), v);
    // In an ordinary grid the bar runs the full client height, beside the header as well as the
    // rows. A list-like grid places it differently, as a later test shows.
    EXPECT_EQ(bar.top, 0);
    EXPECT_EQ(bar.bottom, 300);
}

TEST(GridLayoutPass, AnAlwaysShownHorizontalBarShortensTheRows)
{
    // Three rows and 300 pixels of columns fit into 400 by 300, so the bar can only come from the
    // option. With no vertical bar beside it, it spans the full width.
    Laid laid(400, 300, 3, [](CKTGridCtrl& g) { g.m_bAlwaysHorzScrollBar = TRUE; });
    const int h = laid.HScroll();
    EXPECT_EQ(laid.grid.m_rectList.bottom, 300 - h);
    const CRect bar = laid.WindowRectOf(laid.grid.m_wndScrollHorz);
    EXPECT_EQ(bar, CRect(0, 300 - h, 400, 300));
}

TEST(GridLayoutPass, AListLikeGridStartsItsBarBelowTheHeaderArea)
{
    // Laid gives its rows three cells, so it is asked for none here. The options replace the three
    // columns by one, and rows with a single cell are appended afterwards.
    Laid laid(200, 120, 0, [](CKTGridCtrl& g) {
        g.m_bHeader = FALSE;
        g.GetColumnsInfo().SetStretchMode(TRUE);
        g.m_bFilterBar = TRUE;
        g.DeleteAllColumns();
        gridtest::AddColumns(g, {"only"});
    });
    for (int i = 0; i < 20; ++i) laid.grid.AppendRow(laid.grid.CreateRow(1), FALSE);
    laid.grid.AdjustLayout();
    // The bar position below holds only for a list-like grid, so the test stops here if the
    // options did not produce one.
    ASSERT_TRUE(laid.grid.IsListLike());
    const CRect bar = laid.WindowRectOf(laid.grid.m_wndScrollVert);
    EXPECT_EQ(bar.top, laid.grid.m_rectFilterBar.bottom);
    EXPECT_EQ(bar.bottom, 120);
    EXPECT_EQ(laid.grid.m_rectList.right, 200 - laid.VScroll());
}

TEST(GridLayoutPass, FirstAndLastShownRowsWithTwoFrozenRowsScrolled)
{
    // Rows area 300 - (b + 4) high; frozen rows 0 and 1 take 40 pixels.
    Laid laid(400, 300, 40, [](CKTGridCtrl& g) { g.m_nFrozenRows = 2; });
    CKTGridCtrl& grid = laid.grid;
    EXPECT_EQ(grid.m_rectFrozenRows.Height(), 40);
    EXPECT_EQ(grid.m_nFirstVisibleRow, 0);
    grid.m_nVertScrollOffset = 30;  // row 2 lies wholly under the frozen rows
    // The offset moves rows but not the areas, so placing the rows again is enough and m_rectList
    // can still be used as the reference.
    grid.RepositionRows();
    const int top = grid.m_rectList.top;
    EXPECT_EQ(grid.GetRowById(0)->GetRect().top, top) << "frozen rows stay";
    // Unscrolled, row 3 lies 60 to 80 pixels below the top. Scrolled by 30 it lies at 30 to 50 and
    // crosses the frozen edge at 40, which makes it the first row shown. Row 2 lies at 10 to 30
    // and is hidden.
    EXPECT_EQ(grid.GetRowById(3)->GetRect().top, top + 40 + 20 - 30);
    EXPECT_EQ(grid.m_nFirstVisibleRow, 3) << "row 2 ends above the frozen area's bottom";
    // The last row shown is checked by its meaning, since its number depends on the base height:
    // it starts above the list's bottom and the next row does not. The 40 rows take 800 pixels, so
    // a next row exists.
    const int last = grid.m_nLastVisibleRow;
    EXPECT_LT(grid.GetRowById(last)->GetRect().top, grid.m_rectList.bottom);
    EXPECT_GE(grid.GetRowById(last + 1)->GetRect().top, grid.m_rectList.bottom);

    // Row 2 now lies at 25 to 45 below the top, and the frozen rows end at 40.
    grid.m_nVertScrollOffset = 15;  // row 2 reaches 5 pixels below the frozen area
    grid.RepositionRows();
    EXPECT_EQ(grid.m_nFirstVisibleRow, 2) << "even with its upper part hidden under the frozen rows";
}

TEST(GridLayoutPass, RangesInShownRows)
{
    // No window is created: the answer depends on the row numbers set here by hand.
    CKTGridCtrl grid;
    grid.m_nFirstVisibleRow = 10;
    grid.m_nLastVisibleRow = 20;
    // With rows 10 to 20 shown, touching either end is enough, as 5..10 and 20..30 do. Frozen rows
    // count as shown too: with two of them 1..3 is shown because of row 1, while 2..3 lies between
    // the frozen rows and row 10.
    const struct {
        int frozen, top, bottom;
        BOOL shown;
    } cases[] = {
        {0, 0, 9, FALSE}, {0, 5, 10, TRUE}, {0, 20, 30, TRUE}, {0, 21, 30, FALSE}, {2, 1, 3, TRUE}, {2, 2, 3, FALSE},
    };
    for (const auto& c : cases) {
        grid.m_nFrozenRows = c.frozen;
        EXPECT_EQ(grid.IsRangeInShownRows(CKTGridRange(0, c.top, 0, c.bottom)), c.shown) << c.top << ".." << c.bottom;
    }
    grid.m_nLastVisibleRow = -1;
    EXPECT_TRUE(grid.IsRangeInShownRows(CKTGridRange(0, 50, 0, 60))) << "no last row: anything below the first";
}

TEST(GridLayoutPass, ANestedPassOrOneWithoutAWindowChangesNothing)
{
    // This grid never gets a window. The odd rectangle is a marker that would be overwritten by a
    // pass that went ahead.
    CKTGridCtrl lonely;
    lonely.m_rectList.SetRect(1, 2, 3, 4);
    lonely.AdjustLayout();
    EXPECT_EQ(lonely.m_rectList, CRect(1, 2, 3, 4));

    Laid laid(400, 300, 3);
    const CRect before = laid.grid.m_rectList;
    // Setting the flag by hand imitates a pass that is still running. The window is resized under
    // it, so neither the size change nor the direct call may move the areas.
    laid.grid.m_bInAdjustLayout = TRUE;
    laid.grid.SetWindowPos(nullptr, 0, 0, 200, 100, SWP_NOZORDER | SWP_NOMOVE);
    laid.grid.AdjustLayout();
    EXPECT_EQ(laid.grid.m_rectList, before);
    laid.grid.m_bInAdjustLayout = FALSE;
    // The same call now takes up the new width, which shows that the flag alone had held it back.
    laid.grid.AdjustLayout();
    EXPECT_EQ(laid.grid.m_rectList.right, 200);
}

// ---- rows and items ----

TEST(GridLayoutPass, TheSelectionFrameIsCutAtTheFrozenEdges)
{
    // Both directions need room to scroll: 30 rows take 600 pixels, and the row header with the
    // columns takes 330 in a client width of 250.
    Laid laid(250, 300, 30, [](CKTGridCtrl& g) {
        g.m_nFrozenRows = 2;
        g.m_bRowHeader = TRUE;
        g.GetColumnsInfo().SetFrozenColumns(1);
    });
    CKTGridCtrl& grid = laid.grid;
    const int top = grid.m_rectList.top, frozenBottom = top + 40;
    const int frozenEdge = grid.m_rectList.left + 100;
    // Row 3 starts 60 pixels below the top. At offset 30 it starts at 30, so 10 pixels lie under
    // the frozen rows, which end at 40; at offset 60 it lies at 0 to 20 and vanishes. Column 1's
    // cell starts one pixel past the frozen edge, so a horizontal offset of 30 hides 29 pixels.
    const struct {
        const char* why;
        int row, v, h;
        int cutTop, cutLeft;  // -1: the frame is empty
    } cases[] = {
        {"not scrolled", 3, 0, 0, 0, 0},
        {"partly under the frozen rows", 3, 30, 0, 10, 0},
        {"under the frozen rows and the frozen column", 3, 30, 30, 10, 29},
        {"wholly under the frozen rows", 3, 60, 0, -1, 0},
        {"a frozen row is never cut", 1, 30, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The offsets go back to zero first, because the expected frame is worked out from the
        // cell's unscrolled rectangle.
        grid.m_nVertScrollOffset = grid.m_nHorzScrollOffset = 0;
        grid.AdjustLayout();
        const CRect unscrolled = grid.GetRowById(c.row)->GetItem(1)->GetRect();
        grid.SetCurSel(CKTGridItemID(c.row, 1));
        // The offsets are set after the cell is selected, so that the layout pass runs with the
        // table's values.
        grid.m_nVertScrollOffset = c.v;
        grid.m_nHorzScrollOffset = c.h;
        grid.AdjustLayout();
        // A pass that limited the offsets to a smaller range would make the expected cuts
        // meaningless, so the test first makes sure they were kept.
        ASSERT_EQ(grid.m_nVertScrollOffset, c.v);
        ASSERT_EQ(grid.m_nHorzScrollOffset, c.h);
        if (c.cutTop < 0) {
            EXPECT_TRUE(grid.m_rectSelFrame.IsRectEmpty());
            continue;
        }
        // Rows 0 and 1 are frozen and ignore the vertical offset. Column 1 is not frozen, so the
        // horizontal offset applies in each case.
        const int v = c.row < 2 ? 0 : c.v;
        CRect cell = unscrolled - CPoint(c.h, v);
        cell.top += c.cutTop;
        cell.left += c.cutLeft;
        // Checks the table itself: a cut written there must end exactly at the frozen edge.
        if (c.cutTop > 0) EXPECT_EQ(cell.top, frozenBottom);
        if (c.cutLeft > 0) EXPECT_EQ(cell.left, frozenEdge);
        // The frame surrounds what is left of the cell: 2 pixels wider at the left, right and
        // bottom, 1 at the top.
        const CRect frame(cell.left - 2, cell.top - 1, cell.right + 2, cell.bottom + 2);
        EXPECT_EQ(grid.m_rectSelFrame, frame);
        // On a cut side the clip starts up to 2 pixels inside the frame. A cut of 10 moves it in
        // by 2, and a cut of 0 leaves that side's line visible.
        const CRect clip(frame.left + std::min(c.cutLeft, 2), frame.top + std::min(c.cutTop, 2), frame.right, frame.bottom);
        EXPECT_EQ(grid.m_rectSelFrameClip, clip) << "the cut sides' lines are hidden";
    }
}

TEST(GridLayoutPass, TheRowHeaderWidthIsZoomedUpwards)
{
    Laid laid(400, 300, 3, [](CKTGridCtrl& g) { g.m_bRowHeader = TRUE; });
    CKTGridCtrl& grid = laid.grid;
    grid.SetZoomRange(1.0, 2.0);
    // The width is 30 times the zoom. At 1.25 that is 37.5, which becomes 38; the other scales
    // give whole numbers.
    const struct {
        double zoom;
        int width;
    } cases[] = {{1.0, 30}, {1.1, 33}, {1.25, 38}, {1.5, 45}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        grid.SetZoomScale(c.zoom, FALSE);
        grid.AdjustLayout();
        EXPECT_EQ(grid.m_rectRowHeader.Width(), c.width);
        EXPECT_EQ(grid.m_rectList.left, c.width);
        EXPECT_EQ(grid.m_rectHeader.left, c.width);
    }
}

// A group row with one child, then a row of three lines.
struct GroupedRows {
    CKTGridRow* parent;
    CKTGridRow* child;
    CKTGridRow* tall;
};
// Appended in display order: the group row, its child, then the tall row. No layout pass runs
// here, so callers must start one before they read rectangles.
GroupedRows GroupChildAndTallRow(CKTGridCtrl& grid)
{
    CKTGridRow* parent = grid.CreateGroupRow("group");
    grid.AppendRow(parent, FALSE);
    CKTGridRow* child = grid.CreateRow(3);
    parent->AppendSubRow(child, FALSE);
    CKTGridRow* tall = grid.CreateMultiLineRow(3);
    grid.AppendRow(tall, FALSE);
    return {parent, child, tall};
}

TEST(GridRowLayout, RowsAndItemsInDisplayOrder)
{
    Laid laid(400, 300, 0);
    CKTGridCtrl& grid = laid.grid;
    const auto [parent, child, tall] = GroupChildAndTallRow(grid);
    // A column of zero width gives the last cell nothing to occupy, which is the empty-rectangle
    // case checked below.
    grid.SetColumnWidthQuiet(2, 0);
    grid.AdjustLayout();
    const int top = grid.m_rectList.top;
    const int b = grid.m_nBaseHeight;

    // A group row is as wide as all columns together, not as wide as the client area.
    EXPECT_EQ(parent->GetRect(), CRect(0, top, grid.GetColumnsInfo().GetTotalWidth(), top + 20));
    EXPECT_EQ(child->GetRect().top, top + 20);
    // Without a row header the first column carries the left offset b and
    // the child's tree indent b.
    EXPECT_EQ(child->GetItem(0)->GetRect(), CRect(1 + b + b, top + 20, 100 + b, top + 40));
    // The left offset b pushes this column to the right as well, but the tree indent stays inside
    // the first column. The extra 1 keeps the cell off the column line.
    EXPECT_EQ(child->GetItem(1)->GetRect(), CRect(100 + b + 1, top + 20, 200 + b, top + 40));
    EXPECT_TRUE(child->GetItem(2)->GetRect().IsRectEmpty()) << "a column under 1 pixel";
    EXPECT_EQ(tall->GetRect().Height(), 20 + (20 - 2 * 2) * 2) << "3 lines at H 20 and M 2";

    // Collapsing the group hides the child, so the tall row moves up from top + 40 to sit directly
    // under the group row.
    parent->SetExpanded(FALSE);
    grid.AdjustLayout();
    EXPECT_TRUE(child->GetRect().IsRectEmpty()) << "a hidden row takes no space";
    EXPECT_EQ(tall->GetRect().top, top + 20);
}

TEST(GridRowLayout, TheTreeIndentFollowsTheTreeColumn)
{
    Laid laid(400, 300, 0, [](CKTGridCtrl& g) { g.m_bRowHeader = TRUE; });
    CKTGridCtrl& grid = laid.grid;
    CKTGridRow* parent = grid.CreateGroupRow("group");
    grid.AppendRow(parent, FALSE);
    CKTGridRow* child = grid.CreateRow(3);
    parent->AppendSubRow(child, FALSE);
    grid.AdjustLayout();
    const int b = grid.m_nBaseHeight, left = grid.m_rectList.left;
    // With a row header the first column has no left offset, so one b remains here, the tree
    // indent.
    EXPECT_EQ(child->GetItem(0)->GetRect().left, left + 1 + b);
    EXPECT_EQ(child->GetItem(1)->GetRect().left, left + 100 + 1);

    // The indent belongs to the column named here: column 1 now gets the extra b and column 0 goes
    // back to starting one pixel after its edge.
    grid.m_nTreeColumn = 1;
    grid.AdjustLayout();
    EXPECT_EQ(child->GetItem(0)->GetRect().left, left + 1);
    EXPECT_EQ(child->GetItem(1)->GetRect().left, left + 100 + 1 + b);
}

TEST(GridRowLayout, ScrollingMovesAllButTheFrozenRows)
{
    Laid laid(400, 300, 10, [](CKTGridCtrl& g) { g.m_nFrozenRows = 2; });
    CKTGridCtrl& grid = laid.grid;
    // These are copies, not references, so they keep the positions from before the scroll.
    const CRect frozen = grid.GetRowById(1)->GetRect();
    const CRect scrolled = grid.GetRowById(5)->GetRect();
    const CRect item = grid.GetRowById(5)->GetItem(1)->GetRect();
    // No layout pass follows: the call itself must shift the rectangles of the rows and their
    // items, and a negative value moves them up.
    grid.ScrollRowsBy(0, -20);
    EXPECT_EQ(grid.GetRowById(1)->GetRect(), frozen);
    EXPECT_EQ(grid.GetRowById(5)->GetRect(), scrolled - CPoint(0, 20));
    EXPECT_EQ(grid.GetRowById(5)->GetItem(1)->GetRect(), item - CPoint(0, 20));
}

TEST(GridRowLayout, CachePagesArePlacedWithoutOverlapping)
{
    const int P = CKTGridCache::kRowsPerPage;
    // A new page starts at its index if there is room. Index 990 would run into the page at 1000,
    // so its page is moved back to end there. In the gap from P to 2P - 1, index P + 3 starts at P
    // for the same reason, and in a gap of 20 rows the page shrinks to 20.
    const struct {
        const char* why;
        std::vector<int> before;  // rows stored first, in order
        int index;
        int first, size;  // the page that receives the index
    } cases[] = {
        {"first page", {}, 10, 10, P},
        {"after a page", {0}, P + 5, P + 5, P},
        {"before a page", {1000}, 1000 - 10, 1000 - P, P},
        {"between pages", {0, 2 * P}, P + 3, P, P},
        {"in a narrow gap", {0, P + 20}, P + 3, P, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        CKTGridCache cache;
        for (int index : c.before) ASSERT_TRUE(cache.SetRow(index, new CKTGridRow));
        ASSERT_TRUE(cache.SetRow(c.index, new CKTGridRow));
        // The check relies on the page that took the last row standing at the head of the list.
        const CKTGridCachePageInfo* page = cache.Pages().GetHead();
        EXPECT_EQ(page->nFirst, c.first);
        EXPECT_EQ(page->nSize, c.size);
        // Each other page must end before this one starts or start after it ends; otherwise one
        // index would belong to two pages.
        for (POSITION p = cache.Pages().GetHeadPosition(); p != nullptr;) {
            const CKTGridCachePageInfo* other = cache.Pages().GetNext(p);
            if (other == page) continue;
            EXPECT_TRUE(other->nFirst + other->nSize <= page->nFirst || page->nFirst + page->nSize <= other->nFirst);
        }
    }
    CKTGridCache cache;
    EXPECT_FALSE(cache.SetRow(-1, nullptr));
}

TEST(GridRowLayout, SplittingARectangleIntoQuarters)
{
    const CRect r(0, 0, 100, 50);
    // Mask bits: 1 upper left, 2 upper right, 4 lower left, 8 lower right. A part not cut in one
    // direction carries the bits of both quarters it covers, so the left half has 1 + 4 = 5 and
    // the upper half 1 + 2 = 3. A point on a corner or outside cuts nothing and leaves the whole
    // as 15.
    const struct {
        int x, y, count;
        DWORD firstMask;
        CRect first;
    } cases[] = {
        {40, 20, 4, 1, CRect(0, 0, 40, 20)},   {40, 0, 2, 5, CRect(0, 0, 40, 50)},
        {0, 20, 2, 3, CRect(0, 0, 100, 20)},   {100, 50, 1, 15, r},
        {0, 0, 1, 15, r},                       {-5, 70, 1, 15, r},
    };
    for (const auto& c : cases) {
        CKTGridDrawParts parts;
        EXPECT_EQ(parts.SplitRect(r, c.x, c.y), c.count) << c.x << "," << c.y;
        EXPECT_EQ(parts.GetAt(0).mask, c.firstMask);
        EXPECT_EQ(parts.GetAt(0).rect, c.first);
    }
    CKTGridDrawParts parts;
    parts.SplitRect(r, 40, 20);
    EXPECT_EQ(parts.GetAt(3).rect, CRect(40, 20, 100, 50));
    EXPECT_EQ(parts.GetAt(3).mask, 8u);
}

TEST(GridRowLayout, PrintingLaysRowsOutAtThePrintersScale)
{
    Laid laid(400, 300, 0);
    CKTGridCtrl& grid = laid.grid;
    const auto [parent, child, tall] = GroupChildAndTallRow(grid);
    grid.AdjustLayout();
    const CRect screenChild = child->GetItem(0)->GetRect();
    const int screenCounter = grid.m_nNextRowId;

    marlevo::testkit::PrinterPage page;
    ASSERT_NE(page.dc(), nullptr);
    CDC* printer = CDC::FromHandle(page.dc());
    const int dpi = printer->GetDeviceCaps(LOGPIXELSX);
    // MulDiv rounds, so the expected sums scale each part on its own as the layout does. At 120
    // DPI, 1 stays 1 and 2 becomes 3, so scaling 1 + 1 apart gives 2 and together gives 3.
    auto scaled = [&](int value) { return ::MulDiv(value, dpi, 96); };
    // The flag and the printer DC must be set before CalcRowHeights, so that the print heights
    // read below are worked out for this printer.
    grid.m_bIsPrinting = TRUE;
    grid.m_pPrintDC = printer;
    grid.CalcRowHeights();
    grid.m_rectPrintList.SetRect(50, 80, 5000, 8000);
    grid.m_nPrintHorzOffset = 10;
    grid.m_nNextPrintRowId = 0;
    int y = 80;
    // Reposition moves y on by the height of the row it placed, so the rows must be called in
    // display order.
    for (CKTGridRow* row : {parent, child, tall}) row->Reposition(y);
    // The page is destroyed before the grid, being declared after it, so the grid must not keep
    // the printer DC.
    grid.m_bIsPrinting = FALSE;
    grid.m_pPrintDC = nullptr;

    const int b = grid.m_nBaseHeight, left = 50 - 10;
    const int rowHeight = grid.m_nPrintRowHeight, groupHeight = grid.m_nPrintGroupRowHeight;
    EXPECT_EQ(parent->GetRowId(), 0);
    EXPECT_EQ(tall->GetRowId(), 2) << "the printed rows are counted on their own";
    EXPECT_EQ(grid.m_nNextRowId, screenCounter);
    EXPECT_EQ(parent->GetRect(), CRect(left, 80, left + scaled(grid.GetColumnsInfo().GetTotalWidth()), 80 + groupHeight));
    // The first cell: left offset and tree indent scaled, no one-pixel gap.
    const int first = scaled(100) + scaled(b);
    EXPECT_EQ(child->GetItem(0)->GetRect(),
              CRect(left + scaled(b) + scaled(b), 80 + groupHeight, left - 1 + first, 80 + groupHeight + rowHeight));
    // On paper the second cell starts exactly at the column edge, where the screen layout leaves
    // one pixel, and the cell before it ends one unit short of that edge.
    EXPECT_EQ(child->GetItem(1)->GetRect().left, left + first);
    EXPECT_EQ(child->GetItem(1)->GetRect().right, left + first - 1 + scaled(100));
    const int margin = scaled(2);
    EXPECT_EQ(tall->GetRect().Height(), rowHeight + (rowHeight - 2 * margin) * 2);

    // Printing wrote its positions into the same row and item rectangles, so a new pass is needed
    // to bring back those for the screen.
    grid.AdjustLayout();
    EXPECT_EQ(child->GetItem(0)->GetRect(), screenChild) << "the screen layout comes back";
}

TEST(GridRowLayout, TheCurrentRowsButtonsFollowTheirCells)
{
    Laid laid(400, 300, 2);
    CKTGridCtrl& grid = laid.grid;
    // Both rows get a cell with the list flag, so the missing button in row 1 can only be due to
    // that row not being current.
    for (int id : {0, 1}) {
        CKTGridItem* item = grid.GetRowById(id)->GetItem(1);
        item->SetFlags(item->GetFlags() | CKTGridItem::kFlagList);
    }
    // The current cell is in column 0 while the button is expected in column 1: the row decides,
    // not the cell.
    grid.SetCurSel(CKTGridItemID(0, 0));
    grid.SetColumnWidth(1, 150);
    grid.AdjustLayout();
    // The button is a square at the cell's right end, one pixel inside its top: a cell 20 high has
    // a button of 19 by 19.
    auto buttonOf = [](const CKTGridItem* item) {
        const CRect& r = item->GetRect();
        return CRect(r.right - r.Height() + 1, r.top + 1, r.right, r.bottom);
    };
    CKTGridRow* current = grid.GetRowById(0);
    EXPECT_EQ(current->GetItem(1)->GetButtonRect(), buttonOf(current->GetItem(1))) << "a cell of the current row";
    EXPECT_TRUE(current->GetItem(0)->GetButtonRect().IsRectEmpty()) << "no button of its own";
    EXPECT_TRUE(grid.GetRowById(1)->GetItem(1)->GetButtonRect().IsRectEmpty()) << "another row";
    grid.SetColumnWidth(1, 120);
    grid.AdjustLayout();
    EXPECT_EQ(current->GetItem(1)->GetButtonRect(), buttonOf(current->GetItem(1))) << "moved with the narrower cell";
}

TEST(GridRowLayout, ReplacingAnItem)
{
    Laid laid(400, 300, 2);
    CKTGridCtrl& grid = laid.grid;
    CKTGridRow* row = grid.GetRowById(1);
    // The cases run on the same row in this order. The refused ones must leave it as it was, and
    // the one that changes it comes last. Asking only returns TRUE without replacing anything.
    const struct {
        const char* why;
        CRuntimeClass* kind;
        int column;
        BOOL testOnly, readOnly;
        BOOL result, replaced;
    } cases[] = {
        {"asked only", RUNTIME_CLASS(CKTGridCheckItem), 1, TRUE, FALSE, TRUE, FALSE},
        {"no kind", nullptr, 1, FALSE, FALSE, FALSE, FALSE},
        {"past the last column", RUNTIME_CLASS(CKTGridCheckItem), 3, FALSE, FALSE, FALSE, FALSE},
        {"a read-only item stays", RUNTIME_CLASS(CKTGridCheckItem), 1, FALSE, TRUE, FALSE, FALSE},
        {"replaced", RUNTIME_CLASS(CKTGridCheckItem), 1, FALSE, FALSE, TRUE, TRUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        grid.SetCurSel(CKTGridItemID(1, 1));
        CKTGridItem* old = row->GetItem(1);
        // Set in every round, so the read-only case does not block the one after it.
        old->AllowEdit(!c.readOnly);
        old->SetSelected(TRUE);
        // Copied before the call, because afterwards the old item is only compared by address and
        // not read again.
        const CRect rect = old->GetRect();
        EXPECT_EQ(grid.ReplaceItem(c.kind, row, c.column, c.testOnly), c.result);
        CKTGridItem* now = row->GetItem(1);
        EXPECT_EQ(now != old, c.replaced);
        EXPECT_EQ(row->GetItemCount(), 3);
        if (!c.replaced) continue;
        EXPECT_TRUE(now->IsKindOf(RUNTIME_CLASS(CKTGridCheckItem)));
        EXPECT_EQ(now->GetRect(), rect);
        EXPECT_TRUE(now->IsSelected());
        EXPECT_EQ(now->GetGridItemID(), CKTGridItemID(1, 1)) << "the row keeps its id";
        EXPECT_EQ(grid.GetCurSelItemID(), CKTGridItemID(1, 1)) << "still the current cell";
    }
    // The row's own replacement hands the current item's role on.
    grid.SetCurSel(CKTGridItemID(1, 2));
    // Here the row is called directly with a finished item, and the grid's current item must
    // follow to the new one.
    auto* fresh = new CKTGridItem;
    EXPECT_TRUE(row->ReplaceItem(2, fresh, FALSE, TRUE));
    EXPECT_EQ(grid.GetCurSelItem(), fresh);
    EXPECT_FALSE(row->ReplaceItem(3, nullptr, FALSE, TRUE));
}

}  // namespace kt_grid_layout_pass_test
