// The line renderer: straight, spline and step lines through a series'
// screen points, with empty points bridged (empty-point mode 1), splitting
// the line into runs (mode 2) or leaving gaps (other modes); a closed line
// series closes each run and may fill it; a range series draws a band
// between its two values. The line itself is hit within a tolerance;
// splines are never hit as lines.
#pragma once

#include <functional>
#include <vector>

#include "toolkit/charts/KTBaseChartImpl.h"
#include "toolkit/core/KTPointsArray.h"

class CKTBrush;

class CKTLineChartImpl : public CKTBaseChartImpl {
    DECLARE_DYNCREATE(CKTLineChartImpl)

public:
    // Curve types: 1 straight, 2 spline, 3 distance-weighted spline,
    // 4 steps across first, 5 steps up first.
    enum CurveType { kStraight = 1, kSpline = 2, kWeightedSpline = 3, kStepAcross = 4, kStepUp = 5 };
    struct LineRun {
        int first;
        int last;
    };

    CKTLineChartImpl() = default;

    int GetRendererKind() const override { return kLine; }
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

    // The runs of the visible window: one run, or in empty-point mode 2
    // one per stretch of consecutive non-empty points.
    static void GetLineRuns(const CKTChartSeries* series, std::vector<LineRun>& runs);
    static CKTPoint GetStepCorner(const CKTPoint& a, const CKTPoint& b, BOOL xAxisVertical, int curveType);
    // Calls segment(a, b) for every segment of a run in drawing order,
    // each once; answers the first and last point the segments reach.
    static void ForEachSegment(const CKTChartSeries* series, const LineRun& run,
                               const std::function<void(int, int)>& segment, int& firstNoted, int& lastNoted);
    // The segment from point a to point b.
    virtual void DrawLineSegment(CKTGraphicsManager* gm, CKTChartSeries* series, int a, int b, int curveType);
    BOOL HitTestSeries(const CKTPoint& point, const CKTChartSeries* series) const;
    // The error bars of each run on their own, under the animation clip.
    static void DrawErrorBarsByRuns(CKTBaseChartImpl* impl, CKTGraphicsManager* gm, const CKTRect& rectDiagram,
                                    CKTChartSeries* series);
    static BOOL HitTestDataPoint(const CKTPoint& point, const CKTChartSeries* series, int index);
    // The visible point under a position (the later one wins), as a data point hit.
    static BOOL HitTestDataPoints(const CKTChartSeries* series, const CKTPoint& point, DAVIChartHitInfo* hit);
    // Fills a hit record of a kind (data point 512, the curve or area 131072).
    static BOOL ReportHit(DAVIChartHitInfo* hit, DWORD kind, int index, const CKTPoint& point);
    // The points of one segment as drawn: a and b, with the step corner between.
    static void AddStepSegmentPoints(CKTPointsArray& points, const CKTChartSeries* series, int a, int b,
                                     int curveType);

    // The chart's brush of a series element (0 fill, 1 line); null without a chart.
    static const CKTBrush* SeriesBrush(const CKTChartSeries* series, int pointIndex, int element);
    // The series line width in pixels, at least 1.
    static double LineWidth(const CKTChartSeries* series, int pointIndex);

protected:
    void DrawFormulaCurve(CKTGraphicsManager* gm, CKTChartSeries* series, int curveType, BOOL closed, BOOL filled);
    void DrawSpline(CKTGraphicsManager* gm, CKTChartSeries* series, const LineRun& run, int curveType, BOOL closed,
                    BOOL filled);

    CKTPointsArray m_arFigurePoints;  // the points of the run being drawn, for its fill
};
