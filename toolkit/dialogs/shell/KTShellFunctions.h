// What the shell-aware controls and the file dialog share besides the
// services object: Explorer options from the registry, file-name and path
// checks, the folders a shell tree group lists, typed paths made full, and
// a path's place below the desktop.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/mfc/Array.h"
#include "platform/mfc/CString.h"

// One folder group at the top of a shell tree.
struct KTShellFolderGroup {
    CStringArray folders;      // the fixed folders, in order
    BOOL recentItems = FALSE;  // add the folders of recent files
    BOOL pinnedItems = FALSE;  // add the workspace's pinned folders first
    CString name;              // the heading's text
    int image = -1;            // the heading's image; negative: the default
    BOOL expanded = FALSE;     // the heading starts expanded
};

// Explorer's options: 0 "IconsOnly", 1 "NavPaneExpandToCurrentFolder",
// 2 "NavPaneShowAllFolders", 3 "Hidden" (whose 2 counts as 0); missing
// values and other indexes give 0.
int ReadExplorerOption(int index);
// FALSE for a name holding one of <>:"/\|?* or a control character, and for
// the device names (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, any case).
BOOL IsValidFileName(LPCSTR name);
// Equal ignoring case, '/' and '\' alike, with or without a trailing separator.
BOOL ComparePaths(LPCSTR first, LPCSTR second);
// The first entry equal by ComparePaths; -1 when none.
int FindPathIndex(const CStringArray& paths, LPCSTR path);
// The group's fixed folders; with recent items also the workspace's pinned
// folders (with pinned items) and the folders of the recent files, each once.
void CollectGroupFolders(const KTShellFolderGroup& group, CStringArray& folders);
// The text made absolute by the platform's full-path call, whole however
// long (in the platform's form); empty when that call fails.
CString FullPathName(LPCSTR text);
// A typed path made full against the current folder: a text with ':' or
// starting with "\\" as it stands, ".." forms through the full-path call, a
// rooted text on the folder's drive (the text itself when the folder has
// none), anything else below the folder. TRUE with the text replaced.
BOOL ResolveInputPath(CString& text, LPCSTR currentFolder, BOOL mustExist);
// The path below the desktop's user-folder item: the desktop's own items
// as "\name", the rest of the profile as "\<profile name>\...". FALSE (and
// empty) outside the profile or when the desktop folder is not
// "<profile>\Desktop".
BOOL MapToDesktopRelativePath(LPCSTR path, CString& relative);
