/*
 * Puts chart descriptions through writing and reading and compares the fields that come out. Solid
 * turns a number into a brush and kCarried fixes the order of numbering, so a brush that lands in
 * the wrong field shows up by its number. The later tests call the colour writer and reader
 * directly, or hand short texts to FromTag, to pin down nested blocks and number ranges.
 */
#include <gtest/gtest.h>

#include "BrushText.h"
#include "ElementRoundTrip.h"
#include "toolkit/visual/description/KTVisualInfoChart.h"

namespace {

using Info = CKTVisualInfo;
using Colors = CKTChartThemeColors;

CKTBrush Solid(int n)
{
    // The factors are odd, so numbers below 256 give different colours: Solid(1) is RGB(11, 37,
    // 71) and Solid(2) is RGB(22, 74, 142).
    return CKTBrush(CKTColor::FromColorRef(RGB(n * 11 % 256, n * 37 % 256, n * 71 % 256)));
}

// The 22 brushes the description carries.
CKTBrush Colors::*const kCarried[] = {
    &Colors::m_brChartFillColor,      &Colors::m_brChartLineColor,       &Colors::m_brPlotFillColor,
    &Colors::m_brPlotLineColor,       &Colors::m_brTitleTextColor,       &Colors::m_brTitleFillColor,
    &Colors::m_brTitleLineColor,      &Colors::m_brLegendEntryFillColor, &Colors::m_brLegendEntryLineColor,
    &Colors::m_brLegendFillColor,     &Colors::m_brLegendLineColor,      &Colors::m_brLegendEntryTextColor,
    &Colors::m_brAxisLineColor,       &Colors::m_brAxisMajorGridColor,   &Colors::m_brAxisMinorGridColor,
    &Colors::m_brAxisInterlaceColor,  &Colors::m_brAxisLabelFillColor,   &Colors::m_brAxisLabelLineColor,
    &Colors::m_brAxisLabelTextColor,  &Colors::m_brAxisNameFillColor,    &Colors::m_brAxisNameLineColor,
    &Colors::m_brAxisNameTextColor};

TEST(KTVisualInfoChartTest, DefaultChartWritesOnlyItsName)
{
    EXPECT_STREQ(Written(Info::XElementChart()).GetString(), "<ELEMENT_NAME>Chart</ELEMENT_NAME>");
}

TEST(KTVisualInfoChartTest, EveryCarriedBrushComesBackInItsPlace)
{
    Info::XElementChart chart;
    chart.m_Category = 16;
    chart.m_Type = 3;
    chart.m_Theme = 22;
    chart.m_bIsThemeFromVisualManager = TRUE;
    int n = 1;
    // Brushes get Solid(1) to Solid(22) by their place in kCarried; the loop after reading counts
    // the same way, so both must walk the same table.
    for (auto brush : kCarried)
        chart.m_Colors.*brush = Solid(n++);
    // The floor colour is not in kCarried. It is set here so that its absence after reading proves
    // it was left out, not merely unset.
    chart.m_Colors.m_brFloorColor = Solid(99);
    Colors theme;
    theme.m_brAxisNameTextColor = Solid(50);
    // The untouched theme goes first: if it were dropped for being empty, the count would be 1 and
    // the second theme would move to index 0.
    chart.m_arColorThemes.Add(Colors());
    chart.m_arColorThemes.Add(theme);
    auto back = ReadBack(chart);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_Category, 16);
    EXPECT_EQ(back->m_Type, 3);
    EXPECT_EQ(back->m_Theme, 22);
    EXPECT_TRUE(back->m_bIsThemeFromVisualManager);
    n = 1;
    for (auto brush : kCarried) {
        EXPECT_TRUE(SameBrush(back->m_Colors.*brush, Solid(n))) << n;
        ++n;
    }
    EXPECT_TRUE(back->m_Colors.m_brFloorColor.IsEmpty());
    ASSERT_EQ(back->GetColorThemeCount(), 2);
    EXPECT_TRUE(back->m_arColorThemes[0].m_brAxisNameTextColor.IsEmpty());
    EXPECT_TRUE(SameBrush(back->m_arColorThemes[1].m_brAxisNameTextColor, Solid(50)));
    EXPECT_TRUE(back->m_arColorThemes[1].m_brTitleTextColor.IsEmpty());
}

TEST(KTVisualInfoChartTest, NestedTitleBlocksStayApart)
{
    Colors colors;
    colors.m_brAxisNameFillColor = Solid(3);
    CString text;
    Info::XElementChart::WriteChartColors(text, colors);
    // Only the axis title block is written: it stands inside the axis block.
    EXPECT_GT(text.Find("<COLORS_TITLE>"), text.Find("<COLORS_AXIS>"));
    // Find gives -1 for a missing tag, so the comparison before this one would also hold with no
    // axis block at all.
    EXPECT_GE(text.Find("<COLORS_AXIS>"), 0);
    Colors back;
    Info::XElementChart::ReadChartColors(text, back);
    // A reader that took the first title block at any depth would put Solid(3) here.
    EXPECT_TRUE(back.m_brTitleFillColor.IsEmpty());
    EXPECT_TRUE(SameBrush(back.m_brAxisNameFillColor, Solid(3)));
    Colors legend;
    Info::XElementChart::ReadChartColors(
        "<COLORS_LEGEND><COLORS_ENTRY><FILL_BRUSH><TYPE>0</TYPE><COLOR>255, 0, 0</COLOR></FILL_BRUSH></COLORS_ENTRY>"
        "</COLORS_LEGEND>",
        legend);
    EXPECT_TRUE(legend.m_brLegendFillColor.IsEmpty());
    EXPECT_EQ(legend.m_brLegendEntryFillColor.GetColor().ToColorRef(), RGB(255, 0, 0));
}

TEST(KTVisualInfoChartTest, NumbersOutsideTheirRangesKeepTheDefaults)
{
    const struct {
        const char* items;
        int category, type, theme;
    } cases[] = {{"<CATEGORY>-1</CATEGORY><TYPE>9</TYPE><THEME>39</THEME>", 1, 1, 0},
                 {"<CATEGORY>29</CATEGORY><TYPE>4</TYPE><THEME>38</THEME>", 29, 4, 38},
                 {"<CATEGORY>30</CATEGORY><TYPE>0</TYPE><THEME>-1</THEME>", 1, 1, 0}};
    for (const auto& c : cases) {
        Info::XElementChart chart;
        // Case one expects 1 and not 5, so FromTag goes back to the defaults before it reads.
        // Categories up to 29 and themes up to 38 pass; 30, 39 and -1 are refused, not clamped.
        chart.m_Category = 5;
        chart.FromTag(c.items);
        EXPECT_EQ(chart.m_Category, c.category) << c.items;
        EXPECT_EQ(chart.m_Type, c.type) << c.items;
        EXPECT_EQ(chart.m_Theme, c.theme) << c.items;
    }
}

}  // namespace
