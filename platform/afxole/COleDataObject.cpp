/*
 * Holds one COM data object, owned or borrowed according to m_bAutoRelease, and reads its content
 * as a storage medium, a memory block or a file. The three getters go through Fetch, which builds
 * the request and leaves the caller a medium to release; OwnedBlock turns such a medium into a
 * block with a single owner. Listing formats has its own state: BeginEnumFormats must come before
 * GetNextFormat, and Detach drops the enumerator together with the object.
 */
#include "platform/afxole/COleDataObject.h"

#include "platform/afxole/COleStreamFile.h"
#include "platform/mfc/CSharedFile.h"
#include "platform/ole/OleClipboard.h"

namespace {

// The source may answer with any one of these, so a caller of GetData must look at tymed before
// using the medium.
constexpr DWORD kAnyMedium = TYMED_HGLOBAL | TYMED_ISTREAM | TYMED_GDI | TYMED_FILE;

FORMATETC Asked(CLIPFORMAT format, const FORMATETC* given, DWORD media)
{
    // A given FORMATETC wins entirely; format and media are then ignored.
    return given != nullptr ? *given : marlevo::ole::ContentFormat(format, media);
}

// A block the caller owns, from a medium the caller owns (which is used up).
HGLOBAL OwnedBlock(STGMEDIUM& medium)
{
    HGLOBAL block = nullptr;
    // No pUnkForRelease means the receiver owns the memory, so the block is taken without copying.
    // Clearing hGlobal keeps ReleaseStgMedium below from freeing it.
    if (medium.tymed == TYMED_HGLOBAL && medium.pUnkForRelease == nullptr) {
        block = medium.hGlobal;
        medium.hGlobal = nullptr;
    } else if (medium.tymed == TYMED_HGLOBAL) {
        // Here the provider keeps control of the memory through pUnkForRelease, so the caller gets
        // a copy.
        STGMEDIUM copy{};
        if (SUCCEEDED(marlevo::ole::CopyStgMedium(medium, &copy)))
            block = copy.hGlobal;
    } else if (medium.tymed == TYMED_ISTREAM && medium.pstm != nullptr) {
        block = marlevo::ole::GlobalFromStream(medium.pstm);
    }
    ReleaseStgMedium(&medium);
    return block;
}

}  // namespace

COleDataObject::~COleDataObject()
{
    Release();
}

// Adds no reference. With autoRelease TRUE the caller's reference passes to this object; with
// FALSE the caller must keep the data object alive.
void COleDataObject::Attach(LPDATAOBJECT data, BOOL autoRelease)
{
    // Must come before the new flag is stored, because it decides by the old flag whether to
    // release the old object.
    Release();
    m_lpDataObject = data;
    m_bAutoRelease = autoRelease;
}

LPDATAOBJECT COleDataObject::Detach()
{
    // The enumerator belongs to the object being given up and is released even when the object
    // itself is not.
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
    // Empties the members before the last reference goes, so anything called back from that
    // release finds no object here.
    LPDATAOBJECT data = Detach();
    if (data != nullptr && release)
        data->Release();
}

BOOL COleDataObject::AttachClipboard()
{
    LPDATAOBJECT data = nullptr;
    if (FAILED(OleGetClipboard(&data)) || data == nullptr)
        return FALSE;
    // OleGetClipboard returns a reference that must be released, hence TRUE. When it fails, the
    // object attached before stays.
    Attach(data, TRUE);
    return TRUE;
}

LPDATAOBJECT COleDataObject::GetIDataObject(BOOL addRef)
{
    // With addRef the caller must release the pointer; without it, the pointer is good only while
    // this object holds it.
    if (addRef && m_lpDataObject != nullptr)
        m_lpDataObject->AddRef();
    return m_lpDataObject;
}

void COleDataObject::BeginEnumFormats()
{
    // Calling this again starts the list from the beginning.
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
    // Read into a local first, so the caller's structure is unchanged when the list ends.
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
    // Compared with S_OK itself, since S_FALSE would also pass a SUCCEEDED test.
    return m_lpDataObject->QueryGetData(&asked) == S_OK ? TRUE : FALSE;
}

bool COleDataObject::Fetch(CLIPFORMAT format, LPFORMATETC formatEtc, DWORD media, STGMEDIUM* medium)
{
    *medium = STGMEDIUM{};
    if (m_lpDataObject == nullptr)
        return false;
    FORMATETC asked = Asked(format, formatEtc, media);
    return SUCCEEDED(m_lpDataObject->GetData(&asked, medium));
}

BOOL COleDataObject::GetData(CLIPFORMAT format, LPSTGMEDIUM medium, LPFORMATETC formatEtc)
{
    return medium != nullptr && Fetch(format, formatEtc, kAnyMedium, medium) ? TRUE : FALSE;
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT format, LPFORMATETC formatEtc)
{
    STGMEDIUM medium{};
    // Only the two media OwnedBlock can convert are asked for. The caller frees the block with
    // GlobalFree.
    return Fetch(format, formatEtc, TYMED_HGLOBAL | TYMED_ISTREAM, &medium) ? OwnedBlock(medium) : nullptr;
}

// The caller deletes the returned file; null means the data could not be had in either medium.
CFile* COleDataObject::GetFileData(CLIPFORMAT format, LPFORMATETC formatEtc)
{
    STGMEDIUM medium{};
    if (!Fetch(format, formatEtc, TYMED_HGLOBAL | TYMED_ISTREAM, &medium))
        return nullptr;
    if (medium.tymed == TYMED_ISTREAM && medium.pstm != nullptr) {
        auto* file = new COleStreamFile(medium.pstm);
        ReleaseStgMedium(&medium);  // the file keeps its own reference
        // The provider may hand over the stream at any position, for instance at its end after
        // writing.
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
