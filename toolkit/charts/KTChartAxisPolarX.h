// The angular axis of polar charts: degrees around the centre, 0 to 360.
#pragma once

#include "toolkit/charts/KTChartAxisX.h"

class CKTChartAxisPolarX : public CKTChartAxisX {
    DECLARE_DYNCREATE(CKTChartAxisPolarX)

public:
    CKTChartAxisPolarX();
    CKTChartAxisPolarX(int axisID, int defaultPosition, CKTChartVisualObject* chart);

    void CommonInit() override;
    // Degrees: 15 unless fixed on a value axis, 0 to 360; categories: one
    // per point.
    void CalcMajorMinorUnits(CDC* dc, int unitsToDisplay = -1) override;
    void CalcMinMaxDisplayedValues(BOOL rangeBased, double headroom) override;
    BOOL SetMajorUnit(double unit, BOOL fixed) override;
    BOOL IsVertical() const override { return FALSE; }
    BOOL IsLogScale() const override { return FALSE; }
    // Never cut into scale parts.
    BOOL IsScaleBreakEnabled() const override { return FALSE; }
    BOOL IsFixedDisplayRange() const override { return FALSE; }
    BOOL IsFixedMinimumDisplayValue() const override { return FALSE; }
    BOOL IsFixedMaximumDisplayValue() const override { return FALSE; }
    BOOL CanZoom() const override { return FALSE; }
    BOOL IsDisplayDataBetweenTickMarks() const override { return !IsValueAxis(); }
    // The radial axis.
    CKTChartAxis* GetPerpendicularAxis() const override;
    CKTChartAxis* GetOppositeAxis() const override { return nullptr; }

    // The centre of the polar area (the radial axis' start, its end when
    // reversed) and the radius; 0 without a radial axis.
    double GetPolarCentre(CKTPoint& centre) const;
    // Moves the point by (dx, dy) scaled by the direction of the angle (radians).
    void MovePointByAngle(CKTPoint& point, double dx, double dy, double angle) const;
    // Degrees of a category (or of an X value step on a value axis).
    double GetCategoryAngle(int index) const;
    // Degrees on a value axis, the category index otherwise; no rounding.
    double ValueFromPoint(const CKTPoint& point, int rounding = 0) const override;
    double GetScreenAngle(double angle) const override;
    BOOL AreLabelsRotated() const override { return m_bRotateLabels; }

    // The circle with its ticks (only on a value axis whose radial axis
    // draws circles); no tick at the maximum, the minimum's angle again.
    void DrawAxis(CKTGraphicsManager* gm, const CKTRect& rectPlot) override;
    // Lines from the centre to the circle at each major (minor) angle;
    // without X values every category's angle, major lines only.
    void DrawMajorGridLines(CKTGraphicsManager* gm, const CKTRect& rectPlot) override;
    void DrawMinorGridLines(CKTGraphicsManager* gm, const CKTRect& rectPlot) override;
    // One label per major angle (per category without X values) around
    // the circle, no thinning.
    void DrawAxisLabels(CKTGraphicsManager* gm, const CKTRect& rectClip) override;
    void DrawPolarTickMark(CKTGraphicsManager* gm, double angle, const CKTPoint& centre, double radius, BOOL major);

    BOOL m_bRotateLabels = 0;
    BOOL m_bTickMarksWithGridFormat = 0;
    int m_nStartAnglePosition = 1;

private:
    BOOL HasCircularRadialAxis() const;
    void DrawAngleGridLines(CKTGraphicsManager* gm, BOOL major);
};
