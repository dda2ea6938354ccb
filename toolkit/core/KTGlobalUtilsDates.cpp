// Calendar arithmetic on the platform's date values (days since
// 30 December 1899, stored with a negative day and a positive time before it).
#include <cmath>

#include "toolkit/core/KTGlobalUtils.h"

namespace {

constexpr int kDaysPerWeek = 7;
constexpr int kMonths = 12;
constexpr int kMonthDays[kMonths] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kFebruary = 2;
constexpr double kMaxFirstWeekGapDays = 3.0;    // rule 2: the first week keeps at least four days
constexpr double kMinNewYearDaysInWeek = 2.0;   // rule 2: E more than this after 1 January

double Linear(const COleDateTime& date)
{
    return COleDateTime::DoubleFromDate(date.m_dt);
}

COleDateTime FromLinear(double days)
{
    COleDateTime date(COleDateTime::DateFromDouble(days));
    date.SetStatus(COleDateTime::valid);
    return date;
}

// The date at midnight, on the linear scale.
double LinearDay(const COleDateTime& date)
{
    return std::floor(Linear(date));
}

// Week numbers count on the proleptic calendar's own days, for any year:
// the weeks at the ends of the dates reach into the years 99 and 10000,
// which no date value holds.
constexpr long long kUnixDaysAtEpoch = -25569;  // 1899-12-30, a Saturday
constexpr int kSaturday = 6;                    // 0 = Sunday

long long DaysFromCivil(long long year, int month, int day)
{
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yearOfEra = year - era * 400;
    const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

long long YearOfDay(long long linearDay)
{
    const long long z = linearDay + kUnixDaysAtEpoch + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long dayOfEra = z - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long shiftedMonth = (5 * dayOfYear + 2) / 153;
    return yearOfEra + era * 400 + (shiftedMonth >= 10 ? 1 : 0);
}

long long JanuaryFirstDay(long long year)
{
    return DaysFromCivil(year, 1, 1) - kUnixDaysAtEpoch;
}

// The first day of the week (0 = Sunday) that holds a linear day.
long long WeekStartDay(long long linearDay, int firstDay)
{
    const long long weekday = ((linearDay + kSaturday) % kDaysPerWeek + kDaysPerWeek) % kDaysPerWeek;
    return linearDay - ((weekday - firstDay) % kDaysPerWeek + kDaysPerWeek) % kDaysPerWeek;
}

}  // namespace

int CKTGlobalUtils::GetDaysInMonth(int month, int year)
{
    if (month < 1 || month > kMonths) return 0;
    if (month == kFebruary && IsLeapYear(year)) return kMonthDays[month - 1] + 1;
    return kMonthDays[month - 1];
}

bool CKTGlobalUtils::IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

COleDateTime CKTGlobalUtils::GetWeekStart(const COleDateTime& date, int firstDay)
{
    const int weekday = date.GetStatus() == COleDateTime::valid ? date.GetDayOfWeek() : -1;
    const int back = (weekday - firstDay + 6) % kDaysPerWeek;
    return FromLinear(Linear(date) - back);
}

int CKTGlobalUtils::GetWeekOfYear(const COleDateTime& date, int firstDay, int rule)
{
    if (date.GetStatus() != COleDateTime::valid) return 0;
    // Week numbers are a matter of days: the time of day must not move a
    // week across the turn of the year.
    const long long start = WeekStartDay(static_cast<long long>(LinearDay(date)), firstDay);
    const long long end = start + kDaysPerWeek - 1;
    long long reference = JanuaryFirstDay(YearOfDay(start));
    if (YearOfDay(start) != YearOfDay(end)) {
        const long long newYear = JanuaryFirstDay(YearOfDay(end));
        if (rule == kWeekOfJanuaryFirst) reference = newYear;
        if (rule == kFirstFourDayWeek && end - newYear > kMinNewYearDaysInWeek) reference = newYear;
    }
    long long referenceWeek = WeekStartDay(reference, firstDay);
    bool skip = false;
    if (rule == kFirstFullWeek) skip = referenceWeek < reference;
    if (rule == kFirstFourDayWeek) skip = reference - referenceWeek > kMaxFirstWeekGapDays;
    if (skip) referenceWeek += kDaysPerWeek;
    const int week = static_cast<int>((start - referenceWeek) / kDaysPerWeek) + 1;
    constexpr int kWrappedWeek = 54;
    return week == kWrappedWeek ? 1 : week;
}
