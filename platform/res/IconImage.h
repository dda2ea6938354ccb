// One icon or cursor image as the loaders handle it before it becomes an
// HICON: 32-bit pixels (B, G, R, A; top-down) and the AND mask.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/Types.h"

namespace marlevo::res {

struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // alpha only meaningful when hasAlpha
    std::vector<uint8_t> mask;     // 1 = the destination shows through (or is inverted)
    bool hasAlpha = false;
    int bitCount = 32;             // of the stored image, for choosing among several
};

// A stored image: a PNG, or a DIB of twice the image's height (colour rows,
// then the 1-bit AND mask; a 32-bit image may leave the mask out). False for
// data that does not hold a whole image of at most 1024 x 1024 pixels.
bool DecodeIconImage(const BYTE* data, size_t size, IconImage* image);
// The colour depth an image says it has without decoding it (0 when unknown).
int StoredBitCount(const BYTE* data, size_t size);
// A box-filtered copy at cx x cy; images that invert the screen somewhere
// are sampled instead, so inverted pixels stay inverted.
IconImage ScaleIconImage(const IconImage& image, int cx, int cy);
HICON MakeIconHandle(const IconImage& image, bool icon, POINT hotspot);

// The platform's own icons (IDI_*) and cursors (IDC_*) drawn at size x size;
// false for an id that names none.
bool DrawSystemImage(WORD id, bool icon, int size, IconImage* image, POINT* hotspot);

}  // namespace marlevo::res
