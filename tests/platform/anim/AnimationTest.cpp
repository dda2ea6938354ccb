// The animation manager on the virtual clock: each transition's values at
// fixed times, storyboards finishing, and the timer that stops while nothing
// animates.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "platform/anim/Animation.h"
#include "platform/testkit/MessageSpy.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;

namespace {

// Runs the Windows animation COM objects at chosen times and checks variable values, manager
// status and timer callbacks. The fixture makes the classes available through the system profile,
// creates a manager and a transition library, and holds them in pointers that call Release. A
// typical test creates a variable, schedules one transition for it on a storyboard, calls Update
// with a time in seconds and reads the value back. The timer test instead advances the virtual
// clock and lets the timer drive the manager, and the last test works without the fixture to see
// the classes refused.
struct Releaser {
    void operator()(IUnknown* object) const
    {
        if (object != nullptr) object->Release();
    }
};
template <class T>
using Ref = std::unique_ptr<T, Releaser>;

// Takes over the reference that CoCreateInstance returns, without another AddRef. ASSERT cannot be
// used in a function that returns a value, so a failure is recorded here, a null pointer comes
// back and SetUp stops on it.
template <class T>
Ref<T> Create(REFCLSID clsid)
{
    T* object = nullptr;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, __uuidof(T), reinterpret_cast<void**>(&object)),
              S_OK);
    return Ref<T>(object);
}

class Animation : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitialize(nullptr);
        // Has to come before the two Create calls: without this profile setting the animation
        // classes are reported as not registered.
        SetProfileAnimationManager(true);
        manager = Create<IUIAnimationManager>(CLSID_UIAnimationManager);
        library = Create<IUIAnimationTransitionLibrary>(CLSID_UIAnimationTransitionLibrary);
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(library, nullptr);
    }
    void TearDown() override
    {
        // Released by hand because the members are destroyed only after TearDown, when
        // CoUninitialize would already have run. Resetting the profile keeps the setting from
        // leaking into other tests.
        manager.reset();
        library.reset();
        ResetSystemProfile();
        CoUninitialize();
    }

    Ref<IUIAnimationVariable> Variable(double value)
    {
        IUIAnimationVariable* variable = nullptr;
        EXPECT_EQ(manager->CreateAnimationVariable(value, &variable), S_OK);
        return Ref<IUIAnimationVariable>(variable);
    }

    // Plays one transition on a storyboard of its own. The start time is absolute and on the same
    // scale as the times given to Update. The storyboard is released right after scheduling, so
    // the manager has to keep it alive while it runs.
    void Schedule(IUIAnimationVariable* variable, IUIAnimationTransition* transition, double at)
    {
        IUIAnimationStoryboard* storyboard = nullptr;
        ASSERT_EQ(manager->CreateStoryboard(&storyboard), S_OK);
        ASSERT_EQ(storyboard->AddTransition(variable, transition), S_OK);
        ASSERT_EQ(storyboard->Schedule(at, nullptr), S_OK);
        storyboard->Release();
    }

    static double Value(IUIAnimationVariable* variable)
    {
        // NaN equals nothing, itself included, so if GetValue leaves the variable unset the
        // caller's comparison fails instead of passing on a plausible 0.
        double value = NAN;
        variable->GetValue(&value);
        return value;
    }

    UI_ANIMATION_MANAGER_STATUS Status()
    {
        UI_ANIMATION_MANAGER_STATUS status = UI_ANIMATION_MANAGER_IDLE;
        manager->GetStatus(&status);
        return status;
    }

    Ref<IUIAnimationManager> manager;
    Ref<IUIAnimationTransitionLibrary> library;
};

using MakeTransition = HRESULT (*)(IUIAnimationTransitionLibrary*, IUIAnimationTransition**);

// One transition from 0 to 10. The duration is the expected running time, which for the parabolic
// case follows from the acceleration and is not a parameter.
struct TransitionCase {
    const char* why;
    MakeTransition make;
    double duration;
    std::vector<std::pair<double, double>> values;  // seconds after the start, value (from 0 to 10)
};

TEST_F(Animation, EachTransitionStartsAtTheValueAndEndsExactlyAtTheFinalValue)
{
    const std::vector<TransitionCase> table = {
        {"linear: even steps", [](IUIAnimationTransitionLibrary* l, IUIAnimationTransition** t) {
             // The value is 10 t, so a quarter of a second gives 2.5.
             return l->CreateLinearTransition(1.0, 10, t);
         }, 1.0, {{0.25, 2.5}, {0.5, 5.0}, {0.75, 7.5}}},
        {"accelerate-decelerate 0.3/0.7: even acceleration to 20/s, then even deceleration",
         [](IUIAnimationTransitionLibrary* l, IUIAnimationTransition** t) {
             // The two ratios fill the whole second, so there is no stretch of constant speed, and
             // covering 10 needs a peak of 20/s. At 0.3 s the distance is 0.3 * 20 / 2 = 3. At 0.5
             // s the part still to go is 20 * 0.25 / 1.4, about 3.57.
             return l->CreateAccelerateDecelerateTransition(1.0, 10, 0.3, 0.7, t);
         }, 1.0, {{0.15, 0.75}, {0.3, 3.0}, {0.5, 10 - 20 * 0.25 / 1.4}}},
        {"cubic to rest: slow, fast, slow", [](IUIAnimationTransitionLibrary* l, IUIAnimationTransition** t) {
             // From rest to rest the curve is 10 (3t^2 - 2t^3): at 0.25 that is 10 * (0.1875 -
             // 0.03125) = 1.5625.
             return l->CreateCubicTransition(1.0, 10, 0, t);
         }, 1.0, {{0.25, 1.5625}, {0.5, 5.0}, {0.75, 8.4375}}},
        {"cubic arriving at 10/s: the end is steep", [](IUIAnimationTransitionLibrary* l, IUIAnimationTransition** t) {
             // The final speed adds 10 (t^3 - t^2) to the curve from rest to rest, so halfway it
             // is 5 - 1.25 = 3.75.
             return l->CreateCubicTransition(1.0, 10, 10, t);
         }, 1.0, {{0.5, 3.75}}},
        {"smooth stop within its maximum duration", [](IUIAnimationTransitionLibrary* l, IUIAnimationTransition** t) {
             // Starting from rest it uses the full 2 seconds and follows the same cubic, so 0.5 s
             // is a quarter of the way in time and gives 1.5625 again.
             return l->CreateSmoothStopTransition(2.0, 10, t);
         }, 2.0, {{0.5, 1.5625}, {1.0, 5.0}}},
        {"parabolic, slowing at 20/s^2 to rest: 10 takes one second",
         [](IUIAnimationTransitionLibrary* l, IUIAnimationTransition** t) {
             // Stopping from 20/s at 20/s^2 takes 1 s and covers 10. The value is 10 - 10 (1 -
             // t)^2, which gives 7.5 at 0.5 s and 9.9 at 0.9 s.
             return l->CreateParabolicTransitionFromAcceleration(10, 0, 20, t);
         }, 1.0, {{0.5, 7.5}, {0.9, 9.9}}},
    };
    for (const TransitionCase& item : table) {
        SCOPED_TRACE(item.why);
        IUIAnimationTransition* transition = nullptr;
        ASSERT_EQ(item.make(library.get(), &transition), S_OK);
        auto variable = Variable(0);
        Schedule(variable.get(), transition, 100.0);
        transition->Release();
        // An update at the very start time must make the manager busy without moving the variable
        // yet.
        manager->Update(100.0, nullptr);
        EXPECT_EQ(Value(variable.get()), 0.0);
        EXPECT_EQ(Status(), UI_ANIMATION_MANAGER_BUSY);
        for (auto [t, expected] : item.values) {
            manager->Update(100.0 + t, nullptr);
            EXPECT_NEAR(Value(variable.get()), expected, 1e-9) << "at " << t;
        }
        // Brackets the end: a microsecond earlier the storyboard still runs, and at the end itself
        // the value is compared exactly, with no tolerance, so rounding left over from the curve
        // would fail.
        manager->Update(100.0 + item.duration - 1e-6, nullptr);
        EXPECT_EQ(Status(), UI_ANIMATION_MANAGER_BUSY) << "still running just before the end";
        manager->Update(100.0 + item.duration, nullptr);
        EXPECT_EQ(Value(variable.get()), 10.0);
        EXPECT_EQ(Status(), UI_ANIMATION_MANAGER_IDLE);
    }
}

TEST_F(Animation, BadTransitionParametersAreRefused)
{
    IUIAnimationTransition* transition = nullptr;
    // The ratios add up to 1.4, more than the whole duration; the next refusal is for a negative
    // duration.
    EXPECT_EQ(library->CreateAccelerateDecelerateTransition(1.0, 1, 0.7, 0.7, &transition), E_INVALIDARG);
    EXPECT_EQ(transition, nullptr);
    EXPECT_EQ(library->CreateLinearTransition(-1.0, 1, &transition), E_INVALIDARG);
}

TEST_F(Animation, FinishAllStoryboardsMovesEveryVariableToItsEnd)
{
    auto a = Variable(0);
    auto b = Variable(5);
    IUIAnimationTransition* toTen = nullptr;
    IUIAnimationTransition* toZero = nullptr;
    library->CreateLinearTransition(2.0, 10, &toTen);
    library->CreateCubicTransition(3.0, 0, 0, &toZero);
    Schedule(a.get(), toTen, 1.0);
    Schedule(b.get(), toZero, 1.0);
    toTen->Release();
    toZero->Release();
    // Half a second into the 2 second linear run gives 10 * 0.5 / 2 = 2.5, so both storyboards are
    // under way, not merely scheduled, when they are told to finish.
    manager->Update(1.5, nullptr);
    EXPECT_NEAR(Value(a.get()), 2.5, 1e-9);
    ASSERT_EQ(manager->FinishAllStoryboards(1.0), S_OK);
    // Read without another Update: finishing has to set the final values itself and leave the
    // manager idle at once.
    EXPECT_EQ(Value(a.get()), 10.0);
    EXPECT_EQ(Value(b.get()), 0.0);
    EXPECT_EQ(Status(), UI_ANIMATION_MANAGER_IDLE);
}

// Records the event handler's calls with the variable's value at each.
class RecordingEvents final : public IUIAnimationTimerEventHandler {
public:
    // Borrows the variable without AddRef, so the variable must outlive this object.
    explicit RecordingEvents(IUIAnimationVariable* variable) : m_variable(variable) {}
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (iid != IID_IUnknown && iid != IID_IUIAnimationTimerEventHandler) return E_NOINTERFACE;
        *object = this;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_references; }
    STDMETHODIMP_(ULONG) Release() override { return --m_references; }  // lives on the test's stack
    STDMETHODIMP OnPreUpdate() override { return Note("pre"); }
    STDMETHODIMP OnPostUpdate() override { return Note("post"); }
    STDMETHODIMP OnRenderingTooSlow(UINT32) override { return E_NOTIMPL; }

    std::vector<std::string> calls;

private:
    // Writes the value in rounded thousandths, so that 0.5 logs as "pre@500" and tiny
    // floating-point differences do not change the text.
    HRESULT Note(const char* what)
    {
        double value = 0;
        m_variable->GetValue(&value);
        calls.push_back(std::string(what) + "@" + std::to_string(static_cast<int>(std::lround(value * 1000))));
        return S_OK;
    }
    IUIAnimationVariable* m_variable;
    ULONG m_references = 1;
};

// The manager is connected as the timer's update handler, so each tick calls OnPreUpdate, then the
// manager's update, then OnPostUpdate. The values logged before and after show that order.
TEST_F(Animation, TheTimerTicksEvery16MsWhileAStoryboardRunsAndStopsWhenIdle)
{
    HeadlessDesktop desktop;
    auto timer = Create<IUIAnimationTimer>(CLSID_UIAnimationTimer);
    auto variable = Variable(0);
    RecordingEvents events(variable.get());
    IUIAnimationTimerUpdateHandler* update = nullptr;
    ASSERT_EQ(manager->QueryInterface(IID_IUIAnimationTimerUpdateHandler, reinterpret_cast<void**>(&update)), S_OK);
    // The DISABLE behaviour is what makes the timer stop ticking once the manager reports that it
    // is idle.
    ASSERT_EQ(timer->SetTimerUpdateHandler(update, UI_ANIMATION_IDLE_BEHAVIOR_DISABLE), S_OK);
    update->Release();
    ASSERT_EQ(timer->SetTimerEventHandler(&events), S_OK);
    ASSERT_EQ(timer->Enable(), S_OK);

    // Nothing scheduled: one tick finds the manager idle and the timer stops.
    HeadlessDesktop::AdvanceTime(kAnimationTimerIntervalMs);
    PumpUntilIdle();
    EXPECT_EQ(events.calls, (std::vector<std::string>{"pre@0", "post@0"}));
    events.calls.clear();
    // Ten more intervals pass on the virtual clock; a timer that was still running would add calls
    // here.
    HeadlessDesktop::AdvanceTime(kAnimationTimerIntervalMs * 10);
    PumpUntilIdle();
    EXPECT_TRUE(events.calls.empty()) << "stopped while idle";

    // A 32 ms linear storyboard: two ticks move it, the second ends it.
    IUIAnimationTransition* transition = nullptr;
    library->CreateLinearTransition(0.032, 1, &transition);
    double now = 0;
    // The start time is read from the timer, because the ticks hand the manager times from that
    // same clock.
    timer->GetTime(&now);
    Schedule(variable.get(), transition, now);
    transition->Release();
    // Four ticks are offered although the storyboard needs two: 16 of 32 ms gives 0.5 and 32 gives
    // 1. The last two must leave no calls.
    for (int tick = 0; tick < 4; ++tick) {
        HeadlessDesktop::AdvanceTime(kAnimationTimerIntervalMs);
        PumpUntilIdle();
    }
    EXPECT_EQ(events.calls, (std::vector<std::string>{"pre@0", "post@500", "pre@500", "post@1000"}))
        << "the update runs between the event handler's calls, and the timer stops after the last one";
    EXPECT_EQ(timer->IsEnabled(), S_OK) << "still enabled, only not ticking";
    // Detaches both handlers while the events object, which lives on this stack, still exists.
    timer->Disable();
    timer->SetTimerUpdateHandler(nullptr, UI_ANIMATION_IDLE_BEHAVIOR_CONTINUE);
    timer->SetTimerEventHandler(nullptr);
}

// Uses TEST and not the fixture, whose SetUp would switch the classes on.
TEST(AnimationClasses, AreAbsentUnlessTheProfileOffersThem)
{
    CoInitialize(nullptr);
    ResetSystemProfile();
    for (const CLSID* clsid : {&CLSID_UIAnimationManager, &CLSID_UIAnimationTransitionLibrary, &CLSID_UIAnimationTimer}) {
        IUnknown* object = nullptr;
        EXPECT_EQ(CoCreateInstance(*clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                   reinterpret_cast<void**>(&object)),
                  REGDB_E_CLASSNOTREG);
        EXPECT_EQ(object, nullptr);
    }
    CoUninitialize();
}

}  // namespace
