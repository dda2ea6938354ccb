// The radial axis of polar charts: from the centre outwards.
#pragma once

#include "toolkit/charts/KTChartAxisY.h"

class CKTChartAxisPolarY : public CKTChartAxisY {
    DECLARE_DYNCREATE(CKTChartAxisPolarY)

public:
    CKTChartAxisPolarY();
    CKTChartAxisPolarY(int axisID, int defaultPosition, CKTChartVisualObject* chart);

    void CommonInit() override;
    BOOL IsFixedDisplayRange() const override { return FALSE; }
    // Vertical unless the angle axis starts at the right or the left.
    BOOL IsVertical() const override;
    BOOL CanZoom() const override { return FALSE; }
    // Never cut into scale parts.
    BOOL IsScaleBreakEnabled() const override { return FALSE; }
    // The angular axis.
    CKTChartAxis* GetPerpendicularAxis() const override;
    CKTChartAxis* GetOppositeAxis() const override { return nullptr; }

    // The value at the point's distance from the centre; 0 beyond the radius.
    double ValueFromPoint(const CKTPoint& point, int rounding = 0) const override;

    // A circle (or a polygon through the angle axis' positions) per major
    // (minor) value; the first value of a linear axis is the centre and
    // gets none. No minor grid on a logarithmic axis.
    void DrawMajorGridLines(CKTGraphicsManager* gm, const CKTRect& rectPlot) override;
    void DrawMinorGridLines(CKTGraphicsManager* gm, const CKTRect& rectPlot) override;

    // The radius from the centre of the plot, less the room of the angle
    // axis' labels; a polygonal grid with an odd corner count grows the
    // radius and moves the centre so that the polygon fills the plot.
    void CalcAxisPos(const CKTRect& rectPlot, BOOL keepPrevious = FALSE) override;
    // The labels beside the radius: past the plot's far side (high) or
    // beside the line (low, or in data-table mode).
    void CalcLabelsRect(const CKTRect& rectPlot) override;

    BOOL m_bRadialGridCircles = 1;  // circles, else polygons

private:
    void DrawRadialGridLines(CKTGraphicsManager* gm, BOOL major);
};
