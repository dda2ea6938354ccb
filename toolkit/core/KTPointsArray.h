// A point list with optionally stored bounds (all four 0 = not stored).
#pragma once

#include "platform/mfc/Array.h"
#include "toolkit/core/KTGeometryTypes.h"

class CKTPointsArray : public CArray<CKTPoint> {
public:
    CKTPointsArray() = default;

    void SetStoredBounds(const CKTRect& bounds) { m_bounds = bounds; }
    const CKTRect& GetStoredBounds() const { return m_bounds; }

    // The stored bounds when set, else the extent of the points in x and y.
    CKTRect GetBoundsRect() const;
    // Crossing parity over all points.
    BOOL ContainsPoint(const CKTPoint& point) const;
    BOOL HitTestPolyline(const CKTPoint& point, double tolerance, BOOL closed) const;
    void Scale(const CKTPoint& centre, double fx, double fy, double fz = 1.0);

private:
    CKTRect m_bounds;
};
