// One side of the triangle of a ternary chart: a component from 0 to 100
// percent.
#pragma once

#include "toolkit/charts/KTChartAxis.h"

class CKTChartTernaryAxis : public CKTChartAxis {
    DECLARE_DYNCREATE(CKTChartTernaryAxis)

public:
    CKTChartTernaryAxis();
    CKTChartTernaryAxis(int axisID, int defaultPosition, CKTChartVisualObject* chart);

    void CommonInit() override;
    BOOL IsVertical() const override { return FALSE; }
    // Never cut into scale parts.
    BOOL IsScaleBreakEnabled() const override { return FALSE; }
    // The triangle inside the plot rectangle, less the room for names and
    // labels, and this side's line on it.
    void CalcAxisPos(const CKTRect& rectPlot, BOOL keepPrevious = FALSE) override;
    // First only the name's size; finally its place at this side's corner
    // of the triangle (or beside the side's middle with placement 1).
    void CalcNameRect(CDC* dc, CKTRect& rectPlot, const CKTRect& rectArea, BOOL final) override;
    BOOL CalcMinMaxValues() override;
    void CalcMinMaxDisplayedValues(BOOL rangeBased, double headroom) override;
    void GetDisplayedLabel(double value, CString& text) const override;
    // The component of this side (percent) at a point of the triangle.
    double ValueFromPoint(const CKTPoint& point, int rounding = 0) const override;
    // The point of the components (first, fourth and fifth values; their
    // sum is the whole); (0, 0) without a chart or with a zero sum.
    CKTPoint TernaryValueToPoint(const double* values, int count) const;
    // Ticks along the side, then the side line; one label per major value
    // (the labels rectangle becomes their union); lines of constant
    // component, the minor ones skipping major positions while those show.
    // A ternary side draws no bands.
    void DrawAxis(CKTGraphicsManager* gm, const CKTRect& rectPlot) override;
    void DrawAxisLabels(CKTGraphicsManager* gm, const CKTRect& rectClip) override;
    void DrawMajorGridLines(CKTGraphicsManager* gm, const CKTRect& rectPlot) override;
    void DrawMinorGridLines(CKTGraphicsManager* gm, const CKTRect& rectPlot) override;
    void DrawInterlacedBands(CKTGraphicsManager*, const CKTRect&) override {}
    // The line where this side's component is s.
    virtual void DrawTernaryGridLine(CKTGraphicsManager* gm, double s, BOOL major);
    // The point where this side's component is own, its partner's partner
    // and the third's third.
    CKTPoint ComponentPoint(double own, double partner, double third) const;
    virtual double GetSideLength() const { return m_dblTriangleRight - m_dblTriangleLeft; }

    double m_dblTriangleLeft = 0.0;
    double m_dblTriangleRight = 0.0;
    double m_dblTriangleTop = 0.0;
    double m_dblTriangleBottom = 0.0;
    double m_dblLabelAngle = 0.0;  // radians
    double m_dblSlope = 0.0;
    double m_dblIntercept = 0.0;
    int m_nLabelMode = 0;  // 0 value, 1 "value/rest", 2 fraction
    int m_nNamePlacement = 0;

private:
    BOOL CanDrawTernary() const;
};
