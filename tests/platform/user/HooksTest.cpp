// Hook chains: newest first, passed on with CallNextHookEx, able to swallow
// input or change a retrieved message, and kept to the thread they were set for.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include <windows.h>

#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;
using marlevo::user::InjectClick;
using marlevo::user::InjectKey;

namespace {

// Hook procedures are plain functions: they report through these.
std::vector<std::string> g_calls;
// Each hook procedure needs its own handle for CallNextHookEx. The names give the order of
// installation in tests that set both.
HHOOK g_older = nullptr;
HHOOK g_newer = nullptr;
// Makes OlderMouseHook stop the button press instead of passing it on.
bool g_swallow = false;
// The window that OlderMouseHook found in the last button press it recorded.
HWND g_hookedWindow = nullptr;

LRESULT CALLBACK OlderMouseHook(int code, WPARAM wParam, LPARAM lParam)
{
    // Only HC_ACTION stands for a message being removed from the queue. Other codes are passed on
    // unrecorded, so a message merely peeked at is not counted twice.
    if (code == HC_ACTION && wParam == WM_LBUTTONDOWN) {
        g_calls.push_back("older");
        g_hookedWindow = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam)->hwnd;
        // A non-zero result without CallNextHookEx discards the message, but the call has already
        // been recorded, so a test sees both that the hook ran and that it took the press.
        if (g_swallow)
            return 1;
    }
    return CallNextHookEx(g_older, code, wParam, lParam);
}

// Records before it passes the call on, so the order in g_calls is the order of the chain.
LRESULT CALLBACK NewerMouseHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && wParam == WM_LBUTTONDOWN)
        g_calls.push_back("newer");
    return CallNextHookEx(g_newer, code, wParam, lParam);
}

LRESULT CALLBACK SwallowingKeyboardHook(int code, WPARAM wParam, LPARAM lParam)
{
    // For a keyboard hook wParam is the virtual key, which for letters equals the capital letter.
    // The direction is not looked at, so press and release are both swallowed.
    if (code == HC_ACTION && wParam == 'Q')
        return 1;
    return CallNextHookEx(g_older, code, wParam, lParam);
}

LRESULT CALLBACK RewritingGetMessageHook(int code, WPARAM wParam, LPARAM lParam)
{
    auto* message = reinterpret_cast<MSG*>(lParam);
    // The hook may write to the message before the caller gets it. PM_REMOVE limits this to
    // messages that really leave the queue.
    if (code == HC_ACTION && wParam == PM_REMOVE && message->message == WM_USER + 7)
        message->wParam = 99;
    return CallNextHookEx(g_older, code, wParam, lParam);
}

// Runs before the window procedure of a sent message. It can look at the message but not change
// it.
LRESULT CALLBACK SentMessageHook(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_USER + 8)
        g_calls.push_back("before");
    return CallNextHookEx(g_older, code, wParam, lParam);
}

// Runs after the window procedure and can therefore report its result. It passes on g_newer
// because the test installs it under that handle.
LRESULT CALLBACK SentAnswerHook(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* answer = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && answer->message == WM_USER + 8)
        g_calls.push_back("after:" + std::to_string(answer->lResult));
    return CallNextHookEx(g_newer, code, wParam, lParam);
}

class Hooks : public ::testing::Test {
protected:
    // The globals outlive a test, so what an earlier one left in them is cleared here.
    void SetUp() override
    {
        g_calls.clear();
        g_swallow = false;
        g_hookedWindow = nullptr;
    }
    // Removes the hooks that are still set, also after a failed assertion. A test that removes one
    // itself must clear or replace its handle, or it would be unhooked a second time here.
    void TearDown() override
    {
        if (g_newer)
            UnhookWindowsHookEx(g_newer);
        if (g_older)
            UnhookWindowsHookEx(g_older);
        g_newer = g_older = nullptr;
    }
    HeadlessDesktop desktop;
    MessageSpy spy;
};

}  // namespace

TEST_F(Hooks, MouseHooksRunNewestFirstAndMaySwallowTheMessage)
{
    HWND frame = spy.Create("frame", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    PumpUntilIdle();
    // The order of these two calls decides the chain: the hook set last is called first.
    g_older = SetWindowsHookExA(WH_MOUSE, &OlderMouseHook, nullptr, GetCurrentThreadId());
    g_newer = SetWindowsHookExA(WH_MOUSE, &NewerMouseHook, nullptr, GetCurrentThreadId());
    ASSERT_NE(g_older, nullptr);
    ASSERT_NE(g_newer, nullptr);
    spy.Clear();
    InjectClick(POINT{20, 20});
    PumpUntilIdle();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"newer", "older"}));
    EXPECT_EQ(g_hookedWindow, frame);
    EXPECT_EQ(spy.Count("frame", WM_LBUTTONDOWN), 1);

    g_calls.clear();
    g_swallow = true;
    spy.Clear();
    // Enough time passes for the next press to count as a single click, and so to arrive as
    // WM_LBUTTONDOWN, the one message the hooks record.
    HeadlessDesktop::AdvanceTime(1000);  // no double click
    InjectClick(POINT{20, 20});
    PumpUntilIdle();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"newer", "older"}));
    EXPECT_EQ(spy.Count("frame", WM_LBUTTONDOWN), 0) << "the hook took it";
    // The hook tests for the press only, so the release still arrives.
    EXPECT_EQ(spy.Count("frame", WM_LBUTTONUP), 1);

    ASSERT_TRUE(UnhookWindowsHookEx(g_newer));
    EXPECT_FALSE(UnhookWindowsHookEx(g_newer)) << "a removed hook is refused";
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HOOK_HANDLE));
    // Keeps TearDown from removing this hook again.
    g_newer = nullptr;
    g_calls.clear();
    HeadlessDesktop::AdvanceTime(1000);
    InjectClick(POINT{20, 20});
    PumpUntilIdle();
    EXPECT_EQ(g_calls, std::vector<std::string>{"older"});
    DestroyWindow(frame);
}

TEST_F(Hooks, KeyboardHookSwallowsAKeyBeforeTheFocusSeesIt)
{
    HWND frame = spy.Create("frame", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    PumpUntilIdle();
    // Keys go to the window with the focus; without it the check below would say nothing about the
    // hook.
    ASSERT_EQ(GetFocus(), frame);
    g_older = SetWindowsHookExA(WH_KEYBOARD, &SwallowingKeyboardHook, nullptr, GetCurrentThreadId());
    spy.Clear();
    InjectKey('Q', true);
    InjectKey('Q', false);
    InjectKey('W', true);
    InjectKey('W', false);
    PumpUntilIdle();
    EXPECT_EQ(spy.Take({WM_KEYDOWN, WM_KEYUP}), (std::vector<std::string>{"frame:WM_KEYDOWN", "frame:WM_KEYUP"}))
        << "only W reaches the window";
    DestroyWindow(frame);
}

TEST_F(Hooks, GetMessageHookMayChangeWhatIsRetrievedAndSendHooksFrameTheProcedure)
{
    HWND frame = spy.Create("frame", WS_POPUP, 0, 0, 100, 100);
    WPARAM seen = 0;
    spy.SetHandler([&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
        // Only notes the value and falls through to the next test, which leaves the message to
        // default processing.
        if (message == WM_USER + 7)
            seen = wParam;
        if (message != WM_USER + 8)
            return false;
        g_calls.push_back("procedure");
        result = 5;
        return true;
    });
    g_older = SetWindowsHookExA(WH_GETMESSAGE, &RewritingGetMessageHook, nullptr, GetCurrentThreadId());
    // Posted rather than sent, because this kind of hook sees only messages taken from the queue.
    // It goes in with 1 and must arrive as 99.
    PostMessageA(frame, WM_USER + 7, 1, 0);
    PumpUntilIdle();
    EXPECT_EQ(seen, WPARAM(99));
    UnhookWindowsHookEx(g_older);

    g_older = SetWindowsHookExA(WH_CALLWNDPROC, &SentMessageHook, nullptr, GetCurrentThreadId());
    g_newer = SetWindowsHookExA(WH_CALLWNDPROCRET, &SentAnswerHook, nullptr, GetCurrentThreadId());
    // Within one thread SendMessage calls the procedure directly, so all three entries are there
    // without pumping. The answer 5 is both returned and seen by the second hook.
    EXPECT_EQ(SendMessageA(frame, WM_USER + 8, 0, 0), 5);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"before", "procedure", "after:5"}));
    DestroyWindow(frame);
}

TEST_F(Hooks, AHookForAnotherThreadLeavesThisThreadAlone)
{
    HWND frame = spy.Create("frame", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    PumpUntilIdle();
    DWORD otherThread = 0;
    // The thread serves only to supply an id that is not this one; join makes sure the id is
    // written before it is read.
    std::thread other([&] { otherThread = GetCurrentThreadId(); });
    other.join();
    g_older = SetWindowsHookExA(WH_MOUSE, &OlderMouseHook, nullptr, otherThread);
    ASSERT_NE(g_older, nullptr);
    InjectClick(POINT{20, 20});
    PumpUntilIdle();
    EXPECT_EQ(g_calls, std::vector<std::string>{});
    UnhookWindowsHookEx(g_older);
    g_older = SetWindowsHookExA(WH_MOUSE, &OlderMouseHook, nullptr, 0);  // every thread
    // Keeps this click, at the same place as the first, from being taken as the second half of a
    // double click.
    HeadlessDesktop::AdvanceTime(1000);
    InjectClick(POINT{20, 20});
    PumpUntilIdle();
    EXPECT_EQ(g_calls, std::vector<std::string>{"older"});
    DestroyWindow(frame);
}
