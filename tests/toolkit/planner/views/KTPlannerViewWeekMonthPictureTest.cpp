// Pictures of the planner window showing the week view, the month view
// with compressed weekends and a week bar of dates and of week numbers,
// and the work-week view: meetings, a conference over several days, a
// selected appointment, a full day with its down icon and a selected day
// (the wall clock stands at Wednesday 10 March 2027, 12:00), under the
// base look and the Office 2003 look at 96 and 144 DPI. Every golden was
// looked at when it was accepted.
#include <gtest/gtest.h>

#include <string>

#include "../PlannerGolden.h"
#include "WeekViewsFixture.h"
#include "toolkit/themes/KTVisualManager2003.h"

namespace kt_planner_view_week_month_picture_test {

using week_views_test::Date;
using week_views_test::ViewsStage;

std::string GoldenPath(const std::string& name)
{
    return std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/planner/views/golden/" + name + ".png";
}

void Pose(ViewsStage& stage, int type)
{
    CKTAppointment* conference = stage.Add(Date(2027, 3, 9), Date(2027, 3, 11), "Conference");
    conference->SetAllDay(TRUE);
    stage.Add(Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 10, 30), "Planning");
    stage.Add(Date(2027, 3, 10, 11, 0), Date(2027, 3, 10, 12, 0), "Review");
    CKTAppointment* lunch = stage.Add(Date(2027, 3, 12, 12, 0), Date(2027, 3, 12, 13, 0), "Lunch");
    for (int i = 0; i < 6; ++i) stage.Add(Date(2027, 3, 16, 8 + i, 0), Date(2027, 3, 16, 8 + i, 45), "Support");
    stage.Add(Date(2027, 3, 13, 10, 0), Date(2027, 3, 13, 11, 0), "Market");
    stage.planner().SetDate(Date(2027, 3, 10), FALSE);
    stage.planner().QueryAppointments();
    stage.planner().AdjustLayout(FALSE);
    stage.planner().SelectAppointment(lunch, TRUE, FALSE);
    CKTPlannerView* view = stage.planner().GetCurrentView();
    if (type == CKTPlannerManagerCtrl::kWorkWeek) {
        view->SetSelection(Date(2027, 3, 11, 14, 0), Date(2027, 3, 11, 14, 59, 59), FALSE);
    } else {
        view->SetSelection(Date(2027, 3, 11), Date(2027, 3, 11), FALSE);
    }
}

struct View {
    const char* name;
    int type;
    int weekBarType;  // month only
};
const View kViews[] = {
    {"week", CKTPlannerManagerCtrl::kWeek, 0},
    {"month_dates", CKTPlannerManagerCtrl::kMonth, 1},
    {"month_numbers", CKTPlannerManagerCtrl::kMonth, 2},
    {"work_week", CKTPlannerManagerCtrl::kWorkWeek, 0},
};

// One case per view, each under both looks at both resolutions.
class KTPlannerViewWeekMonthPictureTest : public ::testing::TestWithParam<int> {};

TEST_P(KTPlannerViewWeekMonthPictureTest, WeekMonthAndWorkWeekUnderBothLooksAtTwoResolutions)
{
    struct Look {
        const char* name;
        CRuntimeClass* look;
    };
    const Look looks[] = {{"base", RUNTIME_CLASS(CKTVisualManager)}, {"2003", RUNTIME_CLASS(CKTVisualManager2003)}};
    const View& shown = kViews[GetParam()];
    for (const Look& look : looks) {
        for (const int dpi : {96, 144}) {
            const std::string name = std::string(shown.name) + "_" + look.name + (dpi == 144 ? "_144" : "");
            SCOPED_TRACE(name);
            const planner_golden::LookScope scope(look.look);
            planner_test::UseUnitedStatesLocale();
            // The same window at both resolutions: half as large again in pixels at 144 DPI.
            const CRect rect(0, 0, ::MulDiv(455, dpi, 96), ::MulDiv(330, dpi, 96));
            ViewsStage stage(
                shown.type,
                [&shown](week_views_test::ViewsPlanner& planner) {
                    if (shown.type == CKTPlannerManagerCtrl::kMonth) {
                        planner.SetDrawFlags(planner.GetDrawFlags() | CKTPlannerViewMonth::kFlagWeekBar, FALSE);
                    }
                    if (shown.type == CKTPlannerManagerCtrl::kWorkWeek) planner.SetViewHourInterval(8, 17, FALSE);
                },
                rect, dpi);
            if (shown.type == CKTPlannerManagerCtrl::kMonth) stage.planner().Month().SetWeekBarType(shown.weekBarType);
            Pose(stage, shown.type);
            if (shown.type == CKTPlannerManagerCtrl::kWorkWeek) stage.planner().WorkWeek().OnVScroll(SB_THUMBPOSITION, 8, nullptr);
            EXPECT_TRUE(planner_golden::MatchesGoldenAt(*planner_golden::WindowPicture(stage.planner()),
                                                        GoldenPath(name), name));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Views, KTPlannerViewWeekMonthPictureTest, ::testing::Range(0, 4),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(kViews[info.param].name); });

}  // namespace kt_planner_view_week_month_picture_test
