/*
 * Checks world transforms, recorded paths and PlgBlt by drawing small shapes and comparing the
 * filled rectangle and the number of painted pixels. A world transform needs advanced graphics
 * mode first, so those tests switch the mode before setting one. Path tests follow a fixed order:
 * begin, record, end, then one call that consumes the path. Shapes are chosen so that coordinates
 * and areas can be worked out by hand; only the ellipse is compared with a direct drawing within a
 * tolerance.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/testkit/PixelCanvas.h"

using marlevo::testkit::PixelCanvas;

namespace {

// Without a pen no outline is added, so the painted pixels are those of the fill alone. Stock
// objects need no clean-up afterwards.
void UseBlackFillNoPen(HDC dc)
{
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
}

}  // namespace

TEST(GdiWorldTransform, OnlyInAdvancedModeAndOnlyInvertible)
{
    PixelCanvas c(4, -4);
    const XFORM scale{2, 0, 0, 2, 0, 0};
    EXPECT_FALSE(SetWorldTransform(c.dc(), &scale));
    ASSERT_EQ(SetGraphicsMode(c.dc(), GM_ADVANCED), GM_COMPATIBLE);
    // The determinant is 1 * 4 - 2 * 2 = 0: the matrix squeezes the plane onto a line and cannot
    // be inverted, so it is refused.
    const XFORM flat{1, 2, 2, 4, 0, 0};
    EXPECT_FALSE(SetWorldTransform(c.dc(), &flat));
    ASSERT_TRUE(SetWorldTransform(c.dc(), &scale));
    EXPECT_EQ(SetGraphicsMode(c.dc(), GM_COMPATIBLE), 0);  // refused while the world is not identity
    // Resetting the transform to identity is what allows the return to compatible mode.
    ASSERT_TRUE(ModifyWorldTransform(c.dc(), nullptr, MWT_IDENTITY));
    EXPECT_EQ(SetGraphicsMode(c.dc(), GM_COMPATIBLE), GM_ADVANCED);
}

TEST(GdiWorldTransform, ScaleAndTranslateMoveFillsAndPoints)
{
    PixelCanvas c(24, -16, 0x00FFFFFFu);
    SetGraphicsMode(c.dc(), GM_ADVANCED);
    // Points map to (2x + 10, 2y + 5), so the 3x3 square covers 10 to 16 and 5 to 11, which is 6 *
    // 6 = 36 pixels.
    const XFORM x{2, 0, 0, 2, 10, 5};
    ASSERT_TRUE(SetWorldTransform(c.dc(), &x));
    RECT r{0, 0, 3, 3};
    FillRect(c.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_TRUE(c.rectIs(RECT{10, 5, 16, 11}, 0));
    EXPECT_EQ(c.count(0), 36);
    POINT p{3, 1};
    ASSERT_TRUE(LPtoDP(c.dc(), &p, 1));
    EXPECT_EQ(p.x, 16);
    EXPECT_EQ(p.y, 7);
    ASSERT_TRUE(DPtoLP(c.dc(), &p, 1));
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 1);
}

TEST(GdiWorldTransform, TurnedRectangleBecomesAPolygon)
{
    PixelCanvas c(12, -6, 0x00FFFFFFu);
    UseBlackFillNoPen(c.dc());
    SetGraphicsMode(c.dc(), GM_ADVANCED);
    const XFORM turn{0, 1, -1, 0, 10, 0};  // a quarter turn, then 10 to the right
    ASSERT_TRUE(SetWorldTransform(c.dc(), &turn));
    // The matrix gives x' = 10 - y and y' = x, so (3, 1) goes to (9, 3), and the 4x2 rectangle
    // becomes 2 wide and 4 high, from x = 8 to 10.
    POINT p{3, 1};
    LPtoDP(c.dc(), &p, 1);
    EXPECT_EQ(p.x, 9);
    EXPECT_EQ(p.y, 3);
    ASSERT_TRUE(Rectangle(c.dc(), 0, 0, 4, 2));
    EXPECT_TRUE(c.rectIs(RECT{8, 0, 10, 4}, 0));
    EXPECT_EQ(c.count(0), 8);
}

TEST(GdiWorldTransform, ModifyMultipliesOnTheNamedSide)
{
    PixelCanvas c(2, -2);
    SetGraphicsMode(c.dc(), GM_ADVANCED);
    const XFORM scale{2, 0, 0, 2, 0, 0}, move{1, 0, 0, 1, 5, 0};
    ASSERT_TRUE(SetWorldTransform(c.dc(), &scale));
    ASSERT_TRUE(ModifyWorldTransform(c.dc(), &move, MWT_LEFTMULTIPLY));  // move first, then scale
    XFORM got{}, want{};
    GetWorldTransform(c.dc(), &got);
    CombineTransform(&want, &move, &scale);
    // Moving by 5 before doubling gives an offset of 10; in the other order, checked below, the 5
    // is added after scaling and stays 5.
    EXPECT_FLOAT_EQ(got.eDx, 10.0f);
    EXPECT_FLOAT_EQ(want.eDx, 10.0f);
    // The scale is set afresh so that the second product does not build on the first.
    ASSERT_TRUE(SetWorldTransform(c.dc(), &scale));
    ASSERT_TRUE(ModifyWorldTransform(c.dc(), &move, MWT_RIGHTMULTIPLY));  // scale first, then move
    GetWorldTransform(c.dc(), &got);
    EXPECT_FLOAT_EQ(got.eDx, 5.0f);
    EXPECT_FLOAT_EQ(got.eM11, 2.0f);
}

TEST(GdiPath, RecordsInsteadOfDrawingThenFills)
{
    PixelCanvas c(10, -8, 0x00FFFFFFu);
    UseBlackFillNoPen(c.dc());
    ASSERT_TRUE(BeginPath(c.dc()));
    MoveToEx(c.dc(), 1, 1, nullptr);
    LineTo(c.dc(), 7, 1);
    LineTo(c.dc(), 7, 5);
    LineTo(c.dc(), 1, 5);
    ASSERT_TRUE(CloseFigure(c.dc()));
    EXPECT_EQ(GetPath(c.dc(), nullptr, nullptr, 0), -1);  // not until the path is ended
    ASSERT_TRUE(EndPath(c.dc()));
    EXPECT_EQ(c.count(0xFFFFFFu), 80);  // nothing drawn yet
    POINT pts[4];
    BYTE types[4];
    // Closing the figure adds no fifth point; it sets a flag on the last one.
    ASSERT_EQ(GetPath(c.dc(), pts, types, 4), 4);
    EXPECT_EQ(types[0], PT_MOVETO);
    EXPECT_EQ(types[1], PT_LINETO);
    EXPECT_EQ(types[3], PT_LINETO | PT_CLOSEFIGURE);
    EXPECT_EQ(pts[2].x, 7);
    EXPECT_EQ(pts[2].y, 5);
    ASSERT_TRUE(FillPath(c.dc()));
    // The right and bottom edges are not filled, so the area is 6 * 4 = 24 pixels.
    EXPECT_TRUE(c.rectIs(RECT{1, 1, 7, 5}, 0));
    EXPECT_EQ(c.count(0), 24);
    EXPECT_FALSE(FillPath(c.dc()));  // the path is used up
}

TEST(GdiPath, StrokeRegionAndClip)
{
    PixelCanvas c(10, -8, 0x00FFFFFFu);
    // Stroking, conversion to a region and clipping each use the path up, so it is recorded again
    // before every one.
    auto record = [&c] {
        BeginPath(c.dc());
        Rectangle(c.dc(), 2, 1, 8, 6);
        EndPath(c.dc());
    };
    record();
    ASSERT_TRUE(StrokePath(c.dc()));
    // In compatible mode the rectangle leaves out its right and bottom coordinates, so the outline
    // runs from (2, 1) to (7, 5) and (8, 6) stays white.
    EXPECT_EQ(c.rgb(2, 1), 0u);
    EXPECT_EQ(c.rgb(7, 5), 0u);
    EXPECT_EQ(c.rgb(4, 3), 0xFFFFFFu);
    EXPECT_EQ(c.rgb(8, 6), 0xFFFFFFu);

    record();
    HRGN rgn = PathToRegion(c.dc());
    ASSERT_NE(rgn, nullptr);
    RECT box{};
    GetRgnBox(rgn, &box);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.top, 1);
    EXPECT_EQ(box.right, 7);
    EXPECT_EQ(box.bottom, 5);
    DeleteObject(rgn);

    // The outline stroked earlier is black too and would be included in the count below.
    c.fill(0x00FFFFFFu);
    record();
    ASSERT_TRUE(SelectClipPath(c.dc(), RGN_COPY));
    RECT all{0, 0, 10, 8};
    FillRect(c.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The fill spans the whole canvas, but the clip lets through only 5 * 4 = 20 pixels.
    EXPECT_EQ(c.count(0), 20);
}

TEST(GdiPath, EllipseFigureCoversAboutTheEllipse)
{
    PixelCanvas direct(40, -30, 0x00FFFFFFu), viaPath(40, -30, 0x00FFFFFFu);
    UseBlackFillNoPen(direct.dc());
    UseBlackFillNoPen(viaPath.dc());
    Ellipse(direct.dc(), 2, 3, 38, 27);
    BeginPath(viaPath.dc());
    Ellipse(viaPath.dc(), 2, 3, 38, 27);
    EndPath(viaPath.dc());
    ASSERT_TRUE(FillPath(viaPath.dc()));
    int differ = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            differ += direct.rgb(x, y) != viaPath.rgb(x, y);
    // The full ellipse has an area of about 3.14 * 18 * 12 = 678. This lower bound keeps two
    // nearly empty canvases from passing as equal.
    EXPECT_GT(direct.count(0), 600);
    // Curves flattened to whole device points: the edge may move by a pixel here and there.
    EXPECT_LT(differ, direct.count(0) / 10) << differ;
}

TEST(GdiPlgBlt, QuarterTurnAndMask)
{
    PixelCanvas src(2, -2);
    // Four different values show where each source pixel lands.
    src.bits()[0] = 0x00110000u;  // (0,0)
    src.bits()[1] = 0x00220000u;  // (1,0)
    src.bits()[2] = 0x00330000u;  // (0,1)
    src.bits()[3] = 0x00440000u;  // (1,1)
    PixelCanvas dst(2, -2, 0x00FFFFFFu);
    // The source's top edge runs down the right side of the target, so (0, 0) lands on (1, 0) and
    // (1, 0) on (1, 1).
    const POINT turn[3] = {{2, 0}, {2, 2}, {0, 0}};  // upper-left, upper-right, lower-left
    ASSERT_TRUE(PlgBlt(dst.dc(), turn, src.dc(), 0, 0, 2, 2, nullptr, 0, 0));
    EXPECT_EQ(dst.rgb(1, 0), 0x110000u);
    EXPECT_EQ(dst.rgb(1, 1), 0x220000u);
    EXPECT_EQ(dst.rgb(0, 0), 0x330000u);
    EXPECT_EQ(dst.rgb(0, 1), 0x440000u);

    PixelCanvas masked(2, -2, 0x00FFFFFFu);
    const BYTE rows[4] = {0x80, 0, 0x40, 0};  // keep (0,0) and (1,1)
    HBITMAP mask = CreateBitmap(2, 2, 1, 1, rows);
    const POINT same[3] = {{0, 0}, {2, 0}, {0, 2}};
    ASSERT_TRUE(PlgBlt(masked.dc(), same, src.dc(), 0, 0, 2, 2, mask, 0, 0));
    EXPECT_EQ(masked.rgb(0, 0), 0x110000u);
    EXPECT_EQ(masked.rgb(1, 0), 0xFFFFFFu);
    EXPECT_EQ(masked.rgb(0, 1), 0xFFFFFFu);
    EXPECT_EQ(masked.rgb(1, 1), 0x440000u);
    DeleteObject(mask);
    // The three points lie on one line, so the parallelogram has no area and the call fails.
    const POINT flat[3] = {{0, 0}, {2, 0}, {4, 0}};
    EXPECT_FALSE(PlgBlt(masked.dc(), flat, src.dc(), 0, 0, 2, 2, nullptr, 0, 0));
}
