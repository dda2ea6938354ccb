// The class library's VARIANT: owns its value (strings, interface
// references) and frees it when destroyed or reassigned. 8-bit text given
// to it is stored as a UTF-16 BSTR, as the class library does.
#pragma once

#include "platform/com/Variant.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/Exception.h"

class CArchive;
class COleDateTime;

// A failed automation call, thrown by pointer (release with Delete()).
class COleException : public CException {
    DECLARE_DYNAMIC(COleException)
public:
    explicit COleException(SCODE code = S_OK) : m_sc(code) {}
    BOOL GetErrorMessage(LPSTR buffer, UINT maxLength, UINT* helpContext = nullptr) const override;
    SCODE m_sc;
};

[[noreturn]] void AfxThrowOleException(SCODE code);

class COleVariant : public tagVARIANT {
public:
    COleVariant() { VariantInit(this); }
    COleVariant(const VARIANT& source);  // NOLINT: converts as the class library does
    COleVariant(const COleVariant& source);
    COleVariant(LPCSTR text, VARTYPE type = VT_BSTR);  // NOLINT
    COleVariant(const CString& text);                  // NOLINT
    COleVariant(BYTE value);                           // NOLINT
    COleVariant(short value, VARTYPE type = VT_I2);    // NOLINT: VT_I2 or VT_BOOL
    COleVariant(LONG value, VARTYPE type = VT_I4);     // NOLINT: VT_I4, VT_ERROR or VT_BOOL
    COleVariant(LONGLONG value);                       // NOLINT
    COleVariant(ULONGLONG value);                      // NOLINT
    COleVariant(float value);                          // NOLINT
    COleVariant(double value);                         // NOLINT
    COleVariant(const COleDateTime& date);             // NOLINT
    ~COleVariant() { VariantClear(this); }

    COleVariant& operator=(const COleVariant& source);
    COleVariant& operator=(const VARIANT& source);
    COleVariant& operator=(LPCSTR text);
    COleVariant& operator=(LONG value);
    COleVariant& operator=(double value);

    // Same type and value (strings compared exactly).
    bool operator==(const VARIANT& other) const;
    bool operator!=(const VARIANT& other) const { return !(*this == other); }
    // one of its own kind, so C++20's reversed candidates never tie with the above
    bool operator==(const COleVariant& other) const { return *this == static_cast<const VARIANT&>(other); }
    bool operator!=(const COleVariant& other) const { return !(*this == other); }

    void Clear() { VariantClear(this); }
    // Converts in place (or from source); throws COleException* on failure.
    void ChangeType(VARTYPE type, LPVARIANT source = nullptr);
    void Attach(VARIANT& source);
    VARIANT Detach();

    operator LPVARIANT() { return this; }
    operator const VARIANT*() const { return this; }
};

// The archive form: the type WORD, then the value by type (strings as
// their UTF-16 byte count and bytes). Interface values have no archive form
// (CNotSupportedException*); an unknown stored type is a bad archive.
CArchive& operator<<(CArchive& archive, const COleVariant& value);
CArchive& operator>>(CArchive& archive, COleVariant& value);
