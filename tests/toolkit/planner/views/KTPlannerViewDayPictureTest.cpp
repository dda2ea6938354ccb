// Pictures of the planner window showing the day view, as it prints its
// client area: one day with a 24-hour time bar and three days with a
// 12-hour one, each with overlapping boxes, an all-day bar, a selected box,
// a selected slot and the current-time marker (the wall clock stands at
// Wednesday 10 March 2027, 12:00), under the base look and the Office 2003
// look. Every golden was looked at when it was accepted.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../PlannerGolden.h"
#include "DayViewFixture.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/themes/KTVisualManager2003.h"

namespace kt_planner_view_day_picture_test {

using day_view_test::Date;
using day_view_test::DayStage;
using marlevo::testkit::PixelCanvas;

using planner_golden::LookScope;

std::string GoldenPath(const std::string& name)
{
    return std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/planner/views/golden/" + name + ".png";
}

std::unique_ptr<PixelCanvas> Picture(CWnd& window) { return planner_golden::WindowPicture(window); }

CKTAppointment* AllDay(DayStage& day, const COleDateTime& first, const COleDateTime& last, const char* text)
{
    CKTAppointment* appointment = day.Add(first, last, text);
    if (appointment != nullptr) appointment->SetAllDay(TRUE);
    return appointment;
}

// One day, 24 hours: two overlapping meetings, a selected call, a holiday
// and the 14:00 slot selected.
void PoseOneDay(DayStage& day)
{
    day.Add(Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 11, 0), "Planning");
    day.Add(Date(2027, 3, 10, 10, 0), Date(2027, 3, 10, 12, 0), "Review");
    CKTAppointment* call = day.Add(Date(2027, 3, 10, 13, 0), Date(2027, 3, 10, 13, 30), "Call");
    AllDay(day, Date(2027, 3, 10), Date(2027, 3, 10), "Holiday");
    day.planner().SetDate(Date(2027, 3, 10), FALSE);
    day.view().OnVScroll(SB_THUMBPOSITION, 8, nullptr);
    day.planner().SelectAppointment(call, TRUE, FALSE);
    day.view().SetSelection(Date(2027, 3, 10, 14, 0), Date(2027, 3, 10, 14, 59, 59), FALSE);
}

// Three days, 12 hours: a conference over all three, overlapping boxes on
// the middle day, a selected box and the 15:00 slot of the last day.
void PoseThreeDays(DayStage& day)
{
    AllDay(day, Date(2027, 3, 9), Date(2027, 3, 11), "Conference");
    day.Add(Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 10, 30), "Keynote");
    day.Add(Date(2027, 3, 10, 10, 0), Date(2027, 3, 10, 11, 0), "Panel");
    CKTAppointment* lunch = day.Add(Date(2027, 3, 11, 12, 0), Date(2027, 3, 11, 13, 0), "Lunch");
    day.Show(Date(2027, 3, 9), Date(2027, 3, 11));
    day.planner().SetDate(Date(2027, 3, 10), FALSE);
    day.view().OnVScroll(SB_THUMBPOSITION, 8, nullptr);
    day.planner().SelectAppointment(lunch, TRUE, FALSE);
    day.view().SetSelection(Date(2027, 3, 11, 15, 0), Date(2027, 3, 11, 15, 59, 59), FALSE);
}

TEST(KTPlannerViewDayPictureTest, OneDayAndThreeDaysUnderBothLooks)
{
    struct Shot {
        const char* name;
        CRuntimeClass* look;
        bool threeDays;
    };
    const Shot shots[] = {
        {"day_base", RUNTIME_CLASS(CKTVisualManager), false},
        {"day_2003", RUNTIME_CLASS(CKTVisualManager2003), false},
        {"three_days_base", RUNTIME_CLASS(CKTVisualManager), true},
        {"three_days_2003", RUNTIME_CLASS(CKTVisualManager2003), true},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        const LookScope look(shot.look);
        if (shot.threeDays) {
            planner_test::UseUnitedStatesLocale();
        } else {
            planner_test::UseDayFirst24HourLocale();
        }
        DayStage day({}, CRect(0, 0, 480, 340));
        ASSERT_EQ(CSize(16, 15), CKTPlannerManagerCtrl::GetAppointmentImageSize());
        if (shot.threeDays) {
            PoseThreeDays(day);
        } else {
            PoseOneDay(day);
        }
        ASSERT_TRUE(day.view().IsCurrentTimeVisible());
        EXPECT_TRUE(planner_golden::MatchesGoldenAt(*Picture(day.planner()), GoldenPath(shot.name), shot.name));
        planner_test::UseUnitedStatesLocale();
    }
}

// WM_PRINTCLIENT paints the rows as the window paints them.
TEST(KTPlannerViewDayPictureTest, PrintClientPaintsTheView)
{
    planner_test::UseDayFirst24HourLocale();
    DayStage day({}, CRect(0, 0, 480, 340));
    PoseOneDay(day);
    const std::unique_ptr<PixelCanvas> printed = Picture(day.planner());
    CRect client;
    day.planner().GetClientRect(client);
    PixelCanvas asked(client.Width(), -client.Height());
    day.planner().SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(asked.dc()), PRF_CLIENT);
    const CRect view = day.view().GetViewRect();
    int differing = 0, samples = 0;
    for (int y = view.top; y < view.bottom; y += 3) {
        for (int x = view.left; x < view.right; x += 3) {
            if (printed->rgb(x, y) != asked.rgb(x, y)) ++differing;
            ++samples;
        }
    }
    EXPECT_LT(differing * 100, samples) << "as the golden's share of smoothed edges";
    const CPoint slot = day.view().GetDayRect(Date(2027, 3, 10, 14, 0)).CenterPoint();
    const COLORREF hilite = globalData.clrHilite;
    EXPECT_EQ(static_cast<uint32_t>(GetRValue(hilite)) << 16 | GetGValue(hilite) << 8 | GetBValue(hilite),
              asked.rgb(slot.x, slot.y))
        << "the selected slot";
    planner_test::UseUnitedStatesLocale();
}

}  // namespace kt_planner_view_day_picture_test
