// The 3-D bar renderer: the 2-D bar placement in the diagram's model
// space, each bar made a box (or a pyramid narrowing to 99 % at its tip)
// as deep as it is wide when the series share one depth row.
#pragma once

#include "toolkit/charts/KTBarChartImpl.h"

class CKTChartShape3DCube;

class CKTBarChart3DImpl : public CKTBarChartImpl {
    DECLARE_DYNCREATE(CKTBarChart3DImpl)

public:
    CKTBarChart3DImpl() = default;

    void OnDrawDiagram(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series,
                       BOOL allSeries) override;
    void CalcDataPointScreenRect(const CKTRect& rectPlot, CKTChartSeries* series, int index) override;
    // The walls are ordered with the shapes of the series in the 3-D pass.
    BOOL IsDrawnInDepth() const override { return TRUE; }
    // The projected value point.
    CKTPoint GetMarkerPoint(const CKTChartSeries* series, int index) const override;

    // The tapers of a pyramid bar (start at the rectangle's first edge, end
    // at the opposite one), from the bar's value and lower ends along the
    // value direction: the tip keeps 1 % of the width.
    static void CalcPyramidTapers(const CKTChartSeries* series, int index, int shape, BOOL horizontal,
                                  CKTChartShape3DCube& cube);
};
