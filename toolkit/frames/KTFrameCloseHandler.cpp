// The frame's close handler: a light box shown over the frame that is asked
// before the frame closes and kept above it while the user moves it.
#include "toolkit/frames/KTFrameImpl.h"

#include "toolkit/dialogs/KTLightBoxDialog.h"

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
    if ((positionFlags & (SWP_NOSIZE | SWP_NOMOVE)) != (SWP_NOSIZE | SWP_NOMOVE)) m_pCloseHandler->Reposition(FALSE);
    m_pCloseHandler->UpdateCloseButtonRect();
}

void CKTFrameImpl::DestroyCloseHandler()
{
    CKTLightBoxDialog* handler = m_pCloseHandler;
    SetCloseHandler(nullptr);
    if (handler != nullptr && handler->GetSafeHwnd() != nullptr) handler->DestroyWindow();
}
