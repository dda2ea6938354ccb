// What every renderer does unless its kind does more: error bars from the
// series' origin to the bar ends with caps, and hits of points by their
// screen rectangle and of labels by their label rectangle.
#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTBaseChartImpl.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartDataPoint.h"
#include "toolkit/charts/KTChartErrorBarsSeries.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

constexpr double kHitTolerance = 3.0;  // pixels at scale 1

}  // namespace

// The bars start at the series' own screen points and end at those of the error-bar series; both
// are looked up by the same point index.
void CKTBaseChartImpl::DrawErrorBars(CKTGraphicsManager* gm, const CKTRect&, CKTChartSeries* series, int first,
                                     int last)
{
    if (gm == nullptr || series == nullptr || series->GetChart() == nullptr) return;
    CKTChartErrorBarsSeries* bars = series->GetErrorBars();
    const CKTChartAxis* x = series->GetAxis(0);
    if (bars == nullptr || x == nullptr) return;
    CKTChartVisualObject* chart = series->GetChart();
    const int directions = bars->GetDirections();
    const DAVIChartFormatMarker& marker = series->m_format.m_markerFormat;
    // Half the marker's scaled size, which makes a cap as long as the marker: size 8 at scale 1
    // gives 4 to either side of the bar's end.
    const double d = marker.m_options.m_nSize * marker.m_szScaleRatio.cx / 2.0;
    const double e = marker.m_options.m_nSize * marker.m_szScaleRatio.cy / 2.0;
    const BOOL vertical = x->IsVertical();
    // The range is cut to the points the error-bar series has. With none, last becomes -1 and the
    // loop does not run.
    last = std::min(last, bars->GetDataPointCount() - 1);
    for (int i = std::max(0, first); i <= last; ++i) {
        const CKTChartDataPoint* point = bars->GetDataPoint(i);
        if (point == nullptr || point->IsAllValuesEmpty()) continue;
        const CKTPoint start = GetErrorBarPoint(series->GetScreenPointWithErrorBars(i), series, i, TRUE);
        // Draws one bar to the end stored at screenIndex, 0 for the lower and 1 for the upper. A
        // point with too few stored ends gets no bar.
        const auto bar = [&](int screenIndex) {
            if (bars->GetScreenPointCount(i) <= screenIndex) return;
            const CKTPoint end = GetErrorBarPoint(bars->GetScreenPoint(i, screenIndex), series, i, FALSE);
            chart->DrawLineWithFormat(gm, start, end, series, i);
            if ((directions & CKTChartErrorBarsSeries::kCaps) == 0) return;
            // A cap lies across its bar. When the X axis is vertical the cap runs up and down,
            // otherwise left and right; a marker extent of zero leaves the cap out.
            if (vertical && e > 0.0)
                chart->DrawLineWithFormat(gm, CKTPoint(end.x, end.y - e), CKTPoint(end.x, end.y + e), series, i);
            else if (!vertical && d > 0.0)
                chart->DrawLineWithFormat(gm, CKTPoint(end.x - d, end.y), CKTPoint(end.x + d, end.y), series, i);
        };
        // The lower end depends on the point's Y value and the upper on its size value. Each needs
        // its direction bit set and its value present, so one side can be drawn alone.
        if ((directions & CKTChartErrorBarsSeries::kLower) != 0 && !point->GetValue(CHART_VALUE_Y).isEmpty) bar(0);
        if ((directions & CKTChartErrorBarsSeries::kUpper) != 0 && !point->GetValue(CHART_VALUE_SIZE).isEmpty) bar(1);
    }
}

BOOL CKTBaseChartImpl::HitTestDataPointAt(const CKTPoint& point, const CKTChartSeries* series, int index) const
{
    if (series == nullptr || series->GetDataPoint(index) == nullptr || series->IsDataPointEmpty(index)) return FALSE;
    const CKTChartVisualObject* chart = series->GetChart();
    CKTSize tolerance(kHitTolerance, kHitTolerance);
    if (chart != nullptr) chart->GetHitTolerance(tolerance, TRUE);
    const DAVIChartFormatSeries* format = series->GetDataPointFormat(index);
    double w = tolerance.cx, h = tolerance.cy;
    const DAVIChartFormatMarker& marker = format->m_markerFormat;
    // A marker's own size replaces the tolerance, even when it is smaller: size 2 at scale 1
    // reaches only 1 pixel beyond the rectangle.
    if (marker.m_options.m_shape <= 10 && marker.m_options.m_nSize > 0) {
        w = marker.m_options.m_nSize * marker.m_szScaleRatio.cx;
        h = marker.m_options.m_nSize * marker.m_szScaleRatio.cy;
    } else {
        const DAVIChartStrokeFormat& line = format->m_seriesArea.m_outlineFormat;
        const double width = line.m_dblWidth * std::max(line.m_szScaleRatio.cx, line.m_szScaleRatio.cy);
        w = std::max(tolerance.cx, width);
        h = std::max(tolerance.cy, width);
    }
    CKTRect r = series->GetDataPointRect(index);
    // A point without a rectangle is tested around its screen point, as a rectangle of no size.
    // The constructor takes left, right, top, bottom.
    if (r.IsNull()) {
        const CKTPoint p = series->GetScreenPoint(index, 0);
        r = CKTRect(p.x, p.x, p.y, p.y);
    }
    // Half of w and h is added on each side, so a tolerance of 3 reaches 1.5 pixels out. Min and
    // max accept rectangles with swapped edges.
    return point.x >= std::min(r.left, r.right) - w / 2.0 && point.x <= std::max(r.left, r.right) + w / 2.0 &&
           point.y >= std::min(r.top, r.bottom) - h / 2.0 && point.y <= std::max(r.top, r.bottom) + h / 2.0;
}

BOOL CKTBaseChartImpl::HitTestDataLabelAt(const CKTPoint& point, const CKTChartSeries* series, int index) const
{
    if (series == nullptr || series->GetDataPoint(index) == nullptr) return FALSE;
    if (!series->GetDataPointFormat(index)->m_dataLabelFormat.m_options.m_bShowDataLabel) return FALSE;
    const CKTRect r = series->GetDataLabelRect(index);
    // A rectangle without width or height means there is no label to hit. Unlike points, labels
    // get no tolerance.
    if (r.left == r.right || r.top == r.bottom) return FALSE;
    return point.x >= std::min(r.left, r.right) && point.x <= std::max(r.left, r.right) &&
           point.y >= std::min(r.top, r.bottom) && point.y <= std::max(r.top, r.bottom);
}
