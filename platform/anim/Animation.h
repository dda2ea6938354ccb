// The system animation manager: variables moved by storyboards of
// transitions, a transition library (instantaneous, linear, accelerate-
// decelerate, cubic, smooth stop, parabolic from acceleration) and a timer
// that drives updates. Times are seconds of the platform clock (virtual in
// tests). The timer ticks every 16 ms on the thread timers of the thread
// that enabled it; with idle behaviour "disable" it stops while no
// storyboard runs and starts again when one is scheduled.
//
// The classes are offered only when the system profile's animation entry is
// on (SetProfileAnimationManager); otherwise creating them answers
// REGDB_E_CLASSNOTREG. Objects are used on one thread.
#pragma once

#include "platform/com/ComBase.h"

// Sets out the COM contract for moving double-valued variables over time. A client makes variables
// and storyboards from the manager, fills the storyboards with transitions from the library and
// schedules them; each Update then moves the variables to the time it is given. The timer can
// drive this: it holds the manager as its update handler, calls OnUpdate on a tick, and hears from
// the manager through the client event handler when work begins or runs out. Times passed to
// Schedule and Update must come from the same clock, because progress is the difference between
// them.
typedef double UI_ANIMATION_SECONDS;

// Busy means that the manager still holds a scheduled storyboard, even one whose start time has
// not come yet.
typedef enum { UI_ANIMATION_MANAGER_IDLE = 0, UI_ANIMATION_MANAGER_BUSY = 1 } UI_ANIMATION_MANAGER_STATUS;
typedef enum { UI_ANIMATION_UPDATE_NO_CHANGE = 0, UI_ANIMATION_UPDATE_VARIABLES_CHANGED = 1 } UI_ANIMATION_UPDATE_RESULT;
// DISABLE only pauses the ticking while the manager is idle. The timer still counts as enabled, so
// IsEnabled goes on answering S_OK.
typedef enum { UI_ANIMATION_IDLE_BEHAVIOR_CONTINUE = 0, UI_ANIMATION_IDLE_BEHAVIOR_DISABLE = 1 } UI_ANIMATION_IDLE_BEHAVIOR;
// The usual path is BUILDING, SCHEDULED, PLAYING, FINISHED. PLAYING begins with the first update
// at or after the start time. Abandon leads to CANCELLED, and losing the last variable to a later
// storyboard leads to TRUNCATED. Only SCHEDULED and PLAYING count as active.
typedef enum {
    UI_ANIMATION_STORYBOARD_BUILDING = 0,
    UI_ANIMATION_STORYBOARD_SCHEDULED = 1,
    UI_ANIMATION_STORYBOARD_CANCELLED = 2,
    UI_ANIMATION_STORYBOARD_PLAYING = 3,
    UI_ANIMATION_STORYBOARD_TRUNCATED = 4,
    UI_ANIMATION_STORYBOARD_FINISHED = 5,
    UI_ANIMATION_STORYBOARD_READY = 6,
    UI_ANIMATION_STORYBOARD_INSUFFICIENT_PRIORITY = 7
} UI_ANIMATION_STORYBOARD_STATUS;
// Schedule answers S_OK both for SUCCEEDED and for ALREADY_SCHEDULED, so a caller that needs to
// tell them apart has to pass a result pointer.
typedef enum {
    UI_ANIMATION_SCHEDULING_UNEXPECTED_FAILURE = 0,
    UI_ANIMATION_SCHEDULING_INSUFFICIENT_PRIORITY = 1,
    UI_ANIMATION_SCHEDULING_ALREADY_SCHEDULED = 2,
    UI_ANIMATION_SCHEDULING_SUCCEEDED = 3,
    UI_ANIMATION_SCHEDULING_DEFERRED = 4
} UI_ANIMATION_SCHEDULING_RESULT;

// AddTransition answers this as soon as the storyboard has left BUILDING, which includes finished
// and cancelled ones. A storyboard is therefore filled completely before it is scheduled.
#define UI_E_STORYBOARD_ACTIVE ((HRESULT)0x80510001)
#define UI_E_INVALID_TRANSITION ((HRESULT)0x80510011)

// The order of the methods is the binary layout of a COM interface, so moving or inserting one
// breaks callers built against the old order. This holds for the other interfaces here too.
struct IUIAnimationVariable : public IUnknown {
    STDMETHOD(GetValue)(DOUBLE* value) PURE;
    STDMETHOD(GetFinalValue)(DOUBLE* value) PURE;
    STDMETHOD(GetPreviousValue)(DOUBLE* value) PURE;
    STDMETHOD(GetIntegerValue)(INT32* value) PURE;

protected:
    // Protected and not virtual, so a client cannot delete through the interface pointer; Release
    // is the way to give an object up.
    ~IUIAnimationVariable() = default;
};

struct IUIAnimationTransition : public IUnknown {
    STDMETHOD(SetInitialValue)(DOUBLE value) PURE;
    STDMETHOD(SetInitialVelocity)(DOUBLE velocity) PURE;
    STDMETHOD(IsDurationKnown)() PURE;
    STDMETHOD(GetDuration)(UI_ANIMATION_SECONDS* duration) PURE;

protected:
    ~IUIAnimationTransition() = default;
};

struct IUIAnimationStoryboard : public IUnknown {
    STDMETHOD(AddTransition)(IUIAnimationVariable* variable, IUIAnimationTransition* transition) PURE;
    // timeNow is the start time and may lie ahead of the clock. The result pointer may be null.
    STDMETHOD(Schedule)(UI_ANIMATION_SECONDS timeNow, UI_ANIMATION_SCHEDULING_RESULT* result) PURE;
    STDMETHOD(Finish)(UI_ANIMATION_SECONDS completionDeadline) PURE;
    STDMETHOD(Abandon)() PURE;
    STDMETHOD(GetStatus)(UI_ANIMATION_STORYBOARD_STATUS* status) PURE;

protected:
    ~IUIAnimationStoryboard() = default;
};

struct IUIAnimationManager : public IUnknown {
    STDMETHOD(CreateAnimationVariable)(DOUBLE initialValue, IUIAnimationVariable** variable) PURE;
    // Shorthand for a storyboard with a single transition, created, filled and scheduled in one
    // call.
    STDMETHOD(ScheduleTransition)(IUIAnimationVariable* variable, IUIAnimationTransition* transition,
                                  UI_ANIMATION_SECONDS timeNow) PURE;
    STDMETHOD(CreateStoryboard)(IUIAnimationStoryboard** storyboard) PURE;
    STDMETHOD(FinishAllStoryboards)(UI_ANIMATION_SECONDS completionDeadline) PURE;
    STDMETHOD(AbandonAllStoryboards)() PURE;
    // The result tells whether a variable got a different value, not whether storyboards are still
    // running; GetStatus answers that.
    STDMETHOD(Update)(UI_ANIMATION_SECONDS timeNow, UI_ANIMATION_UPDATE_RESULT* result) PURE;
    STDMETHOD(GetStatus)(UI_ANIMATION_MANAGER_STATUS* status) PURE;
    STDMETHOD(Shutdown)() PURE;

protected:
    ~IUIAnimationManager() = default;
};

struct IUIAnimationTransitionLibrary : public IUnknown {
    STDMETHOD(CreateInstantaneousTransition)(DOUBLE finalValue, IUIAnimationTransition** transition) PURE;
    STDMETHOD(CreateLinearTransition)(UI_ANIMATION_SECONDS duration, DOUBLE finalValue,
                                      IUIAnimationTransition** transition) PURE;
    STDMETHOD(CreateAccelerateDecelerateTransition)(UI_ANIMATION_SECONDS duration, DOUBLE finalValue,
                                                    DOUBLE accelerationRatio, DOUBLE decelerationRatio,
                                                    IUIAnimationTransition** transition) PURE;
    STDMETHOD(CreateCubicTransition)(UI_ANIMATION_SECONDS duration, DOUBLE finalValue, DOUBLE finalVelocity,
                                     IUIAnimationTransition** transition) PURE;
    STDMETHOD(CreateSmoothStopTransition)(UI_ANIMATION_SECONDS maximumDuration, DOUBLE finalValue,
                                          IUIAnimationTransition** transition) PURE;
    STDMETHOD(CreateParabolicTransitionFromAcceleration)(DOUBLE finalValue, DOUBLE finalVelocity, DOUBLE acceleration,
                                                         IUIAnimationTransition** transition) PURE;

protected:
    ~IUIAnimationTransitionLibrary() = default;
};

// The timer implements this so that the manager can wake it. Calls come only when the status
// really changes, with the new status first.
struct IUIAnimationTimerClientEventHandler : public IUnknown {
    STDMETHOD(OnTimerClientStatusChanged)(UI_ANIMATION_MANAGER_STATUS newStatus,
                                          UI_ANIMATION_MANAGER_STATUS previousStatus) PURE;

protected:
    ~IUIAnimationTimerClientEventHandler() = default;
};

// The manager object implements this beside IUIAnimationManager; QueryInterface leads from one to
// the other.
struct IUIAnimationTimerUpdateHandler : public IUnknown {
    STDMETHOD(OnUpdate)(UI_ANIMATION_SECONDS timeNow, UI_ANIMATION_UPDATE_RESULT* result) PURE;
    STDMETHOD(SetTimerClientEventHandler)(IUIAnimationTimerClientEventHandler* handler) PURE;
    STDMETHOD(ClearTimerClientEventHandler)() PURE;

protected:
    ~IUIAnimationTimerUpdateHandler() = default;
};

// Both calls frame the update of one tick, so OnPostUpdate sees the variables already moved.
struct IUIAnimationTimerEventHandler : public IUnknown {
    STDMETHOD(OnPreUpdate)() PURE;
    STDMETHOD(OnPostUpdate)() PURE;
    STDMETHOD(OnRenderingTooSlow)(UINT32 framesPerSecond) PURE;

protected:
    ~IUIAnimationTimerEventHandler() = default;
};

struct IUIAnimationTimer : public IUnknown {
    // Also registers the timer as the handler's client, and detaches the handler set before. Null
    // only detaches.
    STDMETHOD(SetTimerUpdateHandler)(IUIAnimationTimerUpdateHandler* handler,
                                     UI_ANIMATION_IDLE_BEHAVIOR idleBehavior) PURE;
    STDMETHOD(SetTimerEventHandler)(IUIAnimationTimerEventHandler* handler) PURE;
    // The ticks arrive as timer messages, so the enabling thread has to run a message loop. A
    // second call answers S_FALSE and changes nothing.
    STDMETHOD(Enable)() PURE;
    STDMETHOD(Disable)() PURE;
    // The answer is S_OK or S_FALSE. Both pass SUCCEEDED, so compare with S_OK.
    STDMETHOD(IsEnabled)() PURE;
    // The clock's milliseconds divided by 1000: a tick count of 1500 gives 1.5. This is the value
    // to pass as timeNow when the timer drives the updates.
    STDMETHOD(GetTime)(UI_ANIMATION_SECONDS* seconds) PURE;
    STDMETHOD(SetFrameRateThreshold)(UINT32 framesPerSecond) PURE;

protected:
    ~IUIAnimationTimer() = default;
};

extern const CLSID CLSID_UIAnimationManager;
extern const CLSID CLSID_UIAnimationTransitionLibrary;
extern const CLSID CLSID_UIAnimationTimer;
extern const IID IID_IUIAnimationManager;
extern const IID IID_IUIAnimationTransitionLibrary;
extern const IID IID_IUIAnimationTimer;
extern const IID IID_IUIAnimationTimerUpdateHandler;
extern const IID IID_IUIAnimationTimerEventHandler;
extern const IID IID_IUIAnimationTimerClientEventHandler;
extern const IID IID_IUIAnimationVariable;
extern const IID IID_IUIAnimationStoryboard;
extern const IID IID_IUIAnimationTransition;

// Pairs each interface type with its id. Counted::Answer looks the id up by type, so an interface
// served through it needs its line here.
MARLEVO_INTERFACE_ID(IUIAnimationManager, IID_IUIAnimationManager)
MARLEVO_INTERFACE_ID(IUIAnimationTransitionLibrary, IID_IUIAnimationTransitionLibrary)
MARLEVO_INTERFACE_ID(IUIAnimationTimer, IID_IUIAnimationTimer)
MARLEVO_INTERFACE_ID(IUIAnimationTimerUpdateHandler, IID_IUIAnimationTimerUpdateHandler)
MARLEVO_INTERFACE_ID(IUIAnimationTimerEventHandler, IID_IUIAnimationTimerEventHandler)
MARLEVO_INTERFACE_ID(IUIAnimationVariable, IID_IUIAnimationVariable)
MARLEVO_INTERFACE_ID(IUIAnimationStoryboard, IID_IUIAnimationStoryboard)
MARLEVO_INTERFACE_ID(IUIAnimationTransition, IID_IUIAnimationTransition)

// The timer's tick period in milliseconds of the clock.
constexpr UINT kAnimationTimerIntervalMs = 16;
