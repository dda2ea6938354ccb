/*
 * Sets up the scale of the angle axis, which works in two modes. With X values it spans 0 to 360
 * degrees in steps of 15 unless a unit is fixed; with categories it spans the point indexes in
 * steps of 1. CalcMajorMinorUnits settles the units, then the displayed range, and only then marks
 * the scale as computed.
 */
#include "toolkit/charts/KTChartAxisPolarX.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(CKTChartAxisPolarX, CKTChartAxisX)

namespace {

constexpr int kAngularMinorUnits = 5;
constexpr double kAngularMajorUnit = 15.0;
constexpr double kAngularMinorUnit = 3.0;
constexpr double kFullCircle = 360.0;

}  // namespace

CKTChartAxisPolarX::CKTChartAxisPolarX()
{
    CKTChartAxisPolarX::CommonInit();
}

CKTChartAxisPolarX::CKTChartAxisPolarX(int axisID, int defaultPosition, CKTChartVisualObject* chart)
    : CKTChartAxisX(axisID, defaultPosition, chart)
{
    CKTChartAxisPolarX::CommonInit();
}

// The base defaults must go in first, or they would overwrite the angular ones.
void CKTChartAxisPolarX::CommonInit()
{
    CKTChartAxisX::CommonInit();
    m_nMinorUnitCount = kAngularMinorUnits;
    m_dblMajorUnit = kAngularMajorUnit;
    m_dblMinDisplayedValue = 0.0;
    m_dblMinorUnit = kAngularMinorUnit;
    m_dblMaxDisplayedValue = kFullCircle;
    m_bRotateLabels = 0;
    m_bTickMarksWithGridFormat = 0;
    m_nStartAnglePosition = 1;
}

// Works only on a value axis. A fixed unit is held to 1 to 360; otherwise the argument is ignored.
// A fixed 45 with 5 minor units gives minor steps of 9.
BOOL CKTChartAxisPolarX::SetMajorUnit(double unit, BOOL fixed)
{
    if (!std::isfinite(unit)) return FALSE;
    UpdateXValuesState();
    if (!IsValueAxis()) return FALSE;
    m_bFixedMajorUnit = fixed;
    m_dblMajorUnit = fixed ? std::clamp(unit, 1.0, kFullCircle) : kAngularMajorUnit;
    m_dblMinorUnit = m_dblMajorUnit / std::max(1, m_nMinorUnitCount);
    return TRUE;
}

void CKTChartAxisPolarX::CalcMajorMinorUnits(CDC*, int)
{
    UpdateXValuesState();
    if (IsValueAxis()) {
        if (!m_bFixedMajorUnit) m_dblMajorUnit = kAngularMajorUnit;
    } else {
        m_dblMajorUnit = 1.0;
    }
    m_dblMinorUnit = m_dblMajorUnit / std::max(1, m_nMinorUnitCount);
    CalcMinMaxDisplayedValues(TRUE, 1.0);
    m_bScaleComputed = 1;
}

void CKTChartAxisPolarX::CalcMinMaxDisplayedValues(BOOL, double)
{
    m_dblMinDisplayedValue = 0.0;
    // Indexes start at 0, so 12 points give 0 to 11; no points give 0.
    m_dblMaxDisplayedValue = IsValueAxis() ? kFullCircle : std::max(0.0, m_nMaxPointCount - 1.0);
}

CKTChartAxis* CKTChartAxisPolarX::GetPerpendicularAxis() const
{
    return m_pPerpendicularAxis != nullptr ? m_pPerpendicularAxis : ChartAxis(6);
}
