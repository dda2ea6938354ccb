// The cube's edges and the axes they carry, the flat walls and floor, the
// scene's begin and end, the wall settings and the start and end of a
// mouse rotation.
#include <cmath>
#include <utility>

#include "platform/user/Window.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartShape3DWall.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTEngine3D.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalDataDpi.h"
#include "toolkit/core/KTGeometryRoutines.h"

namespace {

constexpr int kWallAxisY = 0;
constexpr int kWallAxisX = 2;
constexpr int kWallAxisZ = 4;
constexpr double kAxisCoverTolerance = 0.5;
// Any angle from 0 up to 90 would serve: it pins UpdateAxisEdges to its first quadrant, so the
// axes stay on edges 5, 7 and 8 while the cube turns.
constexpr double kFixedEdgeAngle = 10.0;
constexpr DWORD kRotateX = 0x1;
constexpr DWORD kRotateY = 0x2;
constexpr DWORD kRotationCursor = 0x4;
constexpr int kDiagramWheelNotch = 120;

// vertex 1, vertex 2, neighbour 1, neighbour 2
constexpr int kEdges[CKTChartDiagram3D::kEdgeCount][4] = {
    {1, 0, -1, -1}, {1, 2, 7, 9}, {2, 3, 5, 10}, {3, 0, -1, -1}, {4, 3, -1, -1}, {5, 4, 2, 0},
    {5, 2, 8, 11},  {5, 6, 1, 3}, {6, 1, 6, 4},  {4, 7, -1, -1}, {6, 7, -1, -1}, {0, 7, -1, -1},
};
// Listed in order around the floor, so each neighbouring pair is a cube edge (1-2, 2-5, 5-6, 6-1)
// and DrawFloor needs no corner swap.
constexpr int kFloorVertices[4] = {1, 2, 5, 6};

// The brushes are held by reference, so they must outlive the Quad. The corners must go round the
// outline in order, since both the fill and the outline join them in sequence.
struct Quad {
    CKTPoint p[4];
    const CKTBrush& fill;
    const CKTBrush& outline;
    double width;
};

// Fills the quadrangle opaquely through the engine (its plane normal first
// when asked) and outlines the sides no axis covers.
void PaintQuad(CKTChartDiagram3D& diagram, const Quad& quad, BOOL fill, BOOL outline, BOOL normals)
{
    CKTEngine3D* engine = diagram.GetEngine();
    if (fill) {
        if (normals) {
            const CKTPoint normal = PlaneNormal3D(quad.p[0], quad.p[1], quad.p[2]);
            engine->SetNormal(normal.x, normal.y, normal.z);
        }
        // The fill is forced opaque whatever opacity the engine holds, and the old value is put
        // back afterwards so that later drawing keeps it. The outline brush passed to DrawSide is
        // empty because the sides are drawn separately below, where those under an axis can be
        // left out.
        const double opacity = engine->GetOpacity();
        engine->SetOpacity(1.0);
        engine->DrawSide(quad.p[0], quad.p[1], quad.p[2], quad.p[3], quad.fill, CKTBrush(), quad.width, TRUE, FALSE);
        engine->SetOpacity(opacity);
    }
    if (outline) {
        CKTPointsArray polygon;
        for (const CKTPoint& point : quad.p) polygon.Add(point);
        diagram.DrawEdgesExceptAxes(polygon, quad.outline, quad.width);
    }
}

}  // namespace

// Puts the table's links and directions back. UpdateAxisEdges later overwrites neighbour1 of edges
// 2 and 5 and the direction of edge 1, so the table holds only the starting state.
void CKTChartDiagram3D::InitEdges()
{
    for (int i = 0; i < kEdgeCount; ++i) {
        m_arEdges[i] = CKTChartEdge3D();
        m_arEdges[i].vertex1 = kEdges[i][0];
        m_arEdges[i].vertex2 = kEdges[i][1];
        m_arEdges[i].neighbour1 = kEdges[i][2];
        m_arEdges[i].neighbour2 = kEdges[i][3];
    }
}

// Chooses the three edges that carry the axes from the quadrant of the rotation. An unchanged
// angle returns early, so a caller that changes anything else the choice depends on, as
// SetXAxisHorizontal does, must pass force.
void CKTChartDiagram3D::UpdateAxisEdges(BOOL force)
{
    double angle = m_dblXRotation - 90.0;
    if (m_bFixedAxisEdges && m_pEngine != nullptr && m_pEngine->GetEngineType() != CKTEngine3D::kSoftware &&
        !m_bUseWallsForAxes)
        angle = kFixedEdgeAngle;
    if (angle == m_dblAxisWallAngle && !force) return;
    m_dblAxisWallAngle = angle;
    for (CKTChartEdge3D& edge : m_arEdges) edge.axisId = edge.secondId = -1;

    const int h = m_bXAxisHorizontal ? kWallAxisY : kWallAxisX;
    // The subtraction swaps the two ids only because kWallAxisY is 0: 2 - 0 gives 2 and 2 - 2
    // gives 0. Here h goes to edge 2 or 5, which rise from the floor, and v to edge 1 or 7, which
    // lie in it. With m_bXAxisHorizontal set, axis 0 therefore stands upright.
    const int v = kWallAxisX - h;
    const auto assign = [this](int edge, int axisId) {
        m_arEdges[edge].axisId = axisId;
        m_arEdges[edge].secondId = 0;
    };
    const auto reverseEdge1 = [this] {
        m_arEdges[1].vertex1 = 2;
        m_arEdges[1].vertex2 = 1;
    };
    if (angle >= 0.0 && angle < 90.0) {
        assign(5, h);
        m_arEdges[5].neighbour1 = 2;
        assign(7, v);
        assign(8, kWallAxisZ);
    } else if (angle >= 90.0 && angle < 180.0) {
        assign(2, h);
        m_arEdges[2].neighbour1 = 5;
        assign(1, v);
        reverseEdge1();
        assign(8, kWallAxisZ);
    } else if (angle >= 180.0 && angle < 270.0) {
        assign(5, h);
        m_arEdges[5].neighbour1 = 10;
        assign(1, v);
        reverseEdge1();
        assign(6, kWallAxisZ);
    } else {
        // Takes 270 up to 360 and also whatever falls outside the other ranges, so -30 is handled
        // like 330.
        assign(2, h);
        m_arEdges[2].neighbour1 = 0;
        assign(7, v);
        assign(6, kWallAxisZ);
    }
    // The wall shapes pick their visible walls and axis sides by the same quadrants, so they are
    // brought up to date together with the edges.
    UpdateWallVisibility();
}

void CKTChartDiagram3D::SetXAxisHorizontal(BOOL horizontal)
{
    // Brought to 0 or 1 first, so that another nonzero value for true does not look like a change.
    horizontal = horizontal ? 1 : 0;
    if (horizontal == m_bXAxisHorizontal) return;
    m_bXAxisHorizontal = horizontal;
    UpdateAxisEdges(TRUE);
    m_bRecalc = 1;
    if (m_pChart != nullptr) m_pChart->SetDirty();
}

void CKTChartDiagram3D::SetVisibleWalls(DWORD flags, BOOL redraw)
{
    m_dwVisibleWalls = flags;
    if (redraw && m_pChart != nullptr) m_pChart->Redraw();
}

// Returns the first edge carrying the axis, or -1 if none does. Pass a real axis id: edges without
// an axis hold -1 themselves and would match it.
int CKTChartDiagram3D::FindEdge(int axisId) const
{
    for (int i = 0; i < kEdgeCount; ++i) {
        if (m_arEdges[i].axisId == axisId) return i;
    }
    return -1;
}

// Gives the screen position of vertex1 of the axis's edge, or of its first or second neighbour for
// which 1 or 2. At 45 degrees with m_bXAxisHorizontal set, axis 0 lies on edge 5: which 1 leads to
// edge 2 and vertex 2, which 2 to edge 0 and vertex 1. Failure gives a default point, not an
// error.
CKTPoint CKTChartDiagram3D::GetEdgeVertex(int axisId, int which) const
{
    int edge = FindEdge(axisId);
    if (edge >= 0 && which == 1) edge = m_arEdges[edge].neighbour1;
    else if (edge >= 0 && which == 2) edge = m_arEdges[edge].neighbour2;
    CKTPoint point;
    if (edge < 0 || !GetScreenVertex(m_arEdges[edge].vertex1, point)) return CKTPoint();
    return point;
}

void CKTChartDiagram3D::BeginDraw3D(CKTGraphicsManager* gm)
{
    // Cleared for each scene, even without an engine: DrawWallShapes sets it, and while it is set
    // CollectWallSides adds nothing, which keeps the walls from being drawn twice.
    m_bWallShapesDrawn = 0;
    if (m_pEngine == nullptr) return;
    m_pEngine->BeginDraw(gm);
    if (m_pChart != nullptr) m_pChart->OnAfterBegin3DDraw(gm);
}

void CKTChartDiagram3D::EndDraw3D(const CKTRect& rect, CKTGraphicsManager* gm)
{
    m_bWallShapesDrawn = 0;
    if (m_pEngine == nullptr) return;
    // The chart is called while the engine's scene is still open, mirroring BeginDraw3D, where it
    // is called after the scene has begun.
    if (m_pChart != nullptr) m_pChart->OnBeforeEnd3DDraw(gm);
    m_pEngine->EndDraw(rect, gm);
}

void CKTChartDiagram3D::WallBrushes(int which, CKTBrush& fill, CKTBrush& outline) const
{
    // which: 0 back walls, 1 side walls, 2 floor.
    const CKTBrush* mainFill = nullptr;
    const CKTBrush* line = nullptr;
    // GetMainWallBrushes numbers the groups the other way round, so back walls 0 become 2, side
    // walls stay 1 and the floor 2 becomes 0. It reads the chart's theme without a null test, so
    // callers must check m_pChart first.
    GetMainWallBrushes(2 - which, mainFill, line);
    fill.CopyFrom(*mainFill);
    outline.CopyFrom(*line);
}

void CKTChartDiagram3D::DrawWalls(CKTGraphicsManager* gm, BOOL fill, BOOL outline)
{
    if (m_bUseWallsForAxes) return;
    DrawFloor(gm, fill, outline);
    DrawSideWalls(gm, fill, outline);
}

void CKTChartDiagram3D::DrawSideWalls(CKTGraphicsManager* gm, BOOL fill, BOOL outline)
{
    const DWORD sideBits = kDepthWallFill | kDepthWallOutline | kAxisWallFill | kAxisWallOutline;
    if (m_pChart == nullptr || (m_dwVisibleWalls & sideBits) == 0) return;
    const double width = m_wallFormat.m_outlineFormat.m_dblWidth;
    CKTBrush wallFill, wallLine;
    WallBrushes(0, wallFill, wallLine);
    // This id is the one UpdateAxisEdges put on a floor edge, not the upright one. Its edge's
    // neighbours bound the wall on the opposite side of the cube.
    DrawWall(gm, m_bXAxisHorizontal ? kWallAxisX : kWallAxisY, wallFill, wallLine, width, fill, outline);
    WallBrushes(1, wallFill, wallLine);
    DrawWall(gm, kWallAxisZ, wallFill, wallLine, width, fill, outline);
}

// Builds a wall from the two neighbours of the axis's edge, which are opposite sides of that wall.
// Nothing is drawn when the axis has no edge, a neighbour is missing or a corner has no screen
// position.
void CKTChartDiagram3D::DrawWall(CKTGraphicsManager*, int axisId, const CKTBrush& fill, const CKTBrush& outline,
                                 double width, BOOL doFill, BOOL doOutline)
{
    const int edge = FindEdge(axisId);
    if (edge < 0 || m_pEngine == nullptr) return;
    const int first = m_arEdges[edge].neighbour1, second = m_arEdges[edge].neighbour2;
    if (first < 0 || second < 0) return;
    const int corners[4] = {m_arEdges[first].vertex1, m_arEdges[first].vertex2, m_arEdges[second].vertex1,
                            m_arEdges[second].vertex2};
    Quad quad{{}, fill, outline, width};
    for (int i = 0; i < 4; ++i) {
        if (!GetScreenVertex(corners[i], quad.p[i])) return;
    }
    // The second neighbour runs the other way when the diagonals cross.
    CKTPoint crossing;
    if (SegmentIntersection(quad.p[0], quad.p[3], quad.p[1], quad.p[2], crossing)) std::swap(quad.p[2], quad.p[3]);

    const BOOL depthWall = axisId == kWallAxisZ;
    const DWORD fillBit = depthWall ? kDepthWallFill : kAxisWallFill;
    const DWORD outlineBit = depthWall ? kDepthWallOutline : kAxisWallOutline;
    PaintQuad(*this, quad, doFill && (m_dwVisibleWalls & fillBit) != 0,
              doOutline && (m_dwVisibleWalls & outlineBit) != 0, m_bWallNormals);
}

void CKTChartDiagram3D::DrawFloor(CKTGraphicsManager*, BOOL fill, BOOL outline)
{
    if (m_pChart == nullptr || m_pEngine == nullptr || (m_dwVisibleWalls & (kFloorFill | kFloorOutline)) == 0) return;
    CKTBrush floorFill, floorLine;
    WallBrushes(2, floorFill, floorLine);
    Quad quad{{}, floorFill, floorLine, m_wallFormat.m_outlineFormat.m_dblWidth};
    for (int i = 0; i < 4; ++i) {
        if (!GetScreenVertex(kFloorVertices[i], quad.p[i])) return;
    }
    // Seen from below, the software engine would paint the floor over the series.
    const BOOL fillable = m_dblYRotation > 0.0 || m_pEngine->GetEngineType() != CKTEngine3D::kSoftware;
    PaintQuad(*this, quad, fill && fillable && (m_dwVisibleWalls & kFloorFill) != 0,
              outline && (m_dwVisibleWalls & kFloorOutline) != 0, m_bWallNormals);
}

// Draws the closed outline but leaves out a side when both its ends lie on the line of one visible
// axis. Ends that touch two different axes do not count as covered. The axes' start and end points
// must already be set for the current view.
void CKTChartDiagram3D::DrawEdgesExceptAxes(const CKTPointsArray& polygon, const CKTBrush& brush, double width)
{
    if (m_pEngine == nullptr) return;
    const INT_PTR count = polygon.GetSize();
    for (INT_PTR i = 0; i < count; ++i) {
        const CKTPoint& from = polygon[i];
        const CKTPoint& to = polygon[(i + 1) % count];
        BOOL covered = FALSE;
        for (int id : {kWallAxisX, kWallAxisY, kWallAxisZ}) {
            const CKTChartAxis* axis = m_pChart != nullptr ? m_pChart->GetChartAxis(id) : nullptr;
            if (axis == nullptr || !axis->IsAxisVisible()) continue;
            const CKTPoint& a = axis->GetAxisStart();
            const CKTPoint& b = axis->GetAxisEnd();
            if (SegmentHitTestBySlope(a, b, from, kAxisCoverTolerance) != kSegmentMiss &&
                SegmentHitTestBySlope(a, b, to, kAxisCoverTolerance) != kSegmentMiss) {
                covered = TRUE;
                break;
            }
        }
        if (!covered) m_pEngine->DrawLine(from, to, brush, width);
    }
}

void CKTChartDiagram3D::StartMouseRotation(const CKTPoint& point)
{
    if ((m_dwMouseRotation & (kRotateX | kRotateY)) == 0) return;
    m_ptLastMouse = point;
    m_ptDragStart = point;
    if ((m_dwMouseRotation & kRotationCursor) != 0) ::SetCursor(GetHandCursor(globalData));
}

void CKTChartDiagram3D::EndMouseRotation()
{
    // This value marks that no drag is running: OnMouseDrag ignores moves until StartMouseRotation
    // stores a real point.
    m_ptLastMouse = CKTPoint(-1.0, -1.0, 0.0);
    m_ptDragStart = CKTPoint(-1.0, -1.0, 0.0);
    if ((m_dwMouseRotation & kRotationCursor) != 0) ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

BOOL CKTChartDiagram3D::OnMouseWheel(const CKTPoint&, short delta)
{
    if (!m_bWheelPerspective) return FALSE;
    int notches = delta / kDiagramWheelNotch;
    // A fine wheel's partial notch still counts as one step: 60 / 120 truncates to 0 and becomes
    // 1, and -60 becomes -1.
    if (notches == 0) notches = delta < 0 ? -1 : 1;
    const double perspective = notches * m_dblWheelStep + m_dblPerspective;
    // A step past the range is refused, not clamped: with a step of 0.1, 0.95 stays where it is
    // instead of moving to 1.
    if (perspective < 0.0 || perspective > 1.0) return FALSE;
    return SetRotation(m_dblXRotation - 90.0, m_dblYRotation, perspective);
}

void CKTChartDiagram3D::OnMouseDrag(const CKTPoint& point)
{
    if ((m_dwMouseRotation & (kRotateX | kRotateY)) == 0 || m_ptLastMouse.IsNoPoint() || m_pChart == nullptr) return;
    // Asks for the button's present state, so a release that was never reported to the diagram
    // still ends the rotation at the next move.
    if ((::GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0) {
        EndMouseRotation();
        return;
    }
    if (!m_pChart->OnRotateDiagram3D(m_dwMouseRotation, m_ptLastMouse, m_ptDragStart, point)) {
        const double dx = (m_dwMouseRotation & kRotateX) != 0 ? point.x - m_ptLastMouse.x : 0.0;
        const double dy = (m_dwMouseRotation & kRotateY) != 0 ? point.y - m_ptLastMouse.y : 0.0;
        // The stored X rotation is 90 more than the angle SetRotation is given here. A move of 10
        // to the right lowers the angle by 10, and a move down raises the Y rotation.
        SetRotation(m_dblXRotation - 90.0 - dx, m_dblYRotation + dy, m_dblPerspective);
        m_pChart->SetDirty(TRUE, TRUE);
    }
    // Moved on even when a series took the drag, so that each call measures only the movement
    // since the previous one.
    m_ptLastMouse = point;
}

void CKTChartDiagram3D::UpdateWalls(const CKTBrush& first, const CKTBrush& second)
{
    for (const auto& wall : m_arWalls) {
        if (wall != nullptr && wall->m_bVisible) wall->Repaint(first, second);
    }
}
