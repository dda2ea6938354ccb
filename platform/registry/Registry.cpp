#include "platform/registry/Registry.h"

#include "platform/registry/RegistryStore.h"

LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result) {
    return CRegistryStore::Instance().OpenKey(key, subKey, false, access, result, nullptr);
}

LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access, void*, PHKEY result,
                        LPDWORD disposition) {
    return CRegistryStore::Instance().OpenKey(key, subKey, true, access, result, disposition);
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
    return CRegistryStore::Instance().QueryValue(key, valueName, type, data, size);
}

LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size) {
    return CRegistryStore::Instance().SetValue(key, valueName, type, data, size);
}

LSTATUS RegCloseKey(HKEY key) { return CRegistryStore::Instance().CloseKey(key); }
