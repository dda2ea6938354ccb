#include "toolkit/ribbon/description/FileWriter.h"

#include <unistd.h>

#include "platform/mfc/CStdioFile.h"
#include "toolkit/ribbon/description/KTTagManager.h"

namespace {

bool IsReadOnlyFile(LPCSTR path)
{
    const DWORD attributes = ::GetFileAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// A name beside the target, so the rename stays on one file system.
CString TemporaryPathFor(LPCSTR path)
{
    CString temporary(path);
    temporary.AppendFormat(".%d.tmp", static_cast<int>(::getpid()));
    return temporary;
}

}  // namespace

BOOL CFileWriter::WriteData(CFile& /*file*/) const
{
    return FALSE;
}

UINT CFileWriter::GetOpenFlags() const
{
    return CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive;
}

BOOL CFileWriter::Write(LPCSTR path)
{
    if (path == nullptr || *path == '\0' || IsReadOnlyFile(path))
        return FALSE;
    const CString temporary = TemporaryPathFor(path);
    CStdioFile file;
    CFileException openError;
    if (!file.Open(temporary, GetOpenFlags(), &openError))
        return FALSE;
    BOOL written = FALSE;
    try {
        written = WriteData(file);
        file.Close();
    } catch (CException* error) {
        error->Delete();
        file.Abort();
        written = FALSE;
    }
    if (written && !::MoveFileEx(temporary, path, MOVEFILE_REPLACE_EXISTING))
        written = FALSE;
    if (!written)
        ::DeleteFile(temporary);
    return written;
}

BOOL CFileWriterText::WriteData(CFile& file) const
{
    for (INT_PTR i = 0; i < m_Lines.GetSize(); ++i) {
        const CString& line = m_Lines[i];
        file.Write(line.GetString(), static_cast<UINT>(line.GetLength()));
        if (i + 1 < m_Lines.GetSize())
            file.Write(CKTTagManager::kTextFileLineBreak, 1);
    }
    return TRUE;
}

BOOL CFileWriterBinary::WriteData(CFile& file) const
{
    if (m_pData != nullptr && m_dwSize != 0)
        file.Write(m_pData, m_dwSize);
    return TRUE;
}

UINT CFileWriterBinary::GetOpenFlags() const
{
    return CFileWriter::GetOpenFlags() | CFile::typeBinary;
}
