/*
 * Finds one date in a year, either a fixed month and day or an ordinal day of a month, and repeats
 * it yearly. PatternDay gives that date for a year, CorrectStart uses it to move the start onto
 * the pattern, and GetNextDate asks it for the year after. The ordinal arithmetic is the monthly
 * rule's. Settings arrive through a property list or an archive and pass the same range checks,
 * but a bad value is skipped in the first and ends the load in the second.
 */
#include "toolkit/planner/KTRecurrenceRuleYearly.h"

#include <algorithm>

#include "platform/mfc/Archive.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/planner/KTAppointmentProperty.h"
#include "toolkit/planner/KTAppointmentPropertyList.h"
#include "toolkit/planner/KTPlannerArchive.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerPropertyValues.h"
#include "toolkit/planner/KTRecurrenceRuleMonthly.h"

IMPLEMENT_SERIAL(CKTRecurrenceRuleYearly, CKTRecurrenceBaseRule, VERSIONABLE_SCHEMA | 2)

namespace {

// Both bounds are included. It checks modes, months, days and ordinals, not years.
bool InYearRange(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

// Forwards to the monthly rule so that both kinds agree on ordinals; the result may still be 32
// and needs clamping.
int CKTRecurrenceRuleYearly::GetDayOfMonth(int ordinal, int dayKind, int month, int year)
{
    return CKTRecurrenceRuleMonthly::GetDayOfMonth(ordinal, dayKind, month, year);
}

BOOL CKTRecurrenceRuleYearly::SetMode(int mode)
{
    if (!InYearRange(mode, 0, 1)) return FALSE;
    m_nMode = mode;
    return TRUE;
}

BOOL CKTRecurrenceRuleYearly::SetMonth(int month)
{
    if (!InYearRange(month, 1, 12)) return FALSE;
    m_nMonth = month;
    return TRUE;
}

// Checked without regard to the month, so month and day can be set in either order.
BOOL CKTRecurrenceRuleYearly::SetDay(int day)
{
    if (!InYearRange(day, 1, 31)) return FALSE;
    m_nDay = day;
    return TRUE;
}

BOOL CKTRecurrenceRuleYearly::SetOrdinal(int ordinal)
{
    if (!InYearRange(ordinal, 0, CKTRecurrenceRuleMonthly::kOrdinalLast)) return FALSE;
    m_nOrdinal = ordinal;
    return TRUE;
}

BOOL CKTRecurrenceRuleYearly::SetDayKind(int kind)
{
    if (!InYearRange(kind, 0, CKTRecurrenceRuleMonthly::kLastDayKind)) return FALSE;
    m_nDayKind = kind;
    return TRUE;
}

// Belongs to mode 1; mode 0 reads the month from SetMonth, so the two modes keep separate months.
BOOL CKTRecurrenceRuleYearly::SetMonth2(int month)
{
    if (!InYearRange(month, 1, 12)) return FALSE;
    m_nMonth2 = month;
    return TRUE;
}

void CKTRecurrenceRuleYearly::GetProperties(CKTAppointmentPropertyList& properties) const
{
    CKTRecurrenceBaseRule::GetProperties(properties);
    properties.Add(kPropertyMode, new CKTAppointmentProperty(m_nMode));
    properties.Add(kPropertyMonth, new CKTAppointmentProperty(m_nMonth));
    properties.Add(kPropertyDay, new CKTAppointmentProperty(m_nDay));
    properties.Add(kPropertyOrdinal, new CKTAppointmentProperty(m_nOrdinal));
    properties.Add(kPropertyDayKind, new CKTAppointmentProperty(m_nDayKind));
    properties.Add(kPropertyMonth2, new CKTAppointmentProperty(m_nMonth2));
}

// The base's fields are taken first, then this kind's. A refused value leaves its field as it was
// and does not keep the later ones from being read.
void CKTRecurrenceRuleYearly::SetProperties(const CKTAppointmentPropertyList& properties)
{
    CKTRecurrenceBaseRule::SetProperties(properties);
    int value = 0;
    if (PlannerReadInt(properties, kPropertyMode, value)) SetMode(value);
    if (PlannerReadInt(properties, kPropertyMonth, value)) SetMonth(value);
    if (PlannerReadInt(properties, kPropertyDay, value)) SetDay(value);
    if (PlannerReadInt(properties, kPropertyOrdinal, value)) SetOrdinal(value);
    if (PlannerReadInt(properties, kPropertyDayKind, value)) SetDayKind(value);
    if (PlannerReadInt(properties, kPropertyMonth2, value)) SetMonth2(value);
}

// In mode 1 the day is worked out anew for each year, as weekdays and leap years shift it: the
// last day of February starts as 32 and is clamped to 28 in 2023 and 29 in 2024.
long CKTRecurrenceRuleYearly::PatternDay(long long year) const
{
    if (year < 100 || year > 9999) return kPlannerNoDay;
    const int y = static_cast<int>(year);
    if (m_nMode == 0) return PlannerDayOfDate(y, m_nMonth, m_nDay);
    const int day = GetDayOfMonth(m_nOrdinal, m_nDayKind, m_nMonth2, y);
    return PlannerDayOfDate(y, m_nMonth2, std::min(day, CKTGlobalUtils::GetDaysInMonth(m_nMonth2, y)));
}

void CKTRecurrenceRuleYearly::CorrectStart()
{
    const COleDateTime& start = GetStartDate();
    if (start.GetStatus() != COleDateTime::valid) return;
    const long startDay = PlannerDayNumber(start);
    long day = PatternDay(start.GetYear());
    // The pattern day has already passed this year, so the next year's is taken: for 10 May, a
    // start on 1 June 2024 moves to 10 May 2025. From 9999 there is no such year and the start
    // stays.
    if (day != kPlannerNoDay && day < startDay) day = PatternDay(start.GetYear() + 1LL);
    if (day != kPlannerNoDay && day != startDay) SetStartDate(PlannerDateOfDay(day));
}

// Just the year of date matters, so date should be an occurrence: a date earlier in the year than
// the pattern day still leads to the following year.
COleDateTime CKTRecurrenceRuleYearly::GetNextDate(const COleDateTime& date) const
{
    long day = 0;
    if (!StartDay(date, day)) return NullDate();
    const long long year = PlannerDateOfDay(day).GetYear() + 1LL;
    const long next = PatternDay(year);
    if (next == kPlannerNoDay) return PlannerDateOfDay(next);
    // The start's year counts as the first occurrence: from 2020, the year 2023 is number 4, so a
    // count of 3 ends the series before it.
    const long long occurrences = year - GetStartDate().GetYear() + 1;
    return Candidate(next, occurrences > static_cast<long long>(GetLimitCount()));
}

void CKTRecurrenceRuleYearly::Serialize(CArchive& archive)
{
    CKTRecurrenceBaseRule::Serialize(archive);
    if (archive.IsStoring()) {
        // Loading reads the values back by position, so this order must match the setters below.
        // It differs from the monthly rule's, with the month in second place.
        archive << static_cast<LONG>(m_nMode) << static_cast<LONG>(m_nMonth) << static_cast<LONG>(m_nDay)
                << static_cast<LONG>(m_nOrdinal) << static_cast<LONG>(m_nDayKind) << static_cast<LONG>(m_nMonth2);
        return;
    }
    LONG values[6] = {};
    // All six are read before any is checked. The setters then run in order and stop at the first
    // refusal, so fields set before it keep their loaded values when the load fails.
    for (LONG& value : values) archive >> value;
    if (!SetMode(values[0]) || !SetMonth(values[1]) || !SetDay(values[2]) || !SetOrdinal(values[3]) ||
        !SetDayKind(values[4]) || !SetMonth2(values[5]))
        PlannerThrowBadArchive();
    TakeKindID(kRuleYearly);
}
