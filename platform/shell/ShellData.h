// Smaller facts of namespace items: find data and description ids
// (SHGetDataFromIDList), and the plain auto-completion of edits
// (SHAutoComplete, AutoSuggest.h).
#pragma once

#include "platform/base/Files.h"
#include "platform/shell/ShellTypes.h"
#include "platform/user/Window.h"

#define SHGDFIL_FINDDATA 1
#define SHGDFIL_NETRESOURCE 2
#define SHGDFIL_DESCRIPTIONID 3

#define SHDID_ROOT_REGITEM 1
#define SHDID_FS_FILE 2
#define SHDID_FS_DIRECTORY 3
#define SHDID_FS_OTHER 4
#define SHDID_COMPUTER_FIXED 11

typedef struct _SHDESCRIPTIONID {
    DWORD dwDescriptionId;
    CLSID clsid;  // CLSID_NULL: no item of this shell is a special class folder
} SHDESCRIPTIONID, *LPSHDESCRIPTIONID;

#define SHACF_DEFAULT 0x00000000u
#define SHACF_FILESYSTEM 0x00000001u
#define SHACF_FILESYS_DIRS 0x00000020u
#define SHACF_URLHISTORY 0x00000002u
#define SHACF_URLMRU 0x00000004u
#define SHACF_USETAB 0x00000008u
#define SHACF_AUTOSUGGEST_FORCE_ON 0x10000000u
#define SHACF_AUTOSUGGEST_FORCE_OFF 0x20000000u
#define SHACF_AUTOAPPEND_FORCE_ON 0x40000000u
#define SHACF_AUTOAPPEND_FORCE_OFF 0x80000000u

// The item is a child list of the folder. E_INVALIDARG for a malformed
// item, a short buffer or an unknown format.
HRESULT SHGetDataFromIDListA(IShellFolder* folder, LPCITEMIDLIST item, int format, void* data, int size);
HRESULT SHAutoComplete(HWND edit, DWORD flags);
