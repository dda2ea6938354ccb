// The date and time of day on the virtual clock: a set UTC instant read
// through every function that gives the date, in several zones, on both sides
// of their daylight-saving changes, before and after advancing the clock.
#include <gtest/gtest.h>

#include <afx.h>

#include <ctime>

#include "platform/base/VirtualClock.h"
#include "platform/testkit/ScopedTimeZone.h"

namespace {

using marlevo::testkit::ScopedTimeZone;
namespace base = marlevo::base;

// The FILETIME value of Unix second 0, in units of 100 ns. Subtracting it and dividing by
// 10,000,000 gives Unix seconds.
constexpr ULONGLONG kFileTimeAtUnixEpoch = 116444736000000000ULL;

struct Clock {
    int year, month, day, hour, minute, second;
};

bool operator==(const Clock& a, const Clock& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
           a.second == b.second;
}

// GoogleTest uses this to print both values when a comparison of two Clocks fails.
std::ostream& operator<<(std::ostream& out, const Clock& c)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute,
                  c.second);
    return out << text;
}

Clock FromSystemTime(const SYSTEMTIME& t)
{
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

// Goes through FILETIME, so the current time zone plays no part. `utc` must be a valid date from
// 1970 on, because the subtraction is unsigned. One second past midnight on 1 January 1970 gives
// the epoch value plus 10,000,000, hence 1.
time_t UnixSeconds(const Clock& utc)
{
    SYSTEMTIME time{WORD(utc.year), WORD(utc.month), 0, WORD(utc.day), WORD(utc.hour), WORD(utc.minute),
                    WORD(utc.second), 0};
    FILETIME fileTime;
    SystemTimeToFileTime(&time, &fileTime);
    const ULONGLONG value = (ULONGLONG(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime;
    return time_t((value - kFileTimeAtUnixEpoch) / 10000000ULL);
}

// Every way the program reads "now" must give `utc` and, in the zone, `local`.
void ExpectNow(const Clock& utc, const Clock& local, const std::string& why)
{
    const time_t seconds = UnixSeconds(utc);
    time_t stored = 0;
    EXPECT_EQ(time(&stored), seconds) << why;
    EXPECT_EQ(stored, seconds) << why;

    FILETIME fileTime;
    GetSystemTimeAsFileTime(&fileTime);
    const ULONGLONG value = (ULONGLONG(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime;
    // Compared to the full 100 ns, so ExpectNow suits only instants that fall on a whole second.
    // The callers set zero milliseconds and advance by 2000.
    EXPECT_EQ(value, kFileTimeAtUnixEpoch + ULONGLONG(seconds) * 10000000ULL) << why;

    SYSTEMTIME system;
    GetSystemTime(&system);
    EXPECT_EQ(FromSystemTime(system), utc) << why;

    SYSTEMTIME localTime;
    GetLocalTime(&localTime);
    EXPECT_EQ(FromSystemTime(localTime), local) << why;

    // COleDateTime is filled with local time, so only its fields are compared, and only with
    // `local`.
    const COleDateTime ole = COleDateTime::GetCurrentTime();
    EXPECT_EQ((Clock{ole.GetYear(), ole.GetMonth(), ole.GetDay(), ole.GetHour(), ole.GetMinute(), ole.GetSecond()}),
              local)
        << why;

    const CTime mfc = CTime::GetCurrentTime();
    // CTime keeps UTC seconds and converts to the zone in its getters, so the stored value and the
    // fields are checked separately.
    EXPECT_EQ(mfc.GetTime(), int64_t(seconds)) << why;
    EXPECT_EQ((Clock{mfc.GetYear(), mfc.GetMonth(), mfc.GetDay(), mfc.GetHour(), mfc.GetMinute(), mfc.GetSecond()}),
              local)
        << why;
}

class VirtualWallClock : public ::testing::Test {
protected:
    void SetUp() override { base::UseVirtualClock(5000); }
    // The choice of clock outlasts the fixture object, so the real clock is put back for the tests
    // that follow.
    void TearDown() override { base::UseRealClock(); }
};

// One second before a change, then two seconds later: the zone's offset is
// different on each side.
TEST_F(VirtualWallClock, EachFunctionGivesTheZonesLocalTimeEitherSideOfAChange)
{
    // Each row holds the same two UTC instants, two seconds apart, as seen in its zone. In Berlin
    // in March, 00:59:59 UTC is 01:59:59 at +1 hour, and 01:00:01 UTC is 03:00:01 at +2. On Lord
    // Howe in April, 14:59:59 UTC is 01:59:59 the next day at +11, and 15:00:01 UTC is 01:30:01 at
    // +10:30.
    struct Case {
        const char* zone;
        Clock utcBefore;
        Clock localBefore;
        Clock utcAfter;
        Clock localAfter;
        const char* change;
    } cases[] = {
        {"UTC", {2026, 3, 29, 0, 59, 59}, {2026, 3, 29, 0, 59, 59}, {2026, 3, 29, 1, 0, 1}, {2026, 3, 29, 1, 0, 1},
         "no change at all"},
        {"Europe/Berlin", {2026, 3, 29, 0, 59, 59}, {2026, 3, 29, 1, 59, 59}, {2026, 3, 29, 1, 0, 1},
         {2026, 3, 29, 3, 0, 1}, "summer time begins: 02:00 becomes 03:00"},
        {"Europe/Berlin", {2026, 10, 25, 0, 59, 59}, {2026, 10, 25, 2, 59, 59}, {2026, 10, 25, 1, 0, 1},
         {2026, 10, 25, 2, 0, 1}, "summer time ends: 03:00 becomes 02:00 again"},
        {"Australia/Lord_Howe", {2026, 4, 4, 14, 59, 59}, {2026, 4, 5, 1, 59, 59}, {2026, 4, 4, 15, 0, 1},
         {2026, 4, 5, 1, 30, 1}, "half-hour summer time ends: 02:00 becomes 01:30"},
        {"Australia/Lord_Howe", {2026, 10, 3, 15, 29, 59}, {2026, 10, 4, 1, 59, 59}, {2026, 10, 3, 15, 30, 1},
         {2026, 10, 4, 2, 30, 1}, "half-hour summer time begins: 02:00 becomes 02:30"},
        {"Australia/Lord_Howe", {2026, 12, 31, 12, 59, 59}, {2026, 12, 31, 23, 59, 59}, {2026, 12, 31, 13, 0, 1},
         {2027, 1, 1, 0, 0, 1}, "a new year in summer time, ahead of UTC's"},
    };
    for (const Case& c : cases) {
        // Made inside the loop and ahead of the clock calls, so the row's zone is in force for all
        // of its checks.
        const ScopedTimeZone zone(c.zone);
        const std::string why = std::string(c.zone) + ", " + c.change;
        SYSTEMTIME before{WORD(c.utcBefore.year), WORD(c.utcBefore.month), 0, WORD(c.utcBefore.day),
                          WORD(c.utcBefore.hour), WORD(c.utcBefore.minute), WORD(c.utcBefore.second), 0};
        ASSERT_TRUE(base::SetVirtualSystemTime(before)) << why;
        ExpectNow(c.utcBefore, c.localBefore, why + " (before)");
        // Crosses the change by moving the clock and not by setting a new instant, so the offset
        // has to be worked out afresh at each reading.
        base::AdvanceVirtualClock(2000);
        ExpectNow(c.utcAfter, c.localAfter, why + " (after advancing the clock)");
    }
}

TEST_F(VirtualWallClock, TheInstantStandsStillUntilTheClockMovesAndKeepsItsMilliseconds)
{
    // The argument is in milliseconds: 1,790,000,000 seconds and 250 ms.
    base::SetVirtualUtc(1'790'000'000'250LL);
    SYSTEMTIME first;
    GetSystemTime(&first);
    SYSTEMTIME again;
    GetSystemTime(&again);
    EXPECT_EQ(FromSystemTime(first), FromSystemTime(again));
    EXPECT_EQ(first.wMilliseconds, 250);

    // 250 + 1750 makes exactly 2000 ms, so the milliseconds return to 0 and the seconds go up by
    // two.
    base::AdvanceVirtualClock(1750);
    SYSTEMTIME later;
    GetSystemTime(&later);
    EXPECT_EQ(later.wMilliseconds, 0);
    EXPECT_EQ(time(nullptr), time_t(1'790'000'002));
}

TEST_F(VirtualWallClock, SwitchingOnStartsAtTheSystemsTimeAndSwitchingOffGoesBackToIt)
{
    timespec system;
    clock_gettime(CLOCK_REALTIME, &system);
    // SetUp has switched the virtual clock on without setting an instant, so this reads its
    // starting value. One second of difference is allowed because the two readings can fall on
    // either side of a second.
    EXPECT_LE(std::abs(int64_t(time(nullptr)) - int64_t(system.tv_sec)), 1);

    // The Unix epoch is far from the present, so a clock that failed to switch back would show at
    // once.
    base::SetVirtualUtc(0);
    EXPECT_EQ(time(nullptr), 0);
    base::UseRealClock();
    clock_gettime(CLOCK_REALTIME, &system);
    EXPECT_LE(std::abs(int64_t(time(nullptr)) - int64_t(system.tv_sec)), 1);

    // Setting the instant is a virtual clock's business only.
    base::SetVirtualUtc(0);
    // The real clock is on here. Had the call above taken effect, time would return 0 and not a
    // present-day value.
    EXPECT_GT(time(nullptr), time_t(1'700'000'000));
    EXPECT_FALSE(base::IsVirtualClock());
}

TEST_F(VirtualWallClock, AnInvalidDateIsRefusedAndTheInstantKept)
{
    base::SetVirtualUtc(1'790'000'000'000LL);
    // The third field is the day of the week, so this is 30 February.
    const SYSTEMTIME invalid{2026, 2, 0, 30, 0, 0, 0, 0};
    // Cleared first, so the error read below must come from the refused call.
    SetLastError(0);
    EXPECT_FALSE(base::SetVirtualSystemTime(invalid));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(time(nullptr), time_t(1'790'000'000));
}

}  // namespace
