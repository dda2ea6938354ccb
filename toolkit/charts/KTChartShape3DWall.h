// The floor (0) or a wall of a 3-D chart's cube: 1 left, 2 beyond z = +1,
// 3 right, 4 before z = -1. A slab just outside the cube; its sides take
// the diagram's wall colours and carry the axes drawn on them.
#pragma once

#include "toolkit/charts/KTChartShape3DCube.h"
#include "toolkit/core/KTBrush.h"

class CKTChartShape3DWall : public CKTChartShape3DCube {
    DECLARE_DYNCREATE(CKTChartShape3DWall)

public:
    enum Position { kFloor = 0, kLeftWall = 1, kBackWall = 2, kRightWall = 3, kFrontWall = 4 };

    CKTChartShape3DWall();

    void CopyFrom(const CKTChartShape3D& source) override;
    // Fills from the diagram's wall format by the side's role (main,
    // top edge, side edge, bottom edge), the theme's where it has none.
    void GetSideBrushes(int side, const CKTBrush*& fill, const CKTBrush*& line, const double*& width) override;

    // Builds the slab of a position with the chart's diagram: thickness,
    // floor thickness and side wall thickness (0: the thickness) in cube
    // units. Nothing without chart or diagram.
    void SetWallType(int position, double thickness, double floorThickness, double sideThickness);
    // Swaps vertices pairwise (TRUE: 0-1, 2-3, 4-5, 6-7; FALSE: 0-3, 1-2,
    // 4-7, 5-6), which turns every side's winding.
    void ReverseVertexOrder(BOOL topBottom);
    void ScaleDepth(double factor);
    // The model end points of the wall edge under the axis drawn on one of
    // the sides; FALSE when no side carries it.
    BOOL GetAxisEdge(int axisId, CKTPoint& start, CKTPoint& end) const;
    int GetPosition() const { return m_nPosition; }
    // Brushes that replace the diagram's wall colours on every side (empty: none).
    void Repaint(const CKTBrush& fill, const CKTBrush& line);
    const CKTBrush& GetRepaintFill() const { return m_brRepaintFill; }
    const CKTBrush& GetRepaintLine() const { return m_brRepaintLine; }

private:
    int m_nPosition = -1;
    CKTBrush m_brRepaintFill;
    CKTBrush m_brRepaintLine;
};
