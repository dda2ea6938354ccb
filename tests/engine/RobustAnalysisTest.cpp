// One damaged or hostile packet must not blind an input for the rest of its
// run: an ffmpeg stream with one byte of a first unit start wrong, a packet
// flagged as damaged that carries a false PCR, a PMT or an SDT sent in its
// current and its next version by turns, and PIDs that pin reassembly memory.
// Each is read through an input with its own table and elementary-stream analysers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/EsAnalyser.h"
#include "engine/EsInputAnalysis.h"
#include "engine/PsiRecords.h"
#include "engine/PsiTableSet.h"
#include "engine/TSInputContainer.h"
#include "tests/MaterialCache.h"
#include "tests/engine/EsMaterial.h"
#include "tests/engine/PsiMaterial.h"
#include "tests/engine/RecordingAnalysers.h"
#include "tests/engine/StreamShapes.h"
#include "tests/engine/StreamTools.h"
#include "tests/processors/LogCapture.h"

namespace robust_analysis_test {

namespace {

using namespace streamtools;

constexpr size_t kTsPacket = 188;
constexpr double kMuxKbps = 2000.0;

// H.264 (a key frame each second) and MP2 at a constant 2 Mbit/s, made once per build folder.
const std::vector<uint8_t>& Material()
{
    static const std::vector<uint8_t> stream = [] {
        const std::filesystem::path made = marlevo::testmaterial::Made(
            "ffmpeg -v error -nostdin -y -f lavfi -i testsrc=size=320x240:rate=25 "
            "-f lavfi -i sine=frequency=600:sample_rate=48000 -t 4 -c:v libx264 -preset ultrafast -pix_fmt yuv420p "
            "-g 25 -b:v 600k -c:a mp2 -b:a 128k -muxrate 2000000 -f mpegts {out} 2>&1",
            ".ts");
        return made.empty() ? std::vector<uint8_t>() : psitest::ReadBytes(made.string());
    }();
    return stream;
}

size_t PayloadAt(const uint8_t* packet)
{
    return (packet[3] & 0x20) ? 5u + packet[4] : 4u;
}

uint8_t* PacketAt(std::vector<uint8_t>& stream, size_t index)
{
    return stream.data() + index * kTsPacket;
}

// The PMT's PID and its streams (PID and stream_type) from the stream's first PAT and PMT.
struct CProgramShape {
    int pmtPid = -1;
    std::vector<std::pair<int, int>> streams;
    int VideoPid() const { return streams.empty() ? -1 : streams.front().first; }
};

CProgramShape ShapeOf(const std::vector<uint8_t>& stream)
{
    CProgramShape shape;
    for (const uint8_t* packet : Packets(stream)) {
        if (!UnitStart(packet))
            continue;
        const uint8_t* section = packet + PayloadAt(packet) + 1 + packet[PayloadAt(packet)];
        if (PidOf(packet) == 0 && shape.pmtPid < 0 && section[0] == 0x00)
            shape.pmtPid = ((section[10] & 0x1F) << 8) | section[11];
        if (PidOf(packet) == shape.pmtPid && section[0] == 0x02) {
            const int length = ((section[1] & 0x0F) << 8) | section[2];
            const int infoLength = ((section[10] & 0x0F) << 8) | section[11];
            for (int at = 12 + infoLength; at + 5 <= length + 3 - 4;) {
                shape.streams.emplace_back(((section[at + 1] & 0x1F) << 8) | section[at + 2], section[at]);
                at += 5 + (((section[at + 3] & 0x0F) << 8) | section[at + 4]);
            }
            return shape;
        }
    }
    return shape;
}

// Index of the first packet of `pid` starting a unit at or after `from`.
size_t FirstUnitStart(const std::vector<uint8_t>& stream, int pid, size_t from = 0)
{
    const auto packets = Packets(stream);
    for (size_t i = from; i < packets.size(); ++i)
        if (PidOf(packets[i]) == pid && UnitStart(packets[i]))
            return i;
    return SIZE_MAX;
}

// Continuity counters of `pid` numbered afresh, as a multiplexer sends them.
void Renumber(std::vector<uint8_t>& stream, int pid)
{
    int counter = 0;
    for (size_t at = 0; at + kTsPacket <= stream.size(); at += kTsPacket) {
        uint8_t* packet = stream.data() + at;
        if (PidOf(packet) != pid || !HasPayload(packet))
            continue;
        packet[3] = static_cast<uint8_t>((packet[3] & 0xF0) | counter);
        counter = (counter + 1) & 0x0F;
    }
}

// ---- one wrong byte in a first unit start ----

struct CDamageCase {
    const char* name;
    bool patPacket;  // the first PAT packet, else the video PID's first PES start after the first PMT
    int offset;      // of the payload byte made wrong
    uint8_t value;
    const char* why;
};

const CDamageCase kDamageCases[] = {
    {"PatLooksLikeAPesStart", true, 2, 0x01,
     "pointer 00, table_id 00, then 01: the first PAT packet begins as a PES packet would"},
    {"PatWithAWrongSectionLength", true, 3, 0xFF, "the first PAT's length runs past its packet"},
    {"VideoStartWithoutItsPrefix", false, 2, 0x41,
     "00 00 41: the first PES start of the video reads as a PAT section on its PID"},
    {"VideoStartLikeASection", false, 0, 0x00 + 0x02, "a start that would be cut into sections"},
};

std::vector<uint8_t> Damaged(const CDamageCase& c, const CProgramShape& shape)
{
    std::vector<uint8_t> stream = Material();
    const size_t pmt = FirstUnitStart(stream, shape.pmtPid);
    const size_t index = c.patPacket ? FirstUnitStart(stream, 0) : FirstUnitStart(stream, shape.VideoPid(), pmt);
    uint8_t* packet = PacketAt(stream, index);
    packet[PayloadAt(packet) + static_cast<size_t>(c.offset)] = c.value;
    return stream;
}

class OneDamagedStart : public ::testing::TestWithParam<CDamageCase> {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(Material().empty()) << "ffmpeg made no stream";
        m_shape = ShapeOf(Material());
        ASSERT_EQ(m_shape.streams.size(), 2u);
    }
    CProgramShape m_shape;
};

// With the input's own analysers the PSI says what each PID carries: the PAT
// is read from its next copy on, and the video's PES packets are analysed as
// video, whatever the damaged start looked like.
TEST_P(OneDamagedStart, TheTablesAndTheStreamsAreReadFromTheNextCopyOn)
{
    const CDamageCase& c = GetParam();
    CAnalysedInput clean(Material());
    CAnalysedInput damaged(Damaged(c, m_shape));
    EXPECT_TRUE(damaged.Input().PsiTables().PatValid()) << c.why;
    EXPECT_EQ(damaged.StreamPids(), clean.StreamPids()) << c.why;
    const int video = m_shape.VideoPid();
    CVideoEsInfo info;
    EXPECT_TRUE(damaged.Es().VideoInfo(video, info)) << c.why;
    EXPECT_EQ(damaged.Input().Pid(video).kind, CPsiTableSet::kPesKind) << c.why;
    EXPECT_EQ(damaged.Input().Pid(0).kind, 0) << c.why;
    ASSERT_NE(damaged.Input().Reassembly(video), nullptr);
    EXPECT_EQ(damaged.Input().Reassembly(video)->kind, EUnitKind::Pes) << c.why;
    EXPECT_EQ(damaged.Input().Reassembly(0)->kind, EUnitKind::Psi) << c.why;
}

// Without tables that name the PIDs, each unit start shows its own kind: the
// damaged one misleads only its own unit, and every later unit is read as
// what it is.
TEST_P(OneDamagedStart, WithoutTablesTheNextStartDecidesAgain)
{
    const CDamageCase& c = GetParam();
    const std::vector<uint8_t> stream = Damaged(c, m_shape);
    CRecordingAnalysers analysers;
    CTSInputContainer input(nullptr, "damaged");
    input.SetSettings(CInputSettings{});
    input.SetAnalysers(&analysers);
    for (const uint8_t* packet : Packets(stream))
        input.HandlePacket(packet);
    const auto starts = UnitStartsPerPid(stream);
    const int video = m_shape.VideoPid();
    EXPECT_GE(analysers.m_sections[0], starts[0] - 2) << c.why;
    EXPECT_GE(analysers.m_pes[video], starts[video] - 3) << c.why;
    EXPECT_EQ(analysers.m_badPes[video], 0) << c.why;
    EXPECT_EQ(analysers.m_pes[0], 0) << c.why;
}

INSTANTIATE_TEST_SUITE_P(Ffmpeg, OneDamagedStart, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a packet flagged as damaged ----

// A packet with transport_error_indicator set, on a PID no table names, with a
// PCR in its adaptation field: sent first, it must not choose the PCR PID.
std::vector<uint8_t> FlaggedPcrCarrier(int pid)
{
    std::vector<uint8_t> packet(kTsPacket, 0xFF);
    packet[0] = 0x47;
    packet[1] = static_cast<uint8_t>(0x80 | (pid >> 8));
    packet[2] = static_cast<uint8_t>(pid & 0xFF);
    packet[3] = 0x20;  // adaptation field only
    packet[4] = 183;
    packet[5] = 0x10;  // PCR_flag
    WritePcrField(&packet[6], 27000000);
    return packet;
}

struct CFlaggedCase {
    const char* name;
    int pid;  // of the flagged packet
    int copies;
};

const CFlaggedCase kFlaggedCases[] = {
    {"UnlistedPid", 0x0555, 1},
    {"UnlistedPidAgainAndAgain", 0x0555, 40},
    {"AListedStreamsPid", 0x0101, 3},  // ffmpeg's audio PID, which carries no PCR of its own
};

class FlaggedPackets : public ::testing::TestWithParam<CFlaggedCase> {};

TEST_P(FlaggedPackets, NeitherChooseThePcrPidNorMarkAPid)
{
    const CFlaggedCase& c = GetParam();
    ASSERT_FALSE(Material().empty());
    std::vector<uint8_t> stream;
    for (int i = 0; i < c.copies; ++i) {
        const std::vector<uint8_t> flagged = FlaggedPcrCarrier(c.pid);
        stream.insert(stream.end(), flagged.begin(), flagged.end());
    }
    stream.insert(stream.end(), Material().begin(), Material().end());
    CAnalysedInput input(stream);
    EXPECT_EQ(input.Input().PcrPid(), FirstPcrPid(Material()));
    EXPECT_NEAR(input.Input().BitrateKbps(), kMuxKbps, kMuxKbps * 0.05);
    if (c.pid == 0x0555) {
        EXPECT_FALSE(input.Input().IsPidReferenced(c.pid));
        EXPECT_EQ(input.Input().Pid(c.pid).presence, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Ffmpeg, FlaggedPackets, ::testing::ValuesIn(kFlaggedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a table in its current and its next version ----

constexpr int kSdtPid = 0x11;

// The section that starts in a unit-start packet.
uint8_t* SectionIn(std::vector<uint8_t>& packet)
{
    return packet.data() + PayloadAt(packet.data()) + 1 + packet[PayloadAt(packet.data())];
}

// Cuts the section to `body` bytes before its CRC, gives it the next version
// number, current_next as `current` says, and a CRC of its own.
void ResealAsNextVersion(std::vector<uint8_t>& packet, uint8_t* section, int body, bool current)
{
    const int newLength = body + 4 - 3;
    const int version = ((section[5] >> 1) + 1) & 0x1F;
    section[1] = static_cast<uint8_t>((section[1] & 0xF0) | (newLength >> 8));
    section[2] = static_cast<uint8_t>(newLength & 0xFF);
    section[5] = static_cast<uint8_t>(0xC0 | (version << 1) | (current ? 1 : 0));
    const uint32_t crc = streamshapes::Crc32(section, static_cast<size_t>(body));
    for (int i = 0; i < 4; ++i)
        section[body + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    std::fill(section + body + 4, packet.data() + kTsPacket, 0xFF);
}

// The PMT packet announced as the next version: the last stream left out.
std::vector<uint8_t> NextPmtPacket(const uint8_t* pmtPacket, bool current)
{
    std::vector<uint8_t> packet(pmtPacket, pmtPacket + kTsPacket);
    uint8_t* section = SectionIn(packet);
    const int length = ((section[1] & 0x0F) << 8) | section[2];
    const int infoLength = ((section[10] & 0x0F) << 8) | section[11];
    int last = 12 + infoLength;
    for (int at = last; at + 5 <= length + 3 - 4; at += 5 + (((section[at + 3] & 0x0F) << 8) | section[at + 4]))
        last = at;
    ResealAsNextVersion(packet, section, last, current);
    return packet;
}

// The SDT packet announced as the next version: the first letter of the first
// service's name in the other letter case.
std::vector<uint8_t> NextSdtPacket(const uint8_t* sdtPacket, bool current)
{
    std::vector<uint8_t> packet(sdtPacket, sdtPacket + kTsPacket);
    uint8_t* section = SectionIn(packet);
    const int length = ((section[1] & 0x0F) << 8) | section[2];
    const uint8_t* descriptor = section + 11 + 5;  // the first service's first descriptor
    if (descriptor[0] == 0x48) {
        const int providerLength = descriptor[3];
        section[11 + 5 + 5 + providerLength] ^= 0x20;
    }
    ResealAsNextVersion(packet, section, length + 3 - 4, current);
    return packet;
}

enum class ENextTable { Pmt, Sdt };

// Every unit start of the table's PID followed by its next version; from
// `switchAt` (a share of the packets) on, the next version is sent as the current one.
std::vector<uint8_t> AlternatingVersions(ENextTable table, int pid, double switchAt)
{
    const std::vector<uint8_t>& clean = Material();
    const auto packets = Packets(clean);
    const auto next = [table](const uint8_t* packet, bool current) {
        return table == ENextTable::Pmt ? NextPmtPacket(packet, current) : NextSdtPacket(packet, current);
    };
    std::vector<uint8_t> stream;
    const size_t switchIndex = static_cast<size_t>(switchAt * static_cast<double>(packets.size()));
    for (size_t i = 0; i < packets.size(); ++i) {
        if (PidOf(packets[i]) == pid && UnitStart(packets[i])) {
            const bool switched = i >= switchIndex;
            const std::vector<uint8_t> now =
                switched ? next(packets[i], true) : std::vector<uint8_t>(packets[i], packets[i] + kTsPacket);
            stream.insert(stream.end(), now.begin(), now.end());
            if (!switched) {
                const std::vector<uint8_t> announced = next(packets[i], false);
                stream.insert(stream.end(), announced.begin(), announced.end());
            }
            continue;
        }
        stream.insert(stream.end(), packets[i], packets[i] + kTsPacket);
    }
    Renumber(stream, pid);
    return stream;
}

struct CNextCase {
    const char* name;
    ENextTable table;
    double switchAt;  // share of the stream after which the next version is current (above 1: never)
    bool applied;     // whether the table ends in its next version
    int newVersionLines;
};

const CNextCase kNextCases[] = {
    {"PmtCurrentAndNextByTurns", ENextTable::Pmt, 2.0, false, 0},
    {"PmtThenTheNextBecomesCurrent", ENextTable::Pmt, 0.6, true, 1},
    {"SdtCurrentAndNextByTurns", ENextTable::Sdt, 2.0, false, 0},
    {"SdtThenTheNextBecomesCurrent", ENextTable::Sdt, 0.6, true, 1},
};

class NextVersion : public ::testing::TestWithParam<CNextCase> {};

TEST_P(NextVersion, IsNotAppliedUntilItIsCurrent)
{
    const CNextCase& c = GetParam();
    ASSERT_FALSE(Material().empty());
    const CProgramShape shape = ShapeOf(Material());
    const bool pmt = c.table == ENextTable::Pmt;
    std::string cleanName;
    {
        CAnalysedInput clean(Material());
        CPsiLockGuard guard(clean.Input().PsiLock());
        const auto& tables = clean.Input().PsiTables().SdtTables();
        ASSERT_FALSE(tables.empty());
        ASSERT_FALSE(tables[0].services.empty());
        cleanName = tables[0].services[0].serviceName;
    }
    ASSERT_FALSE(cleanName.empty());
    CLogCapture log;
    CAnalysedInput input(AlternatingVersions(c.table, pmt ? shape.pmtPid : kSdtPid, c.switchAt));
    const auto entries = log.Entries();
    const char* prefix = pmt ? "New PMT received" : "New SDT received";
    const int lines = static_cast<int>(std::count_if(entries.begin(), entries.end(), [prefix](const std::string& text) {
        return text.rfind(prefix, 0) == 0;
    }));
    EXPECT_EQ(lines, c.newVersionLines);
    EXPECT_EQ(input.StreamPids().size(), shape.streams.size() - (pmt && c.applied ? 1 : 0));
    CPsiLockGuard guard(input.Input().PsiLock());
    const CPsiTableSet& tables = input.Input().PsiTables();
    ASSERT_EQ(tables.Programs().size(), 1u);
    EXPECT_EQ(tables.Programs()[0].currentNextIndicator, 1);
    ASSERT_FALSE(tables.SdtTables().empty());
    ASSERT_FALSE(tables.SdtTables()[0].services.empty());
    std::string expectedName = cleanName;
    if (!pmt && c.applied)
        expectedName[0] = static_cast<char>(expectedName[0] ^ 0x20);
    EXPECT_EQ(tables.SdtTables()[0].services[0].serviceName, expectedName);
    EXPECT_EQ(tables.SdtTables()[0].currentNextIndicator, 1);
}

INSTANTIATE_TEST_SUITE_P(Ffmpeg, NextVersion, ::testing::ValuesIn(kNextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- reassembly memory ----

// A PES start without a length of its own (it ends only at the next start) and
// whole payload packets after it: a unit that grows as long as it is fed.
std::vector<uint8_t> EndlessPesPacket(int pid, int counter, bool start)
{
    std::vector<uint8_t> packet(kTsPacket, 0x5A);
    packet[0] = 0x47;
    packet[1] = static_cast<uint8_t>((start ? 0x40 : 0x00) | (pid >> 8));
    packet[2] = static_cast<uint8_t>(pid & 0xFF);
    packet[3] = static_cast<uint8_t>(0x10 | (counter & 0x0F));
    if (start) {
        const uint8_t header[] = {0x00, 0x00, 0x01, 0xE0, 0x00, 0x00, 0x80, 0x00, 0x00};
        std::memcpy(&packet[4], header, sizeof header);
    }
    return packet;
}

class ReassemblyMemory : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(Material().empty());
        m_shape = ShapeOf(Material());
        m_input.SetSettings(CInputSettings{});
    }
    void Play(const std::vector<uint8_t>& stream)
    {
        for (const uint8_t* packet : Packets(stream))
            Feed(packet);
    }
    void Feed(const uint8_t* packet)
    {
        m_input.HandlePacket(packet);
        m_peak = std::max(m_peak, m_input.ReassemblyBytes());
    }

    CProgramShape m_shape;
    CTSInputContainer m_input{nullptr, "hostile"};
    size_t m_peak = 0;
};

// A PMT lists 80 video PIDs whose PES packets never end: without a bound each
// would pin 16 MiB. The input holds no more than its bound and logs it once;
// once the hostile PIDs fall quiet their buffers are given back, while the
// real streams are collected as before.
TEST_F(ReassemblyMemory, IsBoundedPerInputAndGivenBackByQuietPids)
{
    constexpr int kHostile = 80;
    constexpr int kFirstHostilePid = 0x0300;
    streamshapes::CPmtEdits edits;
    for (int i = 0; i < kHostile; ++i)
        edits.streams.push_back({m_shape.VideoPid(), kFirstHostilePid + i, 0x1B, {}});
    const std::vector<uint8_t> listed = streamshapes::Reshape(Material(), streamshapes::CShape{}, edits);
    CLogCapture log;
    Play(listed);
    ASSERT_EQ(m_input.Pid(kFirstHostilePid).kind, CPsiTableSet::kPesKind);

    // 96 MiB of endless units, the hostile PIDs in turn.
    const size_t hostilePackets = (96u << 20) / 184;
    std::vector<int> counters(kHostile, 0);
    for (size_t i = 0; i < hostilePackets; ++i) {
        const int which = static_cast<int>(i % kHostile);
        const std::vector<uint8_t> packet =
            EndlessPesPacket(kFirstHostilePid + which, counters[which]++, i < static_cast<size_t>(kHostile));
        Feed(packet.data());
    }
    EXPECT_LE(m_peak, CTSInputContainer::kMaxReassemblyBytes);
    EXPECT_GE(m_peak, CTSInputContainer::kMaxReassemblyBytes / 2);
    const auto entries = log.Entries();
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const std::string& text) { return text.rfind("Reassembly memory bound", 0) == 0; }),
              1);

    // The hostile PIDs fall quiet; the real stream goes on, its video still analysed.
    const uint64_t quietUntil =
        m_input.PacketCounter() + CTSInputContainer::kQuietPackets + CTSInputContainer::kQuietSweepPackets;
    while (m_input.PacketCounter() < quietUntil)
        Play(Material());
    EXPECT_LT(m_input.ReassemblyBytes(), size_t(4) << 20);
    for (int i = 0; i < kHostile; ++i)
        ASSERT_EQ(m_input.Reassembly(kFirstHostilePid + i)->unit.capacity(), 0u) << i;
    EXPECT_GT(m_input.Reassembly(m_shape.VideoPid())->unit.capacity(), 0u);
    CVideoEsInfo info;
    EXPECT_TRUE(EsAnalyserOf(m_input)->VideoInfo(m_shape.VideoPid(), info));
}

// One PES packet of 3 MiB on the video PID, then its usual ones (a frame
// each): after a good while of small units the buffer is given back and grows
// only to their size.
TEST_F(ReassemblyMemory, ABufferFarLargerThanItsUnitsIsGivenBack)
{
    const int video = m_shape.VideoPid();
    std::vector<uint8_t> stream = Material();
    const size_t at = FirstUnitStart(stream, video, stream.size() / kTsPacket / 2) * kTsPacket;
    std::vector<uint8_t> giant;
    for (size_t i = 0; i < (3u << 20) / 184; ++i) {
        const std::vector<uint8_t> packet = EndlessPesPacket(video, 0, i == 0);
        giant.insert(giant.end(), packet.begin(), packet.end());
    }
    stream.insert(stream.begin() + static_cast<long>(at), giant.begin(), giant.end());
    Renumber(stream, video);
    Play(stream);
    EXPECT_GE(m_peak, size_t(3) << 20);
    // Two windows of units are weighed: the giant's own, then one of small units only.
    for (int round = 0; round < 8; ++round)
        Play(Material());
    EXPECT_LE(m_input.Reassembly(video)->unit.capacity(), size_t(256) << 10);
    EXPECT_GT(m_input.Reassembly(video)->unit.capacity(), 0u);
    CVideoEsInfo info;
    EXPECT_TRUE(EsAnalyserOf(m_input)->VideoInfo(video, info));
}

}  // namespace

}  // namespace robust_analysis_test
