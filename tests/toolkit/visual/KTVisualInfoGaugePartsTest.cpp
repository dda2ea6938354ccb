/*
 * Checks the pieces gauges are built from, such as scales, pointers, ranges, level bars and colour
 * sets, at the level of single fields. Round trip tests give fields and brushes distinguishable
 * values, pass the part through Written and FromTag, and compare the fields as well as the text.
 * Clamping tests go the other way, feeding handwritten tags to FromTag and checking which values
 * are limited, refused or defaulted. Pointers are also created through CreateData, which picks the
 * type from the text, and the colour readers and writers are called directly at the end.
 */
#include <gtest/gtest.h>

#include "BrushText.h"
#include "ElementRoundTrip.h"

#include <cmath>
#include <memory>

#include "toolkit/visual/description/KTVisualGaugeColorTags.h"
#include "toolkit/visual/description/KTVisualInfoGauges.h"
#include "toolkit/visual/description/KTVisualTags.h"

namespace kt_visual_info_gauge_parts_test {

namespace {

using Info = CKTVisualInfo;

// Gives each n its own colour, so a brush read into the wrong member is noticed. Solid(8), for
// instance, has red 0.25, green 0.75 and blue 0.6. Keep n between 0 and 32, or red and green leave
// the range 0 to 1.
CKTBrush Solid(int n)
{
    return CKTBrush(CKTColor(n / 32.0, 1.0 - n / 32.0, (n % 5) / 5.0, 1.0));
}

// Writes the part, reads the text into a fresh one and checks that it
// writes the same text again.
template <class Part>
std::unique_ptr<Part> PartBack(const Part& part)
{
    auto back = std::make_unique<Part>();
    const CString text = Written(part);
    EXPECT_TRUE(back->FromTag(text));
    EXPECT_STREQ(Written(*back).GetString(), text.GetString());
    // The part is returned so that callers can check its fields: a field missing from both texts
    // would pass the comparison above.
    return back;
}

TEST(KTVisualInfoGaugePartsTest, DefaultPartsWriteOnlyTheirColoursAndScale)
{
    // Position 0 means the text starts with that tag, so no scale field was written ahead of the
    // brushes. Ranges and level bars differ: they write their scale number even when it is 0.
    const CString scale = Written(Info::XLinearScale());
    EXPECT_EQ(scale.Find("<START>"), -1);
    EXPECT_EQ(scale.Find("<FILL_BRUSH>"), 0) << scale.GetString();
    const CString range = Written(Info::XCircularColoredRange());
    EXPECT_EQ(range.Find("<SCALE_ID>0</SCALE_ID>"), 0) << range.GetString();
    EXPECT_EQ(Written(Info::XGaugeLevelBar()).Find("<SCALE_ID>0</SCALE_ID>"), 0);
    // Untouched parts must also read back from such short text, with each omitted field returning
    // to its default.
    PartBack(Info::XLinearScale());
    PartBack(Info::XCircularScale());
    PartBack(Info::XGaugeColoredRange());
    PartBack(Info::XGaugeLevelBar());
    PartBack(Info::XCircularPointer());
}

TEST(KTVisualInfoGaugePartsTest, ScaleFieldsAndBrushesComeBackUnmixed)
{
    Info::XCircularScale scale;
    scale.m_dblStart = -10;
    scale.m_dblFinish = 250;
    scale.m_dblStep = 2.5;
    scale.m_dblOffsetFromFrame = 7;
    // The angle brackets have to survive as text and not be taken for a tag, and the format has to
    // pass the reader's check, which wants one floating point conversion.
    scale.m_strLabelFormat = "%.1f <km/h>";
    scale.m_dblMajorTickMarkStep = 4;
    scale.m_dblMinorTickMarkSize = 3;
    scale.m_dblMajorTickMarkSize = 12;
    scale.m_MinorTickMarkStyle = 1;
    scale.m_MajorTickMarkStyle = 2;
    scale.m_MinorTickMarkPosition = 2;
    scale.m_dblStartAngle = 200;
    scale.m_dblFinishAngle = -20;
    scale.m_bRotateLabels = TRUE;
    scale.m_bEquidistantLabels = TRUE;
    // The brushes get Solid(1) to Solid(7) in this order. The backBrushes array further down must
    // list the same members in the same order, because both loops pair them by index.
    CKTBrush* brushes[] = {&scale.m_Colors.m_brFill,          &scale.m_Colors.m_brOutline,
                           &scale.m_Colors.m_brText,          &scale.m_Colors.m_brTickMarkMajor,
                           &scale.m_Colors.m_brTickMarkMinor, &scale.m_Colors.m_brTickMarkMajorOutline,
                           &scale.m_Colors.m_brTickMarkMinorOutline};
    for (int i = 0; i < 7; ++i)
        *brushes[i] = Solid(i + 1);
    CKTGaugeScaleColors theme;
    theme.m_brTickMarkMinor = Solid(20);
    // An untouched theme goes first to show that it is written as an entry of its own. If it were
    // skipped, the second theme would move to index 0 and the count would be 1.
    scale.m_arColorThemes.Add(CKTGaugeScaleColors());
    scale.m_arColorThemes.Add(theme);

    auto back = PartBack(scale);
    EXPECT_EQ(back->m_dblStart, -10);
    EXPECT_EQ(back->m_dblFinish, 250);
    EXPECT_EQ(back->m_dblStep, 2.5);
    EXPECT_EQ(back->m_dblOffsetFromFrame, 7);
    EXPECT_STREQ(back->m_strLabelFormat.GetString(), "%.1f <km/h>");
    EXPECT_EQ(back->m_dblMajorTickMarkStep, 4);
    EXPECT_EQ(back->m_dblMinorTickMarkSize, 3);
    EXPECT_EQ(back->m_dblMajorTickMarkSize, 12);
    EXPECT_EQ(back->m_MinorTickMarkStyle, 1);
    EXPECT_EQ(back->m_MajorTickMarkStyle, 2);
    EXPECT_EQ(back->m_MinorTickMarkPosition, 2);
    EXPECT_EQ(back->m_dblStartAngle, 200);
    EXPECT_EQ(back->m_dblFinishAngle, -20);
    EXPECT_TRUE(back->m_bRotateLabels);
    EXPECT_TRUE(back->m_bEquidistantLabels);
    const CKTBrush* backBrushes[] = {&back->m_Colors.m_brFill,          &back->m_Colors.m_brOutline,
                                     &back->m_Colors.m_brText,          &back->m_Colors.m_brTickMarkMajor,
                                     &back->m_Colors.m_brTickMarkMinor, &back->m_Colors.m_brTickMarkMajorOutline,
                                     &back->m_Colors.m_brTickMarkMinorOutline};
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(SameBrush(*backBrushes[i], Solid(i + 1))) << i;
    ASSERT_EQ(back->m_arColorThemes.GetSize(), 2);
    EXPECT_TRUE(back->m_arColorThemes[0].m_brTickMarkMinor.IsEmpty());
    EXPECT_TRUE(SameBrush(back->m_arColorThemes[1].m_brTickMarkMinor, Solid(20)));
    // Only the minor tick mark brush was set in this theme, so the major one must stay empty and
    // not borrow from its neighbour or from the scale's own colours.
    EXPECT_TRUE(back->m_arColorThemes[1].m_brTickMarkMajor.IsEmpty());
}

// A closed scale spans a full turn, so its finish angle follows from the start. With a start of 90
// the expected finish is 90 - 360 = -270, and the 10 set here is lost.
TEST(KTVisualInfoGaugePartsTest, ClosedScaleWritesNoFinishAngle)
{
    Info::XCircularScale scale;
    scale.m_bIsClosed = TRUE;
    scale.m_dblStartAngle = 90;
    scale.m_dblFinishAngle = 10;
    scale.m_bDrawLastTickMark = FALSE;
    const CString text = Written(scale);
    // Searching without angle brackets covers both the opening and the closing tag.
    EXPECT_EQ(text.Find("FINISH_ANGLE"), -1);
    EXPECT_EQ(text.Find("START_ANGLE"), -1);
    Info::XCircularScale back;
    back.FromTag(text);
    EXPECT_TRUE(back.m_bIsClosed);
    EXPECT_EQ(back.m_dblFinishAngle, -270);
    EXPECT_FALSE(back.m_bDrawLastTickMark);

    // The last tick mark can be switched off only on a closed scale. Here the same item arrives
    // without the closed flag and is ignored.
    Info::XCircularScale open;
    open.FromTag("<DRAW_LAST_TICKMARK>FALSE</DRAW_LAST_TICKMARK>");
    EXPECT_TRUE(open.m_bDrawLastTickMark);
}

// One input text with the values expected after reading it. The cases fill the members by
// position, so a new member must be added to each of them.
struct ScaleCase {
    const char* text;
    double start, finish, step, majorStep;
    const char* format;
};

class KTVisualInfoScaleClampTest : public ::testing::TestWithParam<ScaleCase> {};

// Each case starts from a new scale, so a refused item shows up as the default: 0, 100, 5, 2 or an
// empty format.
TEST_P(KTVisualInfoScaleClampTest, UnusableValuesKeepTheDefaults)
{
    const ScaleCase& c = GetParam();
    Info::XLinearScale scale;
    scale.FromTag(c.text);
    EXPECT_EQ(scale.m_dblStart, c.start);
    EXPECT_EQ(scale.m_dblFinish, c.finish);
    EXPECT_EQ(scale.m_dblStep, c.step);
    EXPECT_EQ(scale.m_dblMajorTickMarkStep, c.majorStep);
    EXPECT_STREQ(scale.m_strLabelFormat.GetString(), c.format);
}

// Start and finish are judged together: 40 to 40 is an empty span and both revert to 0 and 100,
// while 40 to 60 is kept. Steps must be above zero. A label format needs exactly one floating
// point conversion, so %s%n, %f%f, %d and text without a conversion are refused, as is the width
// in %999f. A doubled percent sign is plain text and does not count as a second conversion.
INSTANTIATE_TEST_SUITE_P(
    Cases, KTVisualInfoScaleClampTest,
    ::testing::Values(ScaleCase{"<START>nan</START><FINISH>inf</FINISH>", 0, 100, 5, 2, ""},
                      ScaleCase{"<START>40</START><FINISH>40</FINISH>", 0, 100, 5, 2, ""},
                      ScaleCase{"<START>40</START><FINISH>60</FINISH>", 40, 60, 5, 2, ""},
                      ScaleCase{"<STEP>0</STEP><MAJOR_TICKMARK_STEP>-1</MAJOR_TICKMARK_STEP>", 0, 100, 5, 2, ""},
                      ScaleCase{"<STEP>0.5</STEP><MAJOR_TICKMARK_STEP>3</MAJOR_TICKMARK_STEP>", 0, 100, 0.5, 3, ""},
                      ScaleCase{"<LABEL_FORMAT>%s%n</LABEL_FORMAT>", 0, 100, 5, 2, ""},
                      ScaleCase{"<LABEL_FORMAT>%f%f</LABEL_FORMAT>", 0, 100, 5, 2, ""},
                      ScaleCase{"<LABEL_FORMAT>%999f</LABEL_FORMAT>", 0, 100, 5, 2, ""},
                      ScaleCase{"<LABEL_FORMAT>%d</LABEL_FORMAT>", 0, 100, 5, 2, ""},
                      ScaleCase{"<LABEL_FORMAT>no value</LABEL_FORMAT>", 0, 100, 5, 2, ""},
                      ScaleCase{"<LABEL_FORMAT>%-08.2f %%</LABEL_FORMAT>", 0, 100, 5, 2, "%-08.2f %%"},
                      ScaleCase{"<LABEL_FORMAT>%g&#10;</LABEL_FORMAT>", 0, 100, 5, 2, "%g\r"}));

TEST(KTVisualInfoGaugePartsTest, StylesPositionsAndSizesAreClamped)
{
    // The upper limit depends on the kind: style 12 becomes 7 for a circular pointer, 4 for a
    // linear one, and 2 for a knob or level bar. Negative and missing styles become 0.
    const struct {
        const char* text;
        int circular, knob, linear, bar;
    } styles[] = {{"<STYLE>12</STYLE>", 7, 2, 4, 2}, {"<STYLE>-3</STYLE>", 0, 0, 0, 0}, {"", 0, 0, 0, 0}};
    for (const auto& c : styles) {
        Info::XCircularPointer circular;
        Info::XKnobPointer knob;
        Info::XLinearPointer linear;
        Info::XGaugeLevelBar bar;
        circular.FromTag(c.text);
        knob.FromTag(c.text);
        linear.FromTag(c.text);
        bar.FromTag(c.text);
        EXPECT_EQ(circular.m_Style, c.circular) << c.text;
        EXPECT_EQ(knob.m_Style, c.knob) << c.text;
        EXPECT_EQ(linear.m_Style, c.linear) << c.text;
        EXPECT_EQ(bar.m_Style, c.bar) << c.text;
    }
    // Sizes are limited to the range 0 to 1, and a value inside it, such as 0.4, is left as it is.
    const struct {
        const char* text;
        double size;
    } sizes[] = {{"<SIZE>1.5</SIZE>", 1.0}, {"<SIZE>-0.25</SIZE>", 0.0}, {"<SIZE>0.4</SIZE>", 0.4}};
    for (const auto& c : sizes) {
        Info::XLinearPointer pointer;
        pointer.FromTag(c.text);
        EXPECT_EQ(pointer.m_dblSize, c.size) << c.text;
    }
    // The limit applies on writing too, so a size of 1.5 set directly on the object never reaches
    // the text.
    Info::XCircularPointer holding;
    holding.m_dblSize = 1.5;
    EXPECT_GE(Written(holding).Find("<SIZE>1.000000</SIZE>"), 0);

    // The first entry is spelled out as a pair to give the list its element type; the braces after
    // it rely on that.
    for (const auto& [text, pos] : {std::pair{"<POS>9</POS>", 5}, {"<POS>-2</POS>", 0}, {"", 0}, {"<POS>3</POS>", 3}}) {
        Info::XGaugeElement gauge("CircularGauge");
        // Starting from 4 shows that text without a position resets it to 0 and does not keep the
        // old value.
        gauge.m_Pos = 4;
        gauge.FromTag(text);
        EXPECT_EQ(gauge.m_Pos, pos) << text;
    }
}

TEST(KTVisualInfoGaugePartsTest, WidthsAreNeverNegative)
{
    Info::XGaugeColoredRange range;
    // The start value is also -4 but stays negative, because only widths are raised to 0.
    range.FromTag("<START_WIDTH>-4</START_WIDTH><FINISH_WIDTH>6</FINISH_WIDTH><START_VALUE>-4</START_VALUE>");
    EXPECT_EQ(range.m_dblStartWidth, 0);
    EXPECT_EQ(range.m_dblFinishWidth, 6);
    EXPECT_EQ(range.m_dblStartValue, -4);
    Info::XKnobPointer knob;
    knob.FromTag("<WIDTH>-1</WIDTH>");
    EXPECT_EQ(knob.m_dblWidth, 0);
}

TEST(KTVisualInfoGaugePartsTest, PointersComeBackThroughTheDataFactory)
{
    Info::XLinearPointer pointer;
    pointer.m_dblValue = -12.5;
    pointer.m_nScale = 2;
    pointer.m_dblSize = 0.75;
    pointer.m_dblWidth = 3;
    pointer.m_Style = 3;
    pointer.m_Position = 1;
    pointer.m_Colors.m_brFill = Solid(3);
    pointer.m_Colors.m_brOutline = Solid(4);
    pointer.m_arColorThemes.Add(CKTGaugeColors());
    const CString text = Written(pointer);
    // CreateData sees nothing but the text, so the pointer must have written its own type name for
    // the cast below to succeed. The caller owns the result.
    std::unique_ptr<Info::XData> data(Info::CreateData(text));
    auto* back = dynamic_cast<Info::XLinearPointer*>(data.get());
    ASSERT_NE(back, nullptr) << text.GetString();
    EXPECT_EQ(back->m_dblValue, -12.5);
    EXPECT_EQ(back->m_nScale, 2);
    EXPECT_EQ(back->m_dblSize, 0.75);
    EXPECT_EQ(back->m_dblWidth, 3);
    EXPECT_EQ(back->m_Style, 3);
    EXPECT_EQ(back->m_Position, 1);
    EXPECT_TRUE(SameBrush(back->m_Colors.m_brFill, Solid(3)));
    EXPECT_TRUE(SameBrush(back->m_Colors.m_brOutline, Solid(4)));
    ASSERT_EQ(back->m_arColorThemes.GetSize(), 1);
    EXPECT_TRUE(SameBrush(back->m_arColorThemes[0].m_brFill, CKTBrush(CKTColor(1, 1, 1, 1))));
    EXPECT_STREQ(Written(*back).GetString(), text.GetString());

    // Type names are matched with their exact case, and text without a name creates nothing, even
    // if it holds a value.
    EXPECT_EQ(Info::CreateData("<DATA_NAME>pointerlinear</DATA_NAME>"), nullptr);
    EXPECT_EQ(Info::CreateData("<DATA_VALUE>1</DATA_VALUE>"), nullptr);
    std::unique_ptr<Info::XData> knob(Info::CreateData("<DATA_NAME>PointerKnob</DATA_NAME>"));
    EXPECT_NE(dynamic_cast<Info::XKnobPointer*>(knob.get()), nullptr);
}

// Unlike scales and ranges, whose missing brushes stay empty, a pointer read without brushes gets
// a white fill and a black outline.
TEST(KTVisualInfoGaugePartsTest, PointerWithoutBrushesReadsWhiteOnBlack)
{
    Info::XCircularPointer pointer;
    pointer.FromTag("<DATA_NAME>PointerCircular</DATA_NAME>");
    EXPECT_TRUE(SameBrush(pointer.m_Colors.m_brFill, CKTBrush(CKTColor(1, 1, 1, 1))));
    EXPECT_TRUE(SameBrush(pointer.m_Colors.m_brOutline, CKTBrush(CKTColor(0, 0, 0, 1))));
}

TEST(KTVisualInfoGaugePartsTest, PartBrushesNeverComeFromTheirThemes)
{
    Info::XGaugeColoredRange range;
    // The only fill brush sits inside a theme but has the same tag as the range's own. The range
    // must not pick it up, so its fill stays empty while the theme receives the red.
    range.FromTag("<VISUAL_THEMES><VISUAL_THEME><FILL_BRUSH><TYPE>0</TYPE><COLORS><COLOR>255, 0, 0</COLOR></COLORS>"
                  "</FILL_BRUSH></VISUAL_THEME></VISUAL_THEMES>");
    EXPECT_TRUE(range.m_Colors.m_brFill.IsEmpty());
    ASSERT_EQ(range.m_arColorThemes.GetSize(), 1);
    EXPECT_FALSE(range.m_arColorThemes[0].m_brFill.IsEmpty());
}

TEST(KTVisualInfoGaugePartsTest, LevelBarAndRangeFieldsComeBack)
{
    Info::XGaugeLevelBar bar;
    // A scale number of -1 and a negative offset are legal and must come back unchanged, unlike a
    // negative width.
    bar.m_nScale = -1;
    bar.m_dblValue = 33;
    bar.m_dblWidth = 4;
    bar.m_dblOffsetFromFrame = -2;
    bar.m_Style = 1;
    bar.m_Colors.m_brFill = Solid(1);
    bar.m_Colors.m_brValue = Solid(2);
    bar.m_Colors.m_brOutline = Solid(3);
    auto back = PartBack(bar);
    EXPECT_EQ(back->m_nScale, -1);
    EXPECT_EQ(back->m_dblValue, 33);
    EXPECT_EQ(back->m_dblWidth, 4);
    EXPECT_EQ(back->m_dblOffsetFromFrame, -2);
    EXPECT_EQ(back->m_Style, 1);
    EXPECT_TRUE(SameBrush(back->m_Colors.m_brFill, Solid(1)));
    EXPECT_TRUE(SameBrush(back->m_Colors.m_brValue, Solid(2)));
    EXPECT_TRUE(SameBrush(back->m_Colors.m_brOutline, Solid(3)));

    Info::XLinearColoredRange range;
    range.m_nScale = 1;
    range.m_dblStartValue = 10;
    range.m_dblFinishValue = 20;
    range.m_dblStartWidth = 1;
    range.m_dblFinishWidth = 2;
    range.m_dblOffsetFromFrame = 3;
    CKTBrush* brushes[] = {&range.m_Colors.m_brFill, &range.m_Colors.m_brOutline, &range.m_Colors.m_brTickMarkFill,
                           &range.m_Colors.m_brTickMarkOutline, &range.m_Colors.m_brText};
    // The brushes get Solid(10) to Solid(14) in array order, which is where the 13 for the tick
    // mark outline and the 14 for the text below come from.
    for (int i = 0; i < 5; ++i)
        *brushes[i] = Solid(10 + i);
    auto rangeBack = PartBack(range);
    EXPECT_EQ(rangeBack->m_nScale, 1);
    EXPECT_EQ(rangeBack->m_dblFinishValue, 20);
    EXPECT_EQ(rangeBack->m_dblFinishWidth, 2);
    EXPECT_TRUE(SameBrush(rangeBack->m_Colors.m_brTickMarkOutline, Solid(13)));
    EXPECT_TRUE(SameBrush(rangeBack->m_Colors.m_brText, Solid(14)));
}

TEST(KTVisualInfoGaugePartsTest, GaugeElementItemsComeBack)
{
    Info::XGaugeElement gauge("LinearGauge");
    // A frame size of 0 is a real setting and has to appear in the text, as the check after
    // writing demands.
    gauge.m_nFrameSize = 0;
    gauge.m_Pos = 2;
    gauge.m_ptOffset = CPoint(-3, 4);
    gauge.m_bIsInteractive = TRUE;
    // The ampersand, the angle brackets and the line break in the next string test escaping: each
    // must come back as the same characters.
    gauge.m_strToolTip = "Speed & <more>";
    gauge.m_strDescription = "line\r\nbreak";
    gauge.m_dblRadius = 2.5;
    const CString text = Written(gauge);
    EXPECT_GE(text.Find("<FRAME_SIZE>0</FRAME_SIZE>"), 0);
    Info::XGaugeElement back("LinearGauge");
    back.FromTag(text);
    EXPECT_EQ(back.m_nFrameSize, 0);
    EXPECT_EQ(back.m_Pos, 2);
    EXPECT_EQ(back.m_ptOffset, CPoint(-3, 4));
    EXPECT_TRUE(back.m_bIsInteractive);
    EXPECT_STREQ(back.m_strToolTip.GetString(), "Speed & <more>");
    EXPECT_STREQ(back.m_strDescription.GetString(), "line\r\nbreak");
    EXPECT_EQ(back.m_dblRadius, 2.5);
    EXPECT_STREQ(Written(back).GetString(), text.GetString());

    // Whether the frame size is written depends on the element name. The same class named Frame
    // leaves it out, even with a size of 3.
    Info::XGaugeElement frame("Frame");
    frame.m_nFrameSize = 3;
    EXPECT_EQ(Written(frame).Find("FRAME_SIZE"), -1);
}

TEST(KTVisualInfoGaugePartsTest, GaugeColourReadersChangeOnlyTheItemsPresent)
{
    // With one brush in the text, only the frame changes. Readers work on the colours passed in,
    // so the caller decides what the missing items fall back to.
    CKTCircularGaugeColors colors;
    ReadCircularGaugeColors("<FRAME_BRUSH><TYPE>0</TYPE><COLORS><COLOR>255, 0, 0</COLOR></COLORS></FRAME_BRUSH>",
                            colors);
    const CKTCircularGaugeColors defaults;
    EXPECT_EQ(colors.m_brFrame.GetColor().ToColorRef(), RGB(255, 0, 0));
    EXPECT_TRUE(SameBrush(colors.m_brPointerFill, defaults.m_brPointerFill));
    EXPECT_TRUE(SameBrush(colors.m_brTickMarkFill, defaults.m_brTickMarkFill));

    CString text;
    WriteCircularGaugeColors(text, defaults);
    const char* order[] = {"POINTER_BRUSH", "POINTER_OUTLINE", "SCALE_BRUSH", "SCALE_OUTLINE", "TEXT_BRUSH",
                           "FRAME_BRUSH", "FRAME_BRUSH_INV", "FRAME_OUTLINE", "FILL_BRUSH", "CAP_BRUSH",
                           "CAP_OUTLINE", "TICKMARK_BRUSH", "TICKMARK_OUTLINE"};
    // Starting at -1 lets the first tag sit at position 0. Each tag must then be found after the
    // previous one, which fixes the order of writing and fails for a missing tag as well.
    int position = -1;
    for (const char* tag : order) {
        // The closing bracket keeps FRAME_BRUSH from matching FRAME_BRUSH_INV, whose name begins
        // the same way.
        const int found = text.Find(CString("<") + tag + ">");
        EXPECT_GT(found, position) << tag;
        position = found;
    }
    // Reading into style 3 shows that the default colours came from the text and were not there
    // beforehand.
    CKTCircularGaugeColors back(3);
    ReadCircularGaugeColors(text, back);
    EXPECT_TRUE(back.m_brFrameInv.IsEmpty());
    EXPECT_TRUE(SameBrush(back.m_brFill, defaults.m_brFill));

    CKTLinearGaugeColors linear(2);
    CString linearText;
    WriteLinearGaugeColors(linearText, linear);
    // Style 2 is read over style 0 for the same reason, here for the linear set.
    CKTLinearGaugeColors linearBack(0);
    ReadLinearGaugeColors(linearText, linearBack);
    EXPECT_TRUE(SameBrush(linearBack.m_brFrame, linear.m_brFrame));
    EXPECT_TRUE(SameBrush(linearBack.m_brTickMarkOutline, linear.m_brTickMarkOutline));
}

}  // namespace

}  // namespace kt_visual_info_gauge_parts_test
