// Layered windows and window regions. A layered window's surface is composed
// with a constant alpha, a colour key or, after UpdateLayeredWindow, its own
// premultiplied per-pixel alpha (such a window gets no WM_PAINT: its pixels
// are retained). Pointer input passes through pixels of alpha 0 and through
// WS_EX_TRANSPARENT layered windows. A window region clips drawing,
// composition and hit testing, the frame included.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/user/WindowPos.h"

#define LWA_COLORKEY 0x00000001u
#define LWA_ALPHA 0x00000002u
#define ULW_COLORKEY 0x00000001u
#define ULW_ALPHA 0x00000002u
#define ULW_OPAQUE 0x00000004u

BOOL SetLayeredWindowAttributes(HWND window, COLORREF key, BYTE alpha, DWORD flags);
BOOL GetLayeredWindowAttributes(HWND window, COLORREF* key, BYTE* alpha, DWORD* flags);
// Copies the source DC's pixels (a 32-bit premultiplied DIB with ULW_ALPHA)
// into the window's surface; position and size change when given.
BOOL UpdateLayeredWindow(HWND window, HDC screenDc, POINT* position, SIZE* size, HDC source, POINT* sourcePoint,
                         COLORREF key, BLENDFUNCTION* blend, DWORD flags);
// The window owns the region afterwards (window coordinates); NULL removes it.
int SetWindowRgn(HWND window, HRGN region, BOOL redraw);
// Copies the window's region into `region`; ERROR when it has none.
int GetWindowRgn(HWND window, HRGN region);
