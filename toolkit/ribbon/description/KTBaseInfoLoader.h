// Loads a description from a resource, a file or a text: UTF-8 bytes are
// converted to the platform's ANSI text and handed to the description.
// A loader lives on the stack for one load and does not own the description.
#pragma once

#include <vector>

#include "toolkit/ribbon/description/KTBaseInfo.h"

class CKTBaseInfoLoader {
public:
    // Stores the flags into the description at once.
    CKTBaseInfoLoader(CKTBaseInfo& info, LPCSTR defaultResourceType, DWORD flags);
    virtual ~CKTBaseInfoLoader() = default;
    CKTBaseInfoLoader(const CKTBaseInfoLoader&) = delete;
    CKTBaseInfoLoader& operator=(const CKTBaseInfoLoader&) = delete;

    // No type: the loader's default type; no module: the current resource module.
    virtual BOOL LoadFromResource(LPCSTR name, LPCSTR type = nullptr, HINSTANCE module = nullptr);
    virtual BOOL LoadFromResourceId(UINT id, LPCSTR type = nullptr, HINSTANCE module = nullptr);
    virtual BOOL LoadFromFile(LPCSTR path);
    // True only when the description accepted the text whole.
    virtual BOOL LoadFromBuffer(LPCSTR text);

    HINSTANCE GetModule() const { return m_hInstance; }
    // Why the last text was refused as damaged, and what it held that was
    // left out of the description: the description's own answers
    // (CKTBaseInfo::FromTag). Empty after a load that failed before reading.
    const std::vector<CString>& GetProblems() const { return m_problems; }
    const std::vector<CString>& GetLeftOut() const { return m_leftOut; }

protected:
    CKTBaseInfo& GetInfo() { return m_Info; }
    // Hands the text to the description, which checks it as it reads.
    BOOL ReadChecked(LPCSTR text);

private:
    CKTBaseInfo& m_Info;
    LPCSTR m_lpszResType;
    HINSTANCE m_hInstance = nullptr;  // module of the last resource load
    std::vector<CString> m_problems;  // of the last text read
    std::vector<CString> m_leftOut;
};
