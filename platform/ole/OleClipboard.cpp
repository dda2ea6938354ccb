// The OLE clipboard over the process's clipboard.
#include "platform/ole/OleClipboard.h"

#include <cstring>
#include <mutex>

#include "platform/com/RefCounted.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Icon.h"
#include "platform/user/Clipboard.h"

namespace marlevo::ole {
namespace {

constexpr size_t kMaxFormats = 1024;           // formats taken from one object or the clipboard
const char kOwnerClass[] = "MarlevoOleClipboard";

// The object on the clipboard and the window that renders it.
// Thread contract: `lock` guards both fields; the window belongs to the
// thread that set the object and renders on that thread.
struct OleClipboardState {
    std::mutex lock;
    // Holds one counted reference, added in OleSetClipboard. Whoever gets the pointer from
    // TakeCurrent takes over that reference and must release it.
    IDataObject* current = nullptr;
    HWND owner = nullptr;
};

// The state is allocated once and not deleted, so the mutex stays usable while static objects are
// destroyed at process exit.
OleClipboardState& State()
{
    static auto* state = new OleClipboardState;
    return *state;
}

// Moves the reference out under the lock, so when WM_DESTROYCLIPBOARD and OleFlushClipboard both
// want to let the object go, just one of them gets it and the other gets null. The caller releases
// after the lock is dropped: a last Release may run foreign code that comes back here, and
// std::mutex is not recursive.
IDataObject* TakeCurrent()
{
    OleClipboardState& state = State();
    std::lock_guard guard(state.lock);
    IDataObject* data = state.current;
    state.current = nullptr;
    return data;
}

bool HoldsObject()
{
    OleClipboardState& state = State();
    std::lock_guard guard(state.lock);
    return state.current != nullptr;
}

// The reference is added while the lock is held; otherwise another thread could take and release
// the object between the read and the AddRef. The caller must release a non-null result.
IDataObject* CurrentWithReference()
{
    OleClipboardState& state = State();
    std::lock_guard guard(state.lock);
    if (state.current)
        state.current->AddRef();
    return state.current;
}

// The clipboard's handle for what the object gives for `format`.
HANDLE RenderHandle(IDataObject* data, UINT format)
{
    // Three media are accepted at once and the object picks one; the tymed it answers with selects
    // the branch below.
    FORMATETC asked = ContentFormat(CLIPFORMAT(format), TYMED_HGLOBAL | TYMED_ISTREAM | TYMED_GDI);
    STGMEDIUM medium{};
    if (FAILED(data->GetData(&asked, &medium)))
        return nullptr;
    HANDLE handle = nullptr;
    // A handle may be passed on directly only when pUnkForRelease is null, since then the receiver
    // owns it. With a releaser set, the provider still owns the storage and a copy is needed.
    if (medium.pUnkForRelease == nullptr && (medium.tymed == TYMED_HGLOBAL || medium.tymed == TYMED_GDI)) {
        handle = medium.tymed == TYMED_HGLOBAL ? HANDLE(medium.hGlobal) : HANDLE(medium.hBitmap);
        // The handles share a union, so clearing hGlobal clears hBitmap as well, and the
        // ReleaseStgMedium at the end does not free what was handed over.
        medium.hGlobal = nullptr;  // the clipboard owns it now
    } else if (medium.tymed == TYMED_ISTREAM && medium.pstm) {
        handle = GlobalFromStream(medium.pstm);
    } else {
        // On success the copy is not released, because its handle is the return value. When
        // copying fails the handle stays null and the caller sets nothing.
        STGMEDIUM copy{};
        if (SUCCEEDED(CopyStgMedium(medium, &copy)) && copy.tymed != TYMED_ISTREAM) {
            handle = copy.tymed == TYMED_HGLOBAL ? HANDLE(copy.hGlobal) : HANDLE(copy.hBitmap);
        } else {
            ReleaseStgMedium(&copy);
        }
    }
    ReleaseStgMedium(&medium);
    return handle;
}

// Runs while the reader that caused WM_RENDERFORMAT has the clipboard open, so it does not open it
// itself. The extra reference keeps the object alive during GetData, which is called without the
// lock.
void RenderInto(UINT format)
{
    IDataObject* data = CurrentWithReference();
    if (!data)
        return;
    if (HANDLE handle = RenderHandle(data, format))
        SetClipboardData(format, handle);
    data->Release();
}

// The formats still waiting to be rendered (the clipboard must be open).
std::vector<UINT> PendingFormats()
{
    // The list is complete before any format is rendered, so callers that store handles while
    // walking it do not disturb the enumeration. Formats already rendered are listed too; reading
    // those again just returns their handle.
    std::vector<UINT> formats;
    for (UINT format = EnumClipboardFormats(0); format != 0 && formats.size() < kMaxFormats;
         format = EnumClipboardFormats(format))
        formats.push_back(format);
    return formats;
}

LRESULT CALLBACK OwnerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_RENDERFORMAT: RenderInto(UINT(wParam)); return 0;
    case WM_RENDERALLFORMATS:
        // Unlike WM_RENDERFORMAT, this message arrives with no reader holding the clipboard open,
        // so the window has to open it first.
        if (OpenClipboard(window)) {
            for (UINT format : PendingFormats())
                GetClipboardData(format);  // each missing one comes back here as WM_RENDERFORMAT
            CloseClipboard();
        }
        return 0;
    case WM_DESTROYCLIPBOARD:
        // Someone emptied the clipboard: the object is no longer on it.
        if (IDataObject* data = TakeCurrent())
            data->Release();
        return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

// Gives the calling thread its own message-only window, made on first use and again if it has been
// destroyed. Null when creation fails, which OleSetClipboard checks.
HWND OwnerWindow()
{
    thread_local HWND owner = nullptr;
    if (owner == nullptr || !IsWindow(owner)) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = OwnerProcedure;
        wc.lpszClassName = kOwnerClass;
        RegisterClassA(&wc);
        owner = CreateWindowExA(0, kOwnerClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    }
    return owner;
}

bool IsText(UINT format)
{
    return format == CF_TEXT || format == CF_UNICODETEXT;
}

// The clipboard must be open and emptied by the owner window. A null handle is a promise that
// OwnerProcedure keeps later through RenderInto; a text that fails to render passes null and so
// becomes such a promise too. When the object lists one format twice, the second entry finds it
// available and is skipped.
void OfferFormats(IDataObject* data)
{
    for (const FORMATETC& format : FormatsOf(data, kMaxFormats)) {
        if ((format.tymed & (TYMED_HGLOBAL | TYMED_ISTREAM | TYMED_GDI)) == 0 || IsClipboardFormatAvailable(format.cfFormat))
            continue;
        // Texts at once (the outside clipboard reads them without asking us), the rest on demand.
        SetClipboardData(format.cfFormat, IsText(format.cfFormat) ? RenderHandle(data, format.cfFormat) : nullptr);
    }
}

// A data object over the process's clipboard, whoever set it.
class ClipboardDataObject final : public RefCounted<IDataObject> {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IDataObject)
            return Give(static_cast<IDataObject*>(this), object);
        return E_NOINTERFACE;
    }
    STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    // Checks the format first and the medium second, without opening the clipboard. CF_BITMAP
    // asked for as TYMED_HGLOBAL, for example, gives DV_E_TYMED when a bitmap is there and
    // DV_E_FORMATETC when it is not.
    STDMETHODIMP QueryGetData(FORMATETC* format) override
    {
        if (format == nullptr)
            return E_INVALIDARG;
        if (!IsClipboardFormatAvailable(format->cfFormat))
            return DV_E_FORMATETC;
        return (format->tymed & MediaFor(format->cfFormat)) ? S_OK : DV_E_TYMED;
    }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC* canonical) override
    {
        if (canonical)
            canonical->ptd = nullptr;
        return DATA_S_SAMEFORMATETC;
    }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    // Streams are listed beside global memory because GetData can wrap its copied block in one.
    static DWORD MediaFor(UINT format)
    {
        return format == CF_BITMAP ? TYMED_GDI : TYMED_HGLOBAL | TYMED_ISTREAM;
    }
};

STDMETHODIMP ClipboardDataObject::GetData(FORMATETC* format, STGMEDIUM* medium)
{
    if (format == nullptr || medium == nullptr)
        return E_INVALIDARG;
    *medium = STGMEDIUM{};
    const HRESULT offered = QueryGetData(format);
    if (offered != S_OK)
        return offered;
    if (!OpenClipboard(nullptr))
        return CLIPBRD_E_CANT_OPEN;
    // A borrowed view of the clipboard's handle, so it must not be released. GetClipboardData may
    // first cause the owner to render the format. The copy has to be made before CloseClipboard,
    // after which others may empty the clipboard.
    STGMEDIUM held{};
    held.tymed = format->cfFormat == CF_BITMAP ? TYMED_GDI : TYMED_HGLOBAL;
    held.hGlobal = GetClipboardData(format->cfFormat);
    HRESULT result = DV_E_FORMATETC;
    if (held.hGlobal != nullptr)
        result = CopyStgMedium(held, medium);  // the clipboard keeps its own
    CloseClipboard();
    // Only a caller that accepts streams but not global memory gets a stream; one that accepts
    // both gets the block itself.
    if (SUCCEEDED(result) && medium->tymed == TYMED_HGLOBAL && !(format->tymed & TYMED_HGLOBAL)) {
        IStream* stream = nullptr;
        // TRUE makes the stream free the block with its last release, so the medium can then carry
        // the stream alone. On failure the block still belongs to the medium and is released with
        // it.
        result = CreateStreamOnHGlobal(medium->hGlobal, TRUE, &stream);
        if (FAILED(result)) {
            ReleaseStgMedium(medium);
            return result;
        }
        ULARGE_INTEGER size{};
        size.QuadPart = GlobalSize(medium->hGlobal);
        stream->SetSize(size);
        medium->tymed = TYMED_ISTREAM;
        medium->pstm = stream;
    }
    return result;
}

STDMETHODIMP ClipboardDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats)
{
    if (formats == nullptr)
        return E_INVALIDARG;
    *formats = nullptr;
    if (direction != DATADIR_GET)
        return E_NOTIMPL;
    std::vector<FORMATETC> list;
    // When the clipboard cannot be opened the list stays empty, and the caller still gets S_OK
    // with an enumerator over nothing.
    if (OpenClipboard(nullptr)) {
        for (UINT format : PendingFormats())
            list.push_back(ContentFormat(CLIPFORMAT(format), MediaFor(format)));
        CloseClipboard();
    }
    *formats = CreateFormatEnumerator(list);
    return S_OK;
}

}  // namespace
}  // namespace marlevo::ole

using namespace marlevo::ole;

HRESULT OleSetClipboard(LPDATAOBJECT data)
{
    if (!marlevo::com::IsOleInitialized())
        return CO_E_NOTINITIALIZED;
    HWND owner = OwnerWindow();
    // Opening with the owner window makes EmptyClipboard assign ownership to it, which is what
    // brings the render messages to OwnerProcedure.
    if (owner == nullptr || !OpenClipboard(owner))
        return CLIPBRD_E_CANT_OPEN;
    if (data == nullptr && !HoldsObject()) {
        CloseClipboard();  // the clipboard holds someone else's data: not OLE's to empty
        return S_OK;
    }
    if (!EmptyClipboard()) {  // the previous owner lets its object go (WM_DESTROYCLIPBOARD)
        CloseClipboard();
        return CLIPBRD_E_CANT_EMPTY;
    }
    // The object is stored only after EmptyClipboard, whose WM_DESTROYCLIPBOARD releases whatever
    // `current` holds. Stored earlier, the new object would be let go at once.
    if (data != nullptr) {
        data->AddRef();
        {
            OleClipboardState& state = State();
            std::lock_guard guard(state.lock);
            state.current = data;
            state.owner = owner;
        }
        OfferFormats(data);
    }
    CloseClipboard();
    return S_OK;
}

HRESULT OleGetClipboard(LPDATAOBJECT* data)
{
    if (data == nullptr)
        return E_INVALIDARG;
    *data = new ClipboardDataObject;
    return S_OK;
}

HRESULT OleFlushClipboard()
{
    if (!marlevo::com::IsOleInitialized())
        return CO_E_NOTINITIALIZED;
    HWND owner = nullptr;
    {
        // The lock must end with this block: the reads below send WM_RENDERFORMAT, whose handler
        // takes the same lock in CurrentWithReference and would deadlock.
        OleClipboardState& state = State();
        std::lock_guard guard(state.lock);
        if (state.current == nullptr)
            return S_OK;
        owner = state.owner;
    }
    if (!OpenClipboard(owner))
        return CLIPBRD_E_CANT_OPEN;
    for (UINT format : PendingFormats())
        GetClipboardData(format);
    CloseClipboard();
    // Taken only after rendering, which needs the object. Null here means the clipboard was
    // emptied in the meantime and the reference is already gone.
    if (IDataObject* data = TakeCurrent())
        data->Release();
    return S_OK;
}

// Compares pointers only. Null gives S_FALSE even when no object is held.
HRESULT OleIsCurrentClipboard(LPDATAOBJECT data)
{
    OleClipboardState& state = State();
    std::lock_guard guard(state.lock);
    return data != nullptr && data == state.current ? S_OK : S_FALSE;
}
