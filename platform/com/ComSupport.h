// The compiler's COM support classes, the part this system uses:
// _com_error (thrown by value), _variant_t (a VARIANT that owns its value,
// converts on extraction and compares by the support library's rules) and
// CComPtr (a reference-counting interface pointer).
#pragma once

#include <utility>

#include "platform/com/Variant.h"

class _com_error {
public:
    explicit _com_error(HRESULT hr) : m_hr(hr) {}
    HRESULT Error() const { return m_hr; }

private:
    HRESULT m_hr;
};

[[noreturn]] void _com_issue_error(HRESULT hr);

class _variant_t : public tagVARIANT {
public:
    _variant_t() { VariantInit(this); }
    _variant_t(const VARIANT& source);  // NOLINT: converts as the support library does
    _variant_t(const _variant_t& source);
    _variant_t(_variant_t&& source) noexcept;
    _variant_t(short value, VARTYPE type = VT_I2);  // NOLINT: VT_I2 or VT_BOOL
    _variant_t(LONG value, VARTYPE type = VT_I4);   // NOLINT: VT_I4, VT_ERROR or VT_BOOL
    _variant_t(float value);                        // NOLINT
    _variant_t(double value, VARTYPE type = VT_R8); // NOLINT: VT_R8 or VT_DATE
    _variant_t(bool value);                         // NOLINT
    _variant_t(BYTE value);                         // NOLINT
    _variant_t(LONGLONG value);                     // NOLINT
    _variant_t(ULONGLONG value);                    // NOLINT
    _variant_t(LPCSTR text);                        // NOLINT: 8-bit (UTF-8) text into a BSTR
    _variant_t(const WCHAR* text);                  // NOLINT
    ~_variant_t() { VariantClear(this); }

    _variant_t& operator=(const _variant_t& source);
    _variant_t& operator=(_variant_t&& source) noexcept;
    _variant_t& operator=(const VARIANT& source);

    // Same type and equal value: empty and null always equal; integers by
    // their bits; R4, R8 and dates exactly (NaN never equal); strings by byte
    // length and bytes; interfaces by pointer. Other types throw _com_error(E_INVALIDARG).
    bool operator==(const VARIANT& other) const;
    bool operator!=(const VARIANT& other) const { return !(*this == other); }
    // one of its own kind, so C++20's reversed candidates never tie with the above
    bool operator==(const _variant_t& other) const { return *this == static_cast<const VARIANT&>(other); }
    bool operator!=(const _variant_t& other) const { return !(*this == other); }

    void Clear();
    // Converts in place (or from source); throws _com_error on failure.
    void ChangeType(VARTYPE type, const VARIANT* source = nullptr);
    void Attach(VARIANT& source);
    VARIANT Detach();

    // Extraction converts a copy; throws _com_error when it cannot.
    operator LONG() const;
    operator double() const;
    operator bool() const;
};

template <class T>
class CComPtr {
public:
    CComPtr() = default;
    CComPtr(T* pointer) : p(pointer)  // NOLINT: adopts with an extra reference, as the library does
    {
        if (p != nullptr) p->AddRef();
    }
    CComPtr(const CComPtr& other) : CComPtr(other.p) {}
    CComPtr(CComPtr&& other) noexcept : p(std::exchange(other.p, nullptr)) {}
    ~CComPtr() { Release(); }
    CComPtr& operator=(T* pointer)
    {
        if (pointer != nullptr) pointer->AddRef();
        Release();
        p = pointer;
        return *this;
    }
    CComPtr& operator=(const CComPtr& other) { return *this = other.p; }
    CComPtr& operator=(CComPtr&& other) noexcept
    {
        if (this != &other) {
            Release();
            p = std::exchange(other.p, nullptr);
        }
        return *this;
    }

    void Release()
    {
        if (p != nullptr) std::exchange(p, nullptr)->Release();
    }
    void Attach(T* pointer)
    {
        Release();
        p = pointer;
    }
    T* Detach() { return std::exchange(p, nullptr); }
    // For out parameters: the pointer must be empty.
    T** operator&() { return &p; }
    T* operator->() const { return p; }
    operator T*() const { return p; }
    bool operator!() const { return p == nullptr; }

    T* p = nullptr;
};
