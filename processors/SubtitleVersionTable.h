// Version counters of one subtitle stream; replaced by a fresh table whenever
// the stream starts again so that decoders see every segment as new.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/base/Types.h"

struct CSubtitleVersionTable {
    DWORD pageVersion = 0;
    DWORD regionVersion = 0;  // region composition and object data segments share it
    DWORD clutVersion = 0;
    int32_t regionCount = 0;  // regions of the display set being encoded
    std::vector<std::pair<int32_t, int32_t>> regionSizes;  // (width, height) per region

    // Low four bits of the counter, which then moves on.
    static BYTE Take(DWORD& counter) { return BYTE(counter++ & 0x0F); }
};
