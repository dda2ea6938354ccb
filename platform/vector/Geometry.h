// The 2-D vector core shared by the graphics facades (GDI+ now, others later):
// affine matrices, paths of lines, cubic Béziers and elliptic arcs, their
// flattening, bounds and containment, and boolean operations on flattened
// polygons. Plain values, no drawing; usable from any thread.
#pragma once

#include <cstdint>
#include <vector>

namespace marlevo::vector {

struct PointD {
    double x = 0;
    double y = 0;
};

struct RectD {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy.
class Matrix {
public:
    Matrix() = default;
    Matrix(double m11, double m12, double m21, double m22, double dx, double dy)
        : m11(m11), m12(m12), m21(m21), m22(m22), dx(dx), dy(dy)
    {
    }

    // Prepend: the other matrix applies first; append: it applies after this one.
    void Multiply(const Matrix& other, bool append);
    void Translate(double x, double y, bool append);
    void Scale(double sx, double sy, bool append);
    void Rotate(double degrees, bool append);  // clockwise on a y-down screen
    void Shear(double sx, double sy, bool append);
    bool Invert();
    bool IsIdentity() const;
    bool IsInvertible() const;
    PointD Apply(PointD p) const;
    PointD ApplyVector(PointD v) const;

    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
};

enum class FillRule { Alternate, Winding };

// Point types of a path, as the GDI+ path data reports them.
enum : uint8_t {
    kPathStart = 0,
    kPathLine = 1,
    kPathBezier = 3,
    kPathTypeMask = 0x07,
    kPathDashMode = 0x10,
    kPathMarker = 0x20,
    kPathCloseSubpath = 0x80,
};

// A flattened figure.
struct Polygon {
    std::vector<PointD> points;
    bool closed = false;
};

class Path {
public:
    // Figures: a point after a closed figure, or after StartFigure, starts a new one.
    void StartFigure() { m_newFigure = true; }
    void MoveTo(PointD p);
    void LineTo(PointD p);
    void CubicTo(PointD c1, PointD c2, PointD end);
    void CloseFigure();
    // Arc of the ellipse in the rectangle: start and sweep in degrees,
    // clockwise from the x axis, angles measured to the point on the ellipse.
    // Joined to an open figure by a line.
    void AddArc(const RectD& ellipse, double startDegrees, double sweepDegrees);
    // Arc from the current point to the end, in the end-point form (radii,
    // rotation in degrees, large-arc and sweep flags); a line for zero radii.
    void ArcTo(double rx, double ry, double rotationDegrees, bool largeArc, bool sweep, PointD end);
    void AddRectangle(const RectD& rect);
    void AddEllipse(const RectD& rect);
    void AddPolygon(const std::vector<PointD>& points);
    // The other path's figures; with connect, its first figure continues the open figure here.
    void Append(const Path& other, bool connect);
    void Transform(const Matrix& matrix);
    void Reset();

    FillRule fillRule = FillRule::Alternate;
    const std::vector<PointD>& Points() const { return m_points; }
    const std::vector<uint8_t>& Types() const { return m_types; }
    void SetData(std::vector<PointD> points, std::vector<uint8_t> types);
    bool Empty() const { return m_points.empty(); }
    bool HasCurrentPoint() const { return !m_points.empty() && !m_newFigure; }
    PointD CurrentPoint() const { return m_points.back(); }

    // Polygons of the figures after the matrix, curves within the tolerance (in output units).
    std::vector<Polygon> Flatten(const Matrix& matrix = Matrix(), double tolerance = 0.1) const;
    // Bounds of the flattened path after the matrix; zero when empty.
    RectD Bounds(const Matrix& matrix = Matrix()) const;
    bool Contains(PointD p) const;

private:
    void AddPoint(PointD p, uint8_t type);
    std::vector<PointD> m_points;
    std::vector<uint8_t> m_types;
    bool m_newFigure = true;
};

// Fill coverage test of polygons under a rule.
bool PolygonsContain(const std::vector<Polygon>& polygons, FillRule rule, PointD p);

enum class BooleanOp { Intersect, Union, Xor, Exclude, Complement };
// a op b on filled polygons (each under its rule); the result is in
// alternate/winding-neutral form (outer rings and holes).
std::vector<Polygon> Combine(const std::vector<Polygon>& a, FillRule ruleA, const std::vector<Polygon>& b,
                             FillRule ruleB, BooleanOp op);
RectD PolygonBounds(const std::vector<Polygon>& polygons);

}  // namespace marlevo::vector
