// The 2-D drawing library's objects as the vector core sees them: every
// resource knows its factory, geometries give their outline as vector paths,
// brushes their paint, stroke styles their stroke. Internal to platform/d2d.
#pragma once

#include <initializer_list>
#include <vector>

#include "platform/com/ListedObject.h"
#include "platform/d2d/D2D1.h"
#include "platform/vector/Canvas.h"

namespace marlevo::d2d {

vector::Matrix ToMatrix(const D2D1_MATRIX_3X2_F& m);
D2D1_MATRIX_3X2_F FromMatrix(const vector::Matrix& m);
vector::Argb ToArgb(const D2D1_COLOR_F& color);
vector::PointD ToPoint(D2D1_POINT_2F p);
// The path of a rectangle, an ellipse or a rounded rectangle.
vector::Path RectanglePath(const D2D1_RECT_F& rect);
vector::Path EllipsePath(const D2D1_ELLIPSE& ellipse);
vector::Path RoundedRectanglePath(const D2D1_ROUNDED_RECT& rect);

// A COM object of one interface chain: QueryInterface answers the ids given.
template <class Interface>
using Object = ListedObject<Interface>;

// A resource holds a reference on its factory.
template <class Interface>
class Resource : public Object<Interface> {
public:
    explicit Resource(ID2D1Factory* factory) : m_factory(factory) { m_factory->AddRef(); }
    ~Resource() override { m_factory->Release(); }
    STDMETHODIMP_(void) GetFactory(ID2D1Factory** factory) const override
    {
        if (factory == nullptr) return;
        m_factory->AddRef();
        *factory = m_factory;
    }
    ID2D1Factory* Factory() const { return m_factory; }

private:
    ID2D1Factory* m_factory;
};

// What every geometry gives the drawing code.
struct Outline {
    vector::Path filled;   // the filled figures (hollow ones left out), under the fill rule
    vector::Path stroked;  // every figure
};

class GeometryShape {
public:
    virtual Outline Shape() const = 0;

protected:
    ~GeometryShape() = default;
};

// Null when the interface is not one of ours.
const GeometryShape* ShapeOf(ID2D1Geometry* geometry);

class BrushPaint {
public:
    // The paint in the user space of the drawing, opacity clamped to 0..1.
    virtual vector::Paint Paint() const = 0;

protected:
    ~BrushPaint() = default;
};
const BrushPaint* PaintOf(ID2D1Brush* brush);

class StrokeShape {
public:
    virtual vector::Stroke Stroke(double width) const = 0;

protected:
    ~StrokeShape() = default;
};
// A plain stroke of the width for a null style.
vector::Stroke StrokeOf(ID2D1StrokeStyle* style, double width);

}  // namespace marlevo::d2d
