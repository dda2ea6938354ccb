// Faces of 3-D chart shapes: drawing in depth order, hit tests and the
// depth comparison of the back-to-front sort.
#include <cmath>
#include <unordered_set>
#include <vector>

#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartShape3DWall.h"
#include "toolkit/charts/KTChartSide3D.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTEngine3D.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGeometryRoutines.h"
#include "toolkit/core/KTGraphicsManager.h"

namespace {

// Draws the faces of 3-D shapes in dependency order, finds the shape under a point, and decides
// which of two faces lies farther away. Drawing and hit testing both follow the draw-before lists,
// but drawing empties them while hit testing only reads them. CompareDepth finds a point where two
// outlines overlap and evaluates both planes there, so the side polygons and planes must be
// computed beforehand. Wall sides take a separate drawing path that adds ticks, bands and grid
// lines.
BOOL SamePoint(const CKTPoint& a, const CKTPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

// Keeps the shared points distinct, since a repeated one would pull the mean towards itself. The
// match is exact and ignores z.
void AddUnique(CKTPointsArray& points, const CKTPoint& point)
{
    for (INT_PTR i = 0; i < points.GetSize(); ++i) {
        if (SamePoint(points[i], point)) return;
    }
    points.Add(point);
}

BOOL AllInside(const CKTPointsArray& inner, const CKTPointsArray& outer)
{
    for (INT_PTR i = 0; i < inner.GetSize(); ++i) {
        if (!outer.ContainsPoint(inner[i])) return FALSE;
    }
    return TRUE;
}

// Cross product whose sign tells on which side of the line through a and b the point lies; 0 is on
// the line. For a = (0, 0) and b = (10, 0), p = (5, 3) gives 30 and (5, -3) gives -30.
double SideOf(const CKTPoint& a, const CKTPoint& b, const CKTPoint& p)
{
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// The mean of the points two outlines share: the corners of each inside the
// other and the crossings of their edges. FALSE with fewer than two.
BOOL PolygonOverlapPoint(const CKTPointsArray& a, const CKTPointsArray& b, CKTPoint& result)
{
    if (a.GetSize() == 0 || b.GetSize() == 0) return FALSE;
    CKTPointsArray shared;
    BOOL anyOfAInB = FALSE;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) {
        if (b.ContainsPoint(a[i])) {
            AddUnique(shared, a[i]);
            anyOfAInB = TRUE;
        }
    }
    // Every corner of a was accepted. A repeated corner in a makes the count fall short, which
    // only leads to further checks below.
    const BOOL allOfAInB = shared.GetSize() == a.GetSize();
    const BOOL allOfBInA = AllInside(b, a);
    if (!allOfAInB) {
        for (INT_PTR i = 0; i < b.GetSize(); ++i) {
            if (a.ContainsPoint(b[i])) AddUnique(shared, b[i]);
        }
    }
    // Crossings are skipped when b lies wholly inside a and no corner of a is in b, as nested
    // outlines have none.
    if (anyOfAInB || !allOfBInA) {
        for (INT_PTR i = 0; i < a.GetSize(); ++i) {
            const CKTPoint& a1 = a[i];
            const CKTPoint& a2 = a[(i + 1) % a.GetSize()];
            for (INT_PTR j = 0; j < b.GetSize(); ++j) {
                const CKTPoint& b1 = b[j];
                const CKTPoint& b2 = b[(j + 1) % b.GetSize()];
                // Both ends of b's edge on the same side cannot cross, so the costlier
                // intersection is avoided. An edge lying along the line gives 0 twice and is
                // skipped as well.
                if ((SideOf(a1, a2, b1) > 0.0) == (SideOf(a1, a2, b2) > 0.0)) continue;
                CKTPoint crossing;
                if (SegmentIntersection(a1, a2, b1, b2, crossing)) AddUnique(shared, crossing);
            }
        }
    }
    // One shared point is mere contact, not an area in which depths could be compared.
    if (shared.GetSize() < 2) return FALSE;
    CKTPoint sum;
    for (INT_PTR i = 0; i < shared.GetSize(); ++i) sum += shared[i];
    // Squares from (0, 0) to (2, 2) and from (1, 1) to (3, 3) share (2, 2), (1, 1), (2, 1) and (1,
    // 2), giving (1.5, 1.5). For convex outlines the mean lies within both.
    result = sum * (1.0 / static_cast<double>(shared.GetSize()));
    return TRUE;
}

// The engine's opacity cleared for an opaque wall, and put back.
class OpacityPause {
public:
    // The old opacity is restored when the scope ends, whichever way it is left. A negative
    // opacity means none is set, so there is nothing to pause. The engine must not be null and has
    // to outlive this object.
    explicit OpacityPause(CKTEngine3D* engine, BOOL active) : m_engine(engine), m_opacity(engine->GetOpacity())
    {
        m_active = active && m_opacity >= 0.0;
        if (m_active) m_engine->SetOpacity(-1.0);
    }
    ~OpacityPause()
    {
        if (m_active) m_engine->SetOpacity(m_opacity);
    }
    OpacityPause(const OpacityPause&) = delete;
    OpacityPause& operator=(const OpacityPause&) = delete;

private:
    CKTEngine3D* m_engine;
    double m_opacity;
    BOOL m_active = FALSE;
};

}  // namespace

CKTChartSide3D::CKTChartSide3D(int index, CKTChartShape3DCube* shape) : m_nIndex(index), m_pShape(shape) {}

// CopyFrom leaves out the draw-before list and the drawn flag, so a new copy starts with no
// drawing order. Assignment has to clear both itself, because its target may hold old ones.
CKTChartSide3D::CKTChartSide3D(const CKTChartSide3D& other)
{
    CopyFrom(other);
}

CKTChartSide3D& CKTChartSide3D::operator=(const CKTChartSide3D& other)
{
    if (this != &other) {
        CopyFrom(other);
        m_lstDrawBefore.RemoveAll();
        m_bDrawn = 0;
    }
    return *this;
}

void CKTChartSide3D::CopyFrom(const CKTChartSide3D& source)
{
    m_bHidden = source.m_bHidden;
    m_bFrontFacing = source.m_bFrontFacing;
    m_dblMeanZ = source.m_dblMeanZ;
    m_dblMinZ = source.m_dblMinZ;
    m_dblMaxZ = source.m_dblMaxZ;
    m_plane = source.m_plane;
    m_normal = source.m_normal;
    m_rectBounds = source.m_rectBounds;
    m_bWallSide = source.m_bWallSide;
    m_nTickAxis = source.m_nTickAxis;
    m_nBandAxis1 = source.m_nBandAxis1;
    m_nBandAxis2 = source.m_nBandAxis2;
    m_nBandAxis1Wall = source.m_nBandAxis1Wall;
    m_nBandAxis2Wall = source.m_nBandAxis2Wall;
    m_nIndex = source.m_nIndex;
    // Pointers are copied, not what they point to: the copy refers to the source's shape and
    // brushes until they are set again.
    m_pShape = source.m_pShape;
    m_pFillBrush = source.m_pFillBrush;
    m_pLineBrush = source.m_pLineBrush;
    m_pLineWidth = source.m_pLineWidth;
}

// Needed before a side can be drawn again. Keeping the list suits an order that is already built;
// Draw consumes the lists it walks, so a further pass needs them refilled.
void CKTChartSide3D::ResetDrawn(BOOL keepList)
{
    m_bDrawn = 0;
    if (!keepList) m_lstDrawBefore.RemoveAll();
}

// Makes the next DrawOne ask the shape again; otherwise the side goes on using the pointers it
// cached.
void CKTChartSide3D::ResetBrushes()
{
    m_pFillBrush = nullptr;
    m_pLineBrush = nullptr;
    m_pLineWidth = nullptr;
}

void CKTChartSide3D::ResetAxes()
{
    m_nTickAxis = m_nBandAxis1 = m_nBandAxis2 = -1;
    m_nBandAxis1Wall = m_nBandAxis2Wall = 0;
}

void CKTChartSide3D::Draw(CKTEngine3D* engine, BOOL fill, BOOL outline)
{
    if (engine == nullptr) return;
    // Depth first through the draw-before lists, on an explicit stack: a
    // side is drawn after every side listed before it, each side once.
    struct Entry {
        CKTChartSide3D* side;
        bool expanded;
    };
    std::vector<Entry> stack{{this, false}};
    while (!stack.empty()) {
        Entry& top = stack.back();
        CKTChartSide3D* side = top.side;
        // Tested before the drawn flag, which is already set on a side waiting for its
        // predecessors.
        if (top.expanded) {
            stack.pop_back();
            side->DrawOne(engine, fill, outline);
            continue;
        }
        // A hidden side is dropped together with its list, so it pulls no others in.
        if (side->m_pShape == nullptr || side->m_bHidden || side->m_bDrawn) {
            stack.pop_back();
            continue;
        }
        // Marking before the predecessors are visited breaks cycles: if A and B list each other,
        // starting at A draws B, then A. The expanded flag must be set before anything is pushed,
        // because growing the vector invalidates the reference top.
        side->m_bDrawn = 1;
        top.expanded = true;
        std::vector<CKTChartSide3D*> before;
        while (!side->m_lstDrawBefore.IsEmpty()) before.push_back(side->m_lstDrawBefore.RemoveHead());
        // Pushed in reverse so that the first listed is popped first: a side listing A and B is
        // drawn after A, then B.
        for (auto it = before.rbegin(); it != before.rend(); ++it) {
            if (*it != nullptr && !(*it)->m_bDrawn) stack.push_back({*it, false});
        }
    }
}

void CKTChartSide3D::DrawOne(CKTEngine3D* engine, BOOL fill, BOOL outline)
{
    // Faces turned away contribute at most their outline.
    if (!m_bFrontFacing) fill = FALSE;
    // The pointers are fetched once and cached. If the shape cannot supply all three, the side is
    // skipped.
    if (m_pFillBrush == nullptr || m_pLineBrush == nullptr || m_pLineWidth == nullptr)
        m_pShape->GetSideBrushes(m_nIndex, m_pFillBrush, m_pLineBrush, m_pLineWidth);
    if (m_pFillBrush == nullptr || m_pLineBrush == nullptr || m_pLineWidth == nullptr) return;

    CKTPointsArray points;
    m_pShape->GetSidePoints(points, m_nIndex, CKTChartShape3D::kScreen);
    if (m_bWallSide) {
        const CKTChartVisualObject* chart = m_pShape->GetChart();
        const CKTChartDiagram3D* diagram = chart != nullptr ? chart->GetDiagram3D() : nullptr;
        const auto* wall = dynamic_cast<const CKTChartShape3DWall*>(m_pShape);
        if (diagram != nullptr && wall != nullptr) diagram->ApplyWallFlags(wall->GetPosition(), fill, outline);
    }
    // Stands in for a brush that is switched off. It is a named local because the references below
    // may bind to it and must stay valid until the end of the method.
    const CKTBrush empty;
    const CKTBrush& fillBrush = fill ? *m_pFillBrush : empty;
    const CKTBrush& lineBrush = outline ? *m_pLineBrush : empty;
    // A shape without model points yields no corners, and the code below reads exactly four.
    if (points.GetSize() != 4) return;
    engine->SetNormal(m_normal[0], m_normal[1], m_normal[2]);
    if (!m_bWallSide) {
        engine->DrawSide(points[0], points[1], points[2], points[3], fillBrush, lineBrush, *m_pLineWidth, fill,
                         outline);
        return;
    }
    // The fill goes first so that outline, ticks, bands and grid lines end up on top of it.
    DrawWallSide(engine, points.GetData(), fillBrush);
    DrawWallDecorations(engine, points.GetData(), lineBrush, outline);
}

void CKTChartSide3D::DrawWallSide(CKTEngine3D* engine, const CKTPoint* points, const CKTBrush& fill)
{
    const auto* wall = dynamic_cast<const CKTChartShape3DWall*>(m_pShape);
    const BOOL floor = wall != nullptr && wall->GetPosition() == CKTChartShape3DWall::kFloor;
    OpacityPause opaque(engine, TRUE);
    // Only the floor keeps the depth test. The flag belongs to the engine and is put back right
    // after the call, so that later sides are tested again.
    engine->m_bDepthTestOff = !floor;
    engine->DrawSide(points[0], points[1], points[2], points[3], fill, CKTBrush(), *m_pLineWidth, !fill.IsEmpty(),
                     FALSE);
    engine->m_bDepthTestOff = 0;
}

void CKTChartSide3D::DrawWallDecorations(CKTEngine3D* engine, const CKTPoint* points, const CKTBrush& line,
                                         BOOL outline)
{
    CKTChartVisualObject* chart = m_pShape->GetChart();
    CKTChartDiagram3D* diagram = chart != nullptr ? chart->GetDiagram3D() : nullptr;
    if (diagram == nullptr) return;
    const CKTGraphicsManager* gm = engine->GetGraphicsManager();
    // Unlike the fill, which always pauses the engine's opacity, the decorations do so only when
    // the graphics manager has an opacity of its own.
    OpacityPause opaque(engine, gm != nullptr && gm->GetOpacity() >= 0.0);
    if (outline && !line.IsEmpty()) {
        CKTPointsArray polygon;
        for (int i = 0; i < 4; ++i) polygon.Add(points[i]);
        diagram->DrawWallOutline(polygon, line, *m_pLineWidth);
    }
    if (CKTChartAxis* axis = chart->GetChartAxis(m_nTickAxis)) axis->DrawTickMarksOnWall(engine, this);
    CKTChartAxis* band1 = chart->GetChartAxis(m_nBandAxis1);
    CKTChartAxis* band2 = chart->GetChartAxis(m_nBandAxis2);
    // Bands of both axes precede the grid lines of either; drawn axis by axis, the second axis's
    // bands would cover the first one's lines.
    if (band1 != nullptr) band1->DrawInterlacedBandsOnWall(engine, this, m_nBandAxis1Wall);
    if (band2 != nullptr) band2->DrawInterlacedBandsOnWall(engine, this, m_nBandAxis2Wall);
    if (band1 != nullptr) band1->DrawGridLinesOnWall(engine, this, m_nBandAxis1Wall);
    if (band2 != nullptr) band2->DrawGridLinesOnWall(engine, this, m_nBandAxis2Wall);
}

// Tries a side before those in its list, the reverse of drawing, since the side painted last is on
// top. It relies on the lists still being filled.
BOOL CKTChartSide3D::HitTest(const CKTPoint& point, CKTChartShape3D*& shape) const
{
    shape = nullptr;
    // This side, then the sides listed before it, depth first on an
    // explicit stack; a side reached twice is tried once.
    std::vector<const CKTChartSide3D*> stack{this};
    // A local set rather than the drawn flag, so testing leaves the drawing state alone and lists
    // that form a cycle still end.
    std::unordered_set<const CKTChartSide3D*> visited;
    while (!stack.empty()) {
        const CKTChartSide3D* side = stack.back();
        stack.pop_back();
        if (side == nullptr || !visited.insert(side).second) continue;
        if (side->m_pShape != nullptr) {
            CKTPointsArray points;
            side->m_pShape->GetSidePoints(points, side->m_nIndex, CKTChartShape3D::kScreen);
            if (points.ContainsPoint(point)) {
                shape = side->m_pShape;
                return TRUE;
            }
        }
        std::vector<const CKTChartSide3D*> before;
        for (POSITION pos = side->m_lstDrawBefore.GetHeadPosition(); pos != nullptr;)
            before.push_back(side->m_lstDrawBefore.GetNext(pos));
        for (auto it = before.rbegin(); it != before.rend(); ++it) stack.push_back(*it);
    }
    return FALSE;
}

BOOL CKTChartSide3D::FindOverlapPoint(const CKTChartSide3D& other, CKTPoint& point, BOOL sameShapeByFacing) const
{
    if (m_pShape == nullptr || other.m_pShape == nullptr || m_bHidden || other.m_bHidden) return FALSE;
    // Within one shape, sameShapeByFacing admits only pairs of opposite facing; otherwise any two
    // different sides qualify.
    if (m_pShape == other.m_pShape) {
        if (sameShapeByFacing && m_bFrontFacing == other.m_bFrontFacing) return FALSE;
        if (!sameShapeByFacing && m_nIndex == other.m_nIndex) return FALSE;
    }
    if (m_nIndex < 0 || other.m_nIndex < 0) return FALSE;
    CKTPoint overlap;
    if (!PolygonOverlapPoint(m_pShape->GetSidePolygon(m_nIndex), other.m_pShape->GetSidePolygon(other.m_nIndex),
                             overlap))
        return FALSE;
    // The outlines are stored scaled by 100, so an overlap at (1250, 300) becomes (12.5, 3), the
    // units the plane is evaluated in.
    point = overlap * (1.0 / CKTChartShape3D::kPolygonScale);
    return TRUE;
}

// Solves ax + by + cz + d = 0 for z: with the plane (1, 0, 2, -10) and x = 4, z is 3. A face seen
// edge-on has c near 0 and no single depth at a point, so its mean depth serves instead.
double CKTChartSide3D::GetDepthAt(const CKTPoint& point) const
{
    const double c = m_plane[2];
    if (std::fabs(c) < kEdgeOnTolerance) return m_dblMeanZ;
    return -(m_plane[0] * point.x + m_plane[1] * point.y + m_plane[3]) / c;
}

// -1 means this side is farther away and 1 that the other is, with reversed swapping the two; 0
// leaves the pair unordered. Depths of 5 here and 2 there give -1.
int CKTChartSide3D::CompareDepth(const CKTChartSide3D& other, BOOL reversed, BOOL sameShapeByFacing) const
{
    CKTPoint point;
    if (!FindOverlapPoint(other, point, sameShapeByFacing)) return 0;
    const double zOther = other.GetDepthAt(point);
    const double zThis = GetDepthAt(point);
    // NaN fails every comparison and would otherwise fall through to 1. Nearly equal depths also
    // count as unordered, so rounding cannot decide the order.
    if (std::isnan(zOther) || std::isnan(zThis) || std::fabs(zOther - zThis) < kDepthTolerance) return 0;
    if ((zOther < zThis && !reversed) || (zOther > zThis && reversed)) return -1;
    return 1;
}
