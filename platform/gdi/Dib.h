// Reading BITMAPINFO descriptions of packed device-independent bitmaps.
#pragma once

#include <memory>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"

namespace marlevo::gdi {

struct DibFormat {
    bool valid = false;
    int width = 0;
    int height = 0;  // absolute
    bool topDown = false;
    int bitsPerPixel = 0;
    uint32_t masks[3] = {0, 0, 0};
    bool hasMasks = false;
    std::vector<uint32_t> palette;  // 0x00RRGGBB
    int stride = 0;
};

// usage DIB_RGB_COLORS only: palette-index tables have no palette to index here.
DibFormat ParseDibFormat(const BITMAPINFO* info, UINT usage);
// Applies the format's palette and masks to a surface of the same depth.
void ApplyDibFormat(const DibFormat& format, Surface& surface);
// The colour table GetDIBits hands out for a depth: black and white, the 16 VGA
// colours, or a 6x6x6 cube with greys for 8 bits.
std::vector<uint32_t> DefaultPalette(int bitsPerPixel);

}  // namespace marlevo::gdi
