// Decodes arbitrary bytes as the imaging component does with every image
// file and stream (PNG, BMP, ICO), and copies each frame's pixels out.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/wic/ImageDecoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const marlevo::wic::Decoded decoded = marlevo::wic::DecodeImage(data, size);
    uint32_t mix = 0;
    for (const marlevo::wic::Frame& frame : decoded.frames) {
        if (frame.pixels.size() != size_t(frame.width) * size_t(frame.height)) __builtin_trap();
        for (uint32_t pixel : frame.pixels) mix ^= pixel;
    }
    static volatile uint32_t sink;
    sink = mix;
    return 0;
}
