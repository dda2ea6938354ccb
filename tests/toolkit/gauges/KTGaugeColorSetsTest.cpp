/*
 * Checks the colours that the circular and linear gauge styles load into their brushes. Styles 0
 * to 4 are built in and compared with fixed tables, while style 5 takes its colours from the gauge
 * look, through filler functions if these are set. The fillers are shared static state, so a test
 * that sets them also resets them before its checks. Loading another style over style 5 must also
 * undo what the look had set, which the style tests follow through the inverse frame brush.
 */
#include <gtest/gtest.h>

#include "toolkit/gauges/KTCircularGaugeColors.h"
#include "toolkit/gauges/KTGaugeColors.h"
#include "toolkit/gauges/KTGaugeLook.h"
#include "toolkit/gauges/KTLinearGaugeColors.h"

namespace {

// Takes components from 0 to 255, unlike the CKTColor constructor used further down, where 1 is
// full intensity.
CKTColor Rgb(int r, int g, int b)
{
    return CKTColor::FromColorRef(RGB(r, g, b));
}

// Gradient type 0 is a plain colour, so the second colour is not looked at.
void ExpectSolid(const CKTBrush& brush, const CKTColor& color, const char* what)
{
    EXPECT_EQ(brush.GetGradientType(), 0) << what;
    EXPECT_EQ(brush.GetColor(), color) << what;
}

// The plain colour of the brush serves as the start of the gradient.
void ExpectGradient(const CKTBrush& brush, int type, const CKTColor& from, const CKTColor& to, const char* what)
{
    EXPECT_EQ(brush.GetGradientType(), type) << what;
    EXPECT_EQ(brush.GetColor(), from) << what;
    EXPECT_EQ(brush.GetGradientColor(), to) << what;
}

// Pointer, frame, fill and tick mark of each built-in circular style.
struct CircularRow {
    int style;
    CKTColor pointer;
    int frameType;
    CKTColor frameFrom, frameTo;
    CKTColor capOutline;
    CKTColor tickOutline;
};

class CircularStyleTest : public ::testing::TestWithParam<CircularRow> {};

TEST_P(CircularStyleTest, LoadsTheStyleColours)
{
    const CircularRow& row = GetParam();
    // The constructor loads the style itself; no call of LoadStyle is needed.
    CKTCircularGaugeColors colors(row.style);
    ExpectSolid(colors.m_brPointerFill, row.pointer, "pointer");
    ExpectGradient(colors.m_brFrame, row.frameType, row.frameFrom, row.frameTo, "frame");
    ExpectSolid(colors.m_brCapOutline, row.capOutline, "cap outline");
    ExpectSolid(colors.m_brTickMarkOutline, row.tickOutline, "tick outline");
    // The built-in styles leave these three brushes empty. For the inverse frame this is what
    // later tells a built-in style from the look.
    EXPECT_TRUE(colors.m_brScaleFill.IsEmpty());
    EXPECT_TRUE(colors.m_brScaleOutline.IsEmpty());
    EXPECT_TRUE(colors.m_brFrameInv.IsEmpty());
    EXPECT_FALSE(colors.IsVisualManagerTheme());
}

const CKTColor kWhite = Rgb(255, 255, 255);

// Each row gives style, pointer, frame gradient type with its two colours, cap outline and tick
// outline. Style 3 is the one whose frame does not end in white or near white, and its pointer and
// tick outline share a colour.
INSTANTIATE_TEST_SUITE_P(
    Styles, CircularStyleTest,
    ::testing::Values(
        CircularRow{0, Rgb(0, 191, 255), 3, Rgb(112, 128, 144), kWhite, Rgb(176, 196, 222), Rgb(112, 128, 144)},
        CircularRow{1, Rgb(128, 128, 128), 3, Rgb(105, 105, 105), kWhite, Rgb(192, 192, 192), Rgb(128, 128, 128)},
        CircularRow{2, Rgb(139, 69, 19), 3, Rgb(205, 133, 63), Rgb(250, 250, 210), Rgb(222, 184, 135),
                    Rgb(184, 134, 11)},
        CircularRow{3, Rgb(250, 235, 215), 3, Rgb(0, 0, 0), Rgb(211, 211, 211), Rgb(169, 169, 169),
                    Rgb(250, 235, 215)},
        CircularRow{4, Rgb(205, 92, 92), 3, Rgb(105, 105, 105), kWhite, Rgb(128, 128, 128), Rgb(128, 128, 128)}));

// Covers brushes that the table leaves out. The fill and the tick marks are gradients in the
// default style but plain colours in style 3, so the gradient type has to change with the style
// too.
TEST(CircularGaugeColorsTest, DefaultStyleFaceCapAndTicks)
{
    CKTCircularGaugeColors colors;
    ExpectSolid(colors.m_brPointerOutline, Rgb(112, 128, 144), "pointer outline");
    ExpectGradient(colors.m_brFill, 3, Rgb(176, 196, 222), kWhite, "fill");
    ExpectGradient(colors.m_brCapFill, 7, Rgb(176, 196, 222), kWhite, "cap");
    ExpectGradient(colors.m_brTickMarkFill, 12, Rgb(112, 128, 144), kWhite, "tick");
    ExpectSolid(colors.m_brText, Rgb(112, 128, 144), "text");
    CKTCircularGaugeColors black(3);
    ExpectSolid(black.m_brFill, Rgb(47, 79, 79), "black fill");
    ExpectSolid(black.m_brTickMarkFill, Rgb(169, 169, 169), "black tick");
}

TEST(LinearGaugeColorsTest, StylesDifferFromCircularWhereTheTablesDo)
{
    CKTLinearGaugeColors colors;
    // The default linear frame is a plain colour, while the frames of styles 1 to 4 below are
    // gradients of type 3.
    ExpectSolid(colors.m_brFrame, Rgb(228, 234, 243), "frame");
    ExpectSolid(colors.m_brFrameOutline, Rgb(187, 202, 224), "frame outline");
    ExpectGradient(colors.m_brFill, 3, Rgb(201, 214, 232), Rgb(228, 234, 243), "fill");
    ExpectGradient(colors.m_brTickMarkFill, 12, Rgb(201, 214, 232), kWhite, "tick");
    // Style 1 starts its frame at 211 here and at 105 in the circular table. Style 3 has the same
    // frame and tick outline in both.
    const struct {
        int style;
        CKTColor frameFrom, frameTo, frameOutline, tickOutline;
    } rows[] = {{1, Rgb(211, 211, 211), kWhite, Rgb(192, 192, 192), Rgb(128, 128, 128)},
                {2, Rgb(238, 232, 170), Rgb(250, 250, 210), Rgb(218, 165, 32), Rgb(218, 165, 32)},
                {3, Rgb(0, 0, 0), Rgb(211, 211, 211), Rgb(169, 169, 169), Rgb(250, 235, 215)},
                {4, Rgb(230, 230, 250), kWhite, Rgb(211, 211, 211), Rgb(128, 128, 128)}};
    for (const auto& row : rows) {
        CKTLinearGaugeColors styled(row.style);
        ExpectGradient(styled.m_brFrame, 3, row.frameFrom, row.frameTo, "frame");
        ExpectSolid(styled.m_brFrameOutline, row.frameOutline, "frame outline");
        ExpectSolid(styled.m_brTickMarkOutline, row.tickOutline, "tick outline");
        EXPECT_TRUE(styled.m_brScaleFill.IsEmpty());
    }
}

// Sets one brush that the built-in styles fill and one that they leave empty, so that later checks
// can tell overwriting from clearing.
void FillRed(CKTCircularGaugeColors& colors)
{
    colors.m_brPointerFill.SetColor(CKTColor(1, 0, 0));
    colors.m_brFrameInv.SetColor(CKTColor(0, 1, 0));
}

void FillBlue(CKTLinearGaugeColors& colors)
{
    colors.m_brPointerFill.SetColor(CKTColor(0, 0, 1));
}

TEST(GaugeColorStyleTest, StyleFiveFollowsTheLookUntilABuiltInStyle)
{
    // The fillers are needed only while the constructors run. The colours are copied into the
    // brushes and stay after the fillers are removed.
    KTGaugeLook::SetFillers(FillRed, FillBlue);
    CKTCircularGaugeColors circular(5);
    CKTLinearGaugeColors linear(5);
    KTGaugeLook::SetFillers(nullptr, nullptr);
    EXPECT_TRUE(circular.IsVisualManagerTheme());
    EXPECT_TRUE(linear.IsVisualManagerTheme());
    EXPECT_EQ(circular.m_brPointerFill.GetColor(), CKTColor(1, 0, 0));
    EXPECT_EQ(linear.m_brPointerFill.GetColor(), CKTColor(0, 0, 1));

    // The built-in style replaces the red pointer with its own colour, but it has none for the
    // inverse frame, so that brush must be emptied.
    circular.LoadStyle(3);
    linear.LoadStyle(3);
    EXPECT_FALSE(circular.IsVisualManagerTheme());
    EXPECT_FALSE(linear.IsVisualManagerTheme());
    EXPECT_EQ(circular.m_brPointerFill.GetColor(), Rgb(250, 235, 215));
    EXPECT_TRUE(circular.m_brFrameInv.IsEmpty());
}

TEST(GaugeColorStyleTest, UnknownStyleLoadsNothingButClearsTheLook)
{
    KTGaugeLook::SetFillers(FillRed, FillBlue);
    CKTCircularGaugeColors circular(5);
    KTGaugeLook::SetFillers(nullptr, nullptr);
    // Without this, the check for an empty brush below could pass on a filler that never ran.
    ASSERT_FALSE(circular.m_brFrameInv.IsEmpty());
    // No style has the number 9. The theme flag and the inverse frame are still reset, but the
    // pointer keeps the red from the look.
    circular.LoadStyle(9);
    EXPECT_FALSE(circular.IsVisualManagerTheme());
    EXPECT_TRUE(circular.m_brFrameInv.IsEmpty());
    EXPECT_EQ(circular.m_brPointerFill.GetColor(), CKTColor(1, 0, 0));
}

TEST(GaugeColorStyleTest, BaseLookFillsEveryBrushTheStylesFill)
{
    // No fillers are set here, so style 5 takes the colours of the base look, which must not leave
    // a gauge without these brushes.
    CKTCircularGaugeColors circular(5);
    for (const CKTBrush* brush : {&circular.m_brPointerFill, &circular.m_brFrame, &circular.m_brFill,
                                  &circular.m_brCapFill, &circular.m_brTickMarkFill})
        EXPECT_FALSE(brush->IsEmpty());
}

TEST(GaugeColorRecordsTest, Defaults)
{
    CKTGaugeColors pair;
    ExpectSolid(pair.m_brFill, CKTColor(1, 1, 1, 1), "fill");
    ExpectSolid(pair.m_brOutline, CKTColor(0, 0, 0, 1), "outline");
    EXPECT_EQ(pair.m_brFill.GetOpacity(), 1.0);

    CKTColorIndicatorColors indicator;
    // These are 50/255 and 205/255 rounded to single precision and held as doubles. The comparison
    // is exact, so shorter decimals would fail.
    const CKTColor lime(0.19607843458652496, 0.8039215803146362, 0.19607843458652496, 1.0);
    ExpectGradient(indicator.m_brFill, 12, lime, CKTColor(1, 1, 1, 1), "indicator fill");
    CKTColor lighter = lime;
    // Changes the colour in place, so it works on a copy and leaves the fill colour as it is.
    lighter.MakeLighter(0.1);
    ExpectSolid(indicator.m_brOutline, lighter, "indicator outline");

    CKTGaugeScaleColors scale;
    EXPECT_TRUE(scale.m_brTickMarkMinorOutline.IsEmpty());
}

}  // namespace
