/*
 * Translates Win32 error codes and errno values into the causes of CFileException, throws the
 * result and words its message. An errno value first becomes a Win32 code, so OsErrorToException
 * is the one table that decides the cause. The throwing helpers end in AfxThrowFileException,
 * which allocates the exception that the catcher must release.
 */
#include "platform/mfc/CFileException.h"

#include <cerrno>
#include <cstdio>

#include "platform/base/Kernel.h"

IMPLEMENT_DYNAMIC(CFileException, CException)

namespace {

// The texts for fileNotFound, badPath and tooManyOpenFiles are predicates that need a subject in
// front; the others stand alone. GetErrorMessage keeps a matching list in namesFile, so the two
// must change together.
const char* FileCauseText(int cause)
{
    switch (cause) {
    case CFileException::none: return "No error occurred.";
    case CFileException::fileNotFound: return "was not found.";
    case CFileException::badPath: return "contains an invalid path.";
    case CFileException::tooManyOpenFiles: return "could not be opened because there are too many open files.";
    case CFileException::accessDenied: return "Access to the file was denied.";
    case CFileException::invalidFile: return "An invalid file handle was used.";
    case CFileException::removeCurrentDir: return "The current folder cannot be removed.";
    case CFileException::directoryFull: return "The folder is full.";
    case CFileException::badSeek: return "Seek failed.";
    case CFileException::hardIO: return "A hardware I/O error was reported.";
    case CFileException::sharingViolation: return "A sharing violation occurred.";
    case CFileException::lockViolation: return "A locking violation occurred.";
    case CFileException::diskFull: return "The disk is full.";
    case CFileException::endOfFile: return "An attempt was made to access beyond the end of the file.";
    default: return "An unexpected error occurred.";
    }
}

}  // namespace

CFileException::CFileException(int cause, LONG osError, LPCSTR fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName)
{
}

int CFileException::OsErrorToException(LONG osError)
{
    // The default code of -1 becomes 0xFFFFFFFF after the cast, matches no case and ends as
    // genericException.
    switch (static_cast<DWORD>(osError)) {
    case ERROR_SUCCESS: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED: return accessDenied;
    case ERROR_INVALID_HANDLE: return invalidFile;
    case ERROR_NEGATIVE_SEEK: return badSeek;
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT: return hardIO;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    default: return genericException;
    }
}

int CFileException::ErrnoToException(int err)
{
    return OsErrorToException(static_cast<LONG>(Win32ErrorFromErrno(err)));
}

void CFileException::ThrowOsError(LONG osError, LPCSTR fileName)
{
    // Code 0 would map to none and produce an exception reading "No error occurred.", so it is
    // thrown as genericException instead.
    if (osError != 0) AfxThrowFileException(OsErrorToException(osError), osError, fileName);
    AfxThrowFileException(genericException, osError, fileName);
}

void CFileException::ThrowErrno(int err, LPCSTR fileName)
{
    ThrowOsError(static_cast<LONG>(Win32ErrorFromErrno(err)), fileName);
}

BOOL CFileException::GetErrorMessage(LPSTR buffer, UINT maxLength, UINT* helpContext) const
{
    if (helpContext != nullptr) *helpContext = 0;
    if (buffer == nullptr || maxLength == 0) return FALSE;
    // For fileNotFound with the name "a.txt" the message is "a.txt was not found."; with no name
    // it is "The file was not found." Too small a buffer gets a cut but terminated text, and the
    // result is still TRUE.
    const bool namesFile = m_cause == fileNotFound || m_cause == badPath || m_cause == tooManyOpenFiles;
    if (namesFile && !m_strFileName.IsEmpty()) {
        std::snprintf(buffer, maxLength, "%s %s", m_strFileName.GetString(), FileCauseText(m_cause));
    } else if (namesFile) {
        std::snprintf(buffer, maxLength, "The file %s", FileCauseText(m_cause));
    } else {
        std::snprintf(buffer, maxLength, "%s", FileCauseText(m_cause));
    }
    return TRUE;
}

void AfxThrowFileException(int cause, LONG osError, LPCSTR fileName)
{
    // Thrown by pointer, so a handler has to catch CFileException* or a base pointer; catching by
    // reference would miss it.
    throw new CFileException(cause, osError, fileName);
}
