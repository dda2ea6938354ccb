// The grid's scroll bars: ranges and pages from the rows area and the
// content, frozen parts, virtual-mode snapping and each bar on its own.
#include <gtest/gtest.h>

#include "GridFixtures.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/grid/KTGridColumnsInfo.h"

namespace kt_grid_scroll_test {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;

// A grid of three 100-pixel columns and 20-pixel rows whose rows area is
// 200 x 100; no horizontal bar unless a case asks for it.
struct ScrolledGrid {
    HeadlessDesktop desktop;
    MessageSpy spy;
    CKTGridCtrl grid;
    explicit ScrolledGrid(int rows, BOOL virtualMode = FALSE)
    {
        HWND parent = spy.Create("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320, 240);
        EXPECT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), CWnd::FromHandle(parent), 7));
        gridtest::AddColumns(grid, {"A", "B", "C"});
        grid.m_bHorzScrollBar = FALSE;
        grid.m_bRowHeader = TRUE;  // no left offset beside the first column
        grid.m_nCustomRowHeight = 20;
        if (virtualMode) {
            grid.EnableVirtualMode();
            grid.SetVirtualRows(rows);
        } else {
            for (int i = 0; i < rows; ++i) grid.AppendRow(grid.CreateRow(3), FALSE);
        }
        grid.AdjustLayout();
        // The cases work on a rows area of their own.
        grid.m_rectList.SetRect(0, 0, 200, 100);
        grid.m_rectFrozenRows.SetRectEmpty();
        grid.GetColumnsInfo().RecalcWidths(0, -1);
    }
    ~ScrolledGrid() { grid.DestroyWindow(); }
    SCROLLINFO Info(CKTScrollBar& bar)
    {
        SCROLLINFO info = {};
        info.cbSize = sizeof(info);
        info.fMask = SIF_ALL;
        ::GetScrollInfo(bar.GetSafeHwnd(), SB_CTL, &info);
        return info;
    }
};

TEST(GridScroll, VerticalRangesTable)
{
    const struct {
        const char* why;
        int rows;
        int frozenHeight;  // frozen rows area height, 0 none
        int total, page;
    } cases[] = {
        {"content shorter than the area", 3, 0, 0, 0},
        {"content taller", 10, 0, 200, 100},
        {"frozen rows keep their part of the page", 10, 40, 160, 60},
        {"frozen rows taller than the area", 10, 120, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ScrolledGrid s(c.rows);
        if (c.frozenHeight > 0) {
            s.grid.m_nFrozenRows = 2;
            s.grid.m_rectFrozenRows.SetRect(0, 0, 200, c.frozenHeight);
        }
        s.grid.m_nVertScrollOffset = 30;
        s.grid.AdjustScrollBars();
        EXPECT_EQ(s.grid.m_nVertScrollTotal, c.total);
        EXPECT_EQ(s.grid.m_nVertScrollPage, c.page);
        const SCROLLINFO info = s.Info(s.grid.m_wndScrollVert);
        EXPECT_EQ(info.nMax, c.total);
        EXPECT_EQ(static_cast<int>(info.nPage), c.page);
        EXPECT_EQ(s.grid.m_nVertScrollOffset, c.total == 0 ? 0 : 30);
    }
}

TEST(GridScroll, VirtualPositionsSnapToRowsAndAnAlignedOneStays)
{
    const struct {
        int rows, asked, snapped;
    } cases[] = {
        {100, 45, 60},  // the content reaches past 40 + the page
        {7, 45, 40},    // total = page + 40: limited to 41, then snapped
        {100, 60, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        ScrolledGrid s(c.rows, TRUE);
        s.grid.m_nVertScrollOffset = c.asked;
        s.grid.AdjustScrollBars();
        EXPECT_EQ(s.grid.m_nVertScrollOffset, c.snapped);
        for (int pass = 0; pass < 10; ++pass) s.grid.AdjustScrollBars();
        EXPECT_EQ(s.grid.m_nVertScrollOffset, c.snapped) << "an aligned position does not creep";
    }
}

TEST(GridScroll, TheHorizontalBarGetsItsRangeWithoutAVerticalBar)
{
    ScrolledGrid s(0);
    s.grid.m_wndScrollVert.DestroyWindow();
    s.grid.AdjustScrollBars();
    SCROLLINFO info = s.Info(s.grid.m_wndScrollHorz);
    EXPECT_EQ(info.nMax, 300);
    EXPECT_EQ(static_cast<int>(info.nPage), 200);

    s.grid.GetColumnsInfo().SetStretchMode(TRUE);
    s.grid.AdjustScrollBars();
    info = s.Info(s.grid.m_wndScrollHorz);
    EXPECT_EQ(info.nMax, 0) << "stretched columns never scroll";
}

}  // namespace kt_grid_scroll_test
