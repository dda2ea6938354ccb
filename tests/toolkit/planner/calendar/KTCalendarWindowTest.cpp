// The month calendar window's dates and notifications, its names from the
// locale, its layout over client sizes, the accessibility answers, the
// start-up registration and the wheel routing.
#include <gtest/gtest.h>

#include "CalendarFixture.h"

#include <algorithm>
#include <map>

#include "platform/testkit/EdgeValues.h"
#include "platform/base/Locale.h"
#include "tests/toolkit/AccessibleVariants.h"
#include "platform/mfc/List.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/planner/calendar/KTCalendarLayout.h"

namespace kt_calendar_window_test {

using namespace calendartest;
using marlevo::testkit::PumpUntilIdle;

TEST(KTCalendarWindowTest, SelectDateNotifiesOnlyForAChange)
{
    // The result says whether the day was accepted, not whether anything changed: selecting the
    // same day again returns TRUE and sends nothing.
    struct Row {
        const char* why;
        COleDateTime date;
        BOOL result;
        int notifications;
    };
    const Row rows[] = {
        {"a new day", CalendarDay(2027, 3, 12), TRUE, 1},
        {"the same single day again", CalendarDay(2027, 3, 12), TRUE, 0},
        {"another day", CalendarDay(2027, 3, 13), TRUE, 1},
        {"a day after the latest date", CalendarDay(9998, 1, 1), FALSE, 0},
        {"a day before the earliest date", CalendarDay(100, 12, 31), FALSE, 0},
    };
    // One stage serves all rows, and their order matters: the second row repeats a day only
    // because the first has selected it.
    Stage stage;
    for (const Row& row : rows) {
        // Makes the count belong to this row alone.
        stage.ClearCounts();
        EXPECT_EQ(row.result, stage.calendar->SelectDate(row.date)) << row.why;
        PumpUntilIdle();
        EXPECT_EQ(row.notifications, stage.SelChanged()) << row.why;
    }
    // The two refused days came last and have not disturbed the 13th.
    EXPECT_EQ(CalendarDay(2027, 3, 13), stage.calendar->GetDate());
}

TEST(KTCalendarWindowTest, MultipleSelectionOffEmptiesQuietly)
{
    Stage stage;
    CKTCalendar& calendar = *stage.calendar;
    calendar.SetMultipleSelection(TRUE, 3);
    EXPECT_FALSE(calendar.SelectRange(CalendarDay(2027, 3, 1), CalendarDay(2027, 3, 5))) << "five days are more than three";
    calendar.SetMultipleSelection(TRUE);
    // The ends may come in either order; this is the same five-day range that the maximum of three
    // refused above.
    EXPECT_TRUE(calendar.SelectRange(CalendarDay(2027, 3, 5), CalendarDay(2027, 3, 1)));
    EXPECT_EQ(5u, calendar.GetSelectedCount());
    // Removes what the calls so far have counted, so that only switching the mode off is measured.
    stage.ClearCounts();
    calendar.SetMultipleSelection(FALSE);
    EXPECT_EQ(0u, calendar.GetSelectedCount());
    EXPECT_EQ(0, stage.SelChanged());
    EXPECT_FALSE(calendar.SetSelectedDates({CalendarDay(2027, 3, 1)})) << "a list needs multiple selection";
}

TEST(KTCalendarWindowTest, MarkedDatesOutsideTheShownMonthsAreDropped)
{
    Stage stage;
    CKTCalendar& calendar = *stage.calendar;
    ASSERT_EQ(1, calendar.GetShownMonths());
    calendar.SetMarkedDates({CalendarDay(2027, 3, 31), CalendarDay(2027, 4, 1)});
    EXPECT_TRUE(calendar.IsDayMarked(2027, 3, 31));
    EXPECT_FALSE(calendar.IsDayMarked(2027, 4, 1));
    // The list is cut when it is set, not when it is painted, so showing April does not bring the
    // dropped mark back.
    calendar.NextMonth();
    EXPECT_FALSE(calendar.IsDayMarked(2027, 4, 1)) << "the planner passes it again after a month change";
}

TEST(KTCalendarWindowTest, NextMonthAtTheLastMonthStaysAndStillNotifies)
{
    Stage stage;
    CKTCalendar& calendar = *stage.calendar;
    // December 9997 is the last month of the default range.
    ASSERT_TRUE(calendar.EnsureVisible(CalendarDay(9997, 12, 5)));
    ASSERT_EQ(12, calendar.GetFirstMonth());
    stage.ClearCounts();
    // The months cannot move, but the message is sent all the same, so a handler must not take it
    // as proof that they did.
    calendar.NextMonth();
    EXPECT_EQ(12, calendar.GetFirstMonth());
    EXPECT_EQ(9997, calendar.GetFirstYear());
    EXPECT_EQ(1, stage.MonthChanged());
}

TEST(KTCalendarWindowTest, EnsureVisibleAndTheRangeMoveTheMonthsAndTheFocus)
{
    Stage stage;
    CKTCalendar& calendar = *stage.calendar;
    EXPECT_FALSE(calendar.EnsureVisible(CalendarDay(9998, 6, 1)));
    // 30 March is already on show, so the call succeeds without moving the months.
    EXPECT_TRUE(calendar.EnsureVisible(CalendarDay(2027, 3, 30)));
    EXPECT_EQ(3, calendar.GetFirstMonth());
    EXPECT_TRUE(calendar.EnsureVisible(CalendarDay(2028, 2, 29)));
    EXPECT_EQ(2, calendar.GetFirstMonth());
    EXPECT_EQ(2028, calendar.GetFirstYear());
    EXPECT_EQ(0, stage.MonthChanged()) << "only navigation sends the month-changed message";
    calendar.SetDate(CalendarDay(2028, 2, 20));
    // The focus stood on the 20th and is brought back to the last second of the new final day.
    calendar.SetMaxDate(CalendarDay(2028, 2, 10));
    EXPECT_EQ(COleDateTime(2028, 2, 10, 23, 59, 59), calendar.GetFocusDate());
    // The minimum now lies after the maximum, and the focus follows the limit set last.
    calendar.SetMinDate(CalendarDay(2028, 2, 15));
    EXPECT_EQ(CalendarDay(2028, 2, 15), calendar.GetFocusDate());
}

TEST(KTCalendarWindowTest, UnreadableLimitsKeepTheAllowedRange)
{
    Stage stage;
    CKTCalendar& calendar = *stage.calendar;
    COleDateTime invalid(2027, 2, 30, 0, 0, 0);
    COleDateTime null;
    null.SetStatus(COleDateTime::null);
    // Each unusable date is given to both limits. The range has to stay at the years 101 to 9997,
    // since a limit that took on such a date would have no day to compare with.
    for (const COleDateTime& limit : {invalid, null}) {
        calendar.SetMinDate(limit);
        calendar.SetMaxDate(limit);
        EXPECT_EQ(COleDateTime(101, 1, 1, 0, 0, 0), calendar.GetMinDate());
        EXPECT_EQ(COleDateTime(9997, 12, 31, 23, 59, 59), calendar.GetMaxDate());
    }
    EXPECT_FALSE(calendar.SelectDate(CalendarDay(9998, 1, 1))) << "the range still refuses";
    EXPECT_TRUE(calendar.SelectDate(CalendarDay(2027, 3, 12)));
}

TEST(KTCalendarWindowTest, DateHelpersAndTheSortedCopy)
{
    Stage stage;
    CKTCalendar& calendar = *stage.calendar;
    calendar.SetFirstDayOfWeek(1);
    EXPECT_EQ(CalendarDay(2027, 3, 8), calendar.GetWeekStart(CalendarDay(2027, 3, 14))) << "Sunday to its Monday";
    // Wednesday goes back two days to Monday, and the time of day is kept, unlike in the
    // truncation below.
    EXPECT_EQ(COleDateTime(2027, 3, 8, 15, 30, 0), calendar.GetWeekStart(COleDateTime(2027, 3, 10, 15, 30, 0)));
    EXPECT_EQ(CalendarDay(2027, 3, 10), CKTCalendar::TruncateToDate(COleDateTime(2027, 3, 10, 23, 59, 59)));
    // The month comes first and the year second; 2028 is a leap year.
    EXPECT_EQ(29, CKTCalendar::GetDaysInMonth(2, 2028));
    EXPECT_EQ(28, CKTCalendar::GetDaysInMonthOfDate(COleDateTime(2027, 2, 14, 9, 0, 0)));
    // An invalid date has no month to measure and is answered with -1.
    EXPECT_EQ(-1, CKTCalendar::GetDaysInMonthOfDate(COleDateTime(2027, 2, 30, 0, 0, 0)));

    calendar.SetMultipleSelection(TRUE);
    // Given out of order on purpose, so the sorted copy below has some sorting to do.
    ASSERT_TRUE(calendar.SetSelectedDates({CalendarDay(2027, 3, 20), CalendarDay(2027, 3, 5), CalendarDay(2027, 3, 12)},
                                          FALSE));
    CList<double, double&> list;
    // The lists hold dates as plain numbers of days and take their items by reference, so the
    // values need names of their own.
    double before = CalendarDay(2027, 3, 1).m_dt;
    double between = CalendarDay(2027, 3, 12).m_dt;
    double after = CalendarDay(2027, 4, 1).m_dt;
    list.AddTail(before);
    list.AddTail(between);
    list.AddTail(after);
    // The list holds 1 March, 12 March and 1 April. The 5th goes in before the 12th, the selected
    // 12th before the equal entry already there, and the 20th before 1 April. Six entries result,
    // because duplicates are kept.
    calendar.CopySelectedDatesSorted(list, TRUE);
    std::vector<double> got;
    for (POSITION at = list.GetHeadPosition(); at != nullptr;) got.push_back(list.GetNext(at));
    const std::vector<double> want = {before, CalendarDay(2027, 3, 5).m_dt, between, between,
                                      CalendarDay(2027, 3, 20).m_dt, after};
    EXPECT_EQ(want, got) << "each day goes before the first entry at or after it";
    CList<double, double&> appended;
    appended.AddTail(after);
    calendar.CopySelectedDatesSorted(appended, FALSE);
    // One entry was there and three were added behind it.
    EXPECT_EQ(4, appended.GetCount());
    EXPECT_EQ(after, appended.GetHead()) << "unsorted copies only append";
}

TEST(KTCalendarWindowTest, DayNamesOutsideTheWeekAreEmpty)
{
    Stage stage;
    CKTCalendar& calendar = *stage.calendar;
    calendar.SetFirstDayOfWeek(1);
    // Columns run from 0 to 6. Anything else gives an empty name, so it must neither wrap round
    // the week nor read past its end.
    for (int column : {-9, -1, 7, 100}) EXPECT_TRUE(calendar.GetDayName(column).IsEmpty()) << column;
    // With Monday in column 0 the last column is Sunday.
    EXPECT_STREQ("Su", calendar.GetDayName(6).GetString());
}

TEST(KTCalendarWindowTest, HugeWheelCountsStopAtTheAllowedRange)
{
    Stage stage;
    CKTCalendar& calendar = *stage.calendar;
    ASSERT_EQ(1, calendar.GetShownMonths());
    // Only January to June 2027 can be shown, with March as the starting point.
    calendar.SetMaxDate(CalendarDay(2027, 6, 30));
    calendar.SetMinDate(CalendarDay(2027, 1, 1));
    // INT_MIN has no positive counterpart in an int, so the count cannot simply be negated. Nor is
    // it worked through in full: scrolling ends at the first step that finds the limit.
    EXPECT_TRUE(calendar.ScrollMonths(INT_MIN)) << "towards the user: later months";
    EXPECT_EQ(6, calendar.GetFirstMonth());
    EXPECT_EQ(4, stage.MonthChanged()) << "three steps and the one that found the limit";
    // The largest count in the other direction stops at January, the month of the earliest date.
    EXPECT_TRUE(calendar.ScrollMonths(INT_MAX));
    EXPECT_EQ(1, calendar.GetFirstMonth());
    EXPECT_EQ(2027, calendar.GetFirstYear());
}

TEST(KTCalendarWindowTest, SelectionFollowsTheMonths)
{
    // The days selected at first, the number of months to step, and the earliest day and the count
    // expected afterwards.
    struct Row {
        const char* why;
        bool weeks;
        std::vector<COleDateTime> before;
        int monthsForward;
        COleDateTime firstAfter;
        size_t countAfter;
    };
    const Row rows[] = {
        {"a Monday-Sunday week: the same week of April", true, {CalendarDay(2027, 3, 8), CalendarDay(2027, 3, 14)}, 1,
         CalendarDay(2027, 4, 5), 7},
        {"a Monday-Friday run counts as a week", true, {CalendarDay(2027, 3, 8), CalendarDay(2027, 3, 12)}, 1, CalendarDay(2027, 4, 5), 5},
        {"31 January keeps its day as far as February lets it", false, {CalendarDay(2027, 1, 31)}, 1, CalendarDay(2027, 2, 28), 1},
        {"into a leap February", false, {CalendarDay(2028, 1, 31)}, 1, CalendarDay(2028, 2, 29), 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        Stage stage;
        CKTCalendar& calendar = *stage.calendar;
        // Needed before selecting, since a run from Monday counts as a week only if weeks start on
        // that day.
        calendar.SetFirstDayOfWeek(1);
        // The rows for a single day turn multiple selection off, so both modes are covered.
        calendar.SetMultipleSelection(row.weeks, -1, row.weeks);
        if (row.weeks) {
            calendar.SelectRange(row.before.front(), row.before.back(), FALSE);
        } else {
            calendar.SelectDate(row.before.front(), FALSE, FALSE);
        }
        // Goes through real navigation, so the selection has to be carried along by the step
        // itself.
        for (int i = 0; i < row.monthsForward; ++i) calendar.NextMonth();
        EXPECT_EQ(row.firstAfter, calendar.GetDate());
        EXPECT_EQ(row.countAfter, calendar.GetSelectedCount());
    }
}

TEST(KTCalendarWindowTest, FirstDayAndNamesComeFromTheLocale)
{
    struct Row {
        const char* digit;
        int firstDay;
        const char* firstName;
    };
    // The locale counts days from Monday as 0, the calendar from Sunday as 0. So digit 6 is Sunday
    // and becomes 0, and digit 0 is Monday and becomes 1.
    const Row rows[] = {{"6", 0, "Su"}, {"0", 1, "Mo"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.digit);
        Stage stage;
        ASSERT_TRUE(SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, row.digit));
        // -1 takes the first day from the locale, which is why the locale is set before this call.
        stage.calendar->SetFirstDayOfWeek(-1);
        EXPECT_EQ(row.firstDay, stage.calendar->GetFirstDayOfWeek());
        EXPECT_STREQ(row.firstName, stage.calendar->GetDayName(0).GetString());
    }
}

TEST(KTCalendarWindowTest, DayNameLengthCutsAndWidensTheCells)
{
    Stage stage;
    CKTCalendar& calendar = *stage.calendar;
    calendar.SetFirstDayOfWeek(1);
    // The width for two-letter names, kept to compare with the wider cells below.
    const int narrow = calendar.GetMetrics().cell.cx;
    EXPECT_STREQ("Mo", calendar.GetDayName(0).GetString());
    calendar.m_nDayNameLength = 3;
    // The name length is a plain member, and setting it computes nothing, so the cell width is out
    // of date until the layout is worked out again.
    calendar.RecalcLayout();
    EXPECT_STREQ("Mon", calendar.GetDayName(0).GetString());
    EXPECT_GT(calendar.GetMetrics().cell.cx, narrow);
    // The first abbreviated day name in the locale is Monday's, shown in column 0 here. No new
    // layout is needed before the check, because the name is read from the locale when it is asked
    // for.
    ASSERT_TRUE(SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SABBREVDAYNAME1, "M"));
    EXPECT_STREQ("M", calendar.GetDayName(0).GetString()) << "a shorter name is shown in full";
    // The locale numbers its month names one after another, so January plus two is March.
    ASSERT_TRUE(SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SMONTHNAME1 + 2, "Mars"));
    calendar.SetKeepRuntimeLocale(FALSE);
}

TEST(KTCalendarWindowTest, LayoutOverClientSizes)
{
    struct Row {
        const char* why;
        int width;
        int height;
        int columns;
        int months;
    };
    // The months shown are columns times rows: the last size has three columns and two rows, which
    // makes six.
    const Row rows[] = {
        {"narrower than one month: still one", 60, 60, 1, 1},
        {"two side by side", 370, 150, 2, 2},
        {"two rows of three", 540, 290, 3, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        Stage stage(row.width, row.height);
        EXPECT_EQ(row.columns, stage.calendar->GetColumns());
        EXPECT_EQ(row.months, stage.calendar->GetShownMonths());
        if (row.months == 6) {
            CRect third;
            // Index 2 is the last month of the top row. The arrow sits flush with its top right
            // corner, not with that of the last month shown.
            ASSERT_TRUE(stage.calendar->GetMonthRect(2, third));
            EXPECT_EQ(third.right, stage.calendar->GetNextButtonRect().right) << "the next arrow is in month 3";
            EXPECT_EQ(third.top, stage.calendar->GetNextButtonRect().top);
        }
    }
}

TEST(KTCalendarWindowTest, TodayButtonSitsBelowAndIsDisabledOutsideTheRange)
{
    // Higher than the stages that only need one month, which leaves room for the button under it.
    Stage stage(190, 190);
    CKTCalendar& calendar = *stage.calendar;
    calendar.ShowTodayButton(TRUE);
    CKTButton& button = calendar.GetTodayButton();
    ASSERT_TRUE(button.IsWindowVisible());
    CRect rect;
    button.GetWindowRect(rect);
    // The button's rectangle comes in screen coordinates and must be converted before it is
    // compared with a month's, which is in client coordinates.
    calendar.ScreenToClient(rect);
    CRect month;
    ASSERT_TRUE(calendar.GetMonthRect(0, month));
    EXPECT_GE(rect.top, month.bottom);
    // Half of the width of 190; one pixel of play allows for rounding when the button is centred.
    EXPECT_NEAR(95, rect.CenterPoint().x, 1);
    EXPECT_TRUE(button.IsWindowEnabled());
    // Today is 10 March and now lies after the latest date, so the button would lead to a day that
    // cannot be chosen.
    calendar.SetMaxDate(CalendarDay(2027, 3, 1));
    calendar.RecalcLayout();
    EXPECT_FALSE(button.IsWindowEnabled());
}

TEST(KTCalendarWindowTest, HitTestNeverAnswersAnInvalidDate)
{
    Stage stage;
    CKTCalendar& calendar = *stage.calendar;
    // The default range ends in 9997, so it has to be widened before the last month a COleDateTime
    // can hold may be shown.
    calendar.SetMaxDate(CalendarDay(9999, 12, 31));
    ASSERT_TRUE(calendar.EnsureVisible(CalendarDay(9999, 12, 1)));
    CRect cell;
    ASSERT_TRUE(calendar.GetDayRect(9999, 12, 31, cell));
    EXPECT_EQ(CalendarDay(9999, 12, 31), calendar.HitTestDate(cell.CenterPoint()));
    int neighbour = 0;
    // 31 December 9999 is a Friday, so one cell to the right is the place of the next day, in a
    // year the date type cannot represent. The answer is the zero date, while the neighbour value
    // still reports the side of the following month.
    const COleDateTime past = calendar.HitTestDate(cell.CenterPoint() + CPoint(cell.Width(), 0), &neighbour);
    EXPECT_EQ(COleDateTime(0.0), past) << "no January of the year 10000";
    EXPECT_EQ(1, neighbour);
    EXPECT_FALSE(calendar.SelectDate(COleDateTime(2027, 2, 30, 0, 0, 0)));
}

// Six places for months with December 9999 first: only December is laid
// out and painted, the last shown date is its last day, and stepping on
// keeps the selection and the focus where they were.
TEST(KTCalendarWindowTest, NoMonthPastDecember9999IsShown)
{
    Stage stage(540, 290);
    CKTCalendar& calendar = *stage.calendar;
    ASSERT_EQ(6, calendar.GetShownMonths());
    // Comes first, because both calls below refuse a day in 9999 under the default range.
    calendar.SetMaxDate(CalendarDay(9999, 12, 31));
    ASSERT_TRUE(calendar.SelectDate(CalendarDay(9999, 12, 20)));
    ASSERT_TRUE(calendar.EnsureVisible(CalendarDay(9999, 12, 20)));
    calendar.RecalcLayout();
    ASSERT_EQ(12, calendar.GetFirstMonth());
    ASSERT_EQ(9999, calendar.GetFirstYear());
    // The end follows the months that exist, not the six places, so it is the last second of
    // December.
    EXPECT_EQ(COleDateTime(9999, 12, 31, 23, 59, 59), calendar.GetLastShownDate());
    CRect month;
    EXPECT_TRUE(calendar.GetMonthRect(0, month));
    // The count of places stays at six, but the five after December have no rectangle, so code
    // that walks the places has to check the result each time.
    for (int index = 1; index < 6; ++index) EXPECT_FALSE(calendar.GetMonthRect(index, month)) << index;
    CRect cell;
    EXPECT_FALSE(calendar.GetDayRect(10000, 1, 1, cell));
    // The places of the months after are empty: the background and at most
    // one line of a frame, no caption, day names or day numbers.
    const auto picture = stage.Picture();
    CRect client;
    calendar.GetClientRect(client);
    ASSERT_TRUE(calendar.GetMonthRect(0, month));
    // Counts the pixels of each colour in the strip to the right of December, as high as that
    // month.
    std::map<uint32_t, int> colours;
    for (int y = month.top; y < month.bottom; ++y)
        for (int x = month.right; x < client.right; ++x) ++colours[picture->rgb(x, y)];
    int background = 0;
    // The most frequent colour is taken as the background, which keeps the test independent of the
    // look's actual colours.
    for (const auto& [colour, count] : colours) background = std::max(background, count);
    // What is left of the strip's area was drawn. For instance, 100 by 140 pixels are 14000, and
    // with 13860 of background 140 remain, exactly one vertical line as high as the month.
    const int drawn = (client.right - month.right) * month.Height() - background;
    EXPECT_LE(drawn, month.Height()) << colours.size() << " colours";
    // Two steps, so that a first step that left the calendar past the end would show in the
    // second.
    for (int step = 0; step < 2; ++step) {
        calendar.NextMonth();
        EXPECT_EQ(CalendarDay(9999, 12, 20), calendar.GetDate());
        EXPECT_EQ(CalendarDay(9999, 12, 20), calendar.GetFocusDate());
        EXPECT_EQ(9999, calendar.GetFirstYear());
    }
}

// The first month a caller names is held to the allowed range: a month
// number past 12 or below 1 counts on into the next or previous year.
TEST(KTCalendarWindowTest, ShowFirstMonthStaysInsideTheAllowedMonths)
{
    Stage stage;
    CKTCalendar& calendar = *stage.calendar;
    struct Row {
        const char* why;
        // As passed in: the month may lie outside 1 to 12 and the year outside the allowed range.
        int month, year;
        // A shown month of 0 marks a row without an exact expectation; only the validity of the
        // shown dates is checked.
        int shownMonth, shownYear;
    };
    std::vector<Row> rows = {
        {"month 13", 13, 2027, 1, 2028},
        {"month 0", 0, 2027, 12, 2026},
        {"the last allowed month", 12, 9997, 12, 9997},
        {"a year past the last", 1, 10000, 12, 9997},
        {"the first allowed month", 1, 101, 1, 101},
        {"a year before the first", 12, 100, 1, 101},
    };
    for (const auto& edge : marlevo::testkit::edge::kInts) {
        // Years above 9997 are held at December 9997, and the rest are expected at January 101.
        // That is right only while the edge values contain no year from 102 to 9997, which would
        // be shown as it is.
        const bool high = edge.value > 9997;
        rows.push_back({edge.name, 1, edge.value, high ? 12 : 1, high ? 9997 : 101});
        rows.push_back({edge.name, edge.value, 2027, 0, 0});  // wherever it counts to: a valid month
    }
    for (const Row& row : rows) {
        // Each edge value makes two rows with the same name, so the month and year are added to
        // tell them apart.
        SCOPED_TRACE(std::string(row.why) + " " + std::to_string(row.month) + "/" + std::to_string(row.year));
        // Names its month outright, so the rows can share one stage without depending on their
        // order.
        calendar.ShowFirstMonth(row.month, row.year);
        if (row.shownMonth != 0) {
            EXPECT_EQ(row.shownMonth, calendar.GetFirstMonth());
            EXPECT_EQ(row.shownYear, calendar.GetFirstYear());
        }
        // Checked for every row: however far a month number counts on, both ends of the shown span
        // must be real dates.
        EXPECT_EQ(COleDateTime::valid, calendar.GetFirstShownDate().GetStatus());
        EXPECT_EQ(COleDateTime::valid, calendar.GetLastShownDate().GetStatus());
    }
}

TEST(KTCalendarWindowTest, AccessibilityAnswers)
{
    using accessibletest::Child;
    using accessibletest::Text;
    Stage stage;
    CKTCalendar& calendar = *stage.calendar;
    BSTR text = nullptr;
    EXPECT_EQ(S_OK, calendar.get_accName(Child(0), &text));
    EXPECT_EQ("CalendarCtrl", Text(text));
    text = nullptr;
    // Nothing is selected yet, so there is no value to give, and S_FALSE says so without being an
    // error.
    EXPECT_EQ(S_FALSE, calendar.get_accValue(Child(0), &text));
    calendar.SetMultipleSelection(TRUE);
    struct Row {
        COleDateTime from;
        COleDateTime to;
        const char* value;
    };
    // One day stands alone, two days are listed with a comma, and the four days in a row are
    // shortened to their two ends.
    const Row rows[] = {
        {CalendarDay(2027, 3, 9), CalendarDay(2027, 3, 9), "09.03.2027"},
        {CalendarDay(2027, 3, 9), CalendarDay(2027, 3, 10), "09.03.2027, 10.03.2027"},
        {CalendarDay(2027, 3, 9), CalendarDay(2027, 3, 12), "09.03.2027 - 12.03.2027"},
    };
    for (const Row& row : rows) {
        calendar.SelectRange(row.from, row.to, FALSE);
        text = nullptr;
        EXPECT_EQ(S_OK, calendar.get_accValue(Child(0), &text));
        EXPECT_EQ(row.value, Text(text));
    }
    VARIANT role{};
    EXPECT_EQ(S_OK, calendar.get_accRole(Child(0), &role));
    EXPECT_EQ(10, role.lVal);
    text = nullptr;
    EXPECT_EQ(S_OK, calendar.get_accHelp(Child(0), &text));
    EXPECT_EQ("DAVICalendar", Text(text));
    VARIANT childRole{};
    // The call succeeds but leaves the role empty, while the name of a child is answered with
    // S_FALSE.
    EXPECT_EQ(S_OK, calendar.get_accRole(Child(3), &childRole));
    EXPECT_EQ(VT_EMPTY, childRole.vt) << "children are not answered";
    text = nullptr;
    EXPECT_EQ(S_FALSE, calendar.get_accName(Child(3), &text));
}

TEST(KTCalendarWindowTest, StartUpMakesBothClassesKnownByName)
{
    for (const char* name : {"CKTCalendar", "CKTCalendarBar"}) {
        SCOPED_TRACE(name);
        // The lookup goes by the text alone through the classes registered at run time, so it
        // finds only what the start-up code has made known.
        CRuntimeClass* found = CRuntimeClass::FromName(name);
        ASSERT_NE(nullptr, found);
        // Only the low word is compared, because MFC may keep a flag in the high bits of the
        // schema.
        EXPECT_EQ(1u, found->m_wSchema & 0xFFFFu);
        // The new object belongs to the caller, hence the delete below.
        CObject* made = found->CreateObject();
        ASSERT_NE(nullptr, made);
        EXPECT_STREQ(name, made->GetRuntimeClass()->m_lpszClassName);
        delete made;
    }
}

TEST(KTCalendarWindowTest, WheelRoutingKeepsTheWheelAtAnOpenPicker)
{
    Stage stage;
    CKTCalendar& focused = *stage.calendar;
    MessageSpy spy;
    // A second top-level window holds the other calendar, so that the one under the cursor and the
    // one with the focus are different.
    const HWND otherParent = spy.Create("other", WS_POPUP | WS_VISIBLE, 400, 10, 240, 240);
    CKTCalendar under;
    ASSERT_TRUE(under.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), CWnd::FromHandle(otherParent), 8));
    focused.SetFocus();
    CRect client;
    under.GetClientRect(client);
    CPoint centre = client.CenterPoint();
    under.ClientToScreen(&centre);
    ::SetCursorPos(centre.x, centre.y);
    // The wheel distance travels in the high word as a signed value: -120 is stored there as
    // 0xFF88.
    const WPARAM towardsUser = MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA));
    // The wheel message carries screen coordinates, which is why the centre was converted above.
    const LPARAM at = MAKELPARAM(centre.x, centre.y);
    EXPECT_TRUE(CKTGlobalUtils::ProcessMouseWheel(towardsUser, at));
    EXPECT_EQ(4, under.GetFirstMonth()) << "the window under the cursor scrolls";
    // An ordinary window handle plays the picker here. No real one is needed for the routing to
    // treat the focused calendar as having its picker open.
    focused.SetMonthPicker(otherParent);  // a picker stands open over the focused calendar
    EXPECT_TRUE(CKTGlobalUtils::ProcessMouseWheel(towardsUser, at));
    EXPECT_EQ(4, under.GetFirstMonth()) << "the wheel stays with the focused calendar";
    EXPECT_EQ(3, focused.GetFirstMonth()) << "which ignores it while its picker is open";
    // Taken back before that window is destroyed, so the calendar does not go on holding its
    // handle as a picker.
    focused.SetMonthPicker(nullptr);
    // The calendar's window is closed while its parent still exists and before the object itself
    // goes out of scope.
    under.DestroyWindow();
    ::DestroyWindow(otherParent);
}

}  // namespace kt_calendar_window_test
