// The area renderer: fills the region under a series' line down to its
// baseline (kept off the far side of the X axis line), or between the
// upper and lower values of stacked and range series, with straight,
// stepped or spline edges; outlines the upper edge (and the lower one of
// a range). The filled region is what its hit test finds.
#pragma once

#include "toolkit/charts/KTLineChartImpl.h"

class CKTAreaChartImpl : public CKTBaseChartImpl {
    DECLARE_DYNCREATE(CKTAreaChartImpl)

public:
    // The edges of one run: the upper points, then either the lower
    // points (stacked, range) in reverse order or the two baseline ends.
    struct Outline {
        CKTPointsArray upper;
        CKTPointsArray lower;
        BOOL hasLower = FALSE;
        CKTPoint startBase;
        CKTPoint endBase;
    };

    CKTAreaChartImpl() = default;

    int GetRendererKind() const override { return kArea; }
    BOOL IsUsesAxes() const override { return TRUE; }
    void OnCalcScreenPositions(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series) override;
    void OnDrawDiagram(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series,
                       BOOL allSeries) override;
    CKTSize OnCalcLegendKeySize(const CKTChartSeries* series, int pointIndex) const override;
    void OnDrawLegendKey(CKTGraphicsManager* gm, const CKTRect& rectKey, const CKTChartSeries* series,
                         int pointIndex) override;
    BOOL HitTest(const CKTChartSeries* series, const CKTPoint& point, DAVIChartHitInfo* hit,
                 DWORD kind) const override;
    // Error bars drawn run by run, so that cut runs cut the bars' ranges too.
    void OnDrawDiagramErrorBars(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series) override;
    CKTSize GetLegendCellKeySize(const DAVIChartLegendCellFormat& format, const CKTChartSeries* series) const override;
    void DrawLegendCellKey(CKTGraphicsManager* gm, const CKTRect& rectKey, const DAVIChartLegendCellFormat& format,
                           const CKTChartSeries* series) override;

    // FALSE when the run has no point to draw.
    static BOOL BuildOutline(const CKTChartSeries* series, const CKTLineChartImpl::LineRun& run, Outline& outline);
    BOOL HitTestSeries(const CKTPoint& point, const CKTChartSeries* series) const;
};
