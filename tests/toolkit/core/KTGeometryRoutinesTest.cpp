/*
 * Checks the free geometry functions for angles, arcs, segments, polygons, planes, matrices,
 * rounding and grid sizes, and then the setters of CKTTransformMatrix. Many tests are tables whose
 * rows hold an input and its expected result, often with a reason that is printed on failure.
 * Several functions return their answer through reference arguments and report success separately,
 * so the tests look at both, and in places also at what a refusal leaves behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "toolkit/core/KTGeometryRoutines.h"
#include "toolkit/core/KTPointsArray.h"
#include "toolkit/core/KTTransformMatrix.h"

namespace {

KTMatrix4 Identity()
{
    KTMatrix4 m{};
    for (int i = 0; i < 4; ++i) m[i][i] = 1.0;
    return m;
}

// Compares entry by entry within 1e-12, since inversion and multiplication leave rounding errors
// that exact equality would reject. The failure text gives row and column.
void ExpectMatrixNear(const KTMatrix4& actual, const KTMatrix4& expected)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(actual[r][c], expected[r][c], 1e-12) << r << "," << c;
}

TEST(KTGeometryRoutines, NormalizeAngle)
{
    // Results lie from 0 up to but not including 360: -30 becomes 330, 725 becomes 5, and whole
    // turns become 0 rather than 360.
    struct Case {
        double in, out;
    } const cases[] = {{-30, 330}, {720, 0}, {-720, 0}, {359.5, 359.5}, {725, 5}, {-360, 0}, {0, 0}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(NormalizeAngleDeg(c.in), c.out) << c.in;
    EXPECT_NEAR(NormalizeAngleRad(-std::numbers::pi / 2), 1.5 * std::numbers::pi, 1e-12);
    EXPECT_DOUBLE_EQ(NormalizeAngleRad(4 * std::numbers::pi), 0.0);
}

TEST(KTGeometryRoutines, FullArcNeedsAFullSpan)
{
    // The rows fit one rule: the span, finish - start when increasing and start - finish
    // otherwise, must reach 360 less the tolerance of 0.1. From 10 to 369.95 is 359.95 and full;
    // to 369.8 is 359.8 and not. Normalising the angles first would lose this, as 0 and 360 would
    // both become 0.
    struct Case {
        double start, finish;
        BOOL increasing;
        bool full;
        const char* why;
    } const cases[] = {
        {0, 360, TRUE, true, "exactly one turn"},
        {10, 369.95, TRUE, true, "within the tolerance"},
        {10, 20, TRUE, false, "small sector"},
        {20, 10, TRUE, false, "backwards"},
        {10, 10, TRUE, false, "start equals finish: empty, not full"},
        {0, 0, TRUE, false, "zero sector"},
        {370, 10, TRUE, false, "equal after normalising but running backwards"},
        {10, 369.8, TRUE, false, "outside the tolerance"},
        {0, 720, TRUE, true, "more than a turn"},
        {360, 0, FALSE, true, "a decreasing full turn"},
        {0, 360, FALSE, false, "increasing span for a decreasing sector"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNearlyFullArc(c.start, c.finish, c.increasing, 0.1) != FALSE, c.full) << c.why;
}

TEST(KTGeometryRoutines, SegmentIntersection)
{
    // Starting from -7 in all three coordinates shows that the function writes z as well: the
    // point expected below has z = 0.
    CKTPoint at(-7, -7, -7);
    EXPECT_TRUE(SegmentIntersection({0, 0}, {10, 10}, {0, 10}, {10, 0}, at));
    EXPECT_EQ(at, CKTPoint(5, 5, 0));
    // These overlap from x = 5 to 10, so there is no single point to return.
    EXPECT_FALSE(SegmentIntersection({0, 0}, {10, 0}, {5, 0}, {20, 0}, at)) << "collinear";
    EXPECT_FALSE(SegmentIntersection({0, 0}, {10, 0}, {0, 1}, {10, 1}, at)) << "parallel";
    // The lines meet at (5, 5), but the first segment stops at (4, 4).
    EXPECT_FALSE(SegmentIntersection({0, 0}, {4, 4}, {0, 10}, {10, 0}, at)) << "lines cross beyond the segment";
    EXPECT_TRUE(SegmentIntersection({0, 0}, {10, 0}, {10, -5}, {10, 5}, at)) << "touching an end";
}

TEST(KTGeometryRoutines, PointInPolygon)
{
    const CKTPoint square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // The same square with its first corner repeated. The extra edge has no length and must not
    // change the answer for a probe.
    const CKTPoint closedSquare[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    const CKTPoint probes[] = {{5, 5}, {-1, 5}, {11, 5}, {5, 11}, {9.99, 0.01}, {0.5, 9.5}};
    for (const CKTPoint& p : probes)
        EXPECT_EQ(PointInPolygon(square, 4, p), PointInPolygon(closedSquare, 5, p)) << p.x << "," << p.y;
    EXPECT_TRUE(PointInPolygon(square, 4, {5, 5}));
    EXPECT_FALSE(PointInPolygon(square, 4, {11, 5}));
    EXPECT_FALSE(PointInPolygon(square, 2, {5, 5})) << "two points are no polygon";
    EXPECT_FALSE(PointInPolygon(nullptr, 4, {5, 5}));
    // The corner (5, 3) cuts a notch: at x = 5 the inside runs from y = 0 to 3, so (5, 2) is
    // inside and (5, 8) is not, though the bounding box holds both.
    const CKTPoint concave[] = {{0, 0}, {10, 0}, {10, 10}, {5, 3}, {0, 10}};
    EXPECT_FALSE(PointInPolygon(concave, 5, {5, 8})) << "inside the notch";
    EXPECT_TRUE(PointInPolygon(concave, 5, {5, 2}));
}

TEST(KTGeometryRoutines, SegmentHitTests)
{
    // The line runs from (0, 0) to (10, 0) with a reach of 5. A point 3 past the end is in reach
    // but reported as beyond the end, not as on the line; one 8 below it is a miss.
    struct Case {
        CKTPoint point;
        int projection, slope;
    } const cases[] = {
        {{5, 1}, kSegmentOn, kSegmentOn},
        {{13, 0}, kSegmentBeyondEnd, kSegmentBeyondEnd},     // 3 px past the end
        {{-3, 1}, kSegmentBeyondStart, kSegmentBeyondStart},
        {{5, 8}, kSegmentMiss, kSegmentMiss},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SegmentHitTestByProjection({0, 0}, {10, 0}, c.point, 5), c.projection) << c.point.x;
        EXPECT_EQ(SegmentHitTestBySlope({0, 0}, {10, 0}, c.point, 5), c.slope) << c.point.x;
    }
    // The two tests differ on a line without length. Projection reports a miss even at the point
    // itself, while the slope version measures the distance: (4, 5) is exactly 5 from (1, 1) and
    // hits, (4, 5.1) is 5.08 away and misses.
    EXPECT_EQ(SegmentHitTestByProjection({1, 1}, {1, 1}, {1, 1}, 5), kSegmentMiss) << "zero-length line";
    EXPECT_EQ(SegmentHitTestBySlope({1, 1}, {1, 1}, {4, 5}, 5), kSegmentOn);
    EXPECT_EQ(SegmentHitTestBySlope({1, 1}, {1, 1}, {4, 5.1}, 5), kSegmentMiss);
    // The distance to the diagonal is 2 / sqrt(2), about 1.41, which is within 3.
    EXPECT_EQ(SegmentHitTestBySlope({0, 0}, {100, 100}, {50, 52}, 3), kSegmentOn) << "sloped";
}

TEST(KTGeometryRoutines, PolylineHitTestAndClosingEdge)
{
    CKTPointsArray points;
    points.Add({0, 0});
    points.Add({10, 0});
    points.Add({10, 10});
    // The points form two sides of a triangle. (5, 5) lies on the third side, from (10, 10) back
    // to (0, 0), which exists only when the last argument asks for closing.
    EXPECT_TRUE(points.HitTestPolyline({10, 5}, 1, FALSE));
    EXPECT_FALSE(points.HitTestPolyline({5, 5}, 1, FALSE));
    EXPECT_TRUE(points.HitTestPolyline({5, 5}, 1, TRUE)) << "closing edge";
    // ContainsPoint takes no closing flag and treats the open list as the closed triangle.
    EXPECT_TRUE(points.ContainsPoint({8, 2}));
    const CKTPoint single[] = {{0, 0}};
    // A single point has no edge to hit, even with closing asked for and the probe right on it.
    EXPECT_FALSE(PolylineHitTest(single, 1, {0, 0}, 5, TRUE));
}

TEST(KTGeometryRoutines, RegionCodes)
{
    // Each side the point lies beyond adds its own bit, so a corner region gives two: 1 | 4 is 5
    // and 2 | 8 is 10. A point inside gives 0.
    const CKTRect rect(0, 10, 0, 10);
    EXPECT_EQ(RectRegionCode(rect, {5, 5}), 0);
    EXPECT_EQ(RectRegionCode(rect, {-1, -1}), 1 | 4);
    EXPECT_EQ(RectRegionCode(rect, {11, 11}), 2 | 8);
}

TEST(KTGeometryRoutines, PlaneOfThreePoints)
{
    const CKTPoint normal = PlaneNormal3D({0, 0, 2}, {1, 0, 2}, {0, 1, 2});
    // Only the size of z is checked, since the direction of the normal depends on the order of the
    // points.
    EXPECT_NEAR(std::abs(normal.z), 1.0, 1e-12);
    EXPECT_NEAR(normal.x, 0.0, 1e-12);
    // The four numbers are a, b, c, d in ax + by + cz + d = 0. The probes are other points of the
    // plane z = 2, so the equation must hold beyond the points that built it.
    const auto plane = PlaneEquationFromPoints({0, 0, 2}, {1, 0, 2}, {0, 1, 2});
    for (const CKTPoint p : {CKTPoint(3, 4, 2), CKTPoint(-5, 1, 2)})
        EXPECT_NEAR(plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3], 0.0, 1e-12);
    EXPECT_EQ(PlaneNormal3D({1, 1, 1}, {1, 1, 1}, {1, 1, 1}), CKTPoint(0, 0, 0)) << "degenerate: no division by 0";
}

TEST(KTGeometryRoutines, DeterminantIsTheTrueOne)
{
    // Elimination that divides by the diagonal without exchanging rows would divide by 0 on this
    // matrix.
    KTMatrix4 rotation = Identity();  // 90 degrees about z: m00 and m11 are 0
    rotation[0][0] = 0;
    rotation[0][1] = 1;
    rotation[1][0] = -1;
    rotation[1][1] = 0;
    EXPECT_DOUBLE_EQ(Matrix4Determinant(rotation, 4), 1.0);
    const KTMatrix4 general = {{{2, 3, 1, 5}, {1, 0, 3, 1}, {0, 2, -3, 2}, {0, 2, 3, 1}}};
    // The first column holds 2, 1, 0, 0, so only two minors count: 2 * 18 - 1 * 35 = 1.
    EXPECT_DOUBLE_EQ(Matrix4Determinant(general, 4), 1.0) << "2 * 18 - 35 by the first column; m11 is 0";
    // The second argument is the size of the upper left block to use. Size 3 gives -12 + 9 + 2 =
    // -1, size 2 gives 2 * 0 - 3 * 1 = -3, and 5, larger than the matrix, gives 0.
    EXPECT_DOUBLE_EQ(Matrix4Determinant(general, 3), 2 * (0 - 6) - 3 * (-3 - 0) + 1 * (2 - 0));
    EXPECT_DOUBLE_EQ(Matrix4Determinant(general, 2), -3.0);
    EXPECT_DOUBLE_EQ(Matrix4Determinant(general, 1), 2.0);
    EXPECT_DOUBLE_EQ(Matrix4Determinant(general, 5), 0.0);
}

TEST(KTGeometryRoutines, InversionUndoesTheMatrix)
{
    KTMatrix4 rotation = Identity();
    rotation[0][0] = 0;
    rotation[0][1] = 1;
    rotation[1][0] = -1;
    rotation[1][1] = 0;
    rotation[3][0] = 5;  // and a translation
    const KTMatrix4 general = {{{2, 3, 1, 5}, {1, 0, 3, 1}, {0, 2, -3, 2}, {0, 2, 3, 1}}};
    for (const KTMatrix4& original : {rotation, general}) {
        // Inversion overwrites its argument, so it works on a copy and the original stays
        // available for both products.
        KTMatrix4 inverse = original;
        ASSERT_TRUE(Matrix4Invert(inverse));
        ExpectMatrixNear(Matrix4Multiply(original, inverse), Identity());
        ExpectMatrixNear(Matrix4Multiply(inverse, original), Identity());
    }
    // Points are row vectors, with the translation in the last row: x = 1 * 0 + 2 * -1 + 5 = 3 and
    // y = 1 * 1 = 1.
    const CKTPoint moved = Matrix4TransformPoint(rotation, {1, 2, 3});
    EXPECT_NEAR(moved.x, 3, 1e-12);
    EXPECT_NEAR(moved.y, 1, 1e-12);
    EXPECT_NEAR(moved.z, 3, 1e-12);
    KTMatrix4 singular{};
    singular[0][0] = 1;
    // A failed inversion must leave the matrix exactly as it was, so a caller can go on using it.
    const KTMatrix4 before = singular;
    EXPECT_FALSE(Matrix4Invert(singular));
    EXPECT_EQ(singular, before);
}

TEST(KTGeometryRoutines, RoundToDigits)
{
    // Halves go up, not away from zero: 2.5 gives 3 and -2.5 gives -2. With one digit 1.25 is
    // scaled to 12.5, rounded to 13 and scaled back to 1.3. Negative digits return the value
    // unchanged, as 7 shows.
    struct Case {
        double value;
        int digits;
        double expected;
    } const cases[] = {{2.5, 0, 3}, {-2.5, 0, -2}, {1.25, 1, 1.3}, {7, -1, 7}, {0, 3, 0}, {3.14159, 2, 3.14}, {-1.005, 1, -1.0}};
    for (const Case& c : cases) EXPECT_NEAR(RoundToDigits(c.value, c.digits), c.expected, 1e-12) << c.value;
}

TEST(KTGeometryRoutines, GridCellSize)
{
    // The result is the side of a whole-number square cell. For 100 x 50 and three cells it is 33,
    // as 34 would leave two columns in one row. Where even cells of side 1 are too few, as with
    // 200 in 10 x 10, it is 0.
    struct Case {
        double w, h;
        int count, expected;
    } const cases[] = {{100, 50, 2, 50}, {100, 50, 3, 33}, {10, 10, 200, 0}, {10, 10, 1, 10}, {10, 10, 0, 0},
                       {10, 10, 100, 1}, {0, 10, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(GridCellSizeForCount({c.w, c.h}, c.count), c.expected) << c.w << "x" << c.h << " n=" << c.count;
    // Whole cells are counted by integer division. The area holds 851 cells of side 1, so 60 can
    // be met; the assertion also guards the division below it.
    for (int n = 1; n <= 60; ++n) {
        const int side = GridCellSizeForCount({37, 23}, n);
        ASSERT_GT(side, 0) << n;
        EXPECT_GE((37 / side) * (23 / side), n) << "cells fit, n=" << n;
    }
}

TEST(KTTransformMatrix, Setters)
{
    CKTTransformMatrix matrix;
    // A second factor of 0 repeats the first, so both scale entries, at 0 and 3, become 2.
    matrix.SetScale(2, 0);
    ASSERT_EQ(matrix.GetValueCount(), 6);
    const double scale[] = {2, 0, 0, 2, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(matrix.GetValue(i), scale[i]);
    // A shift of 0.5 counts as relative and one of 10 as absolute; the x shift is kept at index 4.
    matrix.SetTranslation(0.5, 0);
    EXPECT_TRUE(matrix.IsRelativeTranslation());
    EXPECT_EQ(matrix.GetValue(4), 0.5);
    matrix.SetTranslation(10, 0);
    EXPECT_FALSE(matrix.IsRelativeTranslation());
    // A skew holds four values, without a translation, so reading index 5 goes past the end. The
    // entry at index 2 is tan(45 degrees) = 1.
    matrix.SetSkewX(45);
    EXPECT_EQ(matrix.GetValueCount(), 4);
    EXPECT_NEAR(matrix.GetValue(2), 1.0, 1e-12);
    EXPECT_EQ(matrix.GetValue(5), 0.0) << "missing values count as 0";
    // The entries are cos, sin, -sin, cos. The centre (3, 4) is kept beside them and read back
    // through GetCentre.
    matrix.SetRotation(90, 3, 4);
    EXPECT_NEAR(matrix.GetValue(0), 0.0, 1e-12);
    EXPECT_NEAR(matrix.GetValue(1), 1.0, 1e-12);
    EXPECT_NEAR(matrix.GetValue(2), -1.0, 1e-12);
    EXPECT_EQ(matrix.GetCentre(), CKTPoint(3, 4, 0));
}

}  // namespace

namespace {

constexpr double kPi = std::numbers::pi;

TEST(KTGeometryRoutines, PointInEllipseSector)
{
    const CKTRect rect(0, 200, 0, 100);  // centre (100, 50), half axes 100 and 50
    // A point is inside when its offsets, divided by the half axes and squared, add up to at most
    // 1: (150, 75) gives 0.25 + 0.25, (190, 90) gives 0.81 + 0.64. The inner value cuts a hole as
    // a fraction of the half axes: with 0.5, (110, 50) at 0.1 is in the hole and (180, 50) at 0.8
    // is on the ring. A start above the finish runs through angle 0.
    struct Case {
        double start, finish;
        CKTPoint point;
        double inner;
        bool inside;
        const char* why;
    } const cases[] = {
        {0, kPi / 2, {150, 75}, 0, true, "lower right quarter (y grows downwards)"},
        {0, kPi / 2, {50, 75}, 0, false, "lower left is outside the quarter"},
        {0, 2 * kPi, {50, 25}, 0, true, "a full turn holds every angle"},
        {1, 1, {150, 75}, 0, false, "start equal to finish is an empty sector"},
        {3 * kPi / 2, kPi / 2, {150, 75}, 0, true, "sector across angle 0"},
        {3 * kPi / 2, kPi / 2, {50, 75}, 0, false, "outside a sector across angle 0"},
        {0, 2 * kPi, {195, 50}, 0, true, "near the edge on the long axis"},
        {0, 2 * kPi, {190, 90}, 0, false, "corner of the rectangle is outside the ellipse"},
        {0, 2 * kPi, {110, 50}, 0.5, false, "inside the hole of a ring"},
        {0, 2 * kPi, {180, 50}, 0.5, true, "on the ring"},
        {0, 2 * kPi, {201, 50}, 0, false, "outside the rectangle"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointInEllipseSector(rect, c.start, c.finish, c.point, c.inner) != FALSE, c.inside) << c.why;
}

TEST(KTGeometryRoutines, ClipSegmentToRect)
{
    const CKTRect rect(0, 10, 0, 10);
    // The segment from (-1, 0.5) to (0.5, -1) needs real clipping: one end is to the left and the
    // other above, so they share no outer side, yet the line misses the corner. The row with z = 1
    // shows that z survives.
    struct Case {
        CKTPoint p1, p2;
        bool accepted;
        CKTPoint clippedFirst, clippedSecond;
        const char* why;
    } const cases[] = {
        {{2, 2}, {8, 8}, true, {2, 2}, {8, 8}, "inside"},
        {{-5, 5}, {15, 5}, true, {0, 5}, {10, 5}, "crosses left to right"},
        {{5, -5}, {5, 20}, true, {5, 0}, {5, 10}, "crosses top to bottom"},
        {{-5, -5}, {5, 5}, true, {0, 0}, {5, 5}, "enters at the corner"},
        {{-5, 0}, {-1, 10}, false, {}, {}, "entirely left"},
        {{-1, 0.5}, {0.5, -1}, false, {}, {}, "passes outside the corner"},
        {{20, 20}, {20, 20}, false, {}, {}, "a point outside"},
        {{3, 3, 1}, {3, 3, 1}, true, {3, 3, 1}, {3, 3, 1}, "a point inside"},
    };
    for (const Case& c : cases) {
        CKTPoint p1 = c.p1;
        CKTPoint p2 = c.p2;
        ASSERT_EQ(ClipSegmentToRect(rect, p1, p2) != FALSE, c.accepted) << c.why;
        // After a rejection the ends are not examined, so nothing here fixes what they hold.
        if (!c.accepted) continue;
        EXPECT_EQ(p2, c.clippedFirst) << c.why;  // the ends come back swapped
        EXPECT_EQ(p1, c.clippedSecond) << c.why;
    }
    CKTPoint a(-5, 5), b(15, 5);
    // On this path the ends are not swapped either: the first one is still (-5, 5) afterwards.
    EXPECT_TRUE(ClipSegmentToRect(CKTRect(0, 0, 0, 10), a, b)) << "empty rectangle accepts unchanged";
    EXPECT_EQ(a, CKTPoint(-5, 5));
}

TEST(KTGeometryRoutines, SegmentPartsOutsideARectangle)
{
    const CKTRect rect(0, 10, 0, 10);
    // One part is returned in p1 and p2, trimmed to the rectangle's edge. A full crossing leaves
    // two: from x = -5 to 0 in p1 and p2, and from 10 to 15 in p3 and p4. In the other rows p3 and
    // p4 must keep their default value.
    struct Case {
        CKTPoint p1, p2;
        int parts;
        CKTPoint p1After, p2After, p3, p4;
        const char* why;
    } const cases[] = {
        {{2, 2}, {8, 8}, 0, {2, 2}, {8, 8}, {}, {}, "inside"},
        {{5, 5}, {15, 5}, 1, {10, 5}, {15, 5}, {}, {}, "leaves: p1 moves to the exit"},
        {{-5, 5}, {5, 5}, 1, {-5, 5}, {0, 5}, {}, {}, "enters: p2 moves to the entry"},
        {{-5, 5}, {15, 5}, 2, {-5, 5}, {0, 5}, {10, 5}, {15, 5}, "crosses"},
        {{-5, -5}, {-1, -1}, 1, {-5, -5}, {-1, -1}, {}, {}, "wholly outside, unchanged"},
        {{20, 20}, {20, 20}, 1, {20, 20}, {20, 20}, {}, {}, "a point outside"},
        {{3, 3}, {3, 3}, 0, {3, 3}, {3, 3}, {}, {}, "a point inside"},
    };
    for (const Case& c : cases) {
        CKTPoint p1 = c.p1, p2 = c.p2, p3, p4;
        EXPECT_EQ(GetSegmentPartsOutsideRect(rect, p1, p2, &p3, &p4), c.parts) << c.why;
        EXPECT_EQ(p1, c.p1After) << c.why;
        EXPECT_EQ(p2, c.p2After) << c.why;
        EXPECT_EQ(p3, c.p3) << c.why;
        EXPECT_EQ(p4, c.p4) << c.why;
    }
    CKTPoint p1(-5, 5), p2(15, 5);
    // A rectangle without width covers nothing, so the whole segment is one outside part.
    EXPECT_EQ(GetSegmentPartsOutsideRect(CKTRect(0, 0, 0, 10), p1, p2), 1) << "empty rectangle";
    CKTPoint entry;
    // Succeeds when the segment crosses the edge once. A segment right through has two crossings
    // and no single answer, so it is refused.
    EXPECT_TRUE(LineIntersectionPoint(rect, CKTPoint(-5, 5), CKTPoint(5, 5), entry));
    EXPECT_EQ(entry, CKTPoint(0, 5));
    EXPECT_FALSE(LineIntersectionPoint(rect, CKTPoint(-5, 5), CKTPoint(15, 5), entry)) << "two parts";
}

TEST(KTGeometryRoutines, PolygonAndTriangleIntersections)
{
    const CKTPoint a[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const CKTPoint b[] = {{5, 5}, {15, 5}, {15, 15}, {5, 15}};
    const CKTPoint far[] = {{50, 50}, {60, 50}, {60, 60}};
    CKTPoint centre;
    // The centre is the mean of (10, 10), (5, 5), (10, 5) and (5, 10), which is (7.5, 7.5).
    ASSERT_TRUE(PolygonIntersection(a, 4, b, 4, centre));
    EXPECT_EQ(centre, CKTPoint(7.5, 7.5)) << "the corners inside each other and the two crossings";
    EXPECT_FALSE(PolygonIntersection(a, 4, far, 3, centre));
    EXPECT_FALSE(PolygonIntersection(a, 0, b, 4, centre));

    const CKTPoint big[3] = {{0, 0}, {10, 0}, {0, 10}};
    const CKTPoint small[3] = {{1, 1}, {2, 1}, {1, 2}};
    const CKTPoint crossing[3] = {{-2, 2}, {6, 2}, {2, 6}};
    const CKTPoint apart[3] = {{20, 20}, {30, 20}, {20, 30}};
    CKTPoint points[kTriangleIntersectionPoints];
    // Starting at -1 shows that count is written, also with 0 when the triangles are apart.
    int count = -1;
    // No edges cross here, so the points can come only from corners lying inside the other
    // triangle.
    EXPECT_TRUE(TriangleIntersection(big, small, points, count));
    EXPECT_EQ(count, 3) << "the small one's corners";
    EXPECT_TRUE(TriangleIntersection(big, crossing, points, count));
    // The overlap has the corners (6, 2) and (2, 6) and meets the side x = 0 at (0, 2) and (0, 4).
    EXPECT_GE(count, 3);
    EXPECT_FALSE(TriangleIntersection(big, apart, points, count));
    EXPECT_EQ(count, 0);

    std::array<double, 4> plane{};
    EXPECT_FALSE(PlaneEquationFromTriangle(nullptr, plane));
    const CKTPoint corners[3] = {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
    ASSERT_TRUE(PlaneEquationFromTriangle(corners, plane));
    // Exact equality holds only while both functions do the same arithmetic on the corners in the
    // same order.
    EXPECT_EQ(plane, PlaneEquationFromPoints(corners[0], corners[1], corners[2]));
}

}  // namespace
