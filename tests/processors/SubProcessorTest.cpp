// A subtitle item fed with teletext pages that libzvbi multiplexed: when its
// display sets are stamped, how a page is laid out, what it sends during
// silence and how it re-inserts teletext.
#include <gtest/gtest.h>

#include <libzvbi.h>

#include <cstring>
#include <string>
#include <vector>

#include "FontTestSupport.h"
#include "SubtitleTestSupport.h"
#include "processors/SubProcessor.h"
#include "processors/TeletextClearPes.h"
#include "processors/TsPacketizer.h"

namespace {

// The three PIDs differ so that a packet's PID tells whether it is input, a subtitle or
// re-inserted teletext.
constexpr int kInputPid = 0x100;
constexpr int kOutputPid = 0x200;
constexpr int kTeletextOutPid = 0x300;
// The item's reader and the context's source are the same input by default. The restamping tests
// set the reader to another number.
constexpr int kSourceInput = 5;
constexpr uint64_t kStart = 900000;  // 10 s
// Times are compared in 90 kHz ticks, 90 to the millisecond, so this is 10800 ticks.
constexpr int kClearMs = 120;

CPageRows Row22(const std::string& text)
{
    return CPageRows{{{22, Chars(text)}}};
}

class SubItem : public ::testing::Test {
protected:
    void SetUp() override
    {
        // `Start` does not set the reader, so a test may change it and call `Start` again without
        // losing the change.
        m_item.m_inputReaderId = kSourceInput;
        Start();
    }

    // Sets the item up again and puts the clock back to `kStart`. It does not touch the capture
    // sink, so a test that calls it in a loop empties the sink itself. It also rewrites PIDs, font
    // file and size, so other values for these have to be set after it.
    void Start(int width = 720, int height = 576)
    {
        m_item.m_inputPid = kInputPid;
        m_item.m_outputPid = kOutputPid;
        m_item.m_fontFile = "Arial.ttf";
        m_item.m_width = width;
        m_item.m_height = height;
        CSubItemContext context;
        context.sink = &m_sink;
        context.clock = &m_clock;
        context.sourceInputId = kSourceInput;
        context.applicationFolder = m_fonts.ApplicationFolder();
        // The first number is the time between a clear and the page after it, which most of the
        // expected stamps below are built on.
        context.pacing = CSubtitlePacing{kClearMs, 1000, 2000, 3000};
        m_item.Init(context);
        m_clock.available = true;
        m_clock.value = kStart;
    }

    // Hands over whole packets one at a time; a shorter rest at the end is left out.
    void Feed(const std::vector<BYTE>& ts)
    {
        for (size_t at = 0; at + kTsPacketSize <= ts.size(); at += kTsPacketSize)
            m_item.CollectPes(&ts[at], int(kTsPacketSize));
    }
    void FeedPage(const CPageRows& page) { Feed(PageTs(page, kInputPid, m_counter)); }
    // Reads back everything pushed since the list was last emptied, so the indexes in the tests
    // count from that point.
    std::vector<CSentDisplaySet> Sets() const { return ReadDisplaySets(m_sink.pushes); }

    CFontFolder m_fonts{"Arial.ttf"};
    CCaptureSink m_sink;
    CFixedClock m_clock;
    // Declared after the sink and the clock, which the item knows by pointer. Members are
    // destroyed in reverse order, so the item goes first.
    CSubProcessor m_item;
    BYTE m_counter = 0;
};

TEST_F(SubItem, FirstPageIsPrecededByAClearAndShownAfterTheMinimalClearTime)
{
    FeedPage(Row22("Hello world"));
    // One page makes two display sets: the clear at the clock's 900000 and the page 120 ms later,
    // at 910800.
    const auto sets = Sets();
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].regions, 0) << "a clear places no region";
    EXPECT_EQ(sets[0].pts, kStart);
    EXPECT_EQ(sets[1].regions, 1);
    EXPECT_EQ(sets[1].pts, kStart + kClearMs * 90);
    EXPECT_GT(m_item.NextPresentationTime(), sets[1].pts);
}

// `minimumMs` is the expected time on screen in milliseconds; the test turns it into ticks.
struct CDisplayTimeCase {
    std::string text;
    int minimumMs;
    const char* why;
};

TEST_F(SubItem, TheClearBeforeTheNextPageWaitsForTheMinimumDisplayTimeOfTheWords)
{
    const CDisplayTimeCase cases[] = {
        {"two words", 800, "2 x 250 ms is raised to 800 ms"},
        {"one two three four five six", 1500, "6 x 250 ms"},
        {"a b c d e f g h i", 2000, "9 x 250 ms is held at 2000 ms"},
    };
    for (const CDisplayTimeCase& c : cases) {
        // Each case needs a fresh schedule and an empty sink, so that its sets are numbered clear,
        // page, clear, page.
        Start();
        m_sink.pushes.clear();
        FeedPage(Row22(c.text));
        const uint64_t earliest = m_item.NextPresentationTime();
        ASSERT_NE(earliest, 0u) << c.why;
        m_clock.value = earliest;  // the next page arrives as early as it could
        FeedPage(Row22("next"));
        const auto sets = Sets();
        ASSERT_EQ(sets.size(), 4u) << c.why;
        EXPECT_EQ(sets[2].regions, 0) << c.why;
        // The display time counts from the earliest next time, not from the page's own stamp. For
        // six words the clear comes 1500 x 90 = 135000 ticks after `earliest`, though the page
        // arrived right at it.
        EXPECT_EQ(sets[2].pts, earliest + uint64_t(c.minimumMs) * 90) << c.why;
        EXPECT_EQ(sets[3].pts, sets[2].pts + kClearMs * 90) << c.why;
    }
}

TEST_F(SubItem, APageAfterAnEmptyPageComesAtLeastTheClearTimeLater)
{
    FeedPage(Row22("shown"));
    m_clock.value = m_item.NextPresentationTime() + 90000;
    FeedPage(CPageRows{});  // the screen empties: one clear, nothing else
    auto sets = Sets();
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_EQ(sets[2].regions, 0);
    const uint64_t emptyTime = sets[2].pts;
    // After a page the next time lies later than its stamp, but after this lone clear it is the
    // clear's own stamp. The 120 ms are added when the next page comes.
    EXPECT_EQ(m_item.NextPresentationTime(), emptyTime);

    m_clock.value = emptyTime;
    FeedPage(Row22("again"));
    sets = Sets();
    ASSERT_EQ(sets.size(), 4u) << "the screen is already clear: no second clear";
    EXPECT_EQ(sets[3].regions, 1);
    EXPECT_EQ(sets[3].pts, emptyTime + kClearMs * 90);
}

TEST_F(SubItem, ATimeThatJumpsBackOrFarAheadRestartsTheScheduleWithoutDelay)
{
    // The first jump goes ten seconds back, the second just past the limit at which the schedule
    // restarts.
    const int64_t jumps[] = {-900000, int64_t(CSubProcessor::kScheduleRestartTicks) + 1000};
    for (const int64_t jump : jumps) {
        Start();
        m_sink.pushes.clear();
        FeedPage(Row22("first page"));
        // Worked out in signed numbers because the jump may be negative. The first page is stamped
        // 910800 and the next time is later still, so the result stays above 0.
        const uint64_t next = uint64_t(int64_t(m_item.NextPresentationTime()) + jump);
        m_clock.value = next;
        FeedPage(Row22("second page"));
        const auto sets = Sets();
        ASSERT_EQ(sets.size(), 4u) << jump;
        // Two words would otherwise hold the page for 800 ms, as in the display time test. A
        // restart drops that wait, so the clear takes the clock's time as it is.
        EXPECT_EQ(sets[2].pts, next) << "cleared at the page's own time, jump " << jump;
        EXPECT_EQ(sets[3].pts, next + kClearMs * 90) << jump;
    }
}

TEST_F(SubItem, WithoutAProgramClockPagesUseThePtsOfTheirPes)
{
    // Overrides the clock that `Start` made available. The item then falls back to the time in the
    // PES header, far from `kStart`, so the two sources cannot be confused.
    m_clock.available = false;
    FeedPage(Row22("by pes time"));
    const auto sets = Sets();
    ASSERT_EQ(sets.size(), 2u);
    // libzvbi's multiplexer stamps its first PES at 90000.
    EXPECT_EQ(sets[0].pts, 90000u);
    EXPECT_EQ(m_item.LastPesPts(), 90000u);
}

TEST_F(SubItem, TwoColouredSegmentsOfARowAreTwoRegionsSideBySideCentredAsOneRow)
{
    const std::vector<CTeletextLine> lines = {{22, 3, u"Hello"}, {22, 6, u"world"}};
    int words = 0;
    // The regions come as a linked list in the order of the segments, and the number of words is
    // returned through `words`.
    const auto regions = m_item.LayoutPage(lines, words);
    ASSERT_NE(regions, nullptr);
    ASSERT_NE(regions->next, nullptr);
    const CSubtitleRegion& left = *regions;
    const CSubtitleRegion& right = *regions->next;
    EXPECT_EQ(words, 2);
    EXPECT_EQ(left.clut, 3);
    EXPECT_EQ(right.clut, 6);
    EXPECT_EQ(left.y, right.y);
    EXPECT_EQ(left.x + left.width, right.x) << "side by side";
    const int leftMargin = left.x;
    const int rightMargin = 720 - (right.x + right.width);
    // An odd number of spare pixels cannot be halved: 201 would be split into 100 and 101, hence
    // the tolerance of 1.
    EXPECT_LE(std::abs(leftMargin - rightMargin), 1) << "centred as one row";

    // The second segment carries a leading space: wider than the word alone.
    int ignored = 0;
    const auto alone = m_item.LayoutPage({{22, 6, u"world"}}, ignored);
    EXPECT_GT(right.width, alone->width);
}

TEST_F(SubItem, OverrideColourDrawsEveryRowWithTheOperatorsTable)
{
    // Set before `Start`, so the item is initialised with the override on.
    m_item.m_overrideColour = true;
    Start();
    int words = 0;
    const auto regions = m_item.LayoutPage({{20, 1, u"red"}, {21, 2, u"green"}}, words);
    for (const CSubtitleRegion* r = regions.get(); r != nullptr; r = r->next.get())
        EXPECT_EQ(r->clut, 8);
}

struct CDisplayCase {
    int width, height, fontSize, row;
    const char* text;
    const char* why;
};

TEST_F(SubItem, RegionsStayInsideTheDisplayAtEverySetting)
{
    const CDisplayCase cases[] = {
        {720, 576, 34, 24, "bottom row", "row 24 at 23 px per row runs past 576"},
        {720, 576, 80, 23, "large font low", "a tall region near the bottom"},
        {720, 480, 34, 24, "NTSC height", "smaller display, same rows"},
        {720, 576, 34, 1, "top row", "top row stays at the top"},
        {360, 288, 60, 22, "a very long line of subtitle text that cannot fit", "wider than the display"},
        {1920, 1080, 60, 24, "high definition bottom row", "HD display"},
        {720, 100, 90, 12, "taller font than display", "region taller than the display"},
    };
    for (const CDisplayCase& c : cases) {
        // The font size is set before `Start` because `Start` leaves it alone while it initialises
        // the item.
        m_item.m_fontSize = c.fontSize;
        Start(c.width, c.height);
        int words = 0;
        // Two segments share the row, so the second has to stay inside the display as well when
        // the first is already too wide. Copying char by char into the wide string works because
        // the texts are ASCII.
        const std::vector<CTeletextLine> lines = {
            {BYTE(c.row), 7, std::u16string(c.text, c.text + std::strlen(c.text))}, {BYTE(c.row), 3, u"tail"}};
        const auto regions = m_item.LayoutPage(lines, words);
        int placed = 0;
        for (const CSubtitleRegion* r = regions.get(); r != nullptr; r = r->next.get()) {
            // A region without pixels draws nothing, so its position is not checked. The count
            // below makes sure that at least one region was.
            if (!r->HasPixels())
                continue;
            ++placed;
            EXPECT_GE(r->x, 0) << c.why;
            EXPECT_GE(r->y, 0) << c.why;
            EXPECT_LE(r->x + r->width, c.width) << c.why;
            EXPECT_LE(r->y + r->height, c.height) << c.why;
        }
        EXPECT_GE(placed, 1) << c.why;
    }
}

TEST_F(SubItem, HighDefinitionMarksTheRingAndEstimatesTheSendTimeInThirds)
{
    Start(1280, 720);
    FeedPage(Row22("high definition"));
    ASSERT_EQ(m_sink.pushes.size(), 2u);
    for (const CRingPush& push : m_sink.pushes)
        EXPECT_TRUE(push.threePackets);
    const auto sets = Sets();
    // 14 bytes of PES header come before the segments: nine fixed and five for the PTS.
    const size_t clearPes = 14 + sets[0].segmentBytes;
    const size_t k = (clearPes + 188 + sets[1].segmentBytes) / 188;
    // The packets go out in threes, with 15 ms for each pass and 30 ms on top. With `k` 10 that is
    // 13 / 3 = 4 passes, so 4 x 15 + 30 = 90 ms, or 8100 ticks. The division has to stay a whole
    // number one, from left to right.
    EXPECT_EQ(m_item.NextPresentationTime(), sets[1].pts + ((k + 3) / 3 * 15 + 30) * 90);
}

TEST_F(SubItem, StandardDefinitionEstimatesOnePacketPerPass)
{
    FeedPage(Row22("standard definition"));
    const auto sets = Sets();
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_FALSE(m_sink.pushes[1].threePackets);
    const size_t k = (14 + sets[0].segmentBytes + 188 + sets[1].segmentBytes) / 188;
    // With one packet a pass the same `k` of 10 takes 10 x 15 + 30 = 180 ms, twice the time of the
    // high definition case.
    EXPECT_EQ(m_item.NextPresentationTime(), sets[1].pts + (k * 15 + 30) * 90);
}

// The counter is the low half of byte 3 in the push's last packet. The push must hold at least one
// packet, or the index would fall before its start.
int LastCounter(const CRingPush& push)
{
    return push.packets[push.packets.size() - kTsPacketSize + 3] & 0x0F;
}

TEST_F(SubItem, AdaptationStuffingRepeatsTheLastContinuityCounter)
{
    m_item.m_stuffingMode = 1;
    Start();
    FeedPage(Row22("before silence"));
    // Read before the stuffing is sent, because the stuffing then becomes the last push.
    const int last = LastCounter(m_sink.pushes.back());
    m_item.m_subtitleClearRequested = true;
    m_item.SendSubtitleStuffing();
    EXPECT_FALSE(m_item.m_subtitleClearRequested);
    const CRingPush& stuffing = m_sink.pushes.back();
    ASSERT_EQ(stuffing.packets.size(), kTsPacketSize);
    EXPECT_EQ(stuffing.pid, kOutputPid);
    EXPECT_EQ(((stuffing.packets[1] & 0x1F) << 8) | stuffing.packets[2], kOutputPid);
    // The 0x20 says that the packet has an adaptation field and no payload. The counter advances
    // only with payload, so a receiver expects the last value again.
    EXPECT_EQ(stuffing.packets[3], 0x20 | last) << "adaptation only, counter not advanced";
    // 188 bytes less the four of the header and the length byte itself: the field fills the
    // packet.
    EXPECT_EQ(stuffing.packets[4], 183);
}

TEST_F(SubItem, ClearStuffingSendsAnEmptyDisplaySet200MsAheadOfTheClock)
{
    m_item.m_stuffingMode = 2;
    Start();
    m_item.SendSubtitleStuffing();
    const auto sets = Sets();
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].regions, 0);
    // 18000 ticks at 90 to the millisecond.
    EXPECT_EQ(sets[0].pts, kStart + 18000);
    m_clock.available = false;
    m_item.SendSubtitleStuffing();
    EXPECT_EQ(Sets().size(), 1u) << "no clock, no stuffing display set";
}

TEST_F(SubItem, ARefusedDisplaySetLeavesTheContinuityCounterUnbroken)
{
    m_sink.refuse = true;
    FeedPage(Row22("lost in a full ring"));
    // One page counts twice, since its clear and its text are separate display sets and both were
    // refused.
    EXPECT_EQ(m_item.DisplaySetsRefused(), 2u);
    m_sink.refuse = false;
    m_clock.value += 900000;
    FeedPage(Row22("arrives"));
    ASSERT_FALSE(m_sink.pushes.empty());
    // The first accepted packet must still have counter 0, which shows that the refused sets used
    // up no numbers. From there it runs on across pushes and goes from 15 back to 0.
    int expected = 0;
    for (const CRingPush& push : m_sink.pushes) {
        for (size_t at = 0; at < push.packets.size(); at += kTsPacketSize) {
            EXPECT_EQ(push.packets[at + 3] & 0x0F, expected);
            expected = (expected + 1) & 0x0F;
        }
    }
}

// ---- teletext re-insertion ----

std::vector<BYTE> PesPayload(const std::vector<BYTE>& written)
{
    std::vector<BYTE> pes;
    for (const auto& packet : SplitPackets(written)) {
        // With an adaptation field the payload starts after its length byte and that many bytes
        // more. A length of 183 gives 188, a packet without payload, which is then skipped.
        const size_t offset = (packet[3] & 0x20) != 0 ? 5 + size_t(packet[4]) : 4;
        if (offset < kTsPacketSize)
            pes.insert(pes.end(), packet.begin() + long(offset), packet.end());
    }
    return pes;
}

TEST_F(SubItem, TeletextClearErasesTheSubtitlePageAndNamesItInTheHeader)
{
    m_item.m_outputTeletext = true;
    m_item.m_teletextOutputPid = kTeletextOutPid;
    Start();
    m_item.m_teletextClearRequested = true;
    m_item.SendTeletextClear();
    EXPECT_FALSE(m_item.m_teletextClearRequested);
    const auto packets = SplitPackets(m_sink.written);
    ASSERT_FALSE(packets.empty());
    EXPECT_EQ(((packets[0][1] & 0x1F) << 8) | packets[0][2], kTeletextOutPid);
    const std::vector<BYTE> pes = PesPayload(m_sink.written);
    // Checked before the fixed offsets below are read from the vector.
    ASSERT_GE(pes.size(), kTeletextClearPesSize);
    EXPECT_EQ(ReadPesPtsField(&pes[9]), kStart);
    EXPECT_EQ(pes[45], 0x10);

    struct CUnit {
        size_t offset;
        int id, magazine, page;
        int c4, c6, c7to10, c11to14;
        std::string lead;
    };
    // A magazine coded as 0 means 8, so the first unit is page 888 and the second is 1FF. The
    // offsets are 46 apart: an ID byte, a length byte and the 0x2C = 44 bytes it announces.
    const CUnit units[] = {{46, 3, 0, 0x88, 1, 1, 0x5, 0x0, "         888 "},
                           {92, 2, 1, 0xFF, 0, 0, 0x0, 0x1, "KAVLON   1FF "}};
    for (const CUnit& u : units) {
        const BYTE* unit = &pes[u.offset];
        EXPECT_EQ(unit[0], u.id);
        EXPECT_EQ(unit[1], 0x2C);
        EXPECT_EQ(unit[3], 0xE4);
        BYTE packet[42];
        // DVB carries teletext bytes with their bits in the opposite order to the one libzvbi
        // decodes, so each of the 42 is reversed first.
        for (int i = 0; i < 42; ++i)
            packet[i] = ReverseBits(unit[4 + i]);
        EXPECT_EQ(vbi_unham8(packet[0]) & 7, u.magazine);
        EXPECT_EQ(vbi_unham8(packet[0]) >> 3, 0) << "packet 0";
        // The units digit comes first and the tens digit second, each in its own Hamming-coded
        // byte.
        EXPECT_EQ(vbi_unham8(packet[2]) | (vbi_unham8(packet[3]) << 4), u.page);
        EXPECT_EQ(vbi_unham8(packet[5]) >> 3, u.c4);
        EXPECT_EQ(vbi_unham8(packet[7]) >> 3, u.c6);
        EXPECT_EQ(vbi_unham8(packet[8]), u.c7to10);
        EXPECT_EQ(vbi_unham8(packet[9]), u.c11to14);
        std::string text;
        for (int i = 10; i < 42; ++i) {
            const int c = vbi_unpar8(packet[i]);
            // `vbi_unpar8` returns a negative number when the parity is wrong. The 32 characters
            // of a header start after its ten address and control bytes.
            ASSERT_GE(c, 0) << "odd parity";
            text += char(c);
        }
        EXPECT_EQ(text.substr(0, u.lead.size()), u.lead);
    }
}

// An item read from a file that names no output PID keeps 0, the PAT's PID: it
// sends neither pages nor stuffing there.
TEST_F(SubItem, AnItemWithoutAnOutputPidSendsNothingOnThePatsPid)
{
    m_item.m_stuffingMode = 1;
    // `Start` would put the usual PID back, so the 0 is set after it and the item is not started
    // again.
    m_item.m_outputPid = 0;
    FeedPage(Row22("hello"));
    FeedPage(Row22("world"));
    m_item.SendSubtitleStuffing();
    EXPECT_TRUE(m_sink.pushes.empty());
}

// A file may switch re-insertion on without giving it a PID (or give one that is
// not used): no teletext is re-inserted, and its clear must not land on the PAT's PID.
TEST_F(SubItem, ATeletextClearWithoutAReinsertionPidSendsNothing)
{
    m_item.m_outputTeletext = true;
    m_item.m_teletextOutputPid = 0;
    Start();
    m_item.m_teletextClearRequested = true;
    m_item.SendTeletextClear();
    // The request is dropped although nothing was sent, so it does not stay pending.
    EXPECT_FALSE(m_item.m_teletextClearRequested);
    EXPECT_TRUE(m_sink.written.empty()) << "nothing on PID 0";
}

// Builds one packet that holds a whole PES: its length of 0xB2 = 178 is 188 less the four header
// bytes of the packet and the first six of the PES. The two flag bits and the header length of 5
// or 10 follow from `pts` and `dts`.
std::vector<BYTE> TeletextPacketWithPes(bool pts, bool dts, uint64_t value, int counter)
{
    std::vector<BYTE> packet(kTsPacketSize, 0xFF);
    const BYTE head[] = {0x47, BYTE(0x40 | (kInputPid >> 8)), BYTE(kInputPid), BYTE(0x10 | counter),
                         0x00, 0x00, 0x01, 0xBD, 0x00, 0xB2, 0x85,
                         BYTE(pts ? (dts ? 0xC0 : 0x80) : 0x00), BYTE(dts ? 10 : 5)};
    std::copy(std::begin(head), std::end(head), packet.begin());
    // Written even when the flags announce no PTS, so that a test can see whether these bytes were
    // left alone.
    WritePesPtsField(&packet[13], value);
    if (dts)
        WritePesPtsField(&packet[18], value);
    return packet;
}

// `readerInput` decides whether the teletext counts as the source's own, and `expected` is the
// stamp found at the PTS position afterwards.
struct CRestampCase {
    int readerInput;
    bool pts, dts;
    uint64_t expected;
    const char* why;
};

TEST_F(SubItem, ReinsertedTeletextIsRestampedOnlyWhenItComesFromAnotherInput)
{
    const uint64_t input = 5000000;
    const CRestampCase cases[] = {
        {kSourceInput, true, false, input, "the source's own teletext keeps its PTS"},
        {kSourceInput + 1, true, false, kStart + (40 + 20) * 90, "another input's teletext follows the source clock"},
        {kSourceInput + 1, true, true, input, "PTS and DTS: the header stays as it is"},
        {kSourceInput + 1, false, false, input, "no PTS: the header stays as it is"},
    };
    // A restamped packet gets the source clock plus the item's offset of 40 ms plus 20 ms: 900000
    // + 60 x 90 = 905400.
    for (const CRestampCase& c : cases) {
        m_item.m_outputTeletext = true;
        m_item.m_teletextOutputPid = kTeletextOutPid;
        m_item.m_inputReaderId = c.readerInput;
        m_item.m_ptsOffsetMs = 40;
        Start();
        m_sink.written.clear();
        const auto packet = TeletextPacketWithPes(c.pts, c.dts, input, 9);
        m_item.ForwardTeletext(packet.data());
        ASSERT_EQ(m_sink.written.size(), kTsPacketSize) << c.why;
        const BYTE* out = m_sink.written.data();
        EXPECT_EQ(((out[1] & 0x1F) << 8) | out[2], kTeletextOutPid) << c.why;
        EXPECT_EQ(out[1] & 0xE0, 0x40) << c.why;
        // The input packet had counter 9. After each `Start` the output counts for itself, from 0.
        EXPECT_EQ(out[3], 0x10) << "own counter from 0: " << c.why;
        EXPECT_EQ(ReadPesPtsField(out + 13), c.expected) << c.why;
        // Where the header is kept, everything after the first four bytes must be unchanged; those
        // four carry the new PID and counter.
        if (!c.pts || c.dts) {
            EXPECT_TRUE(std::equal(packet.begin() + 4, packet.end(), out + 4)) << c.why;
        }
    }
}

TEST_F(SubItem, RestampedTeletextAdvancesByTheInputStepsAfterItsAnchor)
{
    m_item.m_outputTeletext = true;
    m_item.m_teletextOutputPid = kTeletextOutPid;
    m_item.m_inputReaderId = kSourceInput + 1;
    Start();
    // The first two steps are 3600 ticks, or 40 ms, and the last is 9000, or 100 ms. Input from
    // another reader is needed here, since the source's own is not restamped.
    const uint64_t steps[] = {1000000, 1003600, 1007200, 1007200 + 9000};
    std::vector<uint64_t> out;
    for (int i = 0; i < 4; ++i) {
        m_sink.written.clear();
        m_item.ForwardTeletext(TeletextPacketWithPes(true, false, steps[i], i).data());
        out.push_back(ReadPesPtsField(m_sink.written.data() + 13));
    }
    const uint64_t anchor = kStart + 20 * 90;
    EXPECT_EQ(out[0], anchor);
    EXPECT_EQ(out[1], anchor + 3600);
    EXPECT_EQ(out[2], anchor + 7200);
    // The clock stands still in this test, so a new anchor equals the first one. Carrying on by
    // input steps would have given the anchor plus 16200.
    EXPECT_EQ(out[3], anchor) << "a jump above 60 ms re-anchors on the clock";
}

TEST(TeletextCoding, HammingAndParityMatchLibzvbi)
{
    // Sixteen nibbles and 128 seven-bit characters are all the inputs there are, so both codings
    // are checked completely against libzvbi.
    for (int nibble = 0; nibble < 16; ++nibble)
        EXPECT_EQ(TeletextHamming84(nibble), vbi_ham8(unsigned(nibble))) << nibble;
    for (int c = 0; c < 128; ++c)
        EXPECT_EQ(vbi_unpar8(TeletextOddParity(c)), c) << c;
}

TEST(TeletextCoding, PtsFieldRoundTripsModulo33Bits)
{
    // A PTS has 33 bits. The values reach the highest bit, the case with all bits set, and one
    // past the range, where 2^33 + 7 has to come back as 7.
    const uint64_t values[] = {0, 1, 90000, (uint64_t(1) << 32) + 5, (uint64_t(1) << 33) - 1, (uint64_t(1) << 33) + 7};
    for (const uint64_t v : values) {
        BYTE field[5];
        CSubProcessor::WritePtsField(field, v);
        // The upper half of the first byte, 0010, marks a PTS without a DTS. The lowest bits of
        // bytes 0, 2 and 4 are marker bits that must be 1, so they cannot carry any of the time.
        EXPECT_EQ(field[0] >> 4, 0x2);
        EXPECT_EQ(field[0] & 1, 1);
        EXPECT_EQ(field[2] & 1, 1);
        EXPECT_EQ(field[4] & 1, 1);
        EXPECT_EQ(ReadPesPtsField(field), v % (uint64_t(1) << 33));
    }
}

}  // namespace
