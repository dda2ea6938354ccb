// Path geometry: a start point and line, cubic Bezier and elliptic-arc
// segments, each starting where the previous one ended. The path owns its
// segments.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "toolkit/core/KTGeometry.h"

class CKTSegment : public CObject {
    DECLARE_DYNAMIC(CKTSegment)

public:
    CKTSegment() = default;
    virtual std::unique_ptr<CKTSegment> Clone() const = 0;
    virtual void ScaleAround(double fx, double fy, const CKTPoint& centre) = 0;
    virtual CKTPoint GetEndPoint() const = 0;
    // Appends the segment's points after from (which is already there).
    virtual BOOL Flatten(const CKTPoint& from, std::vector<POINT>& figure) const = 0;
    // Every stored point, control points included, in path order.
    virtual void VisitPoints(const std::function<void(CKTPoint&)>& visit) = 0;
    // Whether every coordinate and radius is a finite number.
    virtual BOOL IsFinite() const = 0;
};

class CKTLineSegment : public CKTSegment {
    DECLARE_DYNAMIC(CKTLineSegment)

public:
    explicit CKTLineSegment(const CKTPoint& end) : m_end(end) {}
    std::unique_ptr<CKTSegment> Clone() const override;
    void ScaleAround(double fx, double fy, const CKTPoint& centre) override;
    CKTPoint GetEndPoint() const override { return m_end; }
    BOOL Flatten(const CKTPoint& from, std::vector<POINT>& figure) const override;
    void VisitPoints(const std::function<void(CKTPoint&)>& visit) override;
    BOOL IsFinite() const override;

private:
    CKTPoint m_end;
};

class CKTBezierSegment : public CKTSegment {
    DECLARE_DYNAMIC(CKTBezierSegment)

public:
    CKTBezierSegment(const CKTPoint& control1, const CKTPoint& control2, const CKTPoint& end)
        : m_control1(control1), m_control2(control2), m_end(end) {}
    std::unique_ptr<CKTSegment> Clone() const override;
    void ScaleAround(double fx, double fy, const CKTPoint& centre) override;
    CKTPoint GetEndPoint() const override { return m_end; }
    BOOL Flatten(const CKTPoint& from, std::vector<POINT>& figure) const override;
    void VisitPoints(const std::function<void(CKTPoint&)>& visit) override;
    BOOL IsFinite() const override;
    const CKTPoint& GetControl1() const { return m_control1; }
    const CKTPoint& GetControl2() const { return m_control2; }

private:
    CKTPoint m_control1;
    CKTPoint m_control2;
    CKTPoint m_end;
};

class CKTArcSegment : public CKTSegment {
    DECLARE_DYNAMIC(CKTArcSegment)

public:
    // Negative radii become 0 (a straight line when flattened).
    CKTArcSegment(const CKTPoint& end, double radiusX, double radiusY, BOOL clockwise, BOOL largeArc,
                  double rotationDeg);
    std::unique_ptr<CKTSegment> Clone() const override;
    void ScaleAround(double fx, double fy, const CKTPoint& centre) override;
    CKTPoint GetEndPoint() const override { return m_end; }
    BOOL Flatten(const CKTPoint& from, std::vector<POINT>& figure) const override;
    void VisitPoints(const std::function<void(CKTPoint&)>& visit) override;
    BOOL IsFinite() const override;
    double GetRadiusX() const { return m_radiusX; }
    double GetRadiusY() const { return m_radiusY; }
    BOOL IsClockwise() const { return m_clockwise; }
    BOOL IsLargeArc() const { return m_largeArc; }
    double GetRotation() const { return m_rotation; }

private:
    CKTPoint m_end;
    double m_radiusX;
    double m_radiusY;
    BOOL m_clockwise;
    BOOL m_largeArc;
    double m_rotation;
};

class CKTComplexGeometry : public CKTGeometry {
    DECLARE_DYNAMIC(CKTComplexGeometry)

public:
    CKTComplexGeometry() = default;
    // A start given here counts as set, whatever its value.
    CKTComplexGeometry(const CKTPoint& start, BOOL closed) : m_start(start), m_startSet(TRUE), m_closed(closed) {}
    ~CKTComplexGeometry() override { Destroy(TRUE); }

    BOOL IsEmpty() const override;
    BOOL HasNoSegments() const { return m_segments.empty(); }
    std::size_t GetSegmentCount() const { return m_segments.size(); }
    const CKTSegment& GetSegment(std::size_t index) const { return *m_segments[index]; }
    CKTSegment& GetSegment(std::size_t index) { return *m_segments[index]; }
    // Whether the start point and every segment hold finite numbers only.
    BOOL IsFinite() const;
    BOOL IsStartSet() const;
    const CKTPoint& GetStart() const { return m_start; }
    void SetStart(const CKTPoint& start)
    {
        m_start = start;
        m_startSet = TRUE;
    }
    void SetClosed(BOOL closed) { m_closed = closed; }
    BOOL IsClosed() const { return m_closed; }

    // Ignored while the start point is unset.
    void AddLine(const CKTPoint& end);
    void AddBezier(const CKTPoint& control1, const CKTPoint& control2, const CKTPoint& end);
    void AddArc(const CKTPoint& end, const CKTSize& radii, BOOL clockwise, BOOL largeArc, double rotationDeg);
    // Takes the first point as the start when none is set; as Beziers, the
    // points after it go in groups of three, a short last group repeating
    // its last point.
    void AddPoints(const CKTPointsArray& points, BOOL asBeziers);
    void Clear();
    void CopyFrom(const CKTComplexGeometry& other);

    BOOL GetFlattenedPoints(KTFlattenedOutline& outline) const override;
    void ScaleAround(double fx, double fy, const CKTPoint& centre) override;

protected:
    // Drops the segments only; the start point and closed flag stay.
    void RemoveSegments() { m_segments.clear(); }

private:
    void Append(std::unique_ptr<CKTSegment> segment);

    CKTPoint m_start{-1, -1, 0};
    BOOL m_startSet = FALSE;  // recorded, so that any point, (-1, -1) included, can start a figure
    std::vector<std::unique_ptr<CKTSegment>> m_segments;
    BOOL m_closed = TRUE;
};
