/*
 * Works out the range, units and labels of an axis that shows either categories one unit apart or
 * the series' own X values. CalcMinMaxValues comes first: through PresetRange it refreshes the
 * flags that tell the two cases apart, then it finds the range and the largest point count.
 * CalcMajorMinorUnits relies on those results to choose between the date, category and common
 * scales. GetDisplayedLabel reads the same flags, so labels match the data only after a range
 * pass.
 */
#include "toolkit/charts/KTChartAxisX.h"

#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"

IMPLEMENT_DYNCREATE(CKTChartAxisX, CKTChartAxis)

namespace {

constexpr int kCategoryMinorUnits = 2;

}  // namespace

// The call is qualified because a constructor cannot reach an override in a derived class; such a
// class has to run its own CommonInit from its own constructor.
CKTChartAxisX::CKTChartAxisX()
{
    CKTChartAxisX::CommonInit();
}

CKTChartAxisX::CKTChartAxisX(int axisID, int defaultPosition, CKTChartVisualObject* chart)
    : CKTChartAxis(axisID, defaultPosition, chart)
{
    CKTChartAxisX::CommonInit();
}

// The base runs first so that the category settings below replace whatever it has set.
void CKTChartAxisX::CommonInit()
{
    CKTChartAxis::CommonInit();
    m_nMinorUnitCount = kCategoryMinorUnits;
    m_bFixedDisplayRange = 0;
    m_nMaxPointCount = 0;
    m_bUsesXValues = m_bOnlyFormulaSeries = m_bCategoriesScaled = 0;
    m_nMaxIntervalCount = 1;
    m_bDisplayDataBetweenTickMarks = 1;
}

// Unlike CommonInit, this also empties the category names.
void CKTChartAxisX::Reset()
{
    CKTChartAxis::Reset();
    m_bFixedDisplayRange = 0;
    m_arCategories.RemoveAll();
    m_nMaxIntervalCount = 1;
    m_nMaxPointCount = 0;
    m_bUsesXValues = m_bOnlyFormulaSeries = m_bCategoriesScaled = 0;
    m_bDisplayDataBetweenTickMarks = 1;
}

// The chart is offered the label first. After that a non-finite value gives an empty text, and a
// category position without a name falls back to its rounded number.
void CKTChartAxisX::GetDisplayedLabel(double value, CString& text) const
{
    if (OfferLabelToChart(value, text)) return;
    text.Empty();
    if (!std::isfinite(value)) return;
    if (m_bUsesXValues) {
        GetBaseLabel(value, text);
        return;
    }
    const double rounded = std::floor(value + 0.5);  // halves upward
    const INT_PTR count = m_arCategories.GetSize();
    // The range is tested on doubles, so the cast to an index only sees values that fit. A value
    // of 2.5 rounds to 3 and reads element 2.
    if (count > 0 && rounded >= 1.0 && rounded <= static_cast<double>(count)) {
        text = m_arCategories[static_cast<INT_PTR>(rounded) - 1];
        if (!text.IsEmpty()) return;
    }
    GetBaseLabel(rounded, text);
}

// An axis assigned by hand wins over the chart's own; otherwise position 3 pairs with axis 1 and
// the other positions with axis 0.
CKTChartAxis* CKTChartAxisX::GetPerpendicularAxis() const
{
    constexpr int kTopPosition = 3;
    if (m_pPerpendicularAxis != nullptr) return m_pPerpendicularAxis;
    if (m_pChart == nullptr) return nullptr;
    return m_pChart->GetChartAxis(m_nDefaultPosition == kTopPosition ? 1 : 0);
}

CKTChartAxis* CKTChartAxisX::GetOppositeAxis() const
{
    constexpr int kBottomPosition = 1;
    return ChartAxis(m_nDefaultPosition == kBottomPosition ? 3 : 2);
}

void CKTChartAxisX::GetPerpendicularAxes(CKTChartAxis*& first, CKTChartAxis*& second) const
{
    first = ChartAxis(0);
    second = ChartAxis(1);
}

// Data-table mode overrides every other condition. The answer can change within one layout pass,
// because CalcMajorMinorUnits updates m_bCategoriesScaled.
BOOL CKTChartAxisX::IsDisplayDataBetweenTickMarks() const
{
    if (m_bDataTableMode) return TRUE;
    return m_bDisplayDataBetweenTickMarks && !m_bUsesXValues && !m_bCategoriesScaled && !IsIndexedSeriesMode();
}

BOOL CKTChartAxisX::IsOnAxis(const CKTChartSeries* series) const
{
    return series != nullptr && series->IsShown() && series->GetAxis(0) == this;
}

void CKTChartAxisX::UpdateXValuesState()
{
    m_bUsesXValues = 0;
    if (m_pChart == nullptr || IsIndexedSeriesMode()) return;
    // Only computed series: at least one series, none with values of its own.
    BOOL computedSeen = FALSE, ownSeen = FALSE;
    // Stopping at the first series with own values is enough: ownSeen is set by then, so the axis
    // can no longer count as formula-only.
    for (int i = 0; i < m_pChart->GetSeriesCount(TRUE) && !m_bUsesXValues; ++i) {
        const CKTChartSeries* series = m_pChart->GetSeries(i);
        if (!IsOnAxis(series)) continue;
        if (series->GetFormula() != nullptr || series->IsVirtualSeries()) {
            computedSeen = TRUE;
            continue;
        }
        ownSeen = TRUE;
        // The points' own values count, also when none lies in a fixed window.
        if (series->HasOwnValues(GetDimension())) m_bUsesXValues = 1;
    }
    m_bOnlyFormulaSeries = computedSeen && !ownSeen;
}

// Both free ends start from the same value, 0 on a value axis and 1 on a category axis, while
// fixed ends keep theirs.
void CKTChartAxisX::PresetRange()
{
    UpdateXValuesState();
    if (IsFixedDisplayRange()) return;
    const double preset = IsValueAxis() ? 0.0 : 1.0;
    if (!IsFixedMinimumDisplayValue()) m_dblMinimum = preset;
    if (!IsFixedMaximumDisplayValue()) m_dblMaximum = preset;
}

void CKTChartAxisX::RaiseMaximum(double bound)
{
    if (!IsFixedMaximumDisplayValue()) m_dblMaximum = std::max(m_dblMaximum, bound);
}

// On a free category axis with series of 5 and 8 points the maximum is raised to 8, and to 9 when
// data is drawn between tick marks. Returns FALSE when no shown series lies on the axis.
BOOL CKTChartAxisX::CalcMinMaxValues()
{
    PresetRange();
    const BOOL found = CKTChartAxis::CalcMinMaxValues();
    if (found && !IsFixedDisplayRange() && !IsValueAxis() && !IsFixedMinimumDisplayValue())
        m_dblMinimum = std::min(m_dblMinimum, 1.0);

    BOOL anySeries = FALSE;
    m_nMaxPointCount = 0;
    for (int i = 0; m_pChart != nullptr && i < m_pChart->GetSeriesCount(TRUE); ++i) {
        const CKTChartSeries* series = m_pChart->GetSeries(i);
        if (!IsOnAxis(series)) continue;
        anySeries = TRUE;
        if (series->GetFormula() != nullptr) continue;  // computed from other series
        // One index-mode series lifts the interval limit and ends the scan, so the series after it
        // add nothing to the point count.
        if (series->IsIndexMode()) {
            m_nMaxIntervalCount = kMaxIntervalsUnlimited;
            break;
        }
        m_nMaxPointCount = std::max(m_nMaxPointCount, series->GetDataPointCount());
        if (!IsFixedDisplayRange() && !m_bUsesXValues) {
            RaiseMaximum(m_nMaxPointCount);
            m_nMaxIntervalCount = std::max(m_nMaxIntervalCount, m_nMaxPointCount);
        } else if (m_nMaxIntervalCount <= 2) {
            m_nMaxIntervalCount = kMaxIntervalsUnlimited;
        }
    }
    if (m_bOnlyFormulaSeries && m_nMaxIntervalCount <= 2) m_nMaxIntervalCount = kMaxIntervalsUnlimited;
    if (!anySeries) {
        // An axis without series takes over the kind of the opposite axis.
        if (const CKTChartAxis* opposite = GetOppositeAxis()) m_bUsesXValues = opposite->IsValueAxis();
        return FALSE;
    }
    if (m_bUsesXValues && m_nMaxIntervalCount <= 2) m_nMaxIntervalCount = kMaxIntervalsUnlimited;
    double bound = m_nMaxPointCount;
    // Eight points drawn between marks need eight slots, which the range 1 to 9 provides; hence
    // one more interval and one more unit.
    if (IsDisplayDataBetweenTickMarks()) {
        m_nMaxIntervalCount = std::min(m_nMaxIntervalCount + 1, kMaxIntervalsUnlimited);
        bound = m_nMaxPointCount + 1.0;
    } else if (IsValueAxis()) {
        return TRUE;
    }
    RaiseMaximum(bound);
    return TRUE;
}

BOOL CKTChartAxisX::IsDateTimeAxis() const
{
    return m_bFormatAsDate;
}

// A fixed count wins outright. A fixed date window in a saved state may instead be divided by the
// smallest X distance, so 30 units at a distance of 1 give 30 intervals. Plain categories get one
// interval per point, plus one when data lies between the marks.
int CKTChartAxisX::GetNumberOfUnitsToDisplay(int unitsToDisplay)
{
    if (m_bFixedIntervalCount) return m_nFixedIntervalCount;
    const int count = CKTChartAxis::GetNumberOfUnitsToDisplay(unitsToDisplay);
    if (m_bCategoriesScaled && !m_bFixedIntervalWidth && m_bAllowCategoryScaling) return count;
    const BOOL dates = IsDateTimeAxis();
    if (IsFixedDisplayRange() && m_dblMinXValueDistance > 0.0 && m_dblMinXValueDistance != kUnlimited &&
        m_bStateSaved && dates && count < m_nMaxPointCount)
        return ClampIntervalCount(std::trunc((m_dblMaxDisplayedValue - m_dblMinDisplayedValue) / m_dblMinXValueDistance));
    if (((count >= m_nMaxPointCount || !dates) && m_bUsesXValues) || m_bUsesOppositeAxisScale || m_bFixedMajorUnit ||
        m_bStateSaved || m_bOnlyFormulaSeries)
        return count;
    return m_nMaxPointCount + (IsDisplayDataBetweenTickMarks() ? 1 : 0);
}

void CKTChartAxisX::CalcMajorMinorUnits(CDC* dc, int unitsToDisplay)
{
    if (IsDateTimeAxis() && !m_bFixedMajorUnit && !IsIndexedSeriesMode()) {
        CalcDateTimeUnits(dc, unitsToDisplay);
        return;
    }
    const BOOL category = !(m_bUsesXValues || m_bOnlyFormulaSeries || m_bFormatAsDate || m_bFixedMajorUnit) ||
                          IsIndexedSeriesMode();
    // Cleared before the choice below, since CalcCategoryUnits alone sets it again and a stale
    // value would affect IsDisplayDataBetweenTickMarks.
    m_bCategoriesScaled = 0;
    if (!category || m_bFixedIntervalWidth) {
        CKTChartAxis::CalcMajorMinorUnits(dc, unitsToDisplay);
        return;
    }
    CalcCategoryUnits(dc, unitsToDisplay);
}

// The common scale is computed first and stands if a minimum major unit is set or the smallest
// distance is still kUnlimited. Otherwise that distance becomes the unit and each free end moves
// out by one unit: data from 10 to 20 at a distance of 1 shows 9 to 21.
void CKTChartAxisX::CalcDateTimeUnits(CDC* dc, int unitsToDisplay)
{
    CKTChartAxis::CalcMajorMinorUnits(dc, unitsToDisplay);
    if (m_dblMinMajorUnit != 0.0 || m_dblMinXValueDistance == kUnlimited) return;
    if (m_dblMinXValueDistance != 0.0) m_dblMajorUnit = m_dblMinXValueDistance;
    m_nMajorIntervalCount = GetNumberOfUnitsToDisplay(unitsToDisplay);
    // The lower bound of 1 keeps a minor count of zero from dividing by zero.
    m_dblMinorUnit = m_dblMajorUnit / std::max(1, m_nMinorUnitCount);
    if (!IsFixedMinimumDisplayValue() && !IsFixedDisplayRange()) m_dblMinDisplayedValue = m_dblMinimum - m_dblMajorUnit;
    if (!IsFixedMaximumDisplayValue() && !IsFixedDisplayRange()) m_dblMaxDisplayedValue = m_dblMaximum + m_dblMajorUnit;
    SetScrollRange(m_dblMinDisplayedValue, m_dblMaxDisplayedValue, FALSE);
}

void CKTChartAxisX::CalcCategoryUnits(CDC* dc, int unitsToDisplay)
{
    constexpr int kCrossAtValue = 3;
    // With a non-finite range the units and the displayed range stay as they were.
    if (!std::isfinite(m_dblMinimum) || !std::isfinite(m_dblMaximum)) return;
    CalcMaxLabelSize(dc);
    m_dblMajorUnit = 1.0;
    m_dblMinorUnit = 1.0 / std::max(1, m_nMinorUnitCount);
    m_dblMinDisplayedValue = m_dblMinimum;
    m_dblMaxDisplayedValue = m_dblMaximum;
    m_nMajorIntervalCount = ClampIntervalCount(std::trunc(m_dblMaximum - m_dblMinimum));
    const BOOL flat = m_pChart != nullptr && !m_pChart->IsChart3D();
    const CKTRect plot = GetPlotAreaRect();
    if (flat && m_bAllowCategoryScaling && !plot.IsEmpty()) {
        const double pixels = IsVertical() ? plot.Height() : plot.Width();
        // More than one category per two pixels is too dense for unit steps. On a plot 300 pixels
        // wide the threshold is 150, so a range of 1 to 201 goes to the common scale and 1 to 101
        // keeps its unit steps. The flag is set before the base call because
        // GetNumberOfUnitsToDisplay reads it.
        m_bCategoriesScaled = (m_dblMaximum - m_dblMinimum) > std::trunc(0.5 * pixels);
        if (m_bCategoriesScaled) {
            CKTChartAxis::CalcMajorMinorUnits(dc, unitsToDisplay);
            return;
        }
    }
    const CKTChartAxis* perpendicular = GetPerpendicularAxis();
    // The crossing point must lie inside the displayed range: a crossing at 0 widens 1 to 9 into 0
    // to 9, and the intervals are counted again.
    if (perpendicular != nullptr && perpendicular->m_crossType == kCrossAtValue && flat) {
        const double crossing = perpendicular->m_dblCrossOtherAxisValue;
        m_dblMinDisplayedValue = std::min(m_dblMinDisplayedValue, crossing);
        m_dblMaxDisplayedValue = std::max(m_dblMaxDisplayedValue, crossing);
        m_nMajorIntervalCount = ClampIntervalCount(std::trunc(m_dblMaxDisplayedValue - m_dblMinDisplayedValue));
    }
    SetScrollRange(m_dblMinDisplayedValue, m_dblMaxDisplayedValue, FALSE);
    m_bScaleComputed = 1;
}
