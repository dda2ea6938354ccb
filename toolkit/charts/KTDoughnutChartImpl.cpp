/*
 * Gives the pie renderer the hole size of a doughnut series; another series type, or null, yields
 * 0.
 */
#include "toolkit/charts/KTDoughnutChartImpl.h"

#include "toolkit/charts/KTChartDoughnutSeries.h"

IMPLEMENT_DYNCREATE(CKTDoughnutChartImpl, CKTPieChartImpl)

double CKTDoughnutChartImpl::GetHolePercent(const CKTChartSeries* series) const
{
    const auto* doughnut = dynamic_cast<const CKTChartDoughnutSeries*>(series);
    return doughnut != nullptr ? doughnut->GetHolePercent() : 0.0;
}
