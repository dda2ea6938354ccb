#include "platform/mfc/Exception.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)

void CException::Delete() { delete this; }

BOOL CException::GetErrorMessage(LPSTR buffer, UINT maxLength, UINT* helpContext) const
{
    if (helpContext != nullptr) *helpContext = 0;
    if (buffer != nullptr && maxLength > 0) buffer[0] = '\0';
    return FALSE;
}

BOOL CInvalidArgException::GetErrorMessage(LPSTR buffer, UINT maxLength, UINT* helpContext) const
{
    if (helpContext != nullptr) *helpContext = 0;
    if (buffer == nullptr || maxLength == 0) return FALSE;
    std::snprintf(buffer, maxLength, "%s", "Invalid argument.");
    return TRUE;
}

void AfxThrowInvalidArgException() { throw new CInvalidArgException; }
