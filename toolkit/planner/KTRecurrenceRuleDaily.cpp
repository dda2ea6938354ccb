/*
 * Works out the dates of a series that repeats after a fixed number of days or on week days,
 * counting in whole day numbers. GetNextDate steps on from an occurrence and hands the candidate
 * to the base rule, which applies the end condition. GetWalkStart lets a search for a late date
 * begin close to it. The property list and the archive both go through the same range-checked
 * setters, after the base has handled its own fields.
 */
#include "toolkit/planner/KTRecurrenceRuleDaily.h"

#include <algorithm>

#include "platform/mfc/Archive.h"
#include "toolkit/planner/KTAppointmentProperty.h"
#include "toolkit/planner/KTAppointmentPropertyList.h"
#include "toolkit/planner/KTPlannerArchive.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerPropertyValues.h"

IMPLEMENT_SERIAL(CKTRecurrenceRuleDaily, CKTRecurrenceBaseRule, VERSIONABLE_SCHEMA | 2)

BOOL CKTRecurrenceRuleDaily::SetMode(int mode)
{
    if (mode != 0 && mode != 1) return FALSE;
    m_nMode = mode;
    return TRUE;
}

BOOL CKTRecurrenceRuleDaily::SetInterval(int interval)
{
    if (interval < 1) return FALSE;
    m_nInterval = interval;
    return TRUE;
}

void CKTRecurrenceRuleDaily::GetProperties(CKTAppointmentPropertyList& properties) const
{
    CKTRecurrenceBaseRule::GetProperties(properties);
    properties.Add(kPropertyMode, new CKTAppointmentProperty(m_nMode));
    properties.Add(kPropertyInterval, new CKTAppointmentProperty(m_nInterval));
}

// A value the setter refuses is dropped and the earlier one stays, while Serialize stops the load
// for it.
void CKTRecurrenceRuleDaily::SetProperties(const CKTAppointmentPropertyList& properties)
{
    CKTRecurrenceBaseRule::SetProperties(properties);
    int value = 0;
    if (PlannerReadInt(properties, kPropertyMode, value)) SetMode(value);
    if (PlannerReadInt(properties, kPropertyInterval, value)) SetInterval(value);
}

// In mode 0 any start fits the pattern. The weekday is taken before either move, so a Saturday
// moved on to Monday is not moved twice.
void CKTRecurrenceRuleDaily::CorrectStart()
{
    if (m_nMode != 1 || GetStartDate().GetStatus() != COleDateTime::valid) return;
    const long day = PlannerDayNumber(GetStartDate());
    const int weekday = PlannerMondayIndex(day);
    if (weekday == kPlannerSaturday) SetStartDate(PlannerDateOfDay(day + 2));
    if (weekday == kPlannerSunday) SetStartDate(PlannerDateOfDay(day + 1));
}

COleDateTime CKTRecurrenceRuleDaily::GetNextDate(const COleDateTime& date) const
{
    long day = 0;
    if (!StartDay(date, day)) return NullDate();
    const long start = PlannerDayNumber(GetStartDate());
    if (m_nMode == 0) {
        const long next = day + m_nInterval;
        // With start 100, interval 3 and count 4 the days are 100, 103, 106 and 109; 112 reaches
        // 100 + 4 * 3 and is beyond.
        const bool beyond = next >= start + static_cast<long>(GetLimitCount()) * m_nInterval;
        return Candidate(next, beyond);
    }
    long next = day + 1;
    // From a Saturday the next day is Sunday and moves to Monday; from a Friday it is Saturday and
    // skips two days.
    if (PlannerMondayIndex(next) == kPlannerSunday) next += 1;
    if (PlannerMondayIndex(next) == kPlannerSaturday) next += 2;
    // Week days from the start to next, counted through whole weeks.
    const long mondayOfStart = start - (PlannerMondayIndex(start) - 1);
    // Takes off two days for each weekend passed: from a Wednesday to the next Monday is 5 + 1 - 2
    // * 1 = 4 week days.
    const long counted = (next - start) + 1 - 2 * ((next - mondayOfStart) / 7);
    return Candidate(next, counted > static_cast<long>(GetLimitCount()));
}

COleDateTime CKTRecurrenceRuleDaily::GetWalkStart(const COleDateTime& date) const
{
    long day = 0;
    if (!StartDay(date, day)) return GetStartDate();
    const long start = PlannerDayNumber(GetStartDate());
    const long before = day - 1;  // the walk must take a step
    if (before <= start) return GetStartDate();
    // Every week day follows any day; every n-th day follows the grid day
    // before, not past the last counted one.
    if (m_nMode != 0) return PlannerDateOfDay(before);
    // Start 100, interval 3 and date 111 give 10 / 3 = 3 steps, so day 109, whose next date is
    // 112.
    long steps = (before - start) / m_nInterval;
    // A count of 0 must skip the cap, which would otherwise be -1 step, a day before the start.
    if (GetLimitType() == kLimitCount && GetLimitCount() > 0) {
        steps = std::min(steps, static_cast<long>(GetLimitCount()) - 1);
    }
    return PlannerDateOfDay(start + steps * m_nInterval);
}

void CKTRecurrenceRuleDaily::Serialize(CArchive& archive)
{
    CKTRecurrenceBaseRule::Serialize(archive);
    if (archive.IsStoring()) {
        archive << static_cast<LONG>(m_nMode) << static_cast<LONG>(m_nInterval);
        return;
    }
    LONG mode = 0;
    LONG interval = 0;
    archive >> mode >> interval;
    if (!SetMode(mode) || !SetInterval(interval)) PlannerThrowBadArchive();
    TakeKindID(kRuleDaily);
}
