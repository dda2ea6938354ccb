// File operations on lists of paths (double-NUL lists of host or
// backslash paths). Deleting with FOF_ALLOWUNDO moves each item to the
// user's trash (the freedesktop layout: "files" and "info" under
// $XDG_DATA_HOME/Trash, each item with its ".trashinfo"); an item that
// cannot be trashed stays where it is and the operation fails, it is never
// deleted for good instead. A delete without FOF_NOCONFIRMATION asks the
// caller's window first, and only Yes goes on; where no one can answer,
// nothing is deleted.
#pragma once

#include <string>

#include "platform/user/Window.h"

#define FO_MOVE 0x0001
#define FO_COPY 0x0002
#define FO_DELETE 0x0003
#define FO_RENAME 0x0004

typedef WORD FILEOP_FLAGS;
#define FOF_MULTIDESTFILES 0x0001
#define FOF_CONFIRMMOUSE 0x0002
#define FOF_SILENT 0x0004
#define FOF_RENAMEONCOLLISION 0x0008
#define FOF_NOCONFIRMATION 0x0010
#define FOF_WANTMAPPINGHANDLE 0x0020
#define FOF_ALLOWUNDO 0x0040
#define FOF_FILESONLY 0x0080
#define FOF_SIMPLEPROGRESS 0x0100
#define FOF_NOCONFIRMMKDIR 0x0200
#define FOF_NOERRORUI 0x0400
#define FOF_NOCOPYSECURITYATTRIBS 0x0800
#define FOF_NORECURSION 0x1000
#define FOF_NO_UI (FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_NOCONFIRMMKDIR)

#ifndef ERROR_CANCELLED
#define ERROR_CANCELLED 1223u
#endif

typedef struct _SHFILEOPSTRUCTA {
    HWND hwnd;
    UINT wFunc;
    LPCSTR pFrom;  // double-NUL list
    LPCSTR pTo;    // a folder, or a double-NUL list with FOF_MULTIDESTFILES
    FILEOP_FLAGS fFlags;
    BOOL fAnyOperationsAborted;  // out: the question was not answered Yes
    LPVOID hNameMappings;
    LPCSTR lpszProgressTitle;
} SHFILEOPSTRUCTA, *LPSHFILEOPSTRUCTA;
typedef SHFILEOPSTRUCTA SHFILEOPSTRUCT;
typedef LPSHFILEOPSTRUCTA LPSHFILEOPSTRUCT;

// 0 on success; otherwise a Win32 error code (ERROR_FILE_NOT_FOUND,
// ERROR_ACCESS_DENIED, ERROR_CANCELLED, ERROR_INVALID_PARAMETER, ...).
int SHFileOperationA(LPSHFILEOPSTRUCTA operation);

namespace marlevo::shell {
// The trash folder of the current user: $XDG_DATA_HOME/Trash or <home>/.local/share/Trash.
std::string TrashFolder();
}  // namespace marlevo::shell
