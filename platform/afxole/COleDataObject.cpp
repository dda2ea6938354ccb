#include "platform/afxole/COleDataObject.h"

#include <cstring>

#include "platform/afxole/COleStreamFile.h"
#include "platform/mfc/CSharedFile.h"
#include "platform/ole/OleClipboard.h"

namespace {

constexpr DWORD kAnyMedium = TYMED_HGLOBAL | TYMED_ISTREAM | TYMED_GDI | TYMED_FILE;
constexpr ULONGLONG kMaxStreamCopy = 1u << 30;  // bytes a stream may give GetGlobalData

FORMATETC Asked(CLIPFORMAT format, const FORMATETC* given, DWORD media)
{
    if (given != nullptr)
        return *given;
    return FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, media};
}

HGLOBAL CopyStream(IStream* stream)
{
    STATSTG stat{};
    if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)) || stat.cbSize.QuadPart > kMaxStreamCopy)
        return nullptr;
    LARGE_INTEGER start{};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, SIZE_T(stat.cbSize.QuadPart));
    if (block == nullptr)
        return nullptr;
    ULONG read = 0;
    stream->Read(GlobalLock(block), ULONG(stat.cbSize.QuadPart), &read);
    GlobalUnlock(block);
    return block;
}

// A block the caller owns, from a medium the caller owns (which is used up).
HGLOBAL OwnedBlock(STGMEDIUM& medium)
{
    HGLOBAL block = nullptr;
    if (medium.tymed == TYMED_HGLOBAL && medium.pUnkForRelease == nullptr) {
        block = medium.hGlobal;
        medium.hGlobal = nullptr;
    } else if (medium.tymed == TYMED_HGLOBAL) {
        STGMEDIUM copy{};
        if (SUCCEEDED(marlevo::ole::CopyStgMedium(medium, &copy)))
            block = copy.hGlobal;
    } else if (medium.tymed == TYMED_ISTREAM && medium.pstm != nullptr) {
        block = CopyStream(medium.pstm);
    }
    ReleaseStgMedium(&medium);
    return block;
}

}  // namespace

COleDataObject::~COleDataObject()
{
    Release();
}

void COleDataObject::Attach(LPDATAOBJECT data, BOOL autoRelease)
{
    Release();
    m_lpDataObject = data;
    m_bAutoRelease = autoRelease;
}

LPDATAOBJECT COleDataObject::Detach()
{
    if (m_lpEnumerator != nullptr)
        m_lpEnumerator->Release();
    m_lpEnumerator = nullptr;
    LPDATAOBJECT data = m_lpDataObject;
    m_lpDataObject = nullptr;
    return data;
}

void COleDataObject::Release()
{
    const BOOL release = m_bAutoRelease;
    LPDATAOBJECT data = Detach();
    if (data != nullptr && release)
        data->Release();
}

BOOL COleDataObject::AttachClipboard()
{
    LPDATAOBJECT data = nullptr;
    if (FAILED(OleGetClipboard(&data)) || data == nullptr)
        return FALSE;
    Attach(data, TRUE);
    return TRUE;
}

LPDATAOBJECT COleDataObject::GetIDataObject(BOOL addRef)
{
    if (addRef && m_lpDataObject != nullptr)
        m_lpDataObject->AddRef();
    return m_lpDataObject;
}

void COleDataObject::BeginEnumFormats()
{
    if (m_lpEnumerator != nullptr)
        m_lpEnumerator->Release();
    m_lpEnumerator = nullptr;
    if (m_lpDataObject != nullptr)
        m_lpDataObject->EnumFormatEtc(DATADIR_GET, &m_lpEnumerator);
}

BOOL COleDataObject::GetNextFormat(LPFORMATETC format)
{
    if (m_lpEnumerator == nullptr || format == nullptr)
        return FALSE;
    FORMATETC next{};
    if (m_lpEnumerator->Next(1, &next, nullptr) != S_OK)
        return FALSE;
    *format = next;
    return TRUE;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT format, LPFORMATETC formatEtc)
{
    if (m_lpDataObject == nullptr)
        return FALSE;
    FORMATETC asked = Asked(format, formatEtc, kAnyMedium);
    return m_lpDataObject->QueryGetData(&asked) == S_OK ? TRUE : FALSE;
}

BOOL COleDataObject::GetData(CLIPFORMAT format, LPSTGMEDIUM medium, LPFORMATETC formatEtc)
{
    if (m_lpDataObject == nullptr || medium == nullptr)
        return FALSE;
    FORMATETC asked = Asked(format, formatEtc, kAnyMedium);
    return SUCCEEDED(m_lpDataObject->GetData(&asked, medium)) ? TRUE : FALSE;
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT format, LPFORMATETC formatEtc)
{
    if (m_lpDataObject == nullptr)
        return nullptr;
    FORMATETC asked = Asked(format, formatEtc, TYMED_HGLOBAL | TYMED_ISTREAM);
    STGMEDIUM medium{};
    if (FAILED(m_lpDataObject->GetData(&asked, &medium)))
        return nullptr;
    return OwnedBlock(medium);
}

CFile* COleDataObject::GetFileData(CLIPFORMAT format, LPFORMATETC formatEtc)
{
    if (m_lpDataObject == nullptr)
        return nullptr;
    FORMATETC asked = Asked(format, formatEtc, TYMED_HGLOBAL | TYMED_ISTREAM);
    STGMEDIUM medium{};
    if (FAILED(m_lpDataObject->GetData(&asked, &medium)))
        return nullptr;
    if (medium.tymed == TYMED_ISTREAM && medium.pstm != nullptr) {
        auto* file = new COleStreamFile(medium.pstm);
        ReleaseStgMedium(&medium);  // the file keeps its own reference
        file->SeekToBegin();
        return file;
    }
    HGLOBAL block = OwnedBlock(medium);
    if (block == nullptr)
        return nullptr;
    auto* file = new CSharedFile;
    file->SetHandle(block, FALSE);  // the file frees the block
    return file;
}
