// The date-time control's value rules and editing: typed digits and
// letters, arrows, Home and End, the spin control, the wheel, part
// selection by mouse, the check box and the change notification.
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/controls/CommCtrl.h"
#include "toolkit/controls/KTSpinButtonCtrl.h"
#include "toolkit/controls/datetime/KTDateTimeCtrl.h"
#include "toolkit/controls/datetime/KTDateTimeValue.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/planner/calendar/KTCalendar.h"

namespace {

// Turns keyboard, spin, wheel and mouse input into changes of m_Date, one displayed part at a
// time. The current part is kept as an index (m_iPartNum) and a kind (m_iPartType); an edit splits
// m_Date into fields, changes them, rebuilds the date and tests it with IsDateInRange before
// ApplyValue stores it, redraws and notifies the parent. A first typed digit waits in m_iPrevDigit
// for a second, with -1 meaning none, so navigation keys, mouse presses and loss of focus reset
// it. SetDate is the route for program code: it stores the value without a range test or a
// notification.
constexpr int kEditFirstYear = 100;
constexpr int kEditLastYear = 9998;

int EditDaysIn(int month, int year)
{
    return CKTGlobalUtils::GetDaysInMonth(month, year);
}

// The day moved into another month: the last day stays the last day, and a
// day the new month does not have becomes its last day.
int EditKeepDay(int day, int oldMonth, int oldYear, int newMonth, int newYear, bool lastDayStays)
{
    // With lastDayStays, 30 April moved to May gives 31 May; without it the day stays 30. In both
    // modes 31 January moved to February gives that month's last day.
    const int newDays = EditDaysIn(newMonth, newYear);
    if (lastDayStays && day == EditDaysIn(oldMonth, oldYear)) return newDays;
    return std::min(day, newDays);
}

// A value past either end lands on the opposite end, not on a remainder: in 0 to 59, both 60 and
// 65 give 0. That is enough for steps of one.
int EditWrap(int value, int first, int last)
{
    if (value < first) return last;
    if (value > last) return first;
    return value;
}

}  // namespace

// ---- the value ----

void CKTDateTimeCtrl::SetDate(const COleDateTime& date)
{
    // The parent is not notified here, so a handler that answers a change by calling SetDate does
    // not trigger itself again.
    m_Date = date;
    if (m_bCheckBoxIsAvailable) {
        // With a check box, an empty date means "no value" and clears the tick; without one,
        // m_bChecked is left alone.
        m_bChecked = !KTIsEmptyDate(date);
        EnableSpinForCheck();
    }
    if (GetSafeHwnd() != nullptr) RedrawWindow();
}

void CKTDateTimeCtrl::SetDateValue(DATE date) { SetDate(COleDateTime(date)); }

COleDateTime CKTDateTimeCtrl::GetDate() const
{
    // An unticked control reports the zero date, although m_Date still holds the last value and
    // shows it again once ticked.
    if (!m_bChecked) return COleDateTime(0.0);
    const KTDateFields value = KTDateFieldsOf(m_Date);
    KTDateFields result;
    // Parts that are not shown do not leak out of m_Date: a time-only control reports today's date
    // with its time, a date-only one reports midnight, and 14:35:20 without seconds shown is
    // reported as 14:35:00.
    const KTDateFields day = m_bShowDate ? value : KTDateFieldsOf(COleDateTime::GetCurrentTime());
    result.year = day.year;
    result.month = day.month;
    result.day = day.day;
    result.hour = m_bShowTime ? value.hour : 0;
    result.minute = m_bShowTime ? value.minute : 0;
    result.second = m_bShowTime && m_bShowSeconds ? value.second : 0;
    return KTDateFromFields(result);
}

BOOL CKTDateTimeCtrl::IsDateInRange(const COleDateTime& date) const
{
    if (date.GetStatus() != COleDateTime::valid) return FALSE;
    // An empty or invalid limit does not restrict, so a control with neither limit accepts every
    // valid date.
    if (!KTIsEmptyDate(m_MinDate) && m_MinDate.GetStatus() == COleDateTime::valid && KTDateEarlier(date, m_MinDate)) {
        return FALSE;
    }
    // The date is known to be valid by now, so a differing status means that the upper limit is
    // not.
    if (KTIsEmptyDate(m_MaxDate) || m_MaxDate.GetStatus() != date.GetStatus()) return TRUE;
    return !KTDateLater(date, m_MaxDate);
}

LRESULT CKTDateTimeCtrl::NotifyChanged()
{
    CWnd* parent = GetParent();
    if (parent == nullptr) return 0;
    // The notification code 0 equals a button's BN_CLICKED. SendMessage is synchronous: the
    // parent's handler has finished before this returns, and may have changed or destroyed the
    // control.
    return parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

// Makes no range test of its own; the editing methods call it only after IsDateInRange has
// accepted the date. The value is stored first so that the parent reads the new one during the
// notification.
void CKTDateTimeCtrl::ApplyValue(const COleDateTime& date)
{
    m_Date = date;
    RedrawParts();
    NotifyChanged();
}

void CKTDateTimeCtrl::RedrawParts()
{
    if (GetSafeHwnd() != nullptr) RedrawWindow(m_rectText, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
}

void CKTDateTimeCtrl::RedrawPart(int index)
{
    // The index may be -1 when no part was current before, as MakeCurrentPart passes the old index
    // on unchecked.
    if (GetSafeHwnd() == nullptr || index < 0 || index >= kMaxParts) return;
    CRect rect = m_arPartRects[index];
    rect.InflateRect(1, 1);
    RedrawWindow(rect, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
}

void CKTDateTimeCtrl::EnableSpinForCheck()
{
    if (m_bSpinButton && !m_bDropDownOnly && m_pWndSpin != nullptr && m_pWndSpin->GetSafeHwnd() != nullptr) {
        m_pWndSpin->EnableWindow(m_bChecked);
    }
}

// ---- editing operations ----

int CKTDateTimeCtrl::YearFromTwoDigits(int typed, int currentYear) const
{
    // The result falls in the hundred years that end with m_maxYear2Digits. With an end of 2049
    // the window is 1950 to 2049: typing 75 while 2024 is shown gives 2075, which is too late and
    // becomes 1975; typing 30 while 1980 is shown gives 1930, which is too early and becomes 2030.
    const int end = m_maxYear2Digits;
    int year = (currentYear / 100) * 100 + typed;
    if (year < end - 99) year = (end / 100) * 100 + typed;
    if (year > end) year = ((end - 100) / 100) * 100 + typed;
    return year;
}

// Applies each digit at once instead of waiting for a complete number: on the day, 2 then 5 sets
// day 2 and then day 25, after which the next part is selected. A number that gives an
// unacceptable date is not stored.
void CKTDateTimeCtrl::OnDigit(int digit)
{
    const int kind = m_iPartType;
    if (kind == kPartCheck || kind == kPartAmPm || kind == kPartNone) return;
    KTDateFields f = KTDateFieldsOf(m_Date);
    const bool hadPending = m_iPrevDigit != -1;
    // No pending digit means that a new number starts, so the year begins again at its first
    // place.
    if (!hadPending) m_nYearDigitsTyped = 0;
    const int n = hadPending ? m_iPrevDigit * 10 + digit : digit;
    const int yearWidth = m_b2DigitsInYear ? 2 : 4;
    switch (kind) {
    case kPartDay: f.day = n; break;
    case kPartMonth:
        if (m_monthFormat == 2 && n >= 1 && n <= 12) {
            f.month = n;
            // Storing 0 makes the code below treat this digit as the second one, so 5 moves
            // straight on while 1 waits for a possible 10, 11 or 12.
            if (digit > 1 && !hadPending) m_iPrevDigit = 0;  // no month starts with this digit: done
            // Shortens the day before the date is built, so that 31 January with month 4 typed
            // becomes 30 April instead of an impossible date.
            if (f.day >= EditDaysIn(n, f.year)) f.day = EditDaysIn(n, f.year);
        }
        break;
    case kPartYear:
        if (m_b2DigitsInYear) {
            f.year = YearFromTwoDigits(n, f.year);
        } else {
            static constexpr int kPlace[] = {1000, 100, 10, 1};
            // A four-digit year is overwritten place by place from the left. Typing 1995 over 2024
            // passes through 1024, 1924 and 1994 before reaching 1995.
            const int place = kPlace[std::min(m_nYearDigitsTyped, 3)];
            const int year = std::max(f.year, 0);
            f.year = std::min(year - (year / place % 10) * place + digit * place, kEditLastYear);
        }
        ++m_nYearDigitsTyped;
        break;
    case kPartHour:
        // On a 12-hour clock, 5 typed while 3 PM is shown gives 17, and 12 gives hour 12. A 1
        // followed by 5 makes 15, which is no such hour, so the 5 alone counts.
        if (m_b24HoursFormat) {
            f.hour = n;
        } else {
            // The typed hour stays in the half of the day shown.
            f.hour = (n > 12 ? digit : n) % 12 + (f.hour >= 12 ? 12 : 0);
        }
        break;
    case kPartMinute: f.minute = n; break;
    case kPartSecond: f.second = n; break;
    default: break;
    }
    const COleDateTime date = KTDateFromFields(f);
    const BOOL applied = IsDateInRange(date);
    if (applied) ApplyValue(date);

    if (m_iPrevDigit == -1) {
        // On a 12-hour clock only 1 can start a two-digit hour; any other digit is complete and
        // leaves nothing pending.
        m_iPrevDigit = kind == kPartHour && !m_b24HoursFormat ? (digit == 1 ? 1 : -1) : digit;
    } else if (applied && m_iPartNum != m_nPartsCount - 1) {
        if (kind != kPartYear || m_nYearDigitsTyped >= yearWidth) {
            m_iPrevDigit = -1;
            SelectNextPart();
        }
    } else if (kind == kPartYear && m_nYearDigitsTyped >= yearWidth) {
        m_iPrevDigit = -1;
        m_nYearDigitsTyped = 0;
    }
}

void CKTDateTimeCtrl::OnMonthLetter(UINT key)
{
    KTDateFields f = KTDateFieldsOf(m_Date);
    if (f.month < 1) return;
    const bool full = m_monthFormat == 1;
    // The search starts after the current month and wraps round, so with English names repeated J
    // from March gives June, July and then January. If only the current month has that letter,
    // nothing changes.
    for (int step = 1; step < 12; ++step) {
        const int month = (f.month - 1 + step) % 12 + 1;
        const CString name = KTLocaleMonthName(month, full, m_bKeepRuntimeLocale != FALSE);
        // The key is an upper-case letter code and the comparison is exact, so a name matches only
        // if it begins with a capital.
        if (name.GetLength() <= 1 || static_cast<unsigned char>(name[0]) != key) continue;
        const int days = EditDaysIn(month, f.year);
        // The last day of a month stays the last day: from 30 April, M gives 31 May.
        if (f.day == EditDaysIn(f.month, f.year) || f.day > days) f.day = days;
        f.month = month;
        const COleDateTime date = KTDateFromFields(f);
        if (IsDateInRange(date)) ApplyValue(date);
        // Only the first matching month is tried; if its date is out of range, the search does not
        // go on to a later one.
        return;
    }
}

void CKTDateTimeCtrl::OnAmPmLetter(UINT key)
{
    KTDateFields f = KTDateFieldsOf(m_Date);
    if (f.hour < 0) return;
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
    // Only the half of the day changes: 3:20 becomes 15:20 with the PM letter and returns with the
    // AM letter. Pressing the letter of the half already shown changes nothing and sends no
    // notification.
    if (!m_strPM.IsEmpty() && c == m_strPM[0] && f.hour < 12) f.hour += 12;
    if (!m_strAM.IsEmpty() && c == m_strAM[0] && f.hour >= 12) f.hour -= 12;
    const COleDateTime date = KTDateFromFields(f);
    if (IsDateInRange(date) && date != m_Date) ApplyValue(date);
}

// Shared by the arrow keys, the spin control, the wheel and the space key on AM/PM. A part wraps
// within itself and does not carry: one step up from 31 January gives 1 January, and from 23 hours
// gives 0 on the same day.
void CKTDateTimeCtrl::SpinPart(int step)
{
    if (m_bCheckBoxIsAvailable && !m_bChecked) return;
    KTDateFields f = KTDateFieldsOf(m_Date);
    if (f.year < 0) return;
    switch (m_iPartType) {
    case kPartDay: f.day = EditWrap(f.day + step, 1, EditDaysIn(f.month, f.year)); break;
    case kPartMonth: {
        const int month = EditWrap(f.month + step, 1, 12);
        // A month step keeps the last day last, so 28 February 2023 goes to 31 March. The year
        // step below does not: 28 February 2023 goes to 28 February 2024, and 29 February 2024 to
        // 28 February 2025.
        f.day = EditKeepDay(f.day, f.month, f.year, month, f.year, true);
        f.month = month;
        break;
    }
    case kPartYear: {
        const int year = std::clamp(f.year + step, kEditFirstYear, kEditLastYear);
        f.day = EditKeepDay(f.day, f.month, f.year, f.month, year, false);
        f.year = year;
        break;
    }
    case kPartHour: f.hour = EditWrap(f.hour + step, 0, 23); break;
    case kPartMinute: f.minute = EditWrap(f.minute + step, 0, 59); break;
    case kPartSecond: f.second = EditWrap(f.second + step, 0, 59); break;
    // Both directions swap the halves, as there are only two.
    case kPartAmPm: f.hour = (f.hour + 12) % 24; break;
    default: return;
    }
    COleDateTime date = KTDateFromFields(f);
    if (date.GetStatus() == COleDateTime::valid) {
        // A step that passes a limit in its own direction stops on that limit instead of being
        // refused. With a maximum of 20 May 10:00, stepping the day up from 19 May 12:00 gives the
        // maximum itself.
        if (step < 0 && m_MinDate.GetStatus() == COleDateTime::valid && KTDateEarlier(date, m_MinDate)) {
            date = m_MinDate;
        }
        if (step > 0 && m_MaxDate.GetStatus() == COleDateTime::valid && !KTIsEmptyDate(m_MaxDate) &&
            KTDateLater(date, m_MaxDate)) {
            date = m_MaxDate;
        }
    }
    // At a limit the step yields the value already held, so the parent is not told of a change
    // that did not happen.
    if (date == m_Date || !IsDateInRange(date)) return;
    ApplyValue(date);
}

void CKTDateTimeCtrl::SetPartToLimit(BOOL first)
{
    KTDateFields f = KTDateFieldsOf(m_Date);
    if (f.year < 0) return;
    switch (m_iPartType) {
    case kPartDay: f.day = first ? 1 : EditDaysIn(f.month, f.year); break;
    // January and December both have 31 days, so the day needs no adjustment here.
    case kPartMonth: f.month = first ? 1 : 12; break;
    case kPartHour: f.hour = first ? 0 : 23; break;
    case kPartMinute: f.minute = first ? 0 : 59; break;
    case kPartSecond: f.second = first ? 0 : 59; break;
    // The year, AM/PM and the check box have no first or last value to jump to.
    default: return;
    }
    const COleDateTime date = KTDateFromFields(f);
    if (IsDateInRange(date) && date != m_Date) ApplyValue(date);
}

void CKTDateTimeCtrl::MakeCurrentPart(int index)
{
    const int old = m_iPartNum;
    m_iPartNum = index;
    // The kind is refreshed even for an unchanged index, because a press beside the parts sets it
    // to kPartNone while m_iPartNum stays.
    m_iPartType = GetPartKind(index);
    if (old != index) {
        RedrawPart(old);
        RedrawPart(index);
    }
}

void CKTDateTimeCtrl::SelectPart(int index)
{
    if (index >= 0 && index < m_nPartsCount) MakeCurrentPart(index);
}

void CKTDateTimeCtrl::SelectNextPart()
{
    if (m_iPartNum == -1 || !m_bChecked || m_nPartsCount == 0) return;
    // Moves round from the last part to the first; SelectPrevPart does the reverse.
    MakeCurrentPart((m_iPartNum + 1) % m_nPartsCount);
}

void CKTDateTimeCtrl::SelectPrevPart()
{
    if (m_iPartNum == -1 || !m_bChecked || m_nPartsCount == 0) return;
    MakeCurrentPart(m_iPartNum == 0 ? m_nPartsCount - 1 : m_iPartNum - 1);
}

void CKTDateTimeCtrl::ToggleCheck()
{
    m_bChecked = !m_bChecked;
    EnableSpinForCheck();
    // Ticking a control that never had a value starts it at the current time, so that the parts
    // have something to show and edit.
    if (m_bChecked && KTIsEmptyDate(m_Date)) m_Date = COleDateTime::GetCurrentTime();
    if (GetSafeHwnd() != nullptr) RedrawWindow();
    NotifyChanged();
}

// ---- keys ----

BOOL CKTDateTimeCtrl::OnLetterKey(UINT key)
{
    // Returns TRUE for every letter, including those with no effect on the current part, so that
    // OnKeyDown ends there. Virtual key codes of letters equal their capitals.
    if (key < 'A' || key > 'Z') return FALSE;
    if (m_iPartType == kPartMonth && m_monthFormat != 2) OnMonthLetter(key);
    else if (m_iPartType == kPartAmPm) OnAmPmLetter(key);
    return TRUE;
}

// The order of the tests decides who gets the key: an open list popup comes first, then an
// unticked check box, which lets only the space key through, then the drop-down-only mode, and
// only after these the editing of parts.
void CKTDateTimeCtrl::OnKeyDown(UINT key)
{
    if (!IsWindowEnabled() || m_bReadOnly) return;
    if (m_hListPopup != nullptr && ::IsWindow(m_hListPopup)) {
        ::SendMessage(m_hListPopup, WM_KEYDOWN, key, 0);
        return;
    }
    if (m_bCheckBoxIsAvailable && !m_bChecked) {
        if (key == VK_SPACE) ToggleCheck();
        return;
    }
    if (m_bDropDownOnly) {
        if (key == VK_SPACE) {
            if (m_bCheckBoxIsAvailable) ToggleCheck();
            else DropDownList(FALSE);
        } else if ((key == VK_UP || key == VK_DOWN) && m_bChecked) {
            DropDownList(FALSE);
        }
        return;
    }
    if (key >= '0' && key <= '9') {
        OnDigit(static_cast<int>(key - '0'));
        return;
    }
    // The numeric keypad has key codes of its own, apart from the digit row.
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) {
        OnDigit(static_cast<int>(key - VK_NUMPAD0));
        return;
    }
    if (OnLetterKey(key)) return;
    // Any other key ends a number in progress: on the day, 1, Up, 2 enters 2 as a new number and
    // not 12.
    m_iPrevDigit = -1;
    switch (key) {
    case VK_SPACE:
        // No default processing: the button would report a click of its own.
        if (m_iPartType == kPartCheck) ToggleCheck();
        else if (m_iPartType == kPartAmPm) SpinPart(1);
        return;
    case VK_UP: SpinPart(1); break;
    case VK_DOWN: SpinPart(-1); break;
    case VK_LEFT: SelectPrevPart(); break;
    case VK_RIGHT: SelectNextPart(); break;
    case VK_HOME: SetPartToLimit(TRUE); break;
    case VK_END: SetPartToLimit(FALSE); break;
    default: break;
    }
    Default();
}

BOOL CKTDateTimeCtrl::PreTranslateMessage(MSG* msg)
{
    // Only Alt+Down and Alt+Up belong to the control (they open and close a
    // drop-down); every other Alt chord reaches the dialog and the frame.
    if (msg->message == WM_SYSKEYDOWN && (msg->wParam == VK_DOWN || msg->wParam == VK_UP) &&
        GetFocus() == this) {
        if (m_hListPopup != nullptr && ::IsWindow(m_hListPopup)) {
            ::SendMessage(m_hListPopup, WM_CLOSE, 0, 0);
        } else if (msg->wParam == VK_DOWN) {
            OnDropDownButton(FALSE);
        }
        // The message counts as handled even if nothing was open to close, so Alt+Up does not go
        // on to the dialog.
        return TRUE;
    }
    return CButton::PreTranslateMessage(msg);
}

BOOL CKTDateTimeCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == kSpinId) {
        if (header->code == UDN_DELTAPOS) {
            const NMUPDOWN* change = reinterpret_cast<const NMUPDOWN*>(lParam);
            // The up-down convention is opposite to that of SpinPart: a negative delta raises the
            // part.
            SpinPart(change->iDelta < 0 ? 1 : -1);
        }
        // Clicking the spin control brings the focus back, so that typing continues in the
        // selected part.
        SetFocus();
    }
    return CButton::OnNotify(wParam, lParam, result);
}

// ---- mouse and focus ----

BOOL CKTDateTimeCtrl::OnMouseWheel(short delta)
{
    if (!IsWindowEnabled() || m_bReadOnly) return FALSE;
    // While a calendar or list is open, the wheel belongs to it: the original message is forwarded
    // with its own parameters and m_Date is not touched.
    if (m_pPopupCalendar != nullptr && m_pPopupCalendar->GetSafeHwnd() != nullptr) {
        const MSG* current = GetCurrentMessage();
        return static_cast<BOOL>(
            m_pPopupCalendar->SendMessage(WM_MOUSEWHEEL, current->wParam, current->lParam));
    }
    if (m_hListPopup != nullptr && ::IsWindow(m_hListPopup)) {
        const MSG* current = GetCurrentMessage();
        return static_cast<BOOL>(::SendMessage(m_hListPopup, WM_MOUSEWHEEL, current->wParam, current->lParam));
    }
    const int notches = m_wheel.Take(delta);
    // Steps one notch at a time, because SpinPart wraps and limits correctly only for single
    // steps; each step that changes the value notifies the parent.
    for (int i = 0; i < std::abs(notches); ++i) SpinPart(notches > 0 ? -1 : 1);
    return TRUE;
}

void CKTDateTimeCtrl::OnLButtonDown(CPoint point)
{
    if (m_bIgnoreNextClick) return;
    m_iPrevDigit = -1;
    // Must be read before SetFocus, which can close the calendar and clear the pointer.
    const bool calendarWasOpen = m_pPopupCalendar != nullptr;
    SetFocus();
    // Taking the focus closed the calendar: a press on the drop button
    // that closed it does not open it again.
    if (m_bIgnoreNextClick || (calendarWasOpen && m_pPopupCalendar == nullptr && m_rectDropButton.PtInRect(point))) {
        return;
    }
    if (m_bDropDownOnly) {
        const bool onCheck = m_bCheckBoxIsAvailable && m_rectCheck.PtInRect(point);
        if (!onCheck && IsWindowEnabled() && !m_bReadOnly && m_bChecked) DropDownList(FALSE);
        return;
    }
    if (m_rectDropButton.PtInRect(point) && OnDropDownButton(TRUE)) return;
    int index = HitTestPart(point);
    if (index == -1) {
        // With no kind set, typed digits do nothing until a part is chosen or the control gets the
        // focus again.
        m_iPartType = kPartNone;
        if (!m_rectText.PtInRect(point)) return;
        // A press on a separator selects the nearest part to its right, found pixel by pixel; to
        // the right of the last part nothing is selected.
        for (CPoint probe = point; index == -1 && probe.x < m_rectText.right; ++probe.x) index = HitTestPart(probe);
        if (index == -1) return;
    }
    if (!m_bChecked && GetPartKind(index) != kPartCheck) return;
    MakeCurrentPart(index);
    if (m_iPartType == kPartCheck) ToggleCheck();
}

void CKTDateTimeCtrl::OnSetFocus()
{
    if (m_bDropDownOnly) return;
    // Restores the kind that a press beside the parts may have cleared, so the part selected
    // before can be edited again.
    if (m_iPartNum >= 0 && m_iPartNum < m_nPartsCount) m_iPartType = m_arPartsOrder[m_iPartNum];
    m_bIsFocused = TRUE;
    RedrawWindow();
}

void CKTDateTimeCtrl::OnKillFocus()
{
    m_bIsFocused = FALSE;
    m_iPrevDigit = -1;
    RedrawWindow();
}

void CKTDateTimeCtrl::OnEnable(BOOL enable)
{
    if (m_pWndSpin == nullptr || m_pWndSpin->GetSafeHwnd() == nullptr) return;
    // The spin control needs both an enabled control and a tick, so enabling the control does not
    // revive it while unticked.
    m_pWndSpin->EnableWindow(enable && (!m_bCheckBoxIsAvailable || m_bChecked));
    m_pWndSpin->RedrawWindow();
}

BOOL CKTDateTimeCtrl::OnSetCursor()
{
    // FALSE leaves the cursor to the caller; the I-beam appears only where a press can select a
    // part.
    if (!m_bChecked || m_bReadOnly || m_bDropDownOnly || m_pPopupCalendar != nullptr ||
        (m_hListPopup != nullptr && ::IsWindow(m_hListPopup))) {
        return FALSE;
    }
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    if (!m_rectText.PtInRect(point) || m_rectDropButton.PtInRect(point) || m_rectSpin.PtInRect(point)) return FALSE;
    ::SetCursor(::LoadCursor(nullptr, IDC_IBEAM));
    return TRUE;
}
