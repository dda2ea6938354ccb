// The renderer of long series: the whole reduced point list with one
// polyline, or as a scatter with one call of crosses. No markers, labels
// or per-point rectangles.
#pragma once

#include "toolkit/charts/KTBaseChartImpl.h"

class CKTLongDataChartImpl : public CKTBaseChartImpl {
    DECLARE_DYNCREATE(CKTLongDataChartImpl)

public:
    CKTLongDataChartImpl() = default;

    BOOL IsUsesAxes() const override { return TRUE; }
    void OnCalcScreenPositions(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series) override;
    void OnCalcDataPointLabelRect(CKTGraphicsManager*, const CKTRect&, CKTChartSeries*, int) override {}
    void OnDrawDiagram(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series,
                       BOOL allSeries) override;
    void OnDrawDiagramMarkers(CKTGraphicsManager*, const CKTRect&, CKTChartSeries*) override {}
    void OnDrawDiagramDataLabels(CKTGraphicsManager*, const CKTRect&, CKTChartSeries*) override {}
    void DrawDataLabels(CKTGraphicsManager*, CKTChartSeries*) override {}
    // 28 x 9 at the chart's scale.
    CKTSize OnCalcLegendKeySize(const CKTChartSeries* series, int pointIndex) const override;
    void OnDrawLegendKey(CKTGraphicsManager* gm, const CKTRect& rectKey, const CKTChartSeries* series,
                         int pointIndex) override;
    // A legend cell's key: 28 x 9 at the format's scale, the same line in
    // the format's line brush, at most 7 times the format's scale wide.
    CKTSize GetLegendCellKeySize(const DAVIChartLegendCellFormat& format, const CKTChartSeries* series) const override;
    void DrawLegendCellKey(CKTGraphicsManager* gm, const CKTRect& rectKey, const DAVIChartLegendCellFormat& format,
                           const CKTChartSeries* series) override;
    BOOL HitTest(const CKTChartSeries*, const CKTPoint&, DAVIChartHitInfo*, DWORD) const override { return FALSE; }
    BOOL HitTestDataLabelAt(const CKTPoint&, const CKTChartSeries*, int) const override { return FALSE; }
};
