// A bar series: one rectangle per point from the base line to its value,
// side by side with the other bar series of its X axis (a cluster) or on
// one place per stack group. A series with its own width or offset stands
// apart from the clusters. Bars may be drawn as pyramids.
#pragma once

#include "toolkit/charts/KTChartSeries.h"

class CKTChartBarSeries : public CKTChartSeries {
    DECLARE_DYNCREATE(CKTChartBarSeries)

public:
    // 0 rectangles, 1 every bar (or stack) narrows to a point, 2 slices of
    // one pyramid whose tip is the extreme value of the value axis.
    enum BarShape { kRectangle = 0, kPyramid = 1, kPyramidCut = 2 };

    CKTChartBarSeries();
    CKTChartBarSeries(CKTChartVisualObject* chart, int category, int type);

    // Copies the base data, then the own width and offset settings of a bar source.
    void CopyFrom(const CKTChartSeries& source) override;
    // Binds the axis and turns it to the bars' direction.
    void SetAxis(CKTChartAxis* axis, int index) override;
    void RefreshClusterData() override { CalcClusterSize(); }

    // The number of bar places per category this series shares.
    virtual void CalcClusterSize();
    int GetClusterSize() const { return m_nClusterSize; }
    // The shape as set, or as drawn (effective): a range bar is a
    // rectangle; a rectangle stack takes the largest shape of its group.
    int GetBarShape(BOOL effective) const;
    void SetBarShape(int shape) { m_nBarShape = shape < kRectangle || shape > kPyramidCut ? kRectangle : shape; }
    int GetDefaultFillGradientType() const override;
    // Legend texts name the category.
    DWORD GetDefaultLegendContent() const override { return 2; }
    // Range bars grow their length (the size component).
    int GetDefaultAnimatedComponent(int style) const override;
    double GetDefaultShadowAngle() const override;
    // Whether the series takes part in a cluster (no own width or offset).
    BOOL IsClustered() const { return !m_bCustomWidth && !m_bCustomOffset; }
    // Whether it uses the axis as any of its axes.
    BOOL UsesAxis(const CKTChartAxis* axis) const;

    BOOL m_bCustomWidth = 0;
    int m_nWidthPercent = 50;    // of the category width, with the own width
    BOOL m_bCustomOffset = 0;
    int m_nOffsetPercent = 0;    // of half the category width, with the own offset

private:
    void InitBar();

    int m_nClusterSize = 0;
    int m_nBarShape = kRectangle;
};
