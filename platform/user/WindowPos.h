// The window tree and window geometry: rectangles, z-order, ownership,
// showing and hiding, positioning with its message sequence, coordinate
// mapping and window lookup by position.
//
// Rectangles of a child are kept in its parent's client coordinates and
// those of a top-level window in screen coordinates, so moving a parent moves
// its children. Siblings are kept top first: a new child goes to the bottom
// (dialog tab order), a new top-level window to the top of its band
// (WS_EX_TOPMOST windows form the upper band). Owned windows stay above
// their owner.
#pragma once

#include "platform/user/Window.h"

typedef struct tagWINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
} WINDOWPOS, *LPWINDOWPOS, *PWINDOWPOS;

typedef struct tagNCCALCSIZE_PARAMS {
    RECT rgrc[3];
    PWINDOWPOS lppos;
} NCCALCSIZE_PARAMS, *LPNCCALCSIZE_PARAMS;

typedef struct tagMINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
} MINMAXINFO, *PMINMAXINFO, *LPMINMAXINFO;

// WM_GETTITLEBARINFOEX (lParam: the structure, its size set) fills the
// caption and its buttons in screen coordinates as the default frame lays
// them out: element 0 the title bar, 2 minimise, 3 maximise, 4 help, 5
// close; an absent element is empty and STATE_SYSTEM_INVISIBLE.
#define CCHILDREN_TITLEBAR 5
typedef struct tagTITLEBARINFOEX {
    DWORD cbSize;
    RECT rcTitleBar;
    DWORD rgstate[CCHILDREN_TITLEBAR + 1];
    RECT rgrect[CCHILDREN_TITLEBAR + 1];
} TITLEBARINFOEX, *PTITLEBARINFOEX;

typedef struct tagWINDOWPLACEMENT {
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
} WINDOWPLACEMENT, *PWINDOWPLACEMENT, *LPWINDOWPLACEMENT;

typedef BOOL(CALLBACK* WNDENUMPROC)(HWND window, LPARAM lParam);

#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)(intptr_t)-1)
#define HWND_NOTOPMOST ((HWND)(intptr_t)-2)

#define SWP_NOSIZE 0x0001u
#define SWP_NOMOVE 0x0002u
#define SWP_NOZORDER 0x0004u
#define SWP_NOREDRAW 0x0008u
#define SWP_NOACTIVATE 0x0010u
#define SWP_FRAMECHANGED 0x0020u
#define SWP_DRAWFRAME SWP_FRAMECHANGED
#define SWP_SHOWWINDOW 0x0040u
#define SWP_HIDEWINDOW 0x0080u
#define SWP_NOCOPYBITS 0x0100u
#define SWP_NOOWNERZORDER 0x0200u
#define SWP_NOREPOSITION SWP_NOOWNERZORDER
#define SWP_NOSENDCHANGING 0x0400u
#define SWP_DEFERERASE 0x2000u
#define SWP_ASYNCWINDOWPOS 0x4000u

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10
#define SW_FORCEMINIMIZE 11

#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5
#define GW_ENABLEDPOPUP 6

#define GA_PARENT 1
#define GA_ROOT 2
#define GA_ROOTOWNER 3

#define CWP_ALL 0x0000u
#define CWP_SKIPINVISIBLE 0x0001u
#define CWP_SKIPDISABLED 0x0002u
#define CWP_SKIPTRANSPARENT 0x0004u

#define WPF_SETMINPOSITION 0x0001u
#define WPF_RESTORETOMAXIMIZED 0x0002u

BOOL GetWindowRect(HWND window, LPRECT rect);
BOOL GetClientRect(HWND window, LPRECT rect);
BOOL ClientToScreen(HWND window, LPPOINT point);
BOOL ScreenToClient(HWND window, LPPOINT point);
// Returns the offset added (low word x, high word y), as the platform does.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);

// Sends WM_WINDOWPOSCHANGING, WM_NCCALCSIZE (size or frame changed),
// WM_WINDOWPOSCHANGED (whose default handling sends WM_MOVE / WM_SIZE);
// SWP_SHOWWINDOW / SWP_HIDEWINDOW show or hide and invalidate.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);

// Deferred positioning: the moves of windows that share one parent are
// collected and applied together by EndDeferWindowPos: every window is asked
// (WM_WINDOWPOSCHANGING, WM_NCCALCSIZE), all move, then each is told
// (WM_WINDOWPOSCHANGED). Deferring a window twice merges the two.
// A failed DeferWindowPos frees the batch and returns null; a freed batch
// handle is refused (FALSE), never reused.
MARLEVO_DECLARE_HANDLE(HDWP);
HDWP BeginDeferWindowPos(int expectedCount);
HDWP DeferWindowPos(HDWP batch, HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL EndDeferWindowPos(HDWP batch);

// WM_SIZING wParam: the edge being dragged.
#define WMSZ_LEFT 1
#define WMSZ_RIGHT 2
#define WMSZ_TOP 3
#define WMSZ_TOPLEFT 4
#define WMSZ_TOPRIGHT 5
#define WMSZ_BOTTOM 6
#define WMSZ_BOTTOMLEFT 7
#define WMSZ_BOTTOMRIGHT 8
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
// WM_SHOWWINDOW when visibility changes, then the SetWindowPos sequence.
// Returns whether the window was visible before.
BOOL ShowWindow(HWND window, int command);
BOOL IsWindowVisible(HWND window);
BOOL IsIconic(HWND window);
BOOL IsZoomed(HWND window);
BOOL BringWindowToTop(HWND window);
BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement);
BOOL SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement);

// Sends WM_ENABLE when the state changes; a disabled window loses focus
// and capture. Returns whether the window was disabled before.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);

HWND GetWindow(HWND window, UINT command);
HWND GetTopWindow(HWND window);
HWND GetAncestor(HWND window, UINT flags);
HWND GetDesktopWindow();
HWND SetParent(HWND window, HWND newParent);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC procedure, LPARAM lParam);
BOOL EnumWindows(WNDENUMPROC procedure, LPARAM lParam);
BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC procedure, LPARAM lParam);
int GetDlgCtrlID(HWND window);
HWND GetDlgItem(HWND dialog, int id);
// The top-most visible, enabled window under a screen point (descending into
// children; HTTRANSPARENT answers and layered transparency pass through).
HWND WindowFromPoint(POINT point);
HWND ChildWindowFromPoint(HWND parent, POINT point);
HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags);
HWND RealChildWindowFromPoint(HWND parent, POINT point);

// The default frame for the styles: the window rectangle that gives `rect`
// as client rectangle (classic metrics; menu bars add a menu line).
BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);

#define GetNextWindow GetWindow
