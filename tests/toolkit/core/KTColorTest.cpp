#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "toolkit/core/KTColor.h"

namespace {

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

TEST(KTColor, ColorRefRoundTripIsExactForEveryByte)
{
    for (int v = 0; v < 256; ++v) {
        const COLORREF color = RGB(v, 255 - v, v / 2);
        EXPECT_EQ(CKTColor::FromColorRef(color, 0.3).ToColorRef(), color);
        EXPECT_EQ(CKTColor::FromColorRef(color, 0.3).a, 0.3);
    }
    EXPECT_EQ(CKTColor::FromColorRef(RGB(51, 0, 0)).r, static_cast<double>(51.0f / 255.0f));
}

TEST(KTColor, FromRgbValueReadsRedFromHighBits)
{
    const CKTColor color = CKTColor::FromRgbValue(0x191970);
    EXPECT_EQ(color.ToColorRef(), RGB(0x19, 0x19, 0x70));
    EXPECT_EQ(color.a, 1.0);
}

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
    EXPECT_FALSE(empty.ReplaceColor(CKTColor(0, 0, 0, 1), CKTColor(1, 1, 1, 1)));
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_FALSE(empty.IsDark());
    EXPECT_FALSE(empty.IsLight());
    EXPECT_FALSE(empty.IsVeryLight());
    EXPECT_FALSE(CKTColor(0, 0, 0, 1).IsEmpty());
    EXPECT_FALSE(CKTColor(1, 0, 0, 0).IsEmpty()) << "transparent is not empty";
}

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
    CKTColor white(1, 1, 1, 1);
    white.Desaturate(2.0);
    EXPECT_EQ(white.ToColorRef(), RGB(255, 255, 255)) << "grey level clamped to 255";
}

TEST(KTColor, InvertKeepsAlpha)
{
    CKTColor color = CKTColor::FromColorRef(RGB(10, 200, 255), 0.25);
    EXPECT_TRUE(color.Invert());
    EXPECT_EQ(color.ToColorRef(), RGB(245, 55, 0));
    EXPECT_EQ(color.a, 0.25);
}

TEST(KTColor, ReplaceColorMatchesOnBytes)
{
    CKTColor color(0.5, 0.5, 0.5, 0.7);
    EXPECT_FALSE(color.ReplaceColor(CKTColor(0.4, 0.5, 0.5, 1), CKTColor(1, 0, 0, 1)));
    EXPECT_TRUE(color.ReplaceColor(CKTColor(0.501, 0.5, 0.5, 0.1), CKTColor(1, 0, 0, 1)));
    EXPECT_EQ(color, CKTColor(1, 0, 0, 0.7));
}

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

TEST(KTColor, TextForm)
{
    CKTColor::GetNamedColors();
    EXPECT_STREQ(CKTColor().ToString(), "");
    EXPECT_STREQ(CKTColor(1, 0, 0, 0).ToString(), "Empty");
    EXPECT_STREQ(CKTColor(1, 0, 0, 0.5).ToString(), "Red ,a: 50%");
    EXPECT_STREQ(CKTColor(0.999, 0.5, 0.0, 1).ToString(), "r:fe, g:7f, b:00") << "truncated, not rounded";
}

}  // namespace
