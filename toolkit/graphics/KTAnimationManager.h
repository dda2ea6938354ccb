// The base of everything the toolkit animates: a value runs from a start to
// a target over a duration and the derived class hears of every new value
// and of the end. Two ways to run: the toolkit's own coarse timer (window-less
// thread timers, linear steps every 75 ms, an optional start delay) or the
// platform's animation manager (transition kinds 1-5: accelerate-decelerate,
// cubic, linear, smooth stop, parabolic), chosen when the kind is not 0 and
// the platform offers it; otherwise every kind runs on the own timer. A
// periodic tick toggles the value between 0 and 1 (blinking, clocks).
// While a CKTAnimationStepper is installed on the thread, starts are accepted
// and the stepper's owner moves the value instead of any clock. Derived
// classes that move the value themselves call OnAnimationValueChanged directly.
// Thread contract: the thread that starts an animation runs its ticks (from
// its message loop); the timer map is shared by all threads under its lock.
#pragma once

#include <cstddef>

#include <afx.h>

class CKTAnimationStepper;
class IKTAnimationTimerEventHandler;
struct IUIAnimationManager;
struct IUIAnimationTransitionLibrary;
struct IUIAnimationVariable;
struct IUIAnimationTimer;
struct IUIAnimationTransition;

class CKTAnimationManager {
public:
    // What the last StartAnimation asked for.
    struct Request {
        double start = 0;
        double end = 0;
        double seconds = 0;
        int kind = 0;
        double parameters[4] = {0, 0, 0, 0};
        double delay = 0;
    };

    // The own timer's period.
    static constexpr UINT kStepMs = 75;

    CKTAnimationManager() = default;
    // Stops a running animation without notification and lets go of the
    // platform's animation objects.
    virtual ~CKTAnimationManager();
    CKTAnimationManager(const CKTAnimationManager&) = delete;
    CKTAnimationManager& operator=(const CKTAnimationManager&) = delete;

    // Transition kinds 0-5; parameters points at four doubles (or is null):
    // acceleration and deceleration ratios (kind 1; 0.3 and 0.7 by default),
    // final velocity (kinds 2 and 5; 0 computes one) and acceleration (kind 5;
    // 0 computes one). FALSE for a duration of 0 or less, a start equal to the
    // target, a timer that cannot be made or a failed call into the
    // platform's manager; the object is then idle.
    BOOL StartAnimation(double start, double end, double seconds, int kind, const double* parameters,
                        double delay = 0);
    // Toggles the value between 0 and 1 every interval until stopped; FALSE
    // (idle) for an interval of 0 or less or a timer that cannot be made.
    BOOL StartPeriodicTimer(double seconds);
    // Ends whatever runs; calls OnAnimationFinished when notify is set.
    void StopAnimation(BOOL notify);
    BOOL IsAnimationRunning() const { return m_running; }
    // The value the running animation last reached (its start value until it moves).
    double GetAnimationValue() const { return m_value; }
    int GetTickCount() const { return m_ticks; }
    HRESULT GetLastResult() const { return m_lastResult; }

    // Whether the platform's animation manager can be used; tried once per process.
    static BOOL IsWindowsAnimationAvailable();
    // Forgets the answer, so that the next animation tries again (tests,
    // a changed system profile).
    static void ResetWindowsAnimationAvailability();

    // Timers in the process-wide timer map: exactly the running own timers.
    static std::size_t GetTimerMapSize();

    int GetStartRequestCount() const { return m_startRequests; }
    const Request& GetLastRequest() const { return m_lastRequest; }

    // The timer event handler's way in, before each update of the platform's manager.
    void OnAnimationManagerUpdate();

protected:
    virtual void OnAnimationValueChanged(double previous, double current);
    virtual void OnAnimationFinished();
    // Each step while running, before the new value is reported.
    virtual void OnAnimationStep();

private:
    friend class CKTAnimationStepper;
    friend struct AnimationTimerAccess;

    BOOL InitWindowsAnimation();
    void ReleaseAnimationObjects();
    BOOL StartWindowsAnimation(double start, double end, double seconds, int kind, const double* parameters,
                               double delay);
    HRESULT MakeTransition(double start, double end, double seconds, int kind, const double* parameters,
                           IUIAnimationTransition** transition);
    // Whether the timer was made (and entered in the timer map).
    BOOL StartOwnTimer(UINT periodMs);
    void KillOwnTimer();
    void OnTimerTick();
    // Runs the step hook unless inside it already; false when the hook
    // deleted this object.
    bool CallStepOnce();
    // Runs a hook that may stop, restart or delete this object: false when
    // it deleted it or started something new (a new run), so that the
    // caller touches nothing more.
    template <class Hook>
    bool CallHook(Hook&& hook);

    BOOL m_running = FALSE;
    double m_start = 0;
    double m_end = 0;    // the target
    double m_value = 0;  // the value reported last
    double m_duration = 0;
    int m_kind = 0;
    BOOL m_periodic = FALSE;
    int m_ticks = 0;
    BOOL m_inProgress = FALSE;
    BOOL m_delayedStart = FALSE;
    HRESULT m_lastResult = S_OK;
    int m_windowsState = -1;  // -1 untried, 0 unavailable, 1 ready
    IUIAnimationManager* m_pManager = nullptr;
    IUIAnimationTransitionLibrary* m_pLibrary = nullptr;
    IKTAnimationTimerEventHandler* m_pEventHandler = nullptr;
    IUIAnimationVariable* m_pVariable = nullptr;
    IUIAnimationTimer* m_pTimer = nullptr;
    UINT_PTR m_timerId = 0;
    double m_step = 0;
    CKTAnimationStepper* m_pStepper = nullptr;  // the stepper that moves it, while it runs
    int m_startRequests = 0;
    Request m_lastRequest;
    unsigned m_run = 0;                // grows with every start and stop
    bool* m_deletedFlag = nullptr;     // set by the destructor while a hook runs
};
