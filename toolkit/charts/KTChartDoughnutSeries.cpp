/*
 * Each ring's outline comes from two figures that must agree: AdjustRadii shrinks the outer radius
 * to the ring's place among the counted series, and GetHolePercent gives the hole as a share of
 * that reduced radius, so neighbouring rings meet without gaps.
 */
#include "toolkit/charts/KTChartDoughnutSeries.h"

#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTPieChartImpl.h"

IMPLEMENT_DYNCREATE(CKTChartDoughnutSeries, CKTChartPieSeries)

namespace {

constexpr int kDoughnutType = 17;

}  // namespace

CKTChartDoughnutSeries::CKTChartDoughnutSeries()
{
    m_strDefaultName = "Doughnut Series";
    // Made by dynamic creation: a flat doughnut until a chart type says more.
    m_nCategory = kDoughnutType;
    SetChartImpl(CKTPieChartImpl::CreateForType(kDoughnutType));
}

CKTChartDoughnutSeries::CKTChartDoughnutSeries(CKTChartVisualObject* chart, int category, int type)
    : CKTChartPieSeries(chart, category, type)
{
    m_strDefaultName = "Doughnut Series";
}

int CKTChartDoughnutSeries::GetHoleSize() const
{
    return std::clamp(m_nHoleSize, 0, 99);
}

double CKTChartDoughnutSeries::GetHolePercent() const
{
    const int hole = GetHoleSize();
    const int n = GetCountedSeries();
    const int k = GetSeriesPosition();
    if (!IsNestedRings() || n <= 1 || k < 0) return hole;
    const double x = (100 - hole) * 0.01 / n;
    // Two rings and a hole of 50 give x = 0.25: the inner ring (k = 0) gets 67 percent of an outer
    // radius cut to 75, the outer one 75 percent of the full radius.
    const double inner = std::trunc((1.0 - x / (1.0 - (n - k - 1) * x)) * 100.0 + 0.5);
    return std::clamp(inner, 0.0, 99.0);
}

void CKTChartDoughnutSeries::AdjustRadii(double& rx, double& ry) const
{
    const int n = GetCountedSeries();
    const int k = GetSeriesPosition();
    if (!IsNestedRings() || n <= 1 || k < 0) return;
    const double g = (100 - GetHoleSize()) * 0.01;
    rx -= rx * g / n * (n - k - 1);
    ry -= ry * g / n * (n - k - 1);
}
