// The day view's settings, time grid, areas, day columns, scroll ranges,
// caption pictures, activation and the time-line timer.
#include "toolkit/planner/views/KTPlannerViewDay.h"

#include <algorithm>
#include <cmath>

#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/KTPlannerTimeIntervalInfo.h"

IMPLEMENT_DYNCREATE(CKTPlannerViewDay, CKTPlannerView)

namespace {

constexpr int kDefaultFirstWorkingHour = 9;

const COleDateTimeSpan kDayMinusSecond(0, 23, 59, 59);
const COleDateTimeSpan kOneDay(1, 0, 0, 0);

// Halves go towards the larger number: 2.5 gives 3 and -2.5 gives -2.
int RoundHalfUpDay(double value) { return static_cast<int>(std::floor(value + 0.5)); }

}  // namespace

// Ending on the last second of the start day makes GetViewDayCount() return 1.
CKTPlannerViewDay::CKTPlannerViewDay() { m_DateEnd = m_DateStart + kDayMinusSecond; }

CKTPlannerViewDay::~CKTPlannerViewDay() { StopTimeLine(FALSE); }

// ---- settings ----

int CKTPlannerViewDay::GetFirstViewHour() const
{
    return m_pPlanner != nullptr ? static_cast<int>(m_pPlanner->GetFirstViewHour()) : 0;
}

int CKTPlannerViewDay::GetLastViewHour() const
{
    // The last hour is counted in, so 0 and 23 make 24 hours in GetViewHourCount().
    return m_pPlanner != nullptr ? static_cast<int>(m_pPlanner->GetLastViewHour()) : 23;
}

int CKTPlannerViewDay::GetFirstWorkingHour(BOOL ignoreResource) const
{
    return m_pPlanner != nullptr ? m_pPlanner->GetFirstWorkingHour(ignoreResource) : kDefaultFirstWorkingHour;
}

int CKTPlannerViewDay::GetFirstWorkingMinute(BOOL ignoreResource) const
{
    return m_pPlanner != nullptr ? m_pPlanner->GetFirstWorkingMinute(ignoreResource) : 0;
}

int CKTPlannerViewDay::GetLastWorkingHour(BOOL ignoreResource) const
{
    return m_pPlanner != nullptr ? m_pPlanner->GetLastWorkingHour(ignoreResource) : 18;
}

int CKTPlannerViewDay::GetLastWorkingMinute(BOOL ignoreResource) const
{
    return m_pPlanner != nullptr ? m_pPlanner->GetLastWorkingMinute(ignoreResource) : 0;
}

int CKTPlannerViewDay::GetWorkingHourStart(BOOL ignoreResource) const
{
    return m_pPlanner != nullptr ? m_pPlanner->GetFirstVisibleWorkingHour(ignoreResource) : kDefaultFirstWorkingHour;
}

int CKTPlannerViewDay::GetWorkingMinuteStart(BOOL ignoreResource) const
{
    return m_pPlanner != nullptr ? m_pPlanner->GetFirstVisibleWorkingMinute(ignoreResource) : 0;
}

int CKTPlannerViewDay::GetWorkingHourEnd(BOOL ignoreResource) const
{
    return m_pPlanner != nullptr ? m_pPlanner->GetLastVisibleWorkingHour(ignoreResource) : 18;
}

int CKTPlannerViewDay::GetWorkingMinuteEnd(BOOL ignoreResource) const
{
    return m_pPlanner != nullptr ? m_pPlanner->GetLastVisibleWorkingMinute(ignoreResource) : 0;
}

int CKTPlannerViewDay::GetTimeScaleMinutes() const
{
    // GetRowsPerDay, GetFirstVisibleRow and GetSlotStart divide by this value, so it must not be
    // zero.
    return GetTimeDeltaInMinutes(m_pPlanner != nullptr ? m_pPlanner->GetTimeDelta() : 0);
}

int CKTPlannerViewDay::GetViewDayCount() const
{
    // The range ends one second short of a full day, and the 1 makes up for it: a span of 2 days
    // 23:59:59 counts as 3 days.
    return static_cast<int>(PlannerWholeDays((m_DateEnd - m_DateStart).GetTotalDays())) + 1;
}

// ---- the time grid and dates ----

int CKTPlannerViewDay::GetFirstVisibleRow() const
{
    // With a first hour of 8, rows of 30 minutes and a scroll position of 3 this is 16 + 3 = 19,
    // the row of 9:30.
    return GetFirstViewHour() * 60 / GetTimeScaleMinutes() + m_nScrollPos;
}

COleDateTimeSpan CKTPlannerViewDay::GetTimeDelta() const
{
    const int minutes = GetTimeScaleMinutes();
    return COleDateTimeSpan(0, minutes / 60, minutes % 60, 0);
}

COleDateTime CKTPlannerViewDay::GetNextDate() const { return m_DateStart + kOneDay; }

COleDateTime CKTPlannerViewDay::GetPrevDate() const { return m_DateStart - kOneDay; }

COleDateTime CKTPlannerViewDay::GetFirstViewDate(const COleDateTime&) const
{
    // The direction comes from the members: a current date before the shown range leads to the
    // previous day, otherwise to the next.
    if (m_Date == m_DateStart && m_Date == m_DateEnd) return m_DateStart;
    return m_Date < m_DateStart ? GetPrevDate() : GetNextDate();
}

COleDateTime CKTPlannerViewDay::CalculateDateStart(const COleDateTime& date) const
{
    return PlannerCheckedDate(PlannerMidnightOf(date));
}

void CKTPlannerViewDay::SetDate(const COleDateTime& date)
{
    // The count is derived from both ends of the range, so it has to be read before either
    // changes. A three-day view set to 10 June then runs to 12 June, 23:59:59.
    const int days = GetViewDayCount();
    m_DateStart = CalculateDateStart(date);
    m_DateEnd = m_DateStart + COleDateTimeSpan(days - 1, 23, 59, 59);
    CKTPlannerView::SetDate(date);
}

void CKTPlannerViewDay::SetDateInterval(const COleDateTime& first, const COleDateTime& last)
{
    // The raw ends are stored first because SetDate takes the number of days from them. It then
    // moves the start to midnight and the end to the last second of its day.
    m_DateStart = first;
    m_DateEnd = last;
    SetDate(first);
}

COleDateTime CKTPlannerViewDay::GetSlotStart(const COleDateTime& date) const
{
    const int step = GetTimeScaleMinutes();
    // Integer division drops the part of a row: with 30 minutes, 10:07 is minute 607, 607 / 30 =
    // 20, and 20 * 30 = 600 is 10:00.
    const int minute = (date.GetHour() * 60 + date.GetMinute()) / step * step;
    return PlannerMidnightOf(date) + COleDateTimeSpan(0, minute / 60, minute % 60, 0);
}

COleDateTime CKTPlannerViewDay::GetSlotEnd(const COleDateTime& date) const
{
    // Ends on the row's last second, 10:29:59 for a half-hour row from 10:00, so neighbouring rows
    // share no moment.
    return GetSlotStart(date) + COleDateTimeSpan(0, 0, GetTimeScaleMinutes() - 1, 59);
}

void CKTPlannerViewDay::SetSelection(const COleDateTime& start, const COleDateTime& end, BOOL redraw)
{
    if (!IsActive()) return;
    COleDateTime first = start;
    COleDateTime last = end;
    const BOOL same = first == last;
    if (!same && first.GetStatus() == COleDateTime::valid && last.GetStatus() == COleDateTime::valid) {
        // Seconds of 59 mark an anchor as a row's end, which must survive the snapping: with 30
        // minutes, 10:07:00 becomes 10:00:00 but 10:44:59 becomes 10:59:59.
        first = first.GetSecond() == 59 ? GetSlotEnd(first) : GetSlotStart(first);
        last = last.GetSecond() == 59 ? GetSlotEnd(last) : GetSlotStart(last);
    }
    if (first.GetStatus() == COleDateTime::valid && last.GetStatus() == COleDateTime::valid) {
        // Counted from the anchor itself: equal anchors were not snapped,
        // so 10:07 selects one row's length, to 10:36:59.
        const COleDateTimeSpan toRowEnd(0, 0, GetTimeScaleMinutes() - 1, 59);
        if (first < last || first == last) {
            // Going forward, the range opens at a row's first second and closes at a row's last:
            // 10:00 to 11:00 with half-hour rows becomes 10:00:00 to 11:29:59, both end rows
            // included.
            if (first.GetSecond() == 59) first = first - toRowEnd;
            if (last.GetSecond() == 0) last = (same ? first : last) + toRowEnd;
        } else {
            // Going backward, the first anchor is the later one and takes its row's end: from
            // 11:00:00 back to 10:29:59 gives 11:29:59 and 10:00:00. The anchors are not swapped,
            // so the direction is kept.
            if (last.GetSecond() == 59) last = GetSlotStart(last);
            if (first.GetSecond() == 0) first = GetSlotEnd(first);
        }
    }
    UpdateDaySelection(first, last);
    CKTPlannerView::SetSelection(first, last, redraw);
}

void CKTPlannerViewDay::UpdateDaySelection(const COleDateTime& first, const COleDateTime& last)
{
    // AdjustRects sizes the array. Until it has run for the current number of days there are no
    // matching marks to set.
    if (m_DaySelection.GetSize() != GetViewDayCount()) return;
    const BOOL forward = first < last;
    const COleDateTime& low = forward ? first : last;
    const COleDateTime& high = forward ? last : first;
    for (INT_PTR d = 0; d < m_DaySelection.GetSize(); ++d) {
        const COleDateTime day = m_DateStart + COleDateTimeSpan(static_cast<long>(d), 0, 0, 0);
        const COleDateTime dayEnd = day + kDayMinusSecond;
        // A day is marked only if the selection covers it from 00:00:00 to 23:59:59. Tuesday 00:00
        // to Wednesday 12:00 marks Tuesday alone.
        m_DaySelection[d] = !(day < low) && !(high < dayEnd) ? 1 : 0;
    }
}

BOOL CKTPlannerViewDay::IsCurrentTimeVisible() const
{
    const COleDateTime first = PlannerCheckedDate(m_DateStart + COleDateTimeSpan(0, GetFirstViewHour(), 0, 0));
    const COleDateTime last = PlannerCheckedDate(PlannerMidnightOf(m_DateEnd) +
                                                 COleDateTimeSpan(0, GetLastViewHour(), 59, 59));
    const COleDateTime now = COleDateTime::GetCurrentTime();
    if (first.GetStatus() != COleDateTime::valid || now.GetStatus() != COleDateTime::valid) return FALSE;
    // Both bounds belong to the range. The answer decides in LayOutAreas and OnTimer whether the
    // time-line timer runs.
    return (first < now || first == now) && (now < last || now == last);
}

int CKTPlannerViewDay::GetIntervalType(UINT resourceId, const COleDateTime& start, const COleDateTime& finish,
                                       CKTPlannerTimeIntervalInfo& info)
{
    info = CKTPlannerTimeIntervalInfo{};
    return CKTPlannerView::GetIntervalType(resourceId, start, finish, info);
}

// ---- caption pictures ----

void CKTPlannerViewDay::GetCaptionFormatStrings(CStringArray& pictures)
{
    pictures.RemoveAll();
    // Either flag asks for the number on its own line above the day's name. In each set the
    // pictures go from longest to shortest.
    if ((GetDrawFlags() & (kFlagWideCaptions | kFlagCaptionNumbersOver)) != 0) {
        pictures.Add("d\ndddd");
        pictures.Add("d\nddd");
        pictures.Add("d");
        return;
    }
    const CString separator = GetDateSeparator();
    if (IsDayFirst()) {
        pictures.Add("dddd d MMMM");
        pictures.Add("dddd d MMM");
        pictures.Add("ddd d MMM");
        pictures.Add("d" + separator + "M");
    } else {
        pictures.Add("dddd MMMM d");
        pictures.Add("dddd MMM d");
        pictures.Add("ddd MMM d");
        pictures.Add("M" + separator + "d");
    }
}

// ---- layout ----

int CKTPlannerViewDay::CountAllDayRows(BOOL byResource, UINT resource) const
{
    const int days = GetViewDayCount();
    if (days <= 0) return 1;
    CArray<int, int> counts;
    counts.SetSize(days);
    for (int i = 0; i < days; ++i) counts[i] = 0;
    const long first = PlannerDayNumber(m_DateStart);
    auto count = [&](const CKTAppointmentArray& appointments) {
        for (INT_PTR i = 0; i < appointments.GetSize(); ++i) {
            const CKTAppointment* appointment = appointments[i];
            if (appointment == nullptr || !IsAllDayAppointment(*appointment)) continue;
            if (byResource && appointment->GetResourceID() != resource) continue;
            // For a single day there is nothing to spread, so each all-day appointment counts once
            // without a look at its dates.
            if (days == 1) {
                ++counts[0];
                continue;
            }
            long last = PlannerDayNumber(appointment->GetFinish());
            const COleDateTime finish = appointment->GetFinish();
            // A finish at exactly midnight does not occupy the day it falls on: Monday 10:00 to
            // Wednesday 00:00 fills Monday and Tuesday. Appointments flagged as all-day keep their
            // finish day.
            if (!appointment->IsAllDay() && finish == PlannerMidnightOf(finish)) --last;
            // Days before the range are skipped and days after it end the loop. With first = 100
            // and three days, an appointment over days 98 to 101 counts at indexes 0 and 1.
            for (long day = std::max(first, PlannerDayNumber(appointment->GetStart())); day <= last; ++day) {
                if (day - first >= days) break;
                ++counts[static_cast<INT_PTR>(day - first)];
            }
        }
    };
    if (AreDragCopiesShown()) count(m_arDragApps);
    count(GetQueryAppointments());
    int rows = 0;
    for (int i = 0; i < days; ++i) rows = std::max(rows, counts[i]);
    // At least one row is reported, so the all-day area keeps its place when it holds nothing.
    return rows > 0 ? rows : 1;
}

void CKTPlannerViewDay::AdjustLayout(CDC*, const CRect& client) { LayOutAreas(client, CountAllDayRows(), 0); }

// Takes m_nRowHeight and m_rectView as input and changes both, so they must be set afresh before
// every call. Heights are settled from the top down: captions, all-day area, then the time rows
// with what is left.
void CKTPlannerViewDay::LayOutAreas(const CRect& client, int allDayRows, int extraCaptionRows)
{
    if (IsCurrentTimeVisible()) {
        StartTimeLine(FALSE);
    } else {
        StopTimeLine(FALSE);
    }
    const DWORD flags = GetDrawFlags();
    const int h = m_nRowHeight;
    const BOOL tall = (flags & kFlagTallCaptions) != 0;
    const BOOL numbersOver = (flags & kFlagCaptionNumbersOver) != 0;
    const BOOL captionOption = tall || numbersOver;
    // Without caption options this 1 is a placeholder, replaced below once the row height is
    // known.
    int caption = 1;
    if (captionOption) {
        caption = tall ? h * 5 / 4 : h;
        if (numbersOver) caption += (flags & kFlagLargeSecondCaption) != 0 ? h * 5 / 4 : h;
    }
    const int minutes = GetTimeScaleMinutes();
    const double k = (minutes == 60 || (flags & kFlagNarrowTimeBar) != 0) ? 2.5 : 3.0;
    const HWND window = m_pPlanner != nullptr ? m_pPlanner->GetSafeHwnd() : nullptr;
    m_rectTimeBar = client;
    m_rectTimeBar.right = client.left + globalUtils.ScaleIntForWindow(5, window) + static_cast<int>(h * k);
    m_rectView.left = m_rectTimeBar.right;

    const int rows = GetRowsPerDay();
    // The height a row would have if all rows shared the client evenly: 1000 pixels for one
    // caption, one all-day row and 48 time rows give 20. It never goes below h; rows that do not
    // fit are scrolled instead.
    const int candidate = captionOption ? (client.Height() - caption) / std::max(1, allDayRows + rows + extraCaptionRows)
                                        : client.Height() / (1 + extraCaptionRows + allDayRows + rows);
    m_nRowHeight = std::max(h, candidate);
    const int h1 = m_nRowHeight;
    caption = captionOption ? caption + extraCaptionRows * h1 : (1 + extraCaptionRows) * h1;
    m_nHeaderHeight = caption;
    int allDay = allDayRows * (h1 + 2);
    m_rectView.top += caption;
    m_nHeaderScrollTotal = 0;
    m_nHeaderScrollPage = 1;

    if (m_pPlanner != nullptr && m_pPlanner->IsHeaderScrollBar() && allDayRows > 0) {
        const int space = m_rectView.Height();
        // The all-day area may take about half the space before it scrolls. With 400 pixels, h1 =
        // 20 and 12 rows, 264 exceeds 200, so fit = 400 / 44 = 9 and the area becomes 198 high.
        if (allDay > space / 2) {
            int fit = space / (2 * (h1 + 2));
            if (fit >= allDayRows) fit = allDayRows;
            if (fit == 0) fit = 1;
            if (fit < allDayRows) {
                m_nHeaderScrollTotal = allDayRows - 1;
                m_nHeaderScrollPage = fit;
            }
            allDay = fit * (h1 + 2);
        }
    }
    const int left = m_rectView.bottom - allDay - m_rectView.top;
    // Spare height is shared out among the time rows: 500 pixels for 20 rows raise a height of 20
    // to 25.
    if (rows > 0 && left / rows > m_nRowHeight) m_nRowHeight = left / rows;
    const int h2 = m_nRowHeight;
    if (left < 0) {
        allDay = m_rectView.bottom - m_rectView.top;
    } else if (left / h2 < rows) {
        // The rows must scroll, so the odd pixels go to the all-day area and only whole rows show:
        // 410 with rows of 20 leaves 400.
        allDay += left % h2;
    } else {
        // All rows fit, so they are set against the bottom and the all-day area takes the
        // remainder.
        allDay = m_rectView.bottom - rows * h2 - m_rectView.top;
    }
    m_nHeaderAllDayHeight = allDay;
    m_rectView.top += allDay;
    AdjustScrollSizes();
}

void CKTPlannerViewDay::AdjustRects()
{
    const int days = GetViewDayCount();
    if (days <= 0) return;
    const int width = RoundHalfUpDay(static_cast<double>(m_rectView.Width()) / days);
    m_ViewRects.SetSize(days);
    m_DaySelection.SetSize(days);
    for (int i = 0; i < days; ++i) {
        // The last column ends at the view's edge and absorbs the rounding: 700 pixels for three
        // days give 233, 233 and 234.
        const int right = i == days - 1 ? m_rectView.right : m_rectView.left + (i + 1) * width;
        m_ViewRects[i] = CRect(m_rectView.left + i * width, m_rectView.top, right, m_rectView.bottom);
        m_DaySelection[i] = 0;
    }
}

void CKTPlannerViewDay::AdjustScrollSizes()
{
    m_nScrollTotal = GetRowsPerDay() - 1;
    m_nScrollPage = m_nRowHeight > 0 ? m_rectView.Height() / m_nRowHeight : 0;
    // The total is the last row's index, hence the + 1: 48 rows with 20 on a page allow positions
    // up to 47 - 20 + 1 = 28. The outer max keeps 0 when everything fits.
    m_nScrollPos = std::max(0, std::min(m_nScrollPos, m_nScrollTotal - m_nScrollPage + 1));
    m_nHeaderScrollPos =
        std::max(0, std::min(m_nHeaderScrollPos, m_nHeaderScrollTotal - m_nHeaderScrollPage + 1));
    CKTPlannerView::AdjustScrollSizes();
}

// ---- activation and the time-line timer ----

void CKTPlannerViewDay::OnActivate(CKTPlannerManagerCtrl* planner, const CKTPlannerView* oldView)
{
    if (oldView != nullptr) m_Date = oldView->GetDate();
    m_DateStart = CalculateDateStart(m_Date);
    m_DateEnd = m_DateStart + kDayMinusSecond;
    // The control is attached only while the row length and first working slot are read, so that
    // GetTimeScaleMinutes sees its setting. It is detached again before the base does the real
    // activation.
    m_pPlanner = planner;
    const int step = GetTimeScaleMinutes();
    const COleDateTime start = GetFirstWorkingSlot(planner);
    const COleDateTime end = start + COleDateTimeSpan(0, 0, step - 1, 59);
    m_pPlanner = nullptr;
    CKTPlannerView::OnActivate(planner, nullptr);
    // Has to follow the base's activation, since SetSelection ignores calls while the view is not
    // active.
    SetSelection(start, end, TRUE);
}

COleDateTime CKTPlannerViewDay::GetFirstWorkingSlot(const CKTPlannerManagerCtrl* planner) const
{
    if (planner == nullptr) return m_DateStart + COleDateTimeSpan(0, kDefaultFirstWorkingHour, 0, 0);
    return planner->GetDefaultSelectionStart(m_DateStart);
}

void CKTPlannerViewDay::OnDeactivate(CKTPlannerManagerCtrl* planner)
{
    // Stopping the timer needs the planner's window, so it comes before the base's deactivation.
    StopTimeLine(FALSE);
    CKTPlannerView::OnDeactivate(planner);
}

void CKTPlannerViewDay::StartTimeLine(BOOL redraw)
{
    CWnd* window = GetPlannerWnd();
    if (window == nullptr) return;
    // A non-zero id means the timer runs, so repeated layouts do not start a second one. If
    // SetTimer fails it returns 0, and the next layout tries again.
    if (m_nTimerID == 0) {
        m_nTimerID = window->SetTimer(kTimeLineTimerId, kTimeLineElapse, nullptr);
        m_dtTimeLine = COleDateTime::GetCurrentTime();
    }
    if (redraw) RedrawPlanner();
}

void CKTPlannerViewDay::StopTimeLine(BOOL redraw)
{
    CWnd* window = GetPlannerWnd();
    if (window == nullptr || m_nTimerID == 0) return;
    window->KillTimer(m_nTimerID);
    m_nTimerID = 0;
    if (redraw) RedrawPlanner();
}

BOOL CKTPlannerViewDay::OnTimer(UINT_PTR id)
{
    if (id != kTimeLineTimerId) return CKTPlannerView::OnTimer(id);
    if (!IsCurrentTimeVisible()) {
        // Once the current time leaves the shown range the timer ends with a last repaint. A later
        // layout starts it again when the time is back in range.
        StopTimeLine(TRUE);
    } else {
        m_dtTimeLine = COleDateTime::GetCurrentTime();
        RedrawPlanner();
    }
    return TRUE;
}
