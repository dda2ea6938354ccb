/*
 * Checks how CKTTagManager turns tagged text into drawing objects and settings and, for several
 * kinds, writes them back. Parse functions take the bare content, while Read functions look up a
 * named tag in the text the manager was built with. Round-trip tests write an object, read it into
 * a fresh one and compare the members, in some cases also a second writing. The text format and
 * the two theme colours are static members of CKTTagManager, so a test that changes them affects
 * later ones unless the fixture puts them back. The image list and skin tests also need the test
 * bitmaps as loadable resources.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/toolkit/ribbon/RibbonFixture.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/core/KTStrokeStyle.h"
#include "toolkit/core/KTTextFormat.h"
#include "toolkit/visual/KTToolTipParams.h"
#include "toolkit/graphics/KTControlRenderer.h"
#include "toolkit/ribbon/description/KTTagManager.h"
#include "toolkit/visual/KTGridColorData.h"
#include "toolkit/graphics/KTToolBarImages.h"

namespace {

// All bits set, a value RGB cannot produce since it leaves the high byte zero. It stands for an
// absent colour and, in the two theme members, for no colour shift.
constexpr COLORREF kNone = static_cast<COLORREF>(-1);

class TagDrawingTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // BrushesRoundTrip ends with format 0, while the tests that compare exact text expect the
        // layout of format 1.
        CKTTagManager::s_format = 1;
        CKTTagManager::s_themeBaseColor = kNone;
        CKTTagManager::s_themeTargetColor = kNone;
    }
};

TEST_F(TagDrawingTest, BrushKindsAndClamps)
{
    // Colour bytes become fractions, so 255, 0, 0 reads as (1, 0, 0) with alpha 1 when no fourth
    // number is given. The kind is held within 0 to 18: 25 becomes 18 and -4 becomes 0. Opacity is
    // counted in 255ths and stops at 1.0, so 1000 gives 1.0.
    struct Case {
        const char* text;
        int type;
        CKTColor color;
        double opacity;
        const char* why;
    } const cases[] = {
        {"<TYPE>0</TYPE><COLOR>255, 0, 0</COLOR>", 0, CKTColor(1, 0, 0, 1), 1.0, "solid red"},
        {"<TYPE>25</TYPE><COLORS><COLOR>0, 0, 255</COLOR><COLOR>255, 0, 0</COLOR></COLORS>", 18,
         CKTColor(0, 0, 1, 1), 1.0, "kind clamped to 18"},
        {"<OPACITY>128</OPACITY>", 0, CKTColor(), 128.0 / 255.0, "colour (0, 0, 0, 0), opacity 128/255"},
        {"<OPACITY>1000</OPACITY><COLOR>0, 255, 0</COLOR>", 0, CKTColor(0, 1, 0, 1), 1.0, "opacity clamped"},
        {"<TYPE>-4</TYPE><COLOR>0, 0, 255</COLOR>", 0, CKTColor(0, 0, 1, 1), 1.0, "negative kind is solid"},
    };
    for (const Case& c : cases) {
        CKTBrush brush;
        EXPECT_TRUE(CKTTagManager::ParseBrush(c.text, brush)) << c.why;
        EXPECT_EQ(brush.GetGradientType(), c.type) << c.why;
        EXPECT_EQ(brush.GetColor(), c.color) << c.why;
        EXPECT_DOUBLE_EQ(brush.GetOpacity(), c.opacity) << c.why;
    }
}

// A gradient kind needs its COLORS. Without them the call still returns TRUE but assigns nothing,
// not even the opacity: the 255 in the text would give 1.0, yet 0.5 stays.
TEST_F(TagDrawingTest, GradientWithoutColorsLeavesBrushAlone)
{
    CKTBrush brush(CKTColor(1, 0, 0, 1), CKTColor(0, 1, 0, 1), CKTBrush::kDiagonal, 0.5);
    EXPECT_TRUE(CKTTagManager::ParseBrush("<TYPE>1</TYPE><OPACITY>255</OPACITY>", brush));
    EXPECT_EQ(brush.GetGradientType(), CKTBrush::kDiagonal);
    EXPECT_EQ(brush.GetGradientColor(), CKTColor(0, 1, 0, 1));
    EXPECT_EQ(brush.GetOpacity(), 0.5);
}

TEST_F(TagDrawingTest, BrushWriterLayoutAndEmptyBrush)
{
    const CKTBrush gradient(CKTColor(1, 0, 0, 1), CKTColor(0, 0, 1, 1), 1, 1.0);
    // The colours sit one tab deep inside COLORS, lines end in CR LF with none after the last, and
    // a full opacity of 1.0 is left out.
    EXPECT_EQ(CKTTagManager::FormatBrush(gradient, FALSE),
              "<TYPE>1</TYPE>\r\n<COLORS>\r\n\t<COLOR>255, 0, 0</COLOR>\r\n\t<COLOR>0, 0, 255</COLOR>\r\n</COLORS>");
    const CKTBrush empty;
    // The last argument decides about an empty brush: FALSE drops it together with its outer tag,
    // TRUE writes its zero colour.
    EXPECT_EQ(CKTTagManager::WriteBrush("FILL", empty, FALSE), "");
    EXPECT_EQ(CKTTagManager::WriteBrush("FILL", empty, TRUE), "<FILL>\r\n\t<COLOR>0, 0, 0, 0</COLOR>\r\n</FILL>");
    CKTBrush faint;
    // Half of 255 is 127.5, which is written as 128, so the text does not hold the opacity
    // exactly.
    faint.SetColor(CKTColor(), 0.5);
    EXPECT_EQ(CKTTagManager::FormatBrush(faint, TRUE), "<COLOR>0, 0, 0, 0</COLOR>\r\n<OPACITY>128</OPACITY>");
}

TEST_F(TagDrawingTest, BrushesRoundTrip)
{
    CKTBrush textured(CKTColor(0.2, 0.4, 0.6, 1), 0.25);
    CKTImage image;
    // The backslash, the spaces and the ampersand must all come through the text unchanged.
    image.SetPathString("textures\\paper & ink.png");
    textured.SetImage(image, textured.GetColor(), TRUE);
    const CKTBrush brushes[] = {
        CKTBrush(CKTColor(1, 0, 0, 1)),
        CKTBrush(CKTColor(1, 0, 0, 0.4), CKTColor(0, 1, 0, 1), CKTBrush::kRadialCentre, 0.6),
        textured,
    };
    // Both text formats have to read back to the same brush, although they may lay the text out
    // differently.
    for (int format : {1, 0}) {
        CKTTagManager::s_format = format;
        for (const CKTBrush& original : brushes) {
            CKTTagManager manager(CKTTagManager::WriteBrush("B", original, FALSE));
            CKTBrush read;
            ASSERT_TRUE(manager.ReadBrush("B", read));
            EXPECT_EQ(read.GetGradientType(), original.GetGradientType());
            // The text holds whole numbers from 0 to 255, so colours are compared as bytes and not
            // as floating values.
            EXPECT_EQ(read.GetColor().ToColorRef(), original.GetColor().ToColorRef());
            EXPECT_EQ(read.GetGradientColor().ToColorRef(), original.GetGradientColor().ToColorRef());
            // The tolerance is half a step of 1/255. An opacity of 0.25 is 63.75 steps, is written
            // as 64 and reads back as about 0.251.
            EXPECT_NEAR(read.GetOpacity(), original.GetOpacity(), 0.5 / 255);
            EXPECT_EQ(read.GetImage().GetPath(), original.GetImage().GetPath());
            // Only whether an image mode is set has to survive, not its exact value.
            EXPECT_EQ(read.GetImageMode() != 0, original.GetImageMode() != 0);
            // Rounding happens once, at the first writing; writing the read brush again must give
            // the same text.
            EXPECT_EQ(CKTTagManager::WriteBrush("B", read, FALSE), CKTTagManager::WriteBrush("B", original, FALSE));
        }
    }
}

TEST_F(TagDrawingTest, ImageSourcesAndEffects)
{
    CKTImage image;
    EXPECT_TRUE(CKTTagManager::ParseImage("<PATH>a.png</PATH>", image));
    EXPECT_EQ(image.GetPath(), "a.png");
    CKTImage unchanged;
    unchanged.SetPathString("keep.png");
    // An ID of 0 counts as no source: the call fails and the target keeps its path.
    EXPECT_FALSE(CKTTagManager::ParseImage("<RESOURCE_ID>0</RESOURCE_ID>", unchanged));
    EXPECT_EQ(unchanged.GetPath(), "keep.png");

    EXPECT_TRUE(CKTTagManager::ParseImage("<RESOURCE_ID>12</RESOURCE_ID><RESOURCE_TYPE>PNG</RESOURCE_TYPE>", image));
    EXPECT_EQ(image.GetResourceId(), 12u);
    EXPECT_STREQ(image.GetResourceType(), "PNG");
    // The third argument overrides the ID in the text, so 7 is used and 99 is ignored.
    EXPECT_TRUE(CKTTagManager::ParseImage("<RESOURCE_ID>99</RESOURCE_ID>", image, 7)) << "given id wins";
    EXPECT_EQ(image.GetResourceId(), 7u);

    // One number carries three effects, told apart by range. A ratio of 0.5 is stored as 1 + 0.5 =
    // 1.5, a ratio of 1.5 as 1 - 0.5 = 0.5, and 2.5 is stored as it is.
    struct Ratio {
        const char* ratio;
        double effect;
        const char* why;
    } const ratios[] = {
        {"0.5", 1.5, "up to 1 lightens by the ratio"},
        {"1.5", 0.5, "up to 2 darkens by ratio - 1"},
        {"2.5", 2.5, "above 2 sets the lightness by ratio - 2"},
        {"0", CKTImage::kNeutralEffect, "0 changes nothing"},
    };
    for (const Ratio& r : ratios) {
        CKTImage effectImage;
        CString text("<PATH>x.png</PATH><LIGHT_RATIO>");
        text += r.ratio;
        text += "</LIGHT_RATIO>";
        ASSERT_TRUE(CKTTagManager::ParseImage(text, effectImage)) << r.why;
        EXPECT_DOUBLE_EQ(effectImage.GetEffectValue(), r.effect) << r.why;
        // The written ratio reads back into the same effect.
        CKTImage again;
        // The writer has to invert the mapping: a stored effect of 0.5 must go out as 1.5, because
        // a written 0.5 would read back as lightening.
        ASSERT_TRUE(CKTTagManager::ParseImage(CKTTagManager::FormatImage(effectImage, FALSE, TRUE), again));
        EXPECT_DOUBLE_EQ(again.GetEffectValue(), r.effect) << r.why;
    }
}

TEST_F(TagDrawingTest, ImagesRoundTrip)
{
    // The two images cover both kinds of source, a resource and a file. Each sets options the
    // other leaves alone, so default values are carried through the text as well.
    CKTImage resource(31, "SVG");
    resource.SetColorTheme(CKTColor(0, 0, 1, 0.5));
    resource.SetRequestedSize(CKTSize(24.5, 16));
    resource.SetImageListOption(1);
    CKTImage file;
    // Angle brackets are also the syntax of the tags, so a path containing them must not be
    // mistaken for one.
    file.SetPathString("C:\\images\\<logo>.png");
    file.SetDarkenEffect(0.25);
    for (const CKTImage* original : {&resource, &file}) {
        const CString text = CKTTagManager::FormatImage(*original, FALSE, TRUE);
        CKTImage read;
        ASSERT_TRUE(CKTTagManager::ParseImage(text, read)) << text.GetString();
        EXPECT_EQ(read.GetResourceId(), original->GetResourceId());
        EXPECT_EQ(read.GetPath(), original->GetPath());
        EXPECT_EQ(read.GetRequestedSize(), original->GetRequestedSize());
        EXPECT_EQ(read.GetColorTheme().ToColorRef(), original->GetColorTheme().ToColorRef());
        EXPECT_EQ(read.GetImageListOption(), original->GetImageListOption());
        EXPECT_DOUBLE_EQ(read.GetEffectValue(), original->GetEffectValue());
        EXPECT_EQ(CKTTagManager::FormatImage(read, FALSE, TRUE), text);
    }
    // With no source there is nothing to refer to, and the result is empty text.
    EXPECT_EQ(CKTTagManager::FormatImage(CKTImage(), FALSE, TRUE), "");
}

TEST_F(TagDrawingTest, TextFormatFailuresAndClamps)
{
    // A text format needs a family and a size above zero. The first text does name Arial, yet
    // "Keep" remains, so a failed parse does not leave a half-changed target.
    CKTTextFormat format("Keep", 9.0f);
    EXPECT_FALSE(CKTTagManager::ParseTextFormat("<FAMILY>Arial</FAMILY><SIZE>0</SIZE>", format));
    EXPECT_FALSE(CKTTagManager::ParseTextFormat("<SIZE>12</SIZE>", format));
    EXPECT_EQ(format.GetFamily(), "Keep");

    // The weight is held within 100 to 900 and the style stops at 2. The third case also shows
    // that a missing weight becomes 100 and does not stay at the 900 left by the case before.
    struct Case {
        const char* extra;
        int weight;
        int style;
    } const cases[] = {
        {"<WEIGHT>50</WEIGHT>", 100, 0},
        {"<WEIGHT>1000</WEIGHT>", 900, 0},
        {"<STYLE>7</STYLE>", 100, 2},
        {"<WEIGHT>700</WEIGHT><STYLE>1</STYLE>", 700, 1},
    };
    for (const Case& c : cases) {
        CString text("<FAMILY>Arial</FAMILY><SIZE>12</SIZE>");
        text += c.extra;
        // The same object is parsed into again and again, so a value kept from an earlier case
        // would show up here.
        ASSERT_TRUE(CKTTagManager::ParseTextFormat(text, format)) << c.extra;
        EXPECT_EQ(format.GetWeight(), c.weight) << c.extra;
        EXPECT_EQ(format.GetStyle(), c.style) << c.extra;
    }
    ASSERT_TRUE(CKTTagManager::ParseTextFormat(
        "<FAMILY>Arial</FAMILY><SIZE>12</SIZE><ALIGN_HORZ>9</ALIGN_HORZ><ALIGN_VERT>1</ALIGN_VERT>", format));
    // The horizontal 9 is cut to 2, while the vertical 1 is in range and taken as it is.
    EXPECT_EQ(format.GetTextAlignment(), 2);
    EXPECT_EQ(format.GetParagraphAlignment(), 1);
}

TEST_F(TagDrawingTest, TextFormatsRoundTrip)
{
    // Many options are set at once, so that a tag missing from either the writer or the reader
    // makes the comparison fail.
    CKTTextFormat format("DejaVu Sans", 10.5f, 600, CKTTextFormat::kItalic, "de-DE");
    format.SetTextAlignment(CKTTextFormat::kCentreText);
    format.SetParagraphAlignment(CKTTextFormat::kBottom);
    format.SetUnderline(TRUE);
    format.SetStrikethrough(TRUE);
    format.SetWordWrap(TRUE);
    format.SetClipText(TRUE);
    format.SetAngle(-12.25);
    CKTTagManager manager(CKTTagManager::WriteTextFormat("FONT", format));
    CKTTextFormat read;
    ASSERT_TRUE(manager.ReadTextFormat("FONT", read));
    EXPECT_TRUE(read.IsEqual(format));
    // An exact comparison works because -12.25 has a finite binary form and few decimals, so the
    // text loses nothing.
    EXPECT_EQ(read.GetAngle(), -12.25);
    // A default format yields no text at all, not even an empty FONT tag.
    EXPECT_EQ(CKTTagManager::WriteTextFormat("FONT", CKTTextFormat()), "");
}

TEST_F(TagDrawingTest, StrokeStylesDefaultAndRoundTrip)
{
    EXPECT_EQ(CKTTagManager::FormatStrokeStyle(CKTStrokeStyle()), "");
    // Only what differs from the default is written: the zeros are left out and the limit appears
    // with six decimals.
    const CKTStrokeStyle miter(0, 0, 0, 0, 4.0f, 0, 0.0f);
    EXPECT_EQ(CKTTagManager::FormatStrokeStyle(miter), "<MITERLIMIT>4.000000</MITERLIMIT>");
    const CKTStrokeStyle styled(CKTStrokeStyle::kRoundCap, CKTStrokeStyle::kSquareCap, CKTStrokeStyle::kRoundCap,
                                CKTStrokeStyle::kBevelJoin, 2.5f, CKTStrokeStyle::kDashDot, 1.5f);
    CKTTagManager manager(CKTTagManager::WriteStrokeStyle("PEN", styled));
    CKTStrokeStyle read;
    ASSERT_TRUE(manager.ReadStrokeStyle("PEN", read));
    EXPECT_TRUE(read.IsEqual(styled));
    // Empty text is valid and means the default style, the counterpart of the empty text written
    // above. Starting from other values shows that the members are reset.
    CKTStrokeStyle fromEmpty(1, 1, 1, 1, 3.0f, 1, 1.0f);
    EXPECT_TRUE(CKTTagManager::ParseStrokeStyle("", fromEmpty));
    EXPECT_TRUE(fromEmpty.IsEqual(CKTStrokeStyle()));
}

TEST_F(TagDrawingTest, TooltipParametersDefaultsAndValues)
{
    CKTToolTipParams params;
    params.maxDescWidth = 5;
    params.useLookColors = TRUE;
    EXPECT_TRUE(CKTTagManager::ParseTooltipParams("", params));
    EXPECT_EQ(params, CKTToolTipParams()) << "defaults replace everything, also members the text cannot set";
    EXPECT_TRUE(params.drawIcon);
    EXPECT_TRUE(params.drawDescription);
    EXPECT_TRUE(params.boldLabel);
    EXPECT_EQ(params.maxDescWidth, 200);
    EXPECT_EQ(params.fillColor, kNone);

    // The tag is spelled BALLON although the member is called balloon; texts have to use the tag's
    // spelling.
    EXPECT_TRUE(CKTTagManager::ParseTooltipParams(
        "<BALLON>TRUE</BALLON><DRAW_ICON>FALSE</DRAW_ICON><MAX_DESC_WIDTH>300</MAX_DESC_WIDTH>"
        "<ROUNDED_CORNERS>TRUE</ROUNDED_CORNERS><COLOR_FILL>1, 2, 3</COLOR_FILL><GRADIENT_ANGLE>45</GRADIENT_ANGLE>"
        "<COLOR_BORDER>255, 0, 0</COLOR_BORDER><DRAW_SEPARATOR>TRUE</DRAW_SEPARATOR>",
        params));
    EXPECT_TRUE(params.balloon);
    EXPECT_FALSE(params.drawIcon);
    EXPECT_EQ(params.maxDescWidth, 300);
    EXPECT_TRUE(params.roundedCorners);
    EXPECT_EQ(params.fillColor, RGB(1, 2, 3));
    EXPECT_EQ(params.gradientAngle, 45);
    EXPECT_EQ(params.borderColor, RGB(255, 0, 0));
    EXPECT_TRUE(params.drawSeparator);
}

TEST_F(TagDrawingTest, GridColorsFillLeadingMembersWithDefaults)
{
    // Both values must be gone after the read, which puts defaults in first, down to the members
    // of the nested colour sets.
    CKTGridColorData grid;
    grid.backgroundColor = RGB(9, 9, 9);
    grid.evenColors.gradientAngle = 12;
    CKTTagManager manager(
        "<GRID><ODD_COLORS><COLOR_FILL>1, 2, 3</COLOR_FILL><GRADIENT_ANGLE>30</GRADIENT_ANGLE></ODD_COLORS>"
        "<COLOR_TEXT>4, 5, 6</COLOR_TEXT><COLOR_PREVIEW_TEXT>7, 8, 9</COLOR_PREVIEW_TEXT></GRID>");
    ASSERT_TRUE(manager.ReadGridColors("GRID", grid));
    EXPECT_EQ(grid.backgroundColor, kNone) << "absent members take the defaults";
    EXPECT_EQ(grid.evenColors, CKTGridColorData::ColorData());
    EXPECT_EQ(grid.oddColors.fillColor, RGB(1, 2, 3));
    EXPECT_EQ(grid.oddColors.gradientAngle, 30);
    // A set that is present but incomplete gets defaults for its missing members too.
    EXPECT_EQ(grid.oddColors.borderColor, kNone);
    EXPECT_EQ(grid.textColor, RGB(4, 5, 6)) << "the colour set's COLOR_TEXT is not taken for the grid's";
    EXPECT_EQ(grid.previewTextColor, RGB(7, 8, 9));
}

// The theme shift reaches colours, colour sets, tooltip and grid colours,
// and leaves floating colours, brushes, images and text formats alone.
TEST_F(TagDrawingTest, ThemeShiftReachesExactlyTheListedKinds)
{
    // A colour equal to the base moves all the way to the target, so the shifted kinds can be
    // checked for exact equality.
    const COLORREF base = RGB(0, 0, 255);
    const COLORREF target = RGB(0, 128, 0);
    CKTTagManager::s_themeBaseColor = base;
    CKTTagManager::s_themeTargetColor = target;

    CKTGridColorData::ColorData set;
    EXPECT_TRUE(CKTTagManager::ParseFillColors("<COLOR_FILL>0, 0, 255</COLOR_FILL>", set));
    EXPECT_EQ(set.fillColor, target);
    CKTToolTipParams params;
    EXPECT_TRUE(CKTTagManager::ParseTooltipParams("<COLOR_TEXT>0, 0, 255</COLOR_TEXT>", params));
    EXPECT_EQ(params.textColor, target);
    CKTGridColorData grid;
    EXPECT_TRUE(CKTTagManager::ParseGridColors("<COLOR_H_LINE>0, 0, 255</COLOR_H_LINE>", grid));
    EXPECT_EQ(grid.horzLineColor, target);

    CKTBrush brush;
    // The same blue that was shifted above stays as written here, since a brush keeps its colour
    // as floating values.
    EXPECT_TRUE(CKTTagManager::ParseBrush("<COLOR>0, 0, 255</COLOR>", brush));
    EXPECT_EQ(brush.GetColor().ToColorRef(), base);
    CKTImage image;
    EXPECT_TRUE(CKTTagManager::ParseImage("<PATH>a</PATH><COLOR_THEME>0, 0, 255</COLOR_THEME>", image));
    EXPECT_EQ(image.GetColorTheme().ToColorRef(), base);
}

}  // namespace


namespace {

// Reads image lists from the test module's bitmap strips.
class ImageListTest : public TagDrawingTest {
protected:
    // This replaces the base class's TearDown and so has to call it, or theme colours set in these
    // tests would reach later ones.
    void TearDown() override
    {
        CKTToolBarImages::SetRightToLeft(FALSE);
        TagDrawingTest::TearDown();
    }

    // The colour (and, for 32-bit strips, the alpha) of one pixel of the strip.
    static DWORD Pixel(const CKTToolBarImages& images, int x, int y)
    {
        DIBSECTION section{};
        ::GetObject(images.GetImageWell(), sizeof section, &section);
        // A 32-bit strip is read from its memory because GetPixel returns no alpha. The value is
        // then ordered as alpha, red, green, blue, while GetPixel gives blue, green, red, so only
        // results from strips of the same depth can be compared.
        if (section.dsBm.bmBitsPixel == 32) {
            const int height = std::abs(section.dsBm.bmHeight);
            // A positive height means the rows are stored bottom up: in a strip 16 high, y = 5 is
            // stored row 10.
            const int row = section.dsBmih.biHeight > 0 ? height - 1 - y : y;
            // Rows of 32-bit pixels need no padding, so the width alone is the step from row to
            // row.
            return static_cast<const DWORD*>(section.dsBm.bmBits)[static_cast<size_t>(row) * section.dsBm.bmWidth + x];
        }
        HDC dc = ::CreateCompatibleDC(nullptr);
        // The strip can be selected into only one DC at a time, so it is taken out again before
        // the DC is deleted.
        const HGDIOBJ previous = ::SelectObject(dc, images.GetImageWell());
        const COLORREF color = ::GetPixel(dc, x, y);
        ::SelectObject(dc, previous);
        ::DeleteDC(dc);
        return color;
    }

    // Held as a member so that the strips can be found for the whole length of a test.
    ribbon_fixture::ScopedTestResources m_resources;
};

TEST_F(ImageListTest, SizeFromTextPreviousOrWholeBitmap)
{
    // The strip is 48 by 16 pixels. The count follows from the width: 48 / 16 gives 3 and 48 / 8
    // gives 6, even though the kept height of 15 is not that of the strip.
    struct Case {
        const char* text;
        int count;
        SIZE size;
        const char* why;
    } const cases[] = {
        {"<SIZE>16, 16</SIZE>", 3, {16, 16}, "three images of the given size"},
        {"", 6, {8, 15}, "without SIZE the list keeps its previous size"},
        {"<SIZE>0, 0</SIZE>", 1, {48, 16}, "0, 0: the whole bitmap is one image"},
    };
    for (const Case& c : cases) {
        CKTToolBarImages images;
        // Set in each case, so the first and the third also show that a SIZE tag replaces an
        // earlier size.
        images.SetImageSize(SIZE{8, 15});
        EXPECT_TRUE(CKTTagManager::ParseToolBarImages(c.text, images, "STRIP24")) << c.why;
        EXPECT_EQ(images.GetCount(), c.count) << c.why;
        EXPECT_EQ(images.GetImageSize().cx, c.size.cx) << c.why;
        EXPECT_EQ(images.GetImageSize().cy, c.size.cy) << c.why;
    }
}

TEST_F(ImageListTest, FlagsAndTransparentColour)
{
    CKTToolBarImages images;
    images.SetTransparentColor(RGB(1, 2, 3));
    CKTTagManager manager("<IMAGES><SIZE>16, 16</SIZE><PREMLTCHECK>FALSE</PREMLTCHECK>"
                          "<TRANSPARENT>240, 240, 240</TRANSPARENT></IMAGES>");
    ASSERT_TRUE(manager.ReadToolBarImages("IMAGES", images, "STRIP24"));
    EXPECT_FALSE(images.GetPreMultiplyAutoCheck());
    // The text has no tag for this flag, so it is on by default.
    EXPECT_TRUE(images.IsMapTo3DColors());
    EXPECT_EQ(images.GetTransparentColor(), RGB(240, 240, 240));
    EXPECT_NE(images.GetDerivedBitmap(CKTToolBarImages::kLightStrip), nullptr);

    CKTToolBarImages none;
    // A fourth number goes into the high byte, so black with 255 is not the same as plain black.
    // This one value is translated to kNone.
    ASSERT_TRUE(CKTTagManager::ParseToolBarImages("<TRANSPARENT>0, 0, 0, 255</TRANSPARENT>", none, "STRIP24"));
    EXPECT_EQ(none.GetTransparentColor(), kNone) << "FF000000 stands for no colour";
}

TEST_F(ImageListTest, ThemeColoursRecolourAndRightToLeftMirrors)
{
    // Loaded before the theme colours are set, since the recolouring is done while a list is being
    // read.
    CKTToolBarImages plain;
    ASSERT_TRUE(CKTTagManager::ParseToolBarImages("<SIZE>16, 16</SIZE>", plain, "STRIP24"));
    CKTTagManager::s_themeBaseColor = RGB(255, 0, 0);
    CKTTagManager::s_themeTargetColor = RGB(0, 0, 255);
    CKTToolBarImages shifted;
    ASSERT_TRUE(CKTTagManager::ParseToolBarImages("<SIZE>16, 16</SIZE>", shifted, "STRIP24"));
    // With images 16 pixels wide, x = 8 is the middle of the first and x = 24 the middle of the
    // second.
    EXPECT_NE(Pixel(shifted, 8, 8), Pixel(plain, 8, 8)) << "the red square moves towards the target";
    EXPECT_EQ(Pixel(shifted, 24, 8), Pixel(plain, 24, 8)) << "the green square is far from the base";

    // The shift is switched off again, so that mirroring is the only difference between the next
    // two lists.
    CKTTagManager::s_themeBaseColor = kNone;
    CKTTagManager::s_themeTargetColor = kNone;
    CKTToolBarImages upright;
    // A resource name that starts with # stands for the number after it, here resource 201.
    ASSERT_TRUE(CKTTagManager::ParseToolBarImages("<SIZE>16, 16</SIZE>", upright, "#201"));
    // The flag is static and acts on lists read from now on, so the upright one had to be loaded
    // first.
    CKTToolBarImages::SetRightToLeft(TRUE);
    CKTToolBarImages mirrored;
    ASSERT_TRUE(CKTTagManager::ParseToolBarImages("<SIZE>16, 16</SIZE>", mirrored, "#201"));
    ASSERT_EQ(mirrored.GetBitsPerPixel(), 32);
    // Each image is mirrored within its own 16 pixels, x becoming 15 - x, so columns 1 and 14
    // change places while the order of the images is kept.
    EXPECT_EQ(Pixel(mirrored, 1, 5), Pixel(upright, 14, 5));
    EXPECT_EQ(Pixel(mirrored, 14, 5), Pixel(upright, 1, 5));
}

}  // namespace

namespace {

class SkinTest : public TagDrawingTest {
protected:
    ribbon_fixture::ScopedTestResources m_resources;
};

TEST_F(SkinTest, ParametersNeedAnImageRectangle)
{
    struct Case {
        const char* text;
        bool ok;
        RECT image;
        const char* why;
    } const cases[] = {
        {"<SIZE>20, 10</SIZE>", true, {0, 0, 20, 10}, "SIZE gives the rectangle from the origin"},
        {"<RECT>2, 3, 12, 13</RECT><SIZE>20, 10</SIZE>", true, {2, 3, 12, 13}, "RECT wins"},
        {"<CORNERS>1, 1, 1, 1</CORNERS>", false, {}, "neither"},
        {"<SIZE>0, 10</SIZE>", false, {}, "an empty rectangle"},
    };
    for (const Case& c : cases) {
        CKTControlRendererParams params;
        params.SetResource("STRIP24");
        // A marker that must give way to empty corners when the parse succeeds and must survive
        // when it fails.
        params.m_rectCorners = CRect(9, 9, 9, 9);
        EXPECT_EQ(CKTTagManager::ParseControlRendererParams(c.text, params), c.ok ? TRUE : FALSE) << c.why;
        if (c.ok) {
            EXPECT_EQ(params.m_rectImage, CRect(c.image)) << c.why;
            // The resource name is not part of the text, so a successful parse has to leave it in
            // place.
            EXPECT_STREQ(params.GetResourceName(), "STRIP24") << c.why;
            EXPECT_EQ(params.m_rectCorners, CRect()) << "absent parts are empty";
        } else {
            EXPECT_EQ(params.m_rectCorners, CRect(9, 9, 9, 9)) << "the target is unchanged";
        }
    }
    CKTTagManager::s_themeBaseColor = RGB(1, 2, 3);
    CKTTagManager::s_themeTargetColor = RGB(4, 5, 6);
    CKTControlRendererParams themed;
    ASSERT_TRUE(CKTTagManager::ParseControlRendererParams(
        "<SIZE>4, 4</SIZE><CORNERS>1, 2, 3, 4</CORNERS><TRANSPARENT>255, 0, 255</TRANSPARENT>"
        "<PREMLTCHECK>TRUE</PREMLTCHECK>", themed));
    // Base and target come from the static theme colours, as the text names neither.
    EXPECT_EQ(themed.m_clrBase, RGB(1, 2, 3));
    EXPECT_EQ(themed.m_clrTarget, RGB(4, 5, 6));
    EXPECT_EQ(themed.m_rectCorners, CRect(1, 2, 3, 4));
    EXPECT_EQ(themed.m_clrTransparent, RGB(255, 0, 255));
    EXPECT_TRUE(themed.m_bPreMultiplyCheck);
}

TEST_F(SkinTest, RendererLoadsTheStripOrStaysCleanedUp)
{
    CKTControlRenderer renderer;
    // BAD exists but has neither SIZE nor RECT, so it fails for want of an image rectangle and not
    // because the tag is missing.
    CKTTagManager manager("<SKIN><SIZE>16, 16</SIZE><CORNERS>2, 2, 2, 2</CORNERS></SKIN><BAD></BAD>");
    ASSERT_TRUE(manager.ReadControlRenderer("SKIN", renderer, "STRIP24"));
    EXPECT_TRUE(renderer.IsValid());
    EXPECT_EQ(renderer.GetImages().GetCount(), 3);
    EXPECT_EQ(renderer.GetParams().m_rectCorners, CRect(2, 2, 2, 2));
    // The renderer that was just loaded is used again, so the failure has to undo a valid state
    // and not merely leave an empty one.
    EXPECT_FALSE(manager.ReadControlRenderer("BAD", renderer, "STRIP24"));
    EXPECT_FALSE(renderer.IsValid()) << "a failed read leaves the renderer cleaned up";
}

// What another unit's static initialiser sees of the text format's tag names.
const std::string kNamesSeenAtStart =
    std::string(KTTagNameSize) + "," + KTTagNameWeight + "," + KTTagNameAngle;

// C++ does not fix the order in which source files run their dynamic initialisers. The string
// above is built in that phase, so it is right only if the tag names are ready before any such
// initialiser runs.
TEST(TagNames, TheTextFormatTagsAreNamedFromTheManagersTableBeforeMain)
{
    EXPECT_EQ(kNamesSeenAtStart, "SIZE,WEIGHT,ANGLE");
    EXPECT_STREQ(KTTagNameSize, CKTTagManager::kTagNames[CKTTagManager::kTagSize]) << "the table's own text";
    EXPECT_STREQ(KTTagNameWeight, CKTTagManager::kTagNames[CKTTagManager::kTagWeight]);
    EXPECT_STREQ(KTTagNameAngle, CKTTagManager::kTagNames[CKTTagManager::kTagAngle]);
    CKTTextFormat format("Arial", 12.5f, 700);
    format.SetAngle(90.0);
    const CString text = CKTTagManager::FormatTextFormat(format);
    // Size and angle are written with six decimals, the weight as a whole number.
    for (const char* tag : {"<SIZE>12.500000</SIZE>", "<WEIGHT>700</WEIGHT>", "<ANGLE>90.000000</ANGLE>"})
        EXPECT_NE(text.Find(tag), -1) << tag << " in " << static_cast<LPCSTR>(text);
    CKTTextFormat read("Keep", 9.0f);
    ASSERT_TRUE(CKTTagManager::ParseTextFormat(text, read));
    // 12.5 and 90 have exact binary forms, so they come back from the text without rounding.
    EXPECT_EQ(read.GetSize(), 12.5f);
    EXPECT_EQ(read.GetWeight(), 700);
    EXPECT_EQ(read.GetAngle(), 90.0);
}

}  // namespace
