// Geometries, their drawing and combination, the clip and the layers of the
// Direct2D back end.
#include <cfloat>

#include "platform/d2d/D2D1Helper.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTComplexGeometry.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTPointsArray.h"
#include "toolkit/core/KTShapeGeometry.h"
#include "toolkit/core/KTSplineGeometry.h"
#include "toolkit/core/KTTransformMatrix.h"
#include "toolkit/graphics/d2d/KTGraphicsManagerD2D.h"

namespace {

// Turns toolkit geometries into native Direct2D ones and uses them for drawing, hit tests, bounds,
// the clip and masked layers. CreateGeometry is the common entry: it builds the native object on
// first use and attaches it to the toolkit geometry, which holds it until DestroyGeometry.
// CombineGeometry writes its outcome into another toolkit geometry, and the clip accumulates in
// m_clipGeometry that way. On the target the clip lies below a single opacity layer, so clip
// changes run through WithOpacityLayerLifted, which keeps the nesting of pushes and pops intact.
constexpr float kFlatteningTolerance = 0.25f;

// Modes without a case of their own, kReplace among them, come out as a union.
D2D1_COMBINE_MODE NativeCombineMode(int mode)
{
    switch (mode) {
    case CKTGraphicsManager::kIntersect: return D2D1_COMBINE_MODE_INTERSECT;
    case CKTGraphicsManager::kXor: return D2D1_COMBINE_MODE_XOR;
    case CKTGraphicsManager::kExclude: return D2D1_COMBINE_MODE_EXCLUDE;
    default: return D2D1_COMBINE_MODE_UNION;
    }
}

// The content bounds span the whole float range, so the layer is limited by its mask alone; mask
// and opacityBrush may both be null.
D2D1_LAYER_PARAMETERS UnlimitedLayer(ID2D1Geometry* mask, const D2D1_MATRIX_3X2_F& maskTransform, float opacity,
                                     ID2D1Brush* opacityBrush)
{
    return {{-FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX}, mask, D2D1_ANTIALIAS_MODE_PER_PRIMITIVE, maskTransform, opacity,
            opacityBrush, D2D1_LAYER_OPTIONS_NONE};
}

}  // namespace

// ---- geometries ----

CKTGraphicsManagerD2D::ShadowShift::ShadowShift(CKTGraphicsManagerD2D& manager)
    : m_target(manager.IsShadowMode() ? manager.m_current : nullptr)
{
    // Outside shadow mode m_target is null, and then neither the constructor nor the destructor
    // touches the target.
    if (m_target == nullptr) return;
    m_target->GetTransform(&m_saved);
    const CKTPoint& offset = manager.GetShadowOffset();
    // The offset is combined with the transform in force instead of replacing it, so the shadow
    // keeps the scaling and placement of the drawing.
    const D2D1_MATRIX_3X2_F shifted =
        Multiply(D2D1::Matrix3x2F::Translation(float(offset.x), float(offset.y)), m_saved);
    m_target->SetTransform(&shifted);
}

// Puts back the transform saved by the constructor, so the shift lasts exactly as long as the
// object and must enclose just the drawing call.
CKTGraphicsManagerD2D::ShadowShift::~ShadowShift()
{
    if (m_target != nullptr) m_target->SetTransform(&m_saved);
}

// The returned pointer carries no extra reference: it belongs to the geometry it is attached to,
// and callers must not release it. Null means that the geometry could not be realised or belongs
// to another family of managers.
LPVOID CKTGraphicsManagerD2D::CreateGeometry(CKTGeometry& geometry)
{
    // A child manager hands the work to its parent, so the native object is attached to the
    // topmost manager and the whole family can share it.
    if (CKTGraphicsManagerD2D* parent = ParentD2D()) return parent->CreateGeometry(geometry);
    // An object that already exists is reused, but not across families, since a Direct2D geometry
    // can be used only with objects of the factory that made it.
    if (geometry.GetNativeObject() != nullptr)
        return IsSameRootManager(geometry.GetManager()) ? geometry.GetNativeObject() : nullptr;
    ID2D1Factory* factory = GetFactory();
    if (factory == nullptr) return nullptr;
    const GeometrySpace unshifted(m_geometryDepth);
    // The shape has to be built before the casts below pick a branch and read its data.
    if (auto* shape = dynamic_cast<CKTShapeGeometry*>(&geometry)) shape->BuildShape();
    ID2D1Geometry* native = nullptr;
    if (auto* rect = dynamic_cast<CKTRectangleGeometry*>(&geometry)) {
        const D2D1_RECT_F shape = ToRect(rect->GetRect());
        ID2D1RectangleGeometry* made = nullptr;
        if (factory->CreateRectangleGeometry(&shape, &made) >= 0) native = made;
    } else if (auto* ellipse = dynamic_cast<CKTEllipseGeometry*>(&geometry)) {
        const D2D1_ELLIPSE shape = ToEllipse(ellipse->GetEllipse());
        ID2D1EllipseGeometry* made = nullptr;
        if (factory->CreateEllipseGeometry(&shape, &made) >= 0) native = made;
    } else if (auto* rounded = dynamic_cast<CKTRoundedRectangleGeometry*>(&geometry)) {
        const D2D1_ROUNDED_RECT shape = ToRoundedRect(rounded->GetRoundedRect());
        ID2D1RoundedRectangleGeometry* made = nullptr;
        if (factory->CreateRoundedRectangleGeometry(&shape, &made) >= 0) native = made;
    } else if (auto* group = dynamic_cast<CKTGeometryGroup*>(&geometry)) {
        // Members are realised recursively and stay attached to their own toolkit objects; the
        // native group takes its own references. A member that cannot be realised is left out, and
        // a group without members yields null.
        std::vector<ID2D1Geometry*> members;
        for (std::size_t i = 0; i < group->GetMemberCount(); ++i)
            if (auto* member = static_cast<ID2D1Geometry*>(CreateGeometry(*group->GetMember(i))))
                members.push_back(member);
        ID2D1GeometryGroup* made = nullptr;
        if (group->GetMemberCount() > 0 &&
            factory->CreateGeometryGroup(geometry.IsWindingFill() ? D2D1_FILL_MODE_WINDING : D2D1_FILL_MODE_ALTERNATE,
                                         members.data(), UINT32(members.size()), &made) >= 0)
            native = made;
    } else {
        native = CreatePathOf(geometry);
    }
    // The transform wraps whatever the branches above made, so it works the same for each kind of
    // geometry. If wrapping fails, the untransformed geometry is kept.
    if (native != nullptr && geometry.HasTransform()) {
        const D2D1_MATRIX_3X2_F matrix = ToNativeMatrix(geometry.GetTransform());
        ID2D1TransformedGeometry* moved = nullptr;
        if (factory->CreateTransformedGeometry(native, &matrix, &moved) >= 0 && moved != nullptr) {
            // The transformed geometry holds its own reference to its source, so the one from the
            // creation is given up here.
            native->Release();
            native = moved;
        }
    }
    // Nothing is attached after a failure, so the next call tries to build the geometry again.
    if (native != nullptr) geometry.AttachToManager(this, native);
    return native;
}

// Polygons (straight or as Bezier chains) and complex paths as path geometries.
ID2D1Geometry* CKTGraphicsManagerD2D::CreatePathOf(const CKTGeometry& geometry)
{
    const auto* polygon = dynamic_cast<const CKTPolygonGeometry*>(&geometry);
    const auto* spline = dynamic_cast<const CKTSplineGeometry*>(&geometry);
    const auto* complex = dynamic_cast<const CKTComplexGeometry*>(&geometry);
    if (polygon == nullptr && spline == nullptr && complex == nullptr) return nullptr;
    ID2D1PathGeometry* path = nullptr;
    if (GetFactory()->CreatePathGeometry(&path) < 0 || path == nullptr) return nullptr;
    ID2D1GeometrySink* sink = nullptr;
    if (path->Open(&sink) < 0 || sink == nullptr) {
        path->Release();
        return nullptr;
    }
    // The fill mode must be set before the figure begins, otherwise the sink goes into an error
    // state.
    sink->SetFillMode(geometry.IsWindingFill() ? D2D1_FILL_MODE_WINDING : D2D1_FILL_MODE_ALTERNATE);
    BOOL closed = TRUE;
    if (polygon != nullptr) {
        AddPolygonFigure(*sink, *polygon);
        closed = polygon->IsClosed();
    } else if (spline != nullptr) {
        AddSplineFigure(*sink, spline->GetPoints());
        closed = spline->IsClosed();
    } else {
        AddComplexFigure(*sink, *complex);
        closed = complex->IsClosed();
    }
    sink->EndFigure(closed ? D2D1_FIGURE_END_CLOSED : D2D1_FIGURE_END_OPEN);
    // The sink's drawing calls return nothing, so an error in one of them shows up here, and the
    // path is then given up.
    const HRESULT result = sink->Close();
    sink->Release();
    if (result < 0) {
        path->Release();
        return nullptr;
    }
    return path;
}

void CKTGraphicsManagerD2D::AddPolygonFigure(ID2D1GeometrySink& sink, const CKTPolygonGeometry& polygon)
{
    const CKTPointsArray& points = polygon.GetPoints();
    const INT_PTR count = points.GetSize();
    // The figure is begun even for an empty list, at a default point, because the caller ends it
    // in any case.
    sink.BeginFigure(count > 0 ? ToPoint(points[0]) : D2D1::Point2F(), D2D1_FIGURE_BEGIN_FILLED);
    if (!polygon.IsCurve()) {
        for (INT_PTR i = 1; i < count; ++i) sink.AddLine(ToPoint(points[i]));
        return;
    }
    // A curve takes its points in threes after the start, and a short last group repeats the final
    // point. With six points the first segment uses 1, 2, 3 and the second 4, 5, 5; with five
    // points the second uses 4, 4, 4.
    const INT_PTR last = count - 1;
    for (INT_PTR i = 1; i < count;) {
        const INT_PTR j = i == last ? i : i + 1;
        const INT_PTR k = j == last ? j : j + 1;
        const D2D1_BEZIER_SEGMENT bezier{ToPoint(points[i]), ToPoint(points[j]), ToPoint(points[k])};
        sink.AddBezier(&bezier);
        i = k + 1;
    }
}

// A Bezier chain: a start point, then three points per segment; the start
// sits on a pixel centre, and without a whole segment the figure is empty.
void CKTGraphicsManagerD2D::AddSplineFigure(ID2D1GeometrySink& sink, const CKTPointsArray& points)
{
    // Points beyond the last whole segment are ignored: 4 points give one segment, 6 still give (6
    // - 1) / 3 = 1, and 7 give two.
    const INT_PTR segments = points.GetSize() >= 4 ? (points.GetSize() - 1) / 3 : 0;
    sink.BeginFigure(segments > 0 ? ToPoint(points[0], true) : D2D1::Point2F(), D2D1_FIGURE_BEGIN_FILLED);
    for (INT_PTR k = 0; k < segments; ++k) {
        // The start of a segment is implied by the end of the one before: segment 0 uses points 1
        // to 3, segment 1 starts at point 3 and uses 4 to 6.
        const D2D1_BEZIER_SEGMENT bezier{ToPoint(points[3 * k + 1]), ToPoint(points[3 * k + 2]),
                                         ToPoint(points[3 * k + 3])};
        sink.AddBezier(&bezier);
    }
}

// Each segment stores just its controls and its end point and starts where the previous one ended,
// so the order of the segments matters.
void CKTGraphicsManagerD2D::AddComplexFigure(ID2D1GeometrySink& sink, const CKTComplexGeometry& complex)
{
    sink.BeginFigure(ToPoint(complex.GetStart()), D2D1_FIGURE_BEGIN_FILLED);
    for (std::size_t i = 0; i < complex.GetSegmentCount(); ++i) {
        const CKTSegment& segment = complex.GetSegment(i);
        // The type of the segment selects the sink call; a segment of a kind not tested here adds
        // nothing to the figure.
        if (const auto* bezier = dynamic_cast<const CKTBezierSegment*>(&segment)) {
            const D2D1_BEZIER_SEGMENT native{ToPoint(bezier->GetControl1()), ToPoint(bezier->GetControl2()),
                                             ToPoint(bezier->GetEndPoint())};
            sink.AddBezier(&native);
        } else if (const auto* arc = dynamic_cast<const CKTArcSegment*>(&segment)) {
            // The radii, the rotation and the end point allow several arcs; the sweep direction
            // and the size flag pick one of them.
            const D2D1_ARC_SEGMENT native{
                ToPoint(arc->GetEndPoint()), {float(arc->GetRadiusX()), float(arc->GetRadiusY())},
                float(arc->GetRotation()),
                arc->IsClockwise() ? D2D1_SWEEP_DIRECTION_CLOCKWISE : D2D1_SWEEP_DIRECTION_COUNTER_CLOCKWISE,
                arc->IsLargeArc() ? D2D1_ARC_SIZE_LARGE : D2D1_ARC_SIZE_SMALL};
            sink.AddArc(&native);
        } else if (dynamic_cast<const CKTLineSegment*>(&segment) != nullptr) {
            sink.AddLine(ToPoint(segment.GetEndPoint()));
        }
    }
}

void CKTGraphicsManagerD2D::DestroyGeometry(CKTGeometry& geometry)
{
    // Without a factory the pointer is merely forgotten. The geometry is detached in either case,
    // so a second call finds nothing to release.
    if (GetFactory() != nullptr && geometry.GetNativeObject() != nullptr)
        static_cast<ID2D1Geometry*>(geometry.GetNativeObject())->Release();
    geometry.AttachToManager(nullptr, nullptr);
}

// The result may be the same object as one of the inputs, as SetClipArea does with the clip. When
// an input cannot be realised, the result stays as it was.
void CKTGraphicsManagerD2D::CombineGeometry(CKTGeometry& result, const CKTGeometry& first, const CKTGeometry& second,
                                            int combineMode)
{
    if (m_current == nullptr || GetFactory() == nullptr) return;
    auto* a = static_cast<ID2D1Geometry*>(CreateGeometry(const_cast<CKTGeometry&>(first)));
    auto* b = static_cast<ID2D1Geometry*>(CreateGeometry(const_cast<CKTGeometry&>(second)));
    if (a == nullptr || b == nullptr) return;
    ID2D1PathGeometry* path = nullptr;
    if (GetFactory()->CreatePathGeometry(&path) < 0 || path == nullptr) return;
    ID2D1GeometrySink* sink = nullptr;
    if (path->Open(&sink) >= 0 && sink != nullptr) {
        // The order of the operands counts for kExclude, which takes the second geometry away from
        // the first.
        a->CombineWithGeometry(b, NativeCombineMode(combineMode), nullptr, kFlatteningTolerance, sink);
        sink->Close();
        sink->Release();
    }
    // The old native object of the result goes only now, after the combination has read it,
    // because it may have been an operand.
    DestroyGeometry(result);
    result.AttachToManager(this, path);
}

void CKTGraphicsManagerD2D::GetGeometryBounds(const CKTGeometry& geometry, CKTRect& bounds)
{
    // Reset first, so the caller gets a default rectangle when the geometry cannot be realised or
    // measured.
    bounds = CKTRect();
    auto* native = static_cast<ID2D1Geometry*>(CreateGeometry(const_cast<CKTGeometry&>(geometry)));
    if (native == nullptr) return;
    D2D1_RECT_F box{};
    // CKTRect takes left, right, top, bottom, whereas the Direct2D rectangle is ordered left, top,
    // right, bottom.
    if (native->GetBounds(nullptr, &box) >= 0) bounds = CKTRect(box.left, box.right, box.top, box.bottom);
}

BOOL CKTGraphicsManagerD2D::IsPointInGeometry(const CKTGeometry& geometry, const CKTPoint& point)
{
    auto* native = static_cast<ID2D1Geometry*>(CreateGeometry(const_cast<CKTGeometry&>(geometry)));
    BOOL inside = FALSE;
    // CreateGeometry opens the same scope around its conversions, so the point is converted under
    // the same conditions as the outline it is tested against.
    const GeometrySpace unshifted(m_geometryDepth);
    if (native == nullptr || native->FillContainsPoint(ToPoint(point), nullptr, kFlatteningTolerance, &inside) < 0)
        return FALSE;
    return inside;
}

// The placement bounds of a geometry's brush: the fixed ones, unless empty
// or the brush has explicit stops.
CKTRect CKTGraphicsManagerD2D::GeometryPlacement(ID2D1Geometry* native, const CKTBrush& brush) const
{
    const CKTRect& fixed = GetFillBounds();
    // A brush with explicit stops is placed by the geometry's own box even when fixed bounds are
    // set.
    if (!fixed.IsEmpty() && brush.GetGradientStops().empty()) return fixed;
    D2D1_RECT_F box{};
    native->GetBounds(nullptr, &box);
    return CKTRect(box.left, box.right, box.top, box.bottom);
}

void CKTGraphicsManagerD2D::DrawGeometry(const CKTGeometry& geometry, const CKTBrush& brush, double width,
                                         const CKTStrokeStyle* style)
{
    if (m_current == nullptr || brush.IsEmpty()) return;
    auto* native = static_cast<ID2D1Geometry*>(CreateGeometry(const_cast<CKTGeometry&>(geometry)));
    if (native == nullptr) return;
    // The scopes end in reverse order: the shadow shift is undone first, then the opacity, both
    // after the drawing call.
    const OpacityScope opacity(*this, brush);
    CKTBrush& b = const_cast<CKTBrush&>(brush);
    // Placement and gradient type are read from Shown(b), while the brush itself goes to
    // PrepareBrush, which may return null; nothing is drawn then.
    ID2D1Brush* nativeBrush = PrepareBrush(b, GeometryPlacement(native, Shown(b)), Shown(b).GetGradientType());
    const ShadowShift shift(*this);
    if (nativeBrush != nullptr) m_current->DrawGeometry(native, nativeBrush, float(width), GetNativeStrokeStyle(style, width));
}

void CKTGraphicsManagerD2D::FillGeometry(const CKTGeometry& geometry, const CKTBrush& brush)
{
    if (m_current == nullptr || brush.IsEmpty()) return;
    auto* native = static_cast<ID2D1Geometry*>(CreateGeometry(const_cast<CKTGeometry&>(geometry)));
    if (native == nullptr) return;
    const OpacityScope opacity(*this, brush);
    CKTBrush& b = const_cast<CKTBrush&>(brush);
    ID2D1Brush* nativeBrush = PrepareBrush(b, GeometryPlacement(native, Shown(b)), Shown(b).GetGradientType());
    // The shift starts after the brush is prepared, so the preparation still sees the unshifted
    // transform of the target.
    const ShadowShift shift(*this);
    if (nativeBrush != nullptr) m_current->FillGeometry(native, nativeBrush, nullptr);
}

// ---- the clip ----

void CKTGraphicsManagerD2D::SetClipRect(const CKTRect& rect, int combineMode)
{
    if (m_current == nullptr) return;
    // A plain rectangle needs no mask or layer, so replacing the clip uses the axis-aligned clip
    // of the target; the other modes have to go through a geometry.
    if (combineMode == kReplace) {
        // The old clip must come off before the new one is pushed, because ReleaseClipArea also
        // pops a rectangle that is in force.
        ReleaseClipArea();
        const D2D1_RECT_F clip = ToRect(rect);
        WithOpacityLayerLifted([&] { m_current->PushAxisAlignedClip(&clip, D2D1_ANTIALIAS_MODE_PER_PRIMITIVE); });
        m_axisAlignedClip = TRUE;
        // Kept so that a later SetClipArea can turn the rectangle into a geometry and combine with
        // it.
        m_axisAlignedRect = rect;
        return;
    }
    const CKTRectangleGeometry area(rect);
    SetClipArea(area, combineMode);
}

// Rebuilds the clip as one mask. Example: with a rectangle in force and an ellipse to intersect,
// the rectangle is popped and copied into m_clipGeometry, the ellipse is intersected with it, and
// a single layer with the outcome is pushed.
void CKTGraphicsManagerD2D::SetClipArea(const CKTGeometry& geometry, int combineMode)
{
    if (m_current == nullptr) return;
    WithOpacityLayerLifted([&] {
        // Read before PopClipLayers, which clears the flag.
        const bool hadRectangle = m_axisAlignedClip;
        PopClipLayers(TRUE);
        if (hadRectangle && m_clipGeometry.GetNativeObject() == nullptr && combineMode != kReplace) {
            // The rectangle in force takes part, so the clip never widens.
            const CKTRectangleGeometry previous(m_axisAlignedRect);
            CombineGeometry(m_clipGeometry, previous, previous, kUnion);
        }
        if (m_clipGeometry.GetNativeObject() == nullptr || combineMode == kReplace) {
            DestroyGeometry(m_clipGeometry);
            // The union of a geometry with itself is a copy, which gives the clip a path of its
            // own that does not depend on the caller's object.
            CombineGeometry(m_clipGeometry, geometry, geometry, kUnion);
        } else {
            CombineGeometry(m_clipGeometry, geometry, m_clipGeometry, combineMode);
        }
        auto* mask = static_cast<ID2D1Geometry*>(m_clipGeometry.GetNativeObject());
        // Without a mask nothing is pushed, and the old clip has already been taken off.
        if (mask == nullptr) return;
        // The layer object is made once and pushed again for later clips, until ReleaseClipArea
        // gives it up.
        if (m_clipLayer == nullptr && (m_current->CreateLayer(nullptr, &m_clipLayer) < 0 || m_clipLayer == nullptr)) {
            m_clipLayer = nullptr;
            return;
        }
        const D2D1_LAYER_PARAMETERS parameters = UnlimitedLayer(mask, D2D1::Matrix3x2F(), 1.0f, nullptr);
        m_current->PushLayer(&parameters, m_clipLayer);
        m_clipLayerPushed = TRUE;
    });
}

// Takes the pushed clip off the target: the layer, then the rectangle.
void CKTGraphicsManagerD2D::PopClipLayers(BOOL rectangleToo)
{
    // The flags are cleared even without a target, so that no pop is issued later for a push that
    // is no longer there.
    if (m_clipLayerPushed && m_current != nullptr) m_current->PopLayer();
    m_clipLayerPushed = FALSE;
    if (rectangleToo && m_axisAlignedClip && m_current != nullptr) m_current->PopAxisAlignedClip();
    if (rectangleToo) m_axisAlignedClip = FALSE;
}

void CKTGraphicsManagerD2D::ReleaseClipArea()
{
    WithOpacityLayerLifted([&] { PopClipLayers(TRUE); });
    // The layer is released after it has left the target, and the clip geometry goes with it, so
    // the next SetClipArea starts afresh.
    if (m_clipLayer != nullptr) m_clipLayer->Release();
    m_clipLayer = nullptr;
    DestroyGeometry(m_clipGeometry);
}

// Clip changes happen under the opacity layer: it is taken off first and
// pushed again over the new clip, so pops always match pushes.
void CKTGraphicsManagerD2D::WithOpacityLayerLifted(const std::function<void()>& change)
{
    // Decided once, before the change, so the push below answers exactly the pop above. The change
    // itself must leave the opacity layer alone.
    const bool lifted = m_opacityLayer != nullptr && m_opacityPushed && m_current != nullptr;
    if (lifted) m_current->PopLayer();
    change();
    // The pop has already composed what was drawn so far onto the target; the layer starts empty
    // again with the same mask, opacity and brush.
    if (lifted) m_current->PushLayer(&m_opacityParameters, m_opacityLayer);
}

// ---- layers ----

void CKTGraphicsManagerD2D::PushOpacityLayer(ID2D1Geometry* mask, const CKTTransformMatrix& transform, float opacity,
                                             ID2D1Brush* opacityBrush)
{
    // One opacity layer is in force at a time: a new one replaces the old instead of nesting in
    // it, and its references are given back first.
    PopLayer();
    if (m_current == nullptr) return;
    if (m_current->CreateLayer(nullptr, &m_opacityLayer) < 0 || m_opacityLayer == nullptr) {
        m_opacityLayer = nullptr;
        return;
    }
    // The layer keeps its mask and brush: it is pushed again over every new clip.
    if (mask != nullptr) mask->AddRef();
    if (opacityBrush != nullptr) opacityBrush->AddRef();
    m_opacityParameters = UnlimitedLayer(
        mask, transform.GetValueCount() > 0 ? ToNativeMatrix(transform) : D2D1::Matrix3x2F(), opacity, opacityBrush);
    m_current->PushLayer(&m_opacityParameters, m_opacityLayer);
    m_opacityPushed = TRUE;
}

void CKTGraphicsManagerD2D::PushLayer(const CKTGeometry& mask, double opacity, const CKTTransformMatrix& transform)
{
    if (m_current == nullptr) return;
    // If the mask cannot be realised, the layer is pushed without one and applies just the
    // opacity.
    auto* native = static_cast<ID2D1Geometry*>(CreateGeometry(const_cast<CKTGeometry&>(mask)));
    PushOpacityLayer(native, transform, float(opacity), nullptr);
}

void CKTGraphicsManagerD2D::PushLayer(const CKTGeometry& mask, const CKTBrush& opacityBrush,
                                      const CKTTransformMatrix& transform)
{
    if (m_current == nullptr) return;
    // The old layer goes before m_layerBrush is replaced, because its native brush may have been
    // made for that copy.
    PopLayer();
    m_layerBrush = std::make_unique<CKTBrush>(opacityBrush);
    ID2D1Brush* nativeBrush = nullptr;
    float opacity = 1.0f;
    // A gradient becomes a native opacity brush spread over the bounds of the mask; a brush
    // without stops is reduced to one opacity value.
    if (!m_layerBrush->GetGradientStops().empty()) {
        CKTRect bounds;
        GetGeometryBounds(mask, bounds);
        nativeBrush = PrepareBrush(*m_layerBrush, bounds, m_layerBrush->GetGradientType());
        if (nativeBrush == nullptr) return;
    } else {
        double h = 0, l = 0, s = 0;  // hue, lightness (0..1), saturation
        CKTDrawManager::RgbToHls(m_layerBrush->GetColor().ToColorRef(), h, s, l);
        // The lightness scales the opacity: white at opacity 0.5 gives 0.5, black gives 0 whatever
        // its opacity.
        opacity = float(m_layerBrush->GetOpacity() * l);
    }
    auto* native = static_cast<ID2D1Geometry*>(CreateGeometry(const_cast<CKTGeometry&>(mask)));
    PushOpacityLayer(native, transform, opacity, nativeBrush);
}

void CKTGraphicsManagerD2D::PopLayer()
{
    if (m_opacityLayer != nullptr) {
        if (m_opacityPushed && m_current != nullptr) m_current->PopLayer();
        m_opacityLayer->Release();
    }
    // Gives back the references taken in PushOpacityLayer, after the pop that ends their use.
    // Clearing the parameters makes a repeated call harmless.
    if (m_opacityParameters.geometricMask != nullptr) m_opacityParameters.geometricMask->Release();
    if (m_opacityParameters.opacityBrush != nullptr) m_opacityParameters.opacityBrush->Release();
    m_opacityParameters = {};
    m_opacityLayer = nullptr;
    m_opacityPushed = FALSE;
}
