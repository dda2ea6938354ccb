/*
 * Lays out, fills, outlines and hit-tests the area of a series, one unbroken run of points at a
 * time. BuildOutline turns a run into an upper edge plus either a lower edge or two baseline ends,
 * and both drawing and the area hit test walk that outline in the same order, so a change to the
 * order affects both. It reads screen points, so the layout step has to run before drawing or hit
 * testing. Legend keys are plain filled and outlined rectangles that do not depend on the outline.
 */
#include "toolkit/charts/KTAreaChartImpl.h"

#include <algorithm>
#include <cmath>

#include "toolkit/charts/DAVIChartHitInfo.h"
#include "toolkit/charts/DAVIChartLegendCellFormat.h"
#include "toolkit/charts/KTChartAreaSeries.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartSeriesAnimationScope.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/core/KTComplexGeometry.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/core/KTSplineGeometry.h"

IMPLEMENT_DYNCREATE(CKTAreaChartImpl, CKTBaseChartImpl)

namespace {

constexpr DWORD kHitDataPoint = 0x200;
constexpr DWORD kHitSeries = 0x20000;  // the curve or area itself
constexpr double kLegendKeyWidth = 28.0;
constexpr double kLegendKeyHeight = 9.0;

bool IsStep(int curve)
{
    return curve == CKTLineChartImpl::kStepAcross || curve == CKTLineChartImpl::kStepUp;
}

bool IsSpline(int curve)
{
    return curve == CKTLineChartImpl::kSpline || curve == CKTLineChartImpl::kWeightedSpline;
}

// Groupings 2 and 3 are the stacked ones and 4 is the range. For these the outline reads screen
// point 1 of each data point as the lower end.
bool HasLowerBoundary(const CKTChartSeries* series)
{
    const int grouping = series->GetGrouping();
    return grouping == 2 || grouping == 3 || grouping == 4;
}

// A spline through the points appended to a path as Bezier segments.
void AddSpline(CKTComplexGeometry& path, const CKTPointsArray& points, int curve, bool startHere)
{
    CKTSplineGeometry spline;
    spline.SetPoints(points, curve == CKTLineChartImpl::kSpline ? CKTSplineGeometry::kTensionBiasContinuity
                                                                 : CKTSplineGeometry::kDistanceWeighted,
                     FALSE);
    // The chain is a start point followed by triples of two control points and an end point, so 7
    // points make 2 Bezier segments. A trailing incomplete triple is not added.
    const CKTPointsArray& chain = spline.GetPoints();
    if (chain.GetSize() == 0) return;
    // The lower edge of a band does not start a new figure: a straight line joins the end of the
    // upper edge to its first point, which forms the side of the band.
    if (startHere) path.SetStart(chain[0]);
    else path.AddLine(chain[0]);
    for (INT_PTR i = 1; i + 2 < chain.GetSize(); i += 3) path.AddBezier(chain[i], chain[i + 1], chain[i + 2]);
}

}  // namespace

// Collects the non-empty points of the run first and builds both edges from that list, so an empty
// point inside a run is bridged by its neighbours. The outline is appended to, not cleared, so
// callers pass a fresh one for each run.
BOOL CKTAreaChartImpl::BuildOutline(const CKTChartSeries* series, const CKTLineChartImpl::LineRun& run,
                                    Outline& outline)
{
    const CKTChartAxis* xAxis = series->GetAxis(0);
    if (xAxis == nullptr || series->GetAxis(1) == nullptr) return FALSE;
    const BOOL vertical = xAxis->IsVertical();
    const int curve = series->GetCurveType();
    std::vector<int> shown;
    for (int i = run.first; i <= run.last; ++i) {
        if (!series->IsDataPointEmpty(i)) shown.push_back(i);
    }
    if (shown.empty()) return FALSE;
    for (size_t k = 0; k < shown.size(); ++k) {
        const CKTPoint p = series->GetScreenPoint(shown[k], 0);
        outline.upper.Add(p);
        // A corner goes between two shown points and none after the last, so 3 points give 5
        // entries in the upper edge.
        if (IsStep(curve) && k + 1 < shown.size()) {
            outline.upper.Add(CKTLineChartImpl::GetStepCorner(p, series->GetScreenPoint(shown[k + 1], 0), vertical, curve));
        }
    }
    outline.hasLower = HasLowerBoundary(series);
    if (outline.hasLower) {
        // Walks backwards so that the lower edge continues from where the upper one ended; in
        // forward order the closed figure would cross itself. The test with k-- keeps the unsigned
        // counter from wrapping below zero.
        for (size_t k = shown.size(); k-- > 0;) {
            const CKTPoint q = series->GetScreenPoint(shown[k], 1);
            outline.lower.Add(q);
            // The step back to the previous shown point takes its corner
            // from that point, as the forward step of the upper edge does.
            if (IsStep(curve) && k > 0) {
                outline.lower.Add(CKTLineChartImpl::GetStepCorner(series->GetScreenPoint(shown[k - 1], 1), q, vertical,
                                                                  curve));
            }
        }
        return TRUE;
    }
    const auto* area = dynamic_cast<const CKTChartAreaSeries*>(series);
    BOOL failed = FALSE;
    CKTPoint base = series->ValuesToScreenPoint({CKTChartValue(area != nullptr ? area->m_dblOrigin : 0.0)}, 0, &failed);
    const CKTPoint axisLine = xAxis->GetAxisStart();
    // When the origin cannot be converted to a screen point, the X axis line serves as the
    // baseline.
    if (failed) base = axisLine;
    // The baseline never lies beyond the X axis line.
    if (vertical) base.x = std::max(base.x, axisLine.x);
    else base.y = std::min(base.y, axisLine.y);
    const CKTPoint first = series->GetScreenPoint(shown.front(), 0), last = series->GetScreenPoint(shown.back(), 0);
    // The ends of the baseline lie straight below or beside the first and last shown points: with
    // points (10,50) and (90,30) and the base at y 100 they are (10,100) and (90,100).
    outline.startBase = vertical ? CKTPoint(base.x, first.y) : CKTPoint(first.x, base.y);
    outline.endBase = vertical ? CKTPoint(base.x, last.y) : CKTPoint(last.x, base.y);
    return TRUE;
}

void CKTAreaChartImpl::OnCalcScreenPositions(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series)
{
    if (series == nullptr || series->GetChart() == nullptr) return;
    // The screen points come first, as the point rectangles are made from them and the labels are
    // placed last.
    series->RecalcScreenPositions(rectDiagram);
    const int last = series->GetLastVisibleIndex();
    const BOOL spanning = series->GetDataPointCount() == 2;
    for (int i = series->GetFirstVisibleIndex(); i <= last; ++i) {
        if (series->IsDataPointEmpty(i)) continue;
        const CKTPoint p = series->GetScreenPoint(i, 0);
        CKTRect rect(p.x, p.x, p.y, p.y);
        if (spanning && series->GetScreenPointCount(i) > 1) {
            const CKTPoint q = series->GetScreenPoint(i, 1);
            rect = CKTRect(p.x, q.x, p.y, q.y);
        }
        series->SetDataPointRect(i, rect);
    }
    CalcDataLabels(gm, rectDiagram, series);
}

void CKTAreaChartImpl::OnDrawDiagram(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series, BOOL)
{
    if (gm == nullptr || dynamic_cast<CKTChartAreaSeries*>(series) == nullptr || series->GetChart() == nullptr) return;
    // The scope object lives until the method returns, so all the fills and lines below are drawn
    // while it is in force.
    CKTChartSeriesAnimationScope scope(gm, series, rectDiagram, m_rectClip);
    const CKTBrush* fill = CKTLineChartImpl::SeriesBrush(series, -1, 0);
    const CKTBrush* line = CKTLineChartImpl::SeriesBrush(series, -1, 1);
    if (fill == nullptr || line == nullptr) return;
    const double width = CKTLineChartImpl::LineWidth(series, -1);
    const int curve = series->GetCurveType();
    const BOOL range = series->GetGrouping() == 4;
    std::vector<CKTLineChartImpl::LineRun> runs;
    CKTLineChartImpl::GetLineRuns(series, runs);
    for (const CKTLineChartImpl::LineRun& run : runs) {
        Outline outline;
        if (!BuildOutline(series, run, outline)) continue;
        // A curve needs at least three points; a shorter run of a spline series is drawn with
        // straight edges.
        const bool spline = IsSpline(curve) && outline.upper.GetSize() >= 3;
        if (curve == 0 && outline.upper.GetSize() >= 3) continue;
        CKTComplexGeometry path(outline.upper[0], TRUE);
        if (spline) {
            AddSpline(path, outline.upper, curve, true);
        } else {
            for (INT_PTR i = 1; i < outline.upper.GetSize(); ++i) path.AddLine(outline.upper[i]);
        }
        // The path now stands at the last upper point, so whichever lower side follows has to
        // begin at that end of the run.
        if (outline.hasLower) {
            if (spline && outline.lower.GetSize() >= 3) {
                AddSpline(path, outline.lower, curve, false);
            } else {
                for (INT_PTR i = 0; i < outline.lower.GetSize(); ++i) path.AddLine(outline.lower[i]);
            }
        } else {
            // The end base comes before the start base. For (10,50) to (90,30) over a base at 100
            // the path goes on to (90,100) and then (10,100); the other order would twist the
            // figure.
            path.AddLine(outline.endBase);
            path.AddLine(outline.startBase);
        }
        // The fill goes first so that the line drawn afterwards lies on top of it.
        gm->FillGeometry(path, *fill);
        // The line is drawn from the upper edge alone, not from the filled path, so the sides and
        // the baseline get no outline.
        if (spline) {
            CKTSplineGeometry upper;
            upper.SetPoints(outline.upper, curve == CKTLineChartImpl::kSpline ? 0 : 1, FALSE);
            gm->DrawGeometry(upper, *line, width);
        } else {
            gm->DrawLines(outline.upper, *line, width);
        }
        if (range) gm->DrawLines(outline.lower, *line, width);
    }
}

CKTSize CKTAreaChartImpl::OnCalcLegendKeySize(const CKTChartSeries* series, int) const
{
    if (series == nullptr || series->GetChart() == nullptr) return CKTSize();
    const CKTSize& scale = series->GetChart()->GetScaleRatio();
    // The unscaled key is 28 by 9 units; a scale of 1.5 both ways gives 42 by 13.5.
    return CKTSize(kLegendKeyWidth * scale.cx, kLegendKeyHeight * scale.cy);
}

void CKTAreaChartImpl::OnDrawLegendKey(CKTGraphicsManager* gm, const CKTRect& rectKey, const CKTChartSeries* series,
                                       int pointIndex)
{
    if (gm == nullptr || series == nullptr) return;
    const CKTBrush* fill = CKTLineChartImpl::SeriesBrush(series, pointIndex, 0);
    const CKTBrush* line = CKTLineChartImpl::SeriesBrush(series, pointIndex, 1);
    if (fill != nullptr) gm->FillRectangle(rectKey, *fill);
    if (line != nullptr) gm->DrawRectangle(rectKey, *line, CKTLineChartImpl::LineWidth(series, pointIndex));
}

void CKTAreaChartImpl::OnDrawDiagramErrorBars(CKTGraphicsManager* gm, const CKTRect& rectDiagram,
                                              CKTChartSeries* series)
{
    CKTLineChartImpl::DrawErrorBarsByRuns(this, gm, rectDiagram, series);
}

CKTSize CKTAreaChartImpl::GetLegendCellKeySize(const DAVIChartLegendCellFormat& format, const CKTChartSeries*) const
{
    return CKTSize(kLegendKeyWidth * format.m_szScaleRatio.cx, kLegendKeyHeight * format.m_szScaleRatio.cy);
}

void CKTAreaChartImpl::DrawLegendCellKey(CKTGraphicsManager* gm, const CKTRect& rectKey,
                                         const DAVIChartLegendCellFormat& format, const CKTChartSeries* series)
{
    // The brushes come from the cell format; the series is only checked for null here.
    if (gm == nullptr || series == nullptr) return;
    const DAVIChartStrokeFormat& line = format.m_keyLineFormat;
    const double width = line.m_dblWidth * std::max(line.m_szScaleRatio.cx, line.m_szScaleRatio.cy);
    gm->FillRectangle(rectKey, format.m_brKeyFill);
    // The larger of the two scale factors widens the line, with a floor of 1: a width of 0.5 at
    // scale 1 is drawn as 1.
    gm->DrawRectangle(rectKey, line.m_brLineColor, std::max(1.0, width), &line.m_strokeStyle);
}

BOOL CKTAreaChartImpl::HitTestSeries(const CKTPoint& point, const CKTChartSeries* series) const
{
    if (series == nullptr || series->GetChart() == nullptr || dynamic_cast<const CKTChartAreaSeries*>(series) == nullptr) {
        return FALSE;
    }
    if (IsSpline(series->GetCurveType())) return FALSE;
    std::vector<CKTLineChartImpl::LineRun> runs;
    CKTLineChartImpl::GetLineRuns(series, runs);
    for (const CKTLineChartImpl::LineRun& run : runs) {
        Outline outline;
        // A run of a single point encloses no region and cannot be hit.
        if (!BuildOutline(series, run, outline) || outline.upper.GetSize() < 2) continue;
        CKTPointsArray polygon;
        // Joins the edges in the order in which drawing walks them, so that the polygon matches
        // the straight or stepped fill.
        polygon.Append(outline.upper);
        if (outline.hasLower) {
            polygon.Append(outline.lower);
        } else {
            polygon.Add(outline.endBase);
            polygon.Add(outline.startBase);
        }
        if (polygon.ContainsPoint(point)) return TRUE;
    }
    return FALSE;
}

// Answers two kinds of question: a data point hit is left to the line renderer's test, and an area
// hit is reported with point index -1, because the region belongs to the series and not to one
// point.
BOOL CKTAreaChartImpl::HitTest(const CKTChartSeries* series, const CKTPoint& point, DAVIChartHitInfo* hit,
                               DWORD kind) const
{
    if (series == nullptr || hit == nullptr) return FALSE;
    if (kind == kHitDataPoint) return CKTLineChartImpl::HitTestDataPoints(series, point, hit);
    if (kind == kHitSeries && HitTestSeries(point, series)) {
        return CKTLineChartImpl::ReportHit(hit, kHitSeries, -1, point);
    }
    return FALSE;
}
