/*
 * Checks the linear gauge's geometry, hit tests and drawing without a window. A subclass with a
 * fixed tick label size draws onto a recording manager, and the tests compare either the logged
 * drawing calls or the computed points with numbers worked out by hand. The static pass lays out
 * the scales, so tests that ask for positions, areas or hits run it first. Level bar values and
 * pointers belong to the dynamic pass, which is drawn and counted separately where a test concerns
 * them.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingGraphicsManager.h"
#include "toolkit/gauges/KTLinearGaugeImpl.h"

namespace {

// A linear gauge whose tick labels all measure 20 x 14, laid out by one
// static pass on a recording manager with the given feature flags.
struct MeasuredLinear : CKTLinearGaugeImpl {
    // The image cache is off so that the static parts reach the log. With it on, the ticks are
    // painted into the cached image and the log holds no DrawLine, as the cache test below shows.
    MeasuredLinear(double width, double height, BOOL vertical = FALSE)
    {
        SetImageCache(FALSE);
        SetVerticalGauge(vertical);
        // CKTRect takes left, right, top, bottom, so (0, 200, 0, 60) is 200 wide and 60 high.
        SetRect(CKTRect(0, width, 0, height));
    }
    // Replaces font measurement, so the expected coordinates do not depend on the fonts installed.
    // The scale's inset is derived from this size: a half plus a quarter of the label, which is 10
    // + 5 across and 7 + 3.5 upright.
    CKTSize GetTickMarkLabelSize(CKTGraphicsManager*, const CString&, const CKTTextFormat&) override
    {
        return CKTSize(20, 14);
    }
    // Runs OnDraw for the given phase and returns what it logged. The feature flags are set before
    // drawing begins, because the gauge chooses some of its drawing by them.
    std::vector<std::string> Draw(DWORD phase = kDrawAll, int features = 0)
    {
        gm.SetCaps(features);
        gm.BindDC(reinterpret_cast<CDC*>(&gm));
        gm.BeginDraw();
        // Empties the log of anything recorded before OnDraw, so that counts cover the gauge's own
        // output and nothing left from an earlier call.
        gm.TakeLog();
        OnDraw(&gm, GetRect(), phase);
        std::vector<std::string> drawn;
        // Lines about destroyed resources are dropped, as they concern object lifetime and would
        // blur a comparison of what was painted.
        for (std::string& line : gm.TakeLog())
            if (!line.starts_with("Destroy")) drawn.push_back(line);
        return drawn;
    }
    RecordingGraphicsManager gm;
};

// Matching by prefix lets one helper count a whole kind of call, as with DrawLine, or one exact
// label when the quoted text is part of the prefix.
int CountPrefix(const std::vector<std::string>& log, const std::string& prefix)
{
    int count = 0;
    for (const std::string& line : log)
        if (line.starts_with(prefix)) ++count;
    return count;
}

// A failed conversion is reported but does not end the test. The start at -1, -1 then makes the
// caller's coordinate checks fail visibly as well, unless the gauge wrote something else.
CKTPoint PointOf(const CKTLinearGaugeImpl& gauge, double value, int scale = 0)
{
    CKTPoint point(-1, -1);
    EXPECT_TRUE(gauge.ValueToPoint(value, point, scale, FALSE)) << value;
    return point;
}

}  // namespace

TEST(KTLinearGauge, AxisOfHorizontalAndVerticalGauges)
{
    MeasuredLinear across(200, 60);
    across.Draw(CKTBaseVisualObject::kDrawStatic);
    EXPECT_EQ(across.GetLabelSize(), CKTSize(20, 14));
    EXPECT_EQ(PointOf(across, 0).x, 18.0) << "frame 3 + half a label 10 + a quarter label 5";
    // The right end has the same inset of 18, so 200 - 18 = 182. The scale is 164 long, and 50
    // falls at 18 + 82 = 100.
    EXPECT_EQ(PointOf(across, 100).x, 182.0);
    EXPECT_EQ(PointOf(across, 50).x, 100.0);
    EXPECT_EQ(PointOf(across, 0).y, 7.0) << "offset 5 + frame 2 below the top";

    MeasuredLinear upright(60, 200, TRUE);
    upright.Draw(CKTBaseVisualObject::kDrawStatic);
    EXPECT_EQ(PointOf(upright, 0).y, 186.5) << "values grow upward: 200 - 3 - 7 - 14/4";
    // The upper end mirrors the lower one: 3 + 7 + 3.5 = 13.5. Upright, the label's height takes
    // the part its width has in the horizontal gauge.
    EXPECT_EQ(PointOf(upright, 100).y, 13.5);
    EXPECT_EQ(PointOf(upright, 0).x, 7.0);
}

// For a step below 1 the factor is ten to the rounded log10 of 1 / step. A step of 0.001 gives
// log10 1000 = 3 and so 1000; 1e-30 would give 30 and is held at 15. The value 0 reports that
// there is no factor, and ValueToPoint then fails.
TEST(KTLinearGauge, DecimalFactorAndFailures)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double step;
        double factor;
        const char* why;
    } cases[] = {
        {0.25, 10.0, "log10 4 = 0.6 rounds to 1"},
        {5.0, 1.0, "steps of 1 and more need no factor"},
        {0.001, 1000.0, ""},
        {1e-30, 1e15, "the exponent stops at 15"},
        {0.0, 0.0, "a step of 0 has no factor"},
        {nan, 0.0, "nor a step that is not finite"},
    };
    for (const Case& c : cases) {
        MeasuredLinear gauge(200, 60);
        // Writing the field directly lets 0 and NaN reach the calculation whatever SetStep would
        // do with them.
        gauge.GetScale(0)->m_dblStep = c.step;  // as a program may leave it
        EXPECT_EQ(gauge.GetDecimalFactor(0), c.factor) << c.why;
        CKTPoint point;
        EXPECT_EQ(gauge.ValueToPoint(50, point, 0, FALSE), c.factor != 0.0) << "placed only with a factor: " << c.why;
        // Drawing must also come to an end with these steps: a tick loop that kept adding 0, or
        // compared against NaN, could go wrong here even though the factor is reported correctly.
        EXPECT_NO_FATAL_FAILURE(gauge.Draw()) << c.why;
    }
    MeasuredLinear gauge(200, 60);
    gauge.SetStep(0.25);
    CKTPoint point;
    EXPECT_TRUE(gauge.ValueToPoint(100, point, 0, FALSE));
    // nextafter gives the first double above 100, about 1.4e-14 more, and 1e-12 is added to that.
    // The finish itself is therefore accepted, while a value this little beyond it is refused.
    EXPECT_FALSE(gauge.ValueToPoint(std::nextafter(100.0, 200.0) + 1e-12, point, 0, FALSE)) << "just above the finish";
    EXPECT_FALSE(gauge.ValueToPoint(50, point, 3, FALSE)) << "a missing scale";
    // With start equal to finish there is no extent to divide by, so even the one value in the
    // range has no place.
    gauge.SetRange(40, 40);
    EXPECT_FALSE(gauge.ValueToPoint(40, point, 0, FALSE)) << "start = finish";
}

TEST(KTLinearGauge, ValueFromPointAndTheEmptyScaleArea)
{
    MeasuredLinear gauge(200, 60);
    gauge.Draw(CKTBaseVisualObject::kDrawStatic);
    double value = 0.0;
    // The last argument asks for the point to be checked against the scale area. The x of 100 is
    // the middle of 18 to 182, hence the value 50.
    ASSERT_TRUE(gauge.ValueFromPoint(CKTPoint(100, 30), value, 0, TRUE));
    EXPECT_NEAR(value, 50.0, 1e-9);
    EXPECT_FALSE(gauge.ValueFromPoint(CKTPoint(100, 70), value, 0, TRUE)) << "outside the scale area";
    // Without the area check the line is extended past its end: (400 - 18) / 164 * 100 is about
    // 233.
    ASSERT_TRUE(gauge.ValueFromPoint(CKTPoint(400, 30), value, 0, FALSE));
    EXPECT_GT(value, 100.0) << "not clamped";

    // A gauge narrower than its frame and half label has no scale length.
    MeasuredLinear narrow(26, 60);
    // Frame and half label take 3 + 10 on each side, which already uses up the whole width of 26.
    narrow.Draw(CKTBaseVisualObject::kDrawStatic);
    value = 7.0;
    EXPECT_FALSE(narrow.ValueFromPoint(CKTPoint(13, 30), value, 0, FALSE));
    EXPECT_EQ(value, 7.0) << "a failure writes no value";
}

// Two scales share one gauge, the second moved down by its offset. HitTestPointer returns the
// nearest pointer of the scale asked for even on a miss, and tells through its last argument
// whether the point really lies on that pointer.
TEST(KTLinearGauge, HitTestsKeepToTheScale)
{
    MeasuredLinear gauge(200, 80);
    const int second = gauge.AddScale();
    // By the same rule of offset + 2 that puts the first axis at y = 7, the second lies at y = 42,
    // which leaves the points at y = 10 and y = 50 clearly apart.
    gauge.SetScaleOffsetFromFrame(40, second);
    gauge.Draw(CKTBaseVisualObject::kDrawStatic);
    const int a = gauge.AddPointer(CKTLinearGaugePointer(CKTLinearGaugePointer::Rect), 0);
    const int b = gauge.AddPointer(CKTLinearGaugePointer(CKTLinearGaugePointer::Rect), 0);
    const int c = gauge.AddPointer(CKTLinearGaugePointer(CKTLinearGaugePointer::Rect), second);
    ASSERT_TRUE(gauge.SetValue(20, a));
    ASSERT_TRUE(gauge.SetValue(80, b));
    ASSERT_TRUE(gauge.SetValue(35, c));

    EXPECT_EQ(gauge.HitTestScale(CKTPoint(100, 10)), 0);
    EXPECT_EQ(gauge.HitTestScale(CKTPoint(100, 50)), second) << "inside the second scale's area";
    BOOL on = FALSE;
    // The value 60 is 20 away from pointer b and 40 away from pointer a.
    const double x60 = PointOf(gauge, 60).x;
    EXPECT_EQ(gauge.HitTestPointer(CKTPoint(x60, 10), 0, on), b) << "nearer to 80 than to 20; scale 1's pointer ignored";
    EXPECT_FALSE(on);
    const CKTPoint at20 = PointOf(gauge, 20);
    EXPECT_EQ(gauge.HitTestPointer(CKTPoint(at20.x, at20.y + 3), 0, on), a);
    EXPECT_TRUE(on) << "inside the marker's bounds";
    // Without a scale there is nothing to search, and -1 stands for no pointer.
    gauge.RemoveAllScales();
    EXPECT_EQ(gauge.HitTestPointer(CKTPoint(50, 10), 0, on), -1);

    MeasuredLinear single(200, 60);
    EXPECT_EQ(single.HitTestScale(CKTPoint(-50, -50)), 0) << "one scale: every point hits it";
}

TEST(KTLinearGauge, DefaultSizesCopyAndRole)
{
    MeasuredLinear across(200, 60);
    EXPECT_EQ(across.GetDefaultSize(), CKTSize(100, 20));
    MeasuredLinear upright(60, 200, TRUE);
    EXPECT_EQ(upright.GetDefaultSize(), CKTSize(20, 100));
    EXPECT_EQ(across.GetClassDisplayName(), CString("LinearGauge"));

    upright.SetColors(CKTLinearGaugeColors::Gold);
    // Adds a second theme to the one the gauge starts with, so that the copy's count of 2 proves
    // the themes were carried over.
    upright.AddColorTheme(-1);
    CKTLinearGaugeImpl copy;
    copy.CopyFrom(upright);
    EXPECT_TRUE(copy.IsVerticalGauge());
    EXPECT_EQ(copy.GetColorThemesCount(), 2);
    EXPECT_EQ(copy.GetColors().m_brPointerFill.GetColor(), upright.GetColors().m_brPointerFill.GetColor());

    // VT_I4 with CHILDID_SELF asks for the role of the gauge itself instead of one of its child
    // elements.
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role{};
    ASSERT_EQ(across.get_accRole(self, &role), S_OK);
    EXPECT_EQ(role.lVal, 16) << "a pane";
}

TEST(KTLinearGaugeDraw, LevelBarsRangesAndPointers)
{
    // A level bar at the scale's start shows no value unless it is a thermometer.
    struct BarCase {
        int style;
        double value;
        int valueFills;
        // A value part of the way along is painted through a clip. At 100 the fill covers the
        // whole bar and needs none, whereas a thermometer at 0 still paints a clipped fill.
        int clips;
    } bars[] = {
        {CKTLinearGaugeImpl::kLevelBarPlain, 0, 0, 0},
        {CKTLinearGaugeImpl::kLevelBarRounded, 0, 0, 0},
        {CKTLinearGaugeImpl::kLevelBarThermometer, 0, 1, 1},
        {CKTLinearGaugeImpl::kLevelBarPlain, 40, 1, 1},
        {CKTLinearGaugeImpl::kLevelBarPlain, 100, 1, 0},
    };
    for (const BarCase& c : bars) {
        MeasuredLinear gauge(200, 60);
        gauge.AddLevelBar(CKTBrush(CKTColor(0.1, 0.1, 0.1)), CKTBrush(CKTColor(0.2, 0.2, 0.2)), CKTBrush(CKTColor(1, 0, 0)), 0, 6, 0, c.style);
        // The static pass is drawn on its own and its log ignored, so the counts below come from
        // the dynamic pass alone.
        gauge.Draw(CKTBaseVisualObject::kDrawStatic);
        ASSERT_TRUE(gauge.SetLevelBarValue(c.value));
        const std::vector<std::string> log = gauge.Draw(CKTBaseVisualObject::kDrawDynamic);
        EXPECT_EQ(CountPrefix(log, "FillGeometry"), c.valueFills) << c.style << " at " << c.value;
        EXPECT_EQ(CountPrefix(log, "SetClip"), c.clips) << c.style << " at " << c.value;
    }

    // Ranges: equal widths a rectangle, different ones a quadrilateral.
    MeasuredLinear gauge(200, 60);
    gauge.Draw(CKTBaseVisualObject::kDrawStatic);
    CKTRect rect;
    CKTPointsArray polygon;
    ASSERT_TRUE(gauge.CreateRangeGeometry(rect, polygon, 0, 50, 4, 4, 0, 0));
    EXPECT_EQ(polygon.GetSize(), 0);
    // The left and right edges are the places of 0 and 50, and the range starts on the axis at y =
    // 7 and is 4 wide, giving a bottom of 11.
    EXPECT_EQ(rect, CKTRect(18, 100, 7, 11));
    ASSERT_TRUE(gauge.CreateRangeGeometry(rect, polygon, 0, 50, 4, 8, 0, 0));
    // The caller tells the two shapes apart by the polygon: when it has points, the rectangle is
    // reset. The corner at 50 lies at 7 + 8 = 15.
    ASSERT_EQ(polygon.GetSize(), 4);
    EXPECT_EQ(rect, CKTRect());
    EXPECT_EQ(polygon[2], CKTPoint(100, 15));

    // A Rect pointer of width 0 on ticks 10 / 5 is 10 x 10; size 0.5 makes it 5 x 5.
    struct PointerCase {
        double size;
        CKTSize extent;
    } pointers[] = {{0.0, CKTSize(10, 10)}, {0.5, CKTSize(5, 5)}};
    for (const PointerCase& c : pointers) {
        const int index = gauge.AddPointer(CKTLinearGaugePointer(CKTLinearGaugePointer::Rect, c.size), 0);
        CKTPointsArray points;
        gauge.CreatePointerPoints(points, index, FALSE);
        ASSERT_EQ(points.GetSize(), 4);
        const CKTRect bounds = points.GetBoundsRect();
        EXPECT_EQ(CKTSize(bounds.Width(), bounds.Height()), c.extent) << c.size;
    }
}

TEST(KTLinearGaugeDraw, PointerShapesAndShadows)
{
    // The number of points serves twice, as the number of vertices and as the number of lines in
    // the closed outline.
    struct Case {
        int style;
        int points;
        const char* first;
    } cases[] = {
        {CKTLinearGaugePointer::Triangle, 3, "base across the axis"},
        {CKTLinearGaugePointer::Rect, 4, ""},
        {CKTLinearGaugePointer::Circle, 4, "the rectangle the ellipse fills"},
        {CKTLinearGaugePointer::Diamond, 4, ""},
        {CKTLinearGaugePointer::InvertedTriangle, 3, "tip on the axis"},
        {7, 0, "an unknown style has no shape"},
    };
    for (const Case& c : cases) {
        MeasuredLinear gauge(200, 60);
        gauge.SetShadowBrush(CKTBrush(CKTColor(0, 0, 0)));
        const int index = gauge.AddPointer(CKTLinearGaugePointer(c.style), 0);
        ASSERT_TRUE(gauge.SetValue(50, index));
        gauge.Draw(CKTBaseVisualObject::kDrawStatic);
        CKTPointsArray points;
        CKTPointsArray shadow;
        gauge.CreatePointerPoints(points, index, FALSE);
        gauge.CreatePointerPoints(shadow, index, TRUE);
        ASSERT_EQ(points.GetSize(), c.points) << c.first;
        // An unknown style yields empty arrays, so reading their first elements below would be out
        // of range.
        if (c.points == 0) continue;
        EXPECT_EQ(shadow[0], points[0] + CKTPoint(2, 2));
        const std::vector<std::string> plain = gauge.Draw(CKTBaseVisualObject::kDrawDynamic, 0);
        // Both passes use the same shadow brush and differ in the feature flags, so the one extra
        // fill comes from the flags: 0 paints no shadow, 63 does.
        const std::vector<std::string> shaded = gauge.Draw(CKTBaseVisualObject::kDrawDynamic, 63);
        if (c.style == CKTLinearGaugePointer::Circle) {
            EXPECT_EQ(CountPrefix(plain, "FillEllipse"), 1);
            EXPECT_EQ(CountPrefix(shaded, "FillEllipse"), 2) << "its shadow first";
        } else {
            EXPECT_EQ(CountPrefix(plain, "DrawLine"), c.points) << "closed outline";
            // A fill may be logged under either name, so the two are added before the comparison.
            EXPECT_EQ(CountPrefix(shaded, "FillPolygon") + CountPrefix(shaded, "FillGeometry"),
                      CountPrefix(plain, "FillPolygon") + CountPrefix(plain, "FillGeometry") + 1);
        }
    }
}

TEST(KTLinearGaugeDraw, BodyByFrameSize)
{
    // Between frame sizes 2 and 3 the body changes from a single fill to a frame area with an
    // inner body on top. The flags value 63 sets the six lowest bits, 8 among them, which removes
    // the doubled outline.
    struct Case {
        int frame;
        int features;
        int fills;
        int outlines;
        const char* why;
    } cases[] = {
        {2, 0, 1, 2, "the fill brush; the outline doubled at ratio 1 on GDI"},
        {2, 63, 1, 1, "no doubled outline with feature flag 8"},
        {3, 0, 2, 3, "the frame brush, then the inner body filled and outlined"},
        {-1, 0, 1, 0, "a negative frame has no outline"},
    };
    for (const Case& c : cases) {
        MeasuredLinear gauge(200, 60);
        gauge.SetFrameSize(c.frame);
        // With both tick sizes at 0 the marks have no extent, which leaves the rectangles counted
        // below to the body.
        gauge.GetScale(0)->m_dblMajorTickMarkSize = 0;
        gauge.GetScale(0)->m_dblMinorTickMarkSize = 0;
        const std::vector<std::string> log = gauge.Draw(CKTBaseVisualObject::kDrawStatic, c.features);
        EXPECT_EQ(CountPrefix(log, "FillRectangle"), c.fills) << c.why;
        EXPECT_EQ(CountPrefix(log, "DrawRectangle"), c.outlines) << c.why;
    }
}

TEST(KTLinearGaugeDraw, TicksLabelsAndTheCache)
{
    MeasuredLinear gauge(200, 60);
    gauge.SetImageCache(TRUE);
    std::vector<std::string> log = gauge.Draw();
    EXPECT_TRUE(gauge.HasCacheImage());
    EXPECT_EQ(CountPrefix(log, "DrawLine"), 0) << "the ticks went into the cached image";
    gauge.SetImageCache(FALSE);
    // Marking the gauge dirty as well makes the next pass lay out and draw anew, this time
    // straight into the log.
    gauge.SetDirty();
    log = gauge.Draw(CKTBaseVisualObject::kDrawStatic);
    EXPECT_EQ(CountPrefix(log, "DrawLine"), 21) << "0, 5, ... 100";
    EXPECT_EQ(CountPrefix(log, "DrawText"), 11) << "every second tick labelled";
    // The closing quote belongs to the prefix, so the label has to be exactly 50.
    EXPECT_EQ(CountPrefix(log, "DrawText \"50\""), 1);

    gauge.SetImageCache(TRUE);
    gauge.Draw();
    ASSERT_TRUE(gauge.HasCacheImage());
    // Pointers are drawn in the dynamic pass over the cached image, so neither adding one nor
    // moving it makes the image stale. Turning the gauge changes the static parts and therefore
    // drops it.
    ASSERT_TRUE(gauge.SetValue(70, gauge.AddPointer(CKTLinearGaugePointer(), 0)));
    EXPECT_TRUE(gauge.HasCacheImage()) << "a value change keeps the cache";
    gauge.SetVerticalGauge(TRUE);
    EXPECT_FALSE(gauge.HasCacheImage());
}

// A step lost in the precision of the scale's values (it adds nothing to
// them) ends the tick walk after the first tick instead of never ending
// (a scale of no extent has no place for it).
TEST(KTLinearGaugeDraw, AStepLostInTheValuesPrecisionEndsTheWalk)
{
    // Doubles near 1e17 are 16 apart, so 1e17 + 1 rounds back to 1e17 and the walk would stay
    // where it is. The finish, 16 higher, is the next double, so that scale does have an extent
    // and gets its first tick.
    const struct {
        double start, finish, step;
        int ticks;
    } cases[] = {{5, 5, 1e-300, 0}, {1e17, 1e17 + 16, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        MeasuredLinear gauge(200, 60);
        gauge.SetRange(c.start, c.finish);
        gauge.SetStep(c.step);
        EXPECT_EQ(CountPrefix(gauge.Draw(CKTBaseVisualObject::kDrawStatic), "DrawLine"), c.ticks);
    }
}
