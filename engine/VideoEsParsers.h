// Picture-level parsers of the video elementary streams: MPEG-1/MPEG-2 video
// sequence headers and H.264 parameter sets, read from one complete PES payload.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/EsInfo.h"

// What one PID's analysis carries from one PES packet to the next.
struct CEsCarryState {
    static constexpr int kAfdAbsentLimit = 24;  // packets without AFD before it is dropped

    uint8_t captions = 0;      // "GA94" user data seen
    int afd = kAfdNone;
    int afdAbsentCount = 0;
    int ac3CarryOver = -1;     // where the next AC-3 frame starts in the next payload
    int entropyCodingMode = -1;  // of the last H.264 picture parameter set, -1 none yet

    // The AFD bookkeeping at the end of a packet: `seen` when it brought one.
    void EndPacketAfd(bool seen);
};

// Scans the payload for user data (captions, AFD) and the first sequence
// header. Returns 1 with `out` filled, or -1 without a usable sequence header.
int ParseMpeg2VideoPes(CEsCarryState& pid, const uint8_t* payload, size_t length, CVideoEsInfo& out);

// Walks the NAL units of the payload up to the first coded slice. Returns 1 when
// they held a sequence parameter set, with `out` filled; -1 otherwise.
// `scratch` receives each unit with its emulation-prevention bytes removed.
int ParseH264Pes(CEsCarryState& pid, const uint8_t* payload, size_t length, std::vector<uint8_t>& scratch,
                 CVideoEsInfo& out);
