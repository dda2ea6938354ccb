// Connector lines and arrows, and the elbow and shelf routes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "DiagramTestSupport.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/diagrams/KTDiagramElbowConnector.h"
#include "toolkit/diagrams/KTDiagramShelfConnector.h"

namespace {

// Checks the geometry of arrows, the drawing of connector lines, and the elbow and shelf routes.
// Arrow tests call CalcArrowPoints first and pass its points to CreateArrowGeometry, which also
// tells how far the line must draw back from the tip. Line tests draw into a DrawingManager and
// read its log. Route tests build a connector with four points, whose two inner ones RecalcPoints
// works out from the ends. ExpectNear allows 1e-9 per coordinate, since directions come from
// divisions.
void ExpectNear(const CKTPoint& actual, const CKTPoint& expected, const std::string& why)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << why;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << why;
}

// The default sizes 11 and 3 are those behind the expected numbers below, such as an offset of 11
// for the full length and 2 for two thirds of the width.
CKTDiagramArrow Arrow(int kind, double length = 11.0, double width = 3.0)
{
    CKTDiagramArrow arrow;
    arrow.m_nType = kind;
    arrow.m_dblLength = length;
    arrow.m_dblWidth = width;
    return arrow;
}

}  // namespace

TEST(DiagramArrows, ConstructionPointsByDirectionAndScale)
{
    struct Case {
        CKTPoint tip, neighbour;
        CKTSize ratio;
        // Point 3 lies half the length behind the tip, point 7 the full length behind and the
        // width to one side, point 9 two thirds of the width behind. For the diagonal the
        // direction is (0.6, 0.8): 5.5 along gives (3.3, 4.4), and 11 along plus 3 across gives
        // (9, 7).
        CKTPoint p3, p7, p9;
        const char* why;
    } cases[] = {
        {{100, 0}, {0, 0}, {1, 1}, {94.5, 0}, {89, 3}, {98, 0}, "horizontal end pointing +x"},
        {{0, 100}, {0, 0}, {1, 1}, {0, 94.5}, {-3, 89}, {0, 98}, "vertical end pointing down"},
        {{0, 0}, {30, 40}, {1, 1}, {3.3, 4.4}, {6.6 + 2.4, 8.8 - 1.8}, {1.2, 1.6}, "diagonal"},
        {{100, 0}, {0, 0}, {2, 1}, {89, 0}, {78, 6}, {96, 0}, "horizontal ratio 2"},
        {{0, 100}, {0, 0}, {2, 1}, {0, 94.5}, {-3, 89}, {0, 98}, "vertical at ratio 2: along by sy, across by sx"},
        {{50, 50}, {50, 50}, {1, 1}, {55.5, 50}, {61, 47}, {52, 50}, "tip on its neighbour: along +x"},
        {{1e200, 0}, {0, 0}, {1, 1}, {1e200, 0}, {1e200, 3}, {1e200, 0}, "a huge segment keeps its direction"},
    };
    for (const Case& c : cases) {
        CKTDiagramConnector connector;
        // With ratio (2, 1), the horizontal end doubles both measures, 22 along and 6 across,
        // while the vertical end keeps 11 and 3.
        connector.SetScaleRatio(c.ratio);
        CKTPointsArray points;
        // In the last row, squaring 1e200 would overflow a double and lose the direction. The 3 in
        // point 7's y shows it is kept, while the 11 along x vanishes in rounding.
        ASSERT_TRUE(connector.CalcArrowPoints(c.tip, c.neighbour, Arrow(4), points)) << c.why;
        ASSERT_EQ(points.GetSize(), 10);
        for (INT_PTR i = 0; i < points.GetSize(); ++i) {
            // Looks at all ten points, including those not compared below, because a NaN or
            // infinity would spoil whatever is drawn from them.
            EXPECT_TRUE(std::isfinite(points[i].x) && std::isfinite(points[i].y)) << c.why;
        }
        ExpectNear(points[0], c.tip, c.why);
        ExpectNear(points[3], c.p3, std::string(c.why) + " point 3");
        ExpectNear(points[7], c.p7, std::string(c.why) + " point 7");
        ExpectNear(points[9], c.p9, std::string(c.why) + " point 9");
    }
}

TEST(DiagramArrows, OffsetsByKind)
{
    CKTDiagramConnector connector;
    const CKTPoint tip(100, 0), neighbour(0, 0);
    struct Case {
        int kind;
        double length, width;
        bool geometry;
        // The tip is at x 100 and the neighbour at 0, so a negative offset points back along the
        // line.
        double offsetX;
        const char* why;
    } cases[] = {
        {0, 11, 3, false, 0, "no arrow"},
        {1, 11, 3, true, 0, "open V: the line runs to the tip"},
        {2, 11, 3, true, -2, "notch: 2W/3 behind the tip"},
        {3, 11, 3, true, -11, "triangle: L"},
        {4, 11, 3, true, -11, "filled triangle: L"},
        {5, 11, 3, true, -11, "circle: its far side"},
        {8, 11, 3, true, -11, "filled diamond: the back corner"},
        {4, 0, 3, false, 0, "zero length"},
        {4, 11, 0, false, 0, "zero width"},
    };
    for (const Case& c : cases) {
        CKTPointsArray points;
        // The odd start value shows whether CreateArrowGeometry really writes the offset: the open
        // V expects 0 and would fail if (7, 7) were left in place.
        CKTPoint offset(7, 7);
        std::unique_ptr<CKTGeometry> geometry;
        // The geometry is only asked for when the points could be calculated; otherwise the offset
        // is cleared by hand, since nothing else would set it.
        if (connector.CalcArrowPoints(tip, neighbour, Arrow(c.kind, c.length, c.width), points))
            geometry = connector.CreateArrowGeometry(Arrow(c.kind, c.length, c.width), points, offset);
        else
            offset = CKTPoint();
        EXPECT_EQ(geometry != nullptr, c.geometry) << c.why;
        EXPECT_NEAR(offset.x, c.offsetX, 1e-9) << c.why;
        EXPECT_EQ(offset.y, 0.0) << c.why;
    }
}

TEST(DiagramLines, LineFormsByPointCountAndCurveType)
{
    struct Case {
        std::vector<CKTDiagramAnchorPoint> points;
        // The curve type matters from three points up: 0 draws corners, 1 a spline.
        int curve;
        const char* drawn;
        const char* why;
    } cases[] = {
        {{Free(0, 0)}, 1, "", "one point: nothing"},
        {{Free(0, 0), Free(100, 0)}, 1, "DrawLines", "two points: a straight line whatever the curve type"},
        {{Free(0, 0), Free(50, 50), Free(100, 0)}, 0, "DrawGeometry CKTComplexGeometry", "corners"},
        {{Free(0, 0), Free(50, 50), Free(100, 0)}, 1, "DrawGeometry CKTSplineGeometry", "a smooth curve"},
    };
    for (const Case& c : cases) {
        CKTDiagramConnector connector;
        for (const auto& point : c.points) connector.AddAnchorPoint(point);
        connector.SetCurveType(c.curve);
        DrawingManager gm;
        connector.OnDraw(&gm, CKTRect(0, 500, 0, 500), CKTBaseVisualObject::kDrawAll);
        const auto log = gm.Drawn();
        if (c.drawn[0] == '\0') {
            EXPECT_TRUE(log.empty()) << c.why;
            continue;
        }
        ASSERT_EQ(log.size(), 1u) << c.why << ::testing::PrintToString(log);
        // Comparing only the start of the entry leaves the coordinates and pen details out of the
        // check.
        EXPECT_EQ(log[0].rfind(c.drawn, 0), 0u) << c.why << ": " << log[0];
    }
}

TEST(DiagramLines, SelectedLineIsTwoThickerAndArrowsShortenIt)
{
    ReportingContainer container;
    container.SetEditMode(TRUE);
    auto* connector = MakeConnector({Free(0, 0), Free(100, 0)});
    connector->SetEndArrow(4, 11, 3);
    container.AddConnector(connector);
    DrawingManager gm;
    connector->OnDraw(&gm, CKTRect(0, 500, 0, 500), CKTBaseVisualObject::kDrawAll);
    auto log = gm.Drawn();
    // Two calls draw the arrow, fill then outline, and the line comes last.
    ASSERT_EQ(log.size(), 3u) << ::testing::PrintToString(log);
    EXPECT_EQ(log[0].rfind("FillGeometry", 0), 0u);
    EXPECT_NE(log[1].find("caps110"), std::string::npos) << "arrows have square caps: " << log[1];
    EXPECT_EQ(log[2].rfind("DrawLines", 0), 0u);
    EXPECT_NE(log[2].find("w=1 "), std::string::npos) << log[2];
    // The tip is at 100 and the arrow 11 long, so the line ends at x 89. A line running on to the
    // tip would show past the arrow's point.
    EXPECT_DOUBLE_EQ(connector->GetEndArrow().m_ptLineOffset.x, -11.0) << "the line stops at the base";
    container.Select(connector);
    connector->OnDraw(&gm, CKTRect(0, 500, 0, 500), CKTBaseVisualObject::kDrawAll);
    log = gm.Drawn();
    // The line is the last call of each draw, so the last entry belongs to the selected state:
    // width 1 + 2 = 3.
    EXPECT_NE(log.back().find("w=3 "), std::string::npos) << log.back();
}

// An arrow longer than its segment pulls the line's end back to the segment's
// other end at most: the line is never drawn backwards past it.
TEST(DiagramLines, AShortSegmentIsNotDrawnBackwardsUnderALongArrow)
{
    ReportingContainer container;
    auto* connector = MakeConnector({Free(0, 0), Free(5, 0)});
    connector->SetEndArrow(4, 11, 3);
    container.AddConnector(connector);
    DrawingManager gm;
    connector->OnDraw(&gm, CKTRect(0, 500, 0, 500), CKTBaseVisualObject::kDrawAll);
    const auto log = gm.Drawn();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().rfind("DrawLines", 0), 0u) << log.back();
    // Unlimited, the end would lie at 5 - 11 = -6, which is the text searched for.
    EXPECT_EQ(log.back().find("-6"), std::string::npos) << "the end went past the start: " << log.back();
}

TEST(DiagramLines, ZeroLengthEndSegmentDrawsWithoutNaN)
{
    // Both ends share one spot, so the segment has no direction, and dividing by its length would
    // give NaN in the arrow points and the line.
    auto* connector = MakeConnector({Free(10, 10), Free(10, 10)});
    connector->SetBeginArrow(6, 11, 3);
    connector->SetEndArrow(2, 11, 3);
    DrawingManager gm;
    connector->OnDraw(&gm, CKTRect(0, 500, 0, 500), CKTBaseVisualObject::kDrawAll);
    for (const std::string& line : gm.Drawn()) EXPECT_EQ(line.find("nan"), std::string::npos) << line;
    EXPECT_TRUE(std::isfinite(connector->GetEndArrow().m_ptLineOffset.x));
    // This connector was never added to a container, so the test has to delete it.
    delete connector;
}

// ---- routes ----

template <typename Connector>
Connector* Routed(ReportingContainer& container, CKTPoint from, CKTPoint to, Connector* connector)
{
    // The two points in the middle are placeholders for RecalcPoints to replace. They are needed
    // because routes are made only from four points.
    for (const CKTPoint& p : {from, CKTPoint(), CKTPoint(), to}) connector->AddAnchorPoint(CKTDiagramAnchorPoint::Free(p));
    container.AddConnector(connector);
    connector->RecalcPoints();
    return connector;
}

TEST(DiagramRoutes, ElbowRoutes)
{
    struct Case {
        CKTPoint from, to;
        // 0 chooses by the larger spread, 1 means horizontal ends and 2 vertical ends. A
        // horizontal route turns halfway across, at x 50 for ends 0 and 100; a vertical one turns
        // halfway down, at y 20 for ends 0 and 40.
        int orientation;
        CKTPoint second, third;
        const char* why;
    } cases[] = {
        {{0, 0}, {100, 40}, 0, {50, 0}, {50, 40}, "wider than high: horizontal ends"},
        {{0, 0}, {40, 100}, 0, {0, 50}, {40, 50}, "higher than wide: vertical ends"},
        {{0, 0}, {50, 50}, 0, {25, 0}, {25, 50}, "equal spread: orientation 1"},
        {{0, 0}, {100, 40}, 2, {0, 20}, {100, 20}, "forced vertical ends"},
    };
    for (const Case& c : cases) {
        ReportingContainer container;
        auto* elbow = Routed(container, c.from, c.to, new CKTDiagramElbowConnector(c.orientation));
        const auto points = Resolved(*elbow);
        EXPECT_EQ(points[1], c.second) << c.why;
        EXPECT_EQ(points[2], c.third) << c.why;
    }
}

TEST(DiagramRoutes, MiddleSegmentDraggedBeyondTheEndAndToZero)
{
    struct Case {
        // The press is on the middle of the middle segment, halfway between the ends: (50, 20) for
        // ends (0, 0) and (100, 40).
        CKTPoint from, to, press, drag;
        // The ratio is the dragged x measured from the first end over the distance between the
        // ends: (25 - (-50)) / 100 = 0.75 in the last row. It is not held within 0 to 1.
        double ratio;
        double x;
        const char* why;
    } cases[] = {
        {{0, 0}, {100, 40}, {50, 20}, {150, 20}, 1.5, 150, "beyond the second end: ratio above 1, the route overshoots"},
        {{0, 0}, {100, 40}, {50, 20}, {0, 20}, 0.0, 0, "to x = 0: taken as it is"},
        {{0, 0}, {100, 40}, {50, 20}, {25, 20}, 0.25, 25, "a quarter of the way"},
        {{-50, -20}, {50, 20}, {0, 0}, {25, 0}, 0.75, 25, "ends symmetric about the origin: the handle at (0, 0) is grabbed"},
    };
    for (const Case& c : cases) {
        ReportingContainer container;
        container.SetEditMode(TRUE);
        auto* elbow = Routed(container, c.from, c.to, new CKTDiagramElbowConnector());
        container.OnMouseDown(0, c.press);
        // If the press missed the handle, the checks after the drag would say nothing about it, so
        // the test stops here.
        ASSERT_TRUE(elbow->IsEditingMiddleSegment()) << c.why;
        container.OnMouseMove(c.drag);
        container.OnMouseUp(0, c.drag);
        EXPECT_DOUBLE_EQ(elbow->GetMiddleRatio(), c.ratio) << c.why;
        const auto points = Resolved(*elbow);
        // The middle segment stands at the dragged x, and each of its ends takes its y from the
        // nearer end point, which keeps the outer segments horizontal.
        EXPECT_EQ(points[1], CKTPoint(c.x, c.from.y)) << c.why;
        EXPECT_EQ(points[2], CKTPoint(c.x, c.to.y)) << c.why;
    }
}

TEST(DiagramRoutes, ResizeHandleZeroMeansNotGiven)
{
    ReportingContainer container;
    auto* elbow = Routed(container, {0, 0}, {100, 40}, new CKTDiagramElbowConnector());
    // With horizontal ends only x counts: 75 of 100 gives 0.75, and the y of 3 has no effect.
    elbow->SetResizeHandle(CKTPoint(75, 3));
    EXPECT_DOUBLE_EQ(elbow->GetMiddleRatio(), 0.75);
    // Zero takes the ratio back to the middle, 0.5. A drag to x 0 is different, and the test above
    // keeps it as ratio 0.
    elbow->SetResizeHandle(CKTPoint(0, 0, 0));
    EXPECT_DOUBLE_EQ(elbow->GetMiddleRatio(), 0.5);
    elbow->SetResizeHandle(CKTPoint(std::nan(""), 3));
    EXPECT_DOUBLE_EQ(elbow->GetMiddleRatio(), 0.5) << "a point that is not a number is not given either";
    // After the NaN the route must still have usable points, so the bend is checked as well as the
    // ratio.
    EXPECT_EQ(Resolved(*elbow)[1], CKTPoint(50, 0));
}

TEST(DiagramRoutes, ShelfRoutes)
{
    struct Case {
        CKTPoint from, to;
        CKTSize ratio;
        // Each stub runs from its end toward the other one: 0 + 10 and 100 - 10, or 100 - 10 and 0
        // + 10 when the ends are swapped.
        CKTPoint second, third;
        const char* why;
    } cases[] = {
        {{0, 0}, {100, 50}, {1, 1}, {10, 0}, {90, 50}, "stubs of 10 toward each other"},
        {{100, 50}, {0, 0}, {1, 1}, {90, 50}, {10, 0}, "reversed ends"},
        {{0, 0}, {100, 50}, {2, 1}, {20, 0}, {180, 50}, "horizontal ratio 2 (points scaled too): stubs of 20"},
    };
    for (const Case& c : cases) {
        ReportingContainer container;
        // Under ratio 2 the end given at x 100 resolves to 200, so the second stub ends at 200 -
        // 20 = 180.
        container.SetScaleRatio(c.ratio);
        auto* shelf = new CKTDiagramShelfConnector();
        for (const CKTPoint& p : {c.from, CKTPoint(), CKTPoint(), c.to})
            shelf->AddAnchorPoint(CKTDiagramAnchorPoint::Free(p));
        container.AddConnector(shelf);
        shelf->RecalcPoints();
        const auto points = Resolved(*shelf);
        EXPECT_EQ(points[1], c.second) << c.why;
        EXPECT_EQ(points[2], c.third) << c.why;
        // Curve type 0 draws corners; a spline would bend the straight stubs.
        EXPECT_EQ(shelf->GetCurveType(), 0);
    }
}

TEST(DiagramRoutes, FewerThanFourPointsAreNeverRoutedAndFourIsTheLimit)
{
    ReportingContainer container;
    container.SetEditMode(TRUE);
    // The inner point (7, 7) lies on neither route, so any routing would visibly move it.
    auto* elbow = MakeConnector<CKTDiagramElbowConnector>({Free(0, 0), Free(7, 7), Free(100, 40)});
    auto* shelf = MakeConnector<CKTDiagramShelfConnector>({Free(0, 0), Free(7, 7), Free(100, 40)});
    container.AddConnector(elbow);
    container.AddConnector(shelf);
    // Both kinds are handled through their common base, since the list needs a single element
    // type.
    for (CKTDiagramConnector* connector : {static_cast<CKTDiagramConnector*>(elbow), static_cast<CKTDiagramConnector*>(shelf)}) {
        connector->RecalcPoints();
        EXPECT_EQ(Resolved(*connector)[1], CKTPoint(7, 7)) << "left where it was";
        // Handles are asked for in edit mode and with the connector selected, so a missing
        // selection cannot be the reason for the refusals.
        container.Select(connector);
        CKTRect handle;
        // 33 is 32 + 1, the code of inner point 1 on a plain connector.
        EXPECT_FALSE(connector->GetHandle(33, handle)) << "no inner handle";
        EXPECT_FALSE(connector->GetHandle(CKTDiagramElbowConnector::kMiddleHandle, handle));
        // The first insertion brings three points to four; the second would make five and must
        // leave the list as it is.
        EXPECT_TRUE(connector->InsertPoint(1, CKTPoint(5, 5)));
        EXPECT_FALSE(connector->InsertPoint(1, CKTPoint(6, 6))) << "never beyond four points";
        EXPECT_EQ(connector->GetAnchorPoints().size(), 4u);
    }
}
