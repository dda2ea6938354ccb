/*
 * Wraps one POSIX file descriptor behind Win32-style modes, names and error codes. Opening goes
 * through OpenDescriptor, which translates flags and path and stores m_fd and m_strFileName only
 * once the open has succeeded. Read, Write and Seek share the descriptor's kernel position, and
 * their failures leave as thrown CFileException pointers that carry the file name. Close reports
 * an error while Abort drops it, and both leave m_fd at -1.
 */
#include "platform/mfc/CFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/base/FileClaim.h"
#include "platform/base/Kernel.h"
#include "platform/base/Path.h"

IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

// Largest single read or write handed to the host at once.
constexpr size_t kMaxTransfer = 1u << 30;

int AccessFlags(UINT openFlags)
{
    // modeRead is 0 and cannot be tested as a bit, so the two low bits are compared as a number; 0
    // and 3 both give O_RDONLY.
    switch (openFlags & 3u) {
    case CFile::modeWrite: return O_WRONLY;
    case CFile::modeReadWrite: return O_RDWR;
    default: return O_RDONLY;
    }
}

int CreationFlags(UINT openFlags)
{
    // modeNoTruncate counts only together with modeCreate: 0x3000 keeps existing contents, 0x1000
    // empties the file, and 0x2000 alone creates nothing.
    if ((openFlags & CFile::modeCreate) == 0) return 0;
    return (openFlags & CFile::modeNoTruncate) != 0 ? O_CREAT : (O_CREAT | O_TRUNC);
}

void Fill(CFileException* error, int err, LPCSTR fileName)
{
    if (error == nullptr) return;
    error->m_lOsError = static_cast<LONG>(Win32ErrorFromErrno(err));
    error->m_cause = CFileException::OsErrorToException(error->m_lOsError);
    error->m_strFileName = fileName;
}

}  // namespace

CFile::CFile(LPCSTR fileName, UINT openFlags)
{
    CFileException error;
    if (!Open(fileName, openFlags, &error)) AfxThrowFileException(error.m_cause, error.m_lOsError, fileName);
}

CFile::~CFile() { Abort(); }

BOOL CFile::Open(LPCSTR fileName, UINT openFlags, CFileException* error)
{
    return OpenDescriptor(fileName, openFlags, 0, error) ? TRUE : FALSE;
}

bool CFile::OpenDescriptor(LPCSTR fileName, UINT openFlags, int extraFlags, CFileException* error)
{
    Abort();
    if (fileName == nullptr || *fileName == '\0') {
        Fill(error, ENOENT, fileName);
        return false;
    }
    int flags = AccessFlags(openFlags) | CreationFlags(openFlags) | O_CLOEXEC | extraFlags;
    if ((openFlags & osWriteThrough) != 0) flags |= O_DSYNC;
    const std::string path = (openFlags & modeCreate) != 0 ? HostPathToCreate(fileName) : HostPath(fileName);
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        Fill(error, errno, fileName);
        return false;
    }
    // POSIX lets a directory be opened for reading, so it is turned away here as EACCES. m_fd is
    // not set yet, which is why the descriptor is closed by hand.
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        Fill(error, EACCES, fileName);
        return false;
    }
    m_fd = fd;
    m_strFileName = fileName;
    return true;
}

void CFile::ThrowErrno(int err) const { CFileException::ThrowErrno(err, m_strFileName); }

void CFile::Close()
{
    if (m_fd < 0) return;
    // Clearing m_fd before the close means a throw leaves the object closed, and the destructor
    // cannot close a number the system may have handed out again.
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR) ThrowErrno(errno);
}

void CFile::Abort()
{
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (m_fd < 0) AfxThrowFileException(CFileException::invalidFile, static_cast<LONG>(ERROR_INVALID_HANDLE), m_strFileName);
    auto* out = static_cast<char*>(buffer);
    // A single read may return less than asked, so the loop runs until count is met or read
    // returns 0. With kMaxTransfer at 1 GiB, a request for 2.5 GiB takes at least three calls.
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(m_fd, out + done, std::min<size_t>(count - done, kMaxTransfer));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ThrowErrno(errno);
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<UINT>(done);
}

void CFile::Write(const void* buffer, UINT count)
{
    if (m_fd < 0) AfxThrowFileException(CFileException::invalidFile, static_cast<LONG>(ERROR_INVALID_HANDLE), m_strFileName);
    const auto* in = static_cast<const char*>(buffer);
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(m_fd, in + done, std::min<size_t>(count - done, kMaxTransfer));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ThrowErrno(errno);
        // A write that makes no progress would repeat forever, so it is reported as a full disk.
        if (n == 0) ThrowErrno(ENOSPC);
        done += static_cast<size_t>(n);
    }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    const int whence = from == current ? SEEK_CUR : (from == end ? SEEK_END : SEEK_SET);
    const off_t position = ::lseek(m_fd, static_cast<off_t>(offset), whence);
    if (position < 0) {
        // EINVAL from lseek means the resulting offset would be negative, which has its own cause.
        // A closed file fails with EBADF and takes the general path below.
        if (errno == EINVAL) AfxThrowFileException(CFileException::badSeek, static_cast<LONG>(ERROR_NEGATIVE_SEEK), m_strFileName);
        ThrowErrno(errno);
    }
    return static_cast<ULONGLONG>(position);
}

ULONGLONG CFile::GetPosition() const
{
    const off_t position = ::lseek(m_fd, 0, SEEK_CUR);
    if (position < 0) ThrowErrno(errno);
    return static_cast<ULONGLONG>(position);
}

ULONGLONG CFile::GetLength() const
{
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) ThrowErrno(errno);
    return static_cast<ULONGLONG>(info.st_size);
}

void CFile::SetLength(ULONGLONG newLength)
{
    // The file position does not move, and bytes added by growing read as zero.
    if (::ftruncate(m_fd, static_cast<off_t>(newLength)) != 0) ThrowErrno(errno);
}

void CFile::Flush()
{
    if (m_fd < 0) return;
    // EINVAL and EROFS come from descriptors that cannot be synchronised, where there is nothing
    // to flush.
    if (::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS) ThrowErrno(errno);
}

CString CFile::GetFileName() const
{
    const int slash = std::max(m_strFileName.ReverseFind('\\'), m_strFileName.ReverseFind('/'));
    return m_strFileName.Mid(slash + 1);
}

CString CFile::GetFileTitle() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    // A dot at index 0 does not start an extension: ".profile" stays whole, while "a.tar.gz" gives
    // "a.tar".
    return dot > 0 ? name.Left(dot) : name;
}

void CFile::Rename(LPCSTR oldName, LPCSTR newName)
{
    const std::string from = HostPath(oldName);
    const std::string to = HostPathToCreate(newName);
    // A rename never replaces an existing file, as on the system the callers target.
    int error = 0;
    if (!RenameWithoutReplacing(from, to, error)) CFileException::ThrowErrno(error, oldName);
}

void CFile::Remove(LPCSTR fileName)
{
    const std::string path = HostPath(fileName);
    if (::unlink(path.c_str()) != 0) CFileException::ThrowErrno(errno, fileName);
}
