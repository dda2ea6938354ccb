// The shell's scaling calls ("shcore.dll") and the older user32 awareness
// calls, over the window manager's monitors and its process DPI awareness.
#pragma once

#include "platform/user/SystemMetrics.h"

// Fixed underlying types: callers may pass any value, which the functions refuse.
typedef enum MONITOR_DPI_TYPE : int { MDT_EFFECTIVE_DPI = 0, MDT_ANGULAR_DPI = 1, MDT_RAW_DPI = 2, MDT_DEFAULT = 0 } MONITOR_DPI_TYPE;
typedef enum PROCESS_DPI_AWARENESS : int {
    PROCESS_DPI_UNAWARE = 0,
    PROCESS_SYSTEM_DPI_AWARE = 1,
    PROCESS_PER_MONITOR_DPI_AWARE = 2
} PROCESS_DPI_AWARENESS;

// The effective DPI is what the process sees: 96 when unaware, the system
// DPI when system-aware, the monitor's own when per-monitor aware; the
// angular and raw kinds are always the monitor's own. E_INVALIDARG for an
// unknown monitor, kind or a null output.
HRESULT GetDpiForMonitor(HMONITOR monitor, MONITOR_DPI_TYPE type, UINT* dpiX, UINT* dpiY);
HRESULT SetProcessDpiAwareness(PROCESS_DPI_AWARENESS value);
// Only the calling process is known (process may be null or any handle).
HRESULT GetProcessDpiAwareness(HANDLE process, PROCESS_DPI_AWARENESS* value);

BOOL IsValidDpiAwarenessContext(DPI_AWARENESS_CONTEXT context);
// Makes the process system-aware.
BOOL SetProcessDPIAware();
