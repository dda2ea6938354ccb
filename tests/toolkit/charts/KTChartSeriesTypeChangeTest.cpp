// Chart type changes of a series: the allowed changes, changes in place and
// changes that replace the series by one of another kind.
#include <gtest/gtest.h>

#include <vector>

#include "RecordingGraphicsManager.h"
#include "toolkit/charts/KTBaseChartImpl.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartTrendFormula.h"
#include "toolkit/charts/KTChartVirtualFormula.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

// What ChangeChartType hands back: the same series changed, a new series in its slot, the same
// series unchanged, or nullptr with the old series still in place and unchanged.
enum Outcome { kInPlace, kReplaced, kRefused, kNull };

// Every series starts with the values 3, 5 and 4. The largest is in the middle, so one number, 5,
// serves both for the value at index 1 and for the maximum. Only the storage differs between the
// two branches.
CKTChartSeries* AddSeries(CKTChartVisualObject& chart, int type, bool optimized)
{
    CKTChartSeries* series = chart.CreateSeries(type, 1);
    EXPECT_GE(chart.AddSeries(series), 0);
    const std::vector<double> values = {3.0, 5.0, 4.0};
    if (optimized)
        series->AddDataPointsOptimized(values);
    else
        series->AddDataPoints(values);
    return series;
}

CKTChartValue Halved(double x, CKTChartSeries*, int64_t)
{
    // Rises steadily, so over a range from 0 to 8 the largest value is 4, at the right end.
    return CKTChartValue(x / 2.0);
}

const char* ClassName(const CObject* object)
{
    // A null object gives an empty string, so EXPECT_STREQ reports a mismatch where a null pointer
    // would otherwise be followed.
    return object == nullptr ? "" : object->GetRuntimeClass()->m_lpszClassName;
}

// A chart that has no series kind for the pyramid types.
class CNoPyramidChart : public CKTChartVisualObject {
public:
    CKTChartSeries* CreateSeries(int category, int type) override
    {
        // The matrix below shows that a change from type 1 to 17 is normally allowed, so with this
        // chart the refusal comes only from the missing new series.
        if (category == 17) return nullptr;
        return CKTChartVisualObject::CreateSeries(category, type);
    }
};

}  // namespace

// The requested grouping isn't always kept: types 3 and 25 end with 1 although 2 and 3 were asked
// for, while 9 and 11 keep 2. An equal class name doesn't mean a change in place either, since
// going from 8 to 21 makes a new CKTChartBarSeries with another renderer. Optimized storage
// narrows the choice: type 1 may still become 8 or 11, but asking for 2 or 30 returns nullptr.
TEST(KTChartSeriesTypeChange, Matrix)
{
    struct Row {
        int from;
        bool optimized;
        int to;
        int grouping;
        Outcome outcome;
        int typeAfter;
        int groupingAfter;
        const char* seriesClass;
        const char* rendererClass;
    } rows[] = {
        {2, false, 3, 2, kInPlace, 3, 1, "CKTChartPieSeries", "CKTPieChartImpl"},
        {3, false, 2, 1, kInPlace, 2, 1, "CKTChartPieSeries", "CKTPieChartImpl"},
        {2, false, 17, 1, kReplaced, 17, 1, "CKTChartDoughnutSeries", "CKTDoughnutChartImpl"},
        {8, false, 9, 2, kInPlace, 9, 2, "CKTChartBarSeries", "CKTBarChartImpl"},
        {8, false, 21, 1, kReplaced, 21, 1, "CKTChartBarSeries", "CKTBarChart3DImpl"},
        {1, false, 11, 2, kReplaced, 11, 2, "CKTChartAreaSeries", "CKTAreaChartImpl"},
        {11, false, 23, 1, kReplaced, 23, 1, "CKTChartLineSeries", "CKTLineChart3DImpl"},
        {1, false, 1, 2, kInPlace, 1, 2, "CKTChartLineSeries", "CKTLineChartImpl"},
        {1, false, 25, 3, kReplaced, 25, 1, "CKTChartSurfaceSeries", "CKTSurfaceChart3DImpl"},
        {14, false, 1, 1, kRefused, 14, 1, "CKTChartLongSeries", "CKTLongDataChartImpl"},
        {16, false, 1, 1, kRefused, 16, 1, "CKTChartPolarSeries", "CKTPolarChartImpl"},
        {20, false, 1, 1, kRefused, 20, 1, "CKTChartTernarySeries", "CKTLineChartImpl"},
        {1, false, 27, 1, kRefused, 1, 1, "CKTChartLineSeries", "CKTLineChartImpl"},
        {1, false, 12, 1, kRefused, 1, 1, "CKTChartLineSeries", "CKTLineChartImpl"},
        {1, true, 2, 1, kNull, 1, 1, "CKTChartLineSeries", "CKTLineChartImpl"},
        {1, true, 30, 1, kNull, 1, 1, "CKTChartLineSeries", "CKTLineChartImpl"},
        {1, true, 11, 1, kReplaced, 11, 1, "CKTChartAreaSeries", "CKTAreaChartImpl"},
        {1, true, 8, 1, kReplaced, 8, 1, "CKTChartBarSeries", "CKTBarChartImpl"},
        {1, false, 10, 1, kReplaced, 10, 1, "CKTChartHistogramSeries", "CKTHistogramChartImpl"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.from << (r.optimized ? " optimized" : "") << " -> " << r.to);
        CKTChartVisualObject chart;
        CKTChartSeries* series = AddSeries(chart, r.from, r.optimized);
        series->m_strName = "Sales";
        // The slot and the renderer are noted before the change. Once a series has been replaced,
        // its old pointer is only compared and never followed.
        const int slot = chart.FindSeriesIndex(series);
        // The query must agree with the outcome: it says no both for a change that returns the old
        // series and for one that returns nullptr.
        EXPECT_EQ(series->CanChangeChartType(r.to), r.outcome == kInPlace || r.outcome == kReplaced);
        const CKTBaseChartImpl* rendererBefore = series->GetChartImpl();

        CKTChartSeries* result = series->ChangeChartType(r.to, r.grouping);
        if (r.outcome == kNull) {
            EXPECT_EQ(result, nullptr);
            // The old series stands in for the missing result, so the checks below also prove that
            // it was left as it was.
            result = series;
        } else if (r.outcome == kReplaced) {
            // Fatal, because the lines after this branch read through the result.
            ASSERT_NE(result, nullptr);
            EXPECT_NE(result, series);
        } else {
            EXPECT_EQ(result, series);
        }
        EXPECT_EQ(chart.SeriesAt(slot), result);
        EXPECT_EQ(chart.GetSeriesCount(), 1);
        EXPECT_EQ(result->GetChartType(), r.typeAfter);
        EXPECT_EQ(result->GetGrouping(), r.groupingAfter);
        EXPECT_STREQ(ClassName(result), r.seriesClass);
        EXPECT_STREQ(ClassName(result->GetChartImpl()), r.rendererClass);
        // A new type needs a new renderer even when the series object stays. The row from 1 to 1
        // changes only the grouping and is left out.
        if (r.outcome == kInPlace && r.from != r.to) {
            EXPECT_NE(result->GetChartImpl(), rendererBefore);
        }
        // The data and texts survive every outcome.
        ASSERT_EQ(result->GetDataPointCount(), 3);
        EXPECT_DOUBLE_EQ(result->GetValue(1, 0).value, 5.0);
        EXPECT_EQ(result->HasOptimizedStorage(), r.optimized);
        EXPECT_STREQ(static_cast<const char*>(result->m_strName), "Sales");
        // Polar series stand on the polar axes, ternary ones on the triangle's.
        const int xId = r.typeAfter == 16 ? 7 : r.typeAfter == 20 ? 8 : 2;
        const int yId = r.typeAfter == 16 ? 6 : r.typeAfter == 20 ? 9 : 0;
        EXPECT_EQ(result->GetAxis(0), chart.GetChartAxis(xId));
        EXPECT_EQ(result->GetAxis(1), chart.GetChartAxis(yId));
        // The maximum must be known right after the replacement, without a layout in between. The
        // check is limited to plain storage and grouping 1.
        if (r.outcome == kReplaced && !r.optimized && r.groupingAfter == 1) {
            EXPECT_DOUBLE_EQ(result->GetMaxValue(0).value, 5.0);
        }
    }
}

TEST(KTChartSeriesTypeChange, WithoutAChartNothingChanges)
{
    CKTChartSeries series(nullptr, 1, 1);
    EXPECT_EQ(series.ChangeChartType(11, 1), nullptr);
    EXPECT_EQ(series.GetChartType(), 1);
    // GetChartImpl only reports a renderer and creates none, while EnsureChartImpl makes the one
    // that fits the type, even without a chart.
    EXPECT_EQ(series.GetChartImpl(), nullptr);
    EXPECT_STREQ(ClassName(series.EnsureChartImpl()), "CKTLineChartImpl");
}

TEST(KTChartSeriesTypeChange, BarDirectionFlipsTheAxesOnlyWhenNeeded)
{
    CKTChartVisualObject chart;
    CKTChartSeries* series = AddSeries(chart, 8, false);
    CKTChartAxis* x = chart.GetChartAxis(2);
    CKTChartAxis* y = chart.GetChartAxis(0);
    // The starting directions are recorded rather than assumed; the test only needs the two axes
    // to differ. Type 9 flips both of them and type 8 flips them back.
    const BOOL xVertical = x->IsVertical();
    const BOOL yVertical = y->IsVertical();
    ASSERT_NE(xVertical, yVertical);
    ASSERT_EQ(series->ChangeChartType(9, 1), series);
    EXPECT_EQ(x->IsVertical(), !xVertical);
    EXPECT_EQ(y->IsVertical(), !yVertical);
    ASSERT_EQ(series->ChangeChartType(8, 1), series);
    EXPECT_EQ(x->IsVertical(), xVertical);
    EXPECT_EQ(y->IsVertical(), yVertical);
    // A new kind out of an upright type sets the axes back upright-free.
    ASSERT_EQ(series->ChangeChartType(9, 1), series);
    // This change replaces the series, so the old pointer isn't used again. The axes must turn
    // back here too, or the line would be drawn on the flipped axes left by type 9.
    CKTChartSeries* line = series->ChangeChartType(1, 1);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(x->IsVertical(), xVertical);
    EXPECT_EQ(y->IsVertical(), yVertical);
}

TEST(KTChartSeriesTypeChange, ARefusedKindRestoresTypeAndGrouping)
{
    CNoPyramidChart chart;
    CKTChartSeries* series = AddSeries(chart, 1, false);
    CKTBaseChartImpl* renderer = series->GetChartImpl();
    // Both the type and the grouping differ from the current ones, so each has to be put back. The
    // caller gets the old series, not nullptr, and the unchanged renderer pointer shows that it
    // wasn't rebuilt.
    EXPECT_EQ(series->ChangeChartType(17, 2), series);
    EXPECT_EQ(series->GetChartType(), 1);
    EXPECT_EQ(series->GetGrouping(), 1);
    EXPECT_EQ(series->GetChartImpl(), renderer);
}

// The negative-values option goes with a change of kind.
TEST(KTChartSeriesTypeChange, TheNegativeOptionGoesToTheNewKind)
{
    CKTChartVisualObject chart;
    CKTChartSeries* pie = AddSeries(chart, 2, false);
    ASSERT_TRUE(pie->IsNegativeSkipped());
    // FALSE is the opposite of what a series of type 2 starts with, so it stands for a deliberate
    // choice, and the new series must carry it on.
    pie->m_bSkipNegative = FALSE;
    CKTChartSeries* bubble = pie->ChangeChartType(13, 1);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->GetChartType(), 13);
    EXPECT_FALSE(bubble->IsNegativeSkipped());
    // A line turned into a pie keeps the option's default: negatives left out.
    CKTChartSeries* line = AddSeries(chart, 1, false);
    // The line reports FALSE too, but the series of type 2 made from it reports TRUE, so a plain
    // copy of the flag during the change would break this case.
    EXPECT_FALSE(line->IsNegativeSkipped());
    CKTChartSeries* second = line->ChangeChartType(2, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsNegativeSkipped());
}

TEST(KTChartSeriesTypeChange, FormulaAndIndexedAxisMoveToTheNewSeries)
{
    CKTChartVisualObject chart;
    CKTChartSeries* input = AddSeries(chart, 1, false);
    CKTChartSeries* trend = chart.CreateSeries(1, 1);
    ASSERT_GE(chart.AddSeries(trend), 0);
    auto* formula = new CKTChartTrendFormula;
    formula->AddInputSeries(input);
    trend->SetFormula(formula);
    // Index mode also records the series on the X axis. That pointer has to move when the series
    // is replaced, or the axis would keep pointing at the old one.
    input->SetIndexMode(TRUE);
    ASSERT_EQ(chart.GetChartAxis(2)->m_pIndexedSeries, input);

    CKTChartSeries* area = input->ChangeChartType(11, 1);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(chart.GetChartAxis(2)->m_pIndexedSeries, area);
    EXPECT_TRUE(area->IsIndexMode());

    CKTChartSeries* trendArea = trend->ChangeChartType(11, 1);
    ASSERT_NE(trendArea, nullptr);
    // The formula moves as the same object, and the link runs both ways: the new series holds the
    // formula and the formula names the new series as its parent.
    EXPECT_EQ(trendArea->GetAnyFormula(), formula);
    EXPECT_EQ(formula->m_pParentSeries, trendArea);
    EXPECT_TRUE(trendArea->IsTrendSeries());
}

// Here it is the input that is replaced, not the series that owns the formula. The formula keeps
// pointers to its inputs, so the entry must be exchanged, with the count staying at one.
TEST(KTChartSeriesTypeChange, FormulasReadTheReplacingSeries)
{
    CKTChartVisualObject chart;
    CKTChartSeries* input = AddSeries(chart, 1, false);
    CKTChartSeries* trend = chart.CreateSeries(1, 1);
    ASSERT_GE(chart.AddSeries(trend), 0);
    auto* formula = new CKTChartTrendFormula;
    formula->AddInputSeries(input);
    trend->SetFormula(formula);
    CKTChartSeries* area = input->ChangeChartType(11, 1);
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(formula->GetInputSeriesCount(), 1);
    EXPECT_EQ(formula->GetInputSeries(0), area);
    formula->Calculate();  // reads the live series
}

TEST(KTChartSeriesTypeChange, AVirtualSeriesStaysVirtual)
{
    CKTChartVisualObject chart;
    // The chart needs an area before the layout at the end of the test can compute the curve.
    chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0));
    CKTChartSeries* line = chart.CreateSeries(1, 1);
    ASSERT_GE(chart.AddSeries(line), 0);
    auto* formula = new CKTChartVirtualFormula;
    formula->m_pfnCallback = Halved;
    formula->m_dblRangeMin = 0.0;
    formula->m_dblRangeMax = 8.0;
    line->SetFormula(formula);
    ASSERT_TRUE(line->IsVirtualSeries());

    CKTChartSeries* area = line->ChangeChartType(11, 1);
    ASSERT_NE(area, nullptr);
    ASSERT_NE(area, line);
    EXPECT_TRUE(area->IsVirtualSeries());
    EXPECT_EQ(area->GetAnyFormula(), formula);
    EXPECT_EQ(formula->m_pParentSeries, area);
    // -1 means that no point was added: the replacement still takes its values from the callback.
    EXPECT_EQ(area->AddDataPoint(1.0), -1);  // still computed, not stored
    // Its curve is computed for the new series when the chart is laid out.
    RecordingGraphicsManager gm;
    // The chart is laid out before its series. The maximum of 4 is the callback's value at the
    // range end, 8 / 2, so both the callback and the range have reached the new series.
    chart.RecalcLayout(&gm);
    chart.RecalcSeriesLayout(&gm, TRUE);
    EXPECT_GT(area->GetDataPointCount(), 2);
    EXPECT_DOUBLE_EQ(area->GetMaxValue(CHART_VALUE_Y).value, 4.0);
}
