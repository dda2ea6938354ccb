/*
 * Pins the exact integer outlines of a few small shapes, then sends random and extreme values
 * through rectangles, rounded rectangles, ellipses, polygons and paths. A geometry writes its
 * points into one KTFlattenedOutline, where counts and closed hold one entry per figure, and the
 * fuzz test checks that the three lists agree. The exact lists fix the start point, direction and
 * number of steps as well as the shape, so a change to any of these shows up here.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "toolkit/core/KTComplexGeometry.h"
#include "toolkit/core/KTFlattening.h"
#include "toolkit/core/KTGeometry.h"

namespace {

using Points = std::vector<std::pair<LONG, LONG>>;

// Pairs are returned because POINT has no equality operator to compare lists with. A refusal is
// reported with EXPECT, as ASSERT cannot be used in a function that returns a value, and the
// points are still handed back.
Points Flatten(const CKTGeometry& geometry)
{
    KTFlattenedOutline outline;
    EXPECT_TRUE(geometry.GetFlattenedPoints(outline));
    Points points;
    for (const POINT& p : outline.points) points.emplace_back(p.x, p.y);
    return points;
}

TEST(KTGeometryFlatten, SmallCircleIsTwelvePointsThirtyDegreesApart)
{
    // Circumference 12.6 pixels: 12 steps, each point rounded half up.
    const CKTEllipseGeometry circle(CKTEllipse{{10, 10}, 2, 2});
    // At 30 degrees the curve is at (11.73, 11), which rounds to (12, 11). The list ends at 330
    // degrees: the start is not repeated to close the figure.
    const Points expected{{12, 10}, {12, 11}, {11, 12}, {10, 12}, {9, 12}, {8, 11},
                          {8, 10},  {8, 9},   {9, 8},   {10, 8},  {11, 8}, {12, 9}};
    EXPECT_EQ(Flatten(circle), expected);
}

TEST(KTGeometryFlatten, RoundedRectangleCornersArePointByPoint)
{
    // Quarter circles of radius 2 in four steps of 22.5 degrees, joined by the straight edges.
    const CKTRoundedRectangleGeometry rounded(CKTRoundedRect{CKTRect(0, 10, 0, 6), 2, 2});
    // CKTRect takes left, right, top, bottom. The first corner has its centre at (2, 2), so its
    // middle point is (0.59, 0.59), rounded to (1, 1); its arc is 3.14 pixels long, hence four
    // steps.
    const Points expected{{0, 2},  {0, 1},  {1, 1},  {1, 0}, {2, 0}, {8, 0}, {9, 0}, {9, 1}, {10, 1}, {10, 2},
                          {10, 4}, {10, 5}, {9, 5},  {9, 6}, {8, 6}, {2, 6}, {1, 6}, {1, 5}, {0, 5},  {0, 4}};
    EXPECT_EQ(Flatten(rounded), expected);
}

TEST(KTGeometryFlatten, PathOfLineBezierAndFlatArcIsPointByPoint)
{
    CKTComplexGeometry path(CKTPoint(0, 0), TRUE);
    path.AddLine(CKTPoint(4, 0));
    // Controls at a quarter and three quarters of a straight run: a step per pixel.
    path.AddBezier(CKTPoint(4, 1), CKTPoint(4, 3), CKTPoint(4, 4));
    path.AddArc(CKTPoint(0, 4), CKTSize(0, 0), FALSE, FALSE, 0.0);
    // The line adds just its end, not a point per pixel. The Bezier's y at t = 0.25, 0.5 and 0.75
    // is 0.91, 2 and 3.09, giving 1, 2 and 3. The arc of size 0 adds its end alone, and closing
    // the path adds no point.
    const Points expected{{0, 0}, {4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 4}, {0, 4}};
    EXPECT_EQ(Flatten(path), expected);
}

// Random and extreme coordinates through every geometry kind: each either
// refuses or gives a bounded outline of device points.
TEST(KTGeometryFlatten, FuzzOfEveryKindStaysBounded)
{
    std::mt19937_64 random(0xF1A7);
    const double extremes[] = {0.0, -0.0, 1e-300, 0.5, -0.5, 1e6, -1e6, 1e9, -1e9, 1e15, -1e300,
                               std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::denorm_min()};
    std::uniform_real_distribution<double> small(-3000.0, 3000.0);
    // Draws 0 to 30, of which 15 values pick an extreme, so nearly half the inputs are extreme.
    std::uniform_int_distribution<int> pick(0, 2 * static_cast<int>(std::size(extremes)));
    const auto value = [&] {
        const int k = pick(random);
        return k < static_cast<int>(std::size(extremes)) ? extremes[k] : small(random);
    };
    const auto point = [&] { return CKTPoint(value(), value()); };
    // This is both the polygon's corner count and the number of segments added to the path below.
    // A further segment there needs a higher value, or the limit no longer covers the path.
    constexpr std::size_t kSegments = 4;
    // Four quarter arcs, or one figure per segment plus the start.
    constexpr std::size_t kMostPoints = (kSegments + 1) * (kMaxFlattenStepsPerSegment + 4);

    for (int round = 0; round < 1500; ++round) {
        std::vector<std::unique_ptr<CKTGeometry>> kinds;
        kinds.push_back(std::make_unique<CKTRectangleGeometry>(CKTRect(value(), value(), value(), value())));
        kinds.push_back(std::make_unique<CKTRoundedRectangleGeometry>(
            CKTRoundedRect{CKTRect(value(), value(), value(), value()), value(), value()}));
        kinds.push_back(std::make_unique<CKTEllipseGeometry>(CKTEllipse{point(), value(), value()}));
        auto polygon = std::make_unique<CKTPolygonGeometry>();
        CKTPointsArray points;
        for (std::size_t i = 0; i < kSegments; ++i) points.Add(point());
        // The low four bits of round feed the closed and arc flags, so every combination comes up
        // once in 16 rounds.
        polygon->SetPoints(points, round & 1);
        kinds.push_back(std::move(polygon));
        auto path = std::make_unique<CKTComplexGeometry>(point(), round & 2 ? TRUE : FALSE);
        path->AddLine(point());
        path->AddBezier(point(), point(), point());
        path->AddArc(point(), CKTSize(value(), value()), round & 4, round & 8, value());
        path->AddArc(point(), CKTSize(small(random), small(random)), FALSE, TRUE, 0.0);
        kinds.push_back(std::move(path));

        for (const auto& geometry : kinds) {
            // A fresh outline for each geometry keeps the emptiness check and the totals free of
            // what another one appended.
            KTFlattenedOutline outline;
            const BOOL made = geometry->GetFlattenedPoints(outline);
            // This matters most for a path: when its third segment is refused, the points of the
            // first two must not stay behind.
            if (!made) {
                EXPECT_TRUE(outline.points.empty()) << "a refusal appends nothing";
                continue;
            }
            EXPECT_LE(outline.points.size(), kMostPoints) << geometry->GetRuntimeClass()->m_lpszClassName;
            std::size_t counted = 0;
            // Readers split the points by these counts, so a sum that is off would shift every
            // later figure.
            for (const int count : outline.counts) counted += static_cast<std::size_t>(count);
            EXPECT_EQ(counted, outline.points.size());
            EXPECT_EQ(outline.counts.size(), outline.closed.size());
            for (const POINT& p : outline.points) {
                EXPECT_LE(std::llabs(p.x), 1LL << 30);
                EXPECT_LE(std::llabs(p.y), 1LL << 30);
            }
        }
    }
}

}  // namespace
