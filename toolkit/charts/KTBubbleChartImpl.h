// The bubble renderer: each bubble a marker of its size at its centre,
// drawn from a copy of the point's marker settings (the series' formats
// stay as they are), hit by the marker's shape.
#pragma once

#include "toolkit/charts/KTBaseChartImpl.h"

struct DAVIChartFormatMarker;

class CKTBubbleChartImpl : public CKTBaseChartImpl {
    DECLARE_DYNCREATE(CKTBubbleChartImpl)

public:
    CKTBubbleChartImpl() = default;

    BOOL IsUsesAxes() const override { return TRUE; }
    void OnCalcScreenPositions(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series) override;
    void OnDrawDiagram(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series,
                       BOOL allSeries) override;
    CKTSize OnCalcLegendKeySize(const CKTChartSeries* series, int pointIndex) const override;
    void OnDrawLegendKey(CKTGraphicsManager* gm, const CKTRect& rectKey, const CKTChartSeries* series,
                         int pointIndex) override;
    // Legend cells show a marker of the cell's shape as high as the key.
    void DrawLegendCellKey(CKTGraphicsManager* gm, const CKTRect& rectKey, const DAVIChartLegendCellFormat& format,
                           const CKTChartSeries* series) override;
    BOOL HitTest(const CKTChartSeries* series, const CKTPoint& point, DAVIChartHitInfo* hit,
                 DWORD kind) const override;

    BOOL HitTestDataPoint(const CKTPoint& point, const CKTChartSeries* series, int index) const;
    // The bubble's size in unscaled pixels (0 without one).
    // The label on the circle: centred (position 1), else at its angle and
    // a distance in percent of the radius beyond the circle.
    void CalcDataLabelRect(CKTGraphicsManager* gm, const CKTRect& rectPlot, CKTChartSeries* series,
                           int index) override;
    static double GetBubbleSize(const CKTChartSeries* series, int index);
    // The point's marker settings with the given size.
    static DAVIChartFormatMarker SizedMarker(const CKTChartSeries* series, int index, double size);
};
