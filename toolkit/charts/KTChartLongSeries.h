// A series of very many points: its values live in two plain arrays (Y
// and X by index) and its screen form is one list of points, reduced to at
// most two points per pixel column of the X axis (or, as a scatter, to the
// distinct pixels of the cloud). No point objects, rectangles or labels.
#pragma once

#include <vector>

#include "toolkit/charts/KTChartSeries.h"

class CKTChartLongSeries : public CKTChartSeries {
    DECLARE_DYNCREATE(CKTChartLongSeries)

public:
    CKTChartLongSeries();
    // Room for capacity points from the start.
    CKTChartLongSeries(CKTChartVisualObject* chart, int capacity, int growBy);

    int GetDataPointCount() const override { return m_nPointCount; }
    // A point filled from the arrays, valid until the next call; null at
    // or past the point count.
    CKTChartDataPoint* GetDataPointAt(int index) const override;
    int FindDataPointIndex(const CKTChartDataPoint*) const override { return -1; }
    CKTChartValue GetValue(int index, int component) const override;
    CKTChartValue GetDisplayValue(int index, int component) const override { return GetValue(index, component); }
    BOOL SetValue(int index, const CKTChartValue& value, int component) override;
    // Reads the point's Y and X (the new index without one) and deletes it.
    int AddDataPoint(CKTChartDataPoint* point) override;
    using CKTChartSeries::AddDataPoint;
    int AddEmptyDataPoint(double, DWORD_PTR = 0, const DAVIChartFormatSeries* = nullptr) override { return -1; }
    int AddEmptyDataPoint(DWORD_PTR = 0, const DAVIChartFormatSeries* = nullptr) override { return -1; }
    int AddEmptyDataPoint(const CString&, DWORD_PTR = 0, const DAVIChartFormatSeries* = nullptr) override
    {
        return -1;
    }
    void AddDataPoints(const std::vector<double>& y, const std::vector<double>* x = nullptr,
                       const std::vector<double>* size = nullptr, BOOL recalc = TRUE) override;
    void AddDataPointsOptimized(const std::vector<double>& y, const std::vector<double>* x = nullptr,
                                const std::vector<double>* size = nullptr, BOOL recalc = TRUE) override;
    // Removes a run (cut to the points) and folds the ranges again.
    void RemoveDataPoints(int first, int count, BOOL freeExtra = FALSE) override;
    void RemoveAllDataPoints() override;
    // Copies a run to another place (growing); the source stays.
    void MoveDataPoints(int first, int destination, int count) override;
    BOOL IsDataPointEmpty(int index) const override;
    BOOL HasXValues() const override { return m_bHasX; }
    void RecalcMinMaxValues() override;
    void RecalcScreenPositions(const CKTRect& rectPlot) override;
    void UpdateAxisCategories() override {}
    BOOL HasShadow() const override { return FALSE; }
    BOOL CanAnimateValues() const override { return FALSE; }
    // Long data keep one colour: points have no colour indexes of their own.
    BOOL IsColorEachPoint() const override { return FALSE; }
    int GetDefaultFillGradientType() const override { return 0; }

    virtual void SetDataPoint(double y, double x, int index);
    const CKTPointsArray& GetScreenPoints() const { return m_arScreenPoints; }
    // The reduced point nearest to a position along the X axis (as a
    // scatter: nearest in the plane) and its values.
    BOOL FindNearestPoint(const CKTPoint& point, CKTPoint& nearest, double& x, double& y) const;
    int GetVisibleFirst() const { return m_nFirst; }
    int GetVisibleLast() const { return m_nLast; }

    BOOL m_bCompactReduction = 0;
    BOOL m_bMergeByColumn = 1;
    BOOL m_bScatter = 0;
    double m_dblScatterSize = 0.0;
    // A column's value in compact line reduction: 0 the larger screen
    // coordinate, 1 the smaller (swapped on a reversed Y axis), 2 the middle
    // of its extremes, 3 the mean of its points.
    int m_nColumnValue = 2;

protected:
    void Store(double y, double x, int index);
    void Fold(double value, int component);
    std::vector<double> m_arX;
    std::vector<double> m_arY;
    int m_nPointCount = 0;

private:
    struct Column;
    void CalcVisibleRange();
    void ReduceScatter(std::vector<Column>& columns, double origin, int lastColumn, const CKTRect& rectPlot);
    void ReduceLine(std::vector<Column>& columns, double origin, int lastColumn);
    void OutputLine(const std::vector<Column>& columns, int columnCount);

    CKTPointsArray m_arScreenPoints;
    mutable CKTChartDataPoint m_scratch;
    BOOL m_bHasX = 0;
    int m_nFirst = 0;
    int m_nLast = 0;
};
