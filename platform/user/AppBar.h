// The shell's application-bar call ("shell32.dll"). This platform has no
// task bar that hides itself, so no edge has an auto-hide bar; programs
// that bind the call by name still get an answer.
#pragma once

#include "platform/user/Window.h"

typedef struct _AppBarData {
    DWORD cbSize;
    HWND hWnd;
    UINT uCallbackMessage;
    UINT uEdge;
    RECT rc;
    LPARAM lParam;
} APPBARDATA, *PAPPBARDATA;

#define ABM_GETSTATE 0x00000004u
#define ABM_GETAUTOHIDEBAR 0x00000007u

#define ABE_LEFT 0u
#define ABE_TOP 1u
#define ABE_RIGHT 2u
#define ABE_BOTTOM 3u

// ABM_GETAUTOHIDEBAR: the auto-hide bar at the edge (none, null);
// ABM_GETSTATE: the task bar's state bits (none); anything else 0.
UINT_PTR SHAppBarMessage(DWORD message, PAPPBARDATA data);
