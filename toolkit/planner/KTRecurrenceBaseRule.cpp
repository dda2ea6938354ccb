/*
 * Holds what recurrence rules share: the start day, the daily time spans, the end condition and an
 * id. The base gives no next date, so the pattern has to come from derived classes, whose steps
 * GetFirstDate follows to reach a given date. NullDate marks the end of a series and is distinct
 * from a date with invalid status, so loops test for both. Clone and IsEqual work through the
 * property list, so state missing from GetProperties or SetProperties is neither copied nor
 * compared, except the id, which they handle themselves.
 */
#include "toolkit/planner/KTRecurrenceBaseRule.h"

#include <memory>

#include "platform/mfc/Archive.h"
#include "toolkit/planner/KTAppointmentProperty.h"
#include "toolkit/planner/KTAppointmentPropertyList.h"
#include "toolkit/planner/KTPlannerArchive.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerPropertyValues.h"

IMPLEMENT_SERIAL(CKTRecurrenceBaseRule, CObject, VERSIONABLE_SCHEMA | 2)

namespace {

// The first schema whose archives carry m_dwID; Serialize reads no id from older ones.
constexpr UINT kSchemaWithID = 2;

}  // namespace

BOOL CKTRecurrenceBaseRule::IsNullDate(const COleDateTime& date) { return date == NullDate() ? TRUE : FALSE; }

void CKTRecurrenceBaseRule::SetStartDate(const COleDateTime& date) { m_dtStart = PlannerMidnightOf(date); }

BOOL CKTRecurrenceBaseRule::SetLimitType(DWORD type)
{
    // Relies on kLimitDate being the highest type. A negative int from a property list becomes a
    // huge DWORD and is refused here too, leaving the old type.
    if (type > kLimitDate) return FALSE;
    m_dwLimitType = type;
    return TRUE;
}

void CKTRecurrenceBaseRule::GetProperties(CKTAppointmentPropertyList& properties) const
{
    properties.RemoveAll();
    properties.Add(kPropertyStartDate, new CKTAppointmentProperty(m_dtStart));
    properties.Add(kPropertyTimeStart, new CKTAppointmentProperty(m_spanStart));
    properties.Add(kPropertyTimeFinish, new CKTAppointmentProperty(m_spanFinish));
    properties.Add(kPropertyLimitType, new CKTAppointmentProperty(static_cast<int>(m_dwLimitType)));
    properties.Add(kPropertyLimitCount, new CKTAppointmentProperty(static_cast<int>(m_dwLimitCount)));
    properties.Add(kPropertyLimitDate, new CKTAppointmentProperty(m_dtLimit));
}

void CKTRecurrenceBaseRule::SetProperties(const CKTAppointmentPropertyList& properties)
{
    // A property that is missing keeps the rule's present value, so a partial list changes only
    // what it names.
    if (properties.GetCount() == 0) return;
    COleDateTime date;
    if (PlannerReadDate(properties, kPropertyStartDate, date)) m_dtStart = date;
    COleDateTimeSpan span;
    if (PlannerReadSpan(properties, kPropertyTimeStart, span)) m_spanStart = span;
    if (PlannerReadSpan(properties, kPropertyTimeFinish, span)) m_spanFinish = span;
    int value = 0;
    if (PlannerReadInt(properties, kPropertyLimitType, value)) SetLimitType(static_cast<DWORD>(value));
    if (PlannerReadInt(properties, kPropertyLimitCount, value)) m_dwLimitCount = static_cast<DWORD>(value);
    if (PlannerReadDate(properties, kPropertyLimitDate, date)) m_dtLimit = date;
}

// With a count limit this means zero occurrences; with a date limit, a start day after the limit.
// A start on 10 March with a limit of 9 March is true, with a limit of 10 March false.
BOOL CKTRecurrenceBaseRule::EndsBeforeStart() const
{
    if (m_dwLimitType == kLimitCount) return m_dwLimitCount == 0 ? TRUE : FALSE;
    if (m_dtStart.GetStatus() != COleDateTime::valid) return FALSE;
    return BeyondLimitDate(PlannerDayNumber(m_dtStart));
}

COleDateTime CKTRecurrenceBaseRule::GetFirstDate(const COleDateTime& date) const
{
    if (EndsBeforeStart()) return NullDate();
    const bool bothValid = m_dtStart.GetStatus() == COleDateTime::valid && date.GetStatus() == COleDateTime::valid;
    // A series that starts after date yields NullDate, not its start, so
    // CKTRecurrence::FirstPatternDate calls this only when the start is not later.
    if (bothValid && m_dtStart > date) return NullDate();
    if (!bothValid || !(m_dtStart < date)) return m_dtStart;
    COleDateTime current = m_dtStart;
    // Only an earlier date may be skipped to: the walk's first step then
    // applies the end condition.
    const COleDateTime later = GetWalkStart(date);
    if (later.GetStatus() == COleDateTime::valid && later > current && later < date) current = later;
    // Steps until date is reached or passed: a rule of every 7 days from 3 March, asked for 20
    // March, goes over 10 and 17 and returns 24 March.
    while (current.GetStatus() == COleDateTime::valid && !IsNullDate(current) && current < date) {
        const COleDateTime next = GetNextDate(current);
        // A next date that is not later ends the search (no rule loops).
        if (!(next > current)) return NullDate();
        current = next;
    }
    return current;
}

COleDateTime CKTRecurrenceBaseRule::GetNextDate(const COleDateTime&) const { return NullDate(); }

CKTRecurrenceBaseRule* CKTRecurrenceBaseRule::Clone() const
{
    // Builds the object's own derived class. The unique_ptr frees it if the cast fails or copying
    // the properties throws, and gives it up only at the end.
    std::unique_ptr<CObject> object(GetRuntimeClass()->CreateObject());
    auto* rule = dynamic_cast<CKTRecurrenceBaseRule*>(object.get());
    if (rule == nullptr) return nullptr;
    CKTAppointmentPropertyList properties;
    GetProperties(properties);
    rule->SetProperties(properties);
    // The id is not among the properties and has to be copied by hand.
    rule->m_dwID = m_dwID;
    object.release();
    return rule;
}

BOOL CKTRecurrenceBaseRule::IsEqual(const CKTRecurrenceBaseRule& other) const
{
    if (m_dwID != other.m_dwID) return FALSE;
    CKTAppointmentPropertyList mine;
    CKTAppointmentPropertyList theirs;
    GetProperties(mine);
    other.GetProperties(theirs);
    return mine.IsEqual(theirs);
}

BOOL CKTRecurrenceBaseRule::StartDay(const COleDateTime& date, long& day) const
{
    if (date.GetStatus() != COleDateTime::valid || m_dtStart.GetStatus() != COleDateTime::valid) return FALSE;
    // On FALSE the caller's day is left unset or unchanged, so the result must be tested before
    // day is used.
    if (date < m_dtStart) return FALSE;
    day = PlannerDayNumber(date);
    return TRUE;
}

BOOL CKTRecurrenceBaseRule::BeyondLimitDate(long day) const
{
    if (m_dwLimitType != kLimitDate || m_dtLimit.GetStatus() != COleDateTime::valid) return FALSE;
    // Compares the day's midnight, so the limit's own day still belongs to the series: a limit of
    // 10 March 15:00 admits 10 March and shuts out 11 March.
    return PlannerDateOfDay(day) > m_dtLimit ? TRUE : FALSE;
}

COleDateTime CKTRecurrenceBaseRule::Candidate(long day, BOOL beyondCount) const
{
    const COleDateTime date = PlannerDateOfDay(day);
    // An invalid date is passed on as it is, not turned into NullDate. The caller works out
    // beyondCount, which matters only under a count limit.
    if (date.GetStatus() != COleDateTime::valid) return date;
    if ((m_dwLimitType == kLimitCount && beyondCount) || BeyondLimitDate(day)) return NullDate();
    return date;
}

void CKTRecurrenceBaseRule::TakeKindID(DWORD kind)
{
    // Zero stands for no id yet, so an id that was loaded or cloned is kept.
    if (m_dwID == 0) m_dwID = kind;
}

void CKTRecurrenceBaseRule::Serialize(CArchive& archive)
{
    if (archive.IsStoring()) {
        archive << m_dtStart << m_spanStart << m_spanFinish << m_dwLimitType << m_dtLimit << m_dwLimitCount << m_dwID;
        return;
    }
    // Has to be asked once and kept, because CArchive resets the schema to -1 after the first
    // call.
    m_nLoadedSchema = archive.GetObjectSchema();
    DWORD limitType = 0;
    archive >> m_dtStart >> m_spanStart >> m_spanFinish >> limitType >> m_dtLimit >> m_dwLimitCount;
    m_dtStart = PlannerMidnightOf(PlannerCheckedDate(m_dtStart));
    m_spanStart = PlannerCheckedSpan(m_spanStart);
    m_spanFinish = PlannerCheckedSpan(m_spanFinish);
    m_dtLimit = PlannerCheckedDate(m_dtLimit);
    // The type was read into a local so that it passes the same range check as any other; an
    // unknown one rejects the archive.
    if (!SetLimitType(limitType)) PlannerThrowBadArchive();
    // A series that ends before it starts yields nothing: no writer makes one.
    if (m_dwLimitType == kLimitDate && m_dtStart.GetStatus() == COleDateTime::valid &&
        BeyondLimitDate(PlannerDayNumber(m_dtStart)))
        PlannerThrowBadArchive();
    // Clears any earlier id, so that after an older archive TakeKindID can still fill it in.
    m_dwID = 0;
    // A schema nobody recorded (a direct load) is this code's own.
    if (m_nLoadedSchema == static_cast<UINT>(-1) || m_nLoadedSchema >= kSchemaWithID) archive >> m_dwID;
}
