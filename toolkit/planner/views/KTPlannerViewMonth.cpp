// The month view's range, options, cells, week-bar rows and the placement
// of appointments in lines of the cells.
#include "toolkit/planner/views/KTPlannerViewMonth.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/planner/KTPlannerDayLines.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"

// Lets the framework create the view at run time from its class object, which requires the
// constructor without arguments.
IMPLEMENT_DYNCREATE(CKTPlannerViewMonth, CKTPlannerView)

namespace {

// SetDateInterval keeps the view between two and six whole weeks; the constructor starts with
// five.
constexpr int kMonthMinDays = 14;
constexpr int kMonthMaxDays = 42;
constexpr int kMonthActiveDays = 35;
constexpr int kMonthWeek = 7;
constexpr int kMonthPanStep = 16;
constexpr int kMonthLineGap = 3;
// Week days count from 0 here, while COleDateTime counts Sunday as 1; GetWeekStartDate adds the
// difference.
constexpr int kMonthSunday = 0;
constexpr int kMonthMonday = 1;

int MonthRoundHalfUp(double value) { return static_cast<int>(std::floor(value + 0.5)); }

}  // namespace

// A bar of one day: whether it was on the shown day before, and whether it
// is one of the window's own appointments (not a drag copy).
struct CKTPlannerViewMonth::XMonthLong {
    CKTAppointment* appointment;
    BOOL fromDayBefore;
    BOOL own;
};

// The appointments of one shown day in the order they take lines.
struct CKTPlannerViewMonth::XMonthDay {
    // These are plain pointers to appointments held elsewhere, and the lists last for a single run
    // of AdjustAppointments.
    std::vector<XMonthLong> longs;
    std::vector<CKTAppointment*> copies;
    std::vector<CKTAppointment*> shorts;
};

CKTPlannerViewMonth::CKTPlannerViewMonth()
{
    // The end is the last second of the last day, so 35 days add 34 days and 23:59:59. ShowDays
    // follows the same rule.
    m_DateEnd = m_DateStart + COleDateTimeSpan(kMonthActiveDays - 1, 23, 59, 59);
}

CKTPlannerViewMonth::~CKTPlannerViewMonth() = default;

// ---- range ----

int CKTPlannerViewMonth::GetLayoutFirstDay() const
{
    const int first = CKTPlannerManagerCtrl::GetFirstDayOfWeek();
    // A compressed weekend puts Saturday and Sunday in one column, so they must be neighbours in a
    // row. In a week from Sunday they would be at opposite ends, which is why the rows then begin
    // on Monday.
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
    // Goes back to the first of the month, then to the start of its week. For the 17th, 16 days
    // are taken off; if the 1st is a Wednesday and weeks begin on Monday, the result is two days
    // before the 1st.
    return GetWeekStartDate(day - COleDateTimeSpan(day.GetDay() - 1, 0, 0, 0));
}

BOOL CKTPlannerViewMonth::ShowDays(const COleDateTime& start, int days)
{
    // Weeks that would begin or end outside the calendar's dates are not shown.
    const COleDateTime last = PlannerCheckedDate(start + COleDateTimeSpan(days - 1, 23, 59, 59));
    if (start.GetStatus() != COleDateTime::valid || last.GetStatus() != COleDateTime::valid) return FALSE;
    // The fields change together and after both checks, so a refused range leaves the earlier one
    // whole.
    m_nDaysShown = days;
    m_DateStart = start;
    m_DateEnd = last;
    return TRUE;
}

void CKTPlannerViewMonth::ShowWeeksFrom(const COleDateTime& start)
{
    // The number of days stays the same. If the range is refused, the old one remains, which
    // SetDate allows for.
    ShowDays(GetWeekStartDate(start), m_nDaysShown);
}

void CKTPlannerViewMonth::SetDate(const COleDateTime& date)
{
    if (PlannerCheckedDate(date).GetStatus() != COleDateTime::valid) return;  // an invalid date changes nothing
    COleDateTime day = PlannerMidnightOf(date);
    if (day > m_DateEnd || day < m_DateStart) ShowWeeksFrom(day);
    // The day can still lie outside when the move was refused; the base class then gets the first
    // shown day instead.
    if (day < m_DateStart || day > m_DateEnd) day = m_DateStart;
    CKTPlannerView::SetDate(day);
}

void CKTPlannerViewMonth::SetDateInterval(const COleDateTime& first, const COleDateTime& last)
{
    COleDateTime from = PlannerMidnightOf(first);
    if (from.GetStatus() != COleDateTime::valid || PlannerMidnightOf(last).GetStatus() != COleDateTime::valid) return;
    // The rows begin on Monday in this case, so a first date on Sunday would pull in the week that
    // started six days earlier. One day later falls in the week that follows; for the other week
    // days the extra day stays within the same row.
    if (m_bCompressWeekend && CKTPlannerManagerCtrl::GetFirstDayOfWeek() == kMonthSunday) {
        from += COleDateTimeSpan(1, 0, 0, 0);
    }
    const COleDateTime start = GetWeekStartDate(from);
    // Every day from the week's start through the last day, in whole weeks.
    const long days = PlannerDayNumber(PlannerMidnightOf(last)) - PlannerDayNumber(start) + 1;
    // Rounds up to whole weeks: 18 days give (18 + 6) / 7 = 3 weeks, or 21 days. A last day before
    // the start gives 0, which the clamp below raises to 14.
    const long weeks = days <= 0 ? 0 : (days + kMonthWeek - 1) / kMonthWeek;
    if (!ShowDays(start, static_cast<int>(std::clamp<long>(weeks * kMonthWeek, kMonthMinDays, kMonthMaxDays)))) return;
    // The date is brought into the new range before SetDate sees it; with a date outside, SetDate
    // would move the range just chosen.
    if (m_Date < m_DateStart || m_Date > m_DateEnd) m_Date = m_DateStart;
    SetDate(m_Date);
}

// ---- options ----

void CKTPlannerViewMonth::SetCompressWeekend(BOOL compress)
{
    if (m_bCompressWeekend == compress) return;
    m_bCompressWeekend = compress;
    // With weeks from Monday the rows begin on the same day either way, so the dates stay and just
    // the cells change. Otherwise the first day of a row may differ, and the range is aligned
    // again from its present start.
    if (CKTPlannerManagerCtrl::GetFirstDayOfWeek() == kMonthMonday) {
        AdjustLayout(TRUE);
        return;
    }
    ShowWeeksFrom(m_DateStart);
    // The aligned range may no longer hold the current date; SetDate then moves the weeks to it.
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
    // The type is remembered in any case, but a layout is worth running just while the week bar is
    // shown.
    if (m_pPlanner != nullptr && (GetDrawFlags() & kFlagWeekBar) != 0) AdjustLayout(TRUE);
}

void CKTPlannerViewMonth::SetMultiDayAcrossMidnight(BOOL crossMidnight)
{
    if (m_bCrossMidnightAsLong == crossMidnight) return;
    m_bCrossMidnightAsLong = crossMidnight;
    if (!IsActive()) return;
    // The placement works from the queried appointments, so the query has to come before the
    // layout. A view that is not active just keeps the setting.
    QueryAppointments();
    AdjustLayout(TRUE);
}

void CKTPlannerViewMonth::GetCaptionFormatStrings(CStringArray& pictures)
{
    pictures.RemoveAll();
    // Full day names come first, then the abbreviated ones.
    pictures.Add("dddd");
    pictures.Add("ddd");
}

BOOL CKTPlannerViewMonth::CanResizeAppointment(int hit) const
{
    // Bars here are one row high and run sideways across days, so just their left and right ends
    // can be dragged.
    return !IsReadOnly() && (hit == kHitAppointmentLeft || hit == kHitAppointmentRight);
}

// ---- layout ----

void CKTPlannerViewMonth::AdjustLayout(CDC*, const CRect&)
{
    const DWORD flags = GetDrawFlags();
    const HWND window = m_pPlanner != nullptr ? m_pPlanner->GetSafeHwnd() : nullptr;
    // Large captions take a quarter more than a row: 16 pixels become 20.
    m_nWeekDayCaptionHeight = (flags & kFlagLargeWeekDays) != 0 ? m_nRowHeight * 5 / 4 : m_nRowHeight;
    m_nWeekBarWidth = 0;
    if ((flags & kFlagWeekBar) != 0) {
        m_nWeekBarWidth = (flags & kFlagWeekBarOfCaptionWidth) != 0
                              ? GetCaptionHeight()
                              : globalUtils.ScaleIntForWindow(kMonthLineGap, window) + m_nRowHeight;
    }
    // The view rectangle is cut down in place, here and at the end, so each call has to start from
    // an uncut one or the margins add up.
    m_rectView.left += m_nWeekBarWidth;
    AdjustScrollSizes();
    m_szPanStep = globalUtils.ScaleSizeForWindow(CSize(kMonthPanStep, kMonthPanStep), window);
    m_rectView.top += m_nWeekDayCaptionHeight;
}

void CKTPlannerViewMonth::AdjustScrollSizes()
{
    // Months have no natural end to scroll to, so the bar gets a fixed range and starts in the
    // middle, with room both ways. Once the range is set, later layouts leave the position alone.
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
    // One pixel per cell is kept for the line between cells: 700 pixels in 7 columns give cells 99
    // wide that start 100 apart.
    const int width = MonthRoundHalfUp(static_cast<double>(apps.Width()) / columns) - 1;
    const int height = MonthRoundHalfUp(static_cast<double>(apps.Height()) / weeks) - 1;
    const int first = GetLayoutFirstDay();
    m_ViewRects.SetSize(m_nDaysShown);
    for (int r = 0; r < weeks; ++r) {
        const int top = apps.top + r * (height + 1);
        // The last row, like the last column below, runs to the edge and takes up what rounding
        // left over. In 703 pixels, seven steps of 100 make the last column 3 pixels wider.
        const int bottom = r == weeks - 1 ? apps.bottom : top + height;
        int column = 0;
        int left = apps.left;
        for (int k = 0; k < kMonthWeek; ++k) {
            const int weekDay = (first + k) % kMonthWeek;  // 0 Sunday .. 6 Saturday
            const int right = column == columns - 1 ? apps.right : left + width;
            CRect cell(left, top, right, bottom);
            // Saturday takes the upper half of the shared cell and Sunday starts one pixel below
            // it. At a height of 101, Saturday ends 50 pixels below the row's top and Sunday
            // begins at 51.
            if (m_bCompressWeekend && weekDay == 6) {
                cell.bottom = top + height / 2;
            } else if (m_bCompressWeekend && weekDay == 0 && k > 0) {
                cell.top = m_ViewRects[r * kMonthWeek + k - 1].bottom + 1;
            }
            m_ViewRects[r * kMonthWeek + k] = cell;
            // The column does not advance after Saturday, so Sunday lands in the same one.
            if (!(m_bCompressWeekend && weekDay == 6)) {
                ++column;
                left += width + 1;
            }
        }
    }
    m_WeekBarRects.RemoveAll();
    if (m_nWeekBarWidth <= 0 || m_ViewRects.GetSize() < kMonthWeek) return;
    const DWORD flags = GetDrawFlags();
    // The bar copies the height of a full cell. When a row begins with the halved Saturday and
    // Sunday, the first two tops differ and the third cell is the first full one.
    const int reference = m_bCompressWeekend && m_ViewRects[0].top != m_ViewRects[1].top ? 2 : 0;
    // Narrower than the reserved margin by the scaled gap when the bar is one row wide, so the gap
    // remains at its left.
    const int barWidth = (flags & kFlagWeekBarOfCaptionWidth) != 0 ? GetCaptionHeight() : m_nRowHeight;
    for (int r = 0; r < weeks; ++r) {
        CRect bar = m_ViewRects[r * kMonthWeek + reference];
        bar.left = apps.left - barWidth;
        bar.right = apps.left;
        if ((flags & kFlagWeekBarFromTop) == 0) bar.top += GetCaptionHeight();
        // One pixel more above and below covers the lines between the rows.
        bar.InflateRect(0, 1);
        m_WeekBarRects.Add(bar);
    }
}

void CKTPlannerViewMonth::AddOverflowIcons(BYTE flags, const CRect& day)
{
    if (flags == 0 || m_pPlanner == nullptr) return;
    const CSize icon = m_pPlanner->GetImageSize();
    // The bits decide just whether there is an icon; its place is the lower right corner of the
    // cell for any of them.
    m_DownRects.Add(CRect(day.right - icon.cx, day.bottom - icon.cy, day.right, day.bottom));
}

void CKTPlannerViewMonth::GetShownDays(const CKTAppointment& appointment, int& first, int& last) const
{
    // The days from the start's to the finish's hold every day the appointment
    // is on; the ends are then trimmed by the exact rule (its days are contiguous).
    const long origin = PlannerDayNumber(m_DateStart);
    // Without valid dates there is nothing to count from, so the whole range is taken and left to
    // the trimming below.
    const BOOL valid = appointment.GetStart().GetStatus() == COleDateTime::valid &&
                       appointment.GetFinish().GetStatus() == COleDateTime::valid;
    // A start three days before the range is cut from -3 to 0. An appointment entirely outside
    // leaves last below first, and the callers' loops then do nothing.
    first = valid ? static_cast<int>(std::max<long>(0, PlannerDayNumber(appointment.GetStart()) - origin)) : 0;
    last = valid ? static_cast<int>(std::min<long>(m_nDaysShown - 1, PlannerDayNumber(appointment.GetFinish()) - origin))
                 : m_nDaysShown - 1;
    auto day = [this](int d) { return m_DateStart + COleDateTimeSpan(d, 0, 0, 0); };
    while (first <= last && !IsAppointmentInDate(appointment, day(first))) ++first;
    while (first <= last && !IsAppointmentInDate(appointment, day(last))) --last;
}

void CKTPlannerViewMonth::AdjustAppointments()
{
    const CKTAppointmentArray& shown = GetQueryAppointments();
    // The old icons must go even when there is nothing to place. The size check matters because
    // PlaceDay indexes the cells by day.
    if ((shown.IsEmpty() && m_arDragApps.IsEmpty()) || m_ViewRects.GetSize() != m_nDaysShown) {
        ClearOverflowIcons();
        return;
    }
    const BOOL copies = IsDragFeedbackShown();
    // Each appointment is converted to its shown days once; the days then
    // walk only their own appointments.
    std::vector<XMonthDay> days(static_cast<size_t>(m_nDaysShown));
    CKTAppointmentArray longOnes;
    // Own long appointments and drag copies are sorted in one list, so this set remembers which of
    // them are copies.
    std::unordered_set<const CKTAppointment*> longCopies;
    auto prepare = [&](const CKTAppointmentArray& appointments, BOOL own) {
        for (INT_PTR i = 0; i < appointments.GetSize(); ++i) {
            CKTAppointment* appointment = appointments[i];
            if (appointment == nullptr) continue;
            // Old rectangles are cleared before any day is placed, as PlaceDay reads the one of
            // the day before to keep a bar on its line.
            appointment->ResetDraw();
            if (IsAppointmentLong(appointment)) {
                longOnes.Add(appointment);
                if (!own) longCopies.insert(appointment);
                continue;
            }
            int first = 0, last = -1;
            GetShownDays(*appointment, first, last);
            for (int d = first; d <= last; ++d) {
                XMonthDay& day = days[static_cast<size_t>(d)];
                (own ? day.shorts : day.copies).push_back(appointment);
            }
        }
    };
    prepare(shown, TRUE);
    if (copies) prepare(m_arDragApps, FALSE);
    if (!longOnes.IsEmpty()) {
        // Sorting before the days are filled gives every day its long bars in the same order.
        CKTAppointment::SortAppointments(longOnes, longOnes.GetSize(), 2, m_bCrossMidnightAsLong);
    }
    for (INT_PTR i = 0; i < longOnes.GetSize(); ++i) {
        int first = 0, last = -1;
        GetShownDays(*longOnes[i], first, last);
        const BOOL own = longCopies.count(longOnes[i]) == 0;
        // The flag is false on the first shown day even if the appointment began earlier, since
        // there is no earlier cell to carry a line over from.
        for (int d = first; d <= last; ++d) days[static_cast<size_t>(d)].longs.push_back({longOnes[i], d > first, own});
    }
    ClearOverflowIcons();
    const BOOL icons = m_pPlanner != nullptr && m_pPlanner->GetImageSize() != CSize(0, 0);
    // The days must go in ascending order: each takes the lines of its continuing bars from the
    // rectangles set for the day before.
    for (int d = 0; d < m_nDaysShown; ++d) {
        const BYTE bits = PlaceDay(d, days[static_cast<size_t>(d)]);
        if (icons && bits != 0) AddOverflowIcons(bits, m_ViewRects[d]);
    }
    m_bUpdateToolTips = TRUE;
}

BYTE CKTPlannerViewMonth::PlaceDay(int d, const XMonthDay& lists)
{
    const HWND window = m_pPlanner != nullptr ? m_pPlanner->GetSafeHwnd() : nullptr;
    // The distance from one line to the next, gap included: a gap of 3 and rows of 18 pixels give
    // 20.
    const int line = globalUtils.ScaleIntForWindow(kMonthLineGap, window) + m_nRowHeight - 1;
    const COleDateTime date = m_DateStart + COleDateTimeSpan(d, 0, 0, 0);
    const COleDateTime dayBefore = date - COleDateTimeSpan(1, 0, 0, 0);
    CRect area = m_ViewRects[d];
    area.top += GetCaptionHeight() + 1;
    area.DeflateRect(1, 0);
    // Two days are in the same row when their cells start at the same height. A halved Sunday
    // starts lower than its Saturday, so its bars get their lines afresh.
    const BOOL continues = d == 0 || m_ViewRects[d - 1].top == m_ViewRects[d].top;
    // The day's bars in order (long ones, their copies, then short ones),
    // each with the line it had the day before in the same row; the printed
    // month stacks its bars by the same rule.
    std::vector<CKTAppointment*> bars;
    std::vector<int> linesBefore;
    for (const XMonthLong& entry : lists.longs) {
        int before = CKTPlannerDayLines::kStartsHere;
        if (continues && d > 0 && entry.fromDayBefore && line > 0) {
            const CRect rect = entry.appointment->GetDrawRectForDate(dayBefore);
            if (!rect.IsRectEmpty() && rect.top >= area.top) before = (rect.top - area.top) / line;
        }
        bars.push_back(entry.appointment);
        linesBefore.push_back(before);
    }
    for (CKTAppointment* appointment : lists.copies) bars.push_back(appointment);
    for (CKTAppointment* appointment : lists.shorts) bars.push_back(appointment);
    // Copies and short appointments have no line to keep; resizing fills just the entries they
    // added, so both lists match index by index.
    linesBefore.resize(bars.size(), CKTPlannerDayLines::kStartsHere);
    const std::vector<int> lines = CKTPlannerDayLines::Assign(linesBefore);
    for (size_t i = 0; i < bars.size(); ++i) {
        const int top = area.top + lines[i] * line;
        // Bars beyond the bottom of the cell get a rectangle too; whether they show is decided
        // afterwards.
        bars[i]->SetDrawRect(CRect(area.left, top, area.right, top + m_nRowHeight), date);
    }
    // Which of them fit the cell, and whether the cell needs its icon.
    BYTE bits = 0;
    // Runs after all bars have their rectangles. Visibility is tested against the area below the
    // caption, the overflow against the whole cell, and a single bar that sets a bit is enough for
    // the cell's icon.
    auto finish = [&](CKTAppointment* appointment, BOOL own) {
        CheckVisibleAppointment(*appointment, date, area, TRUE);
        bits |= GetOverflowBits(*appointment, date, m_ViewRects[d], own, TRUE);
    };
    for (const XMonthLong& entry : lists.longs) finish(entry.appointment, entry.own);
    for (CKTAppointment* appointment : lists.copies) finish(appointment, FALSE);
    for (CKTAppointment* appointment : lists.shorts) finish(appointment, TRUE);
    return bits;
}
