#include "platform/com/ComSupport.h"

#include <cstring>

#include "platform/base/CodePage.h"

void _com_issue_error(HRESULT hr) { throw _com_error(hr); }

namespace {

void Check(HRESULT hr)
{
    if (FAILED(hr)) _com_issue_error(hr);
}

BSTR TextBstr(const std::u16string& text)
{
    BSTR value = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (value == nullptr) _com_issue_error(E_OUTOFMEMORY);
    return value;
}

}  // namespace

_variant_t::_variant_t(const VARIANT& source)
{
    VariantInit(this);
    Check(VariantCopy(this, &source));
}

_variant_t::_variant_t(const _variant_t& source) : _variant_t(static_cast<const VARIANT&>(source)) {}

_variant_t::_variant_t(_variant_t&& source) noexcept
{
    std::memcpy(static_cast<VARIANT*>(this), static_cast<VARIANT*>(&source), sizeof(VARIANT));
    VariantInit(&source);
}

_variant_t::_variant_t(short value, VARTYPE type)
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

_variant_t::_variant_t(LONG value, VARTYPE type)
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

_variant_t::_variant_t(float value)
{
    VariantInit(this);
    vt = VT_R4;
    fltVal = value;
}

_variant_t::_variant_t(double value, VARTYPE type)
{
    VariantInit(this);
    if (type == VT_DATE) {
        vt = VT_DATE;
        date = value;
    } else {
        vt = VT_R8;
        dblVal = value;
    }
}

_variant_t::_variant_t(bool value)
{
    VariantInit(this);
    vt = VT_BOOL;
    boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

_variant_t::_variant_t(BYTE value)
{
    VariantInit(this);
    vt = VT_UI1;
    bVal = value;
}

_variant_t::_variant_t(LONGLONG value)
{
    VariantInit(this);
    vt = VT_I8;
    llVal = value;
}

_variant_t::_variant_t(ULONGLONG value)
{
    VariantInit(this);
    vt = VT_UI8;
    ullVal = value;
}

_variant_t::_variant_t(LPCSTR text)
{
    VariantInit(this);
    bstrVal = TextBstr(Utf8ToUtf16(text != nullptr ? text : ""));
    vt = VT_BSTR;
}

_variant_t::_variant_t(const WCHAR* text)
{
    VariantInit(this);
    bstrVal = TextBstr(text != nullptr ? std::u16string(text) : std::u16string());
    vt = VT_BSTR;
}

_variant_t& _variant_t::operator=(const _variant_t& source) { return *this = static_cast<const VARIANT&>(source); }

_variant_t& _variant_t::operator=(_variant_t&& source) noexcept
{
    if (this != &source) {
        VariantClear(this);
        std::memcpy(static_cast<VARIANT*>(this), static_cast<VARIANT*>(&source), sizeof(VARIANT));
        VariantInit(&source);
    }
    return *this;
}

_variant_t& _variant_t::operator=(const VARIANT& source)
{
    if (&source != this) Check(VariantCopy(this, &source));
    return *this;
}

bool _variant_t::operator==(const VARIANT& other) const
{
    if (&other == this) return true;
    if (vt != other.vt) return false;
    switch (vt) {
    case VT_EMPTY:
    case VT_NULL: return true;
    case VT_I1:
    case VT_UI1: return bVal == other.bVal;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL: return iVal == other.iVal;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_ERROR: return lVal == other.lVal;
    case VT_I8:
    case VT_UI8:
    case VT_CY: return llVal == other.llVal;
    case VT_R4: return fltVal == other.fltVal;
    case VT_R8: return dblVal == other.dblVal;
    case VT_DATE: return date == other.date;
    case VT_BSTR: {
        const UINT length = SysStringByteLen(bstrVal);
        return length == SysStringByteLen(other.bstrVal) && (length == 0 || std::memcmp(bstrVal, other.bstrVal, length) == 0);
    }
    case VT_UNKNOWN:
    case VT_DISPATCH: return punkVal == other.punkVal;
    default:
        if ((vt & VT_BYREF) != 0) return byref == other.byref;
        _com_issue_error(E_INVALIDARG);
    }
}

void _variant_t::Clear() { Check(VariantClear(this)); }

void _variant_t::ChangeType(VARTYPE type, const VARIANT* source)
{
    Check(VariantChangeType(this, source != nullptr ? source : this, 0, type));
}

void _variant_t::Attach(VARIANT& source)
{
    Clear();
    std::memcpy(static_cast<VARIANT*>(this), &source, sizeof(VARIANT));
    VariantInit(&source);
}

VARIANT _variant_t::Detach()
{
    VARIANT out;
    std::memcpy(&out, static_cast<VARIANT*>(this), sizeof(VARIANT));
    VariantInit(this);
    return out;
}

_variant_t::operator LONG() const
{
    if (vt == VT_I4) return lVal;
    _variant_t copy;
    copy.ChangeType(VT_I4, this);
    return copy.lVal;
}

_variant_t::operator double() const
{
    if (vt == VT_R8) return dblVal;
    _variant_t copy;
    copy.ChangeType(VT_R8, this);
    return copy.dblVal;
}

_variant_t::operator bool() const
{
    if (vt == VT_BOOL) return boolVal != 0;
    _variant_t copy;
    copy.ChangeType(VT_BOOL, this);
    return copy.boolVal != 0;
}
