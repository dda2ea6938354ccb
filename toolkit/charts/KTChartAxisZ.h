// The depth axis of 3-D charts; its labels are the series names.
#pragma once

#include "toolkit/charts/KTChartAxisX.h"

class CKTChartAxisZ : public CKTChartAxisX {
    DECLARE_DYNCREATE(CKTChartAxisZ)

public:
    CKTChartAxisZ();
    CKTChartAxisZ(int axisID, int defaultPosition, CKTChartVisualObject* chart);

    void CommonInit() override;
    int GetDimension() const override { return 2; }
    // Never cut into scale parts.
    BOOL IsScaleBreakEnabled() const override { return FALSE; }
    // Only in 3-D charts whose series have depth rows of their own.
    BOOL IsAxisVisible() const override;
    CKTChartAxis* GetPerpendicularAxis() const override;
    CKTChartAxis* GetOppositeAxis() const override { return nullptr; }
    // One interval when all series share a depth row; otherwise a category
    // per depth row (stacked series count their rows), or the Z values.
    BOOL CalcMinMaxValues() override;
    // Row n of a category depth axis is named after series n - 1.
    void GetDisplayedLabel(double value, CString& text) const override;
    // No labels to make room for when all series share one row.
    void CalcMaxLabelSize(CDC* dc) override;

protected:
    BOOL IsOnAxis(const CKTChartSeries* series) const override;

private:
    // The depth rows of the series on the axis: one per series, the
    // series stacked together sharing theirs.
    int DepthRowCount() const;

    BOOL m_bSeriesNamesAsLabels = 1;
};
