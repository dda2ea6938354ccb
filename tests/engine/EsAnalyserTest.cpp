// The elementary-stream analyser: which packets reach which parser, when a
// record is stored, the log lines on changes, the AC-3 carry-over, and no read
// beyond any packet whatever its content.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/AppSettings.h"
#include "engine/AudioEsParsers.h"
#include "engine/EsAnalyser.h"
#include "tests/engine/EsMaterial.h"
#include "tests/engine/PsiMaterial.h"
#include "tests/processors/LogCapture.h"

namespace es_analyser_test {

namespace {

using estest::Concat;
using estest::MakePes;

// Builds PES packets by hand or with ffmpeg, passes them to the elementary-stream analyser and
// checks the stored records and the captured log lines. Most tests call AnalysePes directly, with
// a stream context made by Declared from a stream type and descriptors; the last ones run a whole
// transport stream through the input. The analyser keeps its state per PID between calls, so the
// order of packets within a test matters. Tests that compare log lines set the log options first
// and capture the log before the first packet is analysed.
constexpr int kPid = 0x100;
constexpr uint8_t kVideoId = 0xE0;
constexpr uint8_t kAudioId = 0xC0;
// Private stream 1, which carries AC-3, E-AC-3, AES3, teletext and subtitles, so the id alone does
// not tell which parser applies.
constexpr uint8_t kPrivateId = 0xBD;

// Sets the two log options for one test and restores them.
class CLogOptions {
public:
    // The old values are read in the initializer list, before the body overwrites them.
    CLogOptions(int video, int audio)
        : m_video(AppSettings().m_logNewVideoInfo.Get()), m_audio(AppSettings().m_logNewAudioInfo.Get())
    {
        AppSettings().m_logNewVideoInfo = video;
        AppSettings().m_logNewAudioInfo = audio;
    }
    // Runs on every way out of a test, including the early return of a failed ASSERT, so later
    // tests do not inherit the options.
    ~CLogOptions()
    {
        AppSettings().m_logNewVideoInfo = m_video;
        AppSettings().m_logNewAudioInfo = m_audio;
    }

private:
    int m_video;
    int m_audio;
};

// A picture start code and a slice start code with a few bytes each; they mark the end of the
// sequence headers placed before them.
const std::vector<uint8_t> kPictureStart = {0x00, 0x00, 0x01, 0x00, 0x00, 0x0F, 0xFF, 0xF8,
                                            0x00, 0x00, 0x01, 0x01, 0x12, 0x34, 0x56, 0x78};

// Frame rate code 3 stands for 25 Hz and 7 for 60000/1001 Hz. The picture size is the same for
// both, so a test can change the rate alone.
std::vector<uint8_t> Mpeg2Pes(int frameRateCode, const std::vector<uint8_t>& userData = {})
{
    // The bit rate field counts units of 400 bit/s: 7500 gives the 3.0 Mbps seen in the log line.
    auto payload = Concat(estest::SequenceHeader(720, 576, 3, frameRateCode, 7500),
                          estest::SequenceExtension(0x48, 1, 1, 0, 0));
    // User data belongs between the sequence extension and the picture it precedes.
    payload = Concat(Concat(payload, userData), kPictureStart);
    return MakePes(kVideoId, payload);
}

std::vector<uint8_t> H264Pes(const estest::CSpsFields& sps, int entropy)
{
    // The low five bits of the byte after a start code are the NAL unit type: 0x09 is an access
    // unit delimiter and 0x67 gives 7, a sequence parameter set.
    std::vector<uint8_t> payload = {0x00, 0x00, 0x00, 0x01, 0x09, 0x10, 0x00, 0x00, 0x01, 0x67};
    payload = Concat(payload, estest::H264Sps(sps));
    payload = Concat(payload, {0x00, 0x00, 0x01, 0x68});
    // The picture parameter set begins with its own id and the id of the sequence set, both 0. The
    // next bit picks the entropy coding: 1 for CABAC, 0 for CAVLC.
    payload = Concat(payload, estest::CFieldWriter().Ue(0).Ue(0).Bits(entropy, 1).Done(true));
    // An IDR slice (0x65 gives type 5), whose start code also ends the parameter set before it.
    payload = Concat(payload, {0x00, 0x00, 0x01, 0x65, 0x88, 0x80, 0x40});
    return MakePes(kVideoId, payload);
}

// One MPEG audio frame of the header bytes, followed by the next frame's sync.
std::vector<uint8_t> MpegAudioPes(uint8_t second, uint8_t third, size_t frameLength)
{
    // The top two bits of 0xC4 are 11, the single channel mode that the log shows as mode:3.
    std::vector<uint8_t> frame = {0xFF, second, third, 0xC4};
    // The length must be the one the header bytes imply, or the second sync is not where a parser
    // looks for it. The filler 0x55 cannot be mistaken for a sync byte.
    frame.resize(frameLength, 0x55);
    return MakePes(kAudioId, Concat(frame, {0xFF, second, third, 0xC4}));
}

// Makes the context a PMT entry with this stream type and these descriptors would give.
CEsStreamContext Declared(int streamType, const std::vector<uint8_t>& descriptors = {})
{
    return CEsStreamContext::FromPmt(streamType, descriptors.data(), descriptors.size());
}

// Texts of the log entries that came from the elementary-stream analysis.
std::vector<std::string> EsLines(CLogCapture& log)
{
    std::vector<std::string> lines;
    // Searching backwards from position 0 can match only at the start of the text, so this is a
    // prefix test.
    for (const std::string& text : log.Entries())
        if (text.rfind("New Video ES", 0) == 0 || text.rfind("New Audio ES", 0) == 0)
            lines.push_back(text);
    return lines;
}

// ---- video ----

struct CLogCase {
    const char* why;
    // Value for the video log option; the audio option stays 0 in these cases.
    int option;
    std::vector<std::string> expected;
};

class VideoChangeLog : public ::testing::TestWithParam<CLogCase> {};

// Three packets go in: the first creates the record without a log line, the second repeats it, and
// the third changes the frame rate and adds an AFD. At most one line can therefore result, and the
// record must be updated even with the option off.
TEST_P(VideoChangeLog, FirstRecordSilentChangesLoggedAsTheOptionSays)
{
    const CLogCase& c = GetParam();
    CLogOptions options(c.option, 0);
    CLogCapture log;
    CEsAnalyser es;
    const CEsStreamContext mpeg2 = Declared(0x02);
    const auto pal = Mpeg2Pes(3);
    es.AnalysePes(pal.data(), pal.size(), kPid, mpeg2);
    es.AnalysePes(pal.data(), pal.size(), kPid, mpeg2);  // no change
    // A user data start code, the DTG1 identifier, a flag byte and the AFD byte, whose low four
    // bits hold the value: 0xF9 gives 9.
    const auto afd = std::vector<uint8_t>{0x00, 0x00, 0x01, 0xB2, 'D', 'T', 'G', '1', 0x41, 0xF9};
    // The height stays at 576 lines, so the NTSC in the expected line follows from the frame rate.
    const auto ntsc = Mpeg2Pes(7, afd);
    es.AnalysePes(ntsc.data(), ntsc.size(), kPid, mpeg2);
    EXPECT_EQ(EsLines(log), c.expected) << c.why;
    CVideoEsInfo info;
    ASSERT_TRUE(es.VideoInfo(kPid, info));
    EXPECT_DOUBLE_EQ(info.frameRate, 60000.0 / 1001);
    EXPECT_EQ(info.afd, 9);
    EXPECT_TRUE(es.Flags(kPid).known);
}

INSTANTIATE_TEST_SUITE_P(
    Options, VideoChangeLog,
    ::testing::Values(
        CLogCase{"option off", 0, {}},
        CLogCase{"option on",
                 1,
                 {"New Video ES information received:  NTSC, Aspect: 16:9,Chroma format: 4:2:0,AFD: 9, "
                  "bit_rate: 3.0 Mbps"}}));

TEST(EsAnalyser, H264ChangeLineNamesProfileLevelAndEntropyCoding)
{
    CLogOptions options(1, 0);
    CLogCapture log;
    CEsAnalyser es;
    const CEsStreamContext h264 = Declared(0x1B);
    // The default fields serve only as a first, differing format; its record is stored without a
    // log line.
    estest::CSpsFields hd;
    const auto first = H264Pes(hd, 1);
    es.AnalysePes(first.data(), first.size(), kPid, h264);
    estest::CSpsFields sd;
    // Profile 77 is Main, and level 30 is printed as 3.0. Sizes count macroblocks of 16 pixels: 45
    // gives 720 and 36 gives 576, with no lines cropped.
    sd.profile = 77;
    sd.level = 30;
    sd.widthMbs = 45;
    sd.heightMapUnits = 36;
    sd.cropBottom = 0;
    const auto second = H264Pes(sd, 0);
    es.AnalysePes(second.data(), second.size(), kPid, h264);
    const std::vector<std::string> expected = {
        "New Video ES information received: SAR: Unspecified,Main profile (3.0),Exp-Golomb and CAVLC"};
    EXPECT_EQ(EsLines(log), expected);
    CVideoEsInfo info;
    ASSERT_TRUE(es.VideoInfo(kPid, info));
    EXPECT_EQ(info.width, 720);
    EXPECT_EQ(info.height, 576);
    // A Main profile parameter set has no chroma format field, so the record keeps -1 for it.
    EXPECT_EQ(info.chromaFormatIdc, -1);
}

// The packet is the kind that other tests get a record from, so its rejection comes from the
// context alone. Two PIDs keep the empty context and stream type 0xE8 apart.
TEST(EsAnalyser, SdiVideoAndUndeclaredPidsAreNotAnalysed)
{
    CEsAnalyser es;
    const auto pes = Mpeg2Pes(3);
    es.AnalysePes(pes.data(), pes.size(), kPid, CEsStreamContext{});
    es.AnalysePes(pes.data(), pes.size(), kPid + 1, Declared(0xE8));
    CVideoEsInfo info;
    EXPECT_FALSE(es.VideoInfo(kPid, info));
    EXPECT_FALSE(es.VideoInfo(kPid + 1, info));
}

TEST(EsAnalyser, PesWithAWrongLengthIsIgnored)
{
    CEsAnalyser es;
    auto pes = MpegAudioPes(0xFD, 0xA4, 576);
    // Flips the lowest bit of the PES length field, so the declared length is off by one while the
    // audio frame inside stays intact.
    pes[5] ^= 0x01;
    es.AnalysePes(pes.data(), pes.size(), kPid, Declared(0x03));
    CAudioEsInfo info;
    EXPECT_FALSE(es.AudioInfo(kPid, info));
}

// ---- MPEG audio ----

TEST(EsAnalyser, MpegAudioPaddingAloneChangesNothingANewRateIsLogged)
{
    CLogOptions options(0, 1);
    CLogCapture log;
    CEsAnalyser es;
    const CEsStreamContext mp2 = Declared(0x03);  // declared audio: known from the start
    // A Layer II frame has 144 * bit rate / sample rate bytes: 144 * 128000 / 44100 gives 417, and
    // the padding bit adds one. The 24 kHz packet follows the same rule: 144 * 64000 / 24000 is
    // 384.
    const auto unpadded = MpegAudioPes(0xFD, 0x80, 417);   // 44.1 kHz 128k
    const auto padded = MpegAudioPes(0xFD, 0x82, 418);
    const auto lower = MpegAudioPes(0xF5, 0x84, 384);      // 24 kHz 64k
    es.AnalysePes(unpadded.data(), unpadded.size(), kPid, mp2);
    es.AnalysePes(padded.data(), padded.size(), kPid, mp2);
    CAudioEsInfo info;
    ASSERT_TRUE(es.AudioInfo(kPid, info));
    // Still the value of the first packet, which shows that the padded one was not stored.
    EXPECT_EQ(info.mpeg.paddingBit, 0);
    es.AnalysePes(lower.data(), lower.size(), kPid, mp2);
    ASSERT_TRUE(es.AudioInfo(kPid, info));
    EXPECT_EQ(info.mpeg.sampleRate, 24000);
    // Unlike the video tests, the first record is logged too, because the declared stream type
    // already makes the PID known as audio.
    const std::vector<std::string> expected = {
        "New Audio ES information received: MPA, layer: 2, bit_rate: 128.0 kbps, frequency: 44.1 kHz, mode:3 "
        "(single channel)",
        "New Audio ES information received: MPA, layer: 2, bit_rate: 64.0 kbps, frequency: 24.0 kHz, mode:3 "
        "(single channel)"};
    EXPECT_EQ(EsLines(log), expected);
}

TEST(EsAnalyser, PrivateBitSetOnEveryFrameStillGivesARecord)
{
    CEsAnalyser es;
    // 0xA5 differs from 0xA4 only in its lowest bit, the private bit, so the frame length stays
    // 576.
    const auto pes = MpegAudioPes(0xFD, 0xA5, 576);  // private_bit 1
    es.AnalysePes(pes.data(), pes.size(), kPid, Declared(0x04));
    CAudioEsInfo info;
    ASSERT_TRUE(es.AudioInfo(kPid, info));
    EXPECT_EQ(info.mpeg.privateBit, 1);
}

// ---- AC-3 ----

class Ac3Frames : public ::testing::Test {
protected:
    // Encodes once for all tests of the suite. The frames are held in memory, so the temporary
    // folder can go when this returns.
    static void SetUpTestSuite()
    {
        psitest::CTempFolder folder;
        s_stereo = Make(folder, "-ac 2 -b:a 192k", "stereo");
        s_surround = Make(folder, "-ac 6 -b:a 384k", "surround");
    }

    // Encodes a tone with the given options and cuts the file into single frames. If no frames
    // result, the size assertions at the head of each test stop it.
    static std::vector<std::vector<uint8_t>> Make(const psitest::CTempFolder& folder, const std::string& options,
                                                  const std::string& name)
    {
        const std::string path = folder.Path() + "/" + name + ".ac3";
        bool ok = false;
        psitest::RunCommand("ffmpeg -v error -y -f lavfi -i sine=sample_rate=48000 -t 0.2 -c:a ac3 " + options +
                                " '" + path + "' 2>&1",
                            &ok);
        const std::vector<uint8_t> bytes = psitest::ReadBytes(path);
        std::vector<std::vector<uint8_t>> frames;
        for (size_t at = 0; at + 6 <= bytes.size();) {
            // The frame size comes from the header at this position, for which the loop condition
            // keeps six bytes available.
            const size_t size = static_cast<size_t>(Ac3FrameBytes(bytes.data() + at));
            // A size of zero would keep the loop on the same spot for ever, and a frame cut off by
            // the end of the file is dropped.
            if (size == 0 || at + size > bytes.size())
                break;
            frames.emplace_back(bytes.begin() + at, bytes.begin() + at + size);
            at += size;
        }
        return frames;
    }

    static std::vector<std::vector<uint8_t>> s_stereo;
    static std::vector<std::vector<uint8_t>> s_surround;
};

std::vector<std::vector<uint8_t>> Ac3Frames::s_stereo;
std::vector<std::vector<uint8_t>> Ac3Frames::s_surround;

TEST_F(Ac3Frames, AFrameSplitOverTwoPacketsIsFoundAgainAtTheCarriedOffset)
{
    ASSERT_GE(s_stereo.size(), 3u);
    ASSERT_GE(s_surround.size(), 1u);
    const std::vector<uint8_t>& a = s_stereo[0];
    // A copy, because its tail is overwritten below and the shared frames must stay intact for the
    // other tests.
    std::vector<uint8_t> b = s_stereo[1];
    const std::vector<uint8_t>& c = s_stereo[2];
    constexpr size_t kTail = 60;
    // The tail of B looks like the start of a 5.1 frame; scanning the second
    // packet from its start would take it for one.
    std::copy(s_surround[0].begin(), s_surround[0].begin() + kTail, b.end() - kTail);
    // At 192 kbps and 48 kHz a frame has 768 bytes, so this packet holds A and the first 708 bytes
    // of B. The 60 missing bytes are the offset at which C starts in the second packet.
    const auto first = MakePes(kPrivateId, Concat(a, std::vector<uint8_t>(b.begin(), b.end() - kTail)));
    const auto second = MakePes(kPrivateId, Concat(std::vector<uint8_t>(b.end() - kTail, b.end()), c));
    CEsAnalyser es;
    const CEsStreamContext ac3 = Declared(0x06, {0x6A, 0x01, 0x00});
    es.AnalysePes(first.data(), first.size(), kPid, ac3);
    es.AnalysePes(second.data(), second.size(), kPid, ac3);
    CAudioEsInfo info;
    ASSERT_TRUE(es.AudioInfo(kPid, info));
    ASSERT_TRUE(info.ac3Valid);
    // Mode 2 is plain stereo, as in C; the 5.1 decoy would give 7.
    EXPECT_EQ(info.ac3.acmod, 2);
    EXPECT_EQ(info.ac3.channels, 2);
    EXPECT_EQ(info.ac3.bitRateKbps, 192);

    // Without the first packet there is no carry-over, and the decoy is read.
    CEsAnalyser fresh;
    // The same bytes on an analyser without history show that the decoy is convincing, so the
    // result above rests on the carried offset.
    fresh.AnalysePes(second.data(), second.size(), kPid, ac3);
    ASSERT_TRUE(fresh.AudioInfo(kPid, info));
    EXPECT_EQ(info.ac3.acmod, 7);
}

// The same two AC-3 frames go in on every route, so only the descriptors, or the AES3 header in
// front, can decide whether they are scanned.
TEST_F(Ac3Frames, TeletextSubtitlesAndAes3PayloadsAreNotScanned)
{
    ASSERT_GE(s_stereo.size(), 2u);
    const auto frames = Concat(s_stereo[0], s_stereo[1]);
    const auto pes = MakePes(kPrivateId, frames);
    struct CRoute {
        const char* why;
        std::vector<uint8_t> descriptors;
        bool scanned;
    };
    // The first byte of each list is the descriptor tag: 0x56 teletext, 0x59 subtitling, 0x6A
    // AC-3.
    const CRoute routes[] = {{"teletext", {0x56, 0x05, 'd', 'e', 'u', 0x09, 0x00}, false},
                             {"subtitles", {0x59, 0x08, 'd', 'e', 'u', 0x10, 0, 1, 0, 1}, false},
                             {"AC-3 descriptor", {0x6A, 0x01, 0x00}, true},
                             {"no descriptor", {}, true}};
    for (const CRoute& route : routes) {
        // A new analyser for each route keeps a record found on one from counting for the next.
        CEsAnalyser es;
        es.AnalysePes(pes.data(), pes.size(), kPid, Declared(0x06, route.descriptors));
        CAudioEsInfo info;
        EXPECT_EQ(es.AudioInfo(kPid, info), route.scanned) << route.why;
    }
    // AES3 audio: a four-byte header giving the rest of the payload's size.
    std::vector<uint8_t> aes3 = {static_cast<uint8_t>(frames.size() >> 8), static_cast<uint8_t>(frames.size()),
                                 0x40, 0x10};
    const auto aes3Pes = MakePes(kPrivateId, Concat(aes3, frames));
    CEsAnalyser es;
    // The context equals that of the scanned route without descriptors, so the four header bytes
    // alone keep the frames from being read as AC-3.
    es.AnalysePes(aes3Pes.data(), aes3Pes.size(), kPid, Declared(0x06));
    CAudioEsInfo info;
    EXPECT_FALSE(es.AudioInfo(kPid, info));
}

// The first two streams differ in field order only, and the record of the first must survive the
// second. The third has another picture size and replaces the whole record, picture structure
// included.
TEST(EsAnalyser, H264PicStructChangeAloneKeepsTheRecordANewFormatReplacesIt)
{
    CLogOptions options(1, 0);
    psitest::CTempFolder folder;
    const char* const kStreams[][2] = {
        {"tff", "size=720x576 -t 0.3 -flags +ildct+ilme -x264-params interlaced=1:tff=1:pic-struct=1"},
        {"bff", "size=720x576 -t 0.3 -flags +ildct+ilme -x264-params interlaced=1:bff=1:pic-struct=1"},
        {"p720", "size=1280x720 -t 0.3 -x264-params pic-struct=1"}};
    // Indexed by stream, then packet, then byte.
    std::vector<std::vector<std::vector<uint8_t>>> packets;
    for (const auto& stream : kStreams) {
        const std::string path = folder.Path() + "/" + stream[0] + ".ts";
        bool ok = false;
        const std::string arguments = stream[1];
        // The part before the first space belongs to the testsrc filter, so the rate is inserted
        // there; the rest are encoder options.
        const size_t split = arguments.find(' ');
        psitest::RunCommand("ffmpeg -v error -y -f lavfi -i testsrc=" + arguments.substr(0, split) +
                                ":rate=25" + arguments.substr(split) +
                                " -c:v libx264 -preset ultrafast -pix_fmt yuv420p '" + path + "' 2>&1",
                            &ok);
        ASSERT_TRUE(ok) << stream[0];
        packets.push_back(estest::PesPackets(psitest::ReadBytes(path), kPid));
        ASSERT_FALSE(packets.back().empty());
    }
    CLogCapture log;
    CEsAnalyser es;
    const CEsStreamContext h264 = Declared(0x1B);
    CVideoEsInfo info;
    for (size_t stream = 0; stream < 2; ++stream)
        for (const auto& pes : packets[stream])
            es.AnalysePes(pes.data(), pes.size(), kPid, h264);
    ASSERT_TRUE(es.VideoInfo(kPid, info));
    EXPECT_EQ(info.pictureStructure, 4);  // pic_struct 3, top field first, from the first stream
    // The first record is silent and a change of field order alone is no change to report.
    EXPECT_TRUE(EsLines(log).empty());
    for (const auto& pes : packets[2])
        es.AnalysePes(pes.data(), pes.size(), kPid, h264);
    ASSERT_TRUE(es.VideoInfo(kPid, info));
    EXPECT_EQ(info.height, 720);
    EXPECT_EQ(info.pictureStructure, 1);  // pic_struct 0, a frame
    EXPECT_EQ(EsLines(log).size(), 1u);
}

// Writes just the header fields of an E-AC-3 frame and fills the rest with zeros. Type 0 is an
// independent substream, type 1 a dependent one.
std::vector<uint8_t> Eac3Frame(int strmtyp, int acmod, int lfeon)
{
    estest::CFieldWriter w;
    // The size field counts 16-bit words less one: (383 + 1) * 2 = 768.
    w.Bits(0x0B77, 16).Bits(strmtyp, 2).Bits(0, 3).Bits(383, 11);  // 768 bytes
    w.Bits(0, 2).Bits(3, 2).Bits(acmod, 3).Bits(lfeon, 1).Bits(16, 5).Bits(27, 5);
    w.Bits(0, 1);  // compre
    // Only a dependent substream has this bit, so writing it for the others would shift all later
    // fields.
    if (strmtyp == 1)
        w.Bits(0, 1);  // chanmape
    w.Bits(0, 1).Bits(0, 1).Bits(0, 1);  // mixmdate, infomdate, addbsie
    auto frame = w.Done();
    // Brings the frame to the size its header declares, so that the next one starts where a parser
    // expects it.
    frame.resize(768, 0);
    return frame;
}

TEST(EsAnalyser, DependentEac3SubstreamsLeaveTheRecordAlone)
{
    CEsAnalyser es;
    // If the stereo substream in the middle were stored, the record would switch from mode 7 to 2
    // and back within every packet.
    const auto pes = MakePes(kPrivateId, Concat(Concat(Eac3Frame(0, 7, 1), Eac3Frame(1, 2, 0)), Eac3Frame(0, 7, 1)));
    const CEsStreamContext eac3 = Declared(0x06, {0x7A, 0x01, 0x00});
    es.AnalysePes(pes.data(), pes.size(), kPid, eac3);
    EXPECT_TRUE(es.TakeRefresh(kPid));
    es.AnalysePes(pes.data(), pes.size(), kPid, eac3);
    // The first call took the pending refresh, so a true here could only come from a change in the
    // second packet.
    EXPECT_FALSE(es.TakeRefresh(kPid));  // no change from one packet to the next
    CAudioEsInfo info;
    ASSERT_TRUE(es.AudioInfo(kPid, info));
    EXPECT_EQ(info.ac3.acmod, 7);
    // Mode 7 has five full channels, and the LFE channel makes six.
    EXPECT_EQ(info.ac3.channels, 6);
}

// ---- bad input ----

struct CMaterial {
    // Also becomes the test's name suffix, so it may hold only letters, digits and underscores.
    const char* name;
    const char* arguments;
};

// Each entry encodes one elementary stream, which the test relies on when it takes the only PID.
const CMaterial kMaterials[] = {
    {"mpeg2", "-f lavfi -i testsrc=size=352x288:rate=25 -t 0.5 -c:v mpeg2video"},
    {"h264", "-f lavfi -i testsrc=size=352x288:rate=25 -t 0.5 -c:v libx264 -preset ultrafast -pix_fmt yuv420p "
             "-x264-params nal-hrd=vbr:pic-struct=1 -b:v 500k -maxrate 500k -bufsize 500k"},
    {"mp2", "-f lavfi -i sine -t 0.5 -c:a mp2"},
    {"ac3", "-f lavfi -i sine -t 0.5 -c:a ac3"},
    {"eac3", "-f lavfi -i sine -t 0.5 -ac 6 -c:a eac3 -mpegts_flags system_b"},
    {"adts", "-f lavfi -i sine -t 2 -c:a aac"},
    {"latm", "-f lavfi -i sine -t 2 -c:a aac -mpegts_flags latm"},
};

class DamagedPackets : public ::testing::TestWithParam<CMaterial> {};

// Every prefix of real packets, and real packets with bytes overwritten at
// random, each in a buffer of its exact size: the sanitizer sees any read
// beyond it.
TEST_P(DamagedPackets, AreReadWithinTheirBounds)
{
    const CMaterial& m = GetParam();
    psitest::CTempFolder folder;
    const std::string path = folder.Path() + "/m.ts";
    bool ok = false;
    psitest::RunCommand(std::string("ffmpeg -v error -y ") + m.arguments + " '" + path + "' 2>&1", &ok);
    ASSERT_TRUE(ok);
    const std::vector<uint8_t> stream = psitest::ReadBytes(path);
    // A complete analysis of the undamaged stream supplies the PID and the context its PMT gives,
    // as used for the direct calls below.
    CAnalysedInput reference(stream);
    const std::vector<int> pids = reference.StreamPids();
    ASSERT_EQ(pids.size(), 1u);
    const int pid = pids[0];
    const CEsStreamContext context = reference.ContextOf(pid);
    const auto packets = estest::PesPackets(stream, pid);
    ASSERT_FALSE(packets.empty());

    CEsAnalyser es;
    const std::vector<uint8_t>& first = packets[0];
    constexpr size_t kPrefixLimit = 3000;
    // Starts at 6 because the start code, stream id and length field fill the first six bytes, and
    // the length is rewritten in place.
    for (size_t length = 6; length <= std::min(first.size(), kPrefixLimit); ++length) {
        std::vector<uint8_t> prefix(first.begin(), first.begin() + static_cast<long>(length));
        // A length of zero means an unbounded packet and must stay zero.
        const bool unbounded = prefix[4] == 0 && prefix[5] == 0;
        if (!unbounded) {
            // The length must match the shortened packet, or it would be ignored before any parser
            // saw it. For 300 bytes the field becomes 294, written as 0x01 0x26.
            prefix[4] = static_cast<uint8_t>((length - 6) >> 8);
            prefix[5] = static_cast<uint8_t>(length - 6);
        }
        es.AnalysePes(prefix.data(), prefix.size(), pid, context);
    }
    // The fixed seed repeats the same damage on every run, so a failure can be reproduced.
    std::mt19937 random(12345);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> damaged = packets[static_cast<size_t>(round) % packets.size()];
        // The first nine bytes, up to and including the header length, are spared so that the
        // damage reaches the parsers. Positions may repeat, so a packet gets at most eight changed
        // bytes.
        std::uniform_int_distribution<size_t> position(9, damaged.size() - 1);
        for (int hit = 0; hit < 8; ++hit)
            damaged[position(random)] = static_cast<uint8_t>(random());
        es.AnalysePes(damaged.data(), damaged.size(), pid, context);
    }
    // What the undamaged stream gives is still found afterwards.
    for (const auto& packet : packets)
        es.AnalysePes(packet.data(), packet.size(), pid, context);
    CVideoEsInfo video;
    CAudioEsInfo audio;
    // Either kind will do, since a material holds video or audio but not both.
    EXPECT_TRUE(es.VideoInfo(pid, video) || es.AudioInfo(pid, audio));
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedPackets, ::testing::ValuesIn(kMaterials),
                         [](const ::testing::TestParamInfo<CMaterial>& info) { return info.param.name; });

// ---- through the input ----

TEST(EsThroughInput, AStreamThatChangesFrameRateLogsOneLine)
{
    CLogOptions options(1, 0);
    psitest::CTempFolder folder;
    bool ok = false;
    // Both parts share size and bit rate, so the frame rate is the change that should be reported.
    for (const char* rate : {"25", "60000/1001"}) {
        const std::string name = std::string(rate) == "25" ? "a" : "b";
        psitest::RunCommand("ffmpeg -v error -y -f lavfi -i testsrc=size=352x288:rate=" + std::string(rate) +
                                " -t 0.5 -c:v mpeg2video -b:v 1M -minrate 1M -maxrate 1M -bufsize 500k '" +
                                folder.Path() + "/" + name + ".ts' 2>&1",
                            &ok);
        ASSERT_TRUE(ok);
    }
    // The two files follow each other on the same PID, so the second part appears as a change
    // within one stream.
    const auto joined = Concat(psitest::ReadBytes(folder.Path() + "/a.ts"), psitest::ReadBytes(folder.Path() + "/b.ts"));
    CLogCapture log;
    CAnalysedInput input(joined);
    const std::vector<int> pids = input.StreamPids();
    ASSERT_EQ(pids.size(), 1u);
    CVideoEsInfo info;
    ASSERT_TRUE(input.Es().VideoInfo(pids[0], info));
    // The record describes the second part, the last one analysed.
    EXPECT_NEAR(info.frameRate, 59.94, 0.005);
    EXPECT_EQ(info.videoFormat, kVideoStandard60Hz);
    // One line for the whole input: the first record is silent, and repeated headers within each
    // part add nothing.
    const std::vector<std::string> expected = {
        "New Video ES information received:  NTSC, Aspect: 1:1,Chroma format: 4:2:0, bit_rate: 1.0 Mbps"};
    EXPECT_EQ(EsLines(log), expected);
}

}  // namespace

namespace {

TEST(EsThroughInput, ThePidRecordsShowWhatTheAnalysisStored)
{
    psitest::CTempFolder folder;
    const std::string path = folder.Path() + "/av.ts";
    bool ok = false;
    psitest::RunCommand("ffmpeg -v error -y -f lavfi -i testsrc=size=352x288:rate=25 -f lavfi -i sine "
                        "-f lavfi -i sine=frequency=880 -t 0.5 -map 0 -map 1 -map 2 -c:v libx264 -preset ultrafast "
                        "-pix_fmt yuv420p -c:a:0 mp2 -c:a:1 ac3 -mpegts_flags system_b '" + path + "' 2>&1",
                        &ok);
    ASSERT_TRUE(ok);
    CAnalysedInput input(psitest::ReadBytes(path));
    const std::vector<int> pids = input.StreamPids();
    ASSERT_EQ(pids.size(), 3u);
    // The PIDs come in the order of the -map options: video, MP2, then AC-3.
    const int video = pids[0];
    const int mp2 = pids[1];
    const int ac3 = pids[2];

    CVideoEsInfo stored;
    ASSERT_TRUE(input.Es().VideoInfo(video, stored));
    const CPidRecord& videoRecord = input.Input().Pid(video);
    CVideoEsInfo shown;
    // The PID record holds the video information as raw bytes, so it is copied into a typed object
    // before comparing. This works only while the type stays trivially copyable.
    std::memcpy(&shown, videoRecord.videoInfo, sizeof shown);
    EXPECT_EQ(shown, stored);
    EXPECT_EQ(shown.width, 352);
    EXPECT_EQ(videoRecord.esKnown, 1);
    EXPECT_EQ(input.Input().Pid(mp2).mpegAudio, 1);
    EXPECT_EQ(input.Input().Pid(ac3).ac3Audio, 1);
    CAudioEsInfo audio;
    ASSERT_TRUE(input.Es().AudioInfo(ac3, audio));
    EXPECT_EQ(audio.ac3.sampleRate, 44100);  // the sine source's rate

    // Resetting the input must also empty the analyser's own records, for video and audio alike.
    input.Input().ResetAnalysis();
    EXPECT_FALSE(input.Es().VideoInfo(video, stored));
    EXPECT_FALSE(input.Es().AudioInfo(ac3, audio));
}

}  // namespace

}  // namespace es_analyser_test
