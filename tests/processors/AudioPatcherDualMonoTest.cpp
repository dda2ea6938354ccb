// Dual-mono AC-3 and E-AC-3 frames (acmod 0: two programmes, each with its own
// dialogue level) through the AC-3 level patcher: both dialnorms move by the
// level, the frame's check word stays valid, and nothing else changes. The
// encoders on this machine write no dual-mono frames, so the frames are written
// field by field here, their check words by this test's own CRC-16. Frames of
// the other channel modes, from ffmpeg, change exactly as they always did: in
// their one dialnorm and check word.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AudioFrameTestSupport.h"
#include "processors/AudioPatcherAC3.h"
#include "tests/MaterialCache.h"

using namespace audiotest;

namespace audio_patcher_dual_mono_test {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kAc3Frame = 128;    // 48 kHz, 32 kbit/s
constexpr int kEac3Frame = 256;   // 128 words
constexpr int kFrames = 12;
constexpr uint8_t kAudioPattern = 0xA5;

// CRC-16 of the frames: generator 0x8005, initial 0, most significant bit first.
uint16_t Crc16(const uint8_t* bytes, size_t count)
{
    uint16_t crc = 0;
    for (size_t i = 0; i < count; ++i) {
        crc ^= static_cast<uint16_t>(bytes[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x8005 : crc << 1);
    }
    return crc;
}

// Writes fields most significant bit first and remembers where the dialnorms went.
class CBitWriter {
public:
    explicit CBitWriter(Bytes& bytes, int startBit) : m_bytes(bytes), m_bit(startBit) {}
    void Put(int value, int count)
    {
        for (int i = count - 1; i >= 0; --i, ++m_bit) {
            const uint8_t mask = static_cast<uint8_t>(0x80 >> (m_bit & 7));
            m_bytes[m_bit >> 3] = static_cast<uint8_t>(((value >> i) & 1) ? m_bytes[m_bit >> 3] | mask
                                                                           : m_bytes[m_bit >> 3] & ~mask);
        }
    }
    int Bit() const { return m_bit; }

private:
    Bytes& m_bytes;
    int m_bit;
};

int ReadField(const Bytes& bytes, int bit, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i, ++bit)
        value = value << 1 | ((bytes[bit >> 3] >> (7 - (bit & 7))) & 1);
    return value;
}

struct CFrame {
    Bytes bytes;
    int dialnormBit = 0;
    int dialnorm2Bit = 0;
};

struct CDualMonoFields {
    bool compre;
    bool langcode;
    bool audprodie;
};

// An AC-3 dual-mono frame: every field of the bit-stream information written,
// the audio blocks a fixed pattern, crc1 making the CRC of bytes 2 .. 5/8 zero.
CFrame Ac3DualMonoFrame(const CDualMonoFields& fields, int dialnorm, int dialnorm2)
{
    CFrame frame;
    frame.bytes.assign(kAc3Frame, kAudioPattern);
    CBitWriter out(frame.bytes, 0);
    out.Put(0x0B77, 16);
    out.Put(0, 16);   // crc1, below
    out.Put(0, 2);    // fscod 48 kHz
    out.Put(0, 6);    // frmsizecod: 32 kbit/s
    out.Put(8, 5);    // bsid
    out.Put(0, 3);    // bsmod
    out.Put(0, 3);    // acmod 1+1
    out.Put(0, 1);    // lfeon
    frame.dialnormBit = out.Bit();
    out.Put(dialnorm, 5);
    out.Put(fields.compre, 1);
    if (fields.compre)
        out.Put(0xC3, 8);
    out.Put(fields.langcode, 1);
    if (fields.langcode)
        out.Put(0x09, 8);
    out.Put(fields.audprodie, 1);
    if (fields.audprodie) {
        out.Put(0x15, 5);  // mixlevel
        out.Put(2, 2);     // roomtyp
    }
    frame.dialnorm2Bit = out.Bit();
    out.Put(dialnorm2, 5);
    out.Put(1, 1);     // compr2e
    out.Put(0x3C, 8);  // compr2
    out.Put(0, 1);     // langcod2e
    out.Put(0, 1);     // audprodi2e
    out.Put(1, 1);     // copyrightb
    out.Put(1, 1);     // origbs
    out.Put(0, 2);     // timecod1e, timecod2e
    out.Put(0, 1);     // addbsie
    SealAc3Crc1(frame.bytes, &Crc16);
    return frame;
}

// An E-AC-3 dual-mono frame (independent substream, six blocks), its CRC word
// at its end over bytes 2 .. L - 3.
CFrame Eac3DualMonoFrame(bool compre, int dialnorm, int dialnorm2)
{
    CFrame frame;
    frame.bytes.assign(kEac3Frame, kAudioPattern);
    CBitWriter out(frame.bytes, 0);
    out.Put(0x0B77, 16);
    out.Put(0, 2);                   // strmtyp
    out.Put(0, 3);                   // substreamid
    out.Put(kEac3Frame / 2 - 1, 11); // frmsiz
    out.Put(0, 2);                   // fscod 48 kHz
    out.Put(3, 2);                   // numblkscod: six blocks
    out.Put(0, 3);                   // acmod 1+1
    out.Put(0, 1);                   // lfeon
    out.Put(16, 5);                  // bsid
    frame.dialnormBit = out.Bit();
    out.Put(dialnorm, 5);
    out.Put(compre, 1);
    if (compre)
        out.Put(0x5A, 8);
    frame.dialnorm2Bit = out.Bit();
    out.Put(dialnorm2, 5);
    out.Put(0, 1);  // compr2e
    out.Put(0, 1);  // mixmdate
    out.Put(0, 1);  // infomdate
    const uint16_t crc = Crc16(frame.bytes.data() + 2, kEac3Frame - 4);
    frame.bytes[kEac3Frame - 2] = static_cast<uint8_t>(crc >> 8);
    frame.bytes[kEac3Frame - 1] = static_cast<uint8_t>(crc & 0xFF);
    return frame;
}

// Feeds packets as an output's delay line would, the line as long as asked.
void Feed(CAudioPatcherAC3& patcher, std::vector<Packet>& packets, int level, size_t from = 0, size_t to = SIZE_MAX)
{
    for (size_t i = from; i < std::min(to, packets.size()); ++i) {
        TSPacketHeader header;
        header.pid = kAudioPid;
        patcher.PatchPacket(&header, 1000 + i, packets[i].data(), 188, static_cast<int8_t>(level), true);
    }
}

// The bits a patch may change: both dialnorms and the check word.
Bytes PatchableBits(const CFrame& frame, bool eac3)
{
    Bytes mask(frame.bytes.size(), 0);
    CBitWriter marks(mask, frame.dialnormBit);
    marks.Put(0x1F, 5);
    CBitWriter marks2(mask, frame.dialnorm2Bit);
    marks2.Put(0x1F, 5);
    const size_t word = eac3 ? frame.bytes.size() - 2 : 2;
    mask[word] = mask[word + 1] = 0xFF;
    return mask;
}

struct CDualMonoCase {
    const char* name;
    bool eac3;
    CDualMonoFields fields;
};

const CDualMonoCase kDualMonoCases[] = {
    {"Ac3Bare", false, {false, false, false}},
    {"Ac3Compr", false, {true, false, false}},
    {"Ac3Langcod", false, {false, true, false}},
    {"Ac3ComprLangcod", false, {true, true, false}},
    {"Ac3Audprodi", false, {false, false, true}},
    {"Ac3ComprAudprodi", false, {true, false, true}},
    {"Ac3LangcodAudprodi", false, {false, true, true}},
    {"Ac3AllThree", false, {true, true, true}},
    {"Eac3Bare", true, {false, false, false}},
    {"Eac3Compr", true, {true, false, false}},
};

struct CLevelCase {
    int dialnorm;
    int dialnorm2;
    int level;
    int expected;
    int expected2;
};

// 0 is reserved (read as 31, no attenuation): the quietest a patch writes is 1.
const CLevelCase kDialnormLevels[] = {{27, 20, 3, 30, 23}, {30, 31, 3, 31, 31}, {27, 20, -31, 1, 1}};

class AudioPatcherDualMono : public ::testing::TestWithParam<CDualMonoCase> {
protected:
    CFrame Frame(int dialnorm, int dialnorm2) const
    {
        return GetParam().eac3 ? Eac3DualMonoFrame(GetParam().fields.compre, dialnorm, dialnorm2)
                               : Ac3DualMonoFrame(GetParam().fields, dialnorm, dialnorm2);
    }
};

TEST_P(AudioPatcherDualMono, MovesBothDialnormsAndKeepsTheCheckWord)
{
    const bool eac3 = GetParam().eac3;
    for (const CLevelCase& level : kDialnormLevels) {
        SCOPED_TRACE(std::to_string(level.dialnorm) + "/" + std::to_string(level.dialnorm2) + " by " +
                     std::to_string(level.level));
        const CFrame frame = Frame(level.dialnorm, level.dialnorm2);
        ASSERT_EQ(ReadField(frame.bytes, frame.dialnorm2Bit, 5), level.dialnorm2) << "the fixture wrote the frame";
        std::vector<Packet> packets = Packetize(std::vector<Bytes>(kFrames, frame.bytes), kFrames / 2);
        CAudioPatcherAC3 patcher;
        Feed(patcher, packets, level.level);

        const auto patched = SplitFrames(ElementaryStream(packets), frame.bytes.size());
        ASSERT_EQ(patched.size(), size_t(kFrames));
        const Bytes mask = PatchableBits(frame, eac3);
        // The first frame is found by searching and only confirmed by the one after it.
        for (size_t f = 1; f < patched.size(); ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            const Bytes& bytes = patched[f];
            EXPECT_EQ(ReadField(bytes, frame.dialnormBit, 5), level.expected);
            EXPECT_EQ(ReadField(bytes, frame.dialnorm2Bit, 5), level.expected2);
            if (eac3)
                EXPECT_EQ(Crc16(bytes.data() + 2, bytes.size() - 2), 0) << "the end word matches";
            else
                EXPECT_EQ(Crc16(bytes.data() + 2, size_t(Ac3FiveEighths(kAc3Frame) - 2)), 0) << "crc1";
            for (size_t i = 0; i < bytes.size(); ++i)
                ASSERT_EQ((bytes[i] ^ frame.bytes[i]) & ~mask[i], 0) << "byte " << i;
        }
    }
}

TEST_P(AudioPatcherDualMono, LevelZeroLeavesEveryByte)
{
    std::vector<Packet> packets = Packetize(std::vector<Bytes>(kFrames, Frame(24, 17).bytes), kFrames / 2);
    const std::vector<Packet> sent = packets;
    CAudioPatcherAC3 patcher;
    Feed(patcher, packets, 0);
    EXPECT_EQ(packets, sent);
}

INSTANTIATE_TEST_SUITE_P(Fields, AudioPatcherDualMono, ::testing::ValuesIn(kDualMonoCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One PES of 128-byte frames whose first packet carries `firstBytes` of the
// stream after the PES header (adaptation stuffing before it), then full packets.
std::vector<Packet> PacketsFrom(const Bytes& stream, size_t firstBytes)
{
    Bytes pes = {0, 0, 1, 0xBD, 0, 0, 0x80, 0x80, 5, 0x21, 0, 1, 0, 1};
    pes.insert(pes.end(), stream.begin(), stream.end());
    std::vector<Packet> packets;
    size_t at = 0;
    int counter = 0;
    while (at < pes.size()) {
        const size_t count = std::min(at == 0 ? pes.size() - stream.size() + firstBytes : size_t(184), pes.size() - at);
        Packet packet;
        packet.fill(0xFF);
        packet[0] = 0x47;
        packet[1] = static_cast<uint8_t>((at == 0 ? 0x40 : 0) | (kAudioPid >> 8));
        packet[2] = kAudioPid & 0xFF;
        const size_t field = 184 - count;  // adaptation field, its length byte included
        packet[3] = static_cast<uint8_t>((field > 0 ? 0x30 : 0x10) | (counter++ & 0x0F));
        if (field > 0) {
            packet[4] = static_cast<uint8_t>(field - 1);
            if (field > 1)
                packet[5] = 0;
        }
        std::copy(pes.begin() + static_cast<long>(at), pes.begin() + static_cast<long>(at + count),
                  packet.begin() + static_cast<long>(4 + field));
        at += count;
        packets.push_back(packet);
    }
    return packets;
}

class AudioPatcherDualMonoSplit : public ::testing::TestWithParam<int> {};

TEST_P(AudioPatcherDualMonoSplit, HeaderOverTwoPacketsIsPatchedWhenTheSecondArrives)
{
    constexpr size_t kSplitFrame = 3;
    constexpr size_t kSplitPacket = 2;
    const int inFirst = GetParam();
    const CFrame frame = Ac3DualMonoFrame({true, true, true}, 27, 20);
    Bytes stream;
    for (int f = 0; f < 6; ++f)
        stream.insert(stream.end(), frame.bytes.begin(), frame.bytes.end());
    // Packet 2 ends `inFirst` bytes into frame 3.
    std::vector<Packet> packets = PacketsFrom(stream, kSplitFrame * kAc3Frame + inFirst - kSplitPacket * 184);
    ASSERT_EQ(ElementaryStream(packets), stream) << "the fixture cut the stream";
    const std::vector<Packet> sent = packets;

    // Frame 3's first bytes end packet 2; packet 3 has no adaptation field.
    const auto headInFirst = [&](const Packet& packet) { return Bytes(packet.end() - inFirst, packet.end()); };
    const int dialnorm2Byte = frame.dialnorm2Bit / 8;
    ASSERT_GE(dialnorm2Byte, inFirst) << "dialnorm2 lies in the second packet";

    CAudioPatcherAC3 patcher;
    Feed(patcher, packets, 3, 0, kSplitPacket + 1);
    EXPECT_EQ(headInFirst(packets[kSplitPacket]), headInFirst(sent[kSplitPacket])) << "nothing written before";
    Feed(patcher, packets, 3, kSplitPacket + 1, kSplitPacket + 2);
    const auto patched = SplitFrames(ElementaryStream(packets), kAc3Frame);
    EXPECT_EQ(ReadField(patched[kSplitFrame], frame.dialnormBit, 5), 30);
    EXPECT_EQ(ReadField(patched[kSplitFrame], frame.dialnorm2Bit, 5), 23);
    EXPECT_EQ(Crc16(patched[kSplitFrame].data() + 2, size_t(Ac3FiveEighths(kAc3Frame) - 2)), 0);
    EXPECT_NE(headInFirst(packets[kSplitPacket]), headInFirst(sent[kSplitPacket])) << "crc1 in the first packet";
    const size_t inSecond = 4 + size_t(dialnorm2Byte - inFirst);
    EXPECT_NE(packets[kSplitPacket + 1][inSecond], sent[kSplitPacket + 1][inSecond]) << "dialnorm2 in the second";
}

INSTANTIATE_TEST_SUITE_P(BytesInTheFirstPacket, AudioPatcherDualMonoSplit, ::testing::Values(4, 8, 10),
                         [](const auto& info) { return std::to_string(info.param); });

// ffmpeg's stereo and 5.1 frames (AC-3, and stereo E-AC-3): the patch changes
// their one dialnorm and their check word, every other bit as it came.
struct CFfmpegCase {
    const char* name;
    const char* arguments;
    bool eac3;
};

const CFfmpegCase kFfmpegCases[] = {
    {"Ac3Stereo", "-ac 2 -c:a ac3 -b:a 192k -dialnorm -24 -f ac3", false},
    {"Ac3FivePointOne", "-ac 6 -c:a ac3 -b:a 384k -dialnorm -24 -f ac3", false},
    {"Eac3Stereo", "-ac 2 -c:a eac3 -b:a 192k -dialnorm -24 -f eac3", true},
};

class AudioPatcherOtherModes : public ::testing::TestWithParam<CFfmpegCase> {};

TEST_P(AudioPatcherOtherModes, OnlyTheOneDialnormAndTheCheckWordChange)
{
    const std::filesystem::path made = marlevo::testmaterial::Made(
        std::string("ffmpeg -v error -nostdin -y -f lavfi -i sine=frequency=440:sample_rate=48000 -t 0.5 ") +
            GetParam().arguments + " {out} 2>&1",
        ".raw");
    ASSERT_FALSE(made.empty()) << "ffmpeg made no frames";
    std::ifstream in(made, std::ios::binary);
    const Bytes stream((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const bool eac3 = GetParam().eac3;
    const size_t length = eac3 ? ((stream[2] << 8 | stream[3]) & 0x7FF) * 2 + 2u
                               : size_t(CAudioPatcherAC3::Ac3FrameBytes(stream[4] >> 6, stream[4] & 0x3F));
    const auto frames = SplitFrames(stream, length);
    ASSERT_GE(frames.size(), 8u);
    std::vector<Packet> packets = Packetize(frames, 4);
    CAudioPatcherAC3 patcher;
    Feed(patcher, packets, -6);
    const auto patched = SplitFrames(ElementaryStream(packets), length);
    const int acmod = eac3 ? (frames[0][4] >> 1) & 7 : frames[0][6] >> 5;
    // dialnorm: E-AC-3 at bit 45; AC-3 behind acmod, its mix fields and lfeon.
    const int dialnormBit =
        eac3 ? 45 : 48 + 3 + (((acmod & 1) && acmod != 1) ? 2 : 0) + ((acmod & 4) ? 2 : 0) + (acmod == 2 ? 2 : 0) + 1;
    CFrame shape;
    shape.bytes = frames[0];
    shape.dialnormBit = shape.dialnorm2Bit = dialnormBit;
    const Bytes mask = PatchableBits(shape, eac3);
    for (size_t f = 1; f < patched.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        EXPECT_EQ(ReadField(patched[f], dialnormBit, 5), 24 - 6);
        for (size_t i = 0; i < length; ++i)
            ASSERT_EQ((patched[f][i] ^ frames[f][i]) & ~mask[i], 0) << "byte " << i;
        if (eac3)
            EXPECT_EQ(Crc16(patched[f].data() + 2, length - 2), 0);
        else
            EXPECT_EQ(Crc16(patched[f].data() + 2, size_t(Ac3FiveEighths(int(length)) - 2)), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Ffmpeg, AudioPatcherOtherModes, ::testing::ValuesIn(kFfmpegCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace audio_patcher_dual_mono_test
