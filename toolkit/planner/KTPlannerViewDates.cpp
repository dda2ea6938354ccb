// The planner view's date, time and locale operations.
#include <cstdio>

#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/planner/KTAppointment.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerView.h"

namespace {

constexpr int kDateTextSize = 260;
constexpr int kNameSize = 100;
constexpr int kFlagSize = 2;
constexpr int kSeparatorSize = 10;
constexpr int kFirstFormattedYear = 1601;
// Indexed by the step code that GetTimeDeltaInMinutes takes: code 0 is 60 minutes, code 3 is 15,
// code 10 is 1. Entry 0 also serves codes out of range, so reordering the table changes both the
// codes and the fallback.
constexpr int kMinutesPerStep[] = {60, 30, 20, 15, 10, 6, 5, 4, 3, 2, 1};

// The size counts the terminating null and must lie between 1 and kNameSize, because it both
// bounds the read and picks the byte set to zero. A failed read, which includes a value too long
// for the size, gives an empty string.
CString ReadLocale(LCID locale, DWORD type, int size)
{
    char buffer[kNameSize] = {};
    if (GetLocaleInfoA(locale, type, buffer, size) <= 0) return CString();
    buffer[size - 1] = '\0';
    return CString(buffer);
}

// Two characters hold one digit and its null. A digit other than 1, or a failed read, counts as
// FALSE.
BOOL LocaleFlag(DWORD type) { return ReadLocale(LOCALE_USER_DEFAULT, type, kFlagSize) == "1" ? TRUE : FALSE; }

// Names indexed from Monday = 0 (Sunday 6); empty for the fields of an
// invalid date.
CString DayName(LCID locale, int mondayIndex, bool abbreviated)
{
    if (mondayIndex < 0 || mondayIndex > 6) return CString();
    // The locale constants for day names run consecutively from Monday, so index 6 reaches Sunday.
    // The range check above keeps the sum from landing on an unrelated constant.
    return ReadLocale(locale, (abbreviated ? LOCALE_SABBREVDAYNAME1 : LOCALE_SDAYNAME1) + mondayIndex, kNameSize);
}

CString MonthName(LCID locale, int month, bool abbreviated)
{
    if (month < 1 || month > 12) return CString();
    return ReadLocale(locale, (abbreviated ? LOCALE_SABBREVMONTHNAME1 : LOCALE_SMONTHNAME1) + month - 1, kNameSize);
}

CString Number(LPCSTR format, int value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return CString(buffer);
}

struct DateFields {
    int year = -1;
    int month = -1;
    int day = -1;
    int mondayIndex = -1;  // 0 Monday .. 6 Sunday
};

// An unconvertible date leaves each field at -1, which DayName and MonthName answer with an empty
// string.
DateFields FieldsOf(const COleDateTime& date)
{
    SYSTEMTIME st{};
    DateFields fields;
    if (!date.GetAsSystemTime(st)) return fields;
    fields.year = st.wYear;
    fields.month = st.wMonth;
    fields.day = st.wDay;
    // SYSTEMTIME counts from Sunday = 0, so Sunday gives (0 + 6) % 7 = 6 and Monday gives 7 % 7 =
    // 0.
    fields.mondayIndex = (st.wDayOfWeek + 6) % 7;
    return fields;
}

CString YearField(int year, int run)
{
    // Padding to four digits lets short runs cut from the right: 2007 gives "7" for y and "07" for
    // yy. Runs of four or five print the year unpadded, and other lengths add nothing.
    const CString full = Number("%.4d", year);
    if (run <= 2) return full.Right(run);
    if (run == 4 || run == 5) return Number("%d", year);
    return CString();
}

CString DayOrMonthField(const DateFields& fields, char letter, int run, LCID locale)
{
    const int value = letter == 'd' ? fields.day : fields.month;
    switch (run) {
    case 1: return Number("%d", value);
    case 2: return Number("%.2d", value);
    case 3:
    case 4:
        return letter == 'd' ? DayName(locale, fields.mondayIndex, run == 3) : MonthName(locale, fields.month, run == 3);
    default: return CString();
    }
}

// The picture worked through field by field: runs of d, M or y, every other
// character copied as it stands.
CString FormatFields(const COleDateTime& date, const CString& picture, LCID locale)
{
    const DateFields fields = FieldsOf(date);
    CString text;
    const int length = picture.GetLength();
    // Each pass consumes a whole run of equal characters. "MMM d" on 3 March becomes the short
    // month name, the copied space, then "3".
    for (int i = 0; i < length;) {
        const char letter = picture[i];
        int run = 1;
        while (i + run < length && picture[i + run] == letter) ++run;
        if (letter == 'd' || letter == 'M') {
            text += DayOrMonthField(fields, letter, run, locale);
        } else if (letter == 'y') {
            text += YearField(fields.year, run);
        } else {
            text += picture.Mid(i, run);
        }
        i += run;
    }
    return text;
}

CString TimeWithoutSeconds(const COleDateTime& time)
{
    return CKTAppointment::FormatTime(time, TIME_NOSECONDS, FALSE, LOCALE_USER_DEFAULT);
}

}  // namespace

void CKTPlannerView::FormatDate(CString& text, const COleDateTime& date, const CString& picture, LCID locale)
{
    SYSTEMTIME st{};
    // The system formatter cannot take years before 1601, so those, invalid dates and failed calls
    // drop through to FormatFields. The output text is therefore set on each path.
    if (date.GetAsSystemTime(st) && st.wYear >= kFirstFormattedYear) {
        char buffer[kDateTextSize] = {};
        if (GetDateFormatA(locale, 0, &st, picture.GetString(), buffer, kDateTextSize) > 0) {
            buffer[kDateTextSize - 1] = '\0';
            text = buffer;
            return;
        }
    }
    text = FormatFields(date, picture, locale);
}

CString CKTPlannerView::FormatTimeRange(const COleDateTime& start, const COleDateTime& finish)
{
    const BOOL dayFirst = IsDayFirst();
    const BOOL leadingZero = IsDayLeadingZero();
    CString picture = dayFirst ? (leadingZero ? "dd MMM" : "d MMM") : (leadingZero ? "MMM dd" : "MMM d");
    picture += "   ";
    CString startText;
    FormatDate(startText, start, picture);
    startText += TimeWithoutSeconds(start);
    CString finishText = TimeWithoutSeconds(finish);
    // The finish carries its own date when the span between the two times holds whole days. The
    // test looks at the length of the span, not at the two calendar dates.
    if (PlannerWholeDays((finish - start).m_span) != 0) {
        CString finishDate;
        FormatDate(finishDate, finish, picture);
        finishText = finishDate + finishText;
    }
    return startText + " - " + finishText;
}

int CKTPlannerView::GetTimeDeltaInMinutes(int code)
{
    constexpr int kCodes = static_cast<int>(sizeof kMinutesPerStep / sizeof kMinutesPerStep[0]);
    return code >= 0 && code < kCodes ? kMinutesPerStep[code] : kMinutesPerStep[0];
}

BOOL CKTPlannerView::Is24Hours() { return LocaleFlag(LOCALE_ITIME); }
// LOCALE_IDATE is 1 for day-month-year. Both month-first and year-first orders give FALSE, so
// FormatTimeRange puts the month before the day for them.
BOOL CKTPlannerView::IsDayFirst() { return LocaleFlag(LOCALE_IDATE); }
BOOL CKTPlannerView::IsDayLeadingZero() { return LocaleFlag(LOCALE_IDAYLZERO); }

CString CKTPlannerView::GetDateSeparator() { return ReadLocale(LOCALE_USER_DEFAULT, LOCALE_SDATE, kSeparatorSize); }
CString CKTPlannerView::GetTimeSeparator() { return ReadLocale(LOCALE_USER_DEFAULT, LOCALE_STIME, kSeparatorSize); }

CString CKTPlannerView::GetTimeDesignator(BOOL am)
{
    return ReadLocale(LOCALE_USER_DEFAULT, am ? LOCALE_S1159 : LOCALE_S2359, kSeparatorSize);
}

COleDateTime CKTPlannerView::GetWeekStart(const COleDateTime& date, int firstDayOfWeek)
{
    // Callers number the first weekday from 1 while the helper receives it from 0; GetWeekNumber
    // makes the same shift.
    return CKTGlobalUtils::GetWeekStart(date, firstDayOfWeek - 1);
}

int CKTPlannerView::GetWeekNumber(const COleDateTime& date, int firstDayOfWeek, int rule)
{
    return CKTGlobalUtils::GetWeekOfYear(date, firstDayOfWeek - 1, rule);
}

BOOL CKTPlannerView::IsSameDay(const COleDateTime& date1, const COleDateTime& date2)
{
    // The year must match too: day 60 is 1 March in 2007 but 29 February in 2008.
    return date1.GetYear() == date2.GetYear() && date1.GetDayOfYear() == date2.GetDayOfYear() ? TRUE : FALSE;
}

BOOL CKTPlannerView::IsAppointmentInDate(const CKTAppointment& appointment, const COleDateTime& date)
{
    const COleDateTime day = PlannerMidnightOf(date);
    const COleDateTime start = PlannerMidnightOf(appointment.GetStart());
    // An all-day appointment includes its finish day, unlike the timed ones handled below.
    if (appointment.IsAllDay()) return start <= day && day <= PlannerMidnightOf(appointment.GetFinish()) ? TRUE : FALSE;
    if (!(start <= day)) return FALSE;
    const COleDateTime& finish = appointment.GetFinish();
    // The finish of a timed appointment is exclusive. One from 10 March 22:00 to 12 March 00:00
    // covers the 10th and 11th, but not the 12th.
    if (day < finish) return TRUE;
    // An appointment of zero length at midnight would fail the exclusive test above, so it is
    // matched to its own day here.
    return start == day && appointment.GetStart() == finish && finish == day ? TRUE : FALSE;
}

BOOL CKTPlannerView::IsAllDayAppointment(const CKTAppointment& appointment)
{
    if (appointment.IsAllDay()) return TRUE;
    // A timed appointment lasting at least one day counts as all-day here. The small tolerance
    // keeps rounding in the floating-point dates from rejecting an exact 24 hours.
    const double length = PlannerLinearDays(appointment.GetFinish()) - PlannerLinearDays(appointment.GetStart());
    return length >= 1.0 - kPlannerHalfSecond ? TRUE : FALSE;
}
