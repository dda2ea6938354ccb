// Cost per audio packet of the audio level controller in an output's delay
// line at its largest length (20,000 slots): AC-3 and MP2 PIDs whose packets lie
// 834 packet numbers apart, so that the AC-3 patcher asks for the whole line
// (MP2 asks for two gaps, 1,668), patched at +3 dB; and the same AC-3 PID
// through a real output's in-place path (delay line of 20,000 packets, writes
// through the "File Output" plug-in to /dev/null), one iteration per audio
// packet and the 833 packets around it. Also the random access
// patcher per video packet and per null packet with nothing carried.
#include <benchmark/benchmark.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/DVBOutputContainer.h"
#include "engine/PluginManager.h"
#include "bench/support/BenchSupport.h"
#include "processors/AudioPatcherGlobal.h"
#include "processors/ProcessorAudioLevelController.h"
#include "processors/RandomAccessIndicatorPatcher.h"
#include "tests/engine/StreamTools.h"

namespace {

// Makes synthetic transport stream packets once and feeds them, one per iteration, to a packet
// processor. AudioPackets wraps generated frames in PES packets and cuts these to 188 bytes;
// RunController passes them straight to the level controller with widely spaced packet numbers,
// while the output benchmark sends real filler packets between them to get the same spacing. The
// counters report the delay and the patched frames, which show whether the intended path was
// exercised.
constexpr int kPacket = 188;
constexpr int kLineSlots = 20000;
constexpr int kPid = 0x44;
// 24 gaps of 834 make 20,016, just over the line's 20,000 slots; 833 would make 19,992 and fall
// short.
constexpr uint64_t kGap = 834;  // 834 x 24 > 20,000

// PES packets of `frames` frames of `frameBytes` made by `frame`, cut into packets.
template <typename MakeFrame>
std::vector<uint8_t> AudioPackets(int pesCount, int framesPerPes, MakeFrame frame)
{
    std::vector<uint8_t> packets;
    int counter = 0;
    for (int p = 0; p < pesCount; ++p) {
        // These 14 bytes precede the frames of every PES packet, so six AC-3 frames give 14 + 6 x
        // 768 = 4,622 bytes.
        std::vector<uint8_t> pes = {0, 0, 1, 0xC0, 0, 0, 0x80, 0x80, 5, 0x21, 0, 1, 0, 1};
        for (int f = 0; f < framesPerPes; ++f) {
            const std::vector<uint8_t> bytes = frame(f);
            pes.insert(pes.end(), bytes.begin(), bytes.end());
        }
        for (size_t at = 0; at < pes.size(); at += 184) {
            uint8_t packet[kPacket];
            std::memset(packet, 0xFF, sizeof packet);
            const size_t count = std::min<size_t>(184, pes.size() - at);
            // Bytes that the payload leaves free go to an adaptation field. A 4,622-byte PES
            // packet fills 25 packets with 4,600 bytes; the 26th carries the last 22 and gets a
            // field of 162.
            const size_t field = 184 - count;
            packet[0] = 0x47;
            // Only the first packet of a PES packet carries the payload start flag, and the
            // patcher's input depends on it to mark where a PES packet begins.
            packet[1] = static_cast<uint8_t>((at == 0 ? 0x40 : 0) | (kPid >> 8));
            packet[2] = kPid & 0xFF;
            packet[3] = static_cast<uint8_t>((field ? 0x30 : 0x10) | (counter++ & 0x0F));
            if (field) {
                // The length byte does not count itself, so a field of one byte has length 0 and
                // no flags byte. In a longer field the flags are cleared and the 0xFF from memset
                // remains as stuffing.
                packet[4] = static_cast<uint8_t>(field - 1);
                if (field > 1)
                    packet[5] = 0;
            }
            std::memcpy(packet + 4 + field, pes.data() + at, count);
            packets.insert(packets.end(), packet, packet + kPacket);
        }
    }
    return packets;
}

// The seed is the frame's index within its PES packet, so neighbouring frames differ in their
// filler; the header then overwrites the first eight bytes.
std::vector<uint8_t> Ac3Frame(int seed)
{
    std::vector<uint8_t> frame(768, static_cast<uint8_t>(seed));  // 192 kbit/s at 48 kHz
    const uint8_t head[8] = {0x0B, 0x77, 0x12, 0x34, 0x14, 0x40, 0x43, 0x40};
    std::memcpy(frame.data(), head, sizeof head);
    return frame;
}

std::vector<uint8_t> Mp2Frame(int seed)
{
    // The filler is at most 0x66, so it never contains the 0xFF with which the frame header
    // starts.
    std::vector<uint8_t> frame(576, static_cast<uint8_t>(0x11 * (seed % 7)));  // 192 kbit/s at 48 kHz
    const uint8_t head[4] = {0xFF, 0xFD, 0xA4, 0x00};
    std::memcpy(frame.data(), head, sizeof head);
    return frame;
}

// Plays the stream in a circle through a bare controller, without an output around it. The packet
// numbers jump by kGap although the slots advance by one, which gives the spacing of a sparse PID
// without processing the packets between.
void RunController(benchmark::State& state, const std::vector<uint8_t>& stream, bool ac3)
{
    CProcessorAudioLevelController controller;
    // The lookup answers for every PID, so the controller learns the audio kind without any stream
    // tables.
    controller.SetAudioKindLookup([ac3](int, int, CAudioKind& kind) {
        kind.known = true;
        kind.ac3 = ac3;
        kind.mpegAudio = !ac3;
        return true;
    });
    controller.Init(nullptr);
    controller.SetLevel(kPid, 3);
    // Each packet keeps its own slot until 20,000 more audio packets have passed, so packets the
    // controller is still holding back are not overwritten under it.
    std::unique_ptr<uint8_t[]> line(new uint8_t[static_cast<size_t>(kLineSlots) * kPacket]);
    const size_t packets = stream.size() / kPacket;
    uint64_t number = 0;
    size_t next = 0;
    int slot = 0;
    for (auto _ : state) {
        uint8_t* packet = &line[static_cast<size_t>(slot) * kPacket];
        // The controller gets a writable copy; the source stream is shared by later runs and has
        // to stay unpatched.
        std::memcpy(packet, &stream[next * kPacket], kPacket);
        TSPacketHeader header;
        header.pid = kPid;
        benchmark::DoNotOptimize(controller.ProcessPacket(1, &header, number, packet, kPacket, nullptr, true));
        number += kGap;
        next = next + 1 == packets ? 0 : next + 1;
        slot = slot + 1 == kLineSlots ? 0 : slot + 1;
    }
    state.counters["delay"] = controller.RequestedDelay();
    state.counters["patchedFrames"] = static_cast<double>(controller.Patcher(kPid)->PatchedFrames());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_AlcAc3PacketAtLargestDelay(benchmark::State& state)
{
    // Static, because the library may call this function several times while it settles the
    // iteration count. 64 PES packets of 26 packets make 1,664, a multiple of 16, so the
    // continuity counter runs on unbroken when the stream restarts.
    static const std::vector<uint8_t> stream = AudioPackets(64, 6, Ac3Frame);
    RunController(state, stream, true);
}
BENCHMARK(BM_AlcAc3PacketAtLargestDelay);

void BM_AlcMp2PacketAtLargestDelay(benchmark::State& state)
{
    // Four frames make 14 + 4 x 576 = 2,318 bytes or 13 packets; the 832 packets in all are again
    // a multiple of 16.
    static const std::vector<uint8_t> stream = AudioPackets(64, 4, Mp2Frame);
    RunController(state, stream, false);
}
BENCHMARK(BM_AlcMp2PacketAtLargestDelay);

void BM_RaiNullPacketNothingCarried(benchmark::State& state)
{
    CRandomAccessIndicatorPatcher patcher;
    patcher.Init(nullptr);
    uint8_t packet[kPacket] = {0x47, 0x1F, 0xFF, 0x10};
    for (auto _ : state) {
        TSPacketHeader header;
        benchmark::DoNotOptimize(patcher.ProcessPacket(1, &header, 0, packet, kPacket, nullptr, true));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_RaiNullPacketNothingCarried);

void BM_RaiVideoPacket(benchmark::State& state)
{
    CRandomAccessIndicatorPatcher patcher;
    patcher.Init(nullptr);
    uint8_t packet[kPacket];
    // The constant filler holds no start code and the payload start flag stays clear, so this
    // measures a packet from the middle of a picture.
    std::memset(packet, 0x5A, sizeof packet);
    packet[0] = 0x47;
    packet[1] = 0x01;
    packet[2] = 0x00;
    int counter = 0;
    for (auto _ : state) {
        packet[3] = static_cast<uint8_t>(0x10 | (counter++ & 0x0F));
        TSPacketHeader header;
        benchmark::DoNotOptimize(patcher.ProcessPacket(1, &header, 0, packet, kPacket, nullptr, true));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_RaiVideoPacket);

// A PCR packet on PID 0x1FF for packet index `index` of a 10 Mbit/s stream.
void PutPcrPacket(uint8_t* packet, uint64_t index, int counter)
{
    constexpr uint64_t kBitrate = 10000000;
    // Each packet lasts 1,504 bits, or 4,060.8 ticks of the 27 MHz clock. Computing from the index
    // instead of adding up steps keeps the rounding from accumulating: index 10 gives 40,608.
    const uint64_t pcr = index * kPacket * 8 * 27000000 / kBitrate;
    std::memset(packet, 0xFF, kPacket);
    packet[0] = 0x47;
    packet[1] = 0x01;
    packet[2] = 0xFF;
    packet[3] = static_cast<uint8_t>(0x20 | (counter & 0x0F));
    // The packet has no payload: 4 header bytes, this length byte and 183 field bytes make 188.
    packet[4] = 183;
    packet[5] = 0x10;
    streamtools::WritePcrField(packet + 6, pcr);
}

void BM_OutputInPlacePathAc3AtLargestDelay(benchmark::State& state)
{
    bench::PointCommonFilesAtBuild();
    CPluginManager manager;
    const COutputPluginRecord* record = manager.FindOutputPlugin("File Output");
    if (record == nullptr) {
        state.SkipWithError("File Output plug-in not found next to the benchmark");
        return;
    }
    static const std::vector<uint8_t> audio = AudioPackets(64, 6, Ac3Frame);
    CDVBOutputContainer output("bench", 1);
    output.m_sourceInputId = 1;
    std::strcpy(output.m_parameters.szLastTSFile, "/dev/null");
    auto controller = std::make_unique<CProcessorAudioLevelController>();
    controller->SetAudioKindLookup([](int, int, CAudioKind& kind) {
        kind.known = kind.ac3 = true;
        return true;
    });
    controller->SetLevel(kPid, 3);
    // The container takes ownership here, so the lookup and the level have to be set before this
    // line.
    output.AddProcessor(std::move(controller));
    if (output.Start(nullptr, record) != 1) {
        state.SkipWithError("output did not start");
        return;
    }
    uint8_t nullPacket[kPacket] = {0x47, 0x1F, 0xFF, 0x10};
    uint8_t pcrPacket[kPacket];
    uint64_t index = 0;
    size_t next = 0;
    int pcrCounter = 0;
    for (auto _ : state) {
        output.ProcessSourcePacket(&audio[next * kPacket], kPacket);
        next = next + 1 == audio.size() / kPacket ? 0 : next + 1;
        ++index;
        // index is the stream position of the next packet, so the PCR is stamped with the place it
        // really takes, one after the audio packet.
        PutPcrPacket(pcrPacket, index++, pcrCounter++);
        output.ProcessSourcePacket(pcrPacket, kPacket);
        // Starting at 2 accounts for the audio and the PCR packet: 1 + 1 + 832 null packets make
        // the 834 of kGap.
        for (uint64_t i = 2; i < kGap; ++i, ++index)
            output.ProcessSourcePacket(nullPacket, kPacket);
    }
    state.counters["delayLine"] = output.DelayLength();
    // Items count audio packets only; this rate counts all 834 packets sent per iteration.
    state.counters["packets"] = benchmark::Counter(static_cast<double>(state.iterations() * kGap),
                                                   benchmark::Counter::kIsRate);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    output.Stop();
}
BENCHMARK(BM_OutputInPlacePathAc3AtLargestDelay);

}  // namespace
