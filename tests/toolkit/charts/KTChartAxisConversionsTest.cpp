// Values to screen coordinates and back, checked against the table of
// gen_axis_points.py; gaps and degenerate axes.
#include <gtest/gtest.h>

#include <cmath>

#include "AxisTestSupport.h"

namespace {

// The table rows fill this struct by position, so the field order must match the generator's
// output. A logBase or fixedWidth of 0 leaves that feature off.
struct PointCase {
    const char* setUp;
    bool vertical, reversed;
    double logBase;
    bool betweenTicks;
    int fixedWidth, valuesPerInterval;
    double start, end, low, high, major, value, point, back, roundedDown, roundedUp;
};

const PointCase kPointCases[] = {
#include "generated/axis_points_table.inc"
};

void Configure(TestValueAxis& axis, const PointCase& c)
{
    axis.SetVertical(c.vertical);
    axis.m_bReverseOrder = c.reversed;
    if (c.logBase != 0.0) axis.SetLogScale(TRUE, c.logBase);
    axis.m_bDisplayDataBetweenTickMarks = c.betweenTicks;
    if (c.fixedWidth != 0) axis.SetFixedIntervalWidth(c.fixedWidth, c.valuesPerInterval);
    axis.SetPoints(c.start, c.end);
    axis.SetScale(c.major, c.major / 5);
    axis.SetDisplayed(c.low, c.high);
}

void ExpectClose(double actual, double expected)
{
    // The tolerance is relative above 1 and absolute below it: an expected 2000000 allows 0.002,
    // an expected 0.5 allows 1e-9.
    EXPECT_NEAR(actual, expected, 1e-9 * std::max(1.0, std::fabs(expected)));
}

}  // namespace

TEST(KTChartAxisConversions, MatchesTheGeneratedTable)
{
    for (const PointCase& c : kPointCases) {
        SCOPED_TRACE(testing::Message() << c.setUp << " value " << c.value);
        TestValueAxis axis;
        Configure(axis, c);
        const CKTPoint screen = axis.ValueToScreenPoint(c.value);
        ExpectClose(c.vertical ? screen.y : screen.x, c.point);
        // The coordinate across the axis must not depend on the value: x stays 10 on a vertical
        // axis, y stays 310 on a horizontal one.
        EXPECT_EQ(c.vertical ? screen.x : screen.y, c.vertical ? 10.0 : 310.0);
        ExpectClose(axis.ValueFromPoint(screen), c.back);
        ExpectClose(axis.ValueFromPoint(screen, 1), c.roundedDown);
        ExpectClose(axis.ValueFromPoint(screen, 2), c.roundedUp);
        // Fixed-width and between-ticks axes are left out because they place values within
        // intervals, so the way back need not return the same number; the table's back column
        // covers them.
        if (c.fixedWidth == 0 && !c.betweenTicks) ExpectClose(c.back, c.value);  // a true round trip
    }
}

TEST(KTChartAxisConversions, LogGapsHaveNoPosition)
{
    TestValueAxis axis;
    axis.SetLogScale(TRUE);
    axis.SetPoints(300.0, 20.0);
    axis.SetScale(10.0, 10.0);
    axis.SetDisplayed(0.1, 1000.0);
    // Zero and negative numbers have no logarithm, and NaN and infinity have no place on any
    // scale; the position is NaN so that callers can tell a gap from a real point.
    for (double gap : {0.0, -5.0, double(NAN), double(INFINITY)}) {
        EXPECT_TRUE(axis.IsGapValue(gap)) << gap;
        EXPECT_TRUE(std::isnan(axis.ValueToPoint(gap))) << gap;
    }
    EXPECT_NE(axis.ValueToPoint(1.0), axis.ValueToPoint(1e-300));
    // However small, a positive value has a logarithm (-300 here), so it lies far below the
    // displayed 0.1 but is not a gap.
    EXPECT_FALSE(axis.IsGapValue(1e-300));
}

TEST(KTChartAxisConversions, DegenerateAxesAnswerTheRangeStart)
{
    struct Row {
        const char* why;
        double start, end, major;
    } rows[] = {
        {"zero length", 100.0, 100.0, 20.0},
        {"zero unit", 300.0, 20.0, 0.0},
        {"NaN unit", 300.0, 20.0, NAN},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        TestValueAxis axis;
        axis.SetPoints(row.start, row.end);
        axis.SetScale(row.major, 0.0);
        axis.SetDisplayed(7.0, 120.0);
        // Every rounding mode must give the displayed minimum, 7, since a zero length or an
        // unusable unit leaves nothing to divide by.
        for (int rounding = 0; rounding <= 3; ++rounding)
            EXPECT_EQ(axis.ValueFromPoint(CKTPoint(10.0, 150.0), rounding), 7.0) << rounding;
        EXPECT_EQ(axis.GetIntervalPixelSize(), 0.0);
    }
}

TEST(KTChartAxisConversions, EmptyDisplayedRangePutsEverythingAtTheStart)
{
    TestValueAxis axis;
    axis.SetPoints(300.0, 20.0);
    axis.SetScale(1.0, 0.2);
    axis.SetDisplayed(5.0, 5.0);
    EXPECT_EQ(axis.ValueToPoint(5.0), 300.0);
    // With low equal to high there is no span to scale by, so even a huge value lands on the start
    // point instead of overflowing.
    EXPECT_EQ(axis.ValueToPoint(1e300), 300.0);
    EXPECT_EQ(axis.GetValueSpanInPixels(3.0), 0.0);
}

TEST(KTChartAxisConversions, IntervalPixelSize)
{
    TestValueAxis axis;
    axis.SetLength(300.0);
    axis.SetRange(0.0, 97.0);
    axis.CalcMajorMinorUnits(nullptr);
    EXPECT_DOUBLE_EQ(axis.GetIntervalPixelSize(), 300.0 / axis.GetMajorIntervalCount());
    // The range 0 to 97 gets the unit 20 and six intervals, up to 120, so one unit covers 300 * 20
    // / 120 = 50 pixels, the same as one interval.
    EXPECT_DOUBLE_EQ(axis.GetValueSpanInPixels(20.0), 50.0);
}
