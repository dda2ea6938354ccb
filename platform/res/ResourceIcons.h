// Icons and cursors from resources and files: icon and cursor groups (the
// best image for the asked size, or for the system icon size at the current
// DPI), single images (DIB with AND mask, or PNG), .ico and .cur files, and
// the system's own icons (IDI_*) and cursors (IDC_*), drawn by the platform.
// LoadIcon and LoadCursor give shared images: DestroyIcon leaves them alive,
// and the same name answers the same handle for the program's life.
#pragma once

#include "platform/base/Types.h"
#include "platform/res/Resource.h"

#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
#define IDI_WINLOGO MAKEINTRESOURCE(32517)
#define IDI_SHIELD MAKEINTRESOURCE(32518)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK

#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)
#define IDC_APPSTARTING MAKEINTRESOURCE(32650)
#define IDC_HELP MAKEINTRESOURCE(32651)

// A null instance names the system images.
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);

// The id of the group entry that fits cx x cy best (0, 0: the system icon or
// cursor size); 0 for a malformed directory. The directory is trusted to
// hold the entries its count names.
int LookupIconIdFromDirectoryEx(PBYTE directory, BOOL icon, int cx, int cy, UINT flags);
int LookupIconIdFromDirectory(PBYTE directory, BOOL icon);
// One image of a group (for cursors, after its two hot-spot WORDs), scaled to
// cx x cy (0: its own size, LR_DEFAULTSIZE: the system size). version must
// be 0x00030000.
HICON CreateIconFromResourceEx(PBYTE bits, DWORD size, BOOL icon, DWORD version, int cx, int cy, UINT flags);
HICON CreateIconFromResource(PBYTE bits, DWORD size, BOOL icon, DWORD version);

#define LoadIcon LoadIconA
#define LoadCursor LoadCursorA
