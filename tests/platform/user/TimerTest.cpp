/*
 * Checks timers on a virtual clock, and messages sent to a window from another thread. In the
 * timer tests HeadlessDesktop::AdvanceTime moves the clock and PumpUntilIdle then delivers what
 * has become due, so both steps are needed before a tick can be seen. Ticks without a procedure
 * reach the window and are collected by the fixture; timer procedures take no context pointer, so
 * they record into globals that a test clears before use. The last test has a worker send to the
 * window while the owning thread pumps.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include <windows.h>

#include "platform/testkit/MessageSpy.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;

namespace {

// Gives each test a window whose WM_TIMER messages add their timer id to ticks. The desktop is
// declared first and so is destroyed last, after the spy; the window is gone before either, in
// TearDown.
class VirtualClockTimers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The handler is set before the window exists. It returns false to let the message go on
        // as usual, since it only looks at it.
        spy.SetHandler([this](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT&) {
            if (message == WM_TIMER)
                ticks.push_back(wParam);
            return false;
        });
        window = spy.Create("w", WS_POPUP, 0, 0, 10, 10);
    }
    void TearDown() override { DestroyWindow(window); }

    HeadlessDesktop desktop;
    MessageSpy spy;
    HWND window = nullptr;
    std::vector<WPARAM> ticks;
};

std::vector<UINT_PTR> g_threadTimerIds;

void CALLBACK RecordThreadTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    g_threadTimerIds.push_back(id);
}

std::vector<std::pair<HWND, UINT_PTR>> g_windowTimerCalls;

// Stops itself at the second call.
void CALLBACK RecordWindowTimer(HWND window, UINT message, UINT_PTR id, DWORD)
{
    if (message != WM_TIMER)
        return;
    // The count covers all calls since the list was last cleared, whichever timer made them, so a
    // test must clear the list to get two calls before the kill.
    g_windowTimerCalls.emplace_back(window, id);
    if (g_windowTimerCalls.size() == 2)
        KillTimer(window, id);
}

}  // namespace

TEST_F(VirtualClockTimers, TimersFireOnlyWhenTheClockReachesThemAndLateTicksCollapse)
{
    ASSERT_EQ(SetTimer(window, 1, 100, nullptr), 1u);
    // One millisecond short of the period nothing may fire; the next step lands exactly on 100,
    // which counts as due.
    HeadlessDesktop::AdvanceTime(99);
    PumpUntilIdle();
    EXPECT_TRUE(ticks.empty());
    HeadlessDesktop::AdvanceTime(1);
    PumpUntilIdle();
    EXPECT_EQ(ticks, std::vector<WPARAM>{1});
    HeadlessDesktop::AdvanceTime(1000);  // ten periods missed: one message
    PumpUntilIdle();
    EXPECT_EQ(ticks.size(), 2u);
    // A killed timer stays silent even though ten more periods pass.
    KillTimer(window, 1);
    HeadlessDesktop::AdvanceTime(1000);
    PumpUntilIdle();
    EXPECT_EQ(ticks.size(), 2u);
}

TEST_F(VirtualClockTimers, SettingTheSameIdAgainReplacesTheTimer)
{
    // First due at 100. Set again at 60, it is due at 160: nothing has come at 120, and one tick
    // comes at 160. A second tick would mean that the first timer had lived on.
    SetTimer(window, 5, 100, nullptr);
    HeadlessDesktop::AdvanceTime(60);
    SetTimer(window, 5, 100, nullptr);  // restarts the period
    HeadlessDesktop::AdvanceTime(60);
    PumpUntilIdle();
    EXPECT_TRUE(ticks.empty());
    HeadlessDesktop::AdvanceTime(40);
    PumpUntilIdle();
    EXPECT_EQ(ticks, std::vector<WPARAM>{5});
    KillTimer(window, 5);
}

TEST_F(VirtualClockTimers, AWindowTimerWithAProcedureCallsItInsteadOfTheWindowAndSharesTheIdSpace)
{
    g_windowTimerCalls.clear();
    ASSERT_EQ(SetTimer(window, 3, 20, &RecordWindowTimer), 3u);
    ASSERT_EQ(SetTimer(window, 4, 30, nullptr), 4u);
    // The clock goes from 10 to 60 in steps of 10. Timer 3 is due at 20 and 40 and then kills
    // itself, so 60 brings no third call; timer 4 is due at 30 and 60.
    for (int step = 0; step < 6; ++step) {
        HeadlessDesktop::AdvanceTime(10);
        PumpUntilIdle();
    }
    using Call = std::pair<HWND, UINT_PTR>;
    EXPECT_EQ(g_windowTimerCalls, (std::vector<Call>{{window, 3}, {window, 3}})) << "killed from its own procedure";
    EXPECT_EQ(ticks, (std::vector<WPARAM>{4, 4})) << "the window hears only the timer without a procedure";
    // Setting id 4 again with a procedure moves that timer to the procedure.
    g_windowTimerCalls.clear();
    SetTimer(window, 4, 30, &RecordWindowTimer);
    HeadlessDesktop::AdvanceTime(30);
    PumpUntilIdle();
    EXPECT_EQ(g_windowTimerCalls, (std::vector<Call>{{window, 4}}));
    // Still the two ticks from before: the window no longer hears timer 4.
    EXPECT_EQ(ticks.size(), 2u);
    KillTimer(window, 4);
}

TEST_F(VirtualClockTimers, GetMessageWakesWhenTheVirtualClockMakesATimerDue)
{
    SetTimer(window, 9, 50, nullptr);
    std::atomic<bool> advanced{false};
    std::thread advancer([&] {
        Sleep(20);
        // Set before the clock moves, so a GetMessageA that returns because of the timer must find
        // it true.
        advanced = true;
        HeadlessDesktop::AdvanceTime(50);
    });
    MSG message;
    // GetMessageA returns 0 for WM_QUIT and -1 for an error, so only a positive result means a
    // message was taken.
    ASSERT_GT(GetMessageA(&message, nullptr, 0, 0), 0);
    EXPECT_TRUE(advanced.load());
    EXPECT_EQ(message.message, WM_TIMER);
    advancer.join();
    KillTimer(window, 9);
}

TEST_F(VirtualClockTimers, ThreadTimerIdsAreUniqueAcrossThreads)
{
    g_threadTimerIds.clear();
    // Without a window the id passed in is ignored and the system picks one, which must be kept
    // for KillTimer.
    const UINT_PTR mine = SetTimer(nullptr, 0, 10, &RecordThreadTimer);
    UINT_PTR theirs = 0;
    std::thread other([&] {
        theirs = SetTimer(nullptr, 0, 10, &RecordThreadTimer);
        // Killed on the thread that set it, as a thread's timer belongs to that thread. The first
        // timer is still alive when this id is handed out, so the two must differ.
        KillTimer(nullptr, theirs);
    });
    other.join();
    EXPECT_NE(mine, 0u);
    EXPECT_NE(mine, theirs);
    HeadlessDesktop::AdvanceTime(10);
    PumpUntilIdle();
    EXPECT_EQ(g_threadTimerIds, std::vector<UINT_PTR>{mine});
    KillTimer(nullptr, mine);
}

TEST(CrossThreadWindows, SendMessageFromAWorkerRunsOnTheOwnerWhileItPumps)
{
    HeadlessDesktop desktop;
    MessageSpy spy;
    HWND window = spy.Create("w", WS_POPUP, 0, 0, 10, 10);
    // A plain variable is enough, because the handler runs on the thread that reads it. The answer
    // and the done flag are written by the worker and are therefore atomic.
    DWORD ranOn = 0;
    spy.SetHandler([&](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != WM_USER + 1)
            return false;
        ranOn = GetCurrentThreadId();
        result = 42;
        // True means the message is dealt with, and the 42 becomes the return value of the
        // worker's SendMessageA.
        return true;
    });
    std::atomic<LRESULT> answer{0};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        answer = SendMessageA(window, WM_USER + 1, 0, 0);
        // A position change from another thread is carried out with the owner's messages.
        SetWindowPos(window, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        done = true;
        // Wakes the owner from its wait. It is posted after done is set, so the loop can end at
        // once.
        PostMessageA(window, WM_NULL, 0, 0);
    });
    // The clock is virtual, so the wait is bounded by rounds of a real 10 ms wait.
    for (int round = 0; round < 5000 && !done; ++round) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        PumpUntilIdle();
    }
    worker.join();
    EXPECT_TRUE(done.load());
    EXPECT_EQ(answer.load(), 42);
    EXPECT_EQ(ranOn, GetCurrentThreadId());
    RECT r;
    GetWindowRect(window, &r);
    EXPECT_EQ(r.left, 5);
    DestroyWindow(window);
}
