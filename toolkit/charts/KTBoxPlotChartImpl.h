// The box plot renderer: each box placed like a bar in its category's
// cluster and centred on its category or X value, spanning the whisker
// range; drawn as a box (notched on request) with the median line,
// whiskers, caps and a mean marker.
#pragma once

#include "toolkit/charts/KTBaseChartImpl.h"
#include "toolkit/core/KTPointsArray.h"

class CKTChartBoxPlotSeries;

class CKTBoxPlotChartImpl : public CKTBaseChartImpl {
    DECLARE_DYNCREATE(CKTBoxPlotChartImpl)

public:
    // What one box is drawn with.
    struct Box {
        CKTRect rect;       // the box
        CKTPoint lowEnd, highEnd;      // whisker ends
        CKTPoint lowQuartile, highQuartile;
        CKTPoint medianFrom, medianTo;
        CKTPoint mean;
        BOOL hasMean = FALSE;
        CKTPointsArray notch;  // ten points when notched
        double across = 0.0;   // the box's extent across the categories
        BOOL vertical = FALSE; // boxes standing on a horizontal X axis
    };

    CKTBoxPlotChartImpl() = default;

    int GetRendererKind() const override { return kBoxPlot; }
    BOOL IsUsesAxes() const override { return TRUE; }
    // Boxes carry no markers or labels of the base: they sit at (0, 0, 0).
    CKTPoint GetMarkerPoint(const CKTChartSeries*, int) const override { return CKTPoint(); }
    void OnCalcScreenPositions(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series) override;
    void OnDrawDiagram(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series,
                       BOOL allSeries) override;
    CKTSize OnCalcLegendKeySize(const CKTChartSeries* series, int pointIndex) const override;
    void OnDrawLegendKey(CKTGraphicsManager* gm, const CKTRect& rectKey, const CKTChartSeries* series,
                         int pointIndex) override;
    BOOL HitTest(const CKTChartSeries* series, const CKTPoint& point, DAVIChartHitInfo* hit,
                 DWORD kind) const override;

    void CalcDataPointScreenRect(CKTChartBoxPlotSeries* series, int index);
    // The geometry of one box; FALSE when the point has none.
    static BOOL GetBox(const CKTChartBoxPlotSeries* series, int index, Box& box);

private:
    void DrawCaps(CKTGraphicsManager* gm, CKTChartSeries* series, int index, const Box& box, double across);
};
