// Display sets from our encoder, wrapped in PES and TS packets by our
// packetizers behind our own PAT and PMT, demuxed and decoded by libavformat's
// MPEG-TS reader and libavcodec's DVB subtitle decoder. What they decode must
// be exactly what we encoded: region positions, sizes, pixel values, alphas.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
}

#include "processors/DvbSubtitleEncoder.h"
#include "processors/PsiSection.h"
#include "processors/PsiTables.h"
#include "processors/TsPacketizer.h"

namespace {

// Sends display sets through a complete transport stream and compares what libavcodec decodes with
// the source regions. The fixture's Start sets up the encoder and a CSubtitleTsWriter, Send
// encodes a region list into the stream and notes which regions should be visible, and
// DecodeAndCompare saves the file, decodes it and checks each region. Regions are noted by
// pointer, so they and their CLUTs must stay alive and unchanged until the comparison. Decoder
// messages collect in a global list during the test, and TearDown fails on those that were not
// declared tolerable.
constexpr WORD kPmtPid = 0x0100;
constexpr WORD kSubtitlePid = 0x0200;
constexpr WORD kProgram = 1;
// This id goes into the PMT's subtitling descriptor and into the encoder's segments. The decoder
// selects segments by page id, so the two must agree.
constexpr DWORD kPageId = 0x0007;

struct CDecodedRect {
    int x = 0, y = 0, w = 0, h = 0;
    std::vector<BYTE> pixels;
    std::vector<uint32_t> palette;  // ARGB
};
using CDecodedSet = std::vector<CDecodedRect>;

// Global because the log callback is a plain function and has no access to the fixture.
std::vector<std::string> g_decoderComplaints;

void CollectAvLog(void*, int level, const char* format, va_list args)
{
    // libav levels grow as messages get less important, so this keeps warnings and errors and
    // drops information and debug output.
    if (level > AV_LOG_WARNING)
        return;
    // Longer messages are cut to 511 characters, so a text to be tolerated has to appear before
    // that.
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    g_decoderComplaints.emplace_back(text);
}

// Writes our own PSI and the display sets as one PES each into a TS file.
class CSubtitleTsWriter {
public:
    // The tables are written at once, so the stream opens with PAT and PMT before the first
    // subtitle packet.
    explicit CSubtitleTsWriter(bool highDefinition) : m_highDefinition(highDefinition) { WritePsi(); }

    void AddDisplaySet(const BYTE* field, size_t length, uint64_t pts)
    {
        // The PES length counts the bytes behind its own field: three flag and length bytes, five
        // for the PTS, and the data, hence length + 8. This has to fit 16 bits, so the data may
        // have at most 65527 bytes.
        std::vector<BYTE> pes = {0x00, 0x00, 0x01, 0xBD, BYTE((length + 8) >> 8), BYTE((length + 8) & 0xFF),
                                 0x84, 0x80, 0x05};
        // The 33-bit PTS is split into 3, 15 and 15 bits, each part closed by a marker bit of 1.
        // The first display set's 90000 becomes 21 00 05 BF 21.
        pes.push_back(BYTE(0x21 | ((pts >> 29) & 0x0E)));
        pes.push_back(BYTE(pts >> 22));
        pes.push_back(BYTE(0x01 | ((pts >> 14) & 0xFE)));
        pes.push_back(BYTE(pts >> 7));
        pes.push_back(BYTE(0x01 | ((pts << 1) & 0xFE)));
        pes.insert(pes.end(), field, field + length);
        std::vector<BYTE> packets(PesPacketCount(pes.size()) * kTsPacketSize);
        const size_t written =
            PesToTsPackets(kSubtitlePid, pes.data(), pes.size(), packets.data(), packets.size(), m_subtitleCounter);
        // The buffer was sized by PesPacketCount, so a different number of bytes means that count
        // and packetizer disagree.
        ASSERT_EQ(written, packets.size());
        m_stream.insert(m_stream.end(), packets.begin(), packets.end());
        WritePsi();  // repeat tables as a head-end would
    }

    std::string Save() const
    {
        // The test's name is part of the file name, so tests that run at the same time do not
        // overwrite each other's stream.
        const std::string path = testing::TempDir() + "/marlevo_dvbsub_" +
                                 testing::UnitTest::GetInstance()->current_test_info()->name() + ".ts";
        FILE* file = std::fopen(path.c_str(), "wb");
        EXPECT_NE(file, nullptr);
        if (file) {
            std::fwrite(m_stream.data(), 1, m_stream.size(), file);
            std::fclose(file);
        }
        return path;
    }

private:
    void WritePsi()
    {
        auto pat = std::make_unique<CPsiSection>();
        pat->StartLong(0x00, 0x0001, 0, true, 0);
        // One program entry: the program number, then the PMT's PID with its three reserved bits
        // set. 0x0100 becomes E1 00.
        const BYTE entry[4] = {0x00, BYTE(kProgram), BYTE(0xE0 | (kPmtPid >> 8)), BYTE(kPmtPid & 0xFF)};
        pat->Append(entry, sizeof entry);
        pat->Finalize();
        AppendSections(pat.get(), 0x0000, m_patCounter);

        psi::CPmtTable pmt;
        pmt.programNumber = kProgram;
        // PID 0x1FFF says that the program has no PCR; this stream carries none.
        pmt.pcrPid = 0x1FFF;
        pmt.streams.resize(1);
        pmt.streams[0].streamType = 0x06;
        pmt.streams[0].elementaryPid = kSubtitlePid;
        // Language, subtitling type, then the composition and the ancillary page id. Both name the
        // same page, since no segments are shared between services.
        const BYTE subtitling[8] = {'e', 'n', 'g', BYTE(m_highDefinition ? 0x14 : 0x10),
                                    BYTE(kPageId >> 8), BYTE(kPageId & 0xFF), BYTE(kPageId >> 8), BYTE(kPageId & 0xFF)};
        pmt.streams[0].descriptors = NewPsiDescriptor(0x59, sizeof subtitling, subtitling);
        auto sections = BuildPmtSections(pmt);
        AppendSections(sections.get(), kPmtPid, m_pmtCounter);
    }

    void AppendSections(const CPsiSection* first, WORD pid, BYTE& counter)
    {
        // The template is the packet header with the next continuity counter in its last byte.
        // SectionsToTsPackets moves that counter on, and its low four bits are kept for the next
        // call on this PID.
        BYTE tmpl[kTsPacketSize] = {0x47, BYTE(pid >> 8), BYTE(pid & 0xFF), counter};
        std::vector<BYTE> packets(8 * kTsPacketSize);
        const size_t written = SectionsToTsPackets(tmpl, first, packets.data(), packets.size());
        counter = tmpl[3] & 0x0F;
        m_stream.insert(m_stream.end(), packets.begin(), packets.begin() + written);
    }

    bool m_highDefinition;
    std::vector<BYTE> m_stream;
    // Continuity is counted per PID, so PAT, PMT and subtitles each have a counter that lasts
    // across calls.
    BYTE m_patCounter = 0;
    BYTE m_pmtCounter = 0;
    BYTE m_subtitleCounter = 0;
};

// Demuxes and decodes every subtitle of a TS file with libavformat/libavcodec.
std::vector<CDecodedSet> DecodeWithLibav(const std::string& path)
{
    std::vector<CDecodedSet> sets;
    AVFormatContext* format = nullptr;
    // Naming the format skips probing, which could misjudge a file this short.
    if (avformat_open_input(&format, path.c_str(), av_find_input_format("mpegts"), nullptr) < 0) {
        ADD_FAILURE() << "cannot open " << path;
        return sets;
    }
    avformat_find_stream_info(format, nullptr);
    int index = -1;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        // The demuxer derives the codec from the descriptor in the PMT, so finding the stream
        // already tests our tables.
        if (format->streams[i]->codecpar->codec_id == AV_CODEC_ID_DVB_SUBTITLE)
            index = int(i);
    }
    EXPECT_GE(index, 0) << "no DVB subtitle stream announced by our PMT";
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_DVB_SUBTITLE);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    AVDictionary* options = nullptr;
    av_dict_set(&options, "compute_clut", "0", 0);  // keep the palette we sent
    // The stream's parameters carry the page ids from the descriptor to the decoder, so they are
    // copied before it is opened.
    if (index >= 0 && avcodec_parameters_to_context(context, format->streams[index]->codecpar) >= 0 &&
        avcodec_open2(context, codec, &options) >= 0) {
        AVPacket* packet = av_packet_alloc();
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == index) {
                AVSubtitle subtitle;
                int got = 0;
                // Success alone does not mean output; got tells whether a subtitle came out. A
                // cleared page also sets it, with zero rectangles, and so counts as an empty set.
                if (avcodec_decode_subtitle2(context, &subtitle, &got, packet) >= 0 && got) {
                    CDecodedSet set;
                    for (unsigned r = 0; r < subtitle.num_rects; ++r) {
                        const AVSubtitleRect* rect = subtitle.rects[r];
                        CDecodedRect out{rect->x, rect->y, rect->w, rect->h, {}, {}};
                        // Copied line by line, because linesize may be larger than the visible
                        // width.
                        for (int y = 0; y < rect->h; ++y) {
                            const BYTE* line = rect->data[0] + size_t(y) * size_t(rect->linesize[0]);
                            out.pixels.insert(out.pixels.end(), line, line + rect->w);
                        }
                        // data[0] holds the pixel values, data[1] the palette with one 32-bit
                        // colour per entry.
                        const auto* palette = reinterpret_cast<const uint32_t*>(rect->data[1]);
                        out.palette.assign(palette, palette + rect->nb_colors);
                        set.push_back(std::move(out));
                    }
                    sets.push_back(std::move(set));
                    avsubtitle_free(&subtitle);
                }
            }
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
    } else {
        ADD_FAILURE() << "cannot open the DVB subtitle decoder";
    }
    // avcodec_open2 leaves the options it did not use in the dictionary, so it still has to be
    // freed.
    av_dict_free(&options);
    avcodec_free_context(&context);
    avformat_close_input(&format);
    return sets;
}

// What a region should decode to: its part on the display.
CDecodedRect Expected(const CSubtitleRegion& region, int displayWidth, int displayHeight)
{
    // The region is cut to the display. A 50 x 3 region at (-20, -1) becomes 30 x 2 at (0, 0).
    const int left = std::max(region.x, 0);
    const int top = std::max(region.y, 0);
    const int right = std::min(region.x + region.width, displayWidth);
    const int bottom = std::min(region.y + region.height, displayHeight);
    CDecodedRect rect{left, top, right - left, bottom - top, {}, {}};
    for (int y = top; y < bottom; ++y) {
        // Steps over the lines and columns cut off above and to the left: one line and 20 columns
        // in that example. The stride belongs to the uncut bitmap.
        const BYTE* line = region.pixels.data() + size_t(y - region.y) * size_t(region.stride) + (left - region.x);
        rect.pixels.insert(rect.pixels.end(), line, line + rect.w);
    }
    return rect;
}

// Palette alpha as the decoder derives it: entries sent with Y 0 are transparent.
void ExpectPaletteAlphas(const CDecodedRect& rect, const CSubtitleClut& clut)
{
    // A palette of another size would make the loop read past its end, so this stops the check.
    ASSERT_EQ(rect.palette.size(), size_t(clut.entryCount));
    for (int k = 0; k < clut.entryCount; ++k)
        EXPECT_EQ(rect.palette[k] >> 24, clut.entries[k].alpha) << "entry " << k;
}

// Does not own its regions: the test keeps the list alive until DecodeAndCompare returns.
struct CEncodedSet {
    std::vector<const CSubtitleRegion*> regions;  // expected visible ones
};

// Each test calls Start, then Send once or more, then DecodeAndCompare.
class DvbSubtitleThroughLibav : public testing::Test {
protected:
    void SetUp() override
    {
        g_decoderComplaints.clear();
        // The log callback applies to the whole process, so TearDown has to put the default back
        // for the tests that follow.
        av_log_set_callback(&CollectAvLog);
    }
    void TearDown() override
    {
        av_log_set_callback(&av_log_default_callback);
        for (const std::string& complaint : g_decoderComplaints) {
            bool tolerated = false;
            // A part of the message is enough for a match, so a short text in the list covers many
            // messages.
            for (const std::string& expected : m_toleratedComplaints)
                tolerated = tolerated || complaint.find(expected) != std::string::npos;
            if (!tolerated)
                ADD_FAILURE() << "decoder complained: " << complaint;
        }
    }

    void Start(int width, int height)
    {
        m_width = width;
        m_height = height;
        // Above 720 x 576 the PMT announces the high-definition subtitling type.
        m_writer = std::make_unique<CSubtitleTsWriter>(width > 720 || height > 576);
        m_encoder.SetDisplaySize(width, height);
        m_encoder.SetPageId(kPageId);
        m_encoder.ResetVersionTable();
        // The CLUTs are built here, so a test that wants its own entries has to set them after
        // Start.
        m_encoder.BuildCluts(true, 1);
    }

    // Encodes one display set into the TS and remembers what it should show.
    void Send(const CSubtitleRegion* first, std::vector<const CSubtitleRegion*> visible)
    {
        const BYTE* field = m_encoder.EncodeDisplaySet(first);
        ASSERT_NE(field, nullptr);
        // The PTS clock runs at 90 kHz, so the sets lie one second apart, starting at 1 s. The
        // size is read before push_back adds this set.
        m_writer->AddDisplaySet(field, size_t(m_encoder.GetOutputLength()), 90000 * (m_sent.size() + 1));
        m_sent.push_back({std::move(visible)});
    }

    void DecodeAndCompare()
    {
        const std::string path = m_writer->Save();
        const std::vector<CDecodedSet> decoded = DecodeWithLibav(path);
        // Removed before the first assertion, so a failing comparison leaves no file behind.
        std::filesystem::remove(path);
        ASSERT_EQ(decoded.size(), m_sent.size());
        for (size_t n = 0; n < decoded.size(); ++n) {
            SCOPED_TRACE("display set " + std::to_string(n));
            ASSERT_EQ(decoded[n].size(), m_sent[n].regions.size());
            // Rectangles are matched by position, so the order of the decoder's output does not
            // matter. Two visible regions of one set must therefore not share a corner after
            // clipping.
            std::map<std::pair<int, int>, const CDecodedRect*> byPosition;
            for (const CDecodedRect& rect : decoded[n])
                byPosition[{rect.x, rect.y}] = &rect;
            for (const CSubtitleRegion* region : m_sent[n].regions) {
                const CDecodedRect want = Expected(*region, m_width, m_height);
                auto found = byPosition.find({want.x, want.y});
                ASSERT_NE(found, byPosition.end()) << "no region at " << want.x << "," << want.y;
                const CDecodedRect& got = *found->second;
                EXPECT_EQ(got.w, want.w);
                EXPECT_EQ(got.h, want.h);
                // EXPECT_TRUE on the comparison keeps a failure from printing both pixel arrays.
                EXPECT_TRUE(got.pixels == want.pixels) << "pixels differ in the region at " << want.x << "," << want.y;
                ExpectPaletteAlphas(got, m_encoder.Clut(region->clut));
            }
        }
    }

    CDvbSubtitleEncoder m_encoder;
    std::unique_ptr<CSubtitleTsWriter> m_writer;
    std::vector<CEncodedSet> m_sent;
    int m_width = 720;
    int m_height = 576;
    std::vector<std::string> m_toleratedComplaints;
};

// A bitmap whose rows are given as runs (value, length); rows are padded with
// entry 0 to the widest row.
std::unique_ptr<CSubtitleRegion> RunsRegion(const std::vector<std::vector<std::pair<BYTE, int>>>& rows, int x, int y,
                                           int clut)
{
    int width = 0;
    for (const auto& row : rows) {
        int w = 0;
        for (const auto& run : row)
            w += run.second;
        width = std::max(width, w);
    }
    // The widest row sets the width: rows of 13 + 7, 20 and 1 + 19 pixels make a region 20 wide.
    auto region = std::make_unique<CSubtitleRegion>();
    region->Allocate(width, int(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
        // Rows are placed width bytes apart, which relies on Allocate using the width as stride.
        // The tail of a shorter row is not written here, so its zeros come from Allocate.
        BYTE* at = region->pixels.data() + r * size_t(width);
        for (const auto& run : rows[r]) {
            std::fill(at, at + run.second, run.first);
            at += run.second;
        }
    }
    region->x = x;
    region->y = y;
    region->clut = clut;
    return region;
}

// Rows that put every run length at the edges of a coder's ranges, in colours
// that alternate so each run stays a run; one row of noise at the end.
std::vector<std::vector<std::pair<BYTE, int>>> LimitRows(const std::vector<int>& lengths, int colours, int maxWidth,
                                                        uint32_t seed)
{
    std::vector<std::vector<std::pair<BYTE, int>>> rows(1);
    int width = 0;
    int colour = 0;
    for (int pass = 0; pass < std::min(colours, 4); ++pass) {
        for (int n : lengths) {
            // A run that does not fit opens a new row instead of being split, since splitting
            // would change the length under test.
            if (width + n > maxWidth) {
                rows.emplace_back();
                width = 0;
            }
            rows.back().push_back({BYTE(colour), n});
            width += n;
            // The step lies between 1 and colours - 1, so the next run always has another colour.
            // With 4 colours the four passes step by 1, 2, 3 and 1, pairing the lengths with
            // different colours. There must be at least two colours, or the remainder would divide
            // by zero.
            colour = (colour + 1 + pass % (colours - 1)) % colours;
        }
    }
    std::mt19937 random(seed);
    rows.emplace_back();
    // 300 runs of 1 to 4 pixels make a row of 300 to 1200 pixels whatever maxWidth says. The
    // region can thus be wider than the display, and Expected clips it as the encoder does.
    for (int i = 0; i < 300; ++i)
        rows.back().push_back({BYTE(random() % colours), int(1 + random() % 4)});
    return rows;
}

}  // namespace

TEST_F(DvbSubtitleThroughLibav, FourBitRegionsAtTheRunLimitsDecodeExactly)
{
    // The one-line region's bottom field is a lone line end (a zero-length block
    // would mean "repeat the top field"); the decoder checks the position of
    // every block, that one too, and says so before skipping it.
    m_toleratedComplaints = {"Invalid object location! 0-1 1-1 f0"};
    Start(720, 576);
    // The lengths lie on both sides of the 4-bit steps: 8 and 9, 24 and 25, 280 and 281. 560 is
    // two of the longest runs and 561 one pixel more.
    const std::vector<int> lengths = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 23, 24, 25, 26, 279, 280, 281, 560, 561};
    auto first = RunsRegion(LimitRows(lengths, 16, 700, 1), 10, 40, 7);
    first->next = RunsRegion({{{9, 13}, {15, 7}}, {{0, 20}}, {{3, 1}, {0, 19}}}, 600, 500, 3);
    first->next->next = RunsRegion({{{15, 1}}}, 0, 0, 7);  // height 1: empty bottom field
    Send(first.get(), {first.get(), first->next.get(), first->next->next.get()});
    CSubtitleRegion blank;
    Send(&blank, {});  // clearing the page decodes to no regions
    DecodeAndCompare();
}

TEST_F(DvbSubtitleThroughLibav, TwoBitRegionsAtTheRunLimitsDecodeExactly)
{
    Start(720, 576);
    CSubtitleClut& clut = m_encoder.Clut(5);
    // Four entries select the 2-bit coder. Entry 2 has an alpha of 160, so the comparison also
    // sees a value between transparent and opaque.
    clut.entryCount = 4;
    clut.entries[0] = {0, 128, 128, 0};
    clut.entries[1] = {16, 128, 128, 255};
    clut.entries[2] = {120, 100, 160, 160};
    clut.entries[3] = {235, 128, 128, 255};
    // The 2-bit steps lie at 10 and 11, 27 and 28, 284 and 285; 568 is twice the longest run.
    const std::vector<int> lengths = {1, 2, 3, 4, 9, 10, 11, 12, 13, 26, 27, 28, 29, 30, 283, 284, 285, 568, 569};
    auto first = RunsRegion(LimitRows(lengths, 4, 710, 2), 5, 100, 5);
    Send(first.get(), {first.get()});
    DecodeAndCompare();
}

// The decoder takes only the first byte of the 16-bit end code of an 8-bit line
// that fills its region, and then stops the field at the second byte ("Invalid
// object location", block type 00). Regions of two lines are decoded whole
// before that happens, so the rows are sent as a stack of two-line regions.
TEST_F(DvbSubtitleThroughLibav, EightBitRegionsAtTheRunLimitsDecodeExactly)
{
    m_toleratedComplaints = {"Invalid object location"};
    Start(720, 576);
    CSubtitleClut& clut = m_encoder.Clut(6);
    clut.entryCount = 256;
    for (int k = 0; k < 256; ++k)
        clut.entries[k] = {BYTE(16 + k * 219 / 255), BYTE(k), BYTE(255 - k), BYTE(k == 0 ? 0 : 64 + k * 191 / 255)};
    // The longest 8-bit run is 127, so 128 needs a second code, 254 is two full runs and 255
    // starts a third.
    const std::vector<int> lengths = {1, 2, 3, 4, 126, 127, 128, 129, 254, 255, 256, 300};
    auto rows = LimitRows(lengths, 256, 700, 3);
    std::vector<std::pair<BYTE, int>> everyValue;  // all 256 values side by side, 0 included
    for (int v = 0; v < 256; ++v)
        everyValue.push_back({BYTE(v * 37), 1});
    rows.push_back(everyValue);
    rows.push_back({{0, 3}, {200, 127}, {0, 128}, {5, 1}});
    std::unique_ptr<CSubtitleRegion> first;
    std::vector<const CSubtitleRegion*> sent;
    CSubtitleRegion* last = nullptr;
    // Each pass takes two rows, and an odd last row becomes a region of its own. y grows by 4 per
    // region, so the two-line regions do not overlap and each has its own position.
    for (size_t r = 0; r < rows.size(); r += 2) {
        std::vector<std::vector<std::pair<BYTE, int>>> pair = {rows[r]};
        if (r + 1 < rows.size())
            pair.push_back(rows[r + 1]);
        auto region = RunsRegion(pair, 4, 100 + int(r) * 2, 6);
        sent.push_back(region.get());
        // The pointer is taken before the move empties region; it stays valid because the list
        // owns the object from then on.
        CSubtitleRegion* raw = region.get();
        if (last)
            last->next = std::move(region);
        else
            first = std::move(region);
        last = raw;
    }
    Send(first.get(), sent);
    DecodeAndCompare();
}

TEST_F(DvbSubtitleThroughLibav, HighDefinitionDisplayWithClippedRegions)
{
    Start(1920, 1080);
    const std::vector<int> lengths = {1, 3, 8, 24, 25, 280, 281};
    // The widest row of runs has 1878 pixels, as the next 24 would pass 1900. From x 100 that
    // reaches beyond the display, so this region is clipped too, to 1820 pixels.
    auto first = RunsRegion(LimitRows(lengths, 16, 1900, 4), 100, 900, 8);
    first->next = RunsRegion({{{9, 60}}, {{10, 60}}, {{11, 60}}, {{12, 60}}}, 1890, 1078, 7);  // clipped to 30x2
    first->next->next = RunsRegion({{{13, 50}}, {{14, 50}}, {{15, 50}}}, -20, -1, 1);       // clipped to 30x2
    first->next->next->next = RunsRegion({{{9, 10}}}, 1920, 0, 7);                         // off the display
    // The fourth region is sent but not listed as visible, so a rectangle decoded for it would
    // make the counts differ.
    Send(first.get(), {first.get(), first->next.get(), first->next->next.get()});
    DecodeAndCompare();
}
