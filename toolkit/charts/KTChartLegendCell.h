// One cell of a stand-alone legend's entry: the series key, the series or
// data point label, the chart's title, or (in derived cells) anything. The
// cell takes its look from the series' format, the chart and its theme.
#pragma once

#include <afx.h>

#include "toolkit/charts/DAVIChartLegendCellFormat.h"
#include "toolkit/core/KTGeometryTypes.h"

class CKTChartLegendEntry;
class CKTChartSeries;
class CKTChartVisualObject;
class CKTGraphicsManager;

class CKTChartLegendCell : public CObject {
    DECLARE_DYNCREATE(CKTChartLegendCell)

public:
    enum CellType { kKey = 0, kLabel = 1, kChartName = 2, kCustom = 3 };

    // A custom cell (type 3) without chart or series.
    CKTChartLegendCell();
    CKTChartLegendCell(CKTChartVisualObject* chart, CKTChartSeries* series, int dataPointIndex, int cellType);
    ~CKTChartLegendCell() override;
    CKTChartLegendCell(const CKTChartLegendCell&) = delete;
    CKTChartLegendCell& operator=(const CKTChartLegendCell&) = delete;

    virtual void SetScaleRatio(const CKTSize& ratio);
    // Draws the cell in the rectangle, which it keeps for hit testing.
    virtual void OnDraw(CKTGraphicsManager* gm, const CKTRect& rect);
    // The content measured by type, plus the scaled padding on both sides.
    virtual CKTSize CalcSize(CKTGraphicsManager* gm);
    virtual CKTSize GetSize() const { return m_szCell; }
    // The look (and a label's text) from the series, else from the chart.
    virtual void UpdateFormat();
    virtual CKTSize CalcCustomSize(CKTGraphicsManager* gm);
    virtual void OnFillBackground(CKTGraphicsManager* gm, const CKTRect& rect);
    virtual void OnDrawCustom(CKTGraphicsManager* gm, const CKTRect& rect);
    // Hooks for derived cells: the legend hands them presses and releases.
    virtual void OnMouseDown(const CKTPoint&) {}
    virtual void OnMouseUp(const CKTPoint&) {}

    // Sets what the cell stands for (the legend does this for cells it makes
    // through a runtime class), without updating the format.
    void Init(CKTChartVisualObject* chart, CKTChartSeries* series, int dataPointIndex, int cellType);
    // The content rectangle inside a cell rectangle, by padding and alignment.
    CKTRect GetContentRect(const CKTRect& rect) const;
    void SetSize(const CKTSize& size) { m_szCell = size; }

    DAVIChartLegendCellFormat m_cellFormat;
    int m_cellType = kCustom;
    CKTChartVisualObject* m_pChart = nullptr;  // not owned
    CKTChartSeries* m_pSeries = nullptr;       // not owned
    int m_nDataPointIndex = -1;
    CKTChartLegendEntry* m_pParentEntry = nullptr;
    CKTSize m_szCell;
    CKTSize m_szCellContent;
    CString m_strCellText;
    CKTRect m_rectCell;  // as last drawn (scroll offset included)

private:
    void ResetCell();
    void UpdateFromSeries();
    void UpdateFromChart();
};
