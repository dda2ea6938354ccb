// The factory of the 2-D drawing library, its stroke styles, the value
// conversions to the vector core, and the module "D2D1.dll".
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/d2d/D2D1Helper.h"
#include "platform/d2d/D2DGeometry.h"
#include "platform/d2d/D2DRenderTarget.h"
#include "platform/user/SystemMetrics.h"

// QueryInterface identifies interfaces by these values, so they are part of the contract with
// callers. Changing a byte would make requests for that interface fail even though the code still
// compiles.
const IID IID_ID2D1Factory = {0x06152247, 0x6f50, 0x465a, {0x92, 0x45, 0x11, 0x8b, 0xfd, 0x3b, 0x60, 0x07}};
const IID IID_ID2D1Resource = {0x2cd90691, 0x12e2, 0x11dc, {0x9f, 0xed, 0x00, 0x11, 0x43, 0xa0, 0x55, 0xf9}};
const IID IID_ID2D1StrokeStyle = {0x2cd9069d, 0x12e2, 0x11dc, {0x9f, 0xed, 0x00, 0x11, 0x43, 0xa0, 0x55, 0xf9}};
const IID IID_ID2D1SimplifiedGeometrySink = {0x2cd9069e, 0x12e2, 0x11dc, {0x9f, 0xed, 0x00, 0x11, 0x43, 0xa0, 0x55, 0xf9}};
const IID IID_ID2D1GeometrySink = {0x2cd9069f, 0x12e2, 0x11dc, {0x9f, 0xed, 0x00, 0x11, 0x43, 0xa0, 0x55, 0xf9}};
const IID IID_ID2D1Geometry = {0x2cd906a1, 0x12e2, 0x11dc, {0x9f, 0xed, 0x00, 0x11, 0x43, 0xa0, 0x55, 0xf9}};
const IID IID_ID2D1RectangleGeometry = {0x2cd906a2, 0x12e2, 0x11dc, {0x9f, 0xed, 0x00, 0x11, 0x43, 0xa0, 0x55, 0xf9}};
const IID IID_ID2D1RoundedRectangleGeometry = {0x2cd906a3, 0x12e2, 0x11dc, {0x9f, 0xed, 0x00, 0x11, 0x43, 0xa0, 0x55, 0xf9}};
const IID IID_ID2D1EllipseGeometry = {0x2cd906a4, 0x12e2, 0x11dc, {0x9f, 0xed, 0x00, 0x11, 0x43, 0xa0, 0x55, 0xf9}};
const IID IID_ID2D1GeometryGroup = {0x2cd906a6, 0x12e2, 0x11dc, {0x9f, 0xed, 0x00, 0x11, 0x43, 0xa0, 0x55, 0xf9}};
const IID IID_ID2D1TransformedGeometry = {0x2cd906bb, 0x12e2, 0x11dc, {0x9f, 0xed, 0x00, 0x11, 0x43, 0xa0, 0x55, 0xf9}};
const IID IID_ID2D1PathGeometry = {0x2cd906a5, 0x12e2, 0x11dc, {0x9f, 0xed, 0x00, 0x11, 0x43, 0xa0, 0x55, 0xf9}};
const IID IID_ID2D1Brush = {0x2cd906a8, 0x12e2, 0x11dc, {0x9f, 0xed, 0x00, 0x11, 0x43, 0xa0, 0x55, 0xf9}};
const IID IID_ID2D1SolidColorBrush = {0x2cd906a9, 0x12e2, 0x11dc, {0x9f, 0xed, 0x00, 0x11, 0x43, 0xa0, 0x55, 0xf9}};
const IID IID_ID2D1GradientStopCollection = {0x2cd906a7, 0x12e2, 0x11dc, {0x9f, 0xed, 0x00, 0x11, 0x43, 0xa0, 0x55, 0xf9}};
const IID IID_ID2D1LinearGradientBrush = {0x2cd906ab, 0x12e2, 0x11dc, {0x9f, 0xed, 0x00, 0x11, 0x43, 0xa0, 0x55, 0xf9}};
const IID IID_ID2D1RadialGradientBrush = {0x2cd906ac, 0x12e2, 0x11dc, {0x9f, 0xed, 0x00, 0x11, 0x43, 0xa0, 0x55, 0xf9}};
const IID IID_ID2D1Layer = {0x2cd9069b, 0x12e2, 0x11dc, {0x9f, 0xed, 0x00, 0x11, 0x43, 0xa0, 0x55, 0xf9}};
const IID IID_ID2D1Image = {0x65019f75, 0x8da2, 0x497c, {0xb3, 0x2c, 0xdf, 0xa3, 0x4e, 0x48, 0xed, 0xe6}};
const IID IID_ID2D1Bitmap = {0xa2296057, 0xea42, 0x4099, {0x98, 0x3b, 0x53, 0x9f, 0xb6, 0x50, 0x54, 0x26}};
const IID IID_ID2D1BitmapBrush = {0x2cd906aa, 0x12e2, 0x11dc, {0x9f, 0xed, 0x00, 0x11, 0x43, 0xa0, 0x55, 0xf9}};
const IID IID_ID2D1BitmapRenderTarget = {0x2cd90695, 0x12e2, 0x11dc, {0x9f, 0xed, 0x00, 0x11, 0x43, 0xa0, 0x55, 0xf9}};
const IID IID_ID2D1RenderTarget = {0x2cd90694, 0x12e2, 0x11dc, {0x9f, 0xed, 0x00, 0x11, 0x43, 0xa0, 0x55, 0xf9}};
const IID IID_ID2D1DCRenderTarget = {0x1c51bc64, 0xde61, 0x46fd, {0x98, 0x99, 0x63, 0xa5, 0xd8, 0xf0, 0x39, 0x50}};

namespace D2D1 {
// Moves the centre to the origin, turns, and moves back. Points are row vectors, so the leftmost
// matrix acts first. Turning (20, 10) by 90 degrees about (10, 10) goes through (10, 0) and (0,
// 10) to (10, 20), which is clockwise with y pointing down.
Matrix3x2F Matrix3x2F::Rotation(FLOAT degrees, D2D1_POINT_2F centre)
{
    const double radians = degrees * 3.14159265358979323846 / 180.0;
    const FLOAT c = FLOAT(std::cos(radians)), s = FLOAT(std::sin(radians));
    return Translation(-centre.x, -centre.y) * Matrix3x2F(c, s, -s, c, 0, 0) * Translation(centre.x, centre.y);
}
}  // namespace D2D1

namespace marlevo::d2d {

// The third row of the matrix is the translation and becomes dx and dy. Going from float to double
// loses nothing.
vector::Matrix ToMatrix(const D2D1_MATRIX_3X2_F& m) { return vector::Matrix(m._11, m._12, m._21, m._22, m._31, m._32); }

// The way back narrows to float, so a matrix computed in the core may come out slightly rounded.
D2D1_MATRIX_3X2_F FromMatrix(const vector::Matrix& m)
{
    return {FLOAT(m.m11), FLOAT(m.m12), FLOAT(m.m21), FLOAT(m.m22), FLOAT(m.dx), FLOAT(m.dy)};
}

// Packs a colour as 0xAARRGGBB. The channels are not multiplied by alpha. Red 1, green 0.5, blue 0
// and alpha 1 give 0xFFFF8000.
vector::Argb ToArgb(const D2D1_COLOR_F& color)
{
    // Clamping comes before the scaling, so a channel cannot spill into its neighbour's bits.
    // lround takes 127.5 up to 128. The unsigned result matters for alpha, whose shift by 24 could
    // overflow a signed int.
    const auto byte = [](FLOAT v) { return uint32_t(std::lround(std::clamp(double(v), 0.0, 1.0) * 255.0)); };
    return (byte(color.a) << 24) | (byte(color.r) << 16) | (byte(color.g) << 8) | byte(color.b);
}

vector::PointD ToPoint(D2D1_POINT_2F p) { return {p.x, p.y}; }

vector::Path RectanglePath(const D2D1_RECT_F& r)
{
    vector::Path path;
    // The drawing library gives edges, the core takes a corner and a size. Subtracting in double
    // avoids a second rounding to float.
    path.AddRectangle({r.left, r.top, double(r.right) - r.left, double(r.bottom) - r.top});
    return path;
}

vector::Path EllipsePath(const D2D1_ELLIPSE& e)
{
    vector::Path path;
    // The core takes the box around the ellipse: a centre of (50, 40) with radii 20 and 10 becomes
    // the corner (30, 30) and the size 40 by 20.
    path.AddEllipse({double(e.point.x) - e.radiusX, double(e.point.y) - e.radiusY, 2.0 * e.radiusX, 2.0 * e.radiusY});
    return path;
}

// Builds the outline from four quarter ellipses, one in each corner. The straight sides are not
// added as lines of their own; they are the gaps between the end of one arc and the start of the
// next.
vector::Path RoundedRectanglePath(const D2D1_ROUNDED_RECT& rounded)
{
    const D2D1_RECT_F& r = rounded.rect;
    const double width = double(r.right) - r.left, height = double(r.bottom) - r.top;
    // A radius can reach at most half its side, so that opposite corners meet without overlapping.
    // In a rectangle of 100 by 40, radii of 30 and 30 become 30 and 20. The sign of a radius is
    // ignored.
    const double rx = std::min(std::fabs(double(rounded.radiusX)), std::fabs(width) / 2);
    const double ry = std::min(std::fabs(double(rounded.radiusY)), std::fabs(height) / 2);
    // If either radius is zero the corners have no curve, and the plain rectangle spares the core
    // four flat arcs.
    if (rx <= 0 || ry <= 0) return RectanglePath(r);
    vector::Path path;
    path.StartFigure();
    // Angles are in degrees, clockwise from the right. This arc runs from the top of its box to
    // the right side; the others follow clockwise, each starting where the side before it ends.
    // Changing the order would make the connecting lines cross the shape.
    path.AddArc({double(r.right) - 2 * rx, r.top, 2 * rx, 2 * ry}, 270, 90);
    path.AddArc({double(r.right) - 2 * rx, double(r.bottom) - 2 * ry, 2 * rx, 2 * ry}, 0, 90);
    path.AddArc({r.left, double(r.bottom) - 2 * ry, 2 * rx, 2 * ry}, 90, 90);
    path.AddArc({r.left, r.top, 2 * rx, 2 * ry}, 180, 90);
    // Closing supplies the last side, from the top-left arc back to the start of the top-right
    // one.
    path.CloseFigure();
    return path;
}

namespace {

// ---- stroke styles ----

vector::Cap CapOf(D2D1_CAP_STYLE cap)
{
    switch (cap) {
    case D2D1_CAP_STYLE_SQUARE: return vector::Cap::Square;
    case D2D1_CAP_STYLE_ROUND: return vector::Cap::Round;
    case D2D1_CAP_STYLE_TRIANGLE: return vector::Cap::Triangle;
    // Flat is also the answer for values outside the enumeration, since MakeStrokeStyle does not
    // check the caps.
    default: return vector::Cap::Flat;
    }
}

// Dash patterns of the named styles, in stroke widths.
std::vector<double> NamedDashes(D2D1_DASH_STYLE style)
{
    // The numbers alternate between dash and gap: at width 4, {2, 2} is 8 on and 8 off. A dot is a
    // dash of length zero, so its visible form comes from the dash cap.
    switch (style) {
    case D2D1_DASH_STYLE_DASH: return {2, 2};
    case D2D1_DASH_STYLE_DOT: return {0, 2};
    case D2D1_DASH_STYLE_DASH_DOT: return {2, 2, 0, 2};
    case D2D1_DASH_STYLE_DASH_DOT_DOT: return {2, 2, 0, 2, 0, 2};
    // Solid has no pattern, and an empty list means an undashed line. Custom does not get this
    // far, as Stroke() uses the caller's dashes for it.
    default: return {};
    }
}

// One object with two sides: the COM interface returns the properties as given, while StrokeShape
// gives the drawing code a core stroke through StrokeOf. Nothing changes after construction, so
// one style can serve lines of different widths.
class StrokeStyle final : public Resource<ID2D1StrokeStyle>, public StrokeShape {
public:
    StrokeStyle(ID2D1Factory* factory, const D2D1_STROKE_STYLE_PROPERTIES& properties, std::vector<FLOAT> dashes)
        : Resource(factory), m_properties(properties), m_dashes(std::move(dashes))
    {
    }
    STDMETHODIMP_(D2D1_CAP_STYLE) GetStartCap() const override { return m_properties.startCap; }
    STDMETHODIMP_(D2D1_CAP_STYLE) GetEndCap() const override { return m_properties.endCap; }
    STDMETHODIMP_(D2D1_CAP_STYLE) GetDashCap() const override { return m_properties.dashCap; }
    STDMETHODIMP_(FLOAT) GetMiterLimit() const override { return m_properties.miterLimit; }
    STDMETHODIMP_(D2D1_LINE_JOIN) GetLineJoin() const override { return m_properties.lineJoin; }
    STDMETHODIMP_(FLOAT) GetDashOffset() const override { return m_properties.dashOffset; }
    STDMETHODIMP_(D2D1_DASH_STYLE) GetDashStyle() const override { return m_properties.dashStyle; }
    // Zero for the named styles too, because MakeStrokeStyle keeps dashes only for the custom
    // style.
    STDMETHODIMP_(UINT32) GetDashesCount() const override { return UINT32(m_dashes.size()); }
    STDMETHODIMP_(void) GetDashes(FLOAT* dashes, UINT32 count) const override
    {
        for (UINT32 i = 0; dashes != nullptr && i < count && i < m_dashes.size(); ++i) dashes[i] = m_dashes[i];
    }

    // Translates the stored properties for one width. Dash lengths stay in multiples of the width
    // and are not scaled here. A miter limit of 10 becomes 5 in the core, and one of 0.2 is first
    // raised to 1 and becomes 0.5.
    vector::Stroke Stroke(double width) const override
    {
        vector::Stroke stroke;
        stroke.width = width;
        stroke.startCap = CapOf(m_properties.startCap);
        stroke.endCap = CapOf(m_properties.endCap);
        stroke.dashCap = CapOf(m_properties.dashCap);
        // The core's miter turns into a bevel past the limit: the miter-or-bevel join.
        stroke.join = m_properties.lineJoin == D2D1_LINE_JOIN_ROUND   ? vector::Join::Round
                      : m_properties.lineJoin == D2D1_LINE_JOIN_BEVEL ? vector::Join::Bevel
                                                                       : vector::Join::Miter;
        // The limit is a ratio to half the width here, to the whole width in the core; at least 1.
        stroke.miterLimit = std::max(1.0, double(m_properties.miterLimit)) / 2;
        // The custom dashes are widened from float to double, which is why they are assigned as a
        // range and not as a vector.
        if (m_properties.dashStyle == D2D1_DASH_STYLE_CUSTOM) stroke.dashes.assign(m_dashes.begin(), m_dashes.end());
        else stroke.dashes = NamedDashes(m_properties.dashStyle);
        // The offset shifts a pattern, so it is passed on only where there is one.
        if (!stroke.dashes.empty()) stroke.dashOffset = m_properties.dashOffset;
        return stroke;
    }

private:
    std::vector<const IID*> Ids() const override { return {&IID_ID2D1Resource, &IID_ID2D1StrokeStyle}; }
    D2D1_STROKE_STYLE_PROPERTIES m_properties;
    std::vector<FLOAT> m_dashes;
};

}  // namespace

// Checks what the style depends on and copies it, so neither the properties nor the dash array has
// to outlive the call. Caps and line join are not checked; unknown values fall back to flat and
// miter in Stroke().
HRESULT MakeStrokeStyle(ID2D1Factory* factory, const D2D1_STROKE_STYLE_PROPERTIES* properties, const FLOAT* dashes,
                        UINT32 count, ID2D1StrokeStyle** style)
{
    if (style == nullptr) return E_POINTER;
    *style = nullptr;
    if (properties == nullptr || properties->dashStyle < D2D1_DASH_STYLE_SOLID ||
        properties->dashStyle > D2D1_DASH_STYLE_CUSTOM)
        return E_INVALIDARG;
    const bool custom = properties->dashStyle == D2D1_DASH_STYLE_CUSTOM;
    // Dashes go with the custom style only, and a custom style needs them.
    if (custom != (dashes != nullptr && count > 0)) return E_INVALIDARG;
    // Without the custom style the range is empty. The check above has then ensured that dashes is
    // null or count is 0, and adding 0 is valid even for a null pointer.
    std::vector<FLOAT> kept(dashes, dashes + (custom ? count : 0));
    for (FLOAT dash : kept) {
        // Written as a negated comparison so that NaN is refused as well; dash < 0 would let it
        // pass. Zero is allowed, as the named dots use it.
        if (!(dash >= 0)) return E_INVALIDARG;
    }
    *style = new StrokeStyle(factory, *properties, std::move(kept));
    return S_OK;
}

// Gives the drawing code a core stroke for any style pointer. A null style, or one that is not a
// StrokeShape, gives a plain stroke in which only the width and the miter limit are set.
vector::Stroke StrokeOf(ID2D1StrokeStyle* style, double width)
{
    const auto* shape = style != nullptr ? dynamic_cast<const StrokeShape*>(style) : nullptr;
    if (shape != nullptr) return shape->Stroke(width);
    vector::Stroke plain;
    plain.width = width;
    // This is in the core's scale, so it equals a style's miter limit of 10, the usual default in
    // Direct2D, after halving.
    plain.miterLimit = 5;
    return plain;
}

namespace {

// ---- the factory ----

class Factory final : public Object<ID2D1Factory> {
public:
    // The factory keeps no metrics of its own, as GetDesktopDpi asks the system on each call, so
    // there is nothing to reload.
    STDMETHODIMP ReloadSystemMetrics() override { return S_OK; }
    STDMETHODIMP_(void) GetDesktopDpi(FLOAT* dpiX, FLOAT* dpiY) override
    {
        // One system value serves both axes. Either pointer may be null if the caller wants only
        // the other.
        const FLOAT dpi = FLOAT(GetDpiForSystem());
        if (dpiX != nullptr) *dpiX = dpi;
        if (dpiY != nullptr) *dpiY = dpi;
    }
    // Like the other Create methods, this passes the factory itself on, so that the new object
    // knows its creator. The arguments are checked in the Make function and its result is returned
    // unchanged.
    STDMETHODIMP CreateRectangleGeometry(const D2D1_RECT_F* rect, ID2D1RectangleGeometry** geometry) override
    {
        return MakeRectangleGeometry(this, rect, geometry);
    }
    STDMETHODIMP CreateRoundedRectangleGeometry(const D2D1_ROUNDED_RECT* rect,
                                                ID2D1RoundedRectangleGeometry** geometry) override
    {
        return MakeRoundedRectangleGeometry(this, rect, geometry);
    }
    STDMETHODIMP CreateEllipseGeometry(const D2D1_ELLIPSE* ellipse, ID2D1EllipseGeometry** geometry) override
    {
        return MakeEllipseGeometry(this, ellipse, geometry);
    }
    STDMETHODIMP CreateGeometryGroup(D2D1_FILL_MODE mode, ID2D1Geometry** geometries, UINT32 count,
                                     ID2D1GeometryGroup** group) override
    {
        return MakeGeometryGroup(this, mode, geometries, count, group);
    }
    STDMETHODIMP CreateTransformedGeometry(ID2D1Geometry* source, const D2D1_MATRIX_3X2_F* transform,
                                           ID2D1TransformedGeometry** geometry) override
    {
        return MakeTransformedGeometry(this, source, transform, geometry);
    }
    STDMETHODIMP CreatePathGeometry(ID2D1PathGeometry** geometry) override { return MakePathGeometry(this, geometry); }
    STDMETHODIMP CreateStrokeStyle(const D2D1_STROKE_STYLE_PROPERTIES* properties, const FLOAT* dashes,
                                   UINT32 count, ID2D1StrokeStyle** style) override
    {
        return MakeStrokeStyle(this, properties, dashes, count, style);
    }
    STDMETHODIMP CreateDCRenderTarget(const D2D1_RENDER_TARGET_PROPERTIES* properties,
                                      ID2D1DCRenderTarget** target) override
    {
        return MakeDCRenderTarget(this, properties, target);
    }
    using ID2D1Factory::CreateEllipseGeometry;
    using ID2D1Factory::CreateRectangleGeometry;
    using ID2D1Factory::CreateRoundedRectangleGeometry;
    using ID2D1Factory::CreateStrokeStyle;

private:
    std::vector<const IID*> Ids() const override { return {&IID_ID2D1Factory}; }
};

}  // namespace

}  // namespace marlevo::d2d

// The type is validated, but both values lead to the same class, and the options are not read.
HRESULT D2D1CreateFactory(D2D1_FACTORY_TYPE type, REFIID iid, const D2D1_FACTORY_OPTIONS*, void** factory)
{
    if (factory == nullptr) return E_POINTER;
    *factory = nullptr;
    if (type != D2D1_FACTORY_TYPE_SINGLE_THREADED && type != D2D1_FACTORY_TYPE_MULTI_THREADED) return E_INVALIDARG;
    auto* made = new marlevo::d2d::Factory;
    // On success this adds the caller's reference; for an interface the factory does not offer,
    // the result stays null.
    const HRESULT answer = made->QueryInterface(iid, factory);
    // Drops the reference held since creation. After a successful query the caller's reference
    // remains; after a failed one this was the last and the factory goes away. The answer is
    // therefore saved first and made is not used again.
    made->Release();
    return answer;
}
