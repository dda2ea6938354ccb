/*
 * Treats the path as a cache. Reads go through EnsureBuilt, which calls BuildShape, and so the
 * subclass's BuildPath, only while there are no segments. FinishPath is the last step of a build
 * and closes and rotates the outline. Setters empty the cache through ReleaseBackEnd, and the next
 * read fills it again from the centre, radii and angle.
 */
#include "toolkit/core/KTShapeGeometry.h"

#include <cmath>
#include <numbers>

#include "toolkit/core/KTGeometryRoutines.h"

IMPLEMENT_DYNAMIC(CKTShapeGeometry, CKTComplexGeometry)

void CKTShapeGeometry::ReleaseBackEnd()
{
    // While BuildPath runs, m_building keeps the segments added so far, even if it calls a setter
    // that lands here.
    if (!m_building) RemoveSegments();
    CKTGraphicsResource::ReleaseBackEnd();
}

BOOL CKTShapeGeometry::IsEmpty() const
{
    EnsureBuilt();
    return CKTComplexGeometry::IsEmpty();
}

BOOL CKTShapeGeometry::GetFlattenedPoints(KTFlattenedOutline& outline) const
{
    EnsureBuilt();
    return CKTComplexGeometry::GetFlattenedPoints(outline);
}

void CKTShapeGeometry::EnsureBuilt() const
{
    if (HasNoSegments()) const_cast<CKTShapeGeometry*>(this)->BuildShape();
}

void CKTShapeGeometry::ScaleAround(double fx, double fy, const CKTPoint& centre)
{
    Destroy(TRUE);
    // The fields are written directly because SetCenter and SetRadius would drop the built path
    // that the base call scales.
    m_center = ScalePointAround(m_center, fx, fy, centre);
    m_radius.cx *= fx;
    m_radius.cy *= fy;
    CKTComplexGeometry::ScaleAround(fx, fy, centre);
}

BOOL CKTShapeGeometry::BuildShape()
{
    if (!HasNoSegments()) return TRUE;
    m_building = true;
    const BOOL built = BuildPath();
    m_building = false;
    return built;
}

BOOL CKTShapeGeometry::FinishPath(BOOL closeWithLine)
{
    if (HasNoSegments()) return FALSE;
    // The closing line comes before the turn so that it is rotated with the rest.
    if (closeWithLine && !IsClosed()) AddLine(GetStart());
    RotatePath();
    return TRUE;
}

void CKTShapeGeometry::RotatePath()
{
    if (m_angle == 0.0) return;
    const double turn = m_angle * std::numbers::pi / 180.0;
    const auto rotate = [this, turn](CKTPoint& p) {
        const double dx = p.x - m_center.x;
        // y grows downward, so dy is flipped and a positive angle turns counter-clockwise on
        // screen: with centre (0, 0) and 90 degrees, (10, 0) becomes (0, -10).
        const double dy = m_center.y - p.y;
        const double r = std::hypot(dx, dy);
        if (r == 0.0) return;
        const double angle = std::atan2(dy, dx) + turn;
        p.x = m_center.x + r * std::cos(angle);
        p.y = m_center.y - r * std::sin(angle);
    };
    CKTPoint start = GetStart();
    rotate(start);
    SetStart(start);
    for (std::size_t i = 0; i < GetSegmentCount(); ++i) {
        CKTSegment& segment = GetSegment(i);
        if (!segment.IsKindOf(RUNTIME_CLASS(CKTArcSegment))) segment.VisitPoints(rotate);
    }
}

BOOL CKTShapeGeometry::GetShapePoints(CKTPointsArray& points) const
{
    points.RemoveAll();
    EnsureBuilt();
    if (HasNoSegments()) return FALSE;
    points.Add(GetStart());
    for (std::size_t i = 0; i < GetSegmentCount(); ++i) {
        auto& segment = const_cast<CKTSegment&>(GetSegment(i));
        if (segment.IsKindOf(RUNTIME_CLASS(CKTArcSegment))) {
            // Points already collected are dropped, so a caller does not see half a path.
            points.RemoveAll();
            return FALSE;
        }
        segment.VisitPoints([&points](CKTPoint& p) { points.Add(p); });
    }
    return TRUE;
}

void CKTShapeGeometry::SetCenter(const CKTPoint& centre)
{
    SetParameter(m_center, centre);
}

void CKTShapeGeometry::SetRadius(const CKTSize& radius)
{
    SetParameter(m_radius, radius);
}

void CKTShapeGeometry::SetAngle(double degrees)
{
    SetParameter(m_angle, NormalizeAngleDeg(degrees));
}

void CKTShapeGeometry::ClearShape()
{
    Clear();
    m_center = CKTPoint();
    m_radius = CKTSize();
    m_angle = 0.0;
}
