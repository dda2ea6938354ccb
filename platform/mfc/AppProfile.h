// The application's profile in the registry, as the class library's
// application object keeps it: under HKEY_CURRENT_USER the key
// "Software\<registry key>\<profile name>\<section>", values as REG_DWORD,
// REG_SZ and REG_BINARY.
// Reads never create keys; a missing key or value gives the default.
// Without a registry key there is no profile: reads give the defaults and
// writes fail (no INI file stands in for it).
// Safe from any thread (the registry is); the names are set once at start-up.
#pragma once

#include "platform/mfc/CString.h"

class CAppProfile {
public:
    void SetRegistryKey(LPCSTR registryKey) { m_registryKey = registryKey; }
    void SetProfileName(LPCSTR profileName) { m_profileName = profileName; }
    const CString& GetRegistryKey() const { return m_registryKey; }
    const CString& GetProfileName() const { return m_profileName; }

    // "Software\<key>\<profile>", empty without a registry key.
    CString GetAppKeyPath() const;
    // Open keys (close with RegCloseKey); null when missing and not created.
    HKEY GetAppRegistryKey(bool create) const;
    HKEY GetSectionKey(LPCSTR section, bool create) const;

    UINT GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue) const;
    CString GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue = nullptr) const;
    // A new[] buffer the caller deletes; FALSE (and null) when missing.
    BOOL GetProfileBinary(LPCSTR section, LPCSTR entry, BYTE** data, UINT* bytes) const;

    BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value) const;
    // A null entry deletes the whole section; a null value deletes the entry.
    BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) const;
    BOOL WriteProfileBinary(LPCSTR section, LPCSTR entry, const BYTE* data, UINT bytes) const;

private:
    CString m_registryKey;
    CString m_profileName;
};
