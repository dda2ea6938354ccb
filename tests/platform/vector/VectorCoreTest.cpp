// The vector core below the graphics facades: arcs in the end-point form,
// fill rules, boolean operations, flattening, and translucent masked layers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/vector/Canvas.h"
#include "platform/vector/Geometry.h"

namespace marlevo::vector {
namespace {

// Checks path geometry by measurable results: distances to known points, areas, containment and
// finished pixels. Area sums the signed shoelace area of each polygon and drops the sign only at
// the end, so contours wound the opposite way, such as holes, subtract from the total. Square
// supplies the operands for the boolean operations, and the curve tests measure the points that
// Flatten returns. The last test draws through a Canvas into memory the test owns and reads that
// memory directly.
double Area(const std::vector<Polygon>& polygons)
{
    double total = 0;
    for (const Polygon& polygon : polygons) {
        double twice = 0;
        for (size_t i = 0; i < polygon.points.size(); ++i) {
            const PointD a = polygon.points[i], b = polygon.points[(i + 1) % polygon.points.size()];
            twice += a.x * b.y - b.x * a.y;
        }
        total += twice / 2;
    }
    return std::fabs(total);
}

Polygon Square(double x, double y, double side)
{
    // The corners run in one fixed direction, which gives every square the same sign in the
    // shoelace sum.
    return {{{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}}, true};
}

TEST(VectorCore, EndPointArcsPassThroughTheirEllipse)
{
    struct Case {
        const char* why;
        bool large;
        bool sweep;
        PointD through;  // a point the arc passes (the far side of its circle)
    };
    // From (0, 0) to (20, 0) on circles of radius 10: the half circles above or below.
    // Sweep on runs in the direction of growing angles: clockwise on a y-down screen, over the top.
    for (const Case& item : std::vector<Case>{{"sweep on: over the top", false, true, {10, -10}},
                                              {"sweep off: underneath", false, false, {10, 10}}}) {
        // The chord of 20 equals the diameter, so both candidate arcs are half circles and sweep
        // alone picks the side.
        Path path;
        path.MoveTo({0, 0});
        path.ArcTo(10, 10, 0, item.large, item.sweep, {20, 0});
        const auto flat = path.Flatten(Matrix(), 0.01);
        ASSERT_EQ(flat.size(), 1u);
        double nearest = 1e9;
        // Measures to the flattened vertices, not to the edges between them. At tolerance 0.01 a
        // chord on radius 10 can be about 0.9 long, so a vertex has to fall at or very near the
        // far point.
        for (const PointD& p : flat[0].points) nearest = std::min(nearest, std::hypot(p.x - item.through.x, p.y - item.through.y));
        EXPECT_LT(nearest, 0.05) << item.why;
        EXPECT_DOUBLE_EQ(flat[0].points.back().x, 20) << "ends exactly at the end point";
    }
    // Radii too small are scaled up until the ellipse reaches.
    Path small;
    small.MoveTo({0, 0});
    small.ArcTo(1, 1, 0, false, true, {20, 0});
    // A radius of 1 cannot span 20, so it grows to 10; the half circle is then 10 high.
    EXPECT_NEAR(small.Bounds().height, 10, 0.05);
}

TEST(VectorCore, FillRulesDecideTheInsideOfOverlaps)
{
    // Both rectangles run the same way, so the point has winding number 2: even for Alternate,
    // nonzero for Winding.
    Path twice;
    twice.AddRectangle({0, 0, 10, 10});
    twice.AddRectangle({0, 0, 10, 10});
    twice.fillRule = FillRule::Alternate;
    EXPECT_FALSE(twice.Contains({5, 5})) << "covered twice: outside under the alternate rule";
    twice.fillRule = FillRule::Winding;
    EXPECT_TRUE(twice.Contains({5, 5}));
}

TEST(VectorCore, BooleanOperationsOnOverlappingSquares)
{
    const std::vector<Polygon> a{Square(0, 0, 10)}, b{Square(5, 0, 10)};
    struct Case {
        BooleanOp op;
        double area;
    };
    // The squares share x from 5 to 10, a 5 by 10 strip of 50. Union is 100 + 100 - 50 = 150, Xor
    // leaves the two outer strips, and Exclude and Complement leave one strip each.
    for (const Case& item : std::vector<Case>{{BooleanOp::Intersect, 50},
                                              {BooleanOp::Union, 150},
                                              {BooleanOp::Xor, 100},
                                              {BooleanOp::Exclude, 50},
                                              {BooleanOp::Complement, 50}})
        EXPECT_NEAR(Area(Combine(a, FillRule::Alternate, b, FillRule::Alternate, item.op)), item.area, 1e-3)
            << static_cast<int>(item.op);
}

TEST(VectorCore, CurvesFlattenWithinTheTolerance)
{
    Path circle;
    circle.AddEllipse({-100, -100, 200, 200});
    for (double tolerance : {1.0, 0.1, 0.01}) {
        const auto flat = circle.Flatten(Matrix(), tolerance);
        ASSERT_EQ(flat.size(), 1u);
        for (size_t i = 0; i + 1 < flat[0].points.size(); ++i) {
            const PointD a = flat[0].points[i], b = flat[0].points[i + 1];
            // The circle has radius 100 about the origin, and a chord is furthest from its arc at
            // the midpoint, so 100 minus the midpoint's distance from the origin is the flattening
            // error.
            const PointD mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
            EXPECT_LT(100 - std::hypot(mid.x, mid.y), tolerance + 0.03) << tolerance;
        }
    }
}

TEST(VectorCore, LayersPutTheirContentDownThroughOpacityAndMask)
{
    std::vector<uint32_t> pixels(20 * 10, 0xFFFFFFFFu);
    PixelTarget target;
    target.bits = reinterpret_cast<uint8_t*>(pixels.data());
    target.width = 20;
    target.height = 10;
    // Stride is in bytes: 20 pixels of 4 bytes.
    target.stride = 80;
    Canvas canvas(target);
    ASSERT_TRUE(canvas.Valid());
    Path mask;
    mask.AddRectangle({0, 0, 10, 10});
    canvas.PushLayer(0.5, &mask);
    Path all;
    all.AddRectangle({0, 0, 20, 10});
    Paint black;
    // The paint is opaque, so the grey read below comes from the layer's opacity: 255 * 0.5 is
    // about 128.
    black.color = 0xFF000000;
    canvas.Fill(all, black);
    canvas.PopLayer();
    EXPECT_NEAR(static_cast<int>((pixels[5 * 20 + 5] >> 16) & 0xFF), 128, 1) << "half of black over white";
    EXPECT_EQ(pixels[5 * 20 + 15], 0xFFFFFFFFu) << "outside the mask";
}

}  // namespace
}  // namespace marlevo::vector
