// The drawing primitives of the tips, pixel by pixel.
#include <cstdlib>

#include <gtest/gtest.h>

#include "HtmlTestSupport.h"
#include "controls/html/HtmlDrawManager.h"
#include "platform/testkit/EdgeValues.h"
#include "platform/testkit/RecordingCanvas.h"

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;

namespace {

struct BlendCase {
    int percent;
    uint32_t expected;  // of a 200 grey source over a 100 grey destination
};

class BlendCopyTest : public ::testing::TestWithParam<BlendCase> {};

TEST_P(BlendCopyTest, WeightsSourceOverDestinationAndClearsAlpha)
{
    PixelCanvas destination(4, -4, 0xFF646464u), source(2, -2, 0xFFC8C8C8u);
    CHtmlDrawManager manager;
    manager.BlendCopy(destination.dc(), 1, 1, 2, 2, source.dc(), GetParam().percent);
    EXPECT_EQ(destination.pixel(1, 1) & 0x00FFFFFFu, GetParam().expected);
    EXPECT_EQ(destination.pixel(2, 2) & 0x00FFFFFFu, GetParam().expected);
    EXPECT_EQ(destination.pixel(0, 0), 0xFF646464u) << "outside the area nothing changes";
    EXPECT_EQ(destination.pixel(3, 3), 0xFF646464u);
    if (GetParam().percent < 100) {
        EXPECT_EQ(destination.alpha(1, 1), 0) << "a blend leaves the alpha byte 0";
    }
}

INSTANTIATE_TEST_SUITE_P(Percents, BlendCopyTest,
                         ::testing::Values(BlendCase{0, 0x646464},     // destination kept
                                           BlendCase{37, 0x898989},    // 200 x 0.37 + 100 x 0.63 = 137
                                           BlendCase{100, 0xC8C8C8},   // a plain copy
                                           BlendCase{250, 0xC8C8C8},   // above 100 too
                                           BlendCase{-20, 0x646464})); // below 0 counts as 0

TEST(HtmlDrawManager, BlendBySourceAlphaWeighsEachPixelByItsAlpha)
{
    PixelCanvas destination(3, -1, 0x00646464u);
    HBITMAP source = htmltest::MakeBitmap(3, 1, {0x00C8C8C8u, 0x80C8C8C8u, 0xFFC8C8C8u});
    HDC sourceDc = CreateCompatibleDC(destination.dc());
    HGDIOBJ old = SelectObject(sourceDc, source);
    CHtmlDrawManager().BlendBySourceAlpha(destination.dc(), 0, 0, 3, 1, sourceDc);
    SelectObject(sourceDc, old);
    DeleteDC(sourceDc);
    DeleteObject(source);
    EXPECT_EQ(destination.rgb(0, 0), 0x646464u) << "alpha 0 keeps the destination";
    EXPECT_EQ(destination.rgb(1, 0), 0x969696u) << "alpha 128: 200 x 128/255 + 100 x 127/255 = 150";
    EXPECT_EQ(destination.rgb(2, 0), 0xC8C8C8u) << "alpha 255 is the source";
}

struct RecolorCase {
    const char* why;
    uint32_t pixel;
    int flags;
    BOOL useTransparent;
    COLORREF transparent;
    COLORREF fill;
    uint32_t expected;
};

class RecolorBitmapTest : public ::testing::TestWithParam<RecolorCase> {};

TEST_P(RecolorBitmapTest, AppliesFlagsInOrder)
{
    const RecolorCase& c = GetParam();
    HBITMAP source = htmltest::MakeBitmap(1, 1, {c.pixel});
    CHtmlDrawManager manager;
    HBITMAP result = manager.RecolorBitmap(source, 1, 1, c.flags, c.useTransparent, c.transparent, c.fill);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(htmltest::ReadBitmap(result, 1, 1)[0], c.expected) << c.why;
    DeleteObject(result);
    DeleteObject(source);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, RecolorBitmapTest,
    ::testing::Values(
        RecolorCase{"grey: 0.299 R + 0.587 G + 0.114 B", 0x00102030u, 0x0001, FALSE, 0, 0, 0x001D1D1Du},
        RecolorCase{"darker: x 0.75", 0x00808080u, 0x0002, FALSE, 0, 0, 0x00606060u},
        RecolorCase{"lighter: x 1.25", 0x00C8C8C8u, 0x0004, FALSE, 0, 0, 0x00FAFAFAu},
        RecolorCase{"lighter stops at 255", 0x00F0F0F0u, 0x0004, FALSE, 0, 0, 0x00FFFFFFu},
        RecolorCase{"one colour: the fill", 0x00102030u, 0x0008, FALSE, 0, RGB(255, 0, 0), 0x00FF0000u},
        RecolorCase{"inverted", 0x00102030u, 0x8000, FALSE, 0, 0, 0x00EFDFCFu},
        RecolorCase{"black transparent stays 0", 0x00000000u, 0x0008, TRUE, 0, RGB(255, 0, 0), 0x00000000u},
        RecolorCase{"black transparent inverted is white", 0x00000000u, 0x8008, TRUE, 0, RGB(255, 0, 0),
                    0x00FFFFFFu},
        RecolorCase{"white transparent with 0x8000 is white", 0x00FFFFFFu, 0x8008, TRUE, RGB(255, 255, 255),
                    RGB(0, 0, 0), 0x00FFFFFFu},
        RecolorCase{"a pixel with alpha is never the transparent colour, and keeps its alpha", 0x80000000u, 0x0008,
                    TRUE, 0, RGB(0, 0, 255), 0x800000FFu}));

TEST(HtmlDrawManager, RecolorBitmapSeesAlphaOnlyWhenAPixelHasIt)
{
    CHtmlDrawManager manager;
    HBITMAP opaque = htmltest::MakeBitmap(2, 1, {0x00FFFFFFu, 0x00000000u});
    DeleteObject(manager.RecolorBitmap(opaque, 2, 1, 0, FALSE, 0, 0));
    EXPECT_EQ(manager.alphaSeen(), 0);
    HBITMAP withAlpha = htmltest::MakeBitmap(2, 1, {0x00FFFFFFu, 0x01000000u});
    DeleteObject(manager.RecolorBitmap(withAlpha, 2, 1, 0, FALSE, 0, 0));
    EXPECT_EQ(manager.alphaSeen(), 1);
    DeleteObject(manager.RecolorBitmap(opaque, 2, 1, 0, FALSE, 0, 0));
    EXPECT_EQ(manager.alphaSeen(), 1) << "only the owner clears the flag";
    DeleteObject(opaque);
    DeleteObject(withAlpha);
}

TEST(HtmlDrawManager, BandGradientOver32PixelsDrawsEveryOtherBand)
{
    PixelCanvas canvas(32, -2, 0xFF00FF00u);
    CHtmlDrawManager().FillBandGradient(canvas.dc(), RECT{0, 0, 32, 2}, RGB(0, 0, 0), RGB(255, 255, 255), TRUE);
    // Band i covers (32 i) >> 6 to (32 (i + 1)) >> 6: the even bands are empty, pixel k shows band 2k + 1.
    EXPECT_EQ(canvas.rgb(0, 0), 0x030303u);   // (255 x 1) >> 6
    EXPECT_EQ(canvas.rgb(1, 1), 0x0B0B0Bu);   // (255 x 3) >> 6
    EXPECT_EQ(canvas.rgb(31, 0), 0xFBFBFBu);  // (255 x 63) >> 6
    EXPECT_EQ(canvas.count(0x00FF00u), 0);

    marlevo::testkit::RecordingCanvas recording(32, 2);
    CHtmlDrawManager().FillBandGradient(recording.dc(), RECT{0, 0, 32, 2}, RGB(0, 0, 0), RGB(255, 255, 255), TRUE);
    EXPECT_EQ(recording.named("FillRect").size(), 32u) << "32 of the 64 bands are empty and skipped";
}

TEST(HtmlDrawManager, PaletteRunsFromEndThroughMiddleToBeginAndMixesWithBegin)
{
    srand(1);
    PixelCanvas canvas(5, -5, 0xFF00FF00u);
    CHtmlDrawManager manager;
    // Noise with granularity 0 is palette entry 128 everywhere (129 where rand() gives 32767).
    manager.FillBackgroundEffect(canvas.dc(), 7, RECT{0, 0, 5, 5}, RGB(0, 0, 0), RGB(128, 128, 128),
                                 RGB(255, 255, 255), 0, 0);
    const RGBQUAD* palette = manager.effectDib().palette();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette[0].rgbRed, 255) << "entry 0 is the end colour";
    EXPECT_EQ(palette[255].rgbRed, 0) << "entry 255 is the begin colour";
    EXPECT_EQ(palette[128].rgbRed, 127) << "entry 128 is almost the middle: (128 x 127 + 0) / 128";
    EXPECT_EQ(canvas.count(0x7F7F7Fu), 25);

    // A mix of 250 counts as 100: every entry is the begin colour.
    manager.FillBackgroundEffect(canvas.dc(), 13, RECT{0, 0, 5, 5}, RGB(10, 20, 30), RGB(128, 128, 128),
                                 RGB(255, 255, 255), 5, 250);
    EXPECT_TRUE(canvas.rectIs(RECT{0, 0, 5, 5}, PixelOf(RGB(10, 20, 30))));
}

// Every effect code over small, thin and very wide rectangles: the rectangle gets a defined fill
// (the solid begin colour where an effect would divide by zero), nothing outside is touched.
TEST(HtmlDrawManager, EveryEffectFillsEverySizeWithoutFault)
{
    const SIZE sizes[] = {{0, 0}, {1, 1}, {5, 1}, {5, 5}, {6, 2}, {40000, 2}};
    const COLORREF begin = RGB(200, 10, 10), middle = RGB(10, 200, 10), end = RGB(10, 10, 200);
    const uint32_t sentinel = 0x00FF00FFu;
    for (int code = 0; code <= 16; ++code) {
        for (const SIZE& size : sizes) {
            srand(7);
            PixelCanvas canvas(int(size.cx) + 2, -(int(size.cy) + 2), 0xFF000000u | sentinel);
            const RECT rect{1, 1, 1 + size.cx, 1 + size.cy};
            CHtmlDrawManager manager;
            manager.FillBackgroundEffect(canvas.dc(), code, rect, begin, middle, end, 5, 0);
            const int area = int(size.cx * size.cy);
            EXPECT_EQ(canvas.count(sentinel), canvas.width() * canvas.height() - area)
                << "code " << code << " size " << size.cx << "x" << size.cy;
            const bool solid = code == 0 || code == 16 || (code == 14 && (size.cx < 6 || size.cy < 2)) ||
                               (code == 15 && size.cx > 32767);
            if (solid && area > 0) {
                EXPECT_TRUE(canvas.rectIs(rect, PixelOf(begin))) << "code " << code << " size " << size.cx;
            }
        }
    }
}

// A rectangle spanning more than an int holds (each edge fits one): the
// gradients place their bands and halves by 64-bit offsets, so the canvas
// just past the centre shows the colour of the centre; the palette effects,
// whose pixel arithmetic is in ints, give the solid fill (and never divide
// by a wrapped size).
TEST(HtmlDrawManager, EffectsOverRectanglesNoIntSpansFillTheRightArea)
{
    namespace edge = marlevo::testkit::edge;
    const COLORREF begin = RGB(200, 10, 10), middle = RGB(10, 200, 10), end = RGB(10, 10, 200);
    const COLORREF halfway = RGB(105, 10, 105);  // band 32 of begin to end
    const uint32_t sentinel = 0x00FF00FFu;
    for (const auto& span : edge::kWideSpans) {
        // The centre of the rectangle lies at 0 or -1: the canvas shows 20 x 20 pixels just past it.
        const RECT rect{edge::SpanStart(span.value), edge::SpanStart(span.value), edge::SpanEnd(span.value),
                        edge::SpanEnd(span.value)};
        for (int code = 1; code <= 15; ++code) {
            SCOPED_TRACE(std::string(span.name) + " code " + std::to_string(code));
            srand(3);
            PixelCanvas canvas(20, -20, 0xFF000000u | sentinel);
            CHtmlDrawManager manager;
            manager.FillBackgroundEffect(canvas.dc(), code, rect, begin, middle, end, 5, 0);
            const COLORREF expected = code <= 2 ? halfway : code <= 4 ? end : code <= 6 ? middle : begin;
            EXPECT_TRUE(canvas.rectIs(RECT{0, 0, 20, 20}, PixelOf(expected)))
                << std::hex << canvas.rgb(0, 0) << " " << canvas.rgb(19, 19);
        }
    }
}

// A palette effect whose DIB cannot be made draws nothing: here a visible
// part of more pixels than the effect DIB may ever hold (4097 x 4097). The
// gradients, which need no DIB, still fill the same rectangle.
TEST(HtmlDrawManager, APaletteEffectWithoutItsDibDrawsNothing)
{
    const uint32_t sentinel = 0x00FF00FFu;
    const RECT rect{0, 0, 4097, 4097};
    PixelCanvas canvas(4097, -4097, 0xFF000000u | sentinel);
    CHtmlDrawManager manager;
    for (const int code : {7, 10, 13}) {
        SCOPED_TRACE(code);
        manager.FillBackgroundEffect(canvas.dc(), code, rect, RGB(200, 10, 10), RGB(10, 200, 10), RGB(10, 10, 200),
                                     5, 0);
        EXPECT_TRUE(canvas.rectIs(rect, sentinel)) << std::hex << canvas.rgb(2000, 2000);
    }
    manager.FillBackgroundEffect(canvas.dc(), 1, rect, RGB(200, 10, 10), RGB(10, 200, 10), RGB(10, 10, 200), 5, 0);
    EXPECT_EQ(canvas.rgb(0, 0), PixelOf(RGB(200, 10, 10)));
}

TEST(HtmlDrawManager, EffectsComputeOnlyWhatTheDcShowsWithTheSamePixels)
{
    // Granularity 0 has no noise (but where rand() gives 32767), so the pixels depend on place alone.
    const RECT rect{-30, -10, 50, 30};
    PixelCanvas whole(80, -40), part(20, -20);
    CHtmlDrawManager().FillBackgroundEffect(whole.dc(), 13, RECT{0, 0, 80, 40}, RGB(250, 250, 250),
                                            RGB(90, 120, 200), RGB(0, 0, 40), 0, 0);
    CHtmlDrawManager manager;
    manager.FillBackgroundEffect(part.dc(), 13, rect, RGB(250, 250, 250), RGB(90, 120, 200), RGB(0, 0, 40), 0, 0);
    EXPECT_EQ(manager.effectDib().width(), 20) << "the DIB holds the visible part only";
    EXPECT_EQ(manager.effectDib().height(), 20);
    int differing = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            differing += part.rgb(x, y) != whole.rgb(x + 30, y + 10);
    EXPECT_LE(differing, 2);
}

TEST(HtmlDrawManager, EffectsAreReproducibleFromTheSeed)
{
    for (int code : {7, 8, 11, 14, 15}) {
        PixelCanvas first(40, -20), second(40, -20);
        srand(42);
        CHtmlDrawManager().FillBackgroundEffect(first.dc(), code, RECT{0, 0, 40, 20}, RGB(255, 255, 255),
                                                RGB(128, 128, 160), RGB(0, 0, 40), 5, 0);
        srand(42);
        CHtmlDrawManager().FillBackgroundEffect(second.dc(), code, RECT{0, 0, 40, 20}, RGB(255, 255, 255),
                                                RGB(128, 128, 160), RGB(0, 0, 40), 5, 0);
        EXPECT_EQ(std::vector<uint32_t>(first.bits(), first.bits() + 800),
                  std::vector<uint32_t>(second.bits(), second.bits() + 800))
            << "code " << code;
    }
}

TEST(HtmlDrawManager, MaskShadowDarkensByTheMaskAndEvenBlurWindowsGrowByOne)
{
    // Without blur: a mask pixel of blue 128 takes a white pixel to 255 x 128 / 255.
    PixelCanvas sharp(4, -4, 0xFFFFFFFFu);
    HBITMAP half = htmltest::MakeBitmap(4, 4, std::vector<uint32_t>(16, 0x00808080u));
    CHtmlDrawManager manager;
    manager.DrawMaskShadow(sharp.dc(), 0, 0, 4, 4, half, 0, 7, 7);
    EXPECT_EQ(sharp.rgb(2, 2), 0x808080u);
    DeleteObject(half);

    auto shadowWith = [&](int blurX, int blurY, int size) {
        PixelCanvas canvas(size, -size, 0xFFFFFFFFu);
        HBITMAP mask = htmltest::MakeBlockBitmap(size, size, 0x00FFFFFFu, RECT{4, 4, size - 4, size - 4}, 0);
        CHtmlDrawManager().DrawMaskShadow(canvas.dc(), 0, 0, size, size, mask, 512, blurX, blurY);
        DeleteObject(mask);
        return std::vector<uint32_t>(canvas.bits(), canvas.bits() + size * size);
    };
    EXPECT_EQ(shadowWith(6, 6, 20), shadowWith(7, 7, 20)) << "6 x 6 works as 7 x 7";
    EXPECT_NE(shadowWith(7, 7, 20), shadowWith(3, 3, 20));
    // A window as large as the mask draws the shadow unblurred instead of mirroring it.
    PixelCanvas big(6, -6, 0xFFFFFFFFu), plain(6, -6, 0xFFFFFFFFu);
    HBITMAP corner = htmltest::MakeBlockBitmap(6, 6, 0x00FFFFFFu, RECT{0, 0, 2, 2}, 0);
    CHtmlDrawManager().DrawMaskShadow(big.dc(), 0, 0, 6, 6, corner, 512, 7, 7);
    CHtmlDrawManager().DrawMaskShadow(plain.dc(), 0, 0, 6, 6, corner, 0, 7, 7);
    DeleteObject(corner);
    EXPECT_EQ(std::vector<uint32_t>(big.bits(), big.bits() + 36), std::vector<uint32_t>(plain.bits(), plain.bits() + 36));
    EXPECT_EQ(big.rgb(0, 0), 0u);
    EXPECT_EQ(big.rgb(5, 5), 0xFFFFFFu);
}

TEST(HtmlDrawManager, FrameEdgesByStyle)
{
    const COLORREF first = RGB(255, 0, 0), second = RGB(0, 0, 255);
    auto frame = [&](int style, int width) {
        auto canvas = std::make_unique<PixelCanvas>(64, -64, 0xFFFFFFFFu);
        CHtmlDrawManager().DrawFrameEdges(canvas->dc(), 0, 0, 60, 60, first, second, style, width);
        return canvas;
    };
    EXPECT_EQ(frame(0, 1)->count(0xFFFFFFu), 64 * 64) << "style 0 draws nothing";
    EXPECT_EQ(frame(1, 0)->count(0xFFFFFFu), 64 * 64) << "a width of 0 draws nothing";
    auto solid = frame(1, 1);
    EXPECT_EQ(solid->rgb(0, 30), PixelOf(first)) << "left edge";
    EXPECT_EQ(solid->rgb(30, 0), PixelOf(first)) << "top edge";
    EXPECT_EQ(solid->rgb(60, 30), PixelOf(second)) << "right edge";
    EXPECT_EQ(solid->rgb(30, 60), PixelOf(second)) << "bottom edge";
    const int solidCount = solid->count(PixelOf(first));
    for (int style = 2; style <= 5; ++style) {
        auto broken = frame(style, 1);
        const int count = broken->count(PixelOf(first));
        EXPECT_GT(count, 0) << "style " << style;
        EXPECT_LT(count, solidCount) << "style " << style << " is a broken line";
    }
    auto twice = frame(6, 1);
    EXPECT_EQ(twice->rgb(0, 30), PixelOf(first));
    EXPECT_EQ(twice->rgb(1, 30), 0xFFFFFFu);
    EXPECT_EQ(twice->rgb(2, 30), PixelOf(first)) << "style 6 draws a second line 2 pixels inside";
    EXPECT_EQ(twice->rgb(58, 30), PixelOf(second));
}

TEST(HtmlDrawManager, ResizeIconGivesAnIconOfTheAskedSize)
{
    HICON icon = LoadIconA(nullptr, IDI_APPLICATION);
    ASSERT_NE(icon, nullptr);
    HICON resized = CHtmlDrawManager().ResizeIcon(icon, 16, 20);
    ASSERT_NE(resized, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(resized, &info));
    EXPECT_EQ(info.xHotspot, 8u);
    EXPECT_EQ(info.yHotspot, 10u);
    BITMAP bm{};
    GetObject(info.hbmMask, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, 16);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(resized);
}

}  // namespace
