// The work-week view's range: the work days of the week holding a date.
#include "toolkit/planner/views/KTPlannerViewWorkWeek.h"

#include <algorithm>

#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"

// Fits the day view's columns to the work days of one week. ShowWeekOf sets the range from two
// overridable answers, CalculateDateStart for the first day and IsFullWeek for the length, so a
// derived view can change both without replacing SetDate or OnActivate.
IMPLEMENT_DYNCREATE(CKTPlannerViewWorkWeek, CKTPlannerViewDay)

namespace {

constexpr int kDefaultWorkDays = 5;
constexpr int kMondayFirst = 2;  // GetWeekStart counts 1 = Sunday
constexpr int kDaysInWeek = 7;

}  // namespace

CKTPlannerViewWorkWeek::CKTPlannerViewWorkWeek()
{
    // Uses the default length, as a virtual call made here would not reach a derived class's
    // IsFullWeek.
    m_DateEnd = m_DateStart + COleDateTimeSpan(kDefaultWorkDays - 1, 23, 59, 59);
}

CKTPlannerViewWorkWeek::~CKTPlannerViewWorkWeek() = default;

COleDateTime CKTPlannerViewWorkWeek::CalculateDateStart(const COleDateTime& date) const
{
    return PlannerCheckedDate(GetWeekStart(PlannerMidnightOf(date), kMondayFirst));
}

int CKTPlannerViewWorkWeek::GetShownDayCount() const
{
    if (IsFullWeek()) return kDaysInWeek;
    const int days = m_pPlanner != nullptr ? m_pPlanner->GetWorkWeekDays() : kDefaultWorkDays;
    // Keeps at least one column and at most a week, so an owner value of 0 shows one day.
    return std::clamp(days, 1, kDaysInWeek);
}

void CKTPlannerViewWorkWeek::ShowWeekOf(const COleDateTime& date)
{
    m_DateStart = CalculateDateStart(date);
    m_DateEnd = m_DateStart + COleDateTimeSpan(GetShownDayCount() - 1, 23, 59, 59);
}

void CKTPlannerViewWorkWeek::SetDate(const COleDateTime& date)
{
    if (PlannerCheckedDate(date).GetStatus() != COleDateTime::valid) return;  // an invalid date changes nothing
    ShowWeekOf(date);
    CKTPlannerView::SetDate(date);
}

void CKTPlannerViewWorkWeek::OnActivate(CKTPlannerManagerCtrl* planner, const CKTPlannerView* oldView)
{
    if (oldView != nullptr) m_Date = oldView->GetDate();
    CKTPlannerManagerCtrl* const before = m_pPlanner;
    // The new owner is put in place only while the day count and time scale are read, then the
    // former one is restored before the base activation runs.
    m_pPlanner = planner;
    ShowWeekOf(m_Date);
    const int step = GetTimeScaleMinutes();
    m_pPlanner = before;
    const COleDateTime start = GetFirstWorkingSlot(planner);
    // The end is the slot's last second: a 30-minute step gives start plus 29:59.
    const COleDateTime end = start + COleDateTimeSpan(0, 0, step - 1, 59);
    CKTPlannerView::OnActivate(planner, oldView);
    SetSelection(start, end, TRUE);
}

// Steps by seven days whatever number is shown, so a five-day week moves from Monday to Monday.
COleDateTime CKTPlannerViewWorkWeek::GetNextDate() const { return m_DateStart + COleDateTimeSpan(kDaysInWeek, 0, 0, 0); }

COleDateTime CKTPlannerViewWorkWeek::GetPrevDate() const { return m_DateStart - COleDateTimeSpan(kDaysInWeek, 0, 0, 0); }
