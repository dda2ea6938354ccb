// Spline and shape geometries: the paths they build from their parameters.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "RecordingGraphicsManager.h"
#include "toolkit/core/KTShapeBasicGeometry.h"
#include "toolkit/core/KTShapePolygonGeometry.h"
#include "toolkit/core/KTShapeStarGeometry.h"
#include "toolkit/core/KTSplineGeometry.h"

namespace {

// Compares x and y separately, each within the tolerance, and leaves z out, so a difference in z
// goes unnoticed here.
bool Near(const CKTPoint& a, const CKTPoint& b, double tolerance = 1e-9)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

// A point list made in place (point arrays do not copy).
struct Points {
    CKTPointsArray array;
    Points(std::initializer_list<CKTPoint> list)
    {
        for (const CKTPoint& p : list) array.Add(p);
    }
    // Lets a temporary list stand where a point array is expected. The reference is good only
    // until the end of the full statement, which covers a SetPoints call but not keeping the
    // reference for later.
    operator const CKTPointsArray&() const { return array; }
};

// ---- splines ----

TEST(KTSplineGeometry, NeedsThreePointsAndHoldsThreePointsPerSegment)
{
    CKTSplineGeometry spline;
    spline.SetPoints(Points({{0, 0}, {10, 10}}));
    // Two points are too few, so the spline takes none of them rather than making a straight line.
    EXPECT_EQ(spline.GetPoints().GetSize(), 0);
    EXPECT_TRUE(spline.IsEmpty());
    spline.SetPoints(Points({{0, 0}, {10, 10}, {20, 0}}));
    // Three through-points make two segments, and 2 * 3 + 1 = 7. The through-points sit at indices
    // 0, 3 and 6, with two controls between neighbours.
    ASSERT_EQ(spline.GetPoints().GetSize(), 7);
    EXPECT_EQ(spline.GetPoints()[0], CKTPoint(0, 0));
    EXPECT_EQ(spline.GetPoints()[3], CKTPoint(10, 10));
    EXPECT_EQ(spline.GetPoints()[6], CKTPoint(20, 0));
}

TEST(KTSplineGeometry, TensionBiasContinuityControlsFollowTheFormula)
{
    // Open curve: the first segment's "previous" point is Q0 itself.
    CKTSplineGeometry spline;
    spline.SetPoints(Points({{0, 0}, {12, 6}, {24, 0}}), CKTSplineGeometry::kTensionBiasContinuity, FALSE, 0, 0, 0);
    const CKTPointsArray& p = spline.GetPoints();
    // control 1 = Q0 + 1/6 (Q1 - Q0); control 2 = Q1 - 1/6 ((Q2 - Q1) + (Q1 - Q0)).
    EXPECT_TRUE(Near(p[1], CKTPoint(2, 1)));
    // Q2 - Q1 is (12, -6) and Q1 - Q0 is (12, 6). The y parts cancel, a sixth of the sum is (4,
    // 0), and the control lands on (8, 6), level with the middle point.
    EXPECT_TRUE(Near(p[2], CKTPoint(12 - 24.0 / 6, 6)));
    // Full tension makes straight segments: controls on the through-points.
    spline.SetPoints(Points({{0, 0}, {12, 6}, {24, 0}}), CKTSplineGeometry::kTensionBiasContinuity, FALSE, 5, 0, 0);
    EXPECT_TRUE(Near(spline.GetPoints()[1], CKTPoint(0, 0)));
    EXPECT_TRUE(Near(spline.GetPoints()[2], CKTPoint(12, 6)));
}

TEST(KTSplineGeometry, DistanceWeightedControlsScaleByNeighbourDistances)
{
    CKTSplineGeometry spline;
    // The neighbours are 10 and 30 apart in x, so the weighting has something to scale. With
    // evenly spaced points the factor would be 1 and a missing weight would pass.
    spline.SetPoints(Points({{0, 0}, {10, 10}, {40, 10}, {50, 0}}), CKTSplineGeometry::kDistanceWeighted, FALSE);
    const CKTPointsArray& p = spline.GetPoints();
    // Four through-points give three segments and 3 * 3 + 1 = 10 points. Index 4 is therefore the
    // first control of the middle segment.
    ASSERT_EQ(p.GetSize(), 10);
    // Segment 1 (Q1 to Q2): m = (30, 0 -> 1), u = (10, 10), A = (10, 10).
    // control 1 = Q1 + ((Q1 - Q0) m/u + (Q2 - Q1)) / 6 = (10 + (30 + 30)/6, 10 + (1/10*10 + 0)/6).
    EXPECT_TRUE(Near(p[4], CKTPoint(20, 10 + 1.0 / 6)));
}

TEST(KTSplineGeometry, FlattensAsOneFigureOpenOrClosedAsItIs)
{
    CKTSplineGeometry spline;
    // The list repeats its first point at the end, and the result must still be a single closed
    // figure.
    spline.SetPoints(Points({{0, 0}, {50, 50}, {100, 0}, {0, 0}}), 0, TRUE);
    KTFlattenedOutline closed;
    ASSERT_TRUE(spline.GetFlattenedPoints(closed));
    ASSERT_EQ(closed.counts.size(), 1u);
    EXPECT_TRUE(closed.closed[0]);
    // More points than the four given show that the curves were really flattened, not just joined
    // at their through-points.
    EXPECT_GT(closed.counts[0], 4);

    spline.SetPoints(Points({{0, 0}, {50, 50}, {100, 0}}), 0, FALSE);
    KTFlattenedOutline open;
    ASSERT_TRUE(spline.GetFlattenedPoints(open));
    ASSERT_EQ(open.counts.size(), 1u);
    EXPECT_FALSE(open.closed[0]);
    // The ends are compared exactly, without a tolerance: flattening may approximate the curve
    // between them but must keep the end points themselves.
    EXPECT_EQ(open.points.front().x, 0);
    EXPECT_EQ(open.points.back().x, 100);
}

TEST(KTSplineGeometry, ClearingKeepsTheManagerButDropsTheNativeObject)
{
    RecordingGraphicsManager gm;
    CKTSplineGeometry spline;
    spline.SetPoints(Points({{0, 0}, {10, 10}, {20, 0}}));
    gm.AttachNative(spline);
    // The native object was made from the old points and would be stale, so it goes. The tie to
    // the manager does not depend on the points and stays.
    spline.ClearPoints();
    EXPECT_EQ(spline.GetNativeObject(), nullptr);
    EXPECT_EQ(spline.GetManager(), &gm);
    EXPECT_TRUE(spline.IsClosed());
}

// ---- basic shapes ----

std::vector<CKTPoint> ShapePoints(const CKTShapeGeometry& shape)
{
    // No BuildShape is needed first, as asking for the points builds the path. The answer of
    // GetShapePoints is not passed on, so a shape that yields no points shows up as an empty
    // vector and callers check the size before indexing.
    CKTPointsArray points;
    shape.GetShapePoints(points);
    return std::vector<CKTPoint>(points.GetData(), points.GetData() + points.GetSize());
}

TEST(KTShapeBasicGeometry, KindsBuildTheirOutlines)
{
    // With centre (20, 20) and radii 10 and 5 the shapes fill x from 10 to 30 and y from 15 to 25,
    // with 15 at the top of the screen. The percent moves a feature within that box: the
    // triangle's apex is at 10 + 20 * 50 / 100 = 20 for 50, and the cross at 20 has arms reaching
    // 2 and 1 from the centre lines, a fifth of each radius.
    const struct {
        int kind;
        double percent;
        std::vector<CKTPoint> points;
        const char* why;
    } cases[] = {
        {0, 0, {{30, 25}, {30, 15}, {10, 15}, {10, 25}}, "rectangle"},
        {2, 0, {{30, 20}, {20, 15}, {10, 20}, {20, 25}}, "rhombus"},
        {3, 0, {{30, 25}, {10, 15}, {10, 25}}, "triangle with the apex on the left"},
        {3, 50, {{30, 25}, {20, 15}, {10, 25}}, "triangle with the apex in the middle"},
        {4, 100, {{30, 25}, {30, 15}, {10, 15}, {10, 25}}, "parallelogram at 100 is the rectangle"},
        {5, 0, {{30, 25}, {30, 15}, {10, 15}, {10, 25}}, "trapezoid at 0 is the rectangle"},
        {5, 100, {{30, 25}, {20, 15}, {20, 15}, {10, 25}}, "trapezoid at 100 is a triangle"},
        {6, 20, {{22, 25}, {22, 21}, {30, 21}, {30, 19}, {22, 19}, {22, 15}, {18, 15}, {18, 19}, {10, 19}, {10, 21},
                 {18, 21}, {18, 25}},
         "cross"},
    };
    for (const auto& c : cases) {
        CKTShapeBasicGeometry shape;
        shape.SetCenter(CKTPoint(20, 20));
        shape.SetRadius(CKTSize(10, 5));
        // For basic shapes the count selects the kind of outline; it is not a number of sides.
        shape.SetCount(c.kind);
        shape.SetShapePercentParameter(c.percent);
        const std::vector<CKTPoint> points = ShapePoints(shape);
        ASSERT_EQ(points.size(), c.points.size()) << c.why;
        for (std::size_t i = 0; i < c.points.size(); ++i)
            EXPECT_TRUE(Near(points[i], c.points[i])) << c.why << " point " << i;
    }
}

TEST(KTShapeBasicGeometry, UnknownKindBuildsNothing)
{
    CKTShapeBasicGeometry shape;
    shape.SetRadius(CKTSize(10, 5));
    // No outline belongs to 9, so building answers FALSE and leaves the shape empty instead of
    // falling back to another kind, even though the radii are valid.
    shape.SetCount(9);
    EXPECT_FALSE(shape.BuildShape());
    EXPECT_TRUE(shape.IsEmpty());
}

TEST(KTShapeBasicGeometry, EllipseIsFourBeziersAndIsNeverClosedWithALine)
{
    CKTShapeBasicGeometry shape;
    shape.SetCenter(CKTPoint(50, 50));
    shape.SetRadius(CKTSize(20, 10));
    shape.SetCount(CKTShapeBasicGeometry::kEllipse);
    shape.SetClosed(FALSE);
    const std::vector<CKTPoint> points = ShapePoints(shape);
    // One start point and three points for each of four curves make 13. A closing line would add a
    // fourteenth, but the last curve already ends at the start, even with the shape set to open.
    ASSERT_EQ(points.size(), 13u);
    EXPECT_EQ(shape.GetSegmentCount(), 4u);
    // The path starts at the left end (30, 50) and heads up, so the first control shares its x,
    // and the first curve ends at the top, (50, 40).
    EXPECT_TRUE(Near(points[1], CKTPoint(30, 50 - 0.5522847498307935 * 10)));
    EXPECT_TRUE(Near(points[3], CKTPoint(50, 40)));
}

TEST(KTShapeBasicGeometry, OpenPathGetsAClosingLineBackToTheStart)
{
    CKTShapeBasicGeometry shape;
    shape.SetRadius(CKTSize(10, 5));
    shape.SetClosed(FALSE);
    const std::vector<CKTPoint> points = ShapePoints(shape);
    // Four corners and one more point for the closing line. A closed figure needs no such line
    // because closing it is implied.
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points[4], points[0]);
}

TEST(KTShapeBasicGeometry, PercentIsClampedAndSettersDropTheBuiltPathOnlyOnAChange)
{
    RecordingGraphicsManager gm;
    CKTShapeBasicGeometry shape;
    shape.SetShapePercentParameter(250);
    EXPECT_EQ(shape.GetPercent(), 100);
    shape.SetRadius(CKTSize(10, 5));
    ASSERT_TRUE(shape.BuildShape());
    gm.AttachNative(shape);
    // Neither call changes anything: the radii are the same, and 360 is kept as the angle 0 the
    // shape already has. Dropping the path here would throw away the native object for no reason.
    shape.SetRadius(CKTSize(10, 5));
    shape.SetAngle(360);
    EXPECT_NE(shape.GetNativeObject(), nullptr);
    EXPECT_EQ(shape.GetSegmentCount(), 3u);  // start and three lines, closed as a figure
    // A real change drops the path and the native object together, since both were made from the
    // old radii.
    shape.SetRadius(CKTSize(12, 5));
    EXPECT_EQ(shape.GetNativeObject(), nullptr);
    EXPECT_TRUE(shape.HasNoSegments());
    EXPECT_EQ(shape.GetManager(), &gm);
    // The path was dropped but is built again on demand, and the first corner follows the new
    // radius of 12.
    EXPECT_TRUE(Near(ShapePoints(shape)[0], CKTPoint(12, 5)));
}

TEST(KTShapeBasicGeometry, RotationTurnsPointsAboutTheCentre)
{
    CKTShapeBasicGeometry shape;
    shape.SetCenter(CKTPoint(100, 100));
    shape.SetRadius(CKTSize(20, 10));
    shape.SetCount(CKTShapeBasicGeometry::kRhombus);
    shape.SetAngle(450);  // kept as 90: counter-clockwise on the screen
    EXPECT_EQ(shape.GetAngle(), 90);
    const std::vector<CKTPoint> points = ShapePoints(shape);
    // The offset (20, 0) becomes (0, -20). The turn is applied to finished points, so the long
    // half-axis keeps its 20 when upright and is not squeezed to the vertical radius of 10.
    EXPECT_TRUE(Near(points[0], CKTPoint(100, 80)));  // (120, 100) turned up
    EXPECT_TRUE(Near(points[1], CKTPoint(90, 100)));  // (100, 90) turned left
}

TEST(KTShapeBasicGeometry, ScalingMovesTheCentreAndScalesRadiiAndPath)
{
    CKTShapeBasicGeometry shape;
    shape.SetCenter(CKTPoint(10, 10));
    shape.SetRadius(CKTSize(4, 2));
    ASSERT_TRUE(shape.BuildShape());
    shape.ScaleAround(2, 3, CKTPoint(0, 0));
    EXPECT_EQ(shape.GetCenter(), CKTPoint(20, 30));
    EXPECT_EQ(shape.GetRadius(), CKTSize(8, 6));
    // The first corner was (14, 12), which scales to (28, 36). That is also the new centre plus
    // the new radii, so the scaled path and the scaled parameters agree.
    EXPECT_TRUE(Near(ShapePoints(shape)[0], CKTPoint(28, 36)));
}

// A shape with an arc, as later shapes may build.
class ArcShape : public CKTShapeGeometry {
protected:
    // Gives the outline without rotation: from the right of the centre by a line to the top, then
    // by an arc to the left. BuildShape turns the points afterwards, so code here works in
    // unrotated coordinates.
    BOOL BuildPath() override
    {
        SetStart(CKTPoint(GetCenter().x + 10, GetCenter().y));
        AddLine(CKTPoint(GetCenter().x, GetCenter().y - 10));
        AddArc(CKTPoint(GetCenter().x - 10, GetCenter().y), CKTSize(10, 10), FALSE, FALSE, 0);
        return FinishPath(TRUE);
    }
};

TEST(KTShapeGeometry, RotationLeavesArcsWhereTheyAreAndArcsHaveNoShapePoints)
{
    ArcShape shape;
    shape.SetCenter(CKTPoint(50, 50));
    shape.SetAngle(90);
    ASSERT_TRUE(shape.BuildShape());
    // The start was (60, 50) and turns a quarter to the top, while the line's end moves from the
    // top to (40, 50), which is also where the arc ends unturned.
    EXPECT_TRUE(Near(shape.GetStart(), CKTPoint(50, 40)));
    EXPECT_TRUE(Near(shape.GetSegment(0).GetEndPoint(), CKTPoint(40, 50)));
    EXPECT_TRUE(Near(shape.GetSegment(1).GetEndPoint(), CKTPoint(40, 50)));  // the arc's end stays
    CKTPointsArray points;
    // The list starts with a point in it to show that a refused call empties the list and does not
    // leave old content for the caller to mistake for the shape.
    points.Add(CKTPoint(1, 1));
    EXPECT_FALSE(shape.GetShapePoints(points));
    EXPECT_EQ(points.GetSize(), 0);
}

// ---- polygons and stars ----

TEST(KTShapePolygonGeometry, SidesAreKeptBetweenThreeAndOneThousand)
{
    CKTShapePolygonGeometry shape;
    shape.SetSides(2);
    EXPECT_EQ(shape.GetSides(), 3);
    shape.SetSides(-7);
    // Negative counts are raised to the lower limit like any other small value, so the vertex loop
    // has a sensible number to work with.
    EXPECT_EQ(shape.GetSides(), 3);
    shape.SetSides(1'000'000);
    EXPECT_EQ(shape.GetSides(), 1000);
}

TEST(KTShapePolygonGeometry, OddPolygonStartsAtTheTopEvenOnTheRight)
{
    CKTShapePolygonGeometry shape;
    shape.SetCenter(CKTPoint(50, 50));
    shape.SetRadius(CKTSize(20, 10));
    EXPECT_TRUE(Near(ShapePoints(shape)[0], CKTPoint(50, 40)));
    shape.SetSides(4);
    const std::vector<CKTPoint> square = ShapePoints(shape);
    ASSERT_EQ(square.size(), 4u);
    // With an even count the first vertex is at the right end, centre plus horizontal radius, not
    // at the top as for the odd count above.
    EXPECT_TRUE(Near(square[0], CKTPoint(70, 50)));
    EXPECT_TRUE(Near(square[1], CKTPoint(50, 40)));  // counter-clockwise on the screen
    shape.SetStartAngle(90);
    // A start angle of 90 moves the first vertex from the right to the bottom. That is the
    // opposite sense to SetAngle, where 90 turns the right end to the top.
    EXPECT_TRUE(Near(ShapePoints(shape)[0], CKTPoint(50, 60)));
}

TEST(KTShapeStarGeometry, CircularStarHasInnerVerticesHalfwayToTheEdgeMidpoints)
{
    CKTShapeStarGeometry star;
    star.SetCenter(CKTPoint(0, 0));
    star.SetRadius(CKTSize(10, 10));
    star.SetSides(5);
    const std::vector<CKTPoint> points = ShapePoints(star);
    // Outer and inner vertices alternate, outer ones at even indices, so five sides give ten
    // points.
    ASSERT_EQ(points.size(), 10u);
    for (int k = 0; k < 5; ++k) {
        const CKTPoint& a = points[2 * k];
        // The remainder wraps the last outer vertex round to the first: for k = 4 the index 10
        // becomes 0.
        const CKTPoint& b = points[(2 * k + 2) % 10];
        const CKTPoint midpoint((a.x + b.x) / 2, (a.y + b.y) / 2);
        // Halving the midpoint's coordinates halves its distance from the centre only because the
        // centre is the origin; the factor is the default inner percent of 50.
        EXPECT_TRUE(Near(points[2 * k + 1], CKTPoint(midpoint.x / 2, midpoint.y / 2), 1e-9)) << k;
    }
    star.SetInnerRadiusPercent(150);
    // The upper limit is 99, not 100, so the inner vertices stay inside the edge midpoints and the
    // outline remains a star.
    EXPECT_EQ(star.GetInnerRadiusPercent(), 99);
    star.ClearShape();
    EXPECT_EQ(star.GetInnerRadiusPercent(), 50);
    EXPECT_EQ(star.GetStarMode(), 1);
    // The inner percent has two views: the radius percent is positive, while this one holds the
    // same 50 with a minus sign.
    EXPECT_EQ(star.GetInnerPercent(), -50);
}

TEST(KTShapePolygonGeometry, PlainRadiusStarUsesTheRadiiThemselves)
{
    CKTShapePolygonGeometry star;
    star.SetRadius(CKTSize(10, 10));
    star.SetSides(4);
    // Mode 2 measures the inner vertices from the radius itself, and -50 again means half of it.
    star.SetStarParams(2, -50, 0);
    const std::vector<CKTPoint> points = ShapePoints(star);
    ASSERT_EQ(points.size(), 8u);
    const double angle = std::numbers::pi / 4;
    // Half of 10 is 5, taken at 45 degrees between the first two outer vertices, about (3.54,
    // -3.54). Halving the edge midpoint (5, -5) as in the previous test would give (2.5, -2.5), so
    // the two modes cannot be confused. The y is negative because up on the screen is towards
    // smaller y.
    EXPECT_TRUE(Near(points[1], CKTPoint(5 * std::cos(angle), -5 * std::sin(angle))));
}

}  // namespace
