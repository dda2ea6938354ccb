// Geometries: bounds, point containment on and beside edges, boolean
// combinations against analytic areas, and misuse of the path sink.
#include <cmath>
#include <functional>
#include <vector>

#include "tests/platform/d2d/D2DFixture.h"

namespace marlevo::d2d_test {
namespace {

// Checks geometries without drawing them, through the bounds, containment answers, areas and
// counts they report. The fixture's helpers build rectangles, circles and paths and hand them out
// as the common geometry interface, so one table can mix shapes. Paths go through a fixed cycle
// that the helpers and tests both follow: create, open a sink, write figures, close the sink, and
// only then query. Expected values come from formulas or hand-worked coordinates, with tolerances
// that allow for curves being flattened into polygons.
constexpr double kPi = 3.14159265358979323846;

class D2DGeometry : public D2DTest {
protected:
    Ref<ID2D1Geometry> Rect(FLOAT l, FLOAT t, FLOAT r, FLOAT b)
    {
        Ref<ID2D1RectangleGeometry> made;
        EXPECT_EQ(factory->CreateRectangleGeometry(D2D1::RectF(l, t, r, b), &made), S_OK);
        return As(made.get());
    }
    Ref<ID2D1Geometry> Circle(FLOAT x, FLOAT y, FLOAT r)
    {
        Ref<ID2D1EllipseGeometry> made;
        EXPECT_EQ(factory->CreateEllipseGeometry(D2D1::Ellipse({x, y}, r, r), &made), S_OK);
        return As(made.get());
    }
    // A path written through the steps, closed; the path is answered as a geometry.
    Ref<ID2D1Geometry> Path(const std::function<void(ID2D1GeometrySink*)>& steps)
    {
        Ref<ID2D1PathGeometry> path;
        EXPECT_EQ(factory->CreatePathGeometry(&path), S_OK);
        Ref<ID2D1GeometrySink> sink;
        EXPECT_EQ(path->Open(&sink), S_OK);
        steps(sink.get());
        EXPECT_EQ(sink->Close(), S_OK);
        return As(path.get());
    }
    // A five-pointed star of ten corners around (cx, cy).
    Ref<ID2D1Geometry> Star(FLOAT cx, FLOAT cy, FLOAT outer, FLOAT inner)
    {
        return Path([=](ID2D1GeometrySink* sink) {
            std::vector<D2D1_POINT_2F> corners;
            for (int k = 0; k < 10; ++k) {
                // Starts straight up, as y grows downwards, and turns 36 degrees per corner, with
                // even corners on the outer radius and odd ones on the inner. For centre (50, 50)
                // and outer radius 40 the first corner is (50, 10).
                const double angle = -kPi / 2 + k * kPi / 5;
                const double r = k % 2 == 0 ? outer : inner;
                corners.push_back({FLOAT(cx + r * std::cos(angle)), FLOAT(cy + r * std::sin(angle))});
            }
            sink->BeginFigure(corners[0], D2D1_FIGURE_BEGIN_FILLED);
            // The first corner already opened the figure, so nine lines are added and closing the
            // figure draws the tenth edge.
            sink->AddLines(corners.data() + 1, 9);
            sink->EndFigure(D2D1_FIGURE_END_CLOSED);
        });
    }
    template <class T>
    static Ref<ID2D1Geometry> As(T* geometry)
    {
        Ref<ID2D1Geometry> base;
        EXPECT_EQ(geometry->QueryInterface(IID_PPV_ARGS(&base)), S_OK);
        return base;
    }
    // The area of a combination, through a path written by CombineWithGeometry.
    double CombinedArea(ID2D1Geometry* a, ID2D1Geometry* b, D2D1_COMBINE_MODE mode)
    {
        Ref<ID2D1PathGeometry> result;
        EXPECT_EQ(factory->CreatePathGeometry(&result), S_OK);
        Ref<ID2D1GeometrySink> sink;
        EXPECT_EQ(result->Open(&sink), S_OK);
        // Combining writes figures into the sink but leaves it open, so the caller has to close it
        // before the area can be read.
        EXPECT_EQ(a->CombineWithGeometry(b, mode, nullptr, 0.25f, sink.get()), S_OK);
        EXPECT_EQ(sink->Close(), S_OK);
        // Starts at -1 so that an area never written cannot pass for the zero that some
        // combinations expect.
        FLOAT area = -1;
        EXPECT_EQ(result->ComputeArea(nullptr, 0.25f, &area), S_OK);
        return area;
    }
};

// The sides are checked separately, so one failure does not hide the others. The 0.05 leaves room
// for float rounding and curve approximation.
void ExpectRect(const D2D1_RECT_F& r, double l, double t, double right, double b)
{
    EXPECT_NEAR(r.left, l, 0.05);
    EXPECT_NEAR(r.top, t, 0.05);
    EXPECT_NEAR(r.right, right, 0.05);
    EXPECT_NEAR(r.bottom, b, 0.05);
}

TEST_F(D2DGeometry, Bounds)
{
    D2D1_RECT_F r{};
    ASSERT_EQ(Rect(10, 20, 30, 50)->GetBounds(nullptr, &r), S_OK);
    ExpectRect(r, 10, 20, 30, 50);
    ASSERT_EQ(Circle(50, 50, 20)->GetBounds(nullptr, &r), S_OK);
    ExpectRect(r, 30, 30, 70, 70);
    // The left-hand matrix applies first. Rotation by 90 degrees takes (x, y) to (-y, x), so x
    // becomes -50 to -20 and y becomes 10 to 30; the translation then moves x to 50 to 80. In the
    // other order the rectangle would end up elsewhere.
    const D2D1_MATRIX_3X2_F turned = D2D1::Matrix3x2F::Rotation(90) * D2D1::Matrix3x2F::Translation(100, 0);
    ASSERT_EQ(Rect(10, 20, 30, 50)->GetBounds(&turned, &r), S_OK);
    ExpectRect(r, 50, 10, 80, 30);

    Ref<ID2D1RoundedRectangleGeometry> rounded;
    // The radii of 30 exceed half of either side, yet the bounds must remain those of the plain
    // rectangle.
    ASSERT_EQ(factory->CreateRoundedRectangleGeometry(D2D1::RoundedRect(D2D1::RectF(0, 0, 40, 20), 30, 30), &rounded), S_OK);
    ASSERT_EQ(rounded->GetBounds(nullptr, &r), S_OK);
    ExpectRect(r, 0, 0, 40, 20);

    Ref<ID2D1TransformedGeometry> moved;
    auto square = Rect(0, 0, 10, 10);
    const D2D1_MATRIX_3X2_F twice = D2D1::Matrix3x2F::Scale(2, 3);
    ASSERT_EQ(factory->CreateTransformedGeometry(square.get(), &twice, &moved), S_OK);
    ASSERT_EQ(moved->GetBounds(nullptr, &r), S_OK);
    ExpectRect(r, 0, 0, 20, 30);

    // A clockwise half circle from (0, 0) to (20, 0) bulges upwards; radii too small are scaled up.
    for (FLOAT radius : {10.0f, 1.0f}) {
        SCOPED_TRACE(radius);
        auto arc = Path([radius](ID2D1GeometrySink* sink) {
            sink->BeginFigure({0, 0}, D2D1_FIGURE_BEGIN_HOLLOW);
            sink->AddArc({{20, 0}, {radius, radius}, 0, D2D1_SWEEP_DIRECTION_CLOCKWISE, D2D1_ARC_SIZE_SMALL});
            sink->EndFigure(D2D1_FIGURE_END_OPEN);
        });
        ASSERT_EQ(arc->GetBounds(nullptr, &r), S_OK);
        ExpectRect(r, 0, -10, 20, 0);
    }

    auto empty = Path([](ID2D1GeometrySink*) {});
    ASSERT_EQ(empty->GetBounds(nullptr, &r), S_OK);
    EXPECT_GT(r.left, r.right) << "an empty geometry has empty bounds";
}

// The tolerance widens the shape: a point counts as inside when it is no further than that from
// the fill. At x = 30.5 the point is 0.5 beyond the rectangle, so it is outside at 0.25 and inside
// at 1.0. Near a corner the straight distance counts, and (9.6, 9.6) is 0.57 away.
TEST_F(D2DGeometry, FillContainsPointOnAndBesideEdges)
{
    auto rect = Rect(10, 10, 30, 30);
    auto circle = Circle(50, 50, 20);
    auto star = Star(50, 50, 40, 15);
    // The point (8, 2) lies within this triangle and at least 2 units from its edges, so only the
    // hollow start of the figure makes it count as outside.
    auto hollow = Path([](ID2D1GeometrySink* sink) {
        sink->BeginFigure({0, 0}, D2D1_FIGURE_BEGIN_HOLLOW);
        sink->AddLine({10, 0});
        sink->AddLine({10, 10});
        sink->EndFigure(D2D1_FIGURE_END_CLOSED);
    });
    // The table holds plain pointers, so the references above must stay alive for as long as it is
    // used.
    struct Case {
        ID2D1Geometry* geometry;
        D2D1_POINT_2F point;
        FLOAT tolerance;
        BOOL inside;
    } cases[] = {
        {rect.get(), {20, 20}, 0.25f, TRUE},   {rect.get(), {10, 20}, 0.25f, TRUE},
        {rect.get(), {30, 30}, 0.25f, TRUE},   {rect.get(), {30.2f, 20}, 0.25f, TRUE},
        {rect.get(), {30.5f, 20}, 0.25f, FALSE}, {rect.get(), {30.5f, 20}, 1.0f, TRUE},
        {rect.get(), {9.6f, 9.6f}, 0.25f, FALSE}, {circle.get(), {70, 50}, 0.25f, TRUE},
        {circle.get(), {70.6f, 50}, 0.25f, FALSE}, {circle.get(), {64.2f, 64.2f}, 0.25f, TRUE},
        {circle.get(), {65, 65}, 0.25f, FALSE}, {star.get(), {50, 50}, 0.25f, TRUE},
        {star.get(), {50, 11}, 0.25f, TRUE},   {star.get(), {20, 20}, 0.25f, FALSE},
        {hollow.get(), {8, 2}, 0.25f, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << " within " << c.tolerance);
        // Starts as the opposite of the expected answer, so a call that succeeds without writing
        // its result still fails the check.
        BOOL inside = !c.inside;
        ASSERT_EQ(c.geometry->FillContainsPoint(c.point, nullptr, c.tolerance, &inside), S_OK);
        EXPECT_EQ(inside, c.inside);
    }
    BOOL inside = FALSE;
    // The translation moves the rectangle to 30 to 50 on both axes, which takes in (45, 45);
    // unmoved, it ends at 30.
    ASSERT_EQ(rect->FillContainsPoint({45, 45}, D2D1::Matrix3x2F::Translation(20, 20), &inside), S_OK);
    EXPECT_TRUE(inside) << "the world transform moves the geometry";
}

TEST_F(D2DGeometry, FillModesOfASelfCrossingStar)
{
    // The five-pointed star drawn as one crossing line: its middle is covered twice.
    for (D2D1_FILL_MODE mode : {D2D1_FILL_MODE_ALTERNATE, D2D1_FILL_MODE_WINDING}) {
        auto star = Path([mode](ID2D1GeometrySink* sink) {
            // The fill mode has to be set before the figure begins; inside one it puts the sink
            // into its error state, as MisusedSinksAnswerWrongState shows.
            sink->SetFillMode(mode);
            std::vector<D2D1_POINT_2F> points;
            for (int k = 0; k < 5; ++k) {
                // Steps of 144 degrees skip every second tip, so the outline goes round the centre
                // twice. Counting crossings gives an even number there and leaves it empty, while
                // the winding number of 2 fills it.
                const double angle = -kPi / 2 + k * 4 * kPi / 5;
                points.push_back({FLOAT(50 + 40 * std::cos(angle)), FLOAT(50 + 40 * std::sin(angle))});
            }
            sink->BeginFigure(points[0], D2D1_FIGURE_BEGIN_FILLED);
            sink->AddLines(points.data() + 1, 4);
            sink->EndFigure(D2D1_FIGURE_END_CLOSED);
        });
        BOOL inside = FALSE;
        ASSERT_EQ(star->FillContainsPoint({50, 52}, nullptr, 0.25f, &inside), S_OK);
        EXPECT_EQ(inside, mode == D2D1_FILL_MODE_WINDING) << mode;
    }
}

// The table mixes partial overlaps with harder arrangements: disjoint shapes, coincident outlines,
// and a shape wholly inside another, which must either vanish or become a hole.
TEST_F(D2DGeometry, CombinedAreasMatchTheAnalyticOnes)
{
    const double r = 10, d = 10;  // two circles of radius 10, centres 10 apart
    // The lens shared by the two circles is two circular segments: 200 * acos(0.5) - 5 * sqrt(300)
    // = 209.44 - 86.60 = 122.84. With a circle of 314.16, the union should be 505.48.
    const double lens = 2 * r * r * std::acos(d / (2 * r)) - d / 2 * std::sqrt(4 * r * r - d * d);
    const double circle = kPi * r * r;
    // The star splits into ten triangles around its centre, each 1/2 * 40 * 15 * sin(36 degrees),
    // which makes 1763.4 in all.
    const double starArea = 5 * 40 * 15 * std::sin(kPi / 5);
    auto a = Rect(0, 0, 20, 20), b = Rect(10, 10, 30, 30);
    auto c1 = Circle(0, 0, 10), c2 = Circle(10, 0, 10);
    // The first and third stars are separate objects with equal corners, so combining them makes
    // every edge coincide. The second spans x from about 162 to 238 and cannot touch the first.
    auto s1 = Star(50, 50, 40, 15), s2 = Star(200, 50, 40, 15), s3 = Star(50, 50, 40, 15);
    auto cover = Rect(0, 0, 100, 100);
    struct Case {
        const char* name;
        ID2D1Geometry* a;
        ID2D1Geometry* b;
        D2D1_COMBINE_MODE mode;
        double area;
        double perimeter;  // of the result, for the flattening's allowance
    } cases[] = {
        {"rect union", a.get(), b.get(), D2D1_COMBINE_MODE_UNION, 700, 120},
        {"rect intersect", a.get(), b.get(), D2D1_COMBINE_MODE_INTERSECT, 100, 40},
        {"rect xor", a.get(), b.get(), D2D1_COMBINE_MODE_XOR, 600, 160},
        {"rect exclude", a.get(), b.get(), D2D1_COMBINE_MODE_EXCLUDE, 300, 80},
        {"circle union", c1.get(), c2.get(), D2D1_COMBINE_MODE_UNION, 2 * circle - lens, 4 * kPi * r},
        {"circle intersect", c1.get(), c2.get(), D2D1_COMBINE_MODE_INTERSECT, lens, 4 * kPi * r},
        {"circle xor", c1.get(), c2.get(), D2D1_COMBINE_MODE_XOR, 2 * circle - 2 * lens, 4 * kPi * r},
        {"circle exclude", c1.get(), c2.get(), D2D1_COMBINE_MODE_EXCLUDE, circle - lens, 4 * kPi * r},
        {"stars apart union", s1.get(), s2.get(), D2D1_COMBINE_MODE_UNION, 2 * starArea, 0},
        {"stars apart intersect", s1.get(), s2.get(), D2D1_COMBINE_MODE_INTERSECT, 0, 0},
        {"star with itself", s1.get(), s3.get(), D2D1_COMBINE_MODE_INTERSECT, starArea, 0},
        {"star xor itself", s1.get(), s3.get(), D2D1_COMBINE_MODE_XOR, 0, 0},
        {"star less a cover", s1.get(), cover.get(), D2D1_COMBINE_MODE_EXCLUDE, 0, 0},
        {"cover less a star", cover.get(), s1.get(), D2D1_COMBINE_MODE_EXCLUDE, 10000 - starArea, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Polygons lose at most the tolerance along their outline; straight edges are exact.
        EXPECT_NEAR(CombinedArea(c.a, c.b, c.mode), c.area, 0.25 * c.perimeter + 0.5);
    }
}

TEST_F(D2DGeometry, CombineTakesTheInputTransform)
{
    auto a = Rect(0, 0, 20, 20);
    auto b = Rect(0, 0, 20, 20);
    Ref<ID2D1PathGeometry> result;
    ASSERT_EQ(factory->CreatePathGeometry(&result), S_OK);
    Ref<ID2D1GeometrySink> sink;
    ASSERT_EQ(result->Open(&sink), S_OK);
    // The transform puts the second square at 15 to 35, which leaves a strip from 15 to 20.
    // Ignoring it would give the full 0 to 20.
    const D2D1_MATRIX_3X2_F moved = D2D1::Matrix3x2F::Translation(15, 0);
    ASSERT_EQ(a->CombineWithGeometry(b.get(), D2D1_COMBINE_MODE_INTERSECT, &moved, 0.25f, sink.get()), S_OK);
    ASSERT_EQ(sink->Close(), S_OK);
    D2D1_RECT_F r{};
    ASSERT_EQ(result->GetBounds(nullptr, &r), S_OK);
    ExpectRect(r, 15, 0, 20, 20);
    UINT32 figures = 0;
    ASSERT_EQ(result->GetFigureCount(&figures), S_OK);
    EXPECT_EQ(figures, 1u);
}

// The sink's writing methods return nothing, so a mistake made in the middle only shows when Close
// answers D2DERR_WRONG_STATE. The second half follows one path through its whole cycle and checks
// what is refused at each stage.
TEST_F(D2DGeometry, MisusedSinksAnswerWrongState)
{
    struct Case {
        const char* name;
        // Plain function pointers suffice because these lambdas capture nothing.
        void (*steps)(ID2D1GeometrySink*);
    } cases[] = {
        {"figure begun twice",
         [](ID2D1GeometrySink* s) {
             s->BeginFigure({0, 0}, D2D1_FIGURE_BEGIN_FILLED);
             s->BeginFigure({1, 1}, D2D1_FIGURE_BEGIN_FILLED);
             s->EndFigure(D2D1_FIGURE_END_CLOSED);
         }},
        {"line outside a figure", [](ID2D1GeometrySink* s) { s->AddLine({3, 3}); }},
        {"end without a figure", [](ID2D1GeometrySink* s) { s->EndFigure(D2D1_FIGURE_END_OPEN); }},
        {"closed with a figure open",
         [](ID2D1GeometrySink* s) {
             s->BeginFigure({0, 0}, D2D1_FIGURE_BEGIN_FILLED);
             s->AddLine({3, 3});
         }},
        {"fill mode inside a figure",
         [](ID2D1GeometrySink* s) {
             s->BeginFigure({0, 0}, D2D1_FIGURE_BEGIN_FILLED);
             s->SetFillMode(D2D1_FILL_MODE_WINDING);
             s->EndFigure(D2D1_FIGURE_END_CLOSED);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<ID2D1PathGeometry> path;
        ASSERT_EQ(factory->CreatePathGeometry(&path), S_OK);
        Ref<ID2D1GeometrySink> sink;
        ASSERT_EQ(path->Open(&sink), S_OK);
        c.steps(sink.get());
        EXPECT_EQ(sink->Close(), D2DERR_WRONG_STATE);
        D2D1_RECT_F r{};
        EXPECT_EQ(path->GetBounds(nullptr, &r), D2DERR_WRONG_STATE) << "a failed path stays unusable";
    }

    Ref<ID2D1PathGeometry> path;
    ASSERT_EQ(factory->CreatePathGeometry(&path), S_OK);
    UINT32 count = 0;
    EXPECT_EQ(path->GetFigureCount(&count), D2DERR_WRONG_STATE) << "not yet written";
    Ref<ID2D1GeometrySink> sink;
    ASSERT_EQ(path->Open(&sink), S_OK);
    Ref<ID2D1GeometrySink> second;
    EXPECT_EQ(path->Open(&second), D2DERR_WRONG_STATE);
    D2D1_RECT_F r{};
    EXPECT_EQ(path->GetBounds(nullptr, &r), D2DERR_WRONG_STATE) << "still open";
    sink->BeginFigure({0, 0}, D2D1_FIGURE_BEGIN_FILLED);
    // The curve's height is 30 * t * (1 - t), which peaks at 7.5 for t = 0.5, while its control
    // points reach 10. The quadratic coming back has height -20 * t * (1 - t) and dips to -5.
    // Bounds taken from control points would therefore fail.
    const D2D1_BEZIER_SEGMENT curve{{5, 10}, {15, 10}, {20, 0}};
    sink->AddBezier(curve);
    const D2D1_QUADRATIC_BEZIER_SEGMENT back{{10, -10}, {0, 0}};
    sink->AddQuadraticBezier(&back);
    // The second curve already ends at the start point, so closing adds no segment and the count
    // below stays at 2.
    sink->EndFigure(D2D1_FIGURE_END_CLOSED);
    EXPECT_EQ(sink->Close(), S_OK);
    EXPECT_EQ(sink->Close(), D2DERR_WRONG_STATE) << "a sink closes once";
    sink->BeginFigure({50, 50}, D2D1_FIGURE_BEGIN_FILLED);  // ignored after closing
    ASSERT_EQ(path->GetFigureCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    ASSERT_EQ(path->GetSegmentCount(&count), S_OK);
    EXPECT_EQ(count, 2u);
    ASSERT_EQ(path->GetBounds(nullptr, &r), S_OK);
    EXPECT_NEAR(r.bottom, 7.5, 0.1) << "the cubic's extreme";
    EXPECT_NEAR(r.top, -5, 0.1) << "the quadratic's extreme";
}

// The squares overlap in a strip 5 wide and 10 high. Winding counts that strip once, giving 100 +
// 100 - 50 = 150; alternate leaves it out altogether, giving 100. The probed point is 2.5 from the
// strip's sides, well beyond the tolerance.
TEST_F(D2DGeometry, GroupsAndTransformsKeepTheirSources)
{
    auto a = Rect(0, 0, 10, 10);
    auto b = Rect(5, 0, 15, 10);
    ID2D1Geometry* sources[] = {a.get(), b.get()};
    for (D2D1_FILL_MODE mode : {D2D1_FILL_MODE_ALTERNATE, D2D1_FILL_MODE_WINDING}) {
        Ref<ID2D1GeometryGroup> group;
        ASSERT_EQ(factory->CreateGeometryGroup(mode, sources, 2, &group), S_OK);
        EXPECT_EQ(group->GetSourceGeometryCount(), 2u);
        BOOL inside = FALSE;
        ASSERT_EQ(group->FillContainsPoint({7.5f, 5}, nullptr, 0.25f, &inside), S_OK);
        EXPECT_EQ(inside, mode == D2D1_FILL_MODE_WINDING) << "the overlap is covered twice";
        FLOAT area = 0;
        ASSERT_EQ(group->ComputeArea(nullptr, 0.25f, &area), S_OK);
        EXPECT_NEAR(area, mode == D2D1_FILL_MODE_WINDING ? 150 : 100, 0.5);
    }
    // The array itself is valid and its length is 1, so the null entry is what must be refused.
    ID2D1Geometry* nothing[] = {nullptr};
    Ref<ID2D1GeometryGroup> bad;
    EXPECT_EQ(factory->CreateGeometryGroup(D2D1_FILL_MODE_WINDING, nothing, 1, &bad), E_INVALIDARG);
}

}  // namespace
}  // namespace marlevo::d2d_test
