/*
 * Gives a VARIANT value semantics in C++: each object owns what its type tag says it holds, and
 * failed conversions or copies become exceptions. Construction starts from an empty or set value,
 * and assignment releases the old value before the new one takes its place. Attach and Detach move
 * ownership by copying the bytes and emptying the giver. The archive operators write a type WORD
 * and then the value, and the reader builds a separate variant that replaces the target only once
 * it is complete.
 */
#include "platform/mfc/COleVariant.h"

#include <cstdio>
#include <cstring>

#include "platform/mfc/Archive.h"
#include "platform/mfc/COleDateTime.h"

IMPLEMENT_DYNAMIC(COleException, CException)

BOOL COleException::GetErrorMessage(LPSTR buffer, UINT maxLength, UINT* helpContext) const
{
    // Set before the buffer is checked, so the caller gets a defined help context even when the
    // result is FALSE.
    if (helpContext != nullptr) *helpContext = 0;
    if (buffer == nullptr || maxLength == 0) return FALSE;
    std::snprintf(buffer, maxLength, "OLE error 0x%08X.", static_cast<unsigned>(m_sc));
    return TRUE;
}

void AfxThrowOleException(SCODE code) { throw new COleException(code); }

namespace {

void Check(HRESULT hr)
{
    // FAILED looks at the sign only, so success codes other than S_OK pass.
    if (FAILED(hr)) AfxThrowOleException(hr);
}

}  // namespace

COleVariant::COleVariant(const VARIANT& source)
{
    // VariantCopy first frees what its destination holds, so the tag must be set to empty before
    // it; otherwise it would act on uninitialised memory.
    VariantInit(this);
    Check(VariantCopy(this, &source));
}

// Without this constructor the compiler's own would copy the string pointer, and two destructors
// would free the same BSTR.
COleVariant::COleVariant(const COleVariant& source) : COleVariant(static_cast<const VARIANT&>(source)) {}

COleVariant::COleVariant(LPCSTR text, VARTYPE type)
{
    VariantInit(this);
    if (type != VT_BSTR) AfxThrowInvalidArgException();
    if (FAILED(VariantSetUtf8(this, text))) AfxThrowMemoryException();
}

COleVariant::COleVariant(const CString& text) : COleVariant(text.GetString()) {}

COleVariant::COleVariant(BYTE value) { VariantSetByte(this, value); }

COleVariant::COleVariant(short value, VARTYPE type) { VariantSetShort(this, value, type); }

COleVariant::COleVariant(LONG value, VARTYPE type) { VariantSetLong(this, value, type); }

COleVariant::COleVariant(LONGLONG value) { VariantSetLongLong(this, value); }

COleVariant::COleVariant(ULONGLONG value) { VariantSetULongLong(this, value); }

COleVariant::COleVariant(float value) { VariantSetFloat(this, value); }

COleVariant::COleVariant(double value) { VariantSetDouble(this, value, VT_R8); }

// Only the day number is stored; a VARIANT date has no place for the status of the COleDateTime.
COleVariant::COleVariant(const COleDateTime& date) { VariantSetDouble(this, date.m_dt, VT_DATE); }

COleVariant& COleVariant::operator=(const COleVariant& source) { return *this = static_cast<const VARIANT&>(source); }

COleVariant& COleVariant::operator=(const VARIANT& source)
{
    if (&source != this) Check(VariantCopy(this, &source));
    return *this;
}

COleVariant& COleVariant::operator=(LPCSTR text)
{
    VARIANT value;
    // The new string is made in a separate variant first, so a failed allocation leaves the old
    // value in place. The plain copy below then hands the string over, which is why value is not
    // cleared.
    if (FAILED(VariantSetUtf8(&value, text))) AfxThrowMemoryException();
    VariantClear(this);
    *static_cast<VARIANT*>(this) = value;
    return *this;
}

COleVariant& COleVariant::operator=(LONG value)
{
    // Must come before vt changes: the old tag tells VariantClear what to free, and a string held
    // here would leak if it were overwritten first.
    VariantClear(this);
    vt = VT_I4;
    lVal = value;
    return *this;
}

COleVariant& COleVariant::operator=(double value)
{
    VariantClear(this);
    vt = VT_R8;
    dblVal = value;
    return *this;
}

bool COleVariant::operator==(const VARIANT& other) const { return VariantSameValue(*this, other) == 1; }

void COleVariant::ChangeType(VARTYPE type, LPVARIANT source)
{
    // With no source the variant is both source and destination, which VariantChangeType allows.
    Check(VariantChangeType(this, source != nullptr ? source : this, 0, type));
}

void COleVariant::Attach(VARIANT& source)
{
    VariantClear(this);
    std::memcpy(static_cast<VARIANT*>(this), &source, sizeof(VARIANT));
    // Leaves the source empty without freeing anything, since the value now belongs to this
    // object.
    VariantInit(&source);
}

VARIANT COleVariant::Detach()
{
    VARIANT out;
    std::memcpy(&out, static_cast<VARIANT*>(this), sizeof(VARIANT));
    // The caller now owns the value and must clear it; this object's destructor finds an empty
    // variant.
    VariantInit(this);
    return out;
}

CArchive& operator<<(CArchive& archive, const COleVariant& value)
{
    archive << static_cast<WORD>(value.vt);
    switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL: return archive;
    // VARIANT_TRUE is -1, so it is stored as 0xFFFF and becomes -1 again through the cast on
    // reading.
    case VT_BOOL: return archive << static_cast<WORD>(value.boolVal);
    case VT_UI1: return archive << value.bVal;
    case VT_I1: return archive << value.bVal;
    case VT_I2: return archive << static_cast<WORD>(value.iVal);
    case VT_UI2: return archive << value.uiVal;
    case VT_I4: return archive << value.lVal;
    case VT_UI4: return archive << value.ulVal;
    case VT_INT: return archive << static_cast<LONG>(value.intVal);
    case VT_UINT: return archive << static_cast<DWORD>(value.uintVal);
    case VT_I8: return archive << value.llVal;
    case VT_UI8: return archive << value.ullVal;
    // Low half first, then high; the reader takes them in the same order.
    case VT_CY: return archive << static_cast<DWORD>(value.cyVal.Lo) << value.cyVal.Hi;
    case VT_R4: return archive << value.fltVal;
    case VT_R8: return archive << value.dblVal;
    case VT_DATE: return archive << value.date;
    case VT_ERROR: return archive << value.scode;
    case VT_BSTR: {
        // The length counts bytes, not characters: "Hi" is stored as 4 and then four bytes. A null
        // BSTR has length 0 and reads back as an empty string.
        const DWORD length = SysStringByteLen(value.bstrVal);
        archive << length;
        if (length > 0) archive.Write(value.bstrVal, length);
        return archive;
    }
    default: AfxThrowNotSupportedException();
    }
}

CArchive& operator>>(CArchive& archive, COleVariant& value)
{
    WORD type = 0;
    archive >> type;
    // Its tag stays VT_EMPTY until the whole value has been read. If the archive throws halfway,
    // the destructor has nothing to free and the caller's variant is unchanged.
    COleVariant read;
    switch (type) {
    case VT_EMPTY:
    case VT_NULL: break;
    case VT_BOOL: {
        WORD flag = 0;
        archive >> flag;
        read.boolVal = static_cast<VARIANT_BOOL>(flag);
        break;
    }
    // The signed and unsigned types of one width share the same bytes of the union, so one read
    // serves both and the tag set at the end tells them apart.
    case VT_UI1:
    case VT_I1: archive >> read.bVal; break;
    case VT_I2:
    case VT_UI2: archive >> read.uiVal; break;
    case VT_I4:
    case VT_INT:
    case VT_ERROR: archive >> read.lVal; break;
    case VT_UI4:
    case VT_UINT: archive >> read.ulVal; break;
    case VT_I8: archive >> read.llVal; break;
    case VT_UI8: archive >> read.ullVal; break;
    case VT_CY: {
        DWORD low = 0;
        archive >> low >> read.cyVal.Hi;
        read.cyVal.Lo = low;
        break;
    }
    case VT_R4: archive >> read.fltVal; break;
    case VT_R8: archive >> read.dblVal; break;
    case VT_DATE: archive >> read.date; break;
    case VT_BSTR: {
        DWORD length = 0;
        archive >> length;
        const std::string bytes = AfxReadArchiveBytes(archive, length);
        read.bstrVal = SysAllocStringByteLen(bytes.data(), static_cast<UINT>(bytes.size()));
        if (read.bstrVal == nullptr) AfxThrowMemoryException();
        break;
    }
    default: AfxThrowArchiveException(CArchiveException::genericException, archive.GetFile()->GetFilePath());
    }
    read.vt = type;
    VariantClear(&value);
    // Attach empties read, so its destructor does not free the string that value now holds.
    value.Attach(read);
    return archive;
}
