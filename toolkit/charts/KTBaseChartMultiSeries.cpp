/*
 * Holds several child series behind one series: each override does the base series' own work and
 * repeats the call on the children. The children live in one vector of raw pointers which the
 * destructor deletes. Range queries start from the series' own value and widen it with the shown
 * children's. Calls that may touch the X axis' indexed series save that pointer and put it back,
 * so that the children don't take the axis over. Animation asks everyone before starting anyone.
 */
#include "toolkit/charts/KTBaseChartMultiSeries.h"

#include <cmath>

#include "toolkit/charts/KTChartAxis.h"

IMPLEMENT_DYNCREATE(CKTBaseChartMultiSeries, CKTChartSeries)

CKTBaseChartMultiSeries::CKTBaseChartMultiSeries(CKTChartVisualObject* chart, int category, int type)
    : CKTChartSeries(chart, category, type)
{
}

// Children are deleted here, so a child must not be deleted elsewhere or added twice.
CKTBaseChartMultiSeries::~CKTBaseChartMultiSeries()
{
    for (CKTChartSeries* child : m_arChildren) delete child;
    m_arChildren.clear();
}

int CKTBaseChartMultiSeries::AddChildSeries(CKTChartSeries* child)
{
    // The result is the new child's index, 0 for the first. The child takes the chart the series
    // has at this moment, which may be none yet; SetAxis hands it over again.
    if (child == nullptr) return -1;
    child->SetChart(GetChart());
    m_arChildren.push_back(child);
    return static_cast<int>(m_arChildren.size()) - 1;
}

CKTChartSeries* CKTBaseChartMultiSeries::GetChildSeries(int index) const
{
    return index >= 0 && index < GetChildCount() ? m_arChildren[index] : nullptr;
}

void CKTBaseChartMultiSeries::RecalcMinMaxValues()
{
    CKTChartSeries::RecalcMinMaxValues();
    for (CKTChartSeries* child : m_arChildren) child->RecalcMinMaxValues();
}

void CKTBaseChartMultiSeries::ResetMinMaxValues()
{
    CKTChartSeries::ResetMinMaxValues();
    for (CKTChartSeries* child : m_arChildren) child->ResetMinMaxValues();
}

// The X minimum is the series' own. For other components hidden children are passed over, and an
// empty child minimum doesn't replace a found one: own 5 with children 3 and empty gives 3.
CKTChartValue CKTBaseChartMultiSeries::GetMinValue(int component) const
{
    CKTChartValue result = CKTChartSeries::GetMinValue(component);
    if (component == CHART_VALUE_X) return result;
    for (const CKTChartSeries* child : m_arChildren) {
        if (!child->IsShown()) continue;
        const CKTChartValue v = child->GetMinValue(component);
        if (v.isEmpty && GetIgnoreEmptyValues() != 0) continue;
        if (result.isEmpty) result = v;
        else if (!v.isEmpty && v.value < result.value) result = v;
    }
    return result;
}

// Works like GetMinValue with the comparison turned round: own value empty with children 4 and 8
// gives 8. The result stays empty when neither the series nor a shown child has a value.
CKTChartValue CKTBaseChartMultiSeries::GetMaxValue(int component) const
{
    CKTChartValue result = CKTChartSeries::GetMaxValue(component);
    if (component == CHART_VALUE_X) return result;
    for (const CKTChartSeries* child : m_arChildren) {
        if (!child->IsShown()) continue;
        const CKTChartValue v = child->GetMaxValue(component);
        if (v.isEmpty) continue;
        if (result.isEmpty || v.value > result.value) result = v;
    }
    return result;
}

void CKTBaseChartMultiSeries::RecalcScreenPositions(const CKTRect& rectPlot)
{
    CKTChartSeries::RecalcScreenPositions(rectPlot);
    for (CKTChartSeries* child : m_arChildren) child->RecalcScreenPositions(rectPlot);
}

void CKTBaseChartMultiSeries::UpdateMinMaxValue(const CKTChartValue& value, int component, int index)
{
    // NaN and infinity are dropped first, since one of them would spoil the range for good.
    if (!value.isEmpty && !std::isfinite(value.value)) return;
    if (GetChartImpl() == nullptr || (value.isEmpty && GetIgnoreEmptyValues() != 0)) return;
    if (m_bPrimary) {
        CKTChartSeries::UpdateMinMaxValue(value, component, index);
        return;
    }
    // A component folds an empty value as 0.0, which gets this far only when the ignore mode is 0.
    FoldSimple(value.isEmpty ? 0.0 : value.value, component, index);
}

void CKTBaseChartMultiSeries::OnFormatsScaleChanged(const CKTSize& scale)
{
    CKTChartSeries::OnFormatsScaleChanged(scale);
    for (CKTChartSeries* child : m_arChildren) {
        if (child != nullptr) child->OnFormatsScaleChanged(scale);
    }
}

void CKTBaseChartMultiSeries::SetAxis(CKTChartAxis* axis, int index)
{
    CKTChartSeries::SetAxis(axis, index);
    for (CKTChartSeries* child : m_arChildren) {
        // Children made before the series joined its chart join it here.
        child->SetChart(GetChart());
        child->SetAxis(axis, index);
    }
}

void CKTBaseChartMultiSeries::SetIgnoreEmptyValues(int mode, BOOL recalc)
{
    // FALSE holds back the recalculation until the series and its children have the new mode; one
    // RecalcMinMaxValues then covers them all.
    CKTChartSeries::SetIgnoreEmptyValues(mode, FALSE);
    for (CKTChartSeries* child : m_arChildren) child->SetIgnoreEmptyValues(mode, FALSE);
    if (recalc) RecalcMinMaxValues();
}

int CKTBaseChartMultiSeries::AddEmptyDataPoint(double x, DWORD_PTR userData, const DAVIChartFormatSeries* format)
{
    const int index = CKTChartSeries::AddEmptyDataPoint(x, userData, format);
    // Children get an empty point as well, so that one index keeps meaning the same point in the
    // series and its children. User data and format stay with the series alone.
    for (CKTChartSeries* child : m_arChildren) child->AddEmptyDataPoint(x, 0, nullptr);
    return index;
}

int CKTBaseChartMultiSeries::AddEmptyDataPoint(DWORD_PTR userData, const DAVIChartFormatSeries* format)
{
    const int index = CKTChartSeries::AddEmptyDataPoint(userData, format);
    for (CKTChartSeries* child : m_arChildren) child->AddEmptyDataPoint(DWORD_PTR(0), nullptr);
    return index;
}

BOOL CKTBaseChartMultiSeries::EnableDataBuffer(BOOL enable, int size, BOOL fillFirst, BOOL prefill,
                                               double prefillValue)
{
    if (!CKTChartSeries::EnableDataBuffer(enable, size, fillFirst, prefill, prefillValue)) return FALSE;
    CKTChartAxis* x = GetAxis(0);
    // Read after the base call, so the base's choice of indexed series is what gets put back once
    // the children have run. If the base refuses, the children aren't touched.
    CKTChartSeries* indexed = x != nullptr ? x->m_pIndexedSeries : nullptr;
    for (CKTChartSeries* child : m_arChildren) child->EnableDataBuffer(enable, size, fillFirst, FALSE);
    if (x != nullptr) x->m_pIndexedSeries = indexed;
    return TRUE;
}

void CKTBaseChartMultiSeries::SetIndexMode(BOOL indexMode)
{
    CKTChartAxis* x = GetAxis(0);
    // Saved before the base call, so a component puts back what the axis had before either it or
    // its children changed the mode.
    CKTChartSeries* indexed = x != nullptr ? x->m_pIndexedSeries : nullptr;
    CKTChartSeries::SetIndexMode(indexMode);
    if (x == nullptr) {
        for (CKTChartSeries* child : m_arChildren) child->SetIndexMode(indexMode);
        return;
    }
    // A primary series reads the pointer again, to keep what the base call has just set; only the
    // children's changes are then undone.
    if (m_bPrimary) indexed = x->m_pIndexedSeries;
    for (CKTChartSeries* child : m_arChildren) child->SetIndexMode(indexMode);
    x->m_pIndexedSeries = indexed;
}

void CKTBaseChartMultiSeries::SetDataPointArraySize(int size)
{
    for (CKTChartSeries* child : m_arChildren) child->SetDataPointArraySize(size);
    CKTChartSeries::SetDataPointArraySize(size);
}

BOOL CKTBaseChartMultiSeries::StartValueAnimation(double seconds, int style, int transition, int component)
{
    for (const CKTChartSeries* child : m_arChildren) {
        if (child != nullptr && !child->CanStartValueAnimation(style)) return FALSE;
    }
    if (!CanStartValueAnimation(style)) return FALSE;
    for (CKTChartSeries* child : m_arChildren) {
        if (child != nullptr && !child->StartValueAnimation(seconds, style, transition, component)) return FALSE;
    }
    // The series starts last, after its children, and its result is the method's.
    return CKTChartSeries::StartValueAnimation(seconds, style, transition, component);
}
