/*
 * Runs the pixel filters of CKTDrawManager and compares the resulting pixel values with ones
 * worked out by hand. Some filters change a rectangle of the canvas through a Scene; others create
 * or change DIB sections, which Section32 builds and PixelAt reads back. Bitmaps are owned by the
 * test that makes or receives them and are deleted there. The eight-bit test lowers the global
 * colour depth for a while and restores it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "tests/toolkit/core/DrawScene.h"

namespace draw_manager_filters_test {

using DM = CKTDrawManager;
using marlevo::testkit::PixelCanvas;

namespace {
struct Scene : DrawScene {
    Scene(int width, int height) : DrawScene(width, height, 0) {}
    // Column index as the pixel value, for following pixels around.
    void Number()
    {
        // The value names the place it came from: 50 is 3 x 16 + 2, row 3 and column 2. That is
        // unique only up to 16 columns.
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                canvas.bits()[size_t(y) * size_t(canvas.width()) + size_t(x)] = uint32_t(y * 16 + x);
    }
};

// The caller owns the returned bitmap and has to delete it. The vector must not hold more than
// width x height values, since it is copied whole into the section, in storage order.
HBITMAP Section32(int width, int height, const std::vector<uint32_t>& pixels)
{
    LPVOID bits = nullptr;
    HBITMAP bmp = DM::CreateDibSection32(CSize(width, height), &bits);
    std::copy(pixels.begin(), pixels.end(), static_cast<uint32_t*>(bits));
    return bmp;
}

// Asking for a DIBSECTION gives access to the bits without a DC. The index counts stored pixels,
// not image coordinates, and assumes 32 bits per pixel.
uint32_t PixelAt(HBITMAP bmp, size_t index)
{
    DIBSECTION ds{};
    GetObject(bmp, sizeof ds, &ds);
    return static_cast<const uint32_t*>(ds.dsBm.bmBits)[index];
}
}  // namespace

TEST(DrawManagerFilters, FlipReversesColumnsOrRows)
{
    struct Case {
        int width;
        BOOL horizontal;
        std::vector<uint32_t> firstRow;
    };
    // With 5 columns the middle one stays in place. In the vertical flip the first row receives
    // row 3, whose values start at 3 x 16 = 48.
    const Case cases[] = {
        {4, TRUE, {3, 2, 1, 0}},
        {5, TRUE, {4, 3, 2, 1, 0}},
        {4, FALSE, {48, 49, 50, 51}},
    };
    for (const Case& c : cases) {
        Scene s(c.width, 4);
        s.Number();
        s.dm.FlipRectPixels(CRect(0, 0, c.width, 4), c.horizontal);
        for (int x = 0; x < c.width; ++x)
            EXPECT_EQ(s.canvas.rgb(x, 0), c.firstRow[size_t(x)]) << c.width << " column " << x;
    }
    Scene s(4, 4);
    s.Number();
    // Columns 4 and 5 of this area do not exist on the canvas. If only the visible part were
    // flipped, column 2 would hold 3.
    s.dm.FlipRectPixels(CRect(2, 0, 6, 4), TRUE);
    EXPECT_EQ(s.canvas.rgb(2, 0), 2u) << "an area outside the clip box is left alone";
}

TEST(DrawManagerFilters, CopyRotated90WritesOnlyItsRectangle)
{
    Scene source(8, 8);
    source.Number();
    for (BOOL flip : {FALSE, TRUE}) {
        // The target colour does not occur in the numbered source, so the untouched pixels can be
        // counted: 100 less the 3 x 2 of the rectangle.
        PixelCanvas target(10, -10, 0x00ABCDEFu);
        CDC dc;
        dc.Attach(target.dc());
        DM dm(dc);
        // The pixel checked below is row 1, column 2 of the rectangle. It comes from source (1,
        // 2), value 33, or from (1, 0), value 1, when flipped.
        dm.CopyRotated90(CRect(2, 3, 5, 5), source.dc, flip);
        EXPECT_EQ(target.count(0xABCDEFu), 100 - 6);
        // Row i, column j comes from source (x = i, y = j), or y = width - 1 - j when flipped.
        EXPECT_EQ(target.rgb(2 + 2, 3 + 1), source.canvas.rgb(1, flip ? 0 : 2));
        // The canvas DC must be released before the CDC's destructor runs, which would delete it.
        dc.Detach();
    }
}

TEST(DrawManagerFilters, SetAlphaInRect)
{
    Scene s(4, 2);
    s.canvas.fill(0x00102030u);
    // Only the alpha byte of columns 1 and 2 may change; the colour below it must stay.
    s.dm.SetAlphaInRect(CRect(1, 0, 3, 2), 0x80);
    EXPECT_EQ(s.canvas.pixel(1, 1), 0x80102030u);
    EXPECT_EQ(s.canvas.pixel(0, 1), 0x00102030u);
}

TEST(DrawManagerFilters, CopyBitmapToArgbTreatsAnAlphaFreeSectionAsOpaque)
{
    // No pixel has any alpha here, which is how a bitmap without an alpha channel looks, so the
    // copy has to become opaque.
    HBITMAP plain = Section32(2, 1, {0x00112233u, 0x00445566u});
    HBITMAP argb = DM::CopyBitmapToArgb(plain, COLORREF(-1));
    ASSERT_NE(argb, nullptr);
    EXPECT_EQ(PixelAt(argb, 0), 0xFF112233u);
    EXPECT_EQ(PixelAt(argb, 1), 0xFF445566u);
    DeleteObject(argb);
    // One pixel with alpha is enough to mark the whole section as having it, so the zero pixel
    // stays transparent and is not turned into opaque black.
    HBITMAP alpha = Section32(2, 1, {0x80112233u, 0x00000000u});
    argb = DM::CopyBitmapToArgb(alpha, COLORREF(-1));
    EXPECT_EQ(PixelAt(argb, 0), 0x80112233u) << "real alpha is kept";
    EXPECT_EQ(PixelAt(argb, 1), 0u);
    DeleteObject(argb);
    DeleteObject(plain);
    DeleteObject(alpha);
    EXPECT_EQ(DM::CopyBitmapToArgb(nullptr, 0), nullptr);
}

TEST(DrawManagerFilters, CopyBitmapToArgbKeysOutA24BitColour)
{
    LPVOID bits = nullptr;
    HBITMAP rgb = DM::CreateDibSection24(CSize(2, 1), &bits);
    BYTE* p = static_cast<BYTE*>(bits);
    // Pixels of 24 bits are stored as blue, green, red. Two of them take 6 bytes, and the row's
    // padding up to a multiple of 4 is left alone.
    const BYTE row[6] = {0xFF, 0x00, 0xFF, 0x01, 0x02, 0x03};  // magenta, then RGB(3, 2, 1)
    std::copy(row, row + 6, p);
    // A pixel that matches the key loses its colour along with its alpha; the others become
    // opaque.
    HBITMAP argb = DM::CopyBitmapToArgb(rgb, RGB(255, 0, 255));
    ASSERT_NE(argb, nullptr);
    EXPECT_EQ(PixelAt(argb, 0), 0u);
    EXPECT_EQ(PixelAt(argb, 1), 0xFF030201u);
    DeleteObject(argb);
    DeleteObject(rgb);
}

TEST(DrawManagerFilters, ShadowBitmap)
{
    EXPECT_EQ(DM::CreateShadowBitmap(0, COLORREF(-1), 0, 50, 1, 0.25), nullptr);
    HBITMAP shadow = DM::CreateShadowBitmap(1, COLORREF(-1), 10, 50, 1, 0.25);
    ASSERT_NE(shadow, nullptr);
    BITMAP bm{};
    GetObject(shadow, sizeof bm, &bm);
    // 2 x 3 + 1 = 7 on each side, so index 48 is the last corner and index 24, row 3 and column 3,
    // the centre. Its alpha is 255 x 0.5, cut to 127, and its colour 24 is 0x18.
    EXPECT_EQ(bm.bmWidth, 7) << "the depth counts as 3";
    EXPECT_EQ(bm.bmHeight, 7);
    EXPECT_EQ(PixelAt(shadow, 0), 0u) << "corners stay transparent";
    EXPECT_EQ(PixelAt(shadow, 48), 0u);
    // The centre: v = hi = 0.5; colour 192 * 0.5 * 0.25 = 24.
    EXPECT_EQ(PixelAt(shadow, 24), 0x7F181818u);
    DeleteObject(shadow);
}

TEST(DrawManagerFilters, HueDistanceIsCircular)
{
    struct Case {
        double a, b, distance;
    };
    // Hues are fractions of a full turn. From 359/360 to 1/360 the direct way is 358/360, but
    // across red it is only 2/360. Half a turn is the largest distance possible.
    const Case cases[] = {{359.0 / 360, 1.0 / 360, 2.0 / 360}, {0.1, 0.3, 0.2}, {0.0, 0.5, 0.5}, {0.9, 0.1, 0.2}};
    for (const Case& c : cases)
        EXPECT_NEAR(DM::HueDistance(c.a, c.b), c.distance, 1e-12) << c.a << " " << c.b;
}

TEST(DrawManagerFilters, RecolorBitmapWrapsHuesAroundRed)
{
    // Base: a red at hue ~1 degree; pixels: a red at ~359 degrees (near), a green (far) and the key.
    const COLORREF base = RGB(255, 4, 0), nearRed = RGB(255, 0, 4), green = RGB(0, 255, 0);
    // A COLORREF keeps red in its lowest byte, while the stored pixel has red in bits 16 to 23, so
    // the channels are swapped here.
    auto pixel = [](COLORREF c) { return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); };
    HBITMAP bmp = Section32(2, 1, {pixel(nearRed), pixel(green)});
    // Taken as plain numbers the two reds lie almost a full turn apart, so a distance that is not
    // circular would leave the first pixel red. Green is about a third of a turn away.
    ASSERT_TRUE(DM::RecolorBitmap(bmp, base, RGB(0, 0, 255), FALSE, COLORREF(-1), 0));
    const uint32_t changed = PixelAt(bmp, 0);
    EXPECT_GT(changed & 0xFF, 200u) << "359 degrees is near 1 degree: it turns blue";
    EXPECT_LT((changed >> 16) & 0xFF, 60u);
    EXPECT_EQ(PixelAt(bmp, 1), pixel(green)) << "a hue 0.2 turns or more away stays";
    DeleteObject(bmp);
}

TEST(DrawManagerFilters, LightenRectPixels)
{
    struct Case {
        int percent;
        COLORREF tint;
        BOOL result;
        uint32_t pixel;  // what RGB(100, 50, 200) becomes
    };
    // For -1 the bytes 100, 50 and 200 become 455 / 3 = 151, 355 / 3 = 118 and 655 / 3 = 218. At
    // 150 % they become 150, 75 and 300, the last cut to 255. Black counts as a real tint; only
    // COLORREF(-1) means none.
    const Case cases[] = {
        {100, COLORREF(-1), TRUE, 0x6432C8u},         // unchanged
        {120, RGB(0, 0, 0), FALSE, 0x6432C8u},        // a tint cannot go above 100 %
        {150, COLORREF(-1), TRUE, 0x964BFFu},         // scaled, limited to 255
        {-1, COLORREF(-1), TRUE, 0x9776DAu},          // (255 + 2 x byte) / 3
        {50, RGB(200, 250, 0), TRUE, 0x969664u},      // halfway to the tint
    };
    for (const Case& c : cases) {
        Scene s(3, 1);
        s.canvas.fill(0x006432C8u);
        s.canvas.bits()[2] = 0x00FF00FFu;  // the key
        EXPECT_EQ(s.dm.LightenRectPixels(CRect(0, 0, 3, 1), c.percent, RGB(255, 0, 255), 0, c.tint), c.result);
        EXPECT_EQ(s.canvas.rgb(0, 0), c.pixel) << c.percent;
        EXPECT_EQ(s.canvas.rgb(2, 0), 0xFF00FFu) << "the key stays";
    }
    Scene near(2, 1);
    // The channels differ from the key by 1, 2 and 1, all within the tolerance of 3, so the pixel
    // must not be lightened.
    near.canvas.fill(0x00FE02FEu);
    near.dm.LightenRectPixels(CRect(0, 0, 2, 1), 50, RGB(255, 0, 255), 3, COLORREF(-1));
    EXPECT_EQ(near.canvas.rgb(0, 0), 0xFE02FEu) << "within the key tolerance";
}

TEST(DrawManagerFilters, GrayRect)
{
    Scene s(2, 1);
    s.canvas.fill(0x00FF0000u);  // red: lightness 0.5, grey 127
    ASSERT_TRUE(s.dm.GrayRect(CRect(0, 0, 1, 1), 100, COLORREF(-1), COLORREF(-1)));
    EXPECT_EQ(s.canvas.rgb(0, 0), 0x7F7F7Fu);
    EXPECT_EQ(s.canvas.rgb(1, 0), 0xFF0000u) << "outside the rectangle";
    // Touches only the second pixel, which is still red. From grey 127, half the way to 0 is 63.5,
    // cut to 63, giving 64 (0x40); half the way to 255 gives 127 + 64 = 191 (0xBF).
    ASSERT_TRUE(s.dm.GrayRect(CRect(1, 0, 2, 1), -1, COLORREF(-1), RGB(0, 0, 255)));
    EXPECT_EQ(s.canvas.rgb(1, 0), 0x4040BFu) << "halfway from the grey 127 to the tint, rounding toward zero";
}

TEST(DrawManagerFilters, AtEightBitsLightenAndGrayFillWithTheFaceColourOpaqueOnGlass)
{
    // Saved because the depth is shared with other tests. The checks in the loop do not stop the
    // test when they fail, so the line that restores it is reached.
    const int savedDepth = globalData.nBitsPerPixel;
    globalData.nBitsPerPixel = 8;
    const uint32_t face = globalData.clrBtnFace;
    // Moves red from the low byte of the COLORREF to bits 16 to 23, and blue the other way.
    const uint32_t facePixel = (face & 0xFF) << 16 | (face & 0xFF00) | (face >> 16 & 0xFF);
    using Filter = std::function<BOOL(DM&, CRect)>;
    // The lambdas bring filters with different parameters to one signature. The tint above 100 %
    // is refused in full colour but must succeed here, because at eight bits the area is simply
    // filled.
    const struct {
        const char* name;
        Filter filter;
    } filters[] = {
        {"lighten", [](DM& dm, CRect r) { return dm.LightenRectPixels(r, 150, COLORREF(-1), 0, COLORREF(-1)); }},
        {"lighten with a tint above 100", [](DM& dm, CRect r) { return dm.LightenRectPixels(r, 150, COLORREF(-1), 0, 0); }},
        {"gray", [](DM& dm, CRect r) { return dm.GrayRect(r, -1, COLORREF(-1), COLORREF(-1)); }},
    };
    for (const auto& f : filters) {
        for (const BOOL glass : {FALSE, TRUE}) {
            // One column wider than the filtered rectangle, so that column 2 shows any painting
            // outside it.
            Scene s(3, 1);
            s.canvas.fill(0x00102030u);  // transparent, as GDI leaves pixels on glass
            CKTDrawOnGlass onGlass(glass);
            EXPECT_TRUE(f.filter(s.dm, CRect(0, 0, 2, 1))) << f.name;
            EXPECT_EQ(s.canvas.rgb(0, 0), facePixel) << f.name << " filled with the face colour";
            EXPECT_EQ(s.canvas.rgb(2, 0), 0x102030u) << f.name << ": outside untouched";
            if (glass) {
                EXPECT_EQ(s.canvas.alpha(1, 0), 0xFF) << f.name << ": opaque on glass";
            }
        }
    }
    globalData.nBitsPerPixel = savedDepth;
}

TEST(DrawManagerFilters, BitmapAlphaAndKeyInRectStayInsideTheBitmap)
{
    // Indices 0 to 2 are image row 1 and indices 3 to 5 image row 0. The first call therefore
    // reaches only indices 1 and 2.
    HBITMAP bmp = Section32(3, 2, {0x00FF00FFu, 0x00FF00FFu, 0x00010203u, 0x00FF00FFu, 0x00010203u, 0x00FF00FFu});
    // Bottom-up: stored row 0 is image row 1. The rectangle reaches past the bitmap.
    DM::SetBitmapAlphaInRect(CRect(1, 1, 10, 10), bmp, 0x80);
    EXPECT_EQ(PixelAt(bmp, 0), 0x00FF00FFu) << "image (0, 1) is outside the rectangle";
    EXPECT_EQ(PixelAt(bmp, 1), 0x80FF00FFu);
    EXPECT_EQ(PixelAt(bmp, 2), 0x80010203u);
    EXPECT_EQ(PixelAt(bmp, 4), 0x00010203u) << "image row 0 untouched";
    // Covers columns 0 and 1 of both rows. Index 1 has alpha 0x80 by now and is still cleared, so
    // the key is compared by colour only.
    DM::ClearBitmapColorInRect(CRect(0, 0, 2, 2), bmp, RGB(255, 0, 255));
    EXPECT_EQ(PixelAt(bmp, 0), 0u);
    EXPECT_EQ(PixelAt(bmp, 1), 0u);
    EXPECT_EQ(PixelAt(bmp, 3), 0u);
    EXPECT_EQ(PixelAt(bmp, 5), 0x00FF00FFu) << "column 2 is outside";
    EXPECT_EQ(PixelAt(bmp, 4), 0x00010203u);
    // A null bitmap must be accepted without a crash.
    DM::SetBitmapAlphaInRect(CRect(0, 0, 3, 2), nullptr, 0xFF);
    DeleteObject(bmp);
}

}  // namespace draw_manager_filters_test
