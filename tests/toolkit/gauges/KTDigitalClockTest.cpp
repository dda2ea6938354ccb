#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "RecordingGraphicsManager.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/gauges/KTDigitalClock.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;

namespace {

constexpr double kSecondDays = 1.0 / 86400.0;

struct DigitalClockTest : ::testing::Test {
    HeadlessDesktop desktop;
    RecordingGraphicsManager gm;
    CKTDigitalClock clock;

    DigitalClockTest()
    {
        clock.SetRect(CKTRect(0, 160, 0, 40));
        gm.BindDC(reinterpret_cast<CDC*>(&gm));
        gm.BeginDraw();
    }
    void Draw() { clock.OnDraw(&gm, clock.GetRect(), CKTBaseVisualObject::kDrawDynamic); }
};

TEST_F(DigitalClockTest, TicksOnlyFromTheFirstDraw)
{
    HeadlessDesktop::AdvanceTime(3000);
    PumpUntilIdle();
    EXPECT_FALSE(clock.IsAnimationRunning());
    EXPECT_EQ(clock.GetTickCount(), 0);
    Draw();
    EXPECT_TRUE(clock.IsAnimationRunning());
    for (int i = 0; i < 3; ++i) {
        HeadlessDesktop::AdvanceTime(1000);
        PumpUntilIdle();
    }
    EXPECT_EQ(clock.GetTickCount(), 3);
}

TEST_F(DigitalClockTest, OffsetMovesTheTimeAndCloseOffsetsChangeNothing)
{
    CKTDigitalClock plain;
    clock.SetTimeOffset(COleDateTimeSpan(0, 1, 0, 0));
    COleDateTime shifted, now;
    clock.GetClockTime(shifted);
    plain.GetClockTime(now);
    EXPECT_NEAR(static_cast<DATE>(shifted) - static_cast<DATE>(now), 1.0 / 24.0, 1.5 * kSecondDays);
    clock.SetTimeOffset(COleDateTimeSpan(1.0 / 24.0 + 0.4 * kSecondDays));
    EXPECT_DOUBLE_EQ(static_cast<double>(clock.GetTimeOffset()), 1.0 / 24.0);
    clock.SetTimeOffset(COleDateTimeSpan(1.0 / 24.0 + 0.6 * kSecondDays));
    EXPECT_NE(static_cast<double>(clock.GetTimeOffset()), 1.0 / 24.0);
}

TEST_F(DigitalClockTest, AnimationTimeIsKeptWithinOneSecond)
{
    const struct {
        int set;
        int kept;
    } cases[] = {{1500, 1000}, {-5, 0}, {400, 400}};
    for (const auto& c : cases) {
        clock.SetAnimationTime(c.set);
        EXPECT_EQ(clock.GetAnimationTime(), c.kept) << c.set;
    }
}

TEST_F(DigitalClockTest, StatesOtherThanNormalFreezeTheValue)
{
    clock.SetState(CKTNumericIndicatorImpl::kNotReady);
    clock.SetIndicatorValue(1.0);
    clock.UpdateTime(TRUE);
    EXPECT_DOUBLE_EQ(clock.GetValue(), 1.0);
    clock.SetState(CKTNumericIndicatorImpl::kNormal);
    clock.UpdateTime(FALSE);
    EXPECT_GT(clock.GetValue(), 1.0);
}

TEST_F(DigitalClockTest, CopyTakesTheOffsetButNotTheAnimationTime)
{
    CKTDigitalClock source;
    source.SetTimeOffset(COleDateTimeSpan(0, 2, 0, 0));
    source.SetAnimationTime(500);
    clock.CopyFrom(source);
    EXPECT_DOUBLE_EQ(static_cast<double>(clock.GetTimeOffset()), 2.0 / 24.0);
    EXPECT_EQ(clock.GetAnimationTime(), 0);
    EXPECT_EQ(std::string(clock.GetClassDisplayName()), "DigitalClock");
}

}  // namespace
