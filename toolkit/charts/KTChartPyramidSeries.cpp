/*
 * Turns the percentages of a series into horizontal segments stacked down one pyramid.
 * RecalcScreenPositions refreshes the percentages, CalcPyramidLayout shrinks the cell to leave
 * room for labels, settles the gap and stores each segment's height, and PlaceSegments then adds
 * the heights up into ranges. The last step reads the heights and the effective gap left by the
 * layout, so the order is fixed. The size of the largest label must have been measured before the
 * layout runs.
 */
#include "toolkit/charts/KTChartPyramidSeries.h"

#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTPyramidChartImpl.h"
#include "toolkit/core/KTGeometryRoutines.h"

IMPLEMENT_DYNCREATE(CKTChartPyramidSeries, CKTChartPercentSeries)

namespace {

constexpr int kGrowAnimation = 2;

}  // namespace

CKTChartPyramidSeries::CKTChartPyramidSeries()
{
    // Set before the reset, which chooses the renderer by category.
    m_nCategory = 4;
    ResetPyramidOptions();
}

CKTChartPyramidSeries::CKTChartPyramidSeries(CKTChartVisualObject* chart, int category, int type)
    : CKTChartPercentSeries(chart, category, type)
{
    ResetPyramidOptions();
}

void CKTChartPyramidSeries::ResetPyramidOptions()
{
    ResetPercentOptions();
    m_strDefaultName = "Pyramid Series";
    m_bSortByValue = TRUE;
    m_bVaryColors = TRUE;
    m_bDataPointsInLegend = TRUE;
    m_format.m_dwLegendContent = static_cast<int>(GetDefaultLegendContent());
    // Must precede the gradient line below, because the default gradient depends on whether the
    // base is circular.
    m_bCircularBase = FALSE;
    m_nFillGradientType = GetDefaultFillGradientType();
    m_format.m_dataLabelFormat.m_options.m_dwLabelContent = kPercentLabelContent;
    m_format.m_dataLabelFormat.m_options.m_labelPosition = 4;
    m_nGap = 0;
    m_nEffectiveGap = 0;
    m_nDepth3D = 10;
    m_dblRotation = 0.0;
    m_bLabelsAtPlotEdges = TRUE;
    // A pyramid renderer already in place is kept; otherwise one is made for the category, with a
    // directly built one when the factory returns none.
    if (dynamic_cast<const CKTPyramidChartImpl*>(GetChartImpl()) == nullptr) {
        CKTPyramidChartImpl* impl = CKTPyramidChartImpl::CreateForType(m_nCategory);
        SetChartImpl(impl != nullptr ? impl : new CKTPyramidChartImpl(FALSE));
    }
    CalcPercentages();
}

void CKTChartPyramidSeries::AddDataPointsOptimized(const std::vector<double>& y, const std::vector<double>* x,
                                                   const std::vector<double>* size, BOOL recalc)
{
    AddDataPoints(y, x, size, recalc);
}

BOOL CKTChartPyramidSeries::Is3DRenderer() const
{
    const auto* impl = dynamic_cast<const CKTPyramidChartImpl*>(GetChartImpl());
    return impl != nullptr && impl->Is3D();
}

double CKTChartPyramidSeries::GetDepth(const CKTRect& rect) const
{
    // A depth of 10 on a rectangle 200 high gives 20 pixels; a negative depth counts as 0.
    return Is3DRenderer() ? std::max(0, m_nDepth3D) * rect.Height() / 100.0 : 0.0;
}

BOOL CKTChartPyramidSeries::IsLabelOnRight(int index) const
{
    const double angle = GetEffectiveFormat(index).m_dataLabelFormat.m_options.m_dblAngle;
    return std::isfinite(angle) && NormalizeAngleDeg(angle) < 180.0;
}

BOOL CKTChartPyramidSeries::CalcPyramidLayout(const CKTRect& rectPlot, CKTRect& outer, CKTRect& inner)
{
    // The renderer measured the labels (m_szMaxDataLabel) before.
    const CKTChartVisualObject* chart = GetChart();
    if (chart == nullptr || dynamic_cast<const CKTPyramidChartImpl*>(GetChartImpl()) == nullptr) return FALSE;
    outer = GetCellRect(rectPlot);
    if (outer.IsEmpty()) return FALSE;
    if (IsAnimating() && m_nAnimationStyle == kGrowAnimation) {
        const double progress = std::clamp(m_dblAnimationValue, 0.0, 1.0);
        // The pyramid grows from its bottom edge while widening about its centre: at progress 0.5
        // it has half its height and three quarters of its width.
        const double centre = (outer.left + outer.right) / 2.0, width = (progress * 0.5 + 0.5) * outer.Width();
        outer = CKTRect(centre - width / 2.0, centre + width / 2.0, outer.bottom - outer.Height() * progress,
                        outer.bottom);
    }
    const BOOL thumbnail = chart->m_bThumbnailMode;
    int n = 0;
    BOOL right = FALSE, left = FALSE;
    double distance = 0.0;
    for (int i = 0; i < GetDataPointCount(); ++i) {
        if (!IsPointPresent(i) || IsSkippedNegative(i)) continue;
        ++n;
        if (IsHiddenByGrouping(i) || thumbnail) continue;
        const DAVIChartDataLabelOptions& label = GetEffectiveFormat(i).m_dataLabelFormat.m_options;
        // Only visible labels at position 0 or 4 reserve room at the sides. The largest distance
        // among them is used for both sides.
        if (!label.m_bShowDataLabel || (label.m_labelPosition != 0 && label.m_labelPosition != 4)) continue;
        // The label's distance at the chart's scale, as the renderer places it.
        const double own = GetDataLabelDistance(i);
        if (std::isfinite(own)) distance = std::max(distance, own);
        (IsLabelOnRight(i) ? right : left) = TRUE;
    }
    const double dx = outer.Width() * 0.03, dy = outer.Height() * 0.05;
    const double room = distance + m_szMaxDataLabel.cx;
    inner = outer;
    if ((!right && !left) || thumbnail) {
        inner.Inflate(-dx, -dy);
    } else if (right && left) {
        inner.Inflate(-room, -dy);
    } else {
        inner.Inflate(-dx, -dy);
        (right ? inner.right : inner.left) += right ? -room : room;
    }
    if (inner.IsEmpty()) return FALSE;
    const double h = inner.Height();
    const CKTSize& scale = chart->GetScaleRatio();
    const double meanScale = scale.cx == scale.cy ? scale.cx : (scale.cx + scale.cy) / 2.0;
    // Gaps are never negative, and never leave the segments less than nothing.
    int gap = std::max(0, static_cast<int>(std::lround(std::max(0, m_nGap) * meanScale)));
    // The height left for the segments once the gaps between them are taken out; n points have n -
    // 1 gaps.
    double k = h - gap * std::max(0, n - 1);
    if (k < 0.0 && n > 1) {
        // When the gaps alone exceed the height they are cut so that about 2 pixels per gap remain
        // for segments. For height 20, 6 points and gap 10, k is -30; the gap becomes 2 and k
        // becomes 10.
        gap = std::max(0, static_cast<int>(std::trunc(h - (2 * n - 2))) / (n - 1));
        k = h - gap * (n - 1);
    }
    k = std::max(0.0, k);
    // Kept for PlaceSegments, which has to use the same gap for the segments to fit the height
    // computed here.
    m_nEffectiveGap = gap;
    for (int i = 0; i < GetDataPointCount(); ++i) {
        ClearScreenPoints(i);
        SetDataPointRect(i, CKTRect());
        if (!IsPointShown(i)) continue;
        // With 180 pixels to share, a point of 25 percent gets 45.
        const double segment = k * GetPercent(i) / 100.0;
        SetScreenPoint(i, kHeight, CKTPoint(segment, segment));
    }
    return TRUE;
}

// Walks down from the top of the inner rectangle. Heights 30 and 50 with a gap of 5 give the
// ranges 0 to 30 and 35 to 85. Skipped points use up neither height nor gap.
void CKTChartPyramidSeries::PlaceSegments(const std::vector<int>& order, const CKTRect& inner)
{
    double sum = 0.0;
    for (int i : order) {
        if (!IsPointShown(i) || GetScreenPointCount(i) == 0) continue;
        const double h = GetScreenPoint(i, kHeight).x;
        SetScreenPoint(i, kRange, CKTPoint(sum, sum + h));
        // These are the corners of the whole pyramid, the same for each segment; the segment's own
        // band, at full width, goes into its data point rectangle.
        SetScreenPoint(i, kTopLeft, CKTPoint(inner.left, inner.top));
        SetScreenPoint(i, kBottomRight, CKTPoint(inner.right, inner.bottom));
        SetDataPointRect(i, CKTRect(inner.left, inner.right, inner.top + sum, inner.top + sum + h));
        sum += m_nEffectiveGap + h;
    }
}

void CKTChartPyramidSeries::RecalcScreenPositions(const CKTRect& rectPlot)
{
    CalcPercentages();
    CKTRect outer, inner;
    if (!CalcPyramidLayout(rectPlot, outer, inner)) {
        // A failed layout may have stopped before clearing anything, so old positions are removed
        // here.
        for (int i = 0; i < GetDataPointCount(); ++i) ClearScreenPoints(i);
        return;
    }
    PlaceSegments(GetVisitOrder(m_bReverseOrder), inner);
}
