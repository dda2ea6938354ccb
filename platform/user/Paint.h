// Painting and invalidation. Each window keeps an update region (window
// coordinates) with pending erase and frame flags; WM_PAINT is made up for a
// visible invalid window when its thread has nothing else to take. Window
// DCs draw into the top-level window's surface, clipped to the window's
// visible region (ancestors' client areas, WS_CLIPSIBLINGS, WS_CLIPCHILDREN,
// window regions); what they draw reaches the screen when the DC is released.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/user/WindowPos.h"

typedef struct tagPAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
} PAINTSTRUCT, *PPAINTSTRUCT, *LPPAINTSTRUCT;

#define RDW_INVALIDATE 0x0001u
#define RDW_INTERNALPAINT 0x0002u
#define RDW_ERASE 0x0004u
#define RDW_VALIDATE 0x0008u
#define RDW_NOINTERNALPAINT 0x0010u
#define RDW_NOERASE 0x0020u
#define RDW_NOCHILDREN 0x0040u
#define RDW_ALLCHILDREN 0x0080u
#define RDW_UPDATENOW 0x0100u
#define RDW_ERASENOW 0x0200u
#define RDW_FRAME 0x0400u
#define RDW_NOFRAME 0x0800u

#define DCX_WINDOW 0x00000001u
#define DCX_CACHE 0x00000002u
#define DCX_NORESETATTRS 0x00000004u
#define DCX_CLIPCHILDREN 0x00000008u
#define DCX_CLIPSIBLINGS 0x00000010u
#define DCX_PARENTCLIP 0x00000020u
#define DCX_EXCLUDERGN 0x00000040u
#define DCX_INTERSECTRGN 0x00000080u
#define DCX_INTERSECTUPDATE 0x00000200u
#define DCX_LOCKWINDOWUPDATE 0x00000400u
#define DCX_VALIDATE 0x00200000u

#define PRF_CHECKVISIBLE 0x00000001u
#define PRF_NONCLIENT 0x00000002u
#define PRF_CLIENT 0x00000004u
#define PRF_ERASEBKGND 0x00000008u
#define PRF_CHILDREN 0x00000010u
#define PRF_OWNED 0x00000020u
#define PW_CLIENTONLY 0x00000001u
#define PW_RENDERFULLCONTENT 0x00000002u

// Sends WM_NCPAINT when the frame is pending, validates the client part of
// the update region and sends WM_ERASEBKGND when an erase is pending
// (fErase tells whether it was left undone).
HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
BOOL ValidateRgn(HWND window, HRGN region);
BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
int GetUpdateRgn(HWND window, HRGN region, BOOL erase);
// Sends WM_PAINT now (parent first, then invalid children) when invalid.
BOOL UpdateWindow(HWND window);
BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags);
// One window at a time: it does not paint on screen until unlocked, then it
// is repainted as a whole. NULL unlocks.
BOOL LockWindowUpdate(HWND window);

HDC GetDC(HWND window);
HDC GetDCEx(HWND window, HRGN clip, DWORD flags);
HDC GetWindowDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
HWND WindowFromDC(HDC dc);
// Paints the window (frame, background, client, children) into `dc`
// through WM_PRINT.
BOOL PrintWindow(HWND window, HDC dc, UINT flags);

// Scrolls the client area's pixels and invalidates what was uncovered.
#define SW_SCROLLCHILDREN 0x0001u
#define SW_INVALIDATE 0x0002u
#define SW_ERASE 0x0004u
int ScrollWindowEx(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
                   LPRECT updateRect, UINT flags);
BOOL ScrollWindow(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip);
