// The namespace's folders. The desktop folder holds Home, the file system's
// root ("File System") and the entries of the user's desktop folder
// ("<home>/Desktop", whether it exists or not); every other folder is a
// host directory. Enumeration comes in CompareIDs order; names starting
// with "." are hidden. Display names for parsing are host paths ("/…");
// ParseDisplayName takes host paths and the backslash form.
#pragma once

#include "platform/shell/ShellTypes.h"

HRESULT SHGetDesktopFolder(IShellFolder** folder);
