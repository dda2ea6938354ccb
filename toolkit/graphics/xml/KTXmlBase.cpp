/*
 * Holds one counted reference to a COM interface together with the id it was asked for and the
 * last result, and converts between BSTR and UTF-8 text. Copies add a reference of their own, and
 * the destructor gives it back.
 */
#include "toolkit/graphics/xml/KTXmlBase.h"

#include "platform/base/CodePage.h"
#include "platform/com/ComSupport.h"

CKTXmlBase::CKTXmlBase(const CKTXmlBase& other)
    : m_interface(other.m_interface), m_interfaceId(other.m_interfaceId), m_lastResult(other.m_lastResult)
{
    if (m_interface != nullptr) m_interface->AddRef();
}

CKTXmlBase& CKTXmlBase::operator=(const CKTXmlBase& other)
{
    if (this == &other) return *this;
    // The new reference is taken before the old one is released, since both may be the same
    // object's last.
    if (other.m_interface != nullptr) other.m_interface->AddRef();
    ReleaseInterface();
    m_interface = other.m_interface;
    m_interfaceId = other.m_interfaceId;
    m_lastResult = other.m_lastResult;
    return *this;
}

CKTXmlBase::~CKTXmlBase()
{
    ReleaseInterface();
}

// Takes over the caller's reference without AddRef.
void CKTXmlBase::AttachInterface(IUnknown* pointer)
{
    ReleaseInterface();
    m_interface = pointer;
}

void CKTXmlBase::ReleaseInterface()
{
    if (m_interface != nullptr) m_interface->Release();
    m_interface = nullptr;
}

// The target keeps its interface id. With differing ids it queries for its own and ends up empty
// if that fails.
void CKTXmlBase::AttachFrom(CKTXmlBase& target, const CKTXmlBase& source)
{
    if (&target == &source) return;
    target.m_lastResult = source.m_lastResult;
    if (IsEqualGUID(target.m_interfaceId, source.m_interfaceId)) {
        if (source.m_interface != nullptr) source.m_interface->AddRef();
        target.AttachInterface(source.m_interface);
        return;
    }
    target.ReleaseInterface();
    if (source.m_interface == nullptr) return;
    void* asked = nullptr;
    if (SUCCEEDED(source.m_interface->QueryInterface(target.m_interfaceId, &asked)))
        target.m_interface = static_cast<IUnknown*>(asked);
}

BOOL CKTXmlBase::Missing()
{
    if (m_interface != nullptr) return FALSE;
    m_lastResult = E_POINTER;
    return TRUE;
}

BOOL CKTXmlBase::Record(HRESULT result)
{
    m_lastResult = result;
    // Stricter than SUCCEEDED: S_FALSE also gives FALSE.
    return result == S_OK ? TRUE : FALSE;
}

KTXmlBstr::KTXmlBstr(const CString& text)
{
    const std::u16string wide = Utf8ToUtf16(std::string_view(text, static_cast<std::size_t>(text.GetLength())));
    m_value = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    if (m_value == nullptr) _com_issue_error(E_OUTOFMEMORY);
}

KTXmlBstr::~KTXmlBstr()
{
    SysFreeString(m_value);
}

// Takes ownership of text and frees it; the caller must not use it afterwards.
CString KTXmlTakeText(BSTR text)
{
    if (text == nullptr) return CString();
    const std::string utf8 = Utf16ToUtf8(std::u16string_view(text, SysStringLen(text)));
    SysFreeString(text);
    return CString(utf8.data(), static_cast<int>(utf8.size()));
}
