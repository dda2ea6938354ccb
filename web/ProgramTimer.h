// An Asio timer on the program's clock. In program time the clock is virtual
// and Asio's own wait cannot see it move, so a wait for a timer lasts at most
// a few real hundredths of a second before the timers are looked at again
// (the program's timers, request deadlines and retries, are not that tight).
#pragma once

#include <algorithm>
#include <chrono>

#include <boost/asio/basic_waitable_timer.hpp>

#include "platform/base/ProgramClock.h"

namespace marlevo {

struct ProgramWaitTraits {
    using clock = base::ProgramClock;
    static constexpr clock::duration kLongestProgramTimeWait = std::chrono::milliseconds(50);

    static clock::duration to_wait_duration(const clock::duration& duration)
    {
        return base::IsProgramTime() ? std::min(duration, kLongestProgramTimeWait) : duration;
    }
    static clock::duration to_wait_duration(const clock::time_point& deadline)
    {
        return to_wait_duration(deadline - clock::now());
    }
};

using ProgramTimer = boost::asio::basic_waitable_timer<base::ProgramClock, ProgramWaitTraits>;

}  // namespace marlevo
