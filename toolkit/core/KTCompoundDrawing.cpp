/*
 * Checks numbers, computes ellipse points and bounds, and scopes the fill bounds for compound
 * drawing. The functions keep no state; FillBoundsScope changes the manager it refers to, which
 * must outlive it.
 */
#include "toolkit/core/KTCompoundDrawing.h"

#include <cmath>
#include <numbers>

#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGraphicsManager.h"

namespace kt_compound {

// The limit itself passes, and so does an empty list. NaN needs the isfinite test, as comparing it
// with the limit is false.
bool AreDrawable(std::initializer_list<double> values)
{
    for (const double value : values)
        if (!std::isfinite(value) || std::fabs(value) > kMaxMagnitude) return false;
    return true;
}

bool IsDrawablePoint(const CKTPoint& point)
{
    return AreDrawable({point.x, point.y, point.z});
}

CKTPoint PointAtAngle(const CKTPoint& centre, double radiusX, double radiusY, double degrees)
{
    const double radians = degrees * std::numbers::pi / 180.0;
    // Subtracting the sine turns angles counter-clockwise: centre (100,100) with radii 50 and 20
    // gives (150,100) at 0 degrees and (100,80) at 90.
    return CKTPoint(centre.x + radiusX * std::cos(radians), centre.y - radiusY * std::sin(radians), centre.z);
}

CKTRect EllipseBounds(const CKTEllipse& ellipse)
{
    return CKTRect(ellipse.centre.x - ellipse.radiusX, ellipse.centre.x + ellipse.radiusX,
                   ellipse.centre.y - ellipse.radiusY, ellipse.centre.y + ellipse.radiusY);
}

CKTEllipse MakeEllipse(const CKTPoint& centre, double radiusX, double radiusY)
{
    CKTEllipse ellipse;
    ellipse.centre = centre;
    ellipse.radiusX = radiusX;
    ellipse.radiusY = radiusY;
    return ellipse;
}

FillBoundsScope::FillBoundsScope(CKTGraphicsManager& manager, const CKTBrush& brush, const CKTRect& bounds)
    : m_manager(manager)
{
    if (brush.GetImage().IsEmpty()) m_manager.SetFillBounds(bounds);
}

FillBoundsScope::~FillBoundsScope()
{
    m_manager.SetFillBounds(CKTRect());
}

}  // namespace kt_compound
