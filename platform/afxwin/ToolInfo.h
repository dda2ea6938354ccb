// The tool record of tooltips, as window hit tests fill it (the tooltip
// control itself comes with the common controls).
#pragma once

#include <windows.h>

#ifndef MARLEVO_TOOLINFO_DEFINED
#define MARLEVO_TOOLINFO_DEFINED
typedef struct tagTOOLINFOA {
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;
    UINT_PTR uId;
    RECT rect;
    HINSTANCE hinst;
    LPSTR lpszText;
    LPARAM lParam;
    void* lpReserved;
} TTTOOLINFOA, *LPTTTOOLINFOA, TOOLINFOA, *LPTOOLINFOA;
typedef TTTOOLINFOA TOOLINFO;
typedef TTTOOLINFOA TTTOOLINFO;

#define TTF_IDISHWND 0x0001u
#define TTF_CENTERTIP 0x0002u
#define TTF_RTLREADING 0x0004u
#define TTF_SUBCLASS 0x0010u
#define TTF_TRACK 0x0020u
#define TTF_ABSOLUTE 0x0080u
#define TTF_TRANSPARENT 0x0100u
#define TTF_PARSELINKS 0x1000u
#define TTF_DI_SETITEM 0x8000u
#define LPSTR_TEXTCALLBACKA ((LPSTR)(INT_PTR)-1)
#define LPSTR_TEXTCALLBACK LPSTR_TEXTCALLBACKA
#endif

// The class library's own tool flags: the tool is not a button (no click
// closes the tip), its text was allocated by the hit test.
#define TTF_NOTBUTTON 0x80000000u
#define TTF_ALWAYSTIP 0x40000000u

// Frees text a hit test allocated (malloc) and marks it gone; leaves the
// callback marker and null alone.
void AfxFreeToolInfoText(TOOLINFOA* toolInfo);
