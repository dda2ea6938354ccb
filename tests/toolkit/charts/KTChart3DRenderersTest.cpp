// The 3-D line, area and bar renderers: the shape each point gets (ribbons,
// blocks, slabs with their joints, boxes and pyramids), checked against the
// generated tables, and the rectangles and marker points taken from them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>
#include <string>

#include "SeriesDrawSupport.h"
#include "toolkit/charts/KTAreaChart3DImpl.h"
#include "toolkit/charts/KTBarChart3DImpl.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartBarSeries.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartShape3DCube.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTLineChart3DImpl.h"

namespace {

using Cube = CKTChartShape3DCube;

// A line segment and the solid it must become. `ends` holds x and y of the two points; `points`
// holds x, y, z of eight vertices, with z given for a row of centre 0 and depth 1.
struct LineCase {
    const char* name;
    int curve;
    double ends[4];
    double width;
    double points[24];
};
// A slab of an area series and the axis settings it is built under. `role` picks the slab: 0 to 2
// is its index in a four-point series, 3 is the single slab of a two-point series, which is first
// and last at once.
struct SlabCase {
    const char* name;
    int vertical, grouping, reversed, role;
    // Four x, y pairs: the value points of the slab's start and end, then the second screen points
    // of the start and end. The test writes them in this order.
    double corners[8];
    // Bit mask of the sides that must be hidden, bit n for side n, as HiddenSides() builds it.
    int hidden;
    double points[24];
};
// A group of two-point pyramid series, of which one bar is checked. `values` holds two entries per
// series, so series 1 reads entries 2 and 3, and at most three series fit.
struct BarCase {
    const char* name;
    int shape, grouping, count;
    double values[6];
    int series, index;
    // Tapers in percent of the width removed at each end of the bar.
    double start, end;
};

#define CHART3D_LINES
// One include file feeds all three arrays: the macro defined around each include selects the rows
// that fit the array's type. It must be undefined again before the next array, or two kinds of
// rows would be selected together.
const LineCase kLineCases[] = {
#include "generated/chart3d_renderers_table.inc"
};
#undef CHART3D_LINES
#define CHART3D_SLABS
const SlabCase kSlabCases[] = {
#include "generated/chart3d_renderers_table.inc"
};
#undef CHART3D_SLABS
#define CHART3D_BARS
const BarCase kBarCases[] = {
#include "generated/chart3d_renderers_table.inc"
};
#undef CHART3D_BARS

// A 3-D chart of one chart type, laid out and drawn once through a recorder.
struct Chart3D {
    // Fixes the chart's size and type. Series are added afterwards, and Draw() has to run before
    // shapes, axes scales or depth rows can be read.
    explicit Chart3D(int type, int grouping = 1) : m_type(type), m_grouping(grouping)
    {
        chart.SetRect(CKTRect(0.0, 480.0, 0.0, 360.0));
        chart.m_Category = type;
        chart.m_legendPosition = 0;
    }
    // Adds a series of the chart's own type and grouping and makes its renderer at once, so a test
    // can ask for GetChartImpl() without having drawn anything.
    CKTChartSeries* Add(std::initializer_list<double> values)
    {
        CKTChartSeries* series = chart.CreateSeries(m_type, m_grouping);
        chart.AddSeries(series, -1);
        for (double v : values) series->AddDataPoint(v);
        series->EnsureChartImpl();
        return series;
    }
    // Marks the chart dirty so that the layout is worked out again from the present data, then
    // keeps the recorded calls for the drawing checks. Tests that overwrite screen points do so
    // after this call, as another layout would replace them.
    void Draw()
    {
        BeginRecording(gm);
        chart.SetDirty(TRUE);
        chart.OnDraw(&gm, chart.GetRect(), 1);
        log = gm.TakeLog();
    }
    CKTChartDiagram3D& Diagram() { return *chart.GetDiagram3D(); }

    CKTChartVisualObject chart;
    RecordingGraphicsManager gm;
    std::vector<std::string> log;
    int m_type;
    int m_grouping;
};

// The depth row a shape stands in: its centre and its depth.
void DepthRow(const CKTChartShape3D& shape, double& centre, double& depth)
{
    // Vertices 0 and 4 face each other across the depth. With the front at z = 0.15 and the back
    // at 0.35, the centre is 0.25 and the depth 0.2.
    const double front = shape.GetPoint(0, CKTChartShape3D::kModel).z;
    const double back = shape.GetPoint(4, CKTChartShape3D::kModel).z;
    centre = (front + back) / 2.0;
    depth = back - front;
}

// The model vertices against a table row made for centre 0 and depth 1.
void ExpectVertices(const CKTChartShape3D& shape, const double* expected)
{
    double centre = 0.0, depth = 0.0;
    DepthRow(shape, centre, depth);
    // A flat or inside-out shape has to fail here, because the z values below are scaled by this
    // depth and would collapse onto the centre.
    EXPECT_GT(depth, 0.0);
    for (int i = 0; i < 8; ++i) {
        const CKTPoint p = shape.GetPoint(i, CKTChartShape3D::kModel);
        EXPECT_NEAR(p.x, expected[i * 3], 1e-12) << i;
        EXPECT_NEAR(p.y, expected[i * 3 + 1], 1e-12) << i;
        // The table's z is stretched to the shape's real row: -0.5 in a row with centre 0.25 and
        // depth 0.2 is expected at 0.15.
        EXPECT_NEAR(p.z, centre + depth * expected[i * 3 + 2], 1e-12) << i;
    }
}

// Collects the hidden flags into one number, so a whole set of joints compares in one step: sides
// 0 and 2 hidden give 1 + 4 = 5.
int HiddenSides(CKTChartShape3D& shape)
{
    int bits = 0;
    for (int s = 0; s < shape.GetSideCount(); ++s) bits |= shape.GetSide(s).m_bHidden ? 1 << s : 0;
    return bits;
}

// A missing object yields an empty name, so a comparison with a class name fails as a normal
// expectation instead of dereferencing null.
std::string ClassOf(const CObject* object)
{
    return object != nullptr ? object->GetRuntimeClass()->m_lpszClassName : "";
}

}  // namespace

TEST(KTChart3DRenderers, TheFactoryMakesTheDepthRenderers)
{
    // Type 11 is the counterpart to 24: it must get the area renderer without depth.
    const struct {
        int type;
        const char* renderer;
    } cases[] = {
        {21, "CKTBarChart3DImpl"}, {22, "CKTBarChart3DImpl"},   {29, "CKTBarChart3DImpl"},
        {23, "CKTLineChart3DImpl"}, {24, "CKTAreaChart3DImpl"}, {11, "CKTAreaChartImpl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Chart3D fixture(c.type);
        CKTChartSeries* series = fixture.Add({1.0});
        EXPECT_EQ(ClassOf(series->GetChartImpl()), c.renderer);
        // The remaining types are bars and must be bar series too. Later tests rely on this when
        // they cast a type 21 series and call SetBarShape() on the result unchecked.
        if (c.type != 23 && c.type != 24 && c.type != 11) {
            EXPECT_NE(dynamic_cast<CKTChartBarSeries*>(series), nullptr);
        }
    }
}

TEST(KTChart3DRenderers, RibbonsAndBlocksMatchTheTable)
{
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(c.name);
        Chart3D fixture(23);
        CKTChartSeries* series = fixture.Add({3.0, 5.0, 4.0});
        // The first drawing supplies the axes and the depth row. After that the curve, width and
        // screen points are overwritten and the shape of point 0 alone is computed again, so the
        // result depends on the row of the table and not on the layout.
        fixture.Draw();
        series->SetCurveType(c.curve);
        series->m_format.m_dblLineWidth3D = c.width;
        // Both ends share z = 0.25, which lets the centre check below tell the point's own z from
        // a default of zero.
        const CKTPoint a(c.ends[0], c.ends[1], 0.25), b(c.ends[2], c.ends[3], 0.25);
        series->SetScreenPoint(0, 0, a);
        series->SetScreenPoint(1, 0, b);
        auto* impl = dynamic_cast<CKTLineChart3DImpl*>(series->GetChartImpl());
        ASSERT_NE(impl, nullptr);
        // The rectangle passed in is empty: the shape has to come from the screen points that were
        // just set.
        impl->CalcDataPointScreenRect(CKTRect(), series, 0);
        const CKTChartShape3D* shape = series->GetDataPointShape3D(0);
        ASSERT_NE(shape, nullptr);
        ExpectVertices(*shape, c.points);
        double centre = 0.0, depth = 0.0;
        DepthRow(*shape, centre, depth);
        // A line series stands in its own depth row.
        EXPECT_NEAR(centre, a.z, 1e-12);
        EXPECT_EQ(shape->m_pSeries, series);
        EXPECT_EQ(shape->m_nDataPointIndex, 0);
        // The rectangle is the new left side's, whatever the point had before.
        const CKTRect r = series->GetDataPointRect(0);
        EXPECT_LE(r.left, r.right);
        EXPECT_LE(r.top, r.bottom);
        // The side may be seen edge-on and have no width or no height, but not neither.
        EXPECT_GT(r.Width() + r.Height(), 0.0);
    }
}

TEST(KTChart3DRenderers, RibbonsLeaveNoPointButTheLastAndFollowTheEmptyPointMode)
{
    // Four points with the second one emptied. Curve 0 gives every remaining point a block. Curve
    // 1 runs ribbons from point to point, so the last point has none of its own, and the empty
    // mode decides whether the gap is bridged (0 to 2) or splits the line, leaving only the ribbon
    // from 2 to 3.
    const struct {
        const char* name;
        int curve, emptyMode;
        bool shapes[4];
        int partnerOfFirst;  // the point the first ribbon runs to; -1: none
    } cases[] = {
        {"blocks: every non-empty point", 0, 1, {true, false, true, true}, -1},
        {"ribbons bridge the empty point", 1, 1, {true, false, true, false}, 2},
        {"split runs: no ribbon into the empty point", 1, 2, {false, false, true, false}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Chart3D fixture(23);
        CKTChartSeries* series = fixture.Add({3.0, 5.0, 4.0, 6.0});
        series->SetIgnoreEmptyValues(c.emptyMode);
        series->SetCurveType(c.curve);
        // The value is emptied before drawing because the layout decides which points get shapes.
        series->SetValue(1, CKTChartValue(), CHART_VALUE_Y);
        fixture.Draw();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(series->GetDataPointShape3D(i) != nullptr, c.shapes[i]) << i;
        // Only the bridging row names the point that its first ribbon must reach.
        if (c.partnerOfFirst < 0) continue;
        const CKTChartShape3D* ribbon = series->GetDataPointShape3D(0);
        ASSERT_NE(ribbon, nullptr);
        const CKTPoint far = series->GetScreenPoint(c.partnerOfFirst, 0);
        // Vertex 2 belongs to the ribbon's far end, so its x tells which point the ribbon runs to.
        EXPECT_NEAR(ribbon->GetPoint(2, CKTChartShape3D::kModel).x, far.x, 1e-12);
    }
}

TEST(KTChart3DRenderers, SlabsMatchTheTable)
{
    for (const SlabCase& c : kSlabCases) {
        SCOPED_TRACE(c.name);
        Chart3D fixture(24, c.grouping);
        // Four points make three slabs: first, middle and last. With two points a single slab is
        // both first and last, a case of its own because both its ends are open.
        const int count = c.role == 3 ? 2 : 4;
        CKTChartSeries* series = count == 2 ? fixture.Add({3.0, 5.0}) : fixture.Add({3.0, 5.0, 4.0, 6.0});
        fixture.Draw();
        auto* impl = dynamic_cast<CKTAreaChart3DImpl*>(series->GetChartImpl());
        ASSERT_NE(impl, nullptr);
        // The renderer remembers from the drawing where the run of slabs starts and ends. The
        // table's roles hold only if these are index 0 and `count - 2`, for example slab 2 of four
        // points.
        ASSERT_EQ(impl->GetFirstNonEmptyIndex(), 0);
        ASSERT_EQ(impl->GetSecondToLastNonEmptyIndex(), count - 2);
        // Orientation and direction are changed after the drawing, straight on the axis, so they
        // affect the slab computed below without a new layout moving the points.
        series->GetAxis(0)->SetVertical(c.vertical);
        series->GetAxis(0)->m_bReverseOrder = c.reversed;
        const int i = c.role == 3 ? 0 : c.role;
        const double* k = c.corners;
        // Level 0 is the point on the value line and level 1 its partner on the lower edge. Both
        // ends need both levels, since the slab spans all four corners.
        series->SetScreenPoint(i, 0, CKTPoint(k[0], k[1]));
        series->SetScreenPoint(i + 1, 0, CKTPoint(k[2], k[3]));
        series->SetScreenPoint(i, 1, CKTPoint(k[4], k[5]));
        series->SetScreenPoint(i + 1, 1, CKTPoint(k[6], k[7]));
        impl->CalcDataPointScreenRect(CKTRect(), series, i);
        CKTChartShape3D* slab = series->GetDataPointShape3D(i);
        ASSERT_NE(slab, nullptr);
        ExpectVertices(*slab, c.points);
        // Hidden sides are the joints to neighbouring slabs, so the mask varies with the role and
        // with the axis direction.
        EXPECT_EQ(HiddenSides(*slab), c.hidden);
        // Stacked slabs mark their point with a line through the middle.
        const CKTRect r = series->GetDataPointRect(i);
        if (c.grouping == 2) {
            EXPECT_EQ(r.top, r.bottom);
        } else {
            EXPECT_LT(r.top, r.bottom);
        }
    }
}

TEST(KTChart3DRenderers, SimpleSlabsStandOnTheBaseline)
{
    Chart3D fixture(24);
    CKTChartSeries* series = fixture.Add({3.0, 5.0, 4.0});
    fixture.Draw();
    // The screen position of value 0, taken from the same axes as the slabs, is the baseline that
    // both lower corners must reach.
    const CKTPoint origin = series->ValuesToScreenPoint({CKTChartValue(0.0)}, 0);
    // Three points make two slabs. Their vertices run lower left, upper left, upper right, lower
    // right from 0 to 3, so 1 and 2 follow the values of the two points.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const CKTChartShape3D* slab = series->GetDataPointShape3D(i);
        ASSERT_NE(slab, nullptr);
        const CKTPoint a = series->GetScreenPoint(i, 0), b = series->GetScreenPoint(i + 1, 0);
        EXPECT_NEAR(slab->GetPoint(0, CKTChartShape3D::kModel).y, origin.y, 1e-12);  // lower left
        EXPECT_NEAR(slab->GetPoint(3, CKTChartShape3D::kModel).y, origin.y, 1e-12);  // lower right
        EXPECT_NEAR(slab->GetPoint(1, CKTChartShape3D::kModel).y, a.y, 1e-12);
        EXPECT_NEAR(slab->GetPoint(2, CKTChartShape3D::kModel).y, b.y, 1e-12);
    }
    // The last point closes the slab before it: no shape, the slab's right side as its rectangle.
    EXPECT_EQ(series->GetDataPointShape3D(2), nullptr);
    EXPECT_FALSE(series->GetDataPointRect(2).IsNull());
    // Drawing the chart draws the slabs' sides.
    EXPECT_GT(CountRecorded(fixture.log, "FillPolygon") + CountRecorded(fixture.log, "FillGeometry"), 0);
}

TEST(KTChart3DRenderers, StackedSlabsTakeTheSuccessorsOwnLowerPoint)
{
    Chart3D fixture(24, 2);
    fixture.Add({1.0, 1.0, 1.0, 1.0});
    CKTChartSeries* series = fixture.Add({2.0, 3.0, 4.0, 5.0});
    series->SetIgnoreEmptyValues(1);
    // With point 1 emptied and bridged, the first slab runs from point 0 straight to point 2.
    series->SetValue(1, CKTChartValue(), CHART_VALUE_Y);
    fixture.Draw();
    auto* impl = dynamic_cast<CKTAreaChart3DImpl*>(series->GetChartImpl());
    ASSERT_NE(impl, nullptr);
    ASSERT_TRUE(series->IsDataPointEmpty(1));
    const CKTPoint lowerOfSuccessor = series->GetScreenPoint(2, 1);
    // If the empty point and the real successor had the same lower position, the check below could
    // not tell which of them the slab used.
    ASSERT_NE(lowerOfSuccessor.y, series->GetScreenPoint(1, 1).y);
    impl->CalcDataPointScreenRect(CKTRect(), series, 0);
    const CKTChartShape3D* slab = series->GetDataPointShape3D(0);
    ASSERT_NE(slab, nullptr);
    // Vertices 3 and 2 are the lower and upper corner of the slab's far end; both must come from
    // point 2, not from the index that follows 0.
    EXPECT_NEAR(slab->GetPoint(3, CKTChartShape3D::kModel).y, lowerOfSuccessor.y, 1e-12);
    EXPECT_NEAR(slab->GetPoint(2, CKTChartShape3D::kModel).x, series->GetScreenPoint(2, 0).x, 1e-12);
}

TEST(KTChart3DRenderers, PyramidTapersMatchTheTable)
{
    for (const BarCase& c : kBarCases) {
        SCOPED_TRACE(c.name);
        Chart3D fixture(21, c.grouping);
        // Mode 1 keeps the series in one depth row. It is set before anything is added or drawn,
        // so the single layout already uses it.
        fixture.Diagram().m_depthRowMode = 1;
        CKTChartSeries* checked = nullptr;
        for (int s = 0; s < c.count; ++s) {
            CKTChartSeries* series = fixture.Add({c.values[s * 2], c.values[s * 2 + 1]});
            // The shape has to be chosen before drawing, as the tapers are worked out with the
            // boxes.
            dynamic_cast<CKTChartBarSeries*>(series)->SetBarShape(c.shape);
            if (s == c.series) checked = series;
        }
        fixture.Draw();
        // Stays null if a row of the table names a series outside its own count.
        ASSERT_NE(checked, nullptr);
        const auto* cube = dynamic_cast<const Cube*>(checked->GetDataPointShape3D(c.index));
        ASSERT_NE(cube, nullptr);
        EXPECT_NEAR(cube->m_dblStartTaper, c.start, 1e-9);
        EXPECT_NEAR(cube->m_dblEndTaper, c.end, 1e-9);
        EXPECT_TRUE(cube->m_bVerticalTaper);
        // Each end keeps the share of the width its taper leaves: a
        // hundredth at a 99 % tip.
        const double endWidth = cube->GetPoint(2, Cube::kModel).x - cube->GetPoint(1, Cube::kModel).x;
        const double startWidth = cube->GetPoint(3, Cube::kModel).x - cube->GetPoint(0, Cube::kModel).x;
        // Start and end tapers of 20 and 60 leave 80 % and 40 % of the width, a ratio of 0.5.
        // Comparing the ratio makes the bar's real width drop out. A start taper of 100 would
        // divide by zero, so rows must stay below it.
        EXPECT_NEAR(endWidth / startWidth, (100.0 - c.end) / (100.0 - c.start), 1e-9);
    }
}

TEST(KTChart3DRenderers, BarsAreBoxesAsDeepAsWideInOneRow)
{
    Chart3D fixture(21);
    fixture.Diagram().m_depthRowMode = 1;
    CKTChartSeries* series = fixture.Add({4.0, 7.0, 2.0});
    fixture.Draw();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto* cube = dynamic_cast<const Cube*>(series->GetDataPointShape3D(i));
        ASSERT_NE(cube, nullptr);
        double centre = 0.0, depth = 0.0;
        DepthRow(*cube, centre, depth);
        // Vertices 0 and 3 are the left and right corner of the same edge, so their distance in x
        // is the bar's width.
        const double width = cube->GetPoint(3, Cube::kModel).x - cube->GetPoint(0, Cube::kModel).x;
        // A lone row stands in the middle of the depth, at z = 0.
        EXPECT_NEAR(centre, 0.0, 1e-12);
        EXPECT_NEAR(depth, width, 1e-12);
        // Plain bars must not taper; the ratio test for pyramids covers the other case.
        EXPECT_EQ(cube->m_dblStartTaper, 0.0);
        EXPECT_EQ(cube->m_dblEndTaper, 0.0);
        // Markers and labels sit at the projected value point.
        CKTPoint expected;
        // The expected marker is found by projecting the value point independently of the
        // renderer, and the two results have to meet.
        ASSERT_TRUE(fixture.Diagram().ProjectPoint(series->GetScreenPoint(i, 0), CKTPoint(-1.0, -1.0), TRUE, expected));
        const CKTPoint marker = series->GetChartImpl()->GetMarkerPoint(series, i);
        EXPECT_NEAR(marker.x, expected.x, 1e-9);
        EXPECT_NEAR(marker.y, expected.y, 1e-9);
    }
    EXPECT_GT(CountRecorded(fixture.log, "FillPolygon") + CountRecorded(fixture.log, "FillGeometry"), 0);
}

// Series with depth rows of their own stand one behind the other: each
// series' boxes are centred on its own row of the depth axis (the series'
// place, or the row its stack group shares), as deep as half a row.
TEST(KTChart3DRenderers, SeriesWithRowsOfTheirOwnStandOneBehindTheOther)
{
    // Rows are counted from 1 here; the 0 in the two-series case is an unused entry.
    const struct {
        const char* name;
        int grouping;
        int series;
        int rows[3];  // the depth row of each series, from 1
    } cases[] = {
        {"clustered", 1, 3, {1, 2, 3}},
        {"stacked, one group", 2, 2, {1, 1, 0}},
        {"stacked, two groups", 2, 3, {1, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Chart3D fixture(21, c.grouping);
        fixture.Diagram().m_depthRowMode = 2;
        std::vector<CKTChartSeries*> series;
        for (int s = 0; s < c.series; ++s) series.push_back(fixture.Add({4.0 + s, 7.0, 2.0}));
        // Only the third series changes its stack group, so the first two still share a row and
        // the third moves to the next.
        if (c.series == 3 && c.grouping == 2) series[2]->m_nStackGroupId = 1;
        fixture.Draw();
        // Mode 2 must count as separate rows even in the case where all series end up sharing row
        // 1.
        ASSERT_FALSE(fixture.chart.IsOneDepthRow());
        const CKTChartAxis* z = series[0]->GetAxis(2);
        ASSERT_NE(z, nullptr);
        for (int s = 0; s < c.series; ++s) {
            SCOPED_TRACE(s);
            // The series count their rows from 0 while the depth axis counts from 1: the third
            // clustered series reports 2 but is centred at the axis value 3.
            EXPECT_EQ(series[s]->GetDepthRow(), c.rows[s] - 1);
            for (int i = 0; i < 3; ++i) {
                const CKTChartShape3D* cube = series[s]->GetDataPointShape3D(i);
                ASSERT_NE(cube, nullptr);
                double centre = 0.0, depth = 0.0;
                DepthRow(*cube, centre, depth);
                EXPECT_NEAR(centre, z->ValueToPoint(c.rows[s]), 1e-9) << i;
                EXPECT_GT(depth, 0.0);
            }
        }
        // In the one-group case the first and last series share a row, so their centres are meant
        // to be equal.
        if (c.rows[0] == c.rows[c.series - 1]) continue;
        double first = 0.0, last = 0.0, depth = 0.0;
        DepthRow(*series.front()->GetDataPointShape3D(0), first, depth);
        DepthRow(*series.back()->GetDataPointShape3D(0), last, depth);
        EXPECT_NE(first, last) << "the last series stands behind the first";
    }
}

// Where a box of the front row covers one of the row behind, the depth sort
// puts the farther face first: every kept shape has the outlines the
// overlap test needs, in the rotated view.
TEST(KTChart3DRenderers, TheRowBehindIsDrawnBeforeTheRowInFront)
{
    for (int type : {21, 24}) {
        SCOPED_TRACE(type);
        Chart3D fixture(type);
        fixture.Diagram().m_depthRowMode = 2;
        // Equal values make the two shapes the same height, so the front one overlaps the one
        // behind in the turned view.
        CKTChartSeries* front = fixture.Add({40.0, 40.0});
        CKTChartSeries* behind = fixture.Add({40.0, 40.0});
        fixture.Draw();
        CKTChartShape3D* near = front->GetDataPointShape3D(0);
        CKTChartShape3D* far = behind->GetDataPointShape3D(0);
        ASSERT_NE(near, nullptr);
        ASSERT_NE(far, nullptr);
        // The polygon kept for the overlap test must have as many corners as the transformed side
        // it stands for; a side without its outline could not be compared.
        for (int side = 0; side < near->GetSideCount(); ++side) {
            CKTPointsArray outline;
            near->GetSidePoints(outline, side, CKTChartShape3D::kTransformed);
            EXPECT_EQ(near->GetSidePolygon(side).GetSize(), outline.GetSize()) << side;
        }
        CKTChartSide3D& nearFace = near->GetSide(Cube::kFront);
        CKTChartSide3D& farFace = far->GetSide(Cube::kFront);
        // A hidden face takes no part in the picture, so the order found for it would prove
        // nothing.
        ASSERT_FALSE(nearFace.m_bHidden);
        EXPECT_EQ(nearFace.CompareDepth(farFace, FALSE, TRUE), 1) << "the far face goes on the near one's list";
        // Asked from the other side, the answer must be the exact opposite, or the sort would
        // depend on which face it looked at first.
        EXPECT_EQ(farFace.CompareDepth(nearFace, FALSE, TRUE), -1);
    }
}

TEST(KTChart3DRenderers, TheBarRectangleTurnsToTheBackFacePast90Degrees)
{
    // The probes sit on both limits: 90 and 270 still use the front face, while 120 and 269 use
    // the back. The limits themselves therefore belong to the front.
    const struct {
        double xRotation;
        int side;
    } cases[] = {{20.0, Cube::kFront}, {90.0, Cube::kFront}, {120.0, Cube::kBack},
                 {269.0, Cube::kBack}, {270.0, Cube::kFront}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xRotation);
        Chart3D fixture(21);
        CKTChartSeries* series = fixture.Add({4.0, 7.0});
        // The rotation is set before drawing, because the rectangle comes from corners projected
        // with it.
        fixture.Diagram().SetRotation(c.xRotation, 20.0, 0.0);
        fixture.Draw();
        const CKTChartShape3D* cube = series->GetDataPointShape3D(1);
        ASSERT_NE(cube, nullptr);
        CKTPointsArray side;
        // The outline is taken in screen coordinates, the same space as the point's rectangle.
        cube->GetSidePoints(side, c.side, CKTChartShape3D::kScreen);
        const CKTRect r = series->GetDataPointRect(1);
        for (INT_PTR k = 0; k < side.GetSize(); ++k) {
            EXPECT_GE(side[k].x, r.left - 1e-9);
            EXPECT_LE(side[k].x, r.right + 1e-9);
            EXPECT_GE(side[k].y, r.top - 1e-9);
            EXPECT_LE(side[k].y, r.bottom + 1e-9);
        }
        // The bounds are tight: some corner touches each edge.
        double left = 1e300, right = -1e300;
        // The loop above proves only that the rectangle is large enough. The extreme x values of
        // the outline, found here from far-off starting values, show that it is no wider than
        // needed.
        for (INT_PTR k = 0; k < side.GetSize(); ++k) {
            left = std::min(left, side[k].x);
            right = std::max(right, side[k].x);
        }
        EXPECT_NEAR(r.left, left, 1e-9);
        EXPECT_NEAR(r.right, right, 1e-9);
    }
}

TEST(KTChart3DRenderers, EmptyPointsGetNoBar)
{
    Chart3D fixture(21);
    CKTChartSeries* series = fixture.Add({4.0, 7.0, 5.0});
    series->SetIgnoreEmptyValues(1);
    // The point stays in the series and keeps its index; only its value is emptied, so the shapes
    // at 0 and 2 must not move up or disappear.
    series->SetValue(1, CKTChartValue(), CHART_VALUE_Y);
    fixture.Draw();
    EXPECT_NE(series->GetDataPointShape3D(0), nullptr);
    EXPECT_EQ(series->GetDataPointShape3D(1), nullptr);
    EXPECT_NE(series->GetDataPointShape3D(2), nullptr);
}

TEST(KTChart3DRenderers, OddDataDrawsWithoutFaults)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // No point, a single point, a mix with NaN and both infinities, and all zeros. With five types
    // and three groupings this makes 60 charts.
    const std::vector<std::vector<double>> rows = {{}, {5.0}, {nan, 3.0, inf, -inf, 2.0}, {0.0, 0.0, 0.0}};
    for (int type : {21, 22, 23, 24, 29}) {
        for (int grouping : {1, 2, 4}) {
            for (const auto& values : rows) {
                SCOPED_TRACE(testing::Message() << type << " grouping " << grouping << " points " << values.size());
                Chart3D fixture(type, grouping);
                // The steps of Add() are repeated here because the values come in a vector, which
                // its initializer list cannot take.
                CKTChartSeries* series = fixture.chart.CreateSeries(type, grouping);
                fixture.chart.AddSeries(series, -1);
                for (double v : values) series->AddDataPoint(v);
                series->SetIgnoreEmptyValues(1);
                // Pyramids send the odd values through the taper calculation as well as the box
                // sizes.
                if (auto* bars = dynamic_cast<CKTChartBarSeries*>(series)) bars->SetBarShape(CKTChartBarSeries::kPyramid);
                fixture.Draw();
                for (int i = 0; i < series->GetDataPointCount(); ++i) {
                    const CKTChartShape3D* shape = series->GetDataPointShape3D(i);
                    // Having no shape is a valid outcome for odd values; a shape that does exist
                    // must have finite corners throughout.
                    if (shape == nullptr) continue;
                    for (int v = 0; v < 8; ++v) {
                        const CKTPoint p = shape->GetPoint(v, CKTChartShape3D::kModel);
                        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << i;
                    }
                }
            }
        }
    }
}
