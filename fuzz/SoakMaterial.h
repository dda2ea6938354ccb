// What the soak programs share: a looped file of numbered packets with faults
// (fuzz/FaultyStream.h) behind a PAT and PMT that name its PID, and the count
// of what came out of an output, pass by pass, against what the file holds.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "fuzz/FaultyStream.h"
#include "processors/PsiSection.h"

namespace soak {

constexpr int kDataPid = 0x100;
constexpr int kPmtPid = 0x1000;
constexpr int kCleanPackets = 8;     // the seam of two passes stays clean
constexpr uint32_t kSeamMargin = 4;  // numbers around the last one seen may still be on their way

using Bytes = std::vector<uint8_t>;

// One PSI section in one packet (payload unit start, pointer field 0, stuffing after it).
inline Bytes SectionPacket(int pid, uint8_t counter, Bytes section)
{
    const DWORD crc = PsiCrc32(section.data(), section.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        section.push_back(uint8_t(crc >> shift));
    Bytes packet(CFaultyStream::kPacketSize, 0xFF);
    packet[0] = 0x47;
    packet[1] = uint8_t(0x40 | (pid >> 8));
    packet[2] = uint8_t(pid & 0xFF);
    packet[3] = uint8_t(0x10 | (counter & 0x0F));
    packet[4] = 0;
    std::memcpy(&packet[5], section.data(), section.size());
    return packet;
}

// A PAT naming one program and its PMT naming the data PID, so that the input
// analyses the data PID (continuity included).
inline Bytes ProgramTables()
{
    const Bytes pat = {0x00, 0xB0, 13, 0x00, 0x01, 0xC1, 0x00, 0x00,
                       0x00, 0x01, uint8_t(0xE0 | (kPmtPid >> 8)), uint8_t(kPmtPid & 0xFF)};
    const Bytes pmt = {0x02, 0xB0, 18, 0x00, 0x01, 0xC1, 0x00, 0x00,
                       uint8_t(0xE0 | (kDataPid >> 8)), uint8_t(kDataPid & 0xFF), 0xF0, 0x00,
                       0x06, uint8_t(0xE0 | (kDataPid >> 8)), uint8_t(kDataPid & 0xFF), 0xF0, 0x00};
    Bytes out = SectionPacket(0, 0, pat);
    const Bytes second = SectionPacket(kPmtPid, 0, pmt);
    out.insert(out.end(), second.begin(), second.end());
    return out;
}

// The file: tables, clean packets, `faulty` numbers with faults, clean packets again.
inline Bytes MakeFile(CFaultyStream& stream, size_t faulty)
{
    stream.SetFaults(false);
    stream.ProduceNumbers(kCleanPackets);
    stream.SetFaults(true);
    stream.ProduceNumbers(kCleanPackets + faulty);
    stream.SetFaults(false);
    stream.ProduceNumbers(2 * kCleanPackets + faulty + 1);
    Bytes file = ProgramTables();
    const Bytes& body = stream.Finish();
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// Counts, per number, the intact copies that came out of an output, and the passes.
class CPassCounter {
public:
    explicit CPassCounter(size_t numbers) : m_counts(numbers, 0) {}

    void Feed(const uint8_t* bytes, size_t count)
    {
        m_pending.insert(m_pending.end(), bytes, bytes + count);
        size_t at = 0;
        for (; at + CFaultyStream::kPacketSize <= m_pending.size(); at += CFaultyStream::kPacketSize)
            Packet(&m_pending[at]);
        m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<long>(at));
    }

    uint64_t m_packets = 0;
    uint64_t m_misaligned = 0;  // 188-byte units of the output that do not begin with a sync byte
    uint32_t m_passes = 0;
    uint32_t m_lastInPass = 0;  // highest number seen in the current pass
    std::vector<uint32_t> m_counts;

private:
    void Packet(const uint8_t* packet)
    {
        ++m_packets;
        if (packet[0] != 0x47)
            ++m_misaligned;
        uint32_t number = 0;
        if (!CFaultyStream::ReadNumber(packet, number) || number >= m_counts.size())
            return;
        if (number == 0) {
            ++m_passes;
            m_lastInPass = 0;
        }
        if (number > m_lastInPass && number < m_lastInPass + 1000)
            m_lastInPass = number;
        ++m_counts[number];
    }

    Bytes m_pending;
};

struct CTally {
    uint64_t intact = 0, alike = 0, lost = 0, lostAlike = 0, surplus = 0;
};

// Every complete pass must have brought each intact number as often as the file holds
// it; the pass that was cut short, up to the last number it reached.
inline CTally Tally(const CFaultyStream& stream, const CPassCounter& counter)
{
    CTally tally;
    const uint32_t complete = counter.m_passes > 0 ? counter.m_passes - 1 : 0;
    for (uint32_t n = 0; n < stream.Numbers(); ++n) {
        if (stream.Status(n) == CFaultyStream::kFaulty)
            continue;
        const uint64_t copies = uint64_t(stream.Copies(n));
        const bool reached = n + kSeamMargin <= counter.m_lastInPass;
        const uint64_t least = copies * (complete + (reached ? 1 : 0));
        const uint64_t most = copies * counter.m_passes;
        const uint64_t seen = counter.m_counts[n];
        if (seen > most) {
            tally.surplus += seen - most;
            continue;
        }
        if (stream.Status(n) == CFaultyStream::kIndistinguishable) {
            tally.alike += least;
            tally.lostAlike += seen < least ? least - seen : 0;
            continue;
        }
        tally.intact += least;
        if (seen < least) {
            if (tally.lost < 20)
                std::fprintf(stderr, "soak: intact packet %u (%c, after %c) came %llu times in %llu passes\n", n,
                             stream.Kind(n), n > 0 ? stream.Kind(n - 1) : ' ', static_cast<unsigned long long>(seen),
                             static_cast<unsigned long long>(least / copies));
            tally.lost += least - seen;
        }
    }
    return tally;
}

}  // namespace soak
