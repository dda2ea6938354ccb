// The PSI/SI side of an input: sections per second through the dispatcher for a
// steady stream of repeated PAT, PMT and SDT sections, packets per second of an
// ffmpeg stream read by an input with its own table analysers, and the heap
// allocations of both once warmed up (expected: none per repeated section).
#include <benchmark/benchmark.h>

#include <atomic>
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
#include "engine/PsiTableSet.h"
#include "engine/TSInputContainer.h"
#include "processors/PsiSection.h"
#include "tests/engine/MemorySource.h"

namespace {

// Two benchmarks relate the growth of a global allocation counter to the work done. The first
// builds three finished sections in memory and hands them to a table set over and over; the second
// has ffmpeg make a stream, loops it through a memory source and pumps it through a whole input.
// Both warm up before they read the counter, so that first-time allocations stay out of the
// result.
std::vector<uint8_t> LongSection(uint8_t table, uint16_t extension, const std::vector<uint8_t>& body)
{
    CPsiSection s;
    s.StartLong(table, extension, 1, true, 0);
    s.Append(body.data(), body.size());
    s.Finalize();
    // The copy stops at TotalSize, so no buffer bytes beyond the finished section come along.
    return std::vector<uint8_t>(s.buffer.begin(), s.buffer.begin() + s.TotalSize());
}

struct CSectionOnPid {
    std::vector<uint8_t> bytes;
    int pid;
};

std::vector<CSectionOnPid> SteadyTables()
{
    // The loop below adds four entries of 11 bytes to these 4, which makes a body of 48 bytes.
    std::vector<uint8_t> pmt{0xE1, 0x01, 0xF0, 0x00};
    for (int i = 0; i < 4; ++i)
        pmt.insert(pmt.end(), {uint8_t(i == 0 ? 0x02 : 0x03), 0xE1, uint8_t(0x01 + i), 0xF0, 0x06, 0x0A, 0x04, 'e',
                               'n', 'g', 0x00});
    std::vector<uint8_t> sdt{0x00, 0x01, 0xFF, 0x00, 0x01, 0xFC, 0x80, 0x12, 0x48, 0x10, 0x01, 0x05};
    sdt.insert(sdt.end(), {'M', 'a', 'k', 'e', 'r', 0x09, 'C', 'h', 'a', 'n', 'n', 'e', 'l', ' ', '1'});
    // The PAT entry maps program 1 to PID 0x100, so the PMT must keep extension 0x01 and PID
    // 0x0100 to match it.
    return {{LongSection(0x00, 0x10, {0x00, 0x01, 0xE1, 0x00}), 0x0000},
            {LongSection(0x02, 0x01, pmt), 0x0100},
            {LongSection(0x42, 0x10, sdt), 0x0011}};
}

void BM_DispatchRepeatedTables(benchmark::State& state)
{
    CPsiTableSet tables;
    tables.Start(kPsipDvb, 0);
    const std::vector<CSectionOnPid> sections = SteadyTables();
    uint64_t packet = 0;
    // The packet number runs on from here into the measured loop, so it keeps rising and no
    // section repeats an earlier one.
    for (int warm = 0; warm < 3; ++warm)
        for (const CSectionOnPid& s : sections)
            tables.DispatchSection(s.bytes.data(), s.bytes.size(), s.pid, ++packet, 1000);
    const uint64_t allocationsBefore = g_allocations.load();
    uint64_t dispatched = 0;
    for (auto _ : state) {
        for (const CSectionOnPid& s : sections)
            tables.DispatchSection(s.bytes.data(), s.bytes.size(), s.pid, ++packet, 1000);
        dispatched += sections.size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(dispatched));
    // The test for zero avoids a division by zero when no section was dispatched.
    state.counters["allocs_per_section"] =
        dispatched ? static_cast<double>(g_allocations.load() - allocationsBefore) / double(dispatched) : 0.0;
}
BENCHMARK(BM_DispatchRepeatedTables)->Unit(benchmark::kNanosecond);

std::vector<uint8_t> MakeTwoPrograms()
{
    const std::string path = (std::filesystem::temp_directory_path() / "marlevo-bench-psi.ts").string();
    // Ten seconds with one video stream and the audio mapped twice: program 1 gets streams 0 and
    // 1, program 2 gets stream 2.
    const std::string command =
        "ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i testsrc2=size=720x576:rate=25 "
        "-f lavfi -i sine=frequency=1000:sample_rate=48000 -t 10 -map 0 -map 1 -map 1 -c:v mpeg2video -b:v 4M "
        "-c:a mp2 -program program_num=1:title=One:st=0:st=1 -program program_num=2:title=Two:st=2 -f mpegts " +
        path;
    std::vector<uint8_t> bytes;
    // If ffmpeg fails, the vector stays empty, which the caller takes as no material; the file is
    // removed either way.
    if (std::system(command.c_str()) == 0) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove(path);
    return bytes;
}

void BM_InputWithItsTables(benchmark::State& state)
{
    // Static, because the benchmark library may call this function several times and ffmpeg should
    // run just once.
    static const std::vector<uint8_t> stream = MakeTwoPrograms();
    if (stream.empty()) {
        state.SkipWithError("no material (ffmpeg failed)");
        return;
    }
    CTSInputContainer input(nullptr, "bench");
    input.SetSettings(CInputSettings{});
    auto source = std::make_unique<CMemorySource>(stream);
    // Must be set before the move below, which leaves this pointer empty.
    source->m_loop = true;
    if (input.Open(nullptr, std::move(source), false) != 1) {
        state.SkipWithError("input did not open");
        return;
    }
    // Warms up for two passes of the stream: 1,880,000 bytes hold 10,000 packets, so 20,000 are
    // asked for.
    bench::WarmUpInput(input, stream.size() / 188 * 2);
    const uint64_t allocationsBefore = g_allocations.load();
    const uint64_t packets = bench::PumpInputPackets(state, input);
    state.SetItemsProcessed(static_cast<int64_t>(packets));
    state.counters["allocs_per_packet"] =
        packets ? static_cast<double>(g_allocations.load() - allocationsBefore) / double(packets) : 0.0;
}
BENCHMARK(BM_InputWithItsTables)->Unit(benchmark::kNanosecond);

}  // namespace
