// Error bars of a series (its parent): for each parent point a point whose
// component 0 is the lower and component 3 the upper end of the bar, in
// value units. A formula over the parent computes them; the bars share the
// parent's X positions and axes and are drawn by the line renderer.
#pragma once

#include "toolkit/charts/KTChartSeries.h"

class CKTChartErrorBarsSeries : public CKTChartSeries {
    DECLARE_DYNCREATE(CKTChartErrorBarsSeries)

public:
    // Direction flags: 1 the upper bar, 2 the lower bar, 4 end caps.
    enum { kUpper = 1, kLower = 2, kCaps = 4, kAll = 7 };

    CKTChartErrorBarsSeries();
    explicit CKTChartErrorBarsSeries(CKTChartVisualObject* chart);

    int GetDirections() const { return m_nDirections; }
    // -1 stands for all parts.
    void SetDirections(int directions) { m_nDirections = directions == -1 ? kAll : directions; }
    // When the formula sets it, the parent's bars start from this value.
    CKTChartDataPoint& GetReferencePoint() { return m_referencePoint; }
    const CKTChartDataPoint& GetReferencePoint() const { return m_referencePoint; }
    // Replaces the points by those a copy of the formula computes.
    void SetErrorFormula(const CKTChartBaseFormula& formula, BOOL redraw);
    // The formula computes the points again (the parent's data changed).
    void Recalculate();

    CKTChartValue GetValue(int index, int component) const override;
    void UpdateMinMaxValue(const CKTChartValue& value, int component, int index) override;
    void RecalcMinMaxValues() override;
    void RecalcScreenPositions(const CKTRect& rectPlot) override;
    CKTBaseChartImpl* CreateChartImpl(int type) override;
    void AnimateValues(double factor, BOOL reset) override;
    BOOL HasShadow() const override { return FALSE; }

private:
    void ResetErrorBarsOptions();

    int m_nDirections = kAll;
    CKTChartDataPoint m_referencePoint;
};
