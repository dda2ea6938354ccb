// Throughput of the device plug-in boundary: a stream copied from "File
// Input" to "File Output" the way the engine moves it (reads of up to
// 188,000 bytes, writes of one packet), and the cost of one packet write.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/PluginManager.h"
#include "engine/PluginObject.h"

namespace {

// Both benchmarks take the plug-ins through the same steps: look one up, create an object from it,
// set its parameters, open, start, then move data. The copy writes a temporary stream once, then
// creates a source and a sink anew in each iteration, so opening and teardown count in its time.
// The packet benchmark keeps one sink open and times the writes alone. Both delete their temporary
// files after the measuring loop.
constexpr size_t kPacket = 188;
constexpr size_t kReadSize = 188000;
constexpr size_t kStreamPackets = 100000;  // 18.8 MB

std::string TempPath(const char* name) {
    // The process id keeps two runs at the same time from sharing a file.
    return (std::filesystem::temp_directory_path() / (std::string("marlevo-bench-") + std::to_string(::getpid()) + name)).string();
}

void SetText(char* field, size_t size, const std::string& text) {
    // A text longer than the field is cut, and the result still ends in a null.
    std::snprintf(field, size, "%s", text.c_str());
}

std::string MakeStream() {
    const std::string path = TempPath("-in.ts");
    std::vector<unsigned char> packet(kPacket, 0xA5);
    packet[0] = 0x47;
    std::ofstream file(path, std::ios::binary);
    for (size_t i = 0; i < kStreamPackets; ++i)
        file.write(reinterpret_cast<const char*>(packet.data()), kPacket);
    return path;
}

COutputPluginObject OpenFileOutput(const CPluginManager& manager, const std::string& path) {
    CDeviceParameters parameters{};
    SetText(parameters.szLastTSFile, sizeof parameters.szLastTSFile, path);
    // The lookup result is dereferenced at once, so a caller must first have checked that the
    // plug-in is found.
    COutputPluginObject sink = COutputPluginObject::Create(*manager.FindOutputPlugin("File Output"));
    sink->SetParameters(&parameters);
    sink->Open(nullptr);
    sink->Start(18000000);
    return sink;
}

void BM_FileInputToFileOutput(benchmark::State& state) {
    CPluginManager manager;
    manager.ScanInputPlugins();
    if (manager.FindInputPlugin("File Input") == nullptr || manager.FindOutputPlugin("File Output") == nullptr) {
        state.SkipWithError("plug-ins not found beside the executable");
        return;
    }
    const std::string in = MakeStream();
    const std::string out = TempPath("-out.ts");
    std::vector<unsigned char> buffer(kReadSize);
    for (auto _ : state) {
        CDeviceParameters parameters{};
        SetText(parameters.szLastTSFile, sizeof parameters.szLastTSFile, in);
        CSourcePluginObject source = CSourcePluginObject::Create(*manager.FindInputPlugin("File Input"));
        source->SetParameters(&parameters);
        source->Open(nullptr, 0);
        source->Start();
        COutputPluginObject sink = OpenFileOutput(manager, out);
        size_t moved = 0;
        while (true) {
            // Capped to the size of the buffer: 500,000 waiting bytes are taken as 188,000,
            // 188,000 and 124,000.
            const unsigned available = std::min<unsigned>(source->GetAvailable(), kReadSize);
            if (available == 0) {
                // Data may arrive between the first count and the stop, so the count is taken
                // again once the source is seen stopped; without that the tail of the stream could
                // be lost. While the source still runs, the loop just polls again.
                if (!source->IsRunning() && source->GetAvailable() == 0)
                    break;
                continue;
            }
            source->Read(buffer.data(), available);
            // The last write of a block may be short: 500 bytes go out as 188, 188 and 124.
            for (size_t offset = 0; offset < available; offset += kPacket)
                sink->Write(buffer.data() + offset, static_cast<int>(std::min(kPacket, available - offset)));
            moved += available;
        }
        sink.Reset();
        benchmark::DoNotOptimize(moved);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kStreamPackets * kPacket));
    std::filesystem::remove(in);
    std::filesystem::remove(out);
}
BENCHMARK(BM_FileInputToFileOutput)->Unit(benchmark::kMillisecond);

void BM_FileOutputPacketWrite(benchmark::State& state) {
    CPluginManager manager;
    if (manager.FindOutputPlugin("File Output") == nullptr) {
        state.SkipWithError("plug-ins not found beside the executable");
        return;
    }
    const std::string out = TempPath("-write.ts");
    COutputPluginObject sink = OpenFileOutput(manager, out);
    std::vector<unsigned char> packet(kPacket, 0x47);
    for (auto _ : state)
        sink->Write(packet.data(), kPacket);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPacket));
    // The sink is released before its file is removed.
    sink.Reset();
    std::filesystem::remove(out);
}
BENCHMARK(BM_FileOutputPacketWrite);

}  // namespace
