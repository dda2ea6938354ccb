/*
 * Converts through-points into a chain of cubic Bezier segments once, in SetPoints, and keeps only
 * that chain, on which flattening and scaling work. Each segment takes its tangents from the
 * points on either side of it, found across the join for a closed curve and doubled at the ends of
 * an open one. Changing the points or scaling them also drops the native object.
 */
#include "toolkit/core/KTSplineGeometry.h"

#include <algorithm>
#include <cmath>

#include "toolkit/core/KTFlattening.h"

IMPLEMENT_DYNAMIC(CKTSplineGeometry, CKTGeometry)

namespace {

constexpr INT_PTR kMinThroughPoints = 3;
constexpr INT_PTR kBezierGroup = 3;
constexpr double kTinyDistance = 1.0 / 8388608.0;  // 2^-23

// Per axis: the distance, or 1 when it is too small to divide by.
CKTPoint SafeDistances(const CKTPoint& a, const CKTPoint& b)
{
    const auto safe = [](double d) { return std::fabs(d) <= kTinyDistance ? 1.0 : std::fabs(d); };
    return CKTPoint(safe(a.x - b.x), safe(a.y - b.y), safe(a.z - b.z));
}

CKTPoint Multiply(const CKTPoint& a, const CKTPoint& b)
{
    return CKTPoint(a.x * b.x, a.y * b.y, a.z * b.z);
}

CKTPoint Divide(const CKTPoint& a, const CKTPoint& b)
{
    return CKTPoint(a.x / b.x, a.y / b.y, a.z / b.z);
}

}  // namespace

BOOL CKTSplineGeometry::IsEmpty() const
{
    return (m_points.GetSize() == 0 && GetNativeObject() == nullptr) ? TRUE : FALSE;
}

BOOL CKTSplineGeometry::GetFlattenedPoints(KTFlattenedOutline& outline) const
{
    const INT_PTR count = m_points.GetSize();
    if (count < kBezierGroup + 1) return TRUE;
    std::vector<POINT> figure;
    std::vector<POINT> curve;
    for (INT_PTR i = 0; i + kBezierGroup < count; i += kBezierGroup) {
        if (!FlattenBezier(m_points[i], m_points[i + 1], m_points[i + 2], m_points[i + 3], curve)) return FALSE;
        // Neighbouring segments share an end, so a point equal to the last one is skipped.
        for (const POINT& p : curve)
            if (figure.empty() || figure.back().x != p.x || figure.back().y != p.y) figure.push_back(p);
    }
    outline.AddFigure(figure, m_closed);
    return TRUE;
}

void CKTSplineGeometry::ScaleAround(double fx, double fy, const CKTPoint& centre)
{
    Destroy(TRUE);
    // Scaling the control points scales the curve itself, since Bezier curves follow affine maps;
    // z keeps its scale.
    m_points.Scale(centre, fx, fy, 1.0);
}

void CKTSplineGeometry::ClearPoints()
{
    m_closed = TRUE;
    m_curve = 0;
    m_points.RemoveAll();
    ReleaseBackEnd();
}

void CKTSplineGeometry::SetPoints(const CKTPointsArray& points, int kind, BOOL closed, double tension, double bias,
                                  double continuity)
{
    ClearPoints();
    // Set after ClearPoints, which resets the flag, and before the size check, so a spline left
    // empty has it too.
    m_closed = closed;
    const INT_PTR n = points.GetSize();
    if (n < kMinThroughPoints) return;
    const double t = std::clamp(tension, -1.0, 1.0);
    const double b = std::clamp(bias, -1.0, 1.0);
    const double c = std::clamp(continuity, -1.0, 1.0);

    m_points.Add(points[0]);
    for (INT_PTR i = 0; i + 1 < n; ++i) {
        const CKTPoint& here = points[i];
        const CKTPoint& next = points[i + 1];
        // The last point of a closed list repeats the first, so the neighbour across the join is
        // points[n - 2], not points[n - 1].
        const CKTPoint& before = i == 0 ? (closed ? points[n - 2] : points[0]) : points[i - 1];
        const CKTPoint& after = i == n - 2 ? (closed ? points[1] : points[n - 1]) : points[i + 2];
        CKTPoint control1, control2;
        if (kind == kTensionBiasContinuity) {
            // With all three at 0, before 0, here 6 and next 18 give control1 = 6 + (6 + 12) / 6 =
            // 9; tension 1 makes k 0 and the segment straight.
            const double k = (1.0 - t) / 6.0;
            control1 = here + ((here - before) * ((1 + b) * (1 + c)) + (next - here) * ((1 - b) * (1 - c))) * k;
            control2 = next - ((after - next) * ((1 - b) * (1 + c)) + (next - here) * ((1 + b) * (1 - c))) * k;
        } else {
            // Rescales the neighbouring difference to this segment's length on each axis: before
            // 0, here 10 and next 40 give control1 = 10 + (10 * 3 + 30) / 6 = 20.
            const CKTPoint m = SafeDistances(next, here);
            const CKTPoint u = SafeDistances(here, before);
            const CKTPoint a = SafeDistances(after, next);
            control1 = here + (Multiply(here - before, Divide(m, u)) + (next - here)) * (1.0 / 6.0);
            control2 = next - (Multiply(after - next, Divide(m, a)) + (next - here)) * (1.0 / 6.0);
        }
        m_points.Add(control1);
        m_points.Add(control2);
        m_points.Add(next);
    }
}
