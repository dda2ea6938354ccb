// A 2-D affine transform as the brushes and geometries carry it: up to six
// values m11, m12, m21, m22, dx, dy (missing trailing values count as 0),
// a centre, and whether the translation is a fraction of the shape's size.
#pragma once

#include <initializer_list>

#include "platform/base/Types.h"
#include "toolkit/core/KTGeometryTypes.h"

class CKTTransformMatrix {
public:
    CKTTransformMatrix() = default;

    void SetRotation(double angleDeg, double centreX, double centreY);
    // sy = 0 stands for sy = sx; the centre is kept.
    void SetScale(double sx, double sy);
    void SetSkewX(double angleDeg);
    void SetSkewY(double angleDeg);
    // A translation with 0 < |d| <= 1 in either axis is relative to the shape's size.
    void SetTranslation(double dx, double dy);

    // Appends one value after those stored (a matrix read value by value);
    // values past the sixth are dropped.
    void AppendValue(double value);

    // Value i of m11, m12, m21, m22, dx, dy; 0 when not stored.
    double GetValue(int index) const;
    INT_PTR GetValueCount() const { return static_cast<INT_PTR>(m_valueCount); }
    // The unset centre (CKTPoint::NoPoint) means the centre of the transformed area.
    const CKTPoint& GetCentre() const { return m_centre; }
    void SetCentre(const CKTPoint& centre) { m_centre = centre; }
    BOOL IsRelativeTranslation() const { return m_relativeTranslation; }

    bool operator==(const CKTTransformMatrix& other) const = default;

private:
    static constexpr int kMaxValues = 6;
    void SetValues(std::initializer_list<double> values);

    double m_values[kMaxValues] = {};
    int m_valueCount = 0;
    CKTPoint m_centre = CKTPoint::NoPoint();
    BOOL m_relativeTranslation = FALSE;
};
