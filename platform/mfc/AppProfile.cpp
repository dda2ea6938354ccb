/*
 * Reads and writes typed values in a per-application registry subtree. A call reaches its section
 * by opening the application key first and the section beneath it, and the handles are closed
 * again when the call ends, so no key stays open between calls. The profile reads share one helper
 * that fetches type and bytes, and then check the type themselves. The writes create the section
 * on the way, except where they delete.
 */
#include "platform/mfc/AppProfile.h"

#include <memory>
#include <vector>

#include "platform/registry/Registry.h"

namespace {

// Closes the key when the scope ends.
struct KeyCloser {
    void operator()(HKEY__* key) const
    {
        if (key != nullptr) RegCloseKey(key);
    }
};
using OpenKey = std::unique_ptr<HKEY__, KeyCloser>;

// Asks for the size first, with no buffer, then fetches the bytes. Returns false when the value is
// missing or has outgrown the buffer between the two calls.
bool ReadValue(HKEY key, LPCSTR entry, DWORD* type, std::vector<BYTE>* data)
{
    DWORD size = 0;
    if (RegQueryValueExA(key, entry, nullptr, type, nullptr, &size) != ERROR_SUCCESS) return false;
    data->resize(size);
    // An empty value counts as found: type is already set and data stays empty.
    if (size == 0) return true;
    // The second call writes back the number of bytes it delivered, so the vector is trimmed to
    // that in case the value shrank.
    return RegQueryValueExA(key, entry, nullptr, type, data->data(), &size) == ERROR_SUCCESS && (data->resize(size), true);
}

}  // namespace

// With registry key "Vendor" and profile name "App" the result is "Software\Vendor\App".
CString CAppProfile::GetAppKeyPath() const
{
    if (m_registryKey.IsEmpty()) return CString();
    CString path("Software\\");
    path += m_registryKey;
    path += "\\";
    path += m_profileName;
    return path;
}

HKEY CAppProfile::GetAppRegistryKey(bool create) const
{
    const CString path = GetAppKeyPath();
    if (path.IsEmpty()) return nullptr;
    HKEY key = nullptr;
    // Creating also opens a key that already exists, so create only matters when the key is
    // missing.
    const LSTATUS status = create ? RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                                    KEY_ALL_ACCESS, nullptr, &key, nullptr)
                                  : RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, &key);
    return status == ERROR_SUCCESS ? key : nullptr;
}

HKEY CAppProfile::GetSectionKey(LPCSTR section, bool create) const
{
    if (section == nullptr) return nullptr;
    // The application key is needed only to reach the section; it closes on return, while the
    // section handle stays valid and passes to the caller.
    OpenKey app(GetAppRegistryKey(create));
    if (!app) return nullptr;
    HKEY key = nullptr;
    const LSTATUS status = create ? RegCreateKeyExA(app.get(), section, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                                    KEY_ALL_ACCESS, nullptr, &key, nullptr)
                                  : RegOpenKeyExA(app.get(), section, 0, KEY_ALL_ACCESS, &key);
    return status == ERROR_SUCCESS ? key : nullptr;
}

UINT CAppProfile::GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue) const
{
    OpenKey key(GetSectionKey(section, false));
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    // A value of another type or length is treated like a missing one.
    if (!key || !ReadValue(key.get(), entry, &type, &data) || type != REG_DWORD || data.size() != sizeof(DWORD)) {
        return static_cast<UINT>(defaultValue);
    }
    // The lowest byte comes first: 2A 01 00 00 gives 0x12A, or 298. The top byte is widened to
    // DWORD before its shift so that it cannot run into the sign bit of an int.
    return static_cast<UINT>(data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<DWORD>(data[3]) << 24));
}

CString CAppProfile::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue) const
{
    OpenKey key(GetSectionKey(section, false));
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    // REG_EXPAND_SZ text is returned as stored, with its environment variables unexpanded.
    if (!key || !ReadValue(key.get(), entry, &type, &data) || (type != REG_SZ && type != REG_EXPAND_SZ)) {
        return CString(defaultValue);
    }
    // The text ends at its first zero, or at the stored length.
    size_t length = 0;
    while (length < data.size() && data[length] != 0) ++length;
    return CString(reinterpret_cast<const char*>(data.data()), static_cast<int>(length));
}

BOOL CAppProfile::GetProfileBinary(LPCSTR section, LPCSTR entry, BYTE** data, UINT* bytes) const
{
    if (data == nullptr || bytes == nullptr) return FALSE;
    *data = nullptr;
    *bytes = 0;
    OpenKey key(GetSectionKey(section, false));
    DWORD type = REG_NONE;
    std::vector<BYTE> value;
    if (!key || !ReadValue(key.get(), entry, &type, &value) || type != REG_BINARY) return FALSE;
    *bytes = static_cast<UINT>(value.size());
    // An empty value succeeds with a null pointer and a count of 0, so callers must not take null
    // alone as failure.
    if (!value.empty()) {
        *data = new BYTE[value.size()];
        std::copy(value.begin(), value.end(), *data);
    }
    return TRUE;
}

BOOL CAppProfile::WriteProfileInt(LPCSTR section, LPCSTR entry, int value) const
{
    OpenKey key(GetSectionKey(section, true));
    if (!key || entry == nullptr) return FALSE;
    const DWORD dword = static_cast<DWORD>(value);
    // Lowest byte first, the order GetProfileInt puts together again.
    const BYTE bytes[4] = {static_cast<BYTE>(dword), static_cast<BYTE>(dword >> 8), static_cast<BYTE>(dword >> 16),
                           static_cast<BYTE>(dword >> 24)};
    return RegSetValueExA(key.get(), entry, 0, REG_DWORD, bytes, sizeof bytes) == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL CAppProfile::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) const
{
    if (section == nullptr) return FALSE;
    if (entry == nullptr) {
        // Opened without creating: deleting from a profile that does not exist fails and leaves no
        // new key behind.
        OpenKey app(GetAppRegistryKey(false));
        if (!app) return FALSE;
        return RegDeleteTreeA(app.get(), section) == ERROR_SUCCESS ? TRUE : FALSE;
    }
    // The section is created only when there is a value to store, not to delete an entry from it.
    OpenKey key(GetSectionKey(section, value != nullptr));
    if (!key) return FALSE;
    if (value == nullptr) return RegDeleteValueA(key.get(), entry) == ERROR_SUCCESS ? TRUE : FALSE;
    const CString text(value);
    // The stored size includes the terminating zero, as REG_SZ expects.
    return RegSetValueExA(key.get(), entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.GetString()),
                          static_cast<DWORD>(text.GetLength() + 1)) == ERROR_SUCCESS
               ? TRUE
               : FALSE;
}

BOOL CAppProfile::WriteProfileBinary(LPCSTR section, LPCSTR entry, const BYTE* data, UINT bytes) const
{
    OpenKey key(GetSectionKey(section, true));
    // Null data is accepted with a count of 0, which stores an empty value.
    if (!key || entry == nullptr || (data == nullptr && bytes > 0)) return FALSE;
    return RegSetValueExA(key.get(), entry, 0, REG_BINARY, data, bytes) == ERROR_SUCCESS ? TRUE : FALSE;
}
