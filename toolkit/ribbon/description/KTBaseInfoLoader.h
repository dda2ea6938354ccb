// Loads a description from a resource, a file or a text: UTF-8 bytes are
// converted to the platform's ANSI text and handed to the description.
// A loader lives on the stack for one load and does not own the description.
#pragma once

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
    // True only when the description accepted the text.
    virtual BOOL LoadFromBuffer(LPCSTR text);

    HINSTANCE GetModule() const { return m_hInstance; }

protected:
    CKTBaseInfo& GetInfo() { return m_Info; }

private:
    CKTBaseInfo& m_Info;
    LPCSTR m_lpszResType;
    HINSTANCE m_hInstance = nullptr;  // module of the last resource load
};
