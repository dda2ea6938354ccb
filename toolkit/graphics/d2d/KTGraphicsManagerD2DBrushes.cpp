// Brushes, their placement over each shape, and stroke styles of the
// Direct2D back end.
#include <cfloat>
#include <cmath>

#include "platform/d2d/D2D1Helper.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/core/KTStrokeStyle.h"
#include "toolkit/core/KTTransformMatrix.h"
#include "toolkit/graphics/d2d/KTGraphicsManagerD2D.h"

namespace {

// Bit flags tested against the units of a gradient point: a set bit makes that axis absolute, a
// clear one makes it a percentage. Units of 3 fix both axes, and units of 1 fix x while y still
// follows the bounds.
constexpr int kAbsoluteX = 1;
constexpr int kAbsoluteY = 2;
// Radius as a share of the full width or height, not of the half. A shape 90 wide gets a radius of
// 60 where its edge lies 45 from the centre, so the edges stop at three quarters of the gradient
// and the corners at about 1.06, just past its end.
constexpr float kRadialSpan = 2.0f / 3.0f;
// A radial brush is created before its shape is known, yet Direct2D wants radii at creation.
constexpr float kPlaceholderRadius = 10.0f;
const CKTColor kOpaqueWhite(1.0, 1.0, 1.0, 1.0);

// The range test relies on the order of the enumerators in CKTBrush. A type inserted between the
// two ends becomes linear here, and its native object is then cast to a linear gradient brush.
bool IsLinear(int type)
{
    return (type >= CKTBrush::kTopToBottom && type <= CKTBrush::kHorizontalCentre) ||
           type == CKTBrush::kHorizontalBand || type == CKTBrush::kVerticalBand;
}

// Depends on enumerator order in the same way, and the result decides the cast to a radial
// gradient brush.
bool IsRadial(int type)
{
    return type >= CKTBrush::kRadialTop && type <= CKTBrush::kRadialBottomRight;
}

// Components are neither scaled nor clamped, and alpha travels with the colour, separate from the
// brush's own opacity.
D2D1_COLOR_F ToNativeColor(const CKTColor& color)
{
    return {float(color.r), float(color.g), float(color.b), float(color.a)};
}

// An exact test for zero width or height. It is how the placement code tells that no fill bounds
// are in force; a rectangle with swapped edges does not count as degenerate.
bool IsDegenerate(const CKTRect& rect)
{
    return rect.left == rect.right || rect.top == rect.bottom;
}

// The origin offset of a radial type from its centre, by type.
D2D1_POINT_2F RadialOriginOffset(int type, float w, float h)
{
    // A quarter of each extent, with y running downwards: for a shape of 80 by 40 the top left
    // type gives (-20, -10), halfway from the centre to that corner.
    const float qx = w / 4, qy = h / 4;
    switch (type) {
    case CKTBrush::kRadialTop: return {0, -qy};
    case CKTBrush::kRadialBottom: return {0, qy};
    case CKTBrush::kRadialLeft: return {-qx, 0};
    case CKTBrush::kRadialRight: return {qx, 0};
    case CKTBrush::kRadialTopLeft: return {-qx, -qy};
    case CKTBrush::kRadialTopRight: return {qx, -qy};
    case CKTBrush::kRadialBottomLeft: return {-qx, qy};
    case CKTBrush::kRadialBottomRight: return {qx, qy};
    // A type without a case keeps its origin at the centre.
    default: return {0, 0};
    }
}

// The start and end of a linear type on the bounds.
void LinearEnds(int type, const CKTRect& b, D2D1_POINT_2F& start, D2D1_POINT_2F& end)
{
    const float l = float(b.left), r = float(b.right), t = float(b.top), bo = float(b.bottom);
    // The middles are computed in the rectangle's own precision and narrowed afterwards.
    const float cx = float((b.left + b.right) / 2), cy = float((b.top + b.bottom) / 2);
    switch (type) {
    // These three share one line, from right to left at mid height. Nothing in this function tells
    // them apart.
    case CKTBrush::kRightToLeft:
    case CKTBrush::kHorizontalCentre:
    case CKTBrush::kHorizontalBand: start = {r, cy}, end = {l, cy}; return;
    case CKTBrush::kDiagonal: start = {l, t}, end = {r, bo}; return;
    case CKTBrush::kOtherDiagonal: start = {r, t}, end = {l, bo}; return;
    // Any type not named above runs from top to bottom, so a linear type added to IsLinear gets
    // this line until it has a case of its own.
    default: start = {cx, t}, end = {cx, bo}; return;
    }
}

// A gradient point: absolute, or a percentage of the bounds per axis.
D2D1_POINT_2F GradientPoint(const CKTBrushGradientPoint& point, const CKTRect& p)
{
    // With left 10, right 210 and x 25, a percentage gives 10 + 200 * 25 / 100 = 60, while an
    // absolute x stays 25. Percentages are not limited to 0 to 100, so a point may lie outside the
    // bounds.
    const double x = (point.units & kAbsoluteX) ? point.x : p.left + (p.right - p.left) * point.x / 100.0;
    const double y = (point.units & kAbsoluteY) ? point.y : p.top + (p.bottom - p.top) * point.y / 100.0;
    return {float(x), float(y)};
}

// Puts m in front of the transform already set, so the matrix added last is the first to act on
// the brush's coordinates. PlaceTransforms counts on this order.
void Prepend(ID2D1Brush* native, const D2D1_MATRIX_3X2_F& m)
{
    D2D1_MATRIX_3X2_F current;
    native->GetTransform(&current);
    const D2D1_MATRIX_3X2_F combined = CKTGraphicsManagerD2D::Multiply(m, current);
    native->SetTransform(&combined);
}

// Two markers mean that a transform has no centre. Note the sign: minus DBL_MAX means none, while
// plus DBL_MAX in both axes means the middle of the shape in PlaceTransforms.
bool IsNoCentre(const CKTPoint& centre)
{
    return centre.IsNoPoint() || (centre.x == -DBL_MAX && centre.y == -DBL_MAX && centre.z == 0.0);
}

// The brush's transforms built from the identity over the shape, each in
// the coordinates the ones before it left, about its own centre.
void PlaceTransforms(const CKTBrush& brush, ID2D1Brush* native, const CKTRect& shape)
{
    // The native brush is reused from one drawing to the next, so without this reset the
    // transforms would pile up with each placement.
    const D2D1::Matrix3x2F identity;
    native->SetTransform(&identity);
    const CKTSize size(shape.right - shape.left, shape.bottom - shape.top);
    for (const CKTTransformMatrix& record : brush.GetTransforms()) {
        CKTPoint centre = record.GetCentre();
        // Tested on the raw centre, because the lines below may replace it.
        const bool none = IsNoCentre(centre);
        // Three readings of a centre: DBL_MAX in both axes is the middle of the shape; two
        // non-zero values strictly between -1 and 1 are fractions of its size, so (0.5, 0.25) on
        // 200 by 100 becomes (100, 25); other values are coordinates as they stand. A zero in
        // either axis rules out the fraction, so (0.5, 0) stays unchanged.
        if (centre.x == DBL_MAX && centre.y == DBL_MAX)
            centre = CKTPoint((shape.left + shape.right) / 2, (shape.top + shape.bottom) / 2);
        else if (centre.x > -1 && centre.x < 1 && centre.y > -1 && centre.y < 1 && centre.x != 0 && centre.y != 0)
            centre = CKTPoint(centre.x * size.cx, centre.y * size.cy);
        // As each call prepends, these three lines act in reverse: move the centre to the origin,
        // apply the matrix, move back. Swapping the signs or the order would turn the brush about
        // another point.
        if (!none) Prepend(native, D2D1::Matrix3x2F::Translation(float(centre.x), float(centre.y)));
        // The size is passed for relative translations alone; a null tells ToNativeMatrix to leave
        // the offsets as they are.
        Prepend(native, CKTGraphicsManagerD2D::ToNativeMatrix(record, record.IsRelativeTranslation() ? &size : nullptr));
        if (!none) Prepend(native, D2D1::Matrix3x2F::Translation(float(-centre.x), float(-centre.y)));
    }
}

}  // namespace

// In shadow mode one shared brush stands in for the caller's. Code that reads the type, stops or
// image must read them from this result, or they may not match the native object that CreateBrush
// returned.
CKTBrush& CKTGraphicsManagerD2D::Shown(CKTBrush& brush)
{
    // The constness goes because creating the native object stores it in the brush.
    return IsShadowMode() ? const_cast<CKTBrush&>(GetShadowBrush()) : brush;
}

// Returns the native object kept in the brush, building it on first use. The brush keeps the
// reference, so callers must not release the result, and they must expect null.
LPVOID CKTGraphicsManagerD2D::CreateBrush(CKTBrush& given)
{
    // Children hand the request upwards until a manager without a parent takes it, so brushes used
    // below one root share that root's native objects.
    if (CKTGraphicsManagerD2D* parent = ParentD2D()) return parent->CreateBrush(given);
    ID2D1RenderTarget* target = GetRenderTarget();
    if (target == nullptr) return nullptr;
    CKTBrush& brush = Shown(given);
    // Direct2D resources are tied to the target they were made for. A brush already attached under
    // another root therefore yields null and is not rebuilt here.
    if (brush.GetNativeObject() != nullptr) return IsSameRootManager(brush.GetManager()) ? brush.GetNativeObject() : nullptr;
    // Opacity enters at creation; later changes go through SetBrushOpacity.
    const D2D1_BRUSH_PROPERTIES properties = D2D1::BrushProperties(float(brush.GetOpacity()));
    // An image takes precedence, but it is not required to work: if the bitmap or its brush cannot
    // be made, control falls through to the colour or gradient.
    if (!brush.GetImage().IsEmpty()) {
        if (auto* bitmap = static_cast<ID2D1Bitmap*>(CreateImage(const_cast<CKTImage&>(brush.GetImage())))) {
            // Wrapping in both directions repeats the image over shapes larger than it.
            const D2D1_BITMAP_BRUSH_PROPERTIES tiles{D2D1_EXTEND_MODE_WRAP, D2D1_EXTEND_MODE_WRAP,
                                                     D2D1_BITMAP_INTERPOLATION_MODE_LINEAR};
            ID2D1BitmapBrush* native = nullptr;
            if (target->CreateBitmapBrush(bitmap, &tiles, &properties, &native) >= 0 && native != nullptr) {
                // The reference received from creation passes to the brush here, and DestroyBrush
                // gives it back.
                brush.AttachToManager(this, native);
                return native;
            }
        }
    }
    const int type = brush.GetGradientType();
    if (type == CKTBrush::kSolid) {
        const D2D1_COLOR_F color = ToNativeColor(brush.GetColor());
        ID2D1SolidColorBrush* native = nullptr;
        // Nothing is attached on failure, so the next call tries again.
        if (target->CreateSolidColorBrush(&color, &properties, &native) < 0) return nullptr;
        brush.AttachToManager(this, native);
        return native;
    }
    if (type == CKTBrush::kBevel) return CreateBevelBrush(brush);
    return CreateGradientBrush(brush, properties);
}

// Linear and radial types over their stop list; placed by PrepareBrush.
ID2D1Brush* CKTGraphicsManagerD2D::CreateGradientBrush(CKTBrush& brush, const D2D1_BRUSH_PROPERTIES& properties)
{
    const int type = brush.GetGradientType();
    // A type that is neither linear nor radial gets no brush, and callers then draw nothing.
    if (!IsLinear(type) && !IsRadial(type)) return nullptr;
    ID2D1RenderTarget* target = GetRenderTarget();
    // Brushes without stops of their own still need a list here, since both native gradient kinds
    // are built over a stop collection.
    const std::vector<CKTBrushGradientStop> stops =
        brush.GetGradientStops().empty() ? brush.GetDefaultStops() : brush.GetGradientStops();
    std::vector<D2D1_GRADIENT_STOP> nativeStops;
    nativeStops.reserve(stops.size());
    for (const CKTBrushGradientStop& stop : stops) nativeStops.push_back({float(stop.position), ToNativeColor(stop.color)});
    ID2D1GradientStopCollection* collection = nullptr;
    // The extend mode is cast by value, so the brush's numbers must match those of
    // D2D1_EXTEND_MODE.
    if (target->CreateGradientStopCollection(nativeStops.data(), UINT32(nativeStops.size()), D2D1_GAMMA_2_2,
                                             D2D1_EXTEND_MODE(brush.GetExtendMode()), &collection) < 0)
        return nullptr;
    ID2D1Brush* made = nullptr;
    if (IsLinear(type)) {
        // A line of no length for now; its ends are set when the brush is placed on a shape.
        const D2D1_LINEAR_GRADIENT_BRUSH_PROPERTIES line{{0, 0}, {0, 0}};
        ID2D1LinearGradientBrush* linear = nullptr;
        if (target->CreateLinearGradientBrush(&line, &properties, collection, &linear) >= 0) made = linear;
    } else {
        const D2D1_RADIAL_GRADIENT_BRUSH_PROPERTIES circle{{0, 0}, {0, 0}, kPlaceholderRadius, kPlaceholderRadius};
        ID2D1RadialGradientBrush* radial = nullptr;
        if (target->CreateRadialGradientBrush(&circle, &properties, collection, &radial) >= 0) made = radial;
    }
    // The gradient brush holds its own reference to the collection, so this one is dropped whether
    // or not a brush was made.
    collection->Release();
    if (made != nullptr) brush.AttachToManager(this, made);
    return made;
}

// Three linear brushes: the outer frame, the face and the highlight.
ID2D1Brush* CKTGraphicsManagerD2D::CreateBevelBrush(CKTBrush& brush)
{
    CKTColor light, high;
    MakeGradientColorPair(brush.GetColor(), light, high);
    CKTBrush outer(brush.GetColor(), kOpaqueWhite, CKTBrush::kTopToBottom, brush.GetOpacity());
    CKTBrush face(light, brush.GetColor(), CKTBrush::kTopToBottom, brush.GetOpacity());
    CKTBrush shine(light, high, CKTBrush::kDiagonal, brush.GetOpacity());
    // Starts as nulls, so a part that fails leaves its slot empty. Code using the second or third
    // native must check for null.
    LPVOID natives[3] = {};
    CKTBrush* parts[3] = {&outer, &face, &shine};
    for (int i = 0; i < 3; ++i) {
        natives[i] = CreateBrush(*parts[i]);
        // The part gives up its native object in Destroy, so the bevel brush needs its own
        // reference first. Without it, or with the two lines swapped, the attached pointer would
        // dangle.
        if (natives[i] != nullptr) static_cast<ID2D1Brush*>(natives[i])->AddRef();
        parts[i]->Destroy(TRUE);
    }
    // The order fixes the slots: frame first, face second, highlight third. The bevel code that
    // fills ellipses and rounded rectangles picks them by position.
    brush.AttachToManager(this, natives[0], natives[1], natives[2]);
    return static_cast<ID2D1Brush*>(natives[0]);
}

// Releases up to three natives, since a bevel brush holds three and other kinds one.
void CKTGraphicsManagerD2D::DestroyBrush(CKTBrush& brush)
{
    if (GetFactory() != nullptr) {
        for (LPVOID native : {brush.GetNativeObject(), brush.GetSecondNativeObject(), brush.GetThirdNativeObject()})
            if (native != nullptr) static_cast<ID2D1Brush*>(native)->Release();
    }
    // The links are cleared even when there was nothing to release, so a later CreateBrush starts
    // afresh.
    brush.AttachToManager(nullptr, nullptr);
}

// Changes live native objects in place, which avoids a rebuild. A brush without any needs nothing,
// as CreateBrush reads the opacity when it builds one.
BOOL CKTGraphicsManagerD2D::SetBrushOpacity(CKTBrush& brush)
{
    if (GetFactory() == nullptr) return TRUE;
    for (LPVOID native : {brush.GetNativeObject(), brush.GetSecondNativeObject(), brush.GetThirdNativeObject()})
        if (native != nullptr) static_cast<ID2D1Brush*>(native)->SetOpacity(float(brush.GetOpacity()));
    return TRUE;
}

// Must run before each shape is drawn, because the native brush is shared and still carries the
// geometry of its last shape. The type matters just for gradients without their own stops.
ID2D1Brush* CKTGraphicsManagerD2D::PrepareBrush(CKTBrush& brush, const CKTRect& shape, int type)
{
    auto* native = static_cast<ID2D1Brush*>(CreateBrush(brush));
    if (native == nullptr) return nullptr;
    // Fill bounds with an area replace the shape, so that several shapes can show parts of one
    // continuous gradient. The shape itself is still passed on, as transforms are centred on it.
    const CKTRect placement = IsDegenerate(GetFillBounds()) ? shape : GetFillBounds();
    const CKTBrush& shown = Shown(brush);
    if (!shown.GetGradientStops().empty()) {
        SetStopsGradientGeometry(const_cast<CKTBrush&>(shown), native, shape, placement);
    } else if (shown.GetImage().IsEmpty()) {
        // Solid brushes come this way too and pass unchanged, their type being neither linear nor
        // radial.
        SetGradientGeometry(native, placement, type);
    } else if (shown.GetImageMode() == 0) {
        // Image tiles start at the origin of the target unless moved. In mode 0 they start at the
        // corner of the placement instead.
        const D2D1::Matrix3x2F corner =
            D2D1::Matrix3x2F::Translation(float(placement.left), float(placement.top));
        native->SetTransform(&corner);
    }
    return native;
}

ID2D1Brush* CKTGraphicsManagerD2D::PrepareLineBrush(CKTBrush& brush, const CKTPoint& start, const CKTPoint& end,
                                                   int type)
{
    auto* native = static_cast<ID2D1Brush*>(CreateBrush(brush));
    if (native == nullptr) return nullptr;
    const CKTBrush& shown = Shown(brush);
    if (!shown.GetGradientStops().empty()) {
        // The rectangle takes left, right, top, bottom, and its edges may be swapped. For a line
        // from x 100 to x 20 a stop point at 25 percent lands on 80, so percentages run from start
        // to end.
        const CKTRect bounds(start.x, end.x, start.y, end.y);
        SetStopsGradientGeometry(const_cast<CKTBrush&>(shown), native, bounds, bounds);
    } else if (shown.GetImage().IsEmpty()) {
        SetGradientLine(native, start, end, type);
    } else if (shown.GetImageMode() == 0) {
        const D2D1::Matrix3x2F corner = D2D1::Matrix3x2F::Translation(float(start.x), float(start.y));
        native->SetTransform(&corner);
    }
    return native;
}

// The gradient follows the line itself, so the direction named by the type has no effect.
void CKTGraphicsManagerD2D::SetGradientLine(ID2D1Brush* native, const CKTPoint& start, const CKTPoint& end, int type)
{
    // Guards the cast below. Bevel is let through because its first native object is a linear
    // gradient brush.
    if (!IsLinear(type) && type != CKTBrush::kBevel) return;
    auto* linear = static_cast<ID2D1LinearGradientBrush*>(native);
    linear->SetStartPoint(ToPoint(start));
    linear->SetEndPoint(ToPoint(end));
}

void CKTGraphicsManagerD2D::SetGradientGeometry(ID2D1Brush* native, const CKTRect& given, int type)
{
    if (IsShadowMode() || native == nullptr) return;
    // Fill bounds are checked here as well, since the bevel fills call this method directly,
    // without PrepareBrush.
    const CKTRect& b = IsDegenerate(GetFillBounds()) ? given : GetFillBounds();
    if (IsLinear(type)) {
        D2D1_POINT_2F start, end;
        LinearEnds(type, b, start, end);
        auto* linear = static_cast<ID2D1LinearGradientBrush*>(native);
        linear->SetStartPoint(start);
        linear->SetEndPoint(end);
    } else if (IsRadial(type)) {
        // For 90 by 60 this gives radii of 60 and 40, and the top type moves the origin up by 15.
        const float w = float(b.right - b.left), h = float(b.bottom - b.top);
        auto* radial = static_cast<ID2D1RadialGradientBrush*>(native);
        radial->SetCenter({float((b.left + b.right) / 2), float((b.top + b.bottom) / 2)});
        radial->SetRadiusX(w * kRadialSpan);
        radial->SetRadiusY(h * kRadialSpan);
        radial->SetGradientOriginOffset(RadialOriginOffset(type, w, h));
    }
}

void CKTGraphicsManagerD2D::SetStopsGradientGeometry(CKTBrush& brush, ID2D1Brush* native, const CKTRect& shape,
                                                     const CKTRect& p)
{
    // For linear types these are the two ends of the line. For the radial centre type the first is
    // the centre and the second the position of the origin.
    const D2D1_POINT_2F a = GradientPoint(brush.GetGradientStart(), p);
    const D2D1_POINT_2F c = GradientPoint(brush.GetGradientEnd(), p);
    const int type = brush.GetGradientType();
    if (type == CKTBrush::kRadialCentre) {
        const CKTBrushGradientPoint& radii = brush.GetGradientRadii();
        // A percentage is taken of the full extent: 50 on a width of 200 gives 100. A zero radius
        // falls back to half the extent, which here is 100 too.
        float rx = float((radii.units & kAbsoluteX) ? radii.x : radii.x * (p.right - p.left) / 100.0);
        float ry = float((radii.units & kAbsoluteY) ? radii.y : radii.y * (p.bottom - p.top) / 100.0);
        if (rx == 0.0f) rx = float((p.right - p.left) / 2);
        if (ry == 0.0f) ry = float((p.bottom - p.top) / 2);
        auto* radial = static_cast<ID2D1RadialGradientBrush*>(native);
        radial->SetCenter(a);
        radial->SetRadiusX(rx);
        radial->SetRadiusY(ry);
        // Direct2D wants the origin relative to the centre: centre (50, 50) and end (60, 40) give
        // (10, -10).
        radial->SetGradientOriginOffset({c.x - a.x, c.y - a.y});
    } else if (IsRadial(type)) {
        auto* radial = static_cast<ID2D1RadialGradientBrush*>(native);
        radial->SetCenter(a);
        radial->SetGradientOriginOffset(c);
    } else if (IsLinear(type)) {
        auto* linear = static_cast<ID2D1LinearGradientBrush*>(native);
        linear->SetStartPoint(a);
        linear->SetEndPoint(c);
    }
    // Built again at every placement: a brush made anew gets them again,
    // and each shape turns the gradient about its own centre.
    PlaceTransforms(brush, native, shape);
    if (!brush.GetTransforms().empty()) brush.SetTransformsApplied(TRUE);
}

// ---- stroke styles ----

LPVOID CKTGraphicsManagerD2D::CreateStrokeStyle(CKTStrokeStyle& style)
{
    // Works like CreateBrush: the root manager builds the object, the style keeps it, and a style
    // attached under another root yields null.
    if (CKTGraphicsManagerD2D* parent = ParentD2D()) return parent->CreateStrokeStyle(style);
    if (style.GetNativeObject() != nullptr) return IsSameRootManager(style.GetManager()) ? style.GetNativeObject() : nullptr;
    if (GetFactory() == nullptr) return nullptr;
    // Caps, join and dash style are cast by value, so the toolkit's numbers must equal Direct2D's.
    // The initialiser is positional and must keep the order of the structure's fields.
    const D2D1_STROKE_STYLE_PROPERTIES properties{D2D1_CAP_STYLE(style.GetStartCap()), D2D1_CAP_STYLE(style.GetEndCap()),
                                                  D2D1_CAP_STYLE(style.GetDashCap()),  D2D1_LINE_JOIN(style.GetLineJoin()),
                                                  style.GetMiterLimit(),               D2D1_DASH_STYLE(style.GetDashStyle()),
                                                  style.GetDashOffset()};
    const std::vector<float>& dashes = style.GetDashes();
    ID2D1StrokeStyle* native = nullptr;
    // Direct2D takes a dash array just with the custom dash style, so an empty list is passed as a
    // null pointer with count 0.
    if (GetFactory()->CreateStrokeStyle(&properties, dashes.empty() ? nullptr : dashes.data(), UINT32(dashes.size()),
                                        &native) < 0)
        native = nullptr;
    style.AttachToManager(this, native);
    return native;
}

void CKTGraphicsManagerD2D::DestroyStrokeStyle(CKTStrokeStyle& style)
{
    if (GetFactory() != nullptr && style.GetNativeObject() != nullptr)
        static_cast<IUnknown*>(style.GetNativeObject())->Release();
    style.AttachToManager(nullptr, nullptr);
}

// Null means a plain solid stroke to Direct2D, so a missing or default style needs no native
// object. A style whose creation fails is drawn solid as well.
ID2D1StrokeStyle* CKTGraphicsManagerD2D::GetNativeStrokeStyle(const CKTStrokeStyle* style, double)
{
    if (style == nullptr || style->IsEqual(CKTStrokeStyle())) return nullptr;
    return static_cast<ID2D1StrokeStyle*>(CreateStrokeStyle(const_cast<CKTStrokeStyle&>(*style)));
}

D2D1_MATRIX_3X2_F CKTGraphicsManagerD2D::ToNativeMatrix(const CKTTransformMatrix& transform,
                                                         const CKTSize* referenceSize)
{
    // Missing values are the identity's, so a short list is never singular.
    static constexpr double kIdentity[] = {1, 0, 0, 1, 0, 0};
    double v[6];
    // A list of four values such as 2, 0, 0, 2 becomes a scale by 2 with no translation.
    for (int i = 0; i < 6; ++i) v[i] = i < transform.GetValueCount() ? transform.GetValue(i) : kIdentity[i];
    if (referenceSize != nullptr) {
        // Offsets up to 1 in magnitude are fractions of the size: 0.5 on a width of 200 becomes
        // 100, and exactly 1 is the whole width. An offset of 1.5 stays 1.5, and a size of zero or
        // less scales nothing.
        if (referenceSize->cx > 0 && v[4] != 0 && std::abs(v[4]) <= 1) v[4] *= referenceSize->cx;
        if (referenceSize->cy > 0 && v[5] != 0 && std::abs(v[5]) <= 1) v[5] *= referenceSize->cy;
    }
    return D2D1::Matrix3x2F(float(v[0]), float(v[1]), float(v[2]), float(v[3]), float(v[4]), float(v[5]));
}
