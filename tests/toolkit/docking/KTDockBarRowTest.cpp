// Rows of a dock bar: bars placed along a row, shrunk from the end when the
// row is too short and stretched back when it grows, pushed, swapped and
// sprung back when one is moved, and the rows of a dock bar added, resized,
// hidden and swapped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DockingFixture.h"
#include "toolkit/docking/KTDockBar.h"
#include "toolkit/docking/KTDockBarRow.h"
#include "toolkit/docking/KTDockingStatics.h"

namespace dockingtest {
namespace {

// Content sizes that make a docked gripper bar 100 x 24 pixels.
constexpr int kAlong = 79;
// Docking adds 21 pixels along and 6 across: 79 becomes 100, 18 becomes 24, and the content height
// of 24 in the stacking test becomes 30.
constexpr int kAcross = 18;

// Gives each test a frame 400 pixels wide, just enough for four bars of 100, and its empty top
// dock bar. DockTop places bars by rectangle and can put several in one row, while DockInNewRow
// adds a row for each.
class RowTest : public DockingTest {
protected:
    // Docks a 100-pixel bar at x in the top dock bar's client coordinates.
    FixedBar* DockTop(int x, int y = 0, UINT id = 0)
    {
        // An id of 0 stands for the next free number, counted from 100. Tests that pick their own
        // ids start at 150, well clear of these.
        FixedBar* bar = MakeBar(frame, id != 0 ? id : nextId++, kAlong, kAcross);
        // The minimum width of 40 is what limits shrinking: a bar of 100 can give up at most 60.
        bar->SetMinSize(CSize(40, 24));
        CRect at(x, y, x + 100, y + 24);
        top->ClientToScreen(at);
        // Clears the remembered docked rectangle, so the bar has no earlier place on record when
        // it docks at the one given here.
        bar->RecentDockInfo().GetRecentRect(TRUE).SetRectEmpty();
        EXPECT_TRUE(bar->DockControlBar(top, at, kDockRect));
        return bar;
    }
    // Docks a new bar in a row of its own after the others.
    FixedBar* DockInNewRow(UINT id)
    {
        FixedBar* bar = MakeBar(frame, id, kAlong, kAcross);
        EXPECT_TRUE(bar->DockControlBar(top, nullptr, kDockNone));
        return bar;
    }
    // Writes each bar as left-right followed by a space, in the order of the row's list and in
    // dock bar coordinates. Expected strings therefore end in a space, and a wrong order shows up
    // as well as a wrong position.
    std::string Lefts(const CKTDockBarRow* row) const
    {
        std::string out;
        for (CKTControlBar* bar : row->Bars()) {
            const CRect rect = RectInParent(*bar);
            out += std::to_string(rect.left) + "-" + std::to_string(rect.right) + " ";
        }
        return out;
    }
    void SetFrameWidth(int width)
    {
        // The frame width is also the row length in these tests, so a width of 250 leaves bars
        // that need 300 short by 50. The layout is run explicitly so that positions can be read at
        // once.
        frame->SetWindowPos(nullptr, 0, 0, width, 200, SWP_NOZORDER | SWP_NOMOVE);
        frame->dockManager.AdjustDockingLayout();
    }

    void SetUp() override
    {
        DockingTest::SetUp();
        frame = MakeFrame(CRect(0, 0, 400, 200));
        top = frame->dockManager.FindDockBar(kBarAlignTop);
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use the dock bar without checking it.
        ASSERT_NE(top, nullptr);
    }
    TestFrame* frame = nullptr;
    CKTDockBar* top = nullptr;
    UINT nextId = 100;
};

TEST_F(RowTest, BarsDockedAtRectanglesShareOneRowInOrder)
{
    // The bar further right is docked first, so the order in the row has to come from the
    // positions and not from the order of docking.
    FixedBar* second = DockTop(150);
    FixedBar* first = DockTop(0);
    ASSERT_EQ(top->Rows().size(), 1u);
    CKTDockBarRow* row = top->Rows()[0];
    EXPECT_EQ(row->Bars()[0], first);
    EXPECT_EQ(row->Bars()[1], second);
    // The gap from 100 to 150 stays: bars are not packed together while the row has room.
    EXPECT_EQ(Lefts(row), "0-100 150-250 ");
    EXPECT_EQ(RectInParent(*top).Height(), 24) << "the dock bar is as thick as its row";
    EXPECT_EQ(first->GetCurrentAlignment(), kBarAlignTop);
    EXPECT_EQ(first->GetBarStyle() & kBarBorderAny, kBarBorderAny);
}

TEST_F(RowTest, AShortRowShrinksTheLastBarsFirstAndGrowsThemBack)
{
    DockTop(0);
    DockTop(100);
    DockTop(200);
    CKTDockBarRow* row = top->Rows()[0];
    ASSERT_EQ(Lefts(row), "0-100 100-200 200-300 ");
    // The steps build on each other. Going from 250 to 210 takes 40 more: the last bar has 50 left
    // and gives 10 down to its minimum of 40, and the middle bar gives the other 30.
    const struct {
        const char* why;
        int width;
        const char* lefts;
    } steps[] = {
        {"50 short: the last bar gives 50", 250, "0-100 100-200 200-250 "},
        {"90 short: the last gives 60, the middle 30", 210, "0-100 100-170 170-210 "},
        {"grown again: bars stretch back first bar first", 400, "0-100 100-200 200-300 "},
    };
    for (const auto& step : steps) {
        SetFrameWidth(step.width);
        EXPECT_EQ(Lefts(row), step.lefts) << step.why;
    }
}

TEST_F(RowTest, BarsAreNeverShrunkBelowTheirMinimum)
{
    DockTop(0);
    DockTop(100);
    DockTop(200);
    // Three minimums of 40 need 120, which is 20 more than the row has, so the widths hold even
    // where the bars cannot fit.
    SetFrameWidth(100);
    for (CKTControlBar* bar : top->Rows()[0]->Bars()) EXPECT_EQ(RectInParent(*bar).Width(), 40);
    EXPECT_EQ(RectInParent(*top->Rows()[0]->Bars()[0]).left, 0) << "the first bar keeps the row start";
}

TEST_F(RowTest, MovingABarPushesSpringsBackAndSwaps)
{
    SetFrameWidth(600);
    FixedBar* a = DockTop(0);
    FixedBar* b = DockTop(100);
    FixedBar* c = DockTop(250);
    CKTDockBarRow* row = top->Rows()[0];
    // The second bar goes from 100 to 180 and ends at 280, which is 30 past the start of the third
    // at 250, so the third moves by 30.
    row->MoveControlBar(b, 80, TRUE);
    EXPECT_EQ(Lefts(row), "0-100 180-280 280-380 ") << "the third bar is pushed by the overlap";
    // Back by 60 the second bar covers 120 to 220, clear of 250, so the third returns to the place
    // it had before the push and does not stay at 280.
    row->MoveControlBar(b, -60, TRUE);
    EXPECT_EQ(Lefts(row), "0-100 120-220 250-350 ") << "the pushed bar springs back to its place";
    // Dragged on in small steps: pushed first, then past the third bar's
    // own place, where the two swap.
    for (int step = 0; step < 10 && row->Bars()[1] == b; ++step) row->MoveControlBar(b, 20, TRUE);
    // The loop stops at the swap or after ten steps of 20; this tells the two apart.
    ASSERT_EQ(row->Bars()[1], c);
    EXPECT_EQ(row->Bars()[2], b);
    EXPECT_EQ(row->Bars()[0], a);
    EXPECT_EQ(RectInParent(*c).right, RectInParent(*b).left) << "the third bar jumps in front of the dragged one";
}

TEST_F(RowTest, NoRoomAtTheRowEndMovesNothing)
{
    DockTop(0);
    FixedBar* b = DockTop(100);
    DockTop(200);
    DockTop(300);
    CKTDockBarRow* row = top->Rows()[0];
    const std::string before = Lefts(row);
    // Four bars of 100 fill the 400 pixels. Each could shrink to 40, but a move does not shrink
    // its neighbours to make room, so it is dropped whole.
    row->MoveControlBar(b, 30, TRUE);
    EXPECT_EQ(Lefts(row), before);
}

TEST_F(RowTest, RowsStackAndHideAndTheDockBarFollowsTheirThickness)
{
    DockTop(0);
    FixedBar* lower = MakeBar(frame, 200, kAlong, 24);  // 30 thick
    lower->RecentDockInfo().GetRecentRect(TRUE).SetRectEmpty();
    ASSERT_TRUE(lower->DockControlBar(top, nullptr, kDockNone));
    ASSERT_EQ(top->Rows().size(), 2u);
    EXPECT_EQ(RectInParent(*top).Height(), 54);
    CKTDockBarRow* first = top->Rows()[0];
    CKTDockBarRow* second = top->Rows()[1];
    EXPECT_EQ(second->GetOffset(), 24);
    // Hiding the first row gives up its 24 pixels: the second row moves from 24 to 0, and the dock
    // bar goes from 54 to 30.
    top->ShowRow(first, FALSE, TRUE);
    EXPECT_EQ(second->GetOffset(), 0);
    EXPECT_EQ(RectInParent(*top).Height(), 30);
    EXPECT_EQ(RectInParent(*lower).top, 0);
    top->ShowRow(first, TRUE, TRUE);
    EXPECT_EQ(second->GetOffset(), 24);
    EXPECT_EQ(RectInParent(*top).Height(), 54);
}

TEST_F(RowTest, ARowIsNeverResizedBelowWhatItsBarsNeed)
{
    DockTop(0);
    CKTDockBarRow* row = top->Rows()[0];
    // ResizeRow returns the change it made, not the new thickness. The bar needs 24, so asking for
    // 10 changes nothing and gives 0, while asking for 40 below gives 16.
    EXPECT_EQ(top->ResizeRow(row, 10, TRUE), 0);
    EXPECT_EQ(row->GetThickness(), 24);
    EXPECT_EQ(top->ResizeRow(row, 40, FALSE), 16);
    EXPECT_EQ(RectInParent(*top).Height(), 40) << "without a layout pass the dock bar keeps the new thickness";
    frame->dockManager.AdjustDockingLayout();
    EXPECT_EQ(row->GetThickness(), 24) << "the layout pass fits the row to its bars again";
}

TEST_F(RowTest, OnlyNeighbouringRowsSwap)
{
    FixedBar* a = DockTop(0);
    FixedBar* b = DockInNewRow(300);
    FixedBar* c = DockInNewRow(301);
    ASSERT_EQ(top->Rows().size(), 3u);
    CKTDockBarRow* r0 = top->Rows()[0];
    CKTDockBarRow* r2 = top->Rows()[2];
    // The first and third rows are two apart, so the call is ignored.
    top->SwapRows(r0, r2);
    EXPECT_EQ(top->Rows()[0], r0) << "rows that are not neighbours stay";
    CKTDockBarRow* r1 = top->Rows()[1];
    top->SwapRows(r0, r1);
    EXPECT_EQ(top->Rows()[0], r1);
    EXPECT_EQ(RectInParent(*b).top, 0);
    EXPECT_EQ(RectInParent(*a).top, 24);
    (void)c;
}

// Walking the visible rows either way from a position, or from an end;
// the free part of a row is what its bars leave at the far end.
TEST_F(RowTest, TheVisibleRowsAreWalkedBothWaysAndARowKnowsWhatIsFree)
{
    // Stands for no position: going in, it starts the walk from the end that suits the direction;
    // coming out, it says that no visible row was left.
    constexpr size_t kNone = static_cast<size_t>(-1);
    DockTop(0);
    DockTop(150);
    FixedBar* b = DockInNewRow(300);
    DockInNewRow(301);
    ASSERT_EQ(top->Rows().size(), 3u);
    CKTDockBarRow* r0 = top->Rows()[0];
    CKTDockBarRow* r1 = top->Rows()[1];
    CKTDockBarRow* r2 = top->Rows()[2];
    ASSERT_TRUE(top->ShowControlBar(b, FALSE, FALSE, FALSE));  // the row's only bar hidden hides the row
    ASSERT_FALSE(r1->IsVisible());
    // With the middle row hidden, a walk from 0 lands on 2 and one from 2 lands on 0. Walking on
    // past either end gives no row.
    struct Step {
        size_t from;
        BOOL forward;
        CKTDockBarRow* row;
        size_t at;
    } steps[] = {
        {kNone, TRUE, r0, 0}, {kNone, FALSE, r2, 2}, {0, TRUE, r2, 2},
        {2, FALSE, r0, 0},    {2, TRUE, nullptr, kNone}, {0, FALSE, nullptr, kNone},
    };
    for (const Step& step : steps) {
        // The position is passed in and out, so a copy is used and the step keeps its start for
        // the failure message.
        size_t position = step.from;
        EXPECT_EQ(top->GetNextVisibleRow(position, step.forward), step.row) << step.from << " " << step.forward;
        EXPECT_EQ(position, step.at) << step.from << " " << step.forward;
    }

    CRect rowRect, free;
    r0->GetWindowRect(rowRect);
    r0->GetAvailableRect(free);
    EXPECT_EQ(free.left, rowRect.left);
    // Only the bar widths are taken off, so the gap between 100 and 150 counts as free: a row of
    // 400 has 200 free. The rectangle starts at the row's own left edge, not after the last bar.
    EXPECT_EQ(free.Width(), rowRect.Width() - 200) << "two bars of 100";
    EXPECT_EQ(free.top, rowRect.top);
    EXPECT_EQ(free.bottom, rowRect.bottom);

    // The dock bar placed at once, never activated.
    const CRect before = RectInParent(*top);
    CRect moved = before;
    moved.bottom += 6;
    EXPECT_TRUE(top->MoveWindowToRect(nullptr, moved, SWP_NOZORDER));
    EXPECT_EQ(RectInParent(*top), moved);
}

TEST_F(RowTest, RemovingTheOnlyBarRemovesTheRow)
{
    FixedBar* a = DockTop(0);
    a->UnDockControlBar(FALSE);
    EXPECT_TRUE(top->Rows().empty());
    EXPECT_EQ(RectInParent(*top).Height(), 0);
}

TEST_F(RowTest, AHiddenRowReportsTheStretchedExtentAndNoThickness)
{
    FixedBar* a = DockTop(0);
    CKTDockBarRow* row = top->Rows()[0];
    a->ShowBar(FALSE, FALSE, FALSE);
    EXPECT_FALSE(row->IsVisible());
    // Asked to stretch, a hidden row still reports the full extent of 32767 along the side, but 0
    // across, so it adds nothing to the dock bar's thickness.
    EXPECT_EQ(row->CalcFixedLayout(FALSE, TRUE), CSize(32767, 0));
    EXPECT_EQ(RectInParent(*top).Height(), 0);
    // The row pointer is still used after this, because hiding the only bar keeps the row, whereas
    // undocking it removes the row.
    a->ShowBar(TRUE, FALSE, FALSE);
    EXPECT_TRUE(row->IsVisible());
    EXPECT_EQ(RectInParent(*top).Height(), 24);
}

TEST_F(RowTest, AStoredRowIndexPastTheRowsDocksInOneNewLastRow)
{
    DockTop(0);
    FixedBar* bar = MakeBar(frame, 400, kAlong, kAcross);
    bar->RecentDockInfo().m_nRecentRowIndex = 100000;
    bar->RecentDockInfo().GetRecentRect(TRUE).SetRectEmpty();
    // The switch is on only until the end of this scope, so it does not carry over into other
    // tests.
    KTDocking::ScopedSwitch restoring(&KTDocking::Switches::restoringLayout, TRUE);
    ASSERT_TRUE(bar->DockControlBar(top, nullptr, kDockRect));
    // An index of 100000 must not create the rows in between: one row becomes two, with the bar in
    // the second.
    EXPECT_EQ(top->Rows().size(), 2u);
    EXPECT_EQ(bar->GetDockBarRow(), top->Rows()[1]);
}

}  // namespace
}  // namespace dockingtest

namespace dockingtest {
namespace {

TEST_F(RowTest, DockControlBarTakesItsRowByDockMethod)
{
    FixedBar* a = DockTop(0);
    FixedBar* c = MakeBar(frame, 150, kAlong, kAcross);
    ASSERT_TRUE(c->DockControlBar(top, nullptr, kDockNone));
    ASSERT_EQ(top->Rows().size(), 2u);
    CKTDockBarRow* r0 = top->Rows()[0];
    CKTDockBarRow* r1 = top->Rows()[1];
    // The rows are 24 thick, so a y of 10 falls in the first and a y of 30 in the second.
    struct Case {
        const char* why;
        int method;
        CPoint at;      // dock bar client point: the rect's corner or the cursor
        bool recentR1;  // the bar's recent row is the second row
        int row;        // expected row index, -1 for a new last row
    } cases[] = {
        {"no method: a new last row", kDockNone, CPoint(0, 0), false, -1},
        {"a rect in the second row", kDockRect, CPoint(200, 30), false, 1},
        {"the mouse over the first row", kDockMouse, CPoint(250, 10), false, 0},
        {"a double click back to a live recent row", kDockDoubleClick, CPoint(0, 0), true, 1},
    };
    for (const auto& c : cases) {
        // The id 160 can serve every round because the bar is destroyed at the end of each.
        FixedBar* bar = MakeBar(frame, 160, kAlong, kAcross);
        bar->RecentDockInfo().GetRecentRect(TRUE).SetRectEmpty();
        if (c.recentR1) {
            bar->RecentDockInfo().m_pRecentDockBar = top;
            bar->RecentDockInfo().m_pRecentDockBarRow = r1;
        }
        CPoint at = c.at;
        top->ClientToScreen(&at);
        ::SetCursorPos(at.x, at.y);
        CRect rect(at, CSize(100, 24));
        // The rectangle is passed for the rectangle method alone. The mouse method has to find its
        // row from the cursor placed above, and the double click from the recent row.
        ASSERT_TRUE(bar->DockControlBar(top, c.method == kDockRect ? &rect : nullptr, c.method)) << c.why;
        if (c.row < 0) {
            EXPECT_EQ(top->Rows().size(), 3u) << c.why;
            EXPECT_EQ(bar->GetDockBarRow(), top->Rows().back()) << c.why;
        } else {
            EXPECT_EQ(bar->GetDockBarRow(), c.row == 0 ? r0 : r1) << c.why;
        }
        bar->DestroyWindow();
        EXPECT_EQ(top->Rows().size(), 2u) << c.why << ": leaving, the bar takes its own row with it";
    }
    (void)a;
}

TEST_F(RowTest, ABarDocksLeftOfAnotherInItsRow)
{
    FixedBar* right = DockTop(200);
    FixedBar* bar = MakeBar(frame, 170, kAlong, kAcross);
    ASSERT_TRUE(top->DockControlBarLeftOf(bar, right));
    CKTDockBarRow* row = top->Rows()[0];
    ASSERT_EQ(row->Bars().size(), 2u);
    EXPECT_EQ(row->Bars()[0], bar);
    // The place is worked out from the width of 98 that the bar has before docking: 200 - 10 - 98
    // = 92. Docked it is 100 wide and ends at 192, so 8 of the 10 pixels remain.
    EXPECT_EQ(Lefts(row), "92-192 200-300 ") << "10 before it at the width measured before docking (no borders yet)";
    FixedBar* stray = MakeBar(frame, 171, kAlong, kAcross);
    EXPECT_FALSE(top->DockControlBarLeftOf(stray, MakeBar(frame, 172, kAlong, kAcross))) << "a bar in no row";
}

}  // namespace
}  // namespace dockingtest
