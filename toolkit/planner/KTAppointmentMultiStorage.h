// One storage per resource. Each call goes to the storage of the
// appointment's resource id, or of the current resource when the
// appointment's is 0; with current resource 0 queries run over all of them.
#pragma once

#include "platform/mfc/Map.h"
#include "toolkit/planner/KTAppointmentBaseMultiStorage.h"

class CKTAppointmentMultiStorage : public CKTAppointmentBaseMultiStorage {
    DECLARE_DYNCREATE(CKTAppointmentMultiStorage)
public:
    // A resource's record.
    struct XResource {
        CKTAppointmentBaseStorage* m_pStorage = nullptr;
        CObject* m_pDescription = nullptr;
        BOOL m_bAutoDelete = TRUE;  // the record deletes both

        ~XResource();
    };

    CKTAppointmentMultiStorage();
    ~CKTAppointmentMultiStorage() override;

    BOOL Add(CKTAppointment* appointment) override;
    BOOL Update(CKTAppointment* appointment, const COleDateTime& oldDate, BOOL forceAdd = FALSE) override;
    BOOL Remove(CKTAppointment* appointment) override;
    BOOL RemoveAll() override;
    void Query(CKTAppointmentArray& appointments, const COleDateTime& from, const COleDateTime& to) override;
    void QueryAll(CKTAppointmentArray& appointments) override;
    BOOL IsEmpty() const override;
    CKTAppointment* GetRecurrence(DWORD recurrenceID) const override;

    BOOL AddResource(UINT id, CKTAppointmentBaseStorage* storage, CObject* description, BOOL autoDelete = TRUE) override;
    BOOL RemoveResource(UINT id) override;
    CKTAppointmentBaseStorage* GetResourceStorage(UINT id) const override;
    INT_PTR GetResourceCount() const override { return m_Resources.GetCount(); }
    // Every id, ascending.
    void GetResourceIDs(CArray<UINT, UINT>& ids) const override;
    CObject* GetResourceDescription(UINT id) const override;
    BOOL SetCurrentResourceID(UINT id) override;
    UINT GetCurrentResourceID() const override { return m_CurrentResourceID; }

private:
    XResource* Find(UINT id) const;
    // The resource id that serves an appointment.
    UINT ResourceOf(const CKTAppointment* appointment) const;

    CMap<UINT, UINT, XResource*, XResource*> m_Resources;
    UINT m_CurrentResourceID = 0;
};
