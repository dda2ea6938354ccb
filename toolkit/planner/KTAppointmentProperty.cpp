/*
 * Keeps one value in a variant and reads it back in whatever type the caller asks for. The
 * constructors fix the variant type, and the typed getters go through Converted, so reading never
 * changes what is stored. Copying and comparing need both properties to have the same runtime
 * class. The archive carries the variant itself, so a loaded value keeps its type.
 */
#include "toolkit/planner/KTAppointmentProperty.h"

#include "platform/base/CodePage.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/COleVariant.h"

IMPLEMENT_SERIAL(CKTAppointmentProperty, CKTAppointmentBaseProperty, VERSIONABLE_SCHEMA | 1)

CKTAppointmentProperty::CKTAppointmentProperty(const CString& text) : m_value(text.GetString()) {}

// m_dt is a plain double; without VT_DATE it would be stored as VT_R8.
CKTAppointmentProperty::CKTAppointmentProperty(const COleDateTime& date) : m_value(date.m_dt, VT_DATE) {}

// The span is counted in days, so 36 hours is stored as 1.5.
CKTAppointmentProperty::CKTAppointmentProperty(const COleDateTimeSpan& span) : m_value(span.m_span, VT_R8) {}

// A variant's true is -1, all bits set, not 1.
CKTAppointmentProperty::CKTAppointmentProperty(bool value) : m_value(static_cast<short>(value ? -1 : 0), VT_BOOL) {}

CKTAppointmentProperty::CKTAppointmentProperty(int value) : m_value(static_cast<LONG>(value), VT_I4) {}

CKTAppointmentBaseProperty& CKTAppointmentProperty::CopyFrom(const CKTAppointmentBaseProperty& other)
{
    // A property of another class leaves the value unchanged.
    if (other.GetRuntimeClass() == GetRuntimeClass()) m_value = static_cast<const CKTAppointmentProperty&>(other).m_value;
    return *this;
}

BOOL CKTAppointmentProperty::IsEqual(const CKTAppointmentBaseProperty& other) const
{
    if (this == &other) return TRUE;
    if (other.GetRuntimeClass() != GetRuntimeClass()) return FALSE;
    // The support library's equality: a type it cannot compare raises its
    // invalid-argument error.
    return m_value == static_cast<const CKTAppointmentProperty&>(other).m_value ? TRUE : FALSE;
}

void CKTAppointmentProperty::Serialize(CArchive& archive)
{
    if (archive.IsStoring()) {
        archive << COleVariant(static_cast<const VARIANT&>(m_value));
    } else {
        COleVariant value;
        archive >> value;
        m_value = static_cast<const VARIANT&>(value);
    }
}

_variant_t CKTAppointmentProperty::Converted(VARTYPE type) const
{
    // The conversion works on a copy, so the text "12" read through GetInt stays text here.
    _variant_t value(m_value);
    if (value.vt != type) value.ChangeType(type);
    return value;
}

CString CKTAppointmentProperty::GetText() const
{
    const _variant_t value = Converted(VT_BSTR);
    // A null BSTR is a valid empty string.
    if (value.bstrVal == nullptr) return CString();
    return CString(Utf16ToUtf8(std::u16string_view(value.bstrVal, SysStringLen(value.bstrVal))).c_str());
}

int CKTAppointmentProperty::GetInt() const { return static_cast<int>(Converted(VT_I4).lVal); }

BOOL CKTAppointmentProperty::GetBool() const
{
    // A stored boolean counts as true for any non-zero value. Other types are converted first, so
    // the integer 5 gives TRUE.
    if (m_value.vt == VT_BOOL) return m_value.boolVal != 0 ? TRUE : FALSE;
    return Converted(VT_BOOL).boolVal == VARIANT_TRUE ? TRUE : FALSE;
}

COleDateTime CKTAppointmentProperty::GetDate() const
{
    COleDateTime date(Converted(VT_DATE).date);
    return date;
}

COleDateTimeSpan CKTAppointmentProperty::GetSpan() const { return COleDateTimeSpan(Converted(VT_R8).dblVal); }
