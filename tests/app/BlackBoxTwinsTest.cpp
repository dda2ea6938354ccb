// A second copy of the built program started on the folder of one that runs
// (as two users' or two sessions' copies would be): the daily log is written by
// the first only, each line whole, and the second says why it writes none; the
// registry file and the outputs' files are kept by the first; the recordings
// go to files of their own; both end cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "AppTestSupport.h"
#include "tests/TestFiles.h"
#include "tests/core/TempFolder.h"

namespace black_box_twins_test {

namespace {

namespace fs = std::filesystem;
using apptest::DailyLog;
using apptest::Quote;
using apptest::RunShell;

constexpr int kRunSeconds = 6;  // program seconds
constexpr int kUdpPort = 5004;
constexpr const char* kLogRefusal = "is in use by another running Marlevo";
constexpr const char* kRegistryRefusal = "another running program uses the file";

// The lines of a text, each with its CR LF.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        const size_t stop = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, stop - start));
        start = stop;
    }
    return lines;
}

class BlackBoxTwinsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path program = fs::path(plugintest::ProjectPluginRoot()) / "marlevo";
        if (!fs::exists(program))
            GTEST_SKIP() << "the program is not built";
        marlevo::testfiles::PlaceProgram(program, m_folder.Path() / "marlevo");
        const std::string configure = "python3 " + Quote(std::string(MARLEVO_SOURCE_DIR) + "/scripts/demo_config.py") +
                                      " " + Quote(m_folder.Path().string()) + " " + Quote(Data().string()) +
                                      " --seconds 4 --udp-port " + std::to_string(kUdpPort) + " 2>&1";
        const std::string configured = RunShell(configure);
        ASSERT_TRUE(fs::exists(Data() / "stream.ts")) << configured;
    }

    fs::path Data() const { return m_folder.Path() / "data"; }

    TempFolder m_folder;
};

TEST_F(BlackBoxTwinsTest, ASecondProgramOnTheSameFolderNeverWritesIntoTheFirstOnesFiles)
{
    RunShell("MARLEVO_COMMON_FILES=" + Quote(plugintest::ProjectPluginRoot()) +
             " ASAN_OPTIONS=detect_leaks=1 bash " +
             Quote(std::string(MARLEVO_SOURCE_DIR) + "/tests/app/blackbox_twins.sh") + " " +
             Quote(m_folder.Path().string()) + " " + std::to_string(kRunSeconds));
    const std::string consoles[2] = {m_folder.Read("console-1.txt"), m_folder.Read("console-2.txt")};
    ASSERT_NE(consoles[0].find("Starting Outputs done..."), std::string::npos) << consoles[0];
    const std::string diagnostics = "\nconsole 1:\n" + consoles[0].substr(0, 3000) + "\nconsole 2:\n" +
                                    consoles[1].substr(0, 3000) + "\nstderr 1:\n" +
                                    m_folder.Read("stderr-1.txt").substr(0, 2000) + "\nstderr 2:\n" +
                                    m_folder.Read("stderr-2.txt").substr(0, 2000);
    ASSERT_NE(consoles[0].find("Starting Outputs..."), std::string::npos) << diagnostics;
    ASSERT_NE(consoles[1].find("Starting Outputs..."), std::string::npos) << diagnostics;

    // The first keeps the log folder; the second, started while the first runs, says so
    // and writes none of it.
    EXPECT_EQ(consoles[0].find(kLogRefusal), std::string::npos) << diagnostics;
    ASSERT_NE(consoles[1].find(kLogRefusal), std::string::npos) << diagnostics;
    const std::string& keeper = consoles[0];
    const std::string log = DailyLog((Data() / "Logs").string());
    ASSERT_FALSE(log.empty()) << diagnostics;
    const std::vector<std::string> keeperLines = Lines(keeper);
    const std::set<std::string> keeperSet(keeperLines.begin(), keeperLines.end());
    for (const std::string& line : Lines(log)) {
        ASSERT_TRUE(line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) << "cut line: " << line;
        EXPECT_EQ(keeperSet.count(line), 1u) << "a line not of the program that keeps the folder: " << line;
    }

    // The first keeps the registry file; the second reads it and saves nothing to it.
    EXPECT_EQ(consoles[0].find(kRegistryRefusal), std::string::npos) << diagnostics;
    EXPECT_NE(consoles[1].find(kRegistryRefusal), std::string::npos) << diagnostics;

    // The outputs' files are each written by one of them; each recording is a file of its own.
    EXPECT_NE(m_folder.Read("stderr-2.txt").find("level-output.ts is written by another output"), std::string::npos)
        << diagnostics;
    std::vector<std::string> recordings;
    for (const std::string& console : consoles) {
        for (size_t at = console.find("Recorder Started, Item: "); at != std::string::npos;
             at = console.find("Recorder Started, Item: ", at + 1))
            recordings.push_back(console.substr(at, console.find_first_of("\t\r\n", at) - at));
    }
    ASSERT_FALSE(recordings.empty()) << diagnostics;
    EXPECT_EQ(std::set<std::string>(recordings.begin(), recordings.end()).size(), recordings.size()) << diagnostics;
    for (int twin = 1; twin <= 2; ++twin)
        EXPECT_EQ(m_folder.Read("twin-" + std::to_string(twin) + "/exit-code.txt"), "0\n") << diagnostics;
}

}  // namespace

}  // namespace black_box_twins_test
