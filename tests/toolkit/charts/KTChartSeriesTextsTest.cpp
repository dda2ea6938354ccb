// Series formats, colours and texts: data labels from content flags,
// legend and legend-table texts, tooltips, point formats, gradients and
// the label geometry settings.
#include <gtest/gtest.h>

#include <string>

#include "platform/res/Resource.h"
#include "toolkit/charts/DAVISeriesColors.h"
#include "toolkit/charts/KTChartAreaSeries.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartDataPoint.h"
#include "toolkit/charts/KTChartLineSeries.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

// Copies the characters into a std::string so that EXPECT_EQ compares contents and prints both
// texts when they differ.
std::string Str(const CString& s)
{
    return std::string(static_cast<LPCSTR>(s));
}

// Each test gets a fresh chart with one series of type 1 and four points. Most expected texts
// below rest on these values and their order, so a new point belongs at the end, and index 9 has
// to stay out of range.
struct TextFixture : ::testing::Test {
    TextFixture()
    {
        chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0));
        series = new CKTChartSeries(&chart, 1, 1);
        chart.AddSeries(series);
        series->m_strName = "S";
        series->AddDataPoint(1.0);                             // 0
        // The arguments run Y, X, size: flag 0x4 shows 2 for this point, 0x10 shows 12.34 and 0x20
        // shows 4.
        series->AddDataPoint(2.0, 12.34, 4.0, nullptr);        // 1: X and size
        series->AddDataPoint(7.5);                             // 2
        series->AddEmptyDataPoint();                           // 3
    }
    std::string Label(int index, DWORD flags)
    {
        CString text;
        // A fatal ASSERT needs a function returning void, so a failed lookup is only recorded here
        // and the caller still compares the text.
        EXPECT_TRUE(series->GetDataLabelText(index, flags, text));
        return Str(text);
    }
    CKTChartVisualObject chart;
    CKTChartSeries* series = nullptr;
};

// A chart that words the data labels of its first point itself.
class WordingChart : public CKTChartVisualObject {
public:
    BOOL OnGetDataLabelText(const CKTChartSeries*, int index, DWORD, CString& text) const override
    {
        // FALSE hands the wording back to the series, which is how point 1 still gets its plain
        // value in the test that uses this chart.
        if (index != 0) return FALSE;
        text = "own";
        return TRUE;
    }
};

}  // namespace

// The order of the parts doesn't follow the bit values. 0x41D is 0x400 + 0x10 + 0x8 + 0x4 + 0x1,
// and for point 1 it gives the one-based number "2: ", the name, X (12.34), Y (2) and last X as a
// percentage (12.3%). The number is followed by a colon only when other parts come after it; the
// rest are joined by the separator.
TEST_F(TextFixture, DataLabelPartsJoinInTableOrder)
{
    struct Case {
        int index;
        DWORD flags;
        const char* name;
        const char* expected;
    } cases[] = {
        {2, 0x404, "S", "3: 7.5"},
        {2, 0x400, "S", "3"},
        {2, 0x5, "S", "S, 7.5"},
        {2, 0x5, "", "7.5"},          // an empty name takes no separator
        {2, 0x0, "S", "7.5"},         // no flags read as the value
        {2, 0x8, "S", "0%"},          // no X value: no percentage
        {1, 0x8, "S", "12.3%"},
        {1, 0x24, "S", "2, 4"},
        {2, 0x24, "S", "7.5"},        // no size: no part
        {1, 0x41D, "S", "2: S, 12.34, 2, 12.3%"},
        {3, 0x4, "S", "0"},           // an empty value shows the number it holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " " + std::to_string(c.flags));
        // Set on every row, because the row with an empty name would otherwise pass its change on
        // to the rows after it.
        series->m_strName = c.name;
        EXPECT_EQ(Label(c.index, c.flags), c.expected);
    }
}

// A format is used when it holds a single floating conversion, with any text around it, and "%%"
// doesn't count as one. The other rows fall back to the plain 7.5: in printf formatting "%s" and
// "%n" would take the number for a pointer, and "%d %d" asks for two integers.
TEST_F(TextFixture, NumberFormatsAreTakenOnlyWhenSafe)
{
    struct Case {
        const char* format;
        const char* separator;
        const char* expected;
    } cases[] = {
        {"%.2f", ", ", "S, 7.50"},
        {"Value %.1f units", " | ", "S | Value 7.5 units"},
        {"%s", ", ", "S, 7.5"},
        {"%n", ", ", "S, 7.5"},
        {"%d %d", ", ", "S, 7.5"},
        {"%.1f%%", ", ", "S, 7.5%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        series->m_format.m_dataLabelFormat.m_options.m_strFormat = c.format;
        series->m_format.m_dataLabelFormat.m_options.m_strSeparator = c.separator;
        // Flags 0x5 ask for name and value, so a row shows both the separator at work and that the
        // number format leaves the name alone.
        EXPECT_EQ(Label(2, 0x5), c.expected);
    }
}

TEST_F(TextFixture, APointsOwnFormatWordsItsLabel)
{
    DAVIChartFormatSeries* own = series->GetDataPointFormatForEdit(2, TRUE);
    // Fatal on purpose: if the call returned the shared series format, the next write would change
    // the labels of all points and the check on point 0 would mean nothing.
    ASSERT_NE(own, &series->m_format);
    own->m_dataLabelFormat.m_options.m_strFormat = "%.3f";
    EXPECT_EQ(Label(2, 0x4), "7.500");
    EXPECT_EQ(Label(0, 0x4), "1");
}

TEST(SeriesTexts, TheChartsHookWordsFirst)
{
    WordingChart chart;
    auto* series = new CKTChartSeries(&chart, 1, 1);
    chart.AddSeries(series);
    // Point 0 has a value of its own, so "own" shows that the hook is asked before the value is
    // formatted.
    series->AddDataPoint(5.0);
    series->AddDataPoint(6.0);
    CString text;
    EXPECT_TRUE(series->GetDataLabelText(0, 0x4, text));
    EXPECT_EQ(Str(text), "own");
    text.Empty();
    EXPECT_TRUE(series->GetDataLabelText(1, 0x4, text));
    EXPECT_EQ(Str(text), "6");
}

// The series belongs to no chart and so has no axes. The point does hold a value, which leaves the
// missing axis as the reason for FALSE, and the text must stay empty.
TEST(SeriesTexts, NoLabelWithoutAnXAxis)
{
    CKTChartSeries series;
    series.AddDataPoint(5.0);
    CString text;
    EXPECT_FALSE(series.GetDataLabelText(0, 0x4, text));
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(TextFixture, CustomLabelAndLegendTexts)
{
    EXPECT_FALSE(series->SetDataLabelText(9, "x"));
    ASSERT_TRUE(series->SetDataLabelText(1, "custom"));
    CString text;
    EXPECT_TRUE(series->GetCustomDataLabelText(1, text));
    EXPECT_EQ(Str(text), "custom");
    // Point 0 has a label that can be built from its value, but this call reports only texts set
    // explicitly.
    EXPECT_FALSE(series->GetCustomDataLabelText(0, text));

    // Index -1 stands for the series as a whole. For a point, its own m_strText2 comes first and
    // the legend content flags decide only when that is empty, as for point 0 below.
    series->GetLegendLabel(-1, text);
    EXPECT_EQ(Str(text), "S");
    series->GetDataPoint(2)->m_strText2 = "point two";
    series->GetLegendLabel(2, text);
    EXPECT_EQ(Str(text), "point two");
    series->GetLegendLabel(0, text);  // legend content 1: the series name
    EXPECT_EQ(Str(text), "S");
    // The legend content uses the same bits as the data labels, so 0x4 turns the entry of point 0
    // from "S" into its value, 1.
    series->m_format.m_dwLegendContent = 0x4;
    series->GetLegendLabel(0, text);
    EXPECT_EQ(Str(text), "1");
    // Checked after the last lookup: building a legend text must not leave this mode switched on.
    EXPECT_FALSE(series->m_bLegendLabelMode);
}

TEST_F(TextFixture, ShowingPointsInTheLegend)
{
    EXPECT_FALSE(series->IsDataPointInLegend(0));
    // One call changes two settings, the colour for each point and the legend content, and both
    // are checked before the points themselves.
    series->ShowDataPointsInLegend(TRUE, FALSE);
    EXPECT_TRUE(series->IsColorEachPoint());
    EXPECT_EQ(series->m_format.m_dwLegendContent, 0x10);
    EXPECT_TRUE(series->IsDataPointInLegend(0));
    EXPECT_FALSE(series->IsDataPointInLegend(9));
    // Listing is decided point by point: with the series setting still on, a hidden point, an
    // index out of range and the ignored empty point 3 are all left out.
    series->GetDataPoint(0)->m_bVisible = FALSE;
    EXPECT_FALSE(series->IsDataPointInLegend(0));
    series->SetIgnoreEmptyValues(1, FALSE);
    EXPECT_FALSE(series->IsDataPointInLegend(3));
    // Points take consecutive colour indexes.
    EXPECT_EQ(series->GetDataPointColorIndex(1), series->GetDataPointColorIndex(0) + 1);
}

// The rows amount to inLegend && (visible || whenHidden). The third flag matters only for a hidden
// series and can't bring back an entry that m_bInLegend turns off, as the second row shows.
TEST_F(TextFixture, LegendEntriesOfHiddenSeries)
{
    struct Case {
        BOOL visible, inLegend, whenHidden, shown;
    } cases[] = {
        {TRUE, TRUE, FALSE, TRUE},
        {TRUE, FALSE, TRUE, FALSE},
        {FALSE, TRUE, FALSE, FALSE},
        {FALSE, TRUE, TRUE, TRUE},
    };
    for (const Case& c : cases) {
        series->m_bVisible = c.visible;
        series->m_bInLegend = c.inLegend;
        series->m_bLegendVisible = c.whenHidden;
        EXPECT_EQ(series->IsShownInChart(), c.shown) << c.visible << c.inLegend << c.whenHidden;
    }
}

TEST_F(TextFixture, LegendTableCells)
{
    // 7.46 tells the roundings apart: one decimal gives 7.5 and none gives 7, whereas rounding the
    // 7.5 again would give 8. With -1 decimals the value appears as held.
    series->SetValue(2, CKTChartValue(7.46), 0);
    struct Case {
        int content;
        int index;
        int decimals;
        const char* expected;
    } cases[] = {
        {0, 2, 1, "7.5"},
        {0, 2, -1, "7.46"},
        {1, 2, 0, "7"},
        {2, 2, 1, "3"},
        {3, 2, 1, "3: 7.5"},
    };
    for (const Case& c : cases) {
        series->m_format.m_labelOptions.m_dwContent = c.content;
        CString text;
        EXPECT_TRUE(series->GetLegendTableText(c.index, text, c.decimals));
        EXPECT_EQ(Str(text), c.expected) << c.content << " " << c.decimals;
    }
    // The program's number format, when it is one floating conversion.
    struct Format {
        const char* format;
        const char* expected;
    } formats[] = {{"%.3f", "7.460"}, {"%.1f %%", "7.5 %"}, {"%s", "7.46"}, {"%.1f %.1f", "7.46"}, {"%n", "7.46"}};
    // The loop above ends with content 3, which would put "3: " in front of every text below.
    series->m_format.m_labelOptions.m_dwContent = 0;
    for (const Format& f : formats) {
        series->m_format.m_labelOptions.m_strFormat = f.format;
        CString text;
        // Decimals stay at -1 so that the format alone shapes the number: "%.3f" gives 7.460,
        // while a rejected format gives the plain 7.46.
        EXPECT_TRUE(series->GetLegendTableText(2, text, -1));
        EXPECT_EQ(Str(text), f.expected) << f.format;
    }
    series->m_format.m_labelOptions.m_strFormat.Empty();
    series->SetIgnoreEmptyValues(1, FALSE);
    CString empty;
    // An ignored empty point counts as success with an empty cell, unlike a tooltip, where the
    // empty point returns FALSE.
    EXPECT_TRUE(series->GetLegendTableText(3, empty, 1));
    EXPECT_TRUE(empty.IsEmpty());
}

TEST_F(TextFixture, Tooltips)
{
    CString title, text;
    // Index -1 asks for the series itself: the title is filled and the text stays empty.
    EXPECT_TRUE(series->GetTooltip(-1, title, text));
    EXPECT_EQ(Str(title), "S");
    EXPECT_TRUE(text.IsEmpty());
    // Without a name the title becomes the word "Series", so a tooltip still has a heading.
    series->m_strName.Empty();
    EXPECT_TRUE(series->GetTooltip(2, title, text));
    EXPECT_EQ(Str(title), "Series");
    // The expected parts come from the axes' own labels, so the test doesn't depend on how an axis
    // formats numbers. Point 2 has no X value, and its one-based position, 3, takes that place.
    CString x, y;
    series->GetAxis(0)->GetDisplayedLabel(3.0, x);
    series->GetAxis(1)->GetDisplayedLabel(7.5, y);
    EXPECT_EQ(Str(text), "X: " + Str(x) + "\nY: " + Str(y));
    // An empty point produces no text.
    text.Empty();
    // The text was emptied first because it still held the tooltip of point 2; now it shows that
    // the failed call wrote nothing.
    EXPECT_FALSE(series->GetTooltip(3, title, text));
    EXPECT_TRUE(text.IsEmpty());
}

TEST(SeriesTexts, BubbleTooltipWithoutSizeShowsTheValueAsSize)
{
    CKTChartVisualObject chart;
    auto* series = new CKTChartSeries(&chart, 13, 1);
    chart.AddSeries(series);
    // This point has Y 5 and X 2 but no size. Its tooltip then shows 5 as the size and repeats the
    // X value, 2, on the Y line; the next point, with a size of 9, shows X 3, Y 6 and size 9.
    series->AddDataPoint(5.0, 2.0, nullptr);
    series->AddDataPoint(6.0, 3.0, 9.0, nullptr);
    const CKTChartAxis* yAxis = series->GetAxis(1);
    CString title, text, x, y5, y2, y6, y9;
    series->GetAxis(0)->GetDisplayedLabel(2.0, x);
    yAxis->GetDisplayedLabel(5.0, y5);
    // The 2.0 is worded by the Y axis here although it is the X value, because it appears on the Y
    // line and the two axes may format numbers differently.
    yAxis->GetDisplayedLabel(2.0, y2);
    ASSERT_TRUE(series->GetTooltip(0, title, text));
    EXPECT_EQ(Str(text), "X: " + Str(x) + "\nY: " + Str(y2) + "\nSize: " + Str(y5));
    series->GetAxis(0)->GetDisplayedLabel(3.0, x);
    yAxis->GetDisplayedLabel(6.0, y6);
    yAxis->GetDisplayedLabel(9.0, y9);
    ASSERT_TRUE(series->GetTooltip(1, title, text));
    EXPECT_EQ(Str(text), "X: " + Str(x) + "\nY: " + Str(y6) + "\nSize: " + Str(y9));
}

TEST(SeriesTexts, NoTooltipWithoutAxes)
{
    CKTChartSeries series;
    series.AddDataPoint(5.0);
    CString title, text;
    EXPECT_FALSE(series.GetTooltip(0, title, text));
}

TEST_F(TextFixture, CategoriesAreTextOrAnExplicitResource)
{
    CString text;
    EXPECT_FALSE(series->GetCategoryText(9, text));
    ASSERT_TRUE(series->SetCategoryText("North", 0));
    EXPECT_TRUE(series->GetCategoryText(0, text));
    EXPECT_EQ(Str(text), "North");
    EXPECT_EQ(Label(0, 0x2), "North");
    // A small number as text stays text.
    series->SetCategoryText("12", 1);
    EXPECT_EQ(Label(1, 0x2), "12");
    // A resource that does not exist gives no text; the label falls back to the axis.
    series->GetDataPoint(0)->m_nCategoryResource = 0xFFF0;
    // The resource number outranks the "North" set earlier. The call still returns TRUE, so a
    // caller has to test the text for emptiness as well as the result.
    EXPECT_TRUE(series->GetCategoryText(0, text));
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(TextFixture, PointFormats)
{
    EXPECT_EQ(series->GetDataPointFormat(-1), &series->m_format);
    EXPECT_EQ(series->GetDataPointFormat(0), &series->m_format);
    // With FALSE the edit call creates nothing and returns the shared format, so a write through
    // this pointer would reach every point without a format of its own.
    EXPECT_EQ(series->GetDataPointFormatForEdit(0, FALSE), &series->m_format);
    // Set before the point gets its own format: finding 11 there shows that the new format starts
    // as a copy of the series format. Asking again with TRUE returns the same object.
    series->m_format.m_markerFormat.m_options.m_nSize = 11;
    DAVIChartFormatSeries* own = series->GetDataPointFormatForEdit(0, TRUE);
    ASSERT_NE(own, &series->m_format);
    EXPECT_EQ(own->m_markerFormat.m_options.m_nSize, 11);
    EXPECT_EQ(series->GetDataPointFormat(0), own);
    EXPECT_EQ(series->GetDataPointFormatForEdit(0, TRUE), own);

    const CKTColor red(1.0, 0.0, 0.0), blue(0.0, 0.0, 1.0);
    // The point's fill starts out different from the series fill, so red afterwards can only come
    // from applying the series format.
    own->m_seriesArea.m_brFillColor = CKTBrush(blue);
    series->m_format.m_seriesArea.m_brFillColor = CKTBrush(red);
    series->m_format.m_dataLabelFormat.m_brTextColor = CKTBrush(blue);
    series->ApplySeriesFormatToDataPoint(0);
    EXPECT_EQ(own->m_seriesArea.m_brFillColor.GetColor(), red);
    EXPECT_EQ(own->m_dataLabelFormat.m_brTextColor.GetColor(), blue);
    // MakeDarker changes the colour in place, hence the copy. Applying the format also derives the
    // second further brush from the fill, darkened by 0.2.
    CKTColor darker = red;
    darker.MakeDarker(0.2);
    EXPECT_EQ(own->m_seriesArea.m_brFurther[1].GetColor(), darker);
}

// Types 1 and 2 swap with each other and so do 5 and 6, each time exchanging the colours: type 1
// from red to blue becomes type 2 from blue to red. Types 17 and 18 swap but keep their colours.
// Type 3 stays as it is, and so does type 1 without a second colour, for which "none" stands.
TEST_F(TextFixture, GradientOrientationSwaps)
{
    const CKTColor a(1.0, 0.0, 0.0), b(0.0, 0.0, 1.0), none(0.0, 0.0, 0.0, 0.0);
    struct Case {
        int type;
        CKTColor second;
        int swappedType;
        bool exchanged;
    } cases[] = {
        {1, b, 2, true}, {2, b, 1, true}, {5, b, 6, true}, {6, b, 5, true},
        {17, b, 18, false}, {18, b, 17, false}, {3, b, 3, false}, {1, none, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CKTBrush& fill = series->m_format.m_seriesArea.m_brFillColor;
        // Refilled for each row, since the swap changes this same brush. The opacity of 0.5 must
        // come through the exchange unchanged.
        fill.SetColors(a, c.second, c.type, 0.5);
        series->SwapGradientOrientation();
        EXPECT_EQ(fill.GetGradientType(), c.swappedType);
        EXPECT_EQ(fill.GetColor(), c.exchanged ? c.second : a);
        EXPECT_EQ(fill.GetGradientColor(), c.exchanged ? a : c.second);
        EXPECT_DOUBLE_EQ(fill.GetOpacity(), 0.5);
    }
}

TEST_F(TextFixture, LabelAngleAndDistance)
{
    DAVIChartDataLabelOptions& options = series->m_format.m_dataLabelFormat.m_options;
    // The two ratios differ to show which one counts: a point distance of 10 becomes 20, so the
    // second ratio scales it; the first would give 15. The angle isn't scaled, and an index out of
    // range gives 0 for both.
    options.m_szScaleRatio = CKTSize(1.5, 2.0);
    EXPECT_DOUBLE_EQ(series->GetDataLabelDistance(0), 30.0);
    EXPECT_DOUBLE_EQ(series->GetDataLabelDistance(9), 0.0);
    EXPECT_DOUBLE_EQ(series->GetDataLabelAngle(0), 45.0);
    EXPECT_DOUBLE_EQ(series->GetDataLabelAngle(9), 0.0);
    series->GetDataPoint(0)->m_dblSmartLabelDistance = 10.0;
    series->GetDataPoint(0)->m_nSmartLabelAngle = 90;
    EXPECT_DOUBLE_EQ(series->GetDataLabelDistance(0), 20.0);
    EXPECT_DOUBLE_EQ(series->GetDataLabelAngle(0), 90.0);
}

TEST_F(TextFixture, PointColoursFillWhatTheFormatLeavesEmpty)
{
    DAVISeriesColors colors;
    CKTChartSeries loose;
    EXPECT_EQ(loose.GetDataPointColors(colors, -1), nullptr);

    // The chart's opacity applies while the format sets none. Once the format has 0.4, that wins,
    // although the chart still holds 0.7.
    chart.m_dblThemeOpacity = 0.7;
    ASSERT_EQ(series->GetDataPointColors(colors, -1), &series->m_format);
    for (int i : {0, 1, 7, 8, 9, 10, 11}) EXPECT_FALSE(colors.Brush(i).IsEmpty()) << i;
    EXPECT_DOUBLE_EQ(colors.Brush(0).GetOpacity(), 0.7);

    const CKTColor green(0.0, 1.0, 0.0);
    series->m_format.m_seriesArea.m_brFillColor = CKTBrush(green);
    series->m_format.m_dblOpacity = 0.4;
    // The colours are a snapshot filled by the call, so a change to the format shows only after
    // asking again.
    series->GetDataPointColors(colors, -1);
    EXPECT_EQ(colors.Brush(0).GetColor(), green);
    EXPECT_DOUBLE_EQ(colors.Brush(0).GetOpacity(), 0.4);
    // The format's brush itself is left as it was.
    EXPECT_DOUBLE_EQ(series->m_format.m_seriesArea.m_brFillColor.GetOpacity(), 1.0);
}

TEST(SeriesFormats, DefaultGradientsByKind)
{
    CKTChartVisualObject chart;
    struct Case {
        CKTChartSeries* series;
        int gradient;
    } cases[] = {
        {new CKTChartLineSeries(&chart, 1, 1), 0},
        {new CKTChartLineSeries(&chart, 23, 1), 3},
        {new CKTChartAreaSeries(&chart, 11, 1), 3},
        {new CKTChartAreaSeries(&chart, 24, 1), 3},
        {new CKTChartSeries(&chart, 1, 1), 0},
    };
    for (const Case& c : cases) {
        chart.AddSeries(c.series);
        EXPECT_EQ(c.series->GetFillGradientType(), c.gradient) << c.series->GetChartType();
    }
    // Series 1 reported gradient 3 a moment ago, so the chart's switch has to be read on every
    // call and not fixed when the series is created.
    chart.m_bDisableGradientFill = TRUE;
    EXPECT_EQ(cases[1].series->GetFillGradientType(), 0);
    EXPECT_DOUBLE_EQ(cases[0].series->GetDefaultShadowAngle(), 315.0);
    EXPECT_DOUBLE_EQ(cases[2].series->GetDefaultShadowAngle(), 45.0);
}

// The tooltips are built from these templates, so the number and order of the %s places must match
// the values passed in. The tests above rely on the same wording: X and Y for plain points, and a
// Size line for bubbles.
TEST(SeriesTexts, TooltipFormatsAreToolkitStrings)
{
    struct Row {
        UINT id;
        const char* text;
    } rows[] = {{17480, "X: %s\nY: %s"}, {17481, "X: %s\nY: %s\nSize: %s"}, {17482, "X: %s\nY: %s\nZ: %s"}};
    for (const Row& row : rows) {
        // Cleared for every row, so a string that can't be loaded compares as empty text and not
        // as the previous row's.
        char buffer[256] = {};
        LoadStringA(GetResourceModule("toolkit"), row.id, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, row.text) << row.id;
    }
}
