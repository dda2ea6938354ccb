// Stock series: the open values in the stock series itself and the high,
// low and close values in three component series it owns. Drawn as
// open-high-low-close bars, high-low-close bars, candles, or a line
// through one of the values.
#pragma once

#include "toolkit/charts/DAVIChartFormatArea.h"
#include "toolkit/charts/DAVIChartStrokeFormat.h"
#include "toolkit/charts/KTBaseChartMultiSeries.h"

class CKTChartStockSeries;

// One stock record; all four prices 0 reads as empty.
struct CKTChartStockData {
    double open = 0.0;
    double high = 0.0;
    double low = 0.0;
    double close = 0.0;
    double x = 0.0;
    BOOL IsEmpty() const { return open == 0.0 && high == 0.0 && low == 0.0 && close == 0.0; }
};

// A component of a stock series: which price it carries and whose it is.
class CKTBaseChartStockSeries : public CKTBaseChartMultiSeries {
    DECLARE_DYNCREATE(CKTBaseChartStockSeries)

public:
    // How a stock series is drawn.
    enum Kind { kBars = 0, kCandles = 1, kLineOpen = 2, kLineHigh = 3, kLineLow = 4, kLineClose = 5, kLineCustom = 6,
                kBarsHLC = 7 };
    // The price a series carries.
    enum Component { kNone = 0, kOpen = 1, kHigh = 2, kLow = 3, kClose = 4 };

    CKTBaseChartStockSeries();
    CKTBaseChartStockSeries(CKTChartVisualObject* chart, int kind);

    // Stock series wipe in from the left; the wipes grow along X.
    int GetDefaultAnimationStyle() const override { return CanAnimateValues() ? 4 : 1; }
    int GetDefaultAnimatedComponent(int style) const override
    {
        return style == 4 || style == 5 ? CHART_VALUE_X : CHART_VALUE_Y;
    }

    BOOL m_bMain = 0;
    int m_nKind = kBars;
    int m_nComponent = kNone;
    CKTChartStockSeries* m_pOwner = nullptr;  // not owned
};

class CKTChartStockSeries : public CKTBaseChartStockSeries {
    DECLARE_DYNCREATE(CKTChartStockSeries)

public:
    static constexpr int kStockType = 12;
    // The value a custom line kind draws at an index (empty: no point).
    using CustomValueCallback = CKTChartValue (*)(int index, const CKTChartStockSeries* series);

    CKTChartStockSeries();
    CKTChartStockSeries(CKTChartVisualObject* chart, int kind);

    // The high (0), low (1) or close (2) component.
    CKTBaseChartStockSeries* GetStockComponent(int index) const;
    // Appends one record as a point of every component; its index.
    int AddStockData(const CKTChartStockData& record);
    // The record at an index built from the four components.
    CKTChartStockData GetStockData(int index) const;
    BOOL HasXValues() const override { return TRUE; }
    // The falling candles' and bars' formats take the scale too.
    void OnFormatsScaleChanged(const CKTSize& scale) override;
    // A custom line kind puts its line's points in place of the open ones.
    void RecalcScreenPositions(const CKTRect& rectPlot) override;
    // The callback's value at an index; empty without callback.
    CKTChartValue GetCustomValue(int index) const;
    void SetAxis(CKTChartAxis* axis, int index) override;
    // The stock buffer is never prefilled.
    BOOL EnableDataBuffer(BOOL enable, int size = 0, BOOL fillFirst = FALSE, BOOL prefill = FALSE,
                          double prefillValue = 0.0) override;
    // "Time: ...\nOpen: ...\nHigh: ...\nLow: ...\nClose: ..." with four decimals.
    BOOL GetTooltip(int index, CString& title, CString& text) const override;
    // Whether the kind is drawn as a line through one value.
    BOOL IsLineKind() const { return m_nKind >= kLineOpen && m_nKind <= kLineCustom; }
    // The series whose screen points a line kind follows.
    const CKTChartSeries* GetLineSeries() const;
    // Half the width of a bar tick or candle body in pixels.
    double GetHalfWidth() const;

    int m_nBarWidthPercent = 50;
    DAVIChartFormatArea m_downFormat;        // falling candles
    DAVIChartStrokeFormat m_downLineFormat;  // falling bars
    CustomValueCallback m_pfnCustomValue = nullptr;

private:
    void InitStock();
};
