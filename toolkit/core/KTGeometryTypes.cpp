/*
 * Moves, scales, measures and combines points and rectangles in plain double arithmetic. The
 * members that return nothing change the object in place; the others return a new value. Nothing
 * here normalizes a rectangle implicitly, so edges in the wrong order stay so until Normalize is
 * called.
 */
#include "toolkit/core/KTGeometryTypes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void CKTPoint::Scale(const CKTPoint& centre, double fx, double fy, double fz)
{
    x = centre.x + (x - centre.x) * fx;
    y = centre.y + (y - centre.y) * fy;
    z = centre.z + (z - centre.z) * fz;
}

double CKTPoint::DistanceTo(const CKTPoint& other) const
{
    return std::hypot(other.x - x, other.y - y);
}

CKTRect CKTRect::FromPointSize(const CKTPoint& topLeft, const CKTSize& size)
{
    return {topLeft.x, topLeft.x + size.cx, topLeft.y, topLeft.y + size.cy};
}

bool CKTRect::PtInRect(const CKTPoint& point) const
{
    // With left > right or top > bottom no point passes, so normalize first.
    return point.x >= left && point.x <= right && point.y >= top && point.y <= bottom;
}

void CKTRect::Offset(double dx, double dy)
{
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}

// Negative amounts shrink, and shrinking by more than half the size leaves the edges swapped.
void CKTRect::Inflate(double dx, double dy)
{
    left -= dx;
    right += dx;
    top -= dy;
    bottom += dy;
}

void CKTRect::Normalize()
{
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
}

CKTRect CKTRect::UnionWith(const CKTRect& other) const
{
    // Without these two tests a null rectangle would pull the union to the origin. An empty
    // rectangle with nonzero coordinates still counts.
    if (other.IsNull()) return *this;
    if (IsNull()) return other;
    return {std::min(left, other.left), std::max(right, other.right), std::min(top, other.top),
            std::max(bottom, other.bottom)};
}

bool IsPointInEllipse(const CKTPoint& point, const CKTPoint& centre, double radiusX, double radiusY)
{
    if (radiusX == 0.0 || radiusY == 0.0) return false;
    const double dy = (point.y - centre.y) / radiusY;
    const double dx = (point.x - centre.x) / radiusX;
    return dy * dy + dx * dx <= 1.0;
}

CKTSize GetRotatedBoundsSize(double angle, const CKTSize& size)
{
    if (angle == 0.0) return size;
    const double radians = angle * std::numbers::pi / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const CKTPoint corners[] = {{0.0, 0.0}, {size.cx, 0.0}, {0.0, size.cy}, {size.cx, size.cy}};
    // The pivot corner stays at (0, 0), so starting from 0 is exact. 4 by 2 at 90 degrees spans x
    // -2..0 and y 0..4, giving 2 by 4.
    double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
    for (const CKTPoint& corner : corners) {
        const double x = corner.x * c - corner.y * s;
        const double y = corner.x * s + corner.y * c;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    return {maxX - minX, maxY - minY};
}
