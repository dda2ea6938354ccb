// Regular polygons and stars with n sides around the shape's centre.
#pragma once

#include "toolkit/core/KTShapeGeometry.h"

class CKTShapePolygonGeometry : public CKTShapeGeometry {
    DECLARE_DYNAMIC(CKTShapePolygonGeometry)

public:
    // 0 a plain polygon; 1 a star whose inner radius is relative to the
    // polygon's edge midpoints; other values a star relative to the radii.
    enum StarMode { kPlain = 0, kEdgeRelativeStar = 1 };
    static constexpr int kMinSides = 3;
    static constexpr int kMaxSides = 1000;

    CKTShapePolygonGeometry() = default;
    ~CKTShapePolygonGeometry() override { Destroy(TRUE); }

    // Kept in kMinSides..kMaxSides.
    void SetSides(int sides);
    // Degrees; an odd polygon at 0 has a vertex at the top.
    void SetStartAngle(double degrees);
    // The inner radius is (1 + percent / 100) of the reference; the offset
    // (degrees, kept in 0..360) turns the inner vertices back.
    void SetStarParams(int mode, double innerPercent, double innerAngleOffset);
    void ClearShape() override;

    int GetSides() const { return m_sides; }
    double GetStartAngle() const { return m_startAngle; }
    int GetStarMode() const { return m_starMode; }
    double GetInnerPercent() const { return m_innerPercent; }
    double GetInnerAngleOffset() const { return m_innerAngleOffset; }

protected:
    BOOL BuildPath() override;

private:
    int m_sides = kMinSides;
    double m_startAngle = 0.0;
    int m_starMode = kPlain;
    double m_innerPercent = 0.0;
    double m_innerAngleOffset = 0.0;
};
