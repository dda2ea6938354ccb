/*
 * Wraps archive loading and registry access for the toolbar tests, turning failures into plain
 * results: a class library exception becomes FALSE, a value that cannot be read becomes empty
 * bytes.
 */
#include "tests/toolkit/toolbars/ArchiveBytes.h"

#include "platform/registry/Registry.h"

namespace toolbartest {

BOOL Load(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    try {
        archive_bytes::Load(bytes, read);
    } catch (CException* error) {
        // Class library exceptions are thrown by pointer and released with Delete; exceptions of
        // other types pass through to the test.
        error->Delete();
        return FALSE;
    }
    return TRUE;
}

Bytes StoredValue(LPCSTR key, LPCSTR value)
{
    HKEY handle = nullptr;
    Bytes bytes;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &handle) != ERROR_SUCCESS) return bytes;
    DWORD size = 0;
    // The first query asks for the size alone, the second fills the buffer.
    if (RegQueryValueExA(handle, value, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
        bytes.resize(size);
        RegQueryValueExA(handle, value, nullptr, nullptr, bytes.data(), &size);
    }
    RegCloseKey(handle);
    return bytes;
}

void StoreValue(LPCSTR key, LPCSTR value, const Bytes& bytes)
{
    HKEY handle = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr) !=
        ERROR_SUCCESS)
        return;
    RegSetValueExA(handle, value, 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
    RegCloseKey(handle);
}

}  // namespace toolbartest
