// Label texts: automatic number formats, custom formats and their
// acceptance, noise near zero, categories, dates; the label-size walk.
#include <gtest/gtest.h>

#include <cmath>

#include "AxisTestSupport.h"
#include "toolkit/charts/KTChartFormatStrings.h"

namespace {

// Wraps the output parameter so that a label can be compared within one expression.
CString Label(const CKTChartAxis& axis, double value)
{
    CString text;
    axis.GetDisplayedLabel(value, text);
    return text;
}

}  // namespace

TEST(KTChartAxisLabels, AutomaticNumberFormats)
{
    // The automatic format depends on the value and on the major unit: 1.23456789012e11 keeps
    // three digits with a unit of 1e10 but nine with a unit of 1. A value far below the unit is
    // shown as 0, except on a log axis, where small values are real. A custom format that is
    // refused gives the same text as none at all.
    struct Row {
        const char* why;
        double major;
        BOOL log;
        const char* format;
        double value;
        const char* text;
    } rows[] = {
        {"zero uses %.f", 1.0, FALSE, nullptr, 0.0, "0"},
        {"one uses %.f", 1.0, FALSE, nullptr, 1.0, "1"},
        {"minus one uses %.f", 1.0, FALSE, nullptr, -1.0, "-1"},
        {"2.5 uses %.9G", 1.0, FALSE, nullptr, 2.5, "2.5"},
        {"large value near its unit: %.3G", 1e10, FALSE, nullptr, 1.23456789012e11, "1.23E+11"},
        {"large value far from its unit: %.9G", 1.0, FALSE, nullptr, 1.23456789012e11, "1.23456789E+11"},
        {"noise below the unit is 0", 0.1, FALSE, nullptr, 1e-17, "0"},
        {"noise on a log axis: %.2G", 0.1, TRUE, nullptr, 1e-17, "1E-17"},
        {"custom format with a percent sign", 1.0, FALSE, "%.1f%%", 12.34, "12.3%"},
        {"custom format with text around", 1.0, FALSE, "about %5.2e units", 1500.0, "about 1.50e+03 units"},
        {"hostile %s falls back", 1.0, FALSE, "%s", 2.5, "2.5"},
        {"hostile %n falls back", 1.0, FALSE, "%n", 2.5, "2.5"},
        {"two conversions fall back", 1.0, FALSE, "%d %d", 2.5, "2.5"},
        {"two floating conversions fall back", 1.0, FALSE, "%f %f", 2.5, "2.5"},
        {"a huge width falls back", 1.0, FALSE, "%100000f", 2.5, "2.5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        TestValueAxis axis;
        axis.SetScale(row.major, row.major / 5);
        if (row.log) axis.SetLogScale(TRUE);
        // Left untouched for rows without a format, so that these take the automatic path.
        if (row.format != nullptr) axis.m_strDataFormat = row.format;
        EXPECT_STREQ(Label(axis, row.value), row.text);
    }
}

TEST(KTChartAxisLabels, BeforeTheFirstScaleEveryNumberIsWhole)
{
    TestValueAxis axis;
    // No scale has been set, so there is no unit to derive decimals from. The half is rounded to
    // the even digit, which turns 2.5 into 2.
    EXPECT_STREQ(Label(axis, 2.5), "2");
    EXPECT_STREQ(Label(axis, 1234.4), "1234");
    EXPECT_STREQ(Label(axis, NAN), "");
}

TEST(KTChartAxisLabels, DisplayUnitsDivideFirst)
{
    TestValueAxis axis;
    axis.SetScale(1000.0, 200.0);
    axis.m_dblDisplayUnits = 1000.0;
    // The value is divided before its format is chosen: 2500 / 1000 = 2.5.
    EXPECT_STREQ(Label(axis, 2500.0), "2.5");
}

TEST(KTChartAxisLabels, DateAxis)
{
    TestValueAxis axis;
    axis.m_bFormatAsDate = TRUE;
    // Zero counts as no date and gives an empty label.
    EXPECT_STREQ(Label(axis, 0.0), "");
    axis.m_strDataFormat = "%Y-%m-%d";
    // Dates are day numbers counted from 30 December 1899.
    EXPECT_STREQ(Label(axis, 45658.0), "2025-01-01");
    axis.m_strDataFormat = "%Y %n";  // unknown directive: the automatic format
    EXPECT_FALSE(Label(axis, 45658.0).IsEmpty());
    EXPECT_STRNE(Label(axis, 45658.0), "2025 %n");
}

TEST(KTChartAxisLabels, CategoriesByRoundedNumber)
{
    TestCategoryAxis axis;
    axis.m_arCategories.Add("North");
    axis.m_arCategories.Add("");
    axis.m_arCategories.Add("South");
    // The value is rounded to a category number with halves going up, so 0.5 finds the first entry
    // and 2.5 the third. An empty entry, or a number outside 1..3 such as 0 or 4, shows the number
    // itself.
    struct Row {
        double value;
        const char* text;
    } rows[] = {{1.0, "North"}, {0.5, "North"}, {2.0, "2"}, {2.5, "South"}, {3.4, "South"}, {4.0, "4"}, {0.4, "0"}};
    for (const Row& row : rows) EXPECT_STREQ(Label(axis, row.value), row.text) << row.value;
}

TEST(KTChartFormatStrings, NumberFormatAcceptance)
{
    // Accepted is exactly one floating-point conversion, with any text and doubled percent signs
    // around it. Integer and string conversions, a second conversion, widths or precisions taken
    // from an argument or of 100, and a lone percent sign are refused. The l modifier passes, h
    // and L do not.
    struct Row {
        const char* format;
        BOOL accepted;
    } rows[] = {
        {"%.1f", TRUE},     {"%f", TRUE},       {"%lf", TRUE},        {"%+08.3e", TRUE}, {"%G units", TRUE},
        {"%.2f%%", TRUE},   {"%%%a", TRUE},     {"", FALSE},          {"plain", FALSE},  {"%s", FALSE},
        {"%n", FALSE},      {"%d", FALSE},      {"%d %d", FALSE},     {"%f%f", FALSE},   {"%*f", FALSE},
        {"%.*f", FALSE},    {"%100f", FALSE},   {"%.100f", FALSE},    {"%", FALSE},      {"%Lf", FALSE},
        {"%hf", FALSE},     {"%.1f %", FALSE},
    };
    for (const Row& row : rows) EXPECT_EQ(KTChartIsAcceptedNumberFormat(row.format), row.accepted) << row.format;
    EXPECT_FALSE(KTChartIsAcceptedNumberFormat(nullptr));
}

TEST(KTChartFormatStrings, DateFormatAcceptance)
{
    // Unlike numbers, a date format may hold several directives, or just a doubled percent sign.
    // Unknown or unfinished directives and an empty format are refused.
    struct Row {
        const char* format;
        BOOL accepted;
    } rows[] = {
        {"%Y-%m-%d", TRUE}, {"%H:%M:%S", TRUE}, {"%#d %B", TRUE}, {"100%%", TRUE}, {"%s", FALSE},
        {"%n", FALSE},      {"%Y %", FALSE},    {"", FALSE},      {"%E", FALSE},
    };
    for (const Row& row : rows) EXPECT_EQ(KTChartIsAcceptedDateFormat(row.format), row.accepted) << row.format;
}

TEST(KTChartAxisLabels, LabelSizeWalksTheMajorUnits)
{
    TestValueAxis axis;
    axis.SetLength(300.0);
    axis.SetScale(20.0, 4.0);
    axis.SetDisplayed(0.0, 120.0);
    const CKTSize size = axis.LinearLabelSize();
    // Three characters measure 21 pixels here, 7 for each.
    EXPECT_EQ(size.cx, 21.0);  // "100" and "120"
    EXPECT_EQ(size.cy, 12.0);
    EXPECT_EQ(axis.m_measured, 7);  // 0 .. 120, aligned to the unit
}

TEST(KTChartAxisLabels, LabelWalkIsBoundedOnHostileScales)
{
    // A unit that is zero, negative or not a number must end the walk before anything is measured.
    // Near 1e18 neighbouring doubles are 128 apart, so adding 1 does not advance the value and the
    // walk would never end by itself. For 1e17 the steps 0 to 10 make 11 labels, within the limit
    // of 12.
    struct Row {
        const char* why;
        double major, low, high;
        int maxMeasured;
    } rows[] = {
        {"zero unit", 0.0, 0.0, 100.0, 0},
        {"negative unit", -5.0, 0.0, 100.0, 0},
        {"NaN unit", NAN, 0.0, 100.0, 0},
        {"unit lost near 1e18", 1.0, 1e18, 1e18 + 1e6, 2},
        {"tiny unit", 1e-300, 0.0, 1.0, 604},
        {"span of 1e18", 1e17, 0.0, 1e18, 12},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        TestValueAxis axis;
        axis.SetLength(300.0);
        axis.SetScale(row.major, row.major / 5);
        axis.SetDisplayed(row.low, row.high);
        axis.LinearLabelSize();
        // Only an upper limit is checked, so the walk may stop earlier.
        EXPECT_LE(axis.m_measured, row.maxMeasured);
    }
}

TEST(KTChartAxisLabels, LogLabelSizeWalksThePowers)
{
    TestValueAxis axis;
    axis.SetLength(300.0);
    axis.SetLogScale(TRUE);
    axis.SetScale(10.0, 10.0);
    axis.SetDisplayed(0.1, 10000.0);
    const CKTSize size = axis.LogLabelSize();
    // On a log scale the walk multiplies by the unit instead of adding it. The widest text, 10000,
    // has five characters and gives 5 * 7 = 35.
    EXPECT_EQ(axis.m_measured, 6);  // 0.1, 1, 10, 100, 1000, 10000
    EXPECT_EQ(size.cx, 35.0);
}
