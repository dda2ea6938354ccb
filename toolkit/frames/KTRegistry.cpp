/*
 * Wraps one registry key at a time below a root that the constructor picks. OpenKeyForRead must
 * succeed before ReadDword can return anything, and each new open first closes the earlier key, so
 * a failed open leaves no key open.
 */
#include "toolkit/frames/KTRegistry.h"

#include "platform/registry/Registry.h"

CKTRegistry::CKTRegistry(BOOL admin, BOOL readOnly)
    : m_root(admin ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER), m_readOnly(readOnly)
{
}

CKTRegistry::~CKTRegistry()
{
    Close();
}

BOOL CKTRegistry::OpenKeyForRead(LPCSTR path)
{
    Close();
    if (path == nullptr) return FALSE;
    // A writable object asks for both rights at once, so the open fails for a user who may only
    // read the key.
    const REGSAM access = m_readOnly ? KEY_READ : KEY_READ | KEY_WRITE;
    HKEY opened = nullptr;
    if (RegOpenKeyExA(m_root, path, 0, access, &opened) != ERROR_SUCCESS) return FALSE;
    m_key = opened;
    return TRUE;
}

BOOL CKTRegistry::ReadDword(LPCSTR name, int& value) const
{
    if (m_key == nullptr) return FALSE;
    DWORD type = 0;
    DWORD data = 0;
    DWORD size = sizeof data;
    // The size and type checks reject a value of another kind, and the caller's variable is
    // written only after they pass.
    if (RegQueryValueExA(m_key, name, nullptr, &type, reinterpret_cast<LPBYTE>(&data), &size) != ERROR_SUCCESS ||
        size != sizeof data || type != REG_DWORD)
        return FALSE;
    value = static_cast<int>(data);
    return TRUE;
}

void CKTRegistry::Close()
{
    if (m_key != nullptr) RegCloseKey(m_key);
    m_key = nullptr;
}

CKTRegistry& CKTRegistryHolder::Open(BOOL admin, BOOL readOnly, BOOL)
{
    // Only the first call's arguments take effect; later calls get the same object whatever they
    // pass.
    if (!m_registry) m_registry = std::make_unique<CKTRegistry>(admin, readOnly);
    return *m_registry;
}
