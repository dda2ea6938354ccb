/*
 * Expands a recurring series into appointment clones for a date range and stores the occurrences
 * that were changed or deleted. Query first collects changed records by their stored times, then
 * walks the rule's dates and passes over each day that has a record. Both paths build their clones
 * in GetOccurrence, which lays a record's properties over a copy of the master. Records hang in a
 * map keyed by the day the pattern gave the occurrence, even when the change moved it elsewhere.
 * SetRule empties that map, so a rule has to be in place before exceptions are added or loaded.
 */
#include "toolkit/planner/KTRecurrence.h"

#include <cmath>
#include <memory>

#include "platform/mfc/Archive.h"
#include "toolkit/planner/KTAppointmentProperty.h"
#include "toolkit/planner/KTPlannerArchive.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerPropertyValues.h"
#include "toolkit/planner/KTRecurrenceBaseRule.h"

IMPLEMENT_SERIAL(CKTRecurrence, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// Sizes the hash table and sets no limit on the records, since CMap chains entries that share a
// bucket.
constexpr UINT kExceptionBuckets = 17;
// A record's smallest form: three dates and the deleted flag.
constexpr ULONGLONG kSmallestRecord = 3 * 12 + 4;

bool Valid(const COleDateTime& date) { return date.GetStatus() == COleDateTime::valid; }

bool Between(const COleDateTime& date, const COleDateTime& from, const COleDateTime& to)
{
    return date >= from && date <= to;
}

CKTAppointmentBaseProperty* CopyOf(const CKTAppointmentBaseProperty& property)
{
    // Creating through the runtime class keeps the property's derived type. The caller owns the
    // copy, which is null when the class cannot be created.
    auto* copy = static_cast<CKTAppointmentBaseProperty*>(property.GetRuntimeClass()->CreateObject());
    if (copy != nullptr) copy->CopyFrom(property);
    return copy;
}

}  // namespace

CKTRecurrence::CKTRecurrence() { m_Exceptions.InitHashTable(kExceptionBuckets); }

CKTRecurrence::~CKTRecurrence()
{
    // The map holds plain pointers, so its own destructor would free the entries but not the
    // records.
    RemoveExceptions();
    delete m_pRule;
}

void CKTRecurrence::SetRule(const CKTRecurrenceBaseRule* rule)
{
    if (rule == nullptr) return;
    // Cloning comes before the delete, so passing the rule this series already holds works, and a
    // failed clone leaves both rule and exceptions as they were.
    CKTRecurrenceBaseRule* clone = rule->Clone();
    if (clone == nullptr) return;
    delete m_pRule;
    RemoveExceptions();
    m_pRule = clone;
}

XKTRecurrenceException* CKTRecurrence::Find(long day) const
{
    XKTRecurrenceException* record = nullptr;
    return m_Exceptions.Lookup(day, record) ? record : nullptr;
}

XKTRecurrenceException& CKTRecurrence::Record(long day)
{
    XKTRecurrenceException* record = Find(day);
    if (record == nullptr) {
        record = new XKTRecurrenceException;
        // A default COleDateTime counts as valid and means 30 December 1899. Null status keeps a
        // new record without times, as for a plain deletion, from passing the Valid checks in
        // SetException.
        record->m_dtStart.SetStatus(COleDateTime::null);
        record->m_dtFinish.SetStatus(COleDateTime::null);
        m_Exceptions.SetAt(day, record);
    }
    return *record;
}

BOOL CKTRecurrence::HasException(const COleDateTime& date) const
{
    return Valid(date) && Find(PlannerDayNumber(date)) != nullptr ? TRUE : FALSE;
}

// The record stays owned by the map, so the pointer dies with RemoveExceptions or a successful
// SetRule.
const XKTRecurrenceException* CKTRecurrence::GetException(const COleDateTime& date) const
{
    return Valid(date) ? Find(PlannerDayNumber(date)) : nullptr;
}

void CKTRecurrence::RemoveExceptions()
{
    for (POSITION pos = m_Exceptions.GetStartPosition(); pos != nullptr;) {
        long day = 0;
        XKTRecurrenceException* record = nullptr;
        m_Exceptions.GetNextAssoc(pos, day, record);
        // Only the record goes here. The map entry stays until RemoveAll, so the walk is not
        // disturbed.
        delete record;
    }
    m_Exceptions.RemoveAll();
}

CKTAppointment* CKTRecurrence::GetOccurrence(const COleDateTime& date) const
{
    if (m_pMaster == nullptr) return nullptr;
    const XKTRecurrenceException* record = GetException(date);
    if (record != nullptr && record->m_bDeleted) return nullptr;
    CKTAppointment* clone = CKTAppointment::CreateOccurrence(m_pMaster, date);
    // Overrides go on last so that they win over the master's values. They may include a start and
    // finish on another day than date.
    if (clone != nullptr && record != nullptr) clone->SetProperties(record->m_Properties);
    return clone;
}

void CKTRecurrence::SetException(const COleDateTime& date, const CKTAppointmentPropertyList& properties, BOOL deleted)
{
    if (!Valid(date)) return;
    const long day = PlannerDayNumber(date);
    // A deletion needs neither master nor rule. The overrides are dropped because GetOccurrence
    // returns null for the day before it would apply them.
    if (deleted) {
        XKTRecurrenceException& record = Record(day);
        record.m_bDeleted = TRUE;
        record.m_Properties.RemoveAll();
        return;
    }
    if (m_pMaster == nullptr || m_pRule == nullptr) return;
    CKTAppointmentPropertyList master;
    m_pMaster->GetProperties(master);

    // Without an earlier time change the occurrence runs at the rule's times on its day: spans of
    // 9 and 10 hours give 9:00 to 10:00.
    const COleDateTime midnight = PlannerDateOfDay(day);
    COleDateTime start = midnight + m_pRule->GetTimeStart();
    COleDateTime finish = midnight + m_pRule->GetTimeFinish();
    COleDateTime value;
    const XKTRecurrenceException* existing = Find(day);
    bool timesChanged = existing != nullptr && (existing->m_Properties.Has(CKTAppointment::kPropertyStart) ||
                                                existing->m_Properties.Has(CKTAppointment::kPropertyFinish));
    // The occurrence's times before this change: the record's when it moved them.
    if (timesChanged && Valid(existing->m_dtStart) && Valid(existing->m_dtFinish)) {
        start = existing->m_dtStart;
        finish = existing->m_dtFinish;
    }
    // Kept because start and finish are overwritten below, while the time that was not given is
    // worked out from its old value.
    const COleDateTime oldStart = start;
    const COleDateTime oldFinish = finish;
    COleDateTimeSpan moved;
    const bool newStart = PlannerReadDate(properties, CKTAppointment::kPropertyStart, value) != FALSE;
    if (newStart) {
        // Once the record has moved the times they count as changed for good, so new times are
        // stored even when they equal the record's.
        timesChanged = timesChanged || value != start;
        moved = value - start;
        start = value;
    }
    const bool newFinish = PlannerReadDate(properties, CKTAppointment::kPropertyFinish, value) != FALSE;
    if (newFinish) {
        timesChanged = timesChanged || value != finish;
        // When both times are given, the shift from the start stands; it is only used when one of
        // them is missing.
        if (!newStart) moved = value - finish;
        finish = value;
    }
    // One time alone moves the occurrence whole: the other keeps its length,
    // so the occurrence never ends before it starts.
    CKTAppointmentPropertyList given;
    // Works on a copy because the missing time may be added, and the caller's list must stay as it
    // is.
    given.CopyFrom(properties);
    // With 9:00 to 10:00 before, a start of 11:00 alone gives a shift of two hours and a finish of
    // 12:00. A finish of 12:00 alone gives a start of 11:00.
    if (newStart != newFinish) {
        if (newStart) {
            finish = oldFinish + moved;
            given.Set(CKTAppointment::kPropertyFinish, new CKTAppointmentProperty(finish));
        } else {
            start = oldStart + moved;
            given.Set(CKTAppointment::kPropertyStart, new CKTAppointmentProperty(start));
        }
    }
    // What the record already overrides counts as the master's value.
    if (existing != nullptr) {
        for (POSITION pos = existing->m_Properties.GetStartPosition(); pos != nullptr;) {
            DWORD id = 0;
            CKTAppointmentBaseProperty* property = nullptr;
            existing->m_Properties.GetNextProperty(pos, id, property);
            // Handing back the master's original value thus differs from the override and replaces
            // it. The times are left out, as timesChanged decides about them; the test relies on
            // their ids being the lowest.
            if (id > CKTAppointment::kPropertyFinish) master.Set(id, CopyOf(*property));
        }
    }
    CKTAppointmentPropertyList differences;
    // The walk follows the master's ids, so a given property that the master lacks is not stored.
    for (POSITION pos = master.GetStartPosition(); pos != nullptr;) {
        DWORD id = 0;
        CKTAppointmentBaseProperty* property = nullptr;
        master.GetNextProperty(pos, id, property);
        const bool timeId = id <= CKTAppointment::kPropertyFinish;
        if (timeId && !timesChanged) continue;
        const CKTAppointmentBaseProperty* mine = given.Get(id);
        // Times are taken without a comparison because the master's start and finish carry its own
        // dates, not this occurrence's day.
        if (mine != nullptr && (timeId || mine->IsDifferent(*property))) differences.Add(id, CopyOf(*mine));
    }
    // Nothing new leaves an existing record untouched and creates none.
    if (differences.GetCount() == 0) return;
    XKTRecurrenceException& record = Record(day);
    // Stored even when only some other property changed, because CollectExceptions tests the range
    // against these two times.
    record.m_dtStart = start;
    record.m_dtFinish = finish;
    for (POSITION pos = differences.GetStartPosition(); pos != nullptr;) {
        DWORD id = 0;
        CKTAppointmentBaseProperty* property = nullptr;
        differences.GetNextProperty(pos, id, property);
        // Set replaces one id at a time, so overrides from earlier calls that are not given now
        // remain.
        record.m_Properties.Set(id, CopyOf(*property));
    }
}

void CKTRecurrence::CollectExceptions(CKTAppointmentArray& appointments, CArray<long, long>& handled,
                                      const COleDateTime& from, const COleDateTime& to) const
{
    for (POSITION pos = m_Exceptions.GetStartPosition(); pos != nullptr;) {
        long day = 0;
        XKTRecurrenceException* record = nullptr;
        m_Exceptions.GetNextAssoc(pos, day, record);
        if (record->m_bDeleted) continue;
        // Testing the record's times, not its key, finds an occurrence that was moved into the
        // range from a day outside it. Both bounds count, and the last case catches one that
        // covers the whole range.
        const bool touches = Between(record->m_dtStart, from, to) || Between(record->m_dtFinish, from, to) ||
                             (record->m_dtStart < from && record->m_dtFinish > to);
        if (!touches) continue;
        if (CKTAppointment* clone = GetOccurrence(PlannerDateOfDay(day))) {
            handled.Add(day);
            appointments.Add(clone);
        }
    }
}

// Chooses where Query starts walking, so that a long series is not cloned from its first day on.
// Needs both rule and master, which Query checks first.
COleDateTime CKTRecurrence::FirstPatternDate(const COleDateTime& from, const COleDateTime& to) const
{
    COleDateTime date = m_pRule->GetStartDate();
    const COleDateTime& start = m_pMaster->GetStart();
    const COleDateTime& finish = m_pMaster->GetFinish();
    const bool multiDay = PlannerDayNumber(start) != PlannerDayNumber(finish);
    if (multiDay && Valid(date) && Valid(from) && date < from) {
        // Occurrences that began up to the master's length before from still run on it:
        // a two-hour event from 23:00 reaches into the next day, so count whole days up.
        const long back = static_cast<long>(std::ceil(m_pMaster->GetDuration().m_span));
        // An event from 23:00 to 1:00 lasts 0.083 days, which rounds up to 1, so a range from 10
        // March starts looking on 9 March. Query drops what turns out to have ended too early.
        const COleDateTime earliest = from - COleDateTimeSpan(static_cast<double>(back));
        return earliest > date ? m_pRule->GetFirstDate(earliest) : date;
    }
    if (Valid(date) && date <= to && date <= from) return m_pRule->GetFirstDate(from);
    // Reached with a start later than from, or with an invalid one. A start after to ends Query's
    // loop before its first pass.
    return date;
}

void CKTRecurrence::Query(CKTAppointmentArray& appointments, const COleDateTime& from, const COleDateTime& to) const
{
    appointments.RemoveAll();
    if (m_pMaster == nullptr || m_pRule == nullptr) return;
    CArray<long, long> handled;
    CollectExceptions(appointments, handled, from, to);

    // A series whose end condition comes before its start has no occurrence
    // of the pattern (its stored changes, collected above, still show).
    COleDateTime date = m_pRule->EndsBeforeStart() ? CKTRecurrenceBaseRule::NullDate() : FirstPatternDate(from, to);
    while (Valid(date) && !CKTRecurrenceBaseRule::IsNullDate(date) && date <= to) {
        const long day = PlannerDayNumber(date);
        // A day with a record is never built from the pattern: it was collected above, is deleted,
        // or was moved out of the range.
        bool skip = Find(day) != nullptr;
        for (INT_PTR i = 0; !skip && i < handled.GetSize(); ++i) skip = handled[i] == day;
        if (!skip) {
            if (CKTAppointment* clone = GetOccurrence(date)) {
                // The look-back day may hold an occurrence that ended before from.
                const bool endsByFrom = clone->GetFinish() < from ||
                                        (clone->GetFinish() == from && clone->GetStart() != clone->GetFinish());
                // Ending exactly at from is too early unless the occurrence has no length. For a
                // range from midnight, one from 22:00 to that midnight goes, while a zero-length
                // one at midnight stays.
                if (endsByFrom) {
                    delete clone;
                } else {
                    appointments.Add(clone);
                }
            }
        }
        const COleDateTime next = m_pRule->GetNextDate(date);
        // A next date that is not later ends the series (no rule loops).
        if (!(next > date)) break;
        date = next;
    }
}

void CKTRecurrence::Serialize(CArchive& archive)
{
    if (archive.IsStoring()) {
        archive.WriteObject(m_pRule);
        archive << static_cast<DWORD>(m_Exceptions.GetCount());
        for (POSITION pos = m_Exceptions.GetStartPosition(); pos != nullptr;) {
            long day = 0;
            XKTRecurrenceException* record = nullptr;
            m_Exceptions.GetNextAssoc(pos, day, record);
            // LoadExceptions reads in this same order. The property list follows only for a
            // changed occurrence, so the flag has to come before it.
            archive << PlannerDateOfDay(day) << record->m_dtStart << record->m_dtFinish
                    << static_cast<LONG>(record->m_bDeleted);
            if (!record->m_bDeleted) archive.WriteObject(&record->m_Properties);
        }
        return;
    }
    RemoveExceptions();
    std::unique_ptr<CKTRecurrenceBaseRule> rule(PLANNER_READ_OWNED(archive, CKTRecurrenceBaseRule));
    if (rule == nullptr) PlannerThrowBadArchive();
    // SetRule keeps a clone, so the rule just read is freed on return. It has to run before
    // LoadExceptions because it empties the map.
    SetRule(rule.get());
    try {
        LoadExceptions(archive);
    } catch (...) {
        // A load that fails midway leaves no partial set of exceptions, though the new rule stays.
        RemoveExceptions();
        throw;
    }
}

void CKTRecurrence::LoadExceptions(CArchive& archive)
{
    DWORD count = 0;
    archive >> count;
    // The count comes from the archive, so it is checked against the 40 bytes each record takes at
    // least before the loop relies on it.
    PlannerCheckCount(archive, count, kSmallestRecord);
    for (DWORD i = 0; i < count; ++i) {
        COleDateTime date;
        COleDateTime start;
        COleDateTime finish;
        LONG deleted = 0;
        archive >> date >> start >> finish >> deleted;
        date = PlannerCheckedDate(date);
        // A second record for one day is refused; Record would otherwise return the first one and
        // overwrite it.
        if (!Valid(date) || Find(PlannerDayNumber(date)) != nullptr) PlannerThrowBadArchive();
        std::unique_ptr<CKTAppointmentPropertyList> properties;
        if (deleted == 0) {
            properties.reset(PLANNER_READ_OWNED(archive, CKTAppointmentPropertyList));
            if (properties == nullptr) PlannerThrowBadArchive();
        }
        // Created only after the property list has been read, so a failed read adds no record for
        // this day.
        XKTRecurrenceException& record = Record(PlannerDayNumber(date));
        record.m_bDeleted = deleted != 0 ? TRUE : FALSE;
        record.m_dtStart = PlannerCheckedDate(start);
        record.m_dtFinish = PlannerCheckedDate(finish);
        if (properties != nullptr) record.m_Properties.CopyFrom(*properties);
    }
}
