/*
 * Reads whole files through POSIX descriptors, hands replacement to ReplaceFileContents and tests
 * whether a file is write-protected. Each function first turns the platform path into a host path,
 * and no state is kept between calls.
 */
#include "core/FileText.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/FileClaim.h"
#include "platform/base/Path.h"

namespace {

constexpr size_t kReadChunk = 64 * 1024;

}  // namespace

FileReadResult ReadFileText(const std::string& path, size_t maxBytes, std::string& text)
{
    const std::string host = HostPath(path.c_str());
    const int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR means a parent in the path is no folder, so the file cannot exist either.
        return (errno == ENOENT || errno == ENOTDIR) ? FileReadResult::Missing
                                                     : FileReadResult::Unreadable;
    }
    struct stat st {};
    // Checking the open descriptor ties the answer to the file being read, even if the path is
    // renamed meanwhile; a folder also opens read-only and is turned away here.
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
    // Only a complete read reaches the caller's string; after any failure it keeps its former
    // content.
    text = std::move(content);
    return FileReadResult::Ok;
}

bool WriteFileTextAtomically(const std::string& path, const std::string& text)
{
    int error = 0;
    return ReplaceFileContents(HostPathToCreate(path.c_str()), text, error);
}

bool IsReadOnlyFile(const std::string& path)
{
    const std::string host = HostPath(path.c_str());
    struct stat st {};
    if (stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
    // A privileged process can pass access() whatever the mode, so the bits are tested first: 0444
    // counts as read-only even for root.
    return (st.st_mode & kAnyWrite) == 0 || access(host.c_str(), W_OK) != 0;
}
