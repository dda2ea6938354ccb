/*
 * Reads, replaces and backs up the registry file with POSIX calls. A write makes the folders first
 * and leaves the replacing to ReplaceFileContents; a backup goes through an exclusive create
 * instead, so it cannot land on an existing file. Failures reach the caller through errno or the
 * error argument.
 */
#include "platform/registry/RegFileAccess.h"

#include "platform/base/FileClaim.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr int kMaxBackups = 999;

bool MakeFolders(const std::string& filePath)
{
    const size_t slash = filePath.find_last_of('/');
    // A bare file name or a file directly under the root has no folder to make, which also ends
    // the recursion.
    if (slash == std::string::npos || slash == 0) return true;
    const std::string folder = filePath.substr(0, slash);
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
    if (!MakeFolders(folder)) return false;
    // EEXIST means another process made the folder after the stat above.
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

bool WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // write may take only part of the text, so the loop goes on from there.
        done += static_cast<size_t>(n);
    }
    return ::fsync(fd) == 0;
}

// Writes a new file; fails rather than replace one that is there.
bool WriteNewFile(const std::string& path, const std::string& text)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, text);
    // close and unlink may change errno, and the caller needs the write's own reason.
    const int saved = errno;
    if (::close(fd) != 0 || !written) {
        ::unlink(path.c_str());
        errno = written ? errno : saved;
        return false;
    }
    return true;
}

}  // namespace

RegFileRead ReadRegFile(const std::string& path, std::string& text, int& error)
{
    text.clear();
    error = 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return error == ENOENT ? RegFileRead::missing : RegFileRead::unreadable;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            ::close(fd);
            // A failed read hands out no partial text.
            text.clear();
            return RegFileRead::unreadable;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return RegFileRead::read;
}

bool WriteRegFileAtomically(const std::string& path, const std::string& text)
{
    if (!MakeFolders(path)) return false;
    int error = 0;
    if (ReplaceFileContents(path, text, error, 0600)) return true;
    errno = error;
    return false;
}

std::string KeepNumberedRegBackup(const std::string& path, const std::string& text)
{
    std::string newest;
    for (int number = 1; number <= kMaxBackups; ++number) {
        const std::string backup = path + ".bad" + (number == 1 ? std::string() : "." + std::to_string(number));
        struct stat info {};
        // lstat also counts a dangling link as a taken number.
        if (::lstat(backup.c_str(), &info) == 0) {
            newest = backup;
            continue;
        }
        // The same damage met again on a later start needs no second copy.
        std::string kept;
        int error = 0;
        // Only the newest backup is compared. With ".bad" and ".bad.2" present, other text goes to
        // ".bad.3".
        if (!newest.empty() && ReadRegFile(newest, kept, error) == RegFileRead::read && kept == text) return newest;
        if (WriteNewFile(backup, text)) return backup;
        // EEXIST means the number was taken since the lstat, so the next is tried; other errors
        // would only repeat.
        if (errno != EEXIST) return std::string();
    }
    return std::string();
}
