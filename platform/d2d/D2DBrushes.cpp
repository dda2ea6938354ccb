// Brushes of the 2-D drawing library: solid colours and linear and radial
// gradients over stop collections (interpolated in gamma 2.2, that is on the
// stored colour values, or in linear light for gamma 1.0; extended by
// clamping, wrapping or mirroring). Opacity is kept as given and clamped
// when drawn; brush transforms map brush space into the drawing's space.
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/d2d/D2DRenderTarget.h"

namespace marlevo::d2d {

namespace {

// Unit scale and no offset, in the order _11, _12, _21, _22, _31, _32. It is the transform of a
// brush created without properties.
const D2D1_MATRIX_3X2_F kIdentity = {1, 0, 0, 1, 0, 0};

// Anything that is not wrap or mirror pads, including values outside the enumeration. This matters
// for bitmap brushes, whose extend modes are stored unchecked.
vector::Extend ExtendOf(D2D1_EXTEND_MODE mode)
{
    switch (mode) {
    case D2D1_EXTEND_MODE_WRAP: return vector::Extend::Repeat;
    case D2D1_EXTEND_MODE_MIRROR: return vector::Extend::Reflect;
    default: return vector::Extend::Pad;
    }
}

// A plain power curve stands for the gamma here: a stored 0.5 is about 0.218 in linear light.
double ToLinear(double v) { return std::pow(v, 2.2); }
// The argument order of std::max matters: with 0.0 first, a NaN compares false and yields 0, as a
// negative value does. Swapping the arguments would let a NaN through to the colour.
double FromLinear(double v) { return std::pow(std::max(0.0, v), 1 / 2.2); }

// The stops are fixed once the constructor has sorted them, so several brushes can share one
// collection. Gradient brushes hand their paint to Fill, which turns the stops into the core's
// form each time a paint is made.
class StopCollection final : public Resource<ID2D1GradientStopCollection> {
public:
    StopCollection(ID2D1Factory* factory, std::vector<D2D1_GRADIENT_STOP> stops, D2D1_GAMMA gamma,
                   D2D1_EXTEND_MODE extend)
        : Resource(factory), m_stops(std::move(stops)), m_gamma(gamma), m_extend(extend)
    {
        // The sort is stable so that stops at the same position keep the caller's order. Red then
        // blue, both at 0.5, stay a hard edge from red to blue. Fill relies on ascending order,
        // and GetGradientStops returns the sorted order, not the given one.
        std::stable_sort(m_stops.begin(), m_stops.end(),
                         [](const D2D1_GRADIENT_STOP& a, const D2D1_GRADIENT_STOP& b) { return a.position < b.position; });
    }
    STDMETHODIMP_(UINT32) GetGradientStopCount() const override { return UINT32(m_stops.size()); }
    STDMETHODIMP_(void) GetGradientStops(D2D1_GRADIENT_STOP* stops, UINT32 count) const override
    {
        // Copies the smaller of count and the number of stops. Entries of the caller's array
        // beyond that are left untouched, and a null array is ignored.
        for (UINT32 i = 0; stops != nullptr && i < count && i < m_stops.size(); ++i) stops[i] = m_stops[i];
    }
    STDMETHODIMP_(D2D1_GAMMA) GetColorInterpolationGamma() const override { return m_gamma; }
    STDMETHODIMP_(D2D1_EXTEND_MODE) GetExtendMode() const override { return m_extend; }

    // The core's stops; in linear light, each span gets inner stops so the stored values follow the curve.
    void Fill(vector::Paint& paint) const
    {
        // Only the extend mode and the stops are set here. The kind, the geometry, the opacity and
        // the transform of the paint belong to the calling brush.
        paint.extend = ExtendOf(m_extend);
        paint.stops.clear();
        for (size_t i = 0; i < m_stops.size(); ++i) {
            // The inner stops go in before the stop that ends their span, which keeps the list
            // ascending. The first stop has no span before it. Three stops become 3 + 2 * 15 = 33
            // in linear light, and stay three with gamma 2.2.
            if (m_gamma == D2D1_GAMMA_1_0 && i > 0) AddLinearSpan(paint, m_stops[i - 1], m_stops[i]);
            // A position outside the range moves to the nearer end, so -0.5 becomes 0. Sorting
            // used the unclamped positions, and clamping cannot reverse that order, only make
            // neighbours equal.
            paint.stops.push_back({std::clamp(double(m_stops[i].position), 0.0, 1.0), ToArgb(m_stops[i].color)});
        }
    }

private:
    // Approximates the curve between two neighbouring stops with straight pieces, which the core
    // can then interpolate on the stored values.
    static void AddLinearSpan(vector::Paint& paint, const D2D1_GRADIENT_STOP& a, const D2D1_GRADIENT_STOP& b)
    {
        constexpr int kSteps = 16;
        // k runs from 1 to 15 because Fill adds the stops at both ends itself; starting at 0 or
        // including 16 would duplicate them.
        for (int k = 1; k < kSteps; ++k) {
            const double t = double(k) / kSteps;
            // Mixes one channel in linear light and converts it back. Halfway from black to white
            // this gives 0.5 in linear light, about 0.73 stored or 186 of 255, where mixing the
            // stored values would give 128.
            const auto mix = [t](FLOAT x, FLOAT y) { return FLOAT(FromLinear(ToLinear(x) * (1 - t) + ToLinear(y) * t)); };
            // Alpha is a coverage and not a light value, so it is mixed directly without the
            // curve.
            const D2D1_COLOR_F c{mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
                                 FLOAT(a.color.a * (1 - t) + b.color.a * t)};
            // The position is interpolated first and clamped afterwards. Between stops at 0.2 and
            // 0.6, step 4 of 16 lands at 0.3.
            paint.stops.push_back({std::clamp(a.position + (double(b.position) - a.position) * t, 0.0, 1.0), ToArgb(c)});
        }
    }
    std::vector<const IID*> Ids() const override { return {&IID_ID2D1Resource, &IID_ID2D1GradientStopCollection}; }

    std::vector<D2D1_GRADIENT_STOP> m_stops;
    D2D1_GAMMA m_gamma;
    D2D1_EXTEND_MODE m_extend;
};

// Opacity and transform, which every brush has.
template <class Interface>
class Brush : public Resource<Interface>, public BrushPaint {
public:
    // Without properties the member initialisers stand: full opacity and the identity transform.
    Brush(ID2D1Factory* factory, const D2D1_BRUSH_PROPERTIES* properties) : Resource<Interface>(factory)
    {
        if (properties != nullptr) {
            m_opacity = properties->opacity;
            m_transform = properties->transform;
        }
    }
    STDMETHODIMP_(void) SetOpacity(FLOAT opacity) override { m_opacity = opacity; }
    STDMETHODIMP_(void) SetTransform(const D2D1_MATRIX_3X2_F* transform) override
    {
        // A null transform keeps the current one; it does not reset the brush to the identity.
        if (transform != nullptr) m_transform = *transform;
    }
    STDMETHODIMP_(FLOAT) GetOpacity() const override { return m_opacity; }
    STDMETHODIMP_(void) GetTransform(D2D1_MATRIX_3X2_F* transform) const override
    {
        if (transform != nullptr) *transform = m_transform;
    }
    using Interface::SetTransform;

protected:
    // Every Paint() in the derived brushes starts from this and then adds its kind and geometry.
    // The paint is returned by value, so later calls to the setters do not reach a paint already
    // made.
    vector::Paint Base() const
    {
        vector::Paint paint;
        // Only the paint sees the clamped value: after SetOpacity(1.5) the paint has opacity 1
        // while GetOpacity still returns 1.5.
        paint.opacity = std::clamp(double(m_opacity), 0.0, 1.0);
        // This maps brush space to the drawing. The radial and bitmap brushes later replace it
        // with a product that first brings their own unit space into brush space.
        paint.transform = ToMatrix(m_transform);
        return paint;
    }

private:
    FLOAT m_opacity = 1.0f;
    D2D1_MATRIX_3X2_F m_transform = kIdentity;
};

// The colour is kept as floats and converted only in Paint(), so GetColor returns exactly what was
// set, even outside 0 to 1.
class SolidColorBrush final : public Brush<ID2D1SolidColorBrush> {
public:
    SolidColorBrush(ID2D1Factory* factory, const D2D1_COLOR_F& color, const D2D1_BRUSH_PROPERTIES* properties)
        : Brush(factory, properties), m_color(color)
    {
    }
    STDMETHODIMP_(void) SetColor(const D2D1_COLOR_F* color) override
    {
        // A null colour leaves the current one in place.
        if (color != nullptr) m_color = *color;
    }
    STDMETHODIMP_(D2D1_COLOR_F) GetColor() const override { return m_color; }
    using ID2D1SolidColorBrush::SetColor;
    vector::Paint Paint() const override
    {
        vector::Paint paint = Base();
        paint.kind = vector::Paint::Kind::Solid;
        // The brush's opacity is not folded into this alpha; it travels separately in
        // paint.opacity, set by Base().
        paint.color = ToArgb(m_color);
        return paint;
    }

private:
    std::vector<const IID*> Ids() const override
    {
        return {&IID_ID2D1Resource, &IID_ID2D1Brush, &IID_ID2D1SolidColorBrush};
    }
    D2D1_COLOR_F m_color;
};

// A gradient holds its stop collection.
template <class Interface>
class GradientBrush : public Brush<Interface> {
public:
    // The collection must not be null, since it is used without a check. The Make functions
    // guarantee this by rejecting whatever StopsOf cannot resolve.
    GradientBrush(ID2D1Factory* factory, const D2D1_BRUSH_PROPERTIES* properties, StopCollection* stops)
        : Brush<Interface>(factory, properties), m_stops(stops)
    {
        // The brush holds its own reference, so the caller may release the collection right after
        // creating the brush. The destructor gives the reference back, and no method replaces the
        // pointer in between.
        m_stops->AddRef();
    }
    ~GradientBrush() override { m_stops->Release(); }
    STDMETHODIMP_(void) GetGradientStopCollection(ID2D1GradientStopCollection** collection) const override
    {
        if (collection == nullptr) return;
        // The reference added here belongs to the caller, who has to release it.
        m_stops->AddRef();
        *collection = m_stops;
    }

protected:
    // Held as the concrete class and not as the interface, because the derived brushes call Fill,
    // which the interface does not have.
    StopCollection* m_stops;
};

// The end points are in brush space and can change at any time; the stops cannot. Each Paint()
// reads the current points, so a change shows in the next paint.
class LinearGradientBrush final : public GradientBrush<ID2D1LinearGradientBrush> {
public:
    LinearGradientBrush(ID2D1Factory* factory, const D2D1_LINEAR_GRADIENT_BRUSH_PROPERTIES& gradient,
                        const D2D1_BRUSH_PROPERTIES* properties, StopCollection* stops)
        : GradientBrush(factory, properties, stops), m_gradient(gradient)
    {
    }
    STDMETHODIMP_(void) SetStartPoint(D2D1_POINT_2F point) override { m_gradient.startPoint = point; }
    STDMETHODIMP_(void) SetEndPoint(D2D1_POINT_2F point) override { m_gradient.endPoint = point; }
    STDMETHODIMP_(D2D1_POINT_2F) GetStartPoint() const override { return m_gradient.startPoint; }
    STDMETHODIMP_(D2D1_POINT_2F) GetEndPoint() const override { return m_gradient.endPoint; }
    vector::Paint Paint() const override
    {
        vector::Paint paint = Base();
        paint.kind = vector::Paint::Kind::Linear;
        // The points go in untransformed. The brush transform is already in the paint from Base(),
        // and applying it here too would count it twice.
        paint.start = ToPoint(m_gradient.startPoint);
        paint.end = ToPoint(m_gradient.endPoint);
        m_stops->Fill(paint);
        return paint;
    }

private:
    std::vector<const IID*> Ids() const override
    {
        return {&IID_ID2D1Resource, &IID_ID2D1Brush, &IID_ID2D1LinearGradientBrush};
    }
    D2D1_LINEAR_GRADIENT_BRUSH_PROPERTIES m_gradient;
};

// Paint() describes the ellipse as a unit circle plus a matrix, so two different radii need only
// one radius in the core. The getters keep returning the values in brush space.
class RadialGradientBrush final : public GradientBrush<ID2D1RadialGradientBrush> {
public:
    RadialGradientBrush(ID2D1Factory* factory, const D2D1_RADIAL_GRADIENT_BRUSH_PROPERTIES& gradient,
                        const D2D1_BRUSH_PROPERTIES* properties, StopCollection* stops)
        : GradientBrush(factory, properties, stops), m_gradient(gradient)
    {
    }
    STDMETHODIMP_(void) SetCenter(D2D1_POINT_2F center) override { m_gradient.center = center; }
    STDMETHODIMP_(void) SetGradientOriginOffset(D2D1_POINT_2F offset) override { m_gradient.gradientOriginOffset = offset; }
    STDMETHODIMP_(void) SetRadiusX(FLOAT radius) override { m_gradient.radiusX = radius; }
    STDMETHODIMP_(void) SetRadiusY(FLOAT radius) override { m_gradient.radiusY = radius; }
    STDMETHODIMP_(D2D1_POINT_2F) GetCenter() const override { return m_gradient.center; }
    STDMETHODIMP_(D2D1_POINT_2F) GetGradientOriginOffset() const override { return m_gradient.gradientOriginOffset; }
    STDMETHODIMP_(FLOAT) GetRadiusX() const override { return m_gradient.radiusX; }
    STDMETHODIMP_(FLOAT) GetRadiusY() const override { return m_gradient.radiusY; }
    // The unit circle scaled to the radii around the centre; the origin is offset from the centre.
    vector::Paint Paint() const override
    {
        vector::Paint paint = Base();
        const double rx = m_gradient.radiusX, ry = m_gradient.radiusY;
        // A zero radius has to be handled before the divisions below, and it would also make the
        // ellipse matrix impossible to invert.
        if (rx == 0 || ry == 0) {
            // A degenerate ellipse shows the last stop's colour.
            paint.kind = vector::Paint::Kind::Solid;
            // Zeroed, so a collection without stops would give transparent black.
            // MakeGradientStopCollection refuses an empty list, so this is only a fallback.
            D2D1_GRADIENT_STOP last{};
            // The stops are private to the collection, so they are copied out through its public
            // methods. As they are sorted, back() is the stop with the highest position and, among
            // equals, the one given last.
            if (m_stops->GetGradientStopCount() > 0) {
                std::vector<D2D1_GRADIENT_STOP> stops(m_stops->GetGradientStopCount());
                m_stops->GetGradientStops(stops.data(), UINT32(stops.size()));
                last = stops.back();
            }
            paint.color = ToArgb(last.color);
            return paint;
        }
        paint.kind = vector::Paint::Kind::Radial;
        paint.centre = {0, 0};
        paint.radius = 1;
        // The offset is divided by the radii because the matrix below multiplies by them again. An
        // offset of 10 with rx 40 is 0.25 in the unit circle.
        paint.start = {m_gradient.gradientOriginOffset.x / rx, m_gradient.gradientOriginOffset.y / ry};
        // Takes the unit circle to brush space: with rx 40 and the centre at x = 100, the circle's
        // point (1, 0) lands at x = 140.
        vector::Matrix ellipse(rx, 0, 0, ry, m_gradient.center.x, m_gradient.center.y);
        // The ellipse has to act before the brush transform. In the other order the radii would
        // scale the brush's own translation as well, so a shift of 5 would become 5 * rx.
        ellipse.Multiply(paint.transform, true);
        paint.transform = ellipse;
        m_stops->Fill(paint);
        return paint;
    }

private:
    std::vector<const IID*> Ids() const override
    {
        return {&IID_ID2D1Resource, &IID_ID2D1Brush, &IID_ID2D1RadialGradientBrush};
    }
    D2D1_RADIAL_GRADIENT_BRUSH_PROPERTIES m_gradient;
};

// The bitmap's pixels as a pattern; one DIP of brush space is a pixel at 96 DPI.
class BitmapBrush final : public Brush<ID2D1BitmapBrush> {
public:
    BitmapBrush(ID2D1Factory* factory, ID2D1Bitmap* bitmap, const D2D1_BITMAP_BRUSH_PROPERTIES* bitmapProperties,
                const D2D1_BRUSH_PROPERTIES* properties)
        : Brush(factory, properties)
    {
        if (bitmapProperties != nullptr) m_properties = *bitmapProperties;
        // Going through the setter takes the reference. It relies on m_bitmap already being null
        // from its initialiser, or the setter would release a stray pointer.
        SetBitmap(bitmap);
    }
    ~BitmapBrush() override
    {
        if (m_bitmap != nullptr) m_bitmap->Release();
    }
    STDMETHODIMP_(void) SetExtendModeX(D2D1_EXTEND_MODE mode) override { m_properties.extendModeX = mode; }
    STDMETHODIMP_(void) SetExtendModeY(D2D1_EXTEND_MODE mode) override { m_properties.extendModeY = mode; }
    STDMETHODIMP_(void) SetInterpolationMode(D2D1_BITMAP_INTERPOLATION_MODE mode) override
    {
        m_properties.interpolationMode = mode;
    }
    STDMETHODIMP_(void) SetBitmap(ID2D1Bitmap* bitmap) override
    {
        // The new bitmap gains its reference before the old one loses its own. If both are the
        // same object with one reference, the count goes 1, 2, 1; the reverse order would reach 0
        // and destroy it.
        if (bitmap != nullptr) bitmap->AddRef();
        if (m_bitmap != nullptr) m_bitmap->Release();
        m_bitmap = bitmap;
    }
    STDMETHODIMP_(D2D1_EXTEND_MODE) GetExtendModeX() const override { return m_properties.extendModeX; }
    STDMETHODIMP_(D2D1_EXTEND_MODE) GetExtendModeY() const override { return m_properties.extendModeY; }
    STDMETHODIMP_(D2D1_BITMAP_INTERPOLATION_MODE) GetInterpolationMode() const override
    {
        return m_properties.interpolationMode;
    }
    STDMETHODIMP_(void) GetBitmap(ID2D1Bitmap** bitmap) const override
    {
        if (bitmap == nullptr) return;
        // A brush without a bitmap answers with null; otherwise the caller receives a reference to
        // release.
        if (m_bitmap != nullptr) m_bitmap->AddRef();
        *bitmap = m_bitmap;
    }
    vector::Paint Paint() const override
    {
        vector::Paint paint = Base();
        vector::Image* pixels = PixelsOf(m_bitmap);
        // With no pixels to show, the brush paints colour 0, which is transparent black and so
        // draws nothing visible.
        if (pixels == nullptr) {
            paint.kind = vector::Paint::Kind::Solid;
            paint.color = 0;
            return paint;
        }
        paint.kind = vector::Paint::Kind::Image;
        // The paint gets its own Image object, not a pointer into the bitmap, so it does not
        // depend on the bitmap's lifetime. The price is a copy for each Paint() call.
        paint.image = std::make_shared<vector::Image>(*pixels);
        paint.smoothImage = m_properties.interpolationMode == D2D1_BITMAP_INTERPOLATION_MODE_LINEAR;
        paint.extend = ExtendOf(m_properties.extendModeX);
        paint.extendY = ExtendOf(m_properties.extendModeY);
        FLOAT dpiX = 96, dpiY = 96;
        m_bitmap->GetDpi(&dpiX, &dpiY);
        // At 192 DPI the factor is 96 / 192 = 0.5, so a bitmap 100 pixels wide covers 50 units of
        // brush space.
        vector::Matrix size(96.0 / dpiX, 0, 0, 96.0 / dpiY, 0, 0);
        // Pixels are first scaled to brush space and then taken through the brush transform, for
        // the same reason as with the radial ellipse.
        size.Multiply(paint.transform, true);
        paint.transform = size;
        return paint;
    }

private:
    std::vector<const IID*> Ids() const override
    {
        return {&IID_ID2D1Resource, &IID_ID2D1Brush, &IID_ID2D1BitmapBrush};
    }
    // These defaults hold when the brush is created without bitmap properties.
    D2D1_BITMAP_BRUSH_PROPERTIES m_properties = {D2D1_EXTEND_MODE_CLAMP, D2D1_EXTEND_MODE_CLAMP,
                                                 D2D1_BITMAP_INTERPOLATION_MODE_LINEAR};
    ID2D1Bitmap* m_bitmap = nullptr;
};

// The cast finds out whether the collection is this library's own class, which the gradient
// brushes need for Fill. Null or another implementation gives null, which the callers turn into
// E_INVALIDARG.
StopCollection* StopsOf(ID2D1GradientStopCollection* stops)
{
    return stops != nullptr ? dynamic_cast<StopCollection*>(stops) : nullptr;
}

}  // namespace

// The Make functions share one pattern: a null result pointer is E_POINTER, and the result is
// cleared before the arguments are checked, so a failed call leaves null behind and not an old
// value.
HRESULT MakeSolidColorBrush(ID2D1Factory* factory, const D2D1_COLOR_F* color, const D2D1_BRUSH_PROPERTIES* properties,
                            ID2D1SolidColorBrush** brush)
{
    if (brush == nullptr) return E_POINTER;
    *brush = nullptr;
    if (color == nullptr) return E_INVALIDARG;
    *brush = new SolidColorBrush(factory, *color, properties);
    return S_OK;
}

HRESULT MakeGradientStopCollection(ID2D1Factory* factory, const D2D1_GRADIENT_STOP* stops, UINT32 count,
                                   D2D1_GAMMA gamma, D2D1_EXTEND_MODE extend, ID2D1GradientStopCollection** collection)
{
    if (collection == nullptr) return E_POINTER;
    *collection = nullptr;
    // These checks let StopCollection assume at least one stop, a known gamma and a known extend
    // mode. Positions are not checked, as Fill clamps them.
    if (stops == nullptr || count == 0 || (gamma != D2D1_GAMMA_2_2 && gamma != D2D1_GAMMA_1_0) ||
        extend < D2D1_EXTEND_MODE_CLAMP || extend > D2D1_EXTEND_MODE_MIRROR)
        return E_INVALIDARG;
    *collection = new StopCollection(factory, std::vector<D2D1_GRADIENT_STOP>(stops, stops + count), gamma, extend);
    return S_OK;
}

HRESULT MakeLinearGradientBrush(ID2D1Factory* factory, const D2D1_LINEAR_GRADIENT_BRUSH_PROPERTIES* gradient,
                                const D2D1_BRUSH_PROPERTIES* properties, ID2D1GradientStopCollection* stops,
                                ID2D1LinearGradientBrush** brush)
{
    if (brush == nullptr) return E_POINTER;
    *brush = nullptr;
    StopCollection* collection = StopsOf(stops);
    // A null collection from the caller also ends here, since StopsOf passes null through.
    if (gradient == nullptr || collection == nullptr) return E_INVALIDARG;
    *brush = new LinearGradientBrush(factory, *gradient, properties, collection);
    return S_OK;
}

// The radii are accepted as they are; Paint() deals with a zero radius, which a setter could also
// bring in later.
HRESULT MakeRadialGradientBrush(ID2D1Factory* factory, const D2D1_RADIAL_GRADIENT_BRUSH_PROPERTIES* gradient,
                                const D2D1_BRUSH_PROPERTIES* properties, ID2D1GradientStopCollection* stops,
                                ID2D1RadialGradientBrush** brush)
{
    if (brush == nullptr) return E_POINTER;
    *brush = nullptr;
    StopCollection* collection = StopsOf(stops);
    if (gradient == nullptr || collection == nullptr) return E_INVALIDARG;
    *brush = new RadialGradientBrush(factory, *gradient, properties, collection);
    return S_OK;
}

HRESULT MakeBitmapBrush(ID2D1Factory* factory, ID2D1Bitmap* bitmap, const D2D1_BITMAP_BRUSH_PROPERTIES* bitmapProperties,
                        const D2D1_BRUSH_PROPERTIES* properties, ID2D1BitmapBrush** brush)
{
    if (brush == nullptr) return E_POINTER;
    *brush = nullptr;
    // A null bitmap is allowed and can be supplied later with SetBitmap. A bitmap that is given
    // must be one whose pixels can be reached.
    if (bitmap != nullptr && PixelsOf(bitmap) == nullptr) return E_INVALIDARG;
    *brush = new BitmapBrush(factory, bitmap, bitmapProperties, properties);
    return S_OK;
}

// BrushPaint is a second base beside the COM interface, so only a dynamic_cast can cross from one
// to the other. No reference is added: the result lives as long as the brush. Null or a brush of
// another implementation gives null.
const BrushPaint* PaintOf(ID2D1Brush* brush)
{
    return brush != nullptr ? dynamic_cast<const BrushPaint*>(brush) : nullptr;
}

}  // namespace marlevo::d2d
