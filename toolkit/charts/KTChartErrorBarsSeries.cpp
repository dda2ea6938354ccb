/*
 * Keeps the lower and upper bar ends of a parent series as data points and turns them into value
 * ranges, screen positions and animation steps. A private copy of an error formula fills the
 * points; afterwards Y is read as the lower end and size as the upper, while X comes from the
 * parent's error bar accessors. The direction flags decide which ends widen the range, get screen
 * points and are scaled. With no parent, values read as empty and neither positions nor animation
 * are computed.
 */
#include "toolkit/charts/KTChartErrorBarsSeries.h"

#include <cmath>

#include "toolkit/charts/KTChartBaseFormula.h"
#include "toolkit/charts/KTChartDataPoint.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTLineChartImpl.h"

IMPLEMENT_DYNCREATE(CKTChartErrorBarsSeries, CKTChartSeries)

namespace {

constexpr int kBubbleType = 13;
constexpr int kRangeGrouping = 4;

// Empty, NaN and infinite values must not enter the range, since one of them would spoil each
// later comparison.
bool IsUsable(const CKTChartValue& v)
{
    return !v.isEmpty && std::isfinite(v.value);
}

}  // namespace

CKTChartErrorBarsSeries::CKTChartErrorBarsSeries()
{
    ResetErrorBarsOptions();
}

CKTChartErrorBarsSeries::CKTChartErrorBarsSeries(CKTChartVisualObject* chart) : CKTChartSeries(chart, kBubbleType, 0)
{
    ResetErrorBarsOptions();
}

// Runs after the base constructor, so the type 0 passed there is replaced by the range grouping
// here.
void CKTChartErrorBarsSeries::ResetErrorBarsOptions()
{
    m_nType = kRangeGrouping;
    m_nDirections = kAll;
    m_bInLegend = FALSE;
    SetChartImpl(new CKTLineChartImpl);
}

void CKTChartErrorBarsSeries::SetErrorFormula(const CKTChartBaseFormula& formula, BOOL redraw)
{
    RemoveAllDataPoints();
    m_referencePoint.Reset();
    // Each component is left empty, so a start value set by the earlier formula cannot carry over
    // to the new one.
    for (int c = 0; c < m_referencePoint.GetComponentCount(); ++c) m_referencePoint.SetValue(CKTChartValue(), c);
    // The copy is made from the runtime class, so a derived formula keeps its own class.
    // CreateObject gives null for a class without dynamic creation; the cast then gives null too,
    // and deleting null does nothing. The series then ends up with no points and no formula.
    CObject* made = formula.GetRuntimeClass()->CreateObject();
    auto* copy = dynamic_cast<CKTChartBaseFormula*>(made);
    if (copy == nullptr) {
        delete made;
        SetFormula(nullptr);
        return;
    }
    copy->CopyFrom(formula);
    // The copy is installed before it calculates, and this method no longer deletes it once it is
    // handed over.
    SetFormula(copy);
    copy->Calculate();
    if (GetChart() != nullptr) GetChart()->SetDirty(TRUE, redraw);
}

// Keeps the formula and the reference point, unlike SetErrorFormula, and does not mark the chart
// dirty, so that is left to the caller. Without a formula it returns before the points are
// removed.
void CKTChartErrorBarsSeries::Recalculate()
{
    CKTChartBaseFormula* formula = GetFormula();
    if (formula == nullptr) return;
    RemoveAllDataPoints();
    formula->Calculate();
}

CKTChartValue CKTChartErrorBarsSeries::GetValue(int index, int component) const
{
    const CKTChartSeries* parent = GetParentSeries();
    if (parent == nullptr || index < 0 || index >= GetDataPointCount()) return CKTChartValue();
    // The index was checked against the bars' own point count. Only Y and size are stored here; X
    // and other components are asked of the parent.
    if (component == CHART_VALUE_Y || component == CHART_VALUE_SIZE) return CKTChartSeries::GetValue(index, component);
    return parent->GetValueWithErrorBars(index, component);
}

void CKTChartErrorBarsSeries::UpdateMinMaxValue(const CKTChartValue& value, int component, int index)
{
    // An empty value stops here only when empty values are ignored; a value that is not empty must
    // be finite. The argument serves as a gate only: the numbers folded below are read again from
    // the point or the parent.
    if (value.isEmpty ? GetIgnoreEmptyValues() != 0 : !std::isfinite(value.value)) return;
    if (GetChartImpl() == nullptr) return;
    const auto fold = [this](const CKTChartValue& v, int c) {
        if (!IsUsable(v)) return;
        // An empty limit means nothing was folded yet, so the first usable value becomes both
        // minimum and maximum.
        const CKTChartValue low = GetMinValue(c), high = GetMaxValue(c);
        if (low.isEmpty || v.value < low.value) SetMinValue(v, c);
        if (high.isEmpty || v.value > high.value) SetMaxValue(v, c);
    };
    const CKTChartDataPoint* point = GetDataPoint(index);
    // The upper end lives in the size component but belongs to the Y range. A bar from 8 to 12
    // with both directions gives 8 to 12; with only the upper flag, just 12 is folded. With
    // neither flag set, Y falls through to the parent's value.
    if ((m_nDirections & (kUpper | kLower)) != 0 && point != nullptr && component == CHART_VALUE_Y) {
        if ((m_nDirections & kLower) != 0) fold(point->GetValue(CHART_VALUE_Y), CHART_VALUE_Y);
        if ((m_nDirections & kUpper) != 0) fold(point->GetValue(CHART_VALUE_SIZE), CHART_VALUE_Y);
        return;
    }
    const CKTChartSeries* parent = GetParentSeries();
    if (parent != nullptr) fold(parent->GetValueWithErrorBars(index, component), component);
}

void CKTChartErrorBarsSeries::RecalcMinMaxValues()
{
    ResetMinMaxValues();
    for (int i = 0; i < GetDataPointCount(); ++i) {
        if (GetDataPoint(i) == nullptr) continue;
        // No separate pass for size is needed, because the Y pass folds both ends.
        UpdateMinMaxValue(GetValue(i, CHART_VALUE_Y), CHART_VALUE_Y, i);
        UpdateMinMaxValue(GetValue(i, CHART_VALUE_X), CHART_VALUE_X, i);
    }
}

void CKTChartErrorBarsSeries::RecalcScreenPositions(const CKTRect&)
{
    const CKTChartSeries* parent = GetParentSeries();
    if (parent == nullptr || GetAxis(0) == nullptr || GetAxis(1) == nullptr) return;
    // All points are cleared, not just the visible ones, so a point scrolled out of view keeps no
    // old position.
    for (int i = 0; i < GetDataPointCount(); ++i) ClearScreenPoints(i);
    const int last = GetLastVisibleIndex();
    for (int i = GetFirstVisibleIndex(); i <= last; ++i) {
        const CKTChartDataPoint* point = GetDataPoint(i);
        if (point == nullptr || point->IsAllValuesEmpty()) continue;
        const CKTChartValue x = parent->GetDisplayValueWithErrorBars(i, CHART_VALUE_X);
        const CKTChartValue lower = point->GetDisplayValue(CHART_VALUE_Y);
        const CKTChartValue upper = point->GetDisplayValue(CHART_VALUE_SIZE);
        BOOL failed = TRUE;
        if (!lower.isEmpty && (m_nDirections & kLower) != 0) {
            // The values go in as Y first, then X. Slot 0 holds the lower end and slot 1 the
            // upper; a failed conversion leaves its slot cleared.
            const CKTPoint p = parent->ValuesToScreenPoint({lower, x}, i, &failed);
            if (!failed) SetScreenPoint(i, 0, p);
        }
        if (!upper.isEmpty && (m_nDirections & kUpper) != 0) {
            const CKTPoint p = parent->ValuesToScreenPoint({upper, x}, i, &failed);
            if (!failed) SetScreenPoint(i, 1, p);
        }
    }
}

CKTBaseChartImpl* CKTChartErrorBarsSeries::CreateChartImpl(int)
{
    SetChartImpl(new CKTLineChartImpl);
    return GetChartImpl();
}

void CKTChartErrorBarsSeries::AnimateValues(double factor, BOOL reset)
{
    if (GetParentSeries() == nullptr) return;
    // The bar ends that are shown grow with the parent's values.
    const int component = GetAnimatedComponent();
    // A nonzero animated component is scaled alone. For 0 the flags choose: 7 scales both ends, 1
    // only the upper one in the size component.
    std::vector<int> scaled;
    if (component != 0) scaled.push_back(component);
    if (component == 0 && (m_nDirections & kLower) != 0) scaled.push_back(CHART_VALUE_Y);
    if (component == 0 && (m_nDirections & kUpper) != 0) scaled.push_back(CHART_VALUE_SIZE);
    for (int i = 0; i < GetDataPointCount(); ++i) {
        CKTChartDataPoint* point = GetDataPoint(i);
        if (point == nullptr) continue;
        // A reset drops the display values and ignores the factor.
        if (reset) {
            point->ClearDisplayValues();
            continue;
        }
        if (!point->IsAllValuesEmpty()) point->ShowValuesScaled(factor, scaled);
    }
    if (GetChart() != nullptr && m_bRedrawOnAnimation) GetChart()->SetDirty(TRUE, TRUE);
}
