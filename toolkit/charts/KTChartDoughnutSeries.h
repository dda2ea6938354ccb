// A doughnut series: a pie with a hole of a share of the outer radius.
// With a nested-rings renderer every doughnut series of the chart is one
// ring of a common doughnut, the first series the innermost.
#pragma once

#include "toolkit/charts/KTChartPieSeries.h"

class CKTChartDoughnutSeries : public CKTChartPieSeries {
    DECLARE_DYNCREATE(CKTChartDoughnutSeries)

public:
    CKTChartDoughnutSeries();
    CKTChartDoughnutSeries(CKTChartVisualObject* chart, int category, int type);

    // The hole of this ring in percent of its outer radius, 0..99.
    double GetHolePercent() const override;
    void AdjustRadii(double& rx, double& ry) const override;
    void SetHoleSize(int percent) { m_nHoleSize = percent; }
    // The hole as set, clamped to 0..99.
    int GetHoleSize() const;

private:
    int m_nHoleSize = 50;
};
