// The random-access-indicator patcher: intra picture starts get the flag, the
// bytes it displaces reach the output in order through later packets, null
// packets or stuffing, and continuity counters are renumbered. On ffmpeg
// material with the indicators taken out, the flags come back on exactly the
// pictures ffprobe calls key frames, and every video byte arrives.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <map>
#include <cstdio>
#include <set>
#include <sstream>

#include "processors/RandomAccessIndicatorPatcher.h"
#include "tests/engine/PsiMaterial.h"

namespace {

using Packet = std::array<uint8_t, 188>;
constexpr int kVideoPid = 0x101;
// MPEG transport streams reserve this PID for packets that carry nothing, so their slots can be
// reused.
constexpr int kNullPid = 0x1FFF;

// Fills the packet with a pattern in which no two offsets share a byte value, so a shifted or lost
// byte shows up in a comparison. An adaptationControl of 1 means payload only, 2 a field only and
// 3 both. With 2 or 3, byte 4 still holds the pattern, so a test that depends on the field length
// must set it.
Packet Header(int pid, bool unitStart, int counter, int adaptationControl = 1)
{
    Packet packet;
    for (size_t i = 0; i < packet.size(); ++i)
        packet[i] = static_cast<uint8_t>(i * 13 + pid);
    packet[0] = 0x47;
    packet[1] = static_cast<uint8_t>((unitStart ? 0x40 : 0) | (pid >> 8));
    packet[2] = static_cast<uint8_t>(pid & 0xFF);
    packet[3] = static_cast<uint8_t>((adaptationControl << 4) | (counter & 0x0F));
    return packet;
}

// A video PES start at `at` holding an MPEG-2 picture of the given coding type.
void PutPictureStart(Packet& packet, size_t at, int pictureType)
{
    // A sequence header precedes the picture whatever its type, so only the coding type tells an
    // intra start from a predicted one. The type sits in bits 5 to 3 of its byte: 1 gives 0x08 and
    // 2 gives 0x10.
    const uint8_t pes[] = {0, 0, 1, 0xE0, 0, 0, 0x80, 0x00, 0x00,   // PES header without optional fields
                           0, 0, 1, 0xB3, 0x14, 0x00, 0xF0, 0x13,   // sequence header (start)
                           0, 0, 1, 0x00, 0x00, static_cast<uint8_t>(pictureType << 3), 0xFF, 0xF8};
    // Writes 25 bytes, so the caller must leave that much room behind the offset. The offset has
    // to match the adaptation field already in the packet.
    std::memcpy(packet.data() + at, pes, sizeof pes);
}

Packet NullPacket(int counter = 0) { return Header(kNullPid, false, counter); }

// Skips the 4-byte header and, if there is a field, its length byte and as many bytes as that
// says. A field of length 1 puts the payload at 6, one of length 181 at 186.
int PayloadStart(const Packet& packet) { return 4 + ((packet[3] & 0x20) ? 1 + packet[4] : 0); }
bool HasPayload(const Packet& packet) { return (packet[3] & 0x10) != 0; }
int PidOf(const uint8_t* packet) { return ((packet[1] & 0x1F) << 8) | packet[2]; }

// The PID's payload as units that begin at unit starts, and whether each begins a packet's payload.
std::vector<std::vector<uint8_t>> Units(const std::vector<Packet>& packets, int pid)
{
    std::vector<std::vector<uint8_t>> units;
    for (const Packet& packet : packets) {
        // Packets without payload add no bytes. Dropping them lets input and output compare equal
        // even when the payload is split over packets differently.
        if (PidOf(packet.data()) != pid || !HasPayload(packet))
            continue;
        // The second condition opens a unit for payload that comes before the first unit start, so
        // those bytes are compared too.
        if ((packet[1] & 0x40) || units.empty())
            units.emplace_back();
        units.back().insert(units.back().end(), packet.begin() + PayloadStart(packet), packet.end());
    }
    return units;
}

// Takes the packets by value because ProcessPacket edits them in place; the caller's input stays
// intact for comparison. A packet for which it returns 0 is left out of the result.
std::vector<Packet> Filter(CRandomAccessIndicatorPatcher& patcher, std::vector<Packet> packets)
{
    std::vector<Packet> out;
    for (Packet& packet : packets) {
        TSPacketHeader header;
        if (patcher.ProcessPacket(0, &header, 0, packet.data(), 188, nullptr, true) != 0)
            out.push_back(packet);
    }
    return out;
}

// Gtest builds a new fixture for each test, so no counters or carried bytes pass from one test to
// the next.
class RaiPatcher : public ::testing::Test {
protected:
    void SetUp() override { m_patcher.Init(nullptr); }
    CRandomAccessIndicatorPatcher m_patcher;
};

TEST_F(RaiPatcher, IntraStartWithoutFieldGetsOneAndTheNextNullCarriesTheTwoBytes)
{
    Packet intra = Header(kVideoPid, true, 4);
    PutPictureStart(intra, 4, 1);
    const Packet before = intra;
    const auto out = Filter(m_patcher, {intra, NullPacket()});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0][3], 0x31);  // adaptation and payload, first counter after a start
    EXPECT_EQ(out[0][4], 1);
    EXPECT_EQ(out[0][5], 0x40);
    // The new field needs a length byte and a flags byte, so the payload moves from offset 4 to 6
    // and only 182 of its 184 bytes fit.
    EXPECT_EQ(std::memcmp(out[0].data() + 6, before.data() + 4, 182), 0);
    const Packet& moved = out[1];
    EXPECT_EQ(PidOf(moved.data()), kVideoPid);
    // The moved bytes continue the picture already begun, so this packet must not announce a new
    // unit.
    EXPECT_EQ(moved[1] & 0x40, 0);
    EXPECT_EQ(moved[3], 0x32);
    // The field fills the packet up to its last two bytes: 4 + 1 + 181 = 186. Its 181 bytes are
    // one flags byte and 180 of stuffing.
    EXPECT_EQ(moved[4], 181);
    EXPECT_EQ(moved[5], 0x00);
    EXPECT_TRUE(std::all_of(moved.begin() + 6, moved.begin() + 186, [](uint8_t b) { return b == 0xFF; }));
    EXPECT_EQ(moved[186], before[186]);
    EXPECT_EQ(moved[187], before[187]);
    // Zero means that nothing is still waiting for a place in a later packet.
    EXPECT_EQ(m_patcher.CarriedBytes(kVideoPid), 0);
}

TEST_F(RaiPatcher, PredictedPictureIsLeftAlone)
{
    Packet predicted = Header(kVideoPid, true, 4);
    PutPictureStart(predicted, 4, 2);
    Packet expected = predicted;
    expected[3] = 0x11;  // only the counter is renumbered
    // Comparing the whole packet shows that no field was added and no payload byte moved.
    EXPECT_EQ(Filter(m_patcher, {predicted})[0], expected);
}

TEST_F(RaiPatcher, PacketWithPcrOnlyGetsTheFlag)
{
    Packet intra = Header(kVideoPid, true, 4, 3);
    // One flags byte and six bytes of PCR, so the payload starts at 4 + 1 + 7 = 12.
    intra[4] = 7;
    intra[5] = 0x10;  // PCR
    PutPictureStart(intra, 12, 1);
    Packet expected = intra;
    expected[3] = 0x31;
    // The flags byte already exists, so the indicator is just one more bit, 0x10 | 0x40, and
    // displaces nothing.
    expected[5] = 0x50;
    EXPECT_EQ(Filter(m_patcher, {intra})[0], expected);
    EXPECT_EQ(m_patcher.CarriedBytes(kVideoPid), 0);
}

TEST_F(RaiPatcher, CountersRestartAtOneKeepingTheInputsSteps)
{
    std::vector<Packet> in;
    for (int counter : {7, 8, 8, 10, 11})
        in.push_back(Header(0x200, false, counter));
    in.push_back(Header(0x200, false, 11, 2));  // no payload: keeps its counter
    in.push_back(Header(0x200, false, 12));
    std::vector<int> counters;
    for (const Packet& packet : Filter(m_patcher, in))
        counters.push_back(packet[3] & 0x0F);
    // The input steps are +1, 0, +2, +1, 0, +1. A repeated counter stays a repeat and a gap stays
    // a gap, so a receiver can still see duplicates and losses from the source.
    EXPECT_EQ(counters, (std::vector<int>{1, 2, 2, 4, 5, 5, 6}));
}

TEST_F(RaiPatcher, EmptyAdaptationFieldIsWidenedByOneByte)
{
    Packet intra = Header(kVideoPid, true, 0, 3);
    // A field of length 0 is the length byte alone, with no flags byte to hold the indicator.
    // Growing it to 1 displaces one payload byte, so 182 of 183 remain.
    intra[4] = 0;  // adaptation_field_length 0
    PutPictureStart(intra, 5, 1);
    Packet next = Header(kVideoPid, false, 1);
    // The middle packet has a full payload and no room of its own, so the displaced byte can only
    // settle in the null packet at the end.
    const auto in = std::vector<Packet>{intra, next, NullPacket()};
    const auto out = Filter(m_patcher, in);
    EXPECT_EQ(out[0][4], 1);
    EXPECT_EQ(out[0][5], 0x40);
    EXPECT_EQ(std::memcmp(out[0].data() + 6, intra.data() + 5, 182), 0);  // the PES still starts the payload
    EXPECT_EQ(Units(out, kVideoPid), Units(in, kVideoPid));
    EXPECT_EQ(m_patcher.CarriedBytes(kVideoPid), 0);
}

TEST_F(RaiPatcher, UnitStartsWhileCarryingKeepEveryByteInOrder)
{
    std::vector<Packet> in;
    Packet intra = Header(kVideoPid, true, 0);
    PutPictureStart(intra, 4, 1);
    in.push_back(intra);
    int counter = 1;
    for (int picture = 0; picture < 4; ++picture) {
        for (int i = 0; i < 3; ++i)
            in.push_back(Header(kVideoPid, false, counter++));
        Packet start = Header(kVideoPid, true, counter++);
        // The third of these four is intra as well, so a second displacement happens in the same
        // run. Together with the opening picture that makes the two flags expected at the end.
        PutPictureStart(start, 4, picture == 2 ? 1 : 2);
        in.push_back(start);
        in.push_back(Header(0x300, false, picture));  // other PIDs pass among them
    }
    // These are the only null packets in the run, and the packets before them have no stuffing to
    // give up.
    for (int i = 0; i < 4; ++i)
        in.push_back(NullPacket());
    const auto out = Filter(m_patcher, in);
    EXPECT_EQ(m_patcher.CarriedBytes(kVideoPid), 0);
    const auto units = Units(out, kVideoPid);
    // Equal units mean that bytes displaced from one picture did not slip into the next, as well
    // as that none were lost or swapped.
    EXPECT_EQ(units, Units(in, kVideoPid));
    // Each unit start opens a packet's payload, with its counter in sequence.
    int expected = 0;  // the first counter after a start is 1
    int flagged = 0;
    for (const Packet& packet : out) {
        if (PidOf(packet.data()) != kVideoPid)
            continue;
        if (HasPayload(packet)) {
            // The input alone has 17 video packets, so the counter wraps from 15 to 0 during the
            // check.
            EXPECT_EQ(packet[3] & 0x0F, (expected + 1) & 0x0F);
            expected = packet[3] & 0x0F;
        }
        if (packet[1] & 0x40) {
            // The literal contains zero bytes, so it is compared by explicit length and not as a
            // string.
            EXPECT_EQ(std::memcmp(packet.data() + PayloadStart(packet), "\0\0\1\xE0", 4), 0);
        }
        // The length is tested first because a field of length 0 has no flags byte; byte 5 would
        // then be payload.
        flagged += (packet[3] & 0x20) && packet[4] > 0 && (packet[5] & 0x40) ? 1 : 0;
    }
    EXPECT_EQ(flagged, 2);
}

TEST_F(RaiPatcher, StuffingOfALaterPacketTakesTheCarriedBytes)
{
    Packet intra = Header(kVideoPid, true, 0);
    PutPictureStart(intra, 4, 1);
    Packet stuffed = Header(kVideoPid, false, 1, 3);
    // One flags byte and 19 bytes of stuffing, with the payload at offset 25.
    stuffed[4] = 20;
    stuffed[5] = 0;
    std::memset(stuffed.data() + 6, 0xFF, 19);
    const auto in = std::vector<Packet>{intra, stuffed};
    const auto out = Filter(m_patcher, in);
    EXPECT_EQ(m_patcher.CarriedBytes(kVideoPid), 0);
    // The two carried bytes take the place of two stuffing bytes, directly ahead of this packet's
    // own payload, so no null packet is needed.
    EXPECT_EQ(out[1][4], 18);
    EXPECT_EQ(Units(out, kVideoPid), Units(in, kVideoPid));
}

TEST(RaiIntraDetection, RecognisesMpeg2AndH264Pictures)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> elementary;
        bool intra;
    };
    const std::vector<Case> cases = {
        {"Mpeg2IPicture", {0, 0, 1, 0x00, 0x00, 0x08, 0xFF, 0xF8, 0, 0}, true},
        {"Mpeg2BPicture", {0, 0, 1, 0x00, 0x00, 0x18, 0xFF, 0xF8, 0, 0}, false},
        {"H264DelimiterOfIntra", {0, 0, 1, 0x09, 0x10, 0, 0, 0, 0, 0}, true},
        {"H264IdrAfterParameterSets", {0, 0, 1, 0x67, 0x42, 0, 0, 0, 1, 0x68, 0xCE, 0, 0, 1, 0x65, 0x88, 0, 0, 0, 0}, true},
        {"H264ISliceOfAReferencePicture", {0, 0, 1, 0x21, 0xB8, 0, 0, 0, 0, 0}, true},
        {"H264PSlice", {0, 0, 1, 0x41, 0x9A, 0, 0, 0, 0, 0}, false},
        // the picture lies beyond the packet, but the unit opens with sequence parameters
        {"H264ParameterSetsThenLongSei", {0, 0, 1, 0x09, 0xF0, 0, 0, 1, 0x67, 0x64, 0, 0, 1, 0x06, 5, 0xFF, 0xFF, 0, 0, 0}, true},
        {"H264DelimiterAndSeiOnly", {0, 0, 1, 0x09, 0xF0, 0, 0, 1, 0x06, 5, 0xFF, 0xFF, 0xFF, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        // The header length byte is 5, so the elementary stream starts at 9 + 5 = 14. A detector
        // that ignored the optional fields would look in the wrong place.
        std::vector<uint8_t> pes = {0, 0, 1, 0xE0, 0, 0, 0x80, 0x80, 5, 0x21, 0, 1, 0, 1};
        pes.insert(pes.end(), c.elementary.begin(), c.elementary.end());
        EXPECT_EQ(CRandomAccessIndicatorPatcher::StartsIntraPicture(pes.data(), static_cast<int>(pes.size())), c.intra)
            << c.name;
    }
    const uint8_t audio[] = {0, 0, 1, 0xC0, 0, 0, 0x80, 0, 0, 0, 0, 1, 0, 0, 8, 0, 0, 0, 0, 0};
    EXPECT_FALSE(CRandomAccessIndicatorPatcher::StartsIntraPicture(audio, sizeof audio));
}

// ---- ffmpeg material ----

std::vector<Packet> ToPackets(const std::vector<uint8_t>& bytes)
{
    // Integer division drops an incomplete packet at the end.
    std::vector<Packet> packets(bytes.size() / 188);
    for (size_t i = 0; i < packets.size(); ++i)
        std::memcpy(packets[i].data(), bytes.data() + i * 188, 188);
    return packets;
}

void WritePackets(const std::string& path, const std::vector<Packet>& packets)
{
    std::vector<uint8_t> bytes;
    for (const Packet& packet : packets)
        bytes.insert(bytes.end(), packet.begin(), packet.end());
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // when ffprobe opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// The video PID repacked without adaptation fields (so without its PCRs and
// indicators) in the slots it had; slots left over become null packets.
std::vector<Packet> StripVideoFields(const std::vector<Packet>& packets, int pid)
{
    std::vector<Packet> repacked;
    int counter = 0;
    for (const auto& unit : Units(packets, pid)) {
        // Each unit is cut afresh into 184-byte pieces, and only its last piece can be shorter.
        for (size_t at = 0; at < unit.size(); at += 184) {
            const size_t count = std::min<size_t>(184, unit.size() - at);
            Packet packet = Header(pid, at == 0, counter++, count == 184 ? 1 : 3);
            size_t field = 184 - count;
            if (field > 0) {
                // The gap includes the length byte itself. A piece of 100 bytes leaves 84: length
                // 83, one flags byte and 82 of stuffing. A gap of 1 is a lone length byte of 0, so
                // flags are written only from 2 up.
                packet[4] = static_cast<uint8_t>(field - 1);
                if (field > 1) {
                    packet[5] = 0;
                    std::memset(packet.data() + 6, 0xFF, field - 2);
                }
            }
            std::memcpy(packet.data() + 4 + field, unit.data() + at, count);
            repacked.push_back(packet);
        }
    }
    std::vector<Packet> out;
    size_t next = 0;
    // Other PIDs keep their exact positions, and so the timing between them and the video.
    for (const Packet& packet : packets) {
        if (PidOf(packet.data()) != pid)
            out.push_back(packet);
        else
            out.push_back(next < repacked.size() ? repacked[next++] : NullPacket());
    }
    // Each unit began in a packet of its own and now loses its fields, so it cannot need more
    // packets than before. If any were left over, video would be missing from the result.
    EXPECT_EQ(next, repacked.size());
    return out;
}

// Ordinals (in stream order) of the video PES packets that the decoder finds
// key frames in, mapped through the frames' packet positions.
std::set<size_t> ProbeKeyFrames(const std::string& path, const std::vector<Packet>& packets, int pid)
{
    std::map<size_t, size_t> ordinalAtPacket;
    for (size_t i = 0; i < packets.size(); ++i) {
        if (PidOf(packets[i].data()) == pid && (packets[i][1] & 0x40))
            ordinalAtPacket.emplace(i, ordinalAtPacket.size());
    }
    bool ran = false;
    const std::string frames = psitest::RunCommand(
        "ffprobe -v error -select_streams v:0 -show_entries frame=key_frame,pkt_pos -of csv=p=0 '" + path + "'", &ran);
    std::set<size_t> keys;
    std::istringstream lines(frames);
    for (std::string line; std::getline(lines, line);) {
        int key = 0;
        long long position = -1;
        // Both values must parse, so a frame whose position is not a number is skipped.
        if (std::sscanf(line.c_str(), "%d,%lld", &key, &position) == 2 && key == 1) {
            // The position is a byte offset into the file: 564 / 188 is packet 3.
            const auto found = ordinalAtPacket.find(static_cast<size_t>(position) / 188);
            // A key frame that does not begin at a unit start gets an ordinal no real unit has, so
            // comparing the sets fails instead of losing it silently.
            keys.insert(found != ordinalAtPacket.end() ? found->second : SIZE_MAX);
        }
    }
    return keys;
}

// Counts unit starts from 0 in stream order just as ProbeKeyFrames does, so the two sets can be
// compared directly.
std::set<size_t> FlaggedUnits(const std::vector<Packet>& packets, int pid)
{
    std::set<size_t> flagged;
    size_t ordinal = 0;
    for (const Packet& packet : packets) {
        if (PidOf(packet.data()) != pid || !(packet[1] & 0x40))
            continue;
        if ((packet[3] & 0x20) && packet[4] > 0 && (packet[5] & 0x40))
            flagged.insert(ordinal);
        ++ordinal;
    }
    return flagged;
}

// The name becomes part of the test name, where gtest accepts only letters, digits and
// underscores. The encoder text goes into the ffmpeg command line as it stands.
struct VideoMaterial {
    const char* name;
    const char* encoder;
};

class RaiOnFfmpeg : public ::testing::TestWithParam<VideoMaterial> {};

TEST_P(RaiOnFfmpeg, FlagsExactlyTheKeyFramesAndKeepsEveryVideoByte)
{
    psitest::CTempFolder folder;
    const std::string source = folder.Path() + "/source.ts";
    bool ran = false;
    // The fixed mux rate is twice the video rate, so the muxer pads with null packets, which give
    // displaced bytes somewhere to go.
    psitest::RunCommand(std::string("ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=320x240:rate=25:duration=4 ") +
                            GetParam().encoder + " -f mpegts -muxrate 3M '" + source + "' 2>&1",
                        &ran);
    ASSERT_TRUE(ran);
    const std::vector<Packet> packets = ToPackets(psitest::ReadBytes(source));
    std::map<int, int> starts;
    for (const Packet& packet : packets)
        if ((packet[1] & 0x40) && PidOf(packet.data()) >= 0x20 && PidOf(packet.data()) < kNullPid)
            ++starts[PidOf(packet.data())];
    ASSERT_FALSE(starts.empty());
    // The map is sorted, so this is the lowest PID with unit starts. By default ffmpeg numbers
    // streams from 0x100 and the PMT from 0x1000, and the search leaves out tables below 0x20.
    const int video = starts.begin()->first;

    const std::vector<Packet> stripped = StripVideoFields(packets, video);
    const std::string strippedPath = folder.Path() + "/stripped.ts";
    WritePackets(strippedPath, stripped);
    const std::set<size_t> keys = ProbeKeyFrames(strippedPath, stripped, video);
    // Four seconds at 25 frames with a key frame every 12 give nine, at frames 0, 12 and on to 96.
    // The check also stops the test if ffprobe reported nothing, as two empty sets would compare
    // equal.
    ASSERT_GE(keys.size(), 8u);
    // Shows that the flags found later come from the patcher and not from the source.
    EXPECT_TRUE(FlaggedUnits(stripped, video).empty());

    CRandomAccessIndicatorPatcher patcher;
    patcher.Init(nullptr);
    const std::vector<Packet> out = Filter(patcher, stripped);
    // Displaced bytes reuse existing slots, so the packet count and with it the mux rate stay the
    // same.
    EXPECT_EQ(out.size(), stripped.size());
    EXPECT_EQ(Units(out, video), Units(stripped, video));
    EXPECT_EQ(patcher.OverflowBytes(), 0u);
    EXPECT_EQ(FlaggedUnits(out, video), keys);
    const std::string patchedPath = folder.Path() + "/patched.ts";
    WritePackets(patchedPath, out);
    // Unit starts may have moved to other slots, so the comparison is by ordinal and not by packet
    // position.
    EXPECT_EQ(ProbeKeyFrames(patchedPath, out, video), keys);
}

INSTANTIATE_TEST_SUITE_P(
    Codecs, RaiOnFfmpeg,
    ::testing::Values(VideoMaterial{"Mpeg2Video", "-c:v mpeg2video -g 12 -bf 2 -b:v 1500k"},
                      // every intra picture an IDR: the pictures ffprobe calls key frames
                      VideoMaterial{"H264", "-c:v libx264 -preset veryfast -x264-params keyint=12:min-keyint=12:scenecut=0 -bf 2 -b:v 1500k"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
