// Images from resources and files. LoadBitmap makes a device bitmap (32-bit,
// or monochrome for a 1-bit image); LoadImage makes a device bitmap or, with
// LR_CREATEDIBSECTION, a DIB section in the image's own format, and loads
// icons and cursors (see ResourceIcons.h). LR_LOADMAP3DCOLORS gives the greys
// 0x808080, 0xC0C0C0 and 0xDFDFDF of a bitmap the 3-D shadow, face and light
// system colours (in the colour table, or in the pixels of 24- and 32-bit
// images); LR_LOADTRANSPARENT gives the first stored pixel's table entry the
// window colour. Resizing a bitmap (cx, cy not 0) is not offered and fails
// with ERROR_NOT_SUPPORTED.
#pragma once

#include "platform/base/Types.h"

#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2

#define LR_DEFAULTCOLOR 0x00000000u
#define LR_MONOCHROME 0x00000001u
#define LR_LOADFROMFILE 0x00000010u
#define LR_LOADTRANSPARENT 0x00000020u
#define LR_DEFAULTSIZE 0x00000040u
#define LR_LOADMAP3DCOLORS 0x00001000u
#define LR_CREATEDIBSECTION 0x00002000u
#define LR_SHARED 0x00008000u
#define LR_COPYDELETEORG 0x00000008u

#ifndef ERROR_NOT_SUPPORTED
#define ERROR_NOT_SUPPORTED 50u
#endif
#ifndef ERROR_INVALID_DATA
#define ERROR_INVALID_DATA 13u
#endif

HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name);
// cx and cy must be 0 (the image's own size) for bitmaps. For icons and
// cursors 0 is the image's own size, or the system size with LR_DEFAULTSIZE.
HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags);

// CopyImage (copies, resized or converted) is declared with the icons in gdi/Icon.h.

#define LoadBitmap LoadBitmapA
#define LoadImage LoadImageA
