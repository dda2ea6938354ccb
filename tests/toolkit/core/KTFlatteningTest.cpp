/*
 * Checks the routines that turn Bezier curves and elliptical arcs into integer device points.
 * Where a curve has a known shape, such as a straight Bezier or a half circle, the tests compare
 * its points with that shape; the boundary and random tests look at refusal, the end point and the
 * size of the output instead. The arc tests that examine points put the start in the vector first
 * and expect FlattenArc to append after it, while FlattenBezier fills an empty vector, start
 * included.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/testkit/EdgeValues.h"
#include "toolkit/core/KTFlattening.h"

namespace {

bool SamePoint(const POINT& a, LONG x, LONG y)
{
    return a.x == x && a.y == y;
}

TEST(KTFlattening, StraightBezierFollowsTheLinePointByPoint)
{
    std::vector<POINT> points;
    // Control points on the line at thirds: the curve is the line with t as its parameter.
    ASSERT_TRUE(FlattenBezier({0, 0}, {2, 0}, {4, 0}, {6, 0}, points));
    // With controls at thirds x(t) is 6t, so six equal steps land on 1 to 6 and the start makes
    // the seventh point. The size must be asserted before the loop below indexes the vector.
    ASSERT_EQ(points.size(), 7u);
    for (LONG i = 0; i < 7; ++i) EXPECT_TRUE(SamePoint(points[i], i, 0)) << i;
}

TEST(KTFlattening, BezierPointsLieOnTheCurve)
{
    std::vector<POINT> points;
    ASSERT_TRUE(FlattenBezier({0, 0}, {0, 100}, {100, 100}, {100, 0}, points));
    ASSERT_GE(points.size(), 3u);
    EXPECT_TRUE(SamePoint(points.front(), 0, 0));
    EXPECT_TRUE(SamePoint(points.back(), 100, 0));
    // Here y(t) is 300t(1 - t), which is 0 at both ends and 75 at t = 0.5, so rounding cannot push
    // a point outside 0 to 75.
    for (const POINT& p : points) {
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.y, 75) << "the curve peaks at 3/4 of the control height";
    }
    // Only neighbours are compared: steps that round to the same pixel as the one before must be
    // dropped.
    for (std::size_t i = 1; i < points.size(); ++i)
        EXPECT_FALSE(points[i].x == points[i - 1].x && points[i].y == points[i - 1].y) << "no repeated points";
}

TEST(KTFlattening, ArcCentreAndRadii)
{
    // In the second row the chord is 20 long and two radii of 5 cannot span it, so both grow by a
    // factor of 2 to 10 and the centre falls on the midpoint (10, 0).
    struct Case {
        CKTPoint from, to;
        double rx, ry;
        BOOL clockwise, large;
        CKTPoint centre;
        double radius;
        const char* why;
    } const cases[] = {
        {{0, 0}, {20, 0}, 10, 10, FALSE, FALSE, {10, 0}, 10, "a half circle: centre on the chord"},
        {{0, 0}, {20, 0}, 5, 5, FALSE, FALSE, {10, 0}, 10, "radii too small grow to the half chord"},
    };
    for (const Case& c : cases) {
        const KTArcGeometry arc = ComputeArcGeometry(c.from, c.to, c.rx, c.ry, c.clockwise, c.large, 0);
        EXPECT_NEAR(arc.centre.x, c.centre.x, 0.02) << c.why;  // a level chord stands in dy 0.01
        EXPECT_NEAR(arc.centre.y, c.centre.y, 0.02) << c.why;
        EXPECT_NEAR(arc.radiusX, c.radius, 1e-6) << c.why;
        EXPECT_NEAR(arc.radiusY, c.radius, 1e-6) << c.why;
    }
    // One zero radius makes both results 0, even though the Y radius passed in is 10.
    const KTArcGeometry zero = ComputeArcGeometry({0, 0}, {20, 0}, 0, 10, FALSE, FALSE, 0);
    EXPECT_EQ(zero.radiusX, 0.0);
    EXPECT_EQ(zero.radiusY, 0.0);
}

TEST(KTFlattening, HalfCircleArcStaysOnTheCircle)
{
    for (BOOL clockwise : {FALSE, TRUE}) {
        std::vector<POINT> points{{0, 0}};
        ASSERT_TRUE(FlattenArc({0, 0}, {20, 0}, 10, 10, clockwise, FALSE, 0, points));
        EXPECT_TRUE(SamePoint(points.back(), 20, 0));
        // Half a circle of radius 10 is about 31 pixels long, so more than 10 points rules out a
        // bare chord.
        EXPECT_GT(points.size(), 10u);
        LONG side = 0;
        for (const POINT& p : points) {
            // Rounding both coordinates by half a pixel moves a point at most 0.71, which the
            // tolerance of 0.75 just covers.
            EXPECT_NEAR(std::hypot(p.x - 10.0, p.y), 10.0, 0.75);
            // Keeps the side of the last point off the chord; 0 after the loop means the arc was
            // flat.
            if (p.y != 0) side = p.y > 0 ? 1 : -1;
        }
        EXPECT_NE(side, 0);
        // Clockwise on the screen (y down) from the left end goes over the top.
        EXPECT_EQ(side, clockwise ? -1 : 1) << "clockwise " << clockwise;
    }
}

TEST(KTFlattening, ZeroRadiusArcIsAStraightLine)
{
    std::vector<POINT> points{{0, 0}};
    ASSERT_TRUE(FlattenArc({0, 0}, {30, 40}, 0, 10, TRUE, FALSE, 0, points));
    ASSERT_EQ(points.size(), 2u);
    EXPECT_TRUE(SamePoint(points[1], 30, 40));
}

// A radius at a double's edge, either way round: no number is refused; a
// radius whose square underflows to 0 or overflows leaves no ellipse, so the
// arc is the straight line to its end, never a division by zero.
TEST(KTFlattening, RadiiAtTheEdgesOfADoubleAreAStraightLineOrRefused)
{
    for (const auto& edge : marlevo::testkit::edge::kDoubles) {
        const double r = edge.value;
        const bool refused = !std::isfinite(r);
        // A square that is subnormal counts as straight too: 1e-160 squared is about 1e-320, which
        // isnormal rejects just as it does 0 and infinity. Zero and negative radii fail the first
        // test.
        const bool straight = !refused && (!(r > 0.0) || !std::isnormal(r * r));
        for (const bool radiusX : {true, false}) {
            SCOPED_TRACE(std::string(edge.name) + (radiusX ? " as the X radius" : " as the Y radius"));
            std::vector<POINT> points{{0, 0}};
            const BOOL made = FlattenArc({0, 0}, {30, 40}, radiusX ? r : 10.0, radiusX ? 10.0 : r, TRUE, FALSE, 0,
                                         points);
            if (refused) {
                EXPECT_FALSE(made);
                continue;
            }
            if (straight) {
                ASSERT_TRUE(made);
                ASSERT_EQ(points.size(), 2u);
            }
            // A radius that is neither refused nor straight may go either way, but an arc that is
            // made must end exactly on its target.
            if (made) EXPECT_TRUE(SamePoint(points.back(), 30, 40));
            // The limit is one higher than in the fuzz test because this vector already holds the
            // start.
            EXPECT_LE(points.size(), static_cast<std::size_t>(kMaxFlattenStepsPerSegment + 2));
        }
    }
}

TEST(KTFlattening, NonFiniteAndHugeCoordinatesAreRefused)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<POINT> points;
    EXPECT_FALSE(FlattenBezier({0, 0}, {nan, 0}, {1, 1}, {2, 2}, points));
    EXPECT_FALSE(FlattenBezier({0, 0}, {1, 1}, {1, 1}, {inf, 2}, points));
    // 1e300 is finite, so this refusal rests on size rather than on a check for NaN or infinity.
    EXPECT_FALSE(FlattenBezier({0, 0}, {1, 1}, {1, 1}, {1e300, 2}, points));
    EXPECT_FALSE(FlattenArc({0, 0}, {nan, 0}, 5, 5, TRUE, FALSE, 0, points));
    EXPECT_FALSE(FlattenArc({0, 0}, {10, 0}, inf, 5, TRUE, FALSE, 0, points));
    EXPECT_FALSE(FlattenArc({0, 0}, {10, 0}, 5, 5, TRUE, FALSE, nan, points));
    POINT device{};
    EXPECT_FALSE(RoundToDevicePoint({3e9, 0}, device));
    // Half up means floor(v + 0.5), so -2.5 gives -2; rounding half away from zero would give -3.
    ASSERT_TRUE(RoundToDevicePoint({-2.5, 2.5}, device));
    EXPECT_EQ(device.x, -2) << "half up";
    EXPECT_EQ(device.y, 3);
}

TEST(KTFlattening, FuzzStaysBounded)
{
    std::mt19937_64 random(0x5eed);
    const double extremes[] = {0.0, -0.0, 1e-300, 1e-9, 0.5, 1e6, -1e6, 1e9, -1e9, 1e15, 1e300,
                               std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::denorm_min()};
    std::uniform_real_distribution<double> small(-2000.0, 2000.0);
    // Draws 0 to 42, of which the 14 lowest pick an extreme, so about a third of the values are
    // extreme.
    std::uniform_int_distribution<int> pick(0, 3 * static_cast<int>(std::size(extremes)));
    const auto value = [&] {
        const int k = pick(random);
        return k < static_cast<int>(std::size(extremes)) ? extremes[k] : small(random);
    };
    for (int round = 0; round < 3000; ++round) {
        const CKTPoint a(value(), value()), b(value(), value()), c(value(), value()), d(value(), value());
        std::vector<POINT> points;
        // The result is ignored because refusal is a valid outcome; the size limit must hold
        // either way.
        FlattenBezier(a, b, c, d, points);
        EXPECT_LE(points.size(), static_cast<std::size_t>(kMaxFlattenStepsPerSegment + 1));
        std::vector<POINT> arc;
        FlattenArc(a, d, value(), value(), round & 1, round & 2, value(), arc);
        EXPECT_LE(arc.size(), static_cast<std::size_t>(kMaxFlattenStepsPerSegment + 1));
        // Coordinates are widened before abs, since the lowest LONG has no positive counterpart in
        // its own type.
        for (const POINT& p : points) {
            EXPECT_LE(std::abs(static_cast<long long>(p.x)), 1LL << 30);
            EXPECT_LE(std::abs(static_cast<long long>(p.y)), 1LL << 30);
        }
    }
}

}  // namespace
