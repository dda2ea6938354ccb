// Scale breaks of an axis: parts from manual breaks or from clusters of the
// series' values, their shares of the axis length and screen positions, and
// values to screen coordinates and back across the parts.
#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

constexpr double kFullAxis = 100.0;
constexpr int kRoundDown = 1;
// Bounds the search in RoundScalePart for a low end under the data.
constexpr int kMaxLoweringSteps = 64;

// Keeps the breaks that cut something out of (minimum, maximum), in value
// order, overlapping ones merged (the first keeps its look and position).
std::vector<CKTChartAxisScaleBreak> CleanBreaks(const std::vector<CKTChartAxisScaleBreak>& breaks, double minimum,
                                                double maximum)
{
    std::vector<CKTChartAxisScaleBreak> kept;
    for (const CKTChartAxisScaleBreak& b : breaks) {
        // An infinite or undefined end can't be ordered, and a NaN would upset the sort below.
        if (!std::isfinite(b.m_dblStartValue) || !std::isfinite(b.m_dblEndValue)) continue;
        CKTChartAxisScaleBreak copy(b);
        if (copy.m_dblStartValue > copy.m_dblEndValue) std::swap(copy.m_dblStartValue, copy.m_dblEndValue);
        if (copy.m_dblStartValue == copy.m_dblEndValue) continue;
        // A break touching either end of the range would leave no values on one side of it, and so
        // no part there.
        if (copy.m_dblStartValue <= minimum || copy.m_dblEndValue >= maximum) continue;
        kept.push_back(copy);
    }
    // Stable, so that of breaks with equal starts the one listed first stays first and keeps its
    // look in the merge.
    std::stable_sort(kept.begin(), kept.end(), [](const CKTChartAxisScaleBreak& a, const CKTChartAxisScaleBreak& b) {
        return a.m_dblStartValue < b.m_dblStartValue;
    });
    std::vector<CKTChartAxisScaleBreak> merged;
    for (const CKTChartAxisScaleBreak& b : kept) {
        if (!merged.empty() && b.m_dblStartValue <= merged.back().m_dblEndValue)
            merged.back().m_dblEndValue = std::max(merged.back().m_dblEndValue, b.m_dblEndValue);
        else
            merged.push_back(b);
    }
    // Positions grow along the axis and stay inside it.
    double previous = 0.0;
    const int count = static_cast<int>(merged.size());
    for (int i = 0; i < count; ++i) {
        double& position = merged[static_cast<size_t>(i)].m_dblPositionPercent;
        // A position that is out of order is replaced by an even share of the axis still left. Two
        // breaks both at 60 percent end up at 60 and 60 + 40 / 2 = 80.
        if (!(position > previous && position < kFullAxis)) position = previous + (kFullAxis - previous) / (count - i + 1);
        previous = position;
    }
    return merged;
}

}  // namespace

BOOL CKTChartAxis::IsScaleBreakEnabled() const
{
    // Breaks need a fixed linear axis: logarithmic scales, axes that can scroll and 3D charts do
    // without them.
    return m_bEnableScaleBreaks && !IsLogScale() && !CanScroll() && !(m_pChart != nullptr && m_pChart->IsChart3D());
}

BOOL CKTChartAxis::IsScaleBreakMode() const
{
    // Besides being enabled, breaks need screen positions from CalcPartScreenPositions and at
    // least two active parts, since a single part has no break to show. The active flags are those
    // last set by UpdateShownParts.
    return IsScaleBreakEnabled() && !m_lstScaleParts.empty() && m_bPartPositionsComputed && GetShownPartCount() > 1;
}

int CKTChartAxis::GetShownPartCount() const
{
    return static_cast<int>(std::count_if(m_lstScaleParts.begin(), m_lstScaleParts.end(),
                                          [](const CKTChartAxisScalePart& part) { return part.m_bActive; }));
}

BOOL CKTChartAxis::IsPartShown(const CKTChartAxisScalePart& part) const
{
    // Only the upper end of the displayed range is tested, so a part wholly below the displayed
    // minimum still counts as shown. A part with its ends the wrong way round does not.
    return part.m_dblMinValue <= part.m_dblMaxValue && part.m_dblMinValue < m_dblMaxDisplayedValue;
}

void CKTChartAxis::UpdateShownParts()
{
    for (CKTChartAxisScalePart& part : m_lstScaleParts) part.m_bActive = IsPartShown(part);
}

// Turns the manual breaks into parts, one more than there are breaks. For a range of 0 to 100, a
// break from 20 to 80 at 60 percent gives a part 0 to 20 on the first 60 percent and a part 80 to
// 100 on the rest. Part i lies directly before used break i, which ValueToPointWithBreaks relies
// on.
void CKTChartAxis::BuildScaleParts()
{
    m_lstScaleParts.clear();
    m_lstUsedScaleBreaks.clear();
    m_bPartPositionsComputed = 0;
    if (m_lstScaleBreaks.empty()) return;
    // The breaks are cleaned against the data range, so an empty one is calculated first.
    if (m_dblMinimum == 0.0 && m_dblMaximum == 0.0) CalcMinMaxValues();
    m_lstUsedScaleBreaks = CleanBreaks(m_lstScaleBreaks, m_dblMinimum, m_dblMaximum);
    if (m_lstUsedScaleBreaks.empty()) return;

    double low = m_dblMinimum, start = 0.0;
    for (const CKTChartAxisScaleBreak& b : m_lstUsedScaleBreaks) {
        CKTChartAxisScalePart part(low, b.m_dblStartValue);
        part.m_dblStartPercent = start;
        part.m_dblEndPercent = b.m_dblPositionPercent;
        part.m_nGap = b.m_nGap;
        part.m_nStyle = b.m_nStyle;
        part.m_format.CopyFrom(b.m_format);
        m_lstScaleParts.push_back(part);
        start = b.m_dblPositionPercent;
        low = b.m_dblEndValue;
    }
    CKTChartAxisScalePart last(low, m_dblMaximum);
    last.m_dblStartPercent = start;
    last.m_dblEndPercent = kFullAxis;
    // No break follows the last part.
    last.m_nGap = 0;
    m_lstScaleParts.push_back(last);
}

// Places one value in the ascending list of parts: it is counted in a part that contains it,
// stretches one closer than gap, or gets a part of its own. With parts 0 to 10 and 50 to 60 and a
// gap of 5, 13 stretches the first, 48 the second, and 30 is inserted between them. Returns TRUE
// only when a part is added to a list that already had one.
BOOL CKTChartAxis::AddValueToParts(double value, double gap)
{
    // A NaN would fail all the comparisons below and end up as a part at the end of the list.
    if (!std::isfinite(value)) return FALSE;
    if (m_lstScaleParts.empty()) {
        m_lstScaleParts.emplace_back(value, value);
        return FALSE;
    }
    for (size_t i = 0; i < m_lstScaleParts.size(); ++i) {
        CKTChartAxisScalePart& part = m_lstScaleParts[i];
        if (value >= part.m_dblMinValue && value <= part.m_dblMaxValue) {
            ++part.m_nValueCount;
            return FALSE;
        }
        if (value < part.m_dblMinValue) {
            if (part.m_dblMinValue - value < gap) {
                part.m_dblMinValue = value;
                ++part.m_nValueCount;
                return FALSE;
            }
            m_lstScaleParts.insert(m_lstScaleParts.begin() + static_cast<std::ptrdiff_t>(i),
                                   CKTChartAxisScalePart(value, value));
            return TRUE;
        }
        if (value - part.m_dblMaxValue < gap) {
            part.m_dblMaxValue = value;
            ++part.m_nValueCount;
            return FALSE;
        }
    }
    m_lstScaleParts.emplace_back(value, value);
    return TRUE;
}

void CKTChartAxis::ClusterSortedValues(std::vector<double>& values, double gap)
{
    // Parts are made only for the clusters MergeScaleParts would keep: in
    // value order a cluster ends where the next value lies the merge gap or
    // more away (the larger of `gap` and the threshold share of the values'
    // spread, zero included as that merge includes it), and the clusters past
    // the allowed breaks go into the first (or the last) one at once, as that
    // merge does. So a value costs its share of the sort and one comparison,
    // never a part of its own; the merge that follows finds nothing to join.
    std::sort(values.begin(), values.end());
    if (values.empty()) return;
    const BOOL includeZero = m_scaleBreakOptions.m_bIncludeZero;
    // Zero inclusion widens only the outer ends; the values themselves stay as they are. For 1, 2,
    // 3, 50 and 52 the spread is then 52, and a threshold of 25 percent asks for a gap of at least
    // 13, which gives the parts 0 to 3 and 50 to 52.
    const double low = includeZero && values.front() > 0.0 ? 0.0 : values.front();
    const double high = includeZero && values.back() < 0.0 ? 0.0 : values.back();
    const double mergeGap =
        std::max(std::isfinite(gap) ? gap : 0.0, std::fabs(high - low) * m_scaleBreakOptions.m_dblThresholdPercent / 100);
    // Holds the index of the first value of each cluster; a cluster ends just before the next
    // start.
    std::vector<size_t> starts{0};
    for (size_t i = 1; i < values.size(); ++i)
        if (!(values[i] - values[i - 1] < mergeGap)) starts.push_back(i);
    const size_t clusters = starts.size();
    // The outermost clusters reach to low and high, which may be zero and not one of the values.
    const auto first = [&](size_t k) { return k == 0 ? low : values[starts[k]]; };
    const auto last = [&](size_t k) { return k + 1 == clusters ? high : values[(k + 1 < clusters ? starts[k + 1] : values.size()) - 1]; };
    const auto count = [&](size_t from, size_t to) {  // the values of clusters [from, to)
        return int((to < clusters ? starts[to] : values.size()) - starts[from]);
    };
    // N breaks separate N + 1 parts. A negative maximum counts as no breaks and leaves one part.
    const size_t allowed = static_cast<size_t>(std::max(0, m_scaleBreakOptions.m_nMaxBreaks)) + 1;
    const size_t surplus = clusters > allowed ? clusters - allowed : 0;
    const bool intoFirst = surplus > 0 && !m_scaleBreakOptions.m_bMergeFromTail;
    const bool intoLast = surplus > 0 && m_scaleBreakOptions.m_bMergeFromTail;
    size_t k = 0;
    if (intoFirst) {
        // The first part absorbs the surplus clusters, so it spans clusters 0 to surplus, and the
        // loop below goes on after them. The displayed end is set as MergeScaleParts sets it.
        CKTChartAxisScalePart& part = m_lstScaleParts.emplace_back(first(0), last(surplus));
        part.m_dblMaxDisplayedValue = part.m_dblMaxValue;
        part.m_nValueCount = count(0, surplus + 1);
        k = surplus + 1;
    }
    // When the tail is merged, the last cluster and the surplus before it are held back. Five
    // clusters with three parts allowed leave a surplus of 2, so clusters 0 and 1 get their own
    // parts and 2 to 4 share the last.
    const size_t ownParts = intoLast ? clusters - 1 - surplus : clusters;
    for (; k < ownParts; ++k) {
        CKTChartAxisScalePart& part = m_lstScaleParts.emplace_back(first(k), last(k));
        part.m_nValueCount = count(k, k + 1);
    }
    if (intoLast) {
        CKTChartAxisScalePart& part = m_lstScaleParts.emplace_back(first(ownParts), last(clusters - 1));
        part.m_dblMinDisplayedValue = part.m_dblMinValue;
        part.m_nValueCount = count(ownParts, clusters);
    }
}

// Joins neighbouring parts closer than the gap and, on the first pass only, reduces their number
// to the allowed breaks plus one. The parts must be in value order.
void CKTChartAxis::MergeScaleParts(double gap, BOOL firstPass)
{
    std::vector<CKTChartAxisScalePart>& parts = m_lstScaleParts;
    if (parts.empty()) return;
    if (m_scaleBreakOptions.m_bIncludeZero) {
        if (parts.front().m_dblMinValue > 0.0) parts.front().m_dblMinValue = 0.0;
        if (parts.back().m_dblMaxValue < 0.0) parts.back().m_dblMaxValue = 0.0;
    }
    const double spread = std::fabs(parts.back().m_dblMaxValue - parts.front().m_dblMinValue);
    // The threshold is taken again from the parts' own spread, which zero inclusion or rounding
    // may have widened; the larger gap applies.
    gap = std::max(std::isfinite(gap) ? gap : 0.0, spread * m_scaleBreakOptions.m_dblThresholdPercent / 100);
    // One pass: each part joins the last kept one when close to it.
    size_t kept = 0;
    // Works in place: kept is the index of the last part retained, and later parts move down over
    // joined ones. The leftovers behind it are erased afterwards.
    for (size_t i = 1; i < parts.size(); ++i) {
        CKTChartAxisScalePart& current = parts[kept];
        const CKTChartAxisScalePart& next = parts[i];
        if (next.m_dblMinValue - current.m_dblMaxValue < gap) {
            current.m_nValueCount += next.m_nValueCount;
            current.m_dblMaxValue = std::max(current.m_dblMaxValue, next.m_dblMaxValue);
        } else if (++kept != i) {
            parts[kept] = next;
        }
    }
    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(kept) + 1, parts.end());
    if (!firstPass) return;
    const size_t allowed = static_cast<size_t>(std::max(0, m_scaleBreakOptions.m_nMaxBreaks)) + 1;
    if (parts.size() <= allowed) return;
    // The surplus parts go into the first (or the last) part at once.
    const size_t surplus = parts.size() - allowed;
    if (!m_scaleBreakOptions.m_bMergeFromTail) {
        CKTChartAxisScalePart& first = parts.front();
        for (size_t i = 1; i <= surplus; ++i) first.m_nValueCount += parts[i].m_nValueCount;
        // The new end is read from the last absorbed part, so this has to happen before the erase.
        first.m_dblMaxValue = first.m_dblMaxDisplayedValue = parts[surplus].GetHigh();
        parts.erase(parts.begin() + 1, parts.begin() + 1 + static_cast<std::ptrdiff_t>(surplus));
    } else {
        // Five parts with three allowed give a surplus of 2, so parts 2 and 3 go into part 4 and
        // are then erased.
        const size_t lastAbsorbed = parts.size() - 1 - surplus;
        CKTChartAxisScalePart& last = parts.back();
        for (size_t i = lastAbsorbed; i + 1 < parts.size(); ++i) last.m_nValueCount += parts[i].m_nValueCount;
        last.m_dblMinValue = last.m_dblMinDisplayedValue = parts[lastAbsorbed].GetLow();
        parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(lastAbsorbed), parts.end() - 1);
    }
}

// Widens a part to multiples of a nice unit so that its values don't sit on the edges. A part from
// 50 to 52 gets a unit of 0.5 and becomes 49.5 to 53.5.
void CKTChartAxis::RoundScalePart(CKTChartAxisScalePart& part) const
{
    const double b = part.m_dblMinValue, a = part.m_dblMaxValue;
    if (!std::isfinite(a) || !std::isfinite(b)) return;
    const bool sameSign = (a >= 0.0 && b >= 0.0) || (a <= 0.0 && b <= 0.0);
    double span = std::fabs(a - b);
    // A part with a single value has no span, so a tenth of its magnitude is used to find a unit.
    if (span < kEpsilon) span = std::fabs(a) / 10;
    const double unit = CalcNiceMajorUnit(10, span, 1.05);
    if (!(unit > 0.0) || !std::isfinite(unit)) return;

    // Lower by growing steps until below b; a step lost in b's precision ends the walk.
    double low = RoundUpToUnit(b, unit, 1.04);
    for (int k = 1; k <= kMaxLoweringSteps && !(low < b); ++k) {
        const double lowered = low - k * unit;
        if (!(lowered < low)) break;
        low = lowered;
    }
    // If the walk ended without getting below b, the part keeps its own low end.
    if (!(low < b)) low = b;
    // Rounding must not carry a positive part below zero; the high end of a negative part is held
    // at zero likewise.
    if (sameSign && b > 0.0 && low < 0.0) low = 0.0;

    double high = RoundUpToUnit(a, unit, 1.04) + unit;
    if (high == a) high += unit;
    if (sameSign && a < 0.0 && high > 0.0) high = 0.0;
    part.m_dblMinValue = low;
    part.m_dblMaxValue = high;
}

// Gives the first part its set share of the axis and divides the rest equally. At 70 percent,
// three parts take 0 to 70, 70 to 85 and 85 to 100.
void CKTChartAxis::ShareOutScaleParts()
{
    const double first = m_scaleBreakOptions.GetFirstPartPercent();
    const size_t count = m_lstScaleParts.size();
    const double share = count < 2 ? kFullAxis - first : (kFullAxis - first) / static_cast<double>(count - 1);
    double start = 0.0;
    for (size_t i = 0; i < count; ++i) {
        CKTChartAxisScalePart& part = m_lstScaleParts[i];
        part.m_dblStartPercent = start;
        // The last part is set to exactly 100, so added shares can't leave a sliver at the end. As
        // this is tested first, a single part takes the whole axis.
        part.m_dblEndPercent = i + 1 == count ? kFullAxis : (i == 0 ? first : start + share);
        part.m_nGap = m_scaleBreakOptions.m_nGap;
        part.m_nStyle = m_scaleBreakOptions.m_nStyle;
        part.m_format.CopyFrom(m_scaleBreakOptions.m_format);
        start = part.m_dblEndPercent;
    }
}

// Merges, rounds and shares out the parts, and brings the axis' data range into line with them.
// Returns whether the number of parts changed. Screen positions become invalid and have to be
// calculated again.
BOOL CKTChartAxis::RecalcScaleParts(double gap)
{
    const size_t before = m_lstScaleParts.size();
    MergeScaleParts(gap, TRUE);
    for (CKTChartAxisScalePart& part : m_lstScaleParts) RoundScalePart(part);
    if (!m_lstScaleParts.empty()) {
        CKTChartAxisScalePart& first = m_lstScaleParts.front();
        // A fixed end of the axis overrides the rounded part; a free end takes the rounded value,
        // so the axis covers the widened parts.
        if (IsFixedMinimumDisplayValue())
            first.m_dblMinValue = m_dblMinimum;
        else
            m_dblMinimum = first.m_dblMinValue;
        CKTChartAxisScalePart& last = m_lstScaleParts.back();
        if (IsFixedMaximumDisplayValue())
            last.m_dblMaxValue = m_dblMaximum;
        else
            m_dblMaximum = last.m_dblMaxValue;
    }
    // Rounding can push neighbours closer than the gap or into each other, so they are joined once
    // more, this time without limiting their number.
    MergeScaleParts(gap, FALSE);
    ShareOutScaleParts();
    m_bPartPositionsComputed = 0;
    return m_lstScaleParts.size() != before;
}

// Rebuilds the parts from the manual breaks or, in automatic mode, from the values of the series
// on this axis. The early returns leave the list empty, which means no breaks.
void CKTChartAxis::RebuildScaleBreaks()
{
    if (m_pChart == nullptr) return;
    // The list must be empty here, since ClusterSortedValues only appends to it.
    m_lstScaleParts.clear();
    m_bPartPositionsComputed = 0;
    if (!m_scaleBreakOptions.m_bAutomatic) {
        BuildScaleParts();
    } else {
        if (m_dblMaximum == m_dblMinimum) CalcMinMaxValues();
        const double range = m_dblMaximum - m_dblMinimum;
        if (range == 0.0 || !std::isfinite(range)) return;
        // A threshold of zero, below zero or not a number would make every
        // value a part of its own: such a threshold finds no breaks.
        const double threshold = m_scaleBreakOptions.m_dblThresholdPercent;
        if (!(threshold > 0.0) || !std::isfinite(threshold)) return;
        const double gap = range * threshold / 100;
        std::vector<double> values;
        for (int i = 0; i < m_pChart->GetSeriesCount(TRUE); ++i) {
            const CKTChartSeries* series = m_pChart->GetSeries(i);
            if (series == nullptr || (series->GetAxis(0) != this && series->GetAxis(1) != this)) continue;
            for (int p = 0; p < series->GetDataPointCount(); ++p) {
                const CKTChartDataPoint* point = series->GetDataPoint(p);
                if (point == nullptr) continue;
                const CKTChartValue value = point->GetValue(0);
                if (!value.isEmpty && std::isfinite(value.value)) values.push_back(value.value);
            }
        }
        ClusterSortedValues(values, gap);
        RecalcScaleParts(gap);
    }
    m_pChart->SetDirty(TRUE, TRUE);
}

// Turns the percentages into screen coordinates, taking each gap out of the start of the part that
// follows the break. On a horizontal axis that starts at 100 with a length of 400, a first part of
// 70 percent runs from 100 to 380; with a gap of 8 the second runs from 388 to 500.
void CKTChartAxis::CalcPartScreenPositions()
{
    const double start = IsVertical() ? m_ptAxisStart.y : m_ptAxisStart.x;
    const double length = GetAxisSize();
    const double scale = ScaleAlongAxis();
    // Screen y grows downwards while values grow upwards, hence the minus for a vertical axis.
    const double sign = IsVertical() ? -1.0 : 1.0;
    const double reversed = m_bReverseOrder ? -1.0 : 1.0;
    double gap = 0.0;
    for (CKTChartAxisScalePart& part : m_lstScaleParts) {
        // The previous break's gap, within the part: a negative or oversized
        // gap would put the part off the plot or before its neighbour.
        const double extent = std::fabs(part.m_dblEndPercent - part.m_dblStartPercent) * std::fabs(length) / 100;
        const double shift = std::isfinite(gap) ? std::clamp(gap, 0.0, extent) : 0.0;
        part.m_dblScreenStart = start + sign * part.m_dblStartPercent * length / 100 + sign * reversed * shift;
        part.m_dblScreenEnd = start + sign * part.m_dblEndPercent * length / 100;
        gap = std::trunc(part.m_nGap * scale);
    }
    m_bPartPositionsComputed = !m_lstScaleParts.empty();
}

// Both ends belong to a part, and where two parts share an end the first one wins. A value inside
// a break gives -1.
int CKTChartAxis::FindPartByValue(double value) const
{
    for (size_t i = 0; i < m_lstScaleParts.size(); ++i) {
        const CKTChartAxisScalePart& part = m_lstScaleParts[i];
        if (value >= part.GetLow() && value <= part.GetHigh()) return static_cast<int>(i);
    }
    return -1;
}

int CKTChartAxis::FindPartByPoint(const CKTPoint& point) const
{
    const double c = IsVertical() ? point.y : point.x;
    for (size_t i = 0; i < m_lstScaleParts.size(); ++i) {
        const CKTChartAxisScalePart& part = m_lstScaleParts[i];
        // Start and end may come in either order, depending on the axis' direction.
        const double lo = std::min(part.m_dblScreenStart, part.m_dblScreenEnd);
        const double hi = std::max(part.m_dblScreenStart, part.m_dblScreenEnd);
        if (c >= lo && c <= hi) return static_cast<int>(i);
    }
    return -1;
}

int CKTChartAxis::FindManualBreakByValue(double value) const
{
    for (size_t i = 0; i < m_lstUsedScaleBreaks.size(); ++i) {
        const CKTChartAxisScaleBreak& b = m_lstUsedScaleBreaks[i];
        if (value >= b.m_dblStartValue && value <= b.m_dblEndValue) return static_cast<int>(i);
    }
    return -1;
}

// Maps a value linearly within its part. For a part 0 to 20 on screen from 100 to 380, the value
// 10 lies at 240. A value in no part goes to an edge of its manual break, or to the start of the
// axis if it is in none or the breaks are automatic.
double CKTChartAxis::ValueToPointWithBreaks(double value, BOOL noCentring) const
{
    const int index = FindPartByValue(value);
    if (index >= 0) {
        const CKTChartAxisScalePart& part = m_lstScaleParts[static_cast<size_t>(index)];
        const double lo = part.GetLow(), hi = part.GetHigh();
        if (hi == lo) return part.m_dblScreenStart;
        // The half-step shift comes after the part is chosen, so a value near the upper end stays
        // with its own part.
        if (IsDisplayDataBetweenTickMarks() && !noCentring) value += GetBaseUnitStep() / 2;
        double d = (value - lo) * std::fabs(part.m_dblScreenEnd - part.m_dblScreenStart) / (hi - lo);
        if (m_bReverseOrder) d = -d;
        return IsVertical() ? part.m_dblScreenStart - d : part.m_dblScreenStart + d;
    }
    const int breakIndex = m_scaleBreakOptions.m_bAutomatic ? -1 : FindManualBreakByValue(value);
    if (breakIndex < 0 || static_cast<size_t>(breakIndex) >= m_lstScaleParts.size())
        return IsVertical() ? m_ptAxisStart.y : m_ptAxisStart.x;
    const CKTChartAxisScaleBreak& b = m_lstUsedScaleBreaks[static_cast<size_t>(breakIndex)];
    const CKTChartAxisScalePart& before = m_lstScaleParts[static_cast<size_t>(breakIndex)];
    // Used break i lies between parts i and i + 1. For a break from 20 to 80, 30 goes to the end
    // of the part before and 60 to the start of the part after; the midpoint 50 goes to the part
    // before.
    const bool nearerStart = value - b.m_dblStartValue <= b.m_dblEndValue - value;
    if (nearerStart || static_cast<size_t>(breakIndex) + 1 >= m_lstScaleParts.size()) return before.m_dblScreenEnd;
    return m_lstScaleParts[static_cast<size_t>(breakIndex) + 1].m_dblScreenStart;
}

// The inverse of ValueToPointWithBreaks: finds the part under the point and scales the distance
// from its start back to a value. A rounding of 0 keeps the exact value, kRoundDown goes to the
// unit below, and other numbers go to the unit above.
double CKTChartAxis::ValueFromPointWithBreaks(const CKTPoint& point, int rounding) const
{
    if (m_lstScaleParts.empty()) return m_dblMinDisplayedValue;
    const double c = IsVertical() ? point.y : point.x;
    int index = FindPartByPoint(point);
    if (index < 0) {
        // In a break's gap (or beyond the parts): the nearest end of a part.
        double best = kUnlimited, value = m_lstScaleParts.front().GetLow();
        for (const CKTChartAxisScalePart& part : m_lstScaleParts) {
            const double toStart = std::fabs(c - part.m_dblScreenStart), toEnd = std::fabs(c - part.m_dblScreenEnd);
            if (toStart < best) best = toStart, value = part.GetLow();
            if (toEnd < best) best = toEnd, value = part.GetHigh();
        }
        return value;
    }
    const CKTChartAxisScalePart& part = m_lstScaleParts[static_cast<size_t>(index)];
    const double lo = part.GetLow(), hi = part.GetHigh();
    const double extent = std::fabs(part.m_dblScreenEnd - part.m_dblScreenStart);
    // Without a value span or a screen extent there is nothing to scale, and the division below
    // would fail.
    if (hi == lo || extent == 0.0) return lo;
    double d = IsVertical() ? part.m_dblScreenStart - point.y : point.x - part.m_dblScreenStart;
    if (m_bReverseOrder) d = -d;
    double v = d * (hi - lo) / extent;
    const double unit = part.m_dblMajorUnit;
    // Takes back the shift that centres data between tick marks.
    if (IsDisplayDataBetweenTickMarks()) v -= m_bFormatAsDate && !IsIndexedSeriesMode() ? unit / 2 : 0.5;
    // v is still the distance from the part's low end, so units are counted from there and not
    // from zero. With a unit of 2, a distance of 7.3 becomes 6 or 8. A part whose unit is still 0
    // is not rounded.
    if (unit > 0.0 && std::isfinite(unit) && rounding != 0)
        v = rounding == kRoundDown ? std::trunc(v / unit) * unit : (std::trunc(v / unit) + 1.0) * unit;
    return v + lo;
}
