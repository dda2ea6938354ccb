// The class library's exceptions. They are thrown as pointers, as the
// framework does, and the catcher releases them with Delete().
#pragma once

#include "platform/mfc/Object.h"

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    CException() = default;
    // Frees an exception that was thrown by pointer.
    void Delete();
    // Writes a description into the buffer; FALSE when there is none.
    virtual BOOL GetErrorMessage(LPSTR buffer, UINT maxLength, UINT* helpContext = nullptr) const;
};

class CInvalidArgException : public CException {
    DECLARE_DYNAMIC(CInvalidArgException)
public:
    BOOL GetErrorMessage(LPSTR buffer, UINT maxLength, UINT* helpContext = nullptr) const override;
};

[[noreturn]] void AfxThrowInvalidArgException();
