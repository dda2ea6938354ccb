/*
 * Checks conversions between colour and monochrome surfaces, and drawing modes whose result can be
 * worked out pixel by pixel. The mono tests rely on the text and background colours of a DC: the
 * source's background decides which pixels become 1, and the target's pair decides what 0 and 1
 * turn into. Further tests cover the focus rectangle, stretching and gradients, each reading its
 * canvas back directly.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/testkit/PixelCanvas.h"

using marlevo::testkit::PixelCanvas;
using Mask = std::vector<std::string>;

TEST(GdiMono, ColourToMonoMarksBackgroundColourPixelsAsOne)
{
    PixelCanvas src(4, -4, 0x00C0C0C0u);  // a grey face with a diagonal of black
    for (int i = 0; i < 4; ++i)
        src.bits()[i * 4 + i] = 0;
    HDC mono = CreateCompatibleDC(nullptr);
    HBITMAP maskBmp = CreateBitmap(4, 4, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(mono, maskBmp);
    // The source DC's background colour is compared with each pixel, so it has to be set before
    // the blit and match the grey 0xC0 exactly.
    SetBkColor(src.dc(), RGB(192, 192, 192));
    BitBlt(mono, 0, 0, 4, 4, src.dc(), 0, 0, SRCCOPY);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(GetPixel(mono, x, y), x == y ? RGB(0, 0, 0) : RGB(255, 255, 255)) << x << "," << y;
    // Back to colour: 0 bits take the text colour, 1 bits the background colour of the target.
    PixelCanvas dst(4, -4, 0);
    SetTextColor(dst.dc(), RGB(255, 0, 0));
    SetBkColor(dst.dc(), RGB(0, 0, 255));
    BitBlt(dst.dc(), 0, 0, 4, 4, mono, 0, 0, SRCCOPY);
    EXPECT_EQ(dst.rgb(2, 2), 0xFF0000u);
    EXPECT_EQ(dst.rgb(1, 2), 0x0000FFu);
    SelectObject(mono, old);
    DeleteObject(maskBmp);
    DeleteDC(mono);
}

TEST(GdiMono, PatternBrushFollowsTheBrushOrigin)
{
    // The dither brush: rows alternate 0xAA and 0x55.
    WORD rows[8];
    // Each row is a 16-bit word whose low byte comes first in memory and holds the eight pixels.
    // 0xAA sets the even columns, 0x55 the odd ones.
    for (int i = 0; i < 8; ++i)
        rows[i] = (i % 2) ? 0x55 : 0xAA;
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH brush = CreatePatternBrush(pattern);
    DeleteObject(pattern);  // the brush keeps its own copy
    for (int origin : {0, 3}) {
        PixelCanvas c(4, -2, 0);
        SetTextColor(c.dc(), RGB(0, 0, 0));
        SetBkColor(c.dc(), RGB(255, 255, 255));
        // The pattern is aligned when the fill happens, so the origin must be set first. With
        // origin 3, x = 0 takes column -3, which wraps to 5; that bit is 0 in 0xAA, so the row
        // starts dark.
        SetBrushOrgEx(c.dc(), origin, 0, nullptr);
        RECT r{0, 0, 4, 2};
        FillRect(c.dc(), &r, brush);
        // Bit set (1) is background white; pattern column = x - origin.
        const Mask want = origin == 0 ? Mask{"#.#.", ".#.#"} : Mask{".#.#", "#.#."};
        EXPECT_EQ(c.maskOfColor(0xFFFFFF), want) << "origin " << origin;
    }
    DeleteObject(brush);
}

TEST(GdiMono, MaskRopsBuildADisabledImage)
{
    // 0xB8074A: where the mask source is 0 paint the pattern, elsewhere keep the destination.
    HDC mono = CreateCompatibleDC(nullptr);
    HBITMAP m = CreateBitmap(2, 1, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(mono, m);
    SetPixel(mono, 0, 0, RGB(255, 255, 255));
    SetPixel(mono, 1, 0, RGB(0, 0, 0));
    PixelCanvas c(2, -1, 0x00123456u);
    HBRUSH brush = CreateSolidBrush(RGB(128, 128, 128));
    // The raster operation takes its pattern from the brush selected in the destination DC.
    HGDIOBJ oldBrush = SelectObject(c.dc(), brush);
    // Black for 0 and white for 1 make the mask all zeros or all ones in every colour bit; other
    // colours would mix pattern and destination within a pixel.
    SetTextColor(c.dc(), RGB(0, 0, 0));
    SetBkColor(c.dc(), RGB(255, 255, 255));
    BitBlt(c.dc(), 0, 0, 2, 1, mono, 0, 0, 0x00B8074Au);
    EXPECT_EQ(c.rgb(0, 0), 0x123456u);
    EXPECT_EQ(c.rgb(1, 0), 0x808080u);
    SelectObject(c.dc(), oldBrush);
    DeleteObject(brush);
    SelectObject(mono, old);
    DeleteObject(m);
    DeleteDC(mono);
}

TEST(GdiFeedback, FocusRectDrawnTwiceLeavesNoTrace)
{
    PixelCanvas c(16, -10, 0);
    // Nearly every pixel gets its own value, so a change left behind at any position would be
    // noticed.
    for (int i = 0; i < 160; ++i)
        c.bits()[i] = uint32_t(i * 0x01030507u) & 0xFFFFFFu;
    const std::vector<uint32_t> before(c.bits(), c.bits() + 160);
    RECT r{2, 1, 14, 9};
    DrawFocusRect(c.dc(), &r);
    EXPECT_EQ(c.pixel(2, 1), before[16 + 2]) << "dotted: every other pixel";
    EXPECT_NE(c.pixel(3, 1), before[16 + 3]);
    EXPECT_EQ(c.pixel(7, 5), before[5 * 16 + 7]) << "the inside is untouched";
    // The rectangle is drawn by XOR, so the same call with the same coordinates undoes the first.
    DrawFocusRect(c.dc(), &r);
    for (int i = 0; i < 160; ++i)
        EXPECT_EQ(c.bits()[i], before[size_t(i)]) << i;
}

TEST(GdiStretch, MirrorAndScaleWithColorOnColor)
{
    PixelCanvas src(2, -1, 0);
    src.bits()[0] = 0x0000FF;
    src.bits()[1] = 0xFF0000;
    PixelCanvas dst(4, -1, 0);
    SetStretchBltMode(dst.dc(), COLORONCOLOR);
    // Each source pixel is doubled: blue fills x = 0 and 1, red x = 2 and 3.
    StretchBlt(dst.dc(), 0, 0, 4, 1, src.dc(), 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(dst.rgb(0, 0), 0x0000FFu);
    EXPECT_EQ(dst.rgb(1, 0), 0x0000FFu);
    EXPECT_EQ(dst.rgb(2, 0), 0xFF0000u);
    // A negative destination width mirrors.
    StretchBlt(dst.dc(), 3, 0, -4, 1, src.dc(), 0, 0, 2, 1, SRCCOPY);
    // Starting at 3 and running four pixels to the left covers 3 down to 0, so the first source
    // pixel, blue, ends up on the right.
    EXPECT_EQ(dst.rgb(0, 0), 0xFF0000u);
    EXPECT_EQ(dst.rgb(3, 0), 0x0000FFu);
}

TEST(GdiStretch, HalftoneAveragesWhenShrinking)
{
    PixelCanvas src(4, -4, 0);
    // With i = 4y + x, the sum i + i / 4 has the parity of x + y, which makes a checkerboard. Each
    // 2x2 block holds two white and two black pixels, averaging 127.5.
    for (int i = 0; i < 16; ++i)
        src.bits()[i] = ((i + i / 4) % 2) ? 0xFFFFFF : 0;
    PixelCanvas dst(2, -2, 0);
    SetStretchBltMode(dst.dc(), HALFTONE);
    StretchBlt(dst.dc(), 0, 0, 2, 2, src.dc(), 0, 0, 4, 4, SRCCOPY);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_NEAR(int(dst.rgb(x, y) & 0xFF), 128, 2) << "a checkerboard averages to mid grey";
}

TEST(GdiGradient, HorizontalRectRunsFromFirstToSecondColour)
{
    PixelCanvas c(256, -1, 0);
    // Vertex colours are 16 bits per channel, so 0xFF00 is 255. The end vertex at 256 lies outside
    // the last pixel: x = 128 gives 0x7F80, shown as 0x7F, and x = 255 gives 0xFE01, shown as
    // 0xFE.
    TRIVERTEX v[2] = {{0, 0, 0, 0, 0, 0}, {256, 1, 0xFF00, 0, 0, 0}};
    GRADIENT_RECT r{0, 1};
    ASSERT_TRUE(GradientFill(c.dc(), v, 2, &r, 1, GRADIENT_FILL_RECT_H));
    EXPECT_EQ(c.rgb(0, 0), 0u);
    EXPECT_EQ(c.rgb(128, 0), 0x7F0000u);
    EXPECT_EQ(c.rgb(255, 0), 0xFE0000u);
    // Vertex 7 does not exist in an array of two, so the call must fail.
    GRADIENT_RECT bad{0, 7};
    EXPECT_FALSE(GradientFill(c.dc(), v, 2, &bad, 1, GRADIENT_FILL_RECT_H));
}
