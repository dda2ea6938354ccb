// A star whose inner vertices lie at a share of the distance from the
// centre to the matching polygon's edge midpoints.
#pragma once

#include "toolkit/core/KTShapePolygonGeometry.h"

class CKTShapeStarGeometry : public CKTShapePolygonGeometry {
    DECLARE_DYNAMIC(CKTShapeStarGeometry)

public:
    static constexpr double kDefaultInnerPercent = 50.0;

    CKTShapeStarGeometry();
    ~CKTShapeStarGeometry() override { Destroy(TRUE); }

    // Clamped to 1..99: the inner vertices at (1 - percent / 100) of the
    // edge-midpoint distance.
    void SetInnerRadiusPercent(double percent);
    void ClearShape() override;
    double GetInnerRadiusPercent() const { return m_innerRadiusPercent; }

protected:
    BOOL BuildPath() override;

private:
    double m_innerRadiusPercent = kDefaultInnerPercent;
};
