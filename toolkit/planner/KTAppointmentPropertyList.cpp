/*
 * Maps numeric ids to properties that the list owns, and copies, compares and archives the whole
 * set. Add and Set take over a property, while Get and GetNextProperty lend pointers that last
 * until the entry is replaced or the list is cleared. CopyFrom and Load start by calling
 * RemoveAll, so they replace the contents instead of merging. An archive holds the count, then an
 * id and an object for each entry.
 */
#include "toolkit/planner/KTAppointmentPropertyList.h"

#include <memory>

#include "platform/mfc/Archive.h"
#include "toolkit/planner/KTPlannerArchive.h"

IMPLEMENT_SERIAL(CKTAppointmentPropertyList, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr UINT kPropertyBuckets = 17;
// An entry's smallest form: its id and a null-object tag.
constexpr ULONGLONG kSmallestEntry = sizeof(DWORD) + sizeof(WORD);

}  // namespace

CKTAppointmentPropertyList::CKTAppointmentPropertyList() { m_properties.InitHashTable(kPropertyBuckets); }

CKTAppointmentPropertyList::~CKTAppointmentPropertyList() { RemoveAll(); }

BOOL CKTAppointmentPropertyList::Add(DWORD id, CKTAppointmentBaseProperty* property)
{
    if (property == nullptr || Has(id)) return FALSE;
    m_properties.SetAt(id, property);
    return TRUE;
}

CKTAppointmentBaseProperty* CKTAppointmentPropertyList::Get(DWORD id) const
{
    // Null means the id is absent, since Add, Set, CopyFrom and Load never store a null pointer.
    CKTAppointmentBaseProperty* property = nullptr;
    return m_properties.Lookup(id, property) ? property : nullptr;
}

BOOL CKTAppointmentPropertyList::Has(DWORD id) const
{
    CKTAppointmentBaseProperty* property = nullptr;
    return m_properties.Lookup(id, property);
}

void CKTAppointmentPropertyList::GetNextProperty(POSITION& position, DWORD& id,
                                                 CKTAppointmentBaseProperty*& property) const
{
    m_properties.GetNextAssoc(position, id, property);
}

void CKTAppointmentPropertyList::Set(DWORD id, CKTAppointmentBaseProperty* property)
{
    // A null property is ignored; it does not remove the entry.
    if (property == nullptr) return;
    CKTAppointmentBaseProperty* old = Get(id);
    // Setting the stored pointer again must end here, or the delete below would free the very
    // property being stored.
    if (old == property) return;
    delete old;
    m_properties.SetAt(id, property);
}

void CKTAppointmentPropertyList::RemoveAll()
{
    for (POSITION pos = m_properties.GetStartPosition(); pos != nullptr;) {
        DWORD id = 0;
        CKTAppointmentBaseProperty* property = nullptr;
        m_properties.GetNextAssoc(pos, id, property);
        delete property;
    }
    m_properties.RemoveAll();
}

void CKTAppointmentPropertyList::CopyFrom(const CKTAppointmentPropertyList& other)
{
    // RemoveAll would otherwise destroy the source of a self-copy.
    if (&other == this) return;
    RemoveAll();
    for (POSITION pos = other.GetStartPosition(); pos != nullptr;) {
        DWORD id = 0;
        CKTAppointmentBaseProperty* property = nullptr;
        other.GetNextProperty(pos, id, property);
        // The new object has the source's concrete class, which the properties' own CopyFrom
        // requires before it takes a value. A class that cannot be created this way yields null,
        // and its entry is left out.
        auto* copy = static_cast<CKTAppointmentBaseProperty*>(property->GetRuntimeClass()->CreateObject());
        if (copy == nullptr) continue;
        copy->CopyFrom(*property);
        m_properties.SetAt(id, copy);
    }
}

BOOL CKTAppointmentPropertyList::IsEqual(const CKTAppointmentPropertyList& other) const
{
    // Equal counts, plus every id here found there, prove the id sets equal without a second pass.
    // Ids 1, 2 against 1, 3 pass the count but fail on the lookup of 2.
    if (GetCount() != other.GetCount()) return FALSE;
    for (POSITION pos = GetStartPosition(); pos != nullptr;) {
        DWORD id = 0;
        CKTAppointmentBaseProperty* property = nullptr;
        GetNextProperty(pos, id, property);
        const CKTAppointmentBaseProperty* theirs = other.Get(id);
        if (theirs == nullptr || property->IsDifferent(*theirs)) return FALSE;
    }
    return TRUE;
}

void CKTAppointmentPropertyList::Serialize(CArchive& archive)
{
    if (archive.IsStoring()) {
        archive << static_cast<DWORD>(GetCount());
        for (POSITION pos = GetStartPosition(); pos != nullptr;) {
            DWORD id = 0;
            CKTAppointmentBaseProperty* property = nullptr;
            GetNextProperty(pos, id, property);
            archive << id;
            archive.WriteObject(property);
        }
        return;
    }
    try {
        Load(archive);
    } catch (...) {
        // A load that throws midway frees the entries read so far, so the caller sees an empty
        // list and not half of one.
        RemoveAll();
        throw;
    }
}

void CKTAppointmentPropertyList::Load(CArchive& archive)
{
    RemoveAll();
    DWORD count = 0;
    archive >> count;
    // kSmallestEntry is 4 + 2 = 6 bytes; the count is checked against it before the loop relies on
    // it.
    PlannerCheckCount(archive, count, kSmallestEntry);
    for (DWORD i = 0; i < count; ++i) {
        DWORD id = 0;
        archive >> id;
        // The pointer owns the object until the map takes it, so rejecting a duplicate id below
        // does not leak it.
        std::unique_ptr<CKTAppointmentBaseProperty> property(
            PLANNER_READ_OWNED(archive, CKTAppointmentBaseProperty));
        if (property == nullptr || Has(id)) PlannerThrowBadArchive();
        m_properties.SetAt(id, property.release());
    }
}
