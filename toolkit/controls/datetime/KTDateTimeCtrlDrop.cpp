// The date-time control's drop-downs: the month calendar (with a linked
// control, a date range edited in one calendar) and the value-list popup,
// and what a parent grid is told when a value is applied.
#include <cmath>
#include <vector>

#include "toolkit/controls/datetime/KTDateTimeCtrl.h"
#include "toolkit/controls/datetime/KTDateTimeValue.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/planner/calendar/KTCalendar.h"

namespace {

// Half a second as a fraction of a day, the unit of OLE dates.
constexpr double kDropHalfSecond = 0.5 / 86400.0;
constexpr double kDropLongestRange = 365.0;

// Whole days from a to b, the half second moved away from zero.
double DropWholeDays(const COleDateTime& a, const COleDateTime& b)
{
    // A raw OLE date before day zero keeps its time as a positive fraction (-1.25 is 06:00 on day
    // -1), so both are made linear before subtracting.
    const double days = COleDateTime::DoubleFromDate(b.m_dt) - COleDateTime::DoubleFromDate(a.m_dt);
    // Rounding error could leave a three-day gap at 2.9999999, which would truncate to 2; with the
    // half second added it gives 3, while 1.5 days still gives 1.
    return std::trunc(days + (days < 0 ? -kDropHalfSecond : kDropHalfSecond));
}

bool DropLeftButtonDown()
{
    // GetKeyState follows the messages already taken from the queue, GetAsyncKeyState the button
    // at this moment; either one counts.
    return (::GetKeyState(VK_LBUTTON) & 0x8000) != 0 || (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
}

}  // namespace

BOOL CKTDateTimeCtrl::OnDropDownButton(BOOL pressed)
{
    // A list handle whose window is gone does not block a new drop-down.
    if (!IsWindowEnabled() || m_bReadOnly || m_pPopupCalendar != nullptr ||
        (m_hListPopup != nullptr && ::IsWindow(m_hListPopup)) || !m_bShowDropButton || !m_bChecked) {
        return FALSE;
    }
    if (m_bShowDate && !m_bDropDownList && !m_bDropDownOnly) {
        m_bDropButtonPressed = pressed;
        SetCapture();
        if (pressed) {
            CRect rect = m_rectDropButton;
            rect.InflateRect(2, 2);
            RedrawWindow(rect);
        }
        DropDownCalendar();
        // Capture is released only if this control still holds it, since the popup may have taken
        // it meanwhile.
        if (GetCapture() == this) ReleaseCapture();
        // The pointer is null here when the calendar could not be created; the press still counts
        // as handled.
        if (m_pPopupCalendar != nullptr && m_pPopupCalendar->GetSafeHwnd() != nullptr) m_pPopupCalendar->SetFocus();
        return TRUE;
    }
    if (!m_bShowDate && !m_bDropDownList) return FALSE;
    const int kind = m_iPartType;
    // The list opens on its time page when the current part belongs to the time.
    DropDownList(kind == kPartHour || kind == kPartMinute || kind == kPartAmPm || kind == kPartSecond);
    return TRUE;
}

void CKTDateTimeCtrl::SelectCalendarRange(CKTCalendar& calendar)
{
    CKTDateTimeCtrl* linked = GetLinkedCtrl();
    if (linked != nullptr) {
        const COleDateTime start = m_bRangeStart ? m_Date : linked->GetValue();
        const COleDateTime end = m_bRangeStart ? linked->GetValue() : m_Date;
        const double days = DropWholeDays(start, end);
        // A partner up to 365 days away in either direction is shown as a range; at 366 days the
        // calendar falls back to this control's single date.
        if (days >= -kDropLongestRange && days <= kDropLongestRange) {
            calendar.SetMultipleSelection(TRUE);
            calendar.SelectRange(start, end, FALSE, FALSE);
            calendar.EnsureVisible(m_Date, FALSE);
            // CloseCalendar reads the selection back as a range only when this is set.
            m_bCalendarRange = TRUE;
            return;
        }
    }
    calendar.SelectDate(m_Date, FALSE, FALSE, FALSE);
}

void CKTDateTimeCtrl::DropDownCalendar()
{
    if (m_bReadOnly || !m_bShowDropButton) return;
    if (m_pPopupCalendar != nullptr) {
        // A second call while the calendar is open closes it, and the empty date leaves the value
        // alone.
        CloseCalendar(COleDateTime(0.0));
        return;
    }
    auto* calendar = new CKTCalendar;
    calendar->SetKeepRuntimeLocale(m_bKeepRuntimeLocale);
    m_bCalendarRange = FALSE;
    SelectCalendarRange(*calendar);
    calendar->SetFirstDayOfWeek(m_nCalendarFirstDayOfWeek - 1);
    calendar->ShowTodayButton(m_bDropDownTodayButton);
    calendar->SetVisualManagerStyle(m_bVisualManagerStyle);
    calendar->m_nDayNameLength = m_nCalendarDayNameLength;
    calendar->SetMinDate(m_MinDate);
    calendar->SetMaxDate(m_MaxDate);

    CRect window;
    GetWindowRect(window);
    const CPoint corner(window.left + m_ptDropDownOffset.x, window.bottom + m_ptDropDownOffset.y);
    // Set before Create, so code that runs during creation already finds the calendar; a failure
    // clears it again.
    m_pPopupCalendar = calendar;
    if (!calendar->Create(WS_POPUP | WS_VISIBLE, CRect(corner, corner), this, 0)) {
        m_pPopupCalendar = nullptr;
        delete calendar;
    }
}

// Applies the picked day while the calendar still exists, then closes it, restores focus and
// notifies last.
void CKTDateTimeCtrl::CloseCalendar(const COleDateTime& date)
{
    CKTCalendar* calendar = m_pPopupCalendar;
    if (calendar == nullptr) return;
    bool changed = false;
    if (!KTIsEmptyDate(date)) {
        COleDateTime picked = date;
        CKTDateTimeCtrl* linked = GetLinkedCtrl();
        if (linked != nullptr && m_bCalendarRange) {
            const std::vector<COleDateTime> dates = calendar->GetSelectedDates();
            if (!dates.empty()) {
                // Relies on the selected dates being in ascending order: the start control takes
                // the first, the end control the last. With a single date the partner keeps its
                // value.
                picked = m_bRangeStart ? dates.front() : dates.back();
                if (dates.size() >= 2) linked->SetDateValue(m_bRangeStart ? dates.back().m_dt : dates.front().m_dt);
            }
        }
        const COleDateTime current = GetDate();
        if (picked.GetYear() != current.GetYear() || picked.GetMonth() != current.GetMonth() ||
            picked.GetDay() != current.GetDay()) {
            // The time of day stays as stored, seconds included.
            const KTDateFields time = KTDateFieldsOf(m_Date);
            // With 3 May 14:30:05 stored, picking 9 May gives 9 May 14:30:05.
            KTDateFields fields = KTDateFieldsOf(picked);
            fields.hour = time.hour;
            fields.minute = time.minute;
            fields.second = time.second;
            SetDate(KTDateFromFields(fields));
            changed = true;
        }
    }
    const HWND self = GetSafeHwnd();
    if (calendar->GetSafeHwnd() != nullptr) calendar->SendMessage(WM_CLOSE);
    // Closing can run code that destroys this control, so the saved handle is tested before any
    // member is touched.
    if (self == nullptr || !::IsWindow(self)) return;
    m_pPopupCalendar = nullptr;
    if (m_bDestroying) return;
    // The press that closed the calendar (held now, or still waiting in the
    // queue) does not open it again.
    if (DropLeftButtonDown()) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        if (m_rectDropButton.PtInRect(cursor)) m_bIgnoreNextClick = TRUE;
    }
    MSG press;
    // The press stays in the queue; only its position is examined, already in client coordinates
    // like the button rectangle.
    if (::PeekMessage(&press, self, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE) &&
        m_rectDropButton.PtInRect(CPoint(GET_X_LPARAM(press.lParam), GET_Y_LPARAM(press.lParam)))) {
        m_bIgnoreNextClick = TRUE;
    }
    CWnd* parent = GetParent();
    const bool inGrid = parent != nullptr && parent->IsKindOf(RUNTIME_CLASS(CKTGridCtrl));
    if (!m_bNoFocusAfterCalendar && !inGrid) SetFocus();
    // By now the calendar pointer is cleared, so a parent reacting to the change sees no open
    // calendar.
    if (changed) NotifyChanged();
}
