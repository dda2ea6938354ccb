// Geometries of the 2-D drawing library: rectangles, rounded rectangles,
// ellipses, groups, transformed geometries and paths written through a sink;
// their bounds, point containment, areas and boolean combinations.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "platform/d2d/D2DGeometry.h"

namespace marlevo::d2d {

namespace {

// The comparison is false for zero, negative values and NaN alike, so all of them give the default
// and the flattening never receives a useless tolerance.
double ToleranceOf(FLOAT tolerance) { return tolerance > 0 ? double(tolerance) : D2D1_DEFAULT_FLATTENING_TOLERANCE; }

vector::FillRule RuleOf(D2D1_FILL_MODE mode)
{
    return mode == D2D1_FILL_MODE_WINDING ? vector::FillRule::Winding : vector::FillRule::Alternate;
}

// Projects p onto the line through a and b, with t as the position along it, and clamps t to the
// segment. From (0, 0) to (10, 0), the point (5, 3) has t = 0.5 and distance 3, while (14, 3) has
// t = 1.4, clamped to 1, and distance 5.
double DistanceToSegment(vector::PointD p, vector::PointD a, vector::PointD b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // If a and b coincide there is no direction to project on, and t = 0 measures the distance to
    // that one point without dividing by zero.
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Every polygon is treated as closed: the remainder joins its last point to its first. A polygon
// without points skips the inner loop, so the remainder by zero is never evaluated.
bool NearAnEdge(const std::vector<vector::Polygon>& polygons, vector::PointD p, double tolerance)
{
    for (const vector::Polygon& polygon : polygons) {
        const size_t n = polygon.points.size();
        for (size_t i = 0; i < n; ++i) {
            if (DistanceToSegment(p, polygon.points[i], polygon.points[(i + 1) % n]) <= tolerance) return true;
        }
    }
    return false;
}

// The shoelace formula: the sum of cross products is twice the area. The square (0, 0), (10, 0),
// (10, 10), (0, 10) sums to 200 and gives 100; the same points in reverse give -100. GeometryArea
// needs that sign to subtract holes.
double SignedArea(const vector::Polygon& polygon)
{
    double twice = 0;
    const size_t n = polygon.points.size();
    for (size_t i = 0; i < n; ++i) {
        const vector::PointD& a = polygon.points[i];
        const vector::PointD& b = polygon.points[(i + 1) % n];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

vector::BooleanOp OpOf(D2D1_COMBINE_MODE mode)
{
    switch (mode) {
    case D2D1_COMBINE_MODE_INTERSECT: return vector::BooleanOp::Intersect;
    case D2D1_COMBINE_MODE_XOR: return vector::BooleanOp::Xor;
    case D2D1_COMBINE_MODE_EXCLUDE: return vector::BooleanOp::Exclude;
    // GeometryCombine has already refused modes outside the enumeration, so in practice this is
    // the union.
    default: return vector::BooleanOp::Union;
    }
}

// Sends finished polygons to the caller's sink as closed, filled figures of straight lines. The
// sink is not closed here, so the caller can add further figures and has to close it.
void WritePolygons(const std::vector<vector::Polygon>& polygons, ID2D1SimplifiedGeometrySink* sink)
{
    // The fill mode has to be set before the first figure begins. With the alternate rule a ring
    // inside another is a hole whichever way it turns.
    sink->SetFillMode(D2D1_FILL_MODE_ALTERNATE);
    for (const vector::Polygon& polygon : polygons) {
        // Fewer than three points enclose no area.
        if (polygon.points.size() < 3) continue;
        sink->BeginFigure({FLOAT(polygon.points[0].x), FLOAT(polygon.points[0].y)}, D2D1_FIGURE_BEGIN_FILLED);
        std::vector<D2D1_POINT_2F> rest;
        // The first point already went to BeginFigure, so the lines start at index 1. The closing
        // edge comes from EndFigure, and the first point is not repeated.
        for (size_t i = 1; i < polygon.points.size(); ++i)
            rest.push_back({FLOAT(polygon.points[i].x), FLOAT(polygon.points[i].y)});
        sink->AddLines(rest.data(), UINT32(rest.size()));
        sink->EndFigure(D2D1_FIGURE_END_CLOSED);
    }
}

}  // namespace

// ---- shared geometry operations ----

HRESULT GeometryBounds(const GeometryShape& shape, const D2D1_MATRIX_3X2_F* world, D2D1_RECT_F* bounds)
{
    if (bounds == nullptr) return E_INVALIDARG;
    const Outline outline = shape.Shape();
    // Bounds are taken from the stroked outline, while containment, area and combining use the
    // filled one.
    if (outline.stroked.Empty()) {
        // An empty geometry has inverted infinite bounds.
        *bounds = {INFINITY, INFINITY, -INFINITY, -INFINITY};
        return S_OK;
    }
    // The transform goes into the measurement and is not applied to the finished box: the box
    // around a rotated box would usually be larger than the shape needs.
    const vector::RectD r = outline.stroked.Bounds(world != nullptr ? ToMatrix(*world) : vector::Matrix());
    *bounds = {FLOAT(r.x), FLOAT(r.y), FLOAT(r.x + r.width), FLOAT(r.y + r.height)};
    return S_OK;
}

// The shape is taken into world space and the point is used as given, so both the point and the
// tolerance are in world units. A point just outside still counts as contained if an edge is
// within the tolerance.
HRESULT GeometryContains(const GeometryShape& shape, D2D1_POINT_2F point, const D2D1_MATRIX_3X2_F* world,
                         FLOAT tolerance, BOOL* contains)
{
    if (contains == nullptr) return E_INVALIDARG;
    const Outline outline = shape.Shape();
    const double within = ToleranceOf(tolerance);
    // Curves are flattened four times finer than the tolerance, so that their error uses up only a
    // small part of it. A tolerance of 1 flattens at 0.25 and accepts points up to 1 from an edge.
    const auto polygons = outline.filled.Flatten(world != nullptr ? ToMatrix(*world) : vector::Matrix(), within / 4);
    const vector::PointD p = ToPoint(point);
    *contains = vector::PolygonsContain(polygons, outline.filled.fillRule, p) || NearAnEdge(polygons, p, within);
    return S_OK;
}

// The result is in this shape's own space: only the input geometry is transformed, and each side
// keeps its own fill rule. Curves arrive in the sink as lines, because both sides are flattened
// first.
HRESULT GeometryCombine(const GeometryShape& shape, ID2D1Geometry* input, D2D1_COMBINE_MODE mode,
                        const D2D1_MATRIX_3X2_F* inputTransform, FLOAT tolerance, ID2D1SimplifiedGeometrySink* sink)
{
    // ShapeOf gives null for a null input as well as for a foreign one, so a single check covers
    // both.
    const GeometryShape* other = ShapeOf(input);
    if (other == nullptr || sink == nullptr || mode < D2D1_COMBINE_MODE_UNION || mode > D2D1_COMBINE_MODE_EXCLUDE)
        return E_INVALIDARG;
    const double within = ToleranceOf(tolerance);
    const Outline a = shape.Shape();
    const Outline b = other->Shape();
    const auto polygonsA = a.filled.Flatten(vector::Matrix(), within);
    const auto polygonsB =
        b.filled.Flatten(inputTransform != nullptr ? ToMatrix(*inputTransform) : vector::Matrix(), within);
    WritePolygons(vector::Combine(polygonsA, a.filled.fillRule, polygonsB, b.filled.fillRule, OpOf(mode)), sink);
    return S_OK;
}

// The flattening is done in world space, so a transform that doubles both axes gives four times
// the area. A square of 10 by 10 with a hole of 4 by 4 sums to 100 - 16 = 84. The absolute value
// at the end makes the result independent of which way the outer rings turn.
HRESULT GeometryArea(const GeometryShape& shape, const D2D1_MATRIX_3X2_F* world, FLOAT tolerance, FLOAT* area)
{
    if (area == nullptr) return E_INVALIDARG;
    const Outline outline = shape.Shape();
    const auto polygons =
        outline.filled.Flatten(world != nullptr ? ToMatrix(*world) : vector::Matrix(), ToleranceOf(tolerance));
    // The union with nothing resolves the fill rule into rings and holes of opposite turn.
    double total = 0;
    for (const vector::Polygon& ring :
         vector::Combine(polygons, outline.filled.fillRule, {}, outline.filled.fillRule, vector::BooleanOp::Union))
        total += SignedArea(ring);
    *area = FLOAT(std::fabs(total));
    return S_OK;
}

// Crosses from the COM interface to the shape behind it, if the object has one. No reference is
// added, so the result is valid only while the geometry is held.
const GeometryShape* ShapeOf(ID2D1Geometry* geometry)
{
    return geometry != nullptr ? dynamic_cast<const GeometryShape*>(geometry) : nullptr;
}

namespace {

// ---- simple shapes ----

class RectangleGeometry final : public Geometry<ID2D1RectangleGeometry> {
public:
    RectangleGeometry(ID2D1Factory* factory, const D2D1_RECT_F& rect) : Geometry(factory), m_rect(rect) {}
    STDMETHODIMP_(void) GetRect(D2D1_RECT_F* rect) const override
    {
        if (rect != nullptr) *rect = m_rect;
    }
    // The path is built again from the rectangle on each call, so there is no cached outline to
    // keep in step.
    Outline Shape() const override { return Both(RectanglePath(m_rect)); }

private:
    std::vector<const IID*> Ids() const override
    {
        return {&IID_ID2D1Resource, &IID_ID2D1Geometry, &IID_ID2D1RectangleGeometry};
    }
    D2D1_RECT_F m_rect;
};

// GetRoundedRect returns the radii as given; they are limited to half the sides only when
// RoundedRectanglePath builds the outline.
class RoundedRectangleGeometry final : public Geometry<ID2D1RoundedRectangleGeometry> {
public:
    RoundedRectangleGeometry(ID2D1Factory* factory, const D2D1_ROUNDED_RECT& rect) : Geometry(factory), m_rect(rect) {}
    STDMETHODIMP_(void) GetRoundedRect(D2D1_ROUNDED_RECT* rect) const override
    {
        if (rect != nullptr) *rect = m_rect;
    }
    Outline Shape() const override { return Both(RoundedRectanglePath(m_rect)); }

private:
    std::vector<const IID*> Ids() const override
    {
        return {&IID_ID2D1Resource, &IID_ID2D1Geometry, &IID_ID2D1RoundedRectangleGeometry};
    }
    D2D1_ROUNDED_RECT m_rect;
};

class EllipseGeometry final : public Geometry<ID2D1EllipseGeometry> {
public:
    EllipseGeometry(ID2D1Factory* factory, const D2D1_ELLIPSE& ellipse) : Geometry(factory), m_ellipse(ellipse) {}
    STDMETHODIMP_(void) GetEllipse(D2D1_ELLIPSE* ellipse) const override
    {
        if (ellipse != nullptr) *ellipse = m_ellipse;
    }
    Outline Shape() const override { return Both(EllipsePath(m_ellipse)); }

private:
    std::vector<const IID*> Ids() const override
    {
        return {&IID_ID2D1Resource, &IID_ID2D1Geometry, &IID_ID2D1EllipseGeometry};
    }
    D2D1_ELLIPSE m_ellipse;
};

// ---- composites ----

class GeometryGroup final : public Geometry<ID2D1GeometryGroup> {
public:
    // The sources must be non-null and have a shape, since both are used without a check;
    // MakeGeometryGroup ensures it. A geometry listed twice gets two references here and loses two
    // in the destructor.
    GeometryGroup(ID2D1Factory* factory, D2D1_FILL_MODE mode, std::vector<ID2D1Geometry*> sources)
        : Geometry(factory), m_mode(mode), m_sources(std::move(sources))
    {
        for (ID2D1Geometry* source : m_sources) source->AddRef();
    }
    ~GeometryGroup() override
    {
        for (ID2D1Geometry* source : m_sources) source->Release();
    }
    STDMETHODIMP_(D2D1_FILL_MODE) GetFillMode() const override { return m_mode; }
    STDMETHODIMP_(UINT32) GetSourceGeometryCount() const override { return UINT32(m_sources.size()); }
    STDMETHODIMP_(void) GetSourceGeometries(ID2D1Geometry** geometries, UINT32 count) const override
    {
        if (geometries == nullptr) return;
        for (UINT32 i = 0; i < count && i < m_sources.size(); ++i) {
            // Each pointer handed out carries its own reference, which the caller has to release.
            // Entries beyond the number of sources are not written.
            m_sources[i]->AddRef();
            geometries[i] = m_sources[i];
        }
    }
    // Gathers the outlines of all sources in their given order. A source may itself be a group or
    // a transformed geometry, so the call can recurse.
    Outline Shape() const override
    {
        Outline outline;
        for (ID2D1Geometry* source : m_sources) {
            const Outline part = ShapeOf(source)->Shape();
            outline.filled.Append(part.filled, false);
            outline.stroked.Append(part.stroked, false);
        }
        // The group's mode replaces the fill rules of its sources. Where two squares overlap, the
        // alternate rule leaves a hole, while winding fills the overlap if both turn the same way.
        outline.filled.fillRule = RuleOf(m_mode);
        return outline;
    }

private:
    std::vector<const IID*> Ids() const override
    {
        return {&IID_ID2D1Resource, &IID_ID2D1Geometry, &IID_ID2D1GeometryGroup};
    }
    D2D1_FILL_MODE m_mode;
    std::vector<ID2D1Geometry*> m_sources;
};

// Keeps a reference to the source and applies the matrix to a fresh outline whenever one is asked
// for. When such geometries are nested, the innermost transform acts first.
class TransformedGeometry final : public Geometry<ID2D1TransformedGeometry> {
public:
    TransformedGeometry(ID2D1Factory* factory, ID2D1Geometry* source, const D2D1_MATRIX_3X2_F& transform)
        : Geometry(factory), m_source(source), m_transform(transform)
    {
        m_source->AddRef();
    }
    ~TransformedGeometry() override { m_source->Release(); }
    STDMETHODIMP_(void) GetSourceGeometry(ID2D1Geometry** source) const override
    {
        if (source == nullptr) return;
        m_source->AddRef();
        *source = m_source;
    }
    STDMETHODIMP_(void) GetTransform(D2D1_MATRIX_3X2_F* transform) const override
    {
        if (transform != nullptr) *transform = m_transform;
    }
    Outline Shape() const override
    {
        Outline outline = ShapeOf(m_source)->Shape();
        // Both outlines must be moved together, or bounds, which use the stroked one, would
        // disagree with containment and area, which use the filled one.
        outline.filled.Transform(ToMatrix(m_transform));
        outline.stroked.Transform(ToMatrix(m_transform));
        return outline;
    }

private:
    std::vector<const IID*> Ids() const override
    {
        return {&IID_ID2D1Resource, &IID_ID2D1Geometry, &IID_ID2D1TransformedGeometry};
    }
    ID2D1Geometry* m_source;
    D2D1_MATRIX_3X2_F m_transform;
};

}  // namespace

HRESULT MakeRectangleGeometry(ID2D1Factory* factory, const D2D1_RECT_F* rect, ID2D1RectangleGeometry** geometry)
{
    if (geometry == nullptr) return E_POINTER;
    *geometry = nullptr;
    if (rect == nullptr) return E_INVALIDARG;
    *geometry = new RectangleGeometry(factory, *rect);
    return S_OK;
}

HRESULT MakeRoundedRectangleGeometry(ID2D1Factory* factory, const D2D1_ROUNDED_RECT* rect,
                                     ID2D1RoundedRectangleGeometry** geometry)
{
    if (geometry == nullptr) return E_POINTER;
    *geometry = nullptr;
    if (rect == nullptr) return E_INVALIDARG;
    *geometry = new RoundedRectangleGeometry(factory, *rect);
    return S_OK;
}

HRESULT MakeEllipseGeometry(ID2D1Factory* factory, const D2D1_ELLIPSE* ellipse, ID2D1EllipseGeometry** geometry)
{
    if (geometry == nullptr) return E_POINTER;
    *geometry = nullptr;
    if (ellipse == nullptr) return E_INVALIDARG;
    *geometry = new EllipseGeometry(factory, *ellipse);
    return S_OK;
}

HRESULT MakeGeometryGroup(ID2D1Factory* factory, D2D1_FILL_MODE mode, ID2D1Geometry** geometries, UINT32 count,
                          ID2D1GeometryGroup** group)
{
    if (group == nullptr) return E_POINTER;
    *group = nullptr;
    // A null array is accepted with a count of 0 and makes an empty group; with any other count
    // there would be nothing to read.
    if ((geometries == nullptr && count > 0) || (mode != D2D1_FILL_MODE_ALTERNATE && mode != D2D1_FILL_MODE_WINDING))
        return E_INVALIDARG;
    std::vector<ID2D1Geometry*> sources(geometries, geometries + count);
    // All sources are checked before the group exists, so a bad entry fails the call before any
    // reference has been taken.
    for (ID2D1Geometry* source : sources) {
        if (ShapeOf(source) == nullptr) return E_INVALIDARG;
    }
    *group = new GeometryGroup(factory, mode, std::move(sources));
    return S_OK;
}

HRESULT MakeTransformedGeometry(ID2D1Factory* factory, ID2D1Geometry* source, const D2D1_MATRIX_3X2_F* transform,
                                ID2D1TransformedGeometry** geometry)
{
    if (geometry == nullptr) return E_POINTER;
    *geometry = nullptr;
    if (ShapeOf(source) == nullptr || transform == nullptr) return E_INVALIDARG;
    *geometry = new TransformedGeometry(factory, source, *transform);
    return S_OK;
}

}  // namespace marlevo::d2d
