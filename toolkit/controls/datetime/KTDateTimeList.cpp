// The date-time list's model: modes and columns from the user locale, the
// value each row of a column shows (wrapping within its range), scrolling a
// column, the date and time texts and the year range.
#include "toolkit/controls/datetime/KTDateTimeList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/base/Locale.h"
#include "toolkit/controls/datetime/KTDateTimeValue.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/toolbars/KTPopupMenu.h"

// Holds one date and time and lets it be changed a column at a time. The setters store a setting,
// and BuildColumns turns it, or the user locale when the setting is -1, into the resolved order,
// clock, separators and column kinds. GetColumnValue says what a row at some distance from the
// centre shows, and ScrollColumn uses the same answer to work out the new value, so what is drawn
// and what is chosen agree. A change goes through ApplyValue, which stores it before NotifyOwner
// tells the parent. In a popup the parent hears nothing and CommitValue leaves the value in
// PopupResult.
IMPLEMENT_DYNAMIC(CKTDateTimeList, CKTPopupMenuBar)

namespace {

constexpr int kListFirstYear = 100;
constexpr int kListLastYear = 9998;
constexpr int kListWrapSteps = 10;
// ScrollColumn does not add a shift longer than this many days, in either direction.
constexpr double kListMaxSpanDays = 3615897.0;

// Wraps into lo..hi, `down` subtracted above hi, the range added below lo.
int ListWrapInto(int value, int lo, int hi, int down)
{
    // The pass limit bounds the loop, so a value more than about ten ranges away can come back
    // still outside lo..hi. Callers should keep row offsets small.
    for (int i = 0; i < kListWrapSteps && (value > hi || value < lo); ++i) {
        if (value > hi) value -= down;
        else value += hi - lo + 1;
    }
    return value;
}

int ListDaysIn(int month, int year) { return CKTGlobalUtils::GetDaysInMonth(month, year); }

}  // namespace

COleDateTime& CKTDateTimeList::PopupResult()
{
    // One object serves all lists and outlives each of them, so the result can still be read after
    // the popup's window is gone.
    static COleDateTime result(0.0);
    return result;
}

CKTDateTimeList::CKTDateTimeList() : m_Date(COleDateTime::GetCurrentTime())
{
    m_bAfternoon = m_Date.GetHour() > 11;
}

CKTDateTimeList::~CKTDateTimeList() = default;

// ---- settings ----

void CKTDateTimeList::Rebuild(BOOL redraw)
{
    // Columns are resolved before painting, which reads them. The window check lets settings be
    // made before the window exists.
    BuildColumns();
    if (redraw && GetSafeHwnd() != nullptr) RedrawWindow();
}

void CKTDateTimeList::SetMode(int mode, BOOL redraw, BOOL timePage)
{
    m_nMode = mode;
    // The page has to be set before Rebuild, because in mode 3 it decides whether date or time
    // columns are built.
    m_nPage = timePage ? 1 : 0;
    Rebuild(redraw);
}

void CKTDateTimeList::SetMonthFormat(int format, BOOL redraw)
{
    m_nMonthFormatSetting = format;
    m_nMonthFormat = format;
    // Width and names both depend on the format. Dropping them here makes GetMonthName refill its
    // list in the new format.
    m_nMonthColumnWidth = -1;
    m_arMonthNames.RemoveAll();
    Rebuild(redraw);
}

void CKTDateTimeList::SetDateOrder(int order, BOOL redraw)
{
    m_nDateOrderSetting = order;
    m_nDateOrder = order;
    Rebuild(redraw);
}

void CKTDateTimeList::Set12HourClock(int setting, BOOL redraw)
{
    m_n12HourSetting = setting;
    m_n12Hour = setting;
    Rebuild(redraw);
}

void CKTDateTimeList::SetSingleDateColumn(BOOL on, BOOL redraw)
{
    m_bSingleDateColumn = on;
    Rebuild(redraw);
}

void CKTDateTimeList::SetSingleTimeColumn(BOOL on, BOOL redraw)
{
    m_bSingleTimeColumn = on;
    Rebuild(redraw);
}

void CKTDateTimeList::SetCaptions(const CString& ok, const CString& cancel, const CString& today, BOOL todayButton)
{
    m_strOk = ok;
    m_strCancel = cancel;
    m_strToday = today;
    m_bTodayButton = todayButton;
}

void CKTDateTimeList::SetYearRange(int first, int last)
{
    // A negative bound selects the default, so (-1, 2030) gives 100..2030. A reversed pair is
    // ignored and the old range stays.
    if (first < 0) first = kListFirstYear;
    if (last < 0) last = kListLastYear;
    if (last < first) return;
    m_nFirstYear = std::max(first, kListFirstYear);
    m_nLastYear = std::min(last, kListLastYear);
    KTDateFields f = KTDateFieldsOf(m_Date);
    if (f.year > m_nLastYear) f.year = m_nLastYear;
    else if (f.year >= 0 && f.year < m_nFirstYear) f.year = m_nFirstYear;
    else return;
    // A day the month does not have in the new year becomes its last day.
    f.day = std::min(f.day, ListDaysIn(f.month, f.year));
    m_Date = KTDateFromFields(f);
    if (GetSafeHwnd() != nullptr) {
        RedrawWindow();
        NotifyOwner();
    }
}

// ---- columns ----

void CKTDateTimeList::BuildColumns()
{
    if (m_nMonthFormatSetting == -1) {
        m_nMonthFormat = 2;
        CString format = KTUserLocaleText(LOCALE_SSHORTDATE);
        format.MakeUpper();
        // "MMMM" must be tried first, since a format holding it also holds "MMM". With neither,
        // the month stays a number.
        if (format.Find("MMMM") >= 0) m_nMonthFormat = 1;
        else if (format.Find("MMM") >= 0) m_nMonthFormat = 0;
    } else {
        m_nMonthFormat = m_nMonthFormatSetting;
    }
    m_strDateSeparator = KTUserLocaleText(LOCALE_SDATE);
    m_strTimeSeparator = KTUserLocaleText(LOCALE_STIME);
    if (m_nDateOrderSetting == -1) {
        const CString idate = KTUserLocaleText(LOCALE_IDATE);
        // An empty locale text counts as '0', which gives month, day, year.
        const char first = idate.IsEmpty() ? '0' : idate[0];
        m_nDateOrder = first == '1' ? 1 : first == '2' ? 2 : 0;
    } else {
        m_nDateOrder = m_nDateOrderSetting;
    }
    if (m_n12HourSetting == -1) {
        const CString itime = KTUserLocaleText(LOCALE_ITIME);
        // The locale's digit and the member run opposite ways: '1' means a 24-hour clock there but
        // a 12-hour clock here. An empty text gives the 12-hour clock.
        m_n12Hour = !itime.IsEmpty() && itime[0] == '1' ? 0 : 1;
    } else {
        m_n12Hour = m_n12HourSetting;
    }
    // The fullest case is mode 2 with split columns on a 12-hour clock: three for the date and
    // three for the time, exactly kMaxColumns. Another column kind would need a larger array.
    int count = 0;
    if (IsDatePageShown()) {
        if (m_bSingleDateColumn) {
            m_arColumns[count++] = kWholeDate;
        } else {
            static constexpr int kDayFirst[] = {kDay, kMonth, kYear};
            static constexpr int kYearFirst[] = {kYear, kMonth, kDay};
            static constexpr int kMonthFirst[] = {kMonth, kDay, kYear};
            const int* order = m_nDateOrder == 1 ? kDayFirst : m_nDateOrder == 2 ? kYearFirst : kMonthFirst;
            for (int i = 0; i < 3; ++i) m_arColumns[count++] = order[i];
        }
    }
    if (IsTimePageShown()) {
        if (m_bSingleTimeColumn) {
            m_arColumns[count++] = kWholeTime;
        } else {
            m_arColumns[count++] = kHour;
            m_arColumns[count++] = kMinute;
            if (m_n12Hour == 1) m_arColumns[count++] = kAmPm;
        }
    }
    m_nColumns = count;
    m_strAM = KTLocaleDesignator(false);
    m_strPM = KTLocaleDesignator(true);
    // The old index may name another column or none after a rebuild, so focus returns to the first
    // one.
    m_nFocusedColumn = 0;
}

int CKTDateTimeList::GetColumnCount()
{
    // -1 means the columns were not built yet, so the first query builds them.
    if (m_nColumns == -1) BuildColumns();
    return m_nColumns;
}

int CKTDateTimeList::GetColumnKind(int column)
{
    // The -1 for a column out of range makes IsDateColumn and IsTimeColumn answer false.
    return column >= 0 && column < GetColumnCount() ? m_arColumns[column] : -1;
}

BOOL CKTDateTimeList::IsDatePageShown() const
{
    return m_nMode == 0 || m_nMode == 2 || (m_nMode == 3 && m_nPage == 0);
}

BOOL CKTDateTimeList::IsTimePageShown() const
{
    return m_nMode == 1 || m_nMode == 2 || (m_nMode == 3 && m_nPage == 1);
}

BOOL CKTDateTimeList::IsDateColumn(int column)
{
    const int kind = GetColumnKind(column);
    // This relies on the four date kinds being numbered in a row in ColumnKind.
    return kind >= kDay && kind <= kWholeDate;
}

BOOL CKTDateTimeList::IsTimeColumn(int column)
{
    const int kind = GetColumnKind(column);
    return kind == kHour || kind == kMinute || kind == kWholeTime;
}

BOOL CKTDateTimeList::IsInPopup() const
{
    CWnd* parent = GetParent();
    return parent != nullptr && parent->IsKindOf(RUNTIME_CLASS(CKTPopupMenu));
}

// ---- the value ----

void CKTDateTimeList::SetDate(const COleDateTime& date, BOOL redraw)
{
    // Unlike ApplyValue, this sends no notification, so an owner can set the value without hearing
    // its own change back.
    m_Date = date;
    m_bAfternoon = date.GetHour() > 11;
    if (redraw && GetSafeHwnd() != nullptr) RedrawWindow();
}

DATE CKTDateTimeList::GetDate() const
{
    const KTDateFields value = KTDateFieldsOf(m_Date);
    // A time-only list takes today's date and keeps the chosen time. A date-only list does the
    // opposite and gives midnight of the chosen day.
    const bool datePage = m_nMode != 1;
    const KTDateFields day = datePage ? value : KTDateFieldsOf(COleDateTime::GetCurrentTime());
    KTDateFields result;
    result.year = day.year;
    result.month = day.month;
    result.day = day.day;
    const bool time = m_nMode >= 1;
    result.hour = time ? value.hour : 0;
    result.minute = time ? value.minute : 0;
    result.second = time ? value.second : 0;
    return KTDateFromFields(result).m_dt;
}

int CKTDateTimeList::GetColumnValue(int kind, int rowOffset) const
{
    const KTDateFields f = KTDateFieldsOf(m_Date);
    switch (kind) {
    case kWholeDate:
    // Whole columns have no number of their own to show, so the caller gets the offset back.
    case kWholeTime: return rowOffset;
    case kDay: {
        const int days = ListDaysIn(f.month, f.year);
        // Only the day turns round; the month stays. In a 30-day month, day 29 with offset 3 gives
        // 32 and shows 2, and day 1 with offset -1 gives 0 and shows 30.
        return ListWrapInto(f.day + rowOffset, 1, days, days);
    }
    case kMonth: return ListWrapInto(f.month + rowOffset, 1, 12, 12);
    case kYear: {
        const int year = f.year + rowOffset;
        // Years do not wrap. -1 marks a row beyond the range, and ScrollColumn refuses to move
        // there.
        return year < m_nFirstYear || year > m_nLastYear ? -1 : year;
    }
    case kHour: {
        int hour = f.hour + rowOffset;
        if (m_n12Hour == 1) {
            if (hour >= 13) hour -= 12;
            return ListWrapInto(hour, 1, 12, 12);
        }
        // Wrapping runs over 1..24 and midnight comes out as 24, turned into 0 below. From 23, one
        // row on gives 24 and so 0; from 0, one row back gives -1 and so 23.
        hour = ListWrapInto(hour, 1, 24, 24);
        return hour == 24 ? 0 : hour;
    }
    case kMinute: {
        int minute = f.minute + rowOffset;
        // Taking off 60 first makes 59 plus one row show 0.
        if (minute >= 60) minute -= 60;
        return ListWrapInto(minute, 0, 59, 59);
    }
    default: return -1;
    }
}

void CKTDateTimeList::ApplyValue(const COleDateTime& date)
{
    // Both members must be current before NotifyOwner, because the parent handles the message at
    // once and may read the value back.
    m_Date = date;
    m_bAfternoon = date.GetHour() > 11;
    NotifyOwner();
}

BOOL CKTDateTimeList::ScrollColumn(int column, int rows)
{
    if (column > 5) return FALSE;
    const int kind = GetColumnKind(column);
    // Positive rows move the wheel down and bring an earlier value to the centre, hence the minus
    // sign: one row turns May into April.
    const int value = GetColumnValue(kind, -rows);
    KTDateFields f = KTDateFieldsOf(m_Date);
    COleDateTime date;
    switch (kind) {
    case kDay: f.day = value; break;
    case kMonth:
        f.month = value;
        // 31 March scrolled on to April becomes 30 April, as April has no day 31.
        f.day = std::min(f.day, ListDaysIn(value, f.year));
        break;
    case kYear:
        if (value == -1) return FALSE;
        f.year = value;
        f.day = std::min(f.day, ListDaysIn(f.month, value));
        break;
    case kHour:
        // The shown hour stays in the half of the day shown: in the morning
        // 12 is hour 0, in the afternoon hour 12.
        f.hour = m_n12Hour == 1 ? value % 12 + (m_bAfternoon ? 12 : 0) : value;
        break;
    case kMinute: f.minute = value; break;
    case kAmPm:
        // Positive rows lead to the morning half: 15 becomes 3, while an hour before 12 stays as
        // it is.
        if (rows > 0) {
            if (f.hour >= 12) f.hour -= 12;
        } else if (f.hour <= 12) {
            f.hour = (f.hour + 12) % 24;
        }
        break;
    default: break;
    }
    if (kind == kWholeDate || kind == kWholeTime) {
        // A row is a day in the date column and a minute in the time column, where scrolling past
        // midnight also changes the date.
        const double days = kind == kWholeDate ? -rows : -rows / 1440.0;
        if (std::fabs(days) > kListMaxSpanDays) {
            date.SetStatus(COleDateTime::invalid);
        } else {
            // An OLE date before 30 December 1899 counts its fraction forward from a negative day,
            // so -1.25 is 06:00 on the 29th. The sum is therefore done on a continuous scale,
            // where that moment is -0.75.
            date = COleDateTime::DateFromDouble(COleDateTime::DoubleFromDate(m_Date.m_dt) + days);
        }
    } else {
        date = KTDateFromFields(f);
    }
    if (date == m_Date) return FALSE;
    ApplyValue(date);
    return TRUE;
}

// ---- texts ----

CString CKTDateTimeList::GetMonthName(int month)
{
    // The names are made once and kept until SetMonthFormat clears them.
    if (m_arMonthNames.GetSize() == 0) {
        for (int m = 1; m <= 12; ++m) {
            char number[8];
            std::snprintf(number, sizeof number, "%02d", m);
            m_arMonthNames.Add(m_nMonthFormat == 2 ? CString(number) : KTLocaleMonthName(m, m_nMonthFormat == 1, false));
        }
    }
    if (month < 1 || month > 12) return CString();
    return m_arMonthNames[month - 1];
}

CString CKTDateTimeList::FormatDate(const COleDateTime& date)
{
    // The separator and order come from BuildColumns, so it should have run first. With "/",
    // day-first order and short English names, 5 March 2024 gives "05/Mar/2024".
    const KTDateFields f = KTDateFieldsOf(date);
    const CString month = GetMonthName(f.month);
    const char* sep = m_strDateSeparator.GetString();
    char text[128];
    if (m_nDateOrder == 1) {
        std::snprintf(text, sizeof text, "%02d%s%s%s%04d", f.day, sep, month.GetString(), sep, f.year);
    } else if (m_nDateOrder == 2) {
        std::snprintf(text, sizeof text, "%04d%s%s%s%02d", f.year, sep, month.GetString(), sep, f.day);
    } else {
        std::snprintf(text, sizeof text, "%s%s%02d%s%04d", month.GetString(), sep, f.day, sep, f.year);
    }
    return CString(text);
}

CString CKTDateTimeList::FormatTime(const COleDateTime& date)
{
    const KTDateFields f = KTDateFieldsOf(date);
    const char* sep = m_strTimeSeparator.GetString();
    char text[64];
    if (m_n12Hour != 1) {
        std::snprintf(text, sizeof text, "%02d%s%02d", f.hour, sep, f.minute);
    } else {
        // Midnight and noon both have to read 12. Hour 0 is mapped here, while hour 12 becomes 0
        // and is mapped in the next line; 13 gives 1.
        const int hour = f.hour == 0 ? 12 : f.hour > 11 ? f.hour - 12 : f.hour;
        std::snprintf(text, sizeof text, "%02d%s%02d %s", hour == 0 ? 12 : hour, sep, f.minute,
                      (f.hour > 11 ? m_strPM : m_strAM).GetString());
    }
    return CString(text);
}

void CKTDateTimeList::NotifyOwner()
{
    CWnd* parent = GetParent();
    // In a popup, changes stay provisional until OK is pressed.
    if (parent == nullptr || parent->IsKindOf(RUNTIME_CLASS(CKTPopupMenu))) return;
    parent->SendMessage(WM_COMMAND, GetDlgCtrlID(), reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

void CKTDateTimeList::CommitValue() { PopupResult() = m_Date; }
