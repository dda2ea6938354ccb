// The version record that system libraries report through DllGetVersion,
// and the common controls library's answer (the built-in "comctl32.dll").
#pragma once

#include "platform/base/Types.h"

typedef struct _DllVersionInfo {
    DWORD cbSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformID;
} DLLVERSIONINFO;

#define DLLVER_PLATFORM_NT 0x00000002u

// 6.10, the common controls with visual styles; E_INVALIDARG for a null
// record or one whose size field is too small.
HRESULT ComCtlDllGetVersion(DLLVERSIONINFO* info);
