/*
 * Maps CSIDL numbers to host folders and converts between host paths and item-id lists. FolderPath
 * is the one table behind both the location and the path calls, and reads HOME and the XDG
 * variables afresh on each call. Lists are turned into text by PathOfIdList, and the exported
 * functions then fit that text into the caller's MAX_PATH buffer. An empty string is the internal
 * sign of failure throughout.
 */
#include "platform/shell/SpecialFolders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/CodePage.h"
#include "platform/base/Kernel.h"
#include "platform/base/Path.h"
#include "platform/shell/ItemIdList.h"
#include "platform/shell/ShellItems.h"

using namespace marlevo::shell;

namespace {

// The variable counts when it holds an absolute path. Unset, empty or relative values fall back to
// the folder under home: XDG_CONFIG_HOME="conf" still gives "<home>/.config".
std::string FromEnvironment(const char* variable, const char* homeRelative)
{
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') return value;
    return HomePath() + "/" + homeRelative;
}

// The host path of a CSIDL; empty for one this system does not know.
std::string FolderPath(int csidl)
{
    const std::string home = HomePath();
    // Drops the flag bits so that they do not disturb the choice: 0x801a, application data with
    // the create flag, becomes 0x001a.
    switch (csidl & ~CSIDL_FLAG_MASK) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
        return DesktopPath();
    case CSIDL_PROFILE:
        return home;
    case CSIDL_PERSONAL:
        return home + "/Documents";
    case CSIDL_MYMUSIC:
        return home + "/Music";
    case CSIDL_MYVIDEO:
        return home + "/Videos";
    case CSIDL_MYPICTURES:
        return home + "/Pictures";
    case CSIDL_TEMPLATES:
        return home + "/Templates";
    case CSIDL_DRIVES:
        return "/";
    case CSIDL_APPDATA:
        return FromEnvironment("XDG_CONFIG_HOME", ".config");
    case CSIDL_LOCAL_APPDATA:
        return FromEnvironment("XDG_DATA_HOME", ".local/share");
    case CSIDL_INTERNET_CACHE:
        return FromEnvironment("XDG_CACHE_HOME", ".cache");
    case CSIDL_FONTS:
        return FromEnvironment("XDG_DATA_HOME", ".local/share") + "/fonts";
    case CSIDL_RECENT:
        return FromEnvironment("XDG_DATA_HOME", ".local/share") + "/recently-used";
    case CSIDL_COMMON_APPDATA:
        return "/etc/xdg";
    default:
        return {};
    }
}

// Makes each parent in turn. The search starts at 1 to skip the leading slash: "/a/b" makes "/a"
// first, then the search finds no further slash and substr takes the whole path. A name that
// already exists is accepted, so repeated calls succeed.
bool MakeFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

// path must have room for MAX_PATH characters; the longest text accepted is one byte shorter,
// leaving space for the terminator.
bool CopyOut(const std::string& text, LPSTR path)
{
    path[0] = '\0';
    if (text.size() >= MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    std::memcpy(path, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace

std::string marlevo::shell::PathOfIdList(LPCITEMIDLIST list)
{
    ItemRecords records;
    if (list == nullptr || !ReadList(list, records)) return {};
    return RecordsPath(records);
}

HRESULT SHGetSpecialFolderLocation(HWND, int csidl, LPITEMIDLIST* list)
{
    if (list == nullptr) return E_INVALIDARG;
    *list = nullptr;
    const int folder = csidl & ~CSIDL_FLAG_MASK;
    // The desktop is the root of the namespace and is answered before any path is looked up.
    // CSIDL_DESKTOPDIRECTORY is not caught here, so it gives the records of the actual folder and
    // fails if that is missing.
    if (folder == CSIDL_DESKTOP) {
        *list = MakeList({});
        return *list != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    const std::string path = FolderPath(folder);
    if (path.empty()) return E_INVALIDARG;
    ItemRecords records;
    if (!PathRecords(path, records)) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    *list = MakeList(records);
    return *list != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT SHGetFolderPathA(HWND, int csidl, HANDLE, DWORD, LPSTR path)
{
    if (path == nullptr) return E_INVALIDARG;
    path[0] = '\0';
    const std::string folder = FolderPath(csidl);
    if (folder.empty()) return E_INVALIDARG;
    // Checked before MakeFolders so that a path too long to return creates nothing on disk. It
    // also means the CopyOut below cannot fail, which is why its result is not used.
    if (folder.size() >= MAX_PATH) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    if ((csidl & CSIDL_FLAG_CREATE) != 0 && !MakeFolders(folder)) return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
    CopyOut(folder, path);
    return S_OK;
}

// Folds create into the CSIDL as a flag. Without it, success does not mean that the folder exists.
BOOL SHGetSpecialFolderPathA(HWND owner, LPSTR path, int csidl, BOOL create)
{
    return SUCCEEDED(SHGetFolderPathA(owner, csidl | (create ? CSIDL_FLAG_CREATE : 0), nullptr, 0, path)) ? TRUE
                                                                                                         : FALSE;
}

BOOL SHGetPathFromIDListA(LPCITEMIDLIST list, LPSTR path)
{
    if (path == nullptr) return FALSE;
    path[0] = '\0';
    const std::string text = PathOfIdList(list);
    return !text.empty() && CopyOut(text, path) ? TRUE : FALSE;
}

BOOL SHGetPathFromIDListW(LPCITEMIDLIST list, LPWSTR path)
{
    if (path == nullptr) return FALSE;
    path[0] = u'\0';
    const std::string text = PathOfIdList(list);
    if (text.empty()) return FALSE;
    const std::u16string wide = Utf8ToUtf16(text);
    // The limit applies to UTF-16 units, not UTF-8 bytes, so a path with many non-ASCII letters
    // can fit here while the A version refuses it.
    if (wide.size() >= MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return FALSE;
    }
    std::memcpy(path, wide.c_str(), (wide.size() + 1) * sizeof(WCHAR));
    return TRUE;
}

// Null stands for an empty argument, a path PathRecords refuses and a failed allocation alike.
LPITEMIDLIST ILCreateFromPathA(LPCSTR path)
{
    if (path == nullptr || path[0] == '\0') return nullptr;
    ItemRecords records;
    if (!PathRecords(HostPath(path), records)) return nullptr;
    return MakeList(records);
}
