// A ternary series: three parts of a whole per point (components 0, 3 and
// 4), placed by the chart's ternary axes (ids 8, 9 and 10) and reported
// as percentages. Every point has its own colour and legend entry; a
// point without parts has no screen point and leaves the legend while it
// stays empty, whatever the program's own legend flag says.
#pragma once

#include <vector>

#include "toolkit/charts/KTChartLineSeries.h"

class CKTChartTernarySeries : public CKTChartLineSeries {
    DECLARE_DYNCREATE(CKTChartTernarySeries)

public:
    static constexpr int kTernaryType = 20;
    static constexpr int kPartB = 3;
    static constexpr int kPartC = 4;

    CKTChartTernarySeries();
    explicit CKTChartTernarySeries(CKTChartVisualObject* chart, int type = 0);

    void RecalcScreenPositions(const CKTRect& rectPlot) override;
    void UpdateMinMaxValue(const CKTChartValue& value, int component, int index) override;
    BOOL IsDataPointShownInLegend(int index) const override;

    // A part's share of the point's whole in percent (absolute values).
    double GetComponentPercent(int index, int component) const;
    CKTChartValue GetMinPercent(int component) const;
    CKTChartValue GetMaxPercent(int component) const;
    // Whether the point has none of its three parts.
    BOOL HasNoParts(int index) const;
    // The label text for the content bits (name 1, category 2, part values
    // 4, 0x40, 0x80, their percentages 8, 0x100, 0x200; content 0 shows
    // the category and the three percentages).
    BOOL GetDataLabelText(int index, DWORD content, CString& text) const override;
    // Legend entries show the category and the three percentages.
    DWORD GetDefaultLegendContent() const override { return 0x30A; }
    // The ternary axis' point of the value list; none without the axis.
    CKTPoint ValuesToScreenPoint(const std::vector<CKTChartValue>& values, int index,
                                 BOOL* failed = nullptr) const override;
    // The chart's three ternary axes.
    void BindToAxes(BOOL primary) override;
    BOOL GetTooltip(int index, CString& title, CString& text) const override;

    BOOL m_bShowPercentages = 1;

private:
    void ResetTernaryOptions();
    void UpdatePercentRange(double percent, int component);

    std::vector<CKTChartValue> m_arMinPercents;
    std::vector<CKTChartValue> m_arMaxPercents;
};
