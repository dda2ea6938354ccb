/*
 * Exercises the ways of sending a message between threads (time-out, notification, callback,
 * broadcast, early reply), along with queue status, waiting, and running a call on a window's
 * thread. Many tests start a receiver thread running ReceiverProc and talk to it through one
 * static ReceiverState: `started` tells that a handler was entered, `release` lets it go on. The
 * fixture's own window runs OwnProc on the test thread and stands for the same-thread case.
 * Because the state outlives each test, SetUp resets it before a receiver is started. Tests that
 * need exact time-outs hold a HeadlessDesktop and move its clock by hand.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include <windows.h>

#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/WindowThread.h"
#include "platform/user/Inject.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::WindowThread;
using marlevo::user::RunOnWindowThread;

namespace {

constexpr UINT kBusy = WM_USER + 10;        // blocks until released
constexpr UINT kAnswer = WM_USER + 11;      // answers 42
constexpr UINT kLate = WM_USER + 12;        // counts deliveries
constexpr UINT kKind = WM_USER + 13;        // records InSendMessageEx
constexpr UINT kReplyEarly = WM_USER + 14;  // replies, then blocks until released
constexpr UINT kSendBack = WM_USER + 15;    // sends kPing to the window in wParam
constexpr UINT kPing = WM_USER + 16;
constexpr UINT kPosted = WM_USER + 17;
constexpr DWORD kGenerousMs = 5000;

// Shared by the test thread and the receiver thread. `started` is auto-reset, so each wait uses up
// one signal; `release` is manual-reset, so once set it lets every handler through until Reset.
// The vectors are guarded by `lock`. The four reply fields are plain: they are written before
// `started` is set, and a test may read them only after waiting for it.
struct ReceiverState {
    HANDLE started = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> late{0};
    std::mutex lock;
    std::vector<DWORD> kinds;
    std::vector<UINT> order;
    DWORD beforeReply = 0;
    DWORD afterReply = 0;
    // The two replies start out as the opposite of what the test expects, so a handler that never
    // ran cannot pass.
    BOOL firstReply = FALSE;
    BOOL secondReply = TRUE;

    ~ReceiverState()
    {
        CloseHandle(started);
        CloseHandle(release);
    }
    // Leaves the four reply fields as they are; the kReplyEarly handler overwrites them on each
    // run.
    void Reset()
    {
        ResetEvent(started);
        ResetEvent(release);
        late = 0;
        std::lock_guard guard(lock);
        kinds.clear();
        order.clear();
    }
};

// A window procedure gets no context pointer, so it reaches the state through this function. The
// object is built on first use, and the same one serves every test.
ReceiverState& Receiver()
{
    static ReceiverState state;
    return state;
}

// Runs on the receiver's thread. The answers differ from one another so that a test can tell which
// path produced the value it got: kReplyEarly replies 7 but returns 9, and kKind replies 3 but
// returns 1 or 5.
LRESULT CALLBACK ReceiverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& state = Receiver();
    switch (message) {
    case kBusy:
        SetEvent(state.started);
        // The wait is bounded, so a test that fails before setting `release` delays the thread by
        // 5 s instead of hanging it.
        WaitForSingleObject(state.release, kGenerousMs);
        return 0;
    case kAnswer: return 42;
    case kLate: ++state.late; return 1;
    case kKind: {
        std::lock_guard guard(state.lock);
        // Has to be read before ReplyMessage, which would add ISMEX_REPLIED to the flags.
        state.kinds.push_back(InSendMessageEx(nullptr));
        state.order.push_back(message);
        return ReplyMessage(3) ? 1 : 5;
    }
    case kPosted: {
        std::lock_guard guard(state.lock);
        state.order.push_back(message);
        return 0;
    }
    case kReplyEarly:
        state.beforeReply = InSendMessageEx(nullptr);
        state.firstReply = ReplyMessage(7);
        state.afterReply = InSendMessageEx(nullptr);
        state.secondReply = ReplyMessage(8);
        // Signalled after all four fields are written, because the sender has been running again
        // since the first reply.
        SetEvent(state.started);
        WaitForSingleObject(state.release, kGenerousMs);
        return 9;
    // Nested send: the receiver blocks here until the window in wParam answers. The first ping is
    // answered with 11, so the outer sender gets 12, which shows that both sends completed.
    case kSendBack: return SendMessageA(reinterpret_cast<HWND>(wParam), kPing, 0, 0) + 1;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

std::atomic<int> g_pings{0};

// Procedure of the windows created by the tests themselves. The ping answer carries the running
// count, 11 for the first and 12 for the second, so a result also tells how many pings came
// before.
LRESULT CALLBACK OwnProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kPing)
        return 10 + ++g_pings;
    if (message == kAnswer)
        return 42;
    return DefWindowProcA(window, message, wParam, lParam);
}

class SendVariants : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = &OwnProc;
        windowClass.lpszClassName = "MarlevoSendVariantsOwn";
        // A window class belongs to the process and not to a thread, so tests can also create
        // windows of this class on other threads.
        RegisterClassA(&windowClass);
    }
    void SetUp() override
    {
        Receiver().Reset();
        g_pings = 0;
        // A message-only window is never shown and receives no broadcasts, so it holds just what a
        // test sends or posts to it.
        own = CreateWindowExA(0, "MarlevoSendVariantsOwn", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        // What earlier tests left is handed on, not just removed: a window left
        // invalid answers every peek with WM_PAINT until it is painted.
        MSG drain;
        // The count bounds the loop in case dispatching one message keeps producing another.
        for (int left = 1000; left > 0 && PeekMessageA(&drain, nullptr, 0, 0, PM_REMOVE); --left)
            DispatchMessageA(&drain);
    }
    void TearDown() override
    {
        SetEvent(Receiver().release);
        DestroyWindow(own);
    }
    // Posts kBusy and returns once the receiver is inside its handler.
    static void MakeBusy(WindowThread& thread)
    {
        // Posted, not sent: a send would keep the caller waiting until the handler ended.
        PostMessageA(thread.Window(), kBusy, 0, 0);
        // A failed ASSERT leaves only this helper, not the calling test. A successful wait uses up
        // the signal, so the next wait for `started` needs a new handler entry.
        ASSERT_EQ(WaitForSingleObject(Receiver().started, kGenerousMs), WAIT_OBJECT_0);
    }
    // Waits (bounded) until `flag` leaves -1.
    static bool Settles(const std::atomic<int>& flag)
    {
        // At most 500 steps of 10 ms, about 5 s of real time. The sends store 0 or 1, so -1 can
        // only mean that the call has not returned.
        for (int i = 0; i < 500 && flag == -1; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return flag != -1;
    }

    HWND own = nullptr;
};

TEST_F(SendVariants, TimeoutSendAnswersLikeSendWhenTheReceiverIsQuick)
{
    WindowThread receiver(&ReceiverProc);
    DWORD_PTR result = 0;
    EXPECT_TRUE(SendMessageTimeoutA(receiver.Window(), kAnswer, 0, 0, SMTO_ABORTIFHUNG, kGenerousMs, &result));
    EXPECT_EQ(result, 42u);
    // Cleared so that the next check cannot pass on the 42 left by the first send.
    result = 0;
    // A send to a window of the calling thread is a direct call, so even a limit of 0 ms leaves it
    // time to answer.
    EXPECT_TRUE(SendMessageTimeoutA(own, kAnswer, 0, 0, SMTO_NORMAL, 0, &result)) << "same thread: no time-out";
    EXPECT_EQ(result, 42u);
    SetLastError(0);
    EXPECT_FALSE(SendMessageTimeoutA(reinterpret_cast<HWND>(intptr_t(0x7777)), kAnswer, 0, 0, 0, 10, &result));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(SendVariants, TimeoutRunsOnTheVirtualClockAndTheMissedMessageIsNeverDelivered)
{
    HeadlessDesktop desktop;
    WindowThread receiver(&ReceiverProc);
    MakeBusy(receiver);
    std::atomic<int> outcome{-1};
    std::atomic<DWORD> error{0};
    std::atomic<bool> started{false};
    // The send blocks its caller, so it gets a thread of its own while the test thread moves the
    // clock.
    std::thread sender([&] {
        DWORD_PTR result = 0;
        started = true;
        const LRESULT sent = SendMessageTimeoutA(receiver.Window(), kLate, 0, 0, SMTO_NORMAL, 1000, &result);
        // The last error is kept per thread, so it must be copied here. `outcome` is stored last
        // because Settles waits on it, and `error` has to be ready by then.
        error = GetLastError();
        outcome = int(sent);
    });
    // `started` only says that the call is about to be made, hence the extra sleep. The clock must
    // not move before the send has begun, or its 1000 ms would count from a later point and 999 +
    // 1 would not reach the end.
    while (!started)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the message is queued by now
    HeadlessDesktop::AdvanceTime(999);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(outcome, -1) << "999 ms of 1000 are not a time-out";
    HeadlessDesktop::AdvanceTime(1);
    EXPECT_TRUE(Settles(outcome));
    sender.join();
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(error, ERROR_TIMEOUT);
    SetEvent(Receiver().release);
    receiver.Run([] {});  // served after everything queued before it
    EXPECT_EQ(Receiver().late, 0) << "the sender's arguments may be gone: a timed-out message is dropped";
}

// Timeline on the virtual clock: an idle receiver is still answered after 10000 ms. Once it is
// busy, 4000 ms are not enough to call it hung, so the kLate send queues up. Another 1000 ms make
// it 5000, and from then on a new send gives up while the queued one keeps waiting.
TEST_F(SendVariants, AbortIfHungGivesUpAtOnceOnABusyThreadButNotOnAnIdleOne)
{
    HeadlessDesktop desktop;
    WindowThread receiver(&ReceiverProc);
    receiver.Run([] {});
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // back in its wait for messages
    HeadlessDesktop::AdvanceTime(10000);
    DWORD_PTR result = 0;
    EXPECT_TRUE(SendMessageTimeoutA(receiver.Window(), kAnswer, 0, 0, SMTO_ABORTIFHUNG, 100, &result))
        << "a thread waiting for messages is not hung, however long it waited";
    EXPECT_EQ(result, 42u);
    MakeBusy(receiver);
    HeadlessDesktop::AdvanceTime(4000);
    std::atomic<int> outcome{-1};
    std::thread sender([&] {
        DWORD_PTR ignored = 0;
        outcome = int(SendMessageTimeoutA(receiver.Window(), kLate, 0, 0, SMTO_ABORTIFHUNG, 60000, &ignored));
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    HeadlessDesktop::AdvanceTime(1000);  // busy for 5 s now: hung, but this message was queued before
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(outcome, -1) << "the time-out, not the hang, ends a send already waiting";
    SetLastError(0);
    // The limit is 60000 ms and the clock is not moved during the call, so a return here comes
    // from the hang check and not from the limit.
    EXPECT_FALSE(SendMessageTimeoutA(receiver.Window(), kAnswer, 0, 0, SMTO_ABORTIFHUNG, 60000, &result));
    EXPECT_EQ(GetLastError(), ERROR_TIMEOUT) << "a new send to a hung thread returns at once";
    SetEvent(Receiver().release);
    EXPECT_TRUE(Settles(outcome));
    sender.join();
    // After the release the queued send is served normally, so kLate is counted once, unlike a
    // send that timed out.
    EXPECT_EQ(outcome, 1);
    EXPECT_EQ(Receiver().late, 1);
}

TEST_F(SendVariants, BlockingSendServesNoSendsMeanwhile)
{
    WindowThread receiver(&ReceiverProc);
    DWORD_PTR result = 0;
    // The receiver's handler sends kPing back to `own` while this thread is still inside its send.
    // It can only finish if the waiting thread serves that ping: OwnProc answers 11, and the
    // handler adds 1.
    ASSERT_TRUE(SendMessageTimeoutA(receiver.Window(), kSendBack, WPARAM(own), 0, SMTO_NORMAL, kGenerousMs, &result));
    EXPECT_EQ(result, 12u) << "the send back was served while waiting";
    EXPECT_EQ(g_pings, 1);
    SetLastError(0);
    // With SMTO_BLOCK each thread waits for the other, and only the 100 ms limit ends this call.
    // The receiver stays inside its nested send.
    EXPECT_FALSE(SendMessageTimeoutA(receiver.Window(), kSendBack, WPARAM(own), 0, SMTO_BLOCK, 100, &result));
    EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
    EXPECT_EQ(g_pings, 1) << "SMTO_BLOCK left the send back waiting";
    MSG message;
    for (int i = 0; i < 500 && g_pings == 1; ++i) {
        // Peeking serves pending sent messages even when it returns no posted one. This answers
        // the second ping and so lets the receiver out of its handler.
        PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(g_pings, 2) << "served at the next look at the queue";
}

TEST_F(SendVariants, NotificationDoesNotWaitAndComesBeforePostedMessages)
{
    WindowThread receiver(&ReceiverProc);
    MakeBusy(receiver);
    // Posted before the notification goes out, yet expected after it: sent messages are served
    // ahead of posted ones whatever the order of arrival.
    PostMessageA(receiver.Window(), kPosted, 0, 0);
    EXPECT_TRUE(SendNotifyMessageA(receiver.Window(), kKind, 0, 0)) << "returns while the receiver is busy";
    SetEvent(Receiver().release);
    receiver.DispatchPending();
    std::lock_guard guard(Receiver().lock);
    EXPECT_EQ(Receiver().order, (std::vector<UINT>{kKind, kPosted}));
    EXPECT_EQ(Receiver().kinds, (std::vector<DWORD>{ISMEX_NOTIFY}));
}

// For a window of the calling thread the notification is a plain procedure call, so the count is
// already 1 when it returns. The test body itself is not inside a sent message, which the three
// remaining checks confirm.
TEST_F(SendVariants, NotificationToOwnWindowIsHandledAtOnce)
{
    EXPECT_TRUE(SendNotifyMessageA(own, kPing, 0, 0));
    EXPECT_EQ(g_pings, 1);
    EXPECT_EQ(InSendMessageEx(nullptr), ISMEX_NOSEND);
    EXPECT_FALSE(InSendMessage());
    EXPECT_FALSE(ReplyMessage(1)) << "not serving a message from another thread";
}

struct CallbackRecord {
    HWND window;
    UINT message;
    ULONG_PTR data;
    LRESULT result;
    DWORD thread;
};
// Needs no lock as long as callbacks run on the sending thread, here the test thread; the recorded
// thread id is checked for that.
std::vector<CallbackRecord> g_callbacks;

void CALLBACK RecordCallback(HWND window, UINT message, ULONG_PTR data, LRESULT result)
{
    g_callbacks.push_back(CallbackRecord{window, message, data, result, GetCurrentThreadId()});
}

// Three callback sends, told apart by their data values 77, 5 and 6: one to another thread, one to
// this thread's own window, and one answered early through ReplyMessage.
TEST_F(SendVariants, CallbackRunsOnTheSenderWhenItNextLooksAtItsQueue)
{
    g_callbacks.clear();
    WindowThread receiver(&ReceiverProc);
    ASSERT_TRUE(SendMessageCallbackA(receiver.Window(), kAnswer, 0, 0, &RecordCallback, 77));
    bool answered = false;  // the answer waits in this thread's queue
    for (int i = 0; i < 500 && !answered; ++i) {
        // The high word holds the kinds now in the queue. Asking for the status does not serve the
        // message, so the callback must not have run yet.
        answered = (HIWORD(GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE) != 0;
        if (!answered)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(answered);
    EXPECT_TRUE(g_callbacks.empty()) << "not before this thread takes messages";
    MSG message;
    // Even a peek that removes nothing delivers the waiting answer and so runs the callback.
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    ASSERT_EQ(g_callbacks.size(), 1u);
    EXPECT_EQ(g_callbacks[0].window, receiver.Window());
    EXPECT_EQ(g_callbacks[0].message, kAnswer);
    EXPECT_EQ(g_callbacks[0].data, 77u);
    EXPECT_EQ(g_callbacks[0].result, 42);
    EXPECT_EQ(g_callbacks[0].thread, GetCurrentThreadId());
    ASSERT_TRUE(SendMessageCallbackA(own, kPing, 0, 0, &RecordCallback, 5));
    ASSERT_EQ(g_callbacks.size(), 2u) << "a window of this thread: the callback follows at once";
    EXPECT_EQ(g_callbacks[1].result, 11);
    // The receiver sees a callback send, and its early reply is what comes back.
    ASSERT_TRUE(SendMessageCallbackA(receiver.Window(), kKind, 0, 0, &RecordCallback, 6));
    // Served behind kKind, so its return means that the answer is already on its way to this
    // thread.
    receiver.Run([] {});
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    ASSERT_EQ(g_callbacks.size(), 3u);
    // 3 is the value given to ReplyMessage; the 1 the handler returns afterwards is discarded.
    EXPECT_EQ(g_callbacks[2].result, 3);
    EXPECT_EQ(Receiver().kinds, (std::vector<DWORD>{ISMEX_CALLBACK}));
}

TEST_F(SendVariants, ReplyMessageReleasesTheSenderBeforeTheHandlerEnds)
{
    WindowThread receiver(&ReceiverProc);
    // A plain SendMessage has no limit. Without the early reply it would return 9, and only after
    // the handler's own 5 s wait ran out.
    EXPECT_EQ(SendMessageA(receiver.Window(), kReplyEarly, 0, 0), 7) << "the sender goes on with the reply";
    // The reply frees this thread while the handler is still filling in its fields, so they may be
    // read only after this wait.
    ASSERT_EQ(WaitForSingleObject(Receiver().started, kGenerousMs), WAIT_OBJECT_0);
    EXPECT_EQ(Receiver().beforeReply, ISMEX_SEND);
    EXPECT_EQ(Receiver().afterReply, ISMEX_SEND | ISMEX_REPLIED);
    EXPECT_TRUE(Receiver().firstReply);
    EXPECT_FALSE(Receiver().secondReply) << "one reply per message";
    SetEvent(Receiver().release);
    receiver.Run([] {});
}

// Neither top-level window has WS_VISIBLE, so the broadcast has to reach hidden windows as well,
// while the visible child gets none.
TEST_F(SendVariants, BroadcastReachesTopLevelWindowsOnly)
{
    HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    HWND frame = spy.Create("frame", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    HWND hidden = spy.Create("popup", WS_POPUP, 0, 0, 10, 10);
    spy.Create("child", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame);
    spy.Clear();
    SendMessageA(HWND_BROADCAST, WM_SETTINGCHANGE, 0, 0);
    EXPECT_EQ(spy.Take({WM_SETTINGCHANGE}).size(), 2u);
    EXPECT_TRUE(PostMessageA(HWND_BROADCAST, WM_SYSCOLORCHANGE, 0, 0));
    EXPECT_TRUE(SendNotifyMessageA(HWND_BROADCAST, WM_SETTINGCHANGE, 0, 0));
    DWORD_PTR result = 0;
    EXPECT_TRUE(SendMessageTimeoutA(HWND_BROADCAST, WM_SETTINGCHANGE, 0, 0, SMTO_ABORTIFHUNG, 100, &result));
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(spy.Count("frame", WM_SYSCOLORCHANGE), 1);
    EXPECT_EQ(spy.Count("popup", WM_SYSCOLORCHANGE), 1);
    EXPECT_EQ(spy.Count("child", WM_SYSCOLORCHANGE), 0);
    // Take has already consumed the first broadcast, which leaves the notification and the
    // time-out send. The parameter change below brings the count to 3.
    EXPECT_EQ(spy.Count("frame", WM_SETTINGCHANGE), 2);
    EXPECT_EQ(spy.Count("child", WM_SETTINGCHANGE), 0);
    SystemParametersInfoA(SPI_SETKEYBOARDCUES, 0, reinterpret_cast<LPVOID>(1), SPIF_SENDCHANGE);
    EXPECT_EQ(spy.Count("popup", WM_SETTINGCHANGE), 3);
    DestroyWindow(hidden);
    DestroyWindow(frame);
}

TEST_F(SendVariants, QueueStatusTellsWhatIsThereAndWhatIsNew)
{
    PostMessageA(own, kPosted, 0, 0);
    // The high word tells which kinds are in the queue, the low word which arrived since the last
    // query. The query clears the low word's bits, so the second call reports the same message as
    // present but not new.
    DWORD status = GetQueueStatus(QS_ALLINPUT);
    EXPECT_EQ(HIWORD(status) & QS_POSTMESSAGE, QS_POSTMESSAGE);
    EXPECT_EQ(LOWORD(status) & QS_POSTMESSAGE, QS_POSTMESSAGE);
    status = GetQueueStatus(QS_ALLINPUT);
    EXPECT_EQ(HIWORD(status) & QS_POSTMESSAGE, QS_POSTMESSAGE) << "still there";
    EXPECT_EQ(LOWORD(status) & QS_POSTMESSAGE, 0u) << "no longer new";
    EXPECT_EQ(HIWORD(GetQueueStatus(QS_KEY)), 0u) << "only the kinds asked for";
    EXPECT_FALSE(GetInputState());
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 0), DWORD(WAIT_TIMEOUT))
        << "a message already seen does not end the wait";
    // With no handles, WAIT_OBJECT_0 + 0 means that input is available. MWMO_INPUTAVAILABLE makes
    // the wait accept a message that was already seen.
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, MWMO_INPUTAVAILABLE), WAIT_OBJECT_0);
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_KEY, MWMO_INPUTAVAILABLE), DWORD(WAIT_TIMEOUT))
        << "the wake mask chooses the kinds";
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, MWMO_WAITALL), WAIT_FAILED);
    MSG message;
    EXPECT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(GetQueueStatus(QS_ALLINPUT), 0u);
}

TEST_F(SendVariants, WaitMessageSleepsUntilSomethingNewArrives)
{
    PostMessageA(own, kPosted, 0, 0);
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));  // seen, left in the queue
    const DWORD self = GetCurrentThreadId();
    std::atomic<bool> posted{false};
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        // Set before posting: in the other order the main thread could wake and check the flag
        // while it is still false.
        posted = true;
        PostThreadMessageA(self, kPing, 0, 0);
    });
    EXPECT_TRUE(WaitMessage());
    EXPECT_TRUE(posted) << "the message already seen did not end the wait";
    poster.join();
    // Empties the queue of both the window message and the thread message.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
}

}  // namespace

namespace {

// The window's thread never looks at its queue, so the send stays pending until the thread ends
// and its windows go with it. The limit of 60000 ms is far beyond the 5 s Settles allows, so the
// failure must come from the thread's end.
TEST_F(SendVariants, SendToAThreadThatEndsUnansweredFailsInsteadOfWaiting)
{
    HANDLE created = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE finish = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<HWND> window{nullptr};
    std::thread owner([&] {
        window = CreateWindowExA(0, "MarlevoSendVariantsOwn", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                 nullptr);
        SetEvent(created);
        WaitForSingleObject(finish, kGenerousMs);  // never looks at its queue
    });
    ASSERT_EQ(WaitForSingleObject(created, kGenerousMs), WAIT_OBJECT_0);
    std::atomic<int> outcome{-1};
    std::atomic<DWORD> error{0};
    std::thread sender([&] {
        DWORD_PTR result = 0;
        const LRESULT sent = SendMessageTimeoutA(window, kAnswer, 0, 0, SMTO_NORMAL, 60000, &result);
        error = GetLastError();
        outcome = int(sent);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(outcome, -1);
    SetEvent(finish);
    owner.join();
    EXPECT_TRUE(Settles(outcome));
    sender.join();
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(error, ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(IsWindow(window));
    CloseHandle(created);
    CloseHandle(finish);
}

// A move made for the desktop runs whole on the window's own thread where
// the owner next looks at its queue. Before, only its messages went there
// and the move itself was made on the caller's thread: a step of the owner
// that looked at its queue, read the window's size and then set it (size
// only) kept the desktop's new position with its own stale size.
TEST_F(SendVariants, ACallForAWindowRunsBetweenItsOwnersStepsNotInsideOne)
{
    HeadlessDesktop desktop;
    WindowThread owner;
    HWND frame = nullptr;
    owner.Run([&] {
        frame = CreateWindowExA(0, "MarlevoSendVariantsOwn", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150,
                                nullptr, nullptr, nullptr, nullptr);
    });
    ASSERT_NE(frame, nullptr);
    const RECT desktopMove{60, 40, 300, 220};
    std::atomic<int> ran{-1};
    std::atomic<DWORD> ranOn{0};
    std::thread mover;
    owner.Run([&] {
        // Started from inside a step of the owner, so the call is certain to arrive while the
        // owner is busy.
        mover = std::thread([&] {
            ran = RunOnWindowThread(frame, [&] {
                ranOn = GetCurrentThreadId();
                SetWindowPos(frame, nullptr, desktopMove.left, desktopMove.top, 240, 180,
                             SWP_NOZORDER | SWP_NOACTIVATE);
            }) ? 1 : 0;
        });
        // Waits for the call to reach this thread's queue. Reading the status does not serve it,
        // so `ran` must still be -1 afterwards.
        for (int i = 0; i < 5000 && !(GetQueueStatus(QS_SENDMESSAGE) & QS_SENDMESSAGE); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(ran, -1) << "not run while the owner is busy";
        MSG none;
        PeekMessageA(&none, nullptr, 0, 0, PM_NOREMOVE);  // the owner's step looks at its queue,
        RECT read{};
        GetWindowRect(frame, &read);  // reads the size,
        RECT now = read;
        // Gives a move made outside the peek up to half a second to show up between the reading
        // and the setting of the size, the gap in which a stale size would do harm.
        for (int i = 0; i < 500 && ran == -1 && EqualRect(&now, &read); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            GetWindowRect(frame, &now);
        }
        // With the move done during the peek, the size read is already 240 x 180 and setting it
        // again changes nothing. A stale 200 x 150 would leave the right edge at 260 and the
        // bottom at 190 instead of 300 and 220.
        SetWindowPos(frame, nullptr, 0, 0, read.right - read.left, read.bottom - read.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);  // and sets it
    });
    EXPECT_TRUE(Settles(ran));
    mover.join();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(ranOn, owner.ThreadId());
    RECT now{};
    GetWindowRect(frame, &now);
    EXPECT_EQ(now.left, desktopMove.left);
    EXPECT_EQ(now.top, desktopMove.top);
    EXPECT_EQ(now.right, desktopMove.right);
    EXPECT_EQ(now.bottom, desktopMove.bottom);
    // Only the thread that owns a window can destroy it.
    owner.Run([&] { DestroyWindow(frame); });
    EXPECT_FALSE(RunOnWindowThread(frame, [] {})) << "a window that is gone runs nothing";
}

}  // namespace
