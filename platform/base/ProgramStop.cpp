/*
 * Parses a stop request such as "2.5 TERM" into a wait and a signal number, and carries one out on
 * a detached thread that sleeps by the program clock before signalling its own process. Parsing
 * starts nothing itself: a refused text just yields an empty result.
 */
#include "platform/base/ProgramStop.h"

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>
#include <unistd.h>

namespace marlevo::base {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t';
}

}  // namespace

std::optional<ProgramStop> ReadProgramStop(const char* text)
{
    if (text == nullptr)
        return std::nullopt;
    char* end = nullptr;
    const double seconds = std::strtod(text, &end);
    // The range check also refuses NaN and the infinities, before any cast.
    constexpr double kLongestSeconds = std::chrono::duration<double>(kLongestStopWait).count();
    // An unmoved end means no number was found. The blank must follow directly, so "5TERM" and a
    // bare "5" are both refused.
    if (end == text || !(seconds >= 0.0 && seconds <= kLongestSeconds) || !IsSpace(*end))
        return std::nullopt;
    while (IsSpace(*end))
        ++end;
    std::string_view name(end);
    while (!name.empty() && IsSpace(name.back()))
        name.remove_suffix(1);
    ProgramStop stop;
    if (name == "TERM")
        stop.signal = SIGTERM;
    else if (name == "INT")
        stop.signal = SIGINT;
    else
        return std::nullopt;
    // Fractions below a microsecond are cut off here; 1.5 seconds becomes 1500000.
    stop.after = std::chrono::duration_cast<ProgramClock::duration>(std::chrono::duration<double>(seconds));
    return stop;
}

void StopAtProgramTime(const ProgramStop& stop)
{
    std::thread([stop] {
        SleepFor(stop.after);
        kill(getpid(), stop.signal);
    }).detach();
}

}  // namespace marlevo::base
