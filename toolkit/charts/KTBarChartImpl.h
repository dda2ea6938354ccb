// The bar renderer: places one rectangle per point between the base line
// and the value, side by side in the category's cluster with the column
// gap and overlap of the X axis, and draws it as a rectangle or as a
// pyramid. Columns stand on a horizontal X axis, bars lie along a
// vertical one.
#pragma once

#include "toolkit/charts/KTBaseChartImpl.h"
#include "toolkit/core/KTPointsArray.h"

class CKTChartAxis;

class CKTBarChartImpl : public CKTBaseChartImpl {
    DECLARE_DYNCREATE(CKTBarChartImpl)

public:
    // What a bar's place is made of: the X axis' gap and overlap
    // (clamped), the places per category and the bar's own place, its
    // thickness and how far it widens into its neighbours.
    struct Cluster {
        double gap = 150.0;      // percent of a bar, >= 0
        double overlap = 0.0;    // percent of a bar, -100..100
        int size = 1;            // m
        int index = 0;           // l
        double thickness = 0.0;  // t
        double widening = 0.0;   // u
    };
    // The cluster of a series' bars in a category W wide: places shared
    // only while clustered and side by side; an own width stands alone.
    static Cluster GetCluster(const CKTChartSeries* series, double categoryWidth, int clusterSize, BOOL clustered,
                              BOOL customWidth, int widthPercent);

    CKTBarChartImpl() = default;

    int GetRendererKind() const override { return kBar; }
    BOOL IsUsesAxes() const override { return TRUE; }
    void OnCalcScreenPositions(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series) override;
    void OnDrawDiagram(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series,
                       BOOL allSeries) override;
    CKTSize OnCalcLegendKeySize(const CKTChartSeries* series, int pointIndex) const override;
    void OnDrawLegendKey(CKTGraphicsManager* gm, const CKTRect& rectKey, const CKTChartSeries* series,
                         int pointIndex) override;
    // Legend cells show the area renderer's rectangle key.
    CKTSize GetLegendCellKeySize(const DAVIChartLegendCellFormat& format, const CKTChartSeries* series) const override;
    void DrawLegendCellKey(CKTGraphicsManager* gm, const CKTRect& rectKey, const DAVIChartLegendCellFormat& format,
                           const CKTChartSeries* series) override;
    BOOL HitTest(const CKTChartSeries* series, const CKTPoint& point, DAVIChartHitInfo* hit,
                 DWORD kind) const override;

    // Places one point's rectangle (cleared first; all zero when it has none).
    virtual void CalcDataPointScreenRect(const CKTRect& rectPlot, CKTChartSeries* series, int index);
    // The label beyond the value end (4), inside at the value end (2) or at
    // the base (3), centred on the bar (1), else at its angle and distance.
    void CalcDataLabelRect(CKTGraphicsManager* gm, const CKTRect& rectPlot, CKTChartSeries* series,
                           int index) override;
    // Where markers, labels and error bars sit: the middle of the value end.
    CKTPoint GetMarkerPoint(const CKTChartSeries* series, int index) const override;
    // A point moved onto the bar's centre line.
    CKTPoint GetErrorBarPoint(const CKTPoint& point, const CKTChartSeries* series, int index,
                              BOOL start) const override;
    // Whether the point lies in the bar (edges included).
    static BOOL HitTestDataPoint(const CKTPoint& point, const CKTChartSeries* series, int index);

    // The pixels of one category of the X axis; 0 while its unit is not positive.
    static double GetCategoryWidth(const CKTChartAxis* xAxis);
    // The column gap (>= 0) and overlap (-100..100) of a series' X axis.
    static double GetColumnGapPercent(const CKTChartSeries* series);
    static double GetColumnOverlapPercent(const CKTChartSeries* series);
    // The screen coordinate of the base line: where the X axis crosses.
    static double GetBaseCoordinate(const CKTChartAxis* xAxis);
    // Whether the bars of a horizontal bar chart run in reverse series order.
    static BOOL IsReversedClusterOrder(const CKTChartSeries* series, int clusterSize);
    // Centres a lone bar (centre set) on its reference, or widens a bar at
    // a place of a cluster of m into its neighbours by u.
    static void FinishCluster(CKTRect& rect, BOOL xAxisVertical, BOOL centre, double thickness, int place, int count,
                              double widening);
    // The last point, in index order, whose stored rectangle (widened by
    // the tolerance, edges included) holds the position, as a point hit.
    static BOOL HitTestRects(const CKTChartSeries* series, const CKTPoint& point, DAVIChartHitInfo* hit,
                             double tolerance);
    // A bar of thickness t at place n of m beside the reference point
    // (moved along the category direction), reaching to the base.
    static CKTRect CalcBarRect(CKTPoint& reference, double thickness, int place, int count, double base,
                               BOOL xAxisVertical);
    // The outline of a pyramid bar. The rectangle is ordered with its base
    // end at left (vertical X axis) or bottom; apex is the coordinate of
    // the tip, base the base line; cut makes a slice (trapezoid) of the
    // pyramid from base to apex. FALSE when nothing is drawn.
    // The value range a pyramid's tip is measured against: the series'
    // own, widened by every other visible series on its Y axis when asked.
    static void GetPyramidValueRange(const CKTChartSeries* series, BOOL widen, double& lo, double& hi);
    static BOOL GetPyramidOutline(const CKTRect& bar, BOOL xAxisVertical, double apex, double base, BOOL cut,
                                  CKTPointsArray& outline);

protected:
    // Order a pair and pull the edge on the base line one pixel into the bar.
    static void FinishRect(CKTRect& rect, const CKTRect& rectPlot, const CKTChartSeries* series, int index,
                           double base, BOOL vertical, BOOL is3D);
    void DrawPyramids(CKTGraphicsManager* gm, CKTChartSeries* series, int shape);
};
