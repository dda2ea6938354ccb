// The error a file operation throws (by pointer; release with Delete()).
#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/Exception.h"

class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    explicit CFileException(int cause = none, LONG osError = -1, LPCSTR fileName = nullptr);

    // Cause for a Win32 error code.
    static int OsErrorToException(LONG osError);
    // Cause and Win32 code for a POSIX errno value.
    static int ErrnoToException(int err);
    [[noreturn]] static void ThrowOsError(LONG osError, LPCSTR fileName = nullptr);
    [[noreturn]] static void ThrowErrno(int err, LPCSTR fileName = nullptr);

    BOOL GetErrorMessage(LPSTR buffer, UINT maxLength, UINT* helpContext = nullptr) const override;

    int m_cause;
    LONG m_lOsError;  // Win32 error code, -1 when none
    CString m_strFileName;
};

[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, LPCSTR fileName = nullptr);
