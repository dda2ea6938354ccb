// A series made of child series (box plot, stock): it owns its children
// and passes the range, layout, axis and empty-point operations on to
// them, so that the chart sees one series.
#pragma once

#include <vector>

#include "toolkit/charts/KTChartSeries.h"

class CKTBaseChartMultiSeries : public CKTChartSeries {
    DECLARE_DYNCREATE(CKTBaseChartMultiSeries)

public:
    CKTBaseChartMultiSeries() = default;
    CKTBaseChartMultiSeries(CKTChartVisualObject* chart, int category, int type);
    ~CKTBaseChartMultiSeries() override;

    // Takes ownership; -1 for no child.
    int AddChildSeries(CKTChartSeries* child);
    CKTChartSeries* GetChildSeries(int index) const;
    int GetChildCount() const { return static_cast<int>(m_arChildren.size()); }

    void RecalcMinMaxValues() override;
    void ResetMinMaxValues() override;
    // Components other than 1 fold in the shown children's ranges.
    CKTChartValue GetMinValue(int component) const override;
    CKTChartValue GetMaxValue(int component) const override;
    void RecalcScreenPositions(const CKTRect& rectPlot) override;
    // Only the series that stands in the chart by itself folds by its
    // grouping; its components fold their own values plainly.
    void UpdateMinMaxValue(const CKTChartValue& value, int component, int index) override;
    // The children's formats take the scale with the series'.
    void OnFormatsScaleChanged(const CKTSize& scale) override;
    // Every child and the series itself are asked before any starts, so a
    // refusal leaves them all still.
    BOOL StartValueAnimation(double seconds, int style, int transition, int component = -1) override;
    void SetAxis(CKTChartAxis* axis, int index) override;
    void SetIgnoreEmptyValues(int mode, BOOL recalc = TRUE) override;
    // The children take the same buffer (never prefilled); the X axis
    // keeps indexing this series.
    BOOL EnableDataBuffer(BOOL enable, int size = 0, BOOL fillFirst = FALSE, BOOL prefill = FALSE,
                          double prefillValue = 0.0) override;
    // Every child's point array takes the size, then this series'.
    void SetDataPointArraySize(int size) override;
    // A series that stands in the chart indexes its X axis; a component
    // and the children only take the mode.
    void SetIndexMode(BOOL indexMode) override;
    using CKTChartSeries::AddEmptyDataPoint;
    int AddEmptyDataPoint(double x, DWORD_PTR userData = 0, const DAVIChartFormatSeries* format = nullptr) override;
    int AddEmptyDataPoint(DWORD_PTR userData = 0, const DAVIChartFormatSeries* format = nullptr) override;

    BOOL m_bPrimary = 0;  // stands in the chart by itself

private:
    std::vector<CKTChartSeries*> m_arChildren;  // owned
};
