// The frame's close handler: a light box shown over the frame that is asked
// before the frame closes and kept above it while the user moves it.
#include "toolkit/frames/KTFrameImpl.h"

#include "toolkit/dialogs/KTLightBoxDialog.h"

namespace {

// Links a frame and a light box in both directions: m_pCloseHandler here and m_pCloseHandlerOf in
// the dialog change together. A new dialog takes over only after the present one has agreed to
// close. The dialog's window follows the frame's moves, and mouse button messages can be tested
// against the ribbon elements it lies over.
bool IsClientButtonMessage(UINT message)
{
    // The button messages have consecutive codes, so plain moves just below the range and the
    // wheel just above it stay out.
    return message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK;
}

bool IsNonClientButtonMessage(UINT message)
{
    return message >= WM_NCLBUTTONDOWN && message <= WM_NCMBUTTONDBLCLK;
}

}  // namespace

BOOL CKTFrameImpl::SetCloseHandler(CKTLightBoxDialog* dialog)
{
    if (dialog == nullptr) {
        if (m_pCloseHandler != nullptr) m_pCloseHandler->m_pCloseHandlerOf = nullptr;
        m_pCloseHandler = nullptr;
        return TRUE;
    }
    if (dialog == m_pCloseHandler) return TRUE;
    if (!CanCloseHandlerClose()) return FALSE;
    if (!AskCloseHandler()) return FALSE;
    m_pCloseHandler = dialog;
    dialog->m_pCloseHandlerOf = this;
    return TRUE;
}

BOOL CKTFrameImpl::CanCloseHandlerClose() const
{
    return m_pCloseHandler == nullptr || m_pCloseHandler->CanCloseNow();
}

BOOL CKTFrameImpl::AskCloseHandler(int value)
{
    CKTLightBoxDialog* handler = m_pCloseHandler;
    if (handler == nullptr) return TRUE;
    // The dialog's cancel step runs with the frame's registration detached,
    // so a close it triggers does not ask the same dialog again.
    SetCloseHandler(nullptr);
    if (!handler->CloseOnFrameRequest(IDCANCEL, value != 0)) {
        // A refusal restores both halves of the link.
        m_pCloseHandler = handler;
        handler->m_pCloseHandlerOf = this;
        return FALSE;
    }
    return TRUE;
}

void CKTFrameImpl::RaiseCloseHandler() const
{
    if (m_pCloseHandler != nullptr) BringWindowToTopOfZOrder(m_pCloseHandler);
}

void CKTFrameImpl::OnFrameMovedForCloseHandler(UINT positionFlags) const
{
    if (m_pCloseHandler == nullptr || m_pCloseHandler->GetSafeHwnd() == nullptr) return;
    // Skipped only when both flags are set, as in a mere change of z-order.
    if ((positionFlags & (SWP_NOSIZE | SWP_NOMOVE)) != (SWP_NOSIZE | SWP_NOMOVE)) m_pCloseHandler->Reposition(FALSE);
    m_pCloseHandler->UpdateCloseButtonRect();
}

void CKTFrameImpl::DestroyCloseHandler()
{
    CKTLightBoxDialog* handler = m_pCloseHandler;
    // Unlinked first, so the dialog no longer points to the frame while its window is destroyed.
    SetCloseHandler(nullptr);
    if (handler != nullptr && handler->GetSafeHwnd() != nullptr) handler->DestroyWindow();
}

BOOL CKTFrameImpl::IsBlockedByCloseHandler(const MSG& msg) const
{
    if (m_pCloseHandler == nullptr || m_pCloseHandler->GetSafeHwnd() == nullptr || msg.hwnd == nullptr) return FALSE;
    const bool client = IsClientButtonMessage(msg.message);
    if (!client && !IsNonClientButtonMessage(msg.message)) return FALSE;
    CWnd* window = CWnd::FromHandlePermanent(msg.hwnd);
    if (window == nullptr) return FALSE;
    // The halves are signed: left of the primary monitor 0xFFF6 means -10, not 65526.
    POINT point{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
    // Non-client messages already carry screen coordinates.
    if (client) ::ClientToScreen(msg.hwnd, &point);
    return m_pCloseHandler->IsOverRibbonElement(window, point);
}
