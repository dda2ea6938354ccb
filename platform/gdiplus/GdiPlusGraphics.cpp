// Graphics objects: their state, clipping and the drawing calls.
#include <cmath>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdiplus/GdiPlusObjects.h"

namespace marlevo::gdiplus {
namespace {

// Turns an opaque handle into the object behind it. The callers in these functions test the result
// for null and answer InvalidParameter, so a bad handle never reaches the drawing state.
GraphicsObject* G(GpGraphics* handle) { return Get<GraphicsObject>(handle); }

// Shared body of the simple property setters. The pointer to member picks which DrawState field to
// write, and Value and Field are deduced separately so that the public enum or number may differ
// from the stored type as long as it converts. No range check happens here; a setter that needs
// one makes it before calling.
template <class Value, class Field>
Status SetField(GpGraphics* handle, Value value, Field DrawState::*field)
{
    MARLEVO_GDIP_STARTED();
    GraphicsObject* graphics = G(handle);
    if (graphics == nullptr) return InvalidParameter;
    graphics->state.*field = value;
    return Ok;
}

// Counterpart of SetField for the getters. The output pointer is tested together with the handle,
// so on failure the caller's variable is left as it was.
template <class Value, class Field>
Status GetField(GpGraphics* handle, Value* value, Field DrawState::*field)
{
    MARLEVO_GDIP_STARTED();
    GraphicsObject* graphics = G(handle);
    if (graphics == nullptr || value == nullptr) return InvalidParameter;
    *value = graphics->state.*field;
    return Ok;
}

// Common path behind the shape fills: GdipFillRectangle, GdipFillEllipse, GdipFillPie,
// GdipFillPolygon and GdipFillPath build or look up a path and end here. GdipFillRegion goes its
// own way because it starts from an area and not from a path.
Status Fill(GpGraphics* handle, const void* brushHandle, const vector::Path& path)
{
    MARLEVO_GDIP_STARTED();
    GraphicsObject* graphics = G(handle);
    BrushObject* brush = Get<BrushObject>(brushHandle);
    if (graphics == nullptr || brush == nullptr) return InvalidParameter;
    auto canvas = OpenCanvas(*graphics);
    // Both handles were already found valid, so having no canvas means there is nothing to paint
    // on. That counts as success, as it does in Draw, GdipGraphicsClear and GdipFillRegion.
    if (canvas == nullptr) return Ok;
    if (brush->type != BrushTypePathGradient) {
        canvas->Fill(path, PaintOf(*brush));
        return Ok;
    }
    // A path gradient paints only inside its own path.
    std::vector<vector::Polygon> outline(1);
    outline[0].closed = true;
    // The brush keeps its outline apart from its own transform, so each point must be moved
    // through that transform before it can be compared with the shape being filled.
    for (const vector::PointD& p : brush->outline) outline[0].points.push_back(brush->transform.Apply(p));
    // The identity matrix leaves the shape in the coordinates the caller used, the same space as
    // the outline above. Applying the device transform to only one of the two would make the
    // intersection meaningless.
    const Area shape = AreaOfPath(path, vector::Matrix());
    // Only the overlap is painted. Filling a square from 0 to 100 with a brush whose outline is a
    // square from 20 to 60 colours just 20 to 60, and a shape that lies wholly outside the outline
    // gets no paint.
    canvas->FillPolygons(vector::Combine(shape.polygons, vector::FillRule::Alternate, outline,
                                         vector::FillRule::Alternate, vector::BooleanOp::Intersect),
                         vector::FillRule::Alternate, PaintOf(*brush));
    return Ok;
}

// Common path behind all the outline calls. The colour comes from the brush the pen holds, which
// is dereferenced directly, so a registered pen must have one.
Status Draw(GpGraphics* handle, GpPen* penHandle, const vector::Path& path)
{
    MARLEVO_GDIP_STARTED();
    GraphicsObject* graphics = G(handle);
    PenObject* pen = Get<PenObject>(penHandle);
    if (graphics == nullptr || pen == nullptr) return InvalidParameter;
    if (auto canvas = OpenCanvas(*graphics)) canvas->StrokePath(path, StrokeOf(*pen), PaintOf(*pen->brush));
    return Ok;
}

vector::Path Rectangle(REAL x, REAL y, REAL width, REAL height)
{
    vector::Path path;
    path.AddRectangle({x, y, width, height});
    return path;
}

vector::Path Ellipse(REAL x, REAL y, REAL width, REAL height)
{
    vector::Path path;
    path.AddEllipse({x, y, width, height});
    return path;
}

// Starts at the centre of the bounding box, so the arc is joined to it by one straight edge and
// CloseFigure adds the other. For x 10, y 10, width 20 and height 20 the tip of the slice is (20,
// 20).
vector::Path Pie(REAL x, REAL y, REAL width, REAL height, REAL start, REAL sweep)
{
    vector::Path path;
    path.MoveTo({x + width / 2.0, y + height / 2.0});
    path.AddArc({x, y, width, height}, start, sweep);
    path.CloseFigure();
    return path;
}

// Does no checking of its own: the callers must have made sure that points is not null and count
// is large enough. There is no MoveTo, so this relies on LineTo opening the figure when the path
// is still empty.
vector::Path Polyline(const GpPointF* points, INT count, bool closed)
{
    vector::Path path;
    for (INT i = 0; i < count; ++i) path.LineTo({points[i].X, points[i].Y});
    if (closed) path.CloseFigure();
    return path;
}

// Shared by the multiply, translate, scale and rotate calls, which differ only in the matrix they
// build. An order other than prepend or append is refused before the world transform is touched.
Status ApplyMatrix(GpGraphics* handle, const vector::Matrix& m, MatrixOrder order)
{
    MARLEVO_GDIP_STARTED();
    GraphicsObject* graphics = G(handle);
    if (graphics == nullptr || (order != MatrixOrderPrepend && order != MatrixOrderAppend)) return InvalidParameter;
    // Order decides which step a point meets first. With a world scale of 2 and a translation of
    // 10, x = 1 becomes (1 + 10) * 2 = 22 when prepended, but 1 * 2 + 10 = 12 when appended.
    graphics->state.world.Multiply(m, order == MatrixOrderAppend);
    return Ok;
}

// Expects the caller to have run the startup check, as the three GdipSetClip functions do; it has
// none itself.
Status Clip(GpGraphics* handle, const Area& shapeInWorld, CombineMode mode)
{
    GraphicsObject* graphics = G(handle);
    if (graphics == nullptr || mode < CombineModeReplace || mode > CombineModeComplement) return InvalidParameter;
    // The clip is stored in device coordinates, so the transform in force at this moment is baked
    // in. With a world scale of 2, a clip of 10 by 10 is stored as 20 by 20, and changing the
    // world transform afterwards does not move or resize it.
    const Area shape = Transformed(shapeInWorld, graphics->DeviceTransform());
    // The existing clip is the first operand and the new shape the second. Keep that order, since
    // the exclude and complement modes give different results when the two are swapped.
    graphics->state.clip = Combined(graphics->state.clip, shape, mode);
    return Ok;
}

}  // namespace
}  // namespace marlevo::gdiplus

namespace Gdiplus::DllExports {

using namespace marlevo::gdiplus;
// The GDI has objects of the same names; these are the ones meant here.
using marlevo::gdiplus::BrushObject;
using marlevo::gdiplus::FontObject;
using marlevo::gdiplus::PenObject;
using marlevo::gdiplus::RegionObject;
namespace vector = marlevo::vector;

// The output is cleared before the device context is looked up, so a failed call leaves the caller
// with null and not a stale handle.
GpStatus WINAPI GdipCreateFromHDC(HDC hdc, GpGraphics** graphics)
{
    MARLEVO_GDIP_STARTED();
    if (graphics == nullptr) return InvalidParameter;
    *graphics = nullptr;
    marlevo::gdi::DeviceContext* dc = marlevo::gdi::LookupDc(hdc);
    if (dc == nullptr) return InvalidParameter;
    auto object = std::make_unique<GraphicsObject>();
    object->hdc = hdc;
    // Falls back to 96 dots per inch when the device context reports zero or a negative value.
    object->dpi = dc->dpi() > 0 ? dc->dpi() : 96;
    return Hand(std::move(object), graphics);
}

// Makes a graphics object that draws into an image. It records the image handle where
// GdipCreateFromHDC records a device context, and leaves the resolution at the default of
// GraphicsObject.
GpStatus WINAPI GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics)
{
    MARLEVO_GDIP_STARTED();
    if (graphics == nullptr) return InvalidParameter;
    *graphics = nullptr;
    if (Get<ImageObject>(image) == nullptr) return InvalidParameter;
    auto object = std::make_unique<GraphicsObject>();
    object->image = image;
    return Hand(std::move(object), graphics);
}

GpStatus WINAPI GdipDeleteGraphics(GpGraphics* graphics)
{
    MARLEVO_GDIP_STARTED();
    // The kind is passed along so that a handle to another sort of object is refused and not
    // removed.
    return Unregister(graphics, Kind::Graphics) ? Ok : InvalidParameter;
}

GpStatus WINAPI GdipGraphicsClear(GpGraphics* handle, ARGB color)
{
    MARLEVO_GDIP_STARTED();
    GraphicsObject* graphics = G(handle);
    if (graphics == nullptr) return InvalidParameter;
    if (auto canvas = OpenCanvas(*graphics)) canvas->Clear(color);
    return Ok;
}

GpStatus WINAPI GdipSetSmoothingMode(GpGraphics* g, SmoothingMode mode)
{
    // The range check comes before SetField and its startup check, so the startup state is asked
    // for here: a bad mode reports GdiplusNotInitialized when the library is not running and
    // InvalidParameter otherwise. The other checked setters, the polyline and the polygon calls
    // use the same form.
    if (mode < SmoothingModeDefault || mode > SmoothingModeAntiAlias8x8) return IsStarted() ? InvalidParameter : GdiplusNotInitialized;
    // The default and high-speed modes draw without antialiasing, high quality with it.
    const SmoothingMode stored = mode == SmoothingModeDefault || mode == SmoothingModeHighSpeed ? SmoothingModeNone : mode;
    // The folded value is what gets stored, so reading the mode back after setting default or high
    // speed gives SmoothingModeNone. High quality is stored and returned unchanged.
    return SetField(g, stored, &DrawState::smoothing);
}
GpStatus WINAPI GdipGetSmoothingMode(GpGraphics* g, SmoothingMode* mode) { return GetField(g, mode, &DrawState::smoothing); }
GpStatus WINAPI GdipSetPixelOffsetMode(GpGraphics* g, PixelOffsetMode mode)
{
    // Unlike the smoothing mode, an accepted value is stored exactly as given, default included.
    if (mode < PixelOffsetModeDefault || mode > PixelOffsetModeHalf) return IsStarted() ? InvalidParameter : GdiplusNotInitialized;
    return SetField(g, mode, &DrawState::pixelOffset);
}
GpStatus WINAPI GdipGetPixelOffsetMode(GpGraphics* g, PixelOffsetMode* mode)
{
    return GetField(g, mode, &DrawState::pixelOffset);
}
GpStatus WINAPI GdipSetCompositingMode(GpGraphics* g, CompositingMode mode)
{
    return SetField(g, mode, &DrawState::compositing);
}
GpStatus WINAPI GdipGetCompositingMode(GpGraphics* g, CompositingMode* mode)
{
    return GetField(g, mode, &DrawState::compositing);
}
GpStatus WINAPI GdipSetCompositingQuality(GpGraphics* g, CompositingQuality quality)
{
    return SetField(g, quality, &DrawState::compositingQuality);
}
GpStatus WINAPI GdipSetInterpolationMode(GpGraphics* g, InterpolationMode mode)
{
    if (mode < InterpolationModeDefault || mode > InterpolationModeHighQualityBicubic)
        return IsStarted() ? InvalidParameter : GdiplusNotInitialized;
    return SetField(g, mode, &DrawState::interpolation);
}
GpStatus WINAPI GdipGetInterpolationMode(GpGraphics* g, InterpolationMode* mode)
{
    return GetField(g, mode, &DrawState::interpolation);
}
GpStatus WINAPI GdipSetTextRenderingHint(GpGraphics* g, TextRenderingHint hint)
{
    return SetField(g, hint, &DrawState::textHint);
}
GpStatus WINAPI GdipGetTextRenderingHint(GpGraphics* g, TextRenderingHint* hint)
{
    return GetField(g, hint, &DrawState::textHint);
}
GpStatus WINAPI GdipSetPageUnit(GpGraphics* g, GpUnit unit)
{
    // UnitWorld lies at the low end of the enum range but is refused as a page unit, so what
    // passes is UnitDisplay to UnitMillimeter.
    if (unit < UnitWorld || unit > UnitMillimeter || unit == UnitWorld) return IsStarted() ? InvalidParameter : GdiplusNotInitialized;
    return SetField(g, unit, &DrawState::pageUnit);
}
GpStatus WINAPI GdipGetPageUnit(GpGraphics* g, GpUnit* unit) { return GetField(g, unit, &DrawState::pageUnit); }
GpStatus WINAPI GdipSetPageScale(GpGraphics* g, REAL scale)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative numbers;
    // a test for scale <= 0 would let NaN through.
    if (!(scale > 0)) return IsStarted() ? InvalidParameter : GdiplusNotInitialized;
    return SetField(g, scale, &DrawState::pageScale);
}
GpStatus WINAPI GdipGetPageScale(GpGraphics* g, REAL* scale) { return GetField(g, scale, &DrawState::pageScale); }

GpStatus WINAPI GdipGetDpiX(GpGraphics* handle, REAL* dpi)
{
    MARLEVO_GDIP_STARTED();
    GraphicsObject* graphics = G(handle);
    if (graphics == nullptr || dpi == nullptr) return InvalidParameter;
    *dpi = static_cast<REAL>(graphics->dpi);
    return Ok;
}
// One resolution is kept per graphics object, so both axes report the same value.
GpStatus WINAPI GdipGetDpiY(GpGraphics* handle, REAL* dpi) { return GdipGetDpiX(handle, dpi); }

GpStatus WINAPI GdipSetWorldTransform(GpGraphics* handle, GpMatrix* matrix)
{
    MARLEVO_GDIP_STARTED();
    GraphicsObject* graphics = G(handle);
    MatrixObject* m = Get<MatrixObject>(matrix);
    if (graphics == nullptr || m == nullptr) return InvalidParameter;
    // Replaces the transform instead of combining with it. The current clip stays where it is on
    // the device, because it is not held in world coordinates.
    graphics->state.world = m->m;
    return Ok;
}
GpStatus WINAPI GdipGetWorldTransform(GpGraphics* handle, GpMatrix* matrix)
{
    MARLEVO_GDIP_STARTED();
    GraphicsObject* graphics = G(handle);
    MatrixObject* m = Get<MatrixObject>(matrix);
    if (graphics == nullptr || m == nullptr) return InvalidParameter;
    m->m = graphics->state.world;
    return Ok;
}
GpStatus WINAPI GdipResetWorldTransform(GpGraphics* handle)
{
    MARLEVO_GDIP_STARTED();
    GraphicsObject* graphics = G(handle);
    if (graphics == nullptr) return InvalidParameter;
    graphics->state.world = vector::Matrix();
    return Ok;
}
GpStatus WINAPI GdipMultiplyWorldTransform(GpGraphics* handle, const GpMatrix* matrix, MatrixOrder order)
{
    MARLEVO_GDIP_STARTED();
    MatrixObject* m = Get<MatrixObject>(matrix);
    if (m == nullptr) return InvalidParameter;
    return ApplyMatrix(handle, m->m, order);
}
GpStatus WINAPI GdipTranslateWorldTransform(GpGraphics* handle, REAL dx, REAL dy, MatrixOrder order)
{
    // The last two elements are the offsets, so the matrix moves a point by (dx, dy) and leaves
    // its scale and rotation alone.
    return ApplyMatrix(handle, vector::Matrix(1, 0, 0, 1, dx, dy), order);
}
GpStatus WINAPI GdipScaleWorldTransform(GpGraphics* handle, REAL sx, REAL sy, MatrixOrder order)
{
    return ApplyMatrix(handle, vector::Matrix(sx, 0, 0, sy, 0, 0), order);
}
GpStatus WINAPI GdipRotateWorldTransform(GpGraphics* handle, REAL angle, MatrixOrder order)
{
    vector::Matrix rotation;
    // The matrix is still the identity here, so the append flag makes no difference. The caller's
    // order takes effect only in ApplyMatrix.
    rotation.Rotate(angle, false);
    return ApplyMatrix(handle, rotation, order);
}

GpStatus WINAPI GdipSetClipRect(GpGraphics* handle, REAL x, REAL y, REAL width, REAL height, CombineMode mode)
{
    MARLEVO_GDIP_STARTED();
    return Clip(handle, AreaOfRect({x, y, width, height}), mode);
}
GpStatus WINAPI GdipSetClipPath(GpGraphics* handle, GpPath* path, CombineMode mode)
{
    MARLEVO_GDIP_STARTED();
    PathObject* p = Get<PathObject>(path);
    if (p == nullptr) return InvalidParameter;
    // The path is flattened with the identity matrix because Clip applies the device transform
    // itself; passing that transform here too would apply it twice.
    return Clip(handle, AreaOfPath(p->path, vector::Matrix()), mode);
}
GpStatus WINAPI GdipSetClipRegion(GpGraphics* handle, GpRegion* region, CombineMode mode)
{
    MARLEVO_GDIP_STARTED();
    RegionObject* r = Get<RegionObject>(region);
    if (r == nullptr) return InvalidParameter;
    return Clip(handle, r->area, mode);
}
GpStatus WINAPI GdipResetClip(GpGraphics* handle)
{
    MARLEVO_GDIP_STARTED();
    GraphicsObject* graphics = G(handle);
    if (graphics == nullptr) return InvalidParameter;
    // A default Area is the unbounded one, so after this nothing is clipped.
    graphics->state.clip = Area();
    return Ok;
}
GpStatus WINAPI GdipGetClip(GpGraphics* handle, GpRegion* region)
{
    MARLEVO_GDIP_STARTED();
    GraphicsObject* graphics = G(handle);
    RegionObject* r = Get<RegionObject>(region);
    if (graphics == nullptr || r == nullptr) return InvalidParameter;
    // The stored clip is in device coordinates, so the way back to the caller's world is the
    // inverse of the current transform. A clip set as 10 by 10 under a scale of 2 reads back as 10
    // by 10 while that scale holds, and as 20 by 20 once it is reset.
    vector::Matrix toWorld = graphics->DeviceTransform();
    // A transform that squashes the plane flat, such as a scale by zero, has no inverse. The call
    // then fails before the region is written, even if the clip is infinite.
    if (!toWorld.Invert()) return GenericError;
    r->area = graphics->state.clip.infinite ? Area() : Transformed(graphics->state.clip, toWorld);
    return Ok;
}
GpStatus WINAPI GdipGetClipBounds(GpGraphics* handle, GpRectF* rect)
{
    MARLEVO_GDIP_STARTED();
    GraphicsObject* graphics = G(handle);
    if (graphics == nullptr || rect == nullptr) return InvalidParameter;
    vector::Matrix toWorld = graphics->DeviceTransform();
    if (!toWorld.Invert()) return GenericError;
    Area area = graphics->state.clip;
    // An infinite clip has no polygons to measure, so a square reaching 4194304 either side of the
    // origin stands in for it. The swap happens in device units, before the inverse is applied:
    // under a plain scale of 2 the reported left edge is -2097152 and the width 4194304.
    if (area.infinite) area = AreaOfRect({-4194304.0f, -4194304.0f, 8388608.0f, 8388608.0f});
    const vector::RectD bounds = vector::PolygonBounds(Transformed(area, toWorld).polygons);
    *rect = {static_cast<REAL>(bounds.x), static_cast<REAL>(bounds.y), static_cast<REAL>(bounds.width),
             static_cast<REAL>(bounds.height)};
    return Ok;
}
GpStatus WINAPI GdipIsClipEmpty(GpGraphics* handle, BOOL* empty)
{
    MARLEVO_GDIP_STARTED();
    GraphicsObject* graphics = G(handle);
    if (graphics == nullptr || empty == nullptr) return InvalidParameter;
    *empty = !graphics->state.clip.infinite && graphics->state.clip.polygons.empty();
    return Ok;
}
GpStatus WINAPI GdipSaveGraphics(GpGraphics* handle, GraphicsState* state)
{
    MARLEVO_GDIP_STARTED();
    GraphicsObject* graphics = G(handle);
    if (graphics == nullptr || state == nullptr) return InvalidParameter;
    *state = graphics->nextState++;
    // The whole DrawState is saved, which covers the clip, the world transform, the page settings
    // and the quality modes together.
    graphics->saved.emplace_back(*state, graphics->state);
    return Ok;
}
GpStatus WINAPI GdipRestoreGraphics(GpGraphics* handle, GraphicsState state)
{
    MARLEVO_GDIP_STARTED();
    GraphicsObject* graphics = G(handle);
    if (graphics == nullptr) return InvalidParameter;
    // Searches from the newest entry back. The decrement sits inside the condition because the
    // index is unsigned and must not be tested after passing below zero.
    for (size_t i = graphics->saved.size(); i-- > 0;) {
        if (graphics->saved[i].first != state) continue;
        graphics->state = graphics->saved[i].second;
        // Drops the restored entry and everything saved after it. With tokens 1, 2 and 3 on the
        // list, restoring 2 leaves only 1, and a later restore of 3 does nothing. The state must
        // be copied out first, since this destroys the entry it came from.
        graphics->saved.resize(i);
        return Ok;
    }
    return Ok;  // an unknown state changes nothing
}

GpStatus WINAPI GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2)
{
    vector::Path path;
    path.MoveTo({x1, y1});
    path.LineTo({x2, y2});
    return Draw(graphics, pen, path);
}
// The integer variants convert to single precision and share the same drawing path. Whole numbers
// are exact up to 16777216; beyond that they may round, so 16777217 becomes 16777216.
GpStatus WINAPI GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2)
{
    return GdipDrawLine(graphics, pen, REAL(x1), REAL(y1), REAL(x2), REAL(y2));
}
GpStatus WINAPI GdipDrawLines(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count)
{
    // A line needs two points. Polyline reads the array without checking it, so null and short
    // counts must be stopped here.
    if (points == nullptr || count < 2) return IsStarted() ? InvalidParameter : GdiplusNotInitialized;
    return Draw(graphics, pen, Polyline(points, count, false));
}
GpStatus WINAPI GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height)
{
    return Draw(graphics, pen, Rectangle(x, y, width, height));
}
GpStatus WINAPI GdipDrawRectangleI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height)
{
    return Draw(graphics, pen, Rectangle(REAL(x), REAL(y), REAL(width), REAL(height)));
}
GpStatus WINAPI GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height)
{
    return Fill(graphics, brush, Rectangle(x, y, width, height));
}
GpStatus WINAPI GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height)
{
    return Fill(graphics, brush, Rectangle(REAL(x), REAL(y), REAL(width), REAL(height)));
}
GpStatus WINAPI GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height)
{
    return Draw(graphics, pen, Ellipse(x, y, width, height));
}
GpStatus WINAPI GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height)
{
    return Fill(graphics, brush, Ellipse(x, y, width, height));
}
GpStatus WINAPI GdipDrawArc(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height,
                            REAL startAngle, REAL sweepAngle)
{
    vector::Path path;
    // The figure is left open and has no centre point, so only the curve is stroked; GdipDrawPie
    // adds the two straight edges.
    path.AddArc({x, y, width, height}, startAngle, sweepAngle);
    return Draw(graphics, pen, path);
}
GpStatus WINAPI GdipDrawPie(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height,
                            REAL startAngle, REAL sweepAngle)
{
    return Draw(graphics, pen, Pie(x, y, width, height, startAngle, sweepAngle));
}
GpStatus WINAPI GdipFillPie(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height,
                            REAL startAngle, REAL sweepAngle)
{
    return Fill(graphics, brush, Pie(x, y, width, height, startAngle, sweepAngle));
}
GpStatus WINAPI GdipDrawBezier(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3,
                               REAL x4, REAL y4)
{
    vector::Path path;
    path.MoveTo({x1, y1});
    // The curve runs from the first point to the fourth. The second and third only steer it and
    // generally do not lie on it.
    path.CubicTo({x2, y2}, {x3, y3}, {x4, y4});
    return Draw(graphics, pen, path);
}
GpStatus WINAPI GdipDrawPolygon(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count)
{
    if (points == nullptr || count < 2) return IsStarted() ? InvalidParameter : GdiplusNotInitialized;
    // Differs from GdipDrawLines only in closing the figure, which adds the edge from the last
    // point back to the first.
    return Draw(graphics, pen, Polyline(points, count, true));
}
GpStatus WINAPI GdipFillPolygon(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, INT count,
                                GpFillMode fillMode)
{
    // Filling asks for three points where outlining accepts two, because two points enclose no
    // area.
    if (points == nullptr || count < 3) return IsStarted() ? InvalidParameter : GdiplusNotInitialized;
    vector::Path path = Polyline(points, count, true);
    // Any value other than FillModeWinding is treated as alternate, so an unknown mode does not
    // fail. The rule matters where the outline crosses itself: the middle of a five-pointed star
    // is filled under winding and left open under alternate.
    path.fillRule = fillMode == FillModeWinding ? vector::FillRule::Winding : vector::FillRule::Alternate;
    return Fill(graphics, brush, path);
}
GpStatus WINAPI GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path)
{
    MARLEVO_GDIP_STARTED();
    PathObject* p = Get<PathObject>(path);
    if (p == nullptr) return InvalidParameter;
    // Draw gets the stored path by reference and takes it as const, so stroking it does not change
    // the caller's path object.
    return Draw(graphics, pen, p->path);
}
GpStatus WINAPI GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path)
{
    MARLEVO_GDIP_STARTED();
    PathObject* p = Get<PathObject>(path);
    if (p == nullptr) return InvalidParameter;
    return Fill(graphics, brush, p->path);
}
GpStatus WINAPI GdipFillRegion(GpGraphics* handle, GpBrush* brushHandle, GpRegion* region)
{
    MARLEVO_GDIP_STARTED();
    GraphicsObject* graphics = G(handle);
    BrushObject* brush = Get<BrushObject>(brushHandle);
    RegionObject* r = Get<RegionObject>(region);
    if (graphics == nullptr || brush == nullptr || r == nullptr) return InvalidParameter;
    auto canvas = OpenCanvas(*graphics);
    if (canvas == nullptr) return Ok;
    // An infinite region is painted as a very large rectangle, since it has no outline to fill.
    // Unlike the square in GdipGetClipBounds, this one is given to the canvas as an ordinary path
    // and is not put through an inverse transform first.
    if (r->area.infinite)
        canvas->Fill(Rectangle(-4194304.0f, -4194304.0f, 8388608.0f, 8388608.0f), PaintOf(*brush));
    else
        canvas->FillPolygons(r->area.polygons, vector::FillRule::Alternate, PaintOf(*brush));
    return Ok;
}

}  // namespace Gdiplus::DllExports
