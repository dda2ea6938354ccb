// Properties of an appointment or a rule by numeric id. The list owns its
// properties; ids 0 to 7 are the appointment's, 100 to 111 the rules'.
#pragma once

#include "platform/mfc/Map.h"
#include "toolkit/planner/KTAppointmentBaseProperty.h"

class CKTAppointmentPropertyList : public CObject {
    DECLARE_SERIAL(CKTAppointmentPropertyList)
public:
    CKTAppointmentPropertyList();
    ~CKTAppointmentPropertyList() override;

    // FALSE, and the property is not taken, for a null property or an id
    // already present.
    BOOL Add(DWORD id, CKTAppointmentBaseProperty* property);
    CKTAppointmentBaseProperty* Get(DWORD id) const;
    BOOL Has(DWORD id) const;
    INT_PTR GetCount() const { return m_properties.GetCount(); }
    POSITION GetStartPosition() const { return m_properties.GetStartPosition(); }
    void GetNextProperty(POSITION& position, DWORD& id, CKTAppointmentBaseProperty*& property) const;
    // Replaces (and frees) the property of an id, or adds it.
    void Set(DWORD id, CKTAppointmentBaseProperty* property);
    void RemoveAll();
    // Copies of the other's properties under the same ids, after RemoveAll.
    void CopyFrom(const CKTAppointmentPropertyList& other);

    // Same count, and every id present in the other with an equal property.
    virtual BOOL IsEqual(const CKTAppointmentPropertyList& other) const;
    virtual BOOL IsDifferent(const CKTAppointmentPropertyList& other) const { return !IsEqual(other); }
    void Serialize(CArchive& archive) override;

private:
    void Load(CArchive& archive);

    CMap<DWORD, DWORD, CKTAppointmentBaseProperty*, CKTAppointmentBaseProperty*> m_properties;
};
