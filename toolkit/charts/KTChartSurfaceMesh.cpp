// The surface series' mesh: model points, level limits, the triangles of
// the grid cells with their level polygons, and the hit test on them.
#include <algorithm>
#include <cmath>

#include "toolkit/charts/DAVIChartHitInfo.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartSurfaceSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/core/KTGeometryRoutines.h"

namespace {

constexpr DWORD kHitDataPoint = 0x200;
// Slightly below 0, so that a triangle seen edge-on, with a c coefficient of about 0, counts as
// front facing.
constexpr double kBackFacing = -2.220446049250313e-16;
const CKTPoint kDiagramCentre(-1.0, -1.0, 0.0);  // the middle of the diagram rectangle

// Null for a missing chart or one that is not 3-D; the callers then build and hit nothing.
CKTChartDiagram3D* DiagramOf(const CKTChartVisualObject* chart)
{
    return chart != nullptr && chart->IsChart3D() ? chart->GetDiagram3D() : nullptr;
}

// The model point of a surface point: every one of X, Y and Z must be a
// number on its axis.
bool ModelPoint(const CKTChartSeries& series, int index, CKTPoint& model)
{
    const CKTChartValue y = series.GetValue(index, CHART_VALUE_Y);
    const CKTChartValue x = series.GetValue(index, CHART_VALUE_X);
    const CKTChartValue z = series.GetValue(index, CHART_VALUE_Z);
    if (y.isEmpty || x.isEmpty || z.isEmpty) return false;
    // The axes are used without a null test: RecalcScreenPositions has checked all three before it
    // gets here.
    model = CKTPoint(series.GetAxis(0)->ValueToPoint(x.value), series.GetAxis(1)->ValueToPoint(y.value),
                     series.GetAxis(2)->ValueToPoint(z.value));
    return std::isfinite(model.x) && std::isfinite(model.y) && std::isfinite(model.z);
}

}  // namespace

// Places the points, then the level limits, then the triangles, as each step reads the one before.
// The stored "screen" points are model coordinates here; the projection to the screen happens per
// triangle in CalcTriangle, so the plot rectangle is not needed.
void CKTChartSurfaceSeries::RecalcScreenPositions(const CKTRect&)
{
    const CKTChartDiagram3D* diagram = DiagramOf(GetChart());
    CKTChartAxis* y = GetAxis(1);
    if (diagram == nullptr || GetAxis(0) == nullptr || y == nullptr || GetAxis(2) == nullptr) {
        RemoveAllTriangles();
        return;
    }
    // With a larger split value the points already stored are kept and only the limits and
    // triangles are worked out again.
    if (m_nSplitByLevels <= 1) {
        for (int i = 0; i < GetDataPointCount(); ++i) {
            ClearScreenPoints(i);
            CKTPoint model;
            // A point without all of X, Y and Z is left out like an empty one.
            if (!ModelPoint(*this, i, model)) continue;
            SetScreenPoint(i, 0, model);
            SetScreenPoint(i, 1, CKTPoint());
        }
    }
    double lo = 0.0, hi = 0.0;
    GetLevelRange(lo, hi);
    // SetLevelCount keeps the count at 1 or more, so this divides by no zero. A range of 0 to 8 in
    // 4 levels gives the step 2 and five limits: 0, 2, 4, 6, 8.
    const double step = (hi - lo) / m_nLevelCount;
    m_arLevelLimits.assign(m_nLevelCount + 1, 0.0);
    for (int j = 0; j <= m_nLevelCount; ++j) m_arLevelLimits[j] = y->ValueToPoint(lo + j * step);
    // The step handed on is the mean height of a level in model units, not in axis values.
    BuildTriangles((m_arLevelLimits.back() - m_arLevelLimits.front()) / m_nLevelCount);
}

// Reads the points as rows of m_nRowLength and makes two triangles per grid cell. While the row
// length is still unknown (-1) the mesh stays empty.
void CKTChartSurfaceSeries::BuildTriangles(double step)
{
    RemoveAllTriangles();
    const int w = m_nRowLength;
    if (w <= 0) return;
    // Points of an unfinished last row are left out: 11 points in rows of 4 give 2 full rows, so 3
    // cells and 6 triangles.
    const int h = GetDataPointCount() / w;
    // A single row or column has no cells. The product is taken in 64 bits so that a large grid
    // cannot overflow it.
    if (static_cast<long long>(w - 1) * (h - 1) < 1) return;
    const CKTChartDiagram3D* diagram = DiagramOf(GetChart());
    if (diagram == nullptr) return;
    m_arTriangles.resize(static_cast<size_t>(2) * (w - 1) * (h - 1));
    const double depthScale = diagram->GetDepthRatio();
    const CKTChartAxis* y = GetAxis(1);
    double planeHeight = y != nullptr ? y->ValueToPoint(m_dblPlaneValue) : 0.0;
    planeHeight = std::isfinite(planeHeight) ? std::clamp(planeHeight, -0.985, 1.0) : 0.0;
    int n = 0;
    for (int j = 0; j + 1 < h; ++j) {
        for (int k = 0; k + 1 < w; ++k, n += 2) {
            const int i = k + j * w;
            // Both halves share the diagonal from i to i + w + 1 and run round the cell the same
            // way, which the facing test in CalcTriangle depends on. With w = 4 and i = 5 they are
            // 5, 10, 9 and 5, 6, 10.
            const int corners[2][3] = {{i, i + w + 1, i + w}, {i, i + 1, i + w + 1}};
            for (int half = 0; half < 2; ++half) {
                CKTChartSurfaceTriangle& t = m_arTriangles[n + half];
                t.pointIndex = i;
                t.number = n + half;
                t.firstOfCell = half == 0;
                for (int c = 0; c < 3; ++c) {
                    // One left-out point empties each triangle it is a corner of, which leaves a
                    // hole in the surface.
                    if (GetScreenPointCount(corners[half][c]) == 0) t.empty = TRUE;
                    else t.model[c] = GetScreenPoint(corners[half][c], 0);
                }
                CalcTriangle(t, step, *diagram, depthScale, kDiagramCentre, planeHeight);
            }
            CKTChartSurfaceTriangle& first = m_arTriangles[n];
            CKTChartSurfaceTriangle& second = m_arTriangles[n + 1];
            // Unsplit, the whole cell shows the level of its first point.
            if (m_nSplitByLevels == 0 && !first.empty && !second.empty && !first.levels.empty() &&
                !second.levels.empty())
                second.levels[0].level = first.levels[0].level;
        }
    }
    // Comes last, since the brushes are looked up by level and the loop above may still change a
    // level.
    AssignLevelBrushes();
}

void CKTChartSurfaceSeries::CalcTriangle(CKTChartSurfaceTriangle& t, double step, const CKTChartDiagram3D& diagram,
                                         double depthScale, const CKTPoint& centre, double planeHeight) const
{
    if (t.empty) return;
    // The levels are split on the true heights before flat mode moves the points to the plane, so
    // a flat surface keeps the colours of its values.
    KTChartSurfaceSplitLevels(t.model, m_arLevelLimits, step, m_nSplitByLevels != 0, t.levels);
    for (int c = 0; c < 3; ++c) {
        CKTPoint corner = t.model[c];
        if (m_bFlatMode) corner.y = planeHeight;
        if (!diagram.ProjectPointWithDepth(corner, depthScale, centre, FALSE, t.transformed[c])) {
            // A corner without a projection leaves nothing to draw.
            t.empty = TRUE;
            t.levels.clear();
            return;
        }
        t.screen[c] = diagram.ModelToScreen(t.transformed[c], centre);
    }
    for (CKTChartSurfaceLevel& band : t.levels) {
        std::vector<CKTPoint> screen;
        screen.reserve(band.polygon.size());
        for (CKTPoint p : band.polygon) {
            if (m_bFlatMode) p.y = planeHeight;
            CKTPoint out;
            // Unlike a corner, a polygon point without a projection is just dropped and the rest
            // of the level stays.
            if (diagram.ProjectPointWithDepth(p, depthScale, centre, TRUE, out)) screen.push_back(out);
        }
        KTChartSurfaceReducePolygon(screen);
        band.polygon = std::move(screen);
    }
    // Depth range, bounds and plane are taken from the rotated view, not from the screen points.
    t.minDepth = t.maxDepth = t.transformed[0].z;
    t.bounds = CKTRect(t.transformed[0].x, t.transformed[0].x, t.transformed[0].y, t.transformed[0].y);
    for (const CKTPoint& p : t.transformed) {
        t.minDepth = std::min(t.minDepth, p.z);
        t.maxDepth = std::max(t.maxDepth, p.z);
        t.bounds.left = std::min(t.bounds.left, p.x);
        t.bounds.right = std::max(t.bounds.right, p.x);
        t.bounds.top = std::min(t.bounds.top, p.y);
        t.bounds.bottom = std::max(t.bounds.bottom, p.y);
    }
    t.plane = PlaneEquationFromPoints(t.transformed[0], t.transformed[1], t.transformed[2]);
    t.backFacing = t.plane[2] < kBackFacing;
    // Reversing the corners turns the normal of a back-facing triangle round.
    t.normal = t.backFacing ? PlaneNormal3D(t.screen[2], t.screen[1], t.screen[0])
                            : PlaneNormal3D(t.screen[0], t.screen[1], t.screen[2]);
    KTChartSurfaceCalcEdges(t);
}

// The levels hold plain pointers into the series' brush vectors, so this has to run after each
// change of those vectors as well as after each new mesh. A level without a brush gets null.
void CKTChartSurfaceSeries::AssignLevelBrushes()
{
    for (CKTChartSurfaceTriangle& t : m_arTriangles) {
        for (CKTChartSurfaceLevel& band : t.levels) {
            band.fill = GetFillBrush(band.level);
            band.line = GetLineBrush(band.level);
            band.backFill = GetBackFillBrush(band.level);
            band.backLine = GetBackLineBrush(band.level);
        }
    }
}

// Finds the triangle under the point first, then which of the data points is meant, using the
// corner radius. A hit reports the data point in m_nIndex2 and the triangle's position in
// m_nIndex3.
BOOL CKTChartSurfaceSeries::HitTestDataPoint(const CKTPoint& point, DAVIChartHitInfo* hit) const
{
    if (!IsShown() || DiagramOf(GetChart()) == nullptr || m_arTriangles.empty()) return FALSE;
    const int position = KTChartSurfaceFindTriangle(m_arTriangles, point);
    if (position < 0) return FALSE;
    const int index = KTChartSurfaceHitPoint(m_arTriangles, position, m_nRowLength, m_dblCornerHitRadius, point);
    if (index < 0) return FALSE;
    if (hit != nullptr) {
        hit->m_hitType = kHitDataPoint;
        hit->m_nIndex2 = index;
        hit->m_nIndex3 = position;
    }
    return TRUE;
}
