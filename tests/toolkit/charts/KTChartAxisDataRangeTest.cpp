// The data range an axis gathers from the chart's series, and the scale
// over it, on hostile data: no series, one point, only NaN or infinite
// values, huge ranges, logarithmic axes holding 0 and negative values.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>

#include "AxisTestSupport.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

// A chart whose value axis is a test axis 300 pixels long (id 11).
struct ChartWithValueAxis {
    CKTChartVisualObject chart;
    // Created with new and handed to the chart in the constructor below. The pointer kept here is
    // for the tests to query; this struct has no delete for it.
    TestValueAxis* axis = new TestValueAxis(-1);

    ChartWithValueAxis()
    {
        chart.AddAxis(axis);
        axis->SetLength(300.0);
        // The partner axis is wired by hand to the chart's own axis 2, the same axis AddSeries
        // pairs with the test axis, so the two refer to one X axis.
        axis->m_pPerpendicularAxis = chart.GetChartAxis(2);
    }
    CKTChartSeries* AddSeries(std::initializer_list<double> values)
    {
        auto* series = new CKTChartSeries;
        chart.AddSeries(series);
        series->SetAxes(chart.GetChartAxis(2), axis, nullptr);
        for (double v : values) series->AddDataPoint(v);
        return series;
    }
    BOOL Scale()
    {
        // The result tells whether a data range was found. The units are computed even after
        // FALSE, so that a test can check that the scale stays uncomputed without a range.
        const BOOL found = axis->CalcMinMaxValues();
        axis->CalcMajorMinorUnits(nullptr);
        return found;
    }
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

void ExpectFiniteScale(const CKTChartAxis& axis)
{
    // The finiteness checks are needed beside the order check: -infinity to +infinity would pass
    // EXPECT_LE on its own.
    EXPECT_TRUE(std::isfinite(axis.GetMajorUnit()));
    EXPECT_TRUE(std::isfinite(axis.GetMinorUnit()));
    EXPECT_TRUE(std::isfinite(axis.GetMinDisplayedValue()));
    EXPECT_TRUE(std::isfinite(axis.GetMaxDisplayedValue()));
    EXPECT_LE(axis.GetMinDisplayedValue(), axis.GetMaxDisplayedValue());
}

}  // namespace

TEST(KTChartAxisDataRange, NoSeriesOrOnlyNonFiniteValuesGiveNoRange)
{
    struct Row {
        const char* why;
        // Each braced list initialises this member directly inside the array, so its backing
        // values live as long as rows does.
        std::initializer_list<double> values;
        bool addSeries;
    } rows[] = {
        {"no series", {}, false},
        {"a series without points", {}, true},
        {"only NaN", {kNaN, kNaN}, true},
        {"only infinities", {kInf, -kInf, kNaN}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        ChartWithValueAxis c;
        // Keeps a chart without the added series apart from one whose series holds no points; both
        // must end without a range.
        if (row.addSeries) c.AddSeries(row.values);
        EXPECT_FALSE(c.Scale());
        EXPECT_FALSE(c.axis->IsScaleComputed());
        EXPECT_EQ(c.axis->GetMinimum(), 0.0);
        EXPECT_EQ(c.axis->GetMaximum(), 0.0);
    }
}

TEST(KTChartAxisDataRange, FiniteValuesMakeTheRange)
{
    struct Row {
        const char* why;
        std::initializer_list<double> values;
        BOOL log;
        // Near 1e18 neighbouring doubles are 128 apart, so 1e18 + 100 is stored as 1e18 + 128.
        // Input and expectation use the same expression and therefore still compare equal.
        double minimum, maximum;
    } rows[] = {
        {"one point", {42.0}, FALSE, 42.0, 42.0},
        {"NaN and infinities are skipped", {kNaN, 3.0, kInf, -7.0, -kInf}, FALSE, -7.0, 3.0},
        {"a huge range", {-1e300, 1e300}, FALSE, -1e300, 1e300},
        {"near 1e18 with a spread of 100", {1e18, 1e18 + 100}, FALSE, 1e18, 1e18 + 100},
        {"log: 0 and negatives are gaps", {0.0, -4.0, 3.0, 5000.0, -1e9}, TRUE, 3.0, 5000.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        ChartWithValueAxis c;
        if (row.log) c.axis->SetLogScale(TRUE);
        c.AddSeries(row.values);
        EXPECT_TRUE(c.Scale());
        // The gathered range must equal the data ends exactly, while the displayed one may be
        // wider, hence LE and GE further down. In the log row 0, -4 and -1e9 drop out, which
        // leaves 3 to 5000.
        EXPECT_EQ(c.axis->GetMinimum(), row.minimum);
        EXPECT_EQ(c.axis->GetMaximum(), row.maximum);
        EXPECT_TRUE(c.axis->IsScaleComputed());
        ExpectFiniteScale(*c.axis);
        EXPECT_LE(c.axis->GetMinDisplayedValue(), row.minimum);
        EXPECT_GE(c.axis->GetMaxDisplayedValue(), row.maximum);
    }
}

TEST(KTChartAxisDataRange, LogAxisWithOnlyGapsHasNoRange)
{
    ChartWithValueAxis c;
    c.axis->SetLogScale(TRUE);
    // All three values are finite, so the logarithmic scale is what rules them out.
    c.AddSeries({0.0, -1.0, -100.0});
    EXPECT_FALSE(c.Scale());
    EXPECT_FALSE(c.axis->IsScaleComputed());
}

TEST(KTChartAxisDataRange, SeveralSeriesWidenTheRangeAndHiddenOnesDoNot)
{
    ChartWithValueAxis c;
    c.AddSeries({5.0, 10.0});
    c.AddSeries({-3.0, 7.0});
    // Hidden after its point was added but before the range is gathered. If it counted, the
    // maximum would be 1000 instead of 10.
    c.AddSeries({1000.0})->m_bVisible = FALSE;
    EXPECT_TRUE(c.axis->CalcMinMaxValues());
    EXPECT_EQ(c.axis->GetMinimum(), -3.0);
    EXPECT_EQ(c.axis->GetMaximum(), 10.0);
}

TEST(KTChartAxisDataRange, FixedEndsSurviveTheDataRange)
{
    ChartWithValueAxis c;
    c.AddSeries({5.0, 10.0});
    // The minimum set here with FALSE holds although the data start at 5; the other end still
    // follows the data to 10.
    c.axis->SetMinDisplayedValue(-50.0, FALSE);
    EXPECT_TRUE(c.axis->CalcMinMaxValues());
    EXPECT_EQ(c.axis->GetMinimum(), -50.0);
    EXPECT_EQ(c.axis->GetMaximum(), 10.0);
}

TEST(KTChartAxisDataRange, TheRangeHookIsIgnoredWhenNotFinite)
{
    CustomRangeChart chart;
    auto* axis = new TestValueAxis(-1);
    chart.AddAxis(axis);
    axis->m_pPerpendicularAxis = chart.GetChartAxis(2);
    // No series is added in this test: the range -2 to 8 comes from these two members.
    chart.m_low = -2.0;
    chart.m_high = 8.0;
    EXPECT_TRUE(axis->CalcMinMaxValues());
    EXPECT_EQ(axis->GetMinimum(), -2.0);
    EXPECT_EQ(axis->GetMaximum(), 8.0);
    // One NaN end rejects the pair as a whole: the call fails, the finite 99 is not taken over,
    // and the earlier -2 to 8 stays.
    chart.m_low = kNaN;
    chart.m_high = 99.0;
    EXPECT_FALSE(axis->CalcMinMaxValues());
    EXPECT_EQ(axis->GetMinimum(), -2.0);
    EXPECT_EQ(axis->GetMaximum(), 8.0);
}

TEST(KTChartAxisDataRange, CategoryAxisCountsPoints)
{
    CKTChartVisualObject chart;
    CKTChartSeries* series = chart.GetSeries(0);
    for (int i = 0; i < 5; ++i) series->AddDataPoint(i * 2.0);
    CKTChartAxis* x = chart.GetChartAxis(2);
    EXPECT_TRUE(x->CalcMinMaxValues());
    EXPECT_FALSE(x->IsValueAxis());
    EXPECT_EQ(x->GetMinimum(), 1.0);
    EXPECT_EQ(x->GetMaximum(), 6.0);  // five categories between tick marks: point count + 1
    EXPECT_EQ(x->GetMaxIntervalCount(), 6);
    x->CalcMajorMinorUnits(nullptr);
    EXPECT_TRUE(x->IsScaleComputed());
    EXPECT_EQ(x->GetMajorUnit(), 1.0);
    EXPECT_EQ(x->GetMinorUnit(), 0.5);
    EXPECT_EQ(x->GetMinDisplayedValue(), 1.0);
    EXPECT_EQ(x->GetMaxDisplayedValue(), 6.0);
    EXPECT_EQ(x->GetMajorIntervalCount(), 5);

    CKTChartAxis* y = chart.GetChartAxis(0);
    y->m_crossType = 3;  // the value axis crosses the categories at -4: their range takes it in
    y->m_dblCrossOtherAxisValue = -4.0;
    // The units alone are computed again. The displayed start moves from 1 to -4, and -4 to 6 by 1
    // gives 10 intervals.
    x->CalcMajorMinorUnits(nullptr);
    EXPECT_EQ(x->GetMinDisplayedValue(), -4.0);
    EXPECT_EQ(x->GetMajorIntervalCount(), 10);
    // The value axis reads the point values 0, 2, 4, 6, 8, not their count.
    EXPECT_TRUE(y->CalcMinMaxValues());
    EXPECT_EQ(y->GetMinimum(), 0.0);
    EXPECT_EQ(y->GetMaximum(), 8.0);
}
