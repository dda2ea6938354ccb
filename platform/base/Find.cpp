// FindFirstFile / FindNextFile over a snapshot of the folder taken at the first call.
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

#include "platform/base/FileStat.h"
#include "platform/base/KernelObject.h"
#include "platform/base/Path.h"

namespace marlevo::kernel {
namespace {

// Caps a listing at 1048576 entries read. Entries beyond it are left out without an error.
constexpr size_t kMaxFolderEntries = 1u << 20;

// Folds only A to Z and does not depend on the locale, so bytes of non-ASCII characters must match
// exactly.
char FoldCase(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// "*" matches any run, "?" one character; ASCII letters match in either case.
bool MatchesPattern(const char* pattern, const char* name)
{
    // Only the latest "*" is remembered, so no recursion is needed. With "a*bc" and "abxbc", "*"
    // first takes nothing and "b" matches, then "c" fails against "x"; the star is widened one
    // character at a time until it covers "bx" and the final "bc" matches.
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*name) {
        if (*pattern == '*') {
            starPattern = ++pattern;
            starName = name;
        } else if (*pattern == '?' || (*pattern && FoldCase(*pattern) == FoldCase(*name))) {
            ++pattern;
            ++name;
        } else if (starPattern) {
            pattern = starPattern;
            name = ++starName;
        } else {
            return false;
        }
    }
    // The name is used up, and leftover stars may match nothing: "log*" accepts "log", while
    // "log?" does not.
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

// One running search. The names are fixed when it is created, but each entry's attributes are read
// when Next reaches it, so they can be newer than the list.
class FindObject : public KernelObject {
public:
    FindObject(std::string folder, std::vector<std::string> names)
        : KernelObject(ObjectKind::Find), m_folder(std::move(folder)), m_names(std::move(names))
    {
    }

    // Fills `data` with the next entry; false at the end.
    bool Next(WIN32_FIND_DATAA& data)
    {
        if (m_next >= m_names.size())
            return false;
        const std::string& name = m_names[m_next++];
        std::memset(&data, 0, sizeof data);
        struct stat info;
        WIN32_FILE_ATTRIBUTE_DATA attributes{};
        // Stands when stat fails, for instance because the file was deleted after the listing or
        // is a dangling link. The name is still returned, with zero times and size.
        attributes.dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
        if (::stat((m_folder + "/" + name).c_str(), &info) == 0)
            FillAttributeData(info, name, attributes);
        data.dwFileAttributes = attributes.dwFileAttributes;
        data.ftCreationTime = attributes.ftCreationTime;
        data.ftLastAccessTime = attributes.ftLastAccessTime;
        data.ftLastWriteTime = attributes.ftLastWriteTime;
        data.nFileSizeHigh = attributes.nFileSizeHigh;
        data.nFileSizeLow = attributes.nFileSizeLow;
        // The copy includes the NUL and cannot overrun, because ListMatches accepts only names
        // shorter than MAX_PATH.
        std::memcpy(data.cFileName, name.c_str(), name.size() + 1);
        return true;
    }

private:
    std::string m_folder;
    std::vector<std::string> m_names;
    size_t m_next = 0;
};

// Names of `folder` matching `pattern`, in case-insensitive name order.
bool ListMatches(const std::string& folder, const std::string& pattern, std::vector<std::string>& names)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return false;
    // Taken literally, "*.*" would demand a dot and miss "README". Only this exact pattern is
    // widened; "*.txt" keeps its meaning.
    const std::string effective = pattern == "*.*" ? "*" : pattern;
    size_t scanned = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (++scanned > kMaxFolderEntries)
            break;
        const size_t length = std::strlen(entry->d_name);
        if (length < MAX_PATH && MatchesPattern(effective.c_str(), entry->d_name))
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int order = ::strcasecmp(a.c_str(), b.c_str());
        // Names that differ only in case compare equal above, so the exact comparison gives "A"
        // and "a" a fixed order instead of leaving it to the sort.
        return order != 0 ? order < 0 : a < b;
    });
    return true;
}

}  // namespace
}  // namespace marlevo::kernel

using namespace marlevo::kernel;

HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data)
{
    if (!pattern || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const std::string text = pattern;
    const size_t separator = text.find_last_of("\\/");
    const std::string namePattern = separator == std::string::npos ? text : text.substr(separator + 1);
    std::string folder = separator == std::string::npos ? "." : HostPath(text.substr(0, separator + 1).c_str());
    if (folder.empty())
        folder = "/";
    if (namePattern.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::vector<std::string> names;
    if (!ListMatches(folder, namePattern, names)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // A folder that opens but has no match reports ERROR_FILE_NOT_FOUND, unlike one that cannot be
    // opened. It also means a FindObject starts with at least one name, so the first Next below
    // needs no check.
    if (names.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto find = std::make_shared<FindObject>(folder, std::move(names));
    find->Next(*data);
    return InsertHandle(find);
}

BOOL FindNextFileA(HANDLE handle, LPWIN32_FIND_DATAA data)
{
    auto find = LookupAs<FindObject>(handle, ObjectKind::Find);
    if (!find)
        return FALSE;
    if (!data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!find->Next(*data)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

BOOL FindClose(HANDLE handle)
{
    // The kind check comes first so that a handle of another kind, such as an open file, is
    // refused here and not closed.
    if (!LookupAs<FindObject>(handle, ObjectKind::Find))
        return FALSE;
    return CloseHandle(handle);
}
