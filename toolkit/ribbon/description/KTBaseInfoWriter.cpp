/*
 * Turns a description into a UTF-8 file. Save first checks for a read-only target, then SaveXML
 * builds the full text in memory, converts it and writes it through the binary writer. A failed
 * conversion therefore returns before the target is touched.
 */
#include "toolkit/ribbon/description/KTBaseInfoWriter.h"

#include "toolkit/ribbon/description/FileWriter.h"
#include "toolkit/ribbon/description/KTTagManager.h"

BOOL CKTBaseInfoWriter::CheckFiles(const CStringArray& paths)
{
    for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
        const DWORD attributes = ::GetFileAttributes(paths[i]);
        // A path that does not exist passes, since the save can create it.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            OnReadOnlyFile(paths[i]);
            return FALSE;
        }
    }
    return TRUE;
}

void CKTBaseInfoWriter::OnReadOnlyFile(const CString& /*path*/) {}

BOOL CKTBaseInfoWriter::WriteTextFile(const CString& path, const CStringArray& lines)
{
    CFileWriterText writer(lines);
    return writer.Write(path);
}

BOOL CKTBaseInfoWriter::WriteBinaryFile(const CString& path, const void* data, DWORD size)
{
    CFileWriterBinary writer(data, size);
    return writer.Write(path);
}

BOOL CKTBaseInfoWriter::SaveXML(const CString& path)
{
    if (path.IsEmpty())
        return FALSE;
    CString text(CKTTagManager::kXmlDeclaration);
    // ToTag appends, so the declaration has to be in the text already.
    m_Info.ToTag(text);
    CString utf8;
    if (!CKTTagManager::AnsiToUtf8(text, utf8))
        return FALSE;
    // Binary mode, because the text already holds CR LF and text mode would add a second CR.
    return WriteBinaryFile(path, utf8.GetString(), static_cast<DWORD>(utf8.GetLength()));
}

BOOL CKTBaseInfoWriter::Save(const CString& path)
{
    CStringArray paths;
    paths.Add(path);
    return CheckFiles(paths) && SaveXML(path);
}
