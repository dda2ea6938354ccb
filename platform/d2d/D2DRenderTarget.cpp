// The DC render target: BeginDraw copies the bound rectangle of the DC's
// pixels into a premultiplied buffer (opaque in ignore mode), drawing goes
// to that buffer through the vector core, and EndDraw writes it back inside
// the rectangle and the DC's clip. Clips and layers share one stack and nest
// strictly; a pop that does not match the last push puts the target in error.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/GraphicsProfile.h"
#include "platform/d2d/D2DGeometry.h"
#include "platform/d2d/D2DRenderTarget.h"
#include "platform/d2d/DWriteText.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Surface.h"
#include "platform/user/SystemMetrics.h"

namespace marlevo::d2d {

// Draws 2-D primitives into a 32-bit memory buffer and carries the pixels between it and a device
// context or a bitmap. TargetCore runs the cycle: BeginDraw fills the buffer through Acquire and
// sets a canvas over it, drawing calls set that canvas up with Prepare and draw, and EndDraw hands
// the buffer to Commit. Most calls return nothing, so the first failure stays in m_error, stops
// later drawing and comes out of EndDraw. The derived classes supply the size, Acquire and Commit.
// Stack entries hold clips already intersected, so the top one alone says what may be drawn.
HRESULT MakeBitmapRenderTarget(ID2D1Factory* factory, D2D1_RENDER_TARGET_TYPE type, D2D1_SIZE_U pixels, FLOAT dpiX,
                               FLOAT dpiY, ID2D1BitmapRenderTarget** target);

namespace {

const D2D1_MATRIX_3X2_F kIdentityMatrix = {1, 0, 0, 1, 0, 0};

// Holds no pixels. PushLayer ignores the layer object it is given and uses the canvas's own
// layers, so this one just answers its size and ids.
class Layer final : public Resource<ID2D1Layer> {
public:
    Layer(ID2D1Factory* factory, D2D1_SIZE_F size) : Resource(factory), m_size(size) {}
    STDMETHODIMP_(D2D1_SIZE_F) GetSize() const override { return m_size; }

private:
    std::vector<const IID*> Ids() const override { return {&IID_ID2D1Resource, &IID_ID2D1Layer}; }
    D2D1_SIZE_F m_size;
};

// Alpha and green stay in place and the other two bytes trade places: 0x80112233 becomes
// 0x80332211.
uint32_t SwapRedBlue(uint32_t argb) { return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16); }

// The colours a target of the default type paints while the profile shifts them.
void ShiftColours(vector::Paint& paint)
{
    // Changes the caller's copy of the paint, so the brush keeps its own colours. A second call
    // would swap them back, so a paint must pass through here once.
    paint.color = SwapRedBlue(paint.color);
    for (vector::ColorStop& stop : paint.stops) stop.color = SwapRedBlue(stop.color);
}

vector::RectD Intersect(const vector::RectD& a, const vector::RectD& b)
{
    const double left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const double right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not meet get a size of 0 instead of a negative one: 0 to 10 against 20 to
    // 30 gives left 20, right 10 and width 0. Any further intersection with that result stays
    // empty too.
    return {left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
}

// Lists the corners from the top left, round by the top right. An empty rectangle still gives one
// polygon, without area, and not an empty list.
std::vector<vector::Polygon> RectPolygons(const vector::RectD& r)
{
    vector::Polygon polygon;
    polygon.points = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    polygon.closed = true;
    return {polygon};
}

// Everything a render target does between its pixels and the caller; the
// kinds differ only in where the pixels come from and go back to.
template <class Interface>
class TargetCore : public Resource<Interface> {
public:
    TargetCore(ID2D1Factory* factory, const D2D1_RENDER_TARGET_PROPERTIES& properties)
        : Resource<Interface>(factory), m_properties(properties)
    {
        // Settled once here, so that GetPixelFormat reports the format really used and not the
        // unknown one.
        if (m_properties.pixelFormat.format == DXGI_FORMAT_UNKNOWN)
            m_properties.pixelFormat.format = DXGI_FORMAT_B8G8R8A8_UNORM;
        // Goes through SetDpi so that a pair of zeros turns into the system's dpi.
        SetDpi(properties.dpiX, properties.dpiY);
    }

    // ---- the draw cycle ----

    STDMETHODIMP_(void) BeginDraw() override
    {
        // The running cycle keeps its buffer, stack and canvas; the misuse shows up as the error
        // EndDraw returns, unless an earlier one is already held.
        if (m_drawing) return Fail(D2DERR_WRONG_STATE);
        m_drawing = true;
        // Forgets errors from the last cycle and from calls made between cycles. It has to come
        // before ReadPixels, whose failure belongs to the new cycle.
        m_error = S_OK;
        m_stack.clear();
        // The cycle counts as begun even when this fails. Drawing calls then do nothing, and the
        // caller still has to call EndDraw, which returns the error.
        if (!ReadPixels()) Fail(D2DERR_WRONG_STATE);
    }
    STDMETHODIMP EndDraw(D2D1_TAG* tag1, D2D1_TAG* tag2) override
    {
        if (!m_drawing) return D2DERR_WRONG_STATE;
        m_drawing = false;
        // After an earlier error Pop no longer takes entries off, so a stack left over then says
        // nothing about the caller's balance.
        if (SUCCEEDED(m_error) && !m_stack.empty()) Fail(D2DERR_PUSH_POP_UNBALANCED);
        // The canvas draws on m_buffer's memory, so it has to go before the buffer is written back
        // and cleared.
        m_canvas.reset();  // puts down any layer left open
        // A lost target outranks m_error and throws the frame away. With any other error, what was
        // drawn before it is still written back.
        const HRESULT answer = TakeRenderTargetLoss() ? D2DERR_RECREATE_TARGET : m_error;
        if (answer != D2DERR_RECREATE_TARGET) WritePixels();
        m_stack.clear();
        m_buffer.clear();
        // Success gives 0; a failure gives the tags as they stand at this moment.
        if (tag1 != nullptr) *tag1 = FAILED(answer) ? m_tag1 : 0;
        if (tag2 != nullptr) *tag2 = FAILED(answer) ? m_tag2 : 0;
        return answer;
    }
    STDMETHODIMP_(HRESULT) Flush(D2D1_TAG* tag1, D2D1_TAG* tag2) override
    {
        // Primitives go to the buffer at once, so nothing is waiting to be flushed. The call just
        // reports, and m_error stays set for EndDraw to return again.
        if (!m_drawing) return D2DERR_WRONG_STATE;
        if (tag1 != nullptr) *tag1 = m_tag1;
        if (tag2 != nullptr) *tag2 = m_tag2;
        return m_error;
    }

    // ---- state ----

    STDMETHODIMP_(void) SetTransform(const D2D1_MATRIX_3X2_F* transform) override
    {
        // The matrix is just stored, and DeviceMatrix reads it at the next call that needs it.
        // Clips already on the stack are in pixels and do not move with it.
        if (transform != nullptr) m_transform = *transform;
    }
    STDMETHODIMP_(void) GetTransform(D2D1_MATRIX_3X2_F* transform) const override
    {
        if (transform != nullptr) *transform = m_transform;
    }
    STDMETHODIMP_(void) SetAntialiasMode(D2D1_ANTIALIAS_MODE mode) override { m_antialias = mode; }
    STDMETHODIMP_(D2D1_ANTIALIAS_MODE) GetAntialiasMode() const override { return m_antialias; }
    STDMETHODIMP_(void) SetTags(D2D1_TAG tag1, D2D1_TAG tag2) override
    {
        m_tag1 = tag1;
        m_tag2 = tag2;
    }
    STDMETHODIMP_(void) GetTags(D2D1_TAG* tag1, D2D1_TAG* tag2) const override
    {
        if (tag1 != nullptr) *tag1 = m_tag1;
        if (tag2 != nullptr) *tag2 = m_tag2;
    }
    STDMETHODIMP_(D2D1_PIXEL_FORMAT) GetPixelFormat() const override { return m_properties.pixelFormat; }
    STDMETHODIMP_(void) SetDpi(FLOAT dpiX, FLOAT dpiY) override
    {
        // Two zeros ask for the system's dpi and two positive values are taken as given. Any other
        // pair, such as 96 and 0, leaves the dpi unchanged, so GetSize has no zero to divide by.
        if (dpiX == 0 && dpiY == 0) {
            m_dpiX = m_dpiY = FLOAT(GetDpiForSystem());
        } else if (dpiX > 0 && dpiY > 0) {
            m_dpiX = dpiX;
            m_dpiY = dpiY;
        }
    }
    STDMETHODIMP_(void) GetDpi(FLOAT* dpiX, FLOAT* dpiY) const override
    {
        if (dpiX != nullptr) *dpiX = m_dpiX;
        if (dpiY != nullptr) *dpiY = m_dpiY;
    }
    STDMETHODIMP_(D2D1_SIZE_U) GetPixelSize() const override { return {UINT32(Width()), UINT32(Height())}; }
    STDMETHODIMP_(D2D1_SIZE_F) GetSize() const override
    {
        const D2D1_SIZE_U pixels = GetPixelSize();
        // A unit is 1/96 inch, so 300 pixels at 144 dpi are 300 * 96 / 144 = 200 units.
        return {FLOAT(pixels.width * 96.0 / m_dpiX), FLOAT(pixels.height * 96.0 / m_dpiY)};
    }
    STDMETHODIMP_(BOOL) IsSupported(const D2D1_RENDER_TARGET_PROPERTIES* properties) const override
    {
        return properties != nullptr && SUCCEEDED(CheckProperties(*properties)) ? TRUE : FALSE;
    }

    // ---- resources ----

    STDMETHODIMP CreateBitmap(D2D1_SIZE_U size, const void* data, UINT32 pitch, const D2D1_BITMAP_PROPERTIES* properties,
                              ID2D1Bitmap** bitmap) override
    {
        // The qualifier this-> is needed because Factory sits in a base class that depends on
        // Interface, where plain name lookup does not search. The maker is given the factory and
        // not this target, and so are the brush makers below.
        return MakeBitmap(this->Factory(), size, data, pitch, properties, bitmap);
    }
    STDMETHODIMP CreateBitmapFromWicBitmap(IWICBitmapSource* source, const D2D1_BITMAP_PROPERTIES* properties,
                                           ID2D1Bitmap** bitmap) override
    {
        return MakeBitmapFromWic(this->Factory(), source, properties, bitmap);
    }
    STDMETHODIMP CreateBitmapBrush(ID2D1Bitmap* bitmap, const D2D1_BITMAP_BRUSH_PROPERTIES* bitmapProperties,
                                   const D2D1_BRUSH_PROPERTIES* properties, ID2D1BitmapBrush** brush) override
    {
        return MakeBitmapBrush(this->Factory(), bitmap, bitmapProperties, properties, brush);
    }
    STDMETHODIMP CreateCompatibleRenderTarget(const D2D1_SIZE_F* desiredSize, const D2D1_SIZE_U* desiredPixelSize,
                                              const D2D1_PIXEL_FORMAT* format, D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS,
                                              ID2D1BitmapRenderTarget** target) override
    {
        if (target == nullptr) return E_POINTER;
        *target = nullptr;
        // A null format and unknown fields are accepted, since the new target is made as
        // premultiplied B8G8R8A8 in any case. Naming anything else is refused.
        if (format != nullptr && ((format->format != DXGI_FORMAT_UNKNOWN && format->format != DXGI_FORMAT_B8G8R8A8_UNORM) ||
                                  (format->alphaMode != D2D1_ALPHA_MODE_UNKNOWN &&
                                   format->alphaMode != D2D1_ALPHA_MODE_PREMULTIPLIED)))
            return D2DERR_UNSUPPORTED_PIXEL_FORMAT;
        // A size in pixels wins over a size in units, and with neither the new target is as large
        // as this one.
        D2D1_SIZE_U pixels = GetPixelSize();
        if (desiredPixelSize != nullptr) {
            pixels = *desiredPixelSize;
        } else if (desiredSize != nullptr) {
            // A part of a pixel gets a whole one: 100.5 units at 96 dpi give 101 pixels. The 1e-6
            // keeps rounding noise from adding one, so 200 units at 144 dpi stay at 300 even if
            // the product comes out a hair above.
            pixels = {UINT32(std::ceil(desiredSize->width * m_dpiX / 96.0 - 1e-6)),
                      UINT32(std::ceil(desiredSize->height * m_dpiY / 96.0 - 1e-6))};
        }
        // Passing on the type makes both targets follow the same colour-shift setting, which
        // Shifted picks by type.
        return MakeBitmapRenderTarget(this->Factory(), m_properties.type, pixels, m_dpiX, m_dpiY, target);
    }

    STDMETHODIMP CreateSolidColorBrush(const D2D1_COLOR_F* color, const D2D1_BRUSH_PROPERTIES* properties,
                                       ID2D1SolidColorBrush** brush) override
    {
        return MakeSolidColorBrush(this->Factory(), color, properties, brush);
    }
    STDMETHODIMP CreateGradientStopCollection(const D2D1_GRADIENT_STOP* stops, UINT32 count, D2D1_GAMMA gamma,
                                              D2D1_EXTEND_MODE extend,
                                              ID2D1GradientStopCollection** collection) override
    {
        return MakeGradientStopCollection(this->Factory(), stops, count, gamma, extend, collection);
    }
    STDMETHODIMP CreateLinearGradientBrush(const D2D1_LINEAR_GRADIENT_BRUSH_PROPERTIES* gradient,
                                           const D2D1_BRUSH_PROPERTIES* properties,
                                           ID2D1GradientStopCollection* stops,
                                           ID2D1LinearGradientBrush** brush) override
    {
        return MakeLinearGradientBrush(this->Factory(), gradient, properties, stops, brush);
    }
    STDMETHODIMP CreateRadialGradientBrush(const D2D1_RADIAL_GRADIENT_BRUSH_PROPERTIES* gradient,
                                           const D2D1_BRUSH_PROPERTIES* properties,
                                           ID2D1GradientStopCollection* stops,
                                           ID2D1RadialGradientBrush** brush) override
    {
        return MakeRadialGradientBrush(this->Factory(), gradient, properties, stops, brush);
    }
    STDMETHODIMP CreateLayer(const D2D1_SIZE_F* size, ID2D1Layer** layer) override
    {
        // A null size is accepted and reported as 0 by 0. The size does not limit what a pushed
        // layer can hold.
        if (layer == nullptr) return E_POINTER;
        *layer = new Layer(this->Factory(), size != nullptr ? *size : D2D1_SIZE_F{0, 0});
        return S_OK;
    }

    // ---- drawing ----

    STDMETHODIMP_(void) DrawLine(D2D1_POINT_2F from, D2D1_POINT_2F to, ID2D1Brush* brush, FLOAT width,
                                 ID2D1StrokeStyle* style) override
    {
        // The path stays in the caller's units; the matrix that Prepare sets brings it to pixels.
        vector::Path path;
        path.MoveTo(ToPoint(from));
        path.LineTo(ToPoint(to));
        Stroke(path, brush, width, style);
    }
    STDMETHODIMP_(void) DrawRectangle(const D2D1_RECT_F* rect, ID2D1Brush* brush, FLOAT width,
                                      ID2D1StrokeStyle* style) override
    {
        if (rect == nullptr) return Fail(E_INVALIDARG);
        Stroke(RectanglePath(*rect), brush, width, style);
    }
    STDMETHODIMP_(void) FillRectangle(const D2D1_RECT_F* rect, ID2D1Brush* brush) override
    {
        if (rect == nullptr) return Fail(E_INVALIDARG);
        Fill(RectanglePath(*rect), brush);
    }
    STDMETHODIMP_(void) DrawRoundedRectangle(const D2D1_ROUNDED_RECT* rect, ID2D1Brush* brush, FLOAT width,
                                             ID2D1StrokeStyle* style) override
    {
        if (rect == nullptr) return Fail(E_INVALIDARG);
        Stroke(RoundedRectanglePath(*rect), brush, width, style);
    }
    STDMETHODIMP_(void) FillRoundedRectangle(const D2D1_ROUNDED_RECT* rect, ID2D1Brush* brush) override
    {
        if (rect == nullptr) return Fail(E_INVALIDARG);
        Fill(RoundedRectanglePath(*rect), brush);
    }
    STDMETHODIMP_(void) DrawEllipse(const D2D1_ELLIPSE* ellipse, ID2D1Brush* brush, FLOAT width,
                                    ID2D1StrokeStyle* style) override
    {
        if (ellipse == nullptr) return Fail(E_INVALIDARG);
        Stroke(EllipsePath(*ellipse), brush, width, style);
    }
    STDMETHODIMP_(void) FillEllipse(const D2D1_ELLIPSE* ellipse, ID2D1Brush* brush) override
    {
        if (ellipse == nullptr) return Fail(E_INVALIDARG);
        Fill(EllipsePath(*ellipse), brush);
    }
    STDMETHODIMP_(void) DrawGeometry(ID2D1Geometry* geometry, ID2D1Brush* brush, FLOAT width,
                                     ID2D1StrokeStyle* style) override
    {
        const GeometryShape* shape = ShapeOf(geometry);
        if (shape == nullptr) return Fail(E_INVALIDARG);
        // Strokes take every figure, hollow ones included, while FillGeometry takes the filled
        // part. The outline is a temporary that lasts until Stroke returns, so the reference to
        // its path holds.
        Stroke(shape->Shape().stroked, brush, width, style);
    }
    STDMETHODIMP_(void) FillGeometry(ID2D1Geometry* geometry, ID2D1Brush* brush, ID2D1Brush* opacityBrush) override
    {
        const GeometryShape* shape = ShapeOf(geometry);
        if (shape == nullptr) return Fail(E_INVALIDARG);
        // Without an opacity brush no layer is needed, and Fill does its own checks.
        if (opacityBrush == nullptr) return Fill(shape->Shape().filled, brush);
        // Through a layer whose alpha is the opacity brush's.
        const BrushPaint* alpha = PaintOf(opacityBrush);
        if (alpha == nullptr) return Fail(E_INVALIDARG);
        // Prepare and PushLayer use m_canvas directly, and it is null outside a cycle and after a
        // failed BeginDraw.
        if (!Drawable()) return;
        Prepare();
        const vector::Paint alphaPaint = alpha->Paint();
        // Nothing goes on m_stack, because the push and the pop both happen inside this call. If
        // Fill rejects the brush it just records the error and returns, so the PopLayer below
        // still runs and the canvas stays balanced.
        m_canvas->PushLayer(1.0, nullptr, &alphaPaint);
        Fill(shape->Shape().filled, brush);
        m_canvas->PopLayer();
    }
    STDMETHODIMP_(void) DrawBitmap(ID2D1Bitmap* bitmap, const D2D1_RECT_F* destination, FLOAT opacity,
                                   D2D1_BITMAP_INTERPOLATION_MODE mode, const D2D1_RECT_F* source) override
    {
        vector::Image* pixels = PixelsOf(bitmap);
        if (pixels == nullptr) return Fail(E_INVALIDARG);
        if (!Drawable()) return;
        // This is in units, not pixels. Without a destination the bitmap is drawn at the origin in
        // its own size, and without a source all of it is used.
        const D2D1_SIZE_F size = bitmap->GetSize();
        const D2D1_RECT_F whole{0, 0, size.width, size.height};
        const D2D1_RECT_F to = destination != nullptr ? *destination : whole;
        const D2D1_RECT_F from = source != nullptr ? *source : whole;
        FLOAT dpiX = 96, dpiY = 96;
        // The bitmap has a dpi of its own, apart from the target's: at 192 dpi a source edge at 50
        // units lies at pixel 50 * 192 / 96 = 100. The destination stays in units, as the canvas
        // matrix scales it.
        bitmap->GetDpi(&dpiX, &dpiY);
        // The source in the bitmap's pixels.
        const vector::RectD sourcePixels{from.left * dpiX / 96.0, from.top * dpiY / 96.0,
                                         (double(from.right) - from.left) * dpiX / 96.0,
                                         (double(from.bottom) - from.top) * dpiY / 96.0};
        Prepare();
        m_canvas->DrawImage(*pixels, sourcePixels, {to.left, to.top, double(to.right) - to.left, double(to.bottom) - to.top},
                            std::clamp(double(opacity), 0.0, 1.0), mode == D2D1_BITMAP_INTERPOLATION_MODE_LINEAR);
    }
    STDMETHODIMP_(void) DrawText(const WCHAR* text, UINT32 length, IDWriteTextFormat* format, const D2D1_RECT_F* rect,
                                 ID2D1Brush* brush, D2D1_DRAW_TEXT_OPTIONS options, DWRITE_MEASURING_MODE) override
    {
        const TextFormatState* state = FormatStateOf(format);
        if (state == nullptr || rect == nullptr || (text == nullptr && length > 0)) return Fail(E_INVALIDARG);
        vector::Paint paint;
        // Comes before the layout, so a bad brush or a target in error costs no layout work.
        // Success also means that m_canvas is not null, which the dereference below relies on.
        if (!PaintFor(brush, &paint)) return;
        const LaidOutText laid = LayOutText(*state, std::u16string(text, text + length), rect->right - rect->left,
                                            rect->bottom - rect->top);
        Prepare();
        // A plain format carries no marked ranges, hence the two empty lists where DrawTextLayout
        // passes underline and strike.
        DrawLaidOut(*m_canvas, laid, rect->left, rect->top, (options & D2D1_DRAW_TEXT_OPTIONS_CLIP) != 0, {}, {}, paint);
    }
    STDMETHODIMP_(void) DrawTextLayout(D2D1_POINT_2F origin, IDWriteTextLayout* layout, ID2D1Brush* brush,
                                       D2D1_DRAW_TEXT_OPTIONS options) override
    {
        const TextFormatState* state = FormatStateOf(layout);
        std::vector<TextRangeMark> underline, strike;
        std::u16string text;
        FLOAT maxWidth = 0, maxHeight = 0;
        MarksOf(layout, &underline, &strike, &text, &maxWidth, &maxHeight);
        if (state == nullptr) return Fail(E_INVALIDARG);
        vector::Paint paint;
        if (!PaintFor(brush, &paint)) return;
        // The text is laid out again on each draw from the layout's format state, text and box; no
        // result is kept here between calls.
        const LaidOutText laid = LayOutText(*state, text, maxWidth, maxHeight);
        Prepare();
        DrawLaidOut(*m_canvas, laid, origin.x, origin.y, (options & D2D1_DRAW_TEXT_OPTIONS_CLIP) != 0, underline, strike,
                    paint);
    }
    STDMETHODIMP_(void) Clear(const D2D1_COLOR_F* color) override
    {
        if (!Drawable()) return;
        // Needed for the clip it sets, so that inside a pushed clip just that part is cleared.
        Prepare();
        vector::Paint paint;
        // Null stands for transparent black. In ignore mode the alpha is then forced up, which
        // makes it 0xFF000000.
        paint.color = color != nullptr ? ToArgb(*color) : 0;
        if (Shifted()) ShiftColours(paint);
        if (IgnoresAlpha()) paint.color |= 0xFF000000u;
        // Clear ignores the transform: the clip is already in pixels.
        m_canvas->Clear(paint.color);
    }

    // ---- clips and layers ----

    STDMETHODIMP_(void) PushAxisAlignedClip(const D2D1_RECT_F* rect, D2D1_ANTIALIAS_MODE mode) override
    {
        if (rect == nullptr) return Fail(E_INVALIDARG);
        if (!Drawable()) return;
        // The clip is the upright box around the transformed rectangle, so under a rotation it is
        // larger than the rectangle itself. With no transform, 0 to 10 units at 144 dpi become 0
        // to 15 pixels.
        vector::RectD device = RectanglePath(*rect).Bounds(DeviceMatrix());
        if (mode == D2D1_ANTIALIAS_MODE_ALIASED) device = Snapped(device);
        // Storing the intersection means a nested clip can never widen the one around it, and a
        // pop needs no recomputing.
        m_stack.push_back({Entry::Clip, Intersect(CurrentClip(), device)});
    }
    STDMETHODIMP_(void) PopAxisAlignedClip() override { Pop(Entry::Clip); }
    STDMETHODIMP_(void) PushLayer(const D2D1_LAYER_PARAMETERS* parameters, ID2D1Layer*) override
    {
        if (parameters == nullptr) return Fail(E_INVALIDARG);
        const GeometryShape* mask = nullptr;
        // A null mask means no mask, while one that ShapeOf does not know is an error. Both
        // lookups come before the canvas is touched, so a refused call leaves no layer behind.
        if (parameters->geometricMask != nullptr && (mask = ShapeOf(parameters->geometricMask)) == nullptr)
            return Fail(E_INVALIDARG);
        const BrushPaint* alpha = nullptr;
        if (parameters->opacityBrush != nullptr && (alpha = PaintOf(parameters->opacityBrush)) == nullptr)
            return Fail(E_INVALIDARG);
        if (!Drawable()) return;
        // Sets the canvas to the clip around the layer. The content bounds go on the stack further
        // down and reach the canvas with the next Prepare.
        Prepare();
        std::unique_ptr<vector::Path> maskPath;
        if (mask != nullptr) {
            // Works on a copy, because Transform changes the path in place.
            maskPath = std::make_unique<vector::Path>(mask->Shape().filled);
            maskPath->Transform(ToMatrix(parameters->maskTransform));
        }
        std::unique_ptr<vector::Paint> alphaPaint;
        if (alpha != nullptr) alphaPaint = std::make_unique<vector::Paint>(alpha->Paint());
        m_canvas->PushLayer(parameters->opacity, maskPath.get(), alphaPaint.get(),
                            parameters->maskAntialiasMode == D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
        const vector::RectD bounds = RectanglePath(parameters->contentBounds).Bounds(DeviceMatrix());
        // The entry marks the canvas layer pushed above, so the two have to be added together. Its
        // kind is what lets Pop refuse a clip pop that would take a layer.
        m_stack.push_back({Entry::Layer, Intersect(CurrentClip(), bounds)});
    }
    STDMETHODIMP_(void) PopLayer() override
    {
        // When Pop refuses, the canvas keeps its layer until EndDraw resets the canvas. When it
        // succeeds, the layer's entry is already gone, so Prepare sees the outer clip.
        if (!Pop(Entry::Layer)) return;
        Prepare();  // the layer is put down inside the clip around it
        m_canvas->PopLayer();
    }

    using Interface::Clear;
    using Interface::DrawBitmap;
    using Interface::CreateGradientStopCollection;
    using Interface::CreateLayer;
    using Interface::CreateLinearGradientBrush;
    using Interface::CreateRadialGradientBrush;
    using Interface::CreateSolidColorBrush;
    using Interface::DrawEllipse;
    using Interface::DrawRectangle;
    using Interface::DrawRoundedRectangle;
    using Interface::EndDraw;
    using Interface::FillEllipse;
    using Interface::FillRectangle;
    using Interface::FillRoundedRectangle;
    using Interface::PushAxisAlignedClip;
    using Interface::PushLayer;
    using Interface::SetTransform;

    // Static and public so that MakeDCRenderTarget can call it before there is an object. The
    // hardware type is refused. The format may be left unknown but the alpha mode may not.
    static HRESULT CheckProperties(const D2D1_RENDER_TARGET_PROPERTIES& properties)
    {
        if (properties.type != D2D1_RENDER_TARGET_TYPE_DEFAULT && properties.type != D2D1_RENDER_TARGET_TYPE_SOFTWARE)
            return D2DERR_UNSUPPORTED_OPERATION;
        const D2D1_PIXEL_FORMAT& format = properties.pixelFormat;
        if ((format.format != DXGI_FORMAT_UNKNOWN && format.format != DXGI_FORMAT_B8G8R8A8_UNORM) ||
            (format.alphaMode != D2D1_ALPHA_MODE_IGNORE && format.alphaMode != D2D1_ALPHA_MODE_PREMULTIPLIED))
            return D2DERR_UNSUPPORTED_PIXEL_FORMAT;
        // Both dpi values are zero or both are positive: 0 and 0 pass, 96 and 0 fail.
        if (properties.dpiX < 0 || properties.dpiY < 0 || (properties.dpiX == 0) != (properties.dpiY == 0))
            return E_INVALIDARG;
        return S_OK;
    }

protected:
    // The target's pixels into the buffer (Width x Height, premultiplied, top-down); false when there are none.
    virtual bool Acquire(std::vector<uint32_t>& buffer) = 0;
    // The buffer back where the pixels came from.
    virtual void Commit(const std::vector<uint32_t>& buffer) = 0;
    // Width and Height must stay the same from BeginDraw to EndDraw, because the buffer and the
    // canvas are sized from them once.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    bool Drawing() const { return m_drawing; }
    bool IgnoresAlpha() const { return m_properties.pixelFormat.alphaMode == D2D1_ALPHA_MODE_IGNORE; }

private:
    // Clips and layers use one record, so a single stack can check that they are popped in the
    // reverse order of their pushes.
    struct Entry {
        enum Kind { Clip, Layer } kind;
        vector::RectD clip;  // in target pixels, what this push leaves drawable
    };

    void Fail(HRESULT error)
    {
        // The first error wins, so that EndDraw reports the cause and not what followed from it.
        if (SUCCEEDED(m_error)) m_error = error;
    }
    // Drawing needs the cycle and no earlier error.
    bool Drawable()
    {
        if (!m_drawing) Fail(D2DERR_WRONG_STATE);
        // A true answer means m_canvas can be used without a further check; the drawing methods
        // rely on this before they call Prepare.
        return m_drawing && SUCCEEDED(m_error) && m_canvas != nullptr;
    }
    bool Shifted() const
    {
        // Each type has its own setting in the profile, and it is asked anew for each paint.
        return m_properties.type == D2D1_RENDER_TARGET_TYPE_DEFAULT ? DoesProfileDefaultTargetShiftColours()
                                                                    : DoesProfileSoftwareTargetShiftColours();
    }

    vector::Matrix DeviceMatrix() const
    {
        vector::Matrix device = ToMatrix(m_transform);
        // The caller's transform works in units and the canvas in pixels, hence the factor dpi /
        // 96, which is 1.5 at 144 dpi.
        device.Scale(m_dpiX / 96.0, m_dpiY / 96.0, true);
        return device;
    }
    vector::RectD CurrentClip() const
    {
        // With nothing pushed the clip is the whole target, so the first push is already cut to
        // the target's edges.
        return m_stack.empty() ? vector::RectD{0, 0, double(Width()), double(Height())} : m_stack.back().clip;
    }
    static vector::RectD Snapped(const vector::RectD& r)
    {
        // Rounds the edges and not the size: 10.4 to 20.6 becomes 10 to 21, width 11. A neighbour
        // that starts at 20.6 then starts at 21 as well, without a gap or an overlap.
        const double left = std::round(r.x), top = std::round(r.y);
        return {left, top, std::round(r.x + r.width) - left, std::round(r.y + r.height) - top};
    }
    // The canvas set for the next primitive.
    void Prepare()
    {
        // All canvas state is set here, just before use, so the setters and the clip calls need do
        // no more than store values.
        m_canvas->SetTransform(DeviceMatrix());
        m_canvas->SetAntialias(m_antialias == D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
        if (m_stack.empty()) {
            // Takes off the clip an earlier primitive may have left; without this, a popped clip
            // would go on cutting.
            m_canvas->SetClip(nullptr);
        } else {
            const auto polygons = RectPolygons(m_stack.back().clip);
            m_canvas->SetClip(&polygons);
        }
    }
    bool Pop(typename Entry::Kind kind)
    {
        if (!Drawable()) return false;
        // A clip pushed, then a layer, then a clip pop fails here because the top entry is a
        // layer. The entry stays, and the error stops all further drawing in this cycle.
        if (m_stack.empty() || m_stack.back().kind != kind) {
            Fail(D2DERR_POP_CALL_DID_NOT_MATCH_PUSH);
            return false;
        }
        m_stack.pop_back();
        return true;
    }
    bool PaintFor(ID2D1Brush* brush, vector::Paint* paint)
    {
        // When this method returns false, paint is not written and the reason is already in
        // m_error, so callers just return.
        const BrushPaint* source = PaintOf(brush);
        if (source == nullptr) {
            Fail(E_INVALIDARG);
            return false;
        }
        if (!Drawable()) return false;
        *paint = source->Paint();
        // Fills, strokes and text all get their paint here, so the shift is applied once for each
        // of them. Clear has no brush and does its own.
        if (Shifted()) ShiftColours(*paint);
        return true;
    }
    void Fill(const vector::Path& path, ID2D1Brush* brush)
    {
        vector::Paint paint;
        if (!PaintFor(brush, &paint)) return;
        Prepare();
        m_canvas->Fill(path, paint);
    }
    void Stroke(const vector::Path& path, ID2D1Brush* brush, FLOAT width, ID2D1StrokeStyle* style)
    {
        vector::Paint paint;
        if (!PaintFor(brush, &paint)) return;
        Prepare();
        // With 0 as the first argument, std::max turns a negative width into 0, and a NaN as well.
        m_canvas->StrokePath(path, StrokeOf(style, std::max(0.0f, width)), paint);
    }

    // ---- pixels ----

    bool ReadPixels()
    {
        // A DC target has an empty rectangle until BindDC succeeds, so a BeginDraw before that
        // ends here.
        if (Width() <= 0 || Height() <= 0) return false;
        // This fill is what remains wherever Acquire skips a pixel: opaque black in ignore mode,
        // transparent otherwise.
        m_buffer.assign(size_t(Width()) * size_t(Height()), IgnoresAlpha() ? 0xFF000000u : 0u);
        if (!Acquire(m_buffer)) return false;
        vector::PixelTarget target;
        // The canvas gets the address of the buffer's memory, so m_buffer must not be resized or
        // reassigned while m_canvas exists. That is also why Acquire runs first.
        target.bits = reinterpret_cast<uint8_t*>(m_buffer.data());
        target.width = Width();
        target.height = Height();
        // Four bytes for each pixel and no padding between rows, as the vector holds them.
        target.stride = Width() * 4;
        m_canvas = std::make_unique<vector::Canvas>(target);
        // An unusable canvas is dropped, so a null test is enough for Drawable.
        if (!m_canvas->Valid()) m_canvas.reset();
        return m_canvas != nullptr;
    }
    void WritePixels()
    {
        // Commit indexes the buffer by the current size, so a buffer with another pixel count is
        // not written back.
        if (m_buffer.size() == size_t(Width()) * size_t(Height())) Commit(m_buffer);
    }

    D2D1_RENDER_TARGET_PROPERTIES m_properties;
    FLOAT m_dpiX = 96, m_dpiY = 96;
    bool m_drawing = false;
    HRESULT m_error = S_OK;
    D2D1_MATRIX_3X2_F m_transform = kIdentityMatrix;
    D2D1_ANTIALIAS_MODE m_antialias = D2D1_ANTIALIAS_MODE_PER_PRIMITIVE;
    D2D1_TAG m_tag1 = 0, m_tag2 = 0;
    std::vector<uint32_t> m_buffer;  // the bound rectangle, top-down, premultiplied
    std::unique_ptr<vector::Canvas> m_canvas;
    std::vector<Entry> m_stack;
};


// Keeps the handle and the rectangle, never a pointer to the context, and looks the context up
// again for each read and write. If it has gone by BeginDraw, the cycle is in error; if it goes
// later, the write back is skipped.
class DCRenderTarget final : public TargetCore<ID2D1DCRenderTarget> {
public:
    using TargetCore::TargetCore;

    STDMETHODIMP BindDC(HDC hdc, const RECT* rect) override
    {
        // An empty rectangle can be bound, but BeginDraw then records an error, because ReadPixels
        // wants at least one pixel.
        if (rect == nullptr || rect->right < rect->left || rect->bottom < rect->top) return E_INVALIDARG;
        // A new rectangle in mid-cycle would change Width and Height under a buffer and canvas
        // already sized from the old one.
        if (Drawing()) return D2DERR_WRONG_STATE;
        gdi::DeviceContext* dc = gdi::LookupDc(hdc);
        if (dc == nullptr || dc->surface() == nullptr) return E_INVALIDARG;
        if (TakeRenderTargetBindFailure()) return E_FAIL;
        // Set after all the checks, so a failed call leaves the earlier binding in place.
        m_hdc = hdc;
        m_rect = *rect;
        return S_OK;
    }

private:
    std::vector<const IID*> Ids() const override
    {
        return {&IID_ID2D1Resource, &IID_ID2D1RenderTarget, &IID_ID2D1DCRenderTarget};
    }
    int Width() const override { return m_rect.right - m_rect.left; }
    int Height() const override { return m_rect.bottom - m_rect.top; }

    // Only the top left corner is converted to surface coordinates; Acquire and Commit reach the
    // other pixels by counting on from it. The two out parameters are written only when a surface
    // is returned.
    gdi::Surface* BoundSurface(gdi::DeviceContext** dcOut, POINT* corner) const
    {
        gdi::DeviceContext* dc = gdi::LookupDc(m_hdc);
        if (dc == nullptr || dc->surface() == nullptr) return nullptr;
        *dcOut = dc;
        *corner = dc->deviceToSurface({m_rect.left, m_rect.top});
        return dc->surface();
    }
    // The bound rectangle of the DC's pixels: opaque in ignore mode, as stored otherwise.
    bool Acquire(std::vector<uint32_t>& buffer) override
    {
        gdi::DeviceContext* dc = nullptr;
        POINT corner{};
        gdi::Surface* surface = BoundSurface(&dc, &corner);
        if (surface == nullptr) return false;
        // The stored alpha counts only on a 32-bit surface with a premultiplied target. In the
        // other cases the pixels are read as opaque.
        const bool ownAlpha = surface->bitsPerPixel() == 32 && !IgnoresAlpha();
        for (int y = 0; y < Height(); ++y) {
            for (int x = 0; x < Width(); ++x) {
                const int sx = corner.x + x, sy = corner.y + y;
                // The rectangle may reach past the surface; those pixels keep the fill from
                // ReadPixels.
                if (!surface->contains(sx, sy)) continue;
                const uint32_t pixel = surface->bitsPerPixel() == 32 ? surface->row32(sy)[sx] : surface->getPixel(sx, sy);
                // Rows follow one another from the top: with a width of 100, the pixel at x 5, y 2
                // has index 2 * 100 + 5 = 205.
                buffer[size_t(y) * size_t(Width()) + size_t(x)] = ownAlpha ? pixel : (pixel | 0xFF000000u);
            }
        }
        return true;
    }
    // Back inside the rectangle and the DC's clip.
    void Commit(const std::vector<uint32_t>& buffer) override
    {
        gdi::DeviceContext* dc = nullptr;
        POINT corner{};
        gdi::Surface* surface = BoundSurface(&dc, &corner);
        if (surface == nullptr) return;
        for (const RECT& area : dc->clip().rects()) {
            // Cuts each clip rectangle to the bound area, both in surface coordinates. Where they
            // do not meet, left is not below right or top not below bottom, and the loops do not
            // run.
            const int left = std::max<int>(area.left, corner.x), right = std::min<int>(area.right, corner.x + Width());
            const int top = std::max<int>(area.top, corner.y), bottom = std::min<int>(area.bottom, corner.y + Height());
            for (int sy = top; sy < bottom; ++sy) {
                for (int sx = left; sx < right; ++sx) {
                    if (!surface->contains(sx, sy)) continue;
                    // Taking the corner off again turns surface coordinates into the buffer's own,
                    // the reverse of the step in Acquire.
                    uint32_t pixel = buffer[size_t(sy - corner.y) * size_t(Width()) + size_t(sx - corner.x)];
                    // Whatever drawing did to the alpha byte, a target that ignores alpha writes
                    // opaque pixels.
                    if (IgnoresAlpha()) pixel |= 0xFF000000u;
                    // A 32-bit surface takes the alpha along with the colour; other depths get the
                    // colour with the top byte cleared.
                    if (surface->bitsPerPixel() == 32) surface->row32(sy)[sx] = pixel;
                    else surface->setPixel(sx, sy, pixel & 0x00FFFFFFu);
                }
            }
        }
    }

    HDC m_hdc = nullptr;
    RECT m_rect{0, 0, 0, 0};
};


// An offscreen target over a bitmap of its own.
class BitmapRenderTarget final : public TargetCore<ID2D1BitmapRenderTarget> {
public:
    // Takes over the caller's reference on the bitmap: there is no AddRef here, and the destructor
    // releases it.
    BitmapRenderTarget(ID2D1Factory* factory, const D2D1_RENDER_TARGET_PROPERTIES& properties, ID2D1Bitmap* bitmap)
        : TargetCore(factory, properties), m_bitmap(bitmap)
    {
    }
    ~BitmapRenderTarget() override { m_bitmap->Release(); }
    STDMETHODIMP GetBitmap(ID2D1Bitmap** bitmap) override
    {
        if (bitmap == nullptr) return E_POINTER;
        // The caller gets a reference of its own and must release it. This is the target's live
        // bitmap and not a copy, so later cycles change it too.
        m_bitmap->AddRef();
        *bitmap = m_bitmap;
        return S_OK;
    }

private:
    std::vector<const IID*> Ids() const override
    {
        return {&IID_ID2D1Resource, &IID_ID2D1RenderTarget, &IID_ID2D1BitmapRenderTarget};
    }
    int Width() const override { return int(m_bitmap->GetPixelSize().width); }
    int Height() const override { return int(m_bitmap->GetPixelSize().height); }
    bool Acquire(std::vector<uint32_t>& buffer) override
    {
        // Replaces the transparent fill from ReadPixels with a copy of all the bitmap's pixels.
        // The assignment may move the vector's memory, which is why the canvas is built after it.
        buffer = PixelsOf(m_bitmap)->pixels;
        return true;
    }
    // The bitmap changes only here, so whoever holds it sees the old pixels until EndDraw.
    void Commit(const std::vector<uint32_t>& buffer) override { PixelsOf(m_bitmap)->pixels = buffer; }

    ID2D1Bitmap* m_bitmap;
};

}  // namespace

HRESULT MakeBitmapRenderTarget(ID2D1Factory* factory, D2D1_RENDER_TARGET_TYPE type, D2D1_SIZE_U pixels, FLOAT dpiX,
                               FLOAT dpiY, ID2D1BitmapRenderTarget** target)
{
    ID2D1Bitmap* bitmap = nullptr;
    const D2D1_BITMAP_PROPERTIES properties{{DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED}, dpiX, dpiY};
    const HRESULT made = MakeBitmap(factory, pixels, nullptr, 0, &properties, &bitmap);
    // Nothing has been written to target at this point; CreateCompatibleRenderTarget has already
    // set it to null.
    if (FAILED(made)) return made;
    // CheckProperties is not needed here, because the format is fixed above and the type and dpi
    // come from an existing target.
    const D2D1_RENDER_TARGET_PROPERTIES targetProperties{type, properties.pixelFormat, dpiX, dpiY,
                                                         D2D1_RENDER_TARGET_USAGE_GDI_COMPATIBLE, D2D1_FEATURE_LEVEL_DEFAULT};
    *target = new BitmapRenderTarget(factory, targetProperties, bitmap);
    return S_OK;
}

HRESULT MakeDCRenderTarget(ID2D1Factory* factory, const D2D1_RENDER_TARGET_PROPERTIES* properties,
                           ID2D1DCRenderTarget** target)
{
    if (target == nullptr) return E_POINTER;
    *target = nullptr;
    if (properties == nullptr) return E_INVALIDARG;
    // Checked before the object is built, since a constructor has no way to return an error code.
    const HRESULT checked = DCRenderTarget::CheckProperties(*properties);
    if (FAILED(checked)) return checked;
    *target = new DCRenderTarget(factory, *properties);
    return S_OK;
}

}  // namespace marlevo::d2d
