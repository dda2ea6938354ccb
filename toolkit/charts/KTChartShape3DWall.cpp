// The floor and walls of a 3-D chart's cube as shapes of their own.
#include <utility>

#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartShape3DWall.h"
#include "toolkit/charts/KTChartVisualObject.h"

// Turns a wall position into a thin slab around the cube from -1 to 1 and finds the slab edge
// along which an axis runs. SetWallType needs m_pChart set and a 3-D diagram behind it; it lays
// out the corners, marks the sides as wall sides, which sends their drawing down the wall path,
// and finally scales the depth. Colours come from the diagram by position and side, unless Repaint
// has stored brushes of its own.
IMPLEMENT_DYNCREATE(CKTChartShape3DWall, CKTChartShape3DCube)

CKTChartShape3DWall::CKTChartShape3DWall() = default;

void CKTChartShape3DWall::CopyFrom(const CKTChartShape3D& source)
{
    CKTChartShape3DCube::CopyFrom(source);
    // Only the position is taken over here; the repaint brushes of this wall stay as they are.
    if (const auto* wall = dynamic_cast<const CKTChartShape3DWall*>(&source)) m_nPosition = wall->m_nPosition;
}

void CKTChartShape3DWall::GetSideBrushes(int side, const CKTBrush*& fill, const CKTBrush*& line,
                                         const double*& width)
{
    const CKTChartDiagram3D* diagram = m_pChart != nullptr ? m_pChart->GetDiagram3D() : nullptr;
    // The arguments are left alone without a diagram, and a side whose brush pointers are still
    // null then draws nothing.
    if (diagram == nullptr) return;
    diagram->GetWallSideBrushes(m_nPosition, side, fill, line, width);
    if (!m_brRepaintFill.IsEmpty()) fill = &m_brRepaintFill;
    if (!m_brRepaintLine.IsEmpty()) line = &m_brRepaintLine;
}

void CKTChartShape3DWall::Repaint(const CKTBrush& fill, const CKTBrush& line)
{
    m_brRepaintFill.CopyFrom(fill);
    m_brRepaintLine.CopyFrom(line);
}

void CKTChartShape3DWall::SetWallType(int position, double a, double b, double c)
{
    const CKTChartDiagram3D* diagram = m_pChart != nullptr ? m_pChart->GetDiagram3D() : nullptr;
    if (diagram == nullptr) return;
    if (b == 0.0) b = a;
    if (c == 0.0) c = a;
    const BOOL joined = diagram->m_bJoinWalls;
    // Joined walls reach down past the floor slab, and the front and back walls reach sideways
    // past each visible side wall, which closes the corners. With a = 0.1, b = 0.05 and c = 0, y0
    // is -1.05 and x0 is -1.1.
    const double y0 = joined ? -1.0 - b : -1.0;
    const double x0 = joined && diagram->IsWallVisible(kLeftWall) ? -1.0 - c : -1.0;
    const double x1 = joined && diagram->IsWallVisible(kRightWall) ? 1.0 + c : 1.0;
    CKTPoint tl, tr, bl, br;
    double zCenter = 0.0, depth = 2.0;
    switch (position) {
    case kFloor: tl = {-1, -1}; tr = {1, -1}; bl = {-1, -1 - a}; br = {1, -1 - a}; break;
    case kLeftWall: tl = {-1 - a, 1}; tr = {-1, 1}; bl = {-1 - a, y0}; br = {-1, y0}; break;
    case kRightWall: tl = {1, 1}; tr = {1 + a, 1}; bl = {1, y0}; br = {1 + a, y0}; break;
    case kBackWall:
    case kFrontWall:
        tl = {x0, 1};
        tr = {x1, 1};
        bl = {x0, y0};
        br = {x1, y0};
        // Centring half a thickness outside puts the inner face exactly on the cube: for a = 0.1
        // the back wall spans z 1 to 1.1.
        zCenter = position == kBackWall ? 1.0 + a / 2.0 : -1.0 - a / 2.0;
        depth = a;
        break;
    default: return;
    }
    SetPoints(tl, tr, bl, br, zCenter, depth);
    for (INT_PTR i = 0; i < m_arSides.GetSize(); ++i) m_arSides[i].m_bWallSide = 1;
    // The corners above have y growing upwards, while the cube's vertex order expects it to grow
    // downwards. Swapping top and bottom restores the winding, and afterwards vertex 0 is the
    // lower one. GetAxisEdge's table relies on this.
    ReverseVertexOrder(TRUE);
    m_nPosition = position;
    // Has to follow SetPoints, which rebuilds the points unscaled. Scaling is about z = 0, so a
    // factor of 0.5 moves a back wall from 1..1.1 to 0.5..0.55.
    ScaleDepth(diagram->GetThickness());
}

void CKTChartShape3DWall::ReverseVertexOrder(BOOL topBottom)
{
    if (m_arModelPoints.GetSize() < 8) return;
    static constexpr int kTopBottom[4][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}};
    static constexpr int kLeftRight[4][2] = {{0, 3}, {1, 2}, {4, 7}, {5, 6}};
    for (const auto& pair : topBottom ? kTopBottom : kLeftRight)
        std::swap(m_arModelPoints[pair[0]], m_arModelPoints[pair[1]]);
}

void CKTChartShape3DWall::ScaleDepth(double factor)
{
    for (INT_PTR i = 0; i < m_arModelPoints.GetSize(); ++i) m_arModelPoints[i].z *= factor;
}

BOOL CKTChartShape3DWall::GetAxisEdge(int axisId, CKTPoint& start, CKTPoint& end) const
{
    if (m_pChart == nullptr) return FALSE;
    for (INT_PTR i = 0; i < m_arSides.GetSize(); ++i) {
        const CKTChartAxis* axis = m_pChart->GetChartAxis(m_arSides[i].m_nTickAxis);
        if (axis == nullptr || axis->GetAxisID() != axisId) continue;
        CKTPointsArray p;
        GetSidePoints(p, static_cast<int>(i), kModel);
        // TRUE only says that a side carries the axis. With too few points, or a side that has no
        // row in the table, start and end keep the caller's values.
        if (p.GetSize() < 4) return TRUE;
        static constexpr struct {
            int position, side, from, to;
        } kEdges[] = {
            {kFloor, kFront, 1, 2},    {kFloor, kRight, 0, 1},   {kFloor, kBack, 0, 3},
            {kFloor, kLeft, 3, 2},     {kLeftWall, kFront, 1, 0}, {kLeftWall, kBack, 0, 1},
            {kBackWall, kLeft, 2, 1},  {kRightWall, kFront, 2, 3}, {kFrontWall, kLeft, 3, 0},
        };
        // The from and to columns index the side's own corner list, not the shape's vertices. For
        // the floor's front side {1, 0, 3, 2}, corners 1 and 2 are vertices 0 and 3, the outer
        // lower edge from left to right. Wall rows run from bottom to top.
        for (const auto& edge : kEdges) {
            if (edge.position == m_nPosition && edge.side == i) {
                start = p[edge.from];
                end = p[edge.to];
            }
        }
        // A joined wall extends below the cube by the floor thickness, but a vertical axis starts
        // at the cube's bottom, so -1.1 becomes -1.
        if (axis->IsVertical() && start.y < -1.0) start.y = -1.0;
        return TRUE;
    }
    return FALSE;
}
