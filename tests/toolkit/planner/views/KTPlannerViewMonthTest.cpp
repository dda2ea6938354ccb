// The month view's shown weeks, its cells with and without compressed
// weekends, the week-bar rows and how appointments take lines in the cells.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "WeekViewsFixture.h"
#include "toolkit/planner/KTAppointmentMultiStorage.h"
#include "toolkit/planner/KTAppointmentStorage.h"
#include "platform/testkit/ScopedTimeZone.h"

namespace kt_planner_view_month_test {

using week_views_test::Date;
using week_views_test::MonthProbe;
using week_views_test::ViewsStage;

class KTPlannerViewMonthTest : public ::testing::Test {
protected:
    void SetUp() override { planner_test::UseUnitedStatesLocale(); }
    void TearDown() override { ResetLocaleOverrides(); }
};

// Whole weeks from the week start of the first day through the last day:
// no interval loses its last days (it did when it did not start on a week
// start or spanned a multiple of seven days).
TEST_F(KTPlannerViewMonthTest, AnIntervalIsShownWhole)
{
    struct Row {
        const char* why;
        int localeFirst;  // 0 Monday .. 6 Sunday
        COleDateTime first, last;
        int days;
        COleDateTime start;
    };
    const Row rows[] = {
        {"Sunday first, 1 to 11 March: two weeks from Monday", 6, Date(2026, 3, 1), Date(2026, 3, 11), 14,
         Date(2026, 3, 2)},
        {"Sunday first, fifty days: six weeks at most", 6, Date(2026, 3, 1), Date(2026, 4, 20), 42, Date(2026, 3, 2)},
        {"Sunday first, three days: two weeks at least", 6, Date(2026, 3, 1), Date(2026, 3, 4), 14, Date(2026, 3, 2)},
        {"Monday first, 1 to 11 March: from the week of Sunday 1 March", 0, Date(2026, 3, 1), Date(2026, 3, 11), 21,
         Date(2026, 2, 23)},
        {"Monday first, Wednesday 4 to Tuesday 24 March", 0, Date(2026, 3, 4), Date(2026, 3, 24), 28, Date(2026, 3, 2)},
        {"Monday first, Monday 2 to Monday 23 March", 0, Date(2026, 3, 2), Date(2026, 3, 23), 28, Date(2026, 3, 2)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        week_views_test::UseFirstDayOfWeek(row.localeFirst);
        ViewsStage stage(CKTPlannerManagerCtrl::kMonth);
        MonthProbe& view = stage.planner().Month();
        view.SetDateInterval(row.first, row.last);
        EXPECT_EQ(row.days, view.GetDaysShown());
        EXPECT_EQ(row.start, view.GetDateStart());
        EXPECT_EQ(row.start + COleDateTimeSpan(row.days - 1, 23, 59, 59), view.GetDateEnd());
        EXPECT_EQ(row.days, view.GetViewRects().GetSize());
        if (row.days < 42) EXPECT_FALSE(view.GetDateEnd() < row.last) << "the last day is shown";
    }
}

// Weeks that would run past the last date a date-time holds (31 December
// 9999) or begin before the first (1 January 100) are not shown: the view
// keeps its dates, and the keys go on from them.
TEST_F(KTPlannerViewMonthTest, WeeksOutsideTheDatesKeepTheShownRange)
{
    const COleDateTime edges[] = {COleDateTime(9999, 12, 30, 0, 0, 0), COleDateTime(100, 1, 1, 0, 0, 0)};
    for (const COleDateTime& edge : edges) {
        SCOPED_TRACE(edge.GetYear());
        week_views_test::UseFirstDayOfWeek(0);
        ViewsStage stage(CKTPlannerManagerCtrl::kMonth);
        MonthProbe& view = stage.planner().Month();
        view.SetDate(Date(2027, 3, 10));
        const COleDateTime start = view.GetDateStart();
        const COleDateTime end = view.GetDateEnd();
        const int days = view.GetDaysShown();
        view.SetDateInterval(edge, edge);
        view.SetDate(edge);
        EXPECT_EQ(start, view.GetDateStart());
        EXPECT_EQ(end, view.GetDateEnd());
        EXPECT_EQ(days, view.GetDaysShown());
        view.OnKeyDown(VK_RIGHT, 1, 0);
        EXPECT_EQ(COleDateTime::valid, view.GetSelectionEnd().GetStatus());
        EXPECT_FALSE(view.GetSelectionEnd() < start) << "the selection stays in the shown weeks";
    }
}

// Compressed weekends put Saturday over Sunday in the last column; in a
// Sunday-first locale the weeks then start on Monday.
TEST_F(KTPlannerViewMonthTest, CompressedWeekendsStackSaturdayOverSunday)
{
    struct Row {
        const char* why;
        int localeFirst;
        BOOL compress;
        COleDateTime start;  // of the month of 10 March 2027
        int columns;
    };
    const Row rows[] = {
        {"Sunday first, compressed: Monday weeks, six columns", 6, TRUE, Date(2027, 3, 1), 6},
        {"Sunday first, not compressed: Sunday weeks, seven columns", 6, FALSE, Date(2027, 2, 28), 7},
        {"Monday first, compressed", 0, TRUE, Date(2027, 3, 1), 6},
        {"Monday first, not compressed", 0, FALSE, Date(2027, 3, 1), 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        week_views_test::UseFirstDayOfWeek(row.localeFirst);
        ViewsStage stage(CKTPlannerManagerCtrl::kDay);
        stage.planner().Month().SetCompressWeekend(row.compress);
        stage.planner().SetDate(Date(2027, 3, 10), FALSE);
        stage.planner().SetType(CKTPlannerManagerCtrl::kMonth, FALSE);
        MonthProbe& view = stage.planner().Month();
        EXPECT_EQ(row.start, view.GetDateStart());
        const auto& cells = view.GetViewRects();
        ASSERT_EQ(35, cells.GetSize());
        std::set<int> lefts;
        for (int k = 0; k < 7; ++k) lefts.insert(cells[k].left);
        EXPECT_EQ(row.columns, static_cast<int>(lefts.size()));
        if (row.compress) {
            const CRect& saturday = cells[5];
            const CRect& sunday = cells[6];
            EXPECT_EQ(7, (row.start + COleDateTimeSpan(5, 0, 0, 0)).GetDayOfWeek());
            EXPECT_EQ(saturday.left, sunday.left);
            EXPECT_EQ(saturday.right, sunday.right);
            EXPECT_EQ(saturday.bottom + 1, sunday.top);
            EXPECT_EQ(cells[4].top, saturday.top);
            EXPECT_EQ(cells[4].bottom, sunday.bottom);
        }
    }
}

// With Sunday first the shown Sunday-to-Saturday weeks become the
// Monday-to-Sunday weeks holding their first days.
TEST_F(KTPlannerViewMonthTest, CompressingWeekendsKeepsTheDatesWithMondayFirstAndMovesThemWithSundayFirst)
{
    for (const int localeFirst : {0, 6}) {
        SCOPED_TRACE(localeFirst == 0 ? "Monday first" : "Sunday first");
        week_views_test::UseFirstDayOfWeek(localeFirst);
        ViewsStage stage(CKTPlannerManagerCtrl::kMonth);
        MonthProbe& view = stage.planner().Month();
        view.SetCompressWeekend(FALSE);
        view.SetDate(Date(2027, 3, 10));
        const COleDateTime before = view.GetDateStart();
        view.SetCompressWeekend(TRUE);
        EXPECT_TRUE(view.IsCompressWeekend());
        EXPECT_EQ(localeFirst == 0 ? before : before - COleDateTimeSpan(6, 0, 0, 0), view.GetDateStart());
        EXPECT_EQ(localeFirst == 0 ? Date(2027, 3, 1) : Date(2027, 2, 22), view.GetDateStart());
        EXPECT_EQ(Date(2027, 3, 10), view.GetDate());
    }
}

// The column width and row height are rounded; the last column and the
// last week take what the division leaves.
TEST_F(KTPlannerViewMonthTest, TheLastColumnAndWeekTakeTheRemainder)
{
    struct Row {
        const char* why;
        BOOL compress;
        int columns;
    };
    const Row rows[] = {{"six columns", TRUE, 6}, {"seven columns", FALSE, 7}};
    week_views_test::UseFirstDayOfWeek(0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        ViewsStage stage(CKTPlannerManagerCtrl::kMonth, {}, CRect(0, 0, 433, 311));
        MonthProbe& view = stage.planner().Month();
        view.SetCompressWeekend(row.compress);
        const CRect apps = view.GetViewRect();
        const auto& cells = view.GetViewRects();
        const int width = static_cast<int>(apps.Width() / static_cast<double>(row.columns) + 0.5) - 1;
        const int height = static_cast<int>(apps.Height() / 5.0 + 0.5) - 1;
        EXPECT_EQ(CRect(apps.left, apps.top, apps.left + width, apps.top + height), cells[0]);
        EXPECT_EQ(apps.left + width + 1, cells[1].left);
        EXPECT_EQ(apps.right, cells[6].right);
        EXPECT_EQ(apps.bottom, cells[34].bottom);
        EXPECT_EQ(apps.top + 4 * (height + 1), cells[28].top);
        EXPECT_EQ(apps.top, apps.top);
        EXPECT_EQ(view.GetRowHeight(), view.GetWeekDayCaptionHeight());
        EXPECT_EQ(view.GetWeekDayCaptionHeight(), apps.top);
    }
}

// A bar lasting several days keeps one line across its week row; one that
// started the day before keeps its line when a newcomer sorts before it.
class MonthLines : public KTPlannerViewMonthTest {
protected:
    // The line of an appointment on a day (-1 when it has no piece there).
    static int LineOf(const MonthProbe& view, const CKTAppointment* appointment, const COleDateTime& date)
    {
        const CRect box = appointment->GetDrawRectForDate(date);
        if (box.IsRectEmpty()) return -1;
        const long d = PlannerWholeDays((date - view.GetDateStart()).GetTotalDays());
        const int top = view.GetViewRects()[d].top + view.GetCaptionHeight() + 1;
        return (box.top - top) / (view.GetRowHeight() - 1 + 3);
    }
};

TEST_F(MonthLines, AMultiDayBarKeepsItsLineThroughAWeekRow)
{
    week_views_test::UseFirstDayOfWeek(0);
    ViewsStage stage(CKTPlannerManagerCtrl::kMonth, {}, CRect(0, 0, 700, 600));
    // Monday 8 to Tuesday 9 March, then Tuesday 9 to Monday 15 March 2027.
    CKTAppointment* first = stage.Add(Date(2027, 3, 8), Date(2027, 3, 9), "First");
    first->SetAllDay(TRUE);
    CKTAppointment* second = stage.Add(Date(2027, 3, 9), Date(2027, 3, 15), "Second");
    second->SetAllDay(TRUE);
    stage.planner().SetDate(Date(2027, 3, 10), FALSE);
    MonthProbe& view = stage.planner().Month();
    view.AdjustLayout(FALSE);
    EXPECT_EQ(0, LineOf(view, first, Date(2027, 3, 8)));
    EXPECT_EQ(0, LineOf(view, first, Date(2027, 3, 9)));
    for (int day = 9; day <= 13; ++day) {
        SCOPED_TRACE(day);
        EXPECT_EQ(1, LineOf(view, second, Date(2027, 3, day))) << "kept from Tuesday though line 0 is free";
    }
    EXPECT_EQ(0, LineOf(view, second, Date(2027, 3, 14))) << "Sunday under Saturday starts its own lines";
    EXPECT_EQ(0, LineOf(view, second, Date(2027, 3, 15))) << "a new week row starts at the lowest free line";
}

// 22:00 to 02:00 is short: on the second day it comes after that day's
// long bars; counted as long it keeps its line from the first day.
TEST_F(MonthLines, AnAppointmentOverMidnightIsShortUnlessCountedAsLong)
{
    week_views_test::UseFirstDayOfWeek(0);
    for (const BOOL asLong : {FALSE, TRUE}) {
        SCOPED_TRACE(asLong ? "counted as long" : "short");
        ViewsStage stage(CKTPlannerManagerCtrl::kMonth, {}, CRect(0, 0, 700, 600));
        CKTAppointment* conference = stage.Add(Date(2027, 3, 9), Date(2027, 3, 12), "Conference");
        conference->SetAllDay(TRUE);
        CKTAppointment* late = stage.Add(Date(2027, 3, 10, 22, 0), Date(2027, 3, 11, 2, 0), "Late");
        CKTAppointment* holiday = stage.Add(Date(2027, 3, 11), Date(2027, 3, 11), "Holiday");
        holiday->SetAllDay(TRUE);
        MonthProbe& view = stage.planner().Month();
        view.SetMultiDayAcrossMidnight(asLong);
        EXPECT_EQ(asLong, view.IsAppointmentLong(late));
        stage.planner().SetDate(Date(2027, 3, 10), FALSE);
        view.AdjustLayout(FALSE);
        EXPECT_EQ(1, LineOf(view, late, Date(2027, 3, 10)));
        EXPECT_EQ(asLong ? 1 : 2, LineOf(view, late, Date(2027, 3, 11)));
        EXPECT_EQ(asLong ? 2 : 1, LineOf(view, holiday, Date(2027, 3, 11)));
    }
}

// Three resources; resource 1's bar starts Tuesday, resource 2's Monday.
// The resource-first order put resource 1's newcomer on line 0 on Tuesday,
// the line resource 2's bar then kept: both shared it.
TEST_F(MonthLines, BarsOfSeveralResourcesNeverShareALine)
{
    week_views_test::UseFirstDayOfWeek(0);
    ViewsStage stage(
        CKTPlannerManagerCtrl::kMonth,
        [](week_views_test::ViewsPlanner& planner) {
            auto* storage = static_cast<CKTAppointmentMultiStorage*>(planner.GetStorage());
            for (UINT id = 1; id <= 3; ++id) storage->AddResource(id, new CKTAppointmentStorage, nullptr);
            storage->SetCurrentResourceID(0);
        },
        CRect(0, 0, 700, 600), 96, RUNTIME_CLASS(CKTAppointmentMultiStorage));
    auto add = [&stage](UINT resource, const COleDateTime& first, const COleDateTime& last, const char* text) {
        auto* appointment = new CKTAppointment(first, last, text);
        appointment->SetAllDay(TRUE);
        appointment->SetResourceID(resource);
        EXPECT_TRUE(stage.planner().AddAppointment(appointment, FALSE, FALSE));
        return appointment;
    };
    CKTAppointment* tuesday = add(1, Date(2027, 3, 9), Date(2027, 3, 11), "Tuesday");
    CKTAppointment* monday = add(2, Date(2027, 3, 8), Date(2027, 3, 10), "Monday");
    CKTAppointment* third = add(3, Date(2027, 3, 10), Date(2027, 3, 10), "Wednesday");
    stage.planner().SetDate(Date(2027, 3, 10), FALSE);
    stage.planner().QueryAppointments();
    MonthProbe& view = stage.planner().Month();
    view.AdjustLayout(FALSE);
    for (int day = 8; day <= 11; ++day) {
        SCOPED_TRACE(day);
        const COleDateTime date = Date(2027, 3, day);
        std::set<int> lines;
        int pieces = 0;
        for (const CKTAppointment* appointment : {tuesday, monday, third}) {
            const int line = LineOf(view, appointment, date);
            if (line < 0) continue;
            ++pieces;
            lines.insert(line);
        }
        EXPECT_EQ(pieces, static_cast<int>(lines.size())) << "no two bars on one line";
    }
    for (int day = 8; day <= 10; ++day) EXPECT_EQ(0, LineOf(view, monday, Date(2027, 3, day)));
    for (int day = 9; day <= 11; ++day) EXPECT_EQ(1, LineOf(view, tuesday, Date(2027, 3, day)));
    EXPECT_EQ(2, LineOf(view, third, Date(2027, 3, 10)));
}

// Wall-clock dates: the nights the clocks change place a 22:00-02:00
// appointment as any other night, whatever the process's zone.
class KTPlannerViewMonthZoneTest : public KTPlannerViewMonthTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(KTPlannerViewMonthZoneTest, AnAppointmentOverAChangeNightIsPlacedAlikeInEveryZone)
{
    const COleDateTime nights[] = {Date(2027, 3, 13), Date(2027, 3, 27), Date(2027, 4, 3), Date(2027, 10, 30),
                                   Date(2027, 11, 6)};
    week_views_test::UseFirstDayOfWeek(0);
    const char* zone = GetParam();
    for (const int type : {CKTPlannerManagerCtrl::kWeek, CKTPlannerManagerCtrl::kMonth}) {
        for (const COleDateTime& night : nights) {
            SCOPED_TRACE(std::string(zone) + " " + night.Format("%Y-%m-%d").GetString());
            ViewsStage stage(type, {}, CRect(0, 0, 700, 600));
            const marlevo::testkit::ScopedTimeZone scoped(zone);
            const COleDateTime next = night + COleDateTimeSpan(1, 0, 0, 0);
            CKTAppointment* late = stage.Add(night + COleDateTimeSpan(0, 22, 0, 0), next + COleDateTimeSpan(0, 2, 0, 0));
            stage.planner().SetDate(night, FALSE);
            CKTPlannerView* view = stage.planner().GetCurrentView();
            view->AdjustLayout(FALSE);
            const CRect first = late->GetDrawRectForDate(night);
            const CRect second = late->GetDrawRectForDate(next);
            const CRect nightCell = view->GetDayRect(night);
            const CRect nextCell = view->GetDayRect(next);
            ASSERT_FALSE(nightCell.IsRectEmpty());
            const int top = view->GetCaptionHeight() + 1;
            EXPECT_EQ(CRect(nightCell.left + 1, nightCell.top + top, nightCell.right - 1,
                            nightCell.top + top + view->GetRowHeight()),
                      first);
            if (!nextCell.IsRectEmpty()) {
                EXPECT_EQ(CRect(nextCell.left + 1, nextCell.top + top, nextCell.right - 1,
                                nextCell.top + top + view->GetRowHeight()),
                          second);
            }
        }
    }
}

// One case per zone.
INSTANTIATE_TEST_SUITE_P(Zones, KTPlannerViewMonthZoneTest, ::testing::ValuesIn(planner_test::kZones));

}  // namespace kt_planner_view_month_test
