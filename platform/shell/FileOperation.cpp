/*
 * Deletes, moves, copies and renames lists of paths and reports the outcome as Win32 error codes.
 * SHFileOperationA reads the source list and hands it to DeleteItems or TransferItems. A delete
 * asks once for the whole list and then tries each item, trashing it or removing it for good, and
 * goes on past failures. A transfer stops at its first failure and leaves the items already
 * handled as they are. Nothing is rolled back in either case.
 */
#include "platform/shell/FileOperation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/base/FileClaim.h"
#include "platform/base/Kernel.h"
#include "platform/base/Path.h"
#include "platform/dialog/MessageBoxPresentation.h"
#include "platform/shell/ShellItems.h"
#include "platform/user/MessageBox.h"

namespace fs = std::filesystem;

namespace marlevo::shell {

namespace {

constexpr size_t kMaxPathListBytes = 1u << 20;  // a path list longer than this is refused
constexpr int kMaxTrashNames = 10000;       // tries for a free name in the trash

// Anything not listed becomes ERROR_ACCESS_DENIED, so a full disk is reported that way too.
DWORD ErrnoError(int error)
{
    switch (error) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    default:
        return ERROR_ACCESS_DENIED;
    }
}

// The paths of a double-NUL list in host form; false for an empty or overlong list.
bool ReadPathList(LPCSTR list, std::vector<std::string>& paths)
{
    paths.clear();
    if (list == nullptr) return false;
    // Steps over each entry and its NUL until an entry starts with NUL: for "a", "b" the position
    // goes 0, 2, 4 and stops there. The list must therefore end in two NULs. The limit counts the
    // terminators as well.
    size_t at = 0;
    while (list[at] != '\0') {
        const std::string entry(list + at);
        at += entry.size() + 1;
        if (at > kMaxPathListBytes) return false;
        paths.push_back(HostPath(entry.c_str()));
    }
    return !paths.empty();
}

// Uses lstat so that a dangling link counts as present: it can be deleted, and its name counts as
// taken.
bool Exists(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// A folder exists and its owner may write it (the mode decides, so a
// read-only trash stays read-only for a privileged user too).
bool WritableFolder(const std::string& path)
{
    // The error is ignored on purpose, since the stat below gives the verdict whether the folder
    // was just made or already there.
    std::error_code error;
    fs::create_directories(path, error);
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & S_IWUSR) != 0;
}

// Percent-encodes the Path value byte by byte, keeping slashes: "/a b" becomes "/a%20b". The bytes
// must be unsigned, or those above 0x7F would give a negative index into kHex.
std::string EncodePath(const std::string& path)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0xF];
        }
    }
    return encoded;
}

std::string DeletionDate()
{
    const time_t now = std::time(nullptr);
    tm local {};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// Writes the item's info file under a free name; the name, or empty when none could be written.
std::string ClaimTrashName(const std::string& infoFolder, const std::string& filesFolder, const std::string& path)
{
    const std::string base = fs::path(path).filename().string();
    const std::string body = "[Trash Info]\nPath=" + EncodePath(path) + "\nDeletionDate=" + DeletionDate() + "\n";
    // The first try is the plain name and later ones add a number: "a.txt", "a.txt.2", "a.txt.3".
    for (int n = 1; n <= kMaxTrashNames; ++n) {
        const std::string name = n == 1 ? base : base + "." + std::to_string(n);
        // The files folder is checked separately, since an item may lie there without an info
        // file.
        if (Exists(filesFolder + "/" + name)) continue;
        const std::string info = infoFolder + "/" + name + ".trashinfo";
        // O_EXCL makes creating the info file the claim on the name: of two processes trying the
        // same one, only one succeeds and the other moves on to the next number.
        const int file = open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (file < 0) {
            // Only a taken name is worth another try; other errors end the search.
            if (errno == EEXIST) continue;
            return {};
        }
        // A short write counts as failure, and the incomplete info file is removed again.
        const bool written = write(file, body.data(), body.size()) == static_cast<ssize_t>(body.size());
        close(file);
        if (written) return name;
        unlink(info.c_str());
        return {};
    }
    return {};
}

DWORD MoveToTrash(const std::string& path)
{
    if (!Exists(path)) return ERROR_FILE_NOT_FOUND;
    const std::string trash = TrashFolder();
    const std::string files = trash + "/files";
    const std::string info = trash + "/info";
    if (!WritableFolder(files) || !WritableFolder(info)) return ERROR_ACCESS_DENIED;
    // The info file is written before the item moves, so the name is reserved and the original
    // path recorded by the time the item arrives.
    const std::string name = ClaimTrashName(info, files, path);
    if (name.empty()) return ERROR_ACCESS_DENIED;
    int error = 0;
    if (!RenameWithoutReplacing(path, files + "/" + name, error)) {
        // Takes back the claim, so no info file is left for an item that did not move.
        unlink((info + "/" + name + ".trashinfo").c_str());
        return ErrnoError(error);
    }
    return ERROR_SUCCESS;
}

DWORD DeleteForGood(const std::string& path)
{
    // Needed because remove_all does not treat a missing path as an error, which would turn it
    // into a success. For a link, it removes the link and not its target.
    if (!Exists(path)) return ERROR_FILE_NOT_FOUND;
    std::error_code error;
    fs::remove_all(path, error);
    return error ? ErrnoError(error.value()) : ERROR_SUCCESS;
}

// True only for an explicit Yes from someone who could answer.
bool ConfirmDelete(HWND owner, const std::vector<std::string>& paths, bool toTrash)
{
    // With no way to show the question the answer is no, which the caller reports as cancelled.
    if (!CanPresentMessageBox()) return false;
    const std::string what = paths.size() == 1 ? "\"" + fs::path(paths[0]).filename().string() + "\""
                                               : "these " + std::to_string(paths.size()) + " items";
    const std::string text = toTrash ? "Are you sure you want to move " + what + " to the Trash?"
                                     : "Are you sure you want to permanently delete " + what + "?";
    const char* caption = paths.size() == 1 ? "Delete File" : "Delete Multiple Items";
    // MB_DEFBUTTON2 puts the default on No, so pressing Enter at once deletes nothing.
    return MessageBoxA(owner, text.c_str(), caption, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

int DeleteItems(LPSHFILEOPSTRUCTA operation, const std::vector<std::string>& paths)
{
    const bool toTrash = (operation->fFlags & FOF_ALLOWUNDO) != 0;
    if ((operation->fFlags & FOF_NOCONFIRMATION) == 0 && !ConfirmDelete(operation->hwnd, paths, toTrash)) {
        operation->fAnyOperationsAborted = TRUE;
        return static_cast<int>(ERROR_CANCELLED);
    }
    DWORD result = ERROR_SUCCESS;
    for (const std::string& path : paths) {
        const DWORD one = toTrash ? MoveToTrash(path) : DeleteForGood(path);
        // Keeps the first error while the loop goes on: success, not found, access denied ends as
        // ERROR_FILE_NOT_FOUND, though the first item is gone.
        if (one != ERROR_SUCCESS && result == ERROR_SUCCESS) result = one;
    }
    return static_cast<int>(result);
}

// Indexing by item relies on TransferItems having checked that both lists are equally long. With a
// single target, "/x/a.txt" goes to "/y/a.txt" if "/y" is a folder or a link to one, and to "/y"
// itself otherwise.
std::string TargetFor(const std::vector<std::string>& targets, size_t index, const std::string& source, bool many)
{
    if (many) return targets[index];
    struct stat info {};
    if (stat(targets[0].c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return targets[0] + "/" + fs::path(source).filename().string();
    return targets[0];
}

int TransferItems(LPSHFILEOPSTRUCTA operation, const std::vector<std::string>& sources)
{
    std::vector<std::string> targets;
    if (!ReadPathList(operation->pTo, targets)) return static_cast<int>(ERROR_INVALID_PARAMETER);
    const bool many = (operation->fFlags & FOF_MULTIDESTFILES) != 0;
    // With FOF_MULTIDESTFILES each source needs its own target; without it exactly one target is
    // allowed.
    if (many ? targets.size() != sources.size() : targets.size() != 1) return static_cast<int>(ERROR_INVALID_PARAMETER);
    for (size_t i = 0; i < sources.size(); ++i) {
        if (!Exists(sources[i])) return static_cast<int>(ERROR_FILE_NOT_FOUND);
        // A rename takes the target literally, so naming an existing folder fails with
        // ERROR_ALREADY_EXISTS instead of moving the item into it.
        const std::string target = operation->wFunc == FO_RENAME ? targets[0] : TargetFor(targets, i, sources[i], many);
        // Only a copy may meet an existing target; it then overwrites files and merges folders.
        if (Exists(target) && operation->wFunc != FO_COPY) return static_cast<int>(ERROR_ALREADY_EXISTS);
        std::error_code error;
        if (operation->wFunc == FO_COPY)
            fs::copy(sources[i], target, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
        else if (int moveError = 0; !RenameWithoutReplacing(sources[i], target, moveError))
            return static_cast<int>(moveError == EEXIST ? ERROR_ALREADY_EXISTS : ErrnoError(moveError));
        if (error) return static_cast<int>(ErrnoError(error.value()));
    }
    return 0;
}

}  // namespace

std::string TrashFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    // An unset, empty or relative value is passed over in favour of the home folder. The folder
    // itself is only created when something is trashed.
    if (data != nullptr && data[0] == '/') return std::string(data) + "/Trash";
    return HomePath() + "/.local/share/Trash";
}

}  // namespace marlevo::shell

int SHFileOperationA(LPSHFILEOPSTRUCTA operation)
{
    using namespace marlevo::shell;
    if (operation == nullptr) return static_cast<int>(ERROR_INVALID_PARAMETER);
    // Cleared before the first check that can fail after it, so TRUE on return means this very
    // call was declined.
    operation->fAnyOperationsAborted = FALSE;
    std::vector<std::string> sources;
    if (!ReadPathList(operation->pFrom, sources)) return static_cast<int>(ERROR_INVALID_PARAMETER);
    switch (operation->wFunc) {
    case FO_DELETE:
        return DeleteItems(operation, sources);
    case FO_MOVE:
    case FO_COPY:
        return TransferItems(operation, sources);
    case FO_RENAME:
        // A rename works on exactly one source, while moves and copies take a whole list.
        return sources.size() == 1 ? TransferItems(operation, sources) : static_cast<int>(ERROR_INVALID_PARAMETER);
    default:
        return static_cast<int>(ERROR_INVALID_PARAMETER);
    }
}
