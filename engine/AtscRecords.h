// The ATSC PSIP tables an input learns from PID 0x1FFB: the master guide table
// and the terrestrial and cable virtual channel tables. Plain data; the input's
// PSI lock guards every instance (see CPsiTableSet).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/PsiRecords.h"

struct CMgtEntry {
    int tableType = 0;
    int pid = 0;
    int version = 0;
    int descriptorsLength = 0;
    std::vector<uint8_t> descriptors;
};

struct CMgtTable {
    static constexpr int kMaxEntries = 370;
    int tableId = 0;
    int sectionLength = 0;
    CTableVersion version;
    int protocolVersion = 0;
    CSectionCrc crc;
    std::vector<uint8_t> descriptors;
    std::vector<CMgtEntry> entries;  // at most kMaxEntries
};

struct CVctChannel {
    // Seven UTF-16 code units as carried, then a terminating zero.
    std::array<char16_t, 8> shortName{};
    int majorChannelNumber = 0;
    int minorChannelNumber = 0;
    int modulationMode = 0;
    uint32_t carrierFrequency = 0;
    int channelTsid = 0;
    int programNumber = 0;
    int etmLocation = 0;
    int accessControlled = 0;
    int hidden = 0;
    int pathSelect = 0;  // cable table only
    int outOfBand = 0;   // cable table only
    int hideGuide = 0;
    int serviceType = 0;
    int sourceId = 0;
    int descriptorsLength = 0;
    std::vector<uint8_t> descriptors;
};

struct CVctTable {
    static constexpr int kMaxChannels = 1021;
    int tableId = 0;
    int sectionLength = 0;
    CTableVersion version;
    int transportStreamId = 0;
    int protocolVersion = 0;
    std::array<CSectionCrc, 256> crcs;  // per section_number
    std::vector<uint8_t> additionalDescriptors;
    std::vector<CVctChannel> channels;  // of every stored section, in arrival order
};
