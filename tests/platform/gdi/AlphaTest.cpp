/*
 * Checks what GDI calls do to the alpha byte of 32-bit surfaces, which GDI mostly ignores. The
 * tests fill PixelCanvas surfaces with known pixels, draw through their DCs and read the stored
 * values back. Plain primitives, BitBlt and one-pixel AlphaBlend calls are held against literal
 * values, while the last test holds a clipped, offset AlphaBlend against marlevo::gdi::BlendOver.
 * A surface's contents have to be in place before the call under test, because the call overwrites
 * them.
 */
#include <gtest/gtest.h>

#include <functional>

#include <windows.h>

#include "platform/gdi/Composite.h"
#include "platform/testkit/PixelCanvas.h"

using marlevo::testkit::PixelCanvas;

namespace {
// The alpha of 0xFF makes even black drawing visible: a pixel drawn black with alpha 0 still
// differs from this fill.
constexpr uint32_t kOpaqueBlack = 0xFF000000u;
}

// GDI leaves alpha 0 where it draws and does not touch it elsewhere.
TEST(GdiAlpha, PrimitivesWriteZeroAlphaOnlyWhereTheyDraw)
{
    struct Case {
        const char* name;
        // Receives the DC of a canvas made for that case alone, so a pen selected here never
        // reaches the next case. Stock objects need no deletion.
        std::function<void(HDC)> draw;
    };
    const Case cases[] = {
        {"FillRect", [](HDC dc) { RECT r{2, 2, 6, 6}; FillRect(dc, &r, (HBRUSH)GetStockObject(WHITE_BRUSH)); }},
        {"LineTo", [](HDC dc) { SelectObject(dc, GetStockObject(WHITE_PEN)); MoveToEx(dc, 1, 1, nullptr); LineTo(dc, 9, 1); }},
        {"Rectangle", [](HDC dc) { SelectObject(dc, GetStockObject(WHITE_PEN)); Rectangle(dc, 1, 1, 8, 8); }},
        {"Ellipse", [](HDC dc) { SelectObject(dc, GetStockObject(WHITE_PEN)); Ellipse(dc, 1, 1, 9, 9); }},
        {"PatBlt", [](HDC dc) { PatBlt(dc, 3, 3, 4, 4, PATCOPY); }},
        {"SetPixel", [](HDC dc) { SetPixel(dc, 4, 4, RGB(255, 255, 255)); }},
        {"InvertRect", [](HDC dc) { RECT r{0, 0, 3, 3}; InvertRect(dc, &r); }},
        {"Polygon", [](HDC dc) {
             SelectObject(dc, GetStockObject(WHITE_PEN));
             POINT p[3] = {{1, 1}, {8, 2}, {3, 8}};
             Polygon(dc, p, 3);
         }},
    };
    for (const Case& c : cases) {
        PixelCanvas canvas(10, -10, kOpaqueBlack);
        c.draw(canvas.dc());
        int drawn = 0;
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                // Compares all 32 bits, so a change of alpha alone also counts as touched.
                const bool touched = canvas.pixel(x, y) != kOpaqueBlack;
                if (touched) {
                    ++drawn;
                    EXPECT_EQ(canvas.alpha(x, y), 0) << c.name << " at " << x << "," << y;
                } else {
                    EXPECT_EQ(canvas.alpha(x, y), 0xFF) << c.name;
                }
            }
        }
        // Without this count a primitive that failed to draw would pass, since an untouched canvas
        // meets the other branch.
        EXPECT_GT(drawn, 0) << c.name << " drew nothing";
    }
}

TEST(GdiAlpha, SrcCopyBetween32BitSurfacesKeepsAlpha)
{
    PixelCanvas src(4, -4, 0x80402010u), dst(4, -4, 0);
    BitBlt(dst.dc(), 0, 0, 4, 4, src.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(dst.pixel(3, 3), 0x80402010u);
    // Other operations are GDI drawing: alpha ends at 0.
    BitBlt(dst.dc(), 0, 0, 4, 4, src.dc(), 0, 0, SRCPAINT);
    // Source and destination hold the same colour by now, so the OR leaves 0x402010 as it was and
    // only the alpha tells the two operations apart.
    EXPECT_EQ(dst.pixel(1, 1), 0x00402010u);
}

TEST(GdiAlpha, AlphaBlendPremultipliedTable)
{
    struct Case {
        uint32_t src, dst;
        BYTE constant;
        BYTE format;
        uint32_t want;
        const char* why;
    };
    // The third row by hand: the destination keeps 255 - 0x80 = 127 parts of 255, so blue 0xFF
    // becomes 0x7F, red is the source's 0x40 as it stands, and alpha is 0x80 + 0x7F = 0xFF. In the
    // last row the destination alpha is 0, so the result holds just the scaled source alpha, 0x80.
    const Case cases[] = {
        {0xFF102030u, 0xFF808080u, 255, AC_SRC_ALPHA, 0xFF102030u, "opaque source replaces"},
        {0x00000000u, 0xFF808080u, 255, AC_SRC_ALPHA, 0xFF808080u, "transparent source keeps"},
        {0x80400000u, 0xFF0000FFu, 255, AC_SRC_ALPHA, 0xFF40007Fu, "premultiplied half over blue"},
        {0xFF000000u | 0x00FF0000u, 0xFF0000FFu, 128, AC_SRC_ALPHA, 0xFF80007Fu, "constant alpha halves"},
        {0xFFFF0000u, 0x000000FFu, 128, AC_SRC_OVER, 0x8080007Fu, "constant only: alpha blended like a colour"},
    };
    for (const Case& c : cases) {
        PixelCanvas src(1, -1, c.src), dst(1, -1, c.dst);
        BLENDFUNCTION bf{AC_SRC_OVER, 0, c.constant, c.format};
        ASSERT_TRUE(AlphaBlend(dst.dc(), 0, 0, 1, 1, src.dc(), 0, 0, 1, 1, bf)) << c.why;
        EXPECT_EQ(dst.pixel(0, 0), c.want) << c.why;
    }
}

TEST(GdiAlpha, AlphaBlendRefusesSourceOutsideItsBitmap)
{
    PixelCanvas src(4, -4), dst(4, -4);
    BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // Source columns 1 to 4 are asked of a bitmap whose last column is 3.
    EXPECT_FALSE(AlphaBlend(dst.dc(), 0, 0, 4, 4, src.dc(), 1, 0, 4, 4, bf));
    // A negative width would mirror the picture, which AlphaBlend does not do, unlike StretchBlt.
    EXPECT_FALSE(AlphaBlend(dst.dc(), 0, 0, -4, 4, src.dc(), 0, 0, 4, 4, bf));
}

TEST(GdiAlpha, UnscaledBlendMatchesTheReferenceArithmeticWithOffsetsAndClip)
{
    // Random pixels (premultiplied or not) through the row-at-a-time path, checked
    // pixel by pixel against the one-pixel formula.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed;
    };
    for (const BYTE format : {BYTE(AC_SRC_ALPHA), BYTE(0)}) {
        for (const BYTE constant : {BYTE(255), BYTE(200), BYTE(1), BYTE(0)}) {
            PixelCanvas src(37, 23), dst(40, -30);
            for (int i = 0; i < 37 * 23; ++i) {
                const uint32_t v = next();
                // Every fourth pixel is properly premultiplied, others may not be.
                src.bits()[i] = (i % 4) ? v : (v & 0xFF000000u) | ((v >> 24) * 0x010101u / 2);
            }
            for (int i = 0; i < 40 * 30; ++i)
                dst.bits()[i] = next();
            // The blend overwrites dst, yet the formula needs the old destination pixel, so the
            // canvas is saved first.
            std::vector<uint32_t> before(40 * 30);
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x)
                    before[size_t(y * 40 + x)] = dst.pixel(x, y);
            // Cuts the blend at column 25, inside its target range of 5 to 34, so the clip has to
            // shorten each row.
            IntersectClipRect(dst.dc(), 0, 0, 25, 30);
            const BLENDFUNCTION bf{AC_SRC_OVER, 0, constant, format};
            ASSERT_TRUE(AlphaBlend(dst.dc(), 5, 4, 30, 18, src.dc(), 3, 2, 30, 18, bf));
            for (int y = 0; y < 30; ++y) {
                for (int x = 0; x < 40; ++x) {
                    const bool inside = x >= 5 && x < 25 && y >= 4 && y < 22;
                    const uint32_t old = before[size_t(y * 40 + x)];
                    // The target starts at (5, 4) and the source at (3, 2), hence the shift by 2
                    // both ways. Pixels outside the clipped rectangle must keep their old value.
                    const uint32_t want =
                        inside ? marlevo::gdi::BlendOver(src.pixel(x - 2, y - 2), old, constant, format != 0) : old;
                    ASSERT_EQ(dst.pixel(x, y), want) << x << "," << y << " constant " << int(constant);
                }
            }
        }
    }
}
