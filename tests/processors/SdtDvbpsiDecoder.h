// libdvbpsi reads the SDT out of a stream of TS packets: what it decoded, and
// what it complained about (CRC, continuity, section numbering).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct CDecodedDescriptor {
    uint8_t tag = 0;
    std::vector<uint8_t> data;
};

struct CDecodedService {
    uint16_t serviceId = 0;
    bool eitSchedule = false;
    bool eitPresentFollowing = false;
    int runningStatus = 0;
    bool freeCa = false;
    std::vector<CDecodedDescriptor> descriptors;
    // From the 0x48 descriptor, when there is one.
    std::string providerName;
    std::string serviceName;
};

struct CDecodedSdt {
    int tables = 0;  // complete SDTs libdvbpsi delivered
    uint16_t transportStreamId = 0;
    uint16_t originalNetworkId = 0;
    int version = -1;
    std::vector<CDecodedService> services;  // of the last table
    std::vector<std::string> complaints;
};

// Feeds the packets of `pid` among `count` packets to libdvbpsi.
CDecodedSdt DecodeSdtPackets(const uint8_t* packets, size_t count, int pid);
