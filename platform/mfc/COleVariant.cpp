#include "platform/mfc/COleVariant.h"

#include <cstdio>
#include <cstring>

#include "platform/base/CodePage.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/COleDateTime.h"

IMPLEMENT_DYNAMIC(COleException, CException)

BOOL COleException::GetErrorMessage(LPSTR buffer, UINT maxLength, UINT* helpContext) const
{
    if (helpContext != nullptr) *helpContext = 0;
    if (buffer == nullptr || maxLength == 0) return FALSE;
    std::snprintf(buffer, maxLength, "OLE error 0x%08X.", static_cast<unsigned>(m_sc));
    return TRUE;
}

void AfxThrowOleException(SCODE code) { throw new COleException(code); }

namespace {

BSTR TextToBstr(LPCSTR text)
{
    const std::u16string wide = Utf8ToUtf16(text != nullptr ? text : "");
    BSTR value = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    if (value == nullptr) AfxThrowMemoryException();
    return value;
}

void Check(HRESULT hr)
{
    if (FAILED(hr)) AfxThrowOleException(hr);
}

}  // namespace

COleVariant::COleVariant(const VARIANT& source)
{
    VariantInit(this);
    Check(VariantCopy(this, &source));
}

COleVariant::COleVariant(const COleVariant& source) : COleVariant(static_cast<const VARIANT&>(source)) {}

COleVariant::COleVariant(LPCSTR text, VARTYPE type)
{
    VariantInit(this);
    if (type != VT_BSTR) AfxThrowInvalidArgException();
    bstrVal = TextToBstr(text);
    vt = VT_BSTR;
}

COleVariant::COleVariant(const CString& text) : COleVariant(text.GetString()) {}

COleVariant::COleVariant(BYTE value)
{
    VariantInit(this);
    vt = VT_UI1;
    bVal = value;
}

COleVariant::COleVariant(short value, VARTYPE type)
{
    VariantInit(this);
    if (type == VT_BOOL) {
        vt = VT_BOOL;
        boolVal = value != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    } else {
        vt = VT_I2;
        iVal = value;
    }
}

COleVariant::COleVariant(LONG value, VARTYPE type)
{
    VariantInit(this);
    if (type == VT_BOOL) {
        vt = VT_BOOL;
        boolVal = value != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    } else if (type == VT_ERROR) {
        vt = VT_ERROR;
        scode = value;
    } else {
        vt = VT_I4;
        lVal = value;
    }
}

COleVariant::COleVariant(LONGLONG value)
{
    VariantInit(this);
    vt = VT_I8;
    llVal = value;
}

COleVariant::COleVariant(ULONGLONG value)
{
    VariantInit(this);
    vt = VT_UI8;
    ullVal = value;
}

COleVariant::COleVariant(float value)
{
    VariantInit(this);
    vt = VT_R4;
    fltVal = value;
}

COleVariant::COleVariant(double value)
{
    VariantInit(this);
    vt = VT_R8;
    dblVal = value;
}

COleVariant::COleVariant(const COleDateTime& date)
{
    VariantInit(this);
    vt = VT_DATE;
    this->date = date.m_dt;
}

COleVariant& COleVariant::operator=(const COleVariant& source) { return *this = static_cast<const VARIANT&>(source); }

COleVariant& COleVariant::operator=(const VARIANT& source)
{
    if (&source != this) Check(VariantCopy(this, &source));
    return *this;
}

COleVariant& COleVariant::operator=(LPCSTR text)
{
    BSTR value = TextToBstr(text);
    VariantClear(this);
    vt = VT_BSTR;
    bstrVal = value;
    return *this;
}

COleVariant& COleVariant::operator=(LONG value)
{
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

bool COleVariant::operator==(const VARIANT& other) const
{
    if (vt != other.vt) return false;
    switch (vt) {
    case VT_EMPTY:
    case VT_NULL: return true;
    case VT_BSTR: {
        const UINT length = SysStringByteLen(bstrVal);
        return length == SysStringByteLen(other.bstrVal) &&
               (length == 0 || std::memcmp(bstrVal, other.bstrVal, length) == 0);
    }
    case VT_UI1: case VT_I1: return bVal == other.bVal;
    case VT_I2: case VT_UI2: case VT_BOOL: return iVal == other.iVal;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_ERROR: return lVal == other.lVal;
    case VT_R4: return fltVal == other.fltVal;
    case VT_R8: return dblVal == other.dblVal;
    case VT_DATE: return date == other.date;
    default: return llVal == other.llVal;
    }
}

void COleVariant::ChangeType(VARTYPE type, LPVARIANT source)
{
    Check(VariantChangeType(this, source != nullptr ? source : this, 0, type));
}

void COleVariant::Attach(VARIANT& source)
{
    VariantClear(this);
    std::memcpy(static_cast<VARIANT*>(this), &source, sizeof(VARIANT));
    VariantInit(&source);
}

VARIANT COleVariant::Detach()
{
    VARIANT out;
    std::memcpy(&out, static_cast<VARIANT*>(this), sizeof(VARIANT));
    VariantInit(this);
    return out;
}

CArchive& operator<<(CArchive& archive, const COleVariant& value)
{
    archive << static_cast<WORD>(value.vt);
    switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL: return archive;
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
    case VT_CY: return archive << static_cast<DWORD>(value.cyVal.Lo) << value.cyVal.Hi;
    case VT_R4: return archive << value.fltVal;
    case VT_R8: return archive << value.dblVal;
    case VT_DATE: return archive << value.date;
    case VT_ERROR: return archive << value.scode;
    case VT_BSTR: {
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
    value.Attach(read);
    return archive;
}
