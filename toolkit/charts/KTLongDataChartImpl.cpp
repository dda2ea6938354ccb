/*
 * Draws a long series in one graphics call from the screen points that the series computed, either
 * as crosses or as one polyline, and draws its legend keys as a horizontal line.
 * OnCalcScreenPositions has the series refresh those points, so it must run before OnDrawDiagram
 * whenever the diagram rectangle changes. The renderer keeps nothing between calls: brushes come
 * through CKTLineChartImpl::SeriesBrush or, for a legend cell, from the cell's format.
 */
#include "toolkit/charts/KTLongDataChartImpl.h"

#include <algorithm>

#include "toolkit/charts/DAVIChartLegendCellFormat.h"
#include "toolkit/charts/KTChartLongSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTLineChartImpl.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/graphics/KTDrawingSwitches.h"

IMPLEMENT_DYNCREATE(CKTLongDataChartImpl, CKTBaseChartImpl)

namespace {

constexpr double kKeyWidth = 28.0;
constexpr double kKeyHeight = 9.0;
constexpr double kMaxCellLineWidth = 7.0;  // times the cell's larger scale

// One figure for an uneven scale: ratios of 1.5 and 2 give 2, so a stroke or cross has the same
// size in both directions.
double Larger(const CKTSize& s)
{
    return std::max(s.cx, s.cy);
}

}  // namespace

void CKTLongDataChartImpl::OnCalcScreenPositions(CKTGraphicsManager*, const CKTRect& rectDiagram,
                                                 CKTChartSeries* series)
{
    if (series != nullptr && series->GetChart() != nullptr) series->RecalcScreenPositions(rectDiagram);
}

void CKTLongDataChartImpl::OnDrawDiagram(CKTGraphicsManager* gm, const CKTRect&, CKTChartSeries* series, BOOL)
{
    // The cast also yields null for a null series, which is why series can be used unchecked after
    // the next test.
    auto* longSeries = dynamic_cast<CKTChartLongSeries*>(series);
    if (gm == nullptr || longSeries == nullptr || series->GetChart() == nullptr) return;
    const CKTPointsArray& points = longSeries->GetScreenPoints();
    if (longSeries->m_bScatter) {
        // Index -1 names no single point: one brush serves the whole list.
        const CKTBrush* fill = CKTLineChartImpl::SeriesBrush(series, -1, 0);
        if (fill == nullptr) return;
        gm->DrawCrossMarkers(points, *fill, longSeries->m_dblScatterSize * Larger(series->GetChart()->GetScaleRatio()));
        return;
    }
    const CKTBrush* line = CKTLineChartImpl::SeriesBrush(series, -1, 1);
    if (line == nullptr) return;
    const DAVIChartStrokeFormat& stroke = series->m_format.m_seriesArea.m_outlineFormat;
    // A long line keeps its exact coordinates.
    CKTSwitchScope alignment(KTGetAlignLinesToPixels, KTSetAlignLinesToPixels, FALSE);
    gm->DrawLines(points, *line, stroke.m_dblWidth * Larger(stroke.m_szScaleRatio), &stroke.m_strokeStyle);
}

CKTSize CKTLongDataChartImpl::OnCalcLegendKeySize(const CKTChartSeries* series, int) const
{
    if (series == nullptr || series->GetChart() == nullptr) return CKTSize(kKeyWidth, kKeyHeight);
    const CKTSize& scale = series->GetChart()->GetScaleRatio();
    return CKTSize(kKeyWidth * scale.cx, kKeyHeight * scale.cy);
}

void CKTLongDataChartImpl::OnDrawLegendKey(CKTGraphicsManager* gm, const CKTRect& rectKey,
                                           const CKTChartSeries* series, int)
{
    if (gm == nullptr || series == nullptr) return;
    const CKTBrush* line = CKTLineChartImpl::SeriesBrush(series, -1, 1);
    if (line == nullptr) return;
    const DAVIChartStrokeFormat& stroke = series->m_format.m_seriesArea.m_outlineFormat;
    // Kept above 0 because the next step may divide by it.
    const double scale = std::max(1e-9, Larger(stroke.m_szScaleRatio));
    const double height = rectKey.bottom - rectKey.top;
    double width = stroke.m_dblWidth;
    // A line as thick as the key, or thicker, is cut to leave some of the key's height free. With
    // scale 2, height 18 and a stroke of 12, 24 exceeds 18, so the width becomes 18 / 2 - 2 = 7
    // and is drawn at 14. A very low key can make this zero or negative, which the minimum of 1
    // below catches.
    if (width * scale >= height) width = height / scale - 2.0;
    width = std::max(1.0, width * scale);
    const double middle = (rectKey.top + rectKey.bottom) / 2.0;
    gm->DrawLine(CKTPoint(rectKey.left, middle), CKTPoint(rectKey.right, middle), *line, width, &stroke.m_strokeStyle);
}

CKTSize CKTLongDataChartImpl::GetLegendCellKeySize(const DAVIChartLegendCellFormat& format,
                                                   const CKTChartSeries*) const
{
    return CKTSize(kKeyWidth * format.m_szScaleRatio.cx, kKeyHeight * format.m_szScaleRatio.cy);
}

void CKTLongDataChartImpl::DrawLegendCellKey(CKTGraphicsManager* gm, const CKTRect& rectKey,
                                             const DAVIChartLegendCellFormat& format, const CKTChartSeries*)
{
    if (gm == nullptr) return;
    const DAVIChartStrokeFormat& stroke = format.m_keyLineFormat;
    // The stroke width is taken as it stands and only its upper limit is scaled: at scale 2 a
    // width of 20 comes down to 14, one of 5 stays 5, and 0.5 is raised to 1.
    const double width = stroke.m_dblWidth < 1.0 ? 1.0
                                                 : std::min(stroke.m_dblWidth, kMaxCellLineWidth * Larger(format.m_szScaleRatio));
    const double middle = (rectKey.top + rectKey.bottom) / 2.0;
    gm->DrawLine(CKTPoint(rectKey.left, middle), CKTPoint(rectKey.right, middle), stroke.m_brLineColor, width,
                 &stroke.m_strokeStyle);
}
