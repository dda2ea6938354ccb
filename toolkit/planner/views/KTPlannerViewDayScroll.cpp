// The day view's points and dates, bringing appointments and times into
// sight, vertical scrolling of the rows and of the all-day area, and the
// feedback while appointments are dragged over it.
#include <algorithm>
#include <cmath>

#include "platform/afxwin/CWnd.h"
#include "toolkit/planner/KTAppointmentStorage.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/views/KTPlannerViewDay.h"

namespace {

// SB_ENDSCROLL comes right after SB_BOTTOM, so comparing with this bound keeps it out of
// OnVScroll.
constexpr UINT kLastScrollCode = SB_BOTTOM;

// Rounds a column width to the nearest pixel, halves upward: 100.4 gives 100 and 100.5 gives 101.
int RoundHalfUpWidth(double value) { return static_cast<int>(std::floor(value + 0.5)); }

// The zero date with valid status stands for "no date", which is what GetDateFromPoint returns
// when the view has no days. A date with any other status is not null here, so callers that need a
// usable date test the status as well.
bool IsNullDate(const COleDateTime& date)
{
    return date.GetStatus() == COleDateTime::valid && date == COleDateTime(0.0);
}

// Drops the time of day first, so the result depends on nothing but the day and the given hour and
// minute.
COleDateTime AtTime(const COleDateTime& day, int hour, int minute)
{
    return PlannerMidnightOf(day) + COleDateTimeSpan(0, hour, minute, 0);
}

// The rows to scroll so that a rectangle (relative to the top of the
// scrolled area, `height` pixels high) comes into sight: to its top when
// it starts above, else so that its bottom row is the last one shown.
int RowsToShow(const CRect& relative, int height, int step, int page)
{
    // A row height of zero would otherwise divide by zero below.
    if (step <= 0) return 0;
    // With rows of 20 pixels and a page of 10, a slot at 300 to 320 gives 320 / 20 - 10 = 6, and
    // after 6 rows it ends at 200, the bottom of the area. A rectangle taller than the area goes
    // to its top instead, so its beginning is what shows.
    if (relative.top >= 0 && height >= relative.Height()) return relative.bottom / step - page;
    return relative.top / step;
}

}  // namespace

// ---- points and dates ----

COleDateTime CKTPlannerViewDay::GetDateFromPoint(CPoint point) const
{
    // The day columns begin right of the time bar, or at the view's edge when there is none.
    const int left = m_rectTimeBar.IsRectEmpty() ? m_rectView.left : m_rectTimeBar.right;
    const int days = GetViewDayCount();
    if (days <= 0) return COleDateTime(0.0);
    const int width = RoundHalfUpWidth(static_cast<double>(m_rectView.right - left) / days);
    // Seven days in 700 pixels are 100 wide, so a point 250 pixels in falls in column 2. The clamp
    // gives points beside the columns to the first or last day; it also catches the pixels left
    // over when the width was rounded down.
    const int column = width < 1 ? 0 : std::clamp((point.x - left) / width, 0, days - 1);
    COleDateTime date = m_DateStart + COleDateTimeSpan(column, 0, 0, 0);
    // A point at or above the top of the rows, such as one over the all-day area, means the day
    // without a row's time. The test also keeps a zero row height out of the division below.
    if (point.y <= m_rectView.top || m_nRowHeight <= 0) return date;
    const int h = m_nRowHeight;
    // The time snaps back to the start of its row. With first visible row 16, rows of 20 pixels, a
    // point 50 below the top and a 30 minute scale, (320 + 50) / 20 is row 18, or 540 minutes,
    // 9:00.
    const int minutes = GetTimeScaleMinutes() * ((GetFirstVisibleRow() * h + (point.y - m_rectView.top)) / h);
    // Over the time bar no column is meant, so the row's time applies to the view's current date
    // rather than to the first shown day.
    if (!m_rectTimeBar.IsRectEmpty() && m_rectTimeBar.PtInRect(point)) date = PlannerMidnightOf(m_Date);
    return date + COleDateTimeSpan(0, minutes / 60, minutes % 60, 0);
}

CRect CKTPlannerViewDay::GetDayRect(const COleDateTime& date) const
{
    const int days = GetViewDayCount();
    // The rectangles may not yet match the number of days, before a layout has run for them; an
    // empty result tells callers there is no slot.
    if (date < m_DateStart || date > m_DateEnd || m_ViewRects.GetSize() != days) return CRect();
    const long column = PlannerDayNumber(date) - PlannerDayNumber(m_DateStart);
    if (column < 0 || column >= days) return CRect();
    CRect rect = m_ViewRects[column];
    // Rows count from the first shown hour: with 8:00 first and a 30 minute scale, 9:30 is (60 +
    // 30) / 30 = row 3. The result is not clipped to the column, so a slot scrolled out of sight
    // still has a position from which EnsureVisible can work out the distance.
    const int row = ((date.GetHour() - GetFirstViewHour()) * 60 + date.GetMinute()) / GetTimeScaleMinutes();
    rect.top += (row - m_nScrollPos) * m_nRowHeight;
    rect.bottom = rect.top + m_nRowHeight;
    return rect;
}

BOOL CKTPlannerViewDay::IsDateInSelection(const COleDateTime& date) const
{
    // The selection may have been made backwards, with its end before its start; low is the
    // earlier of the two.
    const BOOL ordered = !(m_SelEnd < m_SelStart);
    const COleDateTime& low = ordered ? m_SelStart : m_SelEnd;
    // The slot at the earlier end of a selection within one day counts as selected even if start
    // and end are equal. The parts are compared down to the second, which tolerates tiny
    // differences in the stored values.
    if (IsSameDay(date, m_SelStart) && IsSameDay(date, m_SelEnd) && date.GetHour() == low.GetHour() &&
        date.GetMinute() == low.GetMinute() && date.GetSecond() == low.GetSecond()) {
        return TRUE;
    }
    return CKTPlannerView::IsDateInSelection(date);
}

// ---- bringing things into sight ----

BOOL CKTPlannerViewDay::ScrollRowsTo(int position, BOOL allDay)
{
    // A reference, so the assignment below changes the position of whichever area is being
    // scrolled.
    int& current = allDay ? m_nHeaderScrollPos : m_nScrollPos;
    const int total = allDay ? m_nHeaderScrollTotal : m_nScrollTotal;
    const int page = allDay ? m_nHeaderScrollPage : m_nScrollPage;
    // The last position leaves a full page in sight: total 47 and page 10 allow 47 - 10 + 1 = 38.
    // The outer max makes 0 win when everything fits on one page.
    const int clamped = std::max(0, std::min(position, total - page + 1));
    if (clamped == current) return FALSE;
    // The base class is called by its qualified name, because a virtual call would come back
    // through OnVScroll into this method. The null bar stands for the rows, and the clamped
    // position is never negative, so the cast keeps its value.
    current = clamped;
    CScrollBar* bar = allDay && m_pPlanner != nullptr ? m_pPlanner->GetHeaderScrollBarCtrl(TRUE) : nullptr;
    CKTPlannerView::OnVScroll(SB_THUMBPOSITION, static_cast<UINT>(clamped), bar);
    return TRUE;
}

// TRUE means the appointment is in sight already or the view has moved. FALSE can also mean that
// the scroll position was already at its limit, since the result of ScrollRowsTo is passed on.
BOOL CKTPlannerViewDay::EnsureVisible(const CKTAppointment* appointment, BOOL partialOK)
{
    if (appointment == nullptr) return FALSE;
    const BOOL allDay = IsAppointmentLong(appointment);
    // Without a scroll bar in the all-day area there is nothing to scroll, so a long appointment
    // is reported as visible.
    if (allDay && (m_pPlanner == nullptr || !m_pPlanner->IsHeaderScrollBar())) return TRUE;
    CRect rect;
    BOOL visible = FALSE;
    auto& map = const_cast<CKTAppointment*>(appointment)->GetDrawMap();
    if (!map.IsEmpty()) {
        // The first drawn piece is the one scrolled to; with partialOK any other visible piece is
        // enough to leave the view alone.
        const CKTAppointmentDrawStruct* first = map.GetAt(0).piece.get();
        rect = first->m_rect;
        visible = first->m_bVisible;
        if (!visible && partialOK) {
            for (INT_PTR i = 1; i < map.GetCount(); ++i) {
                if (map.GetAt(i).piece->m_bVisible) return TRUE;
            }
        }
    } else {
        rect = appointment->GetDrawRectForDate(COleDateTime(0.0));
        visible = appointment->IsVisibleDraw(COleDateTime(0.0));
    }
    if (rect.IsRectEmpty() || m_ViewRects.IsEmpty()) return FALSE;
    const CRect& column = m_ViewRects[0];
    int top = column.top, bottom = column.bottom, step = m_nRowHeight;
    int position = m_nScrollPos, page = m_nScrollPage;
    // The all-day area lies directly above the columns and has its own position, page and rows,
    // which are 2 pixels taller. Its bars must be fully in sight, whatever the caller asked for.
    if (allDay) {
        top = column.top + 1 - m_nHeaderAllDayHeight;
        bottom = column.top;
        step = m_nRowHeight + 2;
        position = m_nHeaderScrollPos;
        page = m_nHeaderScrollPage;
        rect.top -= 1;
        rect.bottom += 2;
        partialOK = FALSE;
    }
    rect.OffsetRect(0, 1);
    if (visible && (partialOK || (top <= rect.top && rect.bottom <= bottom))) return TRUE;
    rect.OffsetRect(0, -top);
    // With a page of 10 rows of 20 pixels, position 4 and a bar at 240 to 280 below the top, 280 /
    // 20 - 10 = 4 more rows are needed, so the target is 8.
    return ScrollRowsTo(position + RowsToShow(rect, bottom - top, step, page), allDay);
}

BOOL CKTPlannerViewDay::EnsureVisible(const COleDateTime& date, BOOL partialOK)
{
    if (date.GetStatus() != COleDateTime::valid || IsNullDate(date) || m_ViewRects.IsEmpty()) return FALSE;
    // An hour outside the shown ones moves to the nearest shown hour but keeps its minutes: 22:45
    // with 18 as the last hour becomes 18:45. The slot is then looked up on the first shown day,
    // because all days scroll together and the day makes no difference.
    const int hour = std::clamp(date.GetHour(), GetFirstViewHour(), GetLastViewHour());
    const CRect slot = GetDayRect(AtTime(m_DateStart, hour, date.GetMinute()));
    if (slot.IsRectEmpty()) return FALSE;
    if (partialOK) {
        CRect common;
        return common.IntersectRect(slot, m_rectView);
    }
    const CRect& column = m_ViewRects[0];
    CRect relative = slot;
    relative.OffsetRect(0, -column.top);
    return ScrollRowsTo(m_nScrollPos + RowsToShow(relative, column.Height(), m_nRowHeight, m_nScrollPage), FALSE);
}

BOOL CKTPlannerViewDay::EnsureVisibleTime(int kind, BOOL partialOK)
{
    int hour = 0, minute = 0;
    // Most kinds are turned into an hour and a minute for the date overload at the end; 4 and 5
    // pick an appointment and use the other overload.
    switch (kind) {
    case 0:
        hour = GetFirstViewHour();
        break;
    case 1:
        hour = GetLastViewHour();
        break;
    case 2:
        hour = GetFirstWorkingHour(TRUE);
        minute = GetFirstWorkingMinute(TRUE);
        break;
    case 3:
        hour = GetLastWorkingHour(TRUE);
        minute = GetLastWorkingMinute(TRUE);
        break;
    case 4:
    case 5: {
        const CKTAppointmentArray& shown = GetQueryAppointments();
        const CKTAppointment* found = nullptr;
        for (INT_PTR i = 0; i < shown.GetSize(); ++i) {
            if (shown[i] == nullptr || IsAppointmentLong(shown[i])) continue;
            // Kind 4 stops at the first timed appointment, while kind 5 keeps overwriting until
            // the last. Both follow the order of the query, not the clock.
            found = shown[i];
            if (kind == 4) break;
        }
        return found != nullptr && EnsureVisible(found, partialOK);
    }
    case 6:
    case 7: {
        const BOOL earliest = kind == 6;
        // The search starts from the opposite end of the day, so any time found can replace it,
        // and stops once no better time is possible.
        int best = earliest ? 23 * 60 + 59 : 0;
        BOOL any = FALSE;
        const CKTAppointmentArray& shown = GetQueryAppointments();
        for (INT_PTR i = 0; i < shown.GetSize() && best != (earliest ? 0 : 23 * 60 + 59); ++i) {
            if (shown[i] == nullptr || IsAppointmentLong(shown[i])) continue;
            any = TRUE;
            const COleDateTime start = std::max(shown[i]->GetStart(), m_DateStart);
            const COleDateTime finish = std::min(shown[i]->GetFinish(), m_DateEnd);
            // An appointment clipped to the shown range that still touches two days runs through
            // midnight, so it reaches both the start and the end of a day and settles the search.
            if (!IsSameDay(start, finish)) {
                best = earliest ? 0 : 23 * 60 + 59;
                break;
            }
            // For 9:00 to 10:30 the values are 540 and 630; kind 6 keeps 540 and kind 7 keeps 630.
            for (const COleDateTime& time : {start, finish}) {
                const int at = time.GetHour() * 60 + time.GetMinute();
                best = earliest ? std::min(best, at) : std::max(best, at);
            }
        }
        if (!any) return FALSE;
        hour = best / 60;
        minute = best % 60;
        break;
    }
    case 8: {
        const COleDateTime now = COleDateTime::GetCurrentTime();
        hour = now.GetHour();
        minute = now.GetMinute();
        break;
    }
    // An unknown kind leaves 0:00, which the date overload raises to the first shown hour.
    default:
        break;
    }
    return EnsureVisible(AtTime(m_DateStart, hour, minute), partialOK);
}

// ---- scrolling ----

BOOL CKTPlannerViewDay::OnVScroll(UINT code, UINT position, CScrollBar* scrollBar)
{
    // A later code such as SB_ENDSCROLL would fall into the default case below and be taken for a
    // jump to its position.
    if (code > kLastScrollCode) return FALSE;
    const BOOL allDay = scrollBar != nullptr && m_pPlanner != nullptr &&
                        scrollBar == m_pPlanner->GetHeaderScrollBarCtrl(TRUE);
    const int current = allDay ? m_nHeaderScrollPos : m_nScrollPos;
    const int total = allDay ? m_nHeaderScrollTotal : m_nScrollTotal;
    const int page = allDay ? m_nHeaderScrollPage : m_nScrollPage;
    int next = current;
    switch (code) {
    case SB_LINEUP: next = current - 1; break;
    case SB_LINEDOWN: next = current + 1; break;
    case SB_PAGEUP: next = current - page; break;
    case SB_PAGEDOWN: next = current + page; break;
    case SB_TOP: next = 0; break;
    // This and the steps above may leave the valid range; ScrollRowsTo clamps them. Thumb codes
    // reach the default case and carry an absolute position.
    case SB_BOTTOM: next = total; break;
    default: next = static_cast<int>(position); break;
    }
    return ScrollRowsTo(next, allDay);
}

// ---- drag feedback ----

void CKTPlannerViewDay::GetDragScrollArea(CRect& rect) const
{
    rect = m_rectView;
    // The time bar counts as part of the area that scrolls during a drag; without one its width is
    // zero.
    rect.left -= m_rectTimeBar.Width();
}

int CKTPlannerViewDay::GetDragScrollInset(CRect& inset) const
{
    // Half a row at the top and at the bottom, none at the sides: a row of 21 pixels gives 10.
    inset.SetRect(0, m_nRowHeight / 2, 0, m_nRowHeight / 2);
    return m_nRowHeight / 2;
}

DROPEFFECT CKTPlannerViewDay::OnDragScroll(DWORD, CPoint) { return DROPEFFECT_SCROLL; }

BOOL CKTPlannerViewDay::RebuildDragCopies(COleDataObject* data)
{
    CKTAppointmentArray copies;
    // For a drag of the view's own appointments the copies are moved by the distance dragged, so
    // grabbing at 9:00 and pointing at 10:30 shifts each by 90 minutes. Data from elsewhere has no
    // starting point here and is read with the date under the mouse.
    const BOOL own = IsDragDrop();
    if (m_pPlanner == nullptr ||
        !m_pPlanner->ReadDragAppointments(data, copies, own ? COleDateTime(0.0) : m_dtCaptureCurrent)) {
        return FALSE;
    }
    if (own) m_pPlanner->OffsetAppointments(copies, m_dtCaptureCurrent - m_dtCaptureStart, TRUE);
    const BOOL onAllDay = m_nCaptureArea == kHitAllDay;
    for (INT_PTR i = 0; i < copies.GetSize(); ++i) {
        CKTAppointment* copy = copies[i];
        copy->SetSelected(TRUE);
        // Crossing between the all-day area and the rows changes the kind of the copy, and its old
        // length no longer applies; it begins and ends at the date under the mouse.
        if (copy->IsAllDay() != onAllDay) {
            copy->SetAllDay(onAllDay);
            copy->SetInterval(m_dtCaptureCurrent, m_dtCaptureCurrent);
        }
        copy->SetResourceID(m_CaptureResource);
        // A copy the storage does not take has to be deleted here. The array still holds its
        // pointer afterwards, so it must not be read again.
        if (!m_pDragStorage->Add(copy)) delete copy;
    }
    m_pDragStorage->Query(m_arDragApps, m_DateStart, m_DateEnd);
    return TRUE;
}

DROPEFFECT CKTPlannerViewDay::OnDragOver(COleDataObject* data, DWORD keyState, CPoint point)
{
    const DROPEFFECT effect = GetDropEffectAt(keyState, point);
    // The old effect, area and match are kept before anything is updated, since the choice of
    // feedback below compares old with new.
    const DROPEFFECT previous = GetDragDropEffect();
    const int areaBefore = m_nCaptureArea;
    const BOOL matchedBefore = IsCaptureMatched();
    m_nDragFeedback = kFeedbackNone;
    BOOL dateChanged = FALSE, areaChanged = FALSE, resourceChanged = FALSE;
    if (effect != DROPEFFECT_NONE) {
        const COleDateTime date = GetDateFromPoint(point);
        int area = HitTestArea(point);
        const UINT resource = GetResourceIDFromPoint(point);
        // A point without a date keeps the last good one, so the copies do not jump to the zero
        // date.
        if (!IsNullDate(date) && date != m_dtCaptureCurrent) {
            m_dtCaptureCurrent = date;
            dateChanged = TRUE;
        }
        // The captions above the all-day area still drop into it.
        if (m_nCaptureArea == kHitAllDay && (area == kHitDayCaptions || area == 5)) area = kHitAllDay;
        areaChanged = area != m_nCaptureArea;
        m_nCaptureArea = area;
        resourceChanged = resource != m_CaptureResource;
        m_CaptureResource = resource;
    }
    const BOOL changed = effect != previous || dateChanged || areaChanged || resourceChanged;
    // Within the same slot, area and resource the copies are still right, and the feedback stays
    // at none. If just the match differs, the feedback is refreshed without rebuilding them.
    if (!changed && IsCaptureMatched() == matchedBefore) return effect;
    if (changed) {
        ClearDragFeedback();
        // The new storage must be in place before RebuildDragCopies, which adds to it and queries
        // it.
        m_pDragStorage = new CKTAppointmentStorage;
        if (effect == DROPEFFECT_NONE) {
            m_nDragFeedback = previous != DROPEFFECT_NONE && areaBefore == kHitAllDay ? kFeedbackLayout : kFeedbackAdjust;
            return DROPEFFECT_NONE;
        }
        if (!RebuildDragCopies(data)) return DROPEFFECT_NONE;
    }
    const BOOL onAllDay = m_nCaptureArea == kHitAllDay;
    // A full layout is asked for when the all-day area is entered or left, when the effect changes
    // there under the conditions below, or when the date or resource changes inside it. Moving
    // from row to row needs just the adjustment.
    const BOOL layout = (areaChanged && (areaBefore == kHitAllDay || onAllDay)) ||
                        (effect != previous && onAllDay &&
                         (m_nCaptureStartArea == kHitAllDay || previous == DROPEFFECT_NONE)) ||
                        ((dateChanged || resourceChanged) && onAllDay);
    m_nDragFeedback = layout ? kFeedbackLayout : kFeedbackAdjust;
    return effect;
}

