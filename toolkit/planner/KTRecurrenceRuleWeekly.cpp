/*
 * Repeats a set of weekdays after a number of weeks, with weeks laid out from the Monday of the
 * start's week. SetDays keeps the mask and the values derived from it in step, and the date
 * arithmetic reads those values. GetNextDate moves within a week until the mask's last day, then
 * jumps to the next repeating week. GetWalkStart picks an occurrence close to a wanted date, so
 * that the base can go on from there.
 */
#include "toolkit/planner/KTRecurrenceRuleWeekly.h"

#include <bit>

#include "platform/mfc/Archive.h"
#include "toolkit/planner/KTAppointmentProperty.h"
#include "toolkit/planner/KTAppointmentPropertyList.h"
#include "toolkit/planner/KTPlannerArchive.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerPropertyValues.h"

IMPLEMENT_SERIAL(CKTRecurrenceRuleWeekly, CKTRecurrenceBaseRule, VERSIONABLE_SCHEMA | 2)

namespace {

// Monday index (1..7) of a single-bit day mask.
int IndexOfBit(DWORD bit) { return std::countr_zero(bit) + 1; }

// Index 1 tests bit 0, so Wednesday (3) tests the value 4.
bool HasDay(DWORD mask, int mondayIndex) { return (mask & (1u << (mondayIndex - 1))) != 0; }

}  // namespace

BOOL CKTRecurrenceRuleWeekly::SetInterval(int interval)
{
    if (interval < 1) return FALSE;
    m_nInterval = interval;
    return TRUE;
}

// Refusing 0 keeps the bit lookups within 1..7 and the division by days per week in GetNextDate
// valid. Monday, Wednesday and Friday are 21: first 1, last 16, three days.
BOOL CKTRecurrenceRuleWeekly::SetDays(DWORD days)
{
    if (days == 0 || days > kAllDays) return FALSE;
    if (days == m_dwDays) return TRUE;
    m_dwDays = days;
    m_dwFirstDay = days & (~days + 1);
    m_dwLastDay = std::bit_floor(days);
    m_dwDaysPerWeek = static_cast<DWORD>(std::popcount(days));
    return TRUE;
}

void CKTRecurrenceRuleWeekly::GetProperties(CKTAppointmentPropertyList& properties) const
{
    CKTRecurrenceBaseRule::GetProperties(properties);
    properties.Add(kPropertyInterval, new CKTAppointmentProperty(m_nInterval));
    properties.Add(kPropertyDays, new CKTAppointmentProperty(static_cast<int>(m_dwDays)));
}

void CKTRecurrenceRuleWeekly::SetProperties(const CKTAppointmentPropertyList& properties)
{
    CKTRecurrenceBaseRule::SetProperties(properties);
    int value = 0;
    if (PlannerReadInt(properties, kPropertyInterval, value)) SetInterval(value);
    // A negative value becomes a huge DWORD here, which SetDays refuses.
    if (PlannerReadInt(properties, kPropertyDays, value)) SetDays(static_cast<DWORD>(value));
}

// Goes forward to the mask's first day, even if a later mask day is nearer: with Monday and
// Wednesday, a Tuesday start moves 6 days to Monday. The first week is then a full one, as the
// count in GetNextDate expects.
void CKTRecurrenceRuleWeekly::CorrectStart()
{
    if (GetStartDate().GetStatus() != COleDateTime::valid) return;
    const long start = PlannerDayNumber(GetStartDate());
    const int shift = (IndexOfBit(m_dwFirstDay) - PlannerMondayIndex(start) + 7) % 7;
    if (shift != 0) SetStartDate(PlannerDateOfDay(start + shift));
}

COleDateTime CKTRecurrenceRuleWeekly::GetNextDate(const COleDateTime& date) const
{
    long day = 0;
    if (!StartDay(date, day)) return NullDate();
    const int weekday = PlannerMondayIndex(day);
    const int firstIndex = IndexOfBit(m_dwFirstDay);
    long next = 0;
    if (weekday == IndexOfBit(m_dwLastDay)) {
        // Back to this week's Monday, on to the first mask day, then over the interval: Monday and
        // Wednesday every 2 weeks take a Wednesday 12 days on.
        next = day - (weekday - 1) + (firstIndex - 1) + 7L * m_nInterval;
    } else {
        int target = 1;  // Monday when the mask has no higher day
        for (int index = weekday + 1; index <= 7; ++index) {
            if (HasDay(m_dwDays, index)) {
                target = index;
                break;
            }
        }
        long step = target - weekday;
        if (step < 0) step += 7;
        next = day + step;
    }
    // Count limit: the days from the Monday of the start's week that C
    // occurrences take.
    const long start = PlannerDayNumber(GetStartDate());
    const long mondayOfStart = start - (PlannerMondayIndex(start) - 1);
    const long count = static_cast<long>(GetLimitCount());
    const long perWeek = static_cast<long>(m_dwDaysPerWeek);
    long span = 0;
    // A count whose weeks reach past every date never ends the series.
    if (__builtin_mul_overflow(count / perWeek, static_cast<long>(m_nInterval) * 7L, &span)) {
        return Candidate(next, FALSE);
    }
    // Adds the part week. Monday and Wednesday every 2 weeks with a count of 3 give 14 days and a
    // rest of 1, so span 15: the Monday at offset 14 passes and the Wednesday at 16 does not.
    if (const long rest = count % perWeek; rest > 0) {
        long seen = 0;
        for (int index = 1; index <= 7; ++index) {
            if (HasDay(m_dwDays, index) && ++seen == rest) {
                span += index;  // 1 + the position from Monday
                break;
            }
        }
    }
    return Candidate(next, next - mondayOfStart >= span);
}

COleDateTime CKTRecurrenceRuleWeekly::GetWalkStart(const COleDateTime& date) const
{
    long day = 0;
    if (!StartDay(date, day)) return GetStartDate();
    const long start = PlannerDayNumber(GetStartDate());
    const long before = day - 1;  // the walk must take a step
    const long mondayOfStart = start - (PlannerMondayIndex(start) - 1);
    const long mondayBefore = before - (PlannerMondayIndex(before) - 1);
    // A start off the pattern (not corrected) sets its own week grid: walk.
    if (!HasDay(m_dwDays, PlannerMondayIndex(start))) return GetStartDate();
    const long span = 7L * m_nInterval;
    // With Monday and Wednesday every 2 weeks from a Monday, a date at offset 30 has 29 before it,
    // so week 28 / 14 = 2 and the walk starts at offset 28.
    long week = (mondayBefore - mondayOfStart) / span;  // repeating weeks passed
    // The first day of that repeating week, or else the last day of the one
    // before: either is an occurrence whose next date GetNextDate finds.
    long walk = mondayOfStart + week * span + (IndexOfBit(m_dwFirstDay) - 1);
    if (walk > before) {
        if (--week < 1) return GetStartDate();
        walk = mondayOfStart + week * span + (IndexOfBit(m_dwLastDay) - 1);
    }
    // In the first repeating week a mask day may lie before the start, so the walk begins at the
    // start itself.
    if (week < 1 || walk <= start) return GetStartDate();
    return PlannerDateOfDay(walk);
}

void CKTRecurrenceRuleWeekly::Serialize(CArchive& archive)
{
    CKTRecurrenceBaseRule::Serialize(archive);
    if (archive.IsStoring()) {
        archive << static_cast<LONG>(m_nInterval) << m_dwDays;
        return;
    }
    LONG interval = 0;
    DWORD days = 0;
    archive >> interval >> days;
    // The first day, last day and days per week are not stored; SetDays works them out again from
    // the mask.
    if (!SetInterval(interval) || !SetDays(days)) PlannerThrowBadArchive();
    TakeKindID(kRuleWeekly);
}
