// A smooth curve through a list of points, stored as a chain of cubic
// Bezier segments: P0, then (control 1, control 2, end) per segment.
#pragma once

#include "toolkit/core/KTGeometry.h"

class CKTSplineGeometry : public CKTGeometry {
    DECLARE_DYNAMIC(CKTSplineGeometry)

public:
    // Kind 0 shapes the curve by tension, bias and continuity; other kinds
    // weight the tangents by the distances between neighbouring points.
    enum Kind { kTensionBiasContinuity = 0, kDistanceWeighted = 1 };

    CKTSplineGeometry() = default;
    ~CKTSplineGeometry() override { Destroy(TRUE); }

    BOOL IsEmpty() const override;
    // One figure of the flattened Bezier chain, open or closed as the
    // spline is; a short last group is ignored.
    BOOL GetFlattenedPoints(KTFlattenedOutline& outline) const override;
    void ScaleAround(double fx, double fy, const CKTPoint& centre) override;

    // Fewer than 3 through-points leave the spline empty. For a closed
    // curve the last point repeats the first. Tension, bias and continuity
    // are clamped to -1..1.
    void SetPoints(const CKTPointsArray& points, int kind = kTensionBiasContinuity, BOOL closed = TRUE,
                   double tension = 0.0, double bias = 0.0, double continuity = 0.0);
    void ClearPoints();

    const CKTPointsArray& GetPoints() const { return m_points; }
    BOOL IsClosed() const { return m_closed; }
    int GetCurve() const { return m_curve; }

private:
    CKTPointsArray m_points;  // the Bezier chain
    BOOL m_closed = TRUE;
    int m_curve = 0;
};
