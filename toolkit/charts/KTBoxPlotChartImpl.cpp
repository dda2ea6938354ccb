/*
 * Lays out and draws box plots. The layout pass has the series compute its screen points, then
 * stores one rectangle per visible point: the whisker range along the values and a cluster slot
 * along the categories. Drawing turns that rectangle, and the screen points of the quartile, mean
 * and notch children, into a Box through GetBox, so layout must have run first. The legend key
 * builds a small Box by hand and shares the line and cap helpers with the diagram.
 */
#include "toolkit/charts/KTBoxPlotChartImpl.h"

#include <algorithm>
#include <cmath>

#include "toolkit/charts/DAVIChartHitInfo.h"
#include "toolkit/charts/KTAreaChartImpl.h"
#include "toolkit/charts/KTBarChartImpl.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartBoxPlotSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTLineChartImpl.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGraphicsManager.h"

IMPLEMENT_DYNCREATE(CKTBoxPlotChartImpl, CKTBaseChartImpl)

namespace {

constexpr DWORD kBoxHitDataPoint = 0x200;
constexpr int kBoxPointKind = 8;
constexpr double kBoxHitTolerance = 3.0;

// Whether a child's point has its value (an X value alone places nothing).
bool HasValues(const CKTChartSeries* series, int index)
{
    if (series == nullptr || !series->IsDataPointStored(index)) return false;
    const CKTChartValue v = series->GetValue(index, CHART_VALUE_Y);
    return !v.isEmpty && std::isfinite(v.value);
}

// Draws with the brush and width of the point's line settings; without a brush nothing is drawn.
void Line(CKTGraphicsManager* gm, CKTChartSeries* series, int index, const CKTPoint& a, const CKTPoint& b)
{
    const CKTBrush* brush = CKTLineChartImpl::SeriesBrush(series, index, 1);
    if (brush != nullptr) gm->DrawLine(a, b, *brush, CKTLineChartImpl::LineWidth(series, index));
}

}  // namespace

void CKTBoxPlotChartImpl::OnCalcScreenPositions(CKTGraphicsManager*, const CKTRect& rectDiagram,
                                                CKTChartSeries* series)
{
    auto* box = dynamic_cast<CKTChartBoxPlotSeries*>(series);
    if (box == nullptr || box->GetChart() == nullptr) return;
    // Screen points come first, because CalcDataPointScreenRect reads those of the range child.
    box->RecalcScreenPositions(rectDiagram);
    for (int i = box->GetFirstVisibleIndex(); i <= box->GetLastVisibleIndex(); ++i) CalcDataPointScreenRect(box, i);
}

void CKTBoxPlotChartImpl::CalcDataPointScreenRect(CKTChartBoxPlotSeries* series, int index)
{
    if (series == nullptr || !series->IsDataPointStored(index)) return;
    // Cleared before the checks, so a point that fails one of them is left without a box and
    // doesn't keep the rectangle of an earlier layout.
    series->SetDataPointRect(index, CKTRect());
    const CKTChartVisualObject* chart = series->GetChart();
    const CKTChartAxis* x = series->GetAxis(0);
    const CKTChartSeries* range = series->GetChild(CKTChartBoxPlotSeries::kRange);
    if (chart == nullptr || x == nullptr || range == nullptr || series->IsDataPointEmpty(index)) return;
    // The two points are the ends of the whisker range; with one missing there is no span to draw.
    if (range->GetScreenPointCount(index) < 2) return;
    const double width = CKTBarChartImpl::GetCategoryWidth(x);
    if (width <= 0.0) return;
    const BOOL vertical = x->IsVertical();
    const BOOL sideBySide = chart->IsOneDepthRow();
    const CKTBarChartImpl::Cluster cluster =
        CKTBarChartImpl::GetCluster(series, width, series->GetClusterSize(), series->IsClustered(),
                                    series->m_bCustomWidth, series->m_nWidthPercent);
    const double gap = cluster.gap, overlap = cluster.overlap, u = cluster.widening;
    int m = cluster.size;
    const int l = cluster.index;
    double t = cluster.thickness;
    // Written as a negation so that a NaN thickness is turned away too.
    if (!(t > 0.0)) return;
    CKTPoint a = range->GetScreenPoint(index, 0);
    const CKTPoint b = range->GetScreenPoint(index, 1);
    // A reference into a: the shifts below move the rectangle's start along the category axis,
    // which is y when the X axis is vertical. Only the value coordinate of b is used.
    double& along = vertical ? a.y : a.x;
    const int grouping = series->GetGrouping();
    // With grouping 2 to 4 and an overlap of exactly 100 the series of a category lie on one
    // place, so the slots are not set side by side.
    const bool shared = (grouping >= 2 && grouping <= 4) && overlap == 100.0;
    bool centre = false;
    // The offset is a percentage of half the category width. With width 80, offset 50 and
    // thickness 20 the start moves by 20 - 10 = 10, so the box covers 10 to 30 past the category
    // point and is centred at 20.
    if (series->m_bCustomOffset) {
        // Centred at the category (or X value) plus the offset.
        along += series->m_nOffsetPercent * (width / 2.0) / 100.0 - t / 2.0;
    } else if (shared || !sideBySide) {
        m = 1;
        // One box takes the category less its gap: width 90 with gap 50 gives 90 / 1.5 = 60. The
        // start isn't moved here; centre is passed on to FinishCluster instead.
        t = width / (gap / 100.0 + 1.0);
        centre = true;
    } else {
        // Centres the whole cluster on the category point: three boxes of thickness 20 start at
        // -30, -10 and 10, and together cover -30 to 30.
        along += l * t - m * t / 2.0;
    }
    CKTRect r = vertical ? CKTRect(std::min(a.x, b.x), std::max(a.x, b.x), a.y, a.y + t)
                         : CKTRect(a.x, a.x + t, std::min(a.y, b.y), std::max(a.y, b.y));
    // A custom offset is final and skips the cluster adjustment. The min and max above keep the
    // rectangle upright when the value axis runs the other way.
    if (centre || !series->m_bCustomOffset) CKTBarChartImpl::FinishCluster(r, vertical, centre, t, l, m, u);
    series->SetDataPointRect(index, r);
}

// Fills box from the stored rectangle and the children's screen points. FALSE means there is
// nothing to draw: no rectangle, no X axis, fewer than two quartile points or no median. A missing
// mean or notch only drops that part. Pass a fresh Box, since the notch points are appended.
BOOL CKTBoxPlotChartImpl::GetBox(const CKTChartBoxPlotSeries* series, int index, Box& box)
{
    if (series == nullptr || series->GetAxis(0) == nullptr) return FALSE;
    const CKTRect r = series->GetDataPointRect(index);
    const CKTChartSeries* quartiles = series->GetChild(CKTChartBoxPlotSeries::kQuartiles);
    if (r.IsNull() || quartiles == nullptr || quartiles->GetScreenPointCount(index) < 2) return FALSE;
    if (series->GetScreenPointCount(index) < 1) return FALSE;
    // Boxes stand upright when the X axis lies flat, hence the negation.
    box.vertical = !series->GetAxis(0)->IsVertical();
    const CKTPoint c = r.CenterPoint();
    // The series' own first screen point is the median; the other values come from its children.
    const CKTPoint median = series->GetScreenPoint(index, 0);
    CKTPoint q1 = quartiles->GetScreenPoint(index, 0), q3 = quartiles->GetScreenPoint(index, 1);
    const CKTChartSeries* mean = series->GetChild(CKTChartBoxPlotSeries::kMean);
    box.hasMean = HasValues(mean, index) && mean->GetScreenPointCount(index) > 0;
    if (box.hasMean) box.mean = mean->GetScreenPoint(index, 0);
    if (box.vertical) {
        // Low and high mean screen positions here, bottom and top, whichever way the value axis
        // runs.
        box.lowEnd = CKTPoint(c.x, r.bottom);
        box.highEnd = CKTPoint(c.x, r.top);
        box.medianFrom = CKTPoint(r.left, median.y);
        box.medianTo = CKTPoint(r.right, median.y);
        // The quartile and mean points give only their value coordinate; the other is set to the
        // middle of the slot, so that whiskers and mean marker line up.
        q1.x = q3.x = c.x;
        box.rect = CKTRect(r.left, r.right, std::min(q1.y, q3.y), std::max(q1.y, q3.y));
        box.mean.x = c.x;
        box.across = box.rect.Width();
    } else {
        box.lowEnd = CKTPoint(r.left, c.y);
        box.highEnd = CKTPoint(r.right, c.y);
        box.medianFrom = CKTPoint(median.x, r.top);
        box.medianTo = CKTPoint(median.x, r.bottom);
        q1.y = q3.y = c.y;
        box.rect = CKTRect(std::min(q1.x, q3.x), std::max(q1.x, q3.x), r.top, r.bottom);
        box.mean.y = c.y;
        box.across = box.rect.Height();
    }
    // Whiskers run from each end to the nearer quartile.
    const bool swap = box.vertical ? q1.y < q3.y : q1.x > q3.x;
    // Pairs each whisker end with the quartile on its side. With y growing downwards, q1.y = 80
    // and q3.y = 40 need no swap. On a reversed axis q1.y = 40 and q3.y = 80, so q3 becomes the
    // low quartile, next to the bottom end; without the swap both whiskers would cross the box.
    box.lowQuartile = swap ? q3 : q1;
    box.highQuartile = swap ? q1 : q3;
    const CKTChartSeries* notch = series->GetChild(CKTChartBoxPlotSeries::kNotch);
    // Without a notch the box is complete already, so this is a success and the outline stays
    // empty.
    if (series->m_nNotchPercent <= 0 || !HasValues(notch, index) || notch->GetScreenPointCount(index) < 2) return TRUE;
    // Depth of the notch on each side: 25 percent of a box 40 across is 10. The median line is
    // shortened by as much at both ends, here to 20, so that it stops at the tips of the notch.
    const double n = series->m_nNotchPercent * box.across / 100.0;
    const CKTPoint n0 = notch->GetScreenPoint(index, 0), n1 = notch->GetScreenPoint(index, 1);
    const CKTRect& b = box.rect;
    if (box.vertical) {
        box.medianFrom.x += n;
        box.medianTo.x -= n;
        // The order is the path of the outline: from the top right corner down the right side with
        // its notch, then from the bottom left corner up the left side. Changing it would make the
        // polygon cross itself.
        const CKTPoint points[10] = {{b.right, b.top},     {b.right, n1.y}, {b.right - n, median.y}, {b.right, n0.y},
                                     {b.right, b.bottom},  {b.left, b.bottom}, {b.left, n0.y},        {b.left + n, median.y},
                                     {b.left, n1.y},       {b.left, b.top}};
        for (const CKTPoint& p : points) box.notch.Add(p);
    } else {
        box.medianFrom.y += n;
        box.medianTo.y -= n;
        // The same path for a lying box: the bottom edge from right to left, then the top edge
        // from left to right.
        const CKTPoint points[10] = {{b.right, b.bottom}, {n1.x, b.bottom}, {median.x, b.bottom - n}, {n0.x, b.bottom},
                                     {b.left, b.bottom},  {b.left, b.top},  {n0.x, b.top},           {median.x, b.top + n},
                                     {n1.x, b.top},       {b.right, b.top}};
        for (const CKTPoint& p : points) box.notch.Add(p);
    }
    return TRUE;
}

void CKTBoxPlotChartImpl::DrawCaps(CKTGraphicsManager* gm, CKTChartSeries* series, int index, const Box& box,
                                   double across)
{
    const auto* plot = dynamic_cast<const CKTChartBoxPlotSeries*>(series);
    if (plot == nullptr || plot->m_nCapPercent <= 0) return;
    // The cap is a percentage of across, half of it to each side of the whisker end: 50 percent of
    // 40 gives 10 each way. Of box only the two ends and the direction are read, so the legend key
    // can pass one that is partly filled.
    const double half = plot->m_nCapPercent * across / 100.0 / 2.0;
    for (const CKTPoint& end : {box.lowEnd, box.highEnd}) {
        if (box.vertical) Line(gm, series, index, CKTPoint(end.x - half, end.y), CKTPoint(end.x + half, end.y));
        else Line(gm, series, index, CKTPoint(end.x, end.y - half), CKTPoint(end.x, end.y + half));
    }
}

void CKTBoxPlotChartImpl::OnDrawDiagram(CKTGraphicsManager* gm, const CKTRect&, CKTChartSeries* series, BOOL)
{
    auto* plot = dynamic_cast<CKTChartBoxPlotSeries*>(series);
    if (gm == nullptr || plot == nullptr || plot->GetChart() == nullptr || plot->GetAxis(0) == nullptr) return;
    CKTChartVisualObject* chart = plot->GetChart();
    for (int i = plot->GetFirstVisibleIndex(); i <= plot->GetLastVisibleIndex(); ++i) {
        // Made anew for each point, because GetBox appends to the notch array and the count of ten
        // below tells a notched box from a plain one.
        Box box;
        if (!GetBox(plot, i, box)) continue;
        if (box.notch.GetSize() == 10) {
            CKTPolygonGeometry outline;
            outline.SetPoints(box.notch, TRUE);
            chart->DrawDataPointGeometry(gm, outline, plot, i, kBoxPointKind);
        } else {
            chart->DrawDataPointRectangle(gm, box.rect, plot, i, kBoxPointKind);
        }
        // Lines follow the box so that its fill doesn't cover the median, and the mean marker goes
        // on top of everything.
        Line(gm, plot, i, box.medianFrom, box.medianTo);
        Line(gm, plot, i, box.lowEnd, box.lowQuartile);
        Line(gm, plot, i, box.highQuartile, box.highEnd);
        DrawCaps(gm, plot, i, box, box.across);
        if (box.hasMean) chart->OnDrawMarker(gm, box.mean, plot->GetEffectiveFormat(i).m_markerFormat, plot, i, FALSE);
    }
}

CKTSize CKTBoxPlotChartImpl::OnCalcLegendKeySize(const CKTChartSeries* series, int pointIndex) const
{
    return CKTAreaChartImpl().OnCalcLegendKeySize(series, pointIndex);
}

void CKTBoxPlotChartImpl::OnDrawLegendKey(CKTGraphicsManager* gm, const CKTRect& k, const CKTChartSeries* series,
                                          int pointIndex)
{
    if (gm == nullptr || series == nullptr || series->GetChart() == nullptr) return;
    // The drawing helpers take a series that isn't const, hence the cast.
    auto* target = const_cast<CKTChartSeries*>(series);
    CKTChartVisualObject* chart = series->GetChart();
    const auto* plot = dynamic_cast<const CKTChartBoxPlotSeries*>(series);
    // Without a box plot series or its X axis there is no direction to draw in, so a plain
    // rectangle fills the key.
    if (plot == nullptr || plot->GetAxis(0) == nullptr) {
        chart->DrawDataPointRectangle(gm, k, target, pointIndex, kBoxPointKind);
        return;
    }
    const CKTPoint c = k.CenterPoint();
    Box box;
    box.vertical = !plot->GetAxis(0)->IsVertical();
    if (box.vertical) {
        // A quarter of the key goes to each whisker and the half between them to the box: a key 16
        // high gets whiskers of 4 and a box of 8. Notch and mean are left out.
        const double q = k.Height() / 4.0;
        box.rect = CKTRect(k.left, k.right, k.top + q, k.bottom - q);
        chart->DrawDataPointRectangle(gm, box.rect, target, pointIndex, kBoxPointKind);
        Line(gm, target, pointIndex, CKTPoint(k.left, c.y), CKTPoint(k.right, c.y));
        Line(gm, target, pointIndex, CKTPoint(c.x, k.bottom), CKTPoint(c.x, k.bottom - q));
        Line(gm, target, pointIndex, CKTPoint(c.x, k.top + q), CKTPoint(c.x, k.top));
        box.lowEnd = CKTPoint(c.x, k.bottom);
        box.highEnd = CKTPoint(c.x, k.top);
        DrawCaps(gm, target, pointIndex, box, k.Width());
    } else {
        // The lying key splits its width in the same way, and the caps are measured against its
        // height.
        const double q = k.Width() / 4.0;
        box.rect = CKTRect(k.left + q, k.right - q, k.top, k.bottom);
        chart->DrawDataPointRectangle(gm, box.rect, target, pointIndex, kBoxPointKind);
        Line(gm, target, pointIndex, CKTPoint(c.x, k.bottom), CKTPoint(c.x, k.top));
        Line(gm, target, pointIndex, CKTPoint(k.left, c.y), CKTPoint(k.left + q, c.y));
        Line(gm, target, pointIndex, CKTPoint(k.right - q, c.y), CKTPoint(k.right, c.y));
        box.lowEnd = CKTPoint(k.left, c.y);
        box.highEnd = CKTPoint(k.right, c.y);
        DrawCaps(gm, target, pointIndex, box, k.Height());
    }
}

BOOL CKTBoxPlotChartImpl::HitTest(const CKTChartSeries* series, const CKTPoint& point, DAVIChartHitInfo* hit,
                                  DWORD kind) const
{
    // Kinds other than the data point are refused before the bar renderer's rectangle test is
    // called.
    return kind == kBoxHitDataPoint && CKTBarChartImpl::HitTestRects(series, point, hit, kBoxHitTolerance);
}
