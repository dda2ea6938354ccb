/*
 * Checks the behaviour that gauges share, through ScriptedGauge: which values a pointer accepts,
 * how long its animation lasts, copying, accessible texts and DPI scaling. A test sets the gauge
 * up, makes one change and reads the result back through the getters. Animations advance on the
 * headless desktop's clock, so a test has to move that clock and pump messages before it looks at
 * a moving pointer. Accessible strings pass through a helper that turns them into std::string and
 * hands the HRESULT back separately.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "GaugeTestKinds.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/WinEvent.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;

namespace {

// Moves the clock in steps of 25 ms and pumps after each step, so that work due at one step is
// done before the next. A time that is not a multiple of 25 is rounded up: 30 advances 50 ms.
void RunGaugeClock(DWORD ms)
{
    for (DWORD done = 0; done < ms; done += 25) {
        HeadlessDesktop::AdvanceTime(25);
        PumpUntilIdle();
    }
}

// Calls the getter on the gauge itself, not on a child element, and frees the string it returns. A
// null string and an empty one both come back as "", so the caller needs the result code to tell
// them apart.
std::string AccessibleText(HRESULT (CKTGaugeImpl::*query)(VARIANT, BSTR*), CKTGaugeImpl& gauge, HRESULT& result)
{
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    result = (gauge.*query)(self, &text);
    std::string out;
    if (text != nullptr) {
        // The cast keeps the low byte of a character, which is enough for the ASCII texts compared
        // here.
        for (const WCHAR* c = text; *c != 0; ++c) out += static_cast<char>(*c);
        SysFreeString(text);
    }
    return out;
}

}  // namespace

TEST(KTGaugeImplValue, SetValueTable)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        bool accepted;
        const char* why;
    } cases[] = {
        {0.0, true, "the start"},
        {100.0, true, "the finish"},
        {-0.001, false, "just below the start"},
        {100.001, false, "just above the finish"},
        {nan, false, "not a number"},
        {inf, false, "infinity"},
        {-inf, false, "minus infinity"},
    };
    for (const Case& c : cases) {
        ScriptedGauge gauge;
        gauge.AddTestPointer();
        // 40 is the mark for a refusal: a rejected value must leave it in place, and no row tries
        // to set 40 itself.
        gauge.SetValue(40.0);
        EXPECT_EQ(gauge.SetValue(c.value) != FALSE, c.accepted) << c.why;
        EXPECT_EQ(gauge.GetValue(0), c.accepted ? c.value : 40.0) << c.why;
    }
    ScriptedGauge gauge;
    EXPECT_FALSE(gauge.SetValue(1.0, 0)) << "no pointer";
    // This pointer is bound to scale index 3, which the gauge does not have, so there is no range
    // to check the value against.
    gauge.AddTestPointer(3);
    EXPECT_FALSE(gauge.SetValue(1.0, 0)) << "a pointer of no scale";
}

TEST(KTGaugeImplValue, AnimationLastsInProportionToTheRange)
{
    HeadlessDesktop desktop;
    ScriptedGauge gauge;
    gauge.AddTestPointer();
    // The time counts for the whole range, not for the way to go: 200 on a range of 100 gives 2.0
    // seconds, although the pointer travels just 90 units.
    ASSERT_TRUE(gauge.SetValue(90.0, 0, 200));
    CKTGaugeDataObject* pointer = gauge.GetPointer(0);
    ASSERT_TRUE(pointer->IsAnimationRunning());
    EXPECT_DOUBLE_EQ(pointer->GetLastRequest().seconds, 2.0) << "time 200 on 0..100, whatever the distance";
    // 1900 of the 2000 ms leave the animation running; the next 200 bring the clock to 2100, past
    // its end.
    RunGaugeClock(1900);
    EXPECT_TRUE(pointer->IsAnimationRunning());
    RunGaugeClock(200);
    EXPECT_FALSE(pointer->IsAnimationRunning());
    EXPECT_EQ(pointer->GetDrawnValue(), 90.0);

    // A reversed scale accepts values between its ends but does not animate.
    gauge.SetRange(100.0, 0.0);
    // The time is the same 200 that animated above, so the reversed range alone makes the
    // difference; the value is stored at once.
    ASSERT_TRUE(gauge.SetValue(30.0, 0, 200));
    EXPECT_FALSE(pointer->IsAnimationRunning());
    EXPECT_EQ(gauge.GetValue(0), 30.0);
}

TEST(KTGaugeImplCopy, CopyOntoItselfAndReplacingParts)
{
    ScriptedGauge source;
    source.AddTestPointer();
    source.SetValue(25.0);
    source.AddTestScale(-10.0, 10.0);
    source.AddColoredRange(10, 20, CKTBrush(CKTColor(1, 0, 0)), CKTBrush());
    source.AddLevelBar(CKTBrush(), CKTBrush(), CKTBrush(CKTColor(0, 1, 0)));
    source.SetToolTip("Pressure", "bar");
    source.SetFrameSize(9);

    // A copy that emptied its own lists before reading them would lose the scales, ranges and bars
    // here, so the counts and the value are checked again afterwards.
    source.CopyFrom(source);
    EXPECT_EQ(source.GetScalesCount(), 2);
    EXPECT_EQ(source.GetColoredRangesCount(), 1);
    EXPECT_EQ(source.GetLevelBarsCount(), 1);
    EXPECT_EQ(source.GetValue(0), 25.0);

    ScriptedGauge target;
    // Gives the target a range of its own. If copying added to the list instead of replacing it,
    // the count below would be 2.
    target.AddColoredRange(0, 5, CKTBrush(), CKTBrush());
    target.CopyFrom(source);
    EXPECT_EQ(target.GetScalesCount(), 2) << "replaced, not added to";
    EXPECT_EQ(target.GetColoredRangesCount(), 1);
    EXPECT_EQ(target.GetLevelBarsCount(), 1);
    EXPECT_EQ(target.GetScaleStart(1), -10.0);
    // The copied parts must point to their new gauge. One that still named the source would refer
    // to a gauge with a lifetime of its own.
    EXPECT_EQ(target.GetScale(1)->GetOwner(), &target);
    EXPECT_EQ(target.GetColoredRange(0)->GetOwner(), &target);
    EXPECT_EQ(target.GetColoredRange(0)->m_dblStartValue, 10.0);
    EXPECT_EQ(target.GetPointer(0)->GetParentVisual(), &target);
    EXPECT_EQ(target.GetToolTipText(), "Pressure");
    EXPECT_EQ(target.GetFrameSize(), 9);

    // The copy comes back as a base class pointer and belongs to the caller, who deletes it below.
    CKTBaseVisualObject* copy = source.CreateCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsKindOf(RUNTIME_CLASS(ScriptedGauge))) << "the class is kept";
    EXPECT_EQ(static_cast<CKTGaugeImpl*>(copy)->GetScalesCount(), 2);
    delete copy;
}

TEST(KTGaugeImplAccess, NamesAndValues)
{
    HRESULT result = S_OK;
    ScriptedGauge gauge;
    // The accessible name is the gauge's own name if set, then the tooltip, then the class display
    // name. The test adds them from the weakest to the strongest, so each one has to displace the
    // one before.
    EXPECT_EQ(AccessibleText(&CKTGaugeImpl::get_accName, gauge, result), "GaugeCtrl");
    gauge.SetToolTip("Tip", nullptr);
    EXPECT_EQ(AccessibleText(&CKTGaugeImpl::get_accName, gauge, result), "Tip") << "the tooltip before the class";
    gauge.SetName("Boiler");
    EXPECT_EQ(AccessibleText(&CKTGaugeImpl::get_accName, gauge, result), "Boiler");

    EXPECT_EQ(AccessibleText(&CKTGaugeImpl::get_accValue, gauge, result), "");
    EXPECT_EQ(result, S_FALSE) << "no pointer";
    gauge.AddTestPointer();
    EXPECT_EQ(AccessibleText(&CKTGaugeImpl::get_accValue, gauge, result), "0.00") << "a pointer at 0 says so";
    EXPECT_EQ(result, S_OK);
    gauge.SetValue(12.5);
    EXPECT_EQ(AccessibleText(&CKTGaugeImpl::get_accValue, gauge, result), "12.50");
    gauge.SetValue(1.0);
    gauge.AddTestPointer();
    // With a second pointer the text changes form: the values are labelled, counting from 1, so
    // pointer index 1 appears as Value2.
    gauge.SetValue(2.0, 1);
    EXPECT_EQ(AccessibleText(&CKTGaugeImpl::get_accValue, gauge, result), "Value1=1.00, Value2=2.00");
}

TEST(KTGaugeImplDpi, SizesFollowTheOwnersDpi)
{
    ScriptedGauge gauge;
    gauge.SetSubGaugeOffset(CKTPoint(10, 20));
    EXPECT_EQ(gauge.GetSubGaugeOffsetScaled(), CKTPoint(10, 20)) << "ratio 1 from nothing";
    gauge.SetDPI(96);
    // 192 over 96 is a ratio of 2, which takes the offset from (10, 20) to (20, 40).
    gauge.OnDpiChanged(192);
    gauge.SetDPI(192);
    EXPECT_EQ(gauge.GetSubGaugeOffsetScaled(), CKTPoint(20, 40));
    // The new offset is given unscaled. The ratio of 2 found from the previous pair still applies,
    // so (5, 5) reads back as (10, 10).
    gauge.SetSubGaugeOffset(CKTPoint(5, 5));
    EXPECT_EQ(gauge.GetSubGaugeOffsetScaled(), CKTPoint(10, 10)) << "keeps the ratio of the old offsets";
    EXPECT_TRUE(gauge.IsDirty());
}
