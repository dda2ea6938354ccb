// System metrics, colours and parameters, monitors and DPI. Values come from
// the user profile (the reference system's standard values at 96 DPI by
// default); tests switch profile entries through SystemProfile.h.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/user/WindowPos.h"

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
// An alias, not a metric of its own: index 7 under a second name, so a switch cannot list both as
// cases.
#define SM_CXFIXEDFRAME SM_CXDLGFRAME
#define SM_CYFIXEDFRAME SM_CYDLGFRAME
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_MOUSEPRESENT 19
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_SWAPBUTTON 23
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXSIZEFRAME SM_CXFRAME
#define SM_CYSIZEFRAME SM_CYFRAME
#define SM_CXMINTRACK 34
#define SM_CYMINTRACK 35
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CXICONSPACING 38
#define SM_CYICONSPACING 39
#define SM_MENUDROPALIGNMENT 40
#define SM_DBCSENABLED 42
#define SM_CMOUSEBUTTONS 43
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SM_CYSMCAPTION 51
#define SM_CXSMSIZE 52
#define SM_CYSMSIZE 53
#define SM_CXMENUSIZE 54
#define SM_CYMENUSIZE 55
#define SM_CXMINIMIZED 57
#define SM_CYMINIMIZED 58
#define SM_CXMAXTRACK 59
#define SM_CYMAXTRACK 60
#define SM_CXMAXIMIZED 61
#define SM_CYMAXIMIZED 62
#define SM_CXDRAG 68
#define SM_CYDRAG 69
#define SM_CXMENUCHECK 71
#define SM_CYMENUCHECK 72
#define SM_MOUSEWHEELPRESENT 75
// The virtual screen is the bounding box of the monitors, and the primary monitor's corner is (0,
// 0), so this origin is negative when a monitor lies left of or above the primary one.
#define SM_XVIRTUALSCREEN 76
#define SM_YVIRTUALSCREEN 77
#define SM_CXVIRTUALSCREEN 78
#define SM_CYVIRTUALSCREEN 79
#define SM_CMONITORS 80
#define SM_SAMEDISPLAYFORMAT 81
#define SM_CXFOCUSBORDER 83
#define SM_CYFOCUSBORDER 84
#define SM_CXPADDEDBORDER 92
#define SM_REMOTESESSION 0x1000

// The COLOR_* indexes, GetSysColor, GetSysColorBrush and SetSysColors are declared
// with the drawing helpers (platform/gdi/UserDraw.h, through Gdi.h) and defined in
// SystemMetrics.cpp, beside the profile they read.

#define SPI_GETBEEP 0x0001u
#define SPI_GETKEYBOARDDELAY 0x0016u
#define SPI_GETSCREENSAVETIMEOUT 0x000Eu
#define SPI_SETSCREENSAVETIMEOUT 0x000Fu
#define SPI_GETSCREENSAVEACTIVE 0x0010u
#define SPI_GETICONTITLELOGFONT 0x001Fu
#define SPI_GETDRAGFULLWINDOWS 0x0026u
#define SPI_GETNONCLIENTMETRICS 0x0029u
// Here the setter has the lower number: 0x2F sets and 0x30 reads, while for high contrast 0x42
// reads and 0x43 sets. The power timeouts lie two apart (0x4F reads, 0x51 sets), so no fixed
// offset turns an action into its counterpart.
#define SPI_SETWORKAREA 0x002Fu
#define SPI_GETWORKAREA 0x0030u
#define SPI_GETHIGHCONTRAST 0x0042u
#define SPI_SETHIGHCONTRAST 0x0043u
#define SPI_GETLOWPOWERTIMEOUT 0x004Fu
#define SPI_GETPOWEROFFTIMEOUT 0x0050u
#define SPI_SETLOWPOWERTIMEOUT 0x0051u
#define SPI_SETPOWEROFFTIMEOUT 0x0052u
#define SPI_GETMOUSEHOVERWIDTH 0x0062u
#define SPI_GETMOUSEHOVERHEIGHT 0x0064u
#define SPI_GETMOUSEHOVERTIME 0x0066u
#define SPI_GETWHEELSCROLLLINES 0x0068u
#define SPI_GETWHEELSCROLLCHARS 0x006Cu
#define SPI_GETMENUANIMATION 0x1002u
#define SPI_SETMENUANIMATION 0x1003u
#define SPI_GETCOMBOBOXANIMATION 0x1004u
#define SPI_GETLISTBOXSMOOTHSCROLLING 0x1006u
#define SPI_GETGRADIENTCAPTIONS 0x1008u
#define SPI_GETKEYBOARDCUES 0x100Au
// Menu underlines and keyboard cues are one setting under two names, so a switch needs a single
// case for both.
#define SPI_GETMENUUNDERLINES SPI_GETKEYBOARDCUES
#define SPI_SETKEYBOARDCUES 0x100Bu
#define SPI_SETMENUUNDERLINES SPI_SETKEYBOARDCUES
#define SPI_GETMENUFADE 0x1012u
#define SPI_SETMENUFADE 0x1013u
#define SPI_GETSELECTIONFADE 0x1014u
#define SPI_GETTOOLTIPANIMATION 0x1016u
#define SPI_GETFLATMENU 0x1022u
#define SPI_GETDROPSHADOW 0x1024u
#define SPI_GETUIEFFECTS 0x103Eu
#define SPI_GETCLIENTAREAANIMATION 0x1042u
#define SPI_GETCARETWIDTH 0x2006u
#define SPI_GETFOCUSBORDERWIDTH 0x200Eu
#define SPI_GETFOCUSBORDERHEIGHT 0x2010u

// Separate bits that a caller can combine: 0x1 | 0x2 asks for both the profile update and the
// change notice.
#define SPIF_UPDATEINIFILE 0x0001u
#define SPIF_SENDCHANGE 0x0002u

#define HCF_HIGHCONTRASTON 0x00000001u

// As in Win32, the caller fills cbSize with the size of the struct before asking through
// SPI_GETNONCLIENTMETRICS; the size tells which layout the buffer has.
typedef struct tagNONCLIENTMETRICSA {
    UINT cbSize;
    int iBorderWidth;
    int iScrollWidth;
    int iScrollHeight;
    int iCaptionWidth;
    int iCaptionHeight;
    LOGFONTA lfCaptionFont;
    int iSmCaptionWidth;
    int iSmCaptionHeight;
    LOGFONTA lfSmCaptionFont;
    int iMenuWidth;
    int iMenuHeight;
    LOGFONTA lfMenuFont;
    LOGFONTA lfStatusFont;
    LOGFONTA lfMessageFont;
    int iPaddedBorderWidth;
} NONCLIENTMETRICSA, *PNONCLIENTMETRICSA, *LPNONCLIENTMETRICSA;
typedef NONCLIENTMETRICSA NONCLIENTMETRICS;

typedef struct tagHIGHCONTRASTA {
    UINT cbSize;
    DWORD dwFlags;
    LPSTR lpszDefaultScheme;
} HIGHCONTRASTA, *LPHIGHCONTRASTA;
typedef HIGHCONTRASTA HIGHCONTRAST;

// What the MonitorFrom calls give when the window, point or rectangle touches no monitor: null,
// the primary monitor or the nearest one.
#define MONITOR_DEFAULTTONULL 0x00000000u
#define MONITOR_DEFAULTTOPRIMARY 0x00000001u
#define MONITOR_DEFAULTTONEAREST 0x00000002u
#define MONITORINFOF_PRIMARY 0x00000001u
#define CCHDEVICENAME 32

typedef struct tagMONITORINFO {
    DWORD cbSize;
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags;
} MONITORINFO, *LPMONITORINFO;

// Begins with the same four fields in the same order as MONITORINFO, so its address can be passed
// to GetMonitorInfoA as an LPMONITORINFO; cbSize is then the only sign that szDevice is there to
// be filled. Keep the two structs in step.
typedef struct tagMONITORINFOEXA {
    DWORD cbSize;
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags;
    CHAR szDevice[CCHDEVICENAME];
} MONITORINFOEXA, *LPMONITORINFOEXA;
typedef MONITORINFOEXA MONITORINFOEX;

// Returning FALSE ends the enumeration; data is the caller's own value, handed through from
// EnumDisplayMonitors.
typedef BOOL(CALLBACK* MONITORENUMPROC)(HMONITOR monitor, HDC dc, LPRECT rect, LPARAM data);

MARLEVO_DECLARE_HANDLE(DPI_AWARENESS_CONTEXT);
// Not interchangeable with the context handles below: -1 is INVALID here but the unaware context
// there, so convert with GetAwarenessFromDpiAwarenessContext instead of casting.
typedef enum DPI_AWARENESS {
    DPI_AWARENESS_INVALID = -1,
    DPI_AWARENESS_UNAWARE = 0,
    DPI_AWARENESS_SYSTEM_AWARE = 1,
    DPI_AWARENESS_PER_MONITOR_AWARE = 2
} DPI_AWARENESS;
// Contexts are marker values, not addresses, and must not be dereferenced. The step through
// intptr_t widens the negative number to pointer size before it becomes a handle.
#define DPI_AWARENESS_CONTEXT_UNAWARE ((DPI_AWARENESS_CONTEXT)(intptr_t)-1)
#define DPI_AWARENESS_CONTEXT_SYSTEM_AWARE ((DPI_AWARENESS_CONTEXT)(intptr_t)-2)
#define DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE ((DPI_AWARENESS_CONTEXT)(intptr_t)-3)
#define DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2 ((DPI_AWARENESS_CONTEXT)(intptr_t)-4)
// The density of 100% scaling. A size scales by dpi / 96: 36 pixels at 96 DPI become 54 at 144.
#define USER_DEFAULT_SCREEN_DPI 96

#define WM_DPICHANGED_BEFOREPARENT 0x02E2u
#define WM_DPICHANGED_AFTERPARENT 0x02E3u
#define WM_SYSCOLORCHANGE 0x0015u

int GetSystemMetrics(int index);
// Makes the right button the primary one (TRUE) or the left one again; the
// previous setting. Buttons pressed from then on send the swapped messages.
BOOL SwapMouseButton(BOOL swap);
int GetSystemMetricsForDpi(int index, UINT dpi);
BOOL SystemParametersInfoA(UINT action, UINT uiParam, LPVOID pvParam, UINT winIni);
BOOL SystemParametersInfoForDpi(UINT action, UINT uiParam, LPVOID pvParam, UINT winIni, UINT dpi);
// Grows a wanted client rectangle in place to the window rectangle that holds it, so a client area
// at (0, 0) can come back with a negative left and top.
BOOL AdjustWindowRectExForDpi(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle, UINT dpi);

HMONITOR MonitorFromWindow(HWND window, DWORD flags);
HMONITOR MonitorFromPoint(POINT point, DWORD flags);
HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags);
BOOL GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info);
BOOL EnumDisplayMonitors(HDC dc, LPCRECT clip, MONITORENUMPROC procedure, LPARAM data);

// The display devices: with no device name, adapter `index` of the desktop,
// one per monitor ("\\.\DISPLAYn", n as in GetMonitorInfoA's device name);
// with an adapter's name, the monitor it drives (index 0 only).
#define DISPLAY_DEVICE_ATTACHED_TO_DESKTOP 0x00000001u
// Shares bit 0x1 with DISPLAY_DEVICE_ATTACHED_TO_DESKTOP: it reads as attached for an adapter and
// as active for a monitor, so its meaning depends on which query filled StateFlags.
#define DISPLAY_DEVICE_ACTIVE 0x00000001u
#define DISPLAY_DEVICE_PRIMARY_DEVICE 0x00000004u
typedef struct _DISPLAY_DEVICEA {
    DWORD cb;
    CHAR DeviceName[32];
    CHAR DeviceString[128];
    DWORD StateFlags;
    CHAR DeviceID[128];
    CHAR DeviceKey[128];
} DISPLAY_DEVICEA, *PDISPLAY_DEVICEA, *LPDISPLAY_DEVICEA;
BOOL EnumDisplayDevicesA(LPCSTR device, DWORD index, PDISPLAY_DEVICEA info, DWORD flags);

// The process is system-aware by default: windows answer the system DPI
// (the primary monitor's); per-monitor awareness makes them answer their
// monitor's and brings WM_DPICHANGED when they move between monitors.
BOOL SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT context);
DPI_AWARENESS_CONTEXT GetThreadDpiAwarenessContext();
DPI_AWARENESS_CONTEXT GetWindowDpiAwarenessContext(HWND window);
DPI_AWARENESS GetAwarenessFromDpiAwarenessContext(DPI_AWARENESS_CONTEXT context);
BOOL AreDpiAwarenessContextsEqual(DPI_AWARENESS_CONTEXT first, DPI_AWARENESS_CONTEXT second);
UINT GetDpiForWindow(HWND window);
UINT GetDpiForSystem();

// A text macro: wherever this header is included, the plain name becomes the ANSI one, even when
// it names a member of some class.
#define GetMonitorInfo GetMonitorInfoA
#define SystemParametersInfo SystemParametersInfoA
