// The fields of a transport-stream packet's 4-byte header.
#pragma once

#include <cstdint>

struct TSPacketHeader {
    uint8_t syncByte = 0;
    uint8_t transportErrorIndicator = 0;
    uint8_t payloadUnitStartIndicator = 0;
    uint8_t transportPriority = 0;
    uint16_t pid = 0;
    uint8_t transportScramblingControl = 0;
    uint8_t adaptationFieldControl = 0;
    uint8_t continuityCounter = 0;
};
