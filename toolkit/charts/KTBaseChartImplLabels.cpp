// Data labels of every renderer: preparation (format, anchor, text, size),
// placement at an angle and distance or centred, keeping near the axes,
// the connector to the anchor, and drawing through the chart.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "toolkit/charts/KTBaseChartImpl.h"
#include "toolkit/charts/KTChartDataPoint.h"
#include "toolkit/charts/KTChartLabelPlacement.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/core/KTTextFormat.h"

namespace {

// The m_labelPosition value that makes CalcDataLabelRect centre the label on its anchor and ignore
// angle and distance.
constexpr int kLabelCentred = 1;

// Orders the edges so that left <= right and top <= bottom. CKTRect's constructor takes left,
// right, top, bottom, unlike the Windows RECT order.
CKTRect Normal(const CKTRect& r)
{
    return CKTRect(std::min(r.left, r.right), std::max(r.left, r.right), std::min(r.top, r.bottom),
                   std::max(r.top, r.bottom));
}

// Points on an edge count as inside, and swapped edges are accepted.
bool Inside(const CKTRect& r, const CKTPoint& p)
{
    const CKTRect n = Normal(r);
    return p.x >= n.left && p.x <= n.right && p.y >= n.top && p.y <= n.bottom;
}

bool Between(double v, double a, double b)
{
    return v >= std::min(a, b) && v <= std::max(a, b);
}

// One present, finite value is enough for a label; a point holding only empty, NaN or infinite
// values gets none.
bool HasAnyValue(const CKTChartSeries* series, int index)
{
    for (const CKTChartValue& v : series->GetDataPointValues(index)) {
        if (!v.isEmpty && std::isfinite(v.value)) return true;
    }
    return false;
}

double Larger(const CKTSize& s)
{
    return std::max(s.cx, s.cy);
}

// The series' axes rectangle widened by a label's width plus extra on the
// sides and by half its height at the top and bottom.
CKTRect LabelArea(const CKTChartSeries* series, const CKTRect& label, double extra)
{
    // With axes 100..500 by 50..350, a 60 by 20 label and an extra of 1, the area is 39..561 by
    // 40..360. Only the label's size matters here, not its position.
    CKTRect area = Normal(series->GetAxesRect());
    const double w = std::fabs(label.right - label.left), h = std::fabs(label.bottom - label.top);
    area.left -= w + extra;
    area.right += w + extra;
    area.top -= h / 2.0;
    area.bottom += h / 2.0;
    return area;
}

// The chart types whose stacked 3-D shapes carry their labels on them.
bool CentresStacked3D(const CKTChartSeries* series)
{
    const int type = series->GetChartType();
    const int grouping = series->GetGrouping();
    return (grouping == 2 || grouping == 3) && (type == 21 || type == 22 || type == 24 || type == 29);
}

}  // namespace

// Screen y grows downwards, hence the minus before the cosine. The centre moves by the distance
// plus half the label's size along the direction, so the near edge keeps the distance. For anchor
// (100, 100), size 40 by 20 and distance 5, angle 0 gives 80..120 by 75..95, and angle 90 gives
// 105..145 by 90..110.
CKTRect CKTBaseChartImpl::LabelRectAtAngle(const CKTPoint& anchor, const CKTSize& size, double angle,
                                           double distance)
{
    const double a = angle * std::numbers::pi / 180.0;
    const double s = std::sin(a), c = std::cos(a);
    const double w = size.cx / 2.0, h = size.cy / 2.0;
    return CKTRect(anchor.x + distance * s + w * (s - 1.0), anchor.x + distance * s + w * (s + 1.0),
                   anchor.y - distance * c - h * (1.0 + c), anchor.y - distance * c + h * (1.0 - c));
}

// Expects both rectangles with ordered edges. The right and bottom edges are corrected last, so
// they win when a forced rectangle is too large: -10..120 in an area of 0..100 first becomes
// 0..130, then -30..100.
void CKTBaseChartImpl::KeepRectInArea(const CKTRect& area, CKTRect& rect, BOOL forceVertical, BOOL forceHorizontal)
{
    const double width = rect.right - rect.left, height = rect.bottom - rect.top;
    const bool fitsAcross = forceHorizontal || area.right - area.left >= width;
    const bool fitsDown = forceVertical || area.bottom - area.top >= height;
    const auto shift = [](CKTRect& r, double dx, double dy) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    };
    if (fitsAcross && rect.left < area.left) shift(rect, area.left - rect.left, 0.0);
    if (fitsAcross && rect.right > area.right) shift(rect, area.right - rect.right, 0.0);
    if (fitsDown && rect.top < area.top) shift(rect, 0.0, area.top - rect.top);
    if (fitsDown && rect.bottom > area.bottom) shift(rect, 0.0, area.bottom - rect.bottom);
}

// On FALSE, end and second are left untouched, so a caller must not use them. The anchor is taken
// as it is; only the label's edges are put in order.
BOOL CKTBaseChartImpl::CalcLabelConnector(const CKTRect& label, const CKTPoint& anchor, CKTPoint& end,
                                          CKTPoint& second, BOOL elbow, BOOL box, BOOL line, BOOL chart3D)
{
    // Any anchor, (0, 0) included, gets its connector: no coordinate is a marker.
    if (chart3D || Inside(label, anchor)) return FALSE;
    if (!box && !line && !elbow) return FALSE;
    const CKTRect r = Normal(label);
    const double middleX = (r.left + r.right) / 2.0, middleY = (r.top + r.bottom) / 2.0;
    if (box || line) {
        // An anchor to the side gets the facing edge: at its middle when level with the label, at
        // the nearer corner when above or below. For a label 100..140 by 50..70, anchor (80, 60)
        // ends at (100, 60) and anchor (80, 90) at (100, 70).
        if (anchor.x < r.left || anchor.x > r.right) {
            end.x = anchor.x < r.left ? r.left : r.right;
            end.y = anchor.y > r.bottom ? r.bottom : (anchor.y < r.top ? r.top : middleY);
        } else {
            // The anchor is within the label's width but not inside it, so it must lie above or
            // below; the line meets the middle of the facing edge.
            end.x = middleX;
            end.y = anchor.y < r.top ? r.top : r.bottom;
        }
        // Equal points mean a plain line without an underline.
        second = end;
        // A box keeps the plain line even when an elbow is asked for. With line and elbow but no
        // box, the end just found is replaced below.
        if (!(elbow && !box)) return TRUE;
    }
    // The elbow meets the bottom edge and runs along it as an underline.
    if (anchor.x >= r.right) {
        end = CKTPoint(r.right, r.bottom);
        second = CKTPoint(r.left, r.bottom);
    } else if (anchor.x <= r.left) {
        end = CKTPoint(r.left, r.bottom);
        second = CKTPoint(r.right, r.bottom);
    } else {
        // The anchor lies strictly between the left and right edges here. The line goes to the
        // nearer side, or the left one on a tie, and the underline runs to the other.
        const bool leftNearer = anchor.x - r.left <= r.right - anchor.x;
        const double nearX = leftNearer ? r.left : r.right, farX = leftNearer ? r.right : r.left;
        second = CKTPoint(farX, r.bottom);
        if (anchor.y >= r.bottom) {
            end = CKTPoint(nearX, r.bottom);
        } else {
            // Through the near top corner down to the bottom edge's line.
            const double dy = r.top - anchor.y;
            // The anchor is above the label here, so t exceeds 1 and the end can fall outside the
            // label. For a label 100..140 by 50..70 and anchor (110, 40), t is 3 and the end is
            // (80, 70), with the underline reaching back to (140, 70).
            const double t = dy != 0.0 ? (r.bottom - anchor.y) / dy : 1.0;
            end = CKTPoint(anchor.x + (nearX - anchor.x) * t, r.bottom);
        }
    }
    return TRUE;
}

CKTPoint CKTBaseChartImpl::GetMarkerPoint(const CKTChartSeries* series, int index) const
{
    return series != nullptr ? series->GetScreenPoint(index, 0) : CKTPoint();
}

// The series must not be null; it is used before any test. The anchor and point rectangle may
// already be written when FALSE is returned, so only a TRUE result makes the outputs usable.
BOOL CKTBaseChartImpl::PrepareDataLabel(CKTGraphicsManager* gm, const CKTRect& rectPlot, CKTChartSeries* series,
                                        int index, CString& text, CKTSize& size, CKTPoint& anchor,
                                        CKTRect& pointRect)
{
    CKTChartVisualObject* chart = series->GetChart();
    const CKTChartDataPoint* point = series->GetDataPoint(index);
    if (chart == nullptr || point == nullptr || !HasAnyValue(series, index)) return FALSE;
    const DAVIChartDataLabelOptions& options = series->GetDataPointFormat(index)->m_dataLabelFormat.m_options;
    if (!options.m_bShowDataLabel || !point->m_bSmartLabelPlaced) return FALSE;
    anchor = GetMarkerPoint(series, index);
    pointRect = series->GetDataPointRect(index);
    if (!chart->IsChart3D()) {
        // In 2-D the anchor must lie in the plot and the point rectangle's left and top within the
        // axes, edges included. A point scrolled out of view thus gets no label; 3-D charts skip
        // both tests.
        if (!Inside(rectPlot, anchor)) return FALSE;
        const CKTRect axes = series->GetAxesRect();
        if (!Between(pointRect.left, axes.left, axes.right) || !Between(pointRect.top, axes.top, axes.bottom))
            return FALSE;
    }
    text.Empty();
    // Custom text goes before generated text. DrawDataLabels chooses in the same way, and the two
    // must agree or the text drawn will not match the size measured here.
    if (!series->GetCustomDataLabelText(index, text)) series->GetDataLabelText(index, options.m_dwLabelContent, text);
    // The chart may supply the size itself. GetDataLabelSize is then not run, and the point's wrap
    // mark stays as it was.
    if (!chart->OnGetDataLabelSize(gm, series, index, text, size)) size = GetDataLabelSize(gm, text, series, index);
    return TRUE;
}

void CKTBaseChartImpl::CalcDataLabelRect(CKTGraphicsManager* gm, const CKTRect& rectPlot, CKTChartSeries* series,
                                         int index)
{
    CKTSize size;
    CKTPoint anchor;
    CKTRect pointRect;
    // On refusal nothing is stored, so the point keeps the blank rectangle that CalcDataLabels
    // gave it.
    if (!KTPrepareLabelPlacement(*this, gm, rectPlot, series, index, size, anchor, &pointRect)) return;
    const BOOL chart3D = series->GetChart()->IsChart3D();
    // In 3-D the label hangs on the corner of the point's rectangle instead of the marker point.
    if (chart3D) anchor = CKTPoint(pointRect.left, pointRect.top);
    const DAVIChartFormatSeries* format = series->GetDataPointFormat(index);
    CKTRect rect;
    if (format->m_dataLabelFormat.m_options.m_labelPosition == kLabelCentred || (chart3D && CentresStacked3D(series))) {
        rect = KTCentredLabelRect(anchor, size);
    } else {
        const DAVIChartFormatMarker& marker = format->m_markerFormat;
        // Adding half the marker makes the distance count from its rim: a marker of size 8 at
        // scale 1 and a distance of 5 place the label 9 from the anchor.
        const double markerHalf = std::max(marker.m_options.m_nSize * marker.m_szScaleRatio.cx,
                                           marker.m_options.m_nSize * marker.m_szScaleRatio.cy) / 2.0;
        rect = LabelRectAtAngle(anchor, size, series->GetDataLabelAngle(index),
                                series->GetDataLabelDistance(index) + markerHalf);
    }
    PlaceDataLabel(series, index, rect, anchor);
}

void CKTBaseChartImpl::PlaceDataLabel(CKTChartSeries* series, int index, CKTRect rect, const CKTPoint& anchor)
{
    rect = Normal(rect);
    const BOOL chart3D = series->GetChart() != nullptr && series->GetChart()->IsChart3D();
    if (!chart3D) {
        // The area is as wide as the axes plus two label widths and as high as the axes plus one
        // label height, so the label fits without forcing. It may stand wholly beside the axes but
        // only half above or below them.
        KeepRectInArea(LabelArea(series, rect, 1.0), rect, FALSE, FALSE);
    }
    series->SetDataLabelRect(index, rect);
    // A label that covers its anchor needs no line. Storing empty points also wipes the connector
    // of an earlier layout.
    if (Inside(rect, anchor)) {
        series->SetDataLabelConnector(index, CKTPoint(), CKTPoint(), CKTPoint());
        return;
    }
    const DAVIChartDataLabelOptions& options = series->GetDataPointFormat(index)->m_dataLabelFormat.m_options;
    CKTPoint end, second;
    // The centre option selects the elbow, the label area option the box and the leader line
    // option the plain line. In 3-D the answer is FALSE, so the connector is cleared.
    if (CalcLabelConnector(rect, anchor, end, second, options.m_bLeaderLineToCenter, options.m_bDrawLabelArea,
                           options.m_bDrawLeaderLine, chart3D))
        series->SetDataLabelConnector(index, end, anchor, second);
    else
        series->SetDataLabelConnector(index, CKTPoint(), CKTPoint(), CKTPoint());
}

CKTSize CKTBaseChartImpl::GetDataLabelSize(CKTGraphicsManager* gm, const CString& text, CKTChartSeries* series,
                                           int index)
{
    CKTChartDataPoint* point = series != nullptr ? series->GetDataPoint(index) : nullptr;
    CKTChartVisualObject* chart = series != nullptr ? series->GetChart() : nullptr;
    if (point == nullptr || chart == nullptr) return CKTSize();
    const DAVIChartFormatDataLabel& label = series->GetDataPointFormat(index)->m_dataLabelFormat;
    const DAVIChartDataLabelOptions& options = label.m_options;
    const CKTSize key = options.m_bShowLegendKey ? chart->GetLegendKeySize(series, index) : CKTSize();
    // Zero stands for no width limit, and it is also what lets the automatic wrapping below take
    // part.
    const double maxWidth =
        label.m_textFormat.IsWordWrap() ? Larger(label.m_szScaleRatio) * label.m_dblMaxTextWidth : 0.0;
    CKTSize textSize = chart->OnCalcTextSize(gm, text, label.m_textFormat, maxWidth);

    // A long single line is wrapped to the wanted ratio; a divisor of 0 or
    // less means no wrapping.
    BOOL wrapped = FALSE;
    // The height test comes first to avoid dividing by zero. Text of 300 by 15 has a ratio of 20;
    // with a limit of 10 and a wrap factor of 3 it is measured again at a width of 100.
    if (textSize.cy != 0.0 && maxWidth == 0.0 && options.m_bAutoWrap && options.m_dblMaxAspectRatio > 0.0 &&
        options.m_dblWrapFactor > 0.0 && textSize.cx / textSize.cy > options.m_dblMaxAspectRatio) {
        // Wrapping is switched on in a copy, so the point's stored format keeps its own setting.
        CKTTextFormat wrapping(label.m_textFormat);
        wrapping.SetWordWrap(TRUE);
        textSize = chart->OnCalcTextSize(gm, text, wrapping, textSize.cx / options.m_dblWrapFactor);
        wrapped = TRUE;
    }
    // Written on each measurement, so a mark left by an earlier, longer text is cleared.
    point->m_bLabelWrapped = wrapped;

    // Key and text stand side by side: widths add up, the larger height counts, and padding is
    // added on both sides. A 10 by 10 key, 50 by 12 text and padding of 2 at scale 1 give 64 by
    // 16.
    CKTSize size(key.cx + textSize.cx + 2.0 * label.m_szContentPadding.cx * label.m_szScaleRatio.cx,
                 std::max(key.cy, textSize.cy) + 2.0 * label.m_szContentPadding.cy * label.m_szScaleRatio.cy);
    // The gap between key and text is added only when there is a key.
    if (key.cx > 0.0) size.cx += options.m_nLegendKeySpacing * Larger(options.m_szScaleRatio);
    return size;
}

void CKTBaseChartImpl::CalcDataLabels(CKTGraphicsManager* gm, const CKTRect& rectPlot, CKTChartSeries* series)
{
    if (series == nullptr || series->GetChart() == nullptr) return;
    // Optimized storage has no point formats: the series format decides for all.
    if (series->HasOptimizedStorage() && !series->m_format.m_dataLabelFormat.m_options.m_bShowDataLabel) return;
    const int last = series->GetLastVisibleIndex();
    for (int i = series->GetFirstVisibleIndex(); i <= last; ++i) {
        CKTChartDataPoint* point = series->GetDataPoint(i);
        if (point == nullptr) continue;
        // The placed mark must be set before the layout, because PrepareDataLabel turns away
        // points without it.
        point->m_nSmartLabelAngle = -1;
        point->m_bSmartLabelPlaced = 1;
        // Cleared before the format is asked, so a label that is now hidden or refused leaves no
        // old rectangle to hit.
        series->SetDataLabelRect(i, CKTRect());
        if (series->GetDataPointFormat(i)->m_dataLabelFormat.m_options.m_bShowDataLabel)
            CalcDataLabelRect(gm, rectPlot, series, i);
    }
}

void CKTBaseChartImpl::DrawDataLabels(CKTGraphicsManager* gm, CKTChartSeries* series)
{
    if (series == nullptr || series->GetChart() == nullptr) return;
    const int last = series->GetLastVisibleIndex();
    // Text is built again for each drawing, while the rectangle comes from the last layout; a
    // change of values or formats needs CalcDataLabels first.
    for (int i = series->GetFirstVisibleIndex(); i <= last; ++i) {
        const CKTChartDataPoint* point = series->GetDataPoint(i);
        if (point == nullptr || !point->m_bSmartLabelPlaced) continue;
        const DAVIChartDataLabelOptions& options = series->GetDataPointFormat(i)->m_dataLabelFormat.m_options;
        if (!options.m_bShowDataLabel) continue;
        CString text;
        if (!series->GetCustomDataLabelText(i, text)) series->GetDataLabelText(i, options.m_dwLabelContent, text);
        DrawDataLabel(gm, text, series, i);
    }
}

void CKTBaseChartImpl::DrawDataLabel(CKTGraphicsManager* gm, const CString& text, CKTChartSeries* series, int index)
{
    CKTChartVisualObject* chart = series != nullptr ? series->GetChart() : nullptr;
    const CKTChartDataPoint* point = series != nullptr ? series->GetDataPoint(index) : nullptr;
    // DrawDataLabels has tested most of this already, but the method can also be called directly.
    // Empty text draws nothing.
    if (chart == nullptr || point == nullptr || text.IsEmpty() || !point->m_bSmartLabelPlaced) return;
    if (!series->GetDataPointFormat(index)->m_dataLabelFormat.m_options.m_bShowDataLabel) return;
    const CKTRect rect = series->GetDataLabelRect(index);
    // Only 2-D labels are filtered by position; in 3-D the stored rectangle goes to the chart as
    // it is.
    if (!chart->IsChart3D()) {
        if (rect.IsEmpty()) return;
        // The extra of 2 is one more than PlaceDataLabel uses, so a label it moved to the limit
        // still passes.
        const CKTRect area = LabelArea(series, rect, 2.0);
        const CKTRect n = Normal(rect);
        // Drops a label only when it lies completely outside; one that overlaps or touches the
        // area is drawn whole.
        if (n.right < area.left || n.left > area.right || n.bottom < area.top || n.top > area.bottom) return;
    }
    chart->OnDrawDataLabel(gm, rect, text, series, index);
}
