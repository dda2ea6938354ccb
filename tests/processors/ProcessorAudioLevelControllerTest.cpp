// The audio level controller's own rules: how it decides a PID's coding, which
// PIDs it leaves alone, when it starts a patcher over, and the delay it asks of
// the output.
#include <gtest/gtest.h>

#include <map>

#include "AudioFrameTestSupport.h"
#include "processors/AudioPatcherGlobal.h"
#include "processors/ProcessorAudioLevelController.h"

using namespace audiotest;

namespace {

constexpr int kInputId = 2;

// Stands in for the input's tables: the lookup answers from m_kinds, so a test decides what is
// known about a PID and when. The controller runs without any real input.
class AlcRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_controller.SetAudioKindLookup([this](int inputId, int pid, CAudioKind& kind) {
            // Failed lookups count too, so the counter shows every time the controller asks.
            ++m_lookups;
            if (inputId != kInputId || m_kinds.count(pid) == 0)
                return false;
            kind = m_kinds[pid];
            return true;
        });
        m_controller.Init(nullptr);
    }

    // One packet through the controller, `gap` packet numbers after the previous.
    int Feed(Packet& packet, uint64_t gap = 1)
    {
        m_number += gap;
        TSPacketHeader header;
        // The PID is 13 bits wide: the low five bits of byte 1, then byte 2. Bytes 0x41 0x23 give
        // 0x123. It is read from the packet, so a test moves a packet to another PID by changing
        // its header.
        header.pid = static_cast<uint16_t>(((packet[1] & 0x1F) << 8) | packet[2]);
        return m_controller.ProcessPacket(kInputId, &header, m_number, packet.data(), 188, nullptr, true);
    }
    void FeedAll(std::vector<Packet>& packets)
    {
        for (Packet& packet : packets)
            Feed(packet);
    }

    static std::vector<Packet> Ac3Packets(int frames)
    {
        std::vector<std::vector<uint8_t>> built;
        for (int i = 0; i < frames; ++i)
            built.push_back(MakeAc3Frame(0, 2, 20, static_cast<uint8_t>(i)));
        return Packetize(built, 12);
    }

    CProcessorAudioLevelController m_controller;
    std::map<int, CAudioKind> m_kinds;
    int m_lookups = 0;
    uint64_t m_number = 0;
};

TEST_F(AlcRules, CodingComesFromTheInputsTablesAndIsRetriedUntilKnown)
{
    m_controller.SetLevel(kAudioPid, 3);
    std::vector<Packet> packets = Ac3Packets(24);
    Feed(packets[0]);  // no such PID in the tables yet
    EXPECT_EQ(m_controller.Coding(kAudioPid), -1);
    m_kinds[kAudioPid] = CAudioKind{false, false, true, false, false};
    Feed(packets[1]);  // announced, but the PMT has not described it
    EXPECT_EQ(m_controller.Coding(kAudioPid), -1);
    m_kinds[kAudioPid].known = true;
    m_kinds[kAudioPid].mpegAudio = true;  // flagged both ways: AC-3 wins
    Feed(packets[2]);
    EXPECT_EQ(m_controller.Coding(kAudioPid), CProcessorAudioLevelController::kCodingAc3);
    // The count is taken after the coding is decided; the next packet must not raise it.
    const int lookups = m_lookups;
    Feed(packets[3]);
    EXPECT_EQ(m_lookups, lookups);  // decided once
    EXPECT_NE(m_controller.Patcher(kAudioPid), nullptr);
}

TEST_F(AlcRules, AacIsNeverPatched)
{
    for (const bool adts : {true, false}) {
        // Init drops the decision of the previous round, so each of the two AAC flags is judged
        // afresh.
        m_controller.Init(nullptr);
        // The MPEG audio flag is set as well, so an AAC flag has to win over it.
        m_kinds[kAudioPid] = CAudioKind{true, true, false, adts, !adts};
        m_controller.SetLevel(kAudioPid, 6);
        std::vector<Packet> packets = Ac3Packets(36);
        const std::vector<Packet> original = packets;
        FeedAll(packets);
        EXPECT_EQ(m_controller.Coding(kAudioPid), CProcessorAudioLevelController::kCodingNotPatched);
        EXPECT_EQ(m_controller.Patcher(kAudioPid), nullptr);
        EXPECT_EQ(packets, original);
    }
}

TEST_F(AlcRules, LevelZeroLeavesThePidAloneEvenWithAPatcher)
{
    m_kinds[kAudioPid] = CAudioKind{true, false, true, false, false};
    m_controller.SetLevel(kAudioPid, 3);
    std::vector<Packet> first = Ac3Packets(36);
    const std::vector<Packet> firstOriginal = first;
    FeedAll(first);
    // The first batch proves that level 3 changes these packets. Without it, the unchanged second
    // batch would say nothing about level 0.
    EXPECT_NE(first, firstOriginal);
    ASSERT_NE(m_controller.Patcher(kAudioPid), nullptr);
    m_controller.SetLevel(kAudioPid, 0);
    std::vector<Packet> second = Ac3Packets(36);
    const std::vector<Packet> secondOriginal = second;
    FeedAll(second);
    EXPECT_EQ(second, secondOriginal);
}

TEST_F(AlcRules, OnlyARealContinuityBreakStartsThePatcherOver)
{
    m_kinds[kAudioPid] = CAudioKind{true, false, true, false, false};
    m_controller.SetLevel(kAudioPid, 3);
    std::vector<Packet> packets = Ac3Packets(36);
    for (int i = 0; i < 4; ++i)
        Feed(packets[static_cast<size_t>(i)]);
    // The pointer is kept to the end of the test, so a start over has to reset this same object in
    // place.
    const CAudioPatcherGlobal* patcher = m_controller.Patcher(kAudioPid);
    ASSERT_NE(patcher, nullptr);
    // The delay serves as the marker for a restart: it is 24 while the patcher runs on and falls
    // to 0 when it starts over.
    ASSERT_EQ(patcher->RequestedDelay(), 24);

    Packet adaptationOnly = packets[3];
    // Sets the header to adaptation field only, without payload, and keeps the continuity counter
    // in the low four bits.
    adaptationOnly[3] = static_cast<uint8_t>(0x20 | (adaptationOnly[3] & 0x0F));
    // The field fills the packet: 188 bytes less the 4-byte header and this length byte leave 183.
    adaptationOnly[4] = 183;
    Feed(adaptationOnly);                 // no payload: same counter, no break
    Packet duplicate = packets[3];
    Feed(duplicate);                      // a duplicate is no break either
    Feed(packets[4]);
    EXPECT_EQ(patcher->RequestedDelay(), 24);

    for (size_t i = 5; i < 18; ++i)
        Feed(packets[i]);                 // counters run 15 -> 0: steps are modulo 16
    ASSERT_EQ(packets[16][3] & 0x0F, 0);
    EXPECT_EQ(patcher->RequestedDelay(), 24);

    // The last packet fed was number 17 with counter 1; number 21 has counter 5. A step of 4
    // instead of 1 is a real break.
    Feed(packets[21]);                    // three packets missing
    EXPECT_EQ(patcher->RequestedDelay(), 0);
}

TEST_F(AlcRules, DelayIsTheLargestOverPidsAndNeverShrinksUntilInit)
{
    const int mpegPid = kAudioPid + 1;
    m_kinds[kAudioPid] = CAudioKind{true, false, true, false, false};
    m_kinds[mpegPid] = CAudioKind{true, true, false, false, false};
    m_controller.SetLevel(kAudioPid, 3);
    m_controller.SetLevel(mpegPid, 3);
    std::vector<Packet> ac3 = Ac3Packets(12);
    std::vector<Packet> mpeg = Packetize({MakeLayer2Frame(1), MakeLayer2Frame(2)}, 2);
    for (Packet& packet : mpeg) {
        // Moves the MPEG packets to their own PID; the top three bits of byte 1 are flags and stay
        // as they are.
        packet[1] = static_cast<uint8_t>((packet[1] & 0xE0) | (mpegPid >> 8));
        packet[2] = mpegPid & 0xFF;
    }
    int delay = 0;
    for (size_t i = 0; i < 3; ++i) {
        delay = Feed(ac3[i], 5);   // AC-3 packets 10 apart (5 + 5)
        delay = Feed(mpeg[i], 5);  // MPEG packets 10 apart
    }
    // The request grows with the spacing of the packets: 24 for consecutive ones in the continuity
    // test, 24 * 10 = 240 for AC-3 packets ten numbers apart.
    EXPECT_EQ(delay, 240);
    m_controller.SetLevel(kAudioPid, -3);  // resets the AC-3 patcher: its own request starts over
    delay = Feed(ac3[3], 5);
    EXPECT_EQ(m_controller.Patcher(kAudioPid)->RequestedDelay(), 0);
    // The controller keeps its maximum although the AC-3 patcher now asks for 0. Only Init below
    // clears it, along with the patchers.
    EXPECT_EQ(delay, 240);
    m_controller.Init(nullptr);
    EXPECT_EQ(m_controller.RequestedDelay(), 0);
    EXPECT_EQ(m_controller.Patcher(kAudioPid), nullptr);
}

}  // namespace
