// A histogram series: each point a needle from the base to its value, or
// a column of a given share of the category. The base is the X axis'
// crossing line, or the series' own base value, which its value range
// then always includes.
#pragma once

#include "toolkit/charts/KTChartSeries.h"

class CKTChartHistogramSeries : public CKTChartSeries {
    DECLARE_DYNCREATE(CKTChartHistogramSeries)

public:
    CKTChartHistogramSeries();
    CKTChartHistogramSeries(CKTChartVisualObject* chart, int type);

    void ResetMinMaxValues() override;
    void CopyFrom(const CKTChartSeries& source) override;
    // Histograms cast no shadow.
    BOOL HasShadow() const override { return FALSE; }

    CKTChartValue m_baseValue;       // empty: the columns start at the X axis' crossing line
    int m_nColumnWidthPercent = 0;   // of the category; 0 draws needles

private:
    void InitHistogram();
};
