/*
 * Supplies the default steps of a chart renderer: laying out a series, drawing its markers,
 * labels, error bars and legend keys, and finding the point under a position. Layout comes first,
 * since it refreshes the series' screen points, derives the point rectangles from them and then
 * places the labels. These results are kept in the series, where the later steps find them.
 * Markers and hit tests run over the series' visible index range, its last index included.
 */
#include "toolkit/charts/KTBaseChartImpl.h"

#include <algorithm>

#include "toolkit/charts/DAVIChartHitInfo.h"
#include "toolkit/charts/DAVIChartLegendCellFormat.h"
#include "toolkit/charts/KTChartSeriesAnimationScope.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/core/KTGraphicsManager.h"

IMPLEMENT_DYNCREATE(CKTBaseChartImpl, CObject)

namespace {

constexpr DWORD kBaseHitDataPoint = 0x200;
constexpr int kLastMarkerShape = 10;
constexpr double kBaseLegendKeyWidth = 7.0;
constexpr double kBaseLegendKeyHeight = 8.0;

}  // namespace

void CKTBaseChartImpl::OnCalcScreenPositions(CKTGraphicsManager* gm, const CKTRect& rectDiagram,
                                             CKTChartSeries* series)
{
    if (series == nullptr || series->GetChart() == nullptr) return;
    // The order matters: CalcPointRects reads the screen points refreshed here, and a label
    // placement such as that of the bars reads the rectangles stored by CalcPointRects.
    series->RecalcScreenPositions(rectDiagram);
    CalcPointRects(series);
    CalcDataLabels(gm, rectDiagram, series);
}

// Gives each non-empty visible point a rectangle of no size at its screen point. Empty points are
// skipped, so a rectangle stored for them earlier is left as it was.
void CKTBaseChartImpl::CalcPointRects(CKTChartSeries* series)
{
    const int last = series->GetLastVisibleIndex();
    for (int i = series->GetFirstVisibleIndex(); i <= last; ++i) {
        if (series->IsDataPointEmpty(i)) continue;
        const CKTPoint p = series->GetScreenPoint(i, 0);
        series->SetDataPointRect(i, CKTRect(p.x, p.x, p.y, p.y));
    }
}

// Places the label of a single point without refreshing screen points or rectangles, so these must
// already be up to date.
void CKTBaseChartImpl::OnCalcDataPointLabelRect(CKTGraphicsManager* gm, const CKTRect& rectDiagram,
                                                CKTChartSeries* series, int pointIndex)
{
    CalcDataLabelRect(gm, rectDiagram, series, pointIndex);
}

void CKTBaseChartImpl::OnDrawDiagram(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series,
                                     BOOL allSeries)
{
    // A 3-D chart asks the first renderer for every series at once.
    if (allSeries) Draw3D(gm, rectDiagram, series);
}

void CKTBaseChartImpl::OnDrawDiagramMarkers(CKTGraphicsManager* gm, const CKTRect& rectDiagram,
                                            CKTChartSeries* series)
{
    if (gm == nullptr || series == nullptr || series->GetChart() == nullptr) return;
    const int last = series->GetLastVisibleIndex();
    for (int i = series->GetFirstVisibleIndex(); i <= last; ++i) {
        if (series->IsDataPointEmpty(i)) continue;
        const DAVIChartFormatMarker& marker = series->GetDataPointFormat(i)->m_markerFormat;
        // Shapes 0 to 10 are drawn, while -1 or 11 leaves the point without a marker, as does a
        // size of zero or less.
        if (marker.m_options.m_shape < 0 || marker.m_options.m_shape > kLastMarkerShape || marker.m_options.m_nSize <= 0)
            continue;
        // Only markers whose point lies in the plot, edges included.
        const CKTPoint at = GetMarkerPoint(series, i);
        const CKTRect r = rectDiagram;
        // The rectangle may have its edges in either order, hence min and max. Only the marker's
        // centre is tested, so a marker centred on the edge is still drawn and may reach beyond
        // the plot.
        if (at.x < std::min(r.left, r.right) || at.x > std::max(r.left, r.right) || at.y < std::min(r.top, r.bottom) ||
            at.y > std::max(r.top, r.bottom))
            continue;
        series->GetChart()->OnDrawMarker(gm, at, marker, series, i, FALSE);
    }
}

void CKTBaseChartImpl::OnDrawDiagramDataLabels(CKTGraphicsManager* gm, const CKTRect&, CKTChartSeries* series)
{
    DrawDataLabels(gm, series);
}

void CKTBaseChartImpl::OnDrawDiagramErrorBars(CKTGraphicsManager* gm, const CKTRect& rectDiagram,
                                              CKTChartSeries* series)
{
    if (series == nullptr || series->GetChart() == nullptr) return;
    // The scope has to stay alive until DrawErrorBars returns, so keep it a named local variable.
    CKTChartSeriesAnimationScope scope(gm, series, rectDiagram, m_rectClip);
    DrawErrorBars(gm, rectDiagram, series, series->GetFirstVisibleIndex(), series->GetLastVisibleIndex());
}

CKTSize CKTBaseChartImpl::OnCalcLegendKeySize(const CKTChartSeries* series, int) const
{
    const CKTChartVisualObject* chart = series != nullptr ? series->GetChart() : nullptr;
    // Without a chart there is no scale ratio to apply, so the plain 7 by 8 key is returned. A
    // ratio of 1.5 in both directions would make it 10.5 by 12.
    if (chart == nullptr) return CKTSize(kBaseLegendKeyWidth, kBaseLegendKeyHeight);
    return CKTSize(kBaseLegendKeyWidth * chart->GetScaleRatio().cx, kBaseLegendKeyHeight * chart->GetScaleRatio().cy);
}

void CKTBaseChartImpl::OnDrawLegendKey(CKTGraphicsManager* gm, const CKTRect& rectKey, const CKTChartSeries* series,
                                       int)
{
    if (gm == nullptr || series == nullptr) return;
    // The fill comes from the series' own format and the point index is ignored, so a point with
    // its own colour gets the same key.
    gm->FillRectangle(rectKey, series->m_format.m_markerFormat.m_brFillColor);
}

CKTSize CKTBaseChartImpl::GetLegendCellKeySize(const DAVIChartLegendCellFormat& format, const CKTChartSeries*) const
{
    // The scale comes from the cell format instead of a chart, so the series isn't used and may be
    // null.
    return CKTSize(kBaseLegendKeyWidth * format.m_szScaleRatio.cx, kBaseLegendKeyHeight * format.m_szScaleRatio.cy);
}

void CKTBaseChartImpl::DrawLegendCellKey(CKTGraphicsManager* gm, const CKTRect& rectKey,
                                         const DAVIChartLegendCellFormat& format, const CKTChartSeries*)
{
    if (gm != nullptr) gm->FillRectangle(rectKey, format.m_brKeyFill);
}

BOOL CKTBaseChartImpl::HitTest(const CKTChartSeries* series, const CKTPoint& point, DAVIChartHitInfo* hit,
                               DWORD kind) const
{
    // The kind is compared as a whole, not as a bit mask: 0x200 combined with another flag finds
    // nothing. The hit is written only on success, so after FALSE it still holds what the caller
    // put there.
    if (series == nullptr || hit == nullptr || kind != kBaseHitDataPoint) return FALSE;
    // The later point wins where points overlap.
    for (int i = series->GetLastVisibleIndex(); i >= series->GetFirstVisibleIndex(); --i) {
        if (!HitTestDataPointAt(point, series, i)) continue;
        hit->m_hitType = static_cast<int>(kBaseHitDataPoint);
        hit->m_nIndex2 = i;
        hit->m_ptHit = point;
        return TRUE;
    }
    return FALSE;
}

// Ranks any two hits as equal, whatever they hold.
int CKTBaseChartImpl::CompareHitShapes(const DAVIChartHitInfo&, const DAVIChartHitInfo&, BOOL) const
{
    return 0;
}
