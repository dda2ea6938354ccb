/*
 * Writes one recording through a Windows file handle and remembers the first error as text. Open
 * creates the file or reports why it could not, Write appends in bounded chunks, and Close
 * releases the handle, from the destructor at the latest. A non-empty m_error is the failure flag,
 * so once it is set every later Write returns false without touching the disk.
 */
#include "processors/RecorderFile.h"

#include <algorithm>
#include <cstdio>

namespace {

// WriteFile takes a 32-bit count.
constexpr size_t kMaxWriteChunk = 1u << 30;

}  // namespace

std::string CRecorderFile::LastErrorText()
{
    const DWORD error = GetLastError();
    switch (error) {
    case ERROR_DISK_FULL: return "disk full";
    case ERROR_ACCESS_DENIED: return "access denied";
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return "folder not found";
    case ERROR_FILE_EXISTS: return "the name is taken";
    default: {
        char text[32];
        std::snprintf(text, sizeof text, "error %u", static_cast<unsigned>(error));
        return text;
    }
    }
}

std::unique_ptr<CRecorderFile> CRecorderFile::Open(const std::string& path, std::string& error, bool& nameTaken)
{
    // CREATE_NEW makes the existence test and the creation one step, so two recorders cannot both
    // get the same name.
    const HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        nameTaken = GetLastError() == ERROR_FILE_EXISTS;
        error = LastErrorText();
        return nullptr;
    }
    nameTaken = false;
    error.clear();
    return std::unique_ptr<CRecorderFile>(new CRecorderFile(handle, path));
}

CRecorderFile::~CRecorderFile()
{
    Close();
}

bool CRecorderFile::Write(const uint8_t* bytes, size_t count)
{
    if (Failed() || m_handle == INVALID_HANDLE_VALUE)
        return false;
    while (count > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min(count, kMaxWriteChunk));
        DWORD written = 0;
        if (!WriteFile(m_handle, bytes, chunk, &written, nullptr) || written != chunk) {
            m_error = LastErrorText();
            // Bytes that reached the file before the failure still count.
            m_bytesWritten += written;
            return false;
        }
        m_bytesWritten += written;
        bytes += written;
        count -= written;
    }
    return true;
}

bool CRecorderFile::Close()
{
    if (m_handle == INVALID_HANDLE_VALUE)
        return true;
    const bool closed = CloseHandle(m_handle) != FALSE;
    m_handle = INVALID_HANDLE_VALUE;
    // An earlier write error is kept, because it is the cause worth reporting.
    if (!closed && m_error.empty())
        m_error = LastErrorText();
    return closed;
}
