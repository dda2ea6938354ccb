/*
 * Checks WaitPumpingMessages against a real Win32 message queue. The fixture owns a message-only
 * window whose procedure records the wParam of each kRecord message, and the tests post, send or
 * quit and then compare that list and the time taken. The window and its queue belong to the
 * thread that runs the test, so the wait has to be called on that thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "core/Utilities.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/user/Window.h"

namespace {

constexpr UINT kRecord = WM_USER + 1;

// Thread-local works here because a window procedure runs on the thread that created the window:
// even a message sent from another thread lands in the test thread's list.
std::vector<WPARAM>& Dispatched()
{
    static thread_local std::vector<WPARAM> dispatched;
    return dispatched;
}

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kRecord) {
        Dispatched().push_back(wParam);
        // The doubled value travels back through SendMessageA, so a sender can tell that this
        // procedure answered: 21 returns as 42.
        return static_cast<LRESULT>(wParam * 2);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class WaitPumpingMessagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = RecordingProc;
        windowClass.lpszClassName = "MarlevoPumpingWaitTest";
        RegisterClassA(&windowClass);  // a second registration fails harmlessly
        m_window = CreateWindowExA(0, "MarlevoPumpingWaitTest", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                   nullptr);
        ASSERT_NE(m_window, nullptr);
        Dispatched().clear();
    }
    void TearDown() override
    {
        DestroyWindow(m_window);
        // The queue belongs to the thread and outlives the window. Draining it keeps leftovers, a
        // WM_QUIT included, from ending the next test's wait early.
        MSG message{};
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    HWND m_window = nullptr;
};

using Clock = std::chrono::steady_clock;

long long MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

TEST_F(WaitPumpingMessagesTest, ZeroDispatchesWhatIsWaitingAndReturns)
{
    for (WPARAM i = 1; i <= 3; ++i) ASSERT_TRUE(PostMessageA(m_window, kRecord, i, 0));
    const auto start = Clock::now();
    WaitPumpingMessages(0);
    // generous: a loaded machine can stall any thread for a while
    EXPECT_LT(MillisecondsSince(start), 1000);
    EXPECT_EQ(Dispatched(), (std::vector<WPARAM>{1, 2, 3}));
}

TEST_F(WaitPumpingMessagesTest, DispatchesMessagesArrivingDuringTheWaitAndWaitsItOut)
{
    HWND window = m_window;
    std::thread poster([window] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        PostMessageA(window, kRecord, 7, 0);
    });
    const auto start = Clock::now();
    WaitPumpingMessages(200);
    const long long elapsed = MillisecondsSince(start);
    poster.join();
    EXPECT_EQ(Dispatched(), (std::vector<WPARAM>{7}));
    // A wait that ended with the message would take about 30 ms and fail here; the 10 ms of slack
    // below 200 tolerates a timer that fires slightly early.
    EXPECT_GE(elapsed, 190);
    EXPECT_LT(elapsed, 2000);
}

TEST_F(WaitPumpingMessagesTest, ServesMessagesSentFromAnotherThread)
{
    HWND window = m_window;
    std::atomic<LRESULT> answer{0};
    std::thread sender([window, &answer] { answer = SendMessageA(window, kRecord, 21, 0); });
    const auto start = Clock::now();
    // The sender stays blocked inside SendMessageA until this thread serves the message, so
    // pumping has to come before the join.
    for (int i = 0; i < 100 && answer.load() == 0; ++i) WaitPumpingMessages(20);
    sender.join();
    EXPECT_EQ(answer.load(), 42);
    EXPECT_LT(MillisecondsSince(start), 2000);
}

TEST_F(WaitPumpingMessagesTest, QuitRequestEndsTheWaitAndStaysForTheMessageLoop)
{
    PostQuitMessage(7);
    const auto start = Clock::now();
    WaitPumpingMessages(10000);
    EXPECT_LT(MillisecondsSince(start), 5000);
    MSG message{};
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 7u);
}

// With an application object the wait pumps through it: messages are
// offered for pre-translation, and a WM_QUIT taken here ends Run afterwards.
class TranslatingApp : public CWinApp {
public:
    std::vector<UINT> offered;
    BOOL PreTranslateMessage(MSG* msg) override
    {
        offered.push_back(msg->message);
        return CWinApp::PreTranslateMessage(msg);
    }
};

TEST_F(WaitPumpingMessagesTest, ThroughTheApplicationsPumpAQuitIsKeptForRun)
{
    TranslatingApp app;
    ASSERT_TRUE(PostMessageA(m_window, kRecord, 1, 0));
    PostQuitMessage(9);
    WaitPumpingMessages(0);
    // WM_QUIT was waiting as well but is not expected here: it is not offered for pre-translation.
    EXPECT_EQ(app.offered, (std::vector<UINT>{kRecord}));
    EXPECT_EQ(Dispatched(), (std::vector<WPARAM>{1}));
    EXPECT_EQ(app.Run(), 9);  // returns at once with the kept code
}

}  // namespace
