// The immediate-mode 2-D drawing library offered as the built-in module
// "D2D1.dll" (export D2D1CreateFactory): a factory, render targets bound to
// device contexts, brushes, stroke styles, geometries and layers, drawn by
// the shared vector core on the DC's 32-bit pixels.
//
// Coordinates are device-independent pixels (DIPs): a target at d dots per
// inch draws a DIP as d / 96 pixels. Matrices are 3x2 in row-vector form
// (x' = x _11 + y _21 + _31). Drawing happens between BeginDraw and EndDraw;
// a call outside that puts the target in error, and EndDraw answers the
// cycle's first error.
#pragma once

#include "platform/base/Types.h"
#include "platform/com/ComBase.h"
// First, so the text-drawing method is named alike wherever GDI's DrawText macro is seen.
#include "platform/gdi/Gdi.h"

// These codes have the top bit set, so FAILED() is true for each of them. Drawing methods return
// void, so a caller meets such errors later, from EndDraw or Flush.
#define D2DERR_WRONG_STATE ((HRESULT)0x88990001)
#define D2DERR_NOT_INITIALIZED ((HRESULT)0x88990002)
#define D2DERR_UNSUPPORTED_OPERATION ((HRESULT)0x88990003)
#define D2DERR_RECREATE_TARGET ((HRESULT)0x8899000C)
#define D2DERR_UNSUPPORTED_PIXEL_FORMAT ((HRESULT)0x88982F80)
#define D2DERR_POP_CALL_DID_NOT_MATCH_PUSH ((HRESULT)0x88990019)
#define D2DERR_PUSH_POP_UNBALANCED ((HRESULT)0x88990016)
#define D2DERR_WRONG_FACTORY ((HRESULT)0x88990012)

// A value the caller chooses to mark its drawing calls. SetTags stores a pair, and Flush and
// EndDraw have room to hand a pair back, which helps to find the call that failed.
typedef UINT64 D2D1_TAG;

struct D2D1_POINT_2F {
    FLOAT x;
    FLOAT y;
};
// Whole pixels, unlike the float points in DIPs. Being unsigned, it can't express a place left of
// or above the origin.
struct D2D1_POINT_2U {
    UINT32 x;
    UINT32 y;
};
// Used for sizes in DIPs, while the integer form below counts pixels; the two differ as soon as
// the DPI is not 96.
struct D2D1_SIZE_F {
    FLOAT width;
    FLOAT height;
};
struct D2D1_SIZE_U {
    UINT32 width;
    UINT32 height;
};
// Stores four edges, not a width and height: {10, 20, 110, 70} is 100 wide and 50 high.
struct D2D1_RECT_F {
    FLOAT left;
    FLOAT top;
    FLOAT right;
    FLOAT bottom;
};
struct D2D1_RECT_U {
    UINT32 left;
    UINT32 top;
    UINT32 right;
    UINT32 bottom;
};
// Channels are floats with 1.0 as full strength, in the order r, g, b, a; pixels in memory use
// another order, blue first.
struct D2D1_COLOR_F {
    FLOAT r;
    FLOAT g;
    FLOAT b;
    FLOAT a;
};
// y' = x _12 + y _22 + _32. The matrix {2, 0, 0, 2, 10, 20} takes (3, 4) to (16, 28). The identity
// is {1, 0, 0, 1, 0, 0}; a zero-filled matrix is not neutral but sends each point to the origin.
struct D2D1_MATRIX_3X2_F {
    FLOAT _11, _12;
    FLOAT _21, _22;
    FLOAT _31, _32;
};
// The radii are half axes: radiusX 10 makes the ellipse 20 wide, centred on point.
struct D2D1_ELLIPSE {
    D2D1_POINT_2F point;
    FLOAT radiusX;
    FLOAT radiusY;
};
struct D2D1_ROUNDED_RECT {
    D2D1_RECT_F rect;
    FLOAT radiusX;
    FLOAT radiusY;
};
// A cubic curve without its start, which is the sink's current point. point1 and point2 pull the
// curve and point3 is its end.
struct D2D1_BEZIER_SEGMENT {
    D2D1_POINT_2F point1;
    D2D1_POINT_2F point2;
    D2D1_POINT_2F point3;
};
// point1 is the single control point and point2 the end. The same curve as a cubic has its
// controls two thirds of the way to point1: from (0, 0) over (3, 3) to (6, 0) they are (2, 2) and
// (4, 2).
struct D2D1_QUADRATIC_BEZIER_SEGMENT {
    D2D1_POINT_2F point1;
    D2D1_POINT_2F point2;
};

enum D2D1_FACTORY_TYPE { D2D1_FACTORY_TYPE_SINGLE_THREADED = 0, D2D1_FACTORY_TYPE_MULTI_THREADED = 1 };
enum D2D1_DEBUG_LEVEL { D2D1_DEBUG_LEVEL_NONE = 0, D2D1_DEBUG_LEVEL_ERROR = 1, D2D1_DEBUG_LEVEL_WARNING = 2, D2D1_DEBUG_LEVEL_INFORMATION = 3 };
struct D2D1_FACTORY_OPTIONS {
    D2D1_DEBUG_LEVEL debugLevel;
};

// B8G8R8A8 names the byte order in memory: opaque red is 00 00 FF FF, which a little-endian 32-bit
// read sees as 0xFFFF0000.
enum DXGI_FORMAT { DXGI_FORMAT_UNKNOWN = 0, DXGI_FORMAT_B8G8R8A8_UNORM = 87 };
// Premultiplied means the colour channels already carry the alpha: half-transparent white is
// stored as about 128 in all four bytes, whereas straight alpha would store 255, 255, 255, 128.
// With IGNORE the fourth byte has no meaning.
enum D2D1_ALPHA_MODE {
    D2D1_ALPHA_MODE_UNKNOWN = 0,
    D2D1_ALPHA_MODE_PREMULTIPLIED = 1,
    D2D1_ALPHA_MODE_STRAIGHT = 2,
    D2D1_ALPHA_MODE_IGNORE = 3
};
struct D2D1_PIXEL_FORMAT {
    DXGI_FORMAT format;
    D2D1_ALPHA_MODE alphaMode;
};
enum D2D1_RENDER_TARGET_TYPE {
    D2D1_RENDER_TARGET_TYPE_DEFAULT = 0,
    D2D1_RENDER_TARGET_TYPE_SOFTWARE = 1,
    D2D1_RENDER_TARGET_TYPE_HARDWARE = 2
};
enum D2D1_RENDER_TARGET_USAGE {
    D2D1_RENDER_TARGET_USAGE_NONE = 0,
    D2D1_RENDER_TARGET_USAGE_FORCE_BITMAP_REMOTING = 1,
    D2D1_RENDER_TARGET_USAGE_GDI_COMPATIBLE = 2
};
enum D2D1_FEATURE_LEVEL { D2D1_FEATURE_LEVEL_DEFAULT = 0 };
// Describes the target asked for at creation; IsSupported takes the same structure to test one
// against an existing target.
struct D2D1_RENDER_TARGET_PROPERTIES {
    D2D1_RENDER_TARGET_TYPE type;
    D2D1_PIXEL_FORMAT pixelFormat;
    FLOAT dpiX;
    FLOAT dpiY;
    D2D1_RENDER_TARGET_USAGE usage;
    D2D1_FEATURE_LEVEL minLevel;
};

// PER_PRIMITIVE smooths the edge of each shape as it is drawn; ALIASED leaves hard pixel edges.
enum D2D1_ANTIALIAS_MODE { D2D1_ANTIALIAS_MODE_PER_PRIMITIVE = 0, D2D1_ANTIALIAS_MODE_ALIASED = 1 };
// Decides the colour beyond the ends of a gradient or bitmap. For a gradient position of 1.25,
// CLAMP uses 1, WRAP uses 0.25 and MIRROR uses 0.75.
enum D2D1_EXTEND_MODE { D2D1_EXTEND_MODE_CLAMP = 0, D2D1_EXTEND_MODE_WRAP = 1, D2D1_EXTEND_MODE_MIRROR = 2 };
enum D2D1_GAMMA { D2D1_GAMMA_2_2 = 0, D2D1_GAMMA_1_0 = 1 };
// FLAT stops at the end point; the other caps reach past it by half the stroke width, so a 4-wide
// line grows by 2 at such an end.
enum D2D1_CAP_STYLE { D2D1_CAP_STYLE_FLAT = 0, D2D1_CAP_STYLE_SQUARE = 1, D2D1_CAP_STYLE_ROUND = 2, D2D1_CAP_STYLE_TRIANGLE = 3 };
// A miter join grows without bound as the angle narrows, which is what miterLimit is for. In
// Direct2D, MITER cuts the tip at the limit, while MITER_OR_BEVEL falls back to a bevel.
enum D2D1_LINE_JOIN {
    D2D1_LINE_JOIN_MITER = 0,
    D2D1_LINE_JOIN_BEVEL = 1,
    D2D1_LINE_JOIN_ROUND = 2,
    D2D1_LINE_JOIN_MITER_OR_BEVEL = 3
};
// CUSTOM takes its pattern from the dash array given to CreateStrokeStyle; the other values name
// fixed patterns.
enum D2D1_DASH_STYLE {
    D2D1_DASH_STYLE_SOLID = 0,
    D2D1_DASH_STYLE_DASH = 1,
    D2D1_DASH_STYLE_DOT = 2,
    D2D1_DASH_STYLE_DASH_DOT = 3,
    D2D1_DASH_STYLE_DASH_DOT_DOT = 4,
    D2D1_DASH_STYLE_CUSTOM = 5
};
// In Direct2D dash lengths and dashOffset are multiples of the stroke width, so a dash of 2 on a
// stroke 3 wide is 6 DIPs long, and one style suits strokes of any width.
struct D2D1_STROKE_STYLE_PROPERTIES {
    D2D1_CAP_STYLE startCap;
    D2D1_CAP_STYLE endCap;
    D2D1_CAP_STYLE dashCap;
    D2D1_LINE_JOIN lineJoin;
    FLOAT miterLimit;
    D2D1_DASH_STYLE dashStyle;
    FLOAT dashOffset;
};

// position runs along the gradient, from 0 at its start to 1 at its end.
struct D2D1_GRADIENT_STOP {
    FLOAT position;
    D2D1_COLOR_F color;
};
// Zero-filled properties are not a default: opacity 0 hides the brush and the zero matrix is
// degenerate. The short overloads further down pass null instead.
struct D2D1_BRUSH_PROPERTIES {
    FLOAT opacity;
    D2D1_MATRIX_3X2_F transform;
};
// Colour varies along the line between the points: from (0, 0) to (100, 0), x = 25 lies at
// position 0.25, whatever y is.
struct D2D1_LINEAR_GRADIENT_BRUSH_PROPERTIES {
    D2D1_POINT_2F startPoint;
    D2D1_POINT_2F endPoint;
};
// gradientOriginOffset is relative to center, so {0, 0} starts the gradient in the middle of the
// ellipse.
struct D2D1_RADIAL_GRADIENT_BRUSH_PROPERTIES {
    D2D1_POINT_2F center;
    D2D1_POINT_2F gradientOriginOffset;
    FLOAT radiusX;
    FLOAT radiusY;
};

// The rules differ where figures overlap. For a square inside another drawn in the same direction,
// ALTERNATE counts two crossings and leaves a hole, while WINDING sums to 2, which is not zero,
// and fills it.
enum D2D1_FILL_MODE { D2D1_FILL_MODE_ALTERNATE = 0, D2D1_FILL_MODE_WINDING = 1 };
// The values are separate bits, so both can be set at once; combining them in C++ needs a cast
// back to the enum.
enum D2D1_PATH_SEGMENT { D2D1_PATH_SEGMENT_NONE = 0, D2D1_PATH_SEGMENT_FORCE_UNSTROKED = 1, D2D1_PATH_SEGMENT_FORCE_ROUND_LINE_JOIN = 2 };
// A HOLLOW figure adds nothing to the fill but can still be stroked.
enum D2D1_FIGURE_BEGIN { D2D1_FIGURE_BEGIN_FILLED = 0, D2D1_FIGURE_BEGIN_HOLLOW = 1 };
// CLOSED joins the last point to the first with a stroked segment. OPEN leaves that edge out of
// the stroke, though filling still treats the figure as closed.
enum D2D1_FIGURE_END { D2D1_FIGURE_END_OPEN = 0, D2D1_FIGURE_END_CLOSED = 1 };
// Two points and a pair of radii generally allow four arcs; the sweep direction and the arc size
// together pick one.
enum D2D1_SWEEP_DIRECTION { D2D1_SWEEP_DIRECTION_COUNTER_CLOCKWISE = 0, D2D1_SWEEP_DIRECTION_CLOCKWISE = 1 };
enum D2D1_ARC_SIZE { D2D1_ARC_SIZE_SMALL = 0, D2D1_ARC_SIZE_LARGE = 1 };
// The arc runs from the sink's current point to point, and size holds radii, not diameters: from
// (0, 0) to (20, 0) with size {10, 10} it is a half circle.
struct D2D1_ARC_SEGMENT {
    D2D1_POINT_2F point;
    D2D1_SIZE_F size;
    FLOAT rotationAngle;  // degrees
    D2D1_SWEEP_DIRECTION sweepDirection;
    D2D1_ARC_SIZE arcSize;
};
// EXCLUDE depends on the order: it keeps the geometry the method is called on, minus the input.
// The other three give the same area either way round.
enum D2D1_COMBINE_MODE {
    D2D1_COMBINE_MODE_UNION = 0,
    D2D1_COMBINE_MODE_INTERSECT = 1,
    D2D1_COMBINE_MODE_XOR = 2,
    D2D1_COMBINE_MODE_EXCLUDE = 3
};
// The greatest distance allowed between a curve and the line segments that replace it. Smaller
// values follow the curve more closely at the price of more segments.
#define D2D1_DEFAULT_FLATTENING_TOLERANCE 0.25f

enum D2D1_LAYER_OPTIONS { D2D1_LAYER_OPTIONS_NONE = 0, D2D1_LAYER_OPTIONS_INITIALIZE_FOR_CLEARTYPE = 1 };
// Declared early because the layer parameters hold pointers to them.
struct ID2D1Geometry;
struct ID2D1Brush;
// The two pointers are plain: the structure takes no reference, so the caller keeps the objects
// alive. A zero-filled structure has opacity 0, empty bounds and a degenerate mask matrix, so each
// of these must be filled in.
struct D2D1_LAYER_PARAMETERS {
    D2D1_RECT_F contentBounds;
    ID2D1Geometry* geometricMask;
    D2D1_ANTIALIAS_MODE maskAntialiasMode;
    D2D1_MATRIX_3X2_F maskTransform;
    FLOAT opacity;
    ID2D1Brush* opacityBrush;
    D2D1_LAYER_OPTIONS layerOptions;
};

// NEAREST_NEIGHBOR takes the closest pixel and keeps hard edges when enlarged; LINEAR blends
// neighbouring pixels.
enum D2D1_BITMAP_INTERPOLATION_MODE {
    D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR = 0,
    D2D1_BITMAP_INTERPOLATION_MODE_LINEAR = 1
};
struct D2D1_BITMAP_PROPERTIES {
    D2D1_PIXEL_FORMAT pixelFormat;
    FLOAT dpiX;
    FLOAT dpiY;
};
struct D2D1_BITMAP_BRUSH_PROPERTIES {
    D2D1_EXTEND_MODE extendModeX;
    D2D1_EXTEND_MODE extendModeY;
    D2D1_BITMAP_INTERPOLATION_MODE interpolationMode;
};
enum D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS {
    D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS_NONE = 0,
    D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS_GDI_COMPATIBLE = 1
};

// NO_SNAP and CLIP are separate bits and can be combined.
enum D2D1_DRAW_TEXT_OPTIONS { D2D1_DRAW_TEXT_OPTIONS_NONE = 0, D2D1_DRAW_TEXT_OPTIONS_NO_SNAP = 1, D2D1_DRAW_TEXT_OPTIONS_CLIP = 2 };
enum DWRITE_MEASURING_MODE { DWRITE_MEASURING_MODE_NATURAL = 0, DWRITE_MEASURING_MODE_GDI_CLASSIC = 1 };
// Pointers to these are all this header needs, so the text interfaces stay incomplete types here.
struct IDWriteTextFormat;
struct IDWriteTextLayout;

// ---- interfaces ----

struct ID2D1Factory;

// Base of the objects a factory leads to. By COM convention the factory comes back with a
// reference that the caller releases.
struct ID2D1Resource : public IUnknown {
    STDMETHOD_(void, GetFactory)(ID2D1Factory** factory) const PURE;

protected:
    // Protected and not virtual: deleting through an interface pointer does not compile, so
    // lifetime goes through Release. The interfaces below repeat this, and a virtual destructor
    // would add entries to the method table.
    ~ID2D1Resource() = default;
};

struct ID2D1StrokeStyle : public ID2D1Resource {
    STDMETHOD_(D2D1_CAP_STYLE, GetStartCap)() const PURE;
    STDMETHOD_(D2D1_CAP_STYLE, GetEndCap)() const PURE;
    STDMETHOD_(D2D1_CAP_STYLE, GetDashCap)() const PURE;
    STDMETHOD_(FLOAT, GetMiterLimit)() const PURE;
    STDMETHOD_(D2D1_LINE_JOIN, GetLineJoin)() const PURE;
    STDMETHOD_(FLOAT, GetDashOffset)() const PURE;
    STDMETHOD_(D2D1_DASH_STYLE, GetDashStyle)() const PURE;
    // Ask this first to size the array for GetDashes, whose void return can't report a buffer of
    // the wrong length.
    STDMETHOD_(UINT32, GetDashesCount)() const PURE;
    STDMETHOD_(void, GetDashes)(FLOAT* dashes, UINT32 count) const PURE;

protected:
    ~ID2D1StrokeStyle() = default;
};

// Receives a path as a stream: fill mode first, then figures, each opened by BeginFigure and ended
// by EndFigure, then Close. CombineWithGeometry writes its result through this smaller interface,
// so a receiver need handle only lines and cubic curves.
struct ID2D1SimplifiedGeometrySink : public IUnknown {
    STDMETHOD_(void, SetFillMode)(D2D1_FILL_MODE fillMode) PURE;
    // Applies to the segments added after the call, until it is set again.
    STDMETHOD_(void, SetSegmentFlags)(D2D1_PATH_SEGMENT flags) PURE;
    STDMETHOD_(void, BeginFigure)(D2D1_POINT_2F startPoint, D2D1_FIGURE_BEGIN begin) PURE;
    // Each point continues from the one before, the first from the current point, so n points make
    // n segments.
    STDMETHOD_(void, AddLines)(const D2D1_POINT_2F* points, UINT32 count) PURE;
    STDMETHOD_(void, AddBeziers)(const D2D1_BEZIER_SEGMENT* beziers, UINT32 count) PURE;
    STDMETHOD_(void, EndFigure)(D2D1_FIGURE_END end) PURE;
    // The one method of the stream that returns a result, so errors made while adding figures can
    // surface only here.
    STDMETHOD(Close)() PURE;

protected:
    ~ID2D1SimplifiedGeometrySink() = default;
};

// Adds single segments, quadratic curves and arcs to the plain stream. A path geometry hands this
// interface out from Open.
struct ID2D1GeometrySink : public ID2D1SimplifiedGeometrySink {
    STDMETHOD_(void, AddLine)(D2D1_POINT_2F point) PURE;
    STDMETHOD_(void, AddBezier)(const D2D1_BEZIER_SEGMENT* bezier) PURE;
    STDMETHOD_(void, AddQuadraticBezier)(const D2D1_QUADRATIC_BEZIER_SEGMENT* bezier) PURE;
    STDMETHOD_(void, AddQuadraticBeziers)(const D2D1_QUADRATIC_BEZIER_SEGMENT* beziers, UINT32 count) PURE;
    STDMETHOD_(void, AddArc)(const D2D1_ARC_SEGMENT* arc) PURE;

    // Reference forms for call sites that pass a value. They are not virtual, so they take no
    // place in the method table and an implementer has nothing to write for them.
    void AddBezier(const D2D1_BEZIER_SEGMENT& bezier) { AddBezier(&bezier); }
    void AddArc(const D2D1_ARC_SEGMENT& arc) { AddArc(&arc); }

protected:
    ~ID2D1GeometrySink() = default;
};

// Shapes that can be measured, hit-tested and combined without a render target. The declaration
// order of the virtual methods here, as in the other interfaces, is the method table order, so
// inserting or moving one breaks callers compiled earlier.
struct ID2D1Geometry : public ID2D1Resource {
    // Bounds of the filled and stroked figures after the transform (null: none).
    STDMETHOD(GetBounds)(const D2D1_MATRIX_3X2_F* worldTransform, D2D1_RECT_F* bounds) const PURE;
    // Points on an edge (within the tolerance) count as inside.
    STDMETHOD(FillContainsPoint)(D2D1_POINT_2F point, const D2D1_MATRIX_3X2_F* worldTransform,
                                 FLOAT flatteningTolerance, BOOL* contains) const PURE;
    // The boolean combination, written to the sink as closed polygons (the caller closes the sink).
    STDMETHOD(CombineWithGeometry)(ID2D1Geometry* input, D2D1_COMBINE_MODE mode,
                                   const D2D1_MATRIX_3X2_F* inputGeometryTransform, FLOAT flatteningTolerance,
                                   ID2D1SimplifiedGeometrySink* sink) const PURE;
    // The tolerance matters for curved outlines, whose area is that of the flattened polygon; a
    // transform scaling by 2 both ways makes the area four times as large.
    STDMETHOD(ComputeArea)(const D2D1_MATRIX_3X2_F* worldTransform, FLOAT flatteningTolerance, FLOAT* area) const PURE;

    // Uses the default tolerance. The matrix is a reference here, so a caller without a transform
    // must use the full form.
    HRESULT FillContainsPoint(D2D1_POINT_2F point, const D2D1_MATRIX_3X2_F& worldTransform, BOOL* contains) const
    {
        return FillContainsPoint(point, &worldTransform, D2D1_DEFAULT_FLATTENING_TOLERANCE, contains);
    }
    // Here the transform stays a pointer. It applies to input alone, not to the geometry the
    // method is called on.
    HRESULT CombineWithGeometry(ID2D1Geometry* input, D2D1_COMBINE_MODE mode,
                                const D2D1_MATRIX_3X2_F* inputGeometryTransform, ID2D1SimplifiedGeometrySink* sink) const
    {
        return CombineWithGeometry(input, mode, inputGeometryTransform, D2D1_DEFAULT_FLATTENING_TOLERANCE, sink);
    }

protected:
    ~ID2D1Geometry() = default;
};

struct ID2D1RectangleGeometry : public ID2D1Geometry {
    STDMETHOD_(void, GetRect)(D2D1_RECT_F* rect) const PURE;

protected:
    ~ID2D1RectangleGeometry() = default;
};
struct ID2D1RoundedRectangleGeometry : public ID2D1Geometry {
    STDMETHOD_(void, GetRoundedRect)(D2D1_ROUNDED_RECT* roundedRect) const PURE;

protected:
    ~ID2D1RoundedRectangleGeometry() = default;
};
struct ID2D1EllipseGeometry : public ID2D1Geometry {
    STDMETHOD_(void, GetEllipse)(D2D1_ELLIPSE* ellipse) const PURE;

protected:
    ~ID2D1EllipseGeometry() = default;
};
// Several geometries treated as one, with the fill mode deciding what happens where they overlap.
struct ID2D1GeometryGroup : public ID2D1Geometry {
    STDMETHOD_(D2D1_FILL_MODE, GetFillMode)() const PURE;
    // Gives the length of the array that GetSourceGeometries fills; by COM convention each pointer
    // received there is released by the caller.
    STDMETHOD_(UINT32, GetSourceGeometryCount)() const PURE;
    STDMETHOD_(void, GetSourceGeometries)(ID2D1Geometry** geometries, UINT32 count) const PURE;

protected:
    ~ID2D1GeometryGroup() = default;
};
// Pairs a source geometry with a matrix, so one shape can be reused in several places without
// rebuilding its path.
struct ID2D1TransformedGeometry : public ID2D1Geometry {
    STDMETHOD_(void, GetSourceGeometry)(ID2D1Geometry** source) const PURE;
    STDMETHOD_(void, GetTransform)(D2D1_MATRIX_3X2_F* transform) const PURE;

protected:
    ~ID2D1TransformedGeometry() = default;
};
// Created empty and filled once through the sink from Open; the sink must be closed before the
// geometry is used.
struct ID2D1PathGeometry : public ID2D1Geometry {
    // Once only: a second Open answers D2DERR_WRONG_STATE.
    STDMETHOD(Open)(ID2D1GeometrySink** sink) PURE;
    STDMETHOD(GetSegmentCount)(UINT32* count) const PURE;
    STDMETHOD(GetFigureCount)(UINT32* count) const PURE;

protected:
    ~ID2D1PathGeometry() = default;
};

// What the drawing calls take as their colour source. Opacity and transform are common to all
// kinds and can be changed between calls without a new brush.
struct ID2D1Brush : public ID2D1Resource {
    // Kept as given; drawing clamps it to 0..1.
    STDMETHOD_(void, SetOpacity)(FLOAT opacity) PURE;
    // Moves the brush's own pattern, such as a gradient's line or a bitmap's tiles; it does not
    // move the shape being painted.
    STDMETHOD_(void, SetTransform)(const D2D1_MATRIX_3X2_F* transform) PURE;
    STDMETHOD_(FLOAT, GetOpacity)() const PURE;
    STDMETHOD_(void, GetTransform)(D2D1_MATRIX_3X2_F* transform) const PURE;

    void SetTransform(const D2D1_MATRIX_3X2_F& transform) { SetTransform(&transform); }

protected:
    ~ID2D1Brush() = default;
};

struct ID2D1SolidColorBrush : public ID2D1Brush {
    STDMETHOD_(void, SetColor)(const D2D1_COLOR_F* color) PURE;
    // Returns a structure by value from a virtual method, so caller and implementation must be
    // built with the same convention for such returns.
    STDMETHOD_(D2D1_COLOR_F, GetColor)() const PURE;

    void SetColor(const D2D1_COLOR_F& color) { SetColor(&color); }

protected:
    ~ID2D1SolidColorBrush() = default;
};

// Holds the colours of a gradient apart from its geometry, so several linear and radial brushes
// can use one collection. It has no setters: changed stops need a new collection.
struct ID2D1GradientStopCollection : public ID2D1Resource {
    STDMETHOD_(UINT32, GetGradientStopCount)() const PURE;
    STDMETHOD_(void, GetGradientStops)(D2D1_GRADIENT_STOP* stops, UINT32 count) const PURE;
    STDMETHOD_(D2D1_GAMMA, GetColorInterpolationGamma)() const PURE;
    STDMETHOD_(D2D1_EXTEND_MODE, GetExtendMode)() const PURE;

protected:
    ~ID2D1GradientStopCollection() = default;
};

// The end points can be moved after creation, but the stops are fixed, as there is only a getter
// for them.
struct ID2D1LinearGradientBrush : public ID2D1Brush {
    STDMETHOD_(void, SetStartPoint)(D2D1_POINT_2F point) PURE;
    STDMETHOD_(void, SetEndPoint)(D2D1_POINT_2F point) PURE;
    STDMETHOD_(D2D1_POINT_2F, GetStartPoint)() const PURE;
    STDMETHOD_(D2D1_POINT_2F, GetEndPoint)() const PURE;
    STDMETHOD_(void, GetGradientStopCollection)(ID2D1GradientStopCollection** collection) const PURE;

protected:
    ~ID2D1LinearGradientBrush() = default;
};

// Centre, offset and radii can change later, which allows a moving highlight without a new brush.
// The stop collection can only be read.
struct ID2D1RadialGradientBrush : public ID2D1Brush {
    STDMETHOD_(void, SetCenter)(D2D1_POINT_2F center) PURE;
    STDMETHOD_(void, SetGradientOriginOffset)(D2D1_POINT_2F offset) PURE;
    STDMETHOD_(void, SetRadiusX)(FLOAT radiusX) PURE;
    STDMETHOD_(void, SetRadiusY)(FLOAT radiusY) PURE;
    STDMETHOD_(D2D1_POINT_2F, GetCenter)() const PURE;
    STDMETHOD_(D2D1_POINT_2F, GetGradientOriginOffset)() const PURE;
    STDMETHOD_(FLOAT, GetRadiusX)() const PURE;
    STDMETHOD_(FLOAT, GetRadiusY)() const PURE;
    STDMETHOD_(void, GetGradientStopCollection)(ID2D1GradientStopCollection** collection) const PURE;

protected:
    ~ID2D1RadialGradientBrush() = default;
};

// Adds no methods; it exists as a common base for bitmaps and has an interface id of its own.
struct ID2D1Image : public ID2D1Resource {
protected:
    ~ID2D1Image() = default;
};

// Premultiplied B8G8R8A8 pixels with a DPI: the size in DIPs is pixels x 96 / DPI.
struct ID2D1Bitmap : public ID2D1Image {
    // In DIPs, so a bitmap 300 pixels wide at 144 DPI answers 200; GetPixelSize answers 300.
    STDMETHOD_(D2D1_SIZE_F, GetSize)() const PURE;
    STDMETHOD_(D2D1_SIZE_U, GetPixelSize)() const PURE;
    STDMETHOD_(D2D1_PIXEL_FORMAT, GetPixelFormat)() const PURE;
    STDMETHOD_(void, GetDpi)(FLOAT* dpiX, FLOAT* dpiY) const PURE;
    // The source rectangle (null: all) to the point (null: the origin); E_INVALIDARG when either leaves its bitmap.
    STDMETHOD(CopyFromBitmap)(const D2D1_POINT_2U* destination, ID2D1Bitmap* source, const D2D1_RECT_U* sourceRect) PURE;
    // pitch is the distance in bytes from one row to the next: at four bytes a pixel, a row 100
    // pixels wide needs at least 400.
    STDMETHOD(CopyFromMemory)(const D2D1_RECT_U* destination, const void* data, UINT32 pitch) PURE;

protected:
    ~ID2D1Bitmap() = default;
};

// Paints with a bitmap. The extend modes are set per axis, so a pattern can repeat across while
// its edge pixels stretch down.
struct ID2D1BitmapBrush : public ID2D1Brush {
    STDMETHOD_(void, SetExtendModeX)(D2D1_EXTEND_MODE mode) PURE;
    STDMETHOD_(void, SetExtendModeY)(D2D1_EXTEND_MODE mode) PURE;
    STDMETHOD_(void, SetInterpolationMode)(D2D1_BITMAP_INTERPOLATION_MODE mode) PURE;
    STDMETHOD_(void, SetBitmap)(ID2D1Bitmap* bitmap) PURE;
    STDMETHOD_(D2D1_EXTEND_MODE, GetExtendModeX)() const PURE;
    STDMETHOD_(D2D1_EXTEND_MODE, GetExtendModeY)() const PURE;
    STDMETHOD_(D2D1_BITMAP_INTERPOLATION_MODE, GetInterpolationMode)() const PURE;
    STDMETHOD_(void, GetBitmap)(ID2D1Bitmap** bitmap) const PURE;

protected:
    ~ID2D1BitmapBrush() = default;
};

// Holds no drawing methods: it is the storage that PushLayer draws into until the matching
// PopLayer.
struct ID2D1Layer : public ID2D1Resource {
    STDMETHOD_(D2D1_SIZE_F, GetSize)() const PURE;

protected:
    ~ID2D1Layer() = default;
};

struct IWICBitmapSource;
struct ID2D1BitmapRenderTarget;

// Creates drawing resources and draws with them. Transform, antialias mode and tags are current
// state that applies to the calls that follow, so code that changes them for one shape should put
// them back. The drawing methods return void and leave errors to EndDraw.
struct ID2D1RenderTarget : public ID2D1Resource {
    // Pixels in B8G8R8A8 with premultiplied or ignored alpha; DPI 0 is 96.
    STDMETHOD(CreateBitmap)(D2D1_SIZE_U size, const void* data, UINT32 pitch, const D2D1_BITMAP_PROPERTIES* properties,
                            ID2D1Bitmap** bitmap) PURE;
    // The source converted to 32bppPBGRA.
    STDMETHOD(CreateBitmapFromWicBitmap)(IWICBitmapSource* source, const D2D1_BITMAP_PROPERTIES* properties,
                                         ID2D1Bitmap** bitmap) PURE;
    STDMETHOD(CreateBitmapBrush)(ID2D1Bitmap* bitmap, const D2D1_BITMAP_BRUSH_PROPERTIES* bitmapProperties,
                                 const D2D1_BRUSH_PROPERTIES* properties, ID2D1BitmapBrush** brush) PURE;
    // An offscreen target of premultiplied pixels (at this target's DPI), whose bitmap GetBitmap gives.
    STDMETHOD(CreateCompatibleRenderTarget)(const D2D1_SIZE_F* desiredSize, const D2D1_SIZE_U* desiredPixelSize,
                                            const D2D1_PIXEL_FORMAT* format, D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS options,
                                            ID2D1BitmapRenderTarget** target) PURE;
    STDMETHOD(CreateSolidColorBrush)(const D2D1_COLOR_F* color, const D2D1_BRUSH_PROPERTIES* properties,
                                     ID2D1SolidColorBrush** brush) PURE;
    STDMETHOD(CreateGradientStopCollection)(const D2D1_GRADIENT_STOP* stops, UINT32 count, D2D1_GAMMA gamma,
                                            D2D1_EXTEND_MODE extendMode,
                                            ID2D1GradientStopCollection** collection) PURE;
    // properties may be null, as the short overload below shows, while the gradient's own
    // properties hold the line and belong to each brush.
    STDMETHOD(CreateLinearGradientBrush)(const D2D1_LINEAR_GRADIENT_BRUSH_PROPERTIES* gradientProperties,
                                         const D2D1_BRUSH_PROPERTIES* properties,
                                         ID2D1GradientStopCollection* stops, ID2D1LinearGradientBrush** brush) PURE;
    STDMETHOD(CreateRadialGradientBrush)(const D2D1_RADIAL_GRADIENT_BRUSH_PROPERTIES* gradientProperties,
                                         const D2D1_BRUSH_PROPERTIES* properties,
                                         ID2D1GradientStopCollection* stops, ID2D1RadialGradientBrush** brush) PURE;
    STDMETHOD(CreateLayer)(const D2D1_SIZE_F* size, ID2D1Layer** layer) PURE;

    // The stroke is centred on the line: at y = 10 with width 4 it covers 8 to 12. A 1-wide line
    // on a whole coordinate therefore covers half of two pixel rows at 96 DPI.
    STDMETHOD_(void, DrawLine)(D2D1_POINT_2F from, D2D1_POINT_2F to, ID2D1Brush* brush, FLOAT strokeWidth,
                               ID2D1StrokeStyle* style) PURE;
    STDMETHOD_(void, DrawRectangle)(const D2D1_RECT_F* rect, ID2D1Brush* brush, FLOAT strokeWidth,
                                    ID2D1StrokeStyle* style) PURE;
    STDMETHOD_(void, FillRectangle)(const D2D1_RECT_F* rect, ID2D1Brush* brush) PURE;
    STDMETHOD_(void, DrawRoundedRectangle)(const D2D1_ROUNDED_RECT* roundedRect, ID2D1Brush* brush,
                                           FLOAT strokeWidth, ID2D1StrokeStyle* style) PURE;
    STDMETHOD_(void, FillRoundedRectangle)(const D2D1_ROUNDED_RECT* roundedRect, ID2D1Brush* brush) PURE;
    STDMETHOD_(void, DrawEllipse)(const D2D1_ELLIPSE* ellipse, ID2D1Brush* brush, FLOAT strokeWidth,
                                  ID2D1StrokeStyle* style) PURE;
    STDMETHOD_(void, FillEllipse)(const D2D1_ELLIPSE* ellipse, ID2D1Brush* brush) PURE;
    // Strokes the outline, also of hollow figures; FillGeometry covers the inside and follows the
    // geometry's fill mode.
    STDMETHOD_(void, DrawGeometry)(ID2D1Geometry* geometry, ID2D1Brush* brush, FLOAT strokeWidth,
                                   ID2D1StrokeStyle* style) PURE;
    // The opacity brush is not offered here (use a layer).
    STDMETHOD_(void, FillGeometry)(ID2D1Geometry* geometry, ID2D1Brush* brush, ID2D1Brush* opacityBrush) PURE;
    // The source rectangle (pixels as DIPs of the bitmap; null: all) into the destination (null: the bitmap's size at the origin).
    STDMETHOD_(void, DrawBitmap)(ID2D1Bitmap* bitmap, const D2D1_RECT_F* destination, FLOAT opacity,
                                 D2D1_BITMAP_INTERPOLATION_MODE mode, const D2D1_RECT_F* source) PURE;

    // Text laid out in the rectangle by the format (see DWrite.h); with the clip option nothing leaves it.
    STDMETHOD_(void, DrawText)(const WCHAR* text, UINT32 length, IDWriteTextFormat* format,
                               const D2D1_RECT_F* layoutRect, ID2D1Brush* brush, D2D1_DRAW_TEXT_OPTIONS options,
                               DWRITE_MEASURING_MODE measuringMode) PURE;
    // Draws text that is already laid out, placed by origin, so there is no format or rectangle to
    // pass as in DrawText.
    STDMETHOD_(void, DrawTextLayout)(D2D1_POINT_2F origin, IDWriteTextLayout* layout, ID2D1Brush* brush,
                                     D2D1_DRAW_TEXT_OPTIONS options) PURE;

    // Replaces the current matrix and does not multiply onto it. To nest transforms, read the old
    // one with GetTransform, combine, and restore it afterwards.
    STDMETHOD_(void, SetTransform)(const D2D1_MATRIX_3X2_F* transform) PURE;
    STDMETHOD_(void, GetTransform)(D2D1_MATRIX_3X2_F* transform) const PURE;
    STDMETHOD_(void, SetAntialiasMode)(D2D1_ANTIALIAS_MODE mode) PURE;
    STDMETHOD_(D2D1_ANTIALIAS_MODE, GetAntialiasMode)() const PURE;
    // Tags mark the drawing calls that come after; setting them changes no pixels.
    STDMETHOD_(void, SetTags)(D2D1_TAG tag1, D2D1_TAG tag2) PURE;
    STDMETHOD_(void, GetTags)(D2D1_TAG* tag1, D2D1_TAG* tag2) const PURE;
    // Layers and axis-aligned clips nest strictly: a pop that does not match
    // the last push puts the target in error (D2DERR_POP_CALL_DID_NOT_MATCH_PUSH).
    STDMETHOD_(void, PushLayer)(const D2D1_LAYER_PARAMETERS* parameters, ID2D1Layer* layer) PURE;
    STDMETHOD_(void, PopLayer)() PURE;
    // A cheaper way than a layer to limit drawing to a rectangle. It must be ended by
    // PopAxisAlignedClip, not PopLayer.
    STDMETHOD_(void, PushAxisAlignedClip)(const D2D1_RECT_F* clipRect, D2D1_ANTIALIAS_MODE mode) PURE;
    STDMETHOD_(void, PopAxisAlignedClip)() PURE;
    // Checks for errors in the middle of a drawing cycle without ending it.
    STDMETHOD_(HRESULT, Flush)(D2D1_TAG* tag1, D2D1_TAG* tag2) PURE;
    // Replaces the pixels inside the clip (the whole target without one).
    STDMETHOD_(void, Clear)(const D2D1_COLOR_F* color) PURE;
    STDMETHOD_(void, BeginDraw)() PURE;
    // Must follow each BeginDraw, and its result should be looked at, as it is where failures of
    // the void drawing calls come out. The tags are optional, since the overload below passes
    // null.
    STDMETHOD(EndDraw)(D2D1_TAG* tag1, D2D1_TAG* tag2) PURE;
    STDMETHOD_(D2D1_PIXEL_FORMAT, GetPixelFormat)() const PURE;
    // 0 for both: back to the system DPI.
    STDMETHOD_(void, SetDpi)(FLOAT dpiX, FLOAT dpiY) PURE;
    STDMETHOD_(void, GetDpi)(FLOAT* dpiX, FLOAT* dpiY) const PURE;
    // In DIPs and therefore dependent on SetDpi: 600 pixels are 600 DIPs at 96 DPI but 400 at 144.
    // GetPixelSize does not change with the DPI.
    STDMETHOD_(D2D1_SIZE_F, GetSize)() const PURE;
    STDMETHOD_(D2D1_SIZE_U, GetPixelSize)() const PURE;
    STDMETHOD_(BOOL, IsSupported)(const D2D1_RENDER_TARGET_PROPERTIES* properties) const PURE;

    // The usual conveniences.
    HRESULT CreateSolidColorBrush(const D2D1_COLOR_F& color, ID2D1SolidColorBrush** brush)
    {
        return CreateSolidColorBrush(&color, nullptr, brush);
    }
    // Fills in gamma 2.2 and clamping, so the end colours continue beyond the gradient.
    HRESULT CreateGradientStopCollection(const D2D1_GRADIENT_STOP* stops, UINT32 count,
                                         ID2D1GradientStopCollection** collection)
    {
        return CreateGradientStopCollection(stops, count, D2D1_GAMMA_2_2, D2D1_EXTEND_MODE_CLAMP, collection);
    }
    HRESULT CreateLinearGradientBrush(const D2D1_LINEAR_GRADIENT_BRUSH_PROPERTIES& gradientProperties,
                                      ID2D1GradientStopCollection* stops, ID2D1LinearGradientBrush** brush)
    {
        return CreateLinearGradientBrush(&gradientProperties, nullptr, stops, brush);
    }
    HRESULT CreateRadialGradientBrush(const D2D1_RADIAL_GRADIENT_BRUSH_PROPERTIES& gradientProperties,
                                      ID2D1GradientStopCollection* stops, ID2D1RadialGradientBrush** brush)
    {
        return CreateRadialGradientBrush(&gradientProperties, nullptr, stops, brush);
    }
    // Passes no size, leaving the layer's storage to the implementation.
    HRESULT CreateLayer(ID2D1Layer** layer) { return CreateLayer(nullptr, layer); }
    // Defaults to a solid stroke 1 DIP wide. A null rectangle can't be passed in this form,
    // because it takes a reference.
    void DrawRectangle(const D2D1_RECT_F& rect, ID2D1Brush* brush, FLOAT strokeWidth = 1.0f,
                       ID2D1StrokeStyle* style = nullptr)
    {
        DrawRectangle(&rect, brush, strokeWidth, style);
    }
    void FillRectangle(const D2D1_RECT_F& rect, ID2D1Brush* brush) { FillRectangle(&rect, brush); }
    void DrawRoundedRectangle(const D2D1_ROUNDED_RECT& rect, ID2D1Brush* brush, FLOAT strokeWidth = 1.0f,
                              ID2D1StrokeStyle* style = nullptr)
    {
        DrawRoundedRectangle(&rect, brush, strokeWidth, style);
    }
    void FillRoundedRectangle(const D2D1_ROUNDED_RECT& rect, ID2D1Brush* brush) { FillRoundedRectangle(&rect, brush); }
    void DrawEllipse(const D2D1_ELLIPSE& ellipse, ID2D1Brush* brush, FLOAT strokeWidth = 1.0f,
                     ID2D1StrokeStyle* style = nullptr)
    {
        DrawEllipse(&ellipse, brush, strokeWidth, style);
    }
    void FillEllipse(const D2D1_ELLIPSE& ellipse, ID2D1Brush* brush) { FillEllipse(&ellipse, brush); }
    // Defaults to full opacity, linear filtering and the whole bitmap. The destination is required
    // here; the pointer form allows null for the bitmap's own size.
    void DrawBitmap(ID2D1Bitmap* bitmap, const D2D1_RECT_F& destination, FLOAT opacity = 1.0f,
                    D2D1_BITMAP_INTERPOLATION_MODE mode = D2D1_BITMAP_INTERPOLATION_MODE_LINEAR,
                    const D2D1_RECT_F* source = nullptr)
    {
        DrawBitmap(bitmap, &destination, opacity, mode, source);
    }
    void SetTransform(const D2D1_MATRIX_3X2_F& transform) { SetTransform(&transform); }
    void PushLayer(const D2D1_LAYER_PARAMETERS& parameters, ID2D1Layer* layer) { PushLayer(&parameters, layer); }
    void PushAxisAlignedClip(const D2D1_RECT_F& clipRect, D2D1_ANTIALIAS_MODE mode)
    {
        PushAxisAlignedClip(&clipRect, mode);
    }
    void Clear(const D2D1_COLOR_F& color) { Clear(&color); }
    // For callers who set no tags; the result still needs checking.
    HRESULT EndDraw() { return EndDraw(nullptr, nullptr); }

protected:
    ~ID2D1RenderTarget() = default;
};

// An offscreen target: draw between BeginDraw and EndDraw, then use the bitmap from GetBitmap as a
// source for another target.
struct ID2D1BitmapRenderTarget : public ID2D1RenderTarget {
    STDMETHOD(GetBitmap)(ID2D1Bitmap** bitmap) PURE;

protected:
    ~ID2D1BitmapRenderTarget() = default;
};

// Has no pixels of its own until BindDC, so that must succeed before drawing begins. It can be
// bound again to serve another device context.
struct ID2D1DCRenderTarget : public ID2D1RenderTarget {
    // The DC's pixels within the rectangle (and the DC's clip) become the target.
    STDMETHOD(BindDC)(HDC hdc, const RECT* subRect) PURE;

protected:
    ~ID2D1DCRenderTarget() = default;
};

// Root of the library: geometries, stroke styles and targets come from here, while brushes,
// bitmaps and layers come from a target.
struct ID2D1Factory : public IUnknown {
    STDMETHOD(ReloadSystemMetrics)() PURE;
    STDMETHOD_(void, GetDesktopDpi)(FLOAT* dpiX, FLOAT* dpiY) PURE;
    STDMETHOD(CreateRectangleGeometry)(const D2D1_RECT_F* rect, ID2D1RectangleGeometry** geometry) PURE;
    STDMETHOD(CreateRoundedRectangleGeometry)(const D2D1_ROUNDED_RECT* roundedRect,
                                              ID2D1RoundedRectangleGeometry** geometry) PURE;
    // The specific shapes return their own interface types, whose getter gives back the values
    // passed in here.
    STDMETHOD(CreateEllipseGeometry)(const D2D1_ELLIPSE* ellipse, ID2D1EllipseGeometry** geometry) PURE;
    // geometries is an array of count pointers, and its order is the order of the group's sources.
    STDMETHOD(CreateGeometryGroup)(D2D1_FILL_MODE fillMode, ID2D1Geometry** geometries, UINT32 count,
                                   ID2D1GeometryGroup** group) PURE;
    STDMETHOD(CreateTransformedGeometry)(ID2D1Geometry* source, const D2D1_MATRIX_3X2_F* transform,
                                         ID2D1TransformedGeometry** geometry) PURE;
    // Takes no shape: the path is drawn afterwards into the sink from Open.
    STDMETHOD(CreatePathGeometry)(ID2D1PathGeometry** geometry) PURE;
    // dashes and dashesCount belong together and carry the pattern for D2D1_DASH_STYLE_CUSTOM.
    STDMETHOD(CreateStrokeStyle)(const D2D1_STROKE_STYLE_PROPERTIES* properties, const FLOAT* dashes,
                                 UINT32 dashesCount, ID2D1StrokeStyle** style) PURE;
    STDMETHOD(CreateDCRenderTarget)(const D2D1_RENDER_TARGET_PROPERTIES* properties,
                                    ID2D1DCRenderTarget** target) PURE;

    // The reference overloads here and below call the virtual method with an address; since they
    // sit in the same struct, neither form hides the other.
    HRESULT CreateRectangleGeometry(const D2D1_RECT_F& rect, ID2D1RectangleGeometry** geometry)
    {
        return CreateRectangleGeometry(&rect, geometry);
    }
    HRESULT CreateEllipseGeometry(const D2D1_ELLIPSE& ellipse, ID2D1EllipseGeometry** geometry)
    {
        return CreateEllipseGeometry(&ellipse, geometry);
    }
    HRESULT CreateRoundedRectangleGeometry(const D2D1_ROUNDED_RECT& rect, ID2D1RoundedRectangleGeometry** geometry)
    {
        return CreateRoundedRectangleGeometry(&rect, geometry);
    }
    HRESULT CreateStrokeStyle(const D2D1_STROKE_STYLE_PROPERTIES& properties, const FLOAT* dashes,
                              UINT32 dashesCount, ID2D1StrokeStyle** style)
    {
        return CreateStrokeStyle(&properties, dashes, dashesCount, style);
    }

protected:
    ~ID2D1Factory() = default;
};

// Declarations only; each id needs exactly one definition in a source file, or the program does
// not link.
extern const IID IID_ID2D1Factory;
extern const IID IID_ID2D1Resource;
extern const IID IID_ID2D1StrokeStyle;
extern const IID IID_ID2D1SimplifiedGeometrySink;
extern const IID IID_ID2D1GeometrySink;
extern const IID IID_ID2D1Geometry;
extern const IID IID_ID2D1RectangleGeometry;
extern const IID IID_ID2D1RoundedRectangleGeometry;
extern const IID IID_ID2D1EllipseGeometry;
extern const IID IID_ID2D1GeometryGroup;
extern const IID IID_ID2D1TransformedGeometry;
extern const IID IID_ID2D1PathGeometry;
extern const IID IID_ID2D1Brush;
extern const IID IID_ID2D1SolidColorBrush;
extern const IID IID_ID2D1GradientStopCollection;
extern const IID IID_ID2D1LinearGradientBrush;
extern const IID IID_ID2D1RadialGradientBrush;
extern const IID IID_ID2D1Layer;
extern const IID IID_ID2D1Image;
extern const IID IID_ID2D1Bitmap;
extern const IID IID_ID2D1BitmapBrush;
extern const IID IID_ID2D1BitmapRenderTarget;
extern const IID IID_ID2D1RenderTarget;
extern const IID IID_ID2D1DCRenderTarget;
// Ties each interface type to its id. A new interface needs an extern declaration above as well as
// a line here.
MARLEVO_INTERFACE_ID(ID2D1Factory, IID_ID2D1Factory)
MARLEVO_INTERFACE_ID(ID2D1Resource, IID_ID2D1Resource)
MARLEVO_INTERFACE_ID(ID2D1StrokeStyle, IID_ID2D1StrokeStyle)
MARLEVO_INTERFACE_ID(ID2D1SimplifiedGeometrySink, IID_ID2D1SimplifiedGeometrySink)
MARLEVO_INTERFACE_ID(ID2D1GeometrySink, IID_ID2D1GeometrySink)
MARLEVO_INTERFACE_ID(ID2D1Geometry, IID_ID2D1Geometry)
MARLEVO_INTERFACE_ID(ID2D1RectangleGeometry, IID_ID2D1RectangleGeometry)
MARLEVO_INTERFACE_ID(ID2D1RoundedRectangleGeometry, IID_ID2D1RoundedRectangleGeometry)
MARLEVO_INTERFACE_ID(ID2D1EllipseGeometry, IID_ID2D1EllipseGeometry)
MARLEVO_INTERFACE_ID(ID2D1GeometryGroup, IID_ID2D1GeometryGroup)
MARLEVO_INTERFACE_ID(ID2D1TransformedGeometry, IID_ID2D1TransformedGeometry)
MARLEVO_INTERFACE_ID(ID2D1PathGeometry, IID_ID2D1PathGeometry)
MARLEVO_INTERFACE_ID(ID2D1Brush, IID_ID2D1Brush)
MARLEVO_INTERFACE_ID(ID2D1SolidColorBrush, IID_ID2D1SolidColorBrush)
MARLEVO_INTERFACE_ID(ID2D1GradientStopCollection, IID_ID2D1GradientStopCollection)
MARLEVO_INTERFACE_ID(ID2D1LinearGradientBrush, IID_ID2D1LinearGradientBrush)
MARLEVO_INTERFACE_ID(ID2D1RadialGradientBrush, IID_ID2D1RadialGradientBrush)
MARLEVO_INTERFACE_ID(ID2D1Layer, IID_ID2D1Layer)
MARLEVO_INTERFACE_ID(ID2D1Image, IID_ID2D1Image)
MARLEVO_INTERFACE_ID(ID2D1Bitmap, IID_ID2D1Bitmap)
MARLEVO_INTERFACE_ID(ID2D1BitmapBrush, IID_ID2D1BitmapBrush)
MARLEVO_INTERFACE_ID(ID2D1BitmapRenderTarget, IID_ID2D1BitmapRenderTarget)
MARLEVO_INTERFACE_ID(ID2D1RenderTarget, IID_ID2D1RenderTarget)
MARLEVO_INTERFACE_ID(ID2D1DCRenderTarget, IID_ID2D1DCRenderTarget)

// Fails (E_NOINTERFACE) for anything but ID2D1Factory.
HRESULT D2D1CreateFactory(D2D1_FACTORY_TYPE type, REFIID iid, const D2D1_FACTORY_OPTIONS* options, void** factory);
