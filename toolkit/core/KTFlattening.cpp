/*
 * Turns cubic Beziers and elliptic arcs into runs of integer points. Both flatteners refuse
 * non-finite input, take a step count from a length in pixels, and pass each computed point
 * through AppendDistinctPoint, which rounds it and drops a repeat of the last one. For arcs,
 * ComputeArcGeometry first finds the centre and radii, and the sweep is then measured from that
 * centre. A call that fails midway leaves the points added so far in the caller's vector.
 */
#include "toolkit/core/KTFlattening.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "toolkit/core/KTGeometryRoutines.h"

namespace {

// Device coordinates stay well inside int so later sums cannot overflow.
constexpr double kDeviceLimit = 1 << 30;
constexpr double kTinyOffset = 1.0 / (1 << 23);
// Divisor used for a level chord. The line of possible centres is then very steep instead of
// vertical, and still passes through the middle of the chord.
constexpr double kFlatDyStandIn = 0.01;
constexpr double kPi = std::numbers::pi;

bool IsFlatteningPoint(const CKTPoint& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

double Length(const CKTPoint& a, const CKTPoint& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Appends unless equal to the last point.
void AppendDistinct(std::vector<POINT>& points, const POINT& point)
{
    if (!points.empty() && points.back().x == point.x && points.back().y == point.y) return;
    points.push_back(point);
}

// Steps for a curve of this length in pixels, capped per segment.
int StepCount(double length)
{
    // The negated test also sends NaN to 0. The cap is applied while the value is still a double,
    // so a huge length cannot overflow the cast: 250.7 gives 250, 1e9 gives 4096.
    if (!(length > 0.0)) return 0;
    return static_cast<int>(std::min(length, static_cast<double>(kMaxFlattenStepsPerSegment)));
}

}  // namespace

BOOL AppendDistinctPoint(std::vector<POINT>& points, const CKTPoint& point)
{
    POINT device{};
    if (!RoundToDevicePoint(point, device)) return FALSE;
    AppendDistinct(points, device);
    return TRUE;
}

BOOL RoundToDevicePoint(const CKTPoint& point, POINT& device)
{
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return FALSE;
    // Floor after adding a half rounds the same way on both sides of zero: 2.5 becomes 3 and -2.5
    // becomes -2.
    const double x = std::floor(point.x + 0.5);
    const double y = std::floor(point.y + 0.5);
    // Must come before the casts, since converting a double outside the range of LONG is
    // undefined.
    if (std::fabs(x) > kDeviceLimit || std::fabs(y) > kDeviceLimit) return FALSE;
    device.x = static_cast<LONG>(x);
    device.y = static_cast<LONG>(y);
    return TRUE;
}

KTArcGeometry ComputeArcGeometry(const CKTPoint& current, const CKTPoint& end, double radiusX, double radiusY,
                                 BOOL clockwise, BOOL largeArc, double rotationDeg)
{
    KTArcGeometry arc;
    const double phi = NormalizeAngleDeg(rotationDeg);
    const double phiRad = phi * kPi / 180.0;
    double dx = end.x - current.x;
    double dy = end.y - current.y;
    // Turns the chord by the rotation, so that the ellipse can be solved with its axes along x and
    // y. Angles here grow upwards, hence the negated y.
    if (phi != 0.0) {
        const double h = std::hypot(dx, dy);
        const double f = std::atan2(current.y - end.y, end.x - current.x) + phiRad;
        dx = h * std::cos(f);
        dy = -h * std::sin(f);
    }
    if (std::fabs(dy) < kTinyOffset) dy = 0.0;
    // Radii whose squares underflow to 0 or overflow leave no ellipse to
    // solve: the arc is a straight line (a zero radius).
    if (!(radiusX > 0.0) || !(radiusY > 0.0) || !std::isnormal(radiusX * radiusX) ||
        !std::isnormal(radiusY * radiusY))
        return arc;

    double rx = radiusX;
    double ry = radiusY;
    const double ratio = (ry * ry) / (rx * rx);
    const double g = dy == 0.0 ? kFlatDyStandIn : -dy;
    // The centre is sought as an offset (t, u) from current. Both ends lying on the ellipse gives
    // the line u = l * t + h; putting that into the ellipse equation gives a quadratic in t with
    // leading term o, linear term m and discriminant d.
    const double h = (-ratio * dx * dx - dy * dy) / (2.0 * g);
    const double l = ratio * dx / g;
    const double m = 2.0 * h * l * rx * rx;
    const double o = rx * rx * l * l + ry * ry;
    const double d = m * m - 4.0 * o * (h * h * rx * rx - rx * rx * ry * ry);
    double t = 0.0;
    double u = 0.0;
    if (d >= 0.0) {
        double s = 0.0;
        if (d > 0.0) {
            s = std::sqrt(d);
            // The sign of the root picks one of the two centres. For a chord from (0, 0) to (10,
            // 0) with radii 10, clockwise and small, the sign flips twice and stays positive: the
            // centre is near (5, 8.66), below the chord, and the arc bulges upwards.
            if (dy <= 0.0) s = -s;
            if ((largeArc != FALSE) != (clockwise != FALSE)) s = -s;
        }
        t = (s - m) / (2.0 * o);
        u = t * l + h;
        arc.largeArc = largeArc;
    } else {
        // No ellipse of this size reaches both ends, so the centre goes to the middle of the chord
        // and the radii grow in proportion: a level chord of 10 with radii 3 gets radii 5.
        t = dx / 2.0;
        u = dy / 2.0;
        const double k = ry / rx;
        // u / k without dividing by a ratio that may underflow to 0.
        const double across = u * (rx / ry);
        rx = std::sqrt(t * t + across * across);
        ry = rx * k;
        arc.largeArc = FALSE;
    }
    // Undoes the turn made above, bringing the centre offset back to the caller's axes.
    if (phi != 0.0) {
        const double a = std::hypot(t, u);
        const double v = std::atan2(-u, t) - phiRad;
        t = a * std::cos(v);
        u = -a * std::sin(v);
    }
    arc.centre = CKTPoint(current.x + t, current.y + u, current.z);
    arc.radiusX = rx;
    arc.radiusY = ry;
    return arc;
}

BOOL FlattenBezier(const CKTPoint& p0, const CKTPoint& p1, const CKTPoint& p2, const CKTPoint& p3,
                   std::vector<POINT>& points)
{
    points.clear();
    if (!IsFlatteningPoint(p0) || !IsFlatteningPoint(p1) || !IsFlatteningPoint(p2) || !IsFlatteningPoint(p3)) return FALSE;
    // The control polygon is never shorter than the curve, so it serves as an upper estimate of
    // the length.
    const double length = Length(p0, p1) + Length(p1, p2) + Length(p2, p3);
    if (!std::isfinite(length) || !AppendDistinctPoint(points, p0)) return FALSE;
    const int steps = StepCount(length);
    for (int i = 1; i < steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const auto at = [&](double a, double b, double c, double d) {
            return a + 3 * t * (b - a) + 3 * t * t * (a - 2 * b + c) + t * t * t * (d - a + 3 * b - 3 * c);
        };
        if (!AppendDistinctPoint(points, CKTPoint(at(p0.x, p1.x, p2.x, p3.x), at(p0.y, p1.y, p2.y, p3.y)))) return FALSE;
    }
    // The end point is added as given, not computed at t = 1, so the next segment joins without a
    // gap.
    return AppendDistinctPoint(points, p3);
}

BOOL FlattenArc(const CKTPoint& current, const CKTPoint& end, double radiusX, double radiusY, BOOL clockwise,
                BOOL largeArc, double rotationDeg, std::vector<POINT>& points)
{
    if (!IsFlatteningPoint(current) || !IsFlatteningPoint(end) || !std::isfinite(radiusX) || !std::isfinite(radiusY) ||
        !std::isfinite(rotationDeg))
        return FALSE;
    const KTArcGeometry arc = ComputeArcGeometry(current, end, radiusX, radiusY, clockwise, largeArc, rotationDeg);
    // A zero radius is a straight line, never a lost outline.
    if (!(arc.radiusX > 0.0) || !(arc.radiusY > 0.0) || !IsFlatteningPoint(arc.centre))
        return AppendDistinctPoint(points, end);
    const CKTPoint& c = arc.centre;
    double a0 = NormalizeAngleRad(std::atan2(c.y - current.y, current.x - c.x));
    double a1 = NormalizeAngleRad(std::atan2(c.y - end.y, end.x - c.x));
    // Clockwise runs towards smaller angles, so the start must not lie below the end: from 10 to
    // 350 degrees the start becomes 370 and the sweep is -20.
    if (clockwise) {
        if (a1 > a0) a0 += 2 * kPi;
    } else if (a1 < a0) {
        a1 += 2 * kPi;
    }
    const int steps = StepCount((arc.radiusX + arc.radiusY) * kPi);
    const double step = steps > 0 ? (a1 - a0) / steps : 0.0;
    double angle = a0;
    for (int k = 1; k <= steps - 2; ++k) {
        angle += step;
        const double cosA = std::cos(angle);
        const double sinA = std::sin(angle);
        // A radius so thin that this angle's distance underflows has no point there.
        const double across = std::hypot(arc.radiusY * cosA, arc.radiusX * sinA);
        if (!(across > 0.0)) continue;
        const double r = arc.radiusX * arc.radiusY / across;
        if (!AppendDistinctPoint(points, CKTPoint(c.x + r * cosA, c.y - r * sinA))) return FALSE;
    }
    return AppendDistinctPoint(points, end);
}
