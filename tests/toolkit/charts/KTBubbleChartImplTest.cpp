// The bubble series and renderer: sizes from the size values, skipped
// negative sizes, drawing from a copy of the marker settings, hit tests
// and the unit guard.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "RecordingGraphicsManager.h"
#include "SeriesDrawSupport.h"
#include "toolkit/charts/DAVIChartHitInfo.h"
#include "toolkit/charts/KTBubbleChartImpl.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartBubbleSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace kt_bubble_chart_impl_test {

namespace {

// NaN marks a point that has no size. Add() spots it with isnan, as a comparison with == would
// fail for NaN, and builds that point from its Y and X values alone.
constexpr double kNoSize = std::numeric_limits<double>::quiet_NaN();

// One row of sizes with the diameters they must produce. Just the first `count` entries of both
// arrays are read, so shorter rows leave the rest unused.
struct BubbleCase {
    const char* name;
    int count;
    double sizes[4];
    double scale;
    BOOL skip;
    // Diameters in axis steps, not pixels, so they hold for whatever scale the layout picks: 0.5
    // with a step of 40 means 20. A negative entry means the point must get no bubble.
    double expected[4];
};

#include "generated/bubble_sizes_table.inc"

constexpr double kTolerance = 1e-6;

// Lays the chart out on a recorder, so the tests can read both the computed screen points and the
// drawing calls.
struct BubbleFixture : ::testing::Test {
    BubbleFixture() { chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0)); }
    // Builds a series whose points stand at x = 1, 2, 3... with y alternating between 2 and 3, so
    // three sizes land at (1,2), (2,3) and (3,2). The skip flag is set before the points go in; a
    // later change needs RecalcMinMaxValues() to reach the ranges.
    CKTChartBubbleSeries* Add(const std::vector<double>& sizes, BOOL skip = TRUE)
    {
        chart.m_Category = 13;
        auto* s = static_cast<CKTChartBubbleSeries*>(chart.CreateSeries(13, 1));
        chart.AddSeries(s);
        s->m_bSkipNegative = skip;
        for (size_t i = 0; i < sizes.size(); ++i) {
            const double x = 1.0 + static_cast<double>(i), y = 2.0 + static_cast<double>(i % 2);
            if (std::isnan(sizes[i])) {
                auto* p = new CKTChartDataPoint(y, CHART_VALUE_Y);
                p->SetValue(CKTChartValue(x), CHART_VALUE_X);
                s->AddDataPoint(p);
            } else {
                s->AddDataPoint(new CKTChartDataPoint(CString(), x, y, sizes[i]));
            }
        }
        return s;
    }
    void Layout() { LayoutChartSeries(chart, gm); }
    // The length a bubble of relative size 1 measures across: the smaller step of the two axes. It
    // is read from the axes' current scale, so call it after Layout().
    double Step(const CKTChartSeries* s)
    {
        return std::min(CKTChartBubbleSeries::GetAxisStep(s->GetAxis(0)), CKTChartBubbleSeries::GetAxisStep(s->GetAxis(1)));
    }
    RecordingGraphicsManager gm;
    CKTChartVisualObject chart;
};

}  // namespace

TEST_F(BubbleFixture, SizesFollowTheTable)
{
    for (const BubbleCase& c : kBubbleCases) {
        SCOPED_TRACE(c.name);
        // The chart is shared by all rows of the table, so the previous row's series has to go
        // before the next is added; otherwise it would influence the axis steps.
        chart.RemoveSeries(-1, TRUE);
        CKTChartBubbleSeries* s = Add(std::vector<double>(c.sizes, c.sizes + c.count), c.skip);
        s->m_dblScale = c.scale;
        Layout();
        const double step = Step(s);
        // With a step near zero every expected diameter would shrink to zero too, and the
        // comparisons below would pass without proving anything.
        ASSERT_GT(step, 5.0);
        for (int i = 0; i < c.count; ++i) {
            // A point without a bubble must lose its legend entry as well as its screen points.
            if (c.expected[i] < 0.0) {
                EXPECT_EQ(s->GetScreenPointCount(i), 0) << i;
                EXPECT_FALSE(s->IsDataPointShownInLegend(i)) << i;
                continue;
            }
            ASSERT_EQ(s->GetScreenPointCount(i), 2) << i;
            // The second screen point is not a position: its x holds the diameter. An expected 0.5
            // at a step of 40 gives 20, and the point's rectangle must be just as wide.
            EXPECT_NEAR(s->GetScreenPoint(i, 1).x, c.expected[i] * step, kTolerance) << i;
            EXPECT_NEAR(s->GetDataPointRect(i).Width(), c.expected[i] * step, kTolerance) << i;
        }
    }
}

TEST_F(BubbleFixture, SkippedNegativeSizeDoesNotWidenTheRange)
{
    // While negatives are skipped, -50 must not count, so the maximum is 20. Once they are kept,
    // the size enters by its magnitude: the maximum becomes 50, and the minimum stays 10 instead
    // of dropping to -50.
    CKTChartBubbleSeries* s = Add({10.0, -50.0, 20.0});
    EXPECT_DOUBLE_EQ(s->GetMaxValue(CHART_VALUE_SIZE).value, 20.0);
    s->m_bSkipNegative = FALSE;
    s->RecalcMinMaxValues();
    EXPECT_DOUBLE_EQ(s->GetMaxValue(CHART_VALUE_SIZE).value, 50.0);
    EXPECT_DOUBLE_EQ(s->GetMinValue(CHART_VALUE_SIZE).value, 10.0);
}

TEST_F(BubbleFixture, PaintLeavesTheMarkerFormatAlone)
{
    CKTChartBubbleSeries* s = Add({10.0, 40.0});
    // 7 differs from the diameters being drawn, so a renderer that wrote a bubble's size into the
    // series' own marker settings would be noticed below.
    s->m_format.m_markerFormat.m_options.m_nSize = 7;
    Layout();
    const std::vector<std::string> log = RecordSeriesDrawing(s);
    EXPECT_EQ(CountRecorded(log, "FillEllipse"), 2);
    EXPECT_EQ(s->m_format.m_markerFormat.m_options.m_nSize, 7);
    RecordingGraphicsManager out;
    // The diameter is cut to an integer and then halved as an integer, so 45.6 is searched for as
    // r=22.
    const int big = static_cast<int>(s->GetScreenPoint(1, 1).x);
    EXPECT_NE(FindRecorded(log, "r=" + std::to_string(big / 2)), -1);
    BeginRecording(out);
    // The legend key is drawn for the series as a whole (index -1) and must leave the marker size
    // alone too.
    s->GetChartImpl()->OnDrawLegendKey(&out, CKTRect(0.0, 13.0, 0.0, 13.0), s, -1);
    EXPECT_EQ(CountRecorded(out.TakeLog(), "FillEllipse"), 1);
    EXPECT_EQ(s->m_format.m_markerFormat.m_options.m_nSize, 7);
}

TEST_F(BubbleFixture, HitTestFollowsTheCircle)
{
    CKTChartBubbleSeries* s = Add({40.0});
    Layout();
    // Screen point 0 is the centre, while point 1 carries the diameter in x, hence the division by
    // two for the radius.
    const CKTPoint c = s->GetScreenPoint(0, 0);
    const double r = s->GetScreenPoint(0, 1).x / 2.0;
    DAVIChartHitInfo hit;
    // Probes towards the plot's inside: the bubble reaches past the axes
    // rectangle on its right, where no point hits.
    EXPECT_TRUE(s->HitTest(CKTPoint(c.x - r * 0.6, c.y + r * 0.6), &hit, 0x200));
    // The hit names the data point in m_nIndex2; the offsets of 0.6 r each way lie about 0.85 r
    // from the centre, inside the circle. The next probe uses 0.9 r each way, about 1.27 r, which
    // a plain rectangle test would wrongly accept.
    EXPECT_EQ(hit.m_nIndex2, 0);
    // Inside the square around the bubble, outside the circle.
    EXPECT_FALSE(s->HitTest(CKTPoint(c.x - r * 0.9, c.y + r * 0.9), &hit, 0x200));
    const CKTRect axes = s->GetAxesRect();
    EXPECT_FALSE(s->HitTest(CKTPoint(axes.right + 1.0, c.y), &hit, 0x200));
}

TEST_F(BubbleFixture, NoBubblesWithoutAPositiveUnit)
{
    // This series is never added to a chart, so there are no laid-out axes to take a step from,
    // and the calculation must leave the point without screen points.
    CKTChartBubbleSeries lone;
    lone.AddDataPoint(new CKTChartDataPoint(CString(), 1.0, 2.0, 3.0));
    lone.RecalcScreenPositions(CKTRect(0.0, 100.0, 0.0, 100.0));
    EXPECT_EQ(lone.GetScreenPointCount(0), 0);
    // An axis that has been through no layout reports a step of zero.
    CKTChartAxis fresh;
    EXPECT_EQ(CKTChartBubbleSeries::GetAxisStep(&fresh), 0.0);
}

TEST_F(BubbleFixture, EdgesOfTheWindowAndBadNumbers)
{
    // NAN makes Add() leave the size out, and the SetValue below then stores an explicitly empty
    // one. INFINITY does arrive as a size. Of the four points, two may draw an ellipse, and no
    // coordinate may turn into NaN.
    CKTChartBubbleSeries* s = Add({10.0, NAN, INFINITY, 20.0});
    s->SetValue(1, CKTChartValue(), CHART_VALUE_SIZE);
    Layout();
    const std::vector<std::string> log = RecordSeriesDrawing(s);
    for (const std::string& line : log) EXPECT_EQ(line.find("nan"), std::string::npos) << line;
    EXPECT_EQ(CountRecorded(log, "FillEllipse"), 2);
    chart.RemoveSeries(-1, TRUE);
    // A series without points must survive layout and drawing and record nothing at all.
    CKTChartBubbleSeries* empty = Add({});
    Layout();
    EXPECT_TRUE(RecordSeriesDrawing(empty).empty());
}

TEST_F(BubbleFixture, BubblePointsAreAlwaysObjects)
{
    CKTChartBubbleSeries* s = Add({});
    const std::vector<double> y = {1.0, 2.0}, x = {3.0, 4.0}, size = {5.0, 6.0};
    // Even the bulk call must create point objects here, with the third array ending up as the
    // sizes: index 1 gets 6.
    s->AddDataPointsOptimized(y, &x, &size);
    EXPECT_FALSE(s->HasOptimizedStorage());
    EXPECT_DOUBLE_EQ(s->GetValue(1, CHART_VALUE_SIZE).value, 6.0);
}

TEST_F(BubbleFixture, NewBubblesLabelTheirSizesAndNameTheirCategories)
{
    CKTChartBubbleSeries* s = Add({3.0, 6.0});
    EXPECT_EQ(s->GetDefaultLegendContent(), 2u);
    EXPECT_EQ(s->m_format.m_dwLegendContent, 2);
    EXPECT_EQ(s->m_format.m_dataLabelFormat.m_options.m_dwLabelContent, 0x20);
    EXPECT_FALSE(s->m_format.m_dataLabelFormat.m_options.m_bDrawLeaderLine);
    EXPECT_EQ(s->m_nFillGradientType, 8);
    CString text;
    // The second point has x = 2, y = 3 and size 6, so the text "6" can come from the size alone.
    ASSERT_TRUE(s->GetDataLabelText(1, static_cast<DWORD>(s->m_format.m_dataLabelFormat.m_options.m_dwLabelContent), text));
    EXPECT_STREQ(static_cast<LPCSTR>(text), "6");
    // The wipes grow along X; growing and the others grow the bubbles.
    const struct {
        int style, component;
    } animated[] = {{2, CHART_VALUE_SIZE}, {3, CHART_VALUE_SIZE}, {4, CHART_VALUE_X}, {5, CHART_VALUE_X}};
    for (const auto& row : animated) EXPECT_EQ(s->GetDefaultAnimatedComponent(row.style), row.component) << row.style;
}

TEST_F(BubbleFixture, LabelsStandBeyondTheCircleAtTheirAngle)
{
    for (int position : {0, 1}) {
        SCOPED_TRACE(position);
        chart.RemoveSeries(-1, TRUE);
        // The middle point is the one measured. It is also the highest, at y = 3 between two
        // points at y = 2.
        CKTChartBubbleSeries* s = Add({2.0, 1.0, 2.0});
        DAVIChartDataLabelOptions& options = s->m_format.m_dataLabelFormat.m_options;
        options.m_bShowDataLabel = TRUE;
        options.m_labelPosition = position;
        options.m_dblAngle = 0.0;  // straight above
        Layout();
        const CKTPoint centre = s->GetScreenPoint(1, 0);
        const double radius = s->GetScreenPoint(1, 1).x * 0.5;
        ASSERT_GT(radius, 0.0);
        const CKTRect label = s->GetDataPoint(1)->m_rectDataLabel;
        // An empty rectangle would mean that no label was laid out, and the position checks would
        // then say nothing.
        ASSERT_GT(label.Height(), 0.0);
        // At angle 0 both positions keep the label centred over the bubble; they differ in height
        // alone.
        EXPECT_NEAR((label.left + label.right) / 2.0, centre.x, 1e-9);
        if (position == 1) {
            EXPECT_NEAR((label.top + label.bottom) / 2.0, centre.y, 1e-9);
        } else {
            // The bubble's distance (40 %) of the radius beyond the circle.
            const double distance = radius + s->GetDataLabelDistance(1) * radius / 100.0;
            // Screen y grows downwards, so "above" is a subtraction. A radius of 20 at 40 % puts
            // the label's bottom edge 28 above the centre.
            EXPECT_NEAR(label.bottom, centre.y - distance, 1e-9);
        }
    }
}

}  // namespace kt_bubble_chart_impl_test
