// The month calendar under scripted keys: extending with Shift, Home and
// End, months with Control, right-to-left arrows and moves outside the
// allowed range.
#include <gtest/gtest.h>

#include "CalendarFixture.h"

namespace kt_calendar_key_test {

using namespace calendartest;
using marlevo::testkit::kChordControl;
using marlevo::testkit::kChordShift;
using marlevo::testkit::PressChord;
using marlevo::testkit::PressKey;
using marlevo::testkit::PumpUntilIdle;

// Sends the chord the given number of times and pumps once after the last, so callers can check
// the calendar straight away. Modifiers of 0 mean the plain key.
void Press(UINT modifiers, BYTE key, int times = 1)
{
    for (int i = 0; i < times; ++i) PressChord(modifiers, key);
    PumpUntilIdle();
}

TEST(KTCalendarKeyTest, ShiftArrowsGrowAndShrinkTheSelection)
{
    Stage stage;
    CKTCalendar& calendar = *stage.calendar;
    calendar.SetMultipleSelection(TRUE);
    calendar.SetDate(CalendarDay(2027, 3, 10));
    calendar.SetFocus();
    // The 10th stays the anchor: three steps right select the 10th to the 13th, four days with
    // both ends included.
    Press(kChordShift, VK_RIGHT, 3);
    EXPECT_EQ(CalendarDays(2027, 3, 10, 13), calendar.GetSelectedDates());
    // Going back by the same three steps must drop the 13th, 12th and 11th again and leave the
    // anchor alone selected.
    Press(kChordShift, VK_LEFT, 3);
    EXPECT_EQ(CalendarDays(2027, 3, 10, 10), calendar.GetSelectedDates());
}

TEST(KTCalendarKeyTest, ShiftEndAddsTheRestOfTheMonth)
{
    Stage stage;
    CKTCalendar& calendar = *stage.calendar;
    calendar.SetMultipleSelection(TRUE);
    calendar.SetDate(CalendarDay(2027, 3, 20));
    calendar.SetFocus();
    // From the 20th to the 31st makes twelve days, the starting day among them.
    Press(kChordShift, VK_END);
    EXPECT_EQ(CalendarDays(2027, 3, 20, 31), calendar.GetSelectedDates());
}

TEST(KTCalendarKeyTest, KeysMoveTheFocusAndTheSingleDay)
{
    struct Row {
        const char* why;
        UINT modifiers;
        BYTE key;
        COleDateTime expected;
        // Expected first month on show: Home and End stay inside March, while the Control rows
        // must scroll the view along with the day.
        int firstMonth;
    };
    const Row rows[] = {
        {"Home: the first of the month", 0, VK_HOME, CalendarDay(2027, 3, 1), 3},
        {"End: the last of the month", 0, VK_END, CalendarDay(2027, 3, 31), 3},
        {"Right: the next day", 0, VK_RIGHT, CalendarDay(2027, 3, 11), 3},
        {"Down: a week later", 0, VK_DOWN, CalendarDay(2027, 3, 17), 3},
        {"Control+Right: the next month, the day following it", kChordControl, VK_RIGHT, CalendarDay(2027, 4, 10), 4},
        {"Control+Left: the month before", kChordControl, VK_LEFT, CalendarDay(2027, 2, 10), 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // A new stage for each row, so that every key starts from 10 March with March on show,
        // whatever the row before did.
        Stage stage;
        stage.calendar->SetDate(CalendarDay(2027, 3, 10));
        stage.calendar->SetFocus();
        Press(row.modifiers, row.key);
        EXPECT_EQ(row.expected, stage.calendar->GetDate());
        EXPECT_EQ(row.firstMonth, stage.calendar->GetFirstMonth());
    }
}

TEST(KTCalendarKeyTest, RightToLeftLeftIsTheNextDay)
{
    Stage stage;
    // Mirroring has to be on before the key is pressed. Left then leads forward to the 11th
    // instead of back to the 9th.
    stage.calendar->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    stage.calendar->SetDate(CalendarDay(2027, 3, 10));
    stage.calendar->SetFocus();
    Press(0, VK_LEFT);
    EXPECT_EQ(CalendarDay(2027, 3, 11), stage.calendar->GetDate());
}

TEST(KTCalendarKeyTest, AMoveOutsideTheRangeMovesTheFocusOnly)
{
    Stage stage;
    CKTCalendar& calendar = *stage.calendar;
    calendar.SetMaxDate(CalendarDay(2027, 3, 12));
    // The latest date itself may still be selected, which puts the next step right just outside
    // the range.
    calendar.SetDate(CalendarDay(2027, 3, 12));
    calendar.SetFocus();
    Press(0, VK_RIGHT);
    // Focus and selection part here: the focus goes on to the 13th, while the selected day stays
    // on the 12th.
    EXPECT_EQ(CalendarDay(2027, 3, 13), calendar.GetFocusDate());
    EXPECT_EQ(CalendarDay(2027, 3, 12), calendar.GetDate());
}

}  // namespace kt_calendar_key_test
