// The elementary-stream analysis reads streams ffmpeg makes at test time; every
// value it reports must equal what ffprobe reads from the same file.
#include <gtest/gtest.h>

#include <json/json.h>

#include <cmath>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "engine/EsAnalyser.h"
#include "tests/engine/EsMaterial.h"
#include "tests/engine/PsiMaterial.h"

namespace {

// Picks the check a row gets: the test sends Mpeg2 and H264 to ExpectVideo and the rest to
// ExpectAudio. Ac3 serves both the AC-3 and the E-AC-3 rows, which ExpectAudio tells apart by
// ffprobe's codec name.
enum class EKind { Mpeg2, H264, MpegAudio, Ac3, Adts, Latm };

// One row of the table. The pointers are borrowed, so what they point to must live as long as the
// tests run. The name becomes both the output file's name and the test's name, so it has to be
// unique and plain letters and digits.
struct CProbeCase {
    const char* name;
    const char* input;    // ffmpeg's input options
    const char* options;  // coding and muxing options; the output file follows
    EKind kind;
};

std::string Video(const char* size, const char* rate)
{
    return std::string("-f lavfi -i testsrc=size=") + size + ":rate=" + rate;
}

std::string Tone(int sampleRate)
{
    return "-f lavfi -i sine=frequency=440:sample_rate=" + std::to_string(sampleRate);
}

// kCases keeps c_str() pointers into these strings. They must therefore be defined above it, since
// the objects of one file are initialised in order, and must stay unchanged.
const std::string kPal = Video("720x576", "25");
const std::string kNtsc = Video("720x480", "30000/1001");
const std::string k720At5994 = Video("1280x720", "60000/1001");
const std::string kHd = Video("1920x1080", "25");
const std::string kTone48 = Tone(48000);
const std::string kTone44 = Tone(44100);
const std::string kTone24 = Tone(24000);

// The MPEG-2 rows give the target, minimum and maximum rate one value, because ExpectVideo
// compares their bit rate exactly. The two setsar rows cover both ways H.264 codes a sample
// aspect: 12/11 has an entry in the table of H264Sar, 64/45 has none and needs the extended form.
const CProbeCase kCases[] = {
    {"Mpeg2At25", kPal.c_str(),
     "-c:v mpeg2video -b:v 3M -minrate 3M -maxrate 3M -bufsize 1835k -aspect 16:9", EKind::Mpeg2},
    {"Mpeg2At2997", kNtsc.c_str(),
     "-c:v mpeg2video -b:v 4M -minrate 4M -maxrate 4M -bufsize 1835k -aspect 4:3", EKind::Mpeg2},
    {"Mpeg2At5994", k720At5994.c_str(),
     "-c:v mpeg2video -b:v 8M -minrate 8M -maxrate 8M -bufsize 4M -aspect 16:9", EKind::Mpeg2},
    {"H264Progressive1080", kHd.c_str(), "-c:v libx264 -preset ultrafast -profile:v high -pix_fmt yuv420p",
     EKind::H264},
    {"H264Interlaced1080", kHd.c_str(),
     "-c:v libx264 -preset ultrafast -profile:v high -pix_fmt yuv420p -flags +ildct+ilme "
     "-x264-params interlaced=1:tff=1",
     EKind::H264},
    {"H264Progressive576WithSar", kPal.c_str(),
     "-vf setsar=12/11 -c:v libx264 -preset ultrafast -profile:v main -pix_fmt yuv420p", EKind::H264},
    {"H264Interlaced576WithExtendedSar", kPal.c_str(),
     "-vf setsar=64/45 -c:v libx264 -preset ultrafast -pix_fmt yuv420p -flags +ildct+ilme "
     "-x264-params interlaced=1:bff=1",
     EKind::H264},
    {"Mp2At48Stereo", kTone48.c_str(), "-ac 2 -c:a mp2 -b:a 192k", EKind::MpegAudio},
    {"Mp2At48Mono", kTone48.c_str(), "-ac 1 -c:a mp2 -b:a 96k", EKind::MpegAudio},
    {"Mp2At44Stereo", kTone44.c_str(), "-ac 2 -c:a mp2 -b:a 128k", EKind::MpegAudio},
    {"Mp2At24Mono", kTone24.c_str(), "-ac 1 -c:a mp2 -b:a 64k", EKind::MpegAudio},
    {"Mp2At24Stereo", kTone24.c_str(), "-ac 2 -c:a mp2 -b:a 128k", EKind::MpegAudio},
    {"Ac3Stereo", kTone48.c_str(), "-ac 2 -c:a ac3 -b:a 192k", EKind::Ac3},
    {"Ac3FivePointOne", kTone48.c_str(), "-ac 6 -c:a ac3 -b:a 384k", EKind::Ac3},
    {"Ac3FivePointOneDvb", kTone48.c_str(), "-ac 6 -c:a ac3 -b:a 448k -mpegts_flags system_b", EKind::Ac3},
    {"Eac3Stereo", kTone48.c_str(), "-ac 2 -c:a eac3 -b:a 192k", EKind::Ac3},
    {"Eac3FivePointOneDvb", kTone48.c_str(), "-ac 6 -c:a eac3 -b:a 384k -mpegts_flags system_b", EKind::Ac3},
    {"AacAdts", kTone48.c_str(), "-ac 2 -c:a aac -b:a 128k", EKind::Adts},
    {"AacLatm", kTone48.c_str(), "-ac 2 -c:a aac -b:a 128k -mpegts_flags latm", EKind::Latm},
};

// ---- reading ffprobe's report ----

double Fraction(const std::string& text)
{
    // Rates come as a quotient or as a plain number: 30000/1001 gives about 29.97, while 25 has no
    // slash, so substr takes the whole text and the denominator is 1. 0/0 gives 0 instead of a
    // division by zero.
    const size_t slash = text.find('/');
    const double numerator = std::stod(text.substr(0, slash));
    const double denominator = slash == std::string::npos ? 1.0 : std::stod(text.substr(slash + 1));
    return denominator == 0.0 ? 0.0 : numerator / denominator;
}

std::string Ratio(int64_t a, int64_t b)
{
    const int64_t divisor = std::gcd(a, b);
    if (divisor == 0)
        return "0:0";
    return std::to_string(a / divisor) + ":" + std::to_string(b / divisor);
}

int64_t Number(const Json::Value& stream, const char* key)
{
    // ffprobe writes some numbers as JSON strings and others as numbers, so both are read. Base 0
    // lets stoll go by the prefix: 0x100 gives 256 and 48000 stays decimal. A missing key reads as
    // null and gives 0.
    const Json::Value& value = stream[key];
    return value.isString() ? std::stoll(value.asString(), nullptr, 0) : value.asInt64();
}

// ffprobe's profile names for the profile numbers the analysis reports.
int H264ProfileIdc(const std::string& name)
{
    // Both baseline names share 66, as the constrained form differs by a constraint flag and not
    // by profile_idc. A name without an entry gives -1, which is no profile number.
    static const std::map<std::string, int> kNames = {{"Baseline", 66},   {"Constrained Baseline", 66},
                                                      {"Main", 77},       {"Extended", 88},
                                                      {"High", 100},      {"High 10", 110},
                                                      {"High 4:2:2", 122}, {"High 4:4:4 Predictive", 244}};
    const auto found = kNames.find(name);
    return found == kNames.end() ? -1 : found->second;
}

int Mpeg2Profile(const std::string& name)
{
    static const std::map<std::string, int> kNames = {{"4:2:2", 0}, {"High", 1}, {"Spatially Scalable", 2},
                                                      {"SNR Scalable", 3}, {"Main", 4}, {"Simple", 5}};
    const auto found = kNames.find(name);
    return found == kNames.end() ? -1 : found->second;
}

int AacObjectType(const std::string& name)
{
    static const std::map<std::string, int> kNames = {{"Main", 1}, {"LC", 2}, {"SSR", 3}, {"LTP", 4},
                                                      {"HE-AAC", 5}, {"HE-AACv2", 29}};
    const auto found = kNames.find(name);
    return found == kNames.end() ? -1 : found->second;
}

std::string H264Sar(const CVideoEsInfo& info)
{
    static const int kSars[14][2] = {{0, 0},   {1, 1},   {12, 11}, {10, 11}, {16, 11}, {40, 33}, {24, 11},
                                     {20, 11}, {32, 11}, {80, 33}, {18, 11}, {15, 11}, {64, 33}, {160, 99}};
    // 255 means that the stream carries the width and height of the sample itself: 64 and 45 give
    // 64:45.
    if (info.aspectRatioIdc == 255)
        return Ratio(info.sarWidth, info.sarHeight);
    if (info.aspectRatioIdc > 0 && info.aspectRatioIdc < 14)
        return Ratio(kSars[info.aspectRatioIdc][0], kSars[info.aspectRatioIdc][1]);
    return "0:1";  // what ffprobe shows for an unknown aspect
}

std::string Mpeg2DisplayAspect(const CVideoEsInfo& info)
{
    // mpeg2Aspect is the display aspect times 100, cut to a whole number, so 16:9 is 177. 100
    // stands for square samples, where the display aspect follows from the picture size. The
    // question mark equals no aspect of ffprobe and makes the comparison fail.
    switch (info.mpeg2Aspect) {
    case 100: return Ratio(info.width, info.height);
    case 133: return "4:3";
    case 177: return "16:9";
    case 221: return "221:100";
    default: return "?";
    }
}

// ---- the material ----

struct CProbed {
    Json::Value stream;  // ffprobe's only stream
    CEsTestAnalysers analysers;
    int pid = -1;
};

class EsAgainstFfprobe : public ::testing::TestWithParam<CProbeCase> {
protected:
    // Encodes the row's stream, then fills probed from two independent readings of the same file,
    // ffprobe's and the analysis'. The ASSERT macros return from this function only, so the caller
    // has to check for fatal failures before it uses probed.
    void Make(const CProbeCase& c, CProbed& probed)
    {
        const std::string path = m_folder.Path() + "/" + c.name + ".ts";
        bool ok = false;
        // -t 1 stands after the input and so limits the output to one second; the lavfi sources
        // would otherwise never end. 2>&1 puts ffmpeg's error text into the failure message.
        const std::string made = psitest::RunCommand(
            std::string("ffmpeg -v error -y ") + c.input + " -t 1 " + c.options + " '" + path + "' 2>&1", &ok);
        ASSERT_TRUE(ok) << made;
        const std::string report =
            psitest::RunCommand("ffprobe -v error -show_streams -of json '" + path + "'", &ok);
        ASSERT_TRUE(ok) << report;
        Json::Value root;
        std::istringstream in(report);
        ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &root, nullptr));
        ASSERT_EQ(root["streams"].size(), 1u);
        probed.stream = root["streams"][0];
        estest::RunThroughInput(psitest::ReadBytes(path), probed.analysers);
        // OnSectionComplete lists a PID once however often the PMT repeats, so one stream gives
        // exactly one entry.
        ASSERT_EQ(probed.analysers.m_streamPids.size(), 1u);
        probed.pid = probed.analysers.m_streamPids[0];
        // ffprobe gives the PID as the stream's id, a hexadecimal string; the mask keeps the 13
        // bits of a PID.
        ASSERT_EQ(probed.pid, static_cast<int>(Number(probed.stream, "id") & 0x1FFF));
    }

    psitest::CTempFolder m_folder;
};

void ExpectVideo(const CProbed& probed, EKind kind)
{
    const Json::Value& s = probed.stream;
    CVideoEsInfo info;
    ASSERT_TRUE(probed.analysers.m_es.VideoInfo(probed.pid, info));
    EXPECT_EQ(info.width, s["width"].asInt());
    EXPECT_EQ(info.height, s["height"].asInt());
    EXPECT_NEAR(info.frameRate, Fraction(s["r_frame_rate"].asString()), 1e-6);
    EXPECT_EQ(info.levelIdc, s["level"].asInt());
    EXPECT_EQ(info.progressive != 0, s["field_order"].asString() == "progressive");
    if (kind == EKind::H264) {
        EXPECT_EQ(info.profileIdc, H264ProfileIdc(s["profile"].asString()));
        EXPECT_EQ(H264Sar(info), s["sample_aspect_ratio"].asString());
        // chroma_format_idc is carried from the High profiles on; below it is 4:2:0 implied
        static const std::map<std::string, int> kChroma = {{"gray", 0}, {"yuv420p", 1}, {"yuv422p", 2},
                                                           {"yuv444p", 3}};
        // A Main profile row, 77, expects -1 without a look at pix_fmt. at() throws on a pixel
        // format missing from the map, which fails the test.
        EXPECT_EQ(info.chromaFormatIdc, info.profileIdc >= 100 ? kChroma.at(s["pix_fmt"].asString()) : -1);
        return;
    }
    EXPECT_EQ(info.profileIdc, Mpeg2Profile(s["profile"].asString()));
    EXPECT_EQ(Mpeg2DisplayAspect(info), s["display_aspect_ratio"].asString());
    EXPECT_EQ(info.chromaFormatIdc, 1);
    ASSERT_TRUE(s.isMember("bit_rate"));
    EXPECT_EQ(info.bitRate, Number(s, "bit_rate"));
}

void ExpectAudio(const CProbed& probed, EKind kind)
{
    const Json::Value& s = probed.stream;
    CAudioEsInfo info;
    ASSERT_TRUE(probed.analysers.m_es.AudioInfo(probed.pid, info));
    const int64_t sampleRate = Number(s, "sample_rate");
    const int channels = s["channels"].asInt();
    switch (kind) {
    case EKind::MpegAudio:
        ASSERT_TRUE(info.mpegValid);
        EXPECT_EQ(info.mpeg.sampleRate, sampleRate);
        EXPECT_EQ(info.mpeg.channels, channels);
        EXPECT_EQ(info.mpeg.bitRate, Number(s, "bit_rate"));
        EXPECT_EQ(info.mpeg.layerField, 2);  // Layer II
        break;
    case EKind::Ac3:
        ASSERT_TRUE(info.ac3Valid);
        EXPECT_EQ(info.ac3.enhanced != 0, s["codec_name"].asString() == "eac3");
        EXPECT_EQ(info.ac3.sampleRate, sampleRate);
        EXPECT_EQ(info.ac3.channels, channels);
        EXPECT_EQ(info.ac3.bitRateKbps * 1000, Number(s, "bit_rate"));
        break;
    case EKind::Adts:
        ASSERT_TRUE(info.adtsValid);
        EXPECT_EQ(info.aac.sampleRate, sampleRate);
        EXPECT_EQ(info.aac.channels, channels);
        // ADTS stores the object type less one in two bits: LC is 1 here and 2 in AacObjectType.
        EXPECT_EQ(info.aac.profile + 1, AacObjectType(s["profile"].asString()));
        break;
    case EKind::Latm:
        ASSERT_TRUE(info.latmValid);
        EXPECT_EQ(info.aac.sampleRate, sampleRate);
        EXPECT_EQ(info.aac.channels, channels);
        EXPECT_EQ(info.aac.audioObjectType, AacObjectType(s["profile"].asString()));
        break;
    default:
        FAIL() << "not an audio row";
    }
}

TEST_P(EsAgainstFfprobe, EveryValueEqualsFfprobes)
{
    const CProbeCase& c = GetParam();
    SCOPED_TRACE(c.name);
    CProbed probed;
    // Stops the test if Make failed, because the checks need a valid pid and stream.
    ASSERT_NO_FATAL_FAILURE(Make(c, probed));
    if (c.kind == EKind::Mpeg2 || c.kind == EKind::H264)
        ExpectVideo(probed, c.kind);
    else
        ExpectAudio(probed, c.kind);
}

INSTANTIATE_TEST_SUITE_P(Streams, EsAgainstFfprobe, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CProbeCase>& info) { return info.param.name; });

}  // namespace
