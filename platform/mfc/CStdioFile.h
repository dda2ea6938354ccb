// Buffered file with lines. In text mode (the default) a CR LF pair reads
// as LF and LF is written as CR LF, as text files are on the system the
// stored files come from; a CR not followed by LF is kept. Positions and
// lengths count the bytes on disk. typeBinary turns the translation off.
#pragma once

#include <cstdio>

#include "platform/mfc/CFile.h"

class CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile() = default;
    CStdioFile(LPCSTR fileName, UINT openFlags);  // opens or throws CFileException*
    ~CStdioFile() override;

    // modeCreate|modeNoTruncate and modeWrite without modeCreate append every
    // write at the end, as the stream modes "a" and "a+" do.
    BOOL Open(LPCSTR fileName, UINT openFlags, CFileException* error = nullptr) override;
    void Close() override;
    void Abort() override;

    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override;
    ULONGLONG GetLength() const override;
    void SetLength(ULONGLONG newLength) override;
    // Hands buffered data to the host; does not force it to disk.
    void Flush() override;

    // The next line without its line end; FALSE at the end of the file.
    BOOL ReadString(CString& line);
    // Up to maxCount-1 bytes, stopping after the first LF, which is kept;
    // null at the end of the file.
    LPSTR ReadString(LPSTR buffer, UINT maxCount);
    void WriteString(LPCSTR text);

    FILE* m_pStream = nullptr;

private:
    int NextChar();  // translated byte, or EOF
    void RequireStream() const;

    bool m_text = true;
};
