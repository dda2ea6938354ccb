/*
 * Keeps an area series' lowest negative Y value up to date while points are added, changed or
 * removed, and feeds it into the series' Y range. Adding a point folds in just that value, because
 * a new point can only lower the minimum. Changes and partial removals rescan the points, because
 * the lowest value may have gone. ResetMinMaxValues then uses the result as the starting range.
 */
#include "toolkit/charts/KTChartAreaSeries.h"

#include <cmath>

#include "toolkit/charts/KTAreaChartImpl.h"
#include "toolkit/charts/KTChartVisualObject.h"

IMPLEMENT_DYNCREATE(CKTChartAreaSeries, CKTChartSeries)

namespace {

// The header's GetDefaultAnimationStyle tests the same category as a literal 24, so the two must
// change together.
constexpr int kArea3D = 24;

}  // namespace

CKTChartAreaSeries::CKTChartAreaSeries()
{
    m_strDefaultName = "Area";
    m_nFillGradientType = 3;
    SetChartImpl(new CKTAreaChartImpl);
}

CKTChartAreaSeries::CKTChartAreaSeries(CKTChartVisualObject* chart, int category, int type)
    : CKTChartSeries(chart, category, type)
{
    m_strDefaultName = "Area";
    m_nFillGradientType = 3;
    // The depth kind has its own renderer.
    if (CKTChartVisualObject::IsCategory3D(category)) CreateChartImpl(category);
    else SetChartImpl(new CKTAreaChartImpl);
}

// Types 2 and 3 keep no base even in the depth category; FoldBaseValue then ignores their values.
BOOL CKTChartAreaSeries::KeepsBaseValue() const
{
    return m_nCategory == kArea3D && m_nType != 2 && m_nType != 3;
}

void CKTChartAreaSeries::FoldBaseValue(const CKTChartValue& value)
{
    // Only finite values below zero count: 3, -2 and -5 leave a base of -5, while 3 and 0 leave
    // none.
    if (!KeepsBaseValue() || value.isEmpty || !std::isfinite(value.value) || value.value >= 0.0) return;
    if (m_baseValue3D.isEmpty || value.value < m_baseValue3D.value) m_baseValue3D = CKTChartValue(value.value);
}

int CKTChartAreaSeries::AddDataPoint(CKTChartDataPoint* point)
{
    if (point != nullptr) FoldBaseValue(point->GetValue(CHART_VALUE_Y));
    return CKTChartSeries::AddDataPoint(point);
}

BOOL CKTChartAreaSeries::SetValue(int index, const CKTChartValue& value, int component)
{
    const BOOL stored = CKTChartSeries::SetValue(index, value, component);
    // A changed value can lift the lowest one: the base follows the points.
    if (stored && component == CHART_VALUE_Y && KeepsBaseValue()) RecalcMinMaxValues();
    return stored;
}

// The base is rebuilt before the base class recalculates, so a ResetMinMaxValues call made during
// that step reads the new base, not the old one.
void CKTChartAreaSeries::RecalcMinMaxValues()
{
    m_baseValue3D = CKTChartValue();
    m_baseValue3D.isEmpty = TRUE;
    for (int i = 0; i < GetDataPointCount(); ++i) FoldBaseValue(GetValue(i, CHART_VALUE_Y));
    CKTChartSeries::RecalcMinMaxValues();
}

void CKTChartAreaSeries::ResetMinMaxValues()
{
    CKTChartSeries::ResetMinMaxValues();
    // Type 4 can hold a base in the depth category, but it is kept out of the range here.
    if (m_nType == 2 || m_nType == 3 || m_nType == 4 || m_baseValue3D.isEmpty) return;
    // Both ends start at the base, so a base of -5 gives the range -5 to -5.
    SetMinValue(m_baseValue3D, CHART_VALUE_Y);
    SetMaxValue(m_baseValue3D, CHART_VALUE_Y);
}

void CKTChartAreaSeries::RemoveAllDataPoints()
{
    m_baseValue3D = CKTChartValue();
    CKTChartSeries::RemoveAllDataPoints();
}

void CKTChartAreaSeries::RemoveDataPoints(int first, int count, BOOL freeExtra)
{
    CKTChartSeries::RemoveDataPoints(first, count, freeExtra);
    // Must follow the removal, or the rescan would still count the removed points.
    RecalcMinMaxValues();
}
