// The subtitle processor's program clock under the real threads: the output's
// source input analyses PCR packets on its own thread while another input's
// thread hands the processor teletext that it re-inserts, stamped from that
// clock. Built into the processor tests and, alone, into the ThreadSanitizer
// tree, which checks the clock's reads and writes themselves.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/DVBOutputContainer.h"
#include "engine/TSInputContainer.h"
#include "engine/TSPacketHeader.h"
#include "processors/PsiTables.h"
#include "processors/SubProcessor.h"
#include "processors/SubtitleProcessor.h"
#include "processors/TeletextClearPes.h"
#include "processors/TsPacketizer.h"

namespace subtitle_clock_stress {
namespace {

constexpr size_t kPacketSize = 188;
constexpr int kSourceInput = 7;
constexpr int kTeletextInput = 12;
constexpr int kPmtPid = 0x1000;
constexpr int kVideoPid = 0x100;
constexpr int kTeletextPid = 0x105;
constexpr int kReinsertedPid = 0x401;
constexpr uint64_t kSecondTicks = 90000;
constexpr uint64_t kLeadTicks = 20 * 90;  // what a re-anchored teletext PTS adds to the clock
constexpr BYTE kMark = 0xA5;              // the delivered packets' payload, unlike a clear's

// Captures what the processor writes; only the re-inserting thread writes.
class CWrittenPackets : public CSubtitleOutputSink {
public:
    bool PushToRing(int, const BYTE*, size_t, bool) override { return true; }
    void Write(const BYTE* packets, size_t length) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        bytes.insert(bytes.end(), packets, packets + length);
    }
    void WriteWithStuffing(const BYTE* packets, size_t length) override { Write(packets, length); }

    std::mutex m_lock;
    std::vector<BYTE> bytes;
};

std::vector<BYTE> SourcePmtPackets()
{
    psi::CPmtTable table;
    table.programNumber = 1;
    table.pcrPid = kVideoPid;
    psi::CPmtStream video;
    video.streamType = 0x1B;
    video.elementaryPid = kVideoPid;
    table.streams.push_back(std::move(video));
    const auto sections = BuildPmtSections(table);
    BYTE packetTemplate[4] = {0x47, BYTE(kPmtPid >> 8), BYTE(kPmtPid), 0};
    std::vector<BYTE> out(SectionsPacketCount(sections.get()) * kPacketSize);
    out.resize(SectionsToTsPackets(packetTemplate, sections.get(), out.data(), out.size()));
    return out;
}

// A video packet that carries only an adaptation field with the PCR base `base`.
std::array<BYTE, kPacketSize> PcrPacket(uint64_t base, BYTE counter)
{
    std::array<BYTE, kPacketSize> p{};
    p.fill(0xFF);
    p[0] = 0x47;
    p[1] = BYTE(kVideoPid >> 8);
    p[2] = BYTE(kVideoPid);
    p[3] = BYTE(0x20 | (counter & 0x0F));
    p[4] = BYTE(kPacketSize - 5);
    p[5] = 0x10;  // PCR flag
    p[6] = BYTE(base >> 25);
    p[7] = BYTE(base >> 17);
    p[8] = BYTE(base >> 9);
    p[9] = BYTE(base >> 1);
    p[10] = BYTE(((base & 1) << 7) | 0x7E);
    p[11] = 0;
    return p;
}

// The first packet of a teletext PES whose header carries the PTS `pts` alone.
std::array<BYTE, kPacketSize> TeletextStart(uint64_t pts, BYTE counter)
{
    std::array<BYTE, kPacketSize> p{};
    p.fill(kMark);
    p[0] = 0x47;
    p[1] = BYTE(0x40 | (kTeletextPid >> 8));
    p[2] = BYTE(kTeletextPid);
    p[3] = BYTE(0x10 | (counter & 0x0F));
    const BYTE header[] = {0x00, 0x00, 0x01, 0xBD, 0x00, 0xB2, 0x80, 0x80, 0x05};
    std::memcpy(&p[4], header, sizeof header);
    WritePesPtsField(&p[4 + sizeof header], pts);
    return p;
}

TEST(SubtitleClockStress, ReinsertedTeletextTakesWholeClockValuesWhileTheSourceInputWritesThem)
{
    CDVBOutputContainer output{"subtitles", 1};
    output.m_sourceInputId = kSourceInput;
    CTSInputContainer source(nullptr, "PCR source");
    source.m_id = kSourceInput;
    SubtitleProcessor processor;
    processor.SetInputLookup([&source](int id) { return id == kSourceInput ? &source : nullptr; });
    processor.m_inputPmtPid = kPmtPid;
    auto item = std::make_unique<CSubProcessor>();
    item->m_inputReaderId = kTeletextInput;
    item->m_inputPid = kTeletextPid;
    item->m_outputPid = 0x301;
    item->m_outputTeletext = true;
    item->m_teletextOutputPid = kReinsertedPid;
    item->m_ptsOffsetMs = 0;
    processor.Items().push_back(std::move(item));
    CWrittenPackets sink;
    processor.SetOutputSink(&sink);
    processor.Init(&output);

    std::vector<BYTE> pmt = SourcePmtPackets();
    for (size_t at = 0; at + kPacketSize <= pmt.size(); at += kPacketSize) {
        TSPacketHeader header;
        header.pid = kPmtPid;
        processor.ProcessPacket(kSourceInput, &header, 0, &pmt[at], int(kPacketSize), nullptr, true);
    }
    ASSERT_EQ(processor.RecordedPcrPid(kPmtPid), kVideoPid);
    auto first = PcrPacket(kSecondTicks, 0);
    source.AnalysePacket(first.data(), int(kPacketSize));
    ASSERT_EQ(source.Pid(kVideoPid).lastPcr.Get(), 1000000u) << "the source input knows the clock";

    constexpr int kPcrs = 4000;
    constexpr int kStarts = 400;
    std::atomic<bool> go{false};
    std::thread sourceThread([&] {
        while (!go.load())
            std::this_thread::yield();
        for (int i = 2; i <= kPcrs; ++i) {
            auto packet = PcrPacket(kSecondTicks * uint64_t(i), BYTE(i));
            source.AnalysePacket(packet.data(), int(kPacketSize));
        }
    });
    std::thread teletextThread([&] {
        while (!go.load())
            std::this_thread::yield();
        for (int i = 0; i < kStarts; ++i) {
            // each PTS jumps far enough for the processor to take the clock anew
            auto packet = TeletextStart(uint64_t(i) * 10000, BYTE(i));
            TSPacketHeader header;
            header.pid = kTeletextPid;
            processor.ProcessForeignPacket(kTeletextInput, header, 0, packet.data(), int(kPacketSize));
        }
    });
    go = true;
    sourceThread.join();
    teletextThread.join();
    processor.StopThread();

    uint64_t previous = 0;
    int starts = 0;
    for (size_t at = 0; at + kPacketSize <= sink.bytes.size(); at += kPacketSize) {
        const BYTE* packet = &sink.bytes[at];
        if ((((packet[1] & 0x1F) << 8) | packet[2]) != kReinsertedPid || packet[kPacketSize - 1] != kMark)
            continue;
        const uint64_t clock = ReadPesPtsField(packet + 13) - kLeadTicks;
        EXPECT_EQ(clock % kSecondTicks, 0u) << "a whole value the source wrote, at start " << starts;
        EXPECT_GE(clock / kSecondTicks, 1u);
        EXPECT_LE(clock / kSecondTicks, uint64_t(kPcrs));
        EXPECT_GE(clock, previous) << "the clock never runs back, at start " << starts;
        previous = clock;
        ++starts;
    }
    EXPECT_EQ(starts, kStarts) << "every start re-inserted";
}

}  // namespace
}  // namespace subtitle_clock_stress
