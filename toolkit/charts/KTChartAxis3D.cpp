// Axis placement on a 3-D chart's cube: the model line the axis runs
// along, its projected screen ends, model points of values and the
// screen ends of grid lines and label rectangles.
#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartShape3DWall.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTEngine3D.h"
#include "toolkit/core/KTGeometryRoutines.h"

namespace {

constexpr double kPi = 3.141592653589793;
// Each projection below passes this same point, so axis ends, grid lines and bands land in one
// screen space.
const CKTPoint kDiagramCentre(-1.0, -1.0);

// Returns a reference so that callers can overwrite a single coordinate; any index other than 1 or
// 2 means x.
double& CoordinateRef(CKTPoint& p, int index)
{
    return index == 1 ? p.y : index == 2 ? p.z : p.x;
}

double CoordinateOf(const CKTPoint& p, int index)
{
    return index == 1 ? p.y : index == 2 ? p.z : p.x;
}

// Gives null for a missing chart or one that is not 3-D, so callers need only one test before
// using the diagram.
const CKTChartDiagram3D* DiagramOf(const CKTChartVisualObject* chart)
{
    return chart != nullptr && chart->IsChart3D() ? chart->GetDiagram3D() : nullptr;
}

}  // namespace

// The dimension is tested first: a dimension 2 axis runs along z whatever IsVertical says.
int CKTChartAxis::Get3DCoordinateIndex() const
{
    return GetDimension() == 2 ? 2 : IsVertical() ? 1 : 0;
}

// Must run before the range check, grid line and label methods, which read the model and screen
// ends stored here. The model line joins edge vertices 0 and 3 of this axis.
void CKTChartAxis::CalcAxisPos3D(BOOL useCrossing)
{
    const CKTChartDiagram3D* diagram = DiagramOf(m_pChart);
    if (diagram == nullptr) return;
    CKTPoint start, end;
    if (!diagram->GetModelEdgeVertex(m_nAxisID, 0, start) || !diagram->GetModelEdgeVertex(m_nAxisID, 3, end)) {
        m_ptAxisStart3D = m_ptAxisEnd3D = CKTPoint();
        m_dblAxisLength3D = 0.0;
        return;
    }
    // The crossing shifts the whole line sideways: a vertical axis runs along y, so x changes at
    // both ends, and a horizontal one gets a new y. An infinite or NaN crossing leaves the line on
    // its cube edge.
    if (useCrossing && GetDimension() != 2) {
        const double crossing = GetCrossingPosition(TRUE);
        if (std::isfinite(crossing)) {
            double& a = IsVertical() ? start.x : start.y;
            double& b = IsVertical() ? end.x : end.y;
            a = b = crossing;
        }
    }
    m_ptAxisStart3D = start;
    m_ptAxisEnd3D = end;
    // Projected into locals first, so the two screen ends are replaced together or not at all.
    CKTPoint a, b;
    if (!diagram->ProjectPoint(start, kDiagramCentre, TRUE, a) || !diagram->ProjectPoint(end, kDiagramCentre, TRUE, b)) {
        m_dblAxisLength3D = 0.0;
        return;
    }
    m_ptAxisStart = a;
    m_ptAxisEnd = b;
    // This length is measured on screen, after projection, not in model units.
    m_dblAxisLength3D = std::hypot(b.x - a.x, b.y - a.y);
}

// Takes a model coordinate, such as ValueToPoint returns, not an axis value. With onWall FALSE the
// point lies on the placed axis line, including any crossing shift; with TRUE it starts from the
// wall or cube edge instead.
CKTPoint CKTChartAxis::Get3DPoint(double coordinate, BOOL onWall) const
{
    const CKTChartDiagram3D* diagram = DiagramOf(m_pChart);
    if (diagram == nullptr) return CKTPoint();
    CKTPoint point = m_ptAxisStart3D;
    if (onWall) {
        CKTPoint end;
        if (!diagram->GetAxisEdgePoints(m_nAxisID, point, end) || !diagram->m_bUseWallsForAxes)
            diagram->GetModelEdgeVertex(m_nAxisID, 0, point);
    }
    CoordinateRef(point, Get3DCoordinateIndex()) = coordinate;
    return point;
}

// The model ends may run in either order, and both count as inside: with ends 50 and -50, a
// coordinate of -50 passes.
BOOL CKTChartAxis::Is3DCoordinateInRange(double coordinate) const
{
    const int index = Get3DCoordinateIndex();
    const double a = CoordinateOf(m_ptAxisStart3D, index), b = CoordinateOf(m_ptAxisEnd3D, index);
    return coordinate >= std::min(a, b) && coordinate <= std::max(a, b);
}

// Slides edge vertices 1 and 2 along the axis to the value's position and projects them. The first
// wall's line then runs from the axis to corner, the second wall's from corner to far. Use the
// outputs only when this returns TRUE.
BOOL CKTChartAxis::Get3DGridLinePoints(double value, CKTPoint& corner, CKTPoint& far) const
{
    const CKTChartDiagram3D* diagram = DiagramOf(m_pChart);
    if (diagram == nullptr) return FALSE;
    const double c = ValueToPoint(value, TRUE);
    if (!std::isfinite(c)) return FALSE;
    CKTPoint first, second;
    if (!diagram->GetModelEdgeVertex(m_nAxisID, 1, first) || !diagram->GetModelEdgeVertex(m_nAxisID, 2, second))
        return FALSE;
    const int index = Get3DCoordinateIndex();
    CoordinateRef(first, index) = c;
    CoordinateRef(second, index) = c;
    return diagram->ProjectPoint(first, kDiagramCentre, TRUE, corner) &&
           diagram->ProjectPoint(second, kDiagramCentre, TRUE, far);
}

CKTRect CKTChartAxis::Calc3DLabelRect(const CKTPoint& anchor, const CKTSize& size) const
{
    const CKTChartDiagram3D* diagram = DiagramOf(m_pChart);
    if (diagram == nullptr) return CKTRect();
    const double w = size.cx, h = size.cy, x = anchor.x, y = anchor.y;
    const double g = GetLabelOffset();
    if (IsVertical()) {
        // A rotation of 200 gives 110, so the label goes right of the anchor; a rotation of 30
        // gives -60, so it goes left.
        const double rho = diagram->GetYRotation() - 90.0;
        const double left = rho >= 90.0 && rho < 270.0 ? x + g : x - w - g;
        return CKTRect(left, left + w, y - h / 2, y + h / 2);
    }
    // Screen y grows downwards, so dy is taken start minus end to make a rising line positive. A
    // line from (0,0) to (10,10) gives theta -45.
    const double dx = m_ptAxisEnd.x - m_ptAxisStart.x, dy = m_ptAxisStart.y - m_ptAxisEnd.y;
    // A line of no width stands upright (down when it points down).
    const double theta = dx != 0.0 ? std::atan(dy / dx) * 180.0 / kPi : (dy < 0.0 ? -90.0 : 90.0);
    const CKTRect& rect = diagram->GetDiagramRect();
    const double centre = (rect.left + rect.right) / 2 + diagram->m_ptOffset.x;
    const bool allLeft = std::max(m_ptAxisStart.x, m_ptAxisEnd.x) < centre;
    const bool allRight = std::min(m_ptAxisStart.x, m_ptAxisEnd.x) > centre;
    // The steeper the line, the smaller the drop: with g = 10, a flat axis lowers the label by 10,
    // one at 60 degrees by 5.
    const double down = g * std::cos(theta * kPi / 180.0);
    if ((theta >= 55.0 && theta <= 90.0 && !allRight) || allLeft)
        return CKTRect(x - w - g, x - g, y - h / 2 + down, y + h / 2 + down);
    // allLeft was tested above, so it outranks a steep falling line here, just as allRight blocks
    // the steep rising case there.
    if ((theta >= -90.0 && theta < -55.0) || allRight)
        return CKTRect(x + g, x + w + g, y - h / 2 + down, y + h / 2 + down);
    return CKTRect(x - w / 2, x + w / 2, y + g, y + g + h);
}

// Collects the screen lines of the visible axes, so that grid lines lying under them can be left
// out. An empty result suppresses nothing.
std::vector<CKTChartAxis::AxisEdge> CKTChartAxis::GridCoveringEdges() const
{
    std::vector<AxisEdge> edges;
    const CKTChartDiagram3D* diagram = m_pChart->GetDiagram3D();
    const CKTEngine3D* engine = diagram != nullptr ? diagram->GetEngine() : nullptr;
    // An engine that sorts by depth draws the axis lines in their place
    // among the walls; a grid line under one does no harm there.
    if (engine == nullptr || engine->IsDepthSortRequired()) return edges;
    for (int id : {kGridEdgeAxisY, kGridEdgeAxisX, kGridEdgeAxisZ}) {
        const CKTChartAxis* axis = m_pChart->GetChartAxis(id);
        if (axis == nullptr || !axis->IsAxisVisible()) continue;
        // An axis not placed yet has no line to stand on.
        if (axis->m_ptAxisStart.x == axis->m_ptAxisEnd.x && axis->m_ptAxisStart.y == axis->m_ptAxisEnd.y) continue;
        edges.push_back({axis->m_ptAxisStart, axis->m_ptAxisEnd});
    }
    return edges;
}

// Both ends must lie on the same edge; a segment joining two different edges is still drawn.
BOOL CKTChartAxis::IsSegmentOnAnyEdge(const std::vector<AxisEdge>& edges, const CKTPoint& a, const CKTPoint& b)
{
    constexpr double kOnEdgeTolerance = 4.76837158203125e-07;
    for (const AxisEdge& edge : edges) {
        if (SegmentHitTestByProjection(edge.start, edge.end, a, kOnEdgeTolerance) == kSegmentOn &&
            SegmentHitTestByProjection(edge.start, edge.end, b, kOnEdgeTolerance) == kSegmentOn)
            return TRUE;
    }
    return FALSE;
}

void CKTChartAxis::DrawGridLines3D(CKTGraphicsManager* gm, BOOL major)
{
    const CKTChartAxis* perpendicular = GetPerpendicularAxis();
    const BOOL first = m_bDrawOnFirstWall;
    const BOOL second = perpendicular != nullptr && perpendicular->IsAxisVisible() && m_bDrawOnSecondWall;
    if (!first && !second) return;
    const DAVIChartStrokeFormat& format = major ? m_majorGridLineFormat : m_minorGridLineFormat;
    const double low = m_dblMinDisplayedValue, high = m_dblMaxDisplayedValue;
    // Scales with the range, so rounding in the walked values cannot drop or double a line at its
    // ends; a range of 100 gives 1e-7 plus ZeroTolerance.
    const double tolerance = std::fabs(high - low) * 1e-9 + ZeroTolerance();
    const std::vector<AxisEdge> edges = GridCoveringEdges();
    const auto line = [&](double v) {
        const double c = ValueToPoint(v, TRUE);
        if (!std::isfinite(c) || !Is3DCoordinateInRange(c)) return;
        CKTPoint p, corner, far;
        if (!Get3DGridLinePoints(v, corner, far)) return;
        // The line starts on the axis itself, so it follows an axis moved by a crossing.
        if (!m_pChart->GetDiagram3D()->ProjectPoint(Get3DPoint(c, FALSE), kDiagramCentre, TRUE, p)) return;
        if (first && !IsSegmentOnAnyEdge(edges, p, corner))
            m_pChart->OnDrawGridLine(gm, p, corner, this, v, format, major);
        if (second && !IsSegmentOnAnyEdge(edges, corner, far))
            m_pChart->OnDrawGridLine(gm, corner, far, this, v, format, major);
    };
    if (major) {
        for (double v : MajorWalkValues(0.0)) {
            if (v > high + tolerance) break;
            // The wall edges stand at both ends of the range.
            if (std::fabs(v - low) <= tolerance || std::fabs(v - high) <= tolerance) continue;
            line(v);
        }
        return;
    }
    // At least 1 avoids a division by zero, and a count of 1 draws no minor lines.
    const int minorCount = std::max(1, m_nMinorUnitCount);
    for (double v : MajorWalkValues(0.0)) {
        if (v > high + tolerance) break;
        // On a log scale the gap up to the next major value is split evenly: v = 10, unit 10 and
        // count 9 give a step of 10 and lines at 20 to 90.
        const double step = IsLogScale() ? (v * m_dblMajorUnit - v) / minorCount : MajorWalkStep() / minorCount;
        for (int j = 1; j < minorCount; ++j) {
            const double n = v + j * step;
            // Leaves the whole walk, which relies on rising values. Values below the range are
            // dropped by the coordinate check in line.
            if (n > high + tolerance) return;
            line(n);
        }
    }
}

void CKTChartAxis::DrawInterlacedBands3D(CKTGraphicsManager* gm)
{
    const CKTChartDiagram3D* diagram = m_pChart->GetDiagram3D();
    const CKTChartAxis* perpendicular = GetPerpendicularAxis();
    const BOOL first = m_bBandsOnFirstWall;
    const BOOL second = perpendicular != nullptr && perpendicular->IsAxisVisible() && m_bBandsOnSecondWall;
    if (!first && !second) return;
    const CKTBrush& brush = m_brInterlace.IsEmpty() ? m_pChart->m_Theme.m_colors.m_brAxisInterlaceColor : m_brInterlace;
    const double high = m_dblMaxDisplayedValue;
    const double tolerance = std::fabs(high - m_dblMinDisplayedValue) * 1e-9 + ZeroTolerance();
    const int step = m_nInterlaceStep;
    int band = -1;
    // Starting at step - 1 makes the first eligible band a filled one. With step 2 and start 0,
    // bands 0, 2 and 4 are filled; with step 3, bands 0, 3 and 6.
    int counter = step - 1;
    BOOL havePrevious = FALSE;
    CKTPoint previous, previousCorner, previousFar;
    const auto fill = [&](const CKTPoint& a, const CKTPoint& b, const CKTPoint& c, const CKTPoint& d) {
        CKTPointsArray polygon;
        polygon.Add(a);
        polygon.Add(b);
        polygon.Add(c);
        polygon.Add(d);
        // A shading engine lights the band by the plane it lies in.
        if (diagram->m_bWallNormals && diagram->GetEngine() != nullptr) {
            // The normal must reach the engine before the polygon is drawn.
            const CKTPoint normal = PlaneNormal3D(a, b, c);
            diagram->GetEngine()->SetNormal(normal.x, normal.y, normal.z);
        }
        m_pChart->OnFillAxisBandPolygon(gm, polygon, brush);
    };
    for (double v : MajorWalkValues(0.0)) {
        if (v > high + tolerance) break;
        const double c = ValueToPoint(v, TRUE);
        // A skipped value leaves previous and band untouched, so the next band stretches from the
        // last usable position.
        if (!std::isfinite(c) || !Is3DCoordinateInRange(c)) continue;
        CKTPoint p, corner, far;
        if (!Get3DGridLinePoints(v, corner, far)) continue;
        if (!diagram->ProjectPoint(Get3DPoint(c, FALSE), kDiagramCentre, TRUE, p)) continue;
        if (havePrevious && band >= m_nInterlaceStart) {
            if (counter == step - 1) {
                // The corners go round the outline in turn; swapping the last two would make the
                // polygon cross itself.
                if (first) fill(previous, previousCorner, corner, p);
                if (second) fill(previousCorner, previousFar, far, corner);
                counter = 0;
            } else {
                ++counter;
            }
        }
        previous = p;
        previousCorner = corner;
        previousFar = far;
        havePrevious = TRUE;
        ++band;
    }
}
