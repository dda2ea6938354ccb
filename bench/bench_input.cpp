// Reader plus per-packet analysis from memory, pacing off: packets per second on a
// single-programme stream made by ffmpeg and on a stream of null packets only, and
// the heap allocations per packet once the stream has warmed up (expected: none).
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/support/BenchSupport.h"
#include "engine/TSInputContainer.h"
#include "tests/engine/MemorySource.h"

namespace {

// Counts the hand-on calls and, like the PAT and PMT parsers, marks the PIDs the
// tables list so that their elementary streams are analysed too.
class CCountingAnalysers : public CInputAnalysers {
public:
    uint64_t sections = 0;
    uint64_t pes = 0;

    void OnSectionComplete(CTSInputContainer& input, const uint8_t* s, size_t length, int, bool) override
    {
        ++sections;
        if (length < 16 || (s[0] != 0x00 && s[0] != 0x02))
            return;
        if (s[0] == 0x00) {
            for (size_t at = 8; at + 8 <= length; at += 4)
                input.MarkPidReferenced(((s[at + 2] & 0x1F) << 8) | s[at + 3]);
            return;
        }
        const size_t infoLength = ((s[10] & 0x0F) << 8) | s[11];
        for (size_t at = 12 + infoLength; at + 9 <= length; at += 5 + (((s[at + 3] & 0x0F) << 8) | s[at + 4]))
            input.MarkPidReferenced(((s[at + 1] & 0x1F) << 8) | s[at + 2]);
    }
    void OnPesComplete(CTSInputContainer&, const uint8_t*, size_t, int) override { ++pes; }
    void OnAnalysisReset(CTSInputContainer&) override {}
};

std::vector<uint8_t> MakeSpts()
{
    const std::string path = (std::filesystem::temp_directory_path() / "marlevo-bench-spts.ts").string();
    const std::string command =
        "ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i testsrc2=size=720x576:rate=25 "
        "-f lavfi -i sine=frequency=1000:sample_rate=48000 -t 10 -c:v libx264 -preset ultrafast -b:v 4M "
        "-c:a aac -b:a 128k -f mpegts " + path;
    std::vector<uint8_t> bytes;
    if (std::system(command.c_str()) == 0) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove(path);
    return bytes;
}

std::vector<uint8_t> MakeNullOnly(int packets)
{
    std::vector<uint8_t> out;
    for (int i = 0; i < packets; ++i) {
        uint8_t packet[188] = {0x47, 0x1F, 0xFF, static_cast<uint8_t>(0x10 | (i & 0x0F))};
        std::fill(packet + 4, packet + 188, 0xFF);
        out.insert(out.end(), packet, packet + 188);
    }
    return out;
}

void RunInput(benchmark::State& state, const std::vector<uint8_t>& stream)
{
    if (stream.empty()) {
        state.SkipWithError("no material (ffmpeg failed)");
        return;
    }
    CCountingAnalysers analysers;
    CTSInputContainer input(nullptr, "bench");
    input.SetSettings(CInputSettings{});
    input.SetAnalysers(&analysers);
    auto source = std::make_unique<CMemorySource>(stream);
    source->m_loop = true;  // endless playback; the loop's seam is a clean packet boundary
    if (input.Open(nullptr, std::move(source), false) != 1) {
        state.SkipWithError("input did not open");
        return;
    }
    // Warm-up: two passes let every PID's unit buffer reach its working size.
    bench::WarmUpInput(input, stream.size() / 188 * 2);
    const uint64_t allocationsBefore = g_allocations.load();
    const uint64_t packets = bench::PumpInputPackets(state, input);
    const uint64_t allocations = g_allocations.load() - allocationsBefore;
    state.SetItemsProcessed(static_cast<int64_t>(packets));
    state.counters["allocs_per_packet"] = packets ? static_cast<double>(allocations) / packets : 0.0;
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["pes"] = static_cast<double>(analysers.pes);
}

void BM_InputSpts(benchmark::State& state)
{
    static const std::vector<uint8_t> stream = MakeSpts();
    RunInput(state, stream);
}
BENCHMARK(BM_InputSpts)->Unit(benchmark::kNanosecond);

void BM_InputNullOnly(benchmark::State& state)
{
    static const std::vector<uint8_t> stream = MakeNullOnly(100000);
    RunInput(state, stream);
}
BENCHMARK(BM_InputNullOnly)->Unit(benchmark::kNanosecond);

}  // namespace
