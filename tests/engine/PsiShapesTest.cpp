// The input's tables on the shapes real multiplexes give their PSI: sections back
// to back (several in one packet, spanning packets, pointer fields above zero),
// adaptation fields on table packets, damaged copies between good ones. Read
// packet by packet through an input, each shape must give the programmes,
// PIDs and names ffprobe reads from the same file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/PsiInputAnalysers.h"
#include "engine/TSInputContainer.h"
#include "tests/MaterialCache.h"
#include "tests/engine/MemorySource.h"
#include "tests/engine/PsiMaterial.h"
#include "tests/engine/StreamShapes.h"
#include "tests/processors/LogCapture.h"

namespace psi_shapes_test {

namespace {

using psitest::CProbeProgram;
using streamshapes::CShape;

constexpr int kTransportStreamId = 0x4321;

struct CShapeCase {
    CShape shape;
    bool oneProgramme;  // else the 8-programme multiplex
    std::vector<std::string> logLines = {};  // each logged at least once
};

const char kPatCrcDetected[] = "CRC Error Detected (PAT section dropped)";
const char kPatCrcResolved[] = "CRC Error Resolved (PAT, 1 sections dropped)";

const CShapeCase kCases[] = {
    {{"AsFfmpegWritesIt"}, false},
    {{"BackToBack", true}, false},
    {{"AdaptationFields", false, 40}, false},
    {{"BackToBackWithAdaptationFields", true, 100}, false},
    {{"DamagedCopies", false, 0, 3}, false, {kPatCrcDetected, kPatCrcResolved}},
    {{"DamagedShortCopies", false, 0, 2, true}, false},
    {{"BackToBackDamagedShortCopies", true, 0, 2, true}, false},
    {{"OneProgrammeDamagedShortCopies", false, 7, 2, true}, true},
    {{"OneProgrammeBackToBack", true, 1}, true},
    {{"ExactPacketEnds", false, 0, 0, false, true}, false},
    {{"StrayBytesAfterExactEnds", false, 0, 0, false, true, true}, false},
    {{"StrayBytesAfterStuffing", false, 0, 0, false, false, true}, false},
    {{"DuplicatedTablePackets", true, 0, 0, false, false, false, true}, false},
    {{"OneProgrammeExactEndsStrayAndDamagedCopies", false, 0, 7, false, true, true, true}, true},
    // As some multiplexers write it: the same wrong CRC in every copy. The second copy
    // with the same bytes is the table as sent.
    {{.name = "OneProgrammePmtCrcWrongInEveryCopy", .pmtCrcWrong = true},
     true,
     {"CRC Error Detected (PMT section dropped)",
      "PMT CRC wrong at the source (the same section twice): table used as sent"}},
    {{.name = "SdtCrcWrongInEveryCopy", .sdtCrcWrong = true},
     false,
     {"CRC Error Detected (SDT Actual section dropped)",
      "SDT Actual CRC wrong at the source (the same section twice): table used as sent"}},
    {{.name = "OneProgrammePatCopyWithSectionLengthOne", .damagedCopyEvery = 3, .damagedLength = true, .shortLength = 1},
     true},
    {{.name = "TransportErrorIndicators", .damagedCopyEvery = 4, .errorIndicatorEvery = 40},
     false,
     {kPatCrcDetected, kPatCrcResolved}},
};

// Both streams made once per build folder, for all cases.
class CMaterial {
public:
    static CMaterial& Get()
    {
        static CMaterial material;
        return material;
    }
    const std::vector<uint8_t>& Stream(bool oneProgramme) { return oneProgramme ? m_single : m_multiplex; }
    const psitest::CTempFolder& Folder() const { return m_folder; }

private:
    CMaterial()
    {
        m_multiplex = Made("ffmpeg -v error -nostdin -y " + streamshapes::MultiplexArguments(2.0) + " {out} 2>&1");
        m_single = Made("ffmpeg -v error -nostdin -y -f lavfi -i testsrc=size=320x240:rate=25 -f lavfi -i sine=frequency=600 "
                        "-t 2 -c:v libx264 -preset ultrafast -c:a eac3 -metadata service_name='HD Eins' "
                        "-mpegts_transport_stream_id 0x4321 -f mpegts {out} 2>&1");
    }
    static std::vector<uint8_t> Made(const std::string& command)
    {
        const std::filesystem::path made = marlevo::testmaterial::Made(command, ".ts");
        return made.empty() ? std::vector<uint8_t>() : psitest::ReadBytes(made.string());
    }
    psitest::CTempFolder m_folder;
    std::vector<uint8_t> m_multiplex;
    std::vector<uint8_t> m_single;
};

// What the shaped PAT packets show: unit starts with a pointer above zero,
// packets with an adaptation field.
struct CPatPackets {
    int pointerAboveZero = 0;
    int withAdaptation = 0;
};

CPatPackets CountPatPackets(const std::vector<uint8_t>& stream)
{
    CPatPackets counts;
    for (size_t at = 0; at + 188 <= stream.size(); at += 188) {
        const uint8_t* packet = &stream[at];
        if ((packet[1] & 0x1F) != 0 || packet[2] != 0)
            continue;
        const bool adaptation = (packet[3] & 0x20) != 0;
        counts.withAdaptation += adaptation ? 1 : 0;
        const size_t payload = adaptation ? 5 + size_t(packet[4]) : 4;
        if ((packet[1] & 0x40) != 0 && payload < 188 && packet[payload] > 0)
            ++counts.pointerAboveZero;
    }
    return counts;
}

class PsiShapesTest : public ::testing::TestWithParam<CShapeCase> {
protected:
    void SetUp() override
    {
        const std::vector<uint8_t>& source = CMaterial::Get().Stream(GetParam().oneProgramme);
        ASSERT_FALSE(source.empty()) << "ffmpeg made no stream";
        m_shaped = streamshapes::Reshape(source, GetParam().shape,
                                         GetParam().oneProgramme ? streamshapes::CPmtEdits{} : streamshapes::MultiplexEdits());
        m_path = CMaterial::Get().Folder().Path() + "/" + GetParam().shape.name + ".ts";
        std::ofstream(m_path, std::ios::binary)
            .write(reinterpret_cast<const char*>(m_shaped.data()), static_cast<std::streamsize>(m_shaped.size()));
        m_probePath = m_path;
        if (GetParam().shape.sdtCrcWrong) {
            // ffprobe takes an SDT whose CRC fails only after a dozen copies, more than
            // the material holds: the names it reads come from the same stream with a
            // right CRC, as the table was meant.
            CShape meant = GetParam().shape;
            meant.sdtCrcWrong = false;
            const std::vector<uint8_t> reference =
                streamshapes::Reshape(source, meant, GetParam().oneProgramme ? streamshapes::CPmtEdits{}
                                                                             : streamshapes::MultiplexEdits());
            m_probePath = m_path + ".meant.ts";
            std::ofstream(m_probePath, std::ios::binary)
                .write(reinterpret_cast<const char*>(reference.data()), static_cast<std::streamsize>(reference.size()));
        }
        const CPatPackets pat = CountPatPackets(m_shaped);
        ASSERT_EQ(pat.pointerAboveZero > 0, GetParam().shape.backToBack) << "the fixture made the shape";
        if (GetParam().shape.adaptationBytes > 0 || GetParam().shape.exactEnds) {
            ASSERT_GT(pat.withAdaptation, 0) << "the fixture made the shape";
        }
        CLogCapture log;
        m_input.SetSettings(CInputSettings{});
        ASSERT_EQ(m_input.Open(nullptr, std::make_unique<CMemorySource>(m_shaped), false), 1);
        uint8_t packet[188];
        while (m_input.Reader().ReadPacket(packet) == 188)
            m_input.HandlePacket(packet);
        m_log = log.Entries();
    }

    std::vector<uint8_t> m_shaped;
    std::vector<std::string> m_log;
    std::string m_path;
    std::string m_probePath;  // what ffprobe reads for the comparison
    CTSInputContainer m_input{nullptr, "shapes"};
};

TEST_P(PsiShapesTest, ProgrammesPidsAndNamesEqualFfprobes)
{
    const std::vector<CProbeProgram> probed = psitest::ProbePrograms(m_probePath);
    ASSERT_EQ(probed.size(), GetParam().oneProgramme ? 1u : 8u);
    EXPECT_EQ(m_input.m_patValid, 1);
    const std::vector<CProbeProgram> ours = psitest::OurPrograms(m_input.PsiTables(), kTransportStreamId);
    ASSERT_EQ(ours.size(), probed.size());
    for (size_t i = 0; i < probed.size(); ++i) {
        SCOPED_TRACE(probed[i].programNumber);
        EXPECT_EQ(ours[i].programNumber, probed[i].programNumber);
        EXPECT_EQ(ours[i].pmtPid, probed[i].pmtPid);
        EXPECT_EQ(ours[i].pcrPid, probed[i].pcrPid);
        EXPECT_EQ(ours[i].streamPids, probed[i].streamPids);
        EXPECT_EQ(ours[i].serviceName, probed[i].serviceName);
    }
}

// Only a copy that is itself too short is reported as a short PAT: bytes after a
// section's end, in packets that start no section, are no section.
TEST_P(PsiShapesTest, OnlyAShortCopyIsReportedAsAShortPat)
{
    const bool reported =
        std::count(m_log.begin(), m_log.end(), "Malformed PAT section dropped: shorter than its header and CRC") > 0;
    EXPECT_EQ(reported, GetParam().shape.damagedLength) << ::testing::PrintToString(m_log);
}

// CRC errors are never silent: counted per PID, logged when they begin and, with
// their count, when a good section ends them; a table wrong at the source says so.
TEST_P(PsiShapesTest, LogsCrcErrorsAndTablesWrongAtTheSource)
{
    for (const std::string& line : GetParam().logLines)
        EXPECT_GT(std::count(m_log.begin(), m_log.end(), line), 0) << line << "\n" << ::testing::PrintToString(m_log);
    const bool damagedPat = GetParam().shape.damagedCopyEvery > 0 && !GetParam().shape.damagedLength;
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), kPatCrcDetected) > 0, damagedPat)
        << "only a PAT copy damaged with its lengths intact fails the CRC";
}

INSTANTIATE_TEST_SUITE_P(Shapes, PsiShapesTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.shape.name); });

}  // namespace

}  // namespace psi_shapes_test
