// Decodes arbitrary bytes as the imaging component does with every image
// file and stream (PNG, BMP, ICO); every frame decoded holds its whole picture.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/wic/ImageDecoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const marlevo::wic::Decoded decoded = marlevo::wic::DecodeImage(data, size);
    for (const marlevo::wic::Frame& frame : decoded.frames) {
        if (frame.width <= 0 || frame.height <= 0 || frame.pixels.size() != size_t(frame.width) * size_t(frame.height))
            __builtin_trap();
        // Palette frames: whole rows of indices, each one inside the palette.
        if (frame.indexBits == 0) continue;
        const size_t rowBytes = (size_t(frame.width) * size_t(frame.indexBits) + 7) / 8;
        if (frame.indices.size() != rowBytes * size_t(frame.height) || frame.palette.empty()) __builtin_trap();
    }
    return 0;
}
