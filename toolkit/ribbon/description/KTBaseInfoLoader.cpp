/*
 * Brings a description's bytes in from a resource or a file, converts them from UTF-8 and passes
 * them to the description. Both sources end in the virtual LoadFromBuffer, so a derived loader can
 * step in at one point for either. ReadChecked then runs the description's FromTag and copies its
 * problem lists, so callers can ask the loader why a text was refused.
 */
#include "toolkit/ribbon/description/KTBaseInfoLoader.h"

#include "toolkit/ribbon/description/KTTagManager.h"

namespace {

// Files larger than this are not descriptions; they are refused unread.
constexpr ULONGLONG kMaxDescriptionFile = 64ull * 1024 * 1024;

}  // namespace

CKTBaseInfoLoader::CKTBaseInfoLoader(CKTBaseInfo& info, LPCSTR defaultResourceType, DWORD flags)
    : m_Info(info), m_lpszResType(defaultResourceType)
{
    m_Info.SetFlags(flags);
}

BOOL CKTBaseInfoLoader::LoadFromResource(LPCSTR name, LPCSTR type, HINSTANCE module)
{
    if (name == nullptr)
        return FALSE;
    if (type == nullptr)
        type = m_lpszResType;
    if (type == nullptr)
        return FALSE;
    if (module == nullptr)
        module = AfxGetResourceHandle();
    if (module == nullptr)
        return FALSE;
    // Stored before the lookup, so GetModule names this module even when the resource is not
    // found.
    m_hInstance = module;

    HRSRC resource = ::FindResource(module, name, type);
    if (resource == nullptr)
        return FALSE;
    const DWORD size = ::SizeofResource(module, resource);
    // Resource data need not end in a zero, so its size is kept and given to the conversion.
    HGLOBAL data = size != 0 ? ::LoadResource(module, resource) : nullptr;
    const char* bytes = data != nullptr ? static_cast<const char*>(::LockResource(data)) : nullptr;
    if (bytes == nullptr)
        return FALSE;
    CString text;
    if (!CKTTagManager::Utf8ToAnsi(bytes, static_cast<int>(size), text))
        return FALSE;
    return LoadFromBuffer(text);
}

BOOL CKTBaseInfoLoader::LoadFromResourceId(UINT id, LPCSTR type, HINSTANCE module)
{
    // Id 0 turns into a null name, which LoadFromResource refuses.
    return LoadFromResource(MAKEINTRESOURCE(id), type, module);
}

BOOL CKTBaseInfoLoader::LoadFromFile(LPCSTR path)
{
    if (path == nullptr || *path == '\0')
        return FALSE;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary | CFile::shareDenyWrite))
        return FALSE;
    std::string bytes;
    try {
        const ULONGLONG length = file.GetLength();
        // The upper limit of 67,108,864 bytes also keeps the casts to UINT and int below from
        // losing digits.
        if (length == 0 || length > kMaxDescriptionFile) {
            file.Close();
            return FALSE;
        }
        bytes.resize(static_cast<size_t>(length));
        const UINT read = file.Read(bytes.data(), static_cast<UINT>(length));
        // Read may deliver less than asked; the buffer is cut to what arrived.
        bytes.resize(read);
        file.Close();
    } catch (CException* error) {
        error->Delete();
        // Abort closes the file without throwing, which Close could do here.
        file.Abort();
        return FALSE;
    }
    CString text;
    if (!CKTTagManager::Utf8ToAnsi(bytes.data(), static_cast<int>(bytes.size()), text))
        return FALSE;
    return LoadFromBuffer(text);
}

BOOL CKTBaseInfoLoader::LoadFromBuffer(LPCSTR text)
{
    return ReadChecked(text);
}

BOOL CKTBaseInfoLoader::ReadChecked(LPCSTR text)
{
    m_problems.clear();
    m_leftOut.clear();
    if (text == nullptr)
        return FALSE;
    const BOOL accepted = m_Info.FromTag(CString(text));
    m_problems = m_Info.GetProblems();
    m_leftOut = m_Info.GetLeftOut();
    return accepted;
}
