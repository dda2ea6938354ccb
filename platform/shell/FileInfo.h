// Facts about one file or namespace item: display name, type name, SFGAO
// attributes, icon and system image list index. Names that do not fit the
// record's fields (260 and 80 bytes) make the call fail, never get cut.
#pragma once

#include "platform/base/Files.h"
#include "platform/shell/ShellTypes.h"
#include "platform/user/Window.h"

typedef struct _SHFILEINFOA {
    HICON hIcon;     // SHGFI_ICON: the caller destroys it
    int iIcon;       // index in the system image list
    DWORD dwAttributes;
    CHAR szDisplayName[MAX_PATH];
    CHAR szTypeName[80];
} SHFILEINFOA;
typedef SHFILEINFOA SHFILEINFO;

#define SHGFI_ICON 0x000000100u
#define SHGFI_DISPLAYNAME 0x000000200u
#define SHGFI_TYPENAME 0x000000400u
#define SHGFI_ATTRIBUTES 0x000000800u
#define SHGFI_ICONLOCATION 0x000001000u
#define SHGFI_EXETYPE 0x000002000u
#define SHGFI_SYSICONINDEX 0x000004000u
#define SHGFI_LINKOVERLAY 0x000008000u
#define SHGFI_SELECTED 0x000010000u
#define SHGFI_ATTR_SPECIFIED 0x000020000u
#define SHGFI_LARGEICON 0x000000000u
#define SHGFI_SMALLICON 0x000000001u
#define SHGFI_OPENICON 0x000000002u
#define SHGFI_SHELLICONSIZE 0x000000004u
#define SHGFI_PIDL 0x000000008u
#define SHGFI_USEFILEATTRIBUTES 0x000000010u
#define SHGFI_ADDOVERLAYS 0x000000020u
#define SHGFI_OVERLAYINDEX 0x000000040u

// path: a host or backslash path, or with SHGFI_PIDL an absolute item-id
// list. With SHGFI_SYSICONINDEX the answer is the system image list (small
// with SHGFI_SMALLICON); otherwise non-zero on success, 0 on failure.
DWORD_PTR SHGetFileInfoA(LPCSTR path, DWORD fileAttributes, SHFILEINFOA* info, UINT infoSize, UINT flags);
