// The schedule view's scrolling in pixels (sideways along the timeline,
// down through the resource rows), bringing a bar into sight, clicks on the
// resource names, resizing a bar by its edges, the keys (resources up and
// down, slots left and right, the working day's ends) and the preview of
// appointments dragged over it.
#include <algorithm>

#include "platform/afxwin/CScrollBar.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/planner/KTAppointmentStorage.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/views/KTPlannerViewSchedule.h"

namespace {

// Turns scroll bar messages, keys and mouse moves into pixel positions, dates and resources.
// Scroll requests are translated into a target and then clamped and stored in one place for both
// axes; keys and automatic positioning use the same path with no scroll bar, which leaves their
// targets unsnapped. While the mouse is captured, a point becomes a date that either extends the
// selection or moves an edge of the captured appointment. A drag over the view fills a temporary
// storage with copies. Mouse moves and drags share the last date and area seen, so unchanged input
// costs little.
COleDateTime SchedWithoutSeconds(const COleDateTime& date)
{
    if (date.GetStatus() != COleDateTime::valid) return date;
    return PlannerMidnightOf(date) + COleDateTimeSpan(0, date.GetHour(), date.GetMinute(), 0);
}

// Minutes count from midnight: 570 gives 9:30 and 1440 the following midnight.
COleDateTime SchedAtMinute(const COleDateTime& day, int minutes)
{
    return PlannerMidnightOf(day) + COleDateTimeSpan(0, minutes / 60, minutes % 60, 0);
}

int SchedMinuteOfDay(const COleDateTime& date) { return date.GetHour() * 60 + date.GetMinute(); }

// The position a scroll code asks for, snapped to whole steps for a
// dragged thumb (but not at the very end, nor without a bar).
int SchedScrollTarget(UINT code, int position, int current, int max, int page, int step, BOOL bar)
{
    switch (code) {
    // The results may lie outside the range; ScrollTo clamps them. The left and right scroll codes
    // have the same values as up and down, so one switch serves both axes.
    case SB_LINEUP: return current - step;
    case SB_LINEDOWN: return current + step;
    case SB_PAGEUP: return current - page;
    case SB_PAGEDOWN: return current + page;
    case SB_TOP: return 0;
    case SB_BOTTOM: return max;
    default: break;
    }
    // With a step of 40, a thumb at 57 goes to 40. For a total of 1000 and a page of 305 the last
    // position is 696; snapping would pull it back to 680 and the end could not be reached by
    // dragging.
    if (bar && step > 0 && position != max - page + 1) return position / step * step;
    return position;
}

}  // namespace

// ---- scrolling ----

BOOL CKTPlannerViewSchedule::ScrollTo(BOOL horizontal, int position)
{
    int& current = horizontal ? m_nHScrollPos : m_nScrollPos;
    const int max = horizontal ? m_nHScrollTotal : m_nScrollTotal;
    const int page = horizontal ? m_nHScrollPage : m_nScrollPage;
    const int limit = max == page ? 1 : max - page + 1;
    // The limit may be negative when the content is shorter than the page, so the lower bound of 0
    // is applied last and wins.
    const int next = std::max(0, std::min(position, limit));
    if (next == current) return FALSE;
    // The position is stored before the base class is told. The calls name CKTPlannerView
    // explicitly, since a virtual call would come back through this class's own handlers.
    current = next;
    if (horizontal) {
        CKTPlannerView::OnHScroll(SB_THUMBPOSITION, static_cast<UINT>(next), nullptr);
    } else {
        CKTPlannerView::OnVScroll(SB_THUMBPOSITION, static_cast<UINT>(next), nullptr);
    }
    return TRUE;
}

BOOL CKTPlannerViewSchedule::OnHScroll(UINT code, UINT position, CScrollBar* scrollBar)
{
    // SB_ENDSCROLL and anything above it asks for no movement.
    if (code > SB_ENDSCROLL - 1) return FALSE;
    int requested = static_cast<int>(position);
    if (scrollBar != nullptr && (code == SB_THUMBPOSITION || code == SB_THUMBTRACK)) {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        // The scroll message carries just 16 bits of position, too few for long timelines in
        // pixels, so the full track position is read from the bar.
        if (scrollBar->GetScrollInfo(&info, SIF_TRACKPOS)) requested = info.nTrackPos;
    }
    return ScrollTo(TRUE, SchedScrollTarget(code, requested, m_nHScrollPos, m_nHScrollTotal, m_nHScrollPage,
                                            m_nSlotWidth, scrollBar != nullptr));
}

BOOL CKTPlannerViewSchedule::OnVScroll(UINT code, UINT position, CScrollBar* scrollBar)
{
    // The header's own scroll bar must not move the resource rows.
    if (m_pPlanner != nullptr && scrollBar != nullptr && scrollBar == m_pPlanner->GetHeaderScrollBarCtrl(TRUE)) {
        return FALSE;
    }
    if (code > SB_ENDSCROLL - 1) return FALSE;
    int requested = static_cast<int>(position);
    if (scrollBar != nullptr && (code == SB_THUMBPOSITION || code == SB_THUMBTRACK)) {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        if (scrollBar->GetScrollInfo(&info, SIF_TRACKPOS)) requested = info.nTrackPos;
    }
    return ScrollTo(FALSE, SchedScrollTarget(code, requested, m_nScrollPos, m_nScrollTotal, m_nScrollPage,
                                             m_nRowHeight, scrollBar != nullptr));
}

BOOL CKTPlannerViewSchedule::EnsureVisible(const CKTAppointment* appointment, BOOL partialOK)
{
    if (appointment == nullptr) return FALSE;
    CRect rect;
    BOOL visible = FALSE;
    auto& map = const_cast<CKTAppointment*>(appointment)->GetDrawMap();
    // The bar's first piece decides where to scroll. With partialOK it is enough that some later
    // piece is visible.
    if (!map.IsEmpty()) {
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
    // No rectangle means there is nothing to scroll to.
    if (rect.IsRectEmpty()) return FALSE;
    rect.OffsetRect(0, 1);
    CRect inside;
    inside.IntersectRect(rect, m_rectView);
    if (visible && (partialOK || inside == rect)) return TRUE;
    if (rect.right > m_rectView.left && rect.left < m_rectView.right) return TRUE;
    // From window to content coordinates. With the view's left edge at 100, a scroll position of
    // 200 and a page of 600, a bar at 950 to 1050 becomes 1050 to 1150. It ends beyond 800, so the
    // target is 550 and its right end meets the view's right edge.
    const int left = rect.left + m_nHScrollPos - m_rectView.left;
    const int right = rect.right + m_nHScrollPos - m_rectView.left;
    const int page = m_rectView.Width();
    const BOOL wide = rect.Width() > page;
    int target = m_nHScrollPos;
    if (left > m_nHScrollPos && !wide) {
        if (right > m_nHScrollPos + page) target = right - page;
    } else if (!(wide && left >= m_nHScrollPos && left <= m_nHScrollPos + page)) {
        // A bar to the left of the view, or one wider than the page, is aligned by its beginning.
        target = left;
    }
    OnHScroll(SB_THUMBPOSITION, static_cast<UINT>(std::max(0, target)), nullptr);
    return TRUE;
}

int CKTPlannerViewSchedule::GetDragScrollInset(CRect& inset) const
{
    // The inset is horizontal only and equals the margin OnMouseMove uses for sideways scrolling.
    inset.SetRect(m_nSlotWidth / 2, 0, m_nSlotWidth / 2, 0);
    return m_nSlotWidth / 2;
}

// ---- mouse ----

BOOL CKTPlannerViewSchedule::OnLButtonDown(UINT flags, CPoint point)
{
    if (HitTest(point) != kHitResources) return CKTPlannerViewDay::OnLButtonDown(flags, point);
    BOOL cleared = FALSE;
    if (!GetSelectedAppointments().IsEmpty()) {
        ClearAppointmentSelection(FALSE);
        cleared = TRUE;
    }
    const UINT id = GetResourceIDFromPoint(point);
    const UINT current = m_pPlanner != nullptr ? m_pPlanner->GetCurrentResourceID() : 0;
    // The first click on a name only clears a selection; the next picks the resource.
    if (id == current || cleared) {
        if (cleared) RedrawPlanner();
        return TRUE;
    }
    // Asked not to redraw by itself; the planner is redrawn here once the change is accepted.
    if (SetCurrentResourceID(id, FALSE, TRUE)) RedrawPlanner();
    return TRUE;
}

BOOL CKTPlannerViewSchedule::OnMouseMove(UINT flags, CPoint point)
{
    if (m_pPlanner == nullptr || !IsCaptured()) return CKTPlannerViewDay::OnMouseMove(flags, point);
    const int area = HitTestArea(point);
    // Over the resource names there is no time to read, so the move is swallowed and the selection
    // or resize stays as it was.
    if (area == kHitResources) return TRUE;
    // Within half a slot of either side the view scrolls one step. This comes before the date is
    // read, so that the date belongs to the slot now under the cursor.
    if (area != kHitDayCaptions && m_pPlanner->IsDragScroll()) {
        const int half = m_nSlotWidth / 2;
        if (point.x < m_rectView.left + half) {
            OnScroll(0xFF00 | SB_LINELEFT, 0, TRUE);
        } else if (point.x > m_rectView.right - half) {
            OnScroll(0xFF00 | SB_LINERIGHT, 0, TRUE);
        }
    }
    if (area != kHitNowhere && area != kHitDayCaptions) {
        m_nCaptureArea = area;
        const COleDateTime date = GetDateFromPoint(point);
        // A date of 0.0 stands for no slot at this point. Moves inside the same slot stop here,
        // which avoids a new layout for every mouse message.
        if (date != COleDateTime(0.0) && date != m_dtCaptureCurrent) {
            m_dtCaptureCurrent = date;
            if (!IsDragDrop() && m_nCapturedHit == 0) {
                SetSelection(m_SelStart, date, TRUE);
            } else if (m_pCapturedApp != nullptr) {
                ResizeCaptured(date);
            }
        }
    }
    // The day view's part: vertical automatic scrolling, also while an edge is dragged.
    return CKTPlannerViewDay::OnMouseMove(flags, point);
}

void CKTPlannerViewSchedule::ResizeCaptured(const COleDateTime& date)
{
    if (m_nCapturedHit != kHitAppointmentLeft && m_nCapturedHit != kHitAppointmentRight) return;
    CKTAppointment* appointment = m_pCapturedApp;
    const BOOL allDay = appointment->IsAllDay();
    // An all-day appointment ends at the start of the day after its finish.
    const COleDateTime oldFinish = allDay ? appointment->GetFinish() + COleDateTimeSpan(1, 0, 0, 0)
                                          : appointment->GetFinish();
    COleDateTime start = appointment->GetStart();
    COleDateTime finish = oldFinish;
    if (m_nCapturedHit == kHitAppointmentLeft) {
        // The left edge takes the slot's start and stops at the finish, so the interval may shrink
        // to zero length but never turns round.
        start = SchedWithoutSeconds(date);
        if (start > finish) start = finish;
    } else {
        // The slot under the cursor is included: with a delta of 30 minutes, pointing at 10:00
        // gives a finish of 10:30.
        finish = SchedWithoutSeconds(date + GetTimeDelta());
        if (finish < start) finish = start;
    }
    // Leaving here keeps the all-day flag and the changed mark untouched when the edge is back
    // where it was.
    if (start == appointment->GetStart() && finish == oldFinish) return;
    m_bCapturedChanged = TRUE;
    // Must be read before the interval changes, to compare the kind of bar before and after.
    const BOOL wasShort = !IsAllDayAppointment(*appointment);
    // The finish already stands at the start of the following day for an all-day appointment, so
    // the flag has to go along with the new interval.
    appointment->SetAllDay(FALSE);
    appointment->SetInterval(start, finish);
    m_pPlanner->SortShownAppointments();
    // A bar that stays short needs only the bars placed again. If it was or became long, the whole
    // layout is redone.
    if (wasShort && !IsAllDayAppointment(*appointment)) {
        AdjustAppointments();
    } else {
        m_pPlanner->AdjustLayout(FALSE);
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(cursor);
        // The new layout may put another slot under a resting cursor. Taking that date over keeps
        // the next mouse message from being read as a drag.
        const COleDateTime now = GetDateFromPoint(cursor);
        if (now != COleDateTime(0.0)) m_dtCaptureCurrent = now;
    }
    RedrawPlanner();
}

// ---- keys ----

BOOL CKTPlannerViewSchedule::MoveResource(int step)
{
    // With no other resource to go to, the key scrolls by one row.
    if (m_Resources.size() <= 1) {
        OnVScroll(step < 0 ? SB_LINEUP : SB_LINEDOWN, 0, nullptr);
        return TRUE;
    }
    const int index = FindResourceIndex(GetCurrentResourceID());
    const int next = std::clamp(index + step, 0, static_cast<int>(m_Resources.size()) - 1);
    if (next == index) return TRUE;
    const XResource& row = m_Resources[static_cast<size_t>(next)];
    int target = 0;
    BOOL scroll = FALSE;
    if (m_nScrollTotal > 0 && !row.m_Cells.empty()) {
        // Cells are unscrolled, so taking off the view's top gives a scroll position. Going up
        // tests the row's top, going down its bottom: a bottom at 360 with a page of 300 scrolls
        // to 60, which puts the row at the lower edge.
        target = (step < 0 ? row.m_Cells.front().top : row.m_Cells.front().bottom) - m_rectView.top;
        scroll = target < m_nScrollPos || target > m_nScrollPos + m_nScrollPage;
    }
    SetCurrentResourceID(row.m_ResourceID, !scroll, TRUE);
    if (scroll) OnVScroll(SB_THUMBPOSITION, static_cast<UINT>(std::max(0, step > 0 ? target - m_nScrollPage : target)), nullptr);
    return TRUE;
}

BOOL CKTPlannerViewSchedule::MoveSelectionEnd(UINT key, BOOL shift)
{
    const int step = GetTimeScaleMinutes();
    const int firstMinute = GetFirstViewHour() * 60;
    // The start of the day's last slot: a last hour of 17 and a 30-minute scale give 1050, or
    // 17:30.
    const int lastMinute = GetLastViewHour() * 60 + 60 - step;
    COleDateTime start = m_SelStart, end = m_SelEnd;
    // A time ending in 59 seconds marks the end of a slot; stepping has to begin from that slot's
    // start.
    if (start.GetSecond() == 59) start = GetSlotStart(start);
    if (end.GetSecond() == 59) end = GetSlotStart(end);
    if (end.GetStatus() != COleDateTime::valid) return TRUE;
    const COleDateTimeSpan oneDay(1, 0, 0, 0);
    if (key == VK_LEFT || key == VK_RIGHT) {
        const int minute = SchedMinuteOfDay(end) + (key == VK_LEFT ? -step : step);
        // Stepping past a day's edge skips the hours not shown: left from the first slot lands on
        // the previous day's last one, and the clamp below keeps the result within the shown days.
        if (minute < firstMinute) {
            end = SchedAtMinute(end - oneDay, lastMinute);
        } else if (minute > lastMinute) {
            end = SchedAtMinute(end + oneDay, firstMinute);
        } else {
            end = SchedAtMinute(end, minute);
        }
        const COleDateTime low = SchedAtMinute(m_DateStart, firstMinute);
        const COleDateTime high = SchedAtMinute(m_DateEnd, lastMinute);
        if (end < low) end = low;
        if (end > high) end = high;
    } else if (key == VK_HOME) {
        // Rounded down to a whole slot, so a working day starting at 8:45 selects 8:30 on a
        // 30-minute scale.
        const int minute = std::max(firstMinute, GetFirstWorkingHour() * 60 + GetFirstWorkingMinute()) / step * step;
        end = SchedAtMinute(m_Date, minute);
    } else {
        const int limit = std::min(GetLastViewHour() * 60 + 60, GetLastWorkingHour() * 60 + GetLastWorkingMinute());
        // The limit is exclusive, hence the minus 1: work ending at 17:00 gives 1019 / 30 * 30 =
        // 990, the slot at 16:30.
        end = SchedAtMinute(m_Date, std::max(0, (limit - 1) / step * step));
    }
    // Without Shift the selection shrinks to the slot moved to; with it the start stays as the
    // anchor.
    if (!shift) start = end;
    if (!IsSameDay(end, m_Date)) m_Date = PlannerMidnightOf(end);
    const BOOL forward = key == VK_RIGHT || key == VK_END;
    if (m_nHScrollTotal == 0) {
        SetSelection(start, end, TRUE);
        return TRUE;
    }
    // Moving forward aims at the slot's right edge, moving back at its left, so the whole slot
    // comes into view. In slot 20 at 40 pixels, forward gives 840; with a page of 600 the view
    // scrolls to 240.
    const int x = (GetSlotIndex(end) + (forward ? 1 : 0)) * m_nSlotWidth;
    if (x < m_nHScrollPos || x > m_nHScrollPos + m_nHScrollPage) {
        SetSelection(start, end, FALSE);
        OnHScroll(SB_THUMBPOSITION, static_cast<UINT>(std::max(0, forward ? x - m_nHScrollPage : x)), nullptr);
    } else {
        SetSelection(start, end, TRUE);
    }
    return TRUE;
}

BOOL CKTPlannerViewSchedule::OnKeyDown(UINT key, UINT, UINT)
{
    // While an appointment is held by the mouse, any key cancels that operation and does nothing
    // else.
    if (m_pCapturedApp != nullptr) {
        if (CWnd* window = GetPlannerWnd()) window->SendMessage(WM_CANCELMODE, 0, 0);
        return TRUE;
    }
    const BOOL shift = ::GetKeyState(VK_SHIFT) < 0;
    switch (key) {
    case VK_UP:
    case VK_PRIOR: return MoveResource(-1);
    case VK_DOWN:
    case VK_NEXT: return MoveResource(1);
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END: return MoveSelectionEnd(key, shift);
    default: return FALSE;
    }
}

// ---- drag feedback ----

DROPEFFECT CKTPlannerViewSchedule::OnDragOver(COleDataObject* data, DWORD keyState, CPoint point)
{
    const DROPEFFECT effect = GetDropEffectAt(keyState, point);
    const DROPEFFECT previous = GetDragDropEffect();
    m_nDragFeedback = kFeedbackNone;
    BOOL changed = effect != previous;
    if (effect != DROPEFFECT_NONE) {
        const COleDateTime date = GetDateFromPoint(point);
        const int area = HitTestArea(point);
        const UINT resource = GetResourceIDFromPoint(point);
        if (date != COleDateTime(0.0) && date != m_dtCaptureCurrent) {
            m_dtCaptureCurrent = date;
            changed = TRUE;
        }
        if (area != m_nCaptureArea) {
            m_nCaptureArea = area;
            changed = TRUE;
        }
        if (resource != m_CaptureResource) {
            m_CaptureResource = resource;
            changed = TRUE;
        }
    }
    // The same effect, date, area and resource as before need no new preview, so the copies aren't
    // read again on every drag message.
    if (!changed) return effect;
    ClearDragFeedback();
    m_pDragStorage = new CKTAppointmentStorage;
    if (effect == DROPEFFECT_NONE) {
        // The storage just created stays empty, which takes the earlier preview away where
        // dropping isn't possible.
        m_nDragFeedback = kFeedbackAdjust;
        return DROPEFFECT_NONE;
    }
    if (m_pPlanner == nullptr || !CKTPlannerManagerCtrl::IsDataAvailable(data)) return DROPEFFECT_NONE;
    m_nDragFeedback = kFeedbackAdjust;
    const BOOL own = IsDragDrop();
    CKTAppointmentArray copies;
    // Appointments dragged from this view are read with no target date and shifted below by the
    // distance moved; foreign ones get the date under the cursor.
    if (!m_pPlanner->ReadDragAppointments(data, copies, own ? COleDateTime(0.0) : m_dtCaptureCurrent)) return effect;
    // Over the resource names the times stay as they are and just the resource changes.
    if (m_nCaptureArea != kHitResources) {
        const BOOL midnight = m_dtCaptureCurrent == PlannerMidnightOf(m_dtCaptureCurrent);
        for (INT_PTR i = 0; i < copies.GetSize(); ++i) {
            CKTAppointment* copy = copies[i];
            if (!copy->IsAllDay() || midnight) continue;
            const COleDateTime start = copy->GetStart();
            // An all-day finish names the last day itself, so a day is added when the copy becomes
            // a timed one. This happens when the target isn't midnight.
            const COleDateTime finish = copy->GetFinish() + COleDateTimeSpan(1, 0, 0, 0);
            copy->SetAllDay(FALSE);
            copy->SetInterval(start, finish);
        }
        if (own) {
            const BOOL forward = !(m_dtCaptureCurrent < m_dtCaptureStart);
            // The distance is kept non-negative and the direction passed separately: from 10:00
            // back to 9:00 is one hour with forward FALSE.
            const COleDateTimeSpan distance = forward ? m_dtCaptureCurrent - m_dtCaptureStart : m_dtCaptureStart - m_dtCaptureCurrent;
            m_pPlanner->OffsetAppointments(copies, distance, forward);
        }
    }
    for (INT_PTR i = 0; i < copies.GetSize(); ++i) {
        CKTAppointment* copy = copies[i];
        copy->SetSelected(TRUE);
        copy->SetResourceID(m_CaptureResource);
        // A copy the storage refuses has no other owner and is deleted here.
        if (!m_pDragStorage->Add(copy)) delete copy;
    }
    m_pDragStorage->Query(m_arDragApps, m_DateStart, m_DateEnd);
    return effect;
}
