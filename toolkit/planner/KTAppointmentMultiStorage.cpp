/*
 * Routes appointment calls to one of several storages, chosen by a numeric resource id. A call
 * looks up the record for that id in a hash map and forwards to the record's storage; an id
 * without a record makes it return FALSE, null or nothing. While the current id is 0, Query,
 * QueryAll and RemoveAll visit every record instead. AddResource hands over a storage and its
 * description, and the record's auto-delete flag decides who frees them. Id 0 is never a key,
 * which is what lets it stand for no single resource.
 */
#include "toolkit/planner/KTAppointmentMultiStorage.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNCREATE(CKTAppointmentMultiStorage, CKTAppointmentBaseMultiStorage)

namespace {

constexpr UINT kResourceBuckets = 17;

}  // namespace

CKTAppointmentMultiStorage::XResource::~XResource()
{
    // With the flag clear, both objects stay with whoever added them and outlive the record.
    if (!m_bAutoDelete) return;
    delete m_pStorage;
    delete m_pDescription;
}

CKTAppointmentMultiStorage::CKTAppointmentMultiStorage() { m_Resources.InitHashTable(kResourceBuckets); }

CKTAppointmentMultiStorage::~CKTAppointmentMultiStorage()
{
    // GetNextAssoc moves pos on before the record is deleted. The map holds plain pointers, so its
    // own RemoveAll would free no record.
    for (POSITION pos = m_Resources.GetStartPosition(); pos != nullptr;) {
        UINT id = 0;
        XResource* resource = nullptr;
        m_Resources.GetNextAssoc(pos, id, resource);
        delete resource;
    }
    m_Resources.RemoveAll();
}

CKTAppointmentMultiStorage::XResource* CKTAppointmentMultiStorage::Find(UINT id) const
{
    XResource* resource = nullptr;
    return m_Resources.Lookup(id, resource) ? resource : nullptr;
}

UINT CKTAppointmentMultiStorage::ResourceOf(const CKTAppointment* appointment) const
{
    // When both ids are 0 the result is 0, for which no storage exists, so Add, Update and Remove
    // then return FALSE.
    return appointment->GetResourceID() != 0 ? appointment->GetResourceID() : m_CurrentResourceID;
}

BOOL CKTAppointmentMultiStorage::AddResource(UINT id, CKTAppointmentBaseStorage* storage, CObject* description,
                                             BOOL autoDelete)
{
    // On FALSE nothing has been taken: the caller still owns storage and description, whatever
    // autoDelete says. A used id is refused, not replaced.
    if (id == 0 || storage == nullptr || Find(id) != nullptr) return FALSE;
    auto* resource = new XResource;
    resource->m_pStorage = storage;
    resource->m_pDescription = description;
    resource->m_bAutoDelete = autoDelete;
    m_Resources.SetAt(id, resource);
    // The first record becomes the current one, so adding id 5 to an empty map sends later calls
    // to 5.
    if (m_Resources.GetCount() == 1) m_CurrentResourceID = id;
    return TRUE;
}

BOOL CKTAppointmentMultiStorage::RemoveResource(UINT id)
{
    XResource* resource = Find(id);
    if (resource == nullptr) return FALSE;
    m_Resources.RemoveKey(id);
    delete resource;
    // Back to 0, so the current id does not name a deleted record; queries then cover all
    // remaining resources.
    if (m_CurrentResourceID == id) m_CurrentResourceID = 0;
    return TRUE;
}

CKTAppointmentBaseStorage* CKTAppointmentMultiStorage::GetResourceStorage(UINT id) const
{
    const XResource* resource = Find(id);
    return resource != nullptr ? resource->m_pStorage : nullptr;
}

CObject* CKTAppointmentMultiStorage::GetResourceDescription(UINT id) const
{
    const XResource* resource = Find(id);
    return resource != nullptr ? resource->m_pDescription : nullptr;
}

void CKTAppointmentMultiStorage::GetResourceIDs(CArray<UINT, UINT>& ids) const
{
    // The map walks in hash order, so ids such as 7, 2, 5 are sorted to 2, 5, 7. Query and
    // QueryAll append their results in this order.
    std::vector<UINT> sorted;
    for (POSITION pos = m_Resources.GetStartPosition(); pos != nullptr;) {
        UINT id = 0;
        XResource* resource = nullptr;
        m_Resources.GetNextAssoc(pos, id, resource);
        sorted.push_back(id);
    }
    std::sort(sorted.begin(), sorted.end());
    ids.RemoveAll();
    for (UINT id : sorted) ids.Add(id);
}

BOOL CKTAppointmentMultiStorage::SetCurrentResourceID(UINT id)
{
    // 0 is accepted without a lookup, since it selects all resources.
    if (id != 0 && Find(id) == nullptr) return FALSE;
    m_CurrentResourceID = id;
    return TRUE;
}

BOOL CKTAppointmentMultiStorage::Add(CKTAppointment* appointment)
{
    if (appointment == nullptr) return FALSE;
    const UINT id = ResourceOf(appointment);
    CKTAppointmentBaseStorage* storage = GetResourceStorage(id);
    if (storage == nullptr) return FALSE;
    // The id is fixed on the appointment before it is stored. One added with id 0 while 3 is
    // current becomes 3, so Update and Remove still reach the same storage after the current
    // resource changes.
    appointment->SetResourceID(id);
    return storage->Add(appointment);
}

BOOL CKTAppointmentMultiStorage::Update(CKTAppointment* appointment, const COleDateTime& oldDate, BOOL forceAdd)
{
    if (appointment == nullptr) return FALSE;
    CKTAppointmentBaseStorage* storage = GetResourceStorage(ResourceOf(appointment));
    return storage != nullptr ? storage->Update(appointment, oldDate, forceAdd) : FALSE;
}

BOOL CKTAppointmentMultiStorage::Remove(CKTAppointment* appointment)
{
    if (appointment == nullptr) return FALSE;
    CKTAppointmentBaseStorage* storage = GetResourceStorage(ResourceOf(appointment));
    return storage != nullptr ? storage->Remove(appointment) : FALSE;
}

BOOL CKTAppointmentMultiStorage::RemoveAll()
{
    // Only the appointments go, either of the current resource or of all; the resource records
    // stay.
    if (m_CurrentResourceID != 0) {
        CKTAppointmentBaseStorage* storage = GetResourceStorage(m_CurrentResourceID);
        return storage != nullptr ? storage->RemoveAll() : FALSE;
    }
    for (POSITION pos = m_Resources.GetStartPosition(); pos != nullptr;) {
        UINT id = 0;
        XResource* resource = nullptr;
        m_Resources.GetNextAssoc(pos, id, resource);
        resource->m_pStorage->RemoveAll();
    }
    return TRUE;
}

void CKTAppointmentMultiStorage::Query(CKTAppointmentArray& appointments, const COleDateTime& from,
                                       const COleDateTime& to)
{
    if (m_CurrentResourceID != 0) {
        if (CKTAppointmentBaseStorage* storage = GetResourceStorage(m_CurrentResourceID))
            storage->Query(appointments, from, to);
        return;
    }
    CArray<UINT, UINT> ids;
    GetResourceIDs(ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        // CKTAppointmentStorage::Query empties the array it is given, so each storage fills its
        // own part. Passing appointments directly would leave just the last resource's results.
        CKTAppointmentArray part;
        GetResourceStorage(ids[i])->Query(part, from, to);
        appointments.Append(part);
    }
}

void CKTAppointmentMultiStorage::QueryAll(CKTAppointmentArray& appointments)
{
    if (m_CurrentResourceID != 0) {
        if (CKTAppointmentBaseStorage* storage = GetResourceStorage(m_CurrentResourceID)) storage->QueryAll(appointments);
        return;
    }
    CArray<UINT, UINT> ids;
    GetResourceIDs(ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        CKTAppointmentArray part;
        GetResourceStorage(ids[i])->QueryAll(part);
        appointments.Append(part);
    }
}

BOOL CKTAppointmentMultiStorage::IsEmpty() const
{
    // Without a current resource this asks whether there are records, not whether their storages
    // hold appointments.
    if (m_CurrentResourceID == 0) return m_Resources.IsEmpty();
    const CKTAppointmentBaseStorage* storage = GetResourceStorage(m_CurrentResourceID);
    return storage != nullptr ? storage->IsEmpty() : FALSE;
}

CKTAppointment* CKTAppointmentMultiStorage::GetRecurrence(DWORD recurrenceID) const
{
    // Just the current resource is searched; with current id 0 the lookup finds no storage and the
    // result is null.
    const CKTAppointmentBaseStorage* storage = GetResourceStorage(m_CurrentResourceID);
    return storage != nullptr ? storage->GetRecurrence(recurrenceID) : nullptr;
}
