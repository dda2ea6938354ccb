// Levels change from another thread while the input thread patches: every
// frame still carries a valid CRC and a dialnorm that one of the levels set,
// and the reset requests never tear the patcher. Built twice: into the
// processor tests, and into a ThreadSanitizer executable (CTest label "tsan").
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "../AudioFrameTestSupport.h"
#include "processors/AudioCrc16.h"
#include "processors/ProcessorAudioLevelController.h"

using namespace audiotest;

TEST(AlcLevelStress, LevelsSetWhilePatchingKeepEveryFrameValid)
{
    CProcessorAudioLevelController controller;
    controller.SetAudioKindLookup([](int, int, CAudioKind& kind) {
        kind.known = kind.ac3 = true;
        return true;
    });
    controller.Init(nullptr);
    controller.SelectPid(kAudioPid);
    controller.SetLevel(kAudioPid, 1);

    std::vector<std::vector<uint8_t>> frames;
    for (int i = 0; i < 600; ++i)
        frames.push_back(MakeAc3Frame(0, 2, 15, static_cast<uint8_t>(i)));
    std::vector<Packet> packets = Packetize(frames, 6);

    std::atomic<bool> done{false};
    std::thread writer([&] {
        const int levels[] = {1, 4, -3, 7, -9};
        for (int i = 0; !done.load(); ++i) {
            controller.SetLevel(kAudioPid, levels[i % 5]);
            EXPECT_NE(controller.Level(kAudioPid), 0);
            std::this_thread::yield();
        }
    });
    uint64_t number = 0;
    for (Packet& packet : packets) {
        TSPacketHeader header;
        header.pid = kAudioPid;
        controller.ProcessPacket(1, &header, number++, packet.data(), 188, nullptr, true);
    }
    done.store(true);
    writer.join();

    const std::set<int> possible = {15, 16, 19, 12, 22, 6};
    for (const auto& frame : SplitFrames(ElementaryStream(packets), 128)) {
        EXPECT_EQ(AudioCrc16(frame.data() + 2, static_cast<size_t>(Ac3FiveEighths(128) - 2)), 0);
        EXPECT_EQ(possible.count(Ac3Dialnorm(frame)), 1u) << Ac3Dialnorm(frame);
    }
}
