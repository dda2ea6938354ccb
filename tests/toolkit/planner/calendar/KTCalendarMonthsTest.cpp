/*
 * Checks the calendar's month arithmetic and its idea of today. Steps to the next or previous
 * month must stop at a latest or earliest date, and adding months to a date must keep the day
 * within the target month. Other tests cover the first day of the week from a locale digit and the
 * first date of a month counted from a starting one. Today is tested under a virtual clock that
 * each row sets, together with a time zone, before asking for the date.
 */
#include <gtest/gtest.h>

#include "platform/base/VirtualClock.h"
#include "platform/mfc/COleDateTime.h"
#include "platform/testkit/ScopedTimeZone.h"
#include "toolkit/planner/calendar/KTCalendarMonths.h"

namespace {

// The limit is the latest date in the forward test and the earliest in the backward one; it is
// compared by month, not by day.
struct MonthStep {
    const char* why;
    KTCalendarMonth from;
    COleDateTime limit;
    KTCalendarMonth expected;
};

// Month and year are checked apart, so a failure tells which of them went wrong, and why names the
// row.
void ExpectMonth(const KTCalendarMonth& expected, const KTCalendarMonth& actual, const char* why)
{
    EXPECT_EQ(expected.month, actual.month) << why;
    EXPECT_EQ(expected.year, actual.year) << why;
}

TEST(KTCalendarMonthsTest, NextMonthStopsAtTheLatestMonth)
{
    // The last row starts beyond its limit: December 2030 with a latest date in June 2030 comes
    // back to June instead of going on to January 2031.
    const MonthStep steps[] = {
        {"December 9997 is the last month by default", {12, 9997}, KTCalendarDefaultMaxDate(), {12, 9997}},
        {"a year end wraps to January", {12, 2026}, KTCalendarDefaultMaxDate(), {1, 2027}},
        {"a plain step", {3, 2027}, KTCalendarDefaultMaxDate(), {4, 2027}},
        {"up to the latest month", {2, 9997}, COleDateTime(9997, 3, 31, 23, 59, 59), {3, 9997}},
        {"not past the latest month", {3, 9997}, COleDateTime(9997, 3, 31, 23, 59, 59), {3, 9997}},
        {"a year end in the latest year takes its month", {12, 2030}, COleDateTime(2030, 6, 1, 0, 0, 0), {6, 2030}},
    };
    for (const MonthStep& step : steps) {
        ExpectMonth(step.expected, KTCalendarNextMonth(step.from, step.limit), step.why);
    }
}

TEST(KTCalendarMonthsTest, PreviousMonthStopsAtTheEarliestMonth)
{
    // June 2026 may step to May although the earliest date is 20 May, since part of that month is
    // still allowed.
    const MonthStep steps[] = {
        {"January 101 is the first month by default", {1, 101}, KTCalendarDefaultMinDate(), {1, 101}},
        {"a year start wraps to December", {1, 2027}, KTCalendarDefaultMinDate(), {12, 2026}},
        {"down to the earliest month", {6, 2026}, COleDateTime(2026, 5, 20, 0, 0, 0), {5, 2026}},
        {"not before the earliest month", {5, 2026}, COleDateTime(2026, 5, 20, 0, 0, 0), {5, 2026}},
    };
    for (const MonthStep& step : steps) {
        ExpectMonth(step.expected, KTCalendarPreviousMonth(step.from, step.limit), step.why);
    }
}

TEST(KTCalendarMonthsTest, LocaleDigitGivesTheFirstDayOfWeek)
{
    // The locale counts from Monday as '0' and the result from Sunday as 0, so the answer is
    // (digit + 1) modulo 7: 6 gives 0, 0 gives 1 and 5 gives 6.
    EXPECT_EQ(0, KTCalendarFirstDayFromLocaleDigit('6'));  // Sunday
    EXPECT_EQ(1, KTCalendarFirstDayFromLocaleDigit('0'));  // Monday
    EXPECT_EQ(6, KTCalendarFirstDayFromLocaleDigit('5'));  // Saturday
}

TEST(KTCalendarMonthsTest, MonthStepsKeepTheDayOfMonthWithinTheMonth)
{
    struct Row {
        const char* why;
        COleDateTime from;
        int months;
        COleDateTime expected;
    };
    // A day the target month lacks becomes that month's last: the 31st turns into 28 February 2027
    // but 29 February 2028. The day does not spill over into March, and hours and minutes are
    // carried along.
    const Row rows[] = {
        {"31 January to 28 February", COleDateTime(2027, 1, 31, 0, 0, 0), 1, COleDateTime(2027, 2, 28, 0, 0, 0)},
        {"leap year February", COleDateTime(2028, 1, 31, 0, 0, 0), 1, COleDateTime(2028, 2, 29, 0, 0, 0)},
        {"backwards over a year end", COleDateTime(2027, 1, 15, 0, 0, 0), -1, COleDateTime(2026, 12, 15, 0, 0, 0)},
        {"the time of day stays", COleDateTime(2027, 3, 31, 9, 30, 0), -1, COleDateTime(2027, 2, 28, 9, 30, 0)},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.expected, KTCalendarAddMonths(row.from, row.months)) << row.why;
    }
}

TEST(KTCalendarMonthsTest, MonthFirstDatesRunOverYearEnds)
{
    const KTCalendarMonth first{11, 2026};
    EXPECT_EQ(COleDateTime(2026, 11, 1, 0, 0, 0), KTCalendarMonthFirstDate(first, 0));
    EXPECT_EQ(COleDateTime(2027, 1, 1, 0, 0, 0), KTCalendarMonthFirstDate(first, 2));
    // Month 11 + 15 = 26, less two years of 12, is February 2028, so an offset may cross more than
    // one year end.
    EXPECT_EQ(COleDateTime(2028, 2, 1, 0, 0, 0), KTCalendarMonthFirstDate(first, 15));
}

// Today is the local day of the wall clock's instant.
class KTCalendarTodayTest : public ::testing::Test {
protected:
    // The virtual clock has to be in use before a row can set its time. TearDown returns to the
    // real clock, so later tests are not left with a fixed one.
    void SetUp() override { marlevo::base::UseVirtualClock(0); }
    void TearDown() override { marlevo::base::UseRealClock(); }
};

TEST_F(KTCalendarTodayTest, TodayFollowsTheLocalMidnight)
{
    struct Row {
        const char* zone;
        // SYSTEMTIME lists the day of the week before the day: {2026, 10, 6, 3, ...} is Saturday,
        // 3 October.
        SYSTEMTIME utc;
        COleDateTime expected;
    };
    // 13:29:59 UTC at +10:30 is 23:59:59 on the 3rd, and one second later it is the 4th. Los
    // Angeles at -7 is still at 23:59:59 on the 2nd, while Kiritimati at +14 has just reached
    // midnight of the 4th.
    const Row rows[] = {
        // local midnight at +10:30, the night before daylight saving starts
        {"Australia/Lord_Howe", {2026, 10, 6, 3, 13, 29, 59, 0}, COleDateTime(2026, 10, 3, 0, 0, 0)},
        {"Australia/Lord_Howe", {2026, 10, 6, 3, 13, 30, 0, 0}, COleDateTime(2026, 10, 4, 0, 0, 0)},
        {"America/Los_Angeles", {2026, 10, 6, 3, 6, 59, 59, 0}, COleDateTime(2026, 10, 2, 0, 0, 0)},
        {"Pacific/Kiritimati", {2026, 10, 6, 3, 10, 0, 0, 0}, COleDateTime(2026, 10, 4, 0, 0, 0)},
        {"UTC", {2026, 12, 4, 31, 23, 59, 59, 0}, COleDateTime(2026, 12, 31, 0, 0, 0)},
    };
    for (const Row& row : rows) {
        // Lives for one pass of the loop, so each row's zone is in force when today is asked for
        // and is restored before the next row.
        marlevo::testkit::ScopedTimeZone zone(row.zone);
        ASSERT_TRUE(marlevo::base::SetVirtualSystemTime(row.utc));
        EXPECT_EQ(row.expected, KTCalendarToday()) << row.zone << " " << row.utc.wHour << ":" << row.utc.wMinute;
    }
}

}  // namespace
