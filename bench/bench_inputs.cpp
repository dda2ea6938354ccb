// The head-end as it is used: 1, 2, 4 and 8 File Inputs in one process, each
// feeding a File Output behind an audio level controller, every input on its
// own copy of a terrestrial-like multiplex made by ffmpeg; against as many
// `cat` processes reading the same copies in the same run. Prints, per count,
// the aggregate rate of both and their ratio; the ratio at 8 inputs should be
// no worse than at 1 (nothing shared serialises the inputs).
//
// Fairness: each copy is read once before timing, so both sides read from the
// page cache; the cats start together and are timed until the last one ends;
// the inputs start together (each analysed on its own thread, the plug-in
// reading on another, as in the running system) and are timed until the last
// one has handed its last packet to its output. Rounds alternate the two
// sides; the ratio printed is the median of the rounds'.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "engine/DVBOutputContainer.h"
#include "engine/PidRecord.h"
#include "engine/PsiTableSet.h"
#include "engine/PluginManager.h"
#include "engine/PluginTsSource.h"
#include "engine/TSInputContainer.h"
#include "processors/ProcessorAudioLevelController.h"
#include "tests/engine/StreamShapes.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kCopyBytes = size_t(48) << 20;
constexpr int kMostInputs = 8;
constexpr int kRounds = 3;  // an odd count: the median is one round's
constexpr int kControlledPid = 0x102;  // the multiplex's first MP2 track
constexpr int kLevelDb = 4;

fs::path BenchInputsFolder()
{
    return fs::temp_directory_path() / ("marlevo-bench-inputs-" + std::to_string(::getpid()));
}

// Twenty seconds of the multiplex, repeated into kMostInputs distinct files.
std::vector<std::string> MakeCopies()
{
    fs::create_directories(BenchInputsFolder());
    const std::string part = (BenchInputsFolder() / "part.ts").string();
    const std::string command = "ffmpeg -hide_banner -loglevel error -nostdin -y " +
                                streamshapes::MultiplexArguments(20.0) + " '" + part + "'";
    if (std::system(command.c_str()) != 0)
        return {};
    std::ifstream in(part, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty())
        return {};
    std::vector<std::string> copies;
    for (int i = 0; i < kMostInputs; ++i) {
        copies.push_back((BenchInputsFolder() / ("input-" + std::to_string(i) + ".ts")).string());
        std::ofstream out(copies.back(), std::ios::binary);
        for (size_t written = 0; written < kCopyBytes; written += bytes.size())
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    return copies;
}

double SecondsSince(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// `count` cats, one per copy, started together; seconds until the last ended, 0 when one failed.
double ParallelCatSeconds(const std::vector<std::string>& copies, int count)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<pid_t> children;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        std::string file = copies[static_cast<size_t>(i)];
        char name[] = "cat";
        char* arguments[] = {name, file.data(), nullptr};
        pid_t child = -1;
        if (posix_spawnp(&child, "cat", &actions, nullptr, arguments, environ) == 0)
            children.push_back(child);
    }
    posix_spawn_file_actions_destroy(&actions);
    bool ok = static_cast<int>(children.size()) == count;
    for (pid_t child : children) {
        int status = 0;
        ok = ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
    }
    return ok ? SecondsSince(start) : 0.0;
}

// One input with its output behind a level controller, as the application builds them.
struct CBenchChain {
    std::unique_ptr<CTSInputContainer> input;
    std::unique_ptr<CDVBOutputContainer> output;
};

bool BuildChain(int id, const std::string& path, const CInputPluginRecord& inputRecord,
                const COutputPluginRecord& outputRecord, CBenchChain& chain)
{
    chain.input = std::make_unique<CTSInputContainer>(nullptr, ("input " + std::to_string(id)).c_str());
    CTSInputContainer& input = *chain.input;
    input.m_id = id;
    input.SetSettings(CInputSettings{});
    std::snprintf(input.m_deviceParameters.szLastTSFile, sizeof input.m_deviceParameters.szLastTSFile, "%s",
                  path.c_str());
    chain.output = std::make_unique<CDVBOutputContainer>(("output " + std::to_string(id)).c_str(), id);
    CDVBOutputContainer& output = *chain.output;
    output.m_sourceInputId = id;
    std::snprintf(output.m_parameters.szLastTSFile, sizeof output.m_parameters.szLastTSFile, "/dev/null");
    auto controller = std::make_unique<CProcessorAudioLevelController>();
    controller->SetAudioKindLookup([&input](int inputId, int pid, CAudioKind& kind) {
        if (inputId != input.m_id)
            return false;
        kind = AudioKindOf(input.PsiTables().Pid(pid));
        return true;
    });
    controller->SelectPid(kControlledPid);
    controller->SetLevel(kControlledPid, kLevelDb);
    output.AddProcessor(std::move(controller));
    std::unique_ptr<CPluginTsSource> source = CPluginTsSource::Create(inputRecord);
    return source && output.Start(nullptr, &outputRecord) == 1 && input.Open(nullptr, std::move(source), false) == 1 &&
           input.AttachOutput(&output);
}

// `count` chains started together; seconds until the last input handed on its last packet.
double ParallelInputSeconds(const std::vector<std::string>& copies, int count, const CInputPluginRecord& inputRecord,
                            const COutputPluginRecord& outputRecord)
{
    std::vector<CBenchChain> chains(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (!BuildChain(i + 1, copies[static_cast<size_t>(i)], inputRecord, outputRecord, chains[static_cast<size_t>(i)]))
            return 0.0;
    }
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::atomic<int> complete{0};
    const uint64_t expected = kCopyBytes / CTSPacketReader::kPacketSize;
    std::vector<std::thread> threads;
    for (CBenchChain& chain : chains) {
        threads.emplace_back([&, input = chain.input.get()] {
            ready.fetch_add(1);
            while (!go.load())
                std::this_thread::yield();
            const uint8_t* packet = nullptr;
            while (input->Reader().NextPacket(packet) == static_cast<int>(CTSPacketReader::kPacketSize))
                input->HandlePacket(packet);
            if (input->PacketCounter() >= expected)
                complete.fetch_add(1);
        });
    }
    while (ready.load() != count)
        std::this_thread::yield();
    const auto start = std::chrono::steady_clock::now();
    go.store(true);
    for (std::thread& thread : threads)
        thread.join();
    const double seconds = SecondsSince(start);
    for (CBenchChain& chain : chains)
        chain.output->Stop();
    return complete.load() == count ? seconds : 0.0;
}

double MedianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_InputsAgainstCat(benchmark::State& state)
{
    static const std::vector<std::string> copies = MakeCopies();
    if (copies.size() != static_cast<size_t>(kMostInputs)) {
        state.SkipWithError("no material (ffmpeg failed)");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    bench::PointCommonFilesAtBuild();
    CPluginManager manager;
    manager.ScanInputPlugins();
    const CInputPluginRecord* inputRecord = manager.FindInputPlugin("File Input");
    const COutputPluginRecord* outputRecord = manager.FindOutputPlugin("File Output");
    if (inputRecord == nullptr || outputRecord == nullptr) {
        state.SkipWithError("the File Input or File Output plug-in is not built");
        return;
    }
    for (auto _ : state) {
        ParallelCatSeconds(copies, count);  // into the page cache
        std::vector<double> ratios;
        double cat = 1e9;
        double road = 1e9;
        for (int round = 0; round < kRounds; ++round) {
            const double catSeconds = ParallelCatSeconds(copies, count);
            const double roadSeconds = ParallelInputSeconds(copies, count, *inputRecord, *outputRecord);
            if (catSeconds <= 0.0 || roadSeconds <= 0.0) {
                state.SkipWithError(roadSeconds <= 0.0 ? "an input did not read its whole file" : "cat failed");
                return;
            }
            cat = std::min(cat, catSeconds);
            road = std::min(road, roadSeconds);
            ratios.push_back(catSeconds / roadSeconds);
        }
        const double megabytes = static_cast<double>(kCopyBytes) * count / 1e6;
        const double ratio = MedianOf(ratios);
        state.counters["inputs"] = count;
        state.counters["inputs_MBps"] = megabytes / road;
        state.counters["cat_MBps"] = megabytes / cat;
        state.counters["ratio"] = ratio;
        std::printf("%d input%s behind level controllers %.0f MB/s, %d cat%s %.0f MB/s (aggregate, best of %d): "
                    "ratio %.2f (median of the rounds)\n",
                    count, count == 1 ? "" : "s", megabytes / road, count, count == 1 ? "" : "s", megabytes / cat,
                    kRounds, ratio);
    }
}
BENCHMARK(BM_InputsAgainstCat)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond);

// Removes the copies when the program ends.
struct CCopiesCleanup {
    ~CCopiesCleanup()
    {
        std::error_code error;
        fs::remove_all(BenchInputsFolder(), error);
    }
} g_copiesCleanup;

}  // namespace
