/*
 * Turns a series' screen points into straight, step, spline or formula curves, open or closed, and
 * hit-tests points and curves. OnCalcScreenPositions has to run before drawing or hit testing,
 * since both read the points it calculates. Straight and step curves are drawn and tested through
 * the same two helpers, GetLineRuns and ForEachSegment, so a change there moves the picture and
 * the hit area together. Corners of a filled figure gather in m_arFigurePoints while its segments
 * are drawn, and each run starts with that array empty. Brush and width lookups are static so that
 * other renderers can share them.
 */
#include "toolkit/charts/KTLineChartImpl.h"

#include <algorithm>
#include <cmath>

#include "toolkit/charts/DAVIChartHitInfo.h"
#include "toolkit/charts/DAVIChartLegendCellFormat.h"
#include "toolkit/charts/KTChartBaseFormula.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartLineSeries.h"
#include "toolkit/charts/KTChartSeriesAnimationScope.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/core/KTSplineGeometry.h"

IMPLEMENT_DYNCREATE(CKTLineChartImpl, CKTBaseChartImpl)

namespace {

constexpr DWORD kHitDataPoint = 0x200;
constexpr DWORD kHitSeries = 0x20000;  // the curve or area itself
constexpr double kLineLegendKeyWidth = 28.0;
constexpr int kMaxLegendKeyHeight = 9;
constexpr int kLastMarkerShape = 10;
constexpr int kSeriesLineKind = 8;  // shapes outlined with the series line

const CKTChartLineSeries* AsLineSeries(const CKTChartSeries* series)
{
    return dynamic_cast<const CKTChartLineSeries*>(series);
}

// A series that is not a line series counts as open, and likewise as unfilled in the next helper.
BOOL IsClosed(const CKTChartSeries* series)
{
    const CKTChartLineSeries* line = AsLineSeries(series);
    return line != nullptr && line->IsClosedFigure();
}

BOOL IsFilled(const CKTChartSeries* series)
{
    const CKTChartLineSeries* line = AsLineSeries(series);
    return line != nullptr && line->IsFilledFigure();
}

bool IsStep(int curveType)
{
    return curveType == CKTLineChartImpl::kStepAcross || curveType == CKTLineChartImpl::kStepUp;
}

// Whether a formula gives the series its curve.
bool HasFormulaCurve(const CKTChartSeries* series)
{
    const CKTChartBaseFormula* formula = series->GetAnyFormula();
    return formula != nullptr && formula->HasCurvePoints();
}

}  // namespace

// Scales by the larger of the two factors and never returns less than 1: width 2 at 1.5 gives 3,
// width 0.5 at 1.5 gives 1. Index -1 is passed when one width serves the whole curve.
double CKTLineChartImpl::LineWidth(const CKTChartSeries* series, int index)
{
    const DAVIChartStrokeFormat& line = series->GetEffectiveFormat(index).m_seriesArea.m_outlineFormat;
    return std::max(1.0, line.m_dblWidth * std::max(line.m_szScaleRatio.cx, line.m_szScaleRatio.cy));
}

// Element 0 is the fill and 1 the line; element must stay below kBrushCount. The format's own
// non-empty brushes are entered first, then the theme gets the array with the remaining entries
// null. The result is borrowed, not owned, and can be null, so callers test it before use.
const CKTBrush* CKTLineChartImpl::SeriesBrush(const CKTChartSeries* series, int pointIndex, int element)
{
    CKTChartVisualObject* chart = series->GetChart();
    if (chart == nullptr) return nullptr;
    const DAVIChartFormatSeries& format = series->GetEffectiveFormat(pointIndex);
    const CKTBrush* brushes[DAVISeriesColors::kBrushCount] = {};
    if (!format.m_seriesArea.m_brFillColor.IsEmpty()) brushes[0] = &format.m_seriesArea.m_brFillColor;
    if (!format.m_seriesArea.m_outlineFormat.m_brLineColor.IsEmpty()) {
        brushes[1] = &format.m_seriesArea.m_outlineFormat.m_brLineColor;
    }
    chart->m_Theme.GetSeriesColors(brushes, series->m_nColorIndex, 0);
    return brushes[element];
}

void CKTLineChartImpl::OnCalcScreenPositions(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series)
{
    if (series == nullptr || series->GetChart() == nullptr) return;
    series->RecalcScreenPositions(rectDiagram);
    // A series with optimized storage gets no point rectangles. The labels come last, after the
    // rectangles are in place.
    if (!series->HasOptimizedStorage()) CalcPointRects(series);
    CalcDataLabels(gm, rectDiagram, series);
}

// ---- Runs and segments ----

void CKTLineChartImpl::GetLineRuns(const CKTChartSeries* series, std::vector<LineRun>& runs)
{
    runs.clear();
    if (series == nullptr || series->GetDataPointCount() == 0) return;
    const int first = series->GetFirstVisibleIndex(), last = series->GetLastVisibleIndex();
    // Only mode 2 breaks the line at empty points. In the other modes the visible range stays one
    // run, and ForEachSegment deals with the empty points inside it.
    if (series->GetIgnoreEmptyValues() != 2) {
        if (first <= last) runs.push_back({first, last});
        return;
    }
    // Start is the first point of the open run, or -1 between runs. Visible points 0 to 6 with 3
    // empty give the runs 0 to 2 and 4 to 6.
    int start = -1;
    for (int i = first; i <= last; ++i) {
        const BOOL empty = series->IsDataPointEmpty(i);
        if (!empty && start < 0) start = i;
        if (empty && start >= 0) {
            runs.push_back({start, i - 1});
            start = -1;
        }
    }
    // A run that reaches the last visible point meets no empty point to close it, so it is stored
    // here.
    if (start >= 0) runs.push_back({start, last});
}

// Calls segment for each pair of neighbouring non-empty points, in ascending order, and reports
// the first and last non-empty points so that the caller can close the figure. With points 0, 1
// and 3 filled and 2 empty, mode 1 gives 0-1 and 1-3; mode 0 gives only 0-1, yet last is still 3.
// Both stay -1 when the whole run is empty.
void CKTLineChartImpl::ForEachSegment(const CKTChartSeries* series, const LineRun& run,
                                      const std::function<void(int, int)>& segment, int& firstNoted,
                                      int& lastNoted)
{
    firstNoted = lastNoted = -1;
    const BOOL bridge = series->GetIgnoreEmptyValues() == 1;
    int previous = -1;  // the last non-empty point met
    auto draw = [&](int a, int b) {
        segment(a, b);
        if (firstNoted < 0) firstNoted = a;
        lastNoted = b;
    };
    for (int i = run.first; i <= run.last; ++i) {
        if (series->IsDataPointEmpty(i)) continue;
        if (firstNoted < 0 && previous < 0) firstNoted = i;  // a lone point still anchors a closed run
        // The bridge over a gap comes before the segment leaving i, so collected figure points
        // stay in path order.
        if (bridge && previous >= 0 && previous < i - 1) draw(previous, i);
        if (i + 1 <= run.last && !series->IsDataPointEmpty(i + 1)) draw(i, i + 1);
        previous = i;
        // Counts a point that starts no segment, such as one standing alone after a gap, as the
        // end of the run.
        if (lastNoted < i) lastNoted = i;
    }
}

// Going from (10,50) to (30,20), kStepAcross turns at (30,50) with a horizontal category axis and
// at (10,20) with a vertical one; kStepUp does the opposite. The corner keeps the depth of a.
CKTPoint CKTLineChartImpl::GetStepCorner(const CKTPoint& a, const CKTPoint& b, BOOL xAxisVertical, int curveType)
{
    const bool acrossFirst = (curveType == kStepAcross) != (xAxisVertical != FALSE);
    return acrossFirst ? CKTPoint(b.x, a.y, a.z) : CKTPoint(a.x, b.y, a.z);
}

// Builds the path that DrawLineSegment draws, for hit testing: two points for a straight segment,
// three for a step. An empty end adds nothing.
void CKTLineChartImpl::AddStepSegmentPoints(CKTPointsArray& points, const CKTChartSeries* series, int a, int b,
                                            int curveType)
{
    if (series->IsDataPointEmpty(a) || series->IsDataPointEmpty(b)) return;
    const CKTPoint p = series->GetScreenPoint(a, 0), q = series->GetScreenPoint(b, 0);
    points.Add(p);
    if (IsStep(curveType)) {
        const CKTChartAxis* x = series->GetAxis(0);
        // Leaves a single point behind, which is too short for the caller's line test.
        if (x == nullptr) return;
        points.Add(GetStepCorner(p, q, x->IsVertical(), curveType));
    }
    points.Add(q);
}

// ---- Drawing ----

void CKTLineChartImpl::DrawLineSegment(CKTGraphicsManager* gm, CKTChartSeries* series, int a, int b, int curveType)
{
    CKTChartVisualObject* chart = series->GetChart();
    if (chart == nullptr || series->IsDataPointEmpty(a) || series->IsDataPointEmpty(b)) return;
    const CKTPoint p = series->GetScreenPoint(a, 0), q = series->GetScreenPoint(b, 0);
    const BOOL filled = IsFilled(series);
    if (IsStep(curveType)) {
        const CKTChartAxis* x = series->GetAxis(0);
        if (x == nullptr) return;
        const CKTPoint k = GetStepCorner(p, q, x->IsVertical(), curveType);
        // Both halves use the format of the end point b. The closing segment is called with last
        // and first, so it takes the format of the first point.
        chart->DrawLineWithFormat(gm, p, k, series, b);
        chart->DrawLineWithFormat(gm, k, q, series, b);
        if (filled) {
            // The point shared by two segments is added twice; the zero-length edge this makes
            // does not change the filled area.
            m_arFigurePoints.Add(p);
            m_arFigurePoints.Add(k);
            m_arFigurePoints.Add(q);
        }
        return;
    }
    // In this grouping the segment is one edge of a band between the first and second screen
    // points. The band is drawn before the lines along its two edges, so they lie on top of it.
    if (series->GetGrouping() == 4) {
        CKTPoint p2 = series->GetScreenPoint(a, 1), q2 = series->GetScreenPoint(b, 1);
        // A second point equal to a default point counts as missing, and the band narrows to the
        // line at that end.
        if (p2 == CKTPoint()) p2 = p;
        if (q2 == CKTPoint()) q2 = q;
        CKTPointsArray band;
        for (const CKTPoint& c : {p, p2, q2, q}) band.Add(c);
        // Filled, and outlined in the series line's width and dash style.
        CKTPolygonGeometry geometry;
        geometry.SetPoints(band, TRUE);
        chart->DrawSeriesGeometry(gm, geometry, series, b, kSeriesLineKind);
        chart->DrawLineWithFormat(gm, p2, q2, series, b);
    }
    chart->DrawLineWithFormat(gm, p, q, series, b);
    if (filled) {
        m_arFigurePoints.Add(p);
        m_arFigurePoints.Add(q);
    }
}

void CKTLineChartImpl::DrawSpline(CKTGraphicsManager* gm, CKTChartSeries* series, const LineRun& run, int curveType,
                                  BOOL closed, BOOL filled)
{
    CKTPointsArray points;
    for (int i = run.first; i <= run.last; ++i) {
        // Empty points are left out, so the spline passes straight over a gap inside the run.
        if (!series->IsDataPointEmpty(i)) points.Add(series->GetScreenPoint(i, 0));
    }
    const CKTBrush* fill = SeriesBrush(series, -1, 0);
    const CKTBrush* line = SeriesBrush(series, -1, 1);
    if (points.GetSize() == 0 || line == nullptr) return;
    const double width = LineWidth(series, -1);
    // The curve's line as the format gives it: hidden, or in its dash style.
    const DAVIChartFormatSeries& format = series->GetEffectiveFormat(-1);
    const BOOL lineShown = series->GetChart()->IsSeriesLineShown(format);
    const CKTStrokeStyle* style = &format.m_seriesArea.m_outlineFormat.m_strokeStyle;
    // One or two points make no spline and are joined by straight lines. A closed pair gets its
    // first point again, which draws the way back.
    if (points.GetSize() < 3) {
        if (closed && points.GetSize() == 2) points.Add(points[0]);
        if (filled && fill != nullptr) gm->DrawPolygon(points, *fill, CKTBrush());
        if (lineShown) gm->DrawLines(points, *line, width, style);
        return;
    }
    // The first point is repeated to close the figure, unless the last one already lies on it.
    if (closed && !(points[points.GetSize() - 1] == points[0])) points.Add(points[0]);
    CKTSplineGeometry spline;
    spline.SetPoints(points, curveType == kSpline ? CKTSplineGeometry::kTensionBiasContinuity
                                                  : CKTSplineGeometry::kDistanceWeighted,
                     closed);
    // The fill goes first, so it does not cover the inner half of the line.
    if (filled && fill != nullptr) gm->FillGeometry(spline, *fill);
    if (lineShown) gm->DrawGeometry(spline, *line, width, style);
}

void CKTLineChartImpl::DrawFormulaCurve(CKTGraphicsManager* gm, CKTChartSeries* series, int curveType, BOOL closed,
                                        BOOL filled)
{
    CKTPointsArray points;
    // Works on a local array, so the closing point added below does not end up in the series' own
    // curve.
    points.Append(series->GetCurvePoints());
    if (points.GetSize() == 0) return;
    if (closed && points.GetSize() > 2) points.Add(points[0]);
    const CKTBrush* fill = SeriesBrush(series, -1, 0);
    const CKTBrush* line = SeriesBrush(series, -1, 1);
    if (filled && fill != nullptr) gm->DrawPolygon(points, *fill, CKTBrush());
    const DAVIChartFormatSeries& format = series->GetEffectiveFormat(-1);
    // Curve type 0 hides the line, while a filled figure has still been painted above.
    if (curveType != 0 && line != nullptr && series->GetChart()->IsSeriesLineShown(format))
        gm->DrawLines(points, *line, LineWidth(series, -1), &format.m_seriesArea.m_outlineFormat.m_strokeStyle);
}

void CKTLineChartImpl::OnDrawDiagram(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series,
                                     BOOL)
{
    if (gm == nullptr || series == nullptr || series->GetChart() == nullptr) return;
    // The scope object lives until the method returns, so it spans all the drawing below,
    // including the early return for formula curves.
    CKTChartSeriesAnimationScope scope(gm, series, rectDiagram, m_rectClip);
    const BOOL closed = IsClosed(series), filled = IsFilled(series);
    const int curve = series->GetCurveType();
    // A formula's points replace the series' own, so runs, steps and splines are not considered.
    if (HasFormulaCurve(series)) {
        DrawFormulaCurve(gm, series, curve, closed, filled);
        return;
    }
    std::vector<LineRun> runs;
    GetLineRuns(series, runs);
    for (const LineRun& run : runs) {
        // Without this, a filled figure would also take in the corners of the run before it.
        m_arFigurePoints.RemoveAll();
        if (curve == kSpline || curve == kWeightedSpline) {
            DrawSpline(gm, series, run, curve, closed, filled);
            continue;
        }
        // Any other curve type draws no line between the points.
        if (curve != kStraight && !IsStep(curve)) continue;
        int first = -1, last = -1;
        ForEachSegment(series, run, [&](int a, int b) { DrawLineSegment(gm, series, a, b, curve); }, first, last);
        // A run without two distinct non-empty points has nothing to close.
        if (!closed || first < 0 || last == first) continue;
        // Besides drawing the closing line, this adds its corners to m_arFigurePoints for a filled
        // series, so it has to come before the polygon.
        DrawLineSegment(gm, series, last, first, curve);
        const CKTBrush* fill = SeriesBrush(series, -1, 0);
        if (filled && run.last > 1 && fill != nullptr && m_arFigurePoints.GetSize() > 2) {
            // The outline brush is empty because the segments have already drawn the outline.
            gm->DrawPolygon(m_arFigurePoints, *fill, CKTBrush());
        }
    }
    m_arFigurePoints.RemoveAll();
}

// The renderer is passed in, so another class can reuse the split into runs while its own clip
// rectangle and DrawErrorBars are used. In mode 2 each stretch between empty points gets a
// separate call.
void CKTLineChartImpl::DrawErrorBarsByRuns(CKTBaseChartImpl* impl, CKTGraphicsManager* gm, const CKTRect& rectDiagram,
                                           CKTChartSeries* series)
{
    if (series == nullptr || series->GetChart() == nullptr) return;
    CKTChartSeriesAnimationScope scope(gm, series, rectDiagram, impl->m_rectClip);
    std::vector<LineRun> runs;
    GetLineRuns(series, runs);
    for (const LineRun& run : runs) impl->DrawErrorBars(gm, rectDiagram, series, run.first, run.last);
}

void CKTLineChartImpl::OnDrawDiagramErrorBars(CKTGraphicsManager* gm, const CKTRect& rectDiagram,
                                              CKTChartSeries* series)
{
    DrawErrorBarsByRuns(this, gm, rectDiagram, series);
}

// ---- Legend ----

CKTSize CKTLineChartImpl::OnCalcLegendKeySize(const CKTChartSeries* series, int) const
{
    if (series == nullptr || series->GetChart() == nullptr) return CKTSize();
    const CKTSize& scale = series->GetChart()->GetScaleRatio();
    // The key is as high as the marker, up to a limit, before scaling: marker size 12 counts as 9,
    // which at scale 2 gives a key 18 high.
    const int height = std::clamp(series->m_format.m_markerFormat.m_options.m_nSize, 0, kMaxLegendKeyHeight);
    return CKTSize(kLineLegendKeyWidth * scale.cx, height * scale.cy);
}

void CKTLineChartImpl::OnDrawLegendKey(CKTGraphicsManager* gm, const CKTRect& rectKey, const CKTChartSeries* series,
                                       int pointIndex)
{
    if (gm == nullptr || series == nullptr || series->GetChart() == nullptr) return;
    CKTChartVisualObject* chart = series->GetChart();
    auto* drawn = const_cast<CKTChartSeries*>(series);
    // Two points enclose no area, so a filled series shows a rectangle only from three points on
    // and a line before that.
    if (IsFilled(series) && series->GetDataPointCount() > 2) {
        chart->DrawLegendRect(gm, rectKey, drawn, pointIndex, kSeriesLineKind);
        return;
    }
    // The series line as its segments are drawn (hidden, dashed, coloured
    // alike), only thinner for the moment when it would not fit the key.
    const double middle = (rectKey.top + rectKey.bottom) / 2.0;
    // This refers to the format in use, not a copy. Its width is changed only for the one call
    // below and must be put back before the method can return.
    DAVIChartStrokeFormat& line =
        const_cast<DAVIChartFormatSeries&>(chart->GetSeriesLineFormat(series, pointIndex)).m_seriesArea.m_outlineFormat;
    const double scale = std::max(line.m_szScaleRatio.cx, line.m_szScaleRatio.cy);
    const double ownWidth = line.m_dblWidth;
    // With a key 9 high and scale 1.5, a width of 8 would draw 12 thick, so it becomes 9 / 1.5 - 2
    // = 4.
    if (scale > 0.0 && ownWidth * scale >= rectKey.Height()) line.m_dblWidth = rectKey.Height() / scale - 2.0;
    chart->DrawLineWithFormat(gm, CKTPoint(rectKey.left, middle), CKTPoint(rectKey.right, middle), drawn, pointIndex);
    line.m_dblWidth = ownWidth;
    // The series' marker over the middle of the line, shrunk to fit the key.
    const DAVIChartFormatMarker& own = series->GetEffectiveFormat(pointIndex).m_markerFormat;
    // The line alone is the key in a 3-D chart, for a formula curve, or when the marker has no
    // size or its shape is out of range.
    if (chart->IsChart3D() || HasFormulaCurve(series) || own.m_options.m_shape < 0 ||
        own.m_options.m_shape > kLastMarkerShape || own.m_options.m_nSize <= 0) {
        return;
    }
    // A copy, so that shrinking the marker for the key leaves the series' marker alone.
    DAVIChartFormatMarker marker;
    marker.CopyFrom(own);
    const DAVIChartStrokeFormat& outline = marker.m_outlineFormat;
    const double outlineWidth = outline.m_dblWidth * std::max(outline.m_szScaleRatio.cx, outline.m_szScaleRatio.cy);
    const double size = marker.m_options.m_nSize * std::max(marker.m_szScaleRatio.cx, marker.m_szScaleRatio.cy);
    // At scale 1, a marker of 10 with an outline of 1 needs 11; in a key 9 high its size becomes 9
    // and its outline 1. The check on the ratio keeps the division below from dividing by zero.
    if (outlineWidth + size >= rectKey.Height() && marker.m_szScaleRatio.cy > 0.0) {
        marker.m_options.m_nSize = static_cast<int>(rectKey.Height() / marker.m_szScaleRatio.cy);
        marker.m_outlineFormat.m_dblWidth = 1.0;
    }
    chart->OnDrawMarker(gm, rectKey.CenterPoint(), marker, const_cast<CKTChartSeries*>(series), pointIndex, TRUE);
}

CKTSize CKTLineChartImpl::GetLegendCellKeySize(const DAVIChartLegendCellFormat& format, const CKTChartSeries*) const
{
    // Same rule as for the series key, but with the marker size and scale of the legend cell.
    const int height = std::clamp(format.m_markerOptions.m_nSize, 0, kMaxLegendKeyHeight);
    return CKTSize(kLineLegendKeyWidth * format.m_szScaleRatio.cx, height * format.m_szScaleRatio.cy);
}

void CKTLineChartImpl::DrawLegendCellKey(CKTGraphicsManager* gm, const CKTRect& rectKey,
                                         const DAVIChartLegendCellFormat& format, const CKTChartSeries* series)
{
    if (gm == nullptr || series == nullptr) return;
    const DAVIChartStrokeFormat& line = format.m_keyLineFormat;
    const double scale = std::max(line.m_szScaleRatio.cx, line.m_szScaleRatio.cy);
    double width = line.m_dblWidth * scale;
    if (width >= rectKey.Height()) width = rectKey.Height() / (scale > 0.0 ? scale : 1.0) - 2.0;
    // In a low key the reduction can reach zero or less: height 2 at scale 1 gives 0, which is
    // raised to 1.
    width = std::max(1.0, width);
    if (IsFilled(series) && series->GetDataPointCount() > 2) {
        gm->FillRectangle(rectKey, format.m_brKeyFill);
        gm->DrawRectangle(rectKey, line.m_brLineColor, width, &line.m_strokeStyle);
        return;
    }
    const double middle = (rectKey.top + rectKey.bottom) / 2.0;
    gm->DrawLine(CKTPoint(rectKey.left, middle), CKTPoint(rectKey.right, middle), line.m_brLineColor, width,
                 &line.m_strokeStyle);
    CKTChartVisualObject* chart = series->GetChart();
    if (chart == nullptr || !format.m_bShowMarker || HasFormulaCurve(series) || chart->IsChart3D()) return;
    // The marker is assembled from the cell's format, so a legend cell can show a different marker
    // from the series.
    DAVIChartFormatMarker marker;
    marker.m_options = format.m_markerOptions;
    marker.m_szScaleRatio = format.m_szScaleRatio;
    marker.m_brFillColor.CopyFrom(format.m_brMarkerFill);
    marker.m_outlineFormat.m_brLineColor.CopyFrom(format.m_markerLineFormat.m_brLineColor);
    marker.m_outlineFormat.m_dblWidth = format.m_markerLineFormat.m_dblWidth;
    marker.m_outlineFormat.m_szScaleRatio = format.m_markerLineFormat.m_szScaleRatio;
    const DAVIChartStrokeFormat& outline = format.m_markerLineFormat;
    const double outlineWidth = outline.m_dblWidth * std::max(outline.m_szScaleRatio.cx, outline.m_szScaleRatio.cy);
    const double size = marker.m_options.m_nSize * std::max(marker.m_szScaleRatio.cx, marker.m_szScaleRatio.cy);
    // A marker that would not fit the key shrinks to its height.
    if (size + outlineWidth >= rectKey.Height()) {
        // A key 9 high with an outline of 1 leaves size 8. That figure comes from the key's real
        // height, so the scale is set to 1 to keep it from being enlarged again.
        marker.m_options.m_nSize = static_cast<int>(rectKey.Height() - outlineWidth);
        marker.m_szScaleRatio = CKTSize(1.0, 1.0);
    }
    chart->DrawMarkerWithFormat(gm, rectKey.CenterPoint(), marker);
}

// ---- Hit tests ----

BOOL CKTLineChartImpl::HitTestDataPoint(const CKTPoint& point, const CKTChartSeries* series, int index)
{
    if (series->IsDataPointEmpty(index)) return FALSE;
    const CKTPoint p = series->GetScreenPoint(index, 0);
    // These 3 units apply when the series has no chart to ask for a tolerance.
    CKTSize tolerance(3.0, 3.0);
    if (series->GetChart() != nullptr) series->GetChart()->GetHitTolerance(tolerance, TRUE);
    // The hit area is a square around the point, edges included. With a tolerance of 3, a marker
    // of size 10 widens it to 5 on each side.
    const double half = std::max({tolerance.cx, tolerance.cy, series->m_format.m_markerFormat.m_options.m_nSize / 2.0});
    return std::fabs(point.x - p.x) <= half && std::fabs(point.y - p.y) <= half;
}

BOOL CKTLineChartImpl::HitTestSeries(const CKTPoint& point, const CKTChartSeries* series) const
{
    if (series == nullptr || series->GetChart() == nullptr) return FALSE;
    const int curve = series->GetCurveType();
    // Splines and curve types without a line do not report a hit on the curve.
    if (curve != kStraight && !IsStep(curve)) return FALSE;
    CKTSize chartTolerance;
    series->GetChart()->GetHitTolerance(chartTolerance, TRUE);
    const double tolerance =
        std::max({1.0, (chartTolerance.cx + chartTolerance.cy) / 2.0, LineWidth(series, -1) / 2.0});
    const BOOL closed = IsClosed(series), filled = IsFilled(series);
    if (HasFormulaCurve(series)) {
        const CKTPointsArray& curvePoints = series->GetCurvePoints();
        // A closed, filled curve is hit anywhere inside; otherwise the point must lie near the
        // line.
        if (closed && filled) return curvePoints.ContainsPoint(point);
        return curvePoints.HitTestPolyline(point, tolerance, closed);
    }
    std::vector<LineRun> runs;
    GetLineRuns(series, runs);
    for (const LineRun& run : runs) {
        CKTPointsArray figure;
        BOOL hit = FALSE;
        // Keeps collecting the outline after a hit is found, and tests each piece by itself, so a
        // gap between two pieces is not taken for a line.
        auto segment = [&](int a, int b) {
            CKTPointsArray piece;
            AddStepSegmentPoints(piece, series, a, b, curve);
            figure.Append(piece);
            if (!hit && piece.GetSize() > 1 && piece.HitTestPolyline(point, tolerance, FALSE)) hit = TRUE;
        };
        int first = -1, last = -1;
        ForEachSegment(series, run, segment, first, last);
        // Adds the same closing piece that OnDrawDiagram draws, for both the line test and the
        // inside test.
        if (closed && first >= 0 && last != first) segment(last, first);
        if (hit) return TRUE;
        // The inside counts only for a closed, filled figure, once its outline has been missed.
        if (closed && filled && run.last > 1 && figure.GetSize() > 2 && figure.ContainsPoint(point)) return TRUE;
    }
    return FALSE;
}

// Always returns TRUE, so callers can fill in the hit and return in one statement. An index of -1
// marks a hit on the curve rather than on a point.
BOOL CKTLineChartImpl::ReportHit(DAVIChartHitInfo* hit, DWORD kind, int index, const CKTPoint& point)
{
    hit->m_hitType = static_cast<int>(kind);
    hit->m_nIndex2 = index;
    hit->m_ptHit = point;
    return TRUE;
}

BOOL CKTLineChartImpl::HitTestDataPoints(const CKTChartSeries* series, const CKTPoint& point, DAVIChartHitInfo* hit)
{
    // Runs backwards, so where points overlap the one with the highest index is reported.
    for (int i = series->GetLastVisibleIndex(); i >= series->GetFirstVisibleIndex(); --i) {
        if (HitTestDataPoint(point, series, i)) return ReportHit(hit, kHitDataPoint, i, point);
    }
    return FALSE;
}

BOOL CKTLineChartImpl::HitTest(const CKTChartSeries* series, const CKTPoint& point, DAVIChartHitInfo* hit,
                               DWORD kind) const
{
    if (series == nullptr || hit == nullptr) return FALSE;
    // Each call answers for a single kind. On a miss or an unknown kind it returns FALSE and
    // leaves the hit record as it was.
    if (kind == kHitDataPoint) return HitTestDataPoints(series, point, hit);
    if (kind == kHitSeries && HitTestSeries(point, series)) return ReportHit(hit, kHitSeries, -1, point);
    return FALSE;
}
