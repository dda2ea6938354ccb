// Floating frames moved by their caption on the virtual clock: tearing a
// pane off by its caption, docking after a rest (immediate mode) or at the
// release (outline mode), double clicks back and forth, and every way a
// drag is cancelled.
#include <gtest/gtest.h>

#include "FloatingFixture.h"
#include "platform/testkit/InputScript.h"
#include "toolkit/docking/KTDockBar.h"
#include "toolkit/docking/KTSDPlaceMarkerWnd.h"
#include "toolkit/docking/KTSlider.h"
#include "toolkit/docking/KTSmartDockingManager.h"

namespace dockingtest {
namespace {

using marlevo::user::InjectMouseButton;
using marlevo::user::InjectMouseMove;
using marlevo::user::MouseButton;

// Plays the mouse through injected input in screen coordinates and handles the waiting messages
// after each event. Time passes through Wait, so a test decides exactly how long the cursor rests.
class FrameDragTest : public FloatingTest {
protected:
    // Moves the cursor in steps of at most 10 pixels, pumping after each.
    void MoveTo(CPoint to)
    {
        CPoint at;
        ::GetCursorPos(&at);
        // The longer of the two distances sets the number of steps, with at least one. A move by
        // (150, 60) takes 15 steps of 10 and 4 pixels, so the drag code sees a path and not one
        // jump.
        const int steps = std::max(1, std::max(std::abs(to.x - at.x), std::abs(to.y - at.y)) / 10);
        for (int i = 1; i <= steps; ++i) {
            // Each point is calculated from the start and not from the previous point. Rounding
            // cannot add up, and the last step, where i equals steps, lands exactly on the goal.
            InjectMouseMove({at.x + (to.x - at.x) * i / steps, at.y + (to.y - at.y) * i / steps});
            marlevo::testkit::PumpUntilIdle();
        }
    }
    void Press(CPoint at)
    {
        // The cursor has to be in place before the button goes down, because the press is
        // delivered to the window under it.
        InjectMouseMove(at);
        marlevo::testkit::PumpUntilIdle();
        InjectMouseButton(MouseButton::Left, true);
        marlevo::testkit::PumpUntilIdle();
    }
    void Release()
    {
        InjectMouseButton(MouseButton::Left, false);
        marlevo::testkit::PumpUntilIdle();
    }
    // Can return null when floating fails, as the check here does not stop the test. The callers
    // assert the result before they use it.
    CKTMiniFrameWnd* Float(Pane* pane, const CRect& rect)
    {
        EXPECT_TRUE(pane->FloatBar(rect, kDockShow, TRUE));
        marlevo::testkit::PumpUntilIdle();
        return pane->GetParentMiniFrame();
    }
    // Calculated from where the frame is at the moment of the call. A goal written as
    // FrameCaption(mini) plus an offset is therefore relative to the frame's place before that
    // move.
    CPoint FrameCaption(CKTMiniFrameWnd* mini) { return CaptionPoint(mini, mini->GetCaptionHeight(), 4); }
    CPoint PaneCaption(Pane* pane) { return CaptionPoint(pane, pane->GetCaptionHeight(), 1); }
};

TEST_F(FrameDragTest, ACaptionDragFloatsThePaneOnlyBeyondTheDragDistance)
{
    CKTDockManager::SetDockingMode(kDockModeImmediate);
    Pane* pane = MakePane("Inputs", 300, CSize(200, 200), kBarAlignLeft);
    const CPoint start = PaneCaption(pane);
    Press(start);
    MoveTo(start + CPoint(2, 1));
    EXPECT_FALSE(pane->IsFloating()) << "within the drag distance";
    MoveTo(start + CPoint(150, 60));
    // In this mode the pane leaves the frame while the button is still down. The new floating
    // frame must take the capture over, or the moves that follow would not reach it.
    CKTMiniFrameWnd* mini = pane->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    EXPECT_TRUE(mini->IsCaptured()) << "the frame goes on with the drag";
    MoveTo(start + CPoint(250, 100));
    Release();
    EXPECT_FALSE(mini->IsCaptured());
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_TRUE(WindowRect(mini).PtInRect(start + CPoint(250, 100))) << "the frame followed the cursor";
    EXPECT_TRUE(pane->IsFloating());
}

TEST_F(FrameDragTest, InImmediateModeAFrameDocksAfterRestingOverASide)
{
    CKTDockManager::SetDockingMode(kDockModeImmediate);
    struct Case {
        const char* why;
        CPoint rest;
        DWORD side;
    } cases[] = {{"left edge", {5, 240}, kBarAlignLeft},
                 {"right edge", {634, 240}, kBarAlignRight},
                 {"bottom edge", {320, 474}, kBarAlignBottom}};
    UINT id = 310;
    for (const auto& c : cases) {
        Pane* pane = MakePane("Inputs", id++, CSize(200, 150), kBarAlignTop);
        CKTMiniFrameWnd* mini = Float(pane, CRect(250, 150, 450, 300));
        ASSERT_NE(mini, nullptr) << c.why;
        // The frame is destroyed once its pane has docked, so the last check uses the handle and
        // not the pointer.
        const HWND miniWindow = mini->GetSafeHwnd();
        Press(FrameCaption(mini));
        MoveTo(c.rest);
        // Together the two waits bracket the delay: after 100 ms the pane must still float, after
        // 250 ms it must be docked. The button is held all the time, so it is the rest that docks
        // the pane.
        Wait(100);
        EXPECT_TRUE(pane->IsFloating()) << c.why << ": not rested long enough";
        Wait(150);
        EXPECT_FALSE(pane->IsFloating()) << c.why;
        EXPECT_EQ(pane->GetCurrentAlignment(), c.side) << c.why;
        EXPECT_NE(pane->GetDefaultSlider(), nullptr) << c.why;
        EXPECT_EQ(pane->GetParent(), frame) << c.why;
        Release();
        EXPECT_FALSE(::IsWindow(miniWindow)) << c.why << ": the emptied frame is gone";
        // Clears the side again, so the next case meets a frame with nothing docked and its edge
        // points mean the same.
        pane->DestroyWindow();
    }
    EXPECT_TRUE(frame->dockManager.MiniFrames().empty());
}

// Resting by the client area's edge (not by the frame's) docks the pane at
// the inner edge of the docked area: between the pane already docked at that
// side and the client area, in a group of its own.
TEST_F(FrameDragTest, InImmediateModeRestingByTheClientAreasEdgeDocksInsideThePanesThere)
{
    CKTDockManager::SetDockingMode(kDockModeImmediate);
    // The Log pane covers the left side, which moves the left edge of the client area inwards. The
    // edge of the frame and that of the client area are then two different places to rest.
    Pane* log = MakePane("Log", 315, CSize(200, 300), kBarAlignLeft);
    Pane* pane = MakePane("Inputs", 316, CSize(200, 150), kBarAlignTop);
    CKTMiniFrameWnd* mini = Float(pane, CRect(300, 150, 500, 300));
    ASSERT_NE(mini, nullptr);
    CRect client;
    // Read while the dragged pane floats, so the bounds leave out the Log pane alone. They are in
    // the frame's coordinates and the cursor moves in screen coordinates, hence the conversion.
    frame->dockManager.GetClientAreaBounds(client);
    frame->ClientToScreen(client);
    Press(FrameCaption(mini));
    MoveTo(CPoint(client.left + 5, client.CenterPoint().y));
    Wait(250);
    ASSERT_FALSE(pane->IsFloating());
    Release();
    EXPECT_EQ(pane->GetCurrentAlignment(), kBarAlignLeft);
    EXPECT_NE(pane->GetDefaultSlider(), log->GetDefaultSlider()) << "a group of its own";
    EXPECT_GE(WindowRect(pane).left, WindowRect(log).right) << "inside the Log pane";
}

// Docked by an immediate drag with the button still held, the pane goes on
// with the drag: released there it stays docked; moved on beyond the drag
// distance it floats again in a frame that follows the cursor.
TEST_F(FrameDragTest, InImmediateModeThePaneADragDockedGoesOnWithTheDrag)
{
    CKTDockManager::SetDockingMode(kDockModeImmediate);
    UINT id = 320;
    for (const bool moveOn : {false, true}) {
        SCOPED_TRACE(moveOn ? "moved on" : "released");
        Pane* pane = MakePane("Inputs", id++, CSize(200, 150), kBarAlignTop);
        CKTMiniFrameWnd* mini = Float(pane, CRect(250, 150, 450, 300));
        ASSERT_NE(mini, nullptr);
        Press(FrameCaption(mini));
        MoveTo(CPoint(5, 240));
        Wait(250);
        ASSERT_FALSE(pane->IsFloating());
        // The drag has changed hands: the floating frame is gone, and the pane now holds the
        // capture and waits for the cursor to pass the drag distance, just as if its own caption
        // had been pressed.
        EXPECT_TRUE(pane->IsCaptionDragPending());
        EXPECT_EQ(::GetCapture(), pane->GetSafeHwnd());
        if (moveOn) {
            // From x 5 to x 120, well beyond the drag distance, so the pane tears off a second
            // time within the same press of the button.
            MoveTo(CPoint(120, 240));
            ASSERT_TRUE(pane->IsFloating()) << "floated again";
            ASSERT_NE(pane->GetParentMiniFrame(), nullptr);
            EXPECT_TRUE(pane->GetParentMiniFrame()->IsCaptured()) << "its frame follows the cursor";
        }
        Release();
        EXPECT_EQ(pane->IsFloating(), moveOn ? TRUE : FALSE);
        EXPECT_FALSE(pane->IsCaptionDragPending());
        EXPECT_EQ(::GetCapture(), nullptr);
        pane->DestroyWindow();
        marlevo::testkit::PumpUntilIdle();
    }
}

// In smart mode too: a toolbar shows no smart markers (they are for panes)
// and docks as in immediate mode.
TEST_F(FrameDragTest, InImmediateModeAToolbarDocksAfterRestingOverADockBar)
{
    UINT id = 360;
    for (const DWORD mode : {kDockModeImmediate, kDockModeSmart}) {
        SCOPED_TRACE(mode == kDockModeSmart ? "smart" : "immediate");
        CKTDockManager::SetDockingMode(mode);
        // This bar stays in the top dock bar while the other one floats, so there is still an
        // occupied row to rest over.
        FixedBar* docked = MakeBar(frame, id++, 79, 18);
        frame->dockManager.DockBarAt(docked, kDockBarIdTop, nullptr);
        FixedBar* bar = MakeBar(frame, id++, 79, 18);
        frame->dockManager.DockBarAt(bar, kDockBarIdTop, nullptr);
        ASSERT_TRUE(bar->FloatBar(CRect(200, 200, 300, 240), kDockShow, TRUE));
        CKTMiniFrameWnd* mini = bar->GetParentMiniFrame();
        ASSERT_NE(mini, nullptr);
        CKTDockBar* top = frame->dockManager.FindDockBar(kBarAlignTop);
        const CRect area = WindowRect(top);
        Press(FrameCaption(mini));
        MoveTo(CPoint(300, area.CenterPoint().y));
        CKTSmartDockingManager* smart = frame->dockManager.GetSmartDockingManager();
        // Passes both when no smart docking manager exists and when one exists but has not
        // started.
        EXPECT_TRUE(smart == nullptr || !smart->IsStarted()) << "no markers for a toolbar";
        // 150 ms are too short and 150 + 60 = 210 ms are enough, a narrower bracket than in the
        // pane test. The timer has to be running in between.
        Wait(150);
        EXPECT_TRUE(bar->IsFloating()) << "not rested long enough";
        EXPECT_TRUE(mini->HasDockTimer());
        Wait(60);
        EXPECT_FALSE(bar->IsFloating());
        EXPECT_EQ(bar->GetParentDockBar(), top);
        Release();
        EXPECT_EQ(::GetCapture(), nullptr);
    }
}

TEST_F(FrameDragTest, CancellingWhileRestingStopsTheDockingTimer)
{
    CKTDockManager::SetDockingMode(kDockModeImmediate);
    Pane* pane = MakePane("Inputs", 362, CSize(200, 150), kBarAlignTop);
    CKTMiniFrameWnd* mini = Float(pane, CRect(250, 150, 450, 300));
    ASSERT_NE(mini, nullptr);
    Press(FrameCaption(mini));
    MoveTo(CPoint(5, 240));
    Wait(100);
    // Shows that the rest has begun. Without a running timer, the check after the cancel would
    // pass for nothing.
    ASSERT_TRUE(mini->HasDockTimer());
    mini->SendMessage(WM_CANCELMODE);
    EXPECT_FALSE(mini->HasDockTimer());
    EXPECT_NE(::GetCapture(), mini->GetSafeHwnd());
    // Far longer than the rest needed to dock, so a timer that survived the cancel would have
    // docked the pane by now.
    Wait(400);
    EXPECT_TRUE(pane->IsFloating()) << "nothing docks after the drag ended";
    Release();
}

TEST_F(FrameDragTest, InOutlineModeAPaneCaptionDragMovesAnOutlineAndActsAtTheRelease)
{
    struct Case {
        const char* why;
        CPoint release;
        bool floats;
        DWORD side;
    } cases[] = {{"over nothing it floats at the outline", {330, 250}, true, 0},
                 {"over the bottom side it docks there", {330, 474}, false, kBarAlignBottom}};
    UINT id = 370;
    for (const auto& c : cases) {
        Pane* pane = MakePane("Inputs", id++, CSize(200, 200), kBarAlignLeft);
        // Gives the outline its size of 160 by 120. In the first case the floated frame must have
        // this size and not the docked one, while its place comes from the release point.
        pane->RecentDockInfo().m_rectRecentFloatingRect = CRect(0, 0, 160, 120);
        const CPoint start = PaneCaption(pane);
        Press(start);
        MoveTo(start + CPoint(2, 1));
        EXPECT_EQ(pane->IsCaptionDragPending(), TRUE) << c.why;
        // The update lock goes with the outline. A press alone, or a move by (2, 1), must not take
        // it, and the release has to give it back in both cases.
        EXPECT_FALSE(frame->dockManager.IsUpdateLocked()) << c.why << ": no outline within the drag distance";
        MoveTo(c.release);
        EXPECT_TRUE(pane->IsDocked()) << c.why << ": the pane stays while the outline moves";
        EXPECT_TRUE(frame->dockManager.IsUpdateLocked()) << c.why;
        Release();
        EXPECT_FALSE(frame->dockManager.IsUpdateLocked()) << c.why;
        EXPECT_EQ(::GetCapture(), nullptr) << c.why;
        if (c.floats) {
            ASSERT_NE(pane->GetParentMiniFrame(), nullptr) << c.why;
            EXPECT_EQ(WindowRect(pane->GetParentMiniFrame()).Size(), CSize(160, 120)) << c.why;
            EXPECT_TRUE(WindowRect(pane->GetParentMiniFrame()).PtInRect(c.release)) << c.why;
        } else {
            EXPECT_TRUE(pane->IsDocked()) << c.why;
            EXPECT_EQ(pane->GetCurrentAlignment(), c.side) << c.why;
        }
        // The handle is kept because destroying the floating frame can take the pane with it. The
        // pane is then touched only if its window still exists.
        const HWND window = pane->GetSafeHwnd();
        if (CKTMiniFrameWnd* mini = pane->GetParentMiniFrame()) mini->DestroyWindow();
        if (::IsWindow(window)) pane->DestroyWindow();
    }
}

TEST_F(FrameDragTest, EscapeEndsAPaneOutlineDragWithNothingMoved)
{
    Pane* pane = MakePane("Inputs", 380, CSize(200, 200), kBarAlignLeft);
    const CRect docked = RectInParent(*pane);
    const CPoint start = PaneCaption(pane);
    Press(start);
    MoveTo(start + CPoint(120, 90));
    ASSERT_TRUE(frame->dockManager.IsUpdateLocked());
    // Sent straight to the pane, since it is the pane that runs an outline drag begun on its own
    // caption. The button comes up afterwards and must find no drag left to finish.
    pane->SendMessage(WM_CHAR, VK_ESCAPE, 0);
    Release();
    EXPECT_FALSE(frame->dockManager.IsUpdateLocked());
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_TRUE(pane->IsDocked());
    EXPECT_EQ(Describe(RectInParent(*pane)), Describe(docked));
    EXPECT_TRUE(frame->dockManager.MiniFrames().empty());
}

TEST_F(FrameDragTest, APaneDestroyedDuringItsOutlineDragLeavesNoOutlineOrLock)
{
    Pane* pane = MakePane("Inputs", 381, CSize(200, 200), kBarAlignLeft);
    const CPoint start = PaneCaption(pane);
    Press(start);
    MoveTo(start + CPoint(120, 90));
    ASSERT_TRUE(frame->dockManager.IsUpdateLocked());
    // Counts the outlines among the top-level windows. FromHandlePermanent gives a window's
    // existing object or null without making a temporary one, so the cast picks out the real
    // outline windows.
    int outlines = 0;
    for (HWND top = ::GetTopWindow(nullptr); top != nullptr; top = ::GetWindow(top, GW_HWNDNEXT))
        if (dynamic_cast<CKTSDPlaceMarkerWnd*>(CWnd::FromHandlePermanent(top)) != nullptr) ++outlines;
    EXPECT_EQ(outlines, 1);
    // The pane goes away in the middle of its drag, with the button still down. Ending the drag
    // then falls to its destruction, which has to remove the outline, the lock and the capture.
    pane->DestroyWindow();
    marlevo::testkit::PumpUntilIdle();
    EXPECT_FALSE(frame->dockManager.IsUpdateLocked());
    EXPECT_EQ(::GetCapture(), nullptr);
    for (HWND top = ::GetTopWindow(nullptr); top != nullptr; top = ::GetWindow(top, GW_HWNDNEXT))
        EXPECT_EQ(dynamic_cast<CKTSDPlaceMarkerWnd*>(CWnd::FromHandlePermanent(top)), nullptr);
    Release();
}

TEST_F(FrameDragTest, NothingIsLeftToPaintAfterABarLeavesAShrinkingDockBar)
{
    FixedBar* first = MakeBar(frame, 390, 79, 18);
    FixedBar* second = MakeBar(frame, 391, 79, 18);
    frame->dockManager.DockBarAt(first, kDockBarIdTop, nullptr);
    frame->dockManager.DockBarAt(second, kDockBarIdTop, nullptr);
    ASSERT_TRUE(second->FloatBar(CRect(200, 200, 300, 240), kDockShow, TRUE));
    // A window whose invalid area is never validated gets a paint message again and again. The
    // pump would then run on, so a low result shows that the painting has settled.
    EXPECT_LT(marlevo::testkit::PumpUntilIdle(), 100);
}

TEST_F(FrameDragTest, DraggingAMaximisedFrameRestoresItUnderTheCursor)
{
    CKTDockManager::SetDockingMode(kDockModeImmediate);
    // The floating frame is to be maximised below, and the assertion after Maximize confirms that
    // it really was, so that the drag has something to restore.
    frame->dockManager.m_bFloatingPanesMaximize = TRUE;
    Pane* pane = MakePane("Inputs", 385, CSize(200, 150), kBarAlignTop);
    CKTMiniFrameWnd* mini = Float(pane, CRect(250, 150, 450, 300));
    ASSERT_NE(mini, nullptr);
    mini->Maximize();
    ASSERT_TRUE(mini->IsMaximized());
    const CPoint start = FrameCaption(mini);
    Press(start);
    MoveTo(start + CPoint(100, 100));
    EXPECT_FALSE(mini->IsMaximized());
    const CRect restored = WindowRect(mini);
    // The size it had when it was floated: 450 - 250 = 200 wide and 300 - 150 = 150 high. The
    // cursor began on the much wider maximised caption, so the frame has to be placed anew to keep
    // it under the cursor.
    EXPECT_EQ(restored.Size(), CSize(200, 150));
    EXPECT_TRUE(restored.PtInRect(start + CPoint(100, 100))) << "the cursor stays on the caption";
    Release();
    EXPECT_TRUE(pane->IsFloating());
}

TEST_F(FrameDragTest, HoldingCtrlNeverDocks)
{
    CKTDockManager::SetDockingMode(kDockModeImmediate);
    Pane* pane = MakePane("Inputs", 320, CSize(200, 150), kBarAlignTop);
    CKTMiniFrameWnd* mini = Float(pane, CRect(250, 150, 450, 300));
    ASSERT_NE(mini, nullptr);
    Press(FrameCaption(mini));
    // Ctrl goes down after the press, so the drag has started normally and the key has to count
    // while it runs.
    marlevo::user::InjectKey(VK_CONTROL, true);
    marlevo::testkit::PumpUntilIdle();
    MoveTo(CPoint(5, 240));
    // More than twice the 250 ms after which the same rest docks a pane without the key. Letting
    // go of Ctrl just before the button must not dock it either.
    Wait(600);
    EXPECT_TRUE(pane->IsFloating());
    marlevo::user::InjectKey(VK_CONTROL, false);
    Release();
    EXPECT_TRUE(pane->IsFloating());
}

TEST_F(FrameDragTest, InOutlineModeAnOutlineFollowsAndTheFrameDocksAtTheRelease)
{
    Pane* pane = MakePane("Log", 321, CSize(200, 150), kBarAlignTop);
    CKTMiniFrameWnd* mini = Float(pane, CRect(250, 150, 450, 300));
    ASSERT_NE(mini, nullptr);
    const CRect before = WindowRect(mini);
    Press(FrameCaption(mini));
    // The frame does not move in this mode, so its caption still marks the start of the drag. The
    // outline is the frame's old rectangle shifted by (40, 50); from (250, 150, 450, 300) that is
    // (290, 200, 490, 350).
    MoveTo(FrameCaption(mini) + CPoint(40, 50));
    CKTSDPlaceMarkerWnd* outline = mini->DragFrame().OutlineWindow();
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(outline->IsWindowVisible());
    EXPECT_EQ(Describe(WindowRect(mini)), Describe(before)) << "only the outline moves";
    EXPECT_EQ(Describe(WindowRect(outline)), Describe(before + CPoint(40, 50)));
    EXPECT_TRUE(frame->dockManager.IsUpdateLocked());
    // Six pixels above the bottom of the frame, which is 480 high. The outline changes from the
    // floating rectangle to the full width with the floating height: for 150 pixels that is (0,
    // 330, 640, 480).
    MoveTo(CPoint(320, 474));
    // Over the bottom side the outline shows the docked place.
    EXPECT_EQ(Describe(WindowRect(outline)), Describe(CRect(0, 480 - before.Height(), 640, 480)));
    Release();
    EXPECT_FALSE(pane->IsFloating());
    EXPECT_EQ(pane->GetCurrentAlignment(), kBarAlignBottom);
    EXPECT_FALSE(frame->dockManager.IsUpdateLocked());
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(RectInParent(*pane).bottom, 480);
}

TEST_F(FrameDragTest, InOutlineModeTheReleaseDocksAtEachSide)
{
    struct Case {
        CPoint release;
        DWORD side;
    } cases[] = {{{5, 240}, kBarAlignLeft}, {{634, 240}, kBarAlignRight}, {{320, 474}, kBarAlignBottom}};
    UINT id = 325;
    for (const auto& c : cases) {
        Pane* pane = MakePane("Log", id++, CSize(200, 150), kBarAlignTop);
        CKTMiniFrameWnd* mini = Float(pane, CRect(250, 150, 450, 300));
        ASSERT_NE(mini, nullptr);
        Press(FrameCaption(mini));
        MoveTo(c.release);
        // The cursor has reached the side, yet the pane still floats. Here the release decides,
        // where immediate mode would go by the rest.
        EXPECT_TRUE(pane->IsFloating()) << c.side << ": nothing docks before the release";
        Release();
        EXPECT_TRUE(pane->IsDocked()) << c.side;
        EXPECT_EQ(pane->GetCurrentAlignment(), c.side);
        pane->DestroyWindow();
        marlevo::testkit::PumpUntilIdle();
    }
    EXPECT_TRUE(frame->dockManager.MiniFrames().empty());
}

TEST_F(FrameDragTest, ReleasedOverNothingTheFrameMovesToTheOutline)
{
    Pane* pane = MakePane("Log", 322, CSize(200, 150), kBarAlignTop);
    CKTMiniFrameWnd* mini = Float(pane, CRect(250, 150, 450, 300));
    ASSERT_NE(mini, nullptr);
    const CRect before = WindowRect(mini);
    Press(FrameCaption(mini));
    MoveTo(FrameCaption(mini) + CPoint(-60, 80));
    Release();
    EXPECT_TRUE(pane->IsFloating());
    // The move ends over no side, so the frame takes the outline's place: the old rectangle
    // shifted by (-60, 80) with its size unchanged.
    EXPECT_EQ(Describe(WindowRect(mini)), Describe(before + CPoint(-60, 80)));
    EXPECT_EQ(mini->DragFrame().OutlineWindow(), nullptr);
    EXPECT_FALSE(frame->dockManager.IsUpdateLocked());
}

TEST_F(FrameDragTest, DoubleClicksFloatAtTheRecentFloatingPlaceAndDockBack)
{
    Pane* pane = MakePane("Inputs", 323, CSize(200, 200), kBarAlignLeft);
    const CRect docked = RectInParent(*pane);
    // The first double click has to float the pane exactly here, a square of 160 by 160.
    pane->RecentDockInfo().m_rectRecentFloatingRect = CRect(300, 120, 460, 280);
    marlevo::testkit::DoubleClickAt(PaneCaption(pane));
    marlevo::testkit::PumpUntilIdle();
    CKTMiniFrameWnd* mini = pane->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    EXPECT_EQ(Describe(WindowRect(mini)), "(300,120,460,280)");

    // Moved elsewhere, docked back by a double click on its caption...
    mini->SetWindowPos(nullptr, 100, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Lets the double-click time run out, so that the next clicks are not paired with the earlier
    // ones.
    Wait(500);
    marlevo::testkit::DoubleClickAt(FrameCaption(mini));
    marlevo::testkit::PumpUntilIdle();
    EXPECT_FALSE(pane->IsFloating());
    EXPECT_EQ(pane->GetCurrentAlignment(), kBarAlignLeft);
    EXPECT_EQ(Describe(RectInParent(*pane)), Describe(docked)) << "its side and its size";
    // ...and floated again where it was last.
    Wait(500);
    marlevo::testkit::DoubleClickAt(PaneCaption(pane));
    marlevo::testkit::PumpUntilIdle();
    ASSERT_NE(pane->GetParentMiniFrame(), nullptr);
    // The frame was moved to (100, 200) before it docked, and that place replaces the rectangle
    // set at the start. With 160 by 160 pixels it ends at (260, 360).
    EXPECT_EQ(Describe(WindowRect(pane->GetParentMiniFrame())), "(100,200,260,360)");
}

TEST_F(FrameDragTest, EveryWayOfCancellingEndsTheDragWithCaptureOutlineAndLockReleased)
{
    struct Case {
        const char* why;
        // Gets the dragged frame and a second window, which one of the cases uses to take the
        // capture away. The lambdas capture nothing, so they convert to plain function pointers.
        void (*cancel)(CKTMiniFrameWnd*, CWnd*);
    } cases[] = {
        {"Escape", [](CKTMiniFrameWnd* mini, CWnd*) { mini->SendMessage(WM_CHAR, 27, 0); }},
        {"Cancel mode", [](CKTMiniFrameWnd* mini, CWnd*) { mini->SendMessage(WM_CANCELMODE); }},
        {"capture taken by another window", [](CKTMiniFrameWnd*, CWnd* other) { other->SetCapture(); }},
        {"frame destroyed", [](CKTMiniFrameWnd* mini, CWnd*) { mini->DestroyWindow(); }},
        {"held pane destroyed", [](CKTMiniFrameWnd* mini, CWnd*) { mini->GetControlBar()->DestroyWindow(); }},
    };
    UINT id = 330;
    for (const auto& c : cases) {
        Pane* pane = MakePane("Log", id++, CSize(200, 150), kBarAlignTop);
        CKTMiniFrameWnd* mini = Float(pane, CRect(250, 150, 450, 300));
        ASSERT_NE(mini, nullptr);
        // Both handles are read before the cancel, because some cases destroy the frame or its
        // pane. Everything after the cancel asks the handles first and uses the pointers only for
        // windows that still exist.
        const HWND miniWindow = mini->GetSafeHwnd();
        const HWND paneWindow = pane->GetSafeHwnd();
        Press(FrameCaption(mini));
        MoveTo(FrameCaption(mini) + CPoint(40, 50));
        ASSERT_NE(mini->DragFrame().OutlineWindow(), nullptr) << c.why;
        c.cancel(mini, frame);
        marlevo::testkit::PumpUntilIdle();
        // Compares with the dragged frame and not with null, since in one case another window
        // rightly holds the capture at this point.
        EXPECT_NE(::GetCapture(), miniWindow) << c.why;
        EXPECT_FALSE(frame->dockManager.IsUpdateLocked()) << c.why;
        if (::IsWindow(miniWindow)) {
            EXPECT_FALSE(mini->IsCaptured()) << c.why;
            EXPECT_EQ(mini->DragFrame().OutlineWindow(), nullptr) << c.why;
            EXPECT_EQ(mini->GetPendingDockKind(), kPendingNone) << c.why;
        } else {
            EXPECT_TRUE(frame->dockManager.MiniFrames().empty()) << c.why;
        }
        ::ReleaseCapture();
        // The button is still down after each cancel. It is let go once no window has the capture,
        // so the next case starts with the mouse at rest.
        Release();
        if (::IsWindow(paneWindow)) pane->DestroyWindow();
        marlevo::testkit::PumpUntilIdle();
    }
}

TEST_F(FrameDragTest, TheEscapeKeyReachesTheDraggedFrameThroughTheFocusedPane)
{
    Pane* pane = MakePane("Log", 341, CSize(200, 150), kBarAlignTop);
    CKTMiniFrameWnd* mini = Float(pane, CRect(250, 150, 450, 300));
    ASSERT_NE(mini, nullptr);
    // A key goes to the window with the focus, here the pane and not the frame being dragged. The
    // other cancel cases send the message to the frame directly and do not cover this way.
    pane->SetFocus();
    Press(FrameCaption(mini));
    MoveTo(FrameCaption(mini) + CPoint(40, 50));
    ASSERT_TRUE(mini->IsCaptured());
    marlevo::testkit::PressKey(VK_ESCAPE);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_FALSE(mini->IsCaptured());
    EXPECT_EQ(mini->DragFrame().OutlineWindow(), nullptr);
    EXPECT_FALSE(frame->dockManager.IsUpdateLocked());
    Release();
    EXPECT_TRUE(pane->IsFloating());
}

TEST_F(FrameDragTest, EscapeInImmediateModeDocksThePaneBackWhereItWas)
{
    CKTDockManager::SetDockingMode(kDockModeImmediate);
    Pane* pane = MakePane("Inputs", 340, CSize(200, 200), kBarAlignLeft);
    const CRect docked = RectInParent(*pane);
    const CPoint start = PaneCaption(pane);
    Press(start);
    MoveTo(start + CPoint(200, 80));
    CKTMiniFrameWnd* mini = pane->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    // The pane already left its side during the drag, so cancelling has to dock it back with its
    // old side and rectangle. In outline mode nothing would have moved yet.
    mini->SendMessage(WM_CHAR, 27, 0);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_FALSE(pane->IsFloating());
    EXPECT_EQ(pane->GetCurrentAlignment(), kBarAlignLeft);
    EXPECT_EQ(Describe(RectInParent(*pane)), Describe(docked));
    Release();
}

TEST_F(FrameDragTest, AToolbarTornOffItsRowFloatsAndADoubleClickDocksItBack)
{
    CKTDockManager::SetDockingMode(kDockModeImmediate);
    FixedBar* bar = MakeBar(frame, 350, 79, 18);
    CKTDockBar* top = frame->dockManager.FindDockBar(kBarAlignTop);
    frame->dockManager.DockBarAt(bar, kDockBarIdTop, nullptr);
    const CRect window = WindowRect(bar);
    // Four pixels in from the left end and ten down, inside a bar that is 18 high.
    const CPoint grip(window.left + 4, window.top + 10);
    Press(grip);
    MoveTo(grip + CPoint(60, 120));
    CKTMiniFrameWnd* mini = bar->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    EXPECT_TRUE(bar->IsFloating());
    EXPECT_TRUE(mini->HoldsToolBar());
    Release();
    EXPECT_TRUE(WindowRect(mini).PtInRect(grip + CPoint(60, 120)));
    // Separates the press that ended the drag from the clicks that follow, so these count as a
    // double click of their own.
    Wait(500);
    // Aimed at the middle of the toolbar itself and not at the caption of its floating frame; the
    // place is read now, after the drag has moved it.
    marlevo::testkit::DoubleClickAt(WindowRect(bar).CenterPoint());
    marlevo::testkit::PumpUntilIdle();
    EXPECT_FALSE(bar->IsFloating());
    EXPECT_EQ(bar->GetParentDockBar(), top);
}

}  // namespace
}  // namespace dockingtest
