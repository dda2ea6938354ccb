// A master appointment's series: its rule and the exceptions of single
// occurrences (changed or deleted), keyed by the occurrence's day. Queries
// hand out new clones that the caller owns.
#pragma once

#include "platform/mfc/Map.h"
#include "toolkit/planner/KTAppointment.h"
#include "toolkit/planner/KTAppointmentPropertyList.h"

class CKTRecurrenceBaseRule;

// A changed or deleted occurrence.
struct XKTRecurrenceException {
    BOOL m_bDeleted = FALSE;
    COleDateTime m_dtStart;
    COleDateTime m_dtFinish;
    CKTAppointmentPropertyList m_Properties;  // values that differ from the master's
};

class CKTRecurrence : public CObject {
    DECLARE_SERIAL(CKTRecurrence)
public:
    CKTRecurrence();
    ~CKTRecurrence() override;

    // Fills the array (emptied first) with new occurrences touching from..to.
    virtual void Query(CKTAppointmentArray& appointments, const COleDateTime& from, const COleDateTime& to) const;
    // A new occurrence of date with its exception applied; null without a
    // master or for a deleted occurrence.
    virtual CKTAppointment* GetOccurrence(const COleDateTime& date) const;
    void Serialize(CArchive& archive) override;

    // Keeps a clone of the rule and drops every exception; nothing for null.
    void SetRule(const CKTRecurrenceBaseRule* rule);
    CKTRecurrenceBaseRule* GetRule() const { return m_pRule; }
    CKTAppointment* GetMaster() const { return m_pMaster; }
    void SetMaster(CKTAppointment* master) { m_pMaster = master; }

    BOOL HasException(const COleDateTime& date) const;
    const XKTRecurrenceException* GetException(const COleDateTime& date) const;
    INT_PTR GetExceptionCount() const { return m_Exceptions.GetCount(); }
    void RemoveExceptions();
    // Records a deletion, or the values of the occurrence that differ from
    // the master's (no record when nothing differs).
    void SetException(const COleDateTime& date, const CKTAppointmentPropertyList& properties, BOOL deleted);

private:
    using ExceptionMap = CMap<long, long, XKTRecurrenceException*, XKTRecurrenceException*>;

    XKTRecurrenceException* Find(long day) const;
    XKTRecurrenceException& Record(long day);
    void CollectExceptions(CKTAppointmentArray& appointments, CArray<long, long>& handled, const COleDateTime& from,
                           const COleDateTime& to) const;
    COleDateTime FirstPatternDate(const COleDateTime& from, const COleDateTime& to) const;
    void LoadExceptions(CArchive& archive);

    CKTAppointment* m_pMaster = nullptr;     // not owned
    CKTRecurrenceBaseRule* m_pRule = nullptr;  // owned
    ExceptionMap m_Exceptions;                 // owned records by day
};
