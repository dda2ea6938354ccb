// The classes over the flat API.
#include "platform/gdiplus/GdiPlus.h"

namespace Gdiplus {

namespace {
// Changes the static type of a handle without touching its address: const is stripped, then the
// void pointer is viewed as Handle. Nothing is checked at run time, so the caller must name the
// type the handle really has, or a base or derived form of it kept at the same address. A null
// handle stays null.
template <class Handle>
Handle* Cast(const void* native)
{
    // The const_cast has to come first, because static_cast may not drop const. It also lets const
    // getters hand their member to flat functions that take a mutable handle.
    return static_cast<Handle*>(const_cast<void*>(native));
}
}  // namespace

// Generates one Note per class. A failure is stored in m_status and a success leaves it alone, so
// m_status holds the latest failure and a later good call does not hide it: InvalidParameter
// followed by Ok still reads InvalidParameter. The return value is the status of the current call,
// which is what callers branch on. Note is const and still writes, so m_status has to be mutable
// in each class listed below.
#define MARLEVO_NOTE(Class)                       \
    Status Class::Note(Status status) const      \
    {                                            \
        if (status != Ok) m_status = status;     \
        return status;                           \
    }
// One line for each class that owns a status. The concrete brushes use the Note of Brush, and
// Bitmap uses that of Image, so they are absent here. ImageAttributes is absent too and stores its
// failures by hand.
MARLEVO_NOTE(Matrix)
MARLEVO_NOTE(Brush)
MARLEVO_NOTE(Pen)
MARLEVO_NOTE(GraphicsPath)
MARLEVO_NOTE(Region)
MARLEVO_NOTE(FontFamily)
MARLEVO_NOTE(Font)
MARLEVO_NOTE(StringFormat)
MARLEVO_NOTE(Image)
MARLEVO_NOTE(Graphics)
#undef MARLEVO_NOTE

// ---- Matrix ----

Matrix::Matrix() { Note(GdipCreateMatrix(&m_native)); }
// Elements are given row by row with the translation last, and a point maps to x' = m11*x + m21*y
// + dx and y' = m12*x + m22*y + dy. With (2, 0, 0, 3, 10, 20) the point (1, 1) becomes (12, 23).
Matrix::Matrix(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy)
{
    Note(GdipCreateMatrix2(m11, m12, m21, m22, dx, dy, &m_native));
}
// The object owns its native matrix, which is why Clone has to obtain a second handle instead of
// sharing this one.
Matrix::~Matrix() { GdipDeleteMatrix(m_native); }
// Returns a heap object that the caller must delete, or null when the native copy fails. The
// failure is noted on this matrix, since there is no clone to carry it.
Matrix* Matrix::Clone() const
{
    GpMatrix* clone = nullptr;
    if (Note(GdipCloneMatrix(m_native, &clone)) != Ok) return nullptr;
    // The new object takes over the cloned handle and releases it in its destructor.
    return new Matrix(clone);
}
// The array must have room for six values, filled in the order that SetElements takes them. The
// size is not passed on, so a short array cannot be detected.
Status Matrix::GetElements(REAL* elements) const { return Note(GdipGetMatrixElements(m_native, elements)); }
Status Matrix::SetElements(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy)
{
    return Note(GdipSetMatrixElements(m_native, m11, m12, m21, m22, dx, dy));
}
// Replaces this matrix with the product. A null other goes down as a null handle, so the flat call
// decides the status instead of the pointer being dereferenced here.
Status Matrix::Multiply(const Matrix* other, MatrixOrder order)
{
    return Note(GdipMultiplyMatrix(m_native, other != nullptr ? other->m_native : nullptr, order));
}
// The order matters as soon as steps are combined. Starting from identity, Translate(10, 0)
// followed by Scale(2, 2) with append takes (1, 0) to (11, 0) and then to (22, 0). With prepend
// the scale is applied first, giving (2, 0) and then (12, 0).
Status Matrix::Translate(REAL dx, REAL dy, MatrixOrder order) { return Note(GdipTranslateMatrix(m_native, dx, dy, order)); }
Status Matrix::Scale(REAL sx, REAL sy, MatrixOrder order) { return Note(GdipScaleMatrix(m_native, sx, sy, order)); }
// The angle is in degrees, not radians.
Status Matrix::Rotate(REAL angle, MatrixOrder order) { return Note(GdipRotateMatrix(m_native, angle, order)); }
// Overwrites this matrix with its inverse, so clone it first if the original is still needed. A
// matrix that flattens an axis, such as Scale(0, 1), has no inverse.
Status Matrix::Invert() { return Note(GdipInvertMatrix(m_native)); }
// Works in place: the caller's points are overwritten with their transformed values.
Status Matrix::TransformPoints(PointF* points, INT count) const
{
    return Note(GdipTransformMatrixPoints(m_native, points, count));
}
// FALSE is also the answer when the query fails, so the recorded status has to be looked at to
// tell that from a matrix that is not the identity.
BOOL Matrix::IsIdentity() const
{
    BOOL result = FALSE;
    Note(GdipIsMatrixIdentity(m_native, &result));
    return result;
}

// ---- brushes ----

Brush::~Brush() { GdipDeleteBrush(m_native); }
// A failed query reports BrushTypeSolidColor, which is also a valid answer. Check the status
// before casting a brush on the strength of this value.
BrushType Brush::GetType() const
{
    BrushType type = BrushTypeSolidColor;
    Note(GdipGetBrushType(m_native, &type));
    return type;
}

// The create function fills a GpSolidFill pointer while m_native is typed for the base, hence the
// local and the cast. If creation fails the local stays null unless the call wrote to it, and the
// failure is noted. The other brush constructors follow the same steps.
SolidBrush::SolidBrush(const Color& color)
{
    GpSolidFill* native = nullptr;
    Note(GdipCreateSolidFill(color.GetValue(), &native));
    m_native = Cast<GpBrush>(native);
}
// The flat API speaks ARGB, so the value lands in a local and is turned into a Color afterwards.
// On failure the caller's color is left as it was, and a null color still gets the status of the
// query.
Status SolidBrush::GetColor(Color* color) const
{
    ARGB value = 0;
    const Status status = Note(GdipGetSolidFillColor(Cast<GpSolidFill>(m_native), &value));
    if (status == Ok && color != nullptr) *color = Color(value);
    return status;
}
// Changes the colour of the existing native brush, so m_native stays the same handle.
Status SolidBrush::SetColor(const Color& color)
{
    return Note(GdipSetSolidFillColor(Cast<GpSolidFill>(m_native), color.GetValue()));
}

// The gradient runs from color1 at point1 to color2 at point2. It starts with WrapModeTile, so the
// pattern repeats beyond the two points until SetWrapMode says otherwise.
LinearGradientBrush::LinearGradientBrush(const PointF& point1, const PointF& point2, const Color& color1,
                                         const Color& color2)
{
    GpLineGradient* native = nullptr;
    Note(GdipCreateLineBrush(&point1, &point2, color1.GetValue(), color2.GetValue(), WrapModeTile, &native));
    m_native = Cast<GpBrush>(native);
}
// Here the rectangle gives the extent of the gradient and mode its direction. Wrapping again
// starts as WrapModeTile.
LinearGradientBrush::LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2,
                                         LinearGradientMode mode)
{
    GpLineGradient* native = nullptr;
    Note(GdipCreateLineBrushFromRect(&rect, color1.GetValue(), color2.GetValue(), mode, WrapModeTile, &native));
    m_native = Cast<GpBrush>(native);
}
// Sets a gradient of several colours. colors and positions are parallel arrays of count entries,
// with positions running from 0 to 1, for example 0, 0.5, 1 for three colours.
Status LinearGradientBrush::SetInterpolationColors(const Color* colors, const REAL* positions, INT count)
{
    // The count is tested before it sizes an array: cast to size_t, -1 would become an enormous
    // allocation. positions is not tested here and goes to the flat call as given.
    if (colors == nullptr || count <= 0) return Note(InvalidParameter);
    // Color objects are unpacked into plain ARGB values, the form the flat call takes. The buffer
    // is released on every way out of the method.
    std::unique_ptr<ARGB[]> values(new ARGB[static_cast<size_t>(count)]);
    for (INT i = 0; i < count; ++i) values[i] = colors[i].GetValue();
    return Note(GdipSetLinePresetBlend(Cast<GpLineGradient>(m_native), values.get(), positions, count));
}
// No conversion is needed for plain REAL arrays, so there is no guard here, and null or a bad
// count is left to the flat call. factors and positions must both hold count entries.
Status LinearGradientBrush::SetBlend(const REAL* factors, const REAL* positions, INT count)
{
    return Note(GdipSetLineBlend(Cast<GpLineGradient>(m_native), factors, positions, count));
}
Status LinearGradientBrush::SetWrapMode(WrapMode wrapMode)
{
    return Note(GdipSetLineWrapMode(Cast<GpLineGradient>(m_native), wrapMode));
}
// Replaces the transform of the brush itself, which is separate from the world transform of the
// Graphics it is used with. A null matrix is passed on as null and does not mean a reset;
// ResetTransform does that.
Status LinearGradientBrush::SetTransform(const Matrix* matrix)
{
    return Note(GdipSetLineTransform(Cast<GpLineGradient>(m_native), matrix != nullptr ? matrix->Native() : nullptr));
}
Status LinearGradientBrush::ResetTransform() { return Note(GdipResetLineTransform(Cast<GpLineGradient>(m_native))); }
// This and the next three methods combine with the brush transform already set instead of
// replacing it, and order decides which side the new step goes on.
Status LinearGradientBrush::TranslateTransform(REAL dx, REAL dy, MatrixOrder order)
{
    return Note(GdipTranslateLineTransform(Cast<GpLineGradient>(m_native), dx, dy, order));
}
Status LinearGradientBrush::ScaleTransform(REAL sx, REAL sy, MatrixOrder order)
{
    return Note(GdipScaleLineTransform(Cast<GpLineGradient>(m_native), sx, sy, order));
}
Status LinearGradientBrush::RotateTransform(REAL angle, MatrixOrder order)
{
    return Note(GdipRotateLineTransform(Cast<GpLineGradient>(m_native), angle, order));
}
Status LinearGradientBrush::MultiplyTransform(const Matrix* matrix, MatrixOrder order)
{
    return Note(GdipMultiplyLineTransform(Cast<GpLineGradient>(m_native), matrix != nullptr ? matrix->Native() : nullptr,
                                          order));
}

// The path supplies the boundary of the gradient. A null path becomes a null handle, and the
// resulting status is noted on the brush.
PathGradientBrush::PathGradientBrush(const GraphicsPath* path)
{
    GpPathGradient* native = nullptr;
    Note(GdipCreatePathGradientFromPath(path != nullptr ? path->Native() : nullptr, &native));
    m_native = Cast<GpBrush>(native);
}
// Builds the boundary straight from count points, without a GraphicsPath. Unlike the path
// constructor, this one lets the caller choose the wrap mode at once.
PathGradientBrush::PathGradientBrush(const PointF* points, INT count, WrapMode wrapMode)
{
    GpPathGradient* native = nullptr;
    Note(GdipCreatePathGradient(points, count, wrapMode, &native));
    m_native = Cast<GpBrush>(native);
}
Status PathGradientBrush::SetCenterColor(const Color& color)
{
    return Note(GdipSetPathGradientCenterColor(Cast<GpPathGradient>(m_native), color.GetValue()));
}
// count is both input and output. On entry it gives the number of colours, and the flat call
// receives the pointer itself, so the caller should expect the value to change and read it again
// afterwards.
Status PathGradientBrush::SetSurroundColors(const Color* colors, INT* count)
{
    // The pointer must be tested before its value, and the value before it sizes the array.
    if (colors == nullptr || count == nullptr || *count <= 0) return Note(InvalidParameter);
    std::unique_ptr<ARGB[]> values(new ARGB[static_cast<size_t>(*count)]);
    // All the colours are copied out before the flat call, while *count still has the value the
    // array was sized by.
    for (INT i = 0; i < *count; ++i) values[i] = colors[i].GetValue();
    return Note(GdipSetPathGradientSurroundColorsWithCount(Cast<GpPathGradient>(m_native), values.get(), count));
}
Status PathGradientBrush::SetCenterPoint(const PointF& point)
{
    return Note(GdipSetPathGradientCenterPoint(Cast<GpPathGradient>(m_native), &point));
}
// PointF goes through as it is, so the flat call writes directly to the caller's point, without
// the local that SolidBrush::GetColor needs.
Status PathGradientBrush::GetCenterPoint(PointF* point) const
{
    return Note(GdipGetPathGradientCenterPoint(Cast<GpPathGradient>(m_native), point));
}
// Same conversion and guard as for the linear gradient: a null array or a count of zero or less is
// refused before anything is allocated.
Status PathGradientBrush::SetInterpolationColors(const Color* colors, const REAL* positions, INT count)
{
    if (colors == nullptr || count <= 0) return Note(InvalidParameter);
    std::unique_ptr<ARGB[]> values(new ARGB[static_cast<size_t>(count)]);
    for (INT i = 0; i < count; ++i) values[i] = colors[i].GetValue();
    return Note(GdipSetPathGradientPresetBlend(Cast<GpPathGradient>(m_native), values.get(), positions, count));
}
Status PathGradientBrush::SetWrapMode(WrapMode wrapMode)
{
    return Note(GdipSetPathGradientWrapMode(Cast<GpPathGradient>(m_native), wrapMode));
}
// The transform affects the gradient and not the path or points it was made from.
Status PathGradientBrush::SetTransform(const Matrix* matrix)
{
    return Note(GdipSetPathGradientTransform(Cast<GpPathGradient>(m_native), matrix != nullptr ? matrix->Native() : nullptr));
}
Status PathGradientBrush::TranslateTransform(REAL dx, REAL dy, MatrixOrder order)
{
    return Note(GdipTranslatePathGradientTransform(Cast<GpPathGradient>(m_native), dx, dy, order));
}
Status PathGradientBrush::ScaleTransform(REAL sx, REAL sy, MatrixOrder order)
{
    return Note(GdipScalePathGradientTransform(Cast<GpPathGradient>(m_native), sx, sy, order));
}

// There is no Note in this class, so the rule is written out: only a failure is stored, and a
// success leaves m_status alone.
ImageAttributes::ImageAttributes()
{
    const Status status = GdipCreateImageAttributes(&m_native);
    if (status != Ok) m_status = status;
}
ImageAttributes::~ImageAttributes() { GdipDisposeImageAttributes(m_native); }
// The order of arguments differs from the flat call, where type comes before the matrix. TRUE
// switches the adjustment on, and the null stands in the place of a separate grey matrix, so one
// matrix serves all colours that flags lets through.
Status ImageAttributes::SetColorMatrix(const ColorMatrix* matrix, ColorMatrixFlags flags, ColorAdjustType type)
{
    const Status status = GdipSetImageAttributesColorMatrix(m_native, type, TRUE, matrix, nullptr, flags);
    if (status != Ok) m_status = status;
    return status;
}

// Tiles the whole image according to wrapMode. A null image is passed on as a null handle and
// shows up as a status.
TextureBrush::TextureBrush(Image* image, WrapMode wrapMode)
{
    GpTexture* native = nullptr;
    Note(GdipCreateTexture(image != nullptr ? image->Native() : nullptr, wrapMode, &native));
    m_native = Cast<GpBrush>(native);
}
// Uses just the part of the image inside rect, recoloured by attributes when they are given. No
// wrap mode is taken here; call SetWrapMode afterwards to choose one.
TextureBrush::TextureBrush(Image* image, const RectF& rect, const ImageAttributes* attributes)
{
    GpTexture* native = nullptr;
    Note(GdipCreateTextureIA(image != nullptr ? image->Native() : nullptr,
                             attributes != nullptr ? attributes->Native() : nullptr, rect.X, rect.Y, rect.Width,
                             rect.Height, &native));
    m_native = Cast<GpBrush>(native);
}
Status TextureBrush::SetWrapMode(WrapMode wrapMode)
{
    return Note(GdipSetTextureWrapMode(Cast<GpTexture>(m_native), wrapMode));
}
// Moves or scales the tiles relative to the brush origin, independently of the world transform.
Status TextureBrush::SetTransform(const Matrix* matrix)
{
    return Note(GdipSetTextureTransform(Cast<GpTexture>(m_native), matrix != nullptr ? matrix->Native() : nullptr));
}
Status TextureBrush::ResetTransform() { return Note(GdipResetTextureTransform(Cast<GpTexture>(m_native))); }
Status TextureBrush::TranslateTransform(REAL dx, REAL dy, MatrixOrder order)
{
    return Note(GdipTranslateTextureTransform(Cast<GpTexture>(m_native), dx, dy, order));
}
Status TextureBrush::ScaleTransform(REAL sx, REAL sy, MatrixOrder order)
{
    return Note(GdipScaleTextureTransform(Cast<GpTexture>(m_native), sx, sy, order));
}

// ---- Pen ----

Pen::Pen(const Color& color, REAL width) { Note(GdipCreatePen1(color.GetValue(), width, UnitWorld, &m_native)); }
Pen::Pen(const Brush* brush, REAL width)
{
    Note(GdipCreatePen2(brush != nullptr ? brush->Native() : nullptr, width, UnitWorld, &m_native));
}
Pen::~Pen() { GdipDeletePen(m_native); }
Status Pen::SetWidth(REAL width) { return Note(GdipSetPenWidth(m_native, width)); }
// Returns 0 if the query fails.
REAL Pen::GetWidth() const
{
    REAL width = 0;
    Note(GdipGetPenWidth(m_native, &width));
    return width;
}
Status Pen::SetColor(const Color& color) { return Note(GdipSetPenColor(m_native, color.GetValue())); }
// Replaces what the pen paints with, so a colour set earlier no longer applies. SetColor works the
// other way round.
Status Pen::SetBrush(const Brush* brush)
{
    return Note(GdipSetPenBrushFill(m_native, brush != nullptr ? brush->Native() : nullptr));
}
Status Pen::SetDashStyle(DashStyle style) { return Note(GdipSetPenDashStyle(m_native, style)); }
// Entries alternate between dash and gap and are counted in pen widths. With a pen of width 2, the
// pattern 3, 1 gives dashes of 6 and gaps of 2, so changing the width also rescales the pattern.
Status Pen::SetDashPattern(const REAL* dashes, INT count) { return Note(GdipSetPenDashArray(m_native, dashes, count)); }
Status Pen::SetDashCap(DashCap cap) { return Note(GdipSetPenDashCap197819(m_native, cap)); }
// The offset shifts where in the dash pattern a line begins, and like the pattern it is measured
// in pen widths.
Status Pen::SetDashOffset(REAL offset) { return Note(GdipSetPenDashOffset(m_native, offset)); }
Status Pen::SetStartCap(LineCap cap) { return Note(GdipSetPenStartCap(m_native, cap)); }
Status Pen::SetEndCap(LineCap cap) { return Note(GdipSetPenEndCap(m_native, cap)); }
// Sets the start, end and dash caps in one native call, with one status for all three.
Status Pen::SetLineCap(LineCap startCap, LineCap endCap, DashCap dashCap)
{
    return Note(GdipSetPenLineCap197819(m_native, startCap, endCap, dashCap));
}
Status Pen::SetLineJoin(LineJoin join) { return Note(GdipSetPenLineJoin(m_native, join)); }
// Matters for mitered joins: it bounds how far a sharp corner may stick out, as a ratio to the pen
// width.
Status Pen::SetMiterLimit(REAL limit) { return Note(GdipSetPenMiterLimit(m_native, limit)); }

// ---- GraphicsPath ----

GraphicsPath::GraphicsPath(FillMode fillMode) { Note(GdipCreatePath(fillMode, &m_native)); }
// points and types are parallel arrays of count entries: the type at index i says what role the
// point at index i has, such as the start of a figure or part of a curve.
GraphicsPath::GraphicsPath(const PointF* points, const BYTE* types, INT count, FillMode fillMode)
{
    Note(GdipCreatePath2(points, types, count, fillMode, &m_native));
}
GraphicsPath::~GraphicsPath() { GdipDeletePath(m_native); }
// Follows the same contract as Matrix::Clone: the caller deletes the result, and null means the
// failure was noted on this path.
GraphicsPath* GraphicsPath::Clone() const
{
    GpPath* clone = nullptr;
    if (Note(GdipClonePath(m_native, &clone)) != Ok) return nullptr;
    return new GraphicsPath(clone);
}
// Empties the native path for reuse. A failure noted earlier stays in m_status, because a
// successful call does not clear it.
Status GraphicsPath::Reset() { return Note(GdipResetPath(m_native)); }
// Begins a new figure and leaves the current one open. Without it, the next line or arc is joined
// to the last point by a straight line.
Status GraphicsPath::StartFigure() { return Note(GdipStartPathFigure(m_native)); }
// Joins the last point of the current figure to its first and ends that figure, whereas
// CloseAllFigures does so for all open figures in the path.
Status GraphicsPath::CloseFigure() { return Note(GdipClosePathFigure(m_native)); }
Status GraphicsPath::CloseAllFigures() { return Note(GdipClosePathFigures(m_native)); }
Status GraphicsPath::AddLine(REAL x1, REAL y1, REAL x2, REAL y2) { return Note(GdipAddPathLine(m_native, x1, y1, x2, y2)); }
Status GraphicsPath::AddLines(const PointF* points, INT count) { return Note(GdipAddPathLine2(m_native, points, count)); }
// The rectangle bounds the full ellipse, and angles are in degrees, clockwise from the x axis. For
// the box 0, 0, 20, 20 with start 0 and sweep 90, the arc goes from (20, 10) to (10, 20).
Status GraphicsPath::AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle)
{
    return Note(GdipAddPathArc(m_native, x, y, width, height, startAngle, sweepAngle));
}
// Goes through the other overload, which does the noting, so the status is not noted a second time
// here. The overloads taking a RectF elsewhere do the same when they call a sibling.
Status GraphicsPath::AddArc(const RectF& rect, REAL startAngle, REAL sweepAngle)
{
    return AddArc(rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
}
// Points 1 and 4 are the ends of the curve. Points 2 and 3 are control points that pull on it, and
// the curve does not normally pass through them.
Status GraphicsPath::AddBezier(REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4)
{
    return Note(GdipAddPathBezier(m_native, x1, y1, x2, y2, x3, y3, x4, y4));
}
Status GraphicsPath::AddRectangle(const RectF& rect)
{
    return Note(GdipAddPathRectangle(m_native, rect.X, rect.Y, rect.Width, rect.Height));
}
Status GraphicsPath::AddEllipse(REAL x, REAL y, REAL width, REAL height)
{
    return Note(GdipAddPathEllipse(m_native, x, y, width, height));
}
Status GraphicsPath::AddEllipse(const RectF& rect) { return AddEllipse(rect.X, rect.Y, rect.Width, rect.Height); }
Status GraphicsPath::AddPolygon(const PointF* points, INT count) { return Note(GdipAddPathPolygon(m_native, points, count)); }
// connect asks for the first figure of the added path to be joined to the last figure of this one
// instead of starting apart. The added path itself is not changed.
Status GraphicsPath::AddPath(const GraphicsPath* path, BOOL connect)
{
    return Note(GdipAddPathPath(m_native, path != nullptr ? path->m_native : nullptr, connect));
}
Status GraphicsPath::SetFillMode(FillMode fillMode) { return Note(GdipSetPathFillMode(m_native, fillMode)); }
// FillModeAlternate is also what a failed query returns.
FillMode GraphicsPath::GetFillMode() const
{
    FillMode mode = FillModeAlternate;
    Note(GdipGetPathFillMode(m_native, &mode));
    return mode;
}
// Rewrites the stored points, so repeated calls accumulate: scaling by 2 twice makes the path four
// times as large.
Status GraphicsPath::Transform(const Matrix* matrix)
{
    return Note(GdipTransformPath(m_native, matrix != nullptr ? matrix->Native() : nullptr));
}
// matrix and pen are optional. With a matrix the bounds are those of the transformed path, and
// with a pen they grow to leave room for the stroke. The path itself stays as it is.
Status GraphicsPath::GetBounds(RectF* bounds, const Matrix* matrix, const Pen* pen) const
{
    return Note(GdipGetPathWorldBounds(m_native, bounds, matrix != nullptr ? matrix->Native() : nullptr,
                                       pen != nullptr ? pen->Native() : nullptr));
}
// Call this first to size the arrays for GetPathTypes and GetPathPoints. A result of 0 means
// either an empty path or a failed query.
INT GraphicsPath::GetPointCount() const
{
    INT count = 0;
    Note(GdipGetPointCount(m_native, &count));
    return count;
}
// Index i here and index i from GetPathPoints describe the same point, provided the path is not
// changed between the two calls.
Status GraphicsPath::GetPathTypes(BYTE* types, INT count) const { return Note(GdipGetPathTypes(m_native, types, count)); }
Status GraphicsPath::GetPathPoints(PointF* points, INT count) const
{
    return Note(GdipGetPathPoints(m_native, points, count));
}
// graphics is optional and lets the test take that surface's settings into account. FALSE also
// covers a failed call.
BOOL GraphicsPath::IsVisible(REAL x, REAL y, const Graphics* graphics) const
{
    BOOL result = FALSE;
    Note(GdipIsVisiblePathPoint(m_native, x, y, graphics != nullptr ? graphics->Native() : nullptr, &result));
    return result;
}

// ---- Region ----

Region::Region() { Note(GdipCreateRegion(&m_native)); }
Region::Region(const RectF& rect) { Note(GdipCreateRegionRect(&rect, &m_native)); }
// Takes the interior of the path as the region. The path remains the caller's to delete.
Region::Region(const GraphicsPath* path)
{
    Note(GdipCreateRegionPath(path != nullptr ? path->Native() : nullptr, &m_native));
}
Region::~Region() { GdipDeleteRegion(m_native); }
// Same contract as the other clones: a new object for the caller to delete, or null with the
// failure noted here.
Region* Region::Clone() const
{
    GpRegion* clone = nullptr;
    if (Note(GdipCloneRegion(m_native, &clone)) != Ok) return nullptr;
    return new Region(clone);
}
// Infinite and empty are the two natural starting points. Begin with infinite when narrowing by
// Intersect, and with empty when building up by Union; intersecting an empty region leaves it
// empty.
Status Region::MakeInfinite() { return Note(GdipSetInfinite(m_native)); }
Status Region::MakeEmpty() { return Note(GdipSetEmpty(m_native)); }
// The combining methods change this region in place and leave the operand alone. Intersecting the
// box 0, 0, 10, 10 with 5, 5, 10, 10 (x, y, width, height) leaves 5, 5, 5, 5.
Status Region::Intersect(const RectF& rect) { return Note(GdipCombineRegionRect(m_native, &rect, CombineModeIntersect)); }
Status Region::Intersect(const GraphicsPath* path)
{
    return Note(GdipCombineRegionPath(m_native, path != nullptr ? path->Native() : nullptr, CombineModeIntersect));
}
Status Region::Intersect(const Region* region)
{
    return Note(GdipCombineRegionRegion(m_native, region != nullptr ? region->m_native : nullptr, CombineModeIntersect));
}
Status Region::Union(const RectF& rect) { return Note(GdipCombineRegionRect(m_native, &rect, CombineModeUnion)); }
Status Region::Union(const GraphicsPath* path)
{
    return Note(GdipCombineRegionPath(m_native, path != nullptr ? path->Native() : nullptr, CombineModeUnion));
}
Status Region::Union(const Region* region)
{
    return Note(GdipCombineRegionRegion(m_native, region != nullptr ? region->m_native : nullptr, CombineModeUnion));
}
// Keeps what lies in exactly one of the two shapes. If this region covers x from 0 to 10 and the
// path 5 to 15, then 0 to 5 and 10 to 15 remain.
Status Region::Xor(const GraphicsPath* path)
{
    return Note(GdipCombineRegionPath(m_native, path != nullptr ? path->Native() : nullptr, CombineModeXor));
}
Status Region::Xor(const Region* region)
{
    return Note(GdipCombineRegionRegion(m_native, region != nullptr ? region->m_native : nullptr, CombineModeXor));
}
// Cuts the operand out of this region: 0 to 10 without 5 to 15 leaves 0 to 5.
Status Region::Exclude(const RectF& rect) { return Note(GdipCombineRegionRect(m_native, &rect, CombineModeExclude)); }
Status Region::Exclude(const GraphicsPath* path)
{
    return Note(GdipCombineRegionPath(m_native, path != nullptr ? path->Native() : nullptr, CombineModeExclude));
}
Status Region::Exclude(const Region* region)
{
    return Note(GdipCombineRegionRegion(m_native, region != nullptr ? region->m_native : nullptr, CombineModeExclude));
}
// The mirror image of Exclude: keeps the part of the path that is outside this region. With 0 to
// 10 here and 5 to 15 in the path, the result is 10 to 15, so swapping the two methods gives a
// different shape.
Status Region::Complement(const GraphicsPath* path)
{
    return Note(GdipCombineRegionPath(m_native, path != nullptr ? path->Native() : nullptr, CombineModeComplement));
}
Status Region::Translate(REAL dx, REAL dy) { return Note(GdipTranslateRegion(m_native, dx, dy)); }
// The rectangle comes first here but last in the flat call, so mind the order when editing.
Status Region::GetBounds(RectF* rect, const Graphics* graphics) const
{
    return Note(GdipGetRegionBounds(m_native, graphics != nullptr ? graphics->Native() : nullptr, rect));
}
// Creates a GDI region that the caller has to free with DeleteObject. Null can mean a failure, but
// GDI also uses a null region for no clipping, so check the status before selecting the result.
HRGN Region::GetHRGN(const Graphics* graphics) const
{
    HRGN region = nullptr;
    Note(GdipGetRegionHRgn(m_native, graphics != nullptr ? graphics->Native() : nullptr, &region));
    return region;
}
// A failed call yields FALSE here and in IsInfinite, so two FALSE answers do not prove an ordinary
// bounded region unless the status is good too.
BOOL Region::IsEmpty(const Graphics* graphics) const
{
    BOOL result = FALSE;
    Note(GdipIsEmptyRegion(m_native, graphics != nullptr ? graphics->Native() : nullptr, &result));
    return result;
}
BOOL Region::IsInfinite(const Graphics* graphics) const
{
    BOOL result = FALSE;
    Note(GdipIsInfiniteRegion(m_native, graphics != nullptr ? graphics->Native() : nullptr, &result));
    return result;
}
BOOL Region::IsVisible(REAL x, REAL y, const Graphics* graphics) const
{
    BOOL result = FALSE;
    Note(GdipIsVisibleRegionPoint(m_native, x, y, graphics != nullptr ? graphics->Native() : nullptr, &result));
    return result;
}

// ---- FontFamily and Font ----

FontFamily::FontFamily() = default;
// The null collection means the name is looked up among the installed fonts. An unknown name is
// reported through the status.
FontFamily::FontFamily(const WCHAR* name, const void*) { Note(GdipCreateFontFamilyFromName(name, nullptr, &m_native)); }
FontFamily::~FontFamily() { GdipDeleteFontFamily(m_native); }

namespace {
// A generic family lives for the process, as the system's does; it is made
// again when an earlier one was lost to a shutdown.
const FontFamily* Generic(FontFamily*& slot, GpStatus (*make)(GpFontFamily**),
                          FontFamily* (*wrap)(GpFontFamily*))
{
    // Filled in because the call demands it. The answer about the style is not read; the call
    // serves to find out whether the cached handle still works.
    BOOL available = FALSE;
    if (slot != nullptr && GdipIsStyleAvailable(slot->Native(), 0, &available) == Ok) return slot;
    GpFontFamily* native = nullptr;
    // The replacement is made before the old wrapper is dropped. If that fails, slot keeps its
    // value, null is returned, and the next call tries again.
    if (make(&native) != Ok) return nullptr;
    // Pointers handed out earlier die here, so a generic family should be fetched again after a
    // restart of the library instead of being kept by the caller.
    delete slot;
    slot = wrap(native);
    return slot;
}
}  // namespace

// The address of a constructor cannot be taken, so this function stands in for it and can be
// passed to Generic as a pointer.
FontFamily* FontFamily::Wrap(GpFontFamily* native) { return new FontFamily(native); }

// Each of the three generic getters keeps its own static slot. The result is shared and must not
// be deleted by the caller, and it can be null when the library cannot supply the family, so
// callers have to test it.
const FontFamily* FontFamily::GenericSansSerif()
{
    static FontFamily* family = nullptr;
    return Generic(family, GdipGetGenericFontFamilySansSerif, Wrap);
}
const FontFamily* FontFamily::GenericSerif()
{
    static FontFamily* family = nullptr;
    return Generic(family, GdipGetGenericFontFamilySerif, Wrap);
}
const FontFamily* FontFamily::GenericMonospace()
{
    static FontFamily* family = nullptr;
    return Generic(family, GdipGetGenericFontFamilyMonospace, Wrap);
}
// The bound in the parameter is not enforced by the language, since an array parameter is a plain
// pointer. The caller must really provide LF_FACESIZE characters, which includes the terminator.
Status FontFamily::GetFamilyName(WCHAR name[LF_FACESIZE], LANGID language) const
{
    return Note(GdipGetFamilyName(m_native, name, language));
}
// The metrics of a family are in design units, and this value converts them: at size 16, with an
// em height of 2048 and line spacing of 2355, lines are 16 * 2355 / 2048, or about 18.4, apart. It
// is 0 after a failure, so check before dividing by it.
UINT16 FontFamily::GetEmHeight(INT style) const
{
    UINT16 value = 0;
    Note(GdipGetEmHeight(m_native, style, &value));
    return value;
}
// Distance from the baseline to the top of the cell, in design units for the given style. Scale it
// by the em height to place a baseline.
UINT16 FontFamily::GetCellAscent(INT style) const
{
    UINT16 value = 0;
    Note(GdipGetCellAscent(m_native, style, &value));
    return value;
}
UINT16 FontFamily::GetCellDescent(INT style) const
{
    UINT16 value = 0;
    Note(GdipGetCellDescent(m_native, style, &value));
    return value;
}
// Distance between successive baselines in design units. It can be larger than ascent plus
// descent, so use it and not their sum for stepping lines.
UINT16 FontFamily::GetLineSpacing(INT style) const
{
    UINT16 value = 0;
    Note(GdipGetLineSpacing(m_native, style, &value));
    return value;
}

// Uses exactly the family given. There is no fallback in this overload: a null family or an
// unsupported style leaves a failure in the status.
Font::Font(const FontFamily* family, REAL emSize, INT style, Unit unit)
{
    Note(GdipCreateFont(family != nullptr ? family->Native() : nullptr, emSize, style, unit, &m_native));
}
// Tries the named family and falls back to the generic sans serif one, so text can still be drawn
// when a font is missing. A successful fallback leaves the status good; use GetFamily to learn
// which family was taken.
Font::Font(const WCHAR* familyName, REAL emSize, INT style, Unit unit)
{
    FontFamily family(familyName);
    // A failed lookup is noted on the local family and not on this font, so choosing the generic
    // family here leaves m_status untouched.
    const FontFamily* use = family.IsAvailable() ? &family : FontFamily::GenericSansSerif();
    Note(GdipCreateFont(use != nullptr ? use->Native() : nullptr, emSize, style, unit, &m_native));
    // Second chance for a family that exists but yields no font, for instance because it lacks the
    // style. The comparison avoids repeating the same attempt when the generic family was already
    // the one that failed.
    if (m_native == nullptr && use != FontFamily::GenericSansSerif()) {
        use = FontFamily::GenericSansSerif();
        // Note does not clear an old failure, so without this reset a font made by the fallback
        // would still report the error of the first attempt.
        m_status = Ok;
        Note(GdipCreateFont(use != nullptr ? use->Native() : nullptr, emSize, style, unit, &m_native));
    }
}
Font::~Font() { GdipDeleteFont(m_native); }
// The number is in the unit the font was created with, so read it together with GetUnit: 12 may be
// points or pixels.
REAL Font::GetSize() const
{
    REAL size = 0;
    Note(GdipGetFontSize(m_native, &size));
    return size;
}
INT Font::GetStyle() const
{
    INT style = 0;
    Note(GdipGetFontStyle(m_native, &style));
    return style;
}
Unit Font::GetUnit() const
{
    Unit unit = UnitPoint;
    Note(GdipGetFontUnit(m_native, &unit));
    return unit;
}
// Fills an existing FontFamily by swapping its native handle. The status is noted on the font, and
// the status held by family is not altered.
Status Font::GetFamily(FontFamily* family) const
{
    if (family == nullptr) return Note(InvalidParameter);
    GpFontFamily* native = nullptr;
    const Status status = Note(GdipGetFamily(m_native, &native));
    if (status == Ok) {
        // The old handle is released only once the new one is in hand. Releasing it earlier would
        // leave family without a usable handle if the query failed.
        GdipDeleteFontFamily(family->m_native);
        family->m_native = native;
    }
    return status;
}
// Gives the line spacing of the font. The graphics supplies the resolution and unit for the
// result, so the same font can have different heights on screen and printer.
REAL Font::GetHeight(const Graphics* graphics) const
{
    REAL height = 0;
    Note(GdipGetFontHeight(m_native, graphics != nullptr ? graphics->Native() : nullptr, &height));
    return height;
}

// ---- StringFormat ----

StringFormat::StringFormat(INT flags, LANGID language) { Note(GdipCreateStringFormat(flags, language, &m_native)); }
StringFormat::~StringFormat() { GdipDeleteStringFormat(m_native); }
// Replaces the whole set of flags. To add one, combine it with the result of GetFormatFlags,
// keeping in mind that a failed read gives 0 and would drop the others.
Status StringFormat::SetFormatFlags(INT flags) { return Note(GdipSetStringFormatFlags(m_native, flags)); }
INT StringFormat::GetFormatFlags() const
{
    INT flags = 0;
    Note(GdipGetStringFormatFlags(m_native, &flags));
    return flags;
}
// Places text along the direction of the line, while SetLineAlignment places the lines across it.
// For ordinary horizontal text these are the horizontal and vertical positions in the layout
// rectangle.
Status StringFormat::SetAlignment(StringAlignment align) { return Note(GdipSetStringFormatAlign(m_native, align)); }
StringAlignment StringFormat::GetAlignment() const
{
    StringAlignment align = StringAlignmentNear;
    Note(GdipGetStringFormatAlign(m_native, &align));
    return align;
}
Status StringFormat::SetLineAlignment(StringAlignment align) { return Note(GdipSetStringFormatLineAlign(m_native, align)); }
StringAlignment StringFormat::GetLineAlignment() const
{
    StringAlignment align = StringAlignmentNear;
    Note(GdipGetStringFormatLineAlign(m_native, &align));
    return align;
}
// Takes effect when the text does not fit the layout rectangle, and decides where it is cut off.
Status StringFormat::SetTrimming(StringTrimming trimming) { return Note(GdipSetStringFormatTrimming(m_native, trimming)); }

// ---- Image and Bitmap ----

Image::~Image() { GdipDisposeImage(m_native); }
// The size queries return 0 on failure, which is worth testing for before dividing by them or
// allocating from them.
UINT Image::GetWidth()
{
    UINT width = 0;
    Note(GdipGetImageWidth(m_native, &width));
    return width;
}
UINT Image::GetHeight()
{
    UINT height = 0;
    Note(GdipGetImageHeight(m_native, &height));
    return height;
}
PixelFormat Image::GetPixelFormat()
{
    PixelFormat format = 0;
    Note(GdipGetImagePixelFormat(m_native, &format));
    return format;
}

// As with the brushes, the specific handle is received in a local and stored as the base GpImage.
// Methods of Bitmap cast it back to GpBitmap.
Bitmap::Bitmap(const WCHAR* filename, BOOL)
{
    GpBitmap* native = nullptr;
    Note(GdipCreateBitmapFromFile(filename, &native));
    m_native = Cast<GpImage>(native);
}
// A stride of 0 with a null pixel pointer asks the library to allocate and own the pixels.
Bitmap::Bitmap(INT width, INT height, PixelFormat format)
{
    GpBitmap* native = nullptr;
    Note(GdipCreateBitmapFromScan0(width, height, 0, format, nullptr, &native));
    m_native = Cast<GpImage>(native);
}
// The bitmap works directly on the caller's buffer, which must outlive it and is not freed with
// it. stride is the number of bytes from one row to the next and a multiple of four: 5 pixels of 3
// bytes take 15 bytes, so the stride is 16.
Bitmap::Bitmap(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0)
{
    GpBitmap* native = nullptr;
    Note(GdipCreateBitmapFromScan0(width, height, stride, format, scan0, &native));
    m_native = Cast<GpImage>(native);
}
// The GDI bitmap and palette stay the property of the caller, and the destructor releases just the
// native image made from them.
Bitmap::Bitmap(HBITMAP hbm, HPALETTE palette)
{
    GpBitmap* native = nullptr;
    Note(GdipCreateBitmapFromHBITMAP(hbm, palette, &native));
    m_native = Cast<GpImage>(native);
}
Bitmap::Bitmap(HICON icon)
{
    GpBitmap* native = nullptr;
    Note(GdipCreateBitmapFromHICON(icon, &native));
    m_native = Cast<GpImage>(native);
}
// A file that cannot be loaded still gives an object, with the failure in its status. Test the
// status and not for null, and delete the object in either case.
Bitmap* Bitmap::FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement)
{
    return new Bitmap(filename, useEmbeddedColorManagement);
}
Bitmap* Bitmap::FromHBITMAP(HBITMAP hbm, HPALETTE palette) { return new Bitmap(hbm, palette); }
Bitmap* Bitmap::FromHICON(HICON icon) { return new Bitmap(icon); }
// Copies the given area, converted to format, into a new bitmap for the caller to delete. Unlike
// FromFile, a failure gives null and is noted on the source bitmap.
Bitmap* Bitmap::Clone(const RectF& rect, PixelFormat format)
{
    GpBitmap* clone = nullptr;
    if (Note(GdipCloneBitmapArea(rect.X, rect.Y, rect.Width, rect.Height, format, Cast<GpBitmap>(m_native), &clone)) != Ok)
        return nullptr;
    // The bitmap is made empty and then given the cloned handle, which its destructor will
    // release.
    auto* bitmap = new Bitmap();
    bitmap->m_native = Cast<GpImage>(clone);
    return bitmap;
}
// Whole-pixel version that calls the integer entry point, so the coordinates do not pass through
// REAL.
Bitmap* Bitmap::Clone(INT x, INT y, INT width, INT height, PixelFormat format)
{
    GpBitmap* clone = nullptr;
    if (Note(GdipCloneBitmapAreaI(x, y, width, height, format, Cast<GpBitmap>(m_native), &clone)) != Ok) return nullptr;
    auto* bitmap = new Bitmap();
    bitmap->m_native = Cast<GpImage>(clone);
    return bitmap;
}
// Gives direct access to the pixels through data until UnlockBits is called. rect, flags and
// format state the area, the intended access and the layout wanted. The pixel pointer in data must
// not be used after unlocking.
Status Bitmap::LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* data)
{
    return Note(GdipBitmapLockBits(Cast<GpBitmap>(m_native), rect, flags, format, data));
}
// Pass the same BitmapData that LockBits filled in. When the lock was for writing, changes may
// reach the bitmap only at this point.
Status Bitmap::UnlockBits(BitmapData* data) { return Note(GdipBitmapUnlockBits(Cast<GpBitmap>(m_native), data)); }
// Makes a native call for a single pixel, so LockBits suits loops over an area better. color is
// written only on success and may be null.
Status Bitmap::GetPixel(INT x, INT y, Color* color)
{
    ARGB value = 0;
    const Status status = Note(GdipBitmapGetPixel(Cast<GpBitmap>(m_native), x, y, &value));
    if (status == Ok && color != nullptr) *color = Color(value);
    return status;
}
Status Bitmap::SetPixel(INT x, INT y, const Color& color)
{
    return Note(GdipBitmapSetPixel(Cast<GpBitmap>(m_native), x, y, color.GetValue()));
}

// ---- Graphics ----

Graphics::Graphics(HDC hdc) { Note(GdipCreateFromHDC(hdc, &m_native)); }
// Drawing goes into the pixels of the image, so the image has to stay alive as long as this
// object.
Graphics::Graphics(Image* image)
{
    Note(GdipGetImageGraphicsContext(image != nullptr ? image->Native() : nullptr, &m_native));
}
// Both factories return an object even when the native call fails, so check its status. The caller
// deletes it, and should do so before releasing the device context it draws on.
Graphics* Graphics::FromHDC(HDC hdc) { return new Graphics(hdc); }
Graphics* Graphics::FromImage(Image* image) { return new Graphics(image); }
Graphics::~Graphics() { GdipDeleteGraphics(m_native); }

Status Graphics::Clear(const Color& color) { return Note(GdipGraphicsClear(m_native, color.GetValue())); }
Status Graphics::SetSmoothingMode(SmoothingMode mode) { return Note(GdipSetSmoothingMode(m_native, mode)); }
// Starts from SmoothingModeInvalid, so a failed query can be recognised from the value alone.
// GetInterpolationMode does the same, but GetCompositingMode falls back to an ordinary mode and
// needs the status.
SmoothingMode Graphics::GetSmoothingMode() const
{
    SmoothingMode mode = SmoothingModeInvalid;
    Note(GdipGetSmoothingMode(m_native, &mode));
    return mode;
}
Status Graphics::SetPixelOffsetMode(PixelOffsetMode mode) { return Note(GdipSetPixelOffsetMode(m_native, mode)); }
Status Graphics::SetCompositingMode(CompositingMode mode) { return Note(GdipSetCompositingMode(m_native, mode)); }
CompositingMode Graphics::GetCompositingMode() const
{
    CompositingMode mode = CompositingModeSourceOver;
    Note(GdipGetCompositingMode(m_native, &mode));
    return mode;
}
Status Graphics::SetInterpolationMode(InterpolationMode mode) { return Note(GdipSetInterpolationMode(m_native, mode)); }
InterpolationMode Graphics::GetInterpolationMode() const
{
    InterpolationMode mode = InterpolationModeInvalid;
    Note(GdipGetInterpolationMode(m_native, &mode));
    return mode;
}
Status Graphics::SetTextRenderingHint(TextRenderingHint hint) { return Note(GdipSetTextRenderingHint(m_native, hint)); }
Status Graphics::SetPageUnit(Unit unit) { return Note(GdipSetPageUnit(m_native, unit)); }
// Dots per inch of the target, or 0 when the query fails; test it before using it as a divisor.
REAL Graphics::GetDpiX() const
{
    REAL dpi = 0;
    Note(GdipGetDpiX(m_native, &dpi));
    return dpi;
}
REAL Graphics::GetDpiY() const
{
    REAL dpi = 0;
    Note(GdipGetDpiY(m_native, &dpi));
    return dpi;
}
// Discards the current world transform in favour of the given one. To add to what is there, use
// the Multiply, Translate, Scale or Rotate methods.
Status Graphics::SetTransform(const Matrix* matrix)
{
    return Note(GdipSetWorldTransform(m_native, matrix != nullptr ? matrix->Native() : nullptr));
}
// Copies the transform into a matrix the caller already has, overwriting its elements. A failure
// is noted on the graphics and not on that matrix.
Status Graphics::GetTransform(Matrix* matrix) const
{
    return Note(GdipGetWorldTransform(m_native, matrix != nullptr ? matrix->Native() : nullptr));
}
Status Graphics::ResetTransform() { return Note(GdipResetWorldTransform(m_native)); }
Status Graphics::MultiplyTransform(const Matrix* matrix, MatrixOrder order)
{
    return Note(GdipMultiplyWorldTransform(m_native, matrix != nullptr ? matrix->Native() : nullptr, order));
}
// With prepend, the new step acts on coordinates before the existing transform. If a scale of 2 is
// set, prepending a translation of 10 moves drawing by 20 device units, while appending it moves
// it by 10.
Status Graphics::TranslateTransform(REAL dx, REAL dy, MatrixOrder order)
{
    return Note(GdipTranslateWorldTransform(m_native, dx, dy, order));
}
Status Graphics::ScaleTransform(REAL sx, REAL sy, MatrixOrder order)
{
    return Note(GdipScaleWorldTransform(m_native, sx, sy, order));
}
Status Graphics::RotateTransform(REAL angle, MatrixOrder order)
{
    return Note(GdipRotateWorldTransform(m_native, angle, order));
}
// mode says how the shape is combined with the present clip: replace discards the old clip, and
// intersect can only narrow it.
Status Graphics::SetClip(const GraphicsPath* path, CombineMode mode)
{
    return Note(GdipSetClipPath(m_native, path != nullptr ? path->Native() : nullptr, mode));
}
Status Graphics::SetClip(const Region* region, CombineMode mode)
{
    return Note(GdipSetClipRegion(m_native, region != nullptr ? region->Native() : nullptr, mode));
}
Status Graphics::SetClip(const RectF& rect, CombineMode mode)
{
    return Note(GdipSetClipRect(m_native, rect.X, rect.Y, rect.Width, rect.Height, mode));
}
Status Graphics::ResetClip() { return Note(GdipResetClip(m_native)); }
// Writes the clip into a region supplied by the caller, replacing its former contents. It is a
// copy, so changing it has no effect until it goes back through SetClip.
Status Graphics::GetClip(Region* region) const
{
    return Note(GdipGetClip(m_native, region != nullptr ? region->Native() : nullptr));
}
// Returns a token for the present state, including transform, clip and quality settings. Hand that
// token to Restore. Restoring an outer token also discards the states saved after it, so nested
// pairs should be undone from the inside out.
GraphicsState Graphics::Save() const
{
    GraphicsState state = 0;
    Note(GdipSaveGraphics(m_native, &state));
    return state;
}
Status Graphics::Restore(GraphicsState state) { return Note(GdipRestoreGraphics(m_native, state)); }

namespace {
// Overloaded on pen and brush so that the drawing methods below can share one null rule: a null
// object becomes a null handle, and the flat call answers with a status.
GpPen* N(const Pen* pen) { return pen != nullptr ? pen->Native() : nullptr; }
GpBrush* N(const Brush* brush) { return brush != nullptr ? brush->Native() : nullptr; }
}  // namespace

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2)
{
    return Note(GdipDrawLine(m_native, N(pen), x1, y1, x2, y2));
}
// Joins consecutive points and leaves the shape open: three points give two segments, where
// DrawPolygon would draw three.
Status Graphics::DrawLines(const Pen* pen, const PointF* points, INT count)
{
    return Note(GdipDrawLines(m_native, N(pen), points, count));
}
// The outline is centred on the edge, so it reaches past the size given. With a pen one pixel
// wide, a width of 10 at x 0 touches columns 0 to 10, while FillRectangle covers 0 to 9.
Status Graphics::DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height)
{
    return Note(GdipDrawRectangle(m_native, N(pen), x, y, width, height));
}
Status Graphics::FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height)
{
    return Note(GdipFillRectangle(m_native, N(brush), x, y, width, height));
}
Status Graphics::FillRectangle(const Brush* brush, const RectF& rect)
{
    return FillRectangle(brush, rect.X, rect.Y, rect.Width, rect.Height);
}
Status Graphics::DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height)
{
    return Note(GdipDrawEllipse(m_native, N(pen), x, y, width, height));
}
Status Graphics::FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height)
{
    return Note(GdipFillEllipse(m_native, N(brush), x, y, width, height));
}
// Draws part of the ellipse inscribed in the box, with angles in degrees clockwise from the x
// axis. The ends are left unconnected; DrawPie adds the two lines to the centre.
Status Graphics::DrawArc(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle)
{
    return Note(GdipDrawArc(m_native, N(pen), x, y, width, height, startAngle, sweepAngle));
}
Status Graphics::DrawArc(const Pen* pen, const RectF& rect, REAL startAngle, REAL sweepAngle)
{
    return DrawArc(pen, rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
}
Status Graphics::DrawPie(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle)
{
    return Note(GdipDrawPie(m_native, N(pen), x, y, width, height, startAngle, sweepAngle));
}
Status Graphics::FillPie(const Brush* brush, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                         REAL sweepAngle)
{
    return Note(GdipFillPie(m_native, N(brush), x, y, width, height, startAngle, sweepAngle));
}
Status Graphics::DrawBezier(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4)
{
    return Note(GdipDrawBezier(m_native, N(pen), x1, y1, x2, y2, x3, y3, x4, y4));
}
Status Graphics::DrawPolygon(const Pen* pen, const PointF* points, INT count)
{
    return Note(GdipDrawPolygon(m_native, N(pen), points, count));
}
// fillMode matters when the outline crosses itself: in a five-pointed star drawn in one stroke,
// alternate leaves the middle empty and winding fills it.
Status Graphics::FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode fillMode)
{
    return Note(GdipFillPolygon(m_native, N(brush), points, count, fillMode));
}
Status Graphics::DrawPath(const Pen* pen, const GraphicsPath* path)
{
    return Note(GdipDrawPath(m_native, N(pen), path != nullptr ? path->Native() : nullptr));
}
// Open figures are filled as if they were closed, although DrawPath would leave the gap in their
// outline.
Status Graphics::FillPath(const Brush* brush, const GraphicsPath* path)
{
    return Note(GdipFillPath(m_native, N(brush), path != nullptr ? path->Native() : nullptr));
}
Status Graphics::FillRegion(const Brush* brush, const Region* region)
{
    return Note(GdipFillRegion(m_native, N(brush), region != nullptr ? region->Native() : nullptr));
}
// length counts characters, and -1 means the text ends at its terminator. Text is wrapped and
// aligned within layout, following format when one is given.
Status Graphics::DrawString(const WCHAR* text, INT length, const Font* font, const RectF& layout,
                            const StringFormat* format, const Brush* brush)
{
    return Note(GdipDrawString(m_native, text, length, font != nullptr ? font->Native() : nullptr, &layout,
                               format != nullptr ? format->Native() : nullptr, N(brush)));
}
Status Graphics::DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin, const Brush* brush)
{
    // A width and height of 0 set no limit, so the text is neither wrapped nor cut: the origin (5,
    // 7) becomes the layout 5, 7, 0, 0.
    const RectF layout{origin.X, origin.Y, 0, 0};
    return DrawString(text, length, font, layout, nullptr, brush);
}
// Pass the same font, layout and format as for DrawString, or the result will not match what is
// drawn. Besides the box it can report how many characters and lines fitted; those two pointers
// may be null.
Status Graphics::MeasureString(const WCHAR* text, INT length, const Font* font, const RectF& layout,
                               const StringFormat* format, RectF* boundingBox, INT* codepointsFitted,
                               INT* linesFilled) const
{
    return Note(GdipMeasureString(m_native, text, length, font != nullptr ? font->Native() : nullptr, &layout,
                                  format != nullptr ? format->Native() : nullptr, boundingBox, codepointsFitted,
                                  linesFilled));
}
// Uses the physical size of the image and not its pixel count: 96 pixels stored at 96 dpi cover
// 192 pixels on a surface of 192 dpi. Give a destination rectangle when the size must be exact.
Status Graphics::DrawImage(Image* image, REAL x, REAL y)
{
    return Note(GdipDrawImage(m_native, image != nullptr ? image->Native() : nullptr, x, y));
}
Status Graphics::DrawImage(Image* image, const RectF& destination)
{
    return Note(GdipDrawImageRect(m_native, image != nullptr ? image->Native() : nullptr, destination.X, destination.Y,
                                  destination.Width, destination.Height));
}
// Scales the source area, measured in srcUnit, to fill the destination: a source 10 wide drawn to
// a width of 20 is doubled. attributes can recolour it on the way. The two trailing nulls mean
// there is no abort callback and no data for one.
Status Graphics::DrawImage(Image* image, const RectF& destination, REAL srcx, REAL srcy, REAL srcwidth,
                           REAL srcheight, Unit srcUnit, const ImageAttributes* attributes)
{
    return Note(GdipDrawImageRectRect(m_native, image != nullptr ? image->Native() : nullptr, destination.X,
                                      destination.Y, destination.Width, destination.Height, srcx, srcy, srcwidth,
                                      srcheight, srcUnit, attributes != nullptr ? attributes->Native() : nullptr,
                                      nullptr, nullptr));
}

}  // namespace Gdiplus
