// The 3-D area renderer: a slab from every point to its successor between
// the line and the baseline (or the lower values of stacked and range
// series). Where consecutive slabs meet their joint sides are hidden, so
// the area reads as one solid.
#pragma once

#include "toolkit/charts/KTAreaChartImpl.h"

class CKTAreaChart3DImpl : public CKTAreaChartImpl {
    DECLARE_DYNCREATE(CKTAreaChart3DImpl)

public:
    CKTAreaChart3DImpl() = default;

    void OnCalcScreenPositions(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series) override;
    void OnDrawDiagram(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series,
                       BOOL allSeries) override;
    // The walls are ordered with the shapes of the series in the 3-D pass.
    BOOL IsDrawnInDepth() const override { return TRUE; }
    BOOL IsSingleSideList() const override { return TRUE; }
    // The slab of one point and its screen rectangle.
    virtual void CalcDataPointScreenRect(const CKTRect& rectPlot, CKTChartSeries* series, int index);

    // The non-empty points of the visible window found by the last layout.
    int GetFirstNonEmptyIndex() const { return m_nFirstNonEmpty; }
    int GetSecondToLastNonEmptyIndex() const { return m_nSecondToLastNonEmpty; }
    int GetLastNonEmptyIndex() const { return m_nLastNonEmpty; }
    // Finds the three indexes over the visible window (-1 when none).
    void FindNonEmptyIndexes(const CKTChartSeries* series);

private:
    // The point rectangle from one side of a slab; a stacked series' is a
    // line through the middle of that side.
    static CKTRect SlabRect(const CKTChartSeries* series, const CKTChartShape3D& shape, int side);

    int m_nFirstNonEmpty = -1;
    int m_nSecondToLastNonEmpty = -1;
    int m_nLastNonEmpty = -1;
};
