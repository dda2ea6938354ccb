// Numeric routines shared by drawing code, charts and their hit tests:
// angles, 2-D segment and polygon tests, 4x4 matrices for the 3-D chart
// engine, decimal rounding and grid cell sizes. Stateless.
#pragma once

#include <array>

#include "platform/base/Types.h"
#include "toolkit/core/KTGeometryTypes.h"

// Row-major m[row][col]; points are row vectors (x, y, z, 1) multiplied from the left.
using KTMatrix4 = std::array<std::array<double, 4>, 4>;

enum KTSegmentHit {
    kSegmentMiss = 0,
    kSegmentOn = 1,
    kSegmentBeyondStart = 2,
    kSegmentBeyondEnd = 3,
};

// Into [0, 360) and [0, 2 pi).
double NormalizeAngleDeg(double angle);
double NormalizeAngleRad(double angle);
// Whether a sector from start to finish (degrees) covers the whole circle:
// its span in the drawing direction is at least 360 - tolerance. A sector
// whose start equals its finish is empty, not full.
BOOL IsNearlyFullArc(double start, double finish, BOOL increasing, double tolerance);

double DotProduct2D(const CKTPoint& a, const CKTPoint& b);
// Collinear and parallel segments do not intersect. z of the result is 0.
BOOL SegmentIntersection(const CKTPoint& a1, const CKTPoint& a2, const CKTPoint& b1, const CKTPoint& b2,
                         CKTPoint& intersection);
// Crossing parity; a closing point equal to the first adds no edge.
BOOL PointInPolygon(const CKTPoint* points, int count, const CKTPoint& point);
int SegmentHitTestByProjection(const CKTPoint& p1, const CKTPoint& p2, const CKTPoint& point, double tolerance);
int SegmentHitTestBySlope(const CKTPoint& p1, const CKTPoint& p2, const CKTPoint& point, double tolerance);
BOOL PolylineHitTest(const CKTPoint* points, int count, const CKTPoint& point, double tolerance, BOOL closed);
// Whether the point lies in the sector from startAngle to finishAngle
// (radians, clockwise on the screen) of the ellipse inscribed in rect, and
// outside the inner ellipse scaled by innerRatio. Edges of rect included.
BOOL PointInEllipseSector(const CKTRect& rect, double startAngle, double finishAngle, const CKTPoint& point,
                          double innerRatio);
// Cohen-Sutherland. An empty rectangle accepts the segment unchanged. On
// acceptance p1 receives the clipped second end point and p2 the clipped
// first one (callers draw the segment either way round); z is not interpolated.
BOOL ClipSegmentToRect(const CKTRect& rect, CKTPoint& p1, CKTPoint& p2);
// Outcode bits: 1 left, 2 right, 4 above, 8 below.
int RectRegionCode(const CKTRect& rect, const CKTPoint& point);
// The parts of the segment p1-p2 outside rect. 0: none (both ends inside,
// or a point inside). 1: one part - p1 becomes where the segment leaves
// when p1 is inside, p2 where it enters when only p2 is; also for an empty
// rectangle and a segment wholly outside (nothing changed then). 2: the
// segment crosses the rectangle: the parts are p1-p2 and p3-p4 (p2 the
// entry, p3 the exit, p4 the old p2; p3 and p4 only when both are given).
int GetSegmentPartsOutsideRect(const CKTRect& rect, CKTPoint& p1, CKTPoint& p2, CKTPoint* p3 = nullptr,
                               CKTPoint* p4 = nullptr);
// For a line from p1 outside to p2 inside: where it enters the rectangle.
// TRUE whenever GetSegmentPartsOutsideRect finds one part, with out its
// (possibly moved) p2; FALSE otherwise.
BOOL LineIntersectionPoint(const CKTRect& rect, const CKTPoint& p1, const CKTPoint& p2, CKTPoint& out);
// The average of the points two polygons share: the corners of each inside
// the other and the crossings of their edges. FALSE for an empty polygon or
// fewer than two such points.
BOOL PolygonIntersection(const CKTPoint* a, int countA, const CKTPoint* b, int countB, CKTPoint& out);
// The corners and edge crossings two triangles share, without duplicates,
// into buffer (room for kTriangleIntersectionPoints); FALSE with count 0
// for fewer than three.
constexpr int kTriangleIntersectionPoints = 15;
BOOL TriangleIntersection(const CKTPoint (&a)[3], const CKTPoint (&b)[3], CKTPoint* buffer, int& count);

// The unit normal of the plane through three points (a zero length counts as 1).
CKTPoint PlaneNormal3D(const CKTPoint& p1, const CKTPoint& p2, const CKTPoint& p3);
// (a, b, c, d) of a x + b y + c z + d = 0.
std::array<double, 4> PlaneEquationFromPoints(const CKTPoint& p1, const CKTPoint& p2, const CKTPoint& p3);
// The same over a triangle's three corners; FALSE, plane untouched, without them.
BOOL PlaneEquationFromTriangle(const CKTPoint* corners, std::array<double, 4>& plane);

// Determinant of the leading order x order block (order 1..4; other orders give 0).
double Matrix4Determinant(const KTMatrix4& matrix, int order);
// In place; a singular matrix is left unchanged and FALSE returned.
BOOL Matrix4Invert(KTMatrix4& matrix);
KTMatrix4 Matrix4Multiply(const KTMatrix4& a, const KTMatrix4& b);
CKTPoint Matrix4TransformPoint(const KTMatrix4& matrix, const CKTPoint& point);

// Halves round towards +infinity; negative digits leave the value alone.
double RoundToDigits(double value, int digits);
// Side of the largest square cell such that count cells fit into the area.
int GridCellSizeForCount(const CKTSize& area, int count);
