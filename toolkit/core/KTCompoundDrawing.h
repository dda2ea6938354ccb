// Helpers shared by the graphics manager's compound operations (sectors,
// funnels, pyramids, marks). Internal to the toolkit core.
#pragma once

#include <initializer_list>

#include "toolkit/core/KTGeometry.h"

class CKTBrush;
class CKTGraphicsManager;

namespace kt_compound {

// Largest coordinate, size or angle a compound operation accepts. Beyond it
// no device could show the figure, and the arithmetic of the operations
// (products of radii, loops over angles) could leave the finite range.
constexpr double kMaxMagnitude = 1.0e7;

// Whether every value is finite and within kMaxMagnitude.
bool AreDrawable(std::initializer_list<double> values);
bool IsDrawablePoint(const CKTPoint& point);

// The point at angle degrees on the ellipse around centre: angles grow
// counter-clockwise on the screen, y grows downwards.
CKTPoint PointAtAngle(const CKTPoint& centre, double radiusX, double radiusY, double degrees);
CKTRect EllipseBounds(const CKTEllipse& ellipse);
CKTEllipse MakeEllipse(const CKTPoint& centre, double radiusX, double radiusY);

// Sets the manager's fill bounds for one fill when the brush has no image,
// and sets them back to all 0 when it goes out of scope.
class FillBoundsScope {
public:
    FillBoundsScope(CKTGraphicsManager& manager, const CKTBrush& brush, const CKTRect& bounds);
    ~FillBoundsScope();
    FillBoundsScope(const FillBoundsScope&) = delete;
    FillBoundsScope& operator=(const FillBoundsScope&) = delete;

private:
    CKTGraphicsManager& m_manager;
};

}  // namespace kt_compound
