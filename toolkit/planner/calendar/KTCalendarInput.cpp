// The calendar's input: hit tests, mouse selection by click, drag and week
// column, the auto-repeating arrows, the wheel, the keys, the pop-up's key
// and click pre-translation, and the accessibility answers.
#include <algorithm>

#include "platform/afxwin/CWeakWnd.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/planner/calendar/KTCalendar.h"
#include "toolkit/planner/calendar/KTCalendarBar.h"
#include "toolkit/planner/calendar/KTCalendarMonths.h"
#include "toolkit/planner/calendar/KTMonthPickerWnd.h"

namespace {

constexpr UINT kFirstRepeatMs = 300;
constexpr UINT kFastRepeatMs = 100;
constexpr int kSlowRepeats = 10;  // steps at the slow pace after the first
constexpr int kWeekRows = 6;
constexpr LONG kCalendarRole = 10;  // ROLE_SYSTEM_CLIENT

bool IsSelfChild(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == 0; }

// The state that came with the key message being handled.
bool KeyHeld(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

// Keeps the time of day; negative days go back.
COleDateTime AddDays(const COleDateTime& date, int days)
{
    return date + COleDateTimeSpan(days, 0, 0, 0);
}

CString AccessibleDate(const COleDateTime& date) { return date.Format("%d.%m.%Y"); }

}  // namespace

// ---- hit testing ----

COleDateTime CKTCalendar::HitTestDate(CPoint point, int* neighbour, CRect* cell) const
{
    // Both outputs are reset up front, so a miss leaves 0 and an empty rectangle.
    if (neighbour != nullptr) *neighbour = 0;
    if (cell != nullptr) cell->SetRectEmpty();
    for (int index = 0; index < m_grid.shownMonths; ++index) {
        CRect month;
        if (!GetMonthRect(index, month) || !month.PtInRect(point)) continue;
        const COleDateTime first = GetMonthFirstDate(index);
        const KTCalendarMonth shown{first.GetMonth(), first.GetYear()};
        const KTCalendarMonthDays days = LayoutMonthDays(index, month);
        for (int position = 0; position < kCalendarDayCells; ++position) {
            const CRect rect(days.cells[position]);
            if (rect.IsRectEmpty() || !rect.PtInRect(point)) continue;
            // Cells count from 0 and firstCellIndex holds day 1. With firstCellIndex 3 in a 30-day
            // month, position 2 gives day 0 (previous month, -1), position 3 gives day 1, and
            // position 33 gives day 31 (next month, 1).
            const int day = position - days.firstCellIndex + 1;
            if (neighbour != nullptr) {
                *neighbour = day < 1 ? -1 : (day > CKTGlobalUtils::GetDaysInMonth(shown.month, shown.year) ? 1 : 0);
            }
            if (cell != nullptr) *cell = rect;
            const COleDateTime date = KTCalendarCellDate(shown, days.firstCellIndex, position);
            // A day outside the selectable range counts as no day, although neighbour and cell
            // have already been filled in.
            if (IsEmpty(date) || !m_selection.InRange(date)) return COleDateTime(0.0);
            return date;
        }
        // The point is inside this month but on no day cell, so no other month is tried.
        return COleDateTime(0.0);
    }
    return COleDateTime(0.0);
}

int CKTCalendar::HitTestMonthCaption(CPoint point, CRect& caption) const
{
    for (int index = 0; index < m_grid.shownMonths; ++index) {
        CRect month;
        if (!GetMonthRect(index, month) || !month.PtInRect(point)) continue;
        CRect rect(month.left, month.top, month.right, month.top + m_metrics.cell.cy + m_metrics.marginY);
        // Trims both ends of the title row. For a month 160 wide with 20 x 16 cells and a marginY
        // of 4, the caption runs from x 24 to 136 and is 20 high.
        rect.DeflateRect(m_metrics.marginY + m_metrics.cell.cx, 0);
        if (!rect.PtInRect(point)) return -1;
        caption = rect;
        return index;
    }
    return -1;
}

// Returns the first day of the week under the point, or 0.0. With columnOnly just the week-number
// column counts, which is how a week drag starts; otherwise the whole row does, so the drag can go
// on across the days.
COleDateTime CKTCalendar::HitTestWeek(CPoint point, BOOL columnOnly) const
{
    for (int index = 0; index < m_grid.shownMonths; ++index) {
        CRect month;
        if (!GetMonthRect(index, month) || !month.PtInRect(point)) continue;
        const COleDateTime first = GetMonthFirstDate(index);
        const int top = month.top + 2 * m_metrics.marginY + 2 * m_metrics.cell.cy;
        for (int row = 0; row < kWeekRows; ++row) {
            CRect rect(month.left, top + row * m_metrics.cell.cy, month.right, top + (row + 1) * m_metrics.cell.cy);
            if (columnOnly) rect.right = month.left + m_metrics.weekColumnWidth;
            if (!rect.PtInRect(point)) continue;
            const COleDateTime start = CKTGlobalUtils::GetWeekStart(AddDays(first, 7 * row), m_nFirstDayOfWeek);
            // The sixth row is often no week of this month. With weeks from Monday, June 2024 gets
            // 1 July there and is refused, while September 2024 gets 30 September and is accepted.
            if (row == kWeekRows - 1 && start.GetMonth() != first.GetMonth()) return COleDateTime(0.0);
            if (!m_selection.InRange(start)) return COleDateTime(0.0);
            return start;
        }
        return COleDateTime(0.0);
    }
    return COleDateTime(0.0);
}

// ---- mouse ----

void CKTCalendar::OnLButtonDown(UINT flags, CPoint point)
{
    // The base handler can run code that destroys this window; self tells whether members may
    // still be touched.
    const CWeakWnd self(this);
    CKTWnd::OnLButtonDown(flags, point);
    if (!self) return;
    m_bSelectionChanged = FALSE;
    SetFocus();
    // With the capture, moves and the release reach the calendar even when the cursor has left it.
    SetCapture();
    for (const bool next : {false, true}) {
        const CRect button(next ? m_grid.nextButton : m_grid.previousButton);
        if (!button.PtInRect(point)) continue;
        // The first step happens at the press itself; the timer adds the rest until the button is
        // released.
        StepMonth(next);
        m_bAccelerating = TRUE;
        m_nRepeatCount = 0;
        m_bRepeatNext = next;
        m_rectPressed = button;
        SetTimer(kRepeatTimerId, kFirstRepeatMs, nullptr);
        return;
    }
    CRect caption;
    const int pressed = HitTestMonthCaption(point, caption);
    if (pressed >= 0) {
        OpenMonthPicker(pressed, caption);
        return;
    }
    // Flags of an earlier drag must not leak into this one, since CommitDrag and TrackDrag read
    // them.
    m_bWeekDrag = FALSE;
    m_bWeekAligned = FALSE;
    if (m_bShowWeekNumbers && m_bMultipleSelection) {
        const COleDateTime week = HitTestWeek(point, TRUE);
        if (!IsEmpty(week)) {
            m_bWeekDrag = TRUE;
            // Anchor and end are both week starts here, and CommitDrag later widens the range to
            // full weeks.
            m_dragEnd = m_dragAnchor = week;
            if ((flags & MK_CONTROL) == 0) ClearSelection(FALSE, TRUE);
            TrackDrag(flags, point);
            return;
        }
    }
    int neighbour = 0;
    const COleDateTime date = HitTestDate(point, &neighbour);
    if (IsEmpty(date)) return;
    m_dragEnd = m_dragAnchor = date;
    // Single selection picks the day at the press. A neighbour day also turns the page, in either
    // mode, because it belongs to another month.
    if (!m_bMultipleSelection || neighbour != 0) {
        const bool commitAtRelease = s_bSelectOnRelease && !m_bMultipleSelection;
        if (neighbour != 0) {
            StepMonth(neighbour > 0);
            if (!commitAtRelease) {
                // An empty anchor tells OnLButtonUp that no drag is under way, so the release does
                // not commit the day again on the page that has just changed.
                m_dragEnd = m_dragAnchor = COleDateTime(0.0);
                SelectDate(date, FALSE, TRUE, TRUE);
                return;
            }
        }
        SelectDate(date, FALSE, TRUE, TRUE);
        if (!commitAtRelease) return;
    }
    // A plain press starts a new selection. With Ctrl the old one stays, and CommitDrag toggles
    // the dragged days within it.
    if ((flags & MK_CONTROL) == 0) {
        m_bSelectionChanged = TRUE;
        ClearSelection(FALSE, TRUE);
    }
    TrackDrag(flags, point);
}

void CKTCalendar::OnLButtonDblClk(UINT flags, CPoint point) { OnLButtonDown(flags, point); }

void CKTCalendar::OnMouseMove(UINT flags, CPoint point)
{
    const CWeakWnd self(this);
    CKTWnd::OnMouseMove(flags, point);
    if (!self) return;
    TrackDrag(flags, point);
}

// Moves the open end of the drag and repaints; the selection itself stays as it is until
// CommitDrag. A point on no day or week keeps the last end.
void CKTCalendar::TrackDrag(UINT flags, CPoint point)
{
    if ((flags & MK_LBUTTON) == 0 || IsEmpty(m_dragAnchor) || !m_bMultipleSelection) return;
    const COleDateTime end = m_bWeekDrag ? HitTestWeek(point, FALSE) : GetDateAtPoint(point);
    if (IsEmpty(end)) return;
    const COleDateTime former = m_dragEnd;
    m_dragEnd = end;
    CRect area = m_rectMonths;
    // The former end is included so that a shrinking range also repaints what it gives up. With
    // anchor 3, former end 12 and new end 8, the span is 9 days, so m_bWholeWeeks still forces the
    // full repaint although 8 - 3 is under a week.
    const long low = std::min({PlannerDayNumber(former), PlannerDayNumber(end), PlannerDayNumber(m_dragAnchor)});
    const long high = std::max({PlannerDayNumber(former), PlannerDayNumber(end), PlannerDayNumber(m_dragAnchor)});
    const bool weeks = m_bWholeWeeks && high - low > 6;
    // One month is enough when both ends lie in it and no week rounding can reach into others.
    if (!m_bWeekDrag && !weeks && former.GetYear() == end.GetYear() && former.GetMonth() == end.GetMonth()) {
        GetMonthRectByDate(end.GetYear(), end.GetMonth(), area);
    }
    RedrawWindow(area, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CKTCalendar::CommitDrag(UINT flags)
{
    if (!m_bMultipleSelection) {
        SelectDate(m_dragAnchor, TRUE, FALSE, FALSE);
        return;
    }
    // The drag may have gone backwards, so the ends are sorted first.
    long low = std::min(PlannerDayNumber(m_dragEnd), PlannerDayNumber(m_dragAnchor));
    long high = std::max(PlannerDayNumber(m_dragEnd), PlannerDayNumber(m_dragAnchor));
    m_bWeekAligned = m_bWeekDrag || (m_bWholeWeeks && high - low > 6);
    if (m_bWeekAligned) {
        // With weeks from Monday, a drag from Wednesday 5 to Thursday 13 June 2024 spans 8 days
        // and becomes Monday 3 to Sunday 16. A span of exactly 6, such as Friday 7 to Thursday 13,
        // is left as dragged.
        low = PlannerDayNumber(CKTGlobalUtils::GetWeekStart(PlannerDateOfDay(low), m_nFirstDayOfWeek));
        high = PlannerDayNumber(CKTGlobalUtils::GetWeekStart(PlannerDateOfDay(high), m_nFirstDayOfWeek)) + 6;
    }
    for (long day = low; day <= high; ++day) {
        const COleDateTime date = PlannerDateOfDay(day);
        // Ctrl toggles day by day: with 10 to 12 selected, dragging over 11 to 14 leaves 10, 13
        // and 14.
        if ((flags & MK_CONTROL) != 0 && IsDateSelected(date)) {
            UnselectDate(date, FALSE, FALSE);
        } else {
            SelectDate(date, TRUE, FALSE, FALSE);
        }
    }
    m_bSelectionChanged = TRUE;
}

void CKTCalendar::OnLButtonUp(UINT flags, CPoint point)
{
    const CWeakWnd self(this);
    CKTWnd::OnLButtonUp(flags, point);
    if (!self) return;
    if (GetCapture() == this) ReleaseCapture();
    KillTimer(kRepeatTimerId);
    const COleDateTime formerFocus = GetFocusDate();
    const bool dragged = !IsEmpty(m_dragAnchor);
    if (dragged) {
        // WM_LBUTTONUP arrives without MK_LBUTTON, and TrackDrag ignores calls that lack it.
        TrackDrag(flags | MK_LBUTTON, point);  // the release point ends the drag
        m_selection.SetFocusDate(GetDateAtPoint(point), m_selection.FocusFollowsSelection());
        CommitDrag(flags);
    }
    const COleDateTime focus = GetFocusDate();
    if (IsEmpty(focus)) {
        // A release away from any day can leave no focus date; the first selected day then takes
        // over so the keys have a place to start.
        if (GetSelectedCount() > 0) m_selection.SetFocusDate(GetSelectedDates().front(), false);
    } else {
        m_selection.SetFocusDate(focus, false);
    }
    // Equal ends mean one choice, which is passed on below; a range yields 0.0 and does not count
    // as a chosen day. Must be read before the next line clears both ends.
    const COleDateTime chosen = m_dragAnchor == m_dragEnd ? m_dragEnd : COleDateTime(0.0);
    m_dragAnchor = m_dragEnd = COleDateTime(0.0);
    m_bWeekDrag = FALSE;
    if (m_bSelectionChanged) {
        // Cleared before the notification, so a handler that causes more input does not find a
        // change still pending.
        m_bSelectionChanged = FALSE;
        if (m_bMultipleSelection) OnSelectionChanged();
    }
    if (dragged) {
        RedrawMonthsArea();
    } else if (!(formerFocus == GetFocusDate())) {
        RedrawDate(formerFocus);
        RedrawDate(GetFocusDate());
    }
    // Inside a bar the bar decides what a chosen day does, so the calendar does not close the
    // pop-up here.
    if (auto* bar = dynamic_cast<CKTCalendarBar*>(GetParent())) {
        if (!IsEmpty(chosen)) bar->OnDateSelected(chosen);
        return;
    }
    if (!IsEmpty(chosen)) {
        ClosePopup(chosen);
    } else if (m_pOwnerDateTime != nullptr && m_bMultipleSelection && GetSelectedCount() > 1 &&
               !IsEmpty(GetFocusDate())) {
        ClosePopup(GetDate());  // a range dragged in a date-time control's pop-up is its answer
    }
}

void CKTCalendar::OnTimer(UINT_PTR id)
{
    if (id != kRepeatTimerId) return;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    // Repeats pause while the cursor is off the pressed arrow and resume when it returns, but the
    // ticks are still counted.
    if (m_rectPressed.PtInRect(cursor)) StepMonth(m_bRepeatNext != FALSE);
    if (!m_bAccelerating) return;
    // Ticks 1 to 10 raise the count from 0 to 10; the 11th, about 3.3 seconds after the press,
    // still steps at the slow pace and then resets the timer to 100 ms.
    if (m_nRepeatCount == kSlowRepeats) {
        m_bAccelerating = FALSE;
        SetTimer(kRepeatTimerId, kFastRepeatMs, nullptr);
    } else {
        ++m_nRepeatCount;
    }
}

BOOL CKTCalendar::OnMouseWheel(UINT, short delta, CPoint)
{
    // While the month picker is open, the months under it must not scroll away.
    if (m_hMonthPicker != nullptr) return FALSE;
    ScrollMonths(CKTGlobalUtils::NormalizeWheelDelta(delta, TRUE));
    return TRUE;
}

BOOL CKTCalendar::OnSetCursor(CWnd* window, UINT hitTest, UINT message)
{
    if (m_bShowWeekNumbers && m_bMultipleSelection) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        // TRUE ends the cursor handling; otherwise the base class would set its own cursor over
        // the week column.
        if (!IsEmpty(HitTestWeek(cursor, TRUE))) {
            ::SetCursor(globalUtils.GetCursorResource17066(GetSafeHwnd()));
            return TRUE;
        }
    }
    return CKTWnd::OnSetCursor(window, hitTest, message);
}

void CKTCalendar::OpenMonthPicker(int index, const CRect& caption)
{
    CPoint centre = caption.CenterPoint();
    ClientToScreen(&centre);
    auto* picker = new CKTMonthPickerWnd(this, index);
    // A picker without a window is deleted here. After success no pointer is kept, and
    // PreTranslateMessage finds the picker through m_hMonthPicker.
    if (!picker->Create(centre)) delete picker;
}

// ---- keys ----

bool CKTCalendar::KeyFocusTarget(UINT key, const COleDateTime& focus, COleDateTime& target)
{
    const bool extend = KeyHeld(VK_SHIFT) && m_bMultipleSelection;
    const bool control = KeyHeld(VK_CONTROL);
    const int length = CKTGlobalUtils::GetDaysInMonth(focus.GetMonth(), focus.GetYear());
    // Keeps the time of day, so Home and End change just the day: from 15 June they give 1 and 30
    // June.
    const auto dayOfMonth = [&](int day) {
        return COleDateTime(focus.GetYear(), focus.GetMonth(), day, focus.GetHour(), focus.GetMinute(),
                            focus.GetSecond());
    };
    switch (key) {
    case VK_PRIOR: PreviousMonth(); return false;
    case VK_NEXT: NextMonth(); return false;
    case VK_END:
        if (extend) ExtendSelection(kExtendEnd);
        target = dayOfMonth(length);
        return !extend;
    case VK_HOME:
        if (extend) ExtendSelection(kExtendHome);
        target = dayOfMonth(1);
        return !extend;
    case VK_LEFT:
    case VK_RIGHT: {
        const bool forward = key == VK_RIGHT;
        if (control) {
            StepMonth(forward);
            return false;
        }
        if (extend) ExtendSelection(forward ? 1 : -1);
        target = AddDays(focus, forward ? 1 : -1);
        return !extend;
    }
    // Reached by the Up and Down keys, as OnKeyDown lets no other keys through; both move by one
    // week.
    default: {
        const bool down = key == VK_DOWN;
        if (extend) ExtendSelection(down ? 7 : -7);
        target = AddDays(focus, down ? 7 : -7);
        return !extend;
    }
    }
}

void CKTCalendar::MoveKeyFocus(const COleDateTime& target)
{
    // The former date is read before it is replaced, because both days need repainting.
    const COleDateTime former = GetFocusDate();
    if (target == former) return;
    m_selection.SetFocusDate(target, m_selection.FocusFollowsSelection());
    SetDate(target);
    RedrawDate(former);
    RedrawDate(target);
}

void CKTCalendar::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    static constexpr UINT kMoveKeys[] = {VK_PRIOR, VK_NEXT, VK_END, VK_HOME, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN};
    const bool moveKey = std::find(std::begin(kMoveKeys), std::end(kMoveKeys), key) != std::end(kMoveKeys);
    if (m_hMonthPicker != nullptr || !moveKey) {
        CKTWnd::OnKeyDown(key, repeat, flags);
        return;
    }
    COleDateTime focus = GetFocusDate();
    // Keys start from the focus, else from the calendar's date. With neither, the first key press
    // puts the focus on the 1st of the current month and does nothing more.
    if (IsEmpty(focus)) focus = GetDate();
    if (IsEmpty(focus)) {
        const COleDateTime now = COleDateTime::GetCurrentTime();
        MoveKeyFocus(COleDateTime(now.GetYear(), now.GetMonth(), 1, now.GetHour(), now.GetMinute(), now.GetSecond()));
        return;
    }
    // In a right-to-left layout the later day lies to the left, so the arrows swap roles before
    // anything else looks at the key.
    if ((GetExStyle() & WS_EX_LAYOUTRTL) != 0 && (key == VK_LEFT || key == VK_RIGHT)) {
        key = key == VK_LEFT ? VK_RIGHT : VK_LEFT;
    }
    COleDateTime target;
    if (!KeyFocusTarget(key, focus, target)) return;
    // Stepping past the dates COleDateTime can hold gives an invalid value, which must not become
    // the focus.
    if (target.GetStatus() != COleDateTime::valid) {
        CKTWnd::OnKeyDown(key, repeat, flags);
        return;
    }
    MoveKeyFocus(target);
}

// count and focus are both input and output: count is the number of days still to walk, and
// ExtendSelection stores the resulting focus afterwards.
void CKTCalendar::ExtendStep(int direction, int& count, COleDateTime& focus)
{
    COleDateTime position = focus;
    for (; count > 0; --count) {
        position = AddDays(position, direction);
        if (IsDateSelected(position)) {
            UnselectDate(position, TRUE, FALSE);
            focus = AddDays(position, direction);
        } else {
            // A day that cannot be selected ends the walk, and the focus stays on the last day
            // reached.
            if (!SelectDate(position, TRUE, FALSE, FALSE)) break;
            focus = position;
        }
    }
}

void CKTCalendar::ExtendSelection(int days)
{
    COleDateTime focus = GetFocusDate();
    if (IsEmpty(focus) || GetSelectedCount() == 0) return;
    // Home and End become day counts before the sign is read. From the 15th of a 30-day month they
    // give -14 and 15.
    if (days == kExtendHome) days = 1 - focus.GetDay();
    if (days == kExtendEnd) days = CKTGlobalUtils::GetDaysInMonth(focus.GetMonth(), focus.GetYear()) - focus.GetDay();
    if (days == 0) return;
    const int direction = days > 0 ? 1 : -1;
    int count = std::abs(days);
    const std::vector<COleDateTime> selected = GetSelectedDates();
    // Walking forward from the first selected day, or back from the last, shrinks the range. The
    // reference points into the local copy, so unselecting days does not disturb it.
    const COleDateTime& edge = direction > 0 ? selected.front() : selected.back();
    // With 10 to 14 selected and the focus on 10, one step forward unselects 10 and puts the focus
    // on 11. From 14 the same step selects 15 instead. A lone selected day is never given up here.
    if (selected.size() > 1 && PlannerDayNumber(focus) == PlannerDayNumber(edge)) {
        UnselectDate(focus, FALSE, FALSE);
        focus = AddDays(focus, direction);
        --count;
    }
    ExtendStep(direction, count, focus);
    m_selection.SetFocusDate(focus, false);
    // Repaint and notification come once, after the whole walk, not for each day.
    RedrawArea(nullptr, TRUE);
    OnSelectionChanged();
}

// ---- pre-translation ----

BOOL CKTCalendar::PreTranslateMessage(MSG* msg)
{
    // The month picker never takes the focus: its keys arrive here.
    if (msg->message == WM_KEYDOWN && m_hMonthPicker != nullptr) {
        // Looks up a window object that already exists and creates no temporary one; the cast then
        // confirms that it is a picker.
        auto* picker = dynamic_cast<CKTMonthPickerWnd*>(CWnd::FromHandlePermanent(m_hMonthPicker));
        return picker != nullptr && picker->PreTranslateMessage(msg);
    }
    // Tested before the planner's turn, so Escape and Enter close a pop-up even when a planner is
    // linked. Escape answers 0.0, meaning no date.
    if (msg->message == WM_KEYDOWN && m_bPopup && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN)) {
        ClosePopup(msg->wParam == VK_ESCAPE ? COleDateTime(0.0) : GetDate());
        return TRUE;
    }
    // A linked planner gets the remaining key presses in the calendar's place, and TRUE keeps
    // OnKeyDown from handling them too. An active popup menu suspends this.
    if (msg->message == WM_KEYDOWN && m_pPlanner != nullptr && m_pPlanner->GetSafeHwnd() != nullptr &&
        CKTPopupMenu::GetActiveMenu() == nullptr) {
        m_pPlanner->SendMessage(WM_KEYDOWN, msg->wParam, msg->lParam);
        return TRUE;
    }
    if (msg->message == WM_LBUTTONUP && msg->hwnd == m_btnToday.GetSafeHwnd()) {
        CRect button;
        m_btnToday.GetWindowRect(button);
        CPoint cursor;
        ::GetCursorPos(&cursor);
        // Releasing off the Today button cancels its click; the focus returns to the calendar so
        // the keys work again. The message still goes on to the base class.
        if (!button.PtInRect(cursor)) SetFocus();
    }
    return CKTWnd::PreTranslateMessage(msg);
}

// ---- accessibility ----

HRESULT CKTCalendar::get_accName(VARIANT child, BSTR* name)
{
    if (name == nullptr) return E_INVALIDARG;
    if (!IsSelfChild(child)) return S_FALSE;
    CString text;
    if (GetSafeHwnd() != nullptr) GetWindowText(text);
    // The window text wins; the fixed name stands in when it is empty or there is no window.
    return KTAccessibleText(text.IsEmpty() ? CString("CalendarCtrl") : text, name);
}

HRESULT CKTCalendar::get_accValue(VARIANT child, BSTR* value)
{
    if (value == nullptr) return E_INVALIDARG;
    if (!IsSelfChild(child) || GetSelectedCount() == 0) return S_FALSE;
    if (m_bMultipleSelection && GetSelectedCount() >= 2) {
        const std::vector<COleDateTime> days = GetSelectedDates();
        // Two days are both listed, as in "03.06.2024, 04.06.2024". For three or more only the
        // first and last appear, so 3, 5 and 9 June read "03.06.2024 - 09.06.2024" despite the
        // gaps.
        const char* separator = days.size() == 2 ? ", " : " - ";
        return KTAccessibleText(AccessibleDate(days.front()) + separator + AccessibleDate(days.back()), value);
    }
    const COleDateTime date = GetDate();
    if (IsEmpty(date)) return S_FALSE;
    return KTAccessibleText(AccessibleDate(date), value);
}

HRESULT CKTCalendar::get_accRole(VARIANT child, VARIANT* role)
{
    if (role == nullptr) return E_INVALIDARG;
    if (!IsSelfChild(child)) return S_OK;
    role->vt = VT_I4;
    role->lVal = kCalendarRole;
    return S_OK;
}

// The caller owns the returned string and frees it, as is usual for BSTR results.
HRESULT CKTCalendar::get_accHelp(VARIANT child, BSTR* help)
{
    if (help == nullptr) return E_INVALIDARG;
    if (!IsSelfChild(child)) return S_FALSE;
    *help = SysAllocString(u"DAVICalendar");
    return S_OK;
}

HRESULT CKTCalendar::get_accSelection(VARIANT*) { return S_FALSE; }
