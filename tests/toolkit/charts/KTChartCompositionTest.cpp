// The chart as a whole: switching its type, colour indexes, custom colour
// sets, DPI and scale changes, and the small services over its axes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "ChartTestSupport.h"
#include "RecordingGraphicsManager.h"
#include "toolkit/charts/KTBaseChartImpl.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartAxisY.h"
#include "toolkit/charts/KTChartTernaryAxis.h"
#include "toolkit/charts/KTChartBaseEffect.h"
#include "toolkit/charts/KTChartDataPoint.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/visual/KTVisualContainer.h"

namespace {

// A null object gives an empty string, so a missing series or renderer fails the string comparison
// with a readable message instead of crashing the test run.
const char* ClassName(const CObject* object)
{
    return object == nullptr ? "" : object->GetRuntimeClass()->m_lpszClassName;
}

// An effect that does nothing. The tests need it only as an entry in the chart's effect list, to
// see whether a type switch empties that list.
class NoEffect : public CKTChartBaseEffect {
public:
    void OnCalcScreenPoints(CKTGraphicsManager*) override {}
    void OnDraw(CKTGraphicsManager*) override {}
};

// Counts its recalculations.
class CountingEffect : public CKTChartBaseEffect {
public:
    void OnCalcScreenPoints(CKTGraphicsManager*) override { ++calcs; }
    void OnDraw(CKTGraphicsManager*) override {}
    int calcs = 0;
};

// A 400 × 300 chart with three series of three points, drawn into a graphics manager that logs
// text. Series s holds 1 + s, 3 and 2 + s, so S1 is 2, 3, 3. The tests below count on three
// series, on the valid point indexes 0 to 2, and on the chart starting as category 1, type 1.
struct CompositionFixture : ::testing::Test {
    CompositionFixture()
    {
        chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0));
        for (int s = 0; s < 3; ++s) {
            // TRUE makes GetSeries create the series when the index is not there yet, which is how
            // the empty chart gets its three series.
            CKTChartSeries* series = chart.GetSeries(s, TRUE);
            series->m_strName.Format("S%d", s);
            for (double v : {1.0 + s, 3.0, 2.0 + s}) series->AddDataPoint(v);
        }
        gm.BindDC(reinterpret_cast<CDC*>(&gm));  // only compared with null
        gm.BeginDraw();
        // Throws away what binding and BeginDraw logged, so the first Draw of a test returns its
        // own lines and nothing older.
        gm.TakeLog();
    }
    // The primitives drawn, without the resource bookkeeping.
    std::vector<std::string> Draw()
    {
        // OnDraw also lays the chart out when it is dirty. Many tests call Draw for that effect
        // alone, since axis ranges, point positions and a cleared dirty flag are needed before
        // they can check anything.
        chart.OnDraw(&gm, chart.GetRect(), 1);
        std::vector<std::string> drawn;
        for (std::string& line : gm.TakeLog()) {
            // Create and Destroy lines tell when resources are made and freed, not what is
            // painted. Without them two drawings of the same picture can be compared line by line.
            if (!line.starts_with("Destroy") && !line.starts_with("Create")) drawn.push_back(std::move(line));
        }
        return drawn;
    }
    // Flattens the colour indexes into one list in series order: the series' own index, followed
    // by its points' indexes if it colours them one by one. A list as long as the series count
    // therefore means that no series did so.
    std::vector<int> ColorIndexes() const
    {
        std::vector<int> indexes;
        for (int s = 0; s < chart.GetSeriesCount(TRUE); ++s) {
            const CKTChartSeries* series = chart.SeriesAt(s);
            if (series == nullptr) continue;
            indexes.push_back(series->m_nColorIndex);
            if (!series->IsColorEachPoint()) continue;
            for (int p = 0; p < series->GetDataPointCount(); ++p) indexes.push_back(series->GetDataPointColorIndex(p));
        }
        return indexes;
    }

    // Members are destroyed in reverse order, so the chart goes before the graphics manager it was
    // drawn with. Keep `gm` declared first.
    RecordingGraphicsManager gm;
    CKTChartVisualObject chart;
};

}  // namespace

TEST_F(CompositionFixture, ChartTypeSwitchesEverySeriesThroughTheFactory)
{
    struct Row {
        int category;
        const char* seriesClass;
        const char* rendererClass;
        bool xVertical;
        std::vector<int> colorIndexes;  // series, then its points when it colours each
    };
    // The rows run on one chart, so each switch starts from the type the row before left behind,
    // and the three series with their points must survive all six. The order matters: a row with
    // the same category and type as its predecessor would be no switch at all, and the effect
    // added for it would stay. The last row returns to the starting type.
    const Row rows[] = {
        {8, "CKTChartBarSeries", "CKTBarChartImpl", false, {0, 1, 2}},
        {9, "CKTChartBarSeries", "CKTBarChartImpl", true, {0, 1, 2}},
        {28, "CKTChartBarSeries", "CKTBarChartImpl", true, {0, 1, 2}},
        {21, "CKTChartBarSeries", "CKTBarChart3DImpl", false, {0, 1, 2}},
        {2, "CKTChartPieSeries", "CKTPieChartImpl", false, {0, 0, 0}},  // each pie starts again
        {1, "CKTChartLineSeries", "CKTLineChartImpl", false, {0, 1, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.category);
        // Added again for every row because the switch before has emptied the list; otherwise the
        // count of 0 below would prove nothing after the first row.
        chart.AddChartEffect(new NoEffect);
        chart.SetChartType(row.category, 1, FALSE, TRUE);
        EXPECT_EQ(chart.m_Category, row.category);
        ASSERT_EQ(chart.GetSeriesCount(), 3);
        for (int s = 0; s < 3; ++s) {
            const CKTChartSeries* series = chart.SeriesAt(s);
            EXPECT_STREQ(ClassName(series), row.seriesClass);
            EXPECT_STREQ(ClassName(series->GetChartImpl()), row.rendererClass);
            EXPECT_EQ(series->GetDataPointCount(), 3);
        }
        EXPECT_EQ(chart.GetChartAxis(2)->IsVertical() != 0, row.xVertical);
        EXPECT_EQ(chart.GetChartEffects().GetCount(), 0) << "effects removed";
        // The three zeros of the pie row are the indexes of three series, not of one pie's points.
        EXPECT_EQ(ColorIndexes(), row.colorIndexes);
    }
}

TEST_F(CompositionFixture, ChartTypeSwitchClearsTheZoom)
{
    chart.m_bEnableZoom = 1;
    // Lays the axes out first, so that Zoom has a display range to work on. Both asserts that
    // follow make sure there is a saved state for the switch to clear.
    Draw();
    CKTChartAxis* y = chart.GetChartAxis(0);
    ASSERT_TRUE(y->Zoom(1));
    ASSERT_TRUE(y->IsStateSaved());
    chart.SetChartType(8, 1, FALSE, TRUE);
    EXPECT_FALSE(y->IsStateSaved());
}

// A layout of a changed chart brings its effects up to date before the
// owner hears of the layout; an unchanged one leaves them.
TEST_F(CompositionFixture, ALayoutRecalculatesTheEffectsOfAChangedChart)
{
    auto* effect = new CountingEffect;
    chart.AddChartEffect(effect);
    // Marks the chart as changed, which is what makes the first layout recalculate. That layout
    // also clears the flag, so the second call finds nothing to do and the count stays at 1.
    chart.SetDirty(TRUE);
    chart.RecalcLayout(&gm);
    EXPECT_EQ(effect->calcs, 1);
    EXPECT_FALSE(chart.IsDirty());
    chart.RecalcLayout(&gm);
    EXPECT_EQ(effect->calcs, 1);
}

TEST_F(CompositionFixture, ChartTypeUnchangedOrRefusedChangesNothing)
{
    chart.AddChartEffect(new NoEffect);
    // A new chart already has category 1 and type 1, so this asks for what is there. The effect
    // that survives is the sign that the call stopped early.
    chart.SetChartType(1, 1, TRUE, TRUE);
    EXPECT_EQ(chart.GetChartEffects().GetCount(), 1) << "same category and type";

    // The long-data series becomes the fourth, at index 3. It alone is enough to make the whole
    // switch to category 8 fail, including for the three line series that could have followed.
    chart.AddSeries(chart.CreateSeries(14, 1));
    const CKTChartSeries* first = chart.SeriesAt(0);
    chart.SetChartType(8, 1, TRUE, TRUE);
    EXPECT_EQ(chart.m_Category, 1) << "a long-data series refuses";
    EXPECT_EQ(chart.m_Type, 1);
    // Comparing pointers shows that the series was not even rebuilt as the same class; a refused
    // switch must leave the old objects in place.
    EXPECT_EQ(chart.SeriesAt(0), first);
    EXPECT_STREQ(ClassName(chart.SeriesAt(0)), "CKTChartLineSeries");
    EXPECT_STREQ(ClassName(chart.SeriesAt(3)), "CKTChartLongSeries");
    EXPECT_EQ(chart.GetChartEffects().GetCount(), 1);
}

TEST(ChartFactory, CreateSeriesByCategory)
{
    CKTChartVisualObject chart;
    const std::pair<int, const char*> rows[] = {
        {18, "CKTChartDoughnutSeries"}, {19, "CKTChartPieSeries"}, {30, "CKTChartSeries"},
        {14, "CKTChartLongSeries"},     {21, "CKTChartBarSeries"}, {24, "CKTChartAreaSeries"},
    };
    // CreateSeries hands back a series that is not yet in the chart. The caller owns it until
    // AddSeries, so these tests delete it themselves.
    for (const auto& [category, className] : rows) {
        CKTChartSeries* series = chart.CreateSeries(category, 1);
        EXPECT_STREQ(ClassName(series), className) << category;
        delete series;
    }
}

// Each kind's default animation: lines and areas wipe in (grow in 3-D),
// pies sweep, pyramids and funnels fade, polar series grow, stock series
// wipe; kinds that cannot animate values do nothing.
TEST(ChartFactory, EachKindHasItsDefaultAnimation)
{
    CKTChartVisualObject chart;
    // Each pair is a category and the style number expected for it. Lines (1) and pies (2) share
    // style 4, their 3-D relatives such as 23 and 24 get 2, the fading kinds 4 and 6 get 3, and
    // the long-data series (14) gets 1, which stands for no animation.
    const std::pair<int, int> rows[] = {{1, 4},  {23, 2}, {11, 4}, {24, 2}, {2, 4},  {17, 4}, {4, 3},
                                        {6, 3},  {16, 2}, {20, 4}, {12, 4}, {13, 2}, {8, 2},  {14, 1}};
    for (const auto& [category, style] : rows) {
        CKTChartSeries* series = chart.CreateSeries(category, 1);
        EXPECT_EQ(series->GetDefaultAnimationStyle(), style) << category;
        delete series;
    }
}

// A new series takes the chart's label and marker defaults (ternary
// series keep their own markers), and a history spans the desktop's width.
TEST(ChartFactory, NewSeriesTakeTheChartsDefaults)
{
    // Fixes the desktop at 640 pixels wide for the whole test. The history series at the end takes
    // its point count from that width, so without this object the expected 640 would depend on the
    // machine.
    marlevo::testkit::HeadlessDesktop desktop(640, 480);
    CKTChartVisualObject chart;
    // These settings are meant to differ from what a series makes for itself, so that a value
    // taken from the chart can be told from one that was there already.
    chart.m_dataLabelOptions.m_bShowDataLabel = TRUE;
    chart.m_dataLabelOptions.m_bDrawLabelArea = FALSE;
    chart.m_dataLabelOptions.m_bDrawLeaderLine = FALSE;
    chart.m_dataLabelOptions.m_dblAngle = 120.0;
    chart.m_markerOptions.m_shape = 2;
    chart.m_markerOptions.m_nSize = 11;
    struct Row {
        int category;
        BOOL shown;
        double angle;   // -1: left as the series made it
        int markerSize; // -1: left as the series made it
    };
    // Default-constructed options stand for the series' own values. The cases further down, where
    // the chart's settings must not be taken over, compare against them.
    const DAVIChartDataLabelOptions own;
    const Row rows[] = {{1, TRUE, 120.0, 11}, {8, TRUE, 120.0, 11}, {20, TRUE, 120.0, -1}};
    for (const Row& row : rows) {
        CKTChartSeries* series = chart.CreateSeries(row.category, 1);
        const DAVIChartDataLabelOptions& label = series->m_format.m_dataLabelFormat.m_options;
        EXPECT_EQ(label.m_bShowDataLabel, row.shown) << row.category;
        EXPECT_FALSE(label.m_bDrawLabelArea) << row.category;
        EXPECT_FALSE(label.m_bDrawLeaderLine) << row.category;
        EXPECT_DOUBLE_EQ(label.m_dblAngle, row.angle) << row.category;
        const DAVIChartMarkerOptions& marker = series->m_format.m_markerFormat.m_options;
        // The ternary row has no known marker size to expect, so the test asks only that the
        // chart's 11 was not copied.
        if (row.markerSize < 0) {
            EXPECT_NE(marker.m_nSize, 11) << row.category;
        } else {
            EXPECT_EQ(marker.m_shape, 2) << row.category;
            EXPECT_EQ(marker.m_nSize, row.markerSize) << row.category;
        }
        delete series;
    }
    // Labels off: the leader-line flags and the angle stay the series' own;
    // an unset angle never replaces the series'.
    chart.m_dataLabelOptions.m_bShowDataLabel = FALSE;
    CKTChartSeries* quiet = chart.CreateSeries(1, 1);
    EXPECT_FALSE(quiet->m_format.m_dataLabelFormat.m_options.m_bShowDataLabel);
    EXPECT_EQ(quiet->m_format.m_dataLabelFormat.m_options.m_bDrawLeaderLine, own.m_bDrawLeaderLine);
    delete quiet;
    chart.m_dataLabelOptions.m_bShowDataLabel = TRUE;
    // The marker value for an unset angle must not be copied as if it were an angle; the new
    // series is expected to keep its default while it still takes the other label settings.
    chart.m_dataLabelOptions.m_dblAngle = DAVIChartDataLabelOptions::kAngleNotSet;
    CKTChartSeries* unsetAngle = chart.CreateSeries(1, 1);
    EXPECT_DOUBLE_EQ(unsetAngle->m_format.m_dataLabelFormat.m_options.m_dblAngle, own.m_dblAngle);
    delete unsetAngle;

    CKTChartSeries* history = chart.CreateSeries(15, 1);
    EXPECT_STREQ(ClassName(history), "CKTChartHistoricalLineSeries");
    EXPECT_EQ(history->GetDataPointCount(), 640);
    delete history;
}

TEST(ChartColorIndexes, PieSeriesStartAgainAndPointColouredSeriesTakeOnePerPoint)
{
    CKTChartVisualObject pies;
    // The category is written straight to the field while the chart has no series, so there is
    // nothing to convert and GetSeries then creates series of this kind.
    pies.m_Category = 2;
    for (int s = 0; s < 2; ++s) {
        CKTChartSeries* series = pies.GetSeries(s, TRUE);
        for (double v : {1.0, 2.0, 3.0}) series->AddDataPoint(v);
    }
    pies.UpdateSeriesColorIndexes(FALSE);
    for (int s = 0; s < 2; ++s) {
        const CKTChartSeries* series = pies.SeriesAt(s);
        EXPECT_EQ(series->m_nColorIndex, 0) << s;
        // Both pies use 0, 1, 2 for their points. Had the count run on through the chart, the
        // second pie would begin at 3.
        for (int p = 0; p < 3; ++p) EXPECT_EQ(series->GetDataPointColorIndex(p), p) << s;
    }

    CKTChartVisualObject lines;
    CKTChartSeries* coloured = lines.GetSeries(0, TRUE);
    coloured->m_bVaryColors = 1;
    for (double v : {1.0, 2.0, 3.0, 4.0, 5.0}) coloured->AddDataPoint(v);
    // Colours by point but has no points. It must still use up one index, or it would share its
    // colour with the series after it.
    CKTChartSeries* empty = lines.GetSeries(1, TRUE);
    empty->m_bVaryColors = 1;
    CKTChartSeries* plain = lines.GetSeries(2, TRUE);
    // The running index goes 0 to 4 for the five points, 5 for the empty series and 6 for the
    // plain one, which leaves 7 as the next free index. The return value of 3 matches the number
    // of series, not the indexes used.
    EXPECT_EQ(lines.UpdateSeriesColorIndexes(FALSE), 3);
    EXPECT_EQ(coloured->m_nColorIndex, 0);
    EXPECT_EQ(coloured->GetDataPointColorIndex(4), 4);
    EXPECT_EQ(empty->m_nColorIndex, 5) << "after the five points";
    EXPECT_EQ(plain->m_nColorIndex, 6) << "the empty series took one";
    EXPECT_EQ(lines.m_nNextColorIndex, 7);
}

TEST(ChartColorSets, EdgeCases)
{
    CKTChartVisualObject chart;
    EXPECT_FALSE(chart.SetCurrentState(0, FALSE)) << "no sets";
    chart.SetStateCount(3);
    ASSERT_EQ(chart.GetStateCount(), 3);
    chart.SetStateCount(0);
    chart.SetStateCount(-2);
    EXPECT_EQ(chart.GetStateCount(), 3) << "0 and negative counts do nothing";

    // Red marks the third set, so that it can be recognised after its index changes. The next
    // lines check it twice: in the active colours once it is selected, and at index 1 once set 0
    // is gone.
    chart.m_arCustomThemes[2]->m_brChartFillColor.SetColor(CKTColor(1.0, 0.0, 0.0));
    ASSERT_TRUE(chart.SetCurrentState(2, FALSE));
    EXPECT_EQ(chart.m_Theme.m_colors.m_brChartFillColor.GetColor(), CKTColor(1.0, 0.0, 0.0));
    EXPECT_FALSE(chart.RemoveState(2)) << "the current set";
    // With three sets the valid indexes are 0 to 2, so 3 is one past the end and is refused
    // without changing the count.
    EXPECT_FALSE(chart.RemoveState(3));
    // Removing a set below the active one moves the later sets down by one. The active index must
    // follow from 2 to 1, or the chart would point at a different set, or past the end.
    EXPECT_TRUE(chart.RemoveState(0));
    EXPECT_EQ(chart.GetColorThemeIndex(), 1) << "the same set stays active";
    EXPECT_EQ(chart.m_arCustomThemes[1]->m_brChartFillColor.GetColor(), CKTColor(1.0, 0.0, 0.0));

    chart.SetStateCount(1);
    EXPECT_EQ(chart.GetStateCount(), 1);

    CKTChartVisualObject fresh;
    // The index 7 names no set in a chart that has none. The call still succeeds, and the result 1
    // is the index of the copy, not the new count of 2.
    EXPECT_EQ(fresh.AddState(7), 1) << "a default set first, then a copy of set 0";
    EXPECT_EQ(fresh.GetStateCount(), 2);
}

TEST(ChartColorSets, EditModeSavesTheActiveColoursBeforeSwitching)
{
    CKTVisualContainer container;
    auto* chart = new CKTChartVisualObject;
    ASSERT_TRUE(container.Add(chart, TRUE));
    chart->SetStateCount(2);
    chart->m_arCustomThemes[0]->m_brChartFillColor.SetColor(CKTColor(0.0, 0.0, 1.0));
    ASSERT_TRUE(chart->SetCurrentState(0, FALSE));
    // Changes the colours in use, not the stored set 0, which is still blue. The two differ from
    // here on, and that difference shows whether a switch writes the active colours back.
    chart->m_Theme.m_colors.m_brChartFillColor.SetColor(CKTColor(0.0, 1.0, 0.0));  // edited

    container.SetEditMode(TRUE);
    ASSERT_TRUE(chart->SetCurrentState(1, FALSE));
    // Set 0 went from blue to green, so the switch to set 1 first stored the edited colours in the
    // set being left.
    EXPECT_EQ(chart->m_arCustomThemes[0]->m_brChartFillColor.GetColor(), CKTColor(0.0, 1.0, 0.0));

    container.SetEditMode(FALSE);
    chart->m_arCustomThemes[1]->m_brChartFillColor.SetColor(CKTColor(0.0, 0.0, 1.0));
    // The same situation without edit mode: stored set 1 is blue and the active fill is white.
    // After the switch the set must still be blue, so the white is simply dropped.
    chart->m_Theme.m_colors.m_brChartFillColor.SetColor(CKTColor(1.0, 1.0, 1.0));
    ASSERT_TRUE(chart->SetCurrentState(0, FALSE));
    EXPECT_EQ(chart->m_arCustomThemes[1]->m_brChartFillColor.GetColor(), CKTColor(0.0, 0.0, 1.0))
        << "not saved outside edit mode";
}

TEST(ChartColorSets, ReloadKeepsACustomInterlaceColour)
{
    for (BOOL custom : {TRUE, FALSE}) {
        CKTChartVisualObject chart;
        chart.m_dataTableFormat.m_bCustomInterlaceColor = custom;
        chart.m_dataTableFormat.m_brInterlaceColor.SetColor(CKTColor(0.5, 0.5, 0.5));
        chart.ReloadColorTheme();
        // Reloading empties the interlace brush unless it is marked as custom, hence the negation:
        // custom TRUE expects a brush that is not empty, custom FALSE an empty one.
        EXPECT_EQ(chart.m_dataTableFormat.m_brInterlaceColor.IsEmpty(), !custom) << custom;
    }
}

namespace {

// Finds the title's font size in a drawing log, or returns 0.0 when no title was drawn, which then
// fails the size comparison in the test.
double TitleFontSize(const std::vector<std::string>& log)
{
    for (const std::string& line : log) {
        char family[64] = {};
        double size = 0.0;
        if (line.rfind("DrawText \"Title\"", 0) != 0) continue;
        // The font family and size follow the closing bracket of the text rectangle. If there is
        // no bracket, npos + 1 wraps to 0 and the scan starts at the beginning of the line, where
        // the second word is not a number, so the line is passed over.
        const size_t after = line.find(']');
        // Both fields must be read for the line to count. The family is read as one word of at
        // most 63 characters, which leaves room in the buffer for the terminating null.
        if (std::sscanf(line.c_str() + after + 1, " %63s %lf", family, &size) == 2) return size;
    }
    return 0.0;
}

}  // namespace

TEST_F(CompositionFixture, DoublingTheDpiRescalesEveryFormatOnceAndBackRestoresThePicture)
{
    chart.m_strChartTitle = "Title";
    CKTChartSeries* series = chart.SeriesAt(0);
    const CKTChartAxis* y = chart.GetChartAxis(0);
    // The sizes are read before the DPI change, so the checks below compare with the chart's own
    // starting values rather than with fixed numbers.
    const float labelText = series->m_format.m_dataLabelFormat.m_textFormat.GetSize();
    const float axisText = y->m_axisLabelsFormat.m_textFormat.GetSize();
    const auto at96 = Draw();
    ASSERT_DOUBLE_EQ(TitleFontSize(at96), 18.0);

    // The ratio is the new DPI over 96: 192 / 96 = 2 in both directions.
    chart.OnDpiChanged(192);
    EXPECT_EQ(chart.GetDPI(), 192);
    const CKTSize doubled(2.0, 2.0);
    EXPECT_EQ(chart.GetScaleRatio(), doubled);
    // The formats keep their own copy of the ratio, so a format left out when the chart passes it
    // on would be drawn at the old size. The list holds pointers, taken after the change, and a
    // failure prints the position in this list. A new format that scales with the chart belongs
    // here too.
    const CKTSize* scales[] = {
        &chart.m_titleFormat.m_szScaleRatio,
        &chart.m_legendAreaFormat.m_szScaleRatio,
        &chart.m_plotAreaFormat.m_szScaleRatio,
        &chart.m_chartAreaFormat.m_szScaleRatio,
        &y->m_axisLineFormat.m_szScaleRatio,
        &y->m_majorGridLineFormat.m_szScaleRatio,
        &y->m_minorGridLineFormat.m_szScaleRatio,
        &y->m_axisLabelsFormat.m_szScaleRatio,
        &series->m_format.m_seriesArea.m_outlineFormat.m_szScaleRatio,
        &series->m_format.m_markerFormat.m_szScaleRatio,
        &series->m_format.m_dataLabelFormat.m_szScaleRatio,
    };
    for (size_t i = 0; i < std::size(scales); ++i) EXPECT_EQ(*scales[i], doubled) << i;
    EXPECT_FLOAT_EQ(series->m_format.m_dataLabelFormat.m_textFormat.GetSize(), 2.0f * labelText);
    EXPECT_FLOAT_EQ(y->m_axisLabelsFormat.m_textFormat.GetSize(), 2.0f * axisText);
    const auto at192 = Draw();
    // The title goes from 18 to 36 points. If the ratio were applied both to the stored size and
    // again while drawing, it would come out as 72.
    EXPECT_DOUBLE_EQ(TitleFontSize(at192), 36.0) << "scaled once";

    chart.OnDpiChanged(96);
    EXPECT_EQ(chart.GetScaleRatio(), CKTSize(1.0, 1.0));
    // The whole log has to match the first one as text, so even a small rounding left over from
    // scaling up and down would show here.
    EXPECT_EQ(Draw(), at96);
}

// The layout measures an upright name with its own 20-point font and
// padding (the recording manager's characters are half the size wide),
// and the name is drawn in that font.
TEST_F(CompositionFixture, TheAxisNameIsMeasuredAndDrawnWithItsOwnFormat)
{
    CKTChartAxis* y = chart.GetChartAxis(0);
    y->m_bDisplayAxisName = 1;
    y->m_strAxisName = "Load";
    const CKTSize pad = y->m_axisNameFormat.m_szContentPadding;
    const auto drawn = Draw();
    // "Load" has four characters, each half of 20 points wide, so the text is 4 × 10 = 40 long and
    // 20 high. Written upright the two change places: 20 goes into the width and 40 into the
    // height, each with the padding on both sides.
    EXPECT_NEAR(y->GetNameRect().Width(), 20.0 + 2.0 * pad.cx - 1.0, 1e-9) << "a pixel off the plot edge";
    EXPECT_DOUBLE_EQ(y->GetNameRect().Height(), 40.0 + 2.0 * pad.cy);
    const auto name = std::find_if(drawn.begin(), drawn.end(),
                                   [](const std::string& line) { return line.starts_with("DrawText \"Load\""); });
    ASSERT_NE(name, drawn.end());
    // The log writes the font size between spaces after the family name, so this finds the
    // 20-point font without depending on the rest of the line.
    EXPECT_NE(name->find(" 20 "), std::string::npos) << *name;
}

TEST_F(CompositionFixture, AnUnchangedDpiChangesNothing)
{
    const auto before = Draw();
    // The first drawing has cleared the flag, so if it were set after the next call, that call
    // would have set it.
    ASSERT_FALSE(chart.IsDirty());
    chart.OnDpiChanged(96);
    EXPECT_FALSE(chart.IsDirty());
    EXPECT_EQ(chart.GetScaleRatio(), CKTSize(1.0, 1.0));
    EXPECT_EQ(Draw(), before);
}

TEST(ChartAxisCompactMode, ScalesAndRestoresTheLabelsAndTheName)
{
    CKTChartVisualObject chart;
    CKTChartAxis* axis = chart.GetChartAxis(0);
    const float size = axis->m_axisLabelsFormat.m_textFormat.GetSize();
    const float nameSize = axis->m_axisNameFormat.m_textFormat.GetSize();
    struct Row {
        double factor;
        float scale;
    };
    // Factor 0 stands for the default scale of two thirds. Both rows use the same axis, so the
    // second also depends on the first having restored the sizes fully.
    for (const Row& row : {Row{0.5, 0.5f}, Row{0.0, static_cast<float>(2.0 / 3.0)}}) {
        axis->SetCompactMode(TRUE, row.factor);
        EXPECT_FLOAT_EQ(axis->m_axisLabelsFormat.m_textFormat.GetSize(), size * row.scale) << row.factor;
        EXPECT_FLOAT_EQ(axis->m_axisNameFormat.m_textFormat.GetSize(), nameSize * row.scale) << row.factor;
        EXPECT_EQ(axis->m_axisLabelsFormat.m_szContentPadding, CKTSize(2.0, 0.0));
        // A second call while the mode is on must be ignored. If it scaled again, the size would
        // shrink to a quarter of the current one and the original could be lost.
        axis->SetCompactMode(TRUE, 0.25);
        EXPECT_FLOAT_EQ(axis->m_axisLabelsFormat.m_textFormat.GetSize(), size * row.scale) << "already on";
        // When the mode is switched off the factor plays no part: the saved sizes come back, and
        // the vertical padding returns from 0 to 2.
        axis->SetCompactMode(FALSE, 0.0);
        EXPECT_FLOAT_EQ(axis->m_axisLabelsFormat.m_textFormat.GetSize(), size);
        EXPECT_FLOAT_EQ(axis->m_axisNameFormat.m_textFormat.GetSize(), nameSize);
        EXPECT_EQ(axis->m_axisLabelsFormat.m_szContentPadding, CKTSize(2.0, 2.0));
    }
}

// The axis name has its own format: a 20-point font written upright on
// vertical axes (ternary sides level), scaled with the chart, made smaller
// in thumbnail mode (also on an axis added while it is on), and measured
// for the layout with its own font and padding.
TEST(ChartAxisName, HasItsOwnFormat)
{
    CKTChartVisualObject chart;
    struct Row {
        int id;
        double angle;
    } rows[] = {{0, 90.0}, {1, 90.0}, {2, 0.0}, {3, 0.0}, {4, 0.0}};
    for (const Row& row : rows) {
        const CKTChartAxis* axis = chart.GetChartAxis(row.id);
        ASSERT_NE(axis, nullptr) << row.id;
        EXPECT_FLOAT_EQ(axis->m_axisNameFormat.m_textFormat.GetSize(), 20.0f) << row.id;
        EXPECT_DOUBLE_EQ(axis->m_axisNameFormat.m_textFormat.GetAngle(), row.angle) << row.id;
    }
    CKTChartAxis* y = chart.GetChartAxis(0);
    // The name's angle follows the axis direction, 90 when vertical and 0 when level, so two swaps
    // must end where they began.
    y->SwapDirection();
    EXPECT_DOUBLE_EQ(y->m_axisNameFormat.m_textFormat.GetAngle(), 0.0);
    y->SwapDirection();
    EXPECT_DOUBLE_EQ(y->m_axisNameFormat.m_textFormat.GetAngle(), 90.0);
    const CKTChartTernaryAxis side(9, 0, nullptr);  // the B side, on the left
    EXPECT_DOUBLE_EQ(side.m_axisNameFormat.m_textFormat.GetAngle(), 0.0);

    chart.OnDpiChanged(192);
    EXPECT_EQ(y->m_axisNameFormat.m_szScaleRatio, CKTSize(2.0, 2.0));
    // Back to a ratio of 1 before the thumbnail checks, whose expected sizes are for an unscaled
    // chart.
    chart.OnDpiChanged(96);

    chart.m_dblThumbnailFontScale = 0.5;
    chart.SetThumbnailMode(TRUE, 0);
    // Thumbnail mode multiplies by the font scale set above: 20 × 0.5 = 10 for the name and 12 ×
    // 0.5 = 6 for the labels.
    EXPECT_FLOAT_EQ(y->m_axisNameFormat.m_textFormat.GetSize(), 10.0f);
    EXPECT_FLOAT_EQ(y->m_axisLabelsFormat.m_textFormat.GetSize(), 6.0f);
    auto* added = new CKTChartAxisY(-1, 0, nullptr);
    // The axis is created with id -1, and AddAxis returns the id it gets in the chart, which must
    // lie above 10.
    const int addedId = chart.AddAxis(added);
    ASSERT_GT(addedId, 10);
    EXPECT_TRUE(added->m_bThumbnailMode);
    EXPECT_FLOAT_EQ(added->m_axisNameFormat.m_textFormat.GetSize(), 10.0f);
    chart.SetThumbnailMode(FALSE, 0);
    EXPECT_FLOAT_EQ(y->m_axisNameFormat.m_textFormat.GetSize(), 20.0f);
    // The added axis was never at full size inside this chart. It must reach 12 points all the
    // same, so it has to be shrunk through the same mode switch as the others and not merely given
    // small fonts.
    EXPECT_FLOAT_EQ(added->m_axisLabelsFormat.m_textFormat.GetSize(), 12.0f);
}


TEST_F(CompositionFixture, ShowAxisAndSwapAxesDirection)
{
    EXPECT_FALSE(chart.ShowAxis(5, TRUE, TRUE)) << "no axis 5";
    // Clears the dirty flag, so that the check after the second ShowAxis shows that this call set
    // it.
    Draw();
    ASSERT_TRUE(chart.ShowAxis(1, TRUE, TRUE));
    EXPECT_TRUE(chart.GetChartAxis(1)->m_bAlwaysVisible);
    EXPECT_TRUE(chart.IsDirty());

    chart.SwapAxesDirection(TRUE);
    EXPECT_TRUE(chart.GetChartAxis(2)->IsVertical());
    EXPECT_FALSE(chart.GetChartAxis(0)->IsVertical());
    EXPECT_TRUE(chart.GetChartAxis(3)->IsVertical()) << "2-D: every axis";

    CKTChartVisualObject chart3D;
    // Only the category field is changed here. It is enough for SwapAxesDirection to treat the
    // chart as 3-D and leave axis 3 alone.
    chart3D.m_Category = 21;
    chart3D.SwapAxesDirection(FALSE);
    EXPECT_TRUE(chart3D.GetChartAxis(2)->IsVertical());
    EXPECT_FALSE(chart3D.GetChartAxis(0)->IsVertical());
    EXPECT_FALSE(chart3D.GetChartAxis(3)->IsVertical()) << "3-D: axes 0, 2 and 4 only";
}

// Each row gives values in the order Y, X and the index of a point, and names the place on the
// axes where the point should land. The expected place is given in axis values and turned into
// pixels by the axes themselves, so the table does not depend on the layout.
TEST_F(CompositionFixture, ValueToScreenPointTable)
{
    CKTChartSeries* series = chart.SeriesAt(1);
    CKTChartAxis* x = chart.GetChartAxis(2);
    CKTChartAxis* y = chart.GetChartAxis(0);
    enum Setup { kPlain, kIndexed, kVertical, kSkipEmpty };
    struct Row {
        const char* name;
        Setup setup;
        std::vector<CKTChartValue> values;
        int point;
        bool empty;
        double xValue, yValue;  // expected values on the axes; NAN: (0, 0)
        bool swapped;
    };
    const CKTChartValue none;
    const Row rows[] = {
        {"X given", kPlain, {2.0, 3.0}, 0, false, 3.0, 2.0, false},
        {"X from index + 1", kPlain, {2.0}, 1, false, 2.0, 2.0, false},
        {"empty X from index + 1", kPlain, {2.0, none}, 2, false, 3.0, 2.0, false},
        {"indexed X axis", kIndexed, {2.0}, 1, false, 1.0, 2.0, false},
        {"vertical X axis", kVertical, {2.0, 3.0}, 0, false, 3.0, 2.0, true},
        {"empty Y kept", kPlain, {none}, 0, false, 1.0, 0.0, false},
        {"empty Y skipped", kSkipEmpty, {none}, 0, true, NAN, NAN, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each setup is undone at the end of the loop body, because all rows share the chart.
        // Swapping the axes twice gives the starting direction again.
        if (row.setup == kVertical) chart.SwapAxesDirection(TRUE);
        if (row.setup == kSkipEmpty) series->SetIgnoreEmptyValues(1, FALSE);
        // Indexed mode needs both sides: the axis must point to the series and the series must
        // have the mode on. Point 1 then stands at 1, where the plain axis puts it at index + 1 =
        // 2.
        if (row.setup == kIndexed) {
            x->m_pIndexedSeries = series;
            series->SetIndexMode(TRUE);
        }
        chart.SetDirty(TRUE);
        Draw();
        if (row.setup == kIndexed) ASSERT_TRUE(x->IsIndexedSeriesMode());
        // Starts as TRUE so that the rows expecting a non-empty point show that the call itself
        // wrote FALSE.
        BOOL empty = TRUE;
        const CKTPoint point = chart.ValueToScreenPoint(row.values, row.point, empty, series);
        EXPECT_EQ(empty != 0, row.empty);
        if (std::isnan(row.xValue)) {
            EXPECT_EQ(point.x, 0.0);
            EXPECT_EQ(point.y, 0.0);
        } else {
            const double along = x->ValueToPoint(row.xValue);
            const double across = y->ValueToPoint(row.yValue);
            // With swapped axes the X axis runs vertically, so the position along it is found in
            // the point's y and the Y value's position in its x.
            EXPECT_DOUBLE_EQ(row.swapped ? point.y : point.x, along);
            EXPECT_DOUBLE_EQ(row.swapped ? point.x : point.y, across);
        }
        if (row.setup == kVertical) chart.SwapAxesDirection(TRUE);
        if (row.setup == kSkipEmpty) series->SetIgnoreEmptyValues(0, FALSE);
        if (row.setup == kIndexed) {
            series->SetIndexMode(FALSE);
            x->m_pIndexedSeries = nullptr;
        }
    }
    BOOL empty = FALSE;
    EXPECT_EQ(chart.ValueToScreenPoint({2.0}, 0, empty, nullptr).x, 0.0) << "no series, no axes";
}

// On an X axis placed by the points' own X values the given X is taken as
// it is; a point without one stands at its index + 1 all the same.
TEST_F(CompositionFixture, ValueToScreenPointOnAValueAxis)
{
    for (int s = 0; s < 3; ++s) {
        CKTChartSeries* series = chart.SeriesAt(s);
        // Gives all points of all series an X value of their own: 0.5, 2.5 and 4.5. This is what
        // turns the X axis into a value axis, which the assert after the drawing confirms.
        for (int i = 0; i < series->GetDataPointCount(); ++i)
            series->SetValue(i, CKTChartValue(0.5 + 2.0 * i), CHART_VALUE_X);
    }
    Draw();
    const CKTChartSeries* series = chart.SeriesAt(1);
    const CKTChartAxis* x = chart.GetChartAxis(2);
    const CKTChartAxis* y = chart.GetChartAxis(0);
    ASSERT_TRUE(x->IsValueAxis());
    const struct {
        std::vector<CKTChartValue> values;
        int point;
        double xValue;
    } rows[] = {{{2.0, 2.5}, 0, 2.5}, {{2.0}, 2, 3.0}, {{2.0, CKTChartValue()}, 3, 4.0}};
    for (const auto& row : rows) {
        BOOL empty = TRUE;
        const CKTPoint point = chart.ValueToScreenPoint(row.values, row.point, empty, series);
        EXPECT_FALSE(empty);
        EXPECT_DOUBLE_EQ(point.x, x->ValueToPoint(row.xValue)) << row.xValue;
        EXPECT_DOUBLE_EQ(point.y, y->ValueToPoint(2.0));
    }
}

TEST_F(CompositionFixture, ValueToScreenPointIn3DClampsAndTakesTheDepthFromTheSeries)
{
    // The switch replaces the series objects, so the series and its depth axis are fetched after
    // it, not before.
    chart.SetChartType(21, 1, FALSE, TRUE);
    CKTChartAxis* y = chart.GetChartAxis(0);
    ASSERT_TRUE(y->SetDisplayRange(0.0, 4.0, 1.0));
    // Without this flag the fixed range 0 to 4 would not hold the values back. With it, 9 is
    // placed at 4 and -3 at 0.
    y->m_bClampToFixedRange = 1;
    Draw();
    const CKTChartSeries* series = chart.SeriesAt(2);
    // Index 2 of a series' axes is the depth axis. It is asked for through the series, while the Y
    // axis comes from the chart.
    const CKTChartAxis* z = series->GetAxis(2);
    ASSERT_NE(z, nullptr);
    struct Row {
        std::vector<CKTChartValue> values;
        double yValue, zValue;
    };
    const Row rows[] = {
        {{9.0}, 4.0, 3.0},             // clamped to the fixed maximum; depth from the series' place
        {{-3.0}, 0.0, 3.0},            // to the fixed minimum
        {{2.0, 1.0, 1.5}, 2.0, 1.5},   // its own depth
    };
    for (const Row& row : rows) {
        BOOL empty = TRUE;
        const CKTPoint point = chart.ValueToScreenPoint(row.values, 0, empty, series);
        EXPECT_FALSE(empty);
        EXPECT_DOUBLE_EQ(point.y, y->ValueToPoint(row.yValue)) << row.yValue;
        EXPECT_DOUBLE_EQ(point.z, z->ValueToPoint(row.zValue)) << row.zValue;
    }
}

// Without a Z value the depth is one more than the series' place, except
// for a stacked series in a chart whose series do not share one row: then
// one more than the row its stack group stands in.
TEST_F(CompositionFixture, ValueToScreenPointTakesTheDepthRowOfAStackedSeries)
{
    const struct {
        const char* name;
        int type;
        int rowMode;  // 0 the series decide, 1 one shared row, 2 a row each
        int lastGroup;
        double zValue;  // of the third series
    } rows[] = {
        {"clustered, rows of their own", 1, 0, 0, 3.0},
        {"clustered, one shared row", 1, 1, 0, 3.0},
        {"stacked, one group in its own row", 2, 2, 0, 1.0},
        {"stacked, the last in a second group", 2, 2, 1, 2.0},
        {"stacked, one shared row", 2, 1, 1, 3.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        chart.SetChartType(21, row.type, FALSE, TRUE);
        chart.GetDiagram3D()->m_depthRowMode = row.rowMode;
        // Fetched anew in every round, since the type switch above may have replaced the series
        // objects.
        CKTChartSeries* series = chart.SeriesAt(2);
        series->m_nStackGroupId = row.lastGroup;
        // The row mode and the group were written straight to their fields, so the chart has to be
        // told that its layout is out of date before it is drawn.
        chart.SetDirty(TRUE);
        Draw();
        const CKTChartAxis* z = series->GetAxis(2);
        ASSERT_NE(z, nullptr);
        BOOL empty = TRUE;
        const CKTPoint point = chart.ValueToScreenPoint({2.0}, 1, empty, series);
        EXPECT_FALSE(empty);
        EXPECT_DOUBLE_EQ(point.z, z->ValueToPoint(row.zValue));
        // The series' own points stand in the same place.
        EXPECT_DOUBLE_EQ(series->GetScreenPoint(1, 0).z, z->ValueToPoint(row.zValue));
    }
}

TEST_F(CompositionFixture, PerPointSettersWriteOnlyThePointsOwnFormat)
{
    CKTChartSeries* series = chart.SeriesAt(0);
    DAVIChartMarkerOptions marker;
    marker.m_shape = 4;
    marker.m_nSize = 11;
    struct Row {
        const char* name;
        // The setters are wrapped in functions that take the point index, so one loop can try each
        // on a real point and on a missing one. They capture `series` and `marker` by reference
        // and are used only while both exist.
        std::function<BOOL(int)> set;
        std::function<bool(const DAVIChartFormatSeries&)> written;
        // The angle, the label's visibility and the marker mark the chart as changed; the two
        // flags do not. None of the five asks for a redraw, so that is left to the caller.
        bool dirties;
    };
    const Row rows[] = {
        {"angle", [&](int i) { return series->SetDataLabelAngle(120.0, i); },
         [](const DAVIChartFormatSeries& f) { return f.m_dataLabelFormat.m_options.m_dblAngle == 120.0; }, true},
        {"show label", [&](int i) { return series->ShowDataLabel(TRUE, i); },
         [](const DAVIChartFormatSeries& f) { return f.m_dataLabelFormat.m_options.m_bShowDataLabel != 0; }, true},
        {"marker", [&](int i) { return series->SetMarkerOptions(marker, i); },
         [](const DAVIChartFormatSeries& f) { return f.m_markerFormat.m_options.m_nSize == 11; }, true},
        {"line flag", [&](int i) { return series->SetDataLabelLineFlag(FALSE, i); },
         [](const DAVIChartFormatSeries& f) { return f.m_dataLabelFormat.m_options.m_bDrawLeaderLine == 0; }, false},
        {"box flag", [&](int i) { return series->SetDataLabelBoxFlag(FALSE, i); },
         [](const DAVIChartFormatSeries& f) { return f.m_dataLabelFormat.m_options.m_bDrawLabelArea == 0; }, false},
    };
    for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        Draw();
        ASSERT_FALSE(chart.IsDirty());
        const int redraws = chart.GetRedrawRequestCount();
        // Five rows are spread over three points: rows 0 and 3 use point 0, rows 1 and 4 point 1,
        // and row 2 point 2. Rows on the same point check different fields, so they do not disturb
        // each other.
        ASSERT_TRUE(row.set(i % 3));
        EXPECT_TRUE(row.written(*series->GetDataPointFormat(i % 3)));
        EXPECT_FALSE(row.written(series->m_format)) << "the series format stays";
        EXPECT_EQ(chart.IsDirty() != 0, row.dirties);
        EXPECT_EQ(chart.GetRedrawRequestCount(), redraws) << "no redraw";
        // The points end at index 2. The setter has to report failure for 7 rather than fall back
        // to the series format.
        EXPECT_FALSE(row.set(7)) << "no such point";
    }
}

namespace {

// What the test renderer's markers left in the log for one series: each
// call's text rectangle and brush, in drawing order.
std::vector<std::string> Calls(const std::vector<std::string>& log, const std::string& what)
{
    std::vector<std::string> found;
    for (const std::string& line : log) {
        // The closing quote is part of the prefix, so "draw A" does not also match "draw all A",
        // which a later test counts separately.
        if (line.rfind("DrawText \"" + what + "\"", 0) == 0) found.push_back(line);
    }
    return found;
}

// Two series whose test renderers log their calls. Only the first has a shadow, so the second
// shows what a series without one looks like in the same drawing.
struct ShadowFixture : ::testing::Test {
    ShadowFixture()
    {
        chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0));
        shadowed = AddTestSeries(chart, "A", {1.0, 3.0, 2.0});
        plain = AddTestSeries(chart, "B", {2.0, 1.0, 4.0});
        shadowed->m_format.m_shadow.m_shadowType = 1;
        shadowed->m_format.m_shadow.m_nAngle = 30;
        shadowed->m_format.m_shadow.m_nDistance = 4;
        gm.BindDC(reinterpret_cast<CDC*>(&gm));
        gm.BeginDraw();
    }
    std::vector<std::string> Draw()
    {
        // The tests change fields directly between drawings, which does not mark the chart by
        // itself. The old log is then emptied so that calls are counted for this one drawing.
        chart.SetDirty(TRUE);
        gm.TakeLog();
        chart.OnDraw(&gm, chart.GetRect(), 1);
        return gm.TakeLog();
    }
    RecordingGraphicsManager gm;
    CKTChartVisualObject chart;
    CKTChartSeries* shadowed = nullptr;
    CKTChartSeries* plain = nullptr;
};

}  // namespace

TEST_F(ShadowFixture, ASeriesWithAShadowDrawsOnceMoreInShadowModeFirst)
{
    const auto log = Draw();
    for (const char* what : {"draw A", "markers A"}) {
        SCOPED_TRACE(what);
        const auto calls = Calls(log, what);
        ASSERT_EQ(calls.size(), 2u);
        // The shadow's offset comes from distance 4 at 30 degrees: 4 × cos 30 = 3.4641 across and
        // 4 × sin 30 = 2 upwards, which is negative on the screen.
        EXPECT_NE(calls[0].find("[3.4641,-2 3.4641,-2]"), std::string::npos) << calls[0];
        // An opacity of 0.65 is what a shadow that is 35 percent transparent leaves.
        EXPECT_NE(calls[0].find("solid(#A9A9A9) o=0.65"), std::string::npos) << calls[0];
        EXPECT_NE(calls[1].find("[0,0 0,0]"), std::string::npos) << calls[1];
        EXPECT_NE(calls[1].find("solid(#000000) o=1"), std::string::npos) << calls[1] << " shadow mode off again";
    }
    EXPECT_EQ(Calls(log, "draw B").size(), 1u);
    EXPECT_FALSE(gm.IsShadowMode());
}

namespace {

// Notes whether each error-bar call came in shadow mode.
class ErrorBarSpy : public TestChartImpl {
public:
    // The vector is borrowed, not copied, so it must exist for as long as the renderer can be
    // asked to draw.
    explicit ErrorBarSpy(std::vector<std::string>* log) : TestChartImpl(log), m_calls(log) {}
    void OnDrawDiagramErrorBars(CKTGraphicsManager* gm, const CKTRect&, CKTChartSeries*) override
    {
        m_calls->push_back(gm->IsShadowMode() ? "bars in shadow" : "bars");
    }

private:
    std::vector<std::string>* m_calls;
};

}  // namespace

TEST_F(ShadowFixture, NoShadowWhereTheSeriesMayNotCastOne)
{
    struct Row {
        const char* name;
        std::function<void()> setup;
        const char* what;
        size_t calls;
        const char* firstFill;  // the first call's brush
    };
    // Where two calls are expected the first is the shadow, so `firstFill` is its colour: lighter
    // on a dark background, fainter in a half-opaque theme. Where one call is expected it is the
    // series itself in plain black.
    const Row rows[] = {
        {"dark background", [&] { chart.m_Theme.m_colors.m_brChartFillColor.SetColor(CKTColor(0.1, 0.1, 0.1)); },
         "draw A", 2, "solid(#323232) o=0.65"},
        {"half-opaque theme", [&] { chart.m_Theme.SetOpacity(0.5); }, "draw A", 2, "solid(#A9A9A9) o=0.33"},
        {"thumbnail", [&] { chart.SetThumbnailMode(TRUE, 0); }, "draw A", 1, "solid(#000000) o=1"},
        {"fading in", [&] {
             shadowed->m_nAnimationStyle = 3;
             shadowed->m_bAnimationRunning = 1;
         }, "draw A", 1, "solid(#000000)"},
        {"3-D series", [&] { chart.m_Category = 21; }, "draw all A", 1, "solid(#000000) o=1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Puts back everything the setups can change before the next one runs, so the rows do not
        // build on each other and can be reordered.
        chart.m_Category = 1;
        chart.SetThumbnailMode(FALSE, 0);
        chart.m_Theme.SetTheme(0);
        chart.m_Theme.SetOpacity(1.0);
        shadowed->m_nAnimationStyle = 0;
        shadowed->m_bAnimationRunning = 0;
        row.setup();
        const auto calls = Calls(Draw(), row.what);
        ASSERT_EQ(calls.size(), row.calls);
        EXPECT_NE(calls[0].find(row.firstFill), std::string::npos) << calls[0];
    }
}

TEST_F(ShadowFixture, PieSeriesAndErrorBarsIn3DCastNoneMarkersIn3DDo)
{
    CKTChartSeries* pie = chart.CreateSeries(2, 1);
    chart.AddSeries(pie);
    pie->m_strName = "P";
    pie->AddDataPoint(1.0);
    // The test renderer makes the pie's drawing countable. One call, in spite of the shadow type
    // set below, means that the shadow pass was left out.
    pie->SetChartImpl(new TestChartImpl);
    pie->m_format.m_shadow.m_shadowType = 1;
    EXPECT_FALSE(pie->HasShadow());
    EXPECT_EQ(Calls(Draw(), "draw P").size(), 1u);

    std::vector<std::string> bars;
    shadowed->SetChartImpl(new ErrorBarSpy(&bars));
    // The plot area was worked out by the Draw call above; the drawing methods called directly
    // from here on need that rectangle.
    CKTRect plot = chart.m_rectPlotArea;
    chart.OnDrawErrorBars(&gm, plot);
    EXPECT_EQ(bars, (std::vector<std::string>{"bars in shadow", "bars"})) << "2-D";
    bars.clear();
    // Changing just the category makes the same series and renderer count as 3-D, so the missing
    // shadow pass is due to that and nothing else.
    chart.m_Category = 21;
    chart.OnDrawErrorBars(&gm, plot);
    EXPECT_EQ(bars, std::vector<std::string>{"bars"}) << "3-D";

    gm.TakeLog();
    chart.OnDrawSeriesMarkers(&gm, plot);
    const auto markers = Calls(gm.TakeLog(), "markers A");
    ASSERT_EQ(markers.size(), 2u) << "3-D markers keep their shadow";
    EXPECT_NE(markers[0].find("solid(#A9A9A9) o=0.65"), std::string::npos) << markers[0];
}

TEST(ChartSeriesShadow, AngleAndTransparency)
{
    CKTChartVisualObject chart;
    struct Row {
        int category;
        int angle;
        int transparency;
        double opacity;
        double expectedAngle;
        int expectedTransparency;
    };
    // An angle of -1 asks for the automatic one, which is 315 for category 1 and 45 for category
    // 11; 0 is a real angle and is kept. The theme's opacity enters the transparency: 65 percent
    // at half opacity leaves 32.5, so 67.5 is transparent, and the half is dropped to give 67.
    const Row rows[] = {
        {1, -1, 35, 1.0, 315.0, 35}, {11, -1, 35, 1.0, 45.0, 35}, {1, 10, 35, 0.5, 10.0, 67}, {1, 0, 0, 1.0, 0.0, 0},
    };
    for (const Row& row : rows) {
        CKTChartSeries* series = chart.CreateSeries(row.category, 1);
        // The series has to join the chart, because the opacity used for its transparency is that
        // of the chart's theme.
        chart.AddSeries(series);
        series->m_format.m_shadow.m_nAngle = row.angle;
        series->m_format.m_shadow.m_nTransparency = row.transparency;
        chart.m_Theme.SetOpacity(row.opacity);
        EXPECT_DOUBLE_EQ(series->GetShadowAngle(), row.expectedAngle) << row.category << " " << row.angle;
        EXPECT_EQ(series->GetShadowTransparency(), row.expectedTransparency) << row.opacity;
    }
}

TEST(ChartColorSets, TheBaseThemeOperationsReachTheSets)
{
    CKTChartVisualObject chart;
    // The calls go through the base class, so this checks that its general theme operations end up
    // in the chart's own list of sets. Two sets and one added give index 2; removing set 0 then
    // moves the active one to 1.
    CKTBaseVisualObject& base = chart;
    base.SetColorThemeCount(2);
    EXPECT_EQ(chart.GetStateCount(), 2);
    EXPECT_EQ(base.AddColorTheme(1), 2);
    ASSERT_TRUE(base.SelectColorTheme(2, FALSE));
    EXPECT_EQ(chart.GetColorThemeIndex(), 2);
    EXPECT_FALSE(base.RemoveColorTheme(2));
    EXPECT_TRUE(base.RemoveColorTheme(0));
    EXPECT_EQ(chart.GetColorThemeIndex(), 1);
}

TEST(ChartColorSets, OnlyAThemeThatFollowsTheLookChangesWithIt)
{
    for (BOOL follows : {FALSE, TRUE}) {
        CKTChartVisualObject chart;
        chart.m_Theme.m_bVisualManagerColors = follows;
        chart.m_Theme.m_colors.m_brChartFillColor.SetColor(CKTColor(0.2, 0.4, 0.6));
        const int redraws = chart.GetRedrawRequestCount();
        chart.OnChangeVisualManager();
        // The two sides agree when the colour is kept and the theme does not follow, or when it is
        // replaced and the theme does. A theme that stays as it is must not cause a redraw either.
        EXPECT_EQ(chart.m_Theme.m_colors.m_brChartFillColor.GetColor() == CKTColor(0.2, 0.4, 0.6), !follows) << follows;
        EXPECT_EQ(chart.GetRedrawRequestCount() - redraws, follows ? 1 : 0);
    }
}
