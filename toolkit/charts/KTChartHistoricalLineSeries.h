// A fixed window of the latest values: X runs over the indexes 0 .. length
// - 1 and each new value drops the oldest one.
#pragma once

#include "toolkit/charts/KTChartLongSeries.h"

class CKTChartHistoricalLineSeries : public CKTChartLongSeries {
    DECLARE_DYNCREATE(CKTChartHistoricalLineSeries)

public:
    CKTChartHistoricalLineSeries();
    // A window of length values, each fillValue (a length below 1 keeps one value).
    CKTChartHistoricalLineSeries(CKTChartVisualObject* chart, int length, double fillValue);

    // Sizes the window (below 1: refused); with fill every value becomes fillValue.
    BOOL SetHistorySize(int length, BOOL fill, double fillValue);
    // Drops the oldest value and puts y last.
    virtual void AddValue(double y, BOOL redraw);
    double GetTimeScale() const override { return m_dblTimeScale; }

    // X and the index are ignored: the value goes last.
    void SetDataPoint(double y, double x, int index) override;
    int AddDataPoint(CKTChartDataPoint* point) override;
    using CKTChartLongSeries::AddDataPoint;
    void AddDataPoints(const std::vector<double>& y, const std::vector<double>* x = nullptr,
                       const std::vector<double>* size = nullptr, BOOL recalc = TRUE) override;
    void RemoveAllDataPoints() override;
    BOOL EnableDataBuffer(BOOL enable, int size = 0, BOOL fillFirst = FALSE, BOOL prefill = FALSE,
                          double prefillValue = 0.0) override;
    void SetAxis(CKTChartAxis* axis, int index) override;
    // The X axis shows the window: whole steps of the index interval width
    // (unless it has a fixed width of its own or the width is -1), scrolling
    // over the window's length.
    void SetAxes(CKTChartAxis* x, CKTChartAxis* y, CKTChartAxis* z) override;

    double m_dblTimeScale = 1.0;
    double m_dblFillValue = 0.0;
    BOOL m_bFill = 1;

private:
    static constexpr int kWindowDisplayKind = 4;  // the X axis shows a window of values

    void ResetHistoricalOptions();
};
