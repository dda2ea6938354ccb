// One entry of a stand-alone legend: a row of cells in the vertical layout
// (the cells form the table's columns), a column in the horizontal one.
#pragma once

#include <afx.h>

#include <vector>

#include "toolkit/core/KTGeometryTypes.h"

class CKTChartLegendCell;
class CKTChartLegendVisualObject;
class CKTGraphicsManager;

class CKTChartLegendEntry : public CObject {
public:
    CKTChartLegendEntry() = default;
    ~CKTChartLegendEntry() override;
    CKTChartLegendEntry(const CKTChartLegendEntry&) = delete;
    CKTChartLegendEntry& operator=(const CKTChartLegendEntry&) = delete;

    virtual void SetScaleRatio(const CKTSize& ratio);
    // The cells from the rectangle's left, by column (vertical layout) or
    // by their own widths (horizontal layout).
    virtual void OnDraw(CKTGraphicsManager* gm, const CKTRect& rect);
    virtual void OnDrawGridLines(CKTGraphicsManager* gm, const CKTRect& rect);
    // Sum of the cell widths and the tallest cell; 0 x 0 (size kept) without a manager.
    virtual CKTSize CalcSize(CKTGraphicsManager* gm);
    virtual CKTSize GetSize() const { return m_szEntry; }

    // Appends the cell (owned from now on); a custom cell takes its format then.
    void AddCell(CKTChartLegendCell* cell);
    int GetCellCount() const { return static_cast<int>(m_lstCells.size()); }
    CKTChartLegendCell* GetCell(int index) const;
    double GetCellWidth(int index) const;
    CKTChartLegendCell* FindCell(const CKTPoint& point) const;
    // Sizes the cells to the legend's columns (a short entry's last cell
    // spans the rest) or to their own widths, at the entry's height.
    void LayoutCells();
    void SetHeight(double height) { m_szEntry.cy = height; }

    std::vector<CKTChartLegendCell*> m_lstCells;  // owned
    CKTSize m_szEntry;
    CKTPoint m_ptEntry;  // top-left inside the table, before scrolling
    CKTChartLegendVisualObject* m_pLegend = nullptr;
};
