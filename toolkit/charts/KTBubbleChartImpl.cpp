/*
 * Lays out, draws and hit-tests bubbles. Each point has two screen points: the first is the
 * centre, the second carries the scaled size in its x. Layout turns them into a square rectangle
 * per point, drawing puts a marker in the middle of that rectangle, and hit testing goes back to
 * the screen points. GetBubbleSize and SizedMarker serve both drawing and hit testing, so the
 * shape that is hit matches the one drawn.
 */
#include "toolkit/charts/KTBubbleChartImpl.h"

#include <algorithm>
#include <cmath>

#include "toolkit/charts/DAVIChartLegendCellFormat.h"
#include "toolkit/charts/DAVIChartHitInfo.h"
#include "toolkit/charts/KTChartBubbleSeries.h"
#include "toolkit/charts/KTChartLabelPlacement.h"
#include "toolkit/charts/KTChartSeriesAnimationScope.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTLineChartImpl.h"

IMPLEMENT_DYNCREATE(CKTBubbleChartImpl, CKTBaseChartImpl)

namespace {

constexpr int kCentredLabel = 1;

constexpr DWORD kBubbleHitDataPoint = 0x200;
constexpr double kLegendKeySize = 13.0;

// The result is above zero and finite, so callers can divide by it: a missing chart or an unusable
// scale counts as 1.
double VerticalScale(const CKTChartSeries* series)
{
    const double q = series->GetChart() != nullptr ? series->GetChart()->GetScaleRatio().cy : 1.0;
    return q > 0.0 && std::isfinite(q) ? q : 1.0;
}

}  // namespace

double CKTBubbleChartImpl::GetBubbleSize(const CKTChartSeries* series, int index)
{
    if (series == nullptr || series->GetScreenPointCount(index) < 2) return 0.0;
    // The second screen point is no position: its x is the size with the scale in it. An x of 60
    // at a vertical scale of 1.5 gives 40.
    return series->GetScreenPoint(index, 1).x / VerticalScale(series);
}

DAVIChartFormatMarker CKTBubbleChartImpl::SizedMarker(const CKTChartSeries* series, int index, double size)
{
    DAVIChartFormatMarker marker;
    marker.CopyFrom(series->GetEffectiveFormat(index).m_markerFormat);
    // Sizes are cut to whole numbers, 12.7 to 12. The finite check and the clamp come before the
    // cast, because converting a double that doesn't fit into an int is undefined.
    marker.m_options.m_nSize = std::isfinite(size) ? static_cast<int>(std::clamp(size, 0.0, 1e6)) : 0;
    return marker;
}

void CKTBubbleChartImpl::OnCalcScreenPositions(CKTGraphicsManager* gm, const CKTRect& rectDiagram,
                                               CKTChartSeries* series)
{
    if (series == nullptr || series->GetChart() == nullptr) return;
    series->RecalcScreenPositions(rectDiagram);
    // Runs over all points and not just the visible window, since OnDrawDiagram also reads a
    // neighbour on each side of it.
    for (int i = 0; i < series->GetDataPointCount(); ++i) {
        if (!series->IsDataPointStored(i)) continue;
        if (series->GetScreenPointCount(i) < 2) {
            // An empty rectangle replaces that of an earlier layout, and drawing skips it.
            series->SetDataPointRect(i, CKTRect());
            continue;
        }
        const CKTPoint c = series->GetScreenPoint(i, 0);
        const double r = GetBubbleSize(series, i) / 2.0;
        series->SetDataPointRect(i, CKTRect(c.x - r, c.x + r, c.y - r, c.y + r));
    }
    CalcDataLabels(gm, rectDiagram, series);
}

void CKTBubbleChartImpl::CalcDataLabelRect(CKTGraphicsManager* gm, const CKTRect& rectPlot, CKTChartSeries* series,
                                           int index)
{
    CKTSize size;
    CKTPoint anchor;
    if (!KTPrepareLabelPlacement(*this, gm, rectPlot, series, index, size, anchor)) return;
    CKTRect rect;
    if (series->GetDataPointFormat(index)->m_dataLabelFormat.m_options.m_labelPosition == kCentredLabel) {
        rect = KTCentredLabelRect(anchor, size);
    } else {
        // Half the scaled size, read straight from the screen point; GetBubbleSize would have
        // taken the scale out.
        const double half = series->GetScreenPointCount(index) > 1 ? series->GetScreenPoint(index, 1).x * 0.5 : 0.0;
        const CKTSize& scale = series->GetChart()->GetScaleRatio();
        const double mean = (scale.cx + scale.cy) / 2.0;
        double distance = series->GetDataLabelDistance(index);
        // Takes the average scale out of the distance before it is used as a percentage. At scale
        // 2 by 2 a distance of 20 becomes 10, and with a radius of 30 the label goes to 30 + 3 =
        // 33 from the anchor.
        if (mean != 0.0) distance /= mean;
        // The distance is a percentage of the radius, beyond the circle.
        rect = LabelRectAtAngle(anchor, size, series->GetDataLabelAngle(index), half + distance * half / 100.0);
    }
    PlaceDataLabel(series, index, rect, anchor);
}

void CKTBubbleChartImpl::OnDrawDiagram(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series,
                                       BOOL)
{
    if (gm == nullptr || series == nullptr || series->GetChart() == nullptr) return;
    // A named local, so it lasts until the method ends and the loop draws while it is alive.
    CKTChartSeriesAnimationScope scope(gm, series, rectDiagram, m_rectClip);
    CKTChartVisualObject* chart = series->GetChart();
    // One point beyond each end of the window: bubbles reaching into the plot.
    const int first = std::max(0, series->GetFirstVisibleIndex() - 1);
    // Kept within the points there are: a window of 3 to 6 in a series of 7 draws 2 to 6.
    const int last = std::min(series->GetLastVisibleIndex() + 1, series->GetDataPointCount() - 1);
    for (int i = first; i <= last; ++i) {
        if (!series->IsDataPointStored(i)) continue;
        const CKTRect r = series->GetDataPointRect(i);
        if (r.Width() == 0.0 || r.Height() == 0.0) continue;
        const DAVIChartFormatMarker marker = SizedMarker(series, i, GetBubbleSize(series, i));
        chart->OnDrawMarker(gm, r.CenterPoint(), marker, series, i, TRUE);
    }
}

CKTSize CKTBubbleChartImpl::OnCalcLegendKeySize(const CKTChartSeries* series, int) const
{
    if (series == nullptr || series->GetChart() == nullptr) return CKTSize();
    const CKTSize& scale = series->GetChart()->GetScaleRatio();
    // The key grows with the chart: 13 becomes 19.5 at a scale of 1.5.
    return CKTSize(kLegendKeySize * scale.cx, kLegendKeySize * scale.cy);
}

void CKTBubbleChartImpl::OnDrawLegendKey(CKTGraphicsManager* gm, const CKTRect& rectKey,
                                         const CKTChartSeries* series, int pointIndex)
{
    if (gm == nullptr || series == nullptr || series->GetChart() == nullptr) return;
    // Takes the vertical scale back out, to give SizedMarker the same unit as GetBubbleSize: a key
    // 19.5 high at scale 1.5 gives 13.
    const DAVIChartFormatMarker marker = SizedMarker(series, pointIndex, rectKey.Height() / VerticalScale(series));
    series->GetChart()->OnDrawMarker(gm, rectKey.CenterPoint(), marker, const_cast<CKTChartSeries*>(series),
                                     pointIndex, TRUE);
}

BOOL CKTBubbleChartImpl::HitTestDataPoint(const CKTPoint& point, const CKTChartSeries* series, int index) const
{
    if (series == nullptr || series->GetChart() == nullptr || series->GetScreenPointCount(index) < 2) return FALSE;
    const CKTPoint c = series->GetScreenPoint(index, 0);
    const double size = GetBubbleSize(series, index);
    // A cheap test against the bubble's square comes before the marker's shape is tried. The
    // negated comparison also turns away a NaN size.
    if (!(size > 0.0) || std::fabs(point.x - c.x) > size / 2.0 || std::fabs(point.y - c.y) > size / 2.0) return FALSE;
    return series->GetChart()->HitTestMarker(point, c, SizedMarker(series, index, size), TRUE);
}

BOOL CKTBubbleChartImpl::HitTest(const CKTChartSeries* series, const CKTPoint& point, DAVIChartHitInfo* hit,
                                 DWORD kind) const
{
    if (series == nullptr || hit == nullptr || kind != kBubbleHitDataPoint) return FALSE;
    // Goes backwards because later points are drawn over earlier ones: where bubbles overlap, the
    // one on top is reported.
    for (int i = series->GetDataPointCount() - 1; i >= 0; --i) {
        if (HitTestDataPoint(point, series, i)) return CKTLineChartImpl::ReportHit(hit, kBubbleHitDataPoint, i, point);
    }
    return FALSE;
}

void CKTBubbleChartImpl::DrawLegendCellKey(CKTGraphicsManager* gm, const CKTRect& rectKey,
                                           const DAVIChartLegendCellFormat& format, const CKTChartSeries* series)
{
    CKTChartVisualObject* chart = series != nullptr ? series->GetChart() : nullptr;
    if (gm == nullptr || chart == nullptr) return;
    DAVIChartFormatMarker marker;
    marker.m_options = format.m_markerOptions;
    // The key's height is used as it is, without dividing by the chart's scale as OnDrawLegendKey
    // does, so the marker's own scale is set to 1 below. Shape, fill and outline come from the
    // cell format; the series only leads to the chart.
    marker.m_options.m_nSize = static_cast<int>(rectKey.Height());
    marker.m_szScaleRatio = CKTSize(1.0, 1.0);
    marker.m_brFillColor.CopyFrom(format.m_brKeyFill);
    marker.m_outlineFormat.m_brLineColor.CopyFrom(format.m_keyLineFormat.m_brLineColor);
    marker.m_outlineFormat.m_dblWidth = format.m_keyLineFormat.m_dblWidth;
    marker.m_outlineFormat.m_szScaleRatio = format.m_keyLineFormat.m_szScaleRatio;
    chart->DrawMarkerWithFormat(gm, rectKey.CenterPoint(), marker);
}
