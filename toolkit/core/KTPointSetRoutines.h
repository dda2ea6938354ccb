// Point sets without duplicates and 2-D projections, for the polygon and
// triangle intersections and segment hit tests of the drawing routines.
// Points compare exactly, in x and y only; z rides along. Stateless.
#pragma once

#include "platform/base/Types.h"
#include "platform/mfc/Array.h"
#include "toolkit/core/KTGeometryTypes.h"

// The index of the first point with the same x and y, or -1.
int FindPoint(const CArray<CKTPoint, const CKTPoint&>& points, const CKTPoint& point);
int FindPointInBuffer(const CKTPoint* buffer, int count, const CKTPoint& point);
// 1 when the point was appended at the end, 0 when one with the same x
// and y is there already.
int AddUnique(CArray<CKTPoint, const CKTPoint&>& points, const CKTPoint& point);
// Copies the point (all three coordinates) to buffer[count] and counts it:
// 1; 0 when one of the first count points has the same x and y, or when
// the buffer's capacity is reached (nothing is written then).
int AddUniquePoint(CKTPoint* buffer, int capacity, const CKTPoint& point, int& count);

// out.x and out.y become the unit vector of v (out.z untouched); FALSE for
// a zero-length vector, leaving out alone.
BOOL NormalizeVector2D(const CKTPoint& v, CKTPoint& out);
// The projection of v onto the direction dir, in x and y; out.z is 0.
// FALSE (out.x and out.y untouched) for a zero-length direction.
BOOL ProjectOnDirection(const CKTPoint& dir, const CKTPoint& v, CKTPoint& out);
// The foot of the perpendicular from p onto the line through a and b, in
// x and y, with z = a.z. FALSE when a and b coincide in x and y.
BOOL ProjectPointOnLine(const CKTPoint& a, const CKTPoint& b, const CKTPoint& p, CKTPoint& out);
