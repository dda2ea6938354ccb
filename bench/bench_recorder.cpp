// How long one ProcessPacket call of the recorder holds the input thread
// while the recorder writes a 100 Mbit/s stream to disk. The input is paced
// at the stream's packet rate for a few seconds, in bursts of 10 ms as an
// input thread hands them on; the counters give the longest call and the
// 99.99th percentile, in microseconds (goal: longest under 5 ms), and the
// packets the recorder had to drop because the disk fell behind. A bare copy
// under the same pacing shows the machine's own noise floor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "processors/RecorderProcessor.h"

namespace {

constexpr size_t kPacket = 188;
constexpr double kBitsPerSecond = 100e6;
constexpr int kBurstMs = 10;

std::string TempFolder()
{
    char pattern[] = "/tmp/marlevo-bench-recorderXXXXXX";
    const char* made = mkdtemp(pattern);
    return made != nullptr ? made : "/tmp";
}

void RemoveRecordings(const std::string& folder)
{
    const std::string command = "rm -rf '" + folder + "'";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "could not remove %s\n", folder.c_str());
}

// Calls `call` at the packet rate of 100 Mbit/s for `seconds`, in 10 ms
// bursts, and returns each call's duration in microseconds, sorted.
template <typename Call>
std::vector<double> PacedCalls(double seconds, Call call)
{
    const auto packetsPerBurst = static_cast<int>(kBitsPerSecond / (kPacket * 8) * kBurstMs / 1000);
    const auto bursts = static_cast<int>(seconds * 1000 / kBurstMs);
    std::vector<double> callUs;
    callUs.reserve(static_cast<size_t>(bursts) * packetsPerBurst);
    const auto start = std::chrono::steady_clock::now();
    for (int burst = 0; burst < bursts; ++burst) {
        for (int i = 0; i < packetsPerBurst; ++i) {
            const auto before = std::chrono::steady_clock::now();
            call();
            callUs.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - before).count());
        }
        std::this_thread::sleep_until(start + std::chrono::milliseconds(kBurstMs * (burst + 1)));
    }
    std::sort(callUs.begin(), callUs.end());
    return callUs;
}

void ReportCalls(benchmark::State& state, const std::vector<double>& callUs)
{
    state.counters["longest_call_us"] = callUs.empty() ? 0.0 : callUs.back();
    state.counters["p9999_call_us"] = callUs.empty() ? 0.0 : callUs[callUs.size() * 9999 / 10000];
    state.counters["packets"] = static_cast<double>(callUs.size());
}

uint8_t* TestPacket()
{
    static uint8_t packet[kPacket];
    std::memset(packet, 0xA5, sizeof packet);
    packet[0] = 0x47;
    packet[1] = 0x01;
    packet[2] = 0x00;
    packet[3] = 0x10;
    return packet;
}

void BM_RecorderLongestCallAt100Mbit(benchmark::State& state)
{
    const std::string folder = TempFolder();
    CRecorderSchedule item;
    item.Enabled = true;
    item.Name = "bench";
    item.OutputPath = folder;
    item.ScheduleMode = kScheduleAlways;
    item.RecordMode = kRecordContinuous;
    uint8_t* packet = TestPacket();
    TSPacketHeader header;
    std::vector<double> callUs;
    for (auto _ : state) {
        CRecorderProcessor recorder;
        recorder.m_schedules = {item};
        recorder.Init(nullptr);
        while (!recorder.IsRecording())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        callUs = PacedCalls(static_cast<double>(state.range(0)),
                            [&] { recorder.ProcessPacket(1, &header, 0, packet, kPacket, nullptr, true); });
        state.counters["dropped_packets"] = static_cast<double>(recorder.DroppedPackets());
        recorder.Release();
    }
    ReportCalls(state, callUs);
    RemoveRecordings(folder);
}

// The same pacing around a bare 188-byte copy: the machine's own noise
// (preemption, page faults), against which the recorder's longest call reads.
void BM_BareCopyLongestCallAt100Mbit(benchmark::State& state)
{
    std::vector<uint8_t> ring(4194304);
    size_t at = 0;
    uint8_t* packet = TestPacket();
    std::vector<double> callUs;
    for (auto _ : state) {
        callUs = PacedCalls(static_cast<double>(state.range(0)), [&] {
            std::memcpy(&ring[at], packet, kPacket);
            at = at + 2 * kPacket > ring.size() ? 0 : at + kPacket;
        });
        benchmark::DoNotOptimize(ring.data());
    }
    ReportCalls(state, callUs);
}

BENCHMARK(BM_RecorderLongestCallAt100Mbit)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareCopyLongestCallAt100Mbit)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
