/*
 * Keeps a formula's links to its series: the inputs it reads and the one parent that shows it.
 * They are plain pointers that are not deleted here, so a series about to be destroyed must first
 * be taken out through RemoveInputSeries.
 */
#include "toolkit/charts/KTChartBaseFormula.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CKTChartBaseFormula, CObject)

CKTChartSeries* CKTChartBaseFormula::GetInputSeries(int index) const
{
    return index >= 0 && index < GetInputSeriesCount() ? m_arInputSeries[index] : nullptr;
}

int CKTChartBaseFormula::FindInputSeries(const CKTChartSeries* series) const
{
    for (int i = 0; i < GetInputSeriesCount(); ++i) {
        if (m_arInputSeries[i] == series) return i;
    }
    return -1;
}

void CKTChartBaseFormula::CopyFrom(const CKTChartBaseFormula& source)
{
    m_pParentSeries = source.m_pParentSeries;
    m_nUserValue = source.m_nUserValue;
    // Inputs are appended to those already held: a formula with one input that copies two ends
    // with three.
    for (int i = 0; i < source.GetInputSeriesCount(); ++i) {
        if (CKTChartSeries* s = source.GetInputSeries(i)) m_arInputSeries.push_back(s);
    }
}

void CKTChartBaseFormula::AddInputSeries(CKTChartSeries* series)
{
    if (series != nullptr) m_arInputSeries.push_back(series);
}

void CKTChartBaseFormula::RemoveInputSeries(const CKTChartSeries* series)
{
    // AddInputSeries accepts the same series twice, so every occurrence goes, and the parent link
    // with it.
    std::erase(m_arInputSeries, series);
    if (m_pParentSeries == series) m_pParentSeries = nullptr;
}

void CKTChartBaseFormula::ReplaceInputSeries(const CKTChartSeries* series, CKTChartSeries* replacement)
{
    std::replace(m_arInputSeries.begin(), m_arInputSeries.end(), const_cast<CKTChartSeries*>(series), replacement);
}

void CKTChartBaseFormula::SetInputSeries(CKTChartSeries* series)
{
    m_arInputSeries.clear();
    if (series != nullptr) m_arInputSeries.push_back(series);
}
