// The class face of the 2-D graphics API: each class owns one flat-API object
// and keeps the Status of its last call (GetLastStatus). A class whose
// object could not be made holds none, and every later call on it answers
// InvalidParameter, as the flat API does for a null object.
#pragma once

#include <memory>

#include "platform/gdiplus/GdiPlusFlat.h"

namespace Gdiplus {

// Wraps the handles of the flat API in C++ classes, so that a picture is built from a Graphics
// made on an HDC or an Image plus the pens, brushes, paths, fonts and matrices passed to its
// methods by pointer. The handle classes share one pattern: the handle sits in m_native, Native
// lends it out without giving it up, and m_status holds the last result. Copying them is deleted,
// because two objects with one handle would both try to free it; Clone, where offered, gives a
// separate object. Color is the exception, a plain value that copies freely. The forward
// declarations let earlier classes take pointers to later ones.
class Graphics;
class GraphicsPath;
class Image;
class FontFamily;

// Makes ARGB values; the usual named constants the code uses.
class Color {
public:
    // Gives opaque black rather than transparent, because m_argb starts with its alpha byte at
    // 0xFF.
    Color() = default;
    Color(BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(255, r, g, b)) {}
    Color(BYTE a, BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(a, r, g, b)) {}
    // Takes the packed form with alpha in the top byte, so 0x80FF0000 is half-transparent red. It
    // is explicit so that a bare integer does not turn into a colour by itself.
    explicit Color(ARGB argb) : m_argb(argb) {}
    ARGB GetValue() const { return m_argb; }
    BYTE GetA() const { return static_cast<BYTE>(m_argb >> 24); }
    // The cast keeps only the low byte after the shift: for 0xFF336699 the shift gives 0xFF33 and
    // the result is 0x33.
    BYTE GetR() const { return static_cast<BYTE>(m_argb >> 16); }
    BYTE GetG() const { return static_cast<BYTE>(m_argb >> 8); }
    BYTE GetB() const { return static_cast<BYTE>(m_argb); }
    static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b)
    {
        // Each byte is widened to ARGB before it is shifted. A BYTE would otherwise be promoted to
        // signed int, and an alpha of 128 or more shifted by 24 would run into the sign bit.
        // MakeARGB(255, 51, 102, 153) gives 0xFF336699.
        return (ARGB(a) << 24) | (ARGB(r) << 16) | (ARGB(g) << 8) | ARGB(b);
    }

private:
    ARGB m_argb = 0xFF000000;
};

class Matrix {
public:
    Matrix();
    Matrix(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy);
    ~Matrix();
    Matrix(const Matrix&) = delete;
    Matrix& operator=(const Matrix&) = delete;
    // Returns a new object through a raw pointer, which the caller has to delete.
    Matrix* Clone() const;
    // The pointer carries no length: the caller provides room for six values, in the order m11,
    // m12, m21, m22, dx, dy.
    Status GetElements(REAL* elements) const;
    Status SetElements(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy);
    Status Multiply(const Matrix* other, MatrixOrder order = MatrixOrderPrepend);
    // The order decides which step a point meets first. After Translate(10, 0), a prepended
    // Scale(2, 2) takes x = 1 to 2 and then to 12; an appended one takes it to 11 and then to 22.
    // Prepend is the default throughout these classes.
    Status Translate(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
    Status Scale(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
    Status Rotate(REAL angle, MatrixOrder order = MatrixOrderPrepend);
    Status Invert();
    // Overwrites the points in place. With the default count a single point can be passed by its
    // address.
    Status TransformPoints(PointF* points, INT count = 1) const;
    BOOL IsIdentity() const;
    Status GetLastStatus() const { return m_status; }
    GpMatrix* Native() const { return m_native; }

private:
    // Adopts a handle that already exists instead of making one. It is private so that outside
    // code cannot put one handle into two objects.
    explicit Matrix(GpMatrix* native) : m_native(native) {}
    // It is const, and m_status is mutable, so that const methods such as GetElements can record
    // their result too.
    Status Note(Status status) const;
    GpMatrix* m_native = nullptr;
    mutable Status m_status = Ok;
};

class Brush {
public:
    // Virtual because callers hold brushes as Brush pointers. The handle lives in this base and
    // the derived classes add no fields, so the release belongs here as well.
    virtual ~Brush();
    Brush(const Brush&) = delete;
    Brush& operator=(const Brush&) = delete;
    BrushType GetType() const;
    Status GetLastStatus() const { return m_status; }
    GpBrush* Native() const { return m_native; }

protected:
    // Leaves m_native null; the constructor of the derived class has to fill it, since each brush
    // type is created by a different flat call.
    Brush() = default;
    Status Note(Status status) const;
    GpBrush* m_native = nullptr;
    mutable Status m_status = Ok;
};

class SolidBrush : public Brush {
public:
    explicit SolidBrush(const Color& color);
    Status GetColor(Color* color) const;
    Status SetColor(const Color& color);
};

class LinearGradientBrush : public Brush {
public:
    // There is no wrap argument here, although the flat creation call needs one and refuses
    // WrapModeClamp.
    LinearGradientBrush(const PointF& point1, const PointF& point2, const Color& color1, const Color& color2);
    LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, LinearGradientMode mode);
    // Both arrays must hold count entries. The flat setter wants at least two positions, the first
    // exactly 0, the last exactly 1 and none smaller than the one before.
    Status SetInterpolationColors(const Color* colors, const REAL* positions, INT count);
    // In the flat API factors and interpolation colours replace each other, so the later of the
    // two calls decides how the gradient runs.
    Status SetBlend(const REAL* factors, const REAL* positions, INT count);
    Status SetWrapMode(WrapMode wrapMode);
    Status SetTransform(const Matrix* matrix);
    Status ResetTransform();
    Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
    Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
    Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend);
    Status MultiplyTransform(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend);
};

class PathGradientBrush : public Brush {
public:
    explicit PathGradientBrush(const GraphicsPath* path);
    // Clamp is the default here, unlike for a linear gradient, where the flat API does not accept
    // it at all.
    PathGradientBrush(const PointF* points, INT count, WrapMode wrapMode = WrapModeClamp);
    Status SetCenterColor(const Color& color);
    // The count goes in by pointer, so the caller needs a variable for it. The flat setter accepts
    // from 1 up to the number of outline points.
    Status SetSurroundColors(const Color* colors, INT* count);
    Status SetCenterPoint(const PointF& point);
    Status GetCenterPoint(PointF* point) const;
    Status SetInterpolationColors(const Color* colors, const REAL* positions, INT count);
    Status SetWrapMode(WrapMode wrapMode);
    Status SetTransform(const Matrix* matrix);
    Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
    Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
};

class ImageAttributes {
public:
    ImageAttributes();
    ~ImageAttributes();
    ImageAttributes(const ImageAttributes&) = delete;
    ImageAttributes& operator=(const ImageAttributes&) = delete;
    Status SetColorMatrix(const ColorMatrix* matrix, ColorMatrixFlags flags = ColorMatrixFlagsDefault,
                          ColorAdjustType type = ColorAdjustTypeDefault);
    Status GetLastStatus() const { return m_status; }
    GpImageAttributes* Native() const { return m_native; }

private:
    GpImageAttributes* m_native = nullptr;
    mutable Status m_status = Ok;
};

class TextureBrush : public Brush {
public:
    // The flat call copies the pixels when the brush is made, so drawing on the image afterwards
    // does not change the brush.
    TextureBrush(Image* image, WrapMode wrapMode = WrapModeTile);
    // Uses only the part of the image inside rect, which the flat call rounds to whole pixels and
    // which must lie fully within the image. The flat call starts such a brush with WrapModeTile;
    // SetWrapMode can change that later.
    TextureBrush(Image* image, const RectF& rect, const ImageAttributes* attributes = nullptr);
    Status SetWrapMode(WrapMode wrapMode);
    Status SetTransform(const Matrix* matrix);
    Status ResetTransform();
    Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
    Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
};

class Pen {
public:
    Pen(const Color& color, REAL width = 1.0f);
    // The flat pen keeps its own copy of the brush, so the brush may be changed or deleted once
    // the pen exists.
    Pen(const Brush* brush, REAL width = 1.0f);
    ~Pen();
    Pen(const Pen&) = delete;
    Pen& operator=(const Pen&) = delete;
    Status SetWidth(REAL width);
    REAL GetWidth() const;
    Status SetColor(const Color& color);
    Status SetBrush(const Brush* brush);
    Status SetDashStyle(DashStyle style);
    // Each dash length must be greater than 0 for the flat setter, which also switches the pen to
    // DashStyleCustom; no separate SetDashStyle call is needed.
    Status SetDashPattern(const REAL* dashes, INT count);
    Status SetDashCap(DashCap cap);
    Status SetDashOffset(REAL offset);
    Status SetStartCap(LineCap cap);
    Status SetEndCap(LineCap cap);
    Status SetLineCap(LineCap startCap, LineCap endCap, DashCap dashCap);
    Status SetLineJoin(LineJoin join);
    // The flat setter raises values below 1 to 1 and reports Ok, so 0.5 is stored as 1.
    Status SetMiterLimit(REAL limit);
    Status GetLastStatus() const { return m_status; }
    GpPen* Native() const { return m_native; }

private:
    Status Note(Status status) const;
    GpPen* m_native = nullptr;
    mutable Status m_status = Ok;
};

class GraphicsPath {
public:
    explicit GraphicsPath(FillMode fillMode = FillModeAlternate);
    // points and types run in parallel, one type byte for each point, and both must hold count
    // entries.
    GraphicsPath(const PointF* points, const BYTE* types, INT count, FillMode fillMode = FillModeAlternate);
    ~GraphicsPath();
    GraphicsPath(const GraphicsPath&) = delete;
    GraphicsPath& operator=(const GraphicsPath&) = delete;
    GraphicsPath* Clone() const;
    Status Reset();
    Status StartFigure();
    Status CloseFigure();
    Status CloseAllFigures();
    Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2);
    Status AddLines(const PointF* points, INT count);
    Status AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
    Status AddArc(const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status AddBezier(REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4);
    Status AddRectangle(const RectF& rect);
    Status AddEllipse(REAL x, REAL y, REAL width, REAL height);
    Status AddEllipse(const RectF& rect);
    Status AddPolygon(const PointF* points, INT count);
    Status AddPath(const GraphicsPath* path, BOOL connect);
    Status SetFillMode(FillMode fillMode);
    FillMode GetFillMode() const;
    Status Transform(const Matrix* matrix);
    // Both extras are optional: a matrix gives the bounds of the transformed path, and a pen
    // widens them by the outline it would draw.
    Status GetBounds(RectF* bounds, const Matrix* matrix = nullptr, const Pen* pen = nullptr) const;
    INT GetPointCount() const;
    Status GetPathTypes(BYTE* types, INT count) const;
    // count is the room in the caller's array, so ask GetPointCount first and size the array from
    // it.
    Status GetPathPoints(PointF* points, INT count) const;
    // Returns the answer itself rather than a Status, so a failed call can be told from a plain
    // FALSE only through GetLastStatus.
    BOOL IsVisible(REAL x, REAL y, const Graphics* graphics = nullptr) const;
    Status GetLastStatus() const { return m_status; }
    GpPath* Native() const { return m_native; }

private:
    explicit GraphicsPath(GpPath* native) : m_native(native) {}
    Status Note(Status status) const;
    GpPath* m_native = nullptr;
    mutable Status m_status = Ok;
};

class Region {
public:
    Region();
    explicit Region(const RectF& rect);
    // Region(nullptr) does not compile: overload resolution also sees the private constructor for
    // a GpRegion pointer, and the two are equally good. A null path needs its type spelled out.
    explicit Region(const GraphicsPath* path);
    ~Region();
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;
    Region* Clone() const;
    Status MakeInfinite();
    Status MakeEmpty();
    Status Intersect(const RectF& rect);
    Status Intersect(const GraphicsPath* path);
    Status Intersect(const Region* region);
    Status Union(const RectF& rect);
    Status Union(const GraphicsPath* path);
    Status Union(const Region* region);
    Status Xor(const GraphicsPath* path);
    Status Xor(const Region* region);
    Status Exclude(const RectF& rect);
    Status Exclude(const GraphicsPath* path);
    Status Exclude(const Region* region);
    // The mirror of Exclude. If this region spans 0 to 10 and the path 5 to 15, Exclude leaves 0
    // to 5, while Complement leaves 10 to 15.
    Status Complement(const GraphicsPath* path);
    Status Translate(REAL dx, REAL dy);
    Status GetBounds(RectF* rect, const Graphics* graphics) const;
    // An HRGN is made of whole device pixels, so the Graphics is needed to carry the region's
    // floating-point shape into device space.
    HRGN GetHRGN(const Graphics* graphics) const;
    BOOL IsEmpty(const Graphics* graphics) const;
    BOOL IsInfinite(const Graphics* graphics) const;
    BOOL IsVisible(REAL x, REAL y, const Graphics* graphics = nullptr) const;
    Status GetLastStatus() const { return m_status; }
    GpRegion* Native() const { return m_native; }

private:
    explicit Region(GpRegion* native) : m_native(native) {}
    Status Note(Status status) const;
    GpRegion* m_native = nullptr;
    mutable Status m_status = Ok;
};

class FontFamily {
public:
    FontFamily();
    explicit FontFamily(const WCHAR* name, const void* collection = nullptr);
    ~FontFamily();
    FontFamily(const FontFamily&) = delete;
    FontFamily& operator=(const FontFamily&) = delete;
    // The generic families live for the process.
    static const FontFamily* GenericSansSerif();
    static const FontFamily* GenericSerif();
    static const FontFamily* GenericMonospace();
    // Tests the handle and not m_status, so a later failed call on a valid family does not make it
    // unavailable.
    BOOL IsAvailable() const { return m_native != nullptr; }
    // The array bound is only a hint, since the parameter is really a pointer. The caller must
    // provide LF_FACESIZE characters, which is 32 with the terminator.
    Status GetFamilyName(WCHAR name[LF_FACESIZE], LANGID language = 0) const;
    UINT16 GetEmHeight(INT style) const;
    // The metrics are in the font's design units and have to be scaled by the em height. With an
    // em height of 2048 and an ascent of 1854, a 16-pixel font rises 16 * 1854 / 2048, about 14.5
    // pixels.
    UINT16 GetCellAscent(INT style) const;
    UINT16 GetCellDescent(INT style) const;
    UINT16 GetLineSpacing(INT style) const;
    Status GetLastStatus() const { return m_status; }
    GpFontFamily* Native() const { return m_native; }

private:
    explicit FontFamily(GpFontFamily* native) : m_native(native) {}
    static FontFamily* Wrap(GpFontFamily* native);
    // Gives Font access to the private constructor, Wrap and m_native, which no public method can
    // set.
    friend class Font;
    Status Note(Status status) const;
    GpFontFamily* m_native = nullptr;
    mutable Status m_status = Ok;
};

class Font {
public:
    // The size is in points unless a unit is given: 12 points are 16 pixels at 96 dpi.
    Font(const FontFamily* family, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint);
    // A family that does not exist gives the generic sans-serif family.
    Font(const WCHAR* familyName, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    BOOL IsAvailable() const { return m_native != nullptr; }
    REAL GetSize() const;
    INT GetStyle() const;
    Unit GetUnit() const;
    Status GetFamily(FontFamily* family) const;
    // Needs a Graphics because a size in points becomes a pixel height only once the resolution is
    // known.
    REAL GetHeight(const Graphics* graphics) const;
    Status GetLastStatus() const { return m_status; }
    GpFont* Native() const { return m_native; }

private:
    Status Note(Status status) const;
    GpFont* m_native = nullptr;
    mutable Status m_status = Ok;
};

class StringFormat {
public:
    explicit StringFormat(INT flags = 0, LANGID language = 0);
    ~StringFormat();
    StringFormat(const StringFormat&) = delete;
    StringFormat& operator=(const StringFormat&) = delete;
    Status SetFormatFlags(INT flags);
    INT GetFormatFlags() const;
    Status SetAlignment(StringAlignment align);
    StringAlignment GetAlignment() const;
    // Places the lines across the reading direction, top to bottom for horizontal text, while
    // SetAlignment places the text along it.
    Status SetLineAlignment(StringAlignment align);
    StringAlignment GetLineAlignment() const;
    Status SetTrimming(StringTrimming trimming);
    Status GetLastStatus() const { return m_status; }
    GpStringFormat* Native() const { return m_native; }

private:
    Status Note(Status status) const;
    GpStringFormat* m_native = nullptr;
    mutable Status m_status = Ok;
};

class Image {
public:
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    // The size and format getters are not const, so they cannot be called through a const Image
    // pointer.
    UINT GetWidth();
    UINT GetHeight();
    PixelFormat GetPixelFormat();
    Status GetLastStatus() const { return m_status; }
    GpImage* Native() const { return m_native; }

protected:
    Image() = default;
    Status Note(Status status) const;
    GpImage* m_native = nullptr;
    mutable Status m_status = Ok;
};

class Bitmap : public Image {
public:
    explicit Bitmap(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
    Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB);
    // stride is the distance in bytes from one row to the next, not a pixel count: at 32 bits per
    // pixel a row 100 pixels wide takes at least 400. scan0 carries no length, so the buffer must
    // match stride and height.
    Bitmap(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0);
    Bitmap(HBITMAP hbm, HPALETTE palette);
    // Bitmap(nullptr) is ambiguous between this and the file name constructor.
    explicit Bitmap(HICON icon);
    static Bitmap* FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
    static Bitmap* FromHBITMAP(HBITMAP hbm, HPALETTE palette);
    static Bitmap* FromHICON(HICON icon);
    Bitmap* Clone(const RectF& rect, PixelFormat format);
    Bitmap* Clone(INT x, INT y, INT width, INT height, PixelFormat format);
    // Pair each successful lock with UnlockBits, passing the same BitmapData back, before the
    // bitmap is used for anything else.
    Status LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* data);
    Status UnlockBits(BitmapData* data);
    Status GetPixel(INT x, INT y, Color* color);
    Status SetPixel(INT x, INT y, const Color& color);

private:
    // Makes a bitmap without a handle; only members of the class can do that and store one
    // afterwards.
    Bitmap() = default;
};

class Graphics {
public:
    explicit Graphics(HDC hdc);
    explicit Graphics(Image* image);
    static Graphics* FromHDC(HDC hdc);
    static Graphics* FromImage(Image* image);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    Status Clear(const Color& color);
    Status SetSmoothingMode(SmoothingMode mode);
    SmoothingMode GetSmoothingMode() const;
    Status SetPixelOffsetMode(PixelOffsetMode mode);
    Status SetCompositingMode(CompositingMode mode);
    CompositingMode GetCompositingMode() const;
    Status SetInterpolationMode(InterpolationMode mode);
    InterpolationMode GetInterpolationMode() const;
    Status SetTextRenderingHint(TextRenderingHint hint);
    Status SetPageUnit(Unit unit);
    REAL GetDpiX() const;
    REAL GetDpiY() const;
    Status SetTransform(const Matrix* matrix);
    Status GetTransform(Matrix* matrix) const;
    Status ResetTransform();
    Status MultiplyTransform(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend);
    Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
    Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
    Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend);
    // The default mode throws the current clip away; pass another CombineMode to narrow or extend
    // it instead.
    Status SetClip(const GraphicsPath* path, CombineMode mode = CombineModeReplace);
    Status SetClip(const Region* region, CombineMode mode = CombineModeReplace);
    Status SetClip(const RectF& rect, CombineMode mode = CombineModeReplace);
    Status ResetClip();
    Status GetClip(Region* region) const;
    // Returns a token for Restore. Restoring an outer state also drops the states saved after it,
    // so nested pairs must close in reverse order.
    GraphicsState Save() const;
    Status Restore(GraphicsState state);

    Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
    Status DrawLines(const Pen* pen, const PointF* points, INT count);
    Status DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
    Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
    Status FillRectangle(const Brush* brush, const RectF& rect);
    Status DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
    Status FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
    // Angles are in degrees and run clockwise from the positive x axis, as y points down: start 0
    // with sweep 90 goes from the right end of the ellipse to its bottom.
    Status DrawArc(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
    Status DrawArc(const Pen* pen, const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status DrawPie(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
    Status FillPie(const Brush* brush, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
    Status DrawBezier(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4);
    Status DrawPolygon(const Pen* pen, const PointF* points, INT count);
    Status FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode fillMode = FillModeAlternate);
    Status DrawPath(const Pen* pen, const GraphicsPath* path);
    Status FillPath(const Brush* brush, const GraphicsPath* path);
    Status FillRegion(const Brush* brush, const Region* region);
    // length counts characters, and -1 means that the text ends at its null terminator.
    Status DrawString(const WCHAR* text, INT length, const Font* font, const RectF& layout, const StringFormat* format,
                      const Brush* brush);
    Status DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin, const Brush* brush);
    // The two trailing counts are optional; leave them null when only the box is wanted.
    Status MeasureString(const WCHAR* text, INT length, const Font* font, const RectF& layout,
                         const StringFormat* format, RectF* boundingBox, INT* codepointsFitted = nullptr,
                         INT* linesFilled = nullptr) const;
    Status DrawImage(Image* image, REAL x, REAL y);
    Status DrawImage(Image* image, const RectF& destination);
    // The source rectangle is stretched to fill the destination, so 10 by 10 source pixels drawn
    // into 20 by 20 come out doubled.
    Status DrawImage(Image* image, const RectF& destination, REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight,
                     Unit srcUnit, const ImageAttributes* attributes = nullptr);
    Status GetLastStatus() const { return m_status; }
    GpGraphics* Native() const { return m_native; }

private:
    Status Note(Status status) const;
    GpGraphics* m_native = nullptr;
    mutable Status m_status = Ok;
};

}  // namespace Gdiplus
