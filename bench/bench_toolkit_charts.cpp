// Chart core throughput: the data range and automatic scale of an axis
// over a series of 1,000,000 values, automatic scale breaks over the same
// values, the label walk of an axis that spans 1e18, the scale of a
// category axis of 1,000,000 categories that switches to numeric units,
// and the layout and recorded drawing pass of a chart whose series holds 1,000,000 values, a
// line series and a column series of as many values in optimized storage,
// a polynomial trend fitted over them, a long-data series of as many values
// reduced to pixel columns and drawn with one polyline, the depth
// comparison of the faces of 3-D bars, the mesh of a 100 x 100 surface, a
// 3-D column chart of 2,000 points (shapes, side sort and drawing; painted
// through each 3-D engine) and the
// same surface drawn in depth (triangle order and drawing).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ChartOwnerSpy.h"
#include "ChartTestSupport.h"
#include "RecordingGraphicsManager.h"
#include "SeriesDrawSupport.h"
#include "toolkit/charts/KTChartAxisX.h"
#include "toolkit/charts/KTChartAxisY.h"
#include "toolkit/charts/KTChartBarSeries.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartShape3DCube.h"
#include "toolkit/charts/KTChartLegendVisualObject.h"
#include "toolkit/charts/KTChartLineSeries.h"
#include "toolkit/charts/KTChartLongSeries.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartSurfaceSeries.h"
#include "toolkit/charts/KTChartTrendFormula.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTSurfaceChart3DImpl.h"
#include "toolkit/charts/KTEngine3D.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/graphics/gdi/KTGraphicsManagerGDI.h"

namespace {

constexpr int kValueCount = 1000000;
constexpr double kAxisLength = 600.0;

// A value axis of a given length whose labels measure 7 pixels a character.
class BenchAxis : public CKTChartAxisY {
public:
    BenchAxis() : CKTChartAxisY(-1, 0, nullptr)
    {
        m_ptAxisStart = CKTPoint(0.0, kAxisLength);
        m_ptAxisEnd = CKTPoint(0.0, 0.0);
    }
    CKTSize MeasureLabel(CDC*, double, const CString& text) const override
    {
        return CKTSize(7.0 * text.GetLength(), 12.0);
    }
    CKTSize WalkLabels() const { return CalcLinearLabelSize(nullptr); }
    void Span(double low, double high)
    {
        m_dblMinimum = low;
        m_dblMaximum = high;
    }
};

void BM_ScaleOverAMillionValues(benchmark::State& state)
{
    CKTChartVisualObject chart;
    auto* axis = new BenchAxis;
    chart.AddAxis(axis);
    axis->m_pPerpendicularAxis = chart.GetChartAxis(2);
    auto* series = new CKTChartSeries;
    chart.AddSeries(series);
    series->SetAxes(chart.GetChartAxis(2), axis, nullptr);
    for (int i = 0; i < kValueCount; ++i) series->AddDataPoint(std::sin(i * 0.001) * 1000.0 + i * 0.01);
    for (auto _ : state) {
        axis->ClearComputedScale();
        benchmark::DoNotOptimize(axis->CalcMinMaxValues());
        axis->CalcMajorMinorUnits(nullptr);
        benchmark::DoNotOptimize(axis->GetMajorUnit());
    }
    state.SetItemsProcessed(state.iterations() * kValueCount);
}
BENCHMARK(BM_ScaleOverAMillionValues)->Unit(benchmark::kMillisecond);

// A value axis with scale breaks on the chart and a series on it.
CKTChartSeries* AddBreaksSeries(CKTChartVisualObject& chart, BenchAxis*& axis)
{
    axis = new BenchAxis;
    chart.AddAxis(axis);
    axis->m_pPerpendicularAxis = chart.GetChartAxis(2);
    axis->m_bEnableScaleBreaks = 1;
    axis->m_bEnableScroll = 0;
    auto* series = new CKTChartSeries;
    chart.AddSeries(series);
    series->SetAxes(chart.GetChartAxis(2), axis, nullptr);
    return series;
}

void BM_AutomaticScaleBreaksOverAMillionValues(benchmark::State& state)
{
    CKTChartVisualObject chart;
    BenchAxis* axis = nullptr;
    CKTChartSeries* series = AddBreaksSeries(chart, axis);
    // Three clusters far apart: most values small, a few large outliers.
    for (int i = 0; i < kValueCount; ++i) {
        const double base = i % 1000 == 0 ? 1e6 : (i % 100 == 0 ? 1e4 : 0.0);
        series->AddDataPoint(base + std::fabs(std::sin(i * 0.001)) * 100.0);
    }
    for (auto _ : state) {
        axis->ClearComputedScale();
        axis->RebuildScaleBreaks();
        benchmark::DoNotOptimize(axis->GetScaleParts().size());
    }
    state.SetItemsProcessed(state.iterations() * kValueCount);
}
BENCHMARK(BM_AutomaticScaleBreaksOverAMillionValues)->Unit(benchmark::kMillisecond);

// Spread values with a tiny threshold: nearly every value a cluster of its
// own, merged down to the allowed breaks; n log n in the values.
void BM_AutomaticScaleBreaksManyClusters(benchmark::State& state)
{
    const int count = int(state.range(0));
    CKTChartVisualObject chart;
    BenchAxis* axis = nullptr;
    CKTChartSeries* series = AddBreaksSeries(chart, axis);
    axis->m_scaleBreakOptions.m_dblThresholdPercent = 1e-9;
    for (int i = 0; i < count; ++i) series->AddDataPoint(double((i * 7919LL) % count));
    for (auto _ : state) {
        axis->ClearComputedScale();
        axis->RebuildScaleBreaks();
        benchmark::DoNotOptimize(axis->GetScaleParts().size());
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_AutomaticScaleBreaksManyClusters)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_LabelWalkOverSpanOf1e18(benchmark::State& state)
{
    BenchAxis axis;
    axis.Span(0.0, 1e18);
    axis.CalcMajorMinorUnits(nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(axis.WalkLabels());
}
BENCHMARK(BM_LabelWalkOverSpanOf1e18);

// The categories outnumber half the 600 pixels of the plot, so the axis
// takes numeric units after measuring the category labels once.
void BM_CategoryScaleOfAMillionCategories(benchmark::State& state)
{
    CKTChartVisualObject chart;
    chart.m_rectChartArea = CKTRect(0.0, 800.0, 0.0, 600.0);
    const CKTRect plot(100.0, 100.0 + kAxisLength, 50.0, 550.0);
    CKTChartAxis* x = chart.GetChartAxis(2);
    CKTChartSeries* series = chart.GetSeries(0, TRUE);
    for (int i = 0; i < kValueCount; ++i) series->AddDataPoint(1.0 + i % 97);
    chart.GetChartAxis(0)->CalcAxisPos(plot);
    x->CalcAxisPos(plot);
    for (auto _ : state) {
        x->ClearComputedScale();
        benchmark::DoNotOptimize(x->CalcMinMaxValues());
        x->CalcMajorMinorUnits(nullptr);
        benchmark::DoNotOptimize(x->GetMajorUnit());
    }
    state.counters["scaled"] = static_cast<const CKTChartAxisX*>(x)->AreCategoriesScaled();
    state.counters["intervals"] = x->GetMajorIntervalCount();
    state.counters["unit"] = x->GetMajorUnit();
    state.SetItemsProcessed(state.iterations() * kValueCount);
}
BENCHMARK(BM_CategoryScaleOfAMillionCategories)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

void BM_LayoutAndDrawAMillionValues(benchmark::State& state)
{
    CKTChartVisualObject chart;
    chart.SetRect(CKTRect(0.0, 800.0, 0.0, 600.0));
    chart.m_strChartTitle = "Throughput";
    CKTChartSeries* series = chart.GetSeries(0);
    series->m_strName = "Values";
    for (int i = 0; i < kValueCount; ++i) series->AddDataPoint(std::sin(i * 0.001) * 1000.0 + i * 0.01);
    series->SetChartImpl(new TestChartImpl);
    for (auto _ : state) {
        RecordingGraphicsManager gm;
        gm.BindDC(reinterpret_cast<CDC*>(&gm));  // only compared with null
        gm.BeginDraw();
        chart.SetDirty(TRUE);
        chart.OnDraw(&gm, chart.GetRect(), 1);
        benchmark::DoNotOptimize(gm.Log().size());
    }
    state.SetItemsProcessed(state.iterations() * kValueCount);
}
BENCHMARK(BM_LayoutAndDrawAMillionValues)->Unit(benchmark::kMillisecond);

std::vector<double> MillionValues()
{
    std::vector<double> values(kValueCount);
    for (int i = 0; i < kValueCount; ++i) values[i] = std::sin(i * 0.001) * 1000.0 + i * 0.01;
    return values;
}

// Each iteration lays the chart out and records the series' drawing.
void LayOutAndDrawEachIteration(benchmark::State& state, CKTChartVisualObject& chart, CKTChartSeries* series)
{
    size_t recorded = 0;
    for (auto _ : state) {
        RecordingGraphicsManager gm;
        BeginRecording(gm);
        LayoutChartSeries(chart, gm);
        series->GetChartImpl()->OnDrawDiagram(&gm, CKTRect(), series, FALSE);
        recorded = gm.Log().size();
        benchmark::DoNotOptimize(recorded);
    }
    state.counters["recorded"] = static_cast<double>(recorded);
    state.SetItemsProcessed(state.iterations() * kValueCount);
}

// A line series in optimized storage: layout and the recorded line.
void BM_OptimizedLineOfAMillionValues(benchmark::State& state)
{
    CKTChartVisualObject chart;
    chart.SetRect(CKTRect(0.0, 800.0, 0.0, 600.0));
    auto* series = new CKTChartLineSeries(&chart, 1, 1);
    chart.AddSeries(series);
    series->AddDataPointsOptimized(MillionValues());
    LayOutAndDrawEachIteration(state, chart, series);
}
BENCHMARK(BM_OptimizedLineOfAMillionValues)->Unit(benchmark::kMillisecond);

// A column series in optimized storage: cluster places, bar rectangles
// and the recorded bars.
void BM_OptimizedColumnsOfAMillionValues(benchmark::State& state)
{
    CKTChartVisualObject chart;
    chart.SetRect(CKTRect(0.0, 800.0, 0.0, 600.0));
    chart.m_Category = 8;
    auto* series = new CKTChartBarSeries(&chart, 8, 1);
    chart.AddSeries(series);
    series->AddDataPointsOptimized(MillionValues());
    LayOutAndDrawEachIteration(state, chart, series);
}
BENCHMARK(BM_OptimizedColumnsOfAMillionValues)->Unit(benchmark::kMillisecond);

// A long-data series: the reduction to pixel columns and one recorded polyline.
void BM_LongDataOfAMillionValues(benchmark::State& state)
{
    CKTChartVisualObject chart;
    chart.SetRect(CKTRect(0.0, 800.0, 0.0, 600.0));
    auto* series = new CKTChartLongSeries(&chart, kValueCount, 10000);
    chart.AddSeries(series);
    series->AddDataPoints(MillionValues());
    LayOutAndDrawEachIteration(state, chart, series);
    state.counters["screen points"] = static_cast<double>(series->GetScreenPoints().GetSize());
}
BENCHMARK(BM_LongDataOfAMillionValues)->Unit(benchmark::kMillisecond);

// A cubic trend fitted over a million points and sampled over the axis.
void BM_PolynomialTrendOverAMillionValues(benchmark::State& state)
{
    CKTChartVisualObject chart;
    chart.SetRect(CKTRect(0.0, 800.0, 0.0, 600.0));
    auto* input = new CKTChartLineSeries(&chart, 1, 1);
    chart.AddSeries(input);
    input->AddDataPointsOptimized(MillionValues());
    auto* trend = new CKTChartLineSeries(&chart, 1, 1);
    chart.AddSeries(trend);
    auto* formula = new CKTChartTrendFormula;
    formula->m_nType = CKTChartTrendFormula::kPolynomial;
    formula->m_nPolynomialOrder = 3;
    formula->AddInputSeries(input);
    trend->SetFormula(formula);
    RecordingGraphicsManager layout;
    chart.RecalcLayout(&layout);
    size_t recorded = 0;
    for (auto _ : state) {
        RecordingGraphicsManager gm;
        BeginRecording(gm);
        formula->Calculate();
        trend->GetChartImpl()->OnDrawDiagram(&gm, CKTRect(), trend, FALSE);
        recorded = gm.Log().size() + static_cast<size_t>(formula->GetCurvePoints().GetSize());
        benchmark::DoNotOptimize(recorded);
    }
    state.counters["recorded"] = static_cast<double>(recorded);
    state.SetItemsProcessed(state.iterations() * kValueCount);
}
BENCHMARK(BM_PolynomialTrendOverAMillionValues)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Every pair of faces of a row of overlapping 3-D bars compared for the
// back-to-front order, as the renderers' sort does.
void BM_DepthComparisonOfBarFaces(benchmark::State& state)
{
    const int bars = static_cast<int>(state.range(0));
    CKTChartDiagram3D diagram;
    if (!diagram.AdjustLayout(CKTRect(0.0, 800.0, 0.0, 600.0))) return;
    std::vector<std::unique_ptr<CKTChartShape3DCube>> cubes;
    KTChartSideList faces;
    for (int i = 0; i < bars; ++i) {
        const double x = -1.0 + 2.0 * i / bars;
        auto cube = std::make_unique<CKTChartShape3DCube>(CKTPoint(x, 0.5), CKTPoint(x + 3.0 / bars, 0.5),
                                                          CKTPoint(x, -1.0), CKTPoint(x + 3.0 / bars, -1.0), 0.0,
                                                          0.1);
        diagram.ProjectShape(*cube, TRUE);
        cube->CalcSidePolygons(CKTChartShape3D::kTransformed);
        cube->CollectSides(faces, TRUE);
        cube->CollectSides(faces, FALSE);
        cubes.push_back(std::move(cube));
    }
    std::vector<CKTChartSide3D*> list;
    for (POSITION pos = faces.GetHeadPosition(); pos != nullptr;) list.push_back(faces.GetNext(pos));
    for (auto _ : state) {
        int ordered = 0;
        for (std::size_t a = 0; a < list.size(); ++a) {
            for (std::size_t b = a + 1; b < list.size(); ++b) ordered += list[a]->CompareDepth(*list[b], FALSE, TRUE) != 0;
        }
        benchmark::DoNotOptimize(ordered);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(list.size() * (list.size() - 1) / 2));
}
BENCHMARK(BM_DepthComparisonOfBarFaces)->Arg(10)->Arg(100);

}  // namespace

namespace {

constexpr int kSurfaceSide = 100;

// A surface chart of kSurfaceSide x kSurfaceSide heights.
CKTChartSurfaceSeries* AddSurface(CKTChartVisualObject& chart)
{
    chart.SetRect(CKTRect(0.0, 800.0, 0.0, 600.0));
    chart.m_Category = CKTChartSurfaceSeries::kSurfaceType;
    auto* series = new CKTChartSurfaceSeries(&chart);
    chart.AddSeries(series);
    for (int j = 0; j < kSurfaceSide; ++j) {
        for (int k = 0; k < kSurfaceSide; ++k) {
            auto* p = new CKTChartDataPoint(std::sin(k * 0.1) * std::cos(j * 0.1), CHART_VALUE_Y);
            p->SetValue(CKTChartValue(k), CHART_VALUE_X);
            p->SetValue(CKTChartValue(j), CHART_VALUE_Z);
            series->AddDataPoint(p);
        }
    }
    return series;
}

// A 100 x 100 surface: model points, level limits, the 19,602 triangles
// and their level polygons, laid out again each iteration.
void BM_SurfaceMeshOf100x100(benchmark::State& state)
{
    constexpr int kSide = kSurfaceSide;
    CKTChartVisualObject chart;
    CKTChartSurfaceSeries* series = AddSurface(chart);
    RecordingGraphicsManager gm;
    LayoutChartSeries(chart, gm);
    size_t polygons = 0;
    for (auto _ : state) {
        series->RecalcScreenPositions(chart.GetRect());
        polygons = 0;
        for (const CKTChartSurfaceTriangle& t : series->GetTriangles()) polygons += t.levels.size();
        benchmark::DoNotOptimize(polygons);
    }
    state.counters["polygons"] = static_cast<double>(polygons);
    state.SetItemsProcessed(state.iterations() * 2 * (kSide - 1) * (kSide - 1));
}
BENCHMARK(BM_SurfaceMeshOf100x100)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// A 3-D column chart of 2,000 points: each iteration lays the bars out as
// cubes, sorts their sides back to front and records the drawing.
// An 800 x 600 3-D column chart of `bars` columns seen turned a little.
CKTChartSeries* FillThreeDColumns(CKTChartVisualObject& chart, int bars)
{
    chart.SetRect(CKTRect(0.0, 800.0, 0.0, 600.0));
    chart.m_Category = 21;
    chart.GetDiagram3D()->SetRotation(20.0, 15.0, 0.1);
    auto* series = new CKTChartBarSeries(&chart, 21, 1);
    chart.AddSeries(series);
    for (int i = 0; i < bars; ++i) series->AddDataPoint(std::sin(i * 0.01) * 100.0 + 150.0);
    return series;
}

void BM_ThreeDColumnsOf2000Points(benchmark::State& state)
{
    constexpr int kBars = 2000;
    CKTChartVisualObject chart;
    FillThreeDColumns(chart, kBars);
    size_t recorded = 0;
    for (auto _ : state) {
        RecordingGraphicsManager gm;
        BeginRecording(gm);
        chart.SetDirty(TRUE);
        chart.OnDraw(&gm, chart.GetRect(), 1);
        recorded = gm.Log().size();
        benchmark::DoNotOptimize(recorded);
    }
    state.counters["recorded"] = static_cast<double>(recorded);
    state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_ThreeDColumnsOf2000Points)->Unit(benchmark::kMillisecond);

// A 3-D column chart painted again with nothing changed but a fresh layout:
// the sides keep the order found by the first paint (made before the
// timing), so each paint grows with the bars, not with their pairs.
void BM_ThreeDColumnsRepaintedWithoutChange(benchmark::State& state)
{
    const int bars = static_cast<int>(state.range(0));
    CKTChartVisualObject chart;
    CKTChartSeries* series = FillThreeDColumns(chart, bars);
    const auto paint = [&] {
        RecordingGraphicsManager gm;
        BeginRecording(gm);
        chart.SetDirty(TRUE);
        chart.OnDraw(&gm, chart.GetRect(), 1);
        return gm.Log().size();
    };
    paint();
    for (auto _ : state) benchmark::DoNotOptimize(paint());
    state.counters["sorts"] = static_cast<double>(series->GetChartImpl()->GetSideSortCount());
    state.SetComplexityN(bars);
}
BENCHMARK(BM_ThreeDColumnsRepaintedWithoutChange)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The same chart painted into an 800 x 600 bitmap through the GDI graphics
// manager by each 3-D engine: the software engine's side sort against the
// OpenGL engine's depth buffer and read-back (its bitmap surface).
void BM_ThreeDColumnsOf2000PointsThroughEachEngine(benchmark::State& state)
{
    constexpr int kBars = 2000;
    const int kind = static_cast<int>(state.range(0));
    CKTChartVisualObject chart;
    chart.SetRect(CKTRect(0.0, 800.0, 0.0, 600.0));
    chart.m_Category = 21;
    chart.GetDiagram3D()->SetRotation(20.0, 15.0, 0.1);
    chart.GetDiagram3D()->SetEngineType(kind, FALSE);
    if (chart.GetDiagram3D()->GetEngine()->GetEngineType() != kind) {
        state.SkipWithError("no OpenGL here");
        return;
    }
    auto* series = new CKTChartBarSeries(&chart, 21, 1);
    chart.AddSeries(series);
    for (int i = 0; i < kBars; ++i) series->AddDataPoint(std::sin(i * 0.01) * 100.0 + 150.0);
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CKTDrawManager::CreateDibSection32(CSize(800, 600), nullptr);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    CDC dc;
    dc.Attach(memory);
    for (auto _ : state) {
        CKTGraphicsManagerGDI manager(&dc, FALSE);
        chart.SetDirty(TRUE);
        chart.OnDraw(&manager, chart.GetRect(), 1);
        manager.EndDraw();
    }
    dc.Detach();
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_ThreeDColumnsOf2000PointsThroughEachEngine)
    ->Arg(CKTEngine3D::kSoftware)
    ->Arg(CKTEngine3D::kOpenGL)
    ->Unit(benchmark::kMillisecond);

// The 100 x 100 surface drawn in depth: its triangles laid out again, so
// that the order is built anew (overlaps bucketed, no deep recursion),
// then every triangle recorded.
void BM_SurfaceInDepthOf100x100(benchmark::State& state)
{
    CKTChartVisualObject chart;
    CKTChartSurfaceSeries* series = AddSurface(chart);
    chart.GetDiagram3D()->SetRotation(35.0, 25.0, 0.0);
    RecordingGraphicsManager layout;
    LayoutChartSeries(chart, layout);
    auto* impl = dynamic_cast<CKTSurfaceChart3DImpl*>(series->GetChartImpl());
    if (impl == nullptr) return;
    size_t recorded = 0;
    for (auto _ : state) {
        RecordingGraphicsManager gm;
        BeginRecording(gm);
        series->RecalcScreenPositions(chart.GetRect());
        chart.GetDiagram3D()->BeginDraw3D(&gm);
        impl->OnDrawDiagram(&gm, chart.GetRect(), series, TRUE);
        chart.GetDiagram3D()->EndDraw3D(CKTRect(), &gm);
        recorded = gm.Log().size();
        benchmark::DoNotOptimize(recorded);
    }
    state.counters["recorded"] = static_cast<double>(recorded);
    state.counters["orders built"] = static_cast<double>(impl->GetOrderBuildCount());
    state.SetItemsProcessed(state.iterations() * 2 * (kSurfaceSide - 1) * (kSurfaceSide - 1));
}
BENCHMARK(BM_SurfaceInDepthOf100x100)->Unit(benchmark::kMillisecond);

// The data labels of one percent series of 500 points shown outside:
// the renderer's label pass alone, after one layout.
void LayOutPercentLabels(benchmark::State& state, int type)
{
    constexpr int kPoints = 500;
    CKTChartVisualObject chart;
    chart.SetRect(CKTRect(0.0, 1600.0, 0.0, 1200.0));
    chart.m_Category = type;
    CKTChartSeries* series = chart.CreateSeries(type, 1);
    chart.AddSeries(series);
    for (int i = 0; i < kPoints; ++i) series->AddDataPoint(1.0 + (i % 7));
    series->m_format.m_dataLabelFormat.m_options.m_bShowDataLabel = TRUE;
    series->m_format.m_dataLabelFormat.m_options.m_labelPosition = 4;
    RecordingGraphicsManager gm;
    BeginRecording(gm);
    LayoutChartSeries(chart, gm);
    const CKTRect plot = chart.m_rectPlotArea;
    for (auto _ : state) {
        series->GetChartImpl()->CalcDataLabels(&gm, plot, series);
        benchmark::DoNotOptimize(series->GetDataPoint(kPoints - 1)->m_rectDataLabel);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_LabelsOfA500SlicePie(benchmark::State& state)
{
    LayOutPercentLabels(state, 2);
}
BENCHMARK(BM_LabelsOfA500SlicePie)->Unit(benchmark::kMicrosecond);

void BM_LabelsOfA500SegmentPyramid(benchmark::State& state)
{
    LayOutPercentLabels(state, 4);
}
BENCHMARK(BM_LabelsOfA500SegmentPyramid)->Unit(benchmark::kMicrosecond);

// Mouse moves over a hosted line chart of 100,000 points with a tracking
// hit mask: each move hit-tests and tells the owner window.
void BM_TrackedMovesOverALineOf100000Points(benchmark::State& state)
{
    constexpr int kPoints = 100000;
    CKTChartVisualObject chart;
    chart.SetRect(CKTRect(0.0, 800.0, 0.0, 600.0));
    auto* series = new CKTChartLineSeries(&chart, 1, 1);
    chart.AddSeries(series);
    for (int i = 0; i < kPoints; ++i) series->AddDataPoint(std::sin(i * 0.01) * 50.0 + 60.0);
    OwnedChart hosted(chart);
    RecordingGraphicsManager gm;
    BeginRecording(gm);
    LayoutChartSeries(chart, gm);
    chart.SetDirty(FALSE);
    chart.m_dwHitTestMask = 0x200 | 0x100 | 0x2;  // points, else the plot, else the chart: every move tells
    const CKTRect plot = chart.m_rectPlotArea;
    int step = 0;
    for (auto _ : state) {
        const double x = plot.left + (step++ % 400) * plot.Width() / 400.0;
        chart.OnMouseMove(CKTPoint(x, plot.CenterPoint().y));
    }
    state.counters["told"] = static_cast<double>(hosted.Spy().Messages().size());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TrackedMovesOverALineOf100000Points)->Unit(benchmark::kMicrosecond);

// A stand-alone legend of 1,000 entries: measured, laid out and drawn from
// scratch each time, and one scroll step with its redraw.
CKTChartVisualObject& ThousandSeriesChart()
{
    static CKTChartVisualObject* chart = [] {
        auto* made = new CKTChartVisualObject;
        for (int i = 0; i < 1000; ++i) {
            CString name;
            name.Format("Series %d", i + 1);
            AddTestSeries(*made, name, {1.0});
        }
        return made;
    }();
    return *chart;
}

// The legend of that chart, 300 x 400, with a recording manager.
struct ThousandEntryLegend {
    ThousandEntryLegend()
    {
        BeginRecording(gm);
        legend.SetRect(CKTRect(0.0, 300.0, 0.0, 400.0));
        legend.AddRelatedChart(&ThousandSeriesChart(), FALSE);
    }
    RecordingGraphicsManager gm;
    CKTChartLegendVisualObject legend;
};

void BM_LegendOf1000EntriesMeasuredLaidOutAndDrawn(benchmark::State& state)
{
    ThousandEntryLegend bench;
    CKTChartLegendVisualObject& legend = bench.legend;
    RecordingGraphicsManager& gm = bench.gm;
    for (auto _ : state) {
        legend.InvalidateContent(FALSE);
        legend.OnDraw(&gm, legend.GetRect(), 1);
        benchmark::DoNotOptimize(gm.TakeLog());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_LegendOf1000EntriesMeasuredLaidOutAndDrawn)->Unit(benchmark::kMillisecond);

void BM_LegendOf1000EntriesScrollStep(benchmark::State& state)
{
    ThousandEntryLegend bench;
    CKTChartLegendVisualObject& legend = bench.legend;
    RecordingGraphicsManager& gm = bench.gm;
    legend.OnDraw(&gm, legend.GetRect(), 1);
    gm.TakeLog();
    for (auto _ : state) {
        const CKTLegendScrollButton& forward = legend.GetForwardButton();
        const CKTLegendScrollButton& back = legend.GetBackButton();
        legend.OnScrollButtonClick((forward.IsShown() ? forward : back).m_rect.CenterPoint());
        legend.OnDraw(&gm, legend.GetRect(), 1);
        benchmark::DoNotOptimize(gm.TakeLog());
    }
}
BENCHMARK(BM_LegendOf1000EntriesScrollStep)->Unit(benchmark::kMicrosecond);

}  // namespace
