// The grid window's life: creation with its drop target and tooltip tools,
// destruction, cancel mode, a change of DPI, touch panning, and drags over
// the grid (refused without data to read) with their scrolling.
#include <gtest/gtest.h>

#include "GridPaintFixture.h"
#include "platform/afxole/COleDropTarget.h"
#include "platform/afxwin/CToolTipCtrl.h"
#include "platform/display/Screen.h"
#include "platform/testkit/InputScript.h"
#include "toolkit/core/KTGlobalData.h"

using namespace gridtest;
using marlevo::testkit::PumpUntilIdle;
namespace input = marlevo::user;

namespace {

// Exposes the touch handlers as the gesture messages reach them.
class TouchGrid : public CKTGridCtrl {
public:
    using CKTGridCtrl::OnGesturePan;
};

}  // namespace

TEST(GridWindow, CreationRegistersTheDropTargetAndTooltipTools)
{
    ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
    {
        // The inner block makes the grid and its drop target go before OleUninitialize, which must
        // come last.
        Painted<> p(3);
        COleDropTarget other;
        // A window takes one drop target at a time, so a second Register fails once the grid has
        // registered its own.
        EXPECT_FALSE(other.Register(&p.grid)) << "the grid's own target is registered";
        ASSERT_NE(p.grid.m_pToolTip, nullptr);
        EXPECT_EQ(p.grid.m_pToolTip->GetToolCount(), p.grid.m_bItemToolTips ? 2 : 1);
        // Gives the grid a current row and item, so that the null checks after DestroyWindow have
        // something to prove.
        p.grid.SetCurSel(CKTGridItemID(1, 1), 0x88);
        p.grid.DestroyWindow();
        EXPECT_EQ(p.grid.m_pToolTip, nullptr);
        EXPECT_EQ(p.grid.GetCurSel(), nullptr) << "no pointer outlives the window";
        EXPECT_EQ(p.grid.GetCurSelItem(), nullptr);
    }
    ::OleUninitialize();
}

// An injected press starts the selecting, a hot column is added by hand, and WM_CANCELMODE must
// end both while the button is still down.
TEST(GridWindow, CancelModeEndsDragsAndTimers)
{
    Painted<> p(6, TRUE, 300, 200);
    CKTGridCtrl& grid = p.grid;
    const CPoint item = grid.GetRowById(1)->GetItem(1)->GetRect().CenterPoint();
    // Item rectangles are in client coordinates, injected input in screen coordinates.
    CPoint screen = item;
    grid.ClientToScreen(&screen);
    input::InjectMouseMove(screen);
    input::InjectMouseButton(input::MouseButton::Left, true);
    PumpUntilIdle();
    ASSERT_TRUE(grid.m_bSelecting);
    grid.GetColumnsInfo().SetHotColumn(1);
    grid.SendMessage(WM_CANCELMODE);
    EXPECT_FALSE(grid.m_bSelecting);
    EXPECT_FALSE(grid.m_bClickDelay);
    EXPECT_EQ(grid.GetColumnsInfo().GetHotColumn(), -1);
    EXPECT_EQ(::GetCapture(), nullptr);
    // The cancel left the injected button down; it is let go here so that it doesn't stay pressed
    // after the test.
    input::InjectMouseButton(input::MouseButton::Left, false);
    PumpUntilIdle();
}

// Moves the parent from a 96 DPI monitor to a 144 DPI one beside it, then sends the grid the
// message a child window gets after such a change. The widths grow by 144 / 96, from 100 to 150.
TEST(GridWindow, ADpiChangeScalesColumnsAndReloadsGlyphs)
{
    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::display::ScreenConfig config;
    config.monitors.clear();
    config.monitors.push_back({RECT{0, 0, 1024, 768}, RECT{0, 0, 1024, 740}, 96, true});
    config.monitors.push_back({RECT{1024, 0, 2048, 768}, RECT{1024, 0, 2048, 740}, 144, false});
    marlevo::display::Screen::instance().configure(config);
    ::SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    // Rebuilt once the monitors and the DPI awareness are set, and again at the end when the
    // screen has its default configuration back.
    KTRebuildGlobalDataForTest();
    {
        // The windows live in this block, so they are gone before the screen is configured anew.
        marlevo::testkit::MessageSpy spy;
        HWND parent = spy.Create("parent", WS_POPUP | WS_VISIBLE, 20, 20, 300, 200);
        CKTGridCtrl grid;
        ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), CWnd::FromHandle(parent), 1));
        AddColumns(grid, {"A", "B"});
        grid.AdjustLayout();
        ASSERT_EQ(grid.GetColumnWidth(0), 100);
        const CSize glyphs = grid.m_imagesGlyphs.GetImageSize();
        ::SetWindowPos(parent, nullptr, 1100, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        grid.SendMessage(WM_DPICHANGED_AFTERPARENT);
        EXPECT_EQ(grid.m_nDpi, 144);
        EXPECT_EQ(grid.GetColumnWidth(0), 150);
        EXPECT_EQ(grid.GetColumnWidth(1), 150);
        EXPECT_GT(grid.m_imagesGlyphs.GetImageSize().cx, glyphs.cx) << "glyphs reloaded at the new size";
        grid.DestroyWindow();
    }
    marlevo::display::Screen::instance().configure(marlevo::display::ScreenConfig());
    KTRebuildGlobalDataForTest();
}

TEST(GridWindow, APanPastTheTopReportsTheOverPan)
{
    Painted<TouchGrid> p(40);
    TouchGrid& grid = p.grid;
    grid.OnVScroll(SB_THUMBPOSITION, 30, nullptr);
    SIZE over{0, 0};
    // The offset is 30, so 50 pixels down asks for -20: it stops at 0, the -20 goes to over, and
    // the result is TRUE.
    EXPECT_TRUE(grid.OnGesturePan(POINT{100, 100}, POINT{100, 150}, over)) << "a finger down 50 pixels";
    EXPECT_EQ(grid.m_nVertScrollOffset, 0);
    EXPECT_EQ(over.cy, -20) << "the part beyond the top";
    // Going back up by 40 fits into the range, so the result is FALSE and over is written anew
    // with 0.
    EXPECT_FALSE(grid.OnGesturePan(POINT{100, 150}, POINT{100, 110}, over));
    EXPECT_EQ(grid.m_nVertScrollOffset, 40);
    EXPECT_EQ(over.cy, 0);
}

TEST(GridWindow, DropsWithoutDataAreRefused)
{
    Painted<> p(5);
    CKTGridCtrl& grid = p.grid;
    const CPoint point = grid.GetRowById(1)->GetItem(1)->GetRect().CenterPoint();
    for (BOOL readOnly : {FALSE, TRUE}) {
        grid.m_bReadOnly = readOnly;
        // Refused for the missing data, read-only or not. The drag is noted all the same and the
        // drop clears it, so the second pass starts afresh.
        EXPECT_EQ(grid.OnDragEnter(nullptr, MK_CONTROL, point), DROPEFFECT_NONE) << readOnly;
        EXPECT_TRUE(grid.m_bDragOver);
        EXPECT_EQ(grid.OnDragOverEx(nullptr, 0, point), DROPEFFECT_NONE);
        EXPECT_FALSE(grid.OnDropEx(nullptr, DROPEFFECT_COPY, point));
        EXPECT_FALSE(grid.m_bDragOver) << "a drop ends the drag";
        EXPECT_TRUE(grid.m_rectDropFrame.IsRectEmpty());
    }
}

TEST(GridWindow, DragScrollingAtEachMargin)
{
    struct Case {
        const char* what;
        int frozen;
        int scrolledDown;  // the vertical offset before
        int y;             // from the rows area: >= 0 from its top, < 0 from its bottom
        int x;             // from the rows area's left; -1 at its right edge
        int vertical, horizontal;  // offsets after
    } cases[] = {
        {"bottom margin", 0, 0, -5, 100, 20, 0},
        {"top margin", 0, 40, 5, 100, 20, 0},
        {"middle", 0, 40, 100, 100, 40, 0},
        {"right margin", 0, 0, 100, -1, 0, 16},
        {"under the frozen rows", 2, 40, 45, 100, 20, 0},
        {"inside the frozen rows", 2, 40, 10, 100, 40, 0},
    };
    for (const Case& c : cases) {
        Painted<> p(40, TRUE, 300, 200);
        CKTGridCtrl& grid = p.grid;
        grid.m_nFrozenRows = c.frozen;
        // Frozen rows move the top margin down: with two of them y = 45 scrolls from 40 back to
        // 20, while y = 10 lies inside them and scrolls nothing.
        grid.AdjustLayout();
        grid.OnVScroll(SB_THUMBPOSITION, static_cast<UINT>(c.scrolledDown), nullptr);
        const CRect& rows = grid.m_rectList;
        const CPoint point(c.x >= 0 ? rows.left + c.x : rows.right - 3, c.y >= 0 ? rows.top + c.y : rows.bottom + c.y);
        // The effect is none in every row of the table, scrolled or not, so the offsets alone tell
        // what happened.
        EXPECT_EQ(grid.OnDragScroll(0, point), DROPEFFECT_NONE) << c.what;
        EXPECT_EQ(grid.m_nVertScrollOffset, c.vertical) << c.what;
        // The table's 16 just marks that a step to the right is expected; its size is the grid's
        // own m_nBaseHeight.
        EXPECT_EQ(grid.m_nHorzScrollOffset, c.horizontal ? grid.m_nBaseHeight : 0) << c.what;
    }
}
