// The chart's side of its link with the stand-alone legends that show it,
// and the cell forms of its legend services.
#include <algorithm>

#include "toolkit/charts/KTBaseChartImpl.h"
#include "toolkit/charts/KTChartLegendCell.h"
#include "toolkit/charts/KTChartLegendVisualObject.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/core/KTGraphicsManager.h"

// Keeps the chart's list of the stand-alone legends that show it, passes changes on to them, and
// measures and draws their cells. AttachLegend only records the legend, since AddRelatedChart on
// the legend's side starts the link, while DetachLegend undoes both sides. The cell functions take
// their format from the legend's cell and leave the key to the series' chart implementation.
void CKTChartVisualObject::AttachLegend(CKTChartLegendVisualObject* legend)
{
    if (legend == nullptr) return;
    if (std::find(m_lstRelatedLegends.begin(), m_lstRelatedLegends.end(), legend) == m_lstRelatedLegends.end())
        m_lstRelatedLegends.push_back(legend);
}

void CKTChartVisualObject::DetachLegend(CKTChartLegendVisualObject* legend, BOOL redraw)
{
    const auto found = std::find(m_lstRelatedLegends.begin(), m_lstRelatedLegends.end(), legend);
    if (legend == nullptr || found == m_lstRelatedLegends.end()) return;
    // Erased before the legend is told: RemoveRelatedChart calls DetachLegend again, which then
    // finds nothing and ends the exchange.
    m_lstRelatedLegends.erase(found);
    legend->RemoveRelatedChart(this, redraw);
}

void CKTChartVisualObject::RefreshLegends()
{
    // Walks a copy, so a change to the list during these calls cannot upset the loop.
    const std::vector<CKTChartLegendVisualObject*> legends = m_lstRelatedLegends;
    for (CKTChartLegendVisualObject* legend : legends) {
        legend->InvalidateContent(FALSE);
        // A legend takes its colours from its first related chart, so one that lists this chart
        // later only has its content invalidated.
        if (legend->GetRelatedChart(0) != this) continue;
        legend->UpdateColors(TRUE, nullptr);
        legend->SetDirty(TRUE, TRUE);
    }
}

void CKTChartVisualObject::InvalidateLegends()
{
    for (CKTChartLegendVisualObject* legend : m_lstRelatedLegends) legend->InvalidateContent(FALSE);
}

CKTSize CKTChartVisualObject::GetLegendKeySizeForPoint(const DAVIChartLegendCellFormat& format,
                                                      const CKTChartSeries* series) const
{
    const CKTBaseChartImpl* impl = series != nullptr ? series->GetChartImpl() : nullptr;
    return impl != nullptr ? impl->GetLegendCellKeySize(format, series) : CKTSize();
}

CKTSize CKTChartVisualObject::OnCalcDataLabelSize(CKTGraphicsManager* gm, const CString& text,
                                                  const DAVIChartLegendCellFormat& format) const
{
    if (gm == nullptr) return CKTSize();
    // A maximum of 80 with ratios of 1 and 1.5 gives 120; without word wrap 0 is passed.
    const double limit = format.m_textFormat.IsWordWrap()
                             ? format.m_dblMaxTextWidth * std::max(format.m_szScaleRatio.cx, format.m_szScaleRatio.cy)
                             : 0.0;
    return gm->GetTextSize(text, format.m_textFormat, limit);
}

void CKTChartVisualObject::OnDrawDataPointLegendKey(CKTGraphicsManager* gm, const CKTRect& rect,
                                                    const CKTChartLegendCell& cell)
{
    // A cell without a series, or whose series has no implementation, gets no key drawn.
    CKTBaseChartImpl* impl = cell.m_pSeries != nullptr ? cell.m_pSeries->GetChartImpl() : nullptr;
    if (gm != nullptr && impl != nullptr) impl->DrawLegendCellKey(gm, rect, cell.m_cellFormat, cell.m_pSeries);
}

void CKTChartVisualObject::OnDrawLegendCellText(CKTGraphicsManager* gm, const CString& text, const CKTRect& rect,
                                                const CKTChartLegendCell& cell)
{
    if (gm != nullptr) gm->DrawText(text, rect, cell.m_cellFormat.m_textFormat, cell.m_cellFormat.m_brTextColor);
}
