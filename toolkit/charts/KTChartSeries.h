// A chart series: its data points, its axes, its look and its colour index.
// This is the plain series that the chart makes until the series kinds
// exist; it owns its data points.
#pragma once

#include "platform/mfc/Array.h"
#include "toolkit/charts/DAVIChartFormatSeries.h"
#include "toolkit/charts/KTChartDataPoint.h"
#include "toolkit/visual/KTVisualDataObject.h"

class CKTChartAxis;
class CKTChartVisualObject;

class CKTChartSeries : public CKTVisualDataObject {
    DECLARE_DYNCREATE(CKTChartSeries)

public:
    // Points beyond this count are refused.
    static constexpr int kMaxDataPoints = 50000000;

    CKTChartSeries() = default;
    CKTChartSeries(CKTChartVisualObject* chart, int category, int type);
    ~CKTChartSeries() override;

    int GetDataPointCount() const { return static_cast<int>(m_arDataPoints.GetSize()); }
    CKTChartDataPoint* GetDataPoint(int index) const;
    // Adds a point (owned from now on); -1 and the point deleted beyond the cap.
    int AddDataPoint(CKTChartDataPoint* point);
    int AddDataPoint(double value);
    void RemoveAllDataPoints();

    // The smallest and largest finite value of a dimension (0 value, 1 X,
    // 2 Z) over the points; empty when there is none. With positiveOnly
    // (logarithmic axes) values at or below 0 are gaps.
    CKTChartValue GetMinValue(int dimension, BOOL positiveOnly = FALSE) const;
    CKTChartValue GetMaxValue(int dimension, BOOL positiveOnly = FALSE) const;

    void GetName(CString& name) const { name = m_strName; }
    BOOL IsColorEachPoint() const { return m_bVaryColors && !m_bSuppressVaryColors; }
    BOOL IsShown() const { return m_bVisible; }
    // The axis of a dimension (0 X, 1 Y, 2 Z).
    CKTChartAxis* GetAxis(int index) const;
    void SetAxes(CKTChartAxis* x, CKTChartAxis* y, CKTChartAxis* z);
    void BindToDefaultAxes();
    CKTChartVisualObject* GetChart() const { return m_pChart; }
    void SetChart(CKTChartVisualObject* chart) { m_pChart = chart; }

    CString m_strName;
    BOOL m_bVisible = 1;
    BOOL m_bVaryColors = 0;
    BOOL m_bSuppressVaryColors = 0;
    int m_nColorIndex = 0;
    int m_nCategory = 1;
    int m_nType = 1;
    DAVIChartFormatSeries m_format;

private:
    CKTChartValue Extreme(int dimension, BOOL positiveOnly, bool maximum) const;

    CKTChartVisualObject* m_pChart = nullptr;  // owner, not owned
    CArray<CKTChartDataPoint*, CKTChartDataPoint*> m_arDataPoints;  // owned
    CKTChartAxis* m_pAxes[3] = {nullptr, nullptr, nullptr};         // not owned
};
