/*
 * Runs streams made by ffmpeg through the input container on the calling thread and compares
 * packet counts, continuity errors and reassembled PES units with what the stream should give.
 * Analyse does the reading, with recording analysers attached to note what reaches them, while
 * Material makes each stream once and keeps it for later tests. The clean streams are judged by
 * their own unit starts; the faulty ones are edited copies of one clean stream, judged against a
 * run over the unedited one.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/TSInputContainer.h"
#include "tests/engine/MemorySource.h"
#include "tests/engine/RecordingAnalysers.h"
#include "tests/engine/StreamTools.h"

namespace input_analysis_test {

namespace {

using namespace streamtools;

// A run whose Open failed keeps these defaults, so it shows zero packets and an end code of 0
// rather than the -1 of a stream read to its end.
struct CAnalysisRun {
    uint64_t packets = 0;
    int endCode = 0;
    std::map<int, int> errors;  // continuity errors per PID that has any
};

// Reads the stream as an input thread would, without the thread.
CAnalysisRun Analyse(const std::vector<uint8_t>& stream, CRecordingAnalysers& analysers)
{
    CTSInputContainer input(nullptr, "material");
    input.SetSettings(CInputSettings{});
    input.SetAnalysers(&analysers);
    CAnalysisRun run;
    if (input.Open(nullptr, std::make_unique<CMemorySource>(stream), false) != 1)
        return run;
    uint8_t packet[188];
    for (;;) {
        const int result = input.Reader().ReadPacket(packet);
        // Any result other than a whole packet ends the run, and its value is kept as the end
        // code.
        if (result != 188) {
            run.endCode = result;
            break;
        }
        input.HandlePacket(packet);
    }
    run.packets = input.PacketCounter();
    for (int pid = 0; pid < kPidCount; ++pid) {
        if (input.Pid(pid).continuityErrors != 0)
            run.errors[pid] = input.Pid(pid).continuityErrors;
    }
    return run;
}

struct MaterialCase {
    const char* name;
    const char* codecs;
};

// One temporary folder and the streams made in it, shared by the tests.
class Material {
public:
    // Built on first use and kept until the program exits, so the folder and the streams outlast
    // the single tests.
    static Material& Get()
    {
        static Material material;
        return material;
    }
    const std::vector<uint8_t>& Stream(const MaterialCase& c)
    {
        // The name alone is the key, so two cases with one name would share the first one's
        // stream. A failed build leaves the entry empty and is tried again on the next call.
        // References handed out earlier stay valid, because a std::map does not move its elements
        // when it grows.
        auto& stream = m_streams[c.name];
        if (stream.empty())
            stream = MakeStream(m_folder, std::string(c.name) + ".ts",
                                "-f lavfi -i testsrc2=size=320x240:rate=25 -f lavfi -i sine=frequency=800:sample_rate=48000 "
                                "-t 3 " +
                                    std::string(c.codecs) + " -f mpegts");
        return stream;
    }

private:
    CTempFolder m_folder;
    std::map<std::string, std::vector<uint8_t>> m_streams;
};

const MaterialCase kMpeg2Mp2{"mpeg2_mp2", "-c:v mpeg2video -b:v 800k -c:a mp2 -b:a 128k"};
const MaterialCase kH264Ac3{"h264_ac3", "-c:v libx264 -preset ultrafast -b:v 500k -c:a ac3 -b:a 128k"};
const MaterialCase kH264Aac{"h264_aac", "-c:v libx264 -preset ultrafast -b:v 500k -c:a aac -b:a 96k"};

class CleanMaterial : public ::testing::TestWithParam<MaterialCase> {};

TEST_P(CleanMaterial, EveryListedStreamIsReassembledWithoutErrors)
{
    const auto& stream = Material::Get().Stream(GetParam());
    ASSERT_FALSE(stream.empty());
    CRecordingAnalysers analysers;
    CAnalysisRun run = Analyse(stream, analysers);
    EXPECT_EQ(run.packets, stream.size() / 188);
    EXPECT_EQ(run.endCode, -1);
    EXPECT_TRUE(run.errors.empty());
    EXPECT_GE(analysers.m_sections[0], 1);
    // The PMT names two elementary streams; both are analysed, PCR carrier or not.
    ASSERT_EQ(analysers.m_esPids.size(), 2u);
    const auto starts = UnitStartsPerPid(stream);
    // A unit's end may show only when the next one starts, so the last unit on a PID may stay
    // undelivered: with 75 starts, 74 or 75 units pass.
    for (int pid : analysers.m_esPids) {
        EXPECT_GE(analysers.m_pes[pid], starts[pid] - 1) << "PID " << pid;
        EXPECT_LE(analysers.m_pes[pid], starts[pid]) << "PID " << pid;
        EXPECT_EQ(analysers.m_badPes[pid], 0) << "PID " << pid;
    }
}

INSTANTIATE_TEST_SUITE_P(Ffmpeg, CleanMaterial, ::testing::Values(kMpeg2Mp2, kH264Ac3, kH264Aac),
                         [](const auto& info) { return std::string(info.param.name); });

// Holds the clean stream and the results of a run over it as the baseline. A fatal assertion in
// SetUp keeps the test body from running, so no test compares with an empty baseline.
class FaultyMaterial : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_clean = Material::Get().Stream(kMpeg2Mp2);
        ASSERT_FALSE(m_clean.empty());
        CRecordingAnalysers analysers;
        m_cleanRun = Analyse(m_clean, analysers);
        m_cleanPes = analysers.m_pes;
        ASSERT_FALSE(analysers.m_esPids.empty());
        m_videoPid = FirstPcrPid(m_clean);
    }

    // Mid-unit payload packets of the video PID, each in a different unit.
    std::vector<size_t> OnePerUnit(size_t count) const
    {
        std::vector<size_t> chosen;
        const auto packets = Packets(m_clean);
        // Stays false until the first unit start, so packets before it are not chosen.
        bool unitFree = false;
        for (size_t i = 0; i < packets.size() && chosen.size() < count; ++i) {
            if (PidOf(packets[i]) != m_videoPid)
                continue;
            // The following packet must be on the same PID and in the same unit, so that swapping
            // the two disturbs one unit only. In the order video start, video, audio, video,
            // video, the second packet is passed over because audio follows, and the fourth is
            // chosen.
            if (UnitStart(packets[i]))
                unitFree = true;
            else if (HasPayload(packets[i]) && unitFree && i + 1 < packets.size() &&
                     PidOf(packets[i + 1]) == m_videoPid && !UnitStart(packets[i + 1])) {
                chosen.push_back(i);
                unitFree = false;
            }
        }
        return chosen;
    }

    std::vector<uint8_t> m_clean;
    CAnalysisRun m_cleanRun;
    std::map<int, int> m_cleanPes;
    int m_videoPid = -1;
};

TEST_F(FaultyMaterial, DroppedPacketsAreCountedAndTheirUnitsDropped)
{
    const auto drops = OnePerUnit(5);
    ASSERT_EQ(drops.size(), 5u);
    CRecordingAnalysers analysers;
    CAnalysisRun run = Analyse(DropPackets(m_clean, drops), analysers);
    EXPECT_EQ(run.packets, m_cleanRun.packets - 5);
    // Each missing packet leaves one gap in the counter, and as each lies in a different unit,
    // five drops cost five errors and five units. No bad unit may arrive: a damaged one is
    // withheld, not passed on incomplete.
    EXPECT_EQ(run.errors[m_videoPid], 5);
    EXPECT_EQ(analysers.m_pes[m_videoPid], m_cleanPes[m_videoPid] - 5);
    EXPECT_EQ(analysers.m_badPes[m_videoPid], 0);
}

TEST_F(FaultyMaterial, SingleDuplicatesAreLegal)
{
    const auto repeats = OnePerUnit(5);
    CRecordingAnalysers analysers;
    CAnalysisRun run = Analyse(DuplicatePackets(m_clean, repeats, 1), analysers);
    EXPECT_TRUE(run.errors.empty());
    // The maps are compared whole, so every PID must deliver as many units as in the clean run.
    EXPECT_EQ(analysers.m_pes, m_cleanPes);
    EXPECT_EQ(analysers.m_badPes[m_videoPid], 0);
}

TEST_F(FaultyMaterial, DoubleDuplicatesAreErrors)
{
    const auto repeats = OnePerUnit(4);
    CRecordingAnalysers analysers;
    CAnalysisRun run = Analyse(DuplicatePackets(m_clean, repeats, 2), analysers);
    // Two extra copies put three equal packets in a row: the second is a legal repeat, the third
    // is the error, which makes one for each of the four places.
    EXPECT_EQ(run.errors[m_videoPid], 4);
    EXPECT_EQ(analysers.m_badPes[m_videoPid], 0);
}

TEST_F(FaultyMaterial, ReorderedPacketsAreErrors)
{
    const auto swaps = OnePerUnit(3);
    CRecordingAnalysers analysers;
    CAnalysisRun run = Analyse(SwapWithNext(m_clean, swaps), analysers);
    // One swap breaks the counter three times: in 4, 6, 5, 7 the 6, the 5 and the 7 each fail to
    // follow the packet before them.
    EXPECT_EQ(run.errors[m_videoPid], 3 * 3);
    EXPECT_EQ(analysers.m_pes[m_videoPid], m_cleanPes[m_videoPid] - 3);
    EXPECT_EQ(analysers.m_badPes[m_videoPid], 0);
}

TEST_F(FaultyMaterial, GarbageBetweenPacketsLosesNothing)
{
    // 300 is no multiple of 188, so the packets behind the garbage lie off the old grid and the
    // reader has to find it anew. Index 140 gives 5191, whose low byte is the sync value 0x47, a
    // false start to get past.
    std::vector<uint8_t> garbage(300);
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<uint8_t>(i * 37 + 11);  // holds sync bytes too
    garbage[0] = 0x00;
    std::vector<uint8_t> stream = InsertBytes(m_clean, 188 * 700, garbage);
    // The offset counts the garbage already inserted, so these two bytes land exactly before
    // packet 1500 of the clean stream.
    stream = InsertBytes(stream, 188 * 1500 + garbage.size(), {0x12, 0x34});
    CRecordingAnalysers analysers;
    CAnalysisRun run = Analyse(stream, analysers);
    EXPECT_EQ(run.packets, m_cleanRun.packets);
    EXPECT_TRUE(run.errors.empty());
    EXPECT_EQ(analysers.m_pes, m_cleanPes);
}

TEST_F(FaultyMaterial, StreamStartingMidPacketLocksOnTheNextPacket)
{
    CRecordingAnalysers analysers;
    CAnalysisRun run = Analyse(CutFront(m_clean, 1000), analysers);
    EXPECT_EQ(run.packets, m_cleanRun.packets - 6);  // 1000 bytes: five whole packets and a part
    // The first packet seen on a PID has no predecessor to disagree with, so any starting counter
    // is accepted.
    EXPECT_TRUE(run.errors.empty());
}

TEST_F(FaultyMaterial, TruncatedTailDeliversEveryWholePacket)
{
    CRecordingAnalysers analysers;
    CAnalysisRun run = Analyse(CutTail(m_clean, 100), analysers);
    // The cut leaves 88 bytes of the last packet, which must not be delivered or change the end
    // code.
    EXPECT_EQ(run.packets, m_cleanRun.packets - 1);
    EXPECT_EQ(run.endCode, -1);
}

TEST(ReferencedPids, UnlistedPidIsNotAnalysedUntilItCarriesAPmt)
{
    const auto& stream = Material::Get().Stream(kMpeg2Mp2);
    ASSERT_FALSE(stream.empty());
    CRecordingAnalysers analysers;
    // Has to be set before the run, since the analysers act on the tables while the packets pass.
    analysers.m_followTables = false;
    Analyse(stream, analysers);
    // Without the tables only the PCR carrier (video) and the PMT's own PID are analysed.
    const int pcrPid = FirstPcrPid(stream);
    EXPECT_GT(analysers.m_pes[pcrPid], 0);
    int analysedPes = 0;
    // Sums the units of every PID but the PCR carrier, so a single analysed audio unit would fail
    // the test.
    for (const auto& [pid, count] : analysers.m_pes)
        analysedPes += pid != pcrPid ? count : 0;
    EXPECT_EQ(analysedPes, 0);
    EXPECT_EQ(analysers.m_sections.count(0x1000), 1u);  // ffmpeg's PMT PID, found by its content
}

}  // namespace

}  // namespace input_analysis_test
