/*
 * Converts the shell's awareness values to and from user32 awareness contexts, and reports a
 * monitor's DPI as the process sees it. Setting goes through SetProcessDpiAwarenessContext, and
 * reading goes back through the thread's context. Arguments are checked before an output is
 * written, so a refused call leaves the caller's variables untouched.
 */
#include "platform/user/ShellScaling.h"

#include "platform/user/UserInternal.h"

namespace {

// Null stands for a value outside the three known ones, which SetProcessDpiAwareness refuses.
DPI_AWARENESS_CONTEXT ContextOf(PROCESS_DPI_AWARENESS value)
{
    switch (value) {
    case PROCESS_DPI_UNAWARE: return DPI_AWARENESS_CONTEXT_UNAWARE;
    case PROCESS_SYSTEM_DPI_AWARE: return DPI_AWARENESS_CONTEXT_SYSTEM_AWARE;
    case PROCESS_PER_MONITOR_DPI_AWARE: return DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE;
    }
    return nullptr;
}

}  // namespace

HRESULT GetDpiForMonitor(HMONITOR monitor, MONITOR_DPI_TYPE type, UINT* dpiX, UINT* dpiY)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (dpiX == nullptr || dpiY == nullptr || type < MDT_EFFECTIVE_DPI || type > MDT_RAW_DPI ||
        !GetMonitorInfoA(monitor, &info)) {
        return E_INVALIDARG;
    }
    UINT dpi = marlevo::user::MonitorDpiAt(info.rcMonitor);
    // With a 144 DPI monitor and a system DPI of 96, a process that is not per-monitor aware gets
    // 96 for the effective kind and 144 for the others.
    if (type == MDT_EFFECTIVE_DPI && !marlevo::user::PerMonitorAware()) dpi = GetDpiForSystem();
    *dpiX = *dpiY = dpi;
    return S_OK;
}

HRESULT SetProcessDpiAwareness(PROCESS_DPI_AWARENESS value)
{
    DPI_AWARENESS_CONTEXT context = ContextOf(value);
    if (context == nullptr) return E_INVALIDARG;
    return SetProcessDpiAwarenessContext(context) ? S_OK : E_INVALIDARG;
}

HRESULT GetProcessDpiAwareness(HANDLE, PROCESS_DPI_AWARENESS* value)
{
    if (value == nullptr) return E_INVALIDARG;
    switch (GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext())) {
    case DPI_AWARENESS_UNAWARE: *value = PROCESS_DPI_UNAWARE; break;
    case DPI_AWARENESS_PER_MONITOR_AWARE: *value = PROCESS_PER_MONITOR_DPI_AWARE; break;
    default: *value = PROCESS_SYSTEM_DPI_AWARE; break;
    }
    return S_OK;
}

BOOL IsValidDpiAwarenessContext(DPI_AWARENESS_CONTEXT context)
{
    return GetAwarenessFromDpiAwarenessContext(context) != DPI_AWARENESS_INVALID ? TRUE : FALSE;
}

BOOL SetProcessDPIAware() { return SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_SYSTEM_AWARE); }
