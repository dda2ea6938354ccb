// The month view's activation, keys, whole-week scrolling, the areas
// under a point and their drop effects, and the window's clicks on the
// week bar and the day captions.
#include <gtest/gtest.h>

#include "WeekViewsFixture.h"
#include "platform/testkit/InputScript.h"

namespace kt_planner_view_month_input_test {

using week_views_test::Date;
using week_views_test::MonthProbe;
using week_views_test::ViewsStage;
namespace testkit = marlevo::testkit;

// Pins the United States locale and a week that starts on Monday before a test body runs, because
// the expected dates and week rows below are counted from Mondays. TearDown drops the overrides
// again, so they don't reach tests that run later in the same process.
class KTPlannerViewMonthInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        planner_test::UseUnitedStatesLocale();
        week_views_test::UseFirstDayOfWeek(0);
    }
    void TearDown() override { ResetLocaleOverrides(); }
};

// Mouse input is given in screen coordinates while the view's rectangles are in client
// coordinates. The point is taken by value, so the conversion in place leaves the caller's point
// as it was.
POINT ScreenPoint(CWnd& window, CPoint point)
{
    window.ClientToScreen(&point);
    return point;
}

// From a day view of 19 March 2025 with 9:00-10:00 selected: five weeks
// from the Monday of the week of 1 March, the selection widened to the day.
TEST_F(KTPlannerViewMonthInputTest, ActivationShowsFiveWeeksFromTheWeekOfTheFirstOfTheMonth)
{
    // The stage starts in the day view on purpose: the month view must take over the date and
    // selection set there when the type changes.
    ViewsStage stage(CKTPlannerManagerCtrl::kDay);
    stage.planner().SetDate(Date(2025, 3, 19), FALSE);
    stage.planner().GetCurrentView()->SetSelection(Date(2025, 3, 19, 9, 0), Date(2025, 3, 19, 9, 59, 59), FALSE);
    stage.planner().SetType(CKTPlannerManagerCtrl::kMonth, FALSE);
    MonthProbe& view = stage.planner().Month();
    // 1 March 2025 is a Saturday, so its week begins on Monday 24 February; 35 days from there end
    // on Sunday 30 March.
    EXPECT_EQ(35, view.GetDaysShown());
    EXPECT_EQ(Date(2025, 2, 24), view.GetDateStart());
    EXPECT_EQ(Date(2025, 3, 30, 23, 59, 59), view.GetDateEnd());
    EXPECT_EQ(Date(2025, 3, 19), view.GetDate());
    // The day view had only 9:00 to 9:59:59 selected. The month view selects whole days, so the
    // same selection now runs from 0:00 to 23:59:59.
    EXPECT_EQ(Date(2025, 3, 19), view.GetSelectionStart());
    EXPECT_EQ(Date(2025, 3, 19, 23, 59, 59), view.GetSelectionEnd());
    EXPECT_EQ(MonthProbe::kScrollMiddle, view.m_nScrollPos);
    EXPECT_EQ(MonthProbe::kScrollMax, view.m_nScrollTotal);
    EXPECT_EQ(MonthProbe::kScrollPage, view.m_nScrollPage);
    EXPECT_EQ("Month View", view.GetAccessibleName());
}

// The keys through the window; the month of 10 March 2027 shows Monday
// 1 March to Sunday 4 April.
TEST_F(KTPlannerViewMonthInputTest, KeysMoveTheSelectionAndScrollByWeeks)
{
    // `from` is both the current date and the selected day before the first press. The last four
    // dates are expected after the last press; `start` may lie after `end` when Shift extended the
    // selection backwards.
    struct Row {
        const char* why;
        COleDateTime from;
        UINT modifiers;
        BYTE key;
        int presses;
        COleDateTime start, end, date, firstShown;
    };
    // Before a key is pressed the first shown day is 1 March. Prior moves both dates by 35 days:
    // 10 March becomes 3 February and the first shown day becomes 25 January. Right from 4 April
    // leaves the shown weeks by one day, so the view moves on by a single week, to 8 March.
    const Row rows[] = {
        {"Right from the last shown day scrolls and selects the next day", Date(2027, 4, 4), 0, VK_RIGHT, 1,
         Date(2027, 4, 5), Date(2027, 4, 5, 23, 59, 59), Date(2027, 4, 5), Date(2027, 3, 8)},
        {"also with Shift", Date(2027, 4, 4), testkit::kChordShift, VK_RIGHT, 1, Date(2027, 4, 5),
         Date(2027, 4, 5, 23, 59, 59), Date(2027, 4, 5), Date(2027, 3, 8)},
        {"Prior: five weeks back", Date(2027, 3, 10), 0, VK_PRIOR, 1, Date(2027, 2, 3), Date(2027, 2, 3, 23, 59, 59),
         Date(2027, 2, 3), Date(2027, 1, 25)},
        {"Shift+Left from Friday back to Monday: stored backwards", Date(2027, 3, 12), testkit::kChordShift, VK_LEFT,
         4, Date(2027, 3, 12, 23, 59, 59), Date(2027, 3, 8), Date(2027, 3, 8), Date(2027, 3, 1)},
        {"Down: a week on", Date(2027, 3, 10), 0, VK_DOWN, 1, Date(2027, 3, 17), Date(2027, 3, 17, 23, 59, 59),
         Date(2027, 3, 17), Date(2027, 3, 1)},
        {"Up from the first week scrolls back", Date(2027, 3, 3), 0, VK_UP, 1, Date(2027, 2, 24),
         Date(2027, 2, 24, 23, 59, 59), Date(2027, 2, 24), Date(2027, 2, 22)},
        {"End: the week's Sunday", Date(2027, 3, 10), 0, VK_END, 1, Date(2027, 3, 14), Date(2027, 3, 14, 23, 59, 59),
         Date(2027, 3, 14), Date(2027, 3, 1)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // A new stage for each row keeps the weeks scrolled by one key from becoming the starting
        // point of the next.
        ViewsStage stage(CKTPlannerManagerCtrl::kMonth);
        MonthProbe& view = stage.planner().Month();
        stage.planner().SetDate(Date(2027, 3, 10), FALSE);
        // The start day is set without SetDate, so the view still shows the weeks of 10 March.
        // SetDate with 4 April would choose April's weeks, and the scroll at the edge would not be
        // exercised.
        view.SetCurrentDate(row.from);
        view.SetSelection(row.from, row.from, FALSE);
        // Key input goes to the focused window, so the planner needs the focus before the first
        // press.
        stage.planner().SetFocus();
        for (int i = 0; i < row.presses; ++i) {
            if (row.modifiers != 0) {
                testkit::PressChord(row.modifiers, row.key);
            } else {
                testkit::PressKey(row.key);
            }
            // Handles the messages of one press before the next is sent; the row with four presses
            // builds each step on the selection left by the one before.
            testkit::PumpUntilIdle();
        }
        EXPECT_EQ(row.start, view.GetSelectionStart());
        EXPECT_EQ(row.end, view.GetSelectionEnd());
        EXPECT_EQ(row.date, view.GetDate());
        EXPECT_EQ(row.firstShown, view.GetDateStart());
        EXPECT_EQ(MonthProbe::kScrollMiddle, view.m_nScrollPos);
    }
}

// Forty line-downs leave the thumb in the middle; a drag of one step
// from there shows one more week (it jumped 39 weeks back).
TEST_F(KTPlannerViewMonthInputTest, TheThumbGoesBackToTheMiddleAfterEveryScroll)
{
    ViewsStage stage(CKTPlannerManagerCtrl::kMonth);
    stage.planner().SetDate(Date(2027, 3, 10), FALSE);
    MonthProbe& view = stage.planner().Month();
    // An assertion here stops the test at the first refused scroll, as the dates below count on
    // exactly forty weeks.
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(view.OnVScroll(SB_LINEDOWN, 0, nullptr));
    EXPECT_EQ(Date(2027, 3, 1) + COleDateTimeSpan(7 * 40, 0, 0, 0), view.GetDateStart());
    ASSERT_NE(nullptr, stage.planner().GetScrollBarCtrl(SB_VERT));
    EXPECT_EQ(125, stage.planner().GetScrollBarCtrl(SB_VERT)->GetScrollPos());
    // The thumb rests at 125, so tracking it to 126 is a move of one step and adds one week to the
    // forty.
    EXPECT_TRUE(view.OnVScroll(SB_THUMBTRACK, 126, nullptr));
    EXPECT_EQ(Date(2027, 3, 1) + COleDateTimeSpan(7 * 41, 0, 0, 0), view.GetDateStart());
    EXPECT_TRUE(view.OnVScroll(SB_BOTTOM, 0, nullptr));
    // The jump to the bottom adds 250 - 126 = 124 weeks to the 41 already scrolled, 165 weeks
    // after 1 March 2027.
    EXPECT_EQ(Date(2027, 3, 1) + COleDateTimeSpan(7 * (41 + 250 - 126), 0, 0, 0), view.GetDateStart());
    EXPECT_FALSE(view.OnVScroll(SB_ENDSCROLL, 0, nullptr));
}

// With the week bar: the areas under points and what a drop would do there.
TEST_F(KTPlannerViewMonthInputTest, AreasUnderPointsAndTheirDropEffects)
{
    ViewsStage stage(CKTPlannerManagerCtrl::kMonth, [](week_views_test::ViewsPlanner& planner) {
        planner.SetDrawFlags(CKTPlannerViewMonth::kFlagWeekBar, FALSE);
    });
    // Twelve half-hour appointments from 8:00 to 19:30 on one day are more than its cell can show,
    // which is what brings up the down icon tested below.
    for (int i = 0; i < 12; ++i) stage.Add(Date(2027, 3, 10, 8 + i, 0), Date(2027, 3, 10, 8 + i, 30));
    stage.planner().SetDate(Date(2027, 3, 10), FALSE);
    MonthProbe& view = stage.planner().Month();
    // Lays out the cells and appointments now, since the rectangles read below come from the
    // layout and nothing is painted first.
    view.AdjustLayout(FALSE);
    ASSERT_GT(view.GetWeekBarWidth(), 0);
    // The table takes the centre of the first down icon, so the test must stop here if there is
    // none.
    ASSERT_EQ(1, view.GetDownRects().GetSize());
    const CRect apps = view.GetViewRect();
    // Cells are numbered from the first shown day, 1 March, so index 2 is Wednesday 3 March. Index
    // 1 of the week bar is the second row, the week of 8 March.
    const CRect cell = view.GetViewRects()[2];
    const CRect week = view.GetWeekBarRects()[1];
    struct Row {
        const char* why;
        CPoint point;
        int area;
        DROPEFFECT drop;
    };
    // The areas that belong to a day (6, 7 and 10) accept a drop; the captions above, the week bar
    // and the space beside the cells refuse it.
    const Row rows[] = {
        {"right of the cells", CPoint(apps.right + 2, apps.top + 20), 0, DROPEFFECT_NONE},
        {"week bar above the first week", CPoint(1, view.GetWeekDayCaptionHeight() + 1), 2, DROPEFFECT_NONE},
        {"week-day captions", CPoint(apps.left + 30, 2), 3, DROPEFFECT_NONE},
        {"a cell under its caption", CPoint(cell.left + 5, cell.bottom - 5), 6, DROPEFFECT_MOVE},
        {"a cell's caption", CPoint(cell.left + 5, cell.top + 2), 7, DROPEFFECT_MOVE},
        {"a week of the week bar", CPoint(week.left + 2, week.CenterPoint().y), 8, DROPEFFECT_NONE},
        {"the down icon", view.GetDownRects()[0].CenterPoint(), 10, DROPEFFECT_MOVE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(row.area, view.HitTestArea(row.point));
        EXPECT_EQ(row.drop, view.GetDropEffect(0, row.point));
        // The first argument holds the key state: Ctrl turns a move into a copy. It is tried just
        // where a drop is possible.
        if (row.drop != DROPEFFECT_NONE) EXPECT_EQ(DROPEFFECT_COPY, view.GetDropEffect(MK_CONTROL, row.point));
    }
    // Weeks count from zero. A point at the same height but inside the cells gives -1, so the
    // horizontal position counts too.
    EXPECT_EQ(1, view.GetWeekFromPoint(CPoint(week.left + 2, week.CenterPoint().y)));
    EXPECT_EQ(-1, view.GetWeekFromPoint(CPoint(apps.left + 2, week.CenterPoint().y)));
    EXPECT_EQ(Date(2027, 3, 3), view.GetDateFromPoint(cell.CenterPoint()));
}

// Clicks through the window: a week of the week bar shows that week in
// the week view; a day's caption switches to the day view of that day
// unless the owner answers the click.
TEST_F(KTPlannerViewMonthInputTest, WeekBarAndDayCaptionClicksNavigateUnlessTheOwnerTakesThem)
{
    struct Row {
        const char* why;
        bool weekBar;
        LRESULT ownerAnswer;
        int type;
        COleDateTime date;
    };
    // An answer of 0 lets the planner navigate; 1 keeps the month view and its date of 10 March.
    // Without an answer from the owner, the second week row leads to its Monday, 8 March.
    const Row rows[] = {
        {"a week-bar row shows its week", true, 0, CKTPlannerManagerCtrl::kWeek, Date(2027, 3, 8)},
        {"the owner takes the week-bar click", true, 1, CKTPlannerManagerCtrl::kMonth, Date(2027, 3, 10)},
        {"a day caption shows that day", false, 0, CKTPlannerManagerCtrl::kDay, Date(2027, 3, 17)},
        {"the owner takes the caption click", false, 1, CKTPlannerManagerCtrl::kMonth, Date(2027, 3, 10)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        ViewsStage stage(CKTPlannerManagerCtrl::kMonth, [](week_views_test::ViewsPlanner& planner) {
            planner.SetDrawFlags(CKTPlannerViewMonth::kFlagWeekBar, FALSE);
        });
        stage.planner().SetDate(Date(2027, 3, 10), FALSE);
        MonthProbe& view = stage.planner().Month();
        stage.stage.owner->answers[row.weekBar ? "WEEKCAPTION_CLICK" : "DAYCAPTION_CLICK"] = row.ownerAnswer;
        const CRect week = view.GetWeekBarRects()[1];
        // Sixteen days after 1 March is 17 March, a day other than the planner's current one, so a
        // date that did not change would show.
        const CRect cell = view.GetViewRects()[16];
        const CPoint point = row.weekBar ? CPoint(week.left + 2, week.CenterPoint().y) : CPoint(cell.left + 4, cell.top + 2);
        // The click goes through the window rather than straight to the view, so the hit test, the
        // owner's notification and the change of view run together.
        testkit::ClickAt(ScreenPoint(stage.planner(), point));
        testkit::PumpUntilIdle();
        EXPECT_EQ(row.type, stage.planner().GetType());
        EXPECT_EQ(row.date, stage.planner().GetDate());
        // The owner is told once whether or not it takes the click.
        EXPECT_EQ(1u, stage.stage.Told({row.weekBar ? "WEEKCAPTION_CLICK" : "DAYCAPTION_CLICK"}).size());
    }
}

}  // namespace kt_planner_view_month_input_test
