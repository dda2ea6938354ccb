// The planner window's owner notifications, change operations and the
// link with a month calendar.
#include <algorithm>
#include <vector>

#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/KTPlannerManagerView.h"
#include "toolkit/planner/KTPlannerMessages.h"
#include "toolkit/planner/calendar/KTCalendar.h"

namespace {

constexpr int kCalendarWeekMonday = 2;  // 1 = Sunday

}  // namespace

// Goes to the window set for notifications, else to the parent. A sent message returns the owner's
// answer, a posted one only whether it was queued. Without a window or target the result is 0,
// which callers read as no objection.
LRESULT CKTPlannerManagerCtrl::NotifyParent(UINT message, WPARAM wParam, LPARAM lParam, BOOL post)
{
    if (GetSafeHwnd() == nullptr) return 0;
    const HWND target = m_pWndNotify != nullptr ? m_pWndNotify->GetSafeHwnd() : ::GetParent(GetSafeHwnd());
    if (target == nullptr) return 0;
    if (post) return ::PostMessageA(target, message, wParam, lParam);
    return ::SendMessageA(target, message, wParam, lParam);
}

int CKTPlannerManagerCtrl::GetIntervalType(UINT resourceId, const COleDateTime& start, const COleDateTime& finish,
                                           CKTPlannerTimeIntervalInfo& info)
{
    auto* host = dynamic_cast<CKTPlannerManagerView*>(GetParent());
    // Without such a host the result is 0 and info stays untouched.
    return host != nullptr ? host->GetIntervalColors(resourceId, start, finish, info) : 0;
}

// TRUE means that a new operation has begun. While one runs, another is refused, and kNoOperation
// ends the running one but still returns FALSE.
BOOL CKTPlannerManagerCtrl::SetChangeOperation(int operation, BOOL result)
{
    const int current = m_ChangeOperation;
    if (operation == current) return FALSE;
    if (current != kNoOperation) {
        if (operation != kNoOperation) return FALSE;
        if (m_bNotifyParent) {
            // Posted, so the owner reacts after the current handling has finished.
            NotifyParent(DAVI_PLANNER_END_CHANGE_OPERATION, static_cast<WPARAM>(current), result, TRUE);
        }
        m_ChangeOperation = kNoOperation;
        return FALSE;
    }
    // Set before the owner is asked, so a nested request made while it answers is refused. A
    // nonzero answer takes it back.
    m_ChangeOperation = operation;
    if (!m_bNotifyParent) return TRUE;
    if (NotifyParent(DAVI_PLANNER_BEGIN_CHANGE_OPERATION, static_cast<WPARAM>(operation), 0) == 0) return TRUE;
    m_ChangeOperation = kNoOperation;
    return FALSE;
}

// ---- the calendar link ----

void CKTPlannerManagerCtrl::SetCalendar(CKTCalendar* calendar)
{
    if (calendar == m_pWndCalendar) return;
    UnlinkCalendar();
    if (calendar == nullptr) return;
    // A calendar serves one planner at a time, so its former planner lets go before this one
    // links.
    if (CKTPlannerManagerCtrl* previous = calendar->GetPlanner()) previous->UnlinkCalendar();
    m_pWndCalendar = calendar;
    calendar->LinkPlanner(this);
    // The remembered range is reset so that UpdateCalendarsState sees a new one and collects the
    // marks.
    m_dtCalendarFirst = m_dtCalendarLast = COleDateTime(0.0);
    UpdateCalendarsState(nullptr, TRUE);
}

void CKTPlannerManagerCtrl::UnlinkCalendar()
{
    CKTCalendar* calendar = m_pWndCalendar;
    // Cleared first, so that a call back from the calendar finds no link. The calendar's side is
    // cleared only if it still points here.
    m_pWndCalendar = nullptr;
    if (calendar != nullptr && calendar->GetPlanner() == this) calendar->LinkPlanner(nullptr);
}

void CKTPlannerManagerCtrl::GetCalendarRange(COleDateTime& first, int& days) const
{
    first = GetDateStart();
    days = GetViewDuration();
    const BOOL fromWeekStart = m_Type == kWeek || (m_Type == kMonth && IsCompressWeekend(kMonth));
    if (!fromWeekStart || first.GetStatus() != COleDateTime::valid) return;
    const int firstDay = GetFirstDayOfWeek() + 1;
    // The planner counts days from 0, the calendar from 1 for Sunday. A Sunday start, 0 + 1 = 1,
    // is replaced by Monday; 6 becomes 7, Saturday, and stays. The number of days does not change.
    first = CKTPlannerView::GetWeekStart(first, firstDay == 1 ? kCalendarWeekMonday : firstDay);
}

void CKTPlannerManagerCtrl::UpdateCalendarsSelection(CKTCalendar* calendar, BOOL redraw)
{
    if (calendar == nullptr) calendar = m_pWndCalendar;
    if (calendar == nullptr || calendar->GetSafeHwnd() == nullptr || m_pCurrentView == nullptr) return;
    COleDateTime first;
    int days = 0;
    GetCalendarRange(first, days);
    const long firstDay = PlannerDayNumber(first);
    const std::vector<COleDateTime> selected = calendar->GetSelectedDates();
    // Only the two ends are compared. For 7 days from day 100 the selection must run from 100 to
    // 106; then it is left alone.
    const BOOL covered = !selected.empty() && PlannerDayNumber(selected.front()) == firstDay &&
                        PlannerDayNumber(selected.back()) == firstDay + days - 1;
    if (!covered && days > 0) {
        std::vector<COleDateTime> range;
        for (long day = firstDay; day < firstDay + days; ++day) range.push_back(PlannerDateOfDay(day));
        calendar->SetSelectedDates(range, FALSE, FALSE);
    }
    if (redraw) calendar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CKTPlannerManagerCtrl::CollectMarkedDates(const CKTAppointmentArray& appointments, const COleDateTime& first,
                                               const COleDateTime& last, std::vector<COleDateTime>& marks)
{
    if (first.GetStatus() != COleDateTime::valid || last.GetStatus() != COleDateTime::valid) return;
    const long firstShown = PlannerDayNumber(first), lastShown = PlannerDayNumber(last);
    for (INT_PTR i = 0; i < appointments.GetSize(); ++i) {
        const CKTAppointment* appointment = appointments[i];
        if (appointment == nullptr) continue;
        const COleDateTime& finish = appointment->GetFinish();
        const long start = PlannerDayNumber(appointment->GetStart());
        long end = PlannerDayNumber(finish);
        // An end at midnight does not touch the new day: 22:00 on the 10th to 0:00 on the 11th
        // marks only the 10th. All-day appointments keep their last day, and so does one that
        // starts and ends on the same day.
        if (!appointment->IsAllDay() && end > start && finish.GetHour() == 0 && finish.GetMinute() == 0) --end;
        // Days outside the shown range are cut off. Marks are appended, so two appointments on one
        // day add it twice.
        for (long day = std::max(start, firstShown); day <= std::min(end, lastShown); ++day)
            marks.push_back(PlannerDateOfDay(day));
    }
}

void CKTPlannerManagerCtrl::UpdateCalendarsMarks(CKTCalendar* calendar, BOOL redraw)
{
    if (calendar == nullptr) calendar = m_pWndCalendar;
    if (calendar == nullptr || calendar->GetSafeHwnd() == nullptr) return;
    CKTAppointmentArray appointments;
    QueryAppointments(appointments, calendar->GetFirstShownDate(),
                      calendar->GetLastShownDate());
    std::vector<COleDateTime> marks;
    CollectMarkedDates(appointments, calendar->GetFirstShownDate(), calendar->GetLastShownDate(), marks);
    // The marks are plain dates by now, so the queried appointments can be given up; do not use
    // them after this.
    RetireClones(appointments);
    calendar->SetMarkedDates(marks, FALSE);
    if (redraw) calendar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CKTPlannerManagerCtrl::UpdateCalendarsState(CKTCalendar* calendar, BOOL redraw)
{
    if (calendar == nullptr) calendar = m_pWndCalendar;
    if (calendar == nullptr || calendar->GetSafeHwnd() == nullptr) return;
    // Done before the shown range is read, in case a new selection moves it.
    UpdateCalendarsSelection(calendar, FALSE);
    const COleDateTime& first = calendar->GetFirstShownDate();
    const COleDateTime& last = calendar->GetLastShownDate();
    // Marks are collected anew only for a new range. After a change of appointments within the
    // same range, call UpdateCalendarsMarks directly.
    if (first != m_dtCalendarFirst || last != m_dtCalendarLast) {
        m_dtCalendarFirst = first;
        m_dtCalendarLast = last;
        UpdateCalendarsMarks(calendar, FALSE);
    }
    // The steps above were told not to redraw, so the calendar is painted once.
    if (redraw) calendar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}
