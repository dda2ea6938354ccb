// The tables an input learns from its PSI/SI sections. Plain data; the input's
// PSI lock guards every instance (see CPsiTableSet).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// CRC_32 of a stored section; empty while no section of that number is stored.
// Kept apart from every 32-bit value, so no real CRC can look like "none yet".
using CSectionCrc = std::optional<uint32_t>;
// A table version; empty until the first section, so any version counts as new.
using CTableVersion = std::optional<int>;

struct CTableState {
    int seen = 0;
    int updated = 0;
};

// The long-form header fields every stored table keeps from its last stored section.
struct CTableHeader {
    int tableId = 0;
    int sectionLength = 0;
    CTableVersion version;
    int currentNextIndicator = 0;
    int sectionNumber = 0;
    int lastSectionNumber = 0;
};

struct CPatProgram {
    int programNumber = 0;
    int pid = 0;
};

struct CPatTable {
    static constexpr int kMaxPrograms = 99;
    int tableId = 0;
    int sectionSyntaxIndicator = 0;
    int zeroBits = 0;
    int sectionLength = 0;
    int transportStreamId = 0;
    CTableVersion version;
    int currentNextIndicator = 0;
    int lastSectionNumber = 0;
    std::array<CSectionCrc, 256> crcs;                     // per section_number
    std::array<std::vector<CPatProgram>, 256> sections;    // programs of each stored section
    std::vector<CPatProgram> programs;                     // every stored section's, in section order
};

struct CStreamEntry {
    int streamType = 0;
    int elementaryPid = 0;
    int esInfoLength = 0;
    std::vector<uint8_t> descriptors;
};

struct CProgramEntry : CTableHeader {
    static constexpr int kMaxStreams = 100;
    static constexpr int kMaxSections = 40;
    int pmtPid = 0;
    int programNumber = 0;
    int pcrPid = 0x1FFF;
    int programInfoLength = 0;
    std::vector<uint8_t> programInfo;
    std::array<CSectionCrc, kMaxSections> crcs;
    std::vector<CStreamEntry> streams;  // at most kMaxStreams
    uint64_t lastPacketNumber = 0;
    int listedInPat = 0;
};

struct CSdtService {
    int serviceId = 0;
    int eitScheduleFlag = 0;
    int eitPresentFollowingFlag = 0;
    int runningStatus = 0;
    int freeCaMode = 0;
    std::vector<uint8_t> descriptors;
    std::string providerName;  // UTF-8, at most 127 bytes
    std::string serviceName;   // UTF-8, at most 127 bytes
};

struct CSdtTable : CTableHeader {
    static constexpr int kMaxServices = 99;
    static constexpr int kMaxSections = 40;
    int transportStreamId = 0;
    int originalNetworkId = 0;
    std::array<CSectionCrc, kMaxSections> crcs;
    std::vector<CSdtService> services;  // at most kMaxServices
    int pid = 0;
};

struct CNitTransportStream {
    int transportStreamId = 0;
    int originalNetworkId = 0;
    std::vector<uint8_t> descriptors;
};

struct CNitTable : CTableHeader {
    static constexpr int kMaxSections = 80;
    static constexpr int kMaxTransportStreams = 199;
    std::array<CSectionCrc, kMaxSections> crcs;
    int networkId = 0;
    std::vector<uint8_t> networkDescriptors;  // all stored sections of the version, concatenated
    int transportStreamLoopLength = 0;
    std::vector<CNitTransportStream> transportStreams;
};

struct CTsdtTable : CTableHeader {
    CSectionCrc crc;
    std::vector<uint8_t> descriptors;
};
