// The renderer of a chart type: turns a series' values into screen
// geometry, draws the series, its markers and labels, and measures and
// draws its legend keys. The chart calls every renderer through this
// interface; the chart-type renderers derive from it. The base lays out
// and draws nothing and answers "no hit".
#pragma once

#include <afx.h>

#include "toolkit/core/KTGeometryTypes.h"

class CKTChartSeries;
class CKTGraphicsManager;
struct DAVIChartHitInfo;

class CKTBaseChartImpl : public CObject {
    DECLARE_DYNCREATE(CKTBaseChartImpl)

public:
    // Kinds the chart treats apart when it numbers clusters.
    enum RendererKind { kGeneric = 0, kBar = 1, kBoxPlot = 2, kLine = 3, kArea = 4 };

    CKTBaseChartImpl() = default;
    ~CKTBaseChartImpl() override = default;
    CKTBaseChartImpl(const CKTBaseChartImpl&) = delete;
    CKTBaseChartImpl& operator=(const CKTBaseChartImpl&) = delete;

    virtual int GetRendererKind() const { return kGeneric; }
    // Whether the chart type draws on axes.
    virtual BOOL IsUsesAxes() const { return FALSE; }
    // Lays the series out in the plot rectangle.
    virtual void OnCalcScreenPositions(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series);
    // Lays one data label out at its stored smart place.
    virtual void OnCalcDataPointLabelRect(CKTGraphicsManager* gm, const CKTRect& rectDiagram,
                                          CKTChartSeries* series, int pointIndex);
    // Draws the series (every series of the chart when allSeries is set).
    virtual void OnDrawDiagram(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series,
                               BOOL allSeries);
    virtual void OnDrawDiagramMarkers(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series);
    virtual void OnDrawDiagramDataLabels(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series);
    virtual void OnDrawDiagramErrorBars(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series);
    // The legend key of the series (pointIndex -1) or of one of its points.
    virtual CKTSize OnCalcLegendKeySize(const CKTChartSeries* series, int pointIndex) const;
    virtual void OnDrawLegendKey(CKTGraphicsManager* gm, const CKTRect& rectKey, const CKTChartSeries* series,
                                 int pointIndex);
    // The series' own hit test for one kind of hit (data point 512, other
    // series parts 1024, a series without a point 131072).
    virtual BOOL HitTest(const CKTChartSeries* series, const CKTPoint& point, DAVIChartHitInfo* hit, DWORD kind) const;
    // 3-D renderers: the shapes they made and which of two hit series is nearer.
    virtual int GetShapeCount() const { return 0; }
    virtual int CompareHitShapes(const DAVIChartHitInfo& first, const DAVIChartHitInfo& second,
                                 BOOL rotatedBeyond90) const;

    // The clip the chart sets around the drawing of one series.
    CKTRect m_rectClip;
};
