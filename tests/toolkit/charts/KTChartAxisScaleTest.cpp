// Automatic axis scale: nice units, rounding, interval counts and displayed
// ranges, checked against the table of gen_axis_scale.py.
#include <gtest/gtest.h>

#include <cmath>

#include "AxisTestSupport.h"

namespace {

// One table row: the inputs first, then from computed on the expected results. A 0 in fixedUnit or
// logBase and a NaN in fixedMinimum mean that the setting is not applied. The results after
// computed are compared only when it is true.
struct ScaleCase {
    const char* why;
    double minimum, maximum, length;
    bool fitToData;
    double fixedUnit, smallestUnit, logBase, fixedMinimum;
    bool computed;
    double major;
    int count;
    double displayedMin, displayedMax;
};

const ScaleCase kScaleCases[] = {
#include "generated/axis_scale_table.inc"
};

// The tolerance is 1e-12 absolute up to magnitude 1 and relative above it, so an expected 0 still
// has some room and an expected 1e6 may be off by 1e-6.
void ExpectClose(double actual, double expected)
{
    EXPECT_NEAR(actual, expected, 1e-12 * std::max(1.0, std::fabs(expected)));
}

}  // namespace

TEST(KTChartAxisScale, MatchesTheGeneratedTable)
{
    for (const ScaleCase& c : kScaleCases) {
        SCOPED_TRACE(c.why);
        // A new axis for each row keeps a fixed unit, log base or minimum of one row out of the
        // next.
        TestValueAxis axis;
        axis.SetLength(c.length);
        axis.SetRange(c.minimum, c.maximum);
        axis.m_bFitToData = c.fitToData;
        axis.m_dblMinMajorUnit = c.smallestUnit;
        if (c.fixedUnit != 0.0) {
            // A refused setter ends the whole test here, since the figures that follow would
            // belong to different inputs.
            ASSERT_TRUE(axis.SetMajorUnit(c.fixedUnit, TRUE));
        }
        if (c.logBase != 0.0) {
            ASSERT_TRUE(axis.SetLogScale(TRUE, c.logBase));
        }
        // NaN marks the absent minimum because 0 has to remain usable as a real one.
        if (!std::isnan(c.fixedMinimum)) axis.SetMinDisplayedValue(c.fixedMinimum, FALSE);
        // The calculation comes after all the setters, as the row describes the axis with every
        // setting in place.
        axis.CalcMajorMinorUnits(nullptr);
        EXPECT_EQ(axis.IsScaleComputed() != FALSE, c.computed);
        if (!c.computed) continue;
        ExpectClose(axis.GetMajorUnit(), c.major);
        EXPECT_EQ(axis.GetMajorIntervalCount(), c.count);
        ExpectClose(axis.GetMinDisplayedValue(), c.displayedMin);
        ExpectClose(axis.GetMaxDisplayedValue(), c.displayedMax);
        // The table has no column for the minor unit, so only its being finite is checked.
        EXPECT_TRUE(std::isfinite(axis.GetMinorUnit()));
    }
}

TEST(KTChartAxisScale, NothingIsComputedWithoutLengthOrData)
{
    struct Row {
        const char* why;
        double length, minimum, maximum;
        BOOL log;
    } rows[] = {
        {"zero length", 0.0, 0.0, 97.0, FALSE},
        {"minimum and maximum 0", 300.0, 0.0, 0.0, FALSE},
        {"log axis without a positive value", 300.0, -5.0, 0.0, TRUE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        TestValueAxis axis;
        axis.SetLength(row.length);
        axis.SetRange(row.minimum, row.maximum);
        axis.SetLogScale(row.log);
        axis.CalcMajorMinorUnits(nullptr);
        EXPECT_FALSE(axis.IsScaleComputed());
        // Compared exactly: the unit must still be 0, not merely something small.
        EXPECT_EQ(axis.GetMajorUnit(), 0.0);
    }
}

// The step has to cover range times factor within count intervals. 97 * 1.05 is 101.85: ten steps
// of 10 reach only 100, so the unit is 20. Six steps of 20 reach 120, but five reach 100, which
// makes it 50. A zero, negative or non-finite range gives 1, and count 0 gives the 10 that a
// single interval needs for 7.35.
TEST(KTChartAxisScale, NiceUnitIsTheSmallestStepThatFits)
{
    TestValueAxis axis;
    struct Row {
        int count;
        double range, factor, unit;
    } rows[] = {
        {10, 97.0, 1.05, 20.0}, {6, 97.0, 1.05, 20.0}, {5, 97.0, 1.05, 50.0}, {10, 100.0, 1.05, 20.0},
        {10, 0.0, 1.05, 1.0},   {10, -3.0, 1.05, 1.0}, {10, 5.0, 0.0, 1.0},   {0, 7.0, 1.05, 10.0},
        {10, INFINITY, 1.05, 1.0}, {10, NAN, 1.05, 1.0},
    };
    for (const Row& row : rows) {
        EXPECT_DOUBLE_EQ(axis.CalcNiceMajorUnit(row.count, row.range, row.factor), row.unit)
            << row.count << " " << row.range;
    }
}

// 97 * 1.06 is 102.82, so the result skips 100 and becomes 120. The multiple must lie strictly
// above the value, which is why 100 at factor 1 also gives 120 and -5 gives 0.
TEST(KTChartAxisScale, RoundUpToUnitTakesTheFirstMultipleAboveWithHeadroom)
{
    TestValueAxis axis;
    struct Row {
        const char* why;
        double value, unit, factor, result;
    } rows[] = {
        {"fractional unit: 0.37 to 0.40", 0.37, 0.05, 1.06, 0.40},
        {"97 with headroom passes 100", 97.0, 20.0, 1.06, 120.0},
        {"exact multiple goes one further", 100.0, 20.0, 1.0, 120.0},
        {"negative value", -5.0, 5.0, 1.06, 0.0},
        {"huge value adds a unit", 1e300, 1e299, 1.06, 1.1e300},
        {"zero unit leaves the value", 42.0, 0.0, 1.06, 42.0},
        {"non-finite value stays", INFINITY, 5.0, 1.06, INFINITY},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        const double result = axis.RoundUpToUnit(row.value, row.unit, row.factor);
        // Infinity minus infinity is NaN, which EXPECT_NEAR would reject, so this row is compared
        // by kind.
        if (std::isinf(row.result)) {
            EXPECT_TRUE(std::isinf(result));
        } else {
            EXPECT_NEAR(result, row.result, 1e-12 * std::max(1.0, std::fabs(row.result)));
        }
    }
}

// Counting or adding units loses its meaning in these rows. Doubles near 1e18 lie 128 apart, so
// adding 20 changes nothing; 0.5 / 4.9e-324 overflows to infinity; 1e-17 is below the spacing
// around 0.5. The call must still return, with a finite result.
TEST(KTChartAxisScale, RoundUpToUnitEndsWhereDoublesAreCoarse)
{
    TestValueAxis axis;
    struct Row {
        double value, unit;
    } rows[] = {{0.5, 1e-300}, {0.5, 4.9e-324}, {0.5, 1e-17}, {1e18 + 100, 20.0}, {-1e18, 3.0}, {9e17, 0.5}};
    for (const Row& row : rows) {
        const double result = axis.RoundUpToUnit(row.value, row.unit, 1.06);
        EXPECT_TRUE(std::isfinite(result)) << row.value << " " << row.unit;
        // Equality is allowed because the next multiple may not exist as a separate double.
        EXPECT_GE(result, row.value) << row.value << " " << row.unit;
    }
}

// With TRUE as the default the call takes the logarithm, with FALSE it raises the base: 2 becomes
// 100. A value without a logarithm gives 0, and so does base 1, whose own logarithm of 0 cannot be
// a divisor.
TEST(KTChartAxisScale, LogarithmOfTheScaleBase)
{
    TestValueAxis axis;
    axis.SetScale(10.0, 10.0);
    EXPECT_DOUBLE_EQ(axis.LogScaleValue(1000.0), 3.0);
    EXPECT_DOUBLE_EQ(axis.LogScaleValue(2.0, FALSE), 100.0);
    EXPECT_DOUBLE_EQ(axis.LogScaleValue(-4.0), 0.0);
    axis.SetScale(1.0, 1.0);
    EXPECT_DOUBLE_EQ(axis.LogScaleValue(1000.0), 0.0);
}

// A refused base must leave the axis linear with its base still at 10. An accepted one also turns
// zooming and scrolling off.
TEST(KTChartAxisScale, LogBaseMustBeFiniteAndAboveOne)
{
    for (double base : {1.0, 0.5, 0.0, -10.0, double(NAN), double(INFINITY)}) {
        TestValueAxis axis;
        EXPECT_FALSE(axis.SetLogScale(TRUE, base)) << base;
        EXPECT_FALSE(axis.IsLogScale());
        EXPECT_EQ(axis.GetLogScaleBase(), 10.0);
    }
    TestValueAxis axis;
    EXPECT_TRUE(axis.SetLogScale(TRUE, 2.0));
    EXPECT_FALSE(axis.CanZoom());
    EXPECT_FALSE(axis.CanScroll());
}

// The data minimum of -20 has no logarithm, so the display starts at 10^0. The maximum goes up to
// the next power of ten above 5000.
TEST(KTChartAxisScale, LogAxisWithZeroAndNegativeMinimumStartsAtOne)
{
    TestValueAxis axis;
    axis.SetLength(300.0);
    axis.SetRange(-20.0, 5000.0);
    axis.SetLogScale(TRUE);
    axis.CalcMajorMinorUnits(nullptr);
    EXPECT_DOUBLE_EQ(axis.GetMinDisplayedValue(), 1.0);
    EXPECT_DOUBLE_EQ(axis.GetMaxDisplayedValue(), 10000.0);
}
