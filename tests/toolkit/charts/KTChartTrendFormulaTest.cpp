// Trend and virtual formulas: the fits against the generated table, the
// equation texts, the solver, the sampling of the curve and a formula
// whose input series goes away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "RecordingGraphicsManager.h"
#include "SeriesDrawSupport.h"
#include "toolkit/charts/DAVIChartHitInfo.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartLineSeries.h"
#include "toolkit/charts/KTChartTrendFormula.h"
#include "toolkit/charts/KTChartVirtualFormula.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTLineChartImpl.h"
#include "toolkit/charts/KTMatrix.h"

namespace {

// Exercises formulas that turn an input series or a callback into a curve of screen points.
// Coefficients are fitted from the input points, or set directly, and then serve the equation
// text, single values and the sampled curve. Sampling needs a chart that has been laid out, so the
// fixture adds series, attaches a formula to one of them and runs the layout before a curve is
// read. The later tests follow the lifetime of that curve: the input is removed, the caches are
// cleared, and a dirty chart is drawn again.
struct FitRow {
    int type;
    int order;
    int count;
    // When false, the x array is ignored and the points count as x = 1, 2, 3 and so on.
    bool hasX;
    double x[24];
    double y[24];
    int coefficientCount;
    // The highest power comes first, so index i belongs to the power coefficientCount - 1 - i.
    double coefficients[7];
};

struct TextRow {
    int type;
    // The number of leading coefficients in use; it must not exceed the four the array holds.
    int count;
    double coefficients[4];
    const char* text;
};

#include "generated/trend_formulas_table.inc"

struct FormulaFixture : ::testing::Test {
    // The chart needs a size before the layout, since the number of curve samples depends on the
    // axis length in pixels.
    FormulaFixture() { chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0)); }
    // The chart takes the series over, so nothing here deletes it. Values are added without an x
    // and therefore lie at x = 1, 2, 3 and so on.
    CKTChartLineSeries* Add(const std::vector<double>& values)
    {
        auto* s = new CKTChartLineSeries(&chart, 1, 1);
        chart.AddSeries(s);
        for (double v : values) s->AddDataPoint(v);
        return s;
    }
    // Makes an empty series to carry the formula and sets type and input before attaching it. The
    // series owns the formula from then on. A second call points trendSeries at the newer series,
    // while the earlier one stays in the chart.
    CKTChartTrendFormula* Trend(CKTChartSeries* input, int type)
    {
        auto* trend = Add({});
        auto* formula = new CKTChartTrendFormula;
        formula->m_nType = type;
        formula->AddInputSeries(input);
        trend->SetFormula(formula);
        trendSeries = trend;
        return formula;
    }
    // The chart layout comes first because it places the axes, and the series layout then maps
    // points and curves onto them. Curve points are stale or absent until this has run.
    void Layout()
    {
        chart.RecalcLayout(&gm);
        chart.RecalcSeriesLayout(&gm, TRUE);
    }
    RecordingGraphicsManager gm;
    CKTChartVisualObject chart;
    CKTChartSeries* trendSeries = nullptr;
};

CKTChartValue Squared(double x, CKTChartSeries*, int64_t)
{
    return CKTChartValue(x * x);
}

}  // namespace

TEST(KTChartTrendFormula, FitsMatchTheTable)
{
    for (const FitRow& row : kFitRows) {
        // The series is declared before the formula that refers to it, so it is destroyed after
        // it.
        CKTChartSeries input;
        for (int i = 0; i < row.count; ++i) {
            if (row.hasX) input.AddDataPoint(row.y[i], row.x[i], nullptr);
            else input.AddDataPoint(row.y[i]);
        }
        CKTChartTrendFormula formula;
        formula.m_nType = row.type;
        formula.m_nPolynomialOrder = row.order;
        formula.AddInputSeries(&input);
        // Called directly: fitting needs neither a chart nor a layout, just the input points.
        formula.CalculateCoefficients();
        const std::vector<double>& c = formula.GetCoefficients();
        SCOPED_TRACE("type " + std::to_string(row.type) + " order " + std::to_string(row.order) + " n " +
                     std::to_string(row.count));
        // Fatal on purpose, as the loops below index both arrays by this count.
        ASSERT_EQ(static_cast<int>(c.size()), row.coefficientCount);
        // A coefficient of a low power of large x is the difference of
        // large terms: its tolerance follows the size of those terms.
        double largestX = 1.0;
        for (int i = 0; i < row.count; ++i) largestX = std::max(largestX, std::fabs(row.hasX ? row.x[i] : i + 1.0));
        const int degree = row.coefficientCount - 1;
        double terms = 0.0;
        // Adds up the sizes of the terms at the largest x. With coefficients 1, 1, 1 and a largest
        // x of 100 this is 10000 + 100 + 1 = 10101.
        for (int j = 0; j < row.coefficientCount; ++j) terms += std::fabs(row.coefficients[j]) * std::pow(largestX, degree - j);
        for (int i = 0; i < row.coefficientCount; ++i) {
            // The base tolerance is relative for coefficients above 1 and absolute below that. In
            // the example above, type 3 adds about 1e-6 for the constant term but just 1e-10 for
            // the leading one, so the high powers stay tightly checked.
            const double tolerance = 1e-6 * std::max(1.0, std::fabs(row.coefficients[i])) +
                                     (row.type == 3 ? 1e-10 * terms / std::pow(largestX, degree - i) : 0.0);
            EXPECT_NEAR(c[i], row.coefficients[i], tolerance) << i;
        }
    }
}

TEST(KTChartTrendFormula, TextsMatchTheTable)
{
    for (const TextRow& row : kTextRows) {
        CKTChartTrendFormula formula;
        formula.m_nType = row.type;
        // The coefficients are set without an input series, so the texts are tested apart from the
        // fitting.
        formula.SetCoefficients(std::vector<double>(row.coefficients, row.coefficients + row.count));
        EXPECT_EQ(std::string(static_cast<LPCSTR>(formula.GetFormulaText())), row.text) << row.type;
    }
}

TEST(KTChartTrendFormula, Evaluation)
{
    CKTChartTrendFormula formula;
    EXPECT_TRUE(formula.CalculateYValue(1.0).isEmpty);  // no coefficients
    formula.SetCoefficients({2.0, 1.0});
    // With the coefficients 2 and 1, type 0 gives 2 * 3 + 1 = 7, type 2 gives 2 * ln 1 + 1 = 1,
    // type 4 gives 2 * 4^1 = 8 and type 1 gives 2 * e^0 = 2. The empty rows are a logarithm at x
    // <= 0, an exponential that overflows a double at 1e6, and an unknown type.
    struct Row {
        int type;
        double x;
        bool empty;
        double y;
    } rows[] = {{0, 3.0, false, 7.0},  {2, 0.0, true, 0.0},  {2, -1.0, true, 0.0},
                {2, 1.0, false, 1.0},  {4, 4.0, false, 8.0}, {1, 0.0, false, 2.0},
                {1, 1e6, true, 0.0},   {9, 1.0, true, 0.0}};
    for (const Row& r : rows) {
        // The same formula is reused, so the type has to be read at evaluation time while the
        // coefficients stay.
        formula.m_nType = r.type;
        const CKTChartValue v = formula.CalculateYValue(r.x);
        EXPECT_EQ(v.isEmpty != 0, r.empty) << r.type << " at " << r.x;
        if (!r.empty) {
            EXPECT_DOUBLE_EQ(v.value, r.y) << r.type << " at " << r.x;
        }
    }
}

TEST(KTMatrix, SolvesWithPivotingAndRefusesSingularSystems)
{
    CKTMatrix a(2, 2);
    // A zero in the first pivot position forces a row exchange; dividing by it would fail. The
    // equations are x1 = 3 and 2 * x0 + x1 = 5, hence x0 = 1.
    a.At(0, 0) = 0.0;
    a.At(0, 1) = 1.0;
    a.At(1, 0) = 2.0;
    a.At(1, 1) = 1.0;
    std::vector<double> b = {3.0, 5.0}, x;
    ASSERT_TRUE(a.Solve(b, x));
    EXPECT_DOUBLE_EQ(x[0], 1.0);
    EXPECT_DOUBLE_EQ(x[1], 3.0);

    for (double tiny : {0.0, 1e-17}) {
        CKTMatrix s(2, 2);
        // The second row is twice the first, so elimination leaves a zero pivot and there is no
        // single solution to return.
        s.At(0, 0) = 1.0;
        s.At(0, 1) = 2.0;
        s.At(1, 0) = 2.0;
        s.At(1, 1) = 4.0 + tiny;
        std::vector<double> r = {1.0, 2.0};
        EXPECT_FALSE(s.Solve(r, x)) << tiny;
    }
    // Two rows and three columns: a system that is not square is refused although the right side
    // matches the rows.
    CKTMatrix wrong(2, 3);
    std::vector<double> r = {1.0, 2.0};
    EXPECT_FALSE(wrong.Solve(r, x));
}

TEST_F(FormulaFixture, SamplingByIndexEndsAtTheEnd)
{
    CKTChartSeries* input = Add({1.0, 4.0, 9.0, 16.0, 25.0});
    CKTChartTrendFormula* formula = Trend(input, CKTChartTrendFormula::kPolynomial);
    Layout();
    const CKTPointsArray& curve = formula->GetCurvePoints();
    const double pixels = trendSeries->GetAxis(0)->GetAxisSize();
    ASSERT_GT(curve.GetSize(), 2);
    // At most one sample for each whole pixel of the axis, plus one for the closing end point.
    EXPECT_LE(curve.GetSize(), static_cast<INT_PTR>(std::floor(pixels)) + 1);
    // The last sample is at x = 5, the first at x = 1, on the input's points.
    EXPECT_NEAR(curve[curve.GetSize() - 1].x, input->GetScreenPoint(4).x, 1e-6);
    EXPECT_NEAR(curve[0].x, input->GetScreenPoint(0).x, 1e-6);
    EXPECT_NEAR(curve[curve.GetSize() - 1].y, input->GetScreenPoint(4).y, 1e-6);
    // The trend series is virtual neither; its count is its own points.
    EXPECT_TRUE(trendSeries->IsTrendSeries());
    EXPECT_EQ(trendSeries->GetDataPointCount(), 0);

    formula->m_dblRangeMin = 4.0;
    formula->m_dblRangeMax = 2.0;  // start beyond end: one sample at the end
    // A changed range shows up in the curve after another layout, not at once.
    Layout();
    EXPECT_EQ(formula->GetCurvePoints().GetSize(), 1);
}

TEST_F(FormulaFixture, LinearUsesTwoPointsAndSkipsEmptyEnds)
{
    CKTChartSeries* input = Add({1.0, 3.0, 5.0});
    CKTChartTrendFormula* formula = Trend(input, CKTChartTrendFormula::kLinear);
    Layout();
    ASSERT_EQ(formula->GetCurvePoints().GetSize(), 2);
    // The values 1, 3, 5 lie at x = 1, 2, 3, which gives slope 2 and, from 1 = 2 * 1 + b, the
    // constant -1.
    EXPECT_EQ(std::string(static_cast<LPCSTR>(formula->GetFormulaText())), "y = 2 x - 1");

    // One point does not determine a slope, so the fit yields no coefficients and the curve has to
    // stay empty.
    CKTChartSeries* lone = Add({2.0});
    CKTChartTrendFormula* none = Trend(lone, CKTChartTrendFormula::kLinear);
    Layout();
    EXPECT_TRUE(none->GetCoefficients().empty());
    EXPECT_EQ(none->GetCurvePoints().GetSize(), 0);  // no line to the origin
}

TEST_F(FormulaFixture, RemovingTheInputBetweenPaintAndHitTest)
{
    CKTChartSeries* input = Add({1.0, 3.0, 2.0, 5.0});
    CKTChartTrendFormula* formula = Trend(input, CKTChartTrendFormula::kPolynomial);
    Layout();
    RecordingGraphicsManager out;
    chart.OnDraw(&out, chart.GetRect(), 1);
    // The input was added first and so sits in slot 0. The formula has to drop its reference here,
    // or the later hit test and layout would follow a pointer to a removed series.
    chart.RemoveSeries(0);
    EXPECT_EQ(formula->GetInputSeriesCount(), 0);
    DAVIChartHitInfo hit;
    // Goes straight to the drawing class with no layout in between, so it meets the curve left by
    // the paint while the input is already gone.
    static_cast<CKTLineChartImpl*>(trendSeries->GetChartImpl())->HitTestSeries(CKTPoint(100.0, 100.0), trendSeries);
    // Without its input the formula keeps the coefficients it had.
    Layout();
    EXPECT_FALSE(formula->GetCoefficients().empty());
    chart.HitTest(CKTPoint(100.0, 100.0), &hit);
}

namespace {

// A series whose points are y = x² over 0 .. 4.
CKTChartVirtualFormula* SquaredCurve(CKTChartSeries& series)
{
    auto* formula = new CKTChartVirtualFormula;
    formula->m_pfnCallback = Squared;
    formula->m_dblRangeMin = 0.0;
    formula->m_dblRangeMax = 4.0;
    // The callback and the range are set before the formula is handed over; the series owns it
    // afterwards, and the returned pointer is for reading.
    series.SetFormula(formula);
    return formula;
}

}  // namespace

TEST_F(FormulaFixture, VirtualSeries)
{
    CKTChartLineSeries* s = Add({});
    CKTChartVirtualFormula* formula = SquaredCurve(*s);
    EXPECT_TRUE(s->IsVirtualSeries());
    // A virtual formula is not reported by GetFormula; IsVirtualSeries is the way to tell that one
    // is attached.
    EXPECT_EQ(s->GetFormula(), nullptr);
    // Points come from the callback, so adding one by hand is refused with -1 in both forms.
    EXPECT_EQ(s->AddDataPoint(new CKTChartDataPoint(1.0, CHART_VALUE_Y)), -1);
    EXPECT_EQ(s->AddDataPoint(2.0), -1);
    Layout();
    ASSERT_GT(s->GetDataPointCount(), 2);
    // The count is that of the curve samples, so a positive count does not mean that point objects
    // exist. Callers have to expect null here.
    EXPECT_EQ(s->GetDataPointAt(0), nullptr);
    // The range ends at x = 4 and the last sample lies exactly there, so the maximum is 16 without
    // a tolerance.
    EXPECT_EQ(s->GetMaxValue(CHART_VALUE_Y).value, 16.0);
    EXPECT_EQ(s->GetMaxValue(CHART_VALUE_X).value, 4.0);
    EXPECT_EQ(s->GetScreenPoint(0), formula->GetCurvePoints()[0]);
}

// A virtual series has no points of its own: removing, moving or sizing them
// does nothing and throws nothing.
TEST_F(FormulaFixture, AVirtualSeriesKeepsItsCurveThroughPointOperations)
{
    CKTChartLineSeries* s = Add({});
    SquaredCurve(*s);
    Layout();
    const int count = s->GetDataPointCount();
    ASSERT_GT(count, 2);
    EXPECT_NO_THROW(s->RemoveDataPoints(0, 2));
    EXPECT_NO_THROW(s->MoveDataPoints(0, 1, 1));
    // The smaller size must not cut the sampled curve, whose length is compared with the earlier
    // count below.
    EXPECT_NO_THROW(s->SetDataPointArraySize(1));
    EXPECT_TRUE(s->IsVirtualSeries());
    EXPECT_EQ(s->GetDataPointCount(), count);
    EXPECT_EQ(s->GetMaxValue(CHART_VALUE_Y).value, 16.0);
}

namespace {

// Records what the trend curve held when the drawing emptied the caches.
struct CacheWatchingChart : CKTChartVisualObject {
    void ClearSeriesCache() override
    {
        // The base class clears first, so the size recorded afterwards shows the state right after
        // clearing and before anything is computed again.
        CKTChartVisualObject::ClearSeriesCache();
        ++clears;
        if (watched != nullptr) sizeAfterClear = watched->GetCurvePoints().GetSize();
    }
    const CKTChartTrendFormula* watched = nullptr;
    int clears = 0;
    // Stays at -1 until a clear happens with a formula being watched, which keeps that case apart
    // from an emptied curve of size 0.
    INT_PTR sizeAfterClear = -1;
};

}  // namespace

TEST_F(FormulaFixture, ClearingTheCacheEmptiesOnlyComputedCurves)
{
    CKTChartSeries* input = Add({1.0, 4.0, 9.0, 16.0});
    CKTChartTrendFormula* trend = Trend(input, CKTChartTrendFormula::kPolynomial);
    CKTChartLineSeries* virtualSeries = Add({});
    auto* computed = new CKTChartVirtualFormula;
    computed->m_pfnCallback = Squared;
    computed->m_dblRangeMin = 0.0;
    computed->m_dblRangeMax = 4.0;
    virtualSeries->SetFormula(computed);
    // Slots 0 to 2 are taken, so 3 to 5 stay null and the clearing loop has to step over them.
    chart.AddSeries(new CKTChartLineSeries(&chart, 1, 1), 6);  // empty slots before it
    Layout();
    const INT_PTR trendCount = trend->GetCurvePoints().GetSize();
    const INT_PTR virtualCount = virtualSeries->GetDataPointCount();
    ASSERT_GT(trendCount, 2);
    ASSERT_GT(virtualCount, 2);

    chart.ClearSeriesCache();
    EXPECT_EQ(trend->GetCurvePoints().GetSize(), 0);
    // The count of a virtual series is its curve, so it drops to zero with the cache, while the
    // input keeps its four stored points.
    EXPECT_EQ(virtualSeries->GetDataPointCount(), 0);
    EXPECT_EQ(input->GetDataPointCount(), 4);
    // Clearing drops the samples but not the fit, so the equation text can still be given.
    EXPECT_FALSE(trend->GetCoefficients().empty());

    Layout();
    EXPECT_GT(trend->GetCurvePoints().GetSize(), 2);
    EXPECT_GT(virtualSeries->GetDataPointCount(), 2);
}

TEST(KTChartTrendFormulaDrawing, DirtyChartRecomputesTheCurveBeforeDrawingIt)
{
    CacheWatchingChart chart;
    chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0));
    auto* input = new CKTChartLineSeries(&chart, 1, 1);
    chart.AddSeries(input);
    for (double v : {2.0, 3.0, 7.0, 8.0, 12.0}) input->AddDataPoint(v);
    auto* trendSeries = new CKTChartLineSeries(&chart, 1, 1);
    chart.AddSeries(trendSeries);
    auto* trend = new CKTChartTrendFormula;
    trend->m_nType = CKTChartTrendFormula::kLinear;
    trend->AddInputSeries(input);
    trendSeries->SetFormula(trend);
    chart.watched = trend;

    RecordingGraphicsManager first;
    BeginRecording(first);
    chart.OnDraw(&first, chart.GetRect(), 1);
    EXPECT_EQ(chart.clears, 1);
    // The curve was empty right after the clear and holds two points when the draw returns, so the
    // same OnDraw call computed it again before drawing.
    EXPECT_EQ(chart.sizeAfterClear, 0);
    ASSERT_EQ(trend->GetCurvePoints().GetSize(), 2);
    const CKTPoint start = trend->GetCurvePoints()[0];
    const CKTPoint end = trend->GetCurvePoints()[1];
    // The drawn trend runs between the two computed ends.
    const std::string from = RecordingGraphicsManager::Describe(start);
    const std::string to = RecordingGraphicsManager::Describe(end);
    bool drawn = false;
    for (const std::string& call : first.Log()) {
        // Both ends have to appear in one DrawLine entry, in either order; finding them in
        // separate entries would not prove that the line joins them.
        if (call.rfind("DrawLine", 0) == 0 && call.find(from) != std::string::npos && call.find(to) != std::string::npos)
            drawn = true;
    }
    EXPECT_TRUE(drawn) << from << " " << to;

    // A clean chart keeps its curve; a changed one computes it again.
    RecordingGraphicsManager clean;
    chart.OnDraw(&clean, chart.GetRect(), 1);
    EXPECT_EQ(chart.clears, 1);
    input->AddDataPoint(20.0);
    chart.SetDirty();
    RecordingGraphicsManager changed;
    chart.OnDraw(&changed, chart.GetRect(), 1);
    EXPECT_EQ(chart.clears, 2);
    EXPECT_EQ(chart.sizeAfterClear, 0);
    ASSERT_EQ(trend->GetCurvePoints().GetSize(), 2);
    // The new point moves the end of the fit from x = 5 to x = 6 and raises the slope from 2.5 to
    // about 3.37, so the old end point cannot remain.
    EXPECT_NE(trend->GetCurvePoints()[1], end);
}
