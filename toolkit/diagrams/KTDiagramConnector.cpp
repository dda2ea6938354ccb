/*
 * Keeps a connector's points, works out where they lie, and maps user actions such as moving,
 * scaling, dragging one point, hit testing and copying onto them. The stored points in m_arPoints
 * and the working copy in m_arTrackPoints hold anchors, and ResolvePoint turns an anchor into a
 * position, through the container when there is one. While the connector is selected,
 * SetTrackingRect and RecalcPoints derive the working copy from the stored points, and SetRect or
 * EndEditPoint writes it back. A single-point drag runs from BeginEditPoint through
 * MoveEditedPoint to EndEditPoint, with m_nEditedPoint at -1 outside it. The item's rectangle
 * follows from the points, so code that changes them also stores new bounds.
 */
#include "toolkit/diagrams/KTDiagramConnector.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGeometryRoutines.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/diagrams/KTDiagramVisualContainer.h"

IMPLEMENT_DYNCREATE(CKTDiagramConnector, CKTDiagramVisualObject)

namespace {

// A line's extent when it has none across: 1 to each side.
constexpr double kFlatGrowth = 1.0;

// The colour is built on first use, so it does not depend on the order in which static objects of
// other source files are constructed.
const CKTColor& LineGrey()
{
    static const CKTColor grey = CKTColor::FromColorRef(RGB(128, 128, 128));
    return grey;
}

}  // namespace

// The base gets no container; the connector adds itself last, once its outline is set and calls
// made by Add can reach this class's overrides.
CKTDiagramConnector::CKTDiagramConnector(CKTVisualContainer* container) : CKTDiagramVisualObject(nullptr)
{
    m_brOutline.SetColor(LineGrey(), 1.0);
    if (container != nullptr) container->Add(this, TRUE);
}

// DisconnectAll releases the anchors while m_arPoints still exists. Inside a destructor the call
// binds to this class's version, not to an override in a derived class.
CKTDiagramConnector::~CKTDiagramConnector()
{
    if (CKTDiagramVisualContainer* container = GetDiagramContainer()) DisconnectAll(container);
}

// ---- points ----

CKTPoint CKTDiagramConnector::ResolvePoint(const CKTDiagramAnchorPoint& point, BOOL tracking) const
{
    // With tracking TRUE the container is asked for the position during a drag, otherwise for the
    // resting one. Without a container the anchor's own m_point is the answer, attached or not.
    if (const CKTDiagramVisualContainer* container = GetDiagramContainer())
        return container->GetAnchorPointPos(point, tracking);
    return point.m_point;
}

int CKTDiagramConnector::GetPoints(CKTPointsArray& points) const
{
    points.RemoveAll();
    for (const CKTDiagramAnchorPoint& anchor : m_arPoints) points.Add(ResolvePoint(anchor, FALSE));
    return static_cast<int>(points.GetSize());
}

int CKTDiagramConnector::GetTrackPoints(CKTPointsArray& points) const
{
    points.RemoveAll();
    // Unlike GetPoints, which falls back to the stored coordinates, this yields no points without
    // a container.
    if (GetDiagramContainer() == nullptr) return 0;
    for (const CKTDiagramAnchorPoint& anchor : m_arTrackPoints) points.Add(ResolvePoint(anchor, TRUE));
    return static_cast<int>(points.GetSize());
}

// The list and the tracking flag switch together: a selected connector is measured by its working
// copy. When selected with no tracking points yet, the result is an empty rectangle even if
// m_arPoints has entries.
CKTRect CKTDiagramConnector::GetPointsBounds() const
{
    const AnchorArray& list = IsSelected() ? m_arTrackPoints : m_arPoints;
    if (list.empty()) return CKTRect();
    CKTRect bounds;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const CKTPoint p = ResolvePoint(list[i], IsSelected());
        if (i == 0) {
            bounds = CKTRect(p.x, p.x, p.y, p.y);
            continue;
        }
        bounds = CKTRect(std::min(bounds.left, p.x), std::max(bounds.right, p.x), std::min(bounds.top, p.y),
                         std::max(bounds.bottom, p.y));
    }
    // RescaleFreePoints refuses rectangles without width or height, so a flat line needs some
    // extent. A horizontal line at y 50 from x 10 to 90 gets top 49 and bottom 51; a single point
    // becomes a 2 by 2 square.
    if (bounds.Height() == 0.0) bounds.Inflate(0.0, kFlatGrowth);
    if (bounds.Width() == 0.0) bounds.Inflate(kFlatGrowth, 0.0);
    return bounds;
}

BOOL CKTDiagramConnector::InsertPoint(int index, const CKTPoint& point)
{
    // An index equal to the count appends; the point limit is tested separately, so a full
    // connector refuses valid indexes too.
    if (index < 0 || index > static_cast<int>(m_arPoints.size())) return FALSE;
    if (static_cast<int>(m_arPoints.size()) >= GetMaxPointCount()) return FALSE;
    m_arPoints.insert(m_arPoints.begin() + index, CKTDiagramAnchorPoint::Free(point));
    SetItemRect(GetPointsBounds(), FALSE);
    return TRUE;
}

BOOL CKTDiagramConnector::AddAnchorPoint(const CKTDiagramAnchorPoint& anchor)
{
    if (static_cast<int>(m_arPoints.size()) >= GetMaxPointCount()) return FALSE;
    m_arPoints.push_back(anchor);
    // Without a container the anchor is just stored; ConnectAnchors can register the stored points
    // later.
    if (CKTDiagramVisualContainer* container = GetDiagramContainer()) container->ConnectAnchor(anchor, m_id, TRUE);
    SetItemRect(GetPointsBounds(), FALSE);
    return TRUE;
}

// Both lists are handled so that a drag in progress cannot bring back a reference to the item. The
// position is resolved before the anchor is replaced, and the resting position is used for
// tracking points as well.
void CKTDiagramConnector::FreePointsAttachedTo(const CKTDiagramItemID& item)
{
    for (AnchorArray* list : {&m_arPoints, &m_arTrackPoints}) {
        for (CKTDiagramAnchorPoint& point : *list) {
            if (point.IsFree() || !(point.m_idObject == item)) continue;
            point = CKTDiagramAnchorPoint::Free(ResolvePoint(point, FALSE));
        }
    }
}

BOOL CKTDiagramConnector::IsAttached() const
{
    return std::any_of(m_arPoints.begin(), m_arPoints.end(),
                       [](const CKTDiagramAnchorPoint& point) { return !point.IsFree(); });
}

BOOL CKTDiagramConnector::IsAttachedToSelected() const
{
    const CKTDiagramVisualContainer* container = GetDiagramContainer();
    if (container == nullptr) return FALSE;
    return std::any_of(m_arPoints.begin(), m_arPoints.end(), [container](const CKTDiagramAnchorPoint& point) {
        return container->IsAnchorItemSelected(point);
    });
}

// Attached points are copied unchanged, since their items decide where they are. Source and
// destination may be the same array, as in SetRect; the copy is then skipped and the points are
// mapped in place.
void CKTDiagramConnector::RescaleFreePoints(AnchorArray& destination, const AnchorArray& source,
                                           const CKTRect& newRect, const CKTRect& oldRect, BOOL moveOnly) const
{
    if (newRect == oldRect || newRect.Width() == 0.0 || newRect.Height() == 0.0 || oldRect.Width() == 0.0 ||
        oldRect.Height() == 0.0 || destination.empty() || destination.size() != source.size())
        return;
    // The divisions rely on the zero-extent test above.
    const double kx = newRect.Width() / oldRect.Width();
    const double ky = newRect.Height() / oldRect.Height();
    for (std::size_t i = 0; i < destination.size(); ++i) {
        if (&destination != &source) destination[i] = source[i];
        CKTDiagramAnchorPoint& point = destination[i];
        if (!point.IsFree()) continue;
        // Stretches about the old top left corner, then shifts to the new one. With old left 10
        // and width 20, new left 40 and width 40, x 15 becomes (15 - 10) * 2 + 10 = 20, then 50.
        // With moveOnly it becomes 45.
        if (!moveOnly) {
            point.m_point.x = (point.m_point.x - oldRect.left) * kx + oldRect.left;
            point.m_point.y = (point.m_point.y - oldRect.top) * ky + oldRect.top;
            point.m_point.z = 0.0;
        }
        point.m_point.x += newRect.left - oldRect.left;
        point.m_point.y += newRect.top - oldRect.top;
    }
}

// ---- rectangle, scale and DPI ----

void CKTDiagramConnector::SetRect(const CKTRect& rect, BOOL redraw)
{
    // Free points of an unselected, unattached connector are mapped here from the old rectangle,
    // so this must come before SetItemRect stores the new one. A selected connector takes the
    // other way: RecalcPoints, then ApplyTrackPoints. With points present, the stored rectangle is
    // their bounds and not the argument.
    const UINT flags = GetEditFlags();
    if (!m_bScaling && !IsSelected() && !IsAttached() && (flags & kEditNoMove) == 0)
        RescaleFreePoints(m_arPoints, m_arPoints, rect, GetRect(), (flags & kEditNoResize) != 0);
    RecalcPoints();
    if (IsSelected()) ApplyTrackPoints(TRUE);
    SetItemRect(m_arPoints.empty() ? rect : GetPointsBounds(), redraw);
}

// Scales about the origin, not about the rectangle's corner: both edges and free points are
// multiplied, so x 40 with kx 1.5 becomes 60. Attached points are left to their items.
void CKTDiagramConnector::Scale(double kx, double ky)
{
    const CKTRect& rect = GetRect();
    const CKTRect scaled(rect.left * kx, rect.right * kx, rect.top * ky, rect.bottom * ky);
    if (scaled.Width() != 0.0 && scaled.Height() != 0.0 && !m_arPoints.empty()) {
        for (CKTDiagramAnchorPoint& point : m_arPoints) {
            if (!point.IsFree()) continue;
            point.m_point = CKTPoint(point.m_point.x * kx, point.m_point.y * ky, 0.0);
        }
        // SetRect below applies the tracking points to a selected connector, which would otherwise
        // put the unscaled positions back.
        if (IsSelected() && m_arTrackPoints.size() == m_arPoints.size()) m_arTrackPoints = m_arPoints;
    }
    // The flag keeps SetRect from mapping the free points a second time.
    m_bScaling = TRUE;
    SetRect(scaled, FALSE);
    m_bScaling = FALSE;
}

void CKTDiagramConnector::OnScaleRatioChanged(const CKTSize& oldRatio)
{
    CKTDiagramVisualObject::OnScaleRatioChanged(oldRatio);
    // Passes on the change and not the full ratio: going from 2 to 3 scales by 1.5. A zero old
    // ratio would mean a division by zero, so it is skipped.
    if (oldRatio.cx != 0.0 && oldRatio.cy != 0.0)
        Scale(GetScaleRatio().cx / oldRatio.cx, GetScaleRatio().cy / oldRatio.cy);
}

void CKTDiagramConnector::OnDpiChanged(UINT dpi)
{
    // Read before the base call, which is handed the new value.
    const int old = GetDPI();
    CKTDiagramVisualObject::OnDpiChanged(dpi);
    if (old == 0 || old == static_cast<int>(dpi) || m_bIgnoreDpiChange) return;
    // The cast forces a floating-point division; from 96 to 144 the factor is 1.5, where integers
    // would give 1.
    const double factor = static_cast<double>(dpi) / old;
    Scale(factor, factor);
    for (CKTDiagramArrow* arrow : {&m_arrowBegin, &m_arrowEnd}) {
        arrow->m_dblLength = CKTGlobalUtils::ScaleDoubleBetweenDpis(arrow->m_dblLength, old, static_cast<int>(dpi));
        arrow->m_dblWidth = CKTGlobalUtils::ScaleDoubleBetweenDpis(arrow->m_dblWidth, old, static_cast<int>(dpi));
    }
    SetDirty();
}

// ---- ports and attachments ----

void CKTDiagramConnector::UpdateConnectionPorts()
{
    // Each of the two ports sits on an end point, so with fewer than two points the ports stay as
    // they were.
    if (IsBelowMinSize(GetRect()) || GetDiagramContainer() == nullptr || m_arPoints.size() < 2) return;
    SetPort(kPortTopLeft, ResolvePoint(m_arPoints.front(), FALSE));
    SetPort(kPortBottomRight, ResolvePoint(m_arPoints.back(), FALSE));
}

UINT CKTDiagramConnector::HitTestConnectionPort(const CKTPoint& point)
{
    return HitTestPortHandles(point);
}

void CKTDiagramConnector::ConnectAnchors(CKTDiagramVisualContainer* container)
{
    if (container == nullptr) return;
    for (const CKTDiagramAnchorPoint& point : m_arPoints) container->ConnectAnchor(point, m_id, TRUE);
}

void CKTDiagramConnector::DisconnectAll(CKTDiagramVisualContainer* container)
{
    CKTDiagramVisualObject::DisconnectAll(container);
    if (container == nullptr) return;
    // The position is read while the anchor is still connected, and the anchor must be released
    // before it is overwritten. Afterwards all points are free and the line keeps its shape.
    for (CKTDiagramAnchorPoint& point : m_arPoints) {
        const CKTPoint position = container->GetAnchorPointPos(point, FALSE);
        container->ConnectAnchor(point, m_id, FALSE);
        point = CKTDiagramAnchorPoint::Free(position);
    }
}

// ---- selection and tracking ----

void CKTDiagramConnector::SetSelected(BOOL selected)
{
    // Tracking points are discarded without being copied into m_arPoints, so changes worth keeping
    // must be applied before deselecting.
    if (!selected) {
        CKTDiagramVisualObject::SetSelected(FALSE);
        m_nEditedPoint = -1;
        m_arTrackPoints.clear();
        return;
    }
    // Done before the base marks the connector selected, because GetPointsBounds would then read
    // the tracking points, which may still be empty.
    if (!m_arPoints.empty()) StoreRect(GetPointsBounds());
    CKTDiagramVisualObject::SetSelected(TRUE);
}

void CKTDiagramConnector::SetTrackingRect(const CKTRect& rect)
{
    if (IsBelowMinSize(rect)) return;
    m_rectTracking = rect;
    const CKTDiagramVisualContainer* container = GetDiagramContainer();
    if (container == nullptr) return;
    if (m_arTrackPoints.empty()) m_arTrackPoints = m_arPoints;
    // When selected items carry the connector's ends, the requested rectangle gives way to the
    // mean shift of the attached points. If one end moves 30 to the right and the other stays, the
    // resting rectangle is offset by 15, and RecalcPoints carries the free points along by that
    // amount.
    if (IsAttachedToSelected() && !(m_rectTracking == GetRect())) {
        double dx = 0.0, dy = 0.0;
        int count = 0;
        for (const CKTDiagramAnchorPoint& point : m_arPoints) {
            if (point.IsFree()) continue;
            const CKTPoint moved = ResolvePoint(point, TRUE);
            const CKTPoint still = ResolvePoint(point, FALSE);
            dx += moved.x - still.x;
            dy += moved.y - still.y;
            ++count;
        }
        if (count > 0) {
            m_rectTracking = GetRect();
            m_rectTracking.Offset(dx / count, dy / count);
        }
    }
    RecalcPoints();
    const int count = static_cast<int>(m_arTrackPoints.size());
    if (count < 2) return;
    for (int i = 0; i < count; ++i) {
        // Four points get the codes 13, 33, 34 and 17.
        const int code = i == 0 ? kFirstPointCode : i == count - 1 ? kLastPointCode : kInnerPointCode + i;
        m_mapHandles.SetAt(code, GetHandleRect(ResolvePoint(m_arTrackPoints[i], TRUE)));
    }
}

void CKTDiagramConnector::RecalcPoints()
{
    // During a single-point drag nothing is recomputed, or the dragged point would be overwritten
    // from m_arPoints.
    if (!IsSelected() || m_nEditedPoint != -1 || (GetEditFlags() & kEditNoMove) != 0) return;
    // Starts from the stored points and the stored rectangle on each call, so successive drag
    // steps do not add up. A connector attached to selected items is shifted but not stretched.
    RescaleFreePoints(m_arTrackPoints, m_arPoints, m_rectTracking, GetRect(),
                      (GetEditFlags() & kEditNoResize) != 0 || IsAttachedToSelected());
}

void CKTDiagramConnector::ApplyTrackPoints(BOOL apply)
{
    // Lists of different lengths have no point-to-point match, so nothing is applied, for instance
    // when no tracking points exist.
    if (!apply || m_arTrackPoints.size() != m_arPoints.size()) return;
    for (std::size_t i = 0; i < m_arPoints.size(); ++i)
        if (!(m_arPoints[i] == m_arTrackPoints[i])) m_arPoints[i] = m_arTrackPoints[i];
}

void CKTDiagramConnector::BeginEditPoint(const CKTDiagramAnchorPoint& anchor, int index)
{
    m_nEditedPoint = -1;
    // The index settles which point is meant when several equal the same anchor. If no point
    // matches, m_nEditedPoint stays -1 and the later edit calls do nothing.
    if (index >= 0 && index < static_cast<int>(m_arPoints.size()) && m_arPoints[index] == anchor) {
        m_nEditedPoint = index;
    } else {
        const auto found = std::find(m_arPoints.begin(), m_arPoints.end(), anchor);
        if (found != m_arPoints.end()) m_nEditedPoint = static_cast<int>(found - m_arPoints.begin());
    }
    m_arTrackPoints = m_arPoints;
}

CKTDiagramAnchorPoint CKTDiagramConnector::GetEditedPoint() const
{
    if (m_nEditedPoint < 0 || m_nEditedPoint >= static_cast<int>(m_arTrackPoints.size()))
        return CKTDiagramAnchorPoint();
    return m_arTrackPoints[m_nEditedPoint];
}

BOOL CKTDiagramConnector::MoveEditedPoint(const CKTDiagramAnchorPoint& anchor)
{
    if (m_nEditedPoint < 0 || m_nEditedPoint >= static_cast<int>(m_arTrackPoints.size())) return FALSE;
    if (m_arTrackPoints[m_nEditedPoint] == anchor) return FALSE;
    m_arTrackPoints[m_nEditedPoint] = anchor;
    // RecalcPoints returns early while m_nEditedPoint is set, so this refreshes the rectangle and
    // the handles but leaves the moved anchor alone.
    SetTrackingRect(GetPointsBounds());
    return TRUE;
}

void CKTDiagramConnector::DropTrackPoints()
{
    // The points are restored first, because GetPointsBounds measures the tracking points of a
    // selected connector.
    m_arTrackPoints = m_arPoints;
    m_nEditedPoint = -1;
    if (IsSelected()) SetTrackingRect(GetPointsBounds());
}

void CKTDiagramConnector::EndEditPoint(BOOL apply)
{
    const int index = m_nEditedPoint;
    if (index == -1) return;
    if (!apply) {
        DropTrackPoints();
        return;
    }
    CKTDiagramVisualContainer* container = GetDiagramContainer();
    if (apply && index < static_cast<int>(m_arPoints.size()) && index < static_cast<int>(m_arTrackPoints.size()) &&
        !(m_arTrackPoints[index] == m_arPoints[index])) {
        // The container is told to release the old anchor while m_arPoints still holds it, and to
        // connect the new one after the exchange. An unchanged anchor skips both calls.
        if (container != nullptr) container->ConnectAnchor(m_arPoints[index], m_id, FALSE);
        m_arPoints[index] = m_arTrackPoints[index];
        if (container != nullptr) container->ConnectAnchor(m_arPoints[index], m_id, TRUE);
    }
    m_nEditedPoint = -1;
    if (apply && m_rectTracking.Width() != 0.0 && m_rectTracking.Height() != 0.0)
        SetItemRect(m_rectTracking, FALSE);
}

// ---- hit testing ----

int CKTDiagramConnector::HitTestAnchor(const CKTPoint& point, int& index) const
{
    index = -1;
    if (GetDiagramContainer() == nullptr) return 0;
    const int count = static_cast<int>(m_arPoints.size());
    for (int i = 0; i < count; ++i) {
        CKTPoint position = ResolvePoint(m_arPoints[i], FALSE) - GetScrollOffset();
        if (!GetHandleRect(position).PtInRect(point)) continue;
        // The index is set even when the answer is kHitInside, so callers learn which point was
        // hit where it cannot be dragged. If handles overlap, the lowest index wins.
        index = i;
        const UINT flags = GetEditFlags();
        if (!IsContainerInEditMode() || (flags & kEditNoMove) != 0 || ((flags & kEditNoResize) != 0 && IsAttached()))
            return kHitInside;
        return i == 0 ? kFirstPointCode : i == count - 1 ? kLastPointCode : kInnerPointCode + i;
    }
    return 0;
}

void CKTDiagramConnector::RemoveInnerPointHandles()
{
    // The codes are collected first so that the map is not changed while it is being walked.
    std::vector<int> inner;
    POSITION pos = m_mapHandles.GetStartPosition();
    while (pos != nullptr) {
        int code = 0;
        CKTRect handle;
        m_mapHandles.GetNextAssoc(pos, code, handle);
        if (code > kInnerPointCode) inner.push_back(code);
    }
    for (const int code : inner) m_mapHandles.RemoveKey(code);
}

int CKTDiagramConnector::WithoutInnerPoints(int code, int& index)
{
    // Codes up to 32, the end points' 13 and 17 among them, pass through; 33 and above become 0
    // with index -1.
    if (code <= kInnerPointCode) return code;
    index = -1;
    return 0;
}

int CKTDiagramConnector::HitTest(const CKTPoint& point) const
{
    if (CKTBaseVisualObject::HitTest(point) == kHitNone) return kHitNone;
    int index = -1;
    // Points are tried before segments, so a handle wins over the line beneath it. The segments
    // tested are the straight ones between points, whatever the curve type.
    if (const int code = HitTestAnchor(point, index)) return code;
    CKTPointsArray points;
    if (IsSelected())
        GetTrackPoints(points);
    else
        GetPoints(points);
    const CKTPoint& scroll = GetScrollOffset();
    for (INT_PTR i = 0; i + 1 < points.GetSize(); ++i) {
        const CKTPoint a = points[i] - scroll;
        const CKTPoint b = points[i + 1] - scroll;
        CKTRect box(std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y));
        // A horizontal or vertical segment has a box without area; the tolerance makes it hittable
        // and limits the slope test to the segment's neighbourhood.
        box.Inflate(kHitTolerance, kHitTolerance);
        if (!box.PtInRect(point) || SegmentHitTestBySlope(a, b, point, kHitTolerance) < 1) continue;
        const UINT flags = GetEditFlags();
        if (!IsContainerInEditMode() || (flags & kEditNoMove) != 0 || ((flags & kEditNoResize) != 0 && IsAttached()))
            return kHitInside;
        return kHitMove;
    }
    return kHitNone;
}

BOOL CKTDiagramConnector::SetCursorForHit(const CKTPoint& point)
{
    // Where editing or moving is barred, HitTest reports kHitInside, so the cursor is left to the
    // caller.
    const int hit = HitTest(point);
    if (hit == kHitMove) {
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZEALL));
        return TRUE;
    }
    if (hit == kFirstPointCode || hit == kLastPointCode || hit > kInnerPointCode) {
        ::SetCursor(::LoadCursor(nullptr, IDC_CROSS));
        return TRUE;
    }
    return FALSE;
}

// ---- copies and setters ----

void CKTDiagramConnector::CopyFrom(const CKTBaseVisualObject& source)
{
    CKTDiagramVisualObject::CopyFrom(source);
    // Copying from itself must stop here, because the points are cleared before the source's are
    // read.
    if (&source == this || !source.IsKindOf(RUNTIME_CLASS(CKTDiagramConnector))) return;
    const auto& other = static_cast<const CKTDiagramConnector&>(source);
    m_nCurveType = other.m_nCurveType;
    m_arrowBegin = other.m_arrowBegin;
    m_arrowEnd = other.m_arrowEnd;
    m_arPoints.clear();
    m_arTrackPoints.clear();
    CKTPointsArray points;
    // The copy gets positions, not attachments: points are resolved through the source's container
    // and inserted as free ones. Those beyond this kind's point limit are dropped.
    other.GetPoints(points);
    for (INT_PTR i = 0; i < points.GetSize(); ++i) InsertPoint(static_cast<int>(i), points[i]);
}

void CKTDiagramConnector::SetCurveType(int type)
{
    // Zero draws straight segments and other values a spline; the difference shows only with more
    // than two points.
    m_nCurveType = type;
    Redraw();
}

void CKTDiagramConnector::SetBeginArrow(int kind, double length, double width)
{
    m_arrowBegin.m_nType = kind;
    m_arrowBegin.m_dblLength = length;
    m_arrowBegin.m_dblWidth = width;
    // Drawing skips an arrow of kind 0 or without size and leaves its offset alone, so a stale
    // offset would keep the line short of its end.
    m_arrowBegin.m_ptLineOffset = CKTPoint();
    Redraw();
}

void CKTDiagramConnector::SetEndArrow(int kind, double length, double width)
{
    m_arrowEnd.m_nType = kind;
    m_arrowEnd.m_dblLength = length;
    m_arrowEnd.m_dblWidth = width;
    m_arrowEnd.m_ptLineOffset = CKTPoint();
    Redraw();
}

void CKTDiagramConnector::SetBeginArrowBrushes(const CKTBrush& fill, const CKTBrush& outline)
{
    // The brushes do not affect the arrow's shape, so the line offset remains valid.
    m_arrowBegin.m_brFill.CopyFrom(fill);
    m_arrowBegin.m_brOutline.CopyFrom(outline);
    SetDirty();
}

void CKTDiagramConnector::SetEndArrowBrushes(const CKTBrush& fill, const CKTBrush& outline)
{
    m_arrowEnd.m_brFill.CopyFrom(fill);
    m_arrowEnd.m_brOutline.CopyFrom(outline);
    SetDirty();
}
