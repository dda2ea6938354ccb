// A bubble series: each point a circle at its X and Y values whose size
// shows its size value (component 3), the largest at 95 % of the smaller
// axis step (times the bubble scale). Screen point 0 is the centre,
// screen point 1 holds the size in x and y.
#pragma once

#include "toolkit/charts/KTChartSeries.h"

class CKTChartBubbleSeries : public CKTChartSeries {
    DECLARE_DYNCREATE(CKTChartBubbleSeries)

public:
    CKTChartBubbleSeries();
    explicit CKTChartBubbleSeries(CKTChartVisualObject* chart, int type = 0);

    // Sizes fold by their absolute value; negative ones not at all while skipped.
    void UpdateMinMaxValue(const CKTChartValue& value, int component, int index) override;
    void RecalcScreenPositions(const CKTRect& rectPlot) override;
    // Bubbles never use optimized storage.
    void AddDataPointsOptimized(const std::vector<double>& y, const std::vector<double>* x = nullptr,
                                const std::vector<double>* size = nullptr, BOOL recalc = TRUE) override;
    BOOL ClipsToAxisRange() const override { return FALSE; }
    BOOL IsDataPointShownInLegend(int index) const override;
    BOOL IsNegativeSkipped() const override { return m_bSkipNegative; }
    // Legend entries name the categories; labels show the sizes.
    DWORD GetDefaultLegendContent() const override { return 2; }
    int GetDefaultFillGradientType() const override { return 8; }
    // The wipes grow along X, the other styles grow the bubbles.
    int GetDefaultAnimatedComponent(int style) const override;
    void OnAnimationValueChanged(double previous, double current) override;
    // The pixels of one unit along an axis; 0 while its unit is not positive.
    static double GetAxisStep(const CKTChartAxis* axis);

    double m_dblScale = 100.0;  // percent

private:
    void InitBubble();
};
