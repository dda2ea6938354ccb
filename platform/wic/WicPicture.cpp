// Copying, converting and resampling the imaging component's pixels.
#include "platform/wic/WicPicture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace marlevo::wic {

namespace {

// Moves pixels between imaging sources and Picture, and reworks them there. ReadSource checks a
// source's format and size, then copies 32-bit pixels directly or has ReadIndexed turn indices
// into colours through a temporary palette. Convert and Scale work on those 32-bit pixels, going
// through the premultiply helpers where the alpha form requires it. CopyPicture serves the other
// direction, checking the rectangle and buffer before it writes rows of pixels or repacked
// indices.
uint32_t Premultiply(uint32_t p)
{
    const uint32_t a = p >> 24;
    // Adding 127 rounds to the nearest value: 255 at alpha 128 gives 32767 / 255 = 128. At alpha
    // 255 the channel comes back unchanged.
    const auto scale = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (scale((p >> 16) & 0xFF) << 16) | (scale((p >> 8) & 0xFF) << 8) | scale(p & 0xFF);
}

uint32_t Unpremultiply(uint32_t p)
{
    const uint32_t a = p >> 24;
    // Avoids dividing by zero; a fully transparent premultiplied pixel has no colour to recover.
    if (a == 0) return 0;
    // The cap keeps a channel larger than its alpha from spilling into the neighbouring byte.
    // Going there and back is not exact: 200 at alpha 128 premultiplies to 100, which returns as
    // 25564 / 128 = 199.
    const auto scale = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (scale((p >> 16) & 0xFF) << 16) | (scale((p >> 8) & 0xFF) << 8) | scale(p & 0xFF);
}

struct Channels {
    double c[4] = {0, 0, 0, 0};  // b, g, r, a, premultiplied
};

Channels Split(uint32_t p)
{
    Channels out;
    // Channel k is byte k from the low end, so index 3 is alpha. The values are taken as they
    // stand; the caller has to premultiply beforehand.
    for (int k = 0; k < 4; ++k) out.c[k] = double((p >> (8 * k)) & 0xFF);
    return out;
}

uint32_t Join(const Channels& in)
{
    uint32_t p = 0;
    // Cubic weights can be negative, so a sum may fall below 0 or rise above 255. Alpha is clamped
    // first because it then limits the colours: red 108 over alpha 100 is stored as 100.
    const double alpha = std::clamp(in.c[3], 0.0, 255.0);
    for (int k = 0; k < 4; ++k) {
        const double limit = k == 3 ? 255.0 : alpha;  // premultiplied colour never exceeds alpha
        p |= uint32_t(std::lround(std::clamp(in.c[k], 0.0, limit))) << (8 * k);
    }
    return p;
}

// Cubic convolution weight (a = -0.5).
double CubicWeight(double x)
{
    // The weight is symmetric, 1 at distance 0 and 0 at distances 1 and 2, so a sample exactly on
    // a pixel returns that pixel. Halfway between two pixels the four weights are -0.0625, 0.5625,
    // 0.5625 and -0.0625, which add up to 1.
    x = std::fabs(x);
    if (x < 1) return 1.5 * x * x * x - 2.5 * x * x + 1;
    if (x < 2) return -0.5 * x * x * x + 2.5 * x * x - 4 * x + 2;
    return 0;
}

}  // namespace

int IndexBitsOf(REFWICPixelFormatGUID format)
{
    for (int bits : {1, 2, 4, 8}) {
        if (format == IndexedFormat(bits)) return bits;
    }
    return 0;
}

const GUID& IndexedFormat(int bits)
{
    switch (bits) {
    case 1: return GUID_WICPixelFormat1bppIndexed;
    case 2: return GUID_WICPixelFormat2bppIndexed;
    case 4: return GUID_WICPixelFormat4bppIndexed;
    // Every value other than 1, 2 and 4 ends up here, so the caller must pass a valid bit count.
    default: return GUID_WICPixelFormat8bppIndexed;
    }
}

bool IsReadable(REFWICPixelFormatGUID format)
{
    // ReadSource and Convert both rely on this test. A format added here must be indexed or have 4
    // bytes per pixel, as ReadSource copies everything else with a stride of width * 4.
    return format == GUID_WICPixelFormat32bppBGR || format == GUID_WICPixelFormat32bppBGRA ||
           format == GUID_WICPixelFormat32bppPBGRA || IndexBitsOf(format) != 0;
}

namespace {

// An indexed source's indices looked up in its palette; indices past the end give transparent black.
HRESULT ReadIndexed(IWICBitmapSource* source, int bits, Picture* picture)
{
    // Rows are padded to whole bytes: 10 pixels of 1 bit take 2 bytes.
    const size_t rowBytes = (size_t(picture->width) * size_t(bits) + 7) / 8;
    std::vector<uint8_t> indices(rowBytes * picture->height);
    HRESULT step = source->CopyPixels(nullptr, UINT(rowBytes), UINT(indices.size()), indices.data());
    if (FAILED(step)) return step;
    IWICPalette* palette = NewPalette();
    step = source->CopyPalette(palette);
    UINT count = 0;
    std::vector<WICColor> colours(256);
    if (SUCCEEDED(step)) step = palette->GetColors(UINT(colours.size()), colours.data(), &count);
    // Released before the result is tested, so the failing path gives up the reference too.
    palette->Release();
    if (FAILED(step)) return step;
    const int perByte = 8 / bits;
    const unsigned mask = (1u << bits) - 1;
    for (UINT y = 0; y < picture->height; ++y) {
        for (UINT x = 0; x < picture->width; ++x) {
            const uint8_t byte = indices[y * rowBytes + x / perByte];
            // The leftmost pixel sits in the highest bits. With 2 bits, x = 5 is the second pixel
            // of byte 1 and is shifted down by 8 - 2 * 2 = 4.
            const unsigned index = (byte >> (8 - bits * (int(x) % perByte + 1))) & mask;
            picture->pixels[size_t(y) * picture->width + x] = index < count ? colours[index] : 0;
        }
    }
    // The pixels now hold looked-up colours with straight alpha, so the source's indexed format no
    // longer describes them.
    picture->format = GUID_WICPixelFormat32bppBGRA;
    return S_OK;
}

}  // namespace

HRESULT ReadSource(IWICBitmapSource* source, Picture* picture)
{
    UINT width = 0, height = 0;
    HRESULT step = source->GetSize(&width, &height);
    if (FAILED(step)) return step;
    step = source->GetPixelFormat(&picture->format);
    if (FAILED(step)) return step;
    if (!IsReadable(picture->format)) return WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
    // The limit also keeps the byte counts within UINT: 16384 * 16384 * 4 is 2 to the power of 30.
    if (width == 0 || height == 0 || width > UINT(16384) || height > UINT(16384)) return WINCODEC_ERR_IMAGESIZEOUTOFRANGE;
    // A missing resolution does not fail the read; 96 dpi is used instead.
    if (FAILED(source->GetResolution(&picture->dpiX, &picture->dpiY))) picture->dpiX = picture->dpiY = 96;
    picture->width = width;
    picture->height = height;
    // Must come before ReadIndexed, which writes into pixels by position and does not size it.
    picture->pixels.assign(size_t(width) * size_t(height), 0);
    if (const int bits = IndexBitsOf(picture->format)) return ReadIndexed(source, bits, picture);
    return source->CopyPixels(nullptr, width * 4, UINT(picture->pixels.size() * 4),
                              reinterpret_cast<BYTE*>(picture->pixels.data()));
}

HRESULT CopyPaletteOf(const Picture& picture, IWICPalette* palette)
{
    if (palette == nullptr) return E_INVALIDARG;
    if (IndexBitsOf(picture.format) == 0) return WINCODEC_ERR_PALETTEUNAVAILABLE;
    return palette->InitializeCustom(picture.palette.data(), UINT(picture.palette.size()));
}

HRESULT Convert(Picture& picture, REFWICPixelFormatGUID format)
{
    // Both format checks come before the loop, so a refused conversion leaves the picture
    // unchanged.
    if (format != GUID_WICPixelFormat32bppBGRA && format != GUID_WICPixelFormat32bppPBGRA)
        return WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
    if (!IsReadable(picture.format)) return WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
    const bool wasPremultiplied = picture.format == GUID_WICPixelFormat32bppPBGRA;
    const bool wasOpaque = picture.format == GUID_WICPixelFormat32bppBGR;
    const bool premultiply = format == GUID_WICPixelFormat32bppPBGRA;
    for (uint32_t& p : picture.pixels) {
        // The top byte of BGR carries no alpha, so it is set to 255. An opaque pixel is the same
        // in both alpha forms and needs no scaling.
        if (wasOpaque) p |= 0xFF000000u;
        else if (wasPremultiplied && !premultiply) p = Unpremultiply(p);
        else if (!wasPremultiplied && premultiply) p = Premultiply(p);
    }
    picture.format = format;
    return S_OK;
}

Picture Scale(const Picture& picture, UINT width, UINT height, WICBitmapInterpolationMode mode)
{
    Picture out;
    out.width = width;
    out.height = height;
    out.format = picture.format;
    out.dpiX = picture.dpiX;
    out.dpiY = picture.dpiY;
    out.pixels.resize(size_t(width) * size_t(height));
    const bool straight = picture.format == GUID_WICPixelFormat32bppBGRA;
    std::vector<uint32_t> source = picture.pixels;
    // Averaging straight colours would let the hidden colour of transparent pixels bleed into
    // their neighbours, so the blend runs on premultiplied values and is undone for each output
    // pixel.
    if (straight) {
        for (uint32_t& p : source) p = Premultiply(p);
    }
    const int sw = int(picture.width), sh = int(picture.height);
    const auto at = [&](int x, int y) {
        // Positions outside the picture repeat the nearest edge pixel. The source must have at
        // least one pixel, or the clamp bounds are reversed.
        return source[size_t(std::clamp(y, 0, sh - 1)) * size_t(sw) + size_t(std::clamp(x, 0, sw - 1))];
    };
    const double fx = double(sw) / width, fy = double(sh) / height;
    for (UINT y = 0; y < height; ++y) {
        for (UINT x = 0; x < width; ++x) {
            // The output pixel's centre in source pixels.
            const double sx = (x + 0.5) * fx - 0.5, sy = (y + 0.5) * fy - 0.5;
            uint32_t result = 0;
            if (mode == WICBitmapInterpolationModeNearestNeighbor) {
                // Takes the source pixel containing the output pixel's centre, so no half pixel is
                // subtracted. Halving a width of 4 puts x = 0 at 1.0 and picks pixel 1.
                result = at(int(std::floor((x + 0.5) * fx)), int(std::floor((y + 0.5) * fy)));
            } else {
                // Every mode besides nearest neighbour and linear is resampled with the cubic
                // weights.
                const bool cubic = mode != WICBitmapInterpolationModeLinear;
                const int reach = cubic ? 2 : 1;
                const int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
                Channels sum;
                double total = 0;
                // Linear visits 2 by 2 source pixels and cubic 4 by 4: with y0 = 5, cubic covers
                // rows 4 to 7.
                for (int j = y0 - reach + 1; j <= y0 + reach; ++j) {
                    for (int i = x0 - reach + 1; i <= x0 + reach; ++i) {
                        const double w = cubic ? CubicWeight(sx - i) * CubicWeight(sy - j)
                                               : std::max(0.0, 1 - std::fabs(sx - i)) * std::max(0.0, 1 - std::fabs(sy - j));
                        if (w == 0) continue;
                        const Channels c = Split(at(i, j));
                        for (int k = 0; k < 4; ++k) sum.c[k] += w * c.c[k];
                        total += w;
                    }
                }
                if (total != 0) {
                    for (double& c : sum.c) c /= total;
                }
                result = Join(sum);
            }
            out.pixels[size_t(y) * width + x] = straight ? Unpremultiply(result) : result;
        }
    }
    return out;
}

namespace {

// Indices of the rectangle repacked from its left edge, whatever its bit offset in the source rows.
void CopyIndices(const Picture& picture, int bits, const WICRect& r, UINT stride, size_t rowBytes, BYTE* buffer)
{
    const size_t sourceRow = (size_t(picture.width) * size_t(bits) + 7) / 8;
    const int perByte = 8 / bits;
    const unsigned mask = (1u << bits) - 1;
    for (INT y = 0; y < r.Height; ++y) {
        BYTE* out = buffer + size_t(y) * stride;
        // The indices are combined with OR below, so old bits must be cleared first. Bytes between
        // rowBytes and the stride are left alone.
        std::memset(out, 0, rowBytes);
        const uint8_t* in = picture.indices.data() + size_t(r.Y + y) * sourceRow;
        for (INT x = 0; x < r.Width; ++x) {
            const INT from = r.X + x;
            const unsigned index = (in[from / perByte] >> (8 - bits * (from % perByte + 1))) & mask;
            out[x / perByte] |= BYTE(index << (8 - bits * (x % perByte + 1)));
        }
    }
}

}  // namespace

HRESULT CopyPicture(const Picture& picture, const WICRect* rect, UINT stride, UINT bufferSize, BYTE* buffer)
{
    const WICRect all{0, 0, INT(picture.width), INT(picture.height)};
    const WICRect r = rect != nullptr ? *rect : all;
    // Comparing X with width - Width avoids the overflow that X + Width could cause. Width and
    // Height have been found non-negative by then.
    if (buffer == nullptr || r.X < 0 || r.Y < 0 || r.Width < 0 || r.Height < 0 || r.X > INT(picture.width) - r.Width ||
        r.Y > INT(picture.height) - r.Height)
        return E_INVALIDARG;
    // An empty rectangle succeeds without looking at stride or buffer size, and the size formula
    // below can count on Height - 1 not being negative.
    if (r.Width == 0 || r.Height == 0) return S_OK;
    const int bits = IndexBitsOf(picture.format);
    const uint64_t rowBytes = bits != 0 ? (uint64_t(r.Width) * uint64_t(bits) + 7) / 8 : uint64_t(r.Width) * 4;
    if (stride < rowBytes) return E_INVALIDARG;
    // The last row needs only its own bytes, not a full stride: three rows of 40 bytes at stride
    // 64 need 2 * 64 + 40 = 168. The 64-bit arithmetic keeps large strides from wrapping.
    if (uint64_t(stride) * uint64_t(r.Height - 1) + rowBytes > bufferSize) return WINCODEC_ERR_INSUFFICIENTBUFFER;
    if (bits != 0) {
        CopyIndices(picture, bits, r, stride, size_t(rowBytes), buffer);
        return S_OK;
    }
    for (INT y = 0; y < r.Height; ++y)
        std::memcpy(buffer + size_t(y) * stride, picture.pixels.data() + size_t(r.Y + y) * picture.width + size_t(r.X),
                    size_t(rowBytes));
    return S_OK;
}

}  // namespace marlevo::wic
