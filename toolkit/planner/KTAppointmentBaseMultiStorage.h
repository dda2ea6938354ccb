// A storage split by resource: one storage per resource id, and a current
// resource (0 means all of them).
#pragma once

#include "toolkit/planner/KTAppointmentBaseStorage.h"

class CKTAppointmentBaseMultiStorage : public CKTAppointmentBaseStorage {
    DECLARE_DYNAMIC(CKTAppointmentBaseMultiStorage)
public:
    // description: the resource's caption and working hours for the views;
    // with autoDelete the record deletes the storage and the description.
    virtual BOOL AddResource(UINT id, CKTAppointmentBaseStorage* storage, CObject* description, BOOL autoDelete = TRUE) = 0;
    virtual BOOL RemoveResource(UINT id) = 0;
    virtual CKTAppointmentBaseStorage* GetResourceStorage(UINT id) const = 0;
    virtual INT_PTR GetResourceCount() const = 0;
    virtual void GetResourceIDs(CArray<UINT, UINT>& ids) const = 0;
    virtual CObject* GetResourceDescription(UINT id) const = 0;
    virtual BOOL SetCurrentResourceID(UINT id) = 0;
    virtual UINT GetCurrentResourceID() const = 0;

protected:
    CKTAppointmentBaseMultiStorage() = default;
};
