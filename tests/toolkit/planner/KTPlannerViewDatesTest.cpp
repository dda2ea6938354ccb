// The planner view's date and time texts and its calendar tests, in a
// United States and a 24-hour day-first locale, under every named zone.
#include <gtest/gtest.h>

#include "PlannerFixtures.h"
#include "toolkit/planner/KTAppointment.h"
#include "toolkit/planner/KTPlannerView.h"

using planner_test::Date;

namespace {

// Checks the static helpers of the planner view that turn dates into text and decide which day an
// appointment belongs to; no planner window is needed. Each test runs once for every zone in
// kZones, and the expected values do not change with the zone. The texts also depend on the
// locale, which a test switches through the fixture functions before it calls the view.
class PlannerDatesTest : public planner_test::ZonedTest {};

// Turns the output parameter of FormatDate into a return value, so that a table row can compare it
// directly.
CString Formatted(const COleDateTime& date, const char* picture)
{
    CString text;
    CKTPlannerView::FormatDate(text, date, picture);
    return text;
}

}  // namespace

TEST_P(PlannerDatesTest, FormatDate)
{
    COleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    struct Case {
        const char* why;
        COleDateTime date;
        const char* picture;
        const char* text;
    };
    // Dates before 1601 are outside the range of the platform's formatting, and the view's own
    // rules differ from it. There quotes are copied and the y between them is still replaced,
    // giving '0' for 1500, while from 1601 on quoted text is literal and loses its quotes. An
    // invalid date has -1 in its fields, which shows up as -01 for two letters and -1 for the
    // year.
    const Case cases[] = {
        {"before 1601, field by field", Date(1500, 3, 15), "dddd d MMMM yyyy", "Thursday 15 March 1500"},
        {"two y: the last two digits", Date(1500, 3, 15), "yy", "00"},
        {"three y: nothing", Date(1500, 3, 15), "yyy", ""},
        {"five y: the year", Date(1500, 3, 15), "yyyyy", "1500"},
        {"short names, quotes copied", Date(1500, 3, 15), "ddd, MMM d 'y'", "Thu, Mar 15 '0'"},
        {"an invalid date", invalid, "dd.MM.yyyy", "-01.-01.-1"},
        {"from 1601, the platform's formatting", Date(2026, 6, 1), "dddd d MMMM yyyy", "Monday 1 June 2026"},
        {"from 1601, quotes are literal text", Date(2026, 6, 1), "d 'of' MMMM", "1 of June"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_STREQ(Formatted(c.date, c.picture), c.text);
    }
}

TEST_P(PlannerDatesTest, FormatTimeRange)
{
    struct Case {
        const char* why;
        bool dayFirst24;
        COleDateTime start;
        COleDateTime finish;
        const char* text;
    };
    // The finish date is written only when the range lasts at least a day. From 1 June 10:00 to 2
    // June 9:00 is 23 hours, so just the time 9:00AM appears although the day has changed. The
    // last row lasts exactly 24 hours and does show 02 Jun.
    const Case cases[] = {
        {"same day", false, Date(2026, 6, 1, 9, 5), Date(2026, 6, 1, 10), "Jun 1   9:05AM - 10:00AM"},
        {"shorter than a day over midnight", false, Date(2026, 6, 1, 10), Date(2026, 6, 2, 9),
         "Jun 1   10:00AM - 9:00AM"},
        {"a day or more", false, Date(2026, 6, 1, 10), Date(2026, 6, 3, 11), "Jun 1   10:00AM - Jun 3   11:00AM"},
        {"same day, day first", true, Date(2026, 6, 1, 9, 5), Date(2026, 6, 1, 10), "01 Jun   09:05 - 10:00"},
        {"shorter than a day, day first", true, Date(2026, 6, 1, 10), Date(2026, 6, 2, 9), "01 Jun   10:00 - 09:00"},
        {"a day or more, day first", true, Date(2026, 6, 1, 10), Date(2026, 6, 2, 10), "01 Jun   10:00 - 02 Jun   10:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The locale is chosen for every row, so the result does not depend on which row ran
        // before.
        if (c.dayFirst24) {
            planner_test::UseDayFirst24HourLocale();
        } else {
            planner_test::UseUnitedStatesLocale();
        }
        EXPECT_STREQ(CKTPlannerView::FormatTimeRange(c.start, c.finish), c.text);
    }
}

TEST_P(PlannerDatesTest, LocaleSettings)
{
    // These checks come before any locale is chosen in this test and count on the fixture to start
    // with the United States settings.
    EXPECT_FALSE(CKTPlannerView::Is24Hours());
    EXPECT_FALSE(CKTPlannerView::IsDayFirst());
    EXPECT_STREQ(CKTPlannerView::GetTimeDesignator(TRUE), "AM");
    EXPECT_STREQ(CKTPlannerView::GetTimeDesignator(FALSE), "PM");
    EXPECT_STREQ(CKTPlannerView::GetDateSeparator(), "/");
    planner_test::UseDayFirst24HourLocale();
    // The same functions give other answers after the switch, so they must not keep values read
    // under the earlier locale.
    EXPECT_TRUE(CKTPlannerView::Is24Hours());
    EXPECT_TRUE(CKTPlannerView::IsDayFirst());
    EXPECT_TRUE(CKTPlannerView::IsDayLeadingZero());
    EXPECT_STREQ(CKTPlannerView::GetDateSeparator(), ".");
    EXPECT_STREQ(CKTPlannerView::GetTimeSeparator(), ":");
}

TEST_P(PlannerDatesTest, TimeDeltaInMinutes)
{
    // Codes 0 to 10 select the length of a time step. The values on either side, -1 and 11, fall
    // back to 60 minutes, the same as code 0.
    const std::pair<int, int> cases[] = {{0, 60}, {1, 30}, {3, 15}, {5, 6}, {10, 1}, {11, 60}, {-1, 60}};
    for (const auto& [code, minutes] : cases) EXPECT_EQ(CKTPlannerView::GetTimeDeltaInMinutes(code), minutes) << code;
}

TEST_P(PlannerDatesTest, AppointmentInDate)
{
    struct Case {
        const char* why;
        COleDateTime start;
        COleDateTime finish;
        BOOL allDay;
        COleDateTime date;
        bool shown;
    };
    // A finish at midnight does not count for the day it opens: 20:00 to midnight is not shown on
    // the 4th. Two cases differ: an appointment of zero length is shown on its own day, and an
    // all-day one includes its finish date, so 3 to 3 March covers the 3rd. The time in the tested
    // date plays no part, as 15:00 in the first row shows.
    const Case cases[] = {
        {"all day 3 to 3 March, on the 3rd", Date(2026, 3, 3), Date(2026, 3, 3), TRUE, Date(2026, 3, 3, 15), true},
        {"all day 3 to 3 March, on the 4th", Date(2026, 3, 3), Date(2026, 3, 3), TRUE, Date(2026, 3, 4), false},
        {"23:00-01:00, the first day", Date(2026, 3, 3, 23), Date(2026, 3, 4, 1), FALSE, Date(2026, 3, 3), true},
        {"23:00-01:00, the second day", Date(2026, 3, 3, 23), Date(2026, 3, 4, 1), FALSE, Date(2026, 3, 4), true},
        {"23:00-01:00, the third day", Date(2026, 3, 3, 23), Date(2026, 3, 4, 1), FALSE, Date(2026, 3, 5), false},
        {"zero length at 10:00, that day", Date(2026, 3, 3, 10), Date(2026, 3, 3, 10), FALSE, Date(2026, 3, 3), true},
        {"zero length at 10:00, the next day", Date(2026, 3, 3, 10), Date(2026, 3, 3, 10), FALSE, Date(2026, 3, 4), false},
        {"zero length at midnight", Date(2026, 3, 3), Date(2026, 3, 3), FALSE, Date(2026, 3, 3), true},
        {"ending at midnight, the day it begins", Date(2026, 3, 3, 20), Date(2026, 3, 4), FALSE, Date(2026, 3, 4), false},
        {"the day before the start", Date(2026, 3, 3, 20), Date(2026, 3, 4), FALSE, Date(2026, 3, 2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CKTAppointment a(c.start, c.finish, "x");
        a.SetAllDay(c.allDay);
        EXPECT_EQ(CKTPlannerView::IsAppointmentInDate(a, c.date) != FALSE, c.shown);
    }
}

TEST_P(PlannerDatesTest, WeeksAndDays)
{
    // 1 = Sunday ... 7 = Saturday.
    EXPECT_EQ(CKTPlannerView::GetWeekStart(Date(2026, 6, 4, 13), 2), Date(2026, 6, 1, 13));
    // 4 June 2026 is a Thursday. Going back to Sunday gives 31 May, while the line above goes back
    // to Monday, 1 June, and keeps the time of 13:00.
    EXPECT_EQ(CKTPlannerView::GetWeekStart(Date(2026, 6, 4), 1), Date(2026, 5, 31));
    EXPECT_EQ(CKTPlannerView::GetWeekNumber(Date(2026, 1, 1), 2, 2), 1);
    EXPECT_TRUE(CKTPlannerView::IsSameDay(Date(2026, 6, 4), Date(2026, 6, 4, 23, 59)));
    // Day and month agree here and only the year differs, so comparing those two fields would not
    // be enough.
    EXPECT_FALSE(CKTPlannerView::IsSameDay(Date(2026, 6, 4), Date(2025, 6, 4)));
}

// Adding a zone to kZones runs every test of this suite in it, with no change here.
INSTANTIATE_TEST_SUITE_P(Zones, PlannerDatesTest, ::testing::ValuesIn(planner_test::kZones));
