#include "platform/base/FileClaim.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Temporary names tried before giving up; each is unique to this process
// already, so more than one try means leftovers of a reused process id.
constexpr int kMaxTemporaryTries = 64;
constexpr mode_t kNewFileMode = 0666;  // less the umask, as the host's editors make files

std::string ResolveLinkTarget(const std::string& hostPath)
{
    struct stat st {};
    if (lstat(hostPath.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return hostPath;
    char resolved[PATH_MAX];
    if (realpath(hostPath.c_str(), resolved) == nullptr)
        return hostPath;  // dangling link: the link itself is replaced
    return resolved;
}

std::string FolderOf(const std::string& hostPath)
{
    const size_t slash = hostPath.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : hostPath.substr(0, slash);
}

// A rename is durable only once the folder's own entry list reaches the disk.
void SyncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

std::string TemporaryNameFor(const std::string& target, unsigned number)
{
    return target + "." + std::to_string(getpid()) + "-" + std::to_string(number) + ".tmp";
}

}  // namespace

// ---- documents ----

CReplacingFile::CReplacingFile(const std::string& hostTarget, unsigned newFileMode)
    : m_target(ResolveLinkTarget(hostTarget)), m_newFileMode(newFileMode)
{
    static std::atomic<unsigned> s_counter{0};
    if (m_target.empty()) {
        m_error = ENOENT;
        return;
    }
    for (int attempt = 0; attempt < kMaxTemporaryTries; ++attempt) {
        const std::string name = TemporaryNameFor(m_target, s_counter.fetch_add(1, std::memory_order_relaxed));
        const int fd = CreateNewFile(name, m_error);
        if (fd >= 0) {
            m_fd = fd;
            m_temporary = name;
            m_error = 0;
            return;
        }
        if (m_error != EEXIST)
            return;
    }
}

CReplacingFile::~CReplacingFile()
{
    if (!m_committed)
        Abandon();
}

bool CReplacingFile::Write(const void* bytes, size_t count)
{
    if (m_fd < 0 || m_error != 0)
        return false;
    const char* at = static_cast<const char*>(bytes);
    while (count > 0) {
        const ssize_t n = write(m_fd, at, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_error = n < 0 ? errno : ENOSPC;
            return false;
        }
        at += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

bool CReplacingFile::Commit()
{
    if (m_fd < 0 || m_error != 0) {
        if (m_error == 0)
            m_error = EBADF;
        Abandon();
        return false;
    }
    struct stat existing {};
    if (stat(m_target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        fchmod(m_fd, existing.st_mode & 07777);
    else if (m_newFileMode != kDefaultFileMode)
        fchmod(m_fd, m_newFileMode & 07777);
    // A full disk may show only here, when delayed blocks are allocated.
    if (fsync(m_fd) != 0)
        m_error = errno;
    if (close(m_fd) != 0 && m_error == 0)
        m_error = errno;
    m_fd = -1;
    if (m_error == 0 && rename(m_temporary.c_str(), m_target.c_str()) != 0)
        m_error = errno;
    if (m_error != 0) {
        Abandon();
        return false;
    }
    m_committed = true;
    SyncFolder(FolderOf(m_target));
    return true;
}

void CReplacingFile::Abandon()
{
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty())
        unlink(m_temporary.c_str());
    m_temporary.clear();
}

bool ReplaceFileContents(const std::string& hostTarget, const std::string& bytes, int& error, unsigned newFileMode)
{
    CReplacingFile file(hostTarget, newFileMode);
    const bool written = file.Write(bytes.data(), bytes.size()) && file.Commit();
    error = file.Error();
    return written;
}

std::string FileWriteErrorText(int error)
{
    switch (error) {
    case 0: return "no error";
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    case EACCES:
    case EPERM: return "access denied";
    case EROFS: return "the folder is read-only";
    case ENOENT:
    case ENOTDIR: return "the folder does not exist";
    case EEXIST: return "the name is taken";
    case EISDIR: return "a folder has the name";
    default: return std::strerror(error);
    }
}

// ---- files the program names ----

int CreateNewFile(const std::string& hostPath, int& error)
{
    int fd;
    do {
        fd = open(hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode);
    } while (fd < 0 && errno == EINTR);
    error = fd < 0 ? errno : 0;
    return fd;
}

bool RenameWithoutReplacing(const std::string& from, const std::string& to, int& error)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        error = 0;
        return true;
    }
    error = errno;
    if (error != EINVAL && error != ENOSYS)
        return false;
    // File systems without no-replace renames: a hard link is made new or not at all.
    if (link(from.c_str(), to.c_str()) == 0) {
        unlink(from.c_str());
        error = 0;
        return true;
    }
    error = errno;
    if (error == EEXIST)
        return false;
    // Folders cannot be linked: the last check is as close to the move as it gets.
    struct stat info {};
    if (lstat(to.c_str(), &info) == 0) {
        error = EEXIST;
        return false;
    }
    error = rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    return error == 0;
}

std::string NumberedCopyName(const std::string& path, int copy)
{
    const size_t nameStart = path.find_last_of("/\\") == std::string::npos ? 0 : path.find_last_of("/\\") + 1;
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot <= nameStart)
        dot = path.size();
    return path.substr(0, dot) + "-" + std::to_string(copy) + path.substr(dot);
}

int CreateNewFileOrCopy(const std::string& hostPath, int maxCopies, std::string& claimed, int& error)
{
    for (int copy = 1; copy <= maxCopies; ++copy) {
        const std::string name = copy == 1 ? hostPath : NumberedCopyName(hostPath, copy);
        const int fd = CreateNewFile(name, error);
        if (fd >= 0) {
            claimed = name;
            return fd;
        }
        if (error != EEXIST)
            return -1;
    }
    return -1;
}

// ---- a file or folder kept by one writer ----

int OpenKeptFile(const std::string& hostPath, bool& heldElsewhere, int& error)
{
    heldElsewhere = false;
    int fd;
    do {
        fd = open(hostPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, kNewFileMode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    // A device or a pipe (/dev/null, a FIFO a reader waits on) is written as
    // it is: it holds nothing to cut short and any number of writers may share it.
    struct stat kind {};
    if (fstat(fd, &kind) == 0 && !S_ISREG(kind.st_mode)) {
        error = 0;
        return fd;
    }
    // Emptied only once kept: a file another writer keeps is never cut short.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || ftruncate(fd, 0) != 0) {
        error = errno;
        heldElsewhere = error == EWOULDBLOCK;
        close(fd);
        return -1;
    }
    error = 0;
    return fd;
}


namespace {

// One lock per lock file and process: the claims of one program on one folder
// share it (a lock of the host is held per open file, so a second open in the
// same program would refuse itself).
struct CHeldLock {
    int fd = -1;
    int claims = 0;
};

// Never destroyed: claims held by static objects are let go after the other
// statics have gone.
std::mutex& HeldLocksGuard()
{
    static std::mutex* guard = new std::mutex;
    return *guard;
}

std::map<std::string, CHeldLock>& HeldLocks()
{
    static auto* locks = new std::map<std::string, CHeldLock>;
    return *locks;
}

}  // namespace

bool CFolderClaim::Claim(const std::string& hostFolder, const std::string& lockName)
{
    const std::string lockPath = lockName.empty() ? hostFolder : hostFolder + "/" + lockName;
    if (m_fd >= 0 && m_lockPath == lockPath)
        return true;
    Release();
    m_heldElsewhere = false;
    std::lock_guard<std::mutex> guard(HeldLocksGuard());
    CHeldLock& held = HeldLocks()[lockPath];
    if (held.fd < 0) {
        const int fd = lockName.empty() ? open(lockPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                        : open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0) {
            m_heldElsewhere = errno == EWOULDBLOCK;
            close(fd);
            HeldLocks().erase(lockPath);
            return false;
        }
        if (fd < 0) {
            HeldLocks().erase(lockPath);
            return false;
        }
        held.fd = fd;
    }
    ++held.claims;
    m_fd = held.fd;
    m_folder = hostFolder;
    m_lockPath = lockPath;
    return true;
}

void CFolderClaim::Release()
{
    if (m_fd < 0)
        return;
    std::lock_guard<std::mutex> guard(HeldLocksGuard());
    auto it = HeldLocks().find(m_lockPath);
    if (it != HeldLocks().end() && --it->second.claims <= 0) {
        close(it->second.fd);  // the lock goes with it; the file stays for the next program
        HeldLocks().erase(it);
    }
    m_fd = -1;
    m_folder.clear();
    m_lockPath.clear();
}
