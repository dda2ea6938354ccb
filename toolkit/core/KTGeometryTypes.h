// Plain value types of device-independent drawing: point, size and
// rectangle in double precision. They own nothing and copy by value.
#pragma once

struct CKTSize {
    double cx = 0.0;
    double cy = 0.0;

    CKTSize() = default;
    CKTSize(double width, double height) : cx(width), cy(height) {}

    bool operator==(const CKTSize& other) const = default;
};

// z rides along with every copy, scale and conversion; 2-D routines ignore it.
struct CKTPoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    CKTPoint() = default;
    CKTPoint(double px, double py, double pz = 0.0) : x(px), y(py), z(pz) {}

    // (-1, -1, 0): a path figure that has no start point yet.
    static CKTPoint NoPoint() { return CKTPoint(-1.0, -1.0, 0.0); }
    bool IsNoPoint() const { return *this == NoPoint(); }

    bool operator==(const CKTPoint& other) const = default;
    CKTPoint operator+(const CKTPoint& other) const { return {x + other.x, y + other.y, z + other.z}; }
    CKTPoint operator-(const CKTPoint& other) const { return {x - other.x, y - other.y, z - other.z}; }
    CKTPoint operator*(double factor) const { return {x * factor, y * factor, z * factor}; }
    CKTPoint& operator+=(const CKTPoint& other) { return *this = *this + other; }
    CKTPoint& operator-=(const CKTPoint& other) { return *this = *this - other; }

    // Moves the point away from (or towards) the centre per axis.
    void Scale(const CKTPoint& centre, double fx, double fy, double fz = 1.0);
    double DistanceTo(const CKTPoint& other) const;  // in x and y only
};

// The field order left, right, top, bottom is part of the type: every
// conversion to and from native rectangles relies on it.
struct CKTRect {
    double left = 0.0;
    double right = 0.0;
    double top = 0.0;
    double bottom = 0.0;

    CKTRect() = default;
    CKTRect(double l, double r, double t, double b) : left(l), right(r), top(t), bottom(b) {}
    static CKTRect FromPointSize(const CKTPoint& topLeft, const CKTSize& size);

    double Width() const { return right - left; }
    double Height() const { return bottom - top; }
    CKTSize Size() const { return {Width(), Height()}; }
    CKTPoint TopLeft() const { return {left, top}; }
    CKTPoint BottomRight() const { return {right, bottom}; }
    CKTPoint CenterPoint() const { return {(left + right) / 2.0, (top + bottom) / 2.0}; }

    // All four values 0.
    bool IsNull() const { return left == 0.0 && right == 0.0 && top == 0.0 && bottom == 0.0; }
    // No area: width or height not positive.
    bool IsEmpty() const { return !(right > left) || !(bottom > top); }
    // Edges included.
    bool PtInRect(const CKTPoint& point) const;

    void Offset(double dx, double dy);
    void Inflate(double dx, double dy);
    // Swaps the edges so that left <= right and top <= bottom.
    void Normalize();
    // The smallest rectangle holding both; a null rectangle adds nothing.
    CKTRect UnionWith(const CKTRect& other) const;

    bool operator==(const CKTRect& other) const = default;
};

// False when either radius is 0, also for the centre.
bool IsPointInEllipse(const CKTPoint& point, const CKTPoint& centre, double radiusX, double radiusY);

// Width and height of the axis-aligned box around a size.cx-by-size.cy
// rectangle turned by angle degrees about its corner (the box includes the
// corner). Angle 0 leaves the size alone.
CKTSize GetRotatedBoundsSize(double angle, const CKTSize& size);
