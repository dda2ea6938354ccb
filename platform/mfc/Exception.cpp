/*
 * Supplies the exceptions' message texts and the functions that throw them. Each thrower allocates
 * with new, so a handler catches a pointer and must end with Delete unless it rethrows.
 */
#include "platform/mfc/Exception.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)

namespace {

// Clears the help context even when there is no room for text. Longer text is cut and still
// terminated: a maxLength of 8 yields "Invalid" from "Invalid argument."
BOOL WriteMessage(LPSTR buffer, UINT maxLength, UINT* helpContext, LPCSTR text)
{
    if (helpContext != nullptr) *helpContext = 0;
    if (buffer == nullptr || maxLength == 0) return FALSE;
    std::snprintf(buffer, maxLength, "%s", text);
    return TRUE;
}

}  // namespace

// Valid only for objects made with new; the pointer is dead afterwards.
void CException::Delete() { delete this; }

// The base class has no text, but it still empties the buffer so that a caller ignoring FALSE
// reads an empty string.
BOOL CException::GetErrorMessage(LPSTR buffer, UINT maxLength, UINT* helpContext) const
{
    if (helpContext != nullptr) *helpContext = 0;
    if (buffer != nullptr && maxLength > 0) buffer[0] = '\0';
    return FALSE;
}

BOOL CInvalidArgException::GetErrorMessage(LPSTR buffer, UINT maxLength, UINT* helpContext) const
{
    return WriteMessage(buffer, maxLength, helpContext, "Invalid argument.");
}

BOOL CMemoryException::GetErrorMessage(LPSTR buffer, UINT maxLength, UINT* helpContext) const
{
    return WriteMessage(buffer, maxLength, helpContext, "Out of memory.");
}

BOOL CNotSupportedException::GetErrorMessage(LPSTR buffer, UINT maxLength, UINT* helpContext) const
{
    return WriteMessage(buffer, maxLength, helpContext, "An unsupported operation was attempted.");
}

void AfxThrowInvalidArgException() { throw new CInvalidArgException; }
void AfxThrowMemoryException() { throw new CMemoryException; }
void AfxThrowNotSupportedException() { throw new CNotSupportedException; }
