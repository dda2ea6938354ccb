/*
 * Puts a C stream on top of the descriptor that the base class opens, adding buffering, line
 * reading and line end translation. After a successful Open the stream owns the descriptor, so
 * Close and Abort reset both members together. In text mode reads go through NextChar, which folds
 * CR LF into LF, and Write expands LF again. Operations that the base class does on the descriptor
 * itself need the stream's buffer flushed first.
 */
#include "platform/mfc/CStdioFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/base/Kernel.h"

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {

// With modeCreate the append depends on modeNoTruncate alone. Without it, write-only access
// appends, while modeReadWrite does not and may overwrite in place.
bool AppendsAlways(UINT openFlags)
{
    if ((openFlags & CFile::modeCreate) != 0) return (openFlags & CFile::modeNoTruncate) != 0;
    return (openFlags & (CFile::modeWrite | CFile::modeReadWrite)) == CFile::modeWrite;
}

// The mode has to agree with the access the descriptor was opened with. Unlike fopen, fdopen does
// not truncate for "w".
const char* StreamMode(UINT openFlags)
{
    switch (openFlags & 3u) {
    case CFile::modeWrite: return AppendsAlways(openFlags) ? "a" : "w";
    case CFile::modeReadWrite: return AppendsAlways(openFlags) ? "a+" : "r+";
    default: return "r";
    }
}

}  // namespace

CStdioFile::CStdioFile(LPCSTR fileName, UINT openFlags)
{
    CFileException error;
    if (!Open(fileName, openFlags, &error)) AfxThrowFileException(error.m_cause, error.m_lOsError, fileName);
}

CStdioFile::~CStdioFile() { Abort(); }

BOOL CStdioFile::Open(LPCSTR fileName, UINT openFlags, CFileException* error)
{
    Abort();
    // O_APPEND makes the system place each write at the end of the file, wherever the position was
    // before.
    if (!OpenDescriptor(fileName, openFlags, AppendsAlways(openFlags) ? O_APPEND : 0, error)) return FALSE;
    m_pStream = ::fdopen(m_fd, StreamMode(openFlags));
    if (m_pStream == nullptr) {
        // Saved at once, because the cleanup that follows may change errno.
        const int err = errno;
        CFile::Abort();
        if (error != nullptr) {
            error->m_lOsError = static_cast<LONG>(Win32ErrorFromErrno(err));
            error->m_cause = CFileException::OsErrorToException(error->m_lOsError);
            error->m_strFileName = fileName;
        }
        return FALSE;
    }
    m_text = (openFlags & typeBinary) == 0;
    return TRUE;
}

void CStdioFile::Close()
{
    if (m_pStream == nullptr) {
        CFile::Close();
        return;
    }
    FILE* stream = m_pStream;
    // Both members are reset before fclose, which gives up the descriptor even when it fails. If
    // the error is thrown, the destructor will not close it a second time.
    m_pStream = nullptr;
    m_fd = -1;  // the stream owns the descriptor
    if (::fclose(stream) != 0) ThrowErrno(errno);
}

void CStdioFile::Abort()
{
    // Used by the destructor and before reopening, so a failure of fclose is not reported here;
    // Close is the call that reports it.
    if (m_pStream != nullptr) {
        ::fclose(m_pStream);
        m_pStream = nullptr;
        m_fd = -1;
    }
    CFile::Abort();
}

void CStdioFile::RequireStream() const
{
    if (m_pStream == nullptr)
        AfxThrowFileException(CFileException::invalidFile, static_cast<LONG>(ERROR_INVALID_HANDLE), m_strFileName);
}

// The callers hold the stream lock, as the unlocked reads require. For CR CR LF the second CR is
// pushed back and the first returned; the next call then sees CR LF and gives LF. A CR at the end
// of the file is returned as it is.
int CStdioFile::NextChar()
{
    int c = ::getc_unlocked(m_pStream);
    if (c == '\r' && m_text) {
        const int next = ::getc_unlocked(m_pStream);
        if (next == '\n') return '\n';
        if (next != EOF) ::ungetc(next, m_pStream);
    }
    return c;
}

UINT CStdioFile::Read(void* buffer, UINT count)
{
    RequireStream();
    auto* out = static_cast<unsigned char*>(buffer);
    UINT done = 0;
    if (!m_text) {
        done = static_cast<UINT>(::fread(out, 1, count, m_pStream));
    } else {
        ::flockfile(m_pStream);
        // The count is of translated bytes: reading 3 from "a\r\nb" delivers a, LF and b but moves
        // four bytes on in the file.
        for (int c = 0; done < count && (c = NextChar()) != EOF;) out[done++] = static_cast<unsigned char>(c);
        ::funlockfile(m_pStream);
    }
    if (done < count && ::ferror(m_pStream)) ThrowErrno(errno != 0 ? errno : EIO);
    return done;
}

void CStdioFile::Write(const void* buffer, UINT count)
{
    RequireStream();
    const auto* in = static_cast<const char*>(buffer);
    if (!m_text) {
        if (::fwrite(in, 1, count, m_pStream) != count) ThrowErrno(errno != 0 ? errno : ENOSPC);
        return;
    }
    size_t start = 0;
    // Runs one step past the last byte so that text after the final LF is written too: "ab\nc"
    // goes out as "ab", CR LF and, at i = 4, "c" with no line end.
    for (size_t i = 0; i <= count; ++i) {
        if (i < count && in[i] != '\n') continue;
        const size_t run = i - start;
        if (run > 0 && ::fwrite(in + start, 1, run, m_pStream) != run) ThrowErrno(errno != 0 ? errno : ENOSPC);
        if (i < count && ::fwrite("\r\n", 1, 2, m_pStream) != 2) ThrowErrno(errno != 0 ? errno : ENOSPC);
        start = i + 1;
    }
}

ULONGLONG CStdioFile::Seek(LONGLONG offset, UINT from)
{
    RequireStream();
    // A value other than current or end counts from the beginning.
    const int whence = from == current ? SEEK_CUR : (from == end ? SEEK_END : SEEK_SET);
    if (::fseeko(m_pStream, static_cast<off_t>(offset), whence) != 0) {
        if (errno == EINVAL) AfxThrowFileException(CFileException::badSeek, static_cast<LONG>(ERROR_NEGATIVE_SEEK), m_strFileName);
        ThrowErrno(errno);
    }
    return GetPosition();
}

ULONGLONG CStdioFile::GetPosition() const
{
    RequireStream();
    const off_t position = ::ftello(m_pStream);
    if (position < 0) ThrowErrno(errno);
    return static_cast<ULONGLONG>(position);
}

ULONGLONG CStdioFile::GetLength() const
{
    RequireStream();
    // The base class asks about the descriptor, which does not know of bytes still in the stream's
    // buffer.
    if (::fflush(m_pStream) != 0) ThrowErrno(errno);
    return CFile::GetLength();
}

void CStdioFile::SetLength(ULONGLONG newLength)
{
    RequireStream();
    // Bytes still buffered would otherwise reach the file after its length had been changed.
    if (::fflush(m_pStream) != 0) ThrowErrno(errno);
    CFile::SetLength(newLength);
}

void CStdioFile::Flush()
{
    if (m_pStream != nullptr && ::fflush(m_pStream) != 0) ThrowErrno(errno);
}

BOOL CStdioFile::ReadString(CString& line)
{
    RequireStream();
    std::string text;
    // Tells an empty line from the end of the file: a lone LF gives TRUE with empty text, and so
    // does a last line without LF give TRUE with its text.
    bool any = false;
    ::flockfile(m_pStream);
    for (int c = NextChar(); c != EOF; c = NextChar()) {
        any = true;
        if (c == '\n') break;
        text += static_cast<char>(c);
    }
    const bool failed = ::ferror(m_pStream) != 0;
    ::funlockfile(m_pStream);
    // Thrown only after the lock is released; the caller's line is still unchanged then.
    if (failed) ThrowErrno(errno != 0 ? errno : EIO);
    line = CString(std::move(text));
    return any ? TRUE : FALSE;
}

LPSTR CStdioFile::ReadString(LPSTR buffer, UINT maxCount)
{
    RequireStream();
    if (buffer == nullptr || maxCount == 0) return nullptr;
    UINT done = 0;
    ::flockfile(m_pStream);
    // One byte is kept free for the terminator. A maxCount of 1 therefore reads nothing and
    // returns an empty string rather than null.
    for (int c = 0; done + 1 < maxCount && (c = NextChar()) != EOF;) {
        buffer[done++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    const bool failed = ::ferror(m_pStream) != 0;
    ::funlockfile(m_pStream);
    if (failed) ThrowErrno(errno != 0 ? errno : EIO);
    buffer[done] = '\0';
    return (done == 0 && maxCount > 1) ? nullptr : buffer;
}

void CStdioFile::WriteString(LPCSTR text)
{
    if (text == nullptr) AfxThrowInvalidArgException();
    Write(text, static_cast<UINT>(std::strlen(text)));
}
