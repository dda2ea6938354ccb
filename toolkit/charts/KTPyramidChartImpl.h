// The pyramid renderer: each segment a slice of a flat triangle or of a
// 3-D pyramid or cone, drawn from the last segment to the first; label
// anchors sit on the side the label goes to; hits test the segment's face
// and, for cones, its elliptic caps.
#pragma once

#include "toolkit/charts/KTPercentChartImpl.h"
#include "toolkit/core/KTPointsArray.h"

class CKTChartPyramidSeries;

class CKTPyramidChartImpl : public CKTPercentChartImpl {
    DECLARE_DYNCREATE(CKTPyramidChartImpl)

public:
    CKTPyramidChartImpl() { m_bReverseDrawing = TRUE; }
    explicit CKTPyramidChartImpl(BOOL is3D) : CKTPercentChartImpl(is3D) { m_bReverseDrawing = TRUE; }

    // The renderer of a pyramid or funnel chart type (null for others).
    static CKTPyramidChartImpl* CreateForType(int type);

    CKTSize OnCalcLegendKeySize(const CKTChartSeries* series, int pointIndex) const override;
    void OnDrawLegendKey(CKTGraphicsManager* gm, const CKTRect& rectKey, const CKTChartSeries* series,
                         int pointIndex) override;
    // Legend cells show the area renderer's rectangle key.
    CKTSize GetLegendCellKeySize(const DAVIChartLegendCellFormat& format, const CKTChartSeries* series) const override;
    void DrawLegendCellKey(CKTGraphicsManager* gm, const CKTRect& rectKey, const DAVIChartLegendCellFormat& format,
                           const CKTChartSeries* series) override;
    void DrawDataPoint(CKTGraphicsManager* gm, CKTChartSeries* series, int index) override;
    BOOL HitTestDataPoint(const CKTPoint& point, const CKTChartSeries* series, int index) const override;

    // Inside labels (2 from the top, 3 from the bottom, at the distance's
    // share of the segment's height); outside ones (0, 4) beside the
    // segment on their angle's side, or in a column at the plot's edge.
    void CalcDataLabelRect(CKTGraphicsManager* gm, const CKTRect& rectPlot, CKTChartSeries* series,
                           int index) override;

    virtual void DrawSegment(CKTGraphicsManager* gm, CKTChartSeries* series, int index);
    // The label anchor: the middle of the segment for inside labels, else
    // the point on the side the label goes to.
    CKTPoint GetMarkerPoint(const CKTChartSeries* series, int index) const override;
    // The two side anchors (left, right) of a segment at its middle.
    virtual BOOL GetSideAnchors(const CKTChartSeries* series, int index, CKTPoint& left, CKTPoint& right) const;

    // The segment geometry stored by the series: the pyramid rectangle and
    // the range down from its top. FALSE when the point has none.
    static BOOL GetSegment(const CKTChartSeries* series, int index, CKTRect& rect, double& start, double& end);
    // The outline a pyramid segment is hit by, and its caps (centre,
    // radii); depth is the 3-D depth before limiting.
    static void GetPyramidHitShape(const CKTRect& rect, double start, double end, double depth, double rotation,
                                   BOOL circular, CKTPointsArray& outline, std::vector<CKTPoint>& caps);
};
