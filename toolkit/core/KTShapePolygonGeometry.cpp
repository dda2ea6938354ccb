/*
 * Turns a side count, a start angle and star settings into a closed outline of straight lines
 * around the centre. Setters drop the built path when a value changes. BuildPath then places the
 * outer vertices, puts inner ones between them for a star, and leaves closing and rotation to
 * FinishPath.
 */
#include "toolkit/core/KTShapePolygonGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "toolkit/core/KTGeometryRoutines.h"

IMPLEMENT_DYNAMIC(CKTShapePolygonGeometry, CKTShapeGeometry)

namespace {

constexpr double kTinyLength = 1.0 / 8388608.0;  // 2^-23
constexpr double kOddPolygonTurn = 90.0;         // puts an odd polygon's vertex at the top

double PolygonRadians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

}  // namespace

void CKTShapePolygonGeometry::SetSides(int sides)
{
    SetParameter(m_sides, std::clamp(sides, kMinSides, kMaxSides));
}

void CKTShapePolygonGeometry::SetStartAngle(double degrees)
{
    SetParameter(m_startAngle, degrees);
}

void CKTShapePolygonGeometry::SetStarParams(int mode, double innerPercent, double innerAngleOffset)
{
    SetParameter(m_starMode, mode);
    SetParameter(m_innerPercent, innerPercent);
    SetParameter(m_innerAngleOffset, NormalizeAngleDeg(innerAngleOffset));
}

void CKTShapePolygonGeometry::ClearShape()
{
    CKTShapeGeometry::ClearShape();
    m_sides = kMinSides;
    m_startAngle = 0.0;
    m_starMode = kPlain;
    m_innerPercent = 0.0;
    m_innerAngleOffset = 0.0;
}

BOOL CKTShapePolygonGeometry::BuildPath()
{
    const CKTPoint c = GetCenter();
    const double rx = GetRadius().cx;
    const double ry = GetRadius().cy;
    const int n = m_sides;
    // With start angle 0 a triangle begins at 360 + 90 degrees, its vertex at the top, and a
    // square at 360, its vertex at the right; a larger start angle turns clockwise on screen.
    const double first = 2.0 * std::numbers::pi - PolygonRadians(m_startAngle - (n % 2 != 0 ? kOddPolygonTurn : 0.0));
    const double step = 2.0 * std::numbers::pi / n;
    const auto vertex = [&c](double angle, double radiusX, double radiusY) {
        return CKTPoint(c.x + radiusX * std::cos(angle), c.y - radiusY * std::sin(angle));
    };

    SetStart(vertex(first, rx, ry));
    if (m_starMode == kPlain) {
        for (int k = 1; k < n; ++k) AddLine(vertex(first + k * step, rx, ry));
        return FinishPath(TRUE);
    }
    double scale = 1.0 + m_innerPercent / 100.0;
    if (m_starMode == kEdgeRelativeStar) {
        // Turns a share of the edge midpoint's distance into a share of the radii. For equal radii
        // midpoint / halfway is cos(step / 2), so a triangle at -50 percent gets scale 0.5 * 0.5 =
        // 0.25.
        const double midpoint = std::hypot((1.0 + std::cos(step)) / 2.0 * rx, std::sin(step) / 2.0 * ry);
        const double halfway = std::hypot(rx * std::cos(step / 2.0), ry * std::sin(step / 2.0));
        if (halfway > kTinyLength) scale *= midpoint / halfway;
    }
    const double innerX = rx * scale;
    const double innerY = ry * scale;
    const double innerTurn = step / 2.0 - PolygonRadians(m_innerAngleOffset);
    for (int k = 0; k < n; ++k) {
        // Vertex 0 is already the start point; five sides give 9 lines here, and FinishPath adds
        // the tenth.
        if (k > 0) AddLine(vertex(first + k * step, rx, ry));
        AddLine(vertex(first + k * step + innerTurn, innerX, innerY));
    }
    return FinishPath(TRUE);
}
