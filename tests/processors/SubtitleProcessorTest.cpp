// The subtitle processor on an output: how it rewrites the source's PAT and
// PMT (whole, even when they span several packets), which packets it lets
// pass, how it routes packets to its items and when its time-out thread asks
// them to clear.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "FontTestSupport.h"
#include "SubtitleTestSupport.h"
#include "engine/DVBOutputContainer.h"
#include "processors/PsiTables.h"
#include "processors/SectionCollector.h"
#include "processors/SubtitleProcessor.h"
#include "processors/TsPacketizer.h"

namespace subtitle_processor_test {

namespace {

// The fixture stores this ID in the output as its source input, and Feed uses it by default, so
// packets fed that way count as the source's.
constexpr int kSourceInput = 7;
constexpr int kPmtPid = 0x1000;
// Differs from kPmtPid, so a rewritten PMT can be told from a source PMT by its PID alone.
constexpr int kNewPmtPid = 0x1100;
constexpr int kVideoPid = 0x100;
constexpr int kTeletextPid = 0x105;
constexpr int kOldSubtitlePid = 0x106;

// Turns sections into whole packets on one PID. The caller's counter goes in through the header
// template and is read back from it, so consecutive calls with the same counter give a run without
// a gap.
std::vector<BYTE> Packetize(int pid, std::unique_ptr<CPsiSection> sections, BYTE& counter)
{
    BYTE packetTemplate[4] = {0x47, BYTE(pid >> 8), BYTE(pid), counter};
    std::vector<BYTE> out(SectionsPacketCount(sections.get()) * kTsPacketSize);
    // The buffer is first sized for the expected number of packets, then cut to the byte count
    // that the packetizer returns.
    out.resize(SectionsToTsPackets(packetTemplate, sections.get(), out.data(), out.size()));
    counter = packetTemplate[3] & 0x0F;
    return out;
}

// A PAT of `programs` programs; program 1 is on kPmtPid, the others on PIDs
// after it, or on kPmtPid as well when `sharedPid`.
std::vector<BYTE> PatSection(int programs, WORD tsId = 0x0042, BYTE version = 3, bool sharedPid = false)
{
    // The two length bits and byte are placeholders until the programs are in. Version 3 gives
    // 0xC1 | 6 = 0xC7: reserved bits, version, and current_next_indicator set.
    std::vector<BYTE> s = {0x00, 0xB0, 0x00, BYTE(tsId >> 8), BYTE(tsId), BYTE(0xC1 | (version << 1)), 0x00, 0x00};
    for (int p = 1; p <= programs; ++p) {
        // Program 2 lands on 0x1202 and program 60 on 0x123C, so no unshared program collides with
        // kPmtPid or kNewPmtPid.
        const int pid = p == 1 || sharedPid ? kPmtPid : 0x1200 + p;
        s.insert(s.end(), {BYTE(p >> 8), BYTE(p), BYTE(0xE0 | (pid >> 8)), BYTE(pid)});
    }
    // The length counts what follows the first three bytes, with the four CRC bytes still to come.
    // One program makes 12 bytes here, so the length is 13 and the finished section 16 bytes.
    const size_t length = s.size() + 4 - 3;
    s[1] = BYTE(0xB0 | (length >> 8));
    s[2] = BYTE(length);
    // Must come after the length is filled in, since the CRC covers those bytes too. It is
    // appended with the highest byte first.
    const DWORD crc = PsiCrc32(s.data(), s.size());
    for (int i = 0; i < 4; ++i)
        s.push_back(BYTE(crc >> (24 - 8 * i)));
    return s;
}

// Tag 0 means a stream without descriptors; the body is then ignored.
void AddStream(psi::CPmtTable& table, BYTE type, WORD pid, BYTE tag, std::vector<BYTE> body)
{
    psi::CPmtStream stream;
    stream.streamType = type;
    stream.elementaryPid = pid;
    if (tag != 0)
        AppendPsiDescriptor(stream.descriptors, NewPsiDescriptor(tag, BYTE(body.size()), body.data()));
    table.streams.push_back(std::move(stream));
}

// The source PMT: video, a teletext and a DVB subtitle stream, and `audioStreams`
// audio streams with language descriptors to make it as long as wanted.
std::unique_ptr<CPsiSection> SourcePmt(int audioStreams, WORD program = 1)
{
    // With 40 audio streams the section takes 12 bytes of header, 5 for the video, 12 for the
    // teletext, 15 for the subtitles, 40 * 11 for the audio and 4 for the CRC: 488 bytes, too many
    // for two packets.
    psi::CPmtTable table;
    table.programNumber = program;
    table.version = 4;
    table.pcrPid = kVideoPid;
    AddStream(table, 0x1B, kVideoPid, 0, {});
    AddStream(table, 0x06, kTeletextPid, 0x56, {'d', 'e', 'u', 0x09, 0x88});
    AddStream(table, 0x06, kOldSubtitlePid, 0x59, {'d', 'e', 'u', 0x10, 0, 1, 0, 1});
    // Consecutive PIDs from 0x200 let a test check that the audio streams keep their order.
    for (int i = 0; i < audioStreams; ++i)
        AddStream(table, 0x03, WORD(0x200 + i), 0x0A, {'e', 'n', 'g', 0x00});
    return BuildPmtSections(table);
}

// Sections of one PID found in a run of packets.
std::vector<std::vector<BYTE>> SectionsOn(const std::vector<BYTE>& bytes, int pid)
{
    // A new collector for each call, so no half-collected section carries over from an earlier
    // run. The PID is the low five bits of byte 1 followed by byte 2.
    CSectionCollector collector;
    std::vector<std::vector<BYTE>> sections;
    for (const auto& packet : SplitPackets(bytes)) {
        if ((((packet[1] & 0x1F) << 8) | packet[2]) == pid)
            collector.Feed(packet.data(), [&](const BYTE* s, size_t n) { sections.emplace_back(s, s + n); });
    }
    return sections;
}

// Counts packets, not sections: a table spread over three packets counts three times.
int CountPid(const std::vector<BYTE>& bytes, int pid)
{
    int n = 0;
    for (const auto& packet : SplitPackets(bytes))
        n += (((packet[1] & 0x1F) << 8) | packet[2]) == pid ? 1 : 0;
    return n;
}

// Common ground for the tests: set the processor's fields, add items, call Start, feed packets,
// then look at what reached m_sink. Items are added before Start, which brings up the time-out
// thread.
class SubtitleProcessorTables : public ::testing::Test {
protected:
    SubtitleProcessorTables()
    {
        m_output.m_sourceInputId = kSourceInput;
        m_processor.SetApplicationFolder(m_fonts.ApplicationFolder());
    }
    // Members are destroyed in reverse order, so m_sink goes before m_processor. Stopping the
    // thread here ends it while the sink and the output still exist.
    ~SubtitleProcessorTables() override { m_processor.StopThread(); }

    // The processor owns the item through a unique_ptr. The returned reference points at the item
    // itself, so adding further items does not invalidate it.
    CSubProcessor& AddItem(int outputPid, const std::string& language = "fra")
    {
        auto item = std::make_unique<CSubProcessor>();
        item->m_inputPid = kTeletextPid;
        item->m_outputPid = outputPid;
        item->m_languageCode = language;
        item->m_inputReaderId = kSourceInput;
        item->m_fontFile = "Arial.ttf";
        m_processor.Items().push_back(std::move(item));
        return *m_processor.Items().back();
    }

    // An item that re-inserts its teletext on 0x401 and announces subtitle page `subPage`.
    CSubProcessor& AddTeletextItem(int outputPid, const std::string& language, int subPage)
    {
        CSubProcessor& item = AddItem(outputPid, language);
        item.m_outputTeletext = true;
        item.m_teletextOutputPid = 0x401;
        item.m_outputSubtitleDescriptor = true;
        item.m_teletextSubtitlePage = subPage;
        return item;
    }

    // The sink is set first, so it is in place when Init starts the thread.
    void Start()
    {
        m_processor.SetOutputSink(&m_sink);
        m_processor.Init(&m_output);
    }

    // An item reading input 12 that re-inserts its teletext on 0x401, started.
    CSubProcessor& StartTeletextReader()
    {
        // Input 12 is not the source input, so this item gets its packets through
        // ProcessForeignPacket, which DeliverPageFrom calls.
        CSubProcessor& item = AddItem(0x301);
        item.m_inputReaderId = 12;
        item.m_outputTeletext = true;
        item.m_teletextOutputPid = 0x401;
        Start();
        return item;
    }

    // The teletext packets of one page, as input `inputId` hands them on.
    void DeliverPageFrom(int inputId, const std::vector<BYTE>& ts)
    {
        for (const auto& packet : SplitPackets(ts)) {
            TSPacketHeader header;
            header.pid = kTeletextPid;
            m_processor.ProcessForeignPacket(inputId, header, 0, packet.data(), 188);
        }
    }

    // Results of ProcessPacket for each packet, fed as the source input.
    std::vector<int> Feed(const std::vector<BYTE>& bytes, int inputId = kSourceInput)
    {
        std::vector<int> results;
        // Takes each packet by value because ProcessPacket gets a writable pointer. The PID in the
        // header is read from the packet itself, so the two agree. A result of 1 lets the packet
        // pass, 0 drops it.
        for (auto packet : SplitPackets(bytes)) {
            TSPacketHeader header;
            header.pid = WORD(((packet[1] & 0x1F) << 8) | packet[2]);
            results.push_back(
                m_processor.ProcessPacket(inputId, &header, 0, packet.data(), int(kTsPacketSize), nullptr, true));
        }
        return results;
    }

    // Expects exactly one section on the PID in all that the sink holds. If there is none it
    // returns an empty table, so callers check the stream count before they index.
    CSourcePmt RewrittenPmt(int pid)
    {
        const auto sections = SectionsOn(m_sink.written, pid);
        EXPECT_EQ(sections.size(), 1u);
        CSourcePmt pmt;
        if (!sections.empty()) {
            EXPECT_TRUE(ParsePmtSection(sections[0].data(), sections[0].size(), pmt));
        }
        return pmt;
    }

    CFontFolder m_fonts{"Arial.ttf"};
    CDVBOutputContainer m_output{"subtitles", 1};
    SubtitleProcessor m_processor;
    CCaptureSink m_sink;
    // Runs on through all the Packetize calls of a test that pass it, so repeated tables on one
    // PID follow each other without a counter gap.
    BYTE m_counter = 0;
};

TEST_F(SubtitleProcessorTables, APmtSpanningSeveralPacketsIsRewrittenWhole)
{
    m_processor.m_inputPmtPid = kPmtPid;
    m_processor.m_outputPmtPid = kNewPmtPid;
    m_processor.m_outputProgramNumber = 9;
    AddItem(0x301, "fra");
    Start();
    const auto source = Packetize(kPmtPid, SourcePmt(40), m_counter);
    // Guards the premise: should the table shrink to one or two packets, the test would no longer
    // cover what its name says.
    ASSERT_GE(source.size(), 3 * kTsPacketSize) << "the fixture must span several packets";
    for (const int result : Feed(source))
        EXPECT_EQ(result, 0) << "source PMT packets never pass";
    EXPECT_EQ(CountPid(m_sink.written, kPmtPid), 0);
    EXPECT_EQ(CountPid(m_sink.written, 0x1FFF), 4) << "four null packets follow the table";

    const CSourcePmt pmt = RewrittenPmt(kNewPmtPid);
    EXPECT_EQ(pmt.programNumber, 9);
    EXPECT_EQ(pmt.pcrPid, kVideoPid);
    // The PCR PID is filed under the source's PMT PID, not under the new one.
    EXPECT_EQ(m_processor.RecordedPcrPid(kPmtPid), kVideoPid);
    // The source has 43 streams as well: the old DVB subtitle stream goes and the item's comes in.
    // The count alone would not show that, so the PIDs are checked one by one.
    ASSERT_EQ(pmt.streams.size(), 1u + 1u + 40u + 1u) << "video, teletext, audio, new subtitle";
    EXPECT_EQ(pmt.streams[0].pid, kVideoPid);
    EXPECT_EQ(pmt.streams[1].pid, kTeletextPid) << "teletext stays when nobody re-inserts it";
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(pmt.streams[2 + size_t(i)].pid, 0x200 + i) << "audio kept in order";
    const CPmtEntry& subtitle = pmt.streams.back();
    EXPECT_EQ(subtitle.pid, 0x301);
    EXPECT_EQ(subtitle.streamType, 0x06);
    // Tag and length, the language, the type byte 0x10, then composition page 1 and ancillary page
    // 1, two bytes each.
    EXPECT_EQ(subtitle.esInfo, (std::vector<BYTE>{0x59, 8, 'f', 'r', 'a', 0x10, 0, 1, 0, 1}));
}

TEST_F(SubtitleProcessorTables, APmtSplitAcrossPacketsWithALostPacketIsNotRewritten)
{
    m_processor.m_inputPmtPid = kPmtPid;
    AddItem(0x301);
    Start();
    auto source = Packetize(kPmtPid, SourcePmt(40), m_counter);
    // Cuts out the second packet, bytes 188 to 375. The third then no longer follows the first in
    // its continuity counter, and the table must be given up. Not even the null packets may be
    // written.
    source.erase(source.begin() + long(kTsPacketSize), source.begin() + long(2 * kTsPacketSize));
    Feed(source);
    EXPECT_TRUE(m_sink.written.empty());
}

TEST_F(SubtitleProcessorTables, ReinsertedTeletextReplacesTheSourceTeletextAndAddsTheSubtitlePage)
{
    m_processor.m_inputPmtPid = kPmtPid;
    AddTeletextItem(0x302, "deu", 888);
    CSubProcessor& second = AddItem(0x302, "eng");  // same subtitle PID: the later item describes it
    // Shows up as the type byte 0x22 in the descriptor checked at the end, where the default gave
    // 0x10 in the test of the long PMT. It proves that the second item's settings were used, not
    // just its language.
    second.m_subtitleStandard = 7;
    Start();
    Feed(Packetize(kPmtPid, SourcePmt(1), m_counter));
    const CSourcePmt pmt = RewrittenPmt(kPmtPid);
    ASSERT_EQ(pmt.streams.size(), 4u) << "video, audio, teletext, one subtitle stream";
    EXPECT_EQ(pmt.streams[0].pid, kVideoPid);
    // The audio moves up to index 1 because the source teletext was taken out; the new teletext
    // comes after the streams that were kept.
    EXPECT_EQ(pmt.streams[1].pid, 0x200);
    EXPECT_EQ(pmt.streams[2].pid, 0x401);
    // In each pair the first byte holds a type in its upper five bits and a magazine in the lower
    // three; the second is the page in BCD. 0x09 0x00 is type 1, page 100. Page 888 becomes 0x28
    // 0x88: type 5 and magazine 8, which is coded as 0.
    EXPECT_EQ(pmt.streams[2].esInfo,
              (std::vector<BYTE>{0x56, 5, 'd', 'e', 'u', 0x09, 0x00, 0x56, 5, 'd', 'e', 'u', 0x28, 0x88}));
    EXPECT_EQ(pmt.streams[3].pid, 0x302);
    EXPECT_EQ(pmt.streams[3].esInfo, (std::vector<BYTE>{0x59, 8, 'e', 'n', 'g', 0x22, 0, 1, 0, 1}));
}

// PID 0 belongs to the PAT, so announcing an item with output PID 0 would point receivers at a
// table instead of a stream. The second item shows that the rest are still announced.
TEST_F(SubtitleProcessorTables, AnItemWithoutAnOutputPidIsNotAnnounced)
{
    m_processor.m_inputPmtPid = kPmtPid;
    AddItem(0);
    AddItem(0x302, "eng");
    Start();
    Feed(Packetize(kPmtPid, SourcePmt(0), m_counter));
    const CSourcePmt pmt = RewrittenPmt(kPmtPid);
    ASSERT_FALSE(pmt.streams.empty());
    for (const CPmtEntry& stream : pmt.streams)
        EXPECT_NE(stream.pid, 0) << "no stream on the PAT's PID";
    EXPECT_EQ(pmt.streams.back().pid, 0x302);
}

// The magazine field has three bits and covers magazines 1 to 8, so page 900 can't be expressed.
// One descriptor takes 2 + 5 = 7 bytes; a second would make it 14.
TEST_F(SubtitleProcessorTables, ASubtitlePageBeyond8FFAddsNoSecondDescriptor)
{
    m_processor.m_inputPmtPid = kPmtPid;
    AddTeletextItem(0x302, "deu", 900);
    Start();
    Feed(Packetize(kPmtPid, SourcePmt(0), m_counter));
    const CSourcePmt pmt = RewrittenPmt(kPmtPid);
    ASSERT_EQ(pmt.streams.size(), 3u);
    EXPECT_EQ(pmt.streams[1].esInfo.size(), 7u);
}

TEST_F(SubtitleProcessorTables, AChangedSourcePmtStepsTheRewrittenVersion)
{
    m_processor.m_inputPmtPid = kPmtPid;
    m_processor.m_pmtVersionNumber = 31;
    AddItem(0x301);
    Start();
    std::vector<int> versions;
    // SourcePmt keeps its own version at 4 throughout, so a step can only come from changed
    // content. Each table is compared with the one before it: the final 1 counts as a change
    // although that table was seen at the start.
    for (const int audio : {1, 1, 2, 2, 1}) {
        // Cleared for each round, so that exactly one section is there to be found.
        m_sink.written.clear();
        Feed(Packetize(kPmtPid, SourcePmt(audio), m_counter));
        const auto sections = SectionsOn(m_sink.written, kPmtPid);
        ASSERT_EQ(sections.size(), 1u);
        // The version sits in bits 1 to 5 of byte 5, with current_next_indicator below it.
        versions.push_back((sections[0][5] >> 1) & 0x1F);
    }
    EXPECT_EQ(versions, (std::vector<int>{31, 31, 0, 0, 1})) << "repeats keep it, each change steps it modulo 32";
}

TEST_F(SubtitleProcessorTables, AnotherProgramsPmtOnTheSamePidPassesUnchanged)
{
    m_processor.m_inputPmtPid = kPmtPid;
    m_processor.m_outputPmtPid = kNewPmtPid;
    AddItem(0x301);
    Start();
    // Both programs point at kPmtPid, so the PID alone can't tell their PMTs apart; the program
    // number has to.
    const std::vector<BYTE> pat = PatSection(2, 0x42, 3, true);
    auto bytes = Packetize(0, RawSection(pat.data(), pat.size()), m_counter);
    // Counters run per PID. The two PMTs share this one because they follow each other on the same
    // PID, while the PAT has its own.
    BYTE pmtCounter = 0;
    const auto ours = Packetize(kPmtPid, SourcePmt(1, 1), pmtCounter);
    auto other = SourcePmt(2, 2);
    // Copied before the section is moved into Packetize, which takes ownership of it.
    const std::vector<BYTE> otherBytes(other->buffer.begin(), other->buffer.begin() + long(other->TotalSize()));
    const auto theirs = Packetize(kPmtPid, std::move(other), pmtCounter);
    bytes.insert(bytes.end(), ours.begin(), ours.end());
    bytes.insert(bytes.end(), theirs.begin(), theirs.end());
    Feed(bytes);

    const CSourcePmt rewritten = RewrittenPmt(kNewPmtPid);
    EXPECT_EQ(rewritten.programNumber, 1);
    EXPECT_EQ(rewritten.streams.back().pid, 0x301);
    // The rewritten table went to kNewPmtPid, so a section found on the old PID can only be
    // program 2's. It is looked for in the sink, where the processor writes it out itself.
    const auto passed = SectionsOn(m_sink.written, kPmtPid);
    ASSERT_EQ(passed.size(), 1u) << "program 2 keeps its PMT where the PAT points";
    EXPECT_EQ(passed[0], otherBytes);
}

TEST_F(SubtitleProcessorTables, ExtraStreamsFollowTheAnnouncedOnes)
{
    m_processor.m_inputPmtPid = kPmtPid;
    // Two entries of type, PID, descriptor length and descriptors. The first is type 0x06 on 0x65
    // with the three bytes 0A 01 65; the second is type 0x02 on 0x66 with none. The high bits in
    // E0 and F0 are reserved and not part of the values.
    m_processor.m_extraPmtBytes = "06 00 65 F0 03 0A 01 65 02 E0 66 F0 00";
    AddItem(0x301);
    Start();
    Feed(Packetize(kPmtPid, SourcePmt(0), m_counter));
    const CSourcePmt pmt = RewrittenPmt(kPmtPid);
    ASSERT_EQ(pmt.streams.size(), 5u);
    EXPECT_EQ(pmt.streams[3].pid, 0x65);
    EXPECT_EQ(pmt.streams[3].esInfo, (std::vector<BYTE>{0x0A, 0x01, 0x65}));
    EXPECT_EQ(pmt.streams[4].pid, 0x66);
    EXPECT_EQ(pmt.streams[4].streamType, 0x02);
}

TEST_F(SubtitleProcessorTables, APatSpanningTwoPacketsIsRewrittenWhole)
{
    m_processor.m_inputPmtPid = kPmtPid;
    m_processor.m_outputPmtPid = kNewPmtPid;
    m_processor.m_outputTsId = 0x0777;
    AddItem(0x301);
    Start();
    const std::vector<BYTE> pat = PatSection(60);
    // The first packet carries 184 bytes of payload, one of them the pointer field, so 183 bytes
    // of section still fit in one packet. Sixty programs make 8 + 240 + 4 = 252.
    ASSERT_GT(pat.size(), 183u);
    auto section = RawSection(pat.data(), pat.size());
    for (const int result : Feed(Packetize(0, std::move(section), m_counter)))
        EXPECT_EQ(result, 0);
    const auto sections = SectionsOn(m_sink.written, 0);
    ASSERT_EQ(sections.size(), 1u);
    const std::vector<BYTE>& out = sections[0];
    ASSERT_EQ(out.size(), pat.size());
    EXPECT_TRUE(PsiCrc32Matches(out.data(), out.size() - 4));
    EXPECT_EQ((out[3] << 8) | out[4], 0x0777);
    EXPECT_EQ((out[5] >> 1) & 0x1F, 7) << "PATVersionNumber";
    EXPECT_EQ(out[5] & 1, 1) << "current_next_indicator kept";
    // The header takes 8 bytes and the program number two more, so bytes 10 and 11 hold the PID of
    // program 1.
    EXPECT_EQ(((out[10] & 0x1F) << 8) | out[11], kNewPmtPid);
    EXPECT_EQ(out[10] & 0xE0, 0xE0) << "reserved bits kept";
    // Compares from the second program's entry up to the CRC. The CRC is left out because it has
    // to differ once the ID, version and PID have changed.
    EXPECT_TRUE(std::equal(pat.begin() + 12, pat.end() - 4, out.begin() + 12)) << "other programs untouched";
    EXPECT_EQ(CountPid(m_sink.written, 0x1FFF), 4);
}

TEST_F(SubtitleProcessorTables, TablesWithABadCrcAreDroppedAndNothingIsWritten)
{
    m_processor.m_inputPmtPid = kPmtPid;
    m_processor.m_outputPmtPid = kNewPmtPid;
    AddItem(0x301);
    Start();
    std::vector<BYTE> pat = PatSection(2);
    // Flips a bit in the number of program 1 after the CRC was computed, so the section keeps its
    // shape and only the CRC gives it away.
    pat[9] ^= 0x01;
    auto bytes = Packetize(0, RawSection(pat.data(), pat.size()), m_counter);
    auto pmt = Packetize(kPmtPid, SourcePmt(1), m_counter);
    // Byte 30 of the packet is byte 25 of the section, after the 4-byte header and the pointer
    // field. The PID and the counter stay intact, so the packet still counts as part of the PMT.
    pmt[30] ^= 0x40;
    bytes.insert(bytes.end(), pmt.begin(), pmt.end());
    for (const int result : Feed(bytes))
        EXPECT_EQ(result, 0);
    EXPECT_TRUE(m_sink.written.empty());
}

// One configuration and what ProcessPacket must return under it for a PAT, a PMT and a video
// packet: 1 to pass, 0 to drop.
struct CPassCase {
    int inputPmtPid, outputPmtPid;
    bool onlyPsi;
    int patResult, pmtResult, videoResult;
    const char* why;
};

TEST_F(SubtitleProcessorTables, WhichSourcePacketsPass)
{
    const CPassCase cases[] = {
        {0, 0, false, 1, 1, 1, "no PSI rewriting: PAT and PMT pass untouched"},
        {kPmtPid, kPmtPid, false, 1, 0, 1, "same PMT PID: the PAT passes, the PMT is rebuilt"},
        {kPmtPid, 0, false, 0, 0, 1, "output PID 0 still rewrites the PAT"},
        {kPmtPid, kNewPmtPid, true, 0, 0, 0, "only PSI and subtitles: the video is dropped"},
        {0, 0, true, 1, 0, 0, "only PSI: the PAT still passes"},
    };
    for (const CPassCase& c : cases) {
        // A new processor for each case, so no table or setting from the previous case can affect
        // the result.
        SubtitleProcessor processor;
        processor.m_inputPmtPid = c.inputPmtPid;
        processor.m_outputPmtPid = c.outputPmtPid;
        processor.m_onlyOutputPsiSub = c.onlyPsi;
        processor.SetOutputSink(&m_sink);
        processor.Init(&m_output);
        BYTE counter = 0;
        const auto run = [&](const std::vector<BYTE>& bytes) {
            // Only the first packet is used. That is enough, as a PAT with one program and a PMT
            // without audio each fit into one.
            auto packet = SplitPackets(bytes)[0];
            TSPacketHeader header;
            header.pid = WORD(((packet[1] & 0x1F) << 8) | packet[2]);
            return processor.ProcessPacket(kSourceInput, &header, 0, packet.data(), 188, nullptr, true);
        };
        const std::vector<BYTE> pat = PatSection(1);
        EXPECT_EQ(run(Packetize(0, RawSection(pat.data(), pat.size()), counter)), c.patResult) << c.why;
        EXPECT_EQ(run(Packetize(kPmtPid, SourcePmt(0), counter)), c.pmtResult) << c.why;
        std::vector<BYTE> video(188, 0xFF);
        video[0] = 0x47;
        video[1] = kVideoPid >> 8;
        video[2] = kVideoPid & 0xFF;
        // No scrambling, payload only, counter 0.
        video[3] = 0x10;
        EXPECT_EQ(run(video), c.videoResult) << c.why;
        // The fixture's destructor stops only m_processor, so this local one has to be stopped by
        // hand before it goes out of scope.
        processor.StopThread();
    }
}

// Start is left out on purpose: the processor has neither an output nor a sink here and must drop
// the packet.
TEST_F(SubtitleProcessorTables, PacketsBeforeInitAreDropped)
{
    std::vector<BYTE> packet(188, 0xFF);
    packet[0] = 0x47;
    TSPacketHeader header;
    EXPECT_EQ(m_processor.ProcessPacket(kSourceInput, &header, 0, packet.data(), 188, nullptr, true), 0);
}

// ---- items and the time-out thread ----

std::atomic<DWORD> g_fakeTicks{1000};
// A clock that tests set by hand. The value is atomic because the time-out thread reads it while
// the test changes it.
DWORD FakeTicks()
{
    return g_fakeTicks.load();
}

// Tests the condition before the deadline, so one that already holds returns at once. Otherwise it
// polls every 5 ms in real time, whatever the fake clock says.
bool WaitFor(const std::function<bool()>& done, int milliseconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST_F(SubtitleProcessorTables, SilenceRaisesAClearThatTheNextPacketCarriesOut)
{
    CSubProcessor& item = AddItem(0x301);
    item.m_stuffingMode = 1;
    item.m_subtitleClearTimeoutS = 3;
    // The variable is global and outlives a test, so the start time is set again. It and the tick
    // source must be in place before Start, or the thread could begin with another time.
    g_fakeTicks = 1000;
    m_processor.SetTickSource(&FakeTicks);
    Start();
    ASSERT_TRUE(m_processor.IsThreadRunning());
    // The time-out of 3 s is 3000 ticks, so the silence reaches it exactly.
    g_fakeTicks = 1000 + 3000;
    ASSERT_TRUE(WaitFor([&] { return item.m_subtitleClearRequested.load(); }, 3000));
    EXPECT_TRUE(m_sink.pushes.empty()) << "nothing is cleared while no packet arrives";

    std::vector<BYTE> video(188, 0xFF);
    video[0] = 0x47;
    // PID 0x44 belongs to no item: a source packet the item does not read is still enough to have
    // the pending clear carried out.
    video[2] = 0x44;
    video[3] = 0x10;
    Feed(video);
    ASSERT_EQ(m_sink.pushes.size(), 1u);
    EXPECT_EQ(m_sink.pushes[0].pid, 0x301);
    // The upper half of byte 3 being 2 means an adaptation field and no payload.
    EXPECT_EQ(m_sink.pushes[0].packets[3] & 0xF0, 0x20);
    EXPECT_FALSE(item.m_subtitleClearRequested);
}

TEST_F(SubtitleProcessorTables, StopJoinsTheTimeoutThread)
{
    AddItem(0x301);
    Start();
    EXPECT_TRUE(m_processor.IsThreadRunning());
    const auto before = std::chrono::steady_clock::now();
    m_processor.Stop();
    EXPECT_FALSE(m_processor.IsThreadRunning());
    // A thread that slept out its period could take up to kTimeoutPeriodMs to join, so a shorter
    // stop shows that it was woken.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(SubtitleProcessor::kTimeoutPeriodMs))
        << "the thread wakes for the stop instead of finishing its period";
    m_processor.Init(&m_output);
    EXPECT_TRUE(m_processor.IsThreadRunning()) << "a new start runs a new thread";
}

TEST_F(SubtitleProcessorTables, OtherInputsReachOnlyTheItemsThatReadThem)
{
    StartTeletextReader();
    BYTE counter = 0;
    const auto ts = TeletextTsPackets(PagePackets(CPageRows{{{22, Chars("hello")}}}), kTeletextPid, counter);
    DeliverPageFrom(13, ts);
    // Input 13 uses the same PID as the item, so the input ID alone must keep its packets out.
    EXPECT_TRUE(m_sink.written.empty()) << "input 13 is read by no item";
    DeliverPageFrom(12, ts);
    EXPECT_EQ(CountPid(m_sink.written, 0x401), int(ts.size() / 188)) << "every packet re-inserted";
}

// The input settings carry a renumbered input's ID to the items that read it while
// other inputs go on delivering: the thread sees the old ID or the new one, never a
// torn one (the thread sanitizer build checks the access itself).
TEST_F(SubtitleProcessorTables, AnItemsInputRenumberedWhileAnotherInputDeliversTakesTheNewId)
{
    CSubProcessor& item = StartTeletextReader();
    BYTE counter = 0;
    const auto ts = TeletextTsPackets(PagePackets(CPageRows{{{22, Chars("hello")}}}), kTeletextPid, counter);
    const int pagePackets = int(ts.size() / 188);
    constexpr int kRounds = 50;
    // Holds the other thread back until the ID is about to change, so that delivery and
    // renumbering overlap as much as possible.
    std::atomic<bool> go{false};
    std::thread other([&] {
        while (!go.load())
            std::this_thread::yield();
        for (int round = 0; round < kRounds; ++round)
            DeliverPageFrom(12, ts);
    });
    go = true;
    item.m_inputReaderId = 13;
    // The sink's vector may be read only after the join, as the other thread makes the processor
    // write to it.
    other.join();
    const int beforeNewInput = CountPid(m_sink.written, 0x401);
    // Only an upper bound is certain: rounds delivered after the change are ignored, and how many
    // those are depends on scheduling. The exact counts follow below, when a single thread
    // delivers.
    EXPECT_LE(beforeNewInput, kRounds * pagePackets);
    DeliverPageFrom(12, ts);
    EXPECT_EQ(CountPid(m_sink.written, 0x401), beforeNewInput) << "input 12 is read no more";
    DeliverPageFrom(13, ts);
    EXPECT_EQ(CountPid(m_sink.written, 0x401), beforeNewInput + pagePackets) << "input 13 is read whole";
}

TEST(SubtitleTables, ExtraPmtBytesKeepTheEntriesBeforeOneThatDoesNotFit)
{
    EXPECT_EQ(ParseExtraPmtBytes("06 00 65 F0 00").size(), 1u);
    // The second entry claims 9 descriptor bytes but only one follows. It is dropped and the
    // complete first entry stays.
    EXPECT_EQ(ParseExtraPmtBytes("06 00 65 F0 00 06 00 66 F0 09 0A").size(), 1u);
    EXPECT_TRUE(ParseExtraPmtBytes("").empty());
    // An entry needs at least five bytes: type, PID and descriptor length. Three make none.
    EXPECT_TRUE(ParseExtraPmtBytes("06 00 65").empty());
}

}  // namespace

}  // namespace subtitle_processor_test
