// Start-up, the handle table, and turning graphics, brushes and pens into
// the vector core's canvas, paints and strokes.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "platform/base/SystemProfile.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdiplus/GdiPlusObjects.h"

namespace marlevo::gdiplus {

namespace {

// Holds the process-wide table that owns the API objects, and turns them into what the vector core
// draws with. Register stores an object and gives back a number posing as a pointer; Find and
// Unregister accept it while it is present and of the asked kind. To draw, OpenCanvas gets the
// pixels through Target and loads the draw state into a canvas; CanvasCloser later deletes it and
// writes a staged copy back. PaintOf and StrokeOf supply colours and line shapes. GdiplusStartup
// must come first, since Find answers null while the start count is zero.
std::mutex g_tableLock;  // guards the table and the start count
std::unordered_map<uintptr_t, std::unique_ptr<Object>>& Table()
{
    static std::unordered_map<uintptr_t, std::unique_ptr<Object>> table;
    return table;
}
uintptr_t g_nextSerial = 1;
int g_starts = 0;
// Starts at 1 so that 0 can mean "no start": a failed GdiplusStartup leaves 0 in the token and
// GdiplusShutdown ignores it.
ULONG_PTR g_nextToken = 1;

// The kind sits in the low four bits of a handle, so Kind values must stay below 16 or they would
// run into the serial.
constexpr int kKindBits = 4;

// Has nothing to set up; it gives out a fixed token, which Unhook ignores.
Status WINAPI Hook(ULONG_PTR* token)
{
    if (token == nullptr) return InvalidParameter;
    *token = 1;
    return Ok;
}
void WINAPI Unhook(ULONG_PTR) {}

}  // namespace

void* Register(std::unique_ptr<Object> object)
{
    std::lock_guard<std::mutex> guard(g_tableLock);
    // Serial 3 with kind 2 gives 0x32. The serial only counts up from 1, so a handle is never null
    // and a deleted one does not come back for a new object. The kind has to be read here, before
    // the next statement moves the object away.
    const uintptr_t handle = (g_nextSerial++ << kKindBits) | static_cast<uintptr_t>(object->kind);
    Table().emplace(handle, std::move(object));
    return reinterpret_cast<void*>(handle);
}

// The lock covers the lookup alone. The table keeps ownership, so the returned pointer is good
// until the object is unregistered or the last shutdown clears the table.
Object* Find(const void* handle, Kind kind)
{
    if (handle == nullptr) return nullptr;
    std::lock_guard<std::mutex> guard(g_tableLock);
    if (g_starts == 0) return nullptr;
    auto found = Table().find(reinterpret_cast<uintptr_t>(handle));
    // A live handle of another kind answers null just like an unknown one, so a pen passed as a
    // brush is never cast to the wrong class.
    if (found == Table().end() || found->second->kind != kind) return nullptr;
    return found->second.get();
}

bool Unregister(const void* handle, Kind kind)
{
    // Declared before the guard because locals are destroyed in reverse order: the lock is
    // released first, then the object dies. Swapping the two lines would run its destructor under
    // g_tableLock, which is not recursive, and a destructor that called Find would deadlock.
    std::unique_ptr<Object> gone;  // destroyed outside the lock
    std::lock_guard<std::mutex> guard(g_tableLock);
    auto found = Table().find(reinterpret_cast<uintptr_t>(handle));
    if (handle == nullptr || found == Table().end() || found->second->kind != kind) return false;
    gone = std::move(found->second);
    Table().erase(found);
    return true;
}

bool IsStarted()
{
    std::lock_guard<std::mutex> guard(g_tableLock);
    return g_starts > 0;
}

vector::Argb Premultiply(ARGB color)
{
    const uint32_t a = color >> 24;
    // Adding 127 rounds to the nearest value. With alpha 128, a channel of 100 gives (12800 + 127)
    // / 255 = 50.
    const auto scale = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (scale((color >> 16) & 0xFF) << 16) | (scale((color >> 8) & 0xFF) << 8) | scale(color & 0xFF);
}

ARGB Unpremultiply(uint32_t pixel)
{
    const uint32_t a = pixel >> 24;
    // Full transparency keeps no colour to recover, and the divisions below need a non-zero alpha.
    if (a == 0) return 0;
    // Reverses the scaling in Premultiply: 50 at alpha 128 gives (12750 + 64) / 128 = 100. The cap
    // matters when a channel exceeds its alpha, as 200 at alpha 100 would give 510 and spill into
    // the next channel.
    const auto scale = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (scale((pixel >> 16) & 0xFF) << 16) | (scale((pixel >> 8) & 0xFF) << 8) | scale(pixel & 0xFF);
}

// ---- graphics ----

double GraphicsObject::UnitToPixels(Unit unit) const
{
    switch (unit) {
    case UnitPoint: return dpi / 72.0;
    case UnitInch: return dpi;
    case UnitDocument: return dpi / 300.0;
    case UnitMillimeter: return dpi / 25.4;
    default: return 1.0;
    }
}

vector::Matrix GraphicsObject::DeviceTransform() const
{
    vector::Matrix device = state.world;
    // Pixels per page unit: at 96 dpi, points with a page scale of 2 give 96 / 72 * 2, about 2.67.
    const double page = UnitToPixels(state.pageUnit) * state.pageScale;
    device.Scale(page, page, true);
    return device;
}

// Fills in where to draw, and answers false when the bitmap or DC has no pixels to offer. A 32-bit
// surface is drawn on directly; staged is set only for other depths and must outlive the canvas,
// because target->bits then points into it.
bool GraphicsObject::Target(vector::PixelTarget* target, std::shared_ptr<StagedPixels>* staged) const
{
    if (image != nullptr) {
        auto* bitmap = Get<ImageObject>(image);
        if (bitmap == nullptr || bitmap->pixels == nullptr) return false;
        target->bits = reinterpret_cast<uint8_t*>(bitmap->pixels->pixels.data());
        target->width = bitmap->pixels->width;
        target->height = bitmap->pixels->height;
        target->stride = bitmap->pixels->width * 4;
        return true;
    }
    gdi::DeviceContext* dc = gdi::LookupDc(hdc);
    if (dc == nullptr || dc->surface() == nullptr) return false;
    gdi::Surface* surface = dc->surface();
    target->width = surface->width();
    target->height = surface->height();
    if (surface->bitsPerPixel() == 32) {
        target->bits = surface->bits();
        target->stride = surface->stride();
        // The rows stay in the surface's own order here, so the flag has to tell the canvas which
        // way up they are. The staged copy is filled from y = 0 downwards and is top-down whatever
        // the surface is.
        target->bottomUp = !surface->topDown();
    } else {
        // Other depths draw on an opaque 32-bit copy, written back on closing.
        auto copy = std::make_shared<StagedPixels>();
        copy->surface = surface;
        copy->pixels.resize(size_t(surface->width()) * size_t(surface->height()));
        for (int y = 0; y < surface->height(); ++y)
            for (int x = 0; x < surface->width(); ++x)
                copy->pixels[size_t(y) * size_t(surface->width()) + size_t(x)] = surface->getPixel(x, y) | 0xFF000000u;
        target->bits = reinterpret_cast<uint8_t*>(copy->pixels.data());
        target->stride = surface->width() * 4;
        target->bottomUp = false;
        *staged = std::move(copy);
    }
    const POINT origin = dc->toSurface(0, 0);
    target->origin = {static_cast<double>(origin.x), static_cast<double>(origin.y)};
    for (const RECT& r : dc->clip().rects())
        target->visible.push_back({double(r.left), double(r.top), double(r.right - r.left), double(r.bottom - r.top)});
    // The bitmap branch returns without listing any rectangle, so an empty DC clip is marked by
    // one of zero size instead of an empty list.
    if (target->visible.empty()) target->visible.push_back({0, 0, 0, 0});  // nothing visible
    return true;
}

void CanvasCloser::operator()(vector::Canvas* canvas) const
{
    // The canvas goes first, while the staged pixels it draws on are still alive and before they
    // are read below.
    delete canvas;
    if (staged == nullptr) return;
    // Only what was drawn goes back: unchanged pixels keep their exact value (and palette index).
    gdi::Surface& surface = *staged->surface;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) {
            const uint32_t drawn = staged->pixels[size_t(y) * size_t(surface.width()) + size_t(x)];
            // Alpha is masked off on both sides because the copy was forced opaque when it was
            // made; comparing it could report changes that nobody drew.
            if ((drawn & 0x00FFFFFFu) != (surface.getPixel(x, y) & 0x00FFFFFFu)) surface.setPixel(x, y, drawn & 0x00FFFFFFu);
        }
}

OpenedCanvas OpenCanvas(const GraphicsObject& graphics)
{
    vector::PixelTarget target;
    std::shared_ptr<StagedPixels> staged;
    if (!graphics.Target(&target, &staged)) return nullptr;
    OpenedCanvas canvas(new vector::Canvas(target), CanvasCloser{std::move(staged)});
    // Returning here still runs the closer, but nothing has been drawn on a staged copy yet, so no
    // pixel differs and none is written.
    if (!canvas->Valid()) return nullptr;
    const DrawState& s = graphics.state;
    canvas->SetTransform(graphics.DeviceTransform());
    canvas->SetAntialias(s.smoothing == SmoothingModeAntiAlias || s.smoothing == SmoothingModeHighQuality ||
                         s.smoothing == SmoothingModeAntiAlias8x8);
    canvas->SetHalfPixelOffset(s.pixelOffset == PixelOffsetModeHighQuality || s.pixelOffset == PixelOffsetModeHalf);
    canvas->SetSourceCopy(s.compositing == CompositingModeSourceCopy);
    // A null clip stands for an infinite region; a finite one with no polygons is still passed, as
    // an empty list.
    canvas->SetClip(s.clip.infinite ? nullptr : &s.clip.polygons);
    return canvas;
}

// ---- paints ----

namespace {

vector::Extend ExtendOf(WrapMode wrap)
{
    switch (wrap) {
    case WrapModeTile: return vector::Extend::Repeat;
    case WrapModeClamp: return vector::Extend::None;
    default: return vector::Extend::Reflect;
    }
}

// Blends the four bytes separately, alpha included: t = 0 gives a, t = 1 gives b, and halfway from
// 0 to 255 is 127.5, rounded to 128. t must lie within 0 to 1, or a byte could overflow into its
// neighbour.
ARGB Mix(ARGB a, ARGB b, double t)
{
    ARGB out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= static_cast<ARGB>(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return out;
}

// Stops of a two-colour gradient, with a preset blend or blend factors when set.
std::vector<vector::ColorStop> StopsOf(const BrushObject& brush, ARGB from, ARGB to)
{
    std::vector<vector::ColorStop> stops;
    // Preset colours win over blend factors, and both over the plain pair. Each list needs a
    // positions list at least as long, since they are read by the same index.
    if (!brush.presetColors.empty()) {
        for (size_t i = 0; i < brush.presetColors.size(); ++i) stops.push_back({brush.presetPositions[i], brush.presetColors[i]});
    } else if (!brush.blendFactors.empty()) {
        for (size_t i = 0; i < brush.blendFactors.size(); ++i)
            stops.push_back({brush.blendPositions[i], Mix(from, to, brush.blendFactors[i])});
    } else {
        stops = {{0, from}, {1, to}};
    }
    return stops;
}

// A path gradient as rings from the outline (position 0) to the centre (1).
void AddMesh(const BrushObject& brush, vector::Paint* paint)
{
    const auto& outline = brush.outline;
    const size_t n = outline.size();
    if (n < 2) return;
    const auto ring = [&](double position, size_t i) {
        return vector::PointD{outline[i].x + (brush.centre.x - outline[i].x) * position,
                              outline[i].y + (brush.centre.y - outline[i].y) * position};
    };
    // Outline points beyond the colour list reuse its last colour. The list must hold at least
    // one, because size() - 1 wraps round on an empty one.
    const auto surround = [&](size_t i) { return brush.surround[std::min(i, brush.surround.size() - 1)]; };
    // Without presets, one triangle per outline edge runs from the centre to the two ends of that
    // edge; the modulo joins the last point to the first.
    if (brush.presetColors.empty()) {
        for (size_t i = 0; i < n; ++i) {
            vector::Paint::Patch patch;
            patch.corners = 3;
            patch.point[0] = brush.centre;
            patch.point[1] = outline[i];
            patch.point[2] = outline[(i + 1) % n];
            patch.color[0] = brush.centreColor;
            patch.color[1] = surround(i);
            patch.color[2] = surround((i + 1) % n);
            paint->patches.push_back(patch);
        }
        return;
    }
    std::vector<std::pair<double, ARGB>> rings;
    for (size_t k = 0; k < brush.presetColors.size(); ++k) rings.emplace_back(brush.presetPositions[k], brush.presetColors[k]);
    // Each neighbouring pair of presets makes a band of n quads: three presets round a four-point
    // outline give 2 * 4 = 8 patches. A single preset gives none.
    for (size_t k = 0; k + 1 < rings.size(); ++k) {
        for (size_t i = 0; i < n; ++i) {
            vector::Paint::Patch patch;
            patch.corners = 4;
            // The corners go round the quad, out along one ring and back along the next; another
            // order would make its sides cross.
            patch.point[0] = ring(rings[k].first, i);
            patch.point[1] = ring(rings[k].first, (i + 1) % n);
            patch.point[2] = ring(rings[k + 1].first, (i + 1) % n);
            patch.point[3] = ring(rings[k + 1].first, i);
            patch.color[0] = patch.color[1] = rings[k].second;
            patch.color[2] = patch.color[3] = rings[k + 1].second;
            paint->patches.push_back(patch);
        }
    }
}

}  // namespace

vector::Paint PaintOf(const BrushObject& brush)
{
    vector::Paint paint;
    switch (brush.type) {
    case BrushTypeSolidColor:
    case BrushTypeHatchFill:
        paint.kind = vector::Paint::Kind::Solid;
        paint.color = brush.color;
        break;
    case BrushTypeLinearGradient:
        paint.kind = vector::Paint::Kind::Linear;
        // The gradient runs along a unit axis from x = 0 to 1. The brush's basis places that axis,
        // and the brush's own transform is combined with it afterwards.
        paint.start = {0, 0};
        paint.end = {1, 0};
        paint.stops = StopsOf(brush, brush.colors[0], brush.colors[1]);
        paint.extend = ExtendOf(brush.wrap);
        paint.transform = brush.basis;
        paint.transform.Multiply(brush.transform, true);
        break;
    case BrushTypePathGradient:
        paint.kind = vector::Paint::Kind::Mesh;
        AddMesh(brush, &paint);
        paint.transform = brush.transform;
        break;
    case BrushTypeTextureFill:
        paint.kind = vector::Paint::Kind::Image;
        paint.image = brush.image;
        paint.extend = brush.wrap == WrapModeClamp ? vector::Extend::None
                       : brush.wrap == WrapModeTile ? vector::Extend::Repeat
                                                    : vector::Extend::Reflect;
        paint.transform = brush.transform;
        break;
    }
    return paint;
}

vector::Stroke StrokeOf(const PenObject& pen)
{
    // Takes an int so that line caps and dash caps can share one switch; values without a case of
    // their own come out flat.
    const auto cap = [](int value) {
        switch (value) {
        case LineCapSquare: return vector::Cap::Square;
        case LineCapRound: return vector::Cap::Round;
        case LineCapTriangle: return vector::Cap::Triangle;
        case LineCapSquareAnchor: return vector::Cap::SquareAnchor;
        case LineCapRoundAnchor: return vector::Cap::RoundAnchor;
        case LineCapDiamondAnchor: return vector::Cap::DiamondAnchor;
        case LineCapArrowAnchor: return vector::Cap::ArrowAnchor;
        default: return vector::Cap::Flat;
        }
    };
    vector::Stroke stroke;
    stroke.width = pen.width;
    stroke.startCap = cap(pen.startCap);
    stroke.endCap = cap(pen.endCap);
    stroke.dashCap = cap(pen.dashCap);
    stroke.join = pen.join == LineJoinRound ? vector::Join::Round
                  : pen.join == LineJoinBevel ? vector::Join::Bevel
                                              : vector::Join::Miter;
    stroke.miterLimit = pen.miterLimit;
    switch (pen.dashStyle) {
    // The lengths alternate between drawn part and gap, so dash-dot is 3 on, 1 off, 1 on, 1 off. A
    // solid pen leaves the list as it was built.
    case DashStyleDash: stroke.dashes = {3, 1}; break;
    case DashStyleDot: stroke.dashes = {1, 1}; break;
    case DashStyleDashDot: stroke.dashes = {3, 1, 1, 1}; break;
    case DashStyleDashDotDot: stroke.dashes = {3, 1, 1, 1, 1, 1}; break;
    case DashStyleCustom: stroke.dashes.assign(pen.dashes.begin(), pen.dashes.end()); break;
    default: break;
    }
    stroke.dashOffset = pen.dashOffset;
    return stroke;
}

vector::Image Adjusted(const vector::Image& image, const ColorMatrix& matrix)
{
    vector::Image out = image;
    for (uint32_t& pixel : out.pixels) {
        // The matrix is meant for straight colours, so the premultiplied pixel is converted first
        // and converted back after the sum.
        const ARGB straight = Unpremultiply(pixel);
        const double in[5] = {((straight >> 16) & 0xFF) / 255.0, ((straight >> 8) & 0xFF) / 255.0,
                              (straight & 0xFF) / 255.0, (straight >> 24) / 255.0, 1.0};
        double result[4];
        for (int c = 0; c < 4; ++c) {
            double v = 0;
            for (int r = 0; r < 5; ++r) v += in[r] * matrix.m[r][c];
            // Clamping keeps the bytes below within 0 to 255, so that none shifts into a
            // neighbour. Opaque black with an offset of 0.2 in the red column comes out with red
            // 51.
            result[c] = std::clamp(v, 0.0, 1.0);
        }
        const auto byte = [](double v) { return static_cast<ARGB>(std::lround(v * 255)); };
        pixel = Premultiply((byte(result[3]) << 24) | (byte(result[0]) << 16) | (byte(result[1]) << 8) | byte(result[2]));
    }
    return out;
}

}  // namespace marlevo::gdiplus

namespace Gdiplus {

using namespace marlevo::gdiplus;
// The GDI has objects of the same names; these are the ones meant here.
using marlevo::gdiplus::BrushObject;
using marlevo::gdiplus::FontObject;
using marlevo::gdiplus::PenObject;
using marlevo::gdiplus::RegionObject;

// Counts one more start and hands out a fresh token. The checks come before the lock and the
// count, so a refused start needs no shutdown.
Status WINAPI GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output)
{
    if (token == nullptr || input == nullptr) return InvalidParameter;
    *token = 0;
    if (input->GdiplusVersion != 1) return UnsupportedGdiplusVersion;
    if (IsExportWithheld("gdiplus", nullptr) || IsExportWithheld("gdiplus", "GdiplusStartup")) return GenericError;
    // Callers that suppress the background thread get the two hooks to call themselves, so they
    // must supply output; for others it may be null and is not touched.
    if (input->SuppressBackgroundThread) {
        if (output == nullptr) return InvalidParameter;
        output->NotificationHook = Hook;
        output->NotificationUnhook = Unhook;
    }
    std::lock_guard<std::mutex> guard(g_tableLock);
    ++g_starts;
    *token = g_nextToken++;
    return Ok;
}

void WINAPI GdiplusShutdown(ULONG_PTR token)
{
    std::lock_guard<std::mutex> guard(g_tableLock);
    // The token is compared only with 0, so starts and shutdowns pair up by number. A surplus call
    // returns here and the count cannot go negative.
    if (token == 0 || g_starts == 0) return;
    // After two starts, the first shutdown leaves the objects usable and the second empties the
    // table.
    if (--g_starts == 0) Table().clear();  // objects left over go with the last shutdown
}

}  // namespace Gdiplus
