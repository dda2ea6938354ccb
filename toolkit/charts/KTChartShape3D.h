// A shape of a 3-D chart: eight vertices in three kinds of coordinates
// (0 model: the diagram's cube from -1 to 1; 1 transformed: rotated, z the
// view depth, larger farther away; 2 screen: plot pixels) and its faces.
// Data points of 3-D series own a cube each; the diagram owns the walls.
#pragma once

#include <array>
#include <memory>

#include <afx.h>

#include "platform/mfc/Array.h"
#include "platform/mfc/List.h"
#include "toolkit/charts/DAVISeriesColors.h"
#include "toolkit/charts/KTChartEdge3D.h"
#include "toolkit/charts/KTChartSide3D.h"
#include "toolkit/core/KTPointsArray.h"

class CKTChartDiagram3D;
class CKTChartSeries;
class CKTChartVisualObject;

// Vertex indexes of each face of an eight-vertex shape.
using KTChartSideIndexes = std::array<std::array<int, 4>, 6>;
using KTChartSideList = CList<CKTChartSide3D*, CKTChartSide3D*>;

class CKTChartShape3D : public CObject {
    DECLARE_DYNAMIC(CKTChartShape3D)

public:
    enum PointKind { kModel = 0, kTransformed = 1, kScreen = 2 };
    static constexpr double kPolygonScale = 100.0;

    CKTChartShape3D() = default;
    CKTChartShape3D(const CKTChartShape3D&) = delete;
    CKTChartShape3D& operator=(const CKTChartShape3D&) = delete;
    ~CKTChartShape3D() override = default;

    // Points, owner, sides (pointing to this shape), visibility, depth
    // range and chart; the side polygons are left as they are.
    virtual void CopyFrom(const CKTChartShape3D& source);
    virtual void SetScreenPoints(const CArray<CKTPoint>& points);
    virtual void SetTransformedPoints(const CArray<CKTPoint>& points);
    // The vertices of a side in one kind; empty while the shape has no model
    // points. A side index outside the shape throws.
    virtual void GetSidePoints(CKTPointsArray& out, int side, int kind) const;
    virtual const CArray<CKTChartEdge3D>& GetEdges() const = 0;
    virtual const KTChartSideIndexes& GetSideIndexes() const = 0;
    virtual int GetSideCount() const = 0;
    virtual void Draw(CKTEngine3D* engine) = 0;
    // Plane, normal, depth range, bounds and facing of every side from the
    // transformed and screen points; the shape's depth range with them.
    virtual void CalcSides(const CKTChartDiagram3D* diagram);
    virtual void ResetSideBrushes();
    virtual void ResetSideAxes();
    // The fill, outline and width of a side: the data point's colours.
    virtual void GetSideBrushes(int side, const CKTBrush*& fill, const CKTBrush*& line, const double*& width);
    // Appends the sides (in order) facing the viewer or facing away.
    virtual void CollectSides(KTChartSideList& sides, BOOL frontFacing);
    // Each side's outline in one kind, x and y scaled by 100 in single
    // precision, for the overlap test of the depth sort.
    virtual void CalcSidePolygons(int kind);

    // (0, 0, 0) for an index or kind out of range.
    CKTPoint GetPoint(int index, int kind) const;
    // A side index outside the shape throws.
    void SetSideHidden(int side, BOOL hidden);
    CKTChartSide3D& GetSide(int side);
    // Empty until CalcSidePolygons ran.
    const CKTPointsArray& GetSidePolygon(int side) const;
    CKTChartVisualObject* GetChart() const { return m_pChart; }
    const CKTPointsArray& GetModelPoints() const { return m_arModelPoints; }
    const CKTPointsArray& GetTransformedPoints() const { return m_arTransformedPoints; }
    const CKTPointsArray& GetScreenPoints() const { return m_arScreenPoints; }

    CKTChartSeries* m_pSeries = nullptr;  // not owned
    int m_nDataPointIndex = -1;
    double m_dblMinZ = 1.7976931348623157e308;
    double m_dblMaxZ = -1.7976931348623157e308;
    BOOL m_bVisible = 1;
    CKTChartVisualObject* m_pChart = nullptr;  // walls only; not owned

protected:
    void CheckSide(int side) const;

    CKTPointsArray m_arModelPoints;
    CKTPointsArray m_arTransformedPoints;
    CKTPointsArray m_arScreenPoints;
    CArray<CKTChartSide3D> m_arSides;
    std::unique_ptr<CKTPointsArray[]> m_arSidePolygons;
    int m_nSidePolygonCount = 0;
    // The data point's fill, outline and face shades the sides point to.
    DAVISeriesColors m_colors;
};
