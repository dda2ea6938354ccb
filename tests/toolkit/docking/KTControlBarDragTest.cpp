// Docked bars dragged with the mouse in immediate mode: along their row,
// into a new row, and drags that end by release, lost capture, Cancel mode
// or Escape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "DockingFixture.h"
#include "platform/testkit/InputScript.h"
#include "toolkit/docking/KTDockBar.h"
#include "toolkit/docking/KTDockBarRow.h"

namespace dockingtest {
namespace {

// Drags docked bars with simulated mouse input and checks where they land and how a drag stops.
// The set-up saves the docking mode, which is static and so shared by all bars, switches it to
// immediate and docks two bars on the top side, at 0 and at 150; the tear-down puts the saved mode
// back. A test either runs a whole drag path or only presses a bar and then cancels. The last
// tests use no mouse messages: they set the record, the window and the cursor directly and ask
// whether the bar should change between docked and free.
class DragTest : public DockingTest {
protected:
    void SetUp() override
    {
        DockingTest::SetUp();
        savedMode = CKTDockManager::GetDockingMode();
        CKTDockManager::SetDockingMode(kDockModeImmediate);
        frame = MakeFrame(CRect(0, 0, 400, 300));
        top = frame->dockManager.FindDockBar(kBarAlignTop);
        a = DockAt(0, 100);
        b = DockAt(150, 101);
    }
    void TearDown() override
    {
        DockingTest::TearDown();
        CKTDockManager::SetDockingMode(savedMode);
    }
    // The rectangle is laid out in the dock bar's client coordinates and turned into screen
    // coordinates before docking. A failed docking is reported with EXPECT, since ASSERT cannot be
    // used in a function that returns a value, so the bar is returned even then.
    FixedBar* DockAt(int x, UINT id)
    {
        FixedBar* bar = MakeBar(frame, id, 79, 18);
        CRect at(x, 0, x + 100, 24);
        top->ClientToScreen(at);
        bar->RecentDockInfo().GetRecentRect(TRUE).SetRectEmpty();
        EXPECT_TRUE(bar->DockControlBar(top, at, kDockRect));
        return bar;
    }
    // Presses on the bar's gripper and moves by (dx, dy) in steps of 5.
    void DragBy(FixedBar* bar, int dx, int dy)
    {
        CRect window;
        bar->GetWindowRect(window);
        const POINT from{window.left + 4, window.top + 10};
        std::vector<POINT> path;
        // The longer axis sets the number of steps: (0, 20) gives 4 steps of 5. The last step
        // lands exactly on (dx, dy), but a move shorter than 5 on both axes gives an empty path.
        const int steps = std::max(std::abs(dx), std::abs(dy)) / 5;
        for (int i = 1; i <= steps; ++i)
            path.push_back({from.x + dx * i / steps, from.y + dy * i / steps});
        marlevo::testkit::Drag(from, path);
        marlevo::testkit::PumpUntilIdle();
    }
    // Starts a drag and leaves it open, so the caller has to end it. The cursor is put on the same
    // gripper point that the message carries. A failing ASSERT here leaves only this helper, not
    // the test that called it.
    void Press(FixedBar* bar)
    {
        CRect window;
        bar->GetWindowRect(window);
        ::SetCursorPos(window.left + 4, window.top + 10);
        bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 10));
        ASSERT_TRUE(bar->IsDragging());
        ASSERT_TRUE(bar->IsInDragMode());
    }
    DWORD savedMode = 0;
    TestFrame* frame = nullptr;
    CKTDockBar* top = nullptr;
    FixedBar* a = nullptr;
    FixedBar* b = nullptr;
};

TEST_F(DragTest, ABarFollowsTheCursorAlongItsRow)
{
    DragBy(b, 50, 0);
    EXPECT_EQ(RectInParent(*b).left, 200);
    EXPECT_FALSE(b->IsDragging());
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(b->DockedRect().left, 200) << "the new place is recorded at the release";
    // From 200 the cursor asks for 50, but the first bar covers 0 to 100, so the bar can go no
    // further left than 100.
    DragBy(b, -150, 0);
    EXPECT_EQ(RectInParent(*b).left, 100) << "stopped by the first bar, which has no room to give";
    EXPECT_EQ(RectInParent(*a).left, 0);
}

TEST_F(DragTest, DraggedDownFromASharedRowTheBarGetsANewRow)
{
    DragBy(b, 0, 20);
    ASSERT_EQ(top->Rows().size(), 2u);
    EXPECT_EQ(b->GetDockBarRow(), top->Rows()[1]);
    EXPECT_EQ(a->GetDockBarRow(), top->Rows()[0]);
    // Each row is 24 high, so the second one starts at 24 and the dock bar grows to 48.
    EXPECT_EQ(RectInParent(*b).top, 24);
    EXPECT_EQ(RectInParent(*top).Height(), 48);
}

TEST_F(DragTest, EveryWayOfCancellingEndsTheDragAndReleasesTheCapture)
{
    struct Case {
        const char* why;
        void (*cancel)(FixedBar* bar, CWnd* other);
    } cases[] = {
        {"Cancel mode", [](FixedBar* bar, CWnd*) { bar->SendMessage(WM_CANCELMODE); }},
        {"Escape", [](FixedBar* bar, CWnd*) { bar->SendMessage(WM_CHAR, 27, 0); }},
        {"capture taken by another window", [](FixedBar*, CWnd* other) { other->SetCapture(); }},
    };
    for (const auto& c : cases) {
        Press(b);
        c.cancel(b, a);
        EXPECT_FALSE(b->IsDragging()) << c.why;
        EXPECT_FALSE(b->IsInDragMode()) << c.why;
        // The capture is compared with the dragged bar's window and not with null, because in the
        // last case the other bar still holds it. Releasing it afterwards gives the next round a
        // clean start.
        EXPECT_NE(::GetCapture(), b->GetSafeHwnd()) << c.why;
        ::ReleaseCapture();
    }
}

TEST_F(DragTest, InStandardModeAPressStartsNoImmediateDrag)
{
    CKTDockManager::SetDockingMode(kDockModeStandard);
    CRect window;
    b->GetWindowRect(window);
    ::SetCursorPos(window.left + 4, window.top + 10);
    b->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 10));
    EXPECT_FALSE(b->IsDragging());
}

}  // namespace
}  // namespace dockingtest

namespace dockingtest {
namespace {

// Asks a bar directly whether it should change its state, with no drag running. The answer depends
// on the recorded docked rectangle, the window and the cursor, so the tests set these before each
// question.
class ChangeStateTest : public DockingTest {
protected:
    void SetUp() override
    {
        DockingTest::SetUp();
        frame = MakeFrame(CRect(0, 0, 400, 300));
        top = frame->dockManager.FindDockBar(kBarAlignTop);
    }
    TestFrame* frame = nullptr;
    CKTDockBar* top = nullptr;
};

// Leaving past the start takes two things at once: a record more than twice the limit of 15
// outside, and a cursor outside the dock bar. So -31 tears off and -30 does not, and -40 does not
// either while the cursor is inside. A record wholly below the 24 high dock bar tears off even
// with the cursor inside.
TEST_F(ChangeStateTest, ADockedBarTearsOffWhenItsRecordLeavesTheDockBar)
{
    FixedBar* bar = MakeBar(frame, 100, 79, 18);
    frame->dockManager.DockBarAt(bar, kDockBarIdTop, nullptr);
    ASSERT_EQ(Describe(RectInParent(*top)), Describe(CRect(0, 0, 400, 24)));
    struct Case {
        const char* why;
        CPoint recordOffset;
        CPoint cursor;
        BOOL tearsOff;
    } cases[] = {
        {"record and cursor in the dock bar", CPoint(10, 0), CPoint(50, 10), FALSE},
        {"record 31 past the start, cursor outside", CPoint(-31, 0), CPoint(50, 100), TRUE},
        {"record 30 past the start is still within twice 15", CPoint(-30, 0), CPoint(50, 100), FALSE},
        {"record past the start, cursor inside", CPoint(-40, 0), CPoint(50, 10), FALSE},
        {"record below the dock bar", CPoint(0, 30), CPoint(50, 10), TRUE},
    };
    for (const auto& c : cases) {
        // Recorded afresh in each round, so that the offsets of earlier cases do not add up.
        bar->RecordDockedRect();
        bar->OffsetDockedRect(c.recordOffset.x, c.recordOffset.y);
        ::SetCursorPos(c.cursor.x, c.cursor.y);
        CKTDockBar* found = nullptr;
        EXPECT_EQ(bar->IsChangeState(15, found), c.tearsOff) << c.why;
    }
}

// The reach is the limit of 15 scaled by how far down the bar the cursor is. With the window at 17
// and the cursor at 29, the cursor is 12 down a 24 high bar, so the reach is 7.5 and covers the 5
// between 24 and 29. With the window at 10 and the cursor at 34, it is 24 down, and the full 15
// covers a gap of 10.
TEST_F(ChangeStateTest, AFreeBarDocksWhenTheCursorIsCloseEnoughForItsPlaceOnTheBar)
{
    FixedBar* docked = MakeBar(frame, 99, 79, 18);
    frame->dockManager.DockBarAt(docked, kDockBarIdTop, nullptr);  // the top dock bar is 24 high
    FixedBar* bar = MakeBar(frame, 100, 79, 18);
    bar->SetBarStyle(kBarAlignTop | kBarFloating);
    struct Case {
        const char* why;
        int cursorY;
        int windowTop;
        BOOL docks;
    } cases[] = {
        {"cursor inside the dock bar", 10, 0, TRUE},
        {"5 below, cursor mid-bar: 7.5 reaches 5", 29, 17, TRUE},
        {"10 below, cursor mid-bar: 7.5 falls short of 10", 34, 22, FALSE},
        {"10 below, cursor at the bar's bottom: 15 reaches 10", 34, 10, TRUE},
        {"far away: no dock bar near", 150, 138, FALSE},
    };
    for (const auto& c : cases) {
        bar->SetWindowPos(nullptr, 150, c.windowTop, 100, 24, SWP_NOZORDER);
        ::SetCursorPos(200, c.cursorY);
        CKTDockBar* found = nullptr;
        EXPECT_EQ(bar->IsChangeState(15, found), c.docks) << c.why;
        if (c.docks) {
            EXPECT_EQ(found, top) << c.why;
        }
    }
    // Window and cursor return to the place that docked in the first case, so only the changed set
    // of allowed sides can turn the answer to no.
    bar->EnableDocking(kBarAlignBottom);
    bar->SetWindowPos(nullptr, 150, 0, 100, 24, SWP_NOZORDER);
    ::SetCursorPos(200, 10);
    CKTDockBar* found = nullptr;
    EXPECT_FALSE(bar->IsChangeState(15, found)) << "the top is not among the bar's sides";
}

}  // namespace
}  // namespace dockingtest
