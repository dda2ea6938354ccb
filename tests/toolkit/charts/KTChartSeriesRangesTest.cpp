// Value ranges by grouping, the stack sums, the visible window and the
// screen positions of a series, and the same results from both storages.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ChartTestSupport.h"
#include "RecordingGraphicsManager.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartLongSeries.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

// Marks a point without a value. NAN is not equal even to itself, so it has to be found with
// std::isnan and not with ==.
constexpr double kEmpty = NAN;

// One row of the stacking table: the input values and, for every series, the expected minimum and
// maximum and the top and base of each point in axis values. The arrays have room for 3 series of
// 4 points; seriesCount and pointCount tell how much of them is in use, and entries beyond that
// are not read.
struct StackScenario {
    const char* name;
    int grouping;
    int kind;
    int seriesCount;
    int pointCount;
    double values[3][4];
    double ranges[3][2];
    double tops[3][4];
    double bases[3][4];
};

#include "generated/series_stacks_table.inc"

// A chart of 400 by 300 whose series get a test renderer of a chosen kind. The tests fill the
// series first and call Layout afterwards, since screen positions depend on the axes, and the axes
// on the values.
struct RangeFixture : ::testing::Test {
    RangeFixture() { chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0)); }
    CKTChartSeries* NewSeries(int kind = CKTBaseChartImpl::kGeneric)
    {
        // The index equal to the current count is one past the last series, so this call has to
        // supply a new one; the result is used without a null check.
        CKTChartSeries* s = chart.GetSeries(chart.GetSeriesCount(TRUE), TRUE);
        s->SetChartImpl(new TestChartImpl(nullptr, kind));
        return s;
    }
    // Lays the chart out (axes placed), then the series' own positions.
    void Layout()
    {
        chart.RecalcLayout(&gm);
        for (int i = 0; i < chart.GetSeriesCount(TRUE); ++i) chart.SeriesAt(i)->RecalcScreenPositions(CKTRect());
    }
    RecordingGraphicsManager gm;
    CKTChartVisualObject chart;
};

}  // namespace

TEST(KTChartSeriesRanges, SimpleFolds)
{
    CKTChartSeries s;
    EXPECT_TRUE(s.GetMinValue(CHART_VALUE_Y).isEmpty);
    // The first value sets both ends of the range. If the maximum started from 0, it would wrongly
    // stay 0 here.
    s.UpdateMinMaxValue(CKTChartValue(-3.0), CHART_VALUE_Y, 0);
    EXPECT_EQ(s.GetMinValue(CHART_VALUE_Y).value, -3.0);
    EXPECT_EQ(s.GetMaxValue(CHART_VALUE_Y).value, -3.0);
    s.UpdateMinMaxValue(CKTChartValue(5.0), CHART_VALUE_Y, 1);
    // Values that are not finite leave the range as it was, -3 to 5; one infinity let in would
    // make it useless for scaling an axis.
    for (double bad : {NAN, INFINITY, -INFINITY}) s.UpdateMinMaxValue(CKTChartValue(bad), CHART_VALUE_Y, 2);
    EXPECT_EQ(s.GetMinValue(CHART_VALUE_Y).value, -3.0);
    EXPECT_EQ(s.GetMaxValue(CHART_VALUE_Y).value, 5.0);
    EXPECT_TRUE(s.GetMinValue(7).isEmpty);
    s.SetIndexMode(TRUE);
    // In index mode the X range is folded from the point index, the last argument, and the passed
    // value is ignored: 100 at index 4 gives 4.
    s.UpdateMinMaxValue(CKTChartValue(100.0), CHART_VALUE_X, 4);
    EXPECT_EQ(s.GetMaxValue(CHART_VALUE_X).value, 4.0);
    s.ResetMinMaxValues();
    EXPECT_TRUE(s.GetMinValue(CHART_VALUE_Y).isEmpty);
    EXPECT_FALSE(s.HasXValues());
}

TEST(KTChartSeriesRanges, RangeGrouping)
{
    CKTChartSeries s(nullptr, 8, 4);
    // The range of such a point runs from Y to Y plus size, 10 to 10 + 5 = 15, and X stays an
    // ordinary X value.
    s.AddDataPoint(new CKTChartDataPoint(CString(), 2.0, 10.0, 5.0));  // X 2, size 5
    EXPECT_EQ(s.GetMinValue(CHART_VALUE_Y).value, 10.0);
    EXPECT_EQ(s.GetMaxValue(CHART_VALUE_Y).value, 15.0);
    EXPECT_EQ(s.GetMaxValue(CHART_VALUE_X).value, 2.0);

    CKTChartSeries extent(nullptr, 8, 4);
    // This overload takes Y before X. The X of 4 is used up as the extent, 10 + 4 = 14, and so the
    // series reports no X values.
    extent.AddDataPoint(10.0, 4.0, nullptr);  // no size: X is the extent
    EXPECT_EQ(extent.GetMinValue(CHART_VALUE_Y).value, 10.0);
    EXPECT_EQ(extent.GetMaxValue(CHART_VALUE_Y).value, 14.0);
    EXPECT_FALSE(extent.HasXValues());
}

TEST_F(RangeFixture, StackTables)
{
    for (const StackScenario& sc : kStackScenarios) {
        // Index -1 removes all series. The scenarios share one chart, and series left from the
        // previous row would join the stacks of this one.
        chart.RemoveSeries(-1, TRUE);
        chart.m_Type = sc.grouping;
        std::vector<CKTChartSeries*> series;
        for (int k = 0; k < sc.seriesCount; ++k) {
            CKTChartSeries* s = NewSeries(sc.kind);
            for (int i = 0; i < sc.pointCount; ++i) {
                const double v = sc.values[k][i];
                // The gap is added through the call for empty points, not as a NAN value, which
                // EmptyOneAndNonFinitePoints covers.
                if (std::isnan(v)) s->AddEmptyDataPoint(static_cast<DWORD_PTR>(0));
                else s->AddDataPoint(v);
            }
            series.push_back(s);
        }
        // A stacked range depends on the other series as well, so the ranges are computed again
        // once all of them are filled. The layout comes after that because it places the points on
        // axes scaled by these ranges.
        for (CKTChartSeries* s : series) s->RecalcMinMaxValues();
        Layout();
        const CKTChartAxis* x = chart.GetChartAxis(2);
        const CKTChartAxis* y = chart.GetChartAxis(0);
        for (int k = 0; k < sc.seriesCount; ++k) {
            SCOPED_TRACE(std::string(sc.name) + " series " + std::to_string(k));
            EXPECT_DOUBLE_EQ(series[k]->GetMinValue(CHART_VALUE_Y).value, sc.ranges[k][0]);
            EXPECT_DOUBLE_EQ(series[k]->GetMaxValue(CHART_VALUE_Y).value, sc.ranges[k][1]);
            for (int i = 0; i < sc.pointCount; ++i) {
                // Each data point has two screen points, 0 for its top and 1 for its base; the
                // count must be right before they are read.
                ASSERT_EQ(series[k]->GetScreenPointCount(i), 2) << i;
                const CKTPoint top = series[k]->GetScreenPoint(i, 0);
                const CKTPoint base = series[k]->GetScreenPoint(i, 1);
                // These series have no X values, so point i stands at i + 1 on the X axis: the
                // first one at 1, not at 0.
                EXPECT_NEAR(top.x, x->ValueToPoint(i + 1.0), 1e-9) << i;
                EXPECT_NEAR(top.y, y->ValueToPoint(sc.tops[k][i]), 1e-9) << i;
                EXPECT_NEAR(base.y, y->ValueToPoint(sc.bases[k][i]), 1e-9) << i;
            }
        }
    }
}

TEST_F(RangeFixture, StackedFoldOfOppositeBars)
{
    chart.m_Type = 2;
    CKTChartSeries* a = NewSeries(CKTBaseChartImpl::kBar);
    CKTChartSeries* b = NewSeries(CKTBaseChartImpl::kBar);
    a->AddDataPoint(2.0);
    b->AddDataPoint(-3.0);
    // Bars of opposite sign do not add up: a plain sum would put the second bar at 2 - 3 = -1, but
    // it keeps its own -3, and the first keeps 2.
    EXPECT_EQ(b->GetMinValue(CHART_VALUE_Y).value, -3.0);
    EXPECT_EQ(b->GetMaxValue(CHART_VALUE_Y).value, -3.0);
    a->RecalcMinMaxValues();
    EXPECT_EQ(a->GetMinValue(CHART_VALUE_Y).value, 2.0);
    EXPECT_EQ(a->GetMaxValue(CHART_VALUE_Y).value, 2.0);
    // A hidden series or another stack group takes no part.
    CKTChartSeries* other = NewSeries(CKTBaseChartImpl::kBar);
    // The group is changed before the point is added, so that -10 never enters the stack of the
    // other two. If it counted there, b would not stay at -3.
    other->m_nStackGroupId = 1;
    other->AddDataPoint(-10.0);
    b->RecalcMinMaxValues();
    EXPECT_EQ(b->GetMinValue(CHART_VALUE_Y).value, -3.0);
}

TEST_F(RangeFixture, FixedXWindowFoldsOnlyItsPoints)
{
    CKTChartSeries* s = NewSeries();
    // Y is ten times X, so a wrong window shows at once in the range: X 10 to 20 must give Y 100
    // to 200.
    for (int i = 0; i < 30; ++i) s->AddDataPoint(i * 10.0, static_cast<double>(i), nullptr);
    CKTChartAxis* x = chart.GetChartAxis(2);
    ASSERT_TRUE(x->SetDisplayRange(10.0, 20.0, 5.0));
    s->RecalcMinMaxValues();
    EXPECT_EQ(s->GetMinValue(CHART_VALUE_Y).value, 100.0);
    EXPECT_EQ(s->GetMaxValue(CHART_VALUE_Y).value, 200.0);
    // The index range reaches one point past the window on either side, 10 - 1 = 9 and 20 + 1 =
    // 21. The values of these two neighbours, 90 and 210, must still stay out of the minimum and
    // maximum above.
    EXPECT_EQ(s->GetFirstRangeIndex(), 9);
    EXPECT_EQ(s->GetLastRangeIndex(), 21);
}

TEST_F(RangeFixture, EmptyOneAndNonFinitePoints)
{
    // The second member is the number of points that count as non-empty: NAN and both infinities
    // do not, while 1e300 is huge but finite and does.
    struct Row {
        std::vector<double> values;
        int drawn;
    } rows[] = {{{}, 0}, {{5.0}, 1}, {{NAN, NAN}, 0}, {{INFINITY, 1.0, -INFINITY}, 1}, {{-1e300, 1e300}, 2}};
    for (const Row& r : rows) {
        chart.RemoveSeries(-1, TRUE);
        CKTChartSeries* s = NewSeries();
        for (double v : r.values) s->AddDataPoint(v);
        Layout();
        int drawn = 0;
        for (int i = 0; i < s->GetDataPointCount(); ++i) {
            if (!s->IsDataPointEmpty(i)) ++drawn;
            const CKTPoint p = s->GetScreenPoint(i);
            // Empty points are checked too: their position must be finite as well, even in a
            // series where no point has a value.
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        }
        EXPECT_EQ(drawn, r.drawn) << r.values.size();
    }
}

TEST_F(RangeFixture, LogAxisGaps)
{
    CKTChartSeries* s = NewSeries();
    // 0 and -5 have no logarithm. They become empty points on the log axis, and the smallest
    // positive value is 10 although the smallest value is -5.
    for (double v : {0.0, -5.0, 10.0, 100.0}) s->AddDataPoint(v);
    CKTChartAxis* y = chart.GetChartAxis(0);
    ASSERT_TRUE(y->SetLogScale(TRUE, 10.0));
    EXPECT_EQ(s->GetMinPositiveValue(CHART_VALUE_Y).value, 10.0);
    Layout();
    EXPECT_TRUE(s->IsDataPointEmpty(0));
    EXPECT_TRUE(s->IsDataPointEmpty(1));
    EXPECT_FALSE(s->IsDataPointEmpty(2));
    EXPECT_NEAR(s->GetScreenPoint(2).y, y->ValueToPoint(10.0), 1e-9);
    // The check above would also pass on an axis that maps everything to one spot; this one makes
    // sure that 1 and 10 lie apart.
    EXPECT_NE(s->GetScreenPoint(2).y, y->ValueToPoint(1.0));
}

TEST_F(RangeFixture, StoragesAgree)
{
    // The NAN at index 3 leaves seven of the eight points with a value, and it must be a gap in
    // every storage.
    const std::vector<double> values = {3.0, -1.0, 4.0, NAN, 5.0, 9.0, 2.0, 6.0};
    CKTChartSeries* objects = NewSeries();
    for (double v : values) objects->AddDataPoint(v);
    CKTChartSeries* bulk = NewSeries();
    bulk->AddDataPoints(values);
    CKTChartSeries* optimized = NewSeries();
    optimized->AddDataPointsOptimized(values);
    // The optimized series put the X axis into index mode: the others follow.
    objects->SetIndexMode(TRUE);
    bulk->SetIndexMode(TRUE);
    optimized->SetIndexMode(TRUE);
    auto* longData = new CKTChartLongSeries(&chart, 0, 0);
    chart.AddSeries(longData);
    longData->AddDataPoints(values);
    Layout();
    // Long data: the same numbers, and one screen point per non-empty point
    // when every point has a pixel column of its own.
    ASSERT_EQ(longData->GetDataPointCount(), objects->GetDataPointCount());
    EXPECT_EQ(longData->GetMinValue(CHART_VALUE_Y).value, objects->GetMinValue(CHART_VALUE_Y).value);
    EXPECT_EQ(longData->GetMaxValue(CHART_VALUE_Y).value, objects->GetMaxValue(CHART_VALUE_Y).value);
    std::vector<CKTPoint> shown;
    for (int i = 0; i < objects->GetDataPointCount(); ++i) {
        EXPECT_EQ(longData->IsDataPointEmpty(i), objects->IsDataPointEmpty(i)) << i;
        // The reduced array has no entry for the gap, so its indexes shift: the point at index 4
        // is entry 3 there. Collecting the non-empty positions first gives both lists the same
        // order.
        if (!objects->IsDataPointEmpty(i)) shown.push_back(objects->GetScreenPoint(i));
    }
    const CKTPointsArray& reduced = longData->GetScreenPoints();
    ASSERT_EQ(reduced.GetSize(), static_cast<INT_PTR>(shown.size()));
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_NEAR(reduced[i].x, shown[i].x, 1e-9) << i;
        EXPECT_NEAR(reduced[i].y, shown[i].y, 1e-9) << i;
    }
    for (CKTChartSeries* s : {bulk, optimized}) {
        ASSERT_EQ(s->GetDataPointCount(), objects->GetDataPointCount());
        EXPECT_EQ(s->GetMinValue(CHART_VALUE_Y).value, objects->GetMinValue(CHART_VALUE_Y).value);
        EXPECT_EQ(s->GetMaxValue(CHART_VALUE_Y).value, objects->GetMaxValue(CHART_VALUE_Y).value);
        for (int i = 0; i < objects->GetDataPointCount(); ++i) {
            EXPECT_EQ(s->IsDataPointEmpty(i), objects->IsDataPointEmpty(i)) << i;
            // Exact equality is asked for here, not the 1e-9 allowed for the long data: both
            // storages must come to the very same position.
            EXPECT_EQ(s->GetScreenPoint(i), objects->GetScreenPoint(i)) << i;
            const CKTChartValue a = s->GetValue(i, CHART_VALUE_Y), b = objects->GetValue(i, CHART_VALUE_Y);
            // The gap holds NAN in both series, and since NAN == NAN is false it needs the second
            // condition.
            EXPECT_TRUE(a.value == b.value || (std::isnan(a.value) && std::isnan(b.value))) << i;
        }
    }
}

TEST_F(RangeFixture, TheVisibleIndexWindowStaysWithinThePoints)
{
    // Display ranges before, across and past the points of an indexed
    // series: the visible window never leaves 0 .. n - 1.
    struct Row {
        // For 4 to 50 the first index is 3, one before the low end, and the last stops at 9, the
        // final point. For 20 to 30, past all points, both ends fall on 9, so the window holds one
        // point and is not inverted.
        double low, high;
        int first, last;
    } rows[] = {
        {-5.0, 3.0, 0, 3},  // shown from 0: an indexed axis starts at 0 at the least
        {4.0, 50.0, 3, 9},
        {20.0, 30.0, 9, 9},
        {0.0, 9.0, 0, 9},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.low << ".." << r.high);
        chart.RemoveSeries(-1, TRUE);
        CKTChartSeries* s = NewSeries();
        for (int i = 0; i < 10; ++i) s->AddDataPoint(i * 10.0);
        s->SetIndexMode(TRUE);
        CKTChartAxis* x = s->GetAxis(0);
        ASSERT_NE(x, nullptr);
        ASSERT_TRUE(x->SetDisplayRange(r.low, r.high, 1.0));
        EXPECT_EQ(s->GetFirstVisibleIndex(), r.first);
        EXPECT_EQ(s->GetLastVisibleIndex(), r.last);
        // The range indexes are computed by this call, and they must keep 0 <= first <= last <= 9
        // even when the display range lies wholly past the data.
        s->RecalcMinMaxValues();
        EXPECT_GE(s->GetFirstRangeIndex(), 0);
        EXPECT_LE(s->GetFirstRangeIndex(), s->GetLastRangeIndex());
        EXPECT_LE(s->GetLastRangeIndex(), 9);
    }
}
