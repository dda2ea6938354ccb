// The base of an appointment's or a rule's property: one value under an id
// of a property list. It holds nothing itself.
#pragma once

#include "platform/mfc/Object.h"

class CKTAppointmentBaseProperty : public CObject {
    DECLARE_SERIAL(CKTAppointmentBaseProperty)
public:
    CKTAppointmentBaseProperty() = default;

    virtual BOOL IsValid() const { return FALSE; }
    // Takes over the other's value when it is of the same class.
    virtual CKTAppointmentBaseProperty& CopyFrom(const CKTAppointmentBaseProperty& other);
    virtual BOOL IsEqual(const CKTAppointmentBaseProperty& other) const;
    virtual BOOL IsDifferent(const CKTAppointmentBaseProperty& other) const { return !IsEqual(other); }
};
