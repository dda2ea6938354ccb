// The root of the XML wrappers: one interface of the platform's document
// model, the id of the interface the wrapper stands for, and the result of
// the wrapper's last call. Texts cross the wrappers as the program's 8-bit
// strings (UTF-8). Objects are used on the thread that created them.
#pragma once

#include <afx.h>

#include "platform/xml/XmlDom.h"

class CKTXmlBase {
public:
    explicit CKTXmlBase(REFIID interfaceId) : m_interfaceId(interfaceId) {}
    CKTXmlBase(const CKTXmlBase& other);
    CKTXmlBase& operator=(const CKTXmlBase& other);
    virtual ~CKTXmlBase();

    BOOL IsEmpty() const { return m_interface == nullptr ? TRUE : FALSE; }
    HRESULT GetLastResult() const { return m_lastResult; }
    const IID& GetInterfaceId() const { return m_interfaceId; }
    IUnknown* GetInterface() const { return m_interface; }

    // Takes over one reference of an interface of this wrapper's kind (null empties).
    void AttachInterface(IUnknown* pointer);
    void ReleaseInterface();

    // The target takes the source's last result and then shares its
    // interface (same id) or asks it for its own; it stays empty when the
    // source has none or refuses.
    static void AttachFrom(CKTXmlBase& target, const CKTXmlBase& source);

protected:
    template <class Interface>
    Interface* As() const
    {
        return static_cast<Interface*>(m_interface);
    }
    // Records E_POINTER and answers TRUE when there is no interface to call.
    BOOL Missing();
    // Records the result; TRUE exactly for S_OK.
    BOOL Record(HRESULT result);
    void SetLastResult(HRESULT result) { m_lastResult = result; }

private:
    IUnknown* m_interface = nullptr;  // owned: one reference
    IID m_interfaceId;
    HRESULT m_lastResult = S_OK;
};

// A BSTR made from 8-bit text and freed at the end of its scope; an
// allocation failure raises the COM support's out-of-memory error.
class KTXmlBstr {
public:
    explicit KTXmlBstr(const CString& text);
    ~KTXmlBstr();
    KTXmlBstr(const KTXmlBstr&) = delete;
    KTXmlBstr& operator=(const KTXmlBstr&) = delete;
    operator BSTR() const { return m_value; }  // NOLINT: passed to the interfaces as is

private:
    BSTR m_value;
};

// The 8-bit text of a BSTR, which is freed.
CString KTXmlTakeText(BSTR text);
