// One recorded file: created new for writing (a file that has the name is
// never opened, so no other recording is overwritten or shared), written in
// whole buffers, closed once. Keeps the first failure, so the recorder can
// report it and stop feeding the file.
//
// Threading: one thread at a time (the recorder serialises its writes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <windows.h>

class CRecorderFile {
public:
    ~CRecorderFile();
    CRecorderFile(const CRecorderFile&) = delete;
    CRecorderFile& operator=(const CRecorderFile&) = delete;

    // Null when the file cannot be created; `error` then holds why, and
    // `nameTaken` tells that a file (or link) already has the name.
    static std::unique_ptr<CRecorderFile> Open(const std::string& path, std::string& error, bool& nameTaken);

    // All bytes or a failure; after a failure nothing more is written.
    bool Write(const uint8_t* bytes, size_t count);
    // Closes the file; false when closing reported an error.
    bool Close();

    bool Failed() const { return !m_error.empty(); }
    const std::string& Error() const { return m_error; }
    const std::string& Path() const { return m_path; }
    uint64_t BytesWritten() const { return m_bytesWritten; }

    // A short text for the calling thread's last error ("disk full", ...).
    static std::string LastErrorText();

private:
    CRecorderFile(HANDLE handle, std::string path) : m_handle(handle), m_path(std::move(path)) {}

    HANDLE m_handle;
    std::string m_path;
    std::string m_error;  // empty while every write succeeded
    uint64_t m_bytesWritten = 0;
};
