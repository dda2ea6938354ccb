// Shared material of the subtitle item and processor tests: a sink that keeps
// what an item or processor sends, a settable program clock, teletext pages
// as TS packets (multiplexed by libzvbi), and readers for what was sent.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "TeletextReference.h"
#include "processors/SubProcessor.h"

struct CRingPush {
    int pid = 0;
    std::vector<BYTE> packets;
    bool threePackets = false;
};

class CCaptureSink : public CSubtitleOutputSink {
public:
    bool PushToRing(int pid, const BYTE* packets, size_t length, bool threePackets) override;
    void Write(const BYTE* packets, size_t length) override;
    void WriteWithStuffing(const BYTE* packets, size_t length) override { Write(packets, length); }

    std::vector<CRingPush> pushes;
    std::vector<BYTE> written;  // plain writes, in order
    bool refuse = false;
};

class CFixedClock : public CProgramClockSource {
public:
    bool ProgramClock(uint64_t& ticks) const override
    {
        ticks = value;
        return available;
    }
    uint64_t value = 0;
    bool available = false;
};

// One subtitle page: its rows as (row, characters) where characters may hold
// teletext spacing attributes (0x00..0x07 colours).
struct CPageRows {
    std::vector<std::pair<int, std::vector<uint8_t>>> rows;
};
std::vector<uint8_t> Chars(const std::string& text);

// Teletext packets of one page: its header, its rows, then the header of page
// 0x899, which closes it.
std::vector<CTeletextPacket> PagePackets(const CPageRows& page, int pageNumber = 0x888);
// PES packets of libzvbi's multiplexer cut into TS packets on `pid`.
std::vector<BYTE> TeletextTsPackets(const std::vector<CTeletextPacket>& packets, int pid, BYTE& counter);
// A page as TS packets, followed by the start of one more PES so that a reader
// that handles a PES at the next unit start sees the page complete.
std::vector<BYTE> PageTs(const CPageRows& page, int pid, BYTE& counter, int pageNumber = 0x888);

struct CSentDisplaySet {
    uint64_t pts = 0;
    int regions = 0;          // regions placed by the page composition
    size_t segmentBytes = 0;
};
// The display sets of the pushes, one PES per push.
std::vector<CSentDisplaySet> ReadDisplaySets(const std::vector<CRingPush>& pushes);

// The TS packets of a byte run, split by PID order of appearance.
std::vector<std::vector<BYTE>> SplitPackets(const std::vector<BYTE>& bytes);
