// Pictures of the month calendar: today's frame, selected and marked days,
// week numbers, several months, a disabled calendar, the pop-up with its
// Today button and the month picker, under the base and the 2003 looks, at
// 96 and 144 DPI.
#include <gtest/gtest.h>

#include <vector>

#include "CalendarFixture.h"
#include "toolkit/planner/calendar/KTMonthPickerWnd.h"
#include "toolkit/themes/KTVisualManager2003.h"

namespace kt_calendar_picture_test {

using namespace calendartest;

// Today (10 March), three selected days, two marked days, week numbers,
// weeks starting on Monday.
void PoseMarch(CKTCalendar& calendar)
{
    calendar.SetVisualManagerStyle(TRUE);  // the look's colours
    calendar.SetFirstDayOfWeek(1);
    calendar.ShowWeekNumbers(TRUE);
    // Has to come before the range below, because single selection refuses ranges.
    calendar.SetMultipleSelection(TRUE);
    calendar.SelectRange(CalendarDay(2027, 3, 15), CalendarDay(2027, 3, 17), FALSE);
    // Both days lie in March, the month on show; marks outside the shown months are dropped when
    // they are set.
    calendar.SetMarkedDates({CalendarDay(2027, 3, 4), CalendarDay(2027, 3, 24)});
}

// Makes a look the default visual manager for as long as the object lives. The destructor goes
// back to no explicit manager, not to the one set before, so two scopes must not be nested: the
// end of the inner one would also end the outer look.
class LookScope {
public:
    explicit LookScope(CRuntimeClass* look) { CKTVisualManager::SetDefaultManager(look); }
    ~LookScope() { CKTVisualManager::SetDefaultManager(nullptr); }
    // A copy would reset the default look when it is destroyed, while the first scope is still in
    // use.
    LookScope(const LookScope&) = delete;
    LookScope& operator=(const LookScope&) = delete;
};

// One picture to compare. The name labels a failure and also selects the golden picture.
struct Shot {
    const char* name;
    int dpi;
    CRuntimeClass* look;
};

TEST(KTCalendarPictureTest, OneMonthWithTodaySelectionMarksAndWeekNumbers)
{
    const Shot shots[] = {
        {"month_base_96", 96, RUNTIME_CLASS(CKTVisualManager)},
        {"month_base_144", 144, RUNTIME_CLASS(CKTVisualManager)},
        {"month_2003_96", 96, RUNTIME_CLASS(CKTVisualManager2003)},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        // Declared before the stage, so the stage is created under this look and, as locals are
        // destroyed in reverse order, is gone before the look is reset.
        const LookScope look(shot.look);
        Stage stage(190, 150, shot.dpi);
        PoseMarch(*stage.calendar);
        EXPECT_EQ(1, stage.calendar->GetShownMonths());
        EXPECT_TRUE(MatchesCalendarGolden(*stage.Picture(), shot.name));
    }
}

TEST(KTCalendarPictureTest, TwoMonthsWithARangeAcrossTheirBorder)
{
    for (const int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        Stage stage(370, 150, dpi);
        CKTCalendar& calendar = *stage.calendar;
        calendar.SetFirstDayOfWeek(1);
        calendar.ShowWeekNumbers(TRUE);
        calendar.SetMultipleSelection(TRUE);
        // The range runs from Monday to Sunday, three days in March and four in April, so one
        // selection has to be drawn in two month grids.
        calendar.SelectRange(CalendarDay(2027, 3, 29), CalendarDay(2027, 4, 4), FALSE);
        calendar.SetMarkedDates({CalendarDay(2027, 4, 12)});
        // Checks the layout first, because a picture with another number of months would fail
        // without showing the cause.
        ASSERT_EQ(2, calendar.GetShownMonths());
        EXPECT_TRUE(MatchesCalendarGolden(*stage.Picture(), dpi == 96 ? "two_months_96" : "two_months_144"));
    }
}

TEST(KTCalendarPictureTest, TwoRowsOfThreeMonths)
{
    Stage stage(540, 290);
    stage.calendar->SetDate(CalendarDay(2027, 3, 10));
    // Three columns and six months make two rows, the arrangement the golden picture holds.
    ASSERT_EQ(3, stage.calendar->GetColumns());
    ASSERT_EQ(6, stage.calendar->GetShownMonths());
    EXPECT_TRUE(MatchesCalendarGolden(*stage.Picture(), "six_months"));
}

TEST(KTCalendarPictureTest, DisabledCalendarUnderBothLooks)
{
    const Shot shots[] = {
        {"disabled_base", 96, RUNTIME_CLASS(CKTVisualManager)},
        {"disabled_2003", 96, RUNTIME_CLASS(CKTVisualManager2003)},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        const LookScope look(shot.look);
        Stage stage(190, 150);
        PoseMarch(*stage.calendar);
        // Disabled only after posing, so the selection and the marks are present and appear in
        // their disabled form.
        stage.calendar->EnableWindow(FALSE);
        EXPECT_TRUE(MatchesCalendarGolden(*stage.Picture(), shot.name));
    }
}

TEST(KTCalendarPictureTest, PopupWithItsTodayButton)
{
    Stage stage(190, 150, 96, WS_POPUP | WS_VISIBLE, true);
    stage.calendar->SetDate(CalendarDay(2027, 3, 18));
    EXPECT_TRUE(MatchesCalendarGolden(*stage.Picture(), "popup_today"));
}

TEST(KTCalendarPictureTest, MonthPicker)
{
    Stage stage(190, 150);
    CRect month;
    ASSERT_TRUE(stage.calendar->GetMonthRect(0, month));
    // The middle of the month's width and half a cell below its top, one pixel further down, lies
    // on the caption.
    const CPoint caption(month.CenterPoint().x, month.top + stage.calendar->GetMetrics().cell.cy / 2 + 1);
    marlevo::user::InjectMouseMove(stage.ClientPoint(caption));
    // The picker opens on the press and stays only while the button is held, so its picture is
    // taken before the release below.
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    marlevo::testkit::PumpUntilIdle();
    const HWND picker = stage.calendar->GetMonthPicker();
    ASSERT_NE(nullptr, picker);
    EXPECT_TRUE(MatchesCalendarGolden(*Stage::PictureOf(picker), "month_picker"));
    // The pointer leaves the picker before the button comes up, so the release closes it without
    // choosing a month.
    marlevo::user::InjectMouseMove(POINT{700, 500});
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    marlevo::testkit::PumpUntilIdle();
}

// Today follows the local midnight of the wall clock: at +10:30 the day
// turns at 13:30 UTC.
TEST(KTCalendarPictureTest, TodaysFrameMovesAtLocalMidnight)
{
    Stage stage(190, 150);
    const marlevo::testkit::ScopedTimeZone zone("Australia/Lord_Howe");
    // At +10:30 this is 23:59:59 on 3 October, one second before the local day changes.
    ASSERT_TRUE(SetVirtualUtcTime(2026, 10, 3, 13, 29, 59));
    // The stage begins in another month, and the cells of 3 and 4 October can be asked for only
    // once October 2026 is shown.
    ASSERT_TRUE(stage.calendar->EnsureVisible(CalendarDay(2026, 10, 3)));
    CRect third;
    CRect fourth;
    ASSERT_TRUE(stage.calendar->GetDayRect(2026, 10, 3, third));
    ASSERT_TRUE(stage.calendar->GetDayRect(2026, 10, 4, fourth));
    // Tells whether a cell carries today's frame by comparing a pixel on its left edge, at half
    // its height, with the border colour. The calendar is invalidated first, so the picture is
    // painted for the current virtual time and not left from an earlier one.
    const auto framed = [&](const CRect& cell) {
        stage.calendar->Invalidate();
        auto picture = stage.Picture();
        const uint32_t pixel = picture->rgb(cell.left, cell.CenterPoint().y);
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF) == stage.calendar->GetColors().clrTodayBorder;
    };
    EXPECT_TRUE(framed(third));
    EXPECT_FALSE(framed(fourth));
    // One second brings the local time to 00:00:00 on 4 October. Both cells are checked again,
    // since the old frame has to go as well as the new one appear.
    HeadlessDesktop::AdvanceTime(1000);
    EXPECT_FALSE(framed(third));
    EXPECT_TRUE(framed(fourth));
}

}  // namespace kt_calendar_picture_test
