// The per-packet road of an input (the File Input plug-in, reader, sync,
// continuity, PCR, PSI tables, PES and elementary-stream analysis) against
// `cat` on the same file from the page cache, timed in one run: a terrestrial-like multiplex made by ffmpeg,
// repeated to a file of some hundred megabytes. Prints both rates and their
// ratio (the road should keep up with cat: ratio 1.0 or more).
//
// Fairness: the file is read once before timing, so both read it from the page
// cache; cat is started straight (no shell) and timed from its start to its
// end; the road runs as in the running system, the plug-in reading on its own
// thread and the input analysing on another, neither pinned. Rounds alternate
// cat and road, so a round's two runs see the same load; the ratio printed is
// the median of the rounds' ratios, the rates the best of the rounds.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "engine/PluginManager.h"
#include "engine/PluginTsSource.h"
#include "engine/TSInputContainer.h"
#include "tests/engine/MemorySource.h"
#include "tests/engine/StreamShapes.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kFileBytes = size_t(256) << 20;
constexpr int kRounds = 7;  // an odd count: the median is one round's

fs::path Folder()
{
    return fs::temp_directory_path() / ("marlevo-bench-road-" + std::to_string(::getpid()));
}

// Twenty seconds of the multiplex, made once per run.
const std::vector<char>& Part()
{
    static const std::vector<char> bytes = [] {
        fs::create_directories(Folder());
        const std::string part = (Folder() / "part.ts").string();
        const std::string command = "ffmpeg -hide_banner -loglevel error -nostdin -y " +
                                    streamshapes::MultiplexArguments(20.0) + " '" + part + "'";
        if (std::system(command.c_str()) != 0)
            return std::vector<char>();
        std::ifstream in(part, std::ios::binary);
        std::vector<char> read((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::error_code error;
        fs::remove_all(Folder(), error);
        return read;
    }();
    return bytes;
}

std::string MakeFile()
{
    const std::vector<char>& bytes = Part();
    if (bytes.empty())
        return std::string();
    fs::create_directories(Folder());
    const std::string path = (Folder() / "road.ts").string();
    std::ofstream out(path, std::ios::binary);
    for (size_t written = 0; written < kFileBytes; written += bytes.size())
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// `cat` reading the file to /dev/null, from its start to its end; 0 when it failed.
double CatSeconds(const std::string& path)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string file = path;
    char name[] = "cat";
    char* arguments[] = {name, file.data(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t child = -1;
    const int spawned = posix_spawnp(&child, "cat", &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return 0.0;
    return Seconds(start);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Seconds for the whole file through the "File Input" plug-in (reading on its
// own thread, as in the running system) and an input's reader and analysis; 0
// when it did not run through.
double RoadSeconds(const CInputPluginRecord& record, const std::string& path, uint64_t size, uint64_t& packets)
{
    CTSInputContainer input(nullptr, "road");
    input.SetSettings(CInputSettings{});
    std::snprintf(input.m_deviceParameters.szLastTSFile, sizeof input.m_deviceParameters.szLastTSFile, "%s",
                  path.c_str());
    std::unique_ptr<CPluginTsSource> source = CPluginTsSource::Create(record);
    if (!source)
        return 0.0;
    const auto start = std::chrono::steady_clock::now();
    if (input.Open(nullptr, std::move(source), false) != 1)
        return 0.0;
    // As the input thread reads: each packet analysed where the reader holds it.
    const uint8_t* packet = nullptr;
    while (input.Reader().NextPacket(packet) == static_cast<int>(CTSPacketReader::kPacketSize))
        input.HandlePacket(packet);
    const double seconds = Seconds(start);
    packets = input.PacketCounter();
    return packets == size / CTSPacketReader::kPacketSize ? seconds : 0.0;
}

// The same number of packets from memory (the file's first part, looped), for
// the share of the analysis alone.
double AnalysisSeconds(const std::string& path, uint64_t packets)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> part(size_t(8) << 20);
    in.read(reinterpret_cast<char*>(part.data()), static_cast<std::streamsize>(part.size()));
    part.resize(static_cast<size_t>(in.gcount()) / CTSPacketReader::kPacketSize * CTSPacketReader::kPacketSize);
    CTSInputContainer input(nullptr, "analysis");
    input.SetSettings(CInputSettings{});
    auto source = std::make_unique<CMemorySource>(part);
    source->m_loop = true;
    if (input.Open(nullptr, std::move(source), false) != 1)
        return 0.0;
    const uint8_t* packet = nullptr;
    const auto start = std::chrono::steady_clock::now();
    for (uint64_t i = 0; i < packets; ++i) {
        if (input.Reader().NextPacket(packet) != static_cast<int>(CTSPacketReader::kPacketSize))
            return 0.0;
        input.HandlePacket(packet);
    }
    return Seconds(start);
}

void BM_PacketRoadAgainstCat(benchmark::State& state)
{
    static const std::string path = MakeFile();
    if (path.empty()) {
        state.SkipWithError("no material (ffmpeg failed)");
        return;
    }
    const uint64_t size = fs::file_size(path);
    bench::PointCommonFilesAtBuild();
    CPluginManager manager;
    manager.ScanInputPlugins();
    const CInputPluginRecord* record = manager.FindInputPlugin("File Input");
    if (record == nullptr) {
        state.SkipWithError("the File Input plug-in is not built");
        return;
    }
    for (auto _ : state) {
        CatSeconds(path);  // into the page cache
        double cat = 1e9;
        double road = 1e9;
        double analysis = 1e9;
        std::vector<double> ratios;
        uint64_t packets = 0;
        for (int round = 0; round < kRounds; ++round) {
            const double catSeconds = CatSeconds(path);
            const double seconds = RoadSeconds(*record, path, size, packets);
            if (seconds <= 0.0 || catSeconds <= 0.0) {
                state.SkipWithError(seconds <= 0.0 ? "the road did not read the whole file" : "cat failed");
                return;
            }
            cat = std::min(cat, catSeconds);
            road = std::min(road, seconds);
            ratios.push_back(catSeconds / seconds);
            analysis = std::min(analysis, AnalysisSeconds(path, packets));
        }
        const double megabytes = static_cast<double>(size) / 1e6;
        const double ratio = Median(ratios);
        state.counters["road_MBps"] = megabytes / road;
        state.counters["cat_MBps"] = megabytes / cat;
        state.counters["ratio"] = ratio;
        state.counters["road_Mpackets_per_s"] = static_cast<double>(packets) / road / 1e6;
        state.counters["analysis_MBps"] = megabytes / analysis;
        std::printf("packet road %.0f MB/s, cat %.0f MB/s (best of %d): ratio %.2f (median of the rounds; "
                    "lowest %.2f, highest %.2f); analysis alone, from memory: %.0f MB/s\n",
                    megabytes / road, megabytes / cat, kRounds, ratio, *std::min_element(ratios.begin(), ratios.end()),
                    *std::max_element(ratios.begin(), ratios.end()), megabytes / analysis);
    }
    std::error_code error;
    fs::remove_all(fs::path(path).parent_path(), error);
}
BENCHMARK(BM_PacketRoadAgainstCat)->Iterations(1)->Unit(benchmark::kMillisecond);

// The analysis alone over a fixed number of packets from memory, the same work in
// every run: what an instruction count (valgrind --tool=callgrind
// --benchmark_filter=BM_PacketAnalysis) measures the per-packet costs with. The
// source copies its bytes to the reader (second argument 0) or lends them (1).
void BM_PacketAnalysis(benchmark::State& state)
{
    const std::vector<char>& bytes = Part();
    if (bytes.size() < CTSPacketReader::kPacketSize) {
        state.SkipWithError("no material (ffmpeg failed)");
        return;
    }
    std::vector<uint8_t> part(bytes.begin(), bytes.end());
    part.resize(part.size() / CTSPacketReader::kPacketSize * CTSPacketReader::kPacketSize);
    const uint64_t packets = static_cast<uint64_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();  // the input and its source are made outside the time
        CTSInputContainer input(nullptr, "analysis");
        input.SetSettings(CInputSettings{});
        auto source = std::make_unique<CMemorySource>(part);
        source->m_loop = true;
        source->m_lendLimit = state.range(1) != 0 ? CTSPacketReader::kBufferSize : 0;
        if (input.Open(nullptr, std::move(source), false) != 1) {
            state.SkipWithError("the input did not open");
            return;
        }
        state.ResumeTiming();
        const uint8_t* packet = nullptr;
        for (uint64_t i = 0; i < packets; ++i) {
            if (input.Reader().NextPacket(packet) != static_cast<int>(CTSPacketReader::kPacketSize))
                break;
            input.HandlePacket(packet);
        }
        benchmark::DoNotOptimize(input.PacketCounter());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(packets));
    state.SetBytesProcessed(state.items_processed() * CTSPacketReader::kPacketSize);
}
BENCHMARK(BM_PacketAnalysis)->Args({200000, 0})->Args({200000, 1})->Unit(benchmark::kMillisecond);

}  // namespace
