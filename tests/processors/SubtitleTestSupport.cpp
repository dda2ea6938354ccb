/*
 * Builds teletext input for the tests and takes apart what the code under test sends. Input goes
 * from page rows to teletext packets, through the multiplexer to PES packets, and from there to TS
 * packets. In the other direction the sink stores what it is given, and the readers turn those
 * bytes back into display sets or single packets. The continuity counter belongs to the caller and
 * is advanced by reference, so successive pages on one PID need the same variable.
 */
#include "SubtitleTestSupport.h"

#include <algorithm>

#include "processors/TeletextClearPes.h"
#include "processors/TsPacketizer.h"

bool CCaptureSink::PushToRing(int pid, const BYTE* packets, size_t length, bool threePackets)
{
    // A refused push is not recorded, so pushes holds only what the sink accepted.
    if (refuse)
        return false;
    pushes.push_back(CRingPush{pid, std::vector<BYTE>(packets, packets + length), threePackets});
    return true;
}

void CCaptureSink::Write(const BYTE* packets, size_t length)
{
    // Writes are joined into one run without marks between calls; SplitPackets gets the single
    // packets back.
    written.insert(written.end(), packets, packets + length);
}

std::vector<uint8_t> Chars(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

namespace {

CTeletextPacket Header(int pageNumber)
{
    // The number holds the magazine in its third hexadecimal digit and the page in the lower two:
    // 0x888 gives magazine 8, page 0x88.
    CHeaderOptions header;
    header.magazine = (pageNumber >> 8) & 0x0F;
    header.page = pageNumber & 0xFF;
    return ComposeHeader(header);
}

}  // namespace

std::vector<CTeletextPacket> PagePackets(const CPageRows& page, int pageNumber)
{
    std::vector<CTeletextPacket> packets{Header(pageNumber)};
    for (const auto& [row, characters] : page.rows)
        packets.push_back(ComposeRow((pageNumber >> 8) & 0x0F, row, characters));
    packets.push_back(Header(0x899));
    return packets;
}

std::vector<BYTE> PageTs(const CPageRows& page, int pid, BYTE& counter, int pageNumber)
{
    std::vector<BYTE> ts = TeletextTsPackets(PagePackets(page, pageNumber), pid, counter);
    // Must be built after the page, because both calls advance the same counter and the packets
    // have to be numbered in sending order.
    const std::vector<BYTE> flush = TeletextTsPackets({Header(0x899)}, pid, counter);
    ts.insert(ts.end(), flush.begin(), flush.end());
    return ts;
}

std::vector<BYTE> TeletextTsPackets(const std::vector<CTeletextPacket>& packets, int pid, BYTE& counter)
{
    std::vector<BYTE> ts;
    for (const std::vector<uint8_t>& pes : MultiplexPes(packets)) {
        std::vector<BYTE> out(PesPacketCount(pes.size()) * kTsPacketSize);
        const size_t n = PesToTsPackets(WORD(pid), pes.data(), pes.size(), out.data(), out.size(), counter);
        ts.insert(ts.end(), out.begin(), out.begin() + long(n));
    }
    return ts;
}

// A push that does not hold a PES with room for a PTS is skipped, so the result can be shorter
// than the list of pushes.
std::vector<CSentDisplaySet> ReadDisplaySets(const std::vector<CRingPush>& pushes)
{
    std::vector<CSentDisplaySet> sets;
    for (const CRingPush& push : pushes) {
        // Reassemble the PES from the payloads of the push's packets.
        std::vector<BYTE> pes;
        for (size_t at = 0; at + kTsPacketSize <= push.packets.size(); at += kTsPacketSize) {
            const BYTE* packet = &push.packets[at];
            // With an adaptation field the payload starts after the four header bytes, the length
            // byte and the field itself: a length of 10 gives offset 15.
            size_t offset = (packet[3] & 0x20) != 0 ? 5 + size_t(packet[4]) : 4;
            if ((packet[3] & 0x10) == 0 || offset >= kTsPacketSize)
                continue;
            pes.insert(pes.end(), packet + offset, packet + kTsPacketSize);
        }
        if (pes.size() < 14 || pes[0] != 0 || pes[1] != 0 || pes[2] != 1)
            continue;
        CSentDisplaySet set;
        set.pts = ReadPesPtsField(&pes[9]);
        const size_t end = std::min(pes.size(), size_t(6 + ((pes[4] << 8) | pes[5])));
        size_t pos = 9 + pes[8] + 2;  // data_identifier, subtitle_stream_id
        set.segmentBytes = end > 14 ? end - 14 : 0;
        while (pos + 6 <= end && pes[pos] == 0x0F) {
            const int type = pes[pos + 1];
            const size_t length = (size_t(pes[pos + 4]) << 8) | pes[pos + 5];
            // A page composition has two fixed bytes and then six per region, so a length of 14
            // means two regions.
            if (type == 0x10 && length >= 2)
                set.regions = int((length - 2) / 6);
            pos += 6 + length;
        }
        sets.push_back(set);
    }
    return sets;
}

std::vector<std::vector<BYTE>> SplitPackets(const std::vector<BYTE>& bytes)
{
    std::vector<std::vector<BYTE>> packets;
    // Cuts in fixed steps without looking at the PID; an incomplete packet at the end is dropped.
    for (size_t at = 0; at + kTsPacketSize <= bytes.size(); at += kTsPacketSize)
        packets.emplace_back(bytes.begin() + long(at), bytes.begin() + long(at + kTsPacketSize));
    return packets;
}
