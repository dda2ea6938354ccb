/*
 * Converts dates between SYSTEMTIME and FILETIME and compares the results with known instants,
 * then checks the current time against the host's C clock. Since a FILETIME is a count of
 * 100-nanosecond ticks split into two 32-bit halves, AsValue joins them before anything is
 * compared. The tests share no state.
 */
#include <gtest/gtest.h>

#include <windows.h>

namespace {

ULONGLONG AsValue(const FILETIME& time)
{
    // The widening cast has to come before the shift, because shifting a 32-bit value by 32 is
    // undefined.
    return (ULONGLONG(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

TEST(KernelTime, KnownInstantsConvertBothWays)
{
    struct Case {
        SYSTEMTIME time;
        ULONGLONG fileTime;
        const char* why;
    } cases[] = {
        {{1601, 1, 1, 1, 0, 0, 0, 0}, 0ULL, "origin of FILETIME, a Monday"},
        {{1970, 1, 4, 1, 0, 0, 0, 0}, 116444736000000000ULL, "Unix epoch, a Thursday"},
        {{2000, 2, 2, 29, 12, 34, 56, 789}, 125963012967890000ULL, "leap day with milliseconds"},
        {{2038, 1, 2, 19, 3, 14, 8, 0}, 137919572480000000ULL, "past the 32-bit time_t limit"},
    };
    for (const auto& c : cases) {
        FILETIME fileTime;
        ASSERT_TRUE(SystemTimeToFileTime(&c.time, &fileTime)) << c.why;
        EXPECT_EQ(AsValue(fileTime), c.fileTime) << c.why;
        SYSTEMTIME back;
        ASSERT_TRUE(FileTimeToSystemTime(&fileTime, &back)) << c.why;
        EXPECT_EQ(back.wYear, c.time.wYear) << c.why;
        EXPECT_EQ(back.wMonth, c.time.wMonth) << c.why;
        EXPECT_EQ(back.wDay, c.time.wDay) << c.why;
        // The weekday is not an input to the first conversion, so a match here means it was worked
        // out again from the date.
        EXPECT_EQ(back.wDayOfWeek, c.time.wDayOfWeek) << c.why;
        EXPECT_EQ(back.wHour, c.time.wHour) << c.why;
        EXPECT_EQ(back.wMinute, c.time.wMinute) << c.why;
        EXPECT_EQ(back.wSecond, c.time.wSecond) << c.why;
        EXPECT_EQ(back.wMilliseconds, c.time.wMilliseconds) << c.why;
    }
}

TEST(KernelTime, InvalidDatesAreRefused)
{
    // Fields run year, month, weekday, day, so the third number is the weekday, left at 0.
    const SYSTEMTIME invalid[] = {
        {2001, 2, 0, 29, 0, 0, 0, 0},  // not a leap year
        {1900, 2, 0, 29, 0, 0, 0, 0},  // century rule
        {2024, 13, 0, 1, 0, 0, 0, 0},
        {1600, 12, 0, 31, 0, 0, 0, 0},  // before FILETIME's origin
        {2024, 1, 0, 1, 24, 0, 0, 0},
        {2024, 1, 0, 1, 0, 0, 0, 1000},
    };
    for (const auto& time : invalid) {
        FILETIME fileTime;
        EXPECT_FALSE(SystemTimeToFileTime(&time, &fileTime)) << time.wYear << "-" << time.wMonth << "-" << time.wDay;
    }
}

TEST(KernelTime, SystemTimeMatchesTheHostClock)
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // Ticks since 1601 minus the Unix epoch, at ten million per second: 125963012967890000 gives
    // 951827696.
    const ULONGLONG unixSeconds = (AsValue(now) - 116444736000000000ULL) / 10000000ULL;
    const ULONGLONG host = ULONGLONG(time(nullptr));
    // Subtracting the smaller from the larger keeps the unsigned difference from wrapping.
    EXPECT_LE(unixSeconds > host ? unixSeconds - host : host - unixSeconds, 2u);

    SYSTEMTIME local;
    GetLocalTime(&local);
    time_t hostNow = time(nullptr);
    tm hostLocal;
    localtime_r(&hostNow, &hostLocal);
    EXPECT_EQ(local.wYear, hostLocal.tm_year + 1900);
    EXPECT_EQ(local.wDayOfWeek, hostLocal.tm_wday);
}

}  // namespace
