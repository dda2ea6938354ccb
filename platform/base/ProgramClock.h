// The program's clock: every reading of time and every timed wait of the
// program goes through here. Normally it is the monotonic clock and the waits
// are the system's. In program time (switched on by the test harness) the
// clock is virtual for the whole process and moves by itself: whenever no
// thread of the process is running, it jumps to the earliest deadline of the
// waits below, so N seconds of the program take as long as their work.
// Threads waiting on anything else (a socket, a file, a message, a lock)
// count as waiting without a deadline.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <poll.h>

namespace marlevo::base {

// A std::chrono clock over the platform's clock, in microseconds: the
// monotonic clock, or the virtual one in program time. (A test's explicit
// virtual clock moves GetTickCount64 and the date only; this clock and the
// waits below stay real then.)
struct ProgramClock {
    using rep = int64_t;
    using period = std::micro;
    using duration = std::chrono::microseconds;
    using time_point = std::chrono::time_point<ProgramClock>;
    static constexpr bool is_steady = true;
    static time_point now() noexcept;
};

// The environment variable that switches program time on ("1").
inline constexpr const char* kProgramTimeVariable = "MARLEVO_PROGRAM_TIME";

// Switches program time on: the virtual clock starts at the monotonic
// clock's reading and the date at the system's time.
void UseProgramTime();
// Switches it on when the environment asks; answers whether it is on.
bool UseProgramTimeIfAsked();
// Back to the real clock (for tests): waits still on program time end as
// timed out.
void EndProgramTime();
bool IsProgramTime();

void SleepFor(ProgramClock::duration duration);
void SleepUntil(ProgramClock::time_point deadline);

// Waits on `condition` (with `lock` held) until it is notified or the clock
// reaches `deadline`, like std::condition_variable::wait_until.
std::cv_status WaitUntil(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
                         ProgramClock::time_point deadline);

template <class Ready>
bool WaitUntil(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
               ProgramClock::time_point deadline, Ready ready)
{
    while (!ready())
        if (WaitUntil(condition, lock, deadline) == std::cv_status::timeout)
            return ready();
    return true;
}

template <class Rep, class Period>
std::cv_status WaitFor(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
                       std::chrono::duration<Rep, Period> duration)
{
    return WaitUntil(condition, lock,
                     ProgramClock::now() + std::chrono::duration_cast<ProgramClock::duration>(duration));
}

template <class Rep, class Period, class Ready>
bool WaitFor(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
             std::chrono::duration<Rep, Period> duration, Ready ready)
{
    return WaitUntil(condition, lock,
                     ProgramClock::now() + std::chrono::duration_cast<ProgramClock::duration>(duration), ready);
}

// poll() whose time-out (milliseconds; negative for none) runs on the clock.
int PollFor(pollfd* descriptors, nfds_t count, int timeoutMs);

}  // namespace marlevo::base
