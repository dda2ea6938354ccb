/*
 * Checks how a circular gauge turns values into angles and points into values, and how dragging,
 * hit testing and animation build on that. Angles are in degrees, 0 to the right and growing
 * counter-clockwise, so the default scale from 225 to -45 runs clockwise over the top and leaves a
 * gap of 90 degrees at the bottom. Each test makes its own 200 x 200 dial.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "GaugeTestKinds.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/gauges/KTCircularGaugeImpl.h"

using marlevo::testkit::HeadlessDesktop;

namespace {

// A default dial of 200 x 200 at the origin: centre (100, 100).
struct Dial : CKTCircularGaugeImpl {
    Dial() { SetRect(CKTRect(0, 200, 0, 200)); }
};

CKTPoint AtAngle(double degrees, double radius = 50)
{
    const double a = degrees * 3.14159265358979323846 / 180.0;
    // The sine is subtracted because y grows downwards: AtAngle(90) is (100, 50).
    return CKTPoint(100 + radius * std::cos(a), 100 - radius * std::sin(a));
}

}  // namespace

TEST(KTCircularGaugeMapping, ValueToAngleTable)
{
    Dial dial;
    struct Case {
        double value;
        bool ok;
        double angle;
        const char* why;
    } cases[] = {
        {0, true, 225, "the start at lower left"},
        {100, true, -45, "the finish at lower right"},
        {50, true, 90, "the middle straight up"},
        {-1, false, 0, "below the scale"},
        {std::numeric_limits<double>::quiet_NaN(), false, 0, "not a number"},
    };
    // The angle falls 270 degrees over 100 units: 50 gives 225 - 135 = 90. NaN compares false with
    // both ends, so a check for "below the start or above the finish" would let it through.
    for (const Case& c : cases) {
        double angle = 0;
        EXPECT_EQ(dial.ValueToAngle(c.value, angle) != FALSE, c.ok) << c.why;
        if (c.ok) EXPECT_DOUBLE_EQ(angle, c.angle) << c.why;
    }
    double value = 0;
    EXPECT_TRUE(dial.AngleToValue(90, value));
    EXPECT_DOUBLE_EQ(value, 50);
    EXPECT_FALSE(dial.AngleToValue(230, value)) << "outside the sweep";

    // Counter-clockwise, and a scale without extent (every value at its start).
    dial.SetScaleAngles(-45, 225);
    double angle = 0;
    ASSERT_TRUE(dial.ValueToAngle(25, angle));
    EXPECT_DOUBLE_EQ(angle, 22.5);
    dial.SetRange(40, 40);
    // The extent is 0 here, so the start angle has to come without a division by it.
    ASSERT_TRUE(dial.ValueToAngle(40, angle));
    EXPECT_EQ(angle, -45.0);
}

TEST(KTCircularGaugeMapping, ClosedScales)
{
    Dial dial;
    dial.SetClosedScale(0, 100, 90);
    EXPECT_EQ(dial.GetScaleStartAngle(), 90.0);
    EXPECT_EQ(dial.GetScaleFinishAngle(), -270.0);
    // 400 is brought back to 40 and the finish follows as 40 - 360 = -320; the finish passed in
    // has no effect on a closed scale.
    dial.SetScaleAngles(400, 0);
    EXPECT_EQ(dial.GetScaleStartAngle(), 40.0);
    EXPECT_EQ(dial.GetScaleFinishAngle(), -320.0);
    EXPECT_TRUE(dial.IsValueChangeAllowed(99, 0)) << "a closed scale has no gap to jump";
}

TEST(KTCircularGaugeMapping, PointToValueTable)
{
    Dial dial;
    struct Case {
        CKTPoint point;
        double value;
        const char* why;
    } cases[] = {
        {AtAngle(90), 50, "straight up"},
        {AtAngle(225), 0, "on the start angle"},
        {AtAngle(300), 100, "the gap's half next to the finish"},
        {AtAngle(240), 0, "the gap's half next to the start"},
        {AtAngle(180), 100.0 / 6.0, "left"},
    };
    // The gap from 225 to 315 is split at 270: a point in it takes the value of the nearer end.
    // The left point gives (225 - 180)/270 * 100 = 16.67.
    for (const Case& c : cases) {
        double value = -1;
        ASSERT_TRUE(dial.ValueFromPoint(c.point, value, 0, TRUE)) << c.why;
        EXPECT_NEAR(value, c.value, 1e-9) << c.why;
    }
    double value = 0;
    EXPECT_FALSE(dial.ValueFromPoint(CKTPoint(199, 199), value, 0, TRUE)) << "outside the dial";
    EXPECT_TRUE(dial.ValueFromPoint(CKTPoint(199, 199), value, 0, FALSE));
}

TEST(KTCircularGaugeTracking, TheDragRuleNeverJumpsTheGap)
{
    Dial dial;
    ASSERT_TRUE(dial.SetValue(0));
    // The two ends are neighbours across the gap, so a small mouse move there would swing the
    // needle over nearly the whole scale.
    EXPECT_FALSE(dial.IsValueChangeAllowed(95, 0)) << "from the start to near the finish";
    EXPECT_TRUE(dial.IsValueChangeAllowed(30, 0));
    ASSERT_TRUE(dial.SetValue(100));
    EXPECT_FALSE(dial.IsValueChangeAllowed(10, 0));
    EXPECT_FALSE(dial.IsValueChangeAllowed(10, 3)) << "no such scale";
}

TEST(KTCircularGaugeTracking, PointerHitTestKeepsToTheHitScale)
{
    Dial dial;
    const int second = dial.AddScale();
    ASSERT_EQ(dial.AddPointer(CKTCircularGaugePointer(), second), 1);
    ASSERT_TRUE(dial.SetValue(10, 0));
    ASSERT_TRUE(dial.SetValue(50, 1));
    BOOL onPointer = FALSE;
    // The result is the nearest pointer of the given scale, even when the point is not on it;
    // onPointer reports the touch. Here pointer 0 stands at 10 and the point at 50.
    EXPECT_EQ(dial.HitTestPointer(AtAngle(90), 0, onPointer), 0) << "pointer 1 is nearer but on scale 1";
    EXPECT_EQ(dial.HitTestPointer(AtAngle(90), 1, onPointer), 1);
    EXPECT_TRUE(onPointer) << "the needle points straight up";
    EXPECT_EQ(dial.HitTestPointer(AtAngle(90), 2, onPointer), -1);
}

TEST(KTCircularGaugeValue, AnimatedThroughTheStartOfAClosedScale)
{
    HeadlessDesktop desktop;
    Dial dial;
    dial.SetClosedScale(0, 100, 90);
    ASSERT_TRUE(dial.SetValue(90));
    EXPECT_FALSE(dial.SetValue(150, 0, 100)) << "refused";
    EXPECT_EQ(dial.GetValue(0), 90.0) << "the refused value leaves the pointer where it was";
    dial.SetDirty(FALSE);
    // From 90 to 10 the short way leads forward through 100, which is also 0: 20 units instead of
    // 80 back. The animation therefore starts at 90 - 100 = -10, while GetValue gives the new 10
    // at once.
    ASSERT_TRUE(dial.SetValue(10, 0, 100));
    const CKTGaugeDataObject* pointer = dial.GetPointer(0);
    EXPECT_EQ(pointer->GetLastRequest().start, -10.0) << "one turn back first";
    EXPECT_EQ(pointer->GetLastRequest().end, 10.0);
    EXPECT_EQ(dial.GetValue(0), 10.0);
    EXPECT_FALSE(dial.IsDirty()) << "a value change keeps the static layer";
    // The running animation is ended before the dial and the desktop go out of scope.
    dial.GetPointer(0)->StopAnimation(FALSE);
}

TEST(KTCircularGaugeConfig, DefaultsAndPointers)
{
    Dial dial;
    EXPECT_EQ(dial.GetScalesCount(), 1);
    EXPECT_EQ(dial.GetPointersCount(), 1);
    EXPECT_EQ(dial.GetFrameSize(), 5);
    EXPECT_EQ(dial.GetClassDisplayName(), "CircularGauge");
    EXPECT_EQ(dial.AddPointer(CKTCircularGaugePointer(), 4), -1) << "no such scale";
    CKTCircularGaugePointer arrow(CKTCircularGaugePointer::Arrow, 0.5, 3);
    arrow.m_brFill = CKTBrush(CKTColor(1, 0, 0));
    ASSERT_TRUE(dial.ModifyPointer(0, arrow));
    EXPECT_EQ(dial.GetCircularPointer(0)->m_nStyle, CKTCircularGaugePointer::Arrow);
    EXPECT_EQ(dial.GetCircularPointer(0)->m_brFill.GetColor().r, 1.0);
    EXPECT_FALSE(dial.ModifyPointer(3, arrow));
    EXPECT_TRUE(dial.RemovePointer(0));
    EXPECT_EQ(dial.GetPointersCount(), 0);

    CKTBaseVisualObject* copy = dial.CreateCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsKindOf(RUNTIME_CLASS(CKTCircularGaugeImpl)));
    EXPECT_NE(dynamic_cast<CKTCircularGaugeImpl*>(copy)->GetScale(0), nullptr) << "circular scales are cloned";
    delete copy;
}
