// The built program as a black box on a file played once: an output behind the audio
// level controller raises MP2 and lowers AC-3 from the first frame on, and every output
// writes every packet it accepted when the program is stopped after the input's end,
// whichever way it is stopped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "tests/TestFiles.h"
#include "tests/core/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using apptest::Quote;
using apptest::RunShell;

constexpr int kPacketSize = 188;
constexpr int kStreamSeconds = 8;
// The program stops itself this long after its start, in its own time: past the
// input's end, with time left for the outputs to take the last packets.
constexpr int kStopSeconds = kStreamSeconds + 4;
constexpr int kMp2Pid = 258;
constexpr int kAc3Pid = 259;
constexpr int kMp2LevelDb = 6;    // three scale factor steps
constexpr int kAc3LevelDb = -4;
using apptest::kMp2StepDb;
constexpr double kToleranceDb = 0.5;
constexpr int kSliceSamples = 96000;  // two seconds at 48 kHz

// RMS level in dB of each two-second slice of the file's MP2 and AC-3 streams
// (the first two audio streams), from one ffmpeg run.
std::vector<std::vector<double>> SliceLevels(const std::string& path)
{
    return apptest::AudioSliceLevels(path, std::vector<std::string>{"a:0", "a:1"}, true, kSliceSamples);
}

struct StopPath {
    const char* signal;
    const char* why;
};

// SIGTERM is how a service manager stops the program; SIGINT is Ctrl-C at its console.
const StopPath kStopPaths[] = {
    {"TERM", "stopped by its service manager"},
    {"INT", "stopped at its console"},
};

class BlackBoxStopPathsTest : public ::testing::TestWithParam<StopPath> {
protected:
    void SetUp() override
    {
        const fs::path program = fs::path(plugintest::ProjectPluginRoot()) / "marlevo";
        if (!fs::exists(program))
            GTEST_SKIP() << "the program is not built";
        marlevo::testfiles::PlaceProgram(program, m_folder.Path() / "marlevo");
        const std::string levels = std::to_string(kMp2Pid) + ":" + std::to_string(kMp2LevelDb) + "," +
                                   std::to_string(kAc3Pid) + ":" + std::to_string(kAc3LevelDb);
        const std::string configured =
            RunShell("python3 " + Quote(std::string(MARLEVO_SOURCE_DIR) + "/scripts/demo_config.py") + " " +
                     Quote(m_folder.Path().string()) + " " + Quote(Data().string()) + " --stop-paths " +
                     std::to_string(kStreamSeconds) + " " + levels + " 2>&1");
        ASSERT_TRUE(fs::exists(Data() / "short.ts")) << configured;
        const std::string environment = "MARLEVO_COMMON_FILES=" + Quote(plugintest::ProjectPluginRoot()) +
                                        " XDG_RUNTIME_DIR=" + Quote(m_folder.Path().string()) + " ";
        RunShell(environment + "bash " +
                 Quote(std::string(MARLEVO_SOURCE_DIR) + "/tests/app/blackbox_stop_paths.sh") + " " +
                 Quote(m_folder.Path().string()) + " " + GetParam().signal + " " + std::to_string(kStopSeconds));
    }

    fs::path Data() const { return m_folder.Path() / "data"; }
    std::string Diagnostics() const
    {
        return std::string("\n") + GetParam().why + "\nstderr:\n" + m_folder.Read("stderr.txt").substr(0, 4000) +
               "\nconsole:\n" + m_folder.Read("console.txt").substr(0, 4000);
    }
    static uintmax_t Packets(const fs::path& path)
    {
        std::error_code error;
        const uintmax_t size = fs::file_size(path, error);
        return error ? 0 : size / kPacketSize;
    }

    TempFolder m_folder;
};

TEST_P(BlackBoxStopPathsTest, EveryOutputWritesEveryPacketAndTheLevelHoldsFromTheStart)
{
    EXPECT_EQ(m_folder.Read("exit-code.txt"), "0\n") << Diagnostics();
    ASSERT_NE(m_folder.Read("console.txt").find("End of Stream...!"), std::string::npos) << Diagnostics();

    const uintmax_t input = Packets(Data() / "short.ts");
    ASSERT_GT(input, 1000u);
    EXPECT_EQ(Packets(Data() / "level.ts"), input) << "behind the level controller" << Diagnostics();
    EXPECT_EQ(Packets(Data() / "subtitle.ts"), input) << "behind the subtitle processor" << Diagnostics();

    struct Track {
        int stream;
        bool ac3;
        double stepDb;
    };
    const Track tracks[] = {
        {0, false, (kMp2LevelDb / 2) * kMp2StepDb},
        {1, true, kAc3LevelDb},
    };
    const std::vector<std::vector<double>> levelsBefore = SliceLevels((Data() / "short.ts").string());
    const std::vector<std::vector<double>> levelsAfter = SliceLevels((Data() / "level.ts").string());
    for (const Track& track : tracks) {
        const std::vector<double>& before = levelsBefore[track.stream];
        const std::vector<double>& after = levelsAfter[track.stream];
        ASSERT_GE(before.size(), static_cast<size_t>(kStreamSeconds / 2)) << "stream " << track.stream;
        ASSERT_EQ(after.size(), before.size()) << "stream " << track.stream;
        for (size_t slice = 0; slice < before.size(); ++slice) {
            EXPECT_NEAR(after[slice] - before[slice], track.stepDb, kToleranceDb)
                << (track.ac3 ? "AC-3" : "MP2") << " slice " << slice << ": " << before[slice] << " -> "
                << after[slice];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(StopPaths, BlackBoxStopPathsTest, ::testing::ValuesIn(kStopPaths),
                         [](const ::testing::TestParamInfo<StopPath>& info) {
                             return std::string(info.param.signal);
                         });

}  // namespace
