// The month view's activation, whole-day selection, keys, whole-week
// scrolling and the areas under a point.
#include <algorithm>

#include "platform/afxwin/CWnd.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/views/KTPlannerViewMonth.h"
#include "toolkit/planner/views/KTPlannerWeekRows.h"

namespace {

// Turns view switches, scroll codes, keys and mouse points into the range, current day and
// selection that the month view shows. Activation sets the range to five weeks. Arrow and page
// keys go through the same OnVScroll as the scroll bar, so m_Date, m_DateStart, m_DateEnd and the
// selection shift together by whole weeks before the appointments are queried again. The
// SetSelection here widens to whole days what the handlers pass it. GetDropEffect builds on the
// hit test, which asks the base first and the week bar lookup last.
constexpr int kMonthActivatedDays = 35;
constexpr int kMonthDaysInWeek = 7;

}  // namespace

void CKTPlannerViewMonth::OnActivate(CKTPlannerManagerCtrl* planner, const CKTPlannerView* oldView)
{
    if (oldView != nullptr) m_Date = oldView->GetDate();
    m_nDaysShown = kMonthActivatedDays;
    m_DateStart = GetFirstViewDate(PlannerMidnightOf(m_Date));
    m_DateEnd = m_DateStart + COleDateTimeSpan(kMonthActivatedDays - 1, 23, 59, 59);
    // Five weeks can miss the end of a month: with weeks from Monday, a 31-day month that begins
    // on a Sunday shows six earlier days and then 1 to 29. A date on the 30th or 31st falls back
    // to the first shown day.
    if (m_Date < m_DateStart || m_Date > m_DateEnd) m_Date = m_DateStart;
    if (oldView != nullptr) {
        SetSelection(oldView->GetSelectionStart(), oldView->GetSelectionEnd(), FALSE);
    } else {
        SetSelection(m_Date, m_Date, FALSE);
    }
    CKTPlannerView::OnActivate(planner, oldView);
}

void CKTPlannerViewMonth::SetSelection(const COleDateTime& start, const COleDateTime& end, BOOL redraw)
{
    COleDateTime first = start;
    COleDateTime last = end;
    PlannerWholeDaySelection(first, last);
    CKTPlannerView::SetSelection(first, last, redraw);
}

BOOL CKTPlannerViewMonth::OnVScroll(UINT code, UINT position, CScrollBar* scrollBar)
{
    int target = m_nScrollPos;
    if (!PlannerWeekScrollTarget(code, position, m_nScrollPos, m_nScrollPage, m_nScrollTotal, target)) return FALSE;
    if (target == m_nScrollPos) return FALSE;
    // The shift must be taken before m_nScrollPos is overwritten. A move from 125 to 127 gives 14
    // days; codes that recentre then put the thumb back at 125.
    const COleDateTimeSpan shift(kMonthDaysInWeek * (target - m_nScrollPos), 0, 0, 0);
    m_nScrollPos = PlannerWeekScrollRecentres(code) ? kScrollMiddle : target;
    m_Date += shift;
    m_DateStart += shift;
    m_DateEnd += shift;
    SetSelection(m_SelStart + shift, m_SelEnd + shift, TRUE);
    QueryAppointments();
    return CKTPlannerView::OnVScroll(code, position, scrollBar);
}

BOOL CKTPlannerViewMonth::OnKeyDown(UINT key, UINT, UINT)
{
    // While an appointment is captured, a key press cancels that operation and does nothing else.
    if (m_pCapturedApp != nullptr) {
        if (CWnd* window = GetPlannerWnd()) window->SendMessage(WM_CANCELMODE);
        return TRUE;
    }
    const BOOL shift = ::GetKeyState(VK_SHIFT) < 0;
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
        OnVScroll(key == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN, 0, nullptr);
        SetSelection(m_Date, m_Date, TRUE);
        return TRUE;
    case VK_HOME:
    case VK_END: {
        COleDateTime day = GetWeekStartDate(m_Date);
        if (key == VK_END) day += COleDateTimeSpan(kMonthDaysInWeek - 1, 0, 0, 0);
        SelectToRowEnd(day, key == VK_HOME, shift);
        return TRUE;
    }
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
        const int days = key == VK_LEFT ? -1 : key == VK_RIGHT ? 1 : key == VK_UP ? -kMonthDaysInWeek : kMonthDaysInWeek;
        // Computed before the scroll, because OnVScroll also shifts m_SelEnd; taken afterwards,
        // the day would land a week too far.
        const COleDateTime day = PlannerMidnightOf(m_SelEnd) + COleDateTimeSpan(days, 0, 0, 0);
        BOOL scrolled = FALSE;
        if (day < m_DateStart) {
            scrolled = OnVScroll(SB_LINEUP, 0, nullptr);
        } else if (!(day < m_DateStart + COleDateTimeSpan(m_nDaysShown, 0, 0, 0))) {
            scrolled = OnVScroll(SB_LINEDOWN, 0, nullptr);
        }
        // After a scroll even a Shift move starts a new one-day selection. Otherwise Shift keeps
        // m_SelStart, and m_Date follows only to a day at or before it.
        if (!shift || scrolled) {
            m_Date = day;
            SetSelection(day, day, TRUE);
        } else {
            SetSelection(m_SelStart, day, TRUE);
            if (PlannerDayNumber(day) <= PlannerDayNumber(m_Date)) m_Date = day;
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

int CKTPlannerViewMonth::HitTestArea(CPoint point) const
{
    const int area = CKTPlannerView::HitTestArea(point);
    if (area == kHitClient) {
        const int caption = GetCaptionHeight();
        for (INT_PTR i = 0; i < m_ViewRects.GetSize(); ++i) {
            CRect cell = m_ViewRects[i];
            // PtInRect leaves out the right and bottom edges, so the cell grows by one pixel to
            // take in its border line.
            cell.right++;
            cell.bottom++;
            if (!cell.PtInRect(point)) continue;
            const int strip = std::min(cell.Height(), caption);
            return point.y < cell.top + strip ? kHitDayCaption : kHitClient;
        }
        return kHitClient;
    }
    if (area != kHitNowhere) return area;
    if (point.x >= m_rectView.left && point.x <= m_rectView.right && point.y >= 0 &&
        point.y < m_nWeekDayCaptionHeight) {
        return kHitWeekDayCaptions;
    }
    // Inside the bar, a point on no week's cell, such as one above the first row, still counts as
    // the bar itself.
    if (point.x >= 0 && point.x < m_nWeekBarWidth) return GetWeekFromPoint(point) >= 0 ? kHitWeek : kHitWeekBar;
    return kHitNowhere;
}

int CKTPlannerViewMonth::GetWeekFromPoint(CPoint point) const
{
    if (point.x < 0 || point.x >= m_nWeekBarWidth) return -1;
    for (INT_PTR r = 0; r < m_WeekBarRects.GetSize(); ++r) {
        if (m_WeekBarRects[r].PtInRect(point)) return static_cast<int>(r);
    }
    return -1;
}

DROPEFFECT CKTPlannerViewMonth::GetDropEffect(DWORD keyState, CPoint point) const
{
    const int area = HitTestArea(point);
    if (area == kHitNowhere || area == kHitWeekBar || area == kHitWeekDayCaptions || area == kHitWeek) {
        return DROPEFFECT_NONE;
    }
    return CKTPlannerView::GetDropEffect(keyState, point);
}
