// Pictures of the planner window showing the schedule view, as it prints
// its client area: three resources (Anna working 8:00-16:30, Boris the
// owner's hours, Clara 10:00-18:00), bars stacked in Anna's row, a bar over
// Boris's lunch with a duration colour in the band, a selected bar, the
// 13:00 slot selected in Clara's row and the current-time marker at 12:00,
// under the base look and the Office 2003 look at 96 and 144 DPI. Every
// golden was looked at when it was accepted.
#include <gtest/gtest.h>

#include <string>

#include "../PlannerFixtures.h"
#include "../PlannerGolden.h"
#include "ScheduleViewFixture.h"
#include "toolkit/themes/KTVisualManager2003.h"

namespace kt_planner_view_schedule_picture_test {

using schedule_view_test::Date;
using schedule_view_test::ScheduleStage;
using schedule_view_test::ThreeResources;

std::string SchedulePath(const std::string& name)
{
    return std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/planner/views/golden/" + name + ".png";
}

void PoseSchedule(ScheduleStage& schedule)
{
    schedule.Add(Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 11, 0), 1, "Planning");
    schedule.Add(Date(2027, 3, 10, 10, 0), Date(2027, 3, 10, 12, 0), 1, "Review");
    CKTAppointment* lunch = schedule.Add(Date(2027, 3, 10, 12, 0), Date(2027, 3, 10, 13, 30), 2, "Lunch");
    lunch->SetDurationColor(RGB(40, 160, 60));
    CKTAppointment* call = schedule.Add(Date(2027, 3, 10, 14, 0), Date(2027, 3, 10, 15, 0), 3, "Call");
    schedule.planner().QueryAppointments();
    schedule.planner().SetCurrentResourceID(3, FALSE, FALSE);
    schedule.planner().AdjustLayout(FALSE);
    for (INT_PTR i = 0; i < schedule.planner().GetQueryAppointmentsCount(); ++i) {
        CKTAppointment* shown = schedule.planner().GetQueryAppointment(i + 1);
        if (shown != nullptr && shown->GetDescription() == call->GetDescription()) {
            schedule.planner().SelectAppointment(shown, TRUE, FALSE);
        }
    }
    schedule.view().SetSelection(Date(2027, 3, 10, 13, 0), Date(2027, 3, 10, 13, 59, 59), FALSE);
}

TEST(KTPlannerViewSchedulePictureTest, ThreeResourcesUnderBothLooksAtTwoResolutions)
{
    struct Shot {
        const char* name;
        CRuntimeClass* look;
        int dpi;
    };
    const Shot shots[] = {
        {"schedule_base", RUNTIME_CLASS(CKTVisualManager), 96},
        {"schedule_2003", RUNTIME_CLASS(CKTVisualManager2003), 96},
        {"schedule_base_144", RUNTIME_CLASS(CKTVisualManager), 144},
        {"schedule_2003_144", RUNTIME_CLASS(CKTVisualManager2003), 144},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        const planner_golden::LookScope look(shot.look);
        planner_test::UseDayFirst24HourLocale();
        // The same window at both resolutions: half as large again in pixels at 144 DPI.
        const CRect rect(0, 0, ::MulDiv(455, shot.dpi, 96), ::MulDiv(330, shot.dpi, 96));
        ScheduleStage schedule(ThreeResources(),
                               [](CKTPlannerManagerCtrl& planner) { planner.SetViewHourInterval(8, 17, FALSE); }, rect,
                               shot.dpi);
        PoseSchedule(schedule);
        ASSERT_TRUE(schedule.view().IsCurrentTimeVisible());
        EXPECT_TRUE(planner_golden::MatchesGoldenAt(*planner_golden::WindowPicture(schedule.planner()),
                                                    SchedulePath(shot.name), shot.name));
        planner_test::UseUnitedStatesLocale();
    }
}

}  // namespace kt_planner_view_schedule_picture_test
