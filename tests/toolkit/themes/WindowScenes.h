// What the window goldens of the skinned looks show: the grid's service
// rows, the calendar's selected days and the planner's three days, on a
// virtual clock pinned to noon of the middle day (10 March 2027, UTC).
#pragma once

#include "platform/testkit/ScopedTimeZone.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"

class CKTCalendar;
class CKTGridCtrl;
class CKTGridRow;

namespace windowscenes {

// The virtual clock at noon of 10 March 2027 in UTC for one test; the
// real clock after, when it was the real one before.
class SceneClock {
public:
    SceneClock();
    ~SceneClock();
    SceneClock(const SceneClock&) = delete;
    SceneClock& operator=(const SceneClock&) = delete;

private:
    bool m_bWasVirtual;
    marlevo::testkit::ScopedTimeZone m_zone{"UTC"};
};

// The virtual system time at that noon, whether the clock is virtual or not.
void PinSceneDate();

// A planner whose kinds without a view class of their own show a day view
// (the window wants a view for every kind).
class ScenePlanner : public CKTPlannerManagerCtrl {
public:
    CKTPlannerView* CreateView(int type) override;
};

// A group row "Service information" with PAT, PMT and SDT under it, then
// NIT, EIT and TDT (PID and packet columns); the EIT row is answered.
CKTGridRow* AddServiceRows(CKTGridCtrl& grid);
// Monday first, 15 to 17 March selected.
void ShowCalendarScene(CKTCalendar& calendar);
// 9 to 11 March: a conference over all three days, two overlapping boxes
// on the 10th, lunch on the 11th selected with a slot at 15:00, scrolled
// to the morning.
void ShowPlannerScene(CKTPlannerManagerCtrl& planner);

}  // namespace windowscenes
