// Soak: an input reads an endless stream into which faults are injected at random
// (bit flips, dropped, duplicated and reordered packets, garbage runs, truncated
// packets) and hands it to an attached output, for the given number of seconds.
// Every packet the stream carried intact must reach the output; the input must
// notice the faults (continuity errors). Exit code 0 when all held.
//
// Usage: soak_input_road [SECONDS]   (default 600)
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <random>
#include <vector>

#include "engine/InputAnalysisHooks.h"
#include "engine/TSInputContainer.h"
#include "engine/TsSource.h"

namespace {

constexpr int kDataPid = 0x100;
constexpr uint8_t kMarker[4] = {'S', 'O', 'A', 'K'};
constexpr size_t kUnreadWindow = 2 * CTSPacketReader::kBufferSize / 188;

struct CFaultCounts {
    uint64_t flips = 0, drops = 0, duplicates = 0, swaps = 0, garbage = 0, truncations = 0;
};

// Endless packets of one PID, numbered in their payload, with faults injected.
// Keeps which numbers went out intact.
class CFaultySource : public CTsSource {
public:
    explicit CFaultySource(uint32_t seed) : m_random(seed) {}

    const char* GetName() override { return "Soak Input"; }
    void SetParameters(const CDeviceParameters*) override {}
    void SetOption(int) override {}
    int Open(HWND, int) override { return 1; }
    void Close() override {}
    int Start() override { return 1; }
    void Stop() override {}
    void Read(unsigned char* destination, unsigned count) override
    {
        while (m_pending.size() < count)
            Produce();
        for (unsigned i = 0; i < count; ++i) {
            destination[i] = m_pending.front();
            m_pending.pop_front();
        }
    }
    unsigned GetAvailable() override { return 188 * 64; }
    int IsRunning() override { return 1; }
    int GetLastError() override { return 0; }
    int HasHardwareBitrate() override { return 0; }
    int GetHardwareBitrate() override { return 0; }
    int GetMeasuredBitrate() override { return 0; }
    int QueryStatus() override { return 0; }

    std::vector<uint8_t> m_intact;  // per number: 1 when it went out unharmed
    std::vector<char> m_kind;       // per number: the fault injected with it, '-' none
    CFaultCounts m_faults;

private:
    std::vector<uint8_t> MakePacket(uint32_t number)
    {
        std::vector<uint8_t> packet(188, 0xFF);
        packet[0] = 0x47;
        packet[1] = uint8_t(kDataPid >> 8);
        packet[2] = uint8_t(kDataPid & 0xFF);
        packet[3] = uint8_t(0x10 | (m_continuity++ & 0x0F));
        std::memcpy(&packet[4], kMarker, 4);
        std::memcpy(&packet[8], &number, 4);
        return packet;
    }
    void Emit(const std::vector<uint8_t>& bytes) { m_pending.insert(m_pending.end(), bytes.begin(), bytes.end()); }
    void Produce()
    {
        const uint32_t number = m_next++;
        m_intact.push_back(0);
        std::vector<uint8_t> packet = MakePacket(number);
        const int roll = int(m_random() % 1000);
        static const char kKinds[] = "ffddDDssggtt";
        m_kind.push_back(roll < 12 ? kKinds[roll] : '-');
        if (roll < 2) {  // bit flip anywhere in the packet
            packet[m_random() % 188] ^= uint8_t(1u << (m_random() % 8));
            ++m_faults.flips;
            Emit(packet);
        } else if (roll < 4) {
            ++m_faults.drops;
        } else if (roll < 6) {
            ++m_faults.duplicates;
            m_intact[number] = 1;
            Emit(packet);
            Emit(packet);
        } else if (roll < 8) {  // swapped with the next one
            ++m_faults.swaps;
            const uint32_t second = m_next++;
            m_intact.push_back(1);
            m_kind.push_back('S');
            m_intact[number] = 1;
            Emit(MakePacket(second));
            Emit(packet);
        } else if (roll < 10) {
            ++m_faults.garbage;
            std::vector<uint8_t> junk(1 + m_random() % 400);
            for (uint8_t& b : junk)
                b = uint8_t(m_random());
            Emit(junk);
            m_intact[number] = 1;
            Emit(packet);
        } else if (roll < 12) {
            ++m_faults.truncations;
            packet.resize(1 + m_random() % 187);
            Emit(packet);
        } else {
            m_intact[number] = 1;
            Emit(packet);
        }
    }

    std::mt19937 m_random;
    std::deque<uint8_t> m_pending;
    uint32_t m_next = 0;
    uint8_t m_continuity = 0;
};

// The output's whole-stream path: notes which numbered packets arrived intact.
class CCountingOutput : public CAttachedOutput {
public:
    int SourceInputId() const override { return m_inputId; }
    void ProcessInputPacket(const uint8_t* packet, int length) override
    {
        ++m_packets;
        if (length != 188 || std::memcmp(packet + 4, kMarker, 4) != 0)
            return;
        uint32_t number;
        std::memcpy(&number, packet + 8, 4);
        if (number >= m_arrived.size())
            m_arrived.resize(size_t(number) + 1024, 0);
        m_arrived[number] = 1;
    }
    void FilterInputPacket(int, const TSPacketHeader&, uint64_t, const uint8_t*, int) override {}

    int m_inputId = 0;
    uint64_t m_packets = 0;
    std::vector<uint8_t> m_arrived;
};

}  // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 600;
    CTSInputContainer input(nullptr, "soak");
    input.SetSettings(CInputSettings{});
    CCountingOutput output;
    output.m_inputId = input.m_id;
    input.AttachOutput(&output);
    auto owned = std::make_unique<CFaultySource>(20261212u);
    CFaultySource* source = owned.get();
    if (input.Open(nullptr, std::move(owned), false) != 1) {
        std::fprintf(stderr, "soak: the input did not open\n");
        return 1;
    }
    input.MarkPidReferenced(kDataPid);  // as a PMT would: the PID is analysed
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    uint8_t packet[188];
    uint64_t delivered = 0;
    while (std::chrono::steady_clock::now() < end) {
        for (int i = 0; i < 10000; ++i) {
            const int result = input.Reader().ReadPacket(packet);
            if (result != 188) {
                std::fprintf(stderr, "soak: the reader stopped with %d after %llu packets\n", result,
                             static_cast<unsigned long long>(delivered));
                return 1;
            }
            input.HandlePacket(packet);
            ++delivered;
        }
    }
    // The last packets may still wait in the source or the reader's buffer (a bit flip
    // can forge any number, so the highest number seen is no bound).
    const size_t made = source->m_intact.size();
    const uint32_t checkedUpTo = made > kUnreadWindow ? uint32_t(made - kUnreadWindow) : 0;
    uint64_t intact = 0, lost = 0, lostAfterCut = 0;
    for (uint32_t n = 0; n < checkedUpTo && n < source->m_intact.size(); ++n) {
        if (!source->m_intact[n])
            continue;
        ++intact;
        if (n >= output.m_arrived.size() || !output.m_arrived[n]) {
            if (lost < 20)
                std::fprintf(stderr, "soak: intact packet %u (%c, after %c) never reached the output\n", n,
                             source->m_kind[n], n > 0 ? source->m_kind[n - 1] : ' ');
            ++lost;
            if (n > 0 && source->m_kind[n - 1] == 't')
                ++lostAfterCut;
        }
    }
    const CFaultCounts& f = source->m_faults;
    std::printf("soak: %d s, %llu packets delivered, %llu intact packets checked, %llu lost\n", seconds,
                static_cast<unsigned long long>(delivered), static_cast<unsigned long long>(intact),
                static_cast<unsigned long long>(lost));
    std::printf("soak: %llu of the lost packets followed a truncated packet\n",
                static_cast<unsigned long long>(lostAfterCut));
    std::printf("soak: faults injected: %llu flips, %llu drops, %llu duplicates, %llu swaps, %llu garbage runs, "
                "%llu truncations\n",
                static_cast<unsigned long long>(f.flips), static_cast<unsigned long long>(f.drops),
                static_cast<unsigned long long>(f.duplicates), static_cast<unsigned long long>(f.swaps),
                static_cast<unsigned long long>(f.garbage), static_cast<unsigned long long>(f.truncations));
    std::printf("soak: input saw %d continuity errors\n", input.Pid(kDataPid).continuityErrors);
    const bool noticed = input.Pid(kDataPid).continuityErrors > 0;
    return lost == 0 && intact > 0 && noticed ? 0 : 1;
}
