// Pixels every imaging source hands out: 32 bits per pixel, top-down, in
// the source's format (BGR, BGRA or premultiplied BGRA), or for the indexed
// formats packed indices with their palette. Internal to platform/wic.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/com/ListedObject.h"
#include "platform/wic/WinCodec.h"

namespace marlevo::wic {

struct Picture {
    UINT width = 0;
    UINT height = 0;
    GUID format = GUID_WICPixelFormat32bppBGRA;
    double dpiX = 96;
    double dpiY = 96;
    std::vector<uint32_t> pixels;  // also for indexed formats: the colours the indices give
    // Indexed formats: rows of (width * bits + 7) / 8 bytes, and the palette (0xAARRGGBB).
    std::vector<uint8_t> indices;
    std::vector<uint32_t> palette;
};

bool IsReadable(REFWICPixelFormatGUID format);
// Bits per index of an indexed format, else 0.
int IndexBitsOf(REFWICPixelFormatGUID format);
const GUID& IndexedFormat(int bits);
// Any source's pixels through its interface; indexed sources come out as 32bppBGRA.
HRESULT ReadSource(IWICBitmapSource* source, Picture* picture);
// A new palette object (reference held by the caller).
IWICPalette* NewPalette();
HRESULT CopyPaletteOf(const Picture& picture, IWICPalette* palette);
// Into 32bppBGRA or 32bppPBGRA; WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT otherwise.
HRESULT Convert(Picture& picture, REFWICPixelFormatGUID format);
// Resampled in premultiplied form; the format stays.
Picture Scale(const Picture& picture, UINT width, UINT height, WICBitmapInterpolationMode mode);
// The pixels of the rectangle as rows of `stride` bytes, checked first.
HRESULT CopyPicture(const Picture& picture, const WICRect* rect, UINT stride, UINT bufferSize, BYTE* buffer);
HRESULT ReadImageFile(LPCWSTR fileName, std::vector<uint8_t>* bytes);

// A source over a picture, ready once m_ready is set.
template <class Interface>
class PictureSource : public ListedObject<Interface> {
public:
    STDMETHODIMP GetSize(UINT* width, UINT* height) override
    {
        if (width == nullptr || height == nullptr) return E_INVALIDARG;
        if (!m_ready) return WINCODEC_ERR_NOTINITIALIZED;
        *width = m_picture.width;
        *height = m_picture.height;
        return S_OK;
    }
    STDMETHODIMP GetPixelFormat(WICPixelFormatGUID* format) override
    {
        if (format == nullptr) return E_INVALIDARG;
        if (!m_ready) return WINCODEC_ERR_NOTINITIALIZED;
        *format = m_picture.format;
        return S_OK;
    }
    STDMETHODIMP GetResolution(double* dpiX, double* dpiY) override
    {
        if (dpiX == nullptr || dpiY == nullptr) return E_INVALIDARG;
        if (!m_ready) return WINCODEC_ERR_NOTINITIALIZED;
        *dpiX = m_picture.dpiX;
        *dpiY = m_picture.dpiY;
        return S_OK;
    }
    STDMETHODIMP CopyPalette(IWICPalette* palette) override
    {
        if (!m_ready) return WINCODEC_ERR_NOTINITIALIZED;
        return CopyPaletteOf(m_picture, palette);
    }
    STDMETHODIMP CopyPixels(const WICRect* rect, UINT stride, UINT bufferSize, BYTE* buffer) override
    {
        if (!m_ready) return WINCODEC_ERR_NOTINITIALIZED;
        return CopyPicture(m_picture, rect, stride, bufferSize, buffer);
    }

protected:
    Picture m_picture;
    bool m_ready = true;
};

}  // namespace marlevo::wic
