/*
 * Raises archive failures as heap-allocated exceptions and turns them into readable text. The
 * throw function stores a cause code and file name in the object; the message method later looks
 * the code up and adds the name if there is one.
 */
#include "platform/mfc/CArchiveException.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(CArchiveException, CException)

namespace {

// Codes without a case of their own get the general text, so the result is never null.
LPCSTR CauseText(int cause)
{
    switch (cause) {
    case CArchiveException::readOnly: return "Tried to write to an archive opened for loading";
    case CArchiveException::endOfFile: return "Unexpected end of file while reading an archive";
    case CArchiveException::writeOnly: return "Tried to read from an archive opened for storing";
    case CArchiveException::badIndex: return "Invalid object or class reference in an archive";
    case CArchiveException::badClass: return "Unexpected or unknown class in an archive";
    case CArchiveException::badSchema: return "Unsupported schema version in an archive";
    case CArchiveException::bufferFull: return "Archive buffer full";
    case CArchiveException::none: return "No error";
    default: return "Archive error";
    }
}

}  // namespace

CArchiveException::CArchiveException(int cause, LPCSTR fileName) : m_cause(cause), m_strFileName(fileName) {}

BOOL CArchiveException::GetErrorMessage(LPSTR buffer, UINT maxLength, UINT* helpContext) const
{
    // Cleared before the buffer test, so the caller gets 0 even when the call returns FALSE.
    if (helpContext != nullptr) *helpContext = 0;
    if (buffer == nullptr || maxLength == 0) return FALSE;
    if (m_strFileName.IsEmpty()) {
        // snprintf cuts text that does not fit and still terminates it; the result is TRUE even
        // then.
        std::snprintf(buffer, maxLength, "%s.", CauseText(m_cause));
    } else {
        std::snprintf(buffer, maxLength, "%s (%s).", CauseText(m_cause), m_strFileName.GetString());
    }
    return TRUE;
}

// Thrown as a pointer, so handlers must catch CArchiveException* or a base pointer, and whoever
// ends the handling must free the object.
void AfxThrowArchiveException(int cause, LPCSTR fileName) { throw new CArchiveException(cause, fileName); }
