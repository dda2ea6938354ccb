/*
 * Owns the cells of one legend entry and measures, sizes, draws and hit-tests them. CalcSize
 * collects the natural cell sizes, LayoutCells overwrites them with the final ones, and OnDraw
 * places the cells by those stored sizes, so the three belong in that order. FindCell relies on
 * the rectangles that drawing leaves in the cells.
 */
#include "toolkit/charts/KTChartLegendEntry.h"

#include <algorithm>

#include "toolkit/charts/KTChartLegendCell.h"
#include "toolkit/charts/KTChartLegendVisualObject.h"
#include "toolkit/core/KTGraphicsManager.h"

CKTChartLegendEntry::~CKTChartLegendEntry()
{
    for (CKTChartLegendCell* cell : m_lstCells) delete cell;
    m_lstCells.clear();
}

void CKTChartLegendEntry::AddCell(CKTChartLegendCell* cell)
{
    if (cell == nullptr) return;
    m_lstCells.push_back(cell);
    cell->m_pParentEntry = this;
    // The parent is set first because a custom cell without a chart finds one through its entry.
    // For that lookup to succeed, the entry's legend must be set before the cell is added.
    if (cell->m_cellType == CKTChartLegendCell::kCustom) cell->UpdateFormat();
}

CKTChartLegendCell* CKTChartLegendEntry::GetCell(int index) const
{
    if (index < 0 || index >= GetCellCount()) return nullptr;
    return m_lstCells[static_cast<size_t>(index)];
}

double CKTChartLegendEntry::GetCellWidth(int index) const
{
    const CKTChartLegendCell* cell = GetCell(index);
    return cell != nullptr ? cell->GetSize().cx : 0.0;
}

void CKTChartLegendEntry::SetScaleRatio(const CKTSize& ratio)
{
    for (CKTChartLegendCell* cell : m_lstCells) cell->SetScaleRatio(ratio);
}

CKTSize CKTChartLegendEntry::CalcSize(CKTGraphicsManager* gm)
{
    if (gm == nullptr) return CKTSize();
    CKTSize size;
    for (CKTChartLegendCell* each : m_lstCells) {
        const CKTSize cell = each->CalcSize(gm);
        // Widths add up while the tallest cell sets the height: cells of 20 x 12 and 60 x 18 give
        // 80 x 18.
        size.cx += cell.cx;
        size.cy = std::max(size.cy, cell.cy);
    }
    m_szEntry = size;
    return size;
}

void CKTChartLegendEntry::LayoutCells()
{
    const BOOL vertical = m_pLegend == nullptr || m_pLegend->IsVerticalLayout();
    const int columns = m_pLegend != nullptr ? m_pLegend->GetColumnCount() : 0;
    const int last = GetCellCount() - 1;
    double width = 0.0;
    for (int i = 0; i <= last; ++i) {
        CKTChartLegendCell* cell = m_lstCells[static_cast<size_t>(i)];
        double w = cell->GetSize().cx;
        if (vertical && m_pLegend != nullptr) {
            w = m_pLegend->GetColumnWidth(i);
            // The last cell also takes the columns this entry does not fill: with columns 20, 60
            // and 30 and two cells, the second becomes 90 wide.
            if (i == last)
                for (int c = i + 1; c < columns; ++c) w += m_pLegend->GetColumnWidth(c);
        }
        // This replaces the measured size, so CalcSize must run again before natural widths can be
        // read.
        cell->SetSize(CKTSize(w, m_szEntry.cy));
        width += w;
    }
    m_szEntry.cx = width;
}

void CKTChartLegendEntry::OnDraw(CKTGraphicsManager* gm, const CKTRect& rect)
{
    if (gm == nullptr || m_pLegend == nullptr) return;
    const BOOL vertical = m_pLegend->IsVerticalLayout();
    double left = rect.left;
    for (int i = 0; i < GetCellCount(); ++i) {
        CKTChartLegendCell* cell = m_lstCells[static_cast<size_t>(i)];
        const CKTSize size = cell->GetSize();
        cell->OnDraw(gm, CKTRect(left, left + size.cx, rect.top, rect.top + size.cy));
        // The vertical layout advances by the legend's column width, which keeps cells of
        // different entries aligned.
        left += vertical ? m_pLegend->GetColumnWidth(i) : size.cx;
    }
}

void CKTChartLegendEntry::OnDrawGridLines(CKTGraphicsManager* gm, const CKTRect& rect)
{
    if (gm == nullptr || m_pLegend == nullptr) return;
    const DAVIChartFormatLegendTable& format = m_pLegend->GetFormat();
    if (!m_pLegend->IsVerticalLayout()) {
        // In the horizontal layout an entry is a column, so a single line at its right edge
        // separates it from the next.
        if (format.m_bShowVerticalLines)
            m_pLegend->DrawOutlineLine(gm, CKTPoint(rect.right, rect.top), CKTPoint(rect.right, rect.bottom));
        return;
    }
    if (format.m_bShowVerticalLines) {
        double x = rect.left;
        const int last = GetCellCount() - 1;
        // Lines go only between cells, so the last cell gets none at its right.
        for (int i = 0; i < last; ++i) {
            const CKTSize size = m_lstCells[static_cast<size_t>(i)]->GetSize();
            m_pLegend->DrawOutlineLine(gm, CKTPoint(x + size.cx, rect.top), CKTPoint(x + size.cx, rect.top + size.cy));
            x += m_pLegend->GetColumnWidth(i);
        }
    }
    if (format.m_bShowHorizontalLines)
        m_pLegend->DrawOutlineLine(gm, CKTPoint(rect.left, rect.bottom), CKTPoint(rect.right, rect.bottom));
}

CKTChartLegendCell* CKTChartLegendEntry::FindCell(const CKTPoint& point) const
{
    for (CKTChartLegendCell* cell : m_lstCells) {
        const CKTRect& r = cell->m_rectCell;
        // All four edges are inclusive, so a point on a border shared by two cells goes to the
        // earlier one.
        if (point.x >= r.left && point.x <= r.right && point.y >= r.top && point.y <= r.bottom) return cell;
    }
    return nullptr;
}
