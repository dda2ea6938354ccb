// Unbuffered binary file over a host file descriptor. Names are Win32-style
// paths, mapped with HostPath. Failures of Open are reported through the
// optional exception object; failures of the other operations throw
// CFileException* (release with Delete()), as the class library does.
// Sharing modes are accepted and not enforced: the host has no mandatory
// sharing locks.
#pragma once

#include "platform/mfc/CFileException.h"
#include "platform/mfc/CString.h"

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
        osNoBuffer = 0x10000,
        osWriteThrough = 0x20000,
        osRandomAccess = 0x40000,
        osSequentialScan = 0x80000,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

    CFile() = default;
    // Opens or throws CFileException*.
    CFile(LPCSTR fileName, UINT openFlags);
    ~CFile() override;

    virtual BOOL Open(LPCSTR fileName, UINT openFlags, CFileException* error = nullptr);
    virtual void Close();
    // Closes without reporting errors; safe on a closed file.
    virtual void Abort();
    bool IsOpen() const { return m_fd >= 0; }

    // Bytes read; fewer than asked only at the end of the file.
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG newLength);
    virtual void Flush();

    CString GetFilePath() const { return m_strFileName; }
    CString GetFileName() const;   // last component
    CString GetFileTitle() const;  // last component without its extension

    static void Rename(LPCSTR oldName, LPCSTR newName);
    static void Remove(LPCSTR fileName);

protected:
    // Opens the descriptor; fills error (when given) and returns false on failure.
    bool OpenDescriptor(LPCSTR fileName, UINT openFlags, int extraFlags, CFileException* error);
    [[noreturn]] void ThrowErrno(int err) const;

    int m_fd = -1;
    CString m_strFileName;
};
