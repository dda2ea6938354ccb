// The automatic scale of an axis: data range, number of intervals, nice
// major unit and the displayed range around the data.
#include <algorithm>
#include <cmath>
#include <limits>

#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

constexpr double kNiceFactor = 1.05;
constexpr double kHeadroom = 1.06;
constexpr double kSmallCountHeadroom = 1.01;
// Tried in ascending order as fractions of a decade. The first one that fits wins, so the order
// has to stay ascending.
constexpr double kNiceSteps[] = {0.1, 0.2, 0.5, 1.0, 2.0, 5.0};
constexpr double kRangeBasedRatio = 0.83333;
constexpr double kLabelSpacing = 1.1;
constexpr double kLabelFitSpacing = 1.2;
constexpr double kDefaultLabelSide = 16.0;
constexpr int kMaxUnitDigits = 15;            // the decimal precision of a double
constexpr double kUnitDigitTolerance = 1e-9;  // relative; what decimal rounding leaves of a unit
// Decimal logarithm of a value or unit past which RoundUpToUnit moves by one unit and looks for no
// multiple.
constexpr double kHugeMagnitudeLog = 18.0;
constexpr double kWholeUnitSlack = 1e-9;  // a span this close to whole units counts as whole  // beyond this a whole unit is added, not rounded to

// A range that only touches zero counts as one-sided: 0 to 10 and -10 to 0 give false, while -5 to
// 10 and 0 to 0 give true.
bool SpansZero(double minimum, double maximum)
{
    return !((maximum > 0.0 && minimum >= 0.0) || (maximum <= 0.0 && minimum < 0.0));
}

}  // namespace

double CKTChartAxis::CalcNiceMajorUnit(int count, double range, double factor) const
{
    if (factor == 0.0 || !(range > 0.0) || !std::isfinite(range) || !std::isfinite(factor)) return 1.0;
    // With a unit spacing set, the range is split evenly and the result is not rounded to a nice
    // step.
    if (m_nMajorUnitSpacing != 0) return range / std::max(count, 1);
    count = std::max(count, 0);  // no interval: no step fits, the largest unit
    const double exponent = std::log10(range);
    const double fraction = exponent - std::floor(exponent);
    const double decade = std::pow(10.0, std::floor(exponent));
    for (double step : kNiceSteps) {
        if (std::log10(count * step / factor) >= fraction) return decade * step;
    }
    return 10.0 * decade;
}

// Returns the first multiple of unit above value, and one unit more if that multiple falls short
// of value times factor. A value already on a multiple still moves up. With unit 20 and factor
// 1.06, 87 gives 100, but 97 gives 120 because 100 lies below 102.82.
double CKTChartAxis::RoundUpToUnit(double value, double unit, double factor) const
{
    if (IsLogScale() || unit == 0.0) return value;
    if (!std::isfinite(value) || !std::isfinite(unit) || !std::isfinite(factor)) return value;
    // A unit with a fraction is scaled to a whole number first, so that the multiples are counted
    // without binary rounding errors. For value 0.97, unit 0.25 and factor 1.06 the scale becomes
    // 100: 97 goes to 100, which is below 102.82, so 125 is taken and 1.25 returned.
    const double fraction = unit - std::floor(unit);
    if (fraction != 0.0) {
        // As many decimal digits as the unit's fraction needs, so that the
        // scaled unit is whole (0.25 stays 25, never 20).
        double scale = std::pow(10.0, std::trunc(std::fabs(std::log10(fraction)) + 1.0));
        for (int digits = 0; digits < kMaxUnitDigits && std::fabs(scale * unit - std::round(scale * unit)) >
                                                            kUnitDigitTolerance * scale * unit;
             ++digits)
            scale *= 10.0;
        const double step = std::round(scale * unit);
        const double scaled = std::trunc(scale * value);
        if (!std::isfinite(scale) || !std::isfinite(scaled) || step <= 0.0) return value;
        double multiple = (std::floor(scaled / step) + 1.0) * step;  // first multiple above
        if (!(multiple > scaled)) return value;  // beyond the precision of doubles
        if (multiple - scaled * factor < 0.0) multiple += step;
        return multiple / scale;
    }
    if (value != 0.0 && (std::log10(std::fabs(value)) > kHugeMagnitudeLog || std::log10(std::fabs(unit)) > kHugeMagnitudeLog))
        return value >= 0.0 ? value + unit : value - unit;
    const double whole = std::trunc(value);
    const double step = std::trunc(unit);
    double multiple = std::floor(value / unit) * unit;  // the multiple at or below the value
    if (whole >= multiple) multiple += step * (std::floor((whole - multiple) / step) + 1.0);
    if (multiple < std::trunc(value * factor + 0.5)) multiple += step;
    return multiple;
}

// Converts to the exponent of the current major unit, or back when log is false. The base is
// m_dblMajorUnit, so the result changes with that unit. Values at or below 0 are treated as 1 and
// give exponent 0; a base of 0 or 1, which has no usable logarithm, gives 0 as well.
double CKTChartAxis::LogScaleValue(double x, BOOL log) const
{
    if (!log) return std::pow(m_dblMajorUnit, x);
    if (m_dblMajorUnit == 0.0 || m_dblMajorUnit == 1.0) return 0.0;
    return std::log(x <= 0.0 ? 1.0 : x) / std::log(m_dblMajorUnit);
}

// The right offset in whole values instead of pixels. An offset of 50 with intervals 20 wide
// holding 4 values is 5 pixels per value, so 10 units. Both divisors are kept at 1 or more, since
// an interval narrower than its value count would otherwise divide by zero.
int CKTChartAxis::GetOffsetUnits() const
{
    if (!m_bFixedIntervalWidth) return 0;
    return m_nRightOffset / std::max(1, m_nFixedIntervalWidth / std::max(1, m_nValuesPerInterval));
}

BOOL CKTChartAxis::IsUsedBySeries() const
{
    if (m_pChart == nullptr) return FALSE;
    for (int i = 0; i < m_pChart->GetSeriesCount(TRUE); ++i) {
        const CKTChartSeries* series = m_pChart->GetSeries(i);
        if (series == nullptr || !series->IsShown()) continue;
        for (int a = 0; a < 3; ++a) {
            if (series->GetAxis(a) == this) return TRUE;
        }
    }
    return FALSE;
}

BOOL CKTChartAxis::IsAxisVisible() const
{
    // m_bAlwaysVisible only waives the need for a shown series; it does not override m_bVisible.
    return m_bVisible && m_pChart != nullptr && (m_bAlwaysVisible || IsUsedBySeries());
}

// Sets the data range from the first source that applies: the indexed series' positions, the
// chart's hook, or the shown series that use this axis. Returns TRUE when one of them gave a
// range. An axis used by no shown series borrows the opposite axis' scale but still returns FALSE.
BOOL CKTChartAxis::CalcMinMaxValues()
{
    if (m_pChart == nullptr || GetPerpendicularAxis() == nullptr) return FALSE;
    // Starts at the upper limit so that the minimum over the series below can only lower it.
    m_dblMinXValueDistance = kUnlimited;
    if (IsIndexedSeriesMode()) {
        m_dblMinimum = 0.0;
        // Positions count from 0, so 10 points with 2 extra slots run from 0 to 11.
        m_dblMaximum = m_pIndexedSeries->GetDataPointCount() - 1.0 + std::max(0, m_pIndexedSeries->m_nExtraIndexSlots);
        m_dblMinXValueDistance = 1.0;
        m_bUsesOppositeAxisScale = 0;
        return TRUE;
    }
    // Across an indexed axis of fixed-width intervals each series folds only
    // its visible window, which the axis's last move may have changed.
    const CKTChartAxis* across = GetPerpendicularAxis();
    const BOOL windowed = across->IsIndexedSeriesMode() && across->IsFixedIntervalWidth();
    double low = 0.0, high = 0.0;
    BOOL found = FALSE;
    int counted = 0;
    for (int i = 0; i < m_pChart->GetSeriesCount(TRUE); ++i) {
        CKTChartSeries* series = m_pChart->GetSeries(i);
        if (series == nullptr || !series->IsShown()) continue;
        if (series->GetAxis(0) != this && series->GetAxis(1) != this && series->GetAxis(2) != this) continue;
        if (windowed) series->RecalcVisibleRange();
        // Counted before the test for empty values: an axis whose series hold no values is still
        // in use and must not take over the opposite axis' scale.
        ++counted;
        // On a logarithmic axis values at or below 0 are gaps, never part of the range.
        const CKTChartValue lo =
            IsLogScale() ? series->GetMinPositiveValue(GetDimension()) : series->GetMinValue(GetDimension());
        const CKTChartValue hi =
            IsLogScale() ? series->GetMaxPositiveValue(GetDimension()) : series->GetMaxValue(GetDimension());
        if (lo.isEmpty || hi.isEmpty) continue;
        low = found ? std::min(low, lo.value) : lo.value;
        high = found ? std::max(high, hi.value) : hi.value;
        found = TRUE;
        m_dblMinXValueDistance = std::min(m_dblMinXValueDistance, series->GetMinXDistance());
    }
    if (counted > 0) m_bUsesOppositeAxisScale = 0;

    double hookLow = found ? low : 0.0, hookHigh = found ? high : 0.0;
    // The hook is offered the data range, or 0 to 0 when there is none. Its answer is stored ahead
    // of the tests for fixed ends, so it overrides them too.
    if (m_pChart->OnGetMinMaxValues(this, hookLow, hookHigh)) {
        if (!std::isfinite(hookLow) || !std::isfinite(hookHigh)) return found;
        m_dblMinimum = hookLow;
        m_dblMaximum = hookHigh;
        return TRUE;
    }
    if (found) {
        // A fixed end keeps its set value; only the free end follows the data.
        if (!IsFixedMinimumDisplayValue()) m_dblMinimum = low;
        if (!IsFixedMaximumDisplayValue()) m_dblMaximum = high;
        return TRUE;
    }
    if (counted == 0) CopyOppositeScale();
    return FALSE;
}

// Takes over the opposite axis' range, units and display settings, then sets
// m_bUsesOppositeAxisScale, which makes GetNumberOfUnitsToDisplay ask that axis for its count.
// CalcMinMaxValues clears the flag once a shown series uses this axis. A new scale setting has to
// be added to this list to be shared.
void CKTChartAxis::CopyOppositeScale()
{
    const CKTChartAxis* opposite = GetOppositeAxis();
    if (opposite == nullptr || opposite == this) return;
    m_dblMinimum = opposite->m_dblMinimum;
    m_dblMaximum = opposite->m_dblMaximum;
    m_dblMinDisplayedValue = opposite->m_dblMinDisplayedValue;
    m_dblMaxDisplayedValue = opposite->m_dblMaxDisplayedValue;
    m_dblMajorUnit = opposite->m_dblMajorUnit;
    m_dblMinorUnit = opposite->m_dblMinorUnit;
    m_dblMinMajorUnit = opposite->m_dblMinMajorUnit;
    m_bFitToData = opposite->m_bFitToData;
    m_nMaxIntervalCount = opposite->m_nMaxIntervalCount;
    m_nMajorUnitSpacing = opposite->m_nMajorUnitSpacing;
    m_nMajorIntervalCount = opposite->m_nMajorIntervalCount;
    m_bDisplayDataBetweenTickMarks = opposite->IsDisplayDataBetweenTickMarks();
    m_bFixedDisplayRange = opposite->IsFixedDisplayRange();
    m_bFixedMinimum = opposite->IsFixedMinimumDisplayValue();
    m_bFixedMaximum = opposite->IsFixedMaximumDisplayValue();
    m_bAlignToMajorUnit = opposite->m_bAlignToMajorUnit;
    m_bFormatAsDate = opposite->m_bFormatAsDate;
    m_strDataFormat = opposite->m_strDataFormat;
    m_bUsesOppositeAxisScale = 1;
}

double CKTChartAxis::LabelThickness() const
{
    // The label's extent along the axis: its height on a vertical axis, its width on a horizontal
    // one.
    return IsVertical() ? m_szMaxLabelSize.cy : m_szMaxLabelSize.cx;
}

// Gives the interval count from the first rule that applies: the opposite axis, a fixed count, a
// fixed interval width, or the labels that fit. Passing -1 asks for the label fit; another number
// is a wish, capped at the maximum count.
int CKTChartAxis::GetNumberOfUnitsToDisplay(int unitsToDisplay)
{
    if (m_bUsesOppositeAxisScale) {
        CKTChartAxis* opposite = GetOppositeAxis();
        // Two axes that borrow from each other would call one another without end. The 0 returned
        // here becomes 1 in CalcUnits.
        if (opposite == nullptr || opposite == this || opposite->m_bUsesOppositeAxisScale) return 0;
        return opposite->GetNumberOfUnitsToDisplay(unitsToDisplay);
    }
    if (m_bFixedIntervalCount) return m_nFixedIntervalCount;
    // Until labels have been measured, a default size stands in so that the fit below has
    // something to divide by.
    if (m_szMaxLabelSize.cx == 0.0) m_szMaxLabelSize = CKTSize(kDefaultLabelSide, kDefaultLabelSide);
    const double size = std::fabs(GetAxisSize());
    if (!std::isfinite(size)) return 1;

    // Counts values, not intervals. With a size of 330, a scaled width of 50 and 5 values per
    // interval, 6 whole intervals hold 30 values and the remaining 30 pixels hold 3 more at 10
    // pixels each. The result is 33, or 32 when the partial interval is not kept; with whole
    // intervals only it is 30.
    if (m_bFixedIntervalWidth) {
        const double width = std::max(1, m_nFixedIntervalWidth) * ScaleAlongAxis();
        const int values = std::max(1, m_nValuesPerInterval);
        const int whole = ClampIntervalCount(std::trunc(size / width));
        if (m_bWholeIntervalsOnly) return values * whole;
        const double pixelsPerValue = std::trunc(width / values);
        const int rest = pixelsPerValue > 0.0 ? ClampIntervalCount(std::trunc((size - whole * width) / pixelsPerValue)) : 0;
        return values * whole + rest - (m_bKeepPartialInterval ? 0 : 1);
    }

    // A size of 400 with labels 16 thick gives 400 / 17.6, so 22 intervals.
    if (unitsToDisplay == -1) {
        const double label = LabelThickness();
        unitsToDisplay = label > 0.0 ? ClampIntervalCount(std::trunc(size / (label * kLabelSpacing))) : kMaxIntervalsUnlimited;
    }
    const int maximum = GetMaxIntervalCount();
    // With a unit spacing set, the maximum is used however many labels would fit.
    const int count = (unitsToDisplay > maximum || m_nMajorUnitSpacing != 0) ? maximum : unitsToDisplay;
    return std::max(count, 1);
}

// Decides which length the major unit has to divide. Either it is the data's span, and the scale
// may start away from zero, or it is the largest magnitude, and the scale starts at zero. Data
// from 90 to 100 is range-based with base 10, because 90 exceeds 83.3; data from 10 to 100 gets
// base 100.
void CKTChartAxis::ChooseUnitBase(BOOL& rangeBased, double& base) const
{
    const double span = std::fabs(m_dblMaximum - m_dblMinimum);
    if (SpansZero(m_dblMinimum, m_dblMaximum)) {
        rangeBased = TRUE;
        base = span;
        return;
    }
    if (IsFixedDisplayRange()) {
        rangeBased = TRUE;
        base = span;
        return;
    }
    // For negative data the two ends swap roles, so that far is the end with the larger magnitude.
    const double far = m_dblMaximum > 0.0 ? m_dblMaximum : std::fabs(m_dblMinimum);
    const double near = m_dblMaximum > 0.0 ? m_dblMinimum : std::fabs(m_dblMaximum);
    const double unit = CalcNiceMajorUnit(10, far, kNiceFactor);
    // Equal minimum and maximum leave no span to divide, so the magnitude is used instead.
    rangeBased = (kRangeBasedRatio * far < near || span < unit) && span > 0.0;
    if (m_bFitToData) {
        rangeBased = TRUE;
        base = span;
        return;
    }
    base = rangeBased ? span : far;
}

void CKTChartAxis::CalcMajorMinorUnits(CDC* dc, int unitsToDisplay)
{
    CalcUnits(dc, unitsToDisplay, FALSE);
}

// Works in a fixed order, as each step reads what the one before stored: interval count, major and
// minor unit, displayed range, label size. If the measured labels turn out too wide, it runs once
// more with one interval fewer; retried stops a further round. An axis without a finite, nonzero
// size or a usable range keeps its former scale.
void CKTChartAxis::CalcUnits(CDC* dc, int unitsToDisplay, BOOL retried)
{
    const double size = std::fabs(GetAxisSize());
    if (size == 0.0 || !std::isfinite(size)) return;
    if (!std::isfinite(m_dblMinimum) || !std::isfinite(m_dblMaximum)) return;
    // A logarithmic axis has nothing to show without a positive value.
    if (IsLogScale() ? !(m_dblMaximum > 0.0) : (m_dblMinimum == 0.0 && m_dblMaximum == 0.0)) return;

    int count = GetNumberOfUnitsToDisplay(unitsToDisplay);
    if (count == 0) count = 1;
    m_nMajorIntervalCount = count;
    const int minorCount = std::max(1, m_nMinorUnitCount);

    // A fixed unit is kept as set and skips the nice steps and the label check; only a unit of 0
    // is filled in from the range.
    if (m_bFixedMajorUnit) {
        if (m_dblMajorUnit == 0.0) m_dblMajorUnit = std::fabs(m_dblMaximum - m_dblMinimum) / count;
        CalcMinMaxDisplayedValues(TRUE, kHeadroom);
        m_bScaleComputed = 1;
        if (!IsIndexedSeriesMode())
            SetScrollRange(m_dblMinDisplayedValue, m_dblMaxDisplayedValue, FALSE);
        else if (m_pIndexedSeries->GetDataPointCount() > 0)
            SetScrollRange(0.0, m_pIndexedSeries->GetDataPointCount() + GetOffsetUnits() - 1.0, TRUE);
        return;
    }
    if (IsLogScale()) {
        CalcLogUnits(dc, size);
        return;
    }

    BOOL rangeBased = FALSE;
    double base = 0.0;
    ChooseUnitBase(rangeBased, base);
    double major = CalcNiceMajorUnit(count, base, kNiceFactor);
    // With a fixed range and at most two intervals, a nice unit longer than the range would leave
    // no tick after the first, so the unit shrinks to the range.
    if (base < major && IsFixedDisplayRange() && count <= 2) major = base;
    // Drops intervals that don't change the unit. For a base of 87, 8 intervals give a unit of 20
    // and so do 7, 6 and 5, while 4 would give 50, so the count ends at 5.
    if (!m_bFixedIntervalWidth && m_nMajorUnitSpacing == 0) {
        while (count >= 3 && CalcNiceMajorUnit(count - 1, base, kNiceFactor) == major) --count;
    }
    m_nMajorIntervalCount = count;
    if (major < m_dblMinMajorUnit) major = m_dblMinMajorUnit;
    // Units other than the minimum move to a multiple of it: with a minimum of 3, a unit of 5
    // becomes 6.
    if (m_dblMinMajorUnit != 0.0 && major != m_dblMinMajorUnit)
        major = m_dblMinMajorUnit * (std::trunc(std::floor(major / m_dblMinMajorUnit)) + 1.0);
    if (major < kEpsilon && base > kEpsilon) major = kEpsilon;
    m_dblMajorUnit = major;
    m_dblMinorUnit = major / minorCount;

    if (IsFixedMinimumDisplayValue()) rangeBased = FALSE;
    CalcMinMaxDisplayedValues(rangeBased, kHeadroom);
    CalcMaxLabelSize(dc);

    // Only a label-fitted count may be reduced. For a size of 200 and 5 labels 40 thick, the 160
    // left is less than 239, so 4 intervals are tried. The inner call gets an explicit count and
    // sets the computed flag and scroll range itself.
    if (!retried && count > 3 && unitsToDisplay == -1 && !m_bFixedIntervalWidth && m_nMajorUnitSpacing == 0) {
        const double label = LabelThickness();
        if (size - label < count * kLabelFitSpacing * label - 1.0) {
            CalcUnits(dc, count - 1, TRUE);
            return;
        }
    }
    m_bScaleComputed = 1;
    SetScrollRange(m_dblMinDisplayedValue, m_dblMaxDisplayedValue, FALSE);
}

// Chooses the units of a logarithmic axis, widening the step between labels to several powers of
// the base when they would not fit.
void CKTChartAxis::CalcLogUnits(CDC* dc, double size)
{
    const double base = m_dblLogScaleBase;
    // Has to come first: the range calculation and LogScaleValue below both use the major unit as
    // the base of the logarithm.
    m_dblMajorUnit = m_dblMinorUnit = base;
    m_nMinorUnitCount = std::max(1, static_cast<int>(base - 1.0));
    CalcMinMaxDisplayedValues(TRUE, kHeadroom);
    CalcMaxLabelSize(dc);
    const double label = LabelThickness();
    if (label > 0.0) {
        double room = size - label;
        if (room <= 0.0) room = 1.0;
        const double decades = LogScaleValue(m_dblMaxDisplayedValue) - LogScaleValue(m_dblMinDisplayedValue);
        // Six decades with labels 40 thick on an axis of 240 need 288 of the 200 available, so the
        // step is 2 and a base of 10 gives a unit of 100. A unit that overflows is dropped and the
        // base stays.
        const double step = std::max(1.0, std::ceil(decades * label * kLabelFitSpacing / room));
        const double unit = std::pow(base, step);
        if (std::isfinite(unit)) m_dblMajorUnit = m_dblMinorUnit = unit;
    }
    m_bScaleComputed = 1;
}

// Derives the displayed range from the data range, the interval count and the major unit, which
// must be set beforehand. Fixed ends are handled first, then logarithmic scales, then automatic
// ones.
void CKTChartAxis::CalcMinMaxDisplayedValues(BOOL rangeBased, double headroom)
{
    const int count = m_nMajorIntervalCount;
    const double major = m_dblMajorUnit;
    const double minimum = m_dblMinimum, maximum = m_dblMaximum;
    double low = 0.0, high = 0.0;

    if (IsFixedDisplayRange() && !m_bFixedIntervalWidth) {
        low = minimum;
        high = maximum;
    } else if (IsFixedMinimumDisplayValue() && IsFixedMaximumDisplayValue() && !m_bFixedIntervalWidth && major > 0.0) {
        // Both ends fixed: the scale runs between them, never past either.
        low = minimum;
        high = maximum;
        // The slack absorbs rounding in the division: a quotient a hair above 4 still counts as 4
        // intervals, not 5.
        m_nMajorIntervalCount = ClampIntervalCount(std::ceil((maximum - minimum) / major - kWholeUnitSlack));
    } else if (IsFixedMaximumDisplayValue()) {
        high = maximum;
        low = maximum - count * major;
        // A window that would reach below zero is moved up, not cut: for a maximum of 3 and 5
        // units of 1, -2 to 3 becomes 0 to 5.
        if (!IsFloatingScale() && m_bFixedIntervalWidth && low < 0.0) {
            low = 0.0;
            high = count * major;
        }
    } else if (IsFixedMinimumDisplayValue()) {
        low = minimum;
        high = minimum + count * major;
    } else if (IsLogScale()) {
        high = std::pow(major, std::ceil(LogScaleValue(maximum)));
        // The low end sits one power below the one at or under the minimum. With base 10, data
        // from 5 to 300 shows 0.1 to 1000. Without a positive minimum the scale starts at 1.
        low = minimum > 0.0 ? std::pow(major, std::floor(LogScaleValue(minimum)) - 1.0) : 1.0;
    } else {
        if (count < 4) headroom = kSmallCountHeadroom;
        if (rangeBased && m_bFixedMajorUnit) {
            if (IsFloatingScale()) {
                const double centre = minimum + (maximum - minimum) / 2;
                // A unit too small for the interval cap never hides data.
                const double half = std::max((count / 2) * major, (maximum - minimum) / 2);
                low = centre - half;
                high = centre + half;
            } else {
                low = minimum;
                high = minimum + count * major;
            }
        } else if (rangeBased && !SpansZero(minimum, maximum)) {
            const double far = maximum > 0.0 ? maximum : std::fabs(minimum);
            const double rounded = RoundUpToUnit(far, major, headroom);
            // The range is laid back from the rounded far end with spare units for the near end,
            // stopping at zero. Data from 90 to 100 with 3 units of 5 rounds to 105 and goes back
            // five units, giving 80 to 105.
            const int units = count + 1 + (count > 2 ? 1 : 0);
            if (maximum > 0.0) {
                high = rounded;
                low = std::max(0.0, rounded - units * major);
            } else {
                low = -rounded;
                high = std::min(0.0, -rounded + units * major);
            }
        } else if (rangeBased) {
            high = RoundUpToUnit(maximum, major, headroom);
            // One unit more than the count is laid below the top, then removed if the minimum
            // still has headroom without it. Data from -30 to 50 with 5 units of 20 gives -60 to
            // 60, and -40 is still below -31.8, so the range becomes -40 to 60.
            low = high - (count + 1) * major;
            if (low + major < headroom * minimum) low += major;
        } else {
            // One-sided data with a zero baseline: only the far end is rounded, so 10 to 87 in
            // units of 20 shows 0 to 100.
            const double far = maximum > 0.0 ? maximum : std::fabs(minimum);
            const double rounded = RoundUpToUnit(far, major, headroom);
            low = maximum > 0.0 ? 0.0 : -rounded;
            high = maximum > 0.0 ? rounded : 0.0;
        }
        if (!IsFloatingScale() && m_bFixedIntervalWidth && low < 0.0) low = 0.0;
    }
    // A range that overflowed is not stored; the previous displayed range remains.
    if (!std::isfinite(low) || !std::isfinite(high)) return;
    m_dblMinDisplayedValue = low;
    m_dblMaxDisplayedValue = high;
}
