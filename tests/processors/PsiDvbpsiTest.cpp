// Our PAT, PMT and SDT, cut into TS packets, read back by libdvbpsi: it checks
// section CRCs, section numbering and continuity counters on its own.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/DvbpsiHeaders.h"

#include "processors/PsiSection.h"
#include "processors/PsiTables.h"
#include "processors/TsPacketizer.h"

namespace {

std::vector<std::string> g_messages;  // libdvbpsi's complaints during one test

void CollectMessage(dvbpsi_t*, const dvbpsi_msg_level_t, const char* message)
{
    g_messages.emplace_back(message);
}

// Owns one libdvbpsi handle. Tests detach their decoder before the reader goes out of scope,
// because the handle must have none left when it is deleted.
class CDvbpsiReader {
public:
    // Building a reader empties the shared message list, so messages have to be checked before the
    // next reader is made.
    CDvbpsiReader() : m_handle(dvbpsi_new(&CollectMessage, DVBPSI_MSG_WARN)) { g_messages.clear(); }
    ~CDvbpsiReader() { dvbpsi_delete(m_handle); }
    CDvbpsiReader(const CDvbpsiReader&) = delete;
    CDvbpsiReader& operator=(const CDvbpsiReader&) = delete;

    dvbpsi_t* Handle() { return m_handle; }

    void Push(std::vector<BYTE>& packets, size_t bytes)
    {
        // Takes the byte count from Packetize and not the size of the vector, which has room for
        // 64 packets and is mostly unused.
        for (size_t at = 0; at + kTsPacketSize <= bytes; at += kTsPacketSize)
            dvbpsi_packet_push(m_handle, packets.data() + at);
    }

private:
    dvbpsi_t* m_handle;
};

// Cuts a chain of sections into packets of one PID. The counter goes in with the header template
// and comes back as the next value to use, so passing the same variable again continues the
// sequence.
std::vector<BYTE> Packetize(const CPsiSection* first, WORD pid, BYTE& counter, size_t& bytes)
{
    BYTE tmpl[kTsPacketSize] = {0x47, BYTE(pid >> 8), BYTE(pid & 0xFF), counter};
    std::vector<BYTE> out(64 * kTsPacketSize);
    bytes = SectionsToTsPackets(tmpl, first, out.data(), out.size());
    // The counter is four bits wide; the mask drops the other header bits of that byte.
    counter = tmpl[3] & 0x0F;
    return out;
}

std::unique_ptr<CPsiSection> BuildPat(WORD tsid, WORD program, WORD pmtPid)
{
    auto pat = std::make_unique<CPsiSection>();
    pat->StartLong(0x00, tsid, 1, true, 0);
    // An entry is the program number followed by the PMT PID, whose three upper bits are reserved
    // and set: PID 0x0042 becomes E0 42.
    const BYTE entry[4] = {BYTE(program >> 8), BYTE(program & 0xFF), BYTE(0xE0 | (pmtPid >> 8)), BYTE(pmtPid & 0xFF)};
    pat->Append(entry, sizeof entry);
    // Has to come after the last Append, since the section's length and CRC cover the entries.
    pat->Finalize();
    return pat;
}

std::unique_ptr<CPsiDescriptor> Descriptor(BYTE tag, BYTE length, BYTE seed)
{
    std::vector<BYTE> data(length);
    // The bytes count up from the seed, so data that is shifted or belongs to another descriptor
    // does not compare equal.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = BYTE(seed + i);
    return NewPsiDescriptor(tag, length, data.data());
}

void ExpectSameDescriptors(const CPsiDescriptor* ours, const dvbpsi_descriptor_t* theirs)
{
    // Stops at the end of the shorter list. The pointer that is not null afterwards tells which
    // side has more descriptors.
    for (; ours && theirs; ours = ours->next.get(), theirs = theirs->p_next) {
        EXPECT_EQ(theirs->i_tag, ours->tag);
        // Fatal, because the memcmp below would read past the shorter data if the lengths
        // differed.
        ASSERT_EQ(theirs->i_length, ours->length);
        EXPECT_EQ(std::memcmp(theirs->p_data, ours->data.get(), ours->length), 0);
    }
    EXPECT_EQ(ours, nullptr) << "libdvbpsi lost descriptors";
    EXPECT_EQ(theirs, nullptr) << "libdvbpsi found extra descriptors";
}

struct CPmtResult {
    int calls = 0;
    dvbpsi_pmt_t* table = nullptr;
};

// libdvbpsi hands the table over to the callback. An earlier one is deleted here, so the result
// holds the latest and the test deletes that one.
void OnPmt(void* data, dvbpsi_pmt_t* pmt)
{
    auto* result = static_cast<CPmtResult*>(data);
    ++result->calls;
    if (result->table)
        dvbpsi_pmt_delete(result->table);
    result->table = pmt;
}

struct CSdtResult {
    int calls = 0;
    dvbpsi_sdt_t* table = nullptr;
};

void OnSdt(void* data, dvbpsi_sdt_t* sdt)
{
    auto* result = static_cast<CSdtResult*>(data);
    ++result->calls;
    if (result->table)
        dvbpsi_sdt_delete(result->table);
    result->table = sdt;
}

// The demultiplexer calls this for each new table id and extension it meets. A decoder is attached
// for the SDT of the actual stream only, and data passes the test's CSdtResult on to OnSdt.
void OnNewSubtable(dvbpsi_t* handle, uint8_t tableId, uint16_t extension, void* data)
{
    if (tableId == psi::kSdtActualTableId)
        dvbpsi_sdt_attach(handle, tableId, extension, &OnSdt, data);
}

// Stores the table in the test's own pointer; the test has to delete it.
void OnPat(void* data, dvbpsi_pat_t* pat)
{
    *static_cast<dvbpsi_pat_t**>(data) = pat;
}

// Sized to fill exactly three sections. A stream takes 5 + (2 + 200) + (2 + 4) = 213 bytes, and a
// section of at most 1024 bytes has 1008 left after 12 bytes of header and 4 of CRC, 22 fewer in
// the first for the program descriptor. Four streams fit in each, so twelve need three.
psi::CPmtTable ThreeSectionPmt()
{
    psi::CPmtTable pmt;
    pmt.programNumber = 0x0102;
    pmt.version = 9;
    pmt.pcrPid = 0x0100;
    AppendPsiDescriptor(pmt.programInfo, Descriptor(0x09, 20, 1));
    pmt.streams.resize(12);
    for (int i = 0; i < 12; ++i) {
        psi::CPmtStream& stream = pmt.streams[i];
        stream.streamType = i == 0 ? 0x1B : 0x06;
        stream.elementaryPid = WORD(0x100 + i);
        AppendPsiDescriptor(stream.descriptors, Descriptor(0x59, 200, BYTE(i)));
        AppendPsiDescriptor(stream.descriptors, Descriptor(0x0A, 4, BYTE(i * 3)));
    }
    return pmt;
}

}  // namespace

TEST(PsiWithDvbpsi, PatAndMultiSectionPmtDecodeWithValidCrcsAndCounters)
{
    CDvbpsiReader patReader;
    dvbpsi_pat_t* pat = nullptr;
    ASSERT_TRUE(dvbpsi_pat_attach(patReader.Handle(), &OnPat, &pat));
    auto patSections = BuildPat(0x4321, 0x0102, 0x0042);
    BYTE patCounter = 0;
    size_t bytes = 0;
    auto patPackets = Packetize(patSections.get(), 0, patCounter, bytes);
    // The section is 8 bytes of header, 4 of entry and 4 of CRC, which fits in one packet.
    ASSERT_EQ(bytes, kTsPacketSize);
    patReader.Push(patPackets, bytes);
    ASSERT_NE(pat, nullptr);
    EXPECT_EQ(pat->i_ts_id, 0x4321);
    ASSERT_NE(pat->p_first_program, nullptr);
    EXPECT_EQ(pat->p_first_program->i_number, 0x0102);
    EXPECT_EQ(pat->p_first_program->i_pid, 0x0042);
    dvbpsi_pat_delete(pat);
    dvbpsi_pat_detach(patReader.Handle());

    const psi::CPmtTable pmt = ThreeSectionPmt();
    auto sections = BuildPmtSections(pmt);
    int sectionCount = 0;
    for (const CPsiSection* s = sections.get(); s; s = s->next.get())
        ++sectionCount;
    ASSERT_EQ(sectionCount, 3) << "twelve 213-byte entries need three sections";

    CDvbpsiReader reader;
    CPmtResult result;
    ASSERT_TRUE(dvbpsi_pmt_attach(reader.Handle(), pmt.programNumber, &OnPmt, &result));
    // Starting at 11, the counter wraps to 0 after five packets. The three sections hold 2626
    // bytes and need at least 15 packets of 184 bytes, so the wrap comes within the first
    // repetition.
    BYTE counter = 11;
    // Two repetitions: the counters must run on across calls and across the wrap.
    for (int repeat = 0; repeat < 2; ++repeat) {
        auto packets = Packetize(sections.get(), 0x0042, counter, bytes);
        ASSERT_GT(bytes, 3 * kTsPacketSize);
        reader.Push(packets, bytes);
    }
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(g_messages.empty()) << g_messages.front();
    // Not an exact count, because the second repetition carries the same version and libdvbpsi
    // need not report it again.
    ASSERT_GE(result.calls, 1);
    dvbpsi_pmt_t* decoded = result.table;
    EXPECT_EQ(decoded->i_program_number, 0x0102);
    EXPECT_EQ(decoded->i_version, 9);
    EXPECT_EQ(decoded->i_pcr_pid, 0x0100);
    ExpectSameDescriptors(pmt.programInfo.get(), decoded->p_first_descriptor);
    // Streams are compared in order, across section boundaries; a null afterwards shows that none
    // was added.
    const dvbpsi_pmt_es_t* es = decoded->p_first_es;
    for (const psi::CPmtStream& stream : pmt.streams) {
        ASSERT_NE(es, nullptr);
        EXPECT_EQ(es->i_type, stream.streamType);
        EXPECT_EQ(es->i_pid, stream.elementaryPid);
        ExpectSameDescriptors(stream.descriptors.get(), es->p_first_descriptor);
        es = es->p_next;
    }
    EXPECT_EQ(es, nullptr);
    dvbpsi_pmt_delete(decoded);
    dvbpsi_pmt_detach(reader.Handle());
}

TEST(PsiWithDvbpsi, MultiSectionSdtDecodesEveryService)
{
    psi::CSdtTable sdt;
    sdt.transportStreamId = 0x0077;
    sdt.originalNetworkId = 0x2174;
    sdt.version = 5;
    sdt.services.resize(15);
    // The flags follow different divisors, so services differ and a mixed-up flag or order shows.
    // The descriptor lengths run from 100 to 240, still within a byte, and the services together
    // take 2655 bytes, more than two sections can hold.
    for (int i = 0; i < 15; ++i) {
        psi::CSdtService& service = sdt.services[i];
        service.serviceId = WORD(1000 + i);
        service.eitSchedule = i % 2 == 0;
        service.eitPresentFollowing = i % 3 == 0;
        service.runningStatus = BYTE(i % 8);
        service.freeCaMode = i % 4 == 0;
        AppendPsiDescriptor(service.descriptors, Descriptor(0x48, BYTE(100 + i * 10), BYTE(i)));
    }
    auto sections = BuildSdtSections(sdt);
    ASSERT_TRUE(sections && sections->next) << "the services need more than one section";

    CDvbpsiReader reader;
    CSdtResult result;
    ASSERT_TRUE(dvbpsi_AttachDemux(reader.Handle(), &OnNewSubtable, &result));
    BYTE counter = 0;
    size_t bytes = 0;
    auto packets = Packetize(sections.get(), 0x0011, counter, bytes);
    reader.Push(packets, bytes);
    EXPECT_TRUE(g_messages.empty()) << g_messages.front();
    // One call for the whole table: the sections are gathered first and delivered together.
    ASSERT_EQ(result.calls, 1);
    dvbpsi_sdt_t* decoded = result.table;
    EXPECT_EQ(decoded->i_extension, 0x0077);
    EXPECT_EQ(decoded->i_network_id, 0x2174);
    EXPECT_EQ(decoded->i_version, 5);
    const dvbpsi_sdt_service_t* theirs = decoded->p_first_service;
    for (const psi::CSdtService& ours : sdt.services) {
        ASSERT_NE(theirs, nullptr);
        EXPECT_EQ(theirs->i_service_id, ours.serviceId);
        EXPECT_EQ(theirs->b_eit_schedule, ours.eitSchedule);
        EXPECT_EQ(theirs->b_eit_present, ours.eitPresentFollowing);
        EXPECT_EQ(theirs->i_running_status, ours.runningStatus);
        EXPECT_EQ(theirs->b_free_ca, ours.freeCaMode);
        ExpectSameDescriptors(ours.descriptors.get(), theirs->p_first_descriptor);
        theirs = theirs->p_next;
    }
    EXPECT_EQ(theirs, nullptr);
    dvbpsi_sdt_delete(decoded);
    // The SDT decoder is detached by the same table id and extension it was attached with, before
    // the demultiplexer itself goes.
    dvbpsi_sdt_detach(reader.Handle(), psi::kSdtActualTableId, 0x0077);
    dvbpsi_DetachDemux(reader.Handle());
}

TEST(PsiWithDvbpsi, ACorruptedSectionIsRejectedForItsCrc)
{
    psi::CSdtTable sdt;
    sdt.transportStreamId = 1;
    sdt.services.resize(1);
    sdt.services[0].serviceId = 7;
    auto sections = BuildSdtSections(sdt);
    // The services start after 11 bytes of header, so bytes 11 and 12 are the first service id and
    // this turns 7 into 6.
    sections->buffer[12] ^= 0x01;  // one bit of the service id, CRC left as it was

    CDvbpsiReader reader;
    CSdtResult result;
    ASSERT_TRUE(dvbpsi_AttachDemux(reader.Handle(), &OnNewSubtable, &result));
    BYTE counter = 0;
    size_t bytes = 0;
    auto packets = Packetize(sections.get(), 0x0011, counter, bytes);
    reader.Push(packets, bytes);
    // The damaged section must not reach the callback at all, and the first message must name the
    // CRC as the reason.
    EXPECT_EQ(result.calls, 0);
    ASSERT_FALSE(g_messages.empty());
    EXPECT_NE(g_messages.front().find("CRC"), std::string::npos) << g_messages.front();
    dvbpsi_DetachDemux(reader.Handle());
}
