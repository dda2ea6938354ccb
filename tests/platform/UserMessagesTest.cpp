/*
 * Checks how window messages are sent, posted, timed and dropped, within one thread and between
 * threads. RecordingProc serves most of the windows: it answers some messages with a value and
 * writes others to g_journal, while CountDisposal counts posted messages that are thrown away
 * undispatched. The UserMessages fixture registers the window class and the disposer once, then
 * empties both records before each test, so a test compares only what it caused. The message-box
 * test at the end needs no window and uses a callback of its own.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

#include "platform/testkit/WindowThread.h"

namespace {

constexpr UINT kAsk = WM_USER + 1;
constexpr UINT kOwned = WM_USER + 2;
constexpr UINT kForward = WM_USER + 3;
constexpr DWORD kGenerousMs = 5000;

// What each test window saw, in order, across threads.
struct Journal {
    std::mutex lock;
    std::vector<std::string> entries;
    void Add(const std::string& entry)
    {
        std::lock_guard guard(lock);
        entries.push_back(entry);
    }
    std::vector<std::string> Take()
    {
        std::lock_guard guard(lock);
        // Moving into the returned vector leaves entries empty, so each call gives only what was
        // added since the last. The result is built before the guard unlocks.
        return std::move(entries);
    }
};

Journal g_journal;
// Atomic because posts can be disposed of while another thread is ending, and the test reads the
// count from its own thread.
std::atomic<int> g_disposed{0};

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Reads the window's text when the message arrives, so entries such as "parent:ncdestroy" rely
    // on the text lasting through the final message.
    const auto name = [window] {
        char text[32] = {};
        GetWindowTextA(window, text, sizeof text);
        return std::string(text);
    };
    switch (message) {
    case kAsk: return LRESULT(GetCurrentThreadId());  // proves on which thread the handler ran
    // wParam carries the handle of the window to ask. The nested send's result is returned
    // unchanged, so the first sender learns which thread ran kAsk at the far end.
    case kForward: return SendMessageA(reinterpret_cast<HWND>(wParam), kAsk, 0, 0);
    case WM_DESTROY: g_journal.Add(name() + ":destroy"); return 0;
    case WM_NCDESTROY: g_journal.Add(name() + ":ncdestroy"); return 0;
    case WM_TIMER: g_journal.Add(name() + ":timer" + std::to_string(wParam)); return 0;
    case kOwned: g_journal.Add(name() + ":owned" + std::to_string(wParam)); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

void CountDisposal(const MSG&)
{
    ++g_disposed;
}

class UserMessages : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = &RecordingProc;
        windowClass.lpszClassName = "MarlevoTestWindow";
        RegisterClassA(&windowClass);
        // Only kOwned has this disposer, so dropped messages with other numbers leave g_disposed
        // alone.
        SetPostedMessageDisposer(kOwned, &CountDisposal);
    }
    void SetUp() override
    {
        // Some tests destroy windows after their last look at the journal, and those entries would
        // otherwise show up in the next test.
        g_journal.Take();
        g_disposed = 0;
    }
    // By default the window is message-only. Pass nullptr as the parent for a top-level window, or
    // a window together with WS_CHILD for a child.
    static HWND Create(const char* name, HWND parent = HWND_MESSAGE, DWORD style = 0)
    {
        return CreateWindowExA(0, "MarlevoTestWindow", name, style, 0, 0, 0, 0, parent, nullptr, nullptr, nullptr);
    }
};

using marlevo::testkit::WindowThread;

TEST_F(UserMessages, CrossThreadSendIsServedWhileTheReceiverWaitsInGetMessage)
{
    WindowThread receiver(&RecordingProc);
    // kAsk returns the id of the thread it runs on, so each round shows that the receiver did the
    // work. Fifty rounds give the send many chances to arrive just as the receiver goes to sleep.
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(DWORD(SendMessageA(receiver.Window(), kAsk, 0, 0)), receiver.ThreadId());
}

TEST_F(UserMessages, CrossThreadSendIsServedWhileTheReceiverPumpsWithPeekAndWait)
{
    WindowThread receiver(&RecordingProc, WindowThread::Pump::PeekAndWait);
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(DWORD(SendMessageA(receiver.Window(), kAsk, 0, 0)), receiver.ThreadId());
}

TEST_F(UserMessages, SendBackToTheWaitingSenderDoesNotDeadlock)
{
    WindowThread receiver(&RecordingProc);
    // This thread owns the window, so the kAsk that kForward sends to it must run here, and the id
    // that comes back is this thread's and not the receiver's.
    HWND mine = Create("main");
    // The receiver's handler sends back to this thread while this thread waits for it.
    EXPECT_EQ(DWORD(SendMessageA(receiver.Window(), kForward, WPARAM(mine), 0)), GetCurrentThreadId());
    DestroyWindow(mine);
}

TEST_F(UserMessages, SameThreadSendCallsTheProcedureDirectly)
{
    HWND window = Create("local");
    EXPECT_EQ(DWORD(SendMessageA(window, kAsk, 0, 0)), GetCurrentThreadId());
    DestroyWindow(window);
}

TEST_F(UserMessages, PostedMessagesArriveInOrderAndQuitEndsTheLoop)
{
    HWND window = Create("order");
    for (WPARAM i = 0; i < 5; ++i)
        ASSERT_TRUE(PostMessageA(window, kOwned, i, 0));
    // Quit is asked for before the loop starts, yet WM_QUIT is handed out only after the posted
    // messages. All five are dispatched first, then GetMessageA returns 0 with the exit code 3 in
    // wParam.
    PostQuitMessage(3);
    MSG message;
    int dispatched = 0;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        DispatchMessageA(&message);
        ++dispatched;
    }
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 3u);
    EXPECT_EQ(dispatched, 5);
    EXPECT_EQ(g_journal.Take(),
              (std::vector<std::string>{"order:owned0", "order:owned1", "order:owned2", "order:owned3",
                                        "order:owned4"}));
    DestroyWindow(window);
}

TEST_F(UserMessages, StaleHandleNeverReachesANewWindow)
{
    HWND first = Create("first");
    ASSERT_TRUE(DestroyWindow(first));
    // Creating a window straight after destroying another is when a handle value would most easily
    // be used again.
    HWND second = Create("second");
    EXPECT_NE(first, second);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_TRUE(IsWindow(second));
    EXPECT_FALSE(PostMessageA(first, kOwned, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    // A thread id is not 0, so a result of 0 shows that no procedure answered kAsk.
    EXPECT_EQ(SendMessageA(first, kAsk, 0, 0), 0);
    DestroyWindow(second);
    g_journal.Take();
}

TEST_F(UserMessages, DestroyNotifiesParentAndChildInOrderAndDisposesQueuedPosts)
{
    HWND parent = Create("parent", nullptr);
    HWND child = Create("child", parent, WS_CHILD);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetParent(child), parent);
    // Neither post is pumped. Each window is destroyed with one message still queued, which makes
    // the two disposals expected below.
    PostMessageA(child, kOwned, 1, 0);
    PostMessageA(parent, kOwned, 2, 0);
    ASSERT_TRUE(DestroyWindow(parent));
    // WM_DESTROY goes from the parent down and WM_NCDESTROY from the child up, so the parent is
    // still there when its child finishes.
    EXPECT_EQ(g_journal.Take(), (std::vector<std::string>{"parent:destroy", "child:destroy", "child:ncdestroy",
                                                          "parent:ncdestroy"}));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(g_disposed.load(), 2);
    MSG message;
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(UserMessages, WindowsOfAThreadThatEndsGoAwayAndTheirPostsAreDisposed)
{
    HWND orphan = nullptr;
    std::thread owner([&] { orphan = Create("orphan"); });
    // The join makes the write to orphan visible here, and the thread's windows have to be gone by
    // the time it returns.
    owner.join();
    EXPECT_FALSE(IsWindow(orphan));
    EXPECT_FALSE(PostMessageA(orphan, kOwned, 0, 0));

    HANDLE posted = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE proceed = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::thread busy([&] {
        HWND window = Create("busy");
        PostMessageA(window, kOwned, 0, 0);
        PostMessageA(window, kOwned, 1, 0);
        SetEvent(posted);
        WaitForSingleObject(proceed, INFINITE);  // ends without pumping
    });
    // Waits until both posts are queued before the thread is let go; it then ends with them
    // undelivered.
    WaitForSingleObject(posted, INFINITE);
    SetEvent(proceed);
    busy.join();
    // Both come from the busy window. The refused post to orphan is not counted, so a post that
    // fails is not passed to the disposer.
    EXPECT_EQ(g_disposed.load(), 2);
    CloseHandle(posted);
    CloseHandle(proceed);
}

TEST_F(UserMessages, FailedCreationLeavesNoWindow)
{
    // Static because a lambda used as a window procedure cannot capture anything.
    static HWND created = nullptr;
    WNDCLASSA refusing{};
    refusing.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_CREATE) {
            created = window;
            // Returning -1 from WM_CREATE makes CreateWindowExA fail. The procedure has already
            // seen a handle by then, and it is kept so the test can check that it is dead.
            return -1;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    };
    refusing.lpszClassName = "MarlevoRefusing";
    ASSERT_NE(RegisterClassA(&refusing), 0);
    EXPECT_EQ(RegisterClassA(&refusing), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    // The lower-case name must still find the class. Had the lookup failed, the result would also
    // be null, but created would have stayed null, which the next check catches.
    EXPECT_EQ(CreateWindowExA(0, "marlevorefusing", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr), nullptr);
    ASSERT_NE(created, nullptr);
    EXPECT_FALSE(IsWindow(created));
    // Without this, running the test again in the same process would fail at the first
    // registration.
    EXPECT_TRUE(UnregisterClassA("MarlevoRefusing", nullptr));
}

TEST_F(UserMessages, TimerTicksUntilKilled)
{
    HWND window = Create("clock");
    ASSERT_EQ(SetTimer(window, 100, 15, nullptr), 100u);
    MSG message;
    int ticks = 0;
    const ULONGLONG start = GetTickCount64();
    // GetMessageA blocks, so the time limit is looked at only between messages.
    while (ticks < 2 && GetTickCount64() - start < kGenerousMs && GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER)
            ++ticks;
        DispatchMessageA(&message);
    }
    EXPECT_EQ(ticks, 2);
    // Two periods of 15 ms make 30 ms; the bound of 29 leaves one millisecond for the rounding of
    // the tick count.
    EXPECT_GE(GetTickCount64() - start, 29u);
    EXPECT_TRUE(KillTimer(window, 100));
    EXPECT_FALSE(KillTimer(window, 100));
    // Waits 40 ms, longer than two periods, so a timer that was still alive would end the wait
    // early.
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 40, QS_ALLINPUT), WAIT_TIMEOUT);
    EXPECT_EQ(g_journal.Take(), (std::vector<std::string>{"clock:timer100", "clock:timer100"}));
    DestroyWindow(window);
}

TEST_F(UserMessages, ThreadTimerCallsItsProcedure)
{
    static int calls = 0;
    calls = 0;
    // With no window the id is chosen by the system, and DispatchMessageA calls the procedure
    // itself. Being captureless, the lambda can count only in a static, which is reset above for
    // repeated runs.
    const UINT_PTR id = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) { ++calls; });
    ASSERT_NE(id, 0u);
    MSG message;
    while (calls == 0 && GetMessageA(&message, nullptr, 0, 0) > 0)
        DispatchMessageA(&message);
    EXPECT_EQ(calls, 1);
    KillTimer(nullptr, id);
    // A WM_TIMER whose lParam is not a live timer's procedure is not called.
    MSG forged{};
    forged.message = WM_TIMER;
    forged.lParam = LPARAM(1);
    EXPECT_EQ(DispatchMessageA(&forged), 0);
}

TEST_F(UserMessages, MsgWaitReturnsForObjectsAndForMessages)
{
    HANDLE event = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    // The event is created signalled, so a zero timeout is enough and index 0 comes back.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_ALLINPUT), WAIT_OBJECT_0);
    ResetEvent(event);
    PostThreadMessageA(GetCurrentThreadId(), kOwned, 0, 0);
    // The event is now reset, so only the posted message can end the wait. It is reported as one
    // past the last handle: with one handle, WAIT_OBJECT_0 + 1.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
    MSG message;
    EXPECT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.hwnd, nullptr);
    CloseHandle(event);
}

TEST_F(UserMessages, QueueRefusesPostsBeyondItsBound)
{
    HWND window = Create("full");
    UINT accepted = 0;
    // The loop may try one post beyond the bound. If nothing were refused, accepted would reach
    // the bound plus one and fail the comparison below, and the loop would still end.
    while (accepted <= MARLEVO_MAX_POSTED_MESSAGES && PostMessageA(window, WM_USER + 9, 0, 0))
        ++accepted;
    EXPECT_EQ(accepted, MARLEVO_MAX_POSTED_MESSAGES);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_QUOTA);
    DestroyWindow(window);
    g_journal.Take();
}

TEST_F(UserMessages, WindowDataAndTextRoundTrip)
{
    HWND window = Create("data");
    // The call returns the previous value, which is 0 for a new window.
    EXPECT_EQ(SetWindowLongPtrA(window, GWLP_USERDATA, 42), 0);
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), 42);
    EXPECT_TRUE(SetWindowTextA(window, "renamed"));
    // Room for three characters and the terminator: "renamed" is cut to "ren", and the returned 3
    // leaves out the terminator. The full length is still 7.
    char text[4];
    EXPECT_EQ(GetWindowTextA(window, text, sizeof text), 3);
    EXPECT_STREQ(text, "ren");
    EXPECT_EQ(GetWindowTextLengthA(window), 7);
    char className[64];
    GetClassNameA(window, className, sizeof className);
    EXPECT_STREQ(className, "MarlevoTestWindow");
    DestroyWindow(window);
    g_journal.Take();
}

TEST(MessageBoxNotifier, ReturnsTheDefaultButtonAndNotifiesWithoutBlocking)
{
    static std::string seen;
    SetMessageBoxNotifier([](const char* text, const char*, UINT) { seen = text; });
    EXPECT_EQ(MessageBoxA(nullptr, "Unable to start", "Marlevo", MB_OK | MB_ICONERROR), IDOK);
    EXPECT_EQ(seen, "Unable to start");
    EXPECT_EQ(AfxMessageBox("Question?", MB_YESNO), IDYES);
    // MB_DEFBUTTON2 makes the second button the default, so the answer changes from Yes to No.
    EXPECT_EQ(AfxMessageBox("Question?", MB_YESNO | MB_DEFBUTTON2), IDNO);
    // The notifier outlives this test, so it is taken away again before other tests show a box.
    SetMessageBoxNotifier(nullptr);
}

}  // namespace
