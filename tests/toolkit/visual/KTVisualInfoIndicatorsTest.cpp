/*
 * Checks that colour, text, switch, frame and image elements survive being written as tagged text
 * and read back. Some tests fill an element by hand and pass it through ReadBack, which catches
 * fields that get lost or mixed up. Others build one from literal text with CreateElement, which
 * picks the concrete type from ELEMENT_NAME, to pin down how missing, nested or out-of-range items
 * are read. Where the exact text matters, Written supplies it for a search.
 */
#include <gtest/gtest.h>

#include "ElementRoundTrip.h"

#include "BrushText.h"

#include <memory>

#include "toolkit/visual/description/KTVisualInfoIndicators.h"

namespace kt_visual_info_indicators_test {

namespace {

using Info = CKTVisualInfo;

// Gives a distinct colour per n, so that a brush read into the wrong field shows up as a mismatch.
// Solid(3) has red 0.1875 and green 0.8125. n has to stay within 0 to 16, or a component leaves
// the range 0 to 1.
CKTBrush Solid(int n, double opacity = 1.0)
{
    return CKTBrush(CKTColor(n / 16.0, 1.0 - n / 16.0, 0.5, 1.0), opacity);
}

TEST(KTVisualInfoIndicatorsTest, DefaultIndicatorsComeBackDefault)
{
    // Compares text with text: an element is written, rebuilt from that text and written again,
    // and both strings must match. A default that is written but read differently shows up here; a
    // field that is never written does not.
    for (const char* kind : {"Frame", "Image", "ColorIndicator", "TextIndicator", "Switch"}) {
        std::unique_ptr<Info::XBase> element(Info::CreateElementByName(kind));
        ASSERT_NE(element, nullptr) << kind;
        CString text;
        element->ToTag(text);
        std::unique_ptr<Info::XElement> back(Info::CreateElement(text));
        ASSERT_NE(back, nullptr) << kind;
        CString again;
        back->ToTag(again);
        EXPECT_STREQ(again.GetString(), text.GetString()) << kind;
    }
}

TEST(KTVisualInfoIndicatorsTest, ColorIndicatorKeepsCurrentColoursAndBothThemeLists)
{
    Info::XElementColor color;
    color.m_Colors.m_brFill = Solid(1);
    color.m_Colors.m_brOutline = Solid(2);
    color.m_brFill = Solid(3, 0.5);
    color.m_brOutline = Solid(4);
    color.m_dblOpacity = 0.25;
    color.m_Style = 1;
    color.m_bStretched = TRUE;
    // The two theme lists have different item types and different brushes, 5 and 6 in one, 8 and 9
    // in the other. Checking index 1 below shows that the lists are not exchanged and that their
    // order is kept.
    for (int i = 0; i < 2; ++i) {
        CKTGaugeColors back;
        back.m_brFill = Solid(5 + i);
        color.m_arColorThemes.Add(back);
        CKTColorIndicatorColors own;
        own.m_brOutline = Solid(8 + i);
        color.m_arColorThemesOwn.Add(own);
    }
    auto back = ReadBack(color);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(SameBrush(back->m_Colors.m_brFill, Solid(1)));
    EXPECT_TRUE(SameBrush(back->m_Colors.m_brOutline, Solid(2)));
    EXPECT_TRUE(SameBrush(back->m_brFill, Solid(3, 0.5)));
    EXPECT_NEAR(back->m_brFill.GetOpacity(), 0.5, 1 / 255.0);
    EXPECT_EQ(back->m_dblOpacity, 0.25);
    EXPECT_EQ(back->m_Style, 1);
    EXPECT_TRUE(back->m_bStretched);
    ASSERT_EQ(back->GetColorThemeCount(), 2);
    ASSERT_EQ(back->m_arColorThemesOwn.GetSize(), 2);
    EXPECT_TRUE(SameBrush(back->m_arColorThemes[1].m_brFill, Solid(6)));
    EXPECT_TRUE(SameBrush(back->m_arColorThemesOwn[1].m_brOutline, Solid(9)));
}

TEST(KTVisualInfoIndicatorsTest, MissingBackBrushesReadWhiteOnBlackAndBrushOpacityStaysInside)
{
    // The one OPACITY sits inside FILL_BRUSH, which itself sits inside COLORS. A tag search that
    // ignored nesting would take 0.3 as the element's own opacity or the red brush as its own
    // fill, instead of the defaults expected below.
    std::unique_ptr<Info::XElement> element(Info::CreateElement(
        "<ELEMENT_NAME>ColorIndicator</ELEMENT_NAME><COLORS><FILL_BRUSH><TYPE>0</TYPE><COLORS><COLOR>1, 0, 0, 1"
        "</COLOR></COLORS><OPACITY>0.3</OPACITY></FILL_BRUSH></COLORS>"));
    auto* color = dynamic_cast<Info::XElementColor*>(element.get());
    ASSERT_NE(color, nullptr);
    EXPECT_TRUE(SameBrush(color->m_brFill, CKTBrush(CKTColor(1, 1, 1, 1))));
    EXPECT_TRUE(SameBrush(color->m_brOutline, CKTBrush(CKTColor(0, 0, 0, 1))));
    EXPECT_EQ(color->m_dblOpacity, 1.0);
}

TEST(KTVisualInfoIndicatorsTest, RangesAreKept)
{
    // Out-of-range numbers are pulled to the nearest end instead of being dropped: a switch style
    // of 9 becomes 5 and -1 becomes 0, while a colour indicator stops at 1. The opacity of 2.5
    // added to each row must likewise end at 1.0.
    const struct {
        const char* kind;
        const char* items;
        int expected;
    } cases[] = {{"Image", "<ALIGN_HORZ>7</ALIGN_HORZ>", 3}, {"Switch", "<STYLE>9</STYLE>", 5},
                 {"ColorIndicator", "<STYLE>9</STYLE>", 1}, {"Switch", "<STYLE>-1</STYLE>", 0}};
    for (const auto& c : cases) {
        CString text;
        text.Format("<ELEMENT_NAME>%s</ELEMENT_NAME>%s<OPACITY>2.5</OPACITY>", c.kind, c.items);
        std::unique_ptr<Info::XElement> element(Info::CreateElement(text));
        ASSERT_NE(element, nullptr);
        // No row expects -100, so an element of another type fails the comparison instead of
        // passing by chance.
        int value = -100;
        if (auto* image = dynamic_cast<Info::XElementImage*>(element.get()))
            value = image->m_AlignHorz;
        else if (auto* sw = dynamic_cast<Info::XElementSwitch*>(element.get()))
            value = sw->m_Style;
        else if (auto* color = dynamic_cast<Info::XElementColor*>(element.get()))
            value = color->m_Style;
        EXPECT_EQ(value, c.expected) << c.kind << c.items;
        EXPECT_EQ(static_cast<Info::XStaticGaugeElement*>(element.get())->m_dblOpacity, 1.0);
    }
}

TEST(KTVisualInfoIndicatorsTest, SwitchAtStyleZeroKeepsItsItalicLabelsFormat)
{
    Info::XElementSwitch sw;
    sw.m_fmtLabel = CKTTextFormat("Sans", 10.0f, CKTTextFormat::kDefaultWeight, CKTTextFormat::kItalic);
    sw.m_bValue = TRUE;
    sw.m_bDrawTextLabels = TRUE;
    sw.m_nAnimationTime = 0;
    sw.m_strLabelOn = "On & <up>";
    sw.m_Colors.focusBrush = Solid(1);
    sw.m_Colors.fillOnBrush = Solid(2);
    // An empty label is still written, as an empty item, and must be read as empty. The other
    // label holds an ampersand and angle brackets, which have to be escaped on writing to survive.
    const CString text = Written(sw);
    EXPECT_GE(text.Find("<LABEL_OFF></LABEL_OFF>"), 0);
    auto back = ReadBack(sw);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_Style, 0);
    EXPECT_EQ(back->m_fmtLabel.GetStyle(), CKTTextFormat::kItalic);
    EXPECT_TRUE(back->m_bValue);
    EXPECT_TRUE(back->m_bDrawTextLabels);
    EXPECT_EQ(back->m_nAnimationTime, 0);
    EXPECT_STREQ(back->m_strLabelOn.GetString(), "On & <up>");
    EXPECT_TRUE(back->m_strLabelOff.IsEmpty());
    EXPECT_TRUE(SameBrush(back->m_Colors.focusBrush, Solid(1)));
    EXPECT_TRUE(SameBrush(back->m_Colors.fillOnBrush, Solid(2)));
    EXPECT_TRUE(SameBrush(back->m_Colors.fillOffBrush, CKTSwitchColors().fillOffBrush));
}

TEST(KTVisualInfoIndicatorsTest, FrameSizeIsCarriedAsADouble)
{
    std::unique_ptr<Info::XElement> element(
        Info::CreateElement("<ELEMENT_NAME>Frame</ELEMENT_NAME><FRAME_SIZE>2.75</FRAME_SIZE>"));
    auto* frame = dynamic_cast<Info::XElementFrame*>(element.get());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->m_dblFrameSize, 2.75);
    // One item feeds both fields, and the integer drops the fraction: 2.75 gives 2, not 3. The
    // trip below has to write the double, since writing the integer would bring back 2.
    EXPECT_EQ(frame->m_nFrameSize, 2);
    auto back = ReadBack(*frame);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_dblFrameSize, 2.75);
}

TEST(KTVisualInfoIndicatorsTest, DrawFlagsAreWrittenAgainstEachKindsDefault)
{
    // Find returns -1 for absent text, so untouched flags must leave no item at all. The image
    // part checks that flags of 0 survive, whatever value a new image starts with.
    Info::XElementText text;
    EXPECT_EQ(Written(text).Find("DRAW_FLAGS"), -1);
    text.m_dwDrawFlags = 1;
    EXPECT_GE(Written(text).Find("<DRAW_FLAGS>1</DRAW_FLAGS>"), 0);
    Info::XElementFrame frame;
    EXPECT_EQ(Written(frame).Find("DRAW_FLAGS"), -1);
    Info::XElementImage image;
    image.m_dwDrawFlags = 0;
    auto back = ReadBack(image);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_dwDrawFlags, 0u);
}

TEST(KTVisualInfoIndicatorsTest, TextIndicatorColoursDefaultToBlack)
{
    std::unique_ptr<Info::XElement> element(Info::CreateElement(
        "<ELEMENT_NAME>TextIndicator</ELEMENT_NAME><COLORS></COLORS><DATA_VALUE>a&amp;b&#10;&#13;c</DATA_VALUE>"));
    auto* text = dynamic_cast<Info::XElementText*>(element.get());
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(SameBrush(text->m_Colors.m_brText, CKTBrush(CKTColor(0, 0, 0, 1))));
    // The input has the line feed before the carriage return, yet the string comes back as the
    // usual CR LF pair.
    EXPECT_STREQ(text->m_strText.GetString(), "a&b\r\nc");
    Info::XElementText written;
    written.m_strText = "line one\r\n\tline two";
    written.m_Colors.m_brText = Solid(7);
    written.m_arColorThemes.Add(CKTGaugeColors());
    written.m_arColorThemesOwn.Add(CKTTextGaugeColors());
    auto back = ReadBack(written);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->m_strText.GetString(), "line one\r\n\tline two");
    EXPECT_TRUE(SameBrush(back->m_Colors.m_brText, Solid(7)));
    EXPECT_EQ(back->m_arColorThemesOwn.GetSize(), 1);
}

TEST(KTVisualInfoIndicatorsTest, ImageRecordComesBack)
{
    // Width and height, and the two alignments, get unequal values so that a swap is noticed. The
    // negative id and the path with backslashes and angle brackets test sign and escaping.
    Info::XElementImage image;
    image.m_Image.m_ID.m_Name = "IDB_LOGO";
    image.m_Image.m_ID.m_Value = -7;
    image.m_Image.m_strType = "PNG";
    image.m_Image.m_strPath = "C:\\images\\<logo>.png";
    image.m_Image.m_sizeIcon = CSize(16, 24);
    image.m_Image.m_bIsAlphaIcon = TRUE;
    image.m_Image.m_bIsIgnoreAlphaBitmap = TRUE;
    image.m_Image.m_bMapTo3D = TRUE;
    image.m_Image.m_dblLightRatio = 0.5;
    image.m_Image.m_clrTheme = CKTColor(0.2, 0.4, 0.6, 1);
    image.m_Image.m_dblDestWidth = 32;
    image.m_Image.m_dblDestHeight = 48;
    image.m_AlignHorz = 2;
    image.m_AlignVert = 3;
    image.m_bLockAspectRatio = FALSE;
    auto back = ReadBack(image);
    ASSERT_NE(back, nullptr);
    const Info::XImage& i = back->m_Image;
    EXPECT_STREQ(i.m_ID.m_Name.GetString(), "IDB_LOGO");
    EXPECT_EQ(i.m_ID.m_Value, -7);
    EXPECT_STREQ(i.m_strType.GetString(), "PNG");
    EXPECT_STREQ(i.m_strPath.GetString(), "C:\\images\\<logo>.png");
    EXPECT_EQ(i.m_sizeIcon, CSize(16, 24));
    EXPECT_TRUE(i.m_bIsAlphaIcon);
    EXPECT_TRUE(i.m_bIsIgnoreAlphaBitmap);
    EXPECT_TRUE(i.m_bMapTo3D);
    EXPECT_EQ(i.m_dblLightRatio, 0.5);
    EXPECT_EQ(i.m_clrTheme, CKTColor(0.2, 0.4, 0.6, 1));
    EXPECT_EQ(i.m_dblDestWidth, 32);
    EXPECT_EQ(i.m_dblDestHeight, 48);
    EXPECT_EQ(back->m_AlignHorz, 2);
    EXPECT_EQ(back->m_AlignVert, 3);
    EXPECT_FALSE(back->m_bLockAspectRatio);
}

}  // namespace

}  // namespace kt_visual_info_indicators_test
