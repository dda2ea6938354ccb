/*
 * Lays out a funnel with the pyramid's layout and segment placing, and works out the neck's size
 * in pixels on top. Each layout starts with a neck of zero, which is also what the getters return
 * when no layout is possible.
 */
#include "toolkit/charts/KTChartFunnelSeries.h"

#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTPyramidChartImpl.h"

IMPLEMENT_DYNCREATE(CKTChartFunnelSeries, CKTChartPyramidSeries)

namespace {

// A floor for the neck that the funnel's own width still overrides: at 50 percent, a width of 300
// gives 75, a width of 30 gives 7.5 raised to 10, and a width of 6 gives 6.
constexpr double kLeastNeckWidth = 10.0;

}  // namespace

CKTChartFunnelSeries::CKTChartFunnelSeries()
{
    m_nCategory = 6;
    SetChartImpl(CKTPyramidChartImpl::CreateForType(m_nCategory));
    ResetFunnelOptions();
}

CKTChartFunnelSeries::CKTChartFunnelSeries(CKTChartVisualObject* chart, int category, int type)
    : CKTChartPyramidSeries(chart, category, type)
{
    ResetFunnelOptions();
}

void CKTChartFunnelSeries::ResetFunnelOptions()
{
    // The pyramid's defaults go first so that the funnel's own values below replace them.
    ResetPyramidOptions();
    m_strDefaultName = "Funnel Series";
    m_bCircularBase = TRUE;
    m_nFillGradientType = GetDefaultFillGradientType();
    m_dblNeckHeight = 50.0;
    m_bNeckByValues = FALSE;
    m_nGap = 0;
    m_nNeckWidth = 50;
    m_nDepth3D = 10;
    m_dblNeckWidthPixels = m_dblNeckHeightPixels = 0.0;
}

void CKTChartFunnelSeries::RecalcScreenPositions(const CKTRect& rectPlot)
{
    m_dblNeckWidthPixels = m_dblNeckHeightPixels = 0.0;
    CalcPercentages();
    CKTRect outer, inner;
    if (!CalcPyramidLayout(rectPlot, outer, inner)) {
        for (int i = 0; i < GetDataPointCount(); ++i) ClearScreenPoints(i);
        return;
    }
    const double neck = std::isfinite(m_dblNeckHeight) ? m_dblNeckHeight : 0.0;
    m_dblNeckHeightPixels = m_bNeckByValues ? 0.0 : std::clamp(inner.Height() * neck / 100.0, 0.0, inner.Height());
    // The neck is never wider than the funnel itself.
    m_dblNeckWidthPixels =
        std::min(inner.Width(), std::max(kLeastNeckWidth, inner.Width() * 0.5 * std::max(0, m_nNeckWidth) / 100.0));
    const std::vector<int> order = GetVisitOrder(!m_bReverseOrder);
    PlaceSegments(order, inner);
    if (!m_bNeckByValues) return;
    for (int i : order) {
        if (!IsPointShown(i) || GetScreenPointCount(i) == 0) continue;
        // This sum needs the heights from PlaceSegments, so it comes after it. The neck height is
        // a value limit here: with 20, the values 50, -15 and 10 let the last two segments count,
        // each with its gap.
        if (std::fabs(GetMainValue(i)) <= neck) m_dblNeckHeightPixels += GetEffectiveGap() + GetScreenPoint(i, kHeight).x;
    }
    m_dblNeckHeightPixels = std::min(m_dblNeckHeightPixels, inner.Height());
}
