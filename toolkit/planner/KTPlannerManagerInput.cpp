// The planner window's input: the mouse capture and the start of a drag,
// buttons, wheel, scrolling, keys (Tab, Shift+Tab and F2 among the
// appointments), cancel mode, gestures, the timer and settings messages,
// the background of collapsed compact scroll bars;
// everything else the current view decides.
#include <algorithm>
#include <utility>

#include "platform/afxwin/CWeakWnd.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/planner/KTAppointmentEdit.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/KTPlannerManagerView.h"
#include "toolkit/planner/KTPlannerMessages.h"
#include "toolkit/planner/KTPlannerView.h"
#include "toolkit/planner/views/KTPlannerViewDay.h"

namespace {

// Hit codes the view's HitTest can return for captions; OnLButtonDown turns them into the owner's
// caption messages and NavigateFromCaption picks its branch by them.
constexpr int kDayCaptionHit = 7;
constexpr int kWeekCaptionHit = 8;

// The week and month types fall outside: they switch view on a caption click and have no time line
// to refresh.
BOOL IsDayKind(int type)
{
    return type == CKTPlannerManagerCtrl::kDay || type == CKTPlannerManagerCtrl::kWorkWeek ||
           type == CKTPlannerManagerCtrl::kMulti || type == CKTPlannerManagerCtrl::kSchedule;
}

// The status counts too, so going from a null date to a valid one is a change even if the stored
// numbers happen to match.
BOOL SameInstant(const COleDateTime& first, const COleDateTime& second)
{
    return first.GetStatus() == second.GetStatus() && first == second;
}

}  // namespace

// ---- the capture ----

void CKTPlannerManagerCtrl::StartCapture()
{
    // A second call must not run on: SetCapture would then return this very window as the previous
    // holder, and the start point of the running drag would be lost.
    if (m_bCaptured) return;
    // Where the press happened, wherever the pointer went since.
    CPoint cursor;
    // The handled point is already in client coordinates; the cursor position is in screen
    // coordinates and needs converting.
    if (!GetHandledMousePoint(cursor)) {
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
    }
    m_ptCaptureStart = m_ptCaptureCurrent = cursor;
    if (m_pCurrentView != nullptr) m_pCurrentView->StartCapture();
    // The window that held the capture before is kept so that StopCapture can hand it back.
    m_pWndPrevCapture = SetCapture();
    m_bCaptured = TRUE;
}

void CKTPlannerManagerCtrl::StopCapture()
{
    if (!m_bCaptured) return;
    // The flag falls before ReleaseCapture, which sends WM_CAPTURECHANGED at once: a nested call
    // to this method then returns at the test above.
    m_bCaptured = FALSE;
    ::ReleaseCapture();
    if (m_pWndPrevCapture != nullptr) {
        m_pWndPrevCapture->SetCapture();
        m_pWndPrevCapture = nullptr;
    }
    if (m_pCurrentView != nullptr) m_pCurrentView->StopCapture();
    // With both points equal the drag distance is zero, so no drag can start from a finished
    // capture.
    m_ptCaptureStart = m_ptCaptureCurrent = CPoint(0, 0);
}

BOOL CKTPlannerManagerCtrl::GetHandledMousePoint(CPoint& point) const
{
    // TRUE only while WindowProc is inside a mouse message; otherwise the caller's point stays as
    // it was and StartCapture asks the system for the cursor.
    if (!m_bHandlingMouse) return FALSE;
    point = m_ptHandledMouse;
    return TRUE;
}

BOOL CKTPlannerManagerCtrl::IsDragStartPossible() const
{
    // One drag at a time, and the view has the last word on whether it can start one now.
    if (m_bDragDrop || m_pCurrentView == nullptr || !m_pCurrentView->CanStartDragDrop()) return FALSE;
    // Something must be selected, and the pointer must have left the press point by more than the
    // drag threshold, so that a shaky click does not become a drag.
    return !m_lsSelectedApps.IsEmpty() && CKTGlobalUtils::IsDragDistanceExceeded(m_ptCaptureCurrent, m_ptCaptureStart);
}

// ---- hit tests ----

int CKTPlannerManagerCtrl::HitTest(CPoint point) const
{
    // Without a view the three hit tests answer kHitNowhere, so callers need no null check of
    // their own.
    return m_pCurrentView != nullptr ? m_pCurrentView->HitTest(point) : CKTPlannerView::kHitNowhere;
}

int CKTPlannerManagerCtrl::HitTestArea(CPoint point) const
{
    return m_pCurrentView != nullptr ? m_pCurrentView->HitTestArea(point) : CKTPlannerView::kHitNowhere;
}

int CKTPlannerManagerCtrl::HitTestAppointment(CPoint point) const
{
    return m_pCurrentView != nullptr ? m_pCurrentView->HitTestAppointment(point) : CKTPlannerView::kHitNowhere;
}

// ---- mouse ----

void CKTPlannerManagerCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    if (m_pCurrentView == nullptr) {
        Default();
        return;
    }
    const CWeakWnd self(this);
    SetFocus();
    if (!self) return;  // the window that lost the focus closed this one
    const int hit = m_pCurrentView->HitTest(point);
    // A day caption is recognised in two ways: by the general code in any view, or by the day
    // view's own code in the day types other than the schedule.
    const BOOL dayCaption = hit == kDayCaptionHit || (hit == CKTPlannerViewDay::kHitDayCaptions && IsDayKind(m_Type) &&
                                                      m_Type != kSchedule);
    KTRegisteredMessage* ask = dayCaption                                                ? &DAVI_PLANNER_DAYCAPTION_CLICK
                               : hit == kWeekCaptionHit                                  ? &DAVI_PLANNER_WEEKCAPTION_CLICK
                               : hit == CKTPlannerView::kHitUpIcon || hit == CKTPlannerView::kHitDownIcon ? &DAVI_PLANNER_ICONUPDOWN_CLICK
                                                                                         : nullptr;
    if (ask != nullptr && m_bNotifyParent) {
        // Both icons share one message, so its WPARAM carries the hit code to tell up from down;
        // the caption messages carry 0.
        const WPARAM code = ask == &DAVI_PLANNER_ICONUPDOWN_CLICK ? static_cast<WPARAM>(hit) : 0;
        // A nonzero answer means the owner has dealt with the click: the view does not see it and
        // no capture starts.
        if (NotifyParent(*ask, code, 0) != 0) return;
    }
    // What the owner left alone navigates in the week and month types, the icons included; in the
    // other types the click goes on to the view below.
    if ((m_Type == kWeek || m_Type == kMonth) && ask != nullptr) {
        NavigateFromCaption(hit, point);
        return;
    }
    const COleDateTime date = m_pCurrentView->GetDate();
    // The capture starts only for a press the view has taken, so a declined one leaves the mouse
    // free.
    if (m_pCurrentView->OnLButtonDown(flags, point)) {
        StartCapture();
    } else {
        Default();
    }
    // The date read before the press is compared with the present one, so OnDateChanged runs only
    // for a real change. The view is tested again because its handler ran in between.
    if (m_pCurrentView != nullptr && !SameInstant(date, m_pCurrentView->GetDate())) OnDateChanged();
}

// A week or month view switches to the day view of the date under the
// point, or shows the week of a week-bar row.
void CKTPlannerManagerCtrl::NavigateFromCaption(int hit, CPoint point)
{
    // Redraw is switched only for a visible window: WM_SETREDRAW with TRUE would make a hidden one
    // visible.
    const BOOL visible = IsWindowVisible();
    if (visible) SetRedraw(FALSE);
    if (hit == kWeekCaptionHit) {
        const int row = m_pCurrentView->GetWeekFromPoint(point);
        if (row >= 0) {
            // Rows count from 0 at the view's first date. If that is 1 June, row 2 gives 1 + 14 =
            // 15 June, and the interval runs to 21 June, both ends included. A negative row
            // changes nothing.
            const COleDateTime first = m_pCurrentView->GetDateStart() + COleDateTimeSpan(7 * row, 0, 0, 0);
            SetDateInterval(first, first + COleDateTimeSpan(6, 0, 0, 0), TRUE);
        }
    } else {
        // Both dates are read before SetType, while the layout that was clicked is still the
        // current one.
        const COleDateTime date = m_pCurrentView->GetDateFromPoint(point);
        const COleDateTime current = m_pCurrentView->GetDate();
        const BOOL nullDate = date.GetStatus() == COleDateTime::null;
        // On each path TRUE is passed once, to the last call made: to SetDate where one follows,
        // otherwise to SetType. Dates of different status are not compared by value.
        if (date.GetStatus() != current.GetStatus()) {
            SetType(kDay, FALSE);
            SetDate(date, TRUE);
        } else if (date.GetStatus() != COleDateTime::valid) {
            // Both dates have the same non-valid status here. If they are null there is no day to
            // go to, so just the type changes.
            SetType(kDay, nullDate);
            if (!nullDate) SetDate(date, TRUE);
        } else if (date == current) {
            SetType(kDay, TRUE);
        } else {
            SetType(kDay, FALSE);
            SetDate(date, TRUE);
        }
    }
    // Changes made while redraw was off did not reach the screen, so the whole window is erased
    // and painted again at once.
    if (visible) {
        SetRedraw(TRUE);
        UpdateWindow();
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

void CKTPlannerManagerCtrl::OnMouseMove(UINT flags, CPoint point)
{
    if (m_pCurrentView != nullptr && m_bCaptured) {
        // IsDragStartPossible measures from this point, so it has to be stored before the test
        // below.
        m_ptCaptureCurrent = point;
        if ((flags & MK_LBUTTON) != 0 && IsDragStartPossible()) {
            // The drag takes the mouse from here: the capture ends first.
            StopCapture();
            StartDragDrop();
        }
    }
    // The view gets the move even after a drag was started, and is tested again because
    // StartDragDrop ran in between.
    if (m_pCurrentView == nullptr || !m_pCurrentView->OnMouseMove(flags, point)) Default();
}

void CKTPlannerManagerCtrl::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_pCurrentView == nullptr) {
        Default();
        return;
    }
    // The flag and both ends of the dragged span are read first, since StopCapture clears the flag
    // and tells the view that its capture is over.
    const BOOL captured = m_bCaptured;
    const COleDateTime start = m_pCurrentView->GetCaptureStart();
    const COleDateTime current = m_pCurrentView->GetCaptureCurrent();
    StopDragDrop();
    StopCapture();
    if (!m_pCurrentView->OnLButtonUp(flags, point)) Default();
    // A time interval is reported only after a captured drag across different instants with no
    // appointment selected; a plain click or a moved appointment ends here.
    if (!captured || SameInstant(start, current) || !m_lsSelectedApps.IsEmpty()) return;
    COleDateTime earlier = start < current ? start : current;
    COleDateTime later = start < current ? current : start;
    // In the day types both ends are starts of cells, so the last cell's length is added. With a
    // minimum span of 30 minutes, dragging from 9:00 to 10:30, or back from 10:30 to 9:00, reports
    // 9:00 to 11:00.
    if (IsDayKind(m_Type)) later += m_pCurrentView->GetMinimumSpan();
    OnSelectTimeInterval(earlier, later);
}

void CKTPlannerManagerCtrl::OnRButtonDown(UINT flags, CPoint point)
{
    if (m_pCurrentView == nullptr) {
        Default();
        return;
    }
    SetFocus();
    const COleDateTime date = m_pCurrentView->GetDate();
    if (!m_pCurrentView->OnRButtonDown(flags, point)) Default();
    // Unlike the left button, the right one takes no capture here; a press that moves the date is
    // still reported.
    if (m_pCurrentView != nullptr && !SameInstant(date, m_pCurrentView->GetDate())) OnDateChanged();
}

void CKTPlannerManagerCtrl::OnSelectTimeInterval(const COleDateTime& start, const COleDateTime& end)
{
    // Only a CKTPlannerManagerView as the parent hears of the interval; under another parent the
    // call does nothing.
    if (auto* host = dynamic_cast<CKTPlannerManagerView*>(GetParent())) host->OnSelectTimeDelta(start, end);
}

void CKTPlannerManagerCtrl::OnContextMenu(CWnd* window, CPoint point)
{
    auto* host = dynamic_cast<CKTPlannerManagerView*>(GetParent());
    if (host == nullptr) {
        Default();
        return;
    }
    // WM_CONTEXTMENU gives -1, -1 when the menu was asked for by key, so there is no pointer
    // position to use.
    if (point == CPoint(-1, -1) && m_pCurrentView != nullptr) {
        // From the keyboard: the menu opens at the first selected
        // appointment, else at the selected span.
        const CRect shown = m_pCurrentView->GetViewRect();
        CRect place;
        if (!m_lsSelectedApps.IsEmpty()) {
            const CRect bound = m_lsSelectedApps.GetHead()->GetBoundRect(TRUE);
            // The visible part is preferred, so that the menu opens inside the view. An
            // appointment scrolled fully out of it keeps its own rectangle.
            if (!place.IntersectRect(&bound, &shown)) place = bound;
        } else {
            const CRect span = SelectedSpanRect();
            // A span out of sight keeps its left and right, but takes the top and bottom of the
            // view.
            if (!place.IntersectRect(&span, &shown)) place.SetRect(span.left, shown.top, span.right, shown.bottom);
        }
        // If no place was found, the point goes on as -1, -1 and the host can still tell that the
        // keyboard asked.
        if (!place.IsRectNull()) {
            ClientToScreen(&place);
            point = place.TopLeft();
        }
    }
    host->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window != nullptr ? window->GetSafeHwnd() : nullptr),
                      MAKELPARAM(point.x, point.y));
}

// The view's cells from the selection's start to its end, in order (an
// end after the start stops just before it).
CRect CKTPlannerManagerCtrl::SelectedSpanRect() const
{
    COleDateTime first = m_pCurrentView->GetSelectionStart();
    COleDateTime last = m_pCurrentView->GetSelectionEnd();
    if (last < first) std::swap(first, last);
    // The end is exclusive. A selection of 9:00 to 10:00 becomes 9:00:00 to 9:59:59, so the cell
    // that starts at 10:00 stays out. Equal ends are left alone, or the span would turn round.
    if (first < last) last -= COleDateTimeSpan(0, 0, 0, 1);
    const CRect from = m_pCurrentView->GetDayRect(first);
    const CRect to = m_pCurrentView->GetDayRect(last);
    // When one end has no cell in the view, the other end's cell stands for the whole span; with
    // neither, the result is empty.
    if (from.IsRectEmpty()) return to;
    if (to.IsRectEmpty()) return from;
    CRect span;
    span.UnionRect(&from, &to);
    return span;
}

void CKTPlannerManagerCtrl::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (m_pCurrentView == nullptr || !m_pCurrentView->OnLButtonDblClk(flags, point)) Default();
    // The owner is told whether or not the view took the double click.
    if (m_bNotifyParent) NotifyParent(DAVI_PLANNER_LBUTTONDBLCLK, flags, MAKELPARAM(point.x, point.y));
}

BOOL CKTPlannerManagerCtrl::OnMouseWheel(UINT flags, short delta, CPoint)
{
    if (m_pCurrentView == nullptr) return FALSE;
    // Editing ends before the view can scroll its appointments away from under the edit window.
    m_pCurrentView->EndEditing();
    const COleDateTime date = m_pCurrentView->GetDate();
    const BOOL handled = m_pCurrentView->OnMouseWheel(flags, delta);
    // Scrolling reports a new date in the week and month types only; OnVScroll and OnGesturePan
    // keep the same rule.
    if (handled && (m_Type == kWeek || m_Type == kMonth) && !SameInstant(date, m_pCurrentView->GetDate())) {
        OnDateChanged();
    }
    return handled;
}

void CKTPlannerManagerCtrl::OnVScroll(UINT code, UINT position, CScrollBar* scrollBar)
{
    if (m_pCurrentView == nullptr) {
        Default();
        return;
    }
    const COleDateTime date = m_pCurrentView->GetDate();
    m_pCurrentView->OnVScroll(code, position, scrollBar);
    if ((m_Type == kWeek || m_Type == kMonth) && !SameInstant(date, m_pCurrentView->GetDate())) OnDateChanged();
}

void CKTPlannerManagerCtrl::OnHScroll(UINT code, UINT position, CScrollBar* scrollBar)
{
    if (m_pCurrentView == nullptr) {
        Default();
        return;
    }
    // Sideways scrolling does not compare dates, so it never calls OnDateChanged from here.
    m_pCurrentView->OnHScroll(code, position, scrollBar);
}

BOOL CKTPlannerManagerCtrl::OnSetCursor(CWnd*, UINT, UINT)
{
    if (m_pCurrentView != nullptr && m_pCurrentView->OnSetCursor()) return TRUE;
    return static_cast<BOOL>(Default());
}

// Also called directly by HandleMessage to break off a running capture. StopCapture does nothing
// when none is held, so the method may run at any time.
void CKTPlannerManagerCtrl::OnCancelMode()
{
    if (m_pCurrentView != nullptr) m_pCurrentView->EndEditing();
    StopDragDrop();
    StopCapture();
    Default();
}

void CKTPlannerManagerCtrl::OnTimer(UINT_PTR id)
{
    if (m_pCurrentView == nullptr || !m_pCurrentView->OnTimer(id)) Default();
}

void CKTPlannerManagerCtrl::OnSize(UINT type, int width, int height)
{
    CKTWnd::OnSize(type, width, height);
    // The layout follows the base class's own handling of the new size.
    AdjustLayout(TRUE);
}

void CKTPlannerManagerCtrl::OnSettingChange(UINT flags, LPCSTR section)
{
    // During a capture the layout stays as it is, so the cells do not shift under the pointer in
    // the middle of a drag.
    if (!m_bCaptured) AdjustLayout(TRUE);
    CKTWnd::OnSettingChange(flags, section);
}

LRESULT CKTPlannerManagerCtrl::OnTimeChange(WPARAM, LPARAM)
{
    // A changed system clock is treated as a tick of the time line's timer, so the line need not
    // wait for the next tick.
    if (m_pCurrentView != nullptr && IsDayKind(m_Type)) m_pCurrentView->OnTimer(CKTPlannerViewDay::kTimeLineTimerId);
    return 0;
}

LRESULT CKTPlannerManagerCtrl::OnSetPlannerFont(WPARAM wParam, LPARAM)
{
    // The view gets the bare handle; nothing here copies or deletes it.
    if (m_pCurrentView != nullptr) m_pCurrentView->SetFont(reinterpret_cast<HFONT>(wParam));
    AdjustLayout(TRUE);
    return 0;
}

LRESULT CKTPlannerManagerCtrl::OnGetPlannerFont(WPARAM, LPARAM)
{
    return m_pCurrentView != nullptr ? reinterpret_cast<LRESULT>(m_pCurrentView->GetFont()) : 0;
}

BOOL CKTPlannerManagerCtrl::OnGesturePan(POINT from, POINT to, SIZE&)
{
    if (m_pCurrentView == nullptr) return FALSE;
    m_pCurrentView->EndEditing();
    // The bars' window rectangles are in screen coordinates, so the points are converted for them;
    // the view below still gets the client points.
    CPoint screenFrom(from), screenTo(to);
    ClientToScreen(&screenFrom);
    ClientToScreen(&screenTo);
    for (CKTScrollBar* bar : {&m_wndScrollVert, &m_wndScrollHeader}) {
        if (bar->GetSafeHwnd() == nullptr || !bar->IsWindowVisible()) continue;
        CRect rect;
        bar->GetWindowRect(rect);
        // A bar under the start of the gesture that scrolls takes it, and the view must not pan as
        // well. If PanScroll returns 0, the search goes on and the view gets its turn.
        if (rect.PtInRect(screenFrom) && bar->PanScroll(screenFrom, screenTo) != 0) return FALSE;
    }
    const COleDateTime date = m_pCurrentView->GetDate();
    const BOOL handled = m_pCurrentView->OnGesturePan(CPoint(from), CPoint(to));
    if (handled && (m_Type == kWeek || m_Type == kMonth) && !SameInstant(date, m_pCurrentView->GetDate())) {
        OnDateChanged();
    }
    return handled;
}

// ---- keys ----

BOOL CKTPlannerManagerCtrl::IsShownAppointment(const CKTAppointment* appointment)
{
    if (appointment == nullptr) return FALSE;
    // An appointment with an empty draw map has no rectangles to judge by, so its own visibility
    // flag is asked; otherwise it counts as shown if its bounding rectangle has an area.
    return const_cast<CKTAppointment*>(appointment)->GetDrawMap().IsEmpty() ? appointment->IsVisibleDraw(COleDateTime(0.0))
                                                                            : !appointment->GetBoundRect(TRUE).IsRectEmpty();
}

void CKTPlannerManagerCtrl::GetShownAppointments(CKTAppointmentArray& shown) const
{
    shown.RemoveAll();
    // The order of the query is kept, and it is the order in which Tab walks.
    for (INT_PTR i = 0; i < m_arQueryApps.GetSize(); ++i) {
        if (IsShownAppointment(m_arQueryApps[i])) shown.Add(m_arQueryApps[i]);
    }
}

// Returns TRUE when the key was used, which keeps OnKeyDown from passing it on. FALSE comes back
// only when no appointment is shown.
BOOL CKTPlannerManagerCtrl::TabToAppointment(BOOL backwards)
{
    CKTAppointmentArray shown;
    GetShownAppointments(shown);
    if (shown.IsEmpty()) return FALSE;
    CKTAppointment* target = nullptr;
    const INT_PTR selected = m_lsSelectedApps.GetCount();
    if (selected == 0) {
        target = shown[backwards ? shown.GetSize() - 1 : 0];
    } else if (selected == 1) {
        CKTAppointment* current = m_lsSelectedApps.GetHead();
        if (shown.GetSize() > 1) {
            INT_PTR index = -1;
            for (INT_PTR i = 0; i < shown.GetSize() && index < 0; ++i) {
                if (shown[i] == current) index = i;
            }
            // With three shown and the last selected, Tab gives 2 + 1 = 3, past the end: the
            // selection is cleared and the next Tab starts at the first. Shift+Tab from index 0
            // gives -1 and does the same. A selected appointment that is not shown starts from the
            // near end.
            const INT_PTR next = index < 0 ? (backwards ? shown.GetSize() - 1 : 0) : index + (backwards ? -1 : 1);
            if (next >= 0 && next < shown.GetSize()) target = shown[next];
            // TRUE is passed only when nothing new gets selected; otherwise SelectAppointment
            // below follows with its own TRUE.
            ClearAppointmentSelection(target == nullptr);
            if (target == nullptr) return TRUE;
        } else {
            target = current;
        }
    } else {
        // Several selected shrink to one: the head when going back, the tail when going forward.
        // The target is read before the list is cleared.
        target = backwards ? m_lsSelectedApps.GetHead() : m_lsSelectedApps.GetTail();
        ClearAppointmentSelection(FALSE);
    }
    if (!target->IsSelected()) {
        // The window switches the storage (and the view, when it shows
        // resources) to the target's resource before selecting it.
        if (target->GetResourceID() != m_pCurrentView->GetCurrentResourceID()) {
            SetCurrentResourceID(target->GetResourceID(), FALSE, TRUE);
        }
        SelectAppointment(target, TRUE, TRUE);
        EnsureVisible(target, TRUE);
    }
    return TRUE;
}

BOOL CKTPlannerManagerCtrl::EditFirstSelected()
{
    if (m_lsSelectedApps.IsEmpty()) return FALSE;
    CKTAppointment* target = m_lsSelectedApps.GetHead();
    if (m_lsSelectedApps.GetCount() > 1) {
        // The target was taken from the list above, because clearing empties it. One selected
        // appointment is also what PreTranslateMessage needs to find the edit.
        ClearAppointmentSelection(FALSE);
        SelectAppointment(target, TRUE, TRUE);
    }
    // Scrolling comes first, so that the edit rectangle is taken from where the appointment ends
    // up.
    EnsureVisible(target, TRUE);
    target->SetEditRectFromFirst();
    m_pCurrentView->EditAppointment(target);
    // FALSE if no edit was opened, and F2 then goes to the default handling.
    return target->GetEdit() != nullptr;
}

void CKTPlannerManagerCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (m_pCurrentView == nullptr) {
        Default();
    } else {
        const COleDateTime date = m_pCurrentView->GetDate();
        const COleDateTime start = m_pCurrentView->GetSelectionStart();
        const COleDateTime end = m_pCurrentView->GetSelectionEnd();
        // The view's key may tell the owner, who may close the planner.
        const CWeakWnd self(this);
        const BOOL handled = m_pCurrentView->OnKeyDown(key, repeat, flags);
        if (!self || m_pCurrentView == nullptr) return;
        // VK_PRIOR to VK_DOWN covers Page Up, Page Down, End, Home and the arrows. If such a key
        // moved the time selection, the appointments lose theirs.
        if (handled && key >= VK_PRIOR && key <= VK_DOWN &&
            (!SameInstant(start, m_pCurrentView->GetSelectionStart()) ||
             !SameInstant(end, m_pCurrentView->GetSelectionEnd()))) {
            ClearAppointmentSelection(TRUE);
        }
        BOOL done = handled;
        // Tab and F2 act among the appointments only if the view has not used the key itself. A
        // negative key state means that Shift is down.
        if (self && !handled && key == VK_TAB) done = TabToAppointment(::GetKeyState(VK_SHIFT) < 0);
        if (self && !handled && key == VK_F2) done = EditFirstSelected();
        if (!self) return;
        if (!done) Default();
        // Default may also run foreign code, so the window is tested once more before its members
        // are read.
        if (!self) return;
        if (m_pCurrentView != nullptr && !SameInstant(date, m_pCurrentView->GetDate())) OnDateChanged();
    }
    // The owner hears of the key after it was handled, used or not: the repeat count in the low
    // word, the flags in the high word.
    if (m_bNotifyParent) NotifyParent(DAVI_PLANNER_KEYDOWN, key, MAKELPARAM(repeat, flags));
}

LRESULT CKTPlannerManagerCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The range covers moves and the left, right and middle buttons. The wheel lies outside it,
    // and its point is in screen coordinates.
    if (message < WM_MOUSEMOVE || message > WM_MBUTTONDBLCLK) return HandleMessage(message, wParam, lParam);
    // While a mouse message is handled the view reads its point: a quick
    // hand may be far away by the time the window takes the message.
    const BOOL wasHandling = m_bHandlingMouse;
    // The old values are kept because mouse messages can nest: when the inner one returns, the
    // outer one finds its own point again.
    const CPoint wasPoint = m_ptHandledMouse;
    m_bHandlingMouse = TRUE;
    // The macros keep the sign, which matters during a capture: a pointer left of or above the
    // window has negative coordinates.
    m_ptHandledMouse = CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    const LRESULT result = HandleMessage(message, wParam, lParam);
    m_bHandlingMouse = wasHandling;
    m_ptHandledMouse = wasPoint;
    return result;
}

LRESULT CKTPlannerManagerCtrl::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_bCaptured) {
        if (message == WM_KEYDOWN && (wParam == VK_ESCAPE || wParam == VK_CANCEL)) {
            // The appointment goes back before OnCancelMode, which ends the view's capture. The
            // key itself still goes on to the base class.
            if (!m_bDragDrop && m_pCurrentView != nullptr) m_pCurrentView->RestoreCapturedAppointment();
            OnCancelMode();
        } else if (message >= WM_LBUTTONDBLCLK && message <= WM_MOUSEHWHEEL) {
            // Other buttons, double clicks and the wheel break off the capture; moves and the left
            // button's down and up lie below this range, as the drag itself needs them.
            OnCancelMode();
        }
    }
    if (message == WM_NOTIFY && lParam != 0 && reinterpret_cast<NMHDR*>(lParam)->code == TTN_GETDISPINFOA) {
        // A request that is not answered here goes on to the base class.
        if (AnswerToolTip(reinterpret_cast<NMTTDISPINFOA*>(lParam))) return TRUE;
    }
    if (message == VIVI_UPDATETOOLTIPS) {
        RecreateToolTip(wParam);
        return 0;
    }
    if (message == VIVI_ONGETGESTURECONFIG) return TRUE;
    if (message == VIVI_ON_ERASE_COMPACT_SCROLLBAR) {
        // A collapsed compact bar shows the view's scroll-bar background.
        const auto* info = reinterpret_cast<const DAVI_SCROLLBAR_DRAW_INFO*>(lParam);
        // The message counts as handled even when there is nothing to paint with.
        if (info != nullptr && info->pDC != nullptr && m_pCurrentView != nullptr) {
            m_pCurrentView->EraseScrollBarBackground(info->pDC, CRect(info->rect));
        }
        return TRUE;
    }
    return CKTWnd::WindowProc(message, wParam, lParam);
}

BOOL CKTPlannerManagerCtrl::PreTranslateMessage(MSG* message)
{
    // The tip window sees mouse messages only if they are relayed to it; without tips that is
    // skipped.
    if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr && m_nTipCount > 0) m_pToolTip->RelayEvent(message);
    if (message->message == WM_KEYDOWN && m_lsSelectedApps.GetCount() == 1) {
        CKTAppointmentEdit* edit = m_lsSelectedApps.GetHead()->GetEdit();
        // The open edit gets the clipboard keys before the base class can translate them into
        // something else.
        if (edit != nullptr && edit->GetSafeHwnd() != nullptr &&
            CKTGlobalUtils::ProcessEditClipboardKeys(edit->GetSafeHwnd(), static_cast<UINT>(message->wParam), TRUE)) {
            return TRUE;
        }
    }
    return CKTWnd::PreTranslateMessage(message);
}
