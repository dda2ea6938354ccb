// Matrices, paths, flattening and polygon operations (libpolyclipping).
#include "platform/vector/Geometry.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace marlevo::vector {

namespace {

// Affine matrix arithmetic, path building and polygon work for the drawing code. Lines, arcs and
// ellipses are stored in two parallel arrays of points and types, with arcs turned into cubic
// Béziers on entry. Flatten turns those arrays into polygons, which bounds, hit tests and Combine
// work on. Whether the next point extends a figure or starts one hangs on m_newFigure, so MoveTo,
// StartFigure, CloseFigure, Append and SetData must leave it matching the last stored point.
// Nothing here locks, so a path changed by one thread must not be read by another meanwhile.
constexpr double kPi = 3.14159265358979323846;
constexpr double kClipScale = 1024.0;  // polygon coordinates are fixed point for the clipper
constexpr int kMaxBezierSteps = 1024;

double Radians(double degrees) { return degrees * kPi / 180.0; }

}  // namespace

// ---- Matrix ----

void Matrix::Multiply(const Matrix& other, bool append)
{
    // Points are row vectors, so the matrix on the left acts first. With this = scale by 2 and
    // other = translate by 10, x = 1 becomes 12 when appended (1 * 2 + 10) and 22 when prepended
    // ((1 + 10) * 2).
    const Matrix& a = append ? *this : other;  // applied first
    const Matrix& b = append ? other : *this;
    // Built in a separate matrix because a or b refers to *this; writing the fields in place would
    // feed half-updated values into the later products.
    Matrix r(a.m11 * b.m11 + a.m12 * b.m21, a.m11 * b.m12 + a.m12 * b.m22, a.m21 * b.m11 + a.m22 * b.m21,
             a.m21 * b.m12 + a.m22 * b.m22, a.dx * b.m11 + a.dy * b.m21 + b.dx, a.dx * b.m12 + a.dy * b.m22 + b.dy);
    *this = r;
}

void Matrix::Translate(double x, double y, bool append) { Multiply(Matrix(1, 0, 0, 1, x, y), append); }
void Matrix::Scale(double sx, double sy, bool append) { Multiply(Matrix(sx, 0, 0, sy, 0, 0), append); }
// sx sits in m21 and sy in m12, so x gains sx * y and y gains sy * x.
void Matrix::Shear(double sx, double sy, bool append) { Multiply(Matrix(1, sy, sx, 1, 0, 0), append); }

void Matrix::Rotate(double degrees, bool append)
{
    const double c = std::cos(Radians(degrees));
    const double s = std::sin(Radians(degrees));
    // A quarter turn takes (1, 0) to (0, 1), which points down when y grows downwards.
    Multiply(Matrix(c, s, -s, c, 0, 0), append);
}

bool Matrix::IsInvertible() const
{
    const double det = m11 * m22 - m12 * m21;
    // The limit is absolute, not relative to the matrix: a uniform scale of 1e-7 has determinant
    // 1e-14 and counts as singular. Infinite or NaN coefficients fail through the determinant, but
    // dx and dy are not looked at.
    return std::isfinite(det) && std::fabs(det) > 1e-12;
}

bool Matrix::Invert()
{
    // On failure the matrix keeps its old values, so a caller must test the result before using it
    // as an inverse.
    if (!IsInvertible()) return false;
    const double det = m11 * m22 - m12 * m21;
    Matrix r(m22 / det, -m12 / det, -m21 / det, m11 / det, 0, 0);
    // The inverse offset is the old offset sent through the inverted linear part and negated. For
    // scale 2 and dx = 10, m11 becomes 0.5 and dx becomes -5, so 12 maps back to 1.
    r.dx = -(dx * r.m11 + dy * r.m21);
    r.dy = -(dx * r.m12 + dy * r.m22);
    *this = r;
    return true;
}

// Exact comparison: a matrix rotated by 360 degrees is not an identity here, since the computed
// sine is a tiny non-zero number.
bool Matrix::IsIdentity() const { return m11 == 1 && m12 == 0 && m21 == 0 && m22 == 1 && dx == 0 && dy == 0; }

PointD Matrix::Apply(PointD p) const { return {m11 * p.x + m21 * p.y + dx, m12 * p.x + m22 * p.y + dy}; }
// Leaves out dx and dy, for directions and distances that a translation must not move.
PointD Matrix::ApplyVector(PointD v) const { return {m11 * v.x + m21 * v.y, m12 * v.x + m22 * v.y}; }

// ---- Path ----

void Path::AddPoint(PointD p, uint8_t type)
{
    m_points.push_back(p);
    m_types.push_back(type);
}

void Path::MoveTo(PointD p)
{
    // Clearing m_newFigure afterwards is what lets the following LineTo or CubicTo continue from
    // this point.
    AddPoint(p, kPathStart);
    m_newFigure = false;
}

void Path::LineTo(PointD p)
{
    // After a closed or newly started figure there is nothing to draw from, so the point becomes
    // the start of the next figure instead of a line end.
    if (!HasCurrentPoint()) return MoveTo(p);
    AddPoint(p, kPathLine);
}

void Path::CubicTo(PointD c1, PointD c2, PointD end)
{
    // A curve needs a point before its three Bézier points. Without an open figure the first
    // control point doubles as the start, which gives four stored points.
    if (!HasCurrentPoint()) MoveTo(c1);
    AddPoint(c1, kPathBezier);
    AddPoint(c2, kPathBezier);
    AddPoint(end, kPathBezier);
}

void Path::CloseFigure()
{
    // The flag goes on the last point of the open figure. With m_newFigure already set nothing is
    // marked, so closing twice, or after StartFigure, has no effect on the stored types.
    if (!m_types.empty() && !m_newFigure) m_types.back() |= kPathCloseSubpath;
    m_newFigure = true;
}

void Path::AddArc(const RectD& ellipse, double startDegrees, double sweepDegrees)
{
    const double rx = ellipse.width / 2;
    const double ry = ellipse.height / 2;
    const double cx = ellipse.x + rx;
    const double cy = ellipse.y + ry;
    sweepDegrees = std::clamp(sweepDegrees, -360.0, 360.0);
    // The parameter of the ellipse point at a geometric angle.
    const auto parameter = [&](double degrees) {
        const double a = Radians(degrees);
        // An ellipse point is (rx cos t, ry sin t), and t differs from the visible angle unless
        // the radii are equal. With rx = 2, ry = 1 and 45 degrees, t is about 63.4 degrees and the
        // point (0.894, 0.894), which does lie at 45 degrees.
        return std::atan2(rx * std::sin(a), ry * std::cos(a));
    };
    const double t0 = parameter(startDegrees);
    // atan2 wraps at half a turn, so this difference can have the wrong sign and is brought back
    // to the sweep's direction below. On a circle, start 170 and sweep 20 give -170 - 170 = -340
    // degrees, and adding a turn restores 20.
    double span = parameter(startDegrees + sweepDegrees) - t0;
    // A full turn ends at the angle it began with, so the difference is about zero and the span
    // has to be set outright.
    if (std::fabs(sweepDegrees) >= 360) {
        span = sweepDegrees > 0 ? 2 * kPi : -2 * kPi;
    } else if (sweepDegrees > 0) {
        while (span < 0) span += 2 * kPi;
        while (span > 2 * kPi) span -= 2 * kPi;
    } else if (sweepDegrees < 0) {
        while (span > 0) span -= 2 * kPi;
        while (span < -2 * kPi) span += 2 * kPi;
    } else {
        span = 0;
    }
    const double t1 = t0 + span;
    const auto at = [&](double t) { return PointD{cx + rx * std::cos(t), cy + ry * std::sin(t)}; };
    const PointD start = at(t0);
    if (HasCurrentPoint())
        LineTo(start);
    else
        MoveTo(start);
    // At most a quarter turn per curve keeps the cubic close to the ellipse. The 1e-9 stops
    // rounding from splitting an exact 90 degrees in two, and a zero sweep still adds one curve
    // with all its points at the start.
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(t1 - t0) / (kPi / 2) - 1e-9)));
    const double step = (t1 - t0) / pieces;
    // Control point distance as a share of the tangent, about 0.5523 for a quarter turn. It takes
    // the sign of step, so counter-clockwise arcs need no separate case.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < pieces; ++i) {
        const double a = t0 + step * i;
        const double b = a + step;
        const PointD p0 = at(a);
        const PointD p3 = at(b);
        CubicTo({p0.x - k * rx * std::sin(a), p0.y + k * ry * std::cos(a)},
                {p3.x + k * rx * std::sin(b), p3.y - k * ry * std::cos(b)}, p3);
    }
}

void Path::ArcTo(double rx, double ry, double rotationDegrees, bool largeArc, bool sweep, PointD end)
{
    if (!HasCurrentPoint()) return MoveTo(end);
    const PointD start = CurrentPoint();
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    // These cases must leave before the divisions by the radii and by a denominator that is zero
    // when both ends coincide.
    if (rx == 0 || ry == 0 || (start.x == end.x && start.y == end.y)) return LineTo(end);
    // The centre form, as the end-point parameterisation defines it.
    const double phi = Radians(rotationDegrees);
    const double c = std::cos(phi), s = std::sin(phi);
    const double hx = (start.x - end.x) / 2, hy = (start.y - end.y) / 2;
    const double x1 = c * hx + s * hy, y1 = -s * hx + c * hy;
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    // Radii too small to span the two points grow together until they just do. From (0, 0) to (10,
    // 0) with radii 1, x1 is -5 and lambda 25, so both radii become 5.
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double numerator = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double denominator = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // After such growth the numerator should be zero, but rounding can make it slightly negative;
    // the clamp keeps NaN out of the centre.
    double factor = std::sqrt(std::max(0.0, numerator / denominator));
    // Two centres fit the radii, and the flags pick one. From (0, 0) to (10, 10) with radii 10 and
    // the small arc, sweep set gives centre (0, 10) and sweep clear gives (10, 0).
    if (largeArc == sweep) factor = -factor;
    const double cxp = factor * rx * y1 / ry, cyp = -factor * ry * x1 / rx;
    const double cx = c * cxp - s * cyp + (start.x + end.x) / 2;
    const double cy = s * cxp + c * cyp + (start.y + end.y) / 2;
    const auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const double t0 = angle(1, 0, (x1 - cxp) / rx, (y1 - cyp) / ry);
    // The signed angle comes out within half a turn, so the next two lines add or take a whole
    // turn to make it follow the sweep flag.
    double dt = angle((x1 - cxp) / rx, (y1 - cyp) / ry, (-x1 - cxp) / rx, (-y1 - cyp) / ry);
    if (!sweep && dt > 0) dt -= 2 * kPi;
    if (sweep && dt < 0) dt += 2 * kPi;
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(dt) / (kPi / 2) - 1e-9)));
    const double step = dt / pieces;
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    const auto at = [&](double t) {
        return PointD{cx + rx * std::cos(t) * c - ry * std::sin(t) * s, cy + rx * std::cos(t) * s + ry * std::sin(t) * c};
    };
    const auto tangent = [&](double t) {
        return PointD{-rx * std::sin(t) * c - ry * std::cos(t) * s, -rx * std::sin(t) * s + ry * std::cos(t) * c};
    };
    for (int i = 0; i < pieces; ++i) {
        const double a = t0 + step * i, b = a + step;
        // The last piece ends on the caller's point itself, so trigonometric rounding leaves no
        // gap before the next segment.
        const PointD p0 = at(a), p3 = i + 1 == pieces ? end : at(b);
        const PointD d0 = tangent(a), d3 = tangent(b);
        CubicTo({p0.x + k * d0.x, p0.y + k * d0.y}, {p3.x - k * d3.x, p3.y - k * d3.y}, p3);
    }
}

void Path::AddRectangle(const RectD& r)
{
    // Ends an open figure without closing it, so the rectangle is not joined to it by a line.
    StartFigure();
    MoveTo({r.x, r.y});
    LineTo({r.x + r.width, r.y});
    LineTo({r.x + r.width, r.y + r.height});
    LineTo({r.x, r.y + r.height});
    CloseFigure();
}

void Path::AddEllipse(const RectD& r)
{
    StartFigure();
    AddArc(r, 0, 360);
    CloseFigure();
}

void Path::AddPolygon(const std::vector<PointD>& points)
{
    // Returning before StartFigure means an empty list leaves an open figure open.
    if (points.empty()) return;
    StartFigure();
    MoveTo(points[0]);
    for (size_t i = 1; i < points.size(); ++i) LineTo(points[i]);
    CloseFigure();
}

void Path::Append(const Path& other, bool connect)
{
    for (size_t i = 0; i < other.m_points.size(); ++i) {
        uint8_t type = other.m_types[i];
        // To connect, the other path's first start point turns into a line from the current point.
        // Only the type bits change; close and marker flags carry over.
        if (i == 0 && connect && HasCurrentPoint() && (type & kPathTypeMask) == kPathStart)
            type = static_cast<uint8_t>((type & ~kPathTypeMask) | kPathLine);
        AddPoint(other.m_points[i], type);
    }
    // The end of this path is now the other's end, so its open or finished state is taken over as
    // well. An empty path changes neither points nor state.
    if (!other.m_points.empty()) m_newFigure = other.m_newFigure;
}

void Path::Transform(const Matrix& matrix)
{
    // Moving the control points is enough: an affine map of a Bézier curve is the curve of the
    // mapped points.
    for (PointD& p : m_points) p = matrix.Apply(p);
}

void Path::Reset()
{
    m_points.clear();
    m_types.clear();
    m_newFigure = true;
}

void Path::SetData(std::vector<PointD> points, std::vector<uint8_t> types)
{
    m_points = std::move(points);
    m_types = std::move(types);
    // Both arrays must have equal length, as Flatten and Append index them together. Missing types
    // become lines and surplus ones are dropped.
    m_types.resize(m_points.size(), kPathLine);
    m_newFigure = m_types.empty() || (m_types.back() & kPathCloseSubpath) != 0;
}

std::vector<Polygon> Path::Flatten(const Matrix& matrix, double tolerance) const
{
    std::vector<Polygon> polygons;
    // A floor for zero or negative tolerances, which would break the division in the step count.
    tolerance = std::max(tolerance, 1e-3);
    for (size_t i = 0; i < m_points.size(); ++i) {
        const uint8_t kind = m_types[i] & kPathTypeMask;
        const PointD p = matrix.Apply(m_points[i]);
        // Points that follow a closed figure open a new polygon even when their type is not a
        // start.
        if (kind == kPathStart || polygons.empty() || polygons.back().closed) {
            polygons.push_back({});
            polygons.back().points.push_back(p);
        } else if (kind == kPathBezier && i + 2 < m_points.size()) {
            const PointD p0 = polygons.back().points.back();
            const PointD p1 = p, p2 = matrix.Apply(m_points[i + 1]), p3 = matrix.Apply(m_points[i + 2]);
            // Steps from the control polygon's deviation: error ~ d / (8 n^2).
            const double d = std::max(std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y),
                                      std::hypot(p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y));
            // With d = 10 and tolerance 0.1, sqrt(75) is 8.66, so 9 steps. A straight, evenly
            // spaced curve has d = 0 and takes one.
            const int steps =
                std::clamp(static_cast<int>(std::ceil(std::sqrt(0.75 * d / tolerance))), 1, kMaxBezierSteps);
            for (int s = 1; s <= steps; ++s) {
                const double t = static_cast<double>(s) / steps, u = 1 - t;
                polygons.back().points.push_back({u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
                                                  u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y});
            }
            // Leaves i on the curve's end point, so the close test below reads the flag from
            // there, where CloseFigure puts it.
            i += 2;
        } else {
            polygons.back().points.push_back(p);
        }
        if ((m_types[i] & kPathCloseSubpath) != 0 && !polygons.empty()) polygons.back().closed = true;
    }
    return polygons;
}

RectD PolygonBounds(const std::vector<Polygon>& polygons)
{
    double left = std::numeric_limits<double>::max(), top = left;
    double right = std::numeric_limits<double>::lowest(), bottom = right;
    for (const Polygon& polygon : polygons) {
        for (const PointD& p : polygon.points) {
            left = std::min(left, p.x);
            top = std::min(top, p.y);
            right = std::max(right, p.x);
            bottom = std::max(bottom, p.y);
        }
    }
    // Still inverted means no point was seen. A single point instead gives a zero-sized rectangle
    // at its position.
    if (left > right) return {};
    return {left, top, right - left, bottom - top};
}

// Measures the curve itself and not its control points, which may lie far outside; curved edges
// can fall short by about the tolerance of 0.05.
RectD Path::Bounds(const Matrix& matrix) const { return PolygonBounds(Flatten(matrix, 0.05)); }

bool PolygonsContain(const std::vector<Polygon>& polygons, FillRule rule, PointD p)
{
    int winding = 0;
    int crossings = 0;
    for (const Polygon& polygon : polygons) {
        const size_t n = polygon.points.size();
        for (size_t i = 0; i < n; ++i) {
            const PointD a = polygon.points[i], b = polygon.points[(i + 1) % n];
            // Casts a ray to the right and counts the edges that cross p.y. The half-open test
            // counts a vertex shared by two edges once where the outline passes through, and skips
            // horizontal edges, so the division is never by zero. The modulo closes open polygons.
            if ((a.y <= p.y) != (b.y <= p.y)) {
                const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
                if (x > p.x) {
                    ++crossings;
                    winding += b.y > a.y ? 1 : -1;
                }
            }
        }
    }
    // Inside two nested squares of the same direction winding is 2 and crossings is 2, so Winding
    // says inside and Alternate says outside.
    return rule == FillRule::Winding ? winding != 0 : (crossings % 2) != 0;
}

bool Path::Contains(PointD p) const { return PolygonsContain(Flatten(), fillRule, p); }

// ---- boolean operations ----

namespace {

ClipperLib::Paths ToClipper(const std::vector<Polygon>& polygons)
{
    ClipperLib::Paths paths;
    for (const Polygon& polygon : polygons) {
        ClipperLib::Path path;
        for (const PointD& p : polygon.points)
            path.emplace_back(static_cast<ClipperLib::cInt>(std::llround(p.x * kClipScale)),
                              static_cast<ClipperLib::cInt>(std::llround(p.y * kClipScale)));
        // Fewer than three points enclose no area. The rest are rounded to steps of 1/1024, so 0.3
        // becomes 307 and returns as about 0.2998.
        if (path.size() >= 3) paths.push_back(std::move(path));
    }
    return paths;
}

ClipperLib::PolyFillType ToClipper(FillRule rule)
{
    return rule == FillRule::Winding ? ClipperLib::pftNonZero : ClipperLib::pftEvenOdd;
}

}  // namespace

std::vector<Polygon> Combine(const std::vector<Polygon>& a, FillRule ruleA, const std::vector<Polygon>& b,
                             FillRule ruleB, BooleanOp op)
{
    ClipperLib::Paths subject = ToClipper(a);
    ClipperLib::Paths clip = ToClipper(b);
    ClipperLib::PolyFillType subjectFill = ToClipper(ruleA);
    ClipperLib::PolyFillType clipFill = ToClipper(ruleB);
    ClipperLib::ClipType type = ClipperLib::ctIntersection;
    switch (op) {
    case BooleanOp::Intersect: type = ClipperLib::ctIntersection; break;
    case BooleanOp::Union: type = ClipperLib::ctUnion; break;
    case BooleanOp::Xor: type = ClipperLib::ctXor; break;
    case BooleanOp::Exclude: type = ClipperLib::ctDifference; break;
    // The clipper only subtracts clip from subject, so b minus a swaps the operands, each together
    // with its fill rule. For spans a = 0..10 and b = 5..15, Exclude leaves 0..5 and Complement
    // 10..15.
    case BooleanOp::Complement:
        type = ClipperLib::ctDifference;
        std::swap(subject, clip);
        std::swap(subjectFill, clipFill);
        break;
    }
    ClipperLib::Clipper clipper;
    // The last argument passes the rings as closed, whatever the polygons' own closed flags say.
    clipper.AddPaths(subject, ClipperLib::ptSubject, true);
    clipper.AddPaths(clip, ClipperLib::ptClip, true);
    ClipperLib::Paths result;
    clipper.Execute(type, result, subjectFill, clipFill);
    std::vector<Polygon> polygons;
    for (const ClipperLib::Path& path : result) {
        Polygon polygon;
        polygon.closed = true;
        for (const ClipperLib::IntPoint& p : path)
            polygon.points.push_back({static_cast<double>(p.X) / kClipScale, static_cast<double>(p.Y) / kClipScale});
        polygons.push_back(std::move(polygon));
    }
    return polygons;
}

}  // namespace marlevo::vector
