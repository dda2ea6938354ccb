// Surface charts in depth: the triangle order, the walls and the level
// polygons with their frame lines.
#include "toolkit/charts/KTSurfaceChart3DImpl.h"

#include <algorithm>
#include <cmath>

#include "toolkit/charts/DAVIChartHitInfo.h"
#include "toolkit/charts/KTChart3DPointShapes.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartShape3DWall.h"
#include "toolkit/charts/KTChartSurfaceSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTEngine3D.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/core/KTPointsArray.h"

IMPLEMENT_DYNCREATE(CKTSurfaceChart3DImpl, CKTBaseChartImpl)

namespace {

constexpr DWORD kHitDataPoint = 0x200;
// Depths closer than this count as equal in OrderPair. It is twice the float epsilon and is
// applied as an absolute difference, not in proportion to the depth.
constexpr float kCoplanar = 2.384185791015625e-07f;  // 2^-22
// Limits the grid in OrderOverlappingPairs to 65,536 buckets, however many triangles there are.
constexpr int kMaxBucketsPerSide = 256;
constexpr int kNoFrame = 0, kCellFrame = 1, kLevelFrame = 2, kBothFrames = 3;

// Twice the signed area of o, a, b in x and y; z is ignored. The sign tells on which side of the
// line o-a the point b lies: (0, 0), (4, 0), (0, 3) give 12, and swapping the last two gives -12.
double Cross(const CKTPoint& o, const CKTPoint& a, const CKTPoint& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Where p-q crosses the line e0-e1, with z interpolated along p-q. The caller must make sure that
// p and q lie on different sides, or dp - dq could be zero. For dp = 6 and dq = -2, t is 0.75.
CKTPoint EdgeCrossing(const CKTPoint& p, const CKTPoint& q, const CKTPoint& e0, const CKTPoint& e1)
{
    const double dp = Cross(e0, e1, p), dq = Cross(e0, e1, q);
    const double t = dp / (dp - dq);
    return CKTPoint(p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.z + (q.z - p.z) * t);
}

// Bounds that merely touch count as meeting.
bool BoundsMeet(const CKTRect& a, const CKTRect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Gives nullptr for a slot that holds another kind of series or a hidden surface, so callers can
// simply skip it.
const CKTChartSurfaceSeries* VisibleSurface(const CKTChartVisualObject* chart, int slot)
{
    const auto* surface = dynamic_cast<const CKTChartSurfaceSeries*>(chart->SeriesAt(slot));
    return surface != nullptr && surface->IsShown() ? surface : nullptr;
}

}  // namespace

// Clips triangle a by the three sides of b in x and y, and returns the number of corners written
// to out. Two triangles share at most six corners, so ten places are enough. The result is 0 when
// b has no area or a non-finite one, and can be 1 or 2 when the triangles only touch. The z values
// come from a.
int KTChartTriangleOverlap(const CKTPoint (&a)[3], const CKTPoint (&b)[3], CKTPoint (&out)[10])
{
    const double turn = Cross(b[0], b[1], b[2]);
    if (turn == 0.0 || !std::isfinite(turn)) return 0;
    std::vector<CKTPoint> polygon(a, a + 3), clipped;
    // Each side of b keeps the part of the polygon on b's inner side.
    for (int k = 0; k < 3 && !polygon.empty(); ++k) {
        const CKTPoint& e0 = b[k];
        const CKTPoint& e1 = b[(k + 1) % 3];
        // Multiplying by turn makes the test independent of b's winding: for a clockwise b with
        // turn -12, an inner point with cross product -3 gives 36 and is kept.
        const auto inside = [&](const CKTPoint& p) { return turn * Cross(e0, e1, p) >= 0.0; };
        clipped.clear();
        for (size_t i = 0; i < polygon.size(); ++i) {
            const CKTPoint& p = polygon[i];
            const CKTPoint& q = polygon[(i + 1) % polygon.size()];
            if (inside(p)) clipped.push_back(p);
            // The crossing is added after p and before the next corner, which keeps the corners in
            // order round the polygon.
            if (inside(p) != inside(q)) clipped.push_back(EdgeCrossing(p, q, e0, e1));
        }
        polygon.swap(clipped);
    }
    // Corners the clipping repeats (where the triangles touch) count once.
    std::vector<CKTPoint> corners;
    for (const CKTPoint& p : polygon) {
        const bool repeated = !corners.empty() && corners.back().x == p.x && corners.back().y == p.y;
        if (!repeated) corners.push_back(p);
    }
    // The polygon is closed, so a last corner equal to the first is a repeat too, which the loop
    // above cannot see.
    while (corners.size() > 1 && corners.front().x == corners.back().x && corners.front().y == corners.back().y)
        corners.pop_back();
    polygon.swap(corners);
    const int count = static_cast<int>(std::min<size_t>(polygon.size(), 10));
    std::copy(polygon.begin(), polygon.begin() + count, out);
    return count;
}

// ---- Layout, legend key, hits ----

void CKTSurfaceChart3DImpl::OnCalcScreenPositions(CKTGraphicsManager*, const CKTRect& rectDiagram,
                                                  CKTChartSeries* series)
{
    auto* surface = dynamic_cast<CKTChartSurfaceSeries*>(series);
    CKTChartVisualObject* chart = surface != nullptr ? surface->GetChart() : nullptr;
    CKTChartDiagram3D* diagram = chart != nullptr ? chart->GetDiagram3D() : nullptr;
    if (diagram == nullptr || surface->GetAxis(0) == nullptr) return;
    // The unit is the full step on axis 0, twice the half size that the helper returns.
    m_dblXUnit = 2.0 * KTHalfUnitSize(surface->GetAxis(0));
    diagram->SetThickness(1.0);
    surface->RecalcScreenPositions(rectDiagram);
}

void CKTSurfaceChart3DImpl::OnDrawLegendKey(CKTGraphicsManager* gm, const CKTRect& rectKey,
                                            const CKTChartSeries* series, int pointIndex)
{
    const auto* surface = dynamic_cast<const CKTChartSurfaceSeries*>(series);
    if (gm == nullptr || surface == nullptr) return;
    // A negative index names no level, so the key shows level 0.
    const int level = pointIndex < 0 ? 0 : pointIndex;
    const CKTBrush* fill = surface->GetFillBrush(level);
    const CKTBrush* line = surface->GetLineBrush(level);
    if (fill == nullptr || line == nullptr) return;
    CKTRect grown = rectKey;
    grown.top -= 1.0;
    grown.bottom += 1.0;
    gm->FillRectangle(grown, *fill);
    if (surface->m_bLegendKeyWithoutOutline) return;
    const DAVIChartStrokeFormat& outline = surface->m_format.m_seriesArea.m_outlineFormat;
    gm->DrawRectangle(grown, *line, outline.GetDrawnWidth(), &outline.m_strokeStyle);
}

BOOL CKTSurfaceChart3DImpl::HitTest(const CKTChartSeries* series, const CKTPoint& point, DAVIChartHitInfo* hit,
                                    DWORD kind) const
{
    const auto* surface = dynamic_cast<const CKTChartSurfaceSeries*>(series);
    if (surface == nullptr || hit == nullptr || (kind & kHitDataPoint) == 0) return FALSE;
    if (!surface->HitTestDataPoint(point, hit)) return FALSE;
    // The chart keeps the nearest of several surfaces: the triangle's depth.
    const std::vector<CKTChartSurfaceTriangle>& triangles = surface->GetTriangles();
    // HitTestDataPoint leaves the position of the hit triangle here. A position outside the list
    // falls back to depth 0.
    const int position = hit->m_nIndex3;
    const double depth = position >= 0 && position < static_cast<int>(triangles.size())
                             ? triangles[position].minDepth
                             : 0.0;
    hit->m_ptHit = CKTPoint(point.x, point.y, depth);
    return TRUE;
}

void CKTSurfaceChart3DImpl::Collect3DSides(const CKTChartVisualObject* chart, KTChartSideList& back,
                                           KTChartSideList& front)
{
    CKTChartDiagram3D* diagram = chart != nullptr ? chart->GetDiagram3D() : nullptr;
    if (diagram != nullptr) diagram->CollectWallSides(back, front);
}

// ---- Drawing ----

void CKTSurfaceChart3DImpl::OnDrawDiagram(CKTGraphicsManager* gm, const CKTRect& rectDiagram, CKTChartSeries* series,
                                          BOOL)
{
    CKTChartVisualObject* chart = series != nullptr ? series->GetChart() : nullptr;
    CKTChartDiagram3D* diagram = chart != nullptr ? chart->GetDiagram3D() : nullptr;
    CKTEngine3D* engine = diagram != nullptr ? diagram->GetEngine() : nullptr;
    if (engine == nullptr) return;
    // One call draws the triangles of all visible surfaces, not just those of the series passed
    // in, because surfaces can cover one another. The count also tells BuildTriangleOrder whether
    // its kept order still has the right size.
    int count = 0;
    BOOL translucent = FALSE;
    for (int i = 0; i < chart->GetDataCount(); ++i) {
        const CKTChartSurfaceSeries* surface = VisibleSurface(chart, i);
        if (surface == nullptr) continue;
        count += static_cast<int>(surface->GetTriangles().size());
        if (surface->m_dblTransparency < 1.0) translucent = TRUE;
    }
    BuildTriangleOrder(chart, translucent, count);

    const BOOL gdi = gm != nullptr && gm->GetBackEndType() == CKTGraphicsManager::kGdi;
    const BOOL antialiased = gm != nullptr && gm->IsAntialiasingEnabled();
    if (gm != nullptr && ((antialiased && gdi) || !chart->m_bAntialiasing)) gm->EnableAntialiasing(FALSE);

    const BOOL software = engine->IsDepthSortRequired();
    if (diagram->m_bUseWallsForAxes && !diagram->AreWallShapesDrawn()) {
        // Seen from below, the floor is drawn without its fill.
        const DWORD walls = diagram->GetVisibleWalls();
        const BOOL fromBelow = software && diagram->GetYRotation() < 0.0;
        // The mask belongs to the diagram, so the change lasts only for this Draw3D call and is
        // undone right after it.
        if (fromBelow) diagram->SetVisibleWalls(walls & ~CKTChartDiagram3D::kFloorFill, FALSE);
        Draw3D(gm, rectDiagram, series);
        if (fromBelow) diagram->SetVisibleWalls(walls, FALSE);
    }

    engine->m_bKeepDepthTest = TRUE;
    // The list is walked from its end. After the sort for translucent surfaces the opaque
    // triangles stand last and the deeper ones after the nearer, so this paints opaque ones first
    // and then translucent ones from far to near.
    for (int r = static_cast<int>(m_arOrder.size()) - 1; r >= 0; --r) DrawTriangle(engine, r, gdi, TRUE);
    if (!software) {
        // A depth buffer keeps the lines of nearer triangles over farther fills.
        for (int r = static_cast<int>(m_arOrder.size()) - 1; r >= 0; --r) DrawTriangle(engine, r, gdi, FALSE);
    }
    engine->m_bKeepDepthTest = FALSE;
    if (gm != nullptr && antialiased && chart->m_bAntialiasing) gm->EnableAntialiasing(TRUE);
}

// Gives nullptr when the slot is out of range or does not hold a surface.
CKTChartSurfaceSeries* CKTSurfaceChart3DImpl::SeriesOf(const CKTChartSurfaceTriangleID& id) const
{
    if (m_pChart == nullptr || id.seriesIndex < 0 || id.seriesIndex >= m_pChart->GetDataCount()) return nullptr;
    return dynamic_cast<CKTChartSurfaceSeries*>(m_pChart->SeriesAt(id.seriesIndex));
}

// A slot without a surface gives nullptr, but a triangle number out of range throws. The kept
// order must therefore never outlive a change of the triangle lists, which is what the series
// stamps in BuildTriangleOrder guard.
CKTChartSurfaceTriangle* CKTSurfaceChart3DImpl::TriangleOf(const CKTChartSurfaceTriangleID& id) const
{
    CKTChartSurfaceSeries* series = SeriesOf(id);
    if (series == nullptr) return nullptr;
    std::vector<CKTChartSurfaceTriangle>& triangles = series->GetTriangles();
    if (id.triangle < 0 || id.triangle >= static_cast<int>(triangles.size())) AfxThrowInvalidArgException();
    return &triangles[id.triangle];
}

// With a depth buffer this paints just the one triangle. Otherwise it first paints whatever must
// lie behind it: if reference 7 lists 3 and 3 lists 5, the order is 5, 3, 7. The explicit stack
// keeps long chains from using up the call stack.
void CKTSurfaceChart3DImpl::DrawTriangle(CKTEngine3D* engine, int reference, BOOL, BOOL fill)
{
    if (engine == nullptr || reference < 0 || reference >= static_cast<int>(m_arOrder.size())) return;
    CKTChartSurfaceTriangle* root = TriangleOf(m_arOrder[reference]);
    if (root == nullptr || root->empty) return;
    if (!engine->IsDepthSortRequired()) {
        PaintTriangle(engine, m_arOrder[reference], fill);
        return;
    }
    // An earlier reference has already pulled this one in through its list.
    if (root->drawn) return;
    // Depth first through the draw-before lists: every reference is marked
    // when it is put on the stack and painted when its list is done.
    struct Entry {
        int reference;
        size_t next;
    };
    root->drawn = TRUE;
    std::vector<Entry> stack{{reference, 0}};
    while (!stack.empty()) {
        Entry& top = stack.back();
        const CKTChartSurfaceTriangleID& id = m_arOrder[top.reference];
        if (top.next < id.drawBefore.size()) {
            // The counter moves on before push_back, which may reallocate the stack and leave top
            // dangling; top is not touched again in this round.
            const int before = id.drawBefore[top.next++];
            CKTChartSurfaceTriangle* t = TriangleOf(m_arOrder[before]);
            // The drawn mark also covers triangles still waiting on the stack, so triangles that
            // overlap in a ring end the walk instead of looping. One link of the ring is then
            // ignored.
            if (t == nullptr || t->empty || t->drawn) continue;
            t->drawn = TRUE;
            stack.push_back({before, 0});
            continue;
        }
        PaintTriangle(engine, id, fill);
        stack.pop_back();
    }
}

// When depth sorting is needed, fill and lines are painted together, so that nearer triangles
// painted later cover both. With a depth buffer each call does only one of the two.
void CKTSurfaceChart3DImpl::PaintTriangle(CKTEngine3D* engine, const CKTChartSurfaceTriangleID& id, BOOL fill)
{
    CKTChartSurfaceSeries* series = SeriesOf(id);
    CKTChartSurfaceTriangle* t = TriangleOf(id);
    if (series == nullptr || t == nullptr || t->empty) return;
    const BOOL software = engine->IsDepthSortRequired();
    engine->SetNormal(t->normal.x, t->normal.y, t->normal.z);
    if (!series->m_bNoFill && (fill || software)) {
        for (const CKTChartSurfaceLevel& band : t->levels) {
            const CKTBrush* brush = t->backFacing ? band.backFill : band.fill;
            // A band without a brush or with fewer than three corners has no area to fill;
            // DrawFrameLines still accepts bands of two points.
            if (brush == nullptr || band.polygon.size() < 3) continue;
            CKTPointsArray points;
            for (const CKTPoint& p : band.polygon) points.Add(p);
            engine->FillPolygon(points, *brush);
        }
    }
    if (fill && !software) return;  // the lines come in the second pass
    DrawFrameLines(engine, *series, *t);
}

// Sorts each edge of the band polygons into diagonal, cell border or level boundary, and draws
// those that the frame style asks for.
void CKTSurfaceChart3DImpl::DrawFrameLines(CKTEngine3D* engine, const CKTChartSurfaceSeries& series,
                                           const CKTChartSurfaceTriangle& t)
{
    const int style = series.m_nFrameStyle;
    if (style == kNoFrame) return;
    // The edge shared by a cell's two triangles is edge 0 in the first and edge 2 in the second.
    // The borders are thus edges 1 and 2 of the first triangle, and edges 0 and 1 of the second.
    const int diagonal = t.firstOfCell ? 0 : 2;
    const int border1 = (diagonal + 1) % 3, border2 = (diagonal + 2) % 3;
    for (const CKTChartSurfaceLevel& band : t.levels) {
        // A frame brush set on the series takes precedence over the band's own line brushes, on
        // both faces.
        const CKTBrush* brush = !series.m_brFrame.IsEmpty() ? &series.m_brFrame
                                : t.backFacing                ? band.backLine
                                                              : band.line;
        const size_t n = band.polygon.size();
        if (brush == nullptr || n < 2) continue;
        // Two points form a single segment; closing the polygon would draw it twice.
        const size_t edges = n == 2 ? 1 : n;
        for (size_t k = 0; k < edges; ++k) {
            const CKTPoint& p1 = band.polygon[k];
            const CKTPoint& p2 = band.polygon[(k + 1) % n];
            // The diagonal only splits the cell and is not drawn in any style.
            if (t.IsOnEdge(p1, p2, diagonal, kEdgeTolerance)) continue;
            // An edge on neither border runs through the triangle's interior, where one level band
            // ends and the next begins.
            const BOOL border = t.IsOnEdge(p1, p2, border1, kEdgeTolerance) || t.IsOnEdge(p1, p2, border2, kEdgeTolerance);
            const bool draw = style == kBothFrames || (style == kCellFrame && border) || (style == kLevelFrame && !border);
            if (draw) engine->DrawLine(p1, p2, *brush, 1.0, nullptr);
        }
    }
}

// ---- The order ----

std::vector<CKTSurfaceChart3DImpl::SeriesStamp> CKTSurfaceChart3DImpl::StampSeries() const
{
    std::vector<SeriesStamp> stamps;
    if (m_pChart == nullptr) return stamps;
    for (int i = 0; i < m_pChart->GetDataCount(); ++i) {
        // Hidden surfaces get no stamp, so showing or hiding one changes the list and makes
        // BuildTriangleOrder start afresh.
        if (const CKTChartSurfaceSeries* surface = VisibleSurface(m_pChart, i))
            stamps.push_back({i, surface->GetLayoutGeneration()});
    }
    return stamps;
}

// Keeps the order between paints and rebuilds it only when the chart, a rotation, the triangle
// count or a series stamp has changed. A rebuild either records which overlapping triangles go
// first, sorts by depth for translucent surfaces, or leaves the order of the slots.
void CKTSurfaceChart3DImpl::BuildTriangleOrder(const CKTChartVisualObject* chart, BOOL translucent, int count)
{
    const CKTChartDiagram3D* diagram = chart != nullptr ? chart->GetDiagram3D() : nullptr;
    const CKTEngine3D* engine = diagram != nullptr ? diagram->GetEngine() : nullptr;
    if (engine == nullptr) return;
    // Compared before m_pChart is overwritten; StampSeries and TriangleOf below already read the
    // new chart.
    const BOOL sameChart = m_pChart == chart;
    m_pChart = chart;
    const std::vector<SeriesStamp> stamps = StampSeries();
    if (sameChart && !m_arOrder.empty() && m_dblOrderedXRotation == diagram->GetXRotation() &&
        m_dblOrderedYRotation == diagram->GetYRotation() && static_cast<int>(m_arOrder.size()) == count &&
        stamps == m_arOrderedSeries) {
        // DrawTriangle skips triangles marked as drawn, so without this reset a repaint with the
        // kept order would leave them out.
        for (const CKTChartSurfaceTriangleID& id : m_arOrder) {
            if (CKTChartSurfaceTriangle* t = TriangleOf(id)) t->drawn = FALSE;
        }
        return;
    }
    ++m_nOrderBuilds;
    m_arOrderedSeries = stamps;
    m_arOrder.clear();
    m_arOrder.reserve(static_cast<size_t>(std::max(0, count)));
    for (const SeriesStamp& stamp : stamps) {
        auto* surface = dynamic_cast<CKTChartSurfaceSeries*>(chart->SeriesAt(stamp.seriesIndex));
        std::vector<CKTChartSurfaceTriangle>& triangles = surface->GetTriangles();
        for (int k = 0; k < static_cast<int>(triangles.size()); ++k) {
            triangles[k].drawn = FALSE;
            m_arOrder.push_back({k, stamp.seriesIndex, {}});
        }
    }
    // Only the depth sort below stores the real angles. Otherwise these values remain and fail the
    // comparison on the next call, so the order is built again unless the diagram itself stands at
    // -1000.
    m_dblOrderedXRotation = m_dblOrderedYRotation = -1000.0;
    if (engine->IsDepthSortRequired()) {
        m_dblOrderedXRotation = diagram->GetXRotation();
        m_dblOrderedYRotation = diagram->GetYRotation();
        // This fills the draw-before lists and leaves the sequence of m_arOrder alone.
        OrderOverlappingPairs();
    } else if (translucent) {
        // The stable sort keeps triangles that compare equal in slot and triangle order, so they
        // do not change places between paints.
        std::stable_sort(m_arOrder.begin(), m_arOrder.end(),
                         [this](const CKTChartSurfaceTriangleID& a, const CKTChartSurfaceTriangleID& b) {
                             return CompareTriangles(a, b) < 0;
                         });
    }
}

// A positive result moves a towards the end of the list, which is painted first. Opaque triangles
// go after translucent ones, and within a group the larger minDepth goes later: depths 5 and 2
// give 1.
int CKTSurfaceChart3DImpl::CompareTriangles(const CKTChartSurfaceTriangleID& a,
                                            const CKTChartSurfaceTriangleID& b) const
{
    const CKTChartSurfaceSeries* sa = SeriesOf(a);
    const CKTChartSurfaceSeries* sb = SeriesOf(b);
    const CKTChartSurfaceTriangle* ta = TriangleOf(a);
    const CKTChartSurfaceTriangle* tb = TriangleOf(b);
    if (sa == nullptr || sb == nullptr || ta == nullptr || tb == nullptr) return 0;
    const bool opaqueA = sa->m_dblTransparency == 1.0, opaqueB = sb->m_dblTransparency == 1.0;
    if (opaqueA && sb->m_dblTransparency < 1.0) return 1;
    if (opaqueB && sa->m_dblTransparency < 1.0) return -1;
    // Empty triangles gather at the end of their group; painting passes over them.
    if (ta->empty != tb->empty) return ta->empty ? 1 : -1;
    const double d = ta->minDepth - tb->minDepth;
    return d > 0.0 ? 1 : d < 0.0 ? -1 : 0;
}

// Finds the pairs whose screen bounds meet by way of a grid of buckets, as comparing all pairs
// would take 499,500 tests for 1000 triangles. OrderPair then decides each pair found.
void CKTSurfaceChart3DImpl::OrderOverlappingPairs()
{
    // The screen bounds of every non-empty triangle and their extent.
    const int n = static_cast<int>(m_arOrder.size());
    std::vector<const CKTChartSurfaceTriangle*> triangles(n, nullptr);
    CKTRect extent;
    bool any = false;
    for (int i = 0; i < n; ++i) {
        const CKTChartSurfaceTriangle* t = TriangleOf(m_arOrder[i]);
        // One non-finite bound makes the whole sum non-finite, so a single test covers all four.
        // Such values must not reach the integer casts in column and row. Skipped triangles keep
        // their null entry.
        if (t == nullptr || t->empty || !std::isfinite(t->bounds.left + t->bounds.right + t->bounds.top + t->bounds.bottom))
            continue;
        triangles[i] = t;
        if (!any) extent = t->bounds;
        extent.left = std::min(extent.left, t->bounds.left);
        extent.right = std::max(extent.right, t->bounds.right);
        extent.top = std::min(extent.top, t->bounds.top);
        extent.bottom = std::max(extent.bottom, t->bounds.bottom);
        any = true;
    }
    if (!any) return;
    // About as many buckets as triangles: 1000 triangles give 31 by 31, or 961.
    const int side = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(n))), 1, kMaxBucketsPerSide);
    // The tiny minimum avoids a division by zero when all bounds share one x; every column is then
    // 0.
    const double cellW = std::max(extent.right - extent.left, 1e-300) / side;
    const double cellH = std::max(extent.bottom - extent.top, 1e-300) / side;
    // A point on the extent's right edge computes to side itself and is clamped into the last
    // column.
    const auto column = [&](double x) { return std::clamp(static_cast<int>((x - extent.left) / cellW), 0, side - 1); };
    const auto row = [&](double y) { return std::clamp(static_cast<int>((y - extent.top) / cellH), 0, side - 1); };
    std::vector<std::vector<int>> buckets(static_cast<size_t>(side) * side);
    for (int i = 0; i < n; ++i) {
        if (triangles[i] == nullptr) continue;
        const CKTRect& b = triangles[i]->bounds;
        // A triangle is entered in each bucket that its bounds touch, so any two whose bounds meet
        // share at least one.
        for (int r = row(b.top); r <= row(b.bottom); ++r) {
            for (int c = column(b.left); c <= column(b.right); ++c) buckets[static_cast<size_t>(r) * side + c].push_back(i);
        }
    }
    for (size_t cell = 0; cell < buckets.size(); ++cell) {
        const std::vector<int>& list = buckets[cell];
        for (size_t p = 0; p < list.size(); ++p) {
            const CKTRect& a = triangles[list[p]]->bounds;
            for (size_t q = p + 1; q < list.size(); ++q) {
                const CKTRect& b = triangles[list[q]]->bounds;
                if (!BoundsMeet(a, b)) continue;
                // A pair sharing several buckets is tested in the one holding
                // the corner where their bounds start to meet.
                const size_t owner = static_cast<size_t>(row(std::max(a.top, b.top))) * side +
                                     column(std::max(a.left, b.left));
                if (owner == cell) OrderPair(list[p], list[q]);
            }
        }
    }
}

// Adds at most one entry, to the list of the triangle that has to be painted later. Both
// references must lead to existing triangles, since the pointers are used unchecked; the caller
// passes only those it has kept.
void CKTSurfaceChart3DImpl::OrderPair(int i, int j)
{
    const CKTChartSurfaceTriangle& a = *TriangleOf(m_arOrder[i]);
    const CKTChartSurfaceTriangle& b = *TriangleOf(m_arOrder[j]);
    // Larger depth is drawn first: the farther one goes into the nearer one's list.
    if (a.maxDepth < b.minDepth) {
        // Depths 1 to 2 for a and 4 to 6 for b, say: b lies wholly behind, so no overlap has to be
        // computed.
        m_arOrder[i].drawBefore.push_back(j);
        return;
    }
    if (a.minDepth > b.maxDepth) {
        m_arOrder[j].drawBefore.push_back(i);
        return;
    }
    CKTPoint overlap[10];
    const int count = KTChartTriangleOverlap(a.transformed, b.transformed, overlap);
    // Bounds can meet where the triangles do not, and a shared corner or edge covers no area, so
    // neither needs an order.
    if (count < 3) return;
    double x = 0.0, y = 0.0;
    for (int k = 0; k < count; ++k) {
        x += overlap[k].x;
        y += overlap[k].y;
    }
    // The overlap is convex, so the mean of its corners lies inside it, where both triangles can
    // be compared at the same screen point.
    x /= count;
    y /= count;
    if (a.plane[2] == 0.0 || b.plane[2] == 0.0) return;  // seen edge on
    const auto depthAt = [&](const CKTChartSurfaceTriangle& t) {
        // Solves the plane equation for z at the mean point: the plane (0, 0, 1, -5) gives depth
        // 5.
        return static_cast<float>(-(t.plane[0] * x + t.plane[1] * y + t.plane[3]) / t.plane[2]);
    };
    const float za = depthAt(a), zb = depthAt(b);
    if (std::fabs(za - zb) < kCoplanar) {
        if (a.backFacing == b.backFacing) {
            // Coplanar series overlap in the order of their slots.
            if (m_arOrder[j].seriesIndex < m_arOrder[i].seriesIndex) m_arOrder[i].drawBefore.push_back(j);
            else if (m_arOrder[i].seriesIndex < m_arOrder[j].seriesIndex) m_arOrder[j].drawBefore.push_back(i);
        } else if (b.backFacing) {
            // Of two coplanar triangles that face opposite ways, the back-facing one is painted
            // first and the front-facing one covers it.
            m_arOrder[i].drawBefore.push_back(j);
        } else {
            m_arOrder[j].drawBefore.push_back(i);
        }
    } else if (za < zb) {
        // Here a is nearer at the sampled point, although the depth ranges of the two overlap, so
        // b goes first.
        m_arOrder[i].drawBefore.push_back(j);
    } else if (za > zb) {
        m_arOrder[j].drawBefore.push_back(i);
    }
}
