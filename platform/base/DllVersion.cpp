/*
 * Answers a version query with fixed constants, and writes to the caller's record only after its
 * pointer and its declared size have passed the check.
 */
#include "platform/base/DllVersion.h"

#include "platform/base/Kernel.h"

namespace {
constexpr DWORD kComCtlMajor = 6;
constexpr DWORD kComCtlMinor = 10;
constexpr DWORD kComCtlBuild = 19041;
}  // namespace

HRESULT ComCtlDllGetVersion(DLLVERSIONINFO* info)
{
    if (info == nullptr || info->cbSize < sizeof(DLLVERSIONINFO)) return E_INVALIDARG;
    info->dwMajorVersion = kComCtlMajor;
    info->dwMinorVersion = kComCtlMinor;
    info->dwBuildNumber = kComCtlBuild;
    info->dwPlatformID = DLLVER_PLATFORM_NT;
    return S_OK;
}
