// The week-days view: seven days from the window's first day of the week.
#include "toolkit/planner/views/KTPlannerViewWeekDays.h"

#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"

IMPLEMENT_DYNCREATE(CKTPlannerViewWeekDays, CKTPlannerViewWorkWeek)

CKTPlannerViewWeekDays::CKTPlannerViewWeekDays() { m_DateEnd = m_DateStart + COleDateTimeSpan(6, 23, 59, 59); }

CKTPlannerViewWeekDays::~CKTPlannerViewWeekDays() = default;

COleDateTime CKTPlannerViewWeekDays::CalculateDateStart(const COleDateTime& date) const
{
    return PlannerCheckedDate(GetWeekStart(PlannerMidnightOf(date), CKTPlannerManagerCtrl::GetFirstDayOfWeek() + 1));
}
