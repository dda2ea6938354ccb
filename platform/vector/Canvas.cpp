// Drawing through cairo on the caller's pixels.
#include "platform/vector/Canvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace marlevo::vector {

namespace {

// Draws fills, strokes, images and layers through a cairo context laid directly over the caller's
// pixels. A drawing call starts with Setup, which rebuilds clip, matrix, operator and antialiasing
// from the canvas's members, then adds its geometry and lets ApplyPaint turn the paint into
// cairo's source. Strokes are first gathered as alpha coverage, with dashes and special caps
// worked out here, and the paint then goes through that coverage. Layers form a stack: drawing
// after PushLayer lands in a cairo group, which PopLayer puts down with its opacity and masks.
void SetRgba(cairo_t* cairo, Argb color, double opacity)
{
    // cairo takes colours that are not premultiplied, so the opacity scales the alpha alone:
    // 0x80FF0000 at opacity 0.5 gives red 1.0 and alpha 128/255 * 0.5, about 0.25.
    cairo_set_source_rgba(cairo, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                          (color & 0xFF) / 255.0, ((color >> 24) & 0xFF) / 255.0 * opacity);
}

void AddStop(cairo_pattern_t* pattern, double offset, Argb color, double opacity)
{
    cairo_pattern_add_color_stop_rgba(pattern, offset, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                                      (color & 0xFF) / 255.0, ((color >> 24) & 0xFF) / 255.0 * opacity);
}

cairo_extend_t ToCairo(Extend extend)
{
    switch (extend) {
    case Extend::None: return CAIRO_EXTEND_NONE;
    case Extend::Pad: return CAIRO_EXTEND_PAD;
    case Extend::Repeat: return CAIRO_EXTEND_REPEAT;
    case Extend::Reflect: return CAIRO_EXTEND_REFLECT;
    }
    // Reached only by a value outside the enumeration.
    return CAIRO_EXTEND_PAD;
}

cairo_matrix_t ToCairo(const Matrix& m)
{
    cairo_matrix_t c;
    // cairo's argument order is xx, yx, xy, yy, x0, y0, so the fields go in as they stand: x' =
    // m11 * x + m21 * y + dx.
    cairo_matrix_init(&c, m.m11, m.m12, m.m21, m.m22, m.dx, m.dy);
    return c;
}

// Paint space to user space becomes cairo's user-to-pattern matrix.
void SetPatternTransform(cairo_pattern_t* pattern, const Matrix& paintToUser)
{
    Matrix inverse = paintToUser;
    // A transform that cannot be inverted becomes the zero matrix, which fails the test below. The
    // pattern then keeps cairo's identity matrix, because a singular one would put the pattern
    // into an error state.
    if (!inverse.Invert()) inverse = Matrix(0, 0, 0, 0, 0, 0);
    cairo_matrix_t c = ToCairo(inverse);
    if (inverse.IsInvertible()) cairo_pattern_set_matrix(pattern, &c);
}

// Index of the source pixel for position `at` along an edge of `size`
// pixels, or -1 where nothing is drawn.
int Wrapped(long at, int size, Extend extend)
{
    switch (extend) {
    case Extend::None: return at >= 0 && at < size ? int(at) : -1;
    case Extend::Pad: return int(std::clamp<long>(at, 0, size - 1));
    // The remainder of a negative number is negative in C++, hence the second step: with size 4,
    // position -1 gives -1, then 3, the last pixel.
    case Extend::Repeat: return int(((at % size) + size) % size);
    case Extend::Reflect: {
        // One period is the image followed by its mirror image. With size 4 the period is 8:
        // position 5 folds to 5 and gives 7 - 5 = 2, and position -1 folds to 7 and gives 0, so
        // the edge pixel appears twice in a row.
        const long period = 2L * size;
        const long folded = ((at % period) + period) % period;
        return int(folded < size ? folded : period - 1 - folded);
    }
    }
    return -1;
}

// An image pattern with one extend across and another down: cairo extends
// both ways alike, so the image is laid out over the area the clip leaves
// (in the pattern's pixels) and drawn without extending. Null when that area
// is unreasonably large.
cairo_pattern_t* MixedExtendPattern(cairo_t* c, const Paint& paint)
{
    // Works in three steps: find the clip's bounds in image pixels, fill a surface of that size
    // through Wrapped, and shift the pattern to where those pixels belong. It reads paint.extendY
    // without a test, so the caller must have checked that it is set.
    const Image& image = *paint.image;
    Matrix inverse = paint.transform;
    if (!inverse.Invert()) return nullptr;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The extents are in user space, so the context must already carry the matrix that the paint
    // is meant for.
    cairo_clip_extents(c, &x1, &y1, &x2, &y2);
    double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
    // All four corners are needed, since a rotation or skew can make any of them the outermost
    // one.
    for (const PointD corner : {PointD{x1, y1}, PointD{x2, y1}, PointD{x1, y2}, PointD{x2, y2}}) {
        const PointD at = inverse.Apply(corner);
        left = std::min(left, at.x);
        top = std::min(top, at.y);
        right = std::max(right, at.x);
        bottom = std::max(bottom, at.y);
    }
    const double kLimit = 1 << 24;
    // Written as a negated "less than" so that NaN is refused too. The limits also keep the
    // conversions to long and int below within range.
    if (!(right - left < 8192 && bottom - top < 8192 && std::abs(left) < kLimit && std::abs(top) < kLimit)) return nullptr;
    // A margin of spare pixels gives the smoothing filter real neighbours at the edges. Bounds of
    // 2.3 to 5.6 give x0 = 1 and width = 6 - 1 + 2 = 7, which is pixels 1 to 7.
    const long x0 = long(std::floor(left)) - 1, y0 = long(std::floor(top)) - 1;
    const int width = int(std::ceil(right) - double(x0)) + 2, height = int(std::ceil(bottom) - double(y0)) + 2;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // cairo asks for a flush before its pixels are touched directly, and for mark_dirty
    // afterwards.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        const int sy = Wrapped(y0 + y, image.height, *paint.extendY);
        for (int x = 0; x < width; ++x) {
            const int sx = Wrapped(x0 + x, image.width, paint.extend);
            // Pixels are copied unchanged, so the image must already hold cairo's premultiplied
            // ARGB32. Positions that Wrapped reports as -1 become transparent.
            row[x] = sx < 0 || sy < 0 ? 0 : image.pixels[size_t(sy) * size_t(image.width) + size_t(sx)];
        }
    }
    cairo_surface_mark_dirty(surface);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    // The pattern holds its own reference to the surface.
    cairo_surface_destroy(surface);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_NONE);
    Matrix shifted(1, 0, 0, 1, double(x0), double(y0));  // laid-out pixels into the image's, then the paint's
    shifted.Multiply(paint.transform, true);
    SetPatternTransform(pattern, shifted);
    return pattern;
}

void AddPath(cairo_t* cairo, const Path& path)
{
    // Turns the point and type arrays into cairo path calls. Both arrays must have the same
    // length, as one index runs through them.
    const auto& points = path.Points();
    const auto& types = path.Types();
    for (size_t i = 0; i < points.size(); ++i) {
        const uint8_t kind = types[i] & kPathTypeMask;
        if (kind == kPathStart) {
            cairo_move_to(cairo, points[i].x, points[i].y);
        } else if (kind == kPathBezier && i + 2 < points.size()) {
            cairo_curve_to(cairo, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, points[i + 2].x,
                           points[i + 2].y);
            // Moves on to the curve's end point, so that the close flag below is read from there
            // and not from the first control point. A curve with fewer than three points left is
            // drawn as lines instead.
            i += 2;
        } else {
            cairo_line_to(cairo, points[i].x, points[i].y);
        }
        if ((types[i] & kPathCloseSubpath) != 0) cairo_close_path(cairo);
    }
}

void AddPolygons(cairo_t* cairo, const std::vector<Polygon>& polygons)
{
    // Every polygon is closed here, whatever its own closed flag says, because the result serves
    // as a fill or clip area.
    for (const Polygon& polygon : polygons) {
        if (polygon.points.empty()) continue;
        cairo_move_to(cairo, polygon.points[0].x, polygon.points[0].y);
        for (size_t i = 1; i < polygon.points.size(); ++i) cairo_line_to(cairo, polygon.points[i].x, polygon.points[i].y);
        cairo_close_path(cairo);
    }
}

bool NeedsPaintWithAlpha(const Paint& paint)
{
    // ApplyPaint works the opacity into solid colours and gradient stops, but leaves images and
    // meshes at full strength. For those two the caller has to apply it when painting.
    return paint.opacity < 1.0 && (paint.kind == Paint::Kind::Image || paint.kind == Paint::Kind::Mesh);
}

}  // namespace

Canvas::Canvas(const PixelTarget& target) : m_target(target)
{
    // A target that cannot be wrapped leaves the canvas without a context, and the drawing methods
    // then return at once. The stride must be exactly cairo's own for the width, such as 40 bytes
    // for 10 pixels; rows with extra padding are refused.
    if (target.bits == nullptr || target.width <= 0 || target.height <= 0 ||
        target.stride != cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, target.width))
        return;
    // cairo draws straight into target.bits without a copy, so that memory has to outlive the
    // canvas.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(target.bits, CAIRO_FORMAT_ARGB32, target.width,
                                                                   target.height, target.stride);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return;
    }
    m_cairo = cairo_create(surface);
    // The context keeps the surface alive from here on.
    cairo_surface_destroy(surface);
}

Canvas::~Canvas()
{
    if (m_cairo == nullptr) return;
    while (!m_layers.empty()) PopLayer();
    // Layers still open have been composited by now. The flush makes sure that pending drawing has
    // reached the caller's memory before the context goes.
    cairo_surface_flush(cairo_get_target(m_cairo));
    cairo_destroy(m_cairo);
}

Matrix Canvas::DeviceMatrix() const
{
    // The same mapping that Setup builds in cairo, here by appending: world, half pixel, origin,
    // flip. With an identity world, m_halfPixel false, origin (10, 20) and a bottom-up target 100
    // high, point (0, 0) goes to (10.5, 20.5) and then to (10.5, 79.5).
    Matrix device = m_world;
    if (!m_halfPixel) device.Translate(0.5, 0.5, true);
    device.Translate(m_target.origin.x, m_target.origin.y, true);
    if (m_target.bottomUp) device.Multiply(Matrix(1, 0, 0, -1, 0, m_target.height), true);
    return device;
}

void Canvas::SetClip(const std::vector<Polygon>* clip)
{
    // Null means no clip at all, whereas an empty list is a clip that lets nothing through. The
    // flag keeps the two apart.
    m_hasClip = clip != nullptr;
    m_clip = clip != nullptr ? *clip : std::vector<Polygon>();
}

void Canvas::Setup()
{
    cairo_t* c = m_cairo;
    // Starts from a clean context, since cairo_clip can only shrink the clip and matrix calls add
    // to what is there. cairo applies the transform added last to a point first, so the steps run
    // in the reverse order of DeviceMatrix.
    cairo_new_path(c);
    cairo_reset_clip(c);
    cairo_identity_matrix(c);
    if (m_target.bottomUp) {
        cairo_matrix_t flip;
        cairo_matrix_init(&flip, 1, 0, 0, -1, 0, m_target.height);
        cairo_set_matrix(c, &flip);
    }
    // These rectangles are set before the origin is added, so they are in the target's own
    // coordinates. An empty list sets no limit.
    if (!m_target.visible.empty()) {
        // Under the winding rule overlapping rectangles form a union; even-odd would cut out the
        // overlap.
        cairo_set_fill_rule(c, CAIRO_FILL_RULE_WINDING);
        for (const RectD& r : m_target.visible) cairo_rectangle(c, r.x, r.y, r.width, r.height);
        cairo_clip(c);
    }
    // From here on coordinates are relative to the origin. A clip already set stays where it is on
    // the device when the matrix changes.
    cairo_translate(c, m_target.origin.x, m_target.origin.y);
    if (m_hasClip) {
        // Polygons that are the result of boolean operations: rings and holes under the even-odd rule.
        cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
        // cairo_clip uses the antialias mode in force when it is called, so the mode is set before
        // it as well as at the end.
        cairo_set_antialias(c, m_antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
        AddPolygons(c, m_clip);
        cairo_clip(c);
    }
    // Added after the clip, so the half pixel and the world transform move the drawing but not the
    // clip.
    if (!m_halfPixel) cairo_translate(c, 0.5, 0.5);
    const cairo_matrix_t world = ToCairo(m_world);
    // A singular matrix would put the context into an error state that no later call clears, so
    // such a world transform is left out.
    if (m_world.IsInvertible()) cairo_transform(c, &world);
    cairo_set_operator(c, m_sourceCopy ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
    cairo_set_antialias(c, m_antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

cairo_t* Canvas::Begin()
{
    if (m_cairo == nullptr) return nullptr;
    // The caller gets the context with the canvas's clip, matrix and operator in place. The canvas
    // still owns it, and the next drawing call resets those settings.
    Setup();
    return m_cairo;
}

void Canvas::ApplyPaint(const Paint& paint)
{
    // Leaves the paint as the context's current source. cairo ties a pattern to the user space in
    // force when it is set, so Setup must have run before.
    cairo_t* c = m_cairo;
    cairo_pattern_t* pattern = nullptr;
    const double opacity = std::clamp(paint.opacity, 0.0, 1.0);
    switch (paint.kind) {
    case Paint::Kind::Solid: SetRgba(c, paint.color, opacity); return;
    case Paint::Kind::Linear:
        pattern = cairo_pattern_create_linear(paint.start.x, paint.start.y, paint.end.x, paint.end.y);
        break;
    case Paint::Kind::Radial:
        // The gradient runs from a circle of radius 0 at the start point to the full circle around
        // the centre, so the start point can lie off centre.
        pattern = cairo_pattern_create_radial(paint.start.x, paint.start.y, 0, paint.centre.x, paint.centre.y,
                                              paint.radius);
        break;
    case Paint::Kind::Mesh: {
        pattern = cairo_pattern_create_mesh();
        for (const Paint::Patch& patch : paint.patches) {
            cairo_mesh_pattern_begin_patch(pattern);
            cairo_mesh_pattern_move_to(pattern, patch.point[0].x, patch.point[0].y);
            // Only the sides between the given corners are drawn; cairo closes the patch itself,
            // so three corners make a triangle.
            for (int k = 1; k < patch.corners; ++k) cairo_mesh_pattern_line_to(pattern, patch.point[k].x, patch.point[k].y);
            for (int k = 0; k < patch.corners; ++k) {
                const Argb col = patch.color[k];
                cairo_mesh_pattern_set_corner_color_rgba(pattern, static_cast<unsigned>(k), ((col >> 16) & 0xFF) / 255.0,
                                                         ((col >> 8) & 0xFF) / 255.0, (col & 0xFF) / 255.0,
                                                         ((col >> 24) & 0xFF) / 255.0);
            }
            cairo_mesh_pattern_end_patch(pattern);
        }
        break;
    }
    case Paint::Kind::Image: {
        // Without an image the source is fully transparent: blending over leaves the target
        // unchanged, while the source-copy operator clears the area.
        if (paint.image == nullptr || paint.image->width <= 0) {
            SetRgba(c, 0, 0);
            return;
        }
        // cairo only reads from a source surface, which is why the const may be cast away. The
        // pixels are not copied, so the image must live until the drawing is done.
        cairo_surface_t* surface = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(paint.image->pixels.data())), CAIRO_FORMAT_ARGB32,
            paint.image->width, paint.image->height, paint.image->width * 4);
        pattern = cairo_pattern_create_for_surface(surface);
        cairo_surface_destroy(surface);
        cairo_pattern_set_filter(pattern, paint.smoothImage ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
        // cairo has one extend mode for both directions. When no laid-out pattern can be made, the
        // plain one below is used with the horizontal mode both ways.
        if (paint.extendY && *paint.extendY != paint.extend) {
            if (cairo_pattern_t* mixed = MixedExtendPattern(c, paint)) {
                cairo_pattern_destroy(pattern);
                cairo_pattern_set_filter(mixed, paint.smoothImage ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
                cairo_set_source(c, mixed);
                cairo_pattern_destroy(mixed);
                return;
            }
        }
        break;
    }
    }
    if (paint.kind == Paint::Kind::Linear || paint.kind == Paint::Kind::Radial) {
        // The opacity goes into every stop, so gradients need no alpha when painted.
        for (const ColorStop& stop : paint.stops) AddStop(pattern, stop.offset, stop.color, opacity);
    }
    if (paint.kind != Paint::Kind::Mesh) cairo_pattern_set_extend(pattern, ToCairo(paint.extend));
    SetPatternTransform(pattern, paint.transform);
    cairo_set_source(c, pattern);
    // The context took its own reference in cairo_set_source.
    cairo_pattern_destroy(pattern);
}

void Canvas::Clear(Argb color)
{
    if (m_cairo == nullptr) return;
    Setup();
    // Replaces the pixels, alpha included, whatever m_sourceCopy says, but only within the clip
    // that Setup made.
    cairo_set_operator(m_cairo, CAIRO_OPERATOR_SOURCE);
    SetRgba(m_cairo, color, 1.0);
    cairo_paint(m_cairo);
}

void Canvas::Fill(const Path& path, const Paint& paint)
{
    if (m_cairo == nullptr) return;
    Setup();
    AddPath(m_cairo, path);
    cairo_set_fill_rule(m_cairo, path.fillRule == FillRule::Winding ? CAIRO_FILL_RULE_WINDING
                                                                     : CAIRO_FILL_RULE_EVEN_ODD);
    ApplyPaint(paint);
    if (NeedsPaintWithAlpha(paint)) {
        // cairo_fill takes no alpha, so the path becomes a clip and the whole clip is painted with
        // the opacity.
        cairo_clip(m_cairo);
        cairo_paint_with_alpha(m_cairo, std::clamp(paint.opacity, 0.0, 1.0));
    } else {
        cairo_fill(m_cairo);
    }
}

void Canvas::FillPolygons(const std::vector<Polygon>& polygons, FillRule rule, const Paint& paint)
{
    if (m_cairo == nullptr) return;
    Setup();
    AddPolygons(m_cairo, polygons);
    cairo_set_fill_rule(m_cairo, rule == FillRule::Winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    ApplyPaint(paint);
    if (NeedsPaintWithAlpha(paint)) {
        // Same detour as in Fill: images and meshes get their opacity from the paint call.
        cairo_clip(m_cairo);
        cairo_paint_with_alpha(m_cairo, std::clamp(paint.opacity, 0.0, 1.0));
    } else {
        cairo_fill(m_cairo);
    }
}

namespace {

// The cap shape beyond an end point, looking along the direction out of the line.
void AddCapShape(cairo_t* c, PointD end, PointD outward, double halfWidth, Cap cap)
{
    const double length = std::hypot(outward.x, outward.y);
    if (length == 0 || cap == Cap::Flat) return;
    // d points outward and n across, both half a line width long. For an end at (10, 0), a line
    // going right and half-width 2, d is (2, 0) and n is (0, 2), so a square cap reaches from x =
    // 10 to 12 and from y = -2 to 2.
    const PointD d{outward.x / length * halfWidth, outward.y / length * halfWidth};
    const PointD n{-d.y, d.x};
    switch (cap) {
    case Cap::Square:
        cairo_move_to(c, end.x + n.x, end.y + n.y);
        cairo_line_to(c, end.x + n.x + d.x, end.y + n.y + d.y);
        cairo_line_to(c, end.x - n.x + d.x, end.y - n.y + d.y);
        cairo_line_to(c, end.x - n.x, end.y - n.y);
        cairo_close_path(c);
        break;
    case Cap::Round: {
        // The half disc beyond the end, so it meets the stroke's end edge to edge.
        const double across = std::atan2(n.y, n.x);
        // Keeps cairo from joining the arc to the previous cap with a line.
        cairo_new_sub_path(c);
        // Turning by -pi from n passes through d, the outward side; the positive direction would
        // put the half disc over the line.
        cairo_arc_negative(c, end.x, end.y, halfWidth, across, across - 3.14159265358979323846);
        cairo_close_path(c);
        break;
    }
    case Cap::Triangle:
        cairo_move_to(c, end.x + n.x, end.y + n.y);
        cairo_line_to(c, end.x + d.x, end.y + d.y);
        cairo_line_to(c, end.x - n.x, end.y - n.y);
        cairo_close_path(c);
        break;
    case Cap::SquareAnchor:
        // Half-size one width: twice the half-width along and across.
        cairo_move_to(c, end.x + 2 * (n.x + d.x), end.y + 2 * (n.y + d.y));
        cairo_line_to(c, end.x + 2 * (d.x - n.x), end.y + 2 * (d.y - n.y));
        cairo_line_to(c, end.x - 2 * (n.x + d.x), end.y - 2 * (n.y + d.y));
        cairo_line_to(c, end.x + 2 * (n.x - d.x), end.y + 2 * (n.y - d.y));
        cairo_close_path(c);
        break;
    case Cap::RoundAnchor:
        cairo_new_sub_path(c);
        cairo_arc(c, end.x, end.y, 2 * halfWidth, 0, 2 * 3.14159265358979323846);
        cairo_close_path(c);
        break;
    case Cap::DiamondAnchor:
        cairo_move_to(c, end.x + 2 * d.x, end.y + 2 * d.y);
        cairo_line_to(c, end.x + 2 * n.x, end.y + 2 * n.y);
        cairo_line_to(c, end.x - 2 * d.x, end.y - 2 * d.y);
        cairo_line_to(c, end.x - 2 * n.x, end.y - 2 * n.y);
        cairo_close_path(c);
        break;
    case Cap::ArrowAnchor:
        // The tip sits on the end point and the base lies two line widths back along the line.
        // With the end at (10, 0) and half-width 2 the base corners are (2, 4) and (2, -4).
        cairo_move_to(c, end.x, end.y);
        cairo_line_to(c, end.x - 4 * d.x + 2 * n.x, end.y - 4 * d.y + 2 * n.y);
        cairo_line_to(c, end.x - 4 * d.x - 2 * n.x, end.y - 4 * d.y - 2 * n.y);
        cairo_close_path(c);
        break;
    case Cap::Flat: break;
    }
}

// The pieces of an open polyline that the dash pattern turns on; lengths in
// user units, the offset already taken modulo the pattern. Each piece knows
// whether it starts at the figure's start and ends at its end.
struct Dash {
    std::vector<PointD> points;
    bool atStart = false;
    bool atEnd = false;
    PointD heading;  // direction of the line where the dash ends, for caps of zero-length dashes
};

constexpr size_t kMaxDashes = 1 << 20;  // a pattern of tiny dashes over a huge path stops here

std::vector<Dash> CutDashes(const std::vector<PointD>& line, const std::vector<double>& pattern, double offset)
{
    std::vector<Dash> dashes;
    double total = 0;
    for (double length : pattern) total += length;
    // A pattern without length yields no dashes; it would also make the fmod below divide by zero.
    if (line.size() < 2 || pattern.empty() || !(total > 0)) return dashes;
    // Brings the offset into one pattern length, negative ones included: with pattern {4, 2},
    // offsets 5 and -1 both become 5. That uses up the dash of 4 and 1 of the gap, so the line
    // starts with a gap of 1.
    offset = std::fmod(offset, total);
    if (offset < 0) offset += total;
    size_t index = 0;
    double left = pattern[0];
    // Skip the offset into the pattern.
    while (offset > 0 && index < pattern.size() * 2) {
        if (offset < left) {
            left -= offset;
            break;
        }
        offset -= left;
        index = (index + 1) % pattern.size();
        left = pattern[index];
    }
    // At the start an even entry is a dash and an odd one a gap. After this the state flips at
    // each cut.
    bool on = index % 2 == 0;
    Dash current;
    if (on) {
        current.points.push_back(line[0]);
        current.atStart = true;
    }
    for (size_t i = 1; i < line.size() && dashes.size() < kMaxDashes; ++i) {
        PointD from = line[i - 1];
        const PointD to = line[i];
        double segment = std::hypot(to.x - from.x, to.y - from.y);
        // With pattern {4, 2} and offset 5, a line from x = 0 to 10 is cut at 1, 5 and 7, which
        // gives dashes 1 to 5 and 7 to 10. The strict comparison leaves a dash that runs out
        // exactly at the last point open, so it still counts as reaching the end.
        while (segment > left && dashes.size() < kMaxDashes) {
            const double t = left / segment;
            const PointD cut{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
            if (on) {
                current.points.push_back(cut);
                current.heading = {to.x - from.x, to.y - from.y};
                dashes.push_back(std::move(current));
                current = Dash{};
            } else {
                // A gap ends here, so the cut is the first point of the next dash.
                current.points.push_back(cut);
            }
            segment -= left;
            from = cut;
            on = !on;
            index = (index + 1) % pattern.size();
            left = pattern[index];
        }
        // What is left of the entry carries on around the corner into the next segment.
        left -= segment;
        if (on) current.points.push_back(to);
        current.heading = {to.x - line[i - 1].x, to.y - line[i - 1].y};
    }
    if (on && current.points.size() >= 2) {
        current.atEnd = true;
        dashes.push_back(std::move(current));
    }
    return dashes;
}

cairo_line_cap_t CairoCap(Cap cap)
{
    switch (cap) {
    case Cap::Square: return CAIRO_LINE_CAP_SQUARE;
    case Cap::Round: return CAIRO_LINE_CAP_ROUND;
    // Caps that cairo does not have are added as shapes by FillCaps.
    default: return CAIRO_LINE_CAP_BUTT;
    }
}

}  // namespace

void Canvas::FillCaps(const std::vector<Polygon>& lines, const std::vector<std::pair<Cap, Cap>>& caps, double width)
{
    cairo_t* c = m_cairo;
    cairo_set_fill_rule(c, CAIRO_FILL_RULE_WINDING);
    // Caps beyond the end meet the stroke edge to edge: added coverage makes
    // a whole pixel there, not a seam. Anchors lie over the stroke and are
    // put down over it, so their edges do not darken where the two overlap.
    for (const bool anchors : {false, true}) {
        // Where the stroke and a cap each cover half a pixel, adding gives 0.5 + 0.5 = 1, while
        // blending over would give 0.75 and show as a seam.
        cairo_set_operator(c, anchors ? CAIRO_OPERATOR_OVER : CAIRO_OPERATOR_ADD);
        for (size_t i = 0; i < lines.size() && i < caps.size(); ++i) {
            const auto& p = lines[i].points;
            if (lines[i].closed || p.size() < 2) continue;
            // The first and last distinct neighbours give the directions.
            size_t first = 1;
            while (first + 1 < p.size() && p[first].x == p[0].x && p[first].y == p[0].y) ++first;
            size_t last = p.size() - 2;
            while (last > 0 && p[last].x == p.back().x && p[last].y == p.back().y) --last;
            // Each pass hides the other pass's caps as Flat, which adds no shape. This relies on
            // the enumeration listing the anchors from SquareAnchor on and the other caps before
            // it.
            const auto wanted = [anchors](Cap cap) { return (cap >= Cap::SquareAnchor) == anchors ? cap : Cap::Flat; };
            AddCapShape(c, p[0], {p[0].x - p[first].x, p[0].y - p[first].y}, width / 2, wanted(caps[i].first));
            AddCapShape(c, p.back(), {p.back().x - p[last].x, p.back().y - p[last].y}, width / 2,
                        wanted(caps[i].second));
        }
        // Square, round and triangle caps all run the same way round, so overlapping ones in this
        // single fill count once.
        cairo_fill(c);
    }
}

void Canvas::StrokeDashes(const Path& path, const Stroke& stroke, double width)
{
    cairo_t* c = m_cairo;
    std::vector<double> pattern;
    // Dash lengths are multiples of the line width: {3, 1} at width 2 means 6 on and 2 off.
    // Negative lengths count as zero.
    for (double d : stroke.dashes) pattern.push_back(std::max(d, 0.0) * width);
    std::vector<Dash> dashes;
    // Curves are flattened first, since CutDashes only cuts straight segments.
    for (const Polygon& figure : path.Flatten(Matrix(), 0.05)) {
        std::vector<PointD> line = figure.points;
        // Repeating the first point lets the dashes run along the closing side too.
        if (figure.closed && !line.empty()) line.push_back(line.front());
        for (Dash& dash : CutDashes(line, pattern, stroke.dashOffset * width)) {
            // A closed figure has no ends: every dash end takes the dash cap.
            if (figure.closed) dash.atStart = dash.atEnd = false;
            // A zero-length dash (a dot) is a tiny piece along the line, so its caps know their direction.
            const double heading = std::hypot(dash.heading.x, dash.heading.y);
            const PointD& last = dash.points.back();
            if (heading > 0 && std::all_of(dash.points.begin(), dash.points.end(), [&](const PointD& p) {
                    return p.x == last.x && p.y == last.y;
                }))
                dash.points.push_back({last.x + dash.heading.x / heading * 1e-6, last.y + dash.heading.y / heading * 1e-6});
            dashes.push_back(std::move(dash));
        }
    }
    // The dashes themselves, square-ended; every cap is a shape of its own.
    cairo_set_line_cap(c, CAIRO_LINE_CAP_BUTT);
    for (const Dash& dash : dashes) {
        cairo_move_to(c, dash.points[0].x, dash.points[0].y);
        for (size_t i = 1; i < dash.points.size(); ++i) cairo_line_to(c, dash.points[i].x, dash.points[i].y);
    }
    cairo_stroke(c);
    std::vector<Polygon> lines;
    std::vector<std::pair<Cap, Cap>> caps;
    for (Dash& dash : dashes) {
        // Only the figure's own ends get the start and end caps; all cuts in between get the dash
        // cap.
        caps.emplace_back(dash.atStart ? stroke.startCap : stroke.dashCap, dash.atEnd ? stroke.endCap : stroke.dashCap);
        // The points are moved out, so this has to follow the stroke above. The pieces are marked
        // open because FillCaps skips closed figures.
        lines.push_back(Polygon{std::move(dash.points), false});
    }
    FillCaps(lines, caps, width);
}

void Canvas::StrokePath(const Path& path, const Stroke& stroke, const Paint& paint)
{
    if (m_cairo == nullptr || stroke.width < 0) return;
    Setup();
    cairo_t* c = m_cairo;
    // The stroke's coverage first, so overlapping caps and dashes blend once.
    cairo_push_group_with_content(c, CAIRO_CONTENT_ALPHA);
    // Pushing the group saved the drawing state, so this operator, the line settings and those of
    // FillCaps end with the pop.
    cairo_set_operator(c, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgba(c, 0, 0, 0, 1);
    // A zero width is the thinnest line the device shows.
    double width = stroke.width;
    if (width == 0) {
        const PointD unit = m_world.ApplyVector({1, 0});
        // Measured along the world's x axis: at a scale of 4 the width becomes 0.25, one device
        // pixel.
        const double scale = std::hypot(unit.x, unit.y);
        width = scale > 0 ? 1 / scale : 1;
    }
    cairo_set_line_width(c, width);
    cairo_set_line_join(c, stroke.join == Join::Round   ? CAIRO_LINE_JOIN_ROUND
                           : stroke.join == Join::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                        : CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(c, std::max(1.0, stroke.miterLimit));
    if (!stroke.dashes.empty()) {
        StrokeDashes(path, stroke, width);
    } else {
        // cairo caps both ends alike: the ends get that cap unless they ask for another one,
        // which is then added as a shape of its own.
        const Cap lineCap = stroke.startCap == stroke.endCap ? stroke.startCap : Cap::Flat;
        // Two round ends are left to cairo. Round with Square, or Triangle at both ends, gives a
        // flat stroke here, and FillCaps adds the shapes.
        const Cap nativeCap = lineCap == Cap::Square || lineCap == Cap::Round ? lineCap : Cap::Flat;
        cairo_set_line_cap(c, CairoCap(nativeCap));
        AddPath(c, path);
        cairo_stroke(c);
        const Cap start = stroke.startCap == nativeCap ? Cap::Flat : stroke.startCap;
        const Cap end = stroke.endCap == nativeCap ? Cap::Flat : stroke.endCap;
        if (start != Cap::Flat || end != Cap::Flat) {
            const std::vector<Polygon> figures = path.Flatten(Matrix(), 0.05);
            FillCaps(figures, std::vector<std::pair<Cap, Cap>>(figures.size(), {start, end}), width);
        }
    }
    cairo_pattern_t* coverage = cairo_pop_group(c);
    ApplyPaint(paint);
    if (NeedsPaintWithAlpha(paint)) {
        // cairo_mask takes no alpha of its own, so the masked paint is drawn into a group first
        // and that group is painted with the opacity.
        cairo_push_group(c);
        ApplyPaint(paint);
        cairo_mask(c, coverage);
        cairo_pop_group_to_source(c);
        cairo_paint_with_alpha(c, std::clamp(paint.opacity, 0.0, 1.0));
    } else {
        cairo_mask(c, coverage);
    }
    cairo_pattern_destroy(coverage);
}

void Canvas::DrawImage(const Image& image, const RectD& source, const RectD& destination, double opacity, bool smooth)
{
    // An empty source rectangle would make the scale below divide by zero.
    if (m_cairo == nullptr || source.width <= 0 || source.height <= 0 || image.width <= 0) return;
    Setup();
    cairo_t* c = m_cairo;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(image.pixels.data())), CAIRO_FORMAT_ARGB32, image.width,
        image.height, image.width * 4);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_surface_destroy(surface);
    cairo_pattern_set_filter(pattern, smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    // Repeats the edge pixels, so that smoothing does not blend the image's border with
    // transparency.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    // Moves the source corner to zero, scales, then moves to the destination. From a source at x =
    // 10, 20 wide, to a destination at 100, 40 wide, image x = 30 goes to 20, 40 and then 140.
    Matrix imageToUser;
    imageToUser.Translate(-source.x, -source.y, true);
    imageToUser.Scale(destination.width / source.width, destination.height / source.height, true);
    imageToUser.Translate(destination.x, destination.y, true);
    SetPatternTransform(pattern, imageToUser);
    cairo_rectangle(c, destination.x, destination.y, destination.width, destination.height);
    // The padded pattern has no bounds, so the destination rectangle has to limit the painting.
    cairo_clip(c);
    cairo_set_source(c, pattern);
    cairo_paint_with_alpha(c, std::clamp(opacity, 0.0, 1.0));
    cairo_pattern_destroy(pattern);
}

void Canvas::PushLayer(double opacity, const Path* mask, const Paint* opacityPaint, bool antialiasMask)
{
    if (m_cairo == nullptr) return;
    // Runs before the push because cairo sizes the group by the current clip.
    Setup();
    cairo_push_group(m_cairo);
    // Mask and paint are copied, since they are not used until PopLayer and the caller's objects
    // may be gone by then. The world transform is kept for the same moment.
    m_layers.push_back({opacity, mask != nullptr ? std::make_unique<Path>(*mask) : nullptr, m_world,
                        opacityPaint != nullptr ? std::make_unique<Paint>(*opacityPaint) : nullptr, antialiasMask});
}

void Canvas::PopLayer()
{
    if (m_cairo == nullptr || m_layers.empty()) return;
    Layer layer = std::move(m_layers.back());
    m_layers.pop_back();
    // The group's pattern is locked to the user space of this moment, where it lies on the device as drawn.
    cairo_pop_group_to_source(m_cairo);
    const Matrix world = m_world;
    // The mask and the opacity paint belong to the world transform in force at PushLayer, so Setup
    // runs with that one and the current one is put back afterwards.
    m_world = layer.world;
    Setup();
    m_world = world;
    if (layer.mask != nullptr) {
        if (!layer.antialiasMask) cairo_set_antialias(m_cairo, CAIRO_ANTIALIAS_NONE);
        AddPath(m_cairo, *layer.mask);
        cairo_set_fill_rule(m_cairo, layer.mask->fillRule == FillRule::Winding ? CAIRO_FILL_RULE_WINDING
                                                                               : CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(m_cairo);
    }
    // A layer always blends over what is below, even when the canvas is set to source copy.
    cairo_set_operator(m_cairo, CAIRO_OPERATOR_OVER);
    if (layer.opacityPaint == nullptr) {
        cairo_paint_with_alpha(m_cairo, std::clamp(layer.opacity, 0.0, 1.0));
        return;
    }
    // The group through the paint's alpha, scaled by the layer's opacity.
    cairo_pattern_t* group = cairo_get_source(m_cairo);
    // ApplyPaint replaces the current source, which could free the group without this extra
    // reference.
    cairo_pattern_reference(group);
    Paint scaled = *layer.opacityPaint;
    scaled.opacity = std::clamp(scaled.opacity, 0.0, 1.0) * std::clamp(layer.opacity, 0.0, 1.0);
    ApplyPaint(scaled);
    cairo_pattern_t* alpha = cairo_get_source(m_cairo);
    cairo_pattern_reference(alpha);
    // Setting the group again ties it to the current user space, so its position depends on Setup
    // having restored the layer's world transform.
    cairo_set_source(m_cairo, group);
    cairo_mask(m_cairo, alpha);
    cairo_pattern_destroy(alpha);
    cairo_pattern_destroy(group);
}

}  // namespace marlevo::vector
