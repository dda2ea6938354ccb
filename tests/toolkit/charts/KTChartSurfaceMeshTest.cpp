// The surface series' mesh: triangles of the grid cells, their level
// polygons and reduction, the model points through the 3-D axes, and the
// hit test on the projected triangles.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "RecordingGraphicsManager.h"
#include "SeriesDrawSupport.h"
#include "toolkit/charts/DAVIChartHitInfo.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartSurfaceSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

// Checks the mesh of a surface series at two levels. The band tests call the split and reduce
// functions directly on one triangle and compare with expected points from a generated table. The
// other tests go through a fixture chart: points are added row by row, Layout() fixes the
// rotation, lays out the chart and recalculates the positions, and only then are triangles, bands,
// brushes or hits read. A test that changes points or settings later has to recalculate before it
// looks at positions again. Expected triangle numbers, first points and corners come from the grid
// table, whose corner order the hit test relies on too.
struct GridCase {
    int width, height, count;
    struct {
        int number, first;
        int corners[3];
    } triangles[12];
};

// raw is the polygon as the split returns it, reduced the same polygon after the reduction. Only
// the first rawCount and reducedCount rows are compared, so neither may exceed 10.
struct BandPolygon {
    int level;
    int rawCount;
    double raw[10][3];
    int reducedCount;
    double reduced[10][3];
};

// One triangle with the limits and step to cut it by. The arrays hold at most four limits and four
// bands, in the order in which the split must return them.
struct BandCase {
    double model[3][3];
    int limitCount;
    double limits[4];
    double step;
    BOOL split;
    int bandCount;
    BandPolygon bands[4];
};

#include "generated/surface_mesh_table.inc"

// An absolute tolerance that lets only rounding differences through; the outline check further
// down uses a looser 1e-6.
constexpr double kTolerance = 1e-9;

// Compares position by position, so the order of the points counts as well as their coordinates.
void ExpectPoints(const std::vector<CKTPoint>& actual, int count, const double (*expected)[3])
{
    // Guards the indexing below. A failed ASSERT leaves only this helper, and the calling test
    // carries on with its next check.
    ASSERT_EQ(static_cast<int>(actual.size()), count);
    for (int i = 0; i < count; ++i) {
        EXPECT_NEAR(actual[i].x, expected[i][0], kTolerance) << i;
        EXPECT_NEAR(actual[i].y, expected[i][1], kTolerance) << i;
        EXPECT_NEAR(actual[i].z, expected[i][2], kTolerance) << i;
    }
}

// A 3-D surface chart; heights given row by row over X = column, Z = row.
struct MeshFixture : ::testing::Test {
    // The chart gets its size and type before the series joins it. The fixture keeps a plain
    // pointer to the series and never deletes it.
    void SetUp() override
    {
        chart.SetRect(CKTRect(0.0, 480.0, 0.0, 360.0));
        chart.m_Category = CKTChartSurfaceSeries::kSurfaceType;
        chart.m_legendPosition = 0;
        series = new CKTChartSurfaceSeries(&chart);
        chart.AddSeries(series);
    }
    // Rows form the outer loop, so column k of row j becomes point j * width + k. In a grid 3
    // wide, column 1 of row 1 is point 4.
    void AddGrid(int width, int height, double (*height_at)(int, int))
    {
        for (int j = 0; j < height; ++j) {
            for (int k = 0; k < width; ++k) AddCorner(k, height_at(k, j), j);
        }
    }
    // X and Z are set before the point is handed over, so the series can already read a full
    // coordinate when it adds the point.
    void AddCorner(double x, double y, double z)
    {
        auto* p = new CKTChartDataPoint(y, CHART_VALUE_Y);
        p->SetValue(CKTChartValue(x), CHART_VALUE_X);
        p->SetValue(CKTChartValue(z), CHART_VALUE_Z);
        series->AddDataPoint(p);
    }
    // The rotation comes first because the projection depends on it, and fixed angles keep the
    // screen positions repeatable. Tests call this again after adding or removing points.
    void Layout()
    {
        chart.GetDiagram3D()->SetRotation(30.0, 20.0, 0.0);
        LayoutChartSeries(chart, gm);
        series->RecalcScreenPositions(chart.GetRect());
    }
    RecordingGraphicsManager gm;
    CKTChartVisualObject chart;
    CKTChartSurfaceSeries* series = nullptr;
};

// Rises by 1 per column and by 2 per row, so swapped axes show up as wrong heights. A 3 by 3 grid
// runs from 0 to 6, with 3 at its centre.
double Slope(int k, int j)
{
    return k + 2.0 * j;
}

}  // namespace

TEST(SurfaceLevels, TrianglesAreCutAlongTheLevelLimits)
{
    for (const BandCase& c : kBandCases) {
        const CKTPoint model[3] = {{c.model[0][0], c.model[0][1], c.model[0][2]},
                                   {c.model[1][0], c.model[1][1], c.model[1][2]},
                                   {c.model[2][0], c.model[2][1], c.model[2][2]}};
        const std::vector<double> limits(c.limits, c.limits + c.limitCount);
        std::vector<CKTChartSurfaceLevel> levels;
        KTChartSurfaceSplitLevels(model, limits, c.step, c.split, levels);
        // Must stop the test on a mismatch, since the loop indexes both the levels and the table
        // by band.
        ASSERT_EQ(static_cast<int>(levels.size()), c.bandCount);
        for (int b = 0; b < c.bandCount; ++b) {
            SCOPED_TRACE(b);
            EXPECT_EQ(levels[b].level, c.bands[b].level);
            ExpectPoints(levels[b].polygon, c.bands[b].rawCount, c.bands[b].raw);
            // The reduction works in place, so it runs on a copy and the band itself keeps its raw
            // polygon.
            std::vector<CKTPoint> reduced = levels[b].polygon;
            KTChartSurfaceReducePolygon(reduced);
            ExpectPoints(reduced, c.bands[b].reducedCount, c.bands[b].reduced);
        }
    }
}

TEST(SurfaceLevels, AStepThatIsNoNumberGivesOneBandOfLevelZero)
{
    // The heights 0.5, 1.5 and 2.5 lie between three different pairs of the limits 0, 1, 2 and 3.
    // One band with all three corners therefore shows that no cut was made, although splitting is
    // on.
    const CKTPoint model[3] = {{0.0, 0.5, 0.0}, {1.0, 1.5, 0.0}, {0.0, 2.5, 1.0}};
    for (double step : {0.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        std::vector<CKTChartSurfaceLevel> levels;
        KTChartSurfaceSplitLevels(model, {0.0, 1.0, 2.0, 3.0}, step, TRUE, levels);
        ASSERT_EQ(levels.size(), 1u) << step;
        EXPECT_EQ(levels[0].level, 0);
        EXPECT_EQ(levels[0].polygon.size(), 3u);
    }
}

TEST(SurfaceLevels, ReductionKeepsAnyNumberOfCandidates)
{
    // Far more candidates than a band can have distinct corners.
    std::vector<CKTPoint> polygon;
    // The remainder of i by 4 walks round the unit square: 0 gives (0,0), 1 gives (1,0), 2 gives
    // (1,1) and 3 gives (0,1). Each corner thus occurs ten times, and the copies must collapse
    // into one.
    for (int i = 0; i < 40; ++i) polygon.emplace_back(i % 4 == 0 || i % 4 == 3 ? 0.0 : 1.0, i % 4 < 2 ? 0.0 : 1.0);
    KTChartSurfaceReducePolygon(polygon);
    ASSERT_EQ(polygon.size(), 4u);
    // Ordered by angle around (0.5, 0.5): (0,0), (1,0), (1,1), (0,1).
    const double expected[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    ExpectPoints(polygon, 4, expected);
}

TEST_F(MeshFixture, GridCellsGiveTwoNumberedTrianglesEach)
{
    for (const GridCase& g : kGridCases) {
        // Names the grid in failure messages: 3 columns by 4 rows prints 34.
        SCOPED_TRACE(g.width * 10 + g.height);
        // All cases share one series, so the former grid must go before the next width can be
        // found.
        series->RemoveAllDataPoints();
        for (int j = 0; j < g.height; ++j) {
            for (int k = 0; k < g.width; ++k) AddCorner(k, Slope(k, j), j);
        }
        // Read before Layout() on purpose: the row length follows from adding the points, not from
        // the layout.
        ASSERT_EQ(series->GetRowLength(), g.width);
        Layout();
        const auto& triangles = series->GetTriangles();
        ASSERT_EQ(static_cast<int>(triangles.size()), g.count);
        for (int t = 0; t < g.count; ++t) {
            const auto& expected = g.triangles[t];
            EXPECT_EQ(triangles[t].number, expected.number);
            EXPECT_EQ(triangles[t].pointIndex, expected.first);
            // Triangles come in pairs per cell, so an even index is the first of its cell and an
            // odd one the second.
            EXPECT_EQ(triangles[t].firstOfCell, t % 2 == 0);
            EXPECT_FALSE(triangles[t].empty);
            // Both sides come from the series, so this checks which points form the corners and in
            // what order; the coordinates themselves are checked in the next test.
            for (int c = 0; c < 3; ++c) EXPECT_EQ(triangles[t].model[c], series->GetScreenPoint(expected.corners[c], 0));
        }
    }
}

TEST_F(MeshFixture, ModelPointsAndScreenCornersFollowTheAxes)
{
    AddGrid(3, 3, Slope);
    Layout();
    const CKTChartAxis* x = series->GetAxis(0);
    const CKTChartAxis* y = series->GetAxis(1);
    const CKTChartAxis* z = series->GetAxis(2);
    // Point 4 is column 1 of row 1, so its values are X 1, Y 1 + 2 * 1 = 3 and Z 1.
    const CKTPoint p4 = series->GetScreenPoint(4, 0);
    EXPECT_NEAR(p4.x, x->ValueToPoint(1.0), kTolerance);
    EXPECT_NEAR(p4.y, y->ValueToPoint(3.0), kTolerance);
    EXPECT_NEAR(p4.z, z->ValueToPoint(1.0), kTolerance);
    // The level limits run along the Y axis over its displayed range.
    const auto& limits = series->GetLevelLimits();
    // Each level needs a lower and an upper limit and neighbours share one, hence one limit more
    // than levels.
    ASSERT_EQ(static_cast<int>(limits.size()), series->GetLevelCount() + 1);
    EXPECT_NEAR(limits.front(), y->ValueToPoint(y->GetMinDisplayedValue()), kTolerance);
    EXPECT_NEAR(limits.back(), y->ValueToPoint(y->GetMaxDisplayedValue()), kTolerance);
    // The triangle of points 4, 8 and 7 is projected as the diagram projects.
    const CKTChartDiagram3D* diagram = chart.GetDiagram3D();
    // A 3 by 3 grid has two cells per row, so triangle 6 is the first of cell 3, which starts at
    // point 4. Its corner 1 is the opposite point, 4 + 3 + 1 = 8.
    const CKTChartSurfaceTriangle& t = series->GetTriangles()[6];
    CKTPoint screen;
    ASSERT_TRUE(diagram->ProjectPoint(series->GetScreenPoint(8, 0), CKTPoint(-1.0, -1.0), TRUE, screen));
    EXPECT_NEAR(t.screen[1].x, screen.x, kTolerance);
    EXPECT_NEAR(t.screen[1].y, screen.y, kTolerance);
    // Every band lies inside the triangle's screen outline, its level within the limits.
    for (const CKTChartSurfaceTriangle& tri : series->GetTriangles()) {
        for (const CKTChartSurfaceLevel& band : tri.levels) {
            EXPECT_GE(band.level, 0);
            // A band stays below the level count, even where a corner lies at the very top of the
            // range.
            EXPECT_LT(band.level, series->GetLevelCount());
            EXPECT_EQ(band.fill, series->GetFillBrush(band.level));
            for (const CKTPoint& p : band.polygon) {
                // Band polygons are in screen coordinates like the outline. The small slack allows
                // for rounding where a cut meets an edge.
                EXPECT_GE(p.x, std::min({tri.screen[0].x, tri.screen[1].x, tri.screen[2].x}) - 1e-6);
                EXPECT_LE(p.x, std::max({tri.screen[0].x, tri.screen[1].x, tri.screen[2].x}) + 1e-6);
            }
        }
    }
}

TEST_F(MeshFixture, UnsplitCellsShowTheLevelOfTheirFirstPoint)
{
    series->m_nSplitByLevels = 0;
    series->m_nLevelRangeMode = 2;
    // With the default 16 levels, a range from 0 to 16 makes each level 1 high, so 0.5 falls in
    // level 0 and 15 in level 15.
    series->m_dblCustomMinimum = 0.0;
    series->m_dblCustomMaximum = 16.0;
    // Point 0 is low, the others high: the second triangle (0, 1, 4) lies
    // wholly in other bands than point 0.
    const double heights[9] = {0.5, 15.0, 15.0, 15.0, 15.0, 15.0, 15.0, 15.0, 15.0};
    for (int i = 0; i < 9; ++i) AddCorner(i % 3, heights[i], i / 3);
    Layout();
    const auto& t = series->GetTriangles();
    ASSERT_EQ(t.size(), 8u);
    ASSERT_EQ(t[0].levels.size(), 1u);
    ASSERT_EQ(t[1].levels.size(), 1u);
    EXPECT_EQ(t[0].levels[0].level, 0);
    EXPECT_EQ(t[1].levels[0].level, 0);
    EXPECT_EQ(t[1].levels[0].fill, series->GetFillBrush(0));
    // Triangle 3 is the second of cell 1, whose first point is point 1 with height 15.
    EXPECT_EQ(t[3].levels[0].level, 15);
}

TEST_F(MeshFixture, PointsWithoutAllThreeValuesLeaveTheirTrianglesEmpty)
{
    for (int i = 0; i < 9; ++i) {
        auto* p = new CKTChartDataPoint(1.0 + i, CHART_VALUE_Y);
        p->SetValue(CKTChartValue(i % 3), CHART_VALUE_X);
        // Point 4 has no Z.
        if (i != 4) p->SetValue(CKTChartValue(i / 3), CHART_VALUE_Z);
        series->AddDataPoint(p);
    }
    ASSERT_NO_THROW(Layout());
    EXPECT_EQ(series->GetScreenPointCount(4), 0);
    // Exactly the triangles with point 4 as a corner are empty (6 of 8).
    const GridCase& grid = kGridCases[0];
    const auto& triangles = series->GetTriangles();
    // Empty triangles stay in the list, so indexes still match the table.
    ASSERT_EQ(static_cast<int>(triangles.size()), grid.count);
    int empty = 0;
    for (int t = 0; t < grid.count; ++t) {
        const int* c = grid.triangles[t].corners;
        // Cells 0 and 3 have point 4 on their diagonal and lose both triangles; cells 1 and 2 lose
        // one each, which makes 6.
        const bool touches = c[0] == 4 || c[1] == 4 || c[2] == 4;
        EXPECT_EQ(static_cast<bool>(triangles[t].empty), touches) << t;
        if (triangles[t].empty) {
            ++empty;
            EXPECT_TRUE(triangles[t].levels.empty());
        }
    }
    EXPECT_EQ(empty, 6);
}

TEST_F(MeshFixture, AConstantSurfaceIsOneBandPerTriangle)
{
    series->m_nLevelRangeMode = 0;  // the data: an empty range
    AddGrid(3, 3, [](int, int) { return 7.0; });
    Layout();
    ASSERT_EQ(series->GetTriangles().size(), 8u);
    for (const CKTChartSurfaceTriangle& t : series->GetTriangles()) {
        ASSERT_EQ(t.levels.size(), 1u);
        EXPECT_EQ(t.levels[0].level, 0);
        // Minimum and maximum are both 7, and dividing by a range of zero would give infinity or
        // NaN, so the coordinates are checked to be finite.
        for (const CKTPoint& p : t.levels[0].polygon) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
}

TEST_F(MeshFixture, ChangesBetweenLayoutsRebuildTheMesh)
{
    AddGrid(3, 3, Slope);
    Layout();
    // Adds a fourth row at Z 3. Two cells across and three deep, with two triangles each, make 12.
    for (int k = 0; k < 3; ++k) AddCorner(k, 9.0, 3.0);
    Layout();
    EXPECT_EQ(series->GetTriangles().size(), 12u);
    // Bands hold pointers to the series' brushes. They must match the new brushes at once, as
    // there is no layout between the rebuild and the check.
    series->RebuildLevelBrushes();
    for (const CKTChartSurfaceTriangle& t : series->GetTriangles()) {
        for (const CKTChartSurfaceLevel& band : t.levels) EXPECT_EQ(band.fill, series->GetFillBrush(band.level));
    }
    series->RemoveAllDataPoints();
    // A layout without points must drop the old triangles too.
    Layout();
    EXPECT_TRUE(series->GetTriangles().empty());
    EXPECT_EQ(series->GetRowLength(), -1);
}

TEST_F(MeshFixture, HitsTakeTheFrontTriangleAndTheNearestCornerWithinTheRadius)
{
    AddGrid(4, 4, Slope);
    Layout();
    const auto& triangles = series->GetTriangles();
    // A click at the centroid of a triangle reports the cell's first point.
    const CKTChartSurfaceTriangle& t = triangles[9];
    // The centroid of a triangle always lies inside it, wherever the rotation puts the triangle on
    // the screen.
    const CKTPoint centroid((t.screen[0].x + t.screen[1].x + t.screen[2].x) / 3.0,
                            (t.screen[0].y + t.screen[1].y + t.screen[2].y) / 3.0);
    DAVIChartHitInfo hit;
    ASSERT_TRUE(series->HitTestDataPoint(centroid, &hit));
    EXPECT_EQ(hit.m_hitType, 0x200);
    // Another triangle may lie in front of triangle 9 at this spot, so the checks below go on with
    // the one actually reported.
    const int found = hit.m_nIndex3;
    EXPECT_EQ(hit.m_nIndex2, triangles[found].pointIndex);
    // With a radius of 5: 3 pixels from a corner inside a triangle of that
    // corner reports the corner's point; far from every corner nothing.
    series->m_dblCornerHitRadius = 5.0;
    const CKTChartSurfaceTriangle& w = triangles[found];
    // Gives the point behind screen corner 1: the opposite corner of the cell for a first
    // triangle, the next point in the row for a second one. From point 5 in rows of 4 that is 10
    // or 6.
    const int corner = found % 2 == 0 ? w.pointIndex + series->GetRowLength() + 1 : w.pointIndex + 1;
    const CKTPoint at = w.screen[1];
    const double dx = centroid.x - at.x, dy = centroid.y - at.y, d = std::hypot(dx, dy);
    // Keeps the spot 3 pixels from the corner on the line to the centroid, and so inside the
    // triangle.
    ASSERT_GT(d, 6.0);
    const CKTPoint near(at.x + dx / d * 3.0, at.y + dy / d * 3.0);
    DAVIChartHitInfo nearHit;
    ASSERT_TRUE(series->HitTestDataPoint(near, &nearHit));
    EXPECT_EQ(nearHit.m_nIndex2, corner);
    bool farFromAll = true;
    for (const CKTPoint& c : triangles[found].screen) farFromAll &= std::hypot(c.x - centroid.x, c.y - centroid.y) > 6.0;
    // Whether the centroid is out of reach of all corners depends on the projected size, so the
    // miss is checked only when it is.
    if (farFromAll) {
        EXPECT_FALSE(series->HitTestDataPoint(centroid, &hit));
    }
    EXPECT_FALSE(series->HitTestDataPoint(CKTPoint(-100.0, -100.0), &hit));
}

TEST_F(MeshFixture, FlatModeLaysTheMeshOnThePlane)
{
    AddGrid(3, 3, Slope);
    series->m_bFlatMode = TRUE;
    series->m_dblPlaneValue = 2.0;
    Layout();
    const CKTChartDiagram3D* diagram = chart.GetDiagram3D();
    const double plane = series->GetAxis(1)->ValueToPoint(2.0);
    for (const CKTChartSurfaceTriangle& t : series->GetTriangles()) {
        for (int c = 0; c < 3; ++c) {
            // X and Z stay those of the model point; only the height is replaced by the plane's
            // before projecting.
            CKTPoint onPlane = t.model[c];
            onPlane.y = plane;
            CKTPoint screen;
            ASSERT_TRUE(diagram->ProjectPoint(onPlane, CKTPoint(-1.0, -1.0), TRUE, screen));
            EXPECT_NEAR(t.screen[c].x, screen.x, kTolerance);
            EXPECT_NEAR(t.screen[c].y, screen.y, kTolerance);
        }
        // The bands still follow the heights: a sloped cell keeps several.
        EXPECT_FALSE(t.levels.empty());
    }
    size_t bands = 0;
    for (const CKTChartSurfaceTriangle& t : series->GetTriangles()) bands += t.levels.size();
    // More bands than triangles means that at least one triangle is still cut, although the mesh
    // is drawn flat.
    EXPECT_GT(bands, series->GetTriangles().size());
}

TEST_F(MeshFixture, SplitAboveOneKeepsThePreviousModelPoints)
{
    AddGrid(3, 3, Slope);
    Layout();
    const CKTPoint before = series->GetScreenPoint(4, 0);
    // With the value 2 a recalculation leaves the model points alone, so point 4 keeps its place
    // though its height goes from 3 to 7.5. Back at 1, the same call picks the new height up.
    series->m_nSplitByLevels = 2;
    ASSERT_TRUE(series->SetValue(4, CKTChartValue(7.5), CHART_VALUE_Y));
    series->RecalcScreenPositions(chart.GetRect());
    EXPECT_EQ(series->GetScreenPoint(4, 0), before);
    series->m_nSplitByLevels = 1;
    series->RecalcScreenPositions(chart.GetRect());
    EXPECT_NE(series->GetScreenPoint(4, 0), before);
}
