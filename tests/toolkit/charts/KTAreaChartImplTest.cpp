// The area series and renderer: baseline, stacked and range regions,
// runs, the two-point rectangles, hit tests and the 3-D base value.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RecordingGraphicsManager.h"
#include "SeriesDrawSupport.h"
#include "toolkit/charts/DAVIChartHitInfo.h"
#include "toolkit/charts/KTAreaChartImpl.h"
#include "toolkit/charts/KTChartAreaSeries.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

struct AreaFixture : ::testing::Test {
    AreaFixture() { chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0)); }
    // Grouping 1 fills down to the X axis line, 2 stacks on the series before and 4 takes a range
    // with two values a point. Mode 1 joins the area across an empty point, while mode 2 splits it
    // into separate runs there.
    CKTChartAreaSeries* Add(const std::vector<double>& values, int grouping = 1, int mode = 0)
    {
        auto* s = new CKTChartAreaSeries(&chart, 11, grouping);
        chart.AddSeries(s);
        s->SetIgnoreEmptyValues(mode, FALSE);
        for (double v : values) s->AddDataPoint(v);
        return s;
    }
    // The cast is unchecked, so pass only a series whose renderer is an area renderer, such as
    // those made by Add.
    CKTAreaChartImpl* Impl(CKTChartSeries* s) { return static_cast<CKTAreaChartImpl*>(s->GetChartImpl()); }
    // Lays out the chart first and then the series, whose points are placed on its axes. Run it
    // after changing points or axis ranges and before reading screen points, outlines or region
    // hits.
    void Layout()
    {
        chart.RecalcLayout(&gm);
        chart.RecalcSeriesLayout(&gm, TRUE);
    }
    std::vector<std::string> Draw(CKTChartSeries* s)
    {
        Layout();
        // Drawing goes to a recorder of its own, so the counts do not include calls made on gm
        // during the layout. The renderer is called directly, which leaves the rest of the chart
        // out of the log.
        RecordingGraphicsManager out;
        BeginRecording(out);
        Impl(s)->OnDrawDiagram(&out, CKTRect(), s, FALSE);
        return out.TakeLog();
    }
    RecordingGraphicsManager gm;
    CKTChartVisualObject chart;
};

}  // namespace

TEST_F(AreaFixture, BaselineStaysOnTheXAxisLine)
{
    CKTChartAreaSeries* s = Add({12.0, 15.0, 13.0});
    // The visible range of 10 to 20 leaves out zero, so a baseline placed at the value 0 would
    // fall outside the plot. The outline has to start and end on the axis line instead, straight
    // below the first and last points.
    chart.GetChartAxis(0)->SetDisplayRange(10.0, 20.0, 5.0);
    Layout();
    CKTAreaChartImpl::Outline outline;
    std::vector<CKTLineChartImpl::LineRun> runs;
    CKTLineChartImpl::GetLineRuns(s, runs);
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_TRUE(CKTAreaChartImpl::BuildOutline(s, runs[0], outline));
    const double axisY = chart.GetChartAxis(2)->GetAxisStart().y;
    EXPECT_DOUBLE_EQ(outline.startBase.y, axisY);
    EXPECT_DOUBLE_EQ(outline.endBase.y, axisY);
    EXPECT_DOUBLE_EQ(outline.startBase.x, s->GetScreenPoint(0).x);
    EXPECT_DOUBLE_EQ(outline.endBase.x, s->GetScreenPoint(2).x);
    EXPECT_FALSE(outline.hasLower);
}

TEST_F(AreaFixture, GroupingsAndRuns)
{
    // The third row has an empty point at index 2, and mode 2 splits there: points 0 to 1 and 3 to
    // 4 each give one fill and one line, so two of both. A series without points must draw
    // nothing.
    struct Row {
        int grouping, mode;
        std::vector<double> values;
        int fills, lines;
    } rows[] = {
        {1, 0, {1.0, 3.0, 2.0}, 1, 1},
        {2, 0, {1.0, 3.0, 2.0}, 1, 1},
        {1, 2, {1.0, 3.0, NAN, 2.0, 4.0}, 2, 2},
        {1, 0, {}, 0, 0},
    };
    for (const Row& r : rows) {
        // Empties the chart between rows, so that a stacked row does not rest on the series of the
        // row before.
        chart.RemoveSeries(-1, TRUE);
        CKTChartAreaSeries* s = Add(r.values, r.grouping, r.mode);
        const std::vector<std::string> log = Draw(s);
        EXPECT_EQ(CountRecorded(log, "FillGeometry"), r.fills) << r.grouping << "/" << r.mode;
        EXPECT_EQ(CountRecorded(log, "DrawLines"), r.lines) << r.grouping << "/" << r.mode;
    }
}

// A range area has no baseline. Its region is still one fill, but the upper and the lower edge
// each get a line, so two are expected where the other groupings draw one for a run.
TEST_F(AreaFixture, RangeDrawsBothEdges)
{
    auto* s = new CKTChartAreaSeries(&chart, 11, 4);
    chart.AddSeries(s);
    s->AddDataPoint(new CKTChartDataPoint(CString(), 1.0, 2.0, 3.0));
    s->AddDataPoint(new CKTChartDataPoint(CString(), 2.0, 4.0, 1.0));
    s->AddDataPoint(new CKTChartDataPoint(CString(), 3.0, 3.0, 2.0));
    const std::vector<std::string> log = Draw(s);
    EXPECT_EQ(CountRecorded(log, "FillGeometry"), 1);
    EXPECT_EQ(CountRecorded(log, "DrawLines"), 2);
}

TEST_F(AreaFixture, TwoPointRectanglesSpanBothScreenPoints)
{
    chart.m_Type = 2;
    CKTChartAreaSeries* a = Add({1.0, 2.0}, 2);
    CKTChartAreaSeries* b = Add({3.0, 1.0}, 2);
    Layout();
    for (int i = 0; i < 2; ++i) {
        // Screen point 0 is the point on the series' own line and point 1 the one on its lower
        // boundary. The rectangle takes its left and top from the first, its right and bottom from
        // the second.
        const CKTPoint top = b->GetScreenPoint(i, 0), base = b->GetScreenPoint(i, 1);
        EXPECT_EQ(b->GetDataPointRect(i), CKTRect(top.x, base.x, top.y, base.y)) << i;
    }
    EXPECT_NE(a->GetDataPointRect(0), CKTRect());
}

TEST_F(AreaFixture, HitTestFindsTheRegion)
{
    CKTChartAreaSeries* s = Add({2.0, 4.0, 3.0});
    Layout();
    const CKTPoint top = s->GetScreenPoint(1);
    const double axisY = chart.GetChartAxis(2)->GetAxisStart().y;
    // Halfway between the middle point and the axis lies inside the filled region, while 20 above
    // that point, the highest of the three, lies outside.
    EXPECT_TRUE(Impl(s)->HitTestSeries(CKTPoint(top.x, (top.y + axisY) / 2.0), s));
    EXPECT_FALSE(Impl(s)->HitTestSeries(CKTPoint(top.x, top.y - 20.0), s));
    // With curve type 2 the region test no longer answers at the same spot, but the data point
    // itself is still found through the series' HitTest.
    s->SetCurveType(2);
    EXPECT_FALSE(Impl(s)->HitTestSeries(CKTPoint(top.x, (top.y + axisY) / 2.0), s));
    DAVIChartHitInfo hit;
    EXPECT_TRUE(s->HitTest(top, &hit, 0x200));
    EXPECT_EQ(hit.m_nIndex2, 1);
}

// The base value is the lowest negative value, or empty when there is none. It has to follow each
// edit: -2, -5 and 3 give -5; changing -5 to 1 gives -2; and once -2 is removed no negative value
// is left.
TEST_F(AreaFixture, BaseValueFollowsThePoints)
{
    auto* s = new CKTChartAreaSeries(&chart, 24, 1);
    chart.AddSeries(s);
    EXPECT_TRUE(s->GetBaseValue3D().isEmpty);
    s->AddDataPoint(-2.0);
    s->AddDataPoint(-5.0);
    s->AddDataPoint(3.0);
    EXPECT_EQ(s->GetBaseValue3D().value, -5.0);
    s->SetValue(1, CKTChartValue(1.0), CHART_VALUE_Y);
    EXPECT_EQ(s->GetBaseValue3D().value, -2.0);
    s->RemoveDataPoints(0, 1);
    EXPECT_TRUE(s->GetBaseValue3D().isEmpty);
    // Makes the base value non-empty again first, so the next check shows that RemoveAllDataPoints
    // really clears it.
    s->AddDataPoint(-1.0);
    s->RemoveAllDataPoints();
    EXPECT_TRUE(s->GetBaseValue3D().isEmpty);
    // Not kept in a stacked chart or a 2-D one.
    CKTChartAreaSeries flat(&chart, 11, 1);
    flat.AddDataPoint(-4.0);
    EXPECT_TRUE(flat.GetBaseValue3D().isEmpty);
}

TEST_F(AreaFixture, LegendKey)
{
    CKTChartAreaSeries* s = Add({1.0});
    EXPECT_EQ(Impl(s)->OnCalcLegendKeySize(s, -1), CKTSize(28.0, 9.0));
    // This renderer is attached to no series and the series was made without a chart, so the key
    // size has to come back empty instead of 28 by 9.
    CKTAreaChartImpl alone;
    CKTChartAreaSeries loose;
    EXPECT_EQ(alone.OnCalcLegendKeySize(&loose, -1), CKTSize());
}

TEST_F(AreaFixture, SteppedLowerBoundaryTakesItsCornersFromThePreviousShownPoint)
{
    // A stacked area joined across an empty point: its lower boundary runs
    // back over the points below, each step's corner made with the previous
    // shown point of the run (never with the empty one), and no corner
    // follows the run's first index.
    for (const int curve : {CKTLineChartImpl::kStepAcross, CKTLineChartImpl::kStepUp}) {
        SCOPED_TRACE(curve);
        chart.RemoveSeries(-1, TRUE);
        // The series below rises by 1 at each point, which gives every point of the lower boundary
        // its own height.
        Add({1.0, 2.0, 3.0, 4.0, 5.0}, 2, 1);
        CKTChartAreaSeries* top = Add({1.0, 1.0, NAN, 1.0, 1.0}, 2, 1);
        top->SetCurveType(curve);
        Layout();
        std::vector<CKTLineChartImpl::LineRun> runs;
        CKTLineChartImpl::GetLineRuns(top, runs);
        ASSERT_EQ(runs.size(), 1u);
        CKTAreaChartImpl::Outline outline;
        ASSERT_TRUE(CKTAreaChartImpl::BuildOutline(top, runs[0], outline));
        ASSERT_TRUE(outline.hasLower);
        const auto below = [&](int i) { return top->GetScreenPoint(i, 1); };
        // Across first (horizontal X axis): the corner has the next point's X
        // and the previous point's Y; up first the other way round.
        const auto corner = [&](int previous, int next) {
            const CKTPoint a = below(previous), b = below(next);
            return curve == CKTLineChartImpl::kStepAcross ? CKTPoint(b.x, a.y) : CKTPoint(a.x, b.y);
        };
        // Four shown points and the three corners between them make seven, listed from right to
        // left. The corner between points 3 and 1 skips the empty point 2, and the list ends at
        // point 0 with no corner after it.
        const std::vector<CKTPoint> expected = {below(4), corner(3, 4), below(3), corner(1, 3),
                                                below(1), corner(0, 1), below(0)};
        ASSERT_EQ(outline.lower.GetSize(), static_cast<INT_PTR>(expected.size()));
        for (size_t k = 0; k < expected.size(); ++k) {
            EXPECT_NEAR(outline.lower[k].x, expected[k].x, 1e-9) << k;
            EXPECT_NEAR(outline.lower[k].y, expected[k].y, 1e-9) << k;
        }
        // The points below differ, so a corner made with the wrong point shows.
        EXPECT_NE(below(1).y, below(3).y);
        EXPECT_NE(below(1).x, below(3).x);
    }
}
