/*
 * Checks the registry that passes window messages to the windows subscribed to them, either posted
 * or sent. Windows run on their own threads, and RecordingProc notes what arrives in a shared list
 * that the tests take and compare. Posted messages wait until DispatchPending is called, while
 * sent ones are handled before the call returns. For kOwnedId the wParam points to a heap integer,
 * which must be freed once: by the receiving window, or by the registered disposer when no window
 * takes it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include <windows.h>

#include "core/MessageIds.h"
#include "core/RegisteredWindow.h"
#include "platform/testkit/WindowThread.h"

namespace registered_window_test {

namespace {

using marlevo::testkit::WindowThread;

// The ids have to lie from WM_USER up to, but not including, WM_APP, or RecordingProc will not
// record them.
constexpr UINT kIdA = WM_USER + 100;
constexpr UINT kIdB = WM_USER + 101;
constexpr UINT kOwnedId = WM_USER + 102;

struct Delivery {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD threadId;
    // Lets whole lists be compared at once, including the thread on which each message was
    // handled.
    bool operator==(const Delivery&) const = default;
};

// Window threads append to the list while the test thread takes it, so both sides hold this lock.
std::mutex g_lock;
std::vector<Delivery> g_deliveries;
std::atomic<int> g_freed{0};

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // UM_INPUT_RESET has to fall in this range too, as one test expects it to be recorded.
    if (message >= WM_USER && message < WM_APP) {
        std::lock_guard guard(g_lock);
        // The record keeps wParam as a plain number. For an owned payload it points to freed
        // memory afterwards and must not be followed.
        g_deliveries.push_back({window, message, wParam, lParam, GetCurrentThreadId()});
        if (message == kOwnedId)
            delete reinterpret_cast<int*>(wParam);  // the receiver owns the payload
        return 1;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Counts what it frees, while RecordingProc frees without counting. g_freed therefore tells which
// side released a payload.
void FreeOwnedInt(WPARAM wParam, LPARAM)
{
    delete reinterpret_cast<int*>(wParam);
    ++g_freed;
}

std::vector<Delivery> TakeDeliveries()
{
    std::lock_guard guard(g_lock);
    // Moving out empties the shared list, so a second call returns just what came in since. The
    // lock is held until the result has been built.
    return std::move(g_deliveries);
}

class RegisteredWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Subscriptions and recorded messages are shared by the whole process, so leftovers from
        // an earlier test would show up in the next one.
        ClearWindowSubscriptions();
        TakeDeliveries();
        g_freed = 0;
        SetSubscriberPayloadDisposer(kOwnedId, &FreeOwnedInt);
    }
    void TearDown() override { ClearWindowSubscriptions(); }
};

TEST_F(RegisteredWindows, SubscribingTwiceDeliversOnce)
{
    WindowThread ui(&RecordingProc);
    SubscribeWindowMessage(ui.Window(), kIdA);
    SubscribeWindowMessage(ui.Window(), kIdA);
    // Two messages would be queued here if the second subscription had added another entry.
    PostToSubscribers(kIdA, 7, 8);
    ui.DispatchPending();
    EXPECT_EQ(TakeDeliveries(), (std::vector<Delivery>{{ui.Window(), kIdA, 7, 8, ui.ThreadId()}}));
}

TEST_F(RegisteredWindows, EachWindowReceivesOnlyItsOwnIds)
{
    WindowThread first(&RecordingProc);
    WindowThread second(&RecordingProc);
    SubscribeWindowMessage(first.Window(), kIdA);
    SubscribeWindowMessage(second.Window(), kIdB);
    // No dispatching is needed after a send, and the missing second value arrives as an lParam of
    // 0.
    SendToSubscribers(kIdA, 1);
    SendToSubscribers(kIdB, 2);
    EXPECT_EQ(TakeDeliveries(), (std::vector<Delivery>{{first.Window(), kIdA, 1, 0, first.ThreadId()},
                                                       {second.Window(), kIdB, 2, 0, second.ThreadId()}}));
}

TEST_F(RegisteredWindows, UnsubscribedIdsGoNowhere)
{
    WindowThread ui(&RecordingProc);
    SubscribeWindowMessage(ui.Window(), kIdA);
    PostToSubscribers(kIdB, 1, 1);
    SendToSubscribers(kIdB, 1);
    ui.DispatchPending();
    EXPECT_TRUE(TakeDeliveries().empty());
}

TEST_F(RegisteredWindows, SendAlwaysPassesZeroAsLParamAndWaitsForTheHandler)
{
    WindowThread ui(&RecordingProc);
    SubscribeWindowMessage(ui.Window(), UM_INPUT_RESET);
    SendToSubscribers(UM_INPUT_RESET, 0x1234);
    // No draining: a send has been handled when it returns.
    EXPECT_EQ(TakeDeliveries(), (std::vector<Delivery>{{ui.Window(), UM_INPUT_RESET, 0x1234, 0, ui.ThreadId()}}));
}

TEST_F(RegisteredWindows, DestroyedSubscriberIsSkippedAndOthersStillReceive)
{
    WindowThread survivor(&RecordingProc);
    HWND gone = nullptr;
    {
        WindowThread shortLived(&RecordingProc);
        gone = shortLived.Window();
        SubscribeWindowMessage(gone, kIdA);
    }
    // The first window was destroyed at the end of the block above, but its subscription was not
    // withdrawn.
    SubscribeWindowMessage(survivor.Window(), kIdA);
    PostToSubscribers(kIdA, 5, 0);
    SendToSubscribers(kIdA, 6);
    survivor.DispatchPending();
    // A send does not queue behind posted messages, so 6 may arrive before 5. For that reason the
    // windows are checked and the order is not.
    const auto deliveries = TakeDeliveries();
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[0].window, survivor.Window());
    EXPECT_EQ(deliveries[1].window, survivor.Window());
}

TEST_F(RegisteredWindows, ClearingStopsAllDelivery)
{
    WindowThread ui(&RecordingProc);
    SubscribeWindowMessage(ui.Window(), kIdA);
    ClearWindowSubscriptions();
    PostToSubscribers(kIdA, 1, 0);
    SendToSubscribers(kIdA, 1);
    ui.DispatchPending();
    EXPECT_TRUE(TakeDeliveries().empty());
    // Clearing removes the subscriptions but leaves the registry usable, so a window may subscribe
    // again.
    SubscribeWindowMessage(ui.Window(), kIdA);
    SendToSubscribers(kIdA, 2);
    EXPECT_EQ(TakeDeliveries().size(), 1u);
}

TEST_F(RegisteredWindows, RecordAnswersIsSubscribed)
{
    // The handle is an invented number. That is enough here because the record is just asked about
    // its ids and nothing is delivered.
    CRegisteredWindow record(reinterpret_cast<HWND>(uintptr_t(0x10)));
    EXPECT_FALSE(record.IsSubscribed(kIdA));
    record.Subscribe(kIdA);
    EXPECT_TRUE(record.IsSubscribed(kIdA));
    EXPECT_FALSE(record.IsSubscribed(kIdB));
}

// An owned payload reaches exactly one receiver or its disposer, never both,
// never neither (ASan reports the leak or the double free otherwise).
TEST_F(RegisteredWindows, OwnedPayloadWithoutSubscriberIsFreed)
{
    PostToSubscribers(kOwnedId, reinterpret_cast<WPARAM>(new int(1)), 0);
    // Read straight after the post, so the disposer must have run before PostToSubscribers
    // returned.
    EXPECT_EQ(g_freed.load(), 1);
}

TEST_F(RegisteredWindows, OwnedPayloadForADestroyedWindowIsFreed)
{
    HWND gone = nullptr;
    {
        WindowThread shortLived(&RecordingProc);
        gone = shortLived.Window();
    }
    // The window is already gone when it subscribes, so the post has nowhere to go and the payload
    // falls to the disposer.
    SubscribeWindowMessage(gone, kOwnedId);
    PostToSubscribers(kOwnedId, reinterpret_cast<WPARAM>(new int(2)), 0);
    EXPECT_EQ(g_freed.load(), 1);
}

TEST_F(RegisteredWindows, OwnedPayloadQueuedWhenItsWindowGoesIsFreed)
{
    {
        WindowThread ui(&RecordingProc);
        SubscribeWindowMessage(ui.Window(), kOwnedId);
        // Hold the thread so the posts stay queued until the window is destroyed.
        ui.Run([&] {
            PostToSubscribers(kOwnedId, reinterpret_cast<WPARAM>(new int(3)), 0);
            PostToSubscribers(kOwnedId, reinterpret_cast<WPARAM>(new int(4)), 0);
            // DestroyWindow works only on the thread that created the window, which is why this
            // runs inside ui.Run.
            DestroyWindow(ui.Window());
        });
    }
    // Checked after the block has ended the window thread, when both queued payloads must have
    // been released.
    EXPECT_EQ(g_freed.load(), 2);
    EXPECT_TRUE(TakeDeliveries().empty());
}

TEST_F(RegisteredWindows, OwnedPayloadGoesToOneWindowEvenWithTwoSubscribers)
{
    WindowThread first(&RecordingProc);
    WindowThread second(&RecordingProc);
    SubscribeWindowMessage(first.Window(), kOwnedId);
    SubscribeWindowMessage(second.Window(), kOwnedId);
    // Both windows would delete the same pointer if each got the message. Which of the two
    // receives it is left open.
    PostToSubscribers(kOwnedId, reinterpret_cast<WPARAM>(new int(5)), 0);
    first.DispatchPending();
    second.DispatchPending();
    EXPECT_EQ(TakeDeliveries().size(), 1u);
    // The receiver deleted the payload, so the disposer must not have run.
    EXPECT_EQ(g_freed.load(), 0);
}

TEST_F(RegisteredWindows, HandlerMayPostAndSubscribeWhileASendIsInProgress)
{
    static HWND self = nullptr;
    // A lambda without captures converts to a plain function pointer, as a window procedure
    // requires. It does not record kIdA, so the final list holds kIdB alone.
    WindowThread ui([](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == kIdA) {
            SubscribeWindowMessage(window, kIdB);  // would deadlock if the registry lock were held
            // The new subscription already counts here, yet the message stays queued until
            // DispatchPending runs.
            PostToSubscribers(kIdB, 9, 0);
            return 0;
        }
        return RecordingProc(window, message, wParam, lParam);
    });
    self = ui.Window();
    SubscribeWindowMessage(self, kIdA);
    SendToSubscribers(kIdA, 0);
    ui.DispatchPending();
    EXPECT_EQ(TakeDeliveries(), (std::vector<Delivery>{{self, kIdB, 9, 0, ui.ThreadId()}}));
}

}  // namespace

}  // namespace registered_window_test
