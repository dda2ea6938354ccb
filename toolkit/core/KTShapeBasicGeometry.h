// Rectangle, ellipse, rhombus, triangle, parallelogram, trapezoid and
// cross shapes; the percent parameter moves the triangle's apex, slants
// the parallelogram, narrows the trapezoid's top and sets the cross's arm
// width.
#pragma once

#include "toolkit/core/KTShapeGeometry.h"

class CKTShapeBasicGeometry : public CKTShapeGeometry {
    DECLARE_DYNAMIC(CKTShapeBasicGeometry)

public:
    enum Kind { kRectangle = 0, kEllipse = 1, kRhombus = 2, kTriangle = 3, kParallelogram = 4, kTrapezoid = 5, kCross = 6 };

    CKTShapeBasicGeometry() = default;
    ~CKTShapeBasicGeometry() override { Destroy(TRUE); }

    void SetCount(int kind);
    // Clamped to 0..100.
    void SetShapePercentParameter(double percent);
    void ClearShape() override;

    int GetKind() const { return m_kind; }
    double GetPercent() const { return m_percent; }

protected:
    BOOL BuildPath() override;

private:
    void AddEllipse(const CKTPoint& c, double rx, double ry);

    int m_kind = kRectangle;
    double m_percent = 0.0;
};
