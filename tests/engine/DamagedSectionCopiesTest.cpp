// Tables damaged in every copy, read packet by packet through an input as a
// receiver with random byte errors delivers them: each copy has a few wrong
// bytes at places of its own, so the byte in the majority at each position over
// three copies is the table as sent, and its CRC proves it. Damage at the same
// place in most copies, a copy of another version, a copy whose section_length
// is hit and a copy cut by a stray packet never make a table. However many
// damaged copies come, the memory held for them stays bounded.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "engine/DamagedSectionCopies.h"
#include "engine/PsiTableSet.h"
#include "engine/TSInputContainer.h"
#include "processors/PsiSection.h"
#include "tests/processors/LogCapture.h"

namespace damaged_section_copies_test {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kPacket = 188;
constexpr size_t kPayload = 184;
constexpr size_t kLongHeader = 8;
constexpr size_t kCrc = 4;
constexpr int kPatPid = 0x0000;
constexpr int kSdtPid = 0x0011;
constexpr int kPmtPid = 0x0100;
constexpr int kTransportStreamId = 0x4321;
constexpr int kOriginalNetworkId = 0x2001;
constexpr int kProgramNumber = 0x002A;
constexpr size_t kPmtSize = 399;  // over three packets, as in the capture
constexpr int kSdtSections = 3;
constexpr int kServicesPerSection = 3;

enum class ETable { kPat, kPmt, kSdt };

// What one copy of the table is made of (for the SDT: each of its sections).
enum class ECopy {
    kIntact,
    kDamaged,       // 1 to 6 wrong bytes, at places no other copy of the case has
    kCrcField,      // one wrong byte in the CRC field itself
    kSamePlace,     // the same two wrong bytes as every other kSamePlace copy, and one of its own
    kLengthField,   // section_length two too long: stuffing bytes are read into it
    kStray,         // damaged, and the previous copy's middle packet between its own first two
    kOtherVersion,  // the next version, damaged
};

struct CRecoveryCase {
    const char* name;
    ETable table;
    std::vector<ECopy> copies;
    int learntAfter;  // the copy after which the table is held; 0: never within the copies
    std::vector<std::string> loggedOnce = {};
    std::vector<std::string> neverLogged = {};
};

constexpr ECopy D = ECopy::kDamaged;
constexpr ECopy P = ECopy::kSamePlace;

const char kPmtRecovered[] = "PMT section recovered from 3 damaged copies";
const char kPmtDetected[] = "CRC Error Detected (PMT section dropped)";

const CRecoveryCase kCases[] = {
    {"PmtRecoveredAfterTheThirdCopy", ETable::kPmt, {D, D, D, D, D, D}, 3,
     {kPmtRecovered, kPmtDetected, "CRC Error Resolved (PMT, 2 sections dropped)"}},
    {"PmtWrongByteInTheCrcField", ETable::kPmt, {ECopy::kCrcField, D, D}, 3, {kPmtRecovered}},
    // The copy with the wrong length is collected as a longer section: never a voter.
    {"PmtCopyWithDamagedLength", ETable::kPmt, {D, ECopy::kLengthField, D, D}, 4, {kPmtRecovered}},
    // The continuity break drops the cut copy whole.
    {"PmtStrayPacketBetweenTheParts", ETable::kPmt, {D, ECopy::kStray, D, D}, 4, {kPmtRecovered}},
    {"PmtDamageAtTheSamePlaceInMostCopies", ETable::kPmt, {P, P, P, D, D}, 0, {kPmtDetected}, {"recovered"}},
    {"PmtIntactCopyUsedAtOnce", ETable::kPmt, {D, ECopy::kIntact, D, D}, 2,
     {"CRC Error Resolved (PMT, 1 sections dropped)"}, {"recovered"}},
    {"PmtOtherVersionNotMixedIn", ETable::kPmt, {D, D, ECopy::kOtherVersion, D}, 4, {kPmtRecovered}},
    {"PatRecoveredAfterTheThirdCopy", ETable::kPat, {D, D, D, D}, 3,
     {"PAT section recovered from 3 damaged copies", "CRC Error Detected (PAT section dropped)"}},
    {"PatDamageAtTheSamePlaceInMostCopies", ETable::kPat, {P, P, D}, 0, {}, {"recovered"}},
    // Each copy of the table is its three sections, each damaged in its own places.
    {"SdtOfThreeSectionsRecoveredAfterTheThirdCopy", ETable::kSdt, {D, D, D, D}, 3,
     {"CRC Error Detected (SDT Actual section dropped)"}},
    {"SdtCopyWithDamagedLength", ETable::kSdt, {D, D, ECopy::kLengthField, D}, 4},
};

uint8_t High(int value) { return static_cast<uint8_t>(value >> 8); }
uint8_t Low(int value) { return static_cast<uint8_t>(value & 0xFF); }

Bytes LongSection(int tableId, int extension, int version, int number, int last, const Bytes& body)
{
    const size_t sectionLength = kLongHeader - 3 + body.size() + kCrc;
    Bytes section = {static_cast<uint8_t>(tableId), static_cast<uint8_t>(0xB0 | sectionLength >> 8),
                     Low(static_cast<int>(sectionLength)), High(extension), Low(extension),
                     static_cast<uint8_t>(0xC1 | version << 1), static_cast<uint8_t>(number),
                     static_cast<uint8_t>(last)};
    section.insert(section.end(), body.begin(), body.end());
    const DWORD crc = PsiCrc32(section.data(), section.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        section.push_back(static_cast<uint8_t>(crc >> shift));
    return section;
}

// ---- the tables as sent, and what the input must hold of them ----

struct CPatEntry {
    int number;
    int pid;
};
const CPatEntry kPatEntries[] = {{0, 0x0010}, {kProgramNumber, kPmtPid}, {0x002B, 0x0200}, {0x002C, 0x0300},
                                 {0x002D, 0x0400}};

Bytes PatSection()
{
    Bytes body;
    for (const CPatEntry& entry : kPatEntries)
        body.insert(body.end(), {High(entry.number), Low(entry.number), static_cast<uint8_t>(0xE0 | High(entry.pid)),
                                 Low(entry.pid)});
    return LongSection(0x00, kTransportStreamId, 0, 0, 0, body);
}

struct CPmtStream {
    int type;
    int pid;
    Bytes descriptors;
};

Bytes Language(const char* code) { return {0x0A, 4, uint8_t(code[0]), uint8_t(code[1]), uint8_t(code[2]), 0}; }

std::vector<CPmtStream> PmtStreams()
{
    Bytes ac3 = {0x6A, 1, 0x00};
    const Bytes english = Language("eng");
    ac3.insert(ac3.end(), english.begin(), english.end());
    return {{0x1B, 0x101, {}}, {0x03, 0x102, Language("deu")}, {0x06, 0x103, ac3}, {0x0F, 0x104, Language("fra")}};
}

// A PMT of kPmtSize bytes: its programme information padded by private descriptors.
Bytes PmtSection(int version)
{
    Bytes streams;
    for (const CPmtStream& stream : PmtStreams()) {
        const int infoLength = static_cast<int>(stream.descriptors.size());
        streams.insert(streams.end(), {static_cast<uint8_t>(stream.type), static_cast<uint8_t>(0xE0 | High(stream.pid)),
                                       Low(stream.pid), static_cast<uint8_t>(0xF0 | High(infoLength)), Low(infoLength)});
        streams.insert(streams.end(), stream.descriptors.begin(), stream.descriptors.end());
    }
    size_t infoLength = kPmtSize - kLongHeader - 4 - streams.size() - kCrc;
    Bytes info;
    for (uint8_t tag = 0xF0; infoLength > 0; ++tag) {
        const size_t data = std::min<size_t>(infoLength - 2, 200);
        info.push_back(tag);
        info.push_back(static_cast<uint8_t>(data));
        for (size_t i = 0; i < data; ++i)
            info.push_back(static_cast<uint8_t>(i * 7 + tag));
        infoLength -= data + 2;
    }
    Bytes body = {static_cast<uint8_t>(0xE0 | High(0x101)), Low(0x101),
                  static_cast<uint8_t>(0xF0 | High(static_cast<int>(info.size()))), Low(static_cast<int>(info.size()))};
    body.insert(body.end(), info.begin(), info.end());
    body.insert(body.end(), streams.begin(), streams.end());
    return LongSection(0x02, kProgramNumber, version, 0, 0, body);
}

std::string ServiceName(int section, int service)
{
    return "Programm " + std::to_string(section * kServicesPerSection + service + 1) + " HD";
}
int ServiceId(int section, int service) { return 0x10 + section * kServicesPerSection + service; }

Bytes SdtSection(int number)
{
    Bytes body = {High(kOriginalNetworkId), Low(kOriginalNetworkId), 0xFF};
    for (int service = 0; service < kServicesPerSection; ++service) {
        const std::string provider = "Sendeanstalt";
        const std::string name = ServiceName(number, service);
        Bytes descriptor = {0x48, static_cast<uint8_t>(3 + provider.size() + name.size()), 0x19,
                            static_cast<uint8_t>(provider.size())};
        descriptor.insert(descriptor.end(), provider.begin(), provider.end());
        descriptor.push_back(static_cast<uint8_t>(name.size()));
        descriptor.insert(descriptor.end(), name.begin(), name.end());
        const int loop = static_cast<int>(descriptor.size());
        const int id = ServiceId(number, service);
        body.insert(body.end(), {High(id), Low(id), 0xFC, static_cast<uint8_t>(0x80 | High(loop)), Low(loop)});
        body.insert(body.end(), descriptor.begin(), descriptor.end());
    }
    return LongSection(0x42, kTransportStreamId, 0, number, kSdtSections - 1, body);
}

// ---- damaging copies ----

// Hands out the places of the sections' bytes after their header, CRC included,
// in a fixed random order: each damaged copy takes places no other has.
class CDamage {
public:
    explicit CDamage(size_t sectionSize) : m_random(20261214)
    {
        m_places.resize(sectionSize - kLongHeader);
        std::iota(m_places.begin(), m_places.end(), kLongHeader);
        std::shuffle(m_places.begin(), m_places.end(), m_random);
        m_shared = {m_places[0], m_places[1]};
        m_next = m_shared.size();
    }

    Bytes Damaged(Bytes section, ECopy kind)
    {
        switch (kind) {
        case ECopy::kIntact:
            break;
        case ECopy::kCrcField:
            section[section.size() - 2] ^= 0x10;
            break;
        case ECopy::kSamePlace:
            for (size_t place : m_shared)
                section[place] ^= 0x3C;
            Spoil(section, 1);
            break;
        case ECopy::kLengthField:
            section[2] = static_cast<uint8_t>(section[2] + 2);
            break;
        default:
            Spoil(section, 1 + m_random() % 6);
            break;
        }
        return section;
    }

private:
    void Spoil(Bytes& section, size_t count)
    {
        for (size_t i = 0; i < count && m_next < m_places.size(); ++i)
            section[m_places[m_next++]] ^= static_cast<uint8_t>(1 + m_random() % 255);
    }

    std::mt19937 m_random;
    std::vector<size_t> m_places;
    std::vector<size_t> m_shared;
    size_t m_next = 0;
};

// Writes each section from a packet of its own, pointer field 0, stuffing after it.
class CPacketWriter {
public:
    explicit CPacketWriter(int pid) : m_pid(pid) {}

    std::vector<Bytes> Packets(const Bytes& section)
    {
        std::vector<Bytes> packets;
        Bytes payload = {0x00};
        payload.insert(payload.end(), section.begin(), section.end());
        for (size_t at = 0; at < payload.size(); at += kPayload) {
            Bytes packet = {0x47, static_cast<uint8_t>((at == 0 ? 0x40 : 0) | High(m_pid)), Low(m_pid),
                            static_cast<uint8_t>(0x10 | m_counter)};
            m_counter = (m_counter + 1) & 0x0F;
            packet.insert(packet.end(), payload.begin() + static_cast<long>(at),
                          payload.begin() + static_cast<long>(std::min(payload.size(), at + kPayload)));
            packet.resize(kPacket, 0xFF);
            packets.push_back(packet);
        }
        return packets;
    }

private:
    int m_pid;
    int m_counter = 0;
};

class DamagedSectionCopiesTest : public ::testing::TestWithParam<CRecoveryCase> {
protected:
    void SetUp() override { m_input.SetSettings(CInputSettings{}); }

    void Feed(const std::vector<Bytes>& packets)
    {
        for (const Bytes& packet : packets)
            m_input.HandlePacket(packet.data());
    }

    // The sections of one copy of the table as sent.
    static std::vector<Bytes> Sent(ETable table, int version)
    {
        switch (table) {
        case ETable::kPat: return {PatSection()};
        case ETable::kPmt: return {PmtSection(version)};
        default: {
            std::vector<Bytes> sections;
            for (int number = 0; number < kSdtSections; ++number)
                sections.push_back(SdtSection(number));
            return sections;
        }
        }
    }

    static int PidOf(ETable table) { return table == ETable::kPat ? kPatPid : table == ETable::kPmt ? kPmtPid : kSdtPid; }

    bool Learnt(ETable table)
    {
        CPsiTableSet& tables = m_input.PsiTables();
        CPsiLockGuard guard(tables.PsiLock());
        if (table == ETable::kPat) {
            if (!tables.PatValid() || tables.Pat().programs.size() != std::size(kPatEntries))
                return false;
            return std::equal(std::begin(kPatEntries), std::end(kPatEntries), tables.Pat().programs.begin(),
                              [](const CPatEntry& sent, const CPatProgram& held) {
                                  return sent.number == held.programNumber && sent.pid == held.pid;
                              });
        }
        if (table == ETable::kPmt) {
            for (const CProgramEntry& entry : tables.Programs()) {
                if (entry.programNumber != kProgramNumber || entry.streams.size() != PmtStreams().size())
                    continue;
                const std::vector<CPmtStream> sent = PmtStreams();
                bool same = entry.pcrPid == 0x101 && entry.version == 0;
                for (size_t i = 0; i < sent.size(); ++i)
                    same = same && entry.streams[i].streamType == sent[i].type &&
                           entry.streams[i].elementaryPid == sent[i].pid && entry.streams[i].descriptors == sent[i].descriptors;
                return same;
            }
            return false;
        }
        for (int section = 0; section < kSdtSections; ++section)
            for (int service = 0; service < kServicesPerSection; ++service) {
                char text[CPsiTableSet::kServiceNameSize] = {};
                if (tables.FormatServiceName(kTransportStreamId, ServiceId(section, service), text, true) < 0 ||
                    text != ServiceName(section, service))
                    return false;
            }
        return true;
    }

    CTSInputContainer m_input{nullptr, "damaged copies"};
};

TEST_P(DamagedSectionCopiesTest, LearnsTheTableOnlyFromAProvenMajority)
{
    const CRecoveryCase& test = GetParam();
    CLogCapture log;
    if (test.table != ETable::kPat) {
        CPacketWriter pat(kPatPid);
        Feed(pat.Packets(PatSection()));
    }
    const std::vector<Bytes> sent = Sent(test.table, 0);
    CDamage damage(sent.front().size());
    CPacketWriter writer(PidOf(test.table));
    std::vector<Bytes> previous;
    for (size_t copy = 0; copy < test.copies.size(); ++copy) {
        const ECopy kind = test.copies[copy];
        const std::vector<Bytes> sections = kind == ECopy::kOtherVersion ? Sent(test.table, 1) : sent;
        for (const Bytes& section : sections) {
            std::vector<Bytes> packets = writer.Packets(damage.Damaged(section, kind));
            if (kind == ECopy::kStray) {
                ASSERT_GE(previous.size(), 3u) << "a stray packet needs a section over three packets";
                packets.insert(packets.begin() + 1, previous[1]);
            }
            Feed(packets);
            previous = packets;
        }
        const bool expected = test.learntAfter != 0 && int(copy) + 1 >= test.learntAfter;
        EXPECT_EQ(Learnt(test.table), expected) << "after copy " << copy + 1;
    }
    const std::vector<std::string> entries = log.Entries();
    const auto times = [&](const std::string& text) {
        return std::count_if(entries.begin(), entries.end(),
                             [&](const std::string& entry) { return entry.find(text) != std::string::npos; });
    };
    for (const std::string& line : test.loggedOnce)
        EXPECT_EQ(times(line), 1) << line;
    for (const std::string& text : test.neverLogged)
        EXPECT_EQ(times(text), 0) << text;
    if (test.table == ETable::kSdt && test.learntAfter != 0)
        EXPECT_EQ(times("SDT Actual section recovered from"), kSdtSections) << "each section once";
}

INSTANTIATE_TEST_SUITE_P(Shapes, DamagedSectionCopiesTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// However long damaged copies come, the copies kept are bounded: for one section
// by the copies kept of it, and for damage that also hits the header fields that
// tell sections apart (each hit a section of its own) by the sections kept.
struct CBoundCase {
    const char* name;
    bool headerHit;
    size_t bound;
};

const CBoundCase kBounds[] = {
    {"DamageAfterTheHeader", false, CDamagedSectionCopies::kCopiesKept * kPmtSize},
    {"DamageInTheHeaderToo", true, CPsiTableSet::kMaxDamagedSections * CDamagedSectionCopies::kCopiesKept * kPmtSize},
};

class DamagedSectionBoundTest : public ::testing::TestWithParam<CBoundCase> {};

TEST_P(DamagedSectionBoundTest, HundredThousandDamagedCopiesHoldBoundedMemory)
{
    constexpr int kCopies = 100000;
    CPsiTableSet tables;
    tables.Start(kPsipDvb, 0);
    const Bytes pmt = PmtSection(0);
    std::mt19937 random(99);
    const size_t first = GetParam().headerHit ? 3 : kLongHeader;  // table id and section_length stay
    size_t heldAtTenth = 0;
    for (int copy = 0; copy < kCopies; ++copy) {
        Bytes damaged = pmt;
        for (size_t wrong = 1 + random() % 6; wrong > 0; --wrong)
            damaged[first + random() % (damaged.size() - first)] ^= static_cast<uint8_t>(1 + random() % 255);
        tables.DispatchSection(damaged.data(), damaged.size(), kPmtPid, uint64_t(copy), 0);
        if (copy == kCopies / 10)
            heldAtTenth = tables.DamagedCopyBytes();
    }
    EXPECT_GT(heldAtTenth, 0u);
    EXPECT_LE(tables.DamagedCopyBytes(), GetParam().bound);
    if (!GetParam().headerHit)
        EXPECT_EQ(tables.DamagedCopyBytes(), heldAtTenth) << "no growth with the stream's length";
}

INSTANTIATE_TEST_SUITE_P(Bounds, DamagedSectionBoundTest, ::testing::ValuesIn(kBounds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace damaged_section_copies_test
