/*
 * Turns OLE's drag calls for one registered window into handler calls and limits the answers to
 * the effects the source allows. DragEnter keeps a reference to the data object, since DragOver
 * brings none, and DragLeave or Drop lets it go. Over and Dropped do the work of their calls, and
 * m_dropEffectCurrent carries the last answer from OnDragEnter or OnDragOver to the drop, where it
 * becomes the default effect. Within is the common filter for what the handlers return.
 */
#include "platform/afxole/COleDropTarget.h"

#include "platform/afxwin/CWnd.h"

IMPLEMENT_DYNAMIC(COleDropTarget, CCmdTarget)

int COleDropTarget::nScrollInset = 11;
UINT COleDropTarget::nScrollDelay = 50;
UINT COleDropTarget::nScrollInterval = 50;

BEGIN_INTERFACE_MAP(COleDropTarget, CCmdTarget)
    INTERFACE_PART(COleDropTarget, IID_IDropTarget, DropTarget)
END_INTERFACE_MAP()

IMPLEMENT_IUNKNOWN_PARTS(COleDropTarget, DropTarget)

namespace {

// The other of copy and move, else a link, when the source allows it.
DROPEFFECT Alternative(DROPEFFECT wanted, DROPEFFECT allowed)
{
    const DROPEFFECT other = wanted == DROPEFFECT_MOVE ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    if (allowed & other) return other;
    return allowed & DROPEFFECT_LINK;
}

// Only the effects the source allows, the scroll bit kept for the cursor. A
// move the source refuses becomes a copy and a copy a move, so that a target
// answering a plain drag with a move still takes from a source that only
// lets copies go.
DROPEFFECT Within(DROPEFFECT effect, DROPEFFECT allowed)
{
    const DROPEFFECT scroll = effect & DROPEFFECT_SCROLL;
    const DROPEFFECT wanted = effect & ~DROPEFFECT_SCROLL;
    if (wanted & allowed) return scroll | (wanted & allowed);
    // With a move wanted (2) and only a copy allowed (1), 2 & 1 is 0 and Alternative gives 1; if
    // only a link is allowed (4), it gives 4. A refused link, or a refused mix of copy and move,
    // ends as no effect apart from the scroll bit.
    if (wanted == DROPEFFECT_MOVE || wanted == DROPEFFECT_COPY) return scroll | Alternative(wanted, allowed);
    return scroll;
}

}  // namespace

STDMETHODIMP COleDropTarget::XDropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect)
{
    METHOD_PROLOGUE(COleDropTarget, DropTarget)
    if (effect == nullptr || data == nullptr)
        return E_INVALIDARG;
    CWnd* window = pThis->Window();
    if (window == nullptr) {
        *effect = DROPEFFECT_NONE;
        return E_UNEXPECTED;
    }
    // A reference still held from an earlier drag is dropped before the new one replaces it.
    if (pThis->m_lpDataObject != nullptr)
        pThis->m_lpDataObject->Release();
    data->AddRef();
    pThis->m_lpDataObject = data;
    COleDataObject wrapped;
    // FALSE keeps the wrapper from releasing the object when it goes out of scope; that reference
    // belongs to m_lpDataObject.
    wrapped.Attach(data, FALSE);
    const DROPEFFECT allowed = *effect;
    pThis->m_dropEffectCurrent =
        Within(pThis->OnDragEnter(window, &wrapped, keyState, pThis->ClientPoint(point)), allowed);
    *effect = pThis->m_dropEffectCurrent;
    return S_OK;
}

STDMETHODIMP COleDropTarget::XDropTarget::DragOver(DWORD keyState, POINTL point, DWORD* effect)
{
    METHOD_PROLOGUE(COleDropTarget, DropTarget)
    if (effect == nullptr)
        return E_INVALIDARG;
    *effect = pThis->Over(keyState, point, *effect);
    return S_OK;
}

STDMETHODIMP COleDropTarget::XDropTarget::DragLeave()
{
    METHOD_PROLOGUE(COleDropTarget, DropTarget)
    if (CWnd* window = pThis->Window())
        pThis->OnDragLeave(window);
    if (pThis->m_lpDataObject != nullptr)
        pThis->m_lpDataObject->Release();
    pThis->m_lpDataObject = nullptr;
    pThis->m_dropEffectCurrent = DROPEFFECT_NONE;
    return S_OK;
}

STDMETHODIMP COleDropTarget::XDropTarget::Drop(IDataObject* data, DWORD, POINTL point, DWORD* effect)
{
    METHOD_PROLOGUE(COleDropTarget, DropTarget)
    if (effect == nullptr || data == nullptr)
        return E_INVALIDARG;
    *effect = pThis->Dropped(data, point, *effect);
    // The drag's state is cleared only after Dropped has run, because Dropped still reads
    // m_dropEffectCurrent.
    if (pThis->m_lpDataObject != nullptr)
        pThis->m_lpDataObject->Release();
    pThis->m_lpDataObject = nullptr;
    pThis->m_dropEffectCurrent = DROPEFFECT_NONE;
    return S_OK;
}

COleDropTarget::~COleDropTarget()
{
    // Inside a destructor the virtual Revoke runs this class's version, so a derived class with
    // its own Revoke must do that cleanup in its own destructor.
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        Revoke();
    if (m_lpDataObject != nullptr)
        m_lpDataObject->Release();
}

BOOL COleDropTarget::Register(CWnd* window)
{
    if (window == nullptr || window->m_hWnd == nullptr)
        return FALSE;
    auto* target = reinterpret_cast<IDropTarget*>(GetInterface(&IID_IDropTarget));
    if (FAILED(::RegisterDragDrop(window->m_hWnd, target)))
        return FALSE;
    // Stored only on success, so a target whose registration failed does not later revoke another
    // target's registration of the same window.
    m_hWnd = window->m_hWnd;
    return TRUE;
}

void COleDropTarget::Revoke()
{
    if (m_hWnd != nullptr)
        ::RevokeDragDrop(m_hWnd);
    m_hWnd = nullptr;
}

CWnd* COleDropTarget::Window() const
{
    return m_hWnd != nullptr && ::IsWindow(m_hWnd) ? CWnd::FromHandle(m_hWnd) : nullptr;
}

CPoint COleDropTarget::ClientPoint(POINTL point) const
{
    POINT client{point.x, point.y};
    ::ScreenToClient(m_hWnd, &client);
    return CPoint(client.x, client.y);
}

DROPEFFECT COleDropTarget::Over(DWORD keyState, POINTL point, DROPEFFECT allowed)
{
    CWnd* window = Window();
    if (window == nullptr || m_lpDataObject == nullptr)
        return DROPEFFECT_NONE;
    const CPoint client = ClientPoint(point);
    const DROPEFFECT scroll = OnDragScroll(window, keyState, client);
    // A scroll step returns without touching m_dropEffectCurrent, so a drop right after it uses
    // the effect from the last OnDragOver or OnDragEnter.
    if (scroll & DROPEFFECT_SCROLL)
        return Within(scroll, allowed);
    COleDataObject wrapped;
    wrapped.Attach(m_lpDataObject, FALSE);
    m_dropEffectCurrent = Within(OnDragOver(window, &wrapped, keyState, client), allowed);
    return m_dropEffectCurrent;
}

DROPEFFECT COleDropTarget::Dropped(IDataObject* data, POINTL point, DROPEFFECT allowed)
{
    CWnd* window = Window();
    if (window == nullptr)
        return DROPEFFECT_NONE;
    COleDataObject wrapped;
    wrapped.Attach(data, FALSE);
    const CPoint client = ClientPoint(point);
    const DROPEFFECT dropDefault = m_dropEffectCurrent & ~DROPEFFECT_SCROLL & allowed;
    DROPEFFECT result = OnDropEx(window, &wrapped, dropDefault, allowed, client);
    // -1 has every bit set, so it must be caught before Within, which would take it for all the
    // allowed effects at once.
    if (result == DROPEFFECT(-1))
        result = OnDrop(window, &wrapped, dropDefault, client) ? dropDefault : DROPEFFECT_NONE;
    // The source acts on this result, for instance by deleting its original after a move, so an
    // effect it did not allow must not reach it.
    return Within(result, allowed) & ~DROPEFFECT_SCROLL;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint)
{
    return FALSE;
}

DROPEFFECT COleDropTarget::OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint)
{
    return DROPEFFECT(-1);
}

void COleDropTarget::OnDragLeave(CWnd*) {}

DROPEFFECT COleDropTarget::OnDragScroll(CWnd*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}
