// The month calendar under a scripted mouse on the virtual clock: clicks in
// single and multiple selection, drags snapping to weeks, Control toggling,
// the week column, neighbouring days, the held arrow, the wheel and the
// cursor over week numbers.
#include <gtest/gtest.h>

#include "CalendarFixture.h"
#include "toolkit/core/KTGlobalUtils.h"

namespace kt_calendar_mouse_test {

using namespace calendartest;
using marlevo::testkit::ClickAt;
using marlevo::testkit::Drag;
using marlevo::testkit::HoldButton;
using marlevo::testkit::PumpUntilIdle;
using marlevo::testkit::WheelAt;

// The press and the release are pumped apart, so the state between them can be checked. The press
// already sends the one notification but leaves nothing selected. The release commits 18 March and
// must not raise the count to two.
TEST(KTCalendarMouseTest, ClickInSingleSelectionNotifiesOnceAndCommitsAtRelease)
{
    Stage stage;
    ::SetCursorPos(0, 0);
    const POINT point = stage.DayPoint(2027, 3, 18);
    marlevo::user::InjectMouseMove(point);
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    PumpUntilIdle();
    EXPECT_EQ(1, stage.SelChanged());
    EXPECT_EQ(0u, stage.calendar->GetSelectedCount()) << "the day is taken back until the release";
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    PumpUntilIdle();
    EXPECT_EQ(1, stage.SelChanged());
    EXPECT_EQ(CalendarDay(2027, 3, 18), stage.calendar->GetDate());
    EXPECT_EQ(1u, stage.calendar->GetSelectedCount());
}

TEST(KTCalendarMouseTest, DragWithWholeWeeksSnapsMondayToSunday)
{
    Stage stage;
    stage.calendar->SetFirstDayOfWeek(1);
    // In this call -1 sets no limit on the number of days, and the last TRUE makes the selection
    // grow to whole weeks.
    stage.calendar->SetMultipleSelection(TRUE, -1, TRUE);
    // The drag runs from Wednesday 3 March over Monday 8 to Friday 12. Each end is then moved out
    // to its week's border, 3 back to 1 and 12 on to 14, which gives fourteen days.
    Drag(stage.DayPoint(2027, 3, 3), {stage.DayPoint(2027, 3, 8), stage.DayPoint(2027, 3, 12)});
    PumpUntilIdle();
    EXPECT_EQ(CalendarDays(2027, 3, 1, 14), stage.calendar->GetSelectedDates());  // Monday 1st to Sunday 14th
    // The mouse passes several positions, yet the whole drag counts as one change.
    EXPECT_EQ(1, stage.SelChanged());
}

TEST(KTCalendarMouseTest, ControlDragTogglesAndThePreviewShowsIt)
{
    Stage stage;
    CKTCalendar& calendar = *stage.calendar;
    calendar.SetMultipleSelection(TRUE);
    calendar.SelectRange(CalendarDay(2027, 3, 8), CalendarDay(2027, 3, 9), FALSE);
    CRect selected;
    CRect plain;
    ASSERT_TRUE(calendar.GetDayRect(2027, 3, 8, selected));
    ASSERT_TRUE(calendar.GetDayRect(2027, 3, 10, plain));
    const COLORREF selection = globalData.clrHilite;
    // Takes a new picture on each call, so it shows the state at that moment, and samples one
    // pixel inside the cell's corner. The picture holds red in the high byte while a COLORREF
    // holds it in the low one, so 0x112233 has to be repacked as RGB(0x11, 0x22, 0x33) before the
    // two can be compared.
    const auto fillOf = [&](const CRect& cell) {
        auto picture = stage.Picture();
        const uint32_t pixel = picture->rgb(cell.left + 1, cell.top + 1);  // 0xRRGGBB
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    };
    // Without this check the later test that the cell has lost the selection colour could pass for
    // a cell that never had it.
    ASSERT_EQ(selection, fillOf(selected));
    // Control goes down before the button and comes up only after the release has been pumped, so
    // the whole drag runs as a toggle.
    marlevo::user::InjectKey(VK_CONTROL, true);
    marlevo::user::InjectMouseMove(stage.DayPoint(2027, 3, 8));
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    // The drag covers 8, 9 and 10 March. The first two were selected and drop out, the third was
    // not and comes in, so only the 10th is left after the release.
    marlevo::user::InjectMouseMove(stage.DayPoint(2027, 3, 10));
    PumpUntilIdle();
    EXPECT_NE(selection, fillOf(selected)) << "a selected day in the drag shows unselected";
    EXPECT_EQ(selection, fillOf(plain)) << "an unselected day in the drag shows selected";
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    PumpUntilIdle();
    marlevo::user::InjectKey(VK_CONTROL, false);
    PumpUntilIdle();
    EXPECT_EQ(std::vector<COleDateTime>{CalendarDay(2027, 3, 10)}, calendar.GetSelectedDates());
}

TEST(KTCalendarMouseTest, ClickInTheWeekColumnSelectsTheWeek)
{
    Stage stage;
    CKTCalendar& calendar = *stage.calendar;
    calendar.SetFirstDayOfWeek(1);
    calendar.ShowWeekNumbers(TRUE);
    calendar.SetMultipleSelection(TRUE);
    CRect monday;
    ASSERT_TRUE(calendar.GetDayRect(2027, 3, 15, monday));
    CRect month;
    ASSERT_TRUE(calendar.GetMonthRect(0, month));
    // Half the column's width in from the month's left edge and level with Monday's cell, the
    // point falls on the week number beside 15 March.
    const CPoint week(month.left + calendar.GetMetrics().weekColumnWidth / 2, monday.CenterPoint().y);
    EXPECT_EQ(CalendarDay(2027, 3, 15), calendar.HitTestWeek(week, TRUE));
    ClickAt(stage.ClientPoint(week));
    PumpUntilIdle();
    EXPECT_EQ(CalendarDays(2027, 3, 15, 21), calendar.GetSelectedDates());
    // Over the week column the calendar shows the week cursor.
    ::SetCursorPos(stage.ClientPoint(week).x, stage.ClientPoint(week).y);
    // Moving the pointer does not change its shape by itself; the calendar sets the cursor while
    // the resulting messages are handled.
    PumpUntilIdle();
    EXPECT_EQ(globalUtils.GetCursorResource17066(stage.calendarWindow()), ::GetCursor());
}

TEST(KTCalendarMouseTest, ClickOnANeighbouringDaySwitchesTheMonth)
{
    Stage stage;
    stage.calendar->SetFirstDayOfWeek(1);
    ClickAt(stage.DayPoint(2027, 3, 33));  // day 33 of the March grid: a trailing 2 April
    PumpUntilIdle();
    EXPECT_EQ(4, stage.calendar->GetFirstMonth());
    // A click on a neighbouring day counts as navigation and sends the month message, besides
    // selecting the day.
    EXPECT_EQ(1, stage.MonthChanged());
    EXPECT_EQ(CalendarDay(2027, 4, 2), stage.calendar->GetDate());
}

TEST(KTCalendarMouseTest, HeldNextArrowSpeedsUp)
{
    struct Row {
        DWORD heldMs;
        int steps;
    };
    // From 1000 to 3300 ms there are 8 more steps, about one every 290 ms; from 3300 to 4000 ms
    // there are 7, one every 100 ms.
    const Row rows[] = {{1000, 4}, {3300, 12}, {4000, 19}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.heldMs);
        // A new stage for each row starts again in March 2027 with its message count at zero.
        Stage stage;
        const CPoint arrow = stage.calendar->GetNextButtonRect().CenterPoint();
        HoldButton(stage.ClientPoint(arrow), row.heldMs, marlevo::user::MouseButton::Left, 10);
        // Counts months from March 2027 across year ends: 19 steps end in October 2028, and 12 +
        // 10 - 3 = 19.
        const int months = (stage.calendar->GetFirstYear() - 2027) * 12 + stage.calendar->GetFirstMonth() - 3;
        EXPECT_EQ(row.steps, months);
        EXPECT_EQ(row.steps, stage.MonthChanged());
    }
}

TEST(KTCalendarMouseTest, WheelTowardsTheUserShowsLaterMonths)
{
    Stage stage;
    CRect client;
    stage.calendar->GetClientRect(client);
    stage.calendar->SetFocus();
    // A negative delta means towards the user. Three notches move the single shown month from
    // March to June, with one message for each.
    WheelAt(stage.ClientPoint(client.CenterPoint()), -3 * WHEEL_DELTA);
    PumpUntilIdle();
    EXPECT_EQ(6, stage.calendar->GetFirstMonth());
    EXPECT_EQ(3, stage.MonthChanged());
}

}  // namespace kt_calendar_mouse_test
