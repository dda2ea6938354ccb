/*
 * Places the bars of a series, draws them as rectangles or pyramids and hit-tests them. The layout
 * stores one rectangle for each data point, and drawing, markers, error bars and hit tests read
 * those rectangles instead of computing their own, so the layout has to run first. A null
 * rectangle marks a point without a bar, and drawing and hit tests skip it. Placement joins the
 * category width, the share of it that GetCluster gives the series, and the final widening and
 * clipping. Stacked pyramids also read the rectangles of the other series in the stack, so those
 * must be laid out before any is drawn.
 */
#include "toolkit/charts/KTBarChartImpl.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "toolkit/charts/DAVIChartHitInfo.h"
#include "toolkit/charts/KTAreaChartImpl.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartBarSeries.h"
#include "toolkit/charts/KTChartSeriesAnimationScope.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/core/KTGeometry.h"

IMPLEMENT_DYNCREATE(CKTBarChartImpl, CKTBaseChartImpl)

namespace {

constexpr DWORD kBarHitDataPoint = 0x200;
constexpr int kPointKind = 8;  // outlined with the series line

bool IsStackedGrouping(int grouping)
{
    return grouping == 2 || grouping == 3;
}

bool IsRangeGrouping(int grouping)
{
    return grouping == 4;
}

// Gives back the value itself, with 0 in place of NaN or an infinity; the result is a coordinate
// or axis value, not a yes or no.
double IsFiniteBarValue(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

// Puts the edges in ascending order. A bar is built from its value to its base, so its edges come
// reversed whenever the value lies on the other side.
void OrderRect(CKTRect& r)
{
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
}

// The intersection, all zero when the two do not meet.
CKTRect Intersect(const CKTRect& a, const CKTRect& b)
{
    // The rectangle constructor takes left, right, top, bottom, in that order.
    CKTRect r(std::max(a.left, b.left), std::min(a.right, b.right), std::max(a.top, b.top),
              std::min(a.bottom, b.bottom));
    return r.IsEmpty() ? CKTRect() : r;
}

// Whether a series is drawn by this renderer (or one derived from it).
bool IsBarRendered(const CKTChartSeries* series)
{
    return series != nullptr && dynamic_cast<const CKTBarChartImpl*>(series->GetChartImpl()) != nullptr;
}

}  // namespace

double CKTBarChartImpl::GetCategoryWidth(const CKTChartAxis* xAxis)
{
    if (xAxis == nullptr) return 0.0;
    // A unit that is not positive has no category to place a bar in.
    const double unit = xAxis->GetMajorUnit();
    // Written as a negated comparison so that NaN is refused along with zero and negative units.
    if (!(unit > 0.0) || !std::isfinite(unit)) return 0.0;
    const double lo = xAxis->GetMinDisplayedValue();
    // The width of a category is the distance on screen between the lowest displayed value and
    // that value plus 1.
    const double a = xAxis->ValueToPoint(lo, TRUE), b = xAxis->ValueToPoint(lo + 1.0, TRUE);
    const double width = std::fabs(b - a);
    return std::isfinite(width) ? width : 0.0;
}

double CKTBarChartImpl::GetColumnGapPercent(const CKTChartSeries* series)
{
    const CKTChartAxis* x = series != nullptr ? series->GetAxis(0) : nullptr;
    // The gap is a percentage of a bar's thickness. Without an axis it is 150, and a negative
    // setting counts as 0, which keeps the divisor in GetCluster positive.
    return x == nullptr ? 150.0 : std::max(0, x->m_nColumnGapPercent);
}

double CKTBarChartImpl::GetColumnOverlapPercent(const CKTChartSeries* series)
{
    const CKTChartAxis* x = series != nullptr ? series->GetAxis(0) : nullptr;
    // Held between -100 and 100; a negative overlap moves neighbouring bars apart.
    return x == nullptr ? 0.0 : std::clamp(x->m_nColumnOverlapPercent, -100, 100);
}

double CKTBarChartImpl::GetBaseCoordinate(const CKTChartAxis* xAxis)
{
    if (xAxis == nullptr) return 0.0;
    // Callers use the result as a screen coordinate: with a perpendicular axis the crossing is
    // asked for with TRUE, otherwise with FALSE.
    if (xAxis->GetPerpendicularAxis() == nullptr) return IsFiniteBarValue(xAxis->GetCrossingPosition(FALSE));
    return IsFiniteBarValue(xAxis->GetCrossingPosition(TRUE));
}

// Tells whether the series of a cluster on a vertical X axis are to be placed in reverse. A
// clusterSize of -1 asks for the series' own size. The answer is no for a reversed axis, a range
// series, or a cluster of one without a custom offset.
BOOL CKTBarChartImpl::IsReversedClusterOrder(const CKTChartSeries* series, int clusterSize)
{
    if (series == nullptr || !series->IsShown()) return FALSE;
    const CKTChartVisualObject* chart = series->GetChart();
    const CKTChartAxis* x = series->GetAxis(0);
    if (chart == nullptr || (chart->m_Category != 28 && chart->m_Category != 29)) return FALSE;
    if (x == nullptr || !x->IsVertical()) return FALSE;
    const auto* bar = dynamic_cast<const CKTChartBarSeries*>(series);
    if (bar == nullptr || !chart->IsOneDepthRow()) return FALSE;
    const int grouping = series->GetGrouping();
    // At full overlap stacked and range bars all stand in one place, so there is no order to
    // reverse.
    if ((IsStackedGrouping(grouping) || IsRangeGrouping(grouping)) && GetColumnOverlapPercent(series) == 100.0)
        return FALSE;
    int d = bar->m_bCustomOffset ? 1 : clusterSize;
    if (d == -1) {
        // A size of 0 means it has not been worked out yet. The calculation changes the series,
        // hence the cast away from const.
        if (bar->GetClusterSize() == 0) const_cast<CKTChartBarSeries*>(bar)->CalcClusterSize();
        d = bar->GetClusterSize();
    }
    return !x->m_bReverseOrder && !IsRangeGrouping(grouping) && (bar->m_bCustomOffset || d > 1);
}

// Moves the reference point to the near edge of the bar's place and returns the ordered rectangle
// from there to the base. With thickness 20 and 3 bars, place 2 is shifted by 40 - 30 = 10. The
// caller's point keeps the shift, so a second call with the same point would add to it.
CKTRect CKTBarChartImpl::CalcBarRect(CKTPoint& reference, double thickness, int place, int count, double base,
                                     BOOL xAxisVertical)
{
    const double e = place * thickness - count * thickness / 2.0;
    CKTRect r;
    if (xAxisVertical) {
        reference.y += e;
        r = CKTRect(reference.x, base, reference.y, reference.y + thickness);
    } else {
        reference.x += e;
        r = CKTRect(reference.x, reference.x + thickness, reference.y, base);
    }
    OrderRect(r);
    return r;
}

void CKTBarChartImpl::OnCalcScreenPositions(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series)
{
    if (series == nullptr || series->GetChart() == nullptr) return;
    // Screen points first, then the bars made from them, then the labels, which need the finished
    // rectangles.
    series->RecalcScreenPositions(rectDiagram);
    const int last = series->GetLastVisibleIndex();
    for (int i = series->GetFirstVisibleIndex(); i <= last; ++i) CalcDataPointScreenRect(rectDiagram, series, i);
    CalcDataLabels(gm, rectDiagram, series);
}

// Works out the near edge of the bar in the category direction, spans the bar from the value to
// its base line, and then lets FinishCluster and FinishRect adjust the edges. In 3-D the result
// stays in model space and is not clipped.
void CKTBarChartImpl::CalcDataPointScreenRect(const CKTRect& rectPlot, CKTChartSeries* series, int index)
{
    auto* bar = dynamic_cast<CKTChartBarSeries*>(series);
    if (bar == nullptr || !series->IsDataPointStored(index)) return;
    // Cleared before the checks, so a point that turns out empty or without room is left with a
    // null rectangle and not with that of an earlier layout.
    series->SetDataPointRect(index, CKTRect());
    const CKTChartVisualObject* chart = series->GetChart();
    const CKTChartAxis* x = series->GetAxis(0);
    if (chart == nullptr || x == nullptr || series->IsDataPointEmpty(index)) return;

    const double width = GetCategoryWidth(x);
    if (width <= 0.0) return;
    const BOOL vertical = x->IsVertical();
    const BOOL is3D = chart->IsChart3D();
    const double base = GetBaseCoordinate(x);
    CKTPoint basePoint = vertical ? CKTPoint(base, 0.0) : CKTPoint(0.0, base);
    int grouping = series->GetGrouping();
    // A stacked or range bar starts at its own lower point instead of the axis crossing, provided
    // that second point exists.
    if ((IsStackedGrouping(grouping) || IsRangeGrouping(grouping)) && series->GetScreenPointCount(index) > 1)
        basePoint = series->GetScreenPoint(index, 1);
    const double baseLine = vertical ? basePoint.x : basePoint.y;

    const BOOL sideBySide = chart->IsOneDepthRow();
    const Cluster cluster =
        GetCluster(series, width, bar->GetClusterSize(), bar->IsClustered(), bar->m_bCustomWidth, bar->m_nWidthPercent);
    const double gap = cluster.gap, overlap = cluster.overlap, u = cluster.widening;
    int m = cluster.size, l = cluster.index;
    double t = cluster.thickness;
    // A bar of custom width is placed as a plain one, whatever its grouping. Only this local copy
    // changes, which is why the range test further down asks the series again.
    if (bar->m_bCustomWidth) grouping = 1;
    if (!(t > 0.0)) return;

    CKTPoint p = series->GetScreenPoint(index, 0);
    // A reference into p, so shifting it moves the point in the category direction for the
    // rectangle built below.
    double& along = vertical ? p.y : p.x;
    const bool shared = (IsStackedGrouping(grouping) || IsRangeGrouping(grouping)) && overlap == 100.0;
    bool centre = false;
    int place = l;
    if (bar->m_bCustomOffset) {
        // The bar stands centred at the category plus its offset.
        const double v = bar->m_nOffsetPercent * (width / 2.0) / 100.0;
        along += v - t / 2.0;
    } else if (shared || !sideBySide) {
        // Bars that share one place, or stand on separate depth rows, have the category to
        // themselves: with a width of 100 and a gap of 150 the thickness is 100 / 2.5 = 40.
        // FinishCluster centres them afterwards.
        m = 1;
        t = width / (gap / 100.0 + 1.0);
        centre = true;
    } else {
        // On a vertical X axis the places are counted from the other end when exactly one of the
        // two holds: the chart is 3-D, or the cluster order is reversed. In a cluster of 3, index
        // 0 then takes place 2.
        if (vertical && m >= 2 && !IsRangeGrouping(grouping) && (is3D != IsReversedClusterOrder(series, m)))
            place = m - l - 1;
        // Centres the whole cluster on the category point: with 3 bars of 25 the near edges lie at
        // -37.5, -12.5 and +12.5.
        along += place * t - m * t / 2.0;
    }

    CKTRect r = vertical ? CKTRect(p.x, baseLine, p.y, p.y + t) : CKTRect(p.x, p.x + t, p.y, baseLine);
    OrderRect(r);
    // A range whose two values coincide gets one unit of length so that it remains visible. This
    // has to come before FinishRect, which passes over bars of zero length.
    if (IsRangeGrouping(series->GetGrouping()) && !is3D) {
        if (vertical && r.left == r.right && r.left != 0.0) r.right += 1.0;
        if (!vertical && r.top == r.bottom && r.bottom != 0.0) r.top -= 1.0;
    }
    // A bar with a custom offset already stands where it belongs and takes no part in the
    // widening.
    if (centre || !bar->m_bCustomOffset) FinishCluster(r, vertical, centre, t, place, m, u);
    FinishRect(r, rectPlot, series, index, base, vertical, is3D);
    series->SetDataPointRect(index, r);
}

// Clips a 2-D bar to the plot area and then pulls it back one unit from the base line, so the line
// is not covered.
void CKTBarChartImpl::FinishRect(CKTRect& r, const CKTRect& rectPlot, const CKTChartSeries* series, int index,
                                 double base, BOOL vertical, BOOL is3D)
{
    if (is3D || r.Width() == 0.0 || r.Height() == 0.0) return;
    r = Intersect(r, rectPlot);
    if (r.IsNull()) return;
    const CKTChartValue value = series->GetValue(index, CHART_VALUE_Y);
    const double v = value.isEmpty ? 0.0 : value.value;
    // The exact comparison is meant for an edge copied unchanged from the base; an edge moved by
    // clipping usually differs and is left alone. A positive bar from 120 to 200 on a base at 200
    // ends at 199.
    if (vertical) {
        if (r.right == base && v < 0.0) r.right -= 1.0;
        else if (r.left == base && v > 0.0) r.left += 1.0;
    } else {
        if (r.bottom == base && v > 0.0) r.bottom -= 1.0;
        else if (r.top == base && v < 0.0) r.top += 1.0;
    }
}

// Shares out one category: the bars and a gap measured in bar thicknesses fill its width. With a
// width of 100, a gap of 100 and 3 bars the thickness is 10000 / 400 = 25, which leaves 25 for the
// gap. An overlap of 40 then gives a widening of 0.4 * 25 * 0.5 = 5.
CKTBarChartImpl::Cluster CKTBarChartImpl::GetCluster(const CKTChartSeries* series, double width, int clusterSize,
                                                     BOOL clustered, BOOL customWidth, int widthPercent)
{
    Cluster c;
    const CKTChartVisualObject* chart = series->GetChart();
    const BOOL sideBySide = chart == nullptr || chart->IsOneDepthRow();
    // Series on separate depth rows do not stand beside each other, so each is a cluster of one.
    c.size = clustered && sideBySide ? std::max(1, clusterSize) : 1;
    c.index = series->m_nClusterIndex;
    c.gap = GetColumnGapPercent(series);
    c.overlap = GetColumnOverlapPercent(series);
    const double w0 = width * 100.0 / (c.gap + c.size * 100.0);
    c.widening = c.overlap / 100.0 * w0 * 0.5;
    c.thickness = w0;
    // A custom width is a percentage of the category and replaces the shared thickness; the bar
    // then counts as a cluster of its own. The widening keeps its value but has no effect at size
    // 1.
    if (customWidth) {
        c.thickness = widthPercent * width / 100.0;
        c.index = 0;
        c.size = 1;
    }
    return c;
}

// Either centres a bar that has its place to itself, or widens a clustered one towards its
// neighbours.
void CKTBarChartImpl::FinishCluster(CKTRect& r, BOOL vertical, BOOL centre, double t, int place, int m, double u)
{
    if (centre) {
        if (vertical) r.Offset(0.0, -t / 2.0);
        else r.Offset(-t / 2.0, 0.0);
        return;
    }
    if (m <= 1) return;
    // Neighbours widen into each other by the place each one has.
    double& nearEdge = vertical ? r.top : r.left;
    double& farEdge = vertical ? r.bottom : r.right;
    // The outer edges of the cluster stay where they are: the first bar grows by u at its far
    // edge, the last by u at its near edge, and those between by half of u on both sides. With u =
    // 6 a middle bar from 10 to 30 becomes 7 to 33. A negative u shrinks the bars by the same
    // rule.
    if (place == 0) {
        farEdge += u;
    } else if (place == m - 1) {
        nearEdge -= u;
    } else {
        nearEdge -= u / 2.0;
        farEdge += u / 2.0;
    }
}

BOOL CKTBarChartImpl::HitTestRects(const CKTChartSeries* series, const CKTPoint& point, DAVIChartHitInfo* hit,
                                   double tolerance)
{
    if (series == nullptr || hit == nullptr) return FALSE;
    // Runs from the last point to the first, the reverse of the drawing order, so that where bars
    // overlap the one drawn on top is found.
    for (int i = series->GetLastVisibleIndex(); i >= series->GetFirstVisibleIndex(); --i) {
        CKTRect r = series->GetDataPointRect(i);
        if (r.IsNull()) continue;
        OrderRect(r);
        r.Inflate(tolerance, tolerance);
        // The edges count as inside, so a bar of zero length can still be hit on its line.
        if (point.x >= r.left && point.x <= r.right && point.y >= r.top && point.y <= r.bottom)
            return CKTLineChartImpl::ReportHit(hit, kBarHitDataPoint, i, point);
    }
    return FALSE;
}

// Makes the outline from insets at the two ends, d at the base end and c at the value end. Without
// a cut these are 0 and half the thickness b, which is a triangle. With a cut each inset is b
// times the end's distance from the base over the apex's distance. For b = 20, base 200 and apex
// 100, a bar from 200 to 150 gets insets 0 and 10, and one stacked from 150 to 120 gets 10 and 16,
// so their sides line up.
BOOL CKTBarChartImpl::GetPyramidOutline(const CKTRect& bar, BOOL xAxisVertical, double apex, double base, BOOL cut,
                                        CKTPointsArray& outline)
{
    outline.RemoveAll();
    const double b = xAxisVertical ? (bar.bottom - bar.top) / 2.0 : (bar.right - bar.left) / 2.0;
    if (b == 0.0 || !std::isfinite(b)) return FALSE;
    double d = 0.0, c = b;
    if (cut) {
        const double e = std::fabs(apex - base);
        if (e == 0.0 || !std::isfinite(e)) return FALSE;
        // The left or bottom edge is taken as the base end. For bars running the other way the
        // caller has to exchange the edges first.
        const double baseEnd = xAxisVertical ? bar.left : bar.bottom;
        const double valueEnd = xAxisVertical ? bar.right : bar.top;
        d = std::min(b, std::fabs(baseEnd - base) * b / e);
        c = std::min(b, std::fabs(valueEnd - base) * b / e);
    }
    if (xAxisVertical) {
        outline.Add(CKTPoint(bar.left, bar.top + d));
        outline.Add(CKTPoint(bar.left, bar.bottom - d));
        outline.Add(CKTPoint(bar.right, bar.bottom - c));
        // At full inset both corners of the value end fall on the same point, so only one is
        // added.
        if (c != b) outline.Add(CKTPoint(bar.right, bar.top + c));
    } else {
        outline.Add(CKTPoint(bar.left + d, bar.bottom));
        outline.Add(CKTPoint(bar.right - d, bar.bottom));
        outline.Add(CKTPoint(bar.right - c, bar.top));
        if (c != b) outline.Add(CKTPoint(bar.left + c, bar.top));
    }
    return TRUE;
}

void CKTBarChartImpl::OnDrawDiagram(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series,
                                    BOOL)
{
    if (gm == nullptr || series == nullptr) return;
    CKTChartVisualObject* chart = series->GetChart();
    if (chart == nullptr || series->GetAxis(0) == nullptr || series->GetAxis(1) == nullptr) return;
    CKTChartSeriesAnimationScope scope(gm, series, rectDiagram, m_rectClip);
    const auto* bar = dynamic_cast<const CKTChartBarSeries*>(series);
    const int shape = bar != nullptr ? bar->GetBarShape(TRUE) : CKTChartBarSeries::kRectangle;
    // Every shape other than the rectangle is drawn as a polygon.
    if (shape != CKTChartBarSeries::kRectangle) {
        DrawPyramids(gm, series, shape);
        return;
    }
    const int last = series->GetLastVisibleIndex();
    for (int i = series->GetFirstVisibleIndex(); i <= last; ++i) {
        const CKTRect r = series->GetDataPointRect(i);
        if (!r.IsNull()) chart->DrawLegendRect(gm, r, series, i, kPointKind);
    }
}

// Starts from the extremes of the series, with 0 for an empty one. When widened it also takes in
// the other shown series that use the same value axis, so cut pyramids on that axis taper towards
// common extremes.
void CKTBarChartImpl::GetPyramidValueRange(const CKTChartSeries* series, BOOL widen, double& lo, double& hi)
{
    const CKTChartValue minValue = series->GetMinValue(CHART_VALUE_Y), maxValue = series->GetMaxValue(CHART_VALUE_Y);
    lo = minValue.isEmpty ? 0.0 : minValue.value;
    hi = maxValue.isEmpty ? 0.0 : maxValue.value;
    const CKTChartVisualObject* chart = series->GetChart();
    if (!widen || chart == nullptr) return;
    const CKTChartAxis* y = series->GetAxis(1);
    for (int s = 0; s < chart->GetDataCount(); ++s) {
        const CKTChartSeries* other = chart->SeriesAt(s);
        if (other == nullptr || other == series || !other->IsShown()) continue;
        if (other->GetAxis(0) != y && other->GetAxis(1) != y && other->GetAxis(2) != y) continue;
        const CKTChartValue a = other->GetMinValue(CHART_VALUE_Y), b = other->GetMaxValue(CHART_VALUE_Y);
        if (!a.isEmpty) lo = std::min(lo, a.value);
        if (!b.isEmpty) hi = std::max(hi, b.value);
    }
}

// Uses the chart and the X axis without checking them; OnDrawDiagram has done so before calling.
void CKTBarChartImpl::DrawPyramids(CKTGraphicsManager* gm, CKTChartSeries* series, int shape)
{
    CKTChartVisualObject* chart = series->GetChart();
    const CKTChartAxis* x = series->GetAxis(0);
    const BOOL vertical = x->IsVertical();
    const BOOL stacked = IsStackedGrouping(series->GetGrouping());
    const BOOL cut = shape == CKTChartBarSeries::kPyramidCut || stacked;
    double lo = 0.0, hi = 0.0;
    GetPyramidValueRange(series, cut, lo, hi);
    double base = IsFiniteBarValue(x->GetCrossingPosition(FALSE));
    const CKTChartAxis* perpendicular = x->GetPerpendicularAxis();
    const BOOL reversed = perpendicular != nullptr && perpendicular->m_bReverseOrder;
    if (perpendicular != nullptr) {
        lo = IsFiniteBarValue(perpendicular->ValueToPoint(lo, TRUE));
        hi = IsFiniteBarValue(perpendicular->ValueToPoint(hi, TRUE));
        base = IsFiniteBarValue(perpendicular->ValueToPoint(base, TRUE));
        // On a reversed axis the highest value has the coordinate at the low side. After the swap
        // lo and hi name sides of the screen, which is how the apex is chosen below.
        if (reversed) std::swap(lo, hi);
    }
    const int last = series->GetLastVisibleIndex();
    for (int i = series->GetFirstVisibleIndex(); i <= last; ++i) {
        CKTRect r = series->GetDataPointRect(i);
        if (r.IsNull()) continue;
        OrderRect(r);
        const CKTChartValue v = series->GetValue(i, CHART_VALUE_Y);
        // True when the bar runs to the left or downwards: a negative value on a normal axis, or a
        // positive one on a reversed axis.
        const bool neg = (!v.isEmpty && v.value < 0.0) != static_cast<bool>(reversed);
        if (neg) {
            // Puts the base end at the left or bottom edge, where GetPyramidOutline expects it.
            if (vertical) std::swap(r.left, r.right);
            else std::swap(r.top, r.bottom);
        }
        double low = lo, high = hi;
        if (shape == CKTChartBarSeries::kPyramid && stacked) {
            // A pyramid stack narrows to the top of the whole stack.
            CKTRect own = series->GetDataPointRect(i);
            // The rectangle is read afresh because the edges of r may have been exchanged above,
            // and the extremes need them in order.
            OrderRect(own);
            low = vertical ? own.left : own.bottom;
            high = vertical ? own.right : own.top;
            for (int s = 0; s < chart->GetDataCount(); ++s) {
                const CKTChartSeries* other = chart->SeriesAt(s);
                if (other == nullptr || other == series || !series->IsStackedWith(other) || !IsBarRendered(other))
                    continue;
                CKTRect o = other->GetDataPointRect(i);
                if (o.IsNull()) continue;
                OrderRect(o);
                // Screen y grows downwards, so with upright bars the low end of the stack is the
                // largest bottom and the high end the smallest top.
                low = vertical ? std::min(low, o.left) : std::max(low, o.bottom);
                high = vertical ? std::max(high, o.right) : std::min(high, o.top);
            }
        }
        CKTPointsArray outline;
        // A bar without thickness, or a cut one whose apex lies on the base, has no outline and is
        // not drawn.
        if (!GetPyramidOutline(r, vertical, neg ? low : high, base, cut, outline)) continue;
        CKTPolygonGeometry geometry;
        geometry.SetPoints(outline, TRUE);
        chart->DrawSeriesGeometry(gm, geometry, series, i, kPointKind);
    }
}

CKTSize CKTBarChartImpl::OnCalcLegendKeySize(const CKTChartSeries* series, int pointIndex) const
{
    // Bars share the legend key of the area renderer; a temporary one serves, since the key
    // depends only on the arguments.
    return CKTAreaChartImpl().OnCalcLegendKeySize(series, pointIndex);
}

void CKTBarChartImpl::OnDrawLegendKey(CKTGraphicsManager* gm, const CKTRect& rectKey, const CKTChartSeries* series,
                                      int pointIndex)
{
    CKTAreaChartImpl().OnDrawLegendKey(gm, rectKey, series, pointIndex);
}

CKTSize CKTBarChartImpl::GetLegendCellKeySize(const DAVIChartLegendCellFormat& format,
                                              const CKTChartSeries* series) const
{
    return CKTAreaChartImpl().GetLegendCellKeySize(format, series);
}

void CKTBarChartImpl::DrawLegendCellKey(CKTGraphicsManager* gm, const CKTRect& rectKey,
                                        const DAVIChartLegendCellFormat& format, const CKTChartSeries* series)
{
    CKTAreaChartImpl().DrawLegendCellKey(gm, rectKey, format, series);
}

// The marker sits in the middle of the bar's value end: the left or bottom edge for a negative
// value, the right or top edge otherwise, an empty value included.
CKTPoint CKTBarChartImpl::GetMarkerPoint(const CKTChartSeries* series, int index) const
{
    const CKTChartAxis* x = series != nullptr ? series->GetAxis(0) : nullptr;
    if (x == nullptr || !series->IsDataPointStored(index)) return CKTPoint();
    const CKTRect r = series->GetDataPointRect(index);
    const CKTPoint c = r.CenterPoint();
    const CKTChartValue v = series->GetDisplayValue(index, CHART_VALUE_Y);
    const bool negative = !v.isEmpty && v.value < 0.0;
    if (x->IsVertical()) return CKTPoint(negative ? r.left : r.right, c.y);
    return CKTPoint(c.x, negative ? r.bottom : r.top);
}

// Keeps the given coordinate in the value direction and takes the other from the bar's centre,
// because clustering and offsets move a bar away from its category point.
CKTPoint CKTBarChartImpl::GetErrorBarPoint(const CKTPoint& point, const CKTChartSeries* series, int index,
                                           BOOL) const
{
    const CKTChartAxis* x = series != nullptr ? series->GetAxis(0) : nullptr;
    if (x == nullptr) return CKTPoint();
    const CKTPoint c = series->GetDataPointRect(index).CenterPoint();
    return x->IsVertical() ? CKTPoint(point.x, c.y) : CKTPoint(c.x, point.y);
}

BOOL CKTBarChartImpl::HitTestDataPoint(const CKTPoint& point, const CKTChartSeries* series, int index)
{
    if (series == nullptr || !series->IsDataPointStored(index)) return FALSE;
    bool any = false;
    // One non-empty value among those of the point is enough; a point with none cannot be hit,
    // whatever rectangle it holds.
    for (const CKTChartValue& v : series->GetDataPointValues(index)) any = any || !v.isEmpty;
    if (!any) return FALSE;
    CKTRect r = series->GetDataPointRect(index);
    if (r.IsNull()) return FALSE;
    OrderRect(r);
    return point.x >= r.left && point.x <= r.right && point.y >= r.top && point.y <= r.bottom;
}

BOOL CKTBarChartImpl::HitTest(const CKTChartSeries* series, const CKTPoint& point, DAVIChartHitInfo* hit,
                              DWORD kind) const
{
    // Only data point hits are answered, with no tolerance around the bar; any other kind gives
    // FALSE.
    return kind == kBarHitDataPoint && HitTestRects(series, point, hit, 0.0);
}
