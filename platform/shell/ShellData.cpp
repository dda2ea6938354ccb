/*
 * Answers questions about a folder's item by turning it into a host path and asking the file
 * system. SHGetDataFromIDListA fills a local structure and copies it out at the end, so the
 * caller's buffer is untouched when the call fails. SHAutoComplete just passes its arguments on.
 */
#include "platform/shell/ShellData.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "platform/shell/AutoSuggest.h"
#include "platform/shell/StrRet.h"

namespace {

// The host path of a folder's item, through the folder's parsing name.
bool ItemPath(IShellFolder* folder, LPCITEMIDLIST item, std::string& path)
{
    STRRET name{};
    if (FAILED(folder->GetDisplayNameOf(item, SHGDN_FORPARSING, &name))) return false;
    LPSTR text = nullptr;
    if (FAILED(StrRetToStrA(&name, item, &text))) return false;
    path = text;
    CoTaskMemFree(text);
    // Items whose parsing name is not an absolute host path are refused, which the caller reports
    // as E_INVALIDARG.
    return !path.empty() && path[0] == '/';
}

}  // namespace

HRESULT SHGetDataFromIDListA(IShellFolder* folder, LPCITEMIDLIST item, int format, void* data, int size)
{
    if (folder == nullptr || item == nullptr || data == nullptr || size <= 0) return E_INVALIDARG;
    std::string path;
    if (!ItemPath(folder, item, path)) return E_INVALIDARG;
    if (format == SHGDFIL_FINDDATA) {
        // A larger buffer is accepted; just the structure's own size is written.
        if (static_cast<size_t>(size) < sizeof(WIN32_FIND_DATAA)) return E_INVALIDARG;
        WIN32_FIND_DATAA found{};
        HANDLE search = FindFirstFileA(path.c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        FindClose(search);
        std::memcpy(data, &found, sizeof found);
        return S_OK;
    }
    if (format == SHGDFIL_DESCRIPTIONID) {
        if (static_cast<size_t>(size) < sizeof(SHDESCRIPTIONID)) return E_INVALIDARG;
        SHDESCRIPTIONID description{};
        struct stat info {};
        // The root is tested before stat, which would report it as an ordinary directory. An item
        // that stat cannot read is still described, as SHDID_FS_OTHER, and the call succeeds.
        if (path == "/") description.dwDescriptionId = SHDID_COMPUTER_FIXED;
        else if (stat(path.c_str(), &info) != 0) description.dwDescriptionId = SHDID_FS_OTHER;
        else description.dwDescriptionId = S_ISDIR(info.st_mode) ? SHDID_FS_DIRECTORY : SHDID_FS_FILE;
        std::memcpy(data, &description, sizeof description);
        return S_OK;
    }
    return E_INVALIDARG;
}

HRESULT SHAutoComplete(HWND edit, DWORD flags) { return marlevo::shell::AttachAutoSuggest(edit, flags); }
