// Drawing on 32-bit pixels with cairo: paints (solid, linear and radial
// gradients, path gradients as mesh patterns, image patterns), fills,
// strokes with distinct start, end and dash caps, clipping by polygons,
// masked and translucent layers, and text (text layout lives in Text.h).
//
// Pixels are blended in premultiplied arithmetic on the four bytes as they
// are: over a picture that GDI left with alpha 0 the colours come out as
// over an opaque picture, and alpha accumulates. One canvas is used by one
// thread at a time.
#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/base/Types.h"
#include "platform/vector/Geometry.h"

typedef struct _cairo cairo_t;

namespace marlevo::vector {

// 0xAARRGGBB, not premultiplied.
typedef uint32_t Argb;

struct ColorStop {
    double offset = 0;
    Argb color = 0;
};

enum class Extend { None, Pad, Repeat, Reflect };

// Premultiplied 32-bit pixels, rows top-down, stride = width * 4.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

struct Paint {
    enum class Kind { Solid, Linear, Radial, Mesh, Image };
    Kind kind = Kind::Solid;
    Argb color = 0xFF000000;
    // Gradients: the line from start to end, or the circle at centre with radius (focus at start).
    PointD start, end, centre;
    double radius = 0;
    std::vector<ColorStop> stops;
    Extend extend = Extend::Pad;
    // Mesh: triangles (3 corners) and quadrilaterals (4), colours blended between corners.
    struct Patch {
        int corners = 3;
        PointD point[4];
        Argb color[4] = {0, 0, 0, 0};
    };
    std::vector<Patch> patches;
    // Image.
    std::shared_ptr<const Image> image;
    // The image's vertical extend when it differs from `extend`, which then is the horizontal one.
    std::optional<Extend> extendY;
    bool smoothImage = true;
    // Paint space to user space.
    Matrix transform;
    double opacity = 1.0;
};

// The anchor caps are centred on the end point and sized by the width
// (square and diamond of half-size one width, a disc of radius one width,
// an arrow whose tip is the end point and which reaches two widths back).
enum class Cap { Flat, Square, Round, Triangle, SquareAnchor, RoundAnchor, DiamondAnchor, ArrowAnchor };
enum class Join { Miter, Bevel, Round };

struct Stroke {
    double width = 1;
    Cap startCap = Cap::Flat;
    Cap endCap = Cap::Flat;
    Cap dashCap = Cap::Flat;
    Join join = Join::Miter;
    double miterLimit = 10;
    std::vector<double> dashes;  // in widths
    double dashOffset = 0;       // in widths
};

// The pixels drawn on, and where drawing may land.
struct PixelTarget {
    uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    bool bottomUp = false;       // row 0 in memory is the bottom of the picture
    PointD origin;               // where the drawing's (0, 0) falls on the picture
    std::vector<RectD> visible;  // picture rectangles; empty: all of it
};

class Canvas {
public:
    explicit Canvas(const PixelTarget& target);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool Valid() const { return m_cairo != nullptr; }

    void SetTransform(const Matrix& world) { m_world = world; }
    const Matrix& Transform() const { return m_world; }
    void SetAntialias(bool on) { m_antialias = on; }
    // Source copy replaces pixels instead of blending over them.
    void SetSourceCopy(bool on) { m_sourceCopy = on; }
    // Pixel centres at .5 (true) or at whole numbers (false).
    void SetHalfPixelOffset(bool on) { m_halfPixel = on; }
    // Drawing is limited to these polygons (in device units), or unlimited for null.
    void SetClip(const std::vector<Polygon>* clip);

    void Clear(Argb color);
    void Fill(const Path& path, const Paint& paint);
    void FillPolygons(const std::vector<Polygon>& polygons, FillRule rule, const Paint& paint);
    void StrokePath(const Path& path, const Stroke& stroke, const Paint& paint);
    // The image's source rectangle into the destination rectangle (user units).
    void DrawImage(const Image& image, const RectD& source, const RectD& destination, double opacity, bool smooth);

    // Layers: what is drawn until PopLayer is put down with the opacity, through the mask when given
    // (its edge antialiased or not), and scaled by the alpha of the opacity paint when given.
    void PushLayer(double opacity, const Path* mask, const Paint* opacityPaint = nullptr, bool antialiasMask = true);
    void PopLayer();

    // For the text code: the cairo context set up for drawing in user units,
    // and the paint made its source.
    cairo_t* Begin();
    void SetSource(const Paint& paint) { ApplyPaint(paint); }

    // Device transform: user -> picture pixels.
    Matrix DeviceMatrix() const;

private:
    void Setup();
    void ApplyPaint(const Paint& paint);
    // The start and end caps of each open line (pairs by index) as shapes.
    void FillCaps(const std::vector<Polygon>& lines, const std::vector<std::pair<Cap, Cap>>& caps, double width);
    // Dashes cut from the flattened figures by hand, so the figure's ends get
    // the start and end caps and every other dash end the dash cap.
    void StrokeDashes(const Path& path, const Stroke& stroke, double width);

    cairo_t* m_cairo = nullptr;
    PixelTarget m_target;
    Matrix m_world;
    bool m_antialias = true;
    bool m_sourceCopy = false;
    bool m_halfPixel = true;
    bool m_hasClip = false;
    std::vector<Polygon> m_clip;
    struct Layer {
        double opacity;
        std::unique_ptr<Path> mask;
        Matrix world;
        std::unique_ptr<Paint> opacityPaint;
        bool antialiasMask = true;
    };
    std::vector<Layer> m_layers;
};

}  // namespace marlevo::vector
