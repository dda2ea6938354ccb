/*
 * Turns UTC second counts into log texts. The date and time formatters go through LogLocalTime,
 * which converts by way of Windows file times. FormatClearedText joins a date text and a duration
 * text, and supplies the opening bracket that FormatLogDuration closes.
 */
#include "ui/log/LogTimeText.h"

#include <cstdio>

namespace {

constexpr int64_t kLogFileTimeTicksPerSecond = 10000000;
constexpr int64_t kLogFileTimeEpochSeconds = 11644473600;  // 1601-01-01 to 1970-01-01
constexpr int64_t kLogSecondsPerHour = 3600;
constexpr int64_t kLogSecondsPerMinute = 60;

}  // namespace

SYSTEMTIME LogLocalTime(int64_t utcSeconds)
{
    // File times count 100-nanosecond ticks from 1601, so the epoch offset is added before
    // scaling: second 0 gives 116444736000000000 ticks, then split into two 32-bit halves.
    const uint64_t ticks = static_cast<uint64_t>(utcSeconds + kLogFileTimeEpochSeconds) * kLogFileTimeTicksPerSecond;
    const FILETIME utc{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
    FILETIME local;
    SYSTEMTIME result{};
    // If either conversion fails, the current local time stands in.
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &result))
        GetLocalTime(&result);
    return result;
}

std::string FormatLogDateTime(int64_t utcSeconds)
{
    const SYSTEMTIME t = LogLocalTime(utcSeconds);
    char text[64];
    std::snprintf(text, sizeof text, "%.2d/%.2d/%.4d %.2d:%.2d:%.2d", t.wDay, t.wMonth, t.wYear, t.wHour, t.wMinute,
                  t.wSecond);
    return text;
}

std::string FormatLogDate(int64_t utcSeconds)
{
    const SYSTEMTIME t = LogLocalTime(utcSeconds);
    char text[32];
    std::snprintf(text, sizeof text, "%.2d/%.2d/%.4d", t.wDay, t.wMonth, t.wYear);
    return text;
}

std::string FormatLogTimeOfDay(int64_t utcSeconds)
{
    const SYSTEMTIME t = LogLocalTime(utcSeconds);
    char text[32];
    std::snprintf(text, sizeof text, "%.2d:%.2d:%.2d", t.wHour, t.wMinute, t.wSecond);
    return text;
}

std::string FormatLogDuration(int64_t seconds)
{
    // Zero and negative spans become 1. For example, 3723 gives "01:02:03)", 123 gives "02:03
    // mins)" and 5 gives "5 secs)".
    const int64_t d = seconds < 1 ? 1 : seconds;
    const int h = static_cast<int>(d / kLogSecondsPerHour);
    const int m = static_cast<int>(d % kLogSecondsPerHour / kLogSecondsPerMinute);
    const int s = static_cast<int>(d % kLogSecondsPerMinute);
    char text[48];
    if (h >= 1)
        std::snprintf(text, sizeof text, "%.2d:%.2d:%.2d)", h, m, s);
    else if (m >= 1)
        std::snprintf(text, sizeof text, "%.2d:%.2d mins)", m, s);
    else
        std::snprintf(text, sizeof text, "%d secs)", s);
    return text;
}

std::string FormatClearedText(int64_t time, int64_t clearedTime)
{
    return FormatLogDateTime(clearedTime) + " (" + FormatLogDuration(clearedTime - time);
}
