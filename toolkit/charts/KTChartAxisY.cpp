#include "toolkit/charts/KTChartAxisY.h"

#include "toolkit/charts/KTChartVisualObject.h"

#include <cmath>

IMPLEMENT_DYNCREATE(CKTChartAxisY, CKTChartAxis)

namespace {

constexpr int kValueMinorUnits = 5;
constexpr int kValueMaxIntervals = 9;
constexpr double kExtraIntervals = 2.0;

}  // namespace

CKTChartAxisY::CKTChartAxisY()
{
    CKTChartAxisY::CommonInit();
}

CKTChartAxisY::CKTChartAxisY(int axisID, int defaultPosition, CKTChartVisualObject* chart)
    : CKTChartAxis(axisID, defaultPosition, chart)
{
    CKTChartAxisY::CommonInit();
}

void CKTChartAxisY::CommonInit()
{
    CKTChartAxis::CommonInit();
    m_nMinorUnitCount = kValueMinorUnits;
    m_nMaxIntervalCount = kValueMaxIntervals;
}

int CKTChartAxisY::GetNumberOfUnitsToDisplay(int unitsToDisplay)
{
    if (m_bFixedMajorUnit && m_dblMajorUnit != 0.0)
        return ClampIntervalCount(std::trunc(std::fabs(m_dblMaximum - m_dblMinimum) / m_dblMajorUnit) + kExtraIntervals);
    return CKTChartAxis::GetNumberOfUnitsToDisplay(unitsToDisplay);
}

int CKTChartAxisY::GetMaxIntervalCount() const
{
    if (m_nMajorUnitSpacing != 0) return ClampIntervalCount(std::trunc(GetAxisSize() / m_nMajorUnitSpacing + kExtraIntervals));
    if (m_dblMinMajorUnit != 0.0)
        return ClampIntervalCount(std::trunc((m_dblMaximum - m_dblMinimum) / m_dblMinMajorUnit + kExtraIntervals));
    return m_nMaxIntervalCount;
}

CKTChartAxis* CKTChartAxisY::GetPerpendicularAxis() const
{
    constexpr int kRightPosition = 2;
    if (m_pPerpendicularAxis != nullptr) return m_pPerpendicularAxis;
    if (m_pChart == nullptr) return nullptr;
    return m_pChart->GetChartAxis(m_nDefaultPosition == kRightPosition ? 3 : 2);
}

CKTChartAxis* CKTChartAxisY::GetOppositeAxis() const
{
    constexpr int kLeftPosition = 0;
    return ChartAxis(m_nDefaultPosition == kLeftPosition ? 1 : 0);
}

void CKTChartAxisY::GetPerpendicularAxes(CKTChartAxis*& first, CKTChartAxis*& second) const
{
    first = ChartAxis(2);
    second = ChartAxis(3);
}
