// The system this process pretends to run on: the OS version the version
// calls report, the user's locale, and which optional exports of the
// platform's built-in modules exist. Each fallback of the calling code is
// reached by switching one entry (a test withholds an export, or a whole
// module, and restores the profile afterwards).
// Safe from any thread; changes take effect for later lookups.
#pragma once

#include <string>

#include "platform/base/Types.h"

typedef LONG NTSTATUS;
#define STATUS_SUCCESS ((NTSTATUS)0)
#define VER_PLATFORM_WIN32_NT 2

typedef struct _OSVERSIONINFOA {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
} OSVERSIONINFOA, *LPOSVERSIONINFOA;

typedef struct _OSVERSIONINFOW {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
} OSVERSIONINFOW, *LPOSVERSIONINFOW, RTL_OSVERSIONINFOW, *PRTL_OSVERSIONINFOW;

struct SystemVersion {
    DWORD major = 10;
    DWORD minor = 0;
    DWORD build = 19045;  // Windows 10
};

// The profile's OS version (default Windows 10).
SystemVersion GetProfileVersion();
void SetProfileVersion(const SystemVersion& version);

// The user's default locale (default en-US, 0x0409).
LCID GetProfileLocale();
void SetProfileLocale(LCID locale);

// Withholding: an export name makes GetProcAddress answer null for it; a
// null or empty export name makes LoadLibrary of the whole module fail.
// Module names compare without case and without ".dll".
void WithholdExport(const char* module, const char* exportName);
bool IsExportWithheld(const char* module, const char* exportName);

// A withheld resource id is found in no resource module (a test takes a
// picture or a string away to reach its caller's fallback).
void WithholdResource(WORD id);
bool IsResourceWithheld(WORD id);

// The name by which a system module is known: its file name without path
// or ".dll", lower case ("C:\\...\\UxTheme.dll" -> "uxtheme").
std::string SystemModuleKey(const char* module);

// Whether the system's animation manager (its manager, transition library
// and timer classes) is offered; off by default, so callers run their own timers.
bool IsProfileAnimationManagerOn();
void SetProfileAnimationManager(bool on);

// Back to the defaults above, with every export and resource present.
void ResetSystemProfile();

// The version as the native call reports it; the size field must be set.
NTSTATUS RtlGetVersion(PRTL_OSVERSIONINFOW info);
// The profile's version too (no compatibility shims are emulated).
BOOL GetVersionExA(LPOSVERSIONINFOA info);
#define GetVersionEx GetVersionExA

typedef struct _OSVERSIONINFOEXA {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
    WORD wServicePackMajor;
    WORD wServicePackMinor;
    WORD wSuiteMask;
    BYTE wProductType;
    BYTE wReserved;
} OSVERSIONINFOEXA, *LPOSVERSIONINFOEXA;
typedef OSVERSIONINFOEXA OSVERSIONINFOEX;

#define VER_MINORVERSION 0x0000001u
#define VER_MAJORVERSION 0x0000002u
#define VER_BUILDNUMBER 0x0000004u
#define VER_PLATFORMID 0x0000008u
#define VER_SERVICEPACKMINOR 0x0000010u
#define VER_SERVICEPACKMAJOR 0x0000020u
#define VER_EQUAL 1
#define VER_GREATER 2
#define VER_GREATER_EQUAL 3
#define VER_LESS 4
#define VER_LESS_EQUAL 5

// Three bits of condition per type bit, as the documented call packs them.
ULONGLONG VerSetConditionMask(ULONGLONG conditionMask, DWORD typeMask, BYTE condition);
// Compares the profile's version (service packs 0) with the wanted one:
// major, minor and service pack compared together as one version number
// when they share a relational condition, as the documented call does.
// FALSE with ERROR_OLD_WIN_VERSION when it does not hold.
#define ERROR_OLD_WIN_VERSION 1150u
BOOL VerifyVersionInfoA(LPOSVERSIONINFOEXA wanted, DWORD typeMask, ULONGLONG conditionMask);
#define VerifyVersionInfo VerifyVersionInfoA
