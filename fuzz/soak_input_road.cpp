// Soak: an input reads an endless stream into which faults are injected at random
// (bit flips, dropped, duplicated and reordered packets, garbage runs, truncated
// packets) and hands it to an attached output, for the given number of seconds.
// Every packet the stream carried intact must reach the output, apart from those
// no reader can tell from the faults around them (fuzz/FaultyStream.h says which;
// they are counted apart); the input must notice the faults (continuity errors).
// Exit code 0 when all held. The run is the same for the same seed.
//
// Usage: soak_input_road [SECONDS [SEED]]   (default 600 s)
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/InputAnalysisHooks.h"
#include "engine/TSInputContainer.h"
#include "engine/TsSource.h"
#include "fuzz/FaultyStream.h"

namespace {

constexpr int kDataPid = 0x100;
constexpr size_t kUnreadWindow = 2 * CTSPacketReader::kBufferSize / 188;

// The faulty stream as an input's source that never ends.
class CFaultySource : public CTsSource {
public:
    explicit CFaultySource(uint32_t seed) : m_stream(seed, kDataPid) {}

    const char* GetName() override { return "Soak Input"; }
    void SetParameters(const CDeviceParameters*) override {}
    void SetOption(int) override {}
    int Open(HWND, int) override { return 1; }
    void Close() override {}
    int Start() override { return 1; }
    void Stop() override {}
    void Read(unsigned char* destination, unsigned count) override { m_stream.Take(destination, count); }
    unsigned GetAvailable() override { return 188 * 64; }
    int IsRunning() override { return 1; }
    int GetLastError() override { return 0; }
    int HasHardwareBitrate() override { return 0; }
    int GetHardwareBitrate() override { return 0; }
    int GetMeasuredBitrate() override { return 0; }
    int QueryStatus() override { return 0; }

    CFaultyStream m_stream;
};

// The output's whole-stream path: notes which numbered packets arrived intact.
class CCountingOutput : public CAttachedOutput {
public:
    int SourceInputId() const override { return m_inputId; }
    void ProcessInputPacket(const uint8_t* packet, int length) override
    {
        ++m_packets;
        uint32_t number = 0;
        if (length != 188 || !CFaultyStream::ReadNumber(packet, number))
            return;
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
    const uint32_t seed = argc > 2 ? uint32_t(std::strtoul(argv[2], nullptr, 0)) : 20261212u;
    CTSInputContainer input(nullptr, "soak");
    input.SetSettings(CInputSettings{});
    CCountingOutput output;
    output.m_inputId = input.m_id;
    input.AttachOutput(&output);
    auto owned = std::make_unique<CFaultySource>(seed);
    const CFaultyStream& stream = owned->m_stream;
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
    const size_t made = stream.Numbers();
    const uint32_t checkedUpTo = made > kUnreadWindow ? uint32_t(made - kUnreadWindow) : 0;
    uint64_t intact = 0, alike = 0, lost = 0, lostAlike = 0;
    for (uint32_t n = 0; n < checkedUpTo; ++n) {
        if (stream.Status(n) == CFaultyStream::kFaulty)
            continue;
        const bool indistinguishable = stream.Status(n) == CFaultyStream::kIndistinguishable;
        ++(indistinguishable ? alike : intact);
        if (n < output.m_arrived.size() && output.m_arrived[n])
            continue;
        if (indistinguishable) {
            ++lostAlike;
            continue;
        }
        if (lost < 20)
            std::fprintf(stderr, "soak: intact packet %u (%c, after %c) never reached the output\n", n,
                         stream.Kind(n), n > 0 ? stream.Kind(n - 1) : ' ');
        ++lost;
    }
    const CFaultCounts& f = stream.Faults();
    std::printf("soak: %d s, seed %u, %llu packets delivered, %llu intact packets checked, %llu lost\n", seconds,
                seed, static_cast<unsigned long long>(delivered), static_cast<unsigned long long>(intact),
                static_cast<unsigned long long>(lost));
    std::printf("soak: %llu more intact packets could not be told from the faults around them; %llu of them lost\n",
                static_cast<unsigned long long>(alike), static_cast<unsigned long long>(lostAlike));
    std::printf("soak: faults injected: %llu flips, %llu drops, %llu duplicates, %llu swaps, %llu garbage runs, "
                "%llu truncations\n",
                static_cast<unsigned long long>(f.flips), static_cast<unsigned long long>(f.drops),
                static_cast<unsigned long long>(f.duplicates), static_cast<unsigned long long>(f.swaps),
                static_cast<unsigned long long>(f.garbage), static_cast<unsigned long long>(f.truncations));
    std::printf("soak: input saw %d continuity errors\n", input.Pid(kDataPid).continuityErrors);
    const bool noticed = input.Pid(kDataPid).continuityErrors > 0;
    return lost == 0 && intact > 0 && noticed ? 0 : 1;
}
