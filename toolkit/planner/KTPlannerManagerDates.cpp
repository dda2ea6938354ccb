// The planner window's view types, dates, working hours and resources.
#include <algorithm>

#include "toolkit/planner/KTAppointmentBaseMultiStorage.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/KTPlannerMessages.h"
#include "toolkit/planner/KTPlannerResourceDescription.h"

namespace {

constexpr double kWeekSpan = 6.999988425925926;  // six days and 23:59:59

// Drops the minutes part: 8.30 gives 8.
int PlannerHourOf(double value) { return static_cast<int>(value); }

// The settings hold times as hour.minute, so 8.30 means half past eight and not 8:18. The added
// 0.05 makes up for binary rounding before the cast cuts off the fraction: 8.29 - 8 times 100
// comes to 28.99..., which would give minute 28, while 29.04... gives 29.
int PlannerMinuteOf(double value) { return static_cast<int>((value - PlannerHourOf(value)) * 100.0 + 0.05); }

// Both ends of the view's range count as inside.
BOOL IsOutside(const COleDateTime& date, const CKTPlannerView& view)
{
    return date < view.GetDateStart() || date > view.GetDateEnd();
}

// The working interval of a resource description, when it names one.
BOOL ResourceHours(const CKTAppointmentBaseStorage* storage, UINT resource, COleDateTime& start,
                   COleDateTime& finish)
{
    // The cast gives null for a null storage as well as for one without resources, so callers may
    // pass m_pAppsStorage unchecked.
    const auto* multi = dynamic_cast<const CKTAppointmentBaseMultiStorage*>(storage);
    if (multi == nullptr) return FALSE;
    const auto* description =
        dynamic_cast<const CKTPlannerResourceDescription*>(multi->GetResourceDescription(resource));
    if (description == nullptr) return FALSE;
    description->GetWorkStart(start);
    description->GetWorkEnd(finish);
    // A time of 0.0 counts as not set, and an interval that does not run forward, such as 22:00 to
    // 6:00, is turned down too. The callers then use the window's own hours. The out parameters
    // may have been written even when the answer is FALSE.
    return start.GetStatus() == COleDateTime::valid && finish.GetStatus() == COleDateTime::valid &&
           start != COleDateTime(0.0) && finish != COleDateTime(0.0) && start < finish;
}

}  // namespace

// ---- redraw bracket ----

CKTPlannerManagerCtrl::RedrawOff::RedrawOff(CKTPlannerManagerCtrl& planner, BOOL redraw)
    : m_planner(planner), m_bRedraw(redraw)
{
    // Windows implements SetRedraw(FALSE) by taking away the visible style, so a bracket opened
    // inside another one finds the window not visible and does nothing; only the outermost turns
    // drawing back on. The test also keeps a hidden window from being shown by SetRedraw(TRUE).
    if (planner.GetSafeHwnd() != nullptr && planner.IsWindowVisible()) {
        planner.SetRedraw(FALSE);
        m_bOff = TRUE;
    }
}

CKTPlannerManagerCtrl::RedrawOff::~RedrawOff() { Restore(); }

// Works once: callers run it early so that drawing is on again before calendars and parent are
// told, and the destructor then finds nothing left to do. It still covers each path that leaves
// before that call.
void CKTPlannerManagerCtrl::RedrawOff::Restore()
{
    if (!m_bOff) return;
    m_bOff = FALSE;
    m_planner.SetRedraw(TRUE);
    if (m_bRedraw) m_planner.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// ---- the default selection and its carry-over ----

COleDateTime CKTPlannerManagerCtrl::GetDefaultSelectionStart(const COleDateTime& date) const
{
    const int step = CKTPlannerView::GetTimeDeltaInMinutes(GetTimeDelta());
    // Rounds the minute down to a whole time step: with a step of 30, a first visible minute of 45
    // gives 30. The step must not be 0.
    const int minute = step * (GetFirstVisibleWorkingMinute() / step);
    return PlannerMidnightOf(date) + COleDateTimeSpan(0, GetFirstVisibleWorkingHour(), minute, 0);
}

// Puts a selection on the view's current date, keeping its time of day and length. It reads the
// date from the view, so the date must be set first, and it needs a current view, which the
// callers have checked.
void CKTPlannerManagerCtrl::PlaceSelection(const COleDateTime& start, const COleDateTime& end)
{
    CKTPlannerView* view = m_pCurrentView;
    const COleDateTime date = view->GetDate();
    const COleDateTime moved = PlannerMidnightOf(date) + COleDateTimeSpan(0, start.GetHour(), start.GetMinute(),
                                                                          start.GetSecond());
    COleDateTime first = moved, last = moved;
    if (start < end) {
        last = moved + (end - start);
    } else {
        // For a selection made backwards the start is the later end: 10:00 back to 9:00 becomes
        // first 9:00, last 10:00, so the view gets the two in ascending order.
        first = moved - (start - end);
    }
    // A selection that does not fit the view as a whole is not cut short; it shrinks to the
    // default start on the day of its first end.
    if (IsOutside(first, *view) || IsOutside(last, *view)) {
        first = last = GetDefaultSelectionStart(first);
    }
    view->SetSelection(first, last, FALSE);
}

// ---- view type ----

void CKTPlannerManagerCtrl::SetType(int type, BOOL redraw)
{
    // Asking for the type already shown, one out of range or one with no view leaves everything as
    // it is, and the parent hears nothing.
    if (type == m_Type || type < 0 || type >= kViewCount || m_pViews[type] == nullptr) return;
    if (type == kMulti && !m_bMultiResourceStorage) return;
    const QueryHold hold(*this);
    RedrawOff off(*this, redraw);
    CKTAppointmentList selected;
    // Copies the list, because the member list can change while the views are swapped; the copy is
    // what gets selected again further down.
    selected.AddTail(&m_lsSelectedApps);
    CKTPlannerView* oldView = m_pCurrentView;
    const int oldType = m_Type;
    const COleDateTime start = oldView != nullptr ? oldView->GetSelectionStart() : COleDateTime(0.0);
    const COleDateTime end = oldView != nullptr ? oldView->GetSelectionEnd() : COleDateTime(0.0);
    // Has to be read before the swap, since GetCurrentResourceID asks the current view first.
    const UINT resource = GetCurrentResourceID();
    if (oldView != nullptr) oldView->OnDeactivate(this);
    m_Type = type;
    m_pCurrentView = m_pViews[type];
    // Works on m_pCurrentView, so it comes after the new view is in place, and before OnActivate
    // so that the view starts with the right resource. An id of 0 is turned down there and changes
    // nothing.
    SetCurrentResourceID(resource, FALSE, FALSE);
    m_pCurrentView->OnActivate(this, oldView);
    if (IsDayType(type)) {
        COleDateTime first = start, last = end;
        // SetDate selects plain days in the week view, so a selection from there brings no useful
        // hour. That one, or one outside the new view's range, gives way to the default start on
        // the view's first day.
        if (oldType == kWeek || IsOutside(start, *m_pCurrentView) || IsOutside(end, *m_pCurrentView)) {
            first = last = GetDefaultSelectionStart(m_pCurrentView->GetDateStart());
        }
        // The dates shown carry over only between the multi view and the day or schedule view, in
        // either direction.
        const BOOL dayOrSchedule = oldType == kDay || oldType == kSchedule;
        if (oldView != nullptr && ((dayOrSchedule && type == kMulti) ||
                                   (oldType == kMulti && (type == kDay || type == kSchedule)))) {
            m_pCurrentView->SetDateInterval(oldView->GetDateStart(), oldView->GetDateEnd());
        }
        m_pCurrentView->SetSelection(first, last, FALSE);
    }
    RestoreAppointmentSelection(selected, FALSE);
    off.Restore();
    UpdateCalendarsSelection(nullptr, FALSE);
    UpdateCalendarsMarks(nullptr, TRUE);
    // Sent last, with the new view active and the selection restored, so a parent that asks back
    // sees the finished state.
    NotifyParent(DAVI_PLANNER_TYPE_CHANGED, static_cast<WPARAM>(oldType), static_cast<LPARAM>(type));
}

// ---- dates ----

COleDateTime CKTPlannerManagerCtrl::GetDate() const
{
    return m_pCurrentView != nullptr ? m_pCurrentView->GetDate() : COleDateTime(0.0);
}

COleDateTime CKTPlannerManagerCtrl::GetDateStart() const
{
    return m_pCurrentView != nullptr ? m_pCurrentView->GetDateStart() : COleDateTime(0.0);
}

COleDateTime CKTPlannerManagerCtrl::GetDateEnd() const
{
    return m_pCurrentView != nullptr ? m_pCurrentView->GetDateEnd() : COleDateTime(0.0);
}

void CKTPlannerManagerCtrl::GetSelection(COleDateTime& start, COleDateTime& end) const
{
    start = m_pCurrentView != nullptr ? m_pCurrentView->GetSelectionStart() : COleDateTime(0.0);
    end = m_pCurrentView != nullptr ? m_pCurrentView->GetSelectionEnd() : COleDateTime(0.0);
}

int CKTPlannerManagerCtrl::GetViewDuration() const
{
    return m_pCurrentView != nullptr ? m_pCurrentView->GetViewDuration() : 0;
}

void CKTPlannerManagerCtrl::SetDate(const COleDateTime& date, BOOL redraw)
{
    if (m_pCurrentView == nullptr) return;
    const COleDateTime day = PlannerCheckedDate(PlannerMidnightOf(date));
    // Setting the current date again does no work and sends no date notification.
    if (day == m_pCurrentView->GetDate()) return;
    const QueryHold hold(*this);
    CKTPlannerView* view = m_pCurrentView;
    if (m_Type == kWeek || m_Type == kMonth) {
        // A day on screen can still belong to a range with another start, so being visible is not
        // enough: the view stays put only if the day's own range is the one shown.
        const COleDateTime first = view->CalculateDateStart(day);
        if (!IsOutside(day, *view) && first == view->GetDateStart()) {
            ClearAppointmentSelection(FALSE);
            view->SetCurrentDate(day);
            view->SetSelection(day, day, redraw);
        } else {
            view->SetDate(day);
        }
        OnDateChanged();
        return;
    }
    RedrawOff off(*this, redraw);
    // Kept from before the date moves, as PlaceSelection needs the old hours and length.
    const COleDateTime start = view->GetSelectionStart();
    const COleDateTime end = view->GetSelectionEnd();
    // A visible day in a view of several days only becomes the current one; the range shown does
    // not scroll.
    if (view->GetViewDuration() > 1 && !IsOutside(day, *view)) {
        view->SetCurrentDate(day);
    } else if ((m_Type == kWorkWeek || m_Type == kWeekDays) && !IsOutside(day, *view)) {
        off.Restore();
        OnDateChanged();
        return;
    } else {
        view->SetDate(day);
        // The range shown can end before the wanted day, as a Monday to Friday range does for a
        // Saturday. The current date then goes to the first day of the range, so that
        // PlaceSelection works on a day that is shown.
        if ((m_Type == kWorkWeek || m_Type == kWeekDays) && view->GetDateEnd() < day) {
            view->SetCurrentDate(view->GetDateStart());
        }
    }
    PlaceSelection(start, end);
    off.Restore();
    OnDateChanged();
}

// Chooses the view from the length of the interval. The day count is a difference, so Monday to
// Sunday gives 6 and a single day gives 0.
void CKTPlannerManagerCtrl::SetDateInterval(const COleDateTime& first, const COleDateTime& last, BOOL redraw)
{
    if (m_pCurrentView == nullptr) return;
    const QueryHold hold(*this);
    const long days = PlannerWholeDays((last - first).GetTotalDays());
    RedrawOff off(*this, redraw);
    CKTCalendar* calendar = m_pWndCalendar;
    // Set aside while SetType and the views work, and put back just before OnDateChanged, so the
    // calendar is brought up to date from the final range.
    m_pWndCalendar = nullptr;
    // GetDayOfWeek counts from 1 for Sunday and GetFirstDayOfWeek from 0, hence the added 1.
    const BOOL weekStart = first.GetStatus() == COleDateTime::valid &&
                           first.GetDayOfWeek() == GetFirstDayOfWeek() + 1;
    if (days == 6 && weekStart && m_Type != kSchedule) {
        SetType(m_bWeekIsWeekDays ? kWeekDays : kWeek, FALSE);
        // The interval set below begins on a Monday even if weeks start on another day: from a
        // Sunday start the loop goes one day forward. It takes six steps at most.
        COleDateTime monday = CKTPlannerView::GetWeekStart(PlannerMidnightOf(first), GetFirstDayOfWeek() + 1);
        while (monday.GetDayOfWeek() != 2) monday += COleDateTimeSpan(1, 0, 0, 0);
        m_pCurrentView->SetDateInterval(monday, monday + COleDateTimeSpan(kWeekSpan));
        m_pCurrentView->SetDate(monday);
    } else if ((days > 6 && m_Type != kSchedule) || days >= 14) {
        SetType(kMonth, FALSE);
        m_pCurrentView->SetDateInterval(first, last);
    } else {
        const int oldType = m_Type;
        // Read before SetType, which may place a selection of its own.
        const COleDateTime start = m_pCurrentView->GetSelectionStart();
        const COleDateTime end = m_pCurrentView->GetSelectionEnd();
        SetType(oldType == kMulti || oldType == kSchedule ? oldType : kDay, FALSE);
        m_pCurrentView->SetDateInterval(first, last);
        if (oldType == 0 || oldType == 1 || oldType == 4 || oldType == 5) PlaceSelection(start, end);
    }
    off.Restore();
    m_pWndCalendar = calendar;
    OnDateChanged();
}

void CKTPlannerManagerCtrl::OnDateChanged()
{
    UpdateCalendarsState(nullptr, TRUE);
    NotifyParent(DAVI_PLANNER_DATE_CHANGED, 0, 0);
}

// ---- hours ----

int CKTPlannerManagerCtrl::GetFirstWorkingHour(BOOL ignoreResource) const
{
    COleDateTime start, finish;
    // The current resource's hours win over the window's own unless the caller asks to ignore
    // them.
    if (!ignoreResource && ResourceHours(m_pAppsStorage, GetCurrentResourceID(), start, finish)) return start.GetHour();
    return PlannerHourOf(m_dFirstWorkingHour);
}

int CKTPlannerManagerCtrl::GetFirstWorkingMinute(BOOL ignoreResource) const
{
    COleDateTime start, finish;
    if (!ignoreResource && ResourceHours(m_pAppsStorage, GetCurrentResourceID(), start, finish)) {
        return start.GetMinute();
    }
    return PlannerMinuteOf(m_dFirstWorkingHour);
}

int CKTPlannerManagerCtrl::GetLastWorkingHour(BOOL ignoreResource) const
{
    COleDateTime start, finish;
    if (!ignoreResource && ResourceHours(m_pAppsStorage, GetCurrentResourceID(), start, finish)) {
        return finish.GetHour();
    }
    return PlannerHourOf(m_dLastWorkingHour);
}

int CKTPlannerManagerCtrl::GetLastWorkingMinute(BOOL ignoreResource) const
{
    COleDateTime start, finish;
    if (!ignoreResource && ResourceHours(m_pAppsStorage, GetCurrentResourceID(), start, finish)) {
        return finish.GetMinute();
    }
    return PlannerMinuteOf(m_dLastWorkingHour);
}

int CKTPlannerManagerCtrl::GetFirstVisibleWorkingHour(BOOL ignoreResource) const
{
    // The later of the two starts counts: a view from 9.30 with work from 8 gives hour 9, and
    // GetFirstVisibleWorkingMinute then takes its 30 from the view as well.
    return PlannerHourOf(std::max(m_dFirstViewHour, static_cast<double>(GetFirstWorkingHour(ignoreResource))));
}

int CKTPlannerManagerCtrl::GetFirstVisibleWorkingMinute(BOOL ignoreResource) const
{
    if (m_dFirstViewHour > GetFirstWorkingHour(ignoreResource)) return PlannerMinuteOf(m_dFirstViewHour);
    return GetFirstWorkingMinute(ignoreResource);
}

int CKTPlannerManagerCtrl::GetLastVisibleWorkingHour(BOOL ignoreResource) const
{
    if (GetLastWorkingHour(ignoreResource) > m_dLastViewHour) return PlannerHourOf(m_dLastViewHour) + 1;
    return GetLastWorkingHour(ignoreResource);
}

int CKTPlannerManagerCtrl::GetLastVisibleWorkingMinute(BOOL ignoreResource) const
{
    if (GetLastWorkingHour(ignoreResource) > m_dLastViewHour) return PlannerMinuteOf(m_dLastViewHour);
    return GetLastWorkingMinute(ignoreResource);
}

// Gives a step code, not minutes; CKTPlannerView::GetTimeDeltaInMinutes does the conversion.
int CKTPlannerManagerCtrl::GetTimeDelta() const
{
    return m_Type == kSchedule && m_bScheduleHourly ? 0 : m_TimeDelta;
}

BOOL CKTPlannerManagerCtrl::IsCompressWeekend(int type) const
{
    // A type out of range asks the current view, while a valid type whose view does not exist
    // gives FALSE.
    const CKTPlannerView* view = type >= 0 && type < kViewCount ? m_pViews[type] : m_pCurrentView;
    return view != nullptr && view->IsCompressWeekend();
}

// ---- resources ----

UINT CKTPlannerManagerCtrl::GetCurrentResourceID() const
{
    // An answer of 0 stands for no resource. The view's own id comes first and the storage's is
    // used when the view has none. The static cast relies on m_bMultiResourceStorage being set
    // only for a multi storage.
    if (!m_bMultiResourceStorage) return 0;
    const UINT own = m_pCurrentView != nullptr ? m_pCurrentView->GetCurrentResourceID() : 0;
    if (own != 0) return own;
    return static_cast<const CKTAppointmentBaseMultiStorage*>(m_pAppsStorage)->GetCurrentResourceID();
}

BOOL CKTPlannerManagerCtrl::SetCurrentResourceID(UINT id, BOOL redraw, BOOL notify)
{
    if (!m_bMultiResourceStorage || id == 0) return FALSE;
    auto* storage = static_cast<CKTAppointmentBaseMultiStorage*>(m_pAppsStorage);
    const UINT remembered = storage->GetCurrentResourceID();
    // The storage decides whether the id is acceptable; if it refuses, the view is not touched.
    if (!storage->SetCurrentResourceID(id)) return FALSE;
    if (m_pCurrentView == nullptr) return TRUE;
    const QueryHold hold(*this);
    BOOL requery = FALSE;
    // When the view takes the id itself, the storage's own goes back to 0, so the id is held in
    // one place, and GetCurrentResourceID finds it in the view.
    if (m_pCurrentView->SetCurrentResourceID(id, FALSE, notify)) {
        storage->SetCurrentResourceID(0);
        requery = m_pCurrentView->UpdateResources();
    }
    // Appointments are queried again only if the storage's id really changed or the view's
    // resources did. Going from 3 to 5 in the storage does; setting 5 again merely redraws. The
    // result is TRUE in both cases.
    if (storage->GetCurrentResourceID() != remembered || requery) {
        QueryAppointments();
        m_pCurrentView->AdjustLayout(redraw);
        UpdateCalendarsMarks(nullptr, TRUE);
    } else if (redraw) {
        RedrawNow();
    }
    return TRUE;
}
