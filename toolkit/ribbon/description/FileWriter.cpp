/*
 * Writers that produce a whole file in one go. Write checks the path, takes the text or binary
 * mode from GetOpenFlags and hands WriteReplacingDocument a callback that runs the virtual
 * WriteData. A derived writer therefore supplies just its bytes and, if needed, other flags.
 */
#include "toolkit/ribbon/description/FileWriter.h"

#include "platform/mfc/ReplacedDocument.h"
#include "toolkit/ribbon/description/KTTagManager.h"

namespace {

bool IsReadOnlyFile(LPCSTR path)
{
    // A missing path yields INVALID_FILE_ATTRIBUTES, which has all bits set, so it must be ruled
    // out before the read-only bit is tested.
    const DWORD attributes = ::GetFileAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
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
    // The typeBinary bit alone decides the mode; the create and sharing bits are not passed on.
    const EDocumentMode mode =
        (GetOpenFlags() & CFile::typeBinary) != 0 ? EDocumentMode::kBinary : EDocumentMode::kText;
    return WriteReplacingDocument(
               path, [this](CFile& file) { return WriteData(file) != FALSE; }, nullptr, mode)
               ? TRUE
               : FALSE;
}

BOOL CFileWriterText::WriteData(CFile& file) const
{
    for (INT_PTR i = 0; i < m_Lines.GetSize(); ++i) {
        const CString& line = m_Lines[i];
        file.Write(line.GetString(), static_cast<UINT>(line.GetLength()));
        // Three lines get two breaks; an empty list writes nothing and still succeeds.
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
