// The funnel renderer: segments of an upside-down cone with a neck,
// drawn from the first to the last and hit from the last to the first.
#pragma once

#include "toolkit/charts/KTPyramidChartImpl.h"

class CKTFunnelChartImpl : public CKTPyramidChartImpl {
    DECLARE_DYNCREATE(CKTFunnelChartImpl)

public:
    CKTFunnelChartImpl() { SetOrders(); }
    explicit CKTFunnelChartImpl(BOOL is3D) : CKTPyramidChartImpl(is3D) { SetOrders(); }

    void DrawDataPoint(CKTGraphicsManager* gm, CKTChartSeries* series, int index) override;
    BOOL HitTestDataPoint(const CKTPoint& point, const CKTChartSeries* series, int index) const override;
    BOOL GetSideAnchors(const CKTChartSeries* series, int index, CKTPoint& left, CKTPoint& right) const override;
    virtual void DrawFunnelSegment(CKTGraphicsManager* gm, CKTChartSeries* series, int index);

    // The outline a funnel segment is hit by, and its caps (centre, radii).
    static void GetFunnelHitShape(const CKTRect& rect, double start, double end, double depth, double neckWidth,
                                  double neckHeight, CKTPointsArray& outline, std::vector<CKTPoint>& caps,
                                  BOOL& inNeck);

private:
    void SetOrders()
    {
        m_bReverseDrawing = FALSE;
        m_bReverseHitTest = TRUE;
    }
};
