/*
 * Keeps a list of offered formats, each with its data or with an empty medium, and answers OLE's
 * IDataObject calls from that list. The Cache and DelayRender methods fill it through Add, while
 * GetData and QueryGetData look entries up through Find. A cached medium is copied for the caller;
 * an empty one sends the request through Render to OnRenderData, which derived classes feed with a
 * block or a file. DoDragDrop and SetClipboard pass the same interface to OLE, and
 * g_clipboardSource remembers the last source set so that GetClipboardOwner can recognise it.
 */
#include "platform/afxole/COleDataSource.h"

#include "platform/afxole/COleDropSource.h"
#include "platform/afxole/COleStreamFile.h"
#include "platform/afxwin/CWnd.h"
#include "platform/mfc/COleVariant.h"
#include "platform/mfc/CSharedFile.h"
#include "platform/ole/OleClipboard.h"
#include "platform/user/SystemMetrics.h"

IMPLEMENT_DYNAMIC(COleDataSource, CCmdTarget)

BEGIN_INTERFACE_MAP(COleDataSource, CCmdTarget)
    INTERFACE_PART(COleDataSource, IID_IDataObject, DataObject)
END_INTERFACE_MAP()

IMPLEMENT_IUNKNOWN_PARTS(COleDataSource, DataObject)

namespace {

constexpr size_t kMaxEntries = 4096;  // formats one source offers

// Holds no reference, so the destructor clears it when this source dies.
COleDataSource* g_clipboardSource = nullptr;  // the last source put on the clipboard (UI thread)

FORMATETC Described(CLIPFORMAT format, const FORMATETC* given, DWORD media)
{
    return given != nullptr ? *given : marlevo::ole::ContentFormat(format, media);
}

LPDATAOBJECT DataObjectOf(COleDataSource* source)
{
    return reinterpret_cast<LPDATAOBJECT>(source->GetInterface(&IID_IDataObject));
}

}  // namespace

STDMETHODIMP COleDataSource::XDataObject::GetData(FORMATETC* format, STGMEDIUM* medium)
{
    METHOD_PROLOGUE(COleDataSource, DataObject)
    if (format == nullptr || medium == nullptr)
        return E_INVALIDARG;
    *medium = STGMEDIUM{};
    const Entry* entry = nullptr;
    const HRESULT found = pThis->Find(*format, &entry);
    if (FAILED(found))
        return found;
    if (entry->medium.tymed == TYMED_NULL)
        return pThis->Render(format, medium);
    return marlevo::ole::CopyStgMedium(entry->medium, medium);  // a copy the caller releases
}

STDMETHODIMP COleDataSource::XDataObject::GetDataHere(FORMATETC*, STGMEDIUM*)
{
    return E_NOTIMPL;
}

STDMETHODIMP COleDataSource::XDataObject::QueryGetData(FORMATETC* format)
{
    METHOD_PROLOGUE(COleDataSource, DataObject)
    if (format == nullptr)
        return E_INVALIDARG;
    const Entry* entry = nullptr;
    return pThis->Find(*format, &entry);
}

STDMETHODIMP COleDataSource::XDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* canonical)
{
    if (canonical != nullptr)
        canonical->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
}

STDMETHODIMP COleDataSource::XDataObject::SetData(FORMATETC*, STGMEDIUM*, BOOL)
{
    return E_NOTIMPL;
}

STDMETHODIMP COleDataSource::XDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats)
{
    METHOD_PROLOGUE(COleDataSource, DataObject)
    if (formats == nullptr)
        return E_INVALIDARG;
    *formats = nullptr;
    if (direction != DATADIR_GET)
        return E_NOTIMPL;
    std::vector<FORMATETC> list;
    // The formats come out in the order they were first offered, because Add replaces an entry in
    // place; a receiver that takes the first format it knows depends on this order.
    for (const Entry& entry : pThis->m_entries)
        list.push_back(entry.format);
    *formats = marlevo::ole::CreateFormatEnumerator(list);
    return S_OK;
}

STDMETHODIMP COleDataSource::XDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

STDMETHODIMP COleDataSource::XDataObject::DUnadvise(DWORD)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

STDMETHODIMP COleDataSource::XDataObject::EnumDAdvise(IEnumSTATDATA**)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

COleDataSource::~COleDataSource()
{
    if (g_clipboardSource == this)
        g_clipboardSource = nullptr;
    Empty();
}

// Takes ownership of the medium on every path: it is stored, or released when the list is full. A
// later offer replaces an entry, so delaying a format that was cached under the same description
// frees the cached data.
void COleDataSource::Add(const FORMATETC& format, const STGMEDIUM& medium)
{
    for (Entry& entry : m_entries) {
        // The media must be equal here, while Find only needs a common bit. One format can
        // therefore have two entries, one for TYMED_HGLOBAL and one for TYMED_ISTREAM, and a
        // request that accepts both media gets the one added first.
        if (entry.format.cfFormat == format.cfFormat && entry.format.tymed == format.tymed &&
            entry.format.dwAspect == format.dwAspect && entry.format.lindex == format.lindex) {
            ReleaseStgMedium(&entry.medium);  // offered again: the newer data wins
            entry.medium = medium;
            return;
        }
    }
    if (m_entries.size() >= kMaxEntries) {
        STGMEDIUM dropped = medium;
        ReleaseStgMedium(&dropped);
        return;
    }
    m_entries.push_back({format, medium});
}

void COleDataSource::CacheGlobalData(CLIPFORMAT format, HGLOBAL data, LPFORMATETC formatEtc)
{
    STGMEDIUM medium{};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = data;
    FORMATETC described = Described(format, formatEtc, TYMED_HGLOBAL);
    // Find matches on tymed, so the entry must name the medium really held: a description with
    // TYMED_HGLOBAL | TYMED_ISTREAM is stored as TYMED_HGLOBAL alone.
    described.tymed = TYMED_HGLOBAL;
    Add(described, medium);
}

void COleDataSource::CacheData(CLIPFORMAT format, LPSTGMEDIUM medium, LPFORMATETC formatEtc)
{
    if (medium == nullptr)
        return;
    FORMATETC described = Described(format, formatEtc, medium->tymed);
    described.tymed = medium->tymed;
    Add(described, *medium);
}

void COleDataSource::DelayRenderData(CLIPFORMAT format, LPFORMATETC formatEtc)
{
    Add(Described(format, formatEtc, TYMED_HGLOBAL), STGMEDIUM{});
}

void COleDataSource::DelayRenderFileData(CLIPFORMAT format, LPFORMATETC formatEtc)
{
    Add(Described(format, formatEtc, TYMED_HGLOBAL | TYMED_ISTREAM), STGMEDIUM{});
}

void COleDataSource::Empty()
{
    for (Entry& entry : m_entries)
        ReleaseStgMedium(&entry.medium);
    m_entries.clear();
}

// On success the pointer leads into m_entries and holds only until the next Add or Empty; on
// failure *found is left alone.
HRESULT COleDataSource::Find(const FORMATETC& format, const Entry** found) const
{
    // A later entry of the same format overwrites the reason: if the first differs in aspect and
    // the second in medium, the answer is DV_E_TYMED. DV_E_FORMATETC remains only when no entry
    // has the format.
    HRESULT closest = DV_E_FORMATETC;
    for (const Entry& entry : m_entries) {
        if (entry.format.cfFormat != format.cfFormat)
            continue;
        if ((entry.format.tymed & format.tymed) == 0) {
            closest = DV_E_TYMED;
            continue;
        }
        if (entry.format.dwAspect != format.dwAspect) {
            closest = DV_E_DVASPECT;
            continue;
        }
        if (entry.format.lindex != format.lindex) {
            closest = DV_E_LINDEX;
            continue;
        }
        *found = &entry;
        return S_OK;
    }
    return closest;
}

HRESULT COleDataSource::Render(FORMATETC* format, STGMEDIUM* medium)
{
    const Entry* entry = nullptr;
    // Relies on GetData having just found an entry for this same request, so the result is not
    // tested.
    Find(*format, &entry);
    FORMATETC asked = *format;
    // A request for a block or a stream (1 | 4 = 5) against an entry offered as a block (1) leaves
    // 1, so OnRenderData does not try its stream branch.
    asked.tymed &= entry->format.tymed;  // only the media this format was offered in
    if (!OnRenderData(&asked, medium)) {
        ReleaseStgMedium(medium);
        return DV_E_FORMATETC;
    }
    return S_OK;
}

BOOL COleDataSource::OnRenderGlobalData(LPFORMATETC, HGLOBAL*)
{
    return FALSE;
}

BOOL COleDataSource::OnRenderFileData(LPFORMATETC, CFile*)
{
    return FALSE;
}

BOOL COleDataSource::OnRenderData(LPFORMATETC formatEtc, LPSTGMEDIUM medium)
{
    if (formatEtc->tymed & TYMED_HGLOBAL) {
        HGLOBAL block = nullptr;
        if (OnRenderGlobalData(formatEtc, &block) && block != nullptr) {
            medium->tymed = TYMED_HGLOBAL;
            medium->hGlobal = block;
            medium->pUnkForRelease = nullptr;
            return TRUE;
        }
        CSharedFile file;
        if (OnRenderFileData(formatEtc, &file)) {
            medium->tymed = TYMED_HGLOBAL;
            // Detach takes the block out of the file, whose destructor would otherwise free it at
            // the end of this scope.
            medium->hGlobal = file.Detach();
            medium->pUnkForRelease = nullptr;
            return medium->hGlobal != nullptr;
        }
    }
    // Also reached when both media were asked for and the block attempts were declined, so
    // OnRenderFileData can be called twice for one request, each time with a new file.
    if (formatEtc->tymed & TYMED_ISTREAM) {
        COleStreamFile file;
        if (file.CreateMemoryStream() && OnRenderFileData(formatEtc, &file)) {
            medium->tymed = TYMED_ISTREAM;
            medium->pstm = file.Detach();
            medium->pUnkForRelease = nullptr;
            // The handler's writes leave the stream at its end, where a receiver reading from the
            // current position would get nothing.
            LARGE_INTEGER start{};
            medium->pstm->Seek(start, STREAM_SEEK_SET, nullptr);
            return TRUE;
        }
    }
    return FALSE;
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD effects, LPCRECT startRect, COleDropSource* dropSource)
{
    COleDropSource defaultSource;
    COleDropSource* source = dropSource != nullptr ? dropSource : &defaultSource;
    CRect start;
    if (startRect != nullptr) {
        start = *startRect;
    } else {
        // Around the press that is being handled (later input may already wait in the queue).
        const DWORD at = ::GetMessagePos();
        const int x = SHORT(LOWORD(at)), y = SHORT(HIWORD(at));
        start.SetRect(x, y, x, y);
    }
    // With nDragMinDist at 2, a press at (100, 200) gives (98, 198)-(102, 202). PtInRect leaves
    // out the right and bottom edges, so x from 98 to 101 still counts as inside.
    if (start.IsRectEmpty())
        start.InflateRect(int(COleDropSource::nDragMinDist), int(COleDropSource::nDragMinDist));
    source->m_rectStartDrag = start;
    HWND window = ::GetCapture();
    if (window == nullptr)
        window = ::GetFocus();
    if (window == nullptr)
        window = ::GetActiveWindow();
    if (!source->OnBeginDrag(CWnd::FromHandle(window)))
        return DROPEFFECT_NONE;
    auto* sourceInterface = reinterpret_cast<LPDROPSOURCE>(source->GetInterface(&IID_IDropSource));
    DWORD effect = DROPEFFECT_NONE;
    if (::DoDragDrop(DataObjectOf(this), sourceInterface, effects, &effect) != DRAGDROP_S_DROP)
        return DROPEFFECT_NONE;
    return effect;
}

void COleDataSource::SetClipboard()
{
    const HRESULT result = ::OleSetClipboard(DataObjectOf(this));
    // On failure the exception leaves before InternalRelease, so the caller still owns its
    // reference; after success the caller must no longer count on it.
    if (FAILED(result))
        AfxThrowOleException(result);
    g_clipboardSource = this;
    InternalRelease();  // the clipboard's reference keeps the object now
}

// OLE has the delayed formats rendered now and drops its reference to the source, so the data
// stays available after the program ends.
void COleDataSource::FlushClipboard()
{
    ::OleFlushClipboard();
}

COleDataSource* COleDataSource::GetClipboardOwner()
{
    // OleIsCurrentClipboard answers S_FALSE, a success code, when something else has taken the
    // clipboard, hence the comparison with S_OK.
    if (g_clipboardSource == nullptr || ::OleIsCurrentClipboard(DataObjectOf(g_clipboardSource)) != S_OK)
        return nullptr;
    return g_clipboardSource;
}
