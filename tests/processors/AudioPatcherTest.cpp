// The frame level patchers on frames built field by field: what each level
// does to dialnorm and scale factors, CRC words that stay valid, headers split
// over packets, the delay asked for, and bytes out of the delay line's reach
// that are never written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "AudioFrameTestSupport.h"
#include "processors/AudioCrc16.h"
#include "processors/AudioPatcherAC3.h"
#include "processors/AudioPatcherMPEG.h"

using namespace audiotest;

namespace {

// Feeds packets to a patcher as an output's delay line would, `gap` packet
// numbers apart, with the line as long as asked.
void Feed(CAudioPatcherGlobal& patcher, std::vector<Packet>& packets, int level, uint64_t gap = 1)
{
    uint64_t number = 1000;
    for (Packet& packet : packets) {
        TSPacketHeader header;
        header.pid = kAudioPid;
        patcher.PatchPacket(&header, number, packet.data(), 188, static_cast<int8_t>(level), true);
        number += gap;
    }
}

std::vector<std::vector<uint8_t>> Ac3Frames(int count, int dialnorm, int acmod = 2)
{
    std::vector<std::vector<uint8_t>> frames;
    for (int i = 0; i < count; ++i)
        frames.push_back(MakeAc3Frame(0, acmod, dialnorm, static_cast<uint8_t>(i)));
    return frames;
}

}  // namespace

TEST(AudioCrc16, MatchesTheCheckValueOfItsParameters)
{
    const uint8_t text[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(AudioCrc16(text, sizeof text), 0xFEE8);  // poly 0x8005, init 0, MSB first, no inversion
}

TEST(AudioCrc16, PowersOfXUndoEachOther)
{
    for (uint16_t value : {0x0001, 0x8000, 0x1234, 0xFFFF}) {
        for (long power : {1L, 8L, 32L, 1000L})
            EXPECT_EQ(Crc16MulXPow(Crc16MulXPow(value, power), -power), value) << value << " " << power;
    }
    EXPECT_EQ(Crc16MulXPow(1, -1), 0xC002);
}

struct DialnormCase {
    const char* name;
    int dialnorm;
    int level;
    int expected;
};

class DialnormMove : public ::testing::TestWithParam<DialnormCase> {};

TEST_P(DialnormMove, ClampsToTheFieldsMeaningfulRange)
{
    EXPECT_EQ(CAudioPatcherAC3::MovedDialnorm(GetParam().dialnorm, GetParam().level), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, DialnormMove,
    ::testing::Values(DialnormCase{"Up3From27", 27, 3, 30}, DialnormCase{"Up3From30StopsAt31", 30, 3, 31},
                      // 0 is reserved and decoders read it as 31 (no attenuation): the quietest is 1
                      DialnormCase{"Down31StopsAt1", 27, -31, 1},
                      DialnormCase{"ReservedZeroCountsAs31", 0, -6, 25},
                      // a level of +127 must not wrap round to something quiet
                      DialnormCase{"LargestLevelStaysLoud", 20, 127, 31},
                      DialnormCase{"SmallestLevel", 20, -128, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioPatcherAC3, FrameSizesFollowTheTable)
{
    EXPECT_EQ(CAudioPatcherAC3::Ac3FrameBytes(0, 0), 128);
    EXPECT_EQ(CAudioPatcherAC3::Ac3FrameBytes(2, 37), 3840);
    EXPECT_EQ(CAudioPatcherAC3::Ac3FrameBytes(1, 0), 138);   // 69 words at 44.1 kHz
    EXPECT_EQ(CAudioPatcherAC3::Ac3FrameBytes(1, 1), 140);   // padded
    EXPECT_EQ(CAudioPatcherAC3::Ac3FrameBytes(1, 37), 2788);
    EXPECT_EQ(CAudioPatcherAC3::Ac3FrameBytes(3, 0), 0);
    EXPECT_EQ(CAudioPatcherAC3::Ac3FrameBytes(0, 38), 0);
}

TEST(AudioPatcherAC3, EveryFrameFromTheFirstIsPatchedWithItsCrcValid)
{
    // 24 frames of 128 bytes per PES: frame headers land at every offset of the
    // packets, one with only its syncword's first two bytes in a packet.
    const auto frames = Ac3Frames(72, 20);
    std::vector<Packet> packets = Packetize(frames, 24);
    CAudioPatcherAC3 patcher;
    Feed(patcher, packets, 3);

    const auto patched = SplitFrames(ElementaryStream(packets), 128);
    ASSERT_EQ(patched.size(), frames.size());
    // The patcher follows the PID from its first packet: the first frame starts
    // the first PES packet's payload and is patched like every one after it.
    for (size_t i = 0; i < patched.size(); ++i) {
        const int end = Ac3FiveEighths(128);
        EXPECT_EQ(AudioCrc16(patched[i].data() + 2, static_cast<size_t>(end - 2)), 0) << "frame " << i;
        EXPECT_EQ(Ac3Dialnorm(patched[i]), 23) << "frame " << i;
        // Only crc1 and the dialnorm bytes change.
        EXPECT_EQ(std::memcmp(patched[i].data() + 8, frames[i].data() + 8, 120), 0) << "frame " << i;
    }
    EXPECT_EQ(patcher.PatchedFrames(), 72u);
}

TEST(AudioPatcherAC3, DialnormPositionFollowsAcmod)
{
    for (int acmod = 0; acmod < 8; ++acmod) {
        const auto frames = Ac3Frames(60, 27, acmod);
        std::vector<Packet> packets = Packetize(frames, 20);
        CAudioPatcherAC3 patcher;
        Feed(patcher, packets, -6);
        const auto patched = SplitFrames(ElementaryStream(packets), 128);
        EXPECT_EQ(Ac3Dialnorm(patched.back()), 21) << "acmod " << acmod;
        EXPECT_EQ(AudioCrc16(patched.back().data() + 2, static_cast<size_t>(Ac3FiveEighths(128) - 2)), 0);
    }
}

TEST(AudioPatcherAC3, DamagedFrameStaysDamaged)
{
    auto frames = Ac3Frames(60, 20);
    frames[50][40] ^= 0x10;  // a bit error inside the CRC's reach
    std::vector<Packet> packets = Packetize(frames, 20);
    CAudioPatcherAC3 patcher;
    Feed(patcher, packets, 3);
    const auto patched = SplitFrames(ElementaryStream(packets), 128);
    EXPECT_EQ(Ac3Dialnorm(patched[50]), 23);
    EXPECT_NE(AudioCrc16(patched[50].data() + 2, static_cast<size_t>(Ac3FiveEighths(128) - 2)), 0);
    EXPECT_EQ(AudioCrc16(patched[51].data() + 2, static_cast<size_t>(Ac3FiveEighths(128) - 2)), 0);
}

TEST(AudioPatchers, GapBetweenPacketsSetsTheDelayAsked)
{
    CAudioPatcherAC3 ac3;
    CAudioPatcherMPEG mpeg;
    std::vector<Packet> ac3Packets = Packetize(Ac3Frames(10, 20), 10);
    std::vector<Packet> mpegPackets = Packetize({MakeLayer2Frame(5), MakeLayer2Frame(6)}, 2);
    Feed(ac3, ac3Packets, 3, 10);   // packet numbers 10 apart
    Feed(mpeg, mpegPackets, 3, 10);
    EXPECT_EQ(ac3.RequestedDelay(), 240);
    EXPECT_EQ(mpeg.RequestedDelay(), 20);

    CAudioPatcherAC3 far;
    std::vector<Packet> farPackets = Packetize(Ac3Frames(10, 20), 10);
    Feed(far, farPackets, 3, 1500);  // the output's line holds at most 20000 packets
    EXPECT_EQ(far.RequestedDelay(), 20000);
}

TEST(AudioPatcherMPEG, ScaleFactorsMoveByHalfTheLevel)
{
    struct Case {
        int level;
        int step;
    };
    for (const Case c : {Case{4, 2}, Case{1, 0}, Case{-6, -3}, Case{-1, 0}, Case{3, 1}}) {
        std::vector<std::vector<uint8_t>> frames;
        for (int i = 0; i < 12; ++i)
            frames.push_back(MakeLayer2Frame(i));
        std::vector<Packet> packets = Packetize(frames, 4);
        CAudioPatcherMPEG patcher;
        Feed(patcher, packets, c.level);
        const auto patched = SplitFrames(ElementaryStream(packets), 576);
        ASSERT_EQ(patched.size(), frames.size());
        for (size_t f = 5; f < patched.size(); ++f) {
            const std::vector<int> before = Layer2ScaleFactors(frames[f]);
            const std::vector<int> after = Layer2ScaleFactors(patched[f]);
            for (size_t i = 0; i < before.size(); ++i)
                ASSERT_EQ(after[i], std::clamp(before[i] - c.step, 0, 62)) << "level " << c.level << " frame " << f;
            // Side information only: the samples stay as they were.
            EXPECT_EQ(std::memcmp(patched[f].data() + 200, frames[f].data() + 200, 376), 0);
        }
    }
}

TEST(AudioPatcherMPEG, LowSamplingFrequencyFramesUseTheirOwnTable)
{
    CAudioPatcherMPEG::CLayer2Shape shape;
    const uint8_t mpeg2At24kHz64k[4] = {0xFF, 0xF5, 0x84, 0xC0};  // ID 0, Layer II, index 8, 24 kHz, mono
    ASSERT_TRUE(CAudioPatcherMPEG::ReadShape(mpeg2At24kHz64k, shape));
    EXPECT_EQ(shape.frameLength, 144000 * 64 / 24000);
    EXPECT_EQ(shape.table, 4);
    EXPECT_EQ(shape.subbandLimit, 30);
    const uint8_t largest[4] = {0xFF, 0xFD, 0xEA, 0x00};  // MPEG-1 384 kbit/s at 32 kHz, padded
    ASSERT_TRUE(CAudioPatcherMPEG::ReadShape(largest, shape));
    EXPECT_EQ(shape.frameLength, 1729);
    const uint8_t layer3[4] = {0xFF, 0xFB, 0x90, 0x00};
    EXPECT_FALSE(CAudioPatcherMPEG::ReadShape(layer3, shape));
}

TEST(AudioPatcherMPEG, LayerIIIPassesUnchanged)
{
    std::vector<std::vector<uint8_t>> frames;
    for (int i = 0; i < 12; ++i) {
        std::vector<uint8_t> frame = MakeLayer2Frame(i);
        frame[1] = 0xFB;  // Layer III, same length code
        frames.push_back(frame);
    }
    std::vector<Packet> packets = Packetize(frames, 4);
    const std::vector<Packet> original = packets;
    CAudioPatcherMPEG patcher;
    Feed(patcher, packets, 6);
    EXPECT_EQ(packets, original);
    EXPECT_EQ(patcher.PatchedFrames(), 0u);
}

TEST(AudioPatcherMPEG, BytesOutOfTheLinesReachAreNeverWritten)
{
    // Large adaptation fields spread each frame's side information over many
    // packets; at a gap of 5 the patcher asks for 10 packets of delay, less
    // than the side information spans.
    std::vector<std::vector<uint8_t>> frames;
    for (int i = 0; i < 12; ++i)
        frames.push_back(MakeLayer2Frame(i + 10));
    std::vector<Packet> packets = Packetize(frames, 4, 160);
    const std::vector<Packet> original = packets;
    CAudioPatcherMPEG patcher;
    uint64_t number = 0;
    for (size_t i = 0; i < packets.size(); ++i, number += 5) {
        TSPacketHeader header;
        patcher.PatchPacket(&header, number, packets[i].data(), 188, 6, true);
        // The slot of a packet that left the line is reused: poison it, and it must stay so.
        if (i >= 2)
            packets[i - 2].fill(0xEE);
    }
    for (size_t i = 0; i + 2 < packets.size(); ++i)
        ASSERT_TRUE(std::all_of(packets[i].begin(), packets[i].end(), [](uint8_t b) { return b == 0xEE; }));
    EXPECT_EQ(patcher.PatchedFrames(), 0u);
    EXPECT_GT(patcher.SkippedFrames(), 0u);
}

TEST(AudioPatcherMPEG, AFrameAcrossAGapWiderThanTheLinePassesWhole)
{
    // The output's line holds 20 packets, as asked at a gap of 10. One packet
    // comes 30 numbers after the one before it: the patcher asks for a longer
    // line, but until the output grants it the line is 20 long, and the frame
    // whose side information began in the earlier packet (written out already,
    // its slot reused) must pass as it came, neither half patched nor written
    // into the slot's new packet.
    std::vector<std::vector<uint8_t>> frames;
    for (int i = 0; i < 12; ++i)
        frames.push_back(MakeLayer2Frame(i + 10));
    std::vector<Packet> packets = Packetize(frames, 4);
    const std::vector<Packet> original = packets;
    // The first packet (after a few frames) whose predecessor holds a frame's
    // start and the first of its scale factors, the rest of them following here.
    size_t wide = 0;
    for (size_t i = 1, streamAt = 0; i < packets.size() && wide == 0; ++i) {
        const size_t before = ElementaryStream({packets[i - 1]}).size();
        const size_t frameStart = (streamAt + before) / 576 * 576;
        streamAt += before;
        if (i > 8 && frameStart >= streamAt - before && frameStart + 60 <= streamAt && frameStart + 120 >= streamAt)
            wide = i;
    }
    ASSERT_NE(wide, 0u);

    constexpr uint64_t kLine = 20;
    CAudioPatcherMPEG patcher;
    std::vector<uint64_t> numbers;
    std::vector<bool> written(packets.size(), false);
    Packet wideAsWritten{};
    uint64_t number = 0;
    for (size_t i = 0; i < packets.size(); ++i) {
        number += i == wide ? 30 : 10;
        numbers.push_back(number);
        // Packets that left the line before this one came: their slots hold other packets now.
        for (size_t j = 0; j < i; ++j) {
            if (!written[j] && numbers[j] + kLine <= number) {
                written[j] = true;
                if (j == wide)
                    wideAsWritten = packets[j];
                packets[j].fill(0xEE);
            }
        }
        // The line is as long as the patcher asked before this packet, or not yet.
        const bool flag = static_cast<uint64_t>(patcher.RequestedDelay()) <= kLine;
        TSPacketHeader header;
        patcher.PatchPacket(&header, number, packets[i].data(), 188, 6, flag);
    }
    ASSERT_TRUE(written[wide]);
    for (size_t j = 0; j < packets.size(); ++j) {
        if (written[j])
            ASSERT_TRUE(std::all_of(packets[j].begin(), packets[j].end(), [](uint8_t b) { return b == 0xEE; }))
                << "a patch reached the slot of packet " << j << " after it left the line";
    }
    EXPECT_EQ(wideAsWritten, original[wide]) << "the frame across the gap was patched in part";
    EXPECT_GE(patcher.SkippedFrames(), 1u);
    EXPECT_GT(patcher.PatchedFrames(), 0u);
}

TEST(AudioPatchers, ResetWaitsForTheNextPesAndPatchesItsFirstFrame)
{
    const auto frames = Ac3Frames(72, 20);
    std::vector<Packet> packets = Packetize(frames, 24);
    CAudioPatcherAC3 patcher;
    uint64_t number = 0;
    for (size_t i = 0; i < packets.size(); ++i) {
        if (i == 30)
            patcher.Reset();
        TSPacketHeader header;
        patcher.PatchPacket(&header, number++, packets[i].data(), 188, 3, true);
    }
    const auto patched = SplitFrames(ElementaryStream(packets), 128);
    // Packet 30 lies in the second PES (frames 24..47): after the reset, frames
    // up to the third PES pass as they were, and its first frame is patched.
    EXPECT_EQ(Ac3Dialnorm(patched[47]), 20);
    EXPECT_EQ(Ac3Dialnorm(patched[48]), 23);
    EXPECT_EQ(Ac3Dialnorm(patched[49]), 23);
    for (const auto& frame : patched)
        EXPECT_EQ(AudioCrc16(frame.data() + 2, static_cast<size_t>(Ac3FiveEighths(128) - 2)), 0);
}

namespace {

// The first frame of the first PES packet that starts at or after packet `from`.
size_t FirstFrameOfPesFrom(const std::vector<Packet>& packets, size_t from, size_t frameLength)
{
    for (size_t i = from; i < packets.size(); ++i) {
        if ((packets[i][1] & 0x40) != 0)
            return ElementaryStream(std::vector<Packet>(packets.begin(), packets.begin() + static_cast<long>(i))).size() /
                   frameLength;
    }
    return SIZE_MAX;
}

struct CFirstFrameCase {
    const char* name;
    bool ac3;
    int level;
    int start;          // AC-3: the dialnorm of every frame; Layer II: the first scale factor index
    size_t resetAt;     // packet before which the patcher is reset (0: only its creation)
    uint64_t gap;       // packet numbers between two packets of the PID
};

class FirstFrameAfterReset : public ::testing::TestWithParam<CFirstFrameCase> {};

// After every reset (its creation, a level change, a continuity break: the
// controller resets the patcher for each) the first whole frame is patched:
// the one that starts the next PES packet. Frames before it pass as they came.
TEST_P(FirstFrameAfterReset, IsPatchedWithTheFramesAfterIt)
{
    const CFirstFrameCase& c = GetParam();
    const size_t frameLength = c.ac3 ? 128 : 576;
    std::vector<std::vector<uint8_t>> frames;
    for (int i = 0; i < (c.ac3 ? 96 : 48); ++i)
        frames.push_back(c.ac3 ? MakeAc3Frame(0, 2, c.start, static_cast<uint8_t>(i)) : MakeLayer2Frame(c.start + i));
    std::vector<Packet> packets = Packetize(frames, c.ac3 ? 12 : 4);
    CAudioPatcherAC3 ac3;
    CAudioPatcherMPEG mpeg;
    CAudioPatcherGlobal& patcher = c.ac3 ? static_cast<CAudioPatcherGlobal&>(ac3) : mpeg;
    uint64_t number = 500;
    const std::vector<Packet> original = packets;
    for (size_t i = 0; i < packets.size(); ++i, number += c.gap) {
        if (i == c.resetAt && i != 0)
            patcher.Reset();
        TSPacketHeader header;
        patcher.PatchPacket(&header, number, packets[i].data(), 188, static_cast<int8_t>(c.level), true);
    }
    const size_t first = FirstFrameOfPesFrom(original, c.resetAt, frameLength);
    ASSERT_LT(first, frames.size());
    // The frame under way at the reset may have been patched before it.
    const size_t bytesBeforeReset =
        ElementaryStream(std::vector<Packet>(original.begin(), original.begin() + static_cast<long>(c.resetAt))).size();
    const size_t resetFrame = c.resetAt == 0 ? 0 : std::min(first, bytesBeforeReset / frameLength + 1);
    const auto patched = SplitFrames(ElementaryStream(packets), frameLength);
    ASSERT_EQ(patched.size(), frames.size());
    for (size_t f = resetFrame; f < patched.size(); ++f) {
        if (c.ac3) {
            const int expected = f < first ? c.start : CAudioPatcherAC3::MovedDialnorm(c.start, c.level);
            EXPECT_EQ(Ac3Dialnorm(patched[f]), expected) << "frame " << f;
            EXPECT_EQ(AudioCrc16(patched[f].data() + 2, static_cast<size_t>(Ac3FiveEighths(128) - 2)), 0) << f;
        } else {
            const std::vector<int> before = Layer2ScaleFactors(frames[f]);
            const std::vector<int> after = Layer2ScaleFactors(patched[f]);
            const int step = f < first ? 0 : c.level / 2;
            for (size_t i = 0; i < before.size(); ++i)
                ASSERT_EQ(after[i], std::clamp(before[i] - step, 0, 62)) << "frame " << f;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, FirstFrameAfterReset,
    ::testing::Values(CFirstFrameCase{"Ac3UpFromTheStart", true, 3, 20, 0, 1},
                      CFirstFrameCase{"Ac3DownFromTheStartAtAGap", true, -6, 27, 0, 7},
                      CFirstFrameCase{"Ac3UpAfterAResetInAPes", true, 3, 20, 30, 1},
                      CFirstFrameCase{"Ac3DownAfterAResetAtAGap", true, -31, 27, 45, 5},
                      CFirstFrameCase{"Layer2UpFromTheStart", false, 4, 10, 0, 1},
                      CFirstFrameCase{"Layer2DownAfterAReset", false, -6, 10, 40, 3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
