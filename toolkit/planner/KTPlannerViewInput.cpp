// The planner view's hit tests, date selection, mouse handling, resize
// capture, drag feedback and the delayed start of in-place editing.
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/planner/KTAppointmentProperty.h"
#include "toolkit/planner/KTAppointmentStorage.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/KTPlannerPropertyValues.h"
#include "toolkit/planner/KTPlannerView.h"

namespace {

constexpr UINT kViewEditControlId = 2;

COleDateTime WithoutSeconds(const COleDateTime& date)
{
    // An invalid date goes back unchanged, as it has no usable hour or minute to rebuild from. For
    // a valid one, 10:15:42 becomes 10:15:00.
    if (date.GetStatus() != COleDateTime::valid) return date;
    const COleDateTime day = PlannerMidnightOf(date);
    return day + COleDateTimeSpan(0, date.GetHour(), date.GetMinute(), 0);
}

CPoint CursorIn(const CKTPlannerView& view)
{
    CPoint point;
    ::GetCursorPos(&point);
    view.ScreenToClient(point);
    return point;
}

// Where the pointer was at the mouse message the window is handling (a
// quick hand may already be far away), else where it is.
CPoint MessagePointIn(const CKTPlannerView& view)
{
    CPoint point;
    const CKTPlannerManagerCtrl* planner = view.GetPlanner();
    if (planner != nullptr && planner->GetHandledMousePoint(point)) return point;
    return CursorIn(view);
}

}  // namespace

// ---- hit testing ----

int CKTPlannerView::HitTestArea(CPoint point) const
{
    if (!m_rectView.PtInRect(point)) return kHitNowhere;
    // With overflow icons turned off, the icon rectangles are not consulted, whatever they still
    // hold.
    if ((GetDrawFlags() & kFlagNoOverflowIcons) != 0) return kHitClient;
    for (INT_PTR i = 0; i < m_UpRects.GetSize(); ++i) {
        if (m_UpRects[i].PtInRect(point)) return kHitUpIcon;
    }
    for (INT_PTR i = 0; i < m_DownRects.GetSize(); ++i) {
        if (m_DownRects[i].PtInRect(point)) return kHitDownIcon;
    }
    return kHitClient;
}

int CKTPlannerView::HitTestAppointment(CPoint point) const
{
    CKTAppointment* appointment = GetAppointmentFromPoint(point);
    if (appointment == nullptr) return kHitNowhere;
    const int code = appointment->HitTest(point);
    // The appointment's own codes 1 to 6 map onto six consecutive values from kHitAppointment, so
    // code 1 is kHitAppointment itself and code 3 is kHitAppointment + 2. Other codes count as no
    // hit.
    return code >= 1 && code <= 6 ? kHitAppointment + code - 1 : kHitNowhere;
}

int CKTPlannerView::HitTest(CPoint point) const
{
    const int area = HitTestArea(point);
    // An overflow icon wins over an appointment beneath it. Appointments are tried for points
    // outside the view rectangle as well, and the area result stands if none is hit.
    if (area != kHitNowhere && area != kHitClient) return area;
    const int onAppointment = HitTestAppointment(point);
    return onAppointment != kHitNowhere ? onAppointment : area;
}

CKTAppointment* CKTPlannerView::GetAppointmentFromPoint(CPoint point) const
{
    const CKTAppointmentArray& shown = GetQueryAppointments();
    for (INT_PTR i = 0; i < shown.GetSize(); ++i) {
        // Where drawn rectangles overlap, the first appointment in query order wins.
        if (shown[i] != nullptr && shown[i]->PtInDrawRect(point)) return shown[i];
    }
    return nullptr;
}

COleDateTime CKTPlannerView::GetDateFromPoint(CPoint point) const
{
    // The smaller count protects the index when the layout holds fewer cells than the view has
    // days.
    const int days = static_cast<int>(std::min<INT_PTR>(GetViewDuration(), m_ViewRects.GetSize()));
    for (int i = 0; i < days; ++i) {
        CRect cell = m_ViewRects[i];
        // PtInRect leaves out the right and bottom edges. Growing the cell by one pixel closes
        // those gaps, and a pixel shared by two cells goes to the earlier day.
        cell.right++;
        cell.bottom++;
        if (cell.PtInRect(point)) return m_DateStart + COleDateTimeSpan(i, 0, 0, 0);
    }
    // The zero date means that no cell is under the point. Callers must test for it before using
    // the result.
    return COleDateTime(0.0);
}

UINT CKTPlannerView::GetResourceIDFromPoint(CPoint) const
{
    // The point plays no part here: the whole view belongs to the planner's current resource.
    return m_pPlanner != nullptr ? m_pPlanner->GetCurrentResourceID() : 0;
}

DROPEFFECT CKTPlannerView::GetDropEffectAt(DWORD keyState, CPoint point) const
{
    if (HitTestArea(point) == kHitNowhere) return DROPEFFECT_NONE;
    return GetDropEffect(keyState, point);
}

DROPEFFECT CKTPlannerView::GetDropEffect(DWORD keyState, CPoint) const
{
    return (keyState & MK_CONTROL) != 0 ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

CString CKTPlannerView::GetToolTipText(CPoint point) const
{
    const CKTAppointment* appointment = GetAppointmentFromPoint(point);
    return appointment != nullptr ? appointment->GetToolTipText() : CString();
}

// ---- selection ----

BOOL CKTPlannerView::IsDateInSelection(const COleDateTime& date) const
{
    // The selection may be stored backwards, since SetSelection keeps the order it is given, for
    // example after a drag to an earlier day. The ends are sorted here, and both count as inside.
    const BOOL ordered = m_SelStart <= m_SelEnd;
    const COleDateTime& low = ordered ? m_SelStart : m_SelEnd;
    const COleDateTime& high = ordered ? m_SelEnd : m_SelStart;
    return low <= date && date <= high;
}

void CKTPlannerView::SetSelection(const COleDateTime& start, const COleDateTime& end, BOOL redraw)
{
    // Each end is pulled into the view's range by itself, so a range wholly before m_DateStart
    // collapses onto that date. Invalid dates pass through unclamped.
    auto clamp = [this](COleDateTime date) {
        if (date.GetStatus() != COleDateTime::valid) return date;
        if (date < m_DateStart) return m_DateStart;
        if (date > m_DateEnd) return m_DateEnd;
        return date;
    };
    const COleDateTime first = clamp(start);
    const COleDateTime last = clamp(end);
    if (first != m_SelStart || last != m_SelEnd) {
        m_SelStart = first;
        m_SelEnd = last;
    }
    CWnd* window = GetPlannerWnd();
    // The repaint depends on the request and the window's visibility, not on whether the range
    // changed, because callers also rely on it to show changed appointment selection.
    if (redraw && window != nullptr && window->IsWindowVisible()) RedrawPlanner();
}

// ---- mouse ----

BOOL CKTPlannerView::OnLButtonDown(UINT flags, CPoint point)
{
    const int hit = HitTest(point);
    if (hit != 1 && hit != kHitClient && hit != 7 && (hit < kHitAppointment || hit > kHitAppointmentRight)) return TRUE;
    // Counted before the selection is cleared. The calls below pass no redraw, so this is how the
    // early exit knows that appointments were deselected and a repaint is due.
    const INT_PTR selectedBefore = GetSelectedAppointments().GetCount();
    // Without Shift or Ctrl the click replaces the selected set. With either key the set stays and
    // the clicked appointment is toggled.
    if ((flags & (MK_SHIFT | MK_CONTROL)) == 0) ClearAppointmentSelection(FALSE);
    if (hit >= kHitAppointment) {
        CKTAppointment* appointment = GetAppointmentFromPoint(point);
        if (appointment != nullptr) SelectAppointment(appointment, !appointment->IsSelected(), FALSE);
    }
    const COleDateTime at = GetDateFromPoint(point);
    const COleDateTime day = PlannerMidnightOf(at);
    const UINT resource = GetResourceIDFromPoint(point);
    const UINT current = m_pPlanner != nullptr ? m_pPlanner->GetCurrentResourceID() : 0;
    // Two cases end here: no date lies under the pointer, or day, selection and resource are
    // already as the click would set them. The screen is repainted if appointments were selected
    // before or are now.
    if (day == COleDateTime(0.0) || (day == m_Date && at == m_SelStart && at == m_SelEnd && resource == current)) {
        if (selectedBefore != 0 || !GetSelectedAppointments().IsEmpty()) RedrawPlanner();
        return TRUE;
    }
    m_Date = day;
    if (m_pPlanner != nullptr) m_pPlanner->SetCurrentResourceID(resource, FALSE, TRUE);
    // Shift on an empty part of the view keeps m_SelStart as the anchor: with the 3rd as start, a
    // Shift click on the 7th selects the 3rd to the 7th. On an appointment, Shift affects the
    // appointment selection and the date range collapses to the clicked date.
    const BOOL extend = (flags & MK_SHIFT) != 0 && hit < kHitAppointment;
    SetSelection(extend ? m_SelStart : at, at, TRUE);
    return TRUE;
}

BOOL CKTPlannerView::OnRButtonDown(UINT, CPoint point)
{
    int hit = HitTest(point);
    if (hit == kHitNowhere || hit == kHitTimeBar || hit == 8) return TRUE;
    if (hit == 3 && !IsKindOf(CRuntimeClass::FromName("CKTPlannerViewDay"))) return TRUE;
    BOOL justSelected = FALSE;
    if (hit >= kHitAppointment) {
        CKTAppointment* appointment = GetAppointmentFromPoint(point);
        // A right click on an appointment that is already selected keeps the whole selected set,
        // so a command can apply to all of it. An unselected one replaces the set.
        if (appointment != nullptr && !appointment->IsSelected()) {
            ClearAppointmentSelection(FALSE);
            SelectAppointment(appointment, TRUE, FALSE);
            justSelected = TRUE;
        }
        // From here on the click counts as one on the plain view, so the whole-day range below is
        // not applied to it.
        hit = kHitClient;
    }
    const COleDateTime at = GetDateFromPoint(point);
    const COleDateTime day = PlannerMidnightOf(at);
    if (day == COleDateTime(0.0)) {
        if (justSelected) RedrawPlanner();
        return TRUE;
    }
    const UINT resource = GetResourceIDFromPoint(point);
    const UINT current = m_pPlanner != nullptr ? m_pPlanner->GetCurrentResourceID() : 0;
    if (day != m_Date || at != m_SelStart || at != m_SelEnd || resource != current) {
        m_Date = day;
        if (resource != current && !justSelected && m_pPlanner != nullptr) {
            m_pPlanner->SetCurrentResourceID(resource, FALSE, TRUE);
        }
        COleDateTime last = at;
        // These two hits stand for the whole day, so the range runs from the clicked date to
        // 23:59:59 of that day.
        if (hit == 3 || hit == 4) last = day + COleDateTimeSpan(0, 23, 59, 59);
        // A right click inside the present selection leaves it alone. Both ends are tested, so a
        // whole-day hit that is partly covered still resets the range.
        if (!IsDateInSelection(at) || !IsDateInSelection(last)) {
            SetSelection(at, last, FALSE);
            RedrawPlanner();
            return TRUE;
        }
    }
    // Reached when the date selection stayed as it was; the newly selected appointment still has
    // to be painted.
    if (justSelected) RedrawPlanner();
    return TRUE;
}

BOOL CKTPlannerView::OnLButtonUp(UINT flags, CPoint point)
{
    // Non-zero flags mean that a modifier key or another mouse button is still down, so such a
    // release does not lead to editing.
    if (HitTest(point) < kHitAppointment || flags != 0 || IsReadOnly()) return TRUE;
    CKTAppointment* appointment = GetAppointmentFromPoint(point);
    if (appointment != nullptr && appointment->IsSelected() && appointment->PtInTextRect(point)) {
        appointment->SetEditRectFromPoint(point);
        // Editing is put off rather than opened here, which gives OnLButtonDblClk a chance to
        // cancel it. OnTimer opens the editor once the delay runs out.
        StartEditTimer();
    }
    return TRUE;
}

BOOL CKTPlannerView::OnLButtonDblClk(UINT, CPoint)
{
    // Drops the edit that the first click may have scheduled. FALSE then tells the caller that the
    // double click itself was not handled here.
    StopEditTimer();
    return FALSE;
}

BOOL CKTPlannerView::OnTimer(UINT_PTR id)
{
    // A timer message can already be queued when the timer is killed, so a zero m_nEditTimer makes
    // a late one count as not ours.
    if (GetPlannerWnd() == nullptr || id != kEditTimerId || m_nEditTimer == 0) return FALSE;
    // Windows timers repeat until killed, so this one is stopped before editing starts.
    StopEditTimer();
    const CKTAppointmentList& selected = GetSelectedAppointments();
    // The selection may have changed during the delay. Editing goes ahead only if exactly one
    // appointment is selected by now.
    if (selected.GetCount() == 1) {
        CKTAppointment* appointment = selected.GetHead();
        if (appointment != nullptr && appointment->IsSelected()) EditAppointment(appointment);
    }
    return TRUE;
}

void CKTPlannerView::StartEditTimer()
{
    CWnd* window = GetPlannerWnd();
    // A timer already running is left to finish, so a further click does not lengthen the wait.
    if (window == nullptr || m_nEditTimer != 0) return;
    // A third of the double-click time: a setting of 500 ms gives 166 ms. If SetTimer fails it
    // returns 0, and the next call may try again.
    m_nEditTimer = window->SetTimer(kEditTimerId, ::GetDoubleClickTime() / 3, nullptr);
}

void CKTPlannerView::StopEditTimer()
{
    if (m_nEditTimer == 0) return;
    if (CWnd* window = GetPlannerWnd()) window->KillTimer(kEditTimerId);
    // Cleared even when the window is gone; otherwise StartEditTimer would refuse to start another
    // timer.
    m_nEditTimer = 0;
}

void CKTPlannerView::EditAppointment(CKTAppointment* appointment)
{
    CWnd* window = GetPlannerWnd();
    if (window == nullptr || appointment == nullptr) return;
    // The edit rectangle must be set before it is read on the next line. An appointment whose
    // rectangle starts above the view, as when scrolled out of sight, is not edited.
    appointment->SetEditRectFromFirst();
    if (appointment->GetEditRectForDate(COleDateTime(0.0)).top < m_rectView.top) return;
    appointment->BeginEdit(window);
}

void CKTPlannerView::EndEditing()
{
    CWnd* window = GetPlannerWnd();
    // The editor is a child window with this fixed id. If there is none, the walk over the
    // appointments is skipped.
    if (window == nullptr || ::GetDlgItem(window->GetSafeHwnd(), kViewEditControlId) == nullptr) return;
    const CKTAppointmentArray& shown = GetQueryAppointments();
    for (INT_PTR i = 0; i < shown.GetSize(); ++i) {
        if (shown[i] != nullptr && shown[i]->GetEdit() != nullptr) shown[i]->EndEdit(FALSE);
    }
}

BOOL CKTPlannerView::OnSetCursor()
{
    // TRUE is returned only where a cursor was set. Each other path returns FALSE and leaves the
    // choice to the caller.
    if (IsReadOnly()) return FALSE;
    const int hit = HitTest(CursorIn(*this));
    if (hit <= kHitDownIcon) return FALSE;
    if (hit == kHitAppointmentMove) {
        ::SetCursor(globalUtils.GetSizeAllCursor(GetPlannerWnd() != nullptr ? GetPlannerWnd()->GetSafeHwnd() : nullptr));
        return TRUE;
    }
    const BOOL vertical = hit == kHitAppointmentTop || hit == kHitAppointmentBottom;
    const HCURSOR cursor = vertical ? m_hCursorSizeNS : m_hCursorSizeWE;
    // Besides hits that are not resizable edges, a missing size cursor also ends here, so
    // SetCursor is not handed a null that would hide the pointer.
    if (hit < kHitAppointmentTop || cursor == nullptr || !CanResizeAppointment(hit)) return FALSE;
    ::SetCursor(cursor);
    return TRUE;
}

BOOL CKTPlannerView::CanResizeAppointment(int hit) const
{
    // The range test relies on the four edge codes lying together, with Top the lowest and Right
    // the highest.
    return !IsReadOnly() && hit >= kHitAppointmentTop && hit <= kHitAppointmentRight;
}

BOOL CKTPlannerView::CanStartDragDrop() const
{
    // During a resize the pointer may have left the edge it grabbed, so the hit stored by
    // StartCapture decides instead of a new test.
    const int hit = m_pCapturedApp != nullptr ? m_nCapturedHit : HitTest(MessagePointIn(*this));
    // An edge of an appointment resizes and the rest of it drags. In a read-only view
    // CanResizeAppointment is FALSE, so this test lets the edges through too.
    return hit > kHitDownIcon && !CanResizeAppointment(hit);
}

// ---- capture ----

UINT CKTPlannerView::StartCapture()
{
    const CPoint point = MessagePointIn(*this);
    // Start and current begin equal, as do the areas and resources below, so IsCaptureMatched
    // holds until the pointer reaches something else.
    m_dtCaptureStart = m_dtCaptureCurrent = GetDateFromPoint(point);
    m_nDragFeedback = kFeedbackNone;
    m_pCapturedApp = nullptr;
    m_bCapturedChanged = FALSE;
    const int hit = HitTest(point);
    // Other hits leave m_nCapturedHit at the value set when the last capture ended, which is 0.
    // OnMouseMove reads that 0 as a selection drag.
    if (CanResizeAppointment(hit)) {
        m_nCapturedHit = hit;
        m_pCapturedApp = GetAppointmentFromPoint(point);
        if (m_pCapturedApp != nullptr) {
            // These three values are the undo record. ApplySavedTimes puts them back on a cancel
            // or a refused update, and HasSavedTimes compares against them.
            m_CapturedProps.RemoveAll();
            m_CapturedProps.Add(CKTAppointment::kPropertyStart, new CKTAppointmentProperty(m_pCapturedApp->GetStart()));
            m_CapturedProps.Add(CKTAppointment::kPropertyFinish,
                                new CKTAppointmentProperty(m_pCapturedApp->GetFinish()));
            m_CapturedProps.Add(CKTAppointment::kPropertyAllDay,
                                new CKTAppointmentProperty(m_pCapturedApp->IsAllDay() != FALSE));
            // Kept apart from the record because the update needs the start from before the
            // resize, and the live appointment changes with each mouse move.
            m_dtCapturedStart = m_pCapturedApp->GetStart();
        }
    }
    m_nCaptureStartArea = m_nCaptureArea = HitTestArea(point);
    m_CaptureStartResource = m_CaptureResource = GetResourceIDFromPoint(point);
    return m_CaptureStartResource;
}

BOOL CKTPlannerView::IsCaptureMatched() const
{
    return m_dtCaptureCurrent == m_dtCaptureStart && m_nCaptureStartArea == m_nCaptureArea &&
           m_CaptureStartResource == m_CaptureResource;
}

BOOL CKTPlannerView::OnMouseMove(UINT, CPoint point)
{
    if (!IsCaptured()) return FALSE;
    const int area = HitTestArea(point);
    // Over these areas the capture keeps its last area and date, so the selection or resize stays
    // where it was.
    if (area == kHitNowhere || area == 3) return TRUE;
    m_nCaptureArea = area;
    const COleDateTime date = GetDateFromPoint(point);
    // Movement within one cell ends here, so the appointment is not resized and sorted again for
    // each pixel.
    if (date == COleDateTime(0.0) || date == m_dtCaptureCurrent) return TRUE;
    m_dtCaptureCurrent = date;
    // With no edge grabbed and no drag and drop running, the mouse stretches the selection.
    // m_SelStart is the fixed anchor, and the moving end may fall before it.
    if (!IsDragDrop() && m_nCapturedHit == 0) SetSelection(m_SelStart, date, TRUE);
    if (m_pCapturedApp != nullptr) ResizeCaptured(date);
    return TRUE;
}

void CKTPlannerView::ResizeCaptured(const COleDateTime& at)
{
    // The left and right edges move by whole days, so the time under the pointer is cut to
    // midnight. The top and bottom edges keep the time.
    const BOOL onDays = m_nCapturedHit == kHitAppointmentLeft || m_nCapturedHit == kHitAppointmentRight;
    const COleDateTime date = onDays ? PlannerMidnightOf(at) : at;
    COleDateTime start = m_pCapturedApp->GetStart();
    COleDateTime finish = m_pCapturedApp->GetFinish();
    if (m_nCapturedHit == kHitAppointmentTop || m_nCapturedHit == kHitAppointmentLeft) {
        if (date != start) start = WithoutSeconds(date);
        // An edge pulled past the opposite one stops there. The appointment may shrink to zero
        // length but does not turn around.
        if (start > finish) start = finish;
    } else {
        // The pointer's date is the start of a slot, so the finish takes in that slot by adding
        // the minimum span: with 30 minutes, the 10:00 slot gives 10:30.
        COleDateTime newFinish = date + GetMinimumSpan();
        if (m_nCapturedHit == kHitAppointmentRight) {
            // With the pointer on the 12th, an all-day appointment finishes on the 12th, which it
            // includes. A timed one finishes at midnight on the 13th, which it excludes, so both
            // cover the 12th.
            newFinish = m_pCapturedApp->IsAllDay() ? date : date + COleDateTimeSpan(1, 0, 0, 0);
        }
        if (newFinish != finish) finish = WithoutSeconds(newFinish);
        if (finish < start) finish = start;
    }
    // An unchanged interval returns before m_bCapturedChanged is set, so StopCapture has nothing
    // to commit on its account.
    if (start == m_pCapturedApp->GetStart() && finish == m_pCapturedApp->GetFinish()) return;
    m_bCapturedChanged = TRUE;
    const BOOL crossMidnight = IsMultiDayAcrossMidnight();
    // Must be read before SetInterval. The full layout is needed when the appointment was
    // multi-day or becomes so, since either change can alter the space the others get.
    const BOOL wasMultiDay = m_pCapturedApp->IsMultiDay(crossMidnight);
    m_pCapturedApp->SetInterval(start, finish);
    m_pPlanner->SortShownAppointments();
    if (wasMultiDay || m_pCapturedApp->IsMultiDay(crossMidnight)) {
        m_pPlanner->AdjustLayout(FALSE);
        // The new layout may have moved the cells under a still pointer. Taking the date again
        // keeps the next mouse move from being compared with a stale one.
        const COleDateTime now = GetDateFromPoint(MessagePointIn(*this));
        if (now != COleDateTime(0.0)) m_dtCaptureCurrent = now;
    } else {
        AdjustAppointments();
    }
    RedrawPlanner();
}

BOOL CKTPlannerView::CommitCapturedAppointment(CKTAppointment* appointment, const COleDateTime& formerStart)
{
    const BOOL clone = appointment->IsRecurrenceClone();
    const BOOL wasException = appointment->IsRecurrenceException();
    // An edited occurrence of a series is marked as an exception before the update, so that the
    // planner sees it as one. If the update is refused, the former flag is put back.
    if (clone) appointment->SetRecurrenceException(TRUE);
    if (m_pPlanner->UpdateAppointment(appointment, formerStart, TRUE, FALSE)) return TRUE;
    if (clone) appointment->SetRecurrenceException(wasException);
    return FALSE;
}

void CKTPlannerView::ApplySavedTimes(CKTAppointment* appointment) const
{
    COleDateTime start{0.0}, finish{0.0};
    BOOL allDay = FALSE;
    PlannerReadDate(m_CapturedProps, CKTAppointment::kPropertyStart, start);
    PlannerReadDate(m_CapturedProps, CKTAppointment::kPropertyFinish, finish);
    PlannerReadBool(m_CapturedProps, CKTAppointment::kPropertyAllDay, allDay);
    // Writes the record made by StartCapture, so it must run before m_CapturedProps is emptied.
    appointment->SetInterval(start, finish);
    appointment->SetAllDay(allDay);
}

BOOL CKTPlannerView::HasSavedTimes(const CKTAppointment* appointment) const
{
    COleDateTime start{0.0}, finish{0.0};
    BOOL allDay = FALSE;
    PlannerReadDate(m_CapturedProps, CKTAppointment::kPropertyStart, start);
    PlannerReadDate(m_CapturedProps, CKTAppointment::kPropertyFinish, finish);
    PlannerReadBool(m_CapturedProps, CKTAppointment::kPropertyAllDay, allDay);
    // An appointment dragged away and back to its old times counts as unchanged, which spares it
    // an update. The flags are compared as truth values because a BOOL may hold any non-zero
    // number.
    return start == appointment->GetStart() && finish == appointment->GetFinish() &&
           (allDay != FALSE) == (appointment->IsAllDay() != FALSE);
}

void CKTPlannerView::StopCapture()
{
    m_nDragFeedback = kFeedbackNone;
    m_nCaptureStartArea = m_nCaptureArea = 0;
    m_CaptureStartResource = m_CaptureResource = 0;
    m_dtCaptureStart = m_dtCaptureCurrent = COleDateTime(0.0);
    // The capture ends here: a query the commit runs must not cancel it.
    CKTAppointment* appointment = m_pCapturedApp;
    const BOOL changed = m_bCapturedChanged;
    const COleDateTime formerStart = m_dtCapturedStart;
    m_pCapturedApp = nullptr;
    m_nCapturedHit = 0;
    m_bCapturedChanged = FALSE;
    m_dtCapturedStart = COleDateTime(0.0);
    if (appointment != nullptr && changed && m_pPlanner != nullptr) {
        // The hold lasts to the end of this block, so it covers the update, a possible rollback
        // and the repainting.
        const CKTPlannerManagerCtrl::QueryHold hold(*m_pPlanner);
        // The update runs only if the times really differ. A refused one puts the old times back,
        // so the lines below read whichever interval won.
        if (!HasSavedTimes(appointment) && !CommitCapturedAppointment(appointment, formerStart)) {
            ApplySavedTimes(appointment);
        }
        const COleDateTime first = appointment->GetStart();
        COleDateTime last = appointment->GetFinish();
        if (last == first) last = first + GetMinimumSpan();
        // The selection ends one second before the finish, so it stays out of the next slot: 10:00
        // to 11:00 selects up to 10:59:59. A zero-length appointment is first widened by the
        // minimum span, which keeps the end from falling before the start.
        SetSelection(first, last - COleDateTimeSpan(0, 0, 0, 1), FALSE);
        AdjustAppointments();
        RedrawPlanner();
        m_pPlanner->UpdateCalendarsMarks(nullptr, TRUE);
    }
    // Emptied last, because both the comparison and the rollback above read it.
    m_CapturedProps.RemoveAll();
}

void CKTPlannerView::RestoreCapturedAppointment()
{
    // Puts the times back but keeps the capture and its record. CancelCapture calls this first and
    // then drops them.
    if (m_pCapturedApp != nullptr && m_bCapturedChanged) ApplySavedTimes(m_pCapturedApp);
}

void CKTPlannerView::CancelCapture()
{
    // Has to come before the lines below, which discard the saved times and the pointer it works
    // on. Unlike StopCapture, nothing is committed, and the capture dates, areas and resources are
    // left as they are.
    RestoreCapturedAppointment();
    m_CapturedProps.RemoveAll();
    m_pCapturedApp = nullptr;
    m_nCapturedHit = 0;
    m_bCapturedChanged = FALSE;
    m_dtCapturedStart = COleDateTime(0.0);
}

// ---- drag feedback ----

void CKTPlannerView::ClearDragFeedback()
{
    // Occurrences the query made belong to the preview, not the storage.
    if (m_pDragStorage != nullptr) {
        CKTAppointmentArray stored;
        // The stored list tells the two kinds of pointer apart: those in it go with the storage,
        // the others are deleted here. This must happen before the storage is deleted, while its
        // list can still be compared.
        m_pDragStorage->QueryAll(stored);
        for (INT_PTR i = 0; i < m_arDragApps.GetSize(); ++i) {
            BOOL own = FALSE;
            for (INT_PTR k = 0; k < stored.GetSize() && !own; ++k) own = stored[k] == m_arDragApps[i];
            if (!own) delete m_arDragApps[i];
        }
    }
    delete m_pDragStorage;
    m_pDragStorage = nullptr;
    m_arDragApps.RemoveAll();
}

DROPEFFECT CKTPlannerView::OnDragOver(COleDataObject* data, DWORD keyState, CPoint point)
{
    DROPEFFECT effect = GetDropEffectAt(keyState, point);
    const DROPEFFECT last = GetDragDropEffect();
    // Taken before m_dtCaptureCurrent is updated, so that it describes the position at the
    // previous call.
    const BOOL matched = IsCaptureMatched();
    m_nDragFeedback = kFeedbackNone;
    BOOL moved = FALSE;
    if (effect != DROPEFFECT_NONE) {
        const COleDateTime date = GetDateFromPoint(point);
        if (date != COleDateTime(0.0) && date != m_dtCaptureCurrent) {
            m_dtCaptureCurrent = date;
            moved = TRUE;
        }
    }
    // With the same effect over the same date the preview is still right, so it is kept instead of
    // being rebuilt on each drag message.
    if (effect == last && !moved) {
        if (IsCaptureMatched() == matched) return effect;
        m_nDragFeedback = kFeedbackAdjust;
        return effect;
    }
    // The old preview goes before the new storage is assigned, since overwriting the pointer would
    // leak it.
    ClearDragFeedback();
    m_pDragStorage = new CKTAppointmentStorage;
    if (effect == DROPEFFECT_NONE) {
        m_nDragFeedback = kFeedbackAdjust;
        return DROPEFFECT_NONE;
    }
    CKTAppointmentArray copies;
    // During this view's own drag the copies are read with the zero date as target and shifted
    // below. Otherwise the date under the pointer is passed as the target.
    const COleDateTime target = IsDragDrop() ? COleDateTime(0.0) : m_dtCaptureCurrent;
    if (m_pPlanner == nullptr || !m_pPlanner->ReadDragAppointments(data, copies, target)) return DROPEFFECT_NONE;
    if (IsDragDrop()) {
        // The shift is the distance travelled, not the pointer's date: grabbed on the 3rd and held
        // over the 5th, each copy moves by two days and the copies keep their spacing.
        m_pPlanner->OffsetAppointments(copies, m_dtCaptureCurrent - m_dtCaptureStart, TRUE);
    }
    for (INT_PTR i = 0; i < copies.GetSize(); ++i) {
        copies[i]->SetSelected(TRUE);
        // A copy that the storage refuses is still owned by this loop and is deleted here.
        if (!m_pDragStorage->Add(copies[i])) delete copies[i];
    }
    // The preview shows what the query returns for the visible range, which can include
    // occurrences that the storage does not hold. ClearDragFeedback sorts out who deletes them.
    m_pDragStorage->Query(m_arDragApps, m_DateStart, m_DateEnd);
    const DROPEFFECT plain = GetDropEffect(keyState, point);
    if (plain != effect) {
        if (plain == DROPEFFECT_NONE) {
            // The effect turned out to be none after the preview was built, so the preview is
            // removed again and the view is only asked to adjust.
            ClearDragFeedback();
            m_nDragFeedback = kFeedbackAdjust;
            return DROPEFFECT_NONE;
        }
        effect = plain;
    }
    m_nDragFeedback = kFeedbackAdjust;
    return effect;
}

void CKTPlannerView::SelectToRowEnd(const COleDateTime& target, BOOL home, BOOL shift)
{
    if (!shift) {
        m_Date = target;
        SetSelection(target, target, TRUE);
    } else if (home) {
        // The former date has to be copied before m_Date is overwritten, as it becomes the far end
        // of the range. From the 7th with a target of the 5th, the selection is the 5th to the
        // 7th.
        const COleDateTime previous = m_Date;
        m_Date = target;
        SetSelection(target, previous, TRUE);
    } else {
        // Towards the end of the row, the range starts at midnight of the day where the selection
        // ended. m_Date moves to that day and not to the target.
        m_Date = PlannerMidnightOf(m_SelEnd);
        SetSelection(m_Date, target, TRUE);
    }
}
