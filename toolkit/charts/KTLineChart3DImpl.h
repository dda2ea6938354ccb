// The 3-D line renderer: each point of a line series gets a ribbon to the
// next point (or, with curve type 0, a small block around itself) in the
// diagram's model space; the base 3-D pass draws them with the walls.
#pragma once

#include "toolkit/charts/KTLineChartImpl.h"

class CKTLineChart3DImpl : public CKTLineChartImpl {
    DECLARE_DYNCREATE(CKTLineChart3DImpl)

public:
    CKTLineChart3DImpl() = default;

    void OnCalcScreenPositions(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series) override;
    void OnDrawDiagram(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series,
                       BOOL allSeries) override;
    // The walls are ordered with the shapes of the series in the 3-D pass.
    BOOL IsDrawnInDepth() const override { return TRUE; }
    // The shape of one point and its screen rectangle.
    virtual void CalcDataPointScreenRect(const CKTRect& rectPlot, CKTChartSeries* series, int index);
};
