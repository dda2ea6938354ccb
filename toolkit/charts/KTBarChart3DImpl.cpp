// Boxes and pyramids of 3-D bar series.
#include "toolkit/charts/KTBarChart3DImpl.h"

#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTChart3DPointShapes.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartBarSeries.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartShape3DCube.h"
#include "toolkit/charts/KTChartVisualObject.h"

IMPLEMENT_DYNCREATE(CKTBarChart3DImpl, CKTBarChartImpl)

namespace {

constexpr double kMaxTaper = 99.0;  // percent: the tip keeps a small face

// Replaces NaN and infinities by 0, so a value the axis cannot place does not spread into the
// tapers.
double Finite(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

bool IsStackedBar(int grouping)
{
    return grouping == 2 || grouping == 3;
}

// The coordinate in the value direction: y when the X axis is horizontal, otherwise x.
double Along(const CKTPoint& p, BOOL horizontal)
{
    return horizontal ? p.y : p.x;
}

// The far end of a pyramid stack at one index: the outermost value point
// of the visible series stacked with this one.
double StackTip(const CKTChartSeries* series, int index, BOOL horizontal, bool negative)
{
    double tip = Along(series->GetScreenPoint(index, 0), horizontal);
    const CKTChartVisualObject* chart = series->GetChart();
    for (int s = 0; s < chart->GetDataCount(); ++s) {
        const CKTChartSeries* other = chart->SeriesAt(s);
        // Only series stacked with this one count, and those too short for the index or empty
        // there are passed over.
        if (other == nullptr || other == series || !series->IsStackedWith(other)) continue;
        if (index >= other->GetDataPointCount() || other->IsDataPointEmpty(index)) continue;
        const double c = Along(other->GetScreenPoint(index, 0), horizontal);
        tip = negative ? std::min(tip, c) : std::max(tip, c);
    }
    return tip;
}

}  // namespace

void CKTBarChart3DImpl::OnDrawDiagram(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series,
                                      BOOL allSeries)
{
    if (KTIsInFlatChart(series)) CKTBarChartImpl::OnDrawDiagram(gm, rectDiagram, series, allSeries);
    else Draw3D(gm, rectDiagram, series);
}

// Measures how far the bar's two ends lie from the crossing, as fractions of the distance from the
// crossing to the tip, and turns them into percentages. With the crossing at 0, the tip at 200,
// the value end at 100 and the lower end at 50, a stacked bar gets tapers of 25 and 50. A plain
// pyramid outside a stack keeps the fractions 0 and 1, which become 0 and 99.
void CKTBarChart3DImpl::CalcPyramidTapers(const CKTChartSeries* series, int index, int shape, BOOL horizontal,
                                          CKTChartShape3DCube& cube)
{
    const CKTChartAxis* x = series->GetAxis(0);
    const BOOL stacked = IsStackedBar(series->GetGrouping());
    const BOOL cut = shape == CKTChartBarSeries::kPyramidCut;
    double lo = 0.0, hi = 0.0;
    GetPyramidValueRange(series, cut || stacked, lo, hi);
    double crossing = x != nullptr ? Finite(x->GetCrossingPosition(FALSE)) : 0.0;
    const CKTChartValue value = series->GetValue(index, CHART_VALUE_Y);
    const bool negativeValue = !value.isEmpty && value.value < 0.0;
    const CKTChartAxis* perpendicular = x != nullptr ? x->GetPerpendicularAxis() : nullptr;
    const bool reversed = perpendicular != nullptr && perpendicular->m_bReverseOrder;
    // The crossing and both extremes change from axis values to coordinates together, because they
    // are compared with the point coordinates read below.
    if (perpendicular != nullptr) {
        crossing = Finite(perpendicular->ValueToPoint(crossing, TRUE));
        lo = Finite(perpendicular->ValueToPoint(lo, TRUE));
        hi = Finite(perpendicular->ValueToPoint(hi, TRUE));
    }
    // Tells whether the bar runs towards smaller coordinates. A negative value on a reversed axis
    // runs towards larger ones, so the two conditions cancel.
    const bool neg = negativeValue != reversed;
    const double a = Along(series->GetScreenPoint(index, 0), horizontal);
    const double l = Along(series->GetScreenPoint(index, 1), horizontal);

    double valueEnd = 1.0, lowerEnd = 0.0;  // fractions of the way from the crossing to the tip
    if (cut || stacked) {
        // The tip lies on the bar's own side of the crossing value, at the
        // extreme of that side whichever way the axis runs.
        const double tip = cut ? (negativeValue ? lo : hi) : StackTip(series, index, horizontal, neg);
        const double k = std::fabs(tip - crossing);
        // A tip at the crossing itself would divide by zero; the full taper from 0 to 1 then
        // stays.
        if (k > 0.0) {
            valueEnd = std::fabs(a - crossing) / k;
            lowerEnd = stacked ? std::fabs(l - crossing) / k : 0.0;
        }
    }
    // With a horizontal X axis the bars stand upright, so they narrow vertically.
    cube.m_bVerticalTaper = horizontal;
    // The start taper belongs to the edge with the smaller coordinate. For a bar running that way
    // it is the value end, so the two fractions change places.
    cube.m_dblStartTaper = std::clamp(100.0 * (neg ? valueEnd : lowerEnd), 0.0, kMaxTaper);
    cube.m_dblEndTaper = std::clamp(100.0 * (neg ? lowerEnd : valueEnd), 0.0, kMaxTaper);
}

// The base class places the bar in model space and stores its rectangle; this method reads that
// rectangle, builds the solid from it and then overwrites it with the screen bounds of one face.
// The base call therefore has to come first on every layout, or the screen bounds of the last one
// would be taken for model coordinates.
void CKTBarChart3DImpl::CalcDataPointScreenRect(const CKTRect& rectPlot, CKTChartSeries* series, int i)
{
    CKTBarChartImpl::CalcDataPointScreenRect(rectPlot, series, i);
    CKTChartVisualObject* chart = series != nullptr ? series->GetChart() : nullptr;
    const CKTChartDiagram3D* diagram = chart != nullptr ? chart->GetDiagram3D() : nullptr;
    if (diagram == nullptr || !chart->IsChart3D()) return;
    // Clears the old shape before the returns for empty and unplaced points, so they keep none
    // from an earlier layout.
    series->SetDataPointShape3D(nullptr, i);
    if (series->IsDataPointEmpty(i)) return;

    const CKTRect bar = series->GetDataPointRect(i);
    if (bar.IsNull()) return;  // the placement found no room for the bar
    const CKTPoint a = series->GetScreenPoint(i, 0);
    const BOOL horizontal = diagram->IsXAxisHorizontal();
    const double size = horizontal ? bar.Width() : bar.Height();
    const BOOL shared = chart->IsOneDepthRow();
    const double halfUnit = KTHalfUnitSize(series->GetAxis(0));
    // An automatic depth follows the bars: on a shared row a bar 40 wide with a depth ratio of 0.5
    // gives 40 * 0.5 * 1.5 = 30. Each placed bar sets it again, so the last one decides.
    if (KTIsDiagramDepthAutomatic(diagram))
        chart->SetDiagramThickness(shared ? size * 0.5 * (1.0 + diagram->GetDepthRatio()) : halfUnit);
    const double zc = shared ? 0.0 : a.z;
    // On a shared row the box is as deep as the bar is thick; otherwise half a category unit is
    // scaled by the chart's depth.
    const double depth = shared ? size : ScaleByDepth(chart, halfUnit);

    const auto* barSeries = dynamic_cast<const CKTChartBarSeries*>(series);
    const int shape = barSeries != nullptr ? barSeries->GetBarShape(TRUE) : CKTChartBarSeries::kRectangle;
    CKTChartShape3DCube cube;
    if (shape == CKTChartBarSeries::kPyramid || shape == CKTChartBarSeries::kPyramidCut)
        CalcPyramidTapers(series, i, shape, horizontal, cube);
    cube.SetRect(bar, zc, depth);
    KTFinishPointShape(series, i, cube, TRUE);
    // The point rectangle comes from the face turned to the viewer, which is the back one when the
    // diagram is seen from behind.
    const int side = KTIsFrontView(diagram) ? CKTChartShape3DCube::kFront : CKTChartShape3DCube::kBack;
    series->SetDataPointRect(i, KTSideScreenBounds(cube, side));
}

CKTPoint CKTBarChart3DImpl::GetMarkerPoint(const CKTChartSeries* series, int index) const
{
    const CKTChartVisualObject* chart = series != nullptr ? series->GetChart() : nullptr;
    const CKTChartDiagram3D* diagram = chart != nullptr ? chart->GetDiagram3D() : nullptr;
    CKTPoint screen;
    // Without a diagram, or when the projection fails, the default point is returned.
    if (diagram == nullptr ||
        !diagram->ProjectPoint(series->GetScreenPoint(index, 0), CKTPoint(-1.0, -1.0), TRUE, screen))
        return CKTPoint();
    return screen;
}
