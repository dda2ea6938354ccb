/*
 * Gives a VARIANT value semantics in C++: constructors fill it, copies duplicate what it holds,
 * and moves, Attach and Detach hand the raw bytes over. Conversions go through ChangeType, and
 * failed HRESULTs pass through Check, which throws them as _com_error. Every path that takes the
 * bytes out of a variant resets it with VariantInit, so a value keeps one owner and is released
 * once.
 */
#include "platform/com/ComSupport.h"

#include <cstring>


void _com_issue_error(HRESULT hr) { throw _com_error(hr); }

namespace {

void Check(HRESULT hr)
{
    if (FAILED(hr)) _com_issue_error(hr);
}

}  // namespace

_variant_t::_variant_t(const VARIANT& source)
{
    // VariantCopy clears its destination first, so the type must be valid before the call.
    VariantInit(this);
    Check(VariantCopy(this, &source));
}

_variant_t::_variant_t(const _variant_t& source) : _variant_t(static_cast<const VARIANT&>(source)) {}

_variant_t::_variant_t(_variant_t&& source) noexcept
{
    std::memcpy(static_cast<VARIANT*>(this), static_cast<VARIANT*>(&source), sizeof(VARIANT));
    VariantInit(&source);
}

_variant_t::_variant_t(short value, VARTYPE type) { VariantSetShort(this, value, type); }

_variant_t::_variant_t(LONG value, VARTYPE type) { VariantSetLong(this, value, type); }

_variant_t::_variant_t(float value) { VariantSetFloat(this, value); }

_variant_t::_variant_t(double value, VARTYPE type) { VariantSetDouble(this, value, type); }

_variant_t::_variant_t(bool value) { VariantSetShort(this, value ? 1 : 0, VT_BOOL); }

_variant_t::_variant_t(BYTE value) { VariantSetByte(this, value); }

_variant_t::_variant_t(LONGLONG value) { VariantSetLongLong(this, value); }

_variant_t::_variant_t(ULONGLONG value) { VariantSetULongLong(this, value); }

_variant_t::_variant_t(LPCSTR text) { Check(VariantSetUtf8(this, text)); }

_variant_t::_variant_t(const WCHAR* text)
{
    VariantInit(this);
    // SysAllocString returns null for null text, so a literal is passed instead and a null result
    // can only mean a failed allocation.
    bstrVal = SysAllocString(text != nullptr ? text : u"");
    if (bstrVal == nullptr) _com_issue_error(E_OUTOFMEMORY);
    vt = VT_BSTR;
}

_variant_t& _variant_t::operator=(const _variant_t& source) { return *this = static_cast<const VARIANT&>(source); }

_variant_t& _variant_t::operator=(_variant_t&& source) noexcept
{
    // If both were the same object, clearing first would destroy the value being moved.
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
    // VariantSameValue answers below zero for types it cannot compare and 1 for equal; anything
    // else counts as different.
    const int same = VariantSameValue(*this, other);
    if (same < 0) _com_issue_error(E_INVALIDARG);
    return same == 1;
}

void _variant_t::Clear() { Check(VariantClear(this)); }

void _variant_t::ChangeType(VARTYPE type, const VARIANT* source)
{
    Check(VariantChangeType(this, source != nullptr ? source : this, 0, type));
}

void _variant_t::Attach(VARIANT& source)
{
    // Clear runs first because it can throw; the source is then still untouched and keeps its
    // value.
    Clear();
    std::memcpy(static_cast<VARIANT*>(this), &source, sizeof(VARIANT));
    VariantInit(&source);
}

VARIANT _variant_t::Detach()
{
    VARIANT out;
    std::memcpy(&out, static_cast<VARIANT*>(this), sizeof(VARIANT));
    // From here the caller owns the value and has to clear it.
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
