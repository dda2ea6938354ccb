// The input's per-packet path with 0, 1, 4 and 10 outputs attached: each
// output runs one pass-through filter and writes through the project's
// "File Output" plug-in to /dev/null. Packets per second are the items/s.
#include <benchmark/benchmark.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/DVBOutputContainer.h"
#include "engine/PluginManager.h"
#include "engine/TSInputContainer.h"
#include "bench/support/BenchSupport.h"

namespace {

// Measures what attached outputs add to the handling of one packet. A prepared stream is fed to a
// single input packet by packet and starts over at its end, while the outputs, started and
// attached beforehand, stay in place for the whole run. One iteration is one packet whatever the
// number of outputs, so the results for different counts compare directly.
constexpr int kPacket = 188;
constexpr int kStreamPackets = 4096;

class CPassFilter : public CProcessorGlobal {
public:
    CPassFilter() : CProcessorGlobal(kProcessorRandomAccessPatcher, kProcessorFilter) {}
    int ProcessPacket(int, TSPacketHeader*, uint64_t, uint8_t*, int, COutputPlugin*, bool) override { return 1; }
};

// Four PIDs with running continuity counters, one of them null packets.
std::vector<uint8_t> MakeStream()
{
    std::vector<uint8_t> stream(static_cast<size_t>(kStreamPackets) * kPacket, 0xA5);
    const int pids[] = {0x100, 0x101, 0x102, 0x1FFF};
    for (int i = 0; i < kStreamPackets; ++i) {
        uint8_t* packet = &stream[static_cast<size_t>(i) * kPacket];
        const int pid = pids[i % 4];
        packet[0] = 0x47;
        packet[1] = static_cast<uint8_t>(pid >> 8);
        packet[2] = static_cast<uint8_t>(pid & 0xFF);
        // Each PID comes round every fourth packet, so i / 4 numbers its own packets: i = 0, 4, 8
        // give PID 0x100 the counters 0, 1, 2. The 4096 packets are 1024 per PID, a multiple of
        // 16, so the counter also runs on from 15 to 0 where the stream repeats.
        packet[3] = static_cast<uint8_t>(0x10 | ((i / 4) & 0x0F));
    }
    return stream;
}

void BM_InputToOutputs(benchmark::State& state)
{
    bench::PointCommonFilesAtBuild();
    CPluginManager manager;
    const COutputPluginRecord* record = manager.FindOutputPlugin("File Output");
    if (record == nullptr) {
        state.SkipWithError("File Output plug-in not found next to the benchmark");
        return;
    }
    const int outputCount = static_cast<int>(state.range(0));
    CTSInputContainer input(nullptr, "bench");
    input.m_id = 1;
    std::vector<std::unique_ptr<CDVBOutputContainer>> outputs;
    for (int i = 0; i < outputCount; ++i) {
        auto output = std::make_unique<CDVBOutputContainer>("out", i);
        output->m_sourceInputId = 1;
        std::strcpy(output->m_parameters.szLastTSFile, "/dev/null");
        output->AddProcessor(std::make_unique<CPassFilter>());
        if (output->Start(nullptr, record) != 1) {
            state.SkipWithError("output did not start");
            return;
        }
        // The input gets a plain pointer while the vector below keeps ownership; moving the
        // unique_ptr leaves the object where it is, so the pointer stays valid.
        input.AttachOutput(output.get());
        outputs.push_back(std::move(output));
    }
    const std::vector<uint8_t> stream = MakeStream();
    size_t next = 0;
    for (auto _ : state) {
        input.AnalysePacket(&stream[next * kPacket], kPacket);
        next = next + 1 == kStreamPackets ? 0 : next + 1;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    for (auto& output : outputs)
        output->Stop();
}

}  // namespace

BENCHMARK(BM_InputToOutputs)->Arg(0)->Arg(1)->Arg(4)->Arg(10);
