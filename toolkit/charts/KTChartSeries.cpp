#include "toolkit/charts/KTChartSeries.h"

#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTBaseChartImpl.h"
#include "toolkit/charts/KTChartDataPoint.h"
#include "toolkit/charts/KTChartVisualObject.h"

IMPLEMENT_DYNCREATE(CKTChartSeries, CKTVisualDataObject)

namespace {

constexpr int kAxisIdPrimaryY = 0;
constexpr int kAxisIdPrimaryX = 2;
constexpr int kAxisIdZ = 4;

// The component a dimension reads: the value, X or Z.
int ComponentOf(int dimension)
{
    switch (dimension) {
    case 1: return CHART_VALUE_X;
    case 2: return CHART_VALUE_Z;
    default: return CHART_VALUE_Y;
    }
}

}  // namespace

CKTChartSeries::CKTChartSeries(CKTChartVisualObject* chart, int category, int type)
    : m_nCategory(category), m_nType(type), m_pChart(chart)
{
}

CKTChartSeries::~CKTChartSeries()
{
    RemoveAllDataPoints();
    delete m_pChartImpl;
}

void CKTChartSeries::SetChartImpl(CKTBaseChartImpl* impl)
{
    if (impl == m_pChartImpl) return;
    delete m_pChartImpl;
    m_pChartImpl = impl;
}

BOOL CKTChartSeries::HitTest(const CKTPoint& point, DAVIChartHitInfo* hit, DWORD kind) const
{
    return m_pChartImpl != nullptr && hit != nullptr && m_pChartImpl->HitTest(this, point, hit, kind);
}

BOOL CKTChartSeries::IsDataPointShownInLegend(int index) const
{
    const CKTChartDataPoint* point = GetDataPoint(index);
    return point != nullptr && point->m_bVisible;
}

void CKTChartSeries::GetLegendLabel(int pointIndex, CString& text) const
{
    const CKTChartDataPoint* point = GetDataPoint(pointIndex);
    if (point != nullptr && IsColorEachPoint() && !point->GetLabel().IsEmpty()) {
        text = point->GetLabel();
        return;
    }
    text = m_strName;
}

BOOL CKTChartSeries::IsEmptyPoint(int index) const
{
    const CKTChartDataPoint* point = GetDataPoint(index);
    if (point == nullptr) return TRUE;
    const CKTChartValue v = point->GetValue(CHART_VALUE_Y);
    return v.isEmpty || !std::isfinite(v.value);
}

CKTPoint CKTChartSeries::GetPointScreenPosition(int index) const
{
    const CKTChartDataPoint* point = GetDataPoint(index);
    if (point == nullptr || point->m_arScreenPoints.GetSize() == 0) return CKTPoint();
    return point->m_arScreenPoints[0];
}

void CKTChartSeries::ClearScreenPositions()
{
    for (INT_PTR i = 0; i < m_arDataPoints.GetSize(); ++i) {
        m_arDataPoints[i]->m_arScreenPoints.RemoveAll();
        m_arDataPoints[i]->m_rectScreenBounds = CKTRect();
    }
}

CKTChartDataPoint* CKTChartSeries::GetDataPoint(int index) const
{
    if (index < 0 || index >= m_arDataPoints.GetSize()) return nullptr;
    return m_arDataPoints[index];
}

int CKTChartSeries::AddDataPoint(CKTChartDataPoint* point)
{
    if (point == nullptr) return -1;
    if (GetDataPointCount() >= kMaxDataPoints) {
        delete point;
        return -1;
    }
    return static_cast<int>(m_arDataPoints.Add(point));
}

int CKTChartSeries::AddDataPoint(double value)
{
    return AddDataPoint(new CKTChartDataPoint(value, CHART_VALUE_Y));
}

void CKTChartSeries::RemoveAllDataPoints()
{
    for (INT_PTR i = 0; i < m_arDataPoints.GetSize(); ++i) delete m_arDataPoints[i];
    m_arDataPoints.RemoveAll();
}

CKTChartValue CKTChartSeries::Extreme(int dimension, BOOL positiveOnly, bool maximum) const
{
    const int component = ComponentOf(dimension);
    CKTChartValue result;
    for (INT_PTR i = 0; i < m_arDataPoints.GetSize(); ++i) {
        const CKTChartValue v = m_arDataPoints[i]->GetValue(component);
        if (v.isEmpty || !std::isfinite(v.value) || (positiveOnly && v.value <= 0.0)) continue;
        if (result.isEmpty || (maximum ? v.value > result.value : v.value < result.value)) result = v;
    }
    return result;
}

CKTChartValue CKTChartSeries::GetMinValue(int dimension, BOOL positiveOnly) const
{
    return Extreme(dimension, positiveOnly, false);
}

CKTChartValue CKTChartSeries::GetMaxValue(int dimension, BOOL positiveOnly) const
{
    return Extreme(dimension, positiveOnly, true);
}

CKTChartAxis* CKTChartSeries::GetAxis(int index) const
{
    return index >= 0 && index < 3 ? m_pAxes[index] : nullptr;
}

void CKTChartSeries::SetAxes(CKTChartAxis* x, CKTChartAxis* y, CKTChartAxis* z)
{
    m_pAxes[0] = x;
    m_pAxes[1] = y;
    m_pAxes[2] = z;
}

void CKTChartSeries::BindToDefaultAxes()
{
    if (m_pChart == nullptr) return;
    SetAxes(m_pChart->GetChartAxis(kAxisIdPrimaryX), m_pChart->GetChartAxis(kAxisIdPrimaryY),
            m_pChart->GetChartAxis(kAxisIdZ));
}

const DAVIChartFormatSeries& CKTChartSeries::GetEffectiveFormat(int index) const
{
    const CKTChartDataPoint* point = GetDataPoint(index);
    return point != nullptr && point->GetFormat() != nullptr ? *point->GetFormat() : m_format;
}

double CKTChartSeries::GetDataLabelDistance(int index) const
{
    const DAVIChartFormatDataLabel& label = GetEffectiveFormat(index).m_dataLabelFormat;
    return label.m_options.m_dblDistance * std::max(label.m_szScaleRatio.cx, label.m_szScaleRatio.cy);
}
