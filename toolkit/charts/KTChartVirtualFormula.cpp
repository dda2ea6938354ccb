/*
 * Evaluates a curve by asking the parent series' hook first and the callback second, and yields an
 * empty value when neither can supply one.
 */
#include "toolkit/charts/KTChartVirtualFormula.h"

#include "toolkit/charts/KTChartSeries.h"

IMPLEMENT_DYNCREATE(CKTChartVirtualFormula, CKTChartTrendFormula)

void CKTChartVirtualFormula::CopyFrom(const CKTChartBaseFormula& source)
{
    const auto* other = dynamic_cast<const CKTChartVirtualFormula*>(&source);
    // A source of another class leaves this formula untouched, the inherited settings included.
    if (other == nullptr) return;
    CKTChartTrendFormula::CopyFrom(source);
    m_pfnCallback = other->m_pfnCallback;
}

CKTChartValue CKTChartVirtualFormula::CalculateYValue(double x) const
{
    if (m_pParentSeries == nullptr) return CKTChartValue();
    CKTChartValue value;
    if (m_pParentSeries->OnCalculateVirtualValue(x, value, m_nUserValue)) return value;
    if (m_pfnCallback != nullptr) return m_pfnCallback(x, m_pParentSeries, m_nUserValue);
    return CKTChartValue();
}
