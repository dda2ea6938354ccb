// The toolkit's typed registry access. An object has a root key (the
// current user's, or the machine's for administrators) and one current key;
// paths given to Open and CreateKey are relative to the current key. A
// read-only object opens keys with read access only, and every operation
// that would change the registry fails at once without touching it.
//
// Binary values hold either raw bytes or the byte image of an archive
// (objects and collections). Strings are 8-bit (UTF-8). A reader that fails
// leaves its output untouched unless its comment says otherwise. A missing
// value fails quietly (a first run has none); a value whose stored bytes
// cannot be what the reader expects (wrong type or size, a damaged
// archive) fails with one diagnostic line naming the key and the value.
// Thread contract: one thread at a time per object.
#pragma once

#include <memory>

#include <windows.h>

#include "platform/afxgdi/Geometry.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/List.h"
#include "platform/mfc/Object.h"

class CArchive;

class CKTRegistry : public CObject {
    DECLARE_DYNCREATE(CKTRegistry)
public:
    CKTRegistry();
    CKTRegistry(BOOL admin, BOOL readOnly);
    ~CKTRegistry() override;

    // Chooses the root and the read-only flag; the root becomes current
    // when no key is open.
    void SetRoot(BOOL admin, BOOL readOnly);
    BOOL IsReadOnly() const { return m_readOnly; }

    // Appends the names of all values (sub-keys) of the current key.
    // ListValueNames: FALSE when the key has no value. ListSubKeys: FALSE
    // when the key has no sub-key or the enumeration fails.
    virtual BOOL ListValueNames(CStringArray& names);
    virtual BOOL KeyExists(LPCSTR path);
    virtual BOOL ValueExists(LPCSTR name);
    // Both remove one trailing backslash and work below the current key,
    // which the opened key replaces on success.
    virtual BOOL CreateKey(LPCSTR path);
    virtual BOOL Open(LPCSTR path);
    virtual void UseRootKey();
    virtual void Close();
    virtual BOOL DeleteValue(LPCSTR name);
    // The key at the path below the root chosen by admin, with everything
    // below it, depth first.
    virtual BOOL DeleteKeyTree(LPCSTR path, BOOL admin);
    virtual BOOL ListSubKeys(CStringArray& names);

    // Writers (REG_BINARY unless said otherwise).
    virtual BOOL Write(LPCSTR name, CObject* object);  // with class information
    virtual BOOL Write(LPCSTR name, CObject& object);  // its own Serialize
    virtual BOOL Write(LPCSTR name, CStringList& list);
    virtual BOOL Write(LPCSTR name, const BYTE* data, UINT size);
    virtual BOOL Write(LPCSTR name, const CPoint& pair);  // a two-element DWORD array
    virtual BOOL Write(LPCSTR name, const CSize& pair);
    virtual BOOL Write(LPCSTR name, const CRect& rect);  // 16 bytes
    virtual BOOL Write(LPCSTR name, const CWordArray& words);  // 32-bit count, 2 bytes each
    virtual BOOL Write(LPCSTR name, CObList& list);
    virtual BOOL Write(LPCSTR name, CByteArray& bytes);
    virtual BOOL Write(LPCSTR name, CDWordArray& dwords);
    virtual BOOL Write(LPCSTR name, CStringArray& strings);
    virtual BOOL Write(LPCSTR name, LPCSTR text);  // REG_SZ
    virtual BOOL Write(LPCSTR name, double value);
    virtual BOOL Write(LPCSTR name, DWORD value);  // REG_DWORD
    virtual BOOL Write(LPCSTR name, int value);    // REG_DWORD

    // Readers.
    virtual BOOL Read(LPCSTR name, CObject*& object);  // a new object, the caller's
    virtual BOOL Read(LPCSTR name, CObject& object);   // its own Serialize in load mode
    virtual BOOL Read(LPCSTR name, CObList& list);     // deletes the old objects first
    // A new[] buffer, the caller's; a value of size 0 gives no buffer.
    virtual BOOL Read(LPCSTR name, BYTE*& data, UINT& size);
    virtual BOOL Read(LPCSTR name, CRect& rect);
    virtual BOOL Read(LPCSTR name, CPoint& pair);
    virtual BOOL Read(LPCSTR name, CSize& pair);
    // The collection readers empty the collection first, even when the
    // value is missing.
    virtual BOOL Read(LPCSTR name, CByteArray& bytes);
    virtual BOOL Read(LPCSTR name, CWordArray& words);
    virtual BOOL Read(LPCSTR name, CDWordArray& dwords);
    virtual BOOL Read(LPCSTR name, CStringArray& strings);
    virtual BOOL Read(LPCSTR name, CStringList& strings);
    // Up to the first zero byte or the stored length; emptied when missing.
    virtual BOOL Read(LPCSTR name, CString& text);
    virtual BOOL Read(LPCSTR name, double& value);
    virtual BOOL Read(LPCSTR name, DWORD& value);
    virtual BOOL Read(LPCSTR name, int& value);

    // The root, then the path opened read-only below it.
    BOOL OpenKeyForRead(LPCSTR path);
    BOOL ReadDword(LPCSTR name, int& value);

    // Bookkeeping of the last operation.
    LONG GetLastResult() const { return m_lastResult; }
    const CString& GetPath() const { return m_path; }

private:
    enum class Fetch { ok, missing, damaged };
    // The raw bytes of a value; a diagnostic for an unexpected type.
    Fetch FetchValue(LPCSTR name, DWORD expectedType, std::unique_ptr<BYTE[]>& data, DWORD& size);
    Fetch FetchFixed(LPCSTR name, DWORD expectedType, void* out, DWORD size);
    BOOL StoreValue(LPCSTR name, DWORD type, const void* data, DWORD size);
    // Archives through the given step; FALSE (and for reads a diagnostic)
    // when the archive fails.
    template <class Step>
    BOOL WriteArchive(LPCSTR name, Step step);
    template <class Step>
    BOOL ReadArchive(LPCSTR name, Step step);
    BOOL ReadPair(LPCSTR name, LONG& first, LONG& second);
    void ReportDamage(LPCSTR name, LPCSTR reason) const;
    BOOL DeleteTreeBelow(HKEY root, const CString& path);
    HKEY Root() const;

    LONG m_lastResult = ERROR_SUCCESS;
    DWORD m_lastType = REG_NONE;
    DWORD m_lastSize = 0;
    HKEY m_key = nullptr;  // the current key; the root when it is the root
    BOOL m_admin = FALSE;
    CString m_path;
    BOOL m_readOnly = FALSE;
};

// Owns the registry object it hands out, made on the first Open.
class CKTRegistryHolder {
public:
    CKTRegistry& Open(BOOL admin, BOOL readOnly, BOOL reserved = FALSE);

private:
    std::unique_ptr<CKTRegistry> m_registry;
};

// The absolute key path of a state section: the explicit path when it is
// given, else "SOFTWARE\<registry key>\<profile>\<section>\" from the
// application object, else empty.
CString MakeRegistryPath(LPCSTR section, LPCSTR explicitPath);
