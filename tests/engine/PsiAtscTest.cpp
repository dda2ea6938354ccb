// The ATSC tables on PID 0x1FFB: master guide table and virtual channel tables
// built here (ffmpeg writes none), read by the table set and, packet by packet,
// by libdvbpsi, which must decode the same fields.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>
#include <string>
#include <vector>

#include "tests/DvbpsiHeaders.h"

#include "engine/PsiTableSet.h"
#include "processors/PsiSection.h"
#include "processors/TsPacketizer.h"
#include "tests/processors/LogCapture.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kBasePid = 0x1FFB;
constexpr uint8_t kMgtId = 0xC7;
constexpr uint8_t kTvctId = 0xC8;
constexpr uint8_t kCvctId = 0xC9;

// The last section number and the body are set before Finalize, which has to see the complete
// section. The append is checked with EXPECT because ASSERT returns without a value and cannot be
// used in a function that returns one.
std::unique_ptr<CPsiSection> MakeSection(uint8_t table, uint16_t extension, uint8_t version, uint8_t number,
                                         uint8_t last, const Bytes& body)
{
    auto s = std::make_unique<CPsiSection>();
    s->StartLong(table, extension, version, true, number);
    s->lastSectionNumber = last;
    EXPECT_TRUE(s->Append(body.data(), body.size()));
    s->Finalize();
    return s;
}

// The copy stops at TotalSize(), so whatever the buffer holds beyond the section is not fed.
Bytes BytesOf(const CPsiSection& s) { return Bytes(s.buffer.begin(), s.buffer.begin() + s.TotalSize()); }

// Writes the high byte first, as the tables require: 0x1D00 becomes 0x1D, 0x00.
void Put16(Bytes& b, int value) { b.insert(b.end(), {uint8_t(value >> 8), uint8_t(value)}); }

struct CMgtRow {
    int tableType;
    int pid;
    int version;
    Bytes descriptors;
};

// Builds what follows the common section header: the protocol version, a 16-bit row count, the
// rows with their own descriptors, then the descriptors of the whole table. Rows vary in length,
// so a reader has to step over each row's descriptors to find the next one.
Bytes MgtBody(const std::vector<CMgtRow>& rows, const Bytes& descriptors = {})
{
    Bytes body{0x00};  // protocol_version
    Put16(body, int(rows.size()));
    for (const CMgtRow& row : rows) {
        Put16(body, row.tableType);
        // The shift binds tighter than the bitwise or, so the reserved top bits are added to the
        // PID's high byte: PID 0x1D00 becomes 0xFD, 0x00, and version 2 becomes 0xE2. PIDs must
        // stay within 13 bits and versions within 5, or they run into the reserved bits.
        body.insert(body.end(), {uint8_t(0xE0 | row.pid >> 8), uint8_t(row.pid), uint8_t(0xE0 | row.version),
                                 0x00, 0x00, 0x01, 0x00,  // number_bytes
                                 uint8_t(0xF0 | row.descriptors.size() >> 8), uint8_t(row.descriptors.size())});
        body.insert(body.end(), row.descriptors.begin(), row.descriptors.end());
    }
    // A 12-bit length under four set bits: two descriptor bytes are written as 0xF0, 0x02.
    body.insert(body.end(), {uint8_t(0xF0 | descriptors.size() >> 8), uint8_t(descriptors.size())});
    body.insert(body.end(), descriptors.begin(), descriptors.end());
    return body;
}

// Tests give the first four members by position and set the others by name, so the order of these
// four must stay. Major and minor numbers have 10 bits each in the section, which limits them to
// 1023.
struct CChannel {
    std::u16string name;  // at most seven units
    int major;
    int minor;
    int programNumber;
    int tsid = 0x0AAA;
    Bytes descriptors = {};
    bool accessControlled = false;
    bool hidden = false;
    bool pathSelect = false;
    bool outOfBand = false;
    int serviceType = 2;
    int sourceId = 0x100;
};

// Each channel takes 32 bytes plus its descriptors: 14 for the name, 3 for the numbers, 1 for
// modulation, 4 for the carrier, 2 each for stream id and program, 1 for flags, 1 for service
// type, 2 for the source and 2 for the descriptor length. The test of broken lengths computes its
// offsets from this layout. The channel count is one byte.
Bytes VctBody(const std::vector<CChannel>& channels, const Bytes& additional = {})
{
    Bytes body{0x00, uint8_t(channels.size())};
    for (const CChannel& c : channels) {
        // The name field is always seven 16-bit units. Shorter names are padded with zero units,
        // and units past the seventh are not written.
        for (size_t i = 0; i < 7; ++i)
            Put16(body, i < c.name.size() ? c.name[i] : 0);
        // Four reserved bits, then 10 bits of major and 10 of minor number. Channel 7.1 gives
        // 0xF00000 | 0x1C00 | 1 = 0xF01C01, sent as 0xF0, 0x1C, 0x01.
        const uint32_t numbers = 0xFu << 20 | uint32_t(c.major) << 10 | uint32_t(c.minor);
        body.insert(body.end(), {uint8_t(numbers >> 16), uint8_t(numbers >> 8), uint8_t(numbers), 0x04,  // modulation
                                 0x1F, 0x4D, 0x4E, 0x40});  // carrier 525,160,000 Hz
        Put16(body, c.tsid);
        Put16(body, c.programNumber);
        // The top two bits are the ETM location, fixed at 1. The four flags follow, hide_guide
        // stays 0 and the lowest bit is reserved. A channel with hidden, pathSelect and outOfBand
        // set gives 0x40 | 0x10 | 0x08 | 0x04 | 0x01 = 0x5D.
        body.push_back(uint8_t(0x40 | c.accessControlled << 5 | c.hidden << 4 | c.pathSelect << 3 | c.outOfBand << 2 |
                               0x01));
        body.push_back(uint8_t(0xC0 | c.serviceType));
        Put16(body, c.sourceId);
        // A 10-bit length under six set bits, unlike the 12-bit lengths of the guide table. The
        // nine bytes of kChannelDescriptors give 0xFC, 0x09.
        body.insert(body.end(), {uint8_t(0xFC | c.descriptors.size() >> 8), uint8_t(c.descriptors.size())});
        body.insert(body.end(), c.descriptors.begin(), c.descriptors.end());
    }
    body.insert(body.end(), {uint8_t(0xFC | additional.size() >> 8), uint8_t(additional.size())});
    body.insert(body.end(), additional.begin(), additional.end());
    return body;
}

// An extended_channel_name_descriptor and a stuffing descriptor, as ATSC muxes send them.
const Bytes kChannelDescriptors{0xA0, 0x03, 0x41, 0x42, 0x43, 0x80, 0x02, 0xFF, 0xFF};

// Each test gets a fresh table set and sends it sections one at a time through Feed, then reads
// the stored tables under PsiLock or asks for a display name through Name.
class PsiAtscTest : public ::testing::Test {
protected:
    // No mode is configured here, so the first ATSC table accepted on the base PID decides it. A
    // set started with kPsipDvb keeps that mode instead.
    void SetUp() override { m_tables.Start(0, 0); }
    void Feed(const Bytes& section, int pid = kBasePid, DWORD tick = 100)
    {
        // The packet number rises with each section, starting at 1, so a repeated section still
        // arrives as a later packet. The tick stays the same unless a test passes another.
        m_tables.DispatchSection(section.data(), section.size(), pid, ++m_packet, tick);
    }
    void Feed(const std::unique_ptr<CPsiSection>& section, int pid = kBasePid) { Feed(BytesOf(*section), pid); }
    // A negative result becomes "<failed>", so the buffer is read only after a successful call and
    // a failure cannot pass for a name. The last argument asks for the name alone; a program
    // without a name then still yields text such as "Program 00001".
    std::string Name(int tsid, int program)
    {
        char text[CPsiTableSet::kServiceNameSize];
        return m_tables.FormatServiceName(tsid, program, text, true) >= 0 ? text : "<failed>";
    }

    // Declared before the tables, so the capture exists before they are constructed and outlives
    // their destruction.
    CLogCapture m_log;
    CPsiTableSet m_tables;
    uint64_t m_packet = 0;
};

// The rows cover each outcome for a listed PID: types 0x0100 to 0x0103 become kind 38, 0x0004
// becomes kind 39, and 0x0200 leaves the kind unknown. The base PID lists itself too, yet takes
// its kind, 34, from the guide table it carried.
TEST_F(PsiAtscTest, MgtOnTheBasePidSwitchesToAtscAndTypesTheListedPids)
{
    Feed(MakeSection(kMgtId, 0, 3, 0, 0,
                     MgtBody({{0x0000, kBasePid, 1, {}},
                              {0x0100, 0x1D00, 2, {}},
                              {0x0101, 0x1D01, 2, {}},
                              {0x0102, 0x1D02, 2, {0x80, 0x01, 0x00}},
                              {0x0103, 0x1D03, 2, {}},
                              {0x0004, 0x1D10, 0, {}},
                              {0x0200, 0x1D20, 0, {}}},
                             {0x80, 0x00})));
    EXPECT_EQ(m_tables.PsipMode(), kPsipAtsc);
    CPsiLockGuard guard(m_tables.PsiLock());
    const CMgtTable& mgt = m_tables.Mgt();
    ASSERT_EQ(mgt.entries.size(), 7u);
    EXPECT_EQ(mgt.version, 3);
    EXPECT_EQ(mgt.descriptors, (Bytes{0x80, 0x00}));
    // The fourth row is the only one with descriptors, and three rows follow it. A reader that did
    // not skip these three bytes would get the later PIDs wrong.
    EXPECT_EQ(mgt.entries[3].descriptors, (Bytes{0x80, 0x01, 0x00}));
    for (int pid = 0x1D00; pid <= 0x1D03; ++pid) {
        EXPECT_EQ(m_tables.Pid(pid).kind, 38) << pid;
        ASSERT_EQ(m_tables.Pid(pid).tableTypeCount, 1);
        EXPECT_EQ(m_tables.Pid(pid).tableTypes[0], 38);
    }
    EXPECT_EQ(m_tables.Pid(0x1D10).kind, 39) << "ETT";
    EXPECT_EQ(m_tables.Pid(0x1D20).kind, kPidKindUnknown) << "a table type the guide does not classify";
    // The PID is flagged for refresh even though its kind did not change.
    EXPECT_EQ(m_tables.Pid(0x1D20).refresh, 1);
    EXPECT_EQ(m_tables.Pid(kBasePid).kind, 34);
    EXPECT_EQ(m_tables.TableState(kMgtId).seen, 1);
}

// Two sections of one version hold two channels and one channel. The first is sent again after the
// second, so the expected total is 3, not 5, and the channels stay in section order.
TEST_F(PsiAtscTest, TerrestrialChannelsOfAllSectionsOfAVersionAccumulateOnce)
{
    const auto first = MakeSection(kTvctId, 0x0AAA, 1, 0, 1, VctBody({{u"WXYZ-HD", 7, 1, 3}, {u"WXYZ-SD", 7, 2, 4}}));
    const auto second = MakeSection(kTvctId, 0x0AAA, 1, 1, 1, VctBody({{u"NEWS", 7, 3, 5}}, {0xA1, 0x00}));
    Feed(first);
    Feed(second);
    Feed(first);
    // Name is called below while this guard is held, and without a guard in other tests.
    // FormatServiceName must therefore work for a thread that already holds the lock.
    CPsiLockGuard guard(m_tables.PsiLock());
    const CVctTable& tvct = m_tables.TerrestrialVct();
    ASSERT_EQ(tvct.channels.size(), 3u);
    EXPECT_EQ(tvct.channels[2].programNumber, 5);
    EXPECT_EQ(tvct.channels[0].majorChannelNumber, 7);
    EXPECT_EQ(tvct.channels[1].minorChannelNumber, 2);
    EXPECT_EQ(tvct.channels[0].carrierFrequency, 525160000u);
    EXPECT_EQ(tvct.channels[0].modulationMode, 4);
    EXPECT_EQ(tvct.transportStreamId, 0x0AAA);
    // Only the second section carries these, so the repeat of the first, whose list is empty, must
    // not clear them.
    EXPECT_EQ(tvct.additionalDescriptors, (Bytes{0xA1, 0x00}));
    EXPECT_EQ(m_tables.Pid(kBasePid).kind, 35);
    EXPECT_EQ(Name(0x0AAA, 4), "WXYZ-SD");
    EXPECT_EQ(Name(0x0AAA, 5), "NEWS");
}

// Version 1 names programs 1 and 2, version 2 names only program 9. Program 1 falling back to its
// number shows that the old channels were dropped and not merged with the new one.
TEST_F(PsiAtscTest, NewVersionReplacesEveryChannel)
{
    Feed(MakeSection(kTvctId, 0x0AAA, 1, 0, 0, VctBody({{u"OLD1", 2, 1, 1}, {u"OLD2", 2, 2, 2}})));
    Feed(MakeSection(kTvctId, 0x0AAA, 2, 0, 0, VctBody({{u"NEW", 4, 1, 9}})));
    CPsiLockGuard guard(m_tables.PsiLock());
    ASSERT_EQ(m_tables.TerrestrialVct().channels.size(), 1u);
    EXPECT_EQ(m_tables.TerrestrialVct().version, 2);
    EXPECT_EQ(Name(0x0AAA, 1), "Program 00001");
    EXPECT_EQ(Name(0x0AAA, 9), "NEW");
}

TEST_F(PsiAtscTest, CableChannelKeepsItsDescriptorsAndCableBits)
{
    CChannel cable{u"CABLE", 100, 5, 11};
    cable.descriptors = kChannelDescriptors;
    cable.pathSelect = true;
    cable.outOfBand = true;
    cable.hidden = true;
    Feed(MakeSection(kCvctId, 0x0AAA, 0, 0, 0, VctBody({cable})));
    CPsiLockGuard guard(m_tables.PsiLock());
    ASSERT_EQ(m_tables.CableVct().channels.size(), 1u);
    const CVctChannel& stored = m_tables.CableVct().channels[0];
    EXPECT_EQ(stored.descriptors, kChannelDescriptors);
    EXPECT_EQ(stored.descriptorsLength, int(kChannelDescriptors.size()));
    EXPECT_EQ(stored.pathSelect, 1);
    EXPECT_EQ(stored.outOfBand, 1);
    EXPECT_EQ(stored.hidden, 1);
    // The one flag left clear, next to three that are set, shows that neighbouring bits of the
    // flag byte are not mixed up.
    EXPECT_EQ(stored.accessControlled, 0);
    EXPECT_EQ(stored.majorChannelNumber, 100);
    EXPECT_EQ(stored.minorChannelNumber, 5);
    EXPECT_EQ(m_tables.Pid(kBasePid).kind, 36);
}

// Both tables name program 1 of the same transport stream, and the cable name is the one expected.
// With the last argument false the number is put before the name.
TEST_F(PsiAtscTest, NamesComeFromTheCableTableOfTheSameTransportStream)
{
    Feed(MakeSection(kTvctId, 0x0AAA, 0, 0, 0, VctBody({{u"AIR", 3, 1, 1}})));
    Feed(MakeSection(kCvctId, 0x0AAA, 0, 0, 0, VctBody({{u"WIRE", 3, 1, 1}})));
    EXPECT_EQ(Name(0x0AAA, 1), "WIRE");
    EXPECT_EQ(Name(0x0BBB, 1), "Program 00001") << "a table of another transport stream names nothing";
    char text[CPsiTableSet::kServiceNameSize];
    m_tables.FormatServiceName(0x0AAA, 1, text, false);
    EXPECT_STREQ(text, "Program 00001 - WIRE");
}

// The name is stored as UTF-16 and returned as UTF-8. U+1F4FA takes two of the seven units, 0xD83D
// and 0xDCFA, which must be joined before encoding. The escape \U reads exactly eight digits, so
// the B after it is a letter of the name.
TEST_F(PsiAtscTest, ShortNamesKeepEveryCharacter)
{
    // Cyrillic, a Greek capital and a character outside the basic plane (a surrogate pair)
    Feed(MakeSection(kTvctId, 0x0AAA, 0, 0, 0,
                     VctBody({{u"КАНАЛ", 1, 1, 1}, {u"Ω-TV", 1, 2, 2}, {u"A\U0001F4FAB", 1, 3, 3}})));
    EXPECT_EQ(Name(0x0AAA, 1), "КАНАЛ");
    EXPECT_EQ(Name(0x0AAA, 2), "Ω-TV");
    EXPECT_EQ(Name(0x0AAA, 3), "A\U0001F4FAB");
}

// Two ways to be ignored: the right PID in a set configured for DVB, and the wrong PID in a set
// that has already decided on ATSC.
TEST_F(PsiAtscTest, TablesOffTheBasePidOrInDvbModeAreNotKept)
{
    const Bytes tvct = BytesOf(*MakeSection(kTvctId, 0x0AAA, 0, 0, 0, VctBody({{u"X", 1, 1, 1}})));
    Feed(tvct);  // decides ATSC
    CPsiTableSet dvb;
    dvb.Start(kPsipDvb, 0);
    dvb.DispatchSection(tvct.data(), tvct.size(), kBasePid, 1, 100);
    EXPECT_EQ(dvb.PsipMode(), kPsipDvb) << "a configured mode is never changed";
    {
        CPsiLockGuard guard(dvb.PsiLock());
        EXPECT_TRUE(dvb.TerrestrialVct().channels.empty());
    }
    // Version 1 differs from the stored version 0, so if this section were taken it would replace
    // the table and the version check would fail.
    const Bytes other = BytesOf(*MakeSection(kTvctId, 0x0AAA, 1, 0, 0, VctBody({{u"Y", 1, 1, 1}})));
    Feed(other, 0x1FFC);
    CPsiLockGuard guard(m_tables.PsiLock());
    ASSERT_EQ(m_tables.TerrestrialVct().channels.size(), 1u);
    EXPECT_EQ(m_tables.TerrestrialVct().version, 0) << "the section on PID 0x1FFC was not taken";
}

// A good version 0 table is stored first. Each broken section then carries version 1, so accepting
// even part of one would change the version, the channels or the guide.
TEST_F(PsiAtscTest, DescriptorLengthsPastTheSectionEndDropTheSectionAndLogOnce)
{
    Feed(MakeSection(kTvctId, 0x0AAA, 0, 0, 0, VctBody({{u"GOOD", 1, 1, 1}})));
    struct CBreak {
        const char* name;
        uint8_t table;
        size_t lengthOffset;  // in the body
    };
    // channel descriptors_length (body offset 2 + 30), additional_descriptors_length, and an MGT entry's length
    const CBreak breaks[] = {{"channel", kTvctId, 2 + 30}, {"additional", kTvctId, 2 + 32}, {"guide", kMgtId, 3 + 9}};
    for (const CBreak& b : breaks) {
        SCOPED_TRACE(b.name);
        Bytes body = b.table == kMgtId ? MgtBody({{0x0100, 0x1D00, 0, {}}}) : VctBody({{u"BAD", 2, 1, 1}});
        // The two high bits of the length sit in the low bits of this byte, so 0xFC becomes 0xFF
        // in a channel table and 0xF0 becomes 0xF3 in the guide. The change is made before
        // MakeSection finalizes the section, so only the inner length is wrong.
        body[b.lengthOffset] |= 0x03;  // adds 768 bytes to the length
        Feed(MakeSection(b.table, 0x0AAA, 1, 0, 0, body));
    }
    CPsiLockGuard guard(m_tables.PsiLock());
    ASSERT_EQ(m_tables.TerrestrialVct().channels.size(), 1u);
    EXPECT_EQ(m_tables.TerrestrialVct().version, 0) << "the broken sections changed nothing";
    EXPECT_TRUE(m_tables.Mgt().entries.empty());
    // The broken guide lists this PID before the point where its length fails, so a kind set here
    // would mean that rows are applied before the whole section is checked.
    EXPECT_EQ(m_tables.Pid(0x1D00).kind, kPidKindUnknown);
    size_t logged = 0;
    // The comparison yields 0 or 1 and is added to the count. All three broken sections arrive on
    // the base PID, so they share one log entry although two table ids are involved.
    for (const std::string& entry : m_log.Entries())
        logged += entry.find("Malformed") != std::string::npos;
    EXPECT_EQ(logged, 1u) << "one entry for the PID";
}

// One table of each sort is stored before the reset. Afterwards the guide's version must be empty
// and not 0, since 0 is a valid version and is the one sent here.
TEST_F(PsiAtscTest, ResetForgetsTheAtscTables)
{
    Feed(MakeSection(kMgtId, 0, 0, 0, 0, MgtBody({{0x0000, kBasePid, 0, {}}})));
    Feed(MakeSection(kCvctId, 0x0AAA, 0, 0, 0, VctBody({{u"C", 1, 1, 1}})));
    m_tables.ResetPsi();
    CPsiLockGuard guard(m_tables.PsiLock());
    EXPECT_TRUE(m_tables.Mgt().entries.empty());
    EXPECT_FALSE(m_tables.Mgt().version.has_value());
    EXPECT_TRUE(m_tables.CableVct().channels.empty());
    EXPECT_EQ(Name(0x0AAA, 1), "Program 00001");
}

// ---- libdvbpsi on the same sections, cut into packets ----

struct CDvbpsiAtsc {
    std::vector<std::tuple<int, int, int>> mgtRows;  // (type, PID, version)
    int mgtVersion = -1;
    // These are plain copies of libdvbpsi's structs. Their pointers go stale once the table is
    // deleted, so only the plain values may be read, and the descriptors are kept apart as bytes.
    std::map<bool, std::vector<dvbpsi_atsc_vct_channel_t>> channels;  // cable? -> channels
    std::map<bool, std::vector<Bytes>> channelDescriptors;
    std::map<bool, int> vctTsid;
};

// Rebuilds the bytes as they stand in a section, tag, length and data for each descriptor, so they
// compare directly with the bytes the table set stores. An empty list gives an empty vector.
Bytes Flatten(const dvbpsi_descriptor_t* d)
{
    Bytes bytes;
    for (; d != nullptr; d = d->p_next) {
        bytes.push_back(d->i_tag);
        bytes.push_back(d->i_length);
        bytes.insert(bytes.end(), d->p_data, d->p_data + d->i_length);
    }
    return bytes;
}

// libdvbpsi hands the decoded table over to the callback, so the rows are copied out and the table
// is then deleted here.
void OnMgt(void* data, dvbpsi_atsc_mgt_t* mgt)
{
    auto* view = static_cast<CDvbpsiAtsc*>(data);
    view->mgtVersion = mgt->i_version;
    for (const dvbpsi_atsc_mgt_table_t* t = mgt->p_first_table; t != nullptr; t = t->p_next)
        view->mgtRows.emplace_back(t->i_table_type, t->i_table_type_pid, t->i_table_type_version);
    dvbpsi_atsc_DeleteMGT(mgt);
}

void OnVct(void* data, dvbpsi_atsc_vct_t* vct)
{
    auto* view = static_cast<CDvbpsiAtsc*>(data);
    const bool cable = vct->b_cable_vct;
    view->vctTsid[cable] = vct->i_extension;
    // Clearing first makes a later table of the same kind replace the earlier one. The two lists
    // are filled in step, so the same index means the same channel in both.
    view->channels[cable].clear();
    view->channelDescriptors[cable].clear();
    for (const dvbpsi_atsc_vct_channel_t* c = vct->p_first_channel; c != nullptr; c = c->p_next) {
        view->channels[cable].push_back(*c);
        view->channelDescriptors[cable].push_back(Flatten(c->p_first_descriptor));
    }
    dvbpsi_atsc_DeleteVCT(vct);
}

// The demux calls this when it meets a new pair of table id and extension. The decoder attached
// here collects the sections and calls OnMgt or OnVct once a table is complete; other table ids
// get no decoder.
void OnSubtable(dvbpsi_t* handle, uint8_t tableId, uint16_t extension, void* data)
{
    if (tableId == kMgtId)
        dvbpsi_atsc_AttachMGT(handle, tableId, extension, &OnMgt, data);
    else if (tableId == kTvctId || tableId == kCvctId)
        dvbpsi_atsc_AttachVCT(handle, tableId, extension, &OnVct, data);
}

void Quiet(dvbpsi_t*, const dvbpsi_msg_level_t, const char*) {}

// Every section takes two ways: whole into the table set, and cut into packets into libdvbpsi.
// Both sides must then hold the same rows and channels in the same order.
TEST_F(PsiAtscTest, LibdvbpsiDecodesTheSameGuideAndChannels)
{
    CChannel wire{u"WIRE-1", 12, 1, 21};
    wire.descriptors = kChannelDescriptors;
    wire.pathSelect = true;
    wire.accessControlled = true;
    CChannel air{u"AIR", 5, 2, 22};
    air.hidden = true;
    air.serviceType = 3;
    air.sourceId = 0x2345;
    std::vector<std::unique_ptr<CPsiSection>> sections;
    sections.push_back(MakeSection(kMgtId, 0, 6, 0, 0,
                                   MgtBody({{0x0000, kBasePid, 1, {}}, {0x0002, kBasePid, 1, {}},
                                            {0x0100, 0x1D00, 4, {0x80, 0x00}}, {0x0004, 0x1D80, 2, {}}})));
    sections.push_back(MakeSection(kTvctId, 0x0AAA, 1, 0, 0, VctBody({air})));
    sections.push_back(MakeSection(kCvctId, 0x0AAA, 1, 0, 0, VctBody({wire, air})));

    CDvbpsiAtsc reference;
    dvbpsi_t* handle = dvbpsi_new(&Quiet, DVBPSI_MSG_NONE);
    ASSERT_TRUE(dvbpsi_AttachDemux(handle, &OnSubtable, &reference));
    // The header sets the base PID, payload only and a counter of 0. The remaining bytes are zero.
    BYTE packetTemplate[kTsPacketSize] = {0x47, uint8_t(kBasePid >> 8), uint8_t(kBasePid & 0xFF), 0x10};
    for (const auto& section : sections) {
        Feed(section);
        Bytes packets(SectionsPacketCount(section.get()) * kTsPacketSize);
        ASSERT_GT(SectionsToTsPackets(packetTemplate, section.get(), packets.data(), packets.size()), 0u);
        for (size_t at = 0; at < packets.size(); at += kTsPacketSize)
            dvbpsi_packet_push(handle, packets.data() + at);
    }
    // Detached and deleted before the comparisons, because a failing ASSERT there leaves the test
    // at once. What the callbacks copied stays usable without the handle.
    dvbpsi_DetachDemux(handle);
    dvbpsi_delete(handle);

    CPsiLockGuard guard(m_tables.PsiLock());
    ASSERT_EQ(reference.mgtRows.size(), m_tables.Mgt().entries.size());
    // Our version is an optional, and an empty one never equals a number, so this also checks that
    // a version was stored.
    EXPECT_EQ(reference.mgtVersion, m_tables.Mgt().version);
    for (size_t i = 0; i < reference.mgtRows.size(); ++i) {
        const CMgtEntry& ours = m_tables.Mgt().entries[i];
        EXPECT_EQ(reference.mgtRows[i], std::make_tuple(ours.tableType, ours.pid, ours.version)) << i;
    }
    for (const bool cable : {false, true}) {
        SCOPED_TRACE(cable ? "cable" : "terrestrial");
        const CVctTable& table = cable ? m_tables.CableVct() : m_tables.TerrestrialVct();
        EXPECT_EQ(reference.vctTsid[cable], table.transportStreamId);
        const auto& theirs = reference.channels[cable];
        ASSERT_EQ(theirs.size(), table.channels.size());
        for (size_t i = 0; i < theirs.size(); ++i) {
            const CVctChannel& ours = table.channels[i];
            const uint8_t* name = theirs[i].i_short_name;
            // libdvbpsi keeps the name as raw bytes, high byte first, while the table set keeps
            // 16-bit units. The bytes 0x00, 0x41 give 0x0041.
            for (size_t unit = 0; unit < 7; ++unit)
                EXPECT_EQ(ours.shortName[unit], name[2 * unit] << 8 | name[2 * unit + 1]);
            EXPECT_EQ(ours.majorChannelNumber, theirs[i].i_major_number);
            EXPECT_EQ(ours.minorChannelNumber, theirs[i].i_minor_number);
            EXPECT_EQ(ours.modulationMode, theirs[i].i_modulation);
            EXPECT_EQ(ours.carrierFrequency, theirs[i].i_carrier_freq);
            EXPECT_EQ(ours.channelTsid, theirs[i].i_channel_tsid);
            EXPECT_EQ(ours.programNumber, theirs[i].i_program_number);
            EXPECT_EQ(ours.etmLocation, theirs[i].i_etm_location);
            EXPECT_EQ(ours.accessControlled != 0, theirs[i].b_access_controlled);
            EXPECT_EQ(ours.hidden != 0, theirs[i].b_hidden);
            EXPECT_EQ(ours.hideGuide != 0, theirs[i].b_hide_guide);
            // These two bits have a meaning only in the cable table; the terrestrial table
            // reserves them.
            if (cable) {
                EXPECT_EQ(ours.pathSelect != 0, theirs[i].b_path_select);
                EXPECT_EQ(ours.outOfBand != 0, theirs[i].b_out_of_band);
            }
            EXPECT_EQ(ours.serviceType, theirs[i].i_service_type);
            EXPECT_EQ(ours.sourceId, theirs[i].i_source_id);
            EXPECT_EQ(ours.descriptors, reference.channelDescriptors[cable][i]);
        }
    }
}

}  // namespace
