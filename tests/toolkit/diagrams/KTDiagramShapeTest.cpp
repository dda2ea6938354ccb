// Diagram shapes, tables and images: figures, shadows, ports, the table's
// bands and row ports, and where an image goes in its item.
#include <gtest/gtest.h>

#include <cmath>

#include "DiagramTestSupport.h"
#include "toolkit/core/KTComplexGeometry.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/diagrams/KTDiagramImageObject.h"
#include "toolkit/diagrams/KTDiagramShape.h"
#include "toolkit/diagrams/KTDiagramTableShape.h"
#include "toolkit/diagrams/KTDiagramTextDataObject.h"

namespace {

// Copies the points out, so the result outlives the geometry it came from. A null geometry or one
// that is not a polygon gives an empty vector, which lets a size check in a test report a missing
// figure instead of reading through a bad cast.
std::vector<CKTPoint> PolygonPoints(const CKTGeometry* geometry)
{
    if (geometry == nullptr || !geometry->IsKindOf(RUNTIME_CLASS(CKTPolygonGeometry))) return {};
    const CKTPointsArray& points = static_cast<const CKTPolygonGeometry*>(geometry)->GetPoints();
    return std::vector<CKTPoint>(points.GetData(), points.GetData() + points.GetSize());
}

// Draws with every part enabled and an update rectangle far larger than the items in these tests,
// so that nothing is left out for lying outside it. CKTRect takes left, right, top, bottom: {0,
// 100, 0, 40} is logged as [0,0 100,40].
void Draw(CKTDiagramVisualObject& item, CKTGraphicsManager& gm)
{
    item.OnDraw(&gm, CKTRect(-1000, 1000, -1000, 1000), CKTBaseVisualObject::kDrawAll);
}

// The caller owns the returned shape; the tests put it into a unique_ptr at once.
CKTDiagramShape* Shape(int kind, const CKTRect& rect)
{
    auto* shape = new CKTDiagramShape();
    shape->SetRect(rect);
    shape->SetShapeType(kind);
    return shape;
}

}  // namespace

TEST(DiagramShapes, FigureTable)
{
    // The points are expected in drawing order. The diamond starts at its left vertex and goes on
    // over top, right and bottom; the other figures start at the top left. The parallelogram's
    // lean is the smaller of its width and half its height: 20 x 100 gives min(20, 50) = 20, so
    // each slanted side takes the whole width and the points coincide in pairs, while 200 x 40
    // gives min(200, 20) = 20.
    struct Case {
        int kind;
        CKTRect rect;
        std::vector<CKTPoint> expected;
        const char* why;
    } cases[] = {
        {CKTDiagramShape::kDiamond, {0, 100, 0, 100}, {{0, 50}, {50, 0}, {100, 50}, {50, 100}}, "diamond"},
        {CKTDiagramShape::kParallelogram, {0, 20, 0, 100}, {{20, 0}, {20, 0}, {0, 100}, {0, 100}},
         "20 x 100 leans by its width"},
        {CKTDiagramShape::kParallelogram, {0, 200, 0, 40}, {{20, 0}, {200, 0}, {180, 40}, {0, 40}},
         "200 x 40 leans by half its height"},
        {CKTDiagramShape::kTrapezoid, {0, 200, 0, 100}, {{50, 0}, {150, 0}, {200, 100}, {0, 100}},
         "inset by a quarter of the width at the top"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CKTDiagramShape> shape(Shape(c.kind, c.rect));
        DrawingManager gm;
        // The shape has to be drawn before its geometry is read, because drawing is what builds
        // the figure.
        Draw(*shape, gm);
        const auto points = PolygonPoints(shape->GetGeometry());
        // A fatal check, since the loop below indexes the expected points by the size of the
        // actual ones.
        ASSERT_EQ(points.size(), c.expected.size()) << c.why;
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].x, c.expected[i].x, 1e-9) << c.why << " point " << i;
            EXPECT_NEAR(points[i].y, c.expected[i].y, 1e-9) << c.why << " point " << i;
        }
    }
}

TEST(DiagramShapes, StarTipAndInnerPoints)
{
    std::unique_ptr<CKTDiagramShape> star(Shape(CKTDiagramShape::kStar, CKTRect(0, 100, 0, 100)));
    DrawingManager gm;
    Draw(*star, gm);
    const auto points = PolygonPoints(star->GetGeometry());
    ASSERT_EQ(points.size(), 10u);
    EXPECT_NEAR(points[0].x, 50, 1e-9);
    EXPECT_NEAR(points[0].y, 0, 1e-9);
    // Tips have even indices and inner points odd ones, starting with the tip at the top middle.
    // The inner points lie on a circle around the centre (50, 50) whose radius is a quarter of the
    // side: 100 / 4 = 25.
    for (std::size_t i = 1; i < points.size(); i += 2)
        EXPECT_NEAR(std::hypot(points[i].x - 50, points[i].y - 50), 25, 1e-9) << "inner points a quarter out";
}

TEST(DiagramShapes, CloudClosesOnItsStart)
{
    std::unique_ptr<CKTDiagramShape> cloud(Shape(CKTDiagramShape::kCloud, CKTRect(0, 140, 0, 70)));
    DrawingManager gm;
    Draw(*cloud, gm);
    ASSERT_TRUE(cloud->GetGeometry() != nullptr && cloud->GetGeometry()->IsKindOf(RUNTIME_CLASS(CKTComplexGeometry)));
    const auto& path = static_cast<const CKTComplexGeometry&>(*cloud->GetGeometry());
    // Has to hold before segment 7, the last of the eight, is fetched below.
    ASSERT_EQ(path.GetSegmentCount(), 8u);
    // The closed flag and the meeting of the end points are checked separately, because a path can
    // be flagged as closed and still have its last segment end away from the start.
    EXPECT_TRUE(path.IsClosed());
    const CKTPoint end = path.GetSegment(7).GetEndPoint();
    EXPECT_NEAR(end.x, path.GetStart().x, 1e-9);
    EXPECT_NEAR(end.y, path.GetStart().y, 1e-9);
}

TEST(DiagramShapes, PrimitivesAndCapsuleRadii)
{
    // Only the start of the first logged command is given, so brushes and whatever follows in an
    // entry do not matter here. The capsule's radius is half its shorter side, 40 / 2 = 20, while
    // the rounded rectangle has corners of 5 at the same size.
    struct Case {
        int kind;
        CKTRect rect;
        const char* first;
        const char* why;
    } cases[] = {
        {CKTDiagramShape::kRoundedRectangle, {0, 100, 0, 40}, "FillRoundedRectangle [0,0 100,40] r=5,5", "corners 5"},
        {CKTDiagramShape::kCapsule, {0, 100, 0, 40}, "FillRoundedRectangle [0,0 100,40] r=20,20", "radii 20"},
        {CKTDiagramShape::kEllipse, {0, 100, 0, 40}, "FillEllipse", "ellipse"},
        {CKTDiagramShape::kRectangle, {0, 100, 0, 40}, "FillRectangle [0,0 100,40]", "rectangle"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CKTDiagramShape> shape(Shape(c.kind, c.rect));
        DrawingManager gm;
        Draw(*shape, gm);
        const auto log = gm.Drawn();
        ASSERT_FALSE(log.empty()) << c.why;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // "starts with" test.
        EXPECT_EQ(log[0].rfind(c.first, 0), 0u) << c.why << ": " << log[0];
    }
}

TEST(DiagramShapes, ZeroWidthAndKindNineDrawOnlyTexts)
{
    // Kinds 2 to 8 in this list get a rectangle from x = 10 to x = 10, which leaves no width to
    // draw in. Kind 9 gets a full 100 x 50, and so shows that it has no figure of its own even
    // when there is room for one.
    for (int kind : {2, 4, 6, 7, 8, 9}) {
        const bool zeroWidth = kind != 9;
        std::unique_ptr<CKTDiagramShape> shape(
            Shape(kind, zeroWidth ? CKTRect(10, 10, 0, 50) : CKTRect(0, 100, 0, 50)));
        auto* text = new CKTDiagramTextDataObject("ab", CKTColor(0, 0, 0));
        text->SetTextFormat(CKTTextFormat("Sans", 12.0f));
        shape->AddTextData(text);
        DrawingManager gm;
        Draw(*shape, gm);
        const auto log = gm.Drawn();
        // With a zero width the log is empty and this loop checks nothing; the size check after it
        // covers that case.
        for (const std::string& line : log) EXPECT_EQ(line.rfind("DrawText", 0), 0u) << kind << ": " << line;
        EXPECT_EQ(log.size(), zeroWidth ? 0u : 1u) << "a zero-width text rectangle draws no text either";
    }
}

TEST(DiagramShapes, ShadowsNeedTheManagersOptionAndADirtyShape)
{
    // Three draws take the conditions one at a time: first the flag is missing, then the flag is
    // set but the shape is clean, and last both the flag and the dirty state are there.
    std::unique_ptr<CKTDiagramShape> shape(Shape(CKTDiagramShape::kDiamond, CKTRect(0, 100, 0, 100)));
    shape->SetShadowBrush(CKTBrush(CKTColor(0, 0, 0), 0.3));
    DrawingManager gm;
    Draw(*shape, gm);
    EXPECT_EQ(shape->GetShadowGeometry(), nullptr) << "the manager asks for no shadows";
    // Changing the manager's flags does not mark the shape dirty, so a shape that was already
    // drawn gets its shadow only after SetDirty.
    gm.SetDrawFlags(CKTDiagramShape::kShadowDrawFlag);
    Draw(*shape, gm);
    EXPECT_EQ(shape->GetShadowGeometry(), nullptr) << "not rebuilt while the shape is clean";
    shape->SetDirty();
    // Takes the entries of the earlier draws out of the way, so that log[0] below is the first
    // command of the next draw.
    gm.Drawn();
    Draw(*shape, gm);
    ASSERT_NE(shape->GetShadowGeometry(), nullptr);
    const auto log = gm.Drawn();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0].rfind("FillGeometry CKTPolygonGeometry", 0), 0u) << "the shadow first: " << ::testing::PrintToString(log);
    const auto shadow = PolygonPoints(shape->GetShadowGeometry());
    // Point 1 is the diamond's top vertex, (50, 0), which the shadow's offset of 3 in both
    // directions moves to (53, 3).
    EXPECT_EQ(shadow[1], CKTPoint(53, 3)) << "moved by 3";
}

TEST(DiagramShapes, GeometryRebuiltWhenTheRectangleChanges)
{
    // Both cases start from the same 100 x 100 diamond. The moved one has its centre at (60, 70)
    // and keeps its size; the resized one has its centre at (100, 25).
    struct Case {
        CKTRect rect;
        std::vector<CKTPoint> expected;
        const char* why;
    } cases[] = {
        {{10, 110, 20, 120}, {{10, 70}, {60, 20}, {110, 70}, {60, 120}}, "moved"},
        {{0, 200, 0, 50}, {{0, 25}, {100, 0}, {200, 25}, {100, 50}}, "resized"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CKTDiagramShape> shape(Shape(CKTDiagramShape::kDiamond, CKTRect(0, 100, 0, 100)));
        shape->SetShadowBrush(CKTBrush(CKTColor(0, 0, 0), 0.3));
        DrawingManager gm;
        gm.SetDrawFlags(CKTDiagramShape::kShadowDrawFlag);
        // This draw builds figure and shadow for the old rectangle; without it the second draw
        // would build them for the first time and prove nothing about rebuilding.
        Draw(*shape, gm);
        // There is no SetDirty after this: the new rectangle alone must make the next draw rebuild
        // both geometries.
        shape->SetRect(c.rect);
        Draw(*shape, gm);
        EXPECT_EQ(PolygonPoints(shape->GetGeometry()), c.expected) << c.why;
        const auto shadow = PolygonPoints(shape->GetShadowGeometry());
        ASSERT_EQ(shadow.size(), 4u) << c.why;
        // For the moved shape the left vertex (10, 70) gives a shadow point at (13, 73).
        EXPECT_EQ(shadow[0], c.expected[0] + CKTPoint(3, 3)) << c.why << ": the shadow follows";
    }
}

TEST(DiagramShapes, DiamondPortsOnItsVertices)
{
    std::unique_ptr<CKTDiagramShape> shape(Shape(CKTDiagramShape::kDiamond, CKTRect(0, 100, 0, 60)));
    // Nothing is drawn in this test, so the ports are brought up to date directly.
    shape->UpdateConnectionPorts();
    CKTPoint p;
    // Ports 10, 12 and 15 are the left, top and bottom vertices: in 100 x 60 the middle is at x =
    // 50 and y = 30.
    ASSERT_TRUE(shape->GetConnectionPortPos(10, p));
    EXPECT_EQ(p, CKTPoint(0, 30));
    ASSERT_TRUE(shape->GetConnectionPortPos(12, p));
    EXPECT_EQ(p, CKTPoint(50, 0));
    ASSERT_TRUE(shape->GetConnectionPortPos(15, p));
    EXPECT_EQ(p, CKTPoint(50, 60));
}

// ---- tables ----

// A table at (0, 0) 100 wide and 200 high: caption 14 high, rows 14, 28, 14, 14.
struct TableFixture : ::testing::Test {
    std::unique_ptr<CKTDiagramTableShape> table{new CKTDiagramTableShape()};

    void SetUp() override
    {
        // The measured sizes are set by hand, so the layout does not depend on a font. Each band
        // is 4 higher than its text: 14 gives 18 and 28 gives 32.
        for (double height : {14.0, 28.0, 14.0, 14.0}) {
            auto* row = new CKTDiagramTextDataObject("row", CKTColor(0, 0, 0));
            row->SetMeasuredSize(CKTSize(20, height));
            table->AddTextData(row);
        }
        table->GetCaption().SetTextAndUpdate("Caption");
        table->GetCaption().SetMeasuredSize(CKTSize(40, 14));
        // The caption stays hidden here; a test that needs its band turns it on itself.
        table->SetRect(CKTRect(0, 100, 0, 200));
    }
};

TEST_F(TableFixture, BandsAndRowPorts)
{
    table->SetShowCaption(TRUE);
    table->UpdateConnectionPorts();
    // Row ports start at 32 and come in pairs, left 32 + 2 * row and right 33 + 2 * row, each 4 in
    // from its side and at the middle of its row. With the caption taking 0 to 18, row 0 spans 18
    // to 36 with its middle at 27, and row 1 spans 36 to 68 with its middle at 52.
    struct Case {
        UINT port;
        CKTPoint at;
        const char* why;
    } cases[] = {
        {2, {50, 9}, "caption band 18 high"},
        {32, {4, 27}, "row 0: 18 high below the caption, 4 in from the left"},
        {33, {96, 27}, "row 0, right side"},
        {34, {4, 52}, "row 1: 32 high"},
        {1, {50, 100}, "centre"},
    };
    for (const Case& c : cases) {
        CKTPoint p;
        ASSERT_TRUE(table->GetConnectionPortPos(c.port, p)) << c.why;
        EXPECT_EQ(p, c.at) << c.why;
    }
    CKTPoint unused;
    EXPECT_FALSE(table->GetConnectionPortPos(13, unused)) << "no corner ports";
}

TEST_F(TableFixture, WithoutCaptionPortTwoIsOnTop)
{
    // With no caption band the rows begin at y = 0, so the middle of row 0 moves up from 27 to 9,
    // and port 2 goes to the middle of the table's top edge.
    table->UpdateConnectionPorts();
    CKTPoint p;
    ASSERT_TRUE(table->GetConnectionPortPos(2, p));
    EXPECT_EQ(p, CKTPoint(50, 0));
    ASSERT_TRUE(table->GetConnectionPortPos(32, p));
    EXPECT_EQ(p, CKTPoint(4, 9));
}

TEST_F(TableFixture, HitTestsOfRowsAndCaption)
{
    table->SetShowCaption(TRUE);
    // Rows: 0 [18, 36], 1 [36, 68], 2 [68, 86], 3 [86, 104].
    struct Case {
        CKTPoint point;
        UINT port;
        const char* why;
    } cases[] = {
        {{80, 95}, 39, "right half of row 3"},
        {{20, 95}, 38, "left half of row 3"},
        {{50, 95}, 38, "the middle counts as left"},
        {{30, 5}, 2, "the caption"},
        {{30, 150}, 1, "below the rows"},
        {{130, 95}, 0, "outside"},
    };
    // Neither a draw nor UpdateConnectionPorts comes before this, so the hit test must work from
    // the table's current layout. For (80, 95) that is row 3 and the right half: 33 + 2 * 3 = 39.
    for (const Case& c : cases) EXPECT_EQ(table->HitTestConnectionPort(c.point), c.port) << c.why;
    CKTRect rect;
    // Data indices of rows count up from kFirstRowData, so this asks for row 1. Its rectangle
    // covers the table's full width.
    ASSERT_TRUE(table->GetDataObjectRect(CKTDiagramTableShape::kFirstRowData + 1, rect));
    EXPECT_EQ(rect, CKTRect(0, 100, 36, 68));
    EXPECT_EQ(table->GetEditableDataObject(CKTDiagramTableShape::kCaptionData), &table->GetCaption());
}

TEST_F(TableFixture, CaptionBandDrawnWhenItHasAFill)
{
    table->SetShowCaption(TRUE);
    table->SetCaptionFill(CKTBrush(CKTColor(0, 0, 1)));
    DrawingManager gm;
    Draw(*table, gm);
    const auto log = gm.Drawn();
    // The body has to come first, or it would cover the caption band.
    EXPECT_EQ(log[0].rfind("FillRoundedRectangle [0,0 100,200]", 0), 0u) << log[0];
    EXPECT_EQ(log[1].rfind("CombineGeometry CKTRoundedRectangleGeometry", 0), 0u) << log[1];
    EXPECT_NE(log[1].find("mode=2"), std::string::npos) << "a union";
}

// ---- images ----

TEST(DiagramImages, PlacementTable)
{
    // Alignment 0 is left or top, 2 is bottom and 3 stretches. With the lock and both directions
    // stretched, the smaller scale wins: 200 / 100 = 2 against 200 / 50 = 4 gives 200 x 100, and
    // the 100 left over in height is split into 50 above and below. An image that is too wide is
    // cut in destination and source alike.
    struct Case {
        CKTSize image;
        CKTRect rect;
        int horizontal, vertical;
        BOOL lock;
        CKTSize ratio;
        CKTRect destination, source;
        const char* why;
    } cases[] = {
        {{100, 50}, {0, 200, 0, 200}, 3, 3, TRUE, {1, 1}, {0, 200, 50, 150}, {0, 100, 0, 50},
         "lock, both stretched: 200 x 100 centred"},
        {{100, 50}, {0, 200, 0, 200}, 3, 3, FALSE, {1, 1}, {0, 200, 0, 200}, {0, 100, 0, 50}, "no lock: stretched"},
        {{100, 50}, {0, 200, 0, 200}, 3, 0, FALSE, {1, 1}, {0, 200, 0, 50}, {0, 100, 0, 50},
         "no lock: full width, natural height at the top"},
        {{100, 50}, {0, 200, 0, 200}, 3, 2, TRUE, {1, 1}, {0, 200, 100, 200}, {0, 100, 0, 50},
         "lock, across stretched: k = 2, at the bottom"},
        {{300, 50}, {0, 200, 0, 100}, 0, 0, TRUE, {1, 1}, {0, 200, 0, 50}, {0, 200, 0, 50},
         "too wide, left: the left 200 pixels"},
        {{100, 50}, {0, 300, 0, 300}, 0, 0, TRUE, {2, 2}, {0, 200, 0, 100}, {0, 100, 0, 50},
         "ratio 2: laid out 200 x 100, the source still in image pixels"},
    };
    for (const Case& c : cases) {
        CKTDiagramImageObject image;
        image.SetScaleRatio(c.ratio);
        image.SetImageAlign(c.horizontal, c.vertical, c.lock);
        CKTRect destination, source;
        // PlaceImage is given the image's size directly, so no bitmap has to be loaded to test the
        // arithmetic.
        ASSERT_TRUE(image.PlaceImage(c.rect, c.image, destination, source)) << c.why;
        EXPECT_EQ(destination, c.destination) << c.why;
        EXPECT_EQ(source, c.source) << c.why;
    }
}

TEST(DiagramImages, EmptyImageDrawsOnlyFillAndOutline)
{
    CKTDiagramImageObject image;
    image.SetRect(CKTRect(0, 100, 0, 100));
    DrawingManager gm;
    Draw(image, gm);
    EXPECT_TRUE(gm.Drawn().empty()) << "fill and outline are empty at creation";
    // With both brushes set, the two entries expected below are the fill and the outline; the
    // missing image adds none.
    image.SetItemFillBrush(CKTBrush(CKTColor(1, 1, 1)));
    image.SetOutlineBrush(CKTBrush(CKTColor(0, 0, 0)));
    Draw(image, gm);
    EXPECT_EQ(gm.Drawn().size(), 2u);
}
