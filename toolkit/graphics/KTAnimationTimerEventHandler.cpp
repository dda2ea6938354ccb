/*
 * Answers COM interface queries for the handler and passes the timer's pre-update event on to the
 * owning animation.
 */
#include "toolkit/graphics/KTAnimationTimerEventHandler.h"

#include "toolkit/graphics/KTAnimationManager.h"

STDMETHODIMP IKTAnimationTimerEventHandler::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IUIAnimationTimerEventHandler)) {
        *object = static_cast<IUIAnimationTimerEventHandler*>(this);
        // COM rule: the caller receives a counted reference and must release it.
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP IKTAnimationTimerEventHandler::OnPreUpdate()
{
    if (m_pOwner != nullptr) m_pOwner->OnAnimationManagerUpdate();
    return S_OK;
}
