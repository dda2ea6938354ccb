// The schedule view's preview of appointments dragged over it from the
// clipboard's planner data, and its timeline on the night the clocks go
// forward in Berlin under UTC and the zones of the storage tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../PlannerFixtures.h"
#include "ScheduleViewFixture.h"
#include "platform/afxgdi/Dc.h"
#include "platform/afxole/COleDataObject.h"
#include "platform/testkit/RecordingCanvas.h"
#include "platform/testkit/ScopedTimeZone.h"

namespace kt_planner_view_schedule_drag_test {

using schedule_view_test::Date;
using schedule_view_test::ScheduleStage;
using schedule_view_test::ThreeResources;

// All-day "Holiday" of Anna on the clipboard, a 24-hour day of 48-pixel slots.
class ScheduleDragOver : public testing::Test {
protected:
    // The steps depend on each other: the appointment must be in the planner and laid out before
    // it can be found and selected, Copy works on that selection, and the data object is attached
    // last, once the clipboard holds the copy.
    ScheduleDragOver() : schedule(ThreeResources(), {}, CRect(0, 0, 700, 360), 96, true)
    {
        holiday = new CKTAppointment(Date(2027, 3, 10), Date(2027, 3, 10), "Holiday");
        holiday->SetAllDay(TRUE);
        holiday->SetResourceID(1);
        EXPECT_TRUE(schedule.planner().AddAppointment(holiday, TRUE, FALSE));
        schedule.planner().AdjustLayout(FALSE);
        // Selects the object that the planner's own query returns, looked up by its text, rather
        // than relying on the pointer added above.
        schedule.planner().SelectAppointment(FindShown("Holiday"), TRUE, FALSE);
        EXPECT_TRUE(schedule.planner().Copy());
        schedule.planner().ClearAppointmentSelection(FALSE);
        EXPECT_TRUE(data.AttachClipboard());
    }
    CKTAppointment* FindShown(const char* text)
    {
        // The query counts from 1 and includes its last index. Without a match the result is null.
        for (INT_PTR i = 1; i <= schedule.planner().GetQueryAppointmentsCount(); ++i) {
            CKTAppointment* shown = schedule.planner().GetQueryAppointment(i);
            if (shown != nullptr && shown->GetDescription() == text) return shown;
        }
        return nullptr;
    }
    // A point in a resource's row at a time of 10 March.
    CPoint At(size_t resource, int hour)
    {
        // The slot supplies x and the resource's cell supplies y. The cell lies in unscrolled row
        // coordinates, so the vertical scroll position is taken off. The 4 pixels keep the point
        // clear of the borders.
        const CRect slot = schedule.view().GetDayRect(Date(2027, 3, 10, hour, 0));
        const CRect& cell = schedule.view().GetResources()[resource].m_Cells[0];
        return CPoint(slot.left + 4, cell.top + 4 - schedule.view().m_nScrollPos);
    }
    DROPEFFECT Over(CPoint point) { return schedule.planner().OnDragOver(&data, 0, point); }
    // Call this after an Over that accepted the drop: the expectation reports a wrong count but
    // does not stop the function, and element 0 is read in either case.
    const CKTAppointment& Preview()
    {
        EXPECT_EQ(1, schedule.view().GetDragAppointments().GetSize());
        return *schedule.view().GetDragAppointments()[0];
    }

    ScheduleStage schedule;
    CKTAppointment* holiday = nullptr;
    COleDataObject data;
};

TEST_F(ScheduleDragOver, AllDayTurnsTimedOffMidnightAndTheNamesChangeOnlyTheResource)
{
    ASSERT_EQ(DROPEFFECT_MOVE, Over(At(1, 10)));
    EXPECT_EQ(CKTPlannerView::kFeedbackAdjust, schedule.view().GetDragFeedback());
    EXPECT_FALSE(Preview().IsAllDay()) << "dropped at 10:00: timed, over the whole day it covered";
    EXPECT_EQ(Date(2027, 3, 10), Preview().GetStart());
    // The all-day original has 10 March as both start and finish. As a timed appointment the same
    // day runs from midnight to the next midnight, so the finish becomes 11 March.
    EXPECT_EQ(Date(2027, 3, 11), Preview().GetFinish());
    EXPECT_EQ(2u, Preview().GetResourceID()) << "Boris's row";
    EXPECT_TRUE(Preview().IsSelected());

    ASSERT_EQ(DROPEFFECT_MOVE, Over(At(2, 0)));
    EXPECT_TRUE(Preview().IsAllDay()) << "dropped on midnight: still all-day";
    EXPECT_EQ(3u, Preview().GetResourceID());

    // Makes the preview timed again first, so that the all-day result over the names below must
    // come from the names and not from the midnight drop before.
    ASSERT_EQ(DROPEFFECT_MOVE, Over(At(1, 10)));
    ASSERT_FALSE(Preview().IsAllDay());
    const CRect& boris = schedule.view().GetResources()[1].m_Cells[0];
    const CPoint name(schedule.view().GetResourceRect().left + 10, boris.top + 4 - schedule.view().m_nScrollPos);
    ASSERT_EQ(CKTPlannerViewSchedule::kHitResources, schedule.view().HitTestArea(name));
    const CPoint claraName(name.x, schedule.view().GetResources()[2].m_Cells[0].top + 4 - schedule.view().m_nScrollPos);
    ASSERT_EQ(DROPEFFECT_MOVE, Over(claraName));
    EXPECT_EQ(3u, Preview().GetResourceID()) << "Clara's name";
    EXPECT_TRUE(Preview().IsAllDay()) << "over the names the times stay as read";
    EXPECT_EQ(10, Preview().GetStart().GetDay());

    EXPECT_EQ(DROPEFFECT_NONE, Over(CPoint(schedule.view().GetViewRect().left + 10, 3))) << "the captions";
    EXPECT_EQ(0, schedule.view().GetDragAppointments().GetSize());
    // The same data gives a move without keys and a copy with Ctrl held.
    EXPECT_EQ(DROPEFFECT_COPY, schedule.planner().OnDragOver(&data, MK_CONTROL, At(0, 9)));
    schedule.planner().OnDragLeave();
}

// Dates are wall-clock dates: the night Berlin skips 2:00-3:00 still shows
// 24 labelled hours and a 01:30-03:30 bar two hours long, in every zone.
TEST(KTPlannerViewScheduleZoneTest, TheNightTheClocksGoForwardKeepsItsHours)
{
    std::vector<CRect> bars;
    for (const char* name : planner_test::kZones) {
        SCOPED_TRACE(name);
        planner_test::UseDayFirst24HourLocale();
        ScheduleStage schedule;
        // Declared after the stage, so the zone is put back before the stage is destroyed, and
        // each pass starts from the outer zone.
        const marlevo::testkit::ScopedTimeZone zone(name);
        CKTAppointment* night = schedule.Add(Date(2026, 3, 29, 1, 30), Date(2026, 3, 29, 3, 30), 1, "Night");
        schedule.Show(Date(2026, 3, 29), Date(2026, 3, 29));
        schedule_view_test::ScheduleProbe& view = schedule.view();
        view.LayOut(CRect(0, 0, 700, 264), 16);
        const CRect bar = night->GetDrawRectForDate(COleDateTime(0.0));
        EXPECT_EQ(2 * view.GetSlotWidth(), bar.Width()) << "two hours";
        // One slot is one hour here, so 1:30 lies one and a half slots in: with slots of 48
        // pixels, 72 pixels from the timeline's left.
        EXPECT_EQ(view.GetViewRect().left + view.GetSlotWidth() * 3 / 2, bar.left);
        bars.push_back(bar);
        // Compares with the first zone's bar, so a shift in one zone shows even where the bar's
        // width is right.
        EXPECT_EQ(bars.front(), bar);

        // 1352 pixels hold 24 slots of 48 and leave 200 for the names and the scroll bar, so the
        // labels of the whole day are drawn without scrolling.
        view.LayOut(CRect(0, 0, 24 * 48 + 200, 264), 16);
        marlevo::testkit::RecordingCanvas canvas(24 * 48 + 200, 264);
        view.OnDrawTimeBar(CDC::FromHandle(canvas.dc()), view.GetTimeBarRect(), FALSE);
        std::vector<std::string> labels;
        for (const auto& call : canvas.calls()) {
            if (call.name == "DrawText" && !call.text.empty()) labels.push_back(call.text);
        }
        ASSERT_EQ(24u, labels.size());
        EXPECT_EQ(" 2:00", labels[2]);
        EXPECT_EQ(" 3:00", labels[3]);
        planner_test::UseUnitedStatesLocale();
    }
}

}  // namespace kt_planner_view_schedule_drag_test
