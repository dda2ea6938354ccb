// The table set reads streams ffmpeg writes; ffprobe and libdvbpsi, reading the
// same files, must see the same programs, PIDs and names.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/DvbpsiHeaders.h"

#include "engine/DvbText.h"
#include "engine/PsiTableSet.h"
#include "tests/engine/PsiMaterial.h"

namespace psi_ffmpeg_test {

namespace {

using psitest::CProbeProgram;

struct CStreamCase {
    // Used for the file name and for the test name, so it must be unique and hold only letters,
    // digits or underscores.
    const char* name;
    const char* ffmpegArguments;  // inputs, mapping and muxer options; the output file follows
    int transportStreamId;
};

// The three inputs are always given in this order, so -map 0 is the picture, -map 1 the 440 Hz
// tone and -map 2 the 880 Hz tone. Changing the order changes what each case maps.
const std::string kVideo = "-f lavfi -i testsrc=size=64x48:rate=5 ";
const std::string kTone = "-f lavfi -i sine=frequency=440 ";
const std::string kTone2 = "-f lavfi -i sine=frequency=880 ";

const CStreamCase kCases[] = {
    // one program, names in three scripts and a provider with non-ASCII letters
    {"single", "-map 0 -map 1 -c:v mpeg2video -c:a mp2 -metadata service_name='Ünïcødé Кириллица 中文' "
               "-metadata service_provider='Prövider Ω' -mpegts_service_id 42 -mpegts_transport_stream_id 0x1234",
     0x1234},
    // two programs, one of two streams and one of a single audio stream (its own PCR PID)
    {"multi", "-map 0 -map 1 -map 2 -c:v mpeg2video -c:a mp2 -program program_num=3:title='Первый канал':st=0:st=1 "
              "-program program_num=9:title='日本テレビ':st=2 -mpegts_transport_stream_id 0x2345 "
              "-mpegts_original_network_id 77",
     0x2345},
    // audio only, other PMT and stream start PIDs, plain ASCII name
    {"audio", "-map 1 -c:a mp2 -metadata service_name='Radio Uno' -mpegts_pmt_start_pid 0x0200 "
              "-mpegts_start_pid 0x0300 -mpegts_service_id 7 -mpegts_transport_stream_id 1",
     1},
    // H.264 and AAC, a transport stream id of all ones
    {"avc", "-map 0 -map 1 -c:v libx264 -preset ultrafast -c:a aac -metadata service_name='Ça va ß' "
            "-mpegts_transport_stream_id 0xFFFF -mpegts_service_id 65535",
     0xFFFF},
};

// Each object runs ffmpeg once, for one second of material, and keeps both the path, which ffprobe
// needs, and the bytes, which the two decoders here read.
class CGeneratedStream {
public:
    explicit CGeneratedStream(const CStreamCase& c) : m_path(m_folder.Path() + "/" + c.name + ".ts")
    {
        bool ok = false;
        psitest::RunCommand("ffmpeg -v error -y " + kVideo + kTone + kTone2 + "-t 1 " + c.ffmpegArguments + " '" +
                                m_path + "' 2>&1",
                            &ok);
        m_ok = ok;
        m_bytes = psitest::ReadBytes(m_path);
    }
    // Both conditions are needed: a command can fail after writing part of a file, and an empty
    // file would leave nothing to compare.
    bool Ok() const { return m_ok && !m_bytes.empty(); }
    const std::string& Path() const { return m_path; }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    // Must stay before m_path, whose initializer uses the folder. Members are constructed in the
    // order they are declared.
    psitest::CTempFolder m_folder;
    std::string m_path;
    bool m_ok = false;
    std::vector<uint8_t> m_bytes;
};

class PsiFfmpegTest : public ::testing::TestWithParam<CStreamCase> {};

// The bytes go to the table set and the file to ffprobe. Both results are reduced to the same list
// of programs and compared by index, so they must also agree on the order.
TEST_P(PsiFfmpegTest, ProgramsPidsAndNamesEqualFfprobes)
{
    CGeneratedStream stream(GetParam());
    ASSERT_TRUE(stream.Ok()) << "ffmpeg could not write " << stream.Path();
    CPsiTableSet tables;
    psitest::FeedStream(stream.Bytes(), tables);
    const std::vector<CProbeProgram> probed = psitest::ProbePrograms(stream.Path());
    // Without this, two empty lists would count as agreement.
    ASSERT_FALSE(probed.empty());
    const std::vector<CProbeProgram> ours = psitest::OurPrograms(tables, GetParam().transportStreamId);
    ASSERT_EQ(ours.size(), probed.size());
    for (size_t i = 0; i < ours.size(); ++i) {
        SCOPED_TRACE(probed[i].programNumber);
        EXPECT_EQ(ours[i].programNumber, probed[i].programNumber);
        EXPECT_EQ(ours[i].pmtPid, probed[i].pmtPid);
        EXPECT_EQ(ours[i].pcrPid, probed[i].pcrPid);
        EXPECT_EQ(ours[i].streamPids, probed[i].streamPids);
        EXPECT_EQ(ours[i].serviceName, probed[i].serviceName);
        EXPECT_EQ(ours[i].serviceProvider, probed[i].serviceProvider);
        // the display name carries the whole UTF-8 name
        char text[CPsiTableSet::kServiceNameSize];
        ASSERT_GT(tables.FormatServiceName(GetParam().transportStreamId, probed[i].programNumber, text, true), 0);
        EXPECT_EQ(std::string(text), probed[i].serviceName);
    }
    CPsiLockGuard guard(tables.PsiLock());
    EXPECT_EQ(tables.Pat().transportStreamId, GetParam().transportStreamId);
}

// ---- libdvbpsi on the same packets ----

struct CDvbpsiView {
    // The value -1 cannot occur in a stream, so a table that libdvbpsi never decoded does not
    // match a real id.
    int tsid = -1;
    int patVersion = -1;
    std::map<int, int> pmtPidOfProgram;
    struct CPmt {
        int pcrPid = -1;
        int version = -1;
        std::vector<std::pair<int, int>> streams;  // (type, PID) in section order
        std::vector<std::vector<uint8_t>> esDescriptors;
    };
    std::map<int, CPmt> pmts;
    struct CService {
        int runningStatus = 0;
        int freeCa = 0;
        std::vector<uint8_t> descriptors;
    };
    std::map<int, CService> services;
    int sdtTsid = -1;
    int sdtOnid = -1;
};

std::vector<uint8_t> Flatten(const dvbpsi_descriptor_t* d)
{
    std::vector<uint8_t> bytes;
    for (; d != nullptr; d = d->p_next) {
        bytes.push_back(d->i_tag);
        bytes.push_back(d->i_length);
        bytes.insert(bytes.end(), d->p_data, d->p_data + d->i_length);
    }
    return bytes;
}

void OnPat(void* data, dvbpsi_pat_t* pat)
{
    auto* view = static_cast<CDvbpsiView*>(data);
    view->tsid = pat->i_ts_id;
    view->patVersion = pat->i_version;
    // Program number 0 announces the network PID and not a PMT, so it must not lead to a PMT
    // decoder later.
    for (const dvbpsi_pat_program_t* p = pat->p_first_program; p != nullptr; p = p->p_next)
        if (p->i_number != 0)
            view->pmtPidOfProgram[p->i_number] = p->i_pid;
    dvbpsi_pat_delete(pat);
}

// Its address is given to libdvbpsi and comes back with each decoded PMT, so the object must stay
// in place as long as the decoder is attached.
struct CPmtContext {
    CDvbpsiView* view;
    int program;
};

void OnPmt(void* data, dvbpsi_pmt_t* pmt)
{
    auto* context = static_cast<CPmtContext*>(data);
    CDvbpsiView::CPmt& out = context->view->pmts[pmt->i_program_number];
    out.pcrPid = pmt->i_pcr_pid;
    out.version = pmt->i_version;
    // A PMT can be decoded more than once, and without clearing, its streams would be listed
    // twice.
    out.streams.clear();
    out.esDescriptors.clear();
    for (const dvbpsi_pmt_es_t* es = pmt->p_first_es; es != nullptr; es = es->p_next) {
        out.streams.emplace_back(es->i_type, es->i_pid);
        out.esDescriptors.push_back(Flatten(es->p_first_descriptor));
    }
    dvbpsi_pmt_delete(pmt);
}

void OnSdt(void* data, dvbpsi_sdt_t* sdt)
{
    auto* view = static_cast<CDvbpsiView*>(data);
    view->sdtTsid = sdt->i_extension;
    view->sdtOnid = sdt->i_network_id;
    for (const dvbpsi_sdt_service_t* s = sdt->p_first_service; s != nullptr; s = s->p_next)
        view->services[s->i_service_id] = {s->i_running_status, s->b_free_ca, Flatten(s->p_first_descriptor)};
    dvbpsi_sdt_delete(sdt);
}

void OnNewSubtable(dvbpsi_t* handle, uint8_t tableId, uint16_t extension, void* data)
{
    // Only table 0x42, the SDT of the stream itself, is decoded. Other tables on the same PID get
    // no decoder.
    if (tableId == 0x42)
        dvbpsi_sdt_attach(handle, tableId, extension, &OnSdt, data);
}

void Quiet(dvbpsi_t*, const dvbpsi_msg_level_t, const char*) {}

// Routes each packet by PID to one of three kinds of decoder. PMT decoders are made only when the
// PAT has named their PID, so PMT packets ahead of the first PAT are passed over and a later
// repeat is needed.
CDvbpsiView DecodeWithDvbpsi(const std::vector<uint8_t>& ts)
{
    CDvbpsiView view;
    dvbpsi_t* pat = dvbpsi_new(&Quiet, DVBPSI_MSG_NONE);
    dvbpsi_pat_attach(pat, &OnPat, &view);
    dvbpsi_t* sdt = dvbpsi_new(&Quiet, DVBPSI_MSG_NONE);
    dvbpsi_AttachDemux(sdt, &OnNewSubtable, &view);
    std::map<int, dvbpsi_t*> pmtHandles;  // PMT PID -> decoder
    // Held through pointers so that growth of the vector does not move a context whose address a
    // decoder already has.
    std::vector<std::unique_ptr<CPmtContext>> contexts;
    // The bound leaves out an incomplete packet at the end of the file.
    for (size_t at = 0; at + 188 <= ts.size(); at += 188) {
        uint8_t* p = const_cast<uint8_t*>(ts.data() + at);
        // The PID is the low five bits of the second byte and all of the third: 0x50, 0x00 gives
        // 0x1000, with the payload start bit masked off.
        const int pid = (p[1] & 0x1F) << 8 | p[2];
        if (pid == 0) {
            dvbpsi_packet_push(pat, p);
            // OnPat runs inside the push above, so the map is already up to date here. PIDs that
            // have a decoder are skipped, since the PAT repeats and a second decoder would lose
            // the state of the first.
            for (const auto& [program, pmtPid] : view.pmtPidOfProgram)
                if (!pmtHandles.count(pmtPid)) {
                    dvbpsi_t* h = dvbpsi_new(&Quiet, DVBPSI_MSG_NONE);
                    contexts.push_back(std::make_unique<CPmtContext>(CPmtContext{&view, program}));
                    dvbpsi_pmt_attach(h, uint16_t(program), &OnPmt, contexts.back().get());
                    pmtHandles[pmtPid] = h;
                }
        } else if (pid == 0x11) {
            dvbpsi_packet_push(sdt, p);
        } else if (pmtHandles.count(pid)) {
            dvbpsi_packet_push(pmtHandles[pid], p);
        }
    }
    // Each decoder is detached before its handle is deleted. The contexts and the view are still
    // alive at this point, so nothing a decoder refers to goes away before it.
    dvbpsi_pat_detach(pat);
    dvbpsi_delete(pat);
    dvbpsi_DetachDemux(sdt);
    dvbpsi_delete(sdt);
    for (auto& [pid, h] : pmtHandles) {
        dvbpsi_pmt_detach(h);
        dvbpsi_delete(h);
    }
    return view;
}

// Compares field by field, down to the raw descriptor bytes, which ffprobe's program list does not
// cover. Optional versions are read as -1 when empty, the same value the view starts with.
TEST_P(PsiFfmpegTest, LibdvbpsiDecodesTheSameTables)
{
    CGeneratedStream stream(GetParam());
    ASSERT_TRUE(stream.Ok());
    CPsiTableSet tables;
    psitest::FeedStream(stream.Bytes(), tables);
    const CDvbpsiView view = DecodeWithDvbpsi(stream.Bytes());
    CPsiLockGuard guard(tables.PsiLock());
    ASSERT_TRUE(tables.PatValid());
    EXPECT_EQ(tables.Pat().transportStreamId, view.tsid);
    EXPECT_EQ(tables.Pat().version.value_or(-1), view.patVersion);
    std::map<int, int> ourPmtPids;
    // Program 0 is left out here just as in OnPat, so the two maps hold the same kind of entry.
    for (const CPatProgram& p : tables.Pat().programs)
        if (p.programNumber != 0)
            ourPmtPids[p.programNumber] = p.pid;
    EXPECT_EQ(ourPmtPids, view.pmtPidOfProgram);

    ASSERT_EQ(tables.Programs().size(), view.pmts.size());
    for (const CProgramEntry& entry : tables.Programs()) {
        SCOPED_TRACE(entry.programNumber);
        // Equal sizes do not prove equal program numbers. If one is missing, at() throws and the
        // test fails, where operator[] would add an empty entry.
        const CDvbpsiView::CPmt& theirs = view.pmts.at(entry.programNumber);
        EXPECT_EQ(entry.pcrPid, theirs.pcrPid);
        EXPECT_EQ(entry.version.value_or(-1), theirs.version);
        ASSERT_EQ(entry.streams.size(), theirs.streams.size());
        for (size_t i = 0; i < entry.streams.size(); ++i) {
            EXPECT_EQ(entry.streams[i].streamType, theirs.streams[i].first);
            EXPECT_EQ(entry.streams[i].elementaryPid, theirs.streams[i].second);
            EXPECT_EQ(entry.streams[i].descriptors, theirs.esDescriptors[i]);
            // The addresses are compared, so the lookup by PID must lead to the stored entry
            // itself and not to an equal copy.
            EXPECT_EQ(tables.FindServiceEntry(entry.streams[i].elementaryPid), &entry.streams[i]);
        }
    }

    ASSERT_EQ(tables.SdtTables().size(), 1u);
    const CSdtTable& sdt = tables.SdtTables()[0];
    EXPECT_EQ(sdt.transportStreamId, view.sdtTsid);
    EXPECT_EQ(sdt.originalNetworkId, view.sdtOnid);
    ASSERT_EQ(sdt.services.size(), view.services.size());
    for (const CSdtService& service : sdt.services) {
        SCOPED_TRACE(service.serviceId);
        const CDvbpsiView::CService& theirs = view.services.at(service.serviceId);
        EXPECT_EQ(service.runningStatus, theirs.runningStatus);
        EXPECT_EQ(service.freeCaMode, theirs.freeCa);
        EXPECT_EQ(service.descriptors, theirs.descriptors);
        // the service descriptor as libdvbpsi cut it decodes to our name
        const std::vector<uint8_t>& d = theirs.descriptors;
        // Five bytes are the least a service descriptor can have: tag, length, service type, and
        // the length bytes of an empty provider and an empty name. The reads below rely on it.
        ASSERT_GE(d.size(), 5u);
        ASSERT_EQ(d[0], 0x48);
        // The provider starts at byte 4 and the length of the service name comes right after it.
        // With a provider of 6 bytes, the provider is bytes 4 to 9, the name length is byte 10 and
        // the name starts at byte 11.
        const size_t providerLength = d[3];
        EXPECT_EQ(DecodeDvbText(d.data() + 4, providerLength), service.providerName);
        EXPECT_EQ(DecodeDvbText(d.data() + 5 + providerLength, d[4 + providerLength]), service.serviceName);
    }
}

// The case name replaces the running index in the test name, so a failure shows which stream it
// belongs to.
INSTANTIATE_TEST_SUITE_P(Generated, PsiFfmpegTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CStreamCase>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace psi_ffmpeg_test
