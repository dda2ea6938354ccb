// The pieces of the shape engine that paths reuse: pen strokes and brush
// fills of point lists already in surface coordinates.
#pragma once

#include <vector>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Scan.h"

namespace marlevo::gdi {

void StrokePolyline(DeviceContext& dc, const std::vector<POINT>& pts, bool closed);
void FillArea(DeviceContext& dc, const Region& area);
// Whole points along a polyline, without repeats.
std::vector<POINT> RoundPoints(const std::vector<PointF>& pts);

// Path recording by the shape calls (logical coordinates in; false when no
// path is open, so the call draws instead).
bool RecordMoveTo(DeviceContext& dc, POINT p);
bool RecordLinesTo(DeviceContext& dc, const POINT* pts, size_t count);
bool RecordBeziersTo(DeviceContext& dc, const POINT* pts, size_t count);
bool RecordPolygon(DeviceContext& dc, const POINT* pts, size_t count);
bool RecordEllipse(DeviceContext& dc, int left, int top, int right, int bottom);

}  // namespace marlevo::gdi
