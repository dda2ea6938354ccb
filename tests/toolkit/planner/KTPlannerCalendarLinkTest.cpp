// A planner linked with a month calendar: the calendar's selection follows
// the shown days, its marks the appointments, a drop on one of its days
// moves appointments there, its keys go to the planner, and the link ends
// with either side.
#include <gtest/gtest.h>

#include "PlannerWindowFixture.h"
#include "platform/testkit/AppSpy.h"
#include "platform/user/Inject.h"
#include "toolkit/planner/calendar/KTCalendar.h"

namespace kt_planner_calendar_link_test {

using marlevo::user::InjectMouseButton;
using marlevo::user::InjectMouseMove;
using marlevo::user::MouseButton;
using planner_test::Date;
using planner_test::PlannerStage;

// A planner at the left, a calendar showing March 2027 at the right.
struct Linked {
    PlannerStage stage{false, nullptr, 96, true};
    // The object is held separately from its window, so the tests can destroy the window and still
    // ask the calendar questions. The plain pointer below is initialized from this member and has
    // to stay behind it.
    std::unique_ptr<CKTCalendar> owned = std::make_unique<CKTCalendar>();
    CKTCalendar* calendar = owned.get();
    explicit Linked(bool link = true)
    {
        // The stage comes first because its owner window is also the parent of the calendar.
        stage.Create(CRect(0, 0, 220, 300));
        EXPECT_TRUE(calendar->Create(WS_CHILD | WS_VISIBLE, CRect(230, 0, 430, 200), CWnd::FromHandle(stage.owner->window), 9));
        // Multiple selection has to be on before the link is made. Linking makes the selection
        // follow the shown days, and a work week needs five of them.
        calendar->SetMultipleSelection(TRUE, 42);
        if (link) stage.planner->SetCalendar(calendar);
        marlevo::testkit::PumpUntilIdle();
    }
    ~Linked()
    {
        // One test destroys the calendar window itself, so the handle is checked first. This body
        // runs before the members are destroyed, while the owner window and the planner still
        // exist.
        if (calendar->GetSafeHwnd() != nullptr) calendar->DestroyWindow();
    }
    // Asks for each day of March in turn, so the result is in ascending order and can be compared
    // with a plain list.
    std::vector<int> MarchMarks() const
    {
        std::vector<int> days;
        for (int day = 1; day <= 31; ++day) {
            if (calendar->IsDateMarked(Date(2027, 3, day))) days.push_back(day);
        }
        return days;
    }
};

TEST(KTPlannerCalendarLinkTest, TheCalendarSelectsTheShownDaysUnlessItCoversThemAlready)
{
    Linked linked;
    EXPECT_EQ(std::vector<COleDateTime>({Date(2027, 3, 10)}), linked.calendar->GetSelectedDates()) << "today's day view";
    // The work week around Wednesday, March 10, runs from Monday the 8th to Friday the 12th, which
    // makes five selected days.
    linked.stage.planner->SetType(CKTPlannerManagerCtrl::kWorkWeek);
    EXPECT_EQ(5u, linked.calendar->GetSelectedCount());
    EXPECT_EQ(Date(2027, 3, 8), linked.calendar->GetSelectedDates().front());
    // Monday and Friday selected, the days between not: the range is covered.
    linked.calendar->SetSelectedDates({Date(2027, 3, 8), Date(2027, 3, 12)}, FALSE, FALSE);
    // The first and last selected days already span the shown week, so the update must leave the
    // selection alone. Had it been written anew, five dates would come back instead of two.
    linked.stage.planner->UpdateCalendarsSelection(nullptr, FALSE);
    EXPECT_EQ(std::vector<COleDateTime>({Date(2027, 3, 8), Date(2027, 3, 12)}), linked.calendar->GetSelectedDates());
}

TEST(KTPlannerCalendarLinkTest, MarksFollowTheDaysAppointmentsCover)
{
    struct Row {
        const char* why;
        COleDateTime start, finish;
        bool allDay;
        std::vector<int> marked;
    };
    const Row rows[] = {
        {"a timed appointment", Date(2027, 3, 4, 9), Date(2027, 3, 4, 10), false, {4}},
        {"over three days", Date(2027, 3, 4, 22), Date(2027, 3, 6, 1), false, {4, 5, 6}},
        {"a midnight finish counts as the day before", Date(2027, 3, 4, 22), Date(2027, 3, 6), false, {4, 5}},
        {"all day, every day", Date(2027, 3, 20), Date(2027, 3, 22), true, {20, 21, 22}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // A fresh pair for each row, so marks left by an earlier appointment cannot count for this
        // one.
        Linked linked;
        auto* appointment = new CKTAppointment(row.start, row.finish, "x");
        appointment->SetAllDay(row.allDay);
        // The planner takes the appointment over when it accepts it, so the test does not delete
        // it.
        ASSERT_TRUE(linked.stage.planner->AddAppointment(appointment));
        EXPECT_EQ(row.marked, linked.MarchMarks());
        // The zero date stands for December 30, 1899. It must not be marked as a by-product of
        // filling in the marks.
        EXPECT_FALSE(linked.calendar->IsDateMarked(COleDateTime(0.0)));
    }
}

TEST(KTPlannerCalendarLinkTest, AnAppointmentOfCenturiesMarksOnlyTheDaysTheCalendarShows)
{
    // The appointments live on the stack because the array just holds pointers to them.
    // CollectMarkedDates is called without an object and needs no window.
    CKTAppointment ages(Date(1200, 1, 1, 9), Date(9000, 1, 1, 10), "ages");
    CKTAppointment week(Date(2027, 2, 26, 9), Date(2027, 3, 3, 10), "week");
    CKTAppointmentArray appointments;
    appointments.Add(&ages);
    appointments.Add(&week);
    std::vector<COleDateTime> marks;
    CKTPlannerManagerCtrl::CollectMarkedDates(appointments, Date(2027, 3, 1), Date(2027, 3, 31), marks);
    // The dates are clipped to March but not merged: February 26 to 28 drop out, while March 1 to
    // 3 appear once for each appointment, which gives 34 entries.
    ASSERT_EQ(31u + 3u, marks.size()) << "every shown day once for the long one, March 1 to 3 for the week";
    EXPECT_EQ(Date(2027, 3, 1), marks.front());
    EXPECT_EQ(Date(2027, 3, 31), marks[30]);
    EXPECT_EQ(Date(2027, 3, 3), marks.back());
}

TEST(KTPlannerCalendarLinkTest, ADropOnACalendarDayMovesTheAppointmentsAndThePlannerThere)
{
    Linked linked;
    CKTAppointment* meeting = linked.stage.Add(Date(2027, 3, 10, 9), Date(2027, 3, 10, 10), "Meeting");
    // The drawing rectangle used below exists only after a layout.
    linked.stage.planner->AdjustLayout(FALSE);
    linked.stage.planner->SelectAppointment(meeting, TRUE, FALSE);
    CRect day;
    ASSERT_TRUE(linked.calendar->GetDayRect(2027, 3, 18, day));
    CPoint from = meeting->GetDrawRectForDate(COleDateTime(0.0)).CenterPoint();
    // The rectangle is first asked for with the zero date. If its centre is the origin, nothing is
    // recorded there, and the rectangle of the particular day is used.
    if (from == CPoint(0, 0)) from = meeting->GetDrawRectForDate(Date(2027, 3, 10)).CenterPoint();
    // Injected mouse input works in screen coordinates, and the two windows have different
    // origins, so each point is converted by its own window.
    linked.stage.planner->ClientToScreen(&from);
    CPoint to = day.CenterPoint();
    linked.calendar->ClientToScreen(&to);
    InjectMouseMove(from);
    InjectMouseButton(MouseButton::Left, true);
    marlevo::testkit::PumpUntilIdle();
    InjectMouseMove({from.x, from.y + 6});
    InjectMouseMove({from.x, from.y + 12});
    // StartDragDrop does not return before the drag has ended, so the moves to the target and the
    // release have to be injected from within it. Without this hook the button would stay down.
    linked.stage.planner->duringDrag = [to] {
        InjectMouseMove(to);
        InjectMouseMove({to.x + 1, to.y});
        InjectMouseButton(MouseButton::Left, false);
    };
    EXPECT_EQ(DROPEFFECT_MOVE, linked.stage.planner->StartDragDrop());
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(Date(2027, 3, 18), linked.stage.planner->GetDate());
    ASSERT_EQ(1, linked.stage.planner->GetQueryAppointmentsCount());
    // The appointment moves by eight whole days and keeps its time of day. The mark must follow it
    // from the 10th to the 18th.
    EXPECT_EQ(Date(2027, 3, 18, 9), linked.stage.planner->GetQueryAppointment(1)->GetStart());
    EXPECT_EQ(std::vector<int>({18}), linked.MarchMarks());
}

TEST(KTPlannerCalendarLinkTest, KeysInTheCalendarGoToThePlanner)
{
    Linked linked;
    linked.calendar->SetFocus();
    marlevo::user::InjectKey(VK_RIGHT, true);
    marlevo::user::InjectKey(VK_RIGHT, false);
    marlevo::testkit::PumpAppUntilIdle();
    // The planner must receive the key exactly once. The calendar has the focus and would
    // otherwise move its own selection to the 11th.
    EXPECT_EQ(std::vector<WPARAM>({VK_RIGHT}), linked.stage.planner->keys);
    EXPECT_EQ(std::vector<COleDateTime>({Date(2027, 3, 10)}), linked.calendar->GetSelectedDates())
        << "the calendar itself did not move";
}

TEST(KTPlannerCalendarLinkTest, TheLinkEndsWithEitherSide)
{
    {
        Linked linked;
        ASSERT_EQ(linked.calendar, linked.stage.planner->GetCalendar());
        ASSERT_EQ(linked.stage.planner.get(), linked.calendar->GetPlanner());
        // Destroying the window is enough to end the link, although the calendar object lives on.
        // The SetDate below would otherwise still reach for a calendar without a window.
        linked.calendar->DestroyWindow();
        EXPECT_EQ(nullptr, linked.stage.planner->GetCalendar());
        linked.stage.planner->SetDate(Date(2027, 4, 2));
        EXPECT_EQ(Date(2027, 4, 2), linked.stage.planner->GetDate()) << "no calendar to keep in step";
    }
    {
        Linked linked;
        linked.stage.planner->DestroyWindow();
        EXPECT_EQ(nullptr, linked.calendar->GetPlanner());
        // With the planner object gone too, a pointer left in the calendar would dangle, and the
        // key press below would go through it.
        linked.stage.planner.reset();
        linked.calendar->SetFocus();
        marlevo::user::InjectKey(VK_RIGHT, true);
        marlevo::user::InjectKey(VK_RIGHT, false);
        marlevo::testkit::PumpAppUntilIdle();
        // Without a planner the calendar handles the key itself and steps from the 10th to the
        // 11th.
        EXPECT_EQ(std::vector<COleDateTime>({Date(2027, 3, 11)}), linked.calendar->GetSelectedDates())
            << "its own key again";
    }
}

}  // namespace kt_planner_calendar_link_test
