#include "platform/base/ProgramClock.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/base/ProcessActivity.h"
#include "platform/base/VirtualClock.h"

namespace marlevo::base {
namespace {

using std::chrono::microseconds;

// Real pauses of the clock's thread between two looks at the other threads.
constexpr microseconds kFirstPause{30};
constexpr microseconds kLongestPause{2000};
constexpr int kShortLooks = 64;  // looks at the first pause before it grows

int64_t MonotonicMicroseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// One timed wait in program time. `TryWake` ends the wait; it answers false
// when it cannot yet (the waiter still holds its lock) and is asked again.
class ClockWaiter {
public:
    explicit ClockWaiter(int64_t deadlineUs) : m_deadlineUs(deadlineUs) {}
    virtual ~ClockWaiter() = default;
    virtual bool TryWake() = 0;

    int64_t m_deadlineUs;
    bool m_woken = false;
};

// The waits of program time and the thread that moves the clock.
class ProgramTime {
public:
    static ProgramTime& Instance()
    {
        static ProgramTime* instance = new ProgramTime;  // threads may outlive statics
        return *instance;
    }

    std::atomic<bool> m_on{false};

    void Start()
    {
        std::lock_guard guard(m_lock);
        if (m_on.load())
            return;
        UseVirtualClock(ULONGLONG(MonotonicMicroseconds() / 1000));
        m_on = true;
        m_driver = std::thread([this] { Drive(); });
    }

    // Ends program time and the clock's thread; every wait still on it ends
    // as timed out.
    void Stop()
    {
        std::unique_lock lock(m_lock);
        if (!m_on.load())
            return;
        m_on = false;
        UseRealClock();
        m_changed.notify_one();
        for (;;) {
            bool pending = false;
            for (ClockWaiter* waiter : m_waiters)
                if (!waiter->m_woken) {
                    waiter->m_woken = waiter->TryWake();
                    pending = pending || !waiter->m_woken;
                }
            if (!pending)
                break;
            lock.unlock();
            std::this_thread::yield();
            lock.lock();
        }
        lock.unlock();
        m_driver.join();
    }

    // Registers the waiter; false when its deadline has already come.
    bool Add(ClockWaiter& waiter)
    {
        std::lock_guard guard(m_lock);
        if (waiter.m_deadlineUs <= VirtualClockMicroseconds())
            return false;
        m_waiters.push_back(&waiter);
        ++m_added;
        m_changed.notify_one();
        return true;
    }

    void Remove(ClockWaiter& waiter)
    {
        std::lock_guard guard(m_lock);
        m_waiters.erase(std::remove(m_waiters.begin(), m_waiters.end(), &waiter), m_waiters.end());
    }

private:
    // Wakes what is due; answers whether any of it could not be woken yet.
    bool WakeDue()
    {
        const int64_t now = VirtualClockMicroseconds();
        bool pending = false;
        for (ClockWaiter* waiter : m_waiters)
            if (!waiter->m_woken && waiter->m_deadlineUs <= now) {
                waiter->m_woken = waiter->TryWake();
                pending = pending || !waiter->m_woken;
            }
        return pending;
    }

    int64_t EarliestDeadline() const
    {
        int64_t earliest = INT64_MAX;
        for (const ClockWaiter* waiter : m_waiters)
            if (!waiter->m_woken)
                earliest = std::min(earliest, waiter->m_deadlineUs);
        return earliest;
    }

    void Drive()
    {
        ProcessActivity activity;
        std::unique_lock lock(m_lock);
        auto pause = kFirstPause;
        int looks = 0;  // since the last registration
        for (;;) {
            // Nothing to move to: wait for a deadline.
            m_changed.wait(lock, [this] { return !m_on.load() || EarliestDeadline() != INT64_MAX; });
            if (!m_on.load())
                return;
            const uint64_t added = m_added;
            lock.unlock();
            const bool idle = activity.OthersAsleep();
            lock.lock();
            if (!WakeDue() && idle && added == m_added) {
                const int64_t earliest = EarliestDeadline();
                const int64_t now = VirtualClockMicroseconds();
                if (earliest != INT64_MAX && earliest > now)
                    MoveVirtualClockQuietly(earliest - now);
                WakeDue();
                lock.unlock();
                NotifyClockAdvance();  // message queues see their due timers
                lock.lock();
                pause = kFirstPause;
                looks = 0;
            }
            // Looked at again when a thread starts its next timed wait (most
            // often the last one running going to sleep), else after a pause
            // that grows while threads keep running or waiting on other things.
            const uint64_t before = m_added;
            m_changed.wait_for(lock, pause, [&] { return m_added != before || !m_on.load(); });
            looks = m_added != before ? 0 : looks + 1;
            pause = looks < kShortLooks ? kFirstPause : std::min(pause * 2, kLongestPause);
        }
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<ClockWaiter*> m_waiters;
    uint64_t m_added = 0;  // waits registered so far
    std::thread m_driver;  // moves the clock while program time is on
};

// Keeps a waiter registered for the length of one wait.
class WaiterRegistration {
public:
    explicit WaiterRegistration(ClockWaiter& waiter) : m_waiter(waiter), m_added(ProgramTime::Instance().Add(waiter)) {}
    ~WaiterRegistration()
    {
        if (m_added)
            ProgramTime::Instance().Remove(m_waiter);
    }
    bool Added() const { return m_added; }
    WaiterRegistration(const WaiterRegistration&) = delete;
    WaiterRegistration& operator=(const WaiterRegistration&) = delete;

private:
    ClockWaiter& m_waiter;
    bool m_added;
};

class ConditionWaiter : public ClockWaiter {
public:
    ConditionWaiter(int64_t deadlineUs, std::condition_variable& condition, std::mutex& mutex)
        : ClockWaiter(deadlineUs), m_condition(condition), m_mutex(mutex)
    {
    }
    bool TryWake() override
    {
        // Holding the waiter's mutex means it is inside its wait, so the
        // notification cannot be lost.
        if (!m_mutex.try_lock())
            return false;
        m_condition.notify_all();
        m_mutex.unlock();
        return true;
    }

private:
    std::condition_variable& m_condition;
    std::mutex& m_mutex;
};

class PollWaiter : public ClockWaiter {
public:
    PollWaiter(int64_t deadlineUs, int wakeFile) : ClockWaiter(deadlineUs), m_wakeFile(wakeFile) {}
    bool TryWake() override
    {
        const uint64_t one = 1;
        return ::write(m_wakeFile, &one, sizeof one) == ssize_t(sizeof one) || errno == EAGAIN;
    }

private:
    int m_wakeFile;
};

int64_t Microseconds(ProgramClock::time_point point)
{
    return point.time_since_epoch().count();
}

}  // namespace

ProgramClock::time_point ProgramClock::now() noexcept
{
    if (ProgramTime::Instance().m_on.load(std::memory_order_relaxed))
        return time_point(duration(VirtualClockMicroseconds()));
    return time_point(duration(MonotonicMicroseconds()));
}

void UseProgramTime()
{
    ProgramTime::Instance().Start();
}

bool UseProgramTimeIfAsked()
{
    const char* asked = std::getenv(kProgramTimeVariable);
    if (asked != nullptr && std::strcmp(asked, "1") == 0)
        UseProgramTime();
    return IsProgramTime();
}

void EndProgramTime()
{
    ProgramTime::Instance().Stop();
}

bool IsProgramTime()
{
    return ProgramTime::Instance().m_on.load();
}

void SleepFor(ProgramClock::duration duration)
{
    SleepUntil(ProgramClock::now() + duration);
}

void SleepUntil(ProgramClock::time_point deadline)
{
    if (!IsProgramTime()) {
        const int64_t left = Microseconds(deadline) - MonotonicMicroseconds();
        if (left > 0)
            std::this_thread::sleep_for(microseconds(left));
        return;
    }
    std::mutex mutex;
    std::condition_variable condition;
    std::unique_lock lock(mutex);
    while (WaitUntil(condition, lock, deadline) == std::cv_status::no_timeout) {
    }
}

std::cv_status WaitUntil(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
                         ProgramClock::time_point deadline)
{
    if (!IsProgramTime()) {
        const auto steadyDeadline = std::chrono::steady_clock::time_point(microseconds(Microseconds(deadline)));
        return condition.wait_until(lock, steadyDeadline);
    }
    ConditionWaiter waiter(Microseconds(deadline), condition, *lock.mutex());
    WaiterRegistration registration(waiter);
    if (!registration.Added())
        return std::cv_status::timeout;
    condition.wait(lock);
    if (!IsProgramTime())
        return std::cv_status::timeout;  // program time has ended
    return ProgramClock::now() >= deadline ? std::cv_status::timeout : std::cv_status::no_timeout;
}

int PollFor(pollfd* descriptors, nfds_t count, int timeoutMs)
{
    if (!IsProgramTime() || timeoutMs < 0)
        return ::poll(descriptors, count, timeoutMs);
    const int64_t deadline = Microseconds(ProgramClock::now()) + int64_t(timeoutMs) * 1000;
    const int wakeFile = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFile < 0)
        return -1;
    std::vector<pollfd> all(descriptors, descriptors + count);
    all.push_back(pollfd{wakeFile, POLLIN, 0});
    int ready = 0;
    {
        PollWaiter waiter(deadline, wakeFile);
        WaiterRegistration registration(waiter);
        do {
            ready = registration.Added() ? ::poll(all.data(), all.size(), -1) : ::poll(all.data(), count, 0);
        } while (ready < 0 && errno == EINTR);
    }
    ::close(wakeFile);
    if (ready < 0)
        return ready;
    ready = 0;
    for (nfds_t i = 0; i < count; ++i) {
        descriptors[i].revents = all[i].revents;
        ready += all[i].revents != 0;
    }
    return ready;
}

}  // namespace marlevo::base
