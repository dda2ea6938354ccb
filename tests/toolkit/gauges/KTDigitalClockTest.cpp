/*
 * Tests the digital clock on virtual time, which moves only when a test advances it and then pumps
 * the messages. The first fixture uses the plain clock and covers ticking, time offset, animation
 * time, states and copying. The second pins UTC time, time zone and locale and records the drawn
 * characters, so that exact values and texts can be compared. The first Draw starts the ticking,
 * so tests that wait for ticks must draw first.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "tests/toolkit/DateTimeProfiles.h"
#include "RecordedDateTime.h"
#include "RecordingGraphicsManager.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/ScopedTimeZone.h"
#include "toolkit/gauges/KTDigitalClock.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;
using marlevo::testkit::ScopedTimeZone;

namespace {

// One second as a fraction of a day, the unit of DATE values.
constexpr double kSecondDays = 1.0 / 86400.0;

struct DigitalClockTest : ::testing::Test {
    // Declared first, so it is constructed before the clock and destroyed after it.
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
    // Three seconds pass without a draw, so a clock that started its timer on construction would
    // already have ticks here.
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
    // The two times are read one after the other, so a difference of up to one and a half seconds
    // around the hour is allowed.
    EXPECT_NEAR(static_cast<DATE>(shifted) - static_cast<DATE>(now), 1.0 / 24.0, 1.5 * kSecondDays);
    // An offset 0.4 seconds away from the stored one is ignored and the stored value stays exactly
    // one hour; 0.6 seconds away is accepted.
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
    // As a DATE, 1.0 is 31 December 1899, so any present time is greater. That shows below whether
    // UpdateTime has written the value.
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
    // The target was never given an animation time; 500 here would mean that it had been copied.
    EXPECT_EQ(clock.GetAnimationTime(), 0);
    EXPECT_EQ(std::string(clock.GetClassDisplayName()), "DigitalClock");
}

// A clock on the virtual wall clock at a fixed UTC time, local time in UTC,
// the 24-hour day-first locale.
struct FixedTimeClockTest : ::testing::Test {
    HeadlessDesktop desktop;
    ScopedTimeZone zone{"UTC"};
    RecordedDateTime<CKTDigitalClock> clock{CKTDigitalClock::kTextStyle, 160};

    FixedTimeClockTest() { UseProfile(kDayFirst24); }
    ~FixedTimeClockTest() override { ResetLocaleOverrides(); }
    // A failed assertion leaves only this helper, and the calling test goes on.
    static void SetUtc(int h, int mi, int s) { ASSERT_TRUE(SetVirtualUtcTime(2026, 3, 5, h, mi, s)); }
    // In steps, so that the value animation's frames run too.
    static void Advance(DWORD ms)
    {
        // The time is rounded up to whole steps of 50 ms: 1000 gives 20 steps, 120 would give 150
        // ms.
        for (DWORD done = 0; done < ms; done += 50) {
            HeadlessDesktop::AdvanceTime(50);
            PumpUntilIdle();
        }
    }
};

TEST_F(FixedTimeClockTest, ShowsTheVirtualLocalTimeAndTicks)
{
    SetUtc(21, 30, 0);
    clock.SetTimeOffset(COleDateTimeSpan(0, 1, 0, 0));
    clock.Draw();
    EXPECT_DOUBLE_EQ(clock.GetValue(), OleDate(2026, 3, 5, 22, 30, 0)) << "local time plus one hour";
    // Separators appear in brackets in the recorded text, digits without.
    EXPECT_EQ(clock.Shown(), "22[:]30[:]00");
    Advance(1000);
    EXPECT_DOUBLE_EQ(clock.GetValue(), OleDate(2026, 3, 5, 22, 30, 1));
    clock.Draw();
    EXPECT_EQ(clock.Shown(), "22[:]30[:]01");
}

TEST_F(FixedTimeClockTest, AccessibleValueAndRole)
{
    SetUtc(9, 5, 7);
    clock.Draw();
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role{};
    ASSERT_EQ(clock.get_accRole(self, &role), S_OK);
    // 61 is ROLE_SYSTEM_CLOCK of the accessibility interface.
    EXPECT_EQ(role.lVal, 61) << "a clock";
    std::u16string expected;
    // The expected text comes from the date conversion instead of a literal, so it follows the
    // locale settings in force.
    ASSERT_TRUE(VariantDateToText(OleDate(2026, 3, 5, 9, 5, 7), 0, &expected));
    BSTR value = nullptr;
    ASSERT_EQ(clock.get_accValue(self, &value), S_OK);
    EXPECT_EQ(std::u16string(value), expected) << "the time as the system writes a date";
    // The caller owns the returned string and has to free it.
    SysFreeString(value);

    clock.SetState(CKTNumericIndicatorImpl::kNotReady);
    clock.Draw();
    EXPECT_EQ(clock.Shown(), "--[:]--[:]--");
    ASSERT_EQ(clock.get_accValue(self, &value), S_OK);
    const std::u16string text(value);
    SysFreeString(value);
    EXPECT_TRUE(text.ends_with(u" - NOT READY"));
    VARIANT other = self;
    // The clock has no child elements to report, so a child id gives S_FALSE.
    other.lVal = 3;
    EXPECT_EQ(clock.get_accValue(other, &value), S_FALSE);
}

TEST_F(FixedTimeClockTest, MidnightRollsTheDigitsUp)
{
    SetUtc(23, 59, 59);
    clock.SetAnimationTime(800);
    clock.Draw();
    EXPECT_EQ(clock.Shown(), "23[:]59[:]59");
    Advance(1000);
    // The tick sets the new time as pending; the shown value follows when the 800 ms roll ends.
    EXPECT_DOUBLE_EQ(clock.GetPendingValue(), OleDate(2026, 3, 6, 0, 0, 0)) << "the value grows by a second";
    Advance(300);
    const double t = clock.GetAnimationProgress();
    ASSERT_GT(t, 0.0);
    ASSERT_LT(t, 1.0);
    clock.Draw();
    int rolling = 0;
    // A rolling cell is recorded as two neighbouring entries with the same left edge, first the
    // present digit, then the coming one. Entries of type -1 are not digits and are passed over.
    for (std::size_t i = 0; i + 1 < clock.drawn.size(); ++i) {
        const auto& present = clock.drawn[i];
        const auto& coming = clock.drawn[i + 1];
        if (present.type == -1 || coming.type == -1 || present.rect.left != coming.rect.left) continue;
        const double h = present.rect.Height();
        // With t = 0.375 and a height of 40, the present digit would be at -15 and the coming one
        // at 25, always one height apart.
        EXPECT_NEAR(present.rect.top, -t * h, 1e-9) << "the present digit moves up";
        EXPECT_NEAR(coming.rect.top, h - t * h, 1e-9) << "the next one comes from below";
        ++rolling;
        // Skips the coming digit, which would otherwise be taken as the present digit of another
        // pair.
        ++i;
    }
    EXPECT_EQ(rolling, 5) << "3, 5, 9, 5 and 9 roll; the first cell becomes a blank";
    // This is 2100 ms after the first draw. The second tick came at 2000 ms, so its own roll is
    // still running and its time is still pending.
    Advance(800);
    EXPECT_DOUBLE_EQ(clock.GetValue(), OleDate(2026, 3, 6, 0, 0, 0)) << "the next tick completes the roll first";
    EXPECT_DOUBLE_EQ(clock.GetPendingValue(), OleDate(2026, 3, 6, 0, 0, 1));
    clock.SetDirty(TRUE, FALSE);
    clock.Draw();
    EXPECT_EQ(clock.Shown(), " 0[:]00[:]01");
}

}  // namespace
