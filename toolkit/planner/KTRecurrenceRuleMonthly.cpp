/*
 * Finds one date in a month, either a fixed day or an ordinal such as the second Monday, and
 * repeats it after a number of months. PatternDay turns a year and month into a day number for the
 * current mode, and both CorrectStart and GetNextDate build on it. The ordinal arithmetic needs
 * just the weekdays of the month's first and last day, with no loop over the days. A search from
 * GetFirstDate walks from the start date, as the base's GetWalkStart is not replaced here.
 */
#include "toolkit/planner/KTRecurrenceRuleMonthly.h"

#include <algorithm>

#include "platform/mfc/Archive.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/planner/KTAppointmentProperty.h"
#include "toolkit/planner/KTAppointmentPropertyList.h"
#include "toolkit/planner/KTPlannerArchive.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerPropertyValues.h"

IMPLEMENT_SERIAL(CKTRecurrenceRuleMonthly, CKTRecurrenceBaseRule, VERSIONABLE_SCHEMA | 2)

namespace {

// Longer than any month, so the min in PatternDay turns it into 28, 29, 30 or 31 as the month
// requires.
constexpr int kLastFromMonday = 32;  // the last day before clamping

// Ordinals 0 to 3 count week days from the 1st. A month that starts on a weekend has its first one
// on the 3rd or the 2nd; otherwise two days are added once the count crosses a weekend. Starting
// on Thursday (4), ordinal 2 gives 4 + 2 >= 6, so 1 + 2 + 2 = 5, a Monday. The last week day steps
// back from a closing Saturday or Sunday to Friday.
int WeekDayOrdinal(int ordinal, int first, int last, int lastWeekday)
{
    if (ordinal < 4) {
        if (first > 5) return (first == kPlannerSaturday ? 3 : 2) + ordinal;
        return 1 + ordinal + (first + ordinal >= 6 ? 2 : 0);
    }
    if (lastWeekday == kPlannerSaturday) return last - 1;
    if (lastWeekday == kPlannerSunday) return last - 2;
    return last;
}

// Offsets run from the first Saturday: a month starting on Wednesday (3) has it on the 4th, giving
// 4, 5, 11 and 12. A month starting on Sunday needs its own table (1, 7, 8, 14), because the
// Saturday of that weekend belongs to the month before.
int WeekendDayOrdinal(int ordinal, int first, int last, int lastWeekday)
{
    if (ordinal < 4) {
        static const int kFromSaturday[4] = {0, 1, 7, 8};
        static const int kFromSunday[4] = {0, 6, 7, 13};
        if (first == kPlannerSunday) return 1 + kFromSunday[ordinal];
        const int saturday = first == kPlannerSaturday ? 1 : 1 + (kPlannerSaturday - first);
        return saturday + kFromSaturday[ordinal];
    }
    if (lastWeekday >= kPlannerSaturday) return last;
    return last - lastWeekday;  // the Sunday before
}

// target is 1 for Monday to 7 for Sunday. A target earlier in the week than the 1st first occurs a
// week later: for a month starting on Thursday (4) the second Monday is 1 + (1 - 4) + 7 * 2 = 12.
// The fourth is the 28th at the latest, so it fits any month. The last one counts back from the
// month's end: if the 30th is a Friday, the last Sunday is 30 + 2 - 7 = 25.
int NamedDayOrdinal(int ordinal, int target, int first, int last, int lastWeekday)
{
    if (ordinal < 4) return 1 + (target - first) + 7 * (ordinal + (target < first ? 1 : 0));
    return target > lastWeekday ? last + (target - lastWeekday) - 7 : last + (target - lastWeekday);
}

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

// Arguments out of range give 1, so a caller cannot tell a refusal from a real first day. Kinds 3
// to 9 become weekday indexes 1 to 7 by taking off 2.
int CKTRecurrenceRuleMonthly::GetDayOfMonth(int ordinal, int dayKind, int month, int year)
{
    const int last = CKTGlobalUtils::GetDaysInMonth(month, year);
    const long firstDay = PlannerDayOfDate(year, month, 1);
    if (last == 0 || firstDay == kPlannerNoDay || !InRange(ordinal, 0, kOrdinalLast)) return 1;
    const int first = PlannerMondayIndex(firstDay);
    const int lastWeekday = PlannerMondayIndex(firstDay + last - 1);
    switch (dayKind) {
    case 0: return ordinal < 4 ? ordinal + 1 : kLastFromMonday;
    case 1: return WeekDayOrdinal(ordinal, first, last, lastWeekday);
    case 2: return WeekendDayOrdinal(ordinal, first, last, lastWeekday);
    default:
        if (!InRange(dayKind, 3, kLastDayKind)) return 1;
        return NamedDayOrdinal(ordinal, dayKind - 2, first, last, lastWeekday);
    }
}

BOOL CKTRecurrenceRuleMonthly::SetMode(int mode)
{
    if (!InRange(mode, 0, 1)) return FALSE;
    m_nMode = mode;
    return TRUE;
}

BOOL CKTRecurrenceRuleMonthly::SetDay(int day)
{
    if (!InRange(day, 1, 31)) return FALSE;
    m_nDay = day;
    return TRUE;
}

// GetNextDate divides by the interval of the current mode, so neither this one nor SetInterval2
// may let 0 through.
BOOL CKTRecurrenceRuleMonthly::SetInterval(int interval)
{
    if (interval < 1) return FALSE;
    m_nInterval = interval;
    return TRUE;
}

BOOL CKTRecurrenceRuleMonthly::SetOrdinal(int ordinal)
{
    if (!InRange(ordinal, 0, kOrdinalLast)) return FALSE;
    m_nOrdinal = ordinal;
    return TRUE;
}

BOOL CKTRecurrenceRuleMonthly::SetDayKind(int kind)
{
    if (!InRange(kind, 0, kLastDayKind)) return FALSE;
    m_nDayKind = kind;
    return TRUE;
}

BOOL CKTRecurrenceRuleMonthly::SetInterval2(int interval)
{
    if (interval < 1) return FALSE;
    m_nInterval2 = interval;
    return TRUE;
}

void CKTRecurrenceRuleMonthly::GetProperties(CKTAppointmentPropertyList& properties) const
{
    CKTRecurrenceBaseRule::GetProperties(properties);
    properties.Add(kPropertyMode, new CKTAppointmentProperty(m_nMode));
    properties.Add(kPropertyDay, new CKTAppointmentProperty(m_nDay));
    properties.Add(kPropertyInterval, new CKTAppointmentProperty(m_nInterval));
    properties.Add(kPropertyOrdinal, new CKTAppointmentProperty(m_nOrdinal));
    properties.Add(kPropertyDayKind, new CKTAppointmentProperty(m_nDayKind));
    properties.Add(kPropertyInterval2, new CKTAppointmentProperty(m_nInterval2));
}

// The fields of both modes are taken whatever the mode is, so a later change of mode finds its own
// values ready.
void CKTRecurrenceRuleMonthly::SetProperties(const CKTAppointmentPropertyList& properties)
{
    CKTRecurrenceBaseRule::SetProperties(properties);
    int value = 0;
    if (PlannerReadInt(properties, kPropertyMode, value)) SetMode(value);
    if (PlannerReadInt(properties, kPropertyDay, value)) SetDay(value);
    if (PlannerReadInt(properties, kPropertyInterval, value)) SetInterval(value);
    if (PlannerReadInt(properties, kPropertyOrdinal, value)) SetOrdinal(value);
    if (PlannerReadInt(properties, kPropertyDayKind, value)) SetDayKind(value);
    if (PlannerReadInt(properties, kPropertyInterval2, value)) SetInterval2(value);
}

// The year is checked while still 64 bits wide, before the cast to int. Clamping starts from the
// stored day each time: day 31 gives 30 in April and 31 again in May.
long CKTRecurrenceRuleMonthly::PatternDay(long long year, int month) const
{
    if (year < 100 || year > 9999) return kPlannerNoDay;
    const int y = static_cast<int>(year);
    const int day = m_nMode == 0 ? m_nDay : GetDayOfMonth(m_nOrdinal, m_nDayKind, month, y);
    return PlannerDayOfDate(y, month, std::min(day, CKTGlobalUtils::GetDaysInMonth(month, y)));
}

// Looks in the start's own month, then in the month after, whatever the interval is. With day 10,
// a start on 15 March moves to 10 April and one on 5 March to 10 March. If the next month lies
// past the last year of dates, the start stays as it is.
void CKTRecurrenceRuleMonthly::CorrectStart()
{
    const COleDateTime& start = GetStartDate();
    if (start.GetStatus() != COleDateTime::valid) return;
    const long startDay = PlannerDayNumber(start);
    long day = PatternDay(start.GetYear(), start.GetMonth());
    if (day != kPlannerNoDay && day < startDay) {
        const bool december = start.GetMonth() == 12;
        day = PatternDay(start.GetYear() + (december ? 1 : 0), december ? 1 : start.GetMonth() + 1);
    }
    if (day != kPlannerNoDay && day != startDay) SetStartDate(PlannerDateOfDay(day));
}

COleDateTime CKTRecurrenceRuleMonthly::GetNextDate(const COleDateTime& date) const
{
    long day = 0;
    if (!StartDay(date, day)) return NullDate();
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    PlannerSplitDay(day, year, month, dayOfMonth);
    // Months are counted from 0 so that division and remainder split them again: November 2024
    // plus 3 is 24301, which is year 2025, remainder 1, so February. The day within date's month
    // plays no part. The 64-bit sum leaves room for very large intervals.
    const long long months = static_cast<long long>(year) * 12 + (month - 1) + ModeInterval();
    const long long nextYear = months / 12;
    const int nextMonth = static_cast<int>(months % 12) + 1;
    const long next = PatternDay(nextYear, nextMonth);
    // Must come before Candidate, which would take the no-day value for a real day.
    if (next == kPlannerNoDay) return PlannerDateOfDay(next);
    // Count limit: months from the start's month, in steps of the interval.
    const COleDateTime& start = GetStartDate();
    // Adding one interval makes the start the first occurrence: from January, every 2 months, May
    // is (4 + 2) / 2 = 3, the third. StartDay has refused dates before the start, so the value is
    // positive when cast to unsigned.
    const long long elapsed = (nextYear - start.GetYear()) * 12 + nextMonth - start.GetMonth() + ModeInterval();
    const unsigned long long steps = static_cast<unsigned long long>(elapsed) / static_cast<unsigned>(ModeInterval());
    return Candidate(next, steps > GetLimitCount());
}

void CKTRecurrenceRuleMonthly::Serialize(CArchive& archive)
{
    CKTRecurrenceBaseRule::Serialize(archive);
    if (archive.IsStoring()) {
        // The six values have no tags in the archive, so loading relies on this exact order.
        archive << static_cast<LONG>(m_nMode) << static_cast<LONG>(m_nDay) << static_cast<LONG>(m_nInterval)
                << static_cast<LONG>(m_nOrdinal) << static_cast<LONG>(m_nDayKind) << static_cast<LONG>(m_nInterval2);
        return;
    }
    LONG values[6] = {};
    for (LONG& value : values) archive >> value;
    if (!SetMode(values[0]) || !SetDay(values[1]) || !SetInterval(values[2]) || !SetOrdinal(values[3]) ||
        !SetDayKind(values[4]) || !SetInterval2(values[5]))
        PlannerThrowBadArchive();
    TakeKindID(kRuleMonthly);
}
