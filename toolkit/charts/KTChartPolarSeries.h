// A polar series: each point at a distance from the polar centre given by
// its value (the radial axis) and in a direction given by its X value in
// degrees (or its index's angle). In sector mode every point widens to a
// sector of the angular width in component 3, clamped to 0..360 degrees
// (360 is a full disc). Screen points: 0 the point, 1 the radius twice,
// and in sector mode 2 and 3 the arc's start and end.
#pragma once

#include "toolkit/charts/KTChartLineSeries.h"

class CKTChartAxisPolarX;

class CKTChartPolarSeries : public CKTChartLineSeries {
    DECLARE_DYNCREATE(CKTChartPolarSeries)

public:
    static constexpr int kPolarType = 16;

    CKTChartPolarSeries();
    explicit CKTChartPolarSeries(CKTChartVisualObject* chart, int type = 0);

    void RecalcScreenPositions(const CKTRect& rectPlot) override;
    void AddDataPointsOptimized(const std::vector<double>& y, const std::vector<double>* x = nullptr,
                                const std::vector<double>* size = nullptr, BOOL recalc = TRUE) override;
    BOOL IsIndexMode() const override { return FALSE; }
    // Polar series grow; with angles of their own the angles grow.
    int GetDefaultAnimationStyle() const override { return 2; }
    int GetDefaultAnimatedComponent(int) const override { return HasXValues() ? CHART_VALUE_X : CHART_VALUE_Y; }
    BOOL ClipsToAxisRange() const override { return FALSE; }

    // The screen point of a value list around the centre: radius from
    // component 0, angle from component 1 (else the index's angle).
    CKTPoint ValuesToScreenPoint(const std::vector<CKTChartValue>& values, int index,
                                 BOOL* failed = nullptr) const override;
    // The point moved to its value with the error bars' reference value.
    CKTPoint GetScreenPointWithErrorBars(int index) const override;
    // The angle and radius axes; never the Cartesian ones.
    void BindToAxes(BOOL primary) override;
    // The radius of a value in pixels; NaN where the value has none.
    double RadiusOf(double value) const;
    // The polar X axis and the centre; null without a polar X axis.
    const CKTChartAxisPolarX* GetPolarAxis(CKTPoint& centre) const;
    // The sector's width of a point in degrees, 0..360.
    double GetSectorWidth(int index) const;

    // Points per figure, and the step between sectors; refused below 1.
    BOOL SetPointStep(int step);
    int GetPointStep() const { return m_nPointStep; }

    BOOL m_bClipToCircle = 0;
    int m_nSectorMode = 0;  // 1: every point a sector

private:
    void ResetPolarOptions();
    CKTPoint PointAt(const CKTChartAxisPolarX* axis, const CKTPoint& centre, double radius, double degrees) const;

    int m_nPointStep = 1;
};
