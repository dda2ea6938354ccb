/*
 * Tests CKTTextFormat as a value: how its size relates to a scale, conversion to and from LOGFONT,
 * the mapping between locales and character sets, equality, and when setters drop the native
 * object. The LOGFONT tests go in both directions, and one sends the result through a real font
 * handle to show that the platform accepts it. Tables hold the edge cases, such as sizes that are
 * not numbers and unknown locales.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "RecordingGraphicsManager.h"
#include "toolkit/core/KTTextFormat.h"

namespace {

TEST(KTTextFormat, ScaledFontKeepsItsUnscaledSize)
{
    CKTTextFormat format;
    // The size passed in is already scaled, so the unscaled one is derived: 18 / 1.5 = 12.
    ASSERT_TRUE(format.SetFont("Sans", 18.0f, 400, CKTTextFormat::kNormal, "", 1.5));
    EXPECT_EQ(format.GetSize(), 18.0f);
    EXPECT_EQ(format.GetUnscaledSize(), 12.0f);
    // TRUE scales from the unscaled size: 12 * 2 = 24, not 18 * 2 = 36. Repeated scale changes
    // therefore do not add up.
    format.ApplyScale(2.0, TRUE);
    EXPECT_EQ(format.GetSize(), 24.0f);
    EXPECT_EQ(format.GetUnscaledSize(), 12.0f);
    format.ApplyScale(1.0, TRUE);
    EXPECT_EQ(format.GetSize(), 12.0f);
    EXPECT_EQ(format.GetUnscaledSize(), 12.0f);
    format.ApplyScale(2.0, FALSE);
    EXPECT_EQ(format.GetSize(), 24.0f) << "from the current size";
    CKTTextFormat zero;
    zero.ApplyScale(3.0, TRUE);
    EXPECT_EQ(zero.GetSize(), 0.0f) << "the default font is not scaled";
    // A scale of 0 has to be replaced, since the unscaled size comes from dividing by it.
    CKTTextFormat noScale("Sans", 10.0f, 400, 0, nullptr, 0.0);
    EXPECT_EQ(noScale.GetUnscaledSize(), 10.0f) << "scale 0 counts as 1";
    EXPECT_EQ(noScale.GetLocale(), "") << "a null locale is empty";
}

TEST(KTTextFormat, LogFontRoundTrip)
{
    LOGFONT lf{};
    // In a LOGFONT a negative height is a character height. The format keeps the sign in its size,
    // so the way back gives -12 again.
    lf.lfHeight = -12;
    lf.lfWeight = 700;
    lf.lfItalic = 1;
    lf.lfUnderline = 1;
    // The locale is derived from the character set: 204 becomes ru-RU.
    lf.lfCharSet = 204;
    std::strcpy(lf.lfFaceName, "DejaVu Sans");
    const CKTTextFormat format(lf);
    EXPECT_EQ(format.GetSize(), -12.0f);
    EXPECT_EQ(format.GetUnscaledSize(), -12.0f);
    EXPECT_EQ(format.GetFamily(), "DejaVu Sans");
    EXPECT_EQ(format.GetWeight(), 700);
    EXPECT_EQ(format.GetStyle(), CKTTextFormat::kItalic);
    EXPECT_EQ(format.GetLocale(), "ru-RU");
    EXPECT_TRUE(format.IsUnderline());
    EXPECT_TRUE(format.IsFromLogFont());
    LOGFONT back{};
    format.ToLogFont(back);
    EXPECT_EQ(back.lfHeight, -12);
    EXPECT_EQ(back.lfWeight, 700);
    EXPECT_EQ(back.lfItalic, 1);
    EXPECT_EQ(back.lfUnderline, 1);
    EXPECT_EQ(back.lfCharSet, 204);
    EXPECT_STREQ(back.lfFaceName, "DejaVu Sans");

    CKTTextFormat positive("Sans", 12.0f);
    // Angles are held in degrees while LOGFONT counts tenths of a degree, so 45.5 becomes 455 in
    // both escapement and orientation.
    positive.SetAngle(45.5);
    positive.ToLogFont(back);
    EXPECT_EQ(back.lfHeight, -12) << "a positive size is a character height too";
    EXPECT_EQ(back.lfEscapement, 455);
    EXPECT_EQ(back.lfOrientation, 455);
}

TEST(KTTextFormat, OutOfRangeSizesAndAnglesMakeASaneLogFont)
{
    struct Case {
        float size;
        double angle;
        LONG height;
        LONG escapement;
    } const cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<double>::infinity(), 0, 0},
        {3e38f, -1e300, -2147483647, -2147483647},
        {-7.9f, 12.34, -7, 123},
    };
    // NaN and infinity become 0, because converting them to an integer is undefined. Huge values
    // are held at 2147483647 either way, so a change of sign cannot overflow. Ordinary fractions
    // are cut towards zero: -7.9 gives -7, and 12.34 degrees is 123.4 tenths, giving 123.
    for (const Case& c : cases) {
        CKTTextFormat format("Sans", c.size);
        format.SetAngle(c.angle);
        LOGFONT lf{};
        format.ToLogFont(lf);
        EXPECT_EQ(lf.lfHeight, c.height) << c.size;
        EXPECT_EQ(lf.lfEscapement, c.escapement) << c.angle;
    }
}

TEST(KTTextFormat, FontFromThePlatformRoundTrips)
{
    LOGFONT lf{};
    lf.lfHeight = -15;
    lf.lfWeight = 400;
    lf.lfCharSet = ANSI_CHARSET;
    std::strcpy(lf.lfFaceName, "DejaVu Sans");
    HFONT font = CreateFontIndirect(&lf);
    ASSERT_NE(font, nullptr);
    LOGFONT stored{};
    ASSERT_EQ(GetObject(font, sizeof stored, &stored), static_cast<int>(sizeof stored));
    // The handle can go now, because GetObject copied the description into stored.
    DeleteObject(font);
    const CKTTextFormat format(stored);
    EXPECT_EQ(format.GetLocale(), "en-US");
    LOGFONT again{};
    format.ToLogFont(again);
    // Making a second font from the converted LOGFONT checks that the platform accepts it and
    // reports the same height, character set and face.
    HFONT remade = CreateFontIndirect(&again);
    ASSERT_NE(remade, nullptr);
    LOGFONT check{};
    GetObject(remade, sizeof check, &check);
    DeleteObject(remade);
    EXPECT_EQ(check.lfHeight, -15);
    EXPECT_EQ(check.lfCharSet, ANSI_CHARSET);
    EXPECT_STREQ(check.lfFaceName, "DejaVu Sans");
}

TEST(KTTextFormat, LongFaceNamesAreCutOnCharacterBoundaries)
{
    // 15 two-byte characters and one more: 32 bytes do not fit in 31.
    std::string family;
    for (int i = 0; i < 16; ++i) family += "\xC3\xA9";
    CKTTextFormat format(family.c_str(), 10.0f);
    LOGFONT lf{};
    format.ToLogFont(lf);
    // lfFaceName holds 31 bytes and a terminator. Filling all 31 would leave the first byte of the
    // sixteenth character on its own, so the cut falls back to 30.
    EXPECT_EQ(std::strlen(lf.lfFaceName), 30u);
    EXPECT_EQ(std::string(lf.lfFaceName), family.substr(0, 30));
}

TEST(KTTextFormat, CharSetFromLocale)
{
    struct Case {
        const char* locale;
        int charSet;
    } const cases[] = {
        {" zh-HK ", 136}, {"zh-CN", 134}, {"zh-SG", 134}, {"zh-TW", 136}, {"zh-MO", 136},
        {"sr-Latn-RS", 238}, {"sr-Cyrl-RS", 204}, {"az-Latn-AZ", 162}, {"uz-Cyrl-UZ", 204},
        {"mn-Cyrl-MN", 204}, {"iu-Latn-CA", 0}, {"sah-RU", 204}, {"gbz-IR", 178}, {"fil-PH", 0},
        {"pt-BR", 0}, {"vi-VN", 1}, {"x", 1}, {"", 1}, {"EL-gr", 161}, {"ja-JP", 128},
        {"ko-KR", 129}, {"he-IL", 177}, {"th-TH", 222}, {"tr-TR", 162}, {"fa-IR", 178},
        {"lv-LV", 186}, {"uk-UA", 204}, {"pl-PL", 238}, {"de-DE", 0}, {"zz-ZZ", 1},
    };
    // Spaces around the name and letter case do not matter. A script part decides where a language
    // has several: sr-Latn gives 238, sr-Cyrl 204. For Chinese the region decides: CN and SG give
    // 134, while HK, TW and MO give 136. Unknown, malformed, empty and null locales all give 1.
    for (const Case& c : cases) EXPECT_EQ(CKTTextFormat::CharSetFromLocale(c.locale), c.charSet) << c.locale;
    EXPECT_EQ(CKTTextFormat::CharSetFromLocale(nullptr), 1);
}

TEST(KTTextFormat, LocaleFromCharSet)
{
    struct Case {
        BYTE charSet;
        const char* locale;
    } const cases[] = {{0, "en-US"},   {128, "ja-JP"}, {129, "ko-KR"}, {134, "zh-CN"}, {136, "zh-TW"},
                       {161, "el-GR"}, {162, "tr-TR"}, {163, "vi-VN"}, {177, "he-IL"}, {178, "ar-SA"},
                       {186, "lt-LT"}, {204, "ru-RU"}, {222, "th-TH"}, {238, "cs-CZ"}, {1, ""},
                       {255, ""}};
    // This is no exact inverse of CharSetFromLocale: pl-PL maps to 238, but 238 maps back to
    // cs-CZ. Sets 1 and 255 name no language and give an empty locale.
    for (const Case& c : cases) EXPECT_EQ(CKTTextFormat::LocaleFromCharSet(c.charSet), c.locale) << int(c.charSet);
}

TEST(KTTextFormat, EqualityIgnoresTheLogFontAndRebuildFlags)
{
    LOGFONT lf{};
    lf.lfHeight = 12;
    lf.lfWeight = 400;
    std::strcpy(lf.lfFaceName, "Sans");
    const CKTTextFormat fromLogFont(lf);
    // The locale has to be en-US for equality, since the zeroed LOGFONT has character set 0, which
    // converts to that locale.
    CKTTextFormat plain("Sans", 12.0f, 400, 0, "en-US");
    EXPECT_TRUE(fromLogFont.IsFromLogFont());
    EXPECT_FALSE(plain.IsFromLogFont());
    EXPECT_TRUE(plain.IsEqual(fromLogFont));
    plain.SetRebuildPending(TRUE);
    EXPECT_TRUE(plain.IsEqual(fromLogFont));
    plain.SetFontFamily("sans");
    EXPECT_FALSE(plain.IsEqual(fromLogFont)) << "family compared exactly";
}

TEST(KTTextFormat, SettersReleaseOnlyOnChangeAndCopiesKeepTheUnscaledSize)
{
    RecordingGraphicsManager manager;
    CKTTextFormat format("Sans", 18.0f, 400, 0, "en-US", 1.5);
    manager.CreateTextFormat(format);
    // These three calls repeat the present values, so the native object must survive them.
    format.SetFontWeight(400);
    format.SetStrikethrough(FALSE);
    format.SetFontFamily("Sans");
    EXPECT_NE(format.GetNativeObject(), nullptr);
    // A real change of value, which drops the native object.
    format.SetLayoutOption(TRUE);
    EXPECT_EQ(format.GetNativeObject(), nullptr);
    EXPECT_TRUE(format.IsBottomOnBaseline());

    const CKTTextFormat copy(format);
    EXPECT_EQ(copy.GetSize(), 18.0f);
    // The copy carries the unscaled size along; deriving it again from 18 without the scale would
    // give 18.
    EXPECT_EQ(copy.GetUnscaledSize(), 12.0f);
    EXPECT_TRUE(copy.IsEqual(format));
    CKTTextFormat sized(format);
    // The 1.5 given at construction no longer counts after this: 20 becomes both the size and the
    // unscaled size.
    sized.SetFontSize(20.0f);
    EXPECT_EQ(sized.GetUnscaledSize(), 20.0f) << "a new size is unscaled";
}

}  // namespace
