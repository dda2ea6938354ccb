// Conversions from the device-independent coordinates of the graphics
// manager to GDI's integers, shared by the GDI back end's files.
#pragma once

#include <algorithm>
#include <cmath>

#include <windows.h>

#include "platform/afxgdi/Geometry.h"
#include "toolkit/core/KTGeometry.h"

// To the nearest integer, halves away from zero; non-finite values give 0.
inline int RoundHalfAway(double value)
{
    if (!std::isfinite(value)) return 0;
    return int(std::lround(std::clamp(value, -1.0e9, 1.0e9)));
}

// Truncated towards zero; non-finite values give 0.
inline int Truncate(double value)
{
    if (!std::isfinite(value)) return 0;
    return int(std::clamp(value, -1.0e9, 1.0e9));
}

inline CRect TruncatedRect(const CKTRect& rect)
{
    return CRect(Truncate(rect.left), Truncate(rect.top), Truncate(rect.right), Truncate(rect.bottom));
}

inline RECT EllipseBox(const CKTEllipse& ellipse)
{
    return RECT{Truncate(ellipse.centre.x - ellipse.radiusX), Truncate(ellipse.centre.y - ellipse.radiusY),
                Truncate(ellipse.centre.x + ellipse.radiusX), Truncate(ellipse.centre.y + ellipse.radiusY)};
}

inline POINT RoundedPoint(const CKTPoint& point)
{
    return POINT{RoundHalfAway(point.x), RoundHalfAway(point.y)};
}
