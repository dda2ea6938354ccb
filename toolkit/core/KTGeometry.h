// Shapes to fill, outline, clip to or hit-test. Back ends that draw
// polygons ask a geometry for its flattened outline in integer points: one
// run of points per figure, each figure marked open or closed (outlines and
// hit tests use open figures, fills ignore them).
#pragma once

#include <vector>

#include <windows.h>

#include "toolkit/core/KTGeometryTypes.h"
#include "toolkit/core/KTGraphicsResource.h"
#include "toolkit/core/KTPointsArray.h"
#include "toolkit/core/KTTransformMatrix.h"

class CDC;

struct CKTRoundedRect {
    CKTRect rect;
    double radiusX = 0.0;
    double radiusY = 0.0;
};

struct CKTEllipse {
    CKTPoint centre;
    double radiusX = 0.0;
    double radiusY = 0.0;
};

struct KTFlattenedOutline {
    std::vector<POINT> points;
    std::vector<int> counts;   // points per figure
    std::vector<BOOL> closed;  // per figure
    void Clear();
    // Appends the points as one figure; nothing for no points.
    void AddFigure(const std::vector<POINT>& figure, BOOL isClosed);
};

class CKTGeometry : public CKTGraphicsResource {
    DECLARE_DYNAMIC(CKTGeometry)

public:
    void Destroy(BOOL unregister) override;
    // As the geometry's manager measures it; the null rectangle without one.
    virtual CKTRect GetBounds() const;
    // Appends this geometry's figures. FALSE (and nothing appended) when a
    // coordinate is not finite or out of the device range.
    virtual BOOL GetFlattenedPoints(KTFlattenedOutline& outline) const = 0;
    virtual void ScaleAround(double fx, double fy, const CKTPoint& centre) = 0;

    // The flattened outline, converted from logical to device units of the
    // DC when toDevice is set and a DC is given.
    BOOL GetFlattenedPointsForDC(KTFlattenedOutline& outline, BOOL toDevice, const CDC* dc) const;

    BOOL IsWindingFill() const { return m_windingFill; }
    void SetWindingFill(BOOL winding) { m_windingFill = winding; }

    // Applied by the back end to the native geometry when it holds values;
    // a change releases the native geometry.
    const CKTTransformMatrix& GetTransform() const { return m_transform; }
    void SetTransform(const CKTTransformMatrix& transform);
    BOOL HasTransform() const { return m_transform.GetValueCount() > 0 ? TRUE : FALSE; }

private:
    BOOL m_windingFill = TRUE;
    CKTTransformMatrix m_transform;
};

class CKTRectangleGeometry : public CKTGeometry {
    DECLARE_DYNAMIC(CKTRectangleGeometry)

public:
    explicit CKTRectangleGeometry(const CKTRect& rect = {}) : m_rect(rect) {}
    ~CKTRectangleGeometry() override { Destroy(TRUE); }
    BOOL IsEmpty() const override;
    BOOL GetFlattenedPoints(KTFlattenedOutline& outline) const override;
    void ScaleAround(double fx, double fy, const CKTPoint& centre) override;
    const CKTRect& GetRect() const { return m_rect; }

private:
    CKTRect m_rect;
};

class CKTRoundedRectangleGeometry : public CKTGeometry {
    DECLARE_DYNAMIC(CKTRoundedRectangleGeometry)

public:
    explicit CKTRoundedRectangleGeometry(const CKTRoundedRect& rect = {}) : m_rect(rect) {}
    ~CKTRoundedRectangleGeometry() override { Destroy(TRUE); }
    BOOL IsEmpty() const override;
    BOOL GetFlattenedPoints(KTFlattenedOutline& outline) const override;
    void ScaleAround(double fx, double fy, const CKTPoint& centre) override;
    const CKTRoundedRect& GetRoundedRect() const { return m_rect; }

private:
    CKTRoundedRect m_rect;
};

class CKTEllipseGeometry : public CKTGeometry {
    DECLARE_DYNAMIC(CKTEllipseGeometry)

public:
    explicit CKTEllipseGeometry(const CKTEllipse& ellipse = {}) : m_ellipse(ellipse) {}
    ~CKTEllipseGeometry() override { Destroy(TRUE); }
    BOOL IsEmpty() const override;
    BOOL GetFlattenedPoints(KTFlattenedOutline& outline) const override;
    void ScaleAround(double fx, double fy, const CKTPoint& centre) override;
    const CKTEllipse& GetEllipse() const { return m_ellipse; }

private:
    CKTEllipse m_ellipse;
};

class CKTPolygonGeometry : public CKTGeometry {
    DECLARE_DYNAMIC(CKTPolygonGeometry)

public:
    CKTPolygonGeometry() = default;
    ~CKTPolygonGeometry() override { Destroy(TRUE); }
    BOOL IsEmpty() const override;
    BOOL GetFlattenedPoints(KTFlattenedOutline& outline) const override;
    void ScaleAround(double fx, double fy, const CKTPoint& centre) override;
    // curve: the back ends draw the points as a smooth curve through them.
    void SetPoints(const CKTPointsArray& points, BOOL closed, BOOL curve = FALSE);
    void ClearPoints();
    BOOL IsCurve() const { return m_curve; }
    const CKTPointsArray& GetPoints() const { return m_points; }
    BOOL IsClosed() const { return m_closed; }

private:
    CKTPointsArray m_points;
    BOOL m_closed = TRUE;
    BOOL m_curve = FALSE;
};

// Members are not owned. A group never contains itself, directly or
// through other groups: such an addition is refused, so every walk over
// the members ends.
class CKTGeometryGroup : public CKTGeometry {
    DECLARE_DYNAMIC(CKTGeometryGroup)

public:
    CKTGeometryGroup() = default;
    // Releases only the group's own native object: members are not owned
    // and may be gone already.
    ~CKTGeometryGroup() override { CKTGeometry::Destroy(TRUE); }
    void Destroy(BOOL unregister) override;
    BOOL GetFlattenedPoints(KTFlattenedOutline& outline) const override;
    void ScaleAround(double fx, double fy, const CKTPoint& centre) override;
    // FALSE (nothing added) for null and for a geometry that is or holds this group.
    BOOL AddGeometry(CKTGeometry* geometry);
    void Clear();
    // Whether the geometry is a member, or a member of a member group.
    BOOL Contains(const CKTGeometry* geometry) const;
    std::size_t GetMemberCount() const { return m_members.size(); }
    CKTGeometry* GetMember(std::size_t index) const { return m_members[index]; }

private:
    std::vector<CKTGeometry*> m_members;
};

// c + (p - c) scaled per axis; z unchanged.
CKTPoint ScalePointAround(const CKTPoint& point, double fx, double fy, const CKTPoint& centre);
