// Elementary-stream analysis: bytes per second of complete PES packets analysed,
// per coding, on streams made by ffmpeg. The video parsers stop at the first
// slice, so a packet's cost should not grow with its picture's size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/EsAnalyser.h"

namespace {

// Runs ffmpeg to make a short transport stream per coding, cuts one PID's payload into PES packets
// and times the analyser over them. Generating and splitting happen before the timed loop. Each
// benchmark keeps its material in a function-local static, because the library may call the
// function several times while it settles the iteration count, and ffmpeg should run once.
constexpr size_t kPacket = 188;
constexpr int kPid = 0x100;  // ffmpeg's first elementary stream

struct CPesMaterial {
    std::vector<std::vector<uint8_t>> packets;
    // Sum of the sizes in packets, which is the work of one iteration.
    size_t bytes = 0;
};

CPesMaterial MakePes(const std::string& name, const std::string& arguments)
{
    const std::string path = (std::filesystem::temp_directory_path() / ("marlevo-bench-es-" + name + ".ts")).string();
    const std::string command =
        "ffmpeg -hide_banner -loglevel error -nostdin -y " + arguments + " -t 4 -f mpegts '" + path + "'";
    CPesMaterial material;
    // Empty material signals the failure; Analyse turns it into a skipped benchmark.
    if (std::system(command.c_str()) != 0)
        return material;
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> stream{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::remove(path.c_str());
    std::vector<uint8_t> collecting;
    for (size_t at = 0; at + kPacket <= stream.size(); at += kPacket) {
        const uint8_t* p = stream.data() + at;
        // The PID is 13 bits: the low five of byte 1, then byte 2, so 0x41 0x00 gives 0x100. Bit
        // 0x10 of byte 3 says that a payload is present.
        if ((((p[1] & 0x1F) << 8) | p[2]) != kPid || !(p[3] & 0x10))
            continue;
        // With an adaptation field, byte 4 holds its length, not counting itself: a length of 7
        // puts the payload at 12. A length of 183 gives 188, which leaves no payload.
        const size_t payload = (p[3] & 0x20) ? 5u + p[4] : 4u;
        if (payload >= kPacket)
            continue;
        // A unit start closes the packet collected so far. The last one has no successor to close
        // it, so it is left out of the material.
        if ((p[1] & 0x40) && !collecting.empty()) {
            material.bytes += collecting.size();
            material.packets.push_back(std::move(collecting));
            // A moved-from vector has an unspecified value, so it is emptied explicitly before
            // reuse.
            collecting.clear();
        }
        collecting.insert(collecting.end(), p + payload, p + kPacket);
    }
    return material;
}

void Analyse(benchmark::State& state, const CPesMaterial& material, int streamType)
{
    if (material.packets.empty()) {
        state.SkipWithError("ffmpeg made no material");
        return;
    }
    // One analyser serves all iterations, so any state it keeps carries over from one pass to the
    // next.
    CEsAnalyser analyser;
    const CEsStreamContext context = CEsStreamContext::FromPmt(streamType, nullptr, 0);
    for (auto _ : state) {
        for (const auto& pes : material.packets)
            analyser.AnalysePes(pes.data(), pes.size(), kPid, context);
    }
    // One iteration analyses the whole material, hence the product.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * material.bytes));
    state.counters["pes/s"] = benchmark::Counter(static_cast<double>(state.iterations() * material.packets.size()),
                                                 benchmark::Counter::kIsRate);
}

void BM_H264_1080(benchmark::State& state)
{
    static const CPesMaterial material =
        MakePes("h264", "-f lavfi -i testsrc2=size=1920x1080:rate=25 -c:v libx264 -preset ultrafast -b:v 12M "
                        "-pix_fmt yuv420p");
    Analyse(state, material, 0x1B);
}

void BM_Mpeg2_576(benchmark::State& state)
{
    static const CPesMaterial material =
        MakePes("mpeg2", "-f lavfi -i testsrc2=size=720x576:rate=25 -c:v mpeg2video -b:v 6M");
    Analyse(state, material, 0x02);
}

void BM_Mp2(benchmark::State& state)
{
    static const CPesMaterial material = MakePes("mp2", "-f lavfi -i sine=sample_rate=48000 -c:a mp2 -b:a 192k");
    Analyse(state, material, 0x03);
}

void BM_Ac3(benchmark::State& state)
{
    static const CPesMaterial material =
        MakePes("ac3", "-f lavfi -i sine=sample_rate=48000 -ac 6 -c:a ac3 -b:a 448k");
    Analyse(state, material, 0x81);
}

void BM_AacLatm(benchmark::State& state)
{
    static const CPesMaterial material =
        MakePes("latm", "-f lavfi -i sine=sample_rate=48000 -c:a aac -mpegts_flags latm");
    // 0x11 is the stream type of AAC in LATM, which the latm flag makes ffmpeg write in place of
    // ADTS.
    Analyse(state, material, 0x11);
}

}  // namespace

BENCHMARK(BM_H264_1080);
BENCHMARK(BM_Mpeg2_576);
BENCHMARK(BM_Mp2);
BENCHMARK(BM_Ac3);
BENCHMARK(BM_AacLatm);
