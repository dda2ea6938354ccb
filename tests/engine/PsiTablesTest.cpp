// The dispatcher and the table parsers on sections built here, for what ffmpeg
// does not write: several PAT sections, the NIT, CRCs of every value, malformed
// lengths, and the rules of each table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/PsiTableSet.h"
#include "engine/ServiceTablesChange.h"
#include "engine/TSInputContainer.h"
#include "processors/PsiSection.h"
#include "tests/processors/LogCapture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds section bytes in memory, hands them to a CPsiTableSet and checks the tables, PID records
// and log lines that result. The body builders make the part between header and CRC, Section wraps
// it into a complete section, and Reseal renews the CRC after a test alters bytes by hand. The
// fixture's Feed numbers each section as one packet, so an expected packet number follows from the
// order of the calls. Where a test takes PsiLock to read the tables, it does so after its last
// Feed or in a block that ends before the next one.
Bytes Section(uint8_t table, uint16_t extension, uint8_t version, uint8_t number, uint8_t last, const Bytes& body)
{
    CPsiSection s;
    s.StartLong(table, extension, version, true, number);
    // Set before Finalize, because the CRC also covers this header byte.
    s.lastSectionNumber = last;
    EXPECT_TRUE(s.Append(body.data(), body.size()));
    s.Finalize();
    return Bytes(s.buffer.begin(), s.buffer.begin() + s.TotalSize());
}

// Writes the CRC of everything before the last four bytes into them.
void Reseal(Bytes& section)
{
    const DWORD crc = PsiCrc32(section.data(), section.size() - 4);
    // The CRC is stored high byte first. The section must hold at least four bytes, or size() - 4
    // wraps around.
    for (int i = 0; i < 4; ++i)
        section[section.size() - 4 + i] = uint8_t(crc >> (24 - 8 * i));
}

// Four bytes per program, with the three reserved bits above the 13-bit PID set: {1, 0x100}
// becomes 00 01 E1 00. The shift binds tighter than the |, so 0xE0 joins only the high byte.
Bytes PatBody(const std::vector<std::pair<int, int>>& programs)
{
    Bytes body;
    for (auto [number, pid] : programs)
        body.insert(body.end(), {uint8_t(number >> 8), uint8_t(number), uint8_t(0xE0 | pid >> 8), uint8_t(pid)});
    return body;
}

// One entry of the PMT's stream loop; the descriptors are raw bytes, tag and length included.
struct CEs {
    int type;
    int pid;
    Bytes descriptors;
};

// The PCR PID and the program info come first, then five bytes and the descriptors for each
// stream. Stream {0x02, 0x101, {}} becomes 02 E1 01 F0 00. In a finished section the body starts
// at byte 8, so without program info the first stream_type is at byte 12; the malformed cases
// count on these offsets.
Bytes PmtBody(int pcrPid, const std::vector<CEs>& streams, const Bytes& programInfo = {})
{
    Bytes body{uint8_t(0xE0 | pcrPid >> 8), uint8_t(pcrPid), uint8_t(0xF0 | programInfo.size() >> 8),
               uint8_t(programInfo.size())};
    body.insert(body.end(), programInfo.begin(), programInfo.end());
    for (const CEs& es : streams) {
        body.insert(body.end(), {uint8_t(es.type), uint8_t(0xE0 | es.pid >> 8), uint8_t(es.pid),
                                 uint8_t(0xF0 | es.descriptors.size() >> 8), uint8_t(es.descriptors.size())});
        body.insert(body.end(), es.descriptors.begin(), es.descriptors.end());
    }
    return body;
}

// The descriptor length counts three bytes besides the texts: service type, provider length and
// name length. "P" and "Name" give 3 + 1 + 4 = 8. The sum must stay within one byte, up to 255.
Bytes ServiceDescriptor(const Bytes& provider, const Bytes& name)
{
    Bytes d{0x48, uint8_t(3 + provider.size() + name.size()), 0x01, uint8_t(provider.size())};
    d.insert(d.end(), provider.begin(), provider.end());
    d.push_back(uint8_t(name.size()));
    d.insert(d.end(), name.begin(), name.end());
    return d;
}

// Takes the bytes as they are, without a terminator; a leading 0x15 in the string is the DVB mark
// for UTF-8 text.
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

struct CService {
    int id;
    Bytes descriptors;
};

// Three bytes, then five bytes and the descriptors per service. In a finished section the first
// service is at byte 11, its descriptor length ends at byte 15 and its descriptors begin at byte
// 16.
Bytes SdtBody(int originalNetworkId, const std::vector<CService>& services)
{
    Bytes body{uint8_t(originalNetworkId >> 8), uint8_t(originalNetworkId), 0xFF};
    for (const CService& s : services) {
        body.insert(body.end(), {uint8_t(s.id >> 8), uint8_t(s.id), 0xFC, uint8_t(0x80 | s.descriptors.size() >> 8),
                                 uint8_t(s.descriptors.size())});
        body.insert(body.end(), s.descriptors.begin(), s.descriptors.end());
    }
    return body;
}

class PsiTablesTest : public ::testing::Test {
protected:
    // The packet number is raised before the call, so the first section is packet 1. The tick is
    // the dispatcher's clock; only tests that depend on elapsed time pass their own.
    void Feed(const Bytes& section, int pid, DWORD tick = 1000)
    {
        m_tables.DispatchSection(section.data(), section.size(), pid, ++m_packet, tick);
    }
    // Counts the entries that begin with the prefix; rfind with position 0 can match only at the
    // start.
    size_t CountLog(const std::string& prefix)
    {
        const auto entries = m_log.Entries();
        return size_t(std::count_if(entries.begin(), entries.end(),
                                    [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
    }
    // The default gives transport stream 0x10 with program 1 on PID 0x100, which the SDT and PMT
    // sections of the tests refer to.
    void GivePat(uint16_t tsid = 0x10, std::vector<std::pair<int, int>> programs = {{1, 0x100}})
    {
        Feed(Section(0x00, tsid, 0, 0, 0, PatBody(programs)), 0);
    }
    // A negative result becomes "<failed>", so a failed lookup shows up in the comparison instead
    // of an unset buffer.
    std::string Name(int tsid, int sid, bool nameOnly = false)
    {
        char text[CPsiTableSet::kServiceNameSize];
        return m_tables.FormatServiceName(tsid, sid, text, nameOnly) >= 0 ? text : "<failed>";
    }

    CLogCapture m_log;
    CPsiTableSet m_tables;
    uint64_t m_packet = 0;
};

// The PMT arrives between sections 0 and 1 of the same PAT version, so the later sections must add
// programs without dropping the one already known. Program 0, whose PID is the NIT's, is kept in
// the list too.
TEST_F(PsiTablesTest, PatOfSeveralSectionsKeepsEveryProgramAndTheProgramTable)
{
    Feed(Section(0x00, 0x10, 4, 0, 2, PatBody({{0, 0x10}, {1, 0x100}})), 0);
    Feed(Section(0x02, 1, 0, 0, 0, PmtBody(0x101, {{0x02, 0x101, {}}})), 0x100);
    Feed(Section(0x00, 0x10, 4, 1, 2, PatBody({{2, 0x200}})), 0);
    Feed(Section(0x00, 0x10, 4, 2, 2, PatBody({{3, 0x300}, {4, 0x400}})), 0);
    Feed(Section(0x00, 0x10, 4, 1, 2, PatBody({{2, 0x200}})), 0);  // repeated: nothing changes

    CPsiLockGuard guard(m_tables.PsiLock());
    std::vector<int> numbers;
    for (const CPatProgram& p : m_tables.Pat().programs)
        numbers.push_back(p.programNumber);
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2, 3, 4}));
    ASSERT_EQ(m_tables.Programs().size(), 1u) << "a further PAT section must not clear the program table";
    EXPECT_EQ(m_tables.Programs()[0].listedInPat, 1);
    // Neither a first PAT nor its further sections count as a new one; only a change of version is
    // logged.
    EXPECT_EQ(CountLog("New PAT received"), 0u);
    EXPECT_TRUE(m_tables.IsPidReferenced(0x400));
}

// The old program goes even though the new PAT lists it again; it returns only with its next PMT.
// The logged packet is 3 because the new PAT is the third section fed.
TEST_F(PsiTablesTest, NewPatVersionEmptiesTheProgramTableAndSaysSo)
{
    GivePat();
    Feed(Section(0x02, 1, 0, 0, 0, PmtBody(0x101, {{0x02, 0x101, {}}})), 0x100);
    Feed(Section(0x00, 0x10, 1, 0, 0, PatBody({{1, 0x100}, {2, 0x200}})), 0);
    CPsiLockGuard guard(m_tables.PsiLock());
    EXPECT_TRUE(m_tables.Programs().empty());
    EXPECT_EQ(m_tables.Pat().programs.size(), 2u);
    EXPECT_EQ(CountLog("New PAT received, version=1, pkt 3"), 1u);
}

// The wait runs from the last PAT of the current stream, not from its first. That one came at tick
// 2000, so the other stream is refused at 3999, 1999 ticks later, and accepted at 4000, exactly
// 2000 later.
TEST_F(PsiTablesTest, PatOfAnotherStreamWaitsUntilTheFirstIsGone)
{
    Feed(Section(0x00, 0x10, 0, 0, 0, PatBody({{1, 0x100}})), 0, 1000);
    Feed(Section(0x00, 0x20, 0, 0, 0, PatBody({{5, 0x500}})), 0, 1500);
    Feed(Section(0x00, 0x10, 0, 0, 0, PatBody({{1, 0x100}})), 0, 2000);
    Feed(Section(0x00, 0x20, 0, 0, 0, PatBody({{5, 0x500}})), 0, 3999);
    {
        CPsiLockGuard guard(m_tables.PsiLock());
        EXPECT_EQ(m_tables.Pat().transportStreamId, 0x10);
    }
    Feed(Section(0x00, 0x20, 0, 0, 0, PatBody({{5, 0x500}})), 0, 4000);
    CPsiLockGuard guard(m_tables.PsiLock());
    EXPECT_EQ(m_tables.Pat().transportStreamId, 0x20);
    ASSERT_EQ(m_tables.Pat().programs.size(), 1u);
    EXPECT_EQ(m_tables.Pat().programs[0].programNumber, 5);
}

// The limit cuts the program list only. Program 120 is not stored, yet its PID 0x178 is still
// referenced and classified, so its PMT can be followed.
TEST_F(PsiTablesTest, PatKeeps99ProgramsAndMarksEveryPid)
{
    std::vector<std::pair<int, int>> programs;
    for (int i = 1; i <= 120; ++i)
        programs.emplace_back(i, 0x100 + i);
    GivePat(0x10, programs);
    CPsiLockGuard guard(m_tables.PsiLock());
    EXPECT_EQ(m_tables.Pat().programs.size(), 99u);
    EXPECT_TRUE(m_tables.IsPidReferenced(0x100 + 120));
    EXPECT_EQ(m_tables.Pid(0x100 + 120).kind, 2);
}

// Chooses the last four body bytes so that the section's CRC becomes `target`.
void ForceCrc(Bytes& section, uint32_t target)
{
    // The generator of the section CRC, applied from the high bit down without reflection.
    constexpr uint32_t kPoly = 0x04C11DB7u;
    // The last four bytes are the CRC itself, so the four free body bytes begin eight from the
    // end.
    const size_t freeAt = section.size() - 8;
    // Runs the CRC over everything before the free bytes, starting from all ones as the section
    // CRC does.
    uint32_t reg = 0xFFFFFFFFu;
    for (size_t i = 0; i < freeAt; ++i) {
        reg ^= uint32_t(section[i]) << 24;
        for (int b = 0; b < 8; ++b)
            reg = (reg & 0x80000000u) ? (reg << 1) ^ kPoly : reg << 1;
    }
    // Each step back reads the low bit: the polynomial is odd and a left shift leaves a 0 there,
    // so a 1 shows that the polynomial was applied, which happens only when the top bit was set.
    uint32_t before = target;  // undo 32 shift steps
    for (int b = 0; b < 32; ++b)
        before = (before & 1) ? ((before ^ kPoly) >> 1) | 0x80000000u : before >> 1;
    // Feeding four bytes equals XORing them into the register and shifting 32 times, so this XOR
    // turns the register reached into the one that ends at the target.
    const uint32_t x = reg ^ before;
    for (int i = 0; i < 4; ++i)
        section[freeAt + i] = uint8_t(x >> (24 - 8 * i));
    // Computes the CRC over the new bytes in the normal way; it comes out as the target.
    Reseal(section);
}

// A first PMT must be parsed whatever its CRC. If a parser used one of these values to mean that
// nothing is stored yet, it would take the PMT for a repetition and leave the program without its
// stream.
TEST_F(PsiTablesTest, NoCrcValueLooksLikeAnEmptySlot)
{
    for (uint32_t crc : {0x123u, 123u, 0u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(crc);
        // A fresh table set each round, so that no slot holds a CRC from the round before.
        CPsiTableSet tables;
        const Bytes pat = Section(0x00, 0x10, 0, 0, 0, PatBody({{1, 0x100}}));
        tables.DispatchSection(pat.data(), pat.size(), 0, 1, 1000);
        // the last ES descriptor's four data bytes steer the CRC
        Bytes pmt = Section(0x02, 1, 0, 0, 0, PmtBody(0x101, {{0x02, 0x101, {0x80, 0x04, 0, 0, 0, 0}}}));
        ForceCrc(pmt, crc);
        ASSERT_EQ(uint32_t(pmt[pmt.size() - 4] << 24 | pmt[pmt.size() - 3] << 16 | pmt[pmt.size() - 2] << 8 |
                           pmt[pmt.size() - 1]),
                  crc);
        tables.DispatchSection(pmt.data(), pmt.size(), 0x100, 2, 1000);
        CPsiLockGuard guard(tables.PsiLock());
        ASSERT_EQ(tables.Programs().size(), 1u);
        EXPECT_EQ(tables.Programs()[0].streams.size(), 1u);
        EXPECT_EQ(tables.Programs()[0].crcs[0], crc);
    }
}

// One section with a single wrong length; `why` names the field and labels the failure output.
struct CMalformedCase {
    const char* why;
    int pid;
    Bytes section;
};

// Apart from the cut PAT, each section carries a CRC that matches its bytes, so it is the length
// check and not the CRC check that must reject it.
std::vector<CMalformedCase> MalformedCases()
{
    std::vector<CMalformedCase> cases;
    // The four descriptor bytes make the section 25 bytes long, so the claimed 64 bytes of program
    // info cannot fit.
    Bytes pmt = Section(0x02, 1, 0, 0, 0, PmtBody(0x101, {{0x02, 0x101, {}}}, {0x05, 0x02, 'a', 'b'}));
    pmt[11] = 0x40;  // program_info_length 0x040 passes the end
    Reseal(pmt);
    cases.push_back({"program_info_length", 0x100, pmt});
    pmt = Section(0x02, 1, 0, 0, 0, PmtBody(0x101, {{0x02, 0x101, {0x05, 0x01, 'x'}}}));
    pmt[16] = 0x09;  // ES_info_length 9 of 3 bytes
    Reseal(pmt);
    cases.push_back({"ES_info_length", 0x100, pmt});
    Bytes sdt = Section(0x42, 0x10, 0, 0, 0, SdtBody(1, {{1, ServiceDescriptor(Text("P"), Text("Name"))}}));
    sdt[15] = 0x50;  // descriptors_loop_length 0x050
    Reseal(sdt);
    cases.push_back({"descriptors_loop_length", 0x11, sdt});
    sdt = Section(0x42, 0x10, 0, 0, 0, SdtBody(1, {{1, ServiceDescriptor(Text("Pr"), Text("Name"))}}));
    // Byte 19 is the provider length inside the descriptor; 48 bytes are claimed where two are
    // present. The loop and descriptor lengths around it stay right.
    sdt[19] = 0x30;  // service_provider_name_length passes the descriptor
    Reseal(sdt);
    cases.push_back({"service_provider_name_length", 0x11, sdt});
    // Built with the wrong length from the start, so Section's own CRC already fits and no Reseal
    // is needed.
    Bytes nit = Section(0x40, 1, 0, 0, 0, {0xF0, 0x30, 0xF0, 0x00});
    cases.push_back({"network_descriptors_length", 0x10, nit});
    // The loop length of 6 is right and covers one stream header, but that header claims 8
    // descriptor bytes with none left.
    nit = Section(0x40, 1, 0, 0, 0, {0xF0, 0x00, 0xF0, 0x06, 0x00, 0x01, 0x00, 0x01, 0xF0, 0x08});
    cases.push_back({"transport_descriptors_length", 0x10, nit});
    Bytes cut = Section(0x00, 0x10, 0, 0, 0, PatBody({{1, 0x100}}));
    cut.pop_back();  // one byte short of its section_length
    cases.push_back({"section_length", 0, cut});
    return cases;
}

// Repeating the same bad section must not fill the log, and nothing of it may reach the tables,
// not even the part before the wrong length.
TEST_F(PsiTablesTest, MalformedSectionsAreDroppedAndLoggedOnce)
{
    for (const CMalformedCase& c : MalformedCases()) {
        SCOPED_TRACE(c.why);
        CLogCapture log;
        CPsiTableSet tables;
        const Bytes pat = Section(0x00, 0x10, 0, 0, 0, PatBody({{1, 0x100}}));
        // An SDT is ignored until a PAT is known, so without one its case would pass for the wrong
        // reason. The cut PAT is sent alone, which lets PatValid show that it was refused.
        if (c.pid != 0)
            tables.DispatchSection(pat.data(), pat.size(), 0, 1, 1000);
        for (int repeat = 0; repeat < 3; ++repeat) {
            // an exact-size copy: the sanitizer catches any read past the end
            std::vector<uint8_t> copy(c.section);
            tables.DispatchSection(copy.data(), copy.size(), c.pid, 2 + repeat, 1000);
        }
        const auto entries = log.Entries();
        EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                                [](const std::string& e) { return e.rfind("Malformed", 0) == 0; }),
                  1);
        CPsiLockGuard guard(tables.PsiLock());
        EXPECT_TRUE(tables.Programs().empty());
        EXPECT_TRUE(tables.SdtTables().empty());
        EXPECT_TRUE(tables.NitTables().empty());
        EXPECT_EQ(tables.PatValid(), c.pid != 0);
    }
}

// The program keeps 100 of its 133 streams, while each PID of the loop is still classified.
TEST_F(PsiTablesTest, PmtStreamsAndTheirKinds)
{
    GivePat();
    // Type 0x06 is private data and says nothing about the content; the 0x6A descriptor behind the
    // 0x52 one is what marks the first stream as AC-3.
    std::vector<CEs> streams{{0x06, 0x110, {0x52, 0x01, 0x01, 0x6A, 0x01, 0x00}}, {0x03, 0x111, {}}, {0x05, 0x112, {}}};
    for (int i = 0; i < 130; ++i)
        streams.push_back({0x02, 0x200 + i, {}});
    const Bytes pmt = Section(0x02, 1, 0, 0, 0, PmtBody(0x120, streams));
    Feed(pmt, 0x100);
    Feed(pmt, 0x100);  // repeated: nothing but the packet number
    CPsiLockGuard guard(m_tables.PsiLock());
    ASSERT_EQ(m_tables.Programs().size(), 1u);
    EXPECT_EQ(m_tables.Programs()[0].streams.size(), 100u);
    // The PAT was packet 1 and the PMT 2; the repetition moves this to 3 without adding streams.
    EXPECT_EQ(m_tables.Programs()[0].lastPacketNumber, 3u);
    EXPECT_EQ(m_tables.Pid(0x110).ac3Audio, 1);
    EXPECT_EQ(m_tables.Pid(0x111).mpegAudio, 1);
    EXPECT_EQ(m_tables.Pid(0x112).kind, 41);
    EXPECT_EQ(m_tables.Pid(0x200 + 129).owningProgram, 1) << "streams past 100 still classify their PIDs";
    // The PCR PID is in no stream entry. Its code 0x200 lies above any 8-bit stream_type, so it
    // cannot be mistaken for a real one.
    EXPECT_EQ(m_tables.Pid(0x120).streamTypeCode, 0x200);
    EXPECT_EQ(m_tables.Pid(0x120).kind, CPsiTableSet::kPesKind);
    EXPECT_EQ(CountLog("New PMT received"), 0u);
    for (int pid : {0x110, 0x111, 0x112, 0x120, 0x200 + 129})
        EXPECT_TRUE(m_tables.IsPidReferenced(pid)) << "the packet analysis must follow PID " << pid;
    EXPECT_FALSE(m_tables.IsPidReferenced(0x121));
}

// Both streams have type 0xE8, but only the descriptor of exactly 16 bytes supplies picture data.
TEST_F(PsiTablesTest, SdiVideoTakesItsPictureFromThePmt)
{
    GivePat();
    Bytes sdi{0xC0, 16};  // a first descriptor of 16 bytes: width and height words as stored, picture byte at 14
    // The words are stored low byte first: 80 07 00 00 is 0x0780 = 1920 and 38 04 00 00 is 0x0438
    // = 1080. The picture byte is at index 12 here, which is 14 counted with the tag and length
    // bytes.
    const Bytes content{0x80, 0x07, 0x00, 0x00, 0x38, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00};
    sdi.insert(sdi.end(), content.begin(), content.end());
    // Its length byte agrees with its content, so it is well formed and differs only in size.
    Bytes shortDescriptor{0xC0, 15};
    shortDescriptor.insert(shortDescriptor.end(), content.begin(), content.end() - 1);
    Feed(Section(0x02, 1, 0, 0, 0, PmtBody(0x130, {{0xE8, 0x130, sdi}, {0xE8, 0x131, shortDescriptor}})), 0x100);
    const CPidRecord& video = m_tables.Pid(0x130);
    int32_t width = 0;
    int32_t height = 0;
    std::memcpy(&width, video.videoInfo + kVideoInfoWidthOffset, sizeof width);
    std::memcpy(&height, video.videoInfo + kVideoInfoHeightOffset, sizeof height);
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(height, 1080);
    EXPECT_EQ(video.videoInfo[kVideoInfoPictureStructureOffset], 2);
    EXPECT_EQ(video.esKnown, 1);
    EXPECT_EQ(video.kind, CPsiTableSet::kPesKind);
    ASSERT_EQ(video.tableTypeCount, 1);
    EXPECT_EQ(video.tableTypes[0], 7) << "SDI video";
    const CPidRecord& other = m_tables.Pid(0x131);
    EXPECT_EQ(other.esKnown, 0) << "a descriptor of another size says nothing";
    EXPECT_EQ(other.videoInfo[kVideoInfoPictureStructureOffset], 0);
    // The type comes from the stream_type alone and is set without a usable descriptor.
    EXPECT_EQ(other.tableTypes[0], 7);
}

// A period lasts from the first section with one table_id to the first with the other. With 188 *
// 8 = 1504 bits per packet, the packet difference is the time in milliseconds.
TEST_F(PsiTablesTest, EcmTableSwitchesGiveTheCryptoPeriods)
{
    // 1504 kbit/s: one packet per millisecond.
    m_tables.SetInputBitrate(1504.0);
    // A short section: the length field is 4, so it is 7 bytes in all, and it has neither an
    // extended header nor a CRC.
    const auto ecm = [](uint8_t table) { return Bytes{table, 0x70, 0x04, 0x11, 0x22, 0x33, 0x44}; };
    const int pid = 0x300;
    m_tables.DispatchSection(ecm(0x80).data(), 7, pid, 100, 1000);
    EXPECT_EQ(m_tables.Pid(pid).kind, 32) << "a short-form ECM classifies its PID";
    EXPECT_EQ(m_tables.Pid(pid).ecmParity, 2);
    m_tables.DispatchSection(ecm(0x80).data(), 7, pid, 600, 1000);
    m_tables.DispatchSection(ecm(0x81).data(), 7, pid, 1100, 1000);
    EXPECT_EQ(m_tables.Pid(pid).ecmParity, 3);
    // The switch to 0x80 was at packet 100 and the one to 0x81 at 1100, which gives 1000 ms.
    // Counting from the repetition at 600 would give 500.
    EXPECT_DOUBLE_EQ(m_tables.Pid(pid).evenPhaseMs, 1000.0) << "from the switch to 0x80, not its repetition";
    EXPECT_DOUBLE_EQ(m_tables.Pid(pid).oddPhaseMs, 0.0);
    m_tables.DispatchSection(ecm(0x80).data(), 7, pid, 3100, 1000);
    // From packet 1100 to 3100.
    EXPECT_DOUBLE_EQ(m_tables.Pid(pid).oddPhaseMs, 2000.0);
    EXPECT_EQ(m_tables.Pid(pid).ecmSwitchTo80, 3100u);
    // without a bitrate the switch is recorded but no period is measured
    m_tables.SetInputBitrate(0.0);
    m_tables.DispatchSection(ecm(0x81).data(), 7, pid, 4100, 1000);
    EXPECT_DOUBLE_EQ(m_tables.Pid(pid).evenPhaseMs, 1000.0);
    EXPECT_EQ(m_tables.Pid(pid).ecmSwitchTo81, 4100u);
    // a PID that carries other tables, or one that may carry only the PAT, is no ECM PID
    Feed(Section(0x42, 0x10, 0, 0, 0, SdtBody(1, {})), 0x11);
    m_tables.DispatchSection(ecm(0x80).data(), 7, 0x11, 5000, 1000);
    EXPECT_EQ(m_tables.Pid(0x11).ecmParity, 0);
    m_tables.DispatchSection(ecm(0x80).data(), 7, 0x00, 5001, 1000);
    EXPECT_EQ(m_tables.Pid(0x00).kind, kPidKindUnknown);
}

// Version 3 follows 0 directly: a different number is enough, it need not be the next one. The new
// list replaces the old one, so neither earlier stream remains.
TEST_F(PsiTablesTest, NewPmtVersionRebuildsTheStreams)
{
    GivePat();
    Feed(Section(0x02, 1, 0, 0, 0, PmtBody(0x101, {{0x02, 0x101, {}}, {0x03, 0x102, {}}})), 0x100);
    Feed(Section(0x02, 1, 3, 0, 0, PmtBody(0x101, {{0x1B, 0x105, {}}})), 0x100);
    CPsiLockGuard guard(m_tables.PsiLock());
    ASSERT_EQ(m_tables.Programs()[0].streams.size(), 1u);
    EXPECT_EQ(m_tables.Programs()[0].streams[0].elementaryPid, 0x105);
    EXPECT_EQ(CountLog("New PMT received, version=3, pkt 3"), 1u);
}

// Readers that keep what they looked up in the program table (the elementary-
// stream analysis keeps each PID's PMT entry) look again only when this number moves.
TEST_F(PsiTablesTest, ProgramTableChangeNumberMovesWithEveryChangeOfTheProgramsOnly)
{
    // The steps run in order on one table set, and each expectation depends on the sections before
    // it.
    struct CStep {
        const char* what;
        Bytes section;
        int pid;
        bool changes;
    };
    const Bytes pmt = Section(0x02, 1, 0, 0, 0, PmtBody(0x101, {{0x02, 0x101, {}}, {0x06, 0x102, {}}}));
    Bytes pmtOtherCrc = pmt;
    // The last stream has no descriptors, so its type lies 5 + 4 = 9 bytes from the end. The
    // version stays 0, so only the content and CRC differ.
    pmtOtherCrc[pmtOtherCrc.size() - 9] = 0x04;  // the last stream's type, same version
    Reseal(pmtOtherCrc);
    const std::vector<CStep> steps = {
        {"the PAT alone", Section(0x00, 0x10, 0, 0, 0, PatBody({{1, 0x100}})), 0, false},
        {"a first PMT", pmt, 0x100, true},
        {"the same PMT again", pmt, 0x100, false},
        {"the PAT again", Section(0x00, 0x10, 0, 0, 0, PatBody({{1, 0x100}})), 0, false},
        {"other bytes under the same version", pmtOtherCrc, 0x100, true},
        {"a new PMT version", Section(0x02, 1, 1, 0, 0, PmtBody(0x101, {{0x1B, 0x105, {}}})), 0x100, true},
        {"the PMT of a second program", Section(0x02, 2, 0, 0, 0, PmtBody(0x201, {{0x02, 0x201, {}}})), 0x200, true},
        {"a new PAT version", Section(0x00, 0x10, 1, 0, 0, PatBody({{1, 0x100}, {2, 0x200}})), 0, true},
    };
    for (const CStep& step : steps) {
        const uint32_t before = m_tables.ProgramsChange();
        Feed(step.section, step.pid);
        // Only whether the number moved is checked, not by how much. The second program's PMT
        // counts even though the PAT does not list it yet.
        EXPECT_EQ(m_tables.ProgramsChange() != before, step.changes) << step.what;
    }
    const uint32_t before = m_tables.ProgramsChange();
    m_tables.ResetPsi();
    EXPECT_NE(m_tables.ProgramsChange(), before);
}

// Readers that keep what they made from any input's tables (the web interface's set-up
// answer) make it again once this count moves: after every table section, a reset, a
// lost PAT.
TEST_F(PsiTablesTest, TheServiceTablesCountMovesWithEveryTableSectionAndReset)
{
    const struct {
        const char* what;
        // The calls are stored and run in the loop below, so that the count can be read just
        // before each.
        std::function<void()> step;
    } steps[] = {
        {"a PAT", [&] { Feed(Section(0x00, 0x10, 0, 0, 0, PatBody({{1, 0x100}})), 0); }},
        {"the same PAT again", [&] { Feed(Section(0x00, 0x10, 0, 0, 0, PatBody({{1, 0x100}})), 0); }},
        {"a PMT", [&] { Feed(Section(0x02, 1, 0, 0, 0, PmtBody(0x101, {{0x04, 0x101, {}}})), 0x100); }},
        {"an SDT", [&] { Feed(Section(0x42, 0x10, 0, 0, 0, SdtBody(1, {{1, {}}})), 0x11); }},
        {"a lost PAT", [&] { m_tables.InvalidatePat(); }},
        {"a reset", [&] { m_tables.ResetPsi(); }},
    };
    for (const auto& step : steps) {
        const uint64_t before = servicetables::Changes();
        step.step();
        // Unlike the program change number, this one moves for a repeated PAT too. A step may
        // raise it by more than one.
        EXPECT_GT(servicetables::Changes(), before) << step.what;
    }
}

// An SDT is taken only after a PAT, on PID 0x11 and with table_id 0x42. The same section is sent
// early, on the wrong PID and then correctly, so only these conditions differ.
TEST_F(PsiTablesTest, SdtRulesAndNames)
{
    const Bytes longProvider(200, 'p');
    const Bytes sdt = Section(0x42, 0x10, 0, 0, 0,
                              SdtBody(1, {{1, ServiceDescriptor(Text("Prov"), Text("\x15Ünï"))},
                                          {2, {}},
                                          {3, ServiceDescriptor(Text("Prov"), Text("X"))},
                                          {4, ServiceDescriptor(longProvider, Text("After"))}}));
    Feed(sdt, 0x11);
    EXPECT_TRUE(m_tables.SdtTables().empty()) << "no SDT before a PAT";
    GivePat();
    Feed(Section(0x46, 0x10, 0, 0, 0, SdtBody(1, {{9, {}}})), 0x11);  // SDT other
    Feed(sdt, 0x12);  // wrong PID
    EXPECT_TRUE(m_tables.SdtTables().empty());
    Feed(sdt, 0x11);
    {
        CPsiLockGuard guard(m_tables.PsiLock());
        ASSERT_EQ(m_tables.SdtTables().size(), 1u);
        const auto& services = m_tables.SdtTables()[0].services;
        ASSERT_EQ(services.size(), 4u);
        // The leading 0x15 selects the character set and is not part of the name.
        EXPECT_EQ(services[0].serviceName, "Ünï");
        EXPECT_EQ(services[0].providerName, "Prov");
        EXPECT_EQ(services[1].serviceName, "Unknown");
        EXPECT_EQ(services[1].providerName, "Unknown");
        // A name of one character is replaced by this text, while a service without a descriptor
        // is "Unknown".
        EXPECT_EQ(services[2].serviceName, "No Name!");
        // The provider is cut to 127 bytes, but the name behind it is found by the full length of
        // 200.
        EXPECT_EQ(services[3].providerName, std::string(127, 'p'));
        EXPECT_EQ(services[3].serviceName, "After");
    }
    EXPECT_EQ(CountLog("New SDT received"), 0u);
    Feed(Section(0x42, 0x10, 1, 0, 0, SdtBody(1, {{1, ServiceDescriptor(Text("Prov"), Text("Renamed"))}})), 0x11);
    EXPECT_EQ(CountLog("New SDT received, version=1, pkt "), 1u);
    EXPECT_EQ(Name(0x10, 1, true), "Renamed");
}

// A name is looked up by transport stream and service id together; without a match the text falls
// back to the number, even when only the name was asked for.
TEST_F(PsiTablesTest, ServiceNamesForDisplay)
{
    GivePat(0x10, {{42, 0x100}});
    std::string longName = "\x15";
    for (int i = 0; i < 60; ++i)
        longName += "Ж";
    Feed(Section(0x42, 0x10, 0, 0, 0,
                 SdtBody(1, {{42, ServiceDescriptor(Text("P"), Text("\x15Kanał Één"))},
                             {43, ServiceDescriptor(Text("P"), Text(longName))}})),
         0x11);
    EXPECT_EQ(Name(0x10, 42), "Program 00042 - Kanał Één");
    EXPECT_EQ(Name(0x10, 42, true), "Kanał Één");
    EXPECT_EQ(Name(0x10, 7), "Program 00007");
    EXPECT_EQ(Name(0x10, 7, true), "Program 00007");
    EXPECT_EQ(Name(0x11, 42), "Program 00042") << "another transport stream";
    const std::string cut = Name(0x10, 43);
    EXPECT_LE(cut.size(), 99u);
    // The prefix takes 16 bytes and each letter 2. 41 letters give 98 bytes; one more would need
    // 100, over the limit of 99, and half a letter must not be kept.
    EXPECT_EQ(cut.size(), std::string("Program 00043 - ").size() + 2 * 41) << "cut between characters";
    m_tables.ResetPsi();
    EXPECT_EQ(Name(0x10, 42), "Program 00042");
}

// Sections of one version add to the table, and a new version starts it afresh.
TEST_F(PsiTablesTest, NitKeepsTransportStreamsOfEverySection)
{
    GivePat();
    auto nit = [](uint8_t version, uint8_t number, uint8_t last, const std::vector<std::pair<int, Bytes>>& streams) {
        Bytes body{0xF0, 0x04, 0x40, 0x02, 'N', 'W'};
        Bytes loop;
        for (const auto& [tsid, d] : streams) {
            loop.insert(loop.end(), {uint8_t(tsid >> 8), uint8_t(tsid), 0x00, 0x01, uint8_t(0xF0 | d.size() >> 8),
                                     uint8_t(d.size())});
            loop.insert(loop.end(), d.begin(), d.end());
        }
        // The loop length is written after the loop is built, since it depends on the descriptors
        // of each stream.
        body.insert(body.end(), {uint8_t(0xF0 | loop.size() >> 8), uint8_t(loop.size())});
        body.insert(body.end(), loop.begin(), loop.end());
        return Section(0x40, 0x3001, version, number, last, body);
    };
    Feed(nit(0, 0, 1, {{1, {0x41, 0x03, 0x00, 0x01, 0x01}}, {2, {}}}), 0x10);
    Feed(nit(0, 1, 1, {{3, {0x5A, 0x00}}}), 0x10);
    Feed(Section(0x41, 0x3002, 0, 0, 0, {0xF0, 0x00, 0xF0, 0x00}), 0x10);  // NIT other: kept nowhere
    {
        CPsiLockGuard guard(m_tables.PsiLock());
        ASSERT_EQ(m_tables.NitTables().size(), 1u);
        const CNitTable& table = m_tables.NitTables()[0];
        EXPECT_EQ(table.networkId, 0x3001);
        // Each of the two sections brought four bytes of network descriptors, and they are joined
        // in order.
        EXPECT_EQ(table.networkDescriptors.size(), 8u);
        ASSERT_EQ(table.transportStreams.size(), 3u);
        EXPECT_EQ(table.transportStreams[0].descriptors.size(), 5u);
        EXPECT_EQ(table.transportStreams[2].transportStreamId, 3);
    }
    Feed(nit(1, 0, 0, {{9, {}}}), 0x10);
    CPsiLockGuard guard(m_tables.PsiLock());
    const CNitTable& table = m_tables.NitTables()[0];
    // Only the new version's four bytes remain, so the old ones were dropped and not extended.
    EXPECT_EQ(table.networkDescriptors.size(), 4u);
    ASSERT_EQ(table.transportStreams.size(), 1u);
    EXPECT_EQ(table.transportStreams[0].transportStreamId, 9);
}

// Needs no PAT first, but only PID 0x02 is accepted.
TEST_F(PsiTablesTest, TsdtStoredOncePerVersion)
{
    Feed(Section(0x03, 0xFFFF, 0, 0, 0, {0x67, 0x04, 'D', 'V', 'B', ' '}), 0x02);
    Feed(Section(0x03, 0xFFFF, 0, 0, 0, {0x67, 0x04, 'D', 'V', 'B', ' '}), 0x05);  // wrong PID
    CPsiLockGuard guard(m_tables.PsiLock());
    EXPECT_EQ(m_tables.Tsdt().descriptors.size(), 6u);
    EXPECT_EQ(m_tables.TableState(0x03).seen, 1);
}

// An MGT soon after the start decides for ATSC. Without one, the PAT 300 ticks after the start
// leaves the mode open and the one at 401 settles it as DVB; a later MGT cannot turn it.
TEST_F(PsiTablesTest, PsipModeDecision)
{
    CPsiTableSet atsc;
    atsc.Start(0, 1000);
    const Bytes mgt = Section(0xC7, 0, 0, 0, 0, {0x00, 0x00, 0x00, 0xF0, 0x00});
    atsc.DispatchSection(mgt.data(), mgt.size(), 0x1FFB, 1, 1100);
    EXPECT_EQ(atsc.PsipMode(), kPsipAtsc);
    const Bytes pat = Section(0x00, 1, 0, 0, 0, PatBody({{1, 0x100}}));
    atsc.DispatchSection(pat.data(), pat.size(), 0, 2, 5000);
    EXPECT_EQ(atsc.PsipMode(), kPsipAtsc) << "once decided, for good";

    CPsiTableSet dvb;
    dvb.Start(0, 1000);
    dvb.DispatchSection(pat.data(), pat.size(), 0, 1, 1300);
    EXPECT_EQ(dvb.PsipMode(), kPsipUndecided);
    dvb.DispatchSection(pat.data(), pat.size(), 0, 2, 1401);
    EXPECT_EQ(dvb.PsipMode(), kPsipDvb);
    dvb.DispatchSection(mgt.data(), mgt.size(), 0x1FFB, 3, 1500);
    EXPECT_EQ(dvb.PsipMode(), kPsipDvb);
}

// The same table_id can mean different things by mode: 0xC8 is 35 in ATSC and 41 in DVB. Rows are
// tried in order, so an id that fits several gets the first one's kind.
TEST(PsiClassification, TableIds)
{
    EXPECT_EQ(CPsiTableSet::ClassifyTableId(0x42, kPsipDvb), 12);
    EXPECT_EQ(CPsiTableSet::ClassifyTableId(0x46, kPsipDvb), 12);
    EXPECT_EQ(CPsiTableSet::ClassifyTableId(0x81, kPsipDvb), 32) << "ECM row comes first";
    EXPECT_EQ(CPsiTableSet::ClassifyTableId(0xC8, kPsipDvb), 41);
    EXPECT_EQ(CPsiTableSet::ClassifyTableId(0xC8, kPsipAtsc), 35);
    EXPECT_EQ(CPsiTableSet::ClassifyTableId(0x42, kPsipAtsc), 12) << "general table behind the ATSC one";
    EXPECT_EQ(CPsiTableSet::ClassifyTableId(0xFF, kPsipDvb), 42);
    EXPECT_EQ(CPsiTableSet::ClassifyTableId(0x08, kPsipDvb), 42);
}

}  // namespace

namespace {

// A reset of the tables (a new start of the input) forgets what the stream
// said about Dolby-E in a PID, as it forgets every other finding; the name stays.
TEST(PidRecordReset, ForgetsDolbyEProgramsAndKeepsTheName)
{
    CTSInputContainer input(nullptr, "Source");
    // The reference is kept across the reset, so the record must be cleared in place.
    CPidRecord& record = input.Pid(0x321);
    record.name = "Dolby-E";
    record.dolbyEPrograms = 3;
    record.dolbyEModesKnown = 1;
    record.dolbyEModes[2] = 7;
    input.PsiTables().ResetPsi();
    EXPECT_EQ(record.dolbyEPrograms, 0);
    EXPECT_EQ(record.dolbyEModesKnown, 0);
    EXPECT_EQ(record.dolbyEModes[2], 0);
    EXPECT_EQ(record.name, "Dolby-E");
}

}  // namespace
