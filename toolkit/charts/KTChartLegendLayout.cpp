// Sizes of the chart's built-in legend and data table, and the measuring
// services the layout uses.
#include <algorithm>
#include <vector>

#include "toolkit/charts/KTBaseChartImpl.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartDataPoint.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartSurfaceSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/core/KTGraphicsManager.h"

namespace {

// Measures the chart's built-in legend and data table and places the legend's keys and texts.
// CalcLegendSize gathers a LegendEntry for each shown series, listed data point or surface level,
// lays them out with a common key size, then aligns each key and text in a second pass. For series
// and points the rectangles are written straight into their own members through KeyRect and
// TextRect; those of levels stay in the entry and are handed to the surface series at the end.
// Text is measured through OnCalcTextSize, keys through the series' chart implementation.
struct LegendEntry {
    CKTChartSeries* series;
    int point;  // -1: the series' own entry
    CKTSize key;
    CKTSize text;
    double gap;
    int level = -1;  // an entry of a surface level: its rectangles are kept here until placed
    mutable CKTRect levelKey;
    mutable CKTRect levelText;
    // Returns a reference, so a write through it lands in the series or data point itself. The
    // layout loops hold const entries, hence the mutable level rectangles.
    CKTRect& KeyRect() const
    {
        if (level >= 0) return levelKey;
        return point < 0 ? series->m_rectLegendKey : series->GetDataPoint(point)->m_rectLegendKey;
    }
    CKTRect& TextRect() const
    {
        if (level >= 0) return levelText;
        return point < 0 ? series->m_rectLegendLabel : series->GetDataPoint(point)->m_rectLegendLabel;
    }
};

constexpr int kSurfaceCategory = 25;

}  // namespace

CKTSize CKTChartVisualObject::OnCalcTextSize(CKTGraphicsManager* gm, const CString& text, const CKTTextFormat& format,
                                             double maxWidth) const
{
    if (gm == nullptr || text.IsEmpty()) return CKTSize();
    return gm->GetTextSize(text, format, maxWidth);
}

double CKTChartVisualObject::GetLabelWrapWidth(const DAVIChartFormatLabel& format)
{
    if (!format.m_textFormat.IsWordWrap()) return 0.0;
    // The larger ratio counts when the two differ: ratios of 1 and 1.5 with a limit of 100 give
    // 150.
    return std::max(format.m_szScaleRatio.cx, format.m_szScaleRatio.cy) * format.m_dblMaxTextWidth;
}

CKTSize CKTChartVisualObject::OnCalcAxisLabelSize(CKTGraphicsManager* gm, const CKTChartAxis*, const CString& text,
                                                  const DAVIChartFormatLabel& format) const
{
    return OnCalcTextSize(gm, text, format.m_textFormat, GetLabelWrapWidth(format));
}

CKTSize CKTChartVisualObject::MeasureAxisLabel(const CKTChartAxis* axis, const CString& text) const
{
    if (m_pLayoutGM == nullptr || axis == nullptr) return CKTSize();
    return OnCalcAxisLabelSize(m_pLayoutGM, axis, text, axis->m_axisLabelsFormat);
}

// pointIndex is -1 for the series' own key; for a level legend CalcLegendSize passes the level
// number instead.
CKTSize CKTChartVisualObject::GetLegendKeySize(const CKTChartSeries* series, int pointIndex) const
{
    if (series == nullptr || series->GetChartImpl() == nullptr) return CKTSize();
    return series->GetChartImpl()->OnCalcLegendKeySize(series, pointIndex);
}

CKTSize CKTChartVisualObject::GetLegendLabelSize(CKTGraphicsManager* gm, const CKTChartSeries* series,
                                                 int pointIndex) const
{
    if (gm == nullptr || series == nullptr || m_bThumbnailMode) return CKTSize();
    CString text;
    series->GetLegendLabel(pointIndex, text);
    const DAVIChartFormatLabel& format = series->m_format.m_legendLabelFormat;
    return OnCalcTextSize(gm, text, format.m_textFormat, GetLabelWrapWidth(format));
}

// Null and hidden series drop out before the order is reversed. Only whole series change places:
// CalcLegendSize still lists the points of a series in ascending order.
std::vector<CKTChartSeries*> CKTChartVisualObject::LegendSeries() const
{
    std::vector<CKTChartSeries*> result;
    for (int i = 0; i < GetDataCount(); ++i) {
        CKTChartSeries* series = SeriesAt(i);
        if (series != nullptr && series->IsShownInLegend()) result.push_back(series);
    }
    if (IsLegendOrderReversed()) std::reverse(result.begin(), result.end());
    return result;
}

// Returns the size with padding, or an empty size when nothing is to be shown. It also rewrites
// the legend rectangles of the listed series and points, or rebuilds the surface's level list.
// Those rectangles leave the padding out: it is added to the size alone.
CKTSize CKTChartVisualObject::CalcLegendSize(CKTGraphicsManager* gm)
{
    if (m_legendPosition == 0 || gm == nullptr || m_bThumbnailMode) return CKTSize();
    const CKTSize spacing = GetLegendEntrySpacing(TRUE);
    const BOOL horizontal = IsLegendHorizontal();

    std::vector<LegendEntry> entries;
    CKTSize largestKey;
    CKTChartSurfaceSeries* levels = GetLevelLegendSeries();
    if (levels != nullptr) {
        levels->ClearLevelLegend();
        const double gap = levels->m_dblLegendKeyToLabelDistance * m_sizeScaleRatio.cx;
        const DAVIChartFormatLabel& format = levels->m_format.m_legendLabelFormat;
        for (int level = 0; level < levels->GetLevelCount(); ++level) {
            CString text;
            levels->GetLevelLabel(level, text);
            const CKTSize key = GetLegendKeySize(levels, level);
            largestKey.cx = std::max(largestKey.cx, key.cx);
            largestKey.cy = std::max(largestKey.cy, key.cy);
            // The level goes in with empty rectangles; SetLevelRects replaces them by index once
            // the layout is done.
            levels->AddLegendLevel(CKTRect(), CKTRect(), text);
            const CKTSize size = OnCalcTextSize(gm, text, format.m_textFormat, GetLabelWrapWidth(format));
            entries.push_back({levels, -1, key, size, gap, level, CKTRect(), CKTRect()});
        }
    }
    // A level legend takes the place of the series entries: when levels is set, this loop runs
    // over an empty list.
    for (CKTChartSeries* series : levels != nullptr ? std::vector<CKTChartSeries*>() : LegendSeries()) {
        const double gap = series->m_dblLegendKeyToLabelDistance * m_sizeScaleRatio.cx;
        const auto add = [&](int point) {
            const CKTSize key = GetLegendKeySize(series, point);
            largestKey.cx = std::max(largestKey.cx, key.cx);
            largestKey.cy = std::max(largestKey.cy, key.cy);
            entries.push_back({series, point, key, GetLegendLabelSize(gm, series, point), gap, -1, CKTRect(), CKTRect()});
        };
        if (!series->IsLegendListingPoints()) {
            add(-1);
            continue;
        }
        for (int p = 0; p < series->GetDataPointCount(); ++p) {
            if (series->IsDataPointShownInLegend(p)) add(p);
        }
    }
    if (entries.empty()) return CKTSize();

    // Entries one after the other; then the last spacing comes off.
    CKTSize size;
    double position = 0.0;
    for (const LegendEntry& e : entries) {
        const double rowHeight = std::max(largestKey.cy, e.text.cy);
        if (horizontal) {
            e.KeyRect() = CKTRect(position, position + largestKey.cx, 0.0, largestKey.cy);
            const double textLeft = position + largestKey.cx + e.gap;
            e.TextRect() = CKTRect(textLeft, textLeft + e.text.cx, 0.0, e.text.cy);
            // With a widest key of 20, a gap of 5, a text of 40 and a spacing of 10, the key
            // column is 0 to 20, the text 25 to 65, and the next entry starts at 75.
            position = textLeft + e.text.cx + spacing.cx;
            size.cy = std::max(size.cy, rowHeight);
        } else {
            e.KeyRect() = CKTRect(0.0, largestKey.cx, position, position + largestKey.cy);
            const double textLeft = largestKey.cx + e.gap;
            e.TextRect() = CKTRect(textLeft, textLeft + e.text.cx, position, position + e.text.cy);
            size.cx = std::max(size.cx, textLeft + e.text.cx);
            // Rows may differ in height: rows of 12 and 20 with a spacing of 4 start at 0 and 16
            // and leave position at 40, which gives a content height of 36.
            position += rowHeight + spacing.cy;
        }
    }
    if (horizontal) size.cx = position - spacing.cx;
    else size.cy = position - spacing.cy;

    const CKTSize padding(m_legendAreaFormat.m_szContentPadding.cx * m_legendAreaFormat.m_szScaleRatio.cx,
                          m_legendAreaFormat.m_szContentPadding.cy * m_legendAreaFormat.m_szScaleRatio.cy);
    // Only the direction in which the entries run is limited. With a chart width of 300 and a
    // padding of 10, content of 320 is cut to 280, and the padding added at the end makes it 300.
    // The entries keep their positions.
    if (m_bLimitLegendSize && !m_rect.IsEmpty()) {
        if (horizontal) size.cx = std::max(0.0, std::min(size.cx, m_rect.Width() - 2.0 * padding.cx));
        else size.cy = std::max(0.0, std::min(size.cy, m_rect.Height() - 2.0 * padding.cy));
    }

    // Each key at its own size: centred on the legend's height (horizontal)
    // or right-aligned in the key column and centred on its row (vertical);
    // the texts centred likewise.
    for (const LegendEntry& e : entries) {
        CKTRect& key = e.KeyRect();
        CKTRect& text = e.TextRect();
        if (horizontal) {
            // The right edge stays, so the gap to the text holds: in a key column 20 wide, a key
            // of 12 starts 8 further in. In a content height of 16, a key of 10 runs from 3 to 13.
            key.left = key.right - e.key.cx;
            key.top = (size.cy - e.key.cy) / 2.0;
            key.bottom = key.top + e.key.cy;
            text.top = (size.cy - e.text.cy) / 2.0;
            text.bottom = text.top + e.text.cy;
        } else {
            // Must be read before key.top is overwritten, as the text is placed from it too.
            const double rowTop = key.top;
            const double rowHeight = std::max(e.key.cy, e.text.cy);
            key.left = key.right - e.key.cx;
            key.top = rowTop + (rowHeight - e.key.cy) / 2.0;
            key.bottom = key.top + e.key.cy;
            text.top = rowTop + (rowHeight - e.text.cy) / 2.0;
            text.bottom = text.top + e.text.cy;
        }
    }
    for (const LegendEntry& e : entries) {
        if (e.level >= 0) levels->SetLevelRects(e.level, e.levelKey, e.levelText);
    }
    size.cx += 2.0 * padding.cx;
    size.cy += 2.0 * padding.cy;
    return size;
}

CKTChartSurfaceSeries* CKTChartVisualObject::GetLevelLegendSeries() const
{
    if (m_Category != kSurfaceCategory || !m_bSurfaceLevelLegend) return nullptr;
    for (int i = 0; i < GetDataCount(); ++i) {
        // The cast yields null for a null series and for other series types, so both are passed
        // over; the first shown surface wins.
        auto* surface = dynamic_cast<CKTChartSurfaceSeries*>(SeriesAt(i));
        if (surface != nullptr && surface->IsShown()) return surface;
    }
    return nullptr;
}

// Finds one row height for the whole table and the width of its header column. The results are
// zeroed first, so they are zero whenever FALSE is returned.
BOOL CKTChartVisualObject::CalcDataTableSize(CKTGraphicsManager* gm, double& headerWidth, double& totalHeight,
                                             double& rowHeight, double& keyWidth)
{
    headerWidth = totalHeight = rowHeight = keyWidth = 0.0;
    if (gm == nullptr) return FALSE;
    const CKTSize padding(m_dataTableFormat.m_szCellPadding.cx * m_dataTableFormat.m_szScaleRatio.cx,
                          m_dataTableFormat.m_szCellPadding.cy * m_dataTableFormat.m_szScaleRatio.cy);
    const CKTTextFormat& tableFormat = m_dataTableFormat.m_labelFormat.m_textFormat;
    // The table's own text format counts only with both a family and a size; otherwise each row
    // uses its series' data label format.
    const BOOL tableFormatUsable = !tableFormat.GetFamily().IsEmpty() && tableFormat.GetSize() != 0.0f;
    int rows = 0;
    BOOL measuredNames = FALSE;
    double widest = 0.0, row = 0.0;
    for (int i = 0; i < GetDataCount(); ++i) {
        const CKTChartSeries* series = SeriesAt(i);
        if (series == nullptr || !series->IsShownInDataTable()) continue;
        ++rows;
        const CKTTextFormat& format =
            tableFormatUsable ? tableFormat : series->m_format.m_dataLabelFormat.m_textFormat;
        CString name;
        series->GetName(name);
        const CKTSize nameSize = OnCalcTextSize(gm, name, format, 0.0);
        measuredNames = measuredNames || !name.IsEmpty();
        double candidate = nameSize.cx + 2.0 * padding.cx;
        double keyHeight = 0.0;
        if (m_dataTableFormat.m_bShowLegendKeys) {
            const CKTSize key = GetLegendKeySize(series, -1);
            // A name of 60, a padding of 4 and a key of 20 give 60 + 8 + 20 + 4 = 92.
            candidate += key.cx + padding.cx;
            keyWidth = std::max(keyWidth, key.cx);
            keyHeight = key.cy;
        }
        widest = std::max(widest, candidate);
        // Empty names measure as zero, so a sample text keeps their rows at line height.
        const double sample = OnCalcTextSize(gm, "XYZ", format, 0.0).cy + 2.0 * padding.cy;
        row = std::max({row, keyHeight, sample, nameSize.cy});
    }
    if (rows == 0) {
        keyWidth = 0.0;
        return FALSE;
    }
    rowHeight = row;
    totalHeight = rows * row;
    // The header takes at most a quarter of the chart's width: with 300, a widest row of 92 is
    // held to 75. If no series has a name it is 0, even when keys were measured.
    headerWidth = measuredNames ? std::min(widest, m_rect.Width() / 4.0) : 0.0;
    return TRUE;
}
