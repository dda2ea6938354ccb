// The unit cube of 3-D charts: rotated, given perspective, scaled into the
// diagram rectangle and projected to the screen. Points are row vectors
// multiplied from the left; a point whose homogeneous w is not above a
// small epsilon has no projection and is skipped.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/mfc/Array.h"
#include "platform/mfc/List.h"
#include "toolkit/charts/DAVIChartFormatArea.h"
#include "toolkit/charts/KTChartEdge3D.h"
#include "toolkit/core/KTPointsArray.h"

class CKTBrush;
class CKTChartShape3D;
class CKTChartShape3DWall;
class CKTChartSide3D;
using KTChartSideList = CList<CKTChartSide3D*, CKTChartSide3D*>;
class CKTChartVisualObject;
class CKTEngine3D;
class CKTGraphicsManager;

class CKTChartDiagram3D {
public:
    using Matrix = std::array<std::array<double, 4>, 4>;
    static constexpr int kVertexCount = 8;
    static constexpr int kEdgeCount = 12;
    // Bits of m_dwVisibleWalls.
    enum : DWORD {
        kDepthWallFill = 0x1,
        kDepthWallOutline = 0x2,
        kAxisWallFill = 0x4,
        kAxisWallOutline = 0x8,
        kFloorFill = 0x10,
        kFloorOutline = 0x20,
        kAllWalls = 0x3F,
    };
    static constexpr double kMinW = 1e-12;

    CKTChartDiagram3D();
    virtual ~CKTChartDiagram3D();
    CKTChartDiagram3D(const CKTChartDiagram3D&) = delete;
    CKTChartDiagram3D& operator=(const CKTChartDiagram3D&) = delete;

    static constexpr int kWallCount = 5;

    // The chart of the diagram and of its walls.
    void AttachChart(CKTChartVisualObject* chart);
    CKTChartVisualObject* GetChart() const { return m_pChart; }

    // The engine everything drawn in depth goes through; the diagram owns it.
    virtual CKTEngine3D* GetEngine() const { return m_pEngine; }
    // Deletes the engine when owned.
    virtual void ReleaseEngine();
    // A new engine only when another kind or surface mode is asked for;
    // TRUE when the engine was replaced.
    BOOL SetEngineType(int type, BOOL renderToWindow);
    // Takes over an engine made elsewhere (an engine kind the diagram cannot
    // make itself) in place of the current one; null is refused.
    BOOL AttachEngine(CKTEngine3D* engine, int type);
    // x into [0, 360) stored plus 90, y clamped to [-90, 90], perspective
    // to [0, 1]; non-finite angles are refused.
    BOOL SetRotation(double x, double y, double perspective);
    BOOL SetZoom(double zoom);
    BOOL SetThickness(double thickness);
    double GetDepthRatio() const;

    // The diagram rectangle from the plot rectangle; rebuilds the matrices
    // when asked to and projects the cube. An empty or inverted rectangle
    // skips the pass (FALSE).
    virtual BOOL AdjustLayout(const CKTRect& plotRect);

    void CalcRotationMatrix();
    void CalcScaleMatrix();
    static Matrix Identity();
    // The axes of SetRotationComponent.
    enum RotationAxis { kAboutX = 0, kAboutY = 1, kAboutZ = 2 };
    // Writes the rotation by angle (radians) about one axis into a matrix
    // that starts as the identity; another axis leaves the matrix alone.
    static void SetRotationComponent(Matrix& matrix, double angle, int axis);
    static Matrix Multiply(const Matrix& a, const Matrix& b);
    // FALSE (and the inverse untouched) when the matrix is singular.
    static BOOL Invert(const Matrix& m, Matrix& inverse);
    // x' = (x m00 + y m10 + z m20 + m30) / w ...; FALSE when w <= kMinW.
    static BOOL Transform(const CKTPoint& p, const Matrix& m, CKTPoint& result);

    // The scene of a paint: the engine begins on the manager, the owner
    // hears of it; at the end the owner hears first, then the engine ends
    // (a null manager: the one it began with).
    virtual void BeginDraw3D(CKTGraphicsManager* gm);
    virtual void EndDraw3D(const CKTRect& rect, CKTGraphicsManager* gm);
    // Flat walls and floor; nothing while the walls are shapes of their own.
    virtual void DrawWalls(CKTGraphicsManager* gm, BOOL fill, BOOL outline);
    virtual void DrawSideWalls(CKTGraphicsManager* gm, BOOL fill, BOOL outline);
    virtual void DrawFloor(CKTGraphicsManager* gm, BOOL fill, BOOL outline);
    // The wall framed by the edge carrying the axis and its two neighbours.
    virtual void DrawWall(CKTGraphicsManager* gm, int axisId, const CKTBrush& fill, const CKTBrush& outline,
                          double width, BOOL doFill, BOOL doOutline);
    // Every side of the closed polygon that no visible primary axis covers.
    virtual void DrawEdgesExceptAxes(const CKTPointsArray& polygon, const CKTBrush& brush, double width);
    // The outline of a wall side, leaving the sides the axes cover to them.
    virtual void DrawWallOutline(const CKTPointsArray& polygon, const CKTBrush& brush, double width);
    // While the walls are shapes, every visible wall draws itself.
    virtual void DrawWallShapes(CKTGraphicsManager* gm);
    // The sides of the visible wall shapes, facing away and facing the
    // viewer; none when the walls drew themselves in this scene already.
    void CollectWallSides(KTChartSideList& back, KTChartSideList& front);
    BOOL AreWallShapesDrawn() const { return m_bWallShapesDrawn; }

    // The walls as shapes: 0 floor, 1 left, 2 back, 3 right, 4 front.
    int GetWallCount() const { return static_cast<int>(m_arWalls.size()); }
    CKTChartShape3DWall* GetWall(int index) const;
    BOOL IsWallVisible(int index) const;
    // The two vertical walls drawn for the current rotation (side, back).
    int GetAxisWall1() const { return m_nAxisWall1; }
    int GetAxisWall2() const { return m_nAxisWall2; }
    // Rebuilds the five walls in cube units from the chart's wall
    // thickness, then their visibility and axes.
    void CalcWallPoints();
    // The side and back wall of the rotation stay; the others hide. Each
    // wall side names the axes drawn on it.
    void UpdateWallVisibility();
    // The visible-wall bits that apply to a wall side of a position.
    void ApplyWallFlags(int position, BOOL& fill, BOOL& outline) const;
    // The fill of a wall side by its role (faces main, top edge, side
    // edges, bottom edge), the outline and width, from the wall format and
    // the theme where the format has none.
    void GetWallSideBrushes(int position, int side, const CKTBrush*& fill, const CKTBrush*& line,
                            const double*& width) const;
    // The model end points of an axis: from the wall side carrying it, or
    // the projected edge with flat walls.
    BOOL GetAxisEdgePoints(int axisId, CKTPoint& start, CKTPoint& end) const;
    // Gives the shape its screen points (and its rotated points when
    // both), then lets it compute its sides; FALSE when a point has no
    // projection (the shape is left unchanged).
    BOOL ProjectShape(CKTChartShape3D& shape, BOOL both) const;

    // Which cube edges carry the axes, from the X rotation as set; nothing
    // when that angle is unchanged unless forced.
    void UpdateAxisEdges(BOOL force);
    void SetXAxisHorizontal(BOOL horizontal);
    BOOL IsXAxisHorizontal() const { return m_bXAxisHorizontal; }
    void SetVisibleWalls(DWORD flags, BOOL redraw);
    DWORD GetVisibleWalls() const { return m_dwVisibleWalls; }
    int FindEdge(int axisId) const;
    const CKTChartEdge3D& GetEdge(int index) const { return m_arEdges[index]; }
    // The screen point of the first vertex of the edge carrying the axis
    // (which 0), of its first neighbour (1) or second neighbour (2); a zero
    // point when there is none.
    CKTPoint GetEdgeVertex(int axisId, int which) const;
    // The model vertex of the same edges (which 0: the carrying edge's first
    // vertex, 3: its second); FALSE when no edge carries the axis.
    BOOL GetModelEdgeVertex(int axisId, int which, CKTPoint& point) const;
    // Places every axis carried by an edge on the cube and grows the label
    // margins until its ticks and labels fit around the diagram.
    void LayoutEdgeAxes();
    // The projected vertex; FALSE when it had no projection in the last layout.
    BOOL GetScreenVertex(int index, CKTPoint& point) const;
    double GetAxisWallAngle() const { return m_dblAxisWallAngle; }

    // A drag rotates only when bit 1 (X) or 2 (Y) of m_dwMouseRotation is set.
    void StartMouseRotation(const CKTPoint& point);
    void EndMouseRotation();
    const CKTPoint& GetLastMousePoint() const { return m_ptLastMouse; }
    const CKTPoint& GetDragStart() const { return m_ptDragStart; }
    // The wheel changes the perspective by whole notches of m_dblWheelStep
    // (a smaller delta is one notch) when m_bWheelPerspective is set; a
    // perspective leaving 0..1 is ignored. TRUE when it changed.
    BOOL OnMouseWheel(const CKTPoint& point, short delta);
    // A move during a rotation drag: the chart's series are offered it
    // first, else the diagram turns along the enabled bits. A released left
    // button ends the drag.
    void OnMouseDrag(const CKTPoint& point);
    // Every visible wall repaints itself with the two brushes (fill, outline).
    void UpdateWalls(const CKTBrush& first, const CKTBrush& second);

    // A centre of (-1, -1) stands for the centre of the diagram rectangle.
    BOOL ProjectPoint(const CKTPoint& p, const CKTPoint& centre, BOOL toScreen, CKTPoint& result) const;
    BOOL ProjectPointWithDepth(const CKTPoint& p, double depthRatio, const CKTPoint& centre, BOOL toScreen,
                               CKTPoint& result) const;
    CKTPoint ModelToScreen(const CKTPoint& p, const CKTPoint& centre) const;
    CKTPoint ScreenToModel(const CKTPoint& p, const CKTPoint& centre) const;
    CKTPoint TransformToModel(const CKTPoint& v) const;

    const Matrix& GetRotationMatrix() const { return m_mRotation; }
    const Matrix& GetScaleMatrix() const { return m_mScale; }
    const CKTRect& GetDiagramRect() const { return m_rectDiagram; }
    const CKTPointsArray& GetScreenVertices() const { return m_arScreenVertices; }
    double GetXRotation() const { return m_dblXRotation; }
    double GetYRotation() const { return m_dblYRotation; }
    double GetPerspective() const { return m_dblPerspective; }
    double GetZoom() const { return m_dblZoom; }
    double GetThickness() const { return m_dblThickness; }

    double m_dblHeightRatio = 1.0;
    double m_dblDepthRatio = 0.0;  // 0: automatic
    BOOL m_bKeepAspect = 0;
    CKTPoint m_ptOffset;
    CKTSize m_szLabelMargins;
    DAVIChartFormatArea m_wallFormat;
    BOOL m_bFixedAxisEdges = 0;
    BOOL m_bWallNormals = 0;
    // Walls are shapes that draw themselves (and give the axes their end
    // points) rather than flat fills.
    BOOL m_bUseWallsForAxes = 1;
    // Wall shapes are ordered in depth together with the series' shapes
    // (by renderers that draw in depth) rather than drawn before them.
    BOOL m_bSortWallsWithSeries = 1;
    // Translucent series show the sides of their shapes that face away.
    BOOL m_bDrawTranslucentBackSides = 1;
    // The side walls reach down to the floor's underside and the back wall
    // over the side walls' thickness.
    BOOL m_bJoinWalls = 0;
    // Depth rows: 0 automatic (the series decide), 1 all series in one
    // row, 2 a row per series; m_bOneDepthRow when the series do not decide.
    BOOL m_bOneDepthRow = 0;
    int m_depthRowMode = 0;
    // The walls' thickness in pixels when no chart says otherwise.
    double m_dblWallThicknessPixels = 6.0;
    // Bits: 1 a horizontal drag turns the X rotation, 2 a vertical drag the
    // Y rotation, 4 the hand cursor shows while dragging.
    DWORD m_dwMouseRotation = 0;
    BOOL m_bWheelPerspective = 0;
    double m_dblWheelStep = 0.1;

private:
    void InitEdges();
    CKTPoint ResolveCentre(const CKTPoint& centre) const;
    // The fill and outline brushes of the wall format, theme colours where
    // the format has none.
    void WallBrushes(int which, CKTBrush& fill, CKTBrush& outline) const;
    // The main fill and the outline of a wall group (0 floor, 1 side walls,
    // 2 back walls); the chart must be attached.
    void GetMainWallBrushes(int group, const CKTBrush*& fill, const CKTBrush*& line) const;
    void CalcVertices();
    void CalcCubeBounds();

    double m_dblXRotation = 90.0;  // the set angle + 90
    double m_dblYRotation = 0.0;
    double m_dblZRotation = 270.0;
    double m_dblPerspective = 0.0;
    double m_dblThickness = 1.0;
    double m_dblZoom = 1.0;
    BOOL m_bRecalc = 1;
    Matrix m_mRotation = Identity();
    Matrix m_mScale = Identity();
    Matrix m_mRotationInv = Identity();
    Matrix m_mScaleInv = Identity();
    CKTRect m_rectDiagram;
    CKTPoint m_arVertices[kVertexCount];
    CKTPointsArray m_arScreenVertices;
    BOOL m_bVertexProjected[kVertexCount] = {};
    CKTChartEdge3D m_arEdges[kEdgeCount];
    double m_dblAxisWallAngle = 0.0;
    BOOL m_bXAxisHorizontal = 1;
    DWORD m_dwVisibleWalls = kAllWalls;
    CKTPoint m_ptLastMouse{-1.0, -1.0, 0.0};
    CKTPoint m_ptDragStart{-1.0, -1.0, 0.0};
    CKTPoint m_ptMin, m_ptMax, m_ptCenter;
    CKTChartVisualObject* m_pChart = nullptr;  // owner, not owned
    CKTEngine3D* m_pEngine = nullptr;
    BOOL m_bOwnsEngine = 1;
    int m_nEngineType = -1;  // as asked for
    BOOL m_bRenderToWindow = 0;
    std::vector<std::unique_ptr<CKTChartShape3DWall>> m_arWalls;
    int m_nAxisWall1 = -1;
    int m_nAxisWall2 = -1;
    double m_dblWallThickness = 0.0;  // in cube units
    BOOL m_bWallShapesDrawn = 0;      // in the running scene, before the series
};
