// The world transform of the GDI back end. The back end keeps the matrix
// itself and maps what it is asked to draw into device coordinates before
// any GDI call, in floating point, so that a scaled drawing keeps its
// sub-pixel detail (the draw manager's anti-aliased routines and the
// regions built from outlines work in device units only).
#pragma once

#include <memory>
#include <vector>

#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTTransformMatrix.h"

// Row-vector affine matrix: x' = x m11 + y m21 + dx, y' = x m12 + y m22 + dy.
struct KTGdiMatrix {
    double m11 = 1.0, m12 = 0.0, m21 = 0.0, m22 = 1.0, dx = 0.0, dy = 0.0;

    // An empty matrix (no values) is the identity.
    static KTGdiMatrix From(const CKTTransformMatrix& matrix);
    static KTGdiMatrix Translation(double x, double y);
    static KTGdiMatrix Scaling(double sx, double sy);
    // Clockwise on the screen for a positive angle.
    static KTGdiMatrix Rotation(double degrees);

    // This matrix applied first, then outer.
    KTGdiMatrix Then(const KTGdiMatrix& outer) const;
    CKTPoint Map(const CKTPoint& point) const;
    // The bounds of the mapped corners.
    CKTRect MapBounds(const CKTRect& rect) const;
    bool IsIdentity() const;
    // No rotation or skew: rectangles stay rectangles.
    bool IsAxisAligned() const { return m12 == 0.0 && m21 == 0.0; }
    // Rotation and uniform scale, without mirroring.
    bool IsSimilarity() const;
    double Determinant() const { return m11 * m22 - m12 * m21; }
    // How a length (a pen width, a font size) grows.
    double LengthScale() const;
    // The rotation angle of a similarity, in degrees.
    double RotationDegrees() const;
};

// A copy of a geometry in device coordinates. Group members are copied
// and owned here; the copy lives as long as this object.
class KTGdiTransformedGeometry {
public:
    KTGdiTransformedGeometry(const CKTGeometry& geometry, const KTGdiMatrix& matrix);
    KTGdiTransformedGeometry(const KTGdiTransformedGeometry&) = delete;
    KTGdiTransformedGeometry& operator=(const KTGdiTransformedGeometry&) = delete;

    // Null when the geometry is of a kind not known here or not finite.
    CKTGeometry* Get() const { return m_root; }

private:
    CKTGeometry* Build(const CKTGeometry& geometry, const KTGdiMatrix& matrix);
    CKTGeometry* Keep(std::unique_ptr<CKTGeometry> geometry);

    std::vector<std::unique_ptr<CKTGeometry>> m_parts;  // every copy made, members included
    CKTGeometry* m_root = nullptr;
};
