/*
 * Gives shell controls and file dialogs their path and file-name rules, together with a few
 * Explorer settings. Path equality rests on one normalised form, which ComparePaths builds and
 * FindPathIndex and the folder collection reuse, so a change there alters what counts as a
 * duplicate. Typed paths go through ResolveInputPath, which calls on the platform's full-path
 * function only for texts starting with a dot. The functions keep no state between calls.
 */
#include "toolkit/dialogs/shell/KTShellFunctions.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/Files.h"
#include "platform/shell/ItemIdList.h"
#include "platform/shell/SpecialFolders.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/frames/workspace/KTWorkspace.h"


namespace shellfunctions {
namespace {

constexpr char kExplorerAdvancedKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced";
// The position in this table is the index callers pass to ReadExplorerOption, so the order must
// not change, and kHiddenOption must point at "Hidden".
constexpr const char* kExplorerOptions[] = {"IconsOnly", "NavPaneExpandToCurrentFolder", "NavPaneShowAllFolders",
                                            "Hidden"};
constexpr int kHiddenOption = 3;
constexpr int kHiddenNotShown = 2;
constexpr char kIllegalNameChars[] = "<>:\"/\\|?*";
constexpr const char* kDeviceNames[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4",
                                        "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3",
                                        "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
constexpr char kDesktopSuffix[] = "\\Desktop";

// "C:/Temp" and "C:\Temp\" both become "C:\Temp\". Null and empty texts become a lone "\" and so
// equal the root. Just one separator is added and ".." is not resolved: this is a comparison of
// text, not of files.
CString NormalisedPath(LPCSTR path)
{
    CString text(path != nullptr ? path : "");
    text.Replace('/', '\\');
    if (text.IsEmpty() || text[text.GetLength() - 1] != '\\') text += '\\';
    return text;
}

BOOL EndsWithSeparator(const CString& text)
{
    return !text.IsEmpty() && (text[text.GetLength() - 1] == '\\' || text[text.GetLength() - 1] == '/');
}

BOOL PathExists(const CString& path)
{
    return ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

void AddFolderOnce(CStringArray& folders, const CString& folder)
{
    if (!folder.IsEmpty() && FindPathIndex(folders, folder) < 0) folders.Add(folder);
}

// The folder part of a file path (up to and including its last separator).
CString FolderOf(const CString& file)
{
    // "C:\Docs\a.txt" gives "C:\Docs\"; a bare name gives an empty text, which AddFolderOnce
    // drops.
    const int slash = std::max(file.ReverseFind('\\'), file.ReverseFind('/'));
    return slash >= 0 ? file.Left(slash + 1) : CString();
}

BOOL DesktopPath(CString& path)
{
    LPITEMIDLIST desktop = nullptr;
    if (FAILED(::SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desktop)) || desktop == nullptr) return FALSE;
    const std::string whole = marlevo::shell::PathOfIdList(desktop);
    ::ILFree(desktop);
    path = whole.c_str();
    return !whole.empty();
}

}  // namespace
}  // namespace shellfunctions

namespace shf = shellfunctions;

int ReadExplorerOption(int index)
{
    if (index < 0 || index >= int(std::size(shf::kExplorerOptions))) return 0;
    CKTRegistry registry(FALSE, TRUE);
    if (!registry.Open(shf::kExplorerAdvancedKey)) return 0;
    int value = 0;
    if (!registry.Read(shf::kExplorerOptions[index], value)) return 0;
    if (index == shf::kHiddenOption && value == shf::kHiddenNotShown) return 0;
    return value;
}

BOOL IsValidFileName(LPCSTR name)
{
    if (name == nullptr) return FALSE;
    // "." and ".." name the folder itself and its parent, never an item of it.
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return FALSE;
    if (std::strpbrk(name, shf::kIllegalNameChars) != nullptr) return FALSE;
    // Where char is signed, bytes above 127 are negative; the lower bound keeps them from counting
    // as control characters.
    for (const char* c = name; *c != '\0'; ++c)
        if (*c >= 1 && *c <= 31) return FALSE;
    for (const char* device : shf::kDeviceNames)
        if (CString(name).CompareNoCase(device) == 0) return FALSE;
    return TRUE;
}

BOOL ComparePaths(LPCSTR first, LPCSTR second)
{
    return shf::NormalisedPath(first).CompareNoCase(shf::NormalisedPath(second)) == 0;
}

int FindPathIndex(const CStringArray& paths, LPCSTR path)
{
    for (INT_PTR i = 0; i < paths.GetSize(); ++i)
        if (ComparePaths(paths[i], path)) return int(i);
    return -1;
}

void CollectGroupFolders(const KTShellFolderGroup& group, CStringArray& folders)
{
    // Replaces whatever the caller's array held. The fixed folders are copied as they are; only
    // the pinned and recent ones added after them are checked for duplicates.
    folders.Copy(group.folders);
    if (!group.recentItems) return;
    CKTWorkspace* workspace = CurrentWorkspace();
    if (workspace == nullptr) return;
    if (group.pinnedItems) {
        const CStringArray& pinned = workspace->GetPinnedList(FALSE);
        for (INT_PTR i = 0; i < pinned.GetSize(); ++i) shf::AddFolderOnce(folders, pinned[i]);
    }
    for (int i = 0; i < workspace->GetRecentFileCount(); ++i)
        shf::AddFolderOnce(folders, shf::FolderOf(workspace->GetRecentFilePath(i)));
}

CString FullPathName(LPCSTR text)
{
    if (text == nullptr || text[0] == '\0') return {};
    // asked first for the size, so that no length is cut
    const DWORD needed = ::GetFullPathNameA(text, 0, nullptr, nullptr);
    if (needed == 0) return {};
    std::vector<char> buffer(size_t(needed) + 1, '\0');
    // The first call counts the terminator, the second does not: for "C:\a\b" needed is 7, the
    // buffer 8 and length 6. A length that does not fit means the answer grew between the calls,
    // and no cut path is returned.
    const DWORD length = ::GetFullPathNameA(text, DWORD(buffer.size()), buffer.data(), nullptr);
    if (length == 0 || length >= buffer.size()) return {};
    return CString(buffer.data());
}

BOOL ResolveInputPath(CString& text, LPCSTR currentFolder, BOOL mustExist)
{
    if (text.IsEmpty()) return FALSE;
    CString folder(currentFolder != nullptr ? currentFolder : "");
    if (!shf::EndsWithSeparator(folder)) folder += '\\';
    CString result;
    // With the folder "C:\Docs", "D:\x" stays as it is, "..\a" becomes "C:\a", "\Temp" becomes
    // "C:\Temp" and "a.txt" becomes "C:\Docs\a.txt". The test for a leading dot sends relative
    // texts to the full-path call even if they hold a colon.
    if (text.GetLength() >= 2 && ((text.Find(':') >= 0 && text[0] != '.') || text.Left(2) == "\\\\")) {
        result = text;
    } else if (text[0] == '.') {
        result = FullPathName(folder + text);
    } else if (text[0] == '\\' || text[0] == '/') {
        // Paths here have no drive: a rooted text is the root's own path.
        const int colon = folder.Find(':');
        result = colon >= 0 ? folder.Left(colon + 1) + text : text;
    } else {
        result = folder + text;
    }
    if (result.IsEmpty()) return FALSE;
    if (mustExist && !shf::PathExists(result)) return FALSE;
    // Assigned only after all checks, so a FALSE return leaves the caller's text untouched.
    text = result;
    return TRUE;
}

BOOL MapToDesktopRelativePath(LPCSTR path, CString& relative)
{
    relative.Empty();
    CString desktop;
    if (path == nullptr || !shf::DesktopPath(desktop)) return FALSE;
    // The platform answers with host paths: both sides compare in the backslash form.
    desktop.Replace('/', '\\');
    const int suffix = int(std::strlen(shf::kDesktopSuffix));
    if (desktop.GetLength() <= suffix || desktop.Right(suffix) != shf::kDesktopSuffix) return FALSE;
    // For a desktop at "C:\Users\me\Desktop" the profile is "C:\Users\me". A path
    // "C:\Users\me\Desktop\a.txt" then gives "\a.txt", and "C:\Users\me\Docs" gives "\me\Docs".
    const CString profile = desktop.Left(desktop.GetLength() - suffix);
    CString full(path);
    full.Replace('/', '\\');
    if (full.GetLength() < profile.GetLength() || full.Left(profile.GetLength()).CompareNoCase(profile) != 0)
        return FALSE;
    const CString rest = full.Mid(profile.GetLength());
    CString result;
    if (rest.Left(suffix).CompareNoCase(shf::kDesktopSuffix) != 0) {
        const int slash = profile.ReverseFind('\\');
        result = "\\" + profile.Mid(slash + 1) + rest;
    } else {
        result = rest.Mid(suffix);
    }
    // The desktop folder itself, with or without a trailing separator, gives an empty text and
    // TRUE; only the return value tells this from a failure.
    if (result.GetLength() <= 1) result.Empty();
    relative = result;
    return TRUE;
}
