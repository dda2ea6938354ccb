// Animated values on the virtual clock: the own 75 ms timer (steps, falling
// values, delayed starts, the periodic toggle, stops), the platform's
// animation manager for the transition kinds, and the stepper that replaces
// any clock.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include <windows.h>

#include "platform/anim/Animation.h"
#include "platform/base/SystemProfile.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/graphics/KTAnimationManager.h"
#include "toolkit/graphics/KTAnimationStepper.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;

namespace {

using Change = std::pair<double, double>;

// Records what the hooks are told, so a test can compare a whole run with a list. Its two switches
// make the step hook misbehave on purpose: one stops the run from inside it, the other lets the
// next tick arrive while the hook is still on the stack.
class Probe : public CKTAnimationManager {
public:
    std::vector<Change> changes;
    int finished = 0;
    int progress = 0;
    // Nested calls of the step hook: raised on entry and lowered on exit. The high mark in deepest
    // stays 1 as long as no tick enters the hook while an earlier call is still running.
    int depth = 0;
    int deepest = 0;
    bool stopInProgress = false;
    bool tickInProgress = false;

protected:
    void OnAnimationValueChanged(double previous, double current) override { changes.emplace_back(previous, current); }
    void OnAnimationFinished() override { ++finished; }
    // Called before the tick's value is reported, which is why a stop from here leaves changes
    // empty. It also runs for the tick that ends a start delay, when there is no value to report,
    // so progress can exceed the number of changes.
    void OnAnimationStep() override
    {
        ++progress;
        deepest = std::max(deepest, ++depth);
        if (stopInProgress) StopAnimation(FALSE);
        // Moving the clock by one full step makes the next tick due at once, and pumping delivers
        // it inside this call.
        if (tickInProgress) {
            // A message loop run from inside the hook sees the next tick.
            HeadlessDesktop::AdvanceTime(CKTAnimationManager::kStepMs);
            PumpUntilIdle();
        }
        --depth;
    }
};

// The desktop member supplies the virtual clock and the message loop. As a member it exists before
// SetUp runs and outlives TearDown, so timers can be used throughout a test body.
class AnimationManagerTest : public ::testing::Test {
protected:
    // Whether the platform's manager exists is remembered by the class, not by an object. Without
    // forgetting the answer here, a test would inherit what an earlier one had found.
    void SetUp() override { CKTAnimationManager::ResetWindowsAnimationAvailability(); }
    void TearDown() override
    {
        // Takes back a profile switch or a withheld SetTimer, so that the next test starts from
        // the real system settings.
        ResetSystemProfile();
        CKTAnimationManager::ResetWindowsAnimationAvailability();
    }
    // Moves the clock in whole periods, running the message loop after each.
    static void Run(UINT milliseconds, UINT period = CKTAnimationManager::kStepMs)
    {
        // The time is rounded up to whole periods: Run(300) at 75 ms gives 4 ticks, and Run(500)
        // gives 7, which is 525 ms. Pumping after each advance lets a timer of that period be
        // handled before the clock moves on.
        for (UINT done = 0; done < milliseconds; done += period) {
            HeadlessDesktop::AdvanceTime(period);
            PumpUntilIdle();
        }
    }

    HeadlessDesktop desktop;
};

struct OwnTimerCase {
    const char* why;
    double start, target, seconds;
    int kind;
    std::vector<Change> changes;  // one per 75 ms tick, the last one reaching the target
};

TEST_F(AnimationManagerTest, TheOwnTimerStepsLinearlyEvery75MsAndEndsExactlyAtTheTarget)
{
    // The number of steps is the duration over 75 ms less one, and it may be a fraction. For 0.2 s
    // it is 1.667, so a distance of 1 moves by 0.6; the second step would reach 1.2 and is held at
    // the target. For 0.375 s it is 4, so the distance from 2 to 6 moves by 1.
    const std::vector<OwnTimerCase> table = {
        {"0.2 s: n = 200/75 - 1, a step of 0.6", 0, 1, 0.2, 0, {{0, 0.6}, {0.6, 1.0}}},
        {"0.15 s or less: the first tick jumps to the target", 0, 1, 0.15, 0, {{0, 1}}},
        {"falling: ends on the tick at or below the target, reporting it", 1, 0, 0.2, 0, {{1, 0.4}, {0.4, 0}}},
        {"0.375 s: four equal steps", 2, 6, 0.375, 0, {{2, 3}, {3, 4}, {4, 5}, {5, 6}}},
        {"a platform kind without the platform's manager runs on the own timer", 0, 1, 0.2, 3, {{0, 0.6}, {0.6, 1.0}}},
    };
    for (const OwnTimerCase& c : table) {
        Probe probe;
        ASSERT_TRUE(probe.StartAnimation(c.start, c.target, c.seconds, c.kind, nullptr)) << c.why;
        EXPECT_TRUE(probe.IsAnimationRunning()) << c.why;
        EXPECT_TRUE(probe.changes.empty()) << c.why << ": nothing is reported at the start";
        for (size_t tick = 0; tick < c.changes.size(); ++tick) {
            // Checked before every tick, so a finish told too early fails even if the values are
            // right.
            EXPECT_EQ(probe.finished, 0) << c.why << ": tick " << tick;
            Run(CKTAnimationManager::kStepMs);
        }
        ASSERT_EQ(probe.changes.size(), c.changes.size()) << c.why;
        for (size_t i = 0; i < c.changes.size(); ++i) {
            // The values between are sums of fractional steps and may carry rounding errors, hence
            // the small allowance. The last value is compared exactly further down, because it
            // must be the target itself and not a sum that comes close to it.
            EXPECT_NEAR(probe.changes[i].first, c.changes[i].first, 1e-12) << c.why << ": change " << i;
            EXPECT_NEAR(probe.changes[i].second, c.changes[i].second, 1e-12) << c.why << ": change " << i;
        }
        EXPECT_EQ(probe.changes.back().second, c.target) << c.why << ": exactly the target";
        EXPECT_EQ(probe.finished, 1) << c.why;
        EXPECT_EQ(probe.progress, static_cast<int>(c.changes.size())) << c.why;
        EXPECT_FALSE(probe.IsAnimationRunning()) << c.why;
        Run(500);
        EXPECT_EQ(probe.changes.size(), c.changes.size()) << c.why << ": the timer is gone";
    }
}

// Covers requests that would give a step of zero, no end or no direction. The refusal must leave
// no timer behind, which is why the clock still runs for four periods after it.
TEST_F(AnimationManagerTest, ARequestWithoutDistanceOrTimeIsRefusedAndLeavesTheObjectIdle)
{
    struct Case {
        const char* why;
        double start, target, seconds;
    } table[] = {
        {"no time", 0, 1, 0},
        {"negative time", 0, 1, -1},
        {"start equal to the target", 0.5, 0.5, 1},
        {"not a number", 0, NAN, 1},
    };
    for (const Case& c : table) {
        Probe probe;
        EXPECT_FALSE(probe.StartAnimation(c.start, c.target, c.seconds, 0, nullptr)) << c.why;
        EXPECT_FALSE(probe.IsAnimationRunning()) << c.why;
        Run(300);
        EXPECT_TRUE(probe.changes.empty()) << c.why;
        EXPECT_EQ(probe.finished, 0) << c.why;
    }
    // A refused start also ends the animation that ran, without notice.
    Probe probe;
    ASSERT_TRUE(probe.StartAnimation(0, 1, 1, 0, nullptr));
    EXPECT_FALSE(probe.StartAnimation(0, 1, 0, 0, nullptr));
    Run(300);
    EXPECT_TRUE(probe.changes.empty());
    EXPECT_EQ(probe.finished, 0);
}

// A delayed start uses the timer twice: one tick after the delay, then ticks of 75 ms. With a
// delay of 0.5 s and a run of 0.2 s the values therefore come at 575 ms and 650 ms.
TEST_F(AnimationManagerTest, ADelayedStartWaitsItsDelayThenStepsEvery75Ms)
{
    Probe probe;
    ASSERT_TRUE(probe.StartAnimation(0, 1, 0.2, 0, nullptr, 0.5));
    // Periods of 50 ms divide the 500 ms delay evenly, so the clock can stop just before the delay
    // ends and then exactly on its end. Periods of 75 ms would pass over it, from 450 to 525.
    Run(450, 50);
    EXPECT_TRUE(probe.changes.empty()) << "still waiting";
    Run(50, 50);
    EXPECT_TRUE(probe.changes.empty()) << "the delay's tick only switches to the step period";
    // The step hook saw the delay's tick although no value moved.
    EXPECT_EQ(probe.progress, 1);
    Run(CKTAnimationManager::kStepMs);
    ASSERT_EQ(probe.changes.size(), 1u);
    EXPECT_NEAR(probe.changes[0].second, 0.6, 1e-12);
    Run(CKTAnimationManager::kStepMs);
    EXPECT_EQ(probe.changes.back().second, 1.0);
    EXPECT_EQ(probe.finished, 1);
}

// The toggle has no target: it swaps between 0 and 1 once a period and counts its ticks. After 3 s
// at a period of 1 s there are three changes and a count of 3. Stopping sets the count back to 0.
TEST_F(AnimationManagerTest, ThePeriodicTimerTogglesUntilStopped)
{
    Probe probe;
    EXPECT_FALSE(probe.StartPeriodicTimer(0));
    EXPECT_FALSE(probe.IsAnimationRunning());
    ASSERT_TRUE(probe.StartPeriodicTimer(1.0));
    Run(900, 100);
    EXPECT_TRUE(probe.changes.empty());
    Run(100, 100);
    Run(1000, 100);
    Run(1000, 100);
    EXPECT_EQ(probe.changes, (std::vector<Change>{{0, 1}, {1, 0}, {0, 1}}));
    EXPECT_EQ(probe.GetTickCount(), 3);
    EXPECT_TRUE(probe.IsAnimationRunning()) << "the toggle never ends by itself";
    EXPECT_EQ(probe.finished, 0);
    probe.StopAnimation(FALSE);
    EXPECT_EQ(probe.GetTickCount(), 0);
    EXPECT_FALSE(probe.IsAnimationRunning());
    Run(2000, 100);
    EXPECT_EQ(probe.changes.size(), 3u);
}

// 1e12 seconds is 1e15 ms, far more than the 32-bit period SetTimer takes, and HUGE_VAL is
// infinite. Both must be held at the longest wait before they are converted to an integer.
TEST_F(AnimationManagerTest, PeriodsLongerThanATimerCanWaitWaitTheLongestItCan)
{
    Probe periodic, delayed;
    ASSERT_TRUE(periodic.StartPeriodicTimer(1e12));
    ASSERT_TRUE(delayed.StartAnimation(0, 1, 0.2, 0, nullptr, HUGE_VAL));
    // A period wrapped round into a short one would have ticked by now.
    Run(3600 * 1000, 600 * 1000);
    EXPECT_TRUE(periodic.changes.empty());
    EXPECT_EQ(delayed.progress, 0);
    EXPECT_TRUE(periodic.IsAnimationRunning());
    EXPECT_TRUE(delayed.IsAnimationRunning());
}

// After one tick of a 1 s run the value is still far from its target, so the stop really cuts the
// run short. The finish hook is then called once or not at all, depending on the argument.
TEST_F(AnimationManagerTest, AStopEndsTheRunAndTellsOnlyWhenAsked)
{
    for (BOOL notify : {FALSE, TRUE}) {
        Probe probe;
        ASSERT_TRUE(probe.StartAnimation(0, 1, 1, 0, nullptr));
        Run(CKTAnimationManager::kStepMs);
        ASSERT_EQ(probe.changes.size(), 1u);
        probe.StopAnimation(notify);
        EXPECT_FALSE(probe.IsAnimationRunning());
        EXPECT_EQ(probe.finished, notify ? 1 : 0);
        Run(1000);
        EXPECT_EQ(probe.changes.size(), 1u) << "no tick after the stop";
    }
    // A new start replaces the running one without notice; a deleted object
    // leaves no timer behind.
    Probe probe;
    ASSERT_TRUE(probe.StartAnimation(0, 1, 1, 0, nullptr));
    // The second run is 0.15 s long and jumps from 10 to 20 on its first tick. A single change and
    // a single finish show that nothing of the first run was reported.
    ASSERT_TRUE(probe.StartAnimation(10, 20, 0.15, 0, nullptr));
    Run(CKTAnimationManager::kStepMs);
    EXPECT_EQ(probe.changes, (std::vector<Change>{{10, 20}}));
    EXPECT_EQ(probe.finished, 1);
    {
        // The object dies with its timer armed. The clock then runs past several ticks, which
        // would reach a dead object if the destructor had left the timer in place.
        Probe doomed;
        ASSERT_TRUE(doomed.StartAnimation(0, 1, 1, 0, nullptr));
    }
    Run(300);
}

// The hook is guarded, but the tick is not: a tick that arrives during the hook moves the value
// without calling the hook again. One outer tick therefore yields two changes at a depth of 1.
// After the hook returns, the run must be looked at again, since the hook may have stopped it.
TEST_F(AnimationManagerTest, TheStepHookIsNotReenteredAndMayStopTheRun)
{
    Probe looping;
    looping.tickInProgress = true;
    ASSERT_TRUE(looping.StartAnimation(0, 1, 1, 0, nullptr));
    Run(CKTAnimationManager::kStepMs);
    EXPECT_EQ(looping.deepest, 1);
    EXPECT_EQ(looping.changes.size(), 2u) << "the loop inside the hook ran the next tick";
    looping.StopAnimation(FALSE);

    Probe stopping;
    stopping.stopInProgress = true;
    ASSERT_TRUE(stopping.StartAnimation(0, 1, 1, 0, nullptr));
    Run(300);
    EXPECT_EQ(stopping.progress, 1);
    EXPECT_TRUE(stopping.changes.empty()) << "a run stopped by its hook reports no value";
}

struct WindowsCase {
    const char* why;
    int kind;
    std::vector<double> parameters;  // empty: the defaults
};

TEST_F(AnimationManagerTest, PlatformTransitionsStartAtTheStartAndEndExactlyAtTheTarget)
{
    // Has to come before the first question about availability, because the answer is kept from
    // then on.
    SetProfileAnimationManager(true);
    ASSERT_TRUE(CKTAnimationManager::IsWindowsAnimationAvailable());
    const std::vector<WindowsCase> table = {
        {"accelerate-decelerate, default ratios", 1, {}},
        {"accelerate-decelerate, given ratios", 1, {0.5, 0.5, 0, 0}},
        {"cubic, computed final velocity", 2, {}},
        {"linear", 3, {}},
        {"smooth stop", 4, {}},
        {"parabolic, computed velocity and acceleration", 5, {}},
        {"parabolic, given velocity and acceleration", 5, {-5, 40, 0, 0}},
    };
    for (const WindowsCase& c : table) {
        Probe probe;
        const double* parameters = c.parameters.empty() ? nullptr : c.parameters.data();
        ASSERT_TRUE(probe.StartAnimation(0, 10, 0.5, c.kind, parameters)) << c.why;
        ASSERT_FALSE(probe.changes.empty()) << c.why;
        EXPECT_EQ(probe.changes.front(), Change(0, 0)) << c.why << ": the start is reported";
        // Allows six times the requested half second, so that each kind has settled before its
        // last value is checked.
        Run(3000, kAnimationTimerIntervalMs);
        EXPECT_GT(probe.changes.size(), 3u) << c.why << ": values between";
        EXPECT_EQ(probe.changes.back().second, 10.0) << c.why;
        EXPECT_EQ(probe.finished, 1) << c.why;
        EXPECT_FALSE(probe.IsAnimationRunning()) << c.why;
        // Each report must begin where the one before it ended, or a caller that adds up the
        // differences would drift from the value.
        for (size_t i = 1; i < probe.changes.size(); ++i)
            EXPECT_EQ(probe.changes[i].first, probe.changes[i - 1].second) << c.why << ": values chain";
    }
}

// The clock stops 4 ms short of the 0.5 s delay and then 508 ms into the 1 s run. A straight fall
// from 10 to 0 has reached 4.92 by then, inside the allowance of 0.2 around 5.
TEST_F(AnimationManagerTest, ThePlatformsLinearTransitionRunsOnItsClockAfterTheDelay)
{
    SetProfileAnimationManager(true);
    Probe probe;
    ASSERT_TRUE(probe.StartAnimation(10, 0, 1.0, 3, nullptr, 0.5));
    Run(496, kAnimationTimerIntervalMs);
    EXPECT_EQ(probe.GetAnimationValue(), 10.0) << "still waiting";
    Run(512, kAnimationTimerIntervalMs);  // a little past the middle of the run
    EXPECT_NEAR(probe.GetAnimationValue(), 5.0, 0.2);
    probe.StopAnimation(TRUE);
    EXPECT_EQ(probe.finished, 1);
    const size_t seen = probe.changes.size();
    Run(1000, kAnimationTimerIntervalMs);
    EXPECT_EQ(probe.changes.size(), seen) << "stopped";
    // An unknown kind is refused rather than left at its start.
    EXPECT_FALSE(probe.StartAnimation(0, 1, 1, 6, nullptr));
    EXPECT_FALSE(probe.IsAnimationRunning());
}

// A failed creation is remembered for the whole class, so switching the profile back on changes
// nothing until the answer is reset. A start with kind 1 is still accepted in the meantime and
// runs in 75 ms steps.
TEST_F(AnimationManagerTest, WithoutThePlatformsManagerEveryObjectUsesTheOwnTimerAndNobodyTriesAgain)
{
    SetProfileAnimationManager(false);
    EXPECT_FALSE(CKTAnimationManager::IsWindowsAnimationAvailable());
    SetProfileAnimationManager(true);
    EXPECT_FALSE(CKTAnimationManager::IsWindowsAnimationAvailable()) << "one failed creation is final";
    Probe probe;
    ASSERT_TRUE(probe.StartAnimation(0, 1, 0.2, 1, nullptr));
    EXPECT_TRUE(probe.changes.empty()) << "own timer: no report at the start";
    Run(2 * CKTAnimationManager::kStepMs);
    EXPECT_EQ(probe.changes.size(), 2u);
    EXPECT_EQ(probe.finished, 1);
    CKTAnimationManager::ResetWindowsAnimationAvailability();
    EXPECT_TRUE(CKTAnimationManager::IsWindowsAnimationAvailable());
}

TEST_F(AnimationManagerTest, AnInstalledStepperMovesTheValueInsteadOfAnyClock)
{
    SetProfileAnimationManager(true);
    Probe probe;
    // Constructing the stepper is enough to install it, and it has to exist before the start that
    // it is to drive. Step(0.5) then takes the value half way, from 0 to 2, and Finish moves it
    // the rest of the way to 4.
    CKTAnimationStepper stepper;
    ASSERT_TRUE(probe.StartAnimation(0, 4, 0.2, 2, nullptr));
    Run(1000, kAnimationTimerIntervalMs);
    EXPECT_TRUE(probe.changes.empty()) << "no clock moves it";
    stepper.Step(0.5);
    stepper.Finish();
    EXPECT_EQ(probe.changes, (std::vector<Change>{{0, 2}, {2, 4}}));
    EXPECT_EQ(probe.finished, 1);
    EXPECT_FALSE(probe.StartAnimation(0, 4, 0, 0, nullptr)) << "a stepper does not accept what has no time";
    // The finished run has left the stepper, and the refused one was not added.
    EXPECT_EQ(stepper.GetRunningCount(), 0);
}

// ---- failures and hooks that end their object ----

TEST_F(AnimationManagerTest, WithoutATimerNothingStartsAndTheMapHoldsOnlyLiveTimers)
{
    // The map is shared by the whole class, so the test compares differences from this count and
    // not absolute sizes.
    const std::size_t before = CKTAnimationManager::GetTimerMapSize();
    Probe delayed;
    ASSERT_TRUE(delayed.StartAnimation(0, 1, 0.3, 0, nullptr, 0.5));
    EXPECT_EQ(CKTAnimationManager::GetTimerMapSize(), before + 1);
    // Withheld after the delayed start has armed its first timer. That start therefore fails
    // later, when its delay ends and it needs a timer with the step period, while the other object
    // fails at once.
    WithholdExport("user32", "SetTimer");
    Probe probe;
    EXPECT_FALSE(probe.StartAnimation(0, 1, 0.2, 0, nullptr));
    EXPECT_FALSE(probe.IsAnimationRunning());
    EXPECT_FALSE(probe.StartPeriodicTimer(1.0));
    EXPECT_FALSE(probe.IsAnimationRunning());
    Run(500, 500);
    EXPECT_FALSE(delayed.IsAnimationRunning()) << "the delayed start could not re-arm its timer";
    EXPECT_TRUE(delayed.changes.empty());
    EXPECT_EQ(CKTAnimationManager::GetTimerMapSize(), before);
    ResetSystemProfile();
    ASSERT_TRUE(probe.StartPeriodicTimer(1.0));
    ASSERT_TRUE(delayed.StartAnimation(0, 1, 0.2, 0, nullptr));
    EXPECT_EQ(CKTAnimationManager::GetTimerMapSize(), before + 2);
    probe.StopAnimation(FALSE);
    Run(2 * CKTAnimationManager::kStepMs);
    EXPECT_EQ(CKTAnimationManager::GetTimerMapSize(), before) << "stopped and finished runs leave the map";
}

// An object that ends itself from a hook: stops, starts again or deletes itself.
class SelfEnding : public Probe {
public:
    enum What { kStop, kRestart, kDelete };
    SelfEnding(What what, int* deleted) : m_what(what), m_deleted(deleted) {}
    // Counts through a pointer to the test's own variable, because the object can no longer be
    // asked once it is gone.
    ~SelfEnding() override
    {
        if (m_deleted != nullptr) ++*m_deleted;
    }
    int restarts = 0;

protected:
    void OnAnimationValueChanged(double previous, double current) override
    {
        Probe::OnAnimationValueChanged(previous, current);
        // Exact comparison is sound here, since both the own timer and the platform's manager
        // report the target itself as the last value.
        if (current != 1.0) return;  // at the end of a run
        if (m_what == kStop) StopAnimation(FALSE);
        // The count rises at the end of each run, but a new run starts only the first time. Two
        // runs thus leave restarts at 2, and the chain ends.
        if (m_what == kRestart && restarts++ == 0) StartAnimation(0, 1, 0.2, m_kind, nullptr);
        // Kept as the last statement: after it no member may be read, and the code that called the
        // hook must not touch the object either.
        if (m_what == kDelete) delete this;
    }

public:
    int m_kind = 0;

private:
    What m_what;
    int* m_deleted;
};

TEST_F(AnimationManagerTest, HooksMayStopRestartOrDeleteTheirObject)
{
    for (const bool platform : {false, true}) {
        SCOPED_TRACE(platform ? "the platform's manager" : "the own timer");
        // Needed in each pass, because the answer found for the first profile would otherwise
        // still hold for the second.
        CKTAnimationManager::ResetWindowsAnimationAvailability();
        SetProfileAnimationManager(platform);
        const int kind = platform ? 3 : 0;
        const UINT period = platform ? kAnimationTimerIntervalMs : CKTAnimationManager::kStepMs;

        SelfEnding stopping(SelfEnding::kStop, nullptr);
        ASSERT_TRUE(stopping.StartAnimation(0, 1, 0.2, kind, nullptr));
        Run(1000, period);
        EXPECT_FALSE(stopping.IsAnimationRunning());
        // The hook stopped the run on its last value, so the caller has to notice this when the
        // hook returns, before it would tell the finish.
        EXPECT_EQ(stopping.finished, 0) << "stopped without notification, not finished after";

        SelfEnding restarting(SelfEnding::kRestart, nullptr);
        restarting.m_kind = kind;
        ASSERT_TRUE(restarting.StartAnimation(0, 1, 0.2, kind, nullptr));
        Run(1500, period);
        EXPECT_EQ(restarting.restarts, 2) << "the first run's end started a second, which ended too";
        EXPECT_EQ(restarting.changes.back().second, 1.0) << "the second run was not stopped by the first";
        EXPECT_EQ(restarting.finished, 1) << "only the second run finished";
        EXPECT_FALSE(restarting.IsAnimationRunning());

        int deleted = 0;
        auto* doomed = new SelfEnding(SelfEnding::kDelete, &deleted);
        ASSERT_TRUE(doomed->StartAnimation(0, 1, 0.2, kind, nullptr));
        Run(1000, period);  // under ASan a touch of the deleted object fails here
        EXPECT_EQ(deleted, 1);
    }
}

// Runs an object with default parameters beside one given the expected numbers, on the same clock,
// and compares the complete lists of changes. For a rise from 2 to 10 in 0.5 s the cubic velocity
// is -1.44 * 8 / 0.5 = -23.04, the parabolic one is -11.2 and the acceleration is 11.2 / 0.5 * 10
// = 224.
TEST_F(AnimationManagerTest, DefaultTransitionParametersAreTheRatiosAndComputedVelocities)
{
    SetProfileAnimationManager(true);
    constexpr double kStart = 2, kTarget = 10, kSeconds = 0.5;
    const double cubic = -1.44 * std::abs(kTarget - kStart) / kSeconds;  // rising: negated
    const double parabolic = -0.7 * std::abs(kTarget - kStart) / kSeconds;
    const struct {
        int kind;
        std::vector<double> same;
    } cases[] = {
        {1, {0.3, 0.7, 0, 0}},
        {2, {0, 0, cubic, 0}},
        {5, {0, 0, parabolic, std::abs(parabolic / kSeconds) * 10}},
    };
    for (const auto& c : cases) {
        Probe defaults, given;
        ASSERT_TRUE(defaults.StartAnimation(kStart, kTarget, kSeconds, c.kind, nullptr)) << c.kind;
        ASSERT_TRUE(given.StartAnimation(kStart, kTarget, kSeconds, c.kind, c.same.data())) << c.kind;
        Run(3000, kAnimationTimerIntervalMs);
        EXPECT_EQ(defaults.changes, given.changes) << c.kind;
        EXPECT_EQ(defaults.finished, 1) << c.kind;
    }
    Probe refused;
    EXPECT_FALSE(refused.StartAnimation(0, 1, 1, 6, nullptr)) << "kind 6";
    EXPECT_FALSE(refused.StartAnimation(0, 1, 1, 6, nullptr, 0.5));
}

}  // namespace
