/*
 * Works out extents and scales a point list in place, and hands the hit tests to the shared
 * geometry routines.
 */
#include "toolkit/core/KTPointsArray.h"

#include <algorithm>

#include "toolkit/core/KTGeometryRoutines.h"

CKTRect CKTPointsArray::GetBoundsRect() const
{
    // Stored bounds win over the points, even when the list is empty.
    if (!m_bounds.IsNull()) return m_bounds;
    if (IsEmpty()) return CKTRect();
    const CKTPoint& first = GetAt(0);
    // Starting from the first point instead of zero keeps the origin out: points at x 5 and 8 give
    // left 5 and right 8.
    CKTRect bounds(first.x, first.x, first.y, first.y);
    for (INT_PTR i = 1; i < GetSize(); ++i) {
        const CKTPoint& point = GetAt(i);
        bounds.left = std::min(bounds.left, point.x);
        bounds.right = std::max(bounds.right, point.x);
        bounds.top = std::min(bounds.top, point.y);
        bounds.bottom = std::max(bounds.bottom, point.y);
    }
    return bounds;
}

void CKTPointsArray::Scale(const CKTPoint& centre, double fx, double fy, double fz)
{
    for (INT_PTR i = 0; i < GetSize(); ++i) GetAt(i).Scale(centre, fx, fy, fz);
}

BOOL CKTPointsArray::ContainsPoint(const CKTPoint& point) const
{
    return PointInPolygon(GetData(), static_cast<int>(GetSize()), point);
}

BOOL CKTPointsArray::HitTestPolyline(const CKTPoint& point, double tolerance, BOOL closed) const
{
    return PolylineHitTest(GetData(), static_cast<int>(GetSize()), point, tolerance, closed);
}
