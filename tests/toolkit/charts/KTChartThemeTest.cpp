// Chart colour themes: the element brushes and series colour sets that each
// theme type derives, as 8-bit colours.
#include <gtest/gtest.h>

#include "toolkit/charts/KTChartTheme.h"
#include "toolkit/gauges/KTGaugeColorRecord.h"
#include "toolkit/gauges/KTGaugeLook.h"

namespace {

// Derives chart themes by type number and compares their brushes with expected colours at 8-bit
// precision. The small helpers build those expected values through the same CKTColor operations
// and the same final conversion, so both sides of a comparison are cut to bytes alike. Element
// colours are read from a theme's m_colors, while series colours come back as brush pointers that
// GetSeriesColors writes into the caller's array, where null or empty entries ask for a theme
// brush. The last test also depends on shared state: a look record filler that has to be installed
// before the theme colours are derived and taken out again afterwards.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Rgb.
// Without it a failed comparison would print the raw bytes of the struct instead of a triple such
// as (51,51,51).
void PrintTo(const Rgb& c, std::ostream* os)
{
    *os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

Rgb ToRgb(const CKTColor& c)
{
    // A COLORREF keeps red in its low byte, so the channels are taken with the GetXValue macros.
    // Opacity is lost here, which is why the tests compare it separately.
    const COLORREF ref = c.ToColorRef();
    return {GetRValue(ref), GetGValue(ref), GetBValue(ref)};
}

// Literal colours take the same route as the tested brushes, so a difference in conversion cannot
// show up as a wrong colour.
Rgb Hex(DWORD rgb)
{
    return ToRgb(CKTColor::FromRgbValue(rgb));
}

// The ratio is applied to the CKTColor and the result becomes bytes afterwards. Lightening the
// bytes instead could differ by one from what the theme computes.
Rgb Lighter(DWORD rgb, double ratio)
{
    CKTColor c = CKTColor::FromRgbValue(rgb);
    c.MakeLighter(ratio);
    return ToRgb(c);
}

Rgb Darker(DWORD rgb, double ratio)
{
    CKTColor c = CKTColor::FromRgbValue(rgb);
    c.MakeDarker(ratio);
    return ToRgb(c);
}

}  // namespace

TEST(KTChartTheme, DefaultThemeElementColours)
{
    CKTChartTheme theme(0);
    const CKTChartThemeColors& c = theme.m_colors;
    // The brush is held by reference, so the theme has to outlive the rows. The grey values follow
    // from lightness times 255 with the fraction dropped: 0.85 gives 216.75 and so 216, 0.9 gives
    // 229.5 and so 229, 0.99 gives 252.45 and so 252.
    struct Row {
        const char* why;
        const CKTBrush& brush;
        Rgb color;
        double opacity;
    } rows[] = {
        {"white background", c.m_brChartFillColor, {255, 255, 255}, 1.0},
        {"axis line: black made lighter by 0.2", c.m_brAxisLineColor, {51, 51, 51}, 1.0},
        {"major grid: black at lightness 0.85 (grey levels truncate)", c.m_brAxisMajorGridColor, {216, 216, 216}, 1.0},
        {"minor grid: black at lightness 0.9", c.m_brAxisMinorGridColor, {229, 229, 229}, 1.0},
        {"interlace: black at the theme's value", c.m_brAxisInterlaceColor, {0, 0, 0}, 0.04},
        {"plot fill: the interlace at lightness 0.99", c.m_brPlotFillColor, {252, 252, 252}, 0.04},
        {"text defaults to the line colour", c.m_brTitleTextColor, {0, 0, 0}, 1.0},
        {"legend: plot fill colour at 0.75", c.m_brLegendFillColor, {252, 252, 252}, 0.75},
        {"selection: light blue at 0.5", c.m_brSelectionFillColor, Hex(0xADD8E6), 0.5},
        {"selection outline: the selection made darker by 0.5", c.m_brSelectionLineColor, Darker(0xADD8E6, 0.5), 0.5},
        {"plot outline copies the major grid", c.m_brPlotLineColor, {216, 216, 216}, 1.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(ToRgb(row.brush.GetColor()), row.color);
        EXPECT_DOUBLE_EQ(row.brush.GetOpacity(), row.opacity);
    }
    // These elements have no brush of their own in the default theme. The list holds pointers, so
    // the theme's own brushes are examined and not copies.
    for (const CKTBrush* empty : {&c.m_brChartLineColor, &c.m_brTitleFillColor, &c.m_brTitleLineColor,
                                  &c.m_brLegendEntryLineColor, &c.m_brAxisLabelFillColor, &c.m_brAxisNameLineColor})
        EXPECT_TRUE(empty->IsEmpty());
    EXPECT_FALSE(theme.IsFlatColors());
}

TEST(KTChartTheme, DarkThemesDarkenTheGridAndLightenThePlotForInterlace)
{
    // The line column is the colour the grid is derived from. For types 20 and 21 the plot is
    // black, and 0.095 times 255 is 24.2, hence the grey level 24.
    struct Row {
        int type;
        DWORD line;
        Rgb interlace;
    } rows[] = {
        {20, 0x556B2F, {24, 24, 24}},  // black plot made lighter by 0.095
        {21, 0x708090, {24, 24, 24}},
        {7, 0xA0522D, Lighter(0x4D4D4D, 0.2)},
        {11, 0xA52A2A, Lighter(0x4D4D4D, 0.2)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        CKTChartTheme theme(row.type);
        EXPECT_EQ(ToRgb(theme.m_colors.m_brAxisMajorGridColor.GetColor()), Darker(row.line, 0.2));
        EXPECT_EQ(ToRgb(theme.m_colors.m_brAxisInterlaceColor.GetColor()), row.interlace);
        // The dark interlace is a solid colour derived from the plot, unlike the default theme,
        // which lays black over the plot at opacity 0.04.
        EXPECT_DOUBLE_EQ(theme.m_colors.m_brAxisInterlaceColor.GetOpacity(), 1.0);
    }
}

TEST(KTChartTheme, FirstSeriesOfTheDefaultTheme)
{
    CKTChartTheme theme(0);
    // Null entries ask the theme to supply the brush. An entry that already points to a non-empty
    // brush would be kept, as OwnBrushesWinOverTheTheme shows.
    const CKTBrush* brushes[DAVISeriesColors::kBrushCount] = {};
    theme.GetSeriesColors(brushes, 0, CKTBrush::kTopToBottom);
    EXPECT_EQ(ToRgb(brushes[0]->GetColor()), Hex(0x4169E1));
    EXPECT_EQ(ToRgb(brushes[0]->GetGradientColor()), Lighter(0x4169E1, 0.3));
    EXPECT_EQ(brushes[0]->GetGradientType(), CKTBrush::kTopToBottom);
    EXPECT_EQ(ToRgb(brushes[1]->GetColor()), Darker(0x4169E1, 0.1));
    // Slot 5 starts from a second base colour and has a stronger gradient, 0.5 instead of 0.3.
    // Slot 6 relates to it as slot 1 does to slot 0: the same colour darkened by 0.1.
    EXPECT_EQ(ToRgb(brushes[5]->GetColor()), Hex(0x87CEFA));
    EXPECT_EQ(ToRgb(brushes[5]->GetGradientColor()), Lighter(0x87CEFA, 0.5));
    EXPECT_EQ(ToRgb(brushes[6]->GetColor()), Darker(0x87CEFA, 0.1));
}

// A series index past the base sets wraps round to them, and each full round adds 0.15 of
// darkening. With five base sets, series 7 is set 7 % 5 = 2 after one round (0.15), and series 12
// is set 2 again after two rounds (0.3).
TEST(KTChartTheme, GeneratedSetsRepeatTheBaseSetsDarker)
{
    struct Row {
        const char* why;
        int type;
        int series;
        DWORD baseMain;
        double darkening;
    } rows[] = {
        {"five sets, step 0.15: series 7 is set 2 darker", 0, 7, 0x556B2F, 0.15},
        {"series 12 is set 2 darker by 0.3", 0, 12, 0x556B2F, 0.3},
        {"theme 6 has one set: series 1 repeats it", 6, 1, 0xBC8F8F, 0.15},
        {"theme 33 has three sets: series 3 repeats set 0", 33, 3, 0x5B9BD5, 0.15},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        CKTChartTheme theme(row.type);
        const CKTBrush* brushes[DAVISeriesColors::kBrushCount] = {};
        theme.GetSeriesColors(brushes, row.series, 0);
        EXPECT_EQ(ToRgb(brushes[0]->GetColor()), Darker(row.baseMain, row.darkening));
        // The line colour is first derived from the base colour and then darkened for the round.
        // The expected value repeats both steps in that order, since one step of 0.25 need not
        // give the same colour.
        CKTColor line = CKTColor::FromRgbValue(row.baseMain);
        line.MakeDarker(0.1);
        line.MakeDarker(row.darkening);
        EXPECT_EQ(ToRgb(brushes[1]->GetColor()), ToRgb(line));
        CKTColor labelFill = CKTColor::FromRgbValue(row.baseMain);
        labelFill.SetLightness(0.97);
        labelFill.MakeDarker(row.darkening);
        // Lightness is set a second time after the darkening, so the label fill of a generated set
        // ends as light as that of its base set and label text keeps its contrast.
        labelFill.SetLightness(0.97);
        EXPECT_EQ(ToRgb(brushes[9]->GetColor()), ToRgb(labelFill));
    }
}

// Series 8 lies past the five base sets, so its colours are generated. A second request must not
// darken them again; the gradient type is the part that follows the new argument.
TEST(KTChartTheme, AskingAgainOnlyChangesTheFillGradientType)
{
    CKTChartTheme theme(0);
    const CKTBrush* first[DAVISeriesColors::kBrushCount] = {};
    theme.GetSeriesColors(first, 8, CKTBrush::kTopToBottom);
    // The colours are copied out because the second call may change the brushes behind these
    // pointers.
    const CKTColor fill = first[0]->GetColor();
    const CKTColor line = first[1]->GetColor();
    // A new array of nulls is needed here: the filled entries of the first one would count as the
    // caller's own brushes and be left as they are.
    const CKTBrush* again[DAVISeriesColors::kBrushCount] = {};
    theme.GetSeriesColors(again, 8, CKTBrush::kDiagonal);
    EXPECT_EQ(again[0]->GetColor(), fill);
    EXPECT_EQ(again[1]->GetColor(), line);
    EXPECT_EQ(again[0]->GetGradientType(), CKTBrush::kDiagonal);
    EXPECT_EQ(again[2]->GetGradientType(), CKTBrush::kDiagonal);
}

TEST(KTChartTheme, OwnBrushesWinOverTheTheme)
{
    CKTChartTheme theme(3);
    CKTBrush own(CKTColor::FromRgbValue(0x123456));
    CKTBrush empty;
    // Three kinds of entry meet here: a non-empty brush, which is kept, an empty one, which is
    // replaced just like a null, and nulls in the remaining slots.
    const CKTBrush* brushes[DAVISeriesColors::kBrushCount] = {&own, &empty};
    theme.GetSeriesColors(brushes, 0, 0);
    EXPECT_EQ(brushes[0], &own);
    EXPECT_NE(brushes[1], &empty);
    EXPECT_EQ(ToRgb(brushes[1]->GetColor()), Darker(0x006400, 0.1));
}

TEST(KTChartTheme, FlatColoursFromType22)
{
    for (int type = 0; type < CKTChartTheme::kThemeTypeCount; ++type) {
        CKTChartTheme theme(type);
        // Comparing with FALSE turns the BOOL into a bool, so a nonzero value other than 1 would
        // also match. The change falls between types 21 and 22.
        EXPECT_EQ(theme.IsFlatColors() != FALSE, type >= 22) << type;
    }
}

TEST(KTChartTheme, UnknownTypeActsAsTypeZeroAndNegativeIndexReadsSetZero)
{
    for (int type : {-1, 39, 1000}) {
        CKTChartTheme theme(type);
        EXPECT_EQ(theme.GetThemeType(), 0);
        const CKTBrush* brushes[DAVISeriesColors::kBrushCount] = {};
        // The remainder of a negative number is negative in C++ (-3 % 5 is -3), so wrapping alone
        // would point before the first set. A negative index has to end at set 0.
        theme.GetSeriesColors(brushes, -3, 0);
        // This has to stop the test, because the next check dereferences the pointer.
        ASSERT_NE(brushes[0], nullptr) << type;
        EXPECT_EQ(ToRgb(brushes[0]->GetColor()), Hex(0x4169E1));
        EXPECT_EQ(ToRgb(theme.m_colors.m_brChartFillColor.GetColor()), Hex(0xFFFFFF));
    }
}

TEST(KTChartTheme, ColourIndexBeyondTheCapIsRefused)
{
    CKTChartTheme theme(0);
    const CKTBrush* brushes[DAVISeriesColors::kBrushCount] = {};
    // The first index past the cap. A refusal leaves the caller's entries untouched, so they are
    // still null afterwards.
    theme.GetSeriesColors(brushes, CKTChartSeriesColorsCache::kMaxColorIndex + 1, 0);
    for (const CKTBrush* brush : brushes) EXPECT_EQ(brush, nullptr);
    // A refused index must not make the cache generate sets on the way to it; at most the base
    // sets may be there.
    EXPECT_LE(theme.GetSeriesColorsCache().GetSize(), CKTChartSeriesColorsCache::kBaseSetCount);
}

TEST(KTChartTheme, OpacityReachesEveryFill)
{
    CKTChartTheme theme(0);
    const CKTBrush* brushes[DAVISeriesColors::kBrushCount] = {};
    theme.GetSeriesColors(brushes, 6, 0);
    // The brushes were fetched before the opacity changes. The checks below rely on the pointers
    // leading to brushes the theme still owns and updates, including those of series 6, a
    // generated set.
    theme.SetOpacity(0.4);
    EXPECT_DOUBLE_EQ(theme.GetOpacity(), 0.4);
    for (int index : {0, 2, 3, 4, 5}) EXPECT_DOUBLE_EQ(brushes[index]->GetOpacity(), 0.4) << index;
    // Slot 1 is the line brush, and lines stay opaque when the fills become translucent.
    EXPECT_DOUBLE_EQ(brushes[1]->GetOpacity(), 1.0);
}

TEST(KTChartThemeColors, CopySkipsEmptyBrushesAsAsked)
{
    CKTChartTheme light(0), dark(20);
    CKTChartThemeColors custom;
    custom.m_brPlotFillColor.SetColor(CKTColor::FromRgbValue(0x102030));
    CKTChartThemeColors target;
    target.CopyFrom(light.m_colors);
    // The first flag skips empty source brushes. Only the plot fill is set in custom, so that one
    // is replaced and the white chart fill from the light theme survives.
    target.CopyFrom(custom, TRUE, FALSE);
    EXPECT_EQ(ToRgb(target.m_brPlotFillColor.GetColor()), Hex(0x102030));
    EXPECT_EQ(ToRgb(target.m_brChartFillColor.GetColor()), Hex(0xFFFFFF));

    target.m_brTitleFillColor = CKTBrush();
    // The second flag skips brushes that are empty in the target, so the title fill cleared above
    // stays empty while the filled chart background turns black.
    target.CopyFrom(dark.m_colors, FALSE, TRUE);
    EXPECT_TRUE(target.m_brTitleFillColor.IsEmpty());
    EXPECT_EQ(ToRgb(target.m_brChartFillColor.GetColor()), Hex(0x000000));
    for (int i = 0; i < CKTChartThemeColors::kBrushCount; ++i) {
        // Pairs with an empty side are left out, since the flags decide what happens to those.
        if (!target.Brush(i).IsEmpty() && !dark.m_colors.Brush(i).IsEmpty()) {
            EXPECT_TRUE(target.Brush(i).IsEqual(dark.m_colors.Brush(i))) << i;
        }
    }
}

// The wall colours are chained: the back wall runs from the plot darkened by 0.1 to the plot
// lightened by 0.1, the floor darkens the first of these by a further 0.12, and the back wall edge
// lightens the second by a further 0.1. A change to the plot fill therefore reaches them all.
TEST(KTChartThemeColors, WallsFollowThePlotFill)
{
    CKTChartTheme theme(0);
    const CKTChartThemeColors& c = theme.m_colors;
    const CKTColor plot = c.m_brPlotFillColor.GetColor();
    CKTColor darker = plot, lighter = plot;
    darker.MakeDarker(0.1);
    lighter.MakeLighter(0.1);
    EXPECT_EQ(c.m_brBackWallColor.GetGradientType(), CKTBrush::kRadialTopRight);
    EXPECT_EQ(ToRgb(c.m_brBackWallColor.GetColor()), ToRgb(darker));
    EXPECT_EQ(ToRgb(c.m_brBackWallColor.GetGradientColor()), ToRgb(lighter));
    EXPECT_EQ(c.m_brFloorColor.GetGradientType(), CKTBrush::kRadialBottomLeft);
    CKTColor floor = darker;
    floor.MakeDarker(0.12);
    EXPECT_EQ(ToRgb(c.m_brFloorColor.GetColor()), ToRgb(floor));
    CKTColor backEdge = lighter;
    backEdge.MakeLighter(0.1);
    EXPECT_EQ(ToRgb(c.m_brBackWallShade1.GetColor()), ToRgb(backEdge));
}

namespace {

// Stands in for the current look: a dark look's record with a gradient pair,
// or a light one's without (the window's colour set is the outside world here).
BOOL ChartThemeDarkRecord(CKTGaugeColorRecord& record)
{
    record.m_clrText = CKTColor::FromRgbValue(0x999999);
    record.m_clrBackground = CKTColor::FromRgbValue(0x2D2D30);
    record.m_clrLine = CKTColor::FromRgbValue(0x999999);
    record.m_clrPlot = CKTColor::FromRgbValue(0x3F3F46);
    record.m_clrGradient1 = CKTColor::FromRgbValue(0x505050);
    record.m_clrGradient2 = CKTColor::FromRgbValue(0xF0F0F0);
    record.m_dblValue = 0.2;
    // The return value is the dark flag, and it overrides the one passed to SetThemeColors.
    return TRUE;
}

BOOL ChartThemeLightRecord(CKTGaugeColorRecord& record)
{
    record.m_clrText = CKTColor::FromRgbValue(0x1E1E1E);
    record.m_clrBackground = CKTColor::FromRgbValue(0xFFFFFF);
    record.m_clrLine = CKTColor::FromRgbValue(0x828790);
    // Plot and background are the same here, and the gradient pair is left unset to reach the case
    // without one.
    record.m_clrPlot = record.m_clrBackground;
    record.m_dblValue = 0.08;
    return FALSE;
}

// The filler is shared by the whole program, so the destructor removes it even when a fatal
// assertion leaves the test early. It restores null and not the previous filler, so two of these
// must not overlap; that is why the dark case has its own block.
struct ChartThemeLookFiller {
    explicit ChartThemeLookFiller(KTGaugeLook::RecordFiller filler) { KTGaugeLook::SetRecordFiller(filler); }
    ~ChartThemeLookFiller() { KTGaugeLook::SetRecordFiller(nullptr); }
};

}  // namespace

// A theme that follows the look takes its inputs from the look's record:
// background, text, line and plot, the value, the dark flag and the gradient
// pair when the look gives both; a theme that does not follow ignores it.
TEST(KTChartTheme, ThemeThatFollowsTheLookReadsItsRecord)
{
    {
        ChartThemeLookFiller look(ChartThemeDarkRecord);
        CKTChartTheme theme(0);
        // The constructor has already derived colours without the look, so the flag takes effect
        // with the SetThemeColors call that follows.
        theme.m_bVisualManagerColors = TRUE;
        // The arguments differ from the record on purpose: the empty colours, 0.04 and FALSE must
        // all give way to what the dark record supplies.
        theme.SetThemeColors(CKTColor(), CKTColor(), CKTColor(), CKTColor(), CKTColor(), 0.04, FALSE);
        const CKTChartThemeColors& c = theme.m_colors;
        EXPECT_EQ(ToRgb(c.m_brChartFillColor.GetColor()), Hex(0x2D2D30));
        EXPECT_EQ(ToRgb(c.m_brTitleTextColor.GetColor()), Hex(0x999999));
        EXPECT_EQ(ToRgb(c.m_brAxisLineColor.GetColor()), Darker(0x999999, 0.2)) << "dark: the grid darkened";
        EXPECT_EQ(ToRgb(c.m_brAxisInterlaceColor.GetColor()), Lighter(0x3F3F46, 0.2)) << "the plot lighter by the value";
        // The two extra brushes hold the same pair in opposite directions: the second runs from
        // gradient colour 1 to 2, the first from 2 to 1.
        EXPECT_EQ(ToRgb(c.m_brExtraGradient2.GetColor()), Hex(0x505050));
        EXPECT_EQ(ToRgb(c.m_brExtraGradient2.GetGradientColor()), Hex(0xF0F0F0));
        EXPECT_EQ(ToRgb(c.m_brExtraGradient1.GetColor()), Hex(0xF0F0F0));
        EXPECT_EQ(ToRgb(c.m_brExtraGradient1.GetGradientColor()), Hex(0x505050));

        // Built while the dark filler is still installed, so the white background shows that the
        // flag decides and not the filler.
        CKTChartTheme own(0);
        EXPECT_EQ(ToRgb(own.m_colors.m_brChartFillColor.GetColor()), Hex(0xFFFFFF)) << "not following the look";
    }
    ChartThemeLookFiller look(ChartThemeLightRecord);
    CKTChartTheme theme(0);
    theme.m_bVisualManagerColors = TRUE;
    // TRUE asks for a dark theme, but the light record returns FALSE and wins. The interlace then
    // takes the line colour at opacity 0.08 from the record, not at 0.04.
    theme.SetThemeColors(CKTColor(), CKTColor(), CKTColor(), CKTColor(), CKTColor(), 0.04, TRUE);
    const CKTChartThemeColors& c = theme.m_colors;
    EXPECT_EQ(ToRgb(c.m_brAxisInterlaceColor.GetColor()), Hex(0x828790)) << "light: the line at the value";
    EXPECT_DOUBLE_EQ(c.m_brAxisInterlaceColor.GetOpacity(), 0.08);
    // Without a gradient pair both come from the selection (here the line's light shade).
    const CKTColor selection = c.m_brSelectionFillColor.GetColor();
    EXPECT_EQ(ToRgb(c.m_brExtraGradient2.GetColor()), ToRgb(selection));
}
