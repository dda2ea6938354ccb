// Table descriptions that the processors turn into PMT and SDT sections.
// The records live in namespace psi: the input side keeps its own, differently
// shaped service tables under the same names.
#pragma once

#include <memory>
#include <vector>

#include "processors/PsiSection.h"

namespace psi {

struct CPmtStream {
    BYTE streamType = 0;
    WORD elementaryPid = 0;  // 13 bits used
    std::unique_ptr<CPsiDescriptor> descriptors;
};

struct CPmtTable {
    WORD programNumber = 0;
    BYTE version = 0;
    bool currentNext = true;
    WORD pcrPid = 0x1FFF;  // 13 bits used
    std::unique_ptr<CPsiDescriptor> programInfo;
    std::vector<CPmtStream> streams;
};

struct CSdtService {
    WORD serviceId = 0;
    bool eitSchedule = false;
    bool eitPresentFollowing = false;
    BYTE runningStatus = 4;  // three bits used; 4 = running
    bool freeCaMode = false;
    std::unique_ptr<CPsiDescriptor> descriptors;
};

struct CSdtTable {
    WORD transportStreamId = 0;
    BYTE version = 0;
    bool currentNext = true;
    WORD originalNetworkId = 0;
    std::vector<CSdtService> services;
};

constexpr BYTE kPmtTableId = 0x02;
constexpr BYTE kSdtActualTableId = 0x42;
// section_number is 8 bits: a table holds at most this many sections; what
// would need more is left out rather than numbered twice.
constexpr int kMaxSectionsPerTable = 256;

}  // namespace psi

// All sections of the PMT (table id 0x02), finalized, first section first.
std::unique_ptr<CPsiSection> BuildPmtSections(const psi::CPmtTable& table);
// All sections of the SDT actual (table id 0x42), finalized, first section first.
std::unique_ptr<CPsiSection> BuildSdtSections(const psi::CSdtTable& table);
