// The Windows and system folders and the search for a file along the
// documented order. The Windows folder is the platform's own folder under
// the user's data folder ($XDG_DATA_HOME, else ~/.local/share, then
// "marlevo/Windows"); its "System32" folder holds a file for each built-in
// module whose icons ExtractIconEx reads ("shell32.dll", "imageres.dll").
// Both are made on first use. Paths come back in the Win32 form (with
// backslashes), which every file call maps back to the host.
#pragma once

#include <string>

#include "platform/base/Types.h"

// The folder's length without the NUL; when the buffer is short, the size
// needed with the NUL (nothing written); 0 when it cannot be made.
UINT GetWindowsDirectoryA(LPSTR buffer, UINT size);
UINT GetSystemDirectoryA(LPSTR buffer, UINT size);
// Finds the file (with the extension added when its name has none) in the
// folder list (';' separated) or, without one, in the program's folder,
// the current folder, the system folder, the Windows folder and the PATH
// folders, names matched without case. The length written (no NUL), or the
// size needed with the NUL when the buffer is short, or 0 with
// ERROR_FILE_NOT_FOUND; filePart (when given) points at the name in buffer.
DWORD SearchPathA(LPCSTR path, LPCSTR fileName, LPCSTR extension, DWORD size, LPSTR buffer, LPSTR* filePart);
#define GetWindowsDirectory GetWindowsDirectoryA
#define GetSystemDirectory GetSystemDirectoryA
#define SearchPath SearchPathA

namespace marlevo::shell {
// The host paths of the two folders, made when missing (empty when they cannot be).
std::string WindowsFolder();
std::string SystemFolder();
}  // namespace marlevo::shell
