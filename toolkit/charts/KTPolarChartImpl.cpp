/*
 * Draws a polar series in one of three ways and finds the point under a position. OnDrawDiagram
 * picks the way: IsLineCase sends the series to the inherited line renderer, otherwise sector mode
 * 1 goes to DrawSectors and the rest to DrawFigures. The sector and figure paths need both polar
 * axes and take their centre from the angle axis. Drawing and hit testing read the same stored
 * screen points, so a change to how sectors are drawn has to be matched in HitTestSector.
 */
#include "toolkit/charts/KTPolarChartImpl.h"

#include <algorithm>
#include <cmath>

#include "toolkit/charts/DAVIChartHitInfo.h"
#include "toolkit/charts/KTChartAxisPolarX.h"
#include "toolkit/charts/KTChartPolarSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/core/KTComplexGeometry.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGeometryRoutines.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/core/KTSplineGeometry.h"

IMPLEMENT_DYNCREATE(CKTPolarChartImpl, CKTLineChartImpl)

namespace {

constexpr double kPolarPi = 3.14159265358979323846;
constexpr DWORD kPolarHitDataPoint = 0x200;
constexpr DWORD kPolarHitSeries = 0x20000;
constexpr int kPolarAreaKind = 0;
// Least distance, in screen units, at which a sector of no width can be hit, so that a thin line
// stays easy to pick.
constexpr double kPolarHitTolerance = 3.0;

// The clip of the polar circle, intersected with the clip in force and
// given back on every way out.
class CircleClip {
public:
    // An empty rectangle leaves the object inactive: no clip is set, and the destructor then
    // releases none. This lets the caller construct it unconditionally.
    CircleClip(CKTGraphicsManager* gm, const CKTRect& clip) : m_gm(gm), m_clip(clip)
    {
        if (m_clip.IsEmpty()) return;
        const CKTEllipse ellipse{m_clip.CenterPoint(), m_clip.Width() / 2.0, m_clip.Height() / 2.0};
        m_gm->SetClipEllipse(ellipse, CKTGraphicsManager::kIntersect);
        m_active = TRUE;
    }
    ~CircleClip()
    {
        if (!m_active) return;
        m_gm->ReleaseClipArea();
        // After the ellipse is released, the circle's bounding rectangle is set as the clip.
        m_gm->SetClipRect(m_clip);
    }
    // A copy would release the same clip a second time.
    CircleClip(const CircleClip&) = delete;
    CircleClip& operator=(const CircleClip&) = delete;

private:
    CKTGraphicsManager* m_gm;
    CKTRect m_clip;
    BOOL m_active = FALSE;
};

// Screen y grows downwards, so the angle grows clockwise from 3 o'clock. The direction straight
// left is pinned to minus pi because atan2 would return plus or minus pi there depending on the
// sign of a zero dy.
double ScreenAngle(const CKTPoint& from, const CKTPoint& to)
{
    const double dx = to.x - from.x, dy = to.y - from.y;
    double a = dy == 0.0 && dx < 0.0 ? -kPolarPi : std::atan2(dy, dx);
    return NormalizeAngleRad(a);
}

}  // namespace

BOOL CKTPolarChartImpl::IsLineCase(const CKTChartPolarSeries* series)
{
    const int curve = series->GetCurveType();
    const int step = series->GetPointStep();
    // Figures need a real curve type and a step that splits the points into several groups. With
    // 12 points, step 4 makes three figures, while step 1 or step 12 leaves one run for the line
    // renderer. Sector mode 1 is excluded whatever the curve is.
    return series->m_nSectorMode != 1 &&
           (curve == 0 || curve == kStepAcross || curve == kStepUp || step == 1 || step >= series->GetDataPointCount());
}

void CKTPolarChartImpl::OnDrawDiagram(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series,
                                      BOOL allSeries)
{
    auto* polar = dynamic_cast<CKTChartPolarSeries*>(series);
    if (gm == nullptr || polar == nullptr || series->GetChart() == nullptr) return;
    if (IsLineCase(polar)) {
        // The clip has to be a named object: a temporary would be destroyed at the end of its
        // statement, before the line renderer draws. An empty rectangle stands for no clipping.
        const CircleClip clip(gm, polar->m_bClipToCircle ? m_rectClip : CKTRect());
        CKTLineChartImpl::OnDrawDiagram(gm, rectDiagram, series, allSeries);
        return;
    }
    const CKTChartVisualObject* chart = series->GetChart();
    const auto* angles = dynamic_cast<const CKTChartAxisPolarX*>(chart->GetChartAxis(7));
    if (angles == nullptr || chart->GetChartAxis(6) == nullptr) return;
    CKTPoint centre;
    angles->GetPolarCentre(centre);
    if (polar->m_nSectorMode == 1) DrawSectors(gm, polar, centre);
    else DrawFigures(gm, polar, centre);
}

void CKTPolarChartImpl::DrawSectors(CKTGraphicsManager* gm, CKTChartPolarSeries* series, const CKTPoint& centre)
{
    CKTChartVisualObject* chart = series->GetChart();
    const auto* angles = dynamic_cast<const CKTChartAxisPolarX*>(chart->GetChartAxis(7));
    const BOOL clockwise = !angles->m_bReverseOrder;
    for (int i = 0; i < series->GetDataPointCount(); i += series->GetPointStep()) {
        // Entry 1 holds the radii, entries 2 and 3 the start and end of the arc, so fewer than
        // four entries cannot describe a sector.
        if (series->IsDataPointEmpty(i) || series->GetScreenPointCount(i) < 4) continue;
        const CKTPoint radii = series->GetScreenPoint(i, 1);
        const CKTPoint from = series->GetScreenPoint(i, 2), to = series->GetScreenPoint(i, 3);
        const double width = series->GetSectorWidth(i);
        // A sector of no width has no area to fill, so it is drawn as a line from the centre to
        // its end point, and skipped when there is no line brush.
        if (width == 0.0) {
            const CKTBrush* line = SeriesBrush(series, i, 1);
            if (line != nullptr) gm->DrawLine(centre, to, *line, LineWidth(series, i));
            continue;
        }
        const BOOL outline = series->GetCurveType() != 0;
        // A full turn is drawn as an ellipse because its start and end points coincide, and an arc
        // between coinciding points does not define a circle.
        if (width >= 360.0) {
            chart->DrawDataPointEllipse(gm, CKTEllipse{centre, radii.x, radii.y}, series, i, kPolarAreaKind, FALSE,
                                        !outline);
            continue;
        }
        CKTComplexGeometry path(centre, TRUE);
        path.AddLine(from);
        // Two arcs of these radii join the points in the given direction; the flag for more than
        // 180 degrees selects the longer one, as for a sector of 270 degrees.
        path.AddArc(to, CKTSize(radii.x, radii.y), clockwise, width > 180.0, 0.0);
        chart->DrawDataPointGeometry(gm, path, series, i, kPolarAreaKind, FALSE, !outline);
    }
}

void CKTPolarChartImpl::DrawFigures(CKTGraphicsManager* gm, CKTChartPolarSeries* series, const CKTPoint& centre)
{
    CKTChartVisualObject* chart = series->GetChart();
    const int n = series->GetDataPointCount(), step = series->GetPointStep(), curve = series->GetCurveType();
    // A figure spans several points, so its brushes and line width are asked for with index -1
    // instead of a point's index. A missing fill is accepted, but a missing line brush ends the
    // drawing.
    const CKTBrush* fill = SeriesBrush(series, -1, 0);
    const CKTBrush* line = SeriesBrush(series, -1, 1);
    if (n == 0 || line == nullptr) return;
    const DAVIChartStrokeFormat& stroke = series->m_format.m_seriesArea.m_outlineFormat;
    for (int first = 0; first < n; first += step) {
        CKTPointsArray points;
        points.Add(centre);
        // The last group may be short: 10 points with step 4 give the groups 0-3, 4-7 and 8-9.
        // Empty points are left out, so the figure closes across the gap.
        for (int i = first; i < std::min(n, first + step); ++i) {
            if (!series->IsDataPointEmpty(i)) points.Add(series->GetScreenPoint(i, 0));
        }
        const CKTBrush* shown = series->IsFilledFigure() ? fill : nullptr;
        // The centre counts as a point, so fewer than three means at most one data point; that is
        // too little for a spline and is drawn as a polygon.
        if (points.GetSize() < 3 || curve == kStraight) {
            CKTPolygonGeometry polygon;
            polygon.SetPoints(points, TRUE);
            chart->DrawGeometry(gm, polygon, shown, *line, LineWidth(series, -1), &stroke.m_strokeStyle, shown == nullptr);
            continue;
        }
        CKTSplineGeometry spline;
        spline.SetPoints(points,
                         curve == kWeightedSpline ? CKTSplineGeometry::kDistanceWeighted
                                                  : CKTSplineGeometry::kTensionBiasContinuity,
                         TRUE);
        chart->DrawGeometry(gm, spline, shown, *line, LineWidth(series, -1), &stroke.m_strokeStyle, shown == nullptr);
    }
}

BOOL CKTPolarChartImpl::HitTestSector(const CKTPoint& point, const CKTChartPolarSeries* series, int index) const
{
    if (series->m_nSectorMode != 1 || series->IsDataPointEmpty(index) || series->GetScreenPointCount(index) < 4) {
        return FALSE;
    }
    CKTPoint centre;
    if (series->GetPolarAxis(centre) == nullptr) return FALSE;
    const CKTPoint radii = series->GetScreenPoint(index, 1);
    const CKTPoint from = series->GetScreenPoint(index, 2), to = series->GetScreenPoint(index, 3);
    const double width = series->GetSectorWidth(index);
    if (width == 0.0) {
        if (series->GetCurveType() == 0) return FALSE;
        // The tolerance follows the line once it is thicker than the minimum: a width of 1 gives
        // 3, a width of 5 gives 5.
        const double t = std::max(kPolarHitTolerance, LineWidth(series, index));
        return SegmentHitTestByProjection(centre, to, point, t) == kSegmentOn;
    }
    if (width >= 360.0) return IsPointInEllipse(point, centre, radii.x, radii.y);
    const CKTRect ellipse(centre.x - radii.x, centre.x + radii.x, centre.y - radii.y, centre.y + radii.y);
    const auto* angles = dynamic_cast<const CKTChartAxisPolarX*>(series->GetAxis(0));
    double a = ScreenAngle(centre, from), b = ScreenAngle(centre, to);
    // On a reversed axis the sector runs anticlockwise, so its ends are swapped to make a to b
    // clockwise again. A sector crossing the zero angle then has b below a: 5.5 to 0.5 becomes 5.5
    // to about 6.78.
    if (angles != nullptr && angles->m_bReverseOrder) std::swap(a, b);
    if (b < a) b += 2.0 * kPolarPi;
    return PointInEllipseSector(ellipse, a, b, point, 0.0);
}

BOOL CKTPolarChartImpl::HitTest(const CKTChartSeries* series, const CKTPoint& point, DAVIChartHitInfo* hit,
                                DWORD kind) const
{
    const auto* polar = dynamic_cast<const CKTChartPolarSeries*>(series);
    if (polar == nullptr || hit == nullptr) return FALSE;
    if (kind == kPolarHitDataPoint) {
        // DrawSectors goes upwards through the points, so searching downwards finds the sector
        // drawn on top first.
        for (int i = series->GetLastVisibleIndex(); i >= series->GetFirstVisibleIndex(); --i) {
            if (HitTestDataPoint(point, series, i) || HitTestSector(point, polar, i))
                return ReportHit(hit, kPolarHitDataPoint, i, point);
        }
        return FALSE;
    }
    // In sector mode there is no series line to hit, so the inherited test must not look for one.
    if (kind == kPolarHitSeries && polar->m_nSectorMode == 1) return FALSE;
    return CKTLineChartImpl::HitTest(series, point, hit, kind);
}
