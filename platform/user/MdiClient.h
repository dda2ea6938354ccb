// The multiple-document client: the "MDIClient" window class that holds a
// frame's document windows, and the default procedures of such frames and
// children. The client creates, activates, cycles, maximises, restores and
// destroys its children (WM_MDI*), tells the old and new child of each
// activation (WM_MDIACTIVATE), keeps the window list on the frame's window
// menu (ids from idFirstChild, the active one checked) and, while a child
// is maximised, puts its system menu and its minimise, restore and close
// items on the frame's menu bar. A child moved into another client
// (SetParent) joins it when it is activated there (WM_MDIACTIVATE) and
// leaves its old client quietly, on that client's next WM_MDI* message.
#pragma once

#include "platform/base/Types.h"
#include "platform/user/Messages.h"

#define WM_MDICREATE 0x0220u
#define WM_MDIDESTROY 0x0221u
#define WM_MDIACTIVATE 0x0222u
#define WM_MDIRESTORE 0x0223u
#define WM_MDINEXT 0x0224u
#define WM_MDIMAXIMIZE 0x0225u
#define WM_MDITILE 0x0226u
#define WM_MDICASCADE 0x0227u
#define WM_MDIICONARRANGE 0x0228u
#define WM_MDIGETACTIVE 0x0229u
#define WM_MDISETMENU 0x0230u
#define WM_MDIREFRESHMENU 0x0234u

#define MDITILE_VERTICAL 0x0000u
#define MDITILE_HORIZONTAL 0x0001u
#define MDIS_ALLCHILDSTYLES 0x0001u

typedef struct tagCLIENTCREATESTRUCT {
    HANDLE hWindowMenu;
    UINT idFirstChild;
} CLIENTCREATESTRUCT, *LPCLIENTCREATESTRUCT;

typedef struct tagMDICREATESTRUCTA {
    LPCSTR szClass;
    LPCSTR szTitle;
    HANDLE hOwner;
    int x;
    int y;
    int cx;
    int cy;
    DWORD style;
    LPARAM lParam;  // reaches the child's WM_CREATE through the structure itself
} MDICREATESTRUCTA, *LPMDICREATESTRUCTA;
typedef MDICREATESTRUCTA MDICREATESTRUCT;

// A frame's default handling: window-list commands activate their child,
// system commands go to a maximised child, sizing sizes the client, the
// focus goes on to the client; the rest to DefWindowProc.
LRESULT DefFrameProcA(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam);
// A child's default handling: activation, closing through the client, its
// system commands (next and previous window, maximise, restore), its title
// on the window list; the rest to DefWindowProc.
LRESULT DefMDIChildProcA(HWND child, UINT message, WPARAM wParam, LPARAM lParam);
// Ctrl+F4 closes the active child, Ctrl+F6 and Ctrl+Shift+F6 go to the next
// and previous; TRUE when the key was one of them.
BOOL TranslateMDISysAccel(HWND client, LPMSG message);
#define DefFrameProc DefFrameProcA
#define DefMDIChildProc DefMDIChildProcA

namespace marlevo::user {
void RegisterMdiClientClass();
}
