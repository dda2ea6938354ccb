// The week view's keys, whole-week scrolling and activation.
#include "platform/afxwin/CWnd.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/views/KTPlannerViewWeek.h"
#include "toolkit/planner/views/KTPlannerWeekRows.h"

namespace {

const COleDateTimeSpan kWeekOneDay(1, 0, 0, 0);
// A column stacks three cells, so the cell beside a day is three days away before the shared last
// cell is allowed for.
constexpr int kWeekColumnStep = 3;
constexpr int kWeekLastDay = 6;

}  // namespace

// Turns a scroll request into a shift of whole weeks, applied alike to the date, the range and the
// selection so that they keep their relative places. Returns FALSE with nothing changed when the
// request yields no new position.
BOOL CKTPlannerViewWeek::OnVScroll(UINT code, UINT position, CScrollBar* scrollBar)
{
    int target = m_nScrollPos;
    if (!PlannerWeekScrollTarget(code, position, m_nScrollPos, m_nScrollPage, m_nScrollTotal, target)) return FALSE;
    if (target == m_nScrollPos) return FALSE;
    // Must be computed before m_nScrollPos is overwritten. A move from 25 to 27 gives 14 days.
    const COleDateTimeSpan shift(7 * (target - m_nScrollPos), 0, 0, 0);
    // For codes that recentre, the thumb returns to the middle, so repeated steps do not run into
    // the end of the bar.
    m_nScrollPos = PlannerWeekScrollRecentres(code) ? kScrollMiddle : target;
    m_Date += shift;
    m_DateStart += shift;
    m_DateEnd += shift;
    SetSelection(m_SelStart + shift, m_SelEnd + shift, TRUE);
    QueryAppointments();
    return CKTPlannerView::OnVScroll(code, position, scrollBar);
}

COleDateTime CKTPlannerViewWeek::GetArrowTarget(UINT key) const
{
    COleDateTime day = PlannerMidnightOf(m_SelEnd);
    if (key == VK_UP) return day - kWeekOneDay;
    if (key == VK_DOWN) return day + kWeekOneDay;
    const COleDateTime lastShown = m_DateStart + COleDateTimeSpan(kWeekLastDay, 0, 0, 0);
    // The last day shares its cell with the day before, so a sideways step starts from that
    // neighbour. Counting from 0, left from day 6 goes to 5 and then to 2.
    if (day == lastShown) day -= kWeekOneDay;
    day += COleDateTimeSpan(key == VK_LEFT ? -kWeekColumnStep : kWeekColumnStep, 0, 0, 0);
    // A step that leaves the week skips one more day for the shared cell: left from day 0 gives
    // -3, then -4, which is day 3 of the week before.
    if (day < m_DateStart) day -= kWeekOneDay;
    if (day > lastShown) day += kWeekOneDay;
    return day;
}

BOOL CKTPlannerViewWeek::OnKeyDown(UINT key, UINT, UINT)
{
    // While an appointment is captured, any key cancels that operation and is consumed.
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
        COleDateTime target = CalculateDateStart(m_Date);
        if (key == VK_END) target += COleDateTimeSpan(kWeekLastDay, 0, 0, 0);
        SelectToRowEnd(target, key == VK_HOME, shift);
        return TRUE;
    }
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT: {
        const COleDateTime target = GetArrowTarget(key);
        BOOL scrolled = FALSE;
        // The target is fixed before scrolling, because OnVScroll moves m_DateStart and the
        // selection by a week.
        if (target < m_DateStart) {
            scrolled = OnVScroll(SB_LINEUP, 0, nullptr);
        } else if (!(target < m_DateStart + COleDateTimeSpan(kWeekLastDay + 1, 0, 0, 0))) {
            scrolled = OnVScroll(SB_LINEDOWN, 0, nullptr);
        }
        // Shift extends the selection only inside the shown week; after a scroll the selection
        // collapses to the target day.
        if (!shift || scrolled) {
            m_Date = target;
            SetSelection(target, target, TRUE);
        } else {
            SetSelection(m_SelStart, target, TRUE);
            // Extending backwards pulls m_Date along to the earlier day, while extending forwards
            // leaves it alone.
            if (PlannerDayNumber(target) < PlannerDayNumber(m_Date)) m_Date = target;
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

void CKTPlannerViewWeek::OnActivate(CKTPlannerManagerCtrl* planner, const CKTPlannerView* oldView)
{
    // The date must be taken over first, since the range is computed from it.
    if (oldView != nullptr) m_Date = oldView->GetDate();
    m_DateStart = CalculateDateStart(m_Date);
    m_DateEnd = m_DateStart + COleDateTimeSpan(kWeekLastDay, 23, 59, 59);
    if (oldView != nullptr) {
        SetSelection(oldView->GetSelectionStart(), oldView->GetSelectionEnd(), FALSE);
    } else {
        SetSelection(m_Date, m_Date, FALSE);
    }
    CKTPlannerView::OnActivate(planner, oldView);
}
