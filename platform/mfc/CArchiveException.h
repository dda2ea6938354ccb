// The error an archive throws (by pointer; release with Delete()).
#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/Exception.h"

class CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum {
        none,
        genericException,
        readOnly,    // writing to an archive that loads
        endOfFile,   // the data ended inside a value
        writeOnly,   // reading from an archive that stores
        badIndex,    // an object or class reference that names nothing stored
        badClass,    // an unknown class, or not of the class asked for
        badSchema,   // a stored schema the class does not read
        bufferFull
    };

    explicit CArchiveException(int cause = none, LPCSTR fileName = nullptr);

    BOOL GetErrorMessage(LPSTR buffer, UINT maxLength, UINT* helpContext = nullptr) const override;

    int m_cause;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowArchiveException(int cause, LPCSTR fileName = nullptr);
