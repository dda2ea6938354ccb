// The diagram's walls as shapes: building them in cube units, which of
// them show for the rotation and which axes each side carries, their
// colours, and the projection of shapes onto the screen.
#include <cmath>

#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartShape3DWall.h"
#include "toolkit/charts/KTChartThemeColors.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTEngine3D.h"
#include "toolkit/core/KTBrush.h"

namespace {

constexpr int kAxisY = 0;
constexpr int kAxisX = 2;
constexpr int kAxisZ = 4;
using Wall = CKTChartShape3DWall;
using Cube = CKTChartShape3DCube;

// Index of the wall format's group: 0 floor, 1 side walls, 2 back walls.
int WallGroup(int position)
{
    if (position == Wall::kFloor) return 0;
    return position == Wall::kLeftWall || position == Wall::kRightWall ? 1 : 2;
}

// The face of each wall that looks into the cube.
constexpr int kInnerSide[CKTChartDiagram3D::kWallCount] = {Cube::kBottom, Cube::kRight, Cube::kFront, Cube::kLeft,
                                                           Cube::kBack};

int Quadrant(double angle)
{
    if (angle >= 0.0 && angle < 90.0) return 0;
    if (angle >= 90.0 && angle < 180.0) return 1;
    if (angle >= 180.0 && angle < 270.0) return 2;
    return 3;
}

}  // namespace

void CKTChartDiagram3D::AttachChart(CKTChartVisualObject* chart)
{
    m_pChart = chart;
    for (auto& wall : m_arWalls) wall->m_pChart = chart;
    CalcWallPoints();
}

CKTChartShape3DWall* CKTChartDiagram3D::GetWall(int index) const
{
    if (index < 0 || index >= GetWallCount()) return nullptr;
    return m_arWalls[index].get();
}

BOOL CKTChartDiagram3D::IsWallVisible(int index) const
{
    const CKTChartShape3DWall* wall = GetWall(index);
    return wall != nullptr && wall->m_bVisible;
}

void CKTChartDiagram3D::CalcWallPoints()
{
    while (GetWallCount() < kWallCount) m_arWalls.push_back(std::make_unique<CKTChartShape3DWall>());
    const double pixels = m_dblWallThicknessPixels;
    const CKTPoint t = TransformToModel(CKTPoint(pixels, pixels, pixels));
    m_dblWallThickness = t.x;
    const double floor = m_dblHeightRatio != 0.0 ? t.y / m_dblHeightRatio : t.y;
    const double depthScale = GetDepthRatio() * m_dblThickness;
    // The scale's depth is a normalised range, not pixels: the back and
    // front walls take the horizontal pixel size, as the side walls do.
    const double back = depthScale != 0.0 ? t.x / depthScale : t.x;
    const double thickness[kWallCount] = {floor, t.x, back, t.x, back};
    for (int i = 0; i < kWallCount; ++i) {
        m_arWalls[i]->m_pChart = m_pChart;
        m_arWalls[i]->SetWallType(i, thickness[i], floor, t.x);
    }
    UpdateWallVisibility();
}

void CKTChartDiagram3D::UpdateWallVisibility()
{
    for (auto& wall : m_arWalls) {
        wall->m_bVisible = 1;
        wall->ResetSideAxes();
        wall->ResetSideBrushes();
    }
    if (GetWallCount() < kWallCount) return;
    static constexpr int kDrawn[4][2] = {{1, 2}, {4, 1}, {3, 4}, {2, 3}};
    const int quadrant = Quadrant(m_dblXRotation - 90.0);
    m_nAxisWall1 = kDrawn[quadrant][0];
    m_nAxisWall2 = kDrawn[quadrant][1];
    for (int i = 1; i < kWallCount; ++i) m_arWalls[i]->m_bVisible = i == m_nAxisWall1 || i == m_nAxisWall2;

    // The vertical axis, the horizontal one and the depth axis.
    const int v = m_bXAxisHorizontal ? kAxisY : kAxisX;
    const int h = kAxisX - v;
    const auto bands = [this](int wall, int first, int firstWall, int second, int secondWall) {
        CKTChartSide3D& side = m_arWalls[wall]->GetSide(kInnerSide[wall]);
        side.m_nBandAxis1 = first;
        side.m_nBandAxis1Wall = firstWall;
        side.m_nBandAxis2 = second;
        side.m_nBandAxis2Wall = secondWall;
    };
    bands(Wall::kFloor, h, 1, kAxisZ, 1);
    for (int wall : {m_nAxisWall1, m_nAxisWall2}) {
        if (WallGroup(wall) == 1) bands(wall, v, 1, kAxisZ, 0);
        else bands(wall, v, 0, h, 0);
    }
    // The sides whose outer edges carry the axis lines, by rotation.
    struct Ticks {
        int horizontalSide, depthSide, verticalWall, verticalSide;
    };
    static constexpr Ticks kTicks[4] = {
        {Cube::kFront, Cube::kRight, Wall::kLeftWall, Cube::kFront},
        {Cube::kBack, Cube::kRight, Wall::kLeftWall, Cube::kBack},
        {Cube::kBack, Cube::kLeft, Wall::kFrontWall, Cube::kLeft},
        {Cube::kFront, Cube::kLeft, Wall::kBackWall, Cube::kLeft},
    };
    const Ticks& ticks = kTicks[quadrant];
    m_arWalls[Wall::kFloor]->GetSide(ticks.horizontalSide).m_nTickAxis = h;
    m_arWalls[Wall::kFloor]->GetSide(ticks.depthSide).m_nTickAxis = kAxisZ;
    m_arWalls[ticks.verticalWall]->GetSide(ticks.verticalSide).m_nTickAxis = v;
}

void CKTChartDiagram3D::ApplyWallFlags(int position, BOOL& fill, BOOL& outline) const
{
    DWORD fillBit = 0, outlineBit = 0;
    if (position == Wall::kFloor) {
        fillBit = kFloorFill;
        outlineBit = kFloorOutline;
    } else if (position == m_nAxisWall1 || position == m_nAxisWall2) {
        const BOOL sideWall = WallGroup(position) == 1;
        fillBit = sideWall ? kDepthWallFill : kAxisWallFill;
        outlineBit = sideWall ? kDepthWallOutline : kAxisWallOutline;
    } else {
        return;
    }
    fill = fill && (m_dwVisibleWalls & fillBit) != 0;
    outline = outline && (m_dwVisibleWalls & outlineBit) != 0;
}

void CKTChartDiagram3D::GetMainWallBrushes(int group, const CKTBrush*& fill, const CKTBrush*& line) const
{
    const CKTChartThemeColors& theme = m_pChart->m_Theme.m_colors;
    // Main fills of the groups (0 floor, 1 side walls, 2 back walls): the
    // floor the wall format's fourth brush, side walls the second, back
    // walls the first; the theme's where the format has none.
    const CKTBrush* mains[3] = {&m_wallFormat.m_brFurther[2], &m_wallFormat.m_brFurther[0],
                                &m_wallFormat.m_brFillColor};
    const CKTBrush* themeMains[3] = {&theme.m_brFloorColor, &theme.m_brSideWallColor, &theme.m_brBackWallColor};
    fill = mains[group]->IsEmpty() ? themeMains[group] : mains[group];
    const DAVIChartStrokeFormat& outline = group == 1 ? m_wallFormat.m_secondaryLine1 : m_wallFormat.m_outlineFormat;
    line = outline.m_brLineColor.IsEmpty() ? &theme.m_brAxisLineColor : &outline.m_brLineColor;
}

void CKTChartDiagram3D::GetWallSideBrushes(int position, int side, const CKTBrush*& fill, const CKTBrush*& line,
                                           const double*& width) const
{
    if (m_pChart == nullptr || position < 0 || position >= kWallCount) return;
    const CKTChartThemeColors& theme = m_pChart->m_Theme.m_colors;
    const int group = WallGroup(position);
    GetMainWallBrushes(group, fill, line);
    width = &m_wallFormat.m_outlineFormat.m_dblWidth;
    // The wall's two large faces (towards the cube and away from it) keep
    // the main fill; the four narrow ones take the edge fills by their side
    // (top, sides, bottom of each group from the format's fifth brush on).
    constexpr int kOpposite[6] = {Cube::kFront, Cube::kBottom, Cube::kRight, Cube::kLeft, Cube::kTop, Cube::kBack};
    const int inner = kInnerSide[position];
    if (side == inner || side == kOpposite[inner]) return;
    const int role = side == Cube::kTop ? 0 : side == Cube::kBottom ? 2 : 1;
    // Theme shades: 1 lighter (bottom edge), 2 a little darker (side edges), 3 darker (top edge).
    const CKTBrush* themeShades[3][3] = {
        {&theme.m_brFloorShade3, &theme.m_brFloorShade2, &theme.m_brFloorShade1},
        {&theme.m_brSideWallShade3, &theme.m_brSideWallShade2, &theme.m_brSideWallShade1},
        {&theme.m_brBackWallShade3, &theme.m_brBackWallShade2, &theme.m_brBackWallShade1},
    };
    const CKTBrush* own = &m_wallFormat.m_brFurther[3 + group * 3 + role];
    fill = own->IsEmpty() ? themeShades[group][role] : own;
}

BOOL CKTChartDiagram3D::GetAxisEdgePoints(int axisId, CKTPoint& start, CKTPoint& end) const
{
    if (m_bUseWallsForAxes) {
        for (const auto& wall : m_arWalls) {
            if (wall->GetAxisEdge(axisId, start, end)) return TRUE;
        }
        return FALSE;
    }
    const int edge = FindEdge(axisId);
    if (edge < 0) return FALSE;
    return GetScreenVertex(m_arEdges[edge].vertex1, start) && GetScreenVertex(m_arEdges[edge].vertex2, end);
}

BOOL CKTChartDiagram3D::ProjectShape(CKTChartShape3D& shape, BOOL both) const
{
    const CKTPointsArray& model = shape.GetModelPoints();
    if (model.GetSize() == 0) return FALSE;
    CArray<CKTPoint> screen, rotated;
    const CKTPoint centre(-1.0, -1.0);
    for (INT_PTR i = 0; i < model.GetSize(); ++i) {
        CKTPoint point;
        if (!ProjectPoint(model[i], centre, FALSE, point)) return FALSE;
        rotated.Add(point);
        screen.Add(ModelToScreen(point, centre));
    }
    shape.SetScreenPoints(screen);
    if (both) shape.SetTransformedPoints(rotated);
    if (shape.GetTransformedPoints().GetSize() == model.GetSize()) {
        shape.CalcSides(this);
        // The outlines the depth sort tests for overlaps, in the rotated view.
        shape.CalcSidePolygons(CKTChartShape3D::kTransformed);
    }
    return TRUE;
}

void CKTChartDiagram3D::DrawWallShapes(CKTGraphicsManager*)
{
    if (!m_bUseWallsForAxes || m_pEngine == nullptr) return;
    m_bWallShapesDrawn = 1;
    for (auto& wall : m_arWalls) {
        if (!wall->m_bVisible) continue;
        for (int i = 0; i < wall->GetSideCount(); ++i) wall->GetSide(i).ResetDrawn(TRUE);
        wall->Draw(m_pEngine);
    }
}

void CKTChartDiagram3D::CollectWallSides(KTChartSideList& back, KTChartSideList& front)
{
    if (!m_bUseWallsForAxes || m_bWallShapesDrawn) return;
    for (auto& wall : m_arWalls) {
        if (!wall->m_bVisible) continue;
        wall->CollectSides(back, FALSE);
        wall->CollectSides(front, TRUE);
    }
}

void CKTChartDiagram3D::DrawWallOutline(const CKTPointsArray& polygon, const CKTBrush& brush, double width)
{
    DrawEdgesExceptAxes(polygon, brush, width);
}
