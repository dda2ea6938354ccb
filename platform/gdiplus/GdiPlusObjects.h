// The objects behind the flat API's handles, and the handle table. Private
// to platform/gdiplus.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gdiplus/GdiPlusFlat.h"
#include "platform/vector/Canvas.h"
#include "platform/vector/Text.h"

namespace marlevo::gdi {
class Surface;
}

namespace marlevo::gdiplus {

using namespace Gdiplus;

enum class Kind : uint8_t { Graphics = 1, Brush, Pen, Path, Region, Matrix, Font, Family, Format, Image, Attributes };

struct Object {
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    Kind kind;
};

// Handles are serial numbers with the kind in the low bits: never reused, so
// a deleted object's handle finds nothing.
void* Register(std::unique_ptr<Object> object);
Object* Find(const void* handle, Kind kind);
bool Unregister(const void* handle, Kind kind);
bool IsStarted();

template <class T>
T* Get(const void* handle)
{
    return static_cast<T*>(Find(handle, T::kKind));
}

template <class Handle, class T>
Status Hand(std::unique_ptr<T> object, Handle** out)
{
    if (out == nullptr) return InvalidParameter;
    *out = static_cast<Handle*>(Register(std::move(object)));
    return *out == nullptr ? OutOfMemory : Ok;
}

struct MatrixObject : Object {
    static constexpr Kind kKind = Kind::Matrix;
    MatrixObject() : Object(kKind) {}
    vector::Matrix m;
};

struct PathObject : Object {
    static constexpr Kind kKind = Kind::Path;
    PathObject() : Object(kKind) {}
    vector::Path path;
};

// Filled polygons (rings and holes under the even-odd rule), or everything.
struct Area {
    bool infinite = true;
    std::vector<vector::Polygon> polygons;  // when not infinite
};
Area Combined(const Area& a, const Area& b, CombineMode mode);
Area AreaOfPath(const vector::Path& path, const vector::Matrix& matrix);
Area AreaOfRect(const RectF& rect);
Area Transformed(const Area& area, const vector::Matrix& matrix);

struct RegionObject : Object {
    static constexpr Kind kKind = Kind::Region;
    RegionObject() : Object(kKind) {}
    Area area;  // in world units
};

struct ImageObject : Object {
    static constexpr Kind kKind = Kind::Image;
    ImageObject() : Object(kKind) {}
    PixelFormat format = PixelFormat32bppARGB;
    std::shared_ptr<vector::Image> pixels;  // premultiplied
    bool locked = false;
    Rect lockRect;
    UINT lockFlags = 0;
    PixelFormat lockFormat = 0;
    std::vector<uint32_t> lockBuffer;
};

struct AttributesObject : Object {
    static constexpr Kind kKind = Kind::Attributes;
    AttributesObject() : Object(kKind) {}
    bool hasMatrix = false;
    ColorMatrix matrix{};
};

struct BrushObject : Object {
    static constexpr Kind kKind = Kind::Brush;
    BrushObject() : Object(kKind) {}
    BrushType type = BrushTypeSolidColor;
    ARGB color = 0xFF000000;
    // Line gradients: colour runs from 0 to 1 along x of the basis (paint space to world).
    vector::Matrix basis;
    RectF rect;
    ARGB colors[2] = {0, 0};
    std::vector<ARGB> presetColors;
    std::vector<REAL> presetPositions;
    std::vector<REAL> blendFactors;
    std::vector<REAL> blendPositions;
    WrapMode wrap = WrapModeTile;
    vector::Matrix transform;
    // Path gradients.
    std::vector<vector::PointD> outline;
    ARGB centreColor = 0xFFFFFFFF;
    std::vector<ARGB> surround{0xFFFFFFFF};
    vector::PointD centre;
    // Textures.
    std::shared_ptr<const vector::Image> image;
};

struct PenObject : Object {
    static constexpr Kind kKind = Kind::Pen;
    PenObject() : Object(kKind) {}
    std::unique_ptr<BrushObject> brush;
    REAL width = 1;
    DashStyle dashStyle = DashStyleSolid;
    std::vector<REAL> dashes;
    DashCap dashCap = DashCapFlat;
    REAL dashOffset = 0;
    LineCap startCap = LineCapFlat;
    LineCap endCap = LineCapFlat;
    LineJoin join = LineJoinMiter;
    REAL miterLimit = 10;
};

struct FamilyObject : Object {
    static constexpr Kind kKind = Kind::Family;
    FamilyObject() : Object(kKind) {}
    std::string name;  // the name asked for (UTF-8)
};

struct FontObject : Object {
    static constexpr Kind kKind = Kind::Font;
    FontObject() : Object(kKind) {}
    std::string family;
    REAL size = 0;
    INT style = FontStyleRegular;
    Unit unit = UnitPoint;
};

struct FormatObject : Object {
    static constexpr Kind kKind = Kind::Format;
    FormatObject() : Object(kKind) {}
    INT flags = 0;
    StringAlignment align = StringAlignmentNear;
    StringAlignment lineAlign = StringAlignmentNear;
    StringTrimming trimming = StringTrimmingCharacter;
};

struct DrawState {
    vector::Matrix world;
    Area clip;  // device units
    SmoothingMode smoothing = SmoothingModeNone;
    PixelOffsetMode pixelOffset = PixelOffsetModeDefault;
    CompositingMode compositing = CompositingModeSourceOver;
    CompositingQuality compositingQuality = CompositingQualityDefault;
    InterpolationMode interpolation = InterpolationModeBilinear;
    TextRenderingHint textHint = TextRenderingHintSystemDefault;
    Unit pageUnit = UnitDisplay;
    REAL pageScale = 1;
};

struct GraphicsObject : Object {
    static constexpr Kind kKind = Kind::Graphics;
    GraphicsObject() : Object(kKind) {}
    HDC hdc = nullptr;
    void* image = nullptr;  // handle of the bitmap drawn on, for image graphics
    int dpi = 96;
    DrawState state;
    std::vector<std::pair<UINT, DrawState>> saved;
    UINT nextState = 1;

    // World units to device pixels: the world transform, then the page.
    vector::Matrix DeviceTransform() const;
    // The pixels to draw on, or false when the DC or bitmap has none. A DC
    // below 32 bits per pixel is drawn on a 32-bit copy kept in staged.
    bool Target(vector::PixelTarget* target, std::shared_ptr<struct StagedPixels>* staged) const;
    double UnitToPixels(Unit unit) const;
};

// The 32-bit copy of a DC's pixels below 32 bits: drawn on, then written
// back into the DC's own depth (nearest colour) when the canvas closes.
struct StagedPixels {
    gdi::Surface* surface = nullptr;
    std::vector<uint32_t> pixels;  // top-down, opaque where the DC had a colour
};
struct CanvasCloser {
    std::shared_ptr<StagedPixels> staged;
    void operator()(vector::Canvas* canvas) const;
};
using OpenedCanvas = std::unique_ptr<vector::Canvas, CanvasCloser>;

// Sets up a canvas for a graphics object's current state; null when there is nothing to draw on.
OpenedCanvas OpenCanvas(const GraphicsObject& graphics);
// The paint of a brush for shapes whose bounds are given (world units).
vector::Paint PaintOf(const BrushObject& brush);
vector::Stroke StrokeOf(const PenObject& pen);
// A brush's colour matrix applied to an image's pixels (premultiplied in and out).
vector::Image Adjusted(const vector::Image& image, const ColorMatrix& matrix);
vector::Argb Premultiply(ARGB color);
ARGB Unpremultiply(uint32_t pixel);

// Runs an action on the object behind a handle: InvalidParameter for a null
// or deleted one, GdiplusNotInitialized before start-up.
template <class T, class Action>
Status With(const void* handle, Action&& action)
{
    if (!IsStarted()) return GdiplusNotInitialized;
    T* object = Get<T>(handle);
    if (object == nullptr) return InvalidParameter;
    return action(*object);
}

}  // namespace marlevo::gdiplus

// Every flat call starts with this: nothing works before GdiplusStartup.
#define MARLEVO_GDIP_STARTED()                                        \
    do {                                                              \
        if (!marlevo::gdiplus::IsStarted()) return GdiplusNotInitialized; \
    } while (0)
