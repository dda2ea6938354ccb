/*
 * Moves a value from start to end through one of three drivers and reports progress to virtual
 * hooks. StartAnimation first stops whatever runs, then picks the thread's stepper if one is
 * installed, the Windows animation manager for a kind other than 0 if it can be used, and
 * otherwise a window-less timer whose callback finds its object through a shared map. Hooks may
 * stop, restart or delete the object, so code after a hook relies on two marks: m_run, which grows
 * with starts and stops, and a stack flag that the destructor sets.
 */
#include "toolkit/graphics/KTAnimationManager.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "platform/anim/Animation.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/KTAnimationStepper.h"
#include "toolkit/graphics/KTAnimationTimerEventHandler.h"

namespace {

// -1 untried, 0 unavailable, 1 available: one answer for the whole process.
int g_windowsAnimation = -1;

// Window-less timers by id, shared by every thread that animates.
std::mutex g_timerLock;
// Built on first use. Callers hold g_timerLock; 17 is the initial bucket count, not a limit.
std::unordered_map<UINT_PTR, CKTAnimationManager*>& AnimationTimerMap()
{
    static std::unordered_map<UINT_PTR, CKTAnimationManager*> map(17);
    return map;
}

// A positive period in seconds as timer milliseconds (truncated), no
// longer than a timer can wait: an hour-long or endless period must not
// wrap round into a short one.
UINT TimerPeriodMs(double seconds)
{
    const double milliseconds = seconds * 1000;
    // The comparison comes before the cast because a double too large for UINT has no defined
    // conversion. 0.0755 s gives 75 ms; an infinite period gives USER_TIMER_MAXIMUM.
    return milliseconds < double(USER_TIMER_MAXIMUM) ? static_cast<UINT>(milliseconds) : UINT(USER_TIMER_MAXIMUM);
}

template <class T>
void ReleaseAndClear(T*& object)
{
    if (object != nullptr) object->Release();
    object = nullptr;
}

}  // namespace

struct AnimationTimerAccess {
    static void Tick(CKTAnimationManager* animation) { animation->OnTimerTick(); }
};

// Windows passes the timer id but no object, so the object is looked up by it. KillTimer leaves
// WM_TIMER messages already queued, and a late one whose id has left the map does nothing.
static void CALLBACK AnimationTimerProc(HWND, UINT, UINT_PTR timerId, DWORD)
{
    CKTAnimationManager* animation = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_timerLock);
        auto found = AnimationTimerMap().find(timerId);
        if (found != AnimationTimerMap().end()) animation = found->second;
    }
    // Runs after the lock is released: a hook that stops the animation reaches KillOwnTimer, which
    // takes the same non-recursive mutex.
    if (animation != nullptr) AnimationTimerAccess::Tick(animation);
}

CKTAnimationManager::~CKTAnimationManager()
{
    // Tells a hook wrapper still on the stack that the object is gone, before anything is torn
    // down.
    if (m_deletedFlag != nullptr) *m_deletedFlag = true;
    if (m_pStepper != nullptr) m_pStepper->Remove(this);
    StopAnimation(FALSE);
    ReleaseAnimationObjects();
}

BOOL CKTAnimationManager::StartAnimation(double start, double end, double seconds, int kind,
                                         const double* parameters, double delay)
{
    ++m_startRequests;
    m_lastRequest = Request{start, end, seconds, kind, {0, 0, 0, 0}, delay};
    if (parameters != nullptr)
        std::copy(parameters, parameters + 4, m_lastRequest.parameters);

    StopAnimation(FALSE);
    m_delayedStart = FALSE;
    m_lastResult = S_OK;
    // Written as a negation so that a NaN duration is refused too. The earlier animation has
    // already been stopped by now, even when this request fails.
    if (!(seconds > 0) || end == start || !std::isfinite(start) || !std::isfinite(end)) return FALSE;
    m_start = start;
    m_value = start;
    m_end = end;
    m_duration = seconds;
    m_periodic = FALSE;
    m_kind = kind;

    // The stepper wins over both clocks; the delay is recorded in m_lastRequest but not waited
    // for.
    if (CKTAnimationStepper* stepper = CKTAnimationStepper::GetCurrent()) {
        m_running = TRUE;
        stepper->Add(this);
        return TRUE;
    }
    // The own timer takes over when the manager is unavailable, not when a start through it fails:
    // that failure is returned as it is.
    if (kind != 0 && InitWindowsAnimation())
        return StartWindowsAnimation(start, end, seconds, kind, parameters, delay);

    m_running = TRUE;
    ++m_run;
    m_delayedStart = delay > 0;
    const UINT first = m_delayedStart ? TimerPeriodMs(delay) : kStepMs;
    // One step fewer than the periods that fit: 0.75 s gives 750 / 75 - 1 = 9 steps, so 0 to 90
    // moves by 10 a tick. At 75 ms or less steps is not positive and m_step stays the whole
    // distance, done in one tick.
    const double steps = seconds * 1000 / kStepMs - 1;
    m_step = end - start;
    if (steps > 0) m_step /= steps;
    if (StartOwnTimer(first)) return TRUE;
    // No timer, no run: the object stays idle rather than waiting for ever.
    StopAnimation(FALSE);
    return FALSE;
}

BOOL CKTAnimationManager::StartWindowsAnimation(double start, double end, double seconds, int kind,
                                                const double* parameters, double delay)
{
    if (m_pVariable == nullptr) {
        m_lastResult = m_pManager->CreateAnimationVariable(start, &m_pVariable);
        if (FAILED(m_lastResult)) return FALSE;
    }
    IUIAnimationStoryboard* storyboard = nullptr;
    m_lastResult = m_pManager->CreateStoryboard(&storyboard);
    if (FAILED(m_lastResult)) return FALSE;
    IUIAnimationTransition* transition = nullptr;
    m_lastResult = MakeTransition(start, end, seconds, kind, parameters, &transition);
    if (SUCCEEDED(m_lastResult) && transition != nullptr) {
        UI_ANIMATION_SECONDS now = 0;
        UI_ANIMATION_SCHEDULING_RESULT scheduled = UI_ANIMATION_SCHEDULING_UNEXPECTED_FAILURE;
        m_lastResult = m_pTimer->Enable();
        if (SUCCEEDED(m_lastResult)) m_lastResult = storyboard->AddTransition(m_pVariable, transition);
        if (SUCCEEDED(m_lastResult)) m_lastResult = m_pTimer->GetTime(&now);
        if (SUCCEEDED(m_lastResult)) m_lastResult = storyboard->Schedule(now + delay, &scheduled);
    }
    ReleaseAndClear(transition);
    ReleaseAndClear(storyboard);
    if (FAILED(m_lastResult)) {
        StopAnimation(FALSE);
        return FALSE;
    }
    m_running = TRUE;
    ++m_run;
    // Reports the start value at once. The hook may delete the object, so no member is touched
    // after it, here or in StartAnimation.
    OnAnimationValueChanged(start, start);
    return TRUE;
}

HRESULT CKTAnimationManager::MakeTransition(double start, double end, double seconds, int kind,
                                            const double* parameters, IUIAnimationTransition** transition)
{
    const double accel = parameters != nullptr ? parameters[0] : 0.3;
    const double decel = parameters != nullptr ? parameters[1] : 0.7;
    const double velocity = parameters != nullptr ? parameters[2] : 0;
    const double acceleration = parameters != nullptr ? parameters[3] : 0;
    // A given velocity wins; otherwise one is computed that points against the movement. For 0 to
    // 100 in 2 s with factor 1.44 it is 1.44 * 100 / 2 = 72, returned as -72. StartAnimation has
    // already refused a duration of 0.
    auto finalVelocity = [&](double factor) {
        if (velocity != 0) return velocity;
        const double v = factor * std::abs(end - start) / seconds;
        return end > start ? -v : v;
    };
    switch (kind) {
    case 1:
        return m_pLibrary->CreateAccelerateDecelerateTransition(seconds, end, accel, decel, transition);
    case 2:
        return m_pLibrary->CreateCubicTransition(seconds, end, finalVelocity(1.44), transition);
    case 3:
        return m_pLibrary->CreateLinearTransition(seconds, end, transition);
    case 4:
        return m_pLibrary->CreateSmoothStopTransition(seconds, end, transition);
    case 5: {
        const double v = finalVelocity(0.7);
        const double a = acceleration != 0 ? acceleration : std::abs(v / seconds) * 10;
        return m_pLibrary->CreateParabolicTransitionFromAcceleration(end, v, a, transition);
    }
    default:
        // No caller asks for other kinds: refused rather than left hanging at the start.
        return E_INVALIDARG;
    }
}

BOOL CKTAnimationManager::StartPeriodicTimer(double seconds)
{
    StopAnimation(FALSE);
    m_ticks = 0;
    if (!(seconds > 0)) return FALSE;
    m_kind = 0;
    m_start = m_value = m_end = m_duration = m_step = 0;
    m_running = TRUE;
    m_periodic = TRUE;
    ++m_run;
    if (StartOwnTimer(TimerPeriodMs(seconds))) return TRUE;
    StopAnimation(FALSE);
    return FALSE;
}

BOOL CKTAnimationManager::StartOwnTimer(UINT periodMs)
{
    // With a null window SetTimer picks the id itself, so the map entry can only follow. The tick
    // arrives through this thread's message loop and cannot slip in between.
    m_timerId = ::SetTimer(nullptr, 0, periodMs, AnimationTimerProc);
    if (m_timerId == 0) return FALSE;
    std::lock_guard<std::mutex> lock(g_timerLock);
    AnimationTimerMap()[m_timerId] = this;
    return TRUE;
}

void CKTAnimationManager::KillOwnTimer()
{
    if (m_timerId == 0) return;
    ::KillTimer(nullptr, m_timerId);
    std::lock_guard<std::mutex> lock(g_timerLock);
    AnimationTimerMap().erase(m_timerId);
    m_timerId = 0;
}

// The flag lives on this stack frame, so it can still be read after the hook has deleted the
// object. On deletion the news goes on to the outer wrapper, if hooks are nested, and no member is
// touched. A changed m_run tells that the hook stopped or restarted the animation.
template <class Hook>
bool CKTAnimationManager::CallHook(Hook&& hook)
{
    bool deleted = false;
    bool* const outer = m_deletedFlag;
    m_deletedFlag = &deleted;
    const unsigned run = m_run;
    hook();
    if (deleted) {
        if (outer != nullptr) *outer = true;
        return false;
    }
    m_deletedFlag = outer;
    return m_run == run;
}

// m_inProgress keeps a step hook that pumps messages from being entered again by the next tick. A
// stop or restart inside the hook is not reported here, so OnTimerTick compares m_run itself.
bool CKTAnimationManager::CallStepOnce()
{
    if (!m_running || m_inProgress) return true;
    m_inProgress = TRUE;
    bool deleted = false;
    bool* const outer = m_deletedFlag;
    m_deletedFlag = &deleted;
    OnAnimationStep();
    if (deleted) {
        if (outer != nullptr) *outer = true;
        return false;
    }
    m_deletedFlag = outer;
    m_inProgress = FALSE;
    return true;
}

void CKTAnimationManager::OnTimerTick()
{
    if (m_timerId == 0) return;
    const unsigned run = m_run;
    if (!CallStepOnce()) return;
    if (m_timerId == 0 || m_run != run) return;  // the step stopped or restarted it
    const double previous = m_value;
    if (m_periodic) {
        ++m_ticks;
        m_value = m_value == 0.0 ? 1.0 : 0.0;
        CallHook([&] { OnAnimationValueChanged(previous, m_value); });
        return;
    }
    // The tick that ends the delay moves nothing: it swaps the long timer for one of kStepMs, and
    // the first step follows one period later.
    if (m_delayedStart) {
        m_delayedStart = FALSE;
        KillOwnTimer();
        if (!StartOwnTimer(kStepMs)) StopAnimation(FALSE);
        return;
    }
    m_value += m_step;
    // The sign of m_step gives the direction; an overshoot is cut back to m_end. With 0 to 90 in
    // 0.1 s, m_step is about 270 and the first tick reports 90.
    const bool done = m_step < 0 ? m_value <= m_end : m_value >= m_end;
    if (done) m_value = m_end;
    // The hook may stop, restart or delete this object: then the tick is over.
    if (!CallHook([&] { OnAnimationValueChanged(previous, m_value); })) return;
    if (done && m_running) StopAnimation(TRUE);
}

void CKTAnimationManager::StopAnimation(BOOL notify)
{
    m_ticks = 0;
    ++m_run;
    if (m_pStepper != nullptr) m_pStepper->Remove(this);
    KillOwnTimer();
    if (m_windowsState == 1) {
        UI_ANIMATION_MANAGER_STATUS status = UI_ANIMATION_MANAGER_IDLE;
        if (m_pManager != nullptr && SUCCEEDED(m_pManager->GetStatus(&status)))
            m_pManager->FinishAllStoryboards(1.0);
        ReleaseAndClear(m_pVariable);
        if (m_pTimer != nullptr) m_pTimer->Disable();
    }
    m_running = FALSE;
    // Comes last, with the object already idle, so that the hook may start the next animation or
    // delete this one.
    if (notify) OnAnimationFinished();
}

void CKTAnimationManager::OnAnimationManagerUpdate()
{
    if (m_pVariable == nullptr) return;
    UI_ANIMATION_SECONDS now = 0;
    UI_ANIMATION_UPDATE_RESULT updated = UI_ANIMATION_UPDATE_NO_CHANGE;
    double value = m_value;
    if (FAILED(m_pTimer->GetTime(&now)) || FAILED(m_pManager->Update(now, &updated)) ||
        FAILED(m_pVariable->GetValue(&value)))
        return;
    if (value != m_value) {
        const double previous = m_value;
        m_value = value;
        // A hook that stops, restarts or deletes the object ends this update.
        if (!CallHook([&] { OnAnimationValueChanged(previous, value); })) return;
    }
    UI_ANIMATION_MANAGER_STATUS status = UI_ANIMATION_MANAGER_IDLE;
    if (m_pManager == nullptr || FAILED(m_pManager->GetStatus(&status))) return;
    // The manager is idle once its storyboards are done. m_pVariable stays until the next
    // StopAnimation releases it, which a new start calls first.
    if (status == UI_ANIMATION_MANAGER_IDLE) {
        if (!m_running) return;
        m_running = FALSE;
        ++m_run;
        OnAnimationFinished();
    } else {
        CallStepOnce();
    }
}

BOOL CKTAnimationManager::InitWindowsAnimation()
{
    if (g_windowsAnimation == 0) return FALSE;
    if (m_windowsState != -1) return m_windowsState == 1;
    if (!globalData.InitializeCOM()) return FALSE;
    // Both answers are set to unavailable first and raised at the end, so a failure on the way
    // leaves them at 0. A failed COM start just above leaves both untried.
    g_windowsAnimation = 0;
    m_windowsState = 0;
    HRESULT result = CoCreateInstance(CLSID_UIAnimationManager, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IUIAnimationManager, reinterpret_cast<void**>(&m_pManager));
    if (SUCCEEDED(result))
        result = CoCreateInstance(CLSID_UIAnimationTransitionLibrary, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IUIAnimationTransitionLibrary, reinterpret_cast<void**>(&m_pLibrary));
    if (SUCCEEDED(result))
        result = CoCreateInstance(CLSID_UIAnimationTimer, nullptr, CLSCTX_INPROC_SERVER, IID_IUIAnimationTimer,
                                  reinterpret_cast<void**>(&m_pTimer));
    IUIAnimationTimerUpdateHandler* updateHandler = nullptr;
    if (SUCCEEDED(result))
        result = m_pManager->QueryInterface(IID_IUIAnimationTimerUpdateHandler,
                                            reinterpret_cast<void**>(&updateHandler));
    if (SUCCEEDED(result)) result = m_pTimer->SetTimerUpdateHandler(updateHandler, UI_ANIMATION_IDLE_BEHAVIOR_DISABLE);
    ReleaseAndClear(updateHandler);
    if (SUCCEEDED(result)) {
        m_pEventHandler = new IKTAnimationTimerEventHandler(this);
        result = m_pTimer->SetTimerEventHandler(m_pEventHandler);
    }
    m_lastResult = result;
    if (FAILED(result)) {
        ReleaseAnimationObjects();
        return FALSE;
    }
    m_windowsState = 1;
    g_windowsAnimation = 1;
    return TRUE;
}

void CKTAnimationManager::ReleaseAnimationObjects()
{
    ReleaseAndClear(m_pVariable);
    if (m_pTimer != nullptr) {
        // The timer may outlive us through its own references: it must not call back.
        m_pTimer->SetTimerEventHandler(nullptr);
        m_pTimer->SetTimerUpdateHandler(nullptr, UI_ANIMATION_IDLE_BEHAVIOR_DISABLE);
    }
    ReleaseAndClear(m_pTimer);
    ReleaseAndClear(m_pLibrary);
    ReleaseAndClear(m_pManager);
    // Deleted only after the timer has been told to let go of it and been released.
    delete m_pEventHandler;
    m_pEventHandler = nullptr;
}

BOOL CKTAnimationManager::IsWindowsAnimationAvailable()
{
    // The probe object goes at once; what stays is g_windowsAnimation. If COM cannot start it
    // remains -1 and the next call tries again.
    if (g_windowsAnimation == -1) {
        CKTAnimationManager probe;
        probe.InitWindowsAnimation();
    }
    return g_windowsAnimation == 1;
}

std::size_t CKTAnimationManager::GetTimerMapSize()
{
    std::lock_guard<std::mutex> lock(g_timerLock);
    return AnimationTimerMap().size();
}

void CKTAnimationManager::ResetWindowsAnimationAvailability()
{
    g_windowsAnimation = -1;
}

void CKTAnimationManager::OnAnimationValueChanged(double, double) {}

void CKTAnimationManager::OnAnimationFinished() {}

void CKTAnimationManager::OnAnimationStep() {}
