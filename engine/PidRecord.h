// Everything an input knows about one PID. The per-packet analysis writes the
// counters, rates and scrambling phases; the table and elementary-stream analysers
// write the PSI fields.
//
// Threading: written by the input's thread; the panes read the counters and flags
// as plain values without a lock, the rates under the input's bitrate lock. The last
// PCR is also the program clock of processors fed by other inputs, whose threads
// read it while this input's thread writes it: a relaxed atomic value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/RelaxedValue.h"

constexpr int kPidCount = 8192;
constexpr int kPidKindUnknown = 42;
constexpr int kMaxPidTableTypes = 50;
constexpr int kVideoInfoSize = 80;
constexpr int kMaxDolbyEPrograms = 8;
// Where the video record keeps what the PMT of an SDI stream (type 0xE8) gives:
// width and height (32-bit) and the picture-structure byte.
constexpr int kVideoInfoWidthOffset = 0;
constexpr int kVideoInfoHeightOffset = 4;
constexpr int kVideoInfoPictureStructureOffset = 53;

struct CPidRecord {
    std::string name{"Unknown"};

    // PSI side
    int kind = kPidKindUnknown;     // table type 0..41, 42 unknown, 43 PES, 44 stream type 0x13 sections
    int streamTypeCode = 0;
    int owningProgram = -1;
    int presence = 0;               // 0 never referenced, 1 seen, 3 announced but not seen
    uint8_t refresh = 0;            // set whenever a field the panes show changes
    uint8_t mpegAudio = 0;
    uint8_t ac3Audio = 0;
    uint8_t aacAdts = 0;
    uint8_t aacLatm = 0;
    uint8_t esKnown = 0;
    // Dolby-E carried in the PID: how many programs, and each one's audio
    // coding mode once the modes are known.
    int dolbyEPrograms = 0;
    uint8_t dolbyEModesKnown = 0;
    uint8_t dolbyEModes[kMaxDolbyEPrograms] = {};
    int tableTypeCount = 0;
    int tableTypes[kMaxPidTableTypes] = {};
    uint8_t ecmParity = 0;          // 2 after table 0x80, 3 after 0x81
    std::optional<uint64_t> ecmSwitchTo80;  // packet numbers of the last switches; empty until one
    std::optional<uint64_t> ecmSwitchTo81;
    double evenPhaseMs = 0.0;       // crypto periods, from ECMs or from the scrambling bits
    double oddPhaseMs = 0.0;
    uint8_t videoInfo[kVideoInfoSize] = {};

    // Packet side
    unsigned packetsInInterval = 0;
    double currentRate = 0.0;       // bit/s
    double minimumRate = 0.0;
    double maximumRate = 0.0;
    int continuityErrors = 0;
    CRelaxedValue<uint64_t> lastPcr;  // microseconds
    uint64_t lastPacketNumber = 0;
    uint8_t scramblingByte = 0;     // compared for the refresh flag
    uint8_t shownScrambling = 0;
    uint8_t shownAdaptationFieldControl = 0;
    int lastScrambling = -1;
    uint64_t switchToEven = 0;
    uint64_t switchToOdd = 0;

    // Back to the state at creation; the name stays.
    void Reset();
};
