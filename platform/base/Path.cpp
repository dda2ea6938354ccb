// Path mapping with case-insensitive resolution of missing components.
#include <algorithm>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

#include "platform/base/Path.h"

namespace {

// Folders may hold many entries; a lookup never reads more than this.
constexpr size_t kMaxEntriesScanned = 1u << 20;

// lstat doesn't follow links, so a symbolic link whose target is gone still counts as an existing
// name.
bool Exists(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

std::string ToForwardSlashes(const char* winPath)
{
    std::string path(winPath);
    std::replace(path.begin(), path.end(), '\\', '/');
    const bool hasDrive = path.size() >= 2 && path[1] == ':' &&
                          ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    // What follows the drive is taken from the root, with or without a slash: "C:\data\x.ts" gives
    // "/data/x.ts", "C:x" gives "/x" and "C:" gives "/".
    if (hasDrive) {
        path.erase(0, 2);
        if (path.empty() || path[0] != '/')
            path.insert(0, "/");
    }
    return path;
}

// The name in `folder` equal to `component` ignoring ASCII case; "" when none.
std::string FindIgnoringCase(const std::string& folder, const std::string& component)
{
    // An empty folder is the start of a relative path, which means the current directory.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return {};
    std::string best;
    size_t scanned = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (++scanned > kMaxEntriesScanned)
            break;
        // readdir has no fixed order, so the smallest name in byte order is kept to make the
        // choice repeatable: "README.txt" wins over "Readme.txt".
        if (::strcasecmp(entry->d_name, component.c_str()) == 0 && (best.empty() || best > entry->d_name))
            best = entry->d_name;
    }
    ::closedir(dir);
    return best;
}

// Empty parts are kept so that joining with "/" restores the text: "a//b/" gives "a", "", "b", "".
// The loop runs while start equals the size to produce that last empty part.
std::vector<std::string> SplitComponents(const std::string& path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        parts.push_back(path.substr(start, end - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return parts;
}

}  // namespace

std::string HostPath(const char* winPath)
{
    if (!winPath)
        return {};
    const std::string path = ToForwardSlashes(winPath);
    // An exact match wins before any folder is read, so a differently cased neighbour can't take
    // its place.
    if (path.empty() || Exists(path))
        return path;

    const bool absolute = path[0] == '/';
    const std::vector<std::string> parts = SplitComponents(absolute ? path.substr(1) : path);
    std::string resolved = absolute ? "/" : "";
    bool searching = true;  // stops at the first component found in no case
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string component = parts[i];
        const bool special = component.empty() || component == "." || component == "..";
        // Each lookup uses the folder resolved so far, so corrections build up: with
        // "config/inputs.xml" on disk, "Config/Inputs.xml" first becomes "config/" and then finds
        // "inputs.xml" there. Once a component is missing there is no folder left to search, and
        // the rest is appended as written.
        if (searching && !special && !Exists(resolved + component)) {
            std::string match = FindIgnoringCase(resolved, component);
            if (match.empty())
                searching = false;
            else
                component = match;
        }
        resolved += component;
        if (i + 1 < parts.size())
            resolved += '/';
    }
    return resolved;
}

std::string HostPathToCreate(const char* winPath)
{
    if (!winPath)
        return {};
    const std::string path = ToForwardSlashes(winPath);
    const size_t slash = path.rfind('/');
    // An existing name or one ending in a slash has no new last name to protect, so HostPath
    // resolves it whole. A name without a folder is returned as written.
    if (path.empty() || Exists(path) || slash == std::string::npos || slash + 1 == path.size())
        return slash == std::string::npos ? path : HostPath(path.c_str());
    const std::string folder = slash == 0 ? "/" : HostPath(path.substr(0, slash).c_str()) + "/";
    // The last name skips the lookup, which is what keeps a differently cased file from being
    // chosen as the target.
    return folder + path.substr(slash + 1);
}

std::string HostPathText(const std::string& path)
{
    return ToForwardSlashes(path.c_str());
}

// No drive is added, so HostPath can take the result back: "/a/b" becomes "\a\b" and then "/a/b"
// again.
std::string WindowsPath(const std::string& hostPath)
{
    std::string path = hostPath;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}
