/*
 * Checks the rules for selected days on plain selection objects, without a window or a message
 * queue. A test sets the mode and the limits, selects days, ranges or lists, and reads back both
 * the result and the dates that remain, because a refused call has to leave the earlier selection
 * as it was. Days are compared at midnight and the upper limit at the last second of its day,
 * which is what the two date helpers provide. The last test hands over a new span of shown months
 * and expects the selected days and the focus date to move into it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/mfc/COleDateTime.h"
#include "toolkit/planner/calendar/KTCalendarSelection.h"

namespace {

using Result = KTCalendarSelection::Result;

COleDateTime Day(int year, int month, int day)
{
    return COleDateTime(year, month, day, 0, 0, 0);
}

COleDateTime LastMoment(int year, int month, int day)
{
    return COleDateTime(year, month, day, 23, 59, 59);
}

TEST(KTCalendarSelectionTest, SelectFollowsTheRules)
{
    KTCalendarSelection single;
    // The time of day is dropped: the same day at midnight counts as already selected in the next
    // line.
    EXPECT_EQ(Result::kChanged, single.Select(COleDateTime(2027, 3, 5, 14, 0, 0), false));
    EXPECT_EQ(Result::kAlreadySelected, single.Select(Day(2027, 3, 5), true));  // the same single day again
    EXPECT_EQ(Result::kChanged, single.Select(Day(2027, 3, 6), true));          // add needs multiple selection
    EXPECT_EQ(1u, single.Count());
    EXPECT_EQ(Day(2027, 3, 6), single.GetDate());

    struct Row {
        const char* why;
        COleDateTime date;
    };
    // February 2027 has 28 days, so this date carries the invalid status.
    COleDateTime invalid(2027, 2, 30, 0, 0, 0);
    // The first two lie just past the default limits, one second before 1 January 101 and one
    // second after 31 December 9997.
    const Row refused[] = {
        {"before the earliest date", LastMoment(100, 12, 31)},
        {"after the latest date", Day(9998, 1, 1)},
        {"an invalid date", invalid},
    };
    for (const Row& row : refused) {
        EXPECT_EQ(Result::kRefused, single.Select(row.date, false)) << row.why;
        EXPECT_EQ(Day(2027, 3, 6), single.GetDate()) << row.why;
    }
}

TEST(KTCalendarSelectionTest, MaximumRefusesAnAddedDayButNotAReplacement)
{
    KTCalendarSelection selection;
    selection.SetMultiple(true, 3, false);
    // Selected from the latest to the earliest, so that reading the date back shows the days are
    // ordered by date and not by time of selection.
    for (int day = 10; day >= 8; --day) {
        ASSERT_EQ(Result::kChanged, selection.Select(Day(2027, 3, day), true));
    }
    // The set is full here, yet a day it already holds is reported as selected and not as refused;
    // only a new day runs into the maximum.
    EXPECT_EQ(Result::kAlreadySelected, selection.Select(Day(2027, 3, 9), true));
    EXPECT_EQ(Result::kRefused, selection.Select(Day(2027, 3, 11), true));
    EXPECT_EQ(3u, selection.Count());
    EXPECT_EQ(Day(2027, 3, 8), selection.GetDate());  // the earliest, whatever the order of selection
    // Without adding, the new day replaces all three, so the count falls to one and the maximum
    // does not stand in the way.
    EXPECT_EQ(Result::kChanged, selection.Select(Day(2027, 3, 11), false));
    EXPECT_EQ(1u, selection.Count());
}

TEST(KTCalendarSelectionTest, ListsAndRangesNeedMultipleSelection)
{
    KTCalendarSelection selection;
    EXPECT_FALSE(selection.SelectRange(Day(2027, 3, 12), Day(2027, 3, 3)));
    EXPECT_EQ(0u, selection.Count());

    selection.SetMultiple(true, -1, false);
    // The ends come in reverse and one has a time. They are put in order and cut to whole days,
    // and 3 to 12 March inclusive makes ten.
    ASSERT_TRUE(selection.SelectRange(COleDateTime(2027, 3, 12, 18, 0, 0), Day(2027, 3, 3)));
    EXPECT_EQ(10u, selection.Count());
    EXPECT_EQ(Day(2027, 3, 3), selection.GetDate());
    EXPECT_TRUE(selection.IsSelected(COleDateTime(2027, 3, 12, 7, 0, 0)));
    EXPECT_EQ(Day(2027, 3, 12), selection.SortedDates().back());

    COleDateTime invalid(2027, 2, 30, 0, 0, 0);
    // One unusable date refuses the whole list before anything is replaced.
    EXPECT_FALSE(selection.SetDates({Day(2027, 4, 1), invalid}));
    EXPECT_EQ(10u, selection.Count());  // a bad list loses nothing

    selection.SetMultiple(true, 4, false);
    // Five dates against a maximum of four are refused as a whole, not cut down to the first four.
    EXPECT_FALSE(selection.SetDates({Day(2027, 4, 1), Day(2027, 4, 2), Day(2027, 4, 3), Day(2027, 4, 4),
                                     Day(2027, 4, 5)}));

    selection.SetMultiple(true, -1, false);
    ASSERT_TRUE(selection.SelectRange(Day(2027, 3, 1), Day(2027, 3, 5)));
    EXPECT_TRUE(selection.SetMultiple(false, -1, false));  // five days: emptied
    EXPECT_EQ(0u, selection.Count());
}

TEST(KTCalendarSelectionTest, RangeLimitsMoveTheFocusDate)
{
    KTCalendarSelection selection;
    ASSERT_EQ(Result::kChanged, selection.Select(Day(2027, 3, 20), false));
    EXPECT_EQ(Day(2027, 3, 20), selection.FocusDate());
    // The limit covers its whole day, so 08:00 becomes 23:59:59. The focus on the 20th is now too
    // late and is pulled back to exactly that moment.
    selection.SetMaxDate(COleDateTime(2027, 3, 10, 8, 0, 0));
    EXPECT_EQ(LastMoment(2027, 3, 10), selection.MaxDate());
    EXPECT_EQ(LastMoment(2027, 3, 10), selection.FocusDate());
    // This minimum lies after the maximum set above. The focus goes by the limit set last and
    // lands on the 15th at midnight.
    selection.SetMinDate(COleDateTime(2027, 3, 15, 8, 0, 0));
    EXPECT_EQ(Day(2027, 3, 15), selection.MinDate());
    EXPECT_EQ(Day(2027, 3, 15), selection.FocusDate());
    // A zero date removes a limit and brings back the default one.
    selection.SetMinDate(COleDateTime(0.0));
    selection.SetMaxDate(COleDateTime(0.0));
    EXPECT_EQ(Day(101, 1, 1), selection.MinDate());
    EXPECT_EQ(LastMoment(9997, 12, 31), selection.MaxDate());
}

TEST(KTCalendarSelectionTest, SelectionFollowsTheShownMonths)
{
    // A selection, the span of months shown next, and the first and last selected day expected
    // after the move.
    struct Row {
        const char* why;
        bool wholeWeeks;
        COleDateTime from;
        COleDateTime to;
        COleDateTime firstShown;
        COleDateTime lastShown;
        COleDateTime expectedFrom;
        COleDateTime expectedTo;
    };
    // A week keeps its row: 8 March is in the second row of March, and April's second row starts
    // on 5 April. A single day keeps its number as far as the month allows, so 31 January becomes
    // 28 February, or 29 in 2028. A day after the shown span goes to its last month, so 31 May
    // with February to April shown becomes 30 April.
    const Row rows[] = {
        // Monday first; 1 March 2027 is a Monday, April's first row starts on 29 March
        {"the second week of March becomes the second week of April", true, Day(2027, 3, 8), Day(2027, 3, 14),
         Day(2027, 4, 1), LastMoment(2027, 4, 30), Day(2027, 4, 5), Day(2027, 4, 11)},
        {"a Monday to Friday run counts as one week", true, Day(2027, 3, 8), Day(2027, 3, 12), Day(2027, 4, 1),
         LastMoment(2027, 4, 30), Day(2027, 4, 5), Day(2027, 4, 9)},
        {"a single day keeps its day of month", false, Day(2027, 1, 31), Day(2027, 1, 31), Day(2027, 2, 1),
         LastMoment(2027, 2, 28), Day(2027, 2, 28), Day(2027, 2, 28)},
        {"in a leap year", false, Day(2028, 1, 31), Day(2028, 1, 31), Day(2028, 2, 1), LastMoment(2028, 2, 29),
         Day(2028, 2, 29), Day(2028, 2, 29)},
        {"backwards to an earlier month", false, Day(2027, 5, 31), Day(2027, 5, 31), Day(2027, 2, 1),
         LastMoment(2027, 4, 30), Day(2027, 4, 30), Day(2027, 4, 30)},
        {"a shown day stays", false, Day(2027, 4, 12), Day(2027, 4, 12), Day(2027, 4, 1), LastMoment(2027, 4, 30),
         Day(2027, 4, 12), Day(2027, 4, 12)},
    };
    for (const Row& row : rows) {
        KTCalendarSelection selection;
        selection.SetMultiple(true, -1, row.wholeWeeks);
        ASSERT_TRUE(selection.SelectRange(row.from, row.to)) << row.why;
        // The last argument makes Monday the first day, which decides where the rows of a month
        // begin.
        selection.FollowShownMonths(row.firstShown, row.lastShown, 1);
        const std::vector<COleDateTime> dates = selection.SortedDates();
        ASSERT_FALSE(dates.empty()) << row.why;
        EXPECT_EQ(row.expectedFrom, dates.front()) << row.why;
        EXPECT_EQ(row.expectedTo, dates.back()) << row.why;
        EXPECT_EQ(row.expectedFrom, selection.FocusDate()) << row.why;  // the focus moves with its day
    }
}

}  // namespace
