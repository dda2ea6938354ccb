/*
 * Keeps the times, texts, colours, images and recurrence state of one planner event consistent as
 * they are set, copied or archived. Times normally pass through SetInterval, which cuts all-day
 * events to midnight and refreshes the cached time texts; code that writes the dates directly has
 * to do both itself. A series master owns its recurrence object and takes its times from the rule,
 * while an occurrence made from it is linked by the recurrence id alone. Store and Load must keep
 * the same field order, and a failed Load drops the recurrence and images before passing the
 * exception on.
 */
#include "toolkit/planner/KTAppointment.h"

#include <memory>

#include "platform/mfc/Archive.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/planner/KTAppointmentProperty.h"
#include "toolkit/planner/KTAppointmentPropertyList.h"
#include "toolkit/planner/KTPlannerArchive.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerPropertyValues.h"
#include "toolkit/planner/KTRecurrence.h"
#include "toolkit/planner/KTRecurrenceBaseRule.h"

IMPLEMENT_SERIAL(CKTAppointment, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// Workspaces of this version and older stored appointments without their
// resource id.
constexpr int kLastVersionWithoutResource = 0x9FFFF;

bool SameTime(const COleDateTime& a, const COleDateTime& b) { return a == b; }

// A negative version counts as current, so the id is expected. Version 0x9FFFF has no id, 0xA0000
// has one.
bool ArchiveCarriesResourceID()
{
    const int version = StoredStateVersion();
    return version < 0 || version > kLastVersionWithoutResource;
}

}  // namespace

CKTAppointment::CKTAppointment() { ResetState(); }

CKTAppointment::CKTAppointment(const COleDateTime& start, const COleDateTime& finish, const CString& description,
                               COLORREF background, COLORREF duration, COLORREF text)
    : m_dtStart(start), m_dtFinish(finish), m_strDescription(description), m_clrBackground(background),
      m_clrDuration(duration), m_clrText(text)
{
    ResetState();
    UpdateTimeStrings();
}

CKTAppointment::~CKTAppointment()
{
    DestroyEdit();
    RemoveRecurrence();
}

// Leaves the times, description and colours alone, which lets the second constructor call it after
// its initializers. It clears the recurrence pointer without deleting the object, so an owned
// series has to go through RemoveRecurrence first.
void CKTAppointment::ResetState()
{
    m_bAllDay = FALSE;
    m_bSelected = FALSE;
    m_bRecurrence = FALSE;
    m_RecurrenceID = 0;
    m_bRecurrenceClone = FALSE;
    m_dtRecurrenceClone = COleDateTime();
    m_bRecurrenceException = FALSE;
    m_pRecurrence = nullptr;
    m_lstImages.RemoveAll();
    m_ResourceID = 0;
    m_pPrinter = nullptr;
}

// ---- times ----

void CKTAppointment::SetInterval(const COleDateTime& start, const COleDateTime& finish)
{
    if (SameTime(start, m_dtStart) && SameTime(finish, m_dtFinish)) return;
    if (!SameTime(start, m_dtStart)) m_dtStart = start;
    if (!SameTime(finish, m_dtFinish)) m_dtFinish = finish;
    if (m_bAllDay) CutToMidnight();
    UpdateTimeStrings();
}

void CKTAppointment::CutToMidnight()
{
    m_dtStart = PlannerMidnightOf(m_dtStart);
    m_dtFinish = PlannerMidnightOf(m_dtFinish);
}

void CKTAppointment::SetAllDay(BOOL allDay)
{
    allDay = allDay ? TRUE : FALSE;
    if (allDay == m_bAllDay) return;
    m_bAllDay = allDay;
    // The flag is already set here, so SetInterval sees an all-day event. Turning the flag off
    // later does not bring the cut hours back.
    if (allDay) SetInterval(PlannerMidnightOf(m_dtStart), PlannerMidnightOf(m_dtFinish));
}

COleDateTimeSpan CKTAppointment::GetDuration() const
{
    COleDateTimeSpan duration = m_dtFinish - m_dtStart;
    // An all-day finish is the midnight that begins the last day, and that day counts in full: 3
    // May to 3 May is one day, 3 May to 5 May is three.
    if (m_bAllDay) duration += COleDateTimeSpan(1.0);
    return duration;
}

BOOL CKTAppointment::IsMultiDay(BOOL crossMidnight) const
{
    const COleDateTimeSpan span = m_dtFinish - m_dtStart;
    // OLE dates are floating-point days, so a span within half a second of 24 hours counts as a
    // whole day. 10:00 to 10:00 the next day is multi-day whatever crossMidnight says.
    if (span.GetStatus() == COleDateTimeSpan::valid && (span.m_span > 1.0 || std::abs(span.m_span - 1.0) < kPlannerHalfSecond))
        return TRUE;
    const bool sameDay =
        m_dtStart.GetYear() == m_dtFinish.GetYear() && m_dtStart.GetDayOfYear() == m_dtFinish.GetDayOfYear();
    if (!crossMidnight || sameDay) return FALSE;
    // Ending exactly at midnight does not touch the next day. With crossMidnight, 22:00 to 02:00
    // is multi-day but 22:00 to 00:00 is not.
    const bool onMidnight = m_dtFinish.GetHour() == 0 && m_dtFinish.GetMinute() == 0 && m_dtFinish.GetSecond() == 0;
    return onMidnight ? FALSE : TRUE;
}

BOOL CKTAppointment::IsLong(BOOL crossMidnight) const { return m_bAllDay ? TRUE : IsMultiDay(crossMidnight); }

// ---- texts, images ----

void CKTAppointment::SetDescription(const CString& description)
{
    if (description != m_strDescription) m_strDescription = description;
}

BOOL CKTAppointment::RemoveImage(int index)
{
    BOOL removed = FALSE;
    for (POSITION pos = m_lstImages.GetHeadPosition(); pos != nullptr;) {
        const POSITION at = pos;
        // GetNext moves pos on before the entry is removed, so the walk stays valid and later
        // duplicates are removed too.
        if (m_lstImages.GetNext(pos) == index) {
            m_lstImages.RemoveAt(at);
            removed = TRUE;
        }
    }
    return removed;
}

// ---- properties ----

void CKTAppointment::GetProperties(CKTAppointmentPropertyList& properties) const
{
    properties.RemoveAll();
    properties.Add(kPropertyStart, new CKTAppointmentProperty(m_dtStart));
    properties.Add(kPropertyFinish, new CKTAppointmentProperty(m_dtFinish));
    properties.Add(kPropertyDescription, new CKTAppointmentProperty(m_strDescription));
    // Colours travel as ints; the default 0xFF000000 turns negative, and the cast in
    // ApplyOtherProperties restores the same bits.
    properties.Add(kPropertyBackground, new CKTAppointmentProperty(static_cast<int>(m_clrBackground)));
    properties.Add(kPropertyDuration, new CKTAppointmentProperty(static_cast<int>(m_clrDuration)));
    properties.Add(kPropertyText, new CKTAppointmentProperty(static_cast<int>(m_clrText)));
    properties.Add(kPropertyImages, new CKTAppointmentPropertyImages(m_lstImages));
    properties.Add(kPropertyAllDay, new CKTAppointmentProperty(m_bAllDay != FALSE));
}

void CKTAppointment::SetProperties(const CKTAppointmentPropertyList& properties)
{
    if (properties.GetCount() == 0) return;
    ApplyTimeProperties(properties);
    ApplyOtherProperties(properties);
    // Changing an occurrence makes it an exception of its series. An empty list has returned above
    // and does not mark it.
    if (m_bRecurrenceClone) m_bRecurrenceException = TRUE;
}

void CKTAppointment::ApplyTimeProperties(const CKTAppointmentPropertyList& properties)
{
    // The dates go straight into the members, before the all-day flag is applied, so that
    // SetAllDay cuts the new times and not the old ones.
    const BOOL hasStart = PlannerReadDate(properties, kPropertyStart, m_dtStart);
    const BOOL hasFinish = PlannerReadDate(properties, kPropertyFinish, m_dtFinish);
    // Read into a local because SetAllDay compares with the member and would do nothing if that
    // had already changed.
    BOOL allDay = m_bAllDay;
    if (PlannerReadBool(properties, kPropertyAllDay, allDay)) SetAllDay(allDay);
    // An all-day appointment stays on midnight whatever set its times.
    if (m_bAllDay) CutToMidnight();
    if (hasStart || hasFinish) UpdateTimeStrings();
}

void CKTAppointment::ApplyOtherProperties(const CKTAppointmentPropertyList& properties)
{
    PlannerReadText(properties, kPropertyDescription, m_strDescription);
    int color = 0;
    if (PlannerReadInt(properties, kPropertyBackground, color)) m_clrBackground = static_cast<COLORREF>(color);
    if (PlannerReadInt(properties, kPropertyDuration, color)) m_clrDuration = static_cast<COLORREF>(color);
    if (PlannerReadInt(properties, kPropertyText, color)) m_clrText = static_cast<COLORREF>(color);
    PlannerReadImages(properties, kPropertyImages, m_lstImages);
}

// ---- recurrence ----

void CKTAppointment::SetRecurrence(CKTRecurrence* recurrence)
{
    // This also clears the clone flag, which would make UpdateFromRecurrence return early, and
    // sets the recurrence id to 0. CreateOccurrence refuses the master until it has an id again.
    RemoveRecurrence();
    if (recurrence == nullptr) return;
    m_bRecurrence = TRUE;
    m_pRecurrence = recurrence;
    recurrence->SetMaster(this);
    UpdateFromRecurrence();
}

void CKTAppointment::RemoveRecurrence()
{
    // Ownership depends on the clone flag, so the delete must come before the flag is reset below.
    if (!m_bRecurrenceClone) delete m_pRecurrence;
    m_pRecurrence = nullptr;
    m_bRecurrence = FALSE;
    m_RecurrenceID = 0;
    m_bRecurrenceClone = FALSE;
    m_bRecurrenceException = FALSE;
    m_dtRecurrenceClone = COleDateTime();
}

void CKTAppointment::UpdateFromRecurrence()
{
    if (!m_bRecurrence || m_bRecurrenceClone || m_pRecurrence == nullptr) return;
    CKTRecurrenceBaseRule* rule = m_pRecurrence->GetRule();
    if (rule == nullptr) return;
    rule->CorrectStart();
    // All-day has to be off first, or SetInterval would cut the rule's times to midnight.
    SetAllDay(FALSE);
    const COleDateTime start = rule->GetStartDate();
    SetInterval(start + rule->GetTimeStart(), start + rule->GetTimeFinish());
}

CKTAppointment* CKTAppointment::CreateOccurrence(const CKTAppointment* master, const COleDateTime& date)
{
    // Occurrences are made only from a master that has been given an id, not from another
    // occurrence.
    if (master == nullptr || master->m_bRecurrenceClone || master->m_RecurrenceID == 0) return nullptr;
    // Creating through the runtime class gives an occurrence of a derived appointment the derived
    // type.
    auto* clone = dynamic_cast<CKTAppointment*>(master->GetRuntimeClass()->CreateObject());
    if (clone == nullptr) return nullptr;
    CKTAppointmentPropertyList properties;
    master->GetProperties(properties);
    clone->SetProperties(properties);
    // The resource id is not among the properties, so it is copied separately.
    clone->m_ResourceID = master->m_ResourceID;

    const COleDateTime& from = master->m_dtStart;
    // The occurrence takes its day from date and its time from the master, and keeps the master's
    // length. For a master from 9:30 to 11:00 and a date of 12 March 15:00, it runs on 12 March
    // from 9:30 to 11:00.
    const COleDateTime start =
        PlannerMidnightOf(date) + COleDateTimeSpan(0, from.GetHour(), from.GetMinute(), from.GetSecond());
    clone->SetInterval(start, start + (master->m_dtFinish - master->m_dtStart));

    // The recurrence fields are set last, after SetProperties, which would mark a clone as an
    // exception.
    clone->m_bRecurrence = TRUE;
    clone->m_RecurrenceID = master->m_RecurrenceID;
    clone->m_dtRecurrenceClone = date;
    clone->m_bRecurrenceClone = TRUE;
    clone->m_bRecurrenceException = FALSE;
    clone->m_pRecurrence = nullptr;
    return clone;
}

// ---- archive ----

void CKTAppointment::Serialize(CArchive& archive)
{
    if (archive.IsStoring()) {
        Store(archive);
        return;
    }
    try {
        Load(archive);
    } catch (...) {
        // Nothing half-read stays behind.
        RemoveRecurrence();
        m_lstImages.RemoveAll();
        throw;
    }
}

void CKTAppointment::Store(CArchive& archive) const
{
    archive << m_dtStart << m_dtFinish << m_strDescription << static_cast<LONG>(m_bAllDay);
    archive << static_cast<DWORD>(m_clrBackground) << static_cast<DWORD>(m_clrDuration)
            << static_cast<DWORD>(m_clrText);
    archive << static_cast<LONG>(m_bRecurrence);
    if (m_bRecurrence) {
        archive << m_RecurrenceID << m_dtRecurrenceClone << static_cast<LONG>(m_bRecurrenceClone);
        // An occurrence stores only its exception flag here, a master its whole recurrence object;
        // Load chooses the same branch by the clone flag written just before.
        if (m_bRecurrenceClone) {
            archive << static_cast<LONG>(m_bRecurrenceException);
        } else {
            archive.WriteObject(m_pRecurrence);
        }
    }
    archive << static_cast<DWORD>(m_ResourceID);
    archive.WriteCount(static_cast<DWORD_PTR>(m_lstImages.GetCount()));
    for (POSITION pos = m_lstImages.GetHeadPosition(); pos != nullptr;) archive << static_cast<LONG>(m_lstImages.GetNext(pos));
}

void CKTAppointment::Load(CArchive& archive)
{
    // Must precede ResetState, which would drop the pointer to an owned series without freeing it.
    RemoveRecurrence();
    ResetState();
    LONG flag = 0;
    archive >> m_dtStart >> m_dtFinish >> m_strDescription >> flag;
    m_dtStart = PlannerCheckedDate(m_dtStart);
    m_dtFinish = PlannerCheckedDate(m_dtFinish);
    // An appointment no date query can show (a null, invalid or out-of-range
    // date, or one that ends before it starts) is a damaged archive.
    if (m_dtStart.GetStatus() != COleDateTime::valid || m_dtFinish.GetStatus() != COleDateTime::valid ||
        m_dtFinish < m_dtStart)
        PlannerThrowBadArchive();
    SetAllDay(flag != 0);
    DWORD color = 0;
    archive >> color;
    m_clrBackground = color;
    archive >> color;
    m_clrDuration = color;
    archive >> color;
    m_clrText = color;
    archive >> flag;
    if (flag != 0) {
        DWORD id = 0;
        COleDateTime date;
        LONG clone = 0;
        LONG exception = 0;
        archive >> id >> date >> clone;
        if (clone != 0) {
            archive >> exception;
        } else {
            // The smart pointer owns the object until SetRecurrence takes it over.
            std::unique_ptr<CKTRecurrence> recurrence(PLANNER_READ_OWNED(archive, CKTRecurrence));
            if (recurrence == nullptr) PlannerThrowBadArchive();
            SetRecurrence(recurrence.release());
        }
        // Assigned after SetRecurrence, whose RemoveRecurrence call resets the id, the date and
        // the flags.
        m_bRecurrence = TRUE;
        m_RecurrenceID = id;
        m_dtRecurrenceClone = PlannerCheckedDate(date);
        m_bRecurrenceClone = clone != 0 ? TRUE : FALSE;
        m_bRecurrenceException = exception != 0 ? TRUE : FALSE;
    }
    // Reading an id that an older archive lacks would consume the image count that follows.
    if (ArchiveCarriesResourceID()) {
        DWORD resource = 0;
        archive >> resource;
        m_ResourceID = resource;
    }
    // The dates were read directly into the members, and SetAllDay does nothing for a timed event,
    // so the texts are refreshed here.
    UpdateTimeStrings();
    const DWORD_PTR count = archive.ReadCount();
    // The count comes from the archive, so it is checked against the size of one stored index
    // before the loop relies on it.
    PlannerCheckCount(archive, count, sizeof(LONG));
    for (DWORD_PTR i = 0; i < count; ++i) {
        LONG index = 0;
        archive >> index;
        m_lstImages.AddTail(static_cast<int>(index));
    }
}
