/*
 * Looks up a property by id in a list and hands its value back in a plain type, with the BOOL
 * result telling whether there was one to use. The five scalar readers differ only in the accessor
 * they pass to one shared template, which does the lookup, the validity test and the conversion.
 * The image reader looks for another property class and has no conversion to guard.
 */
#include "toolkit/planner/KTPlannerPropertyValues.h"

#include "toolkit/planner/KTAppointmentProperty.h"

namespace {

template <class T, class Read>
BOOL ReadVariantProperty(const CKTAppointmentPropertyList& list, DWORD id, T& value, Read read)
{
    // The pointer is null both for an absent id and for a property of another class, so one test
    // covers both.
    const auto* property = dynamic_cast<const CKTAppointmentProperty*>(list.Get(id));
    if (property == nullptr || !property->IsValid()) return FALSE;
    try {
        // The assignment happens only once the read has returned, so a failed conversion leaves
        // the caller's former value, often a default, in place.
        value = read(*property);
    } catch (const _com_error&) {
        return FALSE;
    }
    return TRUE;
}

}  // namespace

BOOL PlannerReadText(const CKTAppointmentPropertyList& list, DWORD id, CString& value)
{
    return ReadVariantProperty(list, id, value, [](const CKTAppointmentProperty& p) { return p.GetText(); });
}

BOOL PlannerReadInt(const CKTAppointmentPropertyList& list, DWORD id, int& value)
{
    return ReadVariantProperty(list, id, value, [](const CKTAppointmentProperty& p) { return p.GetInt(); });
}

BOOL PlannerReadBool(const CKTAppointmentPropertyList& list, DWORD id, BOOL& value)
{
    return ReadVariantProperty(list, id, value, [](const CKTAppointmentProperty& p) { return p.GetBool(); });
}

BOOL PlannerReadDate(const CKTAppointmentPropertyList& list, DWORD id, COleDateTime& value)
{
    return ReadVariantProperty(list, id, value, [](const CKTAppointmentProperty& p) { return p.GetDate(); });
}

BOOL PlannerReadSpan(const CKTAppointmentPropertyList& list, DWORD id, COleDateTimeSpan& value)
{
    return ReadVariantProperty(list, id, value, [](const CKTAppointmentProperty& p) { return p.GetSpan(); });
}

BOOL PlannerReadImages(const CKTAppointmentPropertyList& list, DWORD id, CKTAppointmentImageList& value)
{
    const auto* property = dynamic_cast<const CKTAppointmentPropertyImages*>(list.Get(id));
    if (property == nullptr) return FALSE;
    property->GetImages(value);
    return TRUE;
}
