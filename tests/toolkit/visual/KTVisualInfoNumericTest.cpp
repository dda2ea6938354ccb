/*
 * Checks how numeric, date-time, digital clock and circular progress elements are written as
 * tagged text and read back. Two things are tested besides plain field survival: which items a
 * kind or style writes at all, found by searching the text from Written, and how Read corrects
 * values that are out of range or unusable. Read is given the expected element type and the text,
 * so handmade input and text from Written go through the same path.
 */
#include <gtest/gtest.h>

#include "ElementRoundTrip.h"

#include "BrushText.h"

#include <memory>

#include "toolkit/visual/description/KTVisualInfoNumeric.h"

namespace {

using Info = CKTVisualInfo;

TEST(KTVisualInfoNumericTest, StyleDecidesWhichItemsAreCarried)
{
    // Style 0 carries the text format and separator items and leaves out the segment ones; style 1
    // does the reverse. Fields of both groups are set on this element, so an absent tag is due to
    // the style and not to a default value.
    Info::XElementNumeric text;
    text.m_nSeparatorWidth = 3;
    text.m_bTextFormatAutoSize = TRUE;
    text.m_fmtText = CKTTextFormat("Mono", 11.0f, 700, CKTTextFormat::kItalic);
    text.m_bInvisibleSegments = TRUE;
    text.m_AlignHorz = 0;
    const CString written = Written(text);
    // TEXTFORMAT is searched with its brackets because the bare word would also match
    // TEXTFORMAT_AUTOSIZE.
    for (const char* tag : {"SEPARATOR_WIDTH", "TEXTFORMAT_AUTOSIZE", "<TEXTFORMAT>", "SEPARATOR_BRUSH"})
        EXPECT_GE(written.Find(tag), 0) << tag;
    for (const char* tag : {"INVISIBLE_SEGMENTS", "ALIGN_HORZ"})
        EXPECT_EQ(written.Find(tag), -1) << tag;
    auto back = Read<Info::XElementNumeric>(written);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_Style, 0);
    EXPECT_EQ(back->m_fmtText.GetStyle(), CKTTextFormat::kItalic);
    EXPECT_EQ(back->m_nSeparatorWidth, 3);

    Info::XElementNumeric segments;
    segments.m_Style = 1;
    segments.m_bInvisibleSegments = TRUE;
    segments.m_AlignHorz = 0;
    segments.m_AlignVert = 2;
    segments.m_Colors.m_brDigit = CKTBrush(CKTColor(1, 0, 0, 1));
    const CString seg = Written(segments);
    EXPECT_EQ(seg.Find("SEPARATOR_BRUSH"), -1);
    EXPECT_EQ(seg.Find("SEPARATOR_WIDTH"), -1);
    // A separator width is appended to style 1 text to show that the reader ignores it too: the
    // field stays 0, not 5. With no separator brush in the text, the separator takes the digit
    // brush, here red.
    auto segBack = Read<Info::XElementNumeric>(seg + "<SEPARATOR_WIDTH>5</SEPARATOR_WIDTH>");
    ASSERT_NE(segBack, nullptr);
    EXPECT_EQ(segBack->m_nSeparatorWidth, 0);
    EXPECT_TRUE(segBack->m_bInvisibleSegments);
    EXPECT_EQ(segBack->m_AlignHorz, 0);
    EXPECT_EQ(segBack->m_AlignVert, 2);
    EXPECT_TRUE(SameBrush(segBack->m_Colors.m_brSeparator, segBack->m_Colors.m_brDigit));
    EXPECT_EQ(segBack->m_Colors.m_brDigit.GetColor().ToColorRef(), RGB(255, 0, 0));
}

TEST(KTVisualInfoNumericTest, NumbersComeBackFieldByField)
{
    Info::XElementNumeric numeric;
    numeric.m_DigitType = 2;
    numeric.m_Format = 3;
    numeric.m_State = 1;
    numeric.m_nCells = 12;
    numeric.m_nDecimals = 4;
    numeric.m_bSign = TRUE;
    numeric.m_bDecimalPoint = TRUE;
    numeric.m_bLeadingZeros = FALSE;
    numeric.m_dblValue = -3.25;
    numeric.m_nFrameSize = 6;
    numeric.m_arColorThemes.Add(CKTNumericIndicatorColors(1));
    auto back = ReadBack(numeric);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_DigitType, 2);
    EXPECT_EQ(back->m_Format, 3);
    EXPECT_EQ(back->m_State, 1);
    EXPECT_EQ(back->m_nCells, 12);
    EXPECT_EQ(back->m_nDecimals, 4);
    EXPECT_TRUE(back->m_bSign);
    EXPECT_TRUE(back->m_bDecimalPoint);
    EXPECT_FALSE(back->m_bLeadingZeros);
    EXPECT_EQ(back->m_dblValue, -3.25);
    EXPECT_EQ(back->m_nFrameSize, 6);
    EXPECT_EQ(back->m_arColorThemes.GetSize(), 1);
    // The value is written even when it is zero, with six decimals, whereas an untouched frame
    // size leaves no item.
    EXPECT_GE(Written(Info::XElementNumeric()).Find("<DATA_VALUE>0.000000</DATA_VALUE>"), 0);
    EXPECT_EQ(Written(Info::XElementNumeric()).Find("FRAME_SIZE"), -1);
}

TEST(KTVisualInfoNumericTest, CellsAndDecimalsAreClamped)
{
    // Cells are held to 1 to 64 first, then decimals to 0 to cells minus 1, with 7 and 1 used when
    // the items are missing. So 0 cells becomes 1 and forces the default decimal down to 0, while
    // 5 cells with 9 decimals gives 4.
    const struct {
        const char* items;
        int cells, decimals;
    } cases[] = {{"<CELLS>0</CELLS>", 1, 0},
                 {"<CELLS>99999999</CELLS>", 64, 1},
                 {"<CELLS>-4</CELLS><DECIMALS>3</DECIMALS>", 1, 0},
                 {"<CELLS>5</CELLS><DECIMALS>9</DECIMALS>", 5, 4},
                 {"<DECIMALS>-2</DECIMALS>", 7, 0},
                 {"<STYLE>4</STYLE>", 7, 1}};
    for (const auto& c : cases) {
        auto numeric = Read<Info::XElementNumeric>(CString("<ELEMENT_NAME>NumericIndicator</ELEMENT_NAME>") + c.items);
        ASSERT_NE(numeric, nullptr);
        EXPECT_EQ(numeric->m_nCells, c.cells) << c.items;
        EXPECT_EQ(numeric->m_nDecimals, c.decimals) << c.items;
    }
    auto styled = Read<Info::XElementNumeric>("<ELEMENT_NAME>NumericIndicator</ELEMENT_NAME><STYLE>4</STYLE>");
    EXPECT_EQ(styled->m_Style, 1);
}

TEST(KTVisualInfoNumericTest, DateTimeItemsAreClampedAndTheClockCarriesNoValue)
{
    // CELLS is ignored for this kind, so the count stays 7 despite the 3 in the text. FORMAT is
    // read into the field but not written again.
    auto dateTime = Read<Info::XElementNumericDateTime>(
        "<ELEMENT_NAME>NumericDateTimeIndicator</ELEMENT_NAME><FORMAT>2</FORMAT><DATE_FORMAT>-5</DATE_FORMAT>"
        "<MARKER_SEPARATOR>7</MARKER_SEPARATOR><TIME_PARTS>2</TIME_PARTS><CELLS>3</CELLS>");
    ASSERT_NE(dateTime, nullptr);
    EXPECT_EQ(dateTime->m_Format, 2);
    EXPECT_EQ(dateTime->m_DateFormat, -1);
    EXPECT_EQ(dateTime->m_MarkerSeparator, 5);
    EXPECT_EQ(dateTime->m_DateTimeStyle, 2);
    EXPECT_EQ(dateTime->m_TimeParts, 2);
    EXPECT_EQ(dateTime->m_nCells, 7);
    EXPECT_EQ(Written(*dateTime).Find("<FORMAT>"), -1);

    Info::XElementDigitalClock clock;
    clock.m_nAnimationTime = 250;
    clock.m_TimeOffset = COleDateTimeSpan(-0.5);
    clock.m_DateSeparator = 4;
    const CString text = Written(clock);
    // The brackets around FORMAT matter here as well, since the bare word would also match a
    // longer name such as DATE_FORMAT.
    for (const char* tag : {"DATA_VALUE", "CELLS", "<FORMAT>"})
        EXPECT_EQ(text.Find(tag), -1) << tag;
    auto back = Read<Info::XElementDigitalClock>(text);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_nAnimationTime, 250);
    EXPECT_EQ(static_cast<double>(back->m_TimeOffset), -0.5);
    EXPECT_EQ(back->m_DateSeparator, 4);
    // The offset counts days, and 3615897 in either direction is the last valid magnitude; half a
    // day more gives a span whose status is not valid. The first row names std::pair so that the
    // list's type can be deduced, and the other rows are converted to it.
    for (const auto& [value, valid] : {std::pair{"3615897.5", false}, {"3615897.0", true}, {"-3615897.0", true}}) {
        auto offset = Read<Info::XElementDigitalClock>(CString("<ELEMENT_NAME>DigitalClock</ELEMENT_NAME><TIME_OFFSET>") +
                                                       value + "</TIME_OFFSET>");
        EXPECT_EQ(offset->m_TimeOffset.GetStatus() == COleDateTimeSpan::valid, valid) << value;
    }
}

TEST(KTVisualInfoNumericTest, CircularProgressCarriesOnlyItsOwnItems)
{
    Info::XElementCircularProgress progress;
    const CString defaults = Written(progress);
    EXPECT_GE(defaults.Find("<VALUE_FORMAT>%1.0f%%</VALUE_FORMAT>"), 0) << defaults.GetString();
    EXPECT_EQ(defaults.Find("CAP_SIZE"), -1);
    EXPECT_GE(defaults.Find("PROGRESS_OUTLINE_NONCOMPLETE_BRUSH"), 0);

    progress.m_bMarquee = TRUE;
    progress.m_dblWidth = 8;
    progress.m_ShapeType = 4;
    progress.m_bFadeColor = FALSE;
    progress.m_bFadeSize = TRUE;
    progress.m_bClockwise = FALSE;
    // The default format is not empty, so an empty one must be written and read as such, or the
    // default would come back in its place.
    progress.m_strValueFormat = "";
    progress.m_strTrailingSign = "%";
    progress.m_dblTrailingSignRatio = 0.75;
    progress.m_dblStart = 10;
    progress.m_dblFinish = 20;
    progress.m_dblStep = 2;
    progress.m_dblValue = 15;
    progress.m_strText = "Load <cpu>";
    progress.m_ProgressColors.m_brTrailingSign = CKTBrush(CKTColor(0, 1, 0, 1));
    progress.m_arProgressThemes.Add(CKTCircularProgressIndicatorColors());
    progress.m_arProgressThemes.Add(CKTCircularProgressIndicatorColors());
    auto back = ReadBack(progress);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->m_bMarquee);
    EXPECT_EQ(back->m_dblWidth, 8);
    EXPECT_EQ(back->m_ShapeType, 4);
    EXPECT_FALSE(back->m_bFadeColor);
    EXPECT_TRUE(back->m_bFadeSize);
    EXPECT_FALSE(back->m_bClockwise);
    EXPECT_TRUE(back->m_strValueFormat.IsEmpty());
    EXPECT_STREQ(back->m_strTrailingSign.GetString(), "%");
    EXPECT_EQ(back->m_dblTrailingSignRatio, 0.75);
    EXPECT_EQ(back->m_dblStart, 10);
    EXPECT_EQ(back->m_dblFinish, 20);
    EXPECT_EQ(back->m_dblStep, 2);
    EXPECT_EQ(back->m_dblValue, 15);
    EXPECT_STREQ(back->m_strText.GetString(), "Load <cpu>");
    EXPECT_EQ(back->m_ProgressColors.m_brTrailingSign.GetColor(), CKTColor(0, 1, 0, 1));
    EXPECT_EQ(back->GetColorThemeCount(), 2);
}

TEST(KTVisualInfoNumericTest, ValueFormatsMustBeSafe)
{
    // A format is kept if it is empty or has exactly one floating-point conversion, with literal
    // percent signs doubled. In printf terms %s and %n expect pointers, %d expects an integer,
    // %f%f needs a second argument and the lone percent in 100% is incomplete, so those rows fall
    // back to the default. Each row also checks that shape type 8 is cut to 5 and that an empty
    // SCALE adds no scale.
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {{"%s%n", "%1.0f%%"}, {"%.2f %%", "%.2f %%"}, {"%d", "%1.0f%%"}, {"%f%f", "%1.0f%%"},
                 {"", ""},           {"100%", "%1.0f%%"}, {"%e", "%e"}};
    for (const auto& c : cases) {
        auto progress = Read<Info::XElementCircularProgress>(
            CString("<ELEMENT_NAME>CircularProgressIndicator</ELEMENT_NAME><VALUE_FORMAT>") + c.format +
            "</VALUE_FORMAT><SHAPE_TYPE>8</SHAPE_TYPE><SCALES><SCALE></SCALE></SCALES>");
        ASSERT_NE(progress, nullptr);
        EXPECT_STREQ(progress->m_strValueFormat.GetString(), c.expected) << c.format;
        EXPECT_EQ(progress->m_ShapeType, 5);
        EXPECT_EQ(progress->m_arScales.GetSize(), 0);
    }
}

}  // namespace
