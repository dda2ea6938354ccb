// Icons and cursors (colour image plus AND mask, or 32-bit images with their
// own alpha) and DrawState. Icon handles live in the GDI handle table, so a
// destroyed icon's handle is refused, but they are not GDI objects:
// GetObjectType answers 0 and DeleteObject refuses them. Included through Gdi.h.
#pragma once

#include "platform/base/Types.h"

typedef struct _ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
} ICONINFO, *PICONINFO;

#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003
#define DI_COMPAT 0x0004
#define DI_DEFAULTSIZE 0x0008
#define DI_NOMIRROR 0x0010

// The icon size DI_DEFAULTSIZE and DrawIcon use (the default profile's 96 DPI).
#define MARLEVO_DEFAULT_ICON_SIZE 32

// Copies the bitmaps: the caller keeps and deletes its own. Without a colour
// bitmap the mask is twice the icon's height (AND half on top, XOR half below).
HICON CreateIconIndirect(PICONINFO piconinfo);
BOOL DestroyIcon(HICON hIcon);
HICON CopyIcon(HICON hIcon);
// New bitmaps the caller deletes.
BOOL GetIconInfo(HICON hIcon, PICONINFO piconinfo);
BOOL DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT istepIfAniCur,
                HBRUSH hbrFlickerFreeDraw, UINT diFlags);
BOOL DrawIcon(HDC hDC, int X, int Y, HICON hIcon);
#define DestroyCursor DestroyIcon
#define CopyCursor CopyIcon

// ---- CopyImage ----
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#define LR_DEFAULTCOLOR 0x00000000u
#define LR_MONOCHROME 0x00000001u
#define LR_COPYRETURNORG 0x00000004u
#define LR_COPYDELETEORG 0x00000008u
#define LR_DEFAULTSIZE 0x00000040u
#define LR_CREATEDIBSECTION 0x00002000u
#define LR_COPYFROMRESOURCE 0x00004000u
#define LR_SHARED 0x00008000u

// A new bitmap, icon or cursor like the given one, resized to cx x cy (0: the
// image's own size; for icons and cursors with LR_DEFAULTSIZE, the default
// icon size). Bitmaps become device bitmaps, or with LR_CREATEDIBSECTION DIB
// sections of the source's depth, colour table and row order (bottom-up from
// a device bitmap); a DIB section copied at its own size stays one even
// without the flag. LR_MONOCHROME makes them one-bit. Same-size copies keep every byte (alpha and indexes);
// resizing filters colour images and samples masks. LR_COPYRETURNORG hands back
// the original when nothing would change; LR_COPYDELETEORG deletes the original
// once the copy exists; LR_COPYFROMRESOURCE scales the image at hand (no link
// back to its resource is kept). A handle of the wrong kind gives null.
HANDLE CopyImage(HANDLE h, UINT type, int cx, int cy, UINT flags);

// ---- DrawState ----
#define DST_COMPLEX 0x0000
#define DST_TEXT 0x0001
#define DST_PREFIXTEXT 0x0002
#define DST_ICON 0x0003
#define DST_BITMAP 0x0004
#define DSS_NORMAL 0x0000
#define DSS_UNION 0x0010
#define DSS_DISABLED 0x0020
#define DSS_MONO 0x0080
#define DSS_HIDEPREFIX 0x0200
#define DSS_PREFIXONLY 0x0400
#define DSS_RIGHT 0x8000

typedef BOOL(CALLBACK* DRAWSTATEPROC)(HDC hdc, LPARAM lData, WPARAM wData, int cx, int cy);

// Disabled images are embossed (highlight one pixel down-right, shadow on top)
// from their non-white pixels; mono ones take hbrFore. DSS_UNION answers FALSE.
BOOL DrawStateA(HDC hdc, HBRUSH hbrFore, DRAWSTATEPROC qfnCallBack, LPARAM lData, WPARAM wData, int x, int y,
                int cx, int cy, UINT uFlags);
#define DrawState DrawStateA
