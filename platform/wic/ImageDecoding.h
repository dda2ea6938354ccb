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

enum class Container { Unknown, Png, Bmp, Ico };

struct Frame {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    double dpiX = 96;
    double dpiY = 96;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, not premultiplied, top-down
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
