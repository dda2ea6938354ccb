/*
 * Converts between calendar components, text and the OLE DATE, a double counting days from
 * 1899-12-30. Before that day the fraction still counts forward from midnight, so DATE values do
 * not run in time order there; comparison and arithmetic go through DoubleFromDate to a linear
 * scale, and sums come back through DateFromDouble. Components enter through SetDateTime, which
 * validates them, and leave through BreakDown. m_status guards each value: getters return -1
 * unless it is valid.
 */
#include "platform/mfc/COleDateTime.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/mfc/TimeFormat.h"

namespace {

// Half a second in days, the tolerance of operator==.
constexpr double kHalfSecond = 1.0 / (2.0 * 24.0 * 60.0 * 60.0);
constexpr int64_t kSecondsPerDay = 86400;
// Days from 1970-01-01 to the OLE epoch 1899-12-30.
constexpr int64_t kEpochDaysFromUnix = -25569;

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year; (153 * n + 2) / 5 gives the days before month n, with March as
    // 0: 0, 31, 61 and so on.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days, and 719468 is the distance from 0000-03-01 to 1970-01-01.
    // For 1899-12-30: era 4, yoe 299, doy 304, doe 109511, so 584388 + 109511 - 719468 = -25569.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct CivilDate {
    int year;
    int month;
    int day;
};

// Inverse of DaysFromCivil, using the same March-based years.
CivilDate CivilFromDays(int64_t z)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days so that dividing by 365 gives the year within the era. Day 0 has doe
    // 135080 and yoe 369, then doy 306 and mp 10, which is January 1 of 1969 + 1.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return (m == 2 && IsLeap(y)) ? 29 : kDays[m - 1];
}

bool ValidComponents(int y, int mo, int d, int h, int mi, int s)
{
    // The order matters: the month is checked before DaysInMonth uses it as an array index.
    return y >= 100 && y <= 9999 && mo >= 1 && mo <= 12 && d >= 1 && d <= DaysInMonth(y, mo) && h >= 0 && h <= 23 &&
           mi >= 0 && mi <= 59 && s >= 0 && s <= 59;
}

DATE DateFromComponents(int y, int mo, int d, int h, int mi, int s)
{
    const int64_t days = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) - kEpochDaysFromUnix;
    const double time = (h * 3600 + mi * 60 + s) / static_cast<double>(kSecondsPerDay);
    // Before day 0 the time is subtracted so that its size still reads as time of day: 1899-12-29
    // 06:00 is -1 - 0.25 = -1.25.
    return static_cast<double>(days) + (days >= 0 ? time : -time);
}

struct Broken {
    SYSTEMTIME st;
    int dayOfYear;
};

// Splits a valid date into components, rounded to the nearest second.
bool BreakDown(DATE date, Broken& out)
{
    const double linear = COleDateTime::DoubleFromDate(date);
    if (!std::isfinite(linear)) return false;
    // Rounding the whole value, not just the time, lets 23:59:59.6 carry into the next day.
    const int64_t total = std::llround(linear * kSecondsPerDay);
    int64_t days = total / kSecondsPerDay;
    int64_t secs = total % kSecondsPerDay;
    // Division truncates toward zero, so times before day 0 need a borrow. DATE -1.25 is -0.75
    // linear, or -64800 seconds: days 0 becomes -1 and secs becomes 21600, which is 06:00.
    if (secs < 0) {
        secs += kSecondsPerDay;
        --days;
    }
    const int64_t unixDays = days + kEpochDaysFromUnix;
    const CivilDate c = CivilFromDays(unixDays);
    if (c.year < 100 || c.year > 9999) return false;
    out.st.wYear = static_cast<WORD>(c.year);
    out.st.wMonth = static_cast<WORD>(c.month);
    out.st.wDay = static_cast<WORD>(c.day);
    out.st.wHour = static_cast<WORD>(secs / 3600);
    out.st.wMinute = static_cast<WORD>(secs / 60 % 60);
    out.st.wSecond = static_cast<WORD>(secs % 60);
    out.st.wMilliseconds = 0;
    // 1970-01-01 was a Thursday (4 with Sunday = 0).
    out.st.wDayOfWeek = static_cast<WORD>(((unixDays % 7) + 7 + 4) % 7);
    out.dayOfYear = static_cast<int>(unixDays - DaysFromCivil(c.year, 1, 1)) + 1;
    return true;
}

// ---- parsing ----

struct Cursor {
    // Must point into zero-terminated text; the readers stop at the terminator.
    const char* p;
    void SkipBlanks()
    {
        while (*p == ' ' || *p == '\t') ++p;
    }
    // Stops after maxDigits and leaves further digits unread, so "12345" with a limit of 4 yields
    // 1234 and the next step meets the 5. The digit count lets callers tell "05" from "5".
    bool Number(int& value, int maxDigits, int& digits)
    {
        digits = 0;
        value = 0;
        while (digits < maxDigits && std::isdigit(static_cast<unsigned char>(*p))) {
            value = value * 10 + (*p++ - '0');
            ++digits;
        }
        return digits > 0;
    }
    bool Take(char c)
    {
        if (*p != c) return false;
        ++p;
        return true;
    }
};

bool ParseTime(Cursor& c, int& h, int& mi, int& s)
{
    int digits = 0;
    // The hour may have one or two digits, the minutes need exactly two. Ranges are left to
    // SetDateTime, except for the hour of a 12-hour time.
    if (!c.Number(h, 2, digits) || !c.Take(':') || !c.Number(mi, 2, digits) || digits != 2) return false;
    s = 0;
    if (c.Take(':') && (!c.Number(s, 2, digits) || digits != 2)) return false;
    c.SkipBlanks();
    const bool am = strncasecmp(c.p, "AM", 2) == 0;
    const bool pm = strncasecmp(c.p, "PM", 2) == 0;
    if (am || pm) {
        if (h < 1 || h > 12) return false;
        c.p += 2;
        // 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13.
        h = (h % 12) + (pm ? 12 : 0);
    }
    return true;
}

int ExpandYear(int year, int digits)
{
    if (digits > 2) return year;
    // Two-digit years cover 1930 to 2029: 29 gives 2029 and 30 gives 1930.
    return year < 30 ? 2000 + year : 1900 + year;
}

// Date forms: Y-M-D and M/D/Y.
bool ParseDate(Cursor& c, int& y, int& mo, int& d)
{
    int first = 0;
    int second = 0;
    int third = 0;
    int digits1 = 0;
    int digits2 = 0;
    int digits3 = 0;
    if (!c.Number(first, 4, digits1)) return false;
    // Four leading digits and a dash commit to the year-first form; after that a mismatch fails
    // without trying slashes.
    if (digits1 == 4 && c.Take('-')) {
        y = first;
        return c.Number(mo, 2, digits2) && c.Take('-') && c.Number(d, 2, digits3);
    }
    if (!c.Take('/') || !c.Number(second, 2, digits2) || !c.Take('/') || !c.Number(third, 4, digits3)) return false;
    mo = first;
    d = second;
    y = ExpandYear(third, digits3);
    // Checked last, so the outputs may already be set when this returns false.
    return digits1 <= 2 && (digits3 == 2 || digits3 == 4);
}

}  // namespace

// Maps a DATE to a scale that rises steadily with time: -1.25 has whole part -1 and becomes -0.75.
// Values from 0 up are the same on both scales.
double COleDateTime::DoubleFromDate(DATE date)
{
    if (date >= 0) return date;
    const double whole = std::ceil(date);
    return whole - (date - whole);
}

// Inverse of DoubleFromDate: -0.75 has floor -1 and becomes -1.25.
DATE COleDateTime::DateFromDouble(double days)
{
    if (days >= 0) return days;
    const double whole = std::floor(days);
    return whole + (whole - days);
}

COleDateTime::COleDateTime(DATE date) : m_dt(date) { CheckRange(); }

COleDateTime::COleDateTime(time_t time)
{
    tm local{};
    // localtime_r is not required to read the time zone setting itself, so tzset comes first.
    tzset();
    if (localtime_r(&time, &local) == nullptr) {
        m_status = invalid;
        return;
    }
    // A leap second, reported as 60, is held at 59 because ValidComponents would reject it.
    SetDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                local.tm_sec > 59 ? 59 : local.tm_sec);
}

COleDateTime::COleDateTime(const SYSTEMTIME& time) { *this = time; }

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second)
{
    SetDateTime(year, month, day, hour, minute, second);
}

COleDateTime COleDateTime::GetCurrentTime() { return COleDateTime(::time(nullptr)); }

// Only ever lowers the status to invalid, so code that reuses an object must set valid first, as
// operator=(DATE) does.
void COleDateTime::CheckRange()
{
    // On the linear scale: a time on the first day is stored below the
    // first day's value (-657434.375 is 100-01-01 09:00) and is as valid.
    if (!std::isfinite(m_dt) || DoubleFromDate(m_dt) < kMinDate || m_dt > kMaxDate) m_status = invalid;
}

// Forms the whole body of a getter: it declares b, which expr refers to, and returns on both
// paths.
#define MARLEVO_DATE_PART(expr)                                 \
    Broken b;                                                   \
    if (m_status != valid || !BreakDown(m_dt, b)) return -1;    \
    return (expr)

int COleDateTime::GetYear() const { MARLEVO_DATE_PART(b.st.wYear); }
int COleDateTime::GetMonth() const { MARLEVO_DATE_PART(b.st.wMonth); }
int COleDateTime::GetDay() const { MARLEVO_DATE_PART(b.st.wDay); }
int COleDateTime::GetHour() const { MARLEVO_DATE_PART(b.st.wHour); }
int COleDateTime::GetMinute() const { MARLEVO_DATE_PART(b.st.wMinute); }
int COleDateTime::GetSecond() const { MARLEVO_DATE_PART(b.st.wSecond); }
// Sunday is 0 in SYSTEMTIME but 1 here.
int COleDateTime::GetDayOfWeek() const { MARLEVO_DATE_PART(b.st.wDayOfWeek + 1); }
int COleDateTime::GetDayOfYear() const { MARLEVO_DATE_PART(b.dayOfYear); }

#undef MARLEVO_DATE_PART

bool COleDateTime::GetAsSystemTime(SYSTEMTIME& time) const
{
    Broken b;
    if (m_status != valid || !BreakDown(m_dt, b)) return false;
    time = b.st;
    return true;
}

// Returns 0 on success and 1 on failure. Bad components do not keep the old value: the date
// becomes 0 and the status invalid.
int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second)
{
    if (!ValidComponents(year, month, day, hour, minute, second)) {
        m_dt = 0.0;
        m_status = invalid;
        return 1;
    }
    m_dt = DateFromComponents(year, month, day, hour, minute, second);
    m_status = valid;
    return 0;
}

int COleDateTime::SetDate(int year, int month, int day) { return SetDateTime(year, month, day, 0, 0, 0); }

// Replaces the date as well: 1899-12-30 is day 0, so only the fraction of a day remains.
int COleDateTime::SetTime(int hour, int minute, int second) { return SetDateTime(1899, 12, 30, hour, minute, second); }

COleDateTime& COleDateTime::operator=(DATE date)
{
    m_dt = date;
    m_status = valid;
    CheckRange();
    return *this;
}

COleDateTime& COleDateTime::operator=(const SYSTEMTIME& time)
{
    SetDateTime(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond);
    // SetDateTime takes whole seconds, so milliseconds are added as a span, which also keeps the
    // direction right before day 0.
    if (m_status == valid && time.wMilliseconds > 0 && time.wMilliseconds < 1000) {
        *this += COleDateTimeSpan(time.wMilliseconds / (1000.0 * kSecondsPerDay));
    }
    return *this;
}

bool COleDateTime::operator==(const COleDateTime& other) const
{
    // Two invalid values, or two null ones, compare equal. Valid ones match when less than half a
    // second apart, so equality does not chain: times at 0, 0.4 and 0.8 seconds match their
    // neighbours, but the first and last differ.
    if (m_status != other.m_status) return false;
    if (m_status != valid) return true;
    return std::fabs(DoubleFromDate(m_dt) - DoubleFromDate(other.m_dt)) < kHalfSecond;
}

bool COleDateTime::operator<(const COleDateTime& other) const
{
    // Excluding equal values keeps < and == from both holding for times within the tolerance. If
    // either side is not valid the result is false.
    return m_status == valid && other.m_status == valid && *this != other &&
           DoubleFromDate(m_dt) < DoubleFromDate(other.m_dt);
}

bool COleDateTime::operator>(const COleDateTime& other) const
{
    return m_status == valid && other.m_status == valid && *this != other &&
           DoubleFromDate(m_dt) > DoubleFromDate(other.m_dt);
}

bool COleDateTime::operator<=(const COleDateTime& other) const { return *this < other || *this == other; }
bool COleDateTime::operator>=(const COleDateTime& other) const { return *this > other || *this == other; }

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& span) const
{
    COleDateTime result;
    const bool spanValid = span.GetStatus() == COleDateTimeSpan::valid;
    if (m_status != valid || !spanValid) {
        // Null on either side wins over invalid.
        result.m_status = (m_status == null || span.GetStatus() == COleDateTimeSpan::null) ? null : invalid;
        return result;
    }
    // Added on the linear scale: -1.25 plus 0.25 is -0.75 + 0.25 = -0.5, stored as -1.5, noon of
    // the same day. Adding to the raw DATE would give -1, its midnight.
    result.m_dt = DateFromDouble(DoubleFromDate(m_dt) + span.m_span);
    result.CheckRange();
    return result;
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& span) const { return *this + (-span); }

COleDateTime& COleDateTime::operator+=(const COleDateTimeSpan& span) { return *this = *this + span; }

COleDateTime& COleDateTime::operator-=(const COleDateTimeSpan& span) { return *this = *this - span; }

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& other) const
{
    COleDateTimeSpan result;
    if (m_status != valid || other.m_status != valid) {
        result.SetStatus((m_status == null || other.m_status == null) ? COleDateTimeSpan::null
                                                                       : COleDateTimeSpan::invalid);
        return result;
    }
    result = DoubleFromDate(m_dt) - DoubleFromDate(other.m_dt);
    return result;
}

CString COleDateTime::Format(LPCSTR format) const
{
    // Null gives an empty string and is tested first, since the next check would report it as
    // invalid.
    if (m_status == null) return CString();
    Broken b;
    if (m_status != valid || !BreakDown(m_dt, b)) return CString("Invalid DateTime");
    if (format == nullptr || *format == '\0') return CString();
    tm parts{};
    parts.tm_year = b.st.wYear - 1900;
    parts.tm_mon = b.st.wMonth - 1;
    parts.tm_mday = b.st.wDay;
    parts.tm_hour = b.st.wHour;
    parts.tm_min = b.st.wMinute;
    parts.tm_sec = b.st.wSecond;
    parts.tm_wday = b.st.wDayOfWeek;
    parts.tm_yday = b.dayOfYear - 1;
    // Tells the formatter that daylight saving is unknown.
    parts.tm_isdst = -1;
    return FormatBrokenDownTime(parts, format);
}

bool COleDateTime::ParseDateTime(LPCSTR text, DWORD flags, LCID locale)
{
    (void)locale;
    // Set up front so that each early return leaves an invalid date, not the previous one.
    m_dt = 0.0;
    m_status = invalid;
    if (text == nullptr) return false;
    Cursor c{text};
    c.SkipBlanks();
    // Day 0 is the default, so text holding only a time yields just the fraction.
    int y = 1899;
    int mo = 12;
    int d = 30;
    int h = 0;
    int mi = 0;
    int s = 0;
    const Cursor start = c;
    bool haveDate = ParseDate(c, y, mo, d);
    bool haveTime = false;
    if (haveDate) {
        c.SkipBlanks();
        c.Take('T');
        c.SkipBlanks();
        if (*c.p != '\0' && !ParseTime(c, h, mi, s)) return false;
        // A date alone counts as complete, with midnight as its time.
        haveTime = true;
    } else {
        // ParseDate may have changed y, mo and d before failing, but only on text with four
        // leading digits or a slash, which ParseTime refuses as well, so they never reach
        // SetDateTime.
        c = start;
        haveTime = ParseTime(c, h, mi, s);
    }
    c.SkipBlanks();
    if ((!haveDate && !haveTime) || *c.p != '\0') return false;
    if ((flags & VAR_DATEVALUEONLY) != 0) h = mi = s = 0;
    if ((flags & VAR_TIMEVALUEONLY) != 0) {
        y = 1899;
        mo = 12;
        d = 30;
    }
    // Ranges are tested only here: "13/45/2024" parses and then fails. "3/5/24 1:30 PM" arrives as
    // 2024, 3, 5, 13, 30, 0.
    return SetDateTime(y, mo, d, h, mi, s) == 0;
}
