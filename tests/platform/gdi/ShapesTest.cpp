/*
 * Draws lines and filled shapes on small white canvases and compares the result with text masks,
 * one string per row, or with single pixels. A canvas brings a red brush; the tests swap pens and
 * set clipping, fill modes or origins on its device context, then read the surface back by colour.
 * In the shape tests black is what the pen set and red what the brush filled, so outline and
 * interior can be checked apart. Two of the line tests reach far beyond the surface and tie
 * clipped drawing to the unclipped picture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "platform/testkit/PixelCanvas.h"

namespace shapes_test {

using marlevo::testkit::PixelCanvas;
using Mask = std::vector<std::string>;

namespace {
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0xFF0000;

// Canvas filled white with a black pen and a red brush selected.
struct ShapeCanvas : PixelCanvas {
    // No pen is selected here, so outlines use the one the device context already holds until a
    // test selects another.
    ShapeCanvas(int w, int h) : PixelCanvas(w, -h, kWhite)
    {
        brush = CreateSolidBrush(RGB(255, 0, 0));
        oldBrush = SelectObject(dc(), brush);
    }
    // Only the brush is put back and deleted. A test that creates a pen has to take it out of the
    // context and delete it itself.
    ~ShapeCanvas()
    {
        SelectObject(dc(), oldBrush);
        DeleteObject(brush);
    }
    // Marks pen and brush pixels alike with "#". The top byte is masked off first, as kWhite holds
    // only the three colour bytes.
    Mask drawn() const { return mask([](uint32_t p) { return (p & 0xFFFFFF) != kWhite; }); }
    HBRUSH brush;
    HGDIOBJ oldBrush;
};
}  // namespace

TEST(GdiLines, LineToExcludesItsLastPixel)
{
    ShapeCanvas c(8, 3);
    MoveToEx(c.dc(), 1, 1, nullptr);
    LineTo(c.dc(), 6, 1);
    EXPECT_EQ(c.drawn(), (Mask{"........", ".#####..", "........"}));
    // The end point is left undrawn but still becomes the current position, so a following LineTo
    // starts at x 6 and a joined line sets that pixel once.
    POINT pos{};
    GetCurrentPositionEx(c.dc(), &pos);
    EXPECT_EQ(pos.x, 6);
}

TEST(GdiLines, DiagonalAndSteepLines)
{
    ShapeCanvas c(6, 6);
    MoveToEx(c.dc(), 0, 0, nullptr);
    LineTo(c.dc(), 5, 5);
    EXPECT_EQ(c.drawn(), (Mask{"#.....", ".#....", "..#...", "...#..", "....#.", "......"}));
    ShapeCanvas d(3, 7);
    MoveToEx(d.dc(), 0, 0, nullptr);
    // The end point (2, 6) is excluded, which leaves row 6 empty.
    LineTo(d.dc(), 2, 6);
    // Each row gets exactly one pixel, stepping right twice over six rows.
    const Mask m = d.drawn();
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(std::count(m[size_t(y)].begin(), m[size_t(y)].end(), '#'), 1) << y;
    EXPECT_EQ(m[6], "...");
    EXPECT_EQ(m[0], "#..");
}

TEST(GdiLines, DottedCosmeticPenAlternatesPixels)
{
    ShapeCanvas c(10, 1);
    LOGBRUSH lb{BS_SOLID, RGB(0, 0, 0), 0};
    HPEN pen = ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &lb, 0, nullptr);
    HGDIOBJ old = SelectObject(c.dc(), pen);
    // Transparent mode leaves the skipped pixels white; an opaque background would paint them.
    SetBkMode(c.dc(), TRANSPARENT);
    MoveToEx(c.dc(), 0, 0, nullptr);
    LineTo(c.dc(), 10, 0);
    EXPECT_EQ(c.drawn(), (Mask{"#.#.#.#.#."}));
    SelectObject(c.dc(), old);
    DeleteObject(pen);
}

TEST(GdiLines, DotStyleGapsTakeTheBackgroundWhenOpaque)
{
    ShapeCanvas c(12, 1);
    HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(c.dc(), pen);
    // The background mode is not changed, and a device context starts out opaque, so the gaps are
    // painted. The pattern is three pixels on and three off: 0 to 2 black, 3 to 5 red, 6 to 8
    // black, 9 to 11 red.
    SetBkColor(c.dc(), RGB(255, 0, 0));
    MoveToEx(c.dc(), 0, 0, nullptr);
    LineTo(c.dc(), 12, 0);
    EXPECT_EQ(c.maskOfColor(kBlack), (Mask{"###...###..."}));
    EXPECT_EQ(c.maskOfColor(kRed), (Mask{"...###...###"}));
    SelectObject(c.dc(), old);
    DeleteObject(pen);
}

// A one-pixel line sets the same pixels, in the same dash phase, whether it
// lies wholly on the surface or mostly beyond it or the clip box: a window
// onto a large drawing equals the same lines drawn on a small surface.
TEST(GdiLines, ClippedLinesSetTheSamePixelsAsUnclipped)
{
    // The large canvas covers logical coordinates -600 to 599 on both axes. The small one shows
    // only 0 to 39 by 0 to 29 of the same plane.
    constexpr int kBig = 1200, kOffset = 600;
    struct Segment {
        POINT from, to;
    };
    std::vector<Segment> segments;
    // A fixed seed gives the same segments on each run, so a failing pixel can be reproduced.
    uint32_t seed = 12345;
    // Yields 0 to range - 1. The unsigned arithmetic wraps by definition, and the shift drops the
    // low bits, which repeat soonest in a generator of this kind.
    const auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % uint32_t(range));
    };
    // Braced lists are evaluated left to right, so the four coordinates take their numbers in a
    // fixed order whatever the compiler.
    for (int i = 0; i < 300; ++i)
        segments.push_back({{next(kBig) - kOffset, next(kBig) - kOffset}, {next(kBig) - kOffset, next(kBig) - kOffset}});
    segments.push_back({{-500, 3}, {500, 4}});   // shallow, across the window
    segments.push_back({{7, -500}, {9, 500}});   // steep, across the window
    // Starts beyond the small surface and runs backwards: its first visible pixel there, (29, 29),
    // comes 561 steps after the start, so the dash phase must be carried in from outside.
    segments.push_back({{590, 590}, {-590, -590}});
    for (int style : {PS_SOLID, PS_DOT, PS_DASHDOTDOT}) {
        SCOPED_TRACE(style);
        for (bool clipped : {false, true}) {
            // Fresh canvases for each style and clip setting, so neither old lines nor an old clip
            // box carry over.
            ShapeCanvas big(kBig, kBig), small(40, 30);
            for (ShapeCanvas* canvas : {&big, &small}) {
                HPEN pen = CreatePen(style, 1, RGB(0, 0, 0));
                SelectObject(canvas->dc(), pen);
                SetBkColor(canvas->dc(), RGB(255, 0, 0));
                // Logical (0, 0) lands on pixel (600, 600) of the large canvas. The origin must be
                // set before the clip box, which is converted to device units when it is added.
                if (canvas == &big)
                    SetViewportOrgEx(canvas->dc(), kOffset, kOffset, nullptr);
                if (clipped)
                    IntersectClipRect(canvas->dc(), 5, 4, 33, 21);
                for (const Segment& segment : segments) {
                    MoveToEx(canvas->dc(), segment.from.x, segment.from.y, nullptr);
                    LineTo(canvas->dc(), segment.to.x, segment.to.y);
                }
                // SelectObject returns the pen it replaces, which is the one created above, so
                // that pen is out of the context by the time it is deleted.
                DeleteObject(SelectObject(canvas->dc(), GetStockObject(BLACK_PEN)));
            }
            for (int y = 0; y < small.height(); ++y)
                for (int x = 0; x < small.width(); ++x) {
                    // The right and bottom of the clip box are exclusive: columns 5 to 32 and rows
                    // 4 to 20 may be drawn, and the rest must still be white.
                    const bool inClip = !clipped || (x >= 5 && x < 33 && y >= 4 && y < 21);
                    const uint32_t expected = inClip ? big.rgb(x + kOffset, y + kOffset) : kWhite;
                    ASSERT_EQ(small.rgb(x, y), expected) << x << "," << y << (clipped ? " clipped" : "");
                }
        }
    }
}

// A line to a point a billion pixels away is drawn only where it crosses
// the surface (it used to be stepped pixel by pixel to its end).
TEST(GdiLines, ALineToAFarPointDrawsItsVisiblePart)
{
    ShapeCanvas c(200, 200);
    MoveToEx(c.dc(), 0, 0, nullptr);
    LineTo(c.dc(), 1000000000, 1000000000);
    // The two ends are 2,000,000,000 apart, just within a signed 32-bit integer, whose limit is
    // 2,147,483,647. Doubling that distance in 32 bits would overflow.
    MoveToEx(c.dc(), -1000000000, 150, nullptr);
    LineTo(c.dc(), 1000000000, 150);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(c.rgb(i, i), kBlack) << i;
        EXPECT_EQ(c.rgb(i, 150), kBlack) << i;
    }
    // Two lines of 200 pixels share the pixel (150, 150), hence 399.
    EXPECT_EQ(c.count(kBlack), 399);
}

TEST(GdiShapes, RectangleExcludesRightAndBottomEdges)
{
    ShapeCanvas c(7, 6);
    // The outline takes columns 1 to 5 and rows 1 to 4. The brush gets what is left inside it,
    // columns 2 to 4 and rows 2 to 3.
    Rectangle(c.dc(), 1, 1, 6, 5);
    EXPECT_EQ(c.maskOfColor(kBlack), (Mask{".......", ".#####.", ".#...#.", ".#...#.", ".#####.", "......."}));
    EXPECT_EQ(c.maskOfColor(kRed), (Mask{".......", ".......", "..###..", "..###..", ".......", "......."}));
}

TEST(GdiShapes, NullPenRectangleIsOnePixelSmaller)
{
    ShapeCanvas c(6, 5);
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    // With a pen this box would cover columns 1 to 4 and rows 1 to 3. Without one the last column
    // and row drop off as well, leaving 1 to 3 by 1 to 2.
    Rectangle(c.dc(), 1, 1, 5, 4);
    EXPECT_EQ(c.maskOfColor(kRed), (Mask{"......", ".###..", ".###..", "......", "......"}));
}

TEST(GdiShapes, EllipseIsSymmetricAndInsideItsBox)
{
    ShapeCanvas c(10, 8);
    Ellipse(c.dc(), 0, 0, 10, 8);
    const Mask m = c.drawn();
    // Hand-checked: the pen ring of a 10x8 box, widest in the middle rows.
    EXPECT_EQ(m, (Mask{"...####...", ".########.", "##########", "##########", "##########", "##########",
                       ".########.", "...####..."}));
    const Mask red = c.maskOfColor(kRed);
    EXPECT_EQ(red[3], ".########.");
    for (size_t y = 0; y < m.size(); ++y)
        EXPECT_EQ(m[y], std::string(m[y].rbegin(), m[y].rend())) << "row " << y << " mirrors";
}

TEST(GdiShapes, EllipseRegionMatchesNullPenEllipse)
{
    ShapeCanvas c(12, 9);
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    Ellipse(c.dc(), 1, 1, 12, 9);
    // The region's box is one pixel smaller on the right and bottom, to match how the ellipse
    // shrinks when it has no pen.
    HRGN rgn = CreateEllipticRgn(1, 1, 11, 8);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(c.rgb(x, y) == kRed, bool(PtInRegion(rgn, x, y))) << x << "," << y;
    DeleteObject(rgn);
}

TEST(GdiShapes, RoundRectCornersAreCut)
{
    ShapeCanvas c(10, 10);
    RoundRect(c.dc(), 0, 0, 10, 10, 6, 6);
    const Mask m = c.drawn();
    EXPECT_EQ(m[0][0], '.');
    EXPECT_EQ(m[0][5], '#');
    EXPECT_EQ(m[5][0], '#');
    EXPECT_EQ(m[9][9], '.');
    // The corner ellipses have a radius of 3 and touch only rows 0 to 2 and 7 to 9, so row 4 runs
    // the full width.
    EXPECT_EQ(m[4], "##########");
}

TEST(GdiShapes, RoundRectMasksByPixelCentres)
{
    // Hand-checked: corner ellipses of 4x4 centred 2 pixels in; a pixel belongs when its
    // centre lies inside. (0.5, 0.5) is 2.12 from the corner centre (out), (1.5, 0.5) is 1.58 (in).
    ShapeCanvas c(9, 7);
    RoundRect(c.dc(), 0, 0, 9, 7, 4, 4);
    EXPECT_EQ(c.maskOfColor(kBlack), (Mask{".#######.", "#.......#", "#.......#", "#.......#", "#.......#",
                                           "#.......#", ".#######."}));
    // Inside the outline the corner radius drops from 2 to 1. The centre of pixel (1, 1) is 0.71
    // from the corner centre (2, 2), so the brush still fills it.
    EXPECT_EQ(c.maskOfColor(kRed), (Mask{".........", ".#######.", ".#######.", ".#######.", ".#######.",
                                         ".#######.", "........."}))
        << "the inner corners of radius 1 cut nothing";
    // Without a pen the shape is one pixel smaller on the right and bottom, corners cut alike.
    ShapeCanvas d(9, 7);
    SelectObject(d.dc(), GetStockObject(NULL_PEN));
    RoundRect(d.dc(), 0, 0, 9, 7, 4, 4);
    EXPECT_EQ(d.maskOfColor(kRed), (Mask{".######..", "########.", "########.", "########.", "########.",
                                         ".######..", "........."}));
}

TEST(GdiShapes, PolygonFillsInteriorAndOutlinesWithThePen)
{
    ShapeCanvas c(8, 7);
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    POINT square[4] = {{1, 1}, {6, 1}, {6, 5}, {1, 5}};
    Polygon(c.dc(), square, 4);
    // Interior sampled at pixel coordinates: right and bottom edges stay out.
    EXPECT_EQ(c.maskOfColor(kRed), (Mask{"........", ".#####..", ".#####..", ".#####..", ".#####..", "........", "........"}));
    // The same points with the default pen: the outline is drawn on the edges themselves, so
    // column 6 and row 5 are now set.
    ShapeCanvas d(8, 7);
    Polygon(d.dc(), square, 4);
    EXPECT_EQ(d.drawn()[5], ".######.") << "the pen outline reaches the far edges";
}

TEST(GdiShapes, WindingAndAlternateFillModes)
{
    // A pentagram: its centre is inside under WINDING and outside under ALTERNATE.
    POINT star[5] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
    for (int mode : {ALTERNATE, WINDING}) {
        ShapeCanvas c(21, 21);
        SelectObject(c.dc(), GetStockObject(NULL_PEN));
        SetPolyFillMode(c.dc(), mode);
        Polygon(c.dc(), star, 5);
        // A ray to the right from (10, 10) crosses two edges, at about x 13.2 and x 16, both
        // running downwards. The winding number is 2, which is inside under WINDING, while an even
        // count of crossings is outside under ALTERNATE.
        EXPECT_EQ(c.rgb(10, 10) == kRed, mode == WINDING) << mode;
        // From (10, 3) the ray crosses one edge only, so this tip is filled in both modes.
        EXPECT_EQ(c.rgb(10, 3), kRed);
    }
}

TEST(GdiShapes, WidePenCoversItsWidth)
{
    ShapeCanvas c(12, 7);
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(c.dc(), pen);
    MoveToEx(c.dc(), 3, 3, nullptr);
    // The one-pixel line leaves its end point out, but here x 8 is covered and the cap adds x 9.
    LineTo(c.dc(), 8, 3);
    // Rows 2..4 around the centre line; the round caps reach one pixel past each end.
    EXPECT_EQ(c.drawn(), (Mask{"............", "............", "..########..", "..########..", "..########..",
                               "............", "............"}));
    SelectObject(c.dc(), old);
    DeleteObject(pen);
}

TEST(GdiShapes, PieAndChordStayInsideTheirEllipse)
{
    ShapeCanvas c(20, 20);
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    // The last four numbers are two points that fix the radials from the centre (10, 10): the arc
    // starts towards (20, 10) on the right and ends towards (10, 0) at the top.
    Pie(c.dc(), 0, 0, 20, 20, 20, 10, 10, 0);  // the upper-right quarter, counter-clockwise
    EXPECT_EQ(c.rgb(14, 5), kRed);
    EXPECT_EQ(c.rgb(5, 5), kWhite);
    EXPECT_EQ(c.rgb(14, 14), kWhite);
    ShapeCanvas d(20, 20);
    // Going counter-clockwise from the right to the left passes over the top, and the chord closes
    // the shape along y 10.
    Chord(d.dc(), 0, 0, 20, 20, 20, 10, 0, 10);  // upper half
    EXPECT_EQ(d.rgb(10, 4), kRed);
    EXPECT_EQ(d.rgb(10, 15), kWhite);
}

TEST(GdiShapes, ClipRegionLimitsDrawing)
{
    ShapeCanvas c(10, 4);
    IntersectClipRect(c.dc(), 2, 0, 5, 4);
    // Cutting column 3 out of columns 2 to 4 leaves two separate strips. The region is therefore
    // complex, and its box still spans 2 to 5, hole included.
    ExcludeClipRect(c.dc(), 3, 0, 4, 4);
    RECT all{0, 0, 10, 4};
    FillRect(c.dc(), &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(c.maskOfColor(kBlack)[1], "..#.#.....");
    RECT box{};
    EXPECT_EQ(GetClipBox(c.dc(), &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.right, 5);
}

TEST(GdiShapes, ViewportOriginMovesDrawing)
{
    ShapeCanvas c(6, 3);
    SetViewportOrgEx(c.dc(), 2, 1, nullptr);
    SetPixel(c.dc(), 0, 0, RGB(0, 0, 0));
    EXPECT_EQ(c.rgb(2, 1), kBlack);
    // A device coordinate is the logical one minus the window origin plus the viewport origin: x
    // is 1 - 1 + 2 = 2 and y is 0 - 0 + 1 = 1, the pixel that was just set to black.
    SetWindowOrgEx(c.dc(), 1, 0, nullptr);
    SetPixel(c.dc(), 1, 0, RGB(255, 0, 0));
    EXPECT_EQ(c.rgb(2, 1), kRed);
}

}  // namespace shapes_test
