// The unit cube of 3-D charts: rotated, given perspective, scaled into the
// diagram rectangle and projected to the screen. Points are row vectors
// multiplied from the left; a point whose homogeneous w is not above a
// small epsilon has no projection and is skipped.
#pragma once

#include <array>

#include "platform/mfc/Array.h"
#include "toolkit/core/KTPointsArray.h"

class CKTChartVisualObject;
class CKTEngine3D;

class CKTChartDiagram3D {
public:
    using Matrix = std::array<std::array<double, 4>, 4>;
    static constexpr int kVertexCount = 8;
    static constexpr double kMinW = 1e-12;

    CKTChartDiagram3D();
    virtual ~CKTChartDiagram3D();
    CKTChartDiagram3D(const CKTChartDiagram3D&) = delete;
    CKTChartDiagram3D& operator=(const CKTChartDiagram3D&) = delete;

    void AttachChart(CKTChartVisualObject* chart) { m_pChart = chart; }
    CKTChartVisualObject* GetChart() const { return m_pChart; }

    // The engine everything drawn in depth goes through; the diagram owns it.
    virtual CKTEngine3D* GetEngine() const { return m_pEngine; }
    // Deletes the engine when owned.
    virtual void ReleaseEngine();
    // A new engine only when another kind or surface mode is asked for;
    // TRUE when the engine was replaced.
    BOOL SetEngineType(int type, BOOL renderToWindow);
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
    static Matrix Multiply(const Matrix& a, const Matrix& b);
    // FALSE (and the inverse untouched) when the matrix is singular.
    static BOOL Invert(const Matrix& m, Matrix& inverse);
    // x' = (x m00 + y m10 + z m20 + m30) / w ...; FALSE when w <= kMinW.
    static BOOL Transform(const CKTPoint& p, const Matrix& m, CKTPoint& result);

    BOOL ProjectPoint(const CKTPoint& p, const CKTPoint& centre, BOOL toScreen, CKTPoint& result) const;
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

private:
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
    CKTPoint m_ptMin, m_ptMax, m_ptCenter;
    CKTChartVisualObject* m_pChart = nullptr;  // owner, not owned
    CKTEngine3D* m_pEngine = nullptr;
    BOOL m_bOwnsEngine = 1;
    int m_nEngineType = -1;  // as asked for
    BOOL m_bRenderToWindow = 0;
};
