// The format converter, the scaler, bitmaps made from bitmap and icon
// handles, and WICConvertBitmapSource.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <vector>

#include "platform/gdi/Icon.h"
#include "platform/wic/WinCodec.h"
#include "tests/platform/wic/WicFixture.h"

namespace marlevo::wic_test {
namespace {


// A 32-bit top-down DIB section holding the pixels.
HBITMAP DibOf(int width, int height, const std::vector<uint32_t>& pixels)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // The negative height puts row 0 at the top, so the vector's order is the picture's reading
    // order. At 32 bits a row is width * 4 bytes with no padding, which lets one copy fill the
    // whole section.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The length comes from the vector, not from the section, so callers must pass exactly width *
    // height pixels. The caller owns the returned handle and deletes it.
    if (bitmap != nullptr) std::memcpy(bits, pixels.data(), pixels.size() * 4);
    return bitmap;
}

class WicTransform : public WicFixture {
protected:
    // A bitmap of straight BGRA pixels (through the use-alpha option).
    void Straight(int width, int height, const std::vector<uint32_t>& pixels, IWICBitmap** made)
    {
        HBITMAP dib = DibOf(width, height, pixels);
        ASSERT_EQ(factory->CreateBitmapFromHBITMAP(dib, nullptr, WICBitmapUseAlpha, made), S_OK);
        // Tests read the made bitmap after this, so its pixels must not depend on the DIB.
        DeleteObject(dib);
    }
};

// The reference value for the conversion: alpha stays, and each colour becomes c * a / 255 rounded
// to nearest. Adding 127 before the division does the rounding: level 1 at alpha 128 gives 255 /
// 255 = 1, at alpha 127 it gives 254 / 255 = 0. An exact half can't occur because 255 is odd.
uint32_t ExactPremultiplied(uint32_t p)
{
    const uint32_t a = p >> 24;
    const auto scale = [a](uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | scale(p >> 16 & 0xFF) << 16 | scale(p >> 8 & 0xFF) << 8 | scale(p & 0xFF);
}

TEST_F(WicTransform, PremultiplicationIsExact)
{
    // Every alpha with three colour levels.
    std::vector<uint32_t> pixels;
    // The index equals the alpha, so the failure message below names the alpha itself. Level 0x01
    // exposes truncation: it must turn from 0 to 1 between alpha 127 and 128, where a plain
    // division by 255 would still give 0.
    for (uint32_t a = 0; a < 256; ++a) pixels.push_back(a << 24 | 0xFF8001u);
    Ref<IWICBitmap> bitmap;
    Straight(256, 1, pixels, &bitmap);
    Ref<IWICBitmapSource> converted;
    ASSERT_EQ(WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, bitmap.get(), &converted), S_OK);
    WICPixelFormatGUID format{};
    ASSERT_EQ(converted->GetPixelFormat(&format), S_OK);
    EXPECT_TRUE(format == GUID_WICPixelFormat32bppPBGRA);
    const auto out = Pixels(converted.get());
    for (size_t i = 0; i < pixels.size(); ++i) ASSERT_EQ(out[i], ExactPremultiplied(pixels[i])) << "alpha " << i;
}

TEST_F(WicTransform, ConverterTakesOnlyItsTwoTargets)
{
    Ref<IWICBitmap> bitmap;
    Straight(2, 1, {0x80FF0000u, 0xFF00FF00u}, &bitmap);
    struct Case {
        const GUID* format;
        HRESULT expected;
    } cases[] = {
        {&GUID_WICPixelFormat32bppBGRA, S_OK},
        {&GUID_WICPixelFormat32bppPBGRA, S_OK},
        {&GUID_WICPixelFormat24bppBGR, WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT},
        {&GUID_WICPixelFormat8bppIndexed, WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT},
    };
    for (const Case& c : cases) {
        // A new converter for each case, since the state before Initialize is checked too: asking
        // for the size must fail until a source has been given.
        Ref<IWICFormatConverter> converter;
        ASSERT_EQ(factory->CreateFormatConverter(&converter), S_OK);
        UINT width = 0, height = 0;
        EXPECT_EQ(converter->GetSize(&width, &height), WINCODEC_ERR_NOTINITIALIZED);
        EXPECT_EQ(converter->Initialize(bitmap.get(), *c.format, WICBitmapDitherTypeNone, nullptr, 0, WICBitmapPaletteTypeCustom),
                  c.expected);
    }
    // Premultiplied and back gives the straight pixels again where alpha allows.
    Ref<IWICBitmapSource> premultiplied, straight;
    // Red 0xFF at alpha 0x80 is stored as 0x80 and divides back to exactly 0xFF. Small alphas
    // would not survive the trip: level 0x40 at alpha 1 rounds to 0 and can't be recovered.
    ASSERT_EQ(WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, bitmap.get(), &premultiplied), S_OK);
    ASSERT_EQ(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, premultiplied.get(), &straight), S_OK);
    EXPECT_EQ(Pixels(straight.get()), (std::vector<uint32_t>{0x80FF0000u, 0xFF00FF00u}));
}

TEST_F(WicTransform, BitmapsFromHandlesFollowTheAlphaOption)
{
    // White at alpha 0 reveals any hidden conversion, because premultiplying would turn it to 0.
    // Both alpha options must hand back the stored bits untouched and differ just in the format
    // they report; ignoring alpha forces it to 0xFF and keeps the colours.
    const std::vector<uint32_t> stored = {0x80402010u, 0x00FFFFFFu};
    HBITMAP dib = DibOf(2, 1, stored);
    struct Case {
        WICBitmapAlphaChannelOption option;
        const GUID* format;
        std::vector<uint32_t> pixels;
    } cases[] = {
        {WICBitmapUseAlpha, &GUID_WICPixelFormat32bppBGRA, stored},
        {WICBitmapUsePremultipliedAlpha, &GUID_WICPixelFormat32bppPBGRA, stored},
        {WICBitmapIgnoreAlpha, &GUID_WICPixelFormat32bppBGR, {0xFF402010u, 0xFFFFFFFFu}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        Ref<IWICBitmap> bitmap;
        ASSERT_EQ(factory->CreateBitmapFromHBITMAP(dib, nullptr, c.option, &bitmap), S_OK);
        WICPixelFormatGUID format{};
        ASSERT_EQ(bitmap->GetPixelFormat(&format), S_OK);
        EXPECT_TRUE(format == *c.format);
        EXPECT_EQ(Pixels(bitmap.get()), c.pixels);
    }
    DeleteObject(dib);
    Ref<IWICBitmap> none;
    EXPECT_EQ(factory->CreateBitmapFromHBITMAP(nullptr, nullptr, WICBitmapUseAlpha, &none), E_INVALIDARG);
}

TEST_F(WicTransform, IconMasksBecomeAlpha)
{
    // A 24-bit colour bitmap and a mask showing the left column only.
    HDC desktop = GetDC(nullptr);
    // Made from the desktop's DC because a new memory DC holds a one-bit bitmap, and a bitmap
    // compatible with that would be monochrome.
    HBITMAP colour = CreateCompatibleBitmap(desktop, 2, 2);
    ReleaseDC(nullptr, desktop);
    HDC screen = CreateCompatibleDC(nullptr);
    HBITMAP previous = HBITMAP(SelectObject(screen, colour));
    SetPixel(screen, 0, 0, RGB(255, 0, 0));
    SetPixel(screen, 1, 0, RGB(0, 255, 0));
    SetPixel(screen, 0, 1, RGB(0, 0, 255));
    SetPixel(screen, 1, 1, RGB(9, 9, 9));
    // The colour bitmap must leave the memory DC before the icon is made from it, as GDI lets a
    // bitmap be selected into one DC at a time.
    SelectObject(screen, previous);
    DeleteDC(screen);
    // The highest bit is the leftmost pixel, so 0x40 (binary 01000000) clears column 0 and sets
    // column 1. Rows are padded to 16 bits, hence the zero byte after each one.
    const BYTE maskBits[] = {0x40, 0, 0x40, 0};  // 1 = the screen shows through
    HBITMAP mask = CreateBitmap(2, 2, 1, 1, maskBits);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    ASSERT_NE(icon, nullptr);
    Ref<IWICBitmap> bitmap;
    ASSERT_EQ(factory->CreateBitmapFromHICON(icon, &bitmap), S_OK);
    const auto pixels = Pixels(bitmap.get());
    // Indices 0 and 2 are the left column, where the mask is 0 and the colour must come out
    // opaque. In the right column just the alpha is checked, so the colour under a transparent
    // pixel is left open.
    EXPECT_EQ(pixels[0], 0xFFFF0000u);
    EXPECT_EQ(pixels[1] >> 24, 0u);
    EXPECT_EQ(pixels[2], 0xFF0000FFu);
    EXPECT_EQ(pixels[3] >> 24, 0u);
    DestroyIcon(icon);
    // CreateIconIndirect copies both bitmaps, so they still belong to the test and are deleted
    // apart from the icon.
    DeleteObject(colour);
    DeleteObject(mask);
}

TEST_F(WicTransform, ScalerSizesAndModes)
{
    // A 4 x 2 ramp of grey levels, opaque.
    std::vector<uint32_t> ramp;
    // Multiplying by 0x010101 repeats the level in all three colours: x = 1 gives 80 = 0x50 and
    // the pixel 0xFF505050. Both rows are the same: 0, 80, 160, 240.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) ramp.push_back(0xFF000000u | uint32_t(x * 80) * 0x010101u);
    Ref<IWICBitmap> bitmap;
    Straight(4, 2, ramp, &bitmap);
    struct Case {
        WICBitmapInterpolationMode mode;
        // The sizes cover enlarging, shrinking, a narrower but taller result (3 x 5) and a single
        // pixel, for which the ramp loop below has nothing to compare.
        UINT width, height;
    } cases[] = {
        {WICBitmapInterpolationModeNearestNeighbor, 8, 4}, {WICBitmapInterpolationModeLinear, 8, 4},
        {WICBitmapInterpolationModeCubic, 8, 4},           {WICBitmapInterpolationModeNearestNeighbor, 2, 1},
        {WICBitmapInterpolationModeLinear, 3, 5},          {WICBitmapInterpolationModeCubic, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.width << "x" << c.height);
        Ref<IWICBitmapScaler> scaler;
        ASSERT_EQ(factory->CreateBitmapScaler(&scaler), S_OK);
        ASSERT_EQ(scaler->Initialize(bitmap.get(), c.width, c.height, c.mode), S_OK);
        UINT width = 0, height = 0;
        ASSERT_EQ(scaler->GetSize(&width, &height), S_OK);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        const auto pixels = Pixels(scaler.get());
        // Left to right the ramp never falls, and the ends keep their order.
        for (UINT x = 1; x < width; ++x) EXPECT_GE(pixels[x] & 0xFF, pixels[x - 1] & 0xFF) << x;
        // The ramp check reads the top row alone, while this one covers the whole result: opaque
        // input must stay opaque in each mode.
        for (uint32_t p : pixels) EXPECT_EQ(p >> 24, 255u);
    }
    Ref<IWICBitmapScaler> nearest;
    ASSERT_EQ(factory->CreateBitmapScaler(&nearest), S_OK);
    ASSERT_EQ(nearest->Initialize(bitmap.get(), 8, 4, WICBitmapInterpolationModeNearestNeighbor), S_OK);
    const auto doubled = Pixels(nearest.get());
    for (int x = 0; x < 8; ++x) EXPECT_EQ(doubled[size_t(x)], ramp[size_t(x / 2)]) << "nearest repeats pixels";
    Ref<IWICBitmapScaler> linear;
    ASSERT_EQ(factory->CreateBitmapScaler(&linear), S_OK);
    // Pixel centres are mapped, not pixel corners: (3 + 0.5) * 4 / 8 - 0.5 = 1.25. Stretching the
    // end pixels onto each other would put pixel 3 at 3 * 3 / 7 = 1.29 and give about 103 instead
    // of 100.
    ASSERT_EQ(linear->Initialize(bitmap.get(), 8, 4, WICBitmapInterpolationModeLinear), S_OK);
    // Output pixel 3's centre lies at source x 1.25: three quarters of 80 and a quarter of 160.
    EXPECT_EQ(Pixels(linear.get())[3] & 0xFF, 100u);
    Ref<IWICBitmapScaler> bad;
    ASSERT_EQ(factory->CreateBitmapScaler(&bad), S_OK);
    // A zero side and an excessive side have different error codes. Both calls use one scaler, so
    // a refused Initialize must not count as the one that set it up.
    EXPECT_EQ(bad->Initialize(bitmap.get(), 0, 4, WICBitmapInterpolationModeLinear), E_INVALIDARG);
    EXPECT_EQ(bad->Initialize(bitmap.get(), 20000, 4, WICBitmapInterpolationModeLinear), WINCODEC_ERR_IMAGESIZEOUTOFRANGE);
}

}  // namespace
}  // namespace marlevo::wic_test
