/*
 * Paints gradients, frames, edges, lines and check marks with CKTDrawManager on tiny canvases and
 * compares the result pixel by pixel. A Scene supplies the canvas, its DC and the draw manager,
 * all on one known background colour, so untouched pixels can be told apart and counted. Expected
 * gradient colours come from Band, which repeats the integer arithmetic of the 64 steps. Some
 * tests hold a glass scope while they paint, and one changes the global bar colours and rebuilds
 * them afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/DrawManager.h"
#include "tests/toolkit/core/DrawScene.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"

using DM = CKTDrawManager;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;

namespace {
constexpr uint32_t kBackground = 0x00102030u;
constexpr COLORREF kStart = RGB(0, 64, 255);
constexpr COLORREF kFinish = RGB(255, 128, 1);

// The background differs from the colours painted in these tests, so a pixel that still has it was
// not drawn on.
struct Scene : DrawScene {
    Scene(int width, int height) : DrawScene(width, height, kBackground) {}
};

// Band colour i of a 64-band gradient, component by component.
uint32_t Band(COLORREF a, COLORREF b, int i)
{
    // With i from 0 to 63 the weights add up to 64 and the shift divides by 64, rounding down.
    // Band 0 is exactly the first colour, but band 63 stops short of the second: red from 0 to 255
    // ends at 255 x 63 / 64 = 251.
    auto mix = [i](int x, int y) { return uint32_t((x * (64 - i) + y * i) >> 6); };
    return (mix(GetRValue(a), GetRValue(b)) << 16) | (mix(GetGValue(a), GetGValue(b)) << 8) |
           mix(GetBValue(a), GetBValue(b));
}

using GlassOn = CKTDrawOnGlass;
}  // namespace

TEST(DrawManagerGradients, NarrowHorizontalGradientSkipsEmptyBands)
{
    Scene s(10, 1);
    s.dm.PaintLinearGradient(CRect(0, 0, 10, 1), kStart, kFinish, FALSE, 0, 0);
    // With 64 bands on 10 columns, several bands end in the same column and the last of them
    // shows. Column x therefore has band ceil(64 (x + 1) / 10) - 1: column 0 gives 7 - 1 = 6,
    // column 4 gives 32 - 1 = 31 and column 9 gives 63.
    const int bands[10] = {6, 12, 19, 25, 31, 38, 44, 51, 57, 63};
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(s.canvas.rgb(x, 0), Band(kStart, kFinish, bands[x])) << "column " << x;
}

TEST(DrawManagerGradients, VerticalGradientRunsFromBottomToTop)
{
    // With 64 rows each band gets exactly one row, so none is skipped and the whole sequence can
    // be checked.
    Scene s(2, 64);
    s.dm.PaintLinearGradient(CRect(0, 0, 2, 64), kStart, kFinish, TRUE, 0, 0);
    for (int y = 0; y < 64; ++y)
        EXPECT_EQ(s.canvas.rgb(1, y), Band(kStart, kFinish, 63 - y)) << "row " << y;
    EXPECT_EQ(s.canvas.rgb(0, 63), PixelOf(kStart)) << "band 0 is exactly the start colour";
}

TEST(DrawManagerGradients, EndBandPercents)
{
    struct Case {
        BOOL vertical;
        int startPct, endPct;
        std::vector<uint32_t> expected;  // one value per column (row when vertical)
    };
    const uint32_t S = PixelOf(kStart), F = PixelOf(kFinish), B = kBackground;
    // The second percentage applies to what the first leaves over. For 60/60 on 20 columns the
    // start band takes 12, the finish band 60 % of the remaining 8, cut from 4.8 to 4, and 4 stay
    // untouched. In the vertical case the first percentage belongs to the top, which has the
    // finish colour: 10 rows, then 60 % of the other 10 is 6 rows at the bottom, with 4 between.
    const Case cases[] = {
        // 60 + 60 > 100: only the two end bands; the middle stays untouched.
        {FALSE, 60, 60, {S, S, S, S, S, S, S, S, S, S, S, S, B, B, B, B, F, F, F, F}},
        // Percents are clamped to 100.
        {FALSE, 150, 0, std::vector<uint32_t>(20, S)},
        {TRUE, 50, 60, {F, F, F, F, F, F, F, F, F, F, B, B, B, B, S, S, S, S, S, S}},
    };
    for (const Case& c : cases) {
        // The canvas is one pixel thick across the gradient, so a single index walks through the
        // expected values in either direction.
        Scene s(c.vertical ? 1 : 20, c.vertical ? 20 : 1);
        s.dm.PaintLinearGradient(CRect(0, 0, s.canvas.width(), s.canvas.height()), kStart, kFinish, c.vertical,
                                 c.startPct, c.endPct);
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(c.vertical ? s.canvas.rgb(0, int(i)) : s.canvas.rgb(int(i), 0), c.expected[i])
                << c.startPct << "/" << c.endPct << " at " << i;
    }
}

TEST(DrawManagerGradients, VerticalStartPercentPaintsTopFifthInFinishColour)
{
    Scene s(3, 100);
    s.dm.PaintLinearGradient(CRect(0, 0, 3, 100), kStart, kFinish, TRUE, 20, 0);
    EXPECT_TRUE(s.canvas.rectIs(CRect(0, 0, 3, 20), PixelOf(kFinish)));
    EXPECT_EQ(s.canvas.rgb(0, 99), PixelOf(kStart));
    // Row 20 is where the gradient begins, and even its last band falls short of the finish colour
    // (red 251, not 255), so equality here would mean that the solid part is too tall.
    EXPECT_NE(s.canvas.rgb(0, 20), PixelOf(kFinish));
}

TEST(DrawManagerGradients, GlassGradientIsOpaque)
{
    GlassOn glass;
    Scene s(10, 1);
    // Starts from alpha 0, so an opaque pixel can only come from the gradient. The checks use
    // pixel(), which includes the alpha byte, where rgb() compares the colour alone.
    s.canvas.fill(0);
    s.dm.PaintLinearGradient(CRect(0, 0, 10, 1), kStart, kFinish, FALSE, 0, 0);
    EXPECT_EQ(s.canvas.pixel(0, 0), 0xFF000000u | Band(kStart, kFinish, 6));
    EXPECT_EQ(s.canvas.pixel(9, 0), 0xFF000000u | Band(kStart, kFinish, 63));
}

TEST(DrawManagerGradients, TwoPartSplitsAtThePercent)
{
    Scene s(1, 10);
    // Both parts run between two equal colours and so come out flat, which leaves the split as the
    // only thing to see: 30 % of 10 rows puts it at row 3.
    s.dm.PaintTwoPartGradient(CRect(0, 0, 1, 10), kStart, kStart, kFinish, kFinish, TRUE, 30);
    EXPECT_TRUE(s.canvas.rectIs(CRect(0, 0, 1, 3), PixelOf(kStart)));
    EXPECT_TRUE(s.canvas.rectIs(CRect(0, 3, 1, 10), PixelOf(kFinish)));
}

TEST(DrawManagerGradients, AngledGradient)
{
    Scene a(16, 16), b(16, 16);
    // At 90 degrees the angled gradient must equal the plain vertical one, so the second scene
    // serves as the expected picture.
    a.dm.PaintAngledGradient(CRect(0, 0, 16, 16), kStart, kFinish, 90);
    b.dm.PaintLinearGradient(CRect(0, 0, 16, 16), kStart, kFinish, TRUE, 0, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(a.canvas.rgb(x, y), b.canvas.rgb(x, y)) << x << "," << y;
    Scene c(16, 16);
    // These two colours never mix to pure black: even in band 63 red is 200 / 64, or 3, and blue
    // 196. A black pixel could therefore only be an unpainted one of the memory bitmap.
    c.dm.PaintAngledGradient(CRect(0, 0, 16, 16), RGB(200, 0, 0), RGB(0, 0, 200), 45);
    EXPECT_EQ(c.canvas.count(kBackground), 0) << "the parallelograms cover the square";
    EXPECT_EQ(c.canvas.count(0), 0) << "no pixel left from the memory bitmap";
}

TEST(DrawManagerGradients, TwoBandFillAndFrame)
{
    Scene s(4, 8);
    // Each half of the 8 rows has its own pair of colours and spans 4 rows. Row 6 is 2 rows into
    // the second half, ratio 2 / 4, so green 100 and blue 100 each come to 50.
    s.dm.FillTwoBandGradient(CRect(0, 0, 4, 8), RGB(0, 0, 0), RGB(200, 0, 0), RGB(0, 100, 0), RGB(0, 0, 100));
    EXPECT_EQ(s.canvas.rgb(0, 0), 0u);
    EXPECT_EQ(s.canvas.rgb(3, 2), PixelOf(RGB(100, 0, 0))) << "row 2 of 8: ratio 0.5 of the first band";
    EXPECT_EQ(s.canvas.rgb(0, 4), PixelOf(RGB(0, 100, 0))) << "the second band starts at the middle";
    EXPECT_EQ(s.canvas.rgb(0, 6), PixelOf(RGB(0, 50, 50)));
    Scene f(4, 8);
    // The four colours differ in the outer pair here, so the top row must show the first colour
    // and the bottom row the last.
    f.dm.DrawTwoBandGradientFrame(CRect(0, 0, 4, 8), RGB(9, 9, 9), RGB(200, 0, 0), RGB(0, 100, 0), RGB(7, 7, 7));
    EXPECT_TRUE(f.canvas.rectIs(CRect(0, 0, 4, 1), PixelOf(RGB(9, 9, 9))));
    EXPECT_TRUE(f.canvas.rectIs(CRect(0, 7, 4, 8), PixelOf(RGB(7, 7, 7))));
    EXPECT_EQ(f.canvas.rgb(3, 4), PixelOf(RGB(0, 100, 0)));
    EXPECT_EQ(f.canvas.rgb(1, 4), kBackground) << "only the side pixels of inner rows";
}

TEST(DrawManagerFrames, FrameRectCases)
{
    const uint32_t frame = PixelOf(RGB(1, 2, 3)), fill = PixelOf(RGB(200, 100, 50));
    {
        Scene s(5, 4);
        // COLORREF(-1) stands for "do not paint": as the first colour it leaves out the fill, as
        // the second the frame.
        s.dm.PaintFrameRect(CRect(0, 0, 5, 2), COLORREF(-1), RGB(1, 2, 3));
        EXPECT_TRUE(s.canvas.rectIs(CRect(0, 0, 5, 2), frame)) << "two full frame rows, no interior";
        EXPECT_TRUE(s.canvas.rectIs(CRect(0, 2, 5, 4), kBackground));
    }
    {
        Scene s(5, 4);
        s.dm.PaintFrameRect(CRect(0, 0, 5, 4), COLORREF(-1), COLORREF(-1));
        EXPECT_EQ(s.canvas.count(kBackground), 20);
    }
    {
        Scene s(5, 4);
        // The corners are given in reverse and must draw the same as (0, 0, 5, 4). The frame then
        // has 2 x 5 + 2 x 2 = 14 pixels, and the interior is 3 x 2.
        s.dm.PaintFrameRect(CRect(5, 4, 0, 0), RGB(200, 100, 50), RGB(1, 2, 3));
        EXPECT_EQ(s.canvas.count(frame), 14);
        EXPECT_TRUE(s.canvas.rectIs(CRect(1, 1, 4, 3), fill));
    }
    {
        Scene s(5, 4);
        s.dm.PaintFrameRect(CRect(0, 0, 5, 4), COLORREF(-1), RGB(1, 2, 3));
        EXPECT_TRUE(s.canvas.rectIs(CRect(1, 1, 4, 3), kBackground)) << "the target shows through";
    }
}

TEST(DrawManagerFrames, DottedFrame)
{
    const COLORREF c = RGB(250, 0, 0);
    Scene one(6, 1);
    // A rectangle one row high is a single dotted line with its dots on the odd columns.
    one.dm.PaintDottedFrame(CRect(0, 0, 6, 1), c);
    EXPECT_EQ(one.canvas.maskOfColor(PixelOf(c)), std::vector<std::string>({".#.#.#"}));
    Scene tall(2, 6);
    // The bottom row is row 5, so the side dots fall on rows 4 and 2, at distances 1 and 3. Rows 0
    // and 5 follow the horizontal pattern instead, with a dot only in column 1.
    tall.dm.PaintDottedFrame(CRect(0, 0, 2, 6), c);
    EXPECT_EQ(tall.canvas.maskOfColor(PixelOf(c)),
              std::vector<std::string>({".#", "..", "##", "..", "##", ".#"}))
        << "side dots on rows an odd distance above the bottom row";
}

TEST(DrawManagerEdges, RefusesDiagonalAndMissingStyles)
{
    Scene s(8, 8);
    CRect r(0, 0, 8, 8);
    // 0x1F is the four sides, 0xF, plus the diagonal flag 0x10. The second call asks for all sides
    // but gives no edge style. Both must fail before anything is drawn, and the adjust flag 0x2000
    // of the second must not shrink the rectangle.
    EXPECT_FALSE(s.dm.PaintEdge(r, 0x5, 0x1F, FALSE));
    EXPECT_FALSE(s.dm.PaintEdge(r, 0, 0xF | 0x2000, FALSE));
    EXPECT_EQ(s.canvas.count(kBackground), 64);
    EXPECT_EQ(r, CRect(0, 0, 8, 8));
}

TEST(DrawManagerEdges, RaisedEdgeColoursAndAdjust)
{
    // The alpha flag must not change the visible result, so both values face the same
    // expectations.
    for (BOOL alpha : {FALSE, TRUE}) {
        Scene s(8, 8);
        CRect r(0, 0, 8, 8);
        const COLORREF hi = RGB(250, 250, 250), sh = RGB(100, 100, 100), li = RGB(200, 200, 200),
                       dk = RGB(10, 10, 10);
        // 0x1 | 0x4 asks for a raised outer and a raised inner ring, 0xF for all four sides, and
        // 0x2000 for the rectangle to be reduced to what is left inside. The four colours are all
        // different, so each checked pixel tells which one was used for that side.
        ASSERT_TRUE(s.dm.PaintEdge(r, 0x1 | 0x4, 0xF | 0x2000, alpha, hi, sh, li, dk));
        EXPECT_EQ(r, CRect(2, 2, 6, 6)) << "shrinks by 2 on every side";
        EXPECT_EQ(s.canvas.rgb(7, 3), PixelOf(dk)) << "outer right";
        EXPECT_EQ(s.canvas.rgb(3, 7), PixelOf(dk)) << "outer bottom";
        EXPECT_EQ(s.canvas.rgb(0, 3), PixelOf(li)) << "outer left";
        EXPECT_EQ(s.canvas.rgb(3, 0), PixelOf(li)) << "outer top";
        EXPECT_EQ(s.canvas.rgb(6, 3), PixelOf(sh)) << "inner right";
        EXPECT_EQ(s.canvas.rgb(1, 3), PixelOf(hi)) << "inner left";
        EXPECT_TRUE(s.canvas.rectIs(CRect(2, 2, 6, 6), kBackground));
    }
}

TEST(DrawManagerEdges, DefaultColoursComeFromTheGlobalData)
{
    KTRebuildGlobalDataForTest();
    // Four distinct values make it visible which global colour lands on which side. They are
    // written after the rebuild, which would otherwise replace them.
    globalData.clrBarHilite = RGB(1, 1, 1);
    globalData.clrBarShadow = RGB(2, 2, 2);
    globalData.clrBarLight = RGB(3, 3, 3);
    globalData.clrBarDkShadow = RGB(4, 4, 4);
    Scene s(4, 4);
    CRect r(0, 0, 4, 4);
    // 0x2 is the sunken outer ring, and 0x5 is left (0x1) plus right (0x4) only. The colours are
    // left out so that the defaults apply.
    s.dm.PaintEdge(r, 0x2, 0x5, FALSE);
    EXPECT_EQ(s.canvas.rgb(3, 1), PixelOf(RGB(1, 1, 1))) << "sunken outer: right in the highlight";
    EXPECT_EQ(s.canvas.rgb(0, 1), PixelOf(RGB(2, 2, 2))) << "sunken outer: left in the shadow";
    // Rebuilds the shared colours so that the values above do not reach later tests.
    KTRebuildGlobalDataForTest();
}

TEST(DrawManagerLines, PixelLines)
{
    const COLORREF c = RGB(0, 200, 0);
    struct Case {
        int x1, y1, x2, y2, style;
        std::vector<std::string> mask;
    };
    // A line includes its end point, so 0 to 3 gives four pixels, yet a line of zero length draws
    // nothing. The slanted line falls one row over 10 columns: column 5 lies exactly halfway and
    // still counts to row 0, column 6 is the first on row 1. It also runs from right to left.
    const Case cases[] = {
        {0, 0, 0, 0, PS_SOLID, {"...........", "..........."}},
        {0, 0, 3, 0, PS_SOLID, {"####.......", "..........."}},
        {0, 0, 10, 0, PS_DOT, {"##...##...#", "..........."}},
        {10, 1, 0, 0, PS_SOLID, {"######.....", "......#####"}},
    };
    for (const Case& k : cases) {
        Scene s(11, 2);
        s.dm.PaintLine(k.x1, k.y1, k.x2, k.y2, c, k.style);
        EXPECT_EQ(s.canvas.maskOfColor(PixelOf(c)), k.mask) << k.x1 << "," << k.y1 << " style " << k.style;
    }
}

TEST(DrawManagerLines, DashGapTable)
{
    auto drawn = [](int style, int period) {
        std::string s;
        for (int i = 0; i < period; ++i)
            s += DM::IsDashGap(style, i) ? '.' : '#';
        return s;
    };
    // Each string is one full period of the pattern: 18 on and 6 off for dashes, 2 on and 3 off
    // for dots. The dash-dot styles also add up to 24.
    EXPECT_EQ(drawn(PS_DASH, 24), "##################......");
    EXPECT_EQ(drawn(PS_DOT, 5), "##...");
    EXPECT_EQ(drawn(PS_DASHDOT, 24), "##########.....###......");
    EXPECT_EQ(drawn(PS_DASHDOTDOT, 24), "##########...###...##...");
    EXPECT_EQ(drawn(PS_NULL, 5), "#####") << "unknown styles are solid";
    // 25 is a multiple of the dot period of 5, so it falls on the first, drawn pixel again.
    EXPECT_FALSE(DM::IsDashGap(PS_DOT, 25)) << "the pattern repeats";
}

TEST(DrawManagerCheckMark, GlassMarkStaysInsideItsRectangle)
{
    GlassOn glass;
    Scene s(20, 20);
    const CRect r(4, 4, 14, 14);
    s.dm.PaintCheckMark(r, RGB(0, 0, 0), 3);
    int inside = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (s.canvas.rgb(x, y) != kBackground) {
                // PtInRect leaves out the right and bottom edges, so only columns and rows 4 to 13
                // count as inside.
                EXPECT_TRUE(r.PtInRect(CPoint(x, y))) << x << "," << y;
                ++inside;
            }
    // Keeps the test from passing when nothing is painted at all.
    EXPECT_GT(inside, 20);
}

TEST(DrawManagerCheckMark, GdiMarkDrawsThePolyline)
{
    Scene s(20, 20);
    // Painted without the glass scope. The exact shape is left open: there must be more than 10
    // black pixels, and the far corner must stay untouched.
    s.dm.PaintCheckMark(CRect(4, 4, 14, 14), RGB(0, 0, 0), 2);
    EXPECT_GT(s.canvas.count(0), 10);
    EXPECT_EQ(s.canvas.rgb(0, 0), kBackground);
}
