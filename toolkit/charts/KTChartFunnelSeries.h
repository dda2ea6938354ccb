// A funnel series: a pyramid upside down, the largest segment at the top,
// narrowing into a neck at the bottom that is never wider than the funnel.
#pragma once

#include "toolkit/charts/KTChartPyramidSeries.h"

class CKTChartFunnelSeries : public CKTChartPyramidSeries {
    DECLARE_DYNCREATE(CKTChartFunnelSeries)

public:
    CKTChartFunnelSeries();
    CKTChartFunnelSeries(CKTChartVisualObject* chart, int category, int type);

    void RecalcScreenPositions(const CKTRect& rectPlot) override;
    double GetNeckWidth() const { return m_dblNeckWidthPixels; }
    double GetNeckHeight() const { return m_dblNeckHeightPixels; }

    double m_dblNeckHeight = 50.0;  // percent of the height, or a value limit by values
    BOOL m_bNeckByValues = 0;
    int m_nNeckWidth = 50;          // percent of half the width

private:
    void ResetFunnelOptions();

    double m_dblNeckWidthPixels = 0.0;
    double m_dblNeckHeightPixels = 0.0;
};
