// The branches of the automatic scale beyond the common path: hand-checked
// edge cases, properties over random data, an axis that shows its opposite's
// scale, series stacked to 100 percent, dates, indexed series and the
// depth rows of a 3-D chart.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "AxisTestSupport.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

// The tolerance is relative, one part in 1e9 of the expected value, but does not fall below 1e-9,
// so an expected 0 still allows for rounding. For 1140 it is about 1.1e-6.
void ExpectNearRelative(double actual, double expected)
{
    EXPECT_NEAR(actual, expected, 1e-9 * std::max(1.0, std::fabs(expected)));
}

// Divides and measures the distance to the nearest whole number on either side; a remainder would
// read a value just below a multiple as almost a whole unit off. The tolerance grows with the
// ratio, as its rounding error does. A unit of 0 gives infinity or NaN, and the comparison is then
// false.
bool IsWholeUnitMultiple(double value, double unit)
{
    const double ratio = value / unit;
    return std::fabs(ratio - std::round(ratio)) <= 1e-9 * std::max(1.0, std::fabs(ratio));
}

// A value axis whose opposite axis the test names.
class OppositePairAxis : public TestValueAxis {
public:
    using TestValueAxis::TestValueAxis;
    // Virtual, so code in the base class that asks for the opposite axis gets the linked one. The
    // pointer is null until the test sets it, which takes a second step because the two axes refer
    // to each other.
    CKTChartAxis* GetOppositeAxis() const override { return m_pOpposite; }
    CKTChartAxis* m_pOpposite = nullptr;
};

// A horizontal axis of a given pixel length on a real chart.
class SizedXAxis : public CKTChartAxisX {
public:
    SizedXAxis() : CKTChartAxisX(-1, 1, nullptr) {}
    // Sets the end points directly, without a layout pass. Both share y = 310, so the axis length
    // is just the x distance.
    void SetLength(double pixels)
    {
        m_ptAxisStart = CKTPoint(0.0, 310.0);
        m_ptAxisEnd = CKTPoint(pixels, 310.0);
    }
    // Covers the axis side only; the tests also switch the series itself with SetIndexMode, both
    // before the first CalcMinMaxValues.
    void SetIndexed(CKTChartSeries* series) { m_pIndexedSeries = series; }
};

}  // namespace

TEST(KTChartAxisScaleBranches, HandCheckedEdgeCases)
{
    struct Row {
        const char* why;
        double minimum, maximum, length, smallestUnit;
        BOOL log;
        double major;
        int count;  // -1: not checked
        double low, high;
    } rows[] = {
        // Nine intervals fit 300 pixels of 16-pixel labels. 97 * 1.05 / 20 <= 6 but > 5;
        // 97 rounds to 100 < trunc(97 * 1.06 + 0.5) = 103, so 120.
        {"0..97", 0.0, 97.0, 300.0, 0.0, FALSE, 20.0, 6, 0.0, 120.0},
        // 0.83333 * 1100 < 1000: the unit comes from the span 100 (20 for 6 to 9
        // intervals); 1100 rounds to 1120 < trunc(1100 * 1.06 + 0.5) = 1166, so 1140,
        // and the minimum lies 6 + 2 units below.
        {"1000..1100 from the span", 1000.0, 1100.0, 300.0, 0.0, FALSE, 20.0, 6, 980.0, 1140.0},
        // Spans zero: the unit of 17 over 9 intervals is 2; 12 rounds to 14; the
        // minimum 14 - 10 * 2 = -6 stays, as -4 would leave -5 * 1.06 = -5.3 outside.
        {"-5..12 spanning zero", -5.0, 12.0, 300.0, 0.0, FALSE, 2.0, 9, -6.0, 14.0},
        // Decades: 10^ceil(log 5000) and 10^(floor(log 3) - 1).
        {"log 3..5000", 3.0, 5000.0, 300.0, 0.0, TRUE, 10.0, -1, 0.1, 10000.0},
        // The smallest unit 0.25 gives 3 x 0.25 = 0.75; 2.2 rounds to the tick 3.0, not 2.8.
        {"0..2.2 with a smallest unit of 0.25", 0.0, 2.2, 300.0, 0.25, FALSE, 0.75, 5, 0.0, 3.0},
        // A unit of 1 doubles to 2 for 0..9 and the smallest-unit rule makes that 3.
        {"smallest unit 1 turns 2 into 3", 0.0, 9.0, 100.0, 1.0, FALSE, 3.0, 5, 0.0, 12.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        TestValueAxis axis;
        axis.SetLength(row.length);
        if (row.log) ASSERT_TRUE(axis.SetLogScale(TRUE, 10.0));
        axis.SetRange(row.minimum, row.maximum);
        axis.m_dblMinMajorUnit = row.smallestUnit;
        axis.CalcMajorMinorUnits(nullptr);
        ExpectNearRelative(axis.GetMajorUnit(), row.major);
        // The count need not match the units shown: 980..1140 by 20 spans 8 units with a count of
        // 6, and 0..3 by 0.75 spans 4 with a count of 5.
        if (row.count >= 0) EXPECT_EQ(axis.GetMajorIntervalCount(), row.count);
        ExpectNearRelative(axis.GetMinDisplayedValue(), row.low);
        ExpectNearRelative(axis.GetMaxDisplayedValue(), row.high);
    }
}

// The factor is headroom: the result has to reach value times factor, not just the value. With a
// factor of 1.0 it is simply the next multiple, so 2.2 by 0.25 gives 2.25. Up means towards plus
// infinity: -5 by 2 gives -4, not -6.
TEST(KTChartAxisScaleBranches, RoundsUpToWholeMultiplesOfTheUnit)
{
    struct Row {
        double value, unit, factor, expected;
    } rows[] = {
        {0.37, 0.05, 1.06, 0.40},  // 37 scaled, 35 below, 40 above and 40 >= 37 * 1.06
        {2.2, 0.75, 1.06, 3.0},    // 0.75 keeps both digits: 220 -> 225 is not 2.2 * 1.06, so 300
        {2.2, 0.25, 1.0, 2.25},
        {97.0, 20.0, 1.06, 120.0},  // 100 does not cover 97 * 1.06
        {-5.0, 2.0, 1.0, -4.0},
    };
    TestValueAxis axis;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        const double rounded = axis.RoundUpToUnit(row.value, row.unit, row.factor);
        ExpectNearRelative(rounded, row.expected);
        EXPECT_TRUE(IsWholeUnitMultiple(rounded, row.unit));
    }
}

TEST(KTChartAxisScaleBranches, RandomLinearDataGetsEnclosingWholeUnitRanges)
{
    // The fixed seed repeats the same engine output on each run, so a failing case can be
    // reproduced. Drawing the exponent rather than the magnitude gives each decade from 1e-6 to
    // 1e9 the same share; small data would otherwise hardly occur.
    std::mt19937 random(20261214);
    std::uniform_real_distribution<double> exponent(-6.0, 9.0), fraction(-1.0, 1.0), pixels(60.0, 900.0);
    for (int i = 0; i < 500; ++i) {
        const double magnitude = std::pow(10.0, exponent(random));
        double a = fraction(random) * magnitude, b = fraction(random) * magnitude;
        if (i % 3 == 0) a = std::fabs(a);  // also data that start at or above zero
        if (a == b) continue;
        TestValueAxis axis;
        axis.SetLength(pixels(random));
        axis.SetRange(std::min(a, b), std::max(a, b));
        axis.CalcMajorMinorUnits(nullptr);
        SCOPED_TRACE(testing::Message() << std::min(a, b) << ".." << std::max(a, b));
        // Stops here if there is no scale, as the unit below would mean nothing. Enclosing the
        // data is then checked exactly, while whole multiples get a tolerance for the division.
        ASSERT_TRUE(axis.IsScaleComputed());
        const double unit = axis.GetMajorUnit();
        EXPECT_LE(axis.GetMinDisplayedValue(), std::min(a, b));
        EXPECT_GE(axis.GetMaxDisplayedValue(), std::max(a, b));
        EXPECT_TRUE(IsWholeUnitMultiple(axis.GetMinDisplayedValue(), unit)) << axis.GetMinDisplayedValue() << " / " << unit;
        EXPECT_TRUE(IsWholeUnitMultiple(axis.GetMaxDisplayedValue(), unit)) << axis.GetMaxDisplayedValue() << " / " << unit;
        EXPECT_LE(axis.GetMajorIntervalCount(), axis.GetMaxIntervalCount());
    }
}

TEST(KTChartAxisScaleBranches, ATinyFixedUnitStillShowsTheData)
{
    TestValueAxis axis;
    axis.SetLength(300.0);
    axis.SetRange(0.0, 1.0);
    // At this unit the data would need 1e300 intervals, far more than an int can count. Only the
    // enclosing range is checked, not the unit or the count that comes out.
    ASSERT_TRUE(axis.SetMajorUnit(1e-300, TRUE));
    axis.CalcMajorMinorUnits(nullptr);
    EXPECT_LE(axis.GetMinDisplayedValue(), 0.0);
    EXPECT_GE(axis.GetMaxDisplayedValue(), 1.0);
}

TEST(KTChartAxisScaleBranches, AnAxisWithoutSeriesShowsItsOppositesScale)
{
    CKTChartVisualObject chart;
    auto* primary = new OppositePairAxis(-1);
    auto* secondary = new OppositePairAxis(-1);
    chart.AddAxis(primary);
    chart.AddAxis(secondary);
    primary->m_pOpposite = secondary;
    secondary->m_pOpposite = primary;
    for (OppositePairAxis* axis : {primary, secondary}) {
        axis->SetLength(300.0);
        axis->m_pPerpendicularAxis = chart.GetChartAxis(2);
    }
    // Only the primary axis gets a format, so the equality below shows that it was carried over.
    primary->m_strDataFormat = "%.1f";
    auto* series = new CKTChartSeries;
    chart.AddSeries(series);
    series->SetAxes(chart.GetChartAxis(2), primary, nullptr);
    for (double v : {3.0, 97.0, 40.0}) series->AddDataPoint(v);

    // The primary axis goes first, because the other one takes over its finished scale. With no
    // series of its own the secondary returns FALSE from CalcMinMaxValues, yet after
    // CalcMajorMinorUnits it holds the primary's data range 3..97 as well as its displayed range,
    // unit, count and format.
    ASSERT_TRUE(primary->CalcMinMaxValues());
    primary->CalcMajorMinorUnits(nullptr);
    EXPECT_FALSE(secondary->CalcMinMaxValues());
    secondary->CalcMajorMinorUnits(nullptr);
    EXPECT_EQ(secondary->GetMinimum(), 3.0);
    EXPECT_EQ(secondary->GetMaximum(), 97.0);
    EXPECT_EQ(secondary->GetMinDisplayedValue(), primary->GetMinDisplayedValue());
    EXPECT_EQ(secondary->GetMaxDisplayedValue(), primary->GetMaxDisplayedValue());
    EXPECT_EQ(secondary->GetMajorUnit(), primary->GetMajorUnit());
    EXPECT_EQ(secondary->GetMajorIntervalCount(), primary->GetMajorIntervalCount());
    EXPECT_EQ(secondary->m_strDataFormat, primary->m_strDataFormat);
    // Two empty scales would be equal too; this rules them out.
    EXPECT_GT(secondary->GetMaxDisplayedValue(), 0.0);
}

TEST(KTChartAxisScaleBranches, SeriesStackedToPercentEndAtExactlyHundred)
{
    struct Row {
        const char* why;
        double low, high;
        double minimum, maximum;
    } rows[] = {
        {"a maximum of 99.9", 0.0, 99.9, 0.0, 100.0},
        {"a minimum of -99.9", -99.9, 50.0, -100.0, 50.0},
        {"a tiny minimum", 1e-8, 99.99, 0.0, 100.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // The data range comes from m_low and m_high, not from the single point of 10. A high of
        // 99.9 has to become 100, a low of -99.9 becomes -100 and 1e-8 becomes 0, while the 50 of
        // the second row stays 50.
        CustomRangeChart chart;
        auto* axis = new TestValueAxis(-1);
        chart.AddAxis(axis);
        axis->SetLength(300.0);
        axis->m_pPerpendicularAxis = chart.GetChartAxis(2);
        auto* series = new CKTChartSeries;
        chart.AddSeries(series);
        series->m_nType = 3;
        series->SetAxes(chart.GetChartAxis(2), axis, nullptr);
        series->AddDataPoint(10.0);
        chart.m_low = row.low;
        chart.m_high = row.high;
        // A zoom and fixed ends that the rule clears first.
        axis->SaveState();
        axis->SetMaxDisplayedValue(40.0, FALSE);
        ASSERT_TRUE(axis->CalcMinMaxValues());
        EXPECT_FALSE(axis->IsStateSaved());
        EXPECT_EQ(axis->GetMinimum(), row.minimum);
        EXPECT_EQ(axis->GetMaximum(), row.maximum);
        axis->CalcMajorMinorUnits(nullptr);
        EXPECT_EQ(axis->GetMinDisplayedValue(), row.minimum);
        // An axis that reaches 100 must end exactly there, so the unit has to divide the whole
        // span and count times unit must equal it. The row that ends at 50 is only required to
        // enclose its data.
        if (row.maximum == 100.0) {
            EXPECT_EQ(axis->GetMaxDisplayedValue(), 100.0);
            EXPECT_TRUE(IsWholeUnitMultiple(100.0 - row.minimum, axis->GetMajorUnit()));
            ExpectNearRelative(axis->GetMajorIntervalCount() * axis->GetMajorUnit(), 100.0 - row.minimum);
        } else {
            EXPECT_GE(axis->GetMaxDisplayedValue(), row.high);
        }
    }
}

TEST(KTChartAxisScaleBranches, DatesTakeTheSmallestDistanceAsUnit)
{
    constexpr double kDay = 45000.0;
    CKTChartVisualObject chart;
    auto* axis = new SizedXAxis;
    chart.AddAxis(axis);
    axis->SetLength(400.0);
    axis->m_bFormatAsDate = 1;
    auto* series = new CKTChartSeries;
    chart.AddSeries(series);
    series->SetAxes(axis, chart.GetChartAxis(0), nullptr);
    // The first argument is the Y value, the second the date on the X axis. The dates lie 1 apart,
    // so the unit is 1 and the axis shows one unit more on either side: kDay..kDay + 4 becomes
    // kDay - 1..kDay + 5.
    for (int d = 0; d < 5; ++d) series->AddDataPoint(10.0 + d, kDay + d, nullptr);
    ASSERT_TRUE(axis->CalcMinMaxValues());
    axis->CalcMajorMinorUnits(nullptr);
    EXPECT_EQ(axis->GetMajorUnit(), 1.0);
    EXPECT_EQ(axis->GetMinDisplayedValue(), kDay - 1.0);
    EXPECT_EQ(axis->GetMaxDisplayedValue(), kDay + 5.0);
}

TEST(KTChartAxisScaleBranches, AnIndexedSeriesAxisRunsOverItsIndexes)
{
    CKTChartVisualObject chart;
    auto* axis = new SizedXAxis;
    chart.AddAxis(axis);
    axis->SetLength(400.0);
    auto* series = new CKTChartSeries;
    chart.AddSeries(series);
    series->SetAxes(axis, chart.GetChartAxis(0), nullptr);
    // The X values run from 1000 to 1343, so a range of 0..49 can come only from the indexes.
    for (int i = 0; i < 50; ++i) series->AddDataPoint(i * 0.5, 1000.0 + 7.0 * i, nullptr);
    series->SetIndexMode(TRUE);
    axis->SetIndexed(series);
    ASSERT_TRUE(axis->CalcMinMaxValues());
    EXPECT_EQ(axis->GetMinimum(), 0.0);
    EXPECT_EQ(axis->GetMaximum(), 49.0);
    EXPECT_EQ(axis->GetMaxIntervalCount(), CKTChartAxis::kMaxIntervalsUnlimited);
    // Whole multiples of the fixed unit 5 would end at 50; the scroll range must still stop at the
    // last index.
    ASSERT_TRUE(axis->SetMajorUnit(5.0, TRUE));
    axis->CalcMajorMinorUnits(nullptr);
    EXPECT_EQ(axis->GetMinScrollValue(), 0.0);
    EXPECT_EQ(axis->GetMaxScrollValue(), 49.0);
}

TEST(KTChartAxisScaleBranches, TheDepthAxisHasARowPerSeries)
{
    struct Row {
        const char* why;
        // In these rows mode 1 puts the series into one shared row, while mode 2 gives a row to
        // each series or stack.
        int depthRowMode;
        std::vector<int> groupings;  // one series each
        BOOL betweenTickMarks;
        // Rows are numbered from 1, so three rows give 1..3. Data between tick marks need one more
        // position after the last row, hence 1..4. The shared row is the exception with 0..1.
        double minimum, maximum;
        int maxIntervals;
    } rows[] = {
        {"one depth row", 1, {1, 1, 1}, TRUE, 0.0, 1.0, 1},
        {"three rows", 2, {1, 1, 1}, FALSE, 1.0, 3.0, 3},
        {"three rows, data between tick marks", 2, {1, 1, 1}, TRUE, 1.0, 4.0, 4},
        // The two stacked series share the second row.
        {"stacked series count their largest row + 1", 2, {1, 2, 2}, FALSE, 1.0, 2.0, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        CKTChartVisualObject chart;
        chart.m_Category = 21;
        chart.GetDiagram3D()->m_depthRowMode = row.depthRowMode;
        for (int grouping : row.groupings) {
            CKTChartSeries* series = chart.CreateSeries(21, grouping);
            chart.AddSeries(series);
            for (double v : {4.0, 7.0}) series->AddDataPoint(v);
        }
        CKTChartAxis* z = chart.GetChartAxis(4);
        ASSERT_NE(z, nullptr);
        z->m_bDisplayDataBetweenTickMarks = row.betweenTickMarks;
        ASSERT_TRUE(z->CalcMinMaxValues());
        EXPECT_EQ(z->GetMinimum(), row.minimum);
        EXPECT_EQ(z->GetMaximum(), row.maximum);
        EXPECT_EQ(z->GetMaxIntervalCount(), row.maxIntervals);
        EXPECT_EQ(z->IsAxisVisible(), row.depthRowMode != 1);  // one shared row: no depth axis
    }
}

TEST(KTChartAxisScaleBranches, DepthRowsAreNamedAfterTheirSeries)
{
    CKTChartVisualObject chart;
    chart.m_Category = 21;
    chart.GetDiagram3D()->m_depthRowMode = 2;
    for (const char* name : {"North", "South"}) {
        CKTChartSeries* series = chart.CreateSeries(21, 1);
        chart.AddSeries(series);
        series->m_strName = name;
        series->AddDataPoint(3.0);
    }
    CKTChartAxis* z = chart.GetChartAxis(4);
    ASSERT_TRUE(z->CalcMinMaxValues());
    CString first, second, beyond;
    // Depth values are row numbers from 1, and the first series added names row 1. Value 3 has no
    // series, so its label falls back to the number.
    z->GetDisplayedLabel(1.0, first);
    z->GetDisplayedLabel(2.0, second);
    z->GetDisplayedLabel(3.0, beyond);
    EXPECT_STREQ(first, "North");
    EXPECT_STREQ(second, "South");
    EXPECT_STREQ(beyond, "3");
}

TEST(KTChartAxisScaleBranches, AnIndexedAxisPansByWholeIndexes)
{
    CKTChartVisualObject chart;
    auto* axis = new SizedXAxis;
    chart.AddAxis(axis);
    axis->SetLength(400.0);
    auto* series = new CKTChartSeries;
    chart.AddSeries(series);
    series->SetAxes(axis, chart.GetChartAxis(0), nullptr);
    for (int i = 0; i < 50; ++i) series->AddDataPoint(i * 0.5, 1000.0 + 7.0 * i, nullptr);
    series->SetIndexMode(TRUE);
    axis->SetIndexed(series);
    ASSERT_TRUE(axis->CalcMinMaxValues());
    ASSERT_TRUE(axis->SetMajorUnit(5.0, TRUE));
    axis->CalcMajorMinorUnits(nullptr);
    // Zooms to 10..20 once the scroll limits are known to be 0..49, which the last row below runs
    // into.
    axis->SetMinDisplayedValue(10.0, TRUE);
    ASSERT_TRUE(axis->SetMaxDisplayedValue(20.0, TRUE));
    struct Row {
        double amount;
        BOOL moved;
        double low, high;
    } rows[] = {
        {2.4, TRUE, 12.0, 22.0},    // two whole indexes
        {0.4, FALSE, 12.0, 22.0},   // below half an index: nothing
        {-2.6, TRUE, 9.0, 19.0},    // three back
        {100.0, TRUE, 39.0, 49.0},  // stops at the last index
    };
    // The rows build on one another, each starting from the range the one before left. Amounts are
    // rounded to whole indexes: 2.4 moves 10..20 by 2, and -2.6 moves 12..22 by -3. The request
    // for 100 is cut to 30, so the width of 10 is kept and the range ends at 49.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.amount);
        EXPECT_EQ(axis->ScrollBy(row.amount, TRUE), row.moved);
        EXPECT_EQ(axis->GetMinDisplayedValue(), row.low);
        EXPECT_EQ(axis->GetMaxDisplayedValue(), row.high);
    }
}
