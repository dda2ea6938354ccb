// End to end: an ffmpeg stream with teletext subtitle pages that libzvbi's
// multiplexer built, read by an input object in real time and handed to an
// output with a subtitle processor and the project's "File Output" plug-in.
// What the output wrote is judged by tools no one here wrote: ffprobe finds the
// announced DVB subtitle and teletext streams with their language, libavcodec's
// dvbsub decoder decodes the display sets at the expected times with text
// pixels on the expected rows, and libzvbi (ffmpeg's libzvbi_teletextdec)
// reads the re-inserted teletext back as the original text.
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
}

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <windows.h>

#include "FontTestSupport.h"
#include "PluginTestSupport.h"
#include "SubtitleTestSupport.h"
#include "core/AppSettings.h"
#include "engine/DVBOutputContainer.h"
#include "engine/TSInputContainer.h"
#include "platform/base/ProgramClock.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testkit/WindowThread.h"
#include "processors/SubtitleProcessor.h"
#include "processors/TeletextClearPes.h"
#include "processors/TsPacketizer.h"

namespace subtitle_end_to_end_test {

using namespace plugintest;

namespace {

constexpr int kInputId = 4;
constexpr int kPmtPid = 0x1000;  // ffmpeg's defaults
constexpr int kVideoPid = 0x100;
constexpr int kTeletextPid = 0x105;
constexpr int kSubtitlePid = 0x301;
constexpr int kTeletextOutPid = 0x401;
constexpr int kOffsetMs = 500;
constexpr int kClearMs = 120;
constexpr int kRowHeight = 576 / 25;
constexpr double kSeconds = 4.0;
constexpr size_t kWideRowCharacters = 38;

struct CPlannedPage {
    double at;  // seconds into the stream
    CPageRows rows;
    std::string text;
};

std::string RunCapture(const std::string& command)
{
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return out;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        out.append(buffer, n);
    return out;
}

uint64_t PcrTicks(const BYTE* packet)
{
    const uint64_t base = (uint64_t(packet[6]) << 25) | (uint64_t(packet[7]) << 17) | (uint64_t(packet[8]) << 9) |
                          (uint64_t(packet[9]) << 1) | (packet[10] >> 7);
    return base;
}

bool HasPcr(const BYTE* packet)
{
    return (packet[3] & 0x20) != 0 && packet[4] >= 7 && (packet[5] & 0x10) != 0;
}

int Pid(const BYTE* packet)
{
    return ((packet[1] & 0x1F) << 8) | packet[2];
}

// Teletext packets of a page, stamped with `pts`, on kTeletextPid.
std::vector<BYTE> StampedPageTs(const CPageRows& page, uint64_t pts, BYTE& counter)
{
    std::vector<BYTE> ts;
    auto pesPackets = MultiplexPes(PagePackets(page));
    // One more PES behind the page: a reader handles a PES when the next one starts.
    for (const auto& flush : MultiplexPes(PagePackets(CPageRows{}, 0x899)))
        pesPackets.push_back(flush);
    for (std::vector<uint8_t> pes : pesPackets) {
        if (pes.size() > 13 && (pes[7] & 0x80) != 0)
            WritePesPtsField(&pes[9], pts);
        std::vector<BYTE> out(PesPacketCount(pes.size()) * kTsPacketSize);
        const size_t n = PesToTsPackets(kTeletextPid, pes.data(), pes.size(), out.data(), out.size(), counter);
        ts.insert(ts.end(), out.begin(), out.begin() + long(n));
    }
    return ts;
}

struct CDecodedSubtitle {
    int64_t ptsMs = 0;
    int rects = 0;
    int top = 0, bottom = 0;   // rows of the first rect
    int textPixels = 0;        // opaque pixels of a yellow-ish colour
};

// Demuxes the file with libavformat and decodes every packet of its first
// stream of `codecId` with `decoder`; `onSubtitle` sees each decoded subtitle.
// The stream's language tag lands in `language`.
void DecodeSubtitleStream(const std::string& path, AVCodecID codecId, const AVCodec* decoder,
                          const std::vector<std::pair<const char*, const char*>>& decoderOptions,
                          std::string& language,
                          const std::function<void(const AVSubtitle&, int64_t ptsMs)>& onSubtitle)
{
    AVFormatContext* format = nullptr;
    if (decoder == nullptr || avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
        return;
    avformat_find_stream_info(format, nullptr);
    int index = -1;
    for (unsigned i = 0; i < format->nb_streams && index < 0; ++i) {
        if (format->streams[i]->codecpar->codec_id == codecId)
            index = int(i);
    }
    if (index < 0) {
        avformat_close_input(&format);
        return;
    }
    AVStream* stream = format->streams[index];
    if (const AVDictionaryEntry* tag = av_dict_get(stream->metadata, "language", nullptr, 0))
        language = tag->value;
    AVCodecContext* context = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(context, stream->codecpar);
    AVDictionary* options = nullptr;
    for (const auto& [key, value] : decoderOptions)
        av_dict_set(&options, key, value, 0);
    avcodec_open2(context, decoder, &options);
    av_dict_free(&options);
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(format, packet) >= 0) {
        AVSubtitle subtitle{};
        int got = 0;
        if (packet->stream_index == index && avcodec_decode_subtitle2(context, &subtitle, &got, packet) >= 0 && got) {
            onSubtitle(subtitle, av_rescale_q(packet->pts, stream->time_base, AVRational{1, 1000}));
            avsubtitle_free(&subtitle);
        }
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&format);
}

int YellowTextPixels(const AVSubtitleRect& r)
{
    const auto* palette = reinterpret_cast<const uint32_t*>(r.data[1]);
    int count = 0;
    for (int y = 0; y < r.h; ++y) {
        for (int x = 0; x < r.w; ++x) {
            const uint32_t argb = palette[r.data[0][y * r.linesize[0] + x]];
            const int a = int(argb >> 24), red = int((argb >> 16) & 0xFF);
            const int green = int((argb >> 8) & 0xFF), blue = int(argb & 0xFF);
            count += a > 200 && red > 150 && green > 150 && blue < 100 ? 1 : 0;
        }
    }
    return count;
}

std::vector<CDecodedSubtitle> DecodeDvbSubtitles(const std::string& path, std::string& language)
{
    std::vector<CDecodedSubtitle> decoded;
    DecodeSubtitleStream(path, AV_CODEC_ID_DVB_SUBTITLE, avcodec_find_decoder(AV_CODEC_ID_DVB_SUBTITLE), {},
                         language, [&](const AVSubtitle& subtitle, int64_t ptsMs) {
                             CDecodedSubtitle d;
                             d.ptsMs = ptsMs;
                             d.rects = int(subtitle.num_rects);
                             if (subtitle.num_rects > 0) {
                                 const AVSubtitleRect& r = *subtitle.rects[0];
                                 d.top = r.y;
                                 d.bottom = r.y + r.h;
                                 d.textPixels = YellowTextPixels(r);
                             }
                             decoded.push_back(d);
                         });
    return decoded;
}

// The text libzvbi decodes from the teletext stream of the file.
std::string DecodeTeletextText(const std::string& path)
{
    std::string text;
    std::string language;
    DecodeSubtitleStream(path, AV_CODEC_ID_DVB_TELETEXT, avcodec_find_decoder_by_name("libzvbi_teletextdec"),
                         {{"txt_page", "888"}, {"txt_format", "text"}},
                         language, [&](const AVSubtitle& subtitle, int64_t) {
                             for (unsigned i = 0; i < subtitle.num_rects; ++i) {
                                 const AVSubtitleRect* r = subtitle.rects[i];
                                 if (r->text != nullptr)
                                     text += std::string(r->text) + "\n";
                                 if (r->ass != nullptr)
                                     text += std::string(r->ass) + "\n";
                             }
                         });
    return text;
}

class SubtitleEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Packets are fed at the pace of their PCRs in program time.
        marlevo::base::UseProgramTime();
        av_log_set_level(AV_LOG_ERROR);
        SetCommonFilesDir(ProjectPluginRoot());
        m_manager = std::make_unique<CPluginManager>();
        m_manager->ScanInputPlugins();
        m_outputRecord = m_manager->FindOutputPlugin("File Output");
        ASSERT_NE(m_outputRecord, nullptr);
        const std::string video = m_folder.File("video.ts");
        const std::string command = "ffmpeg -v error -nostdin -y -f lavfi -i testsrc=size=720x576:rate=25 -t " +
                                    std::to_string(kSeconds) + " -c:v mpeg2video -b:v 1M -f mpegts '" + video + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << "ffmpeg made no stream";
        m_stream = ReadFileBytes(video);
        m_stream.resize(m_stream.size() / kTsPacketSize * kTsPacketSize);
        ASSERT_GT(m_stream.size(), 100 * kTsPacketSize);
    }
    void TearDown() override
    {
        m_manager.reset();
        CRegistryStore::Instance().Reset();
        marlevo::base::EndProgramTime();
    }

    // The ffmpeg stream with each page inserted behind the first PCR at or after its time;
    // `pageTimes` receives the PCR (ms) at each insertion.
    std::vector<BYTE> WithTeletext(const std::vector<CPlannedPage>& pages, std::vector<int64_t>& pageTimes)
    {
        std::vector<BYTE> out;
        BYTE counter = 0;
        int64_t firstPcr = -1;
        size_t next = 0;
        for (size_t at = 0; at + kTsPacketSize <= m_stream.size(); at += kTsPacketSize) {
            const BYTE* packet = &m_stream[at];
            out.insert(out.end(), packet, packet + kTsPacketSize);
            if (Pid(packet) != kVideoPid || !HasPcr(packet))
                continue;
            const auto pcr = int64_t(PcrTicks(packet));
            if (firstPcr < 0)
                firstPcr = pcr;
            if (next < pages.size() && pcr - firstPcr >= int64_t(pages[next].at * 90000)) {
                const auto ts = StampedPageTs(pages[next].rows, uint64_t(pcr), counter);
                out.insert(out.end(), ts.begin(), ts.end());
                pageTimes.push_back(pcr / 90);
                ++next;
            }
        }
        return out;
    }

    // Plays the stream through an input into the output at the pace of its PCRs.
    void Play(const std::vector<BYTE>& stream, CDVBOutputContainer& output, SubtitleProcessor& processor)
    {
        CTSInputContainer input(m_window.Window(), "teletext source");
        input.m_id = kInputId;
        processor.SetInputLookup([&input](int id) { return id == kInputId ? &input : nullptr; });
        output.m_sourceInputId = kInputId;
        SetText(output.m_parameters.szLastTSFile, m_folder.File("out.ts"));
        ASSERT_EQ(output.Start(m_window.Window(), m_outputRecord), 1);
        ASSERT_TRUE(input.AttachOutput(&output));
        const auto start = marlevo::base::ProgramClock::now();
        int64_t firstPcr = -1;
        for (size_t at = 0; at + kTsPacketSize <= stream.size(); at += kTsPacketSize) {
            const BYTE* packet = &stream[at];
            if (Pid(packet) == kVideoPid && HasPcr(packet)) {
                const auto pcr = int64_t(PcrTicks(packet));
                if (firstPcr < 0)
                    firstPcr = pcr;
                marlevo::base::SleepUntil(start + std::chrono::microseconds((pcr - firstPcr) * 100 / 9));
            }
            input.AnalysePacket(packet, int(kTsPacketSize));
        }
        marlevo::base::SleepFor(std::chrono::milliseconds(800));  // the pump drains the rings
        output.Stop();
    }

    // The subtitle processor of the tests on `output`: teletext page 888 to DVB
    // subtitles in German, with the teletext re-inserted.
    SubtitleProcessor& AddSubtitleProcessor(CDVBOutputContainer& output)
    {
        auto owned = std::make_unique<SubtitleProcessor>();
        SubtitleProcessor& processor = *owned;
        processor.m_inputPmtPid = kPmtPid;
        processor.SetApplicationFolder(m_fonts.ApplicationFolder());
        auto item = std::make_unique<CSubProcessor>();
        item->m_inputReaderId = kInputId;
        item->m_inputPid = kTeletextPid;
        item->m_outputPid = kSubtitlePid;
        item->m_languageCode = "deu";
        item->m_ptsOffsetMs = kOffsetMs;
        item->m_fontFile = "Arial.ttf";
        item->m_outputTeletext = true;
        item->m_teletextOutputPid = kTeletextOutPid;
        item->m_outputSubtitleDescriptor = true;
        processor.Items().push_back(std::move(item));
        output.AddProcessor(std::move(owned));
        AppSettings().m_subMinimalClearTime = kClearMs;
        return processor;
    }

    // Each display set is whole at the decoder before it is due: the PCR before
    // its last packet lies before its PTS. Returns the sets seen.
    static int ExpectDisplaySetsInTime(const std::vector<BYTE>& written, std::vector<int64_t>* ptsMs = nullptr)
    {
        int64_t lastPcr = -1;
        int64_t pts = -1;
        int64_t pcrAtLastPacket = -1;
        int sets = 0;
        const auto finish = [&] {
            if (pts < 0 || pcrAtLastPacket < 0)
                return;
            EXPECT_GT(pts, pcrAtLastPacket) << "display set " << sets << " is complete only after its time, by "
                                            << (pcrAtLastPacket - pts) / 90 << " ms";
        };
        for (size_t at = 0; at + kTsPacketSize <= written.size(); at += kTsPacketSize) {
            const BYTE* packet = &written[at];
            if (Pid(packet) == kVideoPid && HasPcr(packet))
                lastPcr = int64_t(PcrTicks(packet));
            if (Pid(packet) != kSubtitlePid || (packet[3] & 0x10) == 0)
                continue;
            if ((packet[1] & 0x40) != 0) {
                finish();
                const size_t offset = (packet[3] & 0x20) != 0 ? 5 + size_t(packet[4]) : 4;
                pts = int64_t(ReadPesPtsField(packet + offset + 9));
                if (ptsMs != nullptr)
                    ptsMs->push_back(pts / 90);
                ++sets;
            }
            pcrAtLastPacket = lastPcr;
        }
        finish();
        return sets;
    }

    CTempFolder m_folder;
    CFontFolder m_fonts{"Arial.ttf"};
    marlevo::testkit::WindowThread m_window{&DefWindowProcA};
    std::unique_ptr<CPluginManager> m_manager;
    const COutputPluginRecord* m_outputRecord = nullptr;
    std::vector<BYTE> m_stream;
};

TEST_F(SubtitleEndToEnd, TeletextPagesBecomeAnnouncedDvbSubtitlesAndReinsertedTeletext)
{
    std::vector<uint8_t> yellow = {0x03};
    const std::string first = "Hello Marlevo";
    yellow.insert(yellow.end(), first.begin(), first.end());
    const std::vector<CPlannedPage> pages = {
        {1.0, CPageRows{{{22, yellow}}}, first},
        {2.5, CPageRows{{{20, Chars("Second page")}, {22, Chars("two rows")}}}, "Second page"},
    };
    std::vector<int64_t> pageTimes;
    const std::vector<BYTE> stream = WithTeletext(pages, pageTimes);
    ASSERT_EQ(pageTimes.size(), pages.size());

    CDVBOutputContainer output("subtitled", 1);
    Play(stream, output, AddSubtitleProcessor(output));

    const std::string path = m_folder.File("out.ts");
    const std::vector<BYTE> written = ReadFileBytes(path);
    ASSERT_GT(written.size(), stream.size() / 2);

    // ffprobe: both new streams announced, with their language.
    const std::string probe = RunCapture("ffprobe -v error -show_entries stream=codec_name,id:stream_tags=language "
                                        "-of compact '" + path + "'");
    EXPECT_NE(probe.find("codec_name=dvb_subtitle|id=0x301|tag:language=deu"), std::string::npos) << probe;
    EXPECT_NE(probe.find("codec_name=dvb_teletext|id=0x401|tag:language=deu"), std::string::npos) << probe;

    EXPECT_EQ(ExpectDisplaySetsInTime(written), 4) << "clear and page, twice";

    // libavcodec's dvbsub decoder: each page at its expected time, text pixels in its rows.
    std::string language;
    const auto decoded = DecodeDvbSubtitles(path, language);
    EXPECT_EQ(language, "deu");
    std::vector<CDecodedSubtitle> shown;
    for (const CDecodedSubtitle& d : decoded) {
        if (d.rects > 0)
            shown.push_back(d);
    }
    ASSERT_EQ(shown.size(), 2u) << decoded.size() << " display sets decoded";
    const int64_t tolerance = 60;  // one PCR interval of the source and the ms rounding of the clock
    EXPECT_NEAR(shown[0].ptsMs, pageTimes[0] + kOffsetMs + kClearMs, tolerance);
    EXPECT_NEAR(shown[1].ptsMs, pageTimes[1] + kOffsetMs + kClearMs, tolerance);
    EXPECT_GE(shown[0].top, 22 * kRowHeight - kRowHeight);
    EXPECT_LE(shown[0].bottom, 576);
    EXPECT_GT(shown[0].textPixels, 50) << "yellow text pixels in the first page";
    EXPECT_GE(shown[1].top, 20 * kRowHeight - kRowHeight);

    // libzvbi reads the re-inserted teletext back.
    const std::string text = DecodeTeletextText(path);
    EXPECT_NE(text.find(first), std::string::npos) << text;
    EXPECT_NE(text.find("Second page"), std::string::npos) << text;
}

// A page that updates word by word, three times a second, in four rows: the
// display sets follow each other closely, and every one must still be whole
// at the decoder before its time and decode.
TEST_F(SubtitleEndToEnd, FastUpdatingPageEverySetDecodesInTime)
{
    const std::vector<std::string> words = {"Jeder", "Satz", "kommt", "vor", "seiner", "Zeit", "an"};
    std::vector<CPlannedPage> pages;
    std::string line;
    for (size_t i = 0; i < words.size(); ++i) {
        line += (line.empty() ? "" : " ") + words[i];
        // Yellow text (which the decoded images are checked for), the line padded to the
        // page's width, in six rows: display sets of several kilobytes.
        std::vector<uint8_t> yellow = {0x03};
        yellow.insert(yellow.end(), line.begin(), line.end());
        yellow.resize(kWideRowCharacters, '#');
        pages.push_back({0.8 + 0.33 * double(i),
                         CPageRows{{{13, yellow}, {15, yellow}, {17, yellow}, {19, yellow}, {21, yellow}, {23, yellow}}},
                         line});
    }
    std::vector<int64_t> pageTimes;
    const std::vector<BYTE> stream = WithTeletext(pages, pageTimes);
    ASSERT_EQ(pageTimes.size(), pages.size());
    CDVBOutputContainer output("fast", 1);
    Play(stream, output, AddSubtitleProcessor(output));

    const std::string path = m_folder.File("out.ts");
    const std::vector<BYTE> written = ReadFileBytes(path);
    std::vector<int64_t> sentMs;
    ExpectDisplaySetsInTime(written, &sentMs);
    int64_t lastPcrMs = 0;
    for (size_t at = 0; at + kTsPacketSize <= written.size(); at += kTsPacketSize)
        if (Pid(&written[at]) == kVideoPid && HasPcr(&written[at]))
            lastPcrMs = int64_t(PcrTicks(&written[at])) / 90;
    // The processor shows each page for its minimum time, so updates that come
    // faster are merged and scheduled behind each other; every set due while
    // the stream still runs must decode at its time, a page with its text.
    std::string language;
    const std::vector<CDecodedSubtitle> decoded = DecodeDvbSubtitles(path, language);
    int due = 0;
    for (int64_t ms : sentMs) {
        if (ms > lastPcrMs)
            continue;
        ++due;
        const auto found = std::find_if(decoded.begin(), decoded.end(),
                                        [&](const CDecodedSubtitle& d) { return std::llabs(d.ptsMs - ms) <= 1; });
        ASSERT_NE(found, decoded.end()) << "the display set due at " << ms << " ms decodes";
        if (found->rects > 0) {
            EXPECT_GT(found->textPixels, 0) << "the page at " << ms << " ms shows its text";
        }
    }
    EXPECT_GE(due, 4) << "the page and its updates came while the stream ran";
}

}  // namespace

}  // namespace subtitle_end_to_end_test
