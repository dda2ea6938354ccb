// The shell's application-bar call ("shell32.dll"). Bars live in the
// process: registered bars are kept in a list, a docked bar's strip leaves
// the primary monitor's work area, and the other bars hear ABN_POSCHANGED
// through their callback messages when a bar moves, comes or goes. There
// is no task bar: ABM_GETTASKBARPOS fails and ABM_GETSTATE answers 0,
// except under the test switch below, which reports an auto-hide task bar
// on one edge.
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

#define ABM_NEW 0x00000000u
#define ABM_REMOVE 0x00000001u
#define ABM_QUERYPOS 0x00000002u
#define ABM_SETPOS 0x00000003u
#define ABM_GETSTATE 0x00000004u
#define ABM_GETTASKBARPOS 0x00000005u
#define ABM_ACTIVATE 0x00000006u
#define ABM_GETAUTOHIDEBAR 0x00000007u
#define ABM_SETAUTOHIDEBAR 0x00000008u
#define ABM_WINDOWPOSCHANGED 0x00000009u
#define ABM_SETSTATE 0x0000000Au

#define ABN_STATECHANGE 0x0000000u
#define ABN_POSCHANGED 0x0000001u
#define ABN_FULLSCREENAPP 0x0000002u
#define ABN_WINDOWARRANGE 0x0000003u

#define ABS_AUTOHIDE 0x0000001u
#define ABS_ALWAYSONTOP 0x0000002u

#define ABE_LEFT 0u
#define ABE_TOP 1u
#define ABE_RIGHT 2u
#define ABE_BOTTOM 3u

UINT_PTR SHAppBarMessage(DWORD message, PAPPBARDATA data);

namespace marlevo::user {
// Tests: an auto-hide task bar on the edge (ABE_*), or none for -1 (the default).
void SetProfileAutoHideTaskbar(int edge);
// Tests: forgets every bar and gives the work area back.
void ResetAppBars();
}  // namespace marlevo::user
