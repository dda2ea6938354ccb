// The compound operations of the graphics manager (sectors, rings, funnels,
// pyramids, bevels, arrow caps, marks) as the primitives they issue.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "RecordingGraphicsManager.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTComplexGeometry.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTPointsArray.h"

namespace kt_graphics_manager_compound_test {

namespace {

using Lines = std::vector<std::string>;
// The log writes colours as hexadecimal bytes, so these appear as #FF0000, #0000FF and #000000 in
// the expected lines.
const CKTColor kRed(1, 0, 0, 1);
const CKTColor kBlue(0, 0, 1, 1);
const CKTColor kBlack(0, 0, 0, 1);

// Records like the recording manager and also keeps the points of every
// path it fills or outlines, and whether any value handed to it was not a
// finite number.
class CheckingManager : public RecordingGraphicsManager {
public:
    // Opens a drawing that lasts as long as the object, then empties the log, so that a test sees
    // only what its own calls issue.
    CheckingManager()
    {
        BindDC(reinterpret_cast<CDC*>(this), TRUE);
        BeginDraw();
        TakeLog();
    }
    ~CheckingManager() override { EndDraw(); }

    using RecordingGraphicsManager::DrawArc;
    using RecordingGraphicsManager::DrawLine;

    // Nothing resets this flag, so one bad value marks the manager for the rest of the test.
    bool sawNonFinite = false;
    // Taking the log does not empty this list. A shape that is filled and then outlined is kept
    // twice, and a test that draws again must clear the list before it uses indices.
    std::vector<std::vector<CKTPoint>> paths;  // start point and every segment point

    // Like the other overrides, this one inspects its arguments first and then lets the recording
    // manager write the log line.
    void DrawLine(const CKTPoint& from, const CKTPoint& to, const CKTBrush& brush, double width,
                  const CKTStrokeStyle* style) override
    {
        Check({from.x, from.y, to.x, to.y, width});
        RecordingGraphicsManager::DrawLine(from, to, brush, width, style);
    }
    void DrawLines(const CKTPointsArray& points, const CKTBrush& brush, double width,
                   const CKTStrokeStyle* style) override
    {
        for (INT_PTR i = 0; i < points.GetSize(); ++i) Check({points[i].x, points[i].y});
        RecordingGraphicsManager::DrawLines(points, brush, width, style);
    }
    void DrawRectangle(const CKTRect& r, const CKTBrush& brush, double width, const CKTStrokeStyle* style) override
    {
        Check({r.left, r.right, r.top, r.bottom, width});
        RecordingGraphicsManager::DrawRectangle(r, brush, width, style);
    }
    void FillRectangle(const CKTRect& r, const CKTBrush& brush) override
    {
        Check({r.left, r.right, r.top, r.bottom});
        RecordingGraphicsManager::FillRectangle(r, brush);
    }
    void DrawEllipse(const CKTEllipse& e, const CKTBrush& brush, double width, const CKTStrokeStyle* style) override
    {
        Check({e.centre.x, e.centre.y, e.radiusX, e.radiusY, width});
        RecordingGraphicsManager::DrawEllipse(e, brush, width, style);
    }
    void FillEllipse(const CKTEllipse& e, const CKTBrush& brush) override
    {
        Check({e.centre.x, e.centre.y, e.radiusX, e.radiusY});
        RecordingGraphicsManager::FillEllipse(e, brush);
    }
    void DrawArc(const CKTPoint& from, const CKTPoint& to, const CKTSize& radii, BOOL clockwise, BOOL largeArc,
                 const CKTBrush& brush, double width, const CKTStrokeStyle* style) override
    {
        Check({from.x, from.y, to.x, to.y, radii.cx, radii.cy, width});
        RecordingGraphicsManager::DrawArc(from, to, radii, clockwise, largeArc, brush, width, style);
    }
    void DrawGeometry(const CKTGeometry& geometry, const CKTBrush& brush, double width,
                      const CKTStrokeStyle* style) override
    {
        Keep(geometry);
        Check({width});
        RecordingGraphicsManager::DrawGeometry(geometry, brush, width, style);
    }
    // The fill bounds are state of the manager rather than an argument, so they are checked here,
    // at the moment the fill would use them.
    void FillGeometry(const CKTGeometry& geometry, const CKTBrush& brush) override
    {
        Keep(geometry);
        const CKTRect& bounds = GetFillBounds();
        Check({bounds.left, bounds.right, bounds.top, bounds.bottom});
        RecordingGraphicsManager::FillGeometry(geometry, brush);
    }
    // Only the two operands are kept. The result is an output and holds nothing of interest before
    // the call.
    void CombineGeometry(CKTGeometry& result, const CKTGeometry& first, const CKTGeometry& second,
                         int mode) override
    {
        Keep(first);
        Keep(second);
        RecordingGraphicsManager::CombineGeometry(result, first, second, mode);
    }

    // The primitive names in order.
    Lines Names()
    {
        Lines names;
        // Taking the log empties it, so Names and Drawn cannot both be asked about the same
        // drawing. Lines about destroyed objects are dropped from both, as they are not drawing.
        for (const std::string& line : TakeLog())
            if (!line.starts_with("Destroy")) names.push_back(line.substr(0, line.find(' ')));
        return names;
    }
    Lines Drawn()
    {
        Lines lines;
        for (std::string& line : TakeLog())
            if (!line.starts_with("Destroy")) lines.push_back(std::move(line));
        return lines;
    }

private:
    void Check(std::initializer_list<double> values)
    {
        for (const double v : values)
            if (!std::isfinite(v)) sawNonFinite = true;
    }
    // Keeps the points of a path geometry and skips other kinds. A path without segments adds an
    // empty list, without even its start point.
    void Keep(const CKTGeometry& geometry)
    {
        const auto* path = dynamic_cast<const CKTComplexGeometry*>(&geometry);
        if (path == nullptr) return;
        if (!path->IsFinite()) sawNonFinite = true;
        std::vector<CKTPoint> points;
        if (!path->HasNoSegments()) points.push_back(path->GetStart());
        // VisitPoints hands out changeable points and so needs a non-const segment. The cast is
        // harmless here because the lambda only copies them.
        for (std::size_t i = 0; i < path->GetSegmentCount(); ++i)
            const_cast<CKTSegment&>(path->GetSegment(i)).VisitPoints([&points](CKTPoint& p) { points.push_back(p); });
        paths.push_back(std::move(points));
    }
};

CKTEllipse Ellipse(double x, double y, double rx, double ry)
{
    CKTEllipse e;
    e.centre = CKTPoint(x, y);
    e.radiusX = rx;
    e.radiusY = ry;
    return e;
}

int CountStarting(const Lines& lines, const std::string& prefix)
{
    int count = 0;
    for (const std::string& line : lines)
        if (line.starts_with(prefix)) ++count;
    return count;
}

// A NaN coordinate makes the comparison false, so such a point is never near anything.
bool Near(const CKTPoint& a, const CKTPoint& b, double tolerance = 1e-9)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

// Each test gets a fresh manager, so caps, paths and the flag do not carry over. The three colours
// differ, which lets a log line tell whether the face, the side or the outline brush was used.
class KTCompoundDrawing : public ::testing::Test {
protected:
    CheckingManager gm;
    const CKTBrush fill{kRed};
    const CKTBrush side{kBlue};
    const CKTBrush outline{kBlack};
};

// ---- pies and doughnuts ----

TEST_F(KTCompoundDrawing, FullCircleIsAFilledAndOutlinedEllipseWhateverTheOffset)
{
    const struct {
        double start, finish, offset;
    } cases[] = {{0, 360, 0}, {10, 369.95, 0}, {0, 360, 25}, {-90, 270, 10}};
    // A sweep of 359.95 degrees, from 10 to 369.95, already counts as a full circle. With an
    // offset of 25 or 10 the centre stays at (100,100), since a full circle has no direction to
    // move in.
    for (const auto& c : cases) {
        gm.DrawPie(Ellipse(100, 100, 50, 40), c.start, c.finish, fill, outline, c.offset);
        EXPECT_EQ(gm.Drawn(), (Lines{"FillEllipse (100,100) r=50,40 solid(#FF0000) o=1",
                                     "DrawEllipse (100,100) r=50,40 solid(#000000) o=1 w=1 solid"}))
            << c.start << ".." << c.finish;
    }
}

// The ring is the outer ellipse combined with the hole and filled once. The two ellipses that
// follow outline the outer edge and the hole.
TEST_F(KTCompoundDrawing, FullDoughnutIsARingWithItsHoleOutlined)
{
    gm.DrawDoughnut(Ellipse(100, 100, 50, 40), 0.5, 0, 360, fill, outline, 0);
    EXPECT_EQ(gm.Names(), (Lines{"CombineGeometry", "FillGeometry", "DrawEllipse", "DrawEllipse"}));
}

// Covers both limits: a sweep of 0.05 degrees, flat and solid, and a horizontal radius of 0.5 with
// an ordinary quarter turn.
TEST_F(KTCompoundDrawing, NarrowOrTinySectorsDrawNothing)
{
    gm.DrawPie(Ellipse(100, 100, 50, 40), 30, 30.05, fill, outline, 0);
    gm.DrawPie(Ellipse(100, 100, 0.5, 40), 0, 90, fill, outline, 0);
    gm.Draw3DPie(Ellipse(100, 100, 50, 40), 10, 30, 30.05, fill, side, outline, 0, 0x3F);
    EXPECT_TRUE(gm.Drawn().empty());
}

// Angles run anticlockwise from the right, so 0 to 90 is the upper right quarter: x from 100 to
// 150 and y from 60 to 100. The log writes rectangles as left,top right,bottom, whereas the
// CKTRect constructor takes left, right, top, bottom.
TEST_F(KTCompoundDrawing, SectorFillsAcrossTheWholeEllipseThenOutlines)
{
    gm.DrawPie(Ellipse(100, 100, 50, 40), 0, 90, fill, outline, 0);
    const Lines lines = gm.Drawn();
    ASSERT_EQ(lines.size(), 2u);
    // The gradient runs over the given ellipse, not the sector.
    EXPECT_EQ(lines[0], "FillGeometry CKTComplexGeometry[100,60 150,100] solid(#FF0000) o=1 in[50,60 150,140]");
    EXPECT_EQ(lines[1], "DrawGeometry CKTComplexGeometry[100,60 150,100] solid(#000000) o=1 w=1 solid");
    // The bounds hold for one fill only. If they stayed set, the next fill would stretch its
    // gradient over this ellipse.
    EXPECT_TRUE(gm.GetFillBounds().IsNull());
}

// The path starts at the sector's centre, so its first point shows the move directly.
TEST_F(KTCompoundDrawing, OffsetMovesTheSectorAlongItsMiddleAngle)
{
    gm.DrawPie(Ellipse(100, 100, 50, 40), 0, 180, fill, outline, 10);
    ASSERT_FALSE(gm.paths.empty());
    // Middle angle 90: the centre moves up by 10.
    EXPECT_TRUE(Near(gm.paths[0][0], CKTPoint(100, 90), 1e-9));
}

TEST_F(KTCompoundDrawing, ThreeDimensionalSliceOfHeightOneAndAHalfIsFlat)
{
    gm.Draw3DPie(Ellipse(100, 100, 50, 40), 1.5, 200, 250, fill, side, outline, 0, 0x3F);
    // The flat pie's own log serves as the expected value, so every primitive and its order must
    // agree, with the height of 1.5 making no difference.
    const Lines slice = gm.Drawn();
    gm.DrawPie(Ellipse(100, 100, 50, 40), 200, 250, fill, outline, 0);
    EXPECT_EQ(slice, gm.Drawn());

    gm.Draw3DPie(Ellipse(100, 100, 50, 40), 2, 200, 250, fill, side, outline, 0, 0x3F);
    const Lines solid = gm.Drawn();
    EXPECT_GT(solid.size(), slice.size());
    // The wall hangs h = 2.5 below the top face: its fill bounds say so.
    EXPECT_EQ(CountStarting(solid, "FillGeometry CKTComplexGeometry"), 2 + 1 + 1);  // cut faces, wall, top
    // The wall is looked up by its bounds, since its place among the four fills is not what is
    // tested.
    bool wallBounds = false;
    for (const std::string& line : solid) wallBounds |= line.ends_with("in[50,100 150,102.5]");
    EXPECT_TRUE(wallBounds);
}

// Angles between 180 and 360 lie below the centre on the screen and face the viewer. The slice
// from 150 to 300 therefore shows its outer wall only from 180 on, which is the finish piece.
TEST_F(KTCompoundDrawing, WallsFollowWhichSideOfTheSliceFaces)
{
    const struct {
        double start, finish;
        int outerWalls;  // filled outer wall pieces
        bool innerWall;
        const char* why;
    } cases[] = {
        {200, 250, 1, false, "front and small: one wall between the cut points, the hole's wall hidden"},
        {30, 150, 0, true, "back and small: no outer wall, the hole's far wall shows"},
        {150, 300, 1, true, "from the back round the left into the front: the finish piece only"},
        {0, 360, 1, true, "a whole ring: the front half and the hole's back half"},
    };
    for (const auto& c : cases) {
        gm.Draw3DDoughnut(Ellipse(100, 100, 50, 40), 0.5, 10, c.start, c.finish, fill, side, outline, 0,
                          kFaceOuterWallStart | kFaceOuterWallFinish | kFaceInnerWall);
        const Lines lines = gm.Drawn();
        // The face mask leaves out the top and the cuts, so only walls are filled. A visible inner
        // wall adds one fill and the only arc, and taking that fill off leaves the outer pieces.
        const int walls = CountStarting(lines, "FillGeometry CKTComplexGeometry") - (c.innerWall ? 1 : 0);
        EXPECT_EQ(walls, c.outerWalls) << c.why;
        EXPECT_EQ(CountStarting(lines, "DrawArc"), c.innerWall ? 1 : 0) << c.why;
    }
}

TEST_F(KTCompoundDrawing, CutFacesNearTheCentreLineAreNotDrawnAndTheBackOneComesFirst)
{
    // The start cut at 90 degrees lies straight above the centre.
    gm.Draw3DPie(Ellipse(100, 100, 50, 40), 10, 90, 180, fill, side, outline, 0, kFaceCutStart | kFaceCutFinish);
    Lines lines = gm.Drawn();
    // The finish cut at 180 degrees runs from the centre to x = 50, so it is wide enough to show:
    // one filled face and its four edges.
    EXPECT_EQ(CountStarting(lines, "FillGeometry"), 1);
    EXPECT_EQ(CountStarting(lines, "DrawLine"), 4);

    // 200..320: the start cut lies higher on the screen, further back, so
    // its face is drawn first.
    gm.paths.clear();
    gm.Draw3DPie(Ellipse(100, 100, 50, 40), 10, 200, 320, fill, side, outline, 0, kFaceCutStart | kFaceCutFinish);
    lines = gm.Drawn();
    // The edges are drawn as lines, so each cut face adds just one path, and the order of the
    // paths is the order of the faces.
    ASSERT_EQ(gm.paths.size(), 2u);
    // The start cut meets the rim at about (53.0, 113.7), the finish cut at 320 degrees at about y
    // = 125.7. The smaller y is further back.
    const CKTPoint startOuter(100 + 50 * std::cos(200 * M_PI / 180), 100 - 40 * std::sin(200 * M_PI / 180));
    EXPECT_TRUE(Near(gm.paths[0][1], startOuter, 1e-9));
}

// A bevel brush on a full turn gives two ellipses on top of each other, with the wall drawn before
// both.
TEST_F(KTCompoundDrawing, BevelTopMakesGradientBrushesFromItsColour)
{
    CKTBrush bevel(kRed, kRed, CKTBrush::kBevel);
    gm.Draw3DPie(Ellipse(100, 100, 50, 40), 10, 0, 360, bevel, side, outline, 0, kFaceTop | kFaceOuterWallStart);
    const Lines lines = gm.Drawn();
    ASSERT_EQ(CountStarting(lines, "FillEllipse"), 2);
    EXPECT_NE(lines[0].find("gradient3"), std::string::npos) << lines[0];  // the wall from the side colour
    bool outerTop = false, innerTop = false;
    for (const std::string& line : lines) {
        outerTop |= line.starts_with("FillEllipse (100,100) r=50,40 gradient3");
        // The inner ellipse has 0.96 of the outer radii: 50 gives 48 and 40 gives 38.4. The rim
        // left around it shows the outer gradient.
        innerTop |= line.starts_with("FillEllipse (100,100) r=48,38.4 gradient1(#FF0000");
    }
    EXPECT_TRUE(outerTop);
    EXPECT_TRUE(innerTop);
}

// ---- rings ----

TEST_F(KTCompoundDrawing, ThinRingIsAHalfHoleDoughnut)
{
    // A thickness of 2 is too thin for a solid ring. The call then matches a flat doughnut with a
    // hole of one half, the offset of 5 is still applied, and the side brush and face mask have no
    // effect.
    gm.DrawTorus(Ellipse(100, 100, 50, 40), 2, 20, 120, fill, side, outline, 5, 0x1F);
    const Lines ring = gm.Drawn();
    gm.DrawDoughnut(Ellipse(100, 100, 50, 40), 0.5, 20, 120, fill, outline, 5);
    EXPECT_EQ(ring, gm.Drawn());
}

TEST_F(KTCompoundDrawing, RingBodyIsOnePieceOnGdiAndOverlappingPiecesElsewhere)
{
    gm.DrawTorus(Ellipse(100, 100, 50, 40), 10, 200, 290, fill, side, outline, 0, kFaceOuterWallStart);
    // The body of a partial ring is a single path with the manager's initial caps.
    EXPECT_EQ(gm.Names(), (Lines{"FillGeometry"}));

    // Changing the caps switches the ring to overlapping pieces. The sweep of 90 degrees at 1.5
    // degrees each makes 60 of them.
    gm.SetCaps(0x3F);
    gm.DrawTorus(Ellipse(100, 100, 50, 40), 10, 200, 290, fill, side, outline, 0, kFaceOuterWallStart);
    // Pieces start every 1.5 degrees: 200, 201.5, ... 288.5.
    EXPECT_EQ(gm.Names(), Lines(60, "FillGeometry"));
}

TEST_F(KTCompoundDrawing, RingEndsDrawTheirVisibleCapsAndRimHighlights)
{
    // 200..340: the start end lies left of the centre, the finish end right
    // of it; neither cap faces the viewer.
    gm.DrawTorus(Ellipse(100, 100, 50, 40), 10, 200, 340, fill, side, outline, 0, kFaceCutStart | kFaceCutFinish);
    // What remains is one rim highlight for each end.
    EXPECT_EQ(gm.Names(), (Lines{"DrawArc", "DrawArc"}));
    // 300..400 is under a full turn; 300 lies right of the centre: its cap shows.
    gm.DrawTorus(Ellipse(100, 100, 50, 40), 10, 300, 400, fill, side, outline, 0, kFaceCutStart);
    // Only the start end was asked for. Its cap is filled and outlined before the highlight arc
    // goes over it.
    EXPECT_EQ(gm.Names(), (Lines{"FillEllipse", "DrawEllipse", "DrawArc"}));
}

TEST_F(KTCompoundDrawing, WholeRingOnGdiIsOneOutlinedRing)
{
    gm.DrawTorus(Ellipse(100, 100, 50, 40), 10, 0, 360, fill, side, outline, 0, kFaceOuterWallStart);
    const Lines lines = gm.Drawn();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[0].starts_with("CombineGeometry"));
    // The gradient box begins at y = 20, which is 40 above the ellipse's own top edge at 60, while
    // its other three sides fit the ellipse.
    EXPECT_TRUE(lines[1].ends_with("in[50,20 150,140]")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with("DrawEllipse"));
    EXPECT_TRUE(lines[3].starts_with("DrawEllipse"));
}

// ---- funnels ----

TEST_F(KTCompoundDrawing, FunnelSectionBelowTheNeckStartIsABandOfTheNeckWidth)
{
    // Rectangle 0..200 x 0..300, neck 100 high and 40 wide: the neck starts at 200.
    gm.DrawFunnel(CKTRect(0, 200, 0, 300), 100, 40, fill, outline, 220, 260);
    const Lines lines = gm.Drawn();
    ASSERT_EQ(lines.size(), 2u);
    // The neck is centred on x = 100, so a width of 40 gives 80 to 120, and the levels 220 and 260
    // are used as they are.
    EXPECT_EQ(lines[0], "FillGeometry CKTComplexGeometry[80,220 120,260] solid(#FF0000) o=1");
}

TEST_F(KTCompoundDrawing, FunnelConeSectionNarrowsAlongTheSlope)
{
    // The side runs from (0, 0) to the neck (80, 200): half-width 100 - 0.4 y.
    gm.DrawFunnel(CKTRect(0, 200, 0, 300), 100, 40, fill, outline, 50, 150);
    const Lines lines = gm.Drawn();
    ASSERT_EQ(lines.size(), 2u);
    // The upper level sets the extent: at y = 50 the half-width is 100 - 20 = 80, hence 20 to 180.
    EXPECT_EQ(lines[0], "FillGeometry CKTComplexGeometry[20,50 180,150] solid(#FF0000) o=1");
    // Running into the neck: the bottom part is the neck's width.
    gm.DrawFunnel(CKTRect(0, 200, 0, 300), 100, 40, fill, outline, 150, 250);
    // At y = 150 the half-width is 100 - 60 = 40, hence 60 to 140. The box shows only this widest
    // part, as the neck's 80 to 120 lies inside it.
    EXPECT_EQ(gm.Drawn()[0], "FillGeometry CKTComplexGeometry[60,150 140,250] solid(#FF0000) o=1");
}

TEST_F(KTCompoundDrawing, SolidFunnelAtLevelZeroStillHasATopEllipseOfHalfHeightFive)
{
    gm.Draw3DFunnel(CKTRect(0, 200, 0, 300), 20, 100, 40, fill, outline, 0, 50, 1, CKTBrush());
    const Lines lines = gm.Drawn();
    // The ellipse is searched for in the whole log, because its position among the other
    // primitives is not fixed by this test.
    bool top = false;
    for (const std::string& line : lines) top |= line.starts_with("FillEllipse (100,11) r=100,5 solid(#FF0000)");
    EXPECT_TRUE(top) << ::testing::PrintToString(lines);
}

TEST_F(KTCompoundDrawing, FunnelLevelsAndDepthAreKeptInsideTheFigure)
{
    // The neck column is the neck's height. Its width is 40 in every row, which is why the
    // rectangle 40 wide ends up with vertical sides.
    const struct {
        CKTRect rect;
        double depth, neck, top, bottom;
        const char* why;
    } cases[] = {
        {CKTRect(0, 200, 0, 300), 1e6, 100, 0, 300, "a depth far beyond the figure"},
        {CKTRect(0, 200, 0, 300), 20, 100, -50, 400, "levels outside the figure"},
        {CKTRect(0, 200, 0, 300), 20, 100, 200, 100, "a bottom above the top"},
        {CKTRect(0, 40, 0, 300), 20, 100, 0, 100, "a neck as wide as the figure: vertical sides"},
        {CKTRect(0, 200, 0, 300), 20, 500, 0, 100, "a neck as tall as the figure: no slope"},
    };
    for (const auto& c : cases) {
        gm.paths.clear();
        gm.Draw3DFunnel(c.rect, c.depth, c.neck, 40, fill, outline, c.top, c.bottom, 1, CKTBrush());
        gm.Drawn();
        EXPECT_FALSE(gm.sawNonFinite) << c.why;
        // Only path geometries have their points kept, so this loop does not cover the ellipses.
        // Those are checked for finite values alone.
        for (const auto& path : gm.paths)
            for (const CKTPoint& p : path) {
                EXPECT_GE(p.y, c.rect.top - 1e-9) << c.why;
                EXPECT_LE(p.y, c.rect.bottom + 1e-9) << c.why;
                EXPECT_GE(p.x, c.rect.left - 1e-9) << c.why;
                EXPECT_LE(p.x, c.rect.right + 1e-9) << c.why;
            }
    }
}

// ---- pyramids ----

TEST_F(KTCompoundDrawing, PyramidDepthOfFourIsFlatAndFiveIsSolid)
{
    gm.Draw3DPyramid(CKTRect(0, 200, 0, 300), 4, fill, side, outline, 0, 100, 200, FALSE, CKTBrush());
    // Flat: the front and side faces only, no top face.
    EXPECT_EQ(CountStarting(gm.Drawn(), "FillGeometry"), 2);
    gm.Draw3DPyramid(CKTRect(0, 200, 0, 300), 5, fill, side, outline, 0, 100, 200, FALSE, CKTBrush());
    // The third fill is the top face, which exists because the section starts at level 100, below
    // the apex.
    EXPECT_EQ(CountStarting(gm.Drawn(), "FillGeometry"), 3);
}

TEST_F(KTCompoundDrawing, PyramidApexShiftIsClampedToHalfTheBase)
{
    gm.Draw3DPyramid(CKTRect(0, 200, 0, 300), 20, fill, side, outline, 500, 0, 300, FALSE, CKTBrush());
    gm.Drawn();
    // Copied before the list is cleared, so that both drawings start at index 0 and can be
    // compared point by point.
    const auto shifted = gm.paths;
    gm.paths.clear();
    gm.Draw3DPyramid(CKTRect(0, 200, 0, 300), 20, fill, side, outline, 80, 0, 300, FALSE, CKTBrush());
    gm.Drawn();
    // Half of the base between the depth insets: (180 - 20) / 2 = 80.
    ASSERT_EQ(shifted.size(), gm.paths.size());
    // A shift of 500 must give the same points as 80, the largest shift the base allows.
    for (std::size_t i = 0; i < shifted.size(); ++i)
        for (std::size_t j = 0; j < shifted[i].size(); ++j) EXPECT_TRUE(Near(shifted[i][j], gm.paths[i][j]));
}

TEST_F(KTCompoundDrawing, SeeThroughPyramidShowsThreeFaintHiddenEdges)
{
    const CKTBrush glass(kRed, 0.5);
    gm.Draw3DPyramid(CKTRect(0, 200, 0, 300), 20, glass, side, outline, 0, 0, -1, FALSE, CKTBrush());
    Lines lines = gm.Drawn();
    // Each of the two visible triangles takes three lines, so a see-through pyramid logs nine in
    // all.
    EXPECT_EQ(CountStarting(lines, "DrawLine") - 6, 3);  // two triangles outlined, then the hidden edges
    // The hidden edges come last and use the outline colour at an opacity of 0.2.
    EXPECT_TRUE(lines.back().find("solid(#000000) o=0.2") != std::string::npos) << lines.back();
    // The three edges meet at the back base corner (100, 280 - 20).
    for (std::size_t i = lines.size() - 3; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].starts_with("DrawLine (100,260)-")) << lines[i];

    // With an opaque face brush the hidden edges are left out, and the six outline lines remain.
    gm.Draw3DPyramid(CKTRect(0, 200, 0, 300), 20, fill, side, outline, 0, 0, -1, FALSE, CKTBrush());
    EXPECT_EQ(CountStarting(gm.Drawn(), "DrawLine"), 6);
}

TEST_F(KTCompoundDrawing, PyramidSectionWithNegativeBottomReachesTheBaseLine)
{
    gm.DrawPyramid(CKTRect(0, 200, 0, 300), fill, outline, 100, -1);
    const Lines lines = gm.Drawn();
    ASSERT_FALSE(lines.empty());
    // A bottom of -1 stands for the base line, so the section runs from 100 to 300 and reaches the
    // full width of 200 there.
    EXPECT_TRUE(lines[0].starts_with("FillGeometry CKTComplexGeometry[0,100 200,300]")) << lines[0];
}

TEST_F(KTCompoundDrawing, ConeSectionIsAnArcedBandWithItsTopEllipse)
{
    gm.Draw3DPyramid(CKTRect(0, 200, 0, 300), 20, fill, side, outline, 0, 100, 200, TRUE, CKTBrush(kBlue));
    // With TRUE the figure is round: one body, filled and outlined, takes the place of separate
    // front and side faces, and the top ellipse is drawn over it.
    EXPECT_EQ(gm.Names(), (Lines{"FillGeometry", "DrawGeometry", "FillEllipse", "DrawEllipse"}));
}

// ---- polygons, bevels, caps and marks ----

TEST_F(KTCompoundDrawing, PolygonOfTwoPointsDrawsNothingAndAnUnfilledTriangleThreeLines)
{
    CKTPointsArray points;
    points.Add(CKTPoint(0, 0));
    points.Add(CKTPoint(10, 0));
    gm.DrawPolygon(points, fill, outline);
    EXPECT_TRUE(gm.Drawn().empty());
    points.Add(CKTPoint(0, 10));
    gm.DrawPolygon(points, CKTBrush(), outline);
    const Lines lines = gm.Drawn();
    ASSERT_EQ(lines.size(), 3u);
    // The last line closes the polygon by running from the last point back to the first. The empty
    // brush suppresses the fill but not the outline.
    EXPECT_TRUE(lines[2].starts_with("DrawLine (0,10)-(0,0)")) << lines[2];
}

TEST_F(KTCompoundDrawing, BevelStepsFollowTheRectangle)
{
    // Worked through for an automatic size: 300 / 15 = 20 is cut to 10, and the frame takes one
    // step, leaving 9. A size of 0 with a frame would give -1 and is held at 0.
    const struct {
        CKTRect rect;
        int size;
        BOOL framed;
        int steps;
        const char* why;
    } cases[] = {
        {CKTRect(0, 60, 0, 200), -1, FALSE, 4, "automatic: 60 / 15"},
        {CKTRect(0, 20, 0, 20), -1, FALSE, 3, "automatic at least 3"},
        {CKTRect(0, 300, 0, 300), -1, TRUE, 9, "automatic at most 10, one less framed"},
        {CKTRect(0, 300, 0, 300), 6, FALSE, 6, "given size"},
        {CKTRect(0, 8, 0, 30), 6, FALSE, 4, "given size capped at half the smaller side"},
        {CKTRect(0, 30, 0, 30), 0, TRUE, 0, "framed without a bevel: never a negative count"},
    };
    for (const auto& c : cases) {
        gm.DrawBeveledRectangle(c.rect, fill, c.size, c.framed);
        const Lines lines = gm.Drawn();
        // One fill for the interior and four strips for each step, so 4 steps make 17 fills.
        EXPECT_EQ(CountStarting(lines, "FillRectangle"), 1 + 4 * c.steps) << c.why;
        EXPECT_EQ(CountStarting(lines, "DrawRectangle"), c.framed ? 1 : 0) << c.why;
    }
}

TEST_F(KTCompoundDrawing, BevelStripsGrowOutwardsFromTheInterior)
{
    // Fractions are dropped first: 0.7 to 60.9 becomes 0 to 60 and 0.2 to 40.5 becomes 0 to 40.
    // Two steps of one unit then leave the interior from (2,2) to (58,38).
    gm.DrawBeveledRectangle(CKTRect(0.7, 60.9, 0.2, 40.5), fill, 2, FALSE);
    const Lines lines = gm.Drawn();
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_TRUE(lines[0].starts_with("FillRectangle [2,2 58,38] gradient1")) << lines[0];
    // The top and bottom strips include the corners, and the side strips fill only the height
    // between them, so no strip overlaps another.
    EXPECT_TRUE(lines[1].starts_with("FillRectangle [1,1 59,2]")) << lines[1];   // top, first step
    EXPECT_TRUE(lines[2].starts_with("FillRectangle [1,38 59,39]")) << lines[2]; // bottom
    EXPECT_TRUE(lines[3].starts_with("FillRectangle [1,2 2,38]")) << lines[3];   // left
    EXPECT_TRUE(lines[4].starts_with("FillRectangle [58,2 59,38]")) << lines[4]; // right
    EXPECT_TRUE(lines[5].starts_with("FillRectangle [0,0 60,1]")) << lines[5];
}

TEST_F(KTCompoundDrawing, ArrowCapTipSitsAtTheEndOrBeyondIt)
{
    const struct {
        int placement;
        double tipX;
    } cases[] = {{0, 100}, {1, 105}, {2, 110}, {7, 100}};
    // The tip moves along the line by half the cap size for each placement step: 0, 5 or 10 beyond
    // x = 100. The unknown placement 7 behaves like 0.
    for (const auto& c : cases) {
        gm.paths.clear();
        gm.DrawArrowCap(CKTPoint(0, 50), CKTPoint(100, 50), 10, fill, outline, 150, c.placement);
        gm.Drawn();
        ASSERT_FALSE(gm.paths.empty());
        EXPECT_TRUE(Near(gm.paths[0][0], CKTPoint(c.tipX, 50))) << c.placement;
        // Both corners lie behind the tip.
        EXPECT_LT(gm.paths[0][1].x, c.tipX);
        EXPECT_LT(gm.paths[0][2].x, c.tipX);
    }
}

TEST_F(KTCompoundDrawing, NotchedCapHasItsNotchThreeQuartersBackAndZeroSineDrawsNothing)
{
    gm.DrawNotchedArrowCap(CKTPoint(100, 0), CKTPoint(100, 100), 8, fill, outline, 150, 0);
    gm.Drawn();
    // One path comes from the fill and one from the outline. The four points run tip, corner,
    // notch, corner, which puts the notch at index 2.
    ASSERT_EQ(gm.paths.size(), 2u);
    ASSERT_EQ(gm.paths[0].size(), 4u);
    // The cap points down and is 8 long, so the notch lies 6 behind the tip: 100 - 6 = 94.
    EXPECT_TRUE(Near(gm.paths[0][2], CKTPoint(100, 94)));

    // An angle of 0 has a sine of 0, so no cap can be formed from it, and both kinds return
    // without drawing.
    gm.DrawArrowCap(CKTPoint(0, 0), CKTPoint(10, 0), 8, fill, outline, 0, 0);
    gm.DrawNotchedArrowCap(CKTPoint(0, 0), CKTPoint(10, 0), 8, fill, outline, 0, 0);
    EXPECT_TRUE(gm.Drawn().empty());
}

TEST_F(KTCompoundDrawing, CheckBoxSquareWidthAndInsetFollowItsSize)
{
    // A width of 3 is too small for a box, however tall the rectangle is.
    gm.DrawCheckBox(CKTRect(0, 3, 0, 30), 1, kBlack, CKTBrush(kBlue));
    EXPECT_TRUE(gm.Drawn().empty());

    // The square takes the smaller side, 20, and is centred in the width of 30, hence 5 to 25. The
    // mark goes over the fill and the frame is drawn last.
    gm.DrawCheckBox(CKTRect(0, 30, 0, 20), 1, kBlack, CKTBrush(kBlue));
    EXPECT_EQ(gm.Drawn(), (Lines{"FillRectangle [5,0 25,20] solid(#0000FF) o=1",
                                 "DrawLines (10,10) (15,15) (20,5) solid(#000000) o=1 w=2 dash0 caps222",
                                 "DrawRectangle [5,0 25,20] solid(#000000) o=1 w=2 solid"}));
    // State 2 draws no mark, and the empty brush skips the background, so the frame is all that is
    // left.
    gm.DrawCheckBox(CKTRect(0, 30, 0, 20), 2, kBlack, CKTBrush());
    EXPECT_EQ(gm.Names(), (Lines{"DrawRectangle"}));
}

TEST_F(KTCompoundDrawing, RadioButtonDrawsItsDotOnlyWhenChecked)
{
    gm.DrawRadioButton(CKTRect(0, 30, 0, 20), FALSE, kBlack, CKTBrush(kBlue));
    EXPECT_EQ(gm.Drawn(), (Lines{"FillEllipse (15,10) r=10,10 solid(#0000FF) o=1",
                                 "DrawEllipse (15,10) r=10,10 solid(#000000) o=1 w=2 solid"}));
    // The radius is half the smaller side, 10, and the dot has a radius of 6. The dot takes the
    // outline colour, not the brush, so it appears even with an empty background.
    gm.DrawRadioButton(CKTRect(0, 30, 0, 20), TRUE, kBlack, CKTBrush());
    EXPECT_EQ(gm.Drawn(), (Lines{"FillEllipse (15,10) r=6,6 solid(#000000) o=1",
                                 "DrawEllipse (15,10) r=10,10 solid(#000000) o=1 w=2 solid"}));
}

TEST_F(KTCompoundDrawing, QuadrangleOutlinesItsFourEdgesWithoutStyle)
{
    gm.DrawQuadrangle(CKTPoint(0, 0), CKTPoint(10, 0), CKTPoint(10, 10), CKTPoint(0, 10), fill, outline, 2);
    // The outline is four separate lines, not one outlined geometry.
    EXPECT_EQ(gm.Names(), (Lines{"FillGeometry", "DrawLine", "DrawLine", "DrawLine", "DrawLine"}));
}

// ---- any parameters: nothing that is not a number reaches a back end ----

TEST_F(KTCompoundDrawing, RandomAndExtremeParametersNeverHandOnNonFiniteValues)
{
    // The test states no expected picture. It feeds every operation a mix of ordinary and extreme
    // numbers and relies on the manager's flag to catch a bad value on its way to a primitive.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double extremes[] = {nan, inf, -inf, 1e300, -1e300, 1e7, -1e7, 0, -0.0, 1e-300, 359.95, 360, -1, 4, 5};
    // The seed is fixed, so the same build repeats the same rounds and a reported round number can
    // be traced again.
    std::mt19937 random(20261212);
    std::uniform_real_distribution<double> plain(-500, 500);
    std::uniform_int_distribution<int> pick(0, 3);
    std::uniform_int_distribution<int> extreme(0, static_cast<int>(std::size(extremes)) - 1);
    // About one value in four is an extreme, so most calls mix extremes with ordinary numbers and
    // get past the early exits.
    const auto value = [&] { return pick(random) == 0 ? extremes[extreme(random)] : plain(random); };
    gm.SetCaps(0x3F);
    constexpr int kRounds = 400;
    for (int round = 0; round < kRounds; ++round) {
        const CKTEllipse e = Ellipse(value(), value(), value(), value());
        const CKTRect r(value(), value(), value(), value());
        // Runs through every combination of the six face bits, each at least six times in 400
        // rounds.
        const int faces = round % 64;
        // Dividing by 500 brings the ordinary values into -1 to 1, so that many hole ratios are
        // usable ones.
        gm.DrawDoughnut(e, value() / 500, value(), value(), fill, outline, value());
        gm.Draw3DDoughnut(e, value() / 500, value(), value(), value(), fill, side, outline, value(), faces);
        gm.DrawTorus(e, value(), value(), value(), fill, side, outline, value(), faces);
        gm.Draw3DFunnel(r, value(), value(), value(), CKTBrush(kRed, 0.5), outline, value(), value(), 1, side);
        gm.Draw3DPyramid(r, value(), CKTBrush(kRed, 0.5), side, outline, value(), value(), value(), round % 2,
                         CKTBrush());
        // The size comes from the plain range, -50 to 50, because converting NaN or 1e300 to int
        // is undefined.
        gm.DrawBeveledRectangle(r, fill, static_cast<int>(plain(random) / 10.0), round % 2);
        gm.DrawArrowCap(CKTPoint(value(), value()), CKTPoint(value(), value()), value(), fill, outline, value(),
                        round % 3);
        gm.DrawNotchedArrowCap(CKTPoint(value(), value()), CKTPoint(value(), value()), value(), fill, outline,
                               value(), round % 3);
        gm.DrawCheckBox(r, 1, kBlack, side);
        gm.DrawRadioButton(r, TRUE, kBlack, side);
        gm.TakeLog();
        gm.paths.clear();
        // Checked in every round, since the flag stays set and a single check at the end could not
        // tell which round set it.
        ASSERT_FALSE(gm.sawNonFinite) << "round " << round;
    }
}

}  // namespace

namespace {

// The window colour is global, so the data is rebuilt before the test for a known start and again
// after it, so that later tests do not see the changed colour.
TEST(KTGraphicsManagerClear, TheEmptyColourIsTheGlobalWindowColour)
{
    KTRebuildGlobalDataForTest();
    globalData.clrWindow = RGB(1, 2, 3);
    CheckingManager gm;
    gm.Clear();
    gm.Clear(CKTColor(1, 0, 0, 1));
    EXPECT_EQ(gm.Drawn(), (Lines{"Clear #010203", "Clear #FF0000"}));
    KTRebuildGlobalDataForTest();
}

}  // namespace

}  // namespace kt_graphics_manager_compound_test
