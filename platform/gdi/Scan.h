// Scan conversion of the curved and polygonal shapes into pixel spans, shared
// by the drawing calls and the region constructors, so that a filled shape and
// the region of the same shape cover the same pixels.
#pragma once

#include <vector>

#include "platform/base/Types.h"
#include "platform/gdi/Region.h"

namespace marlevo::gdi {

struct PointF {
    double x;
    double y;
};

// Pixels whose centre lies inside the ellipse inscribed in [l, r) x [t, b).
Region EllipseArea(int left, int top, int right, int bottom);
// Pixels whose centre lies inside the rectangle with corners rounded by ellipses of the given size.
Region RoundRectArea(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
// Polygon interior, sampled at integer pixel coordinates with half-open crossings (left and top
// edges in, right and bottom edges out). winding selects the non-zero rule.
Region PolygonArea(const std::vector<std::vector<PointF>>& polygons, bool winding);
// Points along the ellipse inscribed in a box through pixel centres, from angle a0 sweeping by
// sweep radians (positive is counter-clockwise on screen).
std::vector<PointF> EllipseArcPoints(double left, double top, double right, double bottom, double a0, double sweep);
// Flattens a cubic Bézier into points (excluding the start point).
void FlattenBezier(const PointF& p0, const PointF& p1, const PointF& p2, const PointF& p3, std::vector<PointF>& out);

}  // namespace marlevo::gdi
