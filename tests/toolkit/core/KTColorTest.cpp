/*
 * Fixes the arithmetic of CKTColor, which holds red, green, blue and alpha as doubles, nominally
 * from 0 to 1. Operations change the colour in place, and many return whether they changed
 * anything, so the loops work on a fresh copy per table row. Results are compared as bytes through
 * ToColorRef where rounding matters and as exact doubles where it does not. The
 * default-constructed colour means "no colour" and has rules of its own throughout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "toolkit/core/KTColor.h"

namespace {

// A component is scaled by 255 and rounded: 2.49 gives 2 and 2.5 gives 3. NaN ends at 0 and the
// infinities at the nearer limit, because converting such values straight to an integer is
// undefined in C++.
TEST(KTColor, ToColorRefRoundsHalfUpAndClamps)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        CKTColor color;
        COLORREF expected;
        const char* why;
    } const cases[] = {
        {{0.5, 0.5, 0.5, 1}, RGB(128, 128, 128), "127.5 rounds up"},
        {{1.2, -0.1, 0.999, 1}, RGB(255, 0, 255), "out of range clamps, 254.7 rounds to 255"},
        {{1.0 / 255, 2.49 / 255, 2.5 / 255, 0}, RGB(1, 2, 3), "alpha is dropped"},
        {{nan, inf, -inf, 1}, RGB(0, 255, 0), "non-finite components do not overflow"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.color.ToColorRef(), c.expected) << c.why;
}

// The three channels follow different formulas, so swapped channels would show as well as a
// rounding loss.
TEST(KTColor, ColorRefRoundTripIsExactForEveryByte)
{
    for (int v = 0; v < 256; ++v) {
        const COLORREF color = RGB(v, 255 - v, v / 2);
        EXPECT_EQ(CKTColor::FromColorRef(color, 0.3).ToColorRef(), color);
        EXPECT_EQ(CKTColor::FromColorRef(color, 0.3).a, 0.3);
    }
    // The division is done in float and then widened, so the stored value is not the double 0.2.
    // Exact comparisons with a literal 0.2 would fail.
    EXPECT_EQ(CKTColor::FromColorRef(RGB(51, 0, 0)).r, static_cast<double>(51.0f / 255.0f));
}

// The value is read as 0xRRGGBB, while a COLORREF keeps red in its low byte. Treating one as the
// other would give red 0x70 and blue 0x19.
TEST(KTColor, FromRgbValueReadsRedFromHighBits)
{
    const CKTColor color = CKTColor::FromRgbValue(0x191970);
    EXPECT_EQ(color.ToColorRef(), RGB(0x19, 0x19, 0x70));
    EXPECT_EQ(color.a, 1.0);
}

// There is no tolerance: a difference of 0.01 in alpha alone makes colours unequal. A NaN
// component makes a colour unequal even to itself, so comparing cannot find it again.
TEST(KTColor, EqualityIsExactAndNanIsUnequal)
{
    EXPECT_EQ(CKTColor(0.1, 0.2, 0.3, 1), CKTColor(0.1, 0.2, 0.3, 1));
    EXPECT_NE(CKTColor(0.1, 0.2, 0.3, 1), CKTColor(0.1, 0.2, 0.3, 0.99));
    const CKTColor withNan(std::nan(""), 0, 0, 1);
    EXPECT_FALSE(withNan == withNan);
}

TEST(KTColor, EmptyColourIsLeftAloneByEveryOperation)
{
    CKTColor empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_FALSE(empty.Invert());
    EXPECT_FALSE(empty.Desaturate(1.0));
    // Opaque black has the same red, green and blue as the empty colour, so this fails unless
    // emptiness is checked before the match.
    EXPECT_FALSE(empty.ReplaceColor(CKTColor(0, 0, 0, 1), CKTColor(1, 1, 1, 1)));
    EXPECT_TRUE(empty.IsEmpty());
    // All components of the empty colour are 0, yet it must not count as dark.
    EXPECT_FALSE(empty.IsDark());
    EXPECT_FALSE(empty.IsLight());
    EXPECT_FALSE(empty.IsVeryLight());
    EXPECT_FALSE(CKTColor(0, 0, 0, 1).IsEmpty());
    EXPECT_FALSE(CKTColor(1, 0, 0, 0).IsEmpty()) << "transparent is not empty";
}

// The colour becomes a grey of its luminance times the amount, with the amount held between 0 and
// 2. Red has the level 0.299 * 255 = 76.2, cut to 76, and amount 2 gives 152.
TEST(KTColor, DesaturateScalesTheLuminanceGrey)
{
    struct Case {
        double amount;
        BYTE level;
        const char* why;
    } const cases[] = {
        {1.0, 76, "0.299 * 255 truncated"},
        {0.0, 0, "black"},
        {-3.0, 0, "negative amounts give black"},
        {2.0, 152, "twice as bright"},
        {5.0, 152, "amount capped at 2"},
    };
    for (const Case& c : cases) {
        CKTColor red(1, 0, 0, 0.6);
        EXPECT_TRUE(red.Desaturate(c.amount));
        EXPECT_EQ(red.ToColorRef(), RGB(c.level, c.level, c.level)) << c.why;
        EXPECT_EQ(red.a, 0.6) << c.why;
    }
    // Twice 255 would not fit a byte, so the level needs a clamp of its own besides the one on the
    // amount.
    CKTColor white(1, 1, 1, 1);
    white.Desaturate(2.0);
    EXPECT_EQ(white.ToColorRef(), RGB(255, 255, 255)) << "grey level clamped to 255";
}

// Each channel becomes 255 minus itself: 10 gives 245, 200 gives 55 and 255 gives 0.
TEST(KTColor, InvertKeepsAlpha)
{
    CKTColor color = CKTColor::FromColorRef(RGB(10, 200, 255), 0.25);
    EXPECT_TRUE(color.Invert());
    EXPECT_EQ(color.ToColorRef(), RGB(245, 55, 0));
    EXPECT_EQ(color.a, 0.25);
}

// Colours match when their bytes do: 0.501 * 255 = 127.8 and 0.5 * 255 = 127.5 both round to 128,
// while 0.4 gives 102. The alpha searched for is ignored, and the colour keeps its own 0.7.
TEST(KTColor, ReplaceColorMatchesOnBytes)
{
    CKTColor color(0.5, 0.5, 0.5, 0.7);
    EXPECT_FALSE(color.ReplaceColor(CKTColor(0.4, 0.5, 0.5, 1), CKTColor(1, 0, 0, 1)));
    EXPECT_TRUE(color.ReplaceColor(CKTColor(0.501, 0.5, 0.5, 0.1), CKTColor(1, 0, 0, 1)));
    EXPECT_EQ(color, CKTColor(1, 0, 0, 0.7));
}

// The ratio is the share of this colour, and alpha is mixed too: 1 * 0.25 + 0.5 * 0.75 = 0.625.
// The values are exact in binary, so exact comparison works.
TEST(KTColor, BlendWithMixesAllFourComponents)
{
    struct Case {
        double ratio;
        CKTColor expected;
    } const cases[] = {
        {1.0, {1, 0, 0, 1}},       // keeps this colour
        {0.0, {0, 0, 1, 0.5}},     // the other colour
        {0.25, {0.25, 0, 0.75, 0.625}},
        {7.0, {1, 0, 0, 1}},       // clamped
        {-1.0, {0, 0, 1, 0.5}},
    };
    for (const Case& c : cases) {
        CKTColor color(1, 0, 0, 1);
        color.BlendWith(CKTColor(0, 0, 1, 0.5), c.ratio);
        EXPECT_EQ(color, c.expected) << c.ratio;
    }
    CKTColor empty;
    empty.BlendWith(CKTColor(1, 1, 1, 1), 0.5);
    EXPECT_EQ(empty, CKTColor(0.5, 0.5, 0.5, 0.5)) << "the empty colour is not special here";
}

// A grey's luminance is its own level, so the rows sit right at the limits: 142 is the last dark
// grey and 179 the first light one, and those between are neither. A very light colour is also
// light.
TEST(KTColor, LightnessTestsUseLuminanceLimits)
{
    struct Case {
        COLORREF color;
        bool dark, light, veryLight;
    } const cases[] = {
        {RGB(142, 142, 142), true, false, false},
        {RGB(143, 143, 143), false, false, false},
        {RGB(178, 178, 178), false, false, false},
        {RGB(179, 179, 179), false, true, false},
        {RGB(230, 230, 230), false, true, true},
    };
    for (const Case& c : cases) {
        const CKTColor color = CKTColor::FromColorRef(c.color);
        EXPECT_EQ(color.IsDark() != FALSE, c.dark) << GetRValue(c.color);
        EXPECT_EQ(color.IsLight() != FALSE, c.light) << GetRValue(c.color);
        EXPECT_EQ(color.IsVeryLight() != FALSE, c.veryLight) << GetRValue(c.color);
    }
}

// The text can say less than IsEmpty: red with alpha 0 reads "Empty" although it is not the empty
// colour, which gives an empty string. An alpha between 0 and 1 is added as a percentage.
TEST(KTColor, TextForm)
{
    CKTColor::GetNamedColors();
    EXPECT_STREQ(CKTColor().ToString(), "");
    EXPECT_STREQ(CKTColor(1, 0, 0, 0).ToString(), "Empty");
    EXPECT_STREQ(CKTColor(1, 0, 0, 0.5).ToString(), "Red ,a: 50%");
    // The hex digits cut 254.7 to fe and 127.5 to 7f, whereas ToColorRef gives 255 and 128 for the
    // same components.
    EXPECT_STREQ(CKTColor(0.999, 0.5, 0.0, 1).ToString(), "r:fe, g:7f, b:00") << "truncated, not rounded";
}

// A negative amount must equal the opposite operation exactly, not just roughly, since the results
// are compared as doubles.
TEST(KTColor, LightenAndDarkenAreMirrorImages)
{
    const CKTColor base = CKTColor::FromColorRef(RGB(40, 120, 200), 0.5);
    CKTColor lighter = base, darker = base, negativeLighter = base, negativeDarker = base;
    ASSERT_TRUE(lighter.MakeLighter(0.2));
    ASSERT_TRUE(darker.MakeDarker(0.2));
    ASSERT_TRUE(negativeLighter.MakeLighter(-0.2));
    ASSERT_TRUE(negativeDarker.MakeDarker(-0.2));
    EXPECT_EQ(negativeLighter, darker) << "a negative lightening darkens";
    EXPECT_EQ(negativeDarker, lighter) << "a negative darkening lightens";
    EXPECT_GT(lighter.r + lighter.g + lighter.b, base.r + base.g + base.b);
    EXPECT_LT(darker.r + darker.g + darker.b, base.r + base.g + base.b);
    EXPECT_EQ(lighter.a, 0.5) << "alpha kept";

    CKTColor black(0, 0, 0, 1);
    black.MakeLighter(0.1);
    // Pure black has a rule of its own: 0.1 gives 50, not the 25 or 26 that ratio * 255 would
    // give. The near-black below does follow that formula, 0.4 * 255 = 102.
    EXPECT_EQ(black.ToColorRef(), RGB(50, 50, 50));
    CKTColor nearBlack = CKTColor::FromColorRef(RGB(1, 1, 1));
    nearBlack.MakeLighter(0.4);
    EXPECT_EQ(nearBlack.ToColorRef(), RGB(102, 102, 102)) << "a colourless near-black becomes grey ratio*255";
    CKTColor allBlack(0, 0, 0, 1);
    // An amount above 1 must stop at black and not wrap below 0.
    allBlack.MakeDarker(1.5);
    EXPECT_EQ(allBlack.ToColorRef(), RGB(0, 0, 0));
}

// Full red at lightness 0.25 has its strongest channel at 0.5, or 127.5, which is cut to 127. The
// 128 that ToColorRef gives for 0.5 does not apply here.
TEST(KTColor, SetLightnessKeepsHue)
{
    CKTColor red(1, 0, 0, 1);
    ASSERT_TRUE(red.SetLightness(0.25));
    EXPECT_EQ(red.ToColorRef(), RGB(127, 0, 0)) << "the HLS conversion truncates 127.5";
    CKTColor white(1, 1, 1, 1);
    white.SetLightness(0.0);
    EXPECT_EQ(white.ToColorRef(), RGB(0, 0, 0));
}

// The result is black or white, whichever contrasts, and not a grey. The translucent white comes
// out opaque, so alpha is not kept there, while a colour with alpha 0 is returned unchanged.
TEST(KTColor, MakeGrayscaleGivesContrastColour)
{
    struct Case {
        CKTColor color;
        CKTColor expected;
        bool changed;
        const char* why;
    } const cases[] = {
        {{1, 1, 0.9, 1}, {0, 0, 0, 1}, true, "a light colour gives black"},
        {{0.2, 0.3, 0.8, 1}, {1, 1, 1, 1}, true, "a dark colour gives white"},
        {{1, 1, 1, 0.5}, {1, 1, 1, 1}, true, "translucent white scales to alpha first: lightness 0.5"},
        {{1, 1, 1, 0}, {1, 1, 1, 0}, false, "transparent is left alone"},
        {{0, 0, 0, 0}, {0, 0, 0, 0}, false, "the empty colour is left alone"},
    };
    for (const Case& c : cases) {
        CKTColor color = c.color;
        EXPECT_EQ(color.MakeGrayscale() != FALSE, c.changed) << c.why;
        EXPECT_EQ(color, c.expected) << c.why;
    }
}

// Hue wraps around, so 0 and 1 are both red. RGB(255, 0, 40) has a hue of about 0.97, which is
// 0.03 from red around the circle but 0.97 by plain subtraction.
TEST(KTColor, RecolorMeasuresHueAroundTheCircle)
{
    const CKTColor red = CKTColor::FromColorRef(RGB(255, 0, 0));
    const CKTColor blue = CKTColor::FromColorRef(RGB(0, 0, 255));
    struct Case {
        COLORREF color;
        bool changed;
        const char* why;
    } const cases[] = {
        {RGB(255, 0, 0), true, "the source colour itself"},
        {RGB(255, 0, 40), true, "a crimson just below hue 1 is near red"},
        {RGB(255, 40, 0), true, "an orange-red just above hue 0"},
        {RGB(0, 255, 0), false, "green is a third of the circle away"},
        {RGB(128, 0, 255), false, "violet (hue 0.75) is 0.25 away"},
    };
    for (const Case& c : cases) {
        CKTColor color = CKTColor::FromColorRef(c.color, 0.75);
        EXPECT_EQ(color.Recolor(red, blue, FALSE) != FALSE, c.changed) << c.why;
        // Only rows that must stay the same can be checked against their input; the exact result
        // of a change is checked once below, for the source colour itself.
        if (!c.changed) {
            EXPECT_EQ(color.ToColorRef(), c.color) << c.why;
        }
        EXPECT_EQ(color.a, 0.75) << c.why;
    }
    CKTColor self = red;
    self.Recolor(red, blue, FALSE);
    EXPECT_EQ(self.ToColorRef(), RGB(0, 0, 255)) << "the source colour becomes the target";
    CKTColor empty;
    EXPECT_FALSE(empty.Recolor(red, blue, TRUE));
    EXPECT_TRUE(empty.IsEmpty());
}

}  // namespace
