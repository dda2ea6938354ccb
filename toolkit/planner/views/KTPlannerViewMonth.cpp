// The month view's range, options, cells, week-bar rows and the placement
// of appointments in lines of the cells.
#include "toolkit/planner/views/KTPlannerViewMonth.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"

IMPLEMENT_DYNCREATE(CKTPlannerViewMonth, CKTPlannerView)

namespace {

constexpr int kMonthMinDays = 14;
constexpr int kMonthMaxDays = 42;
constexpr int kMonthActiveDays = 35;
constexpr int kMonthWeek = 7;
constexpr int kMonthPanStep = 16;
constexpr int kMonthLineGap = 3;
constexpr int kMonthSunday = 0;
constexpr int kMonthMonday = 1;

int MonthRoundHalfUp(double value) { return static_cast<int>(std::floor(value + 0.5)); }

}  // namespace

CKTPlannerViewMonth::CKTPlannerViewMonth()
{
    m_DateEnd = m_DateStart + COleDateTimeSpan(kMonthActiveDays - 1, 23, 59, 59);
}

CKTPlannerViewMonth::~CKTPlannerViewMonth() = default;

// ---- range ----

int CKTPlannerViewMonth::GetLayoutFirstDay() const
{
    const int first = CKTPlannerManagerCtrl::GetFirstDayOfWeek();
    return m_bCompressWeekend && first == kMonthSunday ? kMonthMonday : first;
}

COleDateTime CKTPlannerViewMonth::GetWeekStartDate(const COleDateTime& date) const
{
    return PlannerCheckedDate(GetWeekStart(PlannerMidnightOf(date), GetLayoutFirstDay() + 1));
}

COleDateTime CKTPlannerViewMonth::GetFirstViewDate(const COleDateTime& date) const
{
    const COleDateTime day = PlannerMidnightOf(date);
    if (day.GetStatus() != COleDateTime::valid) return day;
    return GetWeekStartDate(day - COleDateTimeSpan(day.GetDay() - 1, 0, 0, 0));
}

void CKTPlannerViewMonth::ShowWeeksFrom(const COleDateTime& start)
{
    m_DateStart = GetWeekStartDate(start);
    m_DateEnd = m_DateStart + COleDateTimeSpan(m_nDaysShown - 1, 23, 59, 59);
}

void CKTPlannerViewMonth::SetDate(const COleDateTime& date)
{
    if (PlannerCheckedDate(date).GetStatus() != COleDateTime::valid) return;  // an invalid date changes nothing
    COleDateTime day = PlannerMidnightOf(date);
    if (day > m_DateEnd || day < m_DateStart) ShowWeeksFrom(day);
    if (day < m_DateStart || day > m_DateEnd) day = m_DateStart;
    CKTPlannerView::SetDate(day);
}

void CKTPlannerViewMonth::SetDateInterval(const COleDateTime& first, const COleDateTime& last)
{
    COleDateTime from = PlannerMidnightOf(first);
    if (from.GetStatus() != COleDateTime::valid || PlannerMidnightOf(last).GetStatus() != COleDateTime::valid) return;
    if (m_bCompressWeekend && CKTPlannerManagerCtrl::GetFirstDayOfWeek() == kMonthSunday) {
        from += COleDateTimeSpan(1, 0, 0, 0);
    }
    const COleDateTime start = GetWeekStartDate(from);
    // Every day from the week's start through the last day, in whole weeks.
    const long days = PlannerDayNumber(PlannerMidnightOf(last)) - PlannerDayNumber(start) + 1;
    const long weeks = days <= 0 ? 0 : (days + kMonthWeek - 1) / kMonthWeek;
    m_nDaysShown = static_cast<int>(std::clamp<long>(weeks * kMonthWeek, kMonthMinDays, kMonthMaxDays));
    m_DateStart = start;
    m_DateEnd = m_DateStart + COleDateTimeSpan(m_nDaysShown - 1, 23, 59, 59);
    if (m_Date < m_DateStart || m_Date > m_DateEnd) m_Date = m_DateStart;
    SetDate(m_Date);
}

// ---- options ----

void CKTPlannerViewMonth::SetCompressWeekend(BOOL compress)
{
    if (m_bCompressWeekend == compress) return;
    m_bCompressWeekend = compress;
    if (CKTPlannerManagerCtrl::GetFirstDayOfWeek() == kMonthMonday) {
        AdjustLayout(TRUE);
        return;
    }
    ShowWeeksFrom(m_DateStart);
    SetDate(m_Date);
}

void CKTPlannerViewMonth::SetDrawTimeFinish(BOOL draw)
{
    if (m_bDrawTimeFinish == draw) return;
    m_bDrawTimeFinish = draw;
    AdjustLayout(TRUE);
}

void CKTPlannerViewMonth::SetDrawTimeAsIcons(BOOL draw)
{
    if (m_bDrawTimeAsIcons == draw) return;
    m_bDrawTimeAsIcons = draw;
    AdjustLayout(TRUE);
}

void CKTPlannerViewMonth::SetWeekBarType(int type)
{
    if (m_nWeekBarType == type) return;
    m_nWeekBarType = type;
    if (m_pPlanner != nullptr && (GetDrawFlags() & kFlagWeekBar) != 0) AdjustLayout(TRUE);
}

void CKTPlannerViewMonth::SetMultiDayAcrossMidnight(BOOL crossMidnight)
{
    if (m_bCrossMidnightAsLong == crossMidnight) return;
    m_bCrossMidnightAsLong = crossMidnight;
    if (!IsActive()) return;
    QueryAppointments();
    AdjustLayout(TRUE);
}

void CKTPlannerViewMonth::GetCaptionFormatStrings(CStringArray& pictures)
{
    pictures.RemoveAll();
    pictures.Add("dddd");
    pictures.Add("ddd");
}

BOOL CKTPlannerViewMonth::CanResizeAppointment(int hit) const
{
    return !IsReadOnly() && (hit == kHitAppointmentLeft || hit == kHitAppointmentRight);
}

// ---- layout ----

void CKTPlannerViewMonth::AdjustLayout(CDC*, const CRect&)
{
    const DWORD flags = GetDrawFlags();
    const HWND window = m_pPlanner != nullptr ? m_pPlanner->GetSafeHwnd() : nullptr;
    m_nWeekDayCaptionHeight = (flags & kFlagLargeWeekDays) != 0 ? m_nRowHeight * 5 / 4 : m_nRowHeight;
    m_nWeekBarWidth = 0;
    if ((flags & kFlagWeekBar) != 0) {
        m_nWeekBarWidth = (flags & kFlagWeekBarOfCaptionWidth) != 0
                              ? GetCaptionHeight()
                              : globalUtils.ScaleIntForWindow(kMonthLineGap, window) + m_nRowHeight;
    }
    m_rectView.left += m_nWeekBarWidth;
    AdjustScrollSizes();
    m_szPanStep = globalUtils.ScaleSizeForWindow(CSize(kMonthPanStep, kMonthPanStep), window);
    m_rectView.top += m_nWeekDayCaptionHeight;
}

void CKTPlannerViewMonth::AdjustScrollSizes()
{
    if (m_nScrollPage != kScrollPage && m_nScrollTotal != kScrollMax) {
        m_nScrollPage = kScrollPage;
        m_nScrollTotal = kScrollMax;
        m_nScrollPos = kScrollMiddle;
    }
    CKTPlannerView::AdjustScrollSizes();
}

void CKTPlannerViewMonth::AdjustRects()
{
    const CRect& apps = m_rectView;
    const int weeks = m_nDaysShown / kMonthWeek;
    const int columns = m_bCompressWeekend ? 6 : 7;
    const int width = MonthRoundHalfUp(static_cast<double>(apps.Width()) / columns) - 1;
    const int height = MonthRoundHalfUp(static_cast<double>(apps.Height()) / weeks) - 1;
    const int first = GetLayoutFirstDay();
    m_ViewRects.SetSize(m_nDaysShown);
    for (int r = 0; r < weeks; ++r) {
        const int top = apps.top + r * (height + 1);
        const int bottom = r == weeks - 1 ? apps.bottom : top + height;
        int column = 0;
        int left = apps.left;
        for (int k = 0; k < kMonthWeek; ++k) {
            const int weekDay = (first + k) % kMonthWeek;  // 0 Sunday .. 6 Saturday
            const int right = column == columns - 1 ? apps.right : left + width;
            CRect cell(left, top, right, bottom);
            if (m_bCompressWeekend && weekDay == 6) {
                cell.bottom = top + height / 2;
            } else if (m_bCompressWeekend && weekDay == 0 && k > 0) {
                cell.top = m_ViewRects[r * kMonthWeek + k - 1].bottom + 1;
            }
            m_ViewRects[r * kMonthWeek + k] = cell;
            if (!(m_bCompressWeekend && weekDay == 6)) {
                ++column;
                left += width + 1;
            }
        }
    }
    m_WeekBarRects.RemoveAll();
    if (m_nWeekBarWidth <= 0 || m_ViewRects.GetSize() < kMonthWeek) return;
    const DWORD flags = GetDrawFlags();
    const int reference = m_bCompressWeekend && m_ViewRects[0].top != m_ViewRects[1].top ? 2 : 0;
    const int barWidth = (flags & kFlagWeekBarOfCaptionWidth) != 0 ? GetCaptionHeight() : m_nRowHeight;
    for (int r = 0; r < weeks; ++r) {
        CRect bar = m_ViewRects[r * kMonthWeek + reference];
        bar.left = apps.left - barWidth;
        bar.right = apps.left;
        if ((flags & kFlagWeekBarFromTop) == 0) bar.top += GetCaptionHeight();
        bar.InflateRect(0, 1);
        m_WeekBarRects.Add(bar);
    }
}

void CKTPlannerViewMonth::AddOverflowIcons(BYTE flags, const CRect& day)
{
    if (flags == 0 || m_pPlanner == nullptr) return;
    const CSize icon = m_pPlanner->GetImageSize();
    m_DownRects.Add(CRect(day.right - icon.cx, day.bottom - icon.cy, day.right, day.bottom));
}

void CKTPlannerViewMonth::AdjustAppointments()
{
    const CKTAppointmentArray& shown = GetQueryAppointments();
    if ((shown.IsEmpty() && m_arDragApps.IsEmpty()) || m_ViewRects.GetSize() != m_nDaysShown) {
        ClearOverflowIcons();
        return;
    }
    const BOOL copies = IsDragFeedbackShown();
    CKTAppointmentArray longOnes;
    auto prepare = [&](const CKTAppointmentArray& appointments) {
        for (INT_PTR i = 0; i < appointments.GetSize(); ++i) {
            CKTAppointment* appointment = appointments[i];
            if (appointment == nullptr) continue;
            appointment->ResetDraw();
            if (IsAppointmentLong(appointment)) longOnes.Add(appointment);
        }
    };
    prepare(shown);
    if (copies) prepare(m_arDragApps);
    if (!longOnes.IsEmpty()) {
        CKTAppointment::SortAppointments(longOnes, longOnes.GetSize(), 2, m_bCrossMidnightAsLong);
    }
    const HWND window = m_pPlanner != nullptr ? m_pPlanner->GetSafeHwnd() : nullptr;
    const int line = globalUtils.ScaleIntForWindow(kMonthLineGap, window) + m_nRowHeight - 1;
    const int caption = GetCaptionHeight();
    for (int d = 0; d < m_nDaysShown; ++d) {
        const COleDateTime date = m_DateStart + COleDateTimeSpan(d, 0, 0, 0);
        const COleDateTime dayBefore = date - COleDateTimeSpan(1, 0, 0, 0);
        CRect area = m_ViewRects[d];
        area.top += caption + 1;
        area.DeflateRect(1, 0);
        const BOOL continues = d == 0 || m_ViewRects[d - 1].top == m_ViewRects[d].top;
        std::set<int> used;
        auto lineOf = [&](int top) { return line > 0 ? (top - area.top) / line : 0; };
        auto lowestFree = [&]() {
            int n = 0;
            while (used.count(n) != 0) ++n;
            return n;
        };
        auto put = [&](CKTAppointment* appointment, const CRect& box) {
            appointment->SetDrawRect(box, date);
            used.insert(lineOf(box.top));
        };
        // Bars that continue from the day before keep their lines first;
        // the bars that start here take the lowest lines left free.
        std::set<CKTAppointment*> placed;
        if (continues && d > 0) {
            for (INT_PTR i = 0; i < longOnes.GetSize(); ++i) {
                CKTAppointment* appointment = longOnes[i];
                if (!IsAppointmentInDate(*appointment, date) || !IsAppointmentInDate(*appointment, dayBefore)) continue;
                const CRect before = appointment->GetDrawRectForDate(dayBefore);
                if (before.IsRectEmpty()) continue;
                put(appointment, CRect(area.left, before.top, area.right, before.bottom));
                placed.insert(appointment);
            }
        }
        for (INT_PTR i = 0; i < longOnes.GetSize(); ++i) {
            CKTAppointment* appointment = longOnes[i];
            if (placed.count(appointment) != 0 || !IsAppointmentInDate(*appointment, date)) continue;
            const int top = area.top + lowestFree() * line;
            put(appointment, CRect(area.left, top, area.right, top + m_nRowHeight));
        }
        auto placeShort = [&](const CKTAppointmentArray& appointments) {
            for (INT_PTR i = 0; i < appointments.GetSize(); ++i) {
                CKTAppointment* appointment = appointments[i];
                if (appointment == nullptr || IsAppointmentLong(appointment) || !IsAppointmentInDate(*appointment, date)) {
                    continue;
                }
                const int top = area.top + lowestFree() * line;
                put(appointment, CRect(area.left, top, area.right, top + m_nRowHeight));
            }
        };
        if (copies) placeShort(m_arDragApps);
        placeShort(shown);
        CheckVisibleAppointments(date, area, TRUE);
    }
    AdjustOverflowIcons(TRUE);
    m_bUpdateToolTips = TRUE;
}
