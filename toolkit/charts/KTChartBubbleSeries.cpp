/*
 * Places and sizes the circles of a bubble series. UpdateMinMaxValue folds the sizes into the
 * value range by magnitude, and RecalcScreenPositions later divides each size by that maximum and
 * stores a centre and a size per point. Both leave negative sizes out while m_bSkipNegative is
 * set, and the legend test follows the same rule.
 */
#include "toolkit/charts/KTChartBubbleSeries.h"

#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTBarChartImpl.h"
#include "toolkit/charts/KTBubbleChartImpl.h"

IMPLEMENT_DYNCREATE(CKTChartBubbleSeries, CKTChartSeries)

namespace {

constexpr int kBubbleType = 13;
constexpr double kLargestShare = 0.95;

}  // namespace

CKTChartBubbleSeries::CKTChartBubbleSeries()
{
    m_nCategory = kBubbleType;
    InitBubble();
}

CKTChartBubbleSeries::CKTChartBubbleSeries(CKTChartVisualObject* chart, int type)
    : CKTChartSeries(chart, kBubbleType, type)
{
    InitBubble();
}

void CKTChartBubbleSeries::InitBubble()
{
    m_strDefaultName = "Bubble";
    m_dblScale = 100.0;
    m_bSkipNegative = TRUE;
    m_nFillGradientType = GetDefaultFillGradientType();
    m_format.m_dwLegendContent = static_cast<int>(GetDefaultLegendContent());
    m_format.m_dataLabelFormat.m_options.m_labelPosition = 0;
    m_format.m_dataLabelFormat.m_options.m_dwLabelContent = 0x20;
    m_format.m_dataLabelFormat.m_options.m_dblDistance = 40.0;  // percent of the radius
    m_format.m_dataLabelFormat.m_options.m_bDrawLeaderLine = FALSE;
    SetChartImpl(new CKTBubbleChartImpl);
}

int CKTChartBubbleSeries::GetDefaultAnimatedComponent(int style) const
{
    return style == 4 || style == 5 ? CHART_VALUE_X : CHART_VALUE_SIZE;
}

void CKTChartBubbleSeries::OnAnimationValueChanged(double previous, double current)
{
    const int style = m_nAnimationStyle;
    // Styles 2, 4 and 5 pass the current value to AnimateValues here; the others take the base
    // class's course.
    if (style != 2 && style != 4 && style != 5) {
        CKTChartSeries::OnAnimationValueChanged(previous, current);
        return;
    }
    if (IsAnimating()) m_dblAnimationValue = current;
    AnimateValues(current, FALSE);
}

double CKTChartBubbleSeries::GetAxisStep(const CKTChartAxis* axis)
{
    return CKTBarChartImpl::GetCategoryWidth(axis);
}

void CKTChartBubbleSeries::UpdateMinMaxValue(const CKTChartValue& value, int component, int index)
{
    // Only a real size of a stored point gets the special folding; anything else goes to the base
    // unchanged.
    if (component != CHART_VALUE_SIZE || value.isEmpty || !IsDataPointStored(index)) {
        CKTChartSeries::UpdateMinMaxValue(value, component, index);
        return;
    }
    // An infinite maximum would shrink every finite bubble to 0, so such sizes stay out of the
    // range.
    if (!std::isfinite(value.value) || (m_bSkipNegative && value.value < 0.0)) return;
    // With negatives allowed, -30 counts as 30, matching the magnitude used for drawing.
    CKTChartSeries::UpdateMinMaxValue(CKTChartValue(std::fabs(value.value)), component, index);
}

void CKTChartBubbleSeries::AddDataPointsOptimized(const std::vector<double>& y, const std::vector<double>* x,
                                                  const std::vector<double>* size, BOOL recalc)
{
    AddDataPoints(y, x, size, recalc);
}

BOOL CKTChartBubbleSeries::IsDataPointShownInLegend(int index) const
{
    if (!CKTChartSeries::IsDataPointShownInLegend(index)) return FALSE;
    const CKTChartValue size = GetValue(index, CHART_VALUE_SIZE);
    return !(m_bSkipNegative && !size.isEmpty && size.value < 0.0);
}

void CKTChartBubbleSeries::RecalcScreenPositions(const CKTRect&)
{
    const CKTChartValue largest = GetMaxValue(CHART_VALUE_SIZE);
    const int n = GetDataPointCount();
    // The old points are cleared before the early returns below, so no bubble stays at an outdated
    // place when an axis is missing.
    for (int i = 0; i < n; ++i) ClearScreenPoints(i);
    const CKTChartAxis* x = GetAxis(0);
    const CKTChartAxis* y = GetAxis(1);
    if (x == nullptr || y == nullptr) return;
    // No bubble while an axis has no positive unit.
    const double f = std::min(GetAxisStep(x), GetAxisStep(y));
    // Written as a negation so that a NaN step ends here too.
    if (!(f > 0.0)) return;
    const double m = largest.isEmpty ? 1.0 : largest.value;
    for (int i = 0; i < n; ++i) {
        if (!IsDataPointStored(i)) continue;
        std::vector<CKTChartValue> values = GetDataPointValues(i);
        if (std::all_of(values.begin(), values.end(), [](const CKTChartValue& v) { return v.isEmpty; })) continue;
        const CKTChartValue v = GetDisplayValue(i, CHART_VALUE_SIZE);
        double k = 0.0;
        if (v.isEmpty) {
            // If no point has a size, all are drawn at full size; an empty size among real ones
            // gives 0.
            k = largest.isEmpty ? 1.0 : 0.0;
        } else {
            if (!std::isfinite(v.value) || (v.value < 0.0 && m_bSkipNegative)) continue;
            // Every size 0: every bubble has size 0.
            k = m > 0.0 ? std::fabs(v.value) / m : 0.0;
        }
        // The test for an empty point used the stored values; the position uses the displayed
        // ones, which can differ during an animation.
        for (size_t c = 0; c < values.size(); ++c) values[c] = GetDisplayValue(i, static_cast<int>(c));
        BOOL failed = FALSE;
        const CKTPoint centre = ValuesToScreenPoint(values, i, &failed);
        if (failed) continue;
        // With a step of 40 pixels, a scale of 100 and a largest size of 50, a value of 25 gives k
        // = 0.5 and a size of 40 * 0.95 * 0.5 = 19.
        const double s = f * kLargestShare * m_dblScale / 100.0 * k;
        SetScreenPoint(i, 0, centre);
        SetScreenPoint(i, 1, CKTPoint(s, s, 0.0));
    }
}
