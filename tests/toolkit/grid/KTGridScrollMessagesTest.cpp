// Scrolling by message: the vertical codes with their clamping and the
// virtual mode's whole rows, what stops a scroll, the window surface after
// a scroll against a fresh rendering, and horizontal scrolling's limits.
#include <gtest/gtest.h>

#include <vector>

#include "GridPaintFixture.h"
#include "platform/testkit/ImageCompare.h"

using namespace gridtest;
using marlevo::testkit::PumpUntilIdle;

namespace {

// Says the horizontal bar is the current row's spin, as an open editor's would be.
class SpinGrid : public CKTGridCtrl {
public:
    // The bar is a member, so it is const inside this const method, and the cast is needed to
    // return it as a plain CWnd pointer.
    CWnd* GetInPlaceSpinWnd() const override { return spin ? const_cast<CKTScrollBar*>(&m_wndScrollHorz) : nullptr; }
    BOOL spin = FALSE;
};

}  // namespace

TEST(GridVScroll, CodesAndClamping)
{
    Painted<> p(40);
    CKTGridCtrl& grid = p.grid;
    const int page = grid.m_nVertScrollPage;
    // The largest offset the grid accepts; any request beyond it ends here.
    const int last = grid.m_nVertScrollTotal - page + 1;
    // Without this room the thumb case at 237 would be clamped and would test something else.
    ASSERT_GT(last, 237);
    // The cases run in order on one grid, and each starts from the offset the previous one left:
    // 20, 40, 20, then 20 + page and back to 20. The next page up would go below zero and stops at
    // 0. Only the thumb cases give a position of their own.
    struct Case {
        const char* what;
        UINT code;
        UINT position;
        int expected;
    } cases[] = {
        {"line down", SB_LINEDOWN, 0, 20},
        {"line down again", SB_LINEDOWN, 0, 40},
        {"line up", SB_LINEUP, 0, 20},
        {"page down", SB_PAGEDOWN, 0, 20 + page},
        {"page up", SB_PAGEUP, 0, 20},
        {"page up past the top", SB_PAGEUP, 0, 0},
        {"line up at the top", SB_LINEUP, 0, 0},
        {"thumb", SB_THUMBPOSITION, 237, 237},
        {"thumb past the end", SB_THUMBTRACK, 100000, last},
        {"top", SB_TOP, 0, 0},
        {"bottom", SB_BOTTOM, 0, last},
        {"end scroll does nothing", SB_ENDSCROLL, 0, last},
    };
    for (const Case& c : cases) {
        grid.OnVScroll(c.code, c.position, nullptr);
        EXPECT_EQ(grid.m_nVertScrollOffset, c.expected) << c.what;
    }
    // The table ends at the last offset, so the first row must lie that far above the top of the
    // list.
    EXPECT_EQ(grid.GetRowById(0)->GetRect().top, grid.m_rectList.top - last) << "the rows moved with the offset";
}

TEST(GridVScroll, VirtualModeScrollsWholeRows)
{
    Painted<> p(0);
    CKTGridCtrl& grid = p.grid;
    grid.EnableVirtualMode([](DAVI_GRID_DISPINFO*, LPARAM) -> BOOL { return TRUE; });
    grid.SetVirtualRows(50);
    grid.AdjustLayout();
    // The offsets expected below are multiples of this height.
    ASSERT_EQ(grid.m_nRowHeight, 20);
    // Set after AdjustLayout, so that these numbers replace the ones the layout worked out. A page
    // of 95 is not a whole number of 20-pixel rows, so a page down moves 80.
    grid.m_nVertScrollPage = 95;
    grid.m_nVertScrollTotal = 1000;
    grid.OnVScroll(SB_PAGEDOWN, 0, nullptr);
    EXPECT_EQ(grid.m_nVertScrollOffset, 80) << "four whole rows";
    // 437 lies between the row boundaries 420 and 440 and lands on 440.
    grid.OnVScroll(SB_THUMBPOSITION, 437, nullptr);
    EXPECT_EQ(grid.m_nVertScrollOffset, 440);
    // The limit is 1000 - 95 + 1 = 906, and the offset expected is the row boundary 920.
    grid.OnVScroll(SB_BOTTOM, 0, nullptr);
    EXPECT_EQ(grid.m_nVertScrollOffset, 920) << "total - page + 1, down to a whole row";
}

TEST(GridVScroll, WhatStopsAScroll)
{
    Painted<SpinGrid> p(40);
    SpinGrid& grid = p.grid;
    // Each obstacle is set alone and cleared before the next, so an offset that stays 0 can be put
    // down to that one.
    grid.m_nDraggedColumn = 1;
    grid.OnVScroll(SB_LINEDOWN, 0, nullptr);
    EXPECT_EQ(grid.m_nVertScrollOffset, 0) << "a header drag";
    grid.m_nDraggedColumn = -1;
    grid.m_bResizing = TRUE;
    grid.OnVScroll(SB_LINEDOWN, 0, nullptr);
    EXPECT_EQ(grid.m_nVertScrollOffset, 0) << "a column resize";
    grid.m_bResizing = FALSE;
    grid.spin = TRUE;
    // Sent as a real message because the sender matters here: LPARAM carries the handle of the bar
    // that the grid reports as its spin.
    grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(grid.m_wndScrollHorz.GetSafeHwnd()));
    EXPECT_EQ(grid.m_nVertScrollOffset, 0) << "the current row's spin";
    // The spin is still reported, but this message names no bar, so it scrolls. It also shows that
    // the grid could have moved in the checks above.
    grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(grid.m_nVertScrollOffset, 20);
}

TEST(GridVScroll, TheSurfaceMatchesAFreshRendering)
{
    struct Case {
        int frozen;
        BOOL filterBar;
    } cases[] = {{0, FALSE}, {2, FALSE}, {0, TRUE}, {2, TRUE}};
    for (const Case& c : cases) {
        Painted<> p(40, TRUE, 300, 200);
        CKTGridCtrl& grid = p.grid;
        // The stage paints round the grid, never over it.
        const HWND stage = ::GetParent(grid.GetSafeHwnd());
        ::SetWindowLongA(stage, GWL_STYLE, ::GetWindowLongA(stage, GWL_STYLE) | WS_CLIPCHILDREN);
        // Both fields are written directly, so AdjustLayout has to run before they count in the
        // layout.
        grid.m_nFrozenRows = c.frozen;
        grid.m_bFilterBar = c.filterBar;
        // A selected cell gives the picture something that must move along with the rows.
        grid.SetCurSel(CKTGridItemID(5, 1), 0x88);
        grid.AdjustLayout();
        ::RedrawWindow(stage, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        // The window must be fully painted before the first step, or leftovers from the setup
        // would count as differences.
        PumpUntilIdle();
        // The first code scrolls nothing, so it checks the starting picture. The others mix short
        // and long steps in both directions, with every step compared.
        for (UINT code : {SB_ENDSCROLL, SB_LINEDOWN, SB_LINEDOWN, SB_PAGEDOWN, SB_LINEUP, SB_PAGEUP, SB_LINEDOWN}) {
            grid.OnVScroll(code, 0, nullptr);
            PumpUntilIdle();
            // The right and bottom edges of the list, not its size, so the compared area starts at
            // the client origin and takes in what lies above the rows.
            const int width = grid.m_rectList.right, height = grid.m_rectList.bottom;
            PixelCanvas surface(width, -height);
            // The pixels are read from the screen, which shows what scrolling and repainting
            // really left there. The client origin therefore has to be turned into screen
            // coordinates.
            HDC screen = ::GetDC(nullptr);
            CPoint origin(0, 0);
            grid.ClientToScreen(&origin);
            ::BitBlt(surface.dc(), 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
            ::ReleaseDC(nullptr, screen);
            PixelCanvas fresh(width, -height);
            // Draws the same state from scratch into memory, with nothing carried over from
            // earlier steps.
            grid.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(fresh.dc()), PRF_CLIENT);
            // The filter bar's edits are windows of their own: a client
            // rendering does not hold them.
            std::vector<CRect> edits;
            for (int column = 0; column < grid.GetColumnCount(); ++column)
                if (CWnd* edit = grid.GetColumnsInfo().GetColumnFilterWnd(column);
                    edit != nullptr && edit->GetSafeHwnd() != nullptr && edit->IsWindowVisible()) {
                    CRect rect;
                    edit->GetWindowRect(rect);
                    // Window rectangles are in screen coordinates, while both canvases count from
                    // the client origin.
                    grid.ScreenToClient(rect);
                    edits.push_back(rect);
                }
            auto onEdit = [&edits](int x, int y) {
                for (const CRect& rect : edits)
                    if (rect.PtInRect(CPoint(x, y))) return true;
                return false;
            };
            // The count rises only for a pixel that differs outside the edits, and the first such
            // pixel is kept for the failure message.
            int differing = 0;
            CPoint firstDiff(-1, -1);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (!onEdit(x, y) && surface.rgb(x, y) != fresh.rgb(x, y) && differing++ == 0) firstDiff = CPoint(x, y);
            // The results of these calls are dropped; the count decides whether the test passes.
            if (differing != 0) {
                (void)marlevo::testkit::CanvasMatchesGolden(surface, "/nonexistent.png", 0, "vscroll-surface");
                (void)marlevo::testkit::CanvasMatchesGolden(fresh, "/nonexistent.png", 0, "vscroll-fresh");
            }
            EXPECT_EQ(differing, 0) << "frozen " << c.frozen << ", filter bar " << c.filterBar << ", code " << code
                                    << ", offset " << grid.m_nVertScrollOffset << ", first at " << firstDiff.x << ","
                                    << firstDiff.y;
        }
    }
}

TEST(GridHScroll, LimitsAndTheSameOffset)
{
    Painted<> p(5, TRUE, 300, 200);
    CKTGridCtrl& grid = p.grid;
    const int page = grid.m_nHorzScrollPage, total = grid.m_nHorzScrollTotal;
    // If everything fitted, there would be no range and the limits below would mean nothing.
    ASSERT_GT(total, page);
    const int last = total - page + 1;
    // As with the vertical codes, each case starts from the offset the one before it left. The
    // page left starts at the right end, and its expected value stops at 0 when the page is larger
    // than that offset.
    struct Case {
        const char* what;
        UINT code;
        UINT position;
        int expected;
    } cases[] = {
        {"line right", SB_LINERIGHT, 0, grid.m_nBaseHeight},
        {"line left", SB_LINELEFT, 0, 0},
        {"right end", SB_RIGHT, 0, last},
        {"page left", SB_PAGELEFT, 0, std::max(0, last - page)},
        {"thumb past the end", SB_THUMBPOSITION, 5000, last},
        {"left end", SB_LEFT, 0, 0},
    };
    for (const Case& c : cases) {
        grid.OnHScroll(c.code, c.position, nullptr);
        EXPECT_EQ(grid.m_nHorzScrollOffset, c.expected) << c.what;
    }
    // The table ended at the left end, so the offset is already 0 and the thumb position sent next
    // asks for no change. The rectangle is copied first for comparison.
    const CRect before = grid.GetRowById(0)->GetItem(0)->GetRect();
    grid.OnHScroll(SB_THUMBPOSITION, 0, nullptr);
    EXPECT_EQ(grid.GetRowById(0)->GetItem(0)->GetRect(), before) << "the same offset moves nothing";
}
