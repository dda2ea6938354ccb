// The day view's keys, clicks and drags over its captions and all-day
// area, the wheel and panning over a scrollable all-day area, and when an
// appointment's in-place editor may start.
#include <algorithm>
#include <cstdlib>

#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/views/KTPlannerViewDay.h"

namespace {

constexpr int kResourceCaptions = 5;
// Whole-day ranges end at 23:59:59 and not at the next midnight, so the end still belongs to the
// same day.
const COleDateTimeSpan kLastSecond(0, 23, 59, 59);

COleDateTimeSpan MinutesSpan(int minutes) { return COleDateTimeSpan(0, minutes / 60, minutes % 60, 0); }

// A point that lies on no day can yield an invalid or a zero date; both are refused here before
// any range is built from them.
bool IsUsableDate(const COleDateTime& date)
{
    return date.GetStatus() == COleDateTime::valid && !(date == COleDateTime(0.0));
}

}  // namespace

// ---- captions and the all-day area ----

BOOL CKTPlannerViewDay::IsCaptionArea(int area)
{
    return area == kHitDayCaptions || area == kHitAllDay || area == kResourceCaptions;
}

// Extending keeps the day of m_SelStart as the anchor. From the 10th to the 12th the range is the
// 10th 00:00 to the 12th 23:59:59. Back to the 8th it runs in reverse, from the 10th 23:59:59 to
// the 8th 00:00, so start is then later than end. As start stays on the anchor day either way, the
// next extension finds the same anchor.
void CKTPlannerViewDay::WholeDayRange(const COleDateTime& day, BOOL extend, COleDateTime& start, COleDateTime& end) const
{
    start = day;
    end = day + kLastSecond;
    if (!extend) return;
    const COleDateTime anchor = PlannerMidnightOf(m_SelStart);
    if (!(anchor < day)) {
        start = anchor + kLastSecond;
        end = day;
    } else {
        start = anchor;
    }
}

BOOL CKTPlannerViewDay::OnLButtonDown(UINT flags, CPoint point)
{
    const int area = HitTest(point);
    if (!IsCaptionArea(area) || ((area == kHitUpIcon || area == kHitDownIcon) && (flags & MK_SHIFT) != 0)) {
        return CKTPlannerView::OnLButtonDown(flags, point);
    }
    // Remembered because the appointments' selection is cleared without a redraw; if the click
    // then changes nothing else, the redraw has to be made here.
    const BOOL deselected = !GetSelectedAppointments().IsEmpty();
    if (deselected) ClearAppointmentSelection(FALSE);
    const UINT resource = GetResourceIDFromPoint(point);
    const COleDateTime day = PlannerMidnightOf(GetDateFromPoint(point));
    const UINT current = m_pPlanner != nullptr ? m_pPlanner->GetCurrentResourceID() : 0;
    COleDateTime start, end;
    // For an unusable day start and end stay unset, and the test below leaves before it compares
    // them.
    if (IsUsableDate(day)) WholeDayRange(day, (flags & MK_SHIFT) != 0 && area < kHitAppointment, start, end);
    // A click that would select what is selected already (a second click
    // on the same day's caption) only takes the appointments' selection away.
    if (!IsUsableDate(day) || (day == m_Date && m_SelStart == start && m_SelEnd == end && resource == current)) {
        if (deselected) RedrawPlanner();
        return TRUE;
    }
    m_Date = day;
    if (m_pPlanner != nullptr) m_pPlanner->SetCurrentResourceID(resource, FALSE, TRUE);
    SetSelection(start, end, TRUE);
    return TRUE;
}

BOOL CKTPlannerViewDay::OnMouseMove(UINT flags, CPoint point)
{
    if (m_pPlanner == nullptr || !IsCaptured() || IsDragDrop()) return CKTPlannerView::OnMouseMove(flags, point);
    const int area = HitTestArea(point);
    // With the mouse captured but no appointment held, the move stretches the selection by whole
    // days from its anchor.
    if (IsCaptionArea(area) && m_pCapturedApp == nullptr) {
        const COleDateTime day = PlannerMidnightOf(GetDateFromPoint(point));
        if (!IsUsableDate(day)) return TRUE;
        // Nothing changes until the mouse reaches another day or area, so the selection isn't set
        // anew on every move.
        if (day == m_dtCaptureCurrent && area == m_nCaptureArea) return TRUE;
        m_dtCaptureCurrent = day;
        m_nCaptureArea = area;
        COleDateTime start, end;
        WholeDayRange(day, TRUE, start, end);
        SetSelection(start, end, TRUE);
        return TRUE;
    }
    if (m_pPlanner->IsDragScroll() && m_nRowHeight > 0) {
        // Within half a row of the top or bottom edge the rows scroll by one line: with the top at
        // 100 and rows of 20, that is above 110. The low byte 0xFF means no horizontal scrolling,
        // and the high byte holds the vertical code.
        if (point.y < m_rectView.top + m_nRowHeight / 2) {
            OnScroll(MAKEWORD(0xFF, SB_LINEUP), 0, TRUE);
        } else if (point.y > m_rectView.bottom - m_nRowHeight / 2) {
            OnScroll(MAKEWORD(0xFF, SB_LINEDOWN), 0, TRUE);
        }
    }
    return CKTPlannerView::OnMouseMove(flags, point);
}

// ---- wheel, pan and scrolling of the all-day area ----

BOOL CKTPlannerViewDay::IsAllDayScrollable() const
{
    return m_nHeaderAllDayHeight > 0 && m_nHeaderScrollTotal > 0 && m_pPlanner != nullptr &&
           m_pPlanner->IsHeaderScrollBar();
}

BOOL CKTPlannerViewDay::IsInAllDayArea(CPoint point) const
{
    // The area ends where the rows begin. PtInRect leaves out the bottom edge, so a point at
    // m_rectView.top belongs to the rows.
    const CRect area(m_rectView.left, m_rectView.top - m_nHeaderAllDayHeight, m_rectView.right, m_rectView.top);
    return area.PtInRect(point);
}

// Positive counts scroll down, negative ones up, one line per call. The header's scroll bar goes
// along with each call, whereas the key handler passes nullptr to scroll the rows.
void CKTPlannerViewDay::ScrollAllDay(int lines)
{
    CScrollBar* bar = m_pPlanner != nullptr ? m_pPlanner->GetHeaderScrollBarCtrl(TRUE) : nullptr;
    for (int i = 0; i < std::abs(lines); ++i) OnVScroll(lines > 0 ? SB_LINEDOWN : SB_LINEUP, 0, bar);
}

BOOL CKTPlannerViewDay::OnMouseWheel(UINT flags, short delta)
{
    if (m_pCapturedApp != nullptr || CKTPopupMenu::GetActiveMenu() != nullptr) return FALSE;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(cursor);
    // Shift asks for horizontal scrolling, which the base class handles even when the cursor is
    // over the all-day area.
    const BOOL sideways = (flags & MK_SHIFT) != 0 && IsScrollBarVisible(FALSE) && m_nHScrollTotal > 0;
    if (!sideways && IsAllDayScrollable() && IsInAllDayArea(cursor)) {
        // Normalised from the absolute delta and never below 1, so a small turn still moves a
        // line; the sign is applied afterwards, and a negative delta scrolls down.
        const int lines = std::max(1, CKTGlobalUtils::NormalizeWheelDelta(std::abs(static_cast<int>(delta)), TRUE));
        ScrollAllDay(delta < 0 ? lines : -lines);
        return TRUE;
    }
    return CKTPlannerView::OnMouseWheel(flags, delta);
}

BOOL CKTPlannerViewDay::OnGesturePan(CPoint from, CPoint to)
{
    if (CKTPopupMenu::GetActiveMenu() != nullptr) return FALSE;
    if (IsAllDayScrollable() && IsInAllDayArea(from)) {
        // Only whole steps count: 50 pixels with a step of 20 give 2 lines, and less than one step
        // returns FALSE. The count is negated below, so the contents follow the finger.
        const int lines = m_szPanStep.cy > 0 ? (to.y - from.y) / m_szPanStep.cy : 0;
        if (lines == 0) return FALSE;
        ScrollAllDay(-lines);
        return TRUE;
    }
    return CKTPlannerView::OnGesturePan(from, to);
}

// ---- keys ----

BOOL CKTPlannerViewDay::OnKeyDown(UINT key, UINT, UINT)
{
    // While an appointment is held by the mouse, any key only cancels that action and is used up
    // by it.
    if (m_pCapturedApp != nullptr) {
        if (CWnd* window = GetPlannerWnd()) window->SendMessage(WM_CANCELMODE);
        return TRUE;
    }
    if (key != VK_PRIOR && key != VK_NEXT && key != VK_HOME && key != VK_END && key != VK_UP && key != VK_DOWN &&
        key != VK_LEFT && key != VK_RIGHT) {
        return FALSE;
    }
    const int m = GetTimeScaleMinutes();
    // An end of the selection can stand on second 59, as in the 23:59:59 of a whole day. The moves
    // below count from the start of a slot, so such an end is taken back to it.
    auto normal = [this](const COleDateTime& date) { return date.GetSecond() == 59 ? GetSlotStart(date) : date; };
    COleDateTime start = normal(m_SelStart);
    COleDateTime end = normal(m_SelEnd);
    const BOOL shift = ::GetKeyState(VK_SHIFT) < 0;
    const COleDateTime focus = PlannerMidnightOf(m_Date);
    const int first = GetFirstViewHour() * 60;
    // The start of the last row: with 23 as the last hour and 30-minute rows it is 1410, or 23:30.
    const int lastRow = GetLastViewHour() * 60 + 60 - m;
    BOOL redraw = TRUE;
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT: {
        const BOOL up = key == VK_PRIOR;
        // When the rows can't scroll any further, the end jumps to the first or last row of the
        // day; otherwise it moves by one page.
        if (!OnVScroll(up ? SB_PAGEUP : SB_PAGEDOWN, 0, nullptr)) {
            end = focus + MinutesSpan(up ? 0 : 24 * 60 - m);
        } else {
            end += up ? -MinutesSpan(m * m_nScrollPage) : MinutesSpan(m * m_nScrollPage);
        }
        break;
    }
    case VK_HOME:
    case VK_END: {
        int minute = 0;
        if (key == VK_HOME) {
            // Rounded down to a row: work starting at 8:20 with 30-minute rows gives 480, or 8:00.
            minute = std::max(first, GetFirstWorkingHour() * 60 + GetFirstWorkingMinute()) / m * m;
        } else {
            const int stop = std::min(GetLastViewHour() * 60 + 60, GetLastWorkingHour() * 60 + GetLastWorkingMinute());
            // The stop itself is excluded, so work until 17:00 gives (1020 - 1) / 30 * 30 = 990,
            // the row at 16:30.
            minute = std::max(0, (stop - 1) / m * m);
        }
        end = focus + MinutesSpan(minute);
        // For End this is the row after the target, so subtracting a page below makes the target
        // the last visible one. Minute 990 with first = 0 gives 34, and with 20 rows a page the
        // position becomes 14.
        const int row = (minute - first) / m + (key == VK_END ? 1 : 0);
        if (row < m_nScrollPos || row > m_nScrollPos + m_nScrollPage) {
            OnVScroll(SB_THUMBPOSITION, static_cast<UINT>(std::max(0, key == VK_HOME ? row : row - m_nScrollPage)), nullptr);
        }
        break;
    }
    case VK_UP:
    case VK_DOWN: {
        const int at = end.GetHour() * 60 + end.GetMinute();
        // Up and Down stop at the first and last row and so never leave the day.
        const int moved = std::clamp(at + (key == VK_UP ? -m : m), first, lastRow);
        end = PlannerMidnightOf(end) + MinutesSpan(moved);
        if (!shift) start = end;
        // The selection's top (Up) or bottom (Down) decides, whichever
        // anchor moved.
        const auto rowOf = [&](const COleDateTime& t) { return (t.GetHour() * 60 + t.GetMinute() - first) / m; };
        const BOOL forward = start < end;
        const BOOL above = key == VK_UP && rowOf(forward ? start : end) < m_nScrollPos;
        const BOOL below = key == VK_DOWN && rowOf(forward ? end : start) >= m_nScrollPos + m_nScrollPage;
        if (above || below) {
            // Set without a redraw, because the scroll that follows is the step that brings the
            // row into view.
            SetSelection(start, end, FALSE);
            OnVScroll(above ? SB_LINEUP : SB_LINEDOWN, 0, nullptr);
            return TRUE;
        }
        break;
    }
    default: {
        const BOOL left = key == VK_LEFT;
        long step = 1;
        // The earlier end for Left and the later one for Right, whichever way the selection runs.
        const COleDateTime& edge = (start < end) == left ? start : end;
        if (left ? IsSameDay(edge, m_DateStart) : IsSameDay(edge, m_DateEnd)) {
            // At the edge of the shown range the step is the distance to the neighbouring range,
            // so the selection lands there and not merely on the next calendar day. Inside the
            // range it is one day.
            step = std::abs(PlannerDayNumber(left ? GetPrevDate() : GetNextDate()) - PlannerDayNumber(m_DateStart));
        }
        const COleDateTimeSpan span(left ? -step : step, 0, 0, 0);
        // Before 100-01-01 or after 9999-12-31 there is no day to move to:
        // the key does nothing there.
        const COleDateTime movedEnd = end + span;
        const COleDateTime movedStart = shift ? start : start + span;
        if (movedEnd.GetStatus() != COleDateTime::valid || movedStart.GetStatus() != COleDateTime::valid) return TRUE;
        return FinishKeyMove(movedStart, movedEnd);
    }
    }
    // Without Shift the selection shrinks to the single row reached; Up and Down have done this
    // already.
    if (!shift && key != VK_UP && key != VK_DOWN) start = end;
    if (!IsSameDay(end, focus)) return FinishKeyMove(start, end);
    SetSelection(start, end, redraw);
    return TRUE;
}

// The end moved to another day: it becomes the current one, and a range
// that no longer shows it moves on by its own length.
BOOL CKTPlannerViewDay::FinishKeyMove(const COleDateTime& start, const COleDateTime& end)
{
    if (!IsSameDay(end, m_Date)) {
        m_Date = PlannerMidnightOf(end);
        if (m_Date < m_DateStart || m_DateEnd < m_Date) {
            const int days = GetViewDayCount();
            m_DateStart = GetFirstViewDate(m_Date);
            // The last second of the last day: 5 days give the start plus 4 days and 23:59:59.
            // Both bounds are in place before the appointments are queried and laid out, and the
            // selection is set last.
            m_DateEnd = m_DateStart + COleDateTimeSpan(days - 1, 23, 59, 59);
            if (m_pPlanner != nullptr) m_pPlanner->QueryAppointments();
            AdjustLayout(FALSE);
        }
    }
    SetSelection(start, end, TRUE);
    return TRUE;
}

// ---- editing ----

// An all-day box lives above the rows: its editor starts wherever it is.
void CKTPlannerViewDay::EditAppointment(CKTAppointment* appointment)
{
    CWnd* window = GetPlannerWnd();
    if (appointment == nullptr || window == nullptr) return;
    if (!IsAllDayAppointment(*appointment)) {
        CKTPlannerView::EditAppointment(appointment);
        return;
    }
    // The edit rectangle is set before the editor opens, and the base class isn't involved.
    appointment->SetEditRectFromFirst();
    appointment->BeginEdit(window);
}
