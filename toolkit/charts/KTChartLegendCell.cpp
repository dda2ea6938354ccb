/*
 * Styles, measures and paints one legend cell. UpdateFormat copies brushes, line formats and text
 * into the cell's own format, from the series or from the chart. CalcSize then measures the
 * content and stores the result, and OnDraw places content of that stored size in the rectangle it
 * is given, so measuring has to come before drawing. Key, label and chart-name cells leave
 * measuring and painting to the chart, while custom cells do both through virtual methods of their
 * own.
 */
#include "toolkit/charts/KTChartLegendCell.h"

#include <algorithm>

#include "toolkit/charts/DAVISeriesColors.h"
#include "toolkit/charts/KTChartLegendEntry.h"
#include "toolkit/charts/KTChartLegendVisualObject.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/core/KTGraphicsManager.h"

IMPLEMENT_DYNCREATE(CKTChartLegendCell, CObject)

namespace {

constexpr double kCellPaddingX = 6.0;
constexpr double kCellPaddingY = 3.0;

}  // namespace

CKTChartLegendCell::CKTChartLegendCell()
{
    ResetCell();
}

CKTChartLegendCell::CKTChartLegendCell(CKTChartVisualObject* chart, CKTChartSeries* series, int dataPointIndex,
                                       int cellType)
{
    ResetCell();
    Init(chart, series, dataPointIndex, cellType);
    // A virtual call made in a constructor runs this class's version, so an override in a derived
    // cell takes no part here.
    UpdateFormat();
}

CKTChartLegendCell::~CKTChartLegendCell()
{
    m_cellFormat.ReleaseResources();
}

void CKTChartLegendCell::ResetCell()
{
    m_nDataPointIndex = -1;
    m_pChart = nullptr;
    m_pSeries = nullptr;
    m_pParentEntry = nullptr;
    // The padding stays unscaled in the format. CalcSize and GetContentRect multiply it by the
    // scale ratio each time they use it, so setting a new ratio never compounds an old one.
    m_cellFormat.m_szPadding = CKTSize(kCellPaddingX, kCellPaddingY);
    m_cellType = kCustom;
}

void CKTChartLegendCell::Init(CKTChartVisualObject* chart, CKTChartSeries* series, int dataPointIndex, int cellType)
{
    m_pChart = chart;
    m_pSeries = series;
    m_nDataPointIndex = dataPointIndex;
    m_cellType = cellType;
}

void CKTChartLegendCell::SetScaleRatio(const CKTSize& ratio)
{
    m_cellFormat.m_keyLineFormat.m_szScaleRatio = ratio;
    m_cellFormat.m_markerLineFormat.m_szScaleRatio = ratio;
    // Text follows the vertical ratio alone, whereas lines and padding receive both components.
    m_cellFormat.m_textFormat.ApplyScale(ratio.cy, TRUE);
    m_cellFormat.m_szScaleRatio = ratio;
}

void CKTChartLegendCell::UpdateFormat()
{
    // A chart-name cell takes the chart route even when it has a series, because its text is the
    // chart's title.
    if (m_pSeries != nullptr && m_cellType != kChartName)
        UpdateFromSeries();
    else
        UpdateFromChart();
    m_cellFormat.ReleaseResources();
}

void CKTChartLegendCell::UpdateFromSeries()
{
    DAVISeriesColors colors;
    // The call fills the resolved colors and returns the format behind them. On null the cell
    // keeps the look it had before. A data point index of -1 is passed on unchanged.
    const DAVIChartFormatSeries* format = m_pSeries->GetDataPointColors(colors, m_nDataPointIndex);
    if (format == nullptr) return;
    DAVIChartLegendCellFormat& f = m_cellFormat;
    f.m_brKeyFill.CopyFrom(colors.m_brElementFillColor);
    f.m_keyLineFormat.CopyFrom(format->m_seriesArea.m_outlineFormat);
    // The resolved line color has to follow the copy of the whole outline format, which would
    // otherwise overwrite it. The marker outline below keeps the same order.
    f.m_keyLineFormat.m_brLineColor.CopyFrom(colors.m_brElementLineColor);
    f.m_brMarkerFill.CopyFrom(colors.m_brMarkerFillColor);
    f.m_markerLineFormat.CopyFrom(format->m_markerFormat.m_outlineFormat);
    f.m_markerLineFormat.m_brLineColor.CopyFrom(colors.m_brMarkerLineColor);
    f.m_markerOptions = format->m_markerFormat.m_options;
    const DAVIChartFormatLabel& label = format->m_legendLabelFormat;
    const CKTChartVisualObject* chart = m_pSeries->GetChart();
    if (!label.m_brTextColor.IsEmpty())
        f.m_brTextColor.CopyFrom(label.m_brTextColor);
    else if (chart != nullptr)
        f.m_brTextColor.CopyFrom(chart->m_Theme.m_colors.m_brLegendEntryTextColor);
    // Only an empty fill is replaced, so a fill set on the cell beforehand survives repeated
    // updates.
    if (f.m_brCellFill.IsEmpty() && m_cellType == kLabel) f.m_brCellFill.CopyFrom(label.m_brFillColor);
    f.m_textFormat.CopyFrom(label.m_textFormat);
    f.m_dblMaxTextWidth = label.m_dblMaxTextWidth;
    if (m_cellType != kLabel) return;
    m_strCellText.Empty();
    // The index is checked before the point is queried. With -1, an index past the end or a point
    // hidden from the legend, the text stays empty and the series name is used below.
    if (m_nDataPointIndex >= 0 && m_pSeries->m_bDataPointsInLegend && m_nDataPointIndex < m_pSeries->GetDataPointCount() &&
        m_pSeries->IsDataPointShownInLegend(m_nDataPointIndex))
        m_pSeries->GetLegendLabel(m_nDataPointIndex, m_strCellText);
    if (m_strCellText.IsEmpty()) m_strCellText = m_pSeries->m_strName;
}

void CKTChartLegendCell::UpdateFromChart()
{
    const CKTChartVisualObject* chart = m_pChart;
    // A cell without its own chart borrows the legend's first related chart, which it can reach
    // only once its parent entry and that entry's legend are set.
    if (chart == nullptr && m_pParentEntry != nullptr && m_pParentEntry->m_pLegend != nullptr)
        chart = m_pParentEntry->m_pLegend->GetRelatedChart(0);
    if (chart == nullptr) return;
    DAVIChartLegendCellFormat& f = m_cellFormat;
    if (m_cellType == kChartName) m_strCellText = chart->m_strChartTitle;
    // An empty text color decides for both brushes: a cell with its own text color keeps its fill
    // too, even an empty one.
    if (f.m_brTextColor.IsEmpty()) {
        const DAVIChartFormatLabel& title = chart->m_titleFormat;
        const CKTChartThemeColors& theme = chart->m_Theme.m_colors;
        f.m_brTextColor.CopyFrom(title.m_brTextColor.IsEmpty() ? theme.m_brTitleTextColor : title.m_brTextColor);
        f.m_brCellFill.CopyFrom(title.m_brFillColor.IsEmpty() ? theme.m_brTitleFillColor : title.m_brFillColor);
    }
    // Of the cells that come through UpdateFormat, only a chart-name cell can have a series here,
    // and it then takes the series' legend font and width limit.
    if (m_pSeries != nullptr) {
        f.m_textFormat.CopyFrom(m_pSeries->m_format.m_legendLabelFormat.m_textFormat);
        f.m_dblMaxTextWidth = m_pSeries->m_format.m_legendLabelFormat.m_dblMaxTextWidth;
    }
}

CKTSize CKTChartLegendCell::CalcSize(CKTGraphicsManager* gm)
{
    CKTSize content;
    switch (m_cellType) {
    case kKey:
        if (m_pChart != nullptr) content = m_pChart->GetLegendKeySizeForPoint(m_cellFormat, m_pSeries);
        break;
    case kLabel:
    case kChartName:
        m_cellFormat.m_textFormat.ReleaseBackEnd();
        if (m_pChart != nullptr) content = m_pChart->OnCalcDataLabelSize(gm, m_strCellText, m_cellFormat);
        break;
    case kCustom: content = CalcCustomSize(gm); break;
    default: break;
    }
    m_szCellContent = content;
    // A key, label or chart-name cell without a chart takes no room at all.
    if (m_pChart == nullptr && m_cellType != kCustom) {
        m_szCell = CKTSize();
        return m_szCell;
    }
    const CKTSize& pad = m_cellFormat.m_szPadding;
    const CKTSize& scale = m_cellFormat.m_szScaleRatio;
    // Padding counts on both sides. Content of 40 x 12 with padding 6 x 3 at scale 1 gives a cell
    // of 52 x 18.
    m_szCell = CKTSize(content.cx + 2.0 * pad.cx * scale.cx, content.cy + 2.0 * pad.cy * scale.cy);
    return m_szCell;
}

CKTSize CKTChartLegendCell::CalcCustomSize(CKTGraphicsManager* gm)
{
    m_cellFormat.m_textFormat.ReleaseBackEnd();
    if (gm == nullptr) return CKTSize();
    const CKTSize& scale = m_cellFormat.m_szScaleRatio;
    // The wrap width grows with the larger ratio: a limit of 100 at scale 1 x 1.5 becomes 150.
    // Without word wrap 0.0 is passed instead.
    const double limit = m_cellFormat.m_textFormat.IsWordWrap()
                             ? m_cellFormat.m_dblMaxTextWidth * std::max(scale.cx, scale.cy)
                             : 0.0;
    return gm->GetTextSize(m_strCellText, m_cellFormat.m_textFormat, limit);
}

// The rectangle may be larger than CalcSize asked for, since the entry stretches cells to its
// columns, so the content is centered vertically and aligned horizontally. In a cell from 0 to 100
// with padding 6 and content 40 wide, left is 30 when centered, 6 for left and 54 for right
// alignment. Nothing is clamped, so oversized content extends beyond the padding.
CKTRect CKTChartLegendCell::GetContentRect(const CKTRect& rect) const
{
    const CKTSize& pad = m_cellFormat.m_szPadding;
    const CKTSize& scale = m_cellFormat.m_szScaleRatio;
    const CKTRect inner(rect.left + pad.cx * scale.cx, rect.right - pad.cx * scale.cx, rect.top + pad.cy * scale.cy,
                        rect.bottom - pad.cy * scale.cy);
    const double width = m_szCellContent.cx, height = m_szCellContent.cy;
    const double top = (inner.top + inner.bottom) / 2.0 - height / 2.0;
    double left = (inner.left + inner.right) / 2.0 - width / 2.0;
    if (m_cellFormat.m_nContentAlign == DAVIChartLegendCellFormat::kAlignLeft) left = inner.left;
    if (m_cellFormat.m_nContentAlign == DAVIChartLegendCellFormat::kAlignRight) left = inner.right - width;
    return CKTRect(left, left + width, top, top + height);
}

void CKTChartLegendCell::OnDraw(CKTGraphicsManager* gm, const CKTRect& rect)
{
    // The background covers the full cell, padding included, and goes first so that the content
    // lies on top.
    OnFillBackground(gm, rect);
    const CKTRect content = GetContentRect(rect);
    if (m_cellType == kKey) {
        if (m_pChart != nullptr) m_pChart->OnDrawDataPointLegendKey(gm, content, *this);
    } else if (m_cellType == kLabel || m_cellType == kChartName) {
        if (m_pChart != nullptr) m_pChart->OnDrawLegendCellText(gm, m_strCellText, content, *this);
    } else if (m_cellType == kCustom) {
        OnDrawCustom(gm, content);
    }
    m_rectCell = rect;
}

void CKTChartLegendCell::OnFillBackground(CKTGraphicsManager* gm, const CKTRect& rect)
{
    if (gm != nullptr && !m_cellFormat.m_brCellFill.IsEmpty()) gm->FillRectangle(rect, m_cellFormat.m_brCellFill);
}

void CKTChartLegendCell::OnDrawCustom(CKTGraphicsManager* gm, const CKTRect& rect)
{
    if (gm != nullptr) gm->DrawText(m_strCellText, rect, m_cellFormat.m_textFormat, m_cellFormat.m_brTextColor);
}
