/*
 * Checks how the date and time indicator turns a value, its properties and the locale into text,
 * cells and a separator mask, without drawing anything. The value has to be set and the cells
 * recalculated before text, counts, mask or picture are read, because the layout depends on the
 * value too. The remaining tests cover error text, locale changes, the limits of the separator
 * setters and copying.
 */
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/toolkit/DateTimeProfiles.h"
#include "toolkit/gauges/KTNumericDateTimeIndicatorImpl.h"

namespace {

using Indicator = CKTNumericDateTimeIndicatorImpl;

struct DateTimeIndicatorTest : ::testing::Test {
    void TearDown() override { ResetLocaleOverrides(); }
    // Keeps the required order: value, then cells, then text. The getters for cells, mask and
    // picture called after it describe the same value.
    std::string Text(Indicator& ind, double value)
    {
        ind.SetIndicatorValue(value);
        ind.RecalcCells();
        CString text;
        ind.FormatValue(value, text);
        return std::string(text);
    }
};

// How a case sets its indicator up.
struct Setup {
    int dateTimeStyle;
    // In the cases below 0 gives the full date, 2 leaves out the year and 3 shows the year alone.
    // For the time parts, 1 drops the seconds and 2 the hour.
    int dateParts;
    int timeParts;
    // A value of -1 takes the 12 or 24 hour clock from the locale; 0 fixes 24 hours.
    int timeFormat;
    int markerCellType;
};

struct TextCase {
    const char* name;
    DateTimeProfile profile;
    Setup setup;
    double value;
    const char* text;
    int cells;
    int separators;
    // One character for each cell: 1 for a separator, 0 for another character, and a blank for the
    // gap between date and time. " 9:05:07" gives 00100100, the padding blank before the 9
    // counting as an ordinary cell.
    const char* mask;
};

TEST_F(DateTimeIndicatorTest, TextCellsAndSeparatorsFollowPropertiesAndLocale)
{
    const double morning = OleDate(2026, 3, 5, 9, 5, 7);
    const double evening = OleDate(2026, 3, 5, 21, 30, 0);
    const TextCase cases[] = {
        {"24 h, hour without zero", kDayFirst24, {1, 0, 0, -1, 0}, morning, " 9:05:07", 8, 2, "00100100"},
        {"12 h, marker text after", kMonthFirst12, {1, 0, 0, -1, 0}, evening, " 9:30:00P", 9, 2, "001001000"},
        {"12 h, two marker cells", kMonthFirst12, {1, 0, 0, -1, 2}, evening, " 9:30:00PM", 10, 2, "0010010000"},
        {"date day first", kDayFirst24, {0, 0, 0, -1, 0}, morning, "05.03.2026", 10, 2, "0010010000"},
        {"date month first", kMonthFirst12, {0, 0, 0, -1, 0}, morning, " 3. 5.2026", 10, 2, "0010010000"},
        {"year alone", kDayFirst24, {0, 3, 0, -1, 0}, morning, "2026", 4, 0, "0000"},
        {"minutes and seconds", kDayFirst24, {1, 0, 2, -1, 0}, morning, "05:07", 5, 1, "00100"},
        {"date then time", kDayFirst24, {2, 2, 1, 0, 0}, morning, "05.03  9:05", 11, 2, "00100 00100"},
        {"date before 1601 then time", kDayFirst24, {2, 2, 1, 0, 0}, OleDate(1500, 3, 5, 9, 5, 7), "  9:05", 6,
         1, " 00100"},
        {"no date at all", kDayFirst24, {1, 0, 0, -1, 0}, std::numeric_limits<double>::quiet_NaN(), "", 0, 0, ""},
    };
    // Windows formats dates from 1601 onward, so the case from 1500 loses its date part. The gap
    // and the time stay, which makes 1 + 5 = 6 cells.
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        UseProfile(c.profile);
        Indicator ind;
        ind.SetDateTimeStyle(c.setup.dateTimeStyle);
        ind.SetDateParts(c.setup.dateParts);
        ind.SetTimeParts(c.setup.timeParts);
        ind.SetTimeFormat(c.setup.timeFormat);
        ind.SetMarkerCellType(c.setup.markerCellType);
        EXPECT_EQ(Text(ind, c.value), c.text);
        EXPECT_EQ(ind.GetCells(), c.cells);
        EXPECT_EQ(ind.GetSeparatorCells(), c.separators);
        EXPECT_EQ(std::string(ind.GetSeparatorMask()), c.mask);
    }
}

TEST_F(DateTimeIndicatorTest, PictureQuotesSeparatorsAndPlacesTheMarker)
{
    UseProfile(kMonthFirst12);
    Indicator ind;
    Text(ind, OleDate(2026, 3, 5, 9, 5, 7));
    // The quotes make the separators literal text in the Windows picture. The leading blank fills
    // the tens place of the hour 9, and the A is the marker for the morning.
    EXPECT_EQ(std::string(ind.GetTimePicture()), " h':'mm':'ssA");
    // Separator 1 is a blank, and position 1 puts the marker in front of the time; position 2
    // further down leaves it out.
    ind.SetMarkerSeparator(1);
    ind.SetMarkerPosition(1);
    Text(ind, OleDate(2026, 3, 5, 9, 5, 7));
    EXPECT_EQ(std::string(ind.GetTimePicture()), "A' ' h':'mm':'ss");
    ind.SetMarkerPosition(2);
    EXPECT_EQ(Text(ind, OleDate(2026, 3, 5, 9, 5, 7)), " 9:05:07");
}

TEST_F(DateTimeIndicatorTest, ErrorTextKeepsSeparatorsAndRightAlignsTheLetters)
{
    UseProfile(kDayFirst24);
    Indicator ind;
    const double value = OleDate(2026, 3, 5, 12, 34, 56);
    EXPECT_EQ(Text(ind, value), "12:34:56");
    CString text("12:34:56");
    // The text is changed in place and its separators keep their cells. Six digit cells take five
    // letters from the right, so the leftmost stays blank. In text style below, the plain word
    // replaces everything.
    ind.SetErrorText(text);
    EXPECT_EQ(std::string(text), " E:rr:or");

    Indicator textStyle(CKTNumericIndicatorImpl::kTextStyle);
    Text(textStyle, value);
    CString plain("12:34:56");
    textStyle.SetErrorText(plain);
    EXPECT_EQ(std::string(plain), "Error");
}

TEST_F(DateTimeIndicatorTest, LocaleChangeRebuildsOnlyWhenAPropertyFollowsIt)
{
    UseProfile(kDayFirst24);
    const double value = OleDate(2026, 3, 5, 21, 30, 0);
    Indicator follows;
    Indicator fixed;
    fixed.SetTimeFormat(0);
    EXPECT_EQ(Text(follows, value), "21:30:00");
    // An LOCALE_ITIME of "0" selects the 12 hour clock. No setting message is sent here, so both
    // indicators are notified by hand.
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_ITIME, "0");
    follows.OnSettingChange(0, nullptr);
    fixed.OnSettingChange(0, nullptr);
    // The picture is read without another recalculation, so the notification itself must have led
    // to the new one.
    EXPECT_EQ(std::string(follows.GetTimePicture()), " h':'mm':'ssP");
    EXPECT_EQ(Text(fixed, value), "21:30:00");
}

TEST_F(DateTimeIndicatorTest, SeparatorSettersRefuseIndexesOutsideTheTable)
{
    UseProfile(kDayFirst24);
    Indicator ind;
    // The values -1 and 6 lie just outside the valid indexes 0 to 5. A refused index must leave
    // the default in place, and 5 is then accepted as the last entry.
    for (int bad : {-1, 6, 100}) {
        ind.SetDateSeparator(bad);
        ind.SetTimeSeparator(bad);
        ind.SetMarkerSeparator(bad);
    }
    EXPECT_EQ(ind.m_nDateSeparator, 2);
    EXPECT_EQ(ind.m_nTimeSeparator, 3);
    EXPECT_EQ(ind.m_nMarkerSeparator, 0);
    ind.SetTimeSeparator(5);
    EXPECT_EQ(Text(ind, OleDate(2026, 3, 5, 9, 5, 7)), " 9/05/07");
}

TEST_F(DateTimeIndicatorTest, CopyTakesTheDateTimeProperties)
{
    UseProfile(kDayFirst24);
    Indicator source;
    source.SetDateTimeStyle(Indicator::kDate);
    source.SetDateSeparator(4);
    Indicator copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.m_nDateTimeStyle, Indicator::kDate);
    // The day, month and year order together with the bars shows that both the style and the
    // separator arrived in the copy.
    EXPECT_EQ(Text(copy, OleDate(2026, 3, 5, 0, 0, 0)), "05-03-2026");
    EXPECT_EQ(std::string(copy.GetClassDisplayName()), "NumericDateTimeIndicator");
}

}  // namespace
