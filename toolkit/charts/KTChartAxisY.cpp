/*
 * Supplies the value axis with its own interval limits and with a range that ends cleanly for
 * percent-stacked series. CalcMinMaxValues leaves the search for the data range to the base class
 * and then adjusts its ends. The two interval methods derive a count from a fixed unit, a spacing
 * or a minimum unit where one is set, so they depend on the current range or axis size.
 */
#include "toolkit/charts/KTChartAxisY.h"

#include <cmath>

#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"

IMPLEMENT_DYNCREATE(CKTChartAxisY, CKTChartAxis)

namespace {

constexpr int kValueMinorUnits = 5;
constexpr int kValueMaxIntervals = 9;
constexpr double kExtraIntervals = 2.0;
constexpr int kStackedToPercent = 3;
constexpr double kPercentFull = 100.0;
constexpr double kPercentSnapFrom = 80.0;
constexpr double kPercentSnapTo = 100.00000011920929;  // 100 plus what single precision leaves over
constexpr double kPercentZero = 1.1920928955078125e-7;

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

BOOL CKTChartAxisY::HasPercentStackedSeries() const
{
    for (int i = 0; m_pChart != nullptr && i < m_pChart->GetSeriesCount(TRUE); ++i) {
        const CKTChartSeries* series = m_pChart->GetSeries(i);
        if (series != nullptr && series->IsShown() && series->GetGrouping() == kStackedToPercent) return TRUE;
    }
    return FALSE;
}

// Among percent-stacked series a maximum of 85 becomes 100 and a minimum of -95 becomes -100, both
// then marked fixed; a maximum of 60 stays as found.
BOOL CKTChartAxisY::CalcMinMaxValues()
{
    if (!HasPercentStackedSeries()) return CKTChartAxis::CalcMinMaxValues();
    ResetZoom();  // clears the fixed flags and the scroll range, restores a saved zoom
    // The ends fixed by an earlier pass must be released before the base looks at the data, or
    // they would hold the old range.
    m_bFixedDisplayRange = m_bFixedMinimum = m_bFixedMaximum = 0;
    if (!CKTChartAxis::CalcMinMaxValues()) return FALSE;
    if (m_dblMaximum > kPercentSnapFrom && m_dblMaximum < kPercentSnapTo) {
        m_dblMaximum = kPercentFull;
        m_bFixedMaximum = 1;
    }
    if (m_dblMinimum > -kPercentSnapTo && m_dblMinimum < -kPercentSnapFrom) {
        m_dblMinimum = -kPercentFull;
        m_bFixedMinimum = 1;
    } else if (std::fabs(m_dblMinimum) < kPercentZero) {
        m_dblMinimum = 0.0;
        m_bFixedMinimum = 1;
    }
    return TRUE;
}

// A fixed unit of 20 over a range of 0 to 100 gives 5 + 2 = 7 intervals; a zero unit is left to
// the base, which avoids the division.
int CKTChartAxisY::GetNumberOfUnitsToDisplay(int unitsToDisplay)
{
    if (m_bFixedMajorUnit && m_dblMajorUnit != 0.0)
        return ClampIntervalCount(std::trunc(std::fabs(m_dblMaximum - m_dblMinimum) / m_dblMajorUnit) + kExtraIntervals);
    return CKTChartAxis::GetNumberOfUnitsToDisplay(unitsToDisplay);
}

// The spacing takes precedence over the minimum unit. An axis size of 300 with a spacing of 40
// gives 7.5 + 2, cut to 9; a range of 100 with a minimum unit of 25 gives 6.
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
