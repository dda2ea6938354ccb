#include "platform/shell/SystemFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/base/FileStat.h"
#include "platform/base/Kernel.h"
#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/shell/ShellItems.h"

namespace marlevo::shell {

namespace {

// The built-in modules that stand as files in the system folder.
constexpr const char* kModuleFiles[] = {"shell32.dll", "imageres.dll"};

// Creates parents before children, as mkdir makes one level at a time. Folders that exist are
// passed over, which lets WindowsFolder and SystemFolder call this every time.
bool MakeFolder(const std::string& path)
{
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

// Symbolic links are followed, so a link to a regular file counts. Folders do not, which keeps the
// search from stopping at a folder of the same name.
bool IsFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

UINT CopyFolder(const std::string& folder, LPSTR buffer, UINT size)
{
    if (folder.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    // Without a buffer there is no room, whatever size the caller passed.
    if (buffer == nullptr) size = 0;
    return UINT(marlevo::kernel::CopyPathResult(WindowsPath(folder), size, buffer));
}

// The folders searched without a folder list, in order.
std::vector<std::string> SearchFolders()
{
    std::vector<std::string> folders;
    char program[MAX_PATH] = {};
    if (GetModuleFileNameA(nullptr, program, MAX_PATH) > 0) {
        const std::string path = HostPath(program);
        // Cuts the program's name off: "/opt/app/run" gives "/opt/app".
        folders.push_back(path.substr(0, path.rfind('/')));
    }
    folders.push_back(".");
    folders.push_back(SystemFolder());
    folders.push_back(WindowsFolder());
    const char* value = std::getenv("PATH");
    const std::string list = value != nullptr ? value : "";
    for (size_t start = 0; start < list.size();) {
        size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        // Empty entries are skipped: "/bin::/usr/bin" adds two folders. The current folder is
        // already in the list from above.
        if (end > start) folders.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

// Splits at semicolons, as Windows folder lists do, and converts each entry with HostPath. Nothing
// is added to the caller's folders, so a file outside them is not found.
std::vector<std::string> GivenFolders(const char* path)
{
    std::vector<std::string> folders;
    const std::string list = path;
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        if (end > start) folders.push_back(HostPath(list.substr(start, end - start).c_str()));
        start = end + 1;
    }
    return folders;
}

}  // namespace

// An XDG_DATA_HOME that is not absolute is ignored. The result is empty if the folder cannot be
// made, and callers test for that.
std::string WindowsFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    const std::string base = data != nullptr && data[0] == '/' ? data : HomePath() + "/.local/share";
    const std::string folder = base + "/marlevo/Windows";
    return MakeFolder(folder) ? folder : std::string();
}

std::string SystemFolder()
{
    const std::string windows = WindowsFolder();
    if (windows.empty()) return {};
    const std::string folder = windows + "/System32";
    if (!MakeFolder(folder)) return {};
    for (const char* name : kModuleFiles) {
        const std::string file = folder + "/" + name;
        // Written when no regular file has the name, so an existing file keeps its contents. The
        // files let programs that look for these modules on disk find them.
        if (!IsFile(file)) std::ofstream(file) << "Built-in module: its resources are the platform's own.\n";
    }
    return folder;
}

}  // namespace marlevo::shell

UINT GetWindowsDirectoryA(LPSTR buffer, UINT size) { return marlevo::shell::CopyFolder(marlevo::shell::WindowsFolder(), buffer, size); }
UINT GetSystemDirectoryA(LPSTR buffer, UINT size) { return marlevo::shell::CopyFolder(marlevo::shell::SystemFolder(), buffer, size); }

DWORD SearchPathA(LPCSTR path, LPCSTR fileName, LPCSTR extension, DWORD size, LPSTR buffer, LPSTR* filePart)
{
    using namespace marlevo::shell;
    if (fileName == nullptr || fileName[0] == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string name = fileName;
    const size_t lastSeparator = name.find_last_of("\\/");
    const size_t dot = name.rfind('.');
    // The extension is added when the last part of the name has no dot. In "v1.2\tool" the dot is
    // at 2 and the separator at 4, so the dot belongs to the folder and "tool" still gets its
    // extension; "tool.txt" keeps its own.
    if (extension != nullptr && (dot == std::string::npos || (lastSeparator != std::string::npos && dot < lastSeparator)))
        name += extension;
    std::vector<std::string> candidates;
    if (lastSeparator != std::string::npos) {
        candidates.push_back(HostPath(name.c_str()));  // a path of its own is looked up as it stands
    } else {
        for (const std::string& folder : path != nullptr ? GivenFolders(path) : SearchFolders())
            candidates.push_back(HostPath((folder + "/" + name).c_str()));
    }
    for (const std::string& candidate : candidates) {
        // Candidates are in search order, so an earlier folder wins over a later one holding the
        // same name.
        if (!IsFile(candidate)) continue;
        std::error_code error;
        // Candidates from "." or a relative folder become full paths. Normalizing works on the
        // text alone and does not resolve symbolic links. If the current folder cannot be
        // determined, the candidate is returned as it was found.
        const std::filesystem::path absolute = std::filesystem::absolute(candidate, error).lexically_normal();
        const std::string answer = WindowsPath(error ? candidate : absolute.string());
        const DWORD result = marlevo::kernel::CopyPathResult(answer, buffer != nullptr ? size : 0, buffer);
        // A result below size means the whole path is in the buffer, so a pointer into it is
        // valid. In other cases *filePart is not written. For an answer ending in "\bin\tool.exe"
        // it points at "tool.exe".
        if (filePart != nullptr && buffer != nullptr && result < size)
            *filePart = buffer + answer.find_last_of('\\') + 1;
        return result;
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
}
