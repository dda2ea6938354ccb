// The surface series' data: the row length, levels and their range,
// level brushes from shades, palettes and spectra, and level labels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "toolkit/charts/DAVISeriesColors.h"
#include "toolkit/charts/KTChartSurfaceSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace kt_chart_surface_series_test {

namespace {

// Checks how a surface series turns point values into levels, and levels into brushes, label texts
// and legend entries, all without laying out a chart. The numbers for levels, palettes and labels
// come from a generated table. Each test adds a series to the fixture's chart, sets range, level
// count or colours, and reads the result back. The table tests reuse one series for all their
// cases, so a case has to overwrite what the one before it left behind. Brushes are compared by
// pointer where the same object is expected, otherwise by colour.
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// A value of NaN stands for an empty point; low and high become the custom range.
struct LevelCase {
    int count;
    double low, high, value;
    int level;
};

struct PaletteCase {
    int colors, levels;
    // Row i belongs to level i, and levels + 1 rows are read, so 20 rows allow at most 19 levels.
    // A row {2, -3} means colour 2 made darker three times.
    int runs[20][2];  // colour used, then darker (< 0) or lighter (> 0) steps
};

// ranges switches between the two label styles through m_bRangeLabels; text is the full label
// expected for the level.
struct LabelCase {
    int count;
    double low, high;
    BOOL ranges;
    int level;
    const char* text;
};

#include "generated/surface_levels_table.inc"

constexpr double kTolerance = 1e-9;

struct SurfaceFixture : ::testing::Test {
    // The chart takes the series in; callers only borrow the pointer and do not delete it.
    CKTChartSurfaceSeries* Add()
    {
        auto* s = new CKTChartSurfaceSeries(&chart);
        chart.AddSeries(s);
        return s;
    }
    static void AddCorner(CKTChartSeries* s, double x, double y, double z)
    {
        auto* p = new CKTChartDataPoint(y, CHART_VALUE_Y);
        p->SetValue(CKTChartValue(x), CHART_VALUE_X);
        p->SetValue(CKTChartValue(z), CHART_VALUE_Z);
        s->AddDataPoint(p);
    }
    CKTChartVisualObject chart;
};

}  // namespace

TEST_F(SurfaceFixture, RowLengthComesFromTheFirstPointThatFallsBack)
{
    CKTChartSurfaceSeries* s = Add();
    AddCorner(s, 0, 1, 0);
    AddCorner(s, 1, 2, 0);
    AddCorner(s, 2, 3, 0);
    // One row alone cannot tell its length, so it stays -1 until X falls back. The fourth point
    // does that at index 3, which gives a length of 3.
    EXPECT_EQ(s->GetRowLength(), -1);
    AddCorner(s, 0, 4, 1);
    EXPECT_EQ(s->GetRowLength(), 3);
    AddCorner(s, 1, 4, 1);
    EXPECT_EQ(s->GetRowLength(), 3);
    // Removing every point forgets the grid.
    s->RemoveAllDataPoints();
    EXPECT_EQ(s->GetRowLength(), -1);
    AddCorner(s, 0, 1, 0);
    AddCorner(s, 1, 1, 0);
    AddCorner(s, 0, 1, 1);
    EXPECT_EQ(s->GetRowLength(), 2);
    // Removing all points by range must reset the length just as RemoveAllDataPoints does.
    s->RemoveDataPoints(0, 3);
    EXPECT_EQ(s->GetRowLength(), -1);
}

TEST_F(SurfaceFixture, LevelsFollowTheTable)
{
    CKTChartSurfaceSeries* s = Add();
    // Mode 2 takes the range from the two custom limits, so the levels do not depend on the other
    // points.
    s->m_nLevelRangeMode = 2;
    for (const LevelCase& c : kLevelCases) {
        // Clears the former case's point, so that index 0 is the point of this case.
        s->RemoveAllDataPoints();
        s->SetLevelCount(c.count);
        s->m_dblCustomMinimum = c.low;
        s->m_dblCustomMaximum = c.high;
        if (std::isnan(c.value)) s->AddEmptyDataPoint();
        else AddCorner(s, 0, c.value, 0);
        EXPECT_EQ(s->GetDataPointLevel(0), c.level) << c.count << " " << c.low << ".." << c.high << " " << c.value;
    }
    // Values that are no number never reach a level.
    s->RemoveAllDataPoints();
    AddCorner(s, 0, INFINITY, 0);
    EXPECT_EQ(s->GetDataPointLevel(0), 0);
    // The data range and the Y axis' range.
    s->m_nLevelRangeMode = 0;
    s->RemoveAllDataPoints();
    AddCorner(s, 0, 2.0, 0);
    AddCorner(s, 1, 6.0, 0);
    double lo = 0.0, hi = 0.0;
    s->GetLevelRange(lo, hi);
    EXPECT_DOUBLE_EQ(lo, 2.0);
    EXPECT_DOUBLE_EQ(hi, 6.0);
}

TEST_F(SurfaceFixture, LevelCountIsClamped)
{
    CKTChartSurfaceSeries* s = Add();
    EXPECT_EQ(s->GetLevelCount(), 16);
    const CKTBrush* before = s->GetFillBrush(3);
    s->SetLevelCount(16);
    // Setting the count it already has keeps the brushes, so the pointer stays the same.
    EXPECT_EQ(s->GetFillBrush(3), before);
    s->SetLevelCount(0);
    EXPECT_EQ(s->GetLevelCount(), 1);
    s->SetLevelCount(1000);
    EXPECT_EQ(s->GetLevelCount(), 256);
    // There is one brush more than levels, with indexes from 0 to the count, because a value at
    // the maximum gets the count itself as its level. Indexes beyond either end give null.
    EXPECT_NE(s->GetFillBrush(256), nullptr);
    EXPECT_EQ(s->GetFillBrush(257), nullptr);
    EXPECT_EQ(s->GetBackLineBrush(-1), nullptr);
}

TEST_F(SurfaceFixture, PaletteRunsFollowTheTable)
{
    CKTChartSurfaceSeries* s = Add();
    for (const PaletteCase& c : kPaletteCases) {
        s->m_nColorMode = CKTChartSurfaceSeries::kCustom;
        s->m_arCustomColors.clear();
        // Red rises and blue falls with k, so a wrong palette index shows in the colours. Colour
        // 2, for example, is (0.26, 0.5, 0.38).
        for (int k = 0; k < c.colors; ++k) s->m_arCustomColors.push_back(CKTColor(0.2 + 0.03 * k, 0.5, 0.4 - 0.01 * k));
        // The detour over another count forces the brushes to be rebuilt; setting an unchanged
        // count would keep those of the former palette.
        s->SetLevelCount(c.levels + 1);
        s->SetLevelCount(c.levels);
        for (int i = 0; i <= c.levels; ++i) {
            CKTColor expected = s->m_arCustomColors[c.runs[i][0]];
            // At most one of the two loops runs: for -3 the first runs three times and the second
            // not at all. The steps are applied one after another, as three steps of 0.1 need not
            // equal one of 0.3.
            for (int t = 0; t < -c.runs[i][1]; ++t) expected.MakeDarker(0.1);
            for (int t = 0; t < c.runs[i][1]; ++t) expected.MakeLighter(0.1);
            const CKTBrush* fill = s->GetFillBrush(i);
            ASSERT_NE(fill, nullptr) << c.colors << "/" << c.levels << " " << i;
            EXPECT_NEAR(fill->GetColor().r, expected.r, kTolerance) << c.colors << "/" << c.levels << " " << i;
            EXPECT_NEAR(fill->GetColor().b, expected.b, kTolerance) << c.colors << "/" << c.levels << " " << i;
            ASSERT_NE(s->GetBackFillBrush(i), nullptr);
            // The back side may be as bright as the front, but not brighter.
            EXPECT_LE(s->GetBackFillBrush(i)->GetColor().g, fill->GetColor().g);
        }
    }
}

TEST_F(SurfaceFixture, ShadesAndSpectra)
{
    CKTChartSurfaceSeries* s = Add();
    s->m_nColorMode = CKTChartSurfaceSeries::kSpectrum;
    s->SetLevelCount(4);
    ASSERT_NE(s->GetFillBrush(4), nullptr);
    EXPECT_NE(s->GetFillBrush(0)->GetColor().ToColorRef(), s->GetFillBrush(1)->GetColor().ToColorRef());
    // A spectrum of one level takes the first palette colour.
    s->SetLevelCount(1);
    const CKTBrush* themed[DAVISeriesColors::kBrushCount] = {};
    // Asks the theme for the colours of series 0, the reference for the single level.
    chart.m_Theme.GetSeriesColors(themed, 0, 0);
    ASSERT_NE(themed[0], nullptr);
    ASSERT_NE(s->GetFillBrush(0), nullptr);
    EXPECT_EQ(s->GetFillBrush(0)->GetColor().ToColorRef(), themed[0]->GetColor().ToColorRef());
    s->m_nColorMode = CKTChartSurfaceSeries::kShades;
    s->SetLevelCount(8);
    // Starts below any possible sum, so level 0 passes; after that it holds the sum of the level
    // before. Equal neighbours are allowed, a darker one is not.
    double lighter = -1.0;
    for (int i = 0; i <= 8; ++i) {
        const CKTColor c = s->GetFillBrush(i)->GetColor();
        const double light = c.r + c.g + c.b;
        EXPECT_GE(light, lighter - kTolerance) << i;
        lighter = light;
    }
}

TEST_F(SurfaceFixture, LabelsFollowTheTable)
{
    CKTChartSurfaceSeries* s = Add();
    s->m_nLevelRangeMode = 2;
    for (const LabelCase& c : kLabelCases) {
        // No points are needed, since the labels follow from the custom range and the count alone.
        s->SetLevelCount(c.count);
        s->m_dblCustomMinimum = c.low;
        s->m_dblCustomMaximum = c.high;
        s->m_bRangeLabels = c.ranges;
        CString text;
        s->GetLevelLabel(c.level, text);
        EXPECT_STREQ(static_cast<LPCSTR>(text), c.text);
    }
}

TEST_F(SurfaceFixture, LabelFormatIsOneFloatingConversion)
{
    CKTChartSurfaceSeries* s = Add();
    // The format receives floating-point values, so text, integer, %n and second conversions must
    // be refused. A refused format leaves the former one in place.
    for (const char* bad : {"%s", "%d", "%f %f", "%n", "%.2G%s"}) {
        EXPECT_FALSE(s->SetLevelLabelFormat(bad)) << bad;
        EXPECT_STREQ(static_cast<LPCSTR>(s->GetLevelLabelFormat()), "%.2G");
    }
    ASSERT_TRUE(s->SetLevelLabelFormat("%.1f m"));
    s->m_nLevelRangeMode = 2;
    // Four levels up to 8 are 2 high each, so level 1 runs from 2 to 4. The text around the
    // conversion appears at both ends of the label.
    s->m_dblCustomMaximum = 8.0;
    s->SetLevelCount(4);
    s->m_bRangeLabels = TRUE;
    CString text;
    s->GetLevelLabel(1, text);
    EXPECT_STREQ(static_cast<LPCSTR>(text), "2.0 m - 4.0 m");
}

TEST_F(SurfaceFixture, PointColoursComeFromTheLevelUnlessThePointSetsThem)
{
    CKTChartSurfaceSeries* s = Add();
    s->m_nLevelRangeMode = 2;
    s->m_dblCustomMaximum = 8.0;
    // Levels are 2 high: 3 / 2 = 1.5 gives level 1, the maximum 8 gives level 4, and 1 / 2 = 0.5
    // gives level 0.
    s->SetLevelCount(4);
    AddCorner(s, 0.0, 3.0, 0.0);  // level 1
    AddCorner(s, 1.0, 8.0, 0.0);  // level 4
    auto* own = new CKTChartDataPoint(1.0, CHART_VALUE_Y);
    DAVIChartFormatSeries format;
    format.m_seriesArea.m_brFillColor = CKTBrush(CKTColor(0.2, 0.4, 0.6));
    own->SetOwnFormat(&format);
    s->AddDataPoint(own);  // level 0, its own fill
    const CKTBrush* brushes[DAVISeriesColors::kBrushCount] = {};
    ASSERT_TRUE(s->GetDataPointColors(brushes, 0));
    // The slots are fixed: 0 is the fill, 1 the line and 2 the back fill.
    EXPECT_EQ(brushes[0], s->GetFillBrush(1));
    EXPECT_EQ(brushes[1], s->GetLineBrush(1));
    EXPECT_EQ(brushes[2], s->GetBackFillBrush(1));
    ASSERT_TRUE(s->GetDataPointColors(brushes, 1));
    EXPECT_EQ(brushes[0], s->GetFillBrush(4));
    ASSERT_TRUE(s->GetDataPointColors(brushes, 2));
    ASSERT_NE(brushes[0], nullptr);
    EXPECT_EQ(brushes[0]->GetColor(), CKTColor(0.2, 0.4, 0.6));
    // The point's format replaces only the fill it sets; the line still comes from level 0.
    EXPECT_EQ(brushes[1], s->GetLineBrush(0));
    // The series' own colours come from its format and the theme, never a level.
    ASSERT_TRUE(s->GetDataPointColors(brushes, -1));
    ASSERT_NE(brushes[0], nullptr);
    for (int level = 0; level <= 4; ++level) EXPECT_NE(brushes[0], s->GetFillBrush(level));
    // A series that belongs to no chart has no theme to take its colours from, so the call reports
    // FALSE.
    CKTChartSurfaceSeries alone;
    EXPECT_FALSE(alone.GetDataPointColors(brushes, -1));
}

TEST_F(SurfaceFixture, TheLevelLegendKeepsItsEntries)
{
    CKTChartSurfaceSeries* s = Add();
    // The entry count depends on the chart's type, so the surface type is set before counting.
    chart.m_Category = CKTChartSurfaceSeries::kSurfaceType;
    EXPECT_EQ(s->GetLevelLegendEntryCount(), 0);
    s->AddLegendLevel(CKTRect(0, 10, 0, 10), CKTRect(12, 40, 0, 10), "0 - 2");
    s->AddLegendLevel(CKTRect(0, 10, 12, 22), CKTRect(12, 40, 12, 22), "2 - 4");
    EXPECT_EQ(s->GetLevelLegendEntryCount(), 2);
    // Moves only the rectangles of entry 1; the texts given when the entries were added stay as
    // they are.
    s->SetLevelRects(1, CKTRect(5, 15, 30, 40), CKTRect(17, 45, 30, 40));
    s->SetLevelRects(2, CKTRect(), CKTRect());  // no such entry: nothing
    CKTRect key, label;
    ASSERT_TRUE(s->GetLevelRects(1, key, label));
    EXPECT_EQ(key, CKTRect(5, 15, 30, 40));
    EXPECT_EQ(label, CKTRect(17, 45, 30, 40));
    EXPECT_FALSE(s->GetLevelRects(2, key, label));
    EXPECT_FALSE(s->GetLevelRects(-1, key, label));
    CString text;
    ASSERT_TRUE(s->GetLevelLegendText(0, text));
    EXPECT_STREQ(static_cast<LPCSTR>(text), "0 - 2");
    EXPECT_FALSE(s->GetLevelLegendText(5, text));
    // In a chart of another type the series is one entry.
    chart.m_Category = 1;
    // The two level entries still exist here, but they are not counted while the type differs.
    EXPECT_EQ(s->GetLevelLegendEntryCount(), 1);
    s->ClearLevelLegend();
    // Returning to the surface type shows that the entries are really gone and not just hidden by
    // the other type.
    chart.m_Category = CKTChartSurfaceSeries::kSurfaceType;
    EXPECT_EQ(s->GetLevelLegendEntryCount(), 0);
}

}  // namespace kt_chart_surface_series_test
