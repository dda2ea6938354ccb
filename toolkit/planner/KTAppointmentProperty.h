// A property holding one variant value: text (VT_BSTR), a date (VT_DATE), a
// day span (VT_R8), a boolean (VT_BOOL) or a 32-bit integer (VT_I4). Reads
// convert with the platform's variant conversion and throw _com_error when
// the value does not convert.
#pragma once

#include "platform/com/ComSupport.h"
#include "platform/mfc/COleDateTime.h"
#include "platform/mfc/CString.h"
#include "toolkit/planner/KTAppointmentBaseProperty.h"

class CKTAppointmentProperty : public CKTAppointmentBaseProperty {
    DECLARE_SERIAL(CKTAppointmentProperty)
public:
    CKTAppointmentProperty() = default;
    explicit CKTAppointmentProperty(const CString& text);
    explicit CKTAppointmentProperty(const COleDateTime& date);
    explicit CKTAppointmentProperty(const COleDateTimeSpan& span);
    explicit CKTAppointmentProperty(bool value);
    explicit CKTAppointmentProperty(int value);

    BOOL IsValid() const override { return m_value.vt != VT_EMPTY ? TRUE : FALSE; }
    CKTAppointmentBaseProperty& CopyFrom(const CKTAppointmentBaseProperty& other) override;
    // Same variant type and equal value; a type without a comparison is unequal.
    BOOL IsEqual(const CKTAppointmentBaseProperty& other) const override;
    void Serialize(CArchive& archive) override;

    CString GetText() const;
    int GetInt() const;
    BOOL GetBool() const;
    COleDateTime GetDate() const;
    COleDateTimeSpan GetSpan() const;
    const _variant_t& GetVariant() const { return m_value; }

private:
    _variant_t Converted(VARTYPE type) const;

    _variant_t m_value;
};
