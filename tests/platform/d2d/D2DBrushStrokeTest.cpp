// Gradient values and stroke patterns probed against what they must be.
#include <algorithm>
#include <cmath>
#include <string>

#include "tests/platform/d2d/D2DFixture.h"

namespace marlevo::d2d_test {
namespace {

using D2DBrushStroke = D2DTest;

// Draws with gradient brushes, bitmap brushes and stroke styles into a memory canvas and compares
// single pixels or whole rows with values worked out by separate arithmetic. The drawing tests
// bind a target to a PixelCanvas, create their brush or style, draw between BeginDraw and EndDraw,
// and read pixels once EndDraw has answered S_OK. Gradient tests share a black-to-white ramp, so
// the red channel alone gives the gradient parameter times 255. Dash and cap tests go through
// DashedRow, which turns one pixel row into text. The check of dash arguments draws nothing and
// looks at results and getters.
Ref<ID2D1GradientStopCollection> BlackToWhite(ID2D1RenderTarget* target, D2D1_EXTEND_MODE extend,
                                              D2D1_GAMMA gamma = D2D1_GAMMA_2_2)
{
    const D2D1_GRADIENT_STOP stops[] = {{0, D2D1::ColorF(0x000000)}, {1, D2D1::ColorF(0xFFFFFF)}};
    Ref<ID2D1GradientStopCollection> collection;
    EXPECT_EQ(target->CreateGradientStopCollection(stops, 2, gamma, extend, &collection), S_OK);
    return collection;
}

// Each extend mode is sampled inside the ramp and beyond its end, up to x = 230, so wrap and
// mirror are seen into their third period. Pixel 110 has t = 1.105 and tells all three apart:
// clamp expects 255, wrap 0.105 * 255 = 26.8 and mirror 0.895 * 255 = 228.2.
TEST_F(D2DBrushStroke, LinearGradientValuesAndExtendModes)
{
    // The gradient runs from x = 0 to x = 100; pixel centres are at .5.
    const auto atCentre = [](double t, D2D1_EXTEND_MODE extend) {
        if (extend == D2D1_EXTEND_MODE_CLAMP) t = std::clamp(t, 0.0, 1.0);
        if (extend == D2D1_EXTEND_MODE_WRAP) t -= std::floor(t);
        if (extend == D2D1_EXTEND_MODE_MIRROR) {
            // The mirrored ramp repeats every 2 units and its second half runs backwards. At x =
            // 230, t = 2.305 folds to 0.305 and stays rising; at x = 150, t = 1.505 becomes 0.495.
            // The remainder keeps the sign of t, so this holds for the non-negative positions
            // sampled here.
            t = std::fmod(t, 2.0);
            if (t > 1) t = 2 - t;
        }
        return t * 255;
    };
    for (D2D1_EXTEND_MODE extend : {D2D1_EXTEND_MODE_CLAMP, D2D1_EXTEND_MODE_WRAP, D2D1_EXTEND_MODE_MIRROR}) {
        SCOPED_TRACE(extend);
        PixelCanvas canvas(260, -2);
        Ref<ID2D1DCRenderTarget> target;
        Bind(target, canvas);
        auto stops = BlackToWhite(target.get(), extend);
        Ref<ID2D1LinearGradientBrush> brush;
        ASSERT_EQ(target->CreateLinearGradientBrush({{0, 0}, {100, 0}}, stops.get(), &brush), S_OK);
        target->BeginDraw();
        target->FillRectangle(D2D1::RectF(0, 0, 260, 2), brush.get());
        ASSERT_EQ(target->EndDraw(), S_OK);
        for (int x : {0, 10, 50, 99, 110, 125, 150, 199, 230}) {
            // Neighbouring pixels differ by 255 / 100 = 2.55, so the tolerance of 2.5 is just
            // under a shift of one whole pixel.
            EXPECT_NEAR(R(canvas.pixel(x, 1)), atCentre((x + 0.5) / 100.0, extend), 2.5) << "x " << x;
        }
    }
}

// With gamma 1.0 the blend happens on linear values and the result is encoded for the 2.2-gamma
// target afterwards, hence the power of 1 / 2.2. Pixel 50 has t = 0.505 and should read about 187,
// where a plain blend would give about 129, far outside the tolerance.
TEST_F(D2DBrushStroke, GammaOneInterpolatesInLinearLight)
{
    PixelCanvas canvas(100, -2);
    Ref<ID2D1DCRenderTarget> target;
    Bind(target, canvas);
    auto stops = BlackToWhite(target.get(), D2D1_EXTEND_MODE_CLAMP, D2D1_GAMMA_1_0);
    EXPECT_EQ(stops->GetColorInterpolationGamma(), D2D1_GAMMA_1_0);
    Ref<ID2D1LinearGradientBrush> brush;
    ASSERT_EQ(target->CreateLinearGradientBrush({{0, 0}, {100, 0}}, stops.get(), &brush), S_OK);
    target->BeginDraw();
    target->FillRectangle(D2D1::RectF(0, 0, 100, 2), brush.get());
    ASSERT_EQ(target->EndDraw(), S_OK);
    for (int x : {10, 25, 50, 75}) {
        const double t = (x + 0.5) / 100.0;
        EXPECT_NEAR(R(canvas.pixel(x, 0)), 255 * std::pow(t, 1 / 2.2), 3.5) << "x " << x;
    }
}

// The gradient parameter of a point for a radial gradient: where the ray
// from the origin through the point meets the ellipse.
double RadialT(double px, double py, double cx, double cy, double rx, double ry, double ox, double oy)
{
    // In the unit circle's space.
    const double fx = ox / rx, fy = oy / ry;
    const double dx = (px - cx) / rx - fx, dy = (py - cy) / ry - fy;
    // While the origin lies inside the ellipse c is negative, so the square root is real and the
    // larger root is positive. The point must differ from the origin, or a is zero and the
    // division fails; callers pass pixel centres at .5 while the origins here are whole numbers.
    const double a = dx * dx + dy * dy, b = 2 * (fx * dx + fy * dy), c = fx * fx + fy * fy - 1;
    const double s = (-b + std::sqrt(b * b - 4 * a * c)) / (2 * a);
    return 1 / s;
}

// Covers a centred origin, one shifted along x in a circle, and one shifted both ways in a flat
// ellipse. With no offset, RadialT reduces to the scaled distance from the centre. The pixel at
// (5, 5) is outside all three ellipses, so its parameter exceeds 1 and is clamped to white.
TEST_F(D2DBrushStroke, RadialGradientWithItsOriginOffset)
{
    struct Case {
        D2D1_RADIAL_GRADIENT_BRUSH_PROPERTIES gradient;
    } cases[] = {
        {{{50, 50}, {0, 0}, 40, 40}},
        {{{50, 50}, {20, 0}, 40, 40}},
        {{{50, 50}, {-10, 8}, 40, 20}},
    };
    for (const Case& c : cases) {
        const auto& g = c.gradient;
        SCOPED_TRACE(testing::Message() << g.gradientOriginOffset.x << "," << g.gradientOriginOffset.y << " "
                                        << g.radiusX << "x" << g.radiusY);
        PixelCanvas canvas(100, -100);
        Ref<ID2D1DCRenderTarget> target;
        Bind(target, canvas);
        auto stops = BlackToWhite(target.get(), D2D1_EXTEND_MODE_CLAMP);
        Ref<ID2D1RadialGradientBrush> brush;
        ASSERT_EQ(target->CreateRadialGradientBrush(g, stops.get(), &brush), S_OK);
        target->BeginDraw();
        target->FillRectangle(D2D1::RectF(0, 0, 100, 100), brush.get());
        ASSERT_EQ(target->EndDraw(), S_OK);
        for (auto [x, y] : {std::pair{50, 50}, {60, 45}, {75, 52}, {30, 62}, {40, 35}, {88, 50}, {5, 5}}) {
            const double t = std::clamp(
                RadialT(x + 0.5, y + 0.5, 50, 50, g.radiusX, g.radiusY, g.gradientOriginOffset.x, g.gradientOriginOffset.y),
                0.0, 1.0);
            EXPECT_NEAR(R(canvas.pixel(x, y)), t * 255, 3.5) << x << "," << y;
        }
    }
}

TEST_F(D2DBrushStroke, BrushTransformsMoveThePaint)
{
    PixelCanvas canvas(100, -2);
    Ref<ID2D1DCRenderTarget> target;
    Bind(target, canvas);
    auto stops = BlackToWhite(target.get(), D2D1_EXTEND_MODE_CLAMP);
    Ref<ID2D1LinearGradientBrush> brush;
    ASSERT_EQ(target->CreateLinearGradientBrush({{0, 0}, {50, 0}}, stops.get(), &brush), S_OK);
    // The scale stretches the ramp's end from 50 to 100, so pixel 50 has t = 0.505 and reads about
    // 129. If the transform were ignored, that pixel would lie past the end and read 255.
    brush->SetTransform(D2D1::Matrix3x2F::Scale(2, 1));  // now 0 .. 100
    target->BeginDraw();
    target->FillRectangle(D2D1::RectF(0, 0, 100, 2), brush.get());
    ASSERT_EQ(target->EndDraw(), S_OK);
    EXPECT_NEAR(R(canvas.pixel(50, 0)), 50.5 / 100 * 255, 2.5);
}

// Row 9 of a width-2 horizontal line along y = 10 from x = 0, as '#' and '.'.
std::string DashedRow(D2DTest& test, ID2D1Factory* factory, const D2D1_STROKE_STYLE_PROPERTIES& properties,
                      const FLOAT* dashes, UINT32 count, FLOAT from, FLOAT to)
{
    PixelCanvas canvas(24, -20);
    Ref<ID2D1DCRenderTarget> target;
    const auto rt = D2D1::RenderTargetProperties(D2D1_RENDER_TARGET_TYPE_DEFAULT,
                                                 D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_IGNORE), 96, 96);
    EXPECT_EQ(factory->CreateDCRenderTarget(&rt, &target), S_OK);
    const RECT all{0, 0, 24, 20};
    EXPECT_EQ(target->BindDC(canvas.dc(), &all), S_OK);
    Ref<ID2D1StrokeStyle> style;
    EXPECT_EQ(factory->CreateStrokeStyle(properties, dashes, count, &style), S_OK);
    Ref<ID2D1SolidColorBrush> black;
    EXPECT_EQ(target->CreateSolidColorBrush(D2D1::ColorF(0x000000), &black), S_OK);
    // Nothing clears the canvas first, so the dots in the result depend on a fresh PixelCanvas not
    // being black.
    target->BeginDraw();
    // Without antialiasing a pixel is either fully painted or untouched, which lets the row be
    // compared as exact text. Blended edge pixels would not match pure black.
    target->SetAntialiasMode(D2D1_ANTIALIAS_MODE_ALIASED);
    target->DrawLine({from, 10}, {to, 10}, black.get(), 2.0f, style.get());
    EXPECT_EQ(target->EndDraw(), S_OK);
    return canvas.maskOfColor(0x000000)[9];
}

// Dash lengths and offsets are multiplied by the stroke width of 2. The custom pattern {3, 1}
// therefore gives six pixels on and two off, and an offset of 1 starts the dash pattern two pixels
// in. The line ends at 23, which leaves the last column blank and cuts the final dash of the
// offset row to one pixel.
TEST_F(D2DBrushStroke, DashPatternsAreInStrokeWidths)
{
    const FLOAT custom[] = {3, 1};
    struct Case {
        D2D1_DASH_STYLE style;
        FLOAT offset;
        D2D1_CAP_STYLE dashCap;
        const char* row;
    } cases[] = {
        {D2D1_DASH_STYLE_SOLID, 0, D2D1_CAP_STYLE_FLAT, "#######################."},
        {D2D1_DASH_STYLE_DASH, 0, D2D1_CAP_STYLE_FLAT, "####....####....####...."},
        {D2D1_DASH_STYLE_DASH, 1, D2D1_CAP_STYLE_FLAT, "##....####....####....#."},
        {D2D1_DASH_STYLE_DOT, 0, D2D1_CAP_STYLE_FLAT, "........................"},
        {D2D1_DASH_STYLE_DOT, 0, D2D1_CAP_STYLE_SQUARE, "#..##..##..##..##..##..."},
        {D2D1_DASH_STYLE_DOT, 0, D2D1_CAP_STYLE_ROUND, "#..##..##..##..##..##..."},
        {D2D1_DASH_STYLE_CUSTOM, 0, D2D1_CAP_STYLE_FLAT, "######..######..######.."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " offset " << c.offset << " cap " << c.dashCap);
        const auto properties = D2D1::StrokeStyleProperties(D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_FLAT, c.dashCap,
                                                            D2D1_LINE_JOIN_MITER, 10, c.style, c.offset);
        const bool isCustom = c.style == D2D1_DASH_STYLE_CUSTOM;
        // The dash array goes along only with the custom style; a built-in style given its own
        // dashes is refused with E_INVALIDARG, as StrokeStylesCheckTheirDashes expects.
        EXPECT_EQ(DashedRow(*this, factory.get(), properties, isCustom ? custom : nullptr, isCustom ? 2 : 0, 0, 23),
                  c.row);
    }
}

// The line from 4 to 12 paints columns 4 to 11 with flat caps. Each square cap adds half the width
// of 2, so one at the start adds column 3 and one at the end adds column 12. Using different caps
// at the two ends shows that they are not swapped.
TEST_F(D2DBrushStroke, StartAndEndCapsExtendByHalfTheWidth)
{
    struct Case {
        D2D1_CAP_STYLE start, end;
        const char* row;
    } cases[] = {
        {D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_FLAT, "....########............"},
        {D2D1_CAP_STYLE_SQUARE, D2D1_CAP_STYLE_FLAT, "...#########............"},
        {D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_SQUARE, "....#########..........."},
        {D2D1_CAP_STYLE_SQUARE, D2D1_CAP_STYLE_SQUARE, "...##########..........."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << "/" << c.end);
        const auto properties = D2D1::StrokeStyleProperties(c.start, c.end);
        EXPECT_EQ(DashedRow(*this, factory.get(), properties, nullptr, 0, 4, 12), c.row);
    }
}

// Dashes must accompany the custom style and no other, and may not be negative. The value 6 is one
// past the last dash style. The accepted style is then read back, with a different value for each
// property so that a mix-up between them would show.
TEST_F(D2DBrushStroke, StrokeStylesCheckTheirDashes)
{
    const FLOAT dashes[] = {1, 2};
    const FLOAT negative[] = {1, -2};
    struct Case {
        D2D1_DASH_STYLE style;
        const FLOAT* dashes;
        UINT32 count;
        HRESULT expected;
    } cases[] = {
        {D2D1_DASH_STYLE_CUSTOM, dashes, 2, S_OK},
        {D2D1_DASH_STYLE_CUSTOM, nullptr, 0, E_INVALIDARG},
        {D2D1_DASH_STYLE_DASH, dashes, 2, E_INVALIDARG},
        {D2D1_DASH_STYLE_CUSTOM, negative, 2, E_INVALIDARG},
        {D2D1_DASH_STYLE(6), nullptr, 0, E_INVALIDARG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.style));
        const auto properties = D2D1::StrokeStyleProperties(D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_ROUND,
                                                            D2D1_CAP_STYLE_TRIANGLE, D2D1_LINE_JOIN_ROUND, 4, c.style, 1);
        Ref<ID2D1StrokeStyle> style;
        EXPECT_EQ(factory->CreateStrokeStyle(properties, c.dashes, c.count, &style), c.expected);
        // Creation is meant to fail in all but the first case, leaving no style to query. The
        // getters run only where there is an object.
        if (!style) continue;
        EXPECT_EQ(style->GetEndCap(), D2D1_CAP_STYLE_ROUND);
        EXPECT_EQ(style->GetDashCap(), D2D1_CAP_STYLE_TRIANGLE);
        EXPECT_EQ(style->GetLineJoin(), D2D1_LINE_JOIN_ROUND);
        // The count is asserted before GetDashes so that the read into the two-element array
        // matches what the style holds.
        ASSERT_EQ(style->GetDashesCount(), 2u);
        FLOAT kept[2] = {};
        style->GetDashes(kept, 2);
        EXPECT_EQ(kept[1], 2);
    }
}

// Runs all nine pairs of modes, so that a brush applying one mode to both directions, or swapping
// them, fails on the unequal pairs.
TEST_F(D2DBrushStroke, BitmapBrushesExtendEachWayByItsOwnMode)
{
    // A 2 x 2 bitmap whose red tells the column and whose blue tells the row.
    const uint32_t pixels[] = {0xFF320032u, 0xFFC80032u, 0xFF3200C8u, 0xFFC800C8u};
    // The source index for a pixel position: clamp, wrap, mirror over two pixels.
    const auto index = [](int at, D2D1_EXTEND_MODE mode) {
        if (mode == D2D1_EXTEND_MODE_CLAMP) return std::min(at, 1);
        if (mode == D2D1_EXTEND_MODE_WRAP) return at % 2;
        // Mirroring reads source pixels 0, 1, 1, 0 and repeats every four. Positions 2 and 3
        // already tell the modes apart: clamp gives 1, 1, wrap gives 0, 1 and mirror gives 1, 0.
        // The positions passed in are never negative.
        return (at % 4 == 1 || at % 4 == 2) ? 1 : 0;
    };
    const D2D1_EXTEND_MODE modes[] = {D2D1_EXTEND_MODE_CLAMP, D2D1_EXTEND_MODE_WRAP, D2D1_EXTEND_MODE_MIRROR};
    for (D2D1_EXTEND_MODE across : modes) {
        for (D2D1_EXTEND_MODE down : modes) {
            SCOPED_TRACE(testing::Message() << "x " << across << " y " << down);
            PixelCanvas canvas(9, -9);
            Ref<ID2D1DCRenderTarget> target;
            Bind(target, canvas);
            Ref<ID2D1Bitmap> bitmap;
            // The pitch of 8 is two pixels of four bytes each.
            ASSERT_EQ(target->CreateBitmap({2, 2}, pixels, 8, nullptr, &bitmap), S_OK);
            // Nearest-neighbour sampling keeps the four source colours unmixed, so the channels
            // can be compared exactly.
            const D2D1_BITMAP_BRUSH_PROPERTIES properties{across, down,
                                                          D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR};
            Ref<ID2D1BitmapBrush> brush;
            ASSERT_EQ(target->CreateBitmapBrush(bitmap.get(), &properties, nullptr, &brush), S_OK);
            EXPECT_EQ(brush->GetExtendModeY(), down);
            target->BeginDraw();
            target->Clear(D2D1::ColorF(0xFFFFFF));
            target->FillRectangle(D2D1::RectF(0, 0, 8, 8), brush.get());
            ASSERT_EQ(target->EndDraw(), S_OK);
            // Mismatched positions are gathered into one string, so a failure shows the whole
            // pattern of wrong pixels at once instead of up to 64 separate messages.
            std::string wrong;
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    const int red = index(x, across) != 0 ? 0xC8 : 0x32;
                    const int blue = index(y, down) != 0 ? 0xC8 : 0x32;
                    const uint32_t p = canvas.pixel(x, y);
                    if (R(p) != red || B(p) != blue) wrong += testing::PrintToString(std::pair{x, y});
                }
            }
            EXPECT_EQ(wrong, "");
            EXPECT_EQ(canvas.rgb(8, 8), 0xFFFFFFu) << "nothing beyond the filled rectangle";
        }
    }
}

// The limit is compared with the whole miter, from inner to outer corner, over half the stroke
// width. The half angle is 26.57 degrees, so the tip lies 3 / sin(26.57) = 6.71 above the corner
// and the whole miter is 13.42 long; divided by 3 this is 4.47. Limits of 4.4 and 4.6 sit closely
// on either side of it.
TEST_F(D2DBrushStroke, MiterOrBevelJoinsBevelPastTheLimit)
{
    // A 6-DIP stroke over a V whose sides meet at 53 degrees: the miter reaches
    // 4.47 half-widths beyond the corner, so up to y = 7.3; a bevel or a round
    // join stays below y = 11.
    struct Case {
        D2D1_LINE_JOIN join;
        FLOAT limit;
        bool tip;
    } cases[] = {
        {D2D1_LINE_JOIN_MITER_OR_BEVEL, 10, true},
        {D2D1_LINE_JOIN_MITER_OR_BEVEL, 4.4f, false},
        {D2D1_LINE_JOIN_MITER_OR_BEVEL, 4.6f, true},
        {D2D1_LINE_JOIN_BEVEL, 10, false},
        {D2D1_LINE_JOIN_ROUND, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.join << " limit " << c.limit);
        PixelCanvas canvas(40, -50);
        Ref<ID2D1DCRenderTarget> target;
        Bind(target, canvas);
        Ref<ID2D1PathGeometry> path;
        ASSERT_EQ(factory->CreatePathGeometry(&path), S_OK);
        Ref<ID2D1GeometrySink> sink;
        ASSERT_EQ(path->Open(&sink), S_OK);
        // The figure is hollow and left open, so only the stroke paints and the corner at (20, 14)
        // is its only join.
        sink->BeginFigure({4, 46}, D2D1_FIGURE_BEGIN_HOLLOW);
        sink->AddLine({20, 14});
        sink->AddLine({36, 46});
        sink->EndFigure(D2D1_FIGURE_END_OPEN);
        ASSERT_EQ(sink->Close(), S_OK);
        Ref<ID2D1StrokeStyle> style;
        const auto properties =
            D2D1::StrokeStyleProperties(D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_FLAT, c.join, c.limit);
        ASSERT_EQ(factory->CreateStrokeStyle(properties, nullptr, 0, &style), S_OK);
        auto black = Solid(target.get(), 0x000000);
        target->BeginDraw();
        target->Clear(D2D1::ColorF(0xFFFFFF));
        target->DrawGeometry(path.get(), black.get(), 6, style.get());
        ASSERT_EQ(target->EndDraw(), S_OK);
        // A bevel cuts the corner at about y = 12.66 and a round join reaches y = 11, so row 13 is
        // covered in each case. Row 9 lies above both but below the miter's tip at 7.29, so it is
        // dark only when the miter is kept.
        EXPECT_LT(G(canvas.pixel(20, 13)), 128) << "just above the corner every join covers";
        EXPECT_EQ(G(canvas.pixel(20, 9)) < 128, c.tip);
        EXPECT_EQ(G(canvas.pixel(20, 5)), 255) << "beyond the miter";
    }
}

}  // namespace
}  // namespace marlevo::d2d_test
