// Units, displayed ranges and label sizes of the parts of an axis with
// scale breaks.
#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartAxisWalker.h"

namespace {

constexpr double kPartsNiceFactor = 1.05;
constexpr double kRoundFactor = 1.04;
// Widens the label side before it divides the screen extent: an extent of 230 with labels 20 wide
// holds 230 / 22, truncated to 10 intervals.
constexpr double kLabelGrowth = 1.1;
// Lower bound for the interval limit n, not for the interval count k, which can still fall to 0 on
// a short part.
constexpr int kMinPartIntervals = 4;
constexpr double kUnmeasuredLabelSide = 16.0;  // a part without units
constexpr int kNoLabelPosition = 0;

// Falls back to the data minimum while no displayed minimum is set, so ranges can be computed
// before and after a part's ends are rounded.
double PartLow(const CKTChartAxisScalePart& p)
{
    return p.m_dblMinDisplayedValue != CKTChartAxisScalePart::kUnset ? p.m_dblMinDisplayedValue : p.m_dblMinValue;
}

double PartHigh(const CKTChartAxisScalePart& p)
{
    return p.m_dblMaxDisplayedValue != CKTChartAxisScalePart::kUnset ? p.m_dblMaxDisplayedValue : p.m_dblMaxValue;
}

}  // namespace

int CKTChartAxis::GetActiveScalePartCount() const
{
    return static_cast<int>(std::count_if(m_lstScaleParts.begin(), m_lstScaleParts.end(),
                                          [](const CKTChartAxisScalePart& p) { return p.m_bActive; }));
}

// Walks the parts from low to high and writes each result back before the next part reads its
// predecessor's displayed end. The first part sets the axis' displayed minimum and the closing
// part its displayed maximum. The label sizes it divides by are those stored by
// CalcScalePartsLabelSize.
void CKTChartAxis::CalcScalePartsUnits()
{
    const BOOL automatic = m_scaleBreakOptions.m_bAutomatic;
    if (automatic ? m_lstScaleParts.size() < 2 : m_lstScaleBreaks.empty()) return;
    for (CKTChartAxisScalePart& p : m_lstScaleParts) {
        p.m_bActive = 0;
        p.m_dblMinDisplayedValue = p.m_dblMaxDisplayedValue = CKTChartAxisScalePart::kUnset;
    }
    const double savedLow = m_dblMinDisplayedValue, savedHigh = m_dblMaxDisplayedValue;
    const size_t count = m_lstScaleParts.size();
    for (size_t i = 0; i < count; ++i) {
        size_t index = i;
        // A working copy: changes reach the list through the write-backs below.
        CKTChartAxisScalePart p = m_lstScaleParts[i];
        int n = GetMaxIntervalCount();
        if (n <= 0) n = kMaxIntervalsUnlimited;
        // Twice the value count caps the intervals, computed in long long so that doubling cannot
        // overflow. 3 values allow 6; 1 value allows 2, which the next line raises to 4.
        if (automatic) n = static_cast<int>(std::min<long long>(n, 2LL * p.m_nValueCount));
        n = std::max(n, kMinPartIntervals);
        const double label = IsVertical() ? p.m_szLabelSize.cy : p.m_szLabelSize.cx;
        const double room = label > 0.0 ? std::fabs(p.m_dblScreenEnd - p.m_dblScreenStart) / (label * kLabelGrowth) : n;
        // A part without screen extent gets no interval: its unit is then
        // the largest nice one.
        int k = static_cast<int>(std::clamp(std::trunc(room), 0.0, static_cast<double>(n)));
        // A part with minimum above maximum, or one starting at or beyond the axis' displayed
        // maximum, stays inactive.
        p.m_bActive = p.m_dblMinValue <= p.m_dblMaxValue && p.m_dblMinValue < m_dblMaxDisplayedValue;
        bool last = i + 1 == count;
        if (!p.m_bActive) {
            // With the first part inactive none is active, so the check after the loop restores
            // the axis range.
            if (i == 0) break;
            // The previous part takes this one's end and closes the axis.
            index = i - 1;
            const double screenEnd = m_lstScaleParts.back().m_dblScreenEnd;
            p = m_lstScaleParts[index];
            p.m_dblScreenEnd = screenEnd;
            last = true;
        }
        const double range = PartHigh(p) - PartLow(p);
        double u = CalcNiceMajorUnit(k, range, kPartsNiceFactor);
        // Without a usable unit the ends cannot be rounded; the part is stored with its active
        // flag and screen end, and its units stay as they were.
        if (!(u > 0.0) || !std::isfinite(u)) {
            m_lstScaleParts[index] = p;
            if (last) break;
            continue;
        }
        // Finds the smallest interval count, down to 3, that still yields the same unit. The low
        // ends below are placed by counting k units back, so a larger k would stretch the part
        // needlessly.
        if (k > kMinPartIntervals)
            while (k - 1 > 2 && CalcNiceMajorUnit(k - 1, range, kPartsNiceFactor) == u) --k;
        p.m_dblMajorUnit = u;
        p.m_dblMinorUnit = m_nMinorUnitCount > 0 ? u / m_nMinorUnitCount : u;
        // Moving an end changes the range, so the stored units are derived again; u keeps its
        // value for the rounding steps that follow.
        const auto recompute = [&]() {
            const double r = PartHigh(p) - PartLow(p);
            const double unit = CalcNiceMajorUnit(k, r, kPartsNiceFactor);
            if (unit > 0.0 && std::isfinite(unit)) {
                p.m_dblMajorUnit = unit;
                p.m_dblMinorUnit = m_nMinorUnitCount > 0 ? unit / m_nMinorUnitCount : unit;
            }
        };
        if (index == 0) {
            double low = m_dblMinimum;
            if (!IsFixedMinimumDisplayValue()) {
                const double v = m_dblMinimum;
                if (v >= 0.0) {
                    // A minimum within three units of zero starts the axis at zero: 25 with unit
                    // 10 gives 15 <= 20, hence 0.
                    low = (v - u <= 2.0 * u || m_scaleBreakOptions.m_bIncludeZero)
                              ? 0.0
                              : std::max(0.0, RoundUpToUnit(v, u, kRoundFactor) - 2.0 * u);
                } else {
                    low = RoundUpToUnit(p.m_dblMinValue, u, kRoundFactor) - u;
                    // If one unit below the rounded minimum still lies above the part's low end, a
                    // second unit is taken off so the data stays inside.
                    if (low > PartLow(p)) low -= u;
                }
            }
            m_dblMinDisplayedValue = low;
            p.m_dblMinDisplayedValue = low;
            recompute();
        }
        if (last) {
            double high = m_dblMaximum;
            if (!IsFixedMaximumDisplayValue()) {
                const double v = m_dblMaximum;
                if (v < 0.0) {
                    high = (std::fabs(v) - u <= 2.0 * u || m_scaleBreakOptions.m_bIncludeZero)
                               ? 0.0
                               : std::min(0.0, RoundUpToUnit(v, u, kRoundFactor) + 2.0 * u);
                } else {
                    high = RoundUpToUnit(v, u, kRoundFactor) + u;
                    // A closing part that reaches below zero gets its low end by counting whole
                    // units back from the high end, provided it stays above the previous part's
                    // end q.
                    if (p.m_dblMinValue < 0.0 && index > 0) {
                        const double q = PartHigh(m_lstScaleParts[index - 1]);
                        if (high - (k + 1) * u > q) p.m_dblMinDisplayedValue = high - (k + 1) * u;
                        else if (high - k * u > q && high - k * u < p.m_dblMinValue) p.m_dblMinDisplayedValue = high - k * u;
                        else if (high - (k - 1) * u > q && high - (k - 1) * u < p.m_dblMinValue)
                            p.m_dblMinDisplayedValue = high - (k - 1) * u;
                        // The first candidate is not compared with the data minimum, so this
                        // catches a cut: high 40, k 4, u 10 gives -10, and a minimum of -25 then
                        // moves the low end to -35.
                        if (p.m_dblMinValue < PartLow(p)) p.m_dblMinDisplayedValue = p.m_dblMinValue - u;
                    }
                }
            }
            m_dblMaxDisplayedValue = high;
            p.m_dblMaxDisplayedValue = high;
            recompute();
        } else if (index != 0 && p.m_dblMinValue < 0.0 && p.m_dblMaxValue > 0.0) {
            // An inner part that crosses zero gets rounded ends when a candidate fits between the
            // previous part's end and its own minimum; otherwise its data range is shown.
            const double q = PartHigh(m_lstScaleParts[index - 1]);
            const double top = RoundUpToUnit(p.m_dblMaxValue, u, kRoundFactor) + u;
            for (double c : {top - (k + 1) * u, m_dblMaxDisplayedValue - k * u, m_dblMaxDisplayedValue - (k - 1) * u}) {
                if (c > q && c < p.m_dblMinValue) {
                    p.m_dblMinDisplayedValue = c;
                    p.m_dblMaxDisplayedValue = top;
                    break;
                }
            }
            if (p.m_dblMinValue < PartLow(p)) p.m_dblMinDisplayedValue = p.m_dblMinValue - u;
        }
        m_lstScaleParts[index] = p;
        if (last && index != i) break;
    }
    // A break needs two active parts. With fewer, the axis gets its former range back, while the
    // values stored in the parts remain.
    if (GetActiveScalePartCount() < 2) {
        m_dblMinDisplayedValue = savedLow;
        m_dblMaxDisplayedValue = savedHigh;
    }
}

// Measures the labels at the ticks the current units produce, so the units must be set first for a
// real measurement.
void CKTChartAxis::CalcScalePartsLabelSize(CDC* dc)
{
    if (m_lstScaleParts.empty() || !CanDisplayLabels() || GetLabelPosition() == kNoLabelPosition) return;
    const CKTSize& padding = m_axisLabelsFormat.m_szContentPadding;
    const CKTSize& scale = m_axisLabelsFormat.m_szScaleRatio;
    for (CKTChartAxisScalePart& p : m_lstScaleParts) {
        CKTSize largest(kUnmeasuredLabelSide, kUnmeasuredLabelSide);
        if (p.m_dblMajorUnit > 0.0) {
            const double extent = std::fabs(p.m_dblScreenEnd - p.m_dblScreenStart);
            CKTChartAxisWalker walk(PartLow(p), p.m_dblMajorUnit, PartHigh(p), CKTChartAxisWalker::CapForLength(extent));
            largest = LargestLabel(dc, walk);
        }
        // The axis-wide maximum is raised here without padding and is not reset, so sizes from
        // earlier measurements count too.
        m_szMaxLabelSize.cx = std::max(m_szMaxLabelSize.cx, largest.cx);
        m_szMaxLabelSize.cy = std::max(m_szMaxLabelSize.cy, largest.cy);
        // Padding counts on both sides: width 30, padding 2 and ratio 1.5 give 30 + 2 * 2 * 1.5 =
        // 36.
        p.m_szLabelSize = CKTSize(largest.cx + 2.0 * padding.cx * scale.cx, largest.cy + 2.0 * padding.cy * scale.cy);
    }
}
