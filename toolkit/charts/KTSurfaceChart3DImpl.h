// The surface renderer of 3-D charts: orders the triangles of every
// visible surface series, draws the diagram's walls through the base 3-D
// pass and then each triangle's level polygons and frame lines through the
// engine. Without a depth buffer each triangle lists the triangles to draw
// before it (from overlaps of their screen bounds and plane depths); with
// one the triangles go in series order, translucent series sorted last.
#pragma once

#include <vector>

#include "toolkit/charts/KTBaseChartImpl.h"

class CKTChartSurfaceSeries;
class CKTEngine3D;
struct CKTChartSurfaceTriangle;

// One triangle of the order: its series by slot (never a pointer that a
// change of the chart could leave dangling) and what is drawn before it.
struct CKTChartSurfaceTriangleID {
    int triangle = -1;     // index into its series' triangles
    int seriesIndex = -1;  // the series' slot in the chart
    std::vector<int> drawBefore;  // indexes into the order
};

class CKTSurfaceChart3DImpl : public CKTBaseChartImpl {
    DECLARE_DYNCREATE(CKTSurfaceChart3DImpl)

public:
    // Edges of a polygon closer than this to a cell diagonal lie on it.
    static constexpr double kEdgeTolerance = 4.76837158203125e-07;  // 2^-21

    CKTSurfaceChart3DImpl() = default;

    BOOL IsUsesAxes() const override { return TRUE; }
    void OnCalcScreenPositions(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series) override;
    void OnDrawDiagram(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series,
                       BOOL allSeries) override;
    // The key of a level (pointIndex; -1 stands for level 0).
    void OnDrawLegendKey(CKTGraphicsManager* gm, const CKTRect& rectKey, const CKTChartSeries* series,
                         int pointIndex) override;
    // The front-most triangle under the point, its depth in the hit.
    BOOL HitTest(const CKTChartSeries* series, const CKTPoint& point, DAVIChartHitInfo* hit,
                 DWORD kind) const override;
    // Only the walls (unless the chart drew them already): the triangles
    // are drawn on their own.
    void Collect3DSides(const CKTChartVisualObject* chart, KTChartSideList& back, KTChartSideList& front) override;
    BOOL IsSingleSideList() const override { return TRUE; }
    // The walls are left to this renderer, which draws the floor without
    // its fill when seen from below.
    BOOL IsDrawnInDepth() const override { return TRUE; }

    // Builds the order for the triangles of the chart's visible surface
    // series, or keeps the last one while the rotation, the triangle count
    // and every series' triangles are unchanged (only the drawn marks are
    // cleared then).
    void BuildTriangleOrder(const CKTChartVisualObject* chart, BOOL translucent, int count);
    // Draws one reference (with the engine without a depth buffer, first
    // every reference listed before it, each once, on an explicit stack).
    // A reference to a triangle its series does not have throws.
    void DrawTriangle(CKTEngine3D* engine, int reference, BOOL gdi, BOOL fill);
    // Opaque series before translucent ones, then the larger minimum depth.
    int CompareTriangles(const CKTChartSurfaceTriangleID& a, const CKTChartSurfaceTriangleID& b) const;

    const std::vector<CKTChartSurfaceTriangleID>& GetTriangleOrder() const { return m_arOrder; }
    // How often the order was built anew (not reused).
    int GetOrderBuildCount() const { return m_nOrderBuilds; }
    double GetXUnit() const { return m_dblXUnit; }

private:
    struct SeriesStamp {
        int seriesIndex;
        unsigned generation;
        bool operator==(const SeriesStamp& other) const
        {
            return seriesIndex == other.seriesIndex && generation == other.generation;
        }
    };

    CKTChartSurfaceSeries* SeriesOf(const CKTChartSurfaceTriangleID& id) const;
    // The triangle of a reference; throws for an index its series lacks.
    CKTChartSurfaceTriangle* TriangleOf(const CKTChartSurfaceTriangleID& id) const;
    // Each pair of triangles whose screen bounds meet, tested once: found
    // through a grid of buckets over the bounds.
    void OrderOverlappingPairs();
    void OrderPair(int a, int b);
    void PaintTriangle(CKTEngine3D* engine, const CKTChartSurfaceTriangleID& id, BOOL fill);
    void DrawFrameLines(CKTEngine3D* engine, const CKTChartSurfaceSeries& series,
                        const CKTChartSurfaceTriangle& triangle);
    std::vector<SeriesStamp> StampSeries() const;

    const CKTChartVisualObject* m_pChart = nullptr;  // of the last order; not owned
    double m_dblOrderedXRotation = -1000.0;
    double m_dblOrderedYRotation = -1000.0;
    double m_dblXUnit = 0.0;
    std::vector<CKTChartSurfaceTriangleID> m_arOrder;
    std::vector<SeriesStamp> m_arOrderedSeries;
    int m_nOrderBuilds = 0;
};

// The points where two triangles (x and y only) overlap: the corners of
// their common polygon, at most ten. Fewer than three: they only touch.
int KTChartTriangleOverlap(const CKTPoint (&a)[3], const CKTPoint (&b)[3], CKTPoint (&out)[10]);
