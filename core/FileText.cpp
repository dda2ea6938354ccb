#include "core/FileText.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/Path.h"

namespace {

constexpr size_t kReadChunk = 64 * 1024;

std::string ResolveLinkTarget(const std::string& hostPath)
{
    struct stat st {};
    if (lstat(hostPath.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
        return hostPath;
    }
    char resolved[PATH_MAX];
    if (realpath(hostPath.c_str(), resolved) == nullptr) {
        return hostPath;  // dangling link: replace the link itself
    }
    return resolved;
}

std::string HostFolderOf(const std::string& hostPath)
{
    const size_t slash = hostPath.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : hostPath.substr(0, slash);
}

std::string TemporaryNameFor(const std::string& target)
{
    static std::atomic<unsigned> s_counter{0};
    return target + "." + std::to_string(getpid()) + "." +
           std::to_string(s_counter.fetch_add(1, std::memory_order_relaxed)) + ".tmp";
}

bool WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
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

}  // namespace

FileReadResult ReadFileText(const std::string& path, size_t maxBytes, std::string& text)
{
    const std::string host = HostPath(path.c_str());
    const int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return (errno == ENOENT || errno == ENOTDIR) ? FileReadResult::Missing
                                                     : FileReadResult::Unreadable;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return FileReadResult::Unreadable;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        close(fd);
        return FileReadResult::TooLarge;
    }
    std::string content;
    content.reserve(static_cast<size_t>(st.st_size));
    char chunk[kReadChunk];
    for (;;) {  // bounded: stops at end of file or once past maxBytes
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            close(fd);
            return FileReadResult::Unreadable;
        }
        if (n == 0) {
            break;
        }
        content.append(chunk, static_cast<size_t>(n));
        if (content.size() > maxBytes) {  // the file grew while being read
            close(fd);
            return FileReadResult::TooLarge;
        }
    }
    close(fd);
    text = std::move(content);
    return FileReadResult::Ok;
}

bool WriteFileTextAtomically(const std::string& path, const std::string& text)
{
    const std::string target = ResolveLinkTarget(HostPathToCreate(path.c_str()));
    const std::string temporary = TemporaryNameFor(target);

    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                        0666);
    if (fd < 0) {
        return false;
    }
    struct stat existing {};
    if (stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        fchmod(fd, existing.st_mode & 07777);
    }
    bool ok = WriteAll(fd, text) && fsync(fd) == 0;
    ok = (close(fd) == 0) && ok;
    ok = ok && rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temporary.c_str());
        return false;
    }
    SyncFolder(HostFolderOf(target));
    return true;
}

bool IsReadOnlyFile(const std::string& path)
{
    const std::string host = HostPath(path.c_str());
    struct stat st {};
    if (stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
    return (st.st_mode & kAnyWrite) == 0 || access(host.c_str(), W_OK) != 0;
}
