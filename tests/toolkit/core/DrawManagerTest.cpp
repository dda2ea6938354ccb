/*
 * Checks the colour arithmetic and the pixel buffer helpers of CKTDrawManager against values
 * worked out by hand. The colour tests call static functions with no drawing surface, and pin down
 * band limits, rounding direction, clamping and the results for non-finite input. The buffer tests
 * create real bitmaps and device contexts and read pixels back. Some of these switch process-wide
 * state, the alpha blend entry and a platform flag in globalData, and must put it back before they
 * end, or later tests would take the copying path.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTColor.h"
#include "toolkit/core/ImageStoreEntry.h"
#include "toolkit/core/KTGlobalData.h"

using DM = CKTDrawManager;
using marlevo::testkit::PixelCanvas;

TEST(DrawManagerColors, LuminanceAndItsBands)
{
    EXPECT_EQ(DM::ColorLuminance(RGB(255, 255, 255)), 255);
    EXPECT_TRUE(DM::IsVeryLightColor(RGB(255, 255, 255)));
    // The three weights 299, 587 and 114 add up to 1000, so a grey has its own component as
    // luminance. That lets the greys below probe the band limits directly.
    EXPECT_EQ(DM::ColorLuminance(RGB(128, 128, 128)), 128);
    EXPECT_TRUE(DM::IsDarkColor(RGB(128, 128, 128)));
    EXPECT_FALSE(DM::IsDarkColor(RGB(160, 160, 160)));
    EXPECT_FALSE(DM::IsLightColor(RGB(160, 160, 160)));
    // Integer weights: (10*299 + 20*587 + 30*114) / 1000 = 18.16 -> 18.
    EXPECT_EQ(DM::ColorLuminance(RGB(10, 20, 30)), 18);
    // The band limits sit between neighbouring greys: 142 is still dark and 143 is not, 178 is not
    // yet light and 179 is. Greys from 143 to 178, such as 160, are neither.
    EXPECT_FALSE(DM::IsDarkColor(RGB(143, 143, 143)));
    EXPECT_TRUE(DM::IsDarkColor(RGB(142, 142, 142)));
    EXPECT_TRUE(DM::IsLightColor(RGB(179, 179, 179)));
    EXPECT_FALSE(DM::IsLightColor(RGB(178, 178, 178)));
    EXPECT_EQ(DM::InvertColor(RGB(0, 100, 255)), RGB(255, 155, 0));
}

TEST(DrawManagerColors, LightenAndDarkenEdgeCases)
{
    // A tenth of 255 would be only 25, yet black is raised to 50. At 0.2 the result is 51, which
    // is 0.2 * 255, so the larger step shows through.
    EXPECT_EQ(DM::LightenColor(RGB(0, 0, 0), 0.1, FALSE), RGB(50, 50, 50));
    EXPECT_EQ(DM::LightenColor(RGB(0, 0, 0), 0.2, FALSE), RGB(51, 51, 51)) << "the near-black grey rule";
    EXPECT_EQ(DM::LightenColor(RGB(2, 2, 2), 0.5, FALSE), RGB(128, 128, 128));
    // A ratio of 1.5 would give the factor 1 - 1.5 = -0.5, which has to end as black and not as a
    // negative component.
    EXPECT_EQ(DM::DarkenColor(RGB(200, 100, 50), 1.5, FALSE), RGB(0, 0, 0)) << "factor clamped at 0";
    // Ratio 0 only passes through HLS and back, whose truncation may lose a step.
    const COLORREF same = DM::DarkenColor(RGB(200, 100, 50), 0, TRUE);
    EXPECT_EQ(GetRValue(same), 200);
    EXPECT_EQ(GetGValue(same), 100);
    EXPECT_NEAR(GetBValue(same), 50, 1);
    // Grey 100 has lightness 100/255; darkening by half gives 50/255, a grey of 50.
    const COLORREF half = DM::DarkenColor(RGB(100, 100, 100), 0.5, FALSE);
    EXPECT_EQ(GetRValue(half), 50);
    EXPECT_EQ(GetRValue(half), GetBValue(half));
}

TEST(DrawManagerColors, HsvEdgeCases)
{
    double h, s, v;
    DM::RgbToHsv(RGB(0, 0, 0), h, s, v);
    // Black has no hue, and -1 marks that. Other greys do not get this mark: they report 60, so a
    // caller must test the saturation, not the hue, to recognise a grey.
    EXPECT_EQ(h, -1);
    EXPECT_EQ(s, 0);
    DM::RgbToHsv(RGB(100, 100, 100), h, s, v);
    EXPECT_EQ(h, 60);
    EXPECT_EQ(s, 0);
    EXPECT_DOUBLE_EQ(v, 100 / 255.0);
    // With saturation 0 the hue must have no effect. The value 0.5 * 255 = 127.5 is rounded to 128
    // here, whereas the HLS conversion truncates the same number to 127.
    for (double hue : {0.0, 123.0, 359.0})
        EXPECT_EQ(DM::HsvToRgb(hue, 0, 0.5), RGB(128, 128, 128));
    EXPECT_EQ(DM::HsvToRgb(360, 1, 1), RGB(255, 0, 0)) << "hue 360 is red again";
    EXPECT_EQ(DM::HsvToRgb(480, 1, 1), DM::HsvToRgb(120, 1, 1)) << "hue taken modulo 360";
    EXPECT_EQ(DM::HsvToRgb(-120, 1, 1), DM::HsvToRgb(240, 1, 1)) << "negative hue wraps";
    EXPECT_EQ(DM::HsvToRgb(std::nan(""), 1, 1), RGB(255, 0, 0)) << "non-finite hue counts as 0";
    // The expected side reduces the hue with fmod first, so the test holds whatever remainder
    // 1e300 leaves.
    EXPECT_EQ(DM::HsvToRgb(1e300, 1, 1), DM::HsvToRgb(std::fmod(1e300, 360.0), 1, 1));
    EXPECT_EQ(DM::HsvToRgb(120, 1, 1), RGB(0, 255, 0));
    DM::RgbToHsv(RGB(0, 0, 255), h, s, v);
    EXPECT_EQ(h, 240);
}

TEST(DrawManagerColors, HlsRoundTripsAndDegrees)
{
    double h, s, l;
    DM::RgbToHls(RGB(255, 0, 0), h, s, l);
    EXPECT_DOUBLE_EQ(h, 0);
    EXPECT_DOUBLE_EQ(s, 1);
    EXPECT_DOUBLE_EQ(l, 0.5);
    DM::RgbToHls(RGB(0, 0, 255), h, s, l);
    // Hue is a fraction of a full turn in this pair of functions: blue at 240 degrees is 240 / 360
    // = 2/3.
    EXPECT_DOUBLE_EQ(h, 2.0 / 3.0);
    // Conversions truncate, so a round trip may lose at most one step per component.
    for (COLORREF c : {RGB(12, 200, 77), RGB(255, 128, 0), RGB(90, 90, 200), RGB(1, 2, 3)}) {
        DM::RgbToHls(c, h, s, l);
        // The argument order differs between the two directions: RgbToHls returns h, s, l, but
        // HlsToRgb takes h, l, s. Both are plain doubles, so the compiler does not catch a swap.
        const COLORREF back = DM::HlsToRgb(h, l, s);
        EXPECT_NEAR(GetRValue(back), GetRValue(c), 1);
        EXPECT_NEAR(GetGValue(back), GetGValue(c), 1);
        EXPECT_NEAR(GetBValue(back), GetBValue(c), 1);
        const COLORREF degrees = DM::HlsDegreesToRgb(h * 360, l, s);
        EXPECT_NEAR(GetRValue(degrees), GetRValue(c), 1);
        EXPECT_NEAR(GetBValue(degrees), GetBValue(c), 1);
    }
    EXPECT_EQ(DM::HlsToRgb(0.3, 0.5, 0), RGB(127, 127, 127)) << "grey: trunc(0.5 * 255)";
    EXPECT_EQ(DM::HlsDegreesToRgb(0, 0.5, 1), RGB(255, 0, 0));
    // Pure red keeps its hue and full saturation. At lightness 0.25 its largest component is 2 *
    // 0.25 * 255 = 127.5, truncated to 127.
    EXPECT_EQ(DM::ColorWithLightness(RGB(255, 0, 0), 0.25), RGB(127, 0, 0));
}

TEST(DrawManagerColors, SmartLighten)
{
    // COLORREF(-1) stands for no colour and must pass through unchanged, not be treated as a very
    // bright one.
    EXPECT_EQ(DM::SmartLightenColor(COLORREF(-1), FALSE), COLORREF(-1));
    EXPECT_EQ(DM::SmartLightenColor(RGB(0, 0, 0), FALSE), RGB(50, 50, 50));
    // The flag decides what happens to a dark colour: TRUE darkens it further, while FALSE
    // lightens it, as with black above. A very light colour such as 250 is darkened by a smaller
    // ratio even with FALSE, and the middle grey 160 is lightened even with TRUE.
    EXPECT_EQ(DM::SmartLightenColor(RGB(100, 100, 100), TRUE), DM::DarkenColor(RGB(100, 100, 100), 0.1, FALSE));
    EXPECT_EQ(DM::SmartLightenColor(RGB(250, 250, 250), FALSE), DM::DarkenColor(RGB(250, 250, 250), 0.025, FALSE));
    EXPECT_EQ(DM::SmartLightenColor(RGB(160, 160, 160), TRUE), DM::LightenColor(RGB(160, 160, 160), 0.1, FALSE));
}

TEST(DrawManagerColors, BlendAndScale)
{
    EXPECT_EQ(DM::BlendColors(RGB(0, 100, 200), RGB(100, 0, 200), 0), RGB(0, 100, 200));
    EXPECT_EQ(DM::BlendColors(RGB(0, 100, 200), RGB(100, 0, 200), 1), RGB(100, 0, 200));
    // The blue component is 200 + 0.5 * 1 = 200.5 and is cut to 200, not rounded to 201.
    EXPECT_EQ(DM::BlendColors(RGB(0, 100, 200), RGB(100, 0, 201), 0.5), RGB(50, 50, 200)) << "truncation";
    // 200 * 1.5 = 300 is capped at 255, and 3 * 1.5 = 4.5 is cut to 4.
    EXPECT_EQ(DM::ScaleColorPercent(RGB(100, 200, 3), 150), RGB(150, 255, 4));
    // Multiplying cannot lift a zero component, so green gets (1.2 - 1) * 255 = 51 instead. Blue
    // is also zero, but its ratio is below 1, so it stays 0.
    EXPECT_EQ(DM::ScaleColorComponents(RGB(100, 0, 0), 0.5, 1.2, 0.5), RGB(50, 51, 0))
        << "a zero component above ratio 1 becomes (ratio - 1) * 255 rounded";
    EXPECT_EQ(DM::ScaleColorComponents(RGB(200, 10, 0), 2.0, 1.0, 0.9), RGB(255, 10, 0));
}

TEST(DrawManagerColors, MixColorsHsv)
{
    EXPECT_EQ(DM::MixColorsHsv(RGB(10, 20, 30), RGB(40, 50, 60), 0.5, 0, 0), RGB(0, 0, 0));
    // The brightness is always that of the second colour.
    const COLORREF mixed = DM::MixColorsHsv(RGB(255, 0, 0), RGB(0, 0, 128), 1.0, 1, 1);
    // The largest component is the HSV brightness, and 128 is that of the second colour, not the
    // 255 of the first.
    EXPECT_EQ(std::max({GetRValue(mixed), GetGValue(mixed), GetBValue(mixed)}), 128);
    // Equal colours mix to themselves (within the rounding of the conversions).
    const COLORREF same = DM::MixColorsHsv(RGB(40, 80, 160), RGB(40, 80, 160), 1.0, 3, 5);
    EXPECT_NEAR(GetRValue(same), 40, 1);
    EXPECT_NEAR(GetGValue(same), 80, 1);
    EXPECT_NEAR(GetBValue(same), 160, 1);
}

TEST(DrawManagerColors, ContrastGrayAndDifference)
{
    // The grey is measured from the opposite end of the scale: black gets 0.8 * 255 = 204, and
    // white gets (1 - 0.8) * 255 = 51.
    EXPECT_EQ(DM::ContrastGray(RGB(0, 0, 0), COLORREF(-1), 0.8), RGB(204, 204, 204));
    EXPECT_EQ(DM::ContrastGray(RGB(255, 255, 255), COLORREF(-1), 0.8), RGB(51, 51, 51));
    EXPECT_EQ(DM::ContrastGray(RGB(0, 0, 0), COLORREF(-1), 0), RGB(255, 255, 255));
    EXPECT_EQ(DM::ContrastGray(RGB(0, 0, 0), COLORREF(-1), 1.0), RGB(255, 255, 255));
    EXPECT_EQ(DM::ContrastGray(RGB(0, 0, 0), RGB(255, 255, 255), 0.5), COLORREF(-1)) << "darkness differs";
    // Identical colours do not differ enough even at threshold 0, so a difference of zero is not
    // taken as reaching the threshold.
    for (double t : {0.0, 0.1, 0.5, 2.0})
        EXPECT_FALSE(DM::ColorsDifferEnough(RGB(12, 34, 56), RGB(12, 34, 56), t));
    EXPECT_TRUE(DM::ColorsDifferEnough(RGB(0, 0, 0), RGB(255, 255, 255), 0.5));
    EXPECT_FALSE(DM::ColorsDifferEnough(RGB(100, 0, 0), RGB(101, 0, 0), 0.1));
}

TEST(DrawManagerColors, Rounding)
{
    // Halves go towards positive infinity, as floor(x + 0.5) does: -2.5 becomes floor(-2.0) = -2,
    // and -0.7 becomes floor(-0.2) = -1.
    EXPECT_EQ(DM::RoundHalfUp(2.5), 3);
    EXPECT_EQ(DM::RoundHalfUp(-2.5), -2);
    EXPECT_EQ(DM::RoundHalfUp(0.3), 0);
    EXPECT_EQ(DM::RoundHalfUp(-0.7), -1);
    // FractionalPart keeps the sign of its argument, while WrapHue below maps a negative hue into
    // 0 to 1, so the two are not interchangeable.
    EXPECT_DOUBLE_EQ(DM::FractionalPart(-1.25), -0.25);
    EXPECT_DOUBLE_EQ(DM::FractionalPart(3.75), 0.75);
    EXPECT_DOUBLE_EQ(DM::WrapHue(-0.25), 0.75);
    EXPECT_DOUBLE_EQ(DM::WrapHue(1.5), 0.5);
    // The plain difference is 0.9, but the hue circle closes at 1, so the shorter way round is
    // 0.1. The largest possible distance is half a turn, 0.5.
    EXPECT_NEAR(DM::HueDistance(0.95, 0.05), 0.1, 1e-12) << "red hues either side of 0 are close";
    EXPECT_NEAR(DM::HueDistance(0.05, 0.95), 0.1, 1e-12);
    EXPECT_NEAR(DM::HueDistance(0.0, 0.5), 0.5, 1e-12);
    EXPECT_NEAR(DM::HueDistance(1.25, 0.25), 0.0, 1e-12);
}

// Regression: values that are not numbers or beyond an int's range reached
// int casts (undefined behaviour the sanitizer stops on), a percentage
// multiplied a channel past an int, and a shadow's depth sized its bitmap.
TEST(DrawManagerColors, OutOfRangeValuesGiveBoundedResults)
{
    const double nan = std::nan("");
    EXPECT_EQ(DM::RoundHalfUp(nan), 0);
    // The bounds stop one short of the int limits on both sides, which leaves a caller room to add
    // or subtract 1.
    EXPECT_EQ(DM::RoundHalfUp(1e300), INT_MAX - 1);
    EXPECT_EQ(DM::RoundHalfUp(-1e300), INT_MIN + 1);
    EXPECT_EQ(DM::LightenColor(RGB(0, 0, 0), nan, FALSE), RGB(0, 0, 0));
    EXPECT_EQ(DM::ScaleColorPercent(RGB(10, 20, 30), INT_MAX), RGB(255, 255, 255));
    EXPECT_EQ(DM::ScaleColorPercent(RGB(10, 20, 30), INT_MIN), RGB(0, 0, 0));
    const HBITMAP shadow = DM::CreateShadowBitmap(INT_MAX, RGB(0, 0, 0), 0, 100, nan, nan);
    ASSERT_NE(shadow, nullptr);
    BITMAP info{};
    // GetObject returns the number of bytes it stored, so comparing it with the structure size
    // confirms that info was filled completely.
    ASSERT_EQ(GetObject(shadow, sizeof info, &info), int(sizeof info));
    EXPECT_LE(info.bmWidth, 2 * 1024 + 1) << "the depth is bounded";
    DeleteObject(shadow);
    // Find returns the index of the match or -1, so a result of at least 0 means the text is
    // present and a NaN alpha prints as 0%.
    EXPECT_GE(CKTColor(0.5, 0.5, 0.5, nan).ToString().Find(" ,a: 0%"), 0);
}

TEST(DrawManagerBuffers, CreateDibSectionRules)
{
    // The pointer starts as a non-null dummy, so the check that follows shows that a failed call
    // really sets it to null.
    LPVOID bits = reinterpret_cast<LPVOID>(1);
    EXPECT_EQ(DM::CreateDibSection32(CSize(10, 0), &bits), nullptr);
    EXPECT_EQ(bits, nullptr);
    bits = reinterpret_cast<LPVOID>(1);
    EXPECT_EQ(DM::CreateDibSection32(CSize(0, 10), &bits), nullptr);
    EXPECT_EQ(bits, nullptr);
    EXPECT_EQ(DM::CreateDibSection32(CSize(-3, 10), nullptr), nullptr);
    HBITMAP bmp = DM::CreateDibSection32(CSize(5, 3), &bits);
    ASSERT_NE(bmp, nullptr);
    ASSERT_NE(bits, nullptr);
    DIBSECTION ds{};
    ASSERT_EQ(GetObject(bmp, sizeof ds, &ds), int(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmBitsPixel, 32);
    EXPECT_EQ(ds.dsBmih.biHeight, 3) << "bottom-up";
    EXPECT_EQ(ds.dsBm.bmBits, bits);
    // The first stored row is the bottom image row.
    static_cast<DWORD*>(bits)[0] = 0x00FF0000;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    // Stored row 0 is image row 2 of a bitmap 3 high. The stored value 0x00FF0000 is red because a
    // DIB pixel is 0x00RRGGBB, while RGB() builds 0x00BBGGRR.
    EXPECT_EQ(GetPixel(dc, 0, 2), RGB(255, 0, 0));
    // GDI cannot delete a bitmap that is still selected into a device context, so the old object
    // goes back first.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);
    HBITMAP top = DM::CreateDibSection24(CSize(4, -2), &bits);
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(GetObject(top, sizeof ds, &ds), int(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmBitsPixel, 24);
    // Four pixels of 3 bytes make 12, already a multiple of 4, so the row needs no padding. The
    // negative height passed above asks for a top-down bitmap.
    EXPECT_EQ(ds.dsBm.bmWidthBytes, 12);
    DeleteObject(top);
}

namespace {
// A 2x1 premultiplied source: a half-transparent red and a fully transparent pixel.
struct BlendScene {
    PixelCanvas target{2, -1, 0x000000FFu};
    PixelCanvas source{2, -1, 0};
    CDC targetDc, sourceDc;
    BlendScene()
    {
        // Premultiplied means the colour is already scaled by alpha: full red at alpha 0x80 is
        // stored with a red of 0x80, not 0xFF.
        source.bits()[0] = 0x80800000u;
        source.bits()[1] = 0;
        targetDc.Attach(target.dc());
        sourceDc.Attach(source.dc());
    }
    ~BlendScene()
    {
        // The device contexts belong to the canvases. Detaching keeps the CDC destructors from
        // deleting them as well.
        targetDc.Detach();
        sourceDc.Detach();
    }
};
}  // namespace

TEST(DrawManagerBuffers, AlphaBlendBufferBlendsPerPixel)
{
    BlendScene s;
    DM::AlphaBlendBuffer(s.targetDc, CRect(0, 0, 2, 1), s.sourceDc, CRect(0, 0, 2, 1), 255);
    // Red is the stored 0x80, since it is already scaled. Blue is 255 * (255 - 128) / 255 = 127 =
    // 0x7F.
    EXPECT_EQ(s.target.rgb(0, 0), 0x80007Fu) << "red over blue at half";
    EXPECT_EQ(s.target.rgb(1, 0), 0x0000FFu) << "transparent leaves the target";
}

TEST(DrawManagerBuffers, AlphaBlendBufferCopiesWithoutTheBlendEntry)
{
    // Two separate conditions must each lead to the plain copy: the platform flag, and a missing
    // blend function.
    for (bool legacy : {false, true}) {
        BlendScene s;
        if (legacy)
            globalData.bLegacyPlatformB = TRUE;
        else
            KTSetImageStoreAlphaBlend(nullptr);
        DM::AlphaBlendBuffer(s.targetDc, CRect(0, 0, 2, 1), s.sourceDc, CRect(0, 0, 2, 1), 255);
        // pixel is used here and not rgb, because a copy is told apart from a blend by the alpha
        // byte it carries over.
        EXPECT_EQ(s.target.pixel(0, 0), 0x80800000u) << "a plain copy, alpha included";
        EXPECT_EQ(s.target.pixel(1, 0), 0u);
        // Both settings are restored on every pass, whichever was changed. The checks before this
        // point are EXPECT and not ASSERT, since a failing ASSERT would return early and leave the
        // state changed.
        globalData.bLegacyPlatformB = FALSE;
        KTSetImageStoreAlphaBlend(&::AlphaBlend);
    }
    // Different sizes stretch.
    BlendScene s;
    KTSetImageStoreAlphaBlend(nullptr);
    PixelCanvas wide(4, -1, 0);
    CDC wideDc;
    wideDc.Attach(wide.dc());
    DM::AlphaBlendBuffer(wideDc, CRect(0, 0, 4, 1), s.sourceDc, CRect(0, 0, 2, 1), 255);
    // Each of the two source pixels covers two of the four target pixels, so the boundary lies
    // between columns 1 and 2.
    EXPECT_EQ(wide.pixel(1, 0), 0x80800000u);
    EXPECT_EQ(wide.pixel(2, 0), 0u);
    wideDc.Detach();
    KTSetImageStoreAlphaBlend(&::AlphaBlend);
}

namespace {
// Makes PaintThroughBuffer callable from the test by naming it in a public using declaration, with
// no change to its behaviour.
class BufferProbe : public CKTDrawManager {
public:
    using CKTDrawManager::CKTDrawManager;
    using CKTDrawManager::PaintThroughBuffer;
};
}  // namespace

TEST(DrawManagerBuffers, PaintThroughBufferLeavesUnwrittenPixelsAlone)
{
    for (bool blends : {true, false}) {
        PixelCanvas target(6, -4, 0x00123456u);
        CDC dc;
        dc.Attach(target.dc());
        if (!blends)
            KTSetImageStoreAlphaBlend(nullptr);
        BufferProbe dm(dc);
        // Reversed corners are normalised; the primitive writes one opaque pixel at image (0, 0).
        const BOOL drew = dm.PaintThroughBuffer(CRect(5, 3, 1, 1), 1, FALSE, [](DWORD* bits, int w, int h) {
            // The corners normalise to (1, 1) - (5, 3), so image pixel (0, 0) lands on target (1,
            // 1). The alpha byte is 0xFF because the blending pass would otherwise mix the green
            // with the target.
            bits[size_t(h - 1) * size_t(w)] = 0xFF00FF00u;  // bottom-up: the last stored row is the top
        });
        EXPECT_TRUE(drew);
        EXPECT_EQ(target.rgb(1, 1), 0x00FF00u) << (blends ? "blended" : "copied");
        EXPECT_EQ(target.rgb(2, 1), 0x123456u) << "unwritten pixels keep the target";
        EXPECT_EQ(target.rgb(4, 2), 0x123456u);
        // A 3 x 3 rectangle is below the minimum of 4 passed here, so the call reports FALSE.
        EXPECT_FALSE(dm.PaintThroughBuffer(CRect(0, 0, 3, 3), 4, FALSE, [](DWORD*, int, int) {}))
            << "below the minimum size";
        KTSetImageStoreAlphaBlend(&::AlphaBlend);
        dc.Detach();
    }
}
