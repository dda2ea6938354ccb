// The user's special folders by CSIDL and the host paths of item-id lists.
// Folders live where the freedesktop layout puts them under HOME:
// the desktop "<home>/Desktop", documents "<home>/Documents", application
// data under XDG_CONFIG_HOME or "<home>/.config", and so on. Buffers are
// MAX_PATH characters; a path that does not fit fails and leaves the
// buffer empty rather than cut. A host path may be far longer than that:
// marlevo::shell::PathOfIdList gives it whole, and the callers that are
// not bound to a caller's fixed buffer go through it.
#pragma once

#include <string>

#include "platform/shell/ShellTypes.h"

#define CSIDL_DESKTOP 0x0000
#define CSIDL_PROGRAMS 0x0002
#define CSIDL_PERSONAL 0x0005
#define CSIDL_MYDOCUMENTS CSIDL_PERSONAL
#define CSIDL_FAVORITES 0x0006
#define CSIDL_STARTUP 0x0007
#define CSIDL_RECENT 0x0008
#define CSIDL_SENDTO 0x0009
#define CSIDL_STARTMENU 0x000b
#define CSIDL_MYMUSIC 0x000d
#define CSIDL_MYVIDEO 0x000e
#define CSIDL_DESKTOPDIRECTORY 0x0010
#define CSIDL_DRIVES 0x0011
#define CSIDL_FONTS 0x0014
#define CSIDL_TEMPLATES 0x0015
#define CSIDL_APPDATA 0x001a
#define CSIDL_LOCAL_APPDATA 0x001c
#define CSIDL_INTERNET_CACHE 0x0020
#define CSIDL_COMMON_APPDATA 0x0023
#define CSIDL_MYPICTURES 0x0027
#define CSIDL_PROFILE 0x0028
#define CSIDL_FLAG_CREATE 0x8000
#define CSIDL_FLAG_MASK 0xFF00

#define SHGFP_TYPE_CURRENT 0
#define SHGFP_TYPE_DEFAULT 1

// The folder's item-id list (the desktop's is the empty list); E_INVALIDARG
// for an unknown CSIDL, a missing folder HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND).
// The desktop answers whether its folder exists or not.
HRESULT SHGetSpecialFolderLocation(HWND owner, int csidl, LPITEMIDLIST* list);
// The folder's host path; with CSIDL_FLAG_CREATE the folder (and its parents) is made.
HRESULT SHGetFolderPathA(HWND owner, int csidl, HANDLE token, DWORD flags, LPSTR path);
BOOL SHGetSpecialFolderPathA(HWND owner, LPSTR path, int csidl, BOOL create);
// The host path of a list ("/…") in a MAX_PATH buffer: FALSE for a malformed
// list, and for a path that does not fit (empty buffer, last error
// ERROR_FILENAME_EXCED_RANGE).
BOOL SHGetPathFromIDListA(LPCITEMIDLIST list, LPSTR path);
BOOL SHGetPathFromIDListW(LPCITEMIDLIST list, LPWSTR path);
// The list of an existing host or backslash path (what the desktop's ParseDisplayName gives).
LPITEMIDLIST ILCreateFromPathA(LPCSTR path);

namespace marlevo::shell {
// The whole host path of a list, however long; empty for a malformed list.
std::string PathOfIdList(LPCITEMIDLIST list);
}  // namespace marlevo::shell
