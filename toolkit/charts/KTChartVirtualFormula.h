// A curve y = f(x) from the parent series' value hook or a callback,
// sampled over the horizontal axis. A series with one is virtual: its
// points are the curve's.
#pragma once

#include "toolkit/charts/KTChartTrendFormula.h"

class CKTChartSeries;

using VirtualFormulaCallback = CKTChartValue (*)(double x, CKTChartSeries* parent, int64_t userValue);

class CKTChartVirtualFormula : public CKTChartTrendFormula {
    DECLARE_DYNCREATE(CKTChartVirtualFormula)

public:
    CKTChartVirtualFormula() = default;

    void CopyFrom(const CKTChartBaseFormula& source) override;
    CKTChartValue CalculateYValue(double x) const override;

    VirtualFormulaCallback m_pfnCallback = nullptr;
};
