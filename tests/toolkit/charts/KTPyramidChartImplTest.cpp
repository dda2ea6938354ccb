// The pyramid and funnel series and renderers: segment heights and gaps,
// the neck, the side anchors, the compound shapes each segment is drawn
// with and the hit shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "RecordingGraphicsManager.h"
#include "SeriesDrawSupport.h"
#include "toolkit/charts/DAVIChartHitInfo.h"
#include "toolkit/charts/KTChartFunnelSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTFunnelChartImpl.h"
#include "toolkit/core/KTBrush.h"

namespace kt_pyramid_chart_impl_test {

namespace {

// Lays out pyramid and funnel series in given rectangles and checks segment ranges, side anchors,
// labels, drawn shapes and hit outlines. Tests add a series of a numbered type, set its options,
// have the renderer compute positions, and then query the series or renderer or collect the shapes
// that SegmentRecorder writes down as text. Positions must be computed before any of these reads,
// and the chart is emptied between cases because they share it. In the table rows, start and end
// are distances down from the top of the inner rectangle, and a segment that is not laid out has
// no further values to compare.
struct PyramidLayoutCase {
    const char* name;
    int count;
    double values[4];
    BOOL funnel;
    double rect[4];
    int gap;
    double neckHeight;
    int neckWidth;
    double inner[4];
    int effectiveGap;
    double neckWidthPixels, neckHeightPixels;
    struct {
        BOOL laid;
        double start, end, leftX, leftY, rightX, rightY;
    } segments[4];
};

// One row of the inside label table. The first number of each place is the label's centre x; the
// second is its top edge when position is 2 and its bottom edge otherwise.
struct SegmentLabelCase {
    const char* name;
    int count;
    double values[4];
    BOOL funnel;
    double rect[4];
    int position;
    double distance;
    double places[4][2];
};

#include "generated/pyramid_layout_table.inc"

constexpr double kTolerance = 1e-6;

// Records the compound pyramid and funnel shapes with their arguments.
class SegmentRecorder : public RecordingGraphicsManager {
public:
    // Brushes, the stroke and the unnamed number are left out of the text, so expectations depend
    // on geometry alone. The override keyword makes a changed base signature fail to compile
    // instead of silently recording nothing.
    void DrawPyramid(const CKTRect& r, const CKTBrush&, const CKTBrush&, double top, double bottom, double,
                     const CKTStrokeStyle*) override
    {
        shapes.push_back("Pyramid " + Describe(r) + " " + Num(top) + ".." + Num(bottom));
    }
    // The last word of the text comes from the circular flag, which is what tells a cone from a
    // square pyramid in the expected strings.
    void Draw3DPyramid(const CKTRect& r, double depth, const CKTBrush&, const CKTBrush&, const CKTBrush&,
                       double shift, double top, double bottom, BOOL circular, const CKTBrush&, double,
                       const CKTStrokeStyle*) override
    {
        shapes.push_back("Pyramid3D " + Describe(r) + " d=" + Num(depth) + " shift=" + Num(shift) + " " + Num(top) +
                         ".." + Num(bottom) + (circular ? " cone" : " square"));
    }
    // The neck arrives as height and then width but is written as width x height, so the order in
    // the expected strings is the reverse of the parameters.
    void DrawFunnel(const CKTRect& r, double neckHeight, double neckWidth, const CKTBrush&, const CKTBrush&,
                    double top, double bottom, double, const CKTStrokeStyle*) override
    {
        shapes.push_back("Funnel " + Describe(r) + " neck=" + Num(neckWidth) + "x" + Num(neckHeight) + " " +
                         Num(top) + ".." + Num(bottom));
    }
    // Writes the neck in the same width x height order as the flat funnel, with the depth placed
    // before it.
    void Draw3DFunnel(const CKTRect& r, double depth, double neckHeight, double neckWidth, const CKTBrush&,
                      const CKTBrush&, double top, double bottom, int, const CKTBrush&, double,
                      const CKTStrokeStyle*) override
    {
        shapes.push_back("Funnel3D " + Describe(r) + " d=" + Num(depth) + " neck=" + Num(neckWidth) + "x" +
                         Num(neckHeight) + " " + Num(top) + ".." + Num(bottom));
    }
    // Entries stand in drawing order, which lets tests check which segment is painted first.
    std::vector<std::string> shapes;

private:
    // Four significant digits hide tiny rounding differences, so 179.99999 is written as 180 and
    // whole strings can be compared exactly.
    static std::string Num(double v)
    {
        char text[40];
        std::snprintf(text, sizeof text, "%.4g", v);
        return text;
    }
};

struct PyramidFixture : ::testing::Test {
    PyramidFixture() { chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0)); }
    // Type 4 is the flat pyramid and 5 the solid one, 6 the flat funnel and 7 the solid one. The
    // unchecked cast holds for funnels too, as their series derives from the pyramid series.
    CKTChartPyramidSeries* Add(const std::vector<double>& values, int type = 4)
    {
        chart.m_Category = type;
        auto* s = static_cast<CKTChartPyramidSeries*>(chart.CreateSeries(type, 1));
        chart.AddSeries(s);
        for (double v : values) s->AddDataPoint(v);
        return s;
    }
    // Hands the rectangle straight to the renderer and bypasses the chart's own layout, so
    // expected pixels do not depend on titles, legends or chart margins.
    void Layout(CKTChartSeries* s, const CKTRect& rect) { s->GetChartImpl()->OnCalcScreenPositions(&gm, rect, s); }
    // Labels are laid out only inside the series' cell of the chart's
    // plot area, which here encloses the plot rectangle given.
    void LayOutLabels(CKTChartSeries* s, const CKTRect& plot)
    {
        // The order matters. The chart's layout runs first to set up the series' cell, then the
        // renderer lays the segments out again in the exact rectangle, and the labels are placed
        // last because they follow the segments.
        chart.SetRect(CKTRect(plot.left - 100.0, plot.right + 100.0, plot.top - 100.0, plot.bottom + 100.0));
        chart.RecalcLayout(&gm);
        Layout(s, plot);
        s->GetChartImpl()->CalcDataLabels(&gm, plot, s);
    }
    std::vector<std::string> Draw(CKTChartSeries* s)
    {
        // A fresh recorder for each call keeps the shapes of earlier drawings out of the result.
        // The empty rectangle passed below is enough because the segments were positioned by the
        // preceding Layout.
        SegmentRecorder out;
        BeginRecording(out);
        s->GetChartImpl()->OnDrawDiagram(&out, CKTRect(), s, FALSE);
        return out.shapes;
    }
    RecordingGraphicsManager gm;
    CKTChartVisualObject chart;
};

}  // namespace

TEST_F(PyramidFixture, LayoutFollowsTheTable)
{
    for (const PyramidLayoutCase& c : kPyramidLayoutCases) {
        SCOPED_TRACE(c.name);
        chart.RemoveSeries(-1, TRUE);
        CKTChartPyramidSeries* s = Add(std::vector<double>(c.values, c.values + c.count), c.funnel ? 6 : 4);
        // The gap and the neck have to be set before Layout. The requested gap is not necessarily
        // the one used, which is why the table lists an effective gap as well.
        s->m_nGap = c.gap;
        auto* funnel = dynamic_cast<CKTChartFunnelSeries*>(s);
        // Makes sure that the type number chosen from the row really produced the kind of series
        // the row describes, so the neck checks cannot be skipped by accident.
        ASSERT_EQ(funnel != nullptr, static_cast<bool>(c.funnel));
        if (funnel != nullptr) {
            funnel->m_dblNeckHeight = c.neckHeight;
            funnel->m_nNeckWidth = c.neckWidth;
        }
        Layout(s, CKTRect(c.rect[0], c.rect[1], c.rect[2], c.rect[3]));
        EXPECT_EQ(s->GetEffectiveGap(), c.effectiveGap);
        if (funnel != nullptr) {
            // The neck is configured on the series and read back in pixels, which are known only
            // once the inner rectangle has been computed.
            EXPECT_NEAR(funnel->GetNeckWidth(), c.neckWidthPixels, kTolerance);
            EXPECT_NEAR(funnel->GetNeckHeight(), c.neckHeightPixels, kTolerance);
        }
        const auto* impl = static_cast<const CKTPyramidChartImpl*>(s->GetChartImpl());
        for (int i = 0; i < c.count; ++i) {
            CKTRect r;
            double start = 0.0, end = 0.0;
            ASSERT_EQ(CKTPyramidChartImpl::GetSegment(s, i, r, start, end), c.segments[i].laid) << i;
            // The call already confirmed that this segment has no place, so its rectangle and
            // anchors are not compared.
            if (!c.segments[i].laid) continue;
            EXPECT_EQ(r, CKTRect(c.inner[0], c.inner[1], c.inner[2], c.inner[3])) << i;
            EXPECT_NEAR(start, c.segments[i].start, kTolerance) << i;
            EXPECT_NEAR(end, c.segments[i].end, kTolerance) << i;
            // Start and end count from the inner rectangle's top. With a top of 20, a range of 72
            // to 180 becomes the screen rows 92 to 200, across the full inner width.
            EXPECT_EQ(s->GetDataPointRect(i), CKTRect(r.left, r.right, r.top + start, r.top + end)) << i;
            CKTPoint left, right;
            ASSERT_TRUE(impl->GetSideAnchors(s, i, left, right)) << i;
            EXPECT_NEAR(left.x, c.segments[i].leftX, kTolerance) << i;
            EXPECT_NEAR(left.y, c.segments[i].leftY, kTolerance) << i;
            EXPECT_NEAR(right.x, c.segments[i].rightX, kTolerance) << i;
            EXPECT_NEAR(right.y, c.segments[i].rightY, kTolerance) << i;
        }
    }
}

TEST_F(PyramidFixture, LabelAndAnchorTakeOneSide)
{
    CKTChartPyramidSeries* s = Add({50.0, 30.0, 20.0});
    s->m_format.m_dataLabelFormat.m_options.m_labelPosition = 4;
    Layout(s, CKTRect(0.0, 200.0, 0.0, 400.0));
    const auto* impl = static_cast<const CKTPyramidChartImpl*>(s->GetChartImpl());
    CKTPoint left, right;
    ASSERT_TRUE(impl->GetSideAnchors(s, 0, left, right));
    // Label and anchor switch sides at slightly different angles: at exactly 180 the label is
    // already on the left while the anchor is still on the right. Angles wrap around, so -10
    // behaves as 350 and 360 as 0.
    struct Row {
        double angle;
        bool right, anchorRight;
    } rows[] = {{0.0, true, true},    {90.0, true, true},    {179.9, true, true}, {180.0, false, true},
                {270.0, false, false}, {-10.0, false, false}, {360.0, true, true}};
    for (const Row& r : rows) {
        // Only the option changes between rows, with no new layout, because both answers are
        // worked out from the angle when asked.
        s->m_format.m_dataLabelFormat.m_options.m_dblAngle = r.angle;
        EXPECT_EQ(static_cast<bool>(s->IsLabelOnRight(0)), r.right) << r.angle;
        EXPECT_EQ(impl->GetMarkerPoint(s, 0), r.anchorRight ? right : left) << r.angle;
    }
    // With position 2 the marker point is the middle of the segment's rectangle and the angle no
    // longer plays a part.
    s->m_format.m_dataLabelFormat.m_options.m_labelPosition = 2;
    EXPECT_EQ(impl->GetMarkerPoint(s, 0), s->GetDataPointRect(0).CenterPoint());
}

// The room kept for outside labels takes their distance at the chart's
// scale, as the renderer places them.
TEST_F(PyramidFixture, OutsideLabelRoomTakesTheScaledDistance)
{
    CKTChartPyramidSeries* s = Add({50.0, 30.0, 20.0});
    DAVIChartDataLabelOptions& options = s->m_format.m_dataLabelFormat.m_options;
    options.m_bShowDataLabel = TRUE;
    options.m_labelPosition = 4;
    // An angle of 45 puts the labels on the right, so only the right side gives up room for them.
    options.m_dblAngle = 45.0;
    options.m_dblDistance = 20.0;
    chart.SetScaleRatio(CKTSize(1.5, 1.5));
    // The largest label size is set by hand because no label has been measured in this test.
    s->m_szMaxDataLabel = CKTSize(40.0, 10.0);
    CKTRect outer, inner;
    ASSERT_TRUE(s->CalcPyramidLayout(CKTRect(0.0, 200.0, 0.0, 400.0), outer, inner));
    EXPECT_NEAR(inner.left, outer.left + outer.Width() * 0.03, kTolerance);
    // The distance of 20 is scaled by 1.5 to 30 and the label adds 40. With an outer width of 200
    // the margin is 6, so the right edge moves in by 76 while the left moves in by 6.
    EXPECT_NEAR(inner.right, outer.right - outer.Width() * 0.03 - (30.0 + 40.0), kTolerance);
}

TEST_F(PyramidFixture, SegmentsDrawWithTheirRanges)
{
    CKTChartPyramidSeries* s = Add({50.0, 30.0, 20.0});
    Layout(s, CKTRect(0.0, 200.0, 0.0, 400.0));
    // The pyramid draws its sorted segments from the last (the largest,
    // at the bottom) to the first.
    const std::vector<std::string> flat = Draw(s);
    ASSERT_EQ(flat.size(), 3u);
    // The inner height is 360 and the values add up to 100, so 50 takes 180 pixels, 30 takes 108
    // and 20 takes 72. From the top the ranges are 0..72, 72..180 and 180..360.
    EXPECT_EQ(flat[0], "Pyramid [6,20 194,380] 180..360");
    EXPECT_EQ(flat[2], "Pyramid [6,20 194,380] 0..72");

    chart.RemoveSeries(-1, TRUE);
    CKTChartPyramidSeries* solid = Add({50.0, 30.0, 20.0}, 5);
    solid->m_dblRotation = 30.0;
    Layout(solid, CKTRect(0.0, 200.0, 0.0, 400.0));
    const std::vector<std::string> shapes = Draw(solid);
    ASSERT_EQ(shapes.size(), 3u);
    // The solid pyramid keeps the ranges of the flat one; depth, shift and the square base come on
    // top.
    EXPECT_EQ(shapes[0], "Pyramid3D [6,20 194,380] d=36 shift=47 180..360 square");

    chart.RemoveSeries(-1, TRUE);
    CKTChartPyramidSeries* funnel = Add({50.0, 30.0, 20.0}, 7);
    Layout(funnel, CKTRect(0.0, 200.0, 0.0, 400.0));
    const std::vector<std::string> cone = Draw(funnel);
    ASSERT_EQ(cone.size(), 3u);
    // The funnel draws its sorted segments from the first (the smallest,
    // at the bottom).
    EXPECT_EQ(cone[0], "Funnel3D [6,20 194,380] d=36 neck=47x180 288..360");
    // A funnel is stacked the other way up, with the largest value at the top on 0..180 and the
    // smallest at the bottom on 288..360. The neck of 47 by 180 is a quarter of the inner width
    // 188 and half of the inner height 360.
    EXPECT_EQ(cone[2], "Funnel3D [6,20 194,380] d=36 neck=47x180 0..180");
}

TEST_F(PyramidFixture, HitShapesOfFlatAndSolidSegments)
{
    CKTChartPyramidSeries* s = Add({50.0, 30.0, 20.0});
    Layout(s, CKTRect(0.0, 200.0, 0.0, 400.0));
    DAVIChartHitInfo hit;
    // The top segment is a triangle: its middle hits, its top corners miss.
    EXPECT_TRUE(HitPointByRenderer(s, CKTPoint(100.0, 70.0), hit));
    // At y = 70 the probe is 50 below the inner top of 20, within 0..72, which belongs to the
    // smallest value, point 2.
    EXPECT_EQ(hit.m_nIndex2, 2);
    // Only 5 pixels below the tip the triangle is under 3 pixels wide around x = 100, so x = 10 is
    // far outside even though it lies in the segment's rectangle.
    EXPECT_FALSE(HitPointByRenderer(s, CKTPoint(10.0, 25.0), hit));
    EXPECT_TRUE(HitPointByRenderer(s, CKTPoint(40.0, 370.0), hit));
    // At y = 370 the offset is 350, in the range 180..360 of the largest value, and the shape
    // there is almost as wide as its base.
    EXPECT_EQ(hit.m_nIndex2, 0);

    // A depth of 4 pixels or less is hit as flat.
    CKTPointsArray outline;
    std::vector<CKTPoint> caps;
    // The numbers after the rectangle are the segment's start and end, the depth and the shift,
    // followed by the circular flag. A flat segment yields a trapezoid of four corners and no
    // caps.
    CKTPyramidChartImpl::GetPyramidHitShape(CKTRect(0, 100, 0, 100), 20.0, 60.0, 4.0, 0.0, TRUE, outline, caps);
    EXPECT_EQ(outline.GetSize(), 4);
    EXPECT_TRUE(caps.empty());
    // A square solid also shows a side face, which adds two corners to the outline.
    CKTPyramidChartImpl::GetPyramidHitShape(CKTRect(0, 100, 0, 100), 20.0, 60.0, 10.0, 0.0, FALSE, outline, caps);
    EXPECT_EQ(outline.GetSize(), 6);
    // A circular solid goes back to four outline corners and describes its round ends separately
    // through four cap points.
    CKTPyramidChartImpl::GetPyramidHitShape(CKTRect(0, 100, 0, 100), 20.0, 60.0, 10.0, 0.0, TRUE, outline, caps);
    EXPECT_EQ(outline.GetSize(), 4);
    EXPECT_EQ(caps.size(), 4u);
}

TEST_F(PyramidFixture, FunnelSegmentsAcrossTheNeck)
{
    CKTPointsArray outline;
    std::vector<CKTPoint> caps;
    BOOL inNeck = FALSE;
    // Neck from 80 down; the segment 60..90 reaches into it.
    CKTFunnelChartImpl::GetFunnelHitShape(CKTRect(0, 100, 0, 100), 60.0, 90.0, 0.0, 20.0, 20.0, outline, caps, inNeck);
    EXPECT_FALSE(inNeck);
    // The sides bend where the slope meets the neck, which adds one corner on each side to the
    // usual four.
    ASSERT_EQ(outline.GetSize(), 6);
    // The neck is 20 wide around x = 50, so its right side is at 60, and it begins at 100 - 20 =
    // 80, which makes (60, 80) the bend.
    EXPECT_EQ(outline[1], CKTPoint(60.0, 80.0));
    CKTFunnelChartImpl::GetFunnelHitShape(CKTRect(0, 100, 0, 100), 85.0, 95.0, 0.0, 20.0, 20.0, outline, caps, inNeck);
    // The segment 85..95 starts below 80 and so lies wholly in the neck, unlike the previous one,
    // which only reaches into it.
    EXPECT_TRUE(inNeck);
    // Solid funnels never have caps thinner than 5.
    CKTFunnelChartImpl::GetFunnelHitShape(CKTRect(0, 100, 0, 100), 1.0, 2.0, 10.0, 20.0, 20.0, outline, caps, inNeck);
    // The segment is just one pixel high and close to the top, which makes it a case for the lower
    // limit on the caps.
    ASSERT_EQ(caps.size(), 4u);
    EXPECT_DOUBLE_EQ(caps[1].y, 5.0);
    EXPECT_DOUBLE_EQ(caps[3].y, 5.0);

    CKTChartPyramidSeries* s = Add({50.0, 30.0, 20.0}, 6);
    Layout(s, CKTRect(0.0, 200.0, 0.0, 400.0));
    DAVIChartHitInfo hit;
    // Offset 350 falls in 288..360, the smallest value at the bottom, and x = 100 is the middle of
    // the neck.
    EXPECT_TRUE(HitPointByRenderer(s, CKTPoint(100.0, 370.0), hit));
    EXPECT_EQ(hit.m_nIndex2, 2);
    // The neck is 47 wide and spans about 76 to 124, so x = 20 misses beside it.
    EXPECT_FALSE(HitPointByRenderer(s, CKTPoint(20.0, 370.0), hit));
    // Ten pixels below the top the funnel is still about 180 wide, reaching left to about x = 10,
    // so the same x hits here.
    EXPECT_TRUE(HitPointByRenderer(s, CKTPoint(20.0, 30.0), hit));
    EXPECT_EQ(hit.m_nIndex2, 0);
}

TEST_F(PyramidFixture, ZeroHeightSegmentsAndEmptySeries)
{
    // Values that add up to zero leave no height to share out, and nothing may be drawn.
    CKTChartPyramidSeries* s = Add({0.0, 0.0});
    Layout(s, CKTRect(0.0, 200.0, 0.0, 400.0));
    EXPECT_TRUE(Draw(s).empty());
    chart.RemoveSeries(-1, TRUE);
    // Next to 1.0 the first value's height is practically zero. Its anchors must still be given
    // and be finite, so no division by the segment's height may leak into them.
    CKTChartPyramidSeries* tiny = Add({1e-300, 1.0}, 6);
    Layout(tiny, CKTRect(0.0, 200.0, 0.0, 400.0));
    const auto* impl = static_cast<const CKTPyramidChartImpl*>(tiny->GetChartImpl());
    CKTPoint left, right;
    ASSERT_TRUE(impl->GetSideAnchors(tiny, 0, left, right));
    EXPECT_TRUE(std::isfinite(left.x) && std::isfinite(left.y));
    chart.RemoveSeries(-1, TRUE);
    CKTChartPyramidSeries* empty = Add({});
    Layout(empty, CKTRect(0.0, 200.0, 0.0, 400.0));
    EXPECT_TRUE(Draw(empty).empty());
    chart.RemoveSeries(-1, TRUE);
    // NaN, infinity and the negative value get no segment and must not spoil the total, which
    // leaves 4.0 as the one shape drawn.
    CKTChartPyramidSeries* bad = Add({NAN, INFINITY, -3.0, 4.0});
    Layout(bad, CKTRect(0.0, 200.0, 0.0, 400.0));
    EXPECT_EQ(Draw(bad).size(), 1u);
}

TEST_F(PyramidFixture, InsideLabelsFollowTheTable)
{
    for (const SegmentLabelCase& c : kSegmentLabelCases) {
        SCOPED_TRACE(c.name);
        chart.RemoveSeries(-1, TRUE);
        CKTChartPyramidSeries* s = Add(std::vector<double>(c.values, c.values + c.count), c.funnel ? 6 : 4);
        DAVIChartDataLabelOptions& options = s->m_format.m_dataLabelFormat.m_options;
        // The label options are set before LayOutLabels, because the placement reads them there.
        options.m_bShowDataLabel = TRUE;
        options.m_labelPosition = c.position;
        options.m_dblDistance = c.distance;
        const CKTRect plot(c.rect[0], c.rect[1], c.rect[2], c.rect[3]);
        LayOutLabels(s, plot);
        for (int i = 0; i < c.count; ++i) {
            CKTRect segment = s->GetDataPointRect(i);
            segment.Normalize();
            const CKTRect label = s->GetDataPoint(i)->m_rectDataLabel;
            // An unplaced label would have an empty rectangle, so this stops the test before the
            // position checks are made on it.
            ASSERT_GT(label.Height(), 0.0) << i;
            EXPECT_NEAR(label.CenterPoint().x, c.places[i][0], 1e-9) << i;
            EXPECT_NEAR(c.position == 2 ? label.top : label.bottom, c.places[i][1], 1e-9) << i;
            // Inside labels must stay within the height of their own segment, not just near the
            // tabulated place.
            EXPECT_GE(label.top, segment.top) << i;
            EXPECT_LE(label.bottom, segment.bottom) << i;
            // Inside labels hang on nothing and are hit where they are.
            CKTPoint from, to, anchor;
            EXPECT_FALSE(s->GetDataLabelConnector(i, from, to, anchor)) << i;
            DAVIChartHitInfo hit;
            // The label's middle is probed with the mask for data labels, and the hit must name
            // the label's own point.
            ASSERT_TRUE(s->HitTest(label.CenterPoint(), &hit, 0x400)) << i;
            EXPECT_EQ(hit.m_nIndex2, i);
        }
    }
}

TEST_F(PyramidFixture, OutsideLabelsTakeTheirAnglesSide)
{
    // Label side and anchor side are separate columns because they differ at exactly 180 degrees.
    // The edges flag moves the labels from beside their segments into a column at the plot's edge.
    struct Row {
        const char* name;
        double angle;
        BOOL edges;
        bool labelRight, anchorRight;
    } rows[] = {{"right beside", 90.0, FALSE, true, true},
                {"angle 180: left of a right anchor", 180.0, FALSE, false, true},
                {"left beside", 270.0, FALSE, false, false},
                {"right column", 90.0, TRUE, true, true},
                {"left column", 270.0, TRUE, false, false}};
    const CKTRect plot(0.0, 400.0, 0.0, 300.0);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        chart.RemoveSeries(-1, TRUE);
        CKTChartPyramidSeries* s = Add({50.0, 30.0, 20.0});
        s->m_bLabelsAtPlotEdges = r.edges;
        DAVIChartDataLabelOptions& options = s->m_format.m_dataLabelFormat.m_options;
        options.m_bShowDataLabel = TRUE;
        options.m_labelPosition = 4;
        options.m_dblAngle = r.angle;
        options.m_dblDistance = 12.0;
        // One label is made much wider than the others, so that a column aligned to the widest
        // label can be told from labels placed by their own widths.
        s->SetDataLabelText(1, "The widest label of all");
        LayOutLabels(s, plot);
        const auto* impl = static_cast<const CKTPyramidChartImpl*>(s->GetChartImpl());
        double widest = 0.0;
        // The widest label is measured after the layout, since the label rectangles exist only
        // then.
        for (int i = 0; i < 3; ++i) widest = std::max(widest, s->GetDataPoint(i)->m_rectDataLabel.Width());
        for (int i = 0; i < 3; ++i) {
            const CKTRect label = s->GetDataPoint(i)->m_rectDataLabel;
            CKTPoint left, right;
            ASSERT_TRUE(impl->GetSideAnchors(s, i, left, right));
            const CKTPoint anchor = r.anchorRight ? right : left;
            EXPECT_NEAR(label.CenterPoint().y, anchor.y, 1e-9) << i;
            // Labels in a column share their left edge on both sides. In a right column that edge
            // leaves room for the widest label: with a width of 100 it is at 400 - 12 - 100 = 288.
            // Beside the segments, each label keeps 12 pixels from its own anchor instead.
            if (r.edges) EXPECT_NEAR(label.left, r.labelRight ? plot.right - 12.0 - widest : plot.left + 12.0, 1e-9) << i;
            else if (r.labelRight) EXPECT_NEAR(label.left, anchor.x + 12.0, 1e-9) << i;
            else EXPECT_NEAR(label.right, anchor.x - 12.0, 1e-9) << i;
            // A connector from the label to the anchor on the segment's side.
            CKTPoint from, to, at;
            ASSERT_TRUE(s->GetDataLabelConnector(i, from, to, at)) << i;
            // The connector ends at the anchor even when the label is on the other side, as in the
            // row for 180 degrees.
            EXPECT_EQ(to, anchor) << i;
        }
    }
}

// Labels in a column at the plot's edge are the renderer's alone: the
// chart's smart placement, which would drop labels that cover other
// points' markers, leaves them all standing; without the column it runs.
TEST_F(PyramidFixture, SmartPlacementLeavesPlotEdgeColumnsAlone)
{
    for (const BOOL edges : {TRUE, FALSE}) {
        SCOPED_TRACE(edges);
        chart.RemoveSeries(-1, TRUE);
        CKTChartPyramidSeries* s = Add({3.0, 7.0, 5.0, 8.0});
        s->m_bLabelsAtPlotEdges = edges;
        s->m_format.m_dataLabelFormat.m_options.m_bShowDataLabel = TRUE;
        // Long texts make the labels overlap other points' markers, which is the condition under
        // which smart placement drops some of them.
        for (int i = 0; i < 4; ++i) s->SetDataLabelText(i, "A label wide enough to cover its neighbours");
        // Marks the chart as changed so that drawing lays it out with the new texts and options.
        chart.SetDirty();
        RecordingGraphicsManager out;
        BeginRecording(out);
        // Draws through the chart itself and not through the renderer as the other tests do,
        // because smart placement belongs to the chart.
        chart.OnDraw(&out, chart.GetRect(), 1);
        int placed = 0;
        for (int i = 0; i < 4; ++i) placed += s->GetDataPoint(i)->m_bSmartLabelPlaced ? 1 : 0;
        // In the column all four labels must stay standing. Without it at least one must be
        // dropped, which shows that the texts really do provoke the placement that the column
        // avoids.
        if (edges) EXPECT_EQ(placed, 4);
        else EXPECT_LT(placed, 4);
    }
}

}  // namespace kt_pyramid_chart_impl_test
