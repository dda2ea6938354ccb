/*
 * Answers the registry API by passing calls to the one CRegistryStore of the process, which holds
 * the keys, the handles and the lock. The functions here choose the store's options (create or
 * only open, one key or a whole tree), refuse some bad arguments and copy names and bytes into
 * caller buffers. Reserved, option and security arguments are ignored, and key classes and write
 * times come back empty or zero. The enumeration calls first take a copy from the store, then fill
 * the caller's buffers, the name through CopyName.
 */
#include "platform/registry/Registry.h"

#include "platform/registry/RegistryStore.h"

#include <cstring>

LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result) {
    return CRegistryStore::Instance().OpenKey(key, subKey, false, access, result, nullptr);
}

LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access, void*, PHKEY result,
                        LPDWORD disposition) {
    // Missing keys along the whole path are created, not just the last one.
    return CRegistryStore::Instance().OpenKey(key, subKey, true, access, result, disposition);
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
    return CRegistryStore::Instance().QueryValue(key, valueName, type, data, size);
}

LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size) {
    return CRegistryStore::Instance().SetValue(key, valueName, type, data, size);
}

LSTATUS RegCloseKey(HKEY key) { return CRegistryStore::Instance().CloseKey(key); }

LSTATUS RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
    // This form has no access argument, so the handle gets every right and passes the store's
    // later access checks.
    return CRegistryStore::Instance().OpenKey(key, subKey, false, KEY_ALL_ACCESS, result, nullptr);
}

LSTATUS RegCreateKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
    return CRegistryStore::Instance().OpenKey(key, subKey, true, KEY_ALL_ACCESS, result, nullptr);
}

LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey) {
    if (subKey == nullptr || *subKey == '\0')
        return ERROR_INVALID_PARAMETER;
    return CRegistryStore::Instance().DeleteKey(key, subKey, false);
}

LSTATUS RegDeleteTreeA(HKEY key, LPCSTR subKey) { return CRegistryStore::Instance().DeleteKey(key, subKey, true); }

LSTATUS RegDeleteValueA(HKEY key, LPCSTR valueName) { return CRegistryStore::Instance().DeleteValue(key, valueName); }

namespace {

// Copies a name into a caller buffer of *length characters (terminator
// included); *length becomes the name's length.
LSTATUS CopyName(const std::string& name, LPSTR buffer, LPDWORD length) {
    if (length == nullptr)
        return ERROR_INVALID_PARAMETER;
    const DWORD room = *length;
    // Equal sizes do not fit because the terminator needs a place: "Run" needs room for 4, so with
    // room 3 the length is set to 3 and ERROR_MORE_DATA is returned.
    if (buffer == nullptr || room <= name.size()) {
        *length = static_cast<DWORD>(name.size());
        return buffer == nullptr ? ERROR_INVALID_PARAMETER : ERROR_MORE_DATA;
    }
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    *length = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

}  // namespace

LSTATUS RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD, LPSTR keyClass,
                      LPDWORD classLength, PFILETIME lastWriteTime) {
    std::string found;
    const LSTATUS status = CRegistryStore::Instance().EnumKey(key, index, &found);
    if (status != ERROR_SUCCESS)
        return status;
    // The class and time outputs are filled before the name is copied, so they are set even when
    // the name does not fit.
    if (keyClass != nullptr && classLength != nullptr && *classLength > 0)
        keyClass[0] = '\0';
    if (classLength != nullptr)
        *classLength = 0;
    if (lastWriteTime != nullptr)
        *lastWriteTime = FILETIME{0, 0};
    return CopyName(found, name, nameLength);
}

LSTATUS RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD, LPDWORD type, LPBYTE data,
                      LPDWORD dataLength) {
    if (data != nullptr && dataLength == nullptr)
        return ERROR_INVALID_PARAMETER;
    std::string found;
    CRegistryValue value;
    const LSTATUS status = CRegistryStore::Instance().EnumValue(key, index, &found, &value);
    if (status != ERROR_SUCCESS)
        return status;
    // A name that does not fit ends the call before type and data are written; the caller can
    // repeat the same index with a larger buffer.
    const LSTATUS nameStatus = CopyName(found, name, nameLength);
    if (nameStatus != ERROR_SUCCESS)
        return nameStatus;
    if (type != nullptr)
        *type = value.type;
    if (dataLength == nullptr)
        return ERROR_SUCCESS;
    // The caller's size must be saved before the value's size replaces it. For 10 bytes and room
    // for 4, *dataLength becomes 10, data stays untouched and ERROR_MORE_DATA is returned, though
    // name and type are already filled in.
    const DWORD room = *dataLength;
    *dataLength = static_cast<DWORD>(value.data.size());
    if (data == nullptr)
        return ERROR_SUCCESS;
    if (room < value.data.size())
        return ERROR_MORE_DATA;
    // An empty container may have a null data pointer, which memcpy must not be given even for
    // zero bytes.
    if (!value.data.empty())
        std::memcpy(data, value.data.data(), value.data.size());
    return ERROR_SUCCESS;
}

LSTATUS RegQueryInfoKeyA(HKEY key, LPSTR keyClass, LPDWORD classLength, LPDWORD, LPDWORD subKeys,
                         LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values, LPDWORD maxValueNameLength,
                         LPDWORD maxValueLength, LPDWORD securityDescriptor, PFILETIME lastWriteTime) {
    CRegistryStore::CKeyInfo info;
    const LSTATUS status = CRegistryStore::Instance().QueryInfo(key, &info);
    if (status != ERROR_SUCCESS)
        return status;
    if (keyClass != nullptr && classLength != nullptr && *classLength > 0)
        keyClass[0] = '\0';
    if (classLength != nullptr)
        *classLength = 0;
    if (subKeys != nullptr)
        *subKeys = info.subKeys;
    if (maxSubKeyLength != nullptr)
        *maxSubKeyLength = info.maxSubKeyLength;
    if (maxClassLength != nullptr)
        *maxClassLength = 0;
    if (values != nullptr)
        *values = info.values;
    if (maxValueNameLength != nullptr)
        *maxValueNameLength = info.maxValueNameLength;
    if (maxValueLength != nullptr)
        *maxValueLength = info.maxValueLength;
    if (securityDescriptor != nullptr)
        *securityDescriptor = 0;
    if (lastWriteTime != nullptr)
        *lastWriteTime = FILETIME{0, 0};
    return ERROR_SUCCESS;
}

// The handle is not checked, as the whole store is flushed. Success also covers no attached file,
// nothing changed and saving barred.
LSTATUS RegFlushKey(HKEY) { return CRegistryStore::Instance().Flush() ? ERROR_SUCCESS : ERROR_WRITE_FAULT; }

DWORD SHDeleteKeyA(HKEY key, LPCSTR subKey) {
    // An empty name would make the store empty the key itself, as RegDeleteTreeA allows, so it is
    // refused here.
    if (subKey == nullptr || *subKey == '\0')
        return ERROR_INVALID_PARAMETER;
    return static_cast<DWORD>(CRegistryStore::Instance().DeleteKey(key, subKey, true));
}
