// A colour look-up table of the DVB subtitle encoder.
#pragma once

#include <array>
#include <cstdint>

#include "platform/base/Types.h"

struct CSubtitleClutEntry {
    BYTE y = 0;
    BYTE cr = 128;
    BYTE cb = 128;
    BYTE alpha = 0;  // 0 transparent to 255 opaque
};

struct CSubtitleClut {
    int32_t id = 0;
    int32_t entryCount = 16;  // 4, 16 or 256: selects 2-, 4- or 8-bit pixel coding
    std::array<CSubtitleClutEntry, 256> entries{};
};
