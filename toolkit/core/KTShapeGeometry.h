// A path geometry computed from a centre, radii and a rotation angle. Every
// setter that changes a parameter drops the built path; the path is built
// again (BuildShape) when the shape is next drawn, flattened or measured.
// Back ends that walk the segments call BuildShape first.
#pragma once

#include "toolkit/core/KTComplexGeometry.h"

class CKTShapeGeometry : public CKTComplexGeometry {
    DECLARE_DYNAMIC(CKTShapeGeometry)

public:
    CKTShapeGeometry() = default;

    // Drops the segments as well as the native objects.
    void ReleaseBackEnd() override;
    BOOL IsEmpty() const override;
    BOOL GetFlattenedPoints(KTFlattenedOutline& outline) const override;
    // The centre moves, the radii scale, and a built path scales with them.
    void ScaleAround(double fx, double fy, const CKTPoint& centre) override;

    // TRUE at once when the path is built; FALSE when nothing can be built.
    BOOL BuildShape();
    // The start point, then every line end and every Bezier's three points
    // in path order; empty (FALSE) when the path holds an arc.
    BOOL GetShapePoints(CKTPointsArray& points) const;

    void SetCenter(const CKTPoint& centre);
    void SetRadius(const CKTSize& radius);
    // Kept in 0..360.
    void SetAngle(double degrees);
    virtual void ClearShape();

    const CKTPoint& GetCenter() const { return m_center; }
    const CKTSize& GetRadius() const { return m_radius; }
    double GetAngle() const { return m_angle; }

protected:
    // Adds the shape's segments to the empty path; FALSE when it adds none.
    virtual BOOL BuildPath() = 0;
    // Adds the closing line of an open path, then turns the path.
    BOOL FinishPath(BOOL closeWithLine);
    template <typename T>
    void SetParameter(T& field, const T& value)
    {
        if (field == value) return;
        field = value;
        ReleaseBackEnd();
    }

private:
    // Turns the start point and the line and Bezier points about the centre
    // by the angle; arcs stay.
    void RotatePath();
    // Builds the path of a shape read through a const reference: the path
    // is a cache of the parameters.
    void EnsureBuilt() const;

    CKTPoint m_center;
    CKTSize m_radius;
    double m_angle = 0.0;
    bool m_building = false;
};
