// A box plot series: its own values are the medians; four child series
// hold the quartiles (a range), the whisker range (a range), the means and
// the notch (a range). Boxes take places in clusters like bars. Every
// way of making the series gives it its four children.
#pragma once

#include "toolkit/charts/KTBaseChartMultiSeries.h"

class CKTChartBoxPlotSeries : public CKTBaseChartMultiSeries {
    DECLARE_DYNCREATE(CKTChartBoxPlotSeries)

public:
    static constexpr int kBoxPlotType = 27;
    enum Child { kQuartiles = 0, kRange = 1, kMean = 2, kNotch = 3 };

    CKTChartBoxPlotSeries();
    explicit CKTChartBoxPlotSeries(CKTChartVisualObject* chart, int type = 0);

    void RefreshClusterData() override { CalcClusterSize(); }
    // The base copy, the own settings and every child's data.
    void CopyFrom(const CKTChartSeries& source) override;
    virtual void CalcClusterSize();
    int GetClusterSize() const { return m_nClusterSize; }
    BOOL IsClustered() const { return !m_bCustomWidth && !m_bCustomOffset; }
    double GetDefaultShadowAngle() const override;
    // Legend entries name the categories.
    DWORD GetDefaultLegendContent() const override { return 2; }
    CKTChartSeries* GetChild(Child child) const { return GetChildSeries(child); }

    BOOL m_bCustomWidth = 0;
    int m_nWidthPercent = 50;
    BOOL m_bCustomOffset = 0;
    int m_nOffsetPercent = 0;
    int m_nCapPercent = 50;    // of the box width; 0 no caps
    int m_nNotchPercent = 25;  // of the box width on each side; 0 no notch

private:
    void InitBoxPlot(CKTChartVisualObject* chart);

    int m_nClusterSize = 0;
};
