// The series layout pass, the smart placement of data labels and the
// numbering of bar clusters.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>

#include "toolkit/charts/KTBaseChartImpl.h"
#include "toolkit/charts/KTChartBarSeries.h"
#include "toolkit/charts/KTChartBoxPlotSeries.h"
#include "toolkit/charts/KTChartDataPoint.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartPyramidSeries.h"
#include "toolkit/charts/KTChartRectList.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

constexpr double kThicknessTolerance = 4.440892098500626e-16;  // 2^-51
constexpr double kPi = 3.141592653589793;
// Pixels added on every side of an obstacle, for markers, bars and labels already placed alike.
constexpr int kObstacleMargin = 4;
// Distance steps of one search; the step is a tenth of the span, so a
// handful more than ten covers truncation.
constexpr int kMaxDistanceSteps = 64;

bool IsPieLike(int category)
{
    return category == 2 || category == 3 || (category >= 17 && category <= 19) || category == 26;
}

bool IsBarLike(int category)
{
    return category == 8 || category == 9 || category == 27 || category == 28;
}

bool IsPyramidLike(int category)
{
    return category >= 4 && category <= 7;
}

// The casts cut towards zero, so 10.9 becomes 10 and -10.9 becomes -10.
CRect ToRect(const CKTRect& r)
{
    return CRect(static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
                 static_cast<int>(r.bottom));
}

// Rectangles that only share an edge do not meet: 0 to 10 and 10 to 20 have an empty intersection.
// An empty rectangle meets nothing.
bool Meets(const CRect& a, const CRect& b)
{
    CRect out;
    return out.IntersectRect(&a, &b) != 0;
}

// DBL_MAX and -1 mark that no distance and no angle were chosen for the point.
void ResetSmartResults(CKTChartDataPoint* point)
{
    point->m_dblSmartLabelDistance = DBL_MAX;
    point->m_nSmartLabelAngle = -1;
}

// Whether a series shares its category with the others, as the cluster
// size counts it: bars and boxes with their own width or offset stand alone.
bool TakesClusterPlace(const CKTChartSeries* series)
{
    if (const auto* bar = dynamic_cast<const CKTChartBarSeries*>(series)) return bar->IsClustered() != FALSE;
    if (const auto* box = dynamic_cast<const CKTChartBoxPlotSeries*>(series)) return box->IsClustered() != FALSE;
    return true;
}

// A coordinate as an int, or nothing when it does not fit.
bool ToInt(double value, int& out)
{
    // The bound of 1e9 keeps the cast defined and leaves room below the int limit for the margins
    // and the reach that callers add to the result.
    if (!std::isfinite(value) || std::fabs(value) > 1e9) return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

BOOL RectListIntersects(const std::vector<CRect>& list, const CRect& rect)
{
    return std::any_of(list.begin(), list.end(), [&](const CRect& r) { return Meets(r, rect); });
}

BOOL RectListIntersects(const std::vector<CRect>& list, const CKTRect& rect)
{
    return RectListIntersects(list, ToRect(rect));
}

// Appends to out without clearing it, so the caller decides what it starts with.
void RectListCollectIntersecting(const std::vector<CRect>& list, std::vector<CRect>& out, const CRect& rect)
{
    for (const CRect& r : list) {
        if (Meets(r, rect)) out.push_back(r);
    }
}

// The angle runs clockwise from straight up. With the point at (100, 100), a 40 by 20 label and
// distance 10, angle 0 gives 80 to 120 across and 70 to 90 down, and angle 90 gives 110 to 150
// across and 90 to 110 down. The near edge is 10 from the point in both. A label without width or
// height gives an empty rectangle.
void CKTChartVisualObject::CalcLabelRectAt(CRect& rect, const CKTPoint& point, const CKTSize& size, double angle,
                                           double distance, BOOL sideMode)
{
    const double a = angle * kPi / 180.0;
    const double halfW = std::trunc(size.cx / 2.0), halfH = std::trunc(size.cy / 2.0);
    double cx = 0.0, cy = point.y;
    if (sideMode) {
        // Here the distance runs to the label's centre, not its edge, and the angle only picks the
        // side: below 1 is left, anything else right.
        cx = angle < 1.0 ? point.x - distance : point.x + distance;
    } else {
        // Moved on by half the label, so that its near edge keeps the distance.
        cx = point.x + distance * std::sin(a) + halfW * std::sin(a);
        cy = point.y - distance * std::cos(a) + std::trunc(size.cy / -2.0) * std::cos(a);
    }
    int l = 0, t = 0, r = 0, b = 0;
    // One coordinate that does not fit empties the whole rectangle, which the search in
    // PlaceDataLabel then passes over.
    if (!ToInt(cx - halfW, l) || !ToInt(cy - halfH, t) || !ToInt(cx + halfW, r) || !ToInt(cy + halfH, b)) {
        rect.SetRectEmpty();
        return;
    }
    rect.SetRect(l, t, r, b);
}

// Returns TRUE only when a full pass over a 3-D chart ends with another depth than it began with.
// If the depth was 40 and the renderers ask for 55 the result is TRUE; if none asks, 40 is put
// back and the result is FALSE.
BOOL CKTChartVisualObject::RecalcSeriesLayout(CKTGraphicsManager* gm, BOOL full)
{
    const BOOL is3D = IsChart3D();
    // An empty or inverted plot has nothing to lay out.
    if (!is3D && m_rectPlotArea.IsEmpty()) return FALSE;
    CKTChartDiagram3D* diagram = is3D ? m_pDiagram3D : nullptr;
    const double thickness = diagram != nullptr ? diagram->GetThickness() : 0.0;
    // The renderers size the depth afresh; it starts at the least depth.
    if (diagram != nullptr && full) diagram->SetThickness(0.0);
    // Read back from the diagram rather than taken as zero, so the later comparison holds whatever
    // depth the diagram settled on.
    const double least = diagram != nullptr ? diagram->GetThickness() : 0.0;
    for (int i = 0; i < GetDataCount(); ++i) {
        CKTChartSeries* series = SeriesAt(i);
        if (series == nullptr || !series->IsShown()) continue;
        series->RefreshClusterData();
        CKTBaseChartImpl* impl = series->GetChartImpl();
        if (!full || impl == nullptr) continue;
        // Old positions go first, so that the renderer fills in a clean set for the present plot
        // area.
        series->ClearScreenPositions();
        impl->OnCalcScreenPositions(gm, m_rectPlotArea, series);
    }
    // When no renderer asked for a depth, the cube keeps the one it was
    // placed with: the edge axes and walls were laid out for it.
    if (diagram != nullptr && std::fabs(diagram->GetThickness() - least) <= kThicknessTolerance)
        diagram->SetThickness(thickness);
    const BOOL changed = diagram != nullptr && std::fabs(diagram->GetThickness() - thickness) > kThicknessTolerance;
    // Runs after the loop because the search reads the screen positions and bar rectangles of all
    // shown series, which the renderers have only now worked out.
    if (m_bSmartLabels && !is3D && full) ArrangeDataLabels(gm);
    return changed;
}

// Works on the whole chart in two passes, since a label of the first series must also keep clear
// of markers from the last one. Labels are settled in series and point order, and earlier ones
// take the space first.
void CKTChartVisualObject::ArrangeDataLabels(CKTGraphicsManager* gm)
{
    if (IsChart3D()) return;
    BOOL decided = FALSE;
    for (int i = 0; i < GetDataCount() && !decided; ++i) {
        const CKTChartSeries* series = SeriesAt(i);
        if (series == nullptr || !series->IsShown()) continue;
        if (series->HasCustomPoints() || IsPieLike(series->m_nCategory)) return;
        // The first shown series that is not bar-like settles the question and ends the loop. A
        // chart with bars alone never gets there and keeps the labels as the renderers placed
        // them.
        if (!IsBarLike(series->m_nCategory)) decided = TRUE;
    }
    if (!decided) return;

    // With neither way of moving a label allowed there is nothing to search; old results are
    // dropped and the renderers compute their plain rectangles, those of bars included.
    if (!m_bSmartLabelsIncreaseDistance && !m_bSmartLabelsRotate) {
        for (int i = 0; i < GetDataCount(); ++i) {
            CKTChartSeries* series = SeriesAt(i);
            if (series == nullptr || !series->IsShown() || series->GetChartImpl() == nullptr) continue;
            for (int p = series->GetFirstPointIndex(); p <= series->GetLastPointIndex(); ++p) {
                ResetSmartResults(series->GetDataPoint(p));
                series->GetChartImpl()->OnCalcDataPointLabelRect(gm, m_rectPlotArea, series, p);
            }
        }
        return;
    }

    // Pass 1: markers and bars are obstacles.
    std::vector<CRect> obstacles;
    for (int i = 0; i < GetDataCount(); ++i) {
        const CKTChartSeries* series = SeriesAt(i);
        if (series == nullptr || !series->IsShown()) continue;
        for (int p = series->GetFirstPointIndex(); p <= series->GetLastPointIndex(); ++p) {
            if (series->IsEmptyPoint(p)) continue;
            const CKTPoint pos = series->GetPointScreenPosition(p);
            const DAVIChartFormatMarker& marker = series->GetEffectiveFormat(p).m_markerFormat;
            const double size = marker.m_options.m_nSize;
            int x = 0, y = 0;
            if (!ToInt(pos.x, x) || !ToInt(pos.y, y)) continue;
            // Half the scaled marker plus the margin: size 10 at ratio 1 gives 9, so a point at
            // (100, 50) blocks 91 to 109 across and 41 to 59 down.
            const int hx = static_cast<int>(size * marker.m_szScaleRatio.cx / 2.0) + kObstacleMargin;
            const int hy = static_cast<int>(size * marker.m_szScaleRatio.cy / 2.0) + kObstacleMargin;
            obstacles.emplace_back(x - hx, y - hy, x + hx, y + hy);
            if (IsBarLike(series->m_nCategory)) {
                CRect bar = ToRect(series->GetDataPoint(p)->m_rectScreenBounds);
                bar.InflateRect(kObstacleMargin, kObstacleMargin);
                obstacles.push_back(bar);
            }
        }
    }

    // Pass 2: the labels, each where it meets no obstacle.
    BOOL sideMode = FALSE;
    for (int i = 0; i < GetDataCount(); ++i) {
        CKTChartSeries* series = SeriesAt(i);
        // Bars take part as obstacles only; their own labels are not moved.
        if (series == nullptr || !series->IsShown() || IsBarLike(series->m_nCategory)) continue;
        if (IsPyramidLike(series->m_nCategory)) sideMode = TRUE;
        // Labels in columns at the plot's edges are placed by their renderer alone.
        const auto* pyramid = dynamic_cast<const CKTChartPyramidSeries*>(series);
        if (pyramid != nullptr && pyramid->m_bLabelsAtPlotEdges) return;
        for (int p = series->GetFirstPointIndex(); p <= series->GetLastPointIndex(); ++p) {
            if (series->IsEmptyPoint(p)) continue;
            if (!series->GetEffectiveFormat(p).m_dataLabelFormat.m_options.m_bShowDataLabel) continue;
            PlaceDataLabel(gm, series, p, sideMode, obstacles);
        }
    }
}

// Tries every angle at one distance before moving further out, so a label turns before it moves
// away. The first free place is taken, not the best one.
void CKTChartVisualObject::PlaceDataLabel(CKTGraphicsManager* gm, CKTChartSeries* series, int index,
                                          BOOL sideMode, std::vector<CRect>& obstacles)
{
    CKTChartDataPoint* point = series->GetDataPoint(index);
    const DAVIChartFormatDataLabel& label = series->GetEffectiveFormat(index).m_dataLabelFormat;
    ResetSmartResults(point);
    point->m_bSmartLabelPlaced = 1;
    const double startAngle = label.m_options.m_dblAngle;
    const double h = std::trunc(series->GetDataLabelDistance(index));
    const CKTPoint pos = series->GetPointScreenPosition(index);
    // Returning here leaves the point marked as placed and its rectangle as the renderer left it.
    if (!std::isfinite(h) || !std::isfinite(startAngle) || !std::isfinite(pos.x) || !std::isfinite(pos.y)) return;

    double largest = h;
    // The percentage is held to 100 at least, so the limit does not fall below a positive starting
    // distance. A distance of 20 at 300 percent may grow to 60.
    if (m_bSmartLabelsIncreaseDistance)
        largest = h * std::clamp(m_nSmartLabelsMaxDistancePercent, 100, 1000) / 100.0;
    // From 20 to 60 the step is 4, which gives eleven distances. From 20 to 25 a tenth would be
    // cut to 0, so the whole span becomes the step and only 20 and 25 are tried.
    double distanceStep = std::trunc((largest - h) / 10.0);
    if (distanceStep == 0.0) distanceStep = largest - h;
    // In side mode the angle only chooses left or right, so turning through a range would test the
    // same places again.
    const BOOL rotate = m_bSmartLabelsRotate && !sideMode;
    const double range = rotate ? std::clamp(m_nSmartLabelsAngleRange, 0, 360) : 0.0;
    // A range of 180 is walked in steps of 9 degrees, 21 angles with both ends. The step is zero
    // only when the range is, and the break in the loop then stops after one angle.
    double angleStep = range / 20.0;
    if (angleStep == 0.0) angleStep = range;

    // The size must already be in the label rectangle when the search starts; an empty one fails
    // at every place.
    const CKTSize size = point->m_rectDataLabel.Size();
    std::vector<CRect> nearby;
    int x = 0, y = 0;
    if (!ToInt(pos.x, x) || !ToInt(pos.y, y)) return;
    // With x at most 1e9 in size, the cap of 1e8 keeps x - reach and x + reach within an int.
    const int reach = static_cast<int>(std::min(1e8, 3.0 * largest + std::max(size.cx, size.cy) / 2.0));
    RectListCollectIntersecting(obstacles, nearby, CRect(x - reach, y - reach, x + reach, y + reach));

    CKTBaseChartImpl* impl = series->GetChartImpl();
    double distance = h;
    for (int step = 0; step < kMaxDistanceSteps && distance <= largest; ++step, distance += distanceStep) {
        for (double angle = startAngle; angle <= startAngle + range; angle += angleStep) {
            CRect rect;
            CalcLabelRectAt(rect, pos, size, angle, distance, sideMode);
            if (!rect.IsRectEmpty() && !RectListIntersects(nearby, rect)) {
                rect.InflateRect(kObstacleMargin, kObstacleMargin);
                // The label joins the obstacles, so labels placed later keep clear of it. The
                // nearby copy need not follow, as the search ends here.
                obstacles.push_back(rect);
                if (rotate) point->m_nSmartLabelAngle = static_cast<int>(angle);
                // The distance is stored with the larger scale ratio divided out: 60 at a ratio of
                // 2 is kept as 30.
                if (m_bSmartLabelsIncreaseDistance)
                    point->m_dblSmartLabelDistance =
                        distance / std::max(label.m_options.m_szScaleRatio.cx, label.m_options.m_szScaleRatio.cy);
                // Called last, once the chosen angle and distance are on the point for the
                // renderer to read.
                if (impl != nullptr) impl->OnCalcDataPointLabelRect(gm, m_rectPlotArea, series, index);
                return;
            }
            if (angleStep == 0.0) break;
        }
        if (!m_bSmartLabelsIncreaseDistance || distanceStep == 0.0) break;
    }
    // No place was free at any distance and angle: the point is marked as not placed and its
    // rectangle emptied. The angle is still -1 from the reset.
    point->m_bSmartLabelPlaced = 0;
    point->m_rectDataLabel = CKTRect();
    point->m_dblSmartLabelDistance = DBL_MAX;
}

// Numbers run from 0 in series order. Hidden series, those without an X axis and renderers other
// than bar and box plot take no number and keep their old index.
void CKTChartVisualObject::AssignBarClusterIndexes()
{
    std::map<const CKTChartAxis*, int> nextIndex;
    std::map<int, int> stackGroups;
    for (int i = 0; i < GetDataCount(); ++i) {
        CKTChartSeries* series = SeriesAt(i);
        if (series == nullptr || !series->IsShown() || series->GetAxis(0) == nullptr) continue;
        const CKTBaseChartImpl* impl = series->GetChartImpl();
        if (impl == nullptr ||
            (impl->GetRendererKind() != CKTBaseChartImpl::kBar && impl->GetRendererKind() != CKTBaseChartImpl::kBoxPlot))
            continue;
        if (!TakesClusterPlace(series)) {
            series->m_nClusterIndex = 0;
        } else if (series->m_nType == 2 || series->m_nType == 3) {
            // Series of one stack group share an index. The emplace keeps a group's first number,
            // and the size is read before the insertion, so group ids 7, 7 and 3 give 0, 0 and 1.
            const auto found = stackGroups.emplace(series->m_nStackGroupId, static_cast<int>(stackGroups.size()));
            series->m_nClusterIndex = found.first->second;
        } else {
            // Each X axis has its own count, which the map starts at 0 on first use.
            series->m_nClusterIndex = nextIndex[series->GetAxis(0)]++;
        }
    }
}
