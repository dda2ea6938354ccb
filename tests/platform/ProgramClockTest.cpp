// Program time: every kind of timed wait wakes at its deadline on the virtual
// clock, in deadline order, whatever the number of threads; a thread at work
// holds the clock; and with program time off every wait is a real one.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/base/ProgramClock.h"
#include "platform/base/VirtualClock.h"

namespace {

namespace base = marlevo::base;
using base::ProgramClock;
using std::chrono::milliseconds;

// Each value stands for one blocking call. WaitFor turns it into that call and Name into words for
// a failure message, so a new value needs a case in both and a place in the two lists of waits
// below.
enum class Wait { Sleep, EventWait, ConditionWait, TimerMessage, SocketWait };

const char* Name(Wait wait)
{
    switch (wait) {
    case Wait::Sleep: return "Sleep";
    case Wait::EventWait: return "timed event wait";
    case Wait::ConditionWait: return "condition wait";
    case Wait::TimerMessage: return "timer message";
    case Wait::SocketWait: return "socket wait";
    }
    // Reached only by a value outside the enum, since each named one returns from the switch.
    return "?";
}

// The port stays 0, so the kernel picks a free one that nobody is told, and no datagram is
// expected. The caller owns the descriptor and must close it.
int UdpSocketOnLoopback()
{
    const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    return socket;
}

// Waits `ms` the given way, nothing ever ending the wait early; answers
// whether the wait ended as a time-out.
bool WaitFor(Wait wait, DWORD ms)
{
    switch (wait) {
    case Wait::Sleep:
        Sleep(ms);
        return true;
    case Wait::EventWait: {
        // Manual-reset and created unsignalled; no code sets it, so only the time-out can end the
        // wait.
        const HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        const DWORD result = WaitForSingleObject(event, ms);
        CloseHandle(event);
        return result == WAIT_TIMEOUT;
    }
    case Wait::ConditionWait: {
        std::mutex mutex;
        std::condition_variable condition;
        std::unique_lock lock(mutex);
        // The predicate never holds, so a notification or a spurious wake cannot pass for success;
        // false means the deadline came.
        return !base::WaitFor(condition, lock, milliseconds(ms), [] { return false; });
    }
    case Wait::TimerMessage: {
        // Without a window the timer posts to the calling thread's own queue, so several threads
        // can wait this way side by side. The timer repeats, so it must be killed by the id
        // returned here.
        const UINT_PTR timer = SetTimer(nullptr, 0, ms, nullptr);
        MSG message{};
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        KillTimer(nullptr, timer);
        // GetMessage can also answer 0 or -1, which is why the result is compared with TRUE.
        return got == TRUE && message.message == WM_TIMER;
    }
    case Wait::SocketWait: {
        pollfd descriptor{UdpSocketOnLoopback(), POLLIN, 0};
        const int ready = base::PollFor(&descriptor, 1, int(ms));
        ::close(descriptor.fd);
        return ready == 0;
    }
    }
    return false;
}

int64_t ProgramMs()
{
    return std::chrono::duration_cast<milliseconds>(ProgramClock::now().time_since_epoch()).count();
}

// Reads the system's clock directly, so it shows real time even while program time is on. 12 s and
// 345678901 ns give 12345.
int64_t MonotonicMs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Program time is process-wide, so it is ended after each test; ProgramClockOff relies on finding
// it off.
class ProgramClockTest : public ::testing::Test {
protected:
    void SetUp() override { base::UseProgramTime(); }
    void TearDown() override { base::EndProgramTime(); }
};

TEST_F(ProgramClockTest, EachWaitWakesAtItsDeadlineInDeadlineOrder)
{
    const Wait waits[] = {Wait::Sleep, Wait::EventWait, Wait::ConditionWait, Wait::TimerMessage, Wait::SocketWait};
    for (const Wait wait : waits) {
        for (const int threads : {1, 2, 4}) {
            std::mutex lock;
            std::vector<int> order;
            std::vector<int64_t> woke(threads, -1);
            // Chars rather than bools: vector<bool> packs its elements into shared bits, and
            // threads writing neighbouring ones would race.
            std::vector<char> timedOut(threads, 0);
            const int64_t start = ProgramMs();
            std::vector<std::thread> running;
            // The first thread started waits longest.
            for (int i = 0; i < threads; ++i)
                running.emplace_back([&, i] {
                    // With four threads the waits are 400, 300, 200 and 100 ms, so starting order
                    // is the reverse of deadline order.
                    timedOut[i] = WaitFor(wait, DWORD((threads - i) * 100));
                    woke[i] = ProgramMs() - start;
                    std::lock_guard guard(lock);
                    order.push_back(i);
                });
            for (std::thread& thread : running)
                thread.join();
            std::vector<int> byDeadline(threads);
            for (int i = 0; i < threads; ++i)
                byDeadline[i] = threads - 1 - i;
            EXPECT_EQ(order, byDeadline) << Name(wait) << ", " << threads << " threads";
            for (int i = 0; i < threads; ++i) {
                EXPECT_TRUE(timedOut[i]) << Name(wait) << ", thread " << i;
                // Exact equality is possible only because the clock stands still while a woken
                // thread is still working.
                EXPECT_EQ(woke[i], (threads - i) * 100) << Name(wait) << ", thread " << i << " of " << threads;
            }
        }
    }
}

TEST_F(ProgramClockTest, AThreadAtWorkHoldsTheClock)
{
    std::atomic<bool> done{false};
    const int64_t start = ProgramMs();
    std::thread worker([&] {
        // Real work, however long it takes, takes no program time.
        const int64_t until = MonotonicMs() + 30;
        // Spins for 30 real ms without a wait. A clock running in real time would wake the 10 ms
        // sleeper well before `done` is set.
        while (MonotonicMs() < until) {
        }
        done = true;
    });
    bool doneAtWake = false;
    std::thread sleeper([&] {
        Sleep(10);
        doneAtWake = done.load();
    });
    sleeper.join();
    worker.join();
    EXPECT_TRUE(doneAtWake);
    EXPECT_EQ(ProgramMs() - start, 10);
}

TEST_F(ProgramClockTest, TheTickCountAndTheDateMoveWithIt)
{
    const ULONGLONG ticks = GetTickCount64();
    const time_t date = time(nullptr);
    // Whole seconds, so the date moves by exactly 5 whatever fraction of a second it started in.
    Sleep(5000);
    EXPECT_EQ(GetTickCount64() - ticks, 5000u);
    EXPECT_EQ(time(nullptr) - date, 5);
}

TEST(ProgramClockOff, EveryWaitIsARealOneAndTheClocksAreTheSystems)
{
    ASSERT_FALSE(base::IsProgramTime());
    const Wait waits[] = {Wait::Sleep, Wait::EventWait, Wait::ConditionWait, Wait::TimerMessage, Wait::SocketWait};
    for (const Wait wait : waits) {
        const int64_t real = MonotonicMs();
        const int64_t program = ProgramMs();
        const ULONGLONG ticks = GetTickCount64();
        EXPECT_TRUE(WaitFor(wait, 20)) << Name(wait);
        const int64_t elapsed = MonotonicMs() - real;
        EXPECT_GE(elapsed, 20) << Name(wait);
        // The 2 ms allow for readings cut to whole milliseconds and for the clocks being read one
        // after another.
        EXPECT_NEAR(double(ProgramMs() - program), double(elapsed), 2.0) << Name(wait);
        EXPECT_NEAR(double(GetTickCount64() - ticks), double(elapsed), 2.0) << Name(wait);
    }
    timespec system;
    clock_gettime(CLOCK_REALTIME, &system);
    // One second of slack, as the second may turn between the two readings.
    EXPECT_LE(std::abs(int64_t(time(nullptr)) - int64_t(system.tv_sec)), 1);
}

}  // namespace
