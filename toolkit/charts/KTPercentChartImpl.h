// The renderer base of the percent chart types (pie, doughnut, torus,
// pyramid, funnel): no axes; the series lays its points out, the renderer
// visits them in the series' order (sorted, reversed) to draw and hit them.
#pragma once

#include <vector>

#include "toolkit/charts/DAVISeriesColors.h"
#include "toolkit/charts/KTBaseChartImpl.h"
#include "toolkit/charts/KTChartVisualObject.h"

class CKTChartPercentSeries;

class CKTPercentChartImpl : public CKTBaseChartImpl {
    DECLARE_DYNCREATE(CKTPercentChartImpl)

public:
    CKTPercentChartImpl() = default;
    explicit CKTPercentChartImpl(BOOL is3D) : m_b3D(is3D) {}

    BOOL IsUsesAxes() const override { return FALSE; }
    // The labels are measured first: outside ones take room from the
    // series' shape.
    void OnCalcScreenPositions(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series) override;
    // Draws every point in the visiting order.
    void OnDrawDiagram(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series,
                       BOOL allSeries) override;
    // The first point, in hit-test order, under the position.
    BOOL HitTest(const CKTChartSeries* series, const CKTPoint& point, DAVIChartHitInfo* hit,
                 DWORD kind) const override;

    // A point's fill and line with the series' gradient (kept in colors);
    // FALSE without them.
    static BOOL GetPointLook(CKTChartSeries* series, int index, DAVISeriesColors& colors,
                             CKTChartVisualObject::DataPointLook& look);
    // The series' largest shown label (the series' m_szMaxDataLabel).
    void MeasureDataLabels(CKTGraphicsManager* gm, CKTChartPercentSeries* series);
    BOOL Is3D() const { return m_b3D; }
    virtual void DrawDataPoint(CKTGraphicsManager* /*gm*/, CKTChartSeries* /*series*/, int /*index*/) {}
    // The percent test: inside the point's rectangle (edges included).
    virtual BOOL HitTestDataPoint(const CKTPoint& point, const CKTChartSeries* series, int index) const;
    // The points to draw, in order.
    std::vector<int> GetDrawingOrder(const CKTChartPercentSeries* series) const;
    std::vector<int> GetHitTestOrder(const CKTChartPercentSeries* series) const;

    BOOL m_b3D = 0;
    BOOL m_bReverseDrawing = 0;
    BOOL m_bReverseHitTest = 0;
};
