// An endless stream of numbered packets of one PID into which faults are injected at
// random (bit flips, dropped, duplicated and swapped packets, garbage runs, packets
// cut short), for the soak programs. It keeps, per packet number, whether the
// packet went out intact, and whether an intact packet is one that no reader can
// tell from the faults around it:
//  - it follows fault bytes (garbage, a cut packet, a packet whose sync byte was hit)
//    and no sync byte stands 188 bytes after it, so nothing confirms it; or
//  - a sync byte among the fault bytes in the 187 bytes before it has at least as
//    long a run of sync bytes at 188-byte spacing (counted up to five) as it has; or
//  - a sync byte inside it has a longer run than it has; or
//  - a sync byte among the fault bytes before it starts a run whose grid goes on
//    (two sync bytes in a row) a packet after the run ends, as when a single sync
//    byte was hit.
// The bytes of a packet that cannot be told from faults count as fault bytes for the
// packet right behind it: the reader may have taken them for garbage.
// Its body carries "SOAK", the number and the number inverted, and bytes drawn from
// the number, so that a copy hit by a bit flip is told from an intact one.
//
// Not thread-safe: one thread produces and takes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <random>
#include <vector>

struct CFaultCounts {
    uint64_t flips = 0, drops = 0, duplicates = 0, swaps = 0, garbage = 0, truncations = 0;
};

class CFaultyStream {
public:
    static constexpr int kPacketSize = 188;
    static constexpr int kRunLimit = 5;
    static constexpr uint8_t kMarker[4] = {'S', 'O', 'A', 'K'};
    enum EStatus : uint8_t { kFaulty = 0, kIntact = 1, kIndistinguishable = 2 };

    CFaultyStream(uint32_t seed, int pid, int faultsPerThousand = 12)
        : m_random(seed), m_pid(pid), m_faultsPerThousand(faultsPerThousand)
    {
    }

    // Faults may be switched off, for clean stretches (the start and end of a file).
    void SetFaults(bool on) { m_faultsOn = on; }

    // Moves `count` bytes of the stream to `destination`, producing as needed.
    void Take(uint8_t* destination, size_t count)
    {
        while (m_bytes.size() - m_taken < count + kLookAhead)
            Produce();
        std::memcpy(destination, m_bytes.data() + m_taken, count);
        m_taken += count;
        Trim();
    }

    // For writing a file (nothing taken): produces until `numbers` packet numbers are
    // given out; Finish judges the packets still waiting for bytes after them with
    // what there is and hands all the bytes over.
    void ProduceNumbers(size_t numbers)
    {
        while (m_status.size() < numbers)
            Produce();
    }
    const std::vector<uint8_t>& Finish()
    {
        JudgeReady(true);
        return m_bytes;
    }

    // The number a packet names, when its body is whole.
    static bool ReadNumber(const uint8_t* packet, uint32_t& number)
    {
        if (packet[0] != 0x47 || std::memcmp(packet + 4, kMarker, 4) != 0)
            return false;
        uint32_t inverted = 0;
        if (!Decode(packet + kNumberAt, number) || !Decode(packet + kNumberAt + kCodeSize, inverted) ||
            inverted != ~number)
            return false;
        uint8_t body[kPacketSize];
        FillBody(body, number);
        return std::memcmp(packet + 4, body + 4, kPacketSize - 4) == 0;
    }

    size_t Numbers() const { return m_status.size(); }
    EStatus Status(uint32_t number) const { return static_cast<EStatus>(m_status[number]); }
    // The fault injected with a packet ('-' none; 'S' the second of a swapped pair).
    char Kind(uint32_t number) const { return m_kind[number]; }
    // Copies that went out of a number (a duplicate sends two).
    int Copies(uint32_t number) const { return m_copies[number]; }
    const CFaultCounts& Faults() const { return m_faults; }

private:
    // Enough bytes behind a packet to judge it: its own and the runs starting inside it.
    static constexpr size_t kLookAhead = kPacketSize * (kRunLimit + 2);

    struct CPending {
        uint32_t number;
        uint64_t start;       // absolute stream offset
        uint64_t faultStart;  // where the fault bytes right before it begin (= start when none)
    };

    // The body: the marker, the number and its inverse written seven bits to a byte
    // with the top bit set (so never a sync byte), then bytes that look random and
    // differ from packet to packet, as compressed media does.
    static constexpr int kNumberAt = 8;
    static constexpr int kCodeSize = 5;
    static void Encode(uint32_t value, uint8_t* out)
    {
        for (int i = 0; i < kCodeSize; ++i)
            out[i] = uint8_t(0x80 | ((value >> (7 * i)) & 0x7F));
    }
    static bool Decode(const uint8_t* in, uint32_t& value)
    {
        uint64_t wide = 0;
        for (int i = 0; i < kCodeSize; ++i) {
            if (!(in[i] & 0x80))
                return false;
            wide |= uint64_t(in[i] & 0x7F) << (7 * i);
        }
        value = uint32_t(wide);
        return wide <= 0xFFFFFFFFu;
    }
    static void FillBody(uint8_t* packet, uint32_t number)
    {
        std::memcpy(packet + 4, kMarker, 4);
        Encode(number, packet + kNumberAt);
        Encode(~number, packet + kNumberAt + kCodeSize);
        uint64_t state = (uint64_t(number) + 1) * 0x9E3779B97F4A7C15ull;
        for (int at = kNumberAt + 2 * kCodeSize; at < kPacketSize; ++at) {
            state ^= state >> 12;
            state ^= state << 25;
            state ^= state >> 27;
            packet[at] = uint8_t((state * 0x2545F4914F6CDD1Dull) >> 56);
        }
    }

    std::vector<uint8_t> MakePacket(uint32_t number)
    {
        std::vector<uint8_t> packet(kPacketSize);
        packet[0] = 0x47;
        packet[1] = uint8_t(m_pid >> 8);
        packet[2] = uint8_t(m_pid & 0xFF);
        packet[3] = uint8_t(0x10 | (m_continuity++ & 0x0F));
        FillBody(packet.data(), number);
        return packet;
    }

    uint64_t End() const { return m_base + m_bytes.size(); }

    // A whole packet (its 188 bytes, sync byte first) ends any run of fault bytes.
    void EmitPacket(const std::vector<uint8_t>& packet, uint32_t number, bool intact)
    {
        if (intact) {
            m_pending.push_back(CPending{number, End(), m_faultStart});
            m_status[number] = kIntact;
            ++m_copies[number];
        }
        m_bytes.insert(m_bytes.end(), packet.begin(), packet.end());
        m_faultStart = packet[0] == 0x47 ? End() : m_faultStart;
    }
    void EmitFault(const std::vector<uint8_t>& bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }

    uint32_t NewNumber(char kind)
    {
        m_status.push_back(kFaulty);
        m_kind.push_back(kind);
        m_copies.push_back(0);
        return m_next++;
    }

    void Produce()
    {
        const int roll = m_faultsOn ? int(m_random() % 1000) : 1000;
        const int slot = roll < m_faultsPerThousand ? roll * 6 / m_faultsPerThousand : -1;
        static const char kKinds[] = "fdDsgt";
        const uint32_t number = NewNumber(slot >= 0 ? kKinds[slot] : '-');
        std::vector<uint8_t> packet = MakePacket(number);
        switch (slot) {
        case 0:  // bit flip anywhere in the packet
            packet[m_random() % kPacketSize] ^= uint8_t(1u << (m_random() % 8));
            ++m_faults.flips;
            EmitPacket(packet, number, false);
            break;
        case 1:
            ++m_faults.drops;
            break;
        case 2:
            ++m_faults.duplicates;
            EmitPacket(packet, number, true);
            EmitPacket(packet, number, true);
            break;
        case 3: {  // swapped with the next one
            ++m_faults.swaps;
            const uint32_t second = NewNumber('S');
            EmitPacket(MakePacket(second), second, true);
            EmitPacket(packet, number, true);
            break;
        }
        case 4: {
            ++m_faults.garbage;
            std::vector<uint8_t> junk(1 + m_random() % 400);
            for (uint8_t& byte : junk)
                byte = uint8_t(m_random());
            EmitFault(junk);
            EmitPacket(packet, number, true);
            break;
        }
        case 5:
            ++m_faults.truncations;
            packet.resize(1 + m_random() % (kPacketSize - 1));
            EmitFault(packet);
            break;
        default:
            EmitPacket(packet, number, true);
            break;
        }
        JudgeReady(false);
    }

    // Sync bytes in a row at 188-byte spacing from an absolute offset, up to the limit.
    int RunAt(uint64_t offset) const
    {
        int run = 0;
        while (run < kRunLimit && offset >= m_base && offset < End() && m_bytes[offset - m_base] == 0x47) {
            ++run;
            offset += kPacketSize;
        }
        return run;
    }

    // A start whose run ends at a byte that is no sync byte while the two places after
    // it hold sync bytes: what a packet whose sync byte was hit looks like, and so what
    // a reader in step keeps.
    bool GridGoesOn(uint64_t offset) const
    {
        const int run = RunAt(offset);
        return run > 0 && run < kRunLimit && RunAt(offset + uint64_t(run + 1) * kPacketSize) >= 2;
    }

    void JudgeReady(bool all)
    {
        while (!m_pending.empty() && (all || m_pending.front().start + kLookAhead <= End())) {
            CPending p = m_pending.front();
            m_pending.pop_front();
            // A packet right behind one that cannot be told from faults may be swallowed
            // with it, and then the reader stands inside it: its bytes count as fault bytes.
            if (p.faultStart == p.start && m_lastAlikeEnd == p.start)
                p.faultStart = p.start - kPacketSize;
            const int run = RunAt(p.start);
            bool alike = p.faultStart < p.start && run < 2;
            const uint64_t from = std::max(p.faultStart, p.start >= kPacketSize - 1 ? p.start - (kPacketSize - 1) : 0);
            for (uint64_t x = from; x < p.start && !alike; ++x)
                alike = RunAt(x) >= run || GridGoesOn(x);
            for (uint64_t x = p.start + 1; x < p.start + kPacketSize && !alike; ++x)
                alike = RunAt(x) > run;
            if (alike) {
                m_status[p.number] = kIndistinguishable;
                m_lastAlikeEnd = p.start + kPacketSize;
            }
        }
    }

    // Keeps what was taken only as far as the judging of waiting packets looks back.
    void Trim()
    {
        uint64_t keepFrom = m_base + m_taken;
        if (!m_pending.empty()) {
            const CPending& oldest = m_pending.front();
            keepFrom = std::min(oldest.faultStart, oldest.start > kPacketSize ? oldest.start - kPacketSize : 0);
        }
        const uint64_t drop = std::min<uint64_t>(keepFrom > m_base ? keepFrom - m_base : 0, m_taken);
        if (drop < (1u << 20))
            return;
        m_bytes.erase(m_bytes.begin(), m_bytes.begin() + static_cast<long>(drop));
        m_base += drop;
        m_taken -= drop;
    }

    std::mt19937 m_random;
    int m_pid;
    int m_faultsPerThousand;
    bool m_faultsOn = true;
    std::vector<uint8_t> m_bytes;  // from absolute offset m_base
    uint64_t m_base = 0;
    size_t m_taken = 0;            // bytes of m_bytes handed out
    uint64_t m_faultStart = 0;
    std::deque<CPending> m_pending;
    uint64_t m_lastAlikeEnd = UINT64_MAX;  // where the last packet judged alike to faults ends
    std::vector<uint8_t> m_status;
    std::vector<char> m_kind;
    std::vector<uint8_t> m_copies;
    uint32_t m_next = 0;
    uint8_t m_continuity = 0;
    CFaultCounts m_faults;
};
