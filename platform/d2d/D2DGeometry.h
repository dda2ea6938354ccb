// The geometries' shared base and their makers. Internal to platform/d2d.
#pragma once

#include "platform/d2d/D2DObjects.h"

namespace marlevo::d2d {

// Answers bounds, hit tests, combining and area for the geometry kinds from the outline each one
// supplies as a GeometryShape. Geometry<Interface> joins a COM interface to these free functions:
// each of its calls first asks Ready and, if that succeeds, passes itself on as the shape. A kind
// therefore supplies Shape, and overrides Ready when its outline is not there from the start. The
// makers further down hand their new object back through the last argument.
HRESULT GeometryBounds(const GeometryShape& shape, const D2D1_MATRIX_3X2_F* world, D2D1_RECT_F* bounds);
HRESULT GeometryContains(const GeometryShape& shape, D2D1_POINT_2F point, const D2D1_MATRIX_3X2_F* world,
                         FLOAT tolerance, BOOL* contains);
HRESULT GeometryCombine(const GeometryShape& shape, ID2D1Geometry* input, D2D1_COMBINE_MODE mode,
                        const D2D1_MATRIX_3X2_F* inputTransform, FLOAT tolerance, ID2D1SimplifiedGeometrySink* sink);
HRESULT GeometryArea(const GeometryShape& shape, const D2D1_MATRIX_3X2_F* world, FLOAT tolerance, FLOAT* area);

// The geometry calls every kind answers alike, from its outline.
template <class Interface>
class Geometry : public Resource<Interface>, public GeometryShape {
public:
    // Resource takes a reference on the factory here and drops it in its destructor, so factory
    // must not be null.
    explicit Geometry(ID2D1Factory* factory) : Resource<Interface>(factory) {}

    STDMETHODIMP GetBounds(const D2D1_MATRIX_3X2_F* world, D2D1_RECT_F* bounds) const override
    {
        // A failure code from Ready goes back unchanged, and bounds is then left unwritten.
        const HRESULT ready = Ready();
        return FAILED(ready) ? ready : GeometryBounds(*this, world, bounds);
    }
    STDMETHODIMP FillContainsPoint(D2D1_POINT_2F point, const D2D1_MATRIX_3X2_F* world, FLOAT tolerance,
                                   BOOL* contains) const override
    {
        const HRESULT ready = Ready();
        return FAILED(ready) ? ready : GeometryContains(*this, point, world, tolerance, contains);
    }
    STDMETHODIMP CombineWithGeometry(ID2D1Geometry* input, D2D1_COMBINE_MODE mode,
                                     const D2D1_MATRIX_3X2_F* inputTransform, FLOAT tolerance,
                                     ID2D1SimplifiedGeometrySink* sink) const override
    {
        // Ready covers this geometry alone; input goes on as it came, null or unfinished, for
        // GeometryCombine to judge.
        const HRESULT ready = Ready();
        return FAILED(ready) ? ready : GeometryCombine(*this, input, mode, inputTransform, tolerance, sink);
    }
    STDMETHODIMP ComputeArea(const D2D1_MATRIX_3X2_F* world, FLOAT tolerance, FLOAT* area) const override
    {
        const HRESULT ready = Ready();
        return FAILED(ready) ? ready : GeometryArea(*this, world, tolerance, area);
    }
    using Interface::CombineWithGeometry;
    using Interface::FillContainsPoint;

protected:
    // A path answers D2DERR_WRONG_STATE until its sink is closed.
    virtual HRESULT Ready() const { return S_OK; }
    // For a kind whose figures are all filled: the one path serves as both parts of the outline,
    // each a copy of its own.
    static Outline Both(const vector::Path& path) { return {path, path}; }
};

HRESULT MakeRectangleGeometry(ID2D1Factory* factory, const D2D1_RECT_F* rect, ID2D1RectangleGeometry** geometry);
HRESULT MakeRoundedRectangleGeometry(ID2D1Factory* factory, const D2D1_ROUNDED_RECT* rect,
                                     ID2D1RoundedRectangleGeometry** geometry);
HRESULT MakeEllipseGeometry(ID2D1Factory* factory, const D2D1_ELLIPSE* ellipse, ID2D1EllipseGeometry** geometry);
HRESULT MakeGeometryGroup(ID2D1Factory* factory, D2D1_FILL_MODE mode, ID2D1Geometry** geometries, UINT32 count,
                          ID2D1GeometryGroup** group);
HRESULT MakeTransformedGeometry(ID2D1Factory* factory, ID2D1Geometry* source, const D2D1_MATRIX_3X2_F* transform,
                                ID2D1TransformedGeometry** geometry);
// The path starts empty and answers D2DERR_WRONG_STATE to the calls above until a sink from its
// Open has been closed without misuse.
HRESULT MakePathGeometry(ID2D1Factory* factory, ID2D1PathGeometry** geometry);
HRESULT MakeStrokeStyle(ID2D1Factory* factory, const D2D1_STROKE_STYLE_PROPERTIES* properties, const FLOAT* dashes,
                        UINT32 count, ID2D1StrokeStyle** style);

}  // namespace marlevo::d2d
