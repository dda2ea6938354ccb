// The work-week and week-days views in a planner window: which days they
// show, the seven-day step of the arrows at their ends and the slot they
// select when they become current.
#include <gtest/gtest.h>

#include "WeekViewsFixture.h"
#include "platform/testkit/InputScript.h"

namespace kt_planner_view_work_week_test {

using week_views_test::Date;
using week_views_test::ViewsStage;
namespace testkit = marlevo::testkit;

// The first day of the week is set by the tests themselves on top of this locale, and TearDown
// clears both so that the next test starts afresh.
class KTPlannerViewWorkWeekTest : public ::testing::Test {
protected:
    void SetUp() override { planner_test::UseUnitedStatesLocale(); }
    void TearDown() override { ResetLocaleOverrides(); }
};

TEST_F(KTPlannerViewWorkWeekTest, ShownDaysFollowTheWorkWeekAndTheFirstDayOfTheWeek)
{
    struct Row {
        const char* why;
        int type;
        int workDays;
        int localeFirst;  // 0 Monday .. 6 Sunday
        COleDateTime date;
        COleDateTime first, last;
    };
    // The date need not be among the shown days: Sunday the 14th gives Monday the 8th to Friday
    // the 12th. The week-days rows carry five work days and still expect seven shown days, so that
    // setting has no effect on them.
    const Row rows[] = {
        {"five days from a Sunday: Monday to Friday of the week ending that Sunday", CKTPlannerManagerCtrl::kWorkWeek, 5,
         6, Date(2027, 3, 14), Date(2027, 3, 8), Date(2027, 3, 12, 23, 59, 59)},
        {"seven work days from Monday", CKTPlannerManagerCtrl::kWorkWeek, 7, 6, Date(2027, 3, 10), Date(2027, 3, 8),
         Date(2027, 3, 14, 23, 59, 59)},
        {"three work days: Monday to Wednesday", CKTPlannerManagerCtrl::kWorkWeek, 3, 6, Date(2027, 3, 10),
         Date(2027, 3, 8), Date(2027, 3, 10, 23, 59, 59)},
        {"week days in a Sunday-first locale start on Sunday", CKTPlannerManagerCtrl::kWeekDays, 5, 6,
         Date(2027, 3, 10), Date(2027, 3, 7), Date(2027, 3, 13, 23, 59, 59)},
        {"week days in a Monday-first locale start on Monday", CKTPlannerManagerCtrl::kWeekDays, 5, 0,
         Date(2027, 3, 14), Date(2027, 3, 8), Date(2027, 3, 14, 23, 59, 59)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        week_views_test::UseFirstDayOfWeek(row.localeFirst);
        ViewsStage stage(row.type, [&row](week_views_test::ViewsPlanner& planner) {
            planner.SetWorkWeekDays(row.workDays, FALSE);
        });
        CKTPlannerView* view = stage.planner().GetCurrentView();
        view->SetDate(row.date);
        EXPECT_EQ(row.first, view->GetDateStart());
        EXPECT_EQ(row.last, view->GetDateEnd());
        // The last day ends a second before midnight, so the difference falls just short of a
        // whole day and one is added: 8 March to 12 March at 23:59:59 is 4 whole days, plus 1
        // makes 5 cells.
        EXPECT_EQ(PlannerWholeDays((row.last - row.first).GetTotalDays()) + 1, view->GetViewRects().GetSize());
    }
}

// Right on the last shown day goes to the same weekday a week on, Left on
// the first one a week back, and the shown week follows.
TEST_F(KTPlannerViewWorkWeekTest, ArrowsAtTheEndsStepSevenDays)
{
    struct Row {
        const char* why;
        int type;
        COleDateTime from;
        BYTE key;
        COleDateTime to, firstShown;
    };
    // At an end the step is seven days, from Friday the 12th to Friday the 19th, which skips the
    // weekend the work week does not show. Inside the week it is one day. The time of day, 10:00,
    // is kept in both cases.
    const Row rows[] = {
        {"work week, Right on Friday", CKTPlannerManagerCtrl::kWorkWeek, Date(2027, 3, 12, 10, 0), VK_RIGHT,
         Date(2027, 3, 19, 10, 0), Date(2027, 3, 15)},
        {"work week, Left on Monday", CKTPlannerManagerCtrl::kWorkWeek, Date(2027, 3, 8, 10, 0), VK_LEFT,
         Date(2027, 3, 1, 10, 0), Date(2027, 3, 1)},
        {"work week, Right inside the week", CKTPlannerManagerCtrl::kWorkWeek, Date(2027, 3, 10, 10, 0), VK_RIGHT,
         Date(2027, 3, 11, 10, 0), Date(2027, 3, 8)},
        {"week days, Right on Saturday", CKTPlannerManagerCtrl::kWeekDays, Date(2027, 3, 13, 10, 0), VK_RIGHT,
         Date(2027, 3, 20, 10, 0), Date(2027, 3, 14)},
    };
    week_views_test::UseFirstDayOfWeek(6);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        ViewsStage stage(row.type);
        CKTPlannerView* view = stage.planner().GetCurrentView();
        // The date comes first so that the slot selected next lies on a day the view shows.
        view->SetDate(row.from);
        view->SetSelection(row.from, row.from + COleDateTimeSpan(0, 0, 59, 59), FALSE);
        stage.planner().SetFocus();
        testkit::PressKey(row.key);
        testkit::PumpUntilIdle();
        EXPECT_EQ(row.to, view->GetSelectionStart());
        // The view's date is a midnight without the selection's time, so the ten hours are added
        // before the two are compared.
        EXPECT_EQ(row.to, view->GetDate() + COleDateTimeSpan(0, 10, 0, 0));
        EXPECT_EQ(row.firstShown, view->GetDateStart());
    }
}

// From the month view the work week takes the month's date and selects
// one slot at the working day's start on its first day.
TEST_F(KTPlannerViewWorkWeekTest, ActivationSelectsTheFirstWorkingSlotOfTheFirstShownDay)
{
    week_views_test::UseFirstDayOfWeek(6);
    ViewsStage stage(CKTPlannerManagerCtrl::kMonth, [](week_views_test::ViewsPlanner& planner) {
        // The digits after the point are minutes, not a fraction of an hour: 9.30 is expected
        // below as 9:30, where a decimal reading would give 9:18.
        planner.SetWorkingHourInterval(9.30, 17.0, FALSE);
        planner.SetTimeDelta(3, FALSE);
    });
    stage.planner().SetDate(Date(2027, 3, 17), FALSE);
    // This view is separate from the window's own work-week view and is activated by hand, with
    // the month view passed as the one it follows.
    CKTPlannerViewWorkWeek view;
    view.OnActivate(&stage.planner(), stage.planner().GetCurrentView());
    EXPECT_EQ(Date(2027, 3, 17), view.GetDate());
    // The date stays on Wednesday the 17th while the selection goes to Monday the 15th, the first
    // shown day. The slot lasts a quarter of an hour with the time delta set above, and ends a
    // second before 9:45.
    EXPECT_EQ(Date(2027, 3, 15), view.GetDateStart());
    EXPECT_EQ(Date(2027, 3, 15, 9, 30), view.GetSelectionStart());
    EXPECT_EQ(Date(2027, 3, 15, 9, 44, 59), view.GetSelectionEnd());
    // The planner outlives this local view, so the view is deactivated before it goes out of
    // scope.
    view.OnDeactivate(&stage.planner());
    // The names are asked of the window's own views, neither of which has been made current here.
    EXPECT_EQ("Work Week View", stage.planner().WorkWeek().GetAccessibleName());
    EXPECT_EQ("Full Week View", stage.planner().WeekDays().GetAccessibleName());
}

}  // namespace kt_planner_view_work_week_test
