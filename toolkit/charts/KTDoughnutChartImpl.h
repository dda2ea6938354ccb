// The doughnut renderer: pie slices with the series' hole; with nested
// rings every doughnut series of the chart is one ring.
#pragma once

#include "toolkit/charts/KTPieChartImpl.h"

class CKTDoughnutChartImpl : public CKTPieChartImpl {
    DECLARE_DYNCREATE(CKTDoughnutChartImpl)

public:
    CKTDoughnutChartImpl() = default;
    CKTDoughnutChartImpl(BOOL is3D, BOOL nested) : CKTPieChartImpl(is3D), m_bNestedRings(nested) {}

    double GetHolePercent(const CKTChartSeries* series) const override;
    BOOL IsNestedRings() const override { return m_bNestedRings; }

    BOOL m_bNestedRings = 0;
};
