#include "processors/RecorderClock.h"

#include <chrono>

time_t CSystemRecorderClock::Now()
{
    return std::time(nullptr);
}

uint64_t CSystemRecorderClock::TickMs()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}
