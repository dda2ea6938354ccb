// How long one ProcessPacket call of the recorder holds the input thread
// while the recorder writes a 100 Mbit/s stream to disk. The input is paced
// at the stream's packet rate for a few seconds, in bursts of 10 ms as an
// input thread hands them on; the counters give the longest call and the
// 99.99th percentile, in microseconds (goal: longest under 5 ms), and the
// packets the recorder had to drop because the disk fell behind.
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

void BM_RecorderLongestCallAt100Mbit(benchmark::State& state)
{
    const double seconds = static_cast<double>(state.range(0));
    const std::string folder = TempFolder();
    CRecorderSchedule item;
    item.Enabled = true;
    item.Name = "bench";
    item.OutputPath = folder;
    item.ScheduleMode = kScheduleAlways;
    item.RecordMode = kRecordContinuous;

    const auto packetsPerBurst = static_cast<int>(kBitsPerSecond / (kPacket * 8) * kBurstMs / 1000);
    uint8_t packet[kPacket];
    std::memset(packet, 0xA5, sizeof packet);
    packet[0] = 0x47;
    packet[1] = 0x01;
    packet[2] = 0x00;
    packet[3] = 0x10;
    TSPacketHeader header;
    std::vector<double> callUs;

    for (auto _ : state) {
        CRecorderProcessor recorder;
        recorder.m_schedules = {item};
        recorder.Init(nullptr);
        while (!recorder.IsRecording())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const auto start = std::chrono::steady_clock::now();
        const auto bursts = static_cast<int>(seconds * 1000 / kBurstMs);
        callUs.clear();
        callUs.reserve(static_cast<size_t>(bursts) * packetsPerBurst);
        for (int burst = 0; burst < bursts; ++burst) {
            for (int i = 0; i < packetsPerBurst; ++i) {
                const auto before = std::chrono::steady_clock::now();
                recorder.ProcessPacket(1, &header, 0, packet, kPacket, nullptr, true);
                callUs.push_back(
                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - before).count());
            }
            std::this_thread::sleep_until(start + std::chrono::milliseconds(kBurstMs * (burst + 1)));
        }
        state.counters["dropped_packets"] = static_cast<double>(recorder.DroppedPackets());
        recorder.Release();
    }
    std::sort(callUs.begin(), callUs.end());
    state.counters["longest_call_us"] = callUs.empty() ? 0.0 : callUs.back();
    state.counters["p9999_call_us"] = callUs.empty() ? 0.0 : callUs[callUs.size() * 9999 / 10000];
    state.counters["packets"] = static_cast<double>(callUs.size());
    RemoveRecordings(folder);
}

BENCHMARK(BM_RecorderLongestCallAt100Mbit)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
