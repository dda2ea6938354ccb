// Error bars of a series: attaching, their values and ranges, screen ends,
// drawing with caps, type changes and data changes; the series' value
// animation stepped by hand; series hit tests of points and labels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ChartTestSupport.h"
#include "RecordingGraphicsManager.h"
#include "SeriesDrawSupport.h"
#include "toolkit/charts/DAVIChartHitInfo.h"
#include "toolkit/charts/KTBarChartImpl.h"
#include "toolkit/charts/KTBaseChartImpl.h"
#include "toolkit/charts/KTChartBaseFormula.h"
#include "toolkit/charts/KTChartAxisX.h"
#include "toolkit/charts/KTChartBarSeries.h"
#include "toolkit/charts/KTChartDataPoint.h"
#include "toolkit/charts/KTChartErrorBarsSeries.h"
#include "toolkit/charts/KTChartLineSeries.h"
#include "toolkit/charts/KTChartPolarSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

// Bars from value - spread to value + spread for each input point; a
// reference value when one is asked for.
class SpreadFormula : public CKTChartBaseFormula {
    // An object made through the run-time class starts with the default spread of 2 and no
    // reference, so a copy made that way needs CopyFrom to bring over the values a test has set.
    DECLARE_DYNCREATE(SpreadFormula)

public:
    // Works by appending one point to the parent for each input point, so point i of the bars
    // belongs to point i of the input. Nothing is cleared here, so that pairing holds only if the
    // parent has no points on entry.
    void Calculate() override
    {
        CKTChartSeries* input = GetInputSeries(0);
        if (input == nullptr || m_pParentSeries == nullptr) return;
        auto* bars = dynamic_cast<CKTChartErrorBarsSeries*>(m_pParentSeries);
        // A reference of 0 means that none was asked for, so 0 itself cannot be used as a
        // reference value.
        if (bars != nullptr && m_reference != 0.0) bars->GetReferencePoint().SetValue(CKTChartValue(m_reference), 0);
        for (int i = 0; i < input->GetDataPointCount(); ++i) {
            // The point is added even when the input value is empty. Leaving it out would shift
            // the later bars onto the wrong points.
            auto* point = new CKTChartDataPoint;
            const CKTChartValue v = input->GetValue(i, CHART_VALUE_Y);
            if (!v.isEmpty) {
                // The lower end goes into the Y component and the upper end into the size
                // component. With a spread of 2, an input value of 8 gives 6 and 10.
                point->SetValue(CKTChartValue(v.value - m_spread), CHART_VALUE_Y);
                point->SetValue(CKTChartValue(v.value + m_spread), CHART_VALUE_SIZE);
            }
            m_pParentSeries->AddDataPoint(point);
        }
    }
    // The base part is copied first. A source of some other formula class leaves the spread and
    // the reference as they were.
    void CopyFrom(const CKTChartBaseFormula& source) override
    {
        CKTChartBaseFormula::CopyFrom(source);
        if (const auto* other = dynamic_cast<const SpreadFormula*>(&source)) {
            m_spread = other->m_spread;
            m_reference = other->m_reference;
        }
    }
    double m_spread = 2.0;
    double m_reference = 0.0;
};

IMPLEMENT_DYNCREATE(SpreadFormula, CKTChartBaseFormula)

// A series whose animation the test steps.
class SteppedSeries : public CKTChartLineSeries {
public:
    SteppedSeries(CKTChartVisualObject* chart, int type) : CKTChartLineSeries(chart, type, 1) {}
    // Plays one animation tick. The second argument is the share of the way done, so 0.5 shows
    // half of each animated value; the first is passed as 0 in every step.
    void Step(double value) { OnAnimationValueChanged(0.0, value); }
    void Finish() { OnAnimationFinished(); }
};

// One line series in a 400 by 300 chart, with the values 5 and 8 at X 1 and 2. With the default
// spread the bars run from 3 to 7 and from 6 to 10, and most expected numbers below come from
// these. CKTRect takes left, right, top, bottom.
struct BarsFixture : ::testing::Test {
    BarsFixture()
    {
        chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0));
        series = new CKTChartLineSeries(&chart, 1, 1);
        chart.AddSeries(series);
        // The value comes first and X second.
        series->AddDataPoint(5.0, 1.0, nullptr);
        series->AddDataPoint(8.0, 2.0, nullptr);
    }
    // The series pass places points inside the plot area, so the chart pass that works out this
    // area has to run before it.
    void Layout()
    {
        chart.SetDirty(TRUE);
        chart.RecalcLayout(&gm);
        chart.RecalcSeriesLayout(&gm, TRUE);
    }
    // Lays out again on every call, so that a changed kind or marker size shows in the drawing.
    // Layout uses the fixture's own manager and only the error bar pass goes to the new recorder,
    // so every recorded line is a bar or a cap. It reads the series member, which therefore must
    // still point to a live series.
    std::vector<std::string> DrawBars()
    {
        Layout();
        RecordingGraphicsManager out;
        BeginRecording(out);
        series->GetChartImpl()->OnDrawDiagramErrorBars(&out, chart.m_rectPlotArea, series);
        return out.TakeLog();
    }
    RecordingGraphicsManager gm;
    CKTChartVisualObject chart;
    CKTChartLineSeries* series = nullptr;
    SpreadFormula formula;
};

}  // namespace

TEST_F(BarsFixture, AttachedBarsFollowTheirSeries)
{
    // With no bars attached there is nothing to set the kind on, and the call reports that with
    // FALSE.
    EXPECT_FALSE(series->SetErrorBarsKind(1));
    ASSERT_TRUE(series->AddErrorBars(formula));
    ASSERT_TRUE(series->AddErrorBars(formula));  // the first bars are deleted
    CKTChartErrorBarsSeries* bars = series->GetErrorBars();
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->GetParentSeries(), series);
    // The directions are a bit mask: 1 for the upper bar, 2 for the lower bar and 4 for the caps.
    // New bars start with all three, 1 + 2 + 4 = 7.
    EXPECT_EQ(bars->GetDirections(), 7);
    // The bars are measured on the very same axis objects as their series, otherwise their ends
    // would not line up with the points.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bars->GetAxis(i), series->GetAxis(i));
    ASSERT_EQ(bars->GetDataPointCount(), 2);
    // Point 1 has the value 8, so the ends are 8 - 2 = 6 and 8 + 2 = 10.
    EXPECT_DOUBLE_EQ(bars->GetValue(1, CHART_VALUE_Y).value, 6.0);
    EXPECT_DOUBLE_EQ(bars->GetValue(1, CHART_VALUE_SIZE).value, 10.0);
    EXPECT_DOUBLE_EQ(bars->GetValue(1, CHART_VALUE_X).value, 2.0);  // the parent's X
    // Index 2 is one past the last point, and reading it gives an empty value instead of failing.
    EXPECT_TRUE(bars->GetValue(2, CHART_VALUE_Y).isEmpty);
    EXPECT_FALSE(bars->HasShadow());

    // A kind of -1 is accepted but keeps the present mask, as the next line checks.
    EXPECT_TRUE(series->SetErrorBarsKind(-1));
    EXPECT_EQ(bars->GetDirections(), 7);
    EXPECT_TRUE(series->SetErrorBarsKind(2));
    EXPECT_EQ(bars->GetDirections(), 2);
    series->RemoveErrorBars();
    EXPECT_EQ(series->GetErrorBars(), nullptr);
}

TEST_F(BarsFixture, RangesTakeInTheBarEnds)
{
    ASSERT_TRUE(series->AddErrorBars(formula));
    struct Case {
        int directions;
        double low, high;
    } cases[] = {
        {7, 3.0, 10.0},
        {1, 5.0, 10.0},  // the upper ends only
        {2, 3.0, 8.0},
        {4, 5.0, 8.0},   // caps alone: the series' own values
    };
    // The series' own values span 5 to 8, the lower ends reach 3 and the upper ends 10. A mask
    // without the lower bit keeps 5 as the minimum, and one without the upper bit keeps 8 as the
    // maximum.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directions);
        series->SetErrorBarsKind(c.directions);
        series->RecalcMinMaxValues();
        EXPECT_DOUBLE_EQ(series->GetMinValue(0).value, c.low);
        EXPECT_DOUBLE_EQ(series->GetMaxValue(0).value, c.high);
    }
}

TEST_F(BarsFixture, EmptyBarsDoNotWidenTheSeries)
{
    formula.m_spread = 0.0;
    auto* empty = new CKTChartLineSeries(&chart, 1, 1);
    chart.AddSeries(empty);
    // The point is there only while the bars are attached. Once it is removed, neither the series
    // nor its bars hold a value, and the range has to come back as empty, not as a number.
    empty->AddDataPoint(5.0);
    empty->AddErrorBars(formula);  // its input has values, but no bars fold
    empty->GetErrorBars()->SetDirections(4);
    empty->RemoveAllDataPoints();
    empty->RecalcMinMaxValues();
    EXPECT_TRUE(empty->GetMinValue(0).isEmpty);
    EXPECT_TRUE(empty->GetMaxValue(0).isEmpty);
}

TEST_F(BarsFixture, AReferenceValueReplacesTheMainValue)
{
    formula.m_reference = 10.0;
    ASSERT_TRUE(series->AddErrorBars(formula));
    for (int i = 0; i < 2; ++i) {
        // Component 0 gives the reference 10 for both points, although their own values are 5 and
        // 8. Component 1, the X value, is not replaced and stays 1 and 2.
        EXPECT_DOUBLE_EQ(series->GetValueWithErrorBars(i, 0).value, 10.0);
        EXPECT_DOUBLE_EQ(series->GetValueWithErrorBars(i, 1).value, i + 1.0);
    }
    // The reference does not make up a value for an index past the last point.
    EXPECT_TRUE(series->GetValueWithErrorBars(2, 0).isEmpty);
}

TEST_F(BarsFixture, BarsAreDrawnFromThePointToTheirEndsWithCaps)
{
    ASSERT_TRUE(series->AddErrorBars(formula));
    struct Case {
        int directions;
        int markerSize;
        int lines;
    } cases[] = {
        {7, 7, 8},  // two bars and two caps per point
        {3, 7, 4},
        {1, 7, 2},
        {4, 7, 0},  // caps alone draw nothing
        {7, 0, 4},  // caps of no size are not drawn
    };
    // The expected counts are for two points together: a full mask gives 2 x (2 bars + 2 caps) = 8
    // lines, bars without caps give 4, and a single direction gives 2.
    for (const Case& c : cases) {
        // The trace number joins both inputs, so kind 7 with marker size 0 shows as 70 and kind 4
        // with size 7 as 47.
        SCOPED_TRACE(c.directions * 10 + c.markerSize);
        series->SetErrorBarsKind(c.directions);
        // Caps take their size from the series' marker format, not from a setting of the bars.
        // That is why size 0 leaves only the four bars of the full mask.
        series->m_format.m_markerFormat.m_options.m_nSize = c.markerSize;
        const std::vector<std::string> log = DrawBars();
        EXPECT_EQ(CountRecorded(log, "DrawLine"), c.lines);
    }
    // The upper bar of point 0 ends at the screen point of 7.
    series->SetErrorBarsKind(1);
    const std::vector<std::string> log = DrawBars();
    const std::vector<RecordedLine> lines = RecordedLines(log);
    ASSERT_EQ(lines.size(), 2U);
    // The log keeps three decimals.
    const CKTPoint from = series->GetScreenPoint(0, 0);
    // End 1 of a bar point is its upper end.
    const CKTPoint end = series->GetErrorBars()->GetScreenPoint(0, 1);
    EXPECT_NEAR(lines[0].a.x, from.x, 1e-3);
    EXPECT_NEAR(lines[0].a.y, from.y, 1e-3);
    EXPECT_NEAR(lines[0].b.x, from.x, 1e-3);
    // Point 0 has the value 5, so its upper bar runs straight from the point to 5 + 2 = 7 on axis
    // 1, the value axis.
    EXPECT_NEAR(lines[0].b.y, series->GetAxis(1)->ValueToScreenPoint(7.0).y, 1e-3);
    // This end is read from the bars and not from the log, so it is not rounded and can be held to
    // a much tighter limit.
    EXPECT_NEAR(end.y, series->GetAxis(1)->ValueToScreenPoint(7.0).y, 1e-9);
}

TEST(ClusteredBarErrorBars, StandOnEachBarsOwnCentreLine)
{
    for (int type : {8, 9}) {
        SCOPED_TRACE(type);
        CKTChartVisualObject chart;
        RecordingGraphicsManager gm;
        chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0));
        chart.m_Category = type;
        std::vector<CKTChartSeries*> series;
        SpreadFormula formula;
        for (int k = 0; k < 3; ++k) {
            CKTChartSeries* s = chart.CreateSeries(type, 1);
            chart.AddSeries(s);
            s->AddDataPoint(4.0 + k);
            s->AddDataPoint(6.0 - k);
            // Caps need a marker size above 0; without it only four of the eight lines expected
            // per series would be drawn.
            s->m_format.m_markerFormat.m_options.m_nSize = 8;
            ASSERT_TRUE(s->AddErrorBars(formula, 7));
            series.push_back(s);
        }
        LayoutChartSeries(chart, gm);
        // In type 9 the categories follow each other in the y direction and the bars lie flat, so
        // the coordinate to compare is y. In type 8 it is x.
        const bool vertical = type == 9;
        for (size_t k = 0; k < series.size(); ++k) {
            RecordingGraphicsManager out;
            BeginRecording(out);
            series[k]->GetChartImpl()->OnDrawDiagramErrorBars(&out, chart.m_rectPlotArea, series[k]);
            const std::vector<RecordedLine> lines = RecordedLines(out.TakeLog());
            // Per point: lower bar, its cap, upper bar, its cap.
            ASSERT_EQ(lines.size(), 8U) << k;
            for (size_t n = 0; n < lines.size(); ++n) {
                const int i = static_cast<int>(n / 4);
                const CKTPoint centre = series[k]->GetDataPointRect(i).CenterPoint();
                const CKTPoint category = series[k]->GetScreenPoint(i);
                // Taking the middle of the line serves bars and caps alike: both ends of a bar
                // share this coordinate, while the ends of a cap lie equally far on either side of
                // it.
                const double along = vertical ? (lines[n].a.y + lines[n].b.y) / 2.0 : (lines[n].a.x + lines[n].b.x) / 2.0;
                EXPECT_NEAR(along, vertical ? centre.y : centre.x, 1e-3) << k << " line " << n;
                // The middle one of three clustered series stands on the category's centre, so it
                // cannot show whether the bar's own centre was used. The outer two stand beside it
                // and can.
                if (k != 1) EXPECT_GT(std::abs(along - (vertical ? category.y : category.x)), 5.0) << k;
            }
        }
    }
}

TEST_F(BarsFixture, BarsFollowDataChangesAndTypeChanges)
{
    ASSERT_TRUE(series->AddErrorBars(formula));
    series->AddDataPoint(4.0, 3.0, nullptr);
    EXPECT_EQ(series->GetErrorBars()->GetDataPointCount(), 3);
    // The bars are worked out again when a value changes: 20 + 2 gives an upper end of 22.
    series->SetValue(2, CKTChartValue(20.0), 0);
    EXPECT_DOUBLE_EQ(series->GetErrorBars()->GetValue(2, CHART_VALUE_SIZE).value, 22.0);
    series->RemoveDataPoints(0, 1);
    EXPECT_EQ(series->GetErrorBars()->GetDataPointCount(), 2);
    series->AddDataPoint(4.0, 3.0, nullptr);
    Layout();
    CKTChartErrorBarsSeries* bars = series->GetErrorBars();
    // The change puts a new series object in place of the old one. The bars are not rebuilt: the
    // same object moves over, and both its parent and its formula's input have to point to the new
    // series.
    CKTChartSeries* changed = series->ChangeChartType(11, 1, FALSE);
    ASSERT_NE(changed, nullptr);
    ASSERT_NE(changed, series);
    // The old object is gone, so the member is cleared. DrawBars reads this member and cannot be
    // used from here on, which is why the drawing below goes through the changed series; Layout
    // touches only the chart.
    series = nullptr;
    EXPECT_EQ(changed->GetErrorBars(), bars);
    EXPECT_EQ(bars->GetParentSeries(), changed);
    EXPECT_EQ(bars->GetFormula()->GetInputSeries(0), changed);
    // Hit test and draw after the change: nothing reads the deleted series.
    DAVIChartHitInfo hit;
    chart.HitTest(CKTPoint(200.0, 150.0), &hit);
    Layout();
    RecordingGraphicsManager out;
    BeginRecording(out);
    changed->GetChartImpl()->OnDrawDiagramErrorBars(&out, chart.m_rectPlotArea, changed);
    EXPECT_GT(CountRecorded(out.TakeLog(), "DrawLine"), 0);
}

TEST_F(BarsFixture, BarsAnimateWithTheirSeries)
{
    ASSERT_TRUE(series->AddErrorBars(formula));
    series->AnimateValues(0.5, FALSE);
    // The pointer is read again after the second call, so the test counts on the animation leaving
    // the bar points in place.
    const CKTChartDataPoint* bar = series->GetErrorBars()->GetDataPoint(1);
    // Halfway, everything shown is scaled by 0.5: the bar's ends go from 6 and 10 to 3 and 5, and
    // the point from 8 to 4, so the bar stays in proportion to its point.
    EXPECT_DOUBLE_EQ(bar->GetDisplayValue(CHART_VALUE_Y).value, 3.0);
    EXPECT_DOUBLE_EQ(bar->GetDisplayValue(CHART_VALUE_SIZE).value, 5.0);
    EXPECT_DOUBLE_EQ(series->GetDisplayValue(1, 0).value, 4.0);
    // TRUE ends the animation, and the stored values show again. Were the share of 0.0 still
    // applied, the values below would be 0.
    series->AnimateValues(0.0, TRUE);
    EXPECT_DOUBLE_EQ(bar->GetDisplayValue(CHART_VALUE_Y).value, 6.0);
    EXPECT_DOUBLE_EQ(series->GetDisplayValue(1, 0).value, 8.0);
}

TEST(SeriesAnimation, StylesStepTheValuesOrRedraw)
{
    CKTChartVisualObject chart;
    auto* series = new SteppedSeries(&chart, 1);
    chart.AddSeries(series);
    series->AddDataPoint(5.0, 2.0, nullptr);
    series->AddEmptyDataPoint();

    EXPECT_FALSE(series->StartValueAnimation(1.0, 1, 0));
    EXPECT_FALSE(series->StartValueAnimation(1.0, 3, 0));  // needs the platform's animations
    EXPECT_FALSE(series->GetDataPoint(0)->HasDisplayValues());

    // Style 2 grows component 0.
    const int requests = series->GetStartRequestCount();
    series->StartValueAnimation(2.0, 2, 1);
    EXPECT_EQ(series->GetStartRequestCount(), requests + 1);
    EXPECT_DOUBLE_EQ(series->GetLastRequest().seconds, 2.0);
    EXPECT_DOUBLE_EQ(series->GetLastRequest().end, 1.0);
    series->Step(0.5);
    // Component 0 shows 5 x 0.5 = 2.5, while X keeps its stored 2.
    EXPECT_DOUBLE_EQ(series->GetDisplayValue(0, 0).value, 2.5);
    EXPECT_DOUBLE_EQ(series->GetDisplayValue(0, 1).value, 2.0);
    EXPECT_FALSE(series->GetDataPoint(1)->HasDisplayValues());  // no values, nothing shown
    series->Finish();
    // Finishing drops the display values, and reading a shown value then falls back to the stored
    // 5.
    EXPECT_FALSE(series->GetDataPoint(0)->HasDisplayValues());
    EXPECT_DOUBLE_EQ(series->GetDisplayValue(0, 0).value, 5.0);

    // Style 0 of a plain line is 4: a 2-D chart redraws at each step and at the end.
    series->StartValueAnimation(1.0, 0, 0);
    EXPECT_EQ(series->GetAnimatedComponent(), 0);
    // Two steps and the finish ask for one redraw each, which makes the 3 added below. The values
    // themselves are not touched in this style.
    const int redraws = chart.GetRedrawRequestCount();
    series->Step(0.3);
    series->Step(0.6);
    series->Finish();
    EXPECT_EQ(chart.GetRedrawRequestCount(), redraws + 3);
    EXPECT_FALSE(series->GetDataPoint(0)->HasDisplayValues());
}

TEST(SeriesAnimation, ThreeDChartsGrowTheDepthComponent)
{
    CKTChartVisualObject chart;
    chart.m_Category = 23;
    auto* series = new SteppedSeries(&chart, 23);
    chart.AddSeries(series);
    series->AddDataPoint(5.0);
    series->GetDataPoint(0)->SetValue(CKTChartValue(4.0), CHART_VALUE_Z);
    EXPECT_EQ(series->GetDefaultAnimationStyle(), 2);
    // The same style 4 that only redraws a 2-D chart grows a component here: number 2, the depth.
    series->StartValueAnimation(1.0, 4, 0);
    EXPECT_EQ(series->GetAnimatedComponent(), 2);
    series->Step(0.25);
    // A quarter of the depth 4 is 1, while the Y value stays at its full 5.
    EXPECT_DOUBLE_EQ(series->GetDisplayValue(0, CHART_VALUE_Z).value, 1.0);
    EXPECT_DOUBLE_EQ(series->GetDisplayValue(0, CHART_VALUE_Y).value, 5.0);
}

TEST_F(BarsFixture, OverlappingLabelsHitTheLaterPoint)
{
    series->m_format.m_dataLabelFormat.m_options.m_bShowDataLabel = TRUE;
    Layout();
    const CKTRect plot = chart.m_rectPlotArea;
    const CKTPoint centre((plot.left + plot.right) / 2.0, (plot.top + plot.bottom) / 2.0);
    // The two labels share the strip from 10 left to 10 right of the centre. The centre therefore
    // lies in both, while a spot 15 to the left lies only in label 0.
    series->SetDataLabelRect(0, CKTRect(centre.x - 20.0, centre.x + 10.0, centre.y - 5.0, centre.y + 5.0));
    series->SetDataLabelRect(1, CKTRect(centre.x - 10.0, centre.x + 20.0, centre.y - 5.0, centre.y + 5.0));
    DAVIChartHitInfo hit;
    ASSERT_TRUE(series->HitTestDataLabel(centre, &hit));
    EXPECT_EQ(hit.m_hitType, 0x400);
    EXPECT_EQ(hit.m_nIndex2, 1);
    // The mask asks for labels (0x400) and points (0x200) together.
    ASSERT_TRUE(series->HitTest(CKTPoint(centre.x - 15.0, centre.y), &hit, 0x400 | 0x200));
    EXPECT_EQ(hit.m_nIndex2, 0);
    // A label outside the axes rectangle is never hit.
    series->SetDataLabelRect(1, CKTRect(plot.right + 5.0, plot.right + 40.0, centre.y, centre.y + 10.0));
    EXPECT_FALSE(series->HitTestDataLabel(CKTPoint(plot.right + 10.0, centre.y + 5.0), &hit));
    // Label 1 has been moved away, but label 0 still covers the centre, so only the hidden series
    // can explain the miss.
    series->m_bVisible = FALSE;
    EXPECT_FALSE(series->HitTestDataLabel(centre, &hit));
}

TEST_F(BarsFixture, BindingToTheChartsAxes)
{
    // The argument is FALSE in both calls. Only the chart's category differs, so it is the
    // category that decides which axes are bound.
    series->BindToAxes(FALSE);
    EXPECT_EQ(series->GetAxis(0), chart.GetChartAxis(3));
    EXPECT_EQ(series->GetAxis(1), chart.GetChartAxis(1));
    EXPECT_EQ(series->GetAxis(2), nullptr);
    chart.m_Category = 23;
    series->BindToAxes(FALSE);  // 3-D charts bind the primary and depth axes
    EXPECT_EQ(series->GetAxis(0), chart.GetChartAxis(2));
    EXPECT_EQ(series->GetAxis(1), chart.GetChartAxis(0));
    EXPECT_EQ(series->GetAxis(2), chart.GetChartAxis(4));
    // Being bound to the chart's own axes does not count as having custom ones.
    EXPECT_FALSE(series->HasCustomAxes());
}

TEST_F(BarsFixture, CategoriesGoToTheXAxisForUpTo500Points)
{
    auto* x = dynamic_cast<CKTChartAxisX*>(series->GetAxis(0));
    ASSERT_NE(x, nullptr);
    series->RemoveAllDataPoints();
    // All points carry the same text, yet 500 entries are expected below: duplicates are kept, one
    // entry for each point.
    for (int i = 0; i < 501; ++i) series->AddDataPoint(CString("c"), i);
    // Emptied by hand, so that the 0 below tells what the update did and not what adding the
    // points may have left.
    x->m_arCategories.RemoveAll();
    series->UpdateAxisCategories();
    EXPECT_EQ(x->m_arCategories.GetSize(), 0);
    // One point fewer brings the count from 501 to exactly 500, which is still within the limit.
    series->RemoveDataPoints(500, 1);
    series->UpdateAxisCategories();
    EXPECT_EQ(x->m_arCategories.GetSize(), 500);
}

// A polar series places its bars and takes them into its own point the
// polar way: the bar ends lie on the point's ray, at their values' radii.
TEST(PolarErrorBars, BarEndsLieOnThePointsRay)
{
    RecordingGraphicsManager gm;
    CKTChartVisualObject chart;
    chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0));
    chart.m_Category = CKTChartPolarSeries::kPolarType;
    auto* polar = static_cast<CKTChartPolarSeries*>(chart.CreateSeries(CKTChartPolarSeries::kPolarType, 1));
    chart.AddSeries(polar);
    // For this series X is the angle: value 5 at 0 and value 8 at 90, two clearly different rays.
    polar->AddDataPoint(5.0, 0.0, nullptr);
    polar->AddDataPoint(8.0, 90.0, nullptr);
    SpreadFormula formula;
    formula.m_reference = 6.0;
    ASSERT_TRUE(polar->AddErrorBars(formula));
    LayoutChartSeries(chart, gm);
    const CKTChartErrorBarsSeries* bars = polar->GetErrorBars();
    ASSERT_NE(bars, nullptr);
    // Asked through the base class, so the result is what a caller gets who does not know the
    // series is polar.
    const CKTChartSeries* base = polar;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const double value = polar->GetValue(i, CHART_VALUE_Y).value;
        const double angle = polar->GetValue(i, CHART_VALUE_X).value;
        ASSERT_EQ(bars->GetScreenPointCount(i), 2);
        // End 0 is the lower and end 1 the upper one: radii 3 and 7 for the first point, 6 and 10
        // for the second.
        const CKTPoint ends[2] = {bars->GetScreenPoint(i, 0), bars->GetScreenPoint(i, 1)};
        const CKTPoint expected[2] = {polar->ValuesToScreenPoint({CKTChartValue(value - 2.0), CKTChartValue(angle)}, i),
                                      polar->ValuesToScreenPoint({CKTChartValue(value + 2.0), CKTChartValue(angle)}, i)};
        for (int k = 0; k < 2; ++k) {
            EXPECT_NEAR(ends[k].x, expected[k].x, 1e-9);
            EXPECT_NEAR(ends[k].y, expected[k].y, 1e-9);
        }
        // The reference value moves the point along its ray to radius 6.
        const CKTPoint moved = base->GetScreenPointWithErrorBars(i);
        const CKTPoint atReference = polar->ValuesToScreenPoint({CKTChartValue(6.0), CKTChartValue(angle)}, i);
        EXPECT_NEAR(moved.x, atReference.x, 1e-9);
        EXPECT_NEAR(moved.y, atReference.y, 1e-9);
    }
    // Both kinds keep their own axes when asked for the Cartesian ones.
    polar->BindToAxes(FALSE);
    // Axes 7 and 6 stay bound, where a line series given the same call takes axes 3 and 1.
    EXPECT_EQ(polar->GetAxis(0), chart.GetChartAxis(7));
    EXPECT_EQ(polar->GetAxis(1), chart.GetChartAxis(6));
}
