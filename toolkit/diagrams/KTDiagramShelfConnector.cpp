/*
 * Routes a connector through two inner points computed from its ends. RecalcPoints lets the base
 * class recompute first, then RoutePoints overwrites the middle of both the settled and the
 * tracking points. Since the inner points are derived, hit tests and tracking handles leave them
 * out.
 */
#include "toolkit/diagrams/KTDiagramShelfConnector.h"

#include <vector>

#include "toolkit/diagrams/KTDiagramVisualContainer.h"

IMPLEMENT_DYNCREATE(CKTDiagramShelfConnector, CKTDiagramConnector)

CKTDiagramShelfConnector::CKTDiagramShelfConnector(double offset, CKTVisualContainer* container)
    : CKTDiagramConnector(nullptr), m_dblShelfOffset(offset)
{
    m_nCurveType = 0;
    // Added here and not through the base constructor, where virtual calls would not yet reach
    // this class's overrides.
    if (container != nullptr) container->Add(this, TRUE);
}

void CKTDiagramShelfConnector::RoutePoints(AnchorArray& points, BOOL tracking)
{
    if (GetDiagramContainer() == nullptr || points.size() < kRoutedPointCount) return;
    const CKTPoint start = ResolvePoint(points[0], tracking);
    const CKTPoint end = ResolvePoint(points[3], tracking);
    // The sign turns the stubs toward each other: from x 100 to x 40 with offset 10 and ratio 1,
    // stub is -10 and the inner points lie at 90 and 50.
    const double stub = (end.x - start.x >= 0.0 ? m_dblShelfOffset : -m_dblShelfOffset) * GetScaleRatio().cx;
    points[1] = CKTDiagramAnchorPoint::Free(CKTPoint(start.x + stub, start.y));
    points[2] = CKTDiagramAnchorPoint::Free(CKTPoint(end.x - stub, end.y));
}

void CKTDiagramShelfConnector::RecalcPoints()
{
    CKTDiagramConnector::RecalcPoints();
    RoutePoints(m_arPoints, FALSE);
    RoutePoints(m_arTrackPoints, TRUE);
}

void CKTDiagramShelfConnector::SetShelfOffset(double offset)
{
    m_dblShelfOffset = offset;
    RecalcPoints();
    SetDirty();
}

int CKTDiagramShelfConnector::HitTestAnchor(const CKTPoint& point, int& index) const
{
    return WithoutInnerPoints(CKTDiagramConnector::HitTestAnchor(point, index), index);
}

void CKTDiagramShelfConnector::SetTrackingRect(const CKTRect& rect)
{
    if (IsBelowMinSize(rect)) return;
    CKTDiagramConnector::SetTrackingRect(rect);
    RemoveInnerPointHandles();
}

void CKTDiagramShelfConnector::CopyFrom(const CKTBaseVisualObject& source)
{
    CKTDiagramConnector::CopyFrom(source);
    if (&source == this || !source.IsKindOf(RUNTIME_CLASS(CKTDiagramShelfConnector))) return;
    m_dblShelfOffset = static_cast<const CKTDiagramShelfConnector&>(source).m_dblShelfOffset;
}
