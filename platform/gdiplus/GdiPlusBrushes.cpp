// Brushes and pens of the flat API.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>

#include "platform/gdiplus/GdiPlusObjects.h"

namespace marlevo::gdiplus {
namespace {

// Implements the flat calls that create, change, read, copy and delete brushes and pens; they
// store settings and draw nothing. One BrushObject type serves solid, linear, path gradient and
// texture brushes, and its type field tells which of the other fields count. Setters and getters
// run a small action through WithBrush or WithPen, which turn the handle into its object, and
// WithBrush refuses a brush of another type with InvalidParameter. Creators fill a new object and
// give it to Hand, while deletion goes through Unregister. A pen owns a copy of its brush, so the
// two never affect each other afterwards.
Status WithBrush(const void* handle, BrushType type, const std::function<Status(BrushObject&)>& action)
{
    return With<BrushObject>(handle, [&](BrushObject& brush) { return brush.type == type ? action(brush) : InvalidParameter; });
}

// Pens have a single kind, so no type test is needed beyond finding the PenObject itself.
Status WithPen(GpPen* handle, const std::function<Status(PenObject&)>& action)
{
    return With<PenObject>(handle, action);
}

// Combines m with the brush's present transform; the translate, scale, rotate and multiply calls
// of the gradient and texture brushes end here.
Status TransformBrush(const void* handle, BrushType type, const vector::Matrix& m, MatrixOrder order)
{
    // This test runs before the handle is looked up, so it has to ask IsStarted itself: a library
    // that is not started must answer GdiplusNotInitialized even when the order is bad too.
    if (order != MatrixOrderPrepend && order != MatrixOrderAppend) return IsStarted() ? InvalidParameter : GdiplusNotInitialized;
    return WithBrush(handle, type, [&](BrushObject& b) {
        // The flag is true for append. With prepend, m acts on a point before the transform
        // already stored.
        b.transform.Multiply(m, order == MatrixOrderAppend);
        return Ok;
    });
}

// Copies the matrix values into the brush, so the matrix may change or be deleted afterwards
// without touching the brush.
Status SetBrushTransform(const void* handle, BrushType type, const GpMatrix* matrix)
{
    MARLEVO_GDIP_STARTED();
    MatrixObject* m = Get<MatrixObject>(matrix);
    if (m == nullptr) return InvalidParameter;
    return WithBrush(handle, type, [&](BrushObject& b) {
        b.transform = m->m;
        return Ok;
    });
}

// Writes into a matrix the caller has already created; no new handle is made. That matrix is
// resolved first, so a bad one fails before the brush is looked at.
Status GetBrushTransform(const void* handle, BrushType type, GpMatrix* matrix)
{
    MARLEVO_GDIP_STARTED();
    MatrixObject* m = Get<MatrixObject>(matrix);
    if (m == nullptr) return InvalidParameter;
    return WithBrush(handle, type, [&](BrushObject& b) {
        m->m = b.transform;
        return Ok;
    });
}

// Positions must run from 0 to 1 without going back.
bool ValidBlend(const REAL* positions, INT count)
{
    // The count is tested before positions[count - 1] is read, so a count of 0 never reaches index
    // -1. The end values are compared exactly: a list that ends at 0.999 is refused.
    if (positions == nullptr || count < 2 || positions[0] != 0.0f || positions[count - 1] != 1.0f) return false;
    for (INT i = 1; i < count; ++i) {
        // Equal neighbours pass, which allows a hard colour edge: {0, 0.5, 0.5, 1} is valid, while
        // {0, 0.7, 0.5, 1} fails at i = 2.
        if (positions[i] < positions[i - 1]) return false;
    }
    return true;
}

// Copies field by field. The image is held by shared pointer, so both brushes then refer to the
// same pixels; that works because nothing here changes a brush's pixels once it is made.
std::unique_ptr<BrushObject> Copy(const BrushObject& brush)
{
    auto copy = std::make_unique<BrushObject>();
    *copy = brush;
    return copy;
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
using marlevo::vector::Matrix;

GpStatus WINAPI GdipCreateSolidFill(ARGB color, GpSolidFill** brush)
{
    MARLEVO_GDIP_STARTED();
    auto object = std::make_unique<BrushObject>();
    object->type = BrushTypeSolidColor;
    object->color = color;
    // Ownership passes to Hand, and the Status it returns is the answer to the caller. The other
    // creators end the same way.
    return Hand(std::move(object), brush);
}

GpStatus WINAPI GdipSetSolidFillColor(GpSolidFill* brush, ARGB color)
{
    return WithBrush(brush, BrushTypeSolidColor, [&](BrushObject& b) {
        b.color = color;
        return Ok;
    });
}

GpStatus WINAPI GdipGetSolidFillColor(GpSolidFill* brush, ARGB* color)
{
    return WithBrush(brush, BrushTypeSolidColor, [&](BrushObject& b) {
        if (color == nullptr) return InvalidParameter;
        *color = b.color;
        return Ok;
    });
}

GpStatus WINAPI GdipCloneBrush(GpBrush* brush, GpBrush** clone)
{
    MARLEVO_GDIP_STARTED();
    BrushObject* source = Get<BrushObject>(brush);
    if (source == nullptr) return InvalidParameter;
    // The clone has its own colours, blends and transform, so changing one brush leaves the other
    // as it was.
    return Hand(Copy(*source), clone);
}

GpStatus WINAPI GdipDeleteBrush(GpBrush* brush)
{
    MARLEVO_GDIP_STARTED();
    // The kind is passed along so that a handle of another kind, such as a pen, is refused with
    // InvalidParameter instead of being deleted.
    return Unregister(brush, Kind::Brush) ? Ok : InvalidParameter;
}

GpStatus WINAPI GdipGetBrushType(GpBrush* brush, BrushType* type)
{
    MARLEVO_GDIP_STARTED();
    // Uses Get rather than WithBrush because the type is the question here and every brush type is
    // welcome.
    BrushObject* b = Get<BrushObject>(brush);
    if (b == nullptr || type == nullptr) return InvalidParameter;
    *type = b->type;
    return Ok;
}

GpStatus WINAPI GdipCreateLineBrush(const GpPointF* point1, const GpPointF* point2, ARGB color1, ARGB color2,
                                    WrapMode wrapMode, GpLineGradient** brush)
{
    MARLEVO_GDIP_STARTED();
    if (point1 == nullptr || point2 == nullptr || wrapMode == WrapModeClamp) return InvalidParameter;
    const double dx = point2->X - point1->X, dy = point2->Y - point1->Y;
    if (dx == 0 && dy == 0) return OutOfMemory;  // what the system answers for a line without length
    // The basis set below maps (0, 0) to the first point and (1, 0) to the second; its second axis
    // is the first turned by a right angle. For (10, 20) and (40, 60), dx = 30 and dy = 40, so (1,
    // 0) lands on (40, 60) and (0, 1) on (-30, 50).
    auto object = std::make_unique<BrushObject>();
    object->type = BrushTypeLinearGradient;
    // Colour lines stand across the line from the first point to the second.
    object->basis = Matrix(dx, dy, -dy, dx, point1->X, point1->Y);
    // The box around both points, whichever way the line runs: (40, 60) to (10, 20) gives left 10,
    // top 20, width 30 and height 40. GdipGetLineRect hands it back.
    object->rect = {std::min(point1->X, point2->X), std::min(point1->Y, point2->Y), static_cast<REAL>(std::fabs(dx)),
                    static_cast<REAL>(std::fabs(dy))};
    // color1 belongs to the start of the basis, at the first point, and color2 to its end.
    object->colors[0] = color1;
    object->colors[1] = color2;
    object->wrap = wrapMode;
    return Hand(std::move(object), brush);
}

GpStatus WINAPI GdipCreateLineBrushFromRect(const GpRectF* rect, ARGB color1, ARGB color2, LinearGradientMode mode,
                                            WrapMode wrapMode, GpLineGradient** brush)
{
    MARLEVO_GDIP_STARTED();
    // The range test also protects the switch below, which has no default: a mode outside the four
    // would leave the basis at its initial value.
    if (rect == nullptr || wrapMode == WrapModeClamp || mode < LinearGradientModeHorizontal ||
        mode > LinearGradientModeBackwardDiagonal)
        return InvalidParameter;
    // A rectangle without area would give a basis that cannot be inverted, so it gets the same
    // answer as a line without length.
    if (rect->Width == 0 || rect->Height == 0) return OutOfMemory;
    const double x = rect->X, y = rect->Y, w = rect->Width, h = rect->Height;
    auto object = std::make_unique<BrushObject>();
    object->type = BrushTypeLinearGradient;
    // In each mode the first two numbers are the direction in which the colour changes, the next
    // two the direction in which it stays the same, and the last two the starting corner. For
    // forward diagonal in a 100 by 50 rectangle at the origin, the top right corner (100, 0) is
    // half of (100, 50) plus half of (100, -50), so it gets the middle colour.
    switch (mode) {
    case LinearGradientModeHorizontal: object->basis = Matrix(w, 0, 0, h, x, y); break;
    // The axes are swapped against the horizontal mode: colour changes along the height and stays
    // the same along the width.
    case LinearGradientModeVertical: object->basis = Matrix(0, h, w, 0, x, y); break;
    // Diagonal modes: the colour lines run along the other diagonal.
    case LinearGradientModeForwardDiagonal: object->basis = Matrix(w, h, w, -h, x, y); break;
    // Starts at the top right corner, hence x + w, and runs to the bottom left one.
    case LinearGradientModeBackwardDiagonal: object->basis = Matrix(-w, h, w, h, x + w, y); break;
    }
    object->rect = *rect;
    object->colors[0] = color1;
    object->colors[1] = color2;
    object->wrap = wrapMode;
    return Hand(std::move(object), brush);
}

GpStatus WINAPI GdipSetLinePresetBlend(GpLineGradient* brush, const ARGB* colors, const REAL* positions, INT count)
{
    // The arguments are checked before the handle, so the started test is repeated here to keep
    // GdiplusNotInitialized ahead of InvalidParameter. ValidBlend also guarantees a count of at
    // least 2 for the assignments below.
    if (colors == nullptr || !ValidBlend(positions, count)) return IsStarted() ? InvalidParameter : GdiplusNotInitialized;
    return WithBrush(brush, BrushTypeLinearGradient, [&](BrushObject& b) {
        b.presetColors.assign(colors, colors + count);
        b.presetPositions.assign(positions, positions + count);
        // A linear brush holds either preset colours or blend factors. Each setter clears the
        // lists of the other, so whoever reads the brush never finds both filled.
        b.blendFactors.clear();
        b.blendPositions.clear();
        return Ok;
    });
}

// Factors shift the mix between the brush's two own colours instead of naming new ones. Only the
// positions are checked; the factors are stored as they come.
GpStatus WINAPI GdipSetLineBlend(GpLineGradient* brush, const REAL* factors, const REAL* positions, INT count)
{
    if (factors == nullptr || !ValidBlend(positions, count)) return IsStarted() ? InvalidParameter : GdiplusNotInitialized;
    return WithBrush(brush, BrushTypeLinearGradient, [&](BrushObject& b) {
        b.blendFactors.assign(factors, factors + count);
        b.blendPositions.assign(positions, positions + count);
        b.presetColors.clear();
        b.presetPositions.clear();
        return Ok;
    });
}

GpStatus WINAPI GdipSetLineColors(GpLineGradient* brush, ARGB color1, ARGB color2)
{
    // Replaces only the two end colours; preset colours or factors set earlier stay in place.
    return WithBrush(brush, BrushTypeLinearGradient, [&](BrushObject& b) {
        b.colors[0] = color1;
        b.colors[1] = color2;
        return Ok;
    });
}

GpStatus WINAPI GdipGetLineColors(GpLineGradient* brush, ARGB* colors)
{
    return WithBrush(brush, BrushTypeLinearGradient, [&](BrushObject& b) {
        if (colors == nullptr) return InvalidParameter;
        // The caller's array must have room for two colours.
        colors[0] = b.colors[0];
        colors[1] = b.colors[1];
        return Ok;
    });
}

GpStatus WINAPI GdipGetLineRect(GpLineGradient* brush, GpRectF* rect)
{
    return WithBrush(brush, BrushTypeLinearGradient, [&](BrushObject& b) {
        if (rect == nullptr) return InvalidParameter;
        *rect = b.rect;
        return Ok;
    });
}

GpStatus WINAPI GdipSetLineWrapMode(GpLineGradient* brush, WrapMode wrapMode)
{
    // The creators refuse clamp as well, so a linear brush made here never carries WrapModeClamp.
    if (wrapMode == WrapModeClamp) return IsStarted() ? InvalidParameter : GdiplusNotInitialized;
    return WithBrush(brush, BrushTypeLinearGradient, [&](BrushObject& b) {
        b.wrap = wrapMode;
        return Ok;
    });
}

GpStatus WINAPI GdipGetLineWrapMode(GpLineGradient* brush, WrapMode* wrapMode)
{
    return WithBrush(brush, BrushTypeLinearGradient, [&](BrushObject& b) {
        if (wrapMode == nullptr) return InvalidParameter;
        *wrapMode = b.wrap;
        return Ok;
    });
}

GpStatus WINAPI GdipSetLineTransform(GpLineGradient* brush, const GpMatrix* matrix)
{
    return SetBrushTransform(brush, BrushTypeLinearGradient, matrix);
}
GpStatus WINAPI GdipGetLineTransform(GpLineGradient* brush, GpMatrix* matrix)
{
    return GetBrushTransform(brush, BrushTypeLinearGradient, matrix);
}
GpStatus WINAPI GdipResetLineTransform(GpLineGradient* brush)
{
    return WithBrush(brush, BrushTypeLinearGradient, [](BrushObject& b) {
        // A default-constructed Matrix is the identity.
        b.transform = Matrix();
        return Ok;
    });
}
GpStatus WINAPI GdipMultiplyLineTransform(GpLineGradient* brush, const GpMatrix* matrix, MatrixOrder order)
{
    MARLEVO_GDIP_STARTED();
    // The handle is resolved here because TransformBrush works on plain matrix values; the order
    // is checked there.
    MatrixObject* m = Get<MatrixObject>(matrix);
    if (m == nullptr) return InvalidParameter;
    return TransformBrush(brush, BrushTypeLinearGradient, m->m, order);
}
GpStatus WINAPI GdipTranslateLineTransform(GpLineGradient* brush, REAL dx, REAL dy, MatrixOrder order)
{
    return TransformBrush(brush, BrushTypeLinearGradient, Matrix(1, 0, 0, 1, dx, dy), order);
}
GpStatus WINAPI GdipScaleLineTransform(GpLineGradient* brush, REAL sx, REAL sy, MatrixOrder order)
{
    return TransformBrush(brush, BrushTypeLinearGradient, Matrix(sx, 0, 0, sy, 0, 0), order);
}
GpStatus WINAPI GdipRotateLineTransform(GpLineGradient* brush, REAL angle, MatrixOrder order)
{
    Matrix rotation;
    // The matrix is still the identity, so the false makes no difference. The caller's order takes
    // effect in TransformBrush.
    rotation.Rotate(angle, false);
    return TransformBrush(brush, BrushTypeLinearGradient, rotation, order);
}

namespace {
// Common end of both path gradient creators. The outline comes by value so that it can be moved
// into the brush without another copy.
GpStatus MakePathGradient(std::vector<marlevo::vector::PointD> outline, WrapMode wrap, GpPathGradient** brush)
{
    // Also keeps the division by the point count below away from zero.
    if (outline.size() < 2) return OutOfMemory;
    auto object = std::make_unique<BrushObject>();
    object->type = BrushTypePathGradient;
    object->wrap = wrap;
    // The centre starts at the outline's centroid.
    double x = 0, y = 0;
    // This is the plain mean of the points, not weighted by area: (0, 0), (10, 0), (10, 10), (0,
    // 10) give (5, 5), but a side with many points pulls the centre towards itself.
    for (const auto& p : outline) {
        x += p.x;
        y += p.y;
    }
    object->centre = {x / outline.size(), y / outline.size()};
    // The move has to come after the centre is computed, as it empties the list whose size is the
    // divisor.
    object->outline = std::move(outline);
    return Hand(std::move(object), brush);
}
}  // namespace

GpStatus WINAPI GdipCreatePathGradientFromPath(const GpPath* path, GpPathGradient** brush)
{
    MARLEVO_GDIP_STARTED();
    PathObject* p = Get<PathObject>(path);
    if (p == nullptr || brush == nullptr) return InvalidParameter;
    // The outline is stretched by the brush transform later: a path a few
    // units across (a unit ellipse) is flattened finely enough to stay round
    // when it is; larger paths keep the usual tolerance.
    constexpr double kTolerance = 0.1, kSmallPath = 10, kShareOfSize = 1e-3;
    // This first flattening gives the size of the path and is also the final result for larger
    // paths.
    const auto coarse = p->path.Flatten(Matrix(), kTolerance);
    double left = DBL_MAX, right = -DBL_MAX, top = DBL_MAX, bottom = -DBL_MAX;
    for (const auto& polygon : coarse)
        for (const auto& point : polygon.points) {
            // The limits start reversed at the extremes of double, so the first point sets all
            // four of them.
            left = std::min(left, point.x);
            right = std::max(right, point.x);
            top = std::min(top, point.y);
            bottom = std::max(bottom, point.y);
        }
    const double size = std::max(right - left, bottom - top);  // negative without points
    // A unit ellipse has size 1 and is flattened again at 0.001. Stretched 200 times, its error is
    // then at most 0.2, where the usual 0.1 would have grown to 20. From size 10 upwards, or when
    // there are no points, the coarse result is used.
    const auto polygons =
        size > 0 && size < kSmallPath ? p->path.Flatten(Matrix(), size * kShareOfSize) : coarse;
    if (polygons.empty()) return OutOfMemory;
    // Only the first polygon becomes the outline; further figures in the path are ignored.
    auto outline = polygons.front().points;
    // A closed figure repeats its first point at the end. Left in, it would count twice in the
    // centre's mean and add a place to the surround colours: a square of five points becomes four.
    if (outline.size() > 2 && outline.front().x == outline.back().x && outline.front().y == outline.back().y)
        outline.pop_back();
    return MakePathGradient(std::move(outline), WrapModeClamp, brush);
}

GpStatus WINAPI GdipCreatePathGradient(const GpPointF* points, INT count, WrapMode wrapMode, GpPathGradient** brush)
{
    MARLEVO_GDIP_STARTED();
    if (points == nullptr || brush == nullptr) return InvalidParameter;
    std::vector<marlevo::vector::PointD> outline;
    // With a count of 0 or less the loop does not run, and MakePathGradient answers OutOfMemory
    // for the empty outline.
    for (INT i = 0; i < count; ++i) outline.push_back({points[i].X, points[i].Y});
    return MakePathGradient(std::move(outline), wrapMode, brush);
}

GpStatus WINAPI GdipSetPathGradientCenterColor(GpPathGradient* brush, ARGB color)
{
    return WithBrush(brush, BrushTypePathGradient, [&](BrushObject& b) {
        b.centreColor = color;
        return Ok;
    });
}

GpStatus WINAPI GdipGetPathGradientCenterColor(GpPathGradient* brush, ARGB* color)
{
    return WithBrush(brush, BrushTypePathGradient, [&](BrushObject& b) {
        if (color == nullptr) return InvalidParameter;
        *color = b.centreColor;
        return Ok;
    });
}

GpStatus WINAPI GdipSetPathGradientSurroundColorsWithCount(GpPathGradient* brush, const ARGB* colors, INT* count)
{
    return WithBrush(brush, BrushTypePathGradient, [&](BrushObject& b) {
        // Fewer colours than outline points are allowed, more are not, and the stored list keeps
        // just the number given. The count is read but not written back.
        if (colors == nullptr || count == nullptr || *count < 1 || *count > static_cast<INT>(b.outline.size()))
            return InvalidParameter;
        b.surround.assign(colors, colors + *count);
        return Ok;
    });
}

GpStatus WINAPI GdipSetPathGradientCenterPoint(GpPathGradient* brush, const GpPointF* point)
{
    return WithBrush(brush, BrushTypePathGradient, [&](BrushObject& b) {
        if (point == nullptr) return InvalidParameter;
        // Replaces the mean computed at creation. The point is not checked against the outline, so
        // it may lie outside it.
        b.centre = {point->X, point->Y};
        return Ok;
    });
}

GpStatus WINAPI GdipGetPathGradientCenterPoint(GpPathGradient* brush, GpPointF* point)
{
    return WithBrush(brush, BrushTypePathGradient, [&](BrushObject& b) {
        // The centre is kept in double and narrowed to REAL below, so a computed centre can come
        // back slightly rounded.
        if (point == nullptr) return InvalidParameter;
        *point = {static_cast<REAL>(b.centre.x), static_cast<REAL>(b.centre.y)};
        return Ok;
    });
}

GpStatus WINAPI GdipSetPathGradientPresetBlend(GpPathGradient* brush, const ARGB* colors, const REAL* positions,
                                               INT count)
{
    if (colors == nullptr || !ValidBlend(positions, count)) return IsStarted() ? InvalidParameter : GdiplusNotInitialized;
    return WithBrush(brush, BrushTypePathGradient, [&](BrushObject& b) {
        // There are no factors to clear, unlike for a linear brush, as no call here sets them on a
        // path gradient.
        b.presetColors.assign(colors, colors + count);
        b.presetPositions.assign(positions, positions + count);
        return Ok;
    });
}

GpStatus WINAPI GdipSetPathGradientWrapMode(GpPathGradient* brush, WrapMode wrapMode)
{
    return WithBrush(brush, BrushTypePathGradient, [&](BrushObject& b) {
        // Any wrap mode is taken, clamp included, which is also what brushes made from a path
        // start with.
        b.wrap = wrapMode;
        return Ok;
    });
}

GpStatus WINAPI GdipSetPathGradientTransform(GpPathGradient* brush, GpMatrix* matrix)
{
    return SetBrushTransform(brush, BrushTypePathGradient, matrix);
}
GpStatus WINAPI GdipGetPathGradientTransform(GpPathGradient* brush, GpMatrix* matrix)
{
    return GetBrushTransform(brush, BrushTypePathGradient, matrix);
}
GpStatus WINAPI GdipTranslatePathGradientTransform(GpPathGradient* brush, REAL dx, REAL dy, MatrixOrder order)
{
    return TransformBrush(brush, BrushTypePathGradient, Matrix(1, 0, 0, 1, dx, dy), order);
}
GpStatus WINAPI GdipScalePathGradientTransform(GpPathGradient* brush, REAL sx, REAL sy, MatrixOrder order)
{
    return TransformBrush(brush, BrushTypePathGradient, Matrix(sx, 0, 0, sy, 0, 0), order);
}

GpStatus WINAPI GdipCreateTexture(GpImage* image, WrapMode wrapMode, GpTexture** texture)
{
    MARLEVO_GDIP_STARTED();
    ImageObject* source = Get<ImageObject>(image);
    // An image object can exist without pixels, and such an image cannot fill anything, so it is
    // refused too.
    if (source == nullptr || source->pixels == nullptr || texture == nullptr) return InvalidParameter;
    auto object = std::make_unique<BrushObject>();
    object->type = BrushTypeTextureFill;
    // Copies the whole image, so later changes to the source, or its deletion, do not reach the
    // brush.
    object->image = std::make_shared<marlevo::vector::Image>(*source->pixels);
    object->wrap = wrapMode;
    return Hand(std::move(object), texture);
}

GpStatus WINAPI GdipCreateTextureIA(GpImage* image, const GpImageAttributes* attributes, REAL x, REAL y, REAL width,
                                    REAL height, GpTexture** texture)
{
    MARLEVO_GDIP_STARTED();
    ImageObject* source = Get<ImageObject>(image);
    // A null here can mean that no attributes were given, which is fine, or that the handle is
    // bad, which is not. The test below tells them apart by looking at attributes again.
    AttributesObject* adjust = attributes != nullptr ? Get<AttributesObject>(attributes) : nullptr;
    if (source == nullptr || source->pixels == nullptr || texture == nullptr || (attributes != nullptr && adjust == nullptr))
        return InvalidParameter;
    const marlevo::vector::Image& all = *source->pixels;
    // lround rounds halves away from zero, so x = 2.5 becomes 3. The size is rounded on its own,
    // and a width of 0.4 becomes 0 and is refused below.
    const int left = static_cast<int>(std::lround(x)), top = static_cast<int>(std::lround(y));
    const int w = static_cast<int>(std::lround(width)), h = static_cast<int>(std::lround(height));
    // The part must lie fully inside the image, since the row copy below does no clipping. In an
    // image 64 wide, left = 60 with w = 8 reaches 68 and fails.
    if (left < 0 || top < 0 || w <= 0 || h <= 0 || left + w > all.width || top + h > all.height) return OutOfMemory;
    auto part = std::make_shared<marlevo::vector::Image>();
    part->width = w;
    part->height = h;
    part->pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    // Copies row by row because the two images differ in width. With top = 2, left = 4 and a
    // source 64 wide, row 1 starts at 3 * 64 + 4 = 196. The size_t casts keep the products from
    // overflowing int.
    for (int row = 0; row < h; ++row)
        std::copy_n(all.pixels.begin() + (static_cast<size_t>(top + row) * all.width + left), w,
                    part->pixels.begin() + static_cast<size_t>(row) * w);
    // The colour matrix is applied once, to the brush's own copy; changing the attributes later
    // has no effect on this brush.
    if (adjust != nullptr && adjust->hasMatrix) *part = Adjusted(*part, adjust->matrix);
    auto object = std::make_unique<BrushObject>();
    object->type = BrushTypeTextureFill;
    object->image = part;
    // This call has no wrap argument, so tiling is the start value; GdipSetTextureWrapMode can
    // change it.
    object->wrap = WrapModeTile;
    return Hand(std::move(object), texture);
}

GpStatus WINAPI GdipSetTextureWrapMode(GpTexture* brush, WrapMode wrapMode)
{
    return WithBrush(brush, BrushTypeTextureFill, [&](BrushObject& b) {
        b.wrap = wrapMode;
        return Ok;
    });
}
GpStatus WINAPI GdipGetTextureWrapMode(GpTexture* brush, WrapMode* wrapMode)
{
    return WithBrush(brush, BrushTypeTextureFill, [&](BrushObject& b) {
        if (wrapMode == nullptr) return InvalidParameter;
        *wrapMode = b.wrap;
        return Ok;
    });
}
GpStatus WINAPI GdipSetTextureTransform(GpTexture* brush, const GpMatrix* matrix)
{
    return SetBrushTransform(brush, BrushTypeTextureFill, matrix);
}
GpStatus WINAPI GdipGetTextureTransform(GpTexture* brush, GpMatrix* matrix)
{
    return GetBrushTransform(brush, BrushTypeTextureFill, matrix);
}
GpStatus WINAPI GdipResetTextureTransform(GpTexture* brush)
{
    return WithBrush(brush, BrushTypeTextureFill, [](BrushObject& b) {
        b.transform = Matrix();
        return Ok;
    });
}
GpStatus WINAPI GdipTranslateTextureTransform(GpTexture* brush, REAL dx, REAL dy, MatrixOrder order)
{
    return TransformBrush(brush, BrushTypeTextureFill, Matrix(1, 0, 0, 1, dx, dy), order);
}
GpStatus WINAPI GdipScaleTextureTransform(GpTexture* brush, REAL sx, REAL sy, MatrixOrder order)
{
    return TransformBrush(brush, BrushTypeTextureFill, Matrix(sx, 0, 0, sy, 0, 0), order);
}

// ---- pens ----

GpStatus WINAPI GdipCreatePen1(ARGB color, REAL width, GpUnit unit, GpPen** pen)
{
    MARLEVO_GDIP_STARTED();
    // A width of 0 is accepted; only negative ones are refused.
    if (width < 0 || unit == UnitDisplay) return InvalidParameter;
    auto object = std::make_unique<PenObject>();
    // The type is not set here, so the pen relies on a new BrushObject being a solid brush by
    // default. GdipSetPenColor relies on the same.
    object->brush = std::make_unique<BrushObject>();
    object->brush->color = color;
    object->width = width;
    return Hand(std::move(object), pen);
}

GpStatus WINAPI GdipCreatePen2(GpBrush* brush, REAL width, GpUnit unit, GpPen** pen)
{
    MARLEVO_GDIP_STARTED();
    BrushObject* source = Get<BrushObject>(brush);
    if (source == nullptr || width < 0 || unit == UnitDisplay) return InvalidParameter;
    auto object = std::make_unique<PenObject>();
    // A brush of any type can be taken, and the copy makes the pen independent of it.
    object->brush = Copy(*source);
    object->width = width;
    return Hand(std::move(object), pen);
}

GpStatus WINAPI GdipClonePen(GpPen* pen, GpPen** clone)
{
    MARLEVO_GDIP_STARTED();
    PenObject* source = Get<PenObject>(pen);
    if (source == nullptr) return InvalidParameter;
    auto object = std::make_unique<PenObject>();
    // The brush is held by pointer and needs a copy of its own. It can be followed without a null
    // test because both creators give the pen a brush and the setters only replace it. A setting
    // added to PenObject must be added to this list too, or clones lose it.
    object->brush = Copy(*source->brush);
    object->width = source->width;
    object->dashStyle = source->dashStyle;
    object->dashes = source->dashes;
    object->dashCap = source->dashCap;
    object->dashOffset = source->dashOffset;
    object->startCap = source->startCap;
    object->endCap = source->endCap;
    object->join = source->join;
    object->miterLimit = source->miterLimit;
    return Hand(std::move(object), clone);
}

GpStatus WINAPI GdipDeletePen(GpPen* pen)
{
    MARLEVO_GDIP_STARTED();
    return Unregister(pen, Kind::Pen) ? Ok : InvalidParameter;
}

GpStatus WINAPI GdipSetPenWidth(GpPen* pen, REAL width)
{
    return WithPen(pen, [&](PenObject& p) {
        // A refused width leaves the old one in place.
        if (width < 0) return InvalidParameter;
        p.width = width;
        return Ok;
    });
}

GpStatus WINAPI GdipGetPenWidth(GpPen* pen, REAL* width)
{
    return WithPen(pen, [&](PenObject& p) {
        if (width == nullptr) return InvalidParameter;
        *width = p.width;
        return Ok;
    });
}

GpStatus WINAPI GdipSetPenColor(GpPen* pen, ARGB color)
{
    return WithPen(pen, [&](PenObject& p) {
        // The whole brush is replaced, so a gradient or texture set on the pen earlier is gone.
        p.brush = std::make_unique<BrushObject>();
        p.brush->color = color;
        return Ok;
    });
}

GpStatus WINAPI GdipSetPenBrushFill(GpPen* pen, GpBrush* brush)
{
    MARLEVO_GDIP_STARTED();
    // The brush is resolved before the pen, so a bad brush leaves the pen unchanged.
    BrushObject* source = Get<BrushObject>(brush);
    if (source == nullptr) return InvalidParameter;
    return WithPen(pen, [&](PenObject& p) {
        p.brush = Copy(*source);
        return Ok;
    });
}

GpStatus WINAPI GdipSetPenDashStyle(GpPen* pen, DashStyle style)
{
    return WithPen(pen, [&](PenObject& p) {
        // Depends on the enum running without gaps from solid to custom. The dash array is left
        // alone, so going back to DashStyleCustom brings an earlier array into use again.
        if (style < DashStyleSolid || style > DashStyleCustom) return InvalidParameter;
        p.dashStyle = style;
        return Ok;
    });
}

GpStatus WINAPI GdipGetPenDashStyle(GpPen* pen, DashStyle* style)
{
    return WithPen(pen, [&](PenObject& p) {
        if (style == nullptr) return InvalidParameter;
        *style = p.dashStyle;
        return Ok;
    });
}

GpStatus WINAPI GdipSetPenDashArray(GpPen* pen, const REAL* dashes, INT count)
{
    return WithPen(pen, [&](PenObject& p) {
        if (dashes == nullptr || count <= 0) return InvalidParameter;
        for (INT i = 0; i < count; ++i) {
            // Written as a negated comparison so that NaN fails along with zero and negative
            // lengths. All lengths are checked before anything is stored, so a bad array leaves
            // the pen as it was.
            if (!(dashes[i] > 0)) return InvalidParameter;
        }
        p.dashes.assign(dashes, dashes + count);
        // Without this the new array would be stored while the pen kept its former style.
        p.dashStyle = DashStyleCustom;
        return Ok;
    });
}

GpStatus WINAPI GdipSetPenDashCap197819(GpPen* pen, DashCap cap)
{
    return WithPen(pen, [&](PenObject& p) {
        p.dashCap = cap;
        return Ok;
    });
}

GpStatus WINAPI GdipSetPenDashOffset(GpPen* pen, REAL offset)
{
    return WithPen(pen, [&](PenObject& p) {
        p.dashOffset = offset;
        return Ok;
    });
}

GpStatus WINAPI GdipSetPenStartCap(GpPen* pen, LineCap cap)
{
    return WithPen(pen, [&](PenObject& p) {
        p.startCap = cap;
        return Ok;
    });
}

GpStatus WINAPI GdipSetPenEndCap(GpPen* pen, LineCap cap)
{
    return WithPen(pen, [&](PenObject& p) {
        p.endCap = cap;
        return Ok;
    });
}

GpStatus WINAPI GdipSetPenLineCap197819(GpPen* pen, LineCap startCap, LineCap endCap, DashCap dashCap)
{
    return WithPen(pen, [&](PenObject& p) {
        // The flat API sets the three caps together here; the result equals three separate calls.
        p.startCap = startCap;
        p.endCap = endCap;
        p.dashCap = dashCap;
        return Ok;
    });
}

GpStatus WINAPI GdipSetPenLineJoin(GpPen* pen, LineJoin join)
{
    return WithPen(pen, [&](PenObject& p) {
        p.join = join;
        return Ok;
    });
}

GpStatus WINAPI GdipSetPenMiterLimit(GpPen* pen, REAL limit)
{
    return WithPen(pen, [&](PenObject& p) {
        // Values below 1 are raised instead of refused: 0.25 is stored as 1, and
        // GdipGetPenMiterLimit then returns 1. The literal is a float because std::max needs both
        // arguments of one type.
        p.miterLimit = std::max(limit, 1.0f);
        return Ok;
    });
}

GpStatus WINAPI GdipSetPenMode(GpPen* pen, PenAlignment)
{
    // The handle is still looked up, so a bad pen fails here as in the other setters.
    return WithPen(pen, [](PenObject&) { return Ok; });  // every pen is centred
}

namespace {

// Copies one setting of a pen out through a pointer that must not be null.
template <typename Value, typename Member>
GpStatus ReadPen(GpPen* pen, Value* out, Member member)
{
    // The field is chosen by a member pointer, which lets one template serve the six getters
    // below. Value and Member are deduced separately, so the field only has to convert to the
    // caller's type.
    return WithPen(pen, [&](PenObject& p) {
        if (out == nullptr) return InvalidParameter;
        *out = p.*member;
        return Ok;
    });
}

}  // namespace

GpStatus WINAPI GdipGetPenStartCap(GpPen* pen, LineCap* cap) { return ReadPen(pen, cap, &PenObject::startCap); }
GpStatus WINAPI GdipGetPenEndCap(GpPen* pen, LineCap* cap) { return ReadPen(pen, cap, &PenObject::endCap); }
GpStatus WINAPI GdipGetPenDashCap197819(GpPen* pen, DashCap* cap) { return ReadPen(pen, cap, &PenObject::dashCap); }
GpStatus WINAPI GdipGetPenLineJoin(GpPen* pen, LineJoin* join) { return ReadPen(pen, join, &PenObject::join); }
GpStatus WINAPI GdipGetPenMiterLimit(GpPen* pen, REAL* limit) { return ReadPen(pen, limit, &PenObject::miterLimit); }
GpStatus WINAPI GdipGetPenDashOffset(GpPen* pen, REAL* offset) { return ReadPen(pen, offset, &PenObject::dashOffset); }

}  // namespace Gdiplus::DllExports
