// One region of a DVB subtitle display set: a bitmap of CLUT entry numbers
// placed on the display. A display set is a singly linked list of regions.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Types.h"
#include "processors/ListUnlink.h"

struct CSubtitleRegion {
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;         // bytes per bitmap line
    std::vector<BYTE> pixels;   // one CLUT entry number per pixel
    int32_t clut = 0;           // which of the encoder's CLUTs (0 to 8)
    int32_t x = 0;              // position on the display
    int32_t y = 0;
    std::unique_ptr<CSubtitleRegion> next;

    CSubtitleRegion() = default;
    CSubtitleRegion(const CSubtitleRegion&) = delete;
    CSubtitleRegion& operator=(const CSubtitleRegion&) = delete;
    ~CSubtitleRegion() { UnlinkListTail(next); }

    // Sizes the bitmap (stride = width) and fills it with entry 0.
    void Allocate(int32_t w, int32_t h)
    {
        width = w > 0 ? w : 0;
        height = h > 0 ? h : 0;
        stride = width;
        pixels.assign(size_t(width) * size_t(height), 0);
    }

    // A bitmap that holds at least one pixel and all the lines its sizes promise.
    bool HasPixels() const
    {
        return width > 0 && height > 0 && stride >= width &&
               pixels.size() >= size_t(stride) * size_t(height - 1) + size_t(width);
    }
};
