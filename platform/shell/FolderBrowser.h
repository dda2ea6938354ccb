// The folder browser ("shell32.dll"): a modal dialog from the shell's own
// template showing the namespace as a tree view from the root (with the
// system's small icons; a folder's items are read when it first opens,
// and the items chosen by the dialog are opened to). The caller's callback
// hears BFFM_INITIALIZED,
// BFFM_SELCHANGED and BFFM_VALIDATEFAILEDA and may send the BFFM_SET*
// messages. The result is an absolute list from the shell allocator.
#pragma once

#include "platform/shell/ShellTypes.h"
#include "platform/user/Window.h"

typedef int(CALLBACK* BFFCALLBACK)(HWND window, UINT message, LPARAM parameter, LPARAM data);

typedef struct _browseinfoA {
    HWND hwndOwner;
    LPCITEMIDLIST pidlRoot;  // null: the desktop
    LPSTR pszDisplayName;    // MAX_PATH characters: the chosen item's name (empty when it would not fit)
    LPCSTR lpszTitle;
    UINT ulFlags;
    BFFCALLBACK lpfn;
    LPARAM lParam;
    int iImage;  // out: the system image list index
} BROWSEINFOA, *LPBROWSEINFOA;
typedef BROWSEINFOA BROWSEINFO;

#define BIF_RETURNONLYFSDIRS 0x00000001u
#define BIF_DONTGOBELOWDOMAIN 0x00000002u
#define BIF_STATUSTEXT 0x00000004u
#define BIF_RETURNFSANCESTORS 0x00000008u
#define BIF_EDITBOX 0x00000010u
#define BIF_VALIDATE 0x00000020u
#define BIF_NEWDIALOGSTYLE 0x00000040u
#define BIF_USENEWUI (BIF_NEWDIALOGSTYLE | BIF_EDITBOX)
#define BIF_NONEWFOLDERBUTTON 0x00000200u
#define BIF_BROWSEINCLUDEFILES 0x00004000u

#define BFFM_INITIALIZED 1
#define BFFM_SELCHANGED 2
#define BFFM_VALIDATEFAILEDA 3
#define BFFM_SETSTATUSTEXTA (WM_USER + 100)
#define BFFM_ENABLEOK (WM_USER + 101)
#define BFFM_SETSELECTIONA (WM_USER + 102)
#define BFFM_SETOKTEXT (WM_USER + 105)  // lParam: wide text
#define BFFM_SETEXPANDED (WM_USER + 106)  // wParam TRUE: lParam a wide path

LPITEMIDLIST SHBrowseForFolderA(LPBROWSEINFOA info);
