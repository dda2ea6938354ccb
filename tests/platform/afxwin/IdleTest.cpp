// Idle processing: OnIdle's counts, one WM_IDLEUPDATECMDUI per pass to the
// main window and each permanent descendant (none while hidden or
// minimised), and which messages restart idle work.
#include <gtest/gtest.h>

#include <afx.h>

#include <vector>

#include "platform/testkit/AppSpy.h"
#include "platform/testkit/MessageSpy.h"

using marlevo::testkit::PumpAppUntilIdle;
using marlevo::testkit::SpyJournal;
using marlevo::testkit::SpyWnd;

namespace {

// Records the counts OnIdle is called with.
class CountingApp : public CWinApp {
public:
    CountingApp() : CWinApp("idle") {}
    std::vector<LONG> counts;
    BOOL OnIdle(LONG count) override
    {
        // Recorded before the base class decides, so the pass that answers FALSE and ends the idle
        // work is in the list too.
        counts.push_back(count);
        return CWinApp::OnIdle(count);
    }
};

class IdleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(main.CreateSpied(WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 200, 150), nullptr));
        ASSERT_TRUE(child.CreateSpied(WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &main, 1));
        ASSERT_TRUE(grandchild.CreateSpied(WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &child, 2));
        // Visible but without an object, so it must not show up among the windows that idle
        // processing updates.
        plain = ::CreateWindowExA(0, SpyWnd::ClassName(), "plain", WS_CHILD | WS_VISIBLE, 60, 0, 20, 20, main.m_hWnd,
                                  nullptr, nullptr, nullptr);
        // Idle updates start from the main window, so without this the spies would get none.
        app.m_pMainWnd = &main;
        // Creating the windows leaves messages and idle work behind. They are run off first, and
        // then both records are emptied, so each test counts only what it causes.
        PumpAppUntilIdle();
        journal.Take();
        app.counts.clear();
    }
    // The windows are declared after the app and so are destroyed before it. Clearing the pointer
    // here keeps the app from naming a window object that is gone.
    void TearDown() override { app.m_pMainWnd = nullptr; }

    marlevo::testkit::HeadlessDesktop desktop;
    CountingApp app;
    SpyJournal journal;
    SpyWnd main{"main", &journal};
    SpyWnd child{"child", &journal};
    SpyWnd grandchild{"grandchild", &journal};
    HWND plain = nullptr;
};

TEST_F(IdleTest, OnIdleCountsUpUntilItAnswersFalse)
{
    ::PostMessageA(main.m_hWnd, WM_APP, 0, 0);
    PumpAppUntilIdle();
    // One message starts one round: OnIdle(0) answers TRUE and asks for another pass, and
    // OnIdle(1) answers FALSE and ends it.
    EXPECT_EQ(app.counts, (std::vector<LONG>{0, 1}));
    EXPECT_TRUE(app.OnIdle(0));
    EXPECT_FALSE(app.OnIdle(1));
    CWinThread plainThread;  // a thread object of its own answers FALSE at once
    EXPECT_FALSE(plainThread.OnIdle(0));
    app.counts.clear();
}

TEST_F(IdleTest, EachPassUpdatesTheMainWindowAndEveryPermanentDescendantOnce)
{
    ::PostMessageA(main.m_hWnd, WM_APP, 0, 0);
    PumpAppUntilIdle();
    const std::vector<std::string> expected = {"main:WM_IDLEUPDATECMDUI", "child:WM_IDLEUPDATECMDUI",
                                               "grandchild:WM_IDLEUPDATECMDUI"};
    // The round calls OnIdle twice, yet each window appears once, parents before children, and the
    // plain window not at all.
    EXPECT_EQ(journal.Take({WM_IDLEUPDATECMDUI}), expected);
}

TEST_F(IdleTest, NoUpdatesWhileTheMainWindowIsHiddenOrMinimised)
{
    for (int command : {SW_HIDE, SW_MINIMIZE}) {
        main.ShowWindow(command);
        // Hiding or minimising sends messages of its own. They are drained and dropped before the
        // message that is measured.
        PumpAppUntilIdle();
        journal.Take();
        ::PostMessageA(main.m_hWnd, WM_APP, 0, 0);
        PumpAppUntilIdle();
        EXPECT_EQ(journal.Count("main", WM_IDLEUPDATECMDUI), 0) << command;
        EXPECT_EQ(journal.Count("child", WM_IDLEUPDATECMDUI), 0) << command;
        // Shows the window again, so the second command starts from the same state as the first.
        main.ShowWindow(SW_RESTORE);
        PumpAppUntilIdle();
    }
}

TEST_F(IdleTest, AMouseMoveThatDidNotMoveDoesNotRestartIdleButAPostedMessageDoes)
{
    MSG move{main.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), 0, {5, 5}};
    EXPECT_TRUE(app.IsIdleMessage(&move));   // it moved
    EXPECT_FALSE(app.IsIdleMessage(&move));  // same place again
    // Only pt changes, by one pixel, while lParam still says (5, 5), so it is the message's screen
    // position that is compared.
    move.pt = POINT{6, 5};
    EXPECT_TRUE(app.IsIdleMessage(&move));
    MSG paint{main.m_hWnd, WM_PAINT, 0, 0, 0, {0, 0}};
    // Painting is not taken as activity, so a repaint doesn't start another idle round.
    EXPECT_FALSE(app.IsIdleMessage(&paint));

    // Through the loop: a move reported where the last one was leaves idle alone.
    app.counts.clear();
    POINT cursor{};
    ::GetCursorPos(&cursor);
    // Sets up the state of a move already seen at the pointer's present place. The position and
    // the last message must both match for the posted move to count as a repeat.
    AfxGetThreadState()->m_ptCursorLast = cursor;
    AfxGetThreadState()->m_nMsgLast = WM_MOUSEMOVE;
    ::PostMessageA(main.m_hWnd, WM_MOUSEMOVE, 0, 0);  // a posted message carries the pointer's place
    PumpAppUntilIdle();
    // The move went through the loop without a single OnIdle call, while the WM_APP below brings
    // back the usual 0 and 1.
    EXPECT_TRUE(app.counts.empty());
    ::PostMessageA(main.m_hWnd, WM_APP, 0, 0);
    PumpAppUntilIdle();
    EXPECT_EQ(app.counts, (std::vector<LONG>{0, 1}));
}

TEST_F(IdleTest, OtherVisibleFramesOfTheThreadAreUpdatedToo)
{
    SpyWnd frame("frame", &journal);
    ASSERT_TRUE(frame.CreateSpied(WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 150, 150), nullptr));
    SpyWnd hiddenFrame("hidden", &journal);
    // Created without WS_VISIBLE. It is registered like the other frame, so only its visibility
    // can explain the missing update.
    ASSERT_TRUE(hiddenFrame.CreateSpied(WS_OVERLAPPEDWINDOW, CRect(50, 50, 150, 150), nullptr));
    // Spy windows are not frame windows, so they are entered by hand in the thread's list of
    // frames that idle processing goes through.
    AfxRegisterFrameWnd(&frame);
    AfxRegisterFrameWnd(&hiddenFrame);
    PumpAppUntilIdle();
    journal.Take();
    ::PostMessageA(main.m_hWnd, WM_APP, 0, 0);
    PumpAppUntilIdle();
    EXPECT_EQ(journal.Count("frame", WM_IDLEUPDATECMDUI), 1);
    EXPECT_EQ(journal.Count("hidden", WM_IDLEUPDATECMDUI), 0);
    EXPECT_EQ(journal.Count("main", WM_IDLEUPDATECMDUI), 1);
    // Both frames are locals of this test, so they are taken off the list before they are
    // destroyed.
    AfxUnregisterFrameWnd(&frame);
    AfxUnregisterFrameWnd(&hiddenFrame);
}

}  // namespace
