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

// What the PSI side knows of one PID. Written by the input thread without a lock,
// read by the panes as plain values.
struct CPidPsiState {
    static constexpr int kMaxTableTypes = 50;
    int kind = 42;             // table type, 42 unknown, 43 PES, 44 sections of stream type 0x13
    int streamTypeCode = 0;    // 0x100 + stream_type, 0x200 PCR only, 0 PMT PID
    int owningProgram = -1;
    int presence = 0;          // 0 never referenced, 1 seen, 3 announced but not yet seen
    uint8_t refresh = 0;
    uint8_t mpegAudio = 0;
    uint8_t ac3 = 0;
    uint8_t aacAdts = 0;
    uint8_t aacLatm = 0;
    uint8_t esKnown = 0;
    uint8_t ecmParity = 0;
    uint8_t referenced = 0;
    int tableTypeCount = 0;
    std::array<int, kMaxTableTypes> tableTypes{};
};
