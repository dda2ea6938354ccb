// Decoding of the imaging component's file kinds into plain frames, with
// every declared size, offset and count checked against the data. Plain
// values, usable from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/Types.h"

namespace marlevo::wic {

constexpr int kMaxImageSide = 16384;
// Pixels of one decoded frame at most (8192 x 8192): a compressed image can
// declare any size in a few bytes, and its frame is decoded whole.
constexpr int64_t kMaxImagePixels = int64_t(1) << 26;

enum class Container { Unknown, Png, Bmp, Ico };

struct Frame {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    double dpiX = 96;
    double dpiY = 96;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, not premultiplied, top-down
    // Palette images also keep the file's indices: `indexBits` (1, 2, 4 or 8)
    // per pixel, rows of (width * indexBits + 7) / 8 bytes, top-down, first
    // pixel in the high bits; and the colours (0xAARRGGBB) they index.
    int indexBits = 0;
    std::vector<uint8_t> indices;
    std::vector<uint32_t> palette;
};

struct Decoded {
    HRESULT status = S_OK;  // WINCODEC_ERR_COMPONENTNOTFOUND, _BADIMAGE or _IMAGESIZEOUTOFRANGE on failure
    Container container = Container::Unknown;
    std::vector<Frame> frames;
};

Container SniffContainer(const uint8_t* data, size_t size);
// Decodes every frame of a PNG, BMP or ICO file.
Decoded DecodeImage(const uint8_t* data, size_t size);

}  // namespace marlevo::wic
