// The histogram renderer: a needle from the base to each value, or a
// column of the series' width share centred on the point. Its legend key
// is a line.
#pragma once

#include "toolkit/charts/KTBarChartImpl.h"

class CKTHistogramChartImpl : public CKTBarChartImpl {
    DECLARE_DYNCREATE(CKTHistogramChartImpl)

public:
    CKTHistogramChartImpl() = default;

    void CalcDataPointScreenRect(const CKTRect& rectPlot, CKTChartSeries* series, int index) override;
    void OnDrawDiagram(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series,
                       BOOL allSeries) override;
    CKTSize OnCalcLegendKeySize(const CKTChartSeries* series, int pointIndex) const override;
    void OnDrawLegendKey(CKTGraphicsManager* gm, const CKTRect& rectKey, const CKTChartSeries* series,
                         int pointIndex) override;
    // Legend cells show the long-data renderer's line key.
    CKTSize GetLegendCellKeySize(const DAVIChartLegendCellFormat& format, const CKTChartSeries* series) const override;
    void DrawLegendCellKey(CKTGraphicsManager* gm, const CKTRect& rectKey, const DAVIChartLegendCellFormat& format,
                           const CKTChartSeries* series) override;
};
