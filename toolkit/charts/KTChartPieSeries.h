// A pie series: the percentages of its points become slices of an
// ellipse in the series' cell, turned by the start angle, exploded one by
// one (value component 3) or all together, and seen from above at the
// 3-D angle when the renderer draws in 3-D. Each slice is stored as the
// screen points of its data point:
//   0, 1 the start and end edge on the pie ellipse; 2 (start, end) angles
//   in radians clockwise from 12 o'clock; 3 the radii of the slice's
//   ellipse; 4 the slice's centre; 5 the 3-D height; 6 the pie's centre.
#pragma once

#include "toolkit/charts/KTChartPercentSeries.h"

class CKTChartPieSeries : public CKTChartPercentSeries {
    DECLARE_DYNCREATE(CKTChartPieSeries)

public:
    // A pie or doughnut casts no series shadow.
    BOOL HasShadow() const override { return FALSE; }
    enum ScreenPoint { kStartEdge = 0, kEndEdge, kAngles, kRadii, kSliceCentre, kHeight, kPieCentre };

    CKTChartPieSeries();
    CKTChartPieSeries(CKTChartVisualObject* chart, int category, int type);

    // Pie points are always point objects.
    void AddDataPointsOptimized(const std::vector<double>& y, const std::vector<double>* x = nullptr,
                                const std::vector<double>* size = nullptr, BOOL recalc = TRUE) override;
    void RecalcScreenPositions(const CKTRect& rectPlot) override;
    BOOL IsNestedRings() const override;
    int GetDefaultFillGradientType() const override { return 3; }
    // Pies sweep in.
    int GetDefaultAnimationStyle() const override { return 4; }

    // Explosions are never negative; nested rings do not explode.
    double GetAllSlicesExplosion() const;
    double GetSliceExplosion(int index) const;
    virtual double GetHolePercent() const { return 0.0; }
    virtual void AdjustRadii(double& /*rx*/, double& /*ry*/) const {}
    // The rectangle less the room outside labels need (5 % of each side
    // without them).
    CKTRect GetPieRect(const CKTRect& rect, BOOL outsideLabels, double labelDistance) const;
    // Kept in 0..90 degrees.
    void SetAngle3D(double angle);
    double GetAngle3D() const { return m_dblAngle3D; }
    // A drag turns the pie (flag 1) or tilts a 3-D pie (flag 2).
    BOOL OnMouseDrag(const CKTPoint& from, const CKTPoint& to, int flags) override;
    // The cell the last layout placed the pie in.
    const CKTRect& GetLayoutRect() const { return m_rectLayout; }

    double m_dblExplosion = 0.0;  // of all slices, pixels
    int m_nStartAngle = 0;        // degrees, clockwise from 12 o'clock
    int m_nHeight3D = 100;        // percent; 100 is a fifth of the radius
    BOOL m_bFillPlotArea = 0;

protected:
    void ResetPieOptions();
    BOOL Is3DRenderer() const;

private:
    double m_dblAngle3D = 45.0;
    CKTRect m_rectLayout;
};
