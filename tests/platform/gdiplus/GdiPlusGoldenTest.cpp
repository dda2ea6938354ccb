// What the 2-D graphics API draws, against golden images beside this file
// (tolerance 3 per channel; MARLEVO_UPDATE_GOLDEN=1 rewrites them).
#include <cmath>

#include "platform/testkit/ImageCompare.h"
#include "tests/platform/gdiplus/GdiPlusFixture.h"

using marlevo::testkit::PixelCanvas;

namespace marlevo::gdiplus_test {
namespace {

// Draws small scenes through a Graphics on an in-memory canvas and compares each with a stored
// PNG. A test sets up its brushes or pens, draws in a fixed order, and calls Check last, since
// Check looks at the canvas as it stands at that moment. The name given to Check selects the image
// file, so it has to be unique among these tests. Start-up and shutdown of the API come from the
// base fixture.
constexpr int kTolerance = 3;
// The scenes are laid out for this size: the dashed frame, for one, runs from 4 to 116 across and
// from 4 to 76 down. A change here invalidates the stored images.
constexpr int kWidth = 120;
constexpr int kHeight = 80;

class GdiPlusGolden : public GdiPlusTest {
protected:
    // Builds the path from the source directory, so the result does not depend on the directory
    // the tests are run from. A mismatch is recorded without stopping the test.
    void Check(const PixelCanvas& canvas, const std::string& name)
    {
        const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/platform/gdiplus/golden/" + name + ".png";
        EXPECT_TRUE(testkit::CanvasMatchesGolden(canvas, golden, kTolerance, name));
    }
};

TEST_F(GdiPlusGolden, PresetBlendLineGradient)
{
    PixelCanvas canvas(kWidth, -kHeight);
    Graphics graphics(canvas.dc());
    // Both end colours are black and are replaced by the preset colours below, so any black in the
    // gradient would show that the preset was ignored.
    LinearGradientBrush brush(RectF{10, 10, 100, 60}, Color(255, 0, 0, 0), Color(255, 0, 0, 0),
                              LinearGradientModeForwardDiagonal);
    const Color colors[] = {Color(255, 200, 30, 30), Color(255, 250, 220, 40), Color(255, 40, 160, 60),
                            Color(255, 30, 60, 200)};
    // One position for each colour, rising from exactly 0 to exactly 1. The first pair blends over
    // the first 30 percent of the gradient line.
    const REAL positions[] = {0.0f, 0.3f, 0.6f, 1.0f};
    brush.SetInterpolationColors(colors, positions, 4);
    graphics.FillRectangle(&brush, 10.0f, 10.0f, 100.0f, 60.0f);
    Check(canvas, "line_gradient_preset");
}

TEST_F(GdiPlusGolden, PathGradientsOnAnEllipseAndAStar)
{
    PixelCanvas canvas(kWidth, -kHeight);
    Graphics graphics(canvas.dc());
    graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    GraphicsPath ellipse;
    ellipse.AddEllipse(5.0f, 10.0f, 50.0f, 60.0f);
    PathGradientBrush round(&ellipse);
    round.SetCenterColor(Color(255, 255, 255, 255));
    Color blue(255, 20, 60, 180);
    // The count is passed by pointer because the call also reports through it. A single colour
    // applies to the whole outline.
    INT one = 1;
    round.SetSurroundColors(&blue, &one);
    graphics.FillPath(&round, &ellipse);

    PointF star[10];
    for (int i = 0; i < 10; ++i) {
        // Starts at -90 degrees, which is up because y grows downwards, and turns 36 degrees a
        // step. Point 0 is (88, 42 - 34) = (88, 8), and point 5 is (88, 42 + 14) = (88, 56).
        const double angle = -3.14159265358979 / 2 + i * 3.14159265358979 / 5;
        const double radius = i % 2 == 0 ? 34 : 14;
        star[i] = {static_cast<REAL>(88 + radius * std::cos(angle)), static_cast<REAL>(42 + radius * std::sin(angle))};
    }
    GraphicsPath starPath;
    starPath.AddPolygon(star, 10);
    PathGradientBrush pointed(&starPath);
    pointed.SetCenterColor(Color(255, 255, 240, 120));
    Color tips[10];
    // Uses the same even and odd split as the radii, so the outer points are red and the inner
    // corners orange. The order must match the polygon's points, as colour i belongs to point i.
    for (int i = 0; i < 10; ++i) tips[i] = i % 2 == 0 ? Color(255, 220, 40, 20) : Color(255, 250, 150, 30);
    INT ten = 10;
    pointed.SetSurroundColors(tips, &ten);
    graphics.FillPath(&pointed, &starPath);
    Check(canvas, "path_gradient_ellipse_star");
}

TEST_F(GdiPlusGolden, HalfAlphaTexture)
{
    Bitmap checker(8, 8, PixelFormat32bppARGB);
    for (int y = 0; y < 8; ++y) {
        // Integer division makes squares of 4 pixels: (0, 0) sums to 0 and is red, (4, 0) sums to
        // 1 and is blue, (4, 4) sums to 2 and is red again.
        for (int x = 0; x < 8; ++x)
            checker.SetPixel(x, y, ((x / 4 + y / 4) % 2) == 0 ? Color(255, 200, 0, 0) : Color(255, 0, 0, 200));
    }
    ColorMatrix half{};
    // The identity matrix leaves colours unchanged; the next line then halves only the alpha, so
    // 255 becomes about 128. Without the ones on the diagonal the channels would be multiplied by
    // zero.
    for (int i = 0; i < 5; ++i) half.m[i][i] = 1.0f;
    half.m[3][3] = 0.5f;
    ImageAttributes attributes;
    attributes.SetColorMatrix(&half);
    PixelCanvas canvas(kWidth, -kHeight);
    Graphics graphics(canvas.dc());
    SolidBrush bar(Color(255, 0, 0, 0));
    // Painted before the texture, so the half-transparent ellipse is blended over black as well as
    // over the bare canvas.
    graphics.FillRectangle(&bar, 0.0f, 35.0f, 120.0f, 10.0f);
    // The rectangle takes in the whole bitmap, and the brush repeats that 8 by 8 tile across the
    // ellipse.
    TextureBrush texture(&checker, RectF{0, 0, 8, 8}, &attributes);
    graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    graphics.FillEllipse(&texture, 10.0f, 5.0f, 100.0f, 70.0f);
    Check(canvas, "texture_half_alpha");
}

TEST_F(GdiPlusGolden, DashedAndCappedPens)
{
    PixelCanvas canvas(kWidth, -kHeight);
    Graphics graphics(canvas.dc());
    graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    struct Line {
        DashStyle dash;
        LineCap start;
        LineCap end;
        DashCap dashCap;
        float y;
    };
    const Line lines[] = {
        {DashStyleSolid, LineCapRound, LineCapTriangle, DashCapFlat, 12},
        {DashStyleDash, LineCapFlat, LineCapFlat, DashCapFlat, 28},
        {DashStyleDashDot, LineCapFlat, LineCapFlat, DashCapRound, 44},
        {DashStyleDot, LineCapSquare, LineCapSquare, DashCapFlat, 60},
    };
    for (const Line& line : lines) {
        Pen pen(Color(255, 30, 30, 120), 6.0f);
        pen.SetDashStyle(line.dash);
        // The first two caps apply to the ends of the line, the third to both ends of each dash
        // inside it.
        pen.SetLineCap(line.start, line.end, line.dashCap);
        graphics.DrawLine(&pen, 15.0f, line.y, 105.0f, line.y);
    }
    Pen custom(Color(255, 180, 40, 40), 2.0f);
    // Dash lengths are multiples of the pen width: at width 2 this is 8 on, 2 off, 2 on, 2 off, a
    // period of 14 pixels.
    const REAL pattern[] = {4.0f, 1.0f, 1.0f, 1.0f};
    custom.SetDashPattern(pattern, 4);
    custom.SetLineJoin(LineJoinRound);
    graphics.DrawRectangle(&custom, 4.0f, 4.0f, 112.0f, 72.0f);
    Check(canvas, "pens_dashes_caps");
}

TEST_F(GdiPlusGolden, TriangleDashCapsAndAnchorCaps)
{
    PixelCanvas canvas(kWidth, -kHeight);
    Graphics graphics(canvas.dc());
    graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    Pen dashed(Color(255, 30, 30, 120), 6.0f);
    // At width 6 this gives dashes of 12 pixels and gaps of 9, which leaves the triangular caps
    // room to show.
    const REAL pattern[] = {2.0f, 1.5f};
    dashed.SetDashPattern(pattern, 2);
    dashed.SetLineCap(LineCapFlat, LineCapFlat, DashCapTriangle);
    graphics.DrawLine(&dashed, 10.0f, 12.0f, 110.0f, 12.0f);
    struct Capped {
        LineCap start, end;
        float y;
    };
    // Each row puts a different anchor at either end, so two lines cover four shapes. Anchors are
    // wider than the line itself, hence the wide spacing.
    const Capped lines[] = {
        {LineCapArrowAnchor, LineCapRoundAnchor, 34},
        {LineCapDiamondAnchor, LineCapSquareAnchor, 58},
    };
    for (const Capped& line : lines) {
        Pen pen(Color(255, 150, 40, 40), 3.0f);
        pen.SetStartCap(line.start);
        pen.SetEndCap(line.end);
        graphics.DrawLine(&pen, 20.0f, line.y, 100.0f, line.y);
    }
    Check(canvas, "caps_triangle_anchors");
}

TEST_F(GdiPlusGolden, Arcs)
{
    PixelCanvas canvas(kWidth, -kHeight);
    Graphics graphics(canvas.dc());
    graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    Pen pen(Color(255, 20, 110, 40), 3.0f);
    graphics.DrawArc(&pen, 10.0f, 10.0f, 60.0f, 60.0f, 0.0f, 90.0f);
    // A negative sweep runs anticlockwise, here from 180 back to 60 degrees. It lies on the same
    // circle as the arc above, centre (40, 40) and radius 30, and overlaps it between 60 and 90.
    graphics.DrawArc(&pen, 10.0f, 10.0f, 60.0f, 60.0f, 180.0f, -120.0f);
    Pen thin(Color(255, 160, 30, 160), 2.0f);
    // Runs from 45 to 315 degrees on a flattened ellipse, leaving the right side open.
    graphics.DrawArc(&thin, 60.0f, 20.0f, 55.0f, 35.0f, 45.0f, 270.0f);
    SolidBrush pie(Color(160, 240, 160, 20));
    // Sweeps from -30 to 210 degrees, so the missing wedge of 120 degrees points up.
    graphics.FillPie(&pie, 75.0f, 45.0f, 30.0f, 30.0f, -30.0f, 240.0f);
    Check(canvas, "arcs");
}

TEST_F(GdiPlusGolden, WrappedText)
{
    PixelCanvas canvas(kWidth, -kHeight);
    Graphics graphics(canvas.dc());
    graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    Font font(FontFamily::GenericSansSerif(), 11.0f, FontStyleRegular, UnitPixel);
    SolidBrush ink(Color(255, 0, 0, 0));
    StringFormat centred;
    centred.SetAlignment(StringAlignmentCenter);
    const std::u16string text = Wide("Text wraps at spaces and after hy-phens in its box.");
    Pen frame(Color(255, 200, 200, 200), 1.0f);
    // With this mode pixel edges lie on whole coordinates, so a line of width 1 centred on 10.5
    // fills the column from 10 to 11 exactly. The text box from 11 to 109 then fits just inside
    // the frame.
    graphics.SetPixelOffsetMode(PixelOffsetModeHighQuality);
    graphics.DrawRectangle(&frame, 10.5f, 5.5f, 99.0f, 69.0f);
    graphics.DrawString(reinterpret_cast<const WCHAR*>(text.c_str()), -1, &font, RectF{11, 6, 98, 68}, &centred, &ink);
    Check(canvas, "text_wrapped");
}

}  // namespace
}  // namespace marlevo::gdiplus_test
