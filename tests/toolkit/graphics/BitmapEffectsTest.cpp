/*
 * Checks the bitmap effects, the 90 degree rotation, the icon conversion, the memory DC and the
 * row accessor on pictures of a few pixels. Most tests build a DIB with known bytes, run an effect
 * that changes it in place and compare the bytes, which are in blue, green, red, alpha order.
 * Bitmaps made by CreateBitmap have no directly reachable bits, so they are filled and read
 * through a DC instead. Rotation and icon conversion return new bitmaps, which the tests delete
 * like their own.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "PngFixtures.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/graphics/BitmapEffects.h"
#include "toolkit/graphics/KTBitmapBits.h"
#include "toolkit/graphics/MemoryDC.h"

using namespace pngfixture;
using Bytes = std::vector<uint8_t>;

namespace {

// A one-pixel DIB of the depth holding the bytes (blue, green, red, alpha).
HBITMAP OnePixel(int bitsPerPixel, const Bytes& bytes)
{
    // The caller owns the bitmap and deletes it.
    HBITMAP bitmap = MakeDib(1, 1, bitsPerPixel);
    SetPixelBytes(bitmap, 0, 0, bytes);
    return bitmap;
}

// A pixel with a byte above its alpha is scaled by alpha / largest byte, which keeps the
// proportions between the channels. For 55, 245, 245 at alpha 100 that gives 55 × 100 / 245 = 22
// and twice 100.
TEST(BitmapEffects, ClampPixelToLevelKeepsColoursWithinAlpha)
{
    struct Case {
        Bytes pixel;
        BYTE alpha;
        Bytes expected;
        const char* why;
    } cases[] = {
        {{55, 245, 245}, 100, {22, 100, 100}, "scaled by alpha over the largest byte"},
        {{50, 60, 70}, 100, {50, 60, 70}, "no byte above alpha: unchanged"},
        {{250, 10, 0}, 255, {250, 10, 0}, "opaque: unchanged"},
        {{10, 20, 30}, 0, {0, 0, 0}, "transparent: black"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Bytes pixel = c.pixel;
        // The alpha is appended as the fourth byte, making a whole 32-bit pixel, and is also
        // passed as the level. Only the three colour bytes are compared.
        pixel.push_back(c.alpha);
        ClampPixelToLevel(pixel.data(), c.alpha);
        EXPECT_EQ(Bytes(pixel.begin(), pixel.begin() + 3), c.expected);
    }
}

// Inverting 200, 10, 10 gives 55, 245, 245, which exceeds the alpha of 100 and is not a valid
// premultiplied pixel. The clamp brings it to 22, 100, 100; the alpha itself is not inverted.
TEST(BitmapEffects, InversionOfAPremultipliedPixelIsClamped)
{
    HBITMAP bitmap = OnePixel(32, {200, 10, 10, 100});
    // COLORREF(-1) means that no colour is to be skipped. It cannot match a pixel by accident,
    // because RGB leaves the top byte zero.
    ASSERT_TRUE(BitmapInvertColors(bitmap, COLORREF(-1)));
    EXPECT_EQ(PixelBytes(bitmap, 0, 0), (Bytes{22, 100, 100, 100}));
    DeleteObject(bitmap);
}

TEST(BitmapEffects, InversionSkipsTheTransparentColourAndNeedsBits)
{
    HBITMAP bitmap = MakeDib(2, 1, 24);
    // Bytes 0, 0, 255 are pure red in blue, green, red order and so equal the RGB(255, 0, 0)
    // passed as transparent.
    SetPixelBytes(bitmap, 0, 0, {0, 0, 255});
    SetPixelBytes(bitmap, 1, 0, {1, 2, 3});
    ASSERT_TRUE(BitmapInvertColors(bitmap, RGB(255, 0, 0)));
    EXPECT_EQ(PixelBytes(bitmap, 0, 0), (Bytes{0, 0, 255})) << "the transparent colour stays";
    EXPECT_EQ(PixelBytes(bitmap, 1, 0), (Bytes{254, 253, 252}));
    DeleteObject(bitmap);
    HBITMAP device = CreateBitmap(2, 2, 1, 32, nullptr);
    EXPECT_FALSE(BitmapInvertColors(device, COLORREF(-1))) << "no reachable bits";
    EXPECT_FALSE(BitmapInvertColors(nullptr, COLORREF(-1)));
    DeleteObject(device);
}

// Red carries a weight of 299 in 1000, so 255 × 299 / 1000 = 76.2, cut to 76.
TEST(BitmapEffects, GreyOfPureRedIs76)
{
    for (int depth : {24, 32}) {
        HBITMAP bitmap = OnePixel(depth, {0, 0, 255, 255});
        ASSERT_TRUE(BitmapToGrayscale(bitmap, COLORREF(-1), FALSE, 1.0));
        EXPECT_EQ(PixelBytes(bitmap, 0, 0)[0], 76) << depth;
        EXPECT_EQ(PixelBytes(bitmap, 0, 0)[2], 76) << depth;
        DeleteObject(bitmap);
    }
}

// The factor works on two scales. From 1 to 2 the part above 1 is the way to white: at 1.5, 100
// becomes 100 + 155 × 0.5 = 177.5, cut to 177. Below 1 the factor is itself the way to black: at
// 0.3, 100 becomes 100 × 0.7 = 70. Hence 0 leaves the pixel alone rather than turning it black.
TEST(BitmapEffects, BrightnessFactors)
{
    struct Case {
        double factor;
        Bytes expected;
        const char* why;
    } cases[] = {
        {2.0, {255, 255, 255}, "2 turns white"},
        {1.5, {177, 152, 127}, "1.5 goes half-way to white"},
        {0.3, {70, 35, 0}, "0.3 goes 30 % of the way to black"},
        {0.0, {100, 50, 0}, "0 changes nothing"},
        {-1.0, {100, 50, 0}, "negative changes nothing"},
        {7.0, {255, 255, 255}, "above 2 counts as 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        HBITMAP bitmap = OnePixel(24, {100, 50, 0});
        ASSERT_TRUE(BitmapAdjustBrightness(bitmap, COLORREF(-1), TRUE, c.factor));
        EXPECT_EQ(PixelBytes(bitmap, 0, 0), c.expected);
        DeleteObject(bitmap);
    }
}

TEST(BitmapEffects, PremultipliedPixelsWithoutAlphaAreLeftAlone)
{
    HBITMAP bitmap = MakeDib(2, 1, 32);
    SetPixelBytes(bitmap, 0, 0, {100, 100, 100, 0});
    SetPixelBytes(bitmap, 1, 0, {40, 40, 40, 128});
    // With the opaque flag off, alpha decides: the pixel with alpha 0 is skipped, and the other
    // one is changed although its colour equals the key. White, 255, is then clamped to its alpha
    // of 128.
    ASSERT_TRUE(BitmapAdjustBrightness(bitmap, RGB(40, 40, 40), FALSE, 2.0));
    EXPECT_EQ(PixelBytes(bitmap, 0, 0), (Bytes{100, 100, 100, 0}));
    EXPECT_EQ(PixelBytes(bitmap, 1, 0), (Bytes{128, 128, 128, 128})) << "white clamped to alpha; key not consulted";
    // Works on the result of the first call. With the flag on, the first pixel is skipped because
    // it equals the key, and the second goes from 128 to 64 with its alpha kept.
    ASSERT_TRUE(BitmapAdjustBrightness(bitmap, RGB(100, 100, 100), TRUE, 0.5));
    EXPECT_EQ(PixelBytes(bitmap, 0, 0), (Bytes{100, 100, 100, 0})) << "opaque flag: the key is honoured";
    EXPECT_EQ(PixelBytes(bitmap, 1, 0), (Bytes{64, 64, 64, 128}));
    DeleteObject(bitmap);
}

TEST(BitmapEffects, DeviceBitmapsGoPixelByPixel)
{
    HBITMAP device = CreateBitmap(2, 1, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, device);
    SetPixel(dc, 0, 0, RGB(255, 0, 0));
    SetPixel(dc, 1, 0, RGB(0, 0, 255));
    // A bitmap can be selected into only one DC at a time, so it is released here before the
    // effect needs it, and selected again afterwards to be read.
    SelectObject(dc, previous);
    ASSERT_TRUE(BitmapToGrayscale(device, RGB(0, 0, 255), TRUE, 1.0));
    previous = SelectObject(dc, device);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(76, 76, 76));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 255)) << "the transparent colour is skipped";
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(device);
}

TEST(BitmapEffects, DepthsBelowTheEffectsNeedAreRefused)
{
    HBITMAP eight = MakeDib(2, 2, 8);
    BYTE tables[kChannelTableBytes];
    InitIdentityChannelTables(tables);
    EXPECT_FALSE(BitmapApplyChannelTables(eight, COLORREF(-1), TRUE, tables, FALSE));
    EXPECT_FALSE(BitmapAdjustBrightness(eight, COLORREF(-1), TRUE, 1.5));
    EXPECT_FALSE(BitmapScaleLightness(eight, COLORREF(-1), 1.5));
    // The factor is tested before the depth, so a factor of 1 succeeds even on a bitmap that the
    // effect refuses otherwise.
    EXPECT_TRUE(BitmapScaleLightness(eight, COLORREF(-1), 1.0)) << "factor 1 does nothing at once";
    DeleteObject(eight);
}

TEST(BitmapEffects, ChannelTablesAndGreyIndex)
{
    BYTE tables[kChannelTableBytes];
    ASSERT_EQ(InitIdentityChannelTables(tables), tables);
    // The red table starts at entry 512. Only this one is inverted, so a mix-up of the channels
    // would show in the result.
    for (int i = 0; i < 256; ++i) tables[512 + i] = BYTE(255 - i);  // red inverted
    HBITMAP bitmap = OnePixel(24, {10, 20, 30});
    ASSERT_TRUE(BitmapApplyChannelTables(bitmap, COLORREF(-1), TRUE, tables, FALSE));
    EXPECT_EQ(PixelBytes(bitmap, 0, 0), (Bytes{10, 20, 225}));
    // With the last flag on, each table is indexed by the pixel's grey instead of its own channel.
    // The pixel is now 10, 20, 225, whose grey is 80155 / 1000 = 80; blue and green become 80 and
    // red becomes 255 - 80 = 175.
    ASSERT_TRUE(BitmapApplyChannelTables(bitmap, COLORREF(-1), TRUE, tables, TRUE));
    const int grey = (587 * 20 + 299 * 225 + 114 * 10) / 1000;
    EXPECT_EQ(PixelBytes(bitmap, 0, 0), (Bytes{BYTE(grey), BYTE(grey), BYTE(255 - grey)}));
    DeleteObject(bitmap);
}

TEST(BitmapEffects, ColorizeStrengths)
{
    BYTE identity[kChannelTableBytes];
    InitIdentityChannelTables(identity);
    BYTE tables[kChannelTableBytes];
    InitIdentityChannelTables(tables);
    BuildColorizeChannelTables(tables, RGB(200, 40, 40), 0);
    EXPECT_EQ(std::memcmp(tables, identity, sizeof tables), 0) << "strength 0 leaves the tables";
    BYTE full[kChannelTableBytes], over[kChannelTableBytes];
    // InitIdentityChannelTables returns the tables it was given, which allows the nested call.
    // Both sets start from identity, so only the strength differs between them.
    BuildColorizeChannelTables(InitIdentityChannelTables(full), RGB(200, 40, 40), 100);
    BuildColorizeChannelTables(InitIdentityChannelTables(over), RGB(200, 40, 40), 150);
    EXPECT_EQ(std::memcmp(full, over, sizeof full), 0) << "150 % acts as 100 %";
    EXPECT_EQ(full[0], 0);
    EXPECT_EQ(full[512], 0) << "black stays black";
    EXPECT_EQ(full[255], 255);
    EXPECT_EQ(full[512 + 255], 255) << "white stays white";
    // The base has more red than green or blue, so at mid grey the red table must lie above the
    // first one.
    EXPECT_GT(full[512 + 128], full[128]) << "mid grey takes the base's red hue";
}

TEST(BitmapEffects, ScaleLightnessLightensAndDarkens)
{
    HBITMAP bitmap = OnePixel(24, {60, 60, 120});
    ASSERT_TRUE(BitmapScaleLightness(bitmap, COLORREF(-1), 1.5));
    // The expected colour comes from LightenColor instead of fixed numbers: a factor of 1.5 has to
    // match lightening by 0.5. The bytes 60, 60, 120 are RGB(120, 60, 60).
    const COLORREF lighter = CKTDrawManager::LightenColor(RGB(120, 60, 60), 0.5, TRUE);
    EXPECT_EQ(PixelBytes(bitmap, 0, 0), (Bytes{GetBValue(lighter), GetGValue(lighter), GetRValue(lighter)}));
    DeleteObject(bitmap);
}

// ---- rotation ----

// The asymmetric 3 x 2 picture: a b c / d e f, as distinct colours.
COLORREF Cell(int x, int y) { return RGB(10 + 40 * x, 10 + 100 * y, 77); }

// Builds the picture in the storage the kind's words ask for: "device" uses CreateBitmap, "24"
// selects the depth, with 32 otherwise, and "top" gives a negative height, which makes a DIB
// top-down. The caller deletes the bitmap.
HBITMAP MakeSource(const std::string& kind)
{
    HBITMAP bitmap = nullptr;
    if (kind == "device") {
        bitmap = CreateBitmap(3, 2, 1, 32, nullptr);
    } else {
        const int depth = kind.find("24") != std::string::npos ? 24 : 32;
        bitmap = MakeDib(3, kind.find("top") != std::string::npos ? -2 : 2, depth);
    }
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    // SetPixel counts rows from the top of the displayed picture, so all kinds show the same cells
    // whatever their row order in memory.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) SetPixel(dc, x, y, Cell(x, y));
    SelectObject(dc, previous);
    DeleteDC(dc);
    return bitmap;
}

// Reads through a DC for the same reason. The bitmap must not be selected elsewhere at that
// moment.
COLORREF ReadCell(HBITMAP bitmap, int x, int y)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    const COLORREF color = GetPixel(dc, x, y);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return color;
}

// Clockwise, the cell at (x, y) moves to (1 - y, x); counter-clockwise it moves to (y, 2 - x). So
// (2, 0) lands at (1, 2) in the first case and at (0, 0) in the second.
TEST(BitmapEffects, RotationTurnsTheDisplayedPictureForEverySourceKind)
{
    for (const char* kind : {"bottom-up 32", "top-down 32", "bottom-up 24", "top-down 24", "device"}) {
        SCOPED_TRACE(kind);
        HBITMAP source = MakeSource(kind);
        HBITMAP clockwise = RotateBitmap90(source, TRUE);
        HBITMAP counter = RotateBitmap90(source, FALSE);
        ASSERT_NE(clockwise, nullptr);
        ASSERT_NE(counter, nullptr);
        BITMAP bm{};
        GetObject(clockwise, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, 2);
        EXPECT_EQ(std::abs(bm.bmHeight), 3);
        // Clockwise: the left column, read bottom-up, becomes the top row.
        EXPECT_EQ(ReadCell(clockwise, 0, 0), Cell(0, 1));
        EXPECT_EQ(ReadCell(clockwise, 1, 0), Cell(0, 0));
        EXPECT_EQ(ReadCell(clockwise, 1, 2), Cell(2, 0));
        // Counter-clockwise: the right column becomes the top row.
        EXPECT_EQ(ReadCell(counter, 0, 0), Cell(2, 0));
        EXPECT_EQ(ReadCell(counter, 1, 0), Cell(2, 1));
        EXPECT_EQ(ReadCell(counter, 0, 2), Cell(0, 0));
        // Turning the clockwise result back must give all six cells again, which also covers the
        // positions not checked singly above.
        HBITMAP back = RotateBitmap90(clockwise, FALSE);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) EXPECT_EQ(ReadCell(back, x, y), Cell(x, y)) << x << "," << y;
        for (HBITMAP b : {source, clockwise, counter, back}) DeleteObject(b);
    }
    EXPECT_EQ(RotateBitmap90(nullptr, TRUE), nullptr);
}

// ---- icons and memory DCs ----

HICON MakeMaskedIcon()
{
    // Colour: all red; mask: left half opaque (0), right half transparent (1).
    HBITMAP color = CreateBitmap(4, 4, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, color);
    RECT all{0, 0, 4, 4};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // A GDI fill leaves the fourth byte of a 32-bit pixel at zero, so the colour bitmap carries no
    // alpha and the conversion has to turn to the mask.
    FillRect(dc, &all, red);
    DeleteObject(red);
    SelectObject(dc, previous);
    DeleteDC(dc);
    // CreateBitmap expects rows padded to 2 bytes, hence two bytes for only 4 pixels.
    const BYTE maskRows[4 * 2] = {0x30, 0, 0x30, 0, 0x30, 0, 0x30, 0};
    HBITMAP mask = CreateBitmap(4, 4, 1, 1, maskRows);
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so they are deleted here while the icon lives on.
    DeleteObject(color);
    DeleteObject(mask);
    return icon;
}

TEST(BitmapEffects, IconWithoutAlphaTakesItFromTheMask)
{
    HICON icon = MakeMaskedIcon();
    HBITMAP bitmap = IconToPremultipliedBitmap(icon);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(ShapeOf(bitmap).bitsPerPixel, 32);
    EXPECT_EQ(PixelBytes(bitmap, 0, 1), (Bytes{0, 0, 255, 255}));
    // In premultiplied form a pixel with alpha 0 must have zero colour as well, so the red beneath
    // the mask may not survive.
    EXPECT_EQ(PixelBytes(bitmap, 3, 1), (Bytes{0, 0, 0, 0})) << "no colour where the mask makes it transparent";
    DeleteObject(bitmap);
    DestroyIcon(icon);
    EXPECT_EQ(IconToPremultipliedBitmap(nullptr), nullptr);
}

class CountingMemoryDC : public CMemoryDC {
public:
    int changes = 0;

protected:
    // Counts how often SetSize reports to a derived class.
    void OnSizeChanged() override { ++changes; }
};

TEST(BitmapEffects, MemoryDCRemakesItsBitmapOnlyForANewSize)
{
    CountingMemoryDC memory;
    memory.SetSize(CSize(4, 3));
    const HBITMAP first = memory.GetBitmap();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetCurrentObject(memory.GetSafeHdc(), OBJ_BITMAP), first);
    memory.SetSize(CSize(4, 3));
    EXPECT_EQ(memory.GetBitmap(), first);
    memory.SetSize(CSize(5, 3));
    EXPECT_NE(memory.GetBitmap(), nullptr);
    // The width is checked rather than the handle being different, since Windows may give a new
    // bitmap the value of a deleted one.
    EXPECT_EQ(ShapeOf(memory.GetBitmap()).width, 5);
    // Three SetSize calls give three notifications: the hook also runs for the repeated size that
    // kept the bitmap.
    EXPECT_EQ(memory.changes, 3);
}

// ---- row access ----

TEST(BitmapEffects, BitmapBitsWalkDisplayRowsInEitherStorageOrder)
{
    for (int height : {3, -3}) {
        HBITMAP bitmap = MakeDib(2, height, 24);
        SetPixelBytes(bitmap, 1, 0, {9, 8, 7});
        CKTBitmapBits bits;
        ASSERT_TRUE(bits.AttachBitmap(bitmap));
        // Two 24-bit pixels take 6 bytes, padded to a stride of 8 because DIB rows end on a 4-byte
        // boundary.
        EXPECT_EQ(bits.Stride(), 8);
        EXPECT_EQ(bits.RowBytes(), 6);
        // The step leads from one displayed row to the next. A bottom-up DIB stores the top row
        // last, so the step is negative there.
        EXPECT_EQ(bits.Step(), height > 0 ? -8 : 8);
        // Offset 3 is the blue byte of the second pixel in the top row, found through Row(0) in
        // both storage orders.
        EXPECT_EQ(bits.Row(0)[3], 9);
        EXPECT_EQ(bits.LastRow(), bits.Row(2));
        DeleteObject(bitmap);
    }
    CKTBitmapBits none;
    HBITMAP device = CreateBitmap(2, 2, 1, 32, nullptr);
    // Attaching fails without reachable bits, and FirstRow stays null, so callers have to check
    // the result before walking rows.
    EXPECT_FALSE(none.AttachBitmap(device));
    EXPECT_EQ(none.FirstRow(), nullptr);
    DeleteObject(device);
}

}  // namespace
