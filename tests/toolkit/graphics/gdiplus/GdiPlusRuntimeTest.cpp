// GDI+ start-up and the conversions of the toolkit's Windows objects into
// GDI+ objects, read back through the platform's GDI+.
#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "toolkit/core/DrawManager.h"
#include "toolkit/graphics/gdiplus/GdiPlusRuntime.h"

using namespace Gdiplus;

namespace gdiplus_runtime_test {
namespace {

// Runs GDI+ for a test and leaves it running afterwards, as the other tests expect.
class GdiPlusRuntimeTest : public ::testing::Test {
protected:
    // A start on a runtime that already runs changes nothing, so this works whether the test
    // before left GDI+ up or not.
    void SetUp() override { GdiPlusRuntime::Instance().Startup(FALSE); }
    void TearDown() override { GdiPlusRuntime::Instance().Startup(FALSE); }
};

TEST_F(GdiPlusRuntimeTest, StartsOnceAndShutsDownOnce)
{
    GdiPlusRuntime& runtime = GdiPlusRuntime::Instance();
    // SetUp has already started the runtime, so the count stands at 1 here. Shutting down first
    // lets the test count from 0.
    runtime.Shutdown();
    EXPECT_EQ(GdiPlusRuntime::GetStartCount(), 0);
    EXPECT_TRUE(runtime.Startup(FALSE));
    EXPECT_TRUE(runtime.Startup(FALSE)) << "a second start only answers";
    EXPECT_EQ(GdiPlusRuntime::GetStartCount(), 1);
    runtime.Shutdown();
    // The second shutdown has no start to undo, and the count has to stay at 0 instead of falling
    // to -1.
    runtime.Shutdown();
    EXPECT_EQ(GdiPlusRuntime::GetStartCount(), 0) << "never below 0";
}

TEST_F(GdiPlusRuntimeTest, ConcurrentStartsRaiseTheCountOnce)
{
    constexpr int kThreads = 6;
    GdiPlusRuntime::Instance().Shutdown();
    // The first round starts from count 0 and its six starts must add up to 1. The second round
    // begins at that 1, and six shutdowns must bring it to 0.
    for (const bool starting : {true, false}) {
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i)
            threads.emplace_back([starting] {
                if (starting) GdiPlusRuntime::Instance().Startup(FALSE);
                else GdiPlusRuntime::Instance().Shutdown();
            });
        // The count is read after the joins, when no call is still running. A std::thread
        // destroyed while joinable would also end the process.
        for (std::thread& thread : threads) thread.join();
        EXPECT_EQ(GdiPlusRuntime::GetStartCount(), starting ? 1 : 0);
    }
}

TEST_F(GdiPlusRuntimeTest, ASuppressedBackgroundThreadIsHookedAndUnhooked)
{
    // The runtime must be down first: a start while it runs only answers, and the TRUE below would
    // never reach a real start.
    GdiPlusRuntime::Instance().Shutdown();
    EXPECT_TRUE(GdiPlusRuntime::Instance().Startup(TRUE));
    EXPECT_EQ(GdiPlusRuntime::GetStartCount(), 1);
    // GDI+ started without its background thread needs its notification hook undone before it is
    // shut down, so the same Shutdown has to serve both kinds of start.
    GdiPlusRuntime::Instance().Shutdown();
    EXPECT_EQ(GdiPlusRuntime::GetStartCount(), 0);
}

// ---- bitmaps ----

// A 3 x 2 picture whose six pixels all differ.
constexpr DWORD kPixels[6] = {0xFF102030u, 0xFF405060u, 0xFF708090u, 0xFFA0B0C0u, 0xFFD0E0F0u, 0xFF0F1F2Fu};

// A 32-bit DIB section holding kPixels in image order, rows stored top-down or bottom-up.
HBITMAP SixPixels(bool topDown, DWORD firstPixel = kPixels[0])
{
    LPVOID bits = nullptr;
    HBITMAP bitmap = CKTDrawManager::CreateDibSection32(CSize(3, topDown ? -2 : 2), &bits);
    auto* pixels = static_cast<DWORD*>(bits);
    // Pixel (x, y) of the image lies in stored row y when top-down and in row 1 - y when
    // bottom-up. Image pixel (0, 0) of a bottom-up bitmap is therefore stored at index (1 - 0) * 3
    // + 0 = 3.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) pixels[(topDown ? y : 1 - y) * 3 + x] = kPixels[y * 3 + x];
    // Replaces image pixel (0, 0), stored at index 0 or 3 by row order. With the default argument
    // it writes the same value again.
    pixels[topDown ? 0 : 3] = firstPixel;
    return bitmap;
}

// The same picture as a device bitmap (no reachable bits).
HBITMAP DeviceSixPixels()
{
    HDC screen = GetDC(nullptr);
    // Made compatible with the screen and not with the memory DC: a new memory DC holds a
    // monochrome bitmap, and a bitmap compatible with it would lose the colours.
    HBITMAP device = CreateCompatibleBitmap(screen, 3, 2);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, device);
    // Index i runs along the rows, so i = 4 is pixel (1, 1). RGB keeps the low byte of each
    // argument: 0xFF102030 >> 16 is 0xFF10, which gives red 0x10 and drops the alpha.
    for (int i = 0; i < 6; ++i) SetPixel(dc, i % 3, i / 3, RGB(kPixels[i] >> 16, kPixels[i] >> 8, kPixels[i]));
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return device;
}

// Three 24-bit pixels take 9 bytes and each DIB row is padded to 12, so the pixels are set through
// GDI and not written into the bits by index. The caller deletes the bitmap.
HBITMAP TwentyFourBitSixPixels()
{
    LPVOID bits = nullptr;
    HBITMAP bitmap = CKTDrawManager::CreateDibSection24(CSize(3, -2), &bits);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int i = 0; i < 6; ++i) SetPixel(dc, i % 3, i / 3, RGB(kPixels[i] >> 16, kPixels[i] >> 8, kPixels[i]));
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

// GetPixel answers with straight, not premultiplied, colour whatever the bitmap's format. A
// default Color is opaque black, so a failed read shows up as 0xFF000000.
ARGB PixelAt(Bitmap& bitmap, int x, int y)
{
    Color color;
    bitmap.GetPixel(x, y, &color);
    return color.GetValue();
}

TEST_F(GdiPlusRuntimeTest, BitmapsConvertWithTheirPixelsInOrder)
{
    struct Case {
        const char* what;
        HBITMAP (*make)();
        BOOL ignoreAlpha;
        // The value -1 stands for a format the test leaves unchecked.
        PixelFormat format;
    } const cases[] = {
        {"top-down 32 bits, alpha kept", [] { return SixPixels(true); }, FALSE, PixelFormat32bppPARGB},
        {"bottom-up rows turned upright", [] { return SixPixels(false); }, FALSE, PixelFormat32bppPARGB},
        {"alpha ignored", [] { return SixPixels(true); }, TRUE, PixelFormat32bppRGB},
        {"a device bitmap through a DIB copy", DeviceSixPixels, TRUE, PixelFormat32bppRGB},
        {"24 bits through GDI+'s own conversion", TwentyFourBitSixPixels, FALSE, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HBITMAP source = c.make();
        ASSERT_NE(source, nullptr);
        const std::unique_ptr<Bitmap> converted(GdiPlusBitmapFromHBITMAP(source, c.ignoreAlpha));
        // Deleted before the pixels are read, so the converted bitmap has to hold its own copy of
        // them.
        DeleteObject(source);
        ASSERT_NE(converted, nullptr);
        EXPECT_EQ(converted->GetWidth(), 3u);
        EXPECT_EQ(converted->GetHeight(), 2u);
        if (c.format != -1) EXPECT_EQ(converted->GetPixelFormat(), c.format);
        // The top byte is masked off and the colours alone are compared. The source pixels are
        // opaque, so premultiplying does not change them and one table serves each case.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(PixelAt(*converted, i % 3, i / 3) & 0xFFFFFFu, kPixels[i] & 0xFFFFFFu) << i;
    }
    EXPECT_EQ(GdiPlusBitmapFromHBITMAP(nullptr, FALSE), nullptr);
}

TEST_F(GdiPlusRuntimeTest, AlphaIsPremultipliedOrIgnored)
{
    // Half-transparent red, stored premultiplied as DIBs of the toolkit are.
    HBITMAP source = SixPixels(true, 0x80800000u);
    // With alpha 0x80 and stored red 0x80, the straight red is 0x80 * 255 / 0x80 = 255, hence
    // 0x80FF0000. Ignoring alpha takes the stored 0x80 as it is.
    const std::unique_ptr<Bitmap> kept(GdiPlusBitmapFromHBITMAP(source, FALSE));
    const std::unique_ptr<Bitmap> ignored(GdiPlusBitmapFromHBITMAP(source, TRUE));
    DeleteObject(source);
    EXPECT_EQ(PixelAt(*kept, 0, 0), 0x80FF0000u) << "read back straight from premultiplied";
    EXPECT_EQ(PixelAt(*ignored, 0, 0), 0xFF800000u) << "the stored colour, opaque";
}

// An 8 x 8 icon: opaque blue with a transparent left half when it has alpha.
HICON BlueIcon(bool withAlpha)
{
    LPVOID bits = nullptr;
    HBITMAP colour = CKTDrawManager::CreateDibSection32(CSize(8, -8), &bits);
    auto* pixels = static_cast<DWORD*>(bits);
    // i % 8 is the column, so columns 0 to 3 form the left half. Without alpha each top byte is 0,
    // the mark of a colour bitmap that carries no alpha.
    for (int i = 0; i < 64; ++i) pixels[i] = withAlpha && i % 8 < 4 ? 0u : (withAlpha ? 0xFF0000FFu : 0x000000FFu);
    HBITMAP mask = CreateBitmap(8, 8, 1, 1, nullptr);
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = colour;
    info.hbmMask = mask;
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so these two still belong to this function and would
    // leak if not deleted.
    DeleteObject(colour);
    DeleteObject(mask);
    return icon;
}

TEST_F(GdiPlusRuntimeTest, IconsConvertWithAndWithoutAlpha)
{
    for (const bool alpha : {true, false}) {
        HICON icon = BlueIcon(alpha);
        ASSERT_NE(icon, nullptr);
        const std::unique_ptr<Bitmap> converted(GdiPlusBitmapFromIcon(icon, TRUE));
        const std::unique_ptr<Bitmap> direct(GdiPlusBitmapFromIcon(icon, FALSE));
        DestroyIcon(icon);
        ASSERT_NE(converted, nullptr);
        ASSERT_NE(direct, nullptr);
        EXPECT_EQ(PixelAt(*converted, 6, 3), 0xFF0000FFu) << alpha;
        // Column 1 lies in the left half: clear in the icon with alpha, opaque in the one without.
        // Column 6 is blue in both.
        EXPECT_EQ(PixelAt(*converted, 1, 3) >> 24, alpha ? 0u : 255u) << alpha;
        EXPECT_EQ(PixelAt(*direct, 6, 3) & 0xFFFFFFu, 0x0000FFu) << alpha;
    }
    EXPECT_EQ(GdiPlusBitmapFromIcon(nullptr, TRUE), nullptr);
}

// ---- paths, textures, fonts ----

RectF BoundsOf(GraphicsPath& path)
{
    RectF bounds;
    path.GetBounds(&bounds);
    return bounds;
}

TEST_F(GdiPlusRuntimeTest, RoundedPathsAreNormalisedAndRefusedWithoutArea)
{
    // A width of -10 from x 20 covers 10 to 20, so the normalised rectangle starts at x 10 and is
    // 10 wide.
    const std::unique_ptr<GraphicsPath> flipped(GdiPlusCreateRoundedRectPath(RectF{20, 5, -10, 20}, 2, 2));
    ASSERT_NE(flipped, nullptr);
    const RectF bounds = BoundsOf(*flipped);
    EXPECT_NEAR(bounds.X, 10, 0.01);
    EXPECT_NEAR(bounds.Width, 10, 0.01);
    // Radii of 50 cannot fit into 10 x 6. A start at (0, 3) means the vertical radius was cut to
    // 3, half the height, and the bounds must stay those of the rectangle.
    const std::unique_ptr<GraphicsPath> wide(GdiPlusCreateRoundedRectPath(RectF{0, 0, 10, 6}, 50, 50));
    ASSERT_NE(wide, nullptr);
    std::vector<PointF> points(std::size_t(wide->GetPointCount()));
    wide->GetPathPoints(points.data(), INT(points.size()));
    EXPECT_NEAR(points.front().X, 0, 0.01) << "the first arc spans the whole height from the left edge";
    EXPECT_NEAR(points.front().Y, 3, 0.01);
    EXPECT_NEAR(BoundsOf(*wide).Width, 10, 0.01);
    EXPECT_NEAR(BoundsOf(*wide).Height, 6, 0.01);
    struct Refused {
        RectF rect;
        float rx, ry;
    };
    const float nan = std::nanf(""), endless = HUGE_VALF;
    // A width of 1e-8 is above zero and still counts as no area. Radii of zero or less are
    // refused, as are the NaN and infinite values tried in the position, the sizes and the radii.
    const Refused refused[] = {{{0, 0, 1e-8f, 10}, 2, 2},   {{0, 0, 10, 10}, 0, 2},      {{0, 0, 10, 10}, 2, -1},
                               {{0, 0, nan, 10}, 2, 2},     {{0, 0, 10, endless}, 2, 2}, {{nan, 0, 10, 10}, 2, 2},
                               {{0, 0, 10, 10}, nan, 2},    {{0, 0, 10, 10}, 2, endless}};
    for (const Refused& r : refused) EXPECT_EQ(GdiPlusCreateRoundedRectPath(r.rect, r.rx, r.ry), nullptr);
}

// The alpha a texture of opaque red paints at the opacity.
int TextureAlpha(float opacity)
{
    Bitmap red(2, 2, PixelFormat32bppARGB);
    for (int i = 0; i < 4; ++i) red.SetPixel(i % 2, i / 2, Color(255, 255, 0, 0));
    const std::unique_ptr<TextureBrush> texture(GdiPlusCreateTextureBrush(&red, WrapModeTile, opacity));
    Bitmap target(4, 4, PixelFormat32bppARGB);
    Graphics graphics(&target);
    // The target starts fully transparent, so the alpha read back comes from the brush alone.
    // Pixel (3, 3) lies outside the first 2 x 2 tile and is reached through the tiling.
    graphics.Clear(Color(0));
    graphics.FillRectangle(texture.get(), 0.0f, 0.0f, 4.0f, 4.0f);
    return int(PixelAt(target, 3, 3) >> 24);
}

TEST_F(GdiPlusRuntimeTest, TextureOpacityIsLimitedToZeroToOne)
{
    EXPECT_EQ(TextureAlpha(1.5f), 255) << "1.5 acts as 1";
    EXPECT_EQ(TextureAlpha(1.0f), 255);
    // Half of 255 is 127.5, so both 127 and 128 are accepted.
    EXPECT_NEAR(TextureAlpha(0.5f), 128, 1);
    EXPECT_EQ(TextureAlpha(-1.0f), 0) << "-1 acts as 0";
    EXPECT_EQ(TextureAlpha(std::nanf("")), 0) << "not a number shows nothing";
    EXPECT_EQ(GdiPlusCreateTextureBrush(nullptr, WrapModeTile, 1.0f), nullptr);
}

std::u16string FamilyOf(const Font& font)
{
    FontFamily family;
    font.GetFamily(&family);
    // Zeroed, so that a name that cannot be read comes back as an empty string.
    WCHAR name[LF_FACESIZE] = {};
    family.GetFamilyName(name);
    return std::u16string(reinterpret_cast<const char16_t*>(name));
}

TEST_F(GdiPlusRuntimeTest, AMissingFamilyFallsBackToSansSerif)
{
    const std::unique_ptr<Font> missing(GdiPlusCreateFont("No Such Family 42", 12, FontStyleRegular, UnitWorld));
    ASSERT_TRUE(missing->IsAvailable());
    WCHAR generic[LF_FACESIZE] = {};
    // The expected name is asked of the platform, since the generic sans-serif family depends on
    // the fonts installed.
    FontFamily::GenericSansSerif()->GetFamilyName(generic);
    EXPECT_EQ(FamilyOf(*missing), std::u16string(reinterpret_cast<const char16_t*>(generic)));
    // The counterpart: a family that exists keeps its own name and the bold style, so the fallback
    // is not taken for each request.
    const std::unique_ptr<Font> present(GdiPlusCreateFont("DejaVu Sans", 12, FontStyleBold, UnitWorld));
    EXPECT_EQ(FamilyOf(*present), u"DejaVu Sans");
    EXPECT_EQ(present->GetStyle(), FontStyleBold);
}

}  // namespace
}  // namespace gdiplus_runtime_test
