// Header parsers of the elementary-stream analysis on hand-built headers: the
// values the standards' tables give, and nothing read beyond the data.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/AudioEsParsers.h"
#include "engine/EsLogText.h"
#include "engine/H264Parser.h"
#include "engine/VideoEsParsers.h"
#include "tests/engine/EsMaterial.h"

namespace {

using estest::Concat;

// ---- MPEG-2 video ----

const std::vector<uint8_t> kPictureStart = {0x00, 0x00, 0x01, 0x00, 0x00, 0x0F, 0xFF, 0xF8,
                                            0x00, 0x00, 0x01, 0x01, 0x12, 0x34, 0x56, 0x78};

// standard is the expected videoFormat: 0 for the 25 and 50 Hz rates, 1 for 29.97, 30, 59.94 and
// 60, and 255 for the film rates and the reserved code, which belong to neither family.
struct CFrameRateCase {
    const char* why;
    int code;
    double rate;
    int standard;
};

class Mpeg2FrameRates : public ::testing::TestWithParam<CFrameRateCase> {};

TEST_P(Mpeg2FrameRates, FollowTheFrameRateTable)
{
    const CFrameRateCase& c = GetParam();
    // The extension's rate factors are 0 and 0, which multiply the table's rate by (0 + 1) / (0 +
    // 1) and leave it as it is. The picture start with its slice closes the headers.
    const auto payload = Concat(Concat(estest::SequenceHeader(720, 576, 3, c.code, 7500),
                                       estest::SequenceExtension(0x48, 1, 1, 0, 0)),
                                kPictureStart);
    CEsCarryState pid;
    CVideoEsInfo info;
    ASSERT_EQ(ParseMpeg2VideoPes(pid, payload.data(), payload.size(), info), 1) << c.why;
    EXPECT_DOUBLE_EQ(info.frameRate, c.rate) << c.why;
    EXPECT_EQ(info.videoFormat, c.standard) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Codes, Mpeg2FrameRates,
    ::testing::Values(CFrameRateCase{"film", 1, 24000.0 / 1001, 255}, CFrameRateCase{"24", 2, 24.0, 255},
                      CFrameRateCase{"PAL frames", 3, 25.0, 0},
                      CFrameRateCase{"NTSC frames", 4, 30000.0 / 1001, 1}, CFrameRateCase{"30", 5, 30.0, 1},
                      CFrameRateCase{"PAL fields", 6, 50.0, 0},
                      CFrameRateCase{"NTSC fields: 59.94, not 60", 7, 60000.0 / 1001, 1},
                      CFrameRateCase{"60 exactly", 8, 60.0, 1}, CFrameRateCase{"reserved", 9, 0.0, 255}));

TEST(Mpeg2Video, SequenceExtensionGivesProfileLevelChromaAndFullBitRate)
{
    // 0x44 holds profile 4 in the upper and level 4 in the lower half. 0x3FFFF sets all 18 bits of
    // the rate field, and 262143 units of 400 bit/s make 104857200 bit/s. The size fields hold 12
    // bits, enough for 1088, and the extension adds nothing to them.
    const auto payload = Concat(Concat(estest::SequenceHeader(1920, 1088 & 0xFFF, 3, 4, 0x3FFFF),
                                       estest::SequenceExtension(0x44, 0, 2, 1, 1)),
                                kPictureStart);
    CEsCarryState pid;
    CVideoEsInfo info;
    ASSERT_EQ(ParseMpeg2VideoPes(pid, payload.data(), payload.size(), info), 1);
    EXPECT_EQ(info.profileIdc, 4);  // Main
    EXPECT_EQ(info.levelIdc, 4);    // High
    EXPECT_EQ(info.chromaFormatIdc, 2);
    EXPECT_EQ(info.progressive, 0);
    EXPECT_EQ(info.mpeg2Aspect, 177);
    EXPECT_EQ(info.bitRate, int64_t{0x3FFFF} * 400);
    EXPECT_DOUBLE_EQ(info.frameRate, 30000.0 / 1001);  // (1 + 1) / (1 + 1)
}

TEST(Mpeg2Video, NoAspectOrNoSequenceHeaderGivesNothing)
{
    CEsCarryState pid;
    CVideoEsInfo info;
    const auto noAspect = Concat(estest::SequenceHeader(720, 576, 0, 3, 7500), kPictureStart);
    EXPECT_EQ(ParseMpeg2VideoPes(pid, noAspect.data(), noAspect.size(), info), -1);
    EXPECT_EQ(ParseMpeg2VideoPes(pid, kPictureStart.data(), kPictureStart.size(), info), -1);
}

std::vector<uint8_t> AfdUserData(int afd)
{
    // DTG1 marks the user data as an active format description. Bit 0x40 of the next byte says
    // that a format follows, in the low four bits of the last byte: 9 gives 0xF9, the upper four
    // bits being set throughout. afd has to be from 0 to 15.
    return {0x00, 0x00, 0x01, 0xB2, 'D', 'T', 'G', '1', 0x41, static_cast<uint8_t>(0xF0 | afd)};
}

TEST(Mpeg2Video, AfdLastsUntilTheTwentyFourthPacketWithoutIt)
{
    const auto header = Concat(estest::SequenceHeader(720, 576, 3, 3, 7500), estest::SequenceExtension(0x48, 1, 1, 0, 0));
    const auto withAfd = Concat(Concat(header, AfdUserData(9)), kPictureStart);
    const auto without = Concat(header, kPictureStart);
    CEsCarryState pid;
    CVideoEsInfo info;
    ASSERT_EQ(ParseMpeg2VideoPes(pid, withAfd.data(), withAfd.size(), info), 1);
    EXPECT_EQ(info.afd, 9);
    // Packets 1 to kAfdAbsentLimit - 1 must keep 9; the call after the loop is packet
    // kAfdAbsentLimit and drops it. That extra packet is what fixes the limit, as the loop alone
    // would also pass if the value were never dropped.
    for (int packet = 1; packet < CEsCarryState::kAfdAbsentLimit; ++packet) {
        ParseMpeg2VideoPes(pid, without.data(), without.size(), info);
        ASSERT_EQ(info.afd, 9) << "packet " << packet;
    }
    ParseMpeg2VideoPes(pid, without.data(), without.size(), info);
    EXPECT_EQ(info.afd, kAfdNone);
}

// ---- H.264 cropping ----

struct CCropCase {
    const char* why;
    int profile;
    int chroma;  // written only for High profiles
    int widthMbs;
    // Units of 16 lines for frame coding and of 32 when frameMbsOnly is 0: 68 and 34 both make
    // 1088 lines.
    int heightMapUnits;
    int frameMbsOnly;
    int cropRight;
    int cropBottom;
    int width;
    int height;
};

std::vector<uint8_t> Sps(const CCropCase& c)
{
    estest::CSpsFields f;
    f.profile = c.profile;
    f.chroma = c.chroma;
    f.widthMbs = c.widthMbs;
    f.heightMapUnits = c.heightMapUnits;
    f.frameMbsOnly = c.frameMbsOnly;
    f.cropRight = c.cropRight;
    f.cropBottom = c.cropBottom;
    return estest::H264Sps(f);
}

class H264Cropping : public ::testing::TestWithParam<CCropCase> {};

TEST_P(H264Cropping, GivesTheDisplayedSize)
{
    const CCropCase& c = GetParam();
    const auto sps = Sps(c);
    CH264ParserState state;
    bool flag = false;
    // 7 is the NAL type of an SPS. It is passed apart from the data, because H264Sps writes no NAL
    // header byte.
    ParseH264Nal(state, 7, 3, sps.data(), sps.size(), flag);
    EXPECT_EQ(state.width, c.width) << c.why;
    EXPECT_EQ(state.height, c.height) << c.why;
}

// Height 1080 comes from 1088 in three ways: 4 units of 2 rows for 4:2:0 frames, 2 units of 4 rows
// with field coding, and 8 units of 1 row for 4:2:2. Monochrome has units of one sample, so 720 -
// 3 = 717 and 576 - 5 = 571. The last row would cut 40 x 2 = 80 columns from 32, so the full 32 x
// 32 stays.
INSTANTIATE_TEST_SUITE_P(
    Sizes, H264Cropping,
    ::testing::Values(
        CCropCase{"1080p 4:2:0: 4 chroma rows", 77, 1, 120, 68, 1, 0, 4, 1920, 1080},
        CCropCase{"1080i 4:2:0: rows count twice in field coding", 100, 1, 120, 34, 0, 0, 2, 1920, 1080},
        CCropCase{"4:2:2 crops whole luma rows", 122, 2, 120, 68, 1, 0, 8, 1920, 1080},
        CCropCase{"4:4:4 crops whole luma columns", 244, 3, 45, 36, 1, 8, 0, 712, 576},
        CCropCase{"monochrome crops luma samples", 100, 0, 45, 36, 1, 3, 5, 717, 571},
        CCropCase{"4:2:0 width: 2 columns a unit", 66, 1, 45, 36, 1, 4, 0, 712, 576},
        CCropCase{"cropping more than the picture is ignored", 66, 1, 2, 2, 1, 40, 0, 32, 32}));

TEST(H264Pes, OnlyTheUnitsBeforeTheFirstSliceAreRead)
{
    const auto sps = estest::H264Sps({});
    // PPS: ids 0, entropy_coding_mode_flag 1
    const std::vector<uint8_t> pps = estest::CFieldWriter().Ue(0).Ue(0).Bits(1, 1).Done(true);
    // The first start code has four bytes and the later ones three, so both forms are walked. The
    // low five bits of 0x67, 0x68 and 0x65 are the types 7, 8 and 5: SPS, PPS and IDR slice.
    std::vector<uint8_t> payload = {0x00, 0x00, 0x00, 0x01, 0x67};
    payload = Concat(payload, sps);
    payload = Concat(payload, {0x00, 0x00, 0x01, 0x68});
    payload = Concat(payload, pps);
    payload = Concat(payload, {0x00, 0x00, 0x01, 0x65, 0x88, 0x80});
    // A second SPS after the slice belongs to slice data as far as the walk goes.
    payload = Concat(payload, {0x00, 0x00, 0x01, 0x67, 0x42, 0x00, 0x1E, 0xFF});
    CEsCarryState pid;
    std::vector<uint8_t> scratch;
    CVideoEsInfo info;
    ASSERT_EQ(ParseH264Pes(pid, payload.data(), payload.size(), scratch, info), 1);
    EXPECT_EQ(info.width, 1920);
    EXPECT_EQ(info.height, 1080);
    // The SPS behind the slice starts with 0x42, profile 66, and would show here if it had been
    // read.
    EXPECT_EQ(info.profileIdc, 100);
    EXPECT_EQ(info.entropyCodingMode, 1);
    EXPECT_EQ(info.pictureStructure, 0);  // no picture timing seen
}

// ---- MPEG audio ----

struct CMpegAudioCase {
    const char* why;
    uint8_t second;  // ID and layer bits after the sync
    uint8_t third;   // bitrate_index, sampling index, padding, private
    int sampleRate;
    int bitRate;
    int frameLength;
};

class MpegAudioHeaders : public ::testing::TestWithParam<CMpegAudioCase> {};

TEST_P(MpegAudioHeaders, HonourTheIdBitAndTheLayer)
{
    const CMpegAudioCase& c = GetParam();
    // The two top bits of 0xC4 select single channel, which is why every row expects one channel.
    // The filler 0x55 can't be taken for a sync word, so the only headers are those placed here.
    const std::vector<uint8_t> header = {0xFF, c.second, c.third, 0xC4};
    std::vector<uint8_t> payload = header;
    payload.resize(static_cast<size_t>(c.frameLength), 0x55);
    payload = Concat(payload, header);  // the next frame confirms the length
    CAudioEsInfo info;
    // The result is the offset of the accepted header: 0 here, frameLength + 1 after the insertion
    // below, and -1 if there is none.
    ASSERT_EQ(ParseMpegAudioHeader(payload.data(), payload.size(), info), 0) << c.why;
    EXPECT_EQ(info.mpeg.sampleRate, c.sampleRate) << c.why;
    EXPECT_EQ(info.mpeg.bitRate, c.bitRate) << c.why;
    EXPECT_EQ(info.mpeg.frameLength, c.frameLength) << c.why;
    EXPECT_EQ(info.mpeg.channels, 1) << c.why;
    // One byte more in the first frame: its length is not confirmed, and the
    // search goes on to the second header, which reaches the payload's end.
    payload.insert(payload.begin() + 10, 0x55);
    CAudioEsInfo shifted;
    EXPECT_EQ(ParseMpegAudioHeader(payload.data(), payload.size(), shifted), c.frameLength + 1) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Headers, MpegAudioHeaders,
    ::testing::Values(
        CMpegAudioCase{"MPEG-1 Layer II 48 kHz 192k", 0xFD, 0xA4, 48000, 192000, 576},
        CMpegAudioCase{"MPEG-1 Layer II 44.1 kHz 128k padded", 0xFD, 0x82, 44100, 128000, 418},
        CMpegAudioCase{"MPEG-2 Layer II 24 kHz 64k", 0xF5, 0x84, 24000, 64000, 384},
        CMpegAudioCase{"MPEG-2 Layer II 22.05 kHz 64k", 0xF5, 0x80, 22050, 64000, 417},
        CMpegAudioCase{"MPEG-2 Layer II 16 kHz 32k", 0xF5, 0x48, 16000, 32000, 288},
        CMpegAudioCase{"MPEG-2 Layer III 24 kHz 64k: 576 samples", 0xF3, 0x84, 24000, 64000, 192},
        CMpegAudioCase{"MPEG-1 Layer I 48 kHz 384k: slots of 4 bytes", 0xFF, 0xC4, 48000, 384000, 384},
        CMpegAudioCase{"MPEG-1 Layer I 44.1 kHz 32k padded", 0xFF, 0x12, 44100, 32000, 36},
        CMpegAudioCase{"MPEG-2 Layer I 24 kHz 256k", 0xF7, 0xE4, 24000, 256000, 512}));

TEST(MpegAudio, ReservedAndFreeFormatHeadersAreSkipped)
{
    const std::vector<std::vector<uint8_t>> bad = {
        {0xFF, 0xF9, 0xA4, 0xC4},  // layer field 0
        {0xFF, 0xFD, 0x04, 0xC4},  // free format
        {0xFF, 0xFD, 0xF4, 0xC4},  // bitrate_index 15
        {0xFF, 0xFD, 0xAC, 0xC4},  // sampling index 3
    };
    for (const auto& header : bad) {
        std::vector<uint8_t> payload = header;
        payload.resize(700, 0);
        CAudioEsInfo info;
        EXPECT_EQ(ParseMpegAudioHeader(payload.data(), payload.size(), info), -1);
        EXPECT_EQ(info.mpegValid, 0);
    }
}

// ---- AAC ----

std::vector<uint8_t> LatmFrame(int objectType, int samplingIndex, int channels, bool sbrRate, int sbrIndex,
                               int muxVersion = 0)
{
    estest::CFieldWriter config;  // AudioSpecificConfig
    config.Bits(objectType, 5).Bits(samplingIndex, 4).Bits(channels, 4);
    // With object type 5 the SBR rate index comes next and then the core's object type, here 2, so
    // callers pass sbrRate together with that type.
    if (sbrRate)
        config.Bits(sbrIndex, 4).Bits(2, 5);
    config.Bits(0, 3);  // GASpecificConfig flags
    const auto asc = config.Done();
    estest::CFieldWriter element;
    element.Bits(0, 1);  // useSameStreamMux
    element.Bits(muxVersion, 1);
    if (muxVersion == 1)
        element.Bits(0, 1).Bits(1, 2).Bits(0xABCD, 16);  // audioMuxVersionA, taraBufferFullness in 2 bytes
    element.Bits(1, 1).Bits(0, 6).Bits(0, 4).Bits(0, 3);
    // The length covers the configuration with its padding: 5 + 4 + 4 + 3 = 16 bits for plain AAC.
    if (muxVersion == 1)
        element.Bits(0, 2).Bits(asc.size() * 8, 8);  // ascLen in one byte
    element.Bytes(asc);
    element.Bits(0, 3).Bits(0xFF, 8).Bits(0, 1).Bits(0, 1);
    element.Bits(0, 16);  // payload
    const auto bytes = element.Done();
    estest::CFieldWriter frame;
    // The 13-bit length counts what follows the 3-byte header; the sync and the length fill those
    // 24 bits exactly, so the element starts on a byte.
    frame.Bits(0x2B7, 11).Bits(bytes.size(), 13).Bytes(bytes);
    return frame.Done();
}

TEST(Latm, LowRatesOfPlainAacCountAsImplicitSbr)
{
    const auto frame = LatmFrame(2, 7, 2, false, 0);  // 22050 Hz, object type 2
    CAudioEsInfo info;
    ASSERT_EQ(ParseLatmHeader(frame.data(), frame.size(), info), 1);
    EXPECT_EQ(info.aac.sampleRate, 44100);
    EXPECT_EQ(info.aac.channels, 2);
    EXPECT_EQ(info.aac.audioObjectType, 2);
}

TEST(Latm, ExplicitSbrReportsItsOutputRate)
{
    const auto frame = LatmFrame(5, 6, 1, true, 3);  // core 24000 Hz, SBR to 48000 Hz
    CAudioEsInfo info;
    ASSERT_EQ(ParseLatmHeader(frame.data(), frame.size(), info), 1);
    EXPECT_EQ(info.aac.sampleRate, 48000);
    EXPECT_EQ(info.aac.channels, 1);
}

TEST(Latm, MuxVersionOneReadsTheLengthsWithTheirByteCounts)
{
    const auto frame = LatmFrame(2, 4, 1, false, 0, 1);  // 44100 Hz, mono
    CAudioEsInfo info;
    ASSERT_EQ(ParseLatmHeader(frame.data(), frame.size(), info), 1);
    EXPECT_EQ(info.aac.sampleRate, 44100);
    EXPECT_EQ(info.aac.channels, 1);
    auto versionA = frame;
    // Byte 3 is the first after the header: 0x80 is useSameStreamMux, 0x40 the mux version and
    // 0x20 audioMuxVersionA.
    versionA[3] |= 0x20;  // audioMuxVersionA 1: not read
    CAudioEsInfo none;
    EXPECT_EQ(ParseLatmHeader(versionA.data(), versionA.size(), none), -1);
}

TEST(Latm, FramesWithoutConfigurationAreSkippedUntilOneHasIt)
{
    estest::CFieldWriter same;
    same.Bits(0x2B7, 11).Bits(2, 13).Bits(0x80, 8).Bits(0, 8);  // useSameStreamMux 1
    auto payload = Concat(same.Done(), LatmFrame(2, 3, 6, false, 0));
    CAudioEsInfo info;
    ASSERT_EQ(ParseLatmHeader(payload.data(), payload.size(), info), 1);
    EXPECT_EQ(info.aac.sampleRate, 48000);
    EXPECT_EQ(info.aac.channels, 6);
    payload.resize(5);  // the second frame cut off
    CAudioEsInfo cut;
    EXPECT_EQ(ParseLatmHeader(payload.data(), payload.size(), cut), -1);
}

TEST(Adts, ChannelConfigurationSevenIsEightChannels)
{
    // sync, MPEG-4, layer 0, no CRC; LC, 48 kHz, configuration 7
    const std::vector<uint8_t> header = {0xFF, 0xF1, 0x4D, 0xC0, 0x10, 0x1F, 0xFC};
    CAudioEsInfo info;
    // The header declares a frame of 128 bytes, of which only the header is present; this must not
    // keep it from being accepted.
    ASSERT_EQ(ParseAdtsHeader(header.data(), header.size(), info), 0);
    EXPECT_EQ(info.aac.profile, 1);
    EXPECT_EQ(info.aac.sampleRate, 48000);
    EXPECT_EQ(info.aac.channelConfiguration, 7);
    EXPECT_EQ(info.aac.channels, 8);
    EXPECT_EQ(ParseAdtsHeader(header.data(), header.size() - 1, info), -1);  // header cut
}

// ---- AC-3 ----

TEST(Ac3, FrameSizesFollowTheTable)
{
    struct CSize {
        int fscod;
        int frmsizecod;
        int bytes;
    };
    // Sizes are in bytes, twice the table's 16-bit words. At 44.1 kHz (fscod 1) a frame isn't a
    // whole number of words, so the odd code has one word more than the even one: 138 and 140 at
    // 32 kbit/s.
    const CSize sizes[] = {{0, 0, 128},   {0, 20, 768},   {0, 37, 2560}, {1, 0, 138},
                           {1, 1, 140},   {1, 37, 2788},  {2, 0, 192},   {2, 37, 3840}};
    for (const CSize& s : sizes) {
        // Byte 4 has fscod in its two top bits and frmsizecod below; byte 5 has bsid in its five
        // top bits, where 8 means plain AC-3 and the 16 used further down the enhanced syntax.
        const uint8_t frame[6] = {0x0B, 0x77, 0, 0, static_cast<uint8_t>(s.fscod << 6 | s.frmsizecod), 8 << 3};
        EXPECT_EQ(Ac3FrameBytes(frame), s.bytes) << s.fscod << "/" << s.frmsizecod;
    }
    const uint8_t reservedRate[6] = {0x0B, 0x77, 0, 0, 0xC0, 8 << 3};
    EXPECT_EQ(Ac3FrameBytes(reservedRate), 0);
    // frmsiz is the number of 16-bit words less one, in the low 3 bits of byte 2 and in byte 3:
    // 0x17F is 383, and 384 x 2 = 768.
    const uint8_t eac3[6] = {0x0B, 0x77, 0x01, 0x7F, 0x00, 16 << 3};  // frmsiz 383
    EXPECT_EQ(Ac3FrameBytes(eac3), 768);
}

TEST(Ac3, EnhancedFrameAtAHalvedRateHasSixBlocks)
{
    estest::CFieldWriter w;
    w.Bits(0x0B77, 16).Bits(0, 2).Bits(0, 3).Bits(383, 11);  // independent, frmsiz 383: 768 bytes
    // fscod 3 turns the next two bits from the block count into fscod2, and the count is then
    // fixed at six. This is why the test expects numblkscod 3, the code for six blocks, though it
    // isn't written.
    w.Bits(3, 2).Bits(0, 2);                                 // fscod 3, fscod2 0: 24 kHz
    w.Bits(2, 3).Bits(0, 1).Bits(16, 5).Bits(27, 5);         // stereo, no LFE, bsid 16, dialnorm
    w.Bits(0, 1).Bits(0, 1).Bits(0, 1).Bits(0, 1);           // compre, mixmdate, infomdate, addbsie
    auto frame = w.Done();
    frame.resize(768, 0);
    CAudioEsInfo info;
    ASSERT_TRUE(ParseAc3Header(frame.data(), frame.size(), info));
    EXPECT_EQ(info.ac3.enhanced, 1);
    EXPECT_EQ(info.ac3.sampleRate, 24000);
    EXPECT_EQ(info.ac3.numblkscod, 3);
    EXPECT_EQ(info.ac3.bitRateKbps, 96);  // 768 x 8 bits per 1536 samples at 24 kHz
    EXPECT_EQ(info.ac3.channels, 2);
    // In ticks of 90 kHz: 1536 / 24000 s is 64 ms, or 5760 ticks.
    EXPECT_DOUBLE_EQ(info.ac3.frameDuration, 5760.0);
    CAudioEsInfo cut;
    EXPECT_FALSE(ParseAc3Header(frame.data(), 6, cut));  // the bit stream information needs 54 bits
    frame[2] |= 0xC0;  // strmtyp 3 is reserved
    CAudioEsInfo reserved;
    EXPECT_FALSE(ParseAc3Header(frame.data(), frame.size(), reserved));
}

TEST(Ac3, Aes3PayloadIsRecognised)
{
    // The declared size must equal the rest of the payload exactly: 4 + 16 = 20 bytes pass and 21
    // do not.
    std::vector<uint8_t> payload = {0x00, 0x10, 0x40, 0x10};  // 16 bytes follow, 20-bit samples
    payload.resize(20, 0);
    EXPECT_TRUE(IsAes3AudioPayload(payload.data(), payload.size()));
    payload.push_back(0);
    EXPECT_FALSE(IsAes3AudioPayload(payload.data(), payload.size()));
}

}  // namespace

// ---- log lines ----

namespace {

CVideoEsInfo H264Record(int videoFormat, int aspect, int chroma, int afd, int profile, int level, int entropy)
{
    CVideoEsInfo info;
    info.videoFormat = videoFormat;
    info.aspectRatioIdc = aspect;
    info.chromaFormatIdc = chroma;
    info.afd = afd;
    info.profileIdc = profile;
    info.levelIdc = level;
    info.entropyCodingMode = static_cast<uint8_t>(entropy);
    return info;
}

struct CLineCase {
    const char* why;
    CVideoEsInfo info;
    const char* expected;
};

class H264Lines : public ::testing::TestWithParam<CLineCase> {};

TEST_P(H264Lines, NameEveryField)
{
    EXPECT_EQ(FormatH264VideoLine(GetParam().info), GetParam().expected) << GetParam().why;
}

// Levels are ten times the printed number, so 40 gives 4.0. Video formats 5 and -1 both leave the
// standard out, and -1 does the same for chroma and AFD. Aspect 255 is the extended form, while 20
// has no entry and is called reserved.
INSTANTIATE_TEST_SUITE_P(
    Records, H264Lines,
    ::testing::Values(
        CLineCase{"PAL, square samples, High", H264Record(1, 1, 1, -1, 100, 40, 1),
                  "New Video ES information received: PAL,SAR: 1:1,Chroma format: 4:2:0,YUV 4:2:0/8 - High (4.0),"
                  "CABAC"},
        CLineCase{"unspecified format left out, AFD shown", H264Record(5, 255, -1, 10, 77, 31, 0),
                  "New Video ES information received: SAR: Extended_SAR,AFD: 10,Main profile (3.1),"
                  "Exp-Golomb and CAVLC"},
        CLineCase{"reserved aspect and an unknown profile", H264Record(-1, 20, 2, -1, 244, 42, 1),
                  "New Video ES information received: SAR: Reserved,Chroma format: 4:2:2,"
                  ">>ERROR: not (yet) defined... Please report!<< (4.2),CABAC"}));

TEST(EsLines, Mpeg2LineNamesStandardAspectChromaAndBitRate)
{
    CVideoEsInfo info;
    info.videoFormat = kVideoStandard50Hz;
    info.mpeg2Aspect = 133;
    info.chromaFormatIdc = 1;
    info.bitRate = 15000000;
    EXPECT_EQ(FormatMpeg2VideoLine(info),
              "New Video ES information received:  PAL, Aspect: 4:3,Chroma format: 4:2:0, bit_rate: 15.0 Mbps");
    info.videoFormat = kVideoStandardOther;
    info.mpeg2Aspect = 0;
    info.afd = 8;
    EXPECT_EQ(FormatMpeg2VideoLine(info),
              "New Video ES information received:  NTSC, Aspect: reserved,Chroma format: 4:2:0,AFD: 8, "
              "bit_rate: 15.0 Mbps");
}

TEST(EsLines, MpegAudioLineShowsTheLayerNumberAndItsModeText)
{
    CMpegAudioHeader header;
    // The printed layer is 4 less the field: 3 gives 1, and 1 below gives 3.
    header.layerField = 3;  // Layer I
    header.bitRate = 384000;
    header.sampleRate = 48000;
    header.mode = 1;
    EXPECT_EQ(FormatMpegAudioLine(header),
              "New Audio ES information received: MPA, layer: 1, bit_rate: 384.0 kbps, frequency: 48.0 kHz, "
              "mode:1 (joint stereo (intensity stereo))");
    header.layerField = 1;  // Layer III
    header.sampleRate = 22050;
    header.bitRate = 32000;
    header.mode = 2;
    EXPECT_EQ(FormatMpegAudioLine(header),
              "New Audio ES information received: MPA, layer: 3, bit_rate: 32.0 kbps, frequency: 22.1 kHz, "
              "mode:2 (dual channel)");
    // The second argument is the layer number and not the field. Layer 3 has its own joint stereo
    // text, whereas the line above with field 3, Layer I, shows intensity stereo alone.
    EXPECT_STREQ(MpegAudioModeName(1, 3), "joint stereo (intensity stereo and/or ms stereo)");
    EXPECT_STREQ(MpegAudioModeName(4, 2), kEsUnknownValueText);
    EXPECT_STREQ(MpegAudioModeName(0, 4), ">>UNKNOWN layer<<");
    EXPECT_STREQ(ChromaFormatName(7), kEsUnknownValueText);
}

}  // namespace
