// An area series: the region between its line and a baseline at its
// origin value, or between its upper and lower values when stacked or a
// range. In a 3-D area chart it keeps the lowest negative main value as
// the base its slabs start from.
#pragma once

#include "toolkit/charts/KTChartSeries.h"

class CKTChartAreaSeries : public CKTChartSeries {
    DECLARE_DYNCREATE(CKTChartAreaSeries)

public:
    CKTChartAreaSeries();
    CKTChartAreaSeries(CKTChartVisualObject* chart, int category, int type);

    using CKTChartSeries::AddDataPoint;
    int AddDataPoint(CKTChartDataPoint* point) override;
    BOOL SetValue(int index, const CKTChartValue& value, int component) override;
    void RecalcMinMaxValues() override;
    void ResetMinMaxValues() override;
    void RemoveAllDataPoints() override;
    void RemoveDataPoints(int first, int count, BOOL freeExtra = FALSE) override;

    const CKTChartValue& GetBaseValue3D() const { return m_baseValue3D; }
    double GetDefaultShadowAngle() const override { return 45.0; }
    int GetDefaultAnimationStyle() const override { return m_nCategory == 24 ? 2 : 4; }

    double m_dblOrigin = 0.0;  // the value the baseline stands at

private:
    BOOL KeepsBaseValue() const;
    void FoldBaseValue(const CKTChartValue& value);

    CKTChartValue m_baseValue3D;
};
