// Axes placed on a 3-D chart's cube by the layout: their model line and
// projected ends, value conversions along the cube edge, grid lines that
// run across the two walls beside the axis, bands on those walls, label
// rectangles beside the projected ticks, and the margins the diagram
// grows for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ChartTestSupport.h"
#include "RecordingGraphicsManager.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartShape3DWall.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTEngine3D.h"

namespace {

// Distance of a point from the infinite line through two points.
double DistanceToLine(const CKTPoint& p, const CKTPoint& a, const CKTPoint& b)
{
    // The cross product divided by the line's length: for (3,4) and the line from (0,0) to (10,0)
    // it is 40 / 10 = 4. If both line points coincide, the result is NaN, which fails every "less
    // than" check.
    const double dx = b.x - a.x, dy = b.y - a.y;
    return std::fabs(dy * (p.x - a.x) - dx * (p.y - a.y)) / std::hypot(dx, dy);
}

// Uses x and y only, so it is meant for projected points; a difference in depth goes unnoticed.
double Distance(const CKTPoint& a, const CKTPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Lays out a bar chart turned by the test parameter and leaves 3-D drawing open, so that tests can
// call the axes' drawing methods directly. The whole suite runs once for each rotation.
struct Placed3D : ::testing::TestWithParam<double> {
    void SetUp() override
    {
        chart.SetRect(CKTRect(0.0, 480.0, 0.0, 360.0));
        chart.m_Category = 21;
        chart.m_legendPosition = 0;
        AddTestSeries(chart, "A", {12.0, 30.0, 21.0, 47.0, 18.0});
        diagram = chart.GetDiagram3D();
        ASSERT_NE(diagram, nullptr);
        // Thickness and rotation are set before the drawing that places the axes. A later test
        // checks that 0.6 is still there afterwards.
        diagram->SetThickness(0.6);
        diagram->SetRotation(GetParam(), 30.0, 0.2);
        Draw();
        // Opened again after the complete drawing, because the tests draw single parts of an axis
        // on their own. TearDown() makes the matching call.
        diagram->BeginDraw3D(&gm);
    }
    void TearDown() override
    {
        // TearDown() runs even when SetUp() stopped at its assertion, so the diagram may still be
        // null.
        if (diagram != nullptr) diagram->EndDraw3D(CKTRect(), &gm);
    }
    void Draw()
    {
        // The recorder gets a non-null pointer that is no real device context, so nothing may be
        // called through it.
        gm.BindDC(reinterpret_cast<CDC*>(&gm));
        gm.BeginDraw();
        chart.SetDirty(TRUE);
        chart.OnDraw(&gm, chart.GetRect(), 1);
        // Throws the records of the full drawing away, so that the next TakeLog() holds just what
        // a test draws itself.
        gm.TakeLog();
    }
    // The projected line of the edge next to the one carrying the axis.
    void NeighbourLine(int axisId, int which, CKTPoint& a, CKTPoint& b) const
    {
        // Finds the edge that carries the axis, then one of its two neighbours by number. It has
        // to return void because ASSERT_TRUE returns from the function; after a failure the caller
        // goes on with unset points.
        const CKTChartEdge3D& edge = diagram->GetEdge(diagram->FindEdge(axisId));
        const CKTChartEdge3D& next = diagram->GetEdge(which == 1 ? edge.neighbour1 : edge.neighbour2);
        ASSERT_TRUE(diagram->GetScreenVertex(next.vertex1, a));
        ASSERT_TRUE(diagram->GetScreenVertex(next.vertex2, b));
    }
    RecordingGraphicsManager gm;
    CKTChartVisualObject chart;
    CKTChartDiagram3D* diagram = nullptr;
};

// The axes that lie on cube edges: 0 carries the values, 2 is X and 4 runs into the depth.
const int kEdgeAxes[] = {0, 2, 4};

}  // namespace

TEST_P(Placed3D, LayoutGivesEveryEdgeAxisItsProjectedLineAndScale)
{
    for (int id : kEdgeAxes) {
        SCOPED_TRACE(id);
        const CKTChartAxis* axis = chart.GetChartAxis(id);
        ASSERT_NE(axis, nullptr);
        CKTPoint start, end;
        // Selectors 0 and 3 name the start and the end of the edge in model coordinates.
        ASSERT_TRUE(diagram->GetModelEdgeVertex(id, 0, start));
        ASSERT_TRUE(diagram->GetModelEdgeVertex(id, 3, end));
        // The axis must hold exactly the diagram's model ends, hence equality; the projected ends
        // below are calculated anew and are compared with a tolerance.
        EXPECT_EQ(axis->GetAxis3DStart(), start);
        EXPECT_EQ(axis->GetAxis3DEnd(), end);
        CKTPoint a, b;
        ASSERT_TRUE(diagram->ProjectPoint(start, CKTPoint(-1.0, -1.0), TRUE, a));
        ASSERT_TRUE(diagram->ProjectPoint(end, CKTPoint(-1.0, -1.0), TRUE, b));
        EXPECT_NEAR(Distance(axis->GetAxisStart(), a), 0.0, 1e-9);
        EXPECT_NEAR(Distance(axis->GetAxisEnd(), b), 0.0, 1e-9);
        // Despite its name the 3-D length is measured on the screen, between the two projected
        // ends.
        EXPECT_NEAR(axis->GetAxisLength3D(), Distance(a, b), 1e-9);
        // The depth edge may run almost towards the viewer.
        EXPECT_GT(axis->GetAxisLength3D(), id == 4 ? 0.0 : 20.0);
        EXPECT_GT(axis->GetAxisSize(TRUE), 0.0) << "the model edge runs from the start of the range";
        EXPECT_GT(axis->GetMajorUnit(), 0.0);
    }
    // The value axis covers the data.
    const CKTChartAxis* y = chart.GetChartAxis(0);
    EXPECT_LE(y->GetMinDisplayedValue(), 12.0);
    EXPECT_GE(y->GetMaxDisplayedValue(), 47.0);
}

TEST_P(Placed3D, ValuesConvertAlongTheProjectedEdgeBothWays)
{
    for (int id : kEdgeAxes) {
        for (BOOL reversed : {FALSE, TRUE}) {
            SCOPED_TRACE(testing::Message() << id << (reversed ? " reversed" : ""));
            CKTChartAxis* axis = chart.GetChartAxis(id);
            // The direction is switched on an axis that is already placed. The conversions have to
            // follow the flag at once, without another layout.
            axis->m_bReverseOrder = reversed;
            const double lo = axis->GetMinDisplayedValue(), hi = axis->GetMaxDisplayedValue();
            // With a range of no extent, both values would fall on one point and there would be no
            // direction to check.
            if (!(hi > lo)) continue;
            const CKTPoint low = axis->ValueToScreenPoint(lo, TRUE), high = axis->ValueToScreenPoint(hi, TRUE);
            // Reversing swaps the ends: the lowest value then sits at the axis end and the highest
            // at its start.
            const CKTPoint& first = reversed ? axis->GetAxisEnd() : axis->GetAxisStart();
            const CKTPoint& last = reversed ? axis->GetAxisStart() : axis->GetAxisEnd();
            EXPECT_NEAR(Distance(low, first), 0.0, 1e-6);
            EXPECT_NEAR(Distance(high, last), 0.0, 1e-6);
            // A value between lies on the projected line, between the ends.
            const CKTPoint mid = axis->ValueToScreenPoint((lo + hi) / 2, TRUE);
            // Perspective can shift the middle value away from the middle of the projected line,
            // so the test asks only that it lies on the line and nearer to each end than the ends
            // are to each other.
            EXPECT_LT(DistanceToLine(mid, first, last), 1e-6);
            EXPECT_LT(Distance(mid, first), Distance(first, last));
            EXPECT_LT(Distance(mid, last), Distance(first, last));
            const double c = axis->ValueToPoint((lo + hi) / 2, TRUE);
            EXPECT_TRUE(axis->Is3DCoordinateInRange(c));
            // This probe lies a full range beyond the top: for 0 to 50 it is 100.
            EXPECT_FALSE(axis->Is3DCoordinateInRange(axis->ValueToPoint(hi + (hi - lo), TRUE)));
            // The next round takes the axis as unreversed.
            axis->m_bReverseOrder = FALSE;
        }
    }
}

TEST_P(Placed3D, GridLinePointsLieOnTheNeighbourEdgesAtTheValuesLevel)
{
    for (int id : kEdgeAxes) {
        SCOPED_TRACE(id);
        const CKTChartAxis* axis = chart.GetChartAxis(id);
        const double lo = axis->GetMinDisplayedValue();
        CKTPoint c1, c2, f1, f2;
        // The first neighbour edge is where the grid line turns from one wall to the other; the
        // second is where it ends.
        NeighbourLine(id, 1, c1, c2);
        NeighbourLine(id, 2, f1, f2);
        CKTPoint corner, far;
        ASSERT_TRUE(axis->Get3DGridLinePoints(lo, corner, far));
        EXPECT_LT(DistanceToLine(corner, c1, c2), 1e-6);
        EXPECT_LT(DistanceToLine(far, f1, f2), 1e-6);
    }
}

TEST_P(Placed3D, MajorGridLinesRunFromTheAxisAcrossBothWalls)
{
    CKTChartAxis* y = chart.GetChartAxis(0);
    y->m_bShowMajorGridLines = TRUE;
    y->DrawMajorGridLines(&gm, CKTRect());
    const std::vector<RecordedLine> lines = RecordedLines(gm.TakeLog());
    const double lo = y->GetMinDisplayedValue(), hi = y->GetMaxDisplayedValue(), unit = y->GetMajorUnit();
    int inner = 0;
    // Counts the values strictly inside the range: 0 to 50 in steps of 10 gives 10, 20, 30 and 40.
    // The small allowance keeps a rounded sum just below the top from counting as a fifth.
    for (double v = lo + unit; v < hi - unit * 1e-9; v += unit) ++inner;
    ASSERT_GT(inner, 0);
    // Four inner values therefore give eight segments, ordered by value and, within a value, first
    // wall before second. The pairs are read back in that order below.
    ASSERT_EQ(static_cast<int>(lines.size()), 2 * inner) << "one segment per wall; none at the range ends";
    for (int i = 0; i < inner; ++i) {
        // Calculated from the index, so no rounding error builds up over the loop.
        const double v = lo + (i + 1) * unit;
        CKTPoint corner, far;
        ASSERT_TRUE(y->Get3DGridLinePoints(v, corner, far));
        const RecordedLine& first = lines[2 * i];
        const RecordedLine& second = lines[2 * i + 1];
        EXPECT_LT(DistanceToLine(first.a, y->GetAxisStart(), y->GetAxisEnd()), 0.5) << "starts on the axis";
        EXPECT_LT(Distance(first.b, corner), 0.5);
        // The second segment must begin where the first one ended, or the line would break at the
        // corner between the walls.
        EXPECT_LT(Distance(second.a, corner), 0.5);
        EXPECT_LT(Distance(second.b, far), 0.5);
    }
    // Without the second wall, or without either, fewer segments.
    y->m_bDrawOnSecondWall = FALSE;
    y->DrawMajorGridLines(&gm, CKTRect());
    EXPECT_EQ(static_cast<int>(RecordedLines(gm.TakeLog()).size()), inner);
    // The second wall is still switched off from the step above, so this leaves no wall at all.
    y->m_bDrawOnFirstWall = FALSE;
    y->DrawMajorGridLines(&gm, CKTRect());
    EXPECT_TRUE(RecordedLines(gm.TakeLog()).empty());
}

TEST_P(Placed3D, InterlacedBandsFillEveryOtherIntervalOnBothWalls)
{
    CKTChartAxis* y = chart.GetChartAxis(0);
    y->m_bEnableInterlace = TRUE;
    y->DrawInterlacedBands(&gm, CKTRect());
    std::vector<std::string> fills;
    // Fills may be recorded under several names, so any record starting with "Fill" counts, as
    // does DrawPolygon. Taking the log also empties it for the second drawing.
    for (const std::string& line : gm.TakeLog()) {
        if (line.rfind("FillGeometry", 0) == 0 || line.rfind("DrawPolygon", 0) == 0 || line.rfind("Fill", 0) == 0)
            fills.push_back(line);
    }
    EXPECT_FALSE(fills.empty()) << "bands on the walls";
    // Interlacing itself stays on; with both walls refusing bands, not one call may be recorded.
    y->m_bBandsOnFirstWall = y->m_bBandsOnSecondWall = FALSE;
    y->DrawInterlacedBands(&gm, CKTRect());
    EXPECT_TRUE(gm.TakeLog().empty()) << "no wall takes bands";
}

TEST_P(Placed3D, LabelRectanglesStandBesideTheirTicks)
{
    for (int id : kEdgeAxes) {
        SCOPED_TRACE(id);
        const CKTChartAxis* axis = chart.GetChartAxis(id);
        const CKTPoint anchor = axis->ValueToScreenPoint(axis->GetMinDisplayedValue(), TRUE);
        // Width and height differ, so a mix-up of the two would show in the checks below.
        const CKTSize size(40.0, 14.0);
        const CKTRect rect = axis->Calc3DLabelRect(anchor, size);
        EXPECT_NEAR(rect.right - rect.left, size.cx, 1e-9);
        EXPECT_NEAR(rect.bottom - rect.top, size.cy, 1e-9);
        // Never over the anchor: the label keeps the label offset away.
        const bool beside = rect.right <= anchor.x || rect.left >= anchor.x || rect.top >= anchor.y;
        // Left of, right of or below the anchor is accepted. A label that stood only above it
        // would fail.
        EXPECT_TRUE(beside);
    }
}

TEST_P(Placed3D, DiagramMarginsHoldTheLabels)
{
    const CKTRect& rect = diagram->GetDiagramRect();
    for (int id : kEdgeAxes) {
        const CKTChartAxis* axis = chart.GetChartAxis(id);
        // A label offset of 5 and a widest label of 30 call for at least 35. Each edge axis has to
        // fit, so the margins cover the largest of them.
        EXPECT_GE(diagram->m_szLabelMargins.cx, axis->GetLabelOffset() + axis->GetMaxLabelSize().cx - 1e-9);
        EXPECT_GE(diagram->m_szLabelMargins.cy, axis->GetLabelOffset() + axis->GetMaxLabelSize().cy - 1e-9);
    }
    EXPECT_GT(diagram->m_szLabelMargins.cx, 0.0);
    EXPECT_FALSE(rect.IsEmpty());
    EXPECT_EQ(chart.m_rectPlotArea, rect);
    // A second layout measures the same labels: the margins stay.
    const CKTSize margins = diagram->m_szLabelMargins;
    Draw();
    EXPECT_EQ(diagram->m_szLabelMargins, margins);
}

TEST_P(Placed3D, DrawnChartRecordsTicksLabelsAndGridWithoutNaN)
{
    chart.GetChartAxis(0)->m_bShowMajorGridLines = TRUE;
    // The pointer bound in SetUp() is still in place, so starting the drawing is enough here.
    gm.BeginDraw();
    chart.SetDirty(TRUE);
    chart.OnDraw(&gm, chart.GetRect(), 1);
    const std::vector<std::string> log = gm.TakeLog();
    int texts = 0;
    for (const std::string& line : log) {
        EXPECT_EQ(line.find("nan"), std::string::npos) << line;
        EXPECT_EQ(line.find("inf"), std::string::npos) << line;
        // The comparison yields 1 for a record that begins with DrawText and 0 for the others.
        texts += line.rfind("DrawText", 0) == 0;
    }
    EXPECT_GE(texts, 3) << "labels of the axes";
    EXPECT_GT(RecordedLines(log).size(), 6u) << "axis lines, ticks and grid lines";
}

TEST_P(Placed3D, SeriesLayoutKeepsTheCubeItWasPlacedWithInsideTheDiagram)
{
    // The test renderer asks for no depth: the cube keeps the one set.
    EXPECT_DOUBLE_EQ(diagram->GetThickness(), 0.6);
    // Walls are slabs just outside the cube, a few pixels thick.
    const double slack = diagram->m_dblWallThicknessPixels + 1.0;
    const CKTRect& rect = diagram->GetDiagramRect();
    const auto inside = [&](const CKTPoint& p) {
        return p.x >= rect.left - slack && p.x <= rect.right + slack && p.y >= rect.top - slack &&
               p.y <= rect.bottom + slack;
    };
    for (int i = 0; i < CKTChartDiagram3D::kVertexCount; ++i) {
        CKTPoint p;
        ASSERT_TRUE(diagram->GetScreenVertex(i, p));
        EXPECT_TRUE(inside(p)) << "vertex " << i << " at " << p.x << "," << p.y;
    }
    for (int w = 0; w < diagram->GetWallCount(); ++w) {
        // Walls that are not shown need no place in the rectangle.
        if (!diagram->IsWallVisible(w)) continue;
        const CKTPointsArray& points = diagram->GetWall(w)->GetScreenPoints();
        ASSERT_GT(points.GetSize(), 0);
        for (INT_PTR i = 0; i < points.GetSize(); ++i)
            EXPECT_TRUE(inside(points[i])) << "wall " << w << " point " << i << " at " << points[i].x << "," << points[i].y;
    }
}

// One turn per quarter: the axes move to other cube edges.
namespace {

// An engine that keeps the exact ends of the lines it draws, with or
// without depth sorting (without, axis lines are not drawn among the walls,
// so grid segments must keep off them).
class LineKeepingEngine : public CKTEngine3D {
public:
    // The lines go into the caller's vector, which the engine does not own, so it has to outlive
    // every DrawLine() call.
    LineKeepingEngine(BOOL depthSort, std::vector<RecordedLine>* lines) : m_depthSort(depthSort), m_lines(lines) {}
    BOOL IsDepthSortRequired() const override { return m_depthSort; }
    void DrawLine(const CKTPoint& from, const CKTPoint& to, const CKTBrush&, double, const CKTStrokeStyle*) override
    {
        m_lines->push_back({from, to});
    }

private:
    BOOL m_depthSort;
    std::vector<RecordedLine>* m_lines;
};

// Compares exactly and by direction: the same segment with its ends swapped counts as another
// line.
bool SameLine(const RecordedLine& l, const RecordedLine& r)
{
    return l.a == r.a && l.b == r.b;
}

// Takes out one match for each removed entry, so {A, B, A} without {A} is {B, A}. The list is
// passed by value and the caller's stays whole. The loop must stop after erase(), which
// invalidates the iterator.
std::vector<RecordedLine> Without(std::vector<RecordedLine> lines, const std::vector<RecordedLine>& removed)
{
    for (const RecordedLine& r : removed) {
        for (auto it = lines.begin(); it != lines.end(); ++it) {
            if (SameLine(*it, r)) {
                lines.erase(it);
                break;
            }
        }
    }
    return lines;
}

}  // namespace

TEST_P(Placed3D, GridSegmentsOnAnAxisLineAreLeftOutWithoutDepthSorting)
{
    CKTChartAxis* y = chart.GetChartAxis(0);
    CKTChartAxis* x = chart.GetChartAxis(2);
    CKTChartAxis* z = chart.GetChartAxis(4);
    y->m_bShowMajorGridLines = TRUE;
    std::vector<RecordedLine> lines;
    // Changes the engine between the end of one 3-D drawing and the start of the next, then draws
    // just the grid. The list is cleared after BeginDraw3D() so that it holds the grid's lines
    // alone, and it is returned as a copy, since the next call reuses it.
    const auto drawWith = [&](BOOL depthSort) {
        diagram->EndDraw3D(CKTRect(), &gm);
        EXPECT_TRUE(diagram->AttachEngine(new LineKeepingEngine(depthSort, &lines), CKTEngine3D::kOpenGL));
        diagram->BeginDraw3D(&gm);
        lines.clear();
        y->DrawMajorGridLines(&gm, CKTRect());
        return lines;
    };
    // With a sorting engine nothing is left out, so this is the full list the later drawings are
    // measured against.
    const std::vector<RecordedLine> all = drawWith(TRUE);
    // Two values with two segments each are the least needed for the first and last line to differ
    // in both value and wall.
    ASSERT_GE(all.size(), 4u);
    // The X axis over the first wall's segment of the first value (its line
    // reaching past both ends), the depth axis exactly on the second wall's
    // segment of the last value.
    const RecordedLine onX = all.front(), onZ = all.back();
    const struct {
        BOOL depthSort;
        BOOL zVisible;
        std::vector<RecordedLine> removed;
    } cases[] = {
        {TRUE, TRUE, {}},  // a sorting engine draws the axis lines in their place
        {FALSE, TRUE, {onX, onZ}},
        {FALSE, FALSE, {onX}},  // a hidden axis leaves its line free
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.depthSort) + " " + std::to_string(c.zVisible));
        // The X axis is made longer than the segment by half its length at each end: a segment
        // from 10 to 20 gets an axis from 5 to 25. Leaving it out therefore takes a real overlap
        // test, not a comparison of end points.
        x->SetAxisPoints(onX.a + (onX.a - onX.b) * 0.5, onX.b + (onX.b - onX.a) * 0.5);
        z->SetAxisPoints(onZ.a, onZ.b);
        z->m_bVisible = c.zVisible;
        const std::vector<RecordedLine> drawn = drawWith(c.depthSort);
        const std::vector<RecordedLine> expected = Without(all, c.removed);
        ASSERT_EQ(drawn.size(), expected.size());
        // The remaining lines must also keep their order.
        for (std::size_t i = 0; i < drawn.size(); ++i) EXPECT_TRUE(SameLine(drawn[i], expected[i])) << i;
    }
    EXPECT_FALSE(diagram->AttachEngine(nullptr, CKTEngine3D::kSoftware));
    // After the refusal the engine attached before is still in use.
    EXPECT_NE(diagram->GetEngine(), nullptr) << "a null engine is refused";
}

// SetUp() passes each value to SetRotation() as the first angle, so every test of the suite runs
// with the axes on four different sets of cube edges.
INSTANTIATE_TEST_SUITE_P(Turns, Placed3D, ::testing::Values(20.0, 120.0, 200.0, 300.0));

namespace {

// An engine that logs the plane normals and the band polygons it is given.
class NormalLoggingEngine : public CKTEngine3D {
public:
    // Stores its calls in the caller's log to show their order, and the polygons with their
    // normals in itself to show that they fit together.
    explicit NormalLoggingEngine(std::vector<std::string>* log) : m_log(log) {}
    // Kept until the next call, so a polygon that came without a normal of its own would be paired
    // with the previous one; the order of the log reveals that.
    void SetNormal(double x, double y, double z) override
    {
        m_normal = CKTPoint(x, y, z);
        m_log->push_back("normal");
    }
    void FillPolygon(const CKTPointsArray& polygon, const CKTBrush&) override
    {
        m_log->push_back("polygon");
        // Three corners are enough to fix the plane. A band with fewer would be read past its end.
        polygons.push_back({polygon[0], polygon[1], polygon[2]});
        normals.push_back(m_normal);
    }
    std::vector<std::vector<CKTPoint>> polygons;
    std::vector<CKTPoint> normals;

private:
    std::vector<std::string>* m_log;
    CKTPoint m_normal;
};

}  // namespace

TEST_P(Placed3D, ShadedBandsGiveTheEngineTheirPlaneNormalFirst)
{
    CKTChartAxis* y = chart.GetChartAxis(0);
    y->m_bEnableInterlace = TRUE;
    for (BOOL shaded : {FALSE, TRUE}) {
        SCOPED_TRACE(shaded);
        std::vector<std::string> log;
        // The test keeps its own pointer to read the results, which works as long as the diagram
        // holds this engine.
        auto* engine = new NormalLoggingEngine(&log);
        diagram->EndDraw3D(CKTRect(), &gm);
        ASSERT_TRUE(diagram->AttachEngine(engine, CKTEngine3D::kOpenGL));
        diagram->BeginDraw3D(&gm);
        // Set after the drawing has begun and right before the bands, which read it while they are
        // drawn.
        diagram->m_bWallNormals = shaded;
        y->DrawInterlacedBands(&gm, CKTRect());
        ASSERT_FALSE(engine->polygons.empty());
        if (!shaded) {
            EXPECT_EQ(std::count(log.begin(), log.end(), "normal"), 0);
            continue;
        }
        // Every band: its normal, then its polygon.
        ASSERT_EQ(log.size(), 2 * engine->polygons.size());
        for (size_t i = 0; i < log.size(); i += 2) {
            EXPECT_EQ(log[i], "normal");
            EXPECT_EQ(log[i + 1], "polygon");
        }
        for (size_t i = 0; i < engine->polygons.size(); ++i) {
            const std::vector<CKTPoint>& p = engine->polygons[i];
            const CKTPoint& n = engine->normals[i];
            // A unit vector square to two sides of the polygon.
            EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1.0, 1e-9);
            // Both directions start at the first corner and lie in the band's plane, so a vector
            // square to both of them is square to the plane.
            for (int side = 1; side <= 2; ++side) {
                const double dx = p[side].x - p[0].x, dy = p[side].y - p[0].y, dz = p[side].z - p[0].z;
                const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
                // Two corners that coincide give no direction, and dividing by their distance
                // would yield NaN.
                if (length > 1e-9) {
                    // Divided by the side's length the product is the cosine of the angle, so the
                    // tolerance means the same for large and small bands.
                    EXPECT_NEAR((n.x * dx + n.y * dy + n.z * dz) / length, 0.0, 1e-9);
                }
            }
        }
    }
}
