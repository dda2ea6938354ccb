// Axis identities, defaults and the setters that guard the scale.
#include <gtest/gtest.h>

#include <cmath>

#include "AxisTestSupport.h"

// Each axis is built from an ID, a default position and no chart. In the rows, positions 0 and 2
// give vertical axes and 1 and 3 horizontal ones, while 2 and 3 are the secondary side: they cross
// with type 1 and start without a major grid. The IDs run in another order than the positions, so
// mixing up the two arguments would fail here.
TEST(KTChartAxisModel, DefaultsFollowTheDefaultPosition)
{
    struct Row {
        const char* why;
        CKTChartAxis* axis;
        BOOL vertical, secondary, majorGrid;
        int crossType, minorUnits, maxIntervals;
    };
    CKTChartAxisY primaryY(0, 0, nullptr), secondaryY(1, 2, nullptr);
    CKTChartAxisX primaryX(2, 1, nullptr), secondaryX(3, 3, nullptr);
    const Row rows[] = {
        {"primary Y: left, crosses automatically", &primaryY, TRUE, FALSE, TRUE, 0, 5, 9},
        {"secondary Y: right, crosses at the maximum", &secondaryY, TRUE, TRUE, FALSE, 1, 5, 9},
        {"primary X: bottom", &primaryX, FALSE, FALSE, TRUE, 0, 2, 1},
        {"secondary X: top, no major grid", &secondaryX, FALSE, TRUE, FALSE, 1, 2, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(row.axis->IsVertical(), row.vertical);
        EXPECT_EQ(row.axis->m_bIsSecondaryAxis, row.secondary);
        EXPECT_EQ(row.axis->m_bShowMajorGridLines, row.majorGrid);
        EXPECT_EQ(row.axis->m_crossType, row.crossType);
        EXPECT_EQ(row.axis->m_nMinorUnitCount, row.minorUnits);
        EXPECT_EQ(row.axis->GetMaxIntervalCount(), row.maxIntervals);
        EXPECT_STREQ(row.axis->m_strAxisName, "Axis Title");
    }
}

TEST(KTChartAxisModel, DefaultPositionIsSetOnce)
{
    CKTChartAxisY axis(0, 0, nullptr);
    // The constructor has already fixed position 0, so this call must change nothing. Had 3 been
    // taken, the axis would also have become secondary, which the last check rules out.
    axis.SetDefaultPosition(3);
    EXPECT_EQ(axis.GetDefaultPosition(), 0);
    EXPECT_FALSE(axis.m_bIsSecondaryAxis);
}

TEST(KTChartAxisModel, EveryConstructorRunsItsClassInitialisation)
{
    // CreateObject runs the default constructor, without ID or position, so the ID is -1 while the
    // X defaults of 2 minor units and 1 interval still have to be there. The object lives on the
    // heap and belongs to the test, which deletes it through the CObject pointer.
    CObject* made = RUNTIME_CLASS(CKTChartAxisX)->CreateObject();
    auto* x = static_cast<CKTChartAxisX*>(made);
    EXPECT_EQ(x->GetAxisID(), -1);
    EXPECT_EQ(x->m_nMinorUnitCount, 2);
    EXPECT_EQ(x->GetMaxIntervalCount(), 1);
    EXPECT_TRUE(x->IsDisplayDataBetweenTickMarks());
    delete made;
    CKTChartAxisY y;
    EXPECT_EQ(y.GetMaxIntervalCount(), 9);
}

TEST(KTChartAxisModel, ResetClearsTheScaleButKeepsTheIdentity)
{
    TestValueAxis axis;
    axis.SetDisplayRange(2.0, 8.0, 2.0);
    axis.m_strDataFormat = "%.1f";
    axis.SetInterlaceStep(3);
    axis.Reset();
    EXPECT_FALSE(axis.IsFixedDisplayRange());
    EXPECT_FALSE(axis.IsFixedMajorUnit());
    EXPECT_EQ(axis.GetMajorUnit(), 0.0);
    EXPECT_TRUE(axis.m_strDataFormat.IsEmpty());
    EXPECT_EQ(axis.GetInterlaceStep(), 2);
    EXPECT_EQ(axis.GetMinScrollValue(), -CKTChartAxis::kUnlimited);
    EXPECT_TRUE(axis.IsVertical());
    EXPECT_EQ(axis.GetAxisID(), 0);
}

TEST(KTChartAxisModel, NonFiniteSettingsAreRefused)
{
    const double bad[] = {NAN, INFINITY, -INFINITY};
    for (double v : bad) {
        TestValueAxis axis;
        // A valid state of 1..9 by 2 comes first. Each call below has a single bad argument, and
        // after all seven the state must still be the same: a setter has to check its input before
        // it stores any of it.
        axis.SetDisplayRange(1.0, 9.0, 2.0);
        EXPECT_FALSE(axis.SetDisplayRange(v, 5.0, 0.0)) << v;
        EXPECT_FALSE(axis.SetDisplayRange(1.0, v, 0.0)) << v;
        EXPECT_FALSE(axis.SetDisplayRange(1.0, 5.0, v)) << v;
        EXPECT_FALSE(axis.SetMajorUnit(v, TRUE)) << v;
        EXPECT_FALSE(axis.SetScrollRange(v, 3.0, TRUE)) << v;
        EXPECT_FALSE(axis.SetMinDisplayedValue(v, FALSE)) << v;
        EXPECT_FALSE(axis.SetMaxDisplayedValue(v, FALSE)) << v;
        EXPECT_EQ(axis.GetMinDisplayedValue(), 1.0);
        EXPECT_EQ(axis.GetMaxDisplayedValue(), 9.0);
        EXPECT_EQ(axis.GetMajorUnit(), 2.0);
        EXPECT_EQ(axis.GetMinScrollValue(), -CKTChartAxis::kUnlimited);
    }
}

TEST(KTChartAxisModel, FixedUnitMustBePositive)
{
    for (double unit : {0.0, -2.0}) {
        TestValueAxis axis;
        axis.SetMajorUnit(4.0, TRUE);
        EXPECT_FALSE(axis.SetMajorUnit(unit, TRUE)) << unit;
        EXPECT_TRUE(axis.IsFixedMajorUnit());
        EXPECT_EQ(axis.GetMajorUnit(), 4.0);
        EXPECT_TRUE(axis.SetMajorUnit(unit, FALSE));  // unfixing ignores the unit
        EXPECT_FALSE(axis.IsFixedMajorUnit());
        EXPECT_EQ(axis.GetMajorUnit(), 4.0);
    }
}

TEST(KTChartAxisModel, DisplayRangeOfOneValueOpensByTheMinorUnit)
{
    struct Row {
        const char* why;
        double minorSetUp, low, high;
    } rows[] = {
        {"minor unit 0.5", 1.0, 4.5, 5.0},
        {"no minor unit: 0.1", 0.0, 4.9, 5.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        TestValueAxis axis;
        // The second argument is the minor unit: 1.0 * 0.5 gives 0.5 and the range opens to 5 -
        // 0.5 = 4.5; 0.0 leaves no minor unit and 0.1 steps in, giving 4.9. Only the lower end
        // moves.
        axis.SetScale(row.minorSetUp * 2.5, row.minorSetUp * 0.5);
        axis.SetDisplayRange(5.0, 5.0, 0.0);
        EXPECT_DOUBLE_EQ(axis.GetMinDisplayedValue(), row.low);
        EXPECT_DOUBLE_EQ(axis.GetMaxDisplayedValue(), row.high);
    }
}

TEST(KTChartAxisModel, InvertedDisplayRangeIsPutInOrder)
{
    TestValueAxis axis;
    axis.SetDisplayRange(9.0, 3.0, 0.0);
    EXPECT_EQ(axis.GetMinDisplayedValue(), 3.0);
    EXPECT_EQ(axis.GetMaxDisplayedValue(), 9.0);
    EXPECT_EQ(axis.GetMinimum(), 3.0);
}

TEST(KTChartAxisModel, ScrollRangeGrowsOnlyWhileNotZoomed)
{
    TestValueAxis axis;
    // TRUE as the last argument replaces the range, FALSE widens it. The first call meets the
    // unlimited range and sets 1..5, ends put in order; -2..3 then extends that to -2..5.
    axis.SetScrollRange(5.0, 1.0, FALSE);
    EXPECT_EQ(axis.GetMinScrollValue(), 1.0);
    EXPECT_EQ(axis.GetMaxScrollValue(), 5.0);
    axis.SetScrollRange(-2.0, 3.0, FALSE);
    EXPECT_EQ(axis.GetMinScrollValue(), -2.0);
    EXPECT_EQ(axis.GetMaxScrollValue(), 5.0);
    // A saved state counts as zoomed, so the widening call is ignored, while TRUE still replaces
    // the range and may even raise the minimum from -2 to 0.
    axis.SaveState();
    axis.SetScrollRange(-100.0, 100.0, FALSE);
    EXPECT_EQ(axis.GetMinScrollValue(), -2.0);
    axis.SetScrollRange(10.0, 0.0, TRUE);
    EXPECT_EQ(axis.GetMinScrollValue(), 0.0);
    EXPECT_EQ(axis.GetMaxScrollValue(), 10.0);
}

TEST(KTChartAxisModel, ZoomStateRoundTrip)
{
    TestValueAxis axis;
    axis.SetRange(0.0, 50.0);
    // TRUE marks the change as a zoom, which saves the earlier state without a call to SaveState.
    // That state had no fixed range, so ResetZoom has to release the range as well as drop the
    // saved state.
    axis.SetMinDisplayedValue(10.0, TRUE);
    axis.SetMaxDisplayedValue(20.0, TRUE);
    EXPECT_TRUE(axis.IsFixedDisplayRange());
    EXPECT_TRUE(axis.IsStateSaved());
    axis.ResetZoom();
    EXPECT_FALSE(axis.IsStateSaved());
    EXPECT_FALSE(axis.IsFixedDisplayRange());
    EXPECT_EQ(axis.GetMinimum(), 0.0);
    EXPECT_EQ(axis.GetMaximum(), 50.0);
}

TEST(KTChartAxisModel, FixedIntervalWidthLimitsItsValues)
{
    TestValueAxis axis;
    EXPECT_EQ(axis.SetFixedIntervalWidth(1, 5), 2);   // width at least 2, values at most the width
    EXPECT_EQ(axis.SetFixedIntervalWidth(20, 0), 1);  // at least one value
    axis.SetFixedIntervalWidth(20, -1);                // off again, unit 1 not fixed
    EXPECT_FALSE(axis.IsFixedMajorUnit());
}

TEST(KTChartAxisModel, FixedMajorUnitIsIgnoredOnLogAxes)
{
    TestValueAxis axis;
    axis.SetLogScale(TRUE);
    // The unit is positive, so the log scale is the only reason for the refusal. Passing FALSE
    // asks for no fixed unit and succeeds.
    EXPECT_FALSE(axis.SetMajorUnit(5.0, TRUE));
    EXPECT_FALSE(axis.IsFixedMajorUnit());
    EXPECT_TRUE(axis.SetMajorUnit(5.0, FALSE));
}

TEST(KTChartAxisModel, InterlaceStepBelowOneIsRefused)
{
    TestValueAxis axis;
    // Both refusals must leave the default step of 2; 1 is the smallest step accepted.
    for (int step : {0, -1}) EXPECT_FALSE(axis.SetInterlaceStep(step)) << step;
    EXPECT_EQ(axis.GetInterlaceStep(), 2);
    EXPECT_TRUE(axis.SetInterlaceStep(1));
}
