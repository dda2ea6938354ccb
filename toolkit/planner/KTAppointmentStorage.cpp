/*
 * Keeps plain appointments in day lists, reached by the year and day of year of their start, and
 * recurring masters in a separate map by recurrence id. m_Filed remembers where each plain
 * appointment was put, and m_MultiDay repeats, in sorted order, those that finish on another day;
 * File and Unfile keep the three in step. Clones of a stored master are not kept but recorded as
 * exceptions on its recurrence. A query joins the masters' occurrences, the day lists in range and
 * the multi-day appointments running into it, then sorts the result.
 */
#include "toolkit/planner/KTAppointmentStorage.h"

#include "toolkit/planner/KTAppointmentPropertyList.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTRecurrence.h"
#include "toolkit/planner/KTRecurrenceBaseRule.h"

IMPLEMENT_DYNCREATE(CKTAppointmentStorage, CKTAppointmentBaseStorage)

namespace {

constexpr UINT kStorageBuckets = 17;

bool SameDayOf(const COleDateTime& a, const COleDateTime& b)
{
    return a.GetYear() == b.GetYear() && a.GetDayOfYear() == b.GetDayOfYear();
}

// Seconds are dropped: 09:30:45 gives 570.
int MinuteOfDay(const COleDateTime& date) { return date.GetHour() * 60 + date.GetMinute(); }

}  // namespace

CKTAppointmentStorage::CKTAppointmentStorage()
{
    m_Days.InitHashTable(kStorageBuckets);
    m_Masters.InitHashTable(kStorageBuckets);
}

CKTAppointmentStorage::~CKTAppointmentStorage() { RemoveAll(); }

BOOL CKTAppointmentStorage::IsFiled(const CKTAppointment* appointment) const
{
    return m_Filed.find(appointment) != m_Filed.end() ? TRUE : FALSE;
}

// Looks up without creating anything, so queries leave the maps unchanged; MakeDay is the variant
// that adds missing levels.
CKTAppointmentStorage::DayList* CKTAppointmentStorage::FindDay(int year, int day) const
{
    DayMap* days = nullptr;
    DayList* list = nullptr;
    if (!m_Days.Lookup(year, days) || !days->Lookup(day, list)) return nullptr;
    return list;
}

CKTAppointmentStorage::DayList& CKTAppointmentStorage::MakeDay(int year, int day)
{
    DayMap* days = nullptr;
    if (!m_Days.Lookup(year, days)) {
        days = new DayMap;
        days->InitHashTable(kStorageBuckets);
        m_Days.SetAt(year, days);
    }
    DayList* list = nullptr;
    if (!days->Lookup(day, list)) {
        list = new DayList(10);
        days->SetAt(day, list);
    }
    return *list;
}

// Before the first one of the same start and finish minute, else before
// the first that starts later: equal starts keep their insertion order.
void CKTAppointmentStorage::File(CKTAppointment* appointment)
{
    const COleDateTime& start = appointment->GetStart();
    const Filing filing{start.GetYear(), start.GetDayOfYear()};
    DayList& list = MakeDay(filing.year, filing.day);
    const int startMinute = MinuteOfDay(start);
    const int finishMinute = MinuteOfDay(appointment->GetFinish());
    POSITION before = nullptr;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr && before == nullptr;) {
        const POSITION at = pos;
        const CKTAppointment* other = list.GetNext(pos);
        if (MinuteOfDay(other->GetStart()) == startMinute && MinuteOfDay(other->GetFinish()) == finishMinute) before = at;
    }
    // With 09:00 and 11:00 in the list, a new 09:00 with a different finish passes the first and
    // goes before 11:00. If nothing starts later, before stays null and the appointment goes to
    // the tail.
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr && before == nullptr;) {
        const POSITION at = pos;
        if (MinuteOfDay(list.GetNext(pos)->GetStart()) > startMinute) before = at;
    }
    if (before != nullptr) {
        list.InsertBefore(before, appointment);
    } else {
        list.AddTail(appointment);
    }
    // The place is remembered because the start may change while the appointment is filed; Unfile
    // could not work it out from the new date.
    m_Filed[appointment] = filing;
    if (!SameDayOf(start, appointment->GetFinish())) {
        m_MultiDay.Add(appointment);
        // Mode 2 leaves out the long-first rule, so the array is ordered by resource id and then
        // start. AppendRunningInto stops early and depends on this order.
        CKTAppointment::SortAppointments(m_MultiDay, m_MultiDay.GetSize(), 2, FALSE);
    }
}

void CKTAppointmentStorage::Unfile(CKTAppointment* appointment)
{
    const auto filed = m_Filed.find(appointment);
    // An appointment that is not filed is left alone, which lets Update call this before a forced
    // add. The appointment itself is never deleted here.
    if (filed == m_Filed.end()) return;
    const Filing filing = filed->second;
    m_Filed.erase(filed);
    DayMap* days = nullptr;
    DayList* list = nullptr;
    if (m_Days.Lookup(filing.year, days) && days->Lookup(filing.day, list)) {
        if (POSITION pos = list->Find(appointment)) list->RemoveAt(pos);
        // Empty lists, and then empty years, are dropped, so the maps hold just days that have
        // appointments.
        if (list->IsEmpty()) {
            delete list;
            days->RemoveKey(filing.day);
        }
        if (days->IsEmpty()) {
            delete days;
            m_Days.RemoveKey(filing.year);
        }
    }
    for (INT_PTR i = 0; i < m_MultiDay.GetSize(); ++i) {
        if (m_MultiDay[i] == appointment) {
            m_MultiDay.RemoveAt(i);
            // One match is enough: Add refuses a filed appointment and Update unfiles before
            // filing, so none is entered twice.
            break;
        }
    }
}

BOOL CKTAppointmentStorage::Add(CKTAppointment* appointment)
{
    if (appointment == nullptr || IsFiled(appointment)) return FALSE;
    // AddRecurrence fails only for a clone whose master is not stored, and that clone is then
    // filed like a plain appointment.
    if (appointment->IsRecurrence() && AddRecurrence(appointment)) return TRUE;
    File(appointment);
    return TRUE;
}

CKTAppointment* CKTAppointmentStorage::GetRecurrence(DWORD recurrenceID) const
{
    CKTAppointment* master = nullptr;
    return m_Masters.Lookup(recurrenceID, master) ? master : nullptr;
}

// Hands the clone's properties to the master's recurrence under the clone's recurrence date.
// Nothing is recorded when the master is not stored or has no recurrence.
void CKTAppointmentStorage::RecordException(CKTAppointment* clone, BOOL deleted) const
{
    CKTAppointment* master = GetRecurrence(clone->GetRecurrenceID());
    if (master == nullptr || master->GetRecurrence() == nullptr) return;
    CKTAppointmentPropertyList properties;
    clone->GetProperties(properties);
    master->GetRecurrence()->SetException(clone->GetRecurrenceDate(), properties, deleted);
}

BOOL CKTAppointmentStorage::AddRecurrence(CKTAppointment* appointment)
{
    if (appointment->IsRecurrenceClone()) {
        if (GetRecurrence(appointment->GetRecurrenceID()) == nullptr) return FALSE;
        RecordException(appointment, FALSE);
        // The exception replaces the clone, so after Add returns TRUE the caller must not use the
        // clone's pointer again.
        delete appointment;
        return TRUE;
    }
    DWORD id = appointment->GetRecurrenceID();
    CKTAppointment* holder = GetRecurrence(id);
    // Adding a stored master again succeeds and changes nothing; IsFiled does not know masters, so
    // Add lets them through to here.
    if (holder == appointment) return TRUE;
    // A new master, or one whose id another master holds already, gets the next free id.
    if (id == 0 || holder != nullptr) {
        // The counter is never below a stored id, so the next one is free. With the counter at 4,
        // a master without an id gets 5; one arriving with an unused 9 keeps it and raises the
        // counter, so the next gets 10.
        id = ++m_LastRecurrenceID;
        appointment->SetRecurrenceID(id);
    } else if (id > m_LastRecurrenceID) {
        m_LastRecurrenceID = id;
    }
    m_Masters.SetAt(id, appointment);
    return TRUE;
}

BOOL CKTAppointmentStorage::Update(CKTAppointment* appointment, const COleDateTime& oldDate, BOOL forceAdd)
{
    if (appointment == nullptr) return FALSE;
    const BOOL filed = IsFiled(appointment);
    if (!filed && appointment->IsRecurrence()) {
        if (UpdateRecurrence(appointment)) return TRUE;
        // A clone whose master is not stored is left alone.
        if (appointment->IsRecurrenceClone()) return FALSE;
    }
    bool underOldDate = filed;
    // oldDate is the start before the change. For a move from the 10th to the 12th the caller
    // passes the 10th, which must match the filed day; a null date skips that check.
    if (filed && !CKTRecurrenceBaseRule::IsNullDate(oldDate)) {
        const Filing& filing = m_Filed.at(appointment);
        underOldDate = filing.year == oldDate.GetYear() && filing.day == oldDate.GetDayOfYear();
    }
    // forceAdd overrides a date mismatch and also files an appointment that was not stored before.
    if (!underOldDate && !forceAdd) return FALSE;
    // Refiling happens even within the same day, because list position and multi-day membership
    // depend on the times.
    Unfile(appointment);
    File(appointment);
    return TRUE;
}

BOOL CKTAppointmentStorage::UpdateRecurrence(CKTAppointment* appointment)
{
    // Masters are keyed by id, not date, so a changed start needs no refiling.
    if (!appointment->IsRecurrenceClone()) return TRUE;
    if (GetRecurrence(appointment->GetRecurrenceID()) == nullptr) return FALSE;
    RecordException(appointment, FALSE);
    return TRUE;
}

BOOL CKTAppointmentStorage::Remove(CKTAppointment* appointment)
{
    if (appointment == nullptr) return FALSE;
    // The filed check comes first so that a clone filed without its master is removed as a plain
    // appointment.
    if (!IsFiled(appointment)) return appointment->IsRecurrence() ? RemoveRecurrence(appointment) : FALSE;
    Unfile(appointment);
    if (m_bAutoDelete) delete appointment;
    return TRUE;
}

BOOL CKTAppointmentStorage::RemoveRecurrence(CKTAppointment* appointment)
{
    if (appointment->IsRecurrenceClone()) {
        RecordException(appointment, TRUE);
        // The clone is deleted whatever m_bAutoDelete says; that flag governs just masters and
        // filed appointments.
        delete appointment;
        return TRUE;
    }
    const DWORD id = appointment->GetRecurrenceID();
    // A master is removed only if it is the one stored under its id, so another object with the
    // same id cannot evict it.
    if (GetRecurrence(id) == appointment) {
        m_Masters.RemoveKey(id);
        if (m_bAutoDelete) delete appointment;
    }
    return TRUE;
}

void CKTAppointmentStorage::RemoveAllRecurrences()
{
    for (POSITION pos = m_Masters.GetStartPosition(); pos != nullptr;) {
        DWORD id = 0;
        CKTAppointment* master = nullptr;
        m_Masters.GetNextAssoc(pos, id, master);
        if (m_bAutoDelete) delete master;
    }
    m_Masters.RemoveAll();
}

// Visits the lists in hash order, not by date. The position moves on before visit runs, so a
// visitor may delete the list it is given, as RemoveAll does.
template <typename Visit> void CKTAppointmentStorage::ForEachDay(Visit visit) const
{
    for (POSITION yearPos = m_Days.GetStartPosition(); yearPos != nullptr;) {
        int year = 0;
        DayMap* days = nullptr;
        m_Days.GetNextAssoc(yearPos, year, days);
        for (POSITION dayPos = days->GetStartPosition(); dayPos != nullptr;) {
            int day = 0;
            DayList* list = nullptr;
            days->GetNextAssoc(dayPos, day, list);
            visit(list);
        }
    }
}

BOOL CKTAppointmentStorage::RemoveAll()
{
    RemoveAllRecurrences();
    ForEachDay([this](DayList* list) {
        if (m_bAutoDelete) {
            for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) delete list->GetNext(pos);
        }
        delete list;
    });
    // The year maps go after their lists, since ForEachDay needs them to reach the lists.
    // m_LastRecurrenceID is not reset, so automatically given ids are not reused.
    for (POSITION yearPos = m_Days.GetStartPosition(); yearPos != nullptr;) {
        int year = 0;
        DayMap* days = nullptr;
        m_Days.GetNextAssoc(yearPos, year, days);
        delete days;
    }
    m_Days.RemoveAll();
    m_MultiDay.RemoveAll();
    m_Filed.clear();
    return TRUE;
}

void CKTAppointmentStorage::AppendDay(CKTAppointmentArray& appointments, const COleDateTime& date) const
{
    if (const DayList* list = FindDay(date.GetYear(), date.GetDayOfYear())) {
        for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) appointments.Add(list->GetNext(pos));
    }
}

// Multi-day appointments that began before from and still run on it.
void CKTAppointmentStorage::AppendRunningInto(CKTAppointmentArray& appointments, const COleDateTime& from) const
{
    if (from.GetStatus() != COleDateTime::valid) return;
    const COleDateTime midnight = PlannerMidnightOf(from);
    for (INT_PTR i = 0; i < m_MultiDay.GetSize(); ++i) {
        CKTAppointment* appointment = m_MultiDay[i];
        const COleDateTime& start = appointment->GetStart();
        // The array is sorted by start, so the first one that does not begin before from ends the
        // scan.
        if (start.GetStatus() != COleDateTime::valid || !(start < from)) break;
        const COleDateTime& finish = appointment->GetFinish();
        // A finish at exactly midnight does not reach into the new day: Monday 22:00 to Tuesday
        // 00:00 is left out of a query from Tuesday, unless it is an all-day appointment.
        if (finish >= from && (appointment->IsAllDay() || finish != midnight)) appointments.Add(appointment);
    }
}

void CKTAppointmentStorage::Query(CKTAppointmentArray& appointments, const COleDateTime& from, const COleDateTime& to)
{
    appointments.RemoveAll();
    CKTAppointmentArray occurrences;
    for (POSITION pos = m_Masters.GetStartPosition(); pos != nullptr;) {
        DWORD id = 0;
        CKTAppointment* master = nullptr;
        m_Masters.GetNextAssoc(pos, id, master);
        if (master->GetRecurrence() == nullptr) continue;
        master->GetRecurrence()->Query(occurrences, from, to);
        appointments.Append(occurrences);
    }
    if (from.GetStatus() == COleDateTime::valid && to.GetStatus() == COleDateTime::valid) {
        // Both end days count, so the 3rd to the 5th gives 2 + 1 = 3 lists. A to two days before
        // from gives -1, and the loop does not run.
        const long days = PlannerWholeDays((to - from).m_span) + 1;
        for (long i = 0; i < days; ++i) AppendDay(appointments, from + COleDateTimeSpan(static_cast<double>(i)));
    }
    AppendRunningInto(appointments, from);
    // The parts arrive by source, so one sort mixes occurrences with stored appointments; mode 1
    // puts long ones first within a start day.
    if (!appointments.IsEmpty()) CKTAppointment::SortAppointments(appointments, appointments.GetSize(), 1, FALSE);
}

// Appends to the array without emptying or sorting it. Recurring appointments appear as their
// masters, not as occurrences.
void CKTAppointmentStorage::QueryAll(CKTAppointmentArray& appointments)
{
    ForEachDay([&appointments](DayList* list) {
        for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) appointments.Add(list->GetNext(pos));
    });
    for (POSITION pos = m_Masters.GetStartPosition(); pos != nullptr;) {
        DWORD id = 0;
        CKTAppointment* master = nullptr;
        m_Masters.GetNextAssoc(pos, id, master);
        appointments.Add(master);
    }
}
