// The polar renderer: the line renderer around the polar centre (clipped
// to the polar circle on request), or every point as a sector, or groups
// of points closed into figures that start at the centre.
#pragma once

#include "toolkit/charts/KTLineChartImpl.h"

class CKTChartPolarSeries;

class CKTPolarChartImpl : public CKTLineChartImpl {
    DECLARE_DYNCREATE(CKTPolarChartImpl)

public:
    CKTPolarChartImpl() = default;

    void OnDrawDiagram(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series,
                       BOOL allSeries) override;
    BOOL HitTest(const CKTChartSeries* series, const CKTPoint& point, DAVIChartHitInfo* hit,
                 DWORD kind) const override;

    // Whether the series is drawn by the line renderer (no sectors, no figures).
    static BOOL IsLineCase(const CKTChartPolarSeries* series);
    BOOL HitTestSector(const CKTPoint& point, const CKTChartPolarSeries* series, int index) const;

private:
    void DrawSectors(CKTGraphicsManager* gm, CKTChartPolarSeries* series, const CKTPoint& centre);
    void DrawFigures(CKTGraphicsManager* gm, CKTChartPolarSeries* series, const CKTPoint& centre);
};
