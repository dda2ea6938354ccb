/*
 * Checks the geometry objects: the outline each kind produces, how paths, polygons and groups are
 * edited, and when their native objects are released. Changing a shape or its transform makes the
 * native object stale, so tests attach one through a recording manager, make the change and see
 * whether it is gone. Groups refer to members by pointer and do not own them, so the tests keep
 * the members themselves and the order of destruction matters. Hit testing works on the same
 * flattened outline that the first tests pin down.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "RecordingGraphicsManager.h"
#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTComplexGeometry.h"
#include "toolkit/core/KTFlattening.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGraphicsManager.h"

namespace {

std::vector<std::pair<LONG, LONG>> Pairs(const KTFlattenedOutline& outline)
{
    std::vector<std::pair<LONG, LONG>> pairs;
    for (const POINT& p : outline.points) pairs.emplace_back(p.x, p.y);
    return pairs;
}

// Looks for the exact pixel anywhere in the outline, so it says nothing about order or figure.
bool Contains(const KTFlattenedOutline& outline, LONG x, LONG y)
{
    for (const POINT& p : outline.points)
        if (p.x == x && p.y == y) return true;
    return false;
}

void SetPolygon(CKTPolygonGeometry& polygon, std::initializer_list<CKTPoint> points, BOOL closed)
{
    CKTPointsArray array;
    for (const CKTPoint& p : points) array.Add(p);
    polygon.SetPoints(array, closed);
}

TEST(KTGeometry, RectangleFlattensToItsRoundedCorners)
{
    // The arguments are left, right, top, bottom. Rounding is half up, so 1.4 becomes 1 and 10.5
    // becomes 11, and the corners run from the top left by way of the top right.
    CKTRectangleGeometry rect(CKTRect(1.4, 10.5, 2, 8));
    KTFlattenedOutline outline;
    ASSERT_TRUE(rect.GetFlattenedPoints(outline));
    const std::vector<std::pair<LONG, LONG>> expected{{1, 2}, {11, 2}, {11, 8}, {1, 8}};
    EXPECT_EQ(Pairs(outline), expected);
    EXPECT_EQ(outline.counts, std::vector<int>{4});
    EXPECT_EQ(outline.closed, std::vector<BOOL>{TRUE});
}

TEST(KTGeometry, OpenPolygonIsAnOpenFigure)
{
    CKTPolygonGeometry polygon;
    SetPolygon(polygon, {{0, 0}, {5.5, 0}, {5, 5}}, FALSE);
    KTFlattenedOutline outline;
    ASSERT_TRUE(polygon.GetFlattenedPoints(outline));
    const std::vector<std::pair<LONG, LONG>> expected{{0, 0}, {6, 0}, {5, 5}};
    EXPECT_EQ(Pairs(outline), expected);
    EXPECT_EQ(outline.closed, std::vector<BOOL>{FALSE}) << "kept for outlines, not dropped";
    polygon.ClearPoints();
    EXPECT_TRUE(polygon.IsEmpty());
}

TEST(KTGeometry, EllipseFlattensOntoItsCurve)
{
    CKTEllipseGeometry ellipse(CKTEllipse{{50, 50}, 20, 10});
    KTFlattenedOutline outline;
    ASSERT_TRUE(ellipse.GetFlattenedPoints(outline));
    ASSERT_EQ(outline.counts.size(), 1u);
    // The circumference is about 97 pixels, so a step of roughly one pixel falls well between 40
    // and 120.
    EXPECT_GE(outline.points.size(), 40u);
    EXPECT_LE(outline.points.size(), 120u) << "steps follow the length in pixels";
    for (const POINT& p : outline.points) {
        // This is 1 on the exact curve. Half a pixel of rounding on the short axis alone gives
        // (10.5 / 10)^2 = 1.10, hence the wide tolerance.
        const double e = std::pow((p.x - 50.0) / 20.0, 2) + std::pow((p.y - 50.0) / 10.0, 2);
        EXPECT_NEAR(e, 1.0, 0.15) << p.x << "," << p.y;
    }
    for (auto [x, y] : std::vector<std::pair<LONG, LONG>>{{70, 50}, {50, 60}, {30, 50}, {50, 40}})
        EXPECT_TRUE(Contains(outline, x, y)) << x << "," << y;
    EXPECT_TRUE(CKTEllipseGeometry(CKTEllipse{{0, 0}, 0, 5}).IsEmpty());
}

TEST(KTGeometry, RoundedRectangleFlattensToStraightEdgesAndCorners)
{
    CKTRoundedRectangleGeometry rounded(CKTRoundedRect{CKTRect(0, 100, 0, 50), 10, 10});
    KTFlattenedOutline outline;
    ASSERT_TRUE(rounded.GetFlattenedPoints(outline));
    // These are the eight points where a straight edge meets a corner arc, each 10 in from a
    // corner of the rectangle.
    for (auto [x, y] : std::vector<std::pair<LONG, LONG>>{
             {0, 10}, {10, 0}, {90, 0}, {100, 10}, {100, 40}, {90, 50}, {10, 50}, {0, 40}})
        EXPECT_TRUE(Contains(outline, x, y)) << x << "," << y;
    EXPECT_FALSE(Contains(outline, 0, 0)) << "corners are cut";
    for (const POINT& p : outline.points) {
        EXPECT_TRUE(p.x >= 0 && p.x <= 100 && p.y >= 0 && p.y <= 50);
    }
    EXPECT_TRUE(CKTRoundedRectangleGeometry(CKTRoundedRect{CKTRect(0, 10, 0, 10), 0, 3}).IsEmpty());
}

TEST(KTGeometry, PathWithZeroRadiusArcDrawsAStraightLine)
{
    CKTComplexGeometry path({0, 0}, FALSE);
    path.AddLine({10, 0});
    // Only the X radius is 0, and that is enough to turn the arc into a line to (10, 10).
    path.AddArc({10, 10}, CKTSize(0, 5), TRUE, FALSE, 0);
    path.AddBezier({10, 10}, {0, 10}, {0, 10});
    KTFlattenedOutline outline;
    ASSERT_TRUE(path.GetFlattenedPoints(outline));
    ASSERT_GE(outline.points.size(), 4u);
    const std::vector<std::pair<LONG, LONG>> head{{0, 0}, {10, 0}, {10, 10}};
    const auto pairs = Pairs(outline);
    // The number of points along the Bezier is left open: only the points before it and its exact
    // end are compared.
    EXPECT_EQ(std::vector(pairs.begin(), pairs.begin() + 3), head);
    EXPECT_EQ(pairs.back(), (std::pair<LONG, LONG>{0, 10}));
    EXPECT_EQ(outline.closed, std::vector<BOOL>{FALSE});
}

TEST(KTGeometry, PathEditing)
{
    CKTComplexGeometry unset;
    unset.AddLine({5, 5});
    EXPECT_TRUE(unset.HasNoSegments()) << "no start point: nothing added";
    CKTPointsArray five;
    for (int i = 0; i < 5; ++i) five.Add(CKTPoint(i, i));
    // The first point becomes the start, leaving four for curves that take three each. The one
    // left over fills all three places of a second curve, so the path still ends on it.
    unset.AddPoints(five, TRUE);
    EXPECT_EQ(unset.GetStart(), CKTPoint(0, 0));
    ASSERT_EQ(unset.GetSegmentCount(), 2u) << "Bezier (p1, p2, p3) and Bezier (p4, p4, p4)";
    EXPECT_EQ(unset.GetSegment(0).GetEndPoint(), CKTPoint(3, 3));
    EXPECT_EQ(unset.GetSegment(1).GetEndPoint(), CKTPoint(4, 4));

    CKTComplexGeometry copy;
    // The copy holds its own segments: clearing the source afterwards must not empty it.
    copy.CopyFrom(unset);
    EXPECT_EQ(copy.GetSegmentCount(), 2u);
    unset.Clear();
    EXPECT_TRUE(unset.HasNoSegments());
    EXPECT_FALSE(unset.IsStartSet());
    KTFlattenedOutline outline;
    ASSERT_TRUE(copy.GetFlattenedPoints(outline));
    EXPECT_EQ(outline.closed, std::vector<BOOL>{TRUE});
    EXPECT_EQ(Pairs(outline).back(), (std::pair<LONG, LONG>{4, 4}));
}

TEST(KTGeometry, GroupAppendsMembersInOrderAndSkipsEmptyOnes)
{
    CKTRectangleGeometry rect(CKTRect(0, 1, 0, 1));
    // It has a start point but no segments, so it adds no figure and no entry to counts.
    CKTComplexGeometry emptyPath({0, 0}, TRUE);
    CKTPolygonGeometry open;
    SetPolygon(open, {{5, 5}, {6, 6}}, FALSE);
    CKTGeometryGroup group;
    group.AddGeometry(&rect);
    group.AddGeometry(&emptyPath);
    group.AddGeometry(&open);
    KTFlattenedOutline outline;
    ASSERT_TRUE(group.GetFlattenedPoints(outline));
    EXPECT_EQ(outline.counts, (std::vector<int>{4, 2}));
    EXPECT_EQ(outline.closed, (std::vector<BOOL>{TRUE, FALSE}));
    group.Clear();
    KTFlattenedOutline none;
    // An empty group succeeds with no points, which callers can tell apart from a refusal.
    ASSERT_TRUE(group.GetFlattenedPoints(none));
    EXPECT_TRUE(none.points.empty());
}

TEST(KTGeometry, NonFiniteCoordinatesAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    KTFlattenedOutline outline;
    EXPECT_FALSE(CKTRectangleGeometry(CKTRect(0, nan, 0, 1)).GetFlattenedPoints(outline));
    EXPECT_FALSE(CKTEllipseGeometry(CKTEllipse{{0, 0}, std::numeric_limits<double>::infinity(), 1})
                     .GetFlattenedPoints(outline));
    // One outline went through both refused calls, so this shows that neither left points behind.
    EXPECT_TRUE(outline.points.empty());
    const KTFlattenedOutline huge = [] {
        KTFlattenedOutline o;
        // The circumference is about 628 million pixels, so without the cap on steps the outline
        // would grow to that order.
        CKTEllipseGeometry(CKTEllipse{{0, 0}, 1e8, 1e8}).GetFlattenedPoints(o);
        return o;
    }();
    EXPECT_LE(huge.points.size(), static_cast<std::size_t>(kMaxFlattenStepsPerSegment + 1));
}

using GeometryManager = RecordingGraphicsManager;

TEST(KTGeometry, DestroyingAGroupReleasesItsMembers)
{
    GeometryManager manager;
    CKTRectangleGeometry rect(CKTRect(0, 1, 0, 1));
    CKTEllipseGeometry ellipse(CKTEllipse{{0, 0}, 1, 1});
    CKTGeometryGroup group;
    group.AddGeometry(&rect);
    group.AddGeometry(&ellipse);
    for (CKTGeometry* g : std::initializer_list<CKTGeometry*>{&rect, &ellipse, &group})
        manager.AttachNative(*g);
    // Passing TRUE carries the call on to the members: one DestroyGeometry for each of them and
    // one for the group. Afterwards the members no longer point to the manager.
    group.Destroy(TRUE);
    EXPECT_EQ(manager.CountOf("DestroyGeometry"), 3);
    EXPECT_EQ(manager.GetResourceCount(), 0u);
    EXPECT_EQ(rect.GetManager(), nullptr);
}

TEST(KTGeometry, ScalingAGroupReleasesItsOwnNativeObjectAndItsMembers)
{
    GeometryManager manager;
    CKTRectangleGeometry rect(CKTRect(0, 10, 0, 10));
    CKTGeometryGroup group;
    group.AddGeometry(&rect);
    manager.AttachNative(rect);
    manager.AttachNative(group);
    // Scaling by 2 about the origin changes the member itself, from 0..10 to 0..20, so the native
    // objects of both are out of date.
    group.ScaleAround(2, 2, CKTPoint(0, 0));
    EXPECT_EQ(group.GetNativeObject(), nullptr) << "the group's native object showed the old member shapes";
    EXPECT_EQ(rect.GetNativeObject(), nullptr);
    EXPECT_EQ(rect.GetRect(), CKTRect(0, 20, 0, 20));
}

TEST(KTGeometry, TransformAndCurveFlagAreKeptAndATransformChangeReleases)
{
    GeometryManager manager;
    CKTPolygonGeometry polygon;
    CKTPointsArray points;
    points.Add(CKTPoint(0, 0));
    points.Add(CKTPoint(5, 5));
    points.Add(CKTPoint(10, 0));
    // The third argument marks the points as a curve; ClearPoints resets that flag along with the
    // points.
    polygon.SetPoints(points, TRUE, TRUE);
    EXPECT_TRUE(polygon.IsCurve());
    EXPECT_FALSE(polygon.HasTransform());
    manager.AttachNative(polygon);
    CKTTransformMatrix turn;
    turn.SetRotation(30, 0, 0);
    polygon.SetTransform(turn);
    EXPECT_TRUE(polygon.HasTransform());
    EXPECT_EQ(polygon.GetNativeObject(), nullptr);
    manager.AttachNative(polygon);
    // The polygon compares the new transform with its own first. Releasing on every call would
    // throw away a native object that is still right.
    polygon.SetTransform(turn);
    EXPECT_NE(polygon.GetNativeObject(), nullptr) << "the same transform again is no change";
    polygon.ClearPoints();
    EXPECT_FALSE(polygon.IsCurve());
}

TEST(KTGeometry, FlattenedPointsConvertToDeviceUnitsOnRequest)
{
    marlevo::testkit::PixelCanvas canvas(40, -40, 0);
    CDC dc;
    dc.Attach(canvas.dc());
    // This origin moves logical (1, 2) to device (11, 22), an offset that differs per axis so that
    // a mix-up of x and y shows.
    dc.SetViewportOrg(10, 20);
    CKTRectangleGeometry rect(CKTRect(1, 5, 2, 6));
    KTFlattenedOutline logical, device, unconverted;
    ASSERT_TRUE(rect.GetFlattenedPointsForDC(logical, FALSE, &dc));
    ASSERT_TRUE(rect.GetFlattenedPointsForDC(device, TRUE, &dc));
    // With no DC there is nothing to convert with, so the request succeeds and the points stay
    // logical.
    ASSERT_TRUE(rect.GetFlattenedPointsForDC(unconverted, TRUE, nullptr));
    // The canvas still owns the handle. CDC deletes a handle that is attached when it is
    // destroyed, so it must be detached first.
    dc.Detach();
    ASSERT_EQ(logical.points.size(), device.points.size());
    for (std::size_t i = 0; i < logical.points.size(); ++i) {
        EXPECT_EQ(device.points[i].x, logical.points[i].x + 10);
        EXPECT_EQ(device.points[i].y, logical.points[i].y + 20);
    }
    EXPECT_EQ(Pairs(unconverted), Pairs(logical));
}

TEST(KTGeometry, BoundsComeFromTheManager)
{
    CKTEllipseGeometry ellipse(CKTEllipse{{10, 20}, 5, 3});
    EXPECT_TRUE(ellipse.GetBounds().IsNull()) << "no manager";
    GeometryManager manager;
    // Bounds need a native object, made here by the manager. They are 10 - 5, 10 + 5, 20 - 3 and
    // 20 + 3.
    manager.CreateGeometry(ellipse);
    EXPECT_EQ(ellipse.GetBounds(), CKTRect(5, 15, 17, 23));
    CKTRectangleGeometry zero;
    EXPECT_TRUE(zero.IsEmpty());
    manager.CreateGeometry(zero);
    EXPECT_FALSE(zero.IsEmpty()) << "a native object makes an all-zero rectangle real";
}

TEST(KTGeometry, GroupsNeverContainThemselves)
{
    CKTRectangleGeometry rect(CKTRect(0, 4, 0, 4));
    CKTGeometryGroup a, b, c;
    EXPECT_FALSE(a.AddGeometry(&a)) << "directly";
    EXPECT_FALSE(a.AddGeometry(nullptr));
    ASSERT_TRUE(a.AddGeometry(&b));
    ASSERT_TRUE(b.AddGeometry(&c));
    ASSERT_TRUE(c.AddGeometry(&rect));
    // The chain is a, b, c, so adding a to c would close a ring and any recursive walk over the
    // members would never end. AddGeometry therefore has to look through the whole tree of the
    // candidate, not just its direct members.
    EXPECT_FALSE(c.AddGeometry(&a)) << "through two other groups";
    EXPECT_FALSE(b.AddGeometry(&a)) << "through one";
    // A refused addition leaves the member list as it was: c still holds the rectangle alone.
    EXPECT_EQ(c.GetMemberCount(), 1u);
    EXPECT_TRUE(a.Contains(&rect));
    EXPECT_FALSE(c.Contains(&a));
    // Shared members are no cycle.
    CKTGeometryGroup d;
    EXPECT_TRUE(d.AddGeometry(&c));
    EXPECT_TRUE(a.AddGeometry(&d));
    EXPECT_TRUE(a.AddGeometry(&c));

    // Every walk over the members ends.
    KTFlattenedOutline outline;
    ASSERT_TRUE(a.GetFlattenedPoints(outline));
    EXPECT_EQ(outline.counts, (std::vector<int>{4, 4, 4})) << "rect reached through b, d and c";
    a.ScaleAround(2, 2, CKTPoint());
    GeometryManager manager;
    for (CKTGeometry* g : std::initializer_list<CKTGeometry*>{&a, &b, &c, &d, &rect}) manager.AttachNative(*g);
    // The walk reaches the rectangle by three routes. Releasing it again after the first must do
    // no harm, and every resource must be gone at the end.
    a.Destroy(TRUE);
    EXPECT_EQ(manager.GetResourceCount(), 0u);
    // Each route from a to the rectangle ends in c, so emptying c cuts them all at once.
    c.Clear();
    EXPECT_FALSE(a.Contains(&rect));
}

TEST(KTGeometry, GroupOutlivingItsMembersDoesNotTouchThem)
{
    GeometryManager manager;
    auto group = std::make_unique<CKTGeometryGroup>();
    {
        // The inner block ends the member's life before the group's. The member releases its own
        // native object on the way out, and the group later releases only its own, which makes two
        // calls.
        CKTEllipseGeometry member(CKTEllipse{{5, 5}, 2, 2});
        group->AddGeometry(&member);
        manager.AttachNative(member);
        manager.AttachNative(*group);
    }
    // Under ASan a walk into the dead member would fail here.
    group.reset();
    EXPECT_EQ(manager.CountOf("DestroyGeometry"), 2);
    EXPECT_EQ(manager.GetResourceCount(), 0u);
}

TEST(KTGeometry, PointInGeometryUsesTheFlattenedOutline)
{
    GeometryManager manager;
    CKTEllipseGeometry ellipse(CKTEllipse{{50, 50}, 20, 10});
    EXPECT_TRUE(manager.IsPointInGeometry(ellipse, {50, 50}));
    EXPECT_TRUE(manager.IsPointInGeometry(ellipse, {66, 50}));
    EXPECT_FALSE(manager.IsPointInGeometry(ellipse, {50, 62}));
    // (18 / 20)^2 + (7 / 10)^2 is 0.81 + 0.49 = 1.3, more than 1, though the box of 30..70 by
    // 40..60 holds the point.
    EXPECT_FALSE(manager.IsPointInGeometry(ellipse, {68, 57})) << "inside the box, outside the ellipse";
    CKTPolygonGeometry line;
    SetPolygon(line, {{0, 0}, {10, 10}}, FALSE);
    EXPECT_FALSE(manager.IsPointInGeometry(line, {5, 5})) << "two points make no area";
    // A point inside an even number of outlines counts as outside: (20, 20) is in one and (50, 50)
    // in both.
    CKTRectangleGeometry outer(CKTRect(0, 100, 0, 100)), inner(CKTRect(40, 60, 40, 60));
    CKTGeometryGroup ring;
    ring.AddGeometry(&outer);
    ring.AddGeometry(&inner);
    EXPECT_TRUE(manager.IsPointInGeometry(ring, {20, 20}));
    EXPECT_FALSE(manager.IsPointInGeometry(ring, {50, 50})) << "the hole of a group alternates";
    // Flattening refuses the NaN, so there is no outline to test and the answer is false.
    EXPECT_FALSE(manager.IsPointInGeometry(CKTRectangleGeometry(CKTRect(0, NAN, 0, 1)), {0, 0}));
}

}  // namespace
