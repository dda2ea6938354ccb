// The manager: variables, storyboards and updating them to a time. A
// storyboard plays its transitions per variable one after another from its
// scheduled time; a later storyboard takes a variable from an earlier one.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/anim/Transition.h"
#include "platform/base/SystemProfile.h"
#include "platform/com/RefCounted.h"
#include "platform/com/SystemClasses.h"

// Keeps variables, storyboards and the manager that plays them, and offers the animation classes
// for creation. Scheduling fixes each storyboard's curves from the variables' current values,
// takes those variables away from earlier storyboards and adds the storyboard to the manager's
// list. Update then advances the listed storyboards to a time and prunes those that ended. The
// manager is busy exactly while that list has entries, and it tells its client when this changes.
// Scheduled storyboards and the manager hold references to each other, which pruning undoes.
const CLSID CLSID_UIAnimationManager = {0x4C1FC63A, 0x695C, 0x47E8, {0xA3, 0x39, 0x1A, 0x19, 0x4B, 0xE3, 0xD0, 0xB8}};
const CLSID CLSID_UIAnimationTransitionLibrary = {
    0x1D6322AD, 0xAA85, 0x4EF5, {0xA8, 0x28, 0x86, 0xD7, 0x10, 0x67, 0xD1, 0x45}};
const CLSID CLSID_UIAnimationTimer = {0xBFCD4A0C, 0x06B6, 0x4384, {0xB7, 0x68, 0x0D, 0xAA, 0x79, 0x2C, 0x38, 0x0E}};
// A const at namespace scope is private to its source file by default. The extern declarations in
// Animation.h give these ids external linkage, so AnimationTimer.cpp can link to them.
const IID IID_IUIAnimationManager = {0x9169896C, 0xAC8D, 0x4E7D, {0x94, 0xE5, 0x67, 0xFA, 0x4D, 0xC2, 0xF2, 0xE8}};
const IID IID_IUIAnimationTransitionLibrary = {
    0xCA5A14B1, 0xD24F, 0x48B8, {0x8F, 0xE4, 0xC7, 0x81, 0x69, 0xBA, 0x95, 0x4E}};
const IID IID_IUIAnimationTimer = {0x6B0EFAD1, 0xA053, 0x41D6, {0x90, 0x85, 0x33, 0xA6, 0x89, 0x14, 0x46, 0x65}};
const IID IID_IUIAnimationTimerUpdateHandler = {
    0x195509B7, 0x5D5E, 0x4E3E, {0xB2, 0x78, 0xEE, 0x37, 0x59, 0xB3, 0x67, 0xAD}};
const IID IID_IUIAnimationTimerEventHandler = {
    0x274A7DEA, 0xD771, 0x4095, {0xAB, 0xBD, 0x8D, 0xF7, 0xAB, 0xD2, 0x3C, 0xE3}};
const IID IID_IUIAnimationTimerClientEventHandler = {
    0xBEDB4DB6, 0x94FA, 0x4BFB, {0xA4, 0x7F, 0xEF, 0x2D, 0x9E, 0x40, 0x8C, 0x25}};
const IID IID_IUIAnimationVariable = {0x8CEEB155, 0x2849, 0x4CE5, {0x94, 0x48, 0x91, 0xFF, 0x70, 0xE1, 0xE4, 0xD9}};
const IID IID_IUIAnimationStoryboard = {0xA8FF128F, 0x9BF9, 0x4AF1, {0x9E, 0x67, 0xE5, 0xE4, 0x10, 0xDE, 0xFB, 0x84}};
const IID IID_IUIAnimationTransition = {0xDC6CE252, 0xF731, 0x41CF, {0xB6, 0x10, 0x61, 0x4B, 0x6C, 0xA0, 0x49, 0xAD}};

namespace marlevo::anim {

// Defined in AnimationTimer.cpp. It has to be declared outside the unnamed namespace, or it would
// name a different function that is defined nowhere.
HRESULT CreateAnimationTimer(REFIID iid, void** object);

namespace {

// Private ids by which this code recognises its own objects behind an interface pointer. An object
// of another implementation does not know them and is turned away.
const IID kVariableObjectIid = {0x6d61726c, 0x6576, 0x6f61, {0x6e, 0x69, 0x6d, 0x76, 0x61, 0x72, 0x00, 0x01}};
const IID kStoryboardObjectIid = {0x6d61726c, 0x6576, 0x6f61, {0x6e, 0x69, 0x6d, 0x73, 0x74, 0x6f, 0x00, 0x01}};

// One interface and an internal view of the object (no reference added).
template <class Interface>
class Counted : public RefCounted<Interface> {
protected:
    HRESULT Answer(REFIID iid, REFIID privateIid, void** object)
    {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        // Hands out the bare object pointer without AddRef, so whoever asks with the private id
        // must not Release it.
        if (iid == privateIid) {
            *object = this;
            return S_OK;
        }
        if (iid != IID_IUnknown && iid != InterfaceId<Interface>()) return E_NOINTERFACE;
        // this-> is needed because Give comes from a base that depends on the template parameter
        // and is not found by its plain name.
        return this->Give(static_cast<Interface*>(this), object);
    }
};

// Holds only numbers and knows neither manager nor storyboard. Storyboards write to it through Set
// and SetFinal, while clients can only read it.
class VariableObject final : public Counted<IUIAnimationVariable> {
public:
    explicit VariableObject(double value) : m_value(value), m_previous(value), m_final(value) {}

    double Value() const { return m_value; }
    // Each call shifts the current value to previous, even when the new value is the same. Advance
    // therefore calls it only on a real change, so that previous stays the last different value.
    void Set(double value)
    {
        m_previous = m_value;
        m_value = value;
    }
    // Set when a storyboard is scheduled, to the value its last transition for this variable leads
    // to.
    void SetFinal(double value) { m_final = value; }

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override { return Answer(iid, kVariableObjectIid, object); }
    STDMETHODIMP GetValue(DOUBLE* value) override { return Give(m_value, value); }
    STDMETHODIMP GetFinalValue(DOUBLE* value) override { return Give(m_final, value); }
    STDMETHODIMP GetPreviousValue(DOUBLE* value) override { return Give(m_previous, value); }
    // Rounds to nearest with halves away from zero, since the cast alone cuts towards zero: 2.5
    // becomes 3.0 and gives 3, -2.5 becomes -3.0 and gives -3, 2.4 becomes 2.9 and gives 2.
    STDMETHODIMP GetIntegerValue(INT32* value) override
    {
        if (value == nullptr) return E_POINTER;
        *value = static_cast<INT32>(m_value < 0 ? m_value - 0.5 : m_value + 0.5);
        return S_OK;
    }

private:
    // Hides the base class's Give inside this class. Answer is not affected, because it looks the
    // name up from the base.
    static HRESULT Give(double from, DOUBLE* to)
    {
        if (to == nullptr) return E_POINTER;
        *to = from;
        return S_OK;
    }

    double m_value;
    double m_previous;
    double m_final;
};

// Returns the object behind the interface, or null for a null pointer or a foreign object. No
// reference is added, so a caller that keeps the pointer must AddRef it.
VariableObject* VariableOf(IUnknown* variable)
{
    void* object = nullptr;
    if (variable == nullptr || FAILED(variable->QueryInterface(kVariableObjectIid, &object))) return nullptr;
    return static_cast<VariableObject*>(object);
}

// The storyboard members that call into the manager are defined below ManagerObject, where the
// full type is known.
class ManagerObject;

// One variable's part of a storyboard: its transitions, back to back.
struct Track {
    // AddTransition takes this reference; Yield or the storyboard's destructor gives it back.
    VariableObject* variable;  // referenced
    std::vector<TransitionParameters> transitions;
    std::vector<TransitionCurve> curves;  // made when the storyboard is scheduled
};

// Plays one track per variable. Tracks can only be added while BUILDING, so once it is scheduled
// the set of variables can shrink through Yield but not grow.
class StoryboardObject final : public Counted<IUIAnimationStoryboard> {
public:
    explicit StoryboardObject(ManagerObject& manager);

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        return Answer(iid, kStoryboardObjectIid, object);
    }
    STDMETHODIMP AddTransition(IUIAnimationVariable* variable, IUIAnimationTransition* transition) override
    {
        VariableObject* target = VariableOf(variable);
        TransitionObject* curve = TransitionOf(transition);
        // Arguments are checked before the status, so a bad argument answers E_INVALIDARG even on
        // a storyboard that is already scheduled.
        if (target == nullptr || curve == nullptr) return E_INVALIDARG;
        if (m_status != UI_ANIMATION_STORYBOARD_BUILDING) return UI_E_STORYBOARD_ACTIVE;
        // Transitions for a variable already present join its track and play after the ones before
        // them, while different variables run side by side.
        auto track = std::find_if(m_tracks.begin(), m_tracks.end(), [&](const Track& t) { return t.variable == target; });
        if (track == m_tracks.end()) {
            target->AddRef();
            m_tracks.push_back({target, {}, {}});
            // push_back may move the vector's storage, so the iterator is taken afresh.
            track = m_tracks.end() - 1;
        }
        // Stores the parameters as they are now. The transition object is not kept, so the same
        // one can be added again.
        track->transitions.push_back(curve->Parameters());
        return S_OK;
    }
    STDMETHODIMP Schedule(UI_ANIMATION_SECONDS timeNow, UI_ANIMATION_SCHEDULING_RESULT* result) override;
    STDMETHODIMP Finish(UI_ANIMATION_SECONDS) override
    {
        if (m_status != UI_ANIMATION_STORYBOARD_SCHEDULED && m_status != UI_ANIMATION_STORYBOARD_PLAYING)
            return S_FALSE;
        // Each variable jumps at once to the end of its last curve, passing over the curves in
        // between.
        for (Track& track : m_tracks) {
            if (!track.curves.empty()) track.variable->Set(track.curves.back().ValueAt(track.curves.back().Duration()));
        }
        m_status = UI_ANIMATION_STORYBOARD_FINISHED;
        return S_OK;
    }
    // The variables stay at the values they had reached. The manager lets go of the storyboard at
    // its next Prune.
    STDMETHODIMP Abandon() override
    {
        m_status = UI_ANIMATION_STORYBOARD_CANCELLED;
        return S_OK;
    }
    STDMETHODIMP GetStatus(UI_ANIMATION_STORYBOARD_STATUS* status) override
    {
        if (status == nullptr) return E_POINTER;
        *status = m_status;
        return S_OK;
    }

    // Prune keeps a storyboard in the manager's list for as long as this holds.
    bool Active() const
    {
        return m_status == UI_ANIMATION_STORYBOARD_SCHEDULED || m_status == UI_ANIMATION_STORYBOARD_PLAYING;
    }
    // Moves the variables to the time; false once the storyboard has ended.
    bool Advance(double timeNow, bool* changed)
    {
        if (!Active()) return false;
        // Before the start time the storyboard stays SCHEDULED and leaves its variables alone, yet
        // counts as running.
        if (timeNow < m_start) return true;
        m_status = UI_ANIMATION_STORYBOARD_PLAYING;
        bool running = false;
        for (Track& track : m_tracks) {
            // Time since the start, used up curve by curve. With curves of 0.2 s and 0.3 s and a
            // start of 10, time 10.25 gives t = 0.25; that is past the first curve, so 0.05 is
            // left and the second curve supplies the value. At 10.5 both are used up and the track
            // has ended.
            double t = timeNow - m_start;
            double value = track.variable->Value();
            for (const TransitionCurve& curve : track.curves) {
                value = curve.ValueAt(t);
                // The epsilon makes a time that falls just short of the end through floating-point
                // rounding count as the end; otherwise the storyboard would need another update to
                // finish.
                if (t < curve.Duration() - kTimeEpsilon) {
                    running = true;
                    break;
                }
                t -= curve.Duration();
            }
            if (value != track.variable->Value()) {
                track.variable->Set(value);
                *changed = true;
            }
        }
        // The storyboard ends only when none of its tracks is still inside a curve, so the longest
        // track decides.
        if (!running) m_status = UI_ANIMATION_STORYBOARD_FINISHED;
        return running;
    }
    // A later storyboard took the variable.
    void Yield(VariableObject* variable)
    {
        m_tracks.erase(std::remove_if(m_tracks.begin(), m_tracks.end(),
                                      [&](const Track& t) {
                                          if (t.variable != variable) return false;
                                          // remove_if calls the predicate exactly once per track,
                                          // so the reference is released once. The new
                                          // storyboard's own track still holds the variable.
                                          t.variable->Release();
                                          return true;
                                      }),
                       m_tracks.end());
        if (m_tracks.empty() && Active()) m_status = UI_ANIMATION_STORYBOARD_TRUNCATED;
    }
    const std::vector<Track>& Tracks() const { return m_tracks; }

private:
    // Private, so the object ends only through Release.
    ~StoryboardObject() override;

    // Referenced from constructor to destructor, so a storyboard can still reach its manager after
    // the client has released it.
    ManagerObject& m_manager;
    std::vector<Track> m_tracks;
    double m_start = 0;
    UI_ANIMATION_STORYBOARD_STATUS m_status = UI_ANIMATION_STORYBOARD_BUILDING;
};

// Joins both interfaces into one base, so that RefCounted can implement a single reference count
// for the two.
struct ManagerInterfaces : public IUIAnimationManager, public IUIAnimationTimerUpdateHandler {
protected:
    ~ManagerInterfaces() = default;
};

// Owns the list of scheduled storyboards. A variable belongs to at most one of them, because
// Scheduled takes it from the others first, so two storyboards never write the same variable in
// one update.
class ManagerObject final : public RefCounted<ManagerInterfaces> {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        // Both interfaces derive from IUnknown. Answering IUnknown through the same one each time
        // keeps the pointer equal, as COM identity requires.
        if (iid == IID_IUnknown || iid == IID_IUIAnimationManager) return Give(static_cast<IUIAnimationManager*>(this), object);
        if (iid == IID_IUIAnimationTimerUpdateHandler)
            return Give(static_cast<IUIAnimationTimerUpdateHandler*>(this), object);
        return E_NOINTERFACE;
    }

    // The caller gets the only reference; the manager keeps no list of variables.
    STDMETHODIMP CreateAnimationVariable(DOUBLE initialValue, IUIAnimationVariable** variable) override
    {
        if (variable == nullptr) return E_POINTER;
        *variable = new VariableObject(initialValue);
        return S_OK;
    }
    STDMETHODIMP ScheduleTransition(IUIAnimationVariable* variable, IUIAnimationTransition* transition,
                                    UI_ANIMATION_SECONDS timeNow) override
    {
        IUIAnimationStoryboard* storyboard = nullptr;
        CreateStoryboard(&storyboard);
        HRESULT hr = storyboard->AddTransition(variable, transition);
        // On success the manager now holds its own reference, so the storyboard outlives the
        // Release below. On failure that Release destroys it.
        if (SUCCEEDED(hr)) hr = storyboard->Schedule(timeNow, nullptr);
        storyboard->Release();
        return hr;
    }
    STDMETHODIMP CreateStoryboard(IUIAnimationStoryboard** storyboard) override
    {
        if (storyboard == nullptr) return E_POINTER;
        *storyboard = new StoryboardObject(*this);
        return S_OK;
    }
    STDMETHODIMP FinishAllStoryboards(UI_ANIMATION_SECONDS deadline) override
    {
        // Finish changes only status and values, not the list, so the loop can run over the list
        // itself. Prune then removes them all together and reports idle once.
        for (StoryboardObject* storyboard : m_scheduled) storyboard->Finish(deadline);
        Prune();
        return S_OK;
    }
    STDMETHODIMP AbandonAllStoryboards() override
    {
        for (StoryboardObject* storyboard : m_scheduled) storyboard->Abandon();
        Prune();
        return S_OK;
    }
    STDMETHODIMP Update(UI_ANIMATION_SECONDS timeNow, UI_ANIMATION_UPDATE_RESULT* result) override
    {
        bool changed = false;
        // A copy: advancing may end storyboards.
        for (StoryboardObject* storyboard : std::vector<StoryboardObject*>(m_scheduled))
            storyboard->Advance(timeNow, &changed);
        // When the last storyboard has ended, this reports idle while the timer is still inside
        // OnUpdate. The timer then holds back its stop until OnPostUpdate has been called.
        Prune();
        if (result != nullptr)
            *result = changed ? UI_ANIMATION_UPDATE_VARIABLES_CHANGED : UI_ANIMATION_UPDATE_NO_CHANGE;
        return S_OK;
    }
    STDMETHODIMP GetStatus(UI_ANIMATION_MANAGER_STATUS* status) override
    {
        if (status == nullptr) return E_POINTER;
        *status = Status();
        return S_OK;
    }
    STDMETHODIMP Shutdown() override
    {
        // Abandoning comes first, while the client is still attached, so a busy manager still
        // reports that it became idle.
        AbandonAllStoryboards();
        ClearTimerClientEventHandler();
        return S_OK;
    }

    // The timer's side.
    STDMETHODIMP OnUpdate(UI_ANIMATION_SECONDS timeNow, UI_ANIMATION_UPDATE_RESULT* result) override
    {
        return Update(timeNow, result);
    }
    // The timer registers itself here while it holds the manager as its update handler, so the two
    // keep each other alive until one side is cleared.
    STDMETHODIMP SetTimerClientEventHandler(IUIAnimationTimerClientEventHandler* handler) override
    {
        // Adding the new reference before releasing the old one keeps the handler alive when the
        // same one is set again.
        if (handler != nullptr) handler->AddRef();
        if (m_client != nullptr) m_client->Release();
        m_client = handler;
        return S_OK;
    }
    STDMETHODIMP ClearTimerClientEventHandler() override { return SetTimerClientEventHandler(nullptr); }

    // Called by Schedule once the storyboard is active. The variables change hands at once, even
    // if the start time lies ahead.
    void Scheduled(StoryboardObject* storyboard)
    {
        const UI_ANIMATION_MANAGER_STATUS before = Status();
        // A later storyboard takes its variables from earlier ones.
        for (const Track& track : storyboard->Tracks()) {
            // The new storyboard is not in the list yet. If it were, it would yield its own tracks
            // while the outer loop runs over them.
            for (StoryboardObject* other : m_scheduled) other->Yield(track.variable);
        }
        storyboard->AddRef();
        m_scheduled.push_back(storyboard);
        // Runs after the new storyboard is listed, so that the list does not become empty in
        // between. If B takes the only variable of A, the list goes from {A} to {A, B} to {B}, and
        // the client hears of no change.
        Prune();
        // Prune saw the new storyboard on both sides of its work, so the change from idle to busy
        // is reported from here.
        Notify(before);
    }

private:
    ~ManagerObject() override
    {
        for (StoryboardObject* storyboard : m_scheduled) storyboard->Release();
        if (m_client != nullptr) m_client->Release();
    }

    // Goes by the list alone. A storyboard that was finished or abandoned directly still counts
    // until the next Prune.
    UI_ANIMATION_MANAGER_STATUS Status() const
    {
        return m_scheduled.empty() ? UI_ANIMATION_MANAGER_IDLE : UI_ANIMATION_MANAGER_BUSY;
    }
    // Removes the storyboards that are no longer active and reports when none is left. It must
    // follow whatever may end storyboards.
    void Prune()
    {
        const UI_ANIMATION_MANAGER_STATUS before = m_scheduled.empty() ? UI_ANIMATION_MANAGER_IDLE
                                                                       : UI_ANIMATION_MANAGER_BUSY;
        // The stable form keeps the remaining storyboards in scheduling order.
        auto ended = std::stable_partition(m_scheduled.begin(), m_scheduled.end(),
                                           [](StoryboardObject* s) { return s->Active(); });
        std::vector<StoryboardObject*> gone(ended, m_scheduled.end());
        m_scheduled.erase(ended, m_scheduled.end());
        // Released only after they have left the list, because Release can run a storyboard's
        // destructor, and the list must not hold its pointer by then.
        for (StoryboardObject* storyboard : gone) storyboard->Release();
        Notify(before);
    }
    void Notify(UI_ANIMATION_MANAGER_STATUS before)
    {
        const UI_ANIMATION_MANAGER_STATUS now = Status();
        // Comes after the list is up to date, so a client that asks GetStatus from its handler
        // gets the same answer as newStatus.
        if (now != before && m_client != nullptr) m_client->OnTimerClientStatusChanged(now, before);
    }

    std::vector<StoryboardObject*> m_scheduled;  // referenced, in scheduling order
    IUIAnimationTimerClientEventHandler* m_client = nullptr;
};

StoryboardObject::StoryboardObject(ManagerObject& manager) : m_manager(manager)
{
    m_manager.AddRef();
}

// Gives back the variables that Yield has not taken, then the manager, which may go with this last
// reference.
StoryboardObject::~StoryboardObject()
{
    for (Track& track : m_tracks) track.variable->Release();
    m_manager.Release();
}

// Turns the stored transitions into curves and hands the storyboard to the manager. It works once
// per storyboard: in any status but BUILDING, cancelled included, it answers ALREADY_SCHEDULED and
// changes nothing.
STDMETHODIMP StoryboardObject::Schedule(UI_ANIMATION_SECONDS timeNow, UI_ANIMATION_SCHEDULING_RESULT* result)
{
    if (m_status != UI_ANIMATION_STORYBOARD_BUILDING) {
        if (result != nullptr) *result = UI_ANIMATION_SCHEDULING_ALREADY_SCHEDULED;
        return S_OK;
    }
    for (Track& track : m_tracks) {
        // The value is read now, not at the start time, so a variable taken from a running
        // storyboard continues from where the last update left it.
        double start = track.variable->Value();
        for (const TransitionParameters& parameters : track.transitions) {
            track.curves.emplace_back(parameters, start);
            // Each transition starts where the one before it ends. A variable at 0 with
            // transitions to 10 and then 4 gets curves from 0 to 10 and from 10 to 4, and its
            // final value is 4.
            start = parameters.finalValue;
        }
        track.variable->SetFinal(start);
    }
    m_start = timeNow;
    // Start time and status must be set before the manager is called: its Prune would drop a
    // storyboard that is still BUILDING at once.
    m_status = UI_ANIMATION_STORYBOARD_SCHEDULED;
    m_manager.Scheduled(this);
    if (result != nullptr) *result = UI_ANIMATION_SCHEDULING_SUCCEEDED;
    return S_OK;
}

// Each class exists only while the profile offers the animation manager.
template <HRESULT (*Create)(REFIID, void**)>
HRESULT WhenOffered(REFIID iid, void** object)
{
    if (object != nullptr) *object = nullptr;
    if (!IsProfileAnimationManagerOn()) return REGDB_E_CLASSNOTREG;
    return Create(iid, object);
}

// A new object starts with one reference. QueryInterface adds the caller's and Release drops the
// first, so a refused interface id destroys the manager again.
HRESULT CreateManager(REFIID iid, void** object)
{
    auto* manager = new ManagerObject();
    const HRESULT hr = manager->QueryInterface(iid, object);
    manager->Release();
    return hr;
}

}  // namespace

}  // namespace marlevo::anim

// Lists class ids with their creators; building the list creates no object.
std::vector<SystemComClass> AnimationClasses()
{
    using namespace marlevo::anim;
    return {{CLSID_UIAnimationManager, WhenOffered<CreateManager>},
            {CLSID_UIAnimationTransitionLibrary, WhenOffered<CreateTransitionLibrary>},
            {CLSID_UIAnimationTimer, WhenOffered<CreateAnimationTimer>}};
}
