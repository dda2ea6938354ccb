/*
 * Lays out a histogram series as one rectangle per point, running from a base coordinate to the
 * value, and draws it. CalcDataPointScreenRect has to store the rectangles in the series before
 * OnDrawDiagram reads them back, and a null rectangle is skipped there. A column width of 0 gives
 * a rectangle without thickness, which is drawn as a line instead of a filled column. Brushes and
 * line widths come from static helpers of the line renderer, and legend cells are handed to the
 * long-data renderer.
 */
#include "toolkit/charts/KTHistogramChartImpl.h"

#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTLongDataChartImpl.h"
#include "toolkit/charts/KTChartHistogramSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTLineChartImpl.h"
#include "toolkit/core/KTGraphicsManager.h"

IMPLEMENT_DYNCREATE(CKTHistogramChartImpl, CKTBarChartImpl)

namespace {

constexpr int kPointKind = 8;
constexpr int kCrossAtPlotEdge = 5;
constexpr double kLegendKeyWidth = 28.0;
constexpr double kLegendKeyHeight = 9.0;

}  // namespace

void CKTHistogramChartImpl::CalcDataPointScreenRect(const CKTRect&, CKTChartSeries* series, int index)
{
    const auto* histogram = dynamic_cast<const CKTChartHistogramSeries*>(series);
    if (histogram == nullptr || !series->IsDataPointStored(index)) return;
    // A rectangle left from an earlier layout would still be drawn and hit.
    series->SetDataPointRect(index, CKTRect());
    const CKTChartAxis* x = series->GetAxis(0);
    const CKTChartAxis* y = series->GetAxis(1);
    if (series->GetChart() == nullptr || x == nullptr || y == nullptr || series->IsDataPointEmpty(index)) return;

    // Half the column's thickness. At 50 percent of a category 40 wide, e is 10 and the column
    // spans 20 around the point; at 0 percent both sides coincide.
    const double e = histogram->m_nColumnWidthPercent * GetCategoryWidth(x) / 100.0 * 0.5;
    const BOOL vertical = x->IsVertical();
    double g = 0.0;
    // The category axis supplies the base only when it is paired with this value axis, does not
    // cross at the plot edge, and the series sets no base value. Otherwise the base value, or 0
    // when none is set, is converted on the value axis.
    if (x->GetPerpendicularAxis() == y && x->m_crossType != kCrossAtPlotEdge && histogram->m_baseValue.isEmpty) {
        g = GetBaseCoordinate(x);
    } else {
        g = y->ValueToPoint(histogram->m_baseValue.isEmpty ? 0.0 : histogram->m_baseValue.value);
        if (!std::isfinite(g)) return;
    }
    // Only the coordinate along the value direction is read below, so the other one can stay 0.
    CKTPoint basePoint = vertical ? CKTPoint(g, 0.0) : CKTPoint(0.0, g);
    const int grouping = series->GetGrouping();
    // For these groupings the second screen point, when there is one, replaces the common base.
    if (grouping >= 2 && grouping <= 4 && series->GetScreenPointCount(index) > 1)
        basePoint = series->GetScreenPoint(index, 1);
    const CKTPoint p = series->GetScreenPoint(index, 0);
    // The edges keep the base-to-value order and may be reversed: base 200, value 120, centre 50
    // and e 10 give left 40, right 60, top 200, bottom 120.
    const CKTRect r = vertical ? CKTRect(basePoint.x, p.x, p.y - e, p.y + e)
                               : CKTRect(p.x - e, p.x + e, basePoint.y, p.y);
    series->SetDataPointRect(index, r);
}

void CKTHistogramChartImpl::OnDrawDiagram(CKTGraphicsManager* gm, const CKTRect&, CKTChartSeries* series, BOOL)
{
    const auto* histogram = dynamic_cast<const CKTChartHistogramSeries*>(series);
    if (gm == nullptr || histogram == nullptr || series->GetChart() == nullptr) return;
    CKTChartVisualObject* chart = series->GetChart();
    const int last = series->GetLastVisibleIndex();
    for (int i = series->GetFirstVisibleIndex(); i <= last; ++i) {
        const CKTRect r = series->GetDataPointRect(i);
        if (r.IsNull()) continue;
        if (histogram->m_nColumnWidthPercent != 0) {
            CKTRect ordered = r;
            // Works on a copy, as the stored rectangle may have its base edge beyond its value
            // edge.
            ordered.Normalize();
            chart->DrawLegendRect(gm, ordered, series, i, kPointKind);
            continue;
        }
        const CKTBrush* line = CKTLineChartImpl::SeriesBrush(series, i, 1);
        if (line == nullptr) continue;
        // With no thickness, a horizontal category axis gives zero width and a line from top to
        // bottom; a vertical one gives a line from left to right. Width may be negative, hence the
        // test against zero.
        const CKTPoint to = r.Width() != 0.0 ? CKTPoint(r.right, r.top) : CKTPoint(r.left, r.bottom);
        gm->DrawLine(CKTPoint(r.left, r.top), to, *line, CKTLineChartImpl::LineWidth(series, i));
    }
}

CKTSize CKTHistogramChartImpl::OnCalcLegendKeySize(const CKTChartSeries* series, int) const
{
    if (series == nullptr || series->GetChart() == nullptr) return CKTSize();
    const CKTSize& scale = series->GetChart()->GetScaleRatio();
    return CKTSize(kLegendKeyWidth * scale.cx, kLegendKeyHeight * scale.cy);
}

void CKTHistogramChartImpl::OnDrawLegendKey(CKTGraphicsManager* gm, const CKTRect& rectKey,
                                            const CKTChartSeries* series, int pointIndex)
{
    if (gm == nullptr || series == nullptr || series->GetChart() == nullptr) return;
    const CKTBrush* line = CKTLineChartImpl::SeriesBrush(series, pointIndex, 1);
    if (line == nullptr) return;
    const CKTSize& scale = series->GetChart()->GetScaleRatio();
    // The floor keeps the divisor above zero when both scale factors are zero.
    const double s = std::max({scale.cx, scale.cy, 1e-9});
    double width = CKTLineChartImpl::LineWidth(series, pointIndex);
    // A line as thick as the key is thinned while it is drawn.
    if (width * s >= rectKey.Height()) width = std::max(1.0, rectKey.Height() / s - 2.0);
    const double middle = (rectKey.top + rectKey.bottom) / 2.0;
    gm->DrawLine(CKTPoint(rectKey.left, middle), CKTPoint(rectKey.right, middle), *line, width);
}

CKTSize CKTHistogramChartImpl::GetLegendCellKeySize(const DAVIChartLegendCellFormat& format,
                                                    const CKTChartSeries* series) const
{
    // A temporary renderer does the work, so this object's state plays no part. Size and drawing
    // must go to the same class, or the key would not match the space measured for it.
    return CKTLongDataChartImpl().GetLegendCellKeySize(format, series);
}

void CKTHistogramChartImpl::DrawLegendCellKey(CKTGraphicsManager* gm, const CKTRect& rectKey,
                                              const DAVIChartLegendCellFormat& format, const CKTChartSeries* series)
{
    CKTLongDataChartImpl().DrawLegendCellKey(gm, rectKey, format, series);
}
