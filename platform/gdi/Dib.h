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
    DWORD compression = BI_RGB;  // BI_RLE8 and BI_RLE4 bits are expanded by DibPixels
    DWORD compressedSize = 0;
};

// With DIB_PAL_COLORS the colour table holds 16-bit indices into the selected
// logical palette, which is always the default one here (its 20 static
// colours; indices past them wrap round).
DibFormat ParseDibFormat(const BITMAPINFO* info, UINT usage);
// The uncompressed scans of a DIB: bits itself, or run-length data expanded
// into storage (runs that would leave the bitmap are cut off; skipped pixels
// are index 0). Null when the data cannot be read.
const uint8_t* DibPixels(const DibFormat& format, const void* bits, std::vector<uint8_t>& storage);
// Applies the format's palette and masks to a surface of the same depth.
void ApplyDibFormat(const DibFormat& format, Surface& surface);
// The colour table GetDIBits hands out for a depth: black and white, the 16 VGA
// colours, or a 6x6x6 cube with greys for 8 bits.
std::vector<uint32_t> DefaultPalette(int bitsPerPixel);
// The default logical palette: the 20 static colours (0x00RRGGBB), first ten then last ten.
std::vector<uint32_t> StaticColors();

}  // namespace marlevo::gdi
