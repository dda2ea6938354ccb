/*
 * Draws primitives through a CKTDrawManager on a small in-memory canvas and checks the pixels that
 * result. Most tests build one or more scenes, call a paint method and then probe single pixels,
 * rectangles or a mask of touched pixels. Where exact anti-aliased values would be too strict to
 * state, two scenes are compared with each other or only the region and number of touched pixels
 * are checked. The last test paints many primitives on one canvas and compares it with a stored
 * image. Scenes share nothing, so tests and scenes can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/gdi/Surface.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/DrawManager.h"
#include "tests/toolkit/core/DrawScene.h"

namespace draw_manager_shapes_test {

using DM = CKTDrawManager;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;

namespace {
constexpr uint32_t kBackground = 0x00FFFFFFu;

// Fixes the background to white for every scene here, so that Touched can tell painted pixels from
// unpainted ones. A primitive that paints pure white therefore counts as not having touched the
// pixel.
struct Scene : DrawScene {
    Scene(int width, int height) : DrawScene(width, height, kBackground) {}
    std::vector<std::string> Touched() const
    {
        // The top byte is masked off before comparing, because a paint method may change alpha
        // without changing the visible colour.
        return canvas.mask([](uint32_t p) { return (p & 0x00FFFFFFu) != kBackground; });
    }
};

// Compares colour only, through rgb. The loops run over the size of a, so b must be at least as
// large; the callers pass canvases of equal size.
bool SamePixels(const PixelCanvas& a, const PixelCanvas& b)
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.rgb(x, y) != b.rgb(x, y))
                return false;
    return true;
}
}  // namespace

TEST(DrawManagerShapes, AntialiasedHorizontalLineOnAnIntegerRow)
{
    Scene s(8, 5);
    s.dm.PaintAntialiasedLine(0, 2, 6, 2, RGB(0, 0, 0), PS_SOLID);
    // The line runs from column 0 to 6, and only the inner columns 1 to 5 are required to be fully
    // black. The two end pixels are left out of the solid case and checked separately for the
    // dashed one below.
    for (int x = 1; x <= 5; ++x)
        EXPECT_EQ(s.canvas.rgb(x, 2), 0u) << "full coverage at " << x;
    EXPECT_TRUE(s.canvas.rectIs(CRect(0, 3, 8, 5), kBackground)) << "zero coverage below";
    EXPECT_TRUE(s.canvas.rectIs(CRect(0, 0, 8, 2), kBackground));
    Scene dashed(8, 5);
    dashed.dm.PaintAntialiasedLine(0, 2, 6, 2, RGB(0, 0, 0), PS_DOT);
    EXPECT_EQ(dashed.canvas.rgb(0, 2), kBackground) << "no end pixels for a dashed line";
    EXPECT_EQ(dashed.canvas.rgb(6, 2), kBackground);
    // The mask marks pure black only. Columns 1 and 2 are on and columns 3 to 5 are off, so the
    // pattern starts at column 1 and not at the line's own start in column 0.
    EXPECT_EQ(dashed.canvas.maskOfColor(0)[2], ".##.....") << "dot pattern from the first inner column";
}

// Regression: a line reaching far beyond the target was rasterised through
// a buffer of its own length (gigabytes for a coordinate of 1e9), and a
// coordinate that is not a number was cast to int. The visible part is
// drawn as the same line would be; a line with a NaN draws nothing.
TEST(DrawManagerShapes, AntialiasedLinesFarBeyondTheTargetDrawOnlyWhatShows)
{
    // Both ends of this reference line, -30 and 50, lie outside the 20 columns. No end pixel is
    // visible, which is why the much longer line must match it pixel for pixel.
    Scene near(20, 6);
    near.dm.PaintAntialiasedLine(-30, 3, 50, 3, RGB(0, 0, 0), PS_SOLID);
    Scene far(20, 6);
    far.dm.PaintAntialiasedLine(-1e9, 3, 1e9, 3, RGB(0, 0, 0), PS_SOLID);
    EXPECT_TRUE(SamePixels(near.canvas, far.canvas));
    EXPECT_TRUE(far.canvas.rectIs(CRect(0, 3, 20, 4), 0u)) << "the row is covered end to end";
    Scene outside(20, 6);
    // The whole line lies to the right of the canvas and above it, so nothing of it is visible and
    // every pixel must stay background.
    outside.dm.PaintAntialiasedLine(1e9, -1e9, 2e9, -5e8, RGB(0, 0, 0), PS_SOLID);
    EXPECT_TRUE(outside.canvas.rectIs(CRect(0, 0, 20, 6), kBackground));
    const double nan = std::nan("");
    // Each inner list is x1, y1, x2, y2. One case puts a NaN in the start point and the other an
    // infinity in the end point, so both ends and both kinds of non-finite value are covered.
    for (const auto& line : std::vector<std::vector<double>>{{nan, 1, 5, 1}, {0, 0, 5, std::numeric_limits<double>::infinity()}}) {
        Scene s(20, 6);
        s.dm.PaintAntialiasedLine(line[0], line[1], line[2], line[3], RGB(0, 0, 0), PS_SOLID);
        EXPECT_TRUE(s.canvas.rectIs(CRect(0, 0, 20, 6), kBackground));
    }
}

TEST(DrawManagerShapes, AntialiasedSteepLineStaysInItsColumns)
{
    Scene s(6, 12);
    // The line drifts from x = 2.3 to 2.7 over nine rows, so its coverage is shared between
    // columns 2 and 3 and may not reach a third one.
    s.dm.PaintAntialiasedLine(2.3, 1, 2.7, 10, RGB(0, 0, 200), PS_SOLID);
    const auto touched = s.Touched();
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 6; ++x)
            if (touched[size_t(y)][size_t(x)] == '#') {
                EXPECT_TRUE(x == 2 || x == 3) << x << "," << y;
            }
    // Without this check an empty canvas would pass the loop above. At row 5 the line is at about
    // 2.3 + 0.4 * 4 / 9 = 2.48, so column 2 must be touched.
    EXPECT_EQ(touched[5][2], '#');
}

TEST(DrawManagerShapes, EllipseCases)
{
    Scene narrow(12, 12);
    narrow.dm.PaintEllipse(CRect(1, 1, 3, 11), RGB(255, 0, 0), RGB(0, 0, 0));
    // 144 is 12 * 12, the whole canvas.
    EXPECT_EQ(narrow.canvas.count(kBackground), 144) << "a 2 x 10 ellipse draws nothing";

    Scene filled(20, 20);
    // COLORREF(-1) as the line colour means no separate outline, so the edge is blended from the
    // fill colour alone.
    filled.dm.PaintEllipse(CRect(0, 0, 20, 20), RGB(0, 0, 255), COLORREF(-1));
    EXPECT_EQ(filled.canvas.rgb(10, 10), 0x0000FFu);
    EXPECT_EQ(filled.canvas.rgb(0, 0), kBackground);
    int edge = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const uint32_t p = filled.canvas.rgb(x, y);
            if (p == kBackground || p == 0x0000FFu)
                continue;
            ++edge;
            // Blue over white at coverage a gives red and green 255 * (1 - a) and leaves blue at
            // 255. Red and green must therefore be equal on any edge pixel, whatever its coverage.
            EXPECT_EQ((p >> 16) & 0xFF, (p >> 8) & 0xFF) << "edge pixels are the fill over white";
            EXPECT_NEAR(int(p & 0xFF), 255, 1) << "blue stays, up to the blend's rounding";
        }
    EXPECT_GT(edge, 8) << "the outline is anti-aliased in the fill colour";
}

TEST(DrawManagerShapes, ArcQuartersFollowTheScreen)
{
    // Counts touched pixels in the upper-right quarter and in the rest. The centre of the 21-pixel
    // box is at 10, and a band around it is left uncounted, because an arc's end pixels may spill
    // just over the axis. For example (10, 0) falls in neither count, while (15, 2) is upper right
    // and (3, 10) is other.
    auto quadrants = [](const Scene& s) {
        int upperRight = 0, others = 0;
        const auto touched = s.Touched();
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 21; ++x)
                if (touched[size_t(y)][size_t(x)] == '#') {
                    if (x > 11 && y < 9) {
                        ++upperRight;
                    } else if (x < 9 || y > 11) {
                        ++others;
                    }
                }
        return std::pair(upperRight, others);
    };
    Scene ccw(21, 21);
    ccw.dm.PaintArcAntialiased(CRect(0, 0, 21, 21), 0, 90, FALSE, RGB(0, 0, 0));
    auto [ur, rest] = quadrants(ccw);
    EXPECT_GT(ur, 5);
    EXPECT_EQ(rest, 0) << "0 to 90 counter-clockwise is the upper-right quarter on screen";
    Scene cw(21, 21);
    cw.dm.PaintArcAntialiased(CRect(0, 0, 21, 21), 0, 90, TRUE, RGB(0, 0, 0));
    // std::tie assigns to the two names bound above, so ur and rest now describe the clockwise
    // scene.
    std::tie(ur, rest) = quadrants(cw);
    EXPECT_EQ(ur, 0);
    EXPECT_GT(rest, 15) << "clockwise covers the other three quarters";
    Scene flat(21, 3);
    flat.dm.PaintArcAntialiased(CRect(2, 0, 12, 2), 0, 90, FALSE, RGB(0, 0, 0));
    // The box is only 2 high, so no curve fits. The line is on row 1 and covers columns 2 to 12,
    // which includes the box's right coordinate.
    EXPECT_EQ(flat.canvas.maskOfColor(0)[1], "..###########........") << "a flat box gives a straight line";
}

TEST(DrawManagerShapes, RoundedFrameFallsBackAndClampsItsCorner)
{
    Scene rounded(20, 12), square(20, 12);
    // The corner is 2 wide but 20 high, so the small width alone is enough to give the square
    // frame.
    rounded.dm.PaintRoundedFrameRect(CRect(1, 1, 19, 11), CSize(2, 20), RGB(0, 200, 0), RGB(0, 0, 0));
    square.dm.PaintFrameRect(CRect(1, 1, 19, 11), RGB(0, 200, 0), RGB(0, 0, 0));
    EXPECT_TRUE(SamePixels(rounded.canvas, square.canvas)) << "a 2-pixel corner is a square frame";
    Scene huge(20, 12), fitted(20, 12);
    // The box is 18 x 10, so a corner of 100 x 100 is reduced to 10 x 10, the size passed for the
    // second scene.
    huge.dm.PaintRoundedFrameRect(CRect(1, 1, 19, 11), CSize(100, 100), RGB(0, 200, 0), RGB(0, 0, 0));
    fitted.dm.PaintRoundedFrameRect(CRect(1, 1, 19, 11), CSize(10, 10), RGB(0, 200, 0), RGB(0, 0, 0));
    EXPECT_TRUE(SamePixels(huge.canvas, fitted.canvas)) << "the diameter is the smaller side";
    EXPECT_EQ(huge.canvas.rgb(1, 1), kBackground) << "the corner is cut";
    EXPECT_EQ(huge.canvas.rgb(10, 1), 0u) << "the straight top edge";
    EXPECT_EQ(huge.canvas.rgb(10, 6), PixelOf(RGB(0, 200, 0)));
}

TEST(DrawManagerShapes, RoundedFrameClipShowsOnlyThePartInside)
{
    Scene whole(20, 12), clipped(20, 12);
    whole.dm.PaintRoundedFrameRect(CRect(1, 1, 19, 11), CSize(6, 6), RGB(0, 200, 0), RGB(0, 0, 0));
    // The right edge of a CRect is exclusive, so column 9 is the last one drawn and column 10
    // keeps the background. Inside the clip the pixels must equal the unclipped drawing, which
    // shows that clipping does not reshape the frame.
    const CRect clip(0, 0, 10, 12);
    clipped.dm.PaintRoundedFrameRect(CRect(1, 1, 19, 11), CSize(6, 6), RGB(0, 200, 0), RGB(0, 0, 0), &clip);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(clipped.canvas.rgb(x, y), x < 10 ? whole.canvas.rgb(x, y) : kBackground) << x << "," << y;
}

// One of each primitive on one canvas, held against the gallery image committed
// beside this test (a person can open it and see the primitives); a mismatch writes
// the actual and difference images under the build folder.
TEST(DrawManagerGallery, DrawsOneOfEachPrimitiveAsTheGalleryShows)
{
    Scene s(240, 150);
    DM& dm = s.dm;
    dm.PaintLinearGradient(CRect(4, 4, 60, 28), RGB(20, 60, 160), RGB(230, 240, 255), FALSE, 0, 0);
    dm.PaintLinearGradient(CRect(64, 4, 84, 56), RGB(20, 60, 160), RGB(230, 240, 255), TRUE, 10, 10);
    dm.PaintTwoPartGradient(CRect(88, 4, 116, 56), RGB(250, 250, 250), RGB(220, 220, 230), RGB(200, 200, 215),
                            RGB(240, 240, 250), TRUE, 40);
    dm.PaintAngledGradient(CRect(120, 4, 170, 56), RGB(200, 40, 40), RGB(250, 220, 80), 45);
    dm.FillTwoBandGradient(CRect(174, 4, 200, 56), RGB(255, 255, 255), RGB(200, 210, 230), RGB(170, 190, 220),
                           RGB(230, 240, 250));
    dm.DrawTwoBandGradientFrame(CRect(204, 4, 236, 56), RGB(90, 90, 90), RGB(150, 150, 150), RGB(150, 150, 150),
                                RGB(60, 60, 60));
    dm.PaintFrameRect(CRect(4, 32, 28, 56), RGB(255, 240, 200), RGB(120, 80, 0));
    dm.PaintDottedFrame(CRect(32, 32, 60, 56), RGB(0, 0, 0));
    CRect edge(4, 62, 40, 90);
    dm.PaintEdge(edge, 0x5, 0xF, FALSE);
    CRect sunken(44, 62, 80, 90);
    dm.PaintEdge(sunken, 0xA, 0xF, TRUE);
    dm.PaintCheckMark(CRect(84, 64, 100, 80), RGB(0, 0, 0), 2);
    dm.PaintLine(104, 62, 150, 90, RGB(200, 0, 0), PS_SOLID);
    dm.PaintLine(104, 92, 150, 92, RGB(0, 0, 200), PS_DASHDOT);
    dm.PaintAntialiasedLine(104.3, 96.5, 150.7, 116.2, RGB(0, 120, 0), PS_SOLID);
    dm.PaintEllipse(CRect(154, 62, 190, 90), RGB(255, 220, 120), RGB(120, 60, 0), PS_SOLID);
    dm.PaintArcAntialiased(CRect(194, 62, 236, 104), 30, 300, FALSE, RGB(0, 0, 160), PS_SOLID);
    dm.PaintRoundedFrameRect(CRect(4, 94, 100, 116), CSize(12, 12), RGB(230, 240, 255), RGB(40, 70, 140));
    dm.PaintEllipse(CRect(154, 94, 190, 116), COLORREF(-1), RGB(0, 0, 0), PS_DOT);
    dm.PaintFrameRect(CRect(4, 122, 60, 140), RGB(250, 250, 240), RGB(100, 100, 100));
    // Uses the rectangle of the frame painted just before, so the shadow belongs to that frame.
    // Swapping the two calls could change the image wherever they overlap.
    dm.PaintShadow(CRect(4, 122, 60, 140), 4, 100, 60, nullptr, nullptr);
    dm.PaintAngledGradient(CRect(70, 122, 130, 146), RGB(40, 120, 40), RGB(220, 250, 200), 135);

    // Antialiased edges may move by a step or two of rounding between compilers.
    constexpr int kTolerance = 4;
    const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/core/toolkit_draw_gallery.png";
    // The surface is laid over the canvas's own pixels, so the scene must outlive it. Its width,
    // height and 32 bits per pixel have to match the canvas created at the top of the test;
    // changing one means changing the other and the stored image.
    auto surface = marlevo::gdi::Surface::wrap(reinterpret_cast<uint8_t*>(s.canvas.bits()), 240, 150, 32, true);
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(*surface, golden, kTolerance, "toolkit_draw_gallery"));
}

}  // namespace draw_manager_shapes_test
