/*
 * Draws circular gauges through a recording graphics manager and checks what comes out: the logged
 * drawing calls, the geometry built for pointers, bands and frames, and the tick and label arrays
 * a layout leaves in the scale. Reading the log with TakeLog also empties it, so a test takes it
 * once per drawing and keeps the copy. The dials start out as 200 x 200, which puts their centre
 * at (100, 100); y grows downwards, so a point straight above the centre at radius r has y = 100 -
 * r.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingGraphicsManager.h"
#include "toolkit/gauges/KTCircularGaugeImpl.h"

namespace {

constexpr int kAllFeatures = 63;

// A recording manager in a drawing pass with the given feature flags.
struct DrawCanvas {
    explicit DrawCanvas(int features)
    {
        // The features are set before the pass begins, and whatever the setup logged is thrown
        // away so that counts start at zero.
        gm.SetCaps(features);
        gm.BindDC(reinterpret_cast<CDC*>(&gm));
        gm.BeginDraw();
        gm.TakeLog();
    }
    // The drawing lines of the log, without the release of resources.
    std::vector<std::string> Drawn()
    {
        // Leaving out the releases lets two passes that draw the same compare equal even when they
        // free different resources.
        std::vector<std::string> drawn;
        for (std::string& line : gm.TakeLog())
            if (!line.starts_with("Destroy")) drawn.push_back(line);
        return drawn;
    }
    // The match is by prefix: "DrawText" counts each text, while "DrawText "0"" with its closing
    // quote counts the label 0 alone.
    int Count(const std::vector<std::string>& log, const std::string& prefix) const
    {
        int count = 0;
        for (const std::string& line : log)
            if (line.starts_with(prefix)) ++count;
        return count;
    }
    RecordingGraphicsManager gm;
};

struct DrawnDial : CKTCircularGaugeImpl {
    // Without the cache the frame, ticks and labels reach the log directly instead of going into
    // an image.
    explicit DrawnDial(BOOL cache = FALSE)
    {
        SetRect(CKTRect(0, 200, 0, 200));
        SetImageCache(cache);
    }
};

double Distance(const CKTPoint& a, const CKTPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

TEST(KTCircularGaugeDraw, TheStaticLayerIsCachedAndAValueChangeKeepsIt)
{
    DrawCanvas canvas(0);
    DrawnDial dial(TRUE);
    dial.OnDraw(&canvas.gm, dial.GetRect(), CKTBaseVisualObject::kDrawAll);
    ASSERT_TRUE(dial.HasCacheImage());
    const std::vector<std::string> first = canvas.Drawn();
    EXPECT_EQ(canvas.Count(first, "FillEllipse"), 1) << "only the cap: the frame went into the cache";
    EXPECT_EQ(canvas.Count(first, "DrawText"), 0);

    dial.OnDraw(&canvas.gm, dial.GetRect(), CKTBaseVisualObject::kDrawAll);
    EXPECT_EQ(canvas.Drawn(), first) << "the cached image and the same dynamic layer";
    ASSERT_TRUE(dial.SetValue(70));
    EXPECT_TRUE(dial.HasCacheImage()) << "a value change keeps the cache";
    EXPECT_FALSE(dial.IsDirty());
    dial.SetCapSize(20);
    EXPECT_FALSE(dial.HasCacheImage()) << "a change of the static layer drops it";

    // Left and right are both 10, so the width is 0. The log is emptied after the setters, so that
    // lines they may have caused do not count against this drawing.
    dial.SetRect(CKTRect(10, 10, 0, 200));
    canvas.gm.TakeLog();
    dial.OnDraw(&canvas.gm, dial.GetRect(), CKTBaseVisualObject::kDrawAll);
    EXPECT_TRUE(canvas.gm.TakeLog().empty()) << "an empty rectangle draws nothing";
}

TEST(KTCircularGaugeDraw, FrameFaceTicksLabelsAndCap)
{
    struct Case {
        int features;
        int ellipseOutlines;  // frame, face and cap outlines
        const char* why;
    } cases[] = {
        {0, 6, "GDI at ratio 1: frame, face and cap outlines doubled by a 1-unit inner line"},
        {kAllFeatures, 3, "no doubling; the inverse frame ring's outline instead of the face's"},
    };
    for (const Case& c : cases) {
        DrawCanvas canvas(c.features);
        DrawnDial dial;
        dial.OnDraw(&canvas.gm, dial.GetRect(), CKTBaseVisualObject::kDrawAll);
        const std::vector<std::string> log = canvas.gm.TakeLog();
        EXPECT_EQ(canvas.Count(log, "DrawEllipse"), c.ellipseOutlines) << c.why;
        // 0 to 100 in steps of 5 makes 100/5 + 1 = 21 ticks; each second one is major and
        // labelled, which gives the 11 texts 0, 10 ... 100.
        EXPECT_EQ(canvas.Count(log, "DrawLine"), 21 + 3) << "21 line ticks and the needle's three edges: " << c.why;
        EXPECT_EQ(canvas.Count(log, "DrawText"), 11) << c.why;
        EXPECT_EQ(canvas.Count(log, "DrawText \"0\""), 1) << c.why;
        EXPECT_EQ(canvas.Count(log, "DrawText \"100\""), 1) << c.why;
        EXPECT_EQ(canvas.Count(log, "FillPolygon") + canvas.Count(log, "FillGeometry"), c.features != 0 ? 2 : 1)
            << "the needle, and its shadow only with shadows: " << c.why;
        // 200/2 - 1 = 99 is R0; two frame sizes of 5 leave 89.
        EXPECT_EQ(dial.GetScaleRadius(), 89.0) << "R0 99 less twice the frame";
    }
}

TEST(KTCircularGaugeTicks, WalkTable)
{
    struct Case {
        double finish;
        double step;
        BOOL closed;
        int ticks;
        int labels;
        const char* why;
    } cases[] = {
        {100, 5, FALSE, 21, 11, "the default scale"},
        {100, 10, TRUE, 10, 5, "closed: the tick at the start is skipped, 100 is drawn"},
        {97, 5, FALSE, 20, 11, "95 is the last tick, major and labelled"},
        {100, 1e-9, FALSE, 0, 0, "a walk beyond 10,000 steps draws nothing"},
    };
    // The closed scale draws 10, 20 ... 100, ten ticks, and labels 20, 40 ... 100, since 0 and 100
    // share one angle. With finish 97 the ticks 0 ... 95 are 20; the majors 0, 10 ... 90 give ten
    // labels and the last tick adds the eleventh. A step of 1e-9 would need 1e11 steps, and the
    // walk is dropped as a whole, without even a first tick.
    for (const Case& c : cases) {
        DrawCanvas canvas(0);
        DrawnDial dial;
        if (c.closed)
            dial.SetClosedScale(0, c.finish, 90);
        else
            dial.SetRange(0, c.finish);
        dial.SetStep(c.step);
        if (c.closed) dial.SetMajorTickMarkStep(2);
        // The needle's edges are DrawLine calls as well, so pointer and cap are taken away before
        // lines are counted as ticks.
        dial.RemovePointer(0);
        dial.SetCapSize(0);
        dial.GetScale(0)->m_dblOffsetFromFrame = 5;
        dial.OnDraw(&canvas.gm, dial.GetRect(), CKTBaseVisualObject::kDrawStatic);
        const std::vector<std::string> log = canvas.gm.TakeLog();
        EXPECT_EQ(canvas.Count(log, "DrawLine"), c.ticks) << c.why;
        EXPECT_EQ(canvas.Count(log, "DrawText"), c.labels) << c.why;
        if (c.finish == 97) EXPECT_EQ(canvas.Count(log, "DrawText \"95\""), 1) << c.why;
    }
    // A major step that rounds to 0 marks the first and last ticks only.
    DrawCanvas canvas(0);
    DrawnDial dial;
    dial.SetMajorTickMarkStep(0.3);
    dial.OnDraw(&canvas.gm, dial.GetRect(), CKTBaseVisualObject::kDrawStatic);
    EXPECT_EQ(canvas.Count(canvas.gm.TakeLog(), "DrawText"), 2);
}

TEST(KTCircularGaugePointers, LengthsWidthsAndShadows)
{
    DrawnDial dial;
    ASSERT_TRUE(dial.SetValue(50));  // straight up from (100, 100)
    struct Case {
        double size;
        double tipY;
        const char* why;
    } lengths[] = {
        {0.0, 30, "up to the minor ticks: 80 - (5 + 5)"},
        {0.3, 60, "below one half: half the radius"},
        {1.7, 20, "above 1: the whole radius"},
    };
    for (const auto& c : lengths) {
        // The size is a fraction of the radius 80. 0 stops at the inner end of the minor ticks, 80
        // - 10 = 70 from the centre, so y = 30; 0.3 is raised to 0.5, 40 long, y = 60; 1.7 is cut
        // to 1, y = 20. Index 2 is the needle's tip.
        dial.GetCircularPointer(0)->m_dblSize = c.size;
        CKTPointsArray points;
        dial.CreatePointerPoints(80, points, 0, FALSE);
        ASSERT_EQ(points.GetSize(), 3) << c.why;
        EXPECT_NEAR(points[2].x, 100, 1e-9) << c.why;
        EXPECT_NEAR(points[2].y, c.tipY, 1e-9) << c.why;
    }
    struct Width {
        int style;
        double width;
        int points;
        const char* why;
    } widths[] = {
        {CKTCircularGaugePointer::Rect, 1, 2, "narrower than 2: a line"},
        {CKTCircularGaugePointer::Rect, 3, 4, "a quadrilateral"},
        {CKTCircularGaugePointer::Arrow, 4, 5, "arrow"},
        {CKTCircularGaugePointer::WideArrow, 4, 7, "wide arrow"},
        {CKTCircularGaugePointer::TriangleMarker, 0, 3, "triangle marker"},
        {CKTCircularGaugePointer::RectMarker, 0, 4, "square marker"},
        {CKTCircularGaugePointer::CircleMarker, 0, 2, "circle: centre and radii"},
        {CKTCircularGaugePointer::DiamondMarker, 0, 4, "diamond"},
        {8, 0, 0, "no such style"},
    };
    for (const Width& c : widths) {
        dial.ModifyPointer(0, CKTCircularGaugePointer(c.style, 0.5, c.width));
        CKTPointsArray points;
        // The number of points tells the shapes apart. For the circle marker they are not corners
        // but a centre and a pair of radii, and an unknown style leaves the array empty without an
        // error.
        dial.CreatePointerPoints(80, points, 0, FALSE);
        EXPECT_EQ(points.GetSize(), c.points) << c.why;
    }
    // Straight up casts a straight shadow; pointing right, 0.05 lower.
    dial.ModifyPointer(0, CKTCircularGaugePointer(CKTCircularGaugePointer::Needle, 1.0));
    CKTPointsArray points;
    CKTPointsArray shadow;
    dial.CreatePointerPoints(80, points, 0, FALSE);
    dial.CreatePointerPoints(80, shadow, 0, TRUE);
    EXPECT_EQ(Distance(points[2], shadow[2]), 0.0);
    dial.SetScaleAngles(180, 0);  // 50 points at 90, 100 points right
    ASSERT_TRUE(dial.SetValue(100));
    points.RemoveAll();
    shadow.RemoveAll();
    dial.CreatePointerPoints(80, points, 0, FALSE);
    dial.CreatePointerPoints(80, shadow, 0, TRUE);
    // The shadow is turned by 0.05 radians: at length 80 the tip drops by 80 * sin(0.05), about 4
    // units, and down is the greater y.
    EXPECT_NEAR(shadow[2].y - points[2].y, 80 * std::sin(0.05), 1e-9) << "turned towards the bottom";
    bool thrown = false;
    // MFC throws by pointer and leaves the deletion to the catcher, hence the written-out catch:
    // EXPECT_THROW would not call Delete.
    try {
        dial.CreatePointerPoints(80, points, 5, FALSE);
    } catch (CInvalidArgException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown) << "a bad pointer index";
}

TEST(KTCircularGaugeDraw, BandsLevelBarsCapAndShapeArea)
{
    DrawnDial dial;
    const CKTPoint centre(100, 100);
    CKTComplexGeometry band;
    // The band covers 0 to 50 with start width 0 and finish width 5. Its outer radius is 89 - 1 =
    // 88; the 0 selects the default width 15, so the inner edge runs from radius 73 at the start
    // to 83 at the finish.
    ASSERT_TRUE(dial.CreateRangeGeometry(centre, 89, band, 0, 50, 0, 5, 0, 0));
    ASSERT_EQ(band.GetSegmentCount(), 6u);
    EXPECT_NEAR(Distance(band.GetSegment(5).GetEndPoint(), centre), 88 - 15, 1e-9)
        << "start width 0 is the major tick plus the offset";
    EXPECT_NEAR(Distance(band.GetSegment(2).GetEndPoint(), centre), 88 - 5, 1e-9);
    EXPECT_NEAR(Distance(band.GetSegment(4).GetEndPoint(), centre), 88 - 15, 1e-9)
        << "the inner edge narrows along its arc, with no step at the start end";
    CKTComplexGeometry outside;
    EXPECT_FALSE(dial.CreateRangeGeometry(centre, 89, outside, 0, 150, 0, 0, 0, 0));

    CKTComplexGeometry bar;
    EXPECT_FALSE(dial.CreateLevelBarGeometry(centre, 89, TRUE, bar, 0, 0, 0, 0)) << "at the start: nothing";
    dial.SetClosedScale(0, 100, 90);
    // On a closed scale 0 and 100 have the same angle, so a sweep taken from the angles alone
    // would be nothing. The value at the finish counts as a full turn: a ring of radius 89 is 178
    // wide.
    ASSERT_TRUE(dial.CreateLevelBarGeometry(centre, 89, TRUE, bar, 0, 0, 0, 100));
    CKTRect bounds;
    DrawCanvas canvas(0);
    canvas.gm.GetGeometryBounds(bar, bounds);
    EXPECT_NEAR(bounds.Width(), 178, 1.5) << "the finish of a closed scale fills the whole ring";

    struct Cap {
        double size;
        int fills;
    } caps[] = {{2, 0}, {2.5, 1}};
    // A cap of 2 is left out and one of 2.5 is drawn with that radius. With the pointer gone the
    // cap is the first thing logged, which log[0] relies on.
    for (const Cap& c : caps) {
        DrawCanvas pass(0);
        DrawnDial plain;
        plain.RemovePointer(0);
        plain.SetCapSize(c.size);
        plain.OnDraw(&pass.gm, plain.GetRect(), CKTBaseVisualObject::kDrawDynamic);
        const std::vector<std::string> log = pass.gm.TakeLog();
        EXPECT_EQ(pass.Count(log, "FillEllipse"), c.fills) << c.size;
        if (c.fills == 1) EXPECT_NE(log[0].find("r=2.5"), std::string::npos) << log[0];
    }

    // 270 degrees close with a chord, 90 with an apex behind the centre;
    // a sweep of nothing is a circle.
    struct Shape {
        double start;
        double finish;
        std::size_t segments;
    } shapes[] = {{225, -45, 2}, {135, 45, 3}, {90, 90, 2}};
    // 225 to -45 sweeps 270 degrees: one arc and the chord, 2 segments. 135 to 45 sweeps 90: the
    // arc and two sides meeting at the apex, 3 segments.
    for (const Shape& c : shapes) {
        DrawnDial fan;
        fan.SetShapeArea(TRUE);
        fan.SetScaleAngles(c.start, c.finish);
        CKTComplexGeometry frame;
        ASSERT_TRUE(fan.CreateShapeAreaGeometry(centre, 90, frame, FALSE));
        EXPECT_EQ(frame.GetSegmentCount(), c.segments) << c.start;
        EXPECT_TRUE(frame.IsFinite()) << c.start;
    }
}

TEST(KTCircularGaugeTicks, TickBrushPrecedence)
{
    DrawCanvas canvas(0);
    DrawnDial dial;
    CKTBrush red(CKTColor(1, 0, 0));
    dial.AddColoredRange(40, 60, CKTBrush(), CKTBrush(), 0, 0, 0, 0, CKTBrush(), red);
    const CKTBrush blue(CKTColor(0, 0, 1));
    struct Case {
        double value;
        bool given;
        const char* colour;
        const char* why;
    } cases[] = {
        {50, true, "#FF0000", "inside a range with a tick brush: the range's"},
        {20, true, "#0000FF", "outside: the brush given"},
        {20, false, "#708090", "none given: the gauge's tick outline"},
    };
    for (const Case& c : cases) {
        // The brush comes from three sources in turn: the coloured range over the value, then the
        // argument, then the gauge's own outline. An empty CKTBrush counts as none given. Calling
        // DrawTickMark directly gives one log line per tick.
        dial.DrawTickMark(&canvas.gm, CKTPoint(0, 0), CKTPoint(10, 0), CKTGaugeScaleObject::kTickLine, TRUE, c.value, 0,
                          0, CKTBrush(), c.given ? blue : CKTBrush());
        const std::vector<std::string> log = canvas.Drawn();
        ASSERT_EQ(log.size(), 1u) << c.why;
        EXPECT_NE(log[0].find(c.colour), std::string::npos) << c.why << ": " << log[0];
    }
}

namespace {

// A dial whose labels all measure 20 x 10 and whose scale 0 has a major
// tick (10 long) at the top, minor ticks 4 long, frame size 5.
struct LabelledDial : CKTCircularGaugeImpl {
    LabelledDial()
    {
        SetRect(CKTRect(0, 200, 0, 200));
        SetFrameSize(5);
        // From 90 to -90 the scale runs clockwise from the top to the bottom, so the first tick
        // stands at x = 100 and its radii can be read off as y.
        SetScaleAngles(90, -90);
        SetScaleOffsetFromFrame(0);
        SetTickMarkSize(10, TRUE);
        SetTickMarkSize(4, FALSE);
    }
    // A fixed size keeps the label boxes independent of fonts.
    CKTSize GetTickMarkLabelSize(CKTGraphicsManager*, const CString&, const CKTTextFormat&) override
    {
        return CKTSize(20, 10);
    }
    CKTCircularGaugeScale& Scale() { return *GetScale(0); }
    // Lays scale 0 out round (100, 100) with radius 100, afresh.
    void LayOut(RecordingGraphicsManager& gm)
    {
        // The old shape goes first, so index 0 of the tick and label arrays is the top tick of
        // this layout.
        Scale().ResetShape();
        DrawScale(&gm, 0, CKTPoint(100, 100), 100);
    }
};

// The tick polygons as drawn, their points in order.
struct PolygonCanvas : RecordingGraphicsManager {
    PolygonCanvas()
    {
        BindDC(reinterpret_cast<CDC*>(this));
        BeginDraw();
    }
    void DrawPolygon(const CKTPointsArray& points, const CKTBrush& fill, const CKTBrush& outline, double width,
                     const CKTStrokeStyle* style) override
    {
        std::vector<CKTPoint> polygon;
        for (INT_PTR i = 0; i < points.GetSize(); ++i) polygon.push_back(points[i]);
        polygons.push_back(polygon);
        RecordingGraphicsManager::DrawPolygon(points, fill, outline, width, style);
    }
    std::vector<std::vector<CKTPoint>> polygons;
};

}  // namespace

// The first label's box (the top tick: the outward direction is up) for
// each combination of outer layout (K), labels outside (O), rotated (R)
// and equidistant (Q) labels. Ticks run from radius 99 (73 with labels
// outside: less the frame band 6 and the label extent 20); the label
// band is 6 + 20; a box beside its tick keeps 5 units from its end.
TEST(KTCircularGaugeDraw, LabelRectangleRules)
{
    const struct {
        BOOL outerLayout, outside, rotate, equidistant;
        double top;
        const char* why;
    } cases[] = {
        {FALSE, FALSE, FALSE, FALSE, 16, "inside: 5 below the inner end (y 11)"},
        {TRUE, TRUE, FALSE, FALSE, 12, "outer layout, outside: 5 above the outer end (y 27)"},
        {FALSE, TRUE, FALSE, FALSE, 9, "outside only: half the band beyond the outer end"},
        {TRUE, FALSE, FALSE, FALSE, 9, "outer layout only: half the band (6, no label extent) inside the inner end"},
        {FALSE, FALSE, TRUE, FALSE, 19, "rotated, inside: half the band inside the inner end"},
        {FALSE, FALSE, FALSE, TRUE, 19, "equidistant, inside: as rotated"},
        {TRUE, TRUE, FALSE, TRUE, 9, "equidistant, outer layout, outside: half the band beyond"},
        {FALSE, TRUE, TRUE, FALSE, 9, "rotated, outside: half the band beyond"},
    };
    // The rows that keep 5 units fix the box's near edge: 11 + 5 = 16, or 27 - 5 - 10 = 12. The
    // rows with half the band fix its centre, and the top lies half the height, 5, above that: 27
    // - 13 - 5 = 9, 11 + 13 - 5 = 19, and for the band of 6 alone 11 + 3 - 5 = 9.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        RecordingGraphicsManager gm;
        LabelledDial dial;
        dial.SetOuterScaleLayout(c.outerLayout);
        dial.SetLabelsOutside(c.outside);
        dial.Scale().m_bRotateLabels = c.rotate;
        dial.Scale().m_bEquidistantLabels = c.equidistant;
        dial.LayOut(gm);
        ASSERT_GT(dial.Scale().m_arLabelRects.GetSize(), 0);
        const CKTRect box = dial.Scale().m_arLabelRects[0];
        EXPECT_NEAR(box.left, 90.0, 1e-9);
        EXPECT_NEAR(box.right, 110.0, 1e-9);
        EXPECT_NEAR(box.top, c.top, 1e-9);
        EXPECT_NEAR(box.bottom, c.top + 10.0, 1e-9);
    }
}

// Where a minor tick (4 long, majors 10) starts, by its position and the
// layout: at the majors' outer end, centred on them or at their inner end;
// in the outer layout measured from the majors' inner end outwards.
TEST(KTCircularGaugeDraw, MinorTickOffsets)
{
    const struct {
        int position;
        BOOL outerLayout;
        double from;
    } cases[] = {
        {0, FALSE, 99}, {1, FALSE, 96}, {2, FALSE, 93}, {0, TRUE, 93}, {1, TRUE, 96}, {2, TRUE, 99},
    };
    // The major runs from 99 to 89 and the minor is 4 long. Position 0 starts at 99, position 1 at
    // 99 - (10 - 4)/2 = 96 and position 2 at 99 - 6 = 93, where both ticks end at 89. The outer
    // layout swaps 0 and 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.position) + (c.outerLayout ? " outer layout" : ""));
        RecordingGraphicsManager gm;
        LabelledDial dial;
        dial.SetOuterScaleLayout(c.outerLayout);
        dial.SetMinorTickMarkPosition(c.position);
        dial.LayOut(gm);
        const CKTCircularGaugeScale& scale = dial.Scale();
        ASSERT_GT(scale.m_arTickMarksOuter.GetSize(), 1);
        EXPECT_NEAR(Distance(scale.m_arTickMarksOuter[0], CKTPoint(100, 100)), 99.0, 1e-9) << "the major";
        EXPECT_NEAR(Distance(scale.m_arTickMarksOuter[1], CKTPoint(100, 100)), c.from, 1e-9);
        EXPECT_NEAR(Distance(scale.m_arTickMarksInner[1], CKTPoint(100, 100)), c.from - 4.0, 1e-9);
    }
}

// The tick polygons' corners in order, for the top tick (outer end at
// (100, 1), inner end at (100, 11)); p is half the width to the right.
TEST(KTCircularGaugeDraw, TickPolygonVertexOrder)
{
    const struct {
        int style;
        double half;  // half the width: 2/3 of 10 for a major triangle, 10/4 for a box
        std::vector<CKTPoint> unit;  // corners as (x in half widths, y)
    } cases[] = {
        {CKTGaugeScaleObject::kTickTriangle, 10.0 / 3.0, {{0, 11}, {-1, 1}, {1, 1}}},
        {CKTGaugeScaleObject::kTickBox, 10.0 / 8.0, {{1, 11}, {-1, 11}, {-1, 1}, {1, 1}}},
        {CKTGaugeScaleObject::kTickTriangleInv, 10.0 / 3.0, {{-1, 11}, {1, 11}, {0, 1}}},
    };
    // For the triangle the half width 10/3 gives (100, 11), (96.67, 1), (103.33, 1): the apex
    // points at the centre, and the inverse style puts it at the outer end.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        PolygonCanvas gm;
        LabelledDial dial;
        dial.SetTickMarkStyle(c.style, TRUE, -1, 0);
        dial.SetTextLabelFormat("");
        dial.LayOut(gm);
        ASSERT_FALSE(gm.polygons.empty());
        const std::vector<CKTPoint>& first = gm.polygons.front();
        ASSERT_EQ(first.size(), c.unit.size());
        for (std::size_t i = 0; i < first.size(); ++i) {
            EXPECT_NEAR(first[i].x, 100.0 + c.unit[i].x * c.half, 1e-9) << i;
            EXPECT_NEAR(first[i].y, c.unit[i].y, 1e-9) << i;
        }
    }
}

// A step lost in the precision of the scale's values (it adds nothing to
// them) ends the tick walk after the first tick instead of never ending.
TEST(KTCircularGaugeDraw, AStepLostInTheValuesPrecisionEndsTheWalk)
{
    const struct {
        double start, finish, step;
    } cases[] = {{5, 5, 1e-300}, {1e17, 1e17 + 16, 1}};
    // 5 + 1e-300 is 5 again, and doubles near 1e17 lie 16 apart, so 1e17 + 1 rounds back to 1e17.
    // The second range spans just 16 steps, far below the limit of 10,000, so that limit cannot
    // end this walk.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        RecordingGraphicsManager gm;
        LabelledDial dial;
        dial.SetRange(c.start, c.finish);
        dial.SetStep(c.step);
        dial.LayOut(gm);
        EXPECT_EQ(dial.Scale().m_arTickMarksOuter.GetSize(), 1);
    }
}
