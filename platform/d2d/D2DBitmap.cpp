// Bitmaps of the 2-D drawing library: premultiplied pixels with a DPI,
// made from memory or an imaging source, copied between each other.
#include <cstring>
#include <memory>
#include <utility>

#include "platform/d2d/D2DRenderTarget.h"
#include "platform/wic/WinCodec.h"

namespace marlevo::d2d {

namespace {

// Keeps the size sums in 32 bits: a full row is 65536 bytes and the largest bitmap 2^30 bytes,
// which still fits the UINT passed to CopyPixels.
constexpr UINT32 kMaxSide = 16384;

// Holds its pixels as rows of 32-bit values with no padding, so pixel (x, y) sits at y * width +
// x. Both DPI values must be non-zero because GetSize divides by them; Settle supplies only
// positive ones. Code outside this file reaches the pixels through PixelsOf, since the class name
// is local here.
class Bitmap final : public Resource<ID2D1Bitmap> {
public:
    Bitmap(ID2D1Factory* factory, vector::Image pixels, D2D1_PIXEL_FORMAT format, FLOAT dpiX, FLOAT dpiY)
        : Resource(factory), m_pixels(std::move(pixels)), m_format(format), m_dpiX(dpiX), m_dpiY(dpiY)
    {
    }
    STDMETHODIMP_(D2D1_SIZE_F) GetSize() const override
    {
        // Size in units of 1/96 inch: 300 pixels at 192 DPI give 150.
        return {FLOAT(m_pixels.width * 96.0 / m_dpiX), FLOAT(m_pixels.height * 96.0 / m_dpiY)};
    }
    STDMETHODIMP_(D2D1_SIZE_U) GetPixelSize() const override { return {UINT32(m_pixels.width), UINT32(m_pixels.height)}; }
    STDMETHODIMP_(D2D1_PIXEL_FORMAT) GetPixelFormat() const override { return m_format; }
    STDMETHODIMP_(void) GetDpi(FLOAT* dpiX, FLOAT* dpiY) const override
    {
        if (dpiX != nullptr) *dpiX = m_dpiX;
        if (dpiY != nullptr) *dpiY = m_dpiY;
    }
    STDMETHODIMP CopyFromBitmap(const D2D1_POINT_2U* destination, ID2D1Bitmap* source, const D2D1_RECT_U* sourceRect) override
    {
        // Null for a null source and also for an ID2D1Bitmap of another class, whose pixels cannot
        // be reached; both are refused.
        vector::Image* from = PixelsOf(source);
        if (from == nullptr) return E_INVALIDARG;
        const D2D1_RECT_U all{0, 0, UINT32(from->width), UINT32(from->height)};
        const D2D1_RECT_U r = sourceRect != nullptr ? *sourceRect : all;
        const D2D1_POINT_2U at = destination != nullptr ? *destination : D2D1_POINT_2U{0, 0};
        // Reversed rectangles must go first, as the unsigned subtractions below would wrap to huge
        // sizes. Left and top need no test of their own, being at most right and bottom.
        if (r.right < r.left || r.bottom < r.top || r.right > all.right || r.bottom > all.bottom) return E_INVALIDARG;
        const uint64_t width = r.right - r.left, height = r.bottom - r.top;
        // The 64-bit width and height widen the sums, so a destination near the top of the 32-bit
        // range cannot wrap round and pass.
        if (at.x + width > uint64_t(m_pixels.width) || at.y + height > uint64_t(m_pixels.height)) return E_INVALIDARG;
        // Through a copy, so a bitmap may copy from itself.
        const std::vector<uint32_t> pixels = from->pixels;
        // Goes row by row because the two bitmaps may differ in width; each side steps by its own.
        for (uint64_t y = 0; y < height; ++y)
            std::memcpy(&m_pixels.pixels[size_t((at.y + y) * uint64_t(m_pixels.width) + at.x)],
                        &pixels[size_t((r.top + y) * uint64_t(from->width) + r.left)], size_t(width) * 4);
        return S_OK;
    }
    // The data starts at the rectangle's top-left pixel, not the bitmap's: for a rectangle with
    // top 5, row 5 is read from offset 0. Pitch is the distance in bytes between source rows and
    // may exceed the row's length, but not fall below it.
    STDMETHODIMP CopyFromMemory(const D2D1_RECT_U* destination, const void* data, UINT32 pitch) override
    {
        const D2D1_RECT_U all{0, 0, UINT32(m_pixels.width), UINT32(m_pixels.height)};
        const D2D1_RECT_U r = destination != nullptr ? *destination : all;
        if (data == nullptr || r.right < r.left || r.bottom < r.top || r.right > all.right || r.bottom > all.bottom ||
            pitch < (r.right - r.left) * 4)
            return E_INVALIDARG;
        for (UINT32 y = r.top; y < r.bottom; ++y)
            std::memcpy(&m_pixels.pixels[size_t(y) * size_t(m_pixels.width) + r.left],
                        static_cast<const uint8_t*>(data) + size_t(y - r.top) * pitch, size_t(r.right - r.left) * 4);
        // Restores full alpha after the copy, since the incoming fourth byte may hold anything. It
        // sweeps the whole bitmap, even for a small rectangle.
        if (m_format.alphaMode == D2D1_ALPHA_MODE_IGNORE) Opaque();
        return S_OK;
    }

    vector::Image& Pixels() { return m_pixels; }
    // Alpha is the top byte of each pixel, so 0x00336699 becomes 0xFF336699 with its colour
    // untouched.
    void Opaque()
    {
        for (uint32_t& pixel : m_pixels.pixels) pixel |= 0xFF000000u;
    }

private:
    std::vector<const IID*> Ids() const override { return {&IID_ID2D1Resource, &IID_ID2D1Image, &IID_ID2D1Bitmap}; }
    vector::Image m_pixels;
    D2D1_PIXEL_FORMAT m_format;
    FLOAT m_dpiX, m_dpiY;
};

// The format and DPI the properties ask for; false for a format not offered.
bool Settle(const D2D1_BITMAP_PROPERTIES* properties, D2D1_PIXEL_FORMAT* format, FLOAT* dpiX, FLOAT* dpiY)
{
    *format = {DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED};
    *dpiX = *dpiY = 96;
    // The outputs are already filled with the defaults here, so null properties mean premultiplied
    // at 96 DPI.
    if (properties == nullptr) return true;
    if (properties->pixelFormat.format != DXGI_FORMAT_UNKNOWN && properties->pixelFormat.format != DXGI_FORMAT_B8G8R8A8_UNORM)
        return false;
    const D2D1_ALPHA_MODE alpha = properties->pixelFormat.alphaMode;
    // Straight alpha is refused because nothing here multiplies the colours by it.
    if (alpha != D2D1_ALPHA_MODE_UNKNOWN && alpha != D2D1_ALPHA_MODE_PREMULTIPLIED && alpha != D2D1_ALPHA_MODE_IGNORE)
        return false;
    if (alpha == D2D1_ALPHA_MODE_IGNORE) format->alphaMode = D2D1_ALPHA_MODE_IGNORE;
    // Taken only as a pair: 192 by 0 leaves both at 96.
    if (properties->dpiX > 0 && properties->dpiY > 0) {
        *dpiX = properties->dpiX;
        *dpiY = properties->dpiY;
    }
    return true;
}

}  // namespace

HRESULT MakeBitmap(ID2D1Factory* factory, D2D1_SIZE_U size, const void* data, UINT32 pitch,
                   const D2D1_BITMAP_PROPERTIES* properties, ID2D1Bitmap** bitmap)
{
    if (bitmap == nullptr) return E_POINTER;
    *bitmap = nullptr;
    D2D1_PIXEL_FORMAT format{};
    FLOAT dpiX = 96, dpiY = 96;
    if (!Settle(properties, &format, &dpiX, &dpiY)) return D2DERR_UNSUPPORTED_PIXEL_FORMAT;
    if (size.width == 0 || size.height == 0 || size.width > kMaxSide || size.height > kMaxSide) return E_INVALIDARG;
    // Must be checked here because the result of CopyFromMemory is not looked at below. With the
    // size already limited, the product cannot overflow and the full-bitmap copy passes its own
    // tests.
    if (data != nullptr && pitch < size.width * 4) return E_INVALIDARG;
    vector::Image pixels;
    pixels.width = int(size.width);
    pixels.height = int(size.height);
    // Zeros are transparent black, the content when no data is given. An alpha-ignoring bitmap
    // then needs Opaque below; with data, CopyFromMemory calls it itself.
    pixels.pixels.assign(size_t(size.width) * size.height, 0);
    auto* made = new Bitmap(factory, std::move(pixels), format, dpiX, dpiY);
    if (data != nullptr) made->CopyFromMemory(nullptr, data, pitch);
    else if (format.alphaMode == D2D1_ALPHA_MODE_IGNORE) made->Opaque();
    *bitmap = made;
    return S_OK;
}

HRESULT MakeBitmapFromWic(ID2D1Factory* factory, IWICBitmapSource* source, const D2D1_BITMAP_PROPERTIES* properties,
                          ID2D1Bitmap** bitmap)
{
    if (bitmap == nullptr) return E_POINTER;
    *bitmap = nullptr;
    if (source == nullptr) return E_INVALIDARG;
    IWICBitmapSource* converted = nullptr;
    // Converts to premultiplied BGRA, the layout the bitmap stores, so the pixels can be copied
    // without further change.
    HRESULT step = WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, source, &converted);
    if (FAILED(step)) return step;
    UINT width = 0, height = 0;
    step = converted->GetSize(&width, &height);
    std::vector<uint32_t> pixels;
    if (SUCCEEDED(step)) {
        if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
            step = E_INVALIDARG;
        } else {
            pixels.resize(size_t(width) * height);
            step = converted->CopyPixels(nullptr, width * 4, UINT(pixels.size() * 4), reinterpret_cast<BYTE*>(pixels.data()));
        }
    }
    // Failures after the conversion are kept in step rather than returned at once, so this single
    // Release covers them all.
    converted->Release();
    if (FAILED(step)) return step;
    // MakeBitmap copies the pixels, so the local vector may go afterwards. An unsupported format
    // in the properties is reported only here, after the conversion.
    return MakeBitmap(factory, {width, height}, pixels.data(), width * 4, properties, bitmap);
}

// Returns a borrowed pointer into the bitmap without taking a reference, so it is good only while
// the bitmap lives. Writes through it change the bitmap directly and skip the alpha fill of
// CopyFromMemory.
vector::Image* PixelsOf(ID2D1Bitmap* bitmap)
{
    auto* ours = bitmap != nullptr ? dynamic_cast<Bitmap*>(bitmap) : nullptr;
    return ours != nullptr ? &ours->Pixels() : nullptr;
}

}  // namespace marlevo::d2d
