/*
 * Sets a virtual UTC clock, makes the analog clock read it and compares the resulting pointer
 * values. Setting the time moves no hand by itself: the hands are read after a call that updates
 * them, such as UpdateHands, a new offset, a drawing or a timer tick. The timed test therefore has
 * to draw once and then pump messages while virtual time advances. The other tests cover copying,
 * the date sub-gauge and the accessible value.
 */
#include <string>

#include <gtest/gtest.h>

#include "tests/toolkit/DateTimeProfiles.h"
#include "RecordingGraphicsManager.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/ScopedTimeZone.h"
#include "toolkit/gauges/KTAnalogClock.h"
#include "toolkit/gauges/KTNumericIndicatorImpl.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;
using marlevo::testkit::ScopedTimeZone;

namespace {

// A clock on the virtual wall clock, local time in UTC.
struct AnalogClockTest : ::testing::Test {
    // Built before the clock and destroyed after it, so the clock has a desktop for its whole
    // life.
    HeadlessDesktop desktop;
    ScopedTimeZone zone{"UTC"};
    CKTAnalogClock clock;

    // A failed assertion here leaves At alone; the calling test goes on with the old time.
    static void At(int h, int mi, int s) { ASSERT_TRUE(SetVirtualUtcTime(2026, 3, 5, h, mi, s)); }
    void ExpectHands(double hour, double minute, double second)
    {
        // The three hands share one scale of 12 units: 15:30:45 gives 3 + 30/60 = 3.5 for the
        // hour, 30/5 = 6 for the minutes and 45/5 = 9 for the seconds. The seconds do not move the
        // minute hand.
        EXPECT_DOUBLE_EQ(clock.GetValue(CKTAnalogClock::kHourHand), hour);
        EXPECT_DOUBLE_EQ(clock.GetValue(CKTAnalogClock::kMinuteHand), minute);
        EXPECT_DOUBLE_EQ(clock.GetValue(CKTAnalogClock::kSecondHand), second);
    }
    static void Advance(DWORD ms)
    {
        // Small steps with a pump after each let a due timer run near its own time; one jump would
        // show it the final time.
        for (DWORD done = 0; done < ms; done += 50) {
            HeadlessDesktop::AdvanceTime(50);
            PumpUntilIdle();
        }
    }
};

}  // namespace

TEST_F(AnalogClockTest, HandsFollowTheTime)
{
    const struct {
        int h, mi, s;
        double hour, minute, second;
    } cases[] = {
        {15, 30, 45, 3.5, 6.0, 9.0},
        {0, 0, 0, 0.0, 0.0, 0.0},
        {10, 8, 30, 10.0 + 8.0 / 60.0, 1.6, 6.0},
    };
    for (const auto& c : cases) {
        At(c.h, c.mi, c.s);
        clock.UpdateHands(FALSE);
        ExpectHands(c.hour, c.minute, c.second);
    }
}

TEST_F(AnalogClockTest, OffsetOfOneHour)
{
    At(15, 30, 45);
    clock.SetTimeOffset(COleDateTimeSpan(0, 1, 0, 0));
    ExpectHands(4.5, 6.0, 9.0);
    At(15, 30, 45);
    // A marker value: a recalculation would put the hour hand back to 4.5, so 0 afterwards proves
    // the early return.
    clock.SetValue(0.0, CKTAnalogClock::kHourHand);
    clock.SetTimeOffset(COleDateTimeSpan(1.0 / 24.0 + 0.3 / 86400.0));
    EXPECT_EQ(clock.GetValue(CKTAnalogClock::kHourHand), 0.0) << "the same offset within half a second does nothing";
}

TEST_F(AnalogClockTest, TicksFromTheFirstDrawAndGlidesToTheNextSecond)
{
    RecordingGraphicsManager gm;
    gm.BindDC(reinterpret_cast<CDC*>(&gm));
    gm.BeginDraw();
    clock.SetRect(CKTRect(0, 150, 0, 150));
    At(15, 30, 45);
    EXPECT_EQ(clock.EnableSecondHand(TRUE, TRUE), TRUE) << "shown already: the old flag";
    Advance(2000);
    EXPECT_FALSE(clock.CKTAnimationManager::IsAnimationRunning()) << "never drawn: no tick";
    // The wait above moved the clock on, so it goes back to 45 before the first drawing.
    At(15, 30, 45);
    clock.OnDraw(&gm, clock.GetRect(), CKTBaseVisualObject::kDrawAll);
    EXPECT_DOUBLE_EQ(clock.GetValue(CKTAnalogClock::kSecondHand), 9.0) << "the first update is exact";
    Advance(1000);
    // 47/5 = 9.4 is the target of the glide; GetValue reports it while the hand is still on its
    // way.
    EXPECT_DOUBLE_EQ(clock.GetValue(CKTAnalogClock::kSecondHand), 9.4)
        << "a tick at 46 aims at 47: the hand glides there";
}

TEST_F(AnalogClockTest, EnablingAndDisablingTwice)
{
    At(15, 30, 45);
    EXPECT_EQ(clock.GetPointersCount(), 3);
    EXPECT_TRUE(clock.EnableSecondHand(FALSE));
    EXPECT_EQ(clock.GetPointersCount(), 2);
    // Of these four calls only hiding a hidden hand gives FALSE: a change gives TRUE, and a repeat
    // gives the present flag.
    EXPECT_FALSE(clock.EnableSecondHand(FALSE)) << "hidden already";
    EXPECT_EQ(clock.GetPointersCount(), 2);
    EXPECT_TRUE(clock.EnableSecondHand(TRUE));
    EXPECT_EQ(clock.GetPointersCount(), 3);
    EXPECT_DOUBLE_EQ(clock.GetValue(CKTAnalogClock::kSecondHand), 9.0);
    EXPECT_TRUE(clock.EnableSecondHand(TRUE)) << "shown already";
    EXPECT_EQ(clock.GetPointersCount(), 3);
}

TEST_F(AnalogClockTest, CopyRules)
{
    CKTAnalogClock source;
    source.SetTimeOffset(COleDateTimeSpan(0, 2, 0, 0));
    source.EnableSecondHand(TRUE, TRUE);
    source.ShowDate(TRUE);
    clock.CopyFrom(source);
    EXPECT_DOUBLE_EQ(static_cast<double>(clock.GetTimeOffset()), 2.0 / 24.0);
    EXPECT_TRUE(clock.IsSecondHandShown());
    EXPECT_FALSE(clock.IsSecondHandAnimated()) << "not the glide";
    EXPECT_EQ(clock.GetDateIndicator(), nullptr) << "not the date indicator";
}

TEST_F(AnalogClockTest, DateIndicatorShowsTheDay)
{
    At(15, 30, 45);
    clock.ShowDate(TRUE);
    ASSERT_NE(clock.GetDateIndicator(), nullptr);
    EXPECT_EQ(clock.GetSubGaugesCount(), 1);
    EXPECT_DOUBLE_EQ(clock.GetDateIndicator()->GetValue(0), 5.0);
    ASSERT_TRUE(SetVirtualUtcTime(2026, 3, 17, 1, 0, 0));
    clock.UpdateHands(FALSE);
    EXPECT_DOUBLE_EQ(clock.GetDateIndicator()->GetValue(0), 17.0);
    clock.ShowDate(FALSE);
    EXPECT_EQ(clock.GetSubGaugesCount(), 0);
}

TEST_F(AnalogClockTest, AccessibleValueAndRole)
{
    At(15, 30, 45);
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role{};
    ASSERT_EQ(clock.get_accRole(self, &role), S_OK);
    EXPECT_EQ(role.lVal, 61);
    std::u16string expected;
    ASSERT_TRUE(VariantDateToText(OleDate(2026, 3, 5, 15, 30, 45), 0, &expected));
    BSTR value = nullptr;
    ASSERT_EQ(clock.get_accValue(self, &value), S_OK);
    EXPECT_EQ(std::u16string(value), expected);
    SysFreeString(value);
    EXPECT_EQ(std::string(clock.GetClassDisplayName()), "AnalogClock");
}
