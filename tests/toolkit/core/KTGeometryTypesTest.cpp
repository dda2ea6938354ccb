/*
 * Checks the arithmetic of points, rectangles, sizes and point arrays on values small enough to
 * work out by hand. The first four tests use the value types and two free functions on their own;
 * the last two show a CKTPointsArray applying bounds and scaling to the points it holds. Each test
 * builds its own values, so none depends on another having run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "toolkit/core/KTGeometryTypes.h"
#include "toolkit/core/KTPointsArray.h"

namespace {

TEST(KTGeometryTypes, PointArithmeticCarriesZ)
{
    const CKTPoint a(1, 2, 3);
    const CKTPoint b(10, 20, 30);
    EXPECT_EQ(a + b, CKTPoint(11, 22, 33));
    EXPECT_EQ(b - a, CKTPoint(9, 18, 27));
    EXPECT_EQ(a * 2.0, CKTPoint(2, 4, 6));
    CKTPoint scaled(3, 5, 7);
    // Each axis has its own factor about the centre: 1 + (3 - 1) * 2 = 5, 1 + (5 - 1) * 0.5 = 3, 1
    // + (7 - 1) * 3 = 19.
    scaled.Scale(CKTPoint(1, 1, 1), 2, 0.5, 3);
    EXPECT_EQ(scaled, CKTPoint(5, 3, 19));
    EXPECT_TRUE(CKTPoint::NoPoint().IsNoPoint());
    EXPECT_FALSE(CKTPoint(-1, -1, 1).IsNoPoint());
    // Distance is taken in the plane: 3 and 4 give 5, and the 10 between the z values does not
    // count.
    EXPECT_DOUBLE_EQ(CKTPoint(0, 0, 5).DistanceTo(CKTPoint(3, 4, -5)), 5.0);
}

TEST(KTGeometryTypes, RectangleKeepsLeftRightTopBottomOrder)
{
    const CKTRect rect(1, 11, 2, 7);
    EXPECT_EQ(rect.Width(), 10);
    EXPECT_EQ(rect.Height(), 5);
    EXPECT_EQ(rect.CenterPoint(), CKTPoint(6, 4.5));
    EXPECT_EQ(CKTRect::FromPointSize(CKTPoint(1, 2), CKTSize(10, 5)), rect);
    EXPECT_TRUE(CKTRect().IsNull());
    EXPECT_FALSE(CKTRect(0, 0, 0, 1).IsNull());
    EXPECT_TRUE(CKTRect(0, 0, 0, 1).IsEmpty());
    EXPECT_TRUE(rect.PtInRect(CKTPoint(11, 7))) << "edges included";
    EXPECT_FALSE(rect.PtInRect(CKTPoint(11.01, 7)));
    CKTRect reversed(5, 1, 9, 3);
    reversed.Normalize();
    EXPECT_EQ(reversed, CKTRect(1, 5, 3, 9));
    // A null rectangle adds nothing; taken as a point at the origin it would pull left and top to
    // 0.
    EXPECT_EQ(rect.UnionWith(CKTRect()), rect);
    EXPECT_EQ(rect.UnionWith(CKTRect(-1, 2, 5, 20)), CKTRect(-1, 11, 2, 20));
    CKTRect moved = rect;
    // Offset gives (2, 12, 1, 6); Inflate then pushes the sides out by 1 in x and 2 in y.
    moved.Offset(1, -1);
    moved.Inflate(1, 2);
    EXPECT_EQ(moved, CKTRect(1, 13, -1, 8));
}

TEST(KTGeometryTypes, PointInEllipse)
{
    struct Case {
        CKTPoint point;
        double rx, ry;
        bool inside;
    } const cases[] = {
        {{10, 10}, 0, 5, false},   // zero radius: never, also for the centre
        {{10, 10}, 5, 0, false},
        {{10, 10}, 5, 3, true},
        {{15, 10}, 5, 3, true},    // on the edge
        {{10, 13.01}, 5, 3, false},
        {{13, 12}, 5, 3, true},    // 0.36 + 0.444
        {{14, 12}, 5, 3, false},   // 0.64 + 0.444
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPointInEllipse(c.point, CKTPoint(10, 10), c.rx, c.ry), c.inside) << c.point.x << "," << c.point.y;
}

TEST(KTGeometryTypes, RotatedBoundsSize)
{
    const CKTSize size(40, 10);
    EXPECT_EQ(GetRotatedBoundsSize(0, size), size);
    const CKTSize quarter = GetRotatedBoundsSize(90, size);
    EXPECT_NEAR(quarter.cx, 10, 1e-9);
    EXPECT_NEAR(quarter.cy, 40, 1e-9);
    // Both sides become (40 + 10) * cos 45, about 35.36, whichever way the turn goes.
    const CKTSize diagonal = GetRotatedBoundsSize(-45, size);
    EXPECT_NEAR(diagonal.cx, 50 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(diagonal.cy, 50 / std::sqrt(2.0), 1e-9);
    const CKTSize half = GetRotatedBoundsSize(180, size);
    EXPECT_NEAR(half.cx, 40, 1e-9);
    EXPECT_NEAR(half.cy, 10, 1e-9);
}

TEST(KTPointsArray, BoundsFromPointsOrStored)
{
    CKTPointsArray points;
    EXPECT_TRUE(points.GetBoundsRect().IsNull());
    points.Add(CKTPoint(3, 7));
    points.Add(CKTPoint(-1, 2, 100));
    EXPECT_EQ(points.GetBoundsRect(), CKTRect(-1, 3, 2, 7));
    // Stored bounds replace the computed ones even at zero width, since such a rectangle is empty
    // but not null.
    points.SetStoredBounds(CKTRect(0, 0, 0, 5));
    EXPECT_EQ(points.GetBoundsRect(), CKTRect(0, 0, 0, 5));
}

TEST(KTPointsArray, ScaleAboutCentre)
{
    CKTPointsArray points;
    points.Add(CKTPoint(2, 2, 2));
    points.Add(CKTPoint(0, 4, 0));
    points.Scale(CKTPoint(1, 3, 1), 3, 2, 0);
    EXPECT_EQ(points[0], CKTPoint(4, 1, 1));
    EXPECT_EQ(points[1], CKTPoint(-2, 5, 1));
}

}  // namespace
