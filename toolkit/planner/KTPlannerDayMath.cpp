/*
 * Turns dates into whole day numbers and back, so that callers can calculate with integers.
 * PlannerLinearDays supplies a count that rises evenly, PlannerDayNumber cuts it to a day, and
 * PlannerDateOfDay leads back to a date at midnight.
 */
#include "toolkit/planner/KTPlannerDayMath.h"

#include <algorithm>
#include <cmath>

#include "toolkit/core/KTGlobalUtils.h"

double PlannerLinearDays(const COleDateTime& date) { return COleDateTime::DoubleFromDate(date.m_dt); }

long PlannerDayNumber(const COleDateTime& date)
{
    // Floor is needed because a plain cast rounds towards zero: 18:00 on 29 December 1899 is -0.25
    // and belongs to day -1, not to day 0.
    return static_cast<long>(std::floor(PlannerLinearDays(date) + kPlannerHalfSecond));
}

COleDateTime PlannerDateOfDay(long day)
{
    return COleDateTime(COleDateTime::DateFromDouble(static_cast<double>(day)));
}

COleDateTime PlannerMidnightOf(const COleDateTime& date)
{
    if (date.GetStatus() != COleDateTime::valid) return date;
    return PlannerDateOfDay(PlannerDayNumber(date));
}

long PlannerWholeDays(double span)
{
    return static_cast<long>(std::trunc(span + (span >= 0 ? kPlannerHalfSecond : -kPlannerHalfSecond)));
}

// The second modulo keeps days before the epoch in range: day -6 gives -1, then 6, and so index 7,
// a Sunday.
int PlannerMondayIndex(long day)
{
    // Day 0 (30 December 1899) was a Saturday, Monday index 6.
    return static_cast<int>(((day + 5) % 7 + 7) % 7) + 1;
}

long PlannerDayOfDate(long long year, int month, int day)
{
    if (year < 100 || year > 9999 || month < 1 || month > 12) return kPlannerNoDay;
    const int length = CKTGlobalUtils::GetDaysInMonth(month, static_cast<int>(year));
    // A day past the end of the month becomes its last day, so 31 February 2023 is taken as the
    // 28th.
    COleDateTime date(static_cast<int>(year), month, std::clamp(day, 1, length), 0, 0, 0);
    return PlannerDayNumber(date);
}

void PlannerSplitDay(long day, int& year, int& month, int& dayOfMonth)
{
    SYSTEMTIME st{};
    PlannerDateOfDay(day).GetAsSystemTime(st);
    year = st.wYear;
    month = st.wMonth;
    dayOfMonth = st.wDay;
}

COleDateTime PlannerCheckedDate(const COleDateTime& date)
{
    if (date.GetStatus() != COleDateTime::valid) return date;
    return COleDateTime(date.m_dt);
}

COleDateTimeSpan PlannerCheckedSpan(const COleDateTimeSpan& span)
{
    if (span.GetStatus() != COleDateTimeSpan::valid) return span;
    COleDateTimeSpan checked(span.m_span);
    // Comparisons with NaN are false, so a range check alone may let it pass; the status is
    // therefore set explicitly.
    if (!std::isfinite(span.m_span)) checked.SetStatus(COleDateTimeSpan::invalid);
    return checked;
}
