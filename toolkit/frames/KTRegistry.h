// The toolkit's registry access: a root key (the current user's, or the
// machine's for administrators) and one open key at a time, opened
// read-only or writable as its holder chose. Reading DWORD values is what
// exists so far; the rest grows with the frames that store their state.
// Thread contract: one thread at a time per object.
#pragma once

#include <memory>

#include <windows.h>

class CKTRegistry {
public:
    CKTRegistry(BOOL admin, BOOL readOnly);
    virtual ~CKTRegistry();
    CKTRegistry(const CKTRegistry&) = delete;
    CKTRegistry& operator=(const CKTRegistry&) = delete;

    // Opens the key at the path below the root (closing the one open
    // before); FALSE when it cannot be opened.
    BOOL OpenKeyForRead(LPCSTR path);
    // A DWORD value of the open key; FALSE (value unchanged) when there is
    // none.
    BOOL ReadDword(LPCSTR name, int& value) const;
    void Close();

private:
    HKEY m_root;
    BOOL m_readOnly;
    HKEY m_key = nullptr;
};

// Owns the registry object it hands out, made on the first Open.
class CKTRegistryHolder {
public:
    CKTRegistry& Open(BOOL admin, BOOL readOnly, BOOL reserved = FALSE);

private:
    std::unique_ptr<CKTRegistry> m_registry;
};
