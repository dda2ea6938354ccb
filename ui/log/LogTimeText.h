// The log's texts of times and durations, in local time.
#pragma once

#include <cstdint>
#include <string>

#include <windows.h>

// The local time of a UTC second count.
SYSTEMTIME LogLocalTime(int64_t utcSeconds);
// "dd/mm/yyyy hh:mm:ss".
std::string FormatLogDateTime(int64_t utcSeconds);
// "dd/mm/yyyy".
std::string FormatLogDate(int64_t utcSeconds);
// "hh:mm:ss".
std::string FormatLogTimeOfDay(int64_t utcSeconds);
// "5 secs)", "02:03 mins)" or "01:02:03)"; a duration under 1 second counts as 1.
std::string FormatLogDuration(int64_t seconds);
// "dd/mm/yyyy hh:mm:ss (" of the clearing time, then the duration since `time`.
std::string FormatClearedText(int64_t time, int64_t clearedTime);
