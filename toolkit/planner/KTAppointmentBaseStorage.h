// What a planner window asks of the store of its appointments.
#pragma once

#include "toolkit/planner/KTAppointment.h"

class CKTAppointmentBaseStorage : public CObject {
    DECLARE_DYNAMIC(CKTAppointmentBaseStorage)
public:
    virtual BOOL Add(CKTAppointment* appointment) = 0;
    // oldDate is where the appointment was filed (the null date: wherever it is).
    virtual BOOL Update(CKTAppointment* appointment, const COleDateTime& oldDate, BOOL forceAdd = FALSE) = 0;
    virtual BOOL Remove(CKTAppointment* appointment) = 0;
    virtual BOOL RemoveAll() = 0;
    // Stored appointments and new occurrences (the caller's) touching from..to.
    virtual void Query(CKTAppointmentArray& appointments, const COleDateTime& from, const COleDateTime& to) = 0;
    virtual void QueryAll(CKTAppointmentArray& appointments) = 0;
    virtual BOOL IsEmpty() const = 0;
    virtual CKTAppointment* GetRecurrence(DWORD recurrenceID) const = 0;

protected:
    CKTAppointmentBaseStorage() = default;
};
