// One face of a 3-D chart shape. Besides its vertices (kept by the shape)
// a side carries what the back-to-front drawing of the software engine
// needs: its plane in the rotated view, depth range, facing, screen
// bounds, and the sides that must be drawn before it. Wall sides also name
// the axes whose line, ticks, bands and grid lines are drawn on them.
#pragma once

#include <array>

#include "platform/mfc/List.h"
#include "toolkit/core/KTGeometryTypes.h"

class CKTBrush;
class CKTChartShape3D;
class CKTChartShape3DCube;
class CKTEngine3D;

class CKTChartSide3D {
public:
    // Depths closer than this compare equal.
    static constexpr double kDepthTolerance = 2.384185791015625e-7;
    // A plane whose c coefficient is below this is seen edge-on.
    static constexpr double kEdgeOnTolerance = 2.220446049250313e-16;

    CKTChartSide3D() = default;
    CKTChartSide3D(int index, CKTChartShape3DCube* shape);
    CKTChartSide3D(const CKTChartSide3D& other);
    CKTChartSide3D& operator=(const CKTChartSide3D& other);
    virtual ~CKTChartSide3D() = default;

    // Every member but the draw-before list and the drawn flag.
    void CopyFrom(const CKTChartSide3D& source);

    // Draws the sides listed before it, then itself (once per pass); a
    // side facing away is only outlined. Wall sides follow the diagram's
    // wall flags, are filled opaquely and draw their axes' decorations.
    virtual void Draw(CKTEngine3D* engine, BOOL fill, BOOL outline);
    // This side's screen outline, then the sides listed before it.
    virtual BOOL HitTest(const CKTPoint& point, CKTChartShape3D*& shape) const;

    // 1: the other side lies farther (draw it first), -1: this side does,
    // 0: no common point or no clear order.
    int CompareDepth(const CKTChartSide3D& other, BOOL reversed, BOOL sameShapeByFacing) const;
    double GetDepthAt(const CKTPoint& point) const;
    // A point both outlines cover (in the rotated view); FALSE when they
    // do not overlap or are not to be compared.
    BOOL FindOverlapPoint(const CKTChartSide3D& other, CKTPoint& point, BOOL sameShapeByFacing) const;
    void ResetDrawn(BOOL keepList);
    void ResetBrushes();
    void ResetAxes();
    // The sort appends the sides that must be drawn first.
    void AddDrawBefore(CKTChartSide3D* side) { m_lstDrawBefore.AddTail(side); }
    const CList<CKTChartSide3D*, CKTChartSide3D*>& GetDrawBefore() const { return m_lstDrawBefore; }

    BOOL m_bHidden = 0;
    BOOL m_bFrontFacing = 0;
    double m_dblMeanZ = 1.0;
    double m_dblMinZ = 0.0;
    double m_dblMaxZ = 0.0;
    std::array<double, 4> m_plane{1.0, 1.0, 1.0, 1.0};
    std::array<double, 4> m_normal{0.0, 0.0, 1.0, 0.0};
    CKTRect m_rectBounds;
    BOOL m_bWallSide = 0;
    int m_nTickAxis = -1;
    int m_nBandAxis1 = -1;
    int m_nBandAxis2 = -1;
    int m_nBandAxis1Wall = 0;
    int m_nBandAxis2Wall = 0;
    BOOL m_bDrawn = 0;
    int m_nIndex = -1;
    CKTChartShape3DCube* m_pShape = nullptr;  // owner, not owned
    const CKTBrush* m_pFillBrush = nullptr;   // cached, not owned
    const CKTBrush* m_pLineBrush = nullptr;
    const double* m_pLineWidth = nullptr;

private:
    // This side alone, its draw-before list already handled.
    void DrawOne(CKTEngine3D* engine, BOOL fill, BOOL outline);
    void DrawWallSide(CKTEngine3D* engine, const CKTPoint* points, const CKTBrush& fill);
    void DrawWallDecorations(CKTEngine3D* engine, const CKTPoint* points, const CKTBrush& line, BOOL outline);

    CList<CKTChartSide3D*, CKTChartSide3D*> m_lstDrawBefore{10};
};
