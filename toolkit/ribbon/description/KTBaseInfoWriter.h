// Saves a description as a UTF-8 XML file (declaration line, no byte-order
// mark, CR LF from the tagged text's layout), and writes text or binary
// files. Lives on the stack for one save; does not own the description.
#pragma once

#include "platform/mfc/Array.h"
#include "toolkit/ribbon/description/KTBaseInfo.h"

class CKTBaseInfoWriter {
public:
    explicit CKTBaseInfoWriter(const CKTBaseInfo& info) : m_Info(info) {}
    virtual ~CKTBaseInfoWriter() = default;
    CKTBaseInfoWriter(const CKTBaseInfoWriter&) = delete;
    CKTBaseInfoWriter& operator=(const CKTBaseInfoWriter&) = delete;

    // False at the first existing read-only file, after OnReadOnlyFile.
    virtual BOOL CheckFiles(const CStringArray& paths);
    // Lets a derived writer tell the user; the base does nothing.
    virtual void OnReadOnlyFile(const CString& path);
    virtual BOOL WriteTextFile(const CString& path, const CStringArray& lines);
    virtual BOOL WriteBinaryFile(const CString& path, const void* data, DWORD size);
    virtual BOOL SaveXML(const CString& path);

    // CheckFiles with the one path, then SaveXML.
    BOOL Save(const CString& path);

protected:
    const CKTBaseInfo& GetInfo() const { return m_Info; }

private:
    const CKTBaseInfo& m_Info;
};
