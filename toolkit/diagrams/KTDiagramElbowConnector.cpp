/*
 * Routes a connector of four points as an elbow, with the two inner points derived from the two
 * ends and a single ratio. Because the middle segment is kept as a ratio and not as a position, it
 * keeps its relative place when the ends move. The state exists twice, once committed and once for
 * tracking: a drag changes the tracking ratio through MoveMiddleSegment, and EndEditPoint or
 * ApplyTrackPoints copies it to the committed one. RoutePoints turns either ratio into inner
 * points and a handle position, and RecalcPoints runs it for both sets.
 */
#include "toolkit/diagrams/KTDiagramElbowConnector.h"

#include <cmath>
#include <vector>

#include "toolkit/diagrams/KTDiagramVisualContainer.h"

IMPLEMENT_DYNCREATE(CKTDiagramElbowConnector, CKTDiagramConnector)

namespace {

constexpr double kHalfWay = 0.5;

}  // namespace

CKTDiagramElbowConnector::CKTDiagramElbowConnector(int orientation, CKTVisualContainer* container)
    : CKTDiagramConnector(nullptr), m_nOrientation(orientation)
{
    // The base gets a null container and the object joins here instead: during the base
    // constructor a virtual call would not yet reach this class's overrides.
    if (container != nullptr) container->Add(this, TRUE);
}

int CKTDiagramElbowConnector::GetOrientation(const CKTPoint& start, const CKTPoint& end) const
{
    if (m_nOrientation != kAutomatic) return m_nOrientation;
    // Equal spreads count as horizontal ends. From (0, 0) to (10, 40) the ends are vertical, from
    // (0, 0) to (40, 40) horizontal.
    return std::fabs(start.x - end.x) < std::fabs(start.y - end.y) ? kVerticalEnds : kHorizontalEnds;
}

CKTPoint CKTDiagramElbowConnector::CalcMiddlePoint(const CKTPoint& start, const CKTPoint& end, double ratio) const
{
    const double z = (start.z + end.z) / 2.0;
    // The ratio acts along one axis only and the other coordinate is the plain midpoint. With
    // horizontal ends (0, 0) and (100, 40), a ratio of 0.25 gives (25, 20).
    if (GetOrientation(start, end) == kVerticalEnds)
        return CKTPoint((start.x + end.x) / 2.0, start.y + (end.y - start.y) * ratio, z);
    return CKTPoint(start.x + (end.x - start.x) * ratio, (start.y + end.y) / 2.0, z);
}

double CKTDiagramElbowConnector::CalcRatio(const CKTPoint& start, const CKTPoint& end, const CKTPoint& point,
                                           BOOL zeroNotGiven) const
{
    const bool vertical = GetOrientation(start, end) == kVerticalEnds;
    const double from = vertical ? start.y : start.x;
    const double to = vertical ? end.y : end.x;
    const double at = vertical ? point.y : point.x;
    // Equal end coordinates must leave here, since the division below would be by zero.
    if ((zeroNotGiven && at == 0.0) || from == to) return kHalfWay;
    // Inverse of CalcMiddlePoint on the moving axis. From 100 to 300, a point at 150 gives 0.25
    // and one at 350 gives 1.25, which puts the middle segment beyond the end.
    return (at - from) / (to - from);
}

void CKTDiagramElbowConnector::RoutePoints(AnchorArray& points, CKTPoint& handle, double ratio, BOOL tracking)
{
    // On this early return both the points and the caller's handle keep their old values.
    if (GetDiagramContainer() == nullptr || points.size() < kRoutedPointCount) return;
    const CKTPoint start = ResolvePoint(points[0], tracking);
    const CKTPoint end = ResolvePoint(points[3], tracking);
    handle = CalcMiddlePoint(start, end, ratio);
    if (GetOrientation(start, end) == kVerticalEnds) {
        // Each inner point shares one coordinate with its own end and the other with the handle,
        // which makes the corners right angles. Horizontal ends (0, 0) and (100, 40) at ratio 0.5
        // give inner points (50, 0) and (50, 40).
        points[1] = CKTDiagramAnchorPoint::Free(CKTPoint(start.x, handle.y));
        points[2] = CKTDiagramAnchorPoint::Free(CKTPoint(end.x, handle.y));
    } else {
        points[1] = CKTDiagramAnchorPoint::Free(CKTPoint(handle.x, start.y));
        points[2] = CKTDiagramAnchorPoint::Free(CKTPoint(handle.x, end.y));
    }
}

void CKTDiagramElbowConnector::RecalcPoints()
{
    // Routing follows the base step so that the inner points are computed from the ends as that
    // step leaves them.
    CKTDiagramConnector::RecalcPoints();
    RoutePoints(m_arPoints, m_ptResizeHandle, m_dblMiddleRatio, FALSE);
    RoutePoints(m_arTrackPoints, m_ptTrackResizeHandle, m_dblTrackMiddleRatio, TRUE);
}

void CKTDiagramElbowConnector::SetOrientation(int orientation)
{
    m_nOrientation = orientation;
    RecalcPoints();
    SetDirty();
}

void CKTDiagramElbowConnector::SetResizeHandle(const CKTPoint& point)
{
    // (0, 0, 0) means "not given", and so does a point that is not a number
    // (a description may hold one): the middle segment goes half-way.
    const bool given = !(point == CKTPoint()) && std::isfinite(point.x) && std::isfinite(point.y);
    // Without exactly four points there are no two ends to measure the ratio against, so the given
    // point is dropped.
    if (!given || m_arPoints.size() != kRoutedPointCount) {
        m_dblMiddleRatio = m_dblTrackMiddleRatio = kHalfWay;
        m_ptResizeHandle = CKTPoint();
    } else {
        const CKTPoint start = ResolvePoint(m_arPoints[0], FALSE);
        const CKTPoint end = ResolvePoint(m_arPoints[3], FALSE);
        m_dblMiddleRatio = m_dblTrackMiddleRatio = CalcRatio(start, end, point, TRUE);
        // The handle is recomputed because the given point may lie off the centre line. Between
        // (0, 0) and (100, 40), the point (30, 90) gives ratio 0.3 and a handle at (30, 20).
        m_ptResizeHandle = CalcMiddlePoint(start, end, m_dblMiddleRatio);
    }
    RecalcPoints();
    SetDirty();
}

int CKTDiagramElbowConnector::HitTestAnchor(const CKTPoint& point, int& index) const
{
    // The base test runs first, but a hit on the middle handle overrides its result.
    const int code = CKTDiagramConnector::HitTestAnchor(point, index);
    const AnchorArray& list = IsSelected() ? m_arTrackPoints : m_arPoints;
    const CKTPoint& handle = IsSelected() ? m_ptTrackResizeHandle : m_ptResizeHandle;
    // Routing has placed the handle once the connector has its four points
    // in a container; (0, 0, 0) is then a real place, not "none".
    if (GetDiagramContainer() != nullptr && list.size() > 3 &&
        GetHandleRect(handle - GetScrollOffset()).PtInRect(point)) {
        const CKTPoint start = ResolvePoint(list[0], IsSelected());
        const CKTPoint end = ResolvePoint(list[3], IsSelected());
        if (GetOrientation(start, end) == kVerticalEnds) {
            // Index 2 here and 1 below both satisfy IsEditingMiddleSegment once they become the
            // edited point.
            index = 2;
            return kMiddleAcrossY;
        }
        index = 1;
        return kMiddleAcrossX;
    }
    return WithoutInnerPoints(code, index);
}

void CKTDiagramElbowConnector::BeginEditPoint(const CKTDiagramAnchorPoint& anchor, int index)
{
    CKTDiagramConnector::BeginEditPoint(anchor, index);
    // The drag starts from the committed ratio. The test stands after the base call because it
    // depends on m_nEditedPoint, which is not set here.
    if (IsEditingMiddleSegment()) m_dblTrackMiddleRatio = m_dblMiddleRatio;
}

BOOL CKTDiagramElbowConnector::MoveMiddleSegment(const CKTPoint& point)
{
    if (GetDiagramContainer() == nullptr || !IsEditingMiddleSegment() || m_arTrackPoints.size() < kRoutedPointCount)
        return FALSE;
    const CKTPoint start = ResolvePoint(m_arTrackPoints[0], TRUE);
    const CKTPoint end = ResolvePoint(m_arTrackPoints[3], TRUE);
    // The dragged coordinate is taken as it is, 0 included.
    m_dblTrackMiddleRatio = CalcRatio(start, end, point, FALSE);
    m_ptTrackResizeHandle = CalcMiddlePoint(start, end, m_dblTrackMiddleRatio);
    RecalcPoints();
    // Stored after routing, so that the handle's square follows the segment during the drag.
    if (!(m_ptTrackResizeHandle == CKTPoint())) m_mapHandles.SetAt(kMiddleHandle, GetHandleRect(m_ptTrackResizeHandle));
    return TRUE;
}

void CKTDiagramElbowConnector::EndEditPoint(BOOL apply)
{
    // -1 means that no point is being edited.
    if (m_nEditedPoint == -1) return;
    if (!IsEditingMiddleSegment()) {
        CKTDiagramConnector::EndEditPoint(apply);
        return;
    }
    if (!apply) {
        // Cancelling brings the two ratios back into agreement before the tracked points are
        // dropped.
        m_dblTrackMiddleRatio = m_dblMiddleRatio;
        DropTrackPoints();
        return;
    }
    m_dblMiddleRatio = m_dblTrackMiddleRatio;
    RoutePoints(m_arPoints, m_ptResizeHandle, m_dblMiddleRatio, FALSE);
    // Cleared before SetItemRect, so that IsEditingMiddleSegment is already false while the
    // rectangle is applied.
    m_nEditedPoint = -1;
    // A tracking rectangle without width or height is not applied.
    if (m_rectTracking.Width() != 0.0 && m_rectTracking.Height() != 0.0) SetItemRect(m_rectTracking, FALSE);
}

void CKTDiagramElbowConnector::ApplyTrackPoints(BOOL apply)
{
    CKTDiagramConnector::ApplyTrackPoints(apply);
    if (!apply) return;
    m_dblMiddleRatio = m_dblTrackMiddleRatio;
    // The committed points are routed again here because the ratio has changed since the base
    // call.
    RoutePoints(m_arPoints, m_ptResizeHandle, m_dblMiddleRatio, FALSE);
}

void CKTDiagramElbowConnector::SetSelected(BOOL selected)
{
    // Synchronised before the base call, since HitTestAnchor reads the tracked points and handle
    // of a selected connector.
    if (selected) m_dblTrackMiddleRatio = m_dblMiddleRatio;
    CKTDiagramConnector::SetSelected(selected);
}

void CKTDiagramElbowConnector::SetTrackingRect(const CKTRect& rect)
{
    // Too small a rectangle is refused whole, leaving the last tracking state in place.
    if (IsBelowMinSize(rect)) return;
    CKTDiagramConnector::SetTrackingRect(rect);
    // The inner points are not dragged one by one, so their handles give way to the single middle
    // one.
    RemoveInnerPointHandles();
    if (!(m_ptTrackResizeHandle == CKTPoint())) m_mapHandles.SetAt(kMiddleHandle, GetHandleRect(m_ptTrackResizeHandle));
}

BOOL CKTDiagramElbowConnector::SetCursorForHit(const CKTPoint& point)
{
    const int hit = HitTest(point);
    if (hit == kMiddleAcrossX || hit == kMiddleAcrossY) {
        ::SetCursor(::LoadCursor(nullptr, hit == kMiddleAcrossX ? IDC_SIZEWE : IDC_SIZENS));
        return TRUE;
    }
    return CKTDiagramConnector::SetCursorForHit(point);
}

void CKTDiagramElbowConnector::CopyFrom(const CKTBaseVisualObject& source)
{
    CKTDiagramConnector::CopyFrom(source);
    if (&source == this || !source.IsKindOf(RUNTIME_CLASS(CKTDiagramElbowConnector))) return;
    const auto& other = static_cast<const CKTDiagramElbowConnector&>(source);
    m_nOrientation = other.m_nOrientation;
    m_ptResizeHandle = other.m_ptResizeHandle;
    // The tracking ratio is not copied: SetSelected and BeginEditPoint refill it from this one.
    m_dblMiddleRatio = other.m_dblMiddleRatio;
}
