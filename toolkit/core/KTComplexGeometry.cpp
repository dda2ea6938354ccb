/*
 * Builds and edits a path made of a start point and the segments it owns, and turns it into device
 * points. The Add methods create segments and pass them through Append, which accepts them only
 * once a start is set. A segment stores where it ends but not where it begins, so flattening walks
 * the list in order and hands each segment its predecessor's end point. Scaling, copying and the
 * finite check visit the same list and leave the work for each shape to the segment's own
 * overrides.
 */
#include "toolkit/core/KTComplexGeometry.h"

#include <algorithm>
#include <cmath>

#include "toolkit/core/KTFlattening.h"

IMPLEMENT_DYNAMIC(CKTSegment, CObject)
IMPLEMENT_DYNAMIC(CKTLineSegment, CKTSegment)
IMPLEMENT_DYNAMIC(CKTBezierSegment, CKTSegment)
IMPLEMENT_DYNAMIC(CKTArcSegment, CKTSegment)
IMPLEMENT_DYNAMIC(CKTComplexGeometry, CKTGeometry)

namespace {

// Two control points and an end point make one curve; its beginning is the end of the curve
// before.
constexpr int kBezierGroup = 3;

bool IsFinitePoint(const CKTPoint& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

}  // namespace

std::unique_ptr<CKTSegment> CKTLineSegment::Clone() const
{
    return std::make_unique<CKTLineSegment>(m_end);
}

void CKTLineSegment::ScaleAround(double fx, double fy, const CKTPoint& centre)
{
    m_end = ScalePointAround(m_end, fx, fy, centre);
}

BOOL CKTLineSegment::Flatten(const CKTPoint&, std::vector<POINT>& figure) const
{
    return AppendDistinctPoint(figure, m_end);
}

void CKTLineSegment::VisitPoints(const std::function<void(CKTPoint&)>& visit)
{
    visit(m_end);
}

BOOL CKTLineSegment::IsFinite() const
{
    return IsFinitePoint(m_end) ? TRUE : FALSE;
}

std::unique_ptr<CKTSegment> CKTBezierSegment::Clone() const
{
    return std::make_unique<CKTBezierSegment>(m_control1, m_control2, m_end);
}

void CKTBezierSegment::ScaleAround(double fx, double fy, const CKTPoint& centre)
{
    m_control1 = ScalePointAround(m_control1, fx, fy, centre);
    m_control2 = ScalePointAround(m_control2, fx, fy, centre);
    m_end = ScalePointAround(m_end, fx, fy, centre);
}

// Flattens into a local list first, so a failed curve leaves figure as it was.
BOOL CKTBezierSegment::Flatten(const CKTPoint& from, std::vector<POINT>& figure) const
{
    std::vector<POINT> curve;
    if (!FlattenBezier(from, m_control1, m_control2, m_end, curve)) return FALSE;
    // Skips a point equal to the last one in figure, also where the curve joins it: after (5,5),
    // the points (5,5), (5,5), (6,7) add only (6,7).
    for (const POINT& p : curve)
        if (figure.empty() || figure.back().x != p.x || figure.back().y != p.y) figure.push_back(p);
    return TRUE;
}

void CKTBezierSegment::VisitPoints(const std::function<void(CKTPoint&)>& visit)
{
    visit(m_control1);
    visit(m_control2);
    visit(m_end);
}

BOOL CKTBezierSegment::IsFinite() const
{
    return (IsFinitePoint(m_control1) && IsFinitePoint(m_control2) && IsFinitePoint(m_end)) ? TRUE : FALSE;
}

// A NaN radius becomes 0 too, because std::max(0.0, NaN) returns its first argument. Positive
// infinity passes through and is left for IsFinite to report.
CKTArcSegment::CKTArcSegment(const CKTPoint& end, double radiusX, double radiusY, BOOL clockwise, BOOL largeArc,
                             double rotationDeg)
    : m_end(end), m_radiusX(std::max(0.0, radiusX)), m_radiusY(std::max(0.0, radiusY)), m_clockwise(clockwise),
      m_largeArc(largeArc), m_rotation(rotationDeg)
{
}

std::unique_ptr<CKTSegment> CKTArcSegment::Clone() const
{
    return std::make_unique<CKTArcSegment>(m_end, m_radiusX, m_radiusY, m_clockwise, m_largeArc, m_rotation);
}

void CKTArcSegment::ScaleAround(double fx, double fy, const CKTPoint& centre)
{
    m_end = ScalePointAround(m_end, fx, fy, centre);
    // Radii are lengths, so they take only the factors; the centre matters to the end point alone.
    m_radiusX *= fx;
    m_radiusY *= fy;
}

BOOL CKTArcSegment::Flatten(const CKTPoint& from, std::vector<POINT>& figure) const
{
    return FlattenArc(from, m_end, m_radiusX, m_radiusY, m_clockwise, m_largeArc, m_rotation, figure);
}

void CKTArcSegment::VisitPoints(const std::function<void(CKTPoint&)>& visit)
{
    visit(m_end);
}

BOOL CKTArcSegment::IsFinite() const
{
    const bool finite = IsFinitePoint(m_end) && std::isfinite(m_radiusX) && std::isfinite(m_radiusY) &&
                        std::isfinite(m_rotation);
    return finite ? TRUE : FALSE;
}

BOOL CKTComplexGeometry::IsFinite() const
{
    if (!IsFinitePoint(m_start)) return FALSE;
    for (const auto& segment : m_segments)
        if (!segment->IsFinite()) return FALSE;
    return TRUE;
}

// A path without segments still counts as filled while it holds a native object.
BOOL CKTComplexGeometry::IsEmpty() const
{
    return (m_segments.empty() && GetNativeObject() == nullptr) ? TRUE : FALSE;
}

BOOL CKTComplexGeometry::IsStartSet() const
{
    return m_startSet;
}

// Takes ownership in every case: with no start set, the segment is destroyed on return and the
// path stays unchanged.
void CKTComplexGeometry::Append(std::unique_ptr<CKTSegment> segment)
{
    if (!IsStartSet()) return;
    ReleaseBackEnd();
    m_segments.push_back(std::move(segment));
}

void CKTComplexGeometry::AddLine(const CKTPoint& end)
{
    Append(std::make_unique<CKTLineSegment>(end));
}

void CKTComplexGeometry::AddBezier(const CKTPoint& control1, const CKTPoint& control2, const CKTPoint& end)
{
    Append(std::make_unique<CKTBezierSegment>(control1, control2, end));
}

void CKTComplexGeometry::AddArc(const CKTPoint& end, const CKTSize& radii, BOOL clockwise, BOOL largeArc,
                                double rotationDeg)
{
    Append(std::make_unique<CKTArcSegment>(end, radii.cx, radii.cy, clockwise, largeArc, rotationDeg));
}

// With no start set, seven points give start 0 and curves (1,2,3) and (4,5,6), by index. With a
// start already set, the same call first draws a line to point 0 and then adds the same two
// curves.
void CKTComplexGeometry::AddPoints(const CKTPointsArray& points, BOOL asBeziers)
{
    const INT_PTR count = points.GetSize();
    if (count == 0) return;
    INT_PTR first = 0;
    // Must be read before SetStart, which changes the answer; the line to the first point below
    // depends on it.
    const bool startTaken = !IsStartSet();
    if (startTaken) {
        SetStart(points[0]);
        first = 1;
    }
    if (!asBeziers) {
        for (INT_PTR i = first; i < count; ++i) AddLine(points[i]);
        return;
    }
    if (!startTaken) AddLine(points[0]);
    // One point after the first cannot shape a curve, so it becomes a line. With a single point in
    // all, the loop below does not run.
    if (count == 2) {
        AddLine(points[1]);
        return;
    }
    for (INT_PTR i = 1; i < count; i += kBezierGroup) {
        const CKTPoint& c1 = points[i];
        // Clamping the index fills a short last group: with six points the second group starts at
        // 4 and uses 4, 5, 5; with five it uses 4, 4, 4.
        const CKTPoint& c2 = points[std::min(i + 1, count - 1)];
        const CKTPoint& end = points[std::min(i + 2, count - 1)];
        AddBezier(c1, c2, end);
    }
}

void CKTComplexGeometry::Clear()
{
    m_closed = TRUE;
    m_start = CKTPoint(-1, -1, 0);
    m_startSet = FALSE;
    m_segments.clear();
    ReleaseBackEnd();
}

void CKTComplexGeometry::CopyFrom(const CKTComplexGeometry& other)
{
    // Without this test, Clear would wipe the source before it is read.
    if (&other == this) return;
    Clear();
    m_start = other.m_start;
    m_startSet = other.m_startSet;
    m_closed = other.m_closed;
    // Clones each segment, since both paths own and delete theirs.
    for (const auto& segment : other.m_segments) m_segments.push_back(segment->Clone());
}

// A path without segments succeeds and adds no figure, even when its start is set. On failure
// outline is untouched, because the figure is added only after every segment has been flattened.
BOOL CKTComplexGeometry::GetFlattenedPoints(KTFlattenedOutline& outline) const
{
    if (m_segments.empty()) return TRUE;
    std::vector<POINT> figure;
    if (!AppendDistinctPoint(figure, m_start)) return FALSE;
    // Carries the exact end point rather than the last integer POINT, so rounding does not build
    // up from segment to segment.
    CKTPoint current = m_start;
    for (const auto& segment : m_segments) {
        if (!segment->Flatten(current, figure)) return FALSE;
        current = segment->GetEndPoint();
    }
    outline.AddFigure(figure, m_closed);
    return TRUE;
}

void CKTComplexGeometry::ScaleAround(double fx, double fy, const CKTPoint& centre)
{
    Destroy(TRUE);
    m_start = ScalePointAround(m_start, fx, fy, centre);
    for (const auto& segment : m_segments) segment->ScaleAround(fx, fy, centre);
}
