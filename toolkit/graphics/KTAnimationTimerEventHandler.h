// Hands the platform animation timer's pre-update event to one animation
// object. Release never deletes: the owning animation object does.
// Thread contract: the owner's thread only (the count is plain).
#pragma once

#include "platform/anim/Animation.h"

class CKTAnimationManager;

class IKTAnimationTimerEventHandler : public IUIAnimationTimerEventHandler {
public:
    explicit IKTAnimationTimerEventHandler(CKTAnimationManager* owner) : m_pOwner(owner) {}
    virtual ~IKTAnimationTimerEventHandler() = default;
    IKTAnimationTimerEventHandler(const IKTAnimationTimerEventHandler&) = delete;
    IKTAnimationTimerEventHandler& operator=(const IKTAnimationTimerEventHandler&) = delete;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++m_references); }
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--m_references); }
    STDMETHODIMP OnPreUpdate() override;
    STDMETHODIMP OnPostUpdate() override { return S_OK; }
    STDMETHODIMP OnRenderingTooSlow(UINT32) override { return E_NOTIMPL; }

private:
    int m_references = 1;
    CKTAnimationManager* m_pOwner;
};
