// The per-packet road of an input (reader, sync, continuity, PCR, PSI tables,
// PES and elementary-stream analysis) against `cat` on the same file from the
// page cache, timed in one run: a terrestrial-like multiplex made by ffmpeg,
// repeated to a file of some hundred megabytes. Prints both rates and their
// ratio (the road should keep up with cat: ratio 1.0 or more).
#include <benchmark/benchmark.h>

#include <fcntl.h>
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

#include "engine/TSInputContainer.h"
#include "engine/TsSource.h"
#include "tests/engine/StreamShapes.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kFileBytes = size_t(256) << 20;
constexpr int kRounds = 3;  // the best of three for both

// Reads a file with plain read() calls of the size the reader asks for, as a
// file plug-in hands over what it read.
class CPosixFileSource : public CTsSource {
public:
    explicit CPosixFileSource(const std::string& path) : m_fd(::open(path.c_str(), O_RDONLY)) {}
    ~CPosixFileSource() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    const char* GetName() override { return "bench file"; }
    void SetParameters(const CDeviceParameters*) override {}
    void SetOption(int) override {}
    int Open(HWND, int) override { return m_fd >= 0 ? 1 : 0; }
    void Close() override {}
    int Start() override { return 1; }
    void Stop() override {}
    void Read(unsigned char* destination, unsigned count) override
    {
        unsigned done = 0;
        while (done < count) {
            const ssize_t got = ::read(m_fd, destination + done, count - done);
            if (got <= 0) {
                m_ended = true;
                break;
            }
            done += static_cast<unsigned>(got);
        }
        m_left -= std::min<uint64_t>(m_left, done);
    }
    unsigned GetAvailable() override { return static_cast<unsigned>(std::min<uint64_t>(m_left, 1u << 20)); }
    int IsRunning() override { return m_left > 0 && !m_ended; }
    int GetLastError() override { return -1; }
    int HasHardwareBitrate() override { return 0; }
    int GetHardwareBitrate() override { return 0; }
    int GetMeasuredBitrate() override { return 0; }
    int QueryStatus() override { return 0; }

    void SetSize(uint64_t bytes) { m_left = bytes; }

private:
    int m_fd;
    uint64_t m_left = 0;
    bool m_ended = false;
};

std::string MakeFile()
{
    const fs::path folder = fs::temp_directory_path() / ("marlevo-bench-road-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string part = (folder / "part.ts").string();
    const std::string command = "ffmpeg -hide_banner -loglevel error -nostdin -y " +
                                streamshapes::MultiplexArguments(20.0) + " '" + part + "'";
    if (std::system(command.c_str()) != 0)
        return std::string();
    std::ifstream in(part, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty())
        return std::string();
    const std::string path = (folder / "road.ts").string();
    std::ofstream out(path, std::ios::binary);
    for (size_t written = 0; written < kFileBytes; written += bytes.size())
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double CatSeconds(const std::string& path)
{
    const auto start = std::chrono::steady_clock::now();
    if (std::system(("cat '" + path + "' > /dev/null").c_str()) != 0)
        return 0.0;
    return Seconds(start);
}

// Seconds for the whole file through an input's reader and analysis; 0 when it did not run through.
double RoadSeconds(const std::string& path, uint64_t size, uint64_t& packets)
{
    CTSInputContainer input(nullptr, "road");
    input.SetSettings(CInputSettings{});
    auto source = std::make_unique<CPosixFileSource>(path);
    source->SetSize(size);
    const auto start = std::chrono::steady_clock::now();
    if (input.Open(nullptr, std::move(source), false) != 1)
        return 0.0;
    uint8_t packet[CTSPacketReader::kPacketSize];
    while (input.Reader().ReadPacket(packet) == static_cast<int>(CTSPacketReader::kPacketSize))
        input.HandlePacket(packet);
    const double seconds = Seconds(start);
    packets = input.PacketCounter();
    return packets == size / CTSPacketReader::kPacketSize ? seconds : 0.0;
}

void BM_PacketRoadAgainstCat(benchmark::State& state)
{
    static const std::string path = MakeFile();
    if (path.empty()) {
        state.SkipWithError("no material (ffmpeg failed)");
        return;
    }
    const uint64_t size = fs::file_size(path);
    for (auto _ : state) {
        CatSeconds(path);  // into the page cache
        double cat = 1e9;
        double road = 1e9;
        uint64_t packets = 0;
        for (int round = 0; round < kRounds; ++round) {
            cat = std::min(cat, CatSeconds(path));
            const double seconds = RoadSeconds(path, size, packets);
            if (seconds <= 0.0) {
                state.SkipWithError("the road did not read the whole file");
                return;
            }
            road = std::min(road, seconds);
        }
        const double megabytes = static_cast<double>(size) / 1e6;
        state.counters["road_MBps"] = megabytes / road;
        state.counters["cat_MBps"] = megabytes / cat;
        state.counters["ratio"] = cat / road;
        state.counters["road_Mpackets_per_s"] = static_cast<double>(packets) / road / 1e6;
        std::printf("packet road %.0f MB/s, cat %.0f MB/s: ratio %.2f\n", megabytes / road, megabytes / cat,
                    cat / road);
    }
    std::error_code error;
    fs::remove_all(fs::path(path).parent_path(), error);
}
BENCHMARK(BM_PacketRoadAgainstCat)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
