// Data labels of the renderers: the rectangle at an angle and distance,
// keeping a label near the axes, the connector to the anchor, the label
// size with automatic wrapping, and drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RecordingGraphicsManager.h"
#include "SeriesDrawSupport.h"
#include "toolkit/charts/KTBaseChartImpl.h"
#include "toolkit/charts/KTChartDataPoint.h"
#include "toolkit/charts/KTChartLineSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

// Checks how chart data labels are measured, placed, joined to their points and drawn, and which
// points get markers. The DataLabelGeometry tests pass plain rectangles and points to static
// functions of CKTBaseChartImpl, without a chart. The LabelFixture tests change the format options
// of a three-point line series, run Layout() and read back rectangles and connectors, or record
// what a drawing pass asks for. Text sizes come from MeasuringChart's simple arithmetic, so the
// expected numbers can be worked out by hand. CKTRect takes left, right, top, bottom, and y grows
// downwards.
void ExpectRect(const CKTRect& got, const CKTRect& want)
{
    EXPECT_NEAR(got.left, want.left, 1e-9);
    EXPECT_NEAR(got.right, want.right, 1e-9);
    EXPECT_NEAR(got.top, want.top, 1e-9);
    EXPECT_NEAR(got.bottom, want.bottom, 1e-9);
}

// Ten pixels per character and per line; a width limit breaks the line
// into as many lines as it needs.
class MeasuringChart : public CKTChartVisualObject {
public:
    // Replaces real font measuring, so the results depend on the character count and the width
    // limit alone and not on installed fonts.
    CKTSize OnCalcTextSize(CKTGraphicsManager*, const CString& text, const CKTTextFormat&,
                           double maxWidth) const override
    {
        const double width = 10.0 * text.GetLength();
        // A limit of zero or less means no limit, and text that just fits stays on one line.
        if (maxWidth <= 0.0 || width <= maxWidth) return CKTSize(width, 10.0);
        // The width returned is the limit itself, not that of the longest line. Ten characters at
        // a limit of 83.3 need ceil(100 / 83.3) = 2 lines, so the height is 20.
        return CKTSize(maxWidth, 10.0 * std::ceil(width / maxWidth));
    }
    // Notes the markers asked for instead of drawing them.
    void OnDrawMarker(CKTGraphicsManager*, const CKTPoint&, const DAVIChartFormatMarker&, CKTChartSeries*,
                      int pointIndex, BOOL) override
    {
        markers.push_back(pointIndex);
    }
    // Point indices in the order the renderer asked for them. They pile up over passes, so a test
    // clears the list before each one.
    std::vector<int> markers;
};

// Line chart of 400 x 300 with the values 1, 3 and 2 at indices 0 to 2 and data labels switched
// on. The tests rely on these indices: points they add start at 3.
struct LabelFixture : ::testing::Test {
    LabelFixture()
    {
        chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0));
        // The placement tests expect each label exactly at its set angle and distance, so this is
        // off.
        chart.m_bSmartLabels = FALSE;
        // The fixture keeps a plain pointer and never deletes the series after handing it to the
        // chart.
        series = new CKTChartLineSeries(&chart, 1, 1);
        chart.AddSeries(series);
        for (double v : {1.0, 3.0, 2.0}) series->AddDataPoint(v);
        options().m_bShowDataLabel = TRUE;
    }
    // Returns a reference into the series' own format, so assignments through it change what the
    // next layout or drawing pass reads.
    DAVIChartDataLabelOptions& options() { return series->m_format.m_dataLabelFormat.m_options; }
    // Lays out the chart first and its series second. Call it again after changing options or
    // points and before reading label rectangles.
    void Layout()
    {
        chart.RecalcLayout(&gm);
        chart.RecalcSeriesLayout(&gm, TRUE);
    }
    RecordingGraphicsManager gm;
    MeasuringChart chart;
    CKTChartLineSeries* series = nullptr;
};

}  // namespace

// Angles run clockwise from straight up, and the distance is measured from the anchor to the
// label's near edge, not to its centre. At 90 degrees the left edge is 100 + 15 = 115, and the 10
// high label is centred on y = 100.
TEST(DataLabelGeometry, RectangleAtAnAngle)
{
    const CKTPoint anchor(100.0, 100.0);
    const CKTSize size(20.0, 10.0);
    struct Case {
        double angle;
        CKTRect rect;
    } cases[] = {
        {0.0, CKTRect(90.0, 110.0, 75.0, 85.0)},     // above: bottom edge at y - D
        {90.0, CKTRect(115.0, 135.0, 95.0, 105.0)},  // right: left edge at x + D
        {180.0, CKTRect(90.0, 110.0, 115.0, 125.0)},
        {270.0, CKTRect(65.0, 85.0, 95.0, 105.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        ExpectRect(CKTBaseChartImpl::LabelRectAtAngle(anchor, size, c.angle, 15.0), c.rect);
    }
}

// A rectangle that sticks out is moved by just the overhang: 95..115 in an area ending at 100
// moves by -15 to 80..100. One larger than the area stays put unless its direction is forced; then
// its right or bottom edge is aligned with the area's, so -10..110 becomes -20..100 and still
// sticks out on the left.
TEST(DataLabelGeometry, KeepRectInAreaShiftsWithoutResizing)
{
    const CKTRect area(0.0, 100.0, 0.0, 100.0);
    struct Case {
        CKTRect rect;
        BOOL forceVertical, forceHorizontal;
        CKTRect expected;
    } cases[] = {
        {CKTRect(-10.0, 10.0, 20.0, 30.0), FALSE, FALSE, CKTRect(0.0, 20.0, 20.0, 30.0)},
        {CKTRect(95.0, 115.0, 20.0, 30.0), FALSE, FALSE, CKTRect(80.0, 100.0, 20.0, 30.0)},
        {CKTRect(40.0, 60.0, -5.0, 5.0), FALSE, FALSE, CKTRect(40.0, 60.0, 0.0, 10.0)},
        {CKTRect(40.0, 60.0, 98.0, 108.0), FALSE, FALSE, CKTRect(40.0, 60.0, 90.0, 100.0)},
        {CKTRect(-10.0, 110.0, 20.0, 30.0), FALSE, FALSE, CKTRect(-10.0, 110.0, 20.0, 30.0)},  // too wide
        {CKTRect(-10.0, 110.0, 20.0, 30.0), FALSE, TRUE, CKTRect(-20.0, 100.0, 20.0, 30.0)},
        {CKTRect(40.0, 60.0, -20.0, 110.0), TRUE, FALSE, CKTRect(40.0, 60.0, -30.0, 100.0)},
    };
    for (const Case& c : cases) {
        // KeepRectInArea changes its argument in place, so each row works on a copy.
        CKTRect rect = c.rect;
        CKTBaseChartImpl::KeepRectInArea(area, rect, c.forceVertical, c.forceHorizontal);
        ExpectRect(rect, c.expected);
    }
}

// A straight connector ends at the anchor clamped to the label's rectangle: (50, 130) gives (100,
// 120), and both points coincide. It needs a box or a line, an anchor outside the label and a
// chart that is not 3-D. An elbow ends at the bottom corner nearer to the anchor, with the second
// point at the other corner; an anchor exactly at the middle, x = 120, takes the left one. For the
// anchor above the label, the end lies 4 pixels left of that corner, at 96.
TEST(DataLabelGeometry, Connectors)
{
    const CKTRect label(100.0, 140.0, 100.0, 120.0);
    struct Case {
        CKTPoint anchor;
        BOOL elbow, box, line, chart3D;
        BOOL made;
        CKTPoint end, second;
    } cases[] = {
        {CKTPoint(50.0, 110.0), FALSE, TRUE, TRUE, FALSE, TRUE, CKTPoint(100.0, 110.0), CKTPoint(100.0, 110.0)},
        {CKTPoint(50.0, 130.0), FALSE, TRUE, TRUE, FALSE, TRUE, CKTPoint(100.0, 120.0), CKTPoint(100.0, 120.0)},
        {CKTPoint(160.0, 90.0), FALSE, TRUE, FALSE, FALSE, TRUE, CKTPoint(140.0, 100.0), CKTPoint(140.0, 100.0)},
        {CKTPoint(120.0, 50.0), FALSE, FALSE, TRUE, FALSE, TRUE, CKTPoint(120.0, 100.0), CKTPoint(120.0, 100.0)},
        {CKTPoint(120.0, 150.0), FALSE, TRUE, TRUE, FALSE, TRUE, CKTPoint(120.0, 120.0), CKTPoint(120.0, 120.0)},
        {CKTPoint(0.0, 0.0), FALSE, TRUE, TRUE, FALSE, TRUE, CKTPoint(100.0, 100.0), CKTPoint(100.0, 100.0)},
        {CKTPoint(120.0, 110.0), FALSE, TRUE, TRUE, FALSE, FALSE, CKTPoint(), CKTPoint()},  // inside
        {CKTPoint(50.0, 110.0), FALSE, TRUE, TRUE, TRUE, FALSE, CKTPoint(), CKTPoint()},    // 3-D
        {CKTPoint(50.0, 110.0), FALSE, FALSE, FALSE, FALSE, FALSE, CKTPoint(), CKTPoint()},
        // Elbows run along the bottom edge.
        {CKTPoint(150.0, 130.0), TRUE, FALSE, FALSE, FALSE, TRUE, CKTPoint(140.0, 120.0), CKTPoint(100.0, 120.0)},
        {CKTPoint(50.0, 130.0), TRUE, FALSE, TRUE, FALSE, TRUE, CKTPoint(100.0, 120.0), CKTPoint(140.0, 120.0)},
        {CKTPoint(110.0, 150.0), TRUE, FALSE, FALSE, FALSE, TRUE, CKTPoint(100.0, 120.0), CKTPoint(140.0, 120.0)},
        {CKTPoint(120.0, 150.0), TRUE, FALSE, FALSE, FALSE, TRUE, CKTPoint(100.0, 120.0), CKTPoint(140.0, 120.0)},
        {CKTPoint(130.0, 150.0), TRUE, FALSE, FALSE, FALSE, TRUE, CKTPoint(140.0, 120.0), CKTPoint(100.0, 120.0)},
        {CKTPoint(110.0, 50.0), TRUE, FALSE, FALSE, FALSE, TRUE, CKTPoint(96.0, 120.0), CKTPoint(140.0, 120.0)},
        // With the box the elbow is a straight line.
        {CKTPoint(150.0, 130.0), TRUE, TRUE, FALSE, FALSE, TRUE, CKTPoint(140.0, 120.0), CKTPoint(140.0, 120.0)},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        CKTPoint end, second;
        EXPECT_EQ(CKTBaseChartImpl::CalcLabelConnector(label, c.anchor, end, second, c.elbow, c.box, c.line, c.chart3D),
                  c.made);
        // Without a connector the two points are not part of the expectation.
        if (!c.made) continue;
        EXPECT_NEAR(end.x, c.end.x, 1e-9);
        EXPECT_NEAR(end.y, c.end.y, 1e-9);
        EXPECT_NEAR(second.x, c.second.x, 1e-9);
        EXPECT_NEAR(second.y, c.second.y, 1e-9);
    }
}

// Covers the whole way from the options through the layout to the stored rectangle, using point 2,
// whose value 2 gives a one-character label.
TEST_F(LabelFixture, LabelsStandAtTheirAngleAndDistanceWithAConnector)
{
    // Each offset is the gap of 15 + 3.5 between anchor and label plus half the label's size, 6 of
    // its height 12 or 8 of its width 16. Straight up is negative because y grows downwards.
    struct Case {
        double angle;
        double dx, dy;  // the label's centre from the anchor
    } cases[] = {
        {0.0, 0.0, -(15.0 + 3.5 + 6.0)},
        {90.0, 15.0 + 3.5 + 8.0, 0.0},
        {180.0, 0.0, 15.0 + 3.5 + 6.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        options().m_dblAngle = c.angle;
        Layout();
        const CKTPoint anchor = series->GetScreenPoint(2, 0);
        const CKTRect rect = series->GetDataLabelRect(2);
        // "2" is 10 x 10 with the label's margins of 3 and 1.
        EXPECT_NEAR(rect.right - rect.left, 16.0, 1e-9);
        EXPECT_NEAR(rect.bottom - rect.top, 12.0, 1e-9);
        EXPECT_NEAR((rect.left + rect.right) / 2.0 - anchor.x, c.dx, 1e-9);
        EXPECT_NEAR((rect.top + rect.bottom) / 2.0 - anchor.y, c.dy, 1e-9);
        CKTPoint start, end, second;
        ASSERT_TRUE(series->GetDataLabelConnector(2, start, end, second));
        // Here the end is the anchor at the data point, whereas the end from CalcLabelConnector
        // lies on the label.
        EXPECT_EQ(end, anchor);
    }
}

// With this position the label's centre falls on the anchor, whatever the angle and distance
// options hold. The anchor is then inside the label, the case for which the geometry table expects
// no connector either.
TEST_F(LabelFixture, CentredLabelsHaveAConnectorOfZeroPoints)
{
    options().m_labelPosition = 1;
    Layout();
    const CKTPoint anchor = series->GetScreenPoint(0, 0);
    const CKTRect rect = series->GetDataLabelRect(0);
    EXPECT_NEAR((rect.left + rect.right) / 2.0, anchor.x, 1e-9);
    EXPECT_NEAR((rect.top + rect.bottom) / 2.0, anchor.y, 1e-9);
    CKTPoint start, end, second;
    EXPECT_FALSE(series->GetDataLabelConnector(0, start, end, second));
    EXPECT_EQ(start, CKTPoint());
}

// The text width is divided by the wrap factor to get the width limit: 100 / 1.2 = 83.3, which
// takes two lines. A factor of zero or less turns wrapping off. The margins add 6 to the width and
// 2 to the height after wrapping.
TEST_F(LabelFixture, LongLabelsWrapToTheirRatioAndLeaveThePointTagAlone)
{
    options().m_bAutoWrap = TRUE;
    series->SetDataLabelText(0, "abcdefghij");  // 100 x 10: a ratio of 10
    series->SetDataPointTag(42, 0);
    struct Case {
        double divisor;
        BOOL wrapped;
        double width, height;
    } cases[] = {
        {1.2, TRUE, 100.0 / 1.2, 20.0},
        {0.0, FALSE, 100.0, 10.0},
        {-1.0, FALSE, 100.0, 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.divisor);
        options().m_dblWrapFactor = c.divisor;
        // Measures directly, without a layout, and also sets the wrapped flag on the point.
        const CKTSize size = series->GetChartImpl()->GetDataLabelSize(&gm, "abcdefghij", series, 0);
        EXPECT_NEAR(size.cx, c.width + 6.0, 1e-9);
        EXPECT_NEAR(size.cy, c.height + 2.0, 1e-9);
        // The first row sets the flag and the later ones expect it cleared, so each measurement
        // has to write it both ways.
        EXPECT_EQ(series->GetDataPoint(0)->m_bLabelWrapped, c.wrapped);
        EXPECT_EQ(series->GetDataPointTag(0), 42);
    }
}

TEST_F(LabelFixture, PointsWithoutValuesOrOutsideThePlotGetNoLabel)
{
    series->AddEmptyDataPoint();
    Layout();
    // Index 3 is the empty point just added. It still takes up an index but has an empty label
    // rectangle.
    EXPECT_TRUE(series->GetDataLabelRect(3).IsEmpty());
    EXPECT_FALSE(series->GetDataLabelRect(2).IsEmpty());
    options().m_bShowDataLabel = FALSE;
    Layout();
    // Laying out again with labels off must also clear the rectangle left by the earlier layout.
    EXPECT_TRUE(series->GetDataLabelRect(2).IsEmpty());
}

TEST_F(LabelFixture, LabelsAreDrawnWithTheirTexts)
{
    // With this content each label reads the point's one-based number, a colon and the value, so
    // index 1 with the value 3 gives "2: 3".
    options().m_dwLabelContent = 0x404;
    Layout();
    // Recording begins after the layout, right before the label pass whose calls are counted.
    BeginRecording(gm);
    chart.OnDrawSeriesDataLabels(&gm, chart.m_rectPlotArea);
    const std::vector<std::string> log = gm.TakeLog();
    // The quotes belong to the searched text, so a longer label that merely contains these
    // characters does not match.
    for (const char* text : {"\"1: 1\"", "\"2: 3\"", "\"3: 2\""}) EXPECT_GE(FindRecorded(log, text), 0) << text;
    // The connector of each label is drawn.
    EXPECT_EQ(CountRecorded(log, "DrawLine"), 3);
}

// Index 3 is empty and index 4 holds 2.5, so a full pass notes 0, 1, 2 and 4. The gap shows that
// empty points are skipped without renumbering those after them.
TEST_F(LabelFixture, MarkersStandOnNonEmptyPointsInThePlot)
{
    series->AddEmptyDataPoint();
    series->AddDataPoint(2.5);
    Layout();
    struct Case {
        int shape, size;
        std::vector<int> drawn;
    } cases[] = {
        {0, 7, {0, 1, 2, 4}},
        {10, 7, {0, 1, 2, 4}},
        {11, 7, {}},  // shapes past 10 are none
        {0, 0, {}},
    };
    for (const Case& c : cases) {
        // Shape and size are read when the markers are drawn, so no new layout is needed between
        // rows.
        series->m_format.m_markerFormat.m_options.m_shape = c.shape;
        series->m_format.m_markerFormat.m_options.m_nSize = c.size;
        chart.markers.clear();
        series->GetChartImpl()->OnDrawDiagramMarkers(&gm, chart.m_rectPlotArea, series);
        EXPECT_EQ(chart.markers, c.drawn) << c.shape << " " << c.size;
    }
    // A plot that leaves the points out leaves their markers out.
    series->m_format.m_markerFormat.m_options.m_shape = 0;
    series->m_format.m_markerFormat.m_options.m_nSize = 7;
    chart.markers.clear();
    // This area lies wholly at negative coordinates, away from every point of the chart.
    series->GetChartImpl()->OnDrawDiagramMarkers(&gm, CKTRect(-10.0, -5.0, -10.0, -5.0), series);
    EXPECT_TRUE(chart.markers.empty());
}

// Without a series the key has its basic size of 7 x 8. With one, the chart's scale ratio
// multiplies each side: 7 * 1.5 = 10.5 and 8 * 2 = 16.
TEST(RendererBase, LegendKeysArePlainRectangles)
{
    CKTBaseChartImpl loose;
    EXPECT_EQ(loose.OnCalcLegendKeySize(nullptr, -1), CKTSize(7.0, 8.0));
    CKTChartVisualObject chart;
    chart.SetScaleRatio(CKTSize(1.5, 2.0));
    auto* series = new CKTChartSeries(&chart, 1, 1);
    chart.AddSeries(series);
    series->m_format.m_markerFormat.m_brFillColor = CKTBrush(CKTColor(1.0, 0.0, 0.0));
    CKTBaseChartImpl impl;
    EXPECT_EQ(impl.OnCalcLegendKeySize(series, -1), CKTSize(10.5, 16.0));
    RecordingGraphicsManager gm;
    BeginRecording(gm);
    impl.OnDrawLegendKey(&gm, CKTRect(0.0, 7.0, 0.0, 8.0), series, -1);
    const std::vector<std::string> log = gm.TakeLog();
    // Exactly one recorded call means a single fill in the marker's fill colour, with no outline
    // or line drawn besides.
    ASSERT_EQ(log.size(), 1U);
    EXPECT_GE(FindRecorded(log, "FillRectangle"), 0);
    EXPECT_GE(FindRecorded(log, "#FF0000"), 0);
}
