// Short-lived writers of whole files. Write puts the data into a temporary
// file beside the target and renames it over the target only after a
// successful close, so a failure leaves the old file whole. A read-only
// target is refused before anything is written.
#pragma once

#include <afx.h>

#include "platform/mfc/Array.h"

class CFileWriter {
public:
    CFileWriter() = default;
    virtual ~CFileWriter() = default;
    CFileWriter(const CFileWriter&) = delete;
    CFileWriter& operator=(const CFileWriter&) = delete;

    virtual BOOL WriteData(CFile& file) const;
    virtual BOOL Write(LPCSTR path);
    virtual UINT GetOpenFlags() const;
};

// Lines with "\n" between them (none after the last), as a text file: the
// line breaks are CR LF on disk.
class CFileWriterText : public CFileWriter {
public:
    explicit CFileWriterText(const CStringArray& lines) : m_Lines(lines) {}
    BOOL WriteData(CFile& file) const override;

private:
    const CStringArray& m_Lines;  // not owned
};

class CFileWriterBinary : public CFileWriter {
public:
    CFileWriterBinary(const void* data, DWORD size) : m_pData(data), m_dwSize(size) {}
    BOOL WriteData(CFile& file) const override;
    UINT GetOpenFlags() const override;

private:
    const void* m_pData;  // not owned
    DWORD m_dwSize;
};
