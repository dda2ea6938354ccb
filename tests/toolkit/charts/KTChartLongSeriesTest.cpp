// Long series: values in plain arrays, the reduction of the visible points
// to pixel columns (line and scatter), the historical window, the long-data
// renderer and the series factory's long kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ChartTestSupport.h"
#include "RecordingGraphicsManager.h"
#include "SeriesDrawSupport.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartAxisY.h"
#include "toolkit/charts/KTChartHistoricalLineSeries.h"
#include "toolkit/charts/KTChartLineSeries.h"
#include "toolkit/charts/KTChartLongSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTLongDataChartImpl.h"
#include "toolkit/graphics/KTDrawingSwitches.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One row of the generated table: the reduction settings, the X and Y values to feed in, and the
// screen points, as (x, y) pairs, that must come out. The settings are copied one to one onto the
// series' public members before its data is added.
struct LongReductionScenario {
    const char* name;
    BOOL compact, byColumn, scatter;
    double scatterSize;
    int columnValue;
    std::vector<double> x, y;
    std::vector<std::pair<double, double>> expected;
};

#include "generated/long_reduction_table.inc"

// A value axis placed by hand: from start to end, showing low..high.
class PlacedAxis : public CKTChartAxisY {
public:
    // Built with a null third argument and placed by writing the members directly, so
    // value-to-pixel mapping works with no chart and no layout pass. The displayed limits are
    // written after SetDataRange, so they end as exactly low and high whatever that call leaves in
    // them.
    PlacedAxis(int id, int position, const CKTPoint& start, const CKTPoint& end, double low, double high)
        : CKTChartAxisY(id, position, nullptr)
    {
        m_ptAxisStart = start;
        m_ptAxisEnd = end;
        SetDataRange(low, high);
        m_dblMinDisplayedValue = low;
        m_dblMaxDisplayedValue = high;
    }
};

// Notes whether lines are aligned to pixels when a polyline is drawn.
class AlignmentProbe : public RecordingGraphicsManager {
public:
    // Samples the global switch at the moment of the call, since a renderer may change it just
    // around its drawing. The call is then forwarded, so the normal recording still takes place.
    void DrawLines(const CKTPointsArray& points, const CKTBrush& brush, double width,
                   const CKTStrokeStyle* style) override
    {
        aligned.push_back(KTGetAlignLinesToPixels());
        RecordingGraphicsManager::DrawLines(points, brush, width, style);
    }
    // One entry per DrawLines call, so the length also tells how many polylines were drawn.
    std::vector<BOOL> aligned;
};

// A 400 by 300 chart holding one empty long series. Screen points are read after a layout, so a
// test that changes data or a reduction setting calls Layout() again before it looks at them.
struct LongFixture : ::testing::Test {
    LongFixture()
    {
        chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0));
        series = new CKTChartLongSeries(&chart, 1000, 100);
        chart.AddSeries(series);
    }
    // Fixed axes: X 0..1000 and Y 0..100, so a point's pixel column is known.
    void Layout()
    {
        chart.SetDirty(TRUE);
        chart.RecalcLayout(&gm);
        // The ranges are fixed between two layout passes: the axes are laid out once, then get
        // their set ranges, and the second pass and the series pass work from those. Leaving out
        // the later passes would leave screen points from the earlier ranges.
        for (int i = 0; i < 2; ++i) series->GetAxis(i)->m_bEnableScroll = FALSE;
        series->GetAxis(0)->SetDisplayRange(0.0, 1000.0);
        series->GetAxis(1)->SetDisplayRange(0.0, 100.0);
        chart.RecalcLayout(&gm);
        chart.RecalcSeriesLayout(&gm, TRUE);
    }
    // Screen Y of a data value, taken from the same axis the series uses. It depends on the
    // current layout, so expected values have to be computed after Layout().
    double D(double y) const { return series->GetAxis(1)->ValueToPoint(y, TRUE, TRUE); }
    std::vector<double> ScreenValues() const
    {
        std::vector<double> values;
        const CKTPointsArray& points = series->GetScreenPoints();
        for (INT_PTR i = 0; i < points.GetSize(); ++i) values.push_back(points[i].y);
        return values;
    }
    int Columns() const
    {
        const CKTChartAxis* x = series->GetAxis(0);
        // Both end columns count, hence the + 1, and each end is truncated before subtracting. An
        // axis from 40.6 to 380.2 touches columns 40 to 380, which is 341; truncating the
        // difference 339.6 instead would give 340.
        return static_cast<int>(std::trunc(x->GetAxisEnd().x) - std::trunc(x->GetAxisStart().x)) + 1;
    }
    RecordingGraphicsManager gm;
    CKTChartVisualObject chart;
    CKTChartLongSeries* series = nullptr;
};

}  // namespace

TEST_F(LongFixture, ValuesLiveInArraysWithoutPhantomPoints)
{
    EXPECT_EQ(series->GetDataPointCount(), 0);
    EXPECT_EQ(series->GetDataPointAt(500), nullptr);  // room is not a point
    EXPECT_EQ(series->AddDataPoint(5.0), 0);
    // With no X given, a point's X is its index.
    EXPECT_DOUBLE_EQ(series->GetValue(0, CHART_VALUE_X).value, 0.0);
    EXPECT_DOUBLE_EQ(series->GetValue(0, CHART_VALUE_Y).value, 5.0);
    EXPECT_DOUBLE_EQ(series->GetMinValue(CHART_VALUE_X).value, 0.0);
    ASSERT_NE(series->GetDataPointAt(0), nullptr);
    EXPECT_DOUBLE_EQ(series->GetDataPointAt(0)->GetValue(CHART_VALUE_Y).value, 5.0);
    EXPECT_EQ(series->GetDataPointAt(1), nullptr);
    // The refusal must store nothing: the next point added gets index 1, directly after the first.
    EXPECT_EQ(series->AddEmptyDataPoint(), -1);
    // The value comes first and X second. One explicit X is enough to make HasXValues true.
    EXPECT_EQ(series->AddDataPoint(7.0, 40.0, nullptr), 1);
    EXPECT_TRUE(series->HasXValues());
    EXPECT_DOUBLE_EQ(series->GetValue(1, CHART_VALUE_X).value, 40.0);
    EXPECT_TRUE(series->GetValue(1, CHART_VALUE_SIZE).isEmpty);
    // Index 2 is one past the end. Reading there gives an empty value, while writing to a negative
    // index or to value kind 3 is refused with FALSE.
    EXPECT_TRUE(series->GetValue(2, CHART_VALUE_Y).isEmpty);
    EXPECT_FALSE(series->SetValue(-1, CKTChartValue(1.0), 0));
    EXPECT_FALSE(series->SetValue(0, CKTChartValue(1.0), 3));
}

TEST_F(LongFixture, RemovalsRecomputeTheRangesAndMovesCopy)
{
    series->AddDataPoints({1.0, 100.0, 5.0, 3.0});
    // Value kind 0 is Y here, whereas axis index 0 on a series is X; the two numberings must not
    // be mixed up.
    EXPECT_DOUBLE_EQ(series->GetMaxValue(0).value, 100.0);
    series->RemoveDataPoints(1, 1);
    EXPECT_EQ(series->GetDataPointCount(), 3);
    // Removing the 100 leaves {1, 5, 3}, so the maximum has to shrink to 5. A range that is only
    // ever widened as points arrive would still say 100.
    EXPECT_DOUBLE_EQ(series->GetMaxValue(0).value, 5.0);
    series->RemoveDataPoints(1, -4);  // a negative count removes nothing
    // A start beyond the last point is ignored as well, so the count stays at 3.
    series->RemoveDataPoints(7, 1);
    EXPECT_EQ(series->GetDataPointCount(), 3);
    // Copies three values from index 0 to index 2, growing the array to five. Copying {1, 5, 3}
    // forwards in place would overwrite the 3 with 1 before it is read and end in 1, 5, 1, 5, 1.
    series->MoveDataPoints(0, 2, 3);  // overlapping: the source is read first
    EXPECT_EQ(series->GetDataPointCount(), 5);
    const double expected[] = {1.0, 5.0, 1.0, 5.0, 3.0};
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(series->GetValue(i, 0).value, expected[i]) << i;
    series->RemoveAllDataPoints();
    EXPECT_EQ(series->GetDataPointCount(), 0);
    EXPECT_TRUE(series->GetMinValue(0).isEmpty);
}

TEST_F(LongFixture, NonFiniteValuesStayOutOfRangesAndScreenPoints)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    series->AddDataPoints({1.0, nan, 4.0, inf, 2.0});
    EXPECT_DOUBLE_EQ(series->GetMinValue(0).value, 1.0);
    EXPECT_DOUBLE_EQ(series->GetMaxValue(0).value, 4.0);
    EXPECT_TRUE(series->IsDataPointEmpty(1));
    Layout();
    const CKTPointsArray& points = series->GetScreenPoints();
    // Two of the five values are not finite, so three points remain and the line passes over the
    // gaps.
    EXPECT_EQ(points.GetSize(), 3);
    for (INT_PTR i = 0; i < points.GetSize(); ++i) {
        EXPECT_TRUE(std::isfinite(points[i].x) && std::isfinite(points[i].y));
    }
}

TEST_F(LongFixture, ColumnsKeepTheirExtremesInTheOrderTheDataMoved)
{
    struct Case {
        std::vector<double> y;
        std::vector<double> shown;  // values whose screen coordinates come out, in order
    } cases[] = {
        {{10.0, 90.0, 50.0}, {10.0, 90.0}},
        {{90.0, 10.0, 50.0}, {90.0, 10.0}},
        {{50.2, 50.21}, {50.2}},  // extremes in one pixel: one point
    };
    for (const Case& c : cases) {
        series->RemoveAllDataPoints();
        std::vector<double> x;
        // A step of 0.01 on a 1000-unit axis under 400 pixels wide is less than 0.004 pixel, so
        // the points share a column.
        for (size_t i = 0; i < c.y.size(); ++i) x.push_back(500.0 + 0.01 * i);  // one pixel column
        series->AddDataPoints(c.y, &x);
        Layout();
        std::vector<double> expected;
        for (double v : c.shown) expected.push_back(D(v));
        // The comparison is exact: a kept extreme must carry the very coordinate the axis gives
        // for its value, with no rounding. In the first two cases the closing 50 lies between the
        // extremes and disappears.
        EXPECT_EQ(ScreenValues(), expected);
        const CKTPointsArray& points = series->GetScreenPoints();
        ASSERT_GT(points.GetSize(), 0);
        // The point sits at the middle of the column's X values, not at the X of the extreme it
        // shows: 500.01 for three values and 500.005 for two. The tolerance is far below the 0.004
        // pixel between neighbours, so the difference is noticed.
        EXPECT_NEAR(points[0].x, series->GetAxis(0)->ValueToPoint(500.0 + 0.01 * (c.y.size() - 1) / 2.0, TRUE), 1e-6);
    }
}

TEST_F(LongFixture, CompactReductionGivesOnePointPerColumn)
{
    std::vector<double> y, x;
    // 4000 points over X 0 to 999.75 put about ten or more into each of at most some 400 columns,
    // so each column sees both 20 and 60.
    for (int i = 0; i < 4000; ++i) {
        x.push_back(i / 4.0);
        y.push_back(i % 2 == 0 ? 20.0 : 60.0);
    }
    series->AddDataPoints(y, &x);
    series->m_bCompactReduction = TRUE;
    struct Case {
        int setting;
        // Setting 2 takes the middle of the two extremes, (20 + 60) / 2 = 40, and is held to 1e-6.
        // Setting 3 averages the points, so a column with an odd count leans to one side: six 60s
        // and five 20s give 41.8. Its tolerance equals 5 units.
        double value;
    } cases[] = {{1, 60.0}, {2, 40.0}, {3, 40.0}};  // Y grows upwards: the smaller coordinate is 60
    for (const Case& c : cases) {
        series->m_nColumnValue = c.setting;
        Layout();
        const std::vector<double> values = ScreenValues();
        ASSERT_FALSE(values.empty());
        EXPECT_LE(static_cast<int>(values.size()), Columns());
        // The mean of a column's alternating values stays near the middle.
        const double tolerance = c.setting == 3 ? std::fabs(D(20.0) - D(60.0)) / 8.0 : 1e-6;
        for (double v : values) EXPECT_NEAR(v, D(c.value), tolerance) << c.setting;
    }
    series->m_bCompactReduction = FALSE;
    Layout();
    EXPECT_LE(static_cast<int>(series->GetScreenPoints().GetSize()), 2 * Columns());
    // Without compact reduction a column may give both its extremes, so the total passes one per
    // column but not two.
    EXPECT_GT(static_cast<int>(series->GetScreenPoints().GetSize()), Columns());
}

TEST_F(LongFixture, DataOrderColumnsNeverRunPastTheLast)
{
    std::vector<double> y, x;
    for (int i = 0; i < 5000; ++i) {
        x.push_back(i % 2 == 0 ? 100.0 : 900.0);  // every point opens a new column
        y.push_back(i % 100);
    }
    series->AddDataPoints(y, &x);
    // With merging by column off, columns are opened in data order, so these 5000 jumps ask for
    // far more of them than the plot is wide. The output must still stay within two points per
    // pixel column.
    series->m_bMergeByColumn = FALSE;
    Layout();
    EXPECT_LE(static_cast<int>(series->GetScreenPoints().GetSize()), 2 * Columns());
}

TEST_F(LongFixture, ScatterKeepsDistinctPixels)
{
    series->m_bScatter = TRUE;
    std::vector<double> y, x;
    for (int i = 0; i < 20000; ++i) {
        x.push_back(500.0);
        // The 4000 values are repeated five times, all at one X. A step of 0.02 is under 0.06
        // pixel on an axis shorter than 300 pixels, so no pixel between 10 and 90 is left
        // unoccupied.
        y.push_back(10.0 + (i % 4000) * 0.02);  // 4000 values over 80 units
    }
    series->AddDataPoints(y, &x);
    struct Case {
        BOOL compact;
        double size;
        // A positive "most" asks for exactly that many points; 0 selects the bounds worked out
        // below from the pixel span and the size.
        int most, least;
    } cases[] = {
        {FALSE, 0.0, 0, 0},  // one per occupied pixel
        {TRUE, 0.0, 20000, 20000},  // no distance is below 0: every value
        {TRUE, 5.0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.compact * 10 + c.size);
        series->m_bCompactReduction = c.compact;
        series->m_dblScatterSize = c.size;
        Layout();
        const int n = static_cast<int>(series->GetScreenPoints().GetSize());
        // The + 2 covers partly touched pixels at both ends: a span of 200.4 pixels can reach into
        // 202 of them.
        const int pixels = static_cast<int>(std::fabs(D(10.0) - D(90.0))) + 2;
        if (c.most > 0) {
            EXPECT_EQ(n, c.most);
        } else if (c.size == 0.0) {
            EXPECT_LE(n, pixels);
            EXPECT_GE(n, pixels - 3);
        } else {
            // Points 5 pixels apart fill a 202-pixel span with at most 42. The lower bound of 20
            // allows gaps of up to about twice that distance, as the result depends on which
            // points are met first.
            EXPECT_LE(n, pixels / 5 + 2);
            EXPECT_GE(n, pixels / 10);
        }
    }
}

TEST_F(LongFixture, NearestPoint)
{
    series->AddDataPoints({10.0, 80.0, 30.0}, nullptr);
    std::vector<double> x = {100.0, 500.0, 900.0};
    // The first batch had no X values. Clearing and refilling with explicit ones checks that no
    // index-based X survives the removal.
    series->RemoveAllDataPoints();
    series->AddDataPoints({10.0, 80.0, 30.0}, &x);
    Layout();
    const CKTPointsArray& points = series->GetScreenPoints();
    ASSERT_EQ(points.GetSize(), 3);
    CKTPoint q;
    double vx = 0.0, vy = 0.0;
    // The search goes by horizontal distance: the query lies at Y 0, well away from the point, and
    // still finds it. One pixel is at least 2.5 X units here, hence the wide tolerance on the
    // value.
    ASSERT_TRUE(series->FindNearestPoint(CKTPoint(points[1].x - 1.0, 0.0), q, vx, vy));
    EXPECT_EQ(q, points[1]);
    EXPECT_NEAR(vx, 500.0, 3.0);
    EXPECT_NEAR(vy, 80.0, 1.0);
    // Positions outside the plot are not a failure; they give the first or the last point.
    ASSERT_TRUE(series->FindNearestPoint(CKTPoint(-50.0, 0.0), q, vx, vy));
    EXPECT_EQ(q, points[0]);
    ASSERT_TRUE(series->FindNearestPoint(CKTPoint(9999.0, 0.0), q, vx, vy));
    EXPECT_EQ(q, points[2]);
}

TEST_F(LongFixture, OneLineOrOneSetOfCrossesAndNothingPerPoint)
{
    series->AddDataPoints({10.0, 81.5, 30.0, 60.0});
    // Labels and marker size are requested on purpose, to show that the long-data renderer draws
    // neither for single points of a line.
    series->m_format.m_dataLabelFormat.m_options.m_bShowDataLabel = TRUE;
    series->m_format.m_markerFormat.m_options.m_nSize = 9;
    chart.SetDirty(TRUE);
    BeginRecording(gm);
    chart.OnDraw(&gm, chart.GetRect(), 1);
    std::vector<std::string> log = gm.TakeLog();
    EXPECT_EQ(CountRecorded(log, "DrawLines"), 1);
    EXPECT_EQ(CountRecorded(log, "CrossMarker"), 0);
    EXPECT_EQ(FindRecorded(log, "\"81.5\""), -1);  // no data label

    series->m_bScatter = TRUE;
    series->m_dblScatterSize = 4.0;
    chart.SetScaleRatio(CKTSize(1.5, 1.5));
    chart.SetDirty(TRUE);
    chart.OnDraw(&gm, chart.GetRect(), 1);
    log = gm.TakeLog();
    EXPECT_EQ(CountRecorded(log, "CrossMarker"), 4);
    // The cross's half size follows the scale ratio: 4 * 1.5 = 6.
    EXPECT_GE(FindRecorded(log, "half=6"), 0);
    EXPECT_EQ(CountRecorded(log, "DrawLines"), 0);

    const CKTSize key = series->GetChartImpl()->OnCalcLegendKeySize(series, -1);
    EXPECT_DOUBLE_EQ(key.cx, 28.0 * 1.5);
    EXPECT_DOUBLE_EQ(key.cy, 9.0 * 1.5);
    // A renderer with no series at hand must still answer, with the unscaled width of 28.
    CKTLongDataChartImpl loose;
    EXPECT_DOUBLE_EQ(loose.OnCalcLegendKeySize(nullptr, -1).cx, 28.0);
}

TEST(HistoricalLine, TheWindowScrolls)
{
    CKTChartVisualObject chart;
    auto* history = new CKTChartHistoricalLineSeries(&chart, 4, 3.0);
    chart.AddSeries(history);
    // The window is full from construction, holding four points at the fill value 3.
    EXPECT_EQ(history->GetDataPointCount(), 4);
    EXPECT_DOUBLE_EQ(history->m_dblFillValue, 0.0);  // the options are reset after the fill
    EXPECT_DOUBLE_EQ(history->GetValue(2, 0).value, 3.0);
    // Five values pass through a window of four, so the 1 drops out and 2 to 5 remain. X is the
    // position in the window and does not move with the data.
    for (double v : {1.0, 2.0, 3.0, 4.0, 5.0}) history->AddDataPoint(v);
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(history->GetValue(i, CHART_VALUE_Y).value, i + 2.0);
        EXPECT_DOUBLE_EQ(history->GetValue(i, CHART_VALUE_X).value, i);
    }
    EXPECT_EQ(history->AddDataPoint(9.0, 100.0, nullptr), 3);  // X is ignored
    EXPECT_DOUBLE_EQ(history->GetValue(3, CHART_VALUE_X).value, 3.0);

    history->m_dblFillValue = 7.0;
    // Clearing does not empty the window; it refills every place with the current fill value.
    history->RemoveAllDataPoints();
    EXPECT_EQ(history->GetDataPointCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(history->GetValue(i, 0).value, 7.0);

    // A size of 0 and a negative buffer size are refused and leave the window of four as it was.
    EXPECT_FALSE(history->SetHistorySize(0, TRUE, 1.0));
    EXPECT_FALSE(history->EnableDataBuffer(TRUE, -1));
    EXPECT_EQ(history->GetDataBufferSize(), 4);
    ASSERT_TRUE(history->SetHistorySize(6, FALSE, 0.0));
    EXPECT_EQ(history->GetDataPointCount(), 6);
    EXPECT_DOUBLE_EQ(history->GetValue(5, CHART_VALUE_X).value, 5.0);
}

TEST(HistoricalLine, TheXAxisShowsTheWindowInWholeSteps)
{
    // A positive index width makes the axis's interval fixed, while -1 leaves the axis as it was,
    // fixed or not.
    struct Row {
        int intervalWidth;
        BOOL axisFixedBefore;
        BOOL fixedAfter;
    } rows[] = {{32, FALSE, TRUE}, {-1, FALSE, FALSE}, {-1, TRUE, TRUE}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.intervalWidth);
        CKTChartVisualObject chart;
        auto* history = new CKTChartHistoricalLineSeries(&chart, 5, 0.0);
        chart.AddSeries(history);
        // The chart numbers its axes differently from the series: 2 is X and 0 is Y here, while
        // SetAxis below takes 0 for X and 1 for Y.
        CKTChartAxis* x = chart.GetChartAxis(2);
        CKTChartAxis* y = chart.GetChartAxis(0);
        ASSERT_NE(x, nullptr);
        x->SetFixedIntervalWidth(10, -1);  // no fixed width yet
        if (row.axisFixedBefore) x->SetFixedIntervalWidth(12, 1);
        x->m_nDataDisplayKind = 0;
        // Set before SetAxes, because binding the axes is what passes the width on. The display
        // kind is cleared first for the same reason: the 4 must come from the binding.
        history->m_nIndexIntervalWidth = row.intervalWidth;
        history->SetAxes(x, y, nullptr);
        EXPECT_EQ(x->m_nDataDisplayKind, 4);
        EXPECT_EQ(y->m_nDataDisplayKind, 0);
        EXPECT_EQ(x->IsFixedIntervalWidth(), row.fixedAfter);
        EXPECT_DOUBLE_EQ(x->GetMinScrollValue(), 0.0);
        // Five points have indices 0 to 4, so the scroll range ends at the size less one.
        EXPECT_DOUBLE_EQ(x->GetMaxScrollValue(), 4.0);
        // Binding the X axis alone marks it too.
        x->m_nDataDisplayKind = 0;
        history->SetAxis(x, 0);
        EXPECT_EQ(x->m_nDataDisplayKind, 4);
        y->m_nDataDisplayKind = 0;
        history->SetAxis(y, 1);
        EXPECT_EQ(y->m_nDataDisplayKind, 0);
    }
    // A plain series' data buffer shows its window the same way.
    CKTChartVisualObject chart;
    CKTChartSeries* plain = chart.GetSeries(0, TRUE);
    ASSERT_TRUE(plain->EnableDataBuffer(TRUE, 3));
    EXPECT_EQ(plain->GetAxis(0)->m_nDataDisplayKind, 4);
}

TEST(SeriesFactory, MakesTheLongKinds)
{
    CKTChartVisualObject chart;
    // The made series is not added to the chart, so the test deletes it itself.
    CKTChartSeries* made = chart.CreateSeries(14, 0);
    auto* longSeries = dynamic_cast<CKTChartLongSeries*>(made);
    ASSERT_NE(longSeries, nullptr);
    EXPECT_EQ(longSeries->GetDataPointCount(), 0);
    EXPECT_NE(dynamic_cast<CKTLongDataChartImpl*>(longSeries->GetChartImpl()), nullptr);
    EXPECT_FALSE(longSeries->CanAnimateValues());
    EXPECT_EQ(longSeries->GetDefaultAnimationStyle(), 1);
    // One colour for the whole series, whatever its vary-colours switch says.
    longSeries->m_bVaryColors = TRUE;
    // Asked through the base type, as code that knows just CKTChartSeries would ask.
    const CKTChartSeries* base = longSeries;
    EXPECT_FALSE(base->IsColorEachPoint());
    EXPECT_FALSE(base->IsLegendListingPoints());
    delete made;
    made = chart.CreateSeries(15, 0);
    auto* history = dynamic_cast<CKTChartHistoricalLineSeries*>(made);
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->GetDataPointCount(), ::GetSystemMetrics(SM_CXSCREEN)) << "a point per pixel across the screen";
    delete made;
}

TEST_F(LongFixture, ThePolylineKeepsItsExactCoordinates)
{
    series->AddDataPoints({10.0, 81.5, 30.0, 60.0});
    Layout();
    AlignmentProbe probe;
    BeginRecording(probe);
    // The switch has to be on beforehand; otherwise neither turning it off for the polyline nor
    // restoring it afterwards could be seen.
    ASSERT_TRUE(KTGetAlignLinesToPixels());
    series->GetChartImpl()->OnDrawDiagram(&probe, chart.m_rectPlotArea, series, FALSE);
    // One entry, FALSE: a single polyline, drawn with alignment off.
    EXPECT_EQ(probe.aligned, std::vector<BOOL>{FALSE});
    EXPECT_TRUE(KTGetAlignLinesToPixels());
}

TEST(LongReduction, ColumnsAsTheGeneratorReducesThem)
{
    // X from x = 0 to 20 showing 0..20, Y from y = 100 up to 0 showing 0..100.
    PlacedAxis x(2, 1, CKTPoint(0.0, 100.0), CKTPoint(20.0, 100.0), 0.0, 20.0);
    // One unit is one pixel on both axes, so expected points can be checked by hand: X 7 lands at
    // 7, and Y 30 at 100 - 30 = 70.
    PlacedAxis y(0, 0, CKTPoint(0.0, 100.0), CKTPoint(0.0, 0.0), 0.0, 100.0);
    ASSERT_FALSE(x.IsVertical());
    ASSERT_TRUE(y.IsVertical());
    for (const LongReductionScenario& s : kLongReductionScenarios) {
        SCOPED_TRACE(s.name);
        CKTChartLongSeries series;
        series.SetAxes(&x, &y, nullptr);
        series.m_bCompactReduction = s.compact;
        series.m_bMergeByColumn = s.byColumn;
        series.m_bScatter = s.scatter;
        series.m_dblScatterSize = s.scatterSize;
        series.m_nColumnValue = s.columnValue;
        series.AddDataPoints(s.y, &s.x);
        // Runs after the settings and data are in place, since the screen points are built here.
        // No chart takes part; the rectangle matches the extent of the two axes.
        series.RecalcScreenPositions(CKTRect(0.0, 20.0, 0.0, 100.0));
        const CKTPointsArray& points = series.GetScreenPoints();
        ASSERT_EQ(points.GetSize(), static_cast<INT_PTR>(s.expected.size()));
        for (size_t i = 0; i < s.expected.size(); ++i) {
            EXPECT_NEAR(points[i].x, s.expected[i].first, 1e-9) << i;
            EXPECT_NEAR(points[i].y, s.expected[i].second, 1e-9) << i;
        }
        // Both axes live on the stack and serve every scenario, so the series lets go of them
        // before it is destroyed.
        series.SetAxes(nullptr, nullptr, nullptr);
    }
}

TEST(StorageEquivalence, LongDataDrawsTheLineThePointStoragesDraw)
{
    // One chart, so that every storage is drawn against the same axes.
    const std::vector<double> values = {12.0, 47.5, 30.0, 88.0, 64.25, 5.0};
    CKTChartVisualObject chart;
    chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0));
    auto* objects = new CKTChartLineSeries(&chart, 1, 1);
    auto* bulk = new CKTChartLineSeries(&chart, 1, 1);
    auto* optimized = new CKTChartLineSeries(&chart, 1, 1);
    auto* longData = new CKTChartLongSeries(&chart, 100, 10);
    for (CKTChartSeries* s : std::initializer_list<CKTChartSeries*>{objects, bulk, optimized, longData})
        chart.AddSeries(s);
    for (double v : values) objects->AddDataPoint(v);
    bulk->AddDataPoints(values);
    optimized->AddDataPointsOptimized(values);  // puts the X axis into index mode
    // The other two point storages are switched to match, so that all of them place a value by its
    // index; the long series does so because it is given no X values.
    objects->SetIndexMode(TRUE);
    bulk->SetIndexMode(TRUE);
    longData->AddDataPoints(values);
    RecordingGraphicsManager gm;
    BeginRecording(gm);
    chart.SetDirty(TRUE);
    chart.OnDraw(&gm, chart.GetRect(), 1);

    // Each point storage's segments, end to end.
    const auto chainOf = [](CKTChartSeries* series) {
        std::vector<CKTPoint> chain;
        for (const RecordedLine& line : RecordedLines(RecordSeriesDrawing(series))) {
            if (chain.empty()) chain.push_back(line.a);
            // A segment is added only if it starts where the chain ends. Six values give five
            // segments and six points; a break in the line leaves the chain short, and the size
            // checks fail.
            if (chain.back() == line.a) chain.push_back(line.b);
        }
        return chain;
    };
    const std::vector<CKTPoint> drawn = chainOf(objects);
    ASSERT_EQ(drawn.size(), values.size());
    for (CKTChartSeries* other : std::initializer_list<CKTChartSeries*>{bulk, optimized}) {
        const std::vector<CKTPoint> chain = chainOf(other);
        ASSERT_EQ(chain.size(), drawn.size());
        // The point storages must agree exactly, while the long series, which computes its points
        // separately, is allowed 1e-9.
        for (size_t i = 0; i < drawn.size(); ++i) EXPECT_EQ(chain[i], drawn[i]) << i;
    }
    // The long series' one polyline runs through the same points, and the
    // nearest-point search finds each with its values.
    const CKTPointsArray& polyline = longData->GetScreenPoints();
    // Six points spread over the plot each have a column of their own, so the reduction drops
    // none.
    ASSERT_EQ(polyline.GetSize(), static_cast<INT_PTR>(drawn.size()));
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_NEAR(polyline[i].x, drawn[i].x, 1e-9) << i;
        EXPECT_NEAR(polyline[i].y, drawn[i].y, 1e-9) << i;
        CKTPoint nearest;
        double x = 0.0, y = 0.0;
        ASSERT_TRUE(longData->FindNearestPoint(drawn[i], nearest, x, y)) << i;
        EXPECT_EQ(nearest, polyline[i]) << i;
        EXPECT_NEAR(x, static_cast<double>(i), 1e-9) << i;
        EXPECT_NEAR(y, values[i], 1e-9) << i;
    }
}
