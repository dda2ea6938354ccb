/*
 * Fills a grid, a calendar and a planner with fixed content, and fixes the clock, so that pictures
 * of them come out the same on each run. A SceneClock has to live while the planner scene is
 * shown, because the planner marks the current time and ShowPlannerScene expects that mark to be
 * visible. The scene functions work on controls the caller has already created.
 */
#include "WindowScenes.h"

#include <gtest/gtest.h>

#include "platform/base/VirtualClock.h"
#include "tests/toolkit/grid/GridFixtures.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/planner/KTAppointment.h"
#include "toolkit/planner/calendar/KTCalendar.h"
#include "toolkit/planner/views/KTPlannerViewDay.h"

namespace windowscenes {

void PinSceneDate()
{
    SYSTEMTIME noon{};
    noon.wYear = 2027;
    noon.wMonth = 3;
    noon.wDay = 10;
    noon.wHour = 12;
    marlevo::base::SetVirtualSystemTime(noon);
}

// The time zone member is built before this body runs, so UTC already holds when the date is
// pinned.
SceneClock::SceneClock() : m_bWasVirtual(marlevo::base::IsVirtualClock())
{
    if (!m_bWasVirtual) marlevo::base::UseVirtualClock(0);
    PinSceneDate();
}

SceneClock::~SceneClock()
{
    // A clock that was virtual before stays virtual and keeps the pinned date.
    if (!m_bWasVirtual) marlevo::base::UseRealClock();
}

CKTPlannerView* ScenePlanner::CreateView(int type)
{
    CKTPlannerView* view = CKTPlannerManagerCtrl::CreateView(type);
    return view != nullptr ? view : new CKTPlannerViewDay;
}

// The grid needs at least three columns, as items 0 to 2 of each row are filled.
CKTGridRow* AddServiceRows(CKTGridCtrl& grid)
{
    CKTGridRow* group = grid.CreateGroupRow("Service information");
    grid.AppendRow(group, FALSE);
    const char* names[] = {"PAT", "PMT", "SDT", "NIT", "EIT", "TDT"};
    CKTGridRow* eit = nullptr;
    for (int i = 0; i < 6; ++i) {
        CKTGridRow* row = grid.CreateRow(grid.GetColumnCount());
        gridtest::Value name, pid, packets;
        gridtest::MakeText(name, names[i]);
        gridtest::MakeI4(pid, 16 * i);
        // PIDs run 0, 16 to 80 and packets 1000, 910 to 550; the EIT row (i = 4) gets 64 and 640.
        gridtest::MakeI4(packets, 1000 - 90 * i);
        row->GetItem(0)->SetValue(name, FALSE);
        row->GetItem(1)->SetValue(pid, FALSE);
        row->GetItem(2)->SetValue(packets, FALSE);
        if (i < 3) group->AppendSubRow(row, FALSE);
        else grid.AppendRow(row, FALSE);
        if (i == 4) eit = row;
    }
    return eit;
}

void ShowCalendarScene(CKTCalendar& calendar)
{
    calendar.SetVisualManagerStyle(TRUE);
    calendar.SetFirstDayOfWeek(1);
    calendar.SetMultipleSelection(TRUE);
    // 15 March 2027 is a Monday, so with Monday first the three days start a week's row.
    calendar.SelectRange(COleDateTime(2027, 3, 15, 0, 0, 0), COleDateTime(2027, 3, 17, 0, 0, 0), FALSE);
}

void ShowPlannerScene(CKTPlannerManagerCtrl& planner)
{
    auto add = [&planner](const COleDateTime& start, const COleDateTime& finish, const char* text, BOOL allDay) {
        auto* appointment = new CKTAppointment(start, finish, text);
        appointment->SetAllDay(allDay);
        EXPECT_TRUE(planner.AddAppointment(appointment, TRUE, FALSE));
        return appointment;
    };
    add(COleDateTime(2027, 3, 9, 0, 0, 0), COleDateTime(2027, 3, 11, 0, 0, 0), "Conference", TRUE);
    add(COleDateTime(2027, 3, 10, 9, 0, 0), COleDateTime(2027, 3, 10, 10, 30, 0), "Keynote", FALSE);
    // Overlaps the keynote from 10:00 to 10:30, so the two boxes have to share the day's column.
    add(COleDateTime(2027, 3, 10, 10, 0, 0), COleDateTime(2027, 3, 10, 11, 0, 0), "Panel", FALSE);
    CKTAppointment* lunch = add(COleDateTime(2027, 3, 11, 12, 0, 0), COleDateTime(2027, 3, 11, 13, 0, 0), "Lunch", FALSE);
    planner.SetDateInterval(COleDateTime(2027, 3, 9, 0, 0, 0), COleDateTime(2027, 3, 11, 0, 0, 0), FALSE);
    planner.SetDate(COleDateTime(2027, 3, 10, 0, 0, 0), FALSE);
    planner.GetCurrentView()->OnVScroll(SB_THUMBPOSITION, 8, nullptr);
    planner.SelectAppointment(lunch, TRUE, FALSE);
    planner.GetCurrentView()->SetSelection(COleDateTime(2027, 3, 11, 15, 0, 0), COleDateTime(2027, 3, 11, 15, 59, 59),
                                           FALSE);
    // The cast is unchecked: the current view must be a day view.
    EXPECT_TRUE(static_cast<CKTPlannerViewDay*>(planner.GetCurrentView())->IsCurrentTimeVisible());
    planner.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

}  // namespace windowscenes
