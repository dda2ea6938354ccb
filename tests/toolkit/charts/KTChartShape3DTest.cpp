// 3-D chart shapes: cube and wall geometry, side planes and facing, the
// depth comparison of the back-to-front sort, side colours and drawing
// through the engine, and the walls the diagram owns.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ChartTestSupport.h"
#include "RecordingGraphicsManager.h"
#include "platform/mfc/Exception.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartShape3DCube.h"
#include "toolkit/charts/KTChartShape3DWall.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTEngine3D.h"
#include "toolkit/core/KTBrush.h"

namespace {

using Cube = CKTChartShape3DCube;
using Wall = CKTChartShape3DWall;

// An engine that writes down the sides it is given.
class LoggingEngine : public CKTEngine3D {
public:
    // The last two fields are read from the engine's own state at the moment of the call, so they
    // show what the caller had set for this one side even if it puts the old values back
    // afterwards.
    struct SideCall {
        CKTPoint p[4];
        bool filled, outlined, depthTestOff;
        double opacity;
    };
    std::vector<SideCall> sides;

    // Whether a side was filled or outlined is taken from the brushes, not from the two trailing
    // BOOL arguments, which go unrecorded: an empty brush counts as not drawn.
    void DrawSide(const CKTPoint& p1, const CKTPoint& p2, const CKTPoint& p3, const CKTPoint& p4,
                  const CKTBrush& fill, const CKTBrush& line, double, BOOL, BOOL) override
    {
        sides.push_back({{p1, p2, p3, p4}, !fill.IsEmpty(), !line.IsEmpty(), m_bDepthTestOff != 0, GetOpacity()});
    }
};

// Transformed and screen points equal to the model points, sides computed.
void Place(CKTChartShape3D& shape, const CKTChartDiagram3D& diagram, double shiftZ = 0.0)
{
    // Stands in for the projection. The points have to be stored before CalcSides and
    // CalcSidePolygons run, because planes, depths and overlap polygons are worked out from them.
    CArray<CKTPoint> points;
    for (INT_PTR i = 0; i < shape.GetModelPoints().GetSize(); ++i) {
        CKTPoint p = shape.GetModelPoints()[i];
        // The shift reaches the transformed and screen points but not the model points, so two
        // cubes built with the same model depth can still lie at different distances from the
        // viewer.
        p.z += shiftZ;
        points.Add(p);
    }
    shape.SetTransformedPoints(points);
    shape.SetScreenPoints(points);
    shape.CalcSides(&diagram);
    shape.CalcSidePolygons(CKTChartShape3D::kTransformed);
}

void ExpectPoint(const CKTPoint& actual, double x, double y, double z)
{
    EXPECT_DOUBLE_EQ(actual.x, x);
    EXPECT_DOUBLE_EQ(actual.y, y);
    EXPECT_DOUBLE_EQ(actual.z, z);
}

}  // namespace

TEST(KTChartShape3D, LineAndRectGiveTheirCorners)
{
    Cube line, rect;
    // The line runs along y = 10 with a thickness of 4, so it spreads 2 to each side and covers y
    // from 8 to 12. Centre z 1 and depth 2 give z from 0 to 2, the same box as the rectangle
    // below.
    line.SetLine(CKTPoint(0, 10), CKTPoint(8, 10), 4.0, 1.0, 2.0);
    rect.SetRect(CKTRect(0, 8, 8, 12), 1.0, 2.0);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(line.GetPoint(i, 0), rect.GetPoint(i, 0)) << i;
    ExpectPoint(line.GetPoint(0, 0), 0, 8, 0);
    ExpectPoint(line.GetPoint(6, 0), 8, 12, 2);
}

TEST(KTChartShape3D, PointsOutOfRangeAndBadSideIndexes)
{
    Cube cube(CKTPoint(0, 0), CKTPoint(1, 0), CKTPoint(0, 1), CKTPoint(1, 1), 0, 1);
    // The second argument picks the point set: 0 model, 1 transformed, 2 screen. A bad vertex, a
    // bad set and a set not filled yet are all answered with a default point rather than an
    // exception.
    EXPECT_EQ(cube.GetPoint(8, 0), CKTPoint());
    EXPECT_EQ(cube.GetPoint(0, 3), CKTPoint());
    EXPECT_EQ(cube.GetPoint(-1, 0), CKTPoint());
    EXPECT_EQ(cube.GetPoint(0, 2), CKTPoint()) << "no screen points yet";
    EXPECT_EQ(cube.GetSideCount(), 6);
    EXPECT_EQ(cube.GetEdges().GetSize(), 12);
    // Comparing the addresses is enough: if each cube held its own edges, the temporary's table
    // would lie elsewhere.
    EXPECT_EQ(&cube.GetEdges(), &Cube().GetEdges()) << "one table for every cube";
    EXPECT_EQ(cube.GetEdges()[11].vertex1, 2);
    EXPECT_EQ(cube.GetEdges()[11].vertex2, 6);
    EXPECT_EQ(cube.GetEdges()[0].face1, -1);

    CKTPointsArray side;
    cube.GetSidePoints(side, Cube::kTop, CKTChartShape3D::kModel);
    ASSERT_EQ(side.GetSize(), 4);
    // The second point of the top side is vertex 4, the back counterpart of vertex 0, so the
    // outline goes into the depth first. Code that uses a side's points by position relies on this
    // order.
    EXPECT_EQ(side[1], cube.GetPoint(4, 0));
    // One past the last of the six sides, and one below the first. Unlike GetPoint, SetSideHidden
    // throws on a bad index.
    for (int bad : {6, -1}) {
        bool thrown = false;
        try {
            cube.SetSideHidden(bad, TRUE);
        } catch (CInvalidArgException* e) {
            thrown = true;
            // The exception is thrown as a pointer, in the MFC manner, so whoever catches it has
            // to release it with Delete.
            e->Delete();
        }
        EXPECT_TRUE(thrown) << bad;
    }
    Cube empty;
    // The array still holds the four points from above, so a size of 0 shows that the call empties
    // it. Index 9 is no side either, yet a shape without points answers without throwing.
    empty.GetSidePoints(side, 9, 0);
    EXPECT_EQ(side.GetSize(), 0) << "a shape without points has no side points";
}

TEST(KTChartShape3D, SidesFaceTheViewerAndCarryPlanesAndDepths)
{
    CKTChartDiagram3D diagram;
    // Centre z 5 and depth 2 put the front at 5 - 1 = 4 and the back at 5 + 1 = 6; the depths
    // expected below follow from these two.
    Cube cube(CKTPoint(0, 0), CKTPoint(2, 0), CKTPoint(0, 2), CKTPoint(2, 2), 5.0, 2.0);
    Place(cube, diagram);
    // Looking along z the front (z = 4) and the back (z = 6) face opposite
    // ways; the other four are seen edge-on (c = 0) and do not face the viewer.
    EXPECT_NE(cube.GetSide(Cube::kFront).m_bFrontFacing, cube.GetSide(Cube::kBack).m_bFrontFacing);
    for (int side : {Cube::kTop, Cube::kBottom, Cube::kLeft, Cube::kRight}) {
        EXPECT_FALSE(cube.GetSide(side).m_bFrontFacing) << side;
        // Element 2 of the plane is its z coefficient c. These sides run parallel to the z axis,
        // so c is zero and no depth can be solved from the plane for them.
        EXPECT_DOUBLE_EQ(cube.GetSide(side).m_plane[2], 0.0);
    }
    const CKTChartSide3D& front = cube.GetSide(Cube::kFront);
    EXPECT_DOUBLE_EQ(front.m_dblMeanZ, 4.0);
    EXPECT_DOUBLE_EQ(front.GetDepthAt(CKTPoint(1, 1)), 4.0);
    // The top side reaches from front to back, so its own range is 4 to 6, the same as the range
    // of the whole shape.
    EXPECT_DOUBLE_EQ(cube.GetSide(Cube::kTop).m_dblMinZ, 4.0);
    EXPECT_DOUBLE_EQ(cube.GetSide(Cube::kTop).m_dblMaxZ, 6.0);
    EXPECT_DOUBLE_EQ(cube.m_dblMinZ, 4.0);
    EXPECT_DOUBLE_EQ(cube.m_dblMaxZ, 6.0);
    EXPECT_EQ(front.m_rectBounds, CKTRect(0, 2, 0, 2));
    // Seen edge-on (c = 0) a side answers its mean depth anywhere.
    EXPECT_DOUBLE_EQ(cube.GetSide(Cube::kTop).GetDepthAt(CKTPoint(100, -40)), 5.0);
    // The overlap polygons are scaled by 100.
    EXPECT_EQ(cube.GetSidePolygon(Cube::kFront).GetStoredBounds(), CKTRect(0, 200, 0, 200));

    // Without a diagram the minimum goes back to the largest double, the value from which a search
    // for the smallest depth starts, so it can't be taken for a real depth until CalcSides has run
    // with a diagram.
    cube.CalcSides(nullptr);
    EXPECT_DOUBLE_EQ(cube.m_dblMinZ, 1.7976931348623157e308) << "no diagram: only the depth range resets";
}

TEST(KTChartShape3D, DepthComparisonOrdersOverlappingSides)
{
    CKTChartDiagram3D diagram;
    // In x and y the two cubes share the square from (1, 1) to (2, 2). Both have z from -1 to 1 in
    // the model; the shift of 10 moves the second to between 9 and 11.
    Cube nearCube(CKTPoint(0, 0), CKTPoint(2, 0), CKTPoint(0, 2), CKTPoint(2, 2), 0.0, 2.0);
    Cube farCube(CKTPoint(1, 1), CKTPoint(3, 1), CKTPoint(1, 3), CKTPoint(3, 3), 0.0, 2.0);
    Place(nearCube, diagram);
    Place(farCube, diagram, 10.0);
    const CKTChartSide3D& a = nearCube.GetSide(Cube::kFront);
    const CKTChartSide3D& b = farCube.GetSide(Cube::kFront);
    CKTPoint overlap;
    ASSERT_TRUE(a.FindOverlapPoint(b, overlap, TRUE));
    // The point found is the middle of the shared square. The tolerance leaves room for the
    // rounding of polygons that are kept in scaled coordinates.
    EXPECT_NEAR(overlap.x, 1.5, 1e-6);
    EXPECT_NEAR(overlap.y, 1.5, 1e-6);
    // At (1.5, 1.5) this side lies at z = -1 and the other at z = 9. The result is 1 when the
    // other side is the farther one, and swapping the operands turns the sign.
    EXPECT_EQ(a.CompareDepth(b, FALSE, TRUE), 1) << "the other side is farther: drawn first";
    EXPECT_EQ(b.CompareDepth(a, FALSE, TRUE), -1);
    // TRUE as the second argument reverses the answer for the same pair, so a caller has to keep
    // to one setting through a whole sort.
    EXPECT_EQ(a.CompareDepth(b, TRUE, TRUE), -1);

    // Two sides of one cube: same facing never compared by facing; by index only the side itself.
    const CKTChartSide3D& back = nearCube.GetSide(Cube::kBack);
    const CKTChartSide3D& top = nearCube.GetSide(Cube::kTop);
    const CKTChartSide3D& sameFacing = back.m_bFrontFacing == top.m_bFrontFacing ? top : nearCube.GetSide(Cube::kBottom);
    // With TRUE as the third argument two sides of the same shape that face the same way are not
    // compared at all, and 0 means that no order is needed between them.
    EXPECT_EQ(back.CompareDepth(sameFacing, FALSE, TRUE), 0);
    EXPECT_FALSE(back.FindOverlapPoint(back, overlap, FALSE));
    // With FALSE as the third argument a side is left out only against itself, so front (z = -1)
    // and back (z = 1) are compared by depth and the back counts as farther.
    EXPECT_EQ(a.CompareDepth(back, FALSE, FALSE), 1) << "front and back of one cube overlap fully";

    // The reference b refers to the side inside farCube, so hiding it there changes the outcome of
    // the next comparison.
    farCube.SetSideHidden(Cube::kFront, TRUE);
    EXPECT_EQ(a.CompareDepth(b, FALSE, TRUE), 0) << "hidden sides are not compared";

    Cube apart(CKTPoint(50, 50), CKTPoint(52, 50), CKTPoint(50, 52), CKTPoint(52, 52), 0.0, 2.0);
    Place(apart, diagram, 3.0);
    EXPECT_EQ(a.CompareDepth(apart.GetSide(Cube::kFront), FALSE, TRUE), 0) << "no common point";
}

TEST(KTChartShape3D, CubeSidesTakeTheSeriesShades)
{
    CKTChartVisualObject chart;
    CKTChartSeries* series = AddTestSeries(chart, "S", {1, 2});
    series->m_format.m_seriesArea.m_brFillColor = CKTBrush(CKTColor(0.4, 0.4, 0.4, 1));
    Cube cube(CKTPoint(0, 0), CKTPoint(2, 0), CKTPoint(0, 2), CKTPoint(2, 2), 0.0, 2.0);
    const CKTBrush* fill = nullptr;
    const CKTBrush* line = nullptr;
    const double* width = nullptr;
    // The results come back through references to pointers, so the caller receives the addresses
    // of brushes it does not own.
    cube.GetSideBrushes(Cube::kTop, fill, line, width);
    EXPECT_EQ(fill, nullptr) << "no series: nothing";
    cube.m_pSeries = series;
    cube.m_nDataPointIndex = 1;

    CKTBrush top, side, bottom;
    // The order of the outputs is bottom, side, top. The expected shades come from this helper
    // rather than from fixed numbers, so a change to the shading formula doesn't break the table
    // below.
    DAVISeriesColors::MakeFaceShades(series->m_format.m_seriesArea.m_brFillColor, bottom, side, top);
    struct Row {
        int side;
        BOOL dark, light;
        const CKTBrush* expected;
    };
    // The left side normally has the side shade; the dark flag gives it the bottom shade and the
    // light flag the top shade. Front and back keep the plain series colour, even with both flags
    // set.
    const Row rows[] = {
        {Cube::kTop, 0, 0, &top},       {Cube::kRight, 0, 0, &side},   {Cube::kBottom, 0, 0, &bottom},
        {Cube::kLeft, 0, 0, &side},     {Cube::kLeft, 1, 0, &bottom},  {Cube::kLeft, 0, 1, &top},
        {Cube::kFront, 0, 0, &series->m_format.m_seriesArea.m_brFillColor},
        {Cube::kBack, 1, 1, &series->m_format.m_seriesArea.m_brFillColor},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.side);
        cube.m_bLeftSideDark = row.dark;
        cube.m_bLeftSideLight = row.light;
        // Cleared for each row so that a pointer left by the row before can't satisfy the check
        // below.
        fill = nullptr;
        cube.GetSideBrushes(row.side, fill, line, width);
        ASSERT_NE(fill, nullptr);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(fill->GetColor(), row.expected->GetColor());
        // The address is compared, not the value: the width points straight into the series'
        // format, so it is valid only as long as the series is.
        EXPECT_EQ(width, &series->m_format.m_seriesArea.m_outlineFormat.m_dblWidth);
    }
}

TEST(KTChartShape3D, DrawingFollowsDrawBeforeListsAndFacing)
{
    CKTChartVisualObject chart;
    CKTChartSeries* series = AddTestSeries(chart, "S", {1});
    CKTChartDiagram3D diagram;
    Cube cube(CKTPoint(0, 0), CKTPoint(2, 0), CKTPoint(0, 2), CKTPoint(2, 2), 0.0, 2.0);
    cube.m_pSeries = series;
    cube.m_nDataPointIndex = 0;
    Place(cube, diagram);
    LoggingEngine engine;
    cube.SetSideHidden(Cube::kLeft, TRUE);
    cube.Draw(&engine);
    ASSERT_EQ(engine.sides.size(), 5u) << "the hidden side is skipped";
    int filled = 0;
    for (std::size_t i = 0; i < engine.sides.size(); ++i) {
        filled += engine.sides[i].filled;
        EXPECT_TRUE(engine.sides[i].outlined);
        EXPECT_FALSE(engine.sides[i].depthTestOff);
    }
    int facing = 0;
    // Top, bottom and right are seen edge-on and count as not facing, and left is hidden, so just
    // one of front and back remains.
    for (int i = 0; i < 6; ++i) facing += !cube.GetSide(i).m_bHidden && cube.GetSide(i).m_bFrontFacing;
    EXPECT_EQ(facing, 1);
    EXPECT_EQ(filled, facing) << "sides facing away are only outlined";
    // Sides facing away go to the engine first, so the filled side facing the viewer is painted
    // over their outlines.
    EXPECT_FALSE(engine.sides.front().filled) << "those facing away come first";
    EXPECT_TRUE(engine.sides.back().filled);

    engine.sides.clear();
    // Each side remembers that it was drawn, so a second Draw sends nothing until ResetDrawn
    // clears that mark.
    cube.Draw(&engine);
    EXPECT_TRUE(engine.sides.empty()) << "drawn once per pass";

    CKTChartSide3D& front = cube.GetSide(Cube::kFront);
    CKTChartSide3D& back = cube.GetSide(Cube::kBack);
    // This has to come before AddDrawBefore, because ResetDrawn(FALSE) also empties the
    // draw-before list.
    for (int i = 0; i < 6; ++i) cube.GetSide(i).ResetDrawn(FALSE);
    front.AddDrawBefore(&back);
    front.Draw(&engine, TRUE, TRUE);
    ASSERT_EQ(engine.sides.size(), 2u);
    // Vertex 4 is the first point of the back side, which tells it apart from the front in the
    // record.
    EXPECT_EQ(engine.sides[0].p[0], cube.GetPoint(4, 2)) << "the listed side first";
    EXPECT_TRUE(front.GetDrawBefore().IsEmpty()) << "the list is consumed";

    CKTChartShape3D* hit = nullptr;
    // The Draw above used up the list, so the back is listed again. HitTest leaves the list in
    // place, which the ResetDrawn checks below depend on.
    front.AddDrawBefore(&back);
    EXPECT_TRUE(front.HitTest(CKTPoint(1, 1), hit));
    EXPECT_EQ(hit, &cube);
    // The pointer still holds the cube from the hit before, so null here shows that a miss clears
    // it.
    EXPECT_FALSE(front.HitTest(CKTPoint(5, 5), hit));
    EXPECT_EQ(hit, nullptr);
    // TRUE keeps the draw-before list and FALSE drops it.
    front.ResetDrawn(TRUE);
    EXPECT_FALSE(front.GetDrawBefore().IsEmpty());
    front.ResetDrawn(FALSE);
    EXPECT_TRUE(front.GetDrawBefore().IsEmpty());
}

TEST(KTChartShape3D, CopiesBelongToTheirNewShape)
{
    CKTChartVisualObject chart;
    CKTChartSeries* series = AddTestSeries(chart, "S", {1});
    CKTChartDiagram3D diagram;
    // Held by pointer so that the source can be destroyed while its copy lives on.
    auto source = std::make_unique<Cube>(CKTPoint(0, 0), CKTPoint(2, 0), CKTPoint(0, 2), CKTPoint(2, 2), 0.0, 2.0);
    source->m_pSeries = series;
    source->m_nDataPointIndex = 0;
    source->m_dblStartTaper = 30.0;
    Place(*source, diagram);
    LoggingEngine engine;
    source->Draw(&engine);  // caches the side brushes

    Cube copy;
    copy.CopyFrom(*source);
    // From here on a pointer from the copy back into the source would dangle. The series stays
    // valid because the chart owns it.
    source.reset();
    EXPECT_DOUBLE_EQ(copy.m_dblStartTaper, 30.0);
    EXPECT_EQ(copy.m_pSeries, series);
    for (int i = 0; i < 6; ++i) {
        // Each side points back to its shape, so copying has to set this pointer to the new shape
        // instead of taking over the old one.
        EXPECT_EQ(copy.GetSide(i).m_pShape, &copy);
        EXPECT_EQ(copy.GetSide(i).m_pFillBrush, nullptr) << "no brush of the old shape is kept";
    }
    engine.sides.clear();
    // The source was already drawn, yet the copy draws six sides: the drawn marks are not carried
    // over, and the brushes are looked up again from the series.
    copy.Draw(&engine);
    EXPECT_EQ(engine.sides.size(), 6u);
}

TEST(KTChartShape3DWall, SlabsAroundTheCube)
{
    CKTChartVisualObject chart;
    CKTChartDiagram3D* diagram = chart.GetDiagram3D();
    // SetWallType works out the vertices from the current thickness, so this has to be set first.
    // The plot cube runs from -1 to 1, and a thickness of 0.5 scales its z to -0.5 to 0.5.
    diagram->SetThickness(0.5);
    Wall floor;
    floor.SetWallType(Wall::kFloor, 0.2, 0, 0);
    EXPECT_EQ(floor.GetPosition(), -1) << "no chart: nothing";
    floor.m_pChart = &chart;
    floor.SetWallType(Wall::kFloor, 0.2, 0, 0);
    EXPECT_EQ(floor.GetPosition(), Wall::kFloor);
    // After the top-bottom swap vertex 0 is the floor's lower front left corner; depth scaled by 0.5.
    ExpectPoint(floor.GetPoint(0, 0), -1, -1.2, -0.5);
    // The slab grows away from the plot: its upper face stays at y = -1 and the wall thickness of
    // 0.2 takes the lower face to -1.2.
    ExpectPoint(floor.GetPoint(1, 0), -1, -1, -0.5);
    ExpectPoint(floor.GetPoint(6, 0), 1, -1, 0.5);

    Wall back;
    back.m_pChart = &chart;
    // Joining is read when the wall's points are made, so setting this after SetWallType would
    // leave the old vertices.
    diagram->m_bJoinWalls = 1;
    back.SetWallType(Wall::kBackWall, 0.2, 0.1, 0.3);
    // Joined: down over the floor (0.1) and across the visible left wall (0.3).
    ExpectPoint(back.GetPoint(0, 0), diagram->IsWallVisible(Wall::kLeftWall) ? -1.3 : -1.0, -1.1, 0.5);
    // The wall thickness is scaled along z as well: 0.5 + 0.2 * 0.5 = 0.6.
    EXPECT_DOUBLE_EQ(back.GetPoint(4, 0).z, 0.6);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(back.GetSide(i).m_bWallSide);

    Wall swapped;
    swapped.SetPoints(CKTPoint(0, 0), CKTPoint(1, 0), CKTPoint(0, 1), CKTPoint(1, 1), 0, 1);
    // Both are copies, since the reversal exchanges the vertices in place and a reference would
    // show the new values.
    const CKTPoint v0 = swapped.GetPoint(0, 0), v3 = swapped.GetPoint(3, 0);
    swapped.ReverseVertexOrder(FALSE);
    EXPECT_EQ(swapped.GetPoint(0, 0), v3);
    EXPECT_EQ(swapped.GetPoint(3, 0), v0);
}

TEST(KTChartShape3DWall, AxisEdgesFromTheSideCarryingTheAxis)
{
    CKTChartVisualObject chart;
    Wall floor;
    floor.m_pChart = &chart;
    floor.SetWallType(Wall::kFloor, 0.2, 0, 0);
    CKTPoint start(9, 9, 9), end(9, 9, 9);
    // Removes the axis marks from the sides so that no side matches the search until the test
    // marks one itself.
    floor.ResetSideAxes();
    EXPECT_FALSE(floor.GetAxisEdge(2, start, end)) << "no side carries it";
    // GetAxisEdge looks for the side marked with the axis id and returns the edge between the
    // first and the last of its four points.
    floor.GetSide(Cube::kBack).m_nTickAxis = 2;
    ASSERT_TRUE(floor.GetAxisEdge(2, start, end));
    CKTPointsArray p;
    floor.GetSidePoints(p, Cube::kBack, 0);
    EXPECT_EQ(start, p[0]);
    EXPECT_EQ(end, p[3]);

    Wall left;
    left.m_pChart = &chart;
    chart.GetDiagram3D()->m_bJoinWalls = 1;
    // Joined to a floor 0.2 thick, the left wall reaches down to y = -1 - 0.2 = -1.2. The axis
    // edge below is still cut off at -1, so the axis doesn't run past the plot.
    left.SetWallType(Wall::kLeftWall, 0.2, 0.2, 0);
    left.GetSide(Cube::kFront).m_nTickAxis = 0;
    ASSERT_TRUE(left.GetAxisEdge(0, start, end));
    EXPECT_DOUBLE_EQ(start.y, -1.0) << "a vertical axis never starts below the floor's top";
    EXPECT_DOUBLE_EQ(end.y, 1.0);
}

TEST(KTChartShape3DWall, WallSidesFollowTheFlagsAndDrawOpaquely)
{
    CKTChartVisualObject chart;
    CKTChartDiagram3D* diagram = chart.GetDiagram3D();
    ASSERT_TRUE(diagram->AdjustLayout(CKTRect(0, 400, 0, 300)));
    Wall* floor = diagram->GetWall(Wall::kFloor);
    ASSERT_NE(floor, nullptr);
    LoggingEngine engine;
    engine.SetOpacity(0.5);
    // The diagram outlines walls through its own engine.
    RecordingGraphicsManager gm;
    gm.SetType(CKTGraphicsManager::kGdi);
    // The recorder's own address serves as a non-null device context; it is not a real one and
    // must not be used as such.
    gm.BindDC(reinterpret_cast<CDC*>(&gm));
    gm.BeginDraw();
    diagram->BeginDraw3D(&gm);
    struct Row {
        DWORD flags;
        bool filled, outlined;
    };
    // Compared with 0x3F, 0x2F lacks bit 0x10 and loses the fill, while 0x1F lacks bit 0x20 and
    // loses the outline.
    const Row rows[] = {{0x3F, true, true}, {0x2F, false, true}, {0x1F, true, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.flags);
        diagram->SetVisibleWalls(row.flags, FALSE);
        engine.sides.clear();
        // Taking the log also empties it, so the lines counted below come from this row alone.
        gm.TakeLog();
        // The floor's top and bottom are swapped, so kBottom is the face at y = -1 that looks into
        // the plot.
        CKTChartSide3D& inner = floor->GetSide(Cube::kBottom);
        // Without the reset the second row would record nothing, as the side is marked drawn by
        // the first. The facing is forced because a side facing away is not filled.
        inner.ResetDrawn(FALSE);
        inner.m_bFrontFacing = 1;
        inner.Draw(&engine, TRUE, TRUE);
        ASSERT_EQ(engine.sides.size(), 1u);
        EXPECT_EQ(engine.sides[0].filled, row.filled);
        EXPECT_FALSE(engine.sides[0].outlined) << "walls are outlined by the diagram";
        EXPECT_DOUBLE_EQ(engine.sides[0].opacity, -1.0) << "walls are opaque";
        EXPECT_FALSE(engine.sides[0].depthTestOff) << "the floor keeps depth testing";
        int lines = 0;
        // rfind with position 0 can match only at the start of the line, so this is a prefix test,
        // and each match adds 1.
        for (const std::string& line : gm.TakeLog()) lines += line.rfind("DrawLine ", 0) == 0;
        EXPECT_EQ(lines > 0, row.outlined);
        EXPECT_DOUBLE_EQ(engine.GetOpacity(), 0.5) << "given back";
    }
    // A side wall, unlike the floor, is drawn with the depth test off. The flag has to be back to
    // its old value afterwards, or whatever is drawn next would ignore depth too.
    Wall* side = diagram->GetWall(diagram->GetAxisWall1());
    engine.sides.clear();
    side->GetSide(Cube::kFront).m_bFrontFacing = 1;
    side->GetSide(Cube::kFront).Draw(&engine, TRUE, FALSE);
    ASSERT_EQ(engine.sides.size(), 1u);
    EXPECT_TRUE(engine.sides[0].depthTestOff);
    EXPECT_FALSE(engine.m_bDepthTestOff);
    diagram->EndDraw3D(CKTRect(), &gm);
}

TEST(KTChartShape3DWall, DiagramShowsTwoWallsByRotationAndDrawsThem)
{
    // One angle from each quarter turn. Going from one quarter to the next replaces one wall and
    // keeps the other: from 10 to 100 degrees wall 1 stays and wall 4 takes the place of wall 2.
    const struct {
        double angle;
        int first, second;
    } rows[] = {{10, 1, 2}, {100, 4, 1}, {200, 3, 4}, {300, 2, 3}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.angle);
        CKTChartVisualObject chart;
        CKTChartDiagram3D* diagram = chart.GetDiagram3D();
        diagram->SetRotation(row.angle, 15.0, 0.5);
        ASSERT_TRUE(diagram->AdjustLayout(CKTRect(0, 400, 0, 300)));
        EXPECT_EQ(diagram->GetAxisWall1(), row.first);
        EXPECT_EQ(diagram->GetAxisWall2(), row.second);
        int visible = 0;
        // The three visible walls are the floor and the two side walls that carry axes.
        for (int i = 0; i < diagram->GetWallCount(); ++i) visible += diagram->IsWallVisible(i);
        EXPECT_EQ(visible, 3);
        EXPECT_FALSE(diagram->IsWallVisible(7));
        // Each axis is carried by exactly one side of the visible walls.
        for (int id : {0, 2, 4}) {
            CKTPoint start, end;
            EXPECT_TRUE(diagram->GetAxisEdgePoints(id, start, end)) << id;
            // Both points start out equal, so a difference shows that an edge of some length was
            // written.
            EXPECT_NE(start, end);
        }
        // The projection of a wall is that of its model points.
        const Wall* floor = diagram->GetWall(Wall::kFloor);
        CKTPoint expected;
        // TRUE asks for the screen point, kept in set 2; FALSE asks for the transformed point,
        // kept in set 1.
        ASSERT_TRUE(diagram->ProjectPoint(floor->GetPoint(3, 0), CKTPoint(-1, -1), TRUE, expected));
        EXPECT_EQ(floor->GetPoint(3, 2), expected);
        ASSERT_TRUE(diagram->ProjectPoint(floor->GetPoint(3, 0), CKTPoint(-1, -1), FALSE, expected));
        EXPECT_EQ(floor->GetPoint(3, 1), expected);
    }
}

TEST(KTChartShape3DWall, WallShapesDrawOnlyWhileWallsAreShapes)
{
    CKTChartVisualObject chart;
    CKTChartDiagram3D* diagram = chart.GetDiagram3D();
    ASSERT_TRUE(diagram->AdjustLayout(CKTRect(0, 400, 0, 300)));
    RecordingGraphicsManager gm;
    gm.SetType(CKTGraphicsManager::kGdi);
    gm.BindDC(reinterpret_cast<CDC*>(&gm));
    gm.BeginDraw();
    diagram->BeginDraw3D(&gm);
    gm.TakeLog();
    diagram->DrawWalls(&gm, TRUE, TRUE);
    EXPECT_TRUE(gm.TakeLog().empty()) << "flat walls are not drawn while walls are shapes";
    diagram->DrawWallShapes(&gm);
    const std::vector<std::string> first = gm.TakeLog();
    EXPECT_FALSE(first.empty());
    // Plain shapes draw once until they are reset, so equal logs mean that DrawWallShapes clears
    // the drawn marks of the walls for each paint.
    diagram->DrawWallShapes(&gm);
    EXPECT_EQ(gm.TakeLog(), first) << "every paint draws the walls again";
    diagram->m_bUseWallsForAxes = 0;
    diagram->DrawWallShapes(&gm);
    EXPECT_TRUE(gm.TakeLog().empty());
    diagram->EndDraw3D(CKTRect(), &gm);
}

namespace {

// corners holds four x, y pairs in the order of the SetPoints arguments; points holds the eight
// resulting vertices as x, y, z.
struct CubeCase {
    const char* name;
    int vertical;
    double start, end;
    double corners[8];
    double zCenter, depth;
    double points[24];
};

// floor and side are the thicknesses of the neighbouring walls. The two visibility fields are
// checked against the diagram only when joined is set.
struct WallCase {
    const char* name;
    int position;
    double thickness, floor, side;
    int joined, leftVisible, rightVisible;
    double depthScale;
    double points[24];
};

#define SHAPE3D_CUBES
// The same include file supplies both tables, and the macro defined at that moment selects the
// rows. It has to be undefined before the second include, or the wall table would meet the cube
// rows.
const CubeCase kCubeCases[] = {
#include "generated/shape3d_table.inc"
};
#undef SHAPE3D_CUBES
#define SHAPE3D_WALLS
const WallCase kWallCases[] = {
#include "generated/shape3d_table.inc"
};
#undef SHAPE3D_WALLS

// Vertex i starts at index 3 * i, so vertex 5 takes elements 15 to 17. The small tolerance allows
// for a different order of rounding in the generated values.
void ExpectPoints(const CKTChartShape3D& shape, const double* expected)
{
    for (int i = 0; i < 8; ++i) {
        const CKTPoint p = shape.GetPoint(i, CKTChartShape3D::kModel);
        EXPECT_NEAR(p.x, expected[i * 3], 1e-12) << i;
        EXPECT_NEAR(p.y, expected[i * 3 + 1], 1e-12) << i;
        EXPECT_NEAR(p.z, expected[i * 3 + 2], 1e-12) << i;
    }
}

}  // namespace

TEST(KTChartShape3D, CubesMatchTheGeneratedTable)
{
    for (const CubeCase& c : kCubeCases) {
        SCOPED_TRACE(c.name);
        Cube cube;
        // The tapers are set before SetPoints, which turns them and the corners into vertices.
        cube.m_bVerticalTaper = c.vertical;
        cube.m_dblStartTaper = c.start;
        cube.m_dblEndTaper = c.end;
        const double* k = c.corners;
        cube.SetPoints(CKTPoint(k[0], k[1]), CKTPoint(k[2], k[3]), CKTPoint(k[4], k[5]), CKTPoint(k[6], k[7]),
                       c.zCenter, c.depth);
        ExpectPoints(cube, c.points);
    }
}

TEST(KTChartShape3DWall, WallsMatchTheGeneratedTable)
{
    for (const WallCase& c : kWallCases) {
        SCOPED_TRACE(c.name);
        CKTChartVisualObject chart;
        CKTChartDiagram3D* diagram = chart.GetDiagram3D();
        // The rotation decides which side wall shows.
        diagram->SetRotation(c.rightVisible && !c.leftVisible ? 200.0 : 10.0, 15.0, 0.5);
        // Thickness, rotation and joining all belong to the diagram and have to be in place before
        // SetWallType reads them.
        diagram->SetThickness(c.depthScale);
        diagram->m_bJoinWalls = c.joined;
        if (c.joined) {
            // Confirms that the chosen angle shows the side wall the row was generated for;
            // otherwise a mismatch in the points would be hard to explain.
            ASSERT_EQ(diagram->IsWallVisible(Wall::kLeftWall), c.leftVisible != 0);
            ASSERT_EQ(diagram->IsWallVisible(Wall::kRightWall), c.rightVisible != 0);
        }
        Wall wall;
        wall.m_pChart = &chart;
        wall.SetWallType(c.position, c.thickness, c.floor, c.side);
        ExpectPoints(wall, c.points);
    }
}

TEST(KTChartShape3D, ShapesWithoutAProjectionAreLeftAsTheyWere)
{
    CKTChartDiagram3D diagram;
    diagram.SetRotation(-90.0, 0.0, 1.0);  // the strongest perspective along x
    ASSERT_TRUE(diagram.AdjustLayout(CKTRect(0, 400, 0, 300)));
    Cube inside(CKTPoint(-1, 1), CKTPoint(1, 1), CKTPoint(-1, -1), CKTPoint(1, -1), 0.0, 0.2);
    ASSERT_TRUE(diagram.ProjectShape(inside, TRUE));
    EXPECT_EQ(inside.GetScreenPoints().GetSize(), 8);
    EXPECT_LT(inside.m_dblMinZ, inside.m_dblMaxZ) << "sides computed";

    // NaN needs its own row because each ordered comparison with it is false, so a test for w <= 0
    // would not catch it.
    const struct {
        const char* why;
        CKTPoint left;
    } rows[] = {
        {"far behind the eye (w <= 0)", CKTPoint(-10, 1)},
        {"not a number", CKTPoint(NAN, 1)},
        {"infinite", CKTPoint(-INFINITY, 1)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // The right corners are ordinary; two bad corners on the left are enough to have the whole
        // shape refused.
        Cube cube(row.left, CKTPoint(1, 1), CKTPoint(row.left.x, -1), CKTPoint(1, -1), 0.0, 0.2);
        EXPECT_FALSE(diagram.ProjectShape(cube, TRUE));
        // Neither point set may be left partly filled, since later code goes by their sizes.
        EXPECT_EQ(cube.GetScreenPoints().GetSize(), 0);
        EXPECT_EQ(cube.GetTransformedPoints().GetSize(), 0);
    }
    Cube empty;
    EXPECT_FALSE(diagram.ProjectShape(empty, TRUE)) << "no points, nothing to project";
}

TEST(KTChartShape3D, DataPointsOwnTheirShapesInAnyDestructionOrder)
{
    // Order 0 removes the series before the chart goes, order 1 lets the chart take the series
    // down with it. Nothing is asserted: a shape deleted twice would show as a crash, a leaked one
    // in a memory checker.
    for (int order = 0; order < 2; ++order) {
        auto chart = std::make_unique<CKTChartVisualObject>();
        chart->m_Category = 21;
        CKTChartSeries* series = AddTestSeries(*chart, "S", {1, 2, 3});
        for (int i = 0; i < series->GetDataPointCount(); ++i) {
            auto* cube = new Cube(CKTPoint(0, 0), CKTPoint(1, 0), CKTPoint(0, 1), CKTPoint(1, 1), 0, 1);
            cube->m_pSeries = series;
            cube->m_nDataPointIndex = i;
            // The data point takes ownership here, so the test must not delete the cube. The
            // cube's pointer to the series owns nothing.
            series->GetDataPoint(i)->SetLinkedObject(cube);
            // A new shape replaces the old one, which the point deletes.
            series->GetDataPoint(i)->SetLinkedObject(new Cube);
        }
        if (order == 0) chart->RemoveSeries(0, TRUE);
        chart.reset();
    }
}

TEST(KTChartDepthRows, SeriesDecideTheRowsAndTheCubeDepth)
{
    // Mode 1 forces one row and mode 2 a row per series, while mode 0 leaves the choice to the
    // series. The fallback flag counts only when they don't settle it, as in the last two rows.
    const struct {
        int category, mode, type;
        BOOL fallback, oneRow;
        double thickness;  // after SetDiagramThickness(0.1) with two drawn series
    } rows[] = {
        {1, 2, 1, 0, TRUE, 0.1},    // 2-D: always one row
        {21, 1, 1, 0, TRUE, 0.1},   // forced one row
        {21, 2, 2, 1, FALSE, 0.2},  // forced a row per series
        {25, 0, 2, 1, FALSE, 0.2},  // surfaces: a row each
        {23, 0, 1, 1, FALSE, 0.2},  // plain areas: a row each
        {23, 0, 3, 0, TRUE, 0.1},   // stacked areas share one
        {21, 0, 2, 0, TRUE, 0.1},   // stacked lines share one
        {21, 0, 1, 1, TRUE, 0.1},   // undecided: the diagram's flag
        {21, 0, 1, 0, FALSE, 0.2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.category << " " << row.mode << " " << row.type);
        CKTChartVisualObject chart;
        chart.m_Category = row.category;
        for (const char* name : {"A", "B"}) {
            CKTChartSeries* series = AddTestSeries(chart, name, {1, 2});
            series->m_nCategory = row.category;
            series->m_nType = row.type;
        }
        CKTChartSeries* hidden = AddTestSeries(chart, "hidden", {1});
        // An invisible series gets no row: with a row per series the two visible ones give 2 * 0.1
        // = 0.2, where counting this one would give 0.3.
        hidden->m_bVisible = FALSE;
        chart.GetDiagram3D()->m_depthRowMode = row.mode;
        chart.GetDiagram3D()->m_bOneDepthRow = row.fallback;
        EXPECT_EQ(chart.IsOneDepthRow(), row.oneRow);
        // The thickness given is that of one row and is multiplied by the number of rows, so
        // category, mode and visibility have to be set before this call.
        chart.SetDiagramThickness(0.1);
        EXPECT_DOUBLE_EQ(chart.GetDiagram3D()->GetThickness(), row.thickness);
    }
}
