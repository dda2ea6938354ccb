// The date-time control with the month calendar as its drop-down: where
// the pop-up opens, every way it closes (and is gone), the picked day
// taking the control's time, the drop button while open, and a linked
// pair of controls edited as one range.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DateTimeFixture.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/InputScript.h"
#include "toolkit/planner/calendar/KTCalendar.h"

namespace kt_datetime_calendar_test {

using namespace datetimetest;
using marlevo::testkit::PumpAppUntilIdle;

// The time is always part of the text, so a comparison also catches a picked day that lost the
// control's time. Returning std::string makes EXPECT_EQ compare characters, not pointers, against
// the const char* rows.
std::string Text(const COleDateTime& date) { return date.Format("%Y-%m-%d %H:%M:%S").GetString(); }

// Opens the calendar with a click on the drop button; its window.
HWND OpenCalendar(Stage& stage)
{
    // The queue is pumped before the calendar is asked for, so that whatever the click posted has
    // been handled.
    marlevo::testkit::ClickAt(stage.DropButtonPoint());
    PumpAppUntilIdle();
    CKTCalendar* calendar = stage.Control().GetOpenCalendar();
    // Null means that no pop-up is open, which some tests expect. Callers keep the window handle
    // because ::IsWindow can still be asked about it after the calendar has closed.
    return calendar != nullptr ? calendar->GetSafeHwnd() : nullptr;
}

// The day must be in a month the calendar is showing, otherwise GetDayRect fails the expectation;
// a test that wants another month calls EnsureVisible first. The cell is in client coordinates and
// the input script takes screen ones, hence the conversion.
POINT DayPoint(CKTCalendar& calendar, int year, int month, int day)
{
    CRect cell;
    EXPECT_TRUE(calendar.GetDayRect(year, month, day, cell));
    CPoint point = cell.CenterPoint();
    calendar.ClientToScreen(&point);
    return point;
}

TEST(KTDateTimeCtrlCalendarTest, OpensRightAlignedUnderTheControl)
{
    Stage stage(96, Locale::kGerman);
    CKTDateTimeCtrl& control = stage.Create();
    // Without an offset the edges of pop-up and control must meet exactly, so the checks below
    // need no tolerance.
    control.SetDropDownOffset(CPoint(0, 0));
    const HWND calendar = OpenCalendar(stage);
    ASSERT_NE(nullptr, calendar);
    CRect window, popup;
    control.GetWindowRect(window);
    ::GetWindowRect(calendar, popup);
    EXPECT_EQ(window.right, popup.right);
    EXPECT_EQ(window.bottom, popup.top);
    // The pop-up has to own the focus, since Escape and Enter go to the focused window and losing
    // the focus is one of the ways it closes.
    EXPECT_EQ(::GetFocus(), calendar);
    marlevo::testkit::PressKey(VK_ESCAPE);
    PumpAppUntilIdle();
}

// Each way out gets a stage of its own. The control starts on 3 March while the wall clock stands
// on 15 March, so a Today answer cannot be mistaken for a cancelled one.
TEST(KTDateTimeCtrlCalendarTest, EveryWayOutLeavesThePopupGone)
{
    enum Way { kEscape, kEnter, kFocusElsewhere, kToday };
    struct Row {
        const char* name;
        Way way;
        const char* after;
        int notifications;
    };
    // Only Today changes the value: it takes 15 March from the wall clock but keeps 14:30:15 from
    // the control instead of the clock's 14:05:09. Enter accepts the day already selected, so
    // nothing changes and nothing is sent.
    const Row rows[] = {
        {"Escape", kEscape, "2024-03-03 14:30:15", 0},
        {"Enter", kEnter, "2024-03-03 14:30:15", 0},
        {"focus elsewhere", kFocusElsewhere, "2024-03-03 14:30:15", 0},
        {"Today", kToday, "2024-03-15 14:30:15", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Stage stage(96, Locale::kGerman);
        CKTDateTimeCtrl& control = stage.Create();
        control.SetDate(Local(2024, 3, 3, 14, 30, 15));
        const HWND calendar = OpenCalendar(stage);
        ASSERT_NE(nullptr, calendar);
        switch (row.way) {
        case kEscape: marlevo::testkit::PressKey(VK_ESCAPE); break;
        case kEnter: marlevo::testkit::PressKey(VK_RETURN); break;
        case kFocusElsewhere: stage.Parent().SetFocus(); break;
        case kToday: control.GetOpenCalendar()->OnToday(); break;
        }
        PumpAppUntilIdle();
        // The window and the control's own record of it are checked separately, because either
        // could outlast the other.
        EXPECT_FALSE(::IsWindow(calendar));
        EXPECT_EQ(nullptr, control.GetOpenCalendar());
        EXPECT_EQ(row.after, Text(control.GetValue()));
        EXPECT_EQ(row.notifications, stage.Notifications());
    }
}

TEST(KTDateTimeCtrlCalendarTest, PickedDayKeepsTheTimeAndTheSameDaySendsNothing)
{
    Stage stage(96, Locale::kGerman);
    CKTDateTimeCtrl& control = stage.Create();
    control.SetDate(Local(2024, 3, 3, 14, 30, 15));
    ASSERT_NE(nullptr, OpenCalendar(stage));
    // This is the day already set, so the pop-up closes but no notification goes out. The count is
    // therefore still 0 when the second pick begins.
    marlevo::testkit::ClickAt(DayPoint(*control.GetOpenCalendar(), 2024, 3, 3));
    PumpAppUntilIdle();
    EXPECT_EQ(nullptr, control.GetOpenCalendar());
    EXPECT_EQ(0, stage.Notifications()) << "the day shown already";

    ASSERT_NE(nullptr, OpenCalendar(stage));
    // The reference is good only until the picking click closes the calendar; after that the test
    // asks the control again.
    CKTCalendar& calendar = *control.GetOpenCalendar();
    // 12 May has to be on view before DayPoint can find its cell.
    calendar.EnsureVisible(Local(2024, 5, 12), TRUE);
    PumpAppUntilIdle();
    marlevo::testkit::ClickAt(DayPoint(calendar, 2024, 5, 12));
    PumpAppUntilIdle();
    EXPECT_EQ(nullptr, control.GetOpenCalendar());
    EXPECT_EQ("2024-05-12 14:30:15", Text(control.GetValue()));
    EXPECT_EQ(1, stage.Notifications());
    // Closing by a pick gives the focus back to the control, so that typing can go on there.
    EXPECT_EQ(control.GetSafeHwnd(), ::GetFocus());
}

// Losing the focus already closes the pop-up, so one click on the button could close it and then
// open a new one. The test rules that out.
TEST(KTDateTimeCtrlCalendarTest, DropButtonWhileOpenClosesWithoutReopening)
{
    Stage stage(96, Locale::kGerman);
    CKTDateTimeCtrl& control = stage.Create();
    const HWND calendar = OpenCalendar(stage);
    ASSERT_NE(nullptr, calendar);
    marlevo::testkit::ClickAt(stage.DropButtonPoint());
    PumpAppUntilIdle();
    EXPECT_FALSE(::IsWindow(calendar));
    // The old handle being dead is not enough, as a reopened calendar would have a new window; the
    // control must report none at all.
    EXPECT_EQ(nullptr, control.GetOpenCalendar());
    EXPECT_EQ(0, stage.Notifications());
    EXPECT_NE(nullptr, OpenCalendar(stage)) << "the next click opens it again";
    marlevo::testkit::PressKey(VK_ESCAPE);
    PumpAppUntilIdle();
}

TEST(KTDateTimeCtrlCalendarTest, UncheckedControlOpensNothing)
{
    Stage stage(96, Locale::kGerman);
    CKTDateTimeCtrl& control = stage.Create();
    // Zero is midnight of 30 December 1899, the value that stands for an unchecked control.
    control.SetDate(COleDateTime(0.0));
    EXPECT_EQ(nullptr, OpenCalendar(stage));
    // The direct call is refused as well, so the rule does not depend on the mouse path.
    EXPECT_FALSE(control.OnDropDownButton(FALSE));
}

TEST(KTDateTimeCtrlCalendarTest, DestroyingTheControlClosesTheCalendar)
{
    Stage stage(96, Locale::kGerman);
    CKTDateTimeCtrl& control = stage.Create();
    const HWND calendar = OpenCalendar(stage);
    ASSERT_NE(nullptr, calendar);
    // The control goes while its pop-up is still open. From here on only the saved handle can tell
    // whether the calendar went with it.
    control.DestroyWindow();
    PumpAppUntilIdle();
    EXPECT_FALSE(::IsWindow(calendar));
}

// Two controls that edit one range, each linked to the other. The stage's control must exist
// before the pair is built, and the pair must be declared after the stage so that it is destroyed
// while the parent still lives.
struct LinkedPair {
    explicit LinkedPair(Stage& stage) : start(stage.Control())
    {
        end = std::make_unique<CKTDateTimeCtrl>();
        // Both controls share the stage's parent, so their notifications land in one list and can
        // be told apart by window handle.
        EXPECT_TRUE(end->Create("", WS_CHILD | WS_VISIBLE, CRect(10, 40, 200, 64), &stage.Parent(), 6));
        // TRUE goes to the control that holds the first day of the range and FALSE to the one that
        // holds the last.
        start.SetLinkedCtrl(end.get(), TRUE);
        end->SetLinkedCtrl(&start, FALSE);
    }
    // The window is destroyed explicitly before the unique_ptr frees the object behind it.
    ~LinkedPair() { end->DestroyWindow(); }
    CKTDateTimeCtrl& start;
    std::unique_ptr<CKTDateTimeCtrl> end;
};

TEST(KTDateTimeCtrlCalendarTest, LinkedControlsEditOneRange)
{
    Stage stage(96, Locale::kGerman);
    stage.Create();
    LinkedPair pair(stage);
    pair.start.SetDate(Local(2024, 6, 1, 8, 0, 0));
    pair.end->SetDate(Local(2024, 6, 10, 18, 0, 0));
    PumpAppUntilIdle();
    // Drops anything sent while the two values were being set, so the list ends up holding only
    // the answer from the pop-up.
    stage.ClearNotifications();
    ASSERT_NE(nullptr, OpenCalendar(stage));
    CKTCalendar& calendar = *pair.start.GetOpenCalendar();
    EXPECT_TRUE(calendar.IsMultipleSelection());
    // Both ends count: 1 June to 10 June are 10 days.
    EXPECT_EQ(10u, calendar.GetSelectedCount());
    EXPECT_EQ(6, calendar.GetFirstMonth());
    calendar.SelectRange(Local(2024, 6, 5), Local(2024, 6, 20), FALSE, TRUE);
    marlevo::testkit::PressKey(VK_RETURN);
    PumpAppUntilIdle();
    EXPECT_EQ(nullptr, pair.start.GetOpenCalendar());
    // The opener keeps its own 08:00, while the other control gets the last day at midnight in
    // place of its former 18:00.
    EXPECT_EQ("2024-06-05 08:00:00", Text(pair.start.GetValue()));
    EXPECT_EQ("2024-06-20 00:00:00", Text(pair.end->GetValue()));
    // Comparing the whole list checks the number of notifications and their sender at once.
    EXPECT_EQ(std::vector<HWND>{pair.start.GetSafeHwnd()}, stage.Parent().commands) << "only the opener notifies";
}

TEST(KTDateTimeCtrlCalendarTest, ARangeDraggedInThePopupIsTheAnswer)
{
    Stage stage(96, Locale::kGerman);
    stage.Create();
    LinkedPair pair(stage);
    pair.start.SetDate(Local(2024, 6, 1, 8, 0, 0));
    pair.end->SetDate(Local(2024, 6, 10, 18, 0, 0));
    PumpAppUntilIdle();
    ASSERT_NE(nullptr, OpenCalendar(stage));
    CKTCalendar& calendar = *pair.start.GetOpenCalendar();
    ASSERT_TRUE(calendar.IsMultipleSelection());
    // Pressing on the 12th and releasing on the 18th is enough; no Enter follows, unlike in the
    // test above.
    marlevo::testkit::Drag(DayPoint(calendar, 2024, 6, 12), {DayPoint(calendar, 2024, 6, 18)});
    PumpAppUntilIdle();
    EXPECT_EQ(nullptr, pair.start.GetOpenCalendar()) << "the release closes the pop-up with the range";
    EXPECT_EQ("2024-06-12 08:00:00", Text(pair.start.GetValue()));
    EXPECT_EQ("2024-06-18 00:00:00", Text(pair.end->GetValue()));
}

// The values lie 399 days apart, from 1 June 2024 to 5 July 2025. The calendar then opens for a
// single date, the opener's own, instead of a range.
TEST(KTDateTimeCtrlCalendarTest, LinkedValuesFarApartSelectOneDate)
{
    Stage stage(96, Locale::kGerman);
    stage.Create();
    LinkedPair pair(stage);
    pair.start.SetDate(Local(2024, 6, 1, 8, 0, 0));
    pair.end->SetDate(Local(2025, 7, 5, 8, 0, 0));
    ASSERT_NE(nullptr, OpenCalendar(stage));
    CKTCalendar& calendar = *pair.start.GetOpenCalendar();
    EXPECT_FALSE(calendar.IsMultipleSelection());
    EXPECT_EQ(1u, calendar.GetSelectedCount());
    EXPECT_TRUE(calendar.IsDateSelected(Local(2024, 6, 1)));
    marlevo::testkit::PressKey(VK_ESCAPE);
    PumpAppUntilIdle();
}

}  // namespace kt_datetime_calendar_test
