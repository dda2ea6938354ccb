/*
 * Searches and fills point sets without duplicates, and projects points onto lines in the xy
 * plane. The projections build on each other, so a direction of zero length makes each of them
 * return FALSE with its output untouched.
 */
#include "toolkit/core/KTPointSetRoutines.h"

#include <cmath>

#include "toolkit/core/KTGeometryRoutines.h"

namespace {

// Compares exactly, without a tolerance, and ignores z, so points differing only in z count as
// duplicates.
bool SameXY(const CKTPoint& a, const CKTPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

}  // namespace

int FindPoint(const CArray<CKTPoint, const CKTPoint&>& points, const CKTPoint& point)
{
    return FindPointInBuffer(points.GetData(), static_cast<int>(points.GetSize()), point);
}

int FindPointInBuffer(const CKTPoint* buffer, int count, const CKTPoint& point)
{
    for (int i = 0; i < count; ++i)
        if (SameXY(buffer[i], point)) return i;
    return -1;
}

int AddUnique(CArray<CKTPoint, const CKTPoint&>& points, const CKTPoint& point)
{
    if (FindPoint(points, point) >= 0) return 0;
    points.Add(point);
    return 1;
}

int AddUniquePoint(CKTPoint* buffer, int capacity, const CKTPoint& point, int& count)
{
    // Returns 0 for a full buffer as well as for a duplicate; count grows only when the point is
    // stored.
    if (count < 0 || count >= capacity || FindPointInBuffer(buffer, count, point) >= 0) return 0;
    buffer[count++] = point;
    return 1;
}

BOOL NormalizeVector2D(const CKTPoint& v, CKTPoint& out)
{
    const double length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length == 0.0) return FALSE;
    out.x = v.x / length;
    out.y = v.y / length;
    return TRUE;
}

// For dir (3, 4) and v (5, 0) the unit vector is (0.6, 0.8), the dot product 3 and the result
// (1.8, 2.4).
BOOL ProjectOnDirection(const CKTPoint& dir, const CKTPoint& v, CKTPoint& out)
{
    CKTPoint unit;
    if (!NormalizeVector2D(dir, unit)) return FALSE;
    const double d = DotProduct2D(unit, v);
    out = CKTPoint(unit.x * d, unit.y * d, 0.0);
    return TRUE;
}

BOOL ProjectPointOnLine(const CKTPoint& a, const CKTPoint& b, const CKTPoint& p, CKTPoint& out)
{
    CKTPoint along;
    if (!ProjectOnDirection(b - a, p - a, along)) return FALSE;
    out = a + along;
    return TRUE;
}
