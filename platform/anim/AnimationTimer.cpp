// The animation timer: a thread timer of the thread that enabled it, ticking
// every kAnimationTimerIntervalMs of the clock. Each tick calls the event
// handler's OnPreUpdate, the update handler, then OnPostUpdate. With idle
// behaviour "disable" the thread timer stops while the manager is idle and
// starts again when the manager reports a scheduled storyboard.
#include <map>
#include <mutex>

#include "platform/anim/Animation.h"
#include "platform/base/Kernel.h"
#include "platform/com/RefCounted.h"
#include "platform/user/Messages.h"

namespace marlevo::anim {

namespace {

class TimerObject;

// Thread timer id -> timer. Ticks come on the owning thread; the map is
// shared, so it has its own lock, never held while a timer ticks.
std::mutex g_timersLock;
std::map<UINT_PTR, TimerObject*>& Timers()
{
    static std::map<UINT_PTR, TimerObject*> timers;
    return timers;
}

void CALLBACK OnThreadTimer(HWND, UINT, UINT_PTR id, DWORD);

struct TimerInterfaces : public IUIAnimationTimer, public IUIAnimationTimerClientEventHandler {
protected:
    ~TimerInterfaces() = default;
};

class TimerObject final : public RefCounted<TimerInterfaces> {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IUIAnimationTimer) return Give(static_cast<IUIAnimationTimer*>(this), object);
        if (iid == IID_IUIAnimationTimerClientEventHandler)
            return Give(static_cast<IUIAnimationTimerClientEventHandler*>(this), object);
        return E_NOINTERFACE;
    }

    STDMETHODIMP SetTimerUpdateHandler(IUIAnimationTimerUpdateHandler* handler,
                                       UI_ANIMATION_IDLE_BEHAVIOR idleBehavior) override
    {
        if (m_update != nullptr) {
            m_update->ClearTimerClientEventHandler();
            m_update->Release();
        }
        m_update = handler;
        m_idleBehavior = idleBehavior;
        if (m_update != nullptr) {
            m_update->AddRef();
            m_update->SetTimerClientEventHandler(this);
        }
        return S_OK;
    }
    STDMETHODIMP SetTimerEventHandler(IUIAnimationTimerEventHandler* handler) override
    {
        if (handler != nullptr) handler->AddRef();
        if (m_events != nullptr) m_events->Release();
        m_events = handler;
        return S_OK;
    }
    STDMETHODIMP Enable() override
    {
        if (m_enabled) return S_FALSE;
        m_enabled = true;
        m_managerIdle = false;  // the first tick finds out
        StartTicking();
        return S_OK;
    }
    STDMETHODIMP Disable() override
    {
        if (!m_enabled) return S_FALSE;
        m_enabled = false;
        StopTicking();
        return S_OK;
    }
    STDMETHODIMP IsEnabled() override { return m_enabled ? S_OK : S_FALSE; }
    STDMETHODIMP GetTime(UI_ANIMATION_SECONDS* seconds) override
    {
        if (seconds == nullptr) return E_POINTER;
        *seconds = static_cast<double>(GetTickCount64()) / 1000.0;
        return S_OK;
    }
    STDMETHODIMP SetFrameRateThreshold(UINT32) override { return S_OK; }

    STDMETHODIMP OnTimerClientStatusChanged(UI_ANIMATION_MANAGER_STATUS newStatus,
                                            UI_ANIMATION_MANAGER_STATUS) override
    {
        m_managerIdle = newStatus == UI_ANIMATION_MANAGER_IDLE;
        if (!m_enabled || m_idleBehavior != UI_ANIMATION_IDLE_BEHAVIOR_DISABLE) return S_OK;
        if (m_managerIdle) {
            m_stopAfterTick = true;  // the update that ended the last storyboard still gets its post-update
        } else {
            m_stopAfterTick = false;  // busy again (a storyboard scheduled from inside a tick): keep ticking
            StartTicking();
        }
        return S_OK;
    }

    void Tick()
    {
        AddRef();  // a handler may release the last other reference
        m_stopAfterTick = false;
        if (m_events != nullptr) m_events->OnPreUpdate();
        if (m_update != nullptr) {
            UI_ANIMATION_SECONDS now = 0;
            GetTime(&now);
            UI_ANIMATION_UPDATE_RESULT result = UI_ANIMATION_UPDATE_NO_CHANGE;
            m_update->OnUpdate(now, &result);
            m_managerIdle = ManagerIdle();
        }
        if (m_events != nullptr) m_events->OnPostUpdate();
        if (m_idleBehavior == UI_ANIMATION_IDLE_BEHAVIOR_DISABLE && (m_managerIdle || m_stopAfterTick))
            StopTicking();
        Release();
    }

    bool Ticking() const { return m_threadTimer != 0; }

private:
    bool ManagerIdle() const
    {
        IUIAnimationManager* manager = nullptr;
        if (FAILED(m_update->QueryInterface(IID_IUIAnimationManager, reinterpret_cast<void**>(&manager))))
            return m_managerIdle;
        UI_ANIMATION_MANAGER_STATUS status = UI_ANIMATION_MANAGER_BUSY;
        manager->GetStatus(&status);
        manager->Release();
        return status == UI_ANIMATION_MANAGER_IDLE;
    }

    ~TimerObject() override
    {
        StopTicking();
        SetTimerUpdateHandler(nullptr, UI_ANIMATION_IDLE_BEHAVIOR_CONTINUE);
        SetTimerEventHandler(nullptr);
    }

    void StartTicking()
    {
        if (m_threadTimer != 0) return;
        m_threadTimer = SetTimer(nullptr, 0, kAnimationTimerIntervalMs, OnThreadTimer);
        if (m_threadTimer == 0) return;
        std::lock_guard<std::mutex> guard(g_timersLock);
        Timers()[m_threadTimer] = this;
    }
    void StopTicking()
    {
        if (m_threadTimer == 0) return;
        KillTimer(nullptr, m_threadTimer);
        std::lock_guard<std::mutex> guard(g_timersLock);
        Timers().erase(m_threadTimer);
        m_threadTimer = 0;
    }

    IUIAnimationTimerUpdateHandler* m_update = nullptr;  // referenced
    IUIAnimationTimerEventHandler* m_events = nullptr;   // referenced
    UI_ANIMATION_IDLE_BEHAVIOR m_idleBehavior = UI_ANIMATION_IDLE_BEHAVIOR_CONTINUE;
    bool m_enabled = false;
    bool m_managerIdle = false;
    bool m_stopAfterTick = false;
    UINT_PTR m_threadTimer = 0;
};

void CALLBACK OnThreadTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    TimerObject* timer = nullptr;
    {
        std::lock_guard<std::mutex> guard(g_timersLock);
        auto found = Timers().find(id);
        if (found != Timers().end()) timer = found->second;
    }
    if (timer != nullptr) timer->Tick();
}

}  // namespace

HRESULT CreateAnimationTimer(REFIID iid, void** object)
{
    auto* timer = new TimerObject();
    const HRESULT hr = timer->QueryInterface(iid, object);
    timer->Release();
    return hr;
}

}  // namespace marlevo::anim
