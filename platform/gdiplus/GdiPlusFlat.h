// The 2-D graphics API of the platform: GdiplusStartup/Shutdown and the flat
// calls on graphics, brushes, pens, paths, regions, matrices, fonts and
// families, string formats, bitmaps and image attributes, each answering a
// Status. Drawing goes through the vector core (platform/vector) onto the
// pixels of a DC or a bitmap.
//
// Objects are opaque handles that are never reused: every call with a null
// or deleted object answers InvalidParameter and touches nothing. Calls
// before GdiplusStartup answer GdiplusNotInitialized. An object is used by
// one thread at a time.
#pragma once

#include "platform/base/Types.h"
#include "platform/gdi/Gdi.h"

namespace Gdiplus {

// Declares the types, constants and flat functions through which callers draw. A caller starts the
// library, creates objects through the final pointer-to-pointer argument, passes them to the
// drawing calls, deletes them and shuts down. Graphics carry the state that later calls share:
// transform, page unit, clip and quality modes. Brushes and pens say how shapes are coloured and
// outlined, while paths, regions and matrices describe geometry. Results come back through
// pointers, since the return value of the Gdip calls is taken up by the status.
typedef float REAL;
// Alpha is the top byte, then red, green and blue, and the colour is not premultiplied: 0x80FF0000
// is full red at about half opacity.
typedef DWORD ARGB;
typedef INT PixelFormat;
// A ticket from GdipSaveGraphics to hand back to GdipRestoreGraphics; its number means nothing to
// the caller.
typedef UINT GraphicsState;
typedef uint16_t UINT16;

// Zero is the one success value, so callers compare with Ok. The numbers are part of the binary
// interface and must not be renumbered.
enum Status {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
    NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
    PropertyNotFound = 19,
    PropertyNotSupported = 20,
};

// World, display and pixel units count as one pixel in GraphicsObject::UnitToPixels; the others
// depend on the dpi. At 96 dpi an inch is 96 pixels, a point 1.33, a document unit (1/300 inch)
// 0.32 and a millimetre about 3.78.
enum Unit { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2, UnitPoint = 3, UnitInch = 4, UnitDocument = 5, UnitMillimeter = 6 };
typedef Unit GpUnit;
// Decides what is inside where outlines overlap. Alternate counts crossings, so an area covered
// twice is a hole; winding adds up directions, so two outlines running the same way fill it.
enum FillMode { FillModeAlternate = 0, FillModeWinding = 1 };
typedef FillMode GpFillMode;
// The numbers are not a quality scale: None (3) lies between HighQuality (2) and AntiAlias (4).
// Compare by name, as OpenCanvas does, not with less-than.
enum SmoothingMode {
    SmoothingModeInvalid = -1,
    SmoothingModeDefault = 0,
    SmoothingModeHighSpeed = 1,
    SmoothingModeHighQuality = 2,
    SmoothingModeNone = 3,
    SmoothingModeAntiAlias = 4,
    SmoothingModeAntiAlias8x8 = 5,
};
// OpenCanvas treats HighQuality and Half alike and turns the half-pixel offset on for both; the
// remaining values leave it off.
enum PixelOffsetMode {
    PixelOffsetModeInvalid = -1,
    PixelOffsetModeDefault = 0,
    PixelOffsetModeHighSpeed = 1,
    PixelOffsetModeHighQuality = 2,
    PixelOffsetModeNone = 3,
    PixelOffsetModeHalf = 4,
};
// SourceOver blends by alpha with what is there; SourceCopy replaces it, alpha included, so
// drawing with a transparent colour erases.
enum CompositingMode { CompositingModeSourceOver = 0, CompositingModeSourceCopy = 1 };
enum CompositingQuality {
    CompositingQualityInvalid = -1,
    CompositingQualityDefault = 0,
    CompositingQualityHighSpeed = 1,
    CompositingQualityHighQuality = 2,
    CompositingQualityGammaCorrected = 3,
    CompositingQualityAssumeLinear = 4,
};
enum InterpolationMode {
    InterpolationModeInvalid = -1,
    InterpolationModeDefault = 0,
    InterpolationModeLowQuality = 1,
    InterpolationModeHighQuality = 2,
    InterpolationModeBilinear = 3,
    InterpolationModeBicubic = 4,
    InterpolationModeNearestNeighbor = 5,
    InterpolationModeHighQualityBilinear = 6,
    InterpolationModeHighQualityBicubic = 7,
};
enum TextRenderingHint {
    TextRenderingHintSystemDefault = 0,
    TextRenderingHintSingleBitPerPixelGridFit = 1,
    TextRenderingHintSingleBitPerPixel = 2,
    TextRenderingHintAntiAliasGridFit = 3,
    TextRenderingHintAntiAlias = 4,
    TextRenderingHintClearTypeGridFit = 5,
};
// Prepend applies the new step before the existing matrix, append after it. With a matrix that
// doubles, translating by 10 takes x = 1 to (1 + 10) * 2 = 22 when prepended and to 1 * 2 + 10 =
// 12 when appended.
enum MatrixOrder { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };
// The current area is the first operand and the new one the second. The last two modes are easily
// swapped: Exclude keeps the current area minus the new one, Complement the new area minus the
// current one.
enum CombineMode {
    CombineModeReplace = 0,
    CombineModeIntersect = 1,
    CombineModeUnion = 2,
    CombineModeXor = 3,
    CombineModeExclude = 4,
    CombineModeComplement = 5,
};
// Says what lies beyond one gradient run or image tile. Clamp paints nothing there, Tile repeats,
// and PaintOf maps the three flip modes to the same mirrored extension.
enum WrapMode { WrapModeTile = 0, WrapModeTileFlipX = 1, WrapModeTileFlipY = 2, WrapModeTileFlipXY = 3, WrapModeClamp = 4 };
enum LinearGradientMode {
    LinearGradientModeHorizontal = 0,
    LinearGradientModeVertical = 1,
    LinearGradientModeForwardDiagonal = 2,
    LinearGradientModeBackwardDiagonal = 3,
};
// PaintOf switches on this value to choose which of a brush's fields to read, so a brush's type
// and its filled-in fields must agree.
enum BrushType {
    BrushTypeSolidColor = 0,
    BrushTypeHatchFill = 1,
    BrushTypeTextureFill = 2,
    BrushTypePathGradient = 3,
    BrushTypeLinearGradient = 4,
};
// The named styles have fixed patterns in StrokeOf; Custom takes the pen's own array instead.
enum DashStyle { DashStyleSolid = 0, DashStyleDash = 1, DashStyleDot = 2, DashStyleDashDot = 3, DashStyleDashDotDot = 4, DashStyleCustom = 5 };
// There is no 1 because the values match those of LineCap: round is 2 and triangle 3 in both.
// StrokeOf relies on this when it puts both through one switch, so a new value must agree with
// LineCap too.
enum DashCap { DashCapFlat = 0, DashCapRound = 2, DashCapTriangle = 3 };
// Plain caps are small numbers and anchors, which are wider than the line, start at 0x10. NoAnchor
// and Custom have no case in StrokeOf and are drawn flat.
enum LineCap {
    LineCapFlat = 0,
    LineCapSquare = 1,
    LineCapRound = 2,
    LineCapTriangle = 3,
    LineCapNoAnchor = 0x10,
    LineCapSquareAnchor = 0x11,
    LineCapRoundAnchor = 0x12,
    LineCapDiamondAnchor = 0x13,
    LineCapArrowAnchor = 0x14,
    LineCapCustom = 0xff,
};
// StrokeOf has cases for round and bevel; both miter values become the same miter join.
enum LineJoin { LineJoinMiter = 0, LineJoinBevel = 1, LineJoinRound = 2, LineJoinMiterClipped = 3 };
enum PenAlignment { PenAlignmentCenter = 0, PenAlignmentInset = 1 };
// Bits to be combined, which is why the font calls take the style as an INT: bold and underlined
// is 1 | 4 = 5, a value with no name here.
enum FontStyle {
    FontStyleRegular = 0,
    FontStyleBold = 1,
    FontStyleItalic = 2,
    FontStyleBoldItalic = 3,
    FontStyleUnderline = 4,
    FontStyleStrikeout = 8,
};
enum StringAlignment { StringAlignmentNear = 0, StringAlignmentCenter = 1, StringAlignmentFar = 2 };
// Independent bits passed as an INT: no wrapping and no clipping together are 0x1000 | 0x4000 =
// 0x5000.
enum StringFormatFlags {
    StringFormatFlagsDirectionRightToLeft = 0x0001,
    StringFormatFlagsDirectionVertical = 0x0002,
    StringFormatFlagsNoFitBlackBox = 0x0004,
    StringFormatFlagsDisplayFormatControl = 0x0020,
    StringFormatFlagsNoFontFallback = 0x0400,
    StringFormatFlagsMeasureTrailingSpaces = 0x0800,
    StringFormatFlagsNoWrap = 0x1000,
    StringFormatFlagsLineLimit = 0x2000,
    StringFormatFlagsNoClip = 0x4000,
};
enum StringTrimming {
    StringTrimmingNone = 0,
    StringTrimmingCharacter = 1,
    StringTrimmingWord = 2,
    StringTrimmingEllipsisCharacter = 3,
    StringTrimmingEllipsisWord = 4,
    StringTrimmingEllipsisPath = 5,
};
enum ColorAdjustType {
    ColorAdjustTypeDefault = 0,
    ColorAdjustTypeBitmap = 1,
    ColorAdjustTypeBrush = 2,
    ColorAdjustTypePen = 3,
    ColorAdjustTypeText = 4,
};
enum ColorMatrixFlags { ColorMatrixFlagsDefault = 0, ColorMatrixFlagsSkipGrays = 1, ColorMatrixFlagsAltGray = 2 };
// Bits for the flags argument of GdipBitmapLockBits; reading and writing together is 1 | 2 = 3.
enum ImageLockMode { ImageLockModeRead = 1, ImageLockModeWrite = 2, ImageLockModeUserInputBuf = 4 };
// The low three bits of a type byte give the kind of point and the higher bits are flags on top.
// 0x81 is a line point that also closes its figure, so mask with 0x07 before comparing kinds. A
// Bezier curve takes three points in a row of kind 3: two controls and the end.
enum PathPointType {
    PathPointTypeStart = 0,
    PathPointTypeLine = 1,
    PathPointTypeBezier = 3,
    PathPointTypePathTypeMask = 0x07,
    PathPointTypeDashMode = 0x10,
    PathPointTypePathMarker = 0x20,
    PathPointTypeCloseSubpath = 0x80,
};

// Bits 8 to 15 of these constants hold the bits per pixel: 0x18 is 24 here and 0x20 is 32 in the
// three below.
constexpr PixelFormat PixelFormat24bppRGB = 0x00021808;
constexpr PixelFormat PixelFormat32bppRGB = 0x00022009;
// Colour channels are stored straight, independent of alpha; in the PARGB format below they are
// already multiplied by it. Half-transparent white is 0x80FFFFFF here and 0x80808080 there.
constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;
constexpr PixelFormat PixelFormat32bppPARGB = 0x000E200B;

struct PointF {
    REAL X = 0;
    REAL Y = 0;
};
struct Point {
    INT X = 0;
    INT Y = 0;
};
struct SizeF {
    REAL Width = 0;
    REAL Height = 0;
};
// Holds a size and not a far corner, unlike the GDI's RECT: {10, 20, 30, 40} spans x from 10 to 40
// and y from 20 to 60.
struct RectF {
    REAL X = 0;
    REAL Y = 0;
    REAL Width = 0;
    REAL Height = 0;
};
struct Rect {
    INT X = 0;
    INT Y = 0;
    INT Width = 0;
    INT Height = 0;
};
typedef PointF GpPointF;
typedef Point GpPoint;
typedef RectF GpRectF;
typedef Rect GpRect;

// Indexed as m[input][output]. The inputs are red, green, blue, alpha and a constant 1, so row 4
// holds offsets; the outputs are in the same order and Adjusted uses the first four columns. The
// identity matrix leaves a colour as it is.
struct ColorMatrix {
    REAL m[5][5];
};

// Describes locked pixels between GdipBitmapLockBits and GdipBitmapUnlockBits; the same structure
// goes to both calls.
struct BitmapData {
    UINT Width;
    UINT Height;
    // Bytes from one row to the next, not pixels, and signed because rows may run upwards in
    // memory. Row y begins at Scan0 + y * Stride, calculated on a byte pointer.
    INT Stride;
    ::Gdiplus::PixelFormat PixelFormat;
    void* Scan0;
    UINT_PTR Reserved;
};

// Its token is separate from the one GdiplusStartup returns: it goes to NotificationUnhookProc and
// not to GdiplusShutdown.
typedef Status(WINAPI* NotificationHookProc)(ULONG_PTR* token);
typedef void(WINAPI* NotificationUnhookProc)(ULONG_PTR token);
typedef void(WINAPI* DebugEventProc)(int level, CHAR* message);

// The member defaults make a usable request: version 1, which is the one GdiplusStartup accepts,
// and a background thread that is not suppressed, so no output structure is needed.
struct GdiplusStartupInput {
    UINT32 GdiplusVersion = 1;
    DebugEventProc DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = FALSE;
    BOOL SuppressExternalCodecs = FALSE;
};

// Has no defaults and is written only when SuppressBackgroundThread was set, so do not read the
// two pointers otherwise.
struct GdiplusStartupOutput {
    NotificationHookProc NotificationHook;
    NotificationUnhookProc NotificationUnhook;
};

// Call it before creating objects, and check for Ok before using the token. Each success must be
// matched by one GdiplusShutdown.
Status WINAPI GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
// Delete your objects before the last matching call; their handles find nothing afterwards.
void WINAPI GdiplusShutdown(ULONG_PTR token);

// Opaque object types of the flat API.
struct GpGraphics;
// These types are left undefined on purpose. A pointer to one carries the number made by Register
// and not an address, so it may be stored and compared but never dereferenced.
struct GpBrush;
// No inheritance is declared among these types, so a GpSolidFill* needs an explicit cast to be
// passed as a GpBrush*, for example to GdipDeleteBrush.
struct GpSolidFill;
struct GpLineGradient;
struct GpPathGradient;
struct GpTexture;
struct GpPen;
struct GpPath;
struct GpRegion;
struct GpMatrix;
struct GpFont;
struct GpFontFamily;
struct GpFontCollection;
struct GpStringFormat;
struct GpImage;
// Cast to GpImage* for the calls that take any image, among them GdipDisposeImage, which also
// releases bitmaps.
struct GpBitmap;
struct GpImageAttributes;
typedef Status GpStatus;
// Receives the callbackData given to the draw call; returning TRUE asks for the drawing to be
// abandoned.
typedef BOOL(WINAPI* DrawImageAbort)(void*);
#define GDIPCONST const

}  // namespace Gdiplus

namespace Gdiplus::DllExports {

// ---- graphics ----
GpStatus WINAPI GdipCreateFromHDC(HDC hdc, GpGraphics** graphics);
// The graphics refers to the image by handle, and Target looks it up each time a canvas is opened.
// Delete the graphics before the image, or it has nothing left to draw on.
GpStatus WINAPI GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics);
GpStatus WINAPI GdipDeleteGraphics(GpGraphics* graphics);
GpStatus WINAPI GdipGraphicsClear(GpGraphics* graphics, ARGB color);
GpStatus WINAPI GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode mode);
GpStatus WINAPI GdipGetSmoothingMode(GpGraphics* graphics, SmoothingMode* mode);
GpStatus WINAPI GdipSetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode mode);
GpStatus WINAPI GdipGetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode* mode);
GpStatus WINAPI GdipSetCompositingMode(GpGraphics* graphics, CompositingMode mode);
GpStatus WINAPI GdipGetCompositingMode(GpGraphics* graphics, CompositingMode* mode);
GpStatus WINAPI GdipSetCompositingQuality(GpGraphics* graphics, CompositingQuality quality);
GpStatus WINAPI GdipSetInterpolationMode(GpGraphics* graphics, InterpolationMode mode);
GpStatus WINAPI GdipGetInterpolationMode(GpGraphics* graphics, InterpolationMode* mode);
GpStatus WINAPI GdipSetTextRenderingHint(GpGraphics* graphics, TextRenderingHint hint);
GpStatus WINAPI GdipGetTextRenderingHint(GpGraphics* graphics, TextRenderingHint* hint);
GpStatus WINAPI GdipSetPageUnit(GpGraphics* graphics, GpUnit unit);
GpStatus WINAPI GdipGetPageUnit(GpGraphics* graphics, GpUnit* unit);
// Multiplies the factor of the page unit, so the two settings combine; a scale of 1 leaves the
// unit as it is.
GpStatus WINAPI GdipSetPageScale(GpGraphics* graphics, REAL scale);
GpStatus WINAPI GdipGetPageScale(GpGraphics* graphics, REAL* scale);
GpStatus WINAPI GdipGetDpiX(GpGraphics* graphics, REAL* dpi);
GpStatus WINAPI GdipGetDpiY(GpGraphics* graphics, REAL* dpi);
GpStatus WINAPI GdipSetWorldTransform(GpGraphics* graphics, GpMatrix* matrix);
// Writes into a matrix the caller has already created; the single pointer shows that no new object
// is made. GdipGetClip treats its region the same way.
GpStatus WINAPI GdipGetWorldTransform(GpGraphics* graphics, GpMatrix* matrix);
GpStatus WINAPI GdipResetWorldTransform(GpGraphics* graphics);
GpStatus WINAPI GdipMultiplyWorldTransform(GpGraphics* graphics, GDIPCONST GpMatrix* matrix, MatrixOrder order);
GpStatus WINAPI GdipTranslateWorldTransform(GpGraphics* graphics, REAL dx, REAL dy, MatrixOrder order);
GpStatus WINAPI GdipScaleWorldTransform(GpGraphics* graphics, REAL sx, REAL sy, MatrixOrder order);
// The angle is in degrees, and positive values turn clockwise on screen because y grows downwards.
GpStatus WINAPI GdipRotateWorldTransform(GpGraphics* graphics, REAL angle, MatrixOrder order);
GpStatus WINAPI GdipSetClipRect(GpGraphics* graphics, REAL x, REAL y, REAL width, REAL height, CombineMode mode);
GpStatus WINAPI GdipSetClipPath(GpGraphics* graphics, GpPath* path, CombineMode mode);
GpStatus WINAPI GdipSetClipRegion(GpGraphics* graphics, GpRegion* region, CombineMode mode);
// Makes the clip infinite, which OpenCanvas passes on as no clip; that differs from an empty clip,
// which hides everything.
GpStatus WINAPI GdipResetClip(GpGraphics* graphics);
GpStatus WINAPI GdipGetClip(GpGraphics* graphics, GpRegion* region);
GpStatus WINAPI GdipGetClipBounds(GpGraphics* graphics, GpRectF* rect);
GpStatus WINAPI GdipIsClipEmpty(GpGraphics* graphics, BOOL* empty);
// Saves and restores nest: restoring an earlier state also drops those saved after it, so their
// values must not be used again.
GpStatus WINAPI GdipSaveGraphics(GpGraphics* graphics, GraphicsState* state);
GpStatus WINAPI GdipRestoreGraphics(GpGraphics* graphics, GraphicsState state);

GpStatus WINAPI GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
GpStatus WINAPI GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2);
// Joins neighbouring points and leaves the figure open: four points give three segments, where
// GdipDrawPolygon adds a fourth back to the start.
GpStatus WINAPI GdipDrawLines(GpGraphics* graphics, GpPen* pen, GDIPCONST GpPointF* points, INT count);
GpStatus WINAPI GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height);
GpStatus WINAPI GdipDrawRectangleI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height);
GpStatus WINAPI GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
GpStatus WINAPI GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height);
GpStatus WINAPI GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height);
GpStatus WINAPI GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
// The arc is part of the ellipse that fits the rectangle. Angles are in degrees clockwise from the
// x axis, and the second is a sweep, not an end angle: start 90 with sweep 90 ends at 180.
GpStatus WINAPI GdipDrawArc(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height,
                            REAL startAngle, REAL sweepAngle);
GpStatus WINAPI GdipDrawPie(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height,
                            REAL startAngle, REAL sweepAngle);
GpStatus WINAPI GdipFillPie(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height,
                            REAL startAngle, REAL sweepAngle);
// The first and last pairs are the ends of the curve; the two between are control points that it
// usually does not touch.
GpStatus WINAPI GdipDrawBezier(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3,
                               REAL x4, REAL y4);
GpStatus WINAPI GdipDrawPolygon(GpGraphics* graphics, GpPen* pen, GDIPCONST GpPointF* points, INT count);
// The fill mode is given here because bare points carry none; GdipFillPath takes it from the path
// instead.
GpStatus WINAPI GdipFillPolygon(GpGraphics* graphics, GpBrush* brush, GDIPCONST GpPointF* points, INT count,
                                GpFillMode fillMode);
GpStatus WINAPI GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path);
GpStatus WINAPI GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path);
GpStatus WINAPI GdipFillRegion(GpGraphics* graphics, GpBrush* brush, GpRegion* region);

// ---- brushes ----
GpStatus WINAPI GdipCreateSolidFill(ARGB color, GpSolidFill** brush);
GpStatus WINAPI GdipSetSolidFillColor(GpSolidFill* brush, ARGB color);
GpStatus WINAPI GdipGetSolidFillColor(GpSolidFill* brush, ARGB* color);
// The clone has a handle of its own and must be deleted separately from the source.
GpStatus WINAPI GdipCloneBrush(GpBrush* brush, GpBrush** clone);
GpStatus WINAPI GdipDeleteBrush(GpBrush* brush);
GpStatus WINAPI GdipGetBrushType(GpBrush* brush, BrushType* type);
// The two points set the direction and length of one gradient run, with color1 at the first and
// color2 at the second; wrapMode governs what lies beyond them.
GpStatus WINAPI GdipCreateLineBrush(GDIPCONST GpPointF* point1, GDIPCONST GpPointF* point2, ARGB color1, ARGB color2,
                                    WrapMode wrapMode, GpLineGradient** brush);
GpStatus WINAPI GdipCreateLineBrushFromRect(GDIPCONST GpRectF* rect, ARGB color1, ARGB color2, LinearGradientMode mode,
                                            WrapMode wrapMode, GpLineGradient** brush);
// Both arrays hold count entries and match by index, with positions rising from 0 to 1. While
// presets are set, StopsOf uses neither the two line colours nor the blend factors.
GpStatus WINAPI GdipSetLinePresetBlend(GpLineGradient* brush, GDIPCONST ARGB* colors, GDIPCONST REAL* positions,
                                       INT count);
// A factor says how far the colour has moved from the first to the second: 0 is all color1, 1 all
// color2 and 0.25 a quarter of the way.
GpStatus WINAPI GdipSetLineBlend(GpLineGradient* brush, GDIPCONST REAL* factors, GDIPCONST REAL* positions, INT count);
GpStatus WINAPI GdipSetLineColors(GpLineGradient* brush, ARGB color1, ARGB color2);
// Writes two colours, so the caller's array needs room for both.
GpStatus WINAPI GdipGetLineColors(GpLineGradient* brush, ARGB* colors);
GpStatus WINAPI GdipGetLineRect(GpLineGradient* brush, GpRectF* rect);
GpStatus WINAPI GdipSetLineWrapMode(GpLineGradient* brush, WrapMode wrapMode);
GpStatus WINAPI GdipGetLineWrapMode(GpLineGradient* brush, WrapMode* wrapMode);
GpStatus WINAPI GdipSetLineTransform(GpLineGradient* brush, GDIPCONST GpMatrix* matrix);
GpStatus WINAPI GdipGetLineTransform(GpLineGradient* brush, GpMatrix* matrix);
GpStatus WINAPI GdipResetLineTransform(GpLineGradient* brush);
GpStatus WINAPI GdipMultiplyLineTransform(GpLineGradient* brush, GDIPCONST GpMatrix* matrix, MatrixOrder order);
GpStatus WINAPI GdipTranslateLineTransform(GpLineGradient* brush, REAL dx, REAL dy, MatrixOrder order);
GpStatus WINAPI GdipScaleLineTransform(GpLineGradient* brush, REAL sx, REAL sy, MatrixOrder order);
GpStatus WINAPI GdipRotateLineTransform(GpLineGradient* brush, REAL angle, MatrixOrder order);
GpStatus WINAPI GdipCreatePathGradientFromPath(GDIPCONST GpPath* path, GpPathGradient** brush);
GpStatus WINAPI GdipCreatePathGradient(GDIPCONST GpPointF* points, INT count, WrapMode wrapMode,
                                       GpPathGradient** brush);
GpStatus WINAPI GdipSetPathGradientCenterColor(GpPathGradient* brush, ARGB color);
GpStatus WINAPI GdipGetPathGradientCenterColor(GpPathGradient* brush, ARGB* color);
// One colour belongs to each outline point, and AddMesh repeats the last for points left over: two
// colours on a five-point outline colour the first point with one and the other four with the
// second.
GpStatus WINAPI GdipSetPathGradientSurroundColorsWithCount(GpPathGradient* brush, GDIPCONST ARGB* colors, INT* count);
GpStatus WINAPI GdipSetPathGradientCenterPoint(GpPathGradient* brush, GDIPCONST GpPointF* point);
GpStatus WINAPI GdipGetPathGradientCenterPoint(GpPathGradient* brush, GpPointF* point);
GpStatus WINAPI GdipSetPathGradientPresetBlend(GpPathGradient* brush, GDIPCONST ARGB* colors,
                                               GDIPCONST REAL* positions, INT count);
GpStatus WINAPI GdipSetPathGradientWrapMode(GpPathGradient* brush, WrapMode wrapMode);
GpStatus WINAPI GdipSetPathGradientTransform(GpPathGradient* brush, GpMatrix* matrix);
GpStatus WINAPI GdipGetPathGradientTransform(GpPathGradient* brush, GpMatrix* matrix);
GpStatus WINAPI GdipTranslatePathGradientTransform(GpPathGradient* brush, REAL dx, REAL dy, MatrixOrder order);
GpStatus WINAPI GdipScalePathGradientTransform(GpPathGradient* brush, REAL sx, REAL sy, MatrixOrder order);
GpStatus WINAPI GdipCreateTexture(GpImage* image, WrapMode wrapMode, GpTexture** texture);
// The rectangle picks the part of the image that becomes the tile, and the attributes can recolour
// it.
GpStatus WINAPI GdipCreateTextureIA(GpImage* image, GDIPCONST GpImageAttributes* attributes, REAL x, REAL y,
                                    REAL width, REAL height, GpTexture** texture);
GpStatus WINAPI GdipSetTextureWrapMode(GpTexture* brush, WrapMode wrapMode);
GpStatus WINAPI GdipGetTextureWrapMode(GpTexture* brush, WrapMode* wrapMode);
GpStatus WINAPI GdipSetTextureTransform(GpTexture* brush, GDIPCONST GpMatrix* matrix);
GpStatus WINAPI GdipGetTextureTransform(GpTexture* brush, GpMatrix* matrix);
GpStatus WINAPI GdipResetTextureTransform(GpTexture* brush);
GpStatus WINAPI GdipTranslateTextureTransform(GpTexture* brush, REAL dx, REAL dy, MatrixOrder order);
GpStatus WINAPI GdipScaleTextureTransform(GpTexture* brush, REAL sx, REAL sy, MatrixOrder order);

// ---- pens ----
GpStatus WINAPI GdipCreatePen1(ARGB color, REAL width, GpUnit unit, GpPen** pen);
GpStatus WINAPI GdipCreatePen2(GpBrush* brush, REAL width, GpUnit unit, GpPen** pen);
GpStatus WINAPI GdipClonePen(GpPen* pen, GpPen** clone);
GpStatus WINAPI GdipDeletePen(GpPen* pen);
GpStatus WINAPI GdipSetPenWidth(GpPen* pen, REAL width);
GpStatus WINAPI GdipGetPenWidth(GpPen* pen, REAL* width);
GpStatus WINAPI GdipSetPenColor(GpPen* pen, ARGB color);
GpStatus WINAPI GdipSetPenBrushFill(GpPen* pen, GpBrush* brush);
GpStatus WINAPI GdipSetPenDashStyle(GpPen* pen, DashStyle style);
GpStatus WINAPI GdipGetPenDashStyle(GpPen* pen, DashStyle* style);
// Alternates drawn lengths and gaps, so {4, 2} is 4 on and 2 off. StrokeOf reads this array only
// while the dash style is Custom.
GpStatus WINAPI GdipSetPenDashArray(GpPen* pen, GDIPCONST REAL* dashes, INT count);
GpStatus WINAPI GdipSetPenDashCap197819(GpPen* pen, DashCap cap);
GpStatus WINAPI GdipSetPenDashOffset(GpPen* pen, REAL offset);
GpStatus WINAPI GdipSetPenStartCap(GpPen* pen, LineCap cap);
GpStatus WINAPI GdipSetPenEndCap(GpPen* pen, LineCap cap);
// Sets all three caps in one call; the last has its own enum because dashes accept fewer shapes.
GpStatus WINAPI GdipSetPenLineCap197819(GpPen* pen, LineCap startCap, LineCap endCap, DashCap dashCap);
GpStatus WINAPI GdipSetPenLineJoin(GpPen* pen, LineJoin join);
GpStatus WINAPI GdipSetPenMiterLimit(GpPen* pen, REAL limit);
GpStatus WINAPI GdipSetPenMode(GpPen* pen, PenAlignment alignment);
GpStatus WINAPI GdipGetPenStartCap(GpPen* pen, LineCap* cap);
GpStatus WINAPI GdipGetPenEndCap(GpPen* pen, LineCap* cap);
GpStatus WINAPI GdipGetPenDashCap197819(GpPen* pen, DashCap* cap);
GpStatus WINAPI GdipGetPenLineJoin(GpPen* pen, LineJoin* join);
GpStatus WINAPI GdipGetPenMiterLimit(GpPen* pen, REAL* limit);
GpStatus WINAPI GdipGetPenDashOffset(GpPen* pen, REAL* offset);

// ---- paths ----
GpStatus WINAPI GdipCreatePath(GpFillMode fillMode, GpPath** path);
GpStatus WINAPI GdipCreatePath2(GDIPCONST GpPointF* points, GDIPCONST BYTE* types, INT count, GpFillMode fillMode,
                                GpPath** path);
GpStatus WINAPI GdipClonePath(GpPath* path, GpPath** clone);
GpStatus WINAPI GdipDeletePath(GpPath* path);
GpStatus WINAPI GdipResetPath(GpPath* path);
// Ask for this first to size the arrays for GdipGetPathTypes and GdipGetPathPoints, which hold one
// entry per point and match by index.
GpStatus WINAPI GdipGetPointCount(GpPath* path, INT* count);
GpStatus WINAPI GdipGetPathTypes(GpPath* path, BYTE* types, INT count);
GpStatus WINAPI GdipGetPathPoints(GpPath* path, GpPointF* points, INT count);
GpStatus WINAPI GdipGetPathFillMode(GpPath* path, GpFillMode* fillMode);
GpStatus WINAPI GdipSetPathFillMode(GpPath* path, GpFillMode fillMode);
// Begins a new figure and leaves the current one open, so the next line added is not joined to the
// last point.
GpStatus WINAPI GdipStartPathFigure(GpPath* path);
// Closes just the current figure; the plural call below closes all those still open.
GpStatus WINAPI GdipClosePathFigure(GpPath* path);
GpStatus WINAPI GdipClosePathFigures(GpPath* path);
GpStatus WINAPI GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2);
GpStatus WINAPI GdipAddPathLine2(GpPath* path, GDIPCONST GpPointF* points, INT count);
GpStatus WINAPI GdipAddPathArc(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                               REAL sweepAngle);
GpStatus WINAPI GdipAddPathBezier(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4,
                                  REAL y4);
// Curves share their end points, so the count is three per curve plus one: 7 points make two
// curves.
GpStatus WINAPI GdipAddPathBeziers(GpPath* path, GDIPCONST GpPointF* points, INT count);
GpStatus WINAPI GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height);
GpStatus WINAPI GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width, REAL height);
GpStatus WINAPI GdipAddPathPie(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                               REAL sweepAngle);
GpStatus WINAPI GdipAddPathPolygon(GpPath* path, GDIPCONST GpPointF* points, INT count);
GpStatus WINAPI GdipAddPathPath(GpPath* path, GDIPCONST GpPath* addingPath, BOOL connect);
GpStatus WINAPI GdipTransformPath(GpPath* path, GpMatrix* matrix);
// Replaces curves by short lines, after applying the matrix if there is one. Flatness is the
// largest allowed distance from the true curve, so a smaller value gives more points.
GpStatus WINAPI GdipFlattenPath(GpPath* path, GpMatrix* matrix, REAL flatness);
GpStatus WINAPI GdipGetPathWorldBounds(GpPath* path, GpRectF* bounds, GDIPCONST GpMatrix* matrix,
                                       GDIPCONST GpPen* pen);
GpStatus WINAPI GdipIsVisiblePathPoint(GpPath* path, REAL x, REAL y, GpGraphics* graphics, BOOL* result);

// ---- regions ----
GpStatus WINAPI GdipCreateRegion(GpRegion** region);
GpStatus WINAPI GdipCreateRegionRect(GDIPCONST GpRectF* rect, GpRegion** region);
GpStatus WINAPI GdipCreateRegionPath(GpPath* path, GpRegion** region);
GpStatus WINAPI GdipCloneRegion(GpRegion* region, GpRegion** clone);
GpStatus WINAPI GdipDeleteRegion(GpRegion* region);
// An infinite region covers the whole plane and an empty one covers nothing; intersecting with the
// first changes nothing, with the second leaves nothing.
GpStatus WINAPI GdipSetInfinite(GpRegion* region);
GpStatus WINAPI GdipSetEmpty(GpRegion* region);
GpStatus WINAPI GdipCombineRegionRect(GpRegion* region, GDIPCONST GpRectF* rect, CombineMode mode);
GpStatus WINAPI GdipCombineRegionPath(GpRegion* region, GpPath* path, CombineMode mode);
GpStatus WINAPI GdipCombineRegionRegion(GpRegion* region, GpRegion* other, CombineMode mode);
GpStatus WINAPI GdipTranslateRegion(GpRegion* region, REAL dx, REAL dy);
GpStatus WINAPI GdipTransformRegion(GpRegion* region, GpMatrix* matrix);
GpStatus WINAPI GdipGetRegionBounds(GpRegion* region, GpGraphics* graphics, GpRectF* rect);
GpStatus WINAPI GdipIsEmptyRegion(GpRegion* region, GpGraphics* graphics, BOOL* result);
GpStatus WINAPI GdipIsInfiniteRegion(GpRegion* region, GpGraphics* graphics, BOOL* result);
GpStatus WINAPI GdipIsVisibleRegionPoint(GpRegion* region, REAL x, REAL y, GpGraphics* graphics, BOOL* result);
// The result is a GDI object and not a handle of this API, so the caller frees it with
// DeleteObject.
GpStatus WINAPI GdipGetRegionHRgn(GpRegion* region, GpGraphics* graphics, HRGN* hRgn);

// ---- matrices ----
GpStatus WINAPI GdipCreateMatrix(GpMatrix** matrix);
// A point maps to x * m11 + y * m21 + dx and x * m12 + y * m22 + dy. With 2, 0, 0, 3, 10, 20 the
// point (1, 1) goes to (12, 23).
GpStatus WINAPI GdipCreateMatrix2(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy, GpMatrix** matrix);
GpStatus WINAPI GdipCloneMatrix(GpMatrix* matrix, GpMatrix** clone);
GpStatus WINAPI GdipDeleteMatrix(GpMatrix* matrix);
GpStatus WINAPI GdipSetMatrixElements(GpMatrix* matrix, REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy);
// Writes six values in the argument order of GdipCreateMatrix2, so the array needs room for six.
GpStatus WINAPI GdipGetMatrixElements(GDIPCONST GpMatrix* matrix, REAL* elements);
GpStatus WINAPI GdipMultiplyMatrix(GpMatrix* matrix, GpMatrix* other, MatrixOrder order);
GpStatus WINAPI GdipTranslateMatrix(GpMatrix* matrix, REAL dx, REAL dy, MatrixOrder order);
GpStatus WINAPI GdipScaleMatrix(GpMatrix* matrix, REAL sx, REAL sy, MatrixOrder order);
GpStatus WINAPI GdipRotateMatrix(GpMatrix* matrix, REAL angle, MatrixOrder order);
GpStatus WINAPI GdipShearMatrix(GpMatrix* matrix, REAL sx, REAL sy, MatrixOrder order);
// A matrix that flattens the plane, such as one with a zero scale, has no inverse;
// GdipIsMatrixInvertible tells beforehand.
GpStatus WINAPI GdipInvertMatrix(GpMatrix* matrix);
// Overwrites the points in place, so keep a copy if the originals are still needed.
GpStatus WINAPI GdipTransformMatrixPoints(GpMatrix* matrix, GpPointF* points, INT count);
GpStatus WINAPI GdipIsMatrixIdentity(GDIPCONST GpMatrix* matrix, BOOL* result);
GpStatus WINAPI GdipIsMatrixInvertible(GDIPCONST GpMatrix* matrix, BOOL* result);

// ---- fonts and text ----
GpStatus WINAPI GdipCreateFontFamilyFromName(GDIPCONST WCHAR* name, GpFontCollection* collection,
                                             GpFontFamily** family);
GpStatus WINAPI GdipGetGenericFontFamilySansSerif(GpFontFamily** family);
GpStatus WINAPI GdipGetGenericFontFamilySerif(GpFontFamily** family);
GpStatus WINAPI GdipGetGenericFontFamilyMonospace(GpFontFamily** family);
GpStatus WINAPI GdipCloneFontFamily(GpFontFamily* family, GpFontFamily** clone);
GpStatus WINAPI GdipDeleteFontFamily(GpFontFamily* family);
// No buffer length is passed, so the caller must provide room for the longest name; the GDI's
// LF_FACESIZE of 32 characters is the usual size.
GpStatus WINAPI GdipGetFamilyName(GDIPCONST GpFontFamily* family, WCHAR* name, LANGID language);
GpStatus WINAPI GdipIsStyleAvailable(GDIPCONST GpFontFamily* family, INT style, BOOL* available);
// This and the three metrics below are in the font's design units. Multiply by size / em height to
// convert: ascent 1854 with em 2048 at size 16 is about 14.5.
GpStatus WINAPI GdipGetEmHeight(GDIPCONST GpFontFamily* family, INT style, UINT16* height);
GpStatus WINAPI GdipGetCellAscent(GDIPCONST GpFontFamily* family, INT style, UINT16* ascent);
GpStatus WINAPI GdipGetCellDescent(GDIPCONST GpFontFamily* family, INT style, UINT16* descent);
GpStatus WINAPI GdipGetLineSpacing(GDIPCONST GpFontFamily* family, INT style, UINT16* spacing);
// The size is measured in the unit given here, so 12 means different heights in points and in
// pixels.
GpStatus WINAPI GdipCreateFont(GDIPCONST GpFontFamily* family, REAL size, INT style, Unit unit, GpFont** font);
GpStatus WINAPI GdipCloneFont(GpFont* font, GpFont** clone);
GpStatus WINAPI GdipDeleteFont(GpFont* font);
GpStatus WINAPI GdipGetFontSize(GpFont* font, REAL* size);
GpStatus WINAPI GdipGetFontStyle(GpFont* font, INT* style);
GpStatus WINAPI GdipGetFontUnit(GpFont* font, Unit* unit);
GpStatus WINAPI GdipGetFamily(GpFont* font, GpFontFamily** family);
GpStatus WINAPI GdipGetFontHeight(GDIPCONST GpFont* font, GDIPCONST GpGraphics* graphics, REAL* height);
GpStatus WINAPI GdipCreateStringFormat(INT flags, LANGID language, GpStringFormat** format);
GpStatus WINAPI GdipStringFormatGetGenericDefault(GpStringFormat** format);
GpStatus WINAPI GdipStringFormatGetGenericTypographic(GpStringFormat** format);
GpStatus WINAPI GdipCloneStringFormat(GDIPCONST GpStringFormat* format, GpStringFormat** clone);
GpStatus WINAPI GdipDeleteStringFormat(GpStringFormat* format);
GpStatus WINAPI GdipSetStringFormatFlags(GpStringFormat* format, INT flags);
GpStatus WINAPI GdipGetStringFormatFlags(GDIPCONST GpStringFormat* format, INT* flags);
GpStatus WINAPI GdipSetStringFormatAlign(GpStringFormat* format, StringAlignment align);
GpStatus WINAPI GdipGetStringFormatAlign(GDIPCONST GpStringFormat* format, StringAlignment* align);
GpStatus WINAPI GdipSetStringFormatLineAlign(GpStringFormat* format, StringAlignment align);
GpStatus WINAPI GdipGetStringFormatLineAlign(GDIPCONST GpStringFormat* format, StringAlignment* align);
GpStatus WINAPI GdipSetStringFormatTrimming(GpStringFormat* format, StringTrimming trimming);
GpStatus WINAPI GdipGetStringFormatTrimming(GDIPCONST GpStringFormat* format, StringTrimming* trimming);
// length -1: up to the terminating NUL; any length stops at the first NUL within it.
GpStatus WINAPI GdipDrawString(GpGraphics* graphics, GDIPCONST WCHAR* text, INT length, GDIPCONST GpFont* font,
                               GDIPCONST RectF* layoutRect, GDIPCONST GpStringFormat* format,
                               GDIPCONST GpBrush* brush);
// Takes the same text, font, rectangle and format as GdipDrawString but only reports: the box used
// and how many characters and lines fitted.
GpStatus WINAPI GdipMeasureString(GpGraphics* graphics, GDIPCONST WCHAR* text, INT length, GDIPCONST GpFont* font,
                                  GDIPCONST RectF* layoutRect, GDIPCONST GpStringFormat* format, RectF* boundingBox,
                                  INT* codepointsFitted, INT* linesFilled);

// ---- images ----
GpStatus WINAPI GdipCreateBitmapFromFile(GDIPCONST WCHAR* filename, GpBitmap** bitmap);
GpStatus WINAPI GdipCreateBitmapFromHBITMAP(HBITMAP hbm, HPALETTE palette, GpBitmap** bitmap);
GpStatus WINAPI GdipCreateBitmapFromHICON(HICON icon, GpBitmap** bitmap);
// The stride is in bytes and rows are padded to a multiple of four: a 24-bit row of 5 pixels takes
// 15 bytes and has a stride of 16.
GpStatus WINAPI GdipCreateBitmapFromScan0(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0,
                                          GpBitmap** bitmap);
GpStatus WINAPI GdipCloneImage(GpImage* image, GpImage** clone);
GpStatus WINAPI GdipDisposeImage(GpImage* image);
GpStatus WINAPI GdipGetImageWidth(GpImage* image, UINT* width);
GpStatus WINAPI GdipGetImageHeight(GpImage* image, UINT* height);
GpStatus WINAPI GdipGetImagePixelFormat(GpImage* image, PixelFormat* format);
GpStatus WINAPI GdipBitmapLockBits(GpBitmap* bitmap, GDIPCONST GpRect* rect, UINT flags, PixelFormat format,
                                   BitmapData* data);
// Ends the lock and must be given the BitmapData that GdipBitmapLockBits filled in; do not use its
// Scan0 afterwards.
GpStatus WINAPI GdipBitmapUnlockBits(GpBitmap* bitmap, BitmapData* data);
GpStatus WINAPI GdipBitmapGetPixel(GpBitmap* bitmap, INT x, INT y, ARGB* color);
GpStatus WINAPI GdipBitmapSetPixel(GpBitmap* bitmap, INT x, INT y, ARGB color);
GpStatus WINAPI GdipCloneBitmapArea(REAL x, REAL y, REAL width, REAL height, PixelFormat format, GpBitmap* source,
                                    GpBitmap** clone);
GpStatus WINAPI GdipCloneBitmapAreaI(INT x, INT y, INT width, INT height, PixelFormat format, GpBitmap* source,
                                     GpBitmap** clone);
GpStatus WINAPI GdipCreateImageAttributes(GpImageAttributes** attributes);
GpStatus WINAPI GdipCloneImageAttributes(GDIPCONST GpImageAttributes* attributes, GpImageAttributes** clone);
GpStatus WINAPI GdipDisposeImageAttributes(GpImageAttributes* attributes);
GpStatus WINAPI GdipSetImageAttributesColorMatrix(GpImageAttributes* attributes, ColorAdjustType type, BOOL enable,
                                                  GDIPCONST ColorMatrix* colorMatrix,
                                                  GDIPCONST ColorMatrix* grayMatrix, ColorMatrixFlags flags);
GpStatus WINAPI GdipDrawImage(GpGraphics* graphics, GpImage* image, REAL x, REAL y);
GpStatus WINAPI GdipDrawImageRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL width, REAL height);
// Stretches the source rectangle over the destination one: a source 100 wide drawn 200 wide is
// doubled. srcUnit applies to the source rectangle alone; the destination follows the graphics'
// own transform.
GpStatus WINAPI GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, REAL dstx, REAL dsty, REAL dstwidth,
                                      REAL dstheight, REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight,
                                      GpUnit srcUnit, GDIPCONST GpImageAttributes* attributes,
                                      DrawImageAbort callback, VOID* callbackData);
GpStatus WINAPI GdipDrawImageRectRectI(GpGraphics* graphics, GpImage* image, INT dstx, INT dsty, INT dstwidth,
                                       INT dstheight, INT srcx, INT srcy, INT srcwidth, INT srcheight,
                                       GpUnit srcUnit, GDIPCONST GpImageAttributes* attributes,
                                       DrawImageAbort callback, VOID* callbackData);

}  // namespace Gdiplus::DllExports

using namespace Gdiplus::DllExports;
