/*
 * Checks COleDateTime and COleDateTimeSpan, which keep a date or a duration as a double counting
 * days. Tests build values from components, raw doubles, SYSTEMTIME or text, then compare the
 * stored number, the parts read back and the status. The status runs through everything: invalid
 * or null values have their own results in accessors, comparisons, arithmetic and Format. The edge
 * tests take their values and the date limits from the shared EdgeValues tables.
 */
#include <gtest/gtest.h>

#include <afx.h>

#include <cmath>
#include <ctime>

#include "platform/testkit/EdgeValues.h"

namespace {

// One day is 1.0, so a second is 1/86400 of it.
constexpr double kSecond = 1.0 / 86400.0;

TEST(COleDateTime, ComponentsGiveTheAutomationDayNumber)
{
    const COleDateTime t(2024, 3, 5, 13, 2, 3);
    ASSERT_EQ(t.GetStatus(), COleDateTime::valid);
    // 13:02:03 is 46923 seconds, about 0.543 of a day. The tolerance of 1e-9 day is under a tenth
    // of a millisecond.
    EXPECT_NEAR(t.m_dt, 45356.0 + (13 * 3600 + 2 * 60 + 3) * kSecond, 1e-9);
    EXPECT_EQ(t.GetYear(), 2024);
    EXPECT_EQ(t.GetMonth(), 3);
    EXPECT_EQ(t.GetDay(), 5);
    EXPECT_EQ(t.GetHour(), 13);
    EXPECT_EQ(t.GetMinute(), 2);
    EXPECT_EQ(t.GetSecond(), 3);
    // This count starts with Sunday as 1, unlike SYSTEMTIME's wDayOfWeek, which starts at 0.
    EXPECT_EQ(t.GetDayOfWeek(), 3);  // a Tuesday
    // 31 days of January, 29 of February in a leap year, and 5.
    EXPECT_EQ(t.GetDayOfYear(), 65);
    // Day 0 is 30 December 1899, which puts 1 January 1900 at 2.
    EXPECT_DOUBLE_EQ(COleDateTime(1899, 12, 30, 0, 0, 0).m_dt, 0.0);
    EXPECT_DOUBLE_EQ(COleDateTime(1900, 1, 1, 0, 0, 0).m_dt, 2.0);
}

TEST(COleDateTime, BeforeTheEpochTheFractionStillAddsTime)
{
    const COleDateTime t(1899, 12, 29, 6, 0, 0);
    // The whole part counts days back and the fraction counts time forward within that day: day -1
    // at 06:00 is -1.25, not -0.75.
    EXPECT_DOUBLE_EQ(t.m_dt, -1.25);
    const COleDateTime back(-1.25);
    EXPECT_EQ(back.GetDay(), 29);
    EXPECT_EQ(back.GetHour(), 6);
    // Crossing the epoch in both directions.
    EXPECT_DOUBLE_EQ((back + COleDateTimeSpan(1, 0, 0, 0)).m_dt, 0.25);
    // Arithmetic on the raw doubles goes wrong across the epoch. Noon on day 0 less one day is
    // noon on day -1, which is -1.5, while 0.5 - 1 gives -0.5. Likewise 0.25 and -1.25 are both
    // 06:00 on neighbouring days, so they lie 1.0 apart and not 1.5.
    EXPECT_DOUBLE_EQ((COleDateTime(0.5) - COleDateTimeSpan(1, 0, 0, 0)).m_dt, -1.5);
    EXPECT_NEAR((COleDateTime(0.25) - back).m_span, 1.0, 1e-12);
    EXPECT_TRUE(back < COleDateTime(-0.5));  // -0.5 reads as 30 December 12:00, like 0.5
}

TEST(COleDateTime, InvalidComponentsAndRange)
{
    EXPECT_EQ(COleDateTime(2023, 2, 29, 0, 0, 0).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(COleDateTime(2024, 2, 29, 0, 0, 0).GetStatus(), COleDateTime::valid);
    EXPECT_EQ(COleDateTime(2024, 13, 1, 0, 0, 0).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(COleDateTime(2024, 1, 1, 24, 0, 0).GetStatus(), COleDateTime::invalid);
    // The accepted years run from 100 to 9999, so year 99 is refused and not read as 1999.
    EXPECT_EQ(COleDateTime(99, 12, 31, 0, 0, 0).GetStatus(), COleDateTime::invalid);
    const COleDateTime first(100, 1, 1, 0, 0, 0);
    const COleDateTime last(9999, 12, 31, 23, 59, 59);
    EXPECT_EQ(first.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(last.GetStatus(), COleDateTime::valid);
    // One second beyond either end of the range makes the result invalid; it is not clamped.
    EXPECT_EQ((last + COleDateTimeSpan(0, 0, 0, 1)).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ((first - COleDateTimeSpan(0, 0, 0, 1)).GetStatus(), COleDateTime::invalid);
    const COleDateTime bad(2023, 2, 29, 0, 0, 0);
    // An invalid date answers -1 for its parts, so callers can tell it from a real value.
    EXPECT_EQ(bad.GetYear(), -1);
    EXPECT_EQ(bad.GetDayOfWeek(), -1);
    SYSTEMTIME st{};
    EXPECT_FALSE(bad.GetAsSystemTime(st));
}

TEST(COleDateTime, ComponentsRoundToTheNearestSecond)
{
    // 86399.6 seconds round up to 86400, which has to carry into the next day: 6 March at 00:00,
    // not 5 March with an hour of 24.
    const COleDateTime almostMidnight(45356.0 + 86399.6 * kSecond);
    EXPECT_EQ(almostMidnight.GetDay(), 6);
    EXPECT_EQ(almostMidnight.GetHour(), 0);
    const COleDateTime justAfter(45356.0 + 0.4 * kSecond);
    EXPECT_EQ(justAfter.GetDay(), 5);
    EXPECT_EQ(justAfter.GetSecond(), 0);
}

TEST(COleDateTime, EqualityWithinHalfASecondAndStatusRules)
{
    const COleDateTime a(45356.0);
    EXPECT_TRUE(a == COleDateTime(45356.0 + 0.4 * kSecond));
    EXPECT_FALSE(a == COleDateTime(45356.0 + 0.6 * kSecond));
    // Ordering follows the same half-second tolerance as equality: 0.6 seconds later is greater,
    // 0.4 seconds later is equal and so not less.
    EXPECT_TRUE(a < COleDateTime(45356.0 + 0.6 * kSecond));
    EXPECT_FALSE(a < COleDateTime(45356.0 + 0.4 * kSecond));
    COleDateTime nullDate;
    nullDate.SetStatus(COleDateTime::null);
    COleDateTime otherNull;
    otherNull.SetStatus(COleDateTime::null);
    EXPECT_TRUE(nullDate == otherNull);
    // Against a valid date a null one is neither equal, less nor greater, so a false < does not
    // imply >=. Two nulls are equal, which also makes <= true.
    EXPECT_FALSE(nullDate == a);
    EXPECT_FALSE(nullDate < a);
    EXPECT_FALSE(a < nullDate);
    EXPECT_FALSE(a > nullDate);
    EXPECT_TRUE(nullDate <= otherNull);
}

TEST(COleDateTime, SystemTimeRoundTrip)
{
    SYSTEMTIME in{};
    in.wYear = 2000;
    in.wMonth = 2;
    in.wDay = 29;
    in.wHour = 23;
    in.wMinute = 59;
    in.wSecond = 58;
    const COleDateTime t(in);
    SYSTEMTIME out{};
    ASSERT_TRUE(t.GetAsSystemTime(out));
    EXPECT_EQ(out.wYear, 2000);
    EXPECT_EQ(out.wMonth, 2);
    EXPECT_EQ(out.wDay, 29);
    EXPECT_EQ(out.wHour, 23);
    EXPECT_EQ(out.wMinute, 59);
    EXPECT_EQ(out.wSecond, 58);
    // The input left wDayOfWeek at 0, so the 2 was worked out from the date.
    EXPECT_EQ(out.wDayOfWeek, 2);  // a Tuesday, Sunday = 0
}

TEST(COleDateTime, CurrentTimeIsLocalTimeNow)
{
    const time_t now = ::time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    const COleDateTime t = COleDateTime::GetCurrentTime();
    // tm counts years from 1900 and months from 0, hence the two corrections.
    const COleDateTime expected(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                                local.tm_sec);
    // The clock may tick between the two readings, so a difference of up to two seconds passes.
    EXPECT_LE(std::fabs((t - expected).GetTotalSeconds()), 2.0);
}

TEST(COleDateTime, FormatUsesStrftimeCodes)
{
    const COleDateTime t(2024, 3, 5, 13, 2, 3);
    EXPECT_STREQ(t.Format("%Y-%m-%d %H:%M:%S"), "2024-03-05 13:02:03");
    EXPECT_STREQ(t.Format("%j %w %%"), "065 2 %");
    // An invalid date formats as a fixed text and a null one as an empty string, whatever the
    // pattern.
    EXPECT_STREQ(COleDateTime(2023, 2, 29, 0, 0, 0).Format("%Y"), "Invalid DateTime");
    COleDateTime nullDate;
    nullDate.SetStatus(COleDateTime::null);
    EXPECT_STREQ(nullDate.Format("%Y"), "");
}

// One text and what parsing it should give; the six numbers are read just when ok is true.
struct ParseCase {
    const char* text;
    bool ok;
    int year, month, day, hour, minute, second;
};

// GoogleTest finds this by argument-dependent lookup and names a failing case by its text instead
// of dumping the struct's bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class COleDateTimeParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(COleDateTimeParse, ReadsTheDateAndTime)
{
    const ParseCase& c = GetParam();
    COleDateTime t;
    EXPECT_EQ(t.ParseDateTime(c.text), c.ok);
    if (!c.ok) {
        // A failed parse must also mark the object invalid, not merely return false.
        EXPECT_EQ(t.GetStatus(), COleDateTime::invalid);
        return;
    }
    EXPECT_EQ(t.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(t, COleDateTime(c.year, c.month, c.day, c.hour, c.minute, c.second));
}

// The less obvious rows: two-digit years split between centuries, 99 giving 1999 and 29 giving
// 2029. 12:00 AM is hour 0. A time alone falls on day 0, 30 December 1899. An hour without
// minutes, a 24-hour time with PM and bare digits are refused, as is 30 February.
INSTANTIATE_TEST_SUITE_P(
    Texts, COleDateTimeParse,
    ::testing::Values(ParseCase{"2024-03-05", true, 2024, 3, 5, 0, 0, 0},
                      ParseCase{"2024-03-05 13:02:03", true, 2024, 3, 5, 13, 2, 3},
                      ParseCase{"2024-03-05T13:02", true, 2024, 3, 5, 13, 2, 0},
                      ParseCase{"3/5/2024", true, 2024, 3, 5, 0, 0, 0},
                      ParseCase{" 3/5/2024 1:02:03 PM ", true, 2024, 3, 5, 13, 2, 3},
                      ParseCase{"12/31/99 12:00 AM", true, 1999, 12, 31, 0, 0, 0},
                      ParseCase{"1/1/29", true, 2029, 1, 1, 0, 0, 0},
                      ParseCase{"13:45", true, 1899, 12, 30, 13, 45, 0},
                      ParseCase{"2/30/2024", false, 0, 0, 0, 0, 0, 0},
                      ParseCase{"2024-03-05 12", false, 0, 0, 0, 0, 0, 0},
                      ParseCase{"13:45 PM", false, 0, 0, 0, 0, 0, 0},
                      ParseCase{"1234", false, 0, 0, 0, 0, 0, 0},
                      ParseCase{"abc", false, 0, 0, 0, 0, 0, 0},
                      ParseCase{"", false, 0, 0, 0, 0, 0, 0}));

TEST(COleDateTimeSpan, PartsAndTotals)
{
    const COleDateTimeSpan span(1, 2, 3, 4);
    EXPECT_EQ(span.GetDays(), 1);
    EXPECT_EQ(span.GetHours(), 2);
    EXPECT_EQ(span.GetMinutes(), 3);
    EXPECT_EQ(span.GetSeconds(), 4);
    EXPECT_DOUBLE_EQ(span.GetTotalSeconds(), 86400 + 2 * 3600 + 3 * 60 + 4);
    const COleDateTimeSpan negative = -span;
    // The sign goes to the parts one by one: minus 1 day 2:03:04 reads as -1, -2 and -4, not as -2
    // days plus a remainder.
    EXPECT_EQ(negative.GetDays(), -1);
    EXPECT_EQ(negative.GetHours(), -2);
    EXPECT_EQ(negative.GetSeconds(), -4);
    // A whole-day difference takes half a second in its favour before cutting.
    EXPECT_EQ(COleDateTimeSpan(0.9999999).GetDays(), 1);
    EXPECT_EQ(COleDateTimeSpan(-0.9999999).GetDays(), -1);
    EXPECT_EQ(COleDateTimeSpan(0.99).GetDays(), 0);
}

TEST(COleDateTimeSpan, RangeAndStatus)
{
    EXPECT_EQ(COleDateTimeSpan(3615897.0).GetStatus(), COleDateTimeSpan::valid);
    EXPECT_EQ(COleDateTimeSpan(3615897.5).GetStatus(), COleDateTimeSpan::invalid);
    EXPECT_EQ(COleDateTimeSpan(-3615898.0).GetStatus(), COleDateTimeSpan::invalid);
    COleDateTimeSpan bad(1e9);
    // An invalid operand makes the sum invalid, and a comparison with one is false.
    EXPECT_EQ((bad + COleDateTimeSpan(1.0)).GetStatus(), COleDateTimeSpan::invalid);
    EXPECT_TRUE(COleDateTimeSpan(1.0) < COleDateTimeSpan(2.0));
    EXPECT_FALSE(bad < COleDateTimeSpan(2.0));
    EXPECT_EQ((COleDateTime(2024, 3, 6, 0, 0, 0) - COleDateTime(2024, 3, 5, 12, 0, 0)).GetHours(), 12);
}

// Doubles from outside as dates and spans: only the ones inside the range
// are valid, and the parts of an invalid span are 0, never a cast of NaN
// or of a count no LONG holds.
TEST(COleDateTimeSpan, EdgeValuesGiveValidSpansOrZeroParts)
{
    namespace edge = marlevo::testkit::edge;
    for (const auto& value : edge::kDoubles) {
        SCOPED_TRACE(value.name);
        const COleDateTimeSpan span(value.value);
        // Infinities and NaN are ruled out first; the limit then applies to both signs alike.
        const bool inside = std::isfinite(value.value) && std::fabs(value.value) <= COleDateTimeSpan::kMaxDays;
        EXPECT_EQ(span.GetStatus(), inside ? COleDateTimeSpan::valid : COleDateTimeSpan::invalid);
        if (!inside) {
            EXPECT_EQ(span.GetDays(), 0);
            EXPECT_EQ(span.GetHours(), 0);
            EXPECT_EQ(span.GetMinutes(), 0);
            EXPECT_EQ(span.GetSeconds(), 0);
        }
        const COleDateTime date(value.value);
        // A date's range is not symmetric like a span's, so the same double may be a valid span
        // and an invalid date.
        EXPECT_EQ(date.GetStatus() == COleDateTime::valid, std::isfinite(value.value) &&
                                                               value.value >= edge::kFirstDateValue &&
                                                               value.value <= edge::kLastDateValue);
    }
    for (const auto& value : edge::kDateValues) {
        SCOPED_TRACE(value.name);
        const bool inside = value.value >= edge::kFirstDateValue && value.value <= edge::kLastDateValue;
        EXPECT_EQ(COleDateTime(value.value).GetStatus() == COleDateTime::valid, inside);
    }
    // Times on the first and the last day are dates like any other.
    const COleDateTime firstDay(100, 1, 1, 0, 0, 0);
    // Before the epoch a later hour makes the number smaller, so 09:00 on the first day lies below
    // that day's midnight as a double. A lower bound set at midnight's number would refuse it.
    const COleDateTime firstMorning = firstDay + COleDateTimeSpan(0, 9, 0, 0);
    EXPECT_EQ(firstMorning.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(firstMorning.GetHour(), 9);
    EXPECT_EQ(COleDateTime(firstMorning.m_dt).GetStatus(), COleDateTime::valid);
    EXPECT_EQ(COleDateTime(100, 1, 1, 23, 59, 59).GetStatus(), COleDateTime::valid);
    // Nine hours and one second back from 09:00 is one second before the first valid day.
    EXPECT_EQ((firstMorning - COleDateTimeSpan(0, 9, 0, 1)).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ((COleDateTime(9999, 12, 31, 0, 0, 0) + COleDateTimeSpan(0, 23, 59, 59)).GetStatus(), COleDateTime::valid);
    for (const auto& day : edge::kDates) {
        SCOPED_TRACE(day.name);
        const COleDateTime date(day.year, day.month, day.day, 0, 0, 0);
        EXPECT_EQ(date.GetStatus() == COleDateTime::valid, day.valid);
        if (day.valid) EXPECT_EQ(date.GetYear(), day.year);
    }
}

}  // namespace
