/*
 * Does the month and date arithmetic on months counted from zero, so that division by twelve gives
 * the year and the remainder gives the month. The two stepping functions take their limits from
 * the caller, while the default range and the count to the last month rest on the fixed years
 * below. An invalid date passes unchanged through truncation and through the adding of months.
 */
#include "toolkit/planner/calendar/KTCalendarMonths.h"

#include <algorithm>

#include "toolkit/core/KTGlobalUtils.h"

namespace {

constexpr int kMonthsPerYear = 12;
constexpr int kMinYear = 101;
constexpr int kMaxYear = 9997;
constexpr int kLastYear = 9999;  // the last year a date can have

}  // namespace

COleDateTime KTCalendarDefaultMinDate()
{
    return COleDateTime(kMinYear, 1, 1, 0, 0, 0);
}

COleDateTime KTCalendarDefaultMaxDate()
{
    // The last second of the day, so that times during the final day still lie within the range.
    return COleDateTime(kMaxYear, kMonthsPerYear, 31, 23, 59, 59);
}

COleDateTime KTCalendarTruncateToDate(const COleDateTime& date)
{
    if (date.GetStatus() != COleDateTime::valid) {
        return date;
    }
    return COleDateTime(date.GetYear(), date.GetMonth(), date.GetDay(), 0, 0, 0);
}

COleDateTime KTCalendarToday()
{
    return KTCalendarTruncateToDate(COleDateTime::GetCurrentTime());
}

int KTCalendarFirstDayFromLocaleDigit(char digit)
{
    // Any other character falls back to Monday.
    if (digit < '0' || digit > '6') {
        return 1;
    }
    return digit == '6' ? 0 : digit - '0' + 1;
}

COleDateTime KTCalendarMonthFirstDate(const KTCalendarMonth& first, int index)
{
    // November 2024 with index 3 gives 10 + 3 = 13 months: one year on, remainder 1, so February
    // 2025.
    const int months = first.month - 1 + index;
    return COleDateTime(first.year + months / kMonthsPerYear, months % kMonthsPerYear + 1, 1, 0, 0, 0);
}

int KTCalendarMonthsToLast(const KTCalendarMonth& first)
{
    return (kLastYear - first.year) * kMonthsPerYear + (kMonthsPerYear - first.month);
}

KTCalendarMonth KTCalendarNextMonth(const KTCalendarMonth& first, const COleDateTime& latest)
{
    KTCalendarMonth next{first.month + 1, first.year};
    if (next.month > kMonthsPerYear) {
        // December steps into January only if the latest date lies in a later year; otherwise the
        // step ends at the latest date's month.
        if (first.year < latest.GetYear()) {
            return KTCalendarMonth{1, first.year + 1};
        }
        return KTCalendarMonth{latest.GetMonth(), latest.GetYear()};
    }
    if (next.year == latest.GetYear()) {
        next.month = std::min(next.month, latest.GetMonth());
    }
    return next;
}

KTCalendarMonth KTCalendarPreviousMonth(const KTCalendarMonth& first, const COleDateTime& earliest)
{
    KTCalendarMonth previous{first.month - 1, first.year};
    if (previous.month < 1) {
        // January steps back to December only if the earliest date's year allows it; otherwise the
        // step ends at the earliest date's month.
        if (first.year - 1 >= earliest.GetYear()) {
            return KTCalendarMonth{kMonthsPerYear, first.year - 1};
        }
        return KTCalendarMonth{earliest.GetMonth(), earliest.GetYear()};
    }
    if (previous.year == earliest.GetYear()) {
        previous.month = std::max(previous.month, earliest.GetMonth());
    }
    return previous;
}

COleDateTime KTCalendarAddMonths(const COleDateTime& date, int months)
{
    if (date.GetStatus() != COleDateTime::valid) {
        return date;
    }
    // January 31, 2024 plus one month gives 24289: year 2024, remainder 1, so February, where the
    // day is cut to 29.
    const int total = date.GetYear() * kMonthsPerYear + date.GetMonth() - 1 + months;
    const int year = total / kMonthsPerYear;
    const int month = total % kMonthsPerYear + 1;
    const int day = std::min(date.GetDay(), CKTGlobalUtils::GetDaysInMonth(month, year));
    return COleDateTime(year, month, day, date.GetHour(), date.GetMinute(), date.GetSecond());
}
