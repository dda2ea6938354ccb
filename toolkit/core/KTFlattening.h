// Flattening of curved path segments into integer device points, for the
// back ends that draw polygons. Step counts follow the curve's length in
// pixels and are capped per segment; non-finite or out-of-range coordinates
// are refused rather than converted.
#pragma once

#include <vector>

#include <windows.h>

#include "toolkit/core/KTGeometryTypes.h"

// Most points one segment flattens to, whatever its size.
constexpr int kMaxFlattenStepsPerSegment = 4096;

struct KTArcGeometry {
    CKTPoint centre;
    double radiusX = 0.0;
    double radiusY = 0.0;
    BOOL largeArc = FALSE;
};

// Centre and usable radii of the elliptic arc from current to end. Radii too
// small for the chord grow until the chord fits (the large-arc flag is then
// dropped); a zero or negative radius gives zero radii and centre (0, 0, 0).
KTArcGeometry ComputeArcGeometry(const CKTPoint& current, const CKTPoint& end, double radiusX, double radiusY,
                                 BOOL clockwise, BOOL largeArc, double rotationDeg);

// Half up; FALSE for a non-finite coordinate or one outside the device range.
BOOL RoundToDevicePoint(const CKTPoint& point, POINT& device);

// Rounds and appends unless equal to the last point.
BOOL AppendDistinctPoint(std::vector<POINT>& points, const CKTPoint& point);

// Cubic Bezier from p0 to p3; output replaced, starting with p0.
BOOL FlattenBezier(const CKTPoint& p0, const CKTPoint& p1, const CKTPoint& p2, const CKTPoint& p3,
                   std::vector<POINT>& points);

// Elliptic arc from current to end, appended to points without repeating
// the last point. A zero radius makes a straight line to the end point.
BOOL FlattenArc(const CKTPoint& current, const CKTPoint& end, double radiusX, double radiusY, BOOL clockwise,
                BOOL largeArc, double rotationDeg, std::vector<POINT>& points);
