// File handles over POSIX descriptors, and whole-file operations.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/base/FileClaim.h"
#include "platform/base/FileStat.h"
#include "platform/base/KernelObject.h"
#include "platform/base/Path.h"

namespace marlevo::kernel {
namespace {

constexpr size_t kCopyChunk = 1u << 16;
// 65536 tries are one full round of the 16-bit numbers, counting the zero that is skipped.
constexpr unsigned kMaxTempNameTries = 0x10000;

// Owns the descriptor. Operations hold a shared pointer while they work, so closing the handle
// from another thread cannot close the descriptor under them; the close, and the deletion if asked
// for, wait for the last reference.
class FileObject : public KernelObject {
public:
    FileObject(int fd, std::string hostPath, bool deleteOnClose)
        : KernelObject(ObjectKind::File), m_fd(fd), m_hostPath(std::move(hostPath)), m_deleteOnClose(deleteOnClose)
    {
    }
    ~FileObject() override
    {
        ::close(m_fd);
        if (m_deleteOnClose)
            ::unlink(m_hostPath.c_str());
    }
    int Fd() const { return m_fd; }

private:
    int m_fd;
    std::string m_hostPath;
    bool m_deleteOnClose;
};

std::shared_ptr<FileObject> LookupFile(HANDLE handle)
{
    return LookupAs<FileObject>(handle, ObjectKind::File);
}

// The file of a ReadFile / WriteFile call, with its count cleared; null (and
// the last error set) when the call cannot go ahead.
std::shared_ptr<FileObject> TransferTarget(HANDLE handle, const void* buffer, DWORD size, LPDWORD count,
                                           LPOVERLAPPED overlapped)
{
    // Cleared before any check, so a refused call also reports zero bytes.
    if (count)
        *count = 0;
    auto file = LookupFile(handle);
    // Transfers are synchronous at the descriptor's own position, so an overlapped request is
    // refused. A null buffer passes only with a size of zero.
    if (file && (overlapped || (!buffer && size))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return file;
}

std::string ParentOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    // "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x", so the result can be passed
    // to stat in each case.
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string LastComponent(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ENOENT means a missing folder on the way when the parent does not exist.
DWORD OpenErrorFor(const std::string& path, int err)
{
    // The error comes in as an argument because the stat below may overwrite errno.
    if (err == ENOENT) {
        struct stat info;
        if (::stat(ParentOf(path).c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            return ERROR_PATH_NOT_FOUND;
        return ERROR_FILE_NOT_FOUND;
    }
    return Win32ErrorFromErrno(err);
}

int OpenFlagsFor(DWORD access, DWORD disposition)
{
    const bool reads = (access & (GENERIC_READ | GENERIC_ALL)) != 0;
    const bool writes = (access & (GENERIC_WRITE | GENERIC_ALL | FILE_APPEND_DATA)) != 0;
    // Access that asks for neither reading nor writing still needs a descriptor, and gets a
    // read-only one.
    int flags = O_CLOEXEC | (reads && writes ? O_RDWR : (writes ? O_WRONLY : O_RDONLY));
    // Append access alone makes each write land at the end of the file. Together with general
    // write access the file position counts as usual.
    if ((access & FILE_APPEND_DATA) && !(access & (GENERIC_WRITE | GENERIC_ALL)))
        flags |= O_APPEND;
    // OPEN_EXISTING falls to the default and adds no flag, so a missing file makes the open fail
    // with ENOENT.
    switch (disposition) {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING: flags |= O_TRUNC; break;
    default: break;
    }
    return flags;
}

bool WriteAll(int fd, const char* data, size_t size)
{
    // One write may take only part of the data: if 4 of 10 bytes go out, the next round offers the
    // 6 from offset 4. On failure errno is still that of the write, and callers read it.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= size_t(written);
    }
    return true;
}

// Copies the content and permission bits of one open file into another.
bool CopyContent(int from, int to)
{
    std::unique_ptr<char[]> buffer(new char[kCopyChunk]);
    for (;;) {
        const ssize_t got = ::read(from, buffer.get(), kCopyChunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A read of zero bytes is the end of the source, the only successful way out of the loop.
        if (got == 0)
            return true;
        if (!WriteAll(to, buffer.get(), size_t(got)))
            return false;
    }
}

BOOL CopyHostFile(const std::string& from, const std::string& to, bool failIfExists)
{
    const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) {
        SetLastError(OpenErrorFor(from, errno));
        return FALSE;
    }
    struct stat info;
    ::fstat(source, &info);
    // The source's permission bits serve only for a newly created target and are reduced by the
    // umask; an existing target keeps its own. With failIfExists, O_EXCL makes the check and the
    // creation one step.
    const int target = ::open(to.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : O_TRUNC),
                              info.st_mode & 07777);
    if (target < 0) {
        // Saved first, as closing the source may overwrite errno.
        const int err = errno;
        ::close(source);
        SetLastError(err == EEXIST ? ERROR_FILE_EXISTS : OpenErrorFor(to, err));
        return FALSE;
    }
    const bool copied = CopyContent(source, target);
    const int err = errno;
    ::close(source);
    // The close stands first so that the target is closed even after a failed copy. It can itself
    // report a late write error, so errno is used when the copy went well and the saved value when
    // it did not.
    if (::close(target) != 0 || !copied) {
        SetLastError(Win32ErrorFromErrno(copied ? errno : err));
        return FALSE;
    }
    return TRUE;
}

bool Seek(HANDLE handle, int64_t distance, DWORD method, int64_t& position)
{
    auto file = LookupFile(handle);
    if (!file)
        return false;
    if (method > FILE_END) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const int whence = method == FILE_BEGIN ? SEEK_SET : (method == FILE_CURRENT ? SEEK_CUR : SEEK_END);
    const off_t result = ::lseek(file->Fd(), off_t(distance), whence);
    if (result < 0) {
        // The method was checked above, so EINVAL is read as a position before the start of the
        // file.
        SetLastError(errno == EINVAL ? ERROR_NEGATIVE_SEEK : Win32ErrorFromErrno(errno));
        return false;
    }
    position = result;
    return true;
}

// Lexically resolves "." and ".." of an absolute host path.
std::string NormalisePath(const std::string& path)
{
    // Keeps a stack of folder names: "/a/./b/../c/" pushes a and b, drops b at "..", pushes c and
    // gives "/a/c/". A ".." at the root has nothing to drop and is ignored.
    std::vector<std::string> parts;
    size_t start = 1;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        const std::string part = path.substr(start, slash - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    std::string result;
    for (const auto& part : parts)
        result += "/" + part;
    // A trailing slash is kept, and a path whose parts all cancel out becomes "/" and not an empty
    // string.
    if (result.empty() || (!path.empty() && path.back() == '/' && path.size() > 1))
        result += "/";
    return result;
}

std::string CurrentDirectory()
{
    char buffer[PATH_MAX];
    // Falls back to the root when the folder cannot be read, so the result is not empty.
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string("/");
}

}  // namespace
}  // namespace marlevo::kernel

using namespace marlevo::kernel;

// The share mode, security attributes and template handle are ignored. Failure is
// INVALID_HANDLE_VALUE, not null.
HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition,
                   DWORD flagsAndAttributes, HANDLE)
{
    if (!name || !*name || disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // A name that may be created is taken exactly: another file differing only in case is not it.
    const bool creates = disposition == CREATE_NEW || disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS;
    const std::string path = creates ? HostPathToCreate(name) : HostPath(name);
    struct stat info;
    // Must be asked before the open, which may create the file; the answer decides the last error
    // at the end.
    const bool existed = ::stat(path.c_str(), &info) == 0;
    if (existed && S_ISDIR(info.st_mode) && !(flagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    int flags = OpenFlagsFor(access, disposition);
    // A folder can only be opened for reading, so the flags worked out from access and disposition
    // are replaced as a whole.
    if (existed && S_ISDIR(info.st_mode))
        flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    if (flagsAndAttributes & FILE_FLAG_WRITE_THROUGH)
        flags |= O_DSYNC;
    // The mode matters only if the open creates the file. Even with 0444 the new descriptor itself
    // can write if access asked for it.
    const mode_t mode = (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    int fd;
    do {
        fd = ::open(path.c_str(), flags, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        SetLastError(errno == EEXIST ? ERROR_FILE_EXISTS : OpenErrorFor(path, errno));
        return INVALID_HANDLE_VALUE;
    }
    // From here the FileObject owns the descriptor and closes it.
    HANDLE handle = InsertHandle(
        std::make_shared<FileObject>(fd, path, (flagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE) != 0));
    const bool reportsExisting = disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS;
    // The last error is set on success too: OPEN_ALWAYS and CREATE_ALWAYS return a valid handle
    // with ERROR_ALREADY_EXISTS when the file was there before, and ERROR_SUCCESS when it was not.
    SetLastError(reportsExisting && existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped)
{
    auto file = TransferTarget(handle, buffer, bytesToRead, bytesRead, overlapped);
    if (!file)
        return FALSE;
    DWORD total = 0;
    // Reads until the count is met or the file ends. With 100 bytes asked and 30 left, the second
    // read returns 0 and the call succeeds with a count of 30.
    while (total < bytesToRead) {
        const ssize_t got = ::read(file->Fd(), static_cast<char*>(buffer) + total, bytesToRead - total);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            if (bytesRead)
                *bytesRead = total;
            return FailFromErrno();
        }
        if (got == 0)
            break;
        total += DWORD(got);
    }
    if (bytesRead)
        *bytesRead = total;
    return TRUE;
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPOVERLAPPED overlapped)
{
    auto file = TransferTarget(handle, buffer, bytesToWrite, bytesWritten, overlapped);
    if (!file)
        return FALSE;
    if (!WriteAll(file->Fd(), static_cast<const char*>(buffer), bytesToWrite))
        return FailFromErrno();
    if (bytesWritten)
        *bytesWritten = bytesToWrite;
    return TRUE;
}

DWORD SetFilePointer(HANDLE handle, LONG distance, LPLONG distanceHigh, DWORD method)
{
    // The low half is widened as unsigned so that its top bit does not spill into the high half:
    // high 0 with low 0x80000000 moves 2 GiB forward. High -1 with low -10 joins to -10. Without a
    // high half the distance is signed, so negative values move back.
    const int64_t wide = distanceHigh ? int64_t((uint64_t(uint32_t(*distanceHigh)) << 32) | uint32_t(distance))
                                      : int64_t(distance);
    int64_t position = 0;
    if (!Seek(handle, wide, method, position))
        return INVALID_SET_FILE_POINTER;
    if (distanceHigh) {
        *distanceHigh = LONG(position >> 32);
    } else if (position > 0xFFFFFFFFLL) {
        SetLastError(ERROR_INVALID_PARAMETER);  // does not fit the 32-bit result
        return INVALID_SET_FILE_POINTER;
    }
    // A position of 0xFFFFFFFF returns the same value as a failure; the cleared last error is how
    // a caller tells them apart.
    SetLastError(ERROR_SUCCESS);
    return DWORD(uint64_t(position) & 0xFFFFFFFFu);
}

BOOL SetFilePointerEx(HANDLE handle, LARGE_INTEGER distance, PLARGE_INTEGER newPosition, DWORD method)
{
    int64_t position = 0;
    if (!Seek(handle, distance.QuadPart, method, position))
        return FALSE;
    if (newPosition)
        newPosition->QuadPart = position;
    return TRUE;
}

BOOL SetEndOfFile(HANDLE handle)
{
    auto file = LookupFile(handle);
    if (!file)
        return FALSE;
    // Moving by 0 only asks for the position, which becomes the file's length: data beyond it is
    // cut off, and a position past the end extends the file with zeros.
    const off_t position = ::lseek(file->Fd(), 0, SEEK_CUR);
    if (position < 0 || ::ftruncate(file->Fd(), position) != 0)
        return FailFromErrno();
    return TRUE;
}

BOOL GetFileSizeEx(HANDLE handle, PLARGE_INTEGER size)
{
    auto file = LookupFile(handle);
    if (!file)
        return FALSE;
    struct stat info;
    if (::fstat(file->Fd(), &info) != 0)
        return FailFromErrno();
    size->QuadPart = info.st_size;
    return TRUE;
}

DWORD GetFileSize(HANDLE handle, LPDWORD sizeHigh)
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(handle, &size))
        return INVALID_FILE_SIZE;
    if (sizeHigh)
        *sizeHigh = DWORD(uint64_t(size.QuadPart) >> 32);
    // Needed because a low half of 0xFFFFFFFF equals INVALID_FILE_SIZE. A 5 GiB file gives high 1
    // and low 0x40000000.
    SetLastError(ERROR_SUCCESS);
    return DWORD(uint64_t(size.QuadPart) & 0xFFFFFFFFu);
}

BOOL GetFileTime(HANDLE handle, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite)
{
    auto file = LookupFile(handle);
    if (!file)
        return FALSE;
    struct stat info;
    if (::fstat(file->Fd(), &info) != 0)
        return FailFromErrno();
    // The stat record has no creation time, so the time of the last status change is given.
    if (creation)
        *creation = FileTimeFromTimespec(info.st_ctim);
    if (lastAccess)
        *lastAccess = FileTimeFromTimespec(info.st_atim);
    if (lastWrite)
        *lastWrite = FileTimeFromTimespec(info.st_mtim);
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE handle)
{
    auto file = LookupFile(handle);
    if (!file)
        return FALSE;
    if (::fsync(file->Fd()) != 0 && errno != EINVAL)  // EINVAL: a descriptor that cannot sync
        return FailFromErrno();
    return TRUE;
}

BOOL DeleteFileA(LPCSTR name)
{
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string path = HostPath(name);
    // Removes the name only; handles already open on the file keep working until they are closed.
    if (::unlink(path.c_str()) != 0) {
        SetLastError(OpenErrorFor(path, errno));
        return FALSE;
    }
    return TRUE;
}

BOOL MoveFileExA(LPCSTR existing, LPCSTR newName, DWORD flags)
{
    if (!existing || !newName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string from = HostPath(existing);
    const std::string to = HostPathToCreate(newName);
    const bool replace = (flags & MOVEFILE_REPLACE_EXISTING) != 0;
    int error = 0;
    // The comma expression saves errno and yields false, so both ways of renaming leave their
    // error in the same variable.
    const bool moved = replace ? (::rename(from.c_str(), to.c_str()) == 0 || (error = errno, false))
                               : RenameWithoutReplacing(from, to, error);
    if (moved)
        return TRUE;
    errno = error;
    // A rename cannot cross file systems. If the caller allows it, the file is copied instead,
    // under the same rule on replacing, and the source is removed only after the copy has
    // succeeded.
    if (errno == EXDEV && (flags & MOVEFILE_COPY_ALLOWED)) {
        if (!CopyHostFile(from, to, !replace))
            return FALSE;
        ::unlink(from.c_str());
        return TRUE;
    }
    SetLastError(errno == EEXIST ? ERROR_ALREADY_EXISTS : OpenErrorFor(from, errno));
    return FALSE;
}

BOOL MoveFileA(LPCSTR existing, LPCSTR newName)
{
    // Without the replace flag an existing target makes the move fail, also when it falls back to
    // copying.
    return MoveFileExA(existing, newName, MOVEFILE_COPY_ALLOWED);
}

BOOL CopyFileA(LPCSTR existing, LPCSTR newName, BOOL failIfExists)
{
    if (!existing || !newName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return CopyHostFile(HostPath(existing), HostPathToCreate(newName), failIfExists != FALSE);
}

BOOL CreateDirectoryA(LPCSTR name, LPSECURITY_ATTRIBUTES)
{
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string path = HostPath(name);
    if (::mkdir(path.c_str(), 0777) != 0) {
        // For mkdir, ENOENT can only mean a missing folder on the way, so the parent check of
        // OpenErrorFor is not needed.
        SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : Win32ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR name)
{
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string path = HostPath(name);
    if (::rmdir(path.c_str()) != 0) {
        // ENOTDIR is singled out here, before the general mapping, so that naming a plain file
        // gives ERROR_DIRECTORY.
        SetLastError(errno == ENOTDIR ? ERROR_DIRECTORY : OpenErrorFor(path, errno));
        return FALSE;
    }
    return TRUE;
}

DWORD GetFileAttributesA(LPCSTR name)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(name, GetFileExInfoStandard, &data))
        return INVALID_FILE_ATTRIBUTES;
    return data.dwFileAttributes;
}

BOOL GetFileAttributesExA(LPCSTR name, GET_FILEEX_INFO_LEVELS level, LPVOID information)
{
    if (!name || level != GetFileExInfoStandard || !information) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string path = HostPath(name);
    struct stat info;
    // stat follows links, so the attributes are those of the target, and a link to nothing counts
    // as not found.
    if (::stat(path.c_str(), &info) != 0) {
        SetLastError(OpenErrorFor(path, errno));
        return FALSE;
    }
    FillAttributeData(info, LastComponent(path), *static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(information));
    return TRUE;
}

DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer)
{
    std::string folder;
    for (const char* variable : {"TMP", "TEMP", "TMPDIR"}) {
        const char* value = std::getenv(variable);
        // The first variable that is set and not empty wins; an empty one is passed over like a
        // missing one.
        if (value && *value) {
            folder = value;
            break;
        }
    }
    if (folder.empty())
        folder = "/tmp";
    // The folder is made to end in a separator, so that a caller can append a file name directly.
    if (folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return CopyPathResult(WindowsPath(folder), bufferLength, buffer);
}

UINT GetTempFileNameA(LPCSTR folder, LPCSTR prefix, UINT unique, LPSTR tempFileName)
{
    if (!folder || !tempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string base = folder;
    if (!base.empty() && base.back() != '\\' && base.back() != '/')
        base += '\\';
    // At most three characters of the prefix are used, and a null prefix adds none. Folder
    // "C:\tmp", prefix "report" and number 0x1A give "C:\tmp\rep1A.tmp".
    base.append(prefix ? prefix : "", 0, 3);
    const auto nameFor = [&](UINT number) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%X.tmp", number & 0xFFFFu);
        return base + suffix;
    };
    // A number given by the caller only forms the name: no file is created and none is looked for.
    if (unique != 0) {
        const std::string name = nameFor(unique);
        // The caller's buffer must hold MAX_PATH characters. A name of exactly that length is
        // refused, as the terminating NUL would not fit.
        if (name.size() >= MAX_PATH) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return 0;
        }
        std::memcpy(tempFileName, name.c_str(), name.size() + 1);
        return unique & 0xFFFFu;
    }
    UINT number = UINT(GetTickCount64() & 0xFFFFu);
    for (unsigned attempt = 0; attempt < kMaxTempNameTries; ++attempt, number = (number + 1) & 0xFFFFu) {
        // Zero is the failure result, so it is not usable as a number; the count wraps from 0xFFFF
        // through it to 1.
        if (number == 0)
            continue;
        const std::string name = nameFor(number);
        if (name.size() >= MAX_PATH) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return 0;
        }
        const std::string path = HostPath(name.c_str());
        // O_EXCL claims the name in one step, so two callers cannot be given the same one. The
        // empty file stays behind for the caller to open.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            std::memcpy(tempFileName, name.c_str(), name.size() + 1);
            return number;
        }
        // Only a taken name is worth another number; other errors would most likely meet the next
        // name too.
        if (errno != EEXIST) {
            SetLastError(OpenErrorFor(path, errno));
            return 0;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

DWORD GetFullPathNameA(LPCSTR name, DWORD bufferLength, LPSTR buffer, LPSTR* filePart)
{
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    // The drive prefix is dropped because the host has a single root: "C:\a\..\b.txt" becomes
    // "/a/../b.txt" and then "/b.txt" before WindowsPath. "C:b.txt" is left as "b.txt" and taken
    // from the current folder.
    if (path.size() >= 2 && path[1] == ':')
        path.erase(0, 2);
    if (path.empty() || path[0] != '/')
        path = CurrentDirectory() + "/" + path;
    const std::string full = WindowsPath(NormalisePath(path));
    const DWORD result = CopyPathResult(full, bufferLength, buffer);
    // filePart is set only when the result is below the buffer length, since it points into the
    // caller's buffer. It is null for a path that ends in a separator.
    if (filePart && result < bufferLength && buffer) {
        const size_t slash = full.find_last_of('\\');
        *filePart = slash + 1 < full.size() ? buffer + slash + 1 : nullptr;
    }
    return result;
}

DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer)
{
    return CopyPathResult(WindowsPath(CurrentDirectory()), bufferLength, buffer);
}

BOOL SetCurrentDirectoryA(LPCSTR name)
{
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string path = HostPath(name);
    // The current folder belongs to the whole process, so this changes how relative names resolve
    // in every thread.
    if (::chdir(path.c_str()) != 0) {
        SetLastError(OpenErrorFor(path, errno));
        return FALSE;
    }
    return TRUE;
}
