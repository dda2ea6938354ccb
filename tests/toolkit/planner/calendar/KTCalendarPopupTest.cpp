// The month picker opened from a month caption, and the calendar as a
// pop-up: its window, its keys, its Today button and its end.
#include <gtest/gtest.h>

#include "CalendarFixture.h"
#include "tests/toolkit/AccessibleVariants.h"
#include "toolkit/planner/calendar/KTMonthPickerWnd.h"

namespace kt_calendar_popup_test {

using namespace calendartest;
using marlevo::testkit::PumpAppUntilIdle;
namespace user = marlevo::user;

// Presses the left button on a month's caption and returns the picker this opens, with the button
// still down. The caller has to send the release, because that is what chooses a row or closes the
// picker. The result is null if no picker is open or its window belongs to another class, so
// callers check it before use. They neither delete it nor use it after the picker has closed.
CKTMonthPickerWnd* OpenPicker(Stage& stage, int monthIndex)
{
    user::InjectMouseMove(CaptionPoint(*stage.calendar, monthIndex));
    user::InjectMouseButton(user::MouseButton::Left, true);
    PumpAppUntilIdle();
    return dynamic_cast<CKTMonthPickerWnd*>(CWnd::FromHandlePermanent(stage.calendar->GetMonthPicker()));
}

TEST(KTMonthPickerTest, TheChosenMonthTakesThePressedMonthsPlace)
{
    // This width shows March, April and May side by side, so index 1 below is the caption of
    // April.
    Stage stage(540, 150);
    ASSERT_EQ(3, stage.calendar->GetShownMonths());
    CKTMonthPickerWnd* picker = OpenPicker(stage, 1);  // April
    ASSERT_NE(nullptr, picker);
    // The list opens with the pressed month in row 3, the middle one of seven.
    EXPECT_EQ(3, picker->GetHighlightedRow());
    EXPECT_STREQ("April 2027", picker->GetRowText(3).GetString());
    // Row 5 is two below April, so June is chosen. It takes April's second place, which makes May
    // the first shown month.
    user::InjectMouseMove(RowPoint(*picker, 5));
    user::InjectMouseButton(user::MouseButton::Left, false);
    PumpAppUntilIdle();
    EXPECT_EQ(nullptr, stage.calendar->GetMonthPicker());
    EXPECT_EQ(5, stage.calendar->GetFirstMonth()) << "June stands second";
    // Choosing in the picker moves the months without the month-changed message that the arrows
    // and the wheel send.
    EXPECT_EQ(0, stage.MonthChanged());
}

TEST(KTMonthPickerTest, ReleasesThatChangeNothing)
{
    // The three ways to leave the picker without choosing. Each runs on its own stage and must end
    // with March still shown.
    enum class End { disabledRow, outside, escape };
    for (const End end : {End::disabledRow, End::outside, End::escape}) {
        SCOPED_TRACE(static_cast<int>(end));
        Stage stage;
        // With March in row 3 the list starts at December 2026, so January is row 1 and falls
        // before this limit.
        stage.calendar->SetMinDate(CalendarDay(2027, 2, 1));
        CKTMonthPickerWnd* picker = OpenPicker(stage, 0);
        ASSERT_NE(nullptr, picker);
        EXPECT_TRUE(picker->IsRowDisabled(1)) << "January is before the earliest month";
        if (end == End::disabledRow) user::InjectMouseMove(RowPoint(*picker, 1));
        if (end == End::outside) user::InjectMouseMove(POINT{700, 500});
        // Esc is pressed with the mouse button still down. The picker is gone before the release
        // further down arrives, and that late release must not act on the calendar either.
        if (end == End::escape) user::InjectKey(VK_ESCAPE, true);
        PumpAppUntilIdle();
        if (end == End::escape) {
            EXPECT_EQ(nullptr, stage.calendar->GetMonthPicker()) << "Esc closes the picker";
            EXPECT_TRUE(::IsWindow(stage.calendarWindow())) << "and nothing else";
            // Lets the key up here so that the next pass does not start with Esc held.
            user::InjectKey(VK_ESCAPE, false);
        }
        user::InjectMouseButton(user::MouseButton::Left, false);
        PumpAppUntilIdle();
        EXPECT_EQ(nullptr, stage.calendar->GetMonthPicker());
        EXPECT_EQ(3, stage.calendar->GetFirstMonth());
    }
}

TEST(KTMonthPickerTest, ScrollingStopsAtTheLatestMonthAndSpeedsUpWithDistance)
{
    Stage stage;
    // A limit inside March still allows the whole month to be listed, so March 9997 is the last
    // row scrolling can reach.
    stage.calendar->SetMaxDate(CalendarDay(9997, 3, 15));
    ASSERT_TRUE(stage.calendar->EnsureVisible(CalendarDay(9997, 1, 1)));
    CKTMonthPickerWnd* picker = OpenPicker(stage, 0);
    ASSERT_NE(nullptr, picker);
    CRect window;
    picker->GetWindowRect(window);
    // Holding the button with the pointer below the window scrolls the list to later months,
    // faster the further away the pointer is.
    user::InjectMouseMove(POINT{window.CenterPoint().x, window.bottom + 4 * picker->GetRowHeight()});
    // Two seconds in steps of 50 ms are more than enough to reach the limit, and pumping after
    // each step lets every timer tick be handled in turn.
    for (int i = 0; i < 40; ++i) {
        HeadlessDesktop::AdvanceTime(50);
        PumpAppUntilIdle();
    }
    EXPECT_STREQ("March 9997", picker->GetRowText(CKTMonthPickerWnd::kRows - 1).GetString());
    // Four row heights above the list: a month every 50 ms; one row height: every 200 ms.
    struct Row {
        // Distance of the pointer above the window's top edge, in row heights.
        int rowsAway;
        // Time one month takes at that distance.
        DWORD perMonthMs;
    };
    for (const Row row : {Row{4, 50}, Row{1, 200}}) {
        SCOPED_TRACE(row.rowsAway);
        user::InjectMouseMove(POINT{window.CenterPoint().x, window.top - row.rowsAway * picker->GetRowHeight()});
        PumpAppUntilIdle();
        HeadlessDesktop::AdvanceTime(200);  // the first step runs at the old pace
        PumpAppUntilIdle();
        // Year and month are joined into one count so that a step over New Year is still one:
        // January 9997 gives 119965 and December 9996 gives 119964.
        const int before = picker->GetFirstRowYear() * 12 + picker->GetFirstRowMonth();
        for (int i = 0; i < 4; ++i) {
            HeadlessDesktop::AdvanceTime(row.perMonthMs);
            PumpAppUntilIdle();
        }
        // Above the list the months run backwards, so the count after four intervals is subtracted
        // from the one before.
        EXPECT_EQ(4, before - (picker->GetFirstRowYear() * 12 + picker->GetFirstRowMonth()));
    }
    user::InjectMouseButton(user::MouseButton::Left, false);
    PumpAppUntilIdle();
}

TEST(KTMonthPickerTest, AccessibilityOfTheRows)
{
    using accessibletest::Child;
    using accessibletest::Text;
    Stage stage;
    CKTMonthPickerWnd* picker = OpenPicker(stage, 0);
    ASSERT_NE(nullptr, picker);
    long count = 0;
    EXPECT_EQ(S_OK, picker->get_accChildCount(&count));
    // March, the pressed month, stands in the middle with three months on either side.
    EXPECT_EQ(7, count);
    BSTR name = nullptr;
    EXPECT_EQ(S_OK, picker->get_accName(Child(0), &name));
    EXPECT_EQ("MonthPicker", Text(name));
    const char* rows[] = {"December 2026", "January 2027", "February 2027", "March 2027",
                          "April 2027",    "May 2027",     "June 2027"};
    // Accessible children are numbered from 1, since 0 means the picker itself, while the array of
    // names starts at 0.
    for (int row = 1; row <= 7; ++row) {
        // Cleared before each call, so a text left from the row before cannot pass for an answer.
        name = nullptr;
        EXPECT_EQ(S_OK, picker->get_accName(Child(row), &name));
        EXPECT_EQ(rows[row - 1], Text(name));
        VARIANT role{};
        EXPECT_EQ(S_OK, picker->get_accRole(Child(row), &role));
        EXPECT_EQ(34, role.lVal);
        long left = 0, top = 0, width = 0, height = 0;
        EXPECT_EQ(S_OK, picker->accLocation(&left, &top, &width, &height, Child(row)));
        VARIANT hit{};
        // The centre of the rectangle the row has just reported goes back into the hit test. Both
        // work in screen coordinates, so they agree only if they share the same row geometry.
        EXPECT_EQ(S_OK, picker->accHitTest(left + width / 2, top + height / 2, &hit));
        EXPECT_EQ(row, hit.lVal);
    }
    VARIANT role{};
    EXPECT_EQ(S_OK, picker->get_accRole(Child(0), &role));
    EXPECT_EQ(33, role.lVal);
    // A child number has to be passed as VT_I4; the same number as VT_I2 is refused.
    EXPECT_EQ(E_INVALIDARG, picker->get_accRole(Child(1, VT_I2), &role));
    user::InjectMouseButton(user::MouseButton::Left, false);
    PumpAppUntilIdle();
}

TEST(KTCalendarPopupTest, APopupIsATopMostToolWindowInTheWorkArea)
{
    Stage stage(190, 150, 96, WS_POPUP | WS_VISIBLE);
    const HWND popup = stage.calendarWindow();
    EXPECT_NE(0u, ::GetWindowLongA(popup, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_NE(0u, ::GetWindowLongA(popup, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_EQ(popup, ::GetFocus());
    EXPECT_TRUE(stage.calendar->HasShadow()) << "no rounded corners here: a shadow of its own";
    CRect rect;
    ::GetWindowRect(popup, rect);
    CRect work;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // The overlap rules out a pop-up that lies wholly off the work area, and the two comparisons
    // rule out one that runs over its right or bottom edge.
    EXPECT_TRUE(CRect().IntersectRect(rect, work) && rect.right <= work.right && rect.bottom <= work.bottom);
}

TEST(KTCalendarPopupTest, EveryWayOutEndsWithThePopupGone)
{
    enum class Way { escape, enter, killFocus, today };
    // One way to close the pop-up and the date it must report. The zero date stands for a
    // cancelled choice.
    struct Row {
        const char* why;
        Way way;
        COleDateTime result;
    };
    const Row rows[] = {
        {"Esc cancels", Way::escape, COleDateTime(0.0)},
        {"Enter takes the selected day", Way::enter, CalendarDay(2027, 3, 18)},
        {"losing the focus cancels", Way::killFocus, COleDateTime(0.0)},
        {"Today takes today", Way::today, CalendarDay(2027, 3, 10)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        Stage stage(190, 150, 96, WS_POPUP | WS_VISIBLE);
        RecordingCalendar& calendar = *stage.calendar;
        calendar.ShowTodayButton(TRUE);
        // The 18th differs from today, the 10th, so the reported date tells Enter apart from the
        // Today button.
        calendar.SetDate(CalendarDay(2027, 3, 18));
        // The close count and date are static, so they can be read after the pop-up has ended, but
        // they also carry over from row to row and the count has to be reset.
        RecordingCalendar::s_closed = 0;
        switch (row.way) {
        case Way::escape:
        case Way::enter:
            user::InjectKey(row.way == Way::escape ? VK_ESCAPE : VK_RETURN, true);
            PumpAppUntilIdle();
            break;
        // Nothing is pumped between either of these two ways and the checks, so the pop-up has to
        // be gone by the time the call returns.
        case Way::killFocus: ::SetFocus(stage.parent); break;
        case Way::today: calendar.OnToday(); break;
        }
        EXPECT_EQ(1, RecordingCalendar::s_closed);
        EXPECT_EQ(row.result, RecordingCalendar::s_closedWith);
        EXPECT_FALSE(::IsWindow(stage.calendarWindow()));
        // The key is let up only after the pop-up has gone, so it is not still down when the next
        // row starts.
        if (row.way == Way::escape || row.way == Way::enter) user::InjectKey(row.way == Way::escape ? VK_ESCAPE : VK_RETURN, false);
        PumpAppUntilIdle();
    }
}

// The picker of a pop-up calendar behaves as a child calendar's: the press
// that opened it leaves it open, a release two rows down shows that month,
// and Esc in a second picker, pressed at once on the same caption (a double
// click for the window class), closes the picker alone.
TEST(KTCalendarPopupTest, ThePickerOpensChoosesAndClosesAloneInAPopupAsInAChild)
{
    // The same script runs for both window styles, so a difference between them shows up as a
    // failure of one pass.
    for (const DWORD style : {DWORD(WS_CHILD | WS_VISIBLE), DWORD(WS_POPUP | WS_VISIBLE)}) {
        SCOPED_TRACE((style & WS_POPUP) != 0 ? "pop-up" : "child");
        Stage stage(190, 150, 96, style);
        ASSERT_EQ(1, stage.calendar->GetShownMonths());
        CKTMonthPickerWnd* picker = OpenPicker(stage, 0);
        ASSERT_NE(nullptr, picker) << "the press opens the picker";
        // The held button is left alone for a while, so a picker that closed itself soon after
        // opening would be noticed.
        HeadlessDesktop::AdvanceTime(100);
        PumpAppUntilIdle();
        ASSERT_NE(nullptr, stage.calendar->GetMonthPicker()) << "and it stays open while the button is held";
        user::InjectMouseMove(RowPoint(*picker, 5));
        user::InjectMouseButton(user::MouseButton::Left, false);
        PumpAppUntilIdle();
        ASSERT_TRUE(::IsWindow(stage.calendarWindow())) << "choosing a month keeps the calendar";
        EXPECT_EQ(nullptr, stage.calendar->GetMonthPicker());
        EXPECT_EQ(5, stage.calendar->GetFirstMonth()) << "two rows below March: May";
        picker = OpenPicker(stage, 0);
        EXPECT_NE(nullptr, picker) << "a second quick press opens the picker again";
        // A pop-up calendar cancels itself when it loses the focus, so a picker that took it would
        // close the calendar underneath.
        EXPECT_EQ(GetFocus(), stage.calendarWindow()) << "the picker never takes the focus";
        user::InjectKey(VK_ESCAPE, true);
        PumpAppUntilIdle();
        user::InjectKey(VK_ESCAPE, false);
        // The button is still down from the second press. Its release comes after Esc has closed
        // the picker and must leave May in place.
        user::InjectMouseButton(user::MouseButton::Left, false);
        PumpAppUntilIdle();
        EXPECT_EQ(nullptr, stage.calendar->GetMonthPicker());
        EXPECT_TRUE(::IsWindow(stage.calendarWindow())) << "Esc in the picker leaves the calendar";
        EXPECT_EQ(5, stage.calendar->GetFirstMonth());
    }
}

// Two quick clicks on the next arrow step two months, not one.
TEST(KTCalendarPopupTest, AQuickSecondClickOnAnArrowStepsAgain)
{
    Stage stage(190, 150);
    // Worked out once, so the second click goes to the same spot even though the months have
    // changed under it.
    const POINT next = stage.ClientPoint(stage.calendar->GetNextButtonRect().CenterPoint());
    for (int click = 0; click < 2; ++click) marlevo::testkit::ClickAt(next);
    PumpAppUntilIdle();
    EXPECT_EQ(5, stage.calendar->GetFirstMonth()) << "March and two steps: May";
    EXPECT_EQ(2, stage.MonthChanged());
}

}  // namespace kt_calendar_popup_test
