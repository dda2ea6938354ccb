/*
 * Copies, releases and lists the formats and media that data objects exchange. A copied medium
 * carries no release object, so ReleaseStgMedium later frees its block, stream reference or bitmap
 * directly. Formats travel through an enumerator that holds its own list and position, and
 * FormatsOf drains such an enumerator back into a vector. Streams can also be read out into a
 * global block.
 */
#include "platform/ole/DataObject.h"

#include <cstring>

#include "platform/com/RefCounted.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Icon.h"

const IID IID_IDataObject = {0x0000010e, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IEnumFORMATETC = {0x00000103, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

void ReleaseStgMedium(STGMEDIUM* medium)
{
    if (medium == nullptr)
        return;
    // A release object takes over the whole medium, so the handle must not be freed here as well.
    if (medium->pUnkForRelease != nullptr) {
        medium->pUnkForRelease->Release();
    } else {
        switch (medium->tymed) {
        case TYMED_HGLOBAL:
            if (medium->hGlobal)
                GlobalFree(medium->hGlobal);
            break;
        case TYMED_ISTREAM:
            if (medium->pstm)
                medium->pstm->Release();
            break;
        case TYMED_GDI:
            if (medium->hBitmap)
                DeleteObject(medium->hBitmap);
            break;
        default: break;
        }
    }
    // Emptying the medium makes a second release do nothing.
    medium->tymed = TYMED_NULL;
    // The handles share one union, so clearing this pointer clears the bitmap and stream pointers
    // too.
    medium->hGlobal = nullptr;
    medium->pUnkForRelease = nullptr;
}

namespace marlevo::ole {
namespace {

// Returns null if the source cannot be locked or no block can be had; once locked, the source is
// unlocked on both paths.
HGLOBAL CopyGlobal(HGLOBAL source)
{
    const SIZE_T size = GlobalSize(source);
    const void* bytes = GlobalLock(source);
    if (bytes == nullptr)
        return nullptr;
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    if (copy != nullptr) {
        std::memcpy(GlobalLock(copy), bytes, size);
        GlobalUnlock(copy);
    }
    GlobalUnlock(source);
    return copy;
}

class FormatEnumerator final : public RefCounted<IEnumFORMATETC> {
public:
    FormatEnumerator(std::vector<FORMATETC> formats, size_t position)
        : m_formats(std::move(formats)), m_position(position)
    {
    }

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IEnumFORMATETC)
            return Give(static_cast<IEnumFORMATETC*>(this), object);
        return E_NOINTERFACE;
    }
    STDMETHODIMP Next(ULONG count, FORMATETC* formats, ULONG* fetched) override
    {
        // The count may be left out only when at most one format is asked for, since the result
        // then says whether it came.
        if (formats == nullptr || (count > 1 && fetched == nullptr))
            return E_POINTER;
        ULONG given = 0;
        while (given < count && m_position < m_formats.size())
            formats[given++] = m_formats[m_position++];
        if (fetched != nullptr)
            *fetched = given;
        // With three formats and the position at 2, asking for two gives one and S_FALSE.
        return given == count ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG count) override
    {
        // The position never passes the end, so this cannot wrap. Skipping 5 with 2 left stops at
        // the end and returns S_FALSE.
        const size_t left = m_formats.size() - m_position;
        m_position += count < left ? count : left;
        return count <= left ? S_OK : S_FALSE;
    }
    STDMETHODIMP Reset() override
    {
        m_position = 0;
        return S_OK;
    }
    // The clone starts at the current position with its own list, and the two then advance
    // independently.
    STDMETHODIMP Clone(IEnumFORMATETC** clone) override
    {
        if (clone == nullptr)
            return E_POINTER;
        *clone = new FormatEnumerator(m_formats, m_position);
        return S_OK;
    }

private:
    std::vector<FORMATETC> m_formats;
    size_t m_position;
};

}  // namespace

HGLOBAL GlobalFromStream(IStream* stream)
{
    // This limit also lets the 64-bit size fit the ULONG used below.
    constexpr ULONGLONG kMaxStreamBytes = 1u << 30;
    STATSTG stat{};
    if (stream == nullptr || FAILED(stream->Stat(&stat, STATFLAG_NONAME)) || stat.cbSize.QuadPart > kMaxStreamBytes)
        return nullptr;
    LARGE_INTEGER start{};
    // The stream's own position moves and is not put back.
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    const ULONG size = ULONG(stat.cbSize.QuadPart);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (block == nullptr)
        return nullptr;
    ULONG read = 0;
    stream->Read(GlobalLock(block), size, &read);
    GlobalUnlock(block);
    return block;
}

FORMATETC ContentFormat(CLIPFORMAT format, DWORD media)
{
    return FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, media};
}

// The kind is set last, so after a failure the copy is still TYMED_NULL and releasing it does
// nothing.
HRESULT CopyStgMedium(const STGMEDIUM& source, STGMEDIUM* copy)
{
    if (copy == nullptr)
        return E_POINTER;
    *copy = STGMEDIUM{};
    switch (source.tymed) {
    case TYMED_HGLOBAL:
        if (source.hGlobal == nullptr)
            return E_INVALIDARG;
        copy->hGlobal = CopyGlobal(source.hGlobal);
        if (copy->hGlobal == nullptr)
            return E_OUTOFMEMORY;
        break;
    case TYMED_ISTREAM: {
        if (source.pstm == nullptr)
            return E_INVALIDARG;
        // Each receiver reads from the start.
        source.pstm->AddRef();
        copy->pstm = source.pstm;
        // Source and copy are the same stream with one shared position, so this rewinds both.
        LARGE_INTEGER start{};
        source.pstm->Seek(start, STREAM_SEEK_SET, nullptr);
        break;
    }
    case TYMED_GDI:
        if (source.hBitmap == nullptr)
            return E_INVALIDARG;
        // Zero width and height keep the bitmap's own size.
        copy->hBitmap = static_cast<HBITMAP>(CopyImage(source.hBitmap, IMAGE_BITMAP, 0, 0, 0));
        if (copy->hBitmap == nullptr)
            return E_OUTOFMEMORY;
        break;
    default: return DV_E_TYMED;
    }
    copy->tymed = source.tymed;
    return S_OK;
}

IEnumFORMATETC* CreateFormatEnumerator(const std::vector<FORMATETC>& formats)
{
    return new FormatEnumerator(formats, 0);
}

std::vector<FORMATETC> FormatsOf(IDataObject* data, size_t limit)
{
    std::vector<FORMATETC> formats;
    IEnumFORMATETC* enumerator = nullptr;
    if (data == nullptr || FAILED(data->EnumFormatEtc(DATADIR_GET, &enumerator)) || enumerator == nullptr)
        return formats;
    FORMATETC format{};
    // One format per call allows the null count. The limit ends the loop even if the enumerator
    // never runs out.
    while (formats.size() < limit && enumerator->Next(1, &format, nullptr) == S_OK)
        formats.push_back(format);
    enumerator->Release();
    return formats;
}

}  // namespace marlevo::ole
