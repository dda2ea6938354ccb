// A stop at a moment of program time, for the test harness: with program time
// on, MARLEVO_STOP_SIGNAL="SECONDS SIGNAL" (SIGNAL TERM or INT) has the
// program send itself that signal once its clock has run SECONDS, so the
// signal reaches the same watcher as one from outside and the program takes
// its normal shut-down path at a moment the test chose.
#pragma once

#include <optional>

#include "platform/base/ProgramClock.h"

namespace marlevo::base {

inline constexpr const char* kStopSignalVariable = "MARLEVO_STOP_SIGNAL";

// The longest wait asked for: a day.
inline constexpr ProgramClock::duration kLongestStopWait = std::chrono::hours(24);

struct ProgramStop {
    ProgramClock::duration after{};
    int signal = 0;  // SIGTERM or SIGINT
};

// Reads "SECONDS SIGNAL": SECONDS a number from 0 to a day (fractions
// allowed), SIGNAL "TERM" or "INT", nothing after. Anything else — no text,
// no number, NaN, an infinity, a negative or longer wait, another signal,
// more words — asks for no stop.
std::optional<ProgramStop> ReadProgramStop(const char* text);

// Sends the stop's signal to this process once the program clock has run
// its wait, from a thread of its own (detached).
void StopAtProgramTime(const ProgramStop& stop);

}  // namespace marlevo::base
