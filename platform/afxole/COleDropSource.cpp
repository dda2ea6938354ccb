/*
 * Decides when a held button becomes a drag and how that drag ends. OnBeginDrag runs its own
 * message loop against m_rectStartDrag, which the caller sets first, and records which button
 * drops and which cancels; QueryContinueDrag later judges OLE's key state by those two masks. The
 * nested DropSource part only forwards OLE's calls to the virtual methods, so a derived class can
 * change the answers.
 */
#include "platform/afxole/COleDropSource.h"

#include "platform/afxwin/CWnd.h"

IMPLEMENT_DYNAMIC(COleDropSource, CCmdTarget)

UINT COleDropSource::nDragMinDist = 2;
UINT COleDropSource::nDragDelay = 200;

BEGIN_INTERFACE_MAP(COleDropSource, CCmdTarget)
    INTERFACE_PART(COleDropSource, IID_IDropSource, DropSource)
END_INTERFACE_MAP()

IMPLEMENT_IUNKNOWN_PARTS(COleDropSource, DropSource)

STDMETHODIMP COleDropSource::XDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState)
{
    METHOD_PROLOGUE(COleDropSource, DropSource)
    return pThis->QueryContinueDrag(escapePressed, keyState);
}

STDMETHODIMP COleDropSource::XDropSource::GiveFeedback(DWORD effect)
{
    METHOD_PROLOGUE(COleDropSource, DropSource)
    return pThis->GiveFeedback(effect);
}

COleDropSource::COleDropSource()
{
    m_rectStartDrag.SetRectEmpty();
}

namespace {

struct DragButtons {
    DWORD drop;
    DWORD cancel;
};

// The button held now, and the one that cancels a drag made with it.
DragButtons HeldButtons()
{
    if (GetKeyState(VK_LBUTTON) & 0x8000)
        return {MK_LBUTTON, MK_RBUTTON};
    if (GetKeyState(VK_RBUTTON) & 0x8000)
        return {MK_RBUTTON, MK_LBUTTON};
    if (GetKeyState(VK_MBUTTON) & 0x8000)
        return {MK_MBUTTON, MK_LBUTTON | MK_RBUTTON};
    return {0, 0};
}

bool IsButtonRelease(UINT message)
{
    return message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP;
}

bool IsInput(UINT message)
{
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_KEYFIRST && message <= WM_KEYLAST);
}

}  // namespace

BOOL COleDropSource::OnBeginDrag(CWnd* window)
{
    m_bDragStarted = FALSE;
    // The masks outlive this call: with a zero drop mask QueryContinueDrag would report a drop the
    // first time it is asked, so an override that replaces this method must set them too.
    const DragButtons buttons = HeldButtons();
    m_dwButtonDrop = buttons.drop;
    m_dwButtonCancel = buttons.cancel;
    if (window == nullptr || window->m_hWnd == nullptr || buttons.drop == 0)
        return FALSE;
    HWND handle = window->m_hWnd;
    ::SetCapture(handle);
    // The timer belongs to no window, so its WM_TIMER arrives with a null hwnd and is recognised
    // by its id.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, nDragDelay, nullptr);
    bool ended = false;
    MSG msg{};
    while (!m_bDragStarted && !ended) {
        if (::GetCapture() != handle)
            break;  // taken away (cancel mode, another window)
        // WM_QUIT is posted again so that the outer message loop also sees it and ends.
        if (::GetMessageA(&msg, nullptr, 0, 0) <= 0) {
            ::PostQuitMessage(int(msg.wParam));
            break;
        }
        if (msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == timer) {
            m_bDragStarted = TRUE;
        } else if (IsButtonRelease(msg.message) || (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)) {
            ended = true;
        } else if (msg.message == WM_MOUSEMOVE) {
            if (!m_rectStartDrag.PtInRect(msg.pt))
                m_bDragStarted = TRUE;
        } else if (!IsInput(msg.message)) {
            ::DispatchMessageA(&msg);
        }
    }
    ::KillTimer(nullptr, timer);
    // Tested first because another window of this thread may have gained the capture meanwhile,
    // and ReleaseCapture would take it away.
    if (::GetCapture() == handle)
        ::ReleaseCapture();
    return m_bDragStarted;
}

SCODE COleDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState)
{
    // Cancel is tested before drop: in a left-button drag MK_LBUTTON | MK_RBUTTON cancels, while a
    // state with neither bit drops.
    if (escapePressed || (keyState & m_dwButtonCancel) != 0)
        return DRAGDROP_S_CANCEL;
    if ((keyState & m_dwButtonDrop) == 0)
        return DRAGDROP_S_DROP;
    return S_OK;
}

SCODE COleDropSource::GiveFeedback(DROPEFFECT)
{
    return DRAGDROP_S_USEDEFAULTCURSORS;
}
