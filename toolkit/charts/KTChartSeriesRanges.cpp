// The value ranges a series gives its axes, per component and grouping,
// the visible index window, the stack sums and the screen positions.
#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTBaseChartImpl.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartBaseFormula.h"
#include "toolkit/charts/KTChartErrorBarsSeries.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

// Empty values, NaN and infinities are all refused here. A NaN would make each comparison false
// and an infinity would swallow the whole range, so code that folds or sums values filters with
// this first.
bool IsUsable(const CKTChartValue& v)
{
    return !v.isEmpty && std::isfinite(v.value);
}

// The range vectors grow on demand, so a component nobody has stored yet lies past the end. It
// reads as an empty value rather than an error.
CKTChartValue EntryOf(const std::vector<CKTChartValue>& range, int component)
{
    if (component < 0 || component >= static_cast<int>(range.size())) return CKTChartValue();
    return range[component];
}

}  // namespace

// ---- Ranges ----

CKTChartValue CKTChartSeries::GetMinValue(int component) const
{
    // Only Y is merged with the error bars; other components return the series' own entry. With an
    // own minimum of 3 and a bars' minimum of 1 the result is 1, and if both are empty the result
    // is empty.
    const CKTChartValue own = EntryOf(m_arMinValues, component);
    if (component != CHART_VALUE_Y || m_pErrorBars == nullptr) return own;
    // The bars widen the range only with a range of their own.
    const CKTChartValue bars = m_pErrorBars->GetMinValue(component);
    return !bars.isEmpty && (own.isEmpty || bars.value < own.value) ? bars : own;
}

CKTChartValue CKTChartSeries::GetMaxValue(int component) const
{
    const CKTChartValue own = EntryOf(m_arMaxValues, component);
    if (component != CHART_VALUE_Y || m_pErrorBars == nullptr) return own;
    const CKTChartValue bars = m_pErrorBars->GetMaxValue(component);
    return !bars.isEmpty && (own.isEmpty || bars.value > own.value) ? bars : own;
}

// Scans the stored values of every point on each call, so the cost grows with the series. It sees
// neither stack sums nor error bars, and the result stays empty when no value is above 0.
CKTChartValue CKTChartSeries::Extreme(int component, bool maximum) const
{
    // The smallest or largest stored value above 0 (logarithmic axes).
    CKTChartValue result;
    for (int i = 0; i < GetDataPointCount(); ++i) {
        const CKTChartValue v = GetValue(i, component);
        if (!IsUsable(v) || v.value <= 0.0) continue;
        if (result.isEmpty || (maximum ? v.value > result.value : v.value < result.value)) result = CKTChartValue(v.value);
    }
    return result;
}

CKTChartValue CKTChartSeries::GetMinPositiveValue(int component) const
{
    // A folded minimum of 0 or less says nothing about the smallest positive value, so only then
    // are the points scanned. With values -5, 2 and 7 the minimum is -5 and the scan returns 2.
    const CKTChartValue v = GetMinValue(component);
    return !v.isEmpty && v.value > 0.0 ? v : Extreme(component, false);
}

CKTChartValue CKTChartSeries::GetMaxPositiveValue(int component) const
{
    // No scan is needed here: if the largest value is not above 0, no smaller one can be.
    const CKTChartValue v = GetMaxValue(component);
    return !v.isEmpty && v.value > 0.0 ? v : CKTChartValue();
}

// Entries are emptied but the vectors keep their size. The window is left inverted, first at the
// point count and last at 0, so that the first point folded in sets both ends through a plain
// minimum and assignment.
void CKTChartSeries::ResetMinMaxValues()
{
    for (CKTChartValue& v : m_arMinValues) v.isEmpty = TRUE;
    for (CKTChartValue& v : m_arMaxValues) v.isEmpty = TRUE;
    m_nFirstVisibleIndex = GetDataPointCount();
    m_nLastVisibleIndex = 0;
    m_bHasXValues = FALSE;
    if (m_pErrorBars != nullptr) m_pErrorBars->ResetMinMaxValues();
}

// Serves both ends of the range: the flag picks the comparison, and the caller passes the matching
// vector. An empty entry takes the first value whatever it is. Storing component 3 in an empty
// vector resizes it to 4, leaving the entries in between empty.
void CKTChartSeries::StoreMin(std::vector<CKTChartValue>& range, double value, int component, bool maximum)
{
    if (component < 0 || component > CKTChartDataPoint::kMaxComponent) return;
    if (component >= static_cast<int>(range.size())) range.resize(component + 1);
    CKTChartValue& entry = range[component];
    if (entry.isEmpty || (maximum ? value > entry.value : value < entry.value)) entry = CKTChartValue(value);
}

// Overwrites the entry instead of widening it, so a stored minimum can also rise. An empty or
// non-finite value is ignored, which means this cannot be used to clear the range.
void CKTChartSeries::SetMinValue(const CKTChartValue& value, int component)
{
    if (component < 0 || component > CKTChartDataPoint::kMaxComponent || !IsUsable(value)) return;
    if (component >= static_cast<int>(m_arMinValues.size())) m_arMinValues.resize(component + 1);
    m_arMinValues[component] = CKTChartValue(value.value);
}

void CKTChartSeries::SetMaxValue(const CKTChartValue& value, int component)
{
    if (component < 0 || component > CKTChartDataPoint::kMaxComponent || !IsUsable(value)) return;
    if (component >= static_cast<int>(m_arMaxValues.size())) m_arMaxValues.resize(component + 1);
    m_arMaxValues[component] = CKTChartValue(value.value);
}

// The entry point for folding one value; the series type decides what reaches the range, and an
// unlisted type folds nothing.
void CKTChartSeries::UpdateMinMaxValue(const CKTChartValue& value, int component, int index)
{
    // Non-finite values are dropped in all cases. An empty value is dropped when empties are
    // ignored and otherwise counts as 0.
    if (value.isEmpty ? m_nIgnoreEmptyValues != 0 : !std::isfinite(value.value)) return;
    const double v = value.isEmpty ? 0.0 : value.value;
    switch (m_nType) {
    case 1: FoldSimple(v, component, index); break;
    case 2: FoldStacked(v, component, index); break;
    case 3: FoldStacked100(v, component, index); break;
    case 4: FoldRange(v, component, index); break;
    default: break;
    }
}

void CKTChartSeries::FoldSimple(double value, int component, int index)
{
    // In index mode the X range runs over point positions, so the stored X is replaced before it
    // is folded.
    if (m_bIndexMode && component == CHART_VALUE_X) value = index;
    StoreMin(m_arMinValues, value, component, false);
    StoreMin(m_arMaxValues, value, component, true);
    if (component == CHART_VALUE_X) m_bHasXValues = TRUE;
    if (component == CHART_VALUE_Z) m_bHasZValues = TRUE;
}

// A partner must be visible, of a stacked type, in the same group, and must use this series' Y
// axis in any of its three axis slots. The type of this series is not tested, and callers treat
// the series itself separately because it can match too.
BOOL CKTChartSeries::IsStackedWith(const CKTChartSeries* other) const
{
    if (other == nullptr || !other->m_bVisible || (other->m_nType != 2 && other->m_nType != 3)) return FALSE;
    if (other->m_nStackGroupId != m_nStackGroupId) return FALSE;
    const CKTChartAxis* y = GetAxis(1);
    return y != nullptr && (other->GetAxis(0) == y || other->GetAxis(1) == y || other->GetAxis(2) == y);
}

void CKTChartSeries::FoldStacked(double value, int component, int index)
{
    if (GetAxis(1) == nullptr) return;
    // Only Y values of existing points are stacked. Other components, and values given without a
    // valid index or a chart, fold as they are.
    if (component != CHART_VALUE_Y || index < 0 || index >= GetDataPointCount() || m_pChart == nullptr) {
        FoldSimple(value, component, index);
        return;
    }
    // Partners both before and after this series are summed, so the range covers the full stack
    // whatever the series order. Positive and negative parts are kept apart for the bar-like case
    // below.
    double total = 0.0, positive = 0.0, negative = 0.0;
    for (int s = 0; s < m_pChart->GetSeriesCount(TRUE); ++s) {
        const CKTChartSeries* other = m_pChart->SeriesAt(s);
        if (other == this || !IsStackedWith(other)) continue;
        const CKTChartValue x = other->GetValue(index, CHART_VALUE_Y);
        if (!IsUsable(x)) continue;
        const double n = IsStacked3DArea() ? std::fabs(x.value) : x.value;
        total += n;
        (n >= 0.0 ? positive : negative) += n;
    }
    double base = total;
    // Bars grow away from zero on their own side. With partners 5 and -3, a bar of 4 folds 4 and
    // 9, while a bar of -2 folds -2 and -5. Other renderers use the net sum 2, so a value of 4
    // folds 4 and 6.
    if (IsBarLikeRenderer()) base = value < 0.0 ? negative : positive;
    else if (IsStacked3DArea()) value = std::fabs(value);
    FoldSimple(value, CHART_VALUE_Y, index);
    FoldSimple(base + value, CHART_VALUE_Y, index);
}

void CKTChartSeries::EnsureStackTotals()
{
    if (m_nType != 3 || m_bRangeDirty) return;
    RecalcMinMaxValues();
    m_bRangeDirty = TRUE;
}

// Folds the point's upper edge as a percentage of the sum of absolute values in its stack. With 20
// before it, a value of 30 and a total of 100, it folds 0 and 50.
void CKTChartSeries::FoldStacked100(double value, int component, int index)
{
    if (GetAxis(1) == nullptr) return;
    if (component != CHART_VALUE_Y || index < 0 || index >= GetDataPointCount() || m_pChart == nullptr) {
        FoldSimple(value, component, index);
        return;
    }
    // GetStackTotals adds to its arguments without clearing them, so they must start at 0.
    double before = 0.0, positiveBefore = 0.0, negativeBefore = 0.0, total = 0.0;
    GetStackTotals(index, before, positiveBefore, negativeBefore, total, FALSE);
    double e = 0.0;
    // A stack of zeros has no total to divide by, and its percentage stays 0.
    if (total > 0.0) {
        if (IsBarLikeRenderer()) {
            e = value < 0.0 ? (negativeBefore + value) * 100.0 / total : (positiveBefore + value) * 100.0 / total;
        } else {
            if (IsStacked3DArea()) value = std::fabs(value);
            e = (before + value) * 100.0 / total;
        }
    }
    // Zero is folded as well, so the baseline of the stack is always part of the Y range.
    FoldSimple(0.0, CHART_VALUE_Y, index);
    FoldSimple(e, CHART_VALUE_Y, index);
}

// A range point spans from Y to Y plus an extent, and both ends belong to the Y range. The extent
// is the size component, or X when the point has no size. Components other than Y, X and size fold
// nothing for a valid index.
void CKTChartSeries::FoldRange(double value, int component, int index)
{
    if (component == CHART_VALUE_Y || index < 0 || index >= GetDataPointCount()) {
        FoldSimple(value, component, index);
        return;
    }
    const CKTChartValue y0 = GetValue(index, CHART_VALUE_Y);
    const double y = IsUsable(y0) ? y0.value : 0.0;
    if (component == CHART_VALUE_SIZE) {
        FoldSimple(y + value, CHART_VALUE_Y, index);
    } else if (component == CHART_VALUE_X) {
        if (IsUsable(GetValue(index, CHART_VALUE_SIZE))) {
            FoldSimple(value, CHART_VALUE_X, index);
        } else {
            // With Y 10, X 5 and no size, 15 goes into the Y range and nothing into the X range.
            // The X flag is cleared again because such an X is a length, not a position.
            FoldSimple(y + value, CHART_VALUE_Y, index);
            m_bHasXValues = FALSE;
        }
    }
}

// Splits a stack at this series: the "before" sums take the partners ahead of it, while the
// absolute total takes all of them and this series too. Results are added to the arguments.
void CKTChartSeries::GetStackTotals(int index, double& before, double& positiveBefore, double& negativeBefore,
                                    double& absoluteTotal, BOOL useDisplayValues) const
{
    if (m_pChart == nullptr) return;
    bool reached = false;
    for (int s = 0; s < m_pChart->GetSeriesCount(TRUE); ++s) {
        const CKTChartSeries* other = m_pChart->SeriesAt(s);
        // This series always takes part, even where it would fail the partner test, so its own
        // value is in the total.
        if (other == nullptr || (other != this && !IsStackedWith(other))) continue;
        // Set before the value is checked, so an empty value in this series still ends the
        // "before" part.
        if (other == this) reached = true;
        const CKTChartValue x = useDisplayValues && other->IsAnimating() ? other->GetDisplayValue(index, CHART_VALUE_Y)
                                                                          : other->GetValue(index, CHART_VALUE_Y);
        if (!IsUsable(x)) continue;
        const double n = IsStacked3DArea() && x.value < 0.0 ? -x.value : x.value;
        if (!reached) {
            before += n;
            (n >= 0.0 ? positiveBefore : negativeBefore) += n;
        }
        absoluteTotal += std::fabs(n);
    }
}

// Sums the partners a point stands on, adding to the arguments. Partners that are animating can
// give their display values, so the stack moves together.
void CKTChartSeries::GetStackBase(int index, double& sum, double& positive, double& negative,
                                  BOOL useDisplayValues) const
{
    if (m_pChart == nullptr) return;
    for (int s = 0; s < m_pChart->GetSeriesCount(TRUE); ++s) {
        const CKTChartSeries* other = m_pChart->SeriesAt(s);
        if (other == this) {
            // For type 2 the sum stops at this series, giving only what lies beneath it. Other
            // types skip this series and go on through the later partners.
            if (m_nType == 2) return;
            continue;
        }
        if (!IsStackedWith(other)) continue;
        const CKTChartValue x = useDisplayValues && other->IsAnimating() ? other->GetDisplayValue(index, CHART_VALUE_Y)
                                                                          : other->GetValue(index, CHART_VALUE_Y);
        if (!IsUsable(x)) continue;
        const double n = IsStacked3DArea() && x.value < 0.0 ? -x.value : x.value;
        sum += n;
        (n >= 0.0 ? positive : negative) += n;
    }
}

// ---- Rebuilding the ranges ----

void CKTChartSeries::RecalcMinMaxValues()
{
    // Paths that keep this series' range still refresh the bars'.
    if (m_pErrorBars != nullptr) m_pErrorBars->RecalcMinMaxValues();
    CKTChartAxis* xAxis = GetAxis(0);
    CKTChartAxis* yAxis = GetAxis(1);
    CKTChartAxis* zAxis = GetAxis(2);
    // A formula's curve keeps the ranges its calculation folds.
    if (m_pFormula != nullptr && !(xAxis != nullptr && xAxis->IsFixedIntervalWidth())) return;
    // When every axis present has a fixed display range and there are no X values, the ranges
    // already held are kept. This return comes before the reset, so nothing is lost.
    if (xAxis != nullptr && !xAxis->IsFixedIntervalWidth() && xAxis->IsFixedDisplayRange() && !HasXValues() &&
        yAxis != nullptr && yAxis->IsFixedDisplayRange() && (zAxis == nullptr || zAxis->IsFixedDisplayRange())) {
        return;
    }
    // Must follow the early returns above, which rely on the old ranges surviving.
    ResetMinMaxValues();
    const int n = GetDataPointCount();
    m_nFirstVisibleIndex = n;
    m_nLastVisibleIndex = 0;

    const bool clips = xAxis != nullptr && ClipsToAxisRange();
    bool hasLow = false, hasHigh = false;
    double low = 0.0, high = 0.0;
    if (clips && xAxis->IsFixedMinimumDisplayValue()) {
        hasLow = true;
        low = xAxis->GetMinDisplayedValue();
    }
    if (clips && xAxis->IsFixedMaximumDisplayValue()) {
        hasHigh = true;
        high = xAxis->GetMaxDisplayedValue();
    }
    // A window narrower than one major unit is widened by a unit on each side, so points around it
    // still count. With 4 to 6 and a unit of 5 it becomes -1 to 11.
    if (hasLow && hasHigh && xAxis->GetMajorUnit() > high - low) {
        low -= xAxis->GetMajorUnit();
        high += xAxis->GetMajorUnit();
    }
    int start = 0, end = n - 1;
    // An axis not laid out yet shows no window: every point is folded.
    const bool indexWindow = clips && xAxis->IsIndexedSeriesMode() &&
                             xAxis->GetMaxDisplayedValue() > xAxis->GetMinDisplayedValue();
    // On an indexed axis the displayed bounds are point positions, so they limit the loop itself
    // and the comparisons with X are switched off.
    if (indexWindow) {
        hasLow = hasHigh = false;
        // Bounds are clamped while still doubles, because converting one outside the int range is
        // undefined. A display of 2.5 to 6.2 over 100 points gives 2 to 7; over 5 points the end
        // is 4.
        start = static_cast<int>(std::clamp(xAxis->GetMinDisplayedValue(), 0.0, static_cast<double>(kMaxDataPoints)));
        end = static_cast<int>(std::clamp(std::min(xAxis->GetMaxDisplayedValue() + 1.0, n - 1.0), 0.0,
                                          static_cast<double>(kMaxDataPoints)));
        // Both ends at 0 select the whole series. For a series without points the end becomes -1
        // and the loop does not run.
        if (start == 0 && end == 0) end = n - 1;
        start = std::clamp(start, 0, std::max(0, n - 1));
        end = std::min(end, n - 1);
        m_nFirstVisibleIndex = start;
        m_nLastVisibleIndex = std::max(start, end);
    }
    int stopIndex = 0;
    for (int i = start; i <= end; ++i) {
        const std::vector<CKTChartValue> values = GetDataPointValues(i);
        // A slot with no values and no point object is not a point at all, so it is skipped even
        // when empty values count as 0.
        if (values.empty() && PointObject(i) == nullptr && !HasOptimizedStorage()) continue;
        CKTChartValue x = values.size() >= 2 ? values[CHART_VALUE_X] : CKTChartValue();
        // Tests the stored X, so it has to come before index mode replaces it with the position.
        if (!x.isEmpty) m_bHasXValues = TRUE;
        if (m_bIndexMode) x = CKTChartValue(static_cast<double>(i));
        // Points below the window are skipped, but the first one above it ends the loop, so this
        // relies on X ascending. A point without X passes both tests.
        if (!x.isEmpty && hasLow && x.value < low) continue;
        if (!x.isEmpty && hasHigh && x.value > high) {
            stopIndex = i;
            break;
        }
        // In index mode every point has its index as X, a point holding Y alone included.
        if ((values.size() >= 2 || m_bIndexMode) && !x.isEmpty) UpdateMinMaxValue(x, CHART_VALUE_X, i);
        if (!indexWindow) {
            m_nFirstVisibleIndex = std::min(m_nFirstVisibleIndex, i);
            m_nLastVisibleIndex = i;
        }
        for (int j = 0; j < static_cast<int>(values.size()); ++j) {
            // X was folded above, after any replacement by the index; folding the stored one here
            // would undo that.
            if (j == CHART_VALUE_X || (values[j].isEmpty && m_nIgnoreEmptyValues != 0)) continue;
            UpdateMinMaxValue(values[j], j, i);
        }
        if (values.empty() && m_nIgnoreEmptyValues == 0) UpdateMinMaxValue(CKTChartValue(0.0), CHART_VALUE_Y, i);
    }
    // If no point was kept, the window collapses to the point that ended the loop. Otherwise it
    // grows by one point on each side within the series: points 3 to 7 of 20 become 2 to 8.
    if (hasHigh) {
        if (m_nLastVisibleIndex < m_nFirstVisibleIndex) {
            m_nFirstVisibleIndex = m_nLastVisibleIndex = stopIndex;
        } else {
            m_nFirstVisibleIndex = std::max(0, m_nFirstVisibleIndex - 1);
            m_nLastVisibleIndex = std::min(n - 1, m_nLastVisibleIndex + 1);
        }
    }
    // The reset above emptied the bars' range too.
    if (m_pErrorBars != nullptr) m_pErrorBars->RecalcMinMaxValues();
    // Reached only after a full rebuild; the early returns leave the flag as it was.
    m_bRangeDirty = FALSE;
}

// ---- The visible window ----

int CKTChartSeries::GetFirstVisibleIndex() const
{
    const CKTChartAxis* x = GetAxis(0);
    const int last = std::max(0, GetDataPointCount() - 1);
    // On a value axis the displayed bounds are not point positions, so no points can be left out,
    // unless a fixed major unit and index mode make them so.
    if (x == nullptr || (x->IsValueAxis() && !(x->IsFixedMajorUnit() && m_bIndexMode))) return 0;
    // The margin keeps neighbours just outside the plot. A displayed minimum of 10 gives index 8,
    // or 9 with a fixed unit in index mode.
    const double lo = x->GetMinDisplayedValue() - (x->IsFixedMajorUnit() && m_bIndexMode ? 1.0 : 2.0);
    if (!std::isfinite(lo)) return 0;
    return static_cast<int>(std::clamp(lo, 0.0, static_cast<double>(last)));
}

int CKTChartSeries::GetLastVisibleIndex() const
{
    const CKTChartAxis* x = GetAxis(0);
    const int last = GetDataPointCount() - 1;
    // An empty series returns -1, so a loop from the first to the last index does nothing.
    if (x == nullptr || last < 0 || (x->IsValueAxis() && !(x->IsFixedMajorUnit() && m_bIndexMode))) return last;
    const double hi = x->GetMaxDisplayedValue() + (x->IsFixedMajorUnit() && m_bIndexMode ? 0.0 : 2.0);
    if (!std::isfinite(hi)) return last;
    return static_cast<int>(std::clamp(hi, 0.0, static_cast<double>(last)));
}

// ---- Screen positions ----

CKTPoint CKTChartSeries::ValuesToScreenPoint(const std::vector<CKTChartValue>& values, int index,
                                             BOOL* failed) const
{
    const CKTChartAxis* xAxis = GetAxis(0);
    // Set first, so each early return counts as a failure. The default point returned then looks
    // like a real position, and only this flag tells them apart.
    if (failed != nullptr) *failed = TRUE;
    if (m_pChart == nullptr || xAxis == nullptr || GetAxis(1) == nullptr || values.empty()) return CKTPoint();
    std::vector<CKTChartValue> placed = values;
    // A series in index mode stands at its indexes whatever X it holds.
    if (xAxis->IsIndexedSeriesMode() || m_bIndexMode) {
        placed.resize(std::max<size_t>(placed.size(), CHART_VALUE_X + 1));
        placed[CHART_VALUE_X] = CKTChartValue(static_cast<double>(index));
    }
    // A value that is not a number is a gap like an empty one.
    for (const CKTChartValue& v : placed) {
        if (!v.isEmpty && !std::isfinite(v.value)) return CKTPoint();
    }
    // Comes after the index is filled in, and only when empties count as 0; otherwise Y is passed
    // on empty.
    if (placed[CHART_VALUE_Y].isEmpty && m_nIgnoreEmptyValues == 0) placed[CHART_VALUE_Y] = CKTChartValue(0.0);
    BOOL empty = FALSE;
    const CKTPoint p = m_pChart->ValueToScreenPoint(placed, index, empty, this);
    if (empty || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return CKTPoint();
    if (failed != nullptr) *failed = FALSE;
    return p;
}

std::vector<CKTChartValue> CKTChartSeries::ShownValues(int index) const
{
    const CKTChartDataPoint* point = PointObject(index);
    if (point == nullptr) return GetDataPointValues(index);
    if (!point->HasDisplayValues()) return point->GetValues();
    // At least two components are made, so Y and X can both be read even if the point stores only
    // Y.
    std::vector<CKTChartValue> shown(std::max(point->GetComponentCount(), 2));
    for (int c = 0; c < static_cast<int>(shown.size()); ++c) shown[c] = point->GetDisplayValue(c);
    return shown;
}

// A failed conversion stores nothing. Callers that need two positions check the screen point count
// after the first.
void CKTChartSeries::StoreScreenPoint(int index, int screenIndex, const std::vector<CKTChartValue>& values)
{
    BOOL failed = FALSE;
    const CKTPoint p = ValuesToScreenPoint(values, index, &failed);
    if (!failed) SetScreenPoint(index, screenIndex, p);
}

void CKTChartSeries::RecalcScreenPositions(const CKTRect& rectPlot)
{
    if (m_pChart == nullptr) return;
    if (m_pErrorBars != nullptr) m_pErrorBars->RecalcScreenPositions(rectPlot);
    // A formula with curve points places its own curve, so the steps for ordinary points are left
    // out.
    if (m_pFormula != nullptr && m_pFormula->HasCurvePoints()) {
        m_pFormula->Calculate();
        return;
    }
    if (HasOptimizedStorage()) return;
    // Points outside the window keep no screen points from an earlier pass.
    for (int i = 0; i < GetDataPointCount(); ++i) ClearScreenPoints(i);
    const int first = GetFirstVisibleIndex(), last = GetLastVisibleIndex();
    switch (m_nType) {
    case 1: CalcScreenPositionsSimple(first, last); break;
    case 2: CalcScreenPositionsStacked(first, last); break;
    // The only type that gets no window: it goes through every point.
    case 3: CalcScreenPositionsStacked100(); break;
    case 4: CalcScreenPositionsRange(first, last); break;
    default: break;
    }
}

void CKTChartSeries::CalcScreenPositionsSimple(int first, int last)
{
    for (int i = first; i <= last; ++i) {
        if (PointObject(i) != nullptr) StoreScreenPoint(i, 0, ShownValues(i));
    }
}

// Position 0 is the point's top and position 1 its base. With 5 and -3 beneath it, a bar of 4 runs
// from 5 to 9, and an area of 4 runs from 2 to 6.
void CKTChartSeries::CalcScreenPositionsStacked(int first, int last)
{
    for (int i = first; i <= last; ++i) {
        if (PointObject(i) == nullptr) continue;
        std::vector<CKTChartValue> values = ShownValues(i);
        // Gives Y a place to be written for a point that holds no values.
        if (values.empty()) values.resize(1);
        const CKTChartValue y = values[CHART_VALUE_Y];
        if (y.isEmpty ? m_nIgnoreEmptyValues != 0 : !std::isfinite(y.value)) continue;
        double v = y.isEmpty ? 0.0 : y.value;
        double sum = 0.0, positive = 0.0, negative = 0.0;
        GetStackBase(i, sum, positive, negative, TRUE);
        double base = sum;
        if (IsBarLikeRenderer()) base = v < 0.0 ? negative : positive;
        else if (IsStacked3DArea()) v = std::fabs(v);
        values[CHART_VALUE_Y] = CKTChartValue(base + v);
        StoreScreenPoint(i, 0, values);
        // Without a top the base is not stored, as it would land first and be taken for the top.
        if (GetScreenPointCount(i) == 0) continue;
        values[CHART_VALUE_Y] = CKTChartValue(base);
        StoreScreenPoint(i, 1, values);
    }
}

void CKTChartSeries::CalcScreenPositionsStacked100()
{
    const BOOL barLike = IsBarLikeRenderer();
    const BOOL line = m_pChartImpl != nullptr && m_pChartImpl->GetRendererKind() == CKTBaseChartImpl::kLine;
    for (int i = 0; i < GetDataPointCount(); ++i) {
        if (PointObject(i) == nullptr) continue;
        std::vector<CKTChartValue> values = ShownValues(i);
        if (values.empty()) values.resize(1);
        const CKTChartValue y = values[CHART_VALUE_Y];
        if (y.isEmpty ? m_nIgnoreEmptyValues != 0 : !std::isfinite(y.value)) continue;
        const double v = y.isEmpty ? 0.0 : y.value;
        double before = 0.0, positiveBefore = 0.0, negativeBefore = 0.0, total = 0.0;
        GetStackTotals(i, before, positiveBefore, negativeBefore, total, FALSE);
        double base = 0.0, top = 0.0;
        // For 20, 30 and 50, the middle point has its base at 20 and its top at 50. A line has no
        // filled body, so its base equals its top.
        if (total > 0.0) {
            if (barLike) {
                const double sum = v < 0.0 ? negativeBefore : positiveBefore;
                base = sum * 100.0 / total;
                top = (v + sum) * 100.0 / total;
            } else {
                top = (v + before) * 100.0 / total;
                base = line ? top : before * 100.0 / total;
            }
        }
        // The totals come from stored values while the point's own value may be a display value,
        // so the ratio can go past 100 and is held to the percentage scale.
        values[CHART_VALUE_Y] = CKTChartValue(std::clamp(top, -100.0, 100.0));
        StoreScreenPoint(i, 0, values);
        if (GetScreenPointCount(i) == 0) continue;
        values[CHART_VALUE_Y] = CKTChartValue(std::clamp(base, -100.0, 100.0));
        StoreScreenPoint(i, 1, values);
    }
}

void CKTChartSeries::CalcScreenPositionsRange(int first, int last)
{
    for (int i = first; i <= last; ++i) {
        const CKTChartDataPoint* point = PointObject(i);
        if (point == nullptr) continue;
        const std::vector<CKTChartValue>& stored = point->GetValues();
        // The stored values decide whether there is a point to draw; the display values read next
        // only decide where.
        if (std::none_of(stored.begin(), stored.end(), [](const CKTChartValue& v) { return IsUsable(v); })) continue;
        const CKTChartValue y = point->GetDisplayValue(CHART_VALUE_Y);
        const CKTChartValue x = point->GetDisplayValue(CHART_VALUE_X);
        const CKTChartValue s = point->GetDisplayValue(CHART_VALUE_SIZE);
        const bool sized = IsUsable(s);
        // The size wins over X as the extent, and with neither the two ends coincide. With Y 10
        // and size 5 the positions are at 10 and 15.
        double extent = sized ? s.value : (IsUsable(x) ? x.value : 0.0);
        if (sized && IsStacked3DArea()) extent = std::fabs(extent);
        const double yv = IsUsable(y) ? y.value : 0.0;
        // Without a size the X component is the extent, and the point stands at its index.
        const CKTChartValue shownX = sized ? x : CKTChartValue();
        // The list is in component order, Y and then X.
        StoreScreenPoint(i, 0, {CKTChartValue(yv), shownX});
        if (GetScreenPointCount(i) == 0) continue;
        StoreScreenPoint(i, 1, {CKTChartValue(yv + extent), shownX});
    }
}
