/*
 * Builds the outline of a simple shape from a centre, two radii, a kind and a percentage. The
 * setters pass changes through SetParameter, and BuildPath turns the stored state into straight
 * lines or, for the ellipse, four Bezier curves. The percentage is held between 0 and 100 and
 * moves corners of the triangle, parallelogram, trapezoid and cross only.
 */
#include "toolkit/core/KTShapeBasicGeometry.h"

#include <algorithm>
#include <initializer_list>

IMPLEMENT_DYNAMIC(CKTShapeBasicGeometry, CKTShapeGeometry)

namespace {

// Control offset of a quarter ellipse drawn as one cubic Bezier.
constexpr double kQuarterArcControl = 0.5522847498307935;
constexpr double kMaxPercent = 100.0;

}  // namespace

void CKTShapeBasicGeometry::SetCount(int kind)
{
    SetParameter(m_kind, kind);
}

void CKTShapeBasicGeometry::SetShapePercentParameter(double percent)
{
    SetParameter(m_percent, std::clamp(percent, 0.0, kMaxPercent));
}

void CKTShapeBasicGeometry::ClearShape()
{
    CKTShapeGeometry::ClearShape();
    m_kind = kRectangle;
    m_percent = 0.0;
}

// Each quarter starts where the last one ended, from the leftmost point by way of c.y - ry and
// back. A radius of 100 puts the control points about 55.2 from the axis.
void CKTShapeBasicGeometry::AddEllipse(const CKTPoint& c, double rx, double ry)
{
    const double kx = kQuarterArcControl * rx;
    const double ky = kQuarterArcControl * ry;
    SetStart(CKTPoint(c.x - rx, c.y));
    AddBezier(CKTPoint(c.x - rx, c.y - ky), CKTPoint(c.x - kx, c.y - ry), CKTPoint(c.x, c.y - ry));
    AddBezier(CKTPoint(c.x + kx, c.y - ry), CKTPoint(c.x + rx, c.y - ky), CKTPoint(c.x + rx, c.y));
    AddBezier(CKTPoint(c.x + rx, c.y + ky), CKTPoint(c.x + kx, c.y + ry), CKTPoint(c.x, c.y + ry));
    AddBezier(CKTPoint(c.x - kx, c.y + ry), CKTPoint(c.x - rx, c.y + ky), CKTPoint(c.x - rx, c.y));
}

BOOL CKTShapeBasicGeometry::BuildPath()
{
    const CKTPoint c = GetCenter();
    const double rx = GetRadius().cx;
    const double ry = GetRadius().cy;
    const double share = m_percent / kMaxPercent;
    const auto outline = [this](std::initializer_list<CKTPoint> points) {
        auto it = points.begin();
        SetStart(*it);
        for (++it; it != points.end(); ++it) AddLine(*it);
    };
    switch (m_kind) {
    case kRectangle:
        outline({{c.x + rx, c.y + ry}, {c.x + rx, c.y - ry}, {c.x - rx, c.y - ry}, {c.x - rx, c.y + ry}});
        break;
    case kEllipse:
        AddEllipse(c, rx, ry);
        // The last curve already ends at the start point, unlike the line outlines, which stop at
        // their last corner.
        return FinishPath(FALSE);
    case kRhombus:
        outline({{c.x + rx, c.y}, {c.x, c.y - ry}, {c.x - rx, c.y}, {c.x, c.y + ry}});
        break;
    case kTriangle: {
        // Apex offset: -rx at 0 percent, 0 at 50, rx at 100. With rx 40, 75 percent gives 20.
        const double d = (2.0 * share - 1.0) * rx;
        outline({{c.x + rx, c.y + ry}, {c.x + d, c.y - ry}, {c.x - rx, c.y + ry}});
        break;
    }
    case kParallelogram: {
        // At 100 percent d equals rx and the figure is a rectangle.
        const double d = (2.0 * share - 1.0) * rx;
        outline({{c.x + d, c.y + ry}, {c.x + rx, c.y - ry}, {c.x - d, c.y - ry}, {c.x - rx, c.y + ry}});
        break;
    }
    case kTrapezoid: {
        // Half the shorter side: 0 percent gives a rectangle, 100 a triangle.
        const double e = (1.0 - share) * rx;
        outline({{c.x + rx, c.y + ry}, {c.x + e, c.y - ry}, {c.x - e, c.y - ry}, {c.x - rx, c.y + ry}});
        break;
    }
    case kCross: {
        // Half the arm widths: 25 percent of radii 40 and 20 gives 10 and 5.
        const double h = share * rx;
        const double v = share * ry;
        outline({{c.x + h, c.y + ry}, {c.x + h, c.y + v}, {c.x + rx, c.y + v}, {c.x + rx, c.y - v},
                 {c.x + h, c.y - v}, {c.x + h, c.y - ry}, {c.x - h, c.y - ry}, {c.x - h, c.y - v},
                 {c.x - rx, c.y - v}, {c.x - rx, c.y + v}, {c.x - h, c.y + v}, {c.x - h, c.y + ry}});
        break;
    }
    default:
        return FALSE;
    }
    return FinishPath(TRUE);
}
