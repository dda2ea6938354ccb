// The cube edges that carry the axes as the chart turns, the flat walls and
// floor drawn through the engine, the wall settings, mouse rotation and the
// projection helpers of the 3-D diagram.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChartTestSupport.h"
#include "RecordingGraphicsManager.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTEngine3D.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGeometryRoutines.h"
#include "toolkit/core/KTPointsArray.h"

namespace {

// FindEdge and GetChartAxis take these axis ids. They are not edge numbers: with the cube at 45
// degrees and the X axis horizontal, FindEdge(kX) gives edge 7.
constexpr int kY = 0;
constexpr int kX = 2;
constexpr int kZ = 4;

// One rotation of the cube and the edge numbers FindEdge must give for it. The angles lie on both
// sides of a quarter turn: 89.9 still gives edges 5 and 7 for Y and X, while 90.0 gives 2 and 1,
// so a quarter includes its lower bound. With the X axis upright, the Y and X edges of the same
// quarter trade places, as the two rows for 45.0 show.
struct EdgeRow {
    double angle;
    BOOL xHorizontal;
    int yEdge, xEdge, zEdge;
};

// Whichever way the cube turns, one vertical edge, one horizontal edge and
// one depth edge facing the viewer carry the axes.
const EdgeRow kEdgeRows[] = {
    {0.0, TRUE, 5, 7, 8},    {45.0, TRUE, 5, 7, 8},   {89.9, TRUE, 5, 7, 8},   {90.0, TRUE, 2, 1, 8},
    {179.0, TRUE, 2, 1, 8},  {180.0, TRUE, 5, 1, 6},  {269.0, TRUE, 5, 1, 6},  {270.0, TRUE, 2, 7, 6},
    {-30.0, TRUE, 2, 7, 6},  {45.0, FALSE, 7, 5, 8},  {120.0, FALSE, 1, 2, 8}, {200.0, FALSE, 1, 5, 6},
    {300.0, FALSE, 7, 2, 6},
};

// A new diagram for each row keeps one angle from depending on the one before. SetXAxisHorizontal
// and SetRotation can both assign edges, so the later call has to wipe what the earlier one set.
// The count at the end catches an axis left on two edges, which FindEdge alone would not reveal.
TEST(KTChartDiagram3DEdges, AxesFollowTheRotation)
{
    for (const EdgeRow& row : kEdgeRows) {
        SCOPED_TRACE(row.angle);
        CKTChartDiagram3D diagram;
        diagram.SetXAxisHorizontal(row.xHorizontal);
        diagram.SetRotation(row.angle, 15.0, 0.5);
        EXPECT_EQ(diagram.FindEdge(kY), row.yEdge);
        EXPECT_EQ(diagram.FindEdge(kX), row.xEdge);
        EXPECT_EQ(diagram.FindEdge(kZ), row.zEdge);
        int carrying = 0;
        // A negative axisId marks an edge that carries no axis. An edge that does carry one must
        // have a secondId of 0.
        for (int i = 0; i < CKTChartDiagram3D::kEdgeCount; ++i) {
            if (diagram.GetEdge(i).axisId >= 0) {
                ++carrying;
                EXPECT_EQ(diagram.GetEdge(i).secondId, 0);
            }
        }
        EXPECT_EQ(carrying, 3) << "earlier assignments are cleared";
    }
}

// The same diagram is turned four times, so the links have to be right when coming from another
// turned state and not just from the initial one. Edge 5 gets neighbour 10 at 200 degrees and must
// be back at 2 when the cube returns to 10 degrees. At 200 degrees edge 1 also runs from vertex 2
// to vertex 1.
TEST(KTChartDiagram3DEdges, TurningRewiresNeighboursAndEdgeDirection)
{
    CKTChartDiagram3D diagram;
    diagram.SetRotation(200.0, 15.0, 0.5);
    EXPECT_EQ(diagram.GetEdge(5).neighbour1, 10);
    EXPECT_EQ(diagram.GetEdge(1).vertex1, 2);
    EXPECT_EQ(diagram.GetEdge(1).vertex2, 1);
    diagram.SetRotation(10.0, 15.0, 0.5);
    EXPECT_EQ(diagram.GetEdge(5).neighbour1, 2);
    diagram.SetRotation(300.0, 15.0, 0.5);
    EXPECT_EQ(diagram.GetEdge(2).neighbour1, 0);
    diagram.SetRotation(100.0, 15.0, 0.5);
    EXPECT_EQ(diagram.GetEdge(2).neighbour1, 5);
    EXPECT_DOUBLE_EQ(diagram.GetAxisWallAngle(), 100.0);
}

// Setting m_bFixedAxisEdges while m_bUseWallsForAxes is 0 must not hold the Y axis in place: at
// 120 degrees it still sits on edge 2, the one the table gives from 90 to 179 degrees. An id that
// no edge carries yields -1, and its vertex is a default point.
TEST(KTChartDiagram3DEdges, SoftwareEngineIgnoresFixedEdges)
{
    CKTChartDiagram3D diagram;
    diagram.m_bFixedAxisEdges = 1;
    diagram.m_bUseWallsForAxes = 0;
    diagram.SetRotation(120.0, 15.0, 0.5);
    EXPECT_EQ(diagram.FindEdge(kY), 2);
    EXPECT_EQ(diagram.FindEdge(7), -1) << "no edge carries an unknown id";
    EXPECT_EQ(diagram.GetEdgeVertex(7, 0), CKTPoint());
}

// AdjustLayout has to come first, because the corners have no screen position before the diagram
// knows its rectangle. End 0 of an axis edge is the edge's own vertex1. End 1 is the vertex1 of
// the edge named by neighbour1, so the second end depends on the links being rewired correctly. A
// cube has corners 0 to 7, hence 8 and -1 are refused.
TEST(KTChartDiagram3DEdges, EdgeVerticesAreTheProjectedCorners)
{
    CKTChartDiagram3D diagram;
    ASSERT_TRUE(diagram.AdjustLayout(CKTRect(0, 400, 0, 300)));
    const CKTChartEdge3D& edge = diagram.GetEdge(diagram.FindEdge(kX));
    CKTPoint first, neighbour;
    ASSERT_TRUE(diagram.GetScreenVertex(edge.vertex1, first));
    ASSERT_TRUE(diagram.GetScreenVertex(diagram.GetEdge(edge.neighbour1).vertex1, neighbour));
    EXPECT_EQ(diagram.GetEdgeVertex(kX, 0), first);
    EXPECT_EQ(diagram.GetEdgeVertex(kX, 1), neighbour);
    CKTPoint unused;
    EXPECT_FALSE(diagram.GetScreenVertex(8, unused));
    EXPECT_FALSE(diagram.GetScreenVertex(-1, unused));
}

// Out-of-range settings are limited rather than refused: a Y rotation of 100 becomes 90, a
// perspective of 2.0 becomes 1.0, a zoom of 20 becomes 10 and a thickness of 0 becomes 0.01.
// SetRotation still returns TRUE when it limits a value.
TEST(KTChartDiagram3DSettings, RotationZoomThicknessAndWalls)
{
    CKTChartDiagram3D diagram;
    EXPECT_TRUE(diagram.SetRotation(-30.0, 100.0, 2.0));
    EXPECT_DOUBLE_EQ(diagram.GetXRotation(), 420.0);
    EXPECT_DOUBLE_EQ(diagram.GetYRotation(), 90.0);
    EXPECT_DOUBLE_EQ(diagram.GetPerspective(), 1.0);
    diagram.SetZoom(20.0);
    EXPECT_DOUBLE_EQ(diagram.GetZoom(), 10.0);
    diagram.SetThickness(0.0);
    EXPECT_DOUBLE_EQ(diagram.GetThickness(), 0.01);

    // The diagram above belongs to no chart, so redraw requests and the dirty flag are checked on
    // one that a chart owns.
    CKTChartVisualObject chart;
    CKTChartDiagram3D* attached = chart.GetDiagram3D();
    ASSERT_NE(attached, nullptr);
    EXPECT_EQ(attached->GetVisibleWalls(), DWORD{CKTChartDiagram3D::kAllWalls});
    const int before = chart.GetRedrawRequestCount();
    // The value differs from the default, so the unchanged request count comes from the FALSE
    // argument and not from an early exit for equal bits.
    attached->SetVisibleWalls(0x10, FALSE);
    EXPECT_EQ(chart.GetRedrawRequestCount(), before);
    attached->SetVisibleWalls(0x30, TRUE);
    EXPECT_EQ(attached->GetVisibleWalls(), DWORD{0x30});
    EXPECT_EQ(chart.GetRedrawRequestCount(), before + 1);

    // The flag is cleared first, so whatever it shows next comes from SetXAxisHorizontal. Setting
    // the value already held must leave the chart clean. A real change marks it dirty and
    // reassigns the edges at once, without a call to SetRotation: X moves to edge 5.
    chart.SetDirty(FALSE);
    attached->SetXAxisHorizontal(TRUE);
    EXPECT_FALSE(chart.IsDirty()) << "unchanged";
    attached->SetXAxisHorizontal(FALSE);
    EXPECT_TRUE(chart.IsDirty());
    EXPECT_EQ(attached->FindEdge(kX), 5);
}

// With no rotation bit set, StartMouseRotation leaves the drag start at (-1, -1, 0), the value
// that stands for no point. Either bit, or both together, lets a drag begin, and EndMouseRotation
// puts both stored points back to that value.
TEST(KTChartDiagram3DSettings, MouseRotationNeedsARotationBit)
{
    CKTChartDiagram3D diagram;
    const CKTPoint none(-1.0, -1.0, 0.0);
    diagram.StartMouseRotation(CKTPoint(10, 20));
    EXPECT_EQ(diagram.GetDragStart(), none);
    for (DWORD bits : {0x1u, 0x2u, 0x7u}) {
        diagram.m_dwMouseRotation = bits;
        diagram.StartMouseRotation(CKTPoint(0, 0));
        EXPECT_EQ(diagram.GetDragStart(), CKTPoint(0, 0)) << "a point at the origin is a real start";
        EXPECT_EQ(diagram.GetLastMousePoint(), CKTPoint(0, 0));
        diagram.EndMouseRotation();
        EXPECT_EQ(diagram.GetDragStart(), none);
        EXPECT_EQ(diagram.GetLastMousePoint(), none);
    }
}

// A centre of (-1, -1) stands for the middle of the laid-out rectangle, here (20 + 420) / 2 = 220
// and (10 + 310) / 2 = 160. The offset is not zero, so both ways of giving the centre have to
// apply it alike. ScreenToModel leads back to the rotated point, which ProjectPoint gives when its
// flag is FALSE, and not to the unrotated p.
TEST(KTChartDiagram3DProjection, DefaultCentreIsTheDiagramCentre)
{
    CKTChartDiagram3D diagram;
    diagram.m_ptOffset = CKTPoint(7.0, -3.0);
    ASSERT_TRUE(diagram.AdjustLayout(CKTRect(20, 420, 10, 310)));
    const CKTPoint centre(220.0, 160.0);
    const CKTPoint p(0.3, -0.7, 0.05);
    CKTPoint byDefault, explicitCentre;
    ASSERT_TRUE(diagram.ProjectPoint(p, CKTPoint(-1, -1), TRUE, byDefault));
    ASSERT_TRUE(diagram.ProjectPoint(p, centre, TRUE, explicitCentre));
    EXPECT_EQ(byDefault, explicitCentre);
    const CKTPoint back = diagram.ScreenToModel(byDefault, CKTPoint(-1, -1));
    CKTPoint rotated;
    ASSERT_TRUE(diagram.ProjectPoint(p, centre, FALSE, rotated));
    EXPECT_NEAR(back.x, rotated.x, 1e-9);
    EXPECT_NEAR(back.y, rotated.y, 1e-9);
    // A deeper depth ratio moves only points off the middle plane.
    CKTPoint deep, flat;
    // With z at 0 a depth ratio of 3 has nothing to stretch. The second call uses p, whose z of
    // 0.05 must make a difference.
    ASSERT_TRUE(diagram.ProjectPointWithDepth(CKTPoint(0.3, -0.7, 0.0), 3.0, centre, TRUE, deep));
    ASSERT_TRUE(diagram.ProjectPoint(CKTPoint(0.3, -0.7, 0.0), centre, TRUE, flat));
    EXPECT_NEAR(deep.x, flat.x, 1e-9);
    ASSERT_TRUE(diagram.ProjectPointWithDepth(p, 3.0, centre, TRUE, deep));
    // The shifts in x and y are added, so a move in either direction is enough.
    EXPECT_GT(std::fabs(deep.x - byDefault.x) + std::fabs(deep.y - byDefault.y), 1e-6);
}

// A 3-D chart drawn through the recording manager with flat walls.
struct WallFixture : ::testing::Test {
    // Prepares a 3-D chart whose walls are drawn flat, since m_bUseWallsForAxes is off. The log is
    // emptied last, so nothing recorded during the setup reaches a test.
    WallFixture()
    {
        chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0));
        chart.m_Category = 21;
        AddTestSeries(chart, "A", {1.0, 3.0, 2.0});
        diagram = chart.GetDiagram3D();
        diagram->m_bUseWallsForAxes = 0;
        chart.SetDirty(TRUE);
        gm.BindDC(reinterpret_cast<CDC*>(&gm));  // only compared with null
        gm.BeginDraw();
        gm.TakeLog();
    }
    // Marking the chart dirty makes changed settings count in this draw. TakeLog empties the log
    // as it returns it, so the result covers one draw.
    std::vector<std::string> Draw()
    {
        chart.SetDirty(TRUE);
        chart.OnDraw(&gm, chart.GetRect(), 1);
        return gm.TakeLog();
    }
    // Returns the matching lines themselves rather than a position, because the tests count how
    // often a colour was used.
    static std::vector<std::string> Matching(const std::vector<std::string>& lines, const std::string& text)
    {
        std::vector<std::string> found;
        for (const std::string& line : lines) {
            if (line.find(text) != std::string::npos) found.push_back(line);
        }
        return found;
    }
    std::string Colour(const CKTBrush& brush) { return RecordingGraphicsManager::Describe(brush); }

    RecordingGraphicsManager gm;
    CKTChartVisualObject chart;
    CKTChartDiagram3D* diagram = nullptr;
};

// The purple floor brush is set on the format alone, so finding it shows that the wall shape
// painted the floor. The back wall fill is left alone here and still comes from the theme.
TEST_F(WallFixture, ShapeWallsDrawThemselvesInsteadOfFlatWalls)
{
    diagram->m_bUseWallsForAxes = 1;
    diagram->m_wallFormat.m_brFurther[2].CopyFrom(CKTBrush(CKTColor(0.5, 0.1, 0.9)));
    const std::vector<std::string> lines = Draw();
    // The floor's face towards the cube takes the format's floor fill; the
    // theme's flat floor colour is not used.
    EXPECT_FALSE(Matching(lines, Colour(diagram->m_wallFormat.m_brFurther[2])).empty());
    EXPECT_TRUE(Matching(lines, Colour(chart.m_Theme.m_colors.m_brFloorColor)).empty());
    EXPECT_FALSE(Matching(lines, Colour(chart.m_Theme.m_colors.m_brBackWallColor)).empty());
}

TEST_F(WallFixture, VisibleWallBitsChooseWhatIsFilled)
{
    diagram->m_wallFormat.m_brFillColor.CopyFrom(CKTBrush(CKTColor(0.9, 0.1, 0.5)));
    diagram->m_wallFormat.m_brFurther[0].CopyFrom(CKTBrush(CKTColor(0.1, 0.9, 0.5)));
    diagram->m_wallFormat.m_brFurther[2].CopyFrom(CKTBrush(CKTColor(0.5, 0.1, 0.9)));
    const std::string back = Colour(diagram->m_wallFormat.m_brFillColor);
    const std::string side = Colour(diagram->m_wallFormat.m_brFurther[0]);
    const std::string floor = Colour(diagram->m_wallFormat.m_brFurther[2]);
    // The bits passed to SetVisibleWalls and how many fills of each colour must follow. Bit 0x01
    // shows the side wall, 0x04 the back wall and 0x10 the floor, while 0x3F asks for them all.
    // The three brushes have distinct colours, so each count belongs to one wall.
    const struct {
        DWORD bits;
        double yRotation;
        size_t back, side, floor;
    } rows[] = {
        {0x3F, 15.0, 1, 1, 1}, {0x01, 15.0, 0, 1, 0}, {0x04, 15.0, 1, 0, 0},
        {0x10, 15.0, 0, 0, 1}, {0x3F, -15.0, 1, 1, 0}, {0x00, 15.0, 0, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.bits);
        // FALSE is enough here because Draw marks the chart dirty itself.
        diagram->SetVisibleWalls(row.bits, FALSE);
        diagram->SetRotation(15.0, row.yRotation, 0.5);
        const std::vector<std::string> lines = Draw();
        EXPECT_EQ(Matching(lines, back).size(), row.back) << ::testing::PrintToString(Matching(lines, back));
        EXPECT_EQ(Matching(lines, side).size(), row.side);
        EXPECT_EQ(Matching(lines, floor).size(), row.floor) << "seen from below the software engine skips the floor";
    }
}

TEST_F(WallFixture, WallsAreFilledBeforeTheGridAndOutlinedAfter)
{
    diagram->m_wallFormat.m_brFillColor.CopyFrom(CKTBrush(CKTColor(0.9, 0.1, 0.5)));
    diagram->m_wallFormat.m_outlineFormat.m_brLineColor.CopyFrom(CKTBrush(CKTColor(0.0, 0.5, 0.5)));
    const std::vector<std::string> lines = Draw();
    const std::string fill = Colour(diagram->m_wallFormat.m_brFillColor);
    const std::string line = Colour(diagram->m_wallFormat.m_outlineFormat.m_brLineColor);
    // -1 means not found. The two assertions below are needed because a missing fill at -1 would
    // otherwise count as coming before the outline.
    int firstFill = -1, firstLine = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (firstFill < 0 && lines[i].find(fill) != std::string::npos) firstFill = static_cast<int>(i);
        if (firstLine < 0 && lines[i].find(line) != std::string::npos) firstLine = static_cast<int>(i);
    }
    ASSERT_GE(firstFill, 0);
    ASSERT_GE(firstLine, 0);
    EXPECT_LT(firstFill, firstLine);
    // The outline skips sides an axis covers, never more than four sides a wall.
    const size_t outlines = Matching(lines, line).size();
    // Three walls with four sides each set the upper limit of 12.
    EXPECT_GE(outlines, 1u);
    EXPECT_LE(outlines, 12u);
}

TEST_F(WallFixture, SidesUnderAVisibleAxisAreNotOutlined)
{
    // A flat chart places its axes; the diagram asks them which sides they cover.
    CKTChartVisualObject flat;
    flat.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0));
    AddTestSeries(flat, "A", {1.0, 3.0, 2.0});
    flat.SetDirty(TRUE);
    flat.OnDraw(&gm, flat.GetRect(), 1);
    diagram = flat.GetDiagram3D();
    CKTEngine3D* engine = diagram->GetEngine();
    ASSERT_NE(engine, nullptr);
    CKTChartAxis* x = flat.GetChartAxis(kX);
    ASSERT_NE(x, nullptr);
    const CKTPoint a = x->GetAxisStart(), b = x->GetAxisEnd();
    ASSERT_TRUE(x->IsAxisVisible());
    ASSERT_NE(a, b);
    CKTBrush brush(CKTColor(0.2, 0.4, 0.6));
    // DrawEdgesExceptAxes draws through the engine, so the engine needs the recording manager
    // before the calls and is closed after them.
    engine->BeginDraw(&gm);
    gm.TakeLog();
    // A triangle whose first side runs exactly along the X axis. While the axis is visible that
    // side is left out and two lines remain. Once it is hidden, all three are drawn, including the
    // closing side from the third point back to a.
    CKTPointsArray polygon;
    polygon.Add(a);
    polygon.Add(b);
    polygon.Add(CKTPoint(b.x, b.y + 40.0));
    diagram->DrawEdgesExceptAxes(polygon, brush, 1.0);
    const std::vector<std::string> covered = Matching(gm.TakeLog(), Colour(brush));
    x->m_bVisible = FALSE;
    diagram->DrawEdgesExceptAxes(polygon, brush, 1.0);
    const std::vector<std::string> uncovered = Matching(gm.TakeLog(), Colour(brush));
    engine->EndDraw(flat.GetRect(), nullptr);
    EXPECT_EQ(uncovered.size(), 3u);
    EXPECT_EQ(covered.size(), 2u);
}

}  // namespace

// Turning the chart's X axis upright must reach the diagram, which then gives Y the edge X had.
// Turning it back restores the first state. The Y axis's own direction has no say in this.
TEST(KTChartDiagram3DEdges, TurningTheXAxisUprightMovesItsEdge)
{
    CKTChartVisualObject chart;
    CKTChartDiagram3D* diagram = chart.GetDiagram3D();
    ASSERT_NE(diagram, nullptr);
    CKTChartAxis* x = chart.GetChartAxis(kX);
    ASSERT_NE(x, nullptr);
    const int horizontalEdge = diagram->FindEdge(kX);
    x->SetVertical(TRUE);
    EXPECT_FALSE(diagram->IsXAxisHorizontal());
    EXPECT_EQ(diagram->FindEdge(kY), horizontalEdge) << "the axes trade edges";
    x->SetVertical(FALSE);
    EXPECT_TRUE(diagram->IsXAxisHorizontal());
    EXPECT_EQ(diagram->FindEdge(kX), horizontalEdge);
    chart.GetChartAxis(kY)->SetVertical(FALSE);
    EXPECT_TRUE(diagram->IsXAxisHorizontal()) << "only the primary X axis decides";
}
