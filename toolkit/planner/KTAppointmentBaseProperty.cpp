/*
 * Supplies neutral defaults for a property without a value: copying changes nothing, and only the
 * same object compares equal.
 */
#include "toolkit/planner/KTAppointmentBaseProperty.h"

#include "platform/mfc/Archive.h"

IMPLEMENT_SERIAL(CKTAppointmentBaseProperty, CObject, VERSIONABLE_SCHEMA | 1)

CKTAppointmentBaseProperty& CKTAppointmentBaseProperty::CopyFrom(const CKTAppointmentBaseProperty&) { return *this; }

BOOL CKTAppointmentBaseProperty::IsEqual(const CKTAppointmentBaseProperty& other) const
{
    return this == &other ? TRUE : FALSE;
}
