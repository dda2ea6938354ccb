// The built program as a black box: it runs on the demo configuration in a folder of
// its own for a few seconds, stops on SIGTERM, and leaves its log, its outputs and its
// configuration files for inspection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "AppTestSupport.h"
#include "tests/TestFiles.h"
#include "tests/core/TempFolder.h"

namespace black_box_test {

namespace {

namespace fs = std::filesystem;
using apptest::DailyLog;
using apptest::Quote;
using apptest::RunShell;

// Long enough for the level controller's delay line (up to 20,000 packets) to fill
// and pass patched audio on.
constexpr int kRunSeconds = 18;       // program seconds
constexpr int kRealRunSeconds = 4;    // the run on the real clock
using apptest::kMp2StepDb;
constexpr int kLevelDb = 3;
constexpr int kUdpPort = 5004;

// What ffprobe tells of a file: the service name and one line per stream.
// The whole log line holding the text (without its CR LF), or empty.
std::string LogLineWith(const std::string& log, const std::string& text)
{
    const size_t at = log.find(text);
    if (at == std::string::npos)
        return std::string();
    const size_t start = log.rfind('\n', at);
    const size_t end = log.find("\r\n", at);
    return log.substr(start == std::string::npos ? 0 : start + 1,
                      end == std::string::npos ? std::string::npos : end - (start == std::string::npos ? 0 : start + 1));
}

std::string Probe(const std::string& path)
{
    return RunShell("ffprobe -v error -show_entries program_tags=service_name:stream=codec_name -of compact " +
               Quote(path) + " 2>&1");
}

// RMS level in dB of each half second of the file's MP2 and AC-3 streams (the
// first two audio streams), from one ffmpeg run.
std::vector<std::vector<double>> HalfSecondLevels(const std::string& path)
{
    return apptest::AudioSliceLevels(path, std::vector<std::string>{"a:0", "a:1"}, true, 24000);
}

// The median of the last three whole half seconds (the final one may be cut short; a
// loop of the file or a patcher finding its footing again may dip one of them).
double LatestLevel(std::vector<double> levels)
{
    if (levels.size() < 4)
        return -1000.0;
    std::vector<double> last(levels.end() - 4, levels.end() - 1);
    std::sort(last.begin(), last.end());
    return last[1];
}

std::string FirstFile(const fs::path& folder)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        return entry.path().string();
    return std::string();
}

class BlackBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path program = fs::path(plugintest::ProjectPluginRoot()) / "marlevo";
        if (!fs::exists(program))
            GTEST_SKIP() << "the program is not built";
        marlevo::testfiles::PlaceProgram(program, m_folder.Path() / "marlevo");
        const fs::path content = fs::path(plugintest::ProjectPluginRoot()) / "wcontent.dat";
        if (fs::exists(content))
            fs::copy_file(content, m_folder.Path() / "wcontent.dat");
        const std::string configure = "python3 " + Quote(std::string(MARLEVO_SOURCE_DIR) + "/scripts/demo_config.py") +
                                      " " + Quote(m_folder.Path().string()) + " " + Quote(Data().string()) +
                                      " --seconds 6 --udp-port " + std::to_string(kUdpPort) + " 2>&1";
        const std::string configured = RunShell(configure);
        ASSERT_TRUE(fs::exists(Data() / "stream.ts")) << configured;
        m_inputsBefore = m_folder.Read("Config/Inputs.xml");
        m_outputsBefore = m_folder.Read("Config/Outputs.xml");
        m_usersBefore = m_folder.Read("Config/webserver.xml");
    }

    // Runs the program for `seconds` on the given clock ("program" or "real"); on the
    // real clock the run goes on until the input's first table is logged.
    void Run(const char* clock, int seconds)
    {
        const std::string environment = "MARLEVO_COMMON_FILES=" + Quote(plugintest::ProjectPluginRoot()) +
                                        " XDG_RUNTIME_DIR=" + Quote(m_folder.Path().string()) +
                                        " ASAN_OPTIONS=detect_leaks=1 BLACKBOX_CLOCK=" + clock +
                                        " BLACKBOX_WAIT_FOR=" + Quote("New PAT received") + " ";
        RunShell(environment + "bash " + Quote(std::string(MARLEVO_SOURCE_DIR) + "/tests/app/blackbox_run.sh") + " " +
            Quote(m_folder.Path().string()) + " " + std::to_string(seconds) + " " + std::to_string(kUdpPort));
    }

    fs::path Data() const { return m_folder.Path() / "data"; }
    std::string Diagnostics() const
    {
        return "\nstderr:\n" + m_folder.Read("stderr.txt").substr(0, 4000) + "\nconsole:\n" +
               m_folder.Read("console.txt").substr(0, 4000);
    }

    TempFolder m_folder;
    std::string m_inputsBefore;
    std::string m_outputsBefore;
    std::string m_usersBefore;
};

TEST_F(BlackBoxTest, RunsTheDemoAndShutsDownCleanlyOnSigterm)
{
    Run("program", kRunSeconds);
    EXPECT_EQ(m_folder.Read("exit-code.txt"), "0\n") << Diagnostics();

    const std::string log = DailyLog((Data() / "Logs").string());
    EXPECT_NE(log.find("Starting Outputs..."), std::string::npos) << log;
    // Date/time, ID, input, PID, service, text, cleared part.
    EXPECT_NE(log.find("\t0001\tDemo Input\t\t\tInput: Demo Input Started\t\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Input: Demo Input Stopped"), std::string::npos) << log;
    EXPECT_NE(log.find("Stopping Done..."), std::string::npos) << log;
    EXPECT_NE(LogLineWith(log, "New PAT received, version=1, pkt ").find("\t0001\tDemo Input\t0000\t"),
              std::string::npos) << log;
    EXPECT_NE(log.find("Recorder Started, Item: "), std::string::npos) << log;
    // The elementary-stream analysis logs changed parameters: the demo's two halves
    // differ in MP2 bit rate.
    EXPECT_NE(LogLineWith(log, "\tNew Audio ES information received: MPA, layer: 2, bit_rate: 128.0 kbps")
                  .find("\t0001\tDemo Input\t"),
              std::string::npos) << log;
    EXPECT_NE(m_folder.Read("console.txt").find("Input: Demo Input Started"), std::string::npos)
        << "the console shows the log too";

    // The file output carries the whole service; the UDP output reached the loopback receiver.
    const std::string fileProbe = Probe((Data() / "level-output.ts").string());
    EXPECT_NE(fileProbe.find("service_name=Marlevo Demo"), std::string::npos) << fileProbe;
    EXPECT_NE(fileProbe.find("codec_name=mpeg2video"), std::string::npos) << fileProbe;
    EXPECT_NE(fileProbe.find("codec_name=mp2"), std::string::npos) << fileProbe;
    EXPECT_NE(fileProbe.find("codec_name=ac3"), std::string::npos) << fileProbe;
    const std::string udpProbe = Probe(m_folder.File("udp.ts"));
    EXPECT_NE(udpProbe.find("service_name=Marlevo Demo"), std::string::npos) << udpProbe;

    // The level controller raised both audio streams by its setting (MPEG audio in whole
    // scale factor steps); the source's level is the same all through.
    const std::string source = (Data() / "stream.ts").string();
    const std::string output = (Data() / "level-output.ts").string();
    const std::vector<std::vector<double>> before = HalfSecondLevels(source);
    const std::vector<std::vector<double>> after = HalfSecondLevels(output);
    const double mp2Before = LatestLevel(before[0]);
    const double mp2After = LatestLevel(after[0]);
    EXPECT_NEAR(mp2After - mp2Before, (kLevelDb / 2) * kMp2StepDb, 0.5) << mp2Before << " -> " << mp2After;
    const double ac3Before = LatestLevel(before[1]);
    const double ac3After = LatestLevel(after[1]);
    EXPECT_NEAR(ac3After - ac3Before, kLevelDb, 0.5) << ac3Before << " -> " << ac3After;

    // The recorder wrote the service into its folder.
    const std::string recording = FirstFile(Data() / "Recordings");
    ASSERT_FALSE(recording.empty());
    EXPECT_NE(Probe(recording).find("service_name=Marlevo Demo"), std::string::npos) << Probe(recording);

    // A run leaves the operator's configuration as it was.
    EXPECT_EQ(m_folder.Read("Config/Inputs.xml"), m_inputsBefore);
    EXPECT_EQ(m_folder.Read("Config/Outputs.xml"), m_outputsBefore);
    EXPECT_EQ(m_folder.Read("Config/webserver.xml"), m_usersBefore);

    // The web interface names the controlled audio by the service the input's tables carry.
    const std::string setup = m_folder.Read("json-setup.txt");
    EXPECT_NE(setup.find("\"Name\" : \"Marlevo Demo eng\""), std::string::npos) << setup;
    EXPECT_NE(setup.find("\"Name\" : \"Marlevo Demo deu AC3\""), std::string::npos) << setup;
}

// The real clock's road through the program: a few seconds of the demo, stopped by a
// SIGTERM from outside.
TEST_F(BlackBoxTest, RunsOnTheRealClockAndStopsOnSigtermFromOutside)
{
    Run("real", kRealRunSeconds);
    EXPECT_EQ(m_folder.Read("exit-code.txt"), "0\n") << Diagnostics();
    const std::string log = DailyLog((Data() / "Logs").string());
    EXPECT_NE(log.find("\t0001\tDemo Input\t\t\tInput: Demo Input Started\t\r\n"), std::string::npos) << log;
    EXPECT_NE(LogLineWith(log, "New PAT received, version=1, pkt ").find("\t0001\tDemo Input\t0000\t"),
              std::string::npos) << log;
    EXPECT_NE(log.find("Stopping Done..."), std::string::npos) << log;
    const std::string udpProbe = Probe(m_folder.File("udp.ts"));
    EXPECT_NE(udpProbe.find("service_name=Marlevo Demo"), std::string::npos) << udpProbe;
}

// An input whose file is gone: the program still runs and stops cleanly, and its
// log names the input, the file as the configuration wrote it, and the reason.
TEST(BlackBoxMissingFileTest, LogsTheInputsPathAndReason)
{
    const fs::path program = fs::path(plugintest::ProjectPluginRoot()) / "marlevo";
    if (!fs::exists(program))
        GTEST_SKIP() << "the program is not built";
    TempFolder folder;
    marlevo::testfiles::PlaceProgram(program, folder.Path() / "marlevo");
    const fs::path data = folder.Path() / "data";
    const std::string missing = (data / "captures" / "gone.ts").string();
    const std::string configured =
        RunShell("python3 " + Quote(std::string(MARLEVO_SOURCE_DIR) + "/scripts/demo_config.py") + " " +
                 Quote(folder.Path().string()) + " " + Quote(data.string()) + " --soak " + Quote(missing) + " " +
                 Quote((data / "out.ts").string()) + " 2>&1");
    ASSERT_TRUE(fs::exists(folder.Path() / "Config" / "Inputs.xml")) << configured;
    const std::string line = "Input: Demo Input cannot open the file \"" + missing + "\": No such file or directory";
    const std::string environment = "MARLEVO_COMMON_FILES=" + Quote(plugintest::ProjectPluginRoot()) +
                                    " XDG_RUNTIME_DIR=" + Quote(folder.Path().string()) +
                                    " BLACKBOX_CLOCK=program BLACKBOX_WAIT_FOR=" + Quote("cannot open the file") + " ";
    RunShell(environment + "bash " + Quote(std::string(MARLEVO_SOURCE_DIR) + "/tests/app/blackbox_run.sh") + " " +
             Quote(folder.Path().string()) + " 4 " + std::to_string(kUdpPort));

    EXPECT_EQ(folder.Read("exit-code.txt"), "0\n") << folder.Read("stderr.txt").substr(0, 4000);
    const std::string log = DailyLog((data / "Logs").string());
    EXPECT_NE(log.find(line), std::string::npos) << log;
    EXPECT_EQ(log.find("Input: Demo Input Started"), std::string::npos) << log;
    EXPECT_NE(folder.Read("console.txt").find(line), std::string::npos) << "the console shows the log too";
}

}  // namespace

}  // namespace black_box_test
