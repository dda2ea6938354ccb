// A chart series: its data points, its axes, its look and its colour index.
// This is the plain series that the chart makes until the series kinds
// exist; it owns its data points.
#pragma once

#include "platform/mfc/Array.h"
#include "toolkit/charts/DAVIChartFormatSeries.h"
#include "toolkit/charts/KTChartDataPoint.h"
#include "toolkit/visual/KTVisualDataObject.h"

class CKTBaseChartImpl;
class CKTChartAxis;
class CKTChartVisualObject;
struct DAVIChartHitInfo;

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

    // The renderer of the series' chart type; the series owns it and
    // deletes the one it replaces.
    CKTBaseChartImpl* GetChartImpl() const { return m_pChartImpl; }
    void SetChartImpl(CKTBaseChartImpl* impl);
    // The series' own hit test (through its renderer).
    BOOL HitTest(const CKTPoint& point, DAVIChartHitInfo* hit, DWORD kind) const;

    // Legend and data table.
    BOOL IsShownInLegend() const { return m_bVisible || m_bLegendVisible; }
    BOOL IsShownInDataTable() const { return (m_bVisible || m_bLegendVisible) && m_bIncludeInDataTable; }
    // Whether the legend lists the points (each point has its own colour).
    BOOL IsLegendListingPoints() const { return IsColorEachPoint(); }
    int GetLegendEntryCount() const { return IsLegendListingPoints() ? GetDataPointCount() : 1; }
    BOOL IsDataPointShownInLegend(int index) const;
    // The legend text of the series (pointIndex -1) or of a point: the
    // point's own label when it has one, else the series name.
    void GetLegendLabel(int pointIndex, CString& text) const;
    // The first and last point index (empty series: 0 and -1).
    int GetFirstPointIndex() const { return 0; }
    int GetLastPointIndex() const { return GetDataPointCount() - 1; }
    BOOL IsEmptyPoint(int index) const;
    // The screen position the renderer gave a point (its label anchor).
    CKTPoint GetPointScreenPosition(int index) const;
    void ClearScreenPositions();
    // Before the chart's layout pass; the series kinds prepare their own state.
    virtual void PrepareLayout() {}
    // Bar and box-plot kinds refresh their cluster data before each layout.
    virtual void RefreshClusterData() {}
    // Whether the series places its points itself (the chart then leaves
    // the data labels where they are).
    virtual BOOL HasCustomPoints() const { return FALSE; }
    // The format that applies to a point: its own, else the series'.
    const DAVIChartFormatSeries& GetEffectiveFormat(int index) const;
    // The distance of a point's data label from the point, scaled.
    double GetDataLabelDistance(int index) const;
    BOOL IsAnimating() const { return m_bAnimationRunning; }

    CString m_strName;
    BOOL m_bVisible = 1;
    BOOL m_bVaryColors = 0;
    BOOL m_bSuppressVaryColors = 0;
    int m_nColorIndex = 0;
    int m_nCategory = 1;
    int m_nType = 1;
    DAVIChartFormatSeries m_format;
    BOOL m_bLegendVisible = 0;       // listed (legend, data table) while hidden
    BOOL m_bIncludeInDataTable = 1;
    double m_dblLegendKeyToLabelDistance = 4.0;  // times the horizontal scale
    CKTRect m_rectLegendKey;
    CKTRect m_rectLegendLabel;
    int m_nStackGroupId = 0;
    int m_nClusterIndex = 0;
    BOOL m_bDrawFirst = 0;
    // Animation: style 3 fades in, 4 grows from the left, 5 from the right;
    // the progress runs from 0 to 1.
    int m_nAnimationStyle = 0;
    BOOL m_bAnimationRunning = 0;
    double m_dblAnimationValue = 1.0;

private:
    CKTChartValue Extreme(int dimension, BOOL positiveOnly, bool maximum) const;

    CKTChartVisualObject* m_pChart = nullptr;  // owner, not owned
    CArray<CKTChartDataPoint*, CKTChartDataPoint*> m_arDataPoints;  // owned
    CKTChartAxis* m_pAxes[3] = {nullptr, nullptr, nullptr};         // not owned
    CKTBaseChartImpl* m_pChartImpl = nullptr;                       // owned
};
