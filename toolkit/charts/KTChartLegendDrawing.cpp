// The chart's built-in legend and its data table, painted from the
// rectangles of the layout pass.
#include <algorithm>
#include <cmath>
#include <vector>

#include "toolkit/charts/KTBaseChartImpl.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartDataPoint.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartSurfaceSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/core/KTGraphicsManager.h"

namespace {

// Passed to GetChartAxis to get the axis whose bounds and grid lines set the data table's columns.
constexpr int kLegendAxisPrimaryX = 2;

// CKTRect takes left, right, top, bottom, while the CRect used for the legend content takes left,
// top, right, bottom. Mixing the two orders still compiles.
CKTRect Moved(const CKTRect& r, double dx, double dy)
{
    return CKTRect(r.left + dx, r.right + dx, r.top + dy, r.bottom + dy);
}

// Returns a reference to one of its arguments, so both brushes must outlive the result; a
// temporary must not be passed in.
const CKTBrush& Or(const CKTBrush& own, const CKTBrush& theme)
{
    return own.IsEmpty() ? theme : own;
}

}  // namespace

void CKTChartVisualObject::OnDrawLegend(CKTGraphicsManager* gm, const CKTRect& rect, const DAVIChartFormatArea& format)
{
    if (gm == nullptr || rect.Width() < 2.0 || rect.Height() < 2.0 || m_legendPosition == 0 || m_bThumbnailMode)
        return;
    // At least one shown series must have a chart implementation, otherwise not even the legend's
    // background is painted.
    BOOL anyRenderer = FALSE;
    for (int i = 0; i < GetDataCount() && !anyRenderer; ++i) {
        const CKTChartSeries* series = SeriesAt(i);
        anyRenderer = series != nullptr && series->IsShown() && series->GetChartImpl() != nullptr;
    }
    if (!anyRenderer) return;
    DrawRectangleWithFormat(gm, rect, format, 3, !m_bDrawLegendArea, !m_bDrawLegendArea);
    const double px = format.m_szContentPadding.cx * format.m_szScaleRatio.cx;
    const double py = format.m_szContentPadding.cy * format.m_szScaleRatio.cy;
    // The casts cut off fractions: a left of 10.5 with padding 4 at scale 1.5 gives 16.5, stored
    // as 16. This corner is the origin for the key and label rectangles of the entries.
    const CRect content(static_cast<int>(rect.left + px), static_cast<int>(rect.top + py),
                        static_cast<int>(rect.right - px), static_cast<int>(rect.bottom - py));
    // A level legend replaces the listing of series and points altogether.
    if (CKTChartSurfaceSeries* levels = GetLevelLegendSeries()) {
        DrawLevelLegend(gm, content, levels);
        return;
    }
    for (int i = 0; i < GetDataCount(); ++i) {
        CKTChartSeries* series = SeriesAt(i);
        if (series == nullptr || !series->IsShownInLegend()) continue;
        if (!series->IsLegendListingPoints()) {
            OnDrawLegendEntry(gm, content, series, nullptr, -1);
            continue;
        }
        for (int p = 0; p < series->GetDataPointCount(); ++p) {
            // The point is passed together with its index, because the entry needs the index to
            // look up the label text and the effective format.
            if (series->IsDataPointShownInLegend(p)) OnDrawLegendEntry(gm, content, series, series->GetDataPoint(p), p);
        }
    }
}

void CKTChartVisualObject::DrawLevelLegend(CKTGraphicsManager* gm, const CRect& content,
                                           CKTChartSurfaceSeries* levels)
{
    const DAVIChartFormatSeries& format = levels->m_format;
    for (int i = 0; i < levels->GetLevelLegendEntryCount(); ++i) {
        CKTRect key, label;
        CString text;
        // A level lacking either its rectangles or its text is skipped, and the levels after it
        // are still drawn.
        if (!levels->GetLevelRects(i, key, label) || !levels->GetLevelLegendText(i, text)) continue;
        key = Moved(key, content.left, content.top);
        label = Moved(label, content.left, content.top);
        // The clip area is set and released within each pass under the same flag, so the calls
        // stay paired and no clip is left behind for later drawing.
        if (m_bLimitLegendSize) gm->SetClipRect(CKTRect(content.left, content.right, content.top, content.bottom));
        // The level index goes where ordinary entries pass a data point index.
        OnDrawLegendKey(gm, key, format, levels, i);
        OnDrawLegendLabel(gm, text, label, format.m_legendLabelFormat);
        if (m_bLimitLegendSize) gm->ReleaseClipArea();
    }
}

// Starts with the series' own rectangles, name and format, and switches all of them to the point's
// together. The key index stays -1 unless the point takes over.
void CKTChartVisualObject::OnDrawLegendEntry(CKTGraphicsManager* gm, const CRect& content, CKTChartSeries* series,
                                             CKTChartDataPoint* point, int pointIndex)
{
    if (series == nullptr) return;
    CKTRect key = series->m_rectLegendKey;
    CKTRect label = series->m_rectLegendLabel;
    CString text = series->m_strName;
    const DAVIChartFormatSeries* format = &series->m_format;
    int keyPoint = -1;
    // A point that is hidden or whose key rectangle is null does not take over, so the series'
    // values are drawn instead.
    if (point != nullptr && !point->m_rectLegendKey.IsNull() && point->m_bVisible) {
        key = point->m_rectLegendKey;
        label = point->m_rectLegendLabel;
        series->GetLegendLabel(pointIndex, text);
        format = &series->GetEffectiveFormat(pointIndex);
        keyPoint = pointIndex;
    }
    key = Moved(key, content.left, content.top);
    label = Moved(label, content.left, content.top);
    if (m_bLimitLegendSize) gm->SetClipRect(CKTRect(content.left, content.right, content.top, content.bottom));
    OnDrawLegendKey(gm, key, *format, series, keyPoint);
    OnDrawLegendLabel(gm, text, label, format->m_legendLabelFormat);
    if (m_bLimitLegendSize) gm->ReleaseClipArea();
}

// Builds the column edges from the axis, then fills one row per listed series, moving y down as it
// goes. Vertical and outline lines come last because only then is the table's bottom known.
void CKTChartVisualObject::OnDrawDataTable(CKTGraphicsManager* gm, const CKTRect& rectIn, double headerWidth)
{
    const CKTChartAxis* x = GetChartAxis(kLegendAxisPrimaryX);
    if (gm == nullptr || x == nullptr) return;
    DAVIChartFormatDataTable& f = m_dataTableFormat;
    const CKTChartThemeColors& theme = m_Theme.m_colors;
    const CKTBrush& verticalBrush = Or(f.m_verticalLineFormat.m_brLineColor, theme.m_brAxisMajorGridColor);
    const CKTBrush& horizontalBrush = Or(f.m_horizontalLineFormat.m_brLineColor, theme.m_brAxisMajorGridColor);
    const CKTBrush& outlineBrush = Or(f.m_outlineFormat.m_brLineColor, theme.m_brAxisLineColor);
    const double outlineWidth = f.m_outlineFormat.GetDrawnWidth();
    // The derived color is written into the chart's table format, so it is computed only while
    // that color is empty and is reused by later draws. A very light base is darkened slightly,
    // any other is lightened.
    if (f.m_bInterlaced && f.m_brInterlaceColor.IsEmpty()) {
        f.m_brInterlaceColor.CopyFrom(Or(f.m_brFillColor, theme.m_brChartFillColor));
        if (f.m_brInterlaceColor.GetColor().IsVeryLight()) f.m_brInterlaceColor.MakeDarker(0.02);
        else f.m_brInterlaceColor.MakeLighter(0.1);
    }
    CKTRect rect = rectIn;
    if (!f.m_brFillColor.IsEmpty()) gm->FillRectangle(rect, f.m_brFillColor);

    // Column boundaries: the axis ends and the middles of its major grid lines.
    CKTRect bounds;
    x->GetBounds(bounds, FALSE, FALSE, FALSE);
    const double left = std::trunc(bounds.left), right = std::trunc(bounds.right);
    const BOOL reversed = x->m_bReverseOrder;
    // On a reversed axis the edges run from right to left, so later code takes the minimum and
    // maximum of each pair.
    const double start = reversed ? right : left, finish = reversed ? left : right;
    std::vector<double> edges;
    const std::vector<CKTRect>& grid = x->GetGridLineRects(TRUE);
    for (size_t i = 0; i < grid.size(); ++i) {
        // With an axis from 0 to 300 and grid middles at 100 and 200, the edges become 0, 100,
        // 200, 300. Middles less than one unit from the start are not added a second time.
        const double m = std::trunc((grid[i].left + grid[i].right) / 2.0);
        if (i == 0) edges.push_back(std::fabs(m - start) >= 1.0 ? start : m);
        if (std::fabs(m - start) >= 1.0) edges.push_back(m);
        if (i + 1 == grid.size()) edges.push_back(std::fabs(m - finish) >= 1.0 ? finish : m);
    }
    if (grid.empty()) edges = {start, finish};
    // A last grid line lying on the axis end is pushed twice in a row: middles 0, 100, 200, 300
    // first give 0, 100, 200, 300, 300. Left in, the repeat would form a column of zero width.
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    const CKTRect& scroll = x->GetScrollBarRect();
    // Column lines begin below the axis scroll bar if there is one, otherwise at the bottom of the
    // plot area.
    const double linesTop = scroll.IsEmpty() ? m_rectPlotArea.bottom : scroll.bottom;
    double y = rect.top;
    // Counts drawn rows only, so series left out of the table do not disturb the alternating fill.
    int row = 0;
    const int slots = GetDataCount();
    for (int i = 0; i < slots; ++i) {
        CKTChartSeries* series = SeriesAt(i);
        if (series == nullptr || !series->IsShownInDataTable()) continue;
        const CKTRect rowRect(rect.left, rect.right, y, y + m_dblDataTableRowHeight);
        if (f.m_bInterlaced && row % 2 == 0 && !f.m_brInterlaceColor.IsEmpty())
            gm->FillRectangle(rowRect, f.m_brInterlaceColor);
        if (headerWidth > 0.0) {
            const CKTRect cell(rect.left, rect.left + headerWidth, rowRect.top, rowRect.bottom);
            gm->SetClipRect(cell);
            OnDrawDataTableSeriesName(gm, cell, series, row);
            gm->ReleaseClipArea();
        }
        // The first point on the axis starts the values.
        int first = -1;
        double firstX = 0.0;
        for (int p = 0; p < series->GetDataPointCount() && first < 0; ++p) {
            // Point p is looked up at axis value p + 1, so the first point sits at 1. Points with
            // a non-finite position or outside the axis bounds are passed over.
            const double sx = x->ValueToScreenPoint(p + 1.0).x;
            if (std::isfinite(sx) && sx >= std::min(left, right) && sx <= std::max(left, right)) {
                first = p;
                firstX = sx;
            }
        }
        int index = -1;
        // Each column moves on by the number of values per interval: with 3, the columns show
        // points first, first + 3, first + 6. The minimum of 1 keeps the index moving forward.
        const int step = std::max(1, x->GetValuesPerInterval());
        for (size_t k = 0; first >= 0 && k + 1 < edges.size(); ++k) {
            const double a = std::min(edges[k], edges[k + 1]), b = std::max(edges[k], edges[k + 1]);
            const CKTRect cell(a, b, rowRect.top, rowRect.bottom);
            // Columns before the first point stay blank. With edges 0, 100, 200, 300 and firstX
            // 150, the second column gets the first point and the third the point one step on.
            // Both ends are inclusive, so a point on a shared edge goes to the column visited
            // first.
            if (index < 0 && firstX >= a && firstX <= b) index = first;
            if (index < 0 || index >= series->GetDataPointCount()) continue;
            gm->SetClipRect(cell);
            OnDrawDataTableValue(gm, cell, series, index, row);
            gm->ReleaseClipArea();
            index += step;
        }
        y += m_dblDataTableRowHeight;
        // With the outline shown, the last slot gets no line, since the outline's bottom falls on
        // the same y. With four slots, lines may follow slots 0 to 2; without the outline, slot 3
        // as well.
        if (f.m_bShowHorizontalLines && i <= slots - (f.m_bShowOutline ? 2 : 1))
            gm->DrawLine(CKTPoint(rect.left, y), CKTPoint(rect.right, y), horizontalBrush,
                         f.m_horizontalLineFormat.GetDrawnWidth(), &f.m_horizontalLineFormat.m_strokeStyle);
        ++row;
    }
    for (size_t k = 0; k < edges.size(); ++k) {
        // The first and last edges belong to the outline and depend on its flag alone; the inner
        // ones follow the vertical line setting.
        const bool outer = k == 0 || k + 1 == edges.size();
        if (outer && f.m_bShowOutline)
            gm->DrawLine(CKTPoint(edges[k], linesTop), CKTPoint(edges[k], y), outlineBrush, outlineWidth,
                         &f.m_outlineFormat.m_strokeStyle);
        else if (!outer && f.m_bShowVerticalLines)
            gm->DrawLine(CKTPoint(edges[k], linesTop), CKTPoint(edges[k], y), verticalBrush,
                         f.m_verticalLineFormat.GetDrawnWidth(), &f.m_verticalLineFormat.m_strokeStyle);
    }
    if (f.m_bShowOutline) {
        const CKTStrokeStyle* style = &f.m_outlineFormat.m_strokeStyle;
        // Draws the top, left and bottom at the table rectangle. The outer column edges drawn
        // above come from the axis instead.
        gm->DrawLine(CKTPoint(rect.left, rect.top), CKTPoint(rect.right, rect.top), outlineBrush, outlineWidth, style);
        gm->DrawLine(CKTPoint(rect.left, rect.top), CKTPoint(rect.left, y), outlineBrush, outlineWidth, style);
        gm->DrawLine(CKTPoint(rect.left, y), CKTPoint(rect.right, y), outlineBrush, outlineWidth, style);
    }
}

void CKTChartVisualObject::OnDrawDataTableSeriesName(CKTGraphicsManager* gm, const CKTRect& cell,
                                                     CKTChartSeries* series, int)
{
    const DAVIChartFormatDataTable& f = m_dataTableFormat;
    const double p = f.m_szCellPadding.cx * f.m_szScaleRatio.cx;
    double textLeft = cell.left;
    // A key of zero size is left out, and the name then starts at the cell's left plus padding.
    const CKTSize key = GetLegendKeySize(series, -1);
    if (f.m_bShowLegendKeys && (key.cx != 0.0 || key.cy != 0.0)) {
        // A key 8 high in a row of 20 starts 6 below the top. A key taller than the row starts at
        // the top instead of above it. The shared key width makes the names of all rows with a key
        // start at the same place.
        const double top = cell.top + std::max(0.0, (m_dblDataTableRowHeight - key.cy) / 2.0);
        const CKTRect keyRect(cell.left + p, cell.left + p + m_dblDataTableKeyWidth, top, top + key.cy);
        OnDrawLegendKey(gm, keyRect, series->m_format, series, -1);
        textLeft = keyRect.right;
    }
    const CKTRect text(textLeft + p, cell.right - p, cell.top, cell.bottom);
    const DAVIChartFormatLabel& label = f.m_labelFormat;
    // The table's font counts only with both a family and a nonzero size; otherwise the series'
    // data label font is used. The text color does not follow this choice.
    const BOOL own = !label.m_textFormat.GetFamily().IsEmpty() && label.m_textFormat.GetSize() != 0.0f;
    const DAVIChartFormatLabel& used = own ? label : series->m_format.m_dataLabelFormat;
    gm->DrawText(series->m_strName, text, used.m_textFormat,
                 Or(label.m_brTextColor, m_Theme.m_colors.m_brAxisLabelTextColor));
}

void CKTChartVisualObject::OnDrawDataTableValue(CKTGraphicsManager* gm, const CKTRect& cell, CKTChartSeries* series,
                                                int pointIndex, int)
{
    // The series formats its value: its default precision first.
    CString s;
    // Without a text for the point the cell stays blank.
    if (!series->GetDataTableText(pointIndex, -1, s)) return;
    const DAVIChartFormatDataTable& f = m_dataTableFormat;
    const CKTRect text(cell.left + f.m_szCellPadding.cx * f.m_szScaleRatio.cx,
                       cell.right - f.m_szCellPadding.cx * f.m_szScaleRatio.cx,
                       cell.top + f.m_szCellPadding.cy * f.m_szScaleRatio.cy,
                       cell.bottom - f.m_szCellPadding.cy * f.m_szScaleRatio.cy);
    const DAVIChartFormatLabel& label = f.m_labelFormat;
    const BOOL own = !label.m_textFormat.GetFamily().IsEmpty() && label.m_textFormat.GetSize() != 0.0f;
    const CKTTextFormat& format = own ? label.m_textFormat : series->m_format.m_dataLabelFormat.m_textFormat;
    // Fewer decimals until the value fits.
    BOOL fits = OnCalcTextSize(gm, s, format, 0.0).cx <= text.Width();
    // Tries 5 decimals down to 0 and stops at the first text that fits. If none does, the
    // shortest-precision text is kept; if formatting fails, the last one obtained is kept.
    for (int decimals = 5; !fits && f.m_bFitValuePrecision && decimals >= 0; --decimals) {
        CString shorter;
        if (!series->GetDataTableText(pointIndex, decimals, shorter)) break;
        s = shorter;
        fits = OnCalcTextSize(gm, s, format, 0.0).cx <= text.Width();
    }
    const CKTBrush& brush = Or(label.m_brTextColor, m_Theme.m_colors.m_brAxisLabelTextColor);
    // Leading text already shows its beginning when it is too wide, so it needs no changed format.
    if (fits || format.GetTextAlignment() == CKTTextFormat::kLeading) {
        gm->DrawText(s, text, format, brush);
        return;
    }
    // A value wider than its cell shows its beginning; the leading copy is
    // kept so that its back-end font is made once.
    CKTTextFormat leading(format);
    leading.SetTextAlignment(CKTTextFormat::kLeading);
    // After this the member holds the format of the latest value that was too wide, so it must not
    // be relied on as a fixed default.
    if (!m_textFormatDefault.IsEqual(leading)) m_textFormatDefault.CopyFrom(leading);
    gm->DrawText(s, text, m_textFormatDefault, brush);
}
