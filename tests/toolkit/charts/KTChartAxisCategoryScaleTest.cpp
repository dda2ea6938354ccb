// The scale of a horizontal axis on a laid-out chart: categories that switch
// to numeric units when they outnumber half the pixels, the fixed interval
// width at two pixel densities, a zoomed date range, a secondary axis
// without series, and the label-fit retry with labels the chart measures.
#include <gtest/gtest.h>

#include <cmath>

#include "AxisTestSupport.h"
#include "RecordingGraphicsManager.h"
#include "toolkit/charts/KTChartAxisX.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

// A plot 300 pixels wide and 300 high.
const CKTRect kSquarePlot(100.0, 400.0, 50.0, 350.0);

// A chart whose primary axes are placed on the plot.
class PlacedAxes : public testing::Test {
protected:
    void SetUp() override
    {
        chart.m_rectChartArea = CKTRect(0.0, 600.0, 0.0, 400.0);
        x = chart.GetChartAxis(2);
        y = chart.GetChartAxis(0);
        Place();
    }
    void Place()
    {
        y->CalcAxisPos(kSquarePlot);
        x->CalcAxisPos(kSquarePlot);
    }
    CKTChartSeries* AddCategories(int count)
    {
        CKTChartSeries* series = chart.GetSeries(chart.GetSeriesCount(TRUE), TRUE);
        for (int i = 0; i < count; ++i) series->AddDataPoint(1.0 + i % 7);
        return series;
    }

    CKTChartVisualObject chart;
    CKTChartAxis* x = nullptr;
    CKTChartAxis* y = nullptr;
};

// Lets the test measure labels as the layout pass does.
class MeasuringChart : public CustomRangeChart {
public:
    void MeasureWith(CKTGraphicsManager* gm) { m_pLayoutGM = gm; }
};

}  // namespace

TEST_F(PlacedAxes, CategoriesOutnumberingHalfThePixelsSwitchToNumericUnits)
{
    struct Row {
        int categories;
        BOOL scaled;
    } rows[] = {{100, FALSE}, {400, TRUE}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.categories);
        while (chart.GetSeriesCount(TRUE) > 0) chart.RemoveSeries(0, TRUE);
        AddCategories(row.categories);
        ASSERT_TRUE(x->CalcMinMaxValues());
        Place();
        ASSERT_EQ(x->GetPlotAreaRect().Width(), 300.0);
        x->CalcMajorMinorUnits(nullptr);
        auto* categories = static_cast<CKTChartAxisX*>(x);
        EXPECT_EQ(categories->AreCategoriesScaled(), row.scaled);
        if (row.scaled) {
            // A nice unit of several categories; the intervals fit the labels.
            EXPECT_GT(x->GetMajorUnit(), 1.0);
            EXPECT_LE(x->GetMajorIntervalCount(), 300 / 16);
            EXPECT_LE(x->GetMinDisplayedValue(), 1.0);
            EXPECT_GE(x->GetMaxDisplayedValue(), row.categories);
            EXPECT_FALSE(x->IsDisplayDataBetweenTickMarks());
        } else {
            EXPECT_EQ(x->GetMajorUnit(), 1.0);
            EXPECT_EQ(x->GetMajorIntervalCount(), row.categories);
            EXPECT_TRUE(x->IsDisplayDataBetweenTickMarks());
        }
    }
}

TEST_F(PlacedAxes, FixedIntervalWidthCountsTheIntervalsValuesArePlacedIn)
{
    CKTChartSeries* series = chart.GetSeries(0, TRUE);
    for (int i = 0; i < 50; ++i) series->AddDataPoint(1.0 + i % 7, i, nullptr);
    for (const double ratio : {1.0, 1.25, 1.5}) {  // 96, 120 and 144 dots per inch
        SCOPED_TRACE(ratio);
        chart.SetScaleRatio(CKTSize(ratio, ratio));
        x->SetFixedIntervalWidth(20, 1);
        ASSERT_TRUE(x->CalcMinMaxValues());
        Place();
        x->CalcMajorMinorUnits(nullptr);
        const int count = x->GetNumberOfUnitsToDisplay(-1);
        const double start = x->GetAxisStart().x, length = std::fabs(x->GetAxisSize());
        const double low = x->GetMinDisplayedValue();
        int whole = 0;
        while (x->ValueToPoint(low + whole + 1.0, TRUE) - start <= length + 1e-9) ++whole;
        EXPECT_EQ(count, whole);
        EXPECT_EQ(count, static_cast<int>(length / (20.0 * ratio)));
    }
}

TEST_F(PlacedAxes, AZoomedDateRangeCountsItsDays)
{
    constexpr double kDay = 45000.0;
    CKTChartSeries* series = chart.GetSeries(0, TRUE);
    for (int d = 0; d < 100; ++d) series->AddDataPoint(1.0 + d % 5, kDay + d, nullptr);
    x->m_bFormatAsDate = 1;
    ASSERT_TRUE(x->CalcMinMaxValues());
    Place();
    ASSERT_LT(x->GetNumberOfUnitsToDisplay(-1), 100 + 1);
    x->SetMinDisplayedValue(kDay + 10.0, TRUE);
    ASSERT_TRUE(x->SetMaxDisplayedValue(kDay + 40.0, TRUE));
    ASSERT_TRUE(x->IsFixedDisplayRange());
    ASSERT_TRUE(x->CalcMinMaxValues());
    EXPECT_EQ(x->GetNumberOfUnitsToDisplay(-1), 30);  // the span over the one-day distance
}

TEST_F(PlacedAxes, ASecondaryXAxisWithoutSeriesShowsThePrimarysScale)
{
    CKTChartAxis* top = chart.GetChartAxis(3);
    ASSERT_NE(top, nullptr);
    top->m_bAlwaysVisible = 1;
    CKTChartSeries* series = chart.GetSeries(0, TRUE);
    for (int d = 0; d < 6; ++d) series->AddDataPoint(2.0 * d, 10.0 + 3.5 * d, nullptr);
    x->m_strDataFormat = "%.2f";
    ASSERT_TRUE(x->CalcMinMaxValues());
    x->CalcMajorMinorUnits(nullptr);
    ASSERT_TRUE(x->IsValueAxis());
    EXPECT_FALSE(top->CalcMinMaxValues());
    top->CalcAxisPos(kSquarePlot);
    top->CalcMajorMinorUnits(nullptr);
    EXPECT_TRUE(top->IsValueAxis());
    EXPECT_EQ(top->GetMinDisplayedValue(), x->GetMinDisplayedValue());
    EXPECT_EQ(top->GetMaxDisplayedValue(), x->GetMaxDisplayedValue());
    EXPECT_EQ(top->GetMajorUnit(), x->GetMajorUnit());
    EXPECT_EQ(top->GetMajorIntervalCount(), x->GetMajorIntervalCount());
    EXPECT_EQ(top->m_strDataFormat, x->m_strDataFormat);
    EXPECT_GT(top->GetMaxDisplayedValue(), top->GetMinDisplayedValue());
}

// 0..97 on 300 pixels starts with nine intervals of the default label size
// and the unit 20 over six. Labels the chart measures 40 high do not fit six
// (300 - 40 < 6 * 1.2 * 40 - 1): the scale is computed once more with five,
// which gives the unit 50 over three intervals; small labels keep six.
TEST(KTChartAxisLabelFit, TheRetryRunsOnceWithLabelsTheChartMeasures)
{
    struct Row {
        float fontSize;
        double labelHeight;  // as measured: the font size
        double major;
        int count;
    } rows[] = {{12.0f, 12.0, 20.0, 6}, {40.0f, 40.0, 50.0, 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fontSize);
        MeasuringChart chart;
        RecordingGraphicsManager gm;
        chart.MeasureWith(&gm);
        chart.m_rectChartArea = CKTRect(0.0, 600.0, 0.0, 400.0);
        chart.m_high = 97.0;
        CKTChartAxis* y = chart.GetChartAxis(0);
        y->m_axisLabelsFormat.m_textFormat.SetFontSize(row.fontSize);
        y->CalcAxisPos(kSquarePlot);
        chart.GetChartAxis(2)->CalcAxisPos(kSquarePlot);
        ASSERT_EQ(std::fabs(y->GetAxisSize()), 300.0);
        ASSERT_TRUE(y->CalcMinMaxValues());
        y->CalcMajorMinorUnits(nullptr);
        EXPECT_EQ(y->GetMaxLabelSize().cy, row.labelHeight);
        EXPECT_EQ(y->GetMajorUnit(), row.major);
        EXPECT_EQ(y->GetMajorIntervalCount(), row.count);
        chart.MeasureWith(nullptr);
    }
}
