// The renderer of a chart type: turns a series' values into screen
// geometry, draws the series, its markers and labels, and measures and
// draws its legend keys. The chart calls every renderer through this
// interface; the chart-type renderers derive from it. The base lays out
// and draws nothing and answers "no hit".
#pragma once

#include <afx.h>

#include "platform/mfc/List.h"
#include "toolkit/charts/KTChartSide3D.h"
#include "toolkit/charts/KTChartSideOrder.h"
#include "toolkit/core/KTGeometryTypes.h"

class CKTChartSeries;
class CKTChartVisualObject;
class CKTGraphicsManager;
using KTChartSideList = CList<CKTChartSide3D*, CKTChartSide3D*>;
class CString;
struct DAVIChartHitInfo;
struct DAVIChartLegendCellFormat;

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
    // The key of a legend cell that carries its own key format.
    virtual CKTSize GetLegendCellKeySize(const DAVIChartLegendCellFormat& format, const CKTChartSeries* series) const;
    virtual void DrawLegendCellKey(CKTGraphicsManager* gm, const CKTRect& rectKey,
                                   const DAVIChartLegendCellFormat& format, const CKTChartSeries* series);
    // The series' own hit test for one kind of hit (data point 512, other
    // series parts 1024, a series without a point 131072).
    virtual BOOL HitTest(const CKTChartSeries* series, const CKTPoint& point, DAVIChartHitInfo* hit, DWORD kind) const;
    // 3-D renderers: the shapes they made and which of two hit series is nearer.
    virtual int GetShapeCount() const { return 0; }
    virtual int CompareHitShapes(const DAVIChartHitInfo& first, const DAVIChartHitInfo& second,
                                 BOOL rotatedBeyond90) const;

    // ---- Data labels (KTBaseChartImplLabels.cpp) ----
    // Lays out the label of one point: prepared, placed at its angle and
    // distance (or centred) and stored with its connector.
    virtual void CalcDataLabelRect(CKTGraphicsManager* gm, const CKTRect& rectPlot, CKTChartSeries* series, int index);
    // Legend key, text and margins; sets the point's wrap mark.
    virtual CKTSize GetDataLabelSize(CKTGraphicsManager* gm, const CString& text, CKTChartSeries* series, int index);
    virtual void DrawDataLabels(CKTGraphicsManager* gm, CKTChartSeries* series);
    virtual void DrawDataLabel(CKTGraphicsManager* gm, const CString& text, CKTChartSeries* series, int index);
    // Where markers and labels attach: the point's screen point.
    virtual CKTPoint GetMarkerPoint(const CKTChartSeries* series, int index) const;
    // The label's text, size, anchor and point rectangle; FALSE when the
    // point gets no label.
    BOOL PrepareDataLabel(CKTGraphicsManager* gm, const CKTRect& rectPlot, CKTChartSeries* series, int index,
                          CString& text, CKTSize& size, CKTPoint& anchor, CKTRect& pointRect);
    // Stores a label rectangle (normalised, kept near the axes in 2-D) and
    // its connector.
    void PlaceDataLabel(CKTChartSeries* series, int index, CKTRect rect, const CKTPoint& anchor);
    // Every visible non-empty point's rectangle: empty, at its screen point.
    static void CalcPointRects(CKTChartSeries* series);
    // Resets the label state of every visible point and lays out the
    // labels its format shows (the renderers' layout calls it last).
    void CalcDataLabels(CKTGraphicsManager* gm, const CKTRect& rectPlot, CKTChartSeries* series);
    // The rectangle of a label of a size at an angle (degrees, 0 above)
    // and distance from its anchor.
    static CKTRect LabelRectAtAngle(const CKTPoint& anchor, const CKTSize& size, double angle, double distance);
    // Shifts rect (never resizing it) back into area where the area is
    // large enough, or always when forced.
    static void KeepRectInArea(const CKTRect& area, CKTRect& rect, BOOL forceVertical, BOOL forceHorizontal);
    // The leader line from a label to its anchor: the end on the label and
    // a second point (the underline's far end for an elbow). FALSE: none.
    static BOOL CalcLabelConnector(const CKTRect& label, const CKTPoint& anchor, CKTPoint& end, CKTPoint& second,
                                   BOOL elbow, BOOL box, BOOL line, BOOL chart3D = FALSE);

    // ---- Error bars and per-point hits (KTBaseChartImplBars.cpp) ----
    virtual void DrawErrorBars(CKTGraphicsManager* gm, const CKTRect& rectPlot, CKTChartSeries* series, int first,
                               int last);
    virtual CKTPoint GetErrorBarPoint(const CKTPoint& point, const CKTChartSeries*, int, BOOL) const { return point; }
    // A point within its screen rectangle widened by the marker or the
    // hit tolerance.
    virtual BOOL HitTestDataPointAt(const CKTPoint& point, const CKTChartSeries* series, int index) const;
    virtual BOOL HitTestDataLabelAt(const CKTPoint& point, const CKTChartSeries* series, int index) const;

    // ---- 3-D (KTBaseChartImpl3D.cpp) ----
    // The shapes of every series of the chart in one back-to-front pass
    // through the diagram's engine; the side lists are empty again after.
    virtual void Draw3D(CKTGraphicsManager* gm, const CKTRect& rectPlot, CKTChartSeries* series);
    // The sides of every visible series' point shapes, facing away and facing the viewer.
    virtual void Collect3DSides(const CKTChartVisualObject* chart, KTChartSideList& back, KTChartSideList& front);
    // Each side learns which sides lie behind it (drawn first). The pairs
    // are compared again only after the sides or the view changed.
    virtual void Sort3DSides(const CKTChartVisualObject* chart, KTChartSideList& sides);
    // How many times the sides were compared pair by pair.
    int GetSideSortCount() const { return m_sideOrder.GetSortCount(); }
    virtual double ScaleByDepth(const CKTChartVisualObject* chart, double length) const;
    virtual BOOL IsSingleSideList() const { return FALSE; }
    // Whether the chart's 3-D series are drawn by Draw3D, so that the
    // diagram's walls can be ordered together with them.
    virtual BOOL IsDrawnInDepth() const { return FALSE; }

    // The clip the chart sets around the drawing of one series.
    CKTRect m_rectClip;

protected:
    // Valid only while Draw3D runs: they point into the shapes of the points.
    KTChartSideList m_lstBackSides{10};
    KTChartSideList m_lstFrontSides{10};

private:
    CKTChartSideOrder m_sideOrder;
};
