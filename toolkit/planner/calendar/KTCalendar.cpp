// The calendar's dates: selection, marks, the allowed range, the shown
// months and the notifications they send.
#include "toolkit/planner/calendar/KTCalendar.h"

#include <algorithm>

#include "platform/base/Locale.h"
#include "platform/mfc/List.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/calendar/KTCalendarBar.h"
#include "toolkit/planner/calendar/KTCalendarMessages.h"
#include "toolkit/planner/calendar/KTCalendarMonths.h"
#include "toolkit/planner/calendar/KTUserLocaleScope.h"

// Keeps the calendar's date state and tells the owner when it changes. A selection change goes to
// m_selection first; if that accepts it, the shown months move when the date lies outside them,
// and the window is repainted or laid out again. The first shown month, m_first, is the base from
// which SetFirstShown derives m_dateFirst and m_dateLast, and the selection and marking code
// compares dates against those two. Marked days and day colours key on day numbers, so the time of
// day plays no part in finding them.
KTRegisteredMessage VIVI_CALENDAR_ON_SELCHANGED{"VIVI_CALENDAR_ON_SELCHANGED"};
KTRegisteredMessage VIVI_CALENDAR_ON_MONTHCHANGED{"VIVI_CALENDAR_ON_MONTHCHANGED"};

namespace {

// Runs during static initialisation. It must stay below the two messages, because objects in one
// source file are constructed in the order they are defined.
const bool kCalendarMessagesRegistered =
    KTRegisteredMessage::RegisterAll({&VIVI_CALENDAR_ON_SELCHANGED, &VIVI_CALENDAR_ON_MONTHCHANGED});

constexpr int kLocaleDigitSize = 8;

const COleDateTime& EmptyCalendarDate()
{
    // The value 0.0 means "no date" here; as an OLE date it is 30 December 1899, 00:00.
    static const COleDateTime empty(0.0);
    return empty;
}

// The first `length` characters of UTF-8 text.
CString CutToCharacters(const CString& text, int length)
{
    const char* bytes = text.GetString();
    int count = 0;
    for (int i = 0; bytes[i] != '\0'; ++i) {
        // UTF-8 continuation bytes (10xxxxxx) are not counted, so the cut falls in front of a lead
        // byte and never splits a character. "Mär" with length 2 counts M and ä, skips the second
        // byte of ä, and at r returns the first 3 bytes.
        if ((static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80) continue;
        if (count == length) return text.Left(i);
        ++count;
    }
    return text;
}

char LocaleDigit(DWORD type)
{
    char buffer[kLocaleDigitSize] = {};
    // A failed read yields '\0', which is not a digit, so callers can treat it like any other
    // unusable setting.
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buffer, kLocaleDigitSize) <= 0) return '\0';
    return buffer[0];
}

}  // namespace

BOOL CKTCalendar::s_bSelectOnRelease = TRUE;

CKTCalendar::CKTCalendar()
    : m_dateFirst(0.0), m_dateLast(0.0), m_dragEnd(0.0), m_dragAnchor(0.0)
{
    (void)kCalendarMessagesRegistered;
    m_bVisualManagerStyle = CKTWnd::s_defaultVisualManagerMode;
    const COleDateTime today = KTCalendarToday();
    m_first = KTCalendarMonth{today.GetMonth(), today.GetYear()};
    ReadLocaleWeekSettings();
    m_rectPressed.SetRectEmpty();
    m_rectMonths.SetRectEmpty();
    // Replaces the 0.0 start values of m_dateFirst and m_dateLast, so range comparisons work
    // before the first layout.
    SetFirstShown(today);
}

CKTCalendar::~CKTCalendar() = default;

bool CKTCalendar::IsEmpty(const COleDateTime& date) const { return date == EmptyCalendarDate(); }

void CKTCalendar::ReadLocaleWeekSettings()
{
    m_nFirstDayOfWeek = KTCalendarFirstDayFromLocaleDigit(LocaleDigit(LOCALE_IFIRSTDAYOFWEEK));
    const char rule = LocaleDigit(LOCALE_IFIRSTWEEKOFYEAR);
    // Anything but '0', '1' or '2', including the '\0' of a failed read, falls back to rule 0.
    m_nFirstWeekOfYear = rule >= '0' && rule <= '2' ? rule - '0' : 0;
}

// ---- notifications ----

CWnd* CKTCalendar::NotifyTarget() const
{
    if (GetSafeHwnd() == nullptr) return nullptr;
    // A pop-up window can have an owner, which then gets the messages; a child window has none, so
    // its parent does.
    const HWND owner = ::GetWindow(GetSafeHwnd(), GW_OWNER);
    if (owner != nullptr) return CWnd::FromHandle(owner);
    return GetParent();
}

void CKTCalendar::SendToOwner(UINT message)
{
    CWnd* target = NotifyTarget();
    if (target == nullptr) return;
    // SendMessage returns only after the handler has run, so the handler may already have changed
    // this calendar when the caller goes on.
    target->SendMessage(message, GetDlgCtrlID(), reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

void CKTCalendar::OnSelectionChanged()
{
    if (GetSafeHwnd() == nullptr) return;
    // Inside a calendar bar the bar is told by a direct call, and no message is sent from here.
    if (auto* bar = dynamic_cast<CKTCalendarBar*>(GetParent())) {
        bar->NotifySelChanged();
        return;
    }
    SendToOwner(VIVI_CALENDAR_ON_SELCHANGED);
}

// ---- redrawing ----

void CKTCalendar::RedrawArea(const CRect* area, BOOL erase)
{
    if (GetSafeHwnd() == nullptr) return;
    // RDW_UPDATENOW paints before the call returns, so the state to be drawn must be set
    // beforehand.
    RedrawWindow(area, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | (erase ? RDW_ERASE : 0));
}

void CKTCalendar::RedrawMonthsArea() { RedrawArea(&m_rectMonths, FALSE); }

// ---- selection ----

void CKTCalendar::SetDate(const COleDateTime& date) { SelectDate(date, FALSE, TRUE, TRUE); }

COleDateTime CKTCalendar::GetDate() const { return m_selection.GetDate(); }

BOOL CKTCalendar::SelectDate(const COleDateTime& date, BOOL add, BOOL notify, BOOL redraw)
{
    // These must be copies: GetFocusDate returns a reference, which would show the new focus once
    // Select has run.
    const COleDateTime formerFocus = GetFocusDate();
    const COleDateTime formerFirst = GetDate();
    // Adding counts only in multiple selection; otherwise the new date replaces what was selected.
    // The count is taken before Select, while the former days are still there.
    const bool replaced = !(m_bMultipleSelection && add);
    const bool removedMany = replaced && m_selection.Count() > 1;
    const KTCalendarSelection::Result result = m_selection.Select(date, add != FALSE);
    // Comes before the early returns, so the cell that lost the focus is repainted even if the
    // date was refused or already selected.
    if (redraw && !(formerFocus == GetFocusDate())) RedrawDate(formerFocus);
    if (result == KTCalendarSelection::Result::kRefused) return FALSE;
    if (result == KTCalendarSelection::Result::kAlreadySelected) return TRUE;
    if (date < m_dateFirst || date > m_dateLast) {
        SetFirstShown(date);
        RecalcLayout(TRUE);
    } else if (redraw) {
        // Several removed days may lie in different months, so the whole months area is repainted;
        // with a single former day, repainting the old and the new cell is enough.
        if (removedMany) {
            RedrawMonthsArea();
        } else {
            if (replaced) RedrawDate(formerFirst);
            RedrawDate(date);
        }
    }
    if (notify) OnSelectionChanged();
    m_bSelectionChanged = TRUE;
    return TRUE;
}

BOOL CKTCalendar::UnselectDate(const COleDateTime& date, BOOL notify, BOOL redraw)
{
    if (!m_selection.Unselect(date)) return FALSE;
    m_bSelectionChanged = TRUE;
    if (redraw) RedrawDate(date);
    if (notify) OnSelectionChanged();
    return TRUE;
}

void CKTCalendar::ClearSelection(BOOL notify, BOOL redraw)
{
    if (!m_selection.Clear()) return;
    m_bSelectionChanged = TRUE;
    if (redraw) RedrawMonthsArea();
    if (notify) OnSelectionChanged();
}

BOOL CKTCalendar::SetSelectedDates(const std::vector<COleDateTime>& dates, BOOL notify, BOOL redraw)
{
    const COleDateTime formerFocus = GetFocusDate();
    std::set<int> months;
    // The months of the old selection must be gathered before SetDates replaces it, or their cells
    // would keep the old highlight. Months not on show enter the set as -1.
    for (const COleDateTime& day : m_selection.SortedDates()) months.insert(GetMonthIndex(day.GetYear(), day.GetMonth()));
    if (!m_selection.SetDates(dates)) return FALSE;
    bool relayout = false;
    if (!dates.empty()) {
        // Only the first date of the list decides whether the shown months move; the list need not
        // be sorted.
        const COleDateTime key = KTCalendarTruncateToDate(dates.front());
        if (key < m_dateFirst || key > m_dateLast) {
            SetFirstShown(key);
            relayout = true;
        }
    }
    for (const COleDateTime& day : dates) months.insert(GetMonthIndex(day.GetYear(), day.GetMonth()));
    if (redraw && !(formerFocus == GetFocusDate())) RedrawDate(formerFocus);
    m_bSelectionChanged = TRUE;
    if (relayout) {
        RecalcLayout(redraw);
    } else if (redraw && GetSafeHwnd() != nullptr) {
        // When more than half of the shown months are touched, the whole area is repainted at
        // once. With 4 months shown, 3 touched entries exceed 2 and repaint everything, while 2
        // invalidate only their own rectangles and UpdateWindow then paints them together.
        if (static_cast<int>(months.size()) > m_grid.shownMonths / 2) {
            RedrawMonthsArea();
        } else {
            for (int index : months) {
                CRect rect;
                if (GetMonthRect(index, rect)) InvalidateRect(rect, FALSE);
            }
            UpdateWindow();
        }
    }
    if (notify) OnSelectionChanged();
    return TRUE;
}

BOOL CKTCalendar::SelectRange(const COleDateTime& first, const COleDateTime& second, BOOL notify, BOOL redraw)
{
    if (!m_bMultipleSelection) return FALSE;
    if (first.GetStatus() != COleDateTime::valid || second.GetStatus() != COleDateTime::valid) return FALSE;
    // The two ends may come in either order and both are included: 5 March and 2 March give the
    // 2nd, 3rd, 4th and 5th.
    const long from = std::min(PlannerDayNumber(first), PlannerDayNumber(second));
    const long to = std::max(PlannerDayNumber(first), PlannerDayNumber(second));
    std::vector<COleDateTime> days;
    for (long day = from; day <= to; ++day) days.push_back(PlannerDateOfDay(day));
    return SetSelectedDates(days, notify, redraw);
}

void CKTCalendar::SetMultipleSelection(BOOL multiple, int maximumDays, BOOL wholeWeeks)
{
    // This flag repeats what m_selection is told below. The two must stay in step, since
    // SelectDate and SelectRange test the flag and not the selection object.
    m_bMultipleSelection = multiple;
    m_bWholeWeeks = wholeWeeks;
    if (m_selection.SetMultiple(multiple != FALSE, maximumDays, wholeWeeks != FALSE) && GetSafeHwnd() != nullptr) {
        Invalidate(TRUE);
        UpdateWindow();
    }
}

// Moves the selected days but leaves the shown months where they are; a caller that wants the
// shifted days in view can use EnsureVisible.
void CKTCalendar::ShiftSelection(long days)
{
    if (m_selection.Count() == 0) return;
    const COleDateTime formerFocus = GetFocusDate();
    m_selection.Shift(days);
    m_bSelectionChanged = TRUE;
    OnSelectionChanged();
    if (!(formerFocus == GetFocusDate())) RedrawArea(nullptr, TRUE);
}

void CKTCalendar::FollowShownMonths()
{
    // StepMonth and ShowFirstMonth raise the flag around their RecalcLayout. A relayout without
    // it, such as the one in ShowWeekNumbers, leaves the selection alone.
    if (!m_bMonthChanging || m_selection.Count() == 0) return;
    const COleDateTime formerFocus = GetFocusDate();
    if (!m_selection.FollowShownMonths(m_dateFirst, m_dateLast, m_nFirstDayOfWeek)) return;
    m_bSelectionChanged = TRUE;
    OnSelectionChanged();
    if (!(formerFocus == GetFocusDate()) && GetSafeHwnd() != nullptr) {
        // Redrawing is suspended during a relayout: mark all, it paints once at the end.
        Invalidate(TRUE);
    }
}

void CKTCalendar::CopySelectedDatesSorted(CList<double, double&>& list, BOOL sorted) const
{
    for (const COleDateTime& date : m_selection.SortedDates()) {
        // The list takes its argument as double&, so the value needs a modifiable variable of its
        // own.
        double day = date.m_dt;
        // A null position means append, which is also the outcome when every entry is smaller. In
        // the list 10, 20 a new 15 goes before 20, and 30 goes to the tail.
        POSITION position = sorted ? list.GetHeadPosition() : nullptr;
        while (position != nullptr && list.GetAt(position) < day) list.GetNext(position);
        if (position != nullptr) {
            list.InsertBefore(position, day);
        } else {
            list.AddTail(day);
        }
    }
}

// ---- marked days and day colours ----

void CKTCalendar::SetMarkedDates(const std::vector<COleDateTime>& dates, BOOL redraw)
{
    // Each call replaces all marks. Since days outside the shown months are not stored, marks must
    // be set again after other months come into view.
    m_marked.clear();
    const bool shown = m_dateFirst.GetStatus() == COleDateTime::valid && m_dateLast.GetStatus() == COleDateTime::valid;
    for (const COleDateTime& date : dates) {
        if (!shown || date.GetStatus() != COleDateTime::valid) continue;
        if (date < m_dateFirst || date > m_dateLast) continue;
        m_marked.insert(PlannerDayNumber(date));
    }
    if (redraw) RedrawMonthsArea();
}

BOOL CKTCalendar::IsDateMarked(const COleDateTime& date) const
{
    return date.GetStatus() == COleDateTime::valid && m_marked.count(PlannerDayNumber(date)) != 0;
}

BOOL CKTCalendar::IsDayMarked(int year, int month, int day) const
{
    const long number = PlannerDayOfDate(year, month, day);
    return number != kPlannerNoDay && m_marked.count(number) != 0;
}

COLORREF CKTCalendar::GetDateTextColor(const COleDateTime& date) const
{
    // As a COLORREF, -1 has its high byte set, so no colour made by RGB can be mistaken for
    // "none".
    if (date.GetStatus() != COleDateTime::valid) return static_cast<COLORREF>(-1);
    const auto found = m_dateColors.find(PlannerDayNumber(date));
    return found == m_dateColors.end() ? static_cast<COLORREF>(-1) : found->second;
}

void CKTCalendar::SetDateTextColor(const COleDateTime& date, COLORREF color)
{
    // Nothing is repainted here. Storing -1 makes the lookup answer as if the day had no entry.
    if (date.GetStatus() == COleDateTime::valid) m_dateColors[PlannerDayNumber(date)] = color;
}

// ---- allowed range ----

void CKTCalendar::SetMinDate(const COleDateTime& date)
{
    if (date.GetStatus() != COleDateTime::valid) return;  // an unreadable limit keeps the range
    m_selection.SetMinDate(date);
    // Reads the limit back from m_selection, so the clipping follows the limit actually in force.
    const COleDateTime& earliest = GetMinDate();
    // Clips the shown dates but not m_first: with December shown and a minimum of 10 December,
    // m_dateFirst becomes the 10th while the grid still starts at December.
    if (m_dateFirst < earliest) m_dateFirst = earliest;
    if (m_dateLast < earliest) m_dateLast = earliest;
    RedrawArea(nullptr, TRUE);
}

void CKTCalendar::SetMaxDate(const COleDateTime& date)
{
    if (date.GetStatus() != COleDateTime::valid) return;
    m_selection.SetMaxDate(date);
    const COleDateTime& latest = GetMaxDate();
    if (m_dateFirst > latest) m_dateFirst = latest;
    if (m_dateLast > latest) m_dateLast = latest;
    RedrawArea(nullptr, TRUE);
}

// ---- shown months ----

void CKTCalendar::SetFirstShown(const COleDateTime& date)
{
    m_first = KTCalendarMonth{date.GetMonth(), date.GetYear()};
    m_dateFirst = KTCalendarMonthFirstDate(m_first, 0);
    // The shown months end with December 9999 at the latest: a grid with room
    // for more leaves those places empty.
    const int lastIndex = std::min(std::max(1, m_grid.shownMonths) - 1, std::max(0, KTCalendarMonthsToLast(m_first)));
    const COleDateTime lastMonth = KTCalendarMonthFirstDate(m_first, lastIndex);
    const int length = CKTGlobalUtils::GetDaysInMonth(lastMonth.GetMonth(), lastMonth.GetYear());
    // Ends at the last second of the month, so a date with a time of day on the last day still
    // compares as shown.
    m_dateLast = COleDateTime(lastMonth.GetYear(), lastMonth.GetMonth(), length, 23, 59, 59);
}

void CKTCalendar::ShowFirstMonth(int month, int year)
{
    // Any month a caller names is held to the allowed range's months.
    const auto monthNumber = [](long long y, long long m) { return y * 12 + m - 1; };
    const COleDateTime& earliest = GetMinDate();
    const COleDateTime& latest = GetMaxDate();
    // Months are counted from year 0 in long long, so the multiplication cannot overflow, and an
    // out-of-range month carries into the year. Month 14 of 2024 is 2024 * 12 + 13 = 24301, which
    // splits back into month 2 of 2025, if the limits allow it.
    const long long wanted = std::clamp(monthNumber(year, month), monthNumber(earliest.GetYear(), earliest.GetMonth()),
                                        monthNumber(latest.GetYear(), latest.GetMonth()));
    month = int(wanted % 12) + 1;
    year = int(wanted / 12);
    // The same month again causes no relayout.
    if (month == m_first.month && year == m_first.year) return;
    m_first = KTCalendarMonth{month, year};
    m_bMonthChanging = TRUE;
    RecalcLayout(TRUE);
    m_bMonthChanging = FALSE;
}

BOOL CKTCalendar::EnsureVisible(const COleDateTime& date, BOOL redraw)
{
    // FALSE means the date is outside the allowed range, not that it was out of view.
    if (!m_selection.InRange(date)) return FALSE;
    if (!(date < m_dateFirst) && !(date > m_dateLast)) return TRUE;
    SetFirstShown(date);
    // Without redraw the shown range has already moved but the layout has not, so the caller has
    // to call RecalcLayout itself.
    if (redraw) RecalcLayout(TRUE);
    return TRUE;
}

void CKTCalendar::StepMonth(bool next)
{
    // The step is held to the allowed range, so at its edge m_first may stay the same; the
    // relayout and the message still follow.
    m_first = next ? KTCalendarNextMonth(m_first, GetMaxDate()) : KTCalendarPreviousMonth(m_first, GetMinDate());
    m_bMonthChanging = TRUE;
    RecalcLayout(TRUE);
    m_bMonthChanging = FALSE;
    // Sent after the flag is lowered, so a relayout started by the handler does not count as a
    // month change.
    SendToOwner(VIVI_CALENDAR_ON_MONTHCHANGED);
}

void CKTCalendar::NextMonth() { StepMonth(true); }

void CKTCalendar::PreviousMonth() { StepMonth(false); }

BOOL CKTCalendar::ScrollMonths(int notches)
{
    if (notches == 0) return FALSE;
    // Past the allowed range a step changes nothing: the first such step
    // still tells the owner, the rest of a huge count is not walked.
    const long long steps = notches < 0 ? -static_cast<long long>(notches) : notches;
    for (long long i = 0; i < steps; ++i) {
        const KTCalendarMonth before = m_first;
        StepMonth(notches < 0);
        // An unchanged month means the edge of the range is reached. From one month before the
        // last allowed one, -5 takes one real step and one that changes nothing, then stops.
        if (before.month == m_first.month && before.year == m_first.year) break;
    }
    return TRUE;
}

COleDateTime CKTCalendar::GetMonthFirstDate(int index) const { return KTCalendarMonthFirstDate(m_first, index); }

int CKTCalendar::GetMonthIndex(int year, int month) const
{
    KTCalendarMonth walk = m_first;
    // Walks forward from m_first, passing from December to January of the next year. With three
    // months shown from November 2024, January 2025 has index 2; a month not on show gives -1.
    for (int index = 0; index < m_grid.shownMonths; ++index) {
        if (walk.year == year && walk.month == month) return index;
        walk = walk.month == 12 ? KTCalendarMonth{1, walk.year + 1} : KTCalendarMonth{walk.month + 1, walk.year};
    }
    return -1;
}

COleDateTime CKTCalendar::TruncateToDate(const COleDateTime& date) { return KTCalendarTruncateToDate(date); }

int CKTCalendar::GetDaysInMonth(int month, int year) { return CKTGlobalUtils::GetDaysInMonth(month, year); }

int CKTCalendar::GetDaysInMonthOfDate(const COleDateTime& date)
{
    if (date.GetStatus() != COleDateTime::valid) return -1;
    return GetDaysInMonth(date.GetMonth(), date.GetYear());
}

COleDateTime CKTCalendar::GetWeekStart(const COleDateTime& date) const
{
    return CKTGlobalUtils::GetWeekStart(date, m_nFirstDayOfWeek);
}

// ---- options ----

CString CKTCalendar::GetDayName(int column) const
{
    if (column < 0 || column >= kCalendarDaysPerWeek) return CString();  // no such column
    // GetDayOfWeek counts Sunday as 1. With first day 1, column 0 gives 2, Monday, and column 6
    // gives 7 % 7 + 1 = 1, Sunday.
    const int wanted = (column + m_nFirstDayOfWeek) % kCalendarDaysPerWeek + 1;
    // Any date on the wanted weekday will do for its name, so the search starts today and moves on
    // six days at most.
    COleDateTime day = KTCalendarToday();
    while (day.GetDayOfWeek() != wanted) day += COleDateTimeSpan(1, 0, 0, 0);
    const CUserLocaleScope scope(m_bKeepRuntimeLocale != FALSE);
    return CutToCharacters(scope.AbbreviatedDayName(day), m_nDayNameLength);
}

void CKTCalendar::ShowTodayButton(BOOL show)
{
    m_bShowTodayButton = show;
    RecalcLayout(TRUE);
}

void CKTCalendar::ShowWeekNumbers(BOOL show)
{
    m_bShowWeekNumbers = show;
    RecalcLayout(TRUE);
}

void CKTCalendar::SetFirstDayOfWeek(int day)
{
    // A negative day goes back to the user's locale setting; other values wrap into the week, so 8
    // becomes 1.
    if (day < 0) {
        m_nFirstDayOfWeek = KTCalendarFirstDayFromLocaleDigit(LocaleDigit(LOCALE_IFIRSTDAYOFWEEK));
    } else {
        m_nFirstDayOfWeek = day % kCalendarDaysPerWeek;
    }
    RecalcLayout(TRUE);
}

void CKTCalendar::SetFirstWeekOfYear(int rule)
{
    // A negative rule goes back to the locale setting, with the same fallback to 0 as
    // ReadLocaleWeekSettings; other values are stored as passed.
    if (rule < 0) {
        const char digit = LocaleDigit(LOCALE_IFIRSTWEEKOFYEAR);
        m_nFirstWeekOfYear = digit >= '0' && digit <= '2' ? digit - '0' : 0;
    } else {
        m_nFirstWeekOfYear = rule;
    }
    RecalcLayout(TRUE);
}

void CKTCalendar::SetVisualManagerStyle(BOOL on)
{
    m_bVisualManagerStyle = on;
    // The today button keeps its own copy of the style, which must be set before the redraw so
    // both appear alike.
    m_btnToday.m_bVisualManagerStyle = on;
    RedrawArea(nullptr, TRUE);
}
