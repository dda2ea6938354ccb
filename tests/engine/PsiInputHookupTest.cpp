// An input's own analysers: ffmpeg streams read packet by packet through the
// input must fill the input's tables as ffprobe sees them, reach the
// elementary-stream seam with every stream, and feed the section listeners.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/PsiInputAnalysers.h"
#include "engine/TSInputContainer.h"
#include "tests/engine/MemorySource.h"
#include "processors/PsiSection.h"
#include "tests/engine/PsiMaterial.h"

namespace {

using psitest::CProbeProgram;

constexpr int kMipPid = 0x15;

// Tallies into members of the fixture, because the input takes ownership of the analyser and the
// fixture keeps no pointer to it. A unit counts when it starts with the PES start code 00 00 01;
// the length check comes first so that three bytes are there to read.
class CCountingEs : public IEsAnalysis {
public:
    CCountingEs(std::map<int, int>& packets, int& resets) : m_packets(packets), m_resets(resets) {}
    void AnalysePes(CTSInputContainer&, const uint8_t* pes, size_t length, int pid) override
    {
        if (length >= 3 && pes[0] == 0 && pes[1] == 0 && pes[2] == 1)
            ++m_packets[pid];
    }
    void Reset(CTSInputContainer&) override { ++m_resets; }

private:
    std::map<int, int>& m_packets;
    int& m_resets;
};

struct CListened {
    std::map<int, int> sections;  // per PID
    std::vector<size_t> lengths;
};

// The context must point to a CListened that outlives its registration. The 77 is the value the
// tests pass to Add, so a wrong argument or kind handed through shows up on the first call.
void CountSection(int pid, int kind, int argument, const uint8_t*, size_t length, void* context)
{
    auto* listened = static_cast<CListened*>(context);
    EXPECT_EQ(kind, CSectionListeners::kSectionKind);
    EXPECT_EQ(argument, 77);
    ++listened->sections[pid];
    listened->lengths.push_back(length);
}

// A stream made by ffmpeg: two programs with their own names, read from memory.
class PsiInputHookupTest : public ::testing::Test {
protected:
    // Runs once for the suite, so ffmpeg encodes a single time. A failed command leaves s_bytes
    // empty instead of null, which SetUp can then report. The folder has to last until teardown
    // because ffprobe reads the file again by its path.
    static void SetUpTestSuite()
    {
        s_folder = new psitest::CTempFolder;
        s_path = s_folder->Path() + "/hookup.ts";
        bool ok = false;
        // Program 3 gets the video and the first tone, program 9 the second tone alone. Both
        // titles hold non-ASCII letters, so the name checks also cover character decoding.
        psitest::RunCommand("ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=5 -f lavfi -i sine=frequency=440 "
                            "-f lavfi -i sine=frequency=880 -t 1 -map 0 -map 1 -map 2 -c:v mpeg2video -c:a mp2 "
                            "-program program_num=3:title='Первый':st=0:st=1 "
                            "-program program_num=9:title='Zwei ß':st=2 "
                            "-mpegts_transport_stream_id 0x2345 '" +
                                s_path + "' 2>&1",
                            &ok);
        s_bytes = new std::vector<uint8_t>(ok ? psitest::ReadBytes(s_path) : std::vector<uint8_t>{});
    }
    static void TearDownTestSuite()
    {
        delete s_bytes;
        delete s_folder;
    }

    void SetUp() override
    {
        ASSERT_FALSE(s_bytes->empty()) << "ffmpeg could not write " << s_path;
        m_input.SetSettings(CInputSettings{});
        m_input.TableAnalysers().SetEsAnalysis(std::make_unique<CCountingEs>(m_pes, m_esResets));
    }

    // Reads `bytes` as the input thread does, without the thread.
    void Play(const std::vector<uint8_t>& bytes)
    {
        ASSERT_EQ(m_input.Open(nullptr, std::make_unique<CMemorySource>(bytes), false), 1);
        uint8_t packet[188];
        while (m_input.Reader().ReadPacket(packet) == 188)
            m_input.HandlePacket(packet);
    }

    std::string Name(int tsid, int sid, bool nameOnly)
    {
        char text[CPsiTableSet::kServiceNameSize];
        return m_input.FormatServiceName(tsid, sid, text, nameOnly) >= 0 ? text : "<failed>";
    }

    static psitest::CTempFolder* s_folder;
    static std::string s_path;
    static std::vector<uint8_t>* s_bytes;
    CTSInputContainer m_input{nullptr, "hookup"};
    std::map<int, int> m_pes;
    int m_esResets = 0;
};

psitest::CTempFolder* PsiInputHookupTest::s_folder = nullptr;
std::string PsiInputHookupTest::s_path;
std::vector<uint8_t>* PsiInputHookupTest::s_bytes = nullptr;

TEST_F(PsiInputHookupTest, TablesOfTheInputEqualFfprobesAndEveryStreamReachesTheEsSeam)
{
    Play(*s_bytes);
    const std::vector<CProbeProgram> probed = psitest::ProbePrograms(s_path);
    ASSERT_EQ(probed.size(), 2u);
    EXPECT_EQ(m_input.m_patValid, 1);
    EXPECT_EQ(m_input.m_psipMode, kPsipDvb);
    for (const CProbeProgram& program : probed) {
        SCOPED_TRACE(program.programNumber);
        {
            // Held while `programs` and `entry` refer into the table set; the block ends before
            // the formatted names are asked for.
            CPsiLockGuard guard(m_input.PsiLock());
            const auto& programs = m_input.PsiTables().Programs();
            const auto entry = std::find_if(programs.begin(), programs.end(), [&](const CProgramEntry& e) {
                return e.programNumber == program.programNumber;
            });
            ASSERT_NE(entry, programs.end());
            EXPECT_EQ(entry->pmtPid, program.pmtPid);
            EXPECT_EQ(entry->pcrPid, program.pcrPid);
            std::vector<int> pids;
            for (const CStreamEntry& stream : entry->streams)
                pids.push_back(stream.elementaryPid);
            // ProbePrograms returns its PIDs sorted, so these must be sorted too before the lists
            // can be equal.
            std::sort(pids.begin(), pids.end());
            EXPECT_EQ(pids, program.streamPids);
            EXPECT_EQ(m_input.FindServiceEntry(program.streamPids[0])->elementaryPid, program.streamPids[0]);
        }
        EXPECT_EQ(Name(0x2345, program.programNumber, true), program.serviceName);
        // The number is padded to five digits: program 3 has one digit, so four zeros go in front
        // and the text is "Program 00003 - Первый".
        EXPECT_EQ(Name(0x2345, program.programNumber, false),
                  "Program " + std::string(5 - std::to_string(program.programNumber).size(), '0') +
                      std::to_string(program.programNumber) + " - " + program.serviceName);
        EXPECT_EQ(m_input.Pid(program.pmtPid).kind, 2);
        EXPECT_EQ(m_input.Pid(program.pmtPid).owningProgram, 0);
        for (int pid : program.streamPids) {
            SCOPED_TRACE(pid);
            const CPidRecord& record = m_input.Pid(pid);
            EXPECT_TRUE(m_input.IsPidReferenced(pid)) << "a PID the PMT lists is followed";
            EXPECT_EQ(record.presence, 1);
            EXPECT_EQ(record.owningProgram, program.programNumber);
            EXPECT_GE(record.streamTypeCode, 0x100);
            EXPECT_EQ(record.kind, CPsiTableSet::kPesKind);
            // operator[] adds a zero entry for a PID the analyser never counted, so a missing
            // stream fails here as 0.
            EXPECT_GT(m_pes[pid], 0) << "its PES packets reached the elementary-stream analysis";
        }
    }
    EXPECT_EQ(m_input.Pid(0x0FFF).kind, kPidKindUnknown);
}

TEST_F(PsiInputHookupTest, ResetEmptiesTablesRecordsListenersAndTheEsAnalysis)
{
    CListened listened;
    ASSERT_TRUE(m_input.SectionListeners().Add(0, CSectionListeners::kSectionKind, 77, &CountSection, &listened));
    Play(*s_bytes);
    // Opening the input resets the analysis too, so the count is taken after Play and just the one
    // further reset is checked.
    const int resetsBefore = m_esResets;
    m_input.ResetAnalysis();
    EXPECT_EQ(m_esResets, resetsBefore + 1);
    EXPECT_EQ(m_input.m_patValid, 0);
    EXPECT_TRUE(m_input.SectionListeners().Empty());
    EXPECT_EQ(Name(0x2345, 3, true), "Program 00003");
    // Starting from 0 shows that the failed lookup itself writes the -1 checked below.
    int table = 0;
    int service = 0;
    EXPECT_EQ(m_input.FindStreamIndex(0x2345, 3, &table, &service), 0);
    EXPECT_EQ(table, -1);
    {
        CPsiLockGuard guard(m_input.PsiLock());
        EXPECT_TRUE(m_input.PsiTables().Programs().empty());
        EXPECT_EQ(m_input.FindSdtTable(1, 0x2345), -1);
    }
    for (int pid = 0; pid < kPidCount; ++pid) {
        ASSERT_EQ(m_input.Pid(pid).kind, kPidKindUnknown) << pid;
        ASSERT_EQ(m_input.Pid(pid).presence, 0) << pid;
    }
    EXPECT_EQ(m_input.Pid(0x11).name, "SDT") << "the record keeps its name";
    EXPECT_TRUE(m_input.IsPidReferenced(0x0011));
    EXPECT_FALSE(m_input.IsPidReferenced(0x0100)) << "PIDs of the old stream are no longer followed";
    // and the next stream fills the tables again
    Play(*s_bytes);
    EXPECT_EQ(Name(0x2345, 9, true), "Zwei ß");
}

TEST_F(PsiInputHookupTest, SectionListenersSeeTheSectionsOfTheirPidBeforeTheTables)
{
    CListened listened;
    ASSERT_TRUE(m_input.SectionListeners().Add(0x11, CSectionListeners::kSectionKind, 77, &CountSection, &listened));
    EXPECT_FALSE(m_input.SectionListeners().Add(0x11, 4, 77, &CountSection, &listened)) << "packets are not offered";
    // A PID has 13 bits, so 0x1FFF is the highest and 0x2000 is refused.
    EXPECT_FALSE(m_input.SectionListeners().Add(0x2000, CSectionListeners::kSectionKind, 77, &CountSection, &listened));
    // Open resets the analysis, which empties the list: register again after it.
    ASSERT_EQ(m_input.Open(nullptr, std::make_unique<CMemorySource>(*s_bytes), false), 1);
    ASSERT_TRUE(m_input.SectionListeners().Add(0x11, CSectionListeners::kSectionKind, 77, &CountSection, &listened));
    uint8_t packet[188];
    int sdtStarts = 0;
    while (m_input.Reader().ReadPacket(packet) == 188) {
        // Adds 1 for a packet on PID 0x11 with the unit start bit set. The PID is the low five
        // bits of byte 1 followed by byte 2, so 0x40 0x11 gives 0x0011. The count equals the
        // number of sections as long as each unit start brings exactly one.
        sdtStarts += ((packet[1] & 0x1F) << 8 | packet[2]) == 0x11 && (packet[1] & 0x40);
        m_input.HandlePacket(packet);
    }
    ASSERT_GT(sdtStarts, 0);
    EXPECT_EQ(listened.sections[0x11], sdtStarts) << "every SDT section, once";
    EXPECT_EQ(listened.sections.size(), 1u) << "no other PID";
    for (size_t length : listened.lengths)
        EXPECT_GT(length, 11u);
    EXPECT_TRUE(m_input.SectionListeners().Remove(0x11, &CountSection, &listened));
    EXPECT_FALSE(m_input.SectionListeners().Remove(0x11, &CountSection, &listened));
}

TEST_F(PsiInputHookupTest, MipPayloadReachesTheListenersButNoTable)
{
    CListened listened;
    std::vector<uint8_t> stream(*s_bytes);
    // A MIP packet: unit start on PID 0x15, second payload byte at most 184.
    std::vector<uint8_t> mip(188, 0xFF);
    // Byte 1 sets the unit start flag with the high PID bits at zero, and 0x10 in byte 3 means
    // payload without an adaptation field. The payload therefore begins at byte 4, and its second
    // byte is 0x10, or 16, within the limit of 184.
    mip[0] = 0x47;
    mip[1] = 0x40;
    mip[2] = kMipPid;
    mip[3] = 0x10;
    mip[4] = 0x00;
    mip[5] = 0x10;
    mip[6] = 0x00;
    mip.resize(188);
    for (int i = 0; i < 3; ++i) {
        mip[3] = uint8_t(0x10 | i);
        // Offsets are whole packets, so the stream stays aligned: the copies land at packet
        // indexes 1, 41 and 81, with continuity counters 0, 1 and 2. The source needs at least 79
        // packets, because by the third insertion two have been added and index 81 must not lie
        // past the end.
        stream.insert(stream.begin() + 188 * (1 + 40 * i), mip.begin(), mip.end());
    }
    ASSERT_EQ(m_input.Open(nullptr, std::make_unique<CMemorySource>(stream), false), 1);
    // Marking and registering come after Open, which resets the analysis, and before the first
    // packet is handled; Play leaves no room between the two.
    m_input.MarkPidReferenced(kMipPid);
    ASSERT_TRUE(m_input.SectionListeners().Add(kMipPid, CSectionListeners::kSectionKind, 77, &CountSection, &listened));
    uint8_t packet[188];
    while (m_input.Reader().ReadPacket(packet) == 188)
        m_input.HandlePacket(packet);
    EXPECT_EQ(listened.sections[kMipPid], 3);
    for (size_t length : listened.lengths)
        EXPECT_EQ(length, 184u) << "the whole payload";
    EXPECT_EQ(m_input.Pid(kMipPid).kind, kPidKindUnknown) << "the tables never saw it";
    EXPECT_EQ(m_input.Pid(kMipPid).tableTypeCount, 0);
    EXPECT_EQ(Name(0x2345, 3, true), "Первый") << "the stream around it was read as usual";
}

TEST_F(PsiInputHookupTest, AnInputThatLostItsPatIgnoresTheSdtUntilThePatReturns)
{
    Play(*s_bytes);
    ASSERT_EQ(m_input.m_patValid, 1);
    // The PAT section of the stream's first packet on PID 0.
    std::vector<uint8_t> pat;
    for (size_t at = 0; at + 188 <= s_bytes->size() && pat.empty(); at += 188) {
        const uint8_t* p = s_bytes->data() + at;
        // Takes a unit start on PID 0 whose packet has payload and no adaptation field, so byte 4
        // is the pointer field and the section starts p[4] bytes past byte 5. The copy covers
        // three header bytes plus the 12-bit length: a length of 17 gives 20 bytes. It relies on
        // the section ending inside this packet.
        if ((p[1] & 0x1F) == 0 && p[2] == 0 && (p[1] & 0x40) && (p[3] & 0x30) == 0x10) {
            const uint8_t* section = p + 5 + p[4];
            pat.assign(section, section + 3 + ((section[1] & 0x0F) << 8 | section[2]));
        }
    }
    ASSERT_FALSE(pat.empty());
    int table = -1;
    int service = -1;
    ASSERT_EQ(m_input.FindStreamIndex(0x2345, 3, &table, &service), 1);
    // The hand-made SDT must carry the stored network id, so that it addresses the table found
    // above and `table` still points to it.
    int networkId = 0;
    {
        CPsiLockGuard guard(m_input.PsiLock());
        networkId = m_input.PsiTables().SdtTables()[size_t(table)].originalNetworkId;
    }
    // What the input does when a loss ends: PAT-valid 0. A new SDT version must wait for the PAT.
    m_input.m_patValid = 0;
    CPsiSection sdt;
    // Version 7 has to differ from the version ffmpeg wrote, or the check before the PAT returns
    // would fail.
    sdt.StartLong(0x42, 0x2345, 7, true, 0);
    const uint8_t body[] = {uint8_t(networkId >> 8), uint8_t(networkId), 0xFF, 0x00, 0x03, 0xFC, 0x80, 0x00};
    sdt.Append(body, sizeof body);
    sdt.Finalize();
    m_input.DispatchSection(sdt.buffer.data(), sdt.TotalSize(), 0x11);
    EXPECT_FALSE(m_input.PsiTables().PatValid());
    EXPECT_EQ(m_input.FindStreamIndex(0x2345, 3, &table, &service), 1) << "the stored services stay";
    {
        CPsiLockGuard guard(m_input.PsiLock());
        EXPECT_NE(m_input.PsiTables().SdtTables()[size_t(table)].version, 7) << "no SDT before the PAT";
    }
    // The tables have already taken in these bytes once, so an unchanged PAT must still restore
    // validity instead of being skipped as a repeat.
    m_input.DispatchSection(pat.data(), pat.size(), 0);
    EXPECT_EQ(m_input.m_patValid, 1) << "the same PAT again makes it valid";
    // The very section refused before is offered again, so the refusal must not have recorded it
    // as seen.
    m_input.DispatchSection(sdt.buffer.data(), sdt.TotalSize(), 0x11);
    CPsiLockGuard guard(m_input.PsiLock());
    EXPECT_EQ(m_input.PsiTables().SdtTables()[size_t(table)].version, 7);
}

}  // namespace
