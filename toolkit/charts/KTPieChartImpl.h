// The pie renderer: draws the slices a pie series laid out, flat or as
// 3-D sectors in painter's order (the slices farther back first), and
// hits a slice by its sector of the ellipse (or of its bottom face in
// 3-D). Legend keys are ellipses.
#pragma once

#include "toolkit/charts/KTPercentChartImpl.h"
#include "toolkit/core/KTGeometryTypes.h"

class CKTChartSeries;

class CKTPieChartImpl : public CKTPercentChartImpl {
    DECLARE_DYNCREATE(CKTPieChartImpl)

public:
    CKTPieChartImpl() = default;
    explicit CKTPieChartImpl(BOOL is3D) : CKTPercentChartImpl(is3D) {}

    // The renderer of a pie, doughnut or torus chart type (null for others).
    static CKTPieChartImpl* CreateForType(int type);
    static BOOL IsPieType(int type);

    void OnDrawDiagram(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series,
                       BOOL allSeries) override;
    CKTSize OnCalcLegendKeySize(const CKTChartSeries* series, int pointIndex) const override;
    void OnDrawLegendKey(CKTGraphicsManager* gm, const CKTRect& rectKey, const CKTChartSeries* series,
                         int pointIndex) override;
    // Legend cells show the ellipse inscribed in the key, inside its line,
    // 26 x 26 times the cell's scale.
    CKTSize GetLegendCellKeySize(const DAVIChartLegendCellFormat& format, const CKTChartSeries* series) const override;
    void DrawLegendCellKey(CKTGraphicsManager* gm, const CKTRect& rectKey, const DAVIChartLegendCellFormat& format,
                           const CKTChartSeries* series) override;
    void DrawDataPoint(CKTGraphicsManager* gm, CKTChartSeries* series, int index) override;
    BOOL HitTestDataPoint(const CKTPoint& point, const CKTChartSeries* series, int index) const override;
    // Outside (0, 4) at the outer arc, leaning by the slice's quarter, with
    // a connector; on the middle of the ring (1, 3); inside the slice's end
    // (2); other positions get an empty label.
    void CalcDataLabelRect(CKTGraphicsManager* gm, const CKTRect& rectPlot, CKTChartSeries* series,
                           int index) override;

    // One slice; the excluded sides are left out of a 3-D slice. The
    // graphics manager's opacity is given back as it was found.
    virtual void DrawSlice(CKTGraphicsManager* gm, CKTChartSeries* series, int index, BOOL exploded,
                           int excludedSides);
    // The hole of the series' slices in percent of the radius.
    virtual double GetHolePercent(const CKTChartSeries* /*series*/) const { return 0.0; }
    virtual BOOL IsTorus() const { return FALSE; }
    virtual BOOL IsNestedRings() const { return FALSE; }
    // The middle of the slice's outer arc.
    CKTPoint GetMarkerPoint(const CKTChartSeries* series, int index) const override;
    // The order a 3-D pie draws its slices in: farther slices first, the
    // exploded large slice first and again last (second is TRUE there).
    struct Visit {
        int index;
        BOOL again;
        int extraExcluded;
    };
    std::vector<Visit> GetPainterOrder(CKTChartSeries* series, BOOL& exploded) const;

protected:
    void Draw3D(CKTGraphicsManager* gm, CKTChartSeries* series);
};
