/*
 * Implements shapes that keep their own coordinates, list them as integer figures and scale
 * themselves about a point. Each shape converts its points into a local figure and appends that to
 * the caller's outline only once every point has passed, so a failure leaves the outline as it
 * was. A group collects its members' figures in the same way and hands scaling on to them. Calls
 * that change the coordinates also give up the native object, which was made from the old ones.
 */
#include "toolkit/core/KTGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_set>

#include "platform/afxgdi/Dc.h"
#include "toolkit/core/KTFlattening.h"
#include "toolkit/core/KTGraphicsManager.h"

IMPLEMENT_DYNAMIC(CKTGeometry, CKTGraphicsResource)
IMPLEMENT_DYNAMIC(CKTRectangleGeometry, CKTGeometry)
IMPLEMENT_DYNAMIC(CKTRoundedRectangleGeometry, CKTGeometry)
IMPLEMENT_DYNAMIC(CKTEllipseGeometry, CKTGeometry)
IMPLEMENT_DYNAMIC(CKTPolygonGeometry, CKTGeometry)
IMPLEMENT_DYNAMIC(CKTGeometryGroup, CKTGeometry)

namespace {

constexpr double kGeometryPi = std::numbers::pi;
// AppendEllipticArc rounds this up to four steps.
constexpr int kMinQuarterSteps = 1;

// Appends the quarter (or any) elliptic arc around centre from angle a0 to
// a1 (radians, y down), step count bounded by the arc's length in pixels.
BOOL AppendEllipticArc(const CKTPoint& centre, double rx, double ry, double a0, double a1, int minSteps,
                       std::vector<POINT>& figure)
{
    // Mean radius times the angle, a cheap estimate of the length. A quarter with radii 30 and 10
    // gives 31.4, so 31 steps, which the rounding below makes 32.
    const double length = (rx + ry) / 2.0 * std::fabs(a1 - a0);
    if (!std::isfinite(length)) return FALSE;
    int steps = std::max(minSteps, static_cast<int>(std::min(length, double(kMaxFlattenStepsPerSegment))));
    // A multiple of four puts points on the axes of the ellipse.
    steps = (steps + 3) / 4 * 4;
    // Both ends are included. Where one arc starts at the point the last one ended on,
    // AppendDistinctPoint drops the repeat.
    for (int i = 0; i <= steps; ++i) {
        const double a = a0 + (a1 - a0) * i / steps;
        if (!AppendDistinctPoint(figure, CKTPoint(centre.x + rx * std::cos(a), centre.y + ry * std::sin(a))))
            return FALSE;
    }
    return TRUE;
}

// A closed curve ends where it began: the figure closes itself.
void AddLoop(KTFlattenedOutline& outline, std::vector<POINT>& figure)
{
    // Compared after rounding, so ends that differ only by floating-point error still match. A
    // figure of one point keeps it.
    if (figure.size() > 1 && figure.front().x == figure.back().x && figure.front().y == figure.back().y)
        figure.pop_back();
    outline.AddFigure(figure, TRUE);
}

// Left and top move like points, width and height are multiplied.
CKTRect ScaleRectAround(const CKTRect& r, double fx, double fy, const CKTPoint& centre)
{
    const CKTPoint topLeft = ScalePointAround({r.left, r.top}, fx, fy, centre);
    // CKTRect takes left, right, top, bottom. Scaling left 10 and width 20 by 2 about 0 gives 20
    // to 60.
    return CKTRect(topLeft.x, topLeft.x + r.Width() * fx, topLeft.y, topLeft.y + r.Height() * fy);
}

}  // namespace

void KTFlattenedOutline::Clear()
{
    points.clear();
    counts.clear();
    closed.clear();
}

void KTFlattenedOutline::AddFigure(const std::vector<POINT>& figure, BOOL isClosed)
{
    // An empty figure would add a count of 0. The counts must add up to the number of points, with
    // one closed flag for each count.
    if (figure.empty()) return;
    points.insert(points.end(), figure.begin(), figure.end());
    counts.push_back(static_cast<int>(figure.size()));
    closed.push_back(isClosed);
}

CKTPoint ScalePointAround(const CKTPoint& point, double fx, double fy, const CKTPoint& centre)
{
    return CKTPoint(centre.x + (point.x - centre.x) * fx, centre.y + (point.y - centre.y) * fy, point.z);
}

void CKTGeometry::Destroy(BOOL unregister)
{
    if (CKTGraphicsManager* manager = ManagerToDestroyWith(unregister)) manager->DestroyGeometry(*this);
}

BOOL CKTGeometry::GetFlattenedPointsForDC(KTFlattenedOutline& outline, BOOL toDevice, const CDC* dc) const
{
    // Points already in the outline may have been converted by an earlier call, so only those from
    // this index on are passed to LPtoDP.
    const std::size_t first = outline.points.size();
    if (!GetFlattenedPoints(outline)) return FALSE;
    if (toDevice && dc != nullptr && outline.points.size() > first)
        dc->LPtoDP(outline.points.data() + first, static_cast<int>(outline.points.size() - first));
    return TRUE;
}

void CKTGeometry::SetTransform(const CKTTransformMatrix& transform)
{
    // Setting an equal matrix again keeps the native geometry, which would otherwise have to be
    // made anew.
    if (transform == m_transform) return;
    m_transform = transform;
    ReleaseBackEnd();
}

CKTRect CKTGeometry::GetBounds() const
{
    CKTRect bounds;
    if (GetManager() != nullptr) GetManager()->GetGeometryBounds(*this, bounds);
    return bounds;
}

BOOL CKTRectangleGeometry::IsEmpty() const
{
    // Only the all-zero rectangle counts as empty, and only without a native object; a rectangle
    // of no width elsewhere does not.
    const bool zero = m_rect.left == 0 && m_rect.right == 0 && m_rect.top == 0 && m_rect.bottom == 0;
    return (zero && GetNativeObject() == nullptr) ? TRUE : FALSE;
}

BOOL CKTRectangleGeometry::GetFlattenedPoints(KTFlattenedOutline& outline) const
{
    const CKTPoint corners[] = {{m_rect.left, m_rect.top},
                                {m_rect.right, m_rect.top},
                                {m_rect.right, m_rect.bottom},
                                {m_rect.left, m_rect.bottom}};
    std::vector<POINT> figure;
    for (const CKTPoint& corner : corners) {
        POINT p{};
        if (!RoundToDevicePoint(corner, p)) return FALSE;
        // Repeated corners are kept, so the figure has four points even when the rectangle has no
        // width or height.
        figure.push_back(p);
    }
    outline.AddFigure(figure, TRUE);
    return TRUE;
}

void CKTRectangleGeometry::ScaleAround(double fx, double fy, const CKTPoint& centre)
{
    // The native object goes first, while the shape it was made from is still in place.
    Destroy(TRUE);
    m_rect = ScaleRectAround(m_rect, fx, fy, centre);
}

BOOL CKTRoundedRectangleGeometry::IsEmpty() const
{
    const CKTRect& r = m_rect.rect;
    // A zero radius on either axis is enough to count as empty, and the native object is not
    // consulted, unlike in the plain rectangle.
    return (r.left == r.right || r.top == r.bottom || m_rect.radiusX == 0 || m_rect.radiusY == 0) ? TRUE : FALSE;
}

BOOL CKTRoundedRectangleGeometry::GetFlattenedPoints(KTFlattenedOutline& outline) const
{
    const CKTRect& r = m_rect.rect;
    // Radii stop at half the side so that opposite corners cannot overlap: width 20 with radius 15
    // uses 10. The absolute value keeps the upper limit from going below 0 for a reversed
    // rectangle, as std::clamp requires.
    const double rx = std::clamp(m_rect.radiusX, 0.0, std::fabs(r.Width()) / 2.0);
    const double ry = std::clamp(m_rect.radiusY, 0.0, std::fabs(r.Height()) / 2.0);
    if (!std::isfinite(rx) || !std::isfinite(ry)) return FALSE;
    // Corners clockwise on the screen from the top-left one.
    struct Corner {
        // Start angle of the quarter. With y down, pi points left and 1.5 pi points up, so the
        // first corner runs from the left side to the top.
        double cx, cy, from;
    } const corners[] = {{r.left + rx, r.top + ry, kGeometryPi},
                         {r.right - rx, r.top + ry, 1.5 * kGeometryPi},
                         {r.right - rx, r.bottom - ry, 0.0},
                         {r.left + rx, r.bottom - ry, 0.5 * kGeometryPi}};
    // The straight sides need no points of their own: they are the gaps between one quarter's end
    // and the next one's start. With both radii 0 each quarter shrinks to its corner point.
    std::vector<POINT> figure;
    for (const Corner& c : corners)
        if (!AppendEllipticArc({c.cx, c.cy}, rx, ry, c.from, c.from + kGeometryPi / 2, kMinQuarterSteps, figure))
            return FALSE;
    AddLoop(outline, figure);
    return TRUE;
}

void CKTRoundedRectangleGeometry::ScaleAround(double fx, double fy, const CKTPoint& centre)
{
    Destroy(TRUE);
    m_rect.rect = ScaleRectAround(m_rect.rect, fx, fy, centre);
    m_rect.radiusX *= fx;
    m_rect.radiusY *= fy;
}

BOOL CKTEllipseGeometry::IsEmpty() const
{
    const bool flat = m_ellipse.radiusX <= 0 || m_ellipse.radiusY <= 0;
    return (flat && GetNativeObject() == nullptr) ? TRUE : FALSE;
}

BOOL CKTEllipseGeometry::GetFlattenedPoints(KTFlattenedOutline& outline) const
{
    constexpr int kMinEllipseSteps = 8;
    const double rx = m_ellipse.radiusX;
    const double ry = m_ellipse.radiusY;
    if (!std::isfinite(rx) || !std::isfinite(ry)) return FALSE;
    // A flat ellipse succeeds without adding a figure, so it does not make a group that holds it
    // fail.
    if (rx <= 0 || ry <= 0) return TRUE;
    std::vector<POINT> figure;
    if (!AppendEllipticArc(m_ellipse.centre, rx, ry, 0.0, 2 * kGeometryPi, kMinEllipseSteps, figure)) return FALSE;
    AddLoop(outline, figure);
    return TRUE;
}

void CKTEllipseGeometry::ScaleAround(double fx, double fy, const CKTPoint& centre)
{
    Destroy(TRUE);
    m_ellipse.centre = ScalePointAround(m_ellipse.centre, fx, fy, centre);
    m_ellipse.radiusX *= fx;
    m_ellipse.radiusY *= fy;
}

BOOL CKTPolygonGeometry::IsEmpty() const
{
    return (m_points.GetSize() == 0 && GetNativeObject() == nullptr) ? TRUE : FALSE;
}

BOOL CKTPolygonGeometry::GetFlattenedPoints(KTFlattenedOutline& outline) const
{
    std::vector<POINT> figure;
    figure.reserve(static_cast<std::size_t>(m_points.GetSize()));
    for (INT_PTR i = 0; i < m_points.GetSize(); ++i) {
        POINT p{};
        // Unlike the curves, a polygon keeps neighbouring points that round to the same place, so
        // the figure has as many points as the array.
        if (!RoundToDevicePoint(m_points[i], p)) return FALSE;
        figure.push_back(p);
    }
    outline.AddFigure(figure, m_closed);
    return TRUE;
}

void CKTPolygonGeometry::ScaleAround(double fx, double fy, const CKTPoint& centre)
{
    Destroy(TRUE);
    m_points.Scale(centre, fx, fy, 1.0);
}

void CKTPolygonGeometry::SetPoints(const CKTPointsArray& points, BOOL closed, BOOL curve)
{
    ReleaseBackEnd();
    m_points.Copy(points);
    m_closed = closed;
    m_curve = curve;
}

void CKTPolygonGeometry::ClearPoints()
{
    // Back to the state of a new polygon, so flags from the last SetPoints do not linger.
    m_closed = TRUE;
    m_curve = FALSE;
    m_points.RemoveAll();
    ReleaseBackEnd();
}

void CKTGeometryGroup::Destroy(BOOL unregister)
{
    CKTGeometry::Destroy(unregister);
    // Goes through the members, so they must still be alive. The destructor avoids this override
    // for that reason.
    for (CKTGeometry* member : m_members) member->Destroy(unregister);
}

BOOL CKTGeometryGroup::GetFlattenedPoints(KTFlattenedOutline& outline) const
{
    // Collected apart from the caller's outline, because a later member may fail after earlier
    // ones have added their figures.
    KTFlattenedOutline collected;
    for (const CKTGeometry* member : m_members)
        if (!member->GetFlattenedPoints(collected)) return FALSE;
    outline.points.insert(outline.points.end(), collected.points.begin(), collected.points.end());
    outline.counts.insert(outline.counts.end(), collected.counts.begin(), collected.counts.end());
    outline.closed.insert(outline.closed.end(), collected.closed.begin(), collected.closed.end());
    return TRUE;
}

void CKTGeometryGroup::ScaleAround(double fx, double fy, const CKTPoint& centre)
{
    // The group's own native object holds the members' old shapes.
    CKTGeometry::Destroy(TRUE);
    // A member is scaled once for each time it is reached, so one held both here and in a member
    // group is scaled twice.
    for (CKTGeometry* member : m_members) member->ScaleAround(fx, fy, centre);
}

BOOL CKTGeometryGroup::AddGeometry(CKTGeometry* geometry)
{
    if (geometry == nullptr || geometry == this) return FALSE;
    const auto* group = dynamic_cast<const CKTGeometryGroup*>(geometry);
    // If the new group already holds this one, adding it would close a loop and the walks over
    // members would not end.
    if (group != nullptr && group->Contains(this)) return FALSE;
    ReleaseBackEnd();
    // Only the pointer is kept: the geometry has to outlive its place in the group.
    m_members.push_back(geometry);
    return TRUE;
}

BOOL CKTGeometryGroup::Contains(const CKTGeometry* geometry) const
{
    // Groups may share members; each group is searched once.
    std::vector<const CKTGeometryGroup*> pending{this};
    std::unordered_set<const CKTGeometryGroup*> searched;
    // An explicit stack takes the place of recursion, so deep nesting costs heap memory and not
    // call stack.
    while (!pending.empty()) {
        const CKTGeometryGroup* group = pending.back();
        pending.pop_back();
        if (!searched.insert(group).second) continue;
        for (const CKTGeometry* member : group->m_members) {
            // Tested before descending, so a group is found as a member as well as searched for
            // its own members.
            if (member == geometry) return TRUE;
            if (const auto* inner = dynamic_cast<const CKTGeometryGroup*>(member)) pending.push_back(inner);
        }
    }
    return FALSE;
}

void CKTGeometryGroup::Clear()
{
    m_members.clear();
    ReleaseBackEnd();
}
