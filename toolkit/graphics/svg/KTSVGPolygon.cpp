/*
 * Keeps a point list as one polygon geometry, for open and closed outlines alike. Draw wraps that
 * polygon in a short-lived group carrying the fill rule, whereas bounds are measured on the
 * polygon itself. The two helpers for flattened bounds and the all-zero test also serve the path
 * element, which caches its bounds in the same way.
 */
#include "toolkit/graphics/svg/KTSVGPolygon.h"

#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/graphics/svg/SvgPaintScope.h"

#include "toolkit/graphics/svg/SvgPathData.h"
#include "toolkit/graphics/svg/SvgValues.h"
#include "toolkit/graphics/xml/KTXmlNode.h"

#include <algorithm>
#include <memory>

IMPLEMENT_DYNCREATE(CKTSVGPolygon, CKTSVGBase)

CKTRect SvgFlattenedBounds(const CKTGeometry* geometry)
{
    KTFlattenedOutline outline;
    if (geometry == nullptr || !geometry->GetFlattenedPoints(outline) || outline.points.empty()) return CKTRect();
    // Starting from the first point instead of zero keeps the origin out of the result: points
    // 10,20 and 30,5 give left 10, right 30, top 5 and bottom 20. The points are integer POINTs,
    // so the bounds are whole numbers.
    CKTRect bounds(outline.points[0].x, outline.points[0].x, outline.points[0].y, outline.points[0].y);
    for (const POINT& point : outline.points) {
        bounds.left = std::min<double>(bounds.left, point.x);
        bounds.right = std::max<double>(bounds.right, point.x);
        bounds.top = std::min<double>(bounds.top, point.y);
        bounds.bottom = std::max<double>(bounds.bottom, point.y);
    }
    return bounds;
}

bool SvgIsNullRect(const CKTRect& rect)
{
    return rect.left == 0 && rect.right == 0 && rect.top == 0 && rect.bottom == 0;
}

CKTRect CKTSVGPolygon::GetBounds()
{
    if (SvgIsNullRect(m_cachedBounds)) m_cachedBounds = SvgFlattenedBounds(GetGeometry());
    return m_cachedBounds;
}

CKTGeometry* CKTSVGPolygon::CreateGeometry()
{
    auto* group = new CKTGeometryGroup;
    // The group receives the address of a member, so it must not outlive this element.
    group->AddGeometry(&m_polygon);
    const BOOL winding = IsNonZeroFillRule();
    // The group is new on each call, so this compares the element's rule with the group's default;
    // m_polygon is touched only when they differ.
    if (group->IsWindingFill() != winding) {
        group->SetWindingFill(winding);
        m_polygon.Destroy(TRUE);
    }
    return group;
}

void CKTSVGPolygon::CopyFrom(const CKTSVGBase& other)
{
    CKTSVGBase::CopyFrom(other);
    const auto* polygon = dynamic_cast<const CKTSVGPolygon*>(&other);
    if (polygon == nullptr || polygon == this) return;
    // The points and both flags are copied into this element's own polygon, so the two elements
    // share no geometry.
    m_polygon.ClearPoints();
    m_polygon.SetPoints(polygon->m_polygon.GetPoints(), polygon->m_polygon.IsClosed(), polygon->m_polygon.IsCurve());
    m_cachedBounds = polygon->m_cachedBounds;
}

CKTSVGPolygon::CKTSVGPolygon(CKTSVGBase* parent, CKTXmlNode& node, BOOL closed)
{
    m_parent = parent;
    ReadStyleAttributes(node, FALSE);
    std::vector<CString> tokens;
    SvgSplitNumbers(node.GetAttributeText("points"), ",", tokens);
    CKTPointsArray points;
    INT_PTR index = 0;
    double x = 0;
    double y = 0;
    // A pair is added only when both reads succeed: the tokens 10, 20, 30, 40, 50 give 10,20 and
    // 30,40.
    while (SvgReadNumberToken(tokens, index, x, FALSE) && SvgReadNumberToken(tokens, index, y, FALSE))
        points.Add(CKTPoint(x, y, 0));
    m_polygon.SetPoints(points, closed, FALSE);
    const INT_PTR count = points.GetSize();
    // One point has no direction, so the markers keep their defaults; the points themselves are
    // already stored.
    if (count < 2) return;
    if (!m_startMarker.IsEmpty()) {
        m_startMarkerPoint = points[0];
        // The start marker follows the first segment and the end marker the last. For 0,0 then
        // 10,0 then 10,10 these are the directions 10,0 and 0,10.
        m_startMarkerAngle = SvgDirectionAngle(points[1].x - points[0].x, points[1].y - points[0].y);
    }
    if (!m_endMarker.IsEmpty()) {
        const CKTPoint& last = points[count - 1];
        const CKTPoint& before = points[count - 2];
        m_endMarkerPoint = last;
        m_endMarkerAngle = SvgDirectionAngle(last.x - before.x, last.y - before.y);
    }
}

int CKTSVGPolygon::Draw(CKTGraphicsManager& manager)
{
    // Owned here and freed on return; the polygon inside stays with the element.
    std::unique_ptr<CKTGeometry> geometry(CreateGeometry());
    DrawPainted(
        manager, [&geometry](const KTSvgPaintScope& s) { s.Manager().FillGeometry(*geometry, s.Fill()); },
        [&geometry](const KTSvgPaintScope& s) {
            s.Manager().DrawGeometry(*geometry, s.Stroke(), s.Width(), s.Style());
        });
    DrawMarkers(manager);
    return 1;
}
