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

COleDateTime JanuaryFirst(int year)
{
    return COleDateTime(year, 1, 1, 0, 0, 0);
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
    // Week numbers are a matter of days: the time of day must not move a
    // week across the turn of the year.
    const COleDateTime day = FromLinear(LinearDay(date));
    const COleDateTime start = GetWeekStart(day, firstDay);
    const COleDateTime end = FromLinear(Linear(start) + kDaysPerWeek - 1);
    COleDateTime reference = JanuaryFirst(start.GetYear());
    if (start.GetYear() != end.GetYear()) {
        const COleDateTime newYear = JanuaryFirst(end.GetYear());
        if (rule == kWeekOfJanuaryFirst) reference = newYear;
        if (rule == kFirstFourDayWeek && Linear(end) - Linear(newYear) > kMinNewYearDaysInWeek) reference = newYear;
    }
    COleDateTime referenceWeek = GetWeekStart(reference, firstDay);
    bool skip = false;
    if (rule == kFirstFullWeek) skip = referenceWeek.GetYear() < reference.GetYear();
    if (rule == kFirstFourDayWeek) skip = Linear(reference) - Linear(referenceWeek) > kMaxFirstWeekGapDays;
    if (skip) referenceWeek = FromLinear(Linear(referenceWeek) + kDaysPerWeek);
    const int week = static_cast<int>(std::trunc((Linear(start) - Linear(referenceWeek)) / kDaysPerWeek)) + 1;
    constexpr int kWrappedWeek = 54;
    return week == kWrappedWeek ? 1 : week;
}
