/*
 * Wall time drives schedules and monotonic ticks drive durations, so setting the system clock
 * moves only the former.
 */
#include "processors/RecorderClock.h"

#include <chrono>

#include "platform/base/ProgramClock.h"

time_t CSystemRecorderClock::Now()
{
    return std::time(nullptr);
}

uint64_t CSystemRecorderClock::TickMs()
{
    const auto since = marlevo::base::ProgramClock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}
